// The bank entry register: the entries of a period by bank and kind, the totals, the print and the
// reopening of a listed entry.
#include "app/Captions.h"
#include "app/WindowHost.h"
#include "bank/BankEntryRegister.h"
#include "bank/BankFixture.h"
#include "entries/VoucherDispatch.h"
#include "bank/frmBankEntry.h"
#include "bank/frmBankEntryRegister.h"
#include "app/TypedDate.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class BankRegisterTest : public BankFixture {
protected:
    // Entries of State Bank and HDFC Bank in April and May 2024.
    void seed() {
        const auto at = [this](const char* kind, double amount, double expenses, QDate date, bool hdfc = false) {
            BankEntryInput e = entry(kind, amount, expenses);
            e.entryDate = date;
            if (hdfc)
                e.bank = AccountPick{kBkHdfc, "HDFC Bank"};
            return BankPosting::save(e);
        };
        at("Cheque Issued", 100, 0, QDate(2024, 5, 2));
        at("Draft Issued", 1000, 50, QDate(2024, 5, 1));
        at("Online Transfer", 300, 10, QDate(2024, 5, 2), true);
        at("Deposit Cash Into Bank", 500, 0, QDate(2024, 5, 31));
        at("Cheque Issued", 700, 0, QDate(2024, 4, 30));
        insertRow(db(), "Voucher", {{"VoucherID", 950}, {"TransactionType", "Journal"}, {"EntryDate", "2024-05-03"},
                                    {"AccountName", "State Bank"}});
    }
    QVector<qint64> ids(const QVector<TypedRow>& rows) {
        QVector<qint64> out;
        for (const TypedRow& r : rows)
            out << std::get<qint64>(r.cells.at(BrId));
        return out;
    }
};

TEST_F(BankRegisterTest, ListsByPeriodBankAndKind) {
    seed();
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    // Ordered by date, then key; the journal is no bank entry.
    EXPECT_EQ(ids(loadBankRegister(from, to, kAllBanks, kAllEntries)), (QVector<qint64>{2, 1, 3, 4}));
    EXPECT_EQ(ids(loadBankRegister(from, to, "state bank", kAllEntries)), (QVector<qint64>{2, 1, 4}));
    EXPECT_EQ(ids(loadBankRegister(from, to, "HDFC Bank", "Online Transfer")), (QVector<qint64>{3}));
    EXPECT_EQ(ids(loadBankRegister(from, to, kAllBanks, "Cheque Issued")), (QVector<qint64>{1}));
    // A draft has no choice of its own: it shows only under every entry.
    EXPECT_FALSE(bankRegisterKindChoices().contains("Draft Issued"));
    EXPECT_TRUE(loadBankRegister(from, to, kAllBanks, "Draft Issued").isEmpty());
    // From after To lists nothing; a name with wildcards or an apostrophe is only text.
    EXPECT_TRUE(loadBankRegister(to, from, kAllBanks, kAllEntries).isEmpty());
    EXPECT_TRUE(loadBankRegister(from, to, "State%", kAllEntries).isEmpty());
    EXPECT_TRUE(loadBankRegister(from, to, "O'Brien Bank", kAllEntries).isEmpty());
}

TEST_F(BankRegisterTest, ChoicesOfTheBoxes) {
    EXPECT_EQ(bankRegisterKindChoices(),
              (QStringList{"---All Entries---", "Cheque Issued", "Cheque / Draft / RTGS Received",
                           "Deposit Cash Into Bank", "Withdraw Cash From Bank", "Bank Expenses", "Online Transfer"}));
    // The bank group only: the wallet is not offered.
    EXPECT_EQ(bankRegisterBanks(), (QStringList{"---All Bank---", "HDFC Bank", "State Bank"}));
}

