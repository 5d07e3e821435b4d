// The trial balance window offscreen: its opening state and dates, the typed date boxes, the view
// dispatcher, the difference label, the drill-down of the grouped grid and its print.
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "books/frmLogBook.h"
#include "masters/frmAccountsGroupDetails.h"
#include "reports/frmPrint1.h"
#include "statements/TrialFixture.h"
#include "statements/frmTrial.h"
#include "support/PageCeiling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace hv;
using namespace hv::test;

namespace {

class TrialWindowTest : public TrialTest {
protected:
    void SetUp() override {
        TrialTest::SetUp();
        group(16, "Sundry Debtors");
        group(1, "Capital");
        account(1, "Owner", 1, 450.0, "C");
        account(2, "Zed Party", 16, 600.0, "D");
        account(3, "Alpha Party", 16, 150.0, "C");
        line(1, QDate(2024, 6, 1), 2, 400.0);
        line(1, QDate(2024, 6, 1), 1, -400.0);
        voucher(1, QDate(2024, 11, 20));
    }
    void TearDown() override {
        for (const char* name : {"frmTrial", "frmAccountsGroupDetails", "frmLogBook", "frmPrint1"})
            delete findWindow(QString::fromLatin1(name));
        TrialTest::TearDown();
    }
    frmTrial* open() {
        auto* w = showWindow<frmTrial>(QStringLiteral("frmTrial"));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static QAbstractItemModel* model(QTableView* grid) { return grid->model(); }
    static QString cell(QTableView* grid, int row, int column) {
        return grid->model()->index(row, column).data().toString();
    }
    static int rows(QTableView* grid) { return grid->model()->rowCount(); }
    // Moves the grouped grid onto the row of that caption and presses Enter on it.
    static void enterOn(frmTrial* w, const QString& head) {
        for (int r = 0; r < rows(w->GridClosingGrouped); ++r)
            if (cell(w->GridClosingGrouped, r, 0) == head) {
                w->GridClosingGrouped->setCurrentIndex(w->GridClosingGrouped->model()->index(r, 0));
                QTest::keyClick(w->GridClosingGrouped, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no row " << head.toStdString();
    }
};

TEST_F(TrialWindowTest, OpensOnTheYearToTheLatestVoucherWithNothingLoaded) {
    frmTrial* w = open();
    EXPECT_EQ(w->windowTitle(), "TRIAL BALANCE");
    EXPECT_EQ(w->lblHeader->text(), "TRIAL BALANCE");
    EXPECT_TRUE(w->cmdClosingTrial->isChecked());
    EXPECT_TRUE(w->chkGroups->isChecked());
    EXPECT_TRUE(w->chkHideZero->isChecked());
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(w->txtToDate->text(), "20-11-2024");
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 11, 20));
    for (QTableView* g : {w->GridClosingAlphabetical, w->GridClosingGrouped, w->GridOpeningAlphabetical,
                          w->GridOpeningGrouped})
        EXPECT_EQ(rows(g), 0);
    EXPECT_EQ(w->lblDiffrence->text(), "");
    // The hidden columns of the grids.
    EXPECT_TRUE(w->GridClosingGrouped->isColumnHidden(1));
    EXPECT_TRUE(w->GridClosingGrouped->isColumnHidden(4));
    EXPECT_TRUE(w->GridClosingGrouped->isColumnHidden(5));
    EXPECT_FALSE(w->GridClosingGrouped->isColumnHidden(2));
    // The left panel's check boxes show their whole captions.
    for (QCheckBox* c : {w->chkHideZero, w->chkGroups})
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
}

TEST_F(TrialWindowTest, ACompanyWithoutVouchersOpensWithBothDatesOnTheYearsFirstDay) {
    exec(db(), "DELETE FROM Voucher");
    frmTrial* w = open();
    EXPECT_EQ(w->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(w->txtToDate->text(), "01-04-2024");
}

struct TwDateCase {
    const char* typed;
    const char* box;  // nullptr: refused
    const char* says = "Date not valid!!!";  // the refusal
};

TEST_F(TrialWindowTest, TypedDatesTakeTheFinancialYearsYear) {
    frmTrial* w = open();
    const QVector<TwDateCase> cases = {
        {"15.6", "15-06-2024"}, {"15-2", "15-02-2025"},      {"31-3", "31-03-2025"}, {"1-4", "01-04-2024"},
        {"15-06-2024", "15-06-2024"}, {"10/01/2025", "10-01-2025"}, {"", nullptr}, {"--", nullptr},
        // A year typed outside the financial year is refused, never moved into it.
        {"15-06-2020", nullptr, "Date not valid!!!\n\n15-06-2020 lies outside the financial year 01-04-2024 To 31-03-2025."},
        {"10/01/2030", nullptr, "Date not valid!!!\n\n10-01-2030 lies outside the financial year 01-04-2024 To 31-03-2025."},
    };
    for (const TwDateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        msg->clear();
        w->txtFromDate->setFocus();
        w->txtFromDate->clear();
        QTest::keyClicks(w->txtFromDate, c.typed);
        const QDate before = w->dtpFromDate->date();
        QTest::keyClick(w->txtFromDate, Qt::Key_Return);
        if (c.box) {
            EXPECT_EQ(w->txtFromDate->text(), c.box);
            EXPECT_EQ(w->dtpFromDate->date(), QDate::fromString(c.box, "dd-MM-yyyy"));
            EXPECT_TRUE(w->txtToDate->hasFocus());
            EXPECT_TRUE(msg->texts().isEmpty());
        } else {
            EXPECT_EQ(msg->texts(), QStringList({c.says}));
            EXPECT_EQ(w->dtpFromDate->date(), before);
            EXPECT_TRUE(w->txtFromDate->hasFocus());
        }
    }
    // Enter in the To box moves on to OK; letters never reach a box.
    w->txtToDate->setFocus();
    w->txtToDate->clear();
    QTest::keyClicks(w->txtToDate, "3a0 -x9");
    EXPECT_EQ(w->txtToDate->text(), "30-9");
    QTest::keyClick(w->txtToDate, Qt::Key_Return);
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 9, 30));
    EXPECT_TRUE(w->cmdOK->hasFocus());
}

TEST_F(TrialWindowTest, DispatcherShowsTheChosenViewAndRunsItsLoader) {
    frmTrial* w = open();
    // A click on the pressed button does nothing.
    QTest::mouseClick(w->cmdClosingTrial, Qt::LeftButton);
    EXPECT_EQ(rows(w->GridClosingGrouped), 0);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->views->currentWidget(), w->fraClosingGrouped);
    EXPECT_TRUE(w->fraClosingGrouped->isVisible());
    EXPECT_FALSE(w->fraClosingAlphabetical->isVisible());
    EXPECT_EQ(cell(w->GridClosingGrouped, 0, 0), "Capital");
    EXPECT_EQ(cell(w->GridClosingGrouped, 0, 4), "Group");
    EXPECT_EQ(w->txtTotalDr->text(), "1000.00");
    EXPECT_EQ(w->txtTotalCr->text(), "1000.00");
    // Unticking "Show in Groups" alone changes nothing until OK.
    w->chkGroups->setChecked(false);
    EXPECT_EQ(w->views->currentWidget(), w->fraClosingGrouped);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->views->currentWidget(), w->fraClosingAlphabetical);
    EXPECT_EQ(rows(w->GridClosingAlphabetical), 3);
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 0, 0), "Alpha Party");
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 0, 3), "150.00");
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 2, 2), "1000.00");
    EXPECT_EQ(w->txtTotalDr1->text(), "1000.00");
    EXPECT_FALSE(w->ProgressBar1->isVisible());
    // The opening view by its button.
    QTest::mouseClick(w->cmdOpeningTrial, Qt::LeftButton);
    EXPECT_EQ(w->views->currentWidget(), w->fraOpeningAlphabetical);
    EXPECT_EQ(rows(w->GridOpeningAlphabetical), 3);
    EXPECT_EQ(w->GridOpeningAlphabetical->model()->headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(w->lblDiffrence1->text(), "");
    EXPECT_EQ(w->txtTotalDrOpenAlpha->text(), "600.00");
    EXPECT_EQ(w->txtTotalCrOpenAlpha->text(), "600.00");
    // Summary and consolidated show empty frames whatever "Show in Groups" says.
    for (bool groups : {true, false}) {
        w->chkGroups->setChecked(groups);
        QTest::mouseClick(w->cmdSummary, Qt::LeftButton);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(w->views->currentWidget(), w->fraSummary);
        EXPECT_EQ(w->lv1->model()->rowCount(), 0);
        QTest::mouseClick(w->cmdConsolidated, Qt::LeftButton);
        EXPECT_EQ(w->views->currentWidget(), groups ? w->fraConsolidatedGrouped : w->fraConsolidatedAlphabetical);
    }
    w->chkGroups->setChecked(true);
    QTest::mouseClick(w->cmdOpeningTrial, Qt::LeftButton);
    EXPECT_EQ(w->views->currentWidget(), w->fraOpeningGrouped);
    EXPECT_EQ(rows(w->GridOpeningGrouped), 7);  // two groups: heading, accounts, total
}

