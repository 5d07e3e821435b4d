// A bank line is the same line for its whole life: the voucher window hands each row's key back to
// the save, so a line taken out to mend and put back keeps what the bank cleared on it, twins that
// say the same included, and the year's update finds each carried line by its key; a cheque number
// is read as clerks type it; and a year the last version carried is matched once by what its lines
// are, their cheques read apart from the long narration.
#include "app/LoginState.h"
#include "bank/BankFixture.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "support/Clearing.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"
#include "support/VoucherTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

constexpr qint64 kLkRam = 3020, kLkShyam = 3021;

class LineKeyTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        for (const auto& [id, name] : {std::pair{kLkRam, "Ram Traders"}, {kLkShyam, "Shyam Traders"}})
            insertRow(db(), "Account",
                      {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", 17},
                       {"AccountsGroupName", "Sundry Creditors"}, {"UnderGroupID", 3},
                       {"UnderGroupName", "Current Liabilities"}, {"OpBal", 0.0}, {"DC", "C"}, {"OpBal1", 0.0},
                       {"Amount1", 0.0}});
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // 10,000 paid into HDFC Bank on the day given, cleared the day after.
    void paidIntoHdfc(const QDate& on) {
        BankEntryInput e = entry("Deposit Cash Into Bank", 10000);
        e.entryDate = on;
        e.bank = AccountPick{kBkHdfc, "HDFC Bank"};
        clearBankLines(BankPosting::save(e), on.addDays(1));
    }
    // A payment typed into the voucher window and saved; its key.
    qint64 pay(const QDate& on, const QVector<TypedVoucherLine>& lines, const QString& longNarration = {}) {
        frmPayment* w = ShowPaymentWindow("Payment");
        w->dtpDate->setDate(on);
        for (const TypedVoucherLine& l : lines)
            typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
        w->txtLongNarration->setText(longNarration);
        msg->clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), "Payment Entry Saved");
        const qint64 id = w->txtVoucherID->text().toLongLong();
        w->close();
        settle();
        return id;
    }
    // The payment reopened, the line of the narration given double-clicked, its narration made
    // the one given and put back with Enter (it goes last), and saved; what the boxes said.
    QStringList mendLine(qint64 id, const QString& narration, const QString& mended) {
        frmPayment* w = ShowPaymentWindow("Payment");
        EXPECT_TRUE(w->loadVoucher(id));
        int row = -1;
        for (int r = 0; r < w->Lvw1Rows->rowCount(); ++r)
            if (w->Lvw1Rows->cellText(r, 5) == narration)
                row = r;
        EXPECT_GE(row, 0) << narration.toStdString();
        w->Lvw1_DblClick(row);
        w->cboShortNarration->setEditText(mended);
        QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
        settle();
        EXPECT_EQ(w->Lvw1Rows->cellText(w->Lvw1Rows->rowCount() - 1, 5), mended);
        msg->clear();
        w->cmdSave_Click();
        const QStringList told = msg->texts();
        w->close();
        settle();
        return told;
    }
    // The clearing date of each of the voucher's bank lines by its narration: "NEFT Ram 2024-11-18;
    // NEFT Shyam none", by narration.
    QString datesOf(qint64 id) {
        QStringList out;
        for (const QVariantMap& r : rows(db(),
                                         "SELECT L.OM6, IFNULL(L.OD2, 'none') AS OD2 FROM Ledger L WHERE L.VoucherID = ? "
                                         "AND L.AccountID IN (?, ?) ORDER BY L.OM6",
                                         {id, kBkState, kBkHdfc}))
            out << r.value("OM6").toString() + " " + r.value("OD2").toString();
        return out.join("; ");
    }
    frmBankReconciliation* listOf(const QString& bank, const QDate& from) {
        frmBankReconciliation* w = ShowBankReconciliation();
        EXPECT_TRUE(showActive(w));
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(bank));
        w->dtpFromDate->setDate(from);
        w->dtpToDate->setDate(from.addMonths(1).addDays(-1));
        w->cmdOK_Click();
        w->GridRows->fetchAll();
        return w;
    }
    // A date typed on the listed row (own or carried) whose remarks start with the text given.
    static void typeOnRow(frmBankReconciliation* w, const QString& remarks, const char* date) {
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (w->GridRows->cellText(r, BrcRemarks).startsWith(remarks)) {
                typeRecoClearDate(w, r, date);
                return;
            }
        ADD_FAILURE() << "no row of " << remarks.toStdString();
    }
    static QStringList statement(frmBankReconciliation* w) {
        return {w->txtV1->text(), w->txtV2->text(), w->txtX1->text(), w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    }
    static void closed(frmBankReconciliation* w) {
        w->close();
        settle();
    }
    // The carried lines of a bank: "remarks date", by remarks (their own narration, up to the comma
    // before the long narration).
    QString carriedDates() {
        QStringList out;
        for (const QVariantMap& r :
             rows(db(), "SELECT CASE WHEN instr(Remarks, ',') > 0 THEN substr(Remarks, 1, instr(Remarks, ',') - 1) ELSE "
                        "Remarks END AS own, IFNULL(OD2, 'none') AS OD2 FROM CarriedBankLine ORDER BY own"))
            out << r.value("own").toString() + " " + r.value("OD2").toString();
        return out.join("; ");
    }

    const TypedVoucherLine ram{"D", "Ram Traders", "1000", ""}, shyam{"D", "Shyam Traders", "1000", ""},
        neftRam{"C", "HDFC Bank", "1000", "NEFT Ram"}, neftShyam{"C", "HDFC Bank", "1000", "NEFT Shyam"};
};

