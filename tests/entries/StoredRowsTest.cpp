// The rows a receipt, a payment and a journal store, value by value with each value's storage
// class, as the posting writer wrote them when its rows were still column maps: the typed rows
// must store every column exactly as before.
#include "entries/QuickFixture.h"
#include "entries/VoucherPosting.h"
#include "support/StoredRows.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Each test saves vouchers through a posting writer, reads them back by key with storedVoucher and
// compares the whole text at once, so a changed value, storage class or column order fails it.
// Quick vouchers go through QuickPosting::GetSaveRecord, the others through VoucherPosting::save.
// In the expected text the letter before a value gives its storage class: t text, r real, i
// integer. Voucher keys and reference numbers are part of that text, so the order in which a test
// saves its vouchers matters.
class StoredRowsTest : public QuickFixture {};

// A bank receipt against two instalments of a case, with a penalty, an agent, a cheque, a
// narration and the case number; then a cash payment with nothing but its amounts.
TEST_F(StoredRowsTest, QuickReceiptAndPaymentStoreTheRowsTheyStoredBefore) {
    // The case takes voucher key 1, which is why the receipt below is expected under key 2. Its
    // three instalments of 500 are one more than the receipt can pay.
    const qint64 caseId = writeCase("New Case", "5", kRavi, {500, 500, 500});
    QuickVoucher e = cashReceipt();
    e.vchNo = "17";
    e.paymentMode = AccountPick{kBankAc, "State Bank"};
    e.agentSwitch = true;
    e.agent = "Mohan Agent";
    e.narration = "By cheque";
    e.chequeNo = "445566";
    e.chequeDate = "12-04-2024";
    e.bankName = "SBI Main";
    e.caseNo = "5";
    e.tagId = 9;
    // The open instalments have to be loaded before the amount is spread over them. 1000 fills the
    // first two at 500 each and leaves nothing for the third, hence two Ref rows, numbered 1 and
    // 2, and none for the third.
    e.refs = QuickEntry::LvLoadRef(kRavi, caseId, 0);
    QuickEntry::GetRectAmtCalculate(e.refs, Amount::fromStored(1000));
    const qint64 receipt = QuickPosting::GetSaveRecord(e).voucherId;
    // The bank is debited 1050, against 1000 credited to the party and 50 to Penalty, so the three
    // lines balance. TotalAmount is the 1000 without the penalty and BasicAmount the 1050 with it.
    // OT5 names the other side: the bank on the party's line, the party on the other two. The
    // penalty line's OM6 leaves out the cheque number and date that the other two carry.
    EXPECT_EQ(storedVoucher(db(), receipt).toStdString(), R"(Voucher: VoucherID=i:2 TransactionType=t:Quick Receipt VchNo=r:17 EntryDate=t:2024-04-10 LongNarration=t:By cheque AccountID=r:2010 AccountName=t:State Bank PartyID=r:2001 PartyName=t:Ravi Kumar BrokerID=r:2020 BrokerName=t:Mohan Agent PurchaseBillNo=t:17 TotalAmount=r:1000 BasicAmount=r:1050 BillSundryAmount=r:50 ChequeNo=t:445566 ChequeDate=t:12-04-2024 BankName=t:SBI Main TagNo=t:5 TagID=r:9
Ledger: VoucherID=r:2 TranType=t:Quick Receipt EntryDate=t:2024-04-10 AccountID=r:2001 AccountName=t:Ravi Kumar Amount=r:1000 DC=t:C Amount1=r:-1000 ShortNarration=t:By cheque OM6=t:To Rect No. 17,Chq No. 445566,Chq Dt. 12-04-2024,By cheque; Case No :5 OM2=t:By cheque OT1=t:445566 OT2=t:12-04-2024 OT3=t:SBI Main OT4=t:17 OT5=t:State Bank AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:2 TranType=t:Quick Receipt EntryDate=t:2024-04-10 AccountID=r:2010 AccountName=t:State Bank Amount=r:1050 DC=t:D Amount1=r:1050 ShortNarration=t:By cheque OM6=t:To Rect No. 17,Chq No. 445566,Chq Dt. 12-04-2024,By cheque; Case No :5 OM2=t:By cheque OT1=t:445566 OT2=t:12-04-2024 OT3=t:SBI Main OT4=t:17 OT5=t:Ravi Kumar AccountsGroupID=r:12 AccountsGroupName=t:Bank Accounts UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:2 TranType=t:Quick Receipt EntryDate=t:2024-04-10 AccountID=r:42 AccountName=t:Penalty Amount=r:50 DC=t:C Amount1=r:-50 ShortNarration=t:By cheque OM6=t:To Rect No. 17;By cheque; Case No :5 OM2=t:By cheque OT1=t:445566 OT2=t:12-04-2024 OT3=t:SBI Main OT4=t:17 OT5=t:Ravi Kumar AccountsGroupID=r:27 AccountsGroupName=t:Indirect Incomes UnderGroupID=r:9 UnderGroupName=t:Profit & Loss
Ref: RefID=r:1 RefNo=r:1 VoucherID=r:2 VchNo=r:17 TransactionType=t:Quick Receipt AccountID=r:2001 AccountName=t:Ravi Kumar Method=t:Adjustment RefAmount=r:500 DC=t:C DueDate=t:2024-05-05 EntryDate=t:2024-04-10 ON1=r:500 ON2=r:500 ON4=r:0 ON6=r:1 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:2 RefNo=r:2 VoucherID=r:2 VchNo=r:17 TransactionType=t:Quick Receipt AccountID=r:2001 AccountName=t:Ravi Kumar Method=t:Adjustment RefAmount=r:500 DC=t:C DueDate=t:2024-06-05 EntryDate=t:2024-04-10 ON1=r:500 ON2=r:500 ON4=r:0 ON6=r:1 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors)");

    // The payment starts from the same base receipt and sets the penalty to zero, which leaves it
    // with two ledger lines instead of three. It loads no instalments, so no Ref row follows.
    QuickVoucher p = cashReceipt();
    p.kind = "Quick Payment";
    // An empty voucher number is stored as the real 0 in VchNo but as empty text in PurchaseBillNo
    // and OT4.
    p.vchNo = "";
    p.party = AccountPick{kSita, "Sita Devi"};
    p.amount = Amount::fromStored(250.35);
    p.penalty = Amount::fromStored(0);
    const qint64 payment = QuickPosting::GetSaveRecord(p).voucherId;
    // 250.34999999999999 is the double nearest to 250.35 written with seventeen digits, not a
    // wrong amount. Empty text shows as "t:", while a column such as LongNarration does not appear
    // at all, so the two cases stay apart. Without Ref rows the text ends in a line break, which
    // is why the closing bracket stands on a line of its own.
    EXPECT_EQ(storedVoucher(db(), payment).toStdString(), R"(Voucher: VoucherID=i:3 TransactionType=t:Quick Payment VchNo=r:0 EntryDate=t:2024-04-10 AccountID=r:1 AccountName=t:Cash PartyID=r:2002 PartyName=t:Sita Devi PurchaseBillNo=t: TotalAmount=r:250.34999999999999 BasicAmount=r:250.34999999999999 BillSundryAmount=r:0 TagID=r:0
Ledger: VoucherID=r:3 TranType=t:Quick Payment EntryDate=t:2024-04-10 AccountID=r:2002 AccountName=t:Sita Devi Amount=r:250.34999999999999 DC=t:D Amount1=r:250.34999999999999 OT4=t: OT5=t:Cash AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:3 TranType=t:Quick Payment EntryDate=t:2024-04-10 AccountID=r:1 AccountName=t:Cash Amount=r:250.34999999999999 DC=t:C Amount1=r:-250.34999999999999 OT4=t: OT5=t:Sita Devi AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
)");
}

