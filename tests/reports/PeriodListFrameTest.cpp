// The period-list frame: the parts carry the names the window gives, Enter walks the typed dates
// to the OK button, a picked date shows in its box, Enter and a double-click on the list report
// the row, Close closes, and the default dates follow the window's choices.
#include "platform/Format.h"
#include "reports/PeriodListFrame.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv::test {
namespace {

// Drives a PeriodListFrame in a shown window with key presses, clicks and signals, then checks its
// pickers, boxes, focus and list. Most tests get their frame from make(), which fills a shape,
// builds a window and puts the frame on it; the tests that need another shape build their own in
// the same order. The fixture's window member holds the widgets, so storing a new window destroys
// the previous one and every pointer taken from it. The expected dates rest on a year running from
// 1 April 2024 to 31 March 2025.
const QVector<TypedColumn> kPlfColumns = {
    {"", 0, Qt::AlignLeft, CellKind::Integer},
    {"Date", 1200, Qt::AlignLeft, CellKind::Date},
    {"Amount", 1500, Qt::AlignRight, CellKind::Amount00},
};

class PeriodListFrameTest : public CompanyTest {
protected:
    // Builds a fresh window and frame from one shape, so a test varies only the default dates and
    // when a picker writes to its box. The returned pointer is valid until the next make() or the
    // end of the test, because the old window is deleted on assignment.
    PeriodListFrame* make(PeriodDefaults dates = {},
                          PeriodListShape::PickerToBox pickerToBox = PeriodListShape::PickerToBox::OnChange) {
        PeriodListShape shape;
        shape.pickerToBox = pickerToBox;
        shape.frameName = "Frame5";
        shape.header = QStringLiteral("TEST REGISTER");
        shape.toBoxName = "txtDate";
        shape.search = {QStringLiteral("AccountName"), QStringLiteral("Mobile")};
        // The true on Close marks the button whose click closes the window; the other buttons
        // leave that flag false.
        shape.buttons = {{"&OK", "cmdok"}, {"&Print", "cmdPrint"}, {"&Close", "cmdClose", true}};
        shape.columns = kPlfColumns;
        shape.totalsName = "Frame3";
        shape.totals = {{"Total", "txtV1"}, {"Balance", "txtV2"}};
        shape.dates = dates;
        window = std::make_unique<QWidget>();
        auto* f = new PeriodListFrame(window.get(), shape);
        window->show();
        // Qt gives keyboard focus only inside the active window, so the hasFocus() checks depend
        // on this call coming after show().
        QApplication::setActiveWindow(window.get());
        return f;
    }
    // Writes only an id, a kind and a date, which is what the default-date test needs to tell
    // vouchers apart.
    void addVoucher(int id, const char* kind, const QDate& d) {
        insertRow(db(), QStringLiteral("Voucher"),
                  {{QStringLiteral("VoucherID"), id}, {QStringLiteral("TransactionType"), QString::fromLatin1(kind)},
                   {QStringLiteral("EntryDate"), isoDate(d)}});
    }
    std::unique_ptr<QWidget> window;
};

TEST_F(PeriodListFrameTest, PartsCarryTheWindowsNames) {
    PeriodListFrame* f = make();
    // make() names only Frame5 and Frame3; the three label names come from the frame itself.
    for (const char* name : {"Frame5", "lblHeader", "lblFrom", "lblTo", "Frame3"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(window->findChild<QLineEdit*>("txtFromDate"), f->fromBox);
    EXPECT_EQ(window->findChild<QLineEdit*>("txtDate"), f->toBox);
    EXPECT_EQ(window->findChild<DateBox*>("dtpToDate"), f->toPicker);
    EXPECT_EQ(window->findChild<QComboBox*>("cboSearch")->count(), 2);
    EXPECT_NE(window->findChild<QLineEdit*>("txtSearch"), nullptr);
    EXPECT_EQ(window->findChild<QPushButton*>("cmdok"), f->button("cmdok"));
    // Asking for a button name that the shape did not list gives null.
    EXPECT_EQ(f->button("cmdExport"), nullptr);
    EXPECT_EQ(window->findChild<QLineEdit*>("txtV2"), f->total("txtV2"));
    EXPECT_TRUE(f->total("txtV2")->isReadOnly());
    EXPECT_EQ(window->findChild<QTreeView*>("lv1")->model(), f->model);
    // Column 0 has no heading and zero width; it carries the row's integer and must stay out of
    // sight.
    EXPECT_TRUE(f->list->isColumnHidden(0));
    EXPECT_EQ(f->header->text(), "TEST REGISTER");
}

TEST_F(PeriodListFrameTest, EnterWalksTheTypedDatesToOk) {
    PeriodListFrame* f = make();
    // Sets the pickers to the year first, since the dates typed below carry no year.
    f->datepickaa();
    f->fromBox->setFocus();
    f->fromBox->setText(QStringLiteral("7.5"));
    QTest::keyClick(f->fromBox, Qt::Key_Return);
    // Enter does three things at once: it moves the picker, rewrites the box in full form and
    // passes focus on. Here "7.5" is read as day 7, month 5, which falls in 2024.
    EXPECT_EQ(f->fromPicker->date(), QDate(2024, 5, 7));
    EXPECT_EQ(f->fromBox->text(), "07-05-2024");
    EXPECT_TRUE(f->toBox->hasFocus());
    f->toBox->setText(QStringLiteral("15-02"));
    QTest::keyClick(f->toBox, Qt::Key_Return);
    // February lies in the second calendar year of the period, so "15-02" becomes 2025 although
    // "7.5" became 2024.
    EXPECT_EQ(f->toPicker->date(), QDate(2025, 2, 15));
    EXPECT_TRUE(f->button("cmdok")->hasFocus());

    // a bad date is refused where typed
    f->fromBox->setFocus();
    f->fromBox->setText(QStringLiteral("45-13"));
    QTest::keyClick(f->fromBox, Qt::Key_Return);
    // Neither 45 as a day nor 13 as a month can be read, so the message appears and the picker
    // keeps 7 May from the earlier entry.
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");
    EXPECT_EQ(f->fromPicker->date(), QDate(2024, 5, 7));

    // a picked date shows in its box
    f->toPicker->setDate(QDate(2024, 12, 1));
    // This holds because make() defaults to OnChange; other settings leave the box alone when the
    // picker moves.
    EXPECT_EQ(f->toBox->text(), "01-12-2024");
}

TEST_F(PeriodListFrameTest, EnterAndDoubleClickOnTheListReportTheRow) {
    PeriodListFrame* f = make();
    f->model->setRows({TypedRow{{qint64(5), QDate(2024, 4, 1), Amount::fromPaise(100)}},
                       TypedRow{{qint64(6), QDate(2024, 4, 2), Amount::fromPaise(200)}}});
    QSignalSpy spy(f, &PeriodListFrame::activated);
    f->list->setFocus();
    // The current cell is in column 1 because column 0 is hidden.
    f->list->setCurrentIndex(f->model->index(1, 1));
    QTest::keyClick(f->list, Qt::Key_Return);
    ASSERT_EQ(spy.size(), 1);
    // The signal carries the row's position, 1, and not the integer 6 stored in that row.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);

    // Emitting the view's own signal tests the connection without having to work out where the row
    // is drawn.
    emit f->list->doubleClicked(f->model->index(0, 1));
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 0);

    f->button("cmdClose")->click();
    // Closing hides the window but the fixture still owns it, so it can be asked about afterwards.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PeriodListFrameTest, APickersDateShowsInItsBoxOnlyWhenTheWindowSaysSo) {
    using When = PeriodListShape::PickerToBox;
    // Each make() below destroys the window before it, so follows, own and leaving are each used
    // only until the next one is built.
    PeriodListFrame* follows = make({}, When::OnChange);
    follows->fromPicker->setDate(QDate(2024, 7, 1));
    EXPECT_EQ(follows->fromBox->text(), "01-07-2024");

    PeriodListFrame* own = make({}, When::Never);
    own->fromBox->setText(QStringLiteral("typed"));
    own->fromPicker->setDate(QDate(2024, 7, 1));
    EXPECT_EQ(own->fromBox->text(), "typed");
    // Under Never the box changes only on this explicit call, which overwrites the typed text.
    own->showPickerDates();
    EXPECT_EQ(own->fromBox->text(), "01-07-2024");

    PeriodListFrame* leaving = make({}, When::OnLeaving);
    leaving->toBox->setText(QStringLiteral("typed"));
    leaving->toPicker->setDate(QDate(2024, 8, 2));
    EXPECT_EQ(leaving->toBox->text(), "typed");
    // Stands in for the user leaving the picker; until then the box keeps "typed" even though the
    // date has changed.
    emit leaving->toPicker->editingFinished();
    EXPECT_EQ(leaving->toBox->text(), "02-08-2024");
}

TEST_F(PeriodListFrameTest, DefaultDatesFollowTheWindowsChoices) {
    addVoucher(1, "New Case", QDate(2024, 6, 5));
    // The later voucher is of another kind, so the two halves of this test must end on different
    // dates.
    addVoucher(2, "Journal", QDate(2024, 9, 1));

    PeriodListFrame* all = make();
    all->datepickaa();
    EXPECT_EQ(all->fromPicker->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(all->toPicker->maximumDate(), QDate(2025, 3, 31));
    // With no kinds named, the latest voucher of either kind counts: 1 September, and both From
    // and To take it.
    all->maxdaterecord();
    EXPECT_EQ(all->fromPicker->date(), QDate(2024, 9, 1));
    EXPECT_EQ(all->toBox->text(), "01-09-2024");

    PeriodDefaults own;
    own.fromAtYearStart = true;
    // Keeps maxdaterecord() from moving From, which therefore stays at the year's start.
    own.toOnly = true;
    own.kinds = {QStringLiteral("New Case")};
    PeriodListFrame* cases = make(own);
    // The wide range lets 12 December stand in From, so the 1 April checked below can only come
    // from the calls that follow.
    cases->fromPicker->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    cases->fromPicker->setDate(QDate(2024, 12, 12));
    cases->datepickaa();
    cases->maxdaterecord();
    EXPECT_EQ(cases->fromPicker->date(), QDate(2024, 4, 1));
    EXPECT_EQ(cases->fromBox->text(), "01-04-2024");
    // Only "New Case" vouchers count here, so To stops at 5 June and ignores the Journal of 1
    // September.
    EXPECT_EQ(cases->toPicker->date(), QDate(2024, 6, 5));
    EXPECT_EQ(cases->toBox->text(), "05-06-2024");
}

// A window of one date: the bound members take the parts, no From parts are made, and Enter in
// the date box completes it by the window's year rule and goes where the window says.
TEST_F(PeriodListFrameTest, OneDateWindowBindsItsMembersAndChoosesEnterTarget) {
    // The pointers start null, so a part the frame fails to bind shows up as a mismatch below.
    struct Members {
        QFrame* top = nullptr;
        QLabel* caption = nullptr;
        QLineEdit* date = nullptr;
        DateBox* picker = nullptr;
        QTreeView* list = nullptr;
        TypedListModel* rows = nullptr;
        QPushButton* ok = nullptr;
        QPushButton* close = nullptr;
        QLineEdit* total = nullptr;
    } m;
    PeriodListShape shape;
    shape.hasFrom = false;
    shape.toCaption = QStringLiteral("As on Date");
    shape.toBoxName = "txtDate";
    shape.yearRule = YearRule::ReplaceYear;
    shape.buttons = {{"&OK", "cmdOK", false, &m.ok}, {"&Close", "cmdClose", true, &m.close}};
    shape.columns = kPlfColumns;
    shape.totals = {{"Total", "txtV1", &m.total}};
    shape.dates.fromAtYearStart = true;
    window = std::make_unique<QWidget>();
    auto* f = new PeriodListFrame(window.get(), shape,
                                  {.frame = &m.top, .toCaption = &m.caption, .toBox = &m.date, .toPicker = &m.picker,
                                   .list = &m.list, .model = &m.rows});
    // Made before show() because a child added to a window already on screen stays hidden and
    // could not take focus.
    auto* other = new QLineEdit(window.get());
    window->show();
    QApplication::setActiveWindow(window.get());

    EXPECT_EQ(m.top, f->frame);
    EXPECT_EQ(m.caption->text(), "As on Date");
    EXPECT_EQ(m.date, window->findChild<QLineEdit*>("txtDate"));
    EXPECT_EQ(m.picker, f->toPicker);
    EXPECT_EQ(m.list, f->list);
    EXPECT_EQ(m.rows, f->model);
    EXPECT_EQ(m.ok, window->findChild<QPushButton*>("cmdOK"));
    EXPECT_EQ(m.close, window->findChild<QPushButton*>("cmdClose"));
    EXPECT_EQ(m.total, window->findChild<QLineEdit*>("txtV1"));
    EXPECT_EQ(f->fromBox, nullptr);
    EXPECT_EQ(window->findChild<QLineEdit*>("txtFromDate"), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>("lblFrom"), nullptr);

    f->datepickaa();
    EXPECT_EQ(m.picker->date(), QDate(2024, 4, 1));  // the only picker takes the year's start
    f->setTabOrder();
    m.date->setFocus();
    m.date->setText(QStringLiteral("15-02"));
    QTest::keyClick(m.date, Qt::Key_Return);
    EXPECT_EQ(m.picker->date(), QDate(2025, 2, 15));
    // With no target set, Enter in the date box goes to the OK button.
    EXPECT_TRUE(m.ok->hasFocus());

    // From here Enter goes to this widget instead of OK, while the typed date is still completed
    // as before: "10-5" gives 10 May 2024.
    f->setEnterTarget(other);
    m.date->setFocus();
    m.date->setText(QStringLiteral("10-5"));
    QTest::keyClick(m.date, Qt::Key_Return);
    EXPECT_EQ(m.picker->date(), QDate(2024, 5, 10));
    EXPECT_TRUE(other->hasFocus());
}

// Moving the totals right keeps each caption over its box and frees the first columns for the
// window's own controls.
TEST_F(PeriodListFrameTest, TotalsMoveRightWithTheirCaptions) {
    PeriodListFrame* f = make();
    // Two totals start in columns 0 and 1, so a move of 3 puts them in columns 3 and 4, with
    // captions in row 0 and boxes in row 1.
    f->moveTotalsRight(3);
    QGridLayout* g = f->totalsGrid;
    EXPECT_EQ(g->itemAtPosition(1, 3)->widget(), f->total("txtV1"));
    EXPECT_EQ(g->itemAtPosition(1, 4)->widget(), f->total("txtV2"));
    EXPECT_EQ(qobject_cast<QLabel*>(g->itemAtPosition(0, 3)->widget())->text(), "Total");
    EXPECT_EQ(qobject_cast<QLabel*>(g->itemAtPosition(0, 4)->widget())->text(), "Balance");
    // A null item means the cell is really empty, not merely holding a hidden widget.
    for (int col = 0; col < 3; ++col)
        for (int row : {0, 1})
            EXPECT_EQ(g->itemAtPosition(row, col), nullptr) << row << "," << col;
}

}  // namespace
}  // namespace hv::test

// A window whose body is its own: the frame makes no list and no model, the window's body follows
// the top bar in root, the tab order ends at the buttons, and the list's calls do nothing.
TEST_F(PeriodListFrameTest, WithoutAListTheWindowLaysOutItsOwnBody) {
    PeriodListShape shape;
    shape.buttons = {{"&OK", "cmdOK"}, {"Close", "cmdClose", true}};
    shape.hasList = false;
    window = std::make_unique<QWidget>();
    auto* f = new PeriodListFrame(window.get(), shape);
    auto* body = new QLineEdit(window.get());
    // Added after the frame is built, so it lands below the top bar; the stretch of 1 gives it the
    // spare space.
    f->root->addWidget(body, 1);
    window->show();
    QApplication::setActiveWindow(window.get());

    EXPECT_EQ(f->list, nullptr);
    EXPECT_EQ(f->model, nullptr);
    EXPECT_EQ(f->totalsFrame, nullptr);
    EXPECT_EQ(window->findChild<QTreeView*>(), nullptr);
    // Stops the test on a wrong count, because itemAt() returns null past the end and the next
    // lines dereference it.
    ASSERT_EQ(f->root->count(), 2);
    EXPECT_EQ(f->root->itemAt(0)->widget(), f->frame);
    EXPECT_EQ(f->root->itemAt(1)->widget(), body);
    EXPECT_EQ(f->currentRow(), -1);
    // There is nothing to check afterwards; the call only has to return without touching the null
    // list.
    f->selectFirstRow();

    EXPECT_TRUE(f->datepickaa());
    f->setTabOrder();
    QPushButton* ok = f->button("cmdOK");
    QPushButton* close = f->button("cmdClose");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Tab);
    EXPECT_TRUE(close->hasFocus());
    f->fromBox->setFocus();
    f->fromBox->setText(QStringLiteral("1-5"));
    QTest::keyClick(f->fromBox, Qt::Key_Return);
    EXPECT_TRUE(f->toBox->hasFocus());
    // Nothing is typed in the To box, so Enter must accept what it already holds and move on to
    // OK.
    QTest::keyClick(f->toBox, Qt::Key_Return);
    EXPECT_TRUE(ok->hasFocus());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}
