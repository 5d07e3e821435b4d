// A clerk's month of vouchers of two banks, reconciled bank by bank: each bank line of a voucher is
// cleared by itself and keeps its own date over a re-save; the statement as on a day is the same
// whatever day its period starts on; the question a re-save asks names the line it is about and
// locks no other program out; and the reconciliation follows an account renamed while it is open.
#include "app/TypedDate.h"
#include "bank/BankFixture.h"
#include "bank/frmBankEntry.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "reports/PrintingTable.h"
#include "support/Clearing.h"
#include "support/KeyPress.h"
#include "support/ScriptedMsg.h"
#include "support/VoucherTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <optional>

#include <sqlite3.h>

using namespace hv;
using namespace hv::test;

namespace {

class BankLineClearingTest : public BankFixture {
protected:
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // A bank entry of a kind into (out of) a bank, as the bank entry's data work saves it.
    qint64 bankEntry(const char* kind, double amount, const QDate& date, qint64 bank = kBkState, const char* cheque = "") {
        BankEntryInput e = entry(kind, amount);
        e.entryDate = date;
        e.chequeNo = cheque;
        e.bank = AccountPick{bank, bank == kBkState ? QStringLiteral("State Bank") : QStringLiteral("HDFC Bank")};
        return BankPosting::save(e);
    }

    struct Typed {
        const char* dc;
        const char* account;
        const char* amount;
        const char* narration;
    };
    // A voucher of the kind typed into the voucher window on a date and saved; its key.
    qint64 voucher(const QString& kind, const QDate& date, const QVector<Typed>& lines, const QString& longNarration = {}) {
        frmPayment* w = ShowPaymentWindow(kind);
        w->dtpDate->setDate(date);
        for (const Typed& l : lines)
            typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
        w->txtLongNarration->setText(longNarration);
        msg->clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), kind + " Entry Saved");
        return w->txtVoucherID->text().toLongLong();
    }
    // The voucher reopened in its window, each line taken out, mended as given and put back in the
    // order given (mendVoucherLines), saved (with the long narration given, else the one it had).
    void typeAgain(const QString& kind, qint64 id, const QVector<Typed>& lines,
                   const std::optional<QString>& longNarration = std::nullopt) {
        frmPayment* w = ShowPaymentWindow(kind);
        ASSERT_TRUE(w->loadVoucher(id));
        QVector<TypedVoucherLine> typed;
        for (const Typed& l : lines)
            typed << TypedVoucherLine{l.dc, l.account, l.amount, l.narration};
        mendVoucherLines(w, typed);
        if (longNarration)
            w->txtLongNarration->setText(*longNarration);
        w->cmdSave_Click();
    }
    // The voucher's lines of a bank as the last version stored them: each line's own narration
    // and the long narration run together ("Chq 2Loan paid").
    void storedByTheLastVersion(qint64 id) {
        const QString joined = scalar(db(), "SELECT LongNarration FROM Voucher WHERE VoucherID = ?", {id}).toString();
        exec(db(), "UPDATE Ledger SET ShortNarration = replace(ShortNarration, ?, ?), OM6 = replace(OM6, ?, ?) WHERE VoucherID = ?",
             {", " + joined, joined, ", " + joined, joined, id});
    }
    // The cheques of a voucher's lines of a bank, by the "Chq N" they start with, each with its
    // clearing date as stored: "Chq 1 none; Chq 2 2024-11-18".
    QString chequeDates(qint64 id, qint64 bank) {
        QStringList out;
        for (const QVariantMap& r :
             rows(db(),
                  "SELECT CASE WHEN instr(OM6, ',') > 0 THEN substr(OM6, 1, instr(OM6, ',') - 1) ELSE OM6 END AS cheque, "
                  "IFNULL(OD2, 'none') AS cleared FROM Ledger WHERE VoucherID = ? AND AccountID = ? ORDER BY cheque",
                  {id, bank}))
            out << r.value("cheque").toString() + " " + r.value("cleared").toString();
        return out.join("; ");
    }

    // The reconciliation window listing a bank for a period.
    frmBankReconciliation* reco() {
        frmBankReconciliation* w = ShowBankReconciliation();
        EXPECT_TRUE(showActive(w));
        return w;
    }
    static void list(frmBankReconciliation* w, const QString& bank, const QDate& from, const QDate& to) {
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText(bank));
        w->dtpFromDate->setDate(from);
        w->dtpToDate->setDate(to);
        w->cmdOK_Click();
        w->GridRows->fetchAll();
    }
    static QStringList statement(frmBankReconciliation* w) {
        return {w->txtV1->text(), w->txtV2->text(), w->txtX1->text(),
                w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    }
    // The listed row of a voucher ("" when not listed), and its clearing date as shown.
    static int rowOf(frmBankReconciliation* w, qint64 id) {
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (w->GridRows->cellInteger(r, BrcId) == id && !isCarriedBankRecoRow(w->GridRows->row(r)))
                return r;
        return -1;
    }
    static QString shownClearing(frmBankReconciliation* w, qint64 id) {
        const int r = rowOf(w, id);
        return r < 0 ? QStringLiteral("not listed") : w->GridRows->cellText(r, BrcClearDt);
    }
    static void typeOn(frmBankReconciliation* w, qint64 id, const char* date) {
        const int r = rowOf(w, id);
        ASSERT_GE(r, 0);
        typeRecoClearDate(w, r, date);
    }
    // A date typed on the voucher's row whose remarks start with the cheque given.
    static void typeOnCheque(frmBankReconciliation* w, qint64 id, const QString& cheque, const char* date) {
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (w->GridRows->cellInteger(r, BrcId) == id && w->GridRows->cellText(r, BrcRemarks).startsWith(cheque)) {
                typeRecoClearDate(w, r, date);
                return;
            }
        ADD_FAILURE() << "no row of " << cheque.toStdString();
    }

    // November 2024 of a clerk: 20,000 paid into State Bank (cleared 02-11) and 10,000 into HDFC
    // Bank (cleared 06-11); on 15-11 a payment to Ravi Kumar of 5,000, 2,000 by a State Bank cheque
    // and 3,000 by an HDFC Bank cheque; on 20-11 4,000 moved from State Bank to HDFC Bank.
    void month() {
        clearBankLines(bankEntry("Deposit Cash Into Bank", 20000, QDate(2024, 11, 1)), QDate(2024, 11, 2));
        clearBankLines(bankEntry("Deposit Cash Into Bank", 10000, QDate(2024, 11, 5), kBkHdfc), QDate(2024, 11, 6));
        payment = voucher("Payment", QDate(2024, 11, 15),
                          {{"D", "Ravi Kumar", "5000", "Rent"}, {"C", "State Bank", "2000", "Chq 100203"},
                           {"C", "HDFC Bank", "3000", "Chq 200003"}});
        transfer = voucher("Contra", QDate(2024, 11, 20),
                           {{"D", "HDFC Bank", "4000", "Transfer"}, {"C", "State Bank", "4000", "Transfer"}});
        ASSERT_NE(payment, 0);
        ASSERT_NE(transfer, 0);
    }
    qint64 payment = 0, transfer = 0;
};