// A journal of three lines with a long narration, and a draw's voucher with its sub-type.
TEST_F(StoredRowsTest, JournalStoresTheRowsItStoredBefore) {
    VoucherHead h;
    h.transactionType = "Journal";
    h.vchNo = 4;
    h.entryDate = QDate(2024, 6, 30);
    h.longNarration = "Month end";
    h.userId = 1;
    h.userName = "ADMIN";
    // 0.005 is stored as 0.01, so the debits come to 1000.10 + 0.01 = 1000.11 and match the
    // credit. The line narrations end in a space because the voucher's narration is joined
    // straight on: "Rent; " and "Month end" give "Rent; Month end".
    const qint64 journal = VoucherPosting::save(
        h, {VoucherLine{kRavi, "Ravi Kumar", true, Amount::fromStored(1000.10), "Rent; "}, VoucherLine{kSita, "Sita Devi", true, Amount::fromStored(0.005), {}},
            VoucherLine{kCashAc, "Cash", false, Amount::fromStored(1000.11), "Paid "}});
    // OT5 names the first line other than the row's own, whatever its side: Ravi Kumar's debit
    // names Sita Devi, also a debit, and the other two lines name Ravi Kumar. The line without a
    // narration gets the voucher's alone.
    EXPECT_EQ(storedVoucher(db(), journal).toStdString(), R"(Voucher: VoucherID=i:1 TransactionType=t:Journal VchNo=r:4 EntryDate=t:2024-06-30 LongNarration=t:Month end UserID=r:1 UserName=t:ADMIN
Ledger: VoucherID=r:1 TranType=t:Journal EntryDate=t:2024-06-30 AccountID=r:2001 AccountName=t:Ravi Kumar UserID=r:1 UserName=t:ADMIN Amount=r:1000.1 DC=t:D Amount1=r:1000.1 ShortNarration=t:Rent; Month end OM6=t:Rent; Month end OT5=t:Sita Devi AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:1 TranType=t:Journal EntryDate=t:2024-06-30 AccountID=r:2002 AccountName=t:Sita Devi UserID=r:1 UserName=t:ADMIN Amount=r:0.01 DC=t:D Amount1=r:0.01 ShortNarration=t:Month end OM6=t:Month end OT5=t:Ravi Kumar AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:1 TranType=t:Journal EntryDate=t:2024-06-30 AccountID=r:1 AccountName=t:Cash UserID=r:1 UserName=t:ADMIN Amount=r:1000.11 DC=t:C Amount1=r:-1000.11 ShortNarration=t:Paid Month end OM6=t:Paid Month end OT5=t:Ravi Kumar AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
)");

    VoucherHead d;
    d.transactionType = "Receipt";
    d.subType = "Draw";
    // A fractional number shows that VchNo keeps its decimals as a real.
    d.vchNo = 1.5;
    d.entryDate = QDate(2024, 7, 1);
    const qint64 draw =
        VoucherPosting::save(d, {VoucherLine{kCashAc, "Cash", true, Amount::fromStored(300), {}}, VoucherLine{kWalletAc, "PayWallet", false, Amount::fromStored(300), {}}});
    // Fields left unset are not treated alike: the narration is stored as empty text and the
    // user's key as 0, while UserName does not appear. SubType appears here, but not in the
    // journal above, which set none.
    EXPECT_EQ(storedVoucher(db(), draw).toStdString(), R"(Voucher: VoucherID=i:2 TransactionType=t:Receipt SubType=t:Draw VchNo=r:1.5 EntryDate=t:2024-07-01 LongNarration=t: UserID=r:0
Ledger: VoucherID=r:2 TranType=t:Receipt EntryDate=t:2024-07-01 AccountID=r:1 AccountName=t:Cash UserID=r:0 Amount=r:300 DC=t:D Amount1=r:300 ShortNarration=t: OM6=t: OT5=t:PayWallet AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:2 TranType=t:Receipt EntryDate=t:2024-07-01 AccountID=r:2011 AccountName=t:PayWallet UserID=r:0 Amount=r:300 DC=t:C Amount1=r:-300 ShortNarration=t: OM6=t: OT5=t:Cash AccountsGroupID=r:28 AccountsGroupName=t:E-Wallets UnderGroupID=r:6 UnderGroupName=t:Current Assets
)");
}

}  // namespace
