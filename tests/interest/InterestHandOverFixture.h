#pragma once
// The books an interest journal is handed over on while a journal stands reopened in the voucher
// window: State Bank (1,000.00 brought in), journal 1 of 15-11-2024 paying 1,000.00 of Mehta's
// Traders into it ("Chq 5001"), cleared by the bank on 18-11-2024, and 15,000.00 lent to Ravi
// Kumar in cash on 01-11-2024, whose interest the calculators work out. Counted by hand at 2 % a
// month of 30 days: 15,000 / 30 x 2 / 100 x 29 days to 30-11 = 290.00; x 16 days to 17-11 = 160.00.
#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "bank/BankReco.h"
#include "bank/frmBankReconciliation.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Clearing.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace hv::test {

inline constexpr qint64 kHoState = 3101, kHoRavi = 3102, kHoMehta = 3103, kHoCash = 1;

class InterestHandOverTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            double opBal;
            const char* dc;
        };
        for (const Acc& a : {Acc{kHoState, "State Bank", 12, 1000, "D"}, Acc{kHoRavi, "Ravi Kumar", 16, 0, "D"},
                             Acc{kHoMehta, "Mehta's Traders", 17, 250, "C"}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id}, {"AccountName", a.name}, {"AccountsGroupID", a.group}, {"OpBal", a.opBal},
                       {"DC", a.dc}, {"OpBal1", QString(a.dc) == "D" ? a.opBal : -a.opBal}, {"Amount1", 0.0}});
        post("Payment", QDate(2024, 11, 1),
             {VoucherLine{kHoRavi, "Ravi Kumar", true, Amount::fromStored(15000), {}},
              VoucherLine{kHoCash, "Cash", false, Amount::fromStored(15000), {}}});
        journal1 = post("Journal", QDate(2024, 11, 15),
                        {VoucherLine{kHoState, "State Bank", true, Amount::fromStored(1000), "Chq 5001"},
                         VoucherLine{kHoMehta, "Mehta's Traders", false, Amount::fromStored(1000), {}}});
        clearBankLines(journal1, QDate(2024, 11, 18), {}, kHoState);
    }
    // Every window a test left open is closed (an entry window without its question) and let go.
    void TearDown() override {
        closeOpenWindows();
        CompanyTest::TearDown();
    }

    static qint64 post(const QString& kind, const QDate& date, const QVector<VoucherLine>& lines) {
        VoucherHead h;
        h.transactionType = kind;
        h.vchNo = 1;
        h.entryDate = date;
        h.userId = 1;
        h.userName = "ADMIN";
        return VoucherPosting::save(h, lines);
    }

    // Journal 1 reopened in the voucher window, as the journal register's double-click does.
    frmPayment* reopenJournal1() {
        LoadPaymentForUpdate(journal1);
        frmPayment* p = openWindow<frmPayment>("frmPayment");
        EXPECT_NE(p, nullptr);
        if (p) {
            EXPECT_EQ(p->cmdSave->text(), kUpdateCaption);
            EXPECT_EQ(p->Lvw1Rows->rowCount(), 2);
        }
        return p;
    }

    // The lines in the voucher window: "account D|C amount".
    static QStringList shownLines(const frmPayment* p) {
        QStringList out;
        for (int r = 0; r < p->Lvw1Rows->rowCount(); ++r) {
            const bool debit = p->Lvw1Rows->cellText(r, 1) == "D";
            out << p->Lvw1Rows->cellText(r, 2) + " " + p->Lvw1Rows->cellText(r, 1) + " " +
                       p->Lvw1Rows->cellText(r, debit ? 3 : 4);
        }
        return out;
    }

    // A voucher as stored: its date, then each line "account D|C amount cleared-on".
    QStringList stored(qint64 voucherId) const {
        QStringList out{scalar(db(), "SELECT EntryDate FROM Voucher WHERE VoucherID = ?", {voucherId}).toString()};
        for (const QVariantMap& r :
             rows(db(), "SELECT AccountName, DC, Amount, EntryDate, OD2 FROM Ledger WHERE VoucherID = ? ORDER BY rowid",
                  {voucherId}))
            out << r.value("AccountName").toString() + " " + r.value("DC").toString() + " " +
                       Amount::fromStored(r.value("Amount")).format00() + " " + r.value("EntryDate").toString() + " " +
                       (r.value("OD2").isNull() ? QStringLiteral("none") : r.value("OD2").toString());
        return out;
    }
    QStringList journal1AsEntered() const {
        return {"2024-11-15", "State Bank D 1000.00 2024-11-15 2024-11-18",
                "Mehta's Traders C 1000.00 2024-11-15 none"};
    }
    // The journals saved besides journal 1.
    QVector<qint64> otherJournals() const {
        QVector<qint64> out;
        for (const QVariantMap& r : rows(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'Journal' AND "
                                              "VoucherID <> ? ORDER BY VoucherID",
                                         {journal1}))
            out << r.value("VoucherID").toLongLong();
        return out;
    }

    // State Bank's November statement in the reconciliation window: books, deposits waiting,
    // cheques waiting, bank.
    static QStringList novemberStatement() {
        frmBankReconciliation* w = ShowBankReconciliation();
        if (!w)
            return {};
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("State Bank"));
        w->dtpFromDate->setDate(QDate(2024, 11, 1));
        w->dtpToDate->setDate(QDate(2024, 11, 30));
        w->cmdOK_Click();
        return {w->txtX1->text(), w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    }
    static QStringList settled() { return {"2000.00", "0.00", "0.00", "2000.00"}; }

    qint64 journal1 = 0;
};

}  // namespace hv::test
