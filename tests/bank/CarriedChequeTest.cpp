// A cheque the closing year left waiting for clearance is listed by the new year's reconciliation
// of its bank, cleared there with a date of the new year only, and the bank's statement balance
// follows; the closing year's file is only read.
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "bank/BankEntry.h"
#include "bank/BankFixture.h"
#include "bank/BankReco.h"
#include "bank/frmBankReconciliation.h"
#include "entries/VoucherPosting.h"
#include "maintenance/YearChange.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Format.h"
#include "support/Clearing.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

QByteArray ccFileHash(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class CarriedChequeTest : public BankFixture {
protected:
    qint64 at(const char* kind, double amount, QDate date, const char* cheque = "", qint64 bank = kBkState) {
        BankEntryInput e = entry(kind, amount);
        e.entryDate = date;
        e.chequeNo = cheque;
        e.bank = AccountPick{bank, bank == kBkState ? QStringLiteral("State Bank") : QStringLiteral("HDFC Bank")};
        return BankPosting::save(e);
    }
    void clear(qint64 voucherId, const char* date) { clearBankLines(voucherId, QDate::fromString(date, Qt::ISODate)); }
    // The closing year: State Bank opens at 1000, 48,750 and 250 deposited and cleared, a cheque of
    // 3,000 issued on 20-03 never cleared (47,000 in the books, 50,000 at the bank); HDFC Bank's
    // own cheque waits too. Then the new year, opened; returns the closing year's file.
    QString twoYears() {
        clear(at("Deposit Cash Into Bank", 48750, QDate(2024, 6, 1)), "2024-06-02");
        clear(at("Deposit Cash Into Bank", 250, QDate(2025, 3, 24)), "2025-03-25");
        cheque = at("Cheque Issued", 3000, QDate(2025, 3, 20), "654321");
        at("Cheque Issued", 400, QDate(2025, 3, 21), "111222", kBkHdfc);
        const QString closing = login().CompanyFolder + "/Brevant12.db";
        changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        return closing;
    }
    static void list(frmBankReconciliation* w, const QDate& from, const QDate& to) {
        w->cboAccountName->setCurrentIndex(w->cboAccountName->findText("State Bank"));
        w->dtpFromDate->setDate(from);
        w->dtpToDate->setDate(to);
        w->cmdOK_Click();
    }
    static QStringList statement(frmBankReconciliation* w) {
        return {w->txtV1->text(), w->txtV2->text(), w->txtX1->text(), w->txtX2->text(), w->txtX3->text(),
                w->txtX4->text()};
    }
    // The open year without its carried tables, as a year an older version made.
    void forgetCarry() {
        for (const char* t : {"YearCarry", "CarriedLoan", "CarriedBankLine", "CarriedDrawMonth", "CarriedWinner"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(t));
    }
    qint64 cheque = 0;
};

TEST_F(CarriedChequeTest, LastYearsChequeIsListedAndClearedInTheNewYear) {
    const QString closing = twoYears();
    const QByteArray closingBytes = ccFileHash(closing);
    at("Deposit Cash Into Bank", 1000, QDate(2025, 4, 10));
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    list(w, QDate(2025, 4, 1), QDate(2025, 4, 30));
    ASSERT_EQ(w->GridRows->rowCount(), 2);
    EXPECT_EQ(w->GridRows->cellText(0, BrcDate), "20-03-2025");
    EXPECT_EQ(w->GridRows->cellText(0, BrcChqNo), "654321");
    EXPECT_EQ(w->GridRows->cellText(0, BrcWithdrawal), "3000.00");
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "");
    EXPECT_EQ(w->GridRows->cellText(1, BrcDate), "10-04-2025");
    // The period's own deposit; the books at 48,000, the bank at 50,000 with this year's deposit
    // and last year's cheque waiting.
    EXPECT_EQ(statement(w), (QStringList{"1000.00", "0.00", "48000.00", "1000.00", "3000.00", "50000.00"}));

    // A date of the closing year is refused; one of the new year clears the cheque.
    typeRecoClearDate(w, 0, "31-03-2025");
    EXPECT_EQ(msg.lastText(), "Date not valid!!!\n\n31-03-2025 lies outside the financial year 01-04-2025 To 31-03-2026: "
                              "a cheque carried from the last year is cleared with a date of this financial year.");
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "");
    auto* again = qobject_cast<QLineEdit*>(w->Grid->indexWidget(w->GridRows->index(0, BrcClearDt)));
    ASSERT_NE(again, nullptr);
    again->setText("05-04-2025");
    QTest::keyClick(again, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "05-04-2025");
    EXPECT_EQ(statement(w), (QStringList{"1000.00", "0.00", "48000.00", "1000.00", "0.00", "47000.00"}));
    EXPECT_EQ(rows(db(), "SELECT VoucherID, OD2 FROM CarriedBankLine WHERE OD2 IS NOT NULL"),
              (QVector<QVariantMap>{{{"VoucherID", cheque}, {"OD2", "2025-04-05"}}}));

    // Listed again in April with its date; no longer in May, where April's deposit still waits.
    list(w, QDate(2025, 4, 1), QDate(2025, 4, 30));
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "05-04-2025");
    EXPECT_EQ(w->txtX4->text(), "47000.00");
    list(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    ASSERT_EQ(w->GridRows->rowCount(), 1);
    EXPECT_EQ(w->GridRows->cellText(0, BrcDate), "10-04-2025");
    EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "48000.00", "1000.00", "0.00", "47000.00"}));
    EXPECT_EQ(ccFileHash(closing), closingBytes);  // the closing year only read
}

