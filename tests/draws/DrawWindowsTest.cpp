// The draw windows used as a user uses them: keys, clicks, the rows written and the messages.
#include "draws/DrawBooks.h"
#include "draws/DrawsFixture.h"
#include "draws/frmBlankDrawNo.h"
#include "draws/frmDrawList.h"
#include "draws/frmSubLedger.h"
#include "draws/frmDrawReceipt.h"
#include "draws/frmTransferMonthlyDraw.h"
#include "draws/frmWinnerEntry.h"
#include "app/CompanyOptions.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "draws/DrawPrint.h"
#include "platform/Home.h"
#include "reports/PrintingTable.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QTreeWidget>
#include <tuple>

namespace hv::test {
namespace {

// These tests open the real draw windows, send them keys and clicks, and check three things: the
// text on the window, the messages recorded by msg, and the rows in the database. SetUp gives Ravi
// the numbers 1 to 3 and Sita number 5, and the receipt, day-list and print fixtures further down
// extend this one step by step. A message that asks a question takes its reply from msg->answer,
// so the answer has to be set before the click that raises it. The caption of the save button
// tells the mode of a window: &Save for a new entry, Updat&e for one that was opened. Windows are
// deleted by name after each test, so that none carries its state into the next.
class DrawWindowsTest : public DrawsFixture {
protected:
    void SetUp() override {
        DrawsFixture::SetUp();
        // The key of Ravi's first membership is kept because tests close it directly or look at
        // its status after a winner is entered or deleted.
        ravi1 = addMembership(kDrRavi, 1, 50);
        addMembership(kDrRavi, 2, 50);
        addMembership(kDrRavi, 3, 50);
        addMembership(kDrSita, 5, 100);
    }
    void TearDown() override {
        // The windows go before the fixture is torn down, while what they were opened on still
        // exists. A name that was not opened in the test may stand in the list all the same.
        deleteWindows({"frmTransferMonthlyDraw", "frmWinnerEntry", "frmBlankDrawNo", "frmDrawReceipt", "frmStdNarration",
                       "frmAccounts", "frmDrawList", "frmSubLedger", "frmPrint1"});
        DrawsFixture::TearDown();
    }
    static void type(QWidget* w, const QString& text) {
        w->setFocus();
        // In a line edit the old text is selected first, so the typed keys replace it. Other
        // widgets simply receive the keys.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        QTest::keyClicks(w, text);
    }
    static void enter(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        // Lets queued events run before the caller looks at the result, since a key may set off
        // work that is not done when keyClick returns.
        QApplication::processEvents();
    }
    qint64 ravi1 = 0;
};

TEST_F(DrawWindowsTest, MonthlyPostingPostsRepostsAndDeletes) {
    auto* w = open<frmTransferMonthlyDraw>("frmTransferMonthlyDraw");
    setPickerDate(w->dtpDate, QDate(2024, 5, 1));
    w->txtVchNo->setFocus();
    EXPECT_EQ(w->txtVchNo->text(), "1");  // proposed on focus
    // A month number that is no number is refused before anything is written.
    w->txtVchNo->setText("abc");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Enter Draw No.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);

    w->txtVchNo->setText("7");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Draw No. 7 Post All Ledger");
    // A saved month appears in the list at once, and the window goes back to a new entry, so there
    // is nothing for the delete button to act on.
    ASSERT_EQ(w->LV1->model()->rowCount(), 1);
    EXPECT_EQ(w->LV1->model()->index(0, 1).data().toString(), "01-05-2024");
    EXPECT_EQ(w->LV1->model()->index(0, 2).data().toString(), "7");
    EXPECT_EQ(w->lblCount->text(), "Count : 1");
    EXPECT_FALSE(w->cmdDelete->isEnabled());

    // Save twice: the second post of month 7 is refused.
    w->txtVchNo->setText("7");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), drawMonthTakenText(7));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);

    // Enter in the list reopens; the repost writes under the same key.
    w->LV1->setCurrentIndex(w->LV1->model()->index(0, 0));
    enter(w->LV1);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->txtVchNo->text(), "7");
    // With one of the four memberships closed after the first posting, the repost writes three
    // dues. Four rows here would mean the old rows were kept, seven that the new ones were added
    // to them.
    exec(db(), "UPDATE Ref1 SET SubType = 'Close' WHERE RefID = ?", {ravi1});
    w->cmdNew->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 3);
    EXPECT_EQ(w->cmdNew->text(), "&Save");

    w->LV1->setCurrentIndex(w->LV1->model()->index(0, 0));
    enter(w->LV1);
    // The answer No must leave the voucher alone; the entry stays open, so the same button can be
    // clicked again with Yes.
    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Entry Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 0);
    EXPECT_EQ(w->LV1->model()->rowCount(), 0);
    EXPECT_FALSE(w->cmdDelete->isEnabled());
}

TEST_F(DrawWindowsTest, DispatcherReopensAPostingInItsWindow) {
    // The loaders are registered outside any window and outlast a test, so they are cleared on
    // both ends. Here only the loader of the posting window is present.
    clearVoucherLoaders();
    frmTransferMonthlyDraw::RegisterDrawTransferLoader();
    // The month is posted through the function and no window is open, so the dispatcher has to
    // open the window itself before it loads the entry.
    const qint64 id = postDrawMonth(DrawMonthPost{4, QDate(2024, 6, 1), {}});
    LoadVoucherForUpdate(QString::number(id));
    auto* w = qobject_cast<frmTransferMonthlyDraw*>(findWindow("frmTransferMonthlyDraw"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_EQ(w->txtVchNo->text(), "4");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 1));
    clearVoucherLoaders();
}

TEST_F(DrawWindowsTest, RepostNeedsTheJournalModifyRight) {
    // Posted before the login changes, because the clerk who follows may neither change nor delete
    // it.
    const qint64 id = postDrawMonth(DrawMonthPost{4, QDate(2024, 6, 1), {}});
    LoginWithout({{RightsArea::Journal, Right::Modify}, {RightsArea::Journal, Right::Delete}});
    auto* w = open<frmTransferMonthlyDraw>("frmTransferMonthlyDraw");
    ASSERT_TRUE(w->LoadDrawTransferForUpdate(id));
    w->txtVchNo->setText("5");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Journal, Right::Modify));
    // The delete is answered with Yes, so it is the missing right that stops it and not the reply.
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Journal, Right::Delete));
    // The month number is still 4, so the 5 typed above never reached the voucher.
    EXPECT_DOUBLE_EQ(sum("SELECT VchNo FROM Voucher WHERE VoucherID = ?", {id}), 4);
}

TEST_F(DrawWindowsTest, WinnerEntrySavesAndDeletes) {
    auto* w = open<frmWinnerEntry>("frmWinnerEntry");
    // The window opens on a member, whose draw numbers are then already in the second box.
    EXPECT_EQ(w->cboAccountName->currentText(), "Ravi Kumar");
    w->txtVchNo->setFocus();
    EXPECT_EQ(w->txtVchNo->text(), "1");
    w->cboAccountName->setEditText("Nobody");  // no member: no draw to choose
    EXPECT_EQ(w->cboDrawNo->count(), 0);
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Select Winner Draw No.");

    w->cboAccountName->setEditText("Ravi Kumar");
    enter(w->cboAccountName);
    // Enter may leave the name list of the box open. It is closed with Escape, because an open
    // popup would take the keys meant for the window.
    if (QApplication::activePopupWidget())
        pressKey(w->cboAccountName, Qt::Key_Escape);
    ASSERT_EQ(w->cboDrawNo->count(), 3);
    EXPECT_EQ(w->cboDrawNo->itemText(0), "1 - Gold");
    w->txtAmount->setText("1,5");
    w->cmdSave->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);  // an amount that is no amount is refused
    w->txtAmount->setText("5000");
    w->txtWinnerAmt->setText("4500");
    w->txtVchNo->setText("3");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Winner Entry Saved");
    // Saving a winner closes the membership that won, which takes it out of the months posted
    // later.
    EXPECT_EQ(statusOf(ravi1), "Close");
    ASSERT_EQ(w->LV1->model()->rowCount(), 1);
    EXPECT_EQ(w->LV1->model()->index(0, 4).data().toString(), "1 - Gold");
    EXPECT_EQ(w->LV1->model()->index(0, 5).data().toString(), "5000");
    // After the save the post amount is emptied for the next winner, while the draw amount stays
    // as typed.
    EXPECT_TRUE(w->txtAmount->text().isEmpty());
    EXPECT_EQ(w->txtWinnerAmt->text(), "4500");

    w->LV1->setCurrentIndex(w->LV1->model()->index(0, 0));
    msg->answer(MsgResult::Yes);
    w->LV1->setFocus();
    QTest::keyClick(w->LV1, Qt::Key_Delete);
    EXPECT_TRUE(msg->saw("Are you sure to delete the selected entry"));
    EXPECT_EQ(msg->lastText(), "Entry Deleted Sucessfully");
    // Deleting the winner entry also undoes the closing, so the number draws again.
    EXPECT_EQ(statusOf(ravi1), "Active");
    EXPECT_EQ(w->LV1->model()->rowCount(), 0);
}

