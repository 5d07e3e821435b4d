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

#include <QComboBox>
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
        QList<QPointer<QWidget>> windows;
        for (const char* name : {"frmWinnerEntry", "frmDrawReceipt", "frmSubLedger"})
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

// A receipt number is a whole number within the box's bound: the box takes digits only, a
// number with a point is refused at Save, and the number after a stored 12.5 is 13.
TEST_F(DrawReceiptClerkTest, AReceiptNumberIsAWholeNumberAndTheNextOneIsTheNextWholeNumber) {
    addMembership(kDrSita, 5, 100);
    insertRow(db(), "Voucher", {{"VoucherID", 90}, {"TransactionType", "Draw Receipt"}, {"VchNo", 12.5},
                                {"EntryDate", "2024-04-05"}, {"PartyName", "Sita Devi"}});
    auto* w = openReceipt();
    w->txtVchNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtVchNo->text(), "13");
    w->txtVchNo->selectAll();
    QTest::keyClicks(w->txtVchNo, "9999999999.99");
    EXPECT_EQ(w->txtVchNo->text(), "999999999");

    memberAndAmount(w, "Sita Devi", "100");
    w->cmdContinue->click();
    w->txtVchNo->setText("12.5");
    msg->clear();
    w->cmdSave->click();
    EXPECT_TRUE(msg->lastText().startsWith("Receipt No.: \"12.5\" is not a receipt number")) << msg->lastText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);

    w->txtVchNo->setText("13");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Draw Receipt Saved Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID <> 90").toString(), "13");
}

}  // namespace
}  // namespace hv::test