// The store checks inside its transaction what it acts on; the clearing date is kept in the new
// year's own file, and no earlier year's file is read or written.
TEST_F(CarriedChequeTest, ACarriedClearingDateIsCheckedAndKeptInTheNewYear) {
    const QString closing = twoYears();
    const qint64 line = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE VoucherID = ?", {cheque}).toLongLong();
    ASSERT_GT(line, 0);
    struct Case {
        const char* name;
        QDate loaded, cleared;
        const char* storedBefore;  // the carried line's date before the call; null: none
        bool lineGone;             // the carried line no longer held
        QString refusal;
        const char* storedAfter;
    };
    const auto outside = [](const QDate& cleared) {
        return clearDateOutsideYearText(cleared, QDate(2025, 4, 1), QDate(2026, 3, 31));
    };
    const Case cases[] = {
        {"the year's first day", {}, {2025, 4, 1}, nullptr, false, "", "2025-04-01"},
        {"a later one over it", {2025, 4, 1}, {2025, 4, 9}, "2025-04-01", false, "", "2025-04-09"},
        {"emptied", {2025, 4, 9}, {}, "2025-04-09", false, "", nullptr},
        {"the closing year's last day", {}, {2025, 3, 31}, nullptr, false, outside({2025, 3, 31}), nullptr},
        {"after the year", {}, {2026, 4, 1}, nullptr, false, outside({2026, 4, 1}), nullptr},
        {"changed elsewhere since loaded", {}, {2025, 4, 9}, "2025-04-04", false, clearDateChangedText(), "2025-04-04"},
        {"no longer carried", {}, {2025, 4, 9}, nullptr, true, clearDateChangedText(), nullptr},
    };
    // The closing year's file moved away: the new year does not need it.
    ASSERT_TRUE(QFile::rename(closing, closing + ".away"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "UPDATE CarriedBankLine SET OD2 = ? WHERE LineID = ?",
             {c.storedBefore ? QVariant(c.storedBefore) : QVariant(), line});
        const QByteArray before = ccFileHash(closing + ".away");
        const QVector<QVariantMap> kept = rows(db(), "SELECT * FROM CarriedBankLine WHERE LineID = ?", {line});
        if (c.lineGone)
            exec(db(), "DELETE FROM CarriedBankLine WHERE LineID = ?", {line});
        QString refusal;
        try {
            storeCarriedClearingDate(carriedRecoLineAt(line), c.loaded, c.cleared);
        } catch (const PostingRefused& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, c.refusal);
        const QVariant stored = scalar(db(), "SELECT OD2 FROM CarriedBankLine WHERE LineID = ?", {line});
        EXPECT_EQ(stored.isNull() ? QString("none") : stored.toString(), c.storedAfter ? c.storedAfter : "none");
        EXPECT_EQ(ccFileHash(closing + ".away"), before);
        if (c.lineGone)
            insertRow(db(), "CarriedBankLine", kept.first());
    }
}