// A scheme of two members of 1,000.00 a month over two months, posted and drawn through the
// windows: the first month's winner owes the one month still to come (Post Amt 1,000.00); the last
// month's winner has nothing left to post and is entered with a Post Amt of 0 (typed, or the box
// left empty), keeping his draw amount. Counted by hand: each member owes 2 x 1,000.00 = 2,000.00,
// and the draw account holds 1,000.00 + 1,000.00 + 1,000.00 + 1,000.00 = 4,000.00 Cr.
class DrawLastWinnerTest : public DrawsFixture {
protected:
    void TearDown() override {
        // Only the two windows this scheme uses are opened, and they are deleted before the
        // database fixture goes.
        deleteWindows({"frmTransferMonthlyDraw", "frmWinnerEntry"});
        DrawsFixture::TearDown();
    }
    void postMonth(const QDate& date, const QString& monthNo) {
        auto* w = open<frmTransferMonthlyDraw>("frmTransferMonthlyDraw");
        setPickerDate(w->dtpDate, date);
        // The focus makes the window propose a number, so the number wanted is set afterwards; the
        // other way round would not follow the order in which a clerk works.
        w->txtVchNo->setFocus();
        w->txtVchNo->setText(monthNo);
        w->cmdNew->click();
        EXPECT_EQ(msg->lastText(), "Draw No. " + monthNo + " Post All Ledger");
    }
    // The winner entered as the clerk does: the member picked, the post and draw amounts typed.
    void enterWinner(const QDate& date, const QString& member, const QString& post, const QString& draw) {
        auto* w = open<frmWinnerEntry>("frmWinnerEntry");
        setPickerDate(w->dtpDate, date);
        w->txtVchNo->setFocus();
        ASSERT_TRUE(pickWithMouse(w->cboAccountName, member));
        ASSERT_EQ(w->cboDrawNo->count(), 1);
        w->txtAmount->setText(post);
        w->txtWinnerAmt->setText(draw);
        // The recorded messages are cleared just before the save, so that the comparison below
        // admits exactly one message: no question and no warning on the way.
        msg->clear();
        w->cmdSave->click();
        EXPECT_EQ(msg->texts(), QStringList{"Winner Entry Saved"}) << post.toStdString();
    }
    double balanceOf(qint64 account) {
        // Amount1 carries the sign, debit positive, so the sum is the balance. COALESCE turns the
        // null of an account without rows into 0.
        return sum("SELECT COALESCE(SUM(Amount1), 0) FROM Ledger WHERE AccountID = ?", {account});
    }
};

TEST_F(DrawLastWinnerTest, TheLastMonthsWinnerIsEnteredWithNothingLeftToPost) {
    // The scheme is run twice, once with 0 typed and once with the box left empty, as both have to
    // be read as nothing to post.
    for (const char* post : {"0", ""}) {
        SCOPED_TRACE(post);
        // The second pass starts the same scheme again, with the same draw and month numbers. The
        // memberships and all vouchers of the first have to be gone, or month 1 would be refused
        // as already posted.
        exec(db(), "DELETE FROM Ref1");
        for (const char* table : {"Voucher", "Ledger", "Ref"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        const qint64 ravi = addMembership(kDrRavi, 1, 1000);
        const qint64 sita = addMembership(kDrSita, 2, 1000);

        postMonth(QDate(2024, 5, 1), "1");
        enterWinner(QDate(2024, 5, 25), "Ravi Kumar", "1000", "1900");
        postMonth(QDate(2024, 6, 1), "2");  // Sita alone is still drawing
        // Ravi's number has been closed by his win, so Sita's is the last open one. That is what
        // makes a post amount of nothing acceptable here.
        enterWinner(QDate(2024, 6, 25), "Sita Devi", QString::fromLatin1(post), "2000");

        EXPECT_EQ(statusOf(ravi), "Close");
        EXPECT_EQ(statusOf(sita), "Close");
        const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher WHERE TransactionType = 'Winner Entry' AND "
                                             "AccountID = ?",
                                       {kDrSita});
        ASSERT_FALSE(v.isEmpty());
        EXPECT_DOUBLE_EQ(v.value("TotalAmount").toDouble(), 0);
        EXPECT_DOUBLE_EQ(v.value("ON5").toDouble(), 2000);  // the draw amount is kept with the entry
        EXPECT_EQ(v.value("ON2").toLongLong(), sita);
        const qint64 id = v.value("VoucherID").toLongLong();
        // An amount of nothing still writes both ledger rows and the reference row, each at 0, so
        // the entry has the same shape as any other winner's.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND Amount = 0 AND "
                        "OM6 = 'Draw Winner No.2'",
                        {id}),
                  2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' AND RefAmount = 0 "
                        "AND DrawNo = 2",
                        {id}),
                  1);
        // Ravi owes the May due of 1000 and the 1000 posted with his win; Sita owes the May and
        // June dues and nothing more. The draw account carries the other side of all four amounts,
        // hence -4000.
        EXPECT_DOUBLE_EQ(balanceOf(kDrRavi), 2000);
        EXPECT_DOUBLE_EQ(balanceOf(kDrSita), 2000);
        EXPECT_DOUBLE_EQ(balanceOf(kDrawAccountId), -4000);

        // The list shows the entry with its amounts.
        auto* w = open<frmWinnerEntry>("frmWinnerEntry");
        // Sita won later and stands second. Column 5 shows the post amount, here 0, and column 6
        // the draw amount, so the two are not mixed up.
        ASSERT_EQ(w->LV1->model()->rowCount(), 2);
        EXPECT_EQ(w->LV1->model()->index(1, 3).data().toString(), "Sita Devi");
        EXPECT_EQ(w->LV1->model()->index(1, 5).data().toString(), "0");
        EXPECT_EQ(w->LV1->model()->index(1, 6).data().toString(), "2000");
        deleteWindows({"frmTransferMonthlyDraw", "frmWinnerEntry"});
    }
}

// A winner entered at Post Amt 0 while another membership still draws would close his membership
// with nothing posted for the months still to come: refused, whatever the box holds for 0, and
// nothing is written. Counted by hand for the scheme of two members of 1,000.00: Sita, month 1's
// winner at 1,000.00, owes 1,000.00 + 1,000.00 = 2,000.00; Ravi, the last open membership, is
// month 2's winner at 0 and owes his two months, 2,000.00; the draw account holds 2,000.00 +
// 1,000.00 + 1,000.00 = 4,000.00 Cr. A number that has won already is no open membership: taken
// again at 0 it is refused too.
TEST_F(DrawLastWinnerTest, AWinnerAtNothingWhileOthersStillDrawIsRefused) {
    const qint64 ravi = addMembership(kDrRavi, 1, 1000);
    const qint64 sita = addMembership(kDrSita, 2, 1000);
    postMonth(QDate(2024, 5, 1), "1");

    auto* w = open<frmWinnerEntry>("frmWinnerEntry");
    setPickerDate(w->dtpDate, QDate(2024, 5, 25));
    w->txtVchNo->setFocus();
    ASSERT_TRUE(pickWithMouse(w->cboAccountName, "Sita Devi"));
    w->txtWinnerAmt->setText("1900");
    // Three ways to enter nothing. The same window is used throughout, so each pass also shows
    // that the refusal before it left the entry fit to be saved again.
    for (const char* post : {"0", "", "0.00"}) {
        SCOPED_TRACE(post);
        w->txtAmount->setText(QString::fromLatin1(post));
        msg->clear();
        w->cmdSave->click();
        EXPECT_EQ(msg->texts(),
                  QStringList{"Post Amt can not be zero: enter the amount posted to the winner; nothing was saved."});
        // The focus goes to the box that has to be put right.
        EXPECT_EQ(QApplication::focusWidget(), w->txtAmount);
        EXPECT_EQ(statusOf(sita), "Active");
        // The three counts cover the voucher, its ledger rows and its references, since a refusal
        // halfway through a save could leave any one of them behind.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Winner Entry'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE TranType = 'Winner Entry'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE TransactionType = 'Winner Entry'"), 0);
        EXPECT_EQ(w->txtWinnerAmt->text(), "1900");  // what was typed stays
    }
    // With a real amount the same entry goes through, though the draw amount and the member were
    // not entered again.
    w->txtAmount->setText("1000");
    msg->clear();
    w->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{"Winner Entry Saved"});
    EXPECT_EQ(statusOf(sita), "Close");

    postMonth(QDate(2024, 6, 1), "2");  // Ravi alone still draws
    enterWinner(QDate(2024, 6, 25), "Ravi Kumar", "0", "2000");
    EXPECT_EQ(statusOf(ravi), "Close");
    EXPECT_DOUBLE_EQ(balanceOf(kDrSita), 2000);
    EXPECT_DOUBLE_EQ(balanceOf(kDrRavi), 2000);
    EXPECT_DOUBLE_EQ(balanceOf(kDrawAccountId), -4000);

    // Sita's number again, at 0, with nothing open: asked (it has won), then refused.
    w = open<frmWinnerEntry>("frmWinnerEntry");
    w->txtVchNo->setFocus();
    ASSERT_TRUE(pickWithMouse(w->cboAccountName, "Sita Devi"));
    w->txtAmount->setText("0");
    msg->clear();
    // The first question, about a number that has won already, is answered with Yes. The refusal
    // then comes from the zero amount and not from the reply.
    msg->answer(MsgResult::Yes);
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Post Amt can not be zero: enter the amount posted to the winner; nothing was saved.");
    // Two entries, one for each member: the third attempt has added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Winner Entry'"), 2);
}

