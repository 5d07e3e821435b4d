/*
 * Checks the list of one accounts group with each account's closing balance on a date, along with
 * its totals, its printed report and the step from an account to its ledger. The fixture stores
 * accounts whose openings and ledger rows each try one part of the balance rule. Showing a group
 * loads the list and totals; printing copies the listed rows to the printing table, which the
 * report then reads. Rows must therefore be stored before a group is shown, and a later change in
 * the database is not seen until the list is loaded again.
 */
#include "masters/GroupDetails.h"
#include "masters/frmAccountsGroupDetails.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "platform/Home.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "reports/frmPrint1.h"
#include "support/Fixture.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The opening amount and side are variants so that a test can store NULL in either.
// AccountsGroupName is left unset; a test that needs it fills it in itself.
void addGroupAccount(qint64 id, const QString& name, qint64 group, const QVariant& opBal, const QVariant& dc) {
    insertRow(CompanyDb, "Account",
              {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group}, {"OpBal", opBal}, {"DC", dc}});
}

// Amount1 is negative for any side other than an exact "D", so a "d" row gets a negative Amount1
// although the list counts it as a debit. The expected balances follow Amount and DC, not Amount1.
void addLine(qint64 account, const QString& dc, double amount, const QString& date,
             const QString& kind = "Journal", int book = 0) {
    insertRow(CompanyDb, "Ledger",
              {{"VoucherID", 1},
               {"TranType", kind},
               {"EntryDate", date},
               {"AccountID", account},
               {"Amount", amount},
               {"DC", dc},
               {"Amount1", dc == "D" ? amount : -amount},
               {"ON5", book}});
}

// The three visible cells of a list row. The defaulted comparison lets whole lists be compared at
// once.
struct Shown {
    QString name, debit, credit;
    bool operator==(const Shown&) const = default;
};
// GoogleTest uses this operator to print rows when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << s.name.toStdString() << " | " << s.debit.toStdString() << " | " << s.credit.toStdString();
}

std::vector<Shown> shown(const TypedListModel* rows) {
    std::vector<Shown> out;
    for (int i = 0; i < rows->rowCount(); ++i)
        out.push_back({rows->cellText(i, 1), rows->cellText(i, 2), rows->cellText(i, 3)});
    return out;
}

}  // namespace

class GroupDetailsTest : public CompanyTest {
protected:
    // The base SetUp() has to come first, because the rows below go into the company database it
    // makes ready.
    void SetUp() override {
        CompanyTest::SetUp();
        // Sundry Debtors (16), as on 31-12-2024.
        addGroupAccount(100, "Alpha", 16, 1000.0, "D");  // 1000 + 500 - 200 = 1300 Dr
        addLine(100, "D", 500, "2024-05-01");
        addLine(100, "C", 200, "2024-06-01");
        addLine(100, "D", 999, "2025-01-15");                  // after the date
        addLine(100, "D", 70, "2024-07-01", "Stock Issue");     // kinds that never count
        addLine(100, "C", 80, "2024-07-01", "Stock Receive");
        addLine(100, "D", 90, "2024-07-01", "Simple Payment");
        addLine(100, "C", 60, "2024-07-01", "Simple Receipt");
        // Nothing but an exact "D" makes an opening a debit, so a missing side gives -300, listed
        // as 300.00 credit.
        addGroupAccount(101, "Beta", 16, 300.0, QVariant());    // no side: a credit opening
        addGroupAccount(102, "Gamma", 16, QVariant(), "D");     // no amount, a second-book debit
        // Dated on the closing day itself, so it also shows that the date is inclusive. The
        // missing opening counts as 0, giving 100 Dr.
        addLine(102, "D", 100, "2024-12-31", "Journal", 1);
        addGroupAccount(103, "Delta", 16, 0.0, "D");            // settled: left out
        addLine(103, "D", 400, "2024-08-01");
        addLine(103, "C", 400, "2024-09-01");
        // The opening counts as -50 and the "d" ledger row adds 20, which leaves -30, a credit of
        // 30.00.
        addGroupAccount(104, "Epsilon", 16, 50.0, "d");         // "d" is not "D": credit
        addLine(104, "d", 20, "2024-08-01");                    // the ledger side ignores letter case
        addGroupAccount(105, "Customer", 17, 500.0, "D");       // another group: not listed
    }

    void openFor(frmAccountsGroupDetails& w, qint64 group, const QString& name, const QDate& to) {
        w.showGroup(group, name, to);
    }
};

