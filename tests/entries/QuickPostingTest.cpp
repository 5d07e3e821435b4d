// The posting of quick payments and receipts: the Voucher row, the Ledger lines, the
// "Adjustment" rows, the replace under the same key and the refusals that write nothing.
#include "entries/QuickPosting.h"
#include "entries/VoucherPosting.h"
#include "entries/QuickFixture.h"
#include "support/Clearing.h"
#include "support/ScriptedMsg.h"

#include <gtest/gtest.h>
#include <functional>

using namespace hv;
using namespace hv::test;

namespace {

// Posts quick receipts and payments to a test company file and reads the Voucher, Ledger, Ref and
// Account rows back to check what was stored. A test usually starts from cashReceipt(), changes a
// few fields, spreads the amount over a pending list where instalments matter, and saves through
// QuickPosting::GetSaveRecord, whose returned key leads to the rows. An edit reuses that key
// together with a stamp of the stored voucher, and its list is loaded leaving out the voucher's
// own set-offs. Refused and failed saves are checked by finding the rows as they were before.
class QuickPostingTest : public QuickFixture {
protected:
    QVariantMap head(qint64 id) { return firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id}); }
    // The rowid order stands in for the order of writing, so tests address lines by position: the
    // party first, the payment mode second, the penalty last when there is one.
    QVector<QVariantMap> ledger(qint64 id) {
        return rows(db(), "SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid", {id});
    }
    QVector<QVariantMap> adjustments(qint64 id) {
        return rows(db(), "SELECT * FROM Ref WHERE VoucherID = ? ORDER BY rowid", {id});
    }
    double amount1Sum(qint64 id) {
        return scalar(db(), "SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ?", {id}).toDouble();
    }
    // Reads the balance kept on the account row, not the sum of its ledger lines, so a save that
    // writes lines without updating the account shows up here. The sign is that of the ledger: a
    // credit of 1000 reads -1000.
    double cached(qint64 account) {
        return scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {account}).toDouble();
    }
    // The pending list of the party spread with the amount, as the window holds it at the save.
    static QVector<PendingRef> spread(qint64 party, double amount, qint64 caseId = 0, qint64 editing = 0) {
        // The list has to be loaded before it is spread, because GetRectAmtCalculate fills in the
        // set-offs in place, in list order: 4000 over three instalments of 1500 gives 1500, 1500
        // and 1000. A voucher key in editing leaves that voucher's own set-offs out of the count,
        // so they are pending again.
        QVector<PendingRef> list = QuickEntry::LvLoadRef(party, caseId, editing);
        QuickEntry::GetRectAmtCalculate(list, Amount::fromStored(amount));
        return list;
    }
};

