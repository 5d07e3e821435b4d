// Two windows hold the same stored voucher of one kind: one deletes it or saves it again, and then
// the other, still holding what it loaded, saves or deletes. That second act is refused with the
// stale-voucher text and writes nothing, for every kind that posts through the writer: bank
// entries, draw month postings, draw receipts and winners, loans given and repaid, fixed plans,
// the interest journal, depreciation postings and expense series (the last three reopen in the
// journal window).
#include "books/LogBookInterest.h"
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "bank/BankEntry.h"
#include "entries/ExpenseSeries.h"
#include "entries/VoucherPosting.h"
#include "cases/CaseSaveTestUtil.h"
#include "loans/LoanPosting.h"
#include "plans/PlanVoucher.h"
#include "statements/Depreciation.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Keys of the two accounts SetUp adds; the statements there and the depreciation case find the
// accounts by them.
constexpr qint64 skLoanAccount = 4041;
constexpr qint64 skMachinery = 4051;

// How one kind is written, saved again from what a window loaded, and deleted.
struct SkKind {
    // Shown in the trace of each round, so a failure tells which kind it belongs to.
    const char* name;
    std::function<qint64()> create;                      // returns the key
    std::function<void(const VoucherStamp&)> replace;    // empty: the kind is never saved again
    std::function<void(const VoucherStamp&)> remove;
};

// SetUp lays down the accounts, memberships and plan the kinds need, the form builders fill in
// valid input, and kinds() ties each kind's create, replace and remove together so that a single
// test body can drive them all.
class StaleKindsTest : public CaseSaveTest {
protected:
    void SetUp() override {
        CaseSaveTest::SetUp();
        account(skLoanAccount, "Loan Account", 6, "Current Assets");
        // There is no WHERE, so every LoanMaster row is pointed at the account just added.
        exec(db(), "UPDATE LoanMaster SET AccountID = ?", {skLoanAccount});
        // The winner case takes the first membership found for Ravi Kumar, so memberships have to
        // exist before any kind is created.
        addGoldMemberships(4);
        PlanMasterInput plan;
        plan.name = "Gold Plan";
        plan.postingAccountId = 991;
        plan.frequency = 3;
        plan.profits[0] = Amount::fromStored(50);
        // The key is kept because the fixed plan case books its voucher against this plan.
        planId = savePlanMaster(plan);
        account(skMachinery, "Machinery", 4, "Fixed Assets");
        // The depreciation case finds its voucher through a ledger line on this account, so the
        // account needs a rate and an opening amount for the chart to work from.
        exec(db(), "UPDATE Account SET AnnualDR = 15, OpBal = 20000, DC = 'D', OpBal1 = 20000, Amount1 = 20000 "
                   "WHERE AccountID = ?", {skMachinery});
    }
    qint64 planId = 0;
    // Raised before each use, so the first number given out is 101. Draw receipts, winners and
    // plan vouchers share it, and a draw receipt saved again takes a new number too.
    int vchNo = 100;

