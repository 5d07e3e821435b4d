#include "books/BooksFixture.h"
#include "books/BookList.h"
#include "books/LogBook.h"
#include "books/frmLogBook.h"

#include "app/LoginState.h"
#include "masters/frmAccounts.h"
#include "masters/frmAccountsGroupDetails.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace hv;
using namespace hv::test;

namespace {

std::string lbwStr(const QString& s) { return s.toStdString(); }

class LogBookWindowTest : public BooksTest {
protected:
    void TearDown() override {
        frmAccountsGroupDetails::setLedgerOpener({});
        login().PreviousYearFolder.clear();
        BooksTest::TearDown();
    }
    // The log book, shown and active, on an account and a period.
    static std::unique_ptr<frmLogBook> lbwOpen(const QString& account, const QDate& from, const QDate& to) {
        auto w = std::make_unique<frmLogBook>();
        w->cboAccountName->setEditText(account);
        EXPECT_TRUE(w->dtpFromDate->setDate(from));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        w->lv1->setFocus();  // not the account box, whose list drops down when it gets the focus
        EXPECT_TRUE(showActive(w.get()));
        return w;
    }
    static int lbwRows(const QTreeView* list) { return list->model()->rowCount(); }
    // Party A: a payment to it, a receipt from it, and a cash bill named after it.
    struct LbwEntries {
        qint64 payment = 0, receipt = 0;
    };
    static LbwEntries lbwPost() {
        LbwEntries e;
        e.payment = post("Payment", QDate(2024, 5, 10), {dr(kBkPartyA, "Party A", 500), cr(kBkCash, "Cash", 500)});
        e.receipt = post("Receipt", QDate(2024, 6, 1), {dr(kBkCash, "Cash", 120), cr(kBkPartyA, "Party A", 120)});
        return e;
    }
};

}  // namespace

// The window opens on the empty ledger of the main book, every view button in its place, the
// accounts by name with the first one chosen, the period from the year's start to the latest
// voucher; without a previous year no last-year box shows.
TEST_F(LogBookWindowTest, OpensOnTheEmptyLedgerOfTheMainBook) {
    post("Payment", QDate(2024, 9, 14), {dr(kBkPartyA, "Party A", 10), cr(kBkCash, "Cash", 10)});
    frmLogBook w;
    w.lv1->setFocus();
    ASSERT_TRUE(showActive(&w));
    EXPECT_EQ(lbwStr(w.windowTitle()), "LOG BOOK");
    EXPECT_EQ(lbwStr(w.lblHeader->text()), "LOG BOOK");
    QStringList captions;
    for (const char* n : {"cmdLedger", "cmdStatement", "cmdTLedger", "cmdHandyLedger", "cmdBillWiseLog",
                          "cmdDailyBalance", "cmdMonthlySummary", "cmdInterest", "cmdNutshell"}) {
        auto* b = w.findChild<QPushButton*>(n);
        ASSERT_NE(b, nullptr) << n;
        captions << b->text();
    }
    EXPECT_EQ(captions, (QStringList{"&Ledger", "Statement", "T-Ledger", "Handy Ledger", "EMI Wise Log",
                                     "Daily Balance", "Monthly Summary", "Interest", "&Nutshell"}));
    EXPECT_TRUE(w.cmdLedger->isChecked());
    EXPECT_TRUE(w.fraLedger->isVisible());
    for (QFrame* f : {w.fraStatement, w.fraTLedger, w.fraHandyLedger, w.fraBillWiseLog, w.fraDailyBalance,
                      w.fraMonthlySummary, w.fraInterest, w.fraNutshell, w.fraDraw, w.Frame1})
        EXPECT_FALSE(f->isVisible()) << lbwStr(f->objectName());
    EXPECT_EQ(lbwRows(w.lv1), 0);
    QStringList names;
    for (int i = 0; i < w.cboAccountName->count(); ++i)
        names << w.cboAccountName->itemText(i);
    for (const char* n : {"Axis Current", "Cash", "O'Neil Traders", "Party A", "Party B", "State Bank"})
        EXPECT_TRUE(names.contains(n)) << n;
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(w.cboAccountName->currentText(), names.value(0));
    EXPECT_EQ(lbwStr(w.txtFromDate->text()), "01-04-2024");
    EXPECT_EQ(lbwStr(w.txtToDate->text()), "14-09-2024");
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 9, 14));
    for (QCheckBox* c : {w.chkLastYear, w.chkLastYear2, w.chkLastYear3})
        EXPECT_TRUE(c->isHidden()) << lbwStr(c->objectName());
    EXPECT_EQ(lbwStr(w.cboYearDays->currentText()), "365");
    QStringList headers;
    for (int c = 0; c < w.lv1->model()->columnCount(); ++c)
        headers << w.lv1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Date", "Type", "Voucher ID", "Name", "Remarks", "Debit", "Credit", "Winner",
                                    "Balance", "Adjustments", "Receipts"}));
    for (int hidden : {2, 3, 9, 10})
        EXPECT_TRUE(w.lv1->isColumnHidden(hidden)) << hidden;
    // At the window's first size every shown column is in view, the running balance the last.
    QHeaderView* head = w.lv1->header();
    const int balanceEnd = head->sectionViewportPosition(LgBalance) + head->sectionSize(LgBalance);
    EXPECT_LE(balanceEnd, w.lv1->viewport()->width());
    // ... and the list inside its frame, the frame inside the window.
    EXPECT_LE(w.lv1->viewport()->mapTo(w.fraLedger, QPoint(balanceEnd, 0)).x(), w.fraLedger->width());
    EXPECT_LE(w.fraLedger->mapTo(&w, QPoint(w.fraLedger->width(), 0)).x(), w.width());
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
}