// A receipt of 1000 with a penalty of 50 in cash mode, receipt number 12, no narration.
TEST_F(QuickPostingTest, CashReceiptWithPenaltyStoresEveryColumn) {
    const QuickPosted posted = QuickPosting::GetSaveRecord(cashReceipt());
    EXPECT_EQ(posted.voucherId, 1);
    EXPECT_EQ(posted.saveAction, "New");
    EXPECT_FALSE(posted.bankMode);

    const QVariantMap h = head(posted.voucherId);
    EXPECT_EQ(h.value("TransactionType").toString(), "Quick Receipt");
    EXPECT_EQ(h.value("VchNo").toDouble(), 12);
    EXPECT_EQ(h.value("EntryDate").toString(), "2024-04-10");
    EXPECT_EQ(h.value("PurchaseBillNo").toString(), "12");
    // The party's amount, the penalty and their sum are stored apart: 1000 + 50 = 1050. The
    // payment mode takes the sum, while the party is credited with the 1000 only.
    EXPECT_EQ(h.value("TotalAmount").toDouble(), 1000);
    EXPECT_EQ(h.value("BillSundryAmount").toDouble(), 50);
    EXPECT_EQ(h.value("BasicAmount").toDouble(), 1050);
    // On the Voucher row AccountID is the payment mode; the party has its own PartyID and
    // PartyName columns.
    EXPECT_EQ(h.value("AccountID").toLongLong(), kCashAc);
    EXPECT_EQ(h.value("AccountName").toString(), "Cash");
    EXPECT_EQ(h.value("PartyID").toLongLong(), kRavi);
    EXPECT_EQ(h.value("PartyName").toString(), "Ravi Kumar");
    EXPECT_EQ(h.value("LongNarration").toString(), "");
    EXPECT_EQ(h.value("ChequeNo").toString(), "");
    EXPECT_EQ(h.value("ChequeDate").toString(), "");
    EXPECT_EQ(h.value("BankName").toString(), "");
    EXPECT_EQ(h.value("TagNo").toString(), "");
    EXPECT_EQ(h.value("TagID").toDouble(), 0);
    // These columns must be NULL and not merely blank. The toString() checks above cannot tell the
    // two apart, since a NULL reads as an empty string as well.
    for (const char* empty : {"BrokerID", "BrokerName", "SubType", "UserID", "UserName"}) {
        SCOPED_TRACE(empty);
        EXPECT_TRUE(h.value(empty).isNull());
    }

    // One expected ledger line. amount is unsigned and dc gives its side, while amount1 repeats it
    // with a sign; ot5 is the name of the account on the other side.
    struct Line {
        qint64 account;
        const char* name;
        double amount;
        const char* dc;
        double amount1;
        const char* ot5;
        int group;
        int under;
    };
    // The signed amounts balance: -1000 + 1050 - 50 = 0. The party's line names the payment mode
    // as its opposite account, and both other lines name the party.
    const Line expected[] = {
        {kRavi, "Ravi Kumar", 1000, "C", -1000, "Cash", 99, 16},
        {kCashAc, "Cash", 1050, "D", 1050, "Ravi Kumar", 11, 6},
        {42, "Penalty", 50, "C", -50, "Ravi Kumar", 27, 9},
    };
    const QVector<QVariantMap> lines = ledger(posted.voucherId);
    // ASSERT rather than EXPECT, because lines.at(i) below would go out of range if a line were
    // missing.
    ASSERT_EQ(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& r = lines.at(i);
        const Line& e = expected[i];
        EXPECT_EQ(r.value("AccountID").toLongLong(), e.account);
        EXPECT_EQ(r.value("AccountName").toString(), e.name);
        EXPECT_EQ(r.value("TranType").toString(), "Quick Receipt");
        EXPECT_EQ(r.value("EntryDate").toString(), "2024-04-10");
        EXPECT_EQ(r.value("Amount").toDouble(), e.amount);
        EXPECT_EQ(r.value("DC").toString(), e.dc);
        EXPECT_EQ(r.value("Amount1").toDouble(), e.amount1);
        EXPECT_EQ(r.value("OM6").toString(), "To Rect No. 12;");
        EXPECT_EQ(r.value("ShortNarration").toString(), "");
        EXPECT_EQ(r.value("OT1").toString(), "");
        EXPECT_EQ(r.value("OT2").toString(), "");
        EXPECT_EQ(r.value("OT3").toString(), "");
        EXPECT_EQ(r.value("OT4").toString(), "12");
        EXPECT_EQ(r.value("OT5").toString(), e.ot5);
        EXPECT_EQ(r.value("AccountsGroupID").toInt(), e.group);
        EXPECT_EQ(r.value("UnderGroupID").toInt(), e.under);
        EXPECT_FALSE(r.value("AccountsGroupName").toString().isEmpty());
        for (const char* empty : {"OM2", "ON5", "SubType", "UserID", "UserName"}) {
            SCOPED_TRACE(empty);
            EXPECT_TRUE(r.value(empty).isNull());
        }
    }
    EXPECT_EQ(amount1Sum(posted.voucherId), 0);
    EXPECT_EQ(count("Ref"), 0);  // the party has no items
    // The cached balances follow the lines.
    EXPECT_EQ(cached(kRavi), -1000);
    EXPECT_EQ(cached(kCashAc), 1050);
    EXPECT_EQ(cached(42), -50);
}

