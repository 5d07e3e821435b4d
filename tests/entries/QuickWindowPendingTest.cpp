// The quick entry window saving against its pending list: a set-off that does not add up to the
// amount (the frame closed with "X") is refused by Save as by Continue, and a list that another
// save has outdated is refused and listed again, also for a reopened receipt.
#include "QuickWindowTestUtil.h"

#include "entries/QuickPosting.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class QuickWindowPendingTest : public QuickWindowTest {
protected:
    // Case "77" of Ravi Kumar typed, the party confirmed and the amount entered: the frame lists
    // and spreads.
    void listAgainstCase(const QString& amount) {
        enter(win->txtCaseNo, "77");
        press(win->txtAccountName, Qt::Key_Return);
        enter(win->txtAmount, amount);
    }
    static qint64 setOffRows() { return count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'"); }
    // Another window's (or program's) receipt against Ravi Kumar's items, spread over what is
    // pending now.
    static void otherReceipt(double amount) {
        QuickVoucher e;
        e.kind = "Quick Receipt";
        e.vchNo = "90";
        e.entryDate = QDate(2024, 6, 1);
        e.paymentMode = AccountPick{0, "Cash"};
        e.party = AccountPick{qwRavi, "Ravi Kumar"};
        e.amount = Amount::fromStored(amount);
        e.refs = QuickEntry::LvLoadRef(qwRavi);
        QuickEntry::GetRectAmtCalculate(e.refs, e.amount);
        QuickPosting::GetSaveRecord(e);
    }
};

TEST_F(QuickWindowPendingTest, SaveAfterClosingTheFrameWithXIsRefusedAsContinueIsAndStoresNothing) {
    const qint64 caseId = loanCase("77", qwRavi, {1995, 2000, 2000});
    open("Quick Receipt");
    listAgainstCase("10,000");
    ASSERT_TRUE(win->fraRef->isVisible());
    win->cmdCloseRef->click();
    ASSERT_FALSE(win->fraRef->isVisible());
    win->txtVchNo->setText("1");
    msg->clear();
    win->cmdSave->click();
    QApplication::processEvents();

    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Amount cab be adjusted upto 10000 Only\n\nThe Adj. Amt. column adds up to 5995.00, not "
                               "the amount 10000.00; the list has 5995.00 pending in all.");
    EXPECT_EQ(msg->records().back().title, "Against This Bill");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(setOffRows(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 0);
    // The entry stays, the frame is up again with the rows as they were, Continue in focus.
    EXPECT_EQ(win->txtAmount->text(), "10,000");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    EXPECT_TRUE(win->fraRef->isVisible());
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), QStringList({"1995.00", "2000.00", "2000.00"}));
    EXPECT_EQ(win->lblRefRectAmt->text(), "5995.00");
    EXPECT_EQ(QApplication::focusWidget(), win->cmdContinue);

    // Put right: the amount the rows carry goes through.
    enter(win->txtAmount, "5995");
    win->cmdContinue->click();
    EXPECT_FALSE(win->fraRef->isVisible());
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(paidOf(caseId), QStringList({"1995.00", "2000.00", "2000.00"}));
}