// The draw numbers follow the member in the name box, not only the Enter key: at opening and
// after a pick with the mouse.
TEST_F(DrawWindowsTest, DrawNumbersFollowTheMemberPickedWithTheMouse) {
    auto* winner = open<frmWinnerEntry>("frmWinnerEntry");
    EXPECT_EQ(winner->cboAccountName->currentText(), "Ravi Kumar");
    // The numbers are there as the window opens, with no key pressed. Later the list must shrink
    // to Sita's one number right after the click.
    ASSERT_EQ(winner->cboDrawNo->count(), 3);
    ASSERT_TRUE(pickWithMouse(winner->cboAccountName, "Sita Devi"));
    EXPECT_EQ(winner->cboAccountName->currentText(), "Sita Devi");
    ASSERT_EQ(winner->cboDrawNo->count(), 1);
    EXPECT_EQ(winner->cboDrawNo->currentText(), "5 - Gold");
    winner->txtVchNo->setFocus();
    winner->txtAmount->setText("5000");
    winner->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Winner Entry Saved");
    // Checks that the win was recorded for Sita's membership and not for one of Ravi's, whose
    // numbers the box showed first.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref1 WHERE AccountID = ? AND SubType = 'Close'", {kDrSita}), 1);
    winner->close();

    // The ledger window has its own pair of boxes for member and number, and they must follow the
    // same rule.
    auto* sub = open<frmSubLedger>("frmSubLedger");
    EXPECT_EQ(sub->cboAccountName->currentText(), "Ravi Kumar");
    ASSERT_EQ(sub->cboRefNo->count(), 3);
    ASSERT_TRUE(pickWithMouse(sub->cboAccountName, "Sita Devi"));
    ASSERT_EQ(sub->cboRefNo->count(), 1);
    EXPECT_EQ(sub->cboRefNo->currentText(), "5 - Gold");
}

TEST_F(DrawWindowsTest, BlankNumbersListAndCount) {
    // A closed membership still uses its number. With 1, 2, 3, 5 and 9 taken, the blanks from 1 to
    // 10 are 4, 6, 7, 8 and 10.
    addMembership(kDrSita, 9, 100, "Close");
    auto* w = open<frmBlankDrawNo>("frmBlankDrawNo");
    w->cmdOK->click();
    EXPECT_EQ(msg->lastText(), "Fill Up From Draw No.");
    EXPECT_EQ(msg->records().back().title, "Don't Blank From Bill No.");
    type(w->txtFromBill, "1a");  // the letter is swallowed
    EXPECT_EQ(w->txtFromBill->text(), "1");
    type(w->txtToBill, ".5.");  // and so is a second decimal point
    EXPECT_EQ(w->txtToBill->text(), ".5");
    w->txtToBill->clear();
    w->cmdOK->click();
    EXPECT_EQ(msg->lastText(), "Fill Up Draw No.");
    // A range given the wrong way round is refused with a message and not turned about.
    w->txtFromBill->setText("10");
    w->txtToBill->setText("1");
    w->cmdOK->click();
    EXPECT_EQ(msg->lastText(), "Please Enter Min. Value In From Draw No.");
    w->txtFromBill->setText("1");
    w->txtToBill->setText("10");
    w->cmdOK->click();
    QStringList texts;
    for (int i = 0; i < w->Lv1->count(); ++i)
        texts << w->Lv1->item(i)->text();
    // Each entry is listed with a comma behind the number; the count stands in t1 and again in the
    // message.
    EXPECT_EQ(texts, (QStringList{"4,", "6,", "7,", "8,", "10,"}));
    EXPECT_EQ(w->t1->text(), "5");
    EXPECT_EQ(msg->lastText(), "Find 5 Missing Draw No. ");
}

class DrawReceiptWindowTest : public DrawWindowsTest {
protected:
    // Opens the receipt window on 05-06-2024 by typing a short date, so each test that uses it
    // also passes through the completion of typed dates. The focus then returns to the cash
    // account box, the place from which the entry goes on.
    frmDrawReceipt* openReceipt() {
        auto* w = open<frmDrawReceipt>("frmDrawReceipt");
        w->txtDate->setText("5.6");
        EXPECT_TRUE(w->confirmTypedDate());
        backToWindow(w, w->cboAccountName1);
        return w;
    }
};

TEST_F(DrawReceiptWindowTest, TypedDatesAndTheNumberCheck) {
    auto* w = openReceipt();
    EXPECT_EQ(w->txtDate->text(), "05-06-2024");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(w->lblDay->text(), "(Wed)");
    // An empty date is not filled in with today's or with the last one: the confirmation returns
    // false and a message says why.
    w->txtDate->setText("");
    EXPECT_FALSE(w->confirmTypedDate());
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");

    // Saved through the function and dated another day, so the number check cannot rest on the day
    // list that the window shows.
    DrawReceiptInput in;
    in.date = QDate(2024, 6, 1);
    in.vchNoText = "9";
    in.memberName = "Sita Devi";
    in.cashName = "Cash";
    in.amount = Amount::fromPaise(25000);
    saveDrawReceipt(in);
    // The number is compared by value: "009" meets the stored 9. The check returns false when the
    // number is taken and true when it is free, as 10 is below.
    w->txtVchNo->setText("009");
    w->cmdSave->setText("&Save");
    EXPECT_FALSE(w->alreadyrecno());
    EXPECT_TRUE(msg->lastText().startsWith("Reciept No. already exits\r\n\r\nParty Name : Sita Devi"));
    w->txtVchNo->setText("10");
    EXPECT_TRUE(w->alreadyrecno());
}

// The member search takes the parties of every group under Sundry Debtors or Sundry Creditors,
// at any depth; an account of another group is no member, whatever it is called.
TEST_F(DrawReceiptWindowTest, MembersOfGroupsUnderSundryCreditorsAtAnyDepthAreFound) {
    // Group 302 hangs under 301, that under 300 and that under 17, three steps down. Group 304
    // lies under 12 and serves as the counterexample.
    for (const auto& [id, name, under] : {std::tuple{300, "Chit Suppliers", 17}, std::tuple{301, "North Chit", 300},
                                          std::tuple{302, "Far North", 301}, std::tuple{303, "Village Members", 99},
                                          std::tuple{304, "Other Banks", 12}})
        insertRow(db(), "AccountsGroup", {{"AccountsGroupID", id}, {"AccountsGroupName", name}, {"UnderGroupID", under}});
    // Each with the parent of its group as the account save writes it.
    for (const auto& [id, name, group, under] :
         {std::tuple{4001, "Kiran Chit", 302, 301}, std::tuple{4002, "Kala Chit", 300, 17},
          std::tuple{4003, "Kavi Chit", 303, 99}, std::tuple{4004, "Kanak Bank", 304, 12}})
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group},
                                    {"UnderGroupID", under}, {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0},
                                    {"Amount1", 0.0}});
    addMembership(4001, 7, 100);

    auto* w = openReceipt();
    w->cboAccountName1->setCurrentText("Cash");
    w->confirmCashAccount();
    type(w->txtAccountName, "k");
    ASSERT_TRUE(w->fraAccount->isVisible());
    QStringList listed;
    // Column 1 of the list holds the member's name.
    for (int r = 0; r < w->LvAccountRows->rowCount(); ++r)
        listed << w->LvAccountRows->cellText(r, 1);
    // The search takes names that begin with the typed text: Ravi Kumar has a k in his name and is
    // not listed. Kanak Bank begins with one but belongs to a group outside the two branches. The
    // names come in alphabetical order.
    EXPECT_EQ(listed, (QStringList{"Kala Chit", "Kavi Chit", "Kiran Chit"}));

    type(w->txtAccountName, "kiran");
    ASSERT_EQ(w->LvAccountRows->rowCount(), 1);
    // Down moves from the name box into the list, and Enter there takes the row. The tests of this
    // window pick a member by the same two keys.
    QTest::keyClick(w->txtAccountName, Qt::Key_Down);
    enter(w->LvAccount);
    EXPECT_EQ(w->txtAccountName->text(), "Kiran Chit");
    EXPECT_EQ(w->memberId(), 4001);
    // The text comes from OM5 of the account, which is not set for this member, so nothing follows
    // the colon although he holds number 7.
    EXPECT_EQ(w->lblDrawNos->text(), "Draw No's : ");
}