TEST_F(QuickPostingTest, PaymentReversesTheSides) {
    QuickVoucher e = cashReceipt();
    // Only the kind is changed and a narration added, so the amounts stay 1000, 1050 and 50 while
    // every side flips: the signed sum becomes 1000 - 1050 + 50 = 0.
    e.kind = "Quick Payment";
    e.narration = "Loan paid";
    const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
    const QVector<QVariantMap> lines = ledger(id);
    ASSERT_EQ(lines.size(), 3);
    const char* dc[] = {"D", "C", "D"};
    const double amount1[] = {1000, -1050, 50};
    // On a payment the penalty line starts with "By" where the other two keep "To". The typed
    // narration follows the receipt number after the semicolon.
    const char* om6[] = {"To Rect No. 12;Loan paid", "To Rect No. 12;Loan paid", "By Rect No. 12;Loan paid"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines.at(i).value("DC").toString(), dc[i]);
        EXPECT_EQ(lines.at(i).value("Amount1").toDouble(), amount1[i]);
        EXPECT_EQ(lines.at(i).value("OM6").toString(), om6[i]);
        EXPECT_EQ(lines.at(i).value("ShortNarration").toString(), "Loan paid");
        // OM2 gets the typed narration, but stays NULL when there is none, as the cash receipt
        // above shows; ShortNarration reads blank in that case.
        EXPECT_EQ(lines.at(i).value("OM2").toString(), "Loan paid");
    }
    EXPECT_EQ(head(id).value("LongNarration").toString(), "Loan paid");
    EXPECT_EQ(amount1Sum(id), 0);
}

TEST_F(QuickPostingTest, NoPenaltyNoPenaltyLine) {
    QuickVoucher e = cashReceipt();
    // The penalty counts after rounding to paise: 0.004 becomes 0, so no third line is written and
    // the payment mode takes 1000 instead of 1050.
    e.penalty = Amount::fromStored(0.004);  // nothing in paise
    const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
    const QVector<QVariantMap> lines = ledger(id);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(1).value("Amount").toDouble(), 1000);
    EXPECT_EQ(head(id).value("BillSundryAmount").toDouble(), 0);
    EXPECT_EQ(head(id).value("BasicAmount").toDouble(), 1000);
}

TEST_F(QuickPostingTest, NarrationsOfTheLines) {
    struct Case {
        // Counts from 1 in the order the ledger lines are written: 1 is the party, 2 the payment
        // mode, 3 the penalty.
        int line;
        bool payment;
        bool bank;
        const char* r;
        const char* n;
        const char* c;
        const char* d;
        const char* k;
        const char* expected;
    };
    const Case cases[] = {
        {1, false, true, "17", "", "004512", "02-05-2024", "88", "To Rect No. 17,Chq No. 004512,Chq Dt. 02-05-2024; Case No :88"},
        {2, false, true, "17", "", "004512", "02-05-2024", "88", "To Rect No. 17,Chq No. 004512,Chq Dt. 02-05-2024; Case No :88"},
        {1, false, true, "17", "EMI", "004512", "02-05-2024", "", "To Rect No. 17,Chq No. 004512,Chq Dt. 02-05-2024,EMI"},
        {1, false, true, "", "", "004512", "02-05-2024", "", "To Rect No. ,Chq No. 004512,Chq Dt. 02-05-2024"},
        {1, false, true, "17", "EMI", "", "", "", "EMI"},
        {2, true, true, "17", "", "9001", "01-06-2024", "", "Chq No. 9001,Chq Dt. 01-06-2024"},
        {2, true, true, "17", "Rent", "9001", "01-06-2024", "", "Chq No. 9001,Chq Dt. 01-06-2024,Rent"},
        {1, true, true, "17", "Rent", "9001", "01-06-2024", "", "To Rect No. 17,Chq No. 9001,Chq Dt. 01-06-2024,Rent"},
        {2, true, true, "17", "Rent", "", "", "5", "Rent; Case No :5"},
        {1, false, false, "12", "", "004512", "02-05-2024", "", "To Rect No. 12;"},
        {2, true, false, "", "Cash paid", "", "", "", "Cash paid"},
        {3, false, true, "17", "", "004512", "02-05-2024", "88", "To Rect No. 17;; Case No :88"},
        {3, true, false, "12", "x", "", "", "", "By Rect No. 12;x"},
        {3, true, false, "", "x", "", "", "", "x"},
        {1, false, false, "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The text is built from the arguments alone, without posting an entry, so combinations
        // can be tried that a saved voucher would need much setup for. In "To Rect No. 17;; Case
        // No :88" the first semicolon ends the receipt number and the second opens the case
        // suffix.
        EXPECT_EQ(QuickPosting::lineNarration(c.line, c.payment, c.bank, c.r, c.n, c.c, c.d, c.k), c.expected);
    }
}

TEST_F(QuickPostingTest, BankReceiptStoresTheChequeAndItsNarration) {
    QuickVoucher e = cashReceipt();
    e.vchNo = "17";
    e.paymentMode = AccountPick{0, "state bank"};  // by name, letter case ignored
    e.penalty = Amount::fromStored(0);
    e.chequeNo = "004512";
    e.chequeDate = "02-05-2024";
    e.bankName = "HDFC";
    e.caseNo = "88";
    const QuickPosted posted = QuickPosting::GetSaveRecord(e);
    EXPECT_TRUE(posted.bankMode);
    const QVariantMap h = head(posted.voucherId);
    // The pick carried no id and a lower-case name; the row holds the account's own id and its
    // name as spelled in the account list, not as typed.
    EXPECT_EQ(h.value("AccountID").toLongLong(), kBankAc);
    EXPECT_EQ(h.value("AccountName").toString(), "State Bank");
    EXPECT_EQ(h.value("ChequeNo").toString(), "004512");
    EXPECT_EQ(h.value("ChequeDate").toString(), "02-05-2024");
    EXPECT_EQ(h.value("BankName").toString(), "HDFC");
    EXPECT_EQ(h.value("TagNo").toString(), "88");
    // The party's line and the bank's line carry the same narration and the same cheque columns,
    // so either account's ledger shows the cheque.
    for (const QVariantMap& r : ledger(posted.voucherId)) {
        EXPECT_EQ(r.value("OM6").toString(), "To Rect No. 17,Chq No. 004512,Chq Dt. 02-05-2024; Case No :88");
        EXPECT_EQ(r.value("OT1").toString(), "004512");
        EXPECT_EQ(r.value("OT2").toString(), "02-05-2024");
        EXPECT_EQ(r.value("OT3").toString(), "HDFC");
        EXPECT_EQ(r.value("OT4").toString(), "17");
    }
}

TEST_F(QuickPostingTest, WalletModeNarratesAsCash) {
    QuickVoucher e = cashReceipt();
    // A mode that is neither cash nor a bank takes the cash wording, so cheque 77 must stay out of
    // the narration.
    e.paymentMode = AccountPick{kWalletAc, "PayWallet"};
    e.chequeNo = "77";
    const QuickPosted posted = QuickPosting::GetSaveRecord(e);
    EXPECT_FALSE(posted.bankMode);
    const QVector<QVariantMap> lines = ledger(posted.voucherId);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).value("OM6").toString(), "To Rect No. 12;");
    EXPECT_EQ(lines.at(0).value("OT1").toString(), "77");  // the cheque columns are still written
}