// A payment of 15-11-2024 to Ram Traders and Shyam Traders, 1,000 each by HDFC Bank transfers "NEFT
// Ram" and "NEFT Shyam"; the bank pays "NEFT Ram" on 18-11. The payment reopened, "NEFT Ram"
// double-clicked, " Traders" added (or nothing changed) and put back with Enter, where it goes
// last: nothing is asked, 18-11 stays on the transfer the bank paid and "NEFT Shyam" waits. By hand,
// HDFC Bank in November: 10,000 paid in, 2,000 paid out; books 8,000; 1,000 waits; bank 9,000.
TEST_F(LineKeyTest, ATwinTransferMendedInTheWindowKeepsItsOwnDate) {
    for (const char* mended : {"NEFT Ram Traders", "NEFT Ram"}) {
        SCOPED_TRACE(mended);
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        paidIntoHdfc(QDate(2024, 11, 5));
        const qint64 id = pay(QDate(2024, 11, 15), {ram, shyam, neftRam, neftShyam});
        QPointer<frmBankReconciliation> w = listOf("HDFC Bank", QDate(2024, 11, 1));
        typeOnRow(w, "NEFT Ram", "18-11-2024");
        closed(w);
        ASSERT_EQ(datesOf(id), "NEFT Ram 2024-11-18; NEFT Shyam none");
        EXPECT_EQ(mendLine(id, "NEFT Ram", mended), QStringList{"Payment Entry Saved"});
        EXPECT_EQ(datesOf(id), QString(mended) + " 2024-11-18; NEFT Shyam none");
        w = listOf("HDFC Bank", QDate(2024, 11, 1));
        EXPECT_EQ(statement(w), (QStringList{"10000.00", "2000.00", "8000.00", "0.00", "1000.00", "9000.00"}));
        closed(w);
    }
}

