// The case window's schedule and interest calculator as a user drives them: the proposals while
// the terms are typed, the cash copy, the generation with its checks, the guarded "Del", Reset,
// and the interest pop-up with its Enter chain.
#include "app/TypedDate.h"
#include "cases/CaseWindowTestUtil.h"
#include "cases/frmCase.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class CaseScheduleWindowTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        win = ShowNewCase();
        ASSERT_TRUE(showActive(win));
        // Leaving the case date copies it into the start date (a new case): done before the
        // tests write their own start dates.
        win->txtFinanceAmt->setFocus();
        QApplication::processEvents();
        msg->clear();
    }
    void TearDown() override {
        if (win)
            delete win.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    template <class T>
    T* child(const char* name) const {
        T* w = win->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }

    // Types into a box as a user does (every key pressed and released).
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    static void press(QWidget* w, Qt::Key key) {
        if (!w->hasFocus())
            w->setFocus();
        QTest::keyClick(w, key);
        QApplication::processEvents();
    }
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static bool focused(QWidget* w) { return QApplication::focusWidget() == w; }

    // The terms written straight into the boxes; the start date as the picker holds it.
    void terms(const QString& finance, const QString& interest, const QString& count, const QString& first,
               const QString& rest, const QString& start = "10-04-2024", const QString& unit = "Day",
               const QString& step = "1") {
        box("txtFinanceAmt")->setText(finance);
        box("txtInterestAmt")->setText(interest);
        box("txtNoOfInstallment")->setText(count);
        box("txtFirstEMI")->setText(first);
        box("txtRestEMI")->setText(rest);
        box("txtStartOnDate")->setText(start);
        if (!start.isEmpty())
            win->dtpStartOn->setDate(QDate::fromString(start, "dd-MM-yyyy"));
        box("txtDays")->setText(step);
        child<QComboBox>("cboFrequency")->setCurrentText(unit);
    }

    QTableWidget* grid() const { return child<QTableWidget>("Grid"); }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r)
            out << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString());
        return out;
    }
    // A click on the "Del" cell of a row.
    void clickDel(int row) {
        QTableWidgetItem* it = grid()->item(row, frmCase::GridDel);
        ASSERT_NE(it, nullptr);
        grid()->scrollToItem(it);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualItemRect(it).center());
        QApplication::processEvents();
    }
    void generate() { click(child<QPushButton>("cmdCalculate")); }

    static void refRow(qint64 refId, const char* method) {
        insertRow(QString::fromUtf8(CompanyDb), "Ref",
                  {{"RefID", refId}, {"RefNo", 1}, {"VoucherID", 40}, {"Method", method}, {"RefAmount", 100.0}});
    }

    QPointer<frmCase> win;
};

// ---- proposals and the cash copy ----

TEST_F(CaseScheduleWindowTest, ProposalsFollowTheTerms) {
    type(box("txtFinanceAmt"), "1,000");
    EXPECT_EQ(box("txtCashAmt")->text(), "1000") << "the finance amount as the cash payout of a new case";
    type(box("txtInterestAmt"), "200");
    type(box("txtNoOfInstallment"), "4");
    type(box("txtFileCharge"), "60");
    auto* charges = child<QComboBox>("cboChargesType");
    charges->setFocus();
    press(charges, Qt::Key_Down);  // "Paid" -> "Adjustment": the charges join the total
    ASSERT_EQ(charges->currentText(), "Adjustment");
    EXPECT_EQ(box("txtFirstEMI")->text(), "315.00");
    type(box("txtFirstEMI"), "315");
    EXPECT_EQ(box("txtRestEMI")->text(), "315.00");

    press(charges, Qt::Key_Up);  // back to "Paid": the charges are settled apart
    ASSERT_EQ(charges->currentText(), "Paid");
    EXPECT_EQ(box("txtFirstEMI")->text(), "300.00");
    EXPECT_EQ(box("txtRestEMI")->text(), "300.00") << "the rest follows the first proposed";
    type(box("txtFirstEMI"), "300");
    EXPECT_EQ(box("txtRestEMI")->text(), "300.00");

    // Changing N afterwards works the rest out again; the first stays as typed: (1200 - 300) / 2.
    type(box("txtNoOfInstallment"), "3");
    EXPECT_EQ(box("txtFirstEMI")->text(), "300");
    EXPECT_EQ(box("txtRestEMI")->text(), "450.00");
    // So does the interest: (1000 + 500 - 300) / 2.
    type(box("txtInterestAmt"), "500");
    EXPECT_EQ(box("txtRestEMI")->text(), "600.00");
    type(box("txtInterestAmt"), "200");
    EXPECT_EQ(box("txtRestEMI")->text(), "450.00");
    // A first amount that is no number leaves the rest as it was, without a message.
    box("txtFirstEMI")->setFocus();
    box("txtFirstEMI")->end(false);
    QTest::keyClick(box("txtFirstEMI"), Qt::Key_A);
    ASSERT_EQ(box("txtFirstEMI")->text(), "300a");
    EXPECT_EQ(box("txtRestEMI")->text(), "450.00");
    // One instalment: no later instalment, the rest box keeps its text.
    type(box("txtNoOfInstallment"), "1");
    type(box("txtFirstEMI"), "100");
    EXPECT_EQ(box("txtRestEMI")->text(), "450.00");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
}