TEST_F(QuickPostingTest, AgentIsWrittenOnlyWhenSwitchedOnAndChosen) {
    struct Case {
        bool on;
        const char* agent;
        bool written;
    };
    // A broker is written only with the switch on and a real name chosen; the list's placeholder
    // and an empty name both count as no choice and are not refused. The name is matched without
    // regard to letter case, and the stored spelling is what gets written.
    const Case cases[] = {
        {true, "Mohan Agent", true}, {true, "mohan agent", true}, {true, "--Select Agent--", false},
        {true, "", false},           {false, "Mohan Agent", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.agent) + (c.on ? " on" : " off"));
        QuickVoucher e = cashReceipt();
        e.agentSwitch = c.on;
        e.agent = c.agent;
        const QVariantMap h = head(QuickPosting::GetSaveRecord(e).voucherId);
        EXPECT_EQ(h.value("BrokerID").isNull(), !c.written);
        if (c.written) {
            EXPECT_EQ(h.value("BrokerID").toLongLong(), kAgentAc);
            EXPECT_EQ(h.value("BrokerName").toString(), "Mohan Agent");
        }
    }
}

TEST_F(QuickPostingTest, NewKeyCountsVouchersOfEveryKind) {
    VoucherHead j;
    j.transactionType = "Journal";
    j.entryDate = QDate(2024, 4, 5);
    const qint64 journal =
        VoucherPosting::save(j, {VoucherLine{kCashAc, "Cash", true, Amount::fromStored(10), {}}, VoucherLine{42, "Penalty", false, Amount::fromStored(10), {}}});
    // Quick entries take their key from the same sequence as other vouchers in the Voucher table,
    // so the receipt follows directly on the journal.
    EXPECT_EQ(QuickPosting::GetSaveRecord(cashReceipt()).voucherId, journal + 1);
}

