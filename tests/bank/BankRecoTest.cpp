// The bank reconciliation: the bank's lines of a period with their cheques and clearing dates, the
// statement totals, clearing dates typed into the list and the print.
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "bank/BankEntry.h"
#include "bank/BankFixture.h"
#include "bank/BankReco.h"
#include "bank/frmBankReconciliation.h"
#include "masters/Balances.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"
#include "support/Clearing.h"
#include "support/ScriptedMsg.h"
#include "support/PageCeiling.h"
#include "support/VoucherTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class BankRecoTest : public BankFixture {
protected:
    qint64 at(const char* kind, double amount, QDate date, const char* cheque = "") {
        BankEntryInput e = entry(kind, amount);
        e.entryDate = date;
        e.chequeNo = cheque;
        return BankPosting::save(e);
    }
    void clear(qint64 voucherId, const char* date) { clearBankLines(voucherId, QDate::fromString(date, Qt::ISODate)); }
    BankRecoTexts textsOf(const QVector<TypedRow>& rows) { return bankRecoTexts(bankRecoTotals(rows)); }
    // Lists State Bank over the year in the window.
    static void listYear(frmBankReconciliation* w) {
        w->cboAccountName->setCurrentIndex(1);
        w->dtpFromDate->setDate(QDate(2024, 4, 1));
        w->dtpToDate->setDate(QDate(2025, 3, 31));
        w->cmdOK_Click();
    }
};

