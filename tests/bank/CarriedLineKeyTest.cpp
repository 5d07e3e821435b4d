// A cheque carried into the new year keeps its line and the clearing date given to it here over
// the update from the previous year, whatever the closed year does to its vouchers: a cheque
// deleted there and another written, a cheque saved again there after another, a voucher of two
// bank lines saved again with its lines in another order or one of them removed; a carried line's
// key is never given to another line; and a reconciliation list read before the update never
// stores a date on another cheque.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "bank/BankEntry.h"
#include "bank/BankFixture.h"
#include "app/TypedDate.h"
#include "bank/BankReco.h"
#include "bank/frmBankEntry.h"
#include "bank/frmBankReconciliation.h"
#include "entries/frmPayment.h"
#include "entries/VoucherPosting.h"
#include "maintenance/YearCarry.h"
#include "maintenance/YearChange.h"
#include "platform/Format.h"
#include "support/Clearing.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"
#include "support/VoucherTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class CarriedLineKeyTest : public BankFixture {
protected:
    qint64 cheque(double amount, QDate date, const char* no, const QString& narration = {}, qint64 replacing = 0) {
        BankEntryInput e = entry("Cheque Issued", amount);
        e.entryDate = date;
        e.chequeNo = no;
        e.narration = narration;
        e.bank = AccountPick{kBkState, QStringLiteral("State Bank")};
        if (replacing) {
            e.voucherId = replacing;
            e.loaded = VoucherPosting::stampOf(replacing);
        }
        return BankPosting::save(e);
    }
    // Cheque 111 of 3,000 waiting at the year's end; the new year clears it on 05-04.
    void twoYears() {
        first = cheque(3000, QDate(2025, 3, 20), "111");
        closing = login().CompanyFolder;
        next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        line111 = lineOf("111");
        storeCarriedClearingDate(carriedRecoLineAt(line111), QDate(), QDate(2025, 4, 5));
    }
    qint64 lineOf(const char* chequeNo) {
        return scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE ChequeNo = ?", {chequeNo}).toLongLong();
    }
    // The carried lines: cheque, amount, clearing date.
    QStringList carried() {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT ChequeNo, Amount, IFNULL(OD2, '-') AS OD2 FROM CarriedBankLine ORDER BY ChequeNo"))
            out << r.value("ChequeNo").toString() + " " + format00(r.value("Amount").toDouble()) + " " +
                       r.value("OD2").toString();
        return out;
    }
    void update() { updateAndSave(*msg); }

    // A journal of bank lines (its cheque number on the voucher and on each bank line) against Ravi
    // Kumar on 20-03-2025, the lines in the order given (a line of kBkRavi is Ravi's own), then
    // Ravi's line for what is left; replacing: that voucher saved again, each line continuing the
    // stored line of its account, side and amount, as the voucher window hands back each row's key.
    struct BankLine {
        qint64 bank;
        double amount;
        bool debit;
    };
    qint64 journal(const QVector<BankLine>& bankLines, const QString& chequeNo, qint64 replacing = 0) {
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = 1;
        h.entryDate = QDate(2025, 3, 20);
        h.chequeNo = chequeNo;
        if (replacing) {
            h.voucherId = replacing;
            h.loaded = VoucherPosting::stampOf(replacing);
        }
        QVector<VoucherLine> lines;
        Amount rest;
        for (const BankLine& b : bankLines) {
            VoucherLine l;
            l.accountId = b.bank;
            l.accountName = b.bank == kBkState ? "State Bank" : b.bank == kBkHdfc ? "HDFC Bank" : "Ravi Kumar";
            l.debit = b.debit;
            l.amount = Amount::fromStored(b.amount);
            if (b.bank != kBkRavi)
                l.chequeNo = chequeNo;
            rest += b.debit ? l.amount : -l.amount;
            lines << l;
        }
        if (!rest.isZero()) {
            VoucherLine l;
            l.accountId = kBkRavi;
            l.accountName = "Ravi Kumar";
            l.debit = rest.sign() < 0;
            l.amount = rest.sign() < 0 ? -rest : rest;
            lines << l;
        }
        if (replacing) {
            QVector<QVariantMap> stored = rows(db(), "SELECT LineKey, AccountID, DC, Amount FROM Ledger WHERE VoucherID = ? "
                                                     "ORDER BY rowid", {replacing});
            for (VoucherLine& l : lines)
                for (QVariantMap& r : stored)
                    if (r.value("AccountID").toLongLong() == l.accountId && (r.value("DC").toString() == "D") == l.debit &&
                        Amount::fromStored(r.value("Amount")) == l.amount) {
                        l.lineKey = r.value("LineKey").toLongLong();
                        r.insert("AccountID", 0);  // taken
                        break;
                    }
        }
        return VoucherPosting::save(h, lines);
    }
    // The carried line of a cheque, bank and amount: its key, 0 when none.
    qint64 lineOf(const QString& chequeNo, qint64 bank, double amount) {
        return scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE ChequeNo = ? AND AccountID = ? AND Amount = ?",
                      {chequeNo, bank, amount})
            .toLongLong();
    }
    // The carried lines of a cheque: "bank side amount key date", by bank, side and amount.
    QStringList carriedLinesOf(const QString& chequeNo) {
        QStringList out;
        for (const QVariantMap& r : rows(db(),
                                         "SELECT AccountID, DC, Amount, LineID, IFNULL(OD2, '-') AS OD2 FROM "
                                         "CarriedBankLine WHERE ChequeNo = ? ORDER BY AccountID, DC, Amount",
                                         {chequeNo}))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.value("AccountID").toLongLong())
                       .arg(r.value("DC").toString(), format00(r.value("Amount").toDouble()))
                       .arg(r.value("LineID").toLongLong())
                       .arg(r.value("OD2").toString());
        return out;
    }
    static QString lineText(qint64 bank, const char* dc, double amount, qint64 key, const QString& cleared) {
        return QStringLiteral("%1 %2 %3 %4 %5").arg(bank).arg(dc, format00(amount)).arg(key).arg(cleared);
    }
    QString waiting(qint64 bank, const QDate& from) {
        const BankRecoTotals t = bankRecoSums(bank, from, from.addMonths(1).addDays(-1));
        return t.waitingDeposit.format00() + "/" + t.waitingIssued.format00();
    }

    struct Typed {
        const char* dc;
        const char* account;
        const char* amount;
        const char* narration;
    };
    // A payment of 28-03-2025 typed into the voucher window (or reopened, each line taken out,
    // mended as given and put back in the order given: mendVoucherLines) and saved; its key.
    qint64 pay(const QVector<Typed>& lines, const QString& longNarration, qint64 replacing = 0) {
        frmPayment* w = ShowPaymentWindow("Payment");
        if (replacing) {
            EXPECT_TRUE(w->loadVoucher(replacing));
        }
        w->dtpDate->setDate(QDate(2025, 3, 28));
        QVector<TypedVoucherLine> typed;
        for (const Typed& l : lines)
            typed << TypedVoucherLine{l.dc, l.account, l.amount, l.narration};
        mendVoucherLines(w, typed);
        w->txtLongNarration->setText(longNarration);
        msg->clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), "Payment Entry Saved");
        const qint64 id = w->txtVoucherID->text().toLongLong();
        w->close();
        QApplication::processEvents();
        return replacing ? replacing : id;
    }

    // A payment to Ravi Kumar on 28-03-2025 by twin State Bank cheques of 3,000, "Chq 100506" and
    // "Chq 100507" typed in its lines' narrations ("Loan paid" the long narration), both waiting at
    // the year's end; in the new year the bank pays 100507 on 05-04, typed on its carried row.
    // lastVersion: the year carried as the last version carried it, without the long narration.
    qint64 twinsCarried(bool lastVersion) {
        const qint64 id = pay({{"D", "Ravi Kumar", "6000", ""}, twin506, twin507}, "Loan paid");
        closing = login().CompanyFolder;
        next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        if (lastVersion)
            exec(db(), "UPDATE CarriedBankLine SET LongNarration = NULL, OriginKey = NULL");
        QPointer<frmBankReconciliation> w = aprilOfStateBank();
        int row = -1;
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (isCarriedBankRecoRow(w->GridRows->row(r)) && w->GridRows->cellText(r, BrcRemarks).startsWith("Chq 100507"))
                row = r;
        EXPECT_GE(row, 0);
        if (row >= 0)
            typeRecoClearDate(w, row, "05-04-2025");
        w->close();
        QApplication::processEvents();
        return id;
    }
    // The reconciliation listing State Bank for April 2025.
    static frmBankReconciliation* aprilOfStateBank() { return showBankRecoMonth("State Bank", QDate(2025, 4, 1)); }
    // The twins' carried lines: "cheque key date", by cheque.
    QStringList twins() {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT substr(Remarks, 1, 10) AS cheque, LineID, IFNULL(OD2, '-') AS OD2 "
                                               "FROM CarriedBankLine WHERE Remarks LIKE 'Chq 1005%' ORDER BY Remarks"))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.value("cheque").toString())
                       .arg(r.value("LineID").toLongLong())
                       .arg(r.value("OD2").toString());
        return out;
    }
    const Typed twin506{"C", "State Bank", "3000", "Chq 100506"}, twin507{"C", "State Bank", "3000", "Chq 100507"};

    // The bank's April of State Bank in the reconciliation window, the date typed on the carried
    // row of each cheque given (by the start of its remarks).
    void clearCarriedInApril(const QStringList& paid, const char* date) {
        QPointer<frmBankReconciliation> w = aprilOfStateBank();
        for (const QString& cheque : paid) {
            int row = -1;
            for (int r = 0; r < w->GridRows->rowCount(); ++r)
                if (isCarriedBankRecoRow(w->GridRows->row(r)) && w->GridRows->cellText(r, BrcRemarks).startsWith(cheque))
                    row = r;
            ASSERT_GE(row, 0) << cheque.toStdString();
            typeRecoClearDate(w, row, date);
        }
        w->close();
        QApplication::processEvents();
    }
    // The carried lines naming a cheque in their remarks: "Chq 100506 -", by their remarks.
    QStringList carriedCheques() {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT substr(Remarks, 1, 10) AS cheque, IFNULL(OD2, '-') AS OD2 FROM "
                                               "CarriedBankLine WHERE Remarks LIKE 'Chq %' ORDER BY Remarks"))
            out << r.value("cheque").toString() + " " + r.value("OD2").toString();
        return out;
    }

    qint64 first = 0, line111 = 0;
    QString closing, next;
};