// A receipt spread over the three instalments of a case.
TEST_F(QuickPostingTest, ReceiptSpreadOverThreeInstalmentsSetsEachOff) {
    const qint64 caseId = writeCase("New Case", "23", kRavi, {1500, 1500, 1500});
    const QVector<qint64> refIds = refIdsOf(caseId);
    QuickVoucher e = cashReceipt();
    e.amount = Amount::fromStored(4000);
    e.caseNo = "23";
    // Only the 4000 is spread; the penalty of 50 is no part of the set-off. The rows get 1500,
    // 1500 and 1000, leaving 500 pending on the third.
    e.refs = spread(kRavi, 4000, caseId);
    ASSERT_EQ(e.refs.size(), 3);
    ASSERT_FALSE(QuickEntry::continueRefusal(e.refs, e.amount).has_value());

    const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
    EXPECT_EQ(amount1Sum(id), 0);
    // Setting off three instalments adds no ledger lines: the party still has one line for the
    // whole 4000, beside the payment mode and the penalty.
    EXPECT_EQ(ledger(id).size(), 3);

    const QVector<QVariantMap> adj = adjustments(id);
    ASSERT_EQ(adj.size(), 3);
    // ON1 is what this receipt sets off, ON2 what was pending before it and ON4 what remains, so
    // ON2 - ON1 = ON4: for the third instalment 1500 - 1000 = 500.
    const double on1[] = {1500, 1500, 1000};
    const double on4[] = {0, 0, 500};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& r = adj.at(i);
        // An adjustment repeats the RefID of the instalment it settles, and the pending amount is
        // worked out through that shared id. Its VoucherID is the receipt's, while ON6 holds the
        // voucher of the case.
        EXPECT_EQ(r.value("RefID").toLongLong(), refIds.at(i));
        EXPECT_EQ(r.value("RefNo").toDouble(), i + 1);
        EXPECT_EQ(r.value("VchNo").toDouble(), 12);
        EXPECT_EQ(r.value("TransactionType").toString(), "Quick Receipt");
        EXPECT_EQ(r.value("AccountID").toLongLong(), kRavi);
        EXPECT_EQ(r.value("AccountName").toString(), "Ravi Kumar");
        EXPECT_EQ(r.value("Method").toString(), "Adjustment");
        EXPECT_EQ(r.value("RefAmount").toDouble(), on1[i]);
        EXPECT_EQ(r.value("ON1").toDouble(), on1[i]);
        EXPECT_EQ(r.value("ON2").toDouble(), 1500);
        EXPECT_EQ(r.value("ON4").toDouble(), on4[i]);
        EXPECT_EQ(r.value("ON2").toDouble() - r.value("ON1").toDouble(), r.value("ON4").toDouble());
        EXPECT_EQ(r.value("DC").toString(), "C");
        EXPECT_EQ(r.value("DueDate").toString(), isoDate(QDate(2024, 5, 5).addMonths(i)));
        EXPECT_EQ(r.value("EntryDate").toString(), "2024-04-10");
        EXPECT_EQ(r.value("ON6").toLongLong(), caseId);
        EXPECT_EQ(r.value("AccountsGroupID").toInt(), 99);
        EXPECT_EQ(r.value("UnderGroupName").toString(), "Sundry Debtors");
        for (const char* empty : {"OT1", "OT4", "ON3", "DrawNo", "DrawName", "SubType"}) {
            SCOPED_TRACE(empty);
            EXPECT_TRUE(r.value(empty).isNull());
        }
    }
    // What stays pending is what the spread said.
    const QVector<PendingRef> after = QuickEntry::LvLoadRef(kRavi);
    // Instalments settled in full drop out of the list, so only the third is left.
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.at(0).refId, refIds.at(2));
    EXPECT_EQ(after.at(0).pendingText(), "500.00");
    // Counted without this receipt, while it is edited, all three are pending in full.
    EXPECT_EQ(QuickEntry::LvLoadRef(kRavi, caseId, id).size(), 3);
}