// A cheque waits until it is cleared, however many year changes pass, and the years after it keep
// it when the earlier years' files are gone.
TEST_F(CarriedChequeTest, AChequeWaitsOverTwoYearChangesAndOutlivesTheEarlierFiles) {
    const QString first = twoYears();  // the 3,000 cheque of the first year waits
    const qint64 second = at("Cheque Issued", 5000, QDate(2025, 6, 1), "102");
    clear(at("Deposit Cash Into Bank", 700, QDate(2025, 7, 1)), "2025-07-02");
    const QString secondFile = login().CompanyFolder + "/Brevant12.db";
    changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    const auto check = [&] {
        list(w, QDate(2026, 4, 1), QDate(2026, 4, 30));
        ASSERT_EQ(w->GridRows->rowCount(), 2);
        EXPECT_EQ(w->GridRows->cellText(0, BrcChqNo), "654321");
        EXPECT_EQ(w->GridRows->cellText(1, BrcChqNo), "102");
        // 47,000 + 700 - 5,000 in the books; both cheques waiting.
        EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "42700.00", "0.00", "8000.00", "50700.00"}));
    };
    check();
    // Both earlier years' files gone: nothing of the third year changes.
    ASSERT_TRUE(QFile::rename(first, first + ".away"));
    ASSERT_TRUE(QFile::rename(secondFile, secondFile + ".away"));
    check();
    // The first year's cheque cleared in the third year.
    typeRecoClearDate(w, 0, "02-04-2026");
    EXPECT_EQ(w->txtX3->text(), "5000.00");
    list(w, QDate(2026, 5, 1), QDate(2026, 5, 31));
    ASSERT_EQ(w->GridRows->rowCount(), 1);
    EXPECT_EQ(w->GridRows->cellInteger(0, BrcId), scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE VoucherID = ? AND OriginStart = '2025-04-01'", {second}).toLongLong());
}

// A carried cheque cleared on the first day of a period is listed in that period and counted in
// its totals; the period starting the day after lists it no more.
TEST_F(CarriedChequeTest, ACarriedChequeClearedOnAPeriodsFirstDay) {
    twoYears();
    const qint64 line = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE VoucherID = ?", {cheque}).toLongLong();
    storeCarriedClearingDate(carriedRecoLineAt(line), {}, QDate(2025, 5, 1));
    const QVector<TypedRow> may = loadBankReconciliation(kBkState, QDate(2025, 5, 1), QDate(2025, 5, 31));
    ASSERT_EQ(may.size(), 1);
    EXPECT_TRUE(isCarriedBankRecoRow(may[0]));
    const BankRecoTotals t = bankRecoSums(kBkState, QDate(2025, 5, 1), QDate(2025, 5, 31));
    EXPECT_EQ(t.rows, 1);
    EXPECT_EQ(t.waitingIssued.format00(), "0.00");
    EXPECT_EQ(bankRecoSource(kBkState, QDate(2025, 5, 1), QDate(2025, 5, 31))->count(), 1);
    EXPECT_TRUE(loadBankReconciliation(kBkState, QDate(2025, 5, 2), QDate(2025, 5, 31)).isEmpty());
    EXPECT_EQ(bankRecoSums(kBkState, QDate(2025, 5, 2), QDate(2025, 5, 31)).rows, 0);
}

// A carried cheque cleared after a period's last day waits in that period's statement, its
// clearing date shown; in the period it was cleared in it counts as cleared.
TEST_F(CarriedChequeTest, ACarriedChequeClearedAfterThePeriodWaitsInItsStatement) {
    twoYears();
    at("Deposit Cash Into Bank", 1000, QDate(2025, 4, 10));
    const qint64 line = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE VoucherID = ?", {cheque}).toLongLong();
    storeCarriedClearingDate(carriedRecoLineAt(line), {}, QDate(2025, 5, 5));
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    list(w, QDate(2025, 4, 1), QDate(2025, 4, 30));
    ASSERT_EQ(w->GridRows->rowCount(), 2);
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "05-05-2025");
    EXPECT_EQ(statement(w), (QStringList{"1000.00", "0.00", "48000.00", "1000.00", "3000.00", "50000.00"}));
    // May lists the cheque cleared in it, and April's deposit still waiting.
    list(w, QDate(2025, 5, 1), QDate(2025, 5, 31));
    ASSERT_EQ(w->GridRows->rowCount(), 2);
    EXPECT_EQ(w->GridRows->cellText(1, BrcDate), "10-04-2025");
    EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "48000.00", "1000.00", "0.00", "47000.00"}));
    EXPECT_TRUE(msg.records().empty());
}