TEST_F(DrawReceiptWindowTest, AmountIsSpreadAndSavedAsOneReceipt) {
    auto* w = openReceipt();
    w->cboAccountName1->setCurrentText("Cash");
    w->confirmCashAccount();
    w->txtVchNo->setFocus();
    type(w->txtAccountName, "ravi");
    EXPECT_TRUE(w->fraAccount->isVisible());
    EXPECT_EQ(w->LvAccountRows->rowCount(), 1);
    QTest::keyClick(w->txtAccountName, Qt::Key_Down);
    enter(w->LvAccount);
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(w->memberId(), kDrRavi);
    EXPECT_EQ(w->txtAccountID->text(), QString::number(kDrRavi));
    // With no ledger rows the balance is zero, and zero is shown on the credit side.
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 0.00 Cr.)");
    EXPECT_FALSE(w->fraAccount->isVisible());

    w->txtAmount->setText("100");
    // Enter in the amount is what makes the spread and opens the frame with its rows, one for each
    // of Ravi's three numbers.
    enter(w->txtAmount);
    ASSERT_TRUE(w->fraRef->isVisible());
    ASSERT_EQ(w->LvRefRows->rowCount(), 3);
    // No month is posted yet: nothing is due, so every share is paid in advance.
    EXPECT_EQ(w->LvRefRows->cellText(0, 3), "0");
    // Column 3 holds the due, column 4 the share and column 5 what remains: 0 - 33.34 = -33.34.
    // The labels below carry the sums of the same three columns.
    EXPECT_EQ(w->LvRefRows->cellText(0, 4), "33.34");
    EXPECT_EQ(w->LvRefRows->cellText(0, 5), "-33.34");
    EXPECT_EQ(w->LvRefRows->cellText(2, 4), "33.33");
    EXPECT_EQ(w->lblRefBillAmt->text(), "0.00");
    EXPECT_EQ(w->lblRefRectAmt->text(), "100.00");
    EXPECT_EQ(w->lblRefBalAmt->text(), "-100.00");

    // The second share by hand: 0 leaves its draw number out.
    w->LvRef->setCurrentIndex(w->LvRefRows->index(1, 0));
    // Enter on a row opens the small box for its share, and Enter in that box puts the value into
    // the row.
    enter(w->LvRef);
    ASSERT_TRUE(w->txtAdjAmt->isVisible());
    w->txtAdjAmt->setText("0");
    enter(w->txtAdjAmt);
    EXPECT_EQ(w->LvRefRows->cellText(1, 4), "0.00");
    // 33.34 + 0 + 33.33 = 66.67. The other rows are not divided again after a share is typed by
    // hand.
    EXPECT_EQ(w->lblRefRectAmt->text(), "66.67");
    // Shares that do not make the amount received are refused by the save, nothing written.
    w->cmdContinue->click();
    // The number is typed again before each save in this test, so the number finally stored is
    // known.
    w->txtVchNo->setText("12");
    w->cmdSave->click();
    EXPECT_TRUE(msg->lastText().contains("add up to 66.67, the amount received is 100")) << msg->lastText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    // The third takes what the second left.
    EXPECT_TRUE(w->fraRef->isVisible());  // open again at the row typed last
    w->LvRef->setCurrentIndex(w->LvRefRows->index(2, 0));
    enter(w->LvRef);
    ASSERT_TRUE(w->txtAdjAmt->isVisible());
    // 33.34 + 0 + 66.66 = 100.00, so the shares meet the amount received and the save can go
    // through.
    w->txtAdjAmt->setText("66.66");
    enter(w->txtAdjAmt);
    EXPECT_EQ(w->lblRefRectAmt->text(), "100.00");
    w->cmdContinue->click();
    EXPECT_FALSE(w->fraRef->isVisible());

    w->txtVchNo->setText("12");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    // Two set-off rows for three numbers: a share of 0 writes no row, which the next check
    // confirms for number 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE DrawNo = 2"), 0);
    EXPECT_DOUBLE_EQ(sum("SELECT TotalAmount FROM Voucher WHERE VchNo = 12"), 100);
    ASSERT_EQ(w->Lv1Rows->rowCount(), 1);
    EXPECT_EQ(w->Lv1Rows->cellText(0, 6), "100.00");
    EXPECT_EQ(w->txtTotalAmount->text(), "100.00");
    // A save empties the member and the spread, so the next receipt cannot take over the shares of
    // this one.
    EXPECT_TRUE(w->txtAccountName->text().isEmpty());
    EXPECT_EQ(w->LvRefRows->rowCount(), 0);

    // Save again on the cleared window: nothing to save.
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Amount can not be zero");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
}

// Every receipt carries a number: the first draw receipt of the company is proposed 1 as the
// window opens, the next is proposed after each save and after a delete whatever box has the
// focus, and a box the user emptied takes the next number at the save.
TEST_F(DrawReceiptWindowTest, EveryReceiptHasANumberFromTheFirstOn) {
    exec(db(), "UPDATE Options SET OT33 = 'Y'");  // after a save the focus goes to the date
    // The options are held in memory. Without this call the window would go on with the value from
    // before the update.
    refreshCompanyOptions();
    auto* w = openReceipt();
    EXPECT_EQ(w->txtVchNo->text(), "1");
    // Enters and saves one receipt for Sita by keys and mouse. It does not set the number, which
    // is what the test is about. A failed ASSERT in here leaves only the lambda, and the test goes
    // on after the call.
    const auto receiptOfSita = [&](const QString& amount) {
        type(w->txtAccountName, "sita");
        QTest::keyClick(w->txtAccountName, Qt::Key_Down);
        enter(w->LvAccount);
        ASSERT_EQ(w->txtAccountName->text(), "Sita Devi");
        w->txtAmount->setText(amount);
        enter(w->txtAmount);
        w->cmdContinue->click();
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    };
    receiptOfSita("100");
    EXPECT_EQ(w->txtVchNo->text(), "2");
    // The box is emptied on purpose. The save must fill in 2 by itself, and 3 is proposed
    // afterwards.
    w->txtVchNo->clear();
    receiptOfSita("50");
    EXPECT_EQ(w->txtVchNo->text(), "3");
    // The stored numbers are read in the order of saving. They show that the emptied box gave 2
    // and not a receipt without a number.
    EXPECT_EQ(scalar(db(), "SELECT GROUP_CONCAT(n, ',') FROM (SELECT CAST(VchNo AS INTEGER) AS n FROM Voucher ORDER BY VoucherID)").toString(),
              "1,2");

    // The last receipt reopened and deleted: its number is proposed again.
    w->LoadDrawReceiptForUpdate(scalar(db(), "SELECT MAX(VoucherID) FROM Voucher").toLongLong());
    EXPECT_EQ(w->txtVchNo->text(), "2");
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Delete Sucessfully");
    // Receipt 1 is the last one left, so the proposal is 2 again and no gap remains in the
    // numbers.
    EXPECT_EQ(w->txtVchNo->text(), "2");
}