TEST_F(BankRecoTest, StatementOfDepositsAndChequesWaitingClearance) {
    const qint64 deposit = at("Deposit Cash Into Bank", 8000, QDate(2024, 5, 2));
    at("Cheque Issued", 3000, QDate(2024, 5, 3), "777001");
    const QVector<TypedRow> rows = loadBankReconciliation(kBkState, QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(formatCell(rows[0].cells[BrcDeposit], CellKind::Amount00), "8000.00");
    EXPECT_EQ(formatCell(rows[0].cells[BrcWithdrawal], CellKind::Amount00), "");
    EXPECT_EQ(formatCell(rows[1].cells[BrcWithdrawal], CellKind::Amount00), "3000.00");
    EXPECT_EQ(formatCell(rows[1].cells[BrcChqNo], CellKind::Text), "777001");
    EXPECT_EQ(formatCell(rows[1].cells[BrcParty], CellKind::Text), "Ravi Kumar");
    BankRecoTexts t = textsOf(rows);
    EXPECT_EQ(t.v1, "8000.00");
    EXPECT_EQ(t.v2, "3000.00");
    EXPECT_EQ(t.x1, "5000.00");
    EXPECT_EQ(t.x2, "8000.00");
    EXPECT_EQ(t.x3, "3000.00");
    EXPECT_EQ(t.x4, "0.00");

    // A cleared deposit counts in the totals and the books, not in what waits.
    clear(deposit, "2024-05-06");
    const QVector<TypedRow> cleared = loadBankReconciliation(kBkState, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(formatCell(cleared[0].cells[BrcClearDt], CellKind::Date), "06-05-2024");
    t = textsOf(cleared);
    EXPECT_EQ(t.v1, "8000.00");
    EXPECT_EQ(t.x1, "5000.00");
    EXPECT_EQ(t.x2, "0.00");
    EXPECT_EQ(t.x3, "3000.00");
    EXPECT_EQ(t.x4, "8000.00");

    // A period of no line of its own lists the cheque still waiting from before it.
    t = textsOf(loadBankReconciliation(kBkState, QDate(2024, 6, 1), QDate(2024, 6, 30)));
    EXPECT_EQ((QStringList{t.v1, t.v2, t.x1, t.x2, t.x3, t.x4}),
              (QStringList{"0.00", "0.00", "0.00", "0.00", "3000.00", "3000.00"}));
    // An empty period: four "0" and the balances "0.00".
    t = textsOf(loadBankReconciliation(kBkState, QDate(2024, 4, 1), QDate(2024, 4, 30)));
    EXPECT_EQ((QStringList{t.v1, t.v2, t.x1, t.x2, t.x3, t.x4}), (QStringList{"0", "0", "0.00", "0", "0", "0.00"}));
    // Large sums carry no grouping.
    QVector<TypedRow> big{TypedRow{{qint64(1), QDate(2024, 5, 1), QString(), QString(), QString(), QString(),
                                    QString(), Amount::fromStored(1234567.5), TypedCell(), TypedCell()}}};
    EXPECT_EQ(textsOf(big).v1, "1234567.50");
}

TEST_F(BankRecoTest, EveryKindAndBothBooksOfTheBankAreListed) {
    at("Withdraw Cash From Bank", 100, QDate(2024, 5, 2));
    at("Cheque Issued", 50, QDate(2024, 5, 2), "1");
    // A journal naming the bank, in the second book, with no voucher row of its own.
    insertRow(db(), "Ledger", {{"VoucherID", 9001}, {"EntryDate", "2024-05-01"}, {"TranType", "Journal"},
                               {"AccountID", kBkState}, {"AccountName", "State Bank"}, {"Amount", 25.0},
                               {"DC", "D"}, {"ON5", 1}, {"OT5", "Ravi Kumar"}});
    // Another bank's line stays out.
    insertRow(db(), "Ledger", {{"VoucherID", 9002}, {"EntryDate", "2024-05-01"}, {"TranType", "Journal"},
                               {"AccountID", kBkHdfc}, {"AccountName", "HDFC Bank"}, {"Amount", 99.0}, {"DC", "D"}});
    const QVector<TypedRow> rows = loadBankReconciliation(kBkState, QDate(2024, 5, 1), QDate(2024, 5, 2));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(std::get<qint64>(rows[0].cells[BrcId]), 9001);
    EXPECT_EQ(formatCell(rows[0].cells[BrcType], CellKind::Text), "Journal");
    EXPECT_EQ(formatCell(rows[0].cells[BrcChqNo], CellKind::Text), "");
    EXPECT_EQ(textsOf(rows).x1, "-125.00");
}

TEST_F(BankRecoTest, ClearedTotalOfAGeneratedBankMatchesTheStatementBalance) {
    // A year of random deposits and cheques, some cleared by the bank.
    QRandomGenerator random(20240401);
    for (int i = 0; i < 120; ++i) {
        const QDate date = QDate(2024, 4, 1).addDays(random.bounded(365));
        const double amount = double(random.bounded(1, 500000)) / 100.0;
        const qint64 id = at(random.bounded(2) ? "Deposit Cash Into Bank" : "Cheque Issued", amount, date);
        if (random.bounded(3) != 0)
            clear(id, "2025-03-31");
    }
    const QVector<TypedRow> rows = loadBankReconciliation(kBkState, QDate(2024, 4, 1), QDate(2025, 3, 31));
    ASSERT_EQ(rows.size(), 120);
    // What the bank has cleared, summed straight from the books.
    const Amount cleared = Amount::fromStored(
        scalar(db(), "SELECT TOTAL(Amount1) FROM Ledger WHERE AccountID = ? AND OD2 IS NOT NULL", {kBkState}));
    const BankRecoTotals t = bankRecoTotals(rows);
    EXPECT_EQ(t.bank(), cleared);
    // The summing statement the window shows gives the same statement as the rows.
    const BankRecoTotals sums = bankRecoSums(kBkState, QDate(2024, 4, 1), QDate(2025, 3, 31));
    EXPECT_EQ(sums.deposit, t.deposit);
    EXPECT_EQ(sums.withdrawal, t.withdrawal);
    EXPECT_EQ(sums.waitingDeposit, t.waitingDeposit);
    EXPECT_EQ(sums.waitingIssued, t.waitingIssued);
    EXPECT_EQ(sums.rows, 120);
    // Read in pages, the lines are the same lines in the same order.
    TypedListModel paged(bankRecoColumns());
    paged.setSource(bankRecoSource(kBkState, QDate(2024, 4, 1), QDate(2025, 3, 31)));
    paged.fetchAll();
    ASSERT_EQ(paged.rowCount(), 120);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(paged.cellInteger(i, BrcId), std::get<qint64>(rows[i].cells[BrcId]));
    EXPECT_EQ(t.books(), Amount::fromStored(scalar(db(), "SELECT TOTAL(Amount1) FROM Ledger WHERE AccountID = ?",
                                                   {kBkState})));
}

// The summing statement gives the rows' statement however many lines are cleared: it counts the
// bank's lines up to the last day, those before the period that the bank had not cleared before its
// first day listed and waiting as on the last day, and only the bank's own lines.
TEST_F(BankRecoTest, SumsMatchTheRowsWhateverIsCleared) {
    struct Case { const char* name; int clearEvery; };
    const Case cases[] = {
        {"nothing cleared", 0},
        {"one line in forty cleared", 40},
        {"two lines in three cleared", -3},
        {"every line cleared", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        QRandomGenerator random(7);
        // A line of a voucher, cleared on a day or not.
        const auto line = [&](qint64 voucher, qint64 account, const QString& date, double amount, const char* dc,
                              const QVariant& cleared = {}) {
            insertRow(db(), "Ledger", {{"VoucherID", voucher}, {"EntryDate", date}, {"TranType", "Journal"},
                                       {"AccountID", account}, {"Amount", amount}, {"DC", dc},
                                       {"Amount1", QString(dc) == "D" ? amount : -amount}, {"OD2", cleared}});
        };
        // A voucher for each line of the bank, from the middle of April to May, some dates shared,
        // deposits and withdrawals mixed; a line cleared is cleared in April, in May, or (every
        // seventh) only after the period's last day, when it still waits as on that day.
        int before = 0;
        for (int i = 1; i <= 80; ++i) {
            const bool cleared = c.clearEvery > 0 ? i % c.clearEvery == 0 : c.clearEvery < 0 && i % 3 != 0;
            const QDate date = QDate(2024, 4, 20).addDays(i % 23);
            const QDate on = i % 7 == 0 ? QDate(2024, 6, 1) : i % 2 ? date.addDays(3) : QDate(2024, 5, 20);
            insertRow(db(), "Voucher", {{"VoucherID", i}, {"EntryDate", isoDate(date)}});
            line(i, kBkState, isoDate(date), double(random.bounded(1, 900000)) / 100.0, random.bounded(2) ? "C" : "D",
                 cleared ? QVariant(isoDate(on)) : QVariant());
            if (date < QDate(2024, 5, 1) && (!cleared || on >= QDate(2024, 5, 1)))
                ++before;
        }
        // Cleared lines that must not count: another bank's, and the bank's own after the period; a
        // voucher with two lines of the bank counts each by its own date.
        line(901, kBkHdfc, "2024-05-03", 111.11, "D", "2024-05-04");
        line(902, kBkState, "2024-07-01", 222.22, "D", "2024-07-02");
        line(903, kBkState, "2024-05-04", 33.33, "D", "2024-05-05");
        line(903, kBkState, "2024-05-04", 44.44, "C");
        line(903, kBkHdfc, "2024-05-04", 55.55, "D", "2024-05-06");

        const QDate from(2024, 5, 1), to(2024, 5, 31);
        const BankRecoTotals sums = bankRecoSums(kBkState, from, to);
        const QVector<TypedRow> listed = loadBankReconciliation(kBkState, from, to);
        const BankRecoTotals rows = bankRecoTotals(listed, sums.opening, to);
        const int period = scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE AccountID = ? AND EntryDate BETWEEN "
                                        "'2024-05-01' AND '2024-05-31'", {kBkState}).toInt();
        EXPECT_EQ(sums.rows, period + before);
        EXPECT_EQ(sums.before, before);
        EXPECT_EQ(rows.rows, period + before);
        EXPECT_EQ(rows.before, before);
        EXPECT_EQ(sums.deposit, rows.deposit);
        EXPECT_EQ(sums.withdrawal, rows.withdrawal);
        EXPECT_EQ(sums.waitingDeposit, rows.waitingDeposit);
        EXPECT_EQ(sums.waitingIssued, rows.waitingIssued);
        // The paged list gives the same rows.
        TypedListModel paged(bankRecoColumns());
        paged.setSource(bankRecoSource(kBkState, from, to, &sums));
        paged.fetchAll();
        ASSERT_EQ(paged.rowCount(), listed.size());
        for (int i = 0; i < listed.size(); ++i)
            EXPECT_EQ(paged.row(i).roles, listed[i].roles) << i;
        // The books' balance starts from the bank's balance before the first day.
        EXPECT_EQ(sums.opening, *GetBalanceAsOn(kBkState, from.addDays(-1)));
        // The balance in the books and the bank's, summed straight from the bank's opening and its
        // lines up to the last day: every line, and the lines cleared by the last day only.
        const Amount opening = Amount::fromPaise(
            scalar(db(), "SELECT CAST(round(OpBal1 * 100) AS INTEGER) FROM Account WHERE AccountID = ?", {kBkState})
                .toLongLong());
        const auto linesOf = [&](const char* cleared) {
            return Amount::fromPaise(
                scalar(db(),
                       QString("SELECT COALESCE(SUM(CASE WHEN L.DC = 'D' THEN 1 ELSE -1 END * CAST(round(L.Amount * 100) "
                               "AS INTEGER)), 0) FROM Ledger L WHERE L.AccountID = ? AND L.EntryDate <= ? %1")
                           .arg(cleared),
                       {kBkState, isoDate(to)})
                    .toLongLong());
        };
        EXPECT_EQ(sums.books(), opening + linesOf(""));
        EXPECT_EQ(sums.bank(), opening + linesOf("AND L.OD2 <= '2024-05-31'"));
        EXPECT_EQ(rows.bank(), opening + linesOf("AND L.OD2 <= '2024-05-31'"));
    }
}

// Read a page at a time (the list's order put together from several lines to a date), the rows are
// those of the whole list, in its order, with none twice; a page asked out of turn is the same page.
TEST_F(BankRecoTest, PagesJoinWithoutAGapOrARepeat) {
    const int lines = TypedListModel::kPageRows * 2 + 37;
    for (int i = 0; i < lines; ++i)
        // Inserted out of date order, so that list order is not insertion order.
        insertRow(db(), "Ledger", {{"VoucherID", 5000 + i},
                                   {"EntryDate", QDate(2024, 5, 1).addDays((i * 7) % 11).toString(Qt::ISODate)},
                                   {"TranType", "Journal"}, {"AccountID", kBkState}, {"Amount", 1.0 + i},
                                   {"DC", i % 2 ? "C" : "D"}});
    const QVector<TypedRow> all = loadBankReconciliation(kBkState, QDate(2024, 4, 1), QDate(2025, 3, 31));
    ASSERT_EQ(all.size(), lines);

    TypedListModel paged(bankRecoColumns());
    const BankRecoTotals counted = bankRecoSums(kBkState, QDate(2024, 4, 1), QDate(2025, 3, 31));
    ASSERT_EQ(counted.rows, lines);
    paged.setSource(bankRecoSource(kBkState, QDate(2024, 4, 1), QDate(2025, 3, 31), &counted));
    EXPECT_EQ(paged.rowCount(), TypedListModel::kPageRows);
    PageCeiling ceiling(lines);
    while (ceiling.more(paged.canFetchMore()))
        paged.fetchMore();
    ASSERT_EQ(paged.rowCount(), lines);
    for (int i = 0; i < lines; ++i)
        ASSERT_EQ(paged.cellInteger(i, BrcId), std::get<qint64>(all[i].cells[BrcId])) << i;

    // Out of turn, then on from there.
    auto source = bankRecoSource(kBkState, QDate(2024, 4, 1), QDate(2025, 3, 31));
    EXPECT_EQ(source->count(), lines);
    const QVector<TypedRow> middle = source->fetch(300, 10);
    const QVector<TypedRow> next = source->fetch(310, 10);
    ASSERT_EQ(middle.size(), 10);
    ASSERT_EQ(next.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(std::get<qint64>(middle[i].cells[BrcId]), std::get<qint64>(all[300 + i].cells[BrcId]));
        EXPECT_EQ(std::get<qint64>(next[i].cells[BrcId]), std::get<qint64>(all[310 + i].cells[BrcId]));
    }
    EXPECT_EQ(std::get<qint64>(source->fetch(0, 1).at(0).cells[BrcId]), std::get<qint64>(all[0].cells[BrcId]));
    EXPECT_EQ(source->fetch(lines, 5).size(), 0);
}

TEST_F(BankRecoTest, WindowListsTakesTypedClearingDatesAndPrints) {
    at("Deposit Cash Into Bank", 5000, QDate(2024, 5, 2));
    at("Cheque Issued", 2000, QDate(2024, 5, 3), "654321");
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->windowTitle(), "BANK RECONCILIATION");
    // The bank group only, by name.
    ASSERT_EQ(w->cboAccountName->count(), 2);
    EXPECT_EQ(w->cboAccountName->itemText(0), "HDFC Bank");
    EXPECT_EQ(w->GridRows->rowCount(), 0);
    listYear(w);
    ASSERT_EQ(w->GridRows->rowCount(), 2);
    // The books' balance counts the bank's opening of 1000.
    EXPECT_EQ(w->txtX1->text(), "4000.00");
    EXPECT_EQ(w->txtX2->text(), "5000.00");
    EXPECT_EQ(w->txtX3->text(), "2000.00");
    EXPECT_EQ(w->txtX4->text(), "1000.00");
    EXPECT_EQ(w->Grid->currentIndex().column(), int(BrcClearDt));

    // Only the clearing date takes typing; a typed date is stored with the line and the statement
    // follows it.
    EXPECT_FALSE(w->GridRows->flags(w->GridRows->index(0, BrcDeposit)) & Qt::ItemIsEditable);
    const QModelIndex cell = w->GridRows->index(1, BrcClearDt);
    w->Grid->setCurrentIndex(cell);
    w->Grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(w->Grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setText("05.05.2024");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->GridRows->cellText(1, BrcClearDt), "05-05-2024");
    EXPECT_EQ(w->txtX3->text(), "0.00");
    EXPECT_EQ(w->txtX4->text(), "-1000.00");
    EXPECT_EQ(count("Voucher"), 2);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE OD2 = '2024-05-05'").toInt(), 1);

    w->cmdPrint_Click();
    const QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].value("t16").toString(), "Bank Reconcilation Statment of State Bank");
    EXPECT_EQ(got[0].value("t17").toString(), "From 01-04-2024 To 31-03-2025");
    EXPECT_EQ(got[0].value("t6").toString(), "5000");
    EXPECT_EQ(got[0].value("t7").toString(), "");
    EXPECT_EQ(got[1].value("t4").toString(), "654321");
    EXPECT_EQ(got[1].value("t7").toString(), "2000");
    EXPECT_EQ(got[1].value("t8").toString(), "05-05-2024");
    EXPECT_TRUE(got[0].value("n1").isNull());

    // The date outlives the list and the window.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listYear(w);
    EXPECT_EQ(w->GridRows->cellText(1, BrcClearDt), "05-05-2024");
    EXPECT_EQ(w->txtX3->text(), "0.00");
    EXPECT_TRUE(msg.records().empty());
}