// Cheque 111 deleted in the closed year and 222 written: 222 waits, and a date typed on 111's row
// of a list read before the update is refused, never stored on 222.
TEST_F(CarriedLineKeyTest, AChequeDeletedThereTakesItsClearingAlongAndAListReadBeforeIsRefused) {
    twoYears();
    openYearAndLogIn(closing);
    BankPosting::remove(VoucherPosting::stampOf(first));
    cheque(7000, QDate(2025, 3, 22), "222");
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(carried(), (QStringList{"222 7000.00 -"}));
    EXPECT_NE(lineOf("222"), line111);
    EXPECT_THROW(storeCarriedClearingDate(carriedRecoLineAt(line111), QDate(2025, 4, 5), QDate(2025, 4, 6)), PostingRefused);
    EXPECT_EQ(carried(), (QStringList{"222 7000.00 -"}));
}

// Cheque 333 written there, then 111 saved again with a new narration: 111 keeps its line and its
// clearing date of this year, 333 waits; a second update changes nothing.
TEST_F(CarriedLineKeyTest, AChequeSavedAgainThereKeepsItsLineAndItsClearingDate) {
    twoYears();
    openYearAndLogIn(closing);
    cheque(500, QDate(2025, 3, 25), "333");
    cheque(3000, QDate(2025, 3, 20), "111", "paid to the landlord", first);
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "333 500.00 -"}));
    EXPECT_EQ(lineOf("111"), line111);
    const qint64 line333 = lineOf("333");
    update();
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "333 500.00 -"}));
    EXPECT_EQ(lineOf("111"), line111);
    EXPECT_EQ(lineOf("333"), line333);
}