// A cheque of the closing year that the bank cleared after that year's end, its date given in the
// closing year's own reconciliation, is carried with that date: the new year's statement as on any
// day before it counts the cheque waiting, as on that day and after cleared, and a period starting
// after it lists it no more. A date given here replaces it.
TEST_F(CarriedChequeTest, AChequeClearedAfterTheYearsEndWaitsInTheNewYearUntilItsDay) {
    const qint64 late = at("Cheque Issued", 2000, QDate(2025, 3, 25), "654400");
    clear(late, "2025-04-05");
    twoYears();
    EXPECT_EQ(rows(db(), "SELECT VoucherID, OD2 FROM CarriedBankLine WHERE OD2 IS NOT NULL"),
              (QVector<QVariantMap>{{{"VoucherID", late}, {"OD2", "2025-04-05"}}}));
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    const auto clearDates = [&w] {
        QStringList out;
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            out << w->GridRows->cellText(r, BrcClearDt);
        return out;
    };
    struct Case {
        QDate from, to;
        QStringList cleared;    // the listed rows' clearing dates
        QStringList statement;  // txtV1, txtV2, txtX1 .. txtX4
    };
    // 45,000 in the books: 47,000 less the late cheque. At the bank 50,000 while both cheques
    // wait, 48,000 once the late one cleared on 05-04.
    const QStringList both{"0.00", "0.00", "45000.00", "0.00", "5000.00", "50000.00"};
    const QStringList one{"0.00", "0.00", "45000.00", "0.00", "3000.00", "48000.00"};
    const Case cases[] = {
        {{2025, 4, 1}, {2025, 4, 1}, {"", "05-04-2025"}, both},
        {{2025, 4, 1}, {2025, 4, 4}, {"", "05-04-2025"}, both},
        {{2025, 4, 1}, {2025, 4, 5}, {"", "05-04-2025"}, one},
        {{2025, 4, 5}, {2025, 4, 30}, {"", "05-04-2025"}, one},
        {{2025, 4, 6}, {2025, 4, 30}, {""}, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((formatDate(c.from) + " To " + formatDate(c.to)).toStdString());
        list(w, c.from, c.to);
        EXPECT_EQ(clearDates(), c.cleared);
        EXPECT_EQ(statement(w), c.statement);
    }
    // Cleared here on 07-04 instead: as on 05-04 it waits.
    list(w, QDate(2025, 4, 1), QDate(2025, 4, 5));
    typeRecoClearDate(w, 1, "07-04-2025");
    EXPECT_EQ(clearDates(), (QStringList{"", "07-04-2025"}));
    EXPECT_EQ(statement(w), both);
    list(w, QDate(2025, 4, 1), QDate(2025, 4, 7));
    EXPECT_EQ(statement(w), one);
    EXPECT_TRUE(msg.records().empty()) << msg.lastText().toStdString();
}

// Over two year changes a cheque cleared after its year's end goes on while its date lies after
// the end of the year it is carried out of: cleared in the second year's April it stays behind
// there; cleared a year later it waits the whole second year and the third year's first days. A
// date changed in the first year reaches the third through the update of each year in turn, also
// when the second year was made by an older version and holds no carried tables.
TEST_F(CarriedChequeTest, ALateClearingDateTravelsOverTwoYearChanges) {
    clear(at("Cheque Issued", 2000, QDate(2025, 3, 25), "201"), "2025-04-05");
    const qint64 yearLate = at("Cheque Issued", 1500, QDate(2025, 3, 26), "202");
    clear(yearLate, "2026-04-10");
    const QString first = QFileInfo(twoYears()).absolutePath();
    const QString second = login().CompanyFolder;
    const auto waitingOn = [](const QDate& day) {
        const QDate start = login().FyStart;
        return bankRecoSums(kBkState, start, day).waitingIssued.format00();
    };
    // The cheques carried: "cheque no. clearing date".
    const auto carried = [this] {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT ChequeNo, IFNULL(OD2, '-') AS OD2 FROM CarriedBankLine WHERE "
                                               "AccountID = ? ORDER BY ChequeNo",
                                         {kBkState}))
            out << r.value("ChequeNo").toString() + " " + r.value("OD2").toString();
        return out;
    };
    EXPECT_EQ(carried(), (QStringList{"201 2025-04-05", "202 2026-04-10", "654321 -"}));
    EXPECT_EQ(waitingOn(QDate(2025, 4, 4)), "6500.00");
    EXPECT_EQ(waitingOn(QDate(2026, 3, 31)), "4500.00");
    const QString third = changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    EXPECT_EQ(carried(), (QStringList{"202 2026-04-10", "654321 -"}));
    EXPECT_EQ(waitingOn(QDate(2026, 4, 9)), "4500.00");
    EXPECT_EQ(waitingOn(QDate(2026, 4, 10)), "3000.00");

    // The first year dates the cheque 12-04-2026 instead; the second year's update, then the
    // third's, bring it.
    openYearAndLogIn(first);
    clearBankLines(yearLate, QDate(2026, 4, 12), QDate(2026, 4, 10));
    openYearAndLogIn(second);
    EXPECT_TRUE(updateAndSave(*msg).contains("Bank lines waiting for clearance: 1 brought or changed, 0 no longer carried."))
        << msg->lastText().toStdString();
    EXPECT_EQ(carried(), (QStringList{"201 2025-04-05", "202 2026-04-12", "654321 -"}));
    openYearAndLogIn(third);
    const qint64 key = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE ChequeNo = '202'").toLongLong();
    EXPECT_TRUE(updateAndSave(*msg).contains("Bank lines waiting for clearance: 1 brought or changed, 0 no longer carried."))
        << msg->lastText().toStdString();
    EXPECT_EQ(carried(), (QStringList{"202 2026-04-12", "654321 -"}));
    EXPECT_EQ(scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE ChequeNo = '202'").toLongLong(), key);
    EXPECT_EQ(waitingOn(QDate(2026, 4, 11)), "4500.00");
    EXPECT_EQ(waitingOn(QDate(2026, 4, 12)), "3000.00");

    // The second year as an older version left it, without the carried tables: the third year's
    // update reads the first year through it and carries the same. There the older version's own
    // record dates cheque 654321 after the second year's end: it goes on with that date.
    // (Its opening by this version takes the carry in; it is taken away again each time.)
    const auto asOlderVersion = [this, &second](const char* clearedThere) {
        openYearAndLogIn(second);
        forgetCarry();
        if (clearedThere)
            exec(db(), "INSERT OR REPLACE INTO CarriedClearing (VoucherID, OD2) VALUES (?, ?)", {cheque, clearedThere});
    };
    asOlderVersion(nullptr);
    openYearAndLogIn(third);
    updateAndSave(*msg);
    EXPECT_EQ(carried(), (QStringList{"202 2026-04-12", "654321 -"}));
    EXPECT_EQ(scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE ChequeNo = '202'").toLongLong(), key);
    for (const char* date : {"2026-04-03", "2026-03-31"}) {
        SCOPED_TRACE(date);
        asOlderVersion(date);
        openYearAndLogIn(third);
        updateAndSave(*msg);
        EXPECT_EQ(carried(), QString(date) > "2026-03-31" ? (QStringList{"202 2026-04-12", "654321 2026-04-03"})
                                                          : (QStringList{"202 2026-04-12"}));
    }
}

// The reconciliation read a page at a time, the carried lines first: the pages in turn, and a page
// asked out of turn, give the whole list, no line missing or repeated.
TEST_F(CarriedChequeTest, ThePagesAfterTheCarriedLinesGiveTheWholeList) {
    twoYears();
    for (int i = 0; i < 6; ++i)
        insertRow(db(), "CarriedBankLine",
                  {{"AccountID", kBkState}, {"VoucherID", 900 + i}, {"EntryDate", i < 3 ? "2025-02-10" : "2025-01-05"},
                   {"TranType", "Cheque Issued"}, {"ChequeNo", QString::number(700 + i)}, {"Amount", 10.0 + i},
                   {"DC", "C"}, {"OriginStart", "2024-04-01"}, {"OriginLine", 9000 + i}});
    for (int d = 1; d <= 5; ++d)
        at("Deposit Cash Into Bank", 100 * d, QDate(2025, 4, d));
    const QDate from(2025, 4, 1), to(2025, 4, 30);
    const QVector<TypedRow> whole = loadBankReconciliation(kBkState, from, to);
    ASSERT_EQ(whole.size(), 12);
    const auto ids = [](const QVector<TypedRow>& rows) {
        QStringList out;
        for (const TypedRow& r : rows)
            out << QString::number(std::get<qint64>(r.cells[BrcId])) + (isCarriedBankRecoRow(r) ? "c" : "");
        return out;
    };
    for (int page : {1, 2, 5, 7, 12}) {
        SCOPED_TRACE(page);
        const BankRecoTotals counted = bankRecoSums(kBkState, from, to);
        std::unique_ptr<TypedRowSource> source = bankRecoSource(kBkState, from, to, &counted);
        EXPECT_EQ(source->count(), 12);
        QVector<TypedRow> paged;
        for (int first = 0; first < 12; first += page)
            paged += source->fetch(first, page);
        EXPECT_EQ(ids(paged), ids(whole));
        // Out of turn: the page across the carried lines' end.
        EXPECT_EQ(ids(source->fetch(5, 3)), ids(whole.mid(5, 3)));
    }
}

// A bank filed two levels below Bank Accounts is a bank in the year change as in the reconciliation:
// its cheque left waiting is carried and listed in the new year.
TEST_F(CarriedChequeTest, AChequeOfABankBelowBankAccountsIsCarried) {
    exec(db(), "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, UnderGroup) "
               "VALUES (401, 'Banks Main', 'N', 12, 'Bank Accounts'), (402, 'City Banks', 'N', 401, 'Banks Main')");
    exec(db(), "UPDATE Account SET AccountsGroupID = 402, AccountsGroupName = 'City Banks', UnderGroupID = 401, "
               "UnderGroupName = 'Banks Main' WHERE AccountID = ?",
         {kBkHdfc});
    twoYears();
    const QVector<TypedRow> april = loadBankReconciliation(kBkHdfc, QDate(2025, 4, 1), QDate(2025, 4, 30));
    ASSERT_EQ(april.size(), 1);
    EXPECT_TRUE(isCarriedBankRecoRow(april[0]));
    EXPECT_EQ(formatCell(april[0].cells[BrcWithdrawal], CellKind::Amount00), "400.00");
}

// What becomes of the clearing dates the new year gave the cheques carried into it, when the carry
// is written again: by the opening balance editor's update from the previous year, at the first
// opening of a year an older version made (which kept them by the cheque's voucher), or by the next
// year change.
enum class CcRewrite { Update, OlderVersion, NextYear };
const char* ccRewriteName(CcRewrite r) {
    switch (r) {
    case CcRewrite::Update: return "TheUpdateFromThePreviousYear";
    case CcRewrite::OlderVersion: return "AYearOfAnOlderVersionOpened";
    case CcRewrite::NextYear: return "TheNextYearChange";
    }
    return "";
}
void PrintTo(CcRewrite r, std::ostream* os) { *os << ccRewriteName(r); }

class CarriedClearingKept : public CarriedChequeTest, public ::testing::WithParamInterface<CcRewrite> {
protected:
    // The State Bank's carried lines listed in the open year's first month: "cheque no.|cleared",
    // and what waits of them.
    static QStringList carriedListed() {
        const QDate start = login().FyStart;
        const QDate end = start.addMonths(1).addDays(-1);
        QStringList out;
        for (const TypedRow& r : loadBankReconciliation(kBkState, start, end))
            if (isCarriedBankRecoRow(r))
                out << formatCell(r.cells[BrcChqNo], CellKind::Text) + "|" + formatCell(r.cells[BrcClearDt], CellKind::Date);
        out << "waiting " + bankRecoSums(kBkState, start, end).waitingIssued.format00();
        return out;
    }
    // Writes the new year's carry again the test's way (the update brings nothing new) and gives
    // carriedListed() then.
    static QStringList rewritten(ScriptedMsg& msg) {
        switch (GetParam()) {
        case CcRewrite::Update:
            EXPECT_TRUE(updateAndSave(msg).contains("Bank lines waiting for clearance: 0 brought or changed, 0 no longer carried."))
                << msg.texts().join("\n").toStdString();
            break;
        case CcRewrite::OlderVersion: {
            const QString folder = login().CompanyFolder;  // the login is left before the folder is opened
            openYearAndLogIn(folder);
            break;
        }
        case CcRewrite::NextYear:
            changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
            break;
        }
        return carriedListed();
    }
};

// Three cheques of the closing year carried; two cleared in the new year, on 05-04 and 10-04, the
// third still waiting.
TEST_P(CarriedClearingKept, TheChequesClearedHereStayClearedAndOnlyTheWaitingOneGoesOn) {
    const qint64 second = at("Cheque Issued", 1200, QDate(2025, 3, 22), "654322");
    at("Cheque Issued", 800, QDate(2025, 3, 23), "654323");
    twoYears();
    const QMap<QString, QDate> clearedOn{{"654321", QDate(2025, 4, 5)}, {"654322", QDate(2025, 4, 10)}};
    const QStringList clearedHere{"654321|05-04-2025", "654322|10-04-2025", "654323|", "waiting 800.00"};
    ScriptedMsg msg;
    if (GetParam() == CcRewrite::OlderVersion) {
        // An older version kept the dates by the cheque's voucher and held none of the carried tables.
        exec(db(), "INSERT INTO CarriedClearing (VoucherID, OD2) VALUES (?, '2025-04-05'), (?, '2025-04-10')",
             {cheque, second});
        forgetCarry();
    } else {
        for (const TypedRow& r : loadBankReconciliation(kBkState, QDate(2025, 4, 1), QDate(2025, 4, 30))) {
            const QString no = formatCell(r.cells[BrcChqNo], CellKind::Text);
            if (isCarriedBankRecoRow(r) && clearedOn.contains(no))
                storeCarriedClearingDate(carriedRecoLineOf(r, kBkState), {}, clearedOn.value(no));
        }
        ASSERT_EQ(carriedListed(), clearedHere);
    }
    EXPECT_EQ(rewritten(msg), (GetParam() == CcRewrite::NextYear ? QStringList{"654323|", "waiting 800.00"} : clearedHere));
}

// A cheque the closing year cleared after its end, on 06-04, keeps that date wherever the carry is
// written again, beside one cleared here on 05-04 and one still waiting; the next year carries
// neither cleared one.
TEST_P(CarriedClearingKept, AChequeClearedThereAfterTheYearsEndKeepsThatDate) {
    clear(at("Cheque Issued", 1200, QDate(2025, 3, 22), "654322"), "2025-04-06");
    at("Cheque Issued", 800, QDate(2025, 3, 23), "654323");
    twoYears();
    const QStringList listed{"654321|05-04-2025", "654322|06-04-2025", "654323|", "waiting 800.00"};
    ScriptedMsg msg;
    if (GetParam() == CcRewrite::OlderVersion) {
        exec(db(), "INSERT INTO CarriedClearing (VoucherID, OD2) VALUES (?, '2025-04-05')", {cheque});
        forgetCarry();
    } else {
        storeCarriedClearingDate(carriedRecoLineAt(scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE VoucherID = ?", {cheque}).toLongLong()),
                                 {}, QDate(2025, 4, 5));
        ASSERT_EQ(carriedListed(), listed);
    }
    EXPECT_EQ(rewritten(msg), (GetParam() == CcRewrite::NextYear ? QStringList{"654323|", "waiting 800.00"} : listed));
}

INSTANTIATE_TEST_SUITE_P(Rewrites, CarriedClearingKept,
                         ::testing::Values(CcRewrite::Update, CcRewrite::OlderVersion, CcRewrite::NextYear),
                         [](const ::testing::TestParamInfo<CcRewrite>& i) { return std::string(ccRewriteName(i.param)); });

// A statement as on a day counts a line the bank cleared on that very day as cleared, a line
// carried from the closing year as one of this year's own, whether few of the bank's lines are
// cleared or many: a carried deposit of 700 waiting at the year's end, then twenty deposits of 100
// in April, some cleared on 30-04.
TEST_F(CarriedChequeTest, ALineClearedOnTheLastDayIsClearedInThatDaysStatement) {
    at("Deposit Cash Into Bank", 700, QDate(2025, 3, 28));
    changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    QVector<qint64> deposits;
    for (int i = 0; i < 20; ++i)
        deposits << at("Deposit Cash Into Bank", 100, QDate(2025, 4, 1 + i));
    struct Case {
        const char* name;
        const char* carriedCleared;  // the carried deposit's clearing date, or none
        int ownCleared;              // of the twenty, those cleared on 30-04
        const char* waiting;         // deposits waiting as on 30-04
    };
    const Case cases[] = {
        {"the carried deposit cleared on the last day", "2025-04-30", 0, "2000.00"},
        {"one of twenty cleared on the last day", nullptr, 1, "2600.00"},
        {"every one of twenty cleared on the last day", nullptr, 20, "700.00"},
        {"all cleared on the last day", "2025-04-30", 20, "0.00"},
        {"the carried deposit cleared the day after", "2025-05-01", 20, "700.00"},
    };
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "UPDATE CarriedBankLine SET OD2 = ?", {c.carriedCleared ? QVariant(c.carriedCleared) : QVariant()});
        exec(db(), "UPDATE Ledger SET OD2 = NULL WHERE AccountID = ?", {kBkState});
        for (int i = 0; i < c.ownCleared; ++i)
            clearBankLines(deposits.at(i), QDate(2025, 4, 30));
        list(w, QDate(2025, 4, 1), QDate(2025, 4, 30));
        EXPECT_EQ(w->txtX2->text(), QString(c.waiting));
        w->GridRows->fetchAll();
        EXPECT_EQ(bankRecoTotals(w->GridRows->rows(), {}, QDate(2025, 4, 30)).waitingDeposit.format00(), QString(c.waiting));
    }
    EXPECT_TRUE(msg.records().empty()) << msg.lastText().toStdString();
}


}  // namespace