// Finance 20,000.00 and interest 2,500.00 over 10 instalments: the charges type proposes the first
// (22,500.00 / 10 = 2,250.00) and the rest follows it without a key in the first box, so Calculate
// clicked with the mouse makes ten rows of 2,250.00 (where the rest left at 0.00 made 2,250.00,
// eight rows of 0.00 and 20,250.00). Terms changed after it work the rest out again: 12 instalments
// give (22,500.00 - 2,250.00) / 11 = 1,840.91, and the last row 22,500.00 - 2,250.00 - 10 x 1,840.91
// = 1,840.90. A rest amount of 0.00 between is refused with a message, nothing calculated.
TEST_F(CaseScheduleWindowTest, TheRestIsWorkedOutAgainWheneverTheTermsChange) {
    type(box("txtFinanceAmt"), "20000");
    type(box("txtInterestAmt"), "2500");
    type(box("txtNoOfInstallment"), "10");
    terms("20000", "2500", "10", "", "");
    auto* charges = child<QComboBox>("cboChargesType");
    charges->setFocus();
    press(charges, Qt::Key_Down);
    press(charges, Qt::Key_Up);  // "Paid" again: the first proposed from the terms
    ASSERT_EQ(charges->currentText(), "Paid");
    EXPECT_EQ(box("txtFirstEMI")->text(), "2250.00");
    EXPECT_EQ(box("txtRestEMI")->text(), "2250.00");
    generate();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
    EXPECT_EQ(column(frmCase::GridAmount), QStringList(10, "2250.00"));

    // A first amount pasted with the mouse is a term too: (22,500.00 - 2,000.00) / 9 = 2,277.78.
    QApplication::clipboard()->setText("2000");
    box("txtFirstEMI")->selectAll();
    box("txtFirstEMI")->paste();
    EXPECT_EQ(box("txtRestEMI")->text(), "2277.78");
    box("txtFirstEMI")->selectAll();
    QApplication::clipboard()->setText("2250");
    box("txtFirstEMI")->paste();
    EXPECT_EQ(box("txtRestEMI")->text(), "2250.00");

    type(box("txtNoOfInstallment"), "12");
    EXPECT_EQ(box("txtRestEMI")->text(), "1840.91");
    msg->answer(MsgResult::Yes);  // the rows shown are replaced
    generate();
    QStringList twelve{"2250.00"};
    for (int i = 0; i < 10; ++i)
        twelve << "1840.91";
    twelve << "1840.90";
    EXPECT_EQ(column(frmCase::GridAmount), twelve);

    // The rest emptied: nothing between the first and the last, refused and nothing calculated.
    box("txtRestEMI")->clear();
    msg->clear();
    generate();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Rest Installment Amt is 0.00: installments 2 to 11 would each be 0.00 and the last "
                               "one 20250.00. Enter the amount of each installment after the first; nothing was "
                               "calculated.");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(focused(box("txtRestEMI")));
    EXPECT_EQ(column(frmCase::GridAmount), twelve);
}