// Vouchers of two cheques of one bank, 1,000 and 2,500 (also 1,500 and 2,500; 3,000 and 2,000),
// each with one line cleared here (the first in HDFC Bank, the second in State Bank); the closed year then saves each again as it was, with the two
// lines in the other order, or with the first or the second removed. After the update every
// remaining line has its own key and clearing date, a removed line's key is gone with its date, the
// reconciliation waits for what is not cleared, the year after carries that on, and a date typed
// on a list read before the update is stored on its own cheque.
TEST_F(CarriedLineKeyTest, ATwoLineVoucherSavedAgainInAnyOrderKeepsEachChequesKeyAndDate) {
    struct Pair {
        double a, b;
    };
    const Pair pairs[] = {{1000, 2500}, {1500, 2500}, {3000, 2000}};
    enum Resave { Same, Swapped, FirstRemoved, SecondRemoved };
    const char* const resaveNames[] = {"same order", "other order", "first removed", "second removed"};
    struct Voucher {
        QString cheque;
        Pair pair;
        Resave resave;
        bool clearA;  // the line of a is cleared here (an HDFC Bank voucher), else the line of b (State Bank)
        qint64 id = 0, keyA = 0, keyB = 0;
        CarriedRecoLine lineA = {}, lineB = {};  // as a list read before the update loads them
        qint64 bank() const { return clearA ? kBkHdfc : kBkState; }
    };
    QVector<Voucher> vouchers;
    for (const Pair& p : pairs)
        for (Resave r : {Same, Swapped, FirstRemoved, SecondRemoved})
            for (bool clearA : {true, false})
                vouchers.push_back({QString("%1-%2-%3").arg(p.a).arg(int(r)).arg(clearA ? "a" : "b"), p, r, clearA});
    for (Voucher& v : vouchers)
        v.id = journal({{v.bank(), v.pair.a, false}, {v.bank(), v.pair.b, false}}, v.cheque);
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const QString day = "2025-04-05";
    for (Voucher& v : vouchers) {
        v.keyA = lineOf(v.cheque, v.bank(), v.pair.a);
        v.keyB = lineOf(v.cheque, v.bank(), v.pair.b);
        ASSERT_NE(v.keyA, 0);
        ASSERT_NE(v.keyB, 0);
        v.lineA = carriedRecoLineAt(v.keyA);
        v.lineB = carriedRecoLineAt(v.keyB);
        storeCarriedClearingDate(v.clearA ? v.lineA : v.lineB, QDate(), QDate::fromString(day, Qt::ISODate));
    }
    openYearAndLogIn(closing);
    for (const Voucher& v : vouchers) {
        const BankLine a{v.bank(), v.pair.a, false}, b{v.bank(), v.pair.b, false};
        const QVector<QVector<BankLine>> lines = {{a, b}, {b, a}, {b}, {a}};
        journal(lines.at(v.resave), v.cheque, v.id);
    }
    openYearAndLogIn(next);
    update();
    // By hand: State Bank waits for a in the same and the other order and with the second removed
    // (3 x (1,000 + 1,500 + 3,000)); HDFC Bank for b in the same and the other order and with the
    // first removed (3 x (2,500 + 2,500 + 2,000)).
    EXPECT_EQ(waiting(kBkState, QDate(2025, 4, 1)), "0.00/16500.00");
    EXPECT_EQ(waiting(kBkHdfc, QDate(2025, 4, 1)), "0.00/21000.00");
    for (const Voucher& v : vouchers) {
        SCOPED_TRACE((v.cheque + ", " + resaveNames[v.resave]).toStdString());
        const QString dateA = v.clearA ? day : "-", dateB = v.clearA ? "-" : day;
        QStringList expected;
        if (v.resave != FirstRemoved)
            expected << lineText(v.bank(), "C", v.pair.a, v.keyA, dateA);
        if (v.resave != SecondRemoved)
            expected << lineText(v.bank(), "C", v.pair.b, v.keyB, dateB);
        expected.sort();
        QStringList held = carriedLinesOf(v.cheque);
        held.sort();
        EXPECT_EQ(held, expected);
    }
    // The year after carries on what is not cleared.
    const QString second = next;
    changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    EXPECT_EQ(waiting(kBkState, QDate(2026, 4, 1)), "0.00/16500.00");
    EXPECT_EQ(waiting(kBkHdfc, QDate(2026, 4, 1)), "0.00/21000.00");
    // A list read before the update: a date typed on a line still waiting is stored on its own
    // cheque; on a removed line it is refused.
    openYearAndLogIn(second);
    for (const Voucher& v : vouchers) {
        SCOPED_TRACE((v.cheque + ", " + resaveNames[v.resave]).toStdString());
        const bool aGone = v.resave == FirstRemoved, bGone = v.resave == SecondRemoved;
        const CarriedRecoLine typed = v.clearA ? v.lineB : v.lineA;
        const bool gone = v.clearA ? bGone : aGone;
        if (gone) {
            EXPECT_THROW(storeCarriedClearingDate(typed, QDate(), QDate(2025, 4, 9)), PostingRefused);
            continue;
        }
        storeCarriedClearingDate(typed, QDate(), QDate(2025, 4, 9));
        const double amount = v.clearA ? v.pair.b : v.pair.a;
        EXPECT_EQ(scalar(db(), "SELECT OD2 FROM CarriedBankLine WHERE LineID = ?", {lineOf(v.cheque, v.bank(), amount)})
                      .toString(),
                  "2025-04-09");
    }
}

// A voucher waiting in two banks: a transfer from State Bank to HDFC Bank, a deposit of the same
// amount into each, and Ravi's 2,000 paid into both, 1,000 each (his line first, so that both bank
// lines name him). Each bank's line keeps its own key and clearing date over the update after the
// closed year saves the vouchers again with their bank lines in the other order.
TEST_F(CarriedLineKeyTest, AVoucherWaitingInTwoBanksKeepsEachBanksLine) {
    const QVector<BankLine> transfer{{kBkState, 5000, false}, {kBkHdfc, 5000, true}};
    const QVector<BankLine> deposits{{kBkState, 1000, true}, {kBkHdfc, 1000, true}};
    const QVector<BankLine> fromRavi{{kBkRavi, 2000, false}, {kBkState, 1000, true}, {kBkHdfc, 1000, true}};
    const qint64 t = journal(transfer, "T1");
    const qint64 d = journal(deposits, "T2");
    const qint64 r = journal(fromRavi, "T3");
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const auto lines = [this] {
        return QStringList{carriedLinesOf("T1").join("; "), carriedLinesOf("T2").join("; "),
                           carriedLinesOf("T3").join("; ")};
    };
    const QStringList before = lines();
    storeCarriedClearingDate(carriedRecoLineAt(lineOf("T1", kBkHdfc, 5000)), QDate(), QDate(2025, 4, 6));
    storeCarriedClearingDate(carriedRecoLineAt(lineOf("T2", kBkHdfc, 1000)), QDate(), QDate(2025, 4, 7));
    storeCarriedClearingDate(carriedRecoLineAt(lineOf("T3", kBkHdfc, 1000)), QDate(), QDate(2025, 4, 8));
    const QStringList cleared = lines();
    ASSERT_NE(cleared, before);
    openYearAndLogIn(closing);
    journal({transfer[1], transfer[0]}, "T1", t);
    journal({deposits[1], deposits[0]}, "T2", d);
    journal({fromRavi[0], fromRavi[2], fromRavi[1]}, "T3", r);
    openYearAndLogIn(next);
    // Lines that only stand elsewhere among their voucher's rows are no change the update tells of.
    const QString told = updateAndSave(*msg);
    EXPECT_TRUE(told.contains("Bank lines waiting for clearance: 0 brought or changed, 0 no longer carried."))
        << told.toStdString();
    EXPECT_EQ(lines(), cleared);
    EXPECT_EQ(waiting(kBkState, QDate(2025, 4, 1)), "2000.00/5000.00");
    EXPECT_EQ(waiting(kBkHdfc, QDate(2025, 4, 1)), "0.00/0.00");
}

