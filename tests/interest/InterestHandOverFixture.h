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
#include "books/BooksFixture.h"
#include "bank/frmBankReconciliation.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Clearing.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace hv::test {

inline constexpr qint64 kHoRavi = 3102, kHoMehta = 3103;

class InterestHandOverTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        exec(db(), "UPDATE Account SET OpBal = 1000, DC = 'D', OpBal1 = 1000 WHERE AccountID = ?", {kBkBank});
        insertRow(db(), "Account",
                  {{"AccountID", kHoRavi}, {"AccountName", "Ravi Kumar"}, {"AccountsGroupID", 16}, {"OpBal", 0.0},
                   {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
        insertRow(db(), "Account",
                  {{"AccountID", kHoMehta}, {"AccountName", "Mehta's Traders"}, {"AccountsGroupID", 17}, {"OpBal", 250.0},
                   {"DC", "C"}, {"OpBal1", -250.0}, {"Amount1", 0.0}});
        post("Payment", QDate(2024, 11, 1), {dr(kHoRavi, "Ravi Kumar", 15000), cr(kBkCash, "Cash", 15000)});
        journal1 = post("Journal", QDate(2024, 11, 15),
                        {dr(kBkBank, "State Bank", 1000, "Chq 5001"), cr(kHoMehta, "Mehta's Traders", 1000)});
        clearBankLines(journal1, QDate(2024, 11, 18), {}, kBkBank);
    }
    // Every window a test left open is closed (an entry window without its question) and let go.
    void TearDown() override {
        closeOpenWindows();
        BooksTest::TearDown();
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

    // What a hand-over answered No leaves: the question asked once, journal 1 still reopened as
    // the clerk changed it (its long narration), nothing handed over and nothing saved.
    void expectReopenedJournalKept(const frmPayment* p, const QString& narration) {
        EXPECT_EQ(msg->texts(), QStringList{EntryGuard::questionText()});
        EXPECT_EQ(p->cmdSave->text(), kUpdateCaption);
        EXPECT_EQ(p->txtLongNarration->text(), narration);
        EXPECT_EQ(shownLines(p), QStringList({"State Bank D 1000.00", "Mehta's Traders C 1000.00"}));
        EXPECT_EQ(p->txtDate->text(), "15-11-2024");
        EXPECT_EQ(stored(journal1), journal1AsEntered());
        EXPECT_TRUE(otherJournals().isEmpty());
    }

    // What a hand-over of the interest to the period's end `to` leaves, with journal 1 reopened
    // before it: nothing asked, the voucher window holding a new journal of the interest alone on
    // that day; saved, a journal of its own on that day, journal 1 as entered, and State Bank's
    // November statement settled.
    void expectInterestSavedApart(const QDate& to, const QString& interest) {
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
        frmPayment* p = openWindow<frmPayment>("frmPayment");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->cmdSave->text(), kSaveCaption);
        EXPECT_TRUE(p->txtVoucherID->text().isEmpty());
        EXPECT_EQ(p->txtTranType->text(), "Journal");
        EXPECT_EQ(p->txtDate->text(), formatDate(to));
        EXPECT_EQ(shownLines(p), QStringList({"Ravi Kumar D " + interest, "Interest Received C " + interest}));
        EXPECT_EQ(p->txtTotalDrAmount->text(), interest);
        EXPECT_EQ(stored(journal1), journal1AsEntered());  // nothing saved yet

        const qsizetype before = otherJournals().size();
        p->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), "Journal Entry Saved");
        EXPECT_EQ(stored(journal1), journal1AsEntered());
        ASSERT_EQ(otherJournals().size(), before + 1);
        const QString day = isoDate(to);
        EXPECT_EQ(stored(otherJournals().back()),
                  QStringList({day, "Ravi Kumar D " + interest + " " + day + " none",
                               "Interest Received C " + interest + " " + day + " none"}));
        EXPECT_EQ(novemberStatement(), settled());
    }

    // State Bank's November statement in the reconciliation window: books, deposits waiting,
    // cheques waiting, bank.
    static QStringList novemberStatement() {
        frmBankReconciliation* w = ShowBankReconciliation();
        if (!w)
            return {};
        listRecoBank(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        return {w->txtX1->text(), w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    }
    static QStringList settled() { return {"2000.00", "0.00", "0.00", "2000.00"}; }

    qint64 journal1 = 0;
};

}  // namespace hv::test