// Clearing State Bank's cheque of the payment leaves HDFC Bank's waiting; a date typed on HDFC
// Bank's line of it, or on either bank's line of the transfer, stays on that line alone. By hand:
// State Bank's books 1,000 + 20,000 - 2,000 - 4,000 = 15,000, at the bank 19,000 while the transfer
// waits; HDFC Bank's books 10,000 - 3,000 + 4,000 = 11,000, at the bank 10,000 while both wait.
TEST_F(BankLineClearingTest, EachBanksLineOfAVoucherIsClearedByItself) {
    month();
    QPointer<frmBankReconciliation> w = reco();
    list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    typeOn(w, payment, "18-11-2024");
    EXPECT_EQ(statement(w), (QStringList{"20000.00", "6000.00", "15000.00", "0.00", "4000.00", "19000.00"}));

    list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    EXPECT_EQ(shownClearing(w, payment), "");
    EXPECT_EQ(statement(w), (QStringList{"14000.00", "3000.00", "11000.00", "4000.00", "3000.00", "10000.00"}));
    // The transfer cleared at State Bank on 22-11: HDFC Bank's side of it still waits.
    list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    typeOn(w, transfer, "22-11-2024");
    EXPECT_EQ(statement(w), (QStringList{"20000.00", "6000.00", "15000.00", "0.00", "0.00", "15000.00"}));
    list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    EXPECT_EQ(shownClearing(w, transfer), "");
    EXPECT_EQ(w->txtX2->text(), "4000.00");
    // HDFC Bank clears its cheque on 21-11 and the transfer on 23-11: State Bank's dates stay.
    typeOn(w, payment, "21-11-2024");
    typeOn(w, transfer, "23-11-2024");
    EXPECT_EQ(statement(w), (QStringList{"14000.00", "3000.00", "11000.00", "0.00", "0.00", "11000.00"}));
    EXPECT_EQ(clearedOn(payment, kBkState), "2024-11-18");
    EXPECT_EQ(clearedOn(payment, kBkHdfc), "2024-11-21");
    EXPECT_EQ(clearedOn(transfer, kBkState), "2024-11-22");
    EXPECT_EQ(clearedOn(transfer, kBkHdfc), "2024-11-23");
    list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    EXPECT_EQ(shownClearing(w, payment), "18-11-2024");
    EXPECT_EQ(shownClearing(w, transfer), "22-11-2024");
    // The print gives each line its own date.
    w->cmdPrint_Click();
    QStringList printed;
    for (const QVariantMap& r : ReadPrintingRows())
        printed << r.value("t8").toString();
    EXPECT_EQ(printed, (QStringList{"02-11-2024", "18-11-2024", "22-11-2024"}));
}