// A voucher of the closed year stored again with an empty cheque date where it held none (one window
// writes the empty box, another nothing): its carried lines show the same, and the update tells of no
// change.
TEST_F(CarriedLineKeyTest, AnEmptyChequeDateWhereThereWasNoneIsNoChange) {
    const qint64 t = journal({{kBkState, 5000, false}, {kBkHdfc, 5000, true}}, "T1");
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const QStringList before = carriedLinesOf("T1");
    openYearAndLogIn(closing);
    exec(db(), "UPDATE Voucher SET ChequeDate = '' WHERE VoucherID = ?", {t});
    openYearAndLogIn(next);
    const qint64 stamp = scalar(db(), "SELECT Stamp FROM BooksChange").toLongLong();
    const QString told = updateAndSave(*msg);
    EXPECT_TRUE(told.contains("Bank lines waiting for clearance: 0 brought or changed, 0 no longer carried."))
        << told.toStdString();
    EXPECT_EQ(carriedLinesOf("T1"), before);
    // Nothing a later year carries changed: the Save tells no later year.
    EXPECT_EQ(scalar(db(), "SELECT Stamp FROM BooksChange").toLongLong(), stamp);
}

// Cheque 111 waiting here, cleared late in the closed year, so the update carries no line; cheque
// 222 written there after: the next update gives 222 a key of its own, and a date typed on 111's
// row of a list read before is refused, never stored on 222.
TEST_F(CarriedLineKeyTest, AKeyOfALineNoLongerCarriedIsNotGivenToTheNextLine) {
    first = cheque(3000, QDate(2025, 3, 20), "111");
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    line111 = lineOf("111");
    openYearAndLogIn(closing);
    clearBankLines(first, QDate(2025, 3, 28));
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(carried(), QStringList());
    openYearAndLogIn(closing);
    cheque(7000, QDate(2025, 3, 22), "222");
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(carried(), (QStringList{"222 7000.00 -"}));
    EXPECT_GT(lineOf("222"), line111);
    EXPECT_THROW(storeCarriedClearingDate(carriedRecoLineAt(line111), QDate(), QDate(2025, 4, 6)), PostingRefused);
    EXPECT_EQ(carried(), (QStringList{"222 7000.00 -"}));
}

// Over updates in a row the keys of carried lines are never given again: a line new to the carry
// takes a key above every key given before, also once every carried line has gone.
TEST_F(CarriedLineKeyTest, ACarriedLinesKeyIsNeverGivenAgainOverUpdatesInARow) {
    const qint64 a = cheque(1000, QDate(2025, 3, 10), "A");
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    QList<qint64> given{lineOf("A")};
    // Each round: what the closed year does, then the update; the cheque whose key is new.
    struct Round {
        const char* name;
        std::function<qint64()> closedYear;  // the voucher to look at
        const char* newCheque;
        QStringList carriedAfter;
    };
    qint64 b = 0, c = 0;
    const Round rounds[] = {
        {"B written", [&] { return b = cheque(2000, QDate(2025, 3, 11), "B"); }, "B",
         {"A 1000.00 -", "B 2000.00 -"}},
        {"A deleted, C written",
         [&] {
             BankPosting::remove(VoucherPosting::stampOf(a));
             return c = cheque(3000, QDate(2025, 3, 12), "C");
         },
         "C", {"B 2000.00 -", "C 3000.00 -"}},
        {"B and C cleared there",
         [&] {
             clearBankLines(b, QDate(2025, 3, 29));
             clearBankLines(c, QDate(2025, 3, 29));
             return qint64(0);
         },
         nullptr, {}},
        {"D written after every carried line has gone", [&] { return cheque(4000, QDate(2025, 3, 13), "D"); }, "D",
         {"D 4000.00 -"}},
    };
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.name);
        openYearAndLogIn(closing);
        r.closedYear();
        openYearAndLogIn(next);
        update();
        EXPECT_EQ(carried(), r.carriedAfter);
        if (r.newCheque) {
            const qint64 key = lineOf(r.newCheque);
            for (qint64 old : given)
                EXPECT_GT(key, old);
            given << key;
        }
    }
}

// A clearing date after the year's end given in the closed year to one of its cheques after the
// year change reaches the new year through the update, under the cheque's key, and so does a date
// changed there later; a date given here stays over one changed there, and a date within the
// closed year ends the carry. Cheque 111 keeps the date given here throughout.
TEST_F(CarriedLineKeyTest, AClearingDateAfterTheYearsEndGivenInTheClosedYearComesWithTheUpdate) {
    const qint64 late = cheque(2000, QDate(2025, 3, 25), "222");
    twoYears();
    const qint64 line222 = lineOf("222");
    // The closed year's reconciliation dates cheque 222 (none: takes its date away).
    const auto clearThere = [&](const QDate& date) {
        openYearAndLogIn(closing);
        const QDate loaded = dateFromIso(scalar(db(), "SELECT OD2 FROM Ledger WHERE VoucherID = ? AND AccountID = ?",
                                                {late, kBkState}));
        clearBankLines(late, date, loaded);
        openYearAndLogIn(next);
    };
    // What waits of the State Bank's cheques as on a day of April.
    const auto waitingOn = [](int day) {
        return bankRecoSums(kBkState, QDate(2025, 4, 1), QDate(2025, 4, day)).waitingIssued.format00();
    };
    const auto told = [this] {
        const QString text = updateAndSave(*msg);
        const qsizetype at = text.indexOf("Bank lines waiting for clearance:");
        return at < 0 ? text : text.mid(at, text.indexOf('\r', at) - at);
    };
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "222 2000.00 -"}));
    EXPECT_EQ(waitingOn(30), "2000.00");

    clearThere(QDate(2025, 4, 6));
    EXPECT_EQ(waitingOn(30), "2000.00");  // not before the update
    EXPECT_EQ(told(), "Bank lines waiting for clearance: 1 brought or changed, 0 no longer carried.");
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "222 2000.00 2025-04-06"}));
    EXPECT_EQ(lineOf("222"), line222);
    EXPECT_EQ(waitingOn(4), "5000.00");
    EXPECT_EQ(waitingOn(5), "2000.00");
    EXPECT_EQ(waitingOn(6), "0.00");

    clearThere(QDate(2025, 4, 8));
    EXPECT_EQ(told(), "Bank lines waiting for clearance: 1 brought or changed, 0 no longer carried.");
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "222 2000.00 2025-04-08"}));
    EXPECT_EQ(lineOf("222"), line222);

    // Given here, the date stays over one changed or taken away there.
    storeCarriedClearingDate(carriedRecoLineAt(line222), QDate(2025, 4, 8), QDate(2025, 4, 9));
    clearThere(QDate(2025, 4, 10));
    EXPECT_EQ(told(), "Bank lines waiting for clearance: 0 brought or changed, 0 no longer carried.");
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "222 2000.00 2025-04-09"}));
    // Also once the date there came to be the one given here, and then moved on.
    clearThere(QDate(2025, 4, 9));
    update();
    clearThere(QDate(2025, 4, 11));
    update();
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "222 2000.00 2025-04-09"}));
    clearThere(QDate());
    update();
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "222 2000.00 2025-04-09"}));
    EXPECT_EQ(lineOf("222"), line222);

    // Cleared within the closed year: no longer carried.
    clearThere(QDate(2025, 3, 31));
    EXPECT_EQ(told(), "Bank lines waiting for clearance: 0 brought or changed, 1 no longer carried.");
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05"}));
    EXPECT_EQ(lineOf("111"), line111);
}