// The three books take their own opening: OpBal 1000 Cr., MyOpBal 200 Dr., both 800 Cr. F9 steps
// through the captions from whatever control has the focus and reloads nothing; three presses
// bring the main book back.
TEST_F(LogBookWindowTest, F9SwitchesTheBookAndOKLoadsItsOpening) {
    exec(companyDb(), "UPDATE Account SET OpBal = 1000, DC = 'C', MyOpBal = 200, DC1 = 'D' WHERE AccountID = ?",
         {kBkPartyB});
    auto w = lbwOpen("Party B", QDate(2024, 4, 1), QDate(2025, 3, 31));
    struct Case {
        const char* caption;
        const char* opening;
    };
    const Case cases[] = {{"LOG BOOK", "1000.00 Cr."}, {"MY LOG BOOK", "200.00 Dr."}, {"FULL LOG BOOK", "800.00 Cr."}};
    for (const Case& c : cases) {
        EXPECT_EQ(lbwStr(w->lblHeader->text()), c.caption);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(lbwStr(w->txtOpBal->text()), c.opening) << c.caption;
        EXPECT_EQ(lbwStr(w->txtBalance->text()), c.opening) << c.caption;
        EXPECT_EQ(lbwStr(w->txtTotalDr->text()), "0") << c.caption;
        QTest::keyClick(w->txtToDate, Qt::Key_F9);
    }
    EXPECT_EQ(lbwStr(w->lblHeader->text()), "LOG BOOK");
    // F9 leaves the list and its boxes as the last load left them.
    EXPECT_EQ(lbwStr(w->txtOpBal->text()), "800.00 Cr.");
    QTest::keyClick(w->lv1, Qt::Key_F9);
    QTest::keyClick(w->cboAccountName, Qt::Key_F9);
    EXPECT_EQ(lbwStr(w->lblHeader->text()), "FULL LOG BOOK");
    EXPECT_EQ(lbwStr(w->txtOpBal->text()), "800.00 Cr.");
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
}

