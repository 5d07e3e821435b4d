// The draw receipt and winner entry windows used as a hurried clerk uses them: receipt numbers
// with a point, a receipt after the member's number has won, a winner taken twice, an older
// receipt saved again. What is stored is what the clerk meant, and the draw sub ledger agrees
// with the member's account.
#include "draws/DrawBooks.h"
#include "draws/DrawLists.h"
#include "draws/DrawsFixture.h"
#include "draws/frmDrawReceipt.h"
#include "draws/frmSubLedger.h"
#include "draws/frmWinnerEntry.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "support/KeyPress.h"
#include "support/ReceiptNoTyping.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

namespace hv::test {
namespace {

class DrawReceiptClerkTest : public DrawsFixture {
protected:
    void TearDown() override {
        deleteWindows({"frmWinnerEntry", "frmDrawReceipt", "frmSubLedger"});
        DrawsFixture::TearDown();
    }
    frmDrawReceipt* openReceipt() {
        auto* w = open<frmDrawReceipt>("frmDrawReceipt");
        w->txtDate->setText("5.6");
        EXPECT_TRUE(w->confirmTypedDate());
        backToWindow(w, w->cboAccountName1);
        w->cboAccountName1->setCurrentText("Cash");
        w->confirmCashAccount();
        return w;
    }
    static void enter(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The member and the amount typed, Enter in the amount box spreading it.
    static void memberAndAmount(frmDrawReceipt* w, const QString& member, const QString& amount) {
        w->txtAccountName->setText(member);
        w->GetPickAccName();
        w->txtAmount->setText(amount);
        enter(w->txtAmount);
    }
};

// A receipt number is a whole number within the box's bound: the box keeps what is typed, a
// tenth digit or a number with a point is refused at Save, and the number after a stored 12.5 is
// 13.
TEST_F(DrawReceiptClerkTest, AReceiptNumberIsAWholeNumberAndTheNextOneIsTheNextWholeNumber) {
    addMembership(kDrSita, 5, 100);
    insertRow(db(), "Voucher", {{"VoucherID", 90}, {"TransactionType", "Draw Receipt"}, {"VchNo", 12.5},
                                {"EntryDate", "2024-04-05"}, {"PartyName", "Sita Devi"}});
    auto* w = openReceipt();
    w->txtVchNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtVchNo->text(), "13");

    memberAndAmount(w, "Sita Devi", "100");
    w->cmdContinue->click();
    for (const char* keys : {"9999999999.99", "12.5"}) {
        EXPECT_TRUE(receiptNoRefused(w->txtVchNo, keys, *msg, w->cmdSave)) << keys;
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1) << keys;
    }