// The same payment of 20-03-2025, both transfers waiting at the year's end; the bank pays "NEFT
// Ram" on 06-04-2025, typed on its carried row. The closed year mends it in the window (" Traders"
// added, the line put back last) and the new year updates: the carried line keeps its key and 06-04,
// "NEFT Shyam" waits, and the update names neither. The same when the year was carried by the last
// version (its carried lines without their key): matched once by what they are, in their place.
// By hand, HDFC Bank in April 2025: books 10,000 - 2,000 = 8,000; 1,000 waits; bank 9,000.
class TwinOverUpdateTest : public LineKeyTest {
protected:
    void twinOverUpdate(bool lastVersion) {
        paidIntoHdfc(QDate(2025, 3, 1));
        const qint64 id = pay(QDate(2025, 3, 20), {ram, shyam, neftRam, neftShyam});
        const QString closing = login().CompanyFolder;
        const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        if (lastVersion)
            exec(db(), "UPDATE CarriedBankLine SET OriginKey = NULL");
        QPointer<frmBankReconciliation> w = listOf("HDFC Bank", QDate(2025, 4, 1));
        typeOnRow(w, "NEFT Ram", "06-04-2025");
        closed(w);
        const qint64 ramLine = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE OD2 IS NOT NULL").toLongLong();
        ASSERT_EQ(carriedDates(), "NEFT Ram 2025-04-06; NEFT Shyam none");
        openYearAndLogIn(closing);
        mendLine(id, "NEFT Ram", "NEFT Ram Traders");
        openYearAndLogIn(next);
        const QString told = updateAndSave(*msg);
        EXPECT_FALSE(told.contains("put right in the previous year")) << told.toStdString();
        EXPECT_FALSE(told.contains("cleared here on")) << told.toStdString();
        EXPECT_EQ(carriedDates(), "NEFT Ram Traders 2025-04-06; NEFT Shyam none");
        EXPECT_EQ(scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE OD2 IS NOT NULL").toLongLong(), ramLine);
        w = listOf("HDFC Bank", QDate(2025, 4, 1));
        EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "8000.00", "0.00", "1000.00", "9000.00"}));
        closed(w);
    }
};
TEST_F(TwinOverUpdateTest, ATwinTransferMendedInTheClosedYearKeepsItsDateOverTheUpdate) { twinOverUpdate(false); }
TEST_F(TwinOverUpdateTest, ATwinTransferOfAYearTheLastVersionCarriedKeepsItsDateOverTheUpdate) { twinOverUpdate(true); }

// A cheque number as clerks type it in a line's narration: blanks within it, the words "Cheque
// Number", "Chq No:-", "Ch No", "Cheq" and "Chq/", digits of another script. A payment of 15-11-2024
// of 1,000 to Ravi Kumar by a State Bank line narrated so, paid by the bank on 18-11; the line
// mended in the window: the same number written otherwise asks nothing and keeps the date; another
// number asks, both named and No the default, and on No the line waits. By hand, State Bank in
// November: books 1,000 - 1,000 = 0; waiting 0 (kept) or 1,000; bank 0 or 1,000.
TEST_F(LineKeyTest, AChequeNumberIsReadAsClerksTypeIt) {
    struct Case {
        const char* typed;
        const char* mended;
        bool asked;
    };
    const Case cases[] = {
        {"Chq 100 503", "Chq 100503", false},
        {"Cheque Number 451", "Cheque Number 452", true},
        {"Chq No:- 451", "Chq No:- 452", true},
        {"Ch No 451", "Ch No 452", true},
        {"Cheq 451", "Cheq 452", true},
        {"Chq/451", "Chq/452", true},
        {"Chq \u0967\u0966\u0966\u096B\u0966\u0969", "Chq \u0967\u0966\u0966\u096B\u0966\u096A", true},
        {"Chq \uFF14\uFF15\uFF11", "Chq \uFF14\uFF15\uFF12", true},
        {"Chq \u0967\u0966\u0966\u096B\u0966\u0969", "Chq 100503", false},
        {"Cheque No. 000451", "cheque no 451 rent", false},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed), mended = QString::fromUtf8(c.mended);
        SCOPED_TRACE(mended.toStdString());
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        const qint64 id = pay(QDate(2024, 11, 15), {{"D", "Ravi Kumar", "1000", ""}, {"C", "State Bank", "1000", typed}});
        clearBankLines(id, QDate(2024, 11, 18), {}, kBkState);
        const QStringList told = mendLine(id, typed, mended);
        if (c.asked) {
            ASSERT_EQ(told.size(), 2) << told.join('|').toStdString();
            EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNoDefaultNo);
            for (const QString& named : {'"' + typed + '"', '"' + mended + '"', QStringLiteral("another cheque")})
                EXPECT_TRUE(told[0].contains(named)) << named.toStdString();
        } else {
            EXPECT_EQ(told, QStringList{"Payment Entry Saved"});
        }
        EXPECT_EQ(clearedOn(id, kBkState), c.asked ? "none" : "2024-11-18");
        QPointer<frmBankReconciliation> w = listOf("State Bank", QDate(2024, 11, 1));
        EXPECT_EQ(statement(w), (QStringList{"0.00", "1000.00", "0.00", "0.00", c.asked ? "1000.00" : "0.00",
                                             c.asked ? "1000.00" : "0.00"}));
        closed(w);
    }
}