// The opening view by groups: the openings of the ungrouped view under their own groups, the same
// filters and totals, an account of no stored group under "Not classified", the difference row.
TEST_F(TrialWindowTest, OpeningTrialByGroupsListsTheOpeningsUnderTheirGroups) {
    account(4, "Lost Group Party", 555, 30.0, "D");
    account(5, "Nothing Opened", 16, 0.0, "D");
    frmTrial* w = open();
    ASSERT_TRUE(w->chkGroups->isChecked());
    QTest::mouseClick(w->cmdOpeningTrial, Qt::LeftButton);
    EXPECT_EQ(w->views->currentWidget(), w->fraOpeningGrouped);
    QStringList shown;
    for (int r = 0; r < rows(w->GridOpeningGrouped); ++r)
        shown << QStringList{cell(w->GridOpeningGrouped, r, 0).trimmed(), cell(w->GridOpeningGrouped, r, 2),
                             cell(w->GridOpeningGrouped, r, 3)}
                     .join('|');
    EXPECT_EQ(shown, (QStringList{"Capital||", "Owner||450.00", "Group Total :|0.00|450.00",
                                  "Sundry Debtors||", "Alpha Party||150.00", "Zed Party|600.00|",
                                  "Group Total :|600.00|150.00", "Not classified||", "Lost Group Party|30.00|",
                                  "Group Total :|30.00|0.00", "Difference in Op. Balances||30.00", "||"}));
    EXPECT_EQ(w->txtTotalDr2->text(), "630.00");
    EXPECT_EQ(w->txtTotalCr2->text(), "630.00");
    EXPECT_EQ(w->lblDiffrence3->text(), "Difference in Op. Balances = 30.00 Cr.");
    // The same accounts, totals and difference as the ungrouped view.
    w->chkGroups->setChecked(false);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->txtTotalDrOpenAlpha->text(), "630.00");
    EXPECT_EQ(w->txtTotalCrOpenAlpha->text(), "630.00");
    EXPECT_EQ(w->lblDiffrence1->text(), w->lblDiffrence3->text());
    // The filters take the same accounts: a group with none left is not shown.
    w->chkGroups->setChecked(true);
    w->txtSearch->setText("Z");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rows(w->GridOpeningGrouped), 5);
    EXPECT_EQ(cell(w->GridOpeningGrouped, 0, 0), "Sundry Debtors");
    EXPECT_EQ(cell(w->GridOpeningGrouped, 1, 0), "Zed Party");
    EXPECT_EQ(cell(w->GridOpeningGrouped, 3, 0), "Difference in Op. Balances");
    EXPECT_EQ(w->txtTotalDr2->text(), "600.00");
    EXPECT_EQ(w->txtTotalCr2->text(), "600.00");
}