// The statement loads the book F9 chose, as the ledger does: a main-book receipt of 60 and a
// second-book payment of 500 give each book its own rows and closing; the caption names the book.
TEST_F(LogBookWindowTest, StatementLoadsTheBookF9Chose) {
    const QDate from(2024, 4, 1), to(2025, 3, 31);
    ledger(1, "Receipt", QDate(2024, 5, 1), kBkPartyA, "Party A", 60, "D");
    ledger(2, "Payment", QDate(2024, 5, 2), kBkPartyA, "Party A", 500, "C", "", 1);
    auto w = lbwOpen("Party A", from, to);
    QTest::mouseClick(w->cmdStatement, Qt::LeftButton);
    const struct {
        Book book;
        const char* closing;
    } cases[] = {{Book::Main, "60.00 Dr."}, {Book::Second, "500.00 Cr."}, {Book::Full, "440.00 Cr."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(logBookCaption(c.book).toStdString());
        EXPECT_EQ(w->lblHeader->text(), logBookCaption(c.book));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(lbwRows(w->lv2), LogBook(kBkPartyA, c.book, from, to).statement().rows.size());
        EXPECT_EQ(lbwStr(w->txtBalance2->text()), c.closing);
        QTest::keyClick(w->txtToDate, Qt::Key_F9);
    }
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
}

// The typed date boxes over the year 01-04-2024 .. 31-03-2025. The years a date without a year
// takes are the window's own, from its pickers' range: the login state's years play no part and
// are left as they were.
TEST_F(LogBookWindowTest, DateBoxesCompleteWithTheWindowsOwnYears) {
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    const QDate loginStart = login().FyStart, loginEnd = login().FyEnd;
    login().FyStart = QDate(2030, 4, 1);  // another window's years must not leak into these boxes
    login().FyEnd = QDate(2031, 3, 31);
    struct Case {
        const char* typed;
        const char* box;  // nullptr: refused
        QDate picker;
        const char* says = "Date not valid!!!";  // the refusal
    };
    const Case cases[] = {
        {"5.4", "05-04-2024", QDate(2024, 4, 5)},
        {"5-2", "05-02-2025", QDate(2025, 2, 5)},
        // A full date outside the year: refused, not moved into it, with the reason; the box's
        // dates are named as its own, the login state's year being another.
        {"05-04-2019", nullptr, {},
         "Date not valid!!!\n\n05-04-2019 lies outside the dates this box takes, 01-04-2024 To 31-03-2025."},
        {"05-04-24", "05-04-2024", QDate(2024, 4, 5)},
        {"31-12", "31-12-2024", QDate(2024, 12, 31)},
        {"31-13-2024", nullptr, {}},
        {"30-2", nullptr, {}},
    };
    for (const Case& c : cases) {
        msg->clear();
        w->dtpFromDate->setDate(QDate(2024, 6, 1));
        w->txtFromDate->setFocus();
        w->txtFromDate->setText(c.typed);
        QTest::keyClick(w->txtFromDate, Qt::Key_Return);
        if (!c.box) {
            EXPECT_EQ(lbwStr(msg->lastText()), c.says) << c.typed;
            EXPECT_EQ(lbwStr(w->txtFromDate->text()), c.typed);
            EXPECT_TRUE(w->txtFromDate->hasFocus()) << c.typed;
            EXPECT_EQ(w->dtpFromDate->date(), QDate(2024, 6, 1));
            continue;
        }
        EXPECT_TRUE(msg->records().empty()) << c.typed << " " << lbwStr(msg->lastText());
        EXPECT_EQ(lbwStr(w->txtFromDate->text()), c.box) << c.typed;
        EXPECT_EQ(w->dtpFromDate->date(), c.picker) << c.typed;
        EXPECT_TRUE(w->txtToDate->hasFocus()) << c.typed;
    }
    // The To box sends a good date on to OK; letters never reach a date box.
    w->txtToDate->setFocus();
    w->txtToDate->clear();
    QTest::keyClicks(w->txtToDate, "1a5x.1");
    EXPECT_EQ(lbwStr(w->txtToDate->text()), "15.1");
    QTest::keyClick(w->txtToDate, Qt::Key_Return);
    EXPECT_EQ(lbwStr(w->txtToDate->text()), "15-01-2025");
    EXPECT_EQ(w->dtpToDate->date(), QDate(2025, 1, 15));
    EXPECT_TRUE(w->cmdOK->hasFocus());
    EXPECT_EQ(w->completionStartYear(), 2024);
    EXPECT_EQ(w->completionEndYear(), 2025);
    EXPECT_EQ(login().FyStart, QDate(2030, 4, 1));
    EXPECT_EQ(login().FyEnd, QDate(2031, 3, 31));
    login().FyStart = loginStart;
    login().FyEnd = loginEnd;
}

// Enter walks from the account box to the From box; the interest boxes hand the focus on to OK.
TEST_F(LogBookWindowTest, EnterMovesThroughTheBoxes) {
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    w->cboAccountName->setFocus();
    pressKey(w->cboAccountName, Qt::Key_Return);
    backToWindow(w.get(), w->txtFromDate);
    EXPECT_TRUE(w->txtFromDate->hasFocus());
    QTest::mouseClick(w->cmdInterest, Qt::LeftButton);
    QWidget* chain[] = {w->txtInterestRate, w->txtInterestRate1, w->cboYearDays, w->txtGraceDays,
                        w->txtGraceDays1, w->cmdOK};
    chain[0]->setFocus();
    for (int i = 0; i + 1 < int(std::size(chain)); ++i) {
        QTest::keyClick(chain[i], Qt::Key_Return);
        EXPECT_TRUE(chain[i + 1]->hasFocus()) << i;
    }
}

// The account box drops its list when it gets the focus; Tab then leaves the list and the box
// for the From box with the account highlighted.
TEST_F(LogBookWindowTest, TabLeavesTheDroppedAccountList) {
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    w->cboAccountName->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the list did not drop";
    pressKey(w->cboAccountName, Qt::Key_Down);
    const QString highlighted = w->cboAccountName->view()->currentIndex().data().toString();
    pressKey(w->cboAccountName, Qt::Key_Tab);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Tab stayed in the list";
    // (the window's own focus: the offscreen desktop may leave no window active after a popup)
    ASSERT_NE(w->focusWidget(), nullptr);
    EXPECT_EQ(w->focusWidget(), w->txtFromDate) << lbwStr(w->focusWidget()->objectName());
    EXPECT_EQ(w->cboAccountName->currentText(), highlighted);
}

// Pressing Statement or T-Ledger loads it at once; Ledger, EMI Wise Log, Daily Balance and
// Monthly Summary only show their frame; the views loaded elsewhere show theirs quietly. Print
// does nothing for the handy ledger, the daily balance and the party overview.
TEST_F(LogBookWindowTest, ViewButtonsShowTheirFramesAndLoadTheImmediateViews) {
    lbwPost();
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    struct Case {
        QPushButton* button;
        QFrame* frame;
        QTreeView* list;  // the view's list and whether pressing fills it
        bool loads;
    };
    const Case cases[] = {
        {w->cmdStatement, w->fraStatement, w->lv2, true},
        {w->cmdTLedger, w->fraTLedger, w->lvTLedger, true},
        {w->cmdLedger, w->fraLedger, w->lv1, false},
        {w->cmdBillWiseLog, w->fraBillWiseLog, nullptr, false},
        {w->cmdDailyBalance, w->fraDailyBalance, nullptr, false},
        {w->cmdMonthlySummary, w->fraMonthlySummary, nullptr, false},
        {w->cmdHandyLedger, w->fraHandyLedger, nullptr, false},
        {w->cmdInterest, w->fraInterest, nullptr, false},
        {w->cmdNutshell, w->fraNutshell, nullptr, false},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_EQ(w->viewArea->currentWidget(), c.frame) << lbwStr(c.button->text());
        EXPECT_TRUE(c.frame->isVisible());
        int checked = 0;
        for (QAbstractButton* b : w->views->buttons())
            checked += b->isChecked();
        EXPECT_EQ(checked, 1);
        if (c.list) {
            EXPECT_EQ(lbwRows(c.list) > 0, c.loads) << lbwStr(c.button->text());
        }
    }
    EXPECT_EQ(lbwRows(w->lvTLedger), 1);  // the debit and the credit side by side
    EXPECT_EQ(lbwRows(w->lv2), 3);  // the opening row and the two vouchers

    for (QPushButton* b : {w->cmdHandyLedger, w->cmdDailyBalance, w->cmdNutshell}) {
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        EXPECT_TRUE(printingRows().isEmpty()) << lbwStr(b->text());
        EXPECT_EQ(reportWindow(), nullptr) << lbwStr(b->text());
    }
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
}

// The account is found by its whole name, letter case aside; apostrophes and pattern characters
// are plain text. A name that matches none clears the account id and the draw caption, loads
// nothing and says why; the list does not go on showing the former account's entries.
TEST_F(LogBookWindowTest, AccountNameThatMatchesNoneLoadsNothing) {
    lbwPost();
    exec(companyDb(), "UPDATE Account SET OM5 = '7, 12' WHERE AccountID = ?", {kBkPartyA});
    post("Receipt", QDate(2024, 7, 1), {dr(kBkCash, "Cash", 40), cr(kBkONeil, "O'Neil Traders", 40)});
    auto w = lbwOpen("party a", QDate(2024, 4, 1), QDate(2025, 3, 31));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
    EXPECT_EQ(lbwRows(w->lv1), 2);
    // A row clicked shows its remarks under the list.
    w->lv1->setCurrentIndex(w->lv1->model()->index(0, 0));
    QTest::mouseClick(w->lv1->viewport(), Qt::LeftButton, {}, w->lv1->visualRect(w->lv1->model()->index(0, 0)).center());
    EXPECT_EQ(lbwStr(w->txtAccountID->text()), std::to_string(kBkPartyA));
    EXPECT_EQ(w->accountId(), kBkPartyA);
    EXPECT_EQ(lbwStr(w->lblReplacementBalance->text()), "Draw No.7, 12");

    for (const char* name : {"Nobody", "Party%", "Party _", "", "Party A'"}) {
        msg->clear();
        QTest::mouseClick(w->cmdLedger, Qt::LeftButton);
        w->cboAccountName->setEditText(name);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_EQ(msg->records().size(), 1u) << name;
        EXPECT_TRUE(msg->lastText().contains(QString::fromUtf8("\"") + name + "\"")) << lbwStr(msg->lastText());
        EXPECT_EQ(lbwRows(w->lv1), 0) << name;
        EXPECT_TRUE(w->txtAccountID->text().isEmpty()) << name;
        EXPECT_EQ(w->accountId(), 0) << name;
        EXPECT_TRUE(w->lblReplacementBalance->text().isEmpty()) << name;
        EXPECT_TRUE(w->txtOpBal->text().isEmpty()) << name;
        EXPECT_TRUE(w->txtBalance->text().isEmpty()) << name;
        EXPECT_TRUE(w->txtTotalDr->text().isEmpty()) << name;
        EXPECT_TRUE(w->txtTotalCr->text().isEmpty()) << name;
        EXPECT_TRUE(w->lblNarration->text().isEmpty()) << name;
        // The views that load on pressing refuse the same way.
        msg->clear();
        QTest::mouseClick(w->cmdStatement, Qt::LeftButton);
        EXPECT_EQ(msg->records().size(), 1u) << name;
        EXPECT_EQ(lbwRows(w->lv2), 0) << name;
    }

    msg->clear();
    QTest::mouseClick(w->cmdLedger, Qt::LeftButton);
    w->cboAccountName->setEditText("O'Neil Traders");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
    EXPECT_EQ(lbwRows(w->lv1), 1);
    EXPECT_EQ(lbwStr(w->txtAccountID->text()), std::to_string(kBkONeil));
    EXPECT_EQ(w->accountId(), kBkONeil);

    // Leaving the account box looks the account up as well.
    w->cboAccountName->setFocus();
    w->cboAccountName->setEditText("Nobody");
    w->txtFromDate->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());
}

