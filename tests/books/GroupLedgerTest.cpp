// The continuous ledgers of a group and of all accounts: rows, formats and balances, the choice
// of accounts, and the rows each print writes.
#include "books/BooksFixture.h"
#include "books/GroupLedger.h"
#include "books/frmAllLedger.h"
#include "books/frmGroupLedger.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "support/ScriptedMsg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class GroupLedgerTest : public BooksTest {
protected:
    static QStringList texts(const TypedListModel& m, int first, int columns) {
        QStringList out;
        for (int r = first; r < m.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << m.cellText(r, c);
            out << cells.join('|');
        }
        return out;
    }
};

// Party A: a zero opening, an entry on the From date, a balance back to zero, an entry on the To
// date and one after it, a second-book entry; Party B: no entry at all. The account of a group below
// the chosen one is listed with it.
TEST_F(GroupLedgerTest, GroupLedgerRowsFollowEachAccount) {
    insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 62}, {"AccountsGroupName", "Sub Debtors"}, {"UnderGroupID", 16}});
    insertRow(db(), "Account", {{"AccountID", 8301}, {"AccountName", "Sub Party"}, {"AccountsGroupID", 62}, {"OpBal", 5.0}, {"DC", "D"}});
    exec(db(), "UPDATE Account SET City = 'Pune' WHERE AccountID = ?", {kBkPartyA});
    exec(db(), "UPDATE Account SET OpBal = 250.5, DC = 'C' WHERE AccountID = ?", {kBkPartyB});
    exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kBkONeil});
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    ledger(1, "Journal", QDate(2024, 4, 10), kBkPartyA, "Party A", 100, "D");
    ledger(2, "Journal", QDate(2024, 4, 11), kBkPartyA, "Party A", 100, "C");
    ledger(3, "Quick Receipt", from, kBkPartyA, "Party A", 10.125, "D", "first");
    ledger(4, "Journal", QDate(2024, 5, 2), kBkPartyA, "Party A", 10.13, "C", "", 1);
    ledger(5, "Journal", to, kBkPartyA, "Party A", 40, "C");
    ledger(6, "Journal", QDate(2024, 6, 1), kBkPartyA, "Party A", 999, "D");

    const auto ledgers = LoadContinuousLedgers({ContinuousLedgerChoice::Group, 16}, from, to);
    TypedListModel m(GroupLedgerColumns());
    m.setRows(GroupLedgerRows(ledgers, from, to));
    const QString d10(10, '-'), d35(35, '-');
    EXPECT_EQ(joined(texts(m, 0, 8)), joined(QStringList({
        "|" + d10 + "|" + d10 + "|" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "|||Party A|From 01-05-2024 To 31-05-2024|||",
        "|" + d10 + "|" + d10 + "|" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "01-05-2024|||Opening Balance|||0.00|0.00 Cr.",
        "01-05-2024|Quick Receipt|||first|10.13||10.13 Dr.",
        "02-05-2024|Journal|||||10.13|0.00 Dr.",
        "31-05-2024|Journal|||||40.00|40.00 Cr.",
        d10 + "|" + d10 + "||" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "||||Total :|10.130|50.130|40.00 Cr.",
        d10 + "|" + d10 + "||" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "|||Party B|From 01-05-2024 To 31-05-2024|||",
        "|" + d10 + "|" + d10 + "|" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "01-05-2024|||Opening Balance|||250.50|250.50 Cr.",
        d10 + "|" + d10 + "||" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "||||Total :|0.000|0.000|250.50 Cr.",
        d10 + "|" + d10 + "||" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        // a group below the chosen one counts with it
        "|||Sub Party|From 01-05-2024 To 31-05-2024|||",
        "|" + d10 + "|" + d10 + "|" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "01-05-2024|||Opening Balance||5.00||5.00 Dr.",
        d10 + "|" + d10 + "||" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
        "||||Total :|0.000|0.000|5.00 Dr.",
        d10 + "|" + d10 + "||" + d35 + "|" + d35 + "|" + d10 + "|" + d10 + "|" + d10,
    })));

    const auto printed = GroupLedgerPrintRows(m, from, to, "Sundry Debtors");
    ASSERT_EQ(printed.size(), 6);  // the opening and entry rows
    EXPECT_EQ(printed[1].value("t1").toString(), "01-05-2024");
    EXPECT_EQ(printed[1].value("M1").toString(), "");
    EXPECT_DOUBLE_EQ(printed[1].value("N2").toDouble(), 10.13);
    EXPECT_EQ(printed[1].value("N4").toLongLong(), kBkPartyA);
    EXPECT_EQ(printed[1].value("T16").toString(), "Ledger of Party A : Pune");
    EXPECT_EQ(printed[1].value("t17").toString(), "From : 01-05-2024 To 31-05-2024");
    EXPECT_EQ(printed[1].value("T18").toString(), "Sundry Debtors");
    EXPECT_EQ(printed[0].value("T23").toString() + printed[0].value("T28").toString(), "DateBalance");
    EXPECT_FALSE(printed[0].value("N1").isValid());

    // A From date after the To date: no entries, the opening up to the From date.
    const auto reversed = LoadContinuousLedgers({ContinuousLedgerChoice::Group, 16}, QDate(2024, 6, 2), QDate(2024, 5, 1));
    ASSERT_EQ(reversed.size(), 3);
    EXPECT_TRUE(reversed[0].lines.isEmpty());
    EXPECT_EQ(reversed[0].opening.format00(), "959.00");
}