// A date the closed year gives a cheque whose date was given here changes nothing a later year
// carries: the update's Save leaves the stamp, and the third year's opening says nothing.
TEST_F(CarriedLineKeyTest, AClosedYearsDateUnderOneGivenHereTellsTheLaterYearNothing) {
    const qint64 late = cheque(2000, QDate(2025, 3, 25), "222");
    twoYears();
    storeCarriedClearingDate(carriedRecoLineAt(lineOf("222")), QDate(), QDate(2025, 4, 7));
    const QString third = changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    openYearAndLogIn(closing);
    clearBankLines(late, QDate(2025, 4, 6));
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "222 2000.00 2025-04-07"}));
    msg->clear();
    openYearAndLogIn(third);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
}

// A clearing date given in the second of three years to the cheque the first carried into it is a
// change the third year carries: the third year's opening says its previous year changed.
TEST_F(CarriedLineKeyTest, AClearingDateGivenInAMiddleYearIsToldToTheYearAfter) {
    cheque(3000, QDate(2025, 3, 20), "111");
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const QString third = changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    msg->clear();
    openYearAndLogIn(third);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
    openYearAndLogIn(second);
    storeCarriedClearingDate(carriedRecoLineAt(lineOf("111")), QDate(), QDate(2025, 4, 5));
    msg->clear();
    openYearAndLogIn(third);
    EXPECT_TRUE(msg->texts().join("\n").contains("was changed after its figures were carried into this year"))
        << msg->texts().join("\n").toStdString();
    // Updated from it, the third year no longer waits for the cheque.
    update();
    EXPECT_EQ(waiting(kBkState, QDate(2026, 4, 1)), "0.00/0.00");
}

// A waiting line's place among its voucher's lines of its bank is the count of that voucher's lines
// of the bank written before it in the closed year, whatever their dates: three lines of one bank,
// lines of two banks in one voucher, a voucher whose later line of the bank an older program dated
// otherwise, and vouchers keyed by a large number or a text. The year change gives those places,
// and the update gives them again after the closed year saves a voucher with its lines in another
// order: each line keeps its place, the order it was first written in (its key).
TEST_F(CarriedLineKeyTest, ALinesPlaceCountsItsVouchersEarlierLinesOfTheBank) {
    const qint64 three = journal({{kBkState, 100, false}, {kBkState, 200, false}, {kBkState, 300, false}}, "P3");
    journal({{kBkState, 400, false}, {kBkHdfc, 500, true}, {kBkState, 600, false}, {kBkHdfc, 650, true}}, "P2");
    const qint64 dated = journal({{kBkHdfc, 700, false}, {kBkHdfc, 800, false}, {kBkHdfc, 900, false}}, "PD");
    exec(db(), "UPDATE Ledger SET EntryDate = '2025-03-25' WHERE VoucherID = ? AND Amount = 800", {dated});
    cheque(1000, QDate(2025, 3, 21), "P1");
    // Lines whose voucher key an older program stored past the small whole numbers, or as a text
    // (a voucher gone: its lines wait all the same).
    for (const QVariant& key : {QVariant(qint64(1) << 40), QVariant("K7")}) {
        const qint64 id = journal({{kBkState, 1100, false}, {kBkState, 1200, false}}, "PK");
        exec(db(), "UPDATE Ledger SET VoucherID = ? WHERE VoucherID = ?", {key, id});
        if (key.typeId() == QMetaType::QString)
            exec(db(), "DELETE FROM Voucher WHERE VoucherID = ?", {id});
        else
            exec(db(), "UPDATE Voucher SET VoucherID = ? WHERE VoucherID = ?", {key, id});
    }
    closing = login().CompanyFolder;
    // Each waiting line of the closed year by its row there: its place, counted line by line among
    // the lines written before it (by their keys).
    const auto counted = [this] {
        QMap<qint64, qint64> out;
        const QString conn = Db::uniqueName("ClosedYearPlaces");
        {
            QSqlDatabase old = Db::open(conn, closing + "/Brevant12.db", true);
            for (const QVariantMap& r : rows(old, "SELECT L.rowid AS line, (SELECT COUNT(*) FROM Ledger x WHERE x.VoucherID = "
                                                  "L.VoucherID AND x.AccountID = L.AccountID AND x.LineKey < L.LineKey) AS place "
                                                  "FROM Ledger L WHERE L.AccountID IN (?, ?)",
                                             {kBkState, kBkHdfc}))
                out.insert(r.value("line").toLongLong(), r.value("place").toLongLong());
        }
        Db::close(conn);
        return out;
    };
    const auto places = [this] {
        QMap<qint64, qint64> out;
        for (const QVariantMap& r : rows(db(), "SELECT OriginLine, OriginPlace FROM CarriedBankLine WHERE OriginStart = '2024-04-01'"))
            out.insert(r.value("OriginLine").toLongLong(), r.value("OriginPlace").toLongLong());
        return out;
    };
    QMap<qint64, qint64> expected = counted();
    ASSERT_EQ(expected.size(), 15);
    ASSERT_EQ(std::count_if(expected.begin(), expected.end(), [](qint64 p) { return p > 0; }), 8);
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    EXPECT_EQ(places(), expected);

    openYearAndLogIn(closing);
    journal({{kBkState, 300, false}, {kBkState, 100, false}, {kBkState, 200, false}}, "P3", three);
    expected = counted();
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(places(), expected);
}


