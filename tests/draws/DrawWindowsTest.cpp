// The draw windows used as a user uses them: keys, clicks, the rows written and the messages.
#include "draws/DrawBooks.h"
#include "draws/DrawsFixture.h"
#include "draws/frmBlankDrawNo.h"
#include "draws/frmDrawReceipt.h"
#include "draws/frmTransferMonthlyDraw.h"
#include "draws/frmWinnerEntry.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace hv::test {
namespace {

class DrawWindowsTest : public DrawsFixture {
protected:
    void SetUp() override {
        DrawsFixture::SetUp();
        ravi1 = addMembership(kDrRavi, 1, 50);
        addMembership(kDrRavi, 2, 50);
        addMembership(kDrRavi, 3, 50);
        addMembership(kDrSita, 5, 100);
    }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (const char* name : {"frmTransferMonthlyDraw", "frmWinnerEntry", "frmBlankDrawNo", "frmDrawReceipt",
                                 "frmStdNarration", "frmAccounts"})
            windows << QPointer<QWidget>(findWindow(QString::fromLatin1(name)));
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        DrawsFixture::TearDown();
    }
    template <class T>
    T* open(const char* name) {
        auto* w = showWindow<T>(QString::fromLatin1(name));
        EXPECT_TRUE(showActive(w));
        return w;
    }
    static void type(QWidget* w, const QString& text) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        QTest::keyClicks(w, text);
    }
    static void enter(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
    }
    qint64 ravi1 = 0;
};

TEST_F(DrawWindowsTest, MonthlyPostingPostsRepostsAndDeletes) {
    auto* w = open<frmTransferMonthlyDraw>("frmTransferMonthlyDraw");
    setPickerDate(w->dtpDate, QDate(2024, 5, 1));
    w->txtVchNo->setFocus();
    EXPECT_EQ(w->txtVchNo->text(), "1");  // proposed on focus
    w->txtVchNo->setText("abc");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Enter Draw No.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);

    w->txtVchNo->setText("7");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Draw No. 7 Post All Ledger");
    ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
    EXPECT_EQ(w->LV1->topLevelItem(0)->text(1), "01-05-2024");
    EXPECT_EQ(w->LV1->topLevelItem(0)->text(2), "7");
    EXPECT_EQ(w->lblCount->text(), "Count : 1");
    EXPECT_FALSE(w->cmdDelete->isEnabled());

    // Save twice: the second post of month 7 is refused.
    w->txtVchNo->setText("7");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), drawMonthTakenText(7));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);

    // Enter in the list reopens; the repost writes under the same key.
    w->LV1->setCurrentItem(w->LV1->topLevelItem(0));
    enter(w->LV1);
    EXPECT_EQ(w->cmdNew->text(), "&Update");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->txtVchNo->text(), "7");
    exec(db(), "UPDATE Ref1 SET SubType = 'Close' WHERE RefID = ?", {ravi1});
    w->cmdNew->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 3);
    EXPECT_EQ(w->cmdNew->text(), "&Save");

    w->LV1->setCurrentItem(w->LV1->topLevelItem(0));
    enter(w->LV1);
    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Entry Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 0);
    EXPECT_EQ(w->LV1->topLevelItemCount(), 0);
    EXPECT_FALSE(w->cmdDelete->isEnabled());
}

TEST_F(DrawWindowsTest, DispatcherReopensAPostingInItsWindow) {
    clearVoucherLoaders();
    frmTransferMonthlyDraw::RegisterDrawTransferLoader();
    const qint64 id = postDrawMonth(DrawMonthPost{4, QDate(2024, 6, 1), {}});
    LoadVoucherForUpdate(QString::number(id));
    auto* w = qobject_cast<frmTransferMonthlyDraw*>(findWindow("frmTransferMonthlyDraw"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdNew->text(), "&Update");
    EXPECT_EQ(w->txtVchNo->text(), "4");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 1));
    clearVoucherLoaders();
}

TEST_F(DrawWindowsTest, RepostNeedsTheJournalModifyRight) {
    const qint64 id = postDrawMonth(DrawMonthPost{4, QDate(2024, 6, 1), {}});
    LoginWithout({{RightsArea::Journal, Right::Modify}, {RightsArea::Journal, Right::Delete}});
    auto* w = open<frmTransferMonthlyDraw>("frmTransferMonthlyDraw");
    ASSERT_TRUE(w->LoadDrawTransferForUpdate(id));
    w->txtVchNo->setText("5");
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Journal, Right::Modify));
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Journal, Right::Delete));
    EXPECT_DOUBLE_EQ(sum("SELECT VchNo FROM Voucher WHERE VoucherID = ?", {id}), 4);
}

TEST_F(DrawWindowsTest, WinnerEntrySavesAndDeletes) {
    auto* w = open<frmWinnerEntry>("frmWinnerEntry");
    EXPECT_EQ(w->cboAccountName->currentText(), "Ravi Kumar");
    w->txtVchNo->setFocus();
    EXPECT_EQ(w->txtVchNo->text(), "1");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Select Winner Draw No.");

    enter(w->cboAccountName);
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
    EXPECT_EQ(statusOf(ravi1), "Close");
    ASSERT_EQ(w->LV1->topLevelItemCount(), 1);
    EXPECT_EQ(w->LV1->topLevelItem(0)->text(4), "1 - Gold");
    EXPECT_EQ(w->LV1->topLevelItem(0)->text(5), "5000");
    EXPECT_TRUE(w->txtAmount->text().isEmpty());
    EXPECT_EQ(w->txtWinnerAmt->text(), "4500");

    w->LV1->setCurrentItem(w->LV1->topLevelItem(0));
    msg->answer(MsgResult::Yes);
    w->LV1->setFocus();
    QTest::keyClick(w->LV1, Qt::Key_Delete);
    EXPECT_TRUE(msg->saw("Are you sure to delete the selected entry"));
    EXPECT_EQ(msg->lastText(), "Entry Deleted Sucessfully");
    EXPECT_EQ(statusOf(ravi1), "Active");
    EXPECT_EQ(w->LV1->topLevelItemCount(), 0);
}