// The reconciliation is the Bank Entry row's: without its View the window does not open; with View
// alone the lines are listed, every clearing date typed is refused naming Modify and nothing is
// stored, and the print is refused naming Print. With Modify the date is stored.
TEST_F(BankRecoTest, TheReconciliationAsksTheRightsOfBankEntry) {
    at("Cheque Issued", 2000, QDate(2024, 5, 3), "654321");
    const auto cleared = [this] { return scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE OD2 IS NOT NULL").toInt(); };
    ASSERT_EQ(cleared(), 0);
    LoginWithOnly({}, {});
    EXPECT_EQ(ShowBankReconciliation(), nullptr);
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Bank, Right::View)});

    LoginWithOnly({{RightsArea::Bank, Right::View}}, {});
    msg->clear();
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listYear(w);
    ASSERT_EQ(w->GridRows->rowCount(), 1);
    typeRecoClearDate(w, 0, "05-05-2024");
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Bank, Right::Modify)});
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "");
    EXPECT_EQ(w->txtX3->text(), "2000.00");
    EXPECT_EQ(cleared(), 0);
    msg->clear();
    w->cmdPrint_Click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Bank, Right::Print)});
    EXPECT_TRUE(ReadPrintingRows().isEmpty());

    LoginWithOnly({{RightsArea::Bank, Right::View}, {RightsArea::Bank, Right::Modify}}, {});
    msg->clear();
    typeRecoClearDate(w, 0, "06-05-2024");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("|").toStdString();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE OD2 = '2024-05-06'").toInt(), 1);
}

