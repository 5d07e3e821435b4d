// The rows a case and an old case store, value by value with each value's storage class, as the
// case saves wrote them when the posting writer still took column maps: the rows built once for
// both kinds must store every column exactly as before, but that the bank payout's line now carries
// the case's cheque number (OT1), as every bank line of a cheque does.
#include "platform/Clock.h"
#include "app/SmsGateway.h"
#include "cases/CaseSaveTestUtil.h"
#include "cases/OldCaseTestUtil.h"
#include "support/StoredRows.h"

namespace hv::test {
namespace {

// Adds one thing to the case-save fixture: it puts back the connectivity override that a test here
// may set. Its two tests reach the stored rows by different routes, one through the window and one
// through CaseSave::save directly, and both compare the whole dump from storedVoucher() as a
// single text.
class CaseStoredRowsTest : public CaseSaveTest {
protected:
    // GoogleTest runs TearDown even when an ASSERT has left the test body early, so the reset
    // belongs here and not at the end of the test that sets the override.
    void TearDown() override {
        // The override is set through a free function and not through a fixture member, so it
        // would outlive this test object and reach later tests in the same process. An empty
        // optional takes the forced answer away.
        setConnectivityOverride(std::nullopt);
        // Overriding TearDown replaces the base version, so it has to be called by name or the
        // base fixture's own cleanup would not run. It comes last, so what this class added is
        // undone before what the base set up.
        CaseSaveTest::TearDown();
    }
};

// The case typed into the window and saved: file charges paid, cash payout.
TEST_F(CaseStoredRowsTest, TheWindowsCaseStoresTheRowsItStoredBefore) {
    // Forces the answer to "no connection" before the window exists, so neither opening it nor
    // saving from it depends on the network of the machine that runs the test.
    setConnectivityOverride(false);
    frmCase* w = open();
    fillCase(w);
    // Puts an empty function in the hook, so whatever the window would run through it does nothing
    // here. It must be replaced before the click, because the click is what runs the save.
    w->m_afterSavePrint = [] {};
    // Both answers are given before the click because click() emits its signal at once and the
    // test cannot step in to reply while the handler is running. They are given in the order Ok,
    // then No.
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    // The query names no voucher number, so it relies on the window having saved the one new case
    // in this test's database. When there is no such row the value converts to 0, which the next
    // line treats as "nothing was saved".
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'New Case'").toLongLong();
    // Stops here when no case was stored, since comparing an empty dump with the long text below
    // would explain nothing. The message texts, joined by a bar, show what the window said instead
    // of saving.
    ASSERT_NE(id, 0) << msg->texts().join('|').toStdString();
    // An empty cheque box stores the case's date, which the picker beside it proposes.
    QString stored = storedVoucher(db(), id);
    // The match includes the column name, so EntryDate, which holds the same day, is left alone.
    // The replacement happens only if the stored cheque date is exactly 2024-04-10; another date,
    // or an empty one, stays as it is and fails the comparison below, so this step still checks
    // the value.
    stored.replace(QStringLiteral("ChequeDate=t:2024-04-10"), QStringLiteral("ChequeDate=t:(the case's date)"));
    // The prefix before each value is its storage class: i for integer, r for real, t for text. So
    // VoucherID is i:1 in the voucher row but r:1 in the ledger and ref rows, and a change of type
    // fails the test even when the number is equal. An empty text shows as "t:" with nothing after
    // it. Reals are written with 17 significant digits, which is why 4666.67 reads
    // 4666.6700000000001. The raw string keeps its line breaks, so its rows must start at the left
    // edge and must not be indented.
    EXPECT_EQ(stored.toStdString(), R"(Voucher: VoucherID=i:1 TransactionType=t:New Case VchNo=r:23 EntryDate=t:2024-04-10 UserID=r:2 UserName=t:ADMIN AccountID=r:1 AccountName=t:Cash PartyID=r:4001 PartyName=t:Ravi Kumar PurchaseBillNo=t:23 TotalAmount=r:56000 ChequeNo=t: ChequeDate=t:(the case's date) BankName=t: Transport=t: Station=t: LoanMasterID=r:2 LoanMasterName=t:Monthly Loan FinanceAmt=r:50000 InterestAmt=r:6000 NoOfInstallments=r:12 FirstEMIAmt=r:4666.6700000000001 RestEMIAmt=r:4666.6700000000001 StartOn=t:2024-05-01 FromDate=t:2024-05-01 ToDate=t:2025-04-01 Frequency=r:1 Fuel=r:0 FrequencyType=t:Month GuarantorName=t:Hari GuarantorAddress=t: GuarantorPhone=t: Documents=t: Status=t:Months Charges=r:500 InvoiceTypeName=t:Paid Surcharge=r:0 UnitName=t:Day ON1=r:0 ON4=r:0 ON7=r:0 ON8=r:0 ON9=r:4011 ON10=r:4011 ON11=r:4011 ON14=r:50000 ON15=r:0 ON16=r:0 ON18=r:4011 OT1=t: OT30=t: Attachment1=t: Attachment2=t: Attachment3=t: Attachment4=t: ON2=r:0 ON3=r:0 OT2=t: OT3=t: OT4=t: OT5=t: OT6=t: OT7=t: OT8=t: OT9=t: OT10=t: OT11=t: OT12=t: OT13=t: OT14=t: OT15=t: OT16=t: OT17=t: OT18=t: OT19=t: OT20=t: OT21=t: OT22=t: OT23=t: OT24=t: OT25=t: OT26=t: OT27=t: OT28=t: OT29=t:
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4001 AccountName=t:Ravi Kumar Amount=r:56000 DC=t:D Amount1=r:56000 OM6=t:Case No. 23 OT5=t:Cash AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:990 AccountName=t:Interest Received Amount=r:6000 DC=t:C Amount1=r:-6000 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:27 AccountsGroupName=t:Indirect Incomes UnderGroupID=r:9 UnderGroupName=t:Profit & Loss
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:63 AccountName=t:File Charges Amount=r:500 DC=t:C Amount1=r:-500 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:27 AccountsGroupName=t:Indirect Incomes UnderGroupID=r:9 UnderGroupName=t:Profit & Loss
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:1 AccountName=t:Cash Amount=r:500 DC=t:D Amount1=r:500 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:1 AccountName=t:Cash Amount=r:50000 DC=t:C Amount1=r:-50000 ShortNarration=t:Case No. 23; Name : Ravi Kumar OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick ON5=r:0 AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ref: RefID=r:1 RefNo=r:1 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-05-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:2 RefNo=r:2 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-06-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:3 RefNo=r:3 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-07-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:4 RefNo=r:4 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-08-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:5 RefNo=r:5 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-09-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:6 RefNo=r:6 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-10-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:7 RefNo=r:7 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-11-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:8 RefNo=r:8 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-12-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:9 RefNo=r:9 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-01-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:10 RefNo=r:10 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-02-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:11 RefNo=r:11 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-03-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:12 RefNo=r:12 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6300000000001 DC=t:D DueDate=t:2025-04-01 EntryDate=t:2024-04-10 OT1=t:23 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors)");
}

// A case paid out over every payout with an agent and charges added to the case, then updated
// under its key with its file charges paid and a new last instalment.
TEST_F(CaseStoredRowsTest, EveryPayoutAndAnUpdateStoreTheRowsTheyStoredBefore) {
    // Starts from a complete case and changes only the fields this test is about. The amounts set
    // below are chosen to add up to the 50000 financed: 10000 + 15000 + 5000.50 + 4999.50 + 15000.
    CaseValues v = goodCase();
    // The agent is given by name alone, and the stored row must carry both the name and the
    // matching BrokerID, 4020. The case typed into the window above has no agent, and its expected
    // row lists no broker columns.
    v.agent = "Mohan Agent";
    // With "Adjustment" the 500 of charges goes on the customer's account: the customer is debited
    // 56500 instead of 56000, and there is no cash receipt line for the charges. TotalAmount stays
    // at 56000, the 50000 financed plus 6000 interest.
    v.chargesType = "Adjustment";
    v.cash = rupees(10000);
    // This is the same amount as the cheque below, and both are paid from the same bank account.
    // Their ledger lines therefore differ by narration and by OT1, which only the cheque's line
    // carries, and not by amount or account.
    v.card1 = rupees(15000);
    // The two half-rupee amounts show that fractions are stored unrounded. They also differ from
    // the other payouts, so their places in the voucher row can be told apart: 5000.5 in ON7 and
    // 4999.5 in ON8.
    v.card2 = rupees(5000.50);
    v.eWallet = rupees(4999.50);
    // The reference begins the narration of the wallet's ledger line, "W-1 Bill No. = 23 Value:
    // 50000" and the customer's name, where the cash and card lines have the plain "Case No. 23"
    // narration.
    v.eWalletRef = "W-1";
    v.cheque = rupees(15000);
    // The number has to turn up in three places: ChequeNo in the voucher row, the start of the
    // cheque line's narration, and OT1 of that same ledger line. The two card lines use the same
    // bank account but list no OT1.
    v.chequeNo = "778899";
    v.bankName = "SBI";
    // The leading space is deliberate input: the expected narration has exactly one space between
    // the cheque date and the reference, "05-Apr-24 B-2". The reference appears in that narration
    // and in no column of the voucher row.
    v.bankRef = " B-2";
    // These four values are kept apart from the case's real terms and land in their own columns:
    // 50000 in ON1, the rate 1 in ON2, the period 12 in ON3 and 6000 in ON4. In the window's case
    // above, where they are not filled in, the same columns hold 0.
    v.tempAmt = 50000;
    v.interestRate = 1;
    v.period = 12;
    v.tempIntAmt = 6000;
    // The index counts from 0 and the columns from 1, so entry 0 is stored in OT1 and entry 29 in
    // OT30. Filling the first and last of the thirty would show a mapping that is off by one at
    // either end.
    v.schemeFields[0] = "Bike";
    v.schemeFields[29] = "Last";
    // Photos shift by one in the same way: entry 1 is stored in Attachment2. What the row holds is
    // the path as text.
    v.photos[1] = "/tmp/photo.png";
    // Gives one instalment a cheque number, so that OT4 of the twelfth ref row reads C12 while the
    // other eleven rows hold an empty text there.
    v.instalments.last().chqNo = "C12";
    // Comes after the charges type and the amounts are set, because the schedule has to add up to
    // what the customer owes. Here that is 56500: eleven instalments of 4666.67 make 51333.37, and
    // the last one takes the remaining 5166.63.
    fitSchedule(v);
    const CaseSaved saved = CaseSave::save(v);
    // The eight ledger lines balance: one debit of 56500 against credits of 6000 interest, 500
    // charges and the five payouts totalling 50000. Amount1 repeats each amount with its sign,
    // positive for D and negative for C, so the column sums to zero. Unlike the window's case,
    // fields left unset, such as the guarantor's or the scheme fields between the first and the
    // last, do not appear in the voucher row as empty texts; that difference is part of what is
    // compared.
    EXPECT_EQ(storedVoucher(db(), saved.voucherId).toStdString(), R"(Voucher: VoucherID=i:1 TransactionType=t:New Case VchNo=r:23 EntryDate=t:2024-04-10 UserID=r:2 UserName=t:ADMIN AccountID=r:1 AccountName=t:Cash PartyID=r:4001 PartyName=t:Ravi Kumar BrokerID=r:4020 BrokerName=t:Mohan Agent PurchaseBillNo=t:23 TotalAmount=r:56000 ChequeNo=t:778899 ChequeDate=t:2024-04-05 BankName=t:SBI LoanMasterID=r:2 LoanMasterName=t:Monthly Loan FinanceAmt=r:50000 InterestAmt=r:6000 NoOfInstallments=r:12 FirstEMIAmt=r:4666.6700000000001 RestEMIAmt=r:4666.6700000000001 StartOn=t:2024-05-01 FromDate=t:2024-05-01 ToDate=t:2025-04-01 Frequency=r:1 Fuel=r:0 FrequencyType=t:Month Status=t:Months Charges=r:500 InvoiceTypeName=t:Adjustment Surcharge=r:2 UnitName=t:Day ON1=r:50000 ON4=r:6000 ON7=r:5000.5 ON8=r:4999.5 ON9=r:4010 ON10=r:4011 ON11=r:4010 ON14=r:10000 ON15=r:15000 ON16=r:15000 ON18=r:4010 OT1=t:Bike OT30=t:Last Attachment2=t:/tmp/photo.png ON2=r:1 ON3=r:12
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4001 AccountName=t:Ravi Kumar Amount=r:56500 DC=t:D Amount1=r:56500 OM6=t:Case No. 23 OT5=t:Cash AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:990 AccountName=t:Interest Received Amount=r:6000 DC=t:C Amount1=r:-6000 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:27 AccountsGroupName=t:Indirect Incomes UnderGroupID=r:9 UnderGroupName=t:Profit & Loss
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:63 AccountName=t:File Charges Amount=r:500 DC=t:C Amount1=r:-500 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:27 AccountsGroupName=t:Indirect Incomes UnderGroupID=r:9 UnderGroupName=t:Profit & Loss
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:1 AccountName=t:Cash Amount=r:10000 DC=t:C Amount1=r:-10000 ShortNarration=t:Case No. 23; Name : Ravi Kumar OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick ON5=r:0 AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4010 AccountName=t:State Bank Amount=r:15000 DC=t:C Amount1=r:-15000 ShortNarration=t:Case No. 23; Name : Ravi Kumar OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:12 AccountsGroupName=t:Bank Accounts UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4010 AccountName=t:State Bank Amount=r:5000.5 DC=t:C Amount1=r:-5000.5 ShortNarration=t:Case No. 23; Name : Ravi Kumar OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:12 AccountsGroupName=t:Bank Accounts UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4011 AccountName=t:PayWallet Amount=r:4999.5 DC=t:C Amount1=r:-4999.5 ShortNarration=t:W-1 Bill No. = 23 Value: 50000, Ravi Kumar OM6=t:W-1 Bill No. = 23 Value: 50000, Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:28 AccountsGroupName=t:E-Wallets UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4010 AccountName=t:State Bank Amount=r:15000 DC=t:C Amount1=r:-15000 ShortNarration=t:778899 SBI 05-Apr-24 B-2 Bill No. = 23 Value: 50000, Ravi Kumar OM6=t:778899 SBI 05-Apr-24 B-2 Bill No. = 23 Value: 50000, Ravi Kumar OT1=t:778899 OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:12 AccountsGroupName=t:Bank Accounts UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ref: RefID=r:1 RefNo=r:1 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-05-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:2 RefNo=r:2 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-06-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:3 RefNo=r:3 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-07-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:4 RefNo=r:4 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-08-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:5 RefNo=r:5 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-09-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:6 RefNo=r:6 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-10-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:7 RefNo=r:7 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-11-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:8 RefNo=r:8 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-12-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:9 RefNo=r:9 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-01-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:10 RefNo=r:10 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-02-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:11 RefNo=r:11 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-03-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:12 RefNo=r:12 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:5166.6300000000001 DC=t:D DueDate=t:2025-04-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t:C12 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors)");

    // Builds the second save from the values of the first together with the keys that save
    // returned, so that CaseSave::save changes the stored case instead of adding another one.
    CaseValues u = reopened(v, saved);
    // Moves the 500 of charges off the customer's account. The customer's debit drops from 56500
    // to 56000, and a cash debit of 500 appears after the charges credit, which makes nine ledger
    // lines where there were eight.
    u.chargesType = "Paid";
    // The new instalment has number 13, falls due a month after the twelfth and has no cheque
    // number. Its amount is left at zero because fitSchedule() on the next line works it out.
    u.instalments.append(CaseInstalment{0, 13, Amount(), QDate(2025, 5, 1), ""});
    // The first twelve instalments keep their amounts, which still add up to 56500, while only
    // 56000 is now owed on the account. The last instalment takes the difference, so the
    // thirteenth becomes 56000 - 56500 = -500, and the ref rows again sum to the customer's debit.
    fitSchedule(u);
    // The count is a field of its own and does not follow the length of the list, so it is raised
    // by hand to match. It ends up in NoOfInstallments; the period set earlier is separate, and
    // ON3 stays at 12.
    u.installments = 13;
    const CaseSaved updated = CaseSave::save(u);
    // Checks that the update kept the voucher's key. Without this, a save that wrote a second
    // voucher would show up only as a different VoucherID inside the long text below.
    EXPECT_EQ(updated.voucherId, saved.voucherId);
    // The first twelve ref rows must come back exactly as they were, with the same RefID and
    // RefNo, and the new instalment must follow as number 13. The ledger must hold the new lines
    // alone, with nothing left over from the first save: debits of 56000 and 500 against credits
    // of 6000, 500 and 50000.
    EXPECT_EQ(storedVoucher(db(), updated.voucherId).toStdString(), R"(Voucher: VoucherID=i:1 TransactionType=t:New Case VchNo=r:23 EntryDate=t:2024-04-10 UserID=r:2 UserName=t:ADMIN AccountID=r:1 AccountName=t:Cash PartyID=r:4001 PartyName=t:Ravi Kumar BrokerID=r:4020 BrokerName=t:Mohan Agent PurchaseBillNo=t:23 TotalAmount=r:56000 ChequeNo=t:778899 ChequeDate=t:2024-04-05 BankName=t:SBI LoanMasterID=r:2 LoanMasterName=t:Monthly Loan FinanceAmt=r:50000 InterestAmt=r:6000 NoOfInstallments=r:13 FirstEMIAmt=r:4666.6700000000001 RestEMIAmt=r:4666.6700000000001 StartOn=t:2024-05-01 FromDate=t:2024-05-01 ToDate=t:2025-04-01 Frequency=r:1 Fuel=r:0 FrequencyType=t:Month Status=t:Months Charges=r:500 InvoiceTypeName=t:Paid Surcharge=r:2 UnitName=t:Day ON1=r:50000 ON4=r:6000 ON7=r:5000.5 ON8=r:4999.5 ON9=r:4010 ON10=r:4011 ON11=r:4010 ON14=r:10000 ON15=r:15000 ON16=r:15000 ON18=r:4010 OT1=t:Bike OT30=t:Last Attachment2=t:/tmp/photo.png ON2=r:1 ON3=r:12
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4001 AccountName=t:Ravi Kumar Amount=r:56000 DC=t:D Amount1=r:56000 OM6=t:Case No. 23 OT5=t:Cash AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:990 AccountName=t:Interest Received Amount=r:6000 DC=t:C Amount1=r:-6000 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:27 AccountsGroupName=t:Indirect Incomes UnderGroupID=r:9 UnderGroupName=t:Profit & Loss
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:63 AccountName=t:File Charges Amount=r:500 DC=t:C Amount1=r:-500 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:27 AccountsGroupName=t:Indirect Incomes UnderGroupID=r:9 UnderGroupName=t:Profit & Loss
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:1 AccountName=t:Cash Amount=r:500 DC=t:D Amount1=r:500 OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:1 AccountName=t:Cash Amount=r:10000 DC=t:C Amount1=r:-10000 ShortNarration=t:Case No. 23; Name : Ravi Kumar OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick ON5=r:0 AccountsGroupID=r:11 AccountsGroupName=t:Cash-in-hand UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4010 AccountName=t:State Bank Amount=r:15000 DC=t:C Amount1=r:-15000 ShortNarration=t:Case No. 23; Name : Ravi Kumar OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:12 AccountsGroupName=t:Bank Accounts UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4010 AccountName=t:State Bank Amount=r:5000.5 DC=t:C Amount1=r:-5000.5 ShortNarration=t:Case No. 23; Name : Ravi Kumar OM6=t:Case No. 23; Name : Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:12 AccountsGroupName=t:Bank Accounts UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4011 AccountName=t:PayWallet Amount=r:4999.5 DC=t:C Amount1=r:-4999.5 ShortNarration=t:W-1 Bill No. = 23 Value: 50000, Ravi Kumar OM6=t:W-1 Bill No. = 23 Value: 50000, Ravi Kumar OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:28 AccountsGroupName=t:E-Wallets UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ledger: VoucherID=r:1 TranType=t:New Case EntryDate=t:2024-04-10 AccountID=r:4010 AccountName=t:State Bank Amount=r:15000 DC=t:C Amount1=r:-15000 ShortNarration=t:778899 SBI 05-Apr-24 B-2 Bill No. = 23 Value: 50000, Ravi Kumar OM6=t:778899 SBI 05-Apr-24 B-2 Bill No. = 23 Value: 50000, Ravi Kumar OT1=t:778899 OT5=t:Ravi Kumar SubType=t:Quick AccountsGroupID=r:12 AccountsGroupName=t:Bank Accounts UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ref: RefID=r:1 RefNo=r:1 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-05-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:2 RefNo=r:2 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-06-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:3 RefNo=r:3 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-07-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:4 RefNo=r:4 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-08-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:5 RefNo=r:5 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-09-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:6 RefNo=r:6 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-10-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:7 RefNo=r:7 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-11-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:8 RefNo=r:8 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2024-12-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:9 RefNo=r:9 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-01-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:10 RefNo=r:10 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-02-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:11 RefNo=r:11 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:4666.6700000000001 DC=t:D DueDate=t:2025-03-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:12 RefNo=r:12 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:5166.6300000000001 DC=t:D DueDate=t:2025-04-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t:C12 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:13 RefNo=r:13 VoucherID=r:1 VchNo=r:23 TransactionType=t:New Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:-500 DC=t:D DueDate=t:2025-05-01 EntryDate=t:2024-04-10 OT1=t:23 OT4=t: AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors)");
}

// Adds nothing to the old-case fixture. It gives the test below a suite name of its own, and since
// that test sets no connectivity override there is nothing to put back afterwards.
class OldCaseStoredRowsTest : public OldCaseTest {};

// The old case typed into the window and saved, with an agent and a scheme field.
TEST_F(OldCaseStoredRowsTest, TheWindowsOldCaseStoresTheRowsItStoredBefore) {
    frmOldCase* w = openOld();
    fillOld(w);
    // The entry is looked up by its text, so the test does not depend on the order of the list. If
    // the name were missing, findText() would return -1 and the box would be left with no
    // selection, and the BrokerID=r:4020 expected below would not match.
    w->cboBrokerName->setCurrentIndex(w->cboBrokerName->findText("Mohan Agent"));
    // Here the index is the column's own number: txtOT[2] is stored in OT2. This differs from
    // schemeFields in the test above, where entry 0 is OT1.
    w->txtOT[2]->setText("Main Road");
    // Drops the messages recorded while the window was opened and filled, so that the check after
    // the click, and the text it prints on failure, speak of the save alone.
    msg->clear();
    w->cmdNew->click();
    // The success message is checked before the rows are read. If the window refused the case, the
    // test stops here and prints the messages it gave instead of going on to look for a voucher
    // that was not stored.
    ASSERT_EQ(msg->lastText(), "OLD Case has been Saved") << msg->texts().join('|').toStdString();
    // An old case comes in with part of it already received. Of 15000 (12000 + 3000 interest, five
    // instalments of 3000) 4500 is in, so NetCommittedAmt and both ledger lines are 10500, and
    // there are no payout lines. In the ref rows ON1 is the instalment, ON2 the part received and
    // ON3 the rest, which is also RefAmount. The 4500 fills the instalments in order, 3000 then
    // 1500, leaving 0, 1500, 3000, 3000 and 3000, or 10500 in all. The settled first instalment
    // keeps its row with a RefAmount of 0.
    EXPECT_EQ(storedVoucher(db(), onlyOldCase()).toStdString(), R"(Voucher: VoucherID=i:1 TransactionType=t:Old Case VchNo=r:7 EntryDate=t:2024-04-10 UserID=r:2 UserName=t:ADMIN PartyID=r:4001 PartyName=t:Ravi Kumar BrokerID=r:4020 BrokerName=t:Mohan Agent PurchaseBillNo=t:7 TotalAmount=r:15000 TagNo=t:F-12 LoanMasterID=r:2 LoanMasterName=t:Monthly Loan FinanceAmt=r:12000 InterestAmt=r:3000 NoOfInstallments=r:5 FirstEMIAmt=r:3000 RestEMIAmt=r:3000 StartOn=t:2024-05-15 Frequency=r:1 FrequencyType=t:Month GuarantorName=t:Hari GuarantorAddress=t: GuarantorPhone=t: Documents=t: Status=t:Months Charges=r:0 InvoiceTypeName=t:Paid ON1=r:0 ON4=r:0 OT1=t: OT30=t: CommittedAmt=r:4500 NetCommittedAmt=r:10500 ON2=r:0 ON3=r:0 OT2=t:Main Road OT3=t: OT4=t: OT5=t: OT6=t: OT7=t: OT8=t: OT9=t: OT10=t: OT11=t: OT12=t: OT13=t: OT14=t: OT15=t: OT16=t: OT17=t: OT18=t: OT19=t: OT20=t: OT21=t: OT22=t: OT23=t: OT24=t: OT25=t: OT26=t: OT27=t: OT28=t: OT29=t:
Ledger: VoucherID=r:1 TranType=t:Old Case EntryDate=t:2024-04-10 AccountID=r:4001 AccountName=t:Ravi Kumar Amount=r:10500 DC=t:D Amount1=r:10500 OM6=t:Case No. 7 OT5=t:OLD CASE AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ledger: VoucherID=r:1 TranType=t:Old Case EntryDate=t:2024-04-10 AccountID=r:4040 AccountName=t:Loan Account Amount=r:10500 DC=t:C Amount1=r:-10500 OM6=t:Case No. 7; Name : Ravi Kumar OT5=t:Ravi Kumar AccountsGroupID=r:6 AccountsGroupName=t:Current Assets UnderGroupID=r:6 UnderGroupName=t:Current Assets
Ref: RefID=r:1 RefNo=r:1 VoucherID=r:1 VchNo=r:7 TransactionType=t:Old Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:0 DC=t:D DueDate=t:2024-05-15 EntryDate=t:2024-04-10 OT1=t:7 ON1=r:3000 ON2=r:3000 ON3=r:0 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:2 RefNo=r:2 VoucherID=r:1 VchNo=r:7 TransactionType=t:Old Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:1500 DC=t:D DueDate=t:2024-06-15 EntryDate=t:2024-04-10 OT1=t:7 ON1=r:3000 ON2=r:1500 ON3=r:1500 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:3 RefNo=r:3 VoucherID=r:1 VchNo=r:7 TransactionType=t:Old Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:3000 DC=t:D DueDate=t:2024-07-15 EntryDate=t:2024-04-10 OT1=t:7 ON1=r:3000 ON2=r:0 ON3=r:3000 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:4 RefNo=r:4 VoucherID=r:1 VchNo=r:7 TransactionType=t:Old Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:3000 DC=t:D DueDate=t:2024-08-15 EntryDate=t:2024-04-10 OT1=t:7 ON1=r:3000 ON2=r:0 ON3=r:3000 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors
Ref: RefID=r:5 RefNo=r:5 VoucherID=r:1 VchNo=r:7 TransactionType=t:Old Case AccountID=r:4001 AccountName=t:Ravi Kumar Method=t:New Ref RefAmount=r:3000 DC=t:D DueDate=t:2024-09-15 EntryDate=t:2024-04-10 OT1=t:7 ON1=r:3000 ON2=r:0 ON3=r:3000 AccountsGroupID=r:99 AccountsGroupName=t:CUSTOMERS UnderGroupID=r:16 UnderGroupName=t:Sundry Debtors)");
}

}  // namespace
}  // namespace hv::test