// The equal spread settles exactly what was received, to the paisa, and shares typed by hand
// that settle a paisa more or less are refused.
TEST_F(DrawReceiptWindowTest, SharesSettleExactlyWhatWasReceived) {
    // Nine numbers for Mohan allow an amount smaller than one paisa a row, and so a spread in
    // which some rows get nothing.
    for (double drawNo = 21; drawNo <= 29; ++drawNo)
        addMembership(kDrMohan, drawNo, 10);
    struct Case {
        const char* member;
        const char* amount;
        int draws;
        QStringList spread;  // the shares the window proposes
        int typedRow;        // -1: the spread as proposed
        const char* typed;
        bool saved;
    };
    const QStringList nine = {"0.01", "0.01", "0.01", "0.01", "0.01", "0.00", "0.00", "0.00", "0.00"};
    // 1 paisa over three rows goes to the first alone; 5 paise over nine go one each to the first
    // five; 10001 over three give 3333 with 2 left over. The last two cases change one share by a
    // paisa, making 99.99 and 100.01.
    const Case cases[] = {
        {"Ravi Kumar", "0.01", 3, {"0.01", "0.00", "0.00"}, -1, "", true},
        {"Mohan Lal", "0.05", 9, nine, -1, "", true},
        {"Ravi Kumar", "100.01", 3, {"33.34", "33.34", "33.33"}, -1, "", true},
        {"Ravi Kumar", "100.00", 3, {"33.34", "33.33", "33.33"}, 0, "33.33", false},  // 99.99 in all
        {"Ravi Kumar", "100.00", 3, {"33.34", "33.33", "33.33"}, 2, "33.34", false},  // 100.01 in all
    };
    int no = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.amount);
        // Every case starts with a new window, so no spread or member is left from the one before.
        // In the first pass there is none to delete, which delete allows for a null pointer.
        delete findWindow("frmDrawReceipt");
        auto* w = openReceipt();
        w->cboAccountName1->setCurrentText("Cash");
        w->confirmCashAccount();
        w->txtAccountName->setText(QString::fromLatin1(c.member));
        // The name is set without keys, so the member has to be looked up by this call; typing and
        // picking would do it by themselves.
        w->GetPickAccName();
        w->txtAmount->setText(QString::fromLatin1(c.amount));
        enter(w->txtAmount);
        ASSERT_EQ(w->LvRefRows->rowCount(), c.draws);
        QStringList spread;
        for (int i = 0; i < c.draws; ++i)
            spread << w->LvRefRows->cellText(i, 4);
        EXPECT_EQ(spread, c.spread);
        EXPECT_EQ(w->lblRefRectAmt->text(), Amount::fromTyped(QString::fromLatin1(c.amount))->format00());
        if (c.typedRow >= 0) {
            w->LvRef->setCurrentIndex(w->LvRefRows->index(c.typedRow, 0));
            enter(w->LvRef);
            ASSERT_TRUE(w->txtAdjAmt->isVisible());
            w->txtAdjAmt->setText(QString::fromLatin1(c.typed));
            enter(w->txtAdjAmt);
        }
        w->cmdContinue->click();
        // The number grows with refused cases too, so a case that is meant to be saved never meets
        // a number already taken.
        w->txtVchNo->setText(QString::number(++no));
        const int before = count("SELECT COUNT(*) FROM Voucher");
        w->cmdSave->click();
        if (!c.saved) {
            // The text ends in "100. " with the point and the space, so an amount such as 100.01
            // would not match.
            EXPECT_TRUE(msg->lastText().contains("the amount received is 100. ")) << msg->lastText().toStdString();
            EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), before);
            continue;
        }
        ASSERT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
        const qint64 id = count("SELECT MAX(VoucherID) FROM Voucher");
        const qint64 received = qRound64(sum("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?", {id}) * 100);
        // Voucher, set-offs and typed text are all brought to whole paise before they are
        // compared. For 0.05 each of them has to give 5.
        EXPECT_EQ(received, Amount::fromTyped(QString::fromLatin1(c.amount))->paise());
        EXPECT_EQ(qRound64(sum("SELECT SUM(RefAmount) FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'", {id}) * 100),
                  received);
    }
}

TEST_F(DrawReceiptWindowTest, TheBalanceLineEmptiesWithTheNameAfterASave) {
    // The label of the draw numbers reads this field, so it is filled here to show that the label
    // is emptied after the save.
    exec(db(), "UPDATE Account SET OM5 = '1,2,3' WHERE AccountID = ?", {kDrRavi});
    auto* w = openReceipt();
    w->cboAccountName1->setCurrentText("Cash");
    w->confirmCashAccount();
    type(w->txtAccountName, "ravi");
    QTest::keyClick(w->txtAccountName, Qt::Key_Down);
    enter(w->LvAccount);
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 0.00 Cr.)");
    EXPECT_EQ(w->lblDrawNos->text(), "Draw No's : 1,2,3");
    w->txtAmount->setText("100");
    enter(w->txtAmount);
    w->cmdContinue->click();
    w->txtVchNo->setText("7");
    w->cmdSave->click();
    ASSERT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_TRUE(w->txtAccountName->text().isEmpty());
    // The line belongs to the member who was just cleared. Left standing, it would show his
    // balance beside an empty name box.
    EXPECT_TRUE(w->lblBalance->text().isEmpty()) << w->lblBalance->text().toStdString();
    EXPECT_EQ(w->lblDrawNos->text(), "Draw No's : ");
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());
    // The next member chosen shows his own line.
    type(w->txtAccountName, "sita");
    QTest::keyClick(w->txtAccountName, Qt::Key_Down);
    enter(w->LvAccount);
    // Choosing a member fills the line again, so emptying it after a save does not switch it off.
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 0.00 Cr.)");
}

// A refused spread leaves the list open at the row to put right, with the shares typed by hand;
// putting that row right saves.
TEST_F(DrawReceiptWindowTest, ARefusedSpreadStaysOpenAtItsRowWithTheHandEdits) {
    auto* w = openReceipt();
    w->cboAccountName1->setCurrentText("Cash");
    w->confirmCashAccount();
    w->txtAccountName->setText("Ravi Kumar");
    w->GetPickAccName();
    w->txtAmount->setText("100");
    enter(w->txtAmount);
    ASSERT_EQ(w->LvRefRows->rowCount(), 3);
    // Types one share the way the user does: select the row, Enter, value, Enter. The row counts
    // from 0, so row 2 is draw number 3.
    const auto shareBy = [&](int row, const QString& share) {
        w->LvRef->setCurrentIndex(w->LvRefRows->index(row, 0));
        enter(w->LvRef);
        ASSERT_TRUE(w->txtAdjAmt->isVisible());
        w->txtAdjAmt->setText(share);
        enter(w->txtAdjAmt);
    };
    const auto shares = [&] {
        QStringList out;
        for (int i = 0; i < w->LvRefRows->rowCount(); ++i)
            out << w->LvRefRows->cellText(i, 4);
        return out;
    };
    shareBy(0, "40");
    shareBy(1, "10");  // 40 + 10 + 33.33: short of 100
    // The frame is closed before the save, so it is the refusal that opens it again further down.
    w->cmdContinue->click();
    ASSERT_FALSE(w->fraRef->isVisible());
    w->txtVchNo->setText("12");
    w->cmdSave->click();
    EXPECT_TRUE(msg->lastText().contains("add up to 83.33, the amount received is 100")) << msg->lastText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    // Open at the row typed last, the shares as typed.
    EXPECT_TRUE(w->fraRef->isVisible());
    // 40.00, 10.00 and 33.33 must come back unchanged. A fresh equal spread would give 33.34 and
    // 33.33 and lose the work done by hand.
    EXPECT_EQ(shares(), (QStringList{"40.00", "10.00", "33.33"}));
    EXPECT_EQ(w->lblRefRectAmt->text(), "83.33");
    // A refused sum names no row, so the window goes to the row typed last, which is the second. A
    // refused single share, as below, goes to its own row.
    EXPECT_EQ(w->LvRef->currentIndex().row(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w->LvRef);

    // A negative share: open at its row.
    shareBy(2, "-3.33");
    w->cmdContinue->click();
    w->cmdSave->click();
    EXPECT_TRUE(msg->lastText().contains("Draw No. 3 can not be negative")) << msg->lastText().toStdString();
    EXPECT_TRUE(w->fraRef->isVisible());
    EXPECT_EQ(w->LvRef->currentIndex().row(), 2);
    EXPECT_EQ(shares(), (QStringList{"40.00", "10.00", "-3.33"}));

    // Enter there opens the share at that row; the shares made right save as typed.
    enter(w->LvRef);
    ASSERT_TRUE(w->txtAdjAmt->isVisible());
    // 40 + 10 + 50 = 100, so correcting this one row is enough for the save.
    w->txtAdjAmt->setText("50");
    enter(w->txtAdjAmt);
    w->cmdContinue->click();
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment' AND DrawNo = 1 AND RefAmount = 40"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment' AND DrawNo = 2 AND RefAmount = 10"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment' AND DrawNo = 3 AND RefAmount = 50"), 1);
}