TEST_F(GroupDetailsTest, ListsTheGroupsAccountsWithTheirClosingBalances) {
    frmAccountsGroupDetails w;
    EXPECT_EQ(w.windowTitle(), "GROUP WISE");
    EXPECT_EQ(w.lblHeader->text(), "GROUP DETAILS");
    openFor(w, 16, "Sundry Debtors", QDate(2024, 12, 31));

    const std::vector<Shown> expected = {
        {"Alpha", "1300.00", ""},
        {"Beta", "", "300.00"},
        {"Epsilon", "", "30.00"},
        {"Gamma", "100.00", ""},
    };
    // Rows are ordered by name, not by key: Epsilon (104) stands before Gamma (102). Delta closes
    // at 0 and is not listed.
    EXPECT_EQ(shown(w.lv1Rows), expected);
    EXPECT_EQ(w.lv1Rows->cellText(0, 0), "100");
    EXPECT_TRUE(w.lv1->isColumnHidden(0));
    EXPECT_EQ(w.lv1Rows->headerData(2, Qt::Horizontal).toString(), "Debit ");
    // Debits are 1300 + 100 and credits 300 + 30; the balance is their difference, 1400 - 330 =
    // 1070, on the larger side.
    EXPECT_EQ(w.txtTotalDr->text(), "1400.00");
    EXPECT_EQ(w.txtTotalCr->text(), "330.00");
    EXPECT_EQ(w.txtBalance->text(), "1070.00 Dr.");
    EXPECT_TRUE(msg->records().empty());

    // A later date takes the later row in.
    w.dtpToDate->setDate(QDate(2025, 3, 31));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // The row of 15-01-2025 is now within the date: 1300 + 999 = 2299.
    EXPECT_EQ(shown(w.lv1Rows)[0], (Shown{"Alpha", "2299.00", ""}));
}

TEST_F(GroupDetailsTest, TotalsOfEmptyAndBalancedLists) {
    frmAccountsGroupDetails w;
    openFor(w, 9, "Profit & Loss", QDate(2024, 12, 31));  // no account of its own
    EXPECT_EQ(w.lv1Rows->rowCount(), 0);
    // With no rows the two totals read a plain "0", while the balance keeps its two decimals and
    // takes the credit side.
    EXPECT_EQ(w.txtTotalDr->text(), "0");
    EXPECT_EQ(w.txtTotalCr->text(), "0");
    EXPECT_EQ(w.txtBalance->text(), "0.00 Cr.");

    addGroupAccount(200, "Left", 12, 250.25, "D");
    addGroupAccount(201, "Right", 12, 250.25, "C");
    openFor(w, 12, "Bank Accounts", QDate(2024, 12, 31));
    EXPECT_EQ(w.txtTotalDr->text(), "250.25");
    EXPECT_EQ(w.txtTotalCr->text(), "250.25");
    // Equal totals leave a difference of nothing, which is also labelled credit; debit needs an
    // excess of debits.
    EXPECT_EQ(w.txtBalance->text(), "0.00 Cr.");

    // Each 0.125 becomes 0.13 before adding, so two of them make 0.26; adding first would give
    // 0.25. The balance is then 10.00 - 0.26 = 9.74 on the credit side.
    const GroupDetailTotals t = TotalGroupDetails({{1, "A", Amount::fromStored(0.125)},
                                                   {2, "B", Amount::fromStored(-10.0)},
                                                   {3, "C", Amount::fromStored(0.125)}});
    EXPECT_EQ(t.TotalDr, "0.26");  // each balance counts in paise
    EXPECT_EQ(t.TotalCr, "10.00");
    EXPECT_EQ(t.Balance, "9.74 Cr.");
}

// The closing is the signed opening plus debits less credits, with debit positive. The opening is
// positive only for an exact "D": 1000 "D" with 500 and 200 gives 1300, while "C", an empty side
// and "d" each give -1000. A NULL opening counts as 0.
TEST_F(GroupDetailsTest, ClosingBalanceRule) {
    struct Case {
        QVariant opBal;
        QString dc;
        double debits, credits, closing;
    };
    const Case cases[] = {
        {1000.0, "D", 500, 200, 1300},  {1000.0, "C", 0, 0, -1000}, {1000.0, "", 0, 0, -1000},
        {1000.0, "d", 0, 0, -1000},     {QVariant(), "D", 10, 0, 10}, {0.0, "D", 5, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupDetailClosing(c.opBal, c.dc, c.debits, c.credits), Amount::fromStored(c.closing))
            << c.dc.toStdString();
}

TEST_F(GroupDetailsTest, DatePickerKeepsToTheFinancialYear) {
    {
        frmAccountsGroupDetails w;
        EXPECT_EQ(w.dtpToDate->minimumDate(), QDate(2024, 4, 1));
        EXPECT_EQ(w.dtpToDate->maximumDate(), QDate(2025, 3, 31));
        EXPECT_EQ(w.dtpToDate->displayFormat(), "dd-MM-yyyy");
    }
    // The voucher with the lower number has the later date, so the check below shows that the date
    // decides and not the last voucher entered.
    insertRow(CompanyDb, "Voucher", {{"VoucherID", 1}, {"EntryDate", "2024-11-05"}});
    insertRow(CompanyDb, "Voucher", {{"VoucherID", 2}, {"EntryDate", "2024-10-01"}});
    // A second form is built after the vouchers are stored, because the starting date is already
    // set when the constructor returns.
    frmAccountsGroupDetails w;
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 11, 5));  // the latest voucher's date
}

