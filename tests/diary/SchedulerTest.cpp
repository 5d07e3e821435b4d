// The month scheduler: month lengths, where each day sits in the six-week grid, the pending
// reminders of a month in their cells, today's mark, the pop-up and its timer.
#include "diary/DiaryFixture.h"
#include "diary/frmCalMnth.h"
#include "platform/Format.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

using namespace hv;
using namespace hv::test;

namespace {

TEST(SchedulerCalendar, DaysInMonth) {
    struct Case {
        const char* month;
        int year;
        int days;
    };
    const Case cases[] = {
        {"January", 2025, 31},  {"April", 2025, 30},    {"February", 2025, 28}, {"February", 2028, 29},
        {"February", 2100, 28}, {"February", 2400, 29}, {"December", 2025, 31}, {"September", 2025, 30},
        {"february", 2028, 0},  {"Feb", 2028, 0},       {"", 2028, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << " " << c.year;
}

TEST(SchedulerCalendar, DayCells) {
    struct Case {
        int year, month, day;
        GridCell cell;
    };
    const Case cases[] = {
        // March 2025 begins on a Saturday: the 1st alone in row 0, the 30th and 31st in row 5.
        {2025, 3, 1, {0, 6}},
        {2025, 3, 2, {1, 0}},
        {2025, 3, 30, {5, 0}},
        {2025, 3, 31, {5, 1}},
        // February 2026 begins on a Sunday and fills rows 0 to 3 exactly.
        {2026, 2, 1, {0, 0}},
        {2026, 2, 28, {3, 6}},
        // June 2025 begins on a Sunday too; the 30th opens row 4.
        {2025, 6, 30, {4, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridCellOfDay(firstWeekday(c.year, c.month), c.day), c.cell)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(SchedulerCalendar, ADaysRemindersShowInReverseWithoutSeparator) {
    const QVector<MonthReminder> rs{{QDate(2025, 3, 5), "A", "x"}, {QDate(2025, 3, 5), "B", "y"},
                                    {QDate(2025, 3, 6), "C", ""}, {QDate(2025, 4, 1), "D", "z"}};
    const QStringList cells = dayCellTexts(2025, 3, rs);
    ASSERT_EQ(cells.size(), 31);
    EXPECT_EQ(cells[4], "B\r\nyA\r\nx");
    EXPECT_EQ(cells[5], "C\r\n");
    EXPECT_EQ(cells[0], "");
    EXPECT_EQ(cells[30], "");
}

class SchedulerTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        setClockToday(QDate(2025, 3, 12));
        remind("", "B visit", QDate(2025, 3, 31), "y");
        remind("", "A call", QDate(2025, 3, 31), "x");
        remind("", "Done one", QDate(2025, 3, 31), "", true);
        remind("", "Next month", QDate(2025, 4, 1), "");
        remind("", "First", QDate(2025, 3, 1), "");
    }
    // The cell of a day number in the grid shown.
    static GridCell cellOf(frmCalMnth& w, int day) {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (w.lblDay[c][r]->text() == QString::number(day))
                    return {r, c};
        return {-1, -1};
    }
};

TEST_F(SchedulerTest, OpensOnTodaysMonthWithItsPendingReminders) {
    frmCalMnth w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "SCHEDULER");
    EXPECT_EQ(w.cboMonth->count(), 12);
    EXPECT_EQ(w.cboYear->itemText(0), "2025");
    EXPECT_EQ(w.cboYear->itemText(w.cboYear->count() - 1), "3000");
    EXPECT_EQ(w.cboMonth->currentText(), "March");
    EXPECT_EQ(w.lblCalHdr->text(), "March, 2025");
    EXPECT_EQ(w.lblDate->text(), "Wednesday - March 12, 2025");
    EXPECT_EQ(w.tbsMain->currentIndex(), 2);

    const GridCell last = cellOf(w, 31);
    EXPECT_EQ(last, (GridCell{5, 1}));
    EXPECT_EQ(w.txtDay[1][5]->toPlainText(), "B visit\nyA call\nx");
    EXPECT_EQ(w.txtDay[6][0]->toPlainText(), "First\n");
    EXPECT_EQ(w.lblDay[2][5]->text(), "");  // after the 31st

    // April: the reminder of the 1st shows, March's do not.
    w.cboMonth->setCurrentText("April");
    EXPECT_EQ(w.lblCalHdr->text(), "April, 2025");
    const GridCell first = cellOf(w, 1);
    EXPECT_EQ(w.txtDay[first.column][first.row]->toPlainText(), "Next month\n");
    int filled = 0;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r)
            filled += w.txtDay[c][r]->toPlainText().isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 1);

    // Coming to the front again rebuilds the remembered month with what was saved meanwhile.
    remind("", "Saved meanwhile", QDate(2025, 4, 2), "");
    w.activation();
    EXPECT_EQ(w.cboMonth->currentText(), "April");
    const GridCell second = cellOf(w, 2);
    EXPECT_EQ(w.txtDay[second.column][second.row]->toPlainText(), "Saved meanwhile\n");
}

TEST_F(SchedulerTest, TodaysDayNumberIsMarkedInEveryMonth) {
    frmCalMnth w;
    w.show();
    w.cboYear->setCurrentText("2026");
    w.cboMonth->setCurrentText("July");
    const GridCell today = cellOf(w, 12);
    const QColor dark = oleColor(4868682);
    EXPECT_EQ(w.lblDay[today.column][today.row]->palette().color(QPalette::Window), dark);
    const GridCell other = cellOf(w, 13);
    EXPECT_NE(w.lblDay[other.column][other.row]->palette().color(QPalette::Window), dark);
}

TEST_F(SchedulerTest, PopUpShowsTheCellTextAndHidesAtTheSeventhCount) {
    frmCalMnth w;
    w.resize(1000, 600);
    w.show();
    // An empty cell shows nothing.
    w.cellClicked(0, 0);
    EXPECT_FALSE(w.picTooltip->isVisible());
    // The 31st (row 5): the pop-up opens above the cell.
    w.cellClicked(5, 1);
    ASSERT_TRUE(w.picTooltip->isVisible());
    EXPECT_EQ(w.txtTooltip->toPlainText(), "B visit\nyA call\nx");
    EXPECT_LT(w.picTooltip->geometry().bottom(), w.picDay[1][5]->geometry().top());
    EXPECT_TRUE(w.Timer1->isActive());
    for (int tick = 0; tick < 5; ++tick)
        w.Timer1_Timer();
    EXPECT_TRUE(w.picTooltip->isVisible());
    // A second click restarts the count.
    w.cellClicked(0, 6);  // the 1st, on a Saturday: right edges aligned, below the cell
    EXPECT_EQ(w.picTooltip->geometry().right(), w.picDay[6][0]->geometry().right());
    EXPECT_GT(w.picTooltip->geometry().top(), w.picDay[6][0]->geometry().bottom());
    for (int tick = 0; tick < 5; ++tick)
        w.Timer1_Timer();
    EXPECT_TRUE(w.picTooltip->isVisible());
    w.Timer1_Timer();
    EXPECT_FALSE(w.picTooltip->isVisible());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(w.Text1->text(), "1");
}

}  // namespace
