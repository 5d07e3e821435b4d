// A voucher reopened from a register reaches its window as an argument: two windows reopened one
// after the other each keep the voucher they were given, and act on it alone.
#include "QuickWindowTestUtil.h"

#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "entries/frmPaymentRegister.h"
#include "app/TypedListModel.h"

#include <gtest/gtest.h>
#include <memory>

using namespace hv;
using namespace hv::test;

namespace {

class ReopenKeyTest : public QuickWindowTest {
protected:
    void SetUp() override {
        QuickWindowTest::SetUp();
        RegisterPaymentLoaders();
        RegisterQuickEntryLoaders();
    }
    void TearDown() override {
        clearVoucherLoaders();
        QuickWindowTest::TearDown();
    }

    // A payment of 05-04-2024: Ravi Kumar debited, Sita Devi credited.
    static qint64 payment(double amount) {
        VoucherHead h;
        h.transactionType = QStringLiteral("Payment");
        h.vchNo = 1;
        h.entryDate = QDate(2024, 4, 5);
        return VoucherPosting::save(h, {VoucherLine{qwRavi, "Ravi Kumar", true, Amount::fromStored(amount), {}},
                                        VoucherLine{qwSita, "Sita Devi", false, Amount::fromStored(amount), {}}});
    }
    // Two quick receipts of 10-06-2024 in cash, saved in the quick window; returns their keys.
    std::pair<qint64, qint64> twoQuickReceipts() {
        open("Quick Receipt");
        setPickerDate(win->dtpDate, QDate(2024, 6, 10));
        win->cboAccountName1->setCurrentIndex(win->cboAccountName1->findText("Cash"));
        press(win->cboAccountName1, Qt::Key_Return);
        closeDropDown(win->cboAccountName1);
        for (const auto& [party, amount, no] : {std::tuple{"Ravi Kumar", "100", "5"}, {"Sita Devi", "200", "6"}}) {
            win->txtVchNo->setText(no);
            win->txtAccountName->setText(party);
            win->txtAmount->setText(amount);
            win->cmdSave->click();
            QApplication::processEvents();
        }
        return {quickKey("Ravi Kumar"), quickKey("Sita Devi")};
    }
    static qint64 quickKey(const QString& party) {
        return value("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Quick Receipt' AND PartyName = ?", {party})
            .toLongLong();
    }
    static qint64 heads(qint64 id) { return count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {id}); }
};

TEST_F(ReopenKeyTest, TwoWindowsReopenedOneAfterTheOtherKeepTheirOwnVouchers) {
    const auto [raviReceipt, sitaReceipt] = twoQuickReceipts();
    ASSERT_NE(raviReceipt, 0);
    ASSERT_NE(sitaReceipt, 0);
    const qint64 first = payment(500);
    const qint64 second = payment(70);

    // The payment register reopens the first payment in the voucher window.
    auto reg = std::make_unique<frmPaymentRegister>();
    reg->setHeader("PAYMENT REGISTER");
    ASSERT_TRUE(reg->dtpFromDate->setDate(QDate(2024, 4, 1)));
    ASSERT_TRUE(reg->dtpToDate->setDate(QDate(2025, 3, 31)));
    QTest::mouseClick(reg->cmdok, Qt::LeftButton);
    int line = -1;
    for (int i = 0; i < reg->lvw1Rows->rowCount() && line < 0; ++i)
        if (reg->lvw1Rows->cellInteger(i, RgVoucherID) == first)
            line = i;
    ASSERT_GE(line, 0);
    msg->clear();
    reg->lvw1_DblClick(line);
    QApplication::processEvents();
    frmPayment* pay = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->txtVoucherID->text(), QString::number(first));
    EXPECT_EQ(pay->cmdSave->text(), "Updat&e");

    // Then a book reopens Sita Devi's receipt in the quick window.
    LoadVoucherForUpdate(QString::number(sitaReceipt));
    QApplication::processEvents();
    ASSERT_EQ(openWindow<frmQuickPayment>("frmQuickPayment"), win.data());
    EXPECT_EQ(win->txtVoucherID->text(), QString::number(sitaReceipt));
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(pay->txtVoucherID->text(), QString::number(first));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    // Each window deletes the voucher it was given, and nothing else.
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(pay->cmDelete, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(heads(first), 0);
    EXPECT_EQ(heads(second), 1);
    EXPECT_EQ(heads(sitaReceipt), 1);
    EXPECT_EQ(heads(raviReceipt), 1);

    msg->clear();
    msg->answer(MsgResult::Yes);
    win->cmdDelete->click();
    QApplication::processEvents();
    EXPECT_EQ(heads(sitaReceipt), 0) << msg->texts().join('|').toStdString();
    EXPECT_EQ(heads(raviReceipt), 1);
    EXPECT_EQ(heads(second), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID IN (?, ?)", {first, sitaReceipt}), 0);
}

}  // namespace