// Both cheques of the payment cleared, the payment reopened and only HDFC Bank's line changed from
// 3,000 to 3,500: the question names that line as cleared and as saved, and No takes its date
// alone; State Bank's cheque stays cleared (its statement unchanged at 19,000), HDFC Bank's waits
// for 3,500 (10,500 in the books, 10,000 at the bank with the transfer's 4,000 waiting too).
TEST_F(BankLineClearingTest, ALineChangedTakesOnlyItsOwnDateAndTheQuestionNamesIt) {
    month();
    clearBankLines(payment, QDate(2024, 11, 18), {}, kBkState);
    clearBankLines(payment, QDate(2024, 11, 21), {}, kBkHdfc);
    msg->clear();
    msg->answer(MsgResult::No);
    typeAgain("Payment", payment,
              {{"D", "Ravi Kumar", "5500", "Rent"}, {"C", "State Bank", "2000", "Chq 100203"},
               {"C", "HDFC Bank", "3500", "Chq 200003"}});
    const ClearedLine was{"HDFC Bank", QString(), "Chq 200003", true, Amount::fromStored(3000)};
    ClearedLine now = was;
    now.amount = Amount::fromStored(3500);
    const ClearedLineChange hdfc{payment, was, now, QDate(2024, 11, 21), QDate(2024, 11, 15)};
    EXPECT_EQ(msg->texts(), (QStringList{VoucherPosting::clearingChangedText(hdfc), "Payment Entry Saved"}));
    EXPECT_TRUE(VoucherPosting::clearingChangedText(hdfc).contains("HDFC Bank, \"Chq 200003\", 3000.00 withdrawn"));
    EXPECT_EQ(clearedOn(payment, kBkState), "2024-11-18");
    EXPECT_EQ(clearedOn(payment, kBkHdfc), "none");
    QPointer<frmBankReconciliation> w = reco();
    list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    EXPECT_EQ(statement(w), (QStringList{"20000.00", "6000.00", "15000.00", "0.00", "4000.00", "19000.00"}));
    list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    EXPECT_EQ(statement(w), (QStringList{"14000.00", "3500.00", "10500.00", "4000.00", "3500.00", "10000.00"}));
}

// The statement as on a day is the same from the 1st of the month and from the 16th: State Bank's
// cheques of 4,800 and 2,000 issued before the 16th and still waiting are counted (and listed) in
// the second half's statement too, one cleared in the second half counts there as cleared. By hand:
// opening 1,000 + 20,000 in, cheques 4,800 (05-11), 2,000 (12-11, cleared 17-11), 1,200 (14-11) and
// the transfer's 4,000 (20-11) out, 5,000 paid in on 25-11, waiting: 4,800 + 1,200 + 4,000 out and
// the 5,000 in; books 14,000, bank 14,000 - 5,000 + 10,000 = 19,000.
TEST_F(BankLineClearingTest, TheStatementOfADayIsTheSameFromAnyFirstDay) {
    clearBankLines(bankEntry("Deposit Cash Into Bank", 20000, QDate(2024, 11, 1)), QDate(2024, 11, 2));
    const qint64 first = bankEntry("Cheque Issued", 4800, QDate(2024, 11, 5), kBkState, "100301");
    const qint64 second = bankEntry("Cheque Issued", 2000, QDate(2024, 11, 12), kBkState, "100302");
    const qint64 third = bankEntry("Cheque Issued", 1200, QDate(2024, 11, 14), kBkState, "100303");
    transfer = voucher("Contra", QDate(2024, 11, 20),
                       {{"D", "HDFC Bank", "4000", "Transfer"}, {"C", "State Bank", "4000", "Transfer"}});
    bankEntry("Deposit Cash Into Bank", 5000, QDate(2024, 11, 25));
    QPointer<frmBankReconciliation> w = reco();
    // The second cheque cleared in the second half, typed in the statement of the whole month.
    list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    typeOn(w, second, "17-11-2024");
    const QStringList whole = statement(w);
    EXPECT_EQ(whole, (QStringList{"25000.00", "12000.00", "14000.00", "5000.00", "10000.00", "19000.00"}));
    list(w, "State Bank", QDate(2024, 11, 16), QDate(2024, 11, 30));
    EXPECT_EQ(statement(w), (QStringList{"5000.00", "4000.00", "14000.00", "5000.00", "10000.00", "19000.00"}));
    EXPECT_EQ(w->txtX4->text(), whole.last());
    // Listed: the cheques from before the 16th that had not cleared by it, then the period's own.
    QStringList listed;
    for (int r = 0; r < w->GridRows->rowCount(); ++r)
        listed << w->GridRows->cellText(r, BrcDate) + " " + w->GridRows->cellText(r, BrcClearDt);
    EXPECT_EQ(listed, (QStringList{"05-11-2024 ", "12-11-2024 17-11-2024", "14-11-2024 ", "20-11-2024 ", "25-11-2024 "}));
    // The first cheque cleared in the second half's statement: both statements say so.
    typeOn(w, first, "29-11-2024");
    EXPECT_EQ(w->txtX4->text(), "14200.00");
    list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    EXPECT_EQ(w->txtX4->text(), "14200.00");
    // As on the 15th, from either first day: the first and third cheques wait, the second too.
    list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 15));
    const QStringList fifteenth = statement(w);
    list(w, "State Bank", QDate(2024, 11, 10), QDate(2024, 11, 15));
    EXPECT_EQ(statement(w).mid(2), fifteenth.mid(2));
    EXPECT_EQ(fifteenth.mid(2), (QStringList{"13000.00", "0.00", "8000.00", "21000.00"}));
    (void)third;
}