// "------ All Account ------": accounts with entries in the period, and every account but cash
// with an opening amount; one account by its key whatever its entries; short kinds.
TEST_F(GroupLedgerTest, AllLedgerChoosesAccountsAndShortensKinds) {
    cashOpening(500.0, "D");
    exec(db(), "UPDATE Account SET OpBal = 75, DC = 'D' WHERE AccountID = ?", {kBkRent});
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    ledger(1, "Quick Receipt", QDate(2024, 5, 3), kBkPartyA, "Party A", 100, "C");
    ledger(1, "Quick Receipt", QDate(2024, 5, 3), kBkBank, "State Bank", 100, "D");
    ledger(2, "Journal", QDate(2024, 4, 3), kBkPartyB, "Party B", 100, "D");  // before the period only

    QStringList chosen;
    for (const auto& a : LoadContinuousLedgers({ContinuousLedgerChoice::AllAccounts, 0}, from, to))
        chosen << a.name;
    EXPECT_EQ(joined(chosen), "Party A\nRent\nState Bank");
    const auto one = LoadContinuousLedgers({ContinuousLedgerChoice::OneAccount, kBkPartyB}, from, to);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].opening.format00(), "100.00");

    TypedListModel m(AllLedgerColumns());
    m.setRows(AllLedgerRows(LoadContinuousLedgers({ContinuousLedgerChoice::OneAccount, kBkPartyA}, from, to), from, to));
    ASSERT_EQ(m.rowCount(), 8);
    EXPECT_EQ(m.cellText(4, 2), "Rect");
    EXPECT_EQ(m.cellText(4, 9), "100.00 Cr.");
    EXPECT_EQ(m.cellText(6, 4) + "|" + m.cellText(6, 5) + "|" + m.cellText(6, 6) + "|" + m.cellText(6, 7) + "|" +
                  m.cellText(6, 8),
              "Total :|0|0.000|0.000|100.000");
    exec(db(), "UPDATE Account SET AccountName = 'Party A Renamed' WHERE AccountID = ?", {kBkPartyA});
    const auto printed = AllLedgerPrintRows(m, from, to);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].value("N1").toLongLong(), 0);
    EXPECT_EQ(printed[1].value("N1").toLongLong(), 1);
    EXPECT_EQ(printed[1].value("t2").toString(), "Rect");
    EXPECT_EQ(printed[1].value("T16").toString(), "Ledger of Party A Renamed");
    EXPECT_DOUBLE_EQ(printed[1].value("N3").toDouble(), 100.0);
}

// The windows: a group or an account chosen, OK, Print through the report window; Enter in the
// combo moves to the From box; a typed date takes the financial year.
TEST_F(GroupLedgerTest, WindowsLoadAndPrint) {
    ScriptedMsg msg;
    ledger(1, "Journal", QDate(2024, 5, 3), kBkPartyA, "Party A", 100, "D");
    frmGroupLedger g;
    showNow(&g);
    g.cboAccountName->setCurrentIndex(g.cboAccountName->findText("Sundry Debtors"));
    QTest::keyClick(g.cboAccountName, Qt::Key_Return);
    EXPECT_TRUE(g.txtFromDate->hasFocus());
    g.txtToDate->setText("31.5");
    QTest::keyClick(g.txtToDate, Qt::Key_Return);
    EXPECT_EQ(g.txtToDate->text(), "31-05-2024");
    g.cmdOK->click();
    QStringList heads;
    for (int r = 0; r < g.lv1Rows->rowCount(); ++r)
        if (g.lv1Rows->cellText(r, 4).startsWith("From "))
            heads << g.lv1Rows->cellText(r, 3);
    EXPECT_EQ(joined(heads), "O'Neil Traders\nParty A\nParty B");
    EXPECT_EQ(g.lv1Rows->rowCount(), 1 + 3 * 6 + 1);  // Party A, Party B, O'Neil
    g.cmdPrint->click();
    EXPECT_EQ(printingRows().size(), 4);
    ASSERT_NE(reportWindow(), nullptr);

    frmAllLedger a;
    showNow(&a);
    EXPECT_EQ(a.cboAccountName->itemText(0), "------ All Account ------");
    EXPECT_EQ(a.txtToDate->text(), "31-03-2025");
    a.cboAccountName->setCurrentIndex(a.cboAccountName->findText("O'Neil Traders"));
    a.cmdOK->click();
    EXPECT_EQ(a.lvw1Rows->rowCount(), 7);
    EXPECT_TRUE(msg.records().empty());
}

}  // namespace