TEST_F(CaseScheduleWindowTest, CashCopyOnlyWhileANewCaseIsTyped) {
    type(box("txtFinanceAmt"), "2500.50");
    EXPECT_EQ(box("txtCashAmt")->text(), "2500.5");
    // Every key copies what the box reads; a text that is no amount copies nothing, so the cash
    // keeps the last amount read ("1" of "1,").
    type(box("txtFinanceAmt"), "1,5");
    EXPECT_EQ(box("txtCashAmt")->text(), "1");
    type(box("txtFinanceAmt"), "1,50,000");
    EXPECT_EQ(box("txtCashAmt")->text(), "150000");
    win->setCaseMode(CaseWindowBase::CaseMode::Update);
    type(box("txtFinanceAmt"), "9000");
    EXPECT_EQ(box("txtCashAmt")->text(), "150000");
}

// ---- generation ----

// A start date typed and left without Enter, by Tab or by the click on Calculate itself, is the
// date the schedule starts from; one that is no date stops the click, and nothing is calculated.
TEST_F(CaseScheduleWindowTest, ATypedStartDateLeftByTabOrAClickIsTheScheduleStart) {
    terms("300", "", "3", "100", "100", "10-04-2024", "Day", "7");
    type(box("txtStartOnDate"), "8.5");
    generate();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
    EXPECT_EQ(win->dtpStartOn->date(), QDate(2024, 5, 8));
    EXPECT_EQ(box("txtStartOnDate")->text(), "08-05-2024");
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(column(frmCase::GridDueDate), QStringList({"08-05-2024", "15-05-2024", "22-05-2024"}));

    type(box("txtStartOnDate"), "1-6-2024");
    press(box("txtStartOnDate"), Qt::Key_Tab);
    EXPECT_EQ(win->dtpStartOn->date(), QDate(2024, 6, 1));
    EXPECT_EQ(box("txtStartOnDate")->text(), "01-06-2024");
    EXPECT_FALSE(focused(box("txtStartOnDate")));

    type(box("txtStartOnDate"), "31-6");
    msg->answer(MsgResult::Yes);  // were the schedule calculated again
    generate();
    EXPECT_EQ(msg->texts(), QStringList{"Date not valid!!!"});
    EXPECT_TRUE(focused(box("txtStartOnDate")));
    EXPECT_EQ(box("txtStartOnDate")->text(), "31-6");
    EXPECT_EQ(win->dtpStartOn->date(), QDate(2024, 6, 1));
    EXPECT_EQ(column(frmCase::GridDueDate), QStringList({"08-05-2024", "15-05-2024", "22-05-2024"}));
}

// A due date typed into the grid is read as a date box reads it: with separators or as digits
// alone (ddmmyyyy, ddmmyy), a short year read in the financial year, a day and month alone in the
// financial year's year; the cell shows it "dd-MM-yyyy". A due date may lie past the year. A
// text that gives no date (31-02 is no day) stays as typed, for the save to refuse.
TEST_F(CaseScheduleWindowTest, ADueDateTypedAsDigitsIsTheSameDate) {
    terms("300", "", "3", "100", "100", "10-04-2024", "Day", "7");
    generate();
    ASSERT_EQ(grid()->rowCount(), 3);
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"29052024", "29-05-2024"}, {"5/6/2024", "05-06-2024"}, {"050624", "05-06-2024"},
        {"180225", "18-02-2025"},   {"18.2", "18-02-2025"},     {"7-4", "07-04-2024"},
        {"1/6/26", "01-06-2026"},   {"150626", "15-06-2026"},   {"310225", "310225"},
        {"1806", "1806"},
    };
    for (const Case& c : cases) {
        typeGridCell(grid(), 2, frmCase::GridDueDate, QString::fromLatin1(c.typed));
        EXPECT_EQ(column(frmCase::GridDueDate), QStringList({"10-04-2024", "17-04-2024", QString::fromLatin1(c.shown)}))
            << c.typed;
    }
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
}