// The reconciliation open while HDFC Bank is renamed "HDFC Bank Kothrud": its bank box and the
// print's title name the bank by its new name, the bank listed still chosen.
TEST_F(BankLineClearingTest, AReconciliationOpenFollowsABankRenamed) {
    bankEntry("Deposit Cash Into Bank", 10000, QDate(2024, 11, 5), kBkHdfc);
    QPointer<frmBankReconciliation> w = reco();
    list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    renameAccount(kBkHdfc, "HDFC Bank Kothrud");
    settle();
    EXPECT_EQ(w->cboAccountName->findText("HDFC Bank"), -1);
    EXPECT_EQ(w->cboAccountName->currentText(), "HDFC Bank Kothrud");
    EXPECT_EQ(w->cboAccountName->currentData().toLongLong(), kBkHdfc);
    w->cmdPrint_Click();
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].value("t16").toString(), "Bank Reconcilation Statment of HDFC Bank Kothrud");
    EXPECT_EQ(statement(w).last(), "0.00");
}

// Another program on the company's file, trying to write while the clearing question of a save is
// open: it is not locked out, and the save goes on after the answer.
class OtherProgramWritingMsg : public ScriptedMsg {
public:
    explicit OtherProgramWritingMsg(const QString& file) : m_file(file) {}
    MsgResult box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
        if (title == VoucherPosting::clearingTitle()) {
            sqlite3* other = nullptr;
            sqlite3_open_v2(QFile::encodeName(m_file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
            m_written << sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE Options SET OT15 = OT15; COMMIT", nullptr, nullptr,
                                      nullptr);
            sqlite3_close(other);
        }
        return ScriptedMsg::box(text, buttons, icon, title);
    }
    QVector<int> written() const { return m_written; }

private:
    QString m_file;
    QVector<int> m_written;
};

TEST_F(BankLineClearingTest, TheClearingQuestionLocksNoOtherProgramOut) {
    const qint64 id = bankEntry("Cheque Issued", 3000, QDate(2024, 11, 10), kBkState, "456789");
    clearBankLines(id, QDate(2024, 11, 12));
    OtherProgramWritingMsg other(Db::fileOf(QString::fromUtf8(CompanyDb)));
    frmBankEntry* w = ShowBankEntry();
    ASSERT_TRUE(showActive(w));
    ASSERT_TRUE(w->loadForUpdate(id));
    w->txtAmount->setText("3500");
    other.answer(MsgResult::Yes);
    w->cmdSave->click();
    ASSERT_EQ(other.written(), QVector<int>{SQLITE_OK});
    EXPECT_EQ(other.texts().last(), "Chq Issd Entry Saved");
    EXPECT_EQ(clearedOn(id, kBkState), "2024-11-12");
    EXPECT_EQ(scalar(db(), "SELECT Amount FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kBkState}).toDouble(),
              3500.0);
}

// A voucher the bank cleared on its own entry date (a same-day transfer, cash paid in), saved again
// with only its narration changed, keeps the date without a question, as one cleared later does.
TEST_F(BankLineClearingTest, ADateOnOrAfterTheEntryStaysOverANarrationMended) {
    struct Case {
        const char* kind;
        QDate entered, cleared;
    };
    const Case cases[] = {
        {"Cheque / Draft / RTGS Received", {2024, 11, 8}, {2024, 11, 8}},
        {"Deposit Cash Into Bank", {2024, 11, 9}, {2024, 11, 9}},
        {"Cheque / Draft / RTGS Received", {2024, 11, 8}, {2024, 11, 11}},
    };
    frmBankEntry* w = ShowBankEntry();
    ASSERT_TRUE(showActive(w));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + isoDate(c.cleared).toStdString());
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        const qint64 id = bankEntry(c.kind, 2500, c.entered, kBkState, "RTGS1");
        clearBankLines(id, c.cleared);
        ASSERT_TRUE(w->loadForUpdate(id));
        w->cboShortNarration->setEditText("same day, \"mended\"");
        msg->clear();
        w->cmdSave->click();
        EXPECT_EQ(msg->texts().size(), 1) << msg->texts().join("\n").toStdString();
        EXPECT_TRUE(msg->lastText().endsWith(" Entry Saved"));
        EXPECT_EQ(clearedOn(id, kBkState), isoDate(c.cleared));
        EXPECT_EQ(scalar(db(), "SELECT LongNarration FROM Voucher WHERE VoucherID = ?", {id}).toString(),
                  QString("same day, \"mended\""));
    }
}

