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
#include <QDir>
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
    // The amount paid into the bank on the day given, cleared the day after; 10,000 into HDFC Bank.
    void paidInto(const AccountPick& bank, double amount, const QDate& on) {
        BankEntryInput e = entry("Deposit Cash Into Bank", amount);
        e.entryDate = on;
        e.bank = bank;
        clearBankLines(BankPosting::save(e), on.addDays(1));
    }
    void paidIntoHdfc(const QDate& on) { paidInto({kBkHdfc, "HDFC Bank"}, 10000, on); }
    // A round of a table from books of no vouchers, no window open.
    void freshBooks() {
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
    }
    // From fresh books, 10,000 paid into HDFC Bank on 01-11-2024 (cleared) and a payment of 15-11 to
    // Ravi Kumar of 1,000 by an HDFC Bank line narrated as given, paid by the bank on 21-11; that line.
    BankRecoLine clearedHdfcPayment(const QString& narration) {
        freshBooks();
        paidIntoHdfc(QDate(2024, 11, 1));
        const qint64 id = pay(QDate(2024, 11, 15), {{"D", "Ravi Kumar", "1000", ""}, {"C", "HDFC Bank", "1000", narration}});
        const BankRecoLine line = bankLinesOf(id, kBkHdfc).value(0);
        storeClearingDate(line, QDate(), QDate(2024, 11, 21));
        return line;
    }
    // 30,000 paid into State Bank on 01-03-2025 (cleared), and a payment of 28-03-2025 to Ravi Kumar
    // of 6,000 by State Bank cheques of 3,000 narrated as given, the long narration "Loan paid"; its key.
    qint64 loanPaidByTwinCheques(const QString& first, const QString& second) {
        paidInto({kBkState, "State Bank"}, 30000, QDate(2025, 3, 1));
        return pay(QDate(2025, 3, 28),
                   {{"D", "Ravi Kumar", "6000", ""}, {"C", "State Bank", "3000", first}, {"C", "State Bank", "3000", second}},
                   "Loan paid");
    }
    // A payment (or a voucher of the kind given) typed into the voucher window and saved; its key.
    qint64 pay(const QDate& on, const QVector<TypedVoucherLine>& lines, const QString& longNarration = {},
               const QString& kind = "Payment") {
        frmPayment* w = ShowPaymentWindow(kind);
        w->dtpDate->setDate(on);
        for (const TypedVoucherLine& l : lines)
            typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
        w->txtLongNarration->setText(longNarration);
        msg->clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), kind + " Entry Saved");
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
        return savedAndClosed(w);
    }
    // The clearing date of each of the voucher's bank lines by its narration: "NEFT Ram 2024-11-18;
    // NEFT Shyam none", by narration.
    QString datesOf(qint64 id) {
        QStringList out;
        for (const QVariantMap& r : rows(db(),
                                         "SELECT L.OM6, IFNULL(L.OD2, 'none') AS OD2 FROM Ledger L WHERE L.VoucherID = ? "
                                         "AND L.AccountID IN (?, ?) ORDER BY L.OM6, L.OD2",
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
    // The voucher window's entry saved and the window closed; what the boxes said.
    QStringList savedAndClosed(frmPayment* w) {
        msg->clear();
        w->cmdSave_Click();
        const QStringList told = msg->texts();
        w->close();
        settle();
        return told;
    }
    // The rows of the reopened voucher of each account and narration given, each deleted with the
    // Delete key as the clerk does (the first such row left).
    static void deleteRows(frmPayment* w, const QVector<TypedVoucherLine>& lines) {
        for (const TypedVoucherLine& l : lines) {
            int row = -1;
            for (int r = 0; r < w->Lvw1Rows->rowCount() && row < 0; ++r)
                if (w->Lvw1Rows->cellText(r, 2) == l.account && w->Lvw1Rows->cellText(r, 5) == l.narration)
                    row = r;
            ASSERT_GE(row, 0) << l.account.toStdString() << " " << l.narration.toStdString();
            w->Lvw1->setCurrentIndex(w->Lvw1Rows->index(row, 2));
            QTest::keyClick(w->Lvw1, Qt::Key_Delete);
        }
    }
    // The voucher of the kind reopened in its window, the rows given deleted with the Delete key
    // and the lines given typed again, saved; what the boxes said.
    QStringList deletedAndTypedAgain(const QString& kind, qint64 id, const QVector<TypedVoucherLine>& deleted,
                                     const QVector<TypedVoucherLine>& typed) {
        frmPayment* w = ShowPaymentWindow(kind);
        EXPECT_TRUE(w->loadVoucher(id));
        deleteRows(w, deleted);
        for (const TypedVoucherLine& l : typed)
            typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
        return savedAndClosed(w);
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
        freshBooks();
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
        freshBooks();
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
    const qint64 id = loanPaidByTwinCheques("100506", "100507");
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

// A cleared line that names no cheque is never taken for another: Ravi Kumar paid 2,000 on
// 15-11-2024 by two State Bank transfers of 1,000 with no cheque, the bank paying the second on
// 18-11. Reopened, the paid one taken out and put back, then the other (so the paid one now stands
// first) and saved: nothing is asked and the paid one keeps 18-11. A payment of 15-11 of 1,000 by an HDFC Bank
// transfer with no cheque, paid by the bank on 18-11, reopened with that line deleted and 1,000 by
// a State Bank transfer with no cheque put in: the HDFC date goes with its line, the save says so,
// and the State Bank line waits. By hand, State Bank in November: books 1,000 - 2,000 = -1,000 and
// 1,000 waits (bank 0) after the first; -1,000 - 1,000 = -2,000 and 2,000 waits after the second.
TEST_F(LineKeyTest, AClearedLineNamingNoChequeIsNeverTakenForAnother) {
    const TypedVoucherLine transfer{"C", "State Bank", "1000", "Transfer"};
    const qint64 twins = pay(QDate(2024, 11, 15), {{"D", "Ravi Kumar", "2000", ""}, transfer, transfer});
    QVector<BankRecoLine> lines = bankLinesOf(twins, kBkState);
    ASSERT_EQ(lines.size(), 2);
    storeClearingDate(lines[1], QDate(), QDate(2024, 11, 18));
    frmPayment* w = ShowPaymentWindow("Payment");
    ASSERT_TRUE(w->loadVoucher(twins));
    for (const int row : {2, 1}) {
        w->Lvw1_DblClick(row);
        QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
    }
    settle();
    msg->clear();
    w->cmdSave_Click();
    EXPECT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
    EXPECT_EQ(bankRecoLineAt(lines[1].key).key, lines[1].key);
    EXPECT_EQ(scalar(db(), "SELECT OD2 FROM Ledger WHERE LineKey = ?", {lines[1].key}).toString(), "2024-11-18");
    EXPECT_TRUE(scalar(db(), "SELECT OD2 FROM Ledger WHERE LineKey = ?", {lines[0].key}).isNull());
    QPointer<frmBankReconciliation> r = listOf("State Bank", QDate(2024, 11, 1));
    EXPECT_EQ(statement(r), (QStringList{"0.00", "2000.00", "-1000.00", "0.00", "1000.00", "0.00"}));
    closed(r);

    const qint64 other = pay(QDate(2024, 11, 15), {{"D", "Ravi Kumar", "1000", ""}, {"C", "HDFC Bank", "1000", ""}});
    clearBankLines(other, QDate(2024, 11, 18), {}, kBkHdfc);
    w = ShowPaymentWindow("Payment");
    ASSERT_TRUE(w->loadVoucher(other));
    w->Lvw1->setCurrentIndex(w->Lvw1Rows->index(1, 2));
    QTest::keyClick(w->Lvw1, Qt::Key_Delete);
    typeVoucherLine(w, "C", "State Bank", "1000", "");
    msg->clear();
    w->cmdSave_Click();
    ASSERT_EQ(msg->texts().size(), 2) << msg->texts().join('|').toStdString();
    EXPECT_TRUE(msg->texts()[0].contains("HDFC Bank, 1000.00 withdrawn")) << msg->texts()[0].toStdString();
    EXPECT_TRUE(msg->texts()[0].contains("takes it out of the entry")) << msg->texts()[0].toStdString();
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(msg->texts()[1], "Payment Entry Saved");
    EXPECT_EQ(clearedOn(other, kBkHdfc), "no line");
    EXPECT_EQ(clearedOn(other, kBkState), "none");
    r = listOf("State Bank", QDate(2024, 11, 1));
    EXPECT_EQ(statement(r), (QStringList{"0.00", "3000.00", "-2000.00", "0.00", "2000.00", "0.00"}));
    closed(r);
}

// A list read, then another copy of the program on the same file (its save tells this list nothing)
// swaps the cheque numbers of twin State Bank cheques of a payment ("Chq 100201" mended to "Chq 100202" and the other way round): 18-11 typed on the list's
// "Chq 100201" row is refused, its line now naming the other cheque, and the list is read again on
// that same line; typed on the row now showing 100201 it is stored on the line that names 100201,
// never on its twin. By hand, State Bank in November: books 1,000 - 2,000 = -1,000; 1,000 waits;
// bank 0.
TEST_F(LineKeyTest, AListReadBeforeASaveStoresADateOnlyOnTheChequeItShows) {
    const qint64 id = pay(QDate(2024, 11, 15), {{"D", "Ravi Kumar", "2000", ""}, {"C", "State Bank", "1000", "Chq 100201"},
                                                {"C", "State Bank", "1000", "Chq 100202"}});
    QPointer<frmBankReconciliation> r = listOf("State Bank", QDate(2024, 11, 1));
    frmPayment* w = ShowPaymentWindow("Payment");
    ASSERT_TRUE(w->loadVoucher(id));
    w->Lvw1_DblClick(1);
    w->cboShortNarration->setEditText("Chq 100202");
    QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
    w->Lvw1_DblClick(1);
    w->cboShortNarration->setEditText("Chq 100201");
    QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
    settle();
    msg->clear();
    saveUntold([w] { w->cmdSave_Click(); });
    ASSERT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
    w->close();
    settle();
    msg->clear();
    typeOnRow(r, "Chq 100201", "18-11-2024");
    EXPECT_EQ(msg->texts(), QStringList{clearDateChangedText()});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE OD2 IS NOT NULL AND VoucherID = ?", {id}).toInt(), 0);
    ASSERT_TRUE(r->Grid->currentIndex().isValid());
    EXPECT_EQ(r->GridRows->cellText(r->Grid->currentIndex().row(), BrcRemarks), "Chq 100202");
    msg->clear();
    typeOnRow(r, "Chq 100201", "18-11-2024");
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(datesOf(id), "Chq 100201 2024-11-18; Chq 100202 none");
    EXPECT_EQ(statement(r), (QStringList{"0.00", "2000.00", "-1000.00", "0.00", "1000.00", "0.00"}));
    closed(r);
}

// A line the clerk deletes with the Delete key and types again is the line it was, where nothing
// else of the save can be meant: November 2024, 10,000 paid into the bank on 01-11 (cleared 02-11),
// a voucher of 15-11 whose bank lines named below the bank pays on 21-11, typed on their rows. The
// voucher reopened, those lines deleted and typed again as given, saved: nothing is asked or told
// and each keeps its date.
//   - a payment to Ravi Kumar of 1,000 by HDFC Bank "Chq 100 503" typed again as "Chq 100503":
//     HDFC Bank, books 10,000 - 1,000 = 9,000, nothing waits, bank 9,000;
//   - a contra of 4,000 from State Bank to HDFC Bank, "Transfer" on both lines, both typed again as
//     "Transfer to HDFC" (one line of each bank): State Bank, books 1,000 + 10,000 - 4,000 = 7,000,
//     nothing waits, bank 7,000; HDFC Bank, books 4,000, bank 4,000;
//   - twin HDFC Bank cheques of 1,000, "Chq 1 rnet" (paid) and "Chq 2 rnet", both typed again in
//     the other order as "... rent": Chq 1 keeps 21-11, Chq 2 waits: books 8,000, 1,000 waits, bank
//     9,000.
TEST_F(LineKeyTest, ALineDeletedAndTypedAgainIsTheLineItWas) {
    struct Case {
        const char* name;
        const char* kind;
        AccountPick paidInto;  // 10,000 paid in on 01-11
        QVector<TypedVoucherLine> lines, cleared, deleted, typed;  // cleared: the lines the bank pays
        QStringList banks;                                        // the statements checked, in this order
        QString dates;                                   // datesOf, after
        QVector<QStringList> statements;
    };
    const TypedVoucherLine ravi1{"D", "Ravi Kumar", "1000", ""}, ravi2{"D", "Ravi Kumar", "2000", ""};
    const Case cases[] = {
        {"a cheque", "Payment", {kBkHdfc, "HDFC Bank"},
         {ravi1, {"C", "HDFC Bank", "1000", "Chq 100 503"}},
         {{"C", "HDFC Bank", "1000", "Chq 100 503"}},
         {{"C", "HDFC Bank", "1000", "Chq 100 503"}},
         {{"C", "HDFC Bank", "1000", "Chq 100503"}},
         {"HDFC Bank"},
         "Chq 100503 2024-11-21",
         {{"10000.00", "1000.00", "9000.00", "0.00", "0.00", "9000.00"}}},
        {"a contra", "Contra", {kBkState, "State Bank"},
         {{"D", "HDFC Bank", "4000", "Transfer"}, {"C", "State Bank", "4000", "Transfer"}},
         {{"D", "HDFC Bank", "4000", "Transfer"}, {"C", "State Bank", "4000", "Transfer"}},
         {{"D", "HDFC Bank", "4000", "Transfer"}, {"C", "State Bank", "4000", "Transfer"}},
         {{"D", "HDFC Bank", "4000", "Transfer to HDFC"}, {"C", "State Bank", "4000", "Transfer to HDFC"}},
         {"State Bank", "HDFC Bank"},
         "Transfer to HDFC 2024-11-21; Transfer to HDFC 2024-11-21",
         {{"10000.00", "4000.00", "7000.00", "0.00", "0.00", "7000.00"},
          {"4000.00", "0.00", "4000.00", "0.00", "0.00", "4000.00"}}},
        {"twin cheques in the other order", "Payment", {kBkHdfc, "HDFC Bank"},
         {ravi2, {"C", "HDFC Bank", "1000", "Chq 1 rnet"}, {"C", "HDFC Bank", "1000", "Chq 2 rnet"}},
         {{"C", "HDFC Bank", "1000", "Chq 1 rnet"}},
         {{"C", "HDFC Bank", "1000", "Chq 1 rnet"}, {"C", "HDFC Bank", "1000", "Chq 2 rnet"}},
         {{"C", "HDFC Bank", "1000", "Chq 2 rent"}, {"C", "HDFC Bank", "1000", "Chq 1 rent"}},
         {"HDFC Bank"},
         "Chq 1 rent 2024-11-21; Chq 2 rent none",
         {{"10000.00", "2000.00", "8000.00", "0.00", "1000.00", "9000.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBooks();
        paidInto(c.paidInto, 10000, QDate(2024, 11, 1));
        const qint64 id = pay(QDate(2024, 11, 15), c.lines, {}, c.kind);
        for (const TypedVoucherLine& l : c.cleared) {
            QPointer<frmBankReconciliation> w = listOf(l.account, QDate(2024, 11, 1));
            typeOnRow(w, l.narration, "21-11-2024");
            closed(w);
        }
        EXPECT_EQ(deletedAndTypedAgain(c.kind, id, c.deleted, c.typed), QStringList{QString(c.kind) + " Entry Saved"});
        EXPECT_EQ(datesOf(id), c.dates);
        for (int b = 0; b < c.banks.size(); ++b) {
            QPointer<frmBankReconciliation> w = listOf(c.banks.at(b), QDate(2024, 11, 1));
            EXPECT_EQ(statement(w), c.statements.at(b)) << c.banks.at(b).toStdString();
            closed(w);
        }
    }
}

// What the save can not tell it keeps telling: twin HDFC Bank transfers of 1,000 naming no cheque
// paid to Ravi Kumar on 15-11-2024, the first paid by the bank on 21-11 (10,000 paid in on 01-11,
// cleared). Taken out with a double-click and put back in the other order, each keeps its own date
// unasked. Both deleted and typed again: neither is taken for the other, the save tells the paid
// one's date goes and both wait. A paid line (alone in its payment) deleted and typed again for
// another amount (1,200, the party's line typed again so), or as another cheque ("Chq 100503" made
// "Chq 100504"): its date goes and the save tells so. By hand, HDFC Bank in November: the twins,
// books 10,000 - 2,000 = 8,000 and the bank 9,000 (1,000 waits) when kept, 10,000 (2,000 waits) when
// told; 1,200 in place of 1,000: books 8,800, 1,200 waits, bank 10,000; another cheque: books 9,000,
// 1,000 waits, bank 10,000.
TEST_F(LineKeyTest, ALineTheSaveCanNotTellIsToldAsTakenOut) {
    struct Case {
        const char* name;
        QVector<TypedVoucherLine> lines;
        bool byDoubleClick;                         // else the Delete key
        QVector<TypedVoucherLine> deleted, typed;  // deleted: the rows taken out, in order
        QString told;                              // the line named as taken out; empty: nothing told
        QString dates;
        QStringList statement;
    };
    const TypedVoucherLine transfer{"C", "HDFC Bank", "1000", "Transfer"}, ravi2{"D", "Ravi Kumar", "2000", ""},
        chq{"C", "HDFC Bank", "1000", "Chq 100503"};
    const Case cases[] = {
        {"twin transfers taken out by a double-click", {ravi2, transfer, transfer}, true,
         {transfer, transfer}, {transfer, transfer}, {}, "Transfer none; Transfer 2024-11-21",
         {"10000.00", "2000.00", "8000.00", "0.00", "1000.00", "9000.00"}},
        {"twin transfers deleted and typed again", {ravi2, transfer, transfer}, false,
         {transfer, transfer}, {transfer, transfer}, "HDFC Bank, 1000.00 withdrawn", "Transfer none; Transfer none",
         {"10000.00", "2000.00", "8000.00", "0.00", "2000.00", "10000.00"}},
        {"another amount typed in its place", {{"D", "Ravi Kumar", "1000", ""}, transfer}, false,
         {{"D", "Ravi Kumar", "1000", ""}, transfer},
         {{"D", "Ravi Kumar", "1200", ""}, {"C", "HDFC Bank", "1200", "Transfer"}}, "HDFC Bank, 1000.00 withdrawn",
         "Transfer none", {"10000.00", "1200.00", "8800.00", "0.00", "1200.00", "10000.00"}},
        {"another cheque typed in its place", {{"D", "Ravi Kumar", "1000", ""}, chq}, false,
         {chq}, {{"C", "HDFC Bank", "1000", "Chq 100504"}}, "HDFC Bank, \"Chq 100503\", 1000.00 withdrawn",
         "Chq 100504 none", {"10000.00", "1000.00", "9000.00", "0.00", "1000.00", "10000.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBooks();
        paidIntoHdfc(QDate(2024, 11, 1));
        const qint64 id = pay(QDate(2024, 11, 15), c.lines);
        const QVector<BankRecoLine> bank = bankLinesOf(id, kBkHdfc);
        storeClearingDate(bank.first(), QDate(), QDate(2024, 11, 21));
        frmPayment* w = ShowPaymentWindow("Payment");
        ASSERT_TRUE(w->loadVoucher(id));
        if (c.byDoubleClick) {
            for (const int row : {2, 1}) {
                w->Lvw1_DblClick(row);
                QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
            }
            settle();
        } else {
            deleteRows(w, c.deleted);
            for (const TypedVoucherLine& l : c.typed)
                typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
        }
        savedAndClosed(w);
        if (c.told.isEmpty()) {
            EXPECT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
            EXPECT_EQ(scalar(db(), "SELECT OD2 FROM Ledger WHERE LineKey = ?", {bank.first().key}).toString(), "2024-11-21");
        } else {
            ASSERT_EQ(msg->texts().size(), 2) << msg->texts().join('|').toStdString();
            EXPECT_EQ(msg->records()[0].buttons, MsgButtons::Ok);
            EXPECT_TRUE(msg->texts()[0].contains("takes it out of the entry")) << msg->texts()[0].toStdString();
            EXPECT_TRUE(msg->texts()[0].contains(c.told)) << msg->texts()[0].toStdString();
            EXPECT_EQ(msg->texts()[1], "Payment Entry Saved");
        }
        EXPECT_EQ(datesOf(id), c.dates);
        QPointer<frmBankReconciliation> r = listOf("HDFC Bank", QDate(2024, 11, 1));
        EXPECT_EQ(statement(r), c.statement);
        closed(r);
    }
}

// A cleared line that names no cheque moved to another bank is another bank's line: a payment of
// 15-11-2024 to Ravi Kumar of 1,000 by an HDFC Bank line naming no cheque (no text, or "Transfer"),
// paid by the bank on 21-11 (10,000 paid into HDFC Bank on 01-11, cleared). Reopened, the line taken
// out with a double-click, made State Bank's and put back: the save asks, both banks named and No
// the default, and by the default the line waits, under its key. By hand, November: HDFC Bank's
// books 10,000, nothing waits, bank 10,000; State Bank's books 1,000 - 1,000 = 0, 1,000 waits, bank
// 1,000.
TEST_F(LineKeyTest, AClearedLineNamingNoChequeMovedToAnotherBankIsAskedAbout) {
    for (const char* narration : {"", "Transfer"}) {
        SCOPED_TRACE(narration);
        const BankRecoLine line = clearedHdfcPayment(narration);
        const qint64 id = line.voucherId;
        frmPayment* w = ShowPaymentWindow("Payment");
        ASSERT_TRUE(w->loadVoucher(id));
        w->Lvw1_DblClick(1);
        typeVoucherLine(w, "C", "State Bank", "1000", narration);
        savedAndClosed(w);
        ASSERT_EQ(msg->texts().size(), 2) << msg->texts().join('|').toStdString();
        EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNoDefaultNo);
        for (const char* named : {"HDFC Bank, 1000.00 withdrawn", "State Bank, 1000.00 withdrawn", "another cheque"})
            EXPECT_TRUE(msg->texts()[0].contains(named)) << named;
        EXPECT_EQ(msg->texts()[1], "Payment Entry Saved");
        EXPECT_EQ(scalar(db(), "SELECT LineKey FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kBkState}).toLongLong(),
                  line.key);
        EXPECT_EQ(clearedOn(id, kBkState), "none");
        QPointer<frmBankReconciliation> r = listOf("HDFC Bank", QDate(2024, 11, 1));
        EXPECT_EQ(statement(r), (QStringList{"10000.00", "0.00", "10000.00", "0.00", "0.00", "10000.00"}));
        closed(r);
        r = listOf("State Bank", QDate(2024, 11, 1));
        EXPECT_EQ(statement(r), (QStringList{"0.00", "1000.00", "0.00", "0.00", "1000.00", "1000.00"}));
        closed(r);
    }
}

// A payment of 15-11-2024 to Ravi Kumar of 1,000 by HDFC Bank, paid by the bank on 21-11 (10,000
// paid in on 01-11, cleared), put right in the voucher window as a clerk does: the voucher's date
// changed, the line taken out with a double-click or deleted and typed again, its narration as
// given. What the save asks, and whether the line keeps its key and date; by hand, HDFC Bank in
// November: books 10,000 - 1,000 = 9,000; kept: nothing waits, bank 9,000; waiting: 1,000 waits,
// bank 10,000.
class PutRightTest : public LineKeyTest {
protected:
    enum class Asked { Nothing, DatedLater, OtherCheque };
    struct Case {
        const char* name;
        const char* narration;  // as stored
        QDate date;             // the voucher's date as saved
        const char* mended;     // its narration as saved
        Asked asked;
    };
    void putRight(const Case& c, bool deleted) {
        SCOPED_TRACE(c.name);
        const BankRecoLine line = clearedHdfcPayment(c.narration);
        const qint64 id = line.voucherId;
        frmPayment* w = ShowPaymentWindow("Payment");
        ASSERT_TRUE(w->loadVoucher(id));
        w->dtpDate->setDate(c.date);
        if (deleted) {
            deleteRows(w, {{"C", "HDFC Bank", "1000", c.narration}});
        } else {
            w->Lvw1_DblClick(1);
            ASSERT_EQ(w->cboAccountName->currentText(), "HDFC Bank");
        }
        typeVoucherLine(w, "C", "HDFC Bank", "1000", c.mended);
        if (c.asked == Asked::DatedLater)
            msg->answer(MsgResult::Yes);
        savedAndClosed(w);
        const bool kept = c.asked == Asked::Nothing;
        if (kept) {
            EXPECT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
        } else {
            ASSERT_EQ(msg->texts().size(), 2) << msg->texts().join('|').toStdString();
            EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNoDefaultNo);
            EXPECT_TRUE(msg->texts()[0].contains(c.asked == Asked::DatedLater ? "dated after its clearing date"
                                                                                : "another cheque"))
                << msg->texts()[0].toStdString();
            EXPECT_EQ(msg->texts()[1], "Payment Entry Saved");
        }
        EXPECT_EQ(scalar(db(), "SELECT LineKey FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kBkHdfc}).toLongLong(),
                  line.key);
        EXPECT_EQ(clearedOn(id, kBkHdfc), kept ? "2024-11-21" : "none");
        QPointer<frmBankReconciliation> r = listOf("HDFC Bank", QDate(2024, 11, 1));
        EXPECT_EQ(statement(r), (QStringList{"10000.00", "1000.00", "9000.00", "0.00", kept ? "0.00" : "1000.00",
                                             kept ? "9000.00" : "10000.00"}));
        closed(r);
    }
};

// Taken out with a double-click: re-dated to 21-11, the very day the bank cleared it, it keeps its
// date unasked; re-dated 22-11 the save asks (Yes: saved waiting). Its number taken off ("Chq
// 100503" made "Rent"), or one given where it had none ("Rent" made "Chq 100503"): no other cheque,
// nothing asked, its date stays. Another number ("Chq 100504"): the save asks, both named and No
// the default, and by the default the line waits.
TEST_F(PutRightTest, AClearedLineReDatedOrItsChequeTakenOffAsksOnlyWhatTheBankClearedChanged) {
    const Case cases[] = {
        {"re-dated to its clearing day", "Chq 100503", {2024, 11, 21}, "Chq 100503", Asked::Nothing},
        {"re-dated after its clearing day", "Chq 100503", {2024, 11, 22}, "Chq 100503", Asked::DatedLater},
        {"its cheque number taken off", "Chq 100503", {2024, 11, 15}, "Rent", Asked::Nothing},
        {"a cheque number given", "Rent", {2024, 11, 15}, "Chq 100503", Asked::Nothing},
        {"another cheque number", "Chq 100503", {2024, 11, 15}, "Chq 100504", Asked::OtherCheque},
    };
    for (const Case& c : cases)
        putRight(c, false);
}

// Deleted and typed again as it was, the line is asked about as one taken out with a double-click:
// re-dated to its clearing day it keeps its key and date unasked, re-dated after it the save asks.
TEST_F(PutRightTest, ALineDeletedAndTypedAgainIsAskedAsOneKept) {
    const Case cases[] = {
        {"re-dated to its clearing day", "Chq 100503", {2024, 11, 21}, "Chq 100503", Asked::Nothing},
        {"re-dated after its clearing day", "Chq 100503", {2024, 11, 22}, "Chq 100503", Asked::DatedLater},
        {"its narration mended", "Chq 100503 rnet", {2024, 11, 15}, "Chq 100503 rent", Asked::Nothing},
    };
    for (const Case& c : cases)
        putRight(c, true);
}

class YearLineKeyTest : public LineKeyTest {
protected:
    // A State Bank cheque issued to Ravi Kumar on 20-03-2025 as the bank entry window saves it, or
    // that entry saved again.
    static qint64 chequeIssued(double amount, const QString& chequeNo, const QString& narration, qint64 replacing = 0) {
        BankEntryInput e = entry("Cheque Issued", amount);
        e.entryDate = QDate(2025, 3, 20);
        e.chequeNo = chequeNo;
        e.narration = narration;
        if (replacing) {
            e.voucherId = replacing;
            e.loaded = VoucherPosting::stampOf(replacing);
        }
        return BankPosting::save(e);
    }
    // The carried lines of State Bank: "amount key date", by amount then key.
    QStringList carriedOfState() {
        QStringList out;
        for (const QVariantMap& r : rows(db(),
                                         "SELECT Amount, LineID, IFNULL(OD2, '-') AS OD2 FROM CarriedBankLine WHERE "
                                         "AccountID = ? ORDER BY Amount, LineID",
                                         {kBkState}))
            out << QStringLiteral("%1 %2 %3")
                       .arg(format00(r.value("Amount").toDouble()))
                       .arg(r.value("LineID").toLongLong())
                       .arg(r.value("OD2").toString());
        return out;
    }
    // The payment reopened in the closed year: the line of the narration given deleted and typed
    // again as it was, so that it now stands after the others; saved.
    void typedAgainLast(qint64 id, const QString& narration) {
        frmPayment* w = ShowPaymentWindow("Payment");
        ASSERT_TRUE(w->loadVoucher(id));
        for (int r = 0; r < w->Lvw1Rows->rowCount(); ++r)
            if (w->Lvw1Rows->cellText(r, 5) == narration) {
                const QString amount = w->Lvw1Rows->cellText(r, 4);
                w->Lvw1->setCurrentIndex(w->Lvw1Rows->index(r, 2));
                QTest::keyClick(w->Lvw1, Qt::Key_Delete);
                typeVoucherLine(w, "C", "State Bank", QString::number(Amount::fromTyped(amount)->toDouble()), narration);
                break;
            }
        msg->clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), "Payment Entry Saved");
        w->close();
        settle();
    }
};

// Three State Bank cheques waiting at the year's end, each given a date in the new year, whose
// number the closed year moves into the cheque box or types again otherwise: "Chq 100503" of the
// narration into the box as "0100503", "Chq 100 504" as "100504", box "AB100505" as "ab 100505".
// Each is the same cheque: the update keeps its carried line and the date given here, and names
// none as put right. By hand, State Bank in April 2025: books 1,000 - 6,000 = -5,000; the cheques
// of 1,000 and 3,000 paid, 2,000 waits; bank -3,000.
TEST_F(YearLineKeyTest, ACarriedChequesNumberTypedAgainOtherwiseIsTheSameCheque) {
    struct Cheque {
        double amount;
        const char *box, *narration, *boxThen, *narrationThen;
        const char* cleared;  // given in the new year, or none
        qint64 id = 0;
    };
    Cheque cheques[] = {{1000, "", "Chq 100503", "0100503", "", "2025-04-05"},
                        {2000, "", "Chq 100 504", "100504", "", nullptr},
                        {3000, "AB100505", "", "ab 100505", "", "2025-04-07"}};
    for (Cheque& c : cheques)
        c.id = chequeIssued(c.amount, c.box, c.narration);
    const QString closing = login().CompanyFolder;
    const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    for (const Cheque& c : cheques)
        if (c.cleared)
            storeCarriedClearingDate(
                carriedRecoLineAt(scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE Amount = ?", {c.amount}).toLongLong()),
                QDate(), QDate::fromString(c.cleared, Qt::ISODate));
    const QStringList before = carriedOfState();
    openYearAndLogIn(closing);
    for (const Cheque& c : cheques)
        chequeIssued(c.amount, c.boxThen, c.narrationThen, c.id);
    openYearAndLogIn(next);
    const QString told = updateAndSave(*msg);
    EXPECT_FALSE(told.contains("put right in the previous year")) << told.toStdString();
    EXPECT_FALSE(told.contains("cleared here on")) << told.toStdString();
    EXPECT_EQ(carriedOfState(), before);
    EXPECT_EQ(scalar(db(), "SELECT group_concat(ChequeNo, '|') FROM (SELECT ChequeNo FROM CarriedBankLine WHERE "
                           "AccountID = ? ORDER BY Amount)",
                     {kBkState})
                  .toString(),
              "0100503|100504|ab 100505");
    const BankRecoTotals april = bankRecoSums(kBkState, QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(april.books().format00(), "-5000.00");
    EXPECT_EQ(april.waitingIssued.format00(), "2000.00");
    EXPECT_EQ(april.bank().format00(), "-3000.00");
}

// Two payments of 28-03-2025 from State Bank, each by twin cheques of 3,000 typed as the whole of
// their lines' narrations and each with a long narration of its own ("100506" and "100507", "Loan
// paid"; "200101" and "200102", "Rent due"), all waiting at the year's end; the year was carried by
// the last version (its carried lines without the long narration apart, nor their keys). The bank
// pays 100507 on 05-04 and 200102 on 06-04. The closed year types the first twin of each payment
// again, last. Over the update each carried line reads its cheque apart from its own voucher's long
// narration, and each twin keeps its own date. By hand, State Bank in April: books 1,000 - 12,000 =
// -11,000; 100506's and 200101's 6,000 wait; bank -5,000.
TEST_F(YearLineKeyTest, EachCarriedLineReadsTheLongNarrationOfItsOwnVoucher) {
    const qint64 loan = pay(QDate(2025, 3, 28),
                            {{"D", "Ravi Kumar", "6000", ""}, {"C", "State Bank", "3000", "100506"},
                             {"C", "State Bank", "3000", "100507"}},
                            "Loan paid");
    const qint64 rent = pay(QDate(2025, 3, 28),
                            {{"D", "Ravi Kumar", "6000", ""}, {"C", "State Bank", "3000", "200101"},
                             {"C", "State Bank", "3000", "200102"}},
                            "Rent due");
    const QString closing = login().CompanyFolder;
    const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    exec(db(), "UPDATE CarriedBankLine SET LongNarration = NULL, OriginKey = NULL");
    QPointer<frmBankReconciliation> w = listOf("State Bank", QDate(2025, 4, 1));
    typeOnRow(w, "100507", "05-04-2025");
    typeOnRow(w, "200102", "06-04-2025");
    closed(w);
    ASSERT_EQ(carriedDates(), "100506 none; 100507 2025-04-05; 200101 none; 200102 2025-04-06");
    openYearAndLogIn(closing);
    typedAgainLast(loan, "100506");
    typedAgainLast(rent, "200101");
    openYearAndLogIn(next);
    updateAndSave(*msg);
    EXPECT_EQ(carriedDates(), "100506 none; 100507 2025-04-05; 200101 none; 200102 2025-04-06");
    const BankRecoTotals april = bankRecoSums(kBkState, QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(april.books().format00(), "-11000.00");
    EXPECT_EQ(april.waitingIssued.format00(), "6000.00");
    EXPECT_EQ(april.bank().format00(), "-5000.00");
}

// Ravi Kumar paid 2,000 on 20-03-2025 by two State Bank transfers of 1,000 naming no cheque, both
// waiting at the year's end; the new year clears the second on 05-04. The closed year reopens the
// payment and puts both lines back in the other order. Over the update the cleared transfer keeps
// its carried line and 05-04, the other waits; the same for a year carried by the last version.
// By hand, State Bank in April 2025: books 1,000 - 2,000 = -1,000; 1,000 waits; bank 0.
TEST_F(YearLineKeyTest, TwoCarriedTransfersNamingNoChequeKeepTheirDatesOverTheUpdate) {
    for (const bool lastVersion : {false, true}) {
        SCOPED_TRACE(lastVersion ? "carried by the last version" : "carried with keys");
        const QString closing = login().CompanyFolder;
        const qint64 id = pay(QDate(2025, 3, 20), {{"D", "Ravi Kumar", "2000", ""}, {"C", "State Bank", "1000", "Transfer"},
                                                   {"C", "State Bank", "1000", "Transfer"}});
        const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        if (lastVersion)
            exec(db(), "UPDATE CarriedBankLine SET OriginKey = NULL");
        const qint64 second = scalar(db(), "SELECT MAX(LineID) FROM CarriedBankLine").toLongLong();
        storeCarriedClearingDate(carriedRecoLineAt(second), QDate(), QDate(2025, 4, 5));
        const QStringList before = carriedOfState();
        openYearAndLogIn(closing);
        frmPayment* w = ShowPaymentWindow("Payment");
        ASSERT_TRUE(w->loadVoucher(id));
        for (int i = 0; i < 2; ++i) {
            w->Lvw1_DblClick(1);
            QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
        }
        settle();
        msg->clear();
        w->cmdSave_Click();
        ASSERT_EQ(msg->lastText(), "Payment Entry Saved");
        w->close();
        settle();
        openYearAndLogIn(next);
        updateAndSave(*msg);
        EXPECT_EQ(carriedOfState(), before);
        EXPECT_EQ(scalar(db(), "SELECT OD2 FROM CarriedBankLine WHERE LineID = ?", {second}).toString(), "2025-04-05");
        const BankRecoTotals april = bankRecoSums(kBkState, QDate(2025, 4, 1), QDate(2025, 4, 30));
        EXPECT_EQ(april.books().format00(), "-1000.00");
        EXPECT_EQ(april.waitingIssued.format00(), "1000.00");
        EXPECT_EQ(april.bank().format00(), "0.00");
        // The next round from a company of its own.
        openYearAndLogIn(closing);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        QDir(next).removeRecursively();
    }
}

// The closed year's payment of 28-03-2025 to Ravi Kumar of 6,000 by State Bank cheques "Chq 100506"
// and "Chq 100507" of 3,000 (the long narration "Loan paid"), both waiting at the year's end; 30,000
// paid in on 01-03 (cleared). The new year's bank pays 100507 on 05-04, typed on its carried row.
// The closed year puts the payment right: 100506 left out, Ravi Kumar's line made 3,000 with a
// double-click, 100507 deleted and typed again, the long narration mended. The new year updated:
// 100507 keeps its carried line and 05-04, nothing is told of a date gone, and 100506 goes. By
// hand, State Bank in April 2025: books 1,000 + 30,000 - 3,000 = 28,000, nothing waits, bank
// 28,000.
TEST_F(YearLineKeyTest, AChequeDeletedAndTypedAgainInTheClosedYearKeepsItsDateOverTheUpdate) {
    const qint64 id = loanPaidByTwinCheques("Chq 100506", "Chq 100507");
    const QString closing = login().CompanyFolder;
    const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    QPointer<frmBankReconciliation> w = listOf("State Bank", QDate(2025, 4, 1));
    typeOnRow(w, "Chq 100507", "05-04-2025");
    closed(w);
    ASSERT_EQ(carriedDates(), "Chq 100506 none; Chq 100507 2025-04-05");
    const qint64 paid = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE OD2 IS NOT NULL").toLongLong();

    openYearAndLogIn(closing);
    frmPayment* p = ShowPaymentWindow("Payment");
    ASSERT_TRUE(p->loadVoucher(id));
    ASSERT_EQ(p->Lvw1Rows->cellText(0, 2), "Ravi Kumar");
    p->Lvw1_DblClick(0);
    typeVoucherLine(p, "D", "Ravi Kumar", "3000", "");
    deleteRows(p, {{"C", "State Bank", "3000", "Chq 100506"}, {"C", "State Bank", "3000", "Chq 100507"}});
    typeVoucherLine(p, "C", "State Bank", "3000", "Chq 100507");
    p->txtLongNarration->setText("Loan paid, Chq 100506 cancelled");
    EXPECT_TRUE(savedAndClosed(p).endsWith("Payment Entry Saved")) << msg->texts().join('|').toStdString();

    openYearAndLogIn(next);
    const QString told = updateAndSave(*msg);
    EXPECT_FALSE(told.contains("cleared here on")) << told.toStdString();
    EXPECT_EQ(carriedDates(), "Chq 100507 2025-04-05");
    EXPECT_EQ(scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE OD2 IS NOT NULL").toLongLong(), paid);
    w = listOf("State Bank", QDate(2025, 4, 1));
    EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "28000.00", "0.00", "0.00", "28000.00"}));
    closed(w);
}

}  // namespace