TEST_F(BankRegisterTest, WindowListsTotalsPrintsAndReopens) {
    seed();
    RegisterBankEntryLoaders();
    QPointer<frmBankEntryRegister> w = ShowBankEntryRegister();
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->windowTitle(), "BANK ENTRY REGISTER");
    EXPECT_EQ(w->cboAccountName1->currentText(), "---All Bank---");
    EXPECT_EQ(w->cboEntryType->currentText(), "---All Entries---");
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);

    w->dtpFromDate->setDate(QDate(2024, 5, 1));
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    w->cmdOK_Click();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 4);
    EXPECT_EQ(w->Lv1Rows->cellText(0, BrDate), "01-05-2024");
    EXPECT_EQ(w->Lv1Rows->cellText(0, BrEntry), "DD Issd");
    EXPECT_EQ(w->Lv1Rows->cellText(0, BrAmount), "1050.00");
    EXPECT_EQ(w->Lv1Rows->cellText(0, BrExp), "50.00");
    EXPECT_EQ(w->Lv1Rows->cellText(0, BrNet), "1000.00");
    EXPECT_EQ(w->txtV1->text(), "1960.00");
    EXPECT_EQ(w->txtV2->text(), "60.00");
    EXPECT_EQ(w->txtV3->text(), "1900.00");

    // A second listing's totals are its own; From after To lists nothing.
    w->dtpFromDate->setDate(QDate(2024, 6, 1));
    w->cmdOK_Click();
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
    EXPECT_EQ(w->txtV1->text(), "0.00");
    EXPECT_EQ(w->txtV3->text(), "0.00");

    w->dtpFromDate->setDate(QDate(2024, 5, 1));
    w->cmdOK_Click();
    w->cmdPrint_Click();
    const QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0].value("t16").toString(), "BANK ENTRY REGISTER");
    EXPECT_EQ(got[0].value("t17").toString(), " FROM DATE : 01-05-2024 TO : 31-05-2024");
    EXPECT_EQ(got[0].value("t1").toString(), "01-05-2024");
    EXPECT_EQ(got[0].value("t3").toString(), "DD Issd");
    EXPECT_EQ(got[0].value("n2").toDouble(), 1050.0);
    EXPECT_EQ(got[0].value("n4").toDouble(), 1000.0);
    EXPECT_TRUE(got[0].value("n1").isNull());

    // A double-click (Enter) on a row reopens the entry in the bank entry window.
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(2, BrDate));
    w->Lv1_DblClick();
    auto* entryWindow = qobject_cast<frmBankEntry*>(findWindow("frmBankEntry"));
    ASSERT_NE(entryWindow, nullptr);
    EXPECT_EQ(entryWindow->txtVoucherID->text(), "3");
    EXPECT_EQ(entryWindow->cboEntryType->currentText(), "Online Transfer");
    EXPECT_EQ(entryWindow->cmdSave->text(), "Updat&e");
    clearVoucherLoaders();
}

// An entry reopened from the register and saved with another amount in the bank entry window
// shows its new figures and totals in the register at once (net 300.00 became 350.00, so the net
// total 1,900.00 became 1,950.00), the current row kept on it; a new entry of the listed kinds
// joins the list.
TEST_F(BankRegisterTest, AnEntryChangedFromTheRegisterShowsItsNewFigures) {
    seed();
    RegisterBankEntryLoaders();
    QPointer<frmBankEntryRegister> w = ShowBankEntryRegister();
    ASSERT_TRUE(showActive(w));
    w->dtpFromDate->setDate(QDate(2024, 5, 1));
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    w->cmdOK_Click();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 4);
    ASSERT_EQ(w->Lv1Rows->cellText(2, BrNet), "300.00");
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(2, BrDate));
    w->Lv1_DblClick();
    auto* entryWindow = qobject_cast<frmBankEntry*>(findWindow("frmBankEntry"));
    ASSERT_NE(entryWindow, nullptr);
    ASSERT_EQ(entryWindow->cmdSave->text(), kUpdateCaption);
    entryWindow->txtAmount->setText("350");
    entryWindow->cmdSave->click();
    EXPECT_EQ(w->Lv1Rows->rowCount(), 4);
    EXPECT_EQ(w->Lv1Rows->cellText(2, BrNet), "350.00");
    EXPECT_EQ(w->Lv1Rows->cellText(2, BrAmount), "360.00");
    EXPECT_EQ(w->txtV3->text(), "1950.00");
    EXPECT_EQ(w->txtV1->text(), "2010.00");
    EXPECT_EQ(currentTypedRow(w->Lv1), 2);

    BankEntryInput e = entry("Cheque Issued", 25, 0);
    e.entryDate = QDate(2024, 5, 20);
    BankPosting::save(e);
    EXPECT_EQ(w->Lv1Rows->rowCount(), 5);
    EXPECT_EQ(w->txtV3->text(), "1975.00");
    delete entryWindow;
    clearVoucherLoaders();
}

TEST_F(BankRegisterTest, TypedDatesTakeTheFinancialYear) {
    QPointer<frmBankEntryRegister> w = ShowBankEntryRegister();
    ASSERT_TRUE(showActive(w));
    w->txtFromDate->setFocus();
    w->txtFromDate->setText("15-01");
    pressKey(w->txtFromDate, Qt::Key_Return);
    EXPECT_EQ(w->txtFromDate->text(), "15-01-2025");
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2025, 1, 15));
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);
}

}  // namespace
