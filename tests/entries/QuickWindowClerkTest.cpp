// The quick entry window used as a hurried clerk uses it, with the mouse as much as the keys: a
// click into another box while a list is open, a negative amount, a receipt number with a point.
// Nothing is stored that the clerk did not type or pick.
#include "QuickWindowTestUtil.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class QuickWindowClerkTest : public QuickWindowTest {
protected:
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Keys as a user types them: into the open list when one is open, else into the focused box.
    void typeKeys(const QString& text) {
        QTest::keyClicks(keyTarget(focused() ? focused() : win.data()), text);
        QApplication::processEvents();
    }
    void key(Qt::Key k) { pressKey(focused() ? focused() : win.data(), k); }
    // The focus the window holds once the list closed and the activation came back.
    bool focusSettlesOn(QWidget* w) {
        return QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && focused() == w; });
    }
    static qint64 vouchers() { return count("SELECT COUNT(*) FROM Voucher"); }
};

// Enter on the date drops the payment mode's list open; a click into Account Name closes it and
// puts the focus there, so the name and the amount typed next land where the clerk clicked.
TEST_F(QuickWindowClerkTest, AClickIntoAnotherBoxWhileTheModeListIsOpenMovesTheFocusThere) {
    open("Quick Payment");
    win->txtDate->setFocus();
    QApplication::processEvents();
    typeKeys("10-6");
    key(Qt::Key_Return);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the mode list drops open";

    QTest::mouseClick(win->txtAccountName, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(focusSettlesOn(win->txtAccountName));
    typeKeys("Sita Devi");
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(win->cboAccountName1->currentText(), "Cash");

    QTest::mouseClick(win->txtAmount, Qt::LeftButton);
    typeKeys("750");
    EXPECT_EQ(win->txtAmount->text(), "750");

    QTest::mouseClick(win->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Quick Payment Saved Sucessfully");
    const QVariantMap head = firstRow(db(), "SELECT PartyName, AccountName, TotalAmount, VchNo FROM Voucher");
    EXPECT_EQ(head.value("PartyName").toString(), "Sita Devi");
    EXPECT_EQ(head.value("AccountName").toString(), "Cash");
    EXPECT_DOUBLE_EQ(head.value("TotalAmount").toDouble(), 750);
    EXPECT_DOUBLE_EQ(head.value("VchNo").toDouble(), 1);
}

}  // namespace