    // Every row a save or delete of these kinds writes, as text.
    QStringList books() const {
        // Each row is led by its table's name, so equal rows of two tables can't be mistaken for
        // each other. Amount1 of each account is added at the end, so a refused act that moved
        // only a balance would show as well.
        QStringList out;
        for (const char* table : {"Voucher", "Ledger", "Ref", "Ref1"})
            for (const QVariantMap& r : rows(db(), QString("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
                QStringList cells;
                for (auto it = r.begin(); it != r.end(); ++it)
                    cells << it.key() + "=" + it.value().toString();
                out << QString(table) + ": " + cells.join('|');
            }
        for (const QVariantMap& r : rows(db(), "SELECT AccountID, Amount1 FROM Account ORDER BY AccountID"))
            out << "Account: " + r.value("AccountID").toString() + "|" + r.value("Amount1").toString();
        return out;
    }

    // Gives a new entry as it stands. To replace a stored one, the caller adds the voucher's key
    // and the stamp it loaded; only the amount differs between the two uses.
    BankEntryInput bank(Amount amount) {
        BankEntryInput e;
        e.kindText = "Draft Issued";
        e.entryDate = QDate(2024, 9, 2);
        e.bank = AccountPick{cwBank, "State Bank"};
        e.party = AccountPick{cwSita, "Sita Devi"};
        e.amount = amount;
        e.expenses = Amount::fromStored(45);
        e.chequeNo = "778812";
        e.userId = 1;
        e.userName = "ADMIN";
        return e;
    }
    // The shares are read from the member's active draws at each call, then the amount is spread
    // over them, so they must be filled in before spreadEqually runs. The input also carries the
    // member and the amount the spread was made for.
    DrawReceiptInput drawReceipt(Amount amount) {
        DrawReceiptInput in;
        in.date = QDate(2024, 7, 1);
        in.vchNoText = QString::number(++vchNo);
        in.memberName = "Ravi Kumar";
        in.cashName = "Cash";
        in.amount = amount;
        in.shares = activeDrawsOf(cwRavi);
        spreadEqually(in.shares, in.amount);
        in.spreadMemberId = cwRavi;
        in.spreadFor = in.amount;
        return in;
    }
    // The form carries no stamp, which makes it a new loan; the replace step sets loaded to turn
    // the same form into a second save.
    LoanEntryForm loan(Amount amount) {
        LoanEntryForm f;
        f.vchNoText = "7";
        f.date = QDate(2024, 6, 3);
        f.cash = AccountPick{1, "Cash"};
        f.party = AccountPick{cwRavi, "Ravi Kumar"};
        f.rate = 1.5;
        f.amount = amount;
        return f;
    }
    // The repayment counterpart of loan(), with its own voucher number and date. Both loan kinds
    // are deleted through deleteLoanVouchers, told apart by its last argument: false for a loan
    // given, true for a receipt.
    LoanReceiptForm loanReceipt(Amount amount) {
        LoanReceiptForm f;
        f.vchNoText = "8";
        f.date = QDate(2024, 7, 3);
        f.cash = AccountPick{1, "Cash"};
        f.party = AccountPick{cwRavi, "Ravi Kumar"};
        f.amount = amount;
        f.userId = 1;
        f.userName = "ADMIN";
        return f;
    }
    // Without an argument the head holds an empty stamp and starts a new voucher, as the interest
    // case does. With a loaded stamp it names that voucher, and the save is checked against the
    // stamp.
    static VoucherHead journalHead(const VoucherStamp& loaded = {}) {
        VoucherHead h;
        h.voucherId = loaded.voucherId;
        h.loaded = loaded;
        h.transactionType = "Journal";
        h.vchNo = 61;
        h.entryDate = QDate(2024, 8, 1);
        h.userId = 1;
        h.userName = "ADMIN";
        return h;
    }
    // The journal window's save of a reopened journal voucher (interest, depreciation, expenses).
    static void journalAgain(const VoucherStamp& s) {
        // Two lines of 77 on opposite sides keep the voucher balanced. The voucher's former lines
        // are not looked at, so one function serves all three journal kinds.
        VoucherPosting::save(journalHead(s), {VoucherLine{1, "Cash", true, Amount::fromStored(77), "again"},
                                              VoucherLine{cwRavi, "Ravi Kumar", false, Amount::fromStored(77), "again"}});
    }
    // Stands in for a key where the save's own result isn't used. It is right only when read
    // straight after that save, before anything else is posted.
    static qint64 lastVoucher() { return scalar(companyDb(), "SELECT MAX(VoucherID) FROM Voucher").toLongLong(); }

    // Several of the functions capture this, for the voucher counter, the plan key or the form
    // builders, so the list must not outlive the fixture. An empty {} in the replace place marks a
    // kind the test only deletes.
    QVector<SkKind> kinds() {
        const auto journalRemove = [](const VoucherStamp& s) { VoucherPosting::remove(s); };
        return {
            {"bank entry", [this] { return BankPosting::save(bank(Amount::fromStored(12500))); },
             [this](const VoucherStamp& s) {
                 BankEntryInput e = bank(Amount::fromStored(9900));
                 e.voucherId = s.voucherId;
                 e.loaded = s;
                 BankPosting::save(e);
             },
             [](const VoucherStamp& s) { BankPosting::remove(s); }},
            {"draw month",
             [] {
                 DrawMonthPost p;
                 // Asked anew at each create, so the number follows from the months stored at that
                 // moment.
                 p.monthNo = proposeDrawMonthNo();
                 p.date = QDate(2024, 6, 1);
                 return postDrawMonth(p);
             },
             [](const VoucherStamp& s) {
                 // When the other window has deleted the posting, nothing is found under the key
                 // and month 1 is used instead. The call then still reaches postDrawMonth with the
                 // old stamp, and the refusal is the posting's own rather than a failure in this
                 // lambda.
                 const std::optional<StoredDrawMonth> m = drawMonthByKey(s.voucherId);
                 DrawMonthPost p;
                 p.monthNo = m ? m->monthNo : 1;
                 p.date = QDate(2024, 6, 2);
                 p.loaded = s;
                 postDrawMonth(p);
             },
             [](const VoucherStamp& s) { deleteDrawMonth(s); }},
            {"draw receipt", [this] { return saveDrawReceipt(drawReceipt(Amount::fromStored(800))); },
             [this](const VoucherStamp& s) {
                 // 650 in place of 800, so a second save that got through would change the stored
                 // rows.
                 DrawReceiptInput in = drawReceipt(Amount::fromStored(650));
                 in.loaded = s;
                 saveDrawReceipt(in);
             },
             [](const VoucherStamp& s) { deleteDrawReceipts({s}); }},
            {"winner",
             [this] {
                 WinnerEntryInput in;
                 in.date = QDate(2024, 8, 5);
                 in.vchNoText = QString::number(++vchNo);
                 in.memberName = "Ravi Kumar";
                 in.membershipId = membershipsOfName("Ravi Kumar").first().refId;
                 in.postAmount = in.drawAmount = Amount::fromStored(20000);
                 return saveWinnerEntry(in);
             },
             {}, [](const VoucherStamp& s) { deleteWinnerEntry(s); }},
            {"loan given", [this] { return saveLoanEntry(loan(Amount::fromStored(30000))); },
             [this](const VoucherStamp& s) {
                 // 25,000 in place of 30,000; the stamp alone links this form to the stored loan.
                 LoanEntryForm f = loan(Amount::fromStored(25000));
                 f.loaded = s;
                 saveLoanEntry(f);
             },
             [](const VoucherStamp& s) { deleteLoanVouchers({s}, false); }},
            {"loan receipt", [this] { return saveLoanReceipt(loanReceipt(Amount::fromStored(3000))); },
             [this](const VoucherStamp& s) {
                 LoanReceiptForm f = loanReceipt(Amount::fromStored(2500));
                 f.loaded = s;
                 saveLoanReceipt(f);
             },
             [](const VoucherStamp& s) { deleteLoanVouchers({s}, true); }},
            {"fixed plan",
             [this] {
                 PlanVoucherInput in;
                 in.date = QDate(2024, 5, 9);
                 in.vchNo = QString::number(++vchNo);
                 in.planId = planId;
                 in.partyId = cwSita;
                 in.fixedAmount = Amount::fromStored(9000);
                 in.instalment = Amount::fromStored(3000);
                 return savePlanVoucher(in);
             },
             {}, [](const VoucherStamp& s) { deletePlanVouchers({s}); }},
            {"interest journal",
             [] {
                 return VoucherPosting::save(journalHead(), interestJournalLines(Amount::fromStored(420.5), Amount(),
                                                                                 cwRavi, "Ravi Kumar"));
             },
             journalAgain, journalRemove},
            {"depreciation",
             [] {
                 const QDate asOn(2025, 3, 31);
                 PostDepreciation(LoadDepreciationChart(asOn, DepreciationHalfYearDate(2024)), asOn, 1, "ADMIN");
                 // The posting's key is looked up afterwards as the highest voucher with a line on
                 // the machinery account. A voucher of another kind can't be picked up by mistake,
                 // as none of them posts to that account by its input here.
                 return qint64(scalar(companyDb(), "SELECT MAX(VoucherID) FROM Ledger WHERE AccountID = ?", {skMachinery})
                                   .toLongLong());
             },
             journalAgain, journalRemove},
            {"expense series",
             [] {
                 ExpenseSeriesInput in;
                 in.yearStart = QDate(2024, 4, 1);
                 in.endDate = QDate(2024, 4, 20);
                 in.dayGap = 5;
                 in.minimum = Amount::fromStored(100);
                 in.maximum = Amount::fromStored(400);
                 in.narration = "tea";
                 // A fixed run of numbers takes the place of random ones, so the series has the
                 // same amounts at each create. The lambda changes r before returning it: the
                 // start of 0.2 gives 0.5 first. It holds r by reference, so r has to live until
                 // the generator returns.
                 double r = 0.2;
                 saveExpenseSeries(generateExpenseSeries(in, [&r] { return r = r > 0.8 ? 0.1 : r + 0.3; }),
                                   ExpenseSeriesPosting{AccountPick{7, "Bank Charges"}, true, 1, "ADMIN"});
                 // The highest key is taken as the voucher under test, whatever else the series
                 // wrote.
                 return lastVoucher();
             },
             journalAgain, journalRemove},
        };
    }
};

// Each round creates a voucher, lets one window act on it, then has the second act with the stamp
// both loaded. A kind with a replace runs all four pairings, one without it only delete after
// delete: eight kinds by four and two by one make 34 rounds.
TEST_F(StaleKindsTest, AWindowActingOnWhatAnotherDeletedOrSavedAgainIsRefusedAndWritesNothing) {
    enum Act { Save, Delete };
    for (const SkKind& kind : kinds())
        for (const Act other : {Delete, Save})
            for (const Act mine : {Save, Delete}) {
                // Calling an empty std::function throws std::bad_function_call, so pairings that
                // need a missing replace are passed over.
                if ((other == Save || mine == Save) && !kind.replace)
                    continue;
                // Indexed by Act, so the words must stay in the order of the enum: Save is 0,
                // Delete is 1.
                const char* const actName[] = {"saves", "deletes"};
                SCOPED_TRACE(QString("%1: another window %2, the stale one %3")
                                 .arg(kind.name, actName[other], actName[mine])
                                 .toStdString());
                const qint64 id = kind.create();
                ASSERT_GT(id, 0);
                // Both windows load the voucher.
                const VoucherStamp held = VoucherPosting::stampOf(id);
                ASSERT_EQ(held.voucherId, id);
                if (other == Save)
                    kind.replace(held);
                else
                    kind.remove(held);
                // Read between the two acts, so the first one's changes belong to the expected
                // state.
                const QStringList before = books();
                try {
                    if (mine == Save)
                        kind.replace(held);
                    else
                        kind.remove(held);
                    // Reached only if the stale act did not throw. The failure is recorded without
                    // ending the test, so the row comparison and the remaining rounds still run.
                    ADD_FAILURE() << "the stale window's act went through";
                } catch (const PostingRefused& e) {
                    EXPECT_EQ(e.message(), VoucherPosting::staleText());
                }
                // The exception alone doesn't prove that nothing was written: a refusal coming
                // after the first rows would be caught here.
                EXPECT_EQ(books(), before) << "the refused act wrote rows";
                // What the other window left is still there to work on (or gone when it deleted).
                if (other == Save)
                    kind.remove(VoucherPosting::stampOf(id));
                // A key with no voucher gives a stamp whose voucherId is 0. In both branches the
                // voucher must be gone by now, so it can't disturb the next round's create.
                EXPECT_EQ(VoucherPosting::stampOf(id).voucherId, 0);
            }
}

}  // namespace
}  // namespace hv::test