// Tab reaches the ledger list from the header, so that the list is used by keyboard alone.
TEST_F(LogBookWindowTest, TabReachesTheLedgerList) {
    lbwPost();
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    w->cmdOK->setFocus();
    bool reached = false;
    for (int i = 0; i < 40 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = w->lv1->hasFocus();
    }
    EXPECT_TRUE(reached) << (QApplication::focusWidget() ? lbwStr(QApplication::focusWidget()->objectName()) : "");
}

// Enter or a double-click on a ledger or statement row reopens its voucher; an empty list, the
// statement's opening row and a row without a voucher open nothing and say nothing.
TEST_F(LogBookWindowTest, EnterOnARowReopensItsVoucher) {
    std::vector<qint64> reopened;
    for (const char* kind : {"Payment", "Receipt"})
        registerVoucherLoader(kind, std::nullopt, [&](qint64 id, const VoucherKind&) { reopened.push_back(id); });
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    w->lv1->setFocus();
    QTest::keyClick(w->lv1, Qt::Key_Return);  // nothing listed yet
    EXPECT_TRUE(reopened.empty());

    const LbwEntries e = lbwPost();
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(lbwRows(w->lv1), 2);
    w->lv1->setCurrentIndex(w->lv1->model()->index(1, 0));
    QTest::keyClick(w->lv1, Qt::Key_Return);
    EXPECT_EQ(reopened, (std::vector<qint64>{e.receipt}));
    emit w->lv1->doubleClicked(w->lv1->model()->index(0, 0));
    w->lv1->setCurrentIndex(w->lv1->model()->index(0, 0));
    emit w->lv1->doubleClicked(w->lv1->model()->index(0, 0));
    EXPECT_EQ(reopened, (std::vector<qint64>{e.receipt, e.receipt, e.payment}));

    // The row click shows the remarks and the adjustments.
    QTest::mouseClick(w->lv1->viewport(), Qt::LeftButton, {}, w->lv1->visualRect(w->lv1->model()->index(1, 0)).center());
    EXPECT_EQ(w->lblNarration->text(), w->lv1Rows->cellText(1, 4));
    EXPECT_EQ(w->lblAdjustment1->text(), w->lv1Rows->cellText(1, 9));

    reopened.clear();
    QTest::mouseClick(w->cmdStatement, Qt::LeftButton);
    ASSERT_EQ(lbwRows(w->lv2), 3);
    w->lv2->setFocus();
    w->lv2->setCurrentIndex(w->lv2->model()->index(0, 1));  // "Opening Balance"
    QTest::keyClick(w->lv2, Qt::Key_Return);
    EXPECT_TRUE(reopened.empty());
    w->lv2->setCurrentIndex(w->lv2->model()->index(1, 1));
    QTest::keyClick(w->lv2, Qt::Key_Return);
    EXPECT_EQ(reopened, (std::vector<qint64>{e.payment}));

    // A row without a voucher id (as the previous year's rows are) opens nothing.
    w->lv1Rows->setTextRows({QStringList{"01-04-2023", "Quick Receipt", "", "", "", "10.00", "", "", "10.00 Dr.", "", ""}});
    w->lv1->setCurrentIndex(w->lv1->model()->index(0, 0));
    QTest::keyClick(w->lv1, Qt::Key_Return);
    EXPECT_EQ(reopened.size(), 1u);
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
}