TEST_F(CaseScheduleWindowTest, TwelveMonthsFromATypedStartDate) {
    terms("12000", "1200", "12", "1100", "1100", "", "Month");
    // 31.3 lies before the start of the financial year 2024-25, so it takes the end year.
    type(box("txtStartOnDate"), "31.3");
    press(box("txtStartOnDate"), Qt::Key_Return);
    ASSERT_EQ(box("txtStartOnDate")->text(), "31-03-2025");
    EXPECT_TRUE(focused(box("txtDays")));
    generate();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
    ASSERT_EQ(grid()->rowCount(), 12);
    EXPECT_EQ(column(frmCase::GridNo), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    // The seed a month before the 31st of March is the 28th of February; the steps chain from it.
    EXPECT_EQ(column(frmCase::GridDueDate),
              QStringList({"28-03-2025", "28-04-2025", "28-05-2025", "28-06-2025", "28-07-2025", "28-08-2025",
                           "28-09-2025", "28-10-2025", "28-11-2025", "28-12-2025", "28-01-2026", "28-02-2026"}));
    QStringList amounts(11, "1100.00");
    amounts << "1100.00";
    EXPECT_EQ(column(frmCase::GridAmount), amounts);
    EXPECT_EQ(column(frmCase::GridRefID), QStringList(12, QString()));
    EXPECT_EQ(column(frmCase::GridChqNo), QStringList(12, QString()));
    EXPECT_EQ(box("txtCaseEndDate")->text(), "28-02-2026");
    EXPECT_EQ(win->dtpCaseEndDate->date(), QDate(2026, 2, 28));
    EXPECT_EQ(win->dtpEMIDueDate->date(), QDate(2025, 3, 31));

    // Calculate again with the same terms: the rows already show the schedule and stay as they
    // are, with the keys and cheque numbers they hold, and nothing is asked.
    grid()->item(0, frmCase::GridRefID)->setText("41");
    grid()->item(0, frmCase::GridChqNo)->setText("CHQ-1");
    generate();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
    EXPECT_EQ(grid()->item(0, frmCase::GridRefID)->text(), "41");
    EXPECT_EQ(grid()->item(0, frmCase::GridChqNo)->text(), "CHQ-1");

    // Changed terms: Calculate asks before it replaces the rows; No keeps them.
    box("txtFirstEMI")->setText("999");
    msg->answer(MsgResult::No);
    generate();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().back().text, "Calculate the schedule again from the terms?\r\nThe 12 installment rows "
                                          "shown now are replaced, with any changes typed into them.");
    EXPECT_EQ(msg->records().back().title, "Calculate");
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(grid()->item(0, frmCase::GridAmount)->text(), "1100.00");
    EXPECT_EQ(grid()->item(0, frmCase::GridRefID)->text(), "41");

    // Yes: the schedule of the new terms, new rows without keys, the last taking the rest.
    msg->answer(MsgResult::Yes);
    generate();
    ASSERT_EQ(grid()->rowCount(), 12);
    EXPECT_EQ(grid()->item(0, frmCase::GridAmount)->text(), "999.00");
    EXPECT_EQ(grid()->item(11, frmCase::GridAmount)->text(), "1201.00");
    EXPECT_EQ(column(frmCase::GridRefID), QStringList(12, QString()));
    EXPECT_EQ(column(frmCase::GridChqNo), QStringList(12, QString()));
}

