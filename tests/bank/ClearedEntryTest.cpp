// A bank entry the bank has cleared, reopened and saved again: what the bank cleared unchanged,
// the clearing date stays without a word; a change of its amount, bank, side or a date after the
// clearing is told, and the user keeps the date or lets it go.
#include "app/EntryGuard.h"
#include "app/TypedListModel.h"
#include "bank/BankFixture.h"
#include "bank/BankReco.h"
#include "bank/frmBankEntry.h"
#include "bank/frmBankReconciliation.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "support/ScriptedMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

using namespace hv;
using namespace hv::test;

namespace {

class ClearedEntryTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        exec(db(), "UPDATE Options SET OT15 = 'Show Current Date'");
        RegisterBankEntryLoaders();
    }
    void TearDown() override {
        if (win) {
            if (EntryGuard* g = EntryGuard::of(win))
                g->allowNextClose();
            delete win.data();
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearVoucherLoaders();
        BankFixture::TearDown();
    }
    static void choose(QComboBox* box, const QString& text) {
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }
    // Cheque Issued of 2,000, no. 456789, from State Bank to Ravi Kumar on 10-06-2024, cleared by
    // the bank on 21-06-2024.
    qint64 clearedCheque() {
        BankEntryInput e = entry("Cheque Issued", 2000);
        e.entryDate = QDate(2024, 6, 10);
        e.chequeNo = "456789";
        e.narration = "Rent";
        const qint64 id = BankPosting::save(e);
        storeClearingDate(id, e.entryDate, {}, QDate(2024, 6, 21));
        return id;
    }
    QString clearedOn(qint64 id) {
        const QVariant v = scalar(db(), "SELECT OD2 FROM Voucher WHERE VoucherID = ?", {id});
        return v.isNull() ? QStringLiteral("none") : v.toString();
    }
    // The reconciliation of State Bank over the year: the amount of issued cheques waiting and the
    // balance as per the bank.
    static QStringList waiting(frmBankReconciliation* r) {
        r->cboAccountName->setCurrentIndex(r->cboAccountName->findText("State Bank"));
        r->dtpFromDate->setDate(QDate(2024, 4, 1));
        r->dtpToDate->setDate(QDate(2025, 3, 31));
        r->cmdOK_Click();
        return {r->txtX3->text(), r->txtX4->text()};
    }

    QPointer<frmBankEntry> win;
};

// The walk of a clerk: the cheque cleared in the reconciliation, its remarks mended in the bank
// entry, then its amount.
TEST_F(ClearedEntryTest, ARemarkMendedKeepsTheClearingAndAnAmountChangedAsks) {
    win = ShowBankEntry();
    ASSERT_TRUE(showActive(win));
    win->dtpDate->setDate(QDate(2024, 6, 10));
    choose(win->cboEntryType, "Cheque Issued");
    win->LoadAllAccount();
    choose(win->cboAccountName1, "State Bank");
    choose(win->cboAccountName, "Ravi Kumar");
    win->txtAmount->setText("2000");
    win->txtChequeNo->setEditText("456789");
    win->cboShortNarration->setEditText("Rnet");
    win->cmdSave->click();
    ASSERT_EQ(msg->texts(), QStringList{"Chq Issd Entry Saved"});
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher").toLongLong();

    // Cleared on 21-06-2024 in the reconciliation: nothing waits, the bank at the books' 1000 - 2000.
    QPointer<frmBankReconciliation> reco = ShowBankReconciliation();
    ASSERT_TRUE(showActive(reco));
    EXPECT_EQ(waiting(reco), (QStringList{"2000.00", "1000.00"}));
    const QModelIndex cell = reco->GridRows->index(0, BrcClearDt);
    reco->Grid->setCurrentIndex(cell);
    if (!reco->Grid->indexWidget(cell))
        reco->Grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(reco->Grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText("21-06-2024");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    EXPECT_EQ(waiting(reco), (QStringList{"0.00", "-1000.00"}));

    // Reopened from the day list, the remarks mended: saved without a question, still cleared.
    win->activateWindow();
    win->Lvwload();
    ASSERT_EQ(win->Lv1Rows->rowCount(), 1);
    emit win->Lv1->doubleClicked(win->Lv1Rows->index(0, frmBankEntry::ColParty));
    ASSERT_EQ(win->cmdSave->text(), "&Update");
    win->cboShortNarration->setEditText("Rent for June");
    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{"Chq Issd Entry Saved"});
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    EXPECT_EQ(scalar(db(), "SELECT LongNarration FROM Voucher WHERE VoucherID = ?", {id}).toString(), "Rent for June");
    EXPECT_EQ(waiting(reco), (QStringList{"0.00", "-1000.00"}));
    EXPECT_EQ(reco->GridRows->cellText(0, BrcClearDt), "21-06-2024");

    // The amount made 2,500: the save asks; No lets the date go and the cheque waits again.
    ASSERT_TRUE(win->loadForUpdate(id));
    win->txtAmount->setText("2500");
    msg->clear();
    msg->answer(MsgResult::No);
    win->cmdSave->click();
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text, VoucherPosting::clearingChangedText(QDate(2024, 6, 21)));
    EXPECT_EQ(msg->records()[0].title, "Clearing Date");
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg->records()[1].text, "Chq Issd Entry Saved");
    EXPECT_EQ(clearedOn(id), "none");
    EXPECT_EQ(waiting(reco), (QStringList{"2500.00", "1000.00"}));
    EXPECT_EQ(reco->GridRows->cellText(0, BrcClearDt), "");
    EXPECT_EQ(count("Voucher"), 1);
}