TEST_F(GroupDetailsTest, PrintWritesOneRowPerListedAccountAndShowsTheReport) {
    frmAccountsGroupDetails w;
    openFor(w, 16, "SUNDRY DEBTORS", QDate(2024, 12, 31));
    w.dtpToDate->setDate(QDate(2025, 1, 10));  // the title takes the date shown at print time
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();

    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 4);
    const char* names[] = {"Alpha", "Beta", "Epsilon", "Gamma"};
    // Alpha stays at 1300 because its debit of 999 is dated 15-01-2025, after the new date as
    // well. The side without a balance is written as 0 here, although the list shows it blank.
    const double debit[] = {1300, 0, 0, 100};
    const double credit[] = {0, 300, 30, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]["n1"].toInt(), i + 1);
        EXPECT_EQ(rows[i]["t1"].toString(), names[i]);
        EXPECT_DOUBLE_EQ(rows[i]["n2"].toDouble(), debit[i]);
        EXPECT_DOUBLE_EQ(rows[i]["n3"].toDouble(), credit[i]);
        // The title and the company's details are repeated on each printed row.
        EXPECT_EQ(rows[i]["t17"].toString(), "SUNDRY DEBTORS AS ON Date : 10-01-2025");
        EXPECT_EQ(rows[i]["c1"].toString(), "Test Finance");
        EXPECT_EQ(rows[i]["c2"].toString(), "12 Main Road");
        EXPECT_EQ(rows[i]["c4"].toString(), "Pune");
        EXPECT_EQ(rows[i]["c6"].toString(), "9800000000");
        EXPECT_TRUE(rows[i]["t2"].isNull());
    }

    QPointer<frmPrint1> report = openWindow<frmPrint1>("frmPrint1");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->lblRPTFileName->text(), "RPT File :" + ReportTemplatePath("Trial Balance.rpt"));
    EXPECT_EQ(report->zoom(), 115);
    report->close();
    // No event loop is running here, so a deletion queued by close() would stay pending. Sending
    // the deferred deletes carries it out before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(GroupDetailsTest, PrintingAnEmptyListEmptiesPrinting) {
    // Puts a row in the printing table as an earlier report would, so the test can tell an emptied
    // table from one that was left untouched.
    PrintingWriter old;
    old.addRow({{"t1", "left over"}});
    old.commit();
    frmAccountsGroupDetails w;
    openFor(w, 9, "PROFIT & LOSS", QDate(2024, 12, 31));
    w.cmdPrint_Click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    // Either outcome is accepted for an empty list; a report window is only closed if one was
    // opened.
    if (QPointer<frmPrint1> report = openWindow<frmPrint1>("frmPrint1")) {
        report->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GroupDetailsTest, PdfHoldsTheGroupsRowsAndTotals) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // A missing tool fails the test instead of skipping it, so an unread PDF does not count as
    // checked.
    if (pdftotext.isEmpty())
        GTEST_FAIL() << "pdftotext is not installed: scripts/setup installs it (poppler-utils)";
    frmAccountsGroupDetails w;
    openFor(w, 16, "SUNDRY DEBTORS", QDate(2024, 12, 31));
    // Calls the steps under the print button directly, so the report goes to a file and not to a
    // window. The rows must be written before the export, which reads them from the printing
    // table.
    WriteGroupDetailsPrinting(w.listedRows(), GroupDetailsTitle(w.lblHeader->text(), w.dtpToDate->date()));
    const QString file = Home::path("group-details.pdf");
    ExportReportPdf(ReportTemplatePath(GroupDetailsTemplate), file);

    QProcess p;
    // "-layout" keeps the columns of the page in place, and the final "-" sends the text to
    // standard output, where it is read below.
    p.start(pdftotext, {"-layout", file, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"Test Finance", "SUNDRY DEBTORS AS ON Date : 31-12-2024", "Alpha", "Beta", "Epsilon", "Gamma",
                          "1300.00", "300.00", "30.00", "100.00", "Total", "1400.00", "330.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Delta closed at nothing and Customer belongs to group 17, so neither may reach the report.
    EXPECT_FALSE(text.contains("Delta"));
    EXPECT_FALSE(text.contains("Customer"));
}

TEST_F(GroupDetailsTest, EnterOrDoubleClickHandsTheAccountToTheLedger) {
    std::vector<GroupDetailsLedgerRequest> asked;
    // The opener is static and this one refers to the local list of requests, so it has to be
    // taken out again before that list goes out of scope.
    frmAccountsGroupDetails::setLedgerOpener([&](const GroupDetailsLedgerRequest& r) { asked.push_back(r); });
    // The request carries the group name stored with the account, which the fixture leaves empty.
    exec(CompanyDb, "UPDATE Account SET AccountsGroupName='Sundry Debtors' WHERE AccountID=101");
    frmAccountsGroupDetails w;
    openFor(w, 16, "Sundry Debtors", QDate(2024, 12, 31));
    w.lv1->setCurrentIndex(w.lv1Rows->index(1, 1));
    QTest::keyClick(w.lv1, Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1u);
    const GroupDetailsLedgerRequest& r = asked[0];
    EXPECT_EQ(r.AccountID, 101);
    EXPECT_EQ(r.AccountName, "Beta");
    EXPECT_EQ(r.AccountsGroupName, "Sundry Debtors");
    EXPECT_EQ(r.Header, "LEDGER : Beta");
    // The ledger is asked for the whole financial year, not for the period up to the date of the
    // list.
    EXPECT_EQ(r.Period, "01-04-2024 To : 31-03-2025");
    EXPECT_EQ(r.EntryType, "N.A");
    EXPECT_EQ(r.FromDate, QDate(2024, 4, 1));
    EXPECT_EQ(r.ToDate, QDate(2025, 3, 31));

    const QModelIndex gamma = w.lv1Rows->index(3, 1);
    w.lv1->setCurrentIndex(gamma);
    emit w.lv1->doubleClicked(gamma);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].AccountName, "Gamma");

    // An account deleted since the list was filled.
    exec(CompanyDb, "DELETE FROM Account WHERE AccountID=102");
    // The list still shows Gamma, but the account is looked up again: the opener is not called a
    // third time and a message appears instead.
    w.lv1_DrillDown();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(msg->records().size(), 1u);
    frmAccountsGroupDetails::setLedgerOpener({});
}