TEST_F(CaseScheduleWindowTest, RowsOfTheEdgeCases) {
    struct Case {
        const char *finance, *interest, *count, *first, *rest, *start, *unit, *step, *charges, *type;
        QStringList amounts, dues;
        const char* end;
    };
    const Case cases[] = {
        {"5000", "500", "1", "100", "", "10-04-2024", "Day", "1", "", "Paid", {"5500.00"}, {"11-04-2024"}, "11-04-2024"},
        {"1000", "0", "3", "333.33", "333.33", "10-04-2024", "Day", "1", "", "Paid", {"333.33", "333.33", "333.34"},
         {"10-04-2024", "11-04-2024", "12-04-2024"}, "12-04-2024"},
        {"1000", "", "4", "250", "250", "31-01-2025", "Month", "1", "", "Paid", {"250.00", "250.00", "250.00", "250.00"},
         {"31-01-2025", "28-02-2025", "28-03-2025", "28-04-2025"}, "28-04-2025"},
        {"300", "", "3", "100", "100", "10-04-2024", "Day", "7", "", "Paid", {"100.00", "100.00", "100.00"},
         {"10-04-2024", "17-04-2024", "24-04-2024"}, "24-04-2024"},
        {"1,000", "200", "4", "315", "300", "10-04-2024", "Day", "1", "60", "Adjustment",
         {"315.00", "300.00", "300.00", "345.00"}, {}, "13-04-2024"},
        {"1000", "200", "4", "315", "315", "10-04-2024", "Day", "1", "60", "Pending",
         {"315.00", "315.00", "315.00", "255.00"}, {}, "13-04-2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.unit + " " + c.type);
        grid()->setRowCount(0);
        terms(c.finance, c.interest, c.count, c.first, c.rest, c.start, c.unit, c.step);
        box("txtFileCharge")->setText(c.charges);
        child<QComboBox>("cboChargesType")->setCurrentText(c.type);
        generate();
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
        EXPECT_EQ(column(frmCase::GridAmount), c.amounts);
        if (!c.dues.isEmpty()) {
            EXPECT_EQ(column(frmCase::GridDueDate), c.dues);
        }
        EXPECT_EQ(box("txtCaseEndDate")->text(), c.end);
    }
}

TEST_F(CaseScheduleWindowTest, ChecksShowTheirMessageAndFocusTheirBox) {
    struct Case {
        const char *finance, *count, *first, *start, *step;
        const char* message;  // the message begins with it
        const char* title;
        MsgIcon icon;
        const char* focus;
    };
    const Case cases[] = {
        {"1000", "", "100", "10-04-2024", "1", "Enter No. of Installments", "Halvane", MsgIcon::Information,
         "txtNoOfInstallment"},
        {"1000", "3", "100", "", "1", "Enter Start On Date", "", MsgIcon::Information, "txtStartOnDate"},
        {"1000", "3", "", "10-04-2024", "1", "Enter First Installment Amt.", "Halvane", MsgIcon::Information,
         "txtFirstEMI"},
        {"", "3", "100", "10-04-2024", "1", "Enter Finance Amt.  Can't leave blank section", "Halvane",
         MsgIcon::Information, "txtFinanceAmt"},
        // the order: N before the start date before the first amount before the finance amount
        {"", "0", "", "", "1", "Enter No. of Installments", "Halvane", MsgIcon::Information, "txtNoOfInstallment"},
        {"", "3", "", "", "1", "Enter Start On Date", "", MsgIcon::Information, "txtStartOnDate"},
        // typed texts that are no numbers are refused, naming the box
        {"1,5", "3", "100", "10-04-2024", "1", "Finance Amount: \"1,5\" is not an amount", "Halvane",
         MsgIcon::Exclamation, "txtFinanceAmt"},
        {"1000", "3", "12A", "10-04-2024", "1", "1st Installment Amt: \"12A\" is not an amount", "Halvane",
         MsgIcon::Exclamation, "txtFirstEMI"},
        {"1000", "2.5", "100", "10-04-2024", "1", "No. of Installments: \"2.5\"", "Halvane", MsgIcon::Exclamation,
         "txtNoOfInstallment"},
        {"1000", "3", "100", "10-04-2024", "0", "Frequency: \"0\"", "Halvane", MsgIcon::Exclamation, "txtDays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        msg->clear();
        terms(c.finance, "", c.count, c.first, "", c.start, "Day", c.step);
        child<QPushButton>("cmdCalculate")->setFocus();
        generate();
        ASSERT_EQ(msg->records().size(), 1u);
        const MsgRecord& r = msg->records().front();
        EXPECT_TRUE(r.text.startsWith(QString::fromUtf8(c.message))) << r.text.toStdString();
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.buttons, MsgButtons::Ok);
        EXPECT_TRUE(focused(child<QWidget>(c.focus))) << c.focus;
        EXPECT_EQ(grid()->rowCount(), 0);
        EXPECT_EQ(box("txtCaseEndDate")->text(), "");
    }
}

// ---- "Del" and Reset ----

TEST_F(CaseScheduleWindowTest, DelRemovesARowUnlessAReceiptIsSetAgainstIt) {
    terms("400", "", "4", "100", "100");
    generate();
    ASSERT_EQ(grid()->rowCount(), 4);
    clickDel(1);  // an unsaved row goes at once; the others keep their numbers and dates
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(column(frmCase::GridNo), QStringList({"1", "3", "4"}));
    EXPECT_EQ(column(frmCase::GridDueDate), QStringList({"10-04-2024", "12-04-2024", "13-04-2024"}));
    EXPECT_EQ(box("txtCaseEndDate")->text(), "13-04-2024");

    // Rows of a stored case carry their RefID; one instalment has a receipt set against it.
    refRow(77, "New Ref");
    refRow(77, "Adjustment");
    refRow(78, "New Ref");
    refRow(79, "Adjustment");
    grid()->item(0, frmCase::GridRefID)->setText("77");
    grid()->item(1, frmCase::GridRefID)->setText("78");
    clickDel(0);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, "This Installment Against has been use in Receipt Entry Can't be Deleted");
    EXPECT_EQ(msg->records()[0].title, "Can't be Delete");
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(column(frmCase::GridNo), QStringList({"1", "3", "4"}));
    clickDel(1);  // RefID 78 has no receipt
    EXPECT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(column(frmCase::GridNo), QStringList({"1", "4"}));
    // A click on any other cell removes nothing.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualItemRect(grid()->item(1, frmCase::GridAmount)).center());
    EXPECT_EQ(grid()->rowCount(), 2);
}