// Each change from a fresh cleared cheque: the date stays without a word while what the bank cleared
// is the same; otherwise the question comes once and its answer decides.
TEST_F(ClearedEntryTest, OnlyAChangeOfWhatTheBankClearedAsks) {
    struct Case {
        const char* name;
        std::function<void(frmBankEntry*)> change;
        bool asks;
        MsgResult answer;
        const char* cleared;  // OD2 after the save
    };
    const Case cases[] = {
        {"remarks mended", [](frmBankEntry* w) { w->cboShortNarration->setEditText("Rent, \"June\""); }, false,
         MsgResult::Yes, "2024-06-21"},
        {"another party", [](frmBankEntry* w) { choose(w->cboAccountName, "Mehta's Traders"); }, false, MsgResult::Yes,
         "2024-06-21"},
        {"cheque number mended", [](frmBankEntry* w) { w->txtChequeNo->setEditText("456798"); }, false, MsgResult::Yes,
         "2024-06-21"},
        {"a day earlier", [](frmBankEntry* w) { w->dtpDate->setDate(QDate(2024, 6, 9)); }, false, MsgResult::Yes,
         "2024-06-21"},
        {"amount changed, date kept", [](frmBankEntry* w) { w->txtAmount->setText("2500"); }, true, MsgResult::Yes,
         "2024-06-21"},
        {"amount changed, date dropped", [](frmBankEntry* w) { w->txtAmount->setText("2500"); }, true, MsgResult::No,
         "none"},
        {"another bank", [](frmBankEntry* w) { choose(w->cboAccountName1, "HDFC Bank"); }, true, MsgResult::No, "none"},
        {"the other side", [](frmBankEntry* w) { choose(w->cboEntryType, "Cheque / Draft / RTGS Received"); }, true,
         MsgResult::Yes, "2024-06-21"},
        {"dated after the clearing", [](frmBankEntry* w) { w->dtpDate->setDate(QDate(2024, 6, 25)); }, true,
         MsgResult::No, "none"},
    };
    win = ShowBankEntry();
    ASSERT_TRUE(showActive(win));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        const qint64 id = clearedCheque();
        ASSERT_TRUE(win->loadForUpdate(id));
        c.change(win);
        msg->clear();
        msg->answer(c.answer);
        win->cmdSave->click();
        QStringList told;
        if (c.asks)
            told << VoucherPosting::clearingChangedText(QDate(2024, 6, 21));
        told << QString(c.name == QString("the other side") ? "Chq Recd" : "Chq Issd") + " Entry Saved";
        EXPECT_EQ(msg->texts(), told);
        EXPECT_EQ(clearedOn(id), c.cleared);
        EXPECT_EQ(count("Voucher"), 1);
        EXPECT_EQ(win->cmdSave->text(), "&Save");
    }
}

// The writer decides for every kind the same way: a journal moving the bank's amount keeps its
// date only when told so, and a caller may decide without a question.
TEST_F(ClearedEntryTest, TheWriterKeepsOrDropsAsTheRowsSay) {
    const qint64 id = clearedCheque();
    const auto rowsOf = [&](double amount) {
        PostingRows rows;
        rows.head.voucherId = id;
        rows.head.loaded = VoucherPosting::stampOf(id);
        rows.head.transactionType = "Chq Issd";
        rows.head.entryDate = QDate(2024, 6, 10);
        rows.lines = {VoucherLine{}, VoucherLine{}};
        rows.lines[0].accountId = kBkState;
        rows.lines[0].accountName = "State Bank";
        rows.lines[0].amount = Amount::fromStored(amount);
        rows.lines[0].debit = false;
        rows.lines[1].accountId = kBkRavi;
        rows.lines[1].accountName = "Ravi Kumar";
        rows.lines[1].amount = Amount::fromStored(amount);
        rows.lines[1].debit = true;
        return rows;
    };
    // The lines written in another order: the same cheque.
    PostingRows same = rowsOf(2000);
    std::swap(same.lines[0], same.lines[1]);
    VoucherPosting::post(same);
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    PostingRows kept = rowsOf(2500);
    kept.clearingChange = ClearingChange::Keep;
    VoucherPosting::post(kept);
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    PostingRows dropped = rowsOf(2600);
    dropped.clearingChange = ClearingChange::Drop;
    VoucherPosting::post(dropped);
    EXPECT_EQ(clearedOn(id), "none");
    // An entry never cleared is never asked about.
    VoucherPosting::post(rowsOf(2700));
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(clearedOn(id), "none");
}

}  // namespace