// The statement is as on the period's last day: a cheque the bank cleared after it still waits
// there (the year-end statement shows it waiting), while the list shows its clearing date; cleared
// on or before that day it counts as cleared.
TEST_F(BankRecoTest, AClearingAfterTheLastDayStillWaitsInTheStatement) {
    clear(at("Deposit Cash Into Bank", 5000, QDate(2024, 5, 2)), "2024-05-06");
    at("Cheque Issued", 2000, QDate(2025, 3, 20), "456789");
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listYear(w);
    ASSERT_EQ(w->GridRows->rowCount(), 2);
    const auto statement = [&] {
        return QStringList{w->txtV1->text(), w->txtV2->text(), w->txtX1->text(),
                           w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    };
    const auto typeClearDate = [&](const char* typed) { typeRecoClearDate(w, 1, typed); };
    // Books 1000 + 5000 - 2000; the bank has paid the cheque only after the year's last day.
    typeClearDate("05-04-2025");
    EXPECT_EQ(w->GridRows->cellText(1, BrcClearDt), "05-04-2025");
    const QStringList waiting{"5000.00", "2000.00", "4000.00", "0.00", "2000.00", "6000.00"};
    EXPECT_EQ(statement(), waiting);
    listYear(w);
    EXPECT_EQ(w->GridRows->cellText(1, BrcClearDt), "05-04-2025");
    EXPECT_EQ(statement(), waiting);
    // The rows' own statement as on the same day agrees; without a day every date counts.
    w->GridRows->fetchAll();
    const BankRecoTotals asOn =
        bankRecoTotals(w->GridRows->rows(), Amount::fromStored(1000), QDate(2025, 3, 31));
    EXPECT_EQ(asOn.waitingIssued.format00(), "2000.00");
    EXPECT_EQ(asOn.bank().format00(), "6000.00");
    EXPECT_EQ(bankRecoTotals(w->GridRows->rows()).waitingIssued.format00(), "0.00");
    // The print shows the date the bank gave.
    w->cmdPrint_Click();
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].value("t8").toString(), "05-04-2025");

    // Cleared on the last day itself, or before it: cleared in the statement.
    for (const char* day : {"31-03-2025", "25-03-2025"}) {
        SCOPED_TRACE(day);
        typeClearDate(day);
        EXPECT_EQ(statement(), (QStringList{"5000.00", "2000.00", "4000.00", "0.00", "0.00", "4000.00"}));
    }
    // A statement to a day between the entry and its clearing shows it waiting.
    w->dtpToDate->setDate(QDate(2025, 3, 24));
    w->cmdOK_Click();
    EXPECT_EQ(w->GridRows->cellText(1, BrcClearDt), "25-03-2025");
    EXPECT_EQ(w->txtX3->text(), "2000.00");
    EXPECT_TRUE(msg.records().empty());
}

// The cheque date column shows its dates as the rest of the list, "dd-MM-yyyy", whether the
// window that wrote the cheque stored it as typed or as a date; in the print too.
TEST_F(BankRecoTest, ChequeDatesShowInTheListsOwnDateForm) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {{"20-05-2024", "20-05-2024"}, {"2024-12-16", "16-12-2024"}, {"", ""}, {"next week", "next week"}};
    int day = 2;
    for (const Case& c : cases) {
        const qint64 id = at("Cheque Issued", 100, QDate(2024, 5, day++), "654321");
        exec(db(), "UPDATE Voucher SET ChequeDate = ? WHERE VoucherID = ?", {c.stored, id});
    }
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listYear(w);
    ASSERT_EQ(w->GridRows->rowCount(), 4);
    w->cmdPrint_Click();
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(w->GridRows->cellText(i, BrcChqDt), cases[i].shown);
        EXPECT_EQ(printed[i].value("t5").toString(), cases[i].shown);
    }
}

