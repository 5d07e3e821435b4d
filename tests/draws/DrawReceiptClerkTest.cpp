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
    ASSERT_EQ(w->cmdSave->text(), "&Update");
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

}  // namespace
}  // namespace hv::test
