// The quick receipt register follows the receipts saved elsewhere: a receipt reopened from the
// register in the quick entry window and saved with another amount shows its new amount and
// total at once, as does a new receipt; another kind changes nothing, and the list is read again
// as OK asked it, whatever is typed in the searches since.
#include "app/Captions.h"
#include "app/WindowHost.h"
#include "entries/QuickRegister.h"
#include "entries/VoucherDispatch.h"
#include "entries/frmQuickPaymentRegister.h"
#include "entries/QuickWindowTestUtil.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class QuickRegisterFollowTest : public QuickWindowTest {
protected:
    void TearDown() override {
        if (reg)
            delete reg.data();
        clearVoucherLoaders();
        QuickWindowTest::TearDown();
    }
    // A receipt (or payment) typed into the quick entry window as the clerk types it and saved.
    void typeAndSave(const QString& party, const QString& amount) {
        win->txtAccountName->setFocus();
        win->txtAccountName->setText(party);
        press(win->txtAccountName, Qt::Key_Return);
        type(win->txtAmount, amount);
        QTest::mouseClick(win->cmdSave, Qt::LeftButton);
        QApplication::processEvents();
    }
    QStringList amounts() const { return cells(reg->Lv1Rows, QrTotal); }

    QPointer<frmQuickPaymentRegister> reg;
};

TEST_F(QuickRegisterFollowTest, AReceiptChangedFromTheRegisterShowsItsNewAmountAndTotal) {
    RegisterQuickEntryLoaders();
    open("Quick Receipt");
    win->dtpDate->setDate(QDate(2024, 6, 10));
    typeAndSave("Sita Devi", "11200");
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");

    reg = ShowQuickPaymentRegister(1);
    ASSERT_TRUE(showActive(reg));
    reg->dtpFromDate->setDate(QDate(2024, 6, 1));
    reg->dtpToDate->setDate(QDate(2024, 6, 30));
    QTest::mouseClick(reg->cmdOK, Qt::LeftButton);
    ASSERT_EQ(amounts(), QStringList{"11200.00"});
    EXPECT_EQ(reg->txtTotalAmount->text(), "11200.00");

    // Enter on the row reopens the receipt; the clerk puts it right to 5,600 and saves it.
    reg->Lv1->setFocus();
    reg->Lv1->setCurrentIndex(reg->Lv1Rows->index(0, QrDate));
    pressKey(reg->Lv1, Qt::Key_Return);
    ASSERT_EQ(win->cmdSave->text(), kUpdateCaption);
    ASSERT_EQ(win->txtAmount->text(), "11200");
    type(win->txtAmount, "5600");
    QTest::mouseClick(win->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(amounts(), QStringList{"5600.00"});
    EXPECT_EQ(reg->txtTotalAmount->text(), "5600.00");
    EXPECT_EQ(reg->txtTotalPaymentAmt->text(), "5600.00");
    EXPECT_EQ(currentTypedRow(reg->Lv1), 0);

    // A search typed since OK does not narrow the list read again; a new receipt of 400 joins it.
    reg->txtSearch1->setText("Nobody");
    win->dtpDate->setDate(QDate(2024, 6, 12));
    typeAndSave("Ravi Kumar", "400");
    EXPECT_EQ(amounts(), (QStringList{"5600.00", "400.00"}));
    EXPECT_EQ(reg->txtTotalAmount->text(), "6000.00");

    // A payment is no row of the receipt register: the list stays.
    delete win.data();
    open("Quick Payment");
    win->dtpDate->setDate(QDate(2024, 6, 12));
    reg->Lv1->setCurrentIndex(reg->Lv1Rows->index(1, QrDate));
    typeAndSave("Sita Devi", "250");
    EXPECT_EQ(amounts(), (QStringList{"5600.00", "400.00"}));
    EXPECT_EQ(currentTypedRow(reg->Lv1), 1);
}

}  // namespace
}  // namespace hv::test