TEST_F(CaseScheduleWindowTest, GuardThatCannotReadLeavesTheRowAndShowsTheErrorBox) {
    terms("200", "", "2", "100", "100");
    generate();
    grid()->item(0, frmCase::GridRefID)->setText("5");
    exec(QString::fromUtf8(CompanyDb), "DROP TABLE Ref");
    clickDel(0);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->records()[0].text.startsWith("Error ")) << msg->records()[0].text.toStdString();
    EXPECT_EQ(msg->records()[0].title, "");
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(grid()->rowCount(), 2);
}

TEST_F(CaseScheduleWindowTest, ResetAsksThenClearsTheListOnly) {
    terms("300", "", "3", "100", "100");
    generate();
    ASSERT_EQ(grid()->rowCount(), 3);
    auto* reset = child<QPushButton>("cmdReset");
    msg->answer(MsgResult::No);
    click(reset);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, "Are you sure to clear this list");
    EXPECT_EQ(msg->records()[0].title, "Reset list");
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::None);
    EXPECT_EQ(grid()->rowCount(), 3);
    msg->answer(MsgResult::Yes);
    click(reset);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(box("txtCaseEndDate")->text(), "12-04-2024");
    EXPECT_EQ(box("txtNoOfInstallment")->text(), "3");
    // The emptied grid takes a new schedule.
    box("txtFirstEMI")->setText("120");
    box("txtRestEMI")->setText("120");
    generate();
    EXPECT_EQ(column(frmCase::GridAmount), QStringList({"120.00", "120.00", "60.00"}));
}

// ---- the interest calculator ----

TEST_F(CaseScheduleWindowTest, InterestPopUpByKeyboardAndOk) {
    auto* popup = child<QFrame>("fraInterest");
    type(box("txtFinanceAmt"), "50,000");
    click(child<QToolButton>("cmdInterest"));
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(box("txtTempAmt")->text(), "50000");
    EXPECT_TRUE(focused(box("txtInterestRate")));
    QTest::keyClicks(box("txtInterestRate"), "2");
    press(box("txtInterestRate"), Qt::Key_Return);
    EXPECT_TRUE(focused(box("txtPeriod")));
    QTest::keyClicks(box("txtPeriod"), "12");
    press(box("txtPeriod"), Qt::Key_Return);
    auto* unit = child<QComboBox>("cboYears");
    EXPECT_TRUE(focused(unit));
    ASSERT_EQ(unit->currentText(), "Months");
    press(unit, Qt::Key_Return);
    EXPECT_EQ(box("txtTempIntAmt")->text(), "12000.00");
    EXPECT_TRUE(focused(box("txtTempIntAmt")));
    press(box("txtTempIntAmt"), Qt::Key_Return);
    EXPECT_TRUE(focused(child<QPushButton>("cmdOK")));
    click(child<QPushButton>("cmdOK"));
    EXPECT_EQ(box("txtInterestAmt")->text(), "12000");
    EXPECT_EQ(box("txtNoOfInstallment")->text(), "12");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(focused(box("txtInterestAmt")));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();

    // Reopened: the amount is refreshed, the rest kept.
    type(box("txtFinanceAmt"), "10000");
    click(child<QToolButton>("cmdInterest"));
    EXPECT_EQ(box("txtTempAmt")->text(), "10000");
    EXPECT_EQ(box("txtInterestRate")->text(), "2");
    EXPECT_EQ(box("txtPeriod")->text(), "12");
}