TEST_F(QuickPostingTest, RowsWithNothingSetAgainstThemWriteNoAdjustment) {
    const qint64 caseId = writeCase("Old Case", "7", kRavi, {1500, 1500, 1500});
    QuickVoucher e = cashReceipt();
    e.kind = "Quick Payment";
    e.amount = Amount::fromStored(2000);
    // 2000 over three instalments of 1500 gives 1500, 500 and 0. The list still holds the third
    // row, but a set-off of nothing is not written, hence two adjustments.
    e.refs = spread(kRavi, 2000);
    const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
    const QVector<QVariantMap> adj = adjustments(id);
    ASSERT_EQ(adj.size(), 2);
    EXPECT_EQ(adj.at(1).value("RefAmount").toDouble(), 500);
    EXPECT_EQ(adj.at(0).value("DC").toString(), "D");  // a payment
    // The case voucher comes from the listed instalment itself: the entry was spread without
    // naming a case.
    EXPECT_EQ(adj.at(0).value("ON6").toLongLong(), caseId);
}

TEST_F(QuickPostingTest, ReplaceLeavesExactlyTheNewRowsUnderTheSameKey) {
    const qint64 caseId = writeCase("New Case", "23", kRavi, {1500, 1500, 1500});
    QuickVoucher e = cashReceipt();
    e.amount = Amount::fromStored(4000);
    e.refs = spread(kRavi, 4000);
    const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
    // This receipt carries no set-offs and is accepted although the party still has 500 pending,
    // so it leaves the instalments untouched and only adds to the ledger and the balances.
    const qint64 other = QuickPosting::GetSaveRecord(cashReceipt()).voucherId;  // another voucher stays

    // Reopened: the list counts the other set-offs but not this entry's own, and is spread again.
    QuickVoucher edit = cashReceipt();
    edit.voucherId = id;
    // The key alone selects the voucher to replace; the stamp tells the save which stored state
    // the edit started from. It has to be read after the first save, since a voucher that no
    // longer matches its stamp is refused.
    edit.loaded = VoucherPosting::stampOf(id);
    edit.amount = Amount::fromStored(1600);
    edit.penalty = Amount::fromStored(0);
    edit.vchNo = "13";
    // Leaving out the entry's own 4000 makes all three instalments pending at 1500 again, so 1600
    // spreads as 1500 and 100. Counted with its own rows, only 500 on the third would be left to
    // set off against.
    edit.refs = spread(kRavi, 1600, caseId, id);
    const QuickPosted posted = QuickPosting::GetSaveRecord(edit);
    EXPECT_EQ(posted.voucherId, id);
    EXPECT_EQ(posted.saveAction, "Modify");

    EXPECT_EQ(countOf("Voucher", id), 1);
    EXPECT_EQ(head(id).value("VchNo").toDouble(), 13);
    EXPECT_EQ(head(id).value("TotalAmount").toDouble(), 1600);
    ASSERT_EQ(ledger(id).size(), 2);
    EXPECT_EQ(amount1Sum(id), 0);
    const QVector<QVariantMap> adj = adjustments(id);
    ASSERT_EQ(adj.size(), 2);
    EXPECT_EQ(adj.at(0).value("RefAmount").toDouble(), 1500);
    EXPECT_EQ(adj.at(1).value("RefAmount").toDouble(), 100);
    EXPECT_EQ(countOf("Ledger", other), 3);
    EXPECT_EQ(count("Voucher"), 3);  // the case and the two receipts
    // After the replacement the second instalment has 1400 pending and the third 1500; the first
    // is settled.
    EXPECT_EQ(QuickEntry::LvLoadRef(kRavi).size(), 2);
    // The cached balances count only the new lines.
    EXPECT_EQ(cached(kRavi), -2600);
    EXPECT_EQ(cached(42), -50);
}