// Cheques carried into the new year and cleared here on 05-04-2025 are put right in the closed year
// in its bank entry window after the year change: cheque 111's number made 1111, cheque 222's cheque
// date 21-03 for 20-03, and a transfer of 7,000 from State Bank to HDFC Bank made 7,500 (cleared here in
// both banks). Each is still the same cheque: after the update it keeps the date given here, and
// the update's message names it as it was and as it is now. By hand, State Bank in April: 1,000 +
// 50,000 - 3,000 - 2,000 - 7,500 = 38,500 in the books and at the bank, nothing waiting; HDFC Bank
// 7,500 both.
TEST_F(CarriedLineKeyTest, AChequePutRightThereKeepsTheDateGivenHereAndIsNamed) {
    BankEntryInput paidIn = entry("Deposit Cash Into Bank", 50000);
    paidIn.entryDate = QDate(2024, 4, 1);
    clearBankLines(BankPosting::save(paidIn), QDate(2024, 4, 2));
    const qint64 c111 = cheque(3000, QDate(2025, 3, 20), "111");
    BankEntryInput dated = entry("Cheque Issued", 2000);
    dated.entryDate = QDate(2025, 3, 20);
    dated.chequeNo = "222";
    dated.chequeDateText = "20-03-2025";
    dated.chequeDate = QDate(2025, 3, 20);
    const qint64 c222 = BankPosting::save(dated);
    BankEntryInput t = entry("Online Transfer", 7000);
    t.entryDate = QDate(2025, 3, 22);
    t.party = AccountPick{kBkHdfc, "HDFC Bank"};
    const qint64 transfer = BankPosting::save(t);
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    for (const QVariantMap& r : rows(db(), "SELECT LineID FROM CarriedBankLine"))
        storeCarriedClearingDate(carriedRecoLineAt(r.value("LineID").toLongLong()), QDate(), QDate(2025, 4, 5));
    // The transfer's line of a bank (it carries no cheque number).
    const auto transferLine = [this](qint64 bank, double amount) {
        return scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE IFNULL(ChequeNo, '') = '' AND AccountID = ? AND Amount = ?",
                      {bank, amount})
            .toLongLong();
    };
    const qint64 key111 = lineOf("111"), key222 = lineOf("222"), keyState = transferLine(kBkState, 7000),
                 keyHdfc = transferLine(kBkHdfc, 7000);
    ASSERT_EQ(QSet<qint64>({key111, key222, keyState, keyHdfc, 0}).size(), 5);

    openYearAndLogIn(closing);
    struct Correction {
        qint64 id;
        std::function<void(frmBankEntry*)> change;
    };
    const Correction corrections[] = {
        {c111, [](frmBankEntry* w) { w->txtChequeNo->setEditText("1111"); }},
        {c222,
         [](frmBankEntry* w) {
             w->dtpChequeDt->setDate(QDate(2025, 3, 21));
             w->txtChequeDt->setText("21-03-2025");
         }},
        {transfer, [](frmBankEntry* w) { w->txtAmount->setText("7500"); }},
    };
    frmBankEntry* w = ShowBankEntry();
    for (const Correction& c : corrections) {
        ASSERT_TRUE(w->loadForUpdate(c.id));
        c.change(w);
        msg->clear();
        w->cmdSave->click();
        EXPECT_TRUE(msg->lastText().endsWith("Entry Saved")) << msg->lastText().toStdString();
    }
    w->close();
    QApplication::processEvents();

    openYearAndLogIn(next);
    const QString told = updateAndSave(*msg);
    const QString kept = " It keeps the clearing date 05-04-2025 given here; give it another in Bank Reconciliation "
                         "if the bank cleared it otherwise.";
    for (const QString& line :
         {"State Bank, cheque 111, 3000.00 withdrawn, dated 20-03-2025 was put right in the previous year: now State "
          "Bank, cheque 1111, 3000.00 withdrawn, dated 20-03-2025." + kept,
          "State Bank, cheque 222 of 20-03-2025, 2000.00 withdrawn, dated 20-03-2025 was put right in the previous "
          "year: now State Bank, cheque 222 of 21-03-2025, 2000.00 withdrawn, dated 20-03-2025." + kept,
          "State Bank, 7000.00 withdrawn, dated 22-03-2025 was put right in the previous year: now State Bank, 7500.00 "
          "withdrawn, dated 22-03-2025." + kept,
          "HDFC Bank, 7000.00 deposited, dated 22-03-2025 was put right in the previous year: now HDFC Bank, 7500.00 "
          "deposited, dated 22-03-2025." + kept})
        EXPECT_TRUE(told.contains(line)) << told.toStdString() << "\n" << line.toStdString();
    // Each keeps its key and the date given here.
    EXPECT_EQ(carried(), (QStringList{" 7500.00 2025-04-05", " 7500.00 2025-04-05", "1111 3000.00 2025-04-05",
                                      "222 2000.00 2025-04-05"}));
    EXPECT_EQ((QList<qint64>{lineOf("1111"), lineOf("222"), transferLine(kBkState, 7500), transferLine(kBkHdfc, 7500)}),
              (QList<qint64>{key111, key222, keyState, keyHdfc}));
    EXPECT_EQ(waiting(kBkState, QDate(2025, 4, 1)), "0.00/0.00");
    EXPECT_EQ(waiting(kBkHdfc, QDate(2025, 4, 1)), "0.00/0.00");
    EXPECT_EQ(bankRecoSums(kBkState, QDate(2025, 4, 1), QDate(2025, 4, 30)).bank().format00(), "38500.00");
    EXPECT_EQ(bankRecoSums(kBkHdfc, QDate(2025, 4, 1), QDate(2025, 4, 30)).bank().format00(), "7500.00");
}

// March 2025 of a clerk: 30,000 paid into State Bank on 01-03 (cleared 02-03); on 28-03 three
// payments to Ravi Kumar by twin State Bank cheques, the cheque typed in each line's narration:
// "Chq 100506" and "Chq 100507" of 3,000, "Chq 100421" and "Chq 100422" of 5,000, "Chq 100611" and
// "Chq 100612" of 2,000, all waiting at the year's end. In April the bank pays 100507, 100422 and
// 100612 on 05-04, typed on their carried rows. The closed year then deletes 100506's line, puts
// 100421 right to 100431 (its line typed again after its twin's) and deletes 100612's line, each
// payment with its long narration mended. After the update every date stays on the cheque the bank
// paid, 100612's date goes with it and the message names it by its cheque. By hand, State Bank in
// April: books 1,000 + 30,000 - 3,000 - 10,000 - 2,000 = 16,000; 100431's 5,000 and 100611's 2,000
// wait; bank 23,000.
TEST_F(CarriedLineKeyTest, TwinChequesOfAPaymentKeepTheirOwnDatesOverTheUpdate) {
    BankEntryInput paidIn = entry("Deposit Cash Into Bank", 30000);
    paidIn.entryDate = QDate(2025, 3, 1);
    clearBankLines(BankPosting::save(paidIn), QDate(2025, 3, 2));
    const Typed c506{"C", "State Bank", "3000", "Chq 100506"}, c507{"C", "State Bank", "3000", "Chq 100507"},
        c421{"C", "State Bank", "5000", "Chq 100421"}, c422{"C", "State Bank", "5000", "Chq 100422"},
        c431{"C", "State Bank", "5000", "Chq 100431"}, c611{"C", "State Bank", "2000", "Chq 100611"},
        c612{"C", "State Bank", "2000", "Chq 100612"};
    const qint64 a = pay({{"D", "Ravi Kumar", "6000", ""}, c506, c507}, "Loan paid");
    const qint64 b = pay({{"D", "Ravi Kumar", "10000", ""}, c421, c422}, "Loan paid");
    const qint64 c = pay({{"D", "Ravi Kumar", "4000", ""}, c611, c612}, "Loan paid");
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));

    // The bank's April, typed on the carried rows of the cheques it paid.
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    const auto listApril = [&w] {
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("State Bank"));
        w->dtpFromDate->setDate(QDate(2025, 4, 1));
        w->dtpToDate->setDate(QDate(2025, 4, 30));
        w->cmdOK_Click();
        w->GridRows->fetchAll();
    };
    listApril();
    for (const char* paid : {"Chq 100507", "Chq 100422", "Chq 100612"}) {
        int row = -1;
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (isCarriedBankRecoRow(w->GridRows->row(r)) && w->GridRows->cellText(r, BrcRemarks).startsWith(paid))
                row = r;
        ASSERT_GE(row, 0) << paid;
        typeRecoClearDate(w, row, "05-04-2025");
    }
    ASSERT_EQ(carriedCheques(), (QStringList{"Chq 100421 -", "Chq 100422 2025-04-05", "Chq 100506 -",
                                             "Chq 100507 2025-04-05", "Chq 100611 -", "Chq 100612 2025-04-05"}));
    w->close();
    QApplication::processEvents();

    openYearAndLogIn(closing);
    pay({{"D", "Ravi Kumar", "3000", ""}, c507}, "Loan paid in part", a);
    pay({{"D", "Ravi Kumar", "10000", ""}, c422, c431}, "Loan paid, 100421 put right", b);
    pay({{"D", "Ravi Kumar", "2000", ""}, c611}, "Loan paid in part", c);
    openYearAndLogIn(next);
    const QString told = updateAndSave(*msg);
    EXPECT_EQ(carriedCheques(),
              (QStringList{"Chq 100422 2025-04-05", "Chq 100431 -", "Chq 100507 2025-04-05", "Chq 100611 -"}));
    // Only the date that went with its cheque is told of, by that cheque.
    EXPECT_EQ(told.count("cleared here on"), 1) << told.toStdString();
    EXPECT_TRUE(told.contains("State Bank, \"Chq 100612\", 2000.00 withdrawn, dated 28-03-2025, cleared here on "
                              "05-04-2025, is no longer carried"))
        << told.toStdString();
    EXPECT_FALSE(told.contains("put right in the previous year")) << told.toStdString();
    const BankRecoTotals april = bankRecoSums(kBkState, QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(april.waitingIssued.format00(), "7000.00");
    EXPECT_EQ(april.bank().format00(), "23000.00");
    w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listApril();
    EXPECT_EQ(w->txtX1->text(), "16000.00");
    EXPECT_EQ(w->txtX3->text(), "7000.00");
    EXPECT_EQ(w->txtX4->text(), "23000.00");
}