TEST_F(CaseScheduleWindowTest, InterestOfEachUnit) {
    struct Case {
        const char *amount, *rate, *period, *unit, *interest, *count;
    };
    const Case cases[] = {
        {"50000", "2", "1", "Years", "12000.00", "1"},
        {"10000", "3", "100", "Days (365)", "986.30", "100"},
        {"10000", "3", "100", "Days (360)", "1000.00", "100"},
        {"10000", "2", "30", "Days (365)", "197.26", "30"},
        {"10,000", "1.5", "7", "Months", "1050.00", "7"},
        {"10000", "", "12", "Months", "0.00", "12"},
        {"10000", "2", "", "Years", "0.00", "0"},
    };
    click(child<QToolButton>("cmdInterest"));
    auto* unit = child<QComboBox>("cboYears");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " @ " + c.rate + " for " + c.period + " " + c.unit);
        box("txtTempAmt")->setText(c.amount);
        box("txtInterestRate")->setText(c.rate);
        box("txtPeriod")->setText(c.period);
        unit->setCurrentText(c.unit);
        press(unit, Qt::Key_Return);
        EXPECT_EQ(box("txtTempIntAmt")->text(), c.interest);
        click(child<QPushButton>("cmdOK"));
        EXPECT_EQ(box("txtInterestAmt")->text(), plainNumber(QString(c.interest).toDouble()));
        EXPECT_EQ(box("txtNoOfInstallment")->text(), c.count);
        click(child<QToolButton>("cmdInterest"));
    }
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
}

TEST_F(CaseScheduleWindowTest, InterestRefusesTextsThatAreNoNumbersAndTheTitleLineCopiesNothing) {
    auto* popup = child<QFrame>("fraInterest");
    type(box("txtFinanceAmt"), "10 000");
    click(child<QToolButton>("cmdInterest"));
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->records()[0].text.startsWith("Finance Amount: \"10 000\" is not an amount"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(focused(box("txtFinanceAmt")));

    msg->clear();
    type(box("txtFinanceAmt"), "10000");
    box("txtInterestAmt")->setText("500");
    box("txtNoOfInstallment")->setText("10");
    click(child<QToolButton>("cmdInterest"));
    box("txtTempIntAmt")->setText("777.00");
    type(box("txtInterestRate"), "2x");
    type(box("txtPeriod"), "12");
    press(box("txtPeriod"), Qt::Key_Return);
    press(child<QComboBox>("cboYears"), Qt::Key_Return);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].text, rateRefusal("Interest @", "2x"));
    EXPECT_TRUE(focused(box("txtInterestRate")));
    EXPECT_EQ(box("txtTempIntAmt")->text(), "777.00");

    // A typed interest that is no amount is not copied back.
    msg->clear();
    box("txtTempIntAmt")->setText("7,77");
    click(child<QPushButton>("cmdOK"));
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(box("txtInterestAmt")->text(), "500");

    // The title line closes the pop-up and copies nothing.
    box("txtTempIntAmt")->setText("1234.50");
    click(child<QPushButton>("lblClose2"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(box("txtInterestAmt")->text(), "500");
    EXPECT_EQ(box("txtNoOfInstallment")->text(), "10");
}

}  // namespace