// Twin State Bank cheques of 3,000 paid to Ravi Kumar on 28-03-2025, typed as the whole of their
// lines' narrations, "100506" and "100507" (the long narration "Loan paid", which the books store
// after each: "100506, Loan paid"), both waiting at the year's end; the year was carried by the last
// version (its carried lines without the long narration apart, nor their keys). The bank pays
// 100507 on 05-04, typed on its carried row. The closed year deletes 100506's line and types it
// again, so it now stands after its twin. Over the update each cheque, read apart from the long
// narration, keeps its own date: 100507 paid, 100506 waiting. By hand, State Bank in April: books
// 1,000 + 30,000 - 6,000 = 25,000; 3,000 waits; bank 28,000.
TEST_F(LineKeyTest, BareChequeNumbersOfAYearTheLastVersionCarriedKeepTheirDates) {
    BankEntryInput paidIn = entry("Deposit Cash Into Bank", 30000);
    paidIn.entryDate = QDate(2025, 3, 1);
    clearBankLines(BankPosting::save(paidIn), QDate(2025, 3, 2));
    const qint64 id = pay(QDate(2025, 3, 28),
                          {{"D", "Ravi Kumar", "6000", ""}, {"C", "State Bank", "3000", "100506"},
                           {"C", "State Bank", "3000", "100507"}},
                          "Loan paid");
    const QString closing = login().CompanyFolder;
    const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    exec(db(), "UPDATE CarriedBankLine SET LongNarration = NULL, OriginKey = NULL");
    ASSERT_EQ(scalar(db(), "SELECT group_concat(Remarks, '|') FROM CarriedBankLine WHERE AccountID = ?", {kBkState})
                  .toString(),
              "100506, Loan paid|100507, Loan paid");
    QPointer<frmBankReconciliation> w = listOf("State Bank", QDate(2025, 4, 1));
    typeOnRow(w, "100507", "05-04-2025");
    closed(w);
    ASSERT_EQ(carriedDates(), "100506 none; 100507 2025-04-05");

    openYearAndLogIn(closing);
    frmPayment* p = ShowPaymentWindow("Payment");
    ASSERT_TRUE(p->loadVoucher(id));
    ASSERT_EQ(p->Lvw1Rows->cellText(1, 5), "100506");
    p->Lvw1->setCurrentIndex(p->Lvw1Rows->index(1, 2));
    QTest::keyClick(p->Lvw1, Qt::Key_Delete);
    typeVoucherLine(p, "C", "State Bank", "3000", "100506");
    msg->clear();
    p->cmdSave_Click();
    ASSERT_EQ(msg->lastText(), "Payment Entry Saved");
    p->close();
    settle();

    openYearAndLogIn(next);
    updateAndSave(*msg);
    EXPECT_EQ(carriedDates(), "100506 none; 100507 2025-04-05");
    w = listOf("State Bank", QDate(2025, 4, 1));
    EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "25000.00", "0.00", "3000.00", "28000.00"}));
    closed(w);
}

}  // namespace