// A transfer between the two banks cleared in each, typed again in the voucher window with its rows
// in the other order, keeps each bank's date without a question.
TEST_F(BankLineClearingTest, ATransferTypedAgainInTheOtherOrderKeepsEachBanksDate) {
    struct Case {
        const char* amount;
        QDate state, hdfc;  // the clearing dates in each bank
    };
    const Case cases[] = {
        {"4000", {2024, 11, 21}, {2024, 11, 22}},
        {"750.50", {2024, 11, 20}, {2024, 11, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const qint64 id = voucher("Contra", QDate(2024, 11, 20),
                                  {{"D", "HDFC Bank", c.amount, "Transfer"}, {"C", "State Bank", c.amount, "Transfer"}});
        clearBankLines(id, c.state, {}, kBkState);
        clearBankLines(id, c.hdfc, {}, kBkHdfc);
        msg->clear();
        typeAgain("Contra", id, {{"C", "State Bank", c.amount, "Transfer"}, {"D", "HDFC Bank", c.amount, "Transfer"}});
        EXPECT_EQ(msg->texts(), QStringList{"Contra Entry Saved"});
        EXPECT_EQ(scalar(db(), "SELECT AccountID FROM Ledger WHERE VoucherID = ? ORDER BY rowid LIMIT 1", {id}).toLongLong(),
                  kBkState);
        EXPECT_EQ(clearedOn(id, kBkState), isoDate(c.state));
        EXPECT_EQ(clearedOn(id, kBkHdfc), isoDate(c.hdfc));
    }
}

// A word mended in a cleared line's own narration is no other cheque: the contra's "Transfer" made
// "Transfer to HDFC" on State Bank's line, a payment's "Chq 100503 rnet" made "Chq 100503 rent", and
// twin cheques "Chq 1 rnet" and "Chq 2 rnet" both mended to "rent" and typed in the other order.
// Nothing is asked and each date stays on its own line: Chq 1 keeps 21-11, Chq 2 still waits. Only
// another number in its place ("Chq 100510 rent") is asked about, both named, No the default. By
// hand, State Bank in November (1,000 at the start): 49,000 paid in less 4,000 (the transfer, or the
// cheque): 46,000 in the books, nothing waiting, 46,000 at the bank; the twins: 9,000 paid in less
// 2,000: 8,000 in the books, Chq 2's 1,000 waiting, 9,000 at the bank; another number, answered by
// the default: its 4,000 waits, 50,000 at the bank.
TEST_F(BankLineClearingTest, AWordMendedInALinesNarrationKeepsItsDateUnasked) {
    struct Case {
        const char* name;
        const char* kind;
        double paidIn;
        QVector<Typed> lines, mended;
        const char* dates;
        QStringList statement;  // books, waiting deposits, waiting cheques, bank
        bool asked = false;     // another number in its place: asked about, No the default
    };
    const Typed ravi{"D", "Ravi Kumar", "2000", ""};
    const Case cases[] = {
        {"the contra's Transfer mended", "Contra", 49000,
         {{"D", "HDFC Bank", "4000", "Transfer"}, {"C", "State Bank", "4000", "Transfer"}},
         {{"D", "HDFC Bank", "4000", "Transfer"}, {"C", "State Bank", "4000", "Transfer to HDFC"}},
         "Transfer to HDFC 2024-11-21",
         {"46000.00", "0.00", "0.00", "46000.00"}},
        {"the payment's cheque text mended", "Payment", 49000,
         {{"D", "Mehta's Traders", "4000", "Rent"}, {"C", "State Bank", "4000", "Chq 100503 rnet"}},
         {{"D", "Mehta's Traders", "4000", "Rent"}, {"C", "State Bank", "4000", "Chq 100503 rent"}},
         "Chq 100503 rent 2024-11-21", {"46000.00", "0.00", "0.00", "46000.00"}},
        {"twins mended and typed in the other order", "Payment", 9000,
         {ravi, {"C", "State Bank", "1000", "Chq 1 rnet"}, {"C", "State Bank", "1000", "Chq 2 rnet"}},
         {ravi, {"C", "State Bank", "1000", "Chq 2 rent"}, {"C", "State Bank", "1000", "Chq 1 rent"}},
         "Chq 1 rent 2024-11-21; Chq 2 rent none", {"8000.00", "0.00", "1000.00", "9000.00"}},
        {"another number in its place", "Payment", 49000,
         {{"D", "Mehta's Traders", "4000", "Rent"}, {"C", "State Bank", "4000", "Chq 100503 rnet"}},
         {{"D", "Mehta's Traders", "4000", "Rent"}, {"C", "State Bank", "4000", "Chq 100510 rent"}},
         "Chq 100510 rent none", {"46000.00", "0.00", "4000.00", "50000.00"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        clearBankLines(bankEntry("Deposit Cash Into Bank", c.paidIn, QDate(2024, 11, 1)), QDate(2024, 11, 2));
        const qint64 id = voucher(c.kind, QDate(2024, 11, 10), c.lines);
        QPointer<frmBankReconciliation> w = reco();
        list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        typeOnCheque(w, id, c.lines.at(1).narration, "21-11-2024");
        msg->clear();
        typeAgain(c.kind, id, c.mended);
        if (c.asked) {
            ASSERT_EQ(msg->records().size(), 2u) << msg->texts().join("\n").toStdString();
            EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNoDefaultNo);
            for (const char* named : {"\"Chq 100503 rnet\"", "\"Chq 100510 rent\"", "another cheque"})
                EXPECT_TRUE(msg->records()[0].text.contains(named)) << named;
        } else {
            EXPECT_EQ(msg->texts(), QStringList{QString(c.kind) + " Entry Saved"});
        }
        EXPECT_EQ(chequeDates(id, kBkState), c.dates);
        list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        EXPECT_EQ(statement(w).mid(2), c.statement);
    }
}

// A loan of 3,000 paid to Ravi Kumar on 15-11 by three HDFC Bank cheques of 1,000, "Chq 1" to
// "Chq 3" typed in the lines' narrations (the voucher window has no cheque box), the long narration
// "Loan paid"; 10,000 paid into HDFC Bank on 05-11 and cleared on 06-11. The bank pays Chq 2 on
// 18-11 and Chq 3 on 19-11. The payment reopened and its lines typed again, the long narration
// mended or not, also when the last version stored it (its line narrations run into the long
// narration): each date stays on its own cheque and nothing is asked. By hand, Chq 1 replaced by
// cash: books 10,000 - 2,000 = 8,000, nothing waits, bank 8,000; the lines only in another order:
// books 7,000, Chq 1's 1,000 waits, bank 8,000.
TEST_F(BankLineClearingTest, EachChequeOfOneBankAndAmountKeepsItsOwnDateOverARetyping) {
    struct Case {
        const char* name;
        bool lastVersion;
        QVector<Typed> lines;
        std::optional<QString> longNarration;
        const char* dates;
        QStringList statement;
    };
    const Typed chq1{"C", "HDFC Bank", "1000", "Chq 1"}, chq2{"C", "HDFC Bank", "1000", "Chq 2"},
        chq3{"C", "HDFC Bank", "1000", "Chq 3"}, ravi{"D", "Ravi Kumar", "3000", ""}, cash{"C", "Cash", "1000", ""};
    const QStringList replaced{"10000.00", "2000.00", "8000.00", "0.00", "0.00", "8000.00"};
    const QStringList reordered{"10000.00", "3000.00", "7000.00", "0.00", "1000.00", "8000.00"};
    const Case cases[] = {
        {"Chq 1 replaced by cash, the long narration mended", false, {ravi, chq2, chq3, cash},
         QString("Loan paid, Chq 1 by cash"), "Chq 2 2024-11-18; Chq 3 2024-11-19", replaced},
        {"typed again with Chq 2 first, the long narration mended", false, {ravi, chq2, chq1, chq3},
         QString("Loan repaid"), "Chq 1 none; Chq 2 2024-11-18; Chq 3 2024-11-19", reordered},
        {"stored by the last version, typed again with Chq 2 first", true, {ravi, chq2, chq1, chq3}, std::nullopt,
         "Chq 1 none; Chq 2 2024-11-18; Chq 3 2024-11-19", reordered},
        {"stored by the last version, Chq 1 replaced by cash", true, {ravi, chq2, chq3, cash}, std::nullopt,
         "Chq 2 2024-11-18; Chq 3 2024-11-19", replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        clearBankLines(bankEntry("Deposit Cash Into Bank", 10000, QDate(2024, 11, 5), kBkHdfc), QDate(2024, 11, 6));
        const qint64 loan = voucher("Payment", QDate(2024, 11, 15), {ravi, chq1, chq2, chq3}, "Loan paid");
        if (c.lastVersion)
            storedByTheLastVersion(loan);
        QPointer<frmBankReconciliation> w = reco();
        list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        typeOnCheque(w, loan, "Chq 2", "18-11-2024");
        typeOnCheque(w, loan, "Chq 3", "19-11-2024");
        ASSERT_EQ(chequeDates(loan, kBkHdfc), c.lastVersion ? "Chq 1Loan paid none; Chq 2Loan paid 2024-11-18; Chq "
                                                              "3Loan paid 2024-11-19"
                                                            : "Chq 1 none; Chq 2 2024-11-18; Chq 3 2024-11-19");
        msg->clear();
        typeAgain("Payment", loan, c.lines, c.longNarration);
        EXPECT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
        EXPECT_EQ(chequeDates(loan, kBkHdfc), c.dates);
        list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        EXPECT_EQ(statement(w), c.statement);
    }
}

// Chq 1 and Chq 2 of 1,000 paid from HDFC Bank to Ravi Kumar on 15-11, Chq 2 paid by the bank on
// 18-11; the clerk puts Chq 1 right to 1,200 and mends the long narration, the lines typed in the
// same or the other order. Chq 1 was never cleared: nothing is asked and Chq 2 keeps its date. By
// hand: books 10,000 - 2,200 = 7,800, Chq 1's 1,200 waits, bank 9,000.
TEST_F(BankLineClearingTest, AnUnclearedChequePutRightAsksNothingAndItsTwinKeepsItsDate) {
    const Typed chq1{"C", "HDFC Bank", "1000", "Chq 1"}, chq2{"C", "HDFC Bank", "1000", "Chq 2"},
        chq1Right{"C", "HDFC Bank", "1200", "Chq 1"}, ravi{"D", "Ravi Kumar", "2200", ""};
    const QVector<QVector<Typed>> retyped{{ravi, chq1Right, chq2}, {ravi, chq2, chq1Right}};
    for (const QVector<Typed>& lines : retyped) {
        SCOPED_TRACE(lines.at(1).narration);
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        clearBankLines(bankEntry("Deposit Cash Into Bank", 10000, QDate(2024, 11, 5), kBkHdfc), QDate(2024, 11, 6));
        const qint64 loan =
            voucher("Payment", QDate(2024, 11, 15), {{"D", "Ravi Kumar", "2000", ""}, chq1, chq2}, "Loan paid");
        QPointer<frmBankReconciliation> w = reco();
        list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        typeOnCheque(w, loan, "Chq 2", "18-11-2024");
        msg->clear();
        typeAgain("Payment", loan, lines, QString("Loan paid, Chq 1 put right"));
        EXPECT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
        EXPECT_EQ(chequeDates(loan, kBkHdfc), "Chq 1 none; Chq 2 2024-11-18");
        list(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        EXPECT_EQ(statement(w), (QStringList{"10000.00", "2200.00", "7800.00", "0.00", "1200.00", "9000.00"}));
    }
}

// March 2025: 20,000 paid into State Bank on 01-03 (cleared 02-03); on 06-03 the office rent of
// 10,000 paid to Mehta's Traders by State Bank cheques 100503 and 100504 of 5,000, 100504 paid by
// the bank on 11-03. The payment reopened with the long narration changed: 100503 cancelled and the
// rent made 5,000, or 100503 put right to 6,000 and the rent made 11,000. Nothing is asked, 100504
// keeps 11-03. By hand: 1,000 + 20,000 - 5,000 = 16,000, nothing waits, bank 16,000; or 1,000 +
// 20,000 - 11,000 = 10,000, 100503's 6,000 waits, bank 16,000.
TEST_F(BankLineClearingTest, AWaitingTwinCancelledOrMendedLeavesTheClearedChequeItsDate) {
    struct Case {
        const char* name;
        QVector<Typed> lines;
        const char* dates;
        QStringList statement;
    };
    const Typed c503{"C", "State Bank", "5000", "Chq 100503"}, c504{"C", "State Bank", "5000", "Chq 100504"};
    const Case cases[] = {
        {"100503 cancelled", {{"D", "Mehta's Traders", "5000", "Rent"}, c504}, "Chq 100504 2025-03-11",
         {"20000.00", "5000.00", "16000.00", "0.00", "0.00", "16000.00"}},
        {"100503 put right to 6,000",
         {{"D", "Mehta's Traders", "11000", "Rent"}, {"C", "State Bank", "6000", "Chq 100503"}, c504},
         "Chq 100503 none; Chq 100504 2025-03-11", {"20000.00", "11000.00", "10000.00", "0.00", "6000.00", "16000.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        clearBankLines(bankEntry("Deposit Cash Into Bank", 20000, QDate(2025, 3, 1)), QDate(2025, 3, 2));
        const qint64 rent = voucher("Payment", QDate(2025, 3, 6),
                                    {{"D", "Mehta's Traders", "10000", "Rent"}, c503, c504}, "Office rent for March");
        QPointer<frmBankReconciliation> w = reco();
        list(w, "State Bank", QDate(2025, 3, 1), QDate(2025, 3, 31));
        typeOnCheque(w, rent, "Chq 100504", "11-03-2025");
        msg->clear();
        typeAgain("Payment", rent, c.lines, QString("Office rent, March 2025"));
        EXPECT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
        EXPECT_EQ(chequeDates(rent, kBkState), c.dates);
        list(w, "State Bank", QDate(2025, 3, 1), QDate(2025, 3, 31));
        EXPECT_EQ(statement(w), c.statement);
    }
}

// Ravi Kumar paid 2,000 on 15-11 by two State Bank lines of 1,000 that name no cheque (no text, or
// plain words); the bank pays the second on 18-11. The payment reopened and made 1,000 by deleting
// one such line: the line the clerk left keeps its own date and nothing is asked when it is the one
// the bank paid; the paid one deleted takes its date along, and the save says so. By hand, the paid
// one left: books 1,000 - 1,000 = 0, nothing waits, bank 0; the other left: 1,000 waits, bank 1,000.
TEST_F(BankLineClearingTest, OfLinesNamingNoChequeTheClearedOneIsKeptFirst) {
    for (const char* narration : {"", "Part payment"})
        for (const bool paidLeft : {true, false}) {
            SCOPED_TRACE(narration);
            SCOPED_TRACE(paidLeft);
            closeOpenWindows();
            exec(db(), "DELETE FROM Ledger");
            exec(db(), "DELETE FROM Voucher");
            const Typed line{"C", "State Bank", "1000", narration};
            payment = voucher("Payment", QDate(2024, 11, 15), {{"D", "Ravi Kumar", "2000", ""}, line, line});
            QPointer<frmBankReconciliation> w = reco();
            list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
            int second = -1;
            for (int r = 0, seen = 0; r < w->GridRows->rowCount() && second < 0; ++r)
                if (w->GridRows->cellInteger(r, BrcId) == payment && ++seen == 2)
                    second = r;
            ASSERT_GE(second, 0);
            typeRecoClearDate(w, second, "18-11-2024");
            ASSERT_EQ(clearedOn(payment, kBkState), "none 2024-11-18");
            msg->clear();
            frmPayment* p = ShowPaymentWindow("Payment");
            ASSERT_TRUE(p->loadVoucher(payment));
            // The rows: Ravi Kumar's, the first State Bank line, the paid one.
            p->Lvw1->setCurrentIndex(p->Lvw1Rows->index(paidLeft ? 1 : 2, 2));
            QTest::keyClick(p->Lvw1, Qt::Key_Delete);
            p->Lvw1_DblClick(0);
            typeVoucherLine(p, "D", "Ravi Kumar", "1000", "");
            p->cmdSave_Click();
            if (paidLeft) {
                EXPECT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
                EXPECT_EQ(clearedOn(payment, kBkState), "2024-11-18");
            } else {
                ASSERT_EQ(msg->texts().size(), 2);
                EXPECT_TRUE(msg->texts()[0].contains("takes it out of the entry")) << msg->texts()[0].toStdString();
                EXPECT_EQ(msg->texts()[1], "Payment Entry Saved");
                EXPECT_EQ(clearedOn(payment, kBkState), "none");
            }
            list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
            EXPECT_EQ(statement(w), (QStringList{"0.00", "1000.00", "0.00", "0.00", paidLeft ? "0.00" : "1000.00",
                                                 paidLeft ? "0.00" : "1000.00"}));
        }
}

// A payment of 5,000 to Ravi Kumar on 15-11: 2,000 by State Bank "Chq 100203" and 3,000 by HDFC
// Bank "Chq 200003", HDFC Bank's paid by the bank on 21-11. Reopened and paid all by State Bank
// (its cheque put right to 5,000, or another cheque written for it), the HDFC Bank line taken out:
// its date goes with it, the save says so and asks nothing, and State Bank's cheque waits. By hand,
// State Bank: books 1,000 - 5,000 = -4,000, 5,000 waits, bank 1,000.
TEST_F(BankLineClearingTest, AClearedLineTakenOutTakesItsDateAndIsNeverOfferedToAnotherBank) {
    for (const char* stateCheque : {"Chq 100203", "Chq 100210"}) {
        SCOPED_TRACE(stateCheque);
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        payment = voucher("Payment", QDate(2024, 11, 15),
                          {{"D", "Ravi Kumar", "5000", "Rent"}, {"C", "State Bank", "2000", "Chq 100203"},
                           {"C", "HDFC Bank", "3000", "Chq 200003"}});
        clearBankLines(payment, QDate(2024, 11, 21), {}, kBkHdfc);
        msg->clear();
        typeAgain("Payment", payment, {{"D", "Ravi Kumar", "5000", "Rent"}, {"C", "State Bank", "5000", stateCheque}});
        ASSERT_EQ(msg->texts().size(), 2);
        EXPECT_EQ(msg->texts()[0], VoucherPosting::clearingRemovedText(ClearedLineChange{
                                       payment, ClearedLine{"HDFC Bank", "", "Chq 200003", true, Amount::fromStored(3000)},
                                       {}, QDate(2024, 11, 21), {}, false, false}));
        EXPECT_EQ(msg->records()[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(msg->texts()[1], "Payment Entry Saved");
        EXPECT_EQ(clearedOn(payment, kBkState), "none");
        EXPECT_EQ(clearedOn(payment, kBkHdfc), "no line");
        QPointer<frmBankReconciliation> w = reco();
        list(w, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        EXPECT_EQ(statement(w), (QStringList{"0.00", "5000.00", "-4000.00", "0.00", "5000.00", "1000.00"}));
    }
}

// A bank entry stored by an older version, which kept no line roles, saved again by the bank entry
// window (which names each line by its role): each stored line is continued by its account and
// side, so the cleared bank line keeps its key and its date and nothing is told as taken out. An
// online transfer of 3,000 to Ravi Kumar with 50 of charges (the bank pays 3,050), and a cheque of
// 3,000 received from him, entered on 10-11-2024 and cleared by the bank on 12-11; 20,000 paid into
// State Bank on 01-11, cleared on 02-11; the narration mended in the window. By hand, State Bank in
// November: books 1,000 + 20,000 - 3,050 = 17,950 (or + 3,000 = 24,000), nothing waits, the bank
// the same.
TEST_F(BankLineClearingTest, AnEntryOfAnOlderVersionSavedAgainContinuesItsLines) {
    struct Case {
        const char* kind;
        double expenses;
        QStringList statement;
    };
    const Case cases[] = {
        {"Online Transfer", 50, {"20000.00", "3050.00", "17950.00", "0.00", "0.00", "17950.00"}},
        {"Cheque / Draft / RTGS Received", 0, {"23000.00", "0.00", "24000.00", "0.00", "0.00", "24000.00"}},
    };
    frmBankEntry* w = ShowBankEntry();
    ASSERT_TRUE(showActive(w));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        clearBankLines(bankEntry("Deposit Cash Into Bank", 20000, QDate(2024, 11, 1)), QDate(2024, 11, 2));
        BankEntryInput e = entry(c.kind, 3000, c.expenses);
        e.entryDate = QDate(2024, 11, 10);
        e.chequeNo = "456789";
        const qint64 id = BankPosting::save(e);
        clearBankLines(id, QDate(2024, 11, 12));
        exec(db(), "UPDATE Ledger SET LineRole = NULL WHERE VoucherID = ?", {id});
        const QVector<QVariantMap> before =
            rows(db(), "SELECT LineKey, AccountID, OD2 FROM Ledger WHERE VoucherID = ? ORDER BY LineKey", {id});
        ASSERT_EQ(before.size(), c.expenses > 0 ? 3 : 2);
        ASSERT_TRUE(w->loadForUpdate(id));
        w->cboShortNarration->setEditText("paid on the phone");
        msg->clear();
        w->cmdSave->click();
        EXPECT_EQ(msg->texts().size(), 1) << msg->texts().join("\n").toStdString();
        EXPECT_TRUE(msg->lastText().endsWith(" Entry Saved")) << msg->lastText().toStdString();
        EXPECT_EQ(rows(db(), "SELECT LineKey, AccountID, OD2 FROM Ledger WHERE VoucherID = ? ORDER BY LineKey", {id}),
                  before);
        EXPECT_EQ(clearedOn(id, kBkState), "2024-11-12");
        EXPECT_EQ(scalar(db(), "SELECT LineRole FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kBkState})
                      .toString(),
                  "bank");
        QPointer<frmBankReconciliation> r = reco();
        list(r, "State Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        EXPECT_EQ(statement(r), c.statement);
        r->close();
        settle();
    }
}

}  // namespace
