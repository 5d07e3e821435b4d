// The quick entry window used as a hurried clerk uses it, with the mouse as much as the keys: a
// click into another box while a list is open, a negative amount, a receipt number with a point.
// Nothing is stored that the clerk did not type or pick.
#include "QuickWindowTestUtil.h"
#include "entries/QuickPosting.h"
#include "support/ReceiptNoTyping.h"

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

// A negative receipt or payment is refused with a message, by Enter in the amount box (no
// pending list is spread with it) as by Save, mouse or keys, and nothing is stored: the ledger,
// the set-offs and the day book keep what they had.
TEST_F(QuickWindowClerkTest, ANegativeReceiptOrPaymentIsRefusedAndNothingIsStored) {
    loanCase("1", qwRavi, {1000, 1000, 1000});
    struct NegativeCase {
        const char* kind;
        const char* party;
        const char* amount;
    };
    for (const NegativeCase& c : {NegativeCase{"Quick Receipt", "Ravi Kumar", "-1,000"},
                                  NegativeCase{"Quick Payment", "Sita Devi", "-500"},
                                  NegativeCase{"Quick Receipt", "Sita Devi", "-0.50"}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.amount);
        open(c.kind);
        const qint64 refs = count("SELECT COUNT(*) FROM Ref");
        win->txtAccountName->setFocus();
        win->txtAccountName->setText(c.party);
        key(Qt::Key_Return);
        QTest::mouseClick(win->txtAmount, Qt::LeftButton);
        typeKeys(c.amount);
        msg->clear();
        key(Qt::Key_Return);
        EXPECT_EQ(msg->texts(), QStringList{QuickEntry::negativeAmountText()});
        EXPECT_FALSE(win->fraRef->isVisible());
        EXPECT_EQ(win->LvRefRows->rowCount(), 0);
        EXPECT_EQ(focused(), win->txtAmount);

        msg->clear();
        QTest::mouseClick(win->cmdSave, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(msg->texts(), QStringList{QuickEntry::negativeAmountText()});
        EXPECT_EQ(win->txtAmount->text(), c.amount);
        EXPECT_EQ(vouchers(), 1);  // the case alone
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), refs);
        EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 0);
        win->Clean();
    }
    // The posting refuses it too, whoever hands it over.
    QuickVoucher v;
    v.kind = "Quick Payment";
    v.paymentMode = AccountPick{0, "Cash"};
    v.party = AccountPick{qwSita, "Sita Devi"};
    v.amount = Amount::fromPaise(-50000);
    EXPECT_THROW(QuickPosting::GetSaveRecord(v), PostingRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
}

// A receipt number is a whole number within the box's bound. The box keeps every key typed: a
// number typed with a point (or a sign, a letter, a tenth digit) is never turned into another
// number, but refused with the reason at Enter and at Save; the number proposed after a stored
// 12.5 is 13.
TEST_F(QuickWindowClerkTest, AReceiptNumberIsAWholeNumberAndTheNextOneIsTheNextWholeNumber) {
    insertRow(db(), "Voucher", {{"VoucherID", 90}, {"TransactionType", "Quick Receipt"}, {"VchNo", 12.5},
                                {"EntryDate", "2024-04-05"}, {"PartyName", "Sita Devi"}});
    open("Quick Receipt");
    EXPECT_EQ(win->txtVchNo->text(), "13");

    win->txtAccountName->setText("Sita Devi");
    win->txtAmount->setText("100");
    for (const char* keys : {"12.5", "-3", "1e5", "12A", "9999999999.99", "1234567890"}) {
        EXPECT_TRUE(receiptNoRefused(win->txtVchNo, keys, *msg)) << keys;
        EXPECT_EQ(focused(), win->txtVchNo) << keys;
        EXPECT_TRUE(receiptNoRefused(win->txtVchNo, keys, *msg, win->cmdSave)) << keys;
        EXPECT_EQ(vouchers(), 1) << keys;
    }
    win->txtVchNo->setFocus();
    win->txtVchNo->selectAll();
    typeKeys("13");
    QTest::mouseClick(win->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(value("SELECT VchNo FROM Voucher WHERE VoucherID <> 90").toString(), "13");
    EXPECT_EQ(value("SELECT OM6 FROM Ledger WHERE AccountID = ?", {qwSita}).toString().left(15), "To Rect No. 13;");
    EXPECT_EQ(win->txtVchNo->text(), "14");
}

}  // namespace