TEST_F(DrawWindowsTest, AMonthWithoutActiveMembershipsIsRefusedAndNothingPosted) {
    // Every membership is closed, so the month has no one to post to.
    exec(db(), "UPDATE Ref1 SET SubType = 'Close'");
    auto* w = open<frmTransferMonthlyDraw>("frmTransferMonthlyDraw");
    setPickerDate(w->dtpDate, QDate(2024, 5, 1));
    // The focus proposes month 1, which is why the texts below are made for 1 although no number
    // was typed.
    w->txtVchNo->setFocus();
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), drawNoActiveMembershipText(1));
    // The second check looks through all messages and not just the last, so the refusal may not
    // follow a message of success.
    EXPECT_FALSE(msg->texts().contains(drawMonthPostedText(1)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
    EXPECT_EQ(w->LV1->model()->rowCount(), 0);
}

TEST_F(DrawReceiptWindowTest, BadAmountsAndUnknownMembersWriteNothing) {
    auto* w = openReceipt();
    w->txtAccountName->setText("Ravi Kumar");
    w->txtAmount->setText("1,5");
    w->cmdSave->click();
    // The comma in "1,5" does not separate thousands, and the text is refused as it stands rather
    // than read as 15 or 1.5.
    EXPECT_EQ(msg->lastText(), amountRefusal("Total Amount", "1,5"));
    // A negative amount: refused at Enter, before any spread is shown, and by Save, for a member
    // with draw numbers (Ravi) as for one without (Mohan).
    for (const char* member : {"Ravi Kumar", "Mohan Lal"}) {
        SCOPED_TRACE(member);
        w->txtAccountName->setText(member);
        // This comma does separate thousands, so the text is a readable amount and is refused only
        // for its sign.
        w->txtAmount->setText("-3,001");
        msg->clear();
        enter(w->txtAmount);
        EXPECT_EQ(msg->lastText(), negativeAmountRefusal("Total Amount", "-3,001"));
        EXPECT_FALSE(w->fraRef->isVisible());
        EXPECT_EQ(w->LvRefRows->rowCount(), 0);
        // Cleared between Enter and Save, so the same text seen again must come from the save and
        // is not left over from the key.
        msg->clear();
        w->cmdSave->click();
        EXPECT_EQ(msg->lastText(), negativeAmountRefusal("Total Amount", "-3,001"));
    }
    w->txtAmount->setText("100");
    w->txtAccountName->setText("Nobody's Name");
    w->cmdSave->click();
    // The member is looked up by the name in the box at the save, and a name without an account
    // stops it before anything is written.
    EXPECT_EQ(msg->lastText(), drawReceiptMemberUnknownText("Nobody's Name"));
    w->txtAccountName->setText("Ravi Kumar");
    w->txtAmount->setText("99999999999999");
    // For this amount only the result is checked: after all the attempts of this test there is
    // still no voucher.
    w->cmdSave->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
}

TEST_F(DrawReceiptWindowTest, ClerksWithoutTheRightsSaveAndDeleteNothing) {
    // Stored before the rights are taken away, so that there is a receipt for the later delete to
    // be refused on.
    const qint64 stored = saveDrawReceipt([] {
        DrawReceiptInput in;
        in.date = QDate(2024, 6, 5);
        in.vchNoText = "1";
        in.memberName = "Sita Devi";
        in.cashName = "Cash";
        in.amount = Amount::fromPaise(10000);
        return in;
    }());
    LoginWithout({{RightsArea::Receipt, Right::Add}, {RightsArea::Receipt, Right::Delete},
                  {RightsArea::Payment, Right::Add}});
    auto* w = openReceipt();
    w->txtVchNo->setText("7");
    w->txtAccountName->setText("Ravi Kumar");
    w->txtAmount->setText("150");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Receipt, Right::Add));
    // One voucher, the one stored beforehand: the clerk's own receipt was not added.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);

    w->LoadDrawReceiptForUpdate(stored);
    // The question is answered with Yes, so the receipt survives because of the missing right.
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Receipt, Right::Delete));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {stored}), 1);

    auto* winner = open<frmWinnerEntry>("frmWinnerEntry");
    enter(winner->cboAccountName);
    if (QApplication::activePopupWidget())
        pressKey(winner->cboAccountName, Qt::Key_Escape);
    ASSERT_GT(winner->cboDrawNo->count(), 0);
    winner->txtVchNo->setText("3");
    winner->txtAmount->setText("5000");
    winner->txtWinnerAmt->setText("4500");
    winner->cmdSave->click();
    // A winner entry falls under the right to add payments, not receipts, which is why that right
    // was taken away above as well.
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Payment, Right::Add));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Winner Entry'"), 0);
    // The refusal must also leave the membership open, since a saved winner would have closed it.
    EXPECT_EQ(statusOf(ravi1), "Active");
}

TEST_F(DrawReceiptWindowTest, EscWithAnEntryAsksFirst) {
    auto* w = openReceipt();
    w->txtAmount->setText("100");
    // Any amount in the box counts as an entry begun. With No as the answer the window refuses to
    // close and stays in view.
    msg->answer(MsgResult::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(msg->saw("Do You Want to Cancel Entry?"));
}


// ---- the day list, reopening, deletion, navigation and print ----

class DrawDayWindowTest : public DrawReceiptWindowTest {
protected:
    // Saves a complete receipt without the window, for tests that need a day with entries. The
    // spread is made here for the given member and amount, so the save takes it as it is. The
    // defaults, 05-06-2024 and Cash, are the day and account that dayWindow() shows.
    qint64 saved(const QString& member, qint64 memberId, double amount, const QString& no,
                 const QDate& date = QDate(2024, 6, 5), const QString& cash = "Cash", const QString& agent = {}) {
        DrawReceiptInput in;
        in.date = date;
        in.vchNoText = no;
        in.memberName = member;
        in.cashName = cash;
        in.agentName = agent;
        in.agentsInUse = !agent.isEmpty();
        in.amount = Amount::fromStored(amount);
        in.shares = activeDrawsOf(memberId);
        spreadEqually(in.shares, in.amount);
        in.spreadMemberId = memberId;
        in.spreadFor = in.amount;
        return saveDrawReceipt(in);
    }
    // The window on 05-06-2024 with the cash account confirmed: the day list loaded.
    frmDrawReceipt* dayWindow() {
        auto* w = openReceipt();
        w->cboAccountName1->setCurrentText("Cash");
        w->confirmCashAccount();
        return w;
    }
    // Sets the check state through the model, as a click on the box in column 0 would. Rows are
    // places in the list counted from 0 and shift when the list is loaded again.
    static void tick(frmDrawReceipt* w, std::initializer_list<int> rows) {
        for (int r : rows)
            w->Lv1Rows->setData(w->Lv1Rows->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    }
    // Gives the set-offs of a receipt as one line, number:share:ON2:ON4 for each row in order of
    // number, so that the state before and after an update can be compared in one step.
    QString setOffs(qint64 id) {
        QStringList out;
        for (const QVariantMap& r :
             rows(db(), "SELECT DrawNo, RefAmount, ON2, ON4 FROM Ref WHERE VoucherID = ? ORDER BY DrawNo", {id}))
            out << QString("%1:%2:%3:%4").arg(r["DrawNo"].toString(), r["RefAmount"].toString(), r["ON2"].toString(),
                                              r["ON4"].toString());
        return out.join(' ');
    }
};

TEST_F(DrawDayWindowTest, DayListTotalsAndEmptyDays) {
    saved("Sita Devi", kDrSita, 250.5, "8");
    saved("Ravi Kumar", kDrRavi, 1500, "7");
    auto* w = openReceipt();
    // The first check comes before the account is confirmed, the second after the list has been
    // loaded. Rows in the list alone do not enable the button; one must be ticked or opened.
    EXPECT_FALSE(w->cmdDelete->isEnabled());  // nothing open, nothing ticked
    w->cboAccountName1->setCurrentText("Cash");
    w->confirmCashAccount();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);
    EXPECT_EQ(w->Lv1Rows->cellText(0, 6), "1500.00");
    EXPECT_EQ(w->Lv1Rows->cellText(1, 6), "250.50");
    EXPECT_FALSE(w->Lv1Rows->isTicked(0));
    // 1500.00 + 250.50, the sum of the two rows listed.
    EXPECT_EQ(w->txtTotalAmount->text(), "1750.50");
    EXPECT_FALSE(w->cmdDelete->isEnabled());  // nothing open, nothing ticked

    w->txtDate->setText("6.6");
    // Confirming another date loads the list again for that day. The empty day shows a total of
    // "0", and the rows of the day before do not stay.
    ASSERT_TRUE(w->confirmTypedDate());
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
    EXPECT_EQ(w->txtTotalAmount->text(), "0");
}

TEST_F(DrawDayWindowTest, DoubleClickReopensWithAgentAndSpreadAndAnUnchangedUpdateKeepsTheRows) {
    // The box for the agent is used only when this option is set. Without it the test could not
    // check that the agent is shown and kept.
    CompanyOptions agents = companyOptions();
    agents.agentInQuickEntry = "Y";
    storeOptionsWindowFields(agents);
    const qint64 id = saved("Ravi Kumar", kDrRavi, 100, "009", QDate(2024, 6, 5), "Cash", "Agent Raju");
    const QString before = setOffs(id);
    exec(db(), "UPDATE Account SET OM5 = '1,2,3' WHERE AccountID = ?", {kDrRavi});
    auto* w = dayWindow();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 1);
    // Another member's spread left in the window must not be written into the reopened receipt.
    w->txtAccountName->setText("Sita Devi");
    w->txtAmount->setText("100");
    enter(w->txtAmount);
    // The signal is sent directly to the row, so the test does not depend on where the row is
    // painted.
    emit w->Lv1->doubleClicked(w->Lv1Rows->index(0, 1));
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");
    EXPECT_EQ(w->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(w->txtVchNo->text(), "009");
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAmount->text(), "100");
    EXPECT_EQ(w->cboBrokerName->currentText(), "Agent Raju");
    EXPECT_EQ(w->lblDrawNos->text(), "Draw No's : 1,2,3");
    // The receipt's own 100 is already posted, so the balance shows it as a credit while the
    // receipt is open.
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 100.00 Cr.)");
    // Three rows are Ravi's numbers. Sita's spread had one row, so this also shows that hers has
    // been replaced.
    ASSERT_EQ(w->LvRefRows->rowCount(), 3);
    EXPECT_EQ(w->LvRefRows->cellText(0, 4), "33.34");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);

    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    // Nothing was changed in the window, so the rows must match to the paisa, including the extra
    // paisa on the first number.
    EXPECT_EQ(setOffs(id), before);
    EXPECT_EQ(scalar(db(), "SELECT BrokerName FROM Voucher WHERE VoucherID = ?", {id}).toString(), "Agent Raju");
    // The number is also stored as text, with its leading zeros, which a numeric column would
    // lose.
    EXPECT_EQ(scalar(db(), "SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?", {id}).toString(), "009");
    EXPECT_EQ(w->cmdSave->text(), "&Save");
}