TEST_F(GroupDetailsTest, EscapeCloses) {
    // Closing deletes this form, so it must be on the heap; a local object would be destroyed
    // twice.
    auto* w = new frmAccountsGroupDetails;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmAccountsGroupDetails> guard(w);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    w->lv1->setFocus();
    QTest::keyClick(w->lv1, Qt::Key_Escape);
    // qWaitFor() keeps events running, which the deletion on closing needs; the guard turns null
    // once the form is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 120000));
}

// Zero and side of a closing balance are decided on paise: a remainder the doubles leave
// (5.55e-17) or below half a paisa (-0.004) is no balance and lists nothing.
TEST_F(GroupDetailsTest, ZeroAndSideDecidedOnPaise) {
    // The fixture has no account in this group, so only the five added here can be listed.
    const qint64 group = 555;
    addGroupAccount(500, "Remainder", group, 0.1 + 0.2, "D");
    addLine(500, "C", 0.3, "2024-05-01");
    // Confirms that plain doubles do leave a remainder here; otherwise the next check would prove
    // nothing about rounding to paise.
    ASSERT_NE(0.1 + 0.2 - 0.3, 0.0);  // the raw double is not zero
    EXPECT_TRUE(GroupDetailClosing(0.1 + 0.2, "D", 0.0, 0.3).isZero());
    addGroupAccount(501, "Under Half Paisa", group, 0.004, "C");
    addGroupAccount(502, "Half Paisa Dr", group, 0.005, "D");
    addGroupAccount(503, "Half Paisa Cr", group, 0.006, "C");
    addGroupAccount(504, "Negative Remainder", group, 0.3, "D");
    // The mirror of the first case: 0.3 less 0.1 + 0.2 leaves a tiny negative remainder, which
    // must not be listed as a credit.
    addLine(504, "C", 0.1 + 0.2, "2024-05-01");
    const QVector<GroupDetailRow> rows = LoadGroupDetails(group, QDate(2024, 12, 31));
    // The two remainders and 0.004 round to 0 paise and drop out; 0.005 and 0.006 each round to
    // one paisa and stay, ordered by name.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].AccountName, "Half Paisa Cr");
    EXPECT_EQ(rows[0].debitText(), "");
    EXPECT_EQ(rows[0].creditText(), "0.01");
    EXPECT_EQ(rows[1].AccountName, "Half Paisa Dr");
    EXPECT_EQ(rows[1].debitText(), "0.01");
    EXPECT_EQ(rows[1].creditText(), "");
}