TEST_F(TrialWindowTest, ALoadWithEqualSidesClearsAnEarlierDifference) {
    frmTrial* w = open();
    w->chkGroups->setChecked(false);
    exec(db(), "UPDATE Account SET OpBal = 250 WHERE AccountID = 1");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->lblDiffrence->text(), "Difference in Op. Balances = 200.00 Cr.");
    EXPECT_EQ(rows(w->GridClosingAlphabetical), 5);
    exec(db(), "UPDATE Account SET OpBal = 450 WHERE AccountID = 1");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->lblDiffrence->text(), "");
    EXPECT_EQ(rows(w->GridClosingAlphabetical), 3);
}

TEST_F(TrialWindowTest, FilterWithAnApostropheLoadsWithoutError) {
    account(9, "O'Neil Traders", 16, 10.0, "D");
    frmTrial* w = open();
    w->chkGroups->setChecked(false);
    QTest::keyClicks(w->txtSearch, "o'n");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(msg->texts().isEmpty());
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 0, 0), "O'Neil Traders");
}

TEST_F(TrialWindowTest, EnterOnAHeadingOpensTheGroupAsOnTheToDate) {
    frmTrial* w = open();
    setPickerDate(w->dtpToDate, QDate(2024, 5, 31));  // before the line of June
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    enterOn(w, "Sundry Debtors");
    auto* g = openWindow<frmAccountsGroupDetails>("frmAccountsGroupDetails");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->txtAccountsGroupID->text(), "16");
    EXPECT_EQ(g->txtAccountsGroupName->text(), "Sundry Debtors");
    EXPECT_EQ(g->lblHeader->text(), "Sundry Debtors");
    EXPECT_EQ(g->dtpToDate->date(), QDate(2024, 5, 31));
    ASSERT_EQ(g->listedRows().size(), 2);
    EXPECT_EQ(g->listedRows()[1].closing, Amount::fromPaise(60000));
    EXPECT_TRUE(msg->texts().isEmpty());
}