TEST_F(BankRecoTest, ClearingDatesAreStoredOnceCheckedAndRefusedBeforeTheEntry) {
    const qint64 deposit = at("Deposit Cash Into Bank", 5000, QDate(2024, 5, 2));
    struct Case {
        const char* name;
        QDate loaded, cleared;
        const char* storedBefore;  // OD2 stored before the call
        const char* refusal;       // empty: stored
        const char* storedAfter;
    };
    const Case cases[] = {
        {"a date on the entry's day", {}, {2024, 5, 2}, nullptr, "", "2024-05-02"},
        {"a later one over it", {2024, 5, 2}, {2024, 5, 9}, "2024-05-02", "", "2024-05-09"},
        {"emptied", {2024, 5, 9}, {}, "2024-05-09", "", nullptr},
        {"before the entry", {}, {2024, 5, 1}, nullptr, "before", nullptr},
        {"changed elsewhere since loaded", {}, {2024, 5, 9}, "2024-05-04", "changed", "2024-05-04"},
        {"loaded with a date, emptied elsewhere", {2024, 5, 4}, {2024, 5, 9}, nullptr, "changed", nullptr},
    };
    const BankRecoLine line = bankLinesOf(deposit).value(0);
    ASSERT_EQ(line.bankId, kBkState);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "UPDATE Ledger SET OD2 = ? WHERE LineKey = ?", {c.storedBefore ? QVariant(c.storedBefore) : QVariant(), line.key});
        QString refusal;
        try {
            storeClearingDate(line, c.loaded, c.cleared);
        } catch (const PostingRefused& e) {
            refusal = e.message();
        }
        if (QString(c.refusal) == "before")
            EXPECT_EQ(refusal, clearDateBeforeEntryText(QDate(2024, 5, 1), QDate(2024, 5, 2)));
        else if (QString(c.refusal) == "changed")
            EXPECT_EQ(refusal, clearDateChangedText());
        else
            EXPECT_EQ(refusal, "");
        const QVariant stored = scalar(db(), "SELECT OD2 FROM Ledger WHERE LineKey = ?", {line.key});
        EXPECT_EQ(stored.isNull() ? QString("null") : stored.toString(), c.storedAfter ? c.storedAfter : "null");
    }
    // A line that is gone, or no longer the one loaded (its voucher saved again with another
    // amount under the same row).
    BankRecoLine gone = line;
    gone.key = 987654;
    EXPECT_THROW(storeClearingDate(gone, {}, QDate(2024, 5, 3)), PostingRefused);
    BankRecoLine other = line;
    other.amount = Amount::fromStored(5100);
    EXPECT_THROW(storeClearingDate(other, {}, QDate(2024, 5, 3)), PostingRefused);
    EXPECT_TRUE(scalar(db(), "SELECT OD2 FROM Ledger WHERE LineKey = ?", {line.key}).isNull());
}

TEST_F(BankRecoTest, ARefusedCellIsToldOnceAndTheUserMovesOn) {
    at("Deposit Cash Into Bank", 5000, QDate(2024, 5, 2));
    at("Cheque Issued", 2000, QDate(2024, 5, 3), "654321");
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listYear(w);
    const QModelIndex first = w->GridRows->index(0, BrcClearDt);
    const QModelIndex second = w->GridRows->index(1, BrcClearDt);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    for (const char* typed : {"45-45-2024", "01-05-2024"}) {  // no date; a date before the entry
        SCOPED_TRACE(typed);
        msg.clear();
        w->Grid->setCurrentIndex(first);
        w->Grid->edit(first);
        auto* editor = qobject_cast<QLineEdit*>(w->Grid->indexWidget(first));
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        ASSERT_EQ(msg.texts().size(), 1);
        // The cell is open again with the text; leaving it as it is moves on without a word.
        editor = qobject_cast<QLineEdit*>(w->Grid->indexWidget(first));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), typed);
        w->Grid->setCurrentIndex(second);
        settle();
        EXPECT_EQ(msg.texts().size(), 1);
        EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "");
        EXPECT_EQ(w->Grid->currentIndex(), second);
        if (auto* other = qobject_cast<QLineEdit*>(w->Grid->indexWidget(second)))
            QTest::keyClick(other, Qt::Key_Escape);
        settle();
    }
    EXPECT_TRUE(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE OD2 IS NOT NULL").toInt() == 0);
}

TEST_F(BankRecoTest, ColumnsShareAWideListAfterOk) {
    at("Deposit Cash Into Bank", 5000, QDate(2024, 5, 2));
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    const QVector<int> designed = [&] {
        QVector<int> v;
        for (int i = 0; i < w->GridRows->columnCount(); ++i)
            v << w->Grid->columnWidth(i);
        return v;
    }();
    w->resize(w->width() + 400, w->height());
    QApplication::processEvents();
    listYear(w);
    int used = 0;
    for (int i = 0; i < w->GridRows->columnCount(); ++i) {
        if (w->Grid->isColumnHidden(i))
            continue;
        used += w->Grid->columnWidth(i);
        EXPECT_GT(w->Grid->columnWidth(i), designed[i]) << i;
    }
    // The columns fill the list, leaving room for a vertical scroll bar but needing no horizontal one.
    const int bar = w->Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w->Grid);
    EXPECT_LE(used, w->Grid->viewport()->width() - bar);
    EXPECT_GE(used, w->Grid->viewport()->width() - bar - w->GridRows->columnCount());
}