// Print writes the list on screen into `Printing`, one row per list row, and shows the view's
// own template.
TEST_F(LogBookWindowTest, PrintButtonsShowTheViewsTemplate) {
    lbwPost();
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    struct Case {
        QPushButton* view;
        QTreeView* list;
        const char* templateName;
        const char* titleColumn;
    };
    const Case cases[] = {
        {w->cmdLedger, w->lv1, "LogBook.rpt", "M1"},
        {w->cmdStatement, w->lv2, "AccountStatement.rpt", "M1"},
        {w->cmdTLedger, w->lvTLedger, "TLedger.rpt", "T16"},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.view, Qt::LeftButton);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_GT(lbwRows(c.list), 0) << c.templateName;
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        ASSERT_TRUE(msg->records().empty()) << c.templateName << " " << lbwStr(msg->lastText());
        const QVector<QVariantMap> rows = printingRows();
        ASSERT_EQ(rows.size(), lbwRows(c.list)) << c.templateName;
        EXPECT_EQ(lbwStr(rows[0].value(QString(c.titleColumn).toLower()).toString()), "Account of Party A") << c.templateName;
        EXPECT_EQ(lbwStr(rows[0].value("t17").toString()), "From 01-04-2024 To 31-03-2025") << c.templateName;
        frmPrint1* p = reportWindow();
        ASSERT_NE(p, nullptr) << c.templateName;
        EXPECT_EQ(lbwStr(p->lblRPTFileName->text()), lbwStr("RPT File :" + ReportTemplatePath(c.templateName)));
    }
}