TEST_F(TrialWindowTest, EnterOnAnAccountRowOpensItsLedgerAndOtherRowsDoNothing) {
    frmTrial* w = open();
    exec(db(), "UPDATE Account SET OpBal = 900 WHERE AccountID = 1");  // a difference row
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    enterOn(w, TrialGroupTotalCaption());
    enterOn(w, TrialDifferenceCaption);
    EXPECT_EQ(openWindow<frmLogBook>("frmLogBook"), nullptr);
    EXPECT_EQ(openWindow<frmAccountsGroupDetails>("frmAccountsGroupDetails"), nullptr);
    EXPECT_TRUE(msg->texts().isEmpty());
    enterOn(w, "Zed Party");
    auto* log = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->cboAccountName->currentText(), "Zed Party");
    // An account deleted after the load opens nothing more and says nothing.
    exec(db(), "DELETE FROM Account WHERE AccountID = 3");
    enterOn(w, "Alpha Party");
    EXPECT_EQ(log->cboAccountName->currentText(), "Zed Party");
    EXPECT_TRUE(msg->texts().isEmpty());
}

TEST_F(TrialWindowTest, ALongListShowsItsTotalsAtOnceAndItsRestAsItScrolls) {
    // Four hundred more parties, half on each side.
    for (int i = 1; i <= 400; ++i)
        account(100 + i, QStringLiteral("Party %1").arg(i, 3, 10, QLatin1Char('0')), 16, 1.0, i % 2 ? "C" : "D");
    frmTrial* w = open();
    const auto readAll = [](QTableView* grid) {
        QAbstractItemModel* m = grid->model();
        // Every row of the list is an account or a group of this small company.
        PageCeiling ceiling(1000);
        while (ceiling.more(m->canFetchMore(QModelIndex())))
            m->fetchMore(QModelIndex());
    };
    w->chkGroups->setChecked(false);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->txtTotalDr1->text(), "1200.00");
    EXPECT_EQ(w->txtTotalCr1->text(), "1200.00");
    EXPECT_EQ(w->lblDiffrence->text(), "");
    readAll(w->GridClosingAlphabetical);
    ASSERT_EQ(rows(w->GridClosingAlphabetical), 403);
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 2, 0), "Party 001");
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 2, 3), "1.00");
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 401, 0), "Party 400");
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 401, 2), "1.00");
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 402, 0), "Zed Party");
    EXPECT_EQ(cell(w->GridClosingAlphabetical, 402, 2), "1000.00");
    // A reload starts the list over.
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    readAll(w->GridClosingAlphabetical);
    EXPECT_EQ(rows(w->GridClosingAlphabetical), 403);
    // The grouped grid: a row far down opens its own account.
    w->chkGroups->setChecked(true);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(w->txtTotalDr->text(), "1200.00");
    readAll(w->GridClosingGrouped);
    EXPECT_EQ(rows(w->GridClosingGrouped), int(w->closingGroupedRows().size()));
    enterOn(w, "Party 399");
    auto* log = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->cboAccountName->currentText(), "Party 399");
    EXPECT_TRUE(msg->texts().isEmpty());
}

TEST_F(TrialWindowTest, PrintWritesTheGroupedGridInTheGroupedClosingView) {
    frmTrial* w = open();
    fillTrialBalance();
    // Nothing loaded yet: the table is emptied and the report opens without rows.
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    ASSERT_NE(openWindow<frmPrint1>("frmPrint1"), nullptr);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    setPickerDate(w->dtpToDate, QDate(2025, 1, 31));  // a later To date titles the rows as loaded
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    const QVector<QVariantMap> printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0].value("t1").toString(), "Owner");
    EXPECT_EQ(printed[0].value("n3").toDouble(), 850.0);
    EXPECT_EQ(printed[1].value("t1").toString(), "Alpha Party");
    EXPECT_EQ(printed[1].value("t4").toString(), "Sundry Debtors");
    EXPECT_EQ(printed[2].value("t1").toString(), "Zed Party");
    EXPECT_EQ(printed[2].value("t11").toString(), "1000.00");
    EXPECT_EQ(printed[2].value("t17").toString(), "CLOSING TRAIL BALANCE AS ON : 31-01-2025");
    EXPECT_TRUE(msg->texts().isEmpty());
    // A view without a loader holds nothing to print: Print leaves the table as it was.
    QTest::mouseClick(w->cmdSummary, Qt::LeftButton);
    fillTrialBalance();
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(ReadPrintingRows().size(), 3);
    EXPECT_EQ(ReadPrintingRows()[0].value("t1").toString(), "Zeta Traders");
}