TEST_F(BankRecoTest, ARefusedClearingDateIsToldWithItsReasonAndKeptForMending) {
    at("Deposit Cash Into Bank", 5000, QDate(2024, 5, 2));
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listYear(w);
    ASSERT_EQ(w->GridRows->rowCount(), 1);
    const QModelIndex cell = w->GridRows->index(0, BrcClearDt);
    const auto editor = [&] { return qobject_cast<QLineEdit*>(w->Grid->indexWidget(cell)); };
    // The view commits a cell on Enter through a queued call, and the refusal reopens it the same way.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };

    // Each refusal says why: a text that names no day is plainly no date, and a date before the
    // entry is not a clearing date of it. The cell reads a date as a date box does: with
    // separators or as digits alone, a short year, a day and month in the financial year's year.
    struct Case { const char* typed; const char* kept; const char* told; };
    const Case cases[] = {
        {"32-13-2024", "", "Date not valid!!!"},  // no such day: told, the text stays in the open cell
        {"31-02-2024", "", "Date not valid!!!"},
        {"31022024", "", "Date not valid!!!"},
        {"310224", "", "Date not valid!!!"},
        {"0605", "", "Date not valid!!!"},        // four digits: neither form
        {"6", "", "Date not valid!!!"},
        {"01-05-2024", "",
         "Date not valid!!!\n\n01-05-2024 lies before the entry date 02-05-2024: the clearing date can not be before it."},
        {"010524", "",
         "Date not valid!!!\n\n01-05-2024 lies before the entry date 02-05-2024: the clearing date can not be before it."},
        {"6-5-24", "06-05-2024", nullptr},
        {"070524", "07-05-2024", nullptr},
        {"8.5", "08-05-2024", nullptr},
        {"06.05.2024", "06-05-2024", nullptr},
        {"07052024", "07-05-2024", nullptr},
        {"", "", nullptr},                        // emptying the cell is allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        msg.clear();
        w->Grid->setCurrentIndex(cell);
        w->Grid->edit(cell);
        ASSERT_NE(editor(), nullptr);
        editor()->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(editor(), Qt::Key_Return);
        settle();
        EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), QString::fromLatin1(c.kept));
        if (c.told) {
            EXPECT_EQ(msg.texts(), QStringList{QString::fromLatin1(c.told)});
            ASSERT_NE(editor(), nullptr);
            EXPECT_EQ(editor()->text(), QString::fromLatin1(c.typed));
            QTest::keyClick(editor(), Qt::Key_Escape);
            settle();
        } else {
            EXPECT_TRUE(msg.records().empty());
        }
    }
    EXPECT_EQ(w->txtX2->text(), "5000.00");
}

// A clearing date typed as offices type it, the digits alone with a short year, clears its line as
// the same date typed in full does. 5,000 paid into HDFC Bank in cash on 15-11-2024: cleared on
// 18-11-2024 nothing waits, and the bank's balance is the books' 5,000.00 (HDFC brings in none).
// A day the calendar lacks is refused, and the line keeps the date it had.
TEST_F(BankRecoTest, AClearingDateTypedAsDigitsClearsItsLine) {
    BankEntryInput cash = entry("Deposit Cash Into Bank", 5000);
    cash.entryDate = QDate(2024, 11, 15);
    cash.bank = AccountPick{kBkHdfc, "HDFC Bank"};
    const qint64 deposit = BankPosting::save(cash);
    ScriptedMsg msg;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    listRecoBank(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
    ASSERT_EQ(w->GridRows->rowCount(), 1);
    const auto statement = [&] {
        return QStringList{w->txtV1->text(), w->txtV2->text(), w->txtX1->text(),
                           w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    };
    EXPECT_EQ(statement(), (QStringList{"5000.00", "0.00", "5000.00", "5000.00", "0.00", "0.00"}));

    typeRecoClearDate(w, 0, "181124");
    EXPECT_TRUE(msg.records().empty()) << msg.texts().join("|").toStdString();
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "18-11-2024");
    EXPECT_EQ(clearedOn(deposit, kBkHdfc), "2024-11-18");
    const QStringList cleared{"5000.00", "0.00", "5000.00", "0.00", "0.00", "5000.00"};
    EXPECT_EQ(statement(), cleared);
    // The list read again shows the stored date and the same statement.
    w->cmdOK_Click();
    EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "18-11-2024");
    EXPECT_EQ(statement(), cleared);

    // The full forms are stored as before; 31-11 is no day, and the line keeps its date.
    struct Case { const char* typed; const char* kept; const char* stored; };
    const Case cases[] = {
        {"19-11-2024", "19-11-2024", "2024-11-19"},
        {"18112024", "18-11-2024", "2024-11-18"},
        {"20/11/24", "20-11-2024", "2024-11-20"},
        {"18-11-2024", "18-11-2024", "2024-11-18"},
        {"311124", "18-11-2024", "2024-11-18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        msg.clear();
        typeRecoClearDate(w, 0, c.typed);
        EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), c.kept);
        EXPECT_EQ(clearedOn(deposit, kBkHdfc), c.stored);
        if (std::string(c.typed) == "311124") {
            EXPECT_EQ(msg.texts(), QStringList{"Date not valid!!!"});
            auto* again = qobject_cast<QLineEdit*>(w->Grid->indexWidget(w->GridRows->index(0, BrcClearDt)));
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text(), "311124");
            QTest::keyClick(again, Qt::Key_Escape);
            QApplication::processEvents();
        } else {
            EXPECT_TRUE(msg.records().empty()) << msg.texts().join("|").toStdString();
        }
    }
    EXPECT_EQ(statement(), cleared);
}

TEST_F(BankRecoTest, TypedDatesTakeTheFinancialYear) {
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    w->txtFromDate->setFocus();
    w->txtFromDate->setText("15.08");
    pressKey(w->txtFromDate, Qt::Key_Return);
    EXPECT_EQ(w->txtFromDate->text(), "15-08-2024");
    w->txtToDate->setText("10-02");
    pressKey(w->txtToDate, Qt::Key_Return);
    EXPECT_EQ(w->txtToDate->text(), "10-02-2025");
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    // Enter in the bank box moves to the From box.
    w->cboAccountName->setFocus();
    pressKey(w->cboAccountName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txtFromDate);
}

// Qt's warnings that the list met an editor it does not hold, caught while a test runs.
class ForeignEditorWarnings {
public:
    ForeignEditorWarnings() {
        s_heard.clear();
        s_previous = qInstallMessageHandler(&ForeignEditorWarnings::hear);
    }
    ~ForeignEditorWarnings() { qInstallMessageHandler(s_previous); }
    ForeignEditorWarnings(const ForeignEditorWarnings&) = delete;
    ForeignEditorWarnings& operator=(const ForeignEditorWarnings&) = delete;
    static QStringList heard() { return s_heard; }

private:
    static void hear(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains("editor that does not belong to this view"))
            s_heard << text;
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline QStringList s_heard;
    static inline QtMessageHandler s_previous = nullptr;
};