    w->txtVchNo->setText("13");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID <> 90").toString(), "13");
}

// Ravi's number 1 wins month 3. A receipt from him afterwards is set off against the number that
// won (his only one), so the number's sub ledger and his account agree; Winner Entry asks before
// it takes number 1 again (No is the default, Yes goes on).
// A receipt refused for a minus, then typed again and saved with the mouse: once saved, the
// share list with the refused spread goes away and the day list shows the receipt saved.
TEST_F(DrawReceiptClerkTest, ASavedReceiptLeavesNoShareListOfAnEarlierTryOverTheDayList) {
    addMembership(kDrSita, 5, 100);
    auto* w = openReceipt();
    memberAndAmount(w, "Sita Devi", "-100");
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    ASSERT_FALSE(msg->records().empty());
    w->txtAmount->setFocus();
    w->txtAmount->selectAll();
    QTest::keyClicks(w->txtAmount, "300");
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(sum("SELECT SUM(RefAmount) FROM Ref WHERE Method = 'Adjustment'"), 300);
    EXPECT_FALSE(w->fraRef->isVisible());
    EXPECT_EQ(w->lblRefRectAmt->text(), "0");
    EXPECT_EQ(w->lblRefBalAmt->text(), "0");
    ASSERT_EQ(w->Lv1->model()->rowCount(), 1);
}

TEST_F(DrawReceiptClerkTest, AReceiptAfterAWinIsSetAgainstTheNumberThatWonAndWinnerEntryAsksBeforeAnotherWin) {
    const qint64 ravi1 = addMembership(kDrRavi, 1, 1000);
    for (int month = 1; month <= 3; ++month)
        postDrawMonth(DrawMonthPost{double(month), QDate(2024, 4 + month, 1), {}});

    auto* winner = open<frmWinnerEntry>("frmWinnerEntry");
    ASSERT_EQ(winner->cboAccountName->currentText(), "Ravi Kumar");
    ASSERT_EQ(winner->cboDrawNo->currentText(), "1 - Gold");
    winner->txtVchNo->setFocus();
    winner->txtAmount->setText("5100");
    winner->txtWinnerAmt->setText("20000");
    msg->clear();
    QTest::mouseClick(winner->cmdSave, Qt::LeftButton);
    ASSERT_EQ(msg->texts(), QStringList{"Winner Entry Saved"});
    EXPECT_EQ(statusOf(ravi1), "Close");

    // The receipt after the win: the list shows the number that won, the whole amount on it.
    auto* w = openReceipt();
    memberAndAmount(w, "Ravi Kumar", "3,000");
    ASSERT_EQ(w->LvRefRows->rowCount(), 1);
    EXPECT_EQ(w->LvRefRows->cellText(0, 1), "1");
    EXPECT_EQ(w->LvRefRows->cellText(0, 4), "3000.00");
    w->cmdContinue->click();
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_DOUBLE_EQ(sum("SELECT SUM(RefAmount) FROM Ref WHERE TransactionType = 'Draw Receipt' AND DrawNo = 1"), 3000);

    // The sub ledger of number 1 and Ravi's account: 3,000 dues + 5,100 won - 3,000 received.
    EXPECT_DOUBLE_EQ(sum("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?", {kDrRavi}), 5100);
    auto* sub = open<frmSubLedger>("frmSubLedger");
    sub->cboAccountName->setCurrentText("Ravi Kumar");
    ASSERT_EQ(sub->cboRefNo->currentText(), "1 - Gold");
    QTest::mouseClick(sub->cmdOK, Qt::LeftButton);
    EXPECT_EQ(sub->txtBalance->text(), "5100.00 Dr.");

    // Number 1 again as the winner of month 4: asked, No by default, and nothing is stored.
    ASSERT_TRUE(showActive(winner));
    winner->txtVchNo->setText("2");
    winner->txtAmount->setText("5100");
    msg->clear();
    QTest::mouseClick(winner->cmdSave, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(msg->lastText().startsWith("Draw No. 1 - Gold of Ravi Kumar has won already: Winner No. 1 of "))
        << msg->lastText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Winner Entry'"), 1);
    // The user may go on.
    msg->clear();
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(winner->cmdSave, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Winner Entry Saved");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Winner Entry'"), 2);
}

// A receipt of 100 stored by the earlier spread as 33.33 x 3, reopened, its remarks changed and
// saved: it keeps its shares. A share changed by hand is checked as ever.
TEST_F(DrawReceiptClerkTest, AnOlderReceiptSavedAgainUnchangedKeepsItsStoredShares) {
    for (double no : {1.0, 2.0, 3.0})
        addMembership(kDrRavi, no, 50);
    const qint64 id = payDraws("Ravi Kumar", kDrRavi, 100, QDate(2024, 6, 5), "7");
    exec(db(), "UPDATE Ref SET RefAmount = 33.33, ON1 = 33.33 WHERE VoucherID = ? AND Method = 'Adjustment'", {id});
    const auto shares = [&] {
        return scalar(db(), "SELECT GROUP_CONCAT(RefAmount, ',') FROM (SELECT RefAmount FROM Ref WHERE VoucherID = ? AND "
                            "Method = 'Adjustment' ORDER BY DrawNo)", {id}).toString();
    };
    ASSERT_EQ(shares(), "33.33,33.33,33.33");

    auto* w = openReceipt();
    w->LoadDrawReceiptForUpdate(id);
    ASSERT_EQ(w->cmdSave->text(), "Updat&e");
    w->cboShortNarration->setEditText("paid at the shop");
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(shares(), "33.33,33.33,33.33");
    EXPECT_EQ(scalar(db(), "SELECT LongNarration FROM Voucher WHERE VoucherID = ?", {id}).toString(), "paid at the shop");

    // A share changed by hand must add up.
    w->LoadDrawReceiptForUpdate(id);
    enter(w->txtAmount);
    w->LvRef->setCurrentIndex(w->LvRefRows->index(0, 0));
    enter(w->LvRef);
    ASSERT_TRUE(w->txtAdjAmt->isVisible());
    w->txtAdjAmt->setText("40");
    enter(w->txtAdjAmt);
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(msg->lastText().contains("add up to 106.66, the amount received is 100")) << msg->lastText().toStdString();
    EXPECT_EQ(shares(), "33.33,33.33,33.33");
}


// Ravi holds 101 (1,000 a month) and 102 (500.56); two months are posted and his receipt of 3,001
// is spread 1,500.50 on each. Then 101 wins. The receipt reopened and changed to 2,500 keeps paying
// both numbers, with Update at once (the save spreads it) and with Enter in the amount box first
// (the window shows that spread): nothing moves from 101 to 102.
TEST_F(DrawReceiptClerkTest, AReceiptChangedAfterAWinKeepsPayingTheNumbersItPaid) {
    const qint64 ravi101 = addMembership(kDrRavi, 101, 1000);
    addMembership(kDrRavi, 102, 500.56);
    for (int month = 1; month <= 2; ++month)
        postDrawMonth(DrawMonthPost{double(month), QDate(2024, 4 + month, 1), {}});

    auto* w = openReceipt();
    memberAndAmount(w, "Ravi Kumar", "3001");
    ASSERT_EQ(w->LvRefRows->rowCount(), 2);
    w->cmdContinue->click();
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'Draw Receipt'").toLongLong();
    const auto shares = [&] {
        return scalar(db(), "SELECT GROUP_CONCAT(CAST(DrawNo AS INTEGER) || ':' || RefAmount, ',') FROM (SELECT DrawNo, RefAmount FROM Ref "
                            "WHERE VoucherID = ? AND Method = 'Adjustment' ORDER BY DrawNo)", {id}).toString();
    };
    ASSERT_EQ(shares(), "101:1500.5,102:1500.5");

    WinnerEntryInput win;
    win.date = QDate(2024, 6, 10);
    win.vchNoText = "1";
    win.memberName = "Ravi Kumar";
    win.membershipId = ravi101;
    win.postAmount = Amount::fromPaise(500000);
    win.drawAmount = Amount::fromPaise(2000000);
    saveWinnerEntry(win);
    ASSERT_EQ(statusOf(ravi101), "Close");

    const auto keys = [&] {
        return scalar(db(), "SELECT GROUP_CONCAT(CAST(DrawNo AS INTEGER) || ':' || RefID, ',') FROM (SELECT DrawNo, RefID "
                            "FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment' ORDER BY DrawNo)", {id}).toString();
    };
    const QString keysBefore = keys();

    // Update at once, the amount typed over.
    w->LoadDrawReceiptForUpdate(id);
    ASSERT_EQ(w->cmdSave->text(), "Updat&e");
    w->txtAmount->setFocus();
    w->txtAmount->selectAll();
    QTest::keyClicks(w->txtAmount, "2500");
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(shares(), "101:1250.0,102:1250.0");
    // Each number's set-off row keeps its key.
    EXPECT_EQ(keys(), keysBefore);

    // Enter in the amount box first: the list shows the numbers it paid, the won one too.
    w->LoadDrawReceiptForUpdate(id);
    w->txtAmount->setFocus();
    w->txtAmount->selectAll();
    QTest::keyClicks(w->txtAmount, "2400.02");
    enter(w->txtAmount);
    ASSERT_EQ(w->LvRefRows->rowCount(), 2);
    EXPECT_EQ(w->LvRefRows->cellText(0, 1), "101");
    EXPECT_EQ(w->LvRefRows->cellText(0, 4), "1200.01");
    EXPECT_EQ(w->LvRefRows->cellText(1, 1), "102");
    EXPECT_EQ(w->LvRefRows->cellText(1, 4), "1200.01");
    w->cmdContinue->click();
    msg->clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(shares(), "101:1200.01,102:1200.01");
    EXPECT_EQ(keys(), keysBefore);
    // What stands on each number: 101's dues of 2,000 and the 5,000 posted at its win less 1,200.01;
    // 102's dues of 1,001.12 less 1,200.01.
    const QMap<double, Amount> pending = drawPendingOf(kDrRavi);
    EXPECT_EQ(pending.value(101).format00(), "5799.99");
    EXPECT_EQ(pending.value(102).format00(), "-198.89");
}

}  // namespace
}  // namespace hv::test