// The twins carried and 100507 cleared here; the closed year then puts both amounts right, 100506
// to 3,100 and 100507 to 3,200. Each is still its cheque: 100507 keeps its key and 05-04, and the
// update names it as put right; 100506 keeps its key and waits. By hand, State Bank in April: books
// 1,000 - 6,300 = -5,300; 100506's 3,100 waits; bank -2,200.
TEST_F(CarriedLineKeyTest, TwinChequesBothPutRightThereEachKeepTheirKeyAndDate) {
    const qint64 payment = twinsCarried(false);
    const QStringList before = twins();
    ASSERT_EQ(before.size(), 2);
    ASSERT_TRUE(before.at(1).endsWith(" 2025-04-05")) << before.join("; ").toStdString();
    openYearAndLogIn(closing);
    pay({{"D", "Ravi Kumar", "6300", ""}, {"C", "State Bank", "3100", "Chq 100506"}, {"C", "State Bank", "3200", "Chq 100507"}},
        "Loan paid", payment);
    openYearAndLogIn(next);
    const QString told = updateAndSave(*msg);
    EXPECT_EQ(twins(), before);
    EXPECT_EQ(told.count("was put right in the previous year"), 1) << told.toStdString();
    EXPECT_FALSE(told.contains("is no longer carried")) << told.toStdString();
    QPointer<frmBankReconciliation> w = aprilOfStateBank();
    EXPECT_EQ((QStringList{w->txtX1->text(), w->txtX3->text(), w->txtX4->text()}),
              (QStringList{"-5300.00", "3100.00", "-2200.00"}));
}

// A year the last version carried, its carried lines without their voucher's long narration: the
// closed year saves the twins' payment again with their lines in the other order, the long narration
// unchanged. Each cheque keeps its key and date, and the update names neither. By hand, State Bank
// in April: books 1,000 - 6,000 = -5,000; 100506's 3,000 waits; bank -2,000.
TEST_F(CarriedLineKeyTest, TwinsOfAYearTheLastVersionCarriedKeepTheirKeysInTheOtherOrder) {
    const qint64 payment = twinsCarried(true);
    const QStringList before = twins();
    ASSERT_EQ(before.size(), 2);
    ASSERT_TRUE(before.at(1).endsWith(" 2025-04-05")) << before.join("; ").toStdString();
    openYearAndLogIn(closing);
    pay({{"D", "Ravi Kumar", "6000", ""}, twin507, twin506}, "Loan paid", payment);
    openYearAndLogIn(next);
    ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM CarriedBankLine WHERE LongNarration IS NOT NULL").toInt(), 0);
    const QString told = updateAndSave(*msg);
    EXPECT_EQ(twins(), before);
    EXPECT_FALSE(told.contains("10050")) << told.toStdString();
    QPointer<frmBankReconciliation> w = aprilOfStateBank();
    EXPECT_EQ((QStringList{w->txtX1->text(), w->txtX3->text(), w->txtX4->text()}),
              (QStringList{"-5000.00", "3000.00", "-2000.00"}));
}