TEST_F(DrawDayWindowTest, DispatcherOpensTheClosedWindowInUpdateMode) {
    clearVoucherLoaders();
    frmDrawReceipt::RegisterDrawReceiptLoader();
    // Dated 07-06-2024, a different day from the one the other tests type, so the date in the
    // window can only come from the receipt.
    const qint64 id = saved("Sita Devi", kDrSita, 300, "4", QDate(2024, 6, 7));
    LoadVoucherForUpdate(QString::number(id));
    auto* w = qobject_cast<frmDrawReceipt*>(findWindow("frmDrawReceipt"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");
    EXPECT_EQ(w->txtDate->text(), "07-06-2024");
    EXPECT_EQ(w->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
    // A key that names no draw receipt leaves the window as it was.
    w->Clean();
    w->LoadDrawReceiptForUpdate(id + 50);
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    clearVoucherLoaders();
}

TEST_F(DrawDayWindowTest, DeleteButtonActsOnTheOpenReceiptOnlyWhileOneIsOpen) {
    const qint64 a = saved("Ravi Kumar", kDrRavi, 100, "1");
    auto* w = dayWindow();
    // Just saved from the window: the key is kept, but the window is not on it.
    w->txtVoucherID->setText(QString::number(a));
    w->cmdDelete->click();
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);

    w->LoadDrawReceiptForUpdate(a);
    // After No the receipt stays open in update mode, so the user can go on changing it.
    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    ASSERT_FALSE(msg->records().empty());
    EXPECT_EQ(msg->records().back().text,
              "Entries : Draw Receipt\r\nDate 05-06-2024\r\n\r\nAre you sure to Delete this entry?");
    EXPECT_EQ(msg->records().back().title, "Confirm Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");

    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Delete Sucessfully");
    // The database held this one receipt only, so all three tables have to be empty afterwards.
    for (const char* table : {"Voucher", "Ledger", "Ref"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    EXPECT_TRUE(w->txtAccountName->text().isEmpty());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    // The list is loaded again after the deletion, so the row does not stay behind to be ticked or
    // opened.
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
}

TEST_F(DrawDayWindowTest, TickedRowsAreDeletedTogetherAndTheFieldsStay) {
    const qint64 a = saved("Ravi Kumar", kDrRavi, 100, "1");
    saved("Sita Devi", kDrSita, 200, "2");
    saved("Mohan Lal", kDrMohan, 300, "3");
    auto* w = dayWindow();
    // One receipt is open while two others are ticked. The button must then act on the ticked ones
    // and leave the open one in the database.
    w->LoadDrawReceiptForUpdate(a);
    tick(w, {1, 2});
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(msg->records().back().text,
              "You have selected to delete 2 entries of Draw Receipt\r\n\r\nAre you sure to Delete these entries?");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Question);
    // No still reloads the list and drops the ticks.
    EXPECT_FALSE(w->Lv1Rows->isTicked(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 3);

    // Ticked again, because the answer No has loaded the list anew and removed the ticks.
    tick(w, {1, 2});
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Delete Sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {a}), 1);
    EXPECT_EQ(w->Lv1Rows->rowCount(), 1);
    EXPECT_EQ(w->txtTotalAmount->text(), "100.00");
    // The fields stay; a save now enters them as a new receipt.
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    // The window has left update mode, although the receipt it showed still exists with the same
    // name in the box.
    EXPECT_EQ(w->cmdSave->text(), "&Save");
}

TEST_F(DrawDayWindowTest, DeleteKeyOnTheOpenReceiptLeavesNoUpdateOfIt) {
    const qint64 a = saved("Ravi Kumar", kDrRavi, 100, "1");
    const qint64 b = saved("Sita Devi", kDrSita, 200, "2");
    auto* w = dayWindow();
    // Receipt a stands in row 0 and b in row 1, by number. The test deletes first the row that is
    // not open and then the one that is.
    w->LoadDrawReceiptForUpdate(a);

    // Another row: the open receipt stays open.
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(1, 1));
    msg->answer(MsgResult::Yes);
    QTest::keyClick(w->Lv1, Qt::Key_Delete);
    // The deletion leaves two messages, the question and the report, so the question is the last
    // but one.
    EXPECT_EQ(msg->records()[msg->records().size() - 2].text,
              "Are you sure to delete this entry\r\nEntry No.: 2\r\nName : Sita Devi");
    EXPECT_EQ(msg->lastText(), "Entry has been deleted sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {b}), 0);
    // The open receipt was not the one deleted, so an update of it is still possible.
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");

    // Its own row: the window leaves it, so no update writes it back.
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(0, 1));
    msg->answer(MsgResult::Yes);
    QTest::keyClick(w->Lv1, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    // Had the window stayed in update mode, the next save would work on a voucher that is no
    // longer there.
    EXPECT_EQ(w->cmdSave->text(), "&Save");
    EXPECT_TRUE(w->txtAmount->text().isEmpty());

    // On an empty list, and any other key, nothing.
    msg->clear();
    QTest::keyClick(w->Lv1, Qt::Key_Delete);
    QTest::keyClick(w->Lv1, Qt::Key_A);
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(DrawDayWindowTest, NavigationButtons) {
    auto* w = dayWindow();
    w->cmdFirst->click();
    EXPECT_EQ(msg->lastText(), "No Record Found");
    w->cmdLast->click();
    EXPECT_EQ(msg->lastText(), "No Record Found");

    // The first receipt goes into the bank while the window shows the cash account. First must
    // still find its day, though the list there is empty.
    saved("Ravi Kumar", kDrRavi, 100, "1", QDate(2024, 6, 3), "State Bank");
    saved("Ravi Kumar", kDrRavi, 100, "2", QDate(2024, 6, 6));
    saved("Ravi Kumar", kDrRavi, 100, "3", QDate(2024, 6, 9));
    w->cmdFirst->click();
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 3));
    EXPECT_EQ(w->txtDate->text(), "03-06-2024");
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);  // that receipt went into the bank
    // Next and Prev go by one calendar day, and only onto a day that has a receipt. They do not
    // look further for the next one: the 6th is not reached from the 3rd.
    w->cmdNext->click();                         // the 4th has none: nothing moves
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 3));
    w->cmdLast->click();
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 9));
    EXPECT_EQ(w->Lv1Rows->rowCount(), 1);
    // Set to the 5th, a day without receipts. From there the 6th is one day on, so Next moves;
    // Prev then finds nothing on the 5th and stays.
    setPickerDate(w->dtpDate, QDate(2024, 6, 5));
    w->cmdNext->click();
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 6));
    w->cmdPrev->click();
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 6));
}