// "&Print" prints the view the screen shows as its grid holds it, "Show in Groups" ticked or not:
// the views by name on the trial balance's template, a serial on each account and the opening
// difference last without one (closing as on the To date, opening as on the year's first day),
// the opening view by groups on the grouped template. Hand-counted: Owner 450 Cr opening and 400
// Cr in June (850 Cr), Zed Party 600 Dr and 400 Dr (1,000 Dr), Alpha Party 150 Cr, Suspense
// Party 50 Dr, so each side 1,050.00 closing and 650.00 opening with a difference of 50.00 Cr.
TEST_F(TrialWindowTest, PrintWritesTheViewOnScreenWithoutShowInGroups) {
    account(4, "Suspense Party", 16, 50.0, "D");
    frmTrial* w = open();
    struct Row {
        QString head;
        int serial;  // 0: none
        double debit, credit;
        QString group;
    };
    struct Case {
        const char* view;
        QPushButton* button;
        bool groups;
        QString title, report, total;
        QVector<Row> rows;
    };
    const QString difference = QString::fromLatin1(TrialDifferenceCaption);
    const Case cases[] = {
        {"closing by name", w->cmdClosingTrial, false, "CLOSING TRAIL BALANCE AS ON : 20-11-2024", "Trial Balance.rpt",
         "1050.00",
         {{"Alpha Party", 1, 0, 150, ""}, {"Owner", 2, 0, 850, ""}, {"Suspense Party", 3, 50, 0, ""},
          {"Zed Party", 4, 1000, 0, ""}, {difference, 0, 0, 50, ""}}},
        {"opening by name", w->cmdOpeningTrial, false, "OPENING TRIAL BALANCE AS ON : 01-04-2024", "Trial Balance.rpt",
         "650.00",
         {{"Alpha Party", 1, 0, 150, ""}, {"Owner", 2, 0, 450, ""}, {"Suspense Party", 3, 50, 0, ""},
          {"Zed Party", 4, 600, 0, ""}, {difference, 0, 0, 50, ""}}},
        {"opening by groups", w->cmdOpeningTrial, true, "OPENING TRIAL BALANCE AS ON : 01-04-2024",
         "Trial Balance - Grouped.rpt", "650.00",
         {{"Owner", 0, 0, 450, "Capital"}, {"Alpha Party", 0, 0, 150, "Sundry Debtors"},
          {"Suspense Party", 0, 50, 0, "Sundry Debtors"}, {"Zed Party", 0, 600, 0, "Sundry Debtors"},
          {difference, 0, 0, 50, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        w->chkGroups->setChecked(c.groups);
        QTest::mouseClick(c.button, Qt::LeftButton);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        const QVector<QVariantMap> printed = ReadPrintingRows();
        ASSERT_EQ(printed.size(), c.rows.size());
        for (int i = 0; i < printed.size(); ++i) {
            const Row& r = c.rows.at(i);
            SCOPED_TRACE(r.head.toStdString());
            EXPECT_EQ(printed[i].value("t1").toString(), r.head);
            if (r.serial)
                EXPECT_EQ(printed[i].value("n1").toInt(), r.serial);
            else
                EXPECT_TRUE(printed[i].value("n1").isNull());
            EXPECT_EQ(printed[i].value("n2").toDouble(), r.debit);
            EXPECT_EQ(printed[i].value("n3").toDouble(), r.credit);
            EXPECT_EQ(printed[i].value("t4").toString(), r.group);
            EXPECT_EQ(printed[i].value("t11").toString(), c.total);
            EXPECT_EQ(printed[i].value("t12").toString(), c.total);
            EXPECT_EQ(printed[i].value("t17").toString(), c.title);
        }
        // The report window shows the rows on the view's template.
        auto* preview = openWindow<frmPrint1>("frmPrint1");
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->lblRPTFileName->text().endsWith(c.report)) << preview->lblRPTFileName->text().toStdString();
        EXPECT_GE(preview->CRViewer1->pageCount(), 1);
        delete preview;
    }
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join('|').toStdString();
}

TEST_F(TrialWindowTest, EscClosesTheWindow) {
    frmTrial* w = open();
    QPointer<frmTrial> alive(w);
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

}  // namespace