// However the receipt is saved, its amount is set against the case's instalments as Enter in the
// amount box sets it: the amount left by Tab and Save clicked, Alt+S, or the amount typed after a
// click into the box and Save clicked.
TEST_F(QuickWindowPendingTest, AReceiptIsSetAgainstTheInstalmentsHoweverItIsSaved) {
    enum class Road { TabThenClick, TabThenAltS, ClickedIntoThenClick };
    struct Case {
        Road road;
        const char* caseNo;
    };
    const Case cases[] = {{Road::TabThenClick, "71"}, {Road::TabThenAltS, "72"}, {Road::ClickedIntoThenClick, "73"}};
    open("Quick Receipt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caseNo);
        const qint64 caseId = loanCase(c.caseNo, qwRavi, {1500, 1500, 1500});
        enter(win->txtCaseNo, c.caseNo);
        ASSERT_EQ(win->txtAccountName->text(), "Ravi Kumar");
        if (c.road == Road::ClickedIntoThenClick)
            QTest::mouseClick(win->txtAmount, Qt::LeftButton);
        type(win->txtAmount, "2000");
        if (c.road != Road::ClickedIntoThenClick)
            QTest::keyClick(win->txtAmount, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_FALSE(win->fraRef->isVisible());
        msg->clear();
        if (c.road == Road::TabThenAltS)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : win.data(), Qt::Key_S,
                            Qt::AltModifier);
        else
            QTest::mouseClick(win->cmdSave, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        EXPECT_EQ(paidOf(caseId), QStringList({"1500.00", "500.00", "0.00"}));
    }
    EXPECT_EQ(receipts(), 3);
}

TEST_F(QuickWindowPendingTest, AListOutdatedByAnotherSaveIsRefusedAndListedAgain) {
    const qint64 caseId = loanCase("77", qwRavi, {4666.67, 4666.67, 4666.66});
    open("Quick Receipt");
    listAgainstCase("4666.67");
    win->cmdContinue->click();
    ASSERT_FALSE(win->fraRef->isVisible());
    win->txtVchNo->setText("1");

    // Meanwhile another receipt settles the first instalment from the same list.
    otherReceipt(4666.67);
    msg->clear();
    win->cmdSave->click();
    QApplication::processEvents();

    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "EMI No. 1 (New Case, due 05-05-2024) was pending 4666.67 when the list was shown "
                               "and is pending 0.00 now. Nothing was saved: check the pending list as it stands now "
                               "and save again.");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(paidOf(caseId), QStringList({"4666.67", "0.00", "0.00"}));
    // Listed again: the first instalment is settled, the amount is spread over the next.
    EXPECT_TRUE(win->fraRef->isVisible());
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEmi), QStringList({"2", "3"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), QStringList({"4666.67", "0.00"}));
    EXPECT_EQ(QApplication::focusWidget(), win->cmdContinue);
    EXPECT_EQ(win->txtAmount->text(), "4666.67");

    win->cmdContinue->click();
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(paidOf(caseId), QStringList({"4666.67", "4666.67", "0.00"}));
}

TEST_F(QuickWindowPendingTest, AReopenedReceiptIsListedAgainWithoutItsOwnSetOff) {
    const qint64 caseId = loanCase("77", qwRavi, {1500, 1500, 1500});
    open("Quick Receipt");
    listAgainstCase("1000");
    win->cmdContinue->click();
    win->txtVchNo->setText("1");
    win->cmdSave->click();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    const qint64 id = value("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Quick Receipt'").toLongLong();

    ASSERT_TRUE(win->loadForUpdate(id));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"1500.00"}));
    // Another receipt sets 300 against the first instalment while this one is open.
    otherReceipt(300);
    msg->clear();
    win->cmdSave->click();
    QApplication::processEvents();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("EMI No. 1 (New Case, due 05-05-2024) was pending 1500.00 when the list "
                                           "was shown and is pending 1200.00 now."))
        << msg->lastText().toStdString();
    EXPECT_EQ(paidOf(caseId), QStringList({"1300.00", "0.00", "0.00"}));
    // Listed again as the receipt being replaced sees it: its own 1000 counts as pending.
    EXPECT_EQ(win->cmdSave->text(), "Updat&e");
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"1200.00", "1500.00", "1500.00"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), QStringList({"1000.00", "0.00", "0.00"}));

    win->cmdContinue->click();
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(paidOf(caseId), QStringList({"1300.00", "0.00", "0.00"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'", {id}), 1);
}

// A reopened receipt of a kind that never opens the frame (an old file's "Simple Receipt") whose
// amount is changed is spread anew at the save, so that its set-off adds up to the new amount.
TEST_F(QuickWindowPendingTest, AReopenedSimpleReceiptWithSetOffsIsSpreadAnewForANewAmount) {
    const qint64 caseId = loanCase("77", qwRavi, {1500, 1500, 1500});
    QuickVoucher old;
    old.kind = "Simple Receipt";
    old.vchNo = "4";
    old.entryDate = QDate(2024, 6, 1);
    old.paymentMode = AccountPick{0, "Cash"};
    old.party = AccountPick{qwRavi, "Ravi Kumar"};
    old.amount = Amount::fromStored(1000);
    old.refs = QuickEntry::LvLoadRef(qwRavi);
    QuickEntry::GetRectAmtCalculate(old.refs, old.amount);
    const qint64 id = QuickPosting::GetSaveRecord(old).voucherId;

    open("Quick Receipt");
    ASSERT_TRUE(win->loadForUpdate(id));
    EXPECT_EQ(win->txtTranType->text(), "Simple Receipt");
    win->txtAmount->setText("2000");
    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Simple Receipt Saved Sucessfully");
    EXPECT_EQ(paidOf(caseId), QStringList({"1500.00", "500.00", "0.00"}));
}

}  // namespace