// The group details window's Enter on an account opens the log book on that account's ledger
// for the whole year; a second drill-down reuses the open log book.
TEST_F(LogBookWindowTest, GroupDetailsOpensTheLogBook) {
    lbwPost();
    post("Payment", QDate(2024, 8, 2), {dr(kBkPartyB, "Party B", 75), cr(kBkCash, "Cash", 75)});
    frmLogBook::RegisterDrillDowns();
    frmAccountsGroupDetails g;
    g.showGroup(16, "Sundry Debtors", QDate(2025, 3, 31));
    ASSERT_TRUE(showActive(&g));
    QModelIndex partyA;
    for (int i = 0; i < g.lv1Rows->rowCount(); ++i)
        if (g.lv1Rows->cellText(i, 1) == "Party A")
            partyA = g.lv1Rows->index(i, 1);
    ASSERT_TRUE(partyA.isValid());
    g.lv1->setCurrentIndex(partyA);
    QTest::keyClick(g.lv1, Qt::Key_Return);

    frmLogBook* w = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(lbwStr(w->cboAccountName->currentText()), "Party A");
    EXPECT_EQ(lbwStr(w->txtFromDate->text()), "01-04-2024");
    EXPECT_EQ(lbwStr(w->txtToDate->text()), "31-03-2025");
    EXPECT_EQ(w->viewArea->currentWidget(), w->fraLedger);
    EXPECT_EQ(lbwRows(w->lv1), 2);
    EXPECT_EQ(lbwStr(w->txtBalance->text()), "380.00 Dr.");

    QModelIndex partyB;
    for (int i = 0; i < g.lv1Rows->rowCount(); ++i)
        if (g.lv1Rows->cellText(i, 1) == "Party B")
            partyB = g.lv1Rows->index(i, 1);
    ASSERT_TRUE(partyB.isValid());
    g.lv1->setCurrentIndex(partyB);
    emit g.lv1->doubleClicked(partyB);
    EXPECT_EQ(openWindow<frmLogBook>("frmLogBook"), w);
    EXPECT_EQ(lbwStr(w->cboAccountName->currentText()), "Party B");
    EXPECT_EQ(lbwRows(w->lv1), 1);
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
    w->close();
}