TEST_F(DrawWindowsTest, BlankNumbersListAndCount) {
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
    EXPECT_EQ(texts, (QStringList{"4,", "6,", "7,", "8,", "10,"}));
    EXPECT_EQ(w->t1->text(), "5");
    EXPECT_EQ(msg->lastText(), "Find 5 Missing Draw No. ");
}

class DrawReceiptWindowTest : public DrawWindowsTest {
protected:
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
    w->txtDate->setText("");
    EXPECT_FALSE(w->confirmTypedDate());
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");

    DrawReceiptInput in;
    in.date = QDate(2024, 6, 1);
    in.vchNoText = "9";
    in.memberName = "Sita Devi";
    in.cashName = "Cash";
    in.amount = Amount::fromPaise(25000);
    saveDrawReceipt(in);
    w->txtVchNo->setText("009");
    w->cmdSave->setText("&Save");
    EXPECT_FALSE(w->alreadyrecno());
    EXPECT_TRUE(msg->lastText().startsWith("Reciept No. already exits\r\n\r\nParty Name : Sita Devi"));
    w->txtVchNo->setText("10");
    EXPECT_TRUE(w->alreadyrecno());
}

TEST_F(DrawReceiptWindowTest, AmountIsSpreadAndSavedAsOneReceipt) {
    auto* w = openReceipt();
    w->cboAccountName1->setCurrentText("Cash");
    w->confirmCashAccount();
    w->txtVchNo->setFocus();
    type(w->txtAccountName, "ravi");
    EXPECT_TRUE(w->fraAccount->isVisible());
    EXPECT_EQ(w->LvAccount->topLevelItemCount(), 1);
    QTest::keyClick(w->txtAccountName, Qt::Key_Down);
    enter(w->LvAccount);
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAccountID->text(), QString::number(kDrRavi));
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 0.00 Cr.)");
    EXPECT_FALSE(w->fraAccount->isVisible());

    w->txtAmount->setText("100");
    enter(w->txtAmount);
    ASSERT_TRUE(w->fraRef->isVisible());
    ASSERT_EQ(w->LvRef->topLevelItemCount(), 3);
    EXPECT_EQ(w->LvRef->topLevelItem(0)->text(4), "33.33");
    EXPECT_EQ(w->LvRef->topLevelItem(0)->text(5), "16.67");
    EXPECT_EQ(w->lblRefBillAmt->text(), "150.00");
    EXPECT_EQ(w->lblRefRectAmt->text(), "99.99");
    EXPECT_EQ(w->lblRefBalAmt->text(), "50.01");

    // The second share by hand: 0 leaves its draw number out.
    w->LvRef->setCurrentItem(w->LvRef->topLevelItem(1));
    enter(w->LvRef);
    ASSERT_TRUE(w->txtAdjAmt->isVisible());
    w->txtAdjAmt->setText("0");
    enter(w->txtAdjAmt);
    EXPECT_EQ(w->LvRef->topLevelItem(1)->text(4), "0.00");
    EXPECT_EQ(w->lblRefRectAmt->text(), "66.66");
    w->cmdContinue->click();
    EXPECT_FALSE(w->fraRef->isVisible());

    w->txtVchNo->setText("12");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE DrawNo = 2"), 0);
    EXPECT_DOUBLE_EQ(sum("SELECT TotalAmount FROM Voucher WHERE VchNo = 12"), 100);
    ASSERT_EQ(w->Lv1->topLevelItemCount(), 1);
    EXPECT_EQ(w->Lv1->topLevelItem(0)->text(6), "100.00");
    EXPECT_EQ(w->txtTotalAmount->text(), "100.00");
    EXPECT_TRUE(w->txtAccountName->text().isEmpty());
    EXPECT_EQ(w->LvRef->topLevelItemCount(), 0);

    // Save again on the cleared window: nothing to save.
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Amount can not be zero");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
}

TEST_F(DrawReceiptWindowTest, BadAmountsAndUnknownMembersWriteNothing) {
    auto* w = openReceipt();
    w->txtAccountName->setText("Ravi Kumar");
    w->txtAmount->setText("1,5");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), amountRefusal("Total Amount", "1,5"));
    w->txtAmount->setText("-100");
    w->txtAccountName->setText("Nobody's Name");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), drawReceiptMemberUnknownText("Nobody's Name"));
    w->txtAccountName->setText("Ravi Kumar");
    w->txtAmount->setText("99999999999999");
    w->cmdSave->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
}

TEST_F(DrawReceiptWindowTest, EscWithAnEntryAsksFirst) {
    auto* w = openReceipt();
    w->txtAmount->setText("100");
    msg->answer(MsgResult::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(msg->saw("Do You Want to Cancel Entry?"));
}

}  // namespace
}  // namespace hv::test