TEST_F(QuickPostingTest, AFailureMidwayKeepsTheStoredVoucher) {
    writeCase("New Case", "23", kRavi, {1500});
    QuickVoucher e = cashReceipt();
    e.refs = spread(kRavi, 1000);
    const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
    // Created after the first save, so that one's adjustment goes in and the replacement's fails.
    // Whatever the replacement had changed before reaching the Ref rows must then be rolled back,
    // including the cached balance.
    exec(db(), "CREATE TRIGGER quick_fail BEFORE INSERT ON Ref WHEN NEW.Method = 'Adjustment' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QuickVoucher edit = e;
    edit.voucherId = id;
    edit.loaded = VoucherPosting::stampOf(id);
    edit.amount = Amount::fromStored(700);
    // The entry's own 1000 has to be left out here: with it counted, only 500 would be pending,
    // 700 would not add up, and the save would be refused before it ever reached the trigger.
    edit.refs = spread(kRavi, 700, 0, id);
    EXPECT_THROW(QuickPosting::GetSaveRecord(edit), DbError);
    EXPECT_EQ(head(id).value("TotalAmount").toDouble(), 1000);
    EXPECT_EQ(ledger(id).size(), 3);
    EXPECT_EQ(adjustments(id).size(), 1);
    EXPECT_EQ(cached(kRavi), -1000);
}

TEST_F(QuickPostingTest, RefusalsWriteNothing) {
    writeCase("New Case", "23", kRavi, {1500});
    writeCase("New Case", "30", kSita, {900});
    // Two accounts whose names differ only in letter case: as names are matched without regard to
    // case, "twin" fits both and must be refused rather than settled on one of them.
    insertRow(db(), "Account", {{"AccountID", 3001}, {"AccountName", "Twin"}, {"AccountsGroupID", 99}});
    insertRow(db(), "Account", {{"AccountID", 3002}, {"AccountName", "TWIN"}, {"AccountsGroupID", 99}});
    const qint64 stored = QuickPosting::GetSaveRecord(cashReceipt()).voucherId;
    // Taken after the setup, so the counts include the two cases and the stored receipt, and a row
    // added or removed by a refused save shows as a difference.
    const qint64 vouchers = count("Voucher"), lines = count("Ledger"), refs = count("Ref");

    struct Case {
        const char* what;
        std::function<void(QuickVoucher&)> change;
        QString message;
    };
    // A pick with id 0 is looked up by name, and a blank name counts as nothing chosen. An id must
    // still exist, and a name given with it must belong to it. In the case of another party's list
    // the set-offs add up to 900 against an amount of 1000; the expected text is about the party,
    // so that check comes before the one on the sum.
    const Case cases[] = {
        {"unknown party", [](QuickVoucher& e) { e.party = {0, "Nobody"}; }, "Account Name: \"Nobody\" is not an account."},
        {"no party", [](QuickVoucher& e) { e.party = {0, "  "}; }, "Select Account Name From List"},
        {"party id gone", [](QuickVoucher& e) { e.party = {9999, ""}; },
         "Account Name: the account picked no longer exists."},
        {"stale id under another name", [](QuickVoucher& e) { e.party = {kRavi, "Sita"}; },
         "Account Name: \"Sita\" is not the account picked; pick it again from the list."},
        {"name of two accounts", [](QuickVoucher& e) { e.party = {0, "twin"}; },
         "Account Name: \"twin\" names more than one account."},
        {"unknown payment mode", [](QuickVoucher& e) { e.paymentMode = {0, "Petty"}; },
         "Payment Mode: \"Petty\" is not an account."},
        {"unknown agent", [](QuickVoucher& e) { e.agentSwitch = true; e.agent = "O'Brien"; },
         "Agent Name: \"O'Brien\" is not an account."},
        {"negative penalty", [](QuickVoucher& e) { e.penalty = Amount::fromStored(-5); }, QuickEntry::negativePenaltyText()},
        {"another party's list", [](QuickVoucher& e) { e.refs = spread(kSita, 900); },
         "EMI No. 1 (New Case, due 05-05-2024) belongs to another party than Ravi Kumar. Nothing was saved: "
         "check the pending list as it stands now and save again."},
        {"replace with an unknown party",
         [stored](QuickVoucher& e) {
             // The same refusal while replacing: the stored receipt must not lose its rows to an
             // edit that cannot be posted, which the count of its three lines after the loop
             // confirms.
             e.voucherId = stored;
             e.loaded = VoucherPosting::stampOf(stored);
             e.party = {0, "Nobody"};
         },
         "Account Name: \"Nobody\" is not an account."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuickVoucher e = cashReceipt();
        c.change(e);
        try {
            QuickPosting::GetSaveRecord(e);
            ADD_FAILURE() << "posted";
        } catch (const PostingRefused& r) {
            EXPECT_EQ(r.message().toStdString(), c.message.toStdString());
        }
        EXPECT_EQ(count("Voucher"), vouchers);
        EXPECT_EQ(count("Ledger"), lines);
        EXPECT_EQ(count("Ref"), refs);
    }
    EXPECT_EQ(ledger(stored).size(), 3);

    // Without account 42 a penalty cannot be posted; without a penalty the entry goes through.
    exec(db(), "DELETE FROM Account WHERE AccountID = 42");
    EXPECT_THROW(QuickPosting::GetSaveRecord(cashReceipt()), PostingRefused);
    EXPECT_EQ(count("Voucher"), vouchers);
    QuickVoucher noPenalty = cashReceipt();
    noPenalty.penalty = Amount::fromStored(0);
    EXPECT_NO_THROW(QuickPosting::GetSaveRecord(noPenalty));
}

TEST_F(QuickPostingTest, TypedAmountsArePostedAsTheyRead) {
    // Commas are dropped wherever they stand, so the grouping "1,50,000" reads 150000. With the
    // penalty of 1000.50 the payment mode takes 151000.50.
    const QuickAmounts a = QuickEntry::readAmounts("1,50,000", "1,000.50");
    QuickVoucher e = cashReceipt();
    e.amount = a.amount;
    e.penalty = a.penalty;
    const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
    EXPECT_EQ(head(id).value("TotalAmount").toDouble(), 150000);
    EXPECT_EQ(head(id).value("BillSundryAmount").toDouble(), 1000.5);
    EXPECT_EQ(head(id).value("BasicAmount").toDouble(), 151000.5);
    EXPECT_EQ(amount1Sum(id), 0);
}

// A quick receipt of 1,000 from Ravi Kumar into State Bank by transfer against his case 23, cleared
// on 12-04-2024, saved again moved to his case 24, or with its narration set to "23" or "EMI for
// case 23": the case number and the narration are no cheque, so nothing is asked and the date
// stays. By hand, State Bank in April: 1,000 in the books and at the bank, nothing waiting.
TEST_F(QuickPostingTest, AClearedReceiptMovedToAnotherCaseOrNarratedAgainKeepsItsDate) {
    struct Case {
        const char* name;
        bool otherCase;
        const char* narration;
    };
    const Case cases[] = {
        {"moved to case 24", true, ""},
        {"narration 23", false, "23"},
        {"narration EMI for case 23", false, "EMI for case 23"},
    };
    // Both cases are written once, outside the loop. The clean-up in each round therefore removes
    // only quick receipts and adjustments, never the "New Ref" rows, so every round spreads over
    // untouched instalments.
    const qint64 case23 = writeCase("New Case", "23", kRavi, {1000, 1000});
    const qint64 case24 = writeCase("New Case", "24", kRavi, {1500, 1500});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher WHERE TransactionType = 'Quick Receipt'");
        exec(db(), "DELETE FROM Ref WHERE Method = 'Adjustment'");
        QuickVoucher e = cashReceipt();
        e.vchNo = "31";
        e.paymentMode = AccountPick{kBankAc, "State Bank"};
        e.penalty = Amount::fromStored(0);
        e.caseNo = "23";
        e.refs = spread(kRavi, 1000, case23);
        const qint64 id = QuickPosting::GetSaveRecord(e).voucherId;
        clearBankLines(id, QDate(2024, 4, 12));
        e.voucherId = id;
        // Read after the clearing, so the edit starts from the voucher as it is stored now, with
        // its bank date.
        e.loaded = VoucherPosting::stampOf(id);
        e.narration = c.narration;
        if (c.otherCase) {
            e.caseNo = "24";
            e.refs = spread(kRavi, 1000, case24, id);
        } else {
            // With the receipt's own 1000 left out, the first instalment of case 23 is pending
            // again and takes the same set-off. Counted in, the amount would move to the second
            // instalment.
            e.refs = spread(kRavi, 1000, case23, id);
        }
        // Empties the recorded messages first, so what texts() returns afterwards can only come
        // from the save below.
        msg->clear();
        VoucherPosting::answeringClearing([&e] { return QuickPosting::GetSaveRecord(e); });
        EXPECT_EQ(msg->texts(), QStringList{});
        EXPECT_EQ(clearedOn(id, kBankAc), "2024-04-12");
        // The month's totals confirm the date from the reconciliation side: had it been lost with
        // the replaced lines, the 1000 would be waiting for deposit instead of standing at the
        // bank.
        const BankRecoTotals april = bankRecoSums(kBankAc, QDate(2024, 4, 1), QDate(2024, 4, 30));
        EXPECT_EQ(april.waitingDeposit.format00(), "0.00");
        EXPECT_EQ(april.bank().format00(), "1000.00");
    }
}

}  // namespace