TEST_F(DrawDayWindowTest, BankAccountShowsTheChequeColumnsAndTheKeysFollowTheChoice) {
    saved("Ravi Kumar", kDrRavi, 100, "1", QDate(2024, 6, 5), "State Bank");
    auto* w = dayWindow();  // cash first: the cheque columns are hidden
    // Columns 3 to 5 matter only for a bank account, so the choice of account shows or hides them
    // each time it is confirmed.
    for (int c : {3, 4, 5})
        EXPECT_TRUE(w->Lv1->isColumnHidden(c)) << c;
    EXPECT_EQ(w->cashAccountId(), kDrCash);
    w->cboAccountName1->setCurrentText("State Bank");
    w->confirmCashAccount();
    EXPECT_EQ(w->cashAccountId(), kDrBank);
    EXPECT_EQ(w->txtAccountID1->text(), QString::number(kDrBank));
    ASSERT_EQ(w->Lv1Rows->rowCount(), 1);
    for (int c : {3, 4, 5})
        EXPECT_FALSE(w->Lv1->isColumnHidden(c)) << c;
    // Column 8 carries the member's account key for the code and is never meant to be seen, so it
    // stays hidden for a bank account too.
    EXPECT_TRUE(w->Lv1->isColumnHidden(8));
    EXPECT_EQ(w->Lv1Rows->cellInteger(0, 8), kDrRavi);
    EXPECT_EQ(w->Lv1Rows->cellAmount(0, 6), Amount::fromPaise(10000));

    // The member picked is held until a name is typed anew; its balance is read by that key.
    w->txtAccountName->setText("Ravi Kumar");
    enter(w->txtAccountName);
    EXPECT_EQ(w->memberId(), kDrRavi);
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 100.00 Cr.)");
    type(w->txtAccountName, "Sita");
    // The first key that changes the name drops the member picked before. Otherwise a receipt
    // could be saved under Ravi's key with Sita's name in the box.
    EXPECT_EQ(w->memberId(), 0);
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());
}

class DrawPrintWindowTest : public DrawDayWindowTest {
protected:
    void SetUp() override {
        DrawDayWindowTest::SetUp();
        // The hooks are shared by the whole program, so the old ones are kept here and put back in
        // TearDown. The new hook refers to this fixture and must not outlive it.
        savedHooks = reportHooks();
        QDir().mkpath(Home::path("Printed"));
        // Sends each print to a PDF of its own, 1.pdf, 2.pdf and so on, and notes the file name.
        // The number of names in printed is then the number of prints made.
        reportHooks().preparePrinter = [this](QPrinter& p) {
            const QString file = Home::path(QString("Printed/%1.pdf").arg(printed.size() + 1));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            printed << file;
        };
    }
    void TearDown() override {
        // Put back before the base class takes down the windows and the database.
        reportHooks() = savedHooks;
        DrawDayWindowTest::TearDown();
    }
    static QString pdfText(const QString& file) {
        QProcess p;
        // The dash as the output name makes the tool write to its standard output, which is read
        // below. The text is then simplified, so runs of spaces and line breaks from the layout
        // become single spaces and whole phrases can be searched for.
        p.start("pdftotext", {"-layout", file, "-"});
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << "pdftotext did not run";
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
    ReportHooks savedHooks;
    QStringList printed;
};

TEST_F(DrawPrintWindowTest, FrameOpensFillsAndCloses) {
    saved("Ravi Kumar", kDrRavi, 150, "1");
    saved("Sita Devi", kDrSita, 200, "2");
    auto* w = dayWindow();
    // Only the second row is ticked, so the table must hold Sita's receipt alone, with place 1 in
    // n1.
    tick(w, {1});
    w->cmdPrint->click();
    EXPECT_TRUE(w->fraPrint->isVisible());
    // The account shown is Cash, and the choice for a cheque is not offered.
    EXPECT_FALSE(w->optCheque->isVisible());
    EXPECT_TRUE(w->optVoucher->isChecked());
    QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0]["t35"].toString(), "Sita Devi");
    EXPECT_EQ(got[0]["n1"].toInt(), 1);

    // A second click only closes the frame; the rows stay.
    w->cmdPrint->click();
    EXPECT_FALSE(w->fraPrint->isVisible());
    // Closing the frame must not empty or refill the table, so the row from the first click is
    // still there.
    EXPECT_EQ(ReadPrintingRows().size(), 1);

    // Esc closes the open frame first, then the window.
    w->cmdPrint->click();
    // The key goes to the list and not to the frame. The frame still takes it first, and the
    // window stays open behind it.
    QTest::keyClick(w->Lv1, Qt::Key_Escape);
    EXPECT_FALSE(w->fraPrint->isVisible());
    EXPECT_TRUE(w->isVisible());
    w->cmdPrint->click();
    w->Image5->click();
    EXPECT_FALSE(w->fraPrint->isVisible());
}

TEST_F(DrawPrintWindowTest, PreviewAndPrintShowTheTickedReceiptsEvenAfterAnotherReport) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_FAIL() << "pdftotext is not installed: scripts/setup installs it (poppler-utils)";
    // Together with number 5 from SetUp Sita now holds two numbers, so the 1500 is set off as 750
    // on each, as the printed line shows.
    addMembership(kDrSita, 12, 100);
    exec(db(), "UPDATE Account SET address = '5 Lake View', city = 'Nashik' WHERE AccountID = ?", {kDrSita});
    saved("Sita Devi", kDrSita, 1500, "21");
    auto* w = dayWindow();
    tick(w, {0});
    w->cmdPrint->click();
    {
        // Another report writes its own row into the shared printing table after the frame was
        // filled. Preview and print therefore have to fill the table again from the ticked rows.
        PrintingWriter other;
        other.addRow({{"t1", "Somebody Else"}});
        other.commit();
    }
    w->cmdPreview->click();
    EXPECT_TRUE(findWindow("frmPrint1") != nullptr);
    EXPECT_EQ(ReadPrintingRows().value(0)["t1"].toString(), "Sita Devi");
    w->cmdPrint1->click();
    ASSERT_EQ(printed.size(), 1);
    const QString file = Home::path("draw-receipt.pdf");
    // Exports from the same template and the same table straight to a file, without the printer
    // hook, so both ways of output are compared with one list of texts.
    ExportReportPdf(drawReceiptTemplatePath(), file);
    for (const QString& f : {printed[0], file}) {
        const QString text = pdfText(f);
        for (const char* s : {"RECEIPT", "Receipt No. 21", "Date : 05-06-2024", "Sita Devi", "5 Lake View",
                              "1500.00", "Rupees : One Thousand Five Hundred Only",
                              "Against Bills : (Amt = 750 #5 Dt. 05-06-2024) (Amt = 750 #12 Dt. 05-06-2024)"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("Somebody Else"));
    }
    // The frame stays open after a preview and a print, so the user can print again without
    // ticking the rows anew.
    EXPECT_TRUE(w->fraPrint->isVisible());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(DrawPrintWindowTest, MissingTemplateIsReportedInTheInfoBox) {
    saved("Ravi Kumar", kDrRavi, 150, "1");
    auto* w = dayWindow();
    w->cmdPrint->click();
    QFile f(drawReceiptTemplatePath());
    // Opening with Truncate replaces the template's content. The file is still there, but its last
    // line is one the report reader does not accept.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[page]\nsize = A4\n[detail]\nheight = 10\nsparkle x=1\n");
    f.close();
    w->cmdPreview->click();
    // One message and no preview window: the faulty template is reported once, and nothing half
    // built is shown.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Info No.: 5\n")) << msg->lastText().toStdString();
    EXPECT_EQ(findWindow("frmPrint1"), nullptr);
}

}  // namespace
}  // namespace hv::test