// A list read again with OK leaves no editor of its earlier rows behind: a date typed into the
// open cell and OK run at once (as its shortcut or the list's own reading would) lands on the
// line it was typed on, as does a date typed after, and the list meets no editor it does not hold.
TEST_F(BankRecoTest, DatesTypedAcrossOkLandOnTheirOwnLines) {
    const qint64 deposit = at("Deposit Cash Into Bank", 5000, QDate(2024, 5, 2));
    const qint64 first = at("Cheque Issued", 2000, QDate(2024, 5, 3), "654321");
    const qint64 second = at("Cheque Issued", 700, QDate(2024, 5, 4), "654322");
    ScriptedMsg msg;
    ForeignEditorWarnings warnings;
    QPointer<frmBankReconciliation> w = ShowBankReconciliation();
    ASSERT_TRUE(showActive(w));
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    // Types into a line's clearing date cell, leaving it open with the focus in it.
    const auto typeOn = [&](int row, const char* typed) {
        const QModelIndex cell = w->GridRows->index(row, BrcClearDt);
        w->Grid->setCurrentIndex(cell);
        settle();
        auto* editor = qobject_cast<QLineEdit*>(w->Grid->indexWidget(cell));
        if (!editor)
            return false;
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        return QApplication::focusWidget() == editor;
    };
    const auto ok = [&] {
        w->cmdOK_Click();
        settle();
    };
    const auto clearedOn = [&](qint64 id) {
        return scalar(db(), "SELECT OD2 FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kBkState}).toString();
    };
    listYear(w);
    settle();
    ASSERT_EQ(w->GridRows->rowCount(), 3);
    // The list opens its first line's cell; OK again stores nothing from it.
    ASSERT_NE(w->Grid->indexWidget(w->GridRows->index(0, BrcClearDt)), nullptr);
    ok();
    ASSERT_TRUE(typeOn(1, "05.05.2024"));
    ok();
    EXPECT_EQ(clearedOn(first), "2024-05-05");
    for (const char* typed : {"07.05.2024", "08.05.2024"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(typeOn(2, typed));
        ok();
        ASSERT_EQ(w->GridRows->rowCount(), 3);
        EXPECT_EQ(w->GridRows->cellText(0, BrcClearDt), "");
        EXPECT_EQ(w->GridRows->cellText(1, BrcClearDt), "05-05-2024");
        EXPECT_EQ(w->GridRows->cellText(2, BrcClearDt), QString(typed).replace('.', '-'));
        // The statement counts both cheques cleared.
        EXPECT_EQ(w->txtX3->text(), "0.00");
    }
    // A date typed and left with Enter after those OKs goes to its line too.
    ASSERT_TRUE(typeOn(2, "09.05.2024"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(w->GridRows->cellText(2, BrcClearDt), "09-05-2024");
    EXPECT_EQ(clearedOn(deposit), "");
    EXPECT_EQ(clearedOn(first), "2024-05-05");
    EXPECT_EQ(clearedOn(second), "2024-05-09");
    w->close();
    settle();
    EXPECT_EQ(warnings.heard(), QStringList());
    EXPECT_TRUE(msg.records().empty());
}

// The row of the list showing a voucher's line whose remarks are the text given; -1 when none.
int recoRowOf(frmBankReconciliation* w, qint64 voucherId, const QString& remarks) {
    w->GridRows->fetchAll();
    for (int r = 0; r < w->GridRows->rowCount(); ++r)
        if (w->GridRows->cellInteger(r, BrcId) == voucherId && w->GridRows->cellText(r, BrcRemarks) == remarks)
            return r;
    return -1;
}

// 10,000 paid into HDFC Bank on 05-11 (cleared 06-11); on 15-11 2,000 paid to Ravi Kumar by two
// HDFC Bank cheques of 1,000, "Chq 100201" and "Chq 100202" typed in the lines' narrations. The
// reconciliation lists November; meanwhile another copy of the program on the same file reopens the
// payment in its voucher window and saves it again (this list is not told), its lines mended or put
// back in another order. 18-11 typed on the list's "Chq 100201" row
// goes on that line, under its key, and never on 100202, also where the two name no cheque and are
// alike in all the list shows, and where the cheques are deleted and typed again (each is the line
// it was). Only lines deleted and typed again that the save can not tell apart (two naming no
// cheque) are other lines: the date is refused with the changed-entry text, nothing stored, and the
// list read again, where the date typed on the first row as it stands now is stored. By hand:
// books 10,000 - 2,000 = 8,000, the other line's 1,000 waits, bank 9,000.
TEST_F(BankRecoTest, ADateTypedOnAListReadBeforeAReSaveStaysOnItsOwnCheque) {
    struct Case {
        const char* name;
        const char* first;   // the narrations of the two bank lines
        const char* second;
        const char* mended;  // the first line taken back and put in again with this text: it goes last
        bool swapped;        // else: the two lines taken out and put back in the other order
        bool retyped;        // the two lines deleted and typed again in the other order
        bool otherLines;     // and so other lines: the save can not tell them apart
    };
    const Case cases[] = {
        {"two lines naming no cheque, put back in the other order", "", "", nullptr, true, false, false},
        {"twin cheques in a form read as no cheque, put back in the other order", "Cheque Number 451",
         "Cheque Number 452", nullptr, true, false, false},
        {"100201's text mended, it goes last", "Chq 100201", "Chq 100202", "Chq 100201 Rent", false, false, false},
        {"the cheques put back in the other order", "Chq 100201", "Chq 100202", nullptr, true, false, false},
        {"saved again as it was", "Chq 100201", "Chq 100202", nullptr, false, false, false},
        {"the cheques deleted and typed again in the other order", "Chq 100201", "Chq 100202", nullptr, false, true,
         false},
        {"two lines naming no cheque, deleted and typed again", "", "", nullptr, false, true, true},
    };
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeOpenWindows();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        BankEntryInput in = entry("Deposit Cash Into Bank", 10000);
        in.entryDate = QDate(2024, 11, 5);
        in.bank = AccountPick{kBkHdfc, "HDFC Bank"};
        clearBankLines(BankPosting::save(in), QDate(2024, 11, 6));
        frmPayment* p = ShowPaymentWindow("Payment");
        ASSERT_TRUE(showActive(p));
        p->dtpDate->setDate(QDate(2024, 11, 15));
        typeVoucherLine(p, "D", "Ravi Kumar", "2000", "Rent");
        typeVoucherLine(p, "C", "HDFC Bank", "1000", c.first);
        typeVoucherLine(p, "C", "HDFC Bank", "1000", c.second);
        msg->clear();
        p->cmdSave_Click();
        ASSERT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
        const qint64 payment = p->txtVoucherID->text().toLongLong();
        ASSERT_NE(payment, 0);
        const QVector<BankRecoLine> lines = bankLinesOf(payment, kBkHdfc);
        ASSERT_EQ(lines.size(), 2);

        // The list of November, read before the re-save.
        QPointer<frmBankReconciliation> w = ShowBankReconciliation();
        ASSERT_TRUE(showActive(w));
        listRecoBank(w, "HDFC Bank", QDate(2024, 11, 1), QDate(2024, 11, 30));
        const int listed = recoRowOf(w, payment, c.first);
        ASSERT_GE(listed, 0);
        // The first line's row in Ledger, as the list loaded it.
        ASSERT_EQ(w->GridRows->row(listed).roles.value(kBankRecoLineRole).toLongLong(), lines[0].key);

        // Another copy of the program on the same file reopens the payment and saves it again; this
        // list is not told.
        p = ShowPaymentWindow("Payment");
        ASSERT_TRUE(p->loadVoucher(payment));
        ASSERT_EQ(p->Lvw1Rows->rowCount(), 3);
        if (c.mended) {
            // The clerk double-clicks the first cheque's line, mends its text and puts it in again.
            p->Lvw1->scrollTo(p->Lvw1Rows->index(1, 2));
            const QPoint at = p->Lvw1->visualRect(p->Lvw1Rows->index(1, 2)).center();
            QTest::mouseClick(p->Lvw1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(p->Lvw1->viewport(), Qt::LeftButton, {}, at);
            settle();
            ASSERT_EQ(p->cboShortNarration->currentText(), c.first);
            p->cboShortNarration->setEditText(c.mended);
            QTest::keyClick(p->cboShortNarration, Qt::Key_Return);
            settle();
            ASSERT_EQ(p->Lvw1Rows->cellText(2, 5), c.mended);
        } else if (c.swapped) {
            // Each line double-clicked and put back with Enter, the second cheque's first.
            p->Lvw1_DblClick(2);
            QTest::keyClick(p->cboShortNarration, Qt::Key_Return);
            p->Lvw1_DblClick(1);
            QTest::keyClick(p->cboShortNarration, Qt::Key_Return);
            settle();
            ASSERT_EQ(p->Lvw1Rows->cellText(1, 5), c.second);
            ASSERT_EQ(p->Lvw1Rows->cellText(2, 5), c.first);
        } else if (c.retyped) {
            while (p->Lvw1Rows->rowCount() > 0) {
                p->Lvw1->setCurrentIndex(p->Lvw1Rows->index(0, 2));
                QTest::keyClick(p->Lvw1, Qt::Key_Delete);
            }
            typeVoucherLine(p, "D", "Ravi Kumar", "2000", "Rent");
            typeVoucherLine(p, "C", "HDFC Bank", "1000", c.second);
            typeVoucherLine(p, "C", "HDFC Bank", "1000", c.first);
        }
        msg->clear();
        saveUntold([p] { p->cmdSave_Click(); });
        ASSERT_EQ(msg->texts(), QStringList{"Payment Entry Saved"});
        const QString firstNow = c.mended ? c.mended : c.first;
        // The first line keeps its key unless it is another line now.
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE LineKey = ?", {lines[0].key}).toInt(),
                  c.otherLines ? 0 : 1);

        // 18-11 typed on the row the list shows for the first cheque.
        msg->clear();
        typeRecoClearDate(w, listed, "18-11-2024");
        settle();
        const auto clearedOf = [&](const QString& narration) {
            return scalar(db(), "SELECT IFNULL(OD2, 'none') FROM Ledger WHERE VoucherID = ? AND AccountID = ? AND OM6 LIKE ?",
                          {payment, kBkHdfc, narration + "%"})
                .toString();
        };
        // Never on the other cheque.
        if (*c.first) {
            EXPECT_EQ(clearedOf(c.second), "none");
        }
        if (c.otherLines) {
            EXPECT_EQ(msg->texts(), QStringList{clearDateChangedText()});
            EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND OD2 IS NOT NULL", {payment}).toInt(), 0);
            // The list read again; the line the cell stood on is gone.
            const int now = recoRowOf(w, payment, firstNow);
            ASSERT_GE(now, 0);
            EXPECT_FALSE(w->Grid->currentIndex().isValid());
            EXPECT_EQ(w->GridRows->cellText(now, BrcClearDt), "");
            msg->clear();
            typeRecoClearDate(w, now, "18-11-2024");
            settle();
        }
        EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join('|').toStdString();
        if (*c.first) {
            EXPECT_EQ(clearedOf(c.first), "2024-11-18");
            EXPECT_EQ(clearedOf(c.second), "none");
        } else if (c.otherLines) {
            // Read again: the date goes to the line the first row now shows.
            EXPECT_EQ(clearedOn(payment, kBkHdfc), "2024-11-18 none");
        } else {
            // Alike in all the list shows: the date goes to the line the list loaded, which now
            // stands second.
            EXPECT_EQ(scalar(db(), "SELECT OD2 FROM Ledger WHERE LineKey = ?", {lines[0].key}).toString(), "2024-11-18");
            EXPECT_EQ(clearedOn(payment, kBkHdfc), "none 2024-11-18");
        }
        // The row as the list shows it: read again after a refusal, else as it was read.
        const int shown = recoRowOf(w, payment, c.otherLines ? firstNow : QString(c.first));
        ASSERT_GE(shown, 0);
        EXPECT_EQ(w->GridRows->cellText(shown, BrcClearDt), "18-11-2024");
        EXPECT_EQ((QStringList{w->txtV1->text(), w->txtV2->text(), w->txtX1->text(), w->txtX2->text(), w->txtX3->text(),
                               w->txtX4->text()}),
                  (QStringList{"10000.00", "2000.00", "8000.00", "0.00", "1000.00", "9000.00"}));
    }
}

}  // namespace
