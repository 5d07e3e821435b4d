// A draw receipt paid into the bank and cleared there, reopened in the draw receipt window and
// saved again: its remarks mended, the clearing date stays without a word; its amount changed, the
// save asks whether the date stays.
#include "bank/BankReco.h"
#include "draws/DrawsFixture.h"
#include "draws/frmDrawReceipt.h"
#include "entries/VoucherPosting.h"
#include "support/Clearing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace hv::test {
namespace {

class ClearedReceiptTest : public DrawsFixture {
protected:
    void SetUp() override {
        DrawsFixture::SetUp();
        addMembership(kDrRavi, 1, 50);
        addMembership(kDrRavi, 2, 50);
    }
    void TearDown() override {
        deleteWindows({"frmDrawReceipt"});
        DrawsFixture::TearDown();
    }
    // Ravi Kumar's receipt no. 7 of 100 into State Bank on 05-06-2024 (by the cheque given, none
    // for a transfer), cleared on 08-06-2024.
    DrawReceiptInput receiptOf(const QString& chequeNo) {
        DrawReceiptInput in;
        in.date = QDate(2024, 6, 5);
        in.vchNoText = "7";
        in.memberName = "Ravi Kumar";
        in.cashName = "State Bank";
        in.amount = Amount::fromStored(100);
        in.chequeNo = chequeNo;
        in.remarks = "June";
        in.shares = activeDrawsOf(kDrRavi);
        spreadEqually(in.shares, in.amount);
        in.spreadMemberId = kDrRavi;
        in.spreadFor = in.amount;
        return in;
    }
    qint64 clearedReceipt(const DrawReceiptInput& in) {
        const qint64 id = saveDrawReceipt(in);
        clearBankLines(id, QDate(2024, 6, 8));
        return id;
    }
    qint64 clearedReceipt() { return clearedReceipt(receiptOf("300401")); }
    QString clearedOn(qint64 id) {
        const QVariant v = scalar(db(), "SELECT OD2 FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, kDrBank});
        return v.isNull() ? QStringLiteral("none") : v.toString();
    }
    // The receipt reopened from the day list of State Bank on 05-06-2024.
    frmDrawReceipt* reopened() {
        auto* w = open<frmDrawReceipt>("frmDrawReceipt");
        w->txtDate->setText("5.6");
        EXPECT_TRUE(w->confirmTypedDate());
        w->cboAccountName1->setCurrentText("State Bank");
        w->confirmCashAccount();
        EXPECT_EQ(w->Lv1Rows->rowCount(), 1);
        emit w->Lv1->doubleClicked(w->Lv1Rows->index(0, 1));
        EXPECT_EQ(w->cmdSave->text(), "Updat&e");
        return w;
    }
};

TEST_F(ClearedReceiptTest, RemarksMendedKeepTheClearingSilently) {
    const qint64 id = clearedReceipt();
    frmDrawReceipt* w = reopened();
    w->cboShortNarration->setEditText("June, paid by \"cheque\"");
    msg->clear();
    w->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{"Draw Receipt Saved Sucessfully"});
    EXPECT_EQ(clearedOn(id), "2024-06-08");
    EXPECT_EQ(scalar(db(), "SELECT LongNarration FROM Voucher WHERE VoucherID = ?", {id}).toString(),
              "June, paid by \"cheque\"");
    // The bank's statement of June counts it cleared.
    const BankRecoTotals june = bankRecoSums(kDrBank, QDate(2024, 6, 1), QDate(2024, 6, 30));
    EXPECT_EQ(june.waitingDeposit.format00(), "0.00");
}

// A receipt paid into State Bank by transfer (no cheque), its number put right from 7 to 8: "Rect
// No. 7" is a receipt's number, no cheque, so nothing is asked and the date stays; June waits for
// nothing.
TEST_F(ClearedReceiptTest, AReceiptWithoutAChequeRenumberedKeepsItsDate) {
    DrawReceiptInput in = receiptOf(QString());
    const qint64 id = clearedReceipt(in);
    in.loaded = VoucherPosting::stampOf(id);
    in.vchNoText = "8";
    msg->clear();
    VoucherPosting::answeringClearing([&in] { return saveDrawReceipt(in); });
    EXPECT_EQ(msg->texts(), QStringList{});
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID = ?", {id}).toDouble(), 8.0);
    EXPECT_EQ(clearedOn(id), "2024-06-08");
    EXPECT_EQ(bankRecoSums(kDrBank, QDate(2024, 6, 1), QDate(2024, 6, 30)).waitingDeposit.format00(), "0.00");
}

TEST_F(ClearedReceiptTest, AnAmountChangedAsksAndEitherAnswerHolds) {
    for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "kept" : "dropped");
        deleteWindows({"frmDrawReceipt"});
        exec(db(), "DELETE FROM Ref WHERE VoucherID <> 0");
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        const qint64 id = clearedReceipt();
        frmDrawReceipt* w = reopened();
        w->txtAmount->setText("120");
        w->confirmAmount();
        msg->clear();
        msg->answer(answer);
        w->cmdSave->click();
        // The question names the receipt's line of the bank as cleared and as saved.
        const ClearedLine was{"State Bank", "300401", QString(), false, Amount::fromStored(100)};
        ClearedLine now = was;
        now.amount = Amount::fromStored(120);
        const ClearedLineChange line{id, was, now, QDate(2024, 6, 8), QDate(2024, 6, 5)};
        EXPECT_EQ(msg->texts(), (QStringList{VoucherPosting::clearingChangedText(line), "Draw Receipt Saved Sucessfully"}));
        EXPECT_EQ(clearedOn(id), answer == MsgResult::Yes ? "2024-06-08" : "none");
        EXPECT_EQ(scalar(db(), "SELECT TotalAmount FROM Voucher WHERE VoucherID = ?", {id}).toDouble(), 120.0);
        const BankRecoTotals june = bankRecoSums(kDrBank, QDate(2024, 6, 1), QDate(2024, 6, 30));
        EXPECT_EQ(june.waitingDeposit.format00(), answer == MsgResult::Yes ? "0.00" : "120.00");
    }
}

}  // namespace
}  // namespace hv::test