// What waits is what the closing year's own reconciliation lists as waiting: a line whose voucher
// holds no clearing date, with that voucher's cheque number and date; a line whose voucher row is
// gone is listed there as waiting and waits here too; a cleared one stays behind.
TEST_F(CarriedChequeTest, TheLinesCarriedAreTheOnesTheClosingYearListsAsWaiting) {
    const qint64 dated = at("Cheque Issued", 700, QDate(2025, 2, 10), "777");
    exec(db(), "UPDATE Voucher SET ChequeDate = '2025-02-12' WHERE VoucherID = ?", {dated});
    const qint64 orphan = at("Deposit Cash Into Bank", 90, QDate(2025, 2, 11));
    exec(db(), "DELETE FROM Voucher WHERE VoucherID = ?", {orphan});
    clear(at("Cheque Issued", 55, QDate(2025, 2, 12), "555"), "2025-02-13");
    twoYears();
    EXPECT_EQ(rows(db(), "SELECT VoucherID, IFNULL(ChequeNo, '-') AS ChequeNo, IFNULL(ChequeDate, '-') AS ChequeDate, Amount FROM CarriedBankLine WHERE AccountID = ? "
                         "ORDER BY EntryDate, LineID",
                   {kBkState}),
              (QVector<QVariantMap>{
                  {{"VoucherID", dated}, {"ChequeNo", "777"}, {"ChequeDate", "2025-02-12"}, {"Amount", 700.0}},
                  {{"VoucherID", orphan}, {"ChequeNo", "-"}, {"ChequeDate", "-"}, {"Amount", 90.0}},
                  {{"VoucherID", cheque}, {"ChequeNo", "654321"}, {"ChequeDate", "-"}, {"Amount", 3000.0}}}));
}