// The draw member frame opens from its button and closes by its title bar; Esc closes the window.
TEST_F(LogBookWindowTest, DrawFrameAndEscape) {
    auto* w = new frmLogBook;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmLogBook> alive(w);
    w->lv1->setFocus();
    ASSERT_TRUE(showActive(w));
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    EXPECT_TRUE(w->fraDraw->isVisible());
    QStringList headers;
    for (int c = 0; c < w->LvDraw->model()->columnCount(); ++c)
        headers << w->LvDraw->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Draw No.", "Draw Name", "Status", "Winner Dt."}));
    QTest::mouseClick(w->lblClose, Qt::LeftButton);
    EXPECT_FALSE(w->fraDraw->isVisible());
    w->lv1->setFocus();
    QTest::keyClick(w->lv1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// With a previous year, the last-year boxes show; ticking one lets the period start at the
// previous year's start (and a date without a year then completes in that year) without
// touching the login state's years; unticking limits the pickers to this year again. A missing
// previous-year file is reported and changes nothing.
TEST_F(LogBookWindowTest, LastYearBoxesMoveTheEarliestDate) {
    const QString folder = home->path() + "/previous";
    QDir().mkpath(folder);
    {
        const QString conn = Db::uniqueName("lbwPrev");
        {
            QSqlDatabase prev = Db::open(conn, folder + "/Brevant12.db");
            exec(prev, "CREATE TABLE FinancialYear (FinancialYearID INTEGER, StartDate TEXT, EndDate TEXT)");
            exec(prev, "INSERT INTO FinancialYear VALUES (1, '2023-04-01', '2024-03-31')");
        }
        Db::close(conn);
    }
    login().PreviousYearFolder = folder;
    const QString loginStart = login().FyStartYear(), loginEnd = login().FyEndYear();
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    for (QCheckBox* c : {w->chkLastYear, w->chkLastYear2, w->chkLastYear3})
        EXPECT_FALSE(c->isHidden()) << lbwStr(c->objectName());

    QTest::mouseClick(w->chkLastYear, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
    EXPECT_EQ(w->dtpFromDate->minimumDate(), QDate(2023, 4, 1));
    EXPECT_EQ(w->dtpToDate->minimumDate(), QDate(2023, 4, 1));
    EXPECT_EQ(w->dtpToDate->maximumDate(), QDate(2025, 3, 31));
    EXPECT_EQ(w->completionStartYear(), 2023);
    w->txtFromDate->setFocus();
    w->txtFromDate->setText("5-6");
    QTest::keyClick(w->txtFromDate, Qt::Key_Return);
    EXPECT_EQ(lbwStr(w->txtFromDate->text()), "05-06-2023");
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2023, 6, 5));
    EXPECT_EQ(login().FyStartYear(), loginStart);
    EXPECT_EQ(login().FyEndYear(), loginEnd);

    QTest::mouseClick(w->chkLastYear, Qt::LeftButton);
    EXPECT_EQ(w->dtpFromDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_GE(w->dtpFromDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->completionStartYear(), 2024);

    QFile::remove(folder + "/Brevant12.db");
    QTest::mouseClick(w->chkLastYear2, Qt::LeftButton);
    EXPECT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(w->chkLastYear2->isChecked());
    EXPECT_EQ(w->dtpFromDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(login().FyStartYear(), loginStart);
}

// A load whose previous-year part fails shows the description and leaves an empty list and
// empty boxes, never this year's rows under a wrong balance.
TEST_F(LogBookWindowTest, FailingLoadClearsTheList) {
    lbwPost();
    auto w = lbwOpen("Party A", QDate(2024, 4, 1), QDate(2025, 3, 31));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(lbwRows(w->lv1), 2);
    login().PreviousYearFolder = home->path() + "/no-such-year";
    w->GetOptions();
    w->chkLastYear->setChecked(true);  // ticked while the previous year's file was still there
    w->chkLastYear2->setChecked(true);
    for (QPushButton* view : {w->cmdLedger, w->cmdStatement}) {
        msg->clear();
        QTest::mouseClick(view, Qt::LeftButton);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        ASSERT_FALSE(msg->records().empty()) << lbwStr(view->text());
        EXPECT_TRUE(msg->lastText().endsWith(" \r\n")) << lbwStr(msg->lastText());
        EXPECT_TRUE(msg->records().back().title.isEmpty());
    }
    EXPECT_EQ(lbwRows(w->lv1), 0);
    EXPECT_EQ(lbwRows(w->lv2), 0);
    for (QLineEdit* box : {w->txtOpBal, w->txtTotalDr, w->txtTotalCr, w->txtBalance, w->txtBalance2, w->txtTotalDr2})
        EXPECT_TRUE(box->text().isEmpty()) << lbwStr(box->objectName());
    EXPECT_FALSE(w->ProgressBar1->isVisible());
}

// F1 in the account box opens the account master on the typed account, tagged "LOGBOOK".
TEST_F(LogBookWindowTest, F1OpensTheAccountMaster) {
    auto w = lbwOpen("party b", QDate(2024, 4, 1), QDate(2025, 3, 31));
    QTest::keyClick(w->cboAccountName, Qt::Key_F1);
    frmAccounts* a = openWindow<frmAccounts>("frmAccounts");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(lbwStr(a->txtEntryFocus->text()), "LOGBOOK");
    EXPECT_EQ(lbwStr(a->txtAccountName->text().toLower()), "party b");
    EXPECT_EQ(lbwStr(a->cmdAdd->text()), "Updat&e");
    EXPECT_TRUE(msg->records().empty()) << lbwStr(msg->lastText());
    a->close();
}