// March 2025: 10,000 paid into State Bank on 01-03 (cleared 02-03); on 28-03 a payment of 10,000
// to Ravi Kumar by twin State Bank cheques "Chq 100421" and "Chq 100422" of 5,000, both waiting at
// the year's end. The closed year then puts 100421 right to 100431, its line typed again after its
// twin's, and the new year's April is listed before the update is run with the list open: the
// update keeps 100421's key for 100431, a cheque put right. A date typed on the list's "Chq
// 100421" row is refused as a changed entry and goes to no line, 100431 above all; the list is
// read again on the same line, which shows 100431 waiting; a date typed on 100422's row, unchanged, is stored on it.
// By hand, State Bank in April: books 1,000 + 10,000 - 10,000 = 1,000; 100431's 5,000 waits; bank
// 6,000.
TEST_F(CarriedLineKeyTest, ACarriedRowReadBeforeTheUpdateTakesADateOnlyWhileItNamesItsCheque) {
    BankEntryInput paidIn = entry("Deposit Cash Into Bank", 10000);
    paidIn.entryDate = QDate(2025, 3, 1);
    clearBankLines(BankPosting::save(paidIn), QDate(2025, 3, 2));
    const Typed c421{"C", "State Bank", "5000", "Chq 100421"}, c422{"C", "State Bank", "5000", "Chq 100422"},
        c431{"C", "State Bank", "5000", "Chq 100431"}, ravi{"D", "Ravi Kumar", "10000", ""};
    const qint64 paid = pay({ravi, c421, c422}, "Loan paid");
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const qint64 key421 = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE Remarks LIKE 'Chq 100421%'").toLongLong();
    ASSERT_NE(key421, 0);
    openYearAndLogIn(closing);
    pay({ravi, c422, c431}, "Loan paid, 100421 put right", paid);
    openYearAndLogIn(next);

    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("State Bank"));
    w->dtpFromDate->setDate(QDate(2025, 4, 1));
    w->dtpToDate->setDate(QDate(2025, 4, 30));
    w->cmdOK_Click();
    const auto carriedRow = [&w](const char* cheque) {
        w->GridRows->fetchAll();
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (isCarriedBankRecoRow(w->GridRows->row(r)) && w->GridRows->cellText(r, BrcRemarks).startsWith(cheque))
                return r;
        return -1;
    };
    const int row421 = carriedRow("Chq 100421");
    ASSERT_GE(row421, 0);
    const CarriedRecoLine listed421 = carriedRecoLineOf(w->GridRows->row(row421), kBkState);
    ASSERT_EQ(listed421.lineId, key421);

    updateAndSave(*msg);
    ASSERT_TRUE(scalar(db(), "SELECT Remarks FROM CarriedBankLine WHERE LineID = ?", {key421}).toString().startsWith("Chq 100431"));
    const auto dated = [this] {
        return scalar(db(), "SELECT group_concat(substr(Remarks, 1, 10) || ' ' || OD2, '; ') FROM CarriedBankLine WHERE "
                            "OD2 IS NOT NULL")
            .toString();
    };
    // The store by itself: the line under the key is no longer the cheque listed.
    EXPECT_THROW(storeCarriedClearingDate(listed421, {}, QDate(2025, 4, 5)), PostingRefused);
    EXPECT_EQ(dated(), "");

    // Through the window: told, nothing stored, the list read again.
    msg->clear();
    typeRecoClearDate(w, row421, "05-04-2025");
    EXPECT_EQ(msg->texts(), QStringList{clearDateChangedText()});
    EXPECT_EQ(dated(), "");
    EXPECT_EQ(carriedRow("Chq 100421"), -1);
    const int row431 = carriedRow("Chq 100431");
    ASSERT_GE(row431, 0);
    EXPECT_EQ(w->GridRows->cellText(row431, BrcClearDt), "");
    // The list read again stands on the same line, under its key, now cheque 100431.
    EXPECT_EQ(w->Grid->currentIndex().row(), row431);
    EXPECT_EQ(w->Grid->currentIndex().column(), int(BrcClearDt));
    msg->clear();
    typeRecoClearDate(w, carriedRow("Chq 100422"), "05-04-2025");
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(dated(), "Chq 100422 2025-04-05");
    EXPECT_EQ(w->txtX1->text(), "1000.00");
    EXPECT_EQ(w->txtX3->text(), "5000.00");
    EXPECT_EQ(w->txtX4->text(), "6000.00");
}

// Twin State Bank cheques of 3,000 paid to Ravi Kumar on 28-03-2025, "Chq 100506 Sharma" and "Chq
// 100507 Sharma" (the long narration "Loan paid"), waiting at the year's end; the bank pays 100507
// on 05-04, typed on its carried row. The closed year then saves the payment again as given. After
// the update each cheque keeps its own key and date and the message names none of them. By hand,
// State Bank in April: 1,000 + 30,000 - 6,000 = 25,000 in the books, 100506's 3,000 waiting,
// 28,000 at the bank. lastVersion: the year was carried by the last version, its carried lines
// holding no long narration (their remarks ran the two together).
class CarriedTwinsTest : public CarriedLineKeyTest {
protected:
    const Typed ravi{"D", "Ravi Kumar", "6000", ""};
    const Typed c506{"C", "State Bank", "3000", "Chq 100506 Sharma"}, c507{"C", "State Bank", "3000", "Chq 100507 Sharma"};

    void savedAgainThere(const QVector<Typed>& lines, const QString& longNarration, bool lastVersion) {
        BankEntryInput paidIn = entry("Deposit Cash Into Bank", 30000);
        paidIn.entryDate = QDate(2025, 3, 1);
        clearBankLines(BankPosting::save(paidIn), QDate(2025, 3, 2));
        const qint64 id = pay({ravi, c506, c507}, "Loan paid");
        closing = login().CompanyFolder;
        next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        if (lastVersion)
            exec(db(), "UPDATE CarriedBankLine SET LongNarration = NULL, OriginKey = NULL, Remarks = replace(Remarks, ', Loan paid', 'Loan paid')");
        const auto keyOf = [this](const char* cheque) {
            return scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE Remarks LIKE ?", {QString(cheque) + "%"}).toLongLong();
        };
        const qint64 key506 = keyOf("Chq 100506"), key507 = keyOf("Chq 100507");
        ASSERT_NE(key506, key507);
        clearCarriedInApril({"Chq 100507"}, "05-04-2025");
        ASSERT_EQ(carriedCheques(), (QStringList{"Chq 100506 -", "Chq 100507 2025-04-05"}));

        openYearAndLogIn(closing);
        pay(lines, longNarration, id);
        openYearAndLogIn(next);
        const QString told = updateAndSave(*msg);
        EXPECT_EQ(carriedCheques(), (QStringList{"Chq 100506 -", "Chq 100507 2025-04-05"}));
        EXPECT_EQ(keyOf("Chq 100506"), key506);
        EXPECT_EQ(keyOf("Chq 100507"), key507);
        EXPECT_FALSE(told.contains("put right in the previous year")) << told.toStdString();
        EXPECT_FALSE(told.contains("cleared here on")) << told.toStdString();
        const BankRecoTotals april = bankRecoSums(kBkState, QDate(2025, 4, 1), QDate(2025, 4, 30));
        EXPECT_EQ(april.books().format00(), "25000.00");
        EXPECT_EQ(april.waitingIssued.format00(), "3000.00");
        EXPECT_EQ(april.bank().format00(), "28000.00");
    }
};

// " Bros" added to both lines there.
TEST_F(CarriedTwinsTest, AWordAddedToBothLinesThereLeavesEachChequeItsDate) {
    savedAgainThere(
        {ravi, {"C", "State Bank", "3000", "Chq 100506 Sharma Bros"}, {"C", "State Bank", "3000", "Chq 100507 Sharma Bros"}},
        "Loan paid", false);
}

// The long narration mended there, the lines as they were or typed again in the other order.
TEST_F(CarriedTwinsTest, AYearTheLastVersionCarriedKeepsEachChequesDateOverALongNarrationMended) {
    savedAgainThere({ravi, c506, c507}, "Loan paid in full", true);
}
TEST_F(CarriedTwinsTest, AYearTheLastVersionCarriedKeepsEachChequesDateOverTheLinesReordered) {
    savedAgainThere({ravi, c507, c506}, "Loan paid in full", true);
}

}  // namespace