namespace {

// The templates of the ledgers, the outstanding reports and the depreciation chart read.
// The group and all-ledger templates lay out the rows their prints write: the account's heading,
// its lines and its balances reach the page.
TEST_F(GroupLedgerTest, TheirTemplatesShowThePrintedRows) {
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    ledger(1, "Journal", QDate(2024, 5, 3), kBkPartyA, "Party A", 1234.5, "D", "first");
    ledger(2, "Journal", QDate(2024, 5, 9), kBkPartyA, "Party A", 34.25, "C");
    const auto ledgers = LoadContinuousLedgers({ContinuousLedgerChoice::Group, 16}, from, to);
    {
        TypedListModel m(GroupLedgerColumns());
        m.setRows(GroupLedgerRows(ledgers, from, to));
        WriteLedgerPrinting(GroupLedgerPrintRows(m, from, to, "Sundry Debtors"), false);
        const QString texts = LoadReport(ReportTemplatePath(QString::fromUtf8(GroupLedgerTemplate))).texts().join('|');
        EXPECT_TRUE(texts.contains("|GROUP LEDGER : Sundry Debtors|From : 01-05-2024 To 31-05-2024|")) << texts.toStdString();
        EXPECT_TRUE(texts.contains("|Ledger of Party A :|01-05-2024||Opening Balance|||0.00 Cr.|"
                                   "03-05-2024|Journal||1234.50||1234.50 Dr.|09-05-2024|Journal|||34.25|1200.25 Dr.|"
                                   "Total :|1234.50|34.25|"))
            << texts.toStdString();
    }
    {
        TypedListModel m(AllLedgerColumns());
        m.setRows(AllLedgerRows(ledgers, from, to));
        WriteLedgerPrinting(AllLedgerPrintRows(m, from, to), true);
        const QStringList texts = LoadReport(ReportTemplatePath(QString::fromUtf8(AllLedgerTemplate))).texts();
        for (const char* t : {"03-05-2024", "1234.50", "34.25"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " in " << texts.join('|').toStdString();
    }
}

TEST_F(GroupLedgerTest, TheirReportTemplatesRead) {
    for (const char* name : {GroupLedgerTemplate, AllLedgerTemplate, "Outstanding.rpt", "Outstanding Grouped.rpt",
                             "depriciationchart.rpt"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(LoadReport(ReportTemplatePath(QString::fromUtf8(name))));
    }
    EXPECT_NO_THROW(LoadReport(ProgramTemplatePath(QStringLiteral("Slips.rpt"))));
}

}  // namespace

namespace {

// The paged rows are the rows the whole ledger gives, whatever the size of the pages read.
TEST_F(GroupLedgerTest, PagedRowsMatchTheWholeLedger) {
    for (int d = 1; d <= 5; ++d) {
        ledger(d, "Journal", QDate(2024, 5, d), kBkPartyA, "Party A", 10 * d, "D");
        ledger(d, "Journal", QDate(2024, 5, d), kBkONeil, "O'Neil Traders", d, "C");
    }
    const QDate from(2024, 4, 1), to(2024, 5, 31);
    for (auto layout : {ContinuousLedgerLayout::Group, ContinuousLedgerLayout::All}) {
        const auto whole = LoadContinuousLedgers({ContinuousLedgerChoice::Group, 16}, from, to);
        TypedListModel all(layout == ContinuousLedgerLayout::Group ? GroupLedgerColumns() : AllLedgerColumns());
        all.setRows(layout == ContinuousLedgerLayout::Group ? GroupLedgerRows(whole, from, to) : AllLedgerRows(whole, from, to));
        for (int page : {1, 4, 7, 1000}) {
            SCOPED_TRACE(page);
            auto source = ContinuousLedgerRows(layout, {ContinuousLedgerChoice::Group, 16}, from, to);
            ASSERT_EQ(source->count(), all.rowCount());
            TypedListModel paged(all.columns());
            QVector<TypedRow> rows;
            for (int first = 0; first < source->count(); first += page)
                rows += source->fetch(first, page);
            paged.setRows(rows);
            EXPECT_EQ(joined(texts(paged, 0, all.columnCount())), joined(texts(all, 0, all.columnCount())));
        }
    }
}

}  // namespace
