// Plan masters and plan vouchers: the stored rows (each instalment with its counter-line of the same
// day), the refusals, the day list and the deletion.
#include "plans/PlanInterestFixture.h"
#include "plans/PlanVoucher.h"

#include <QSqlQuery>

namespace hv::test {
namespace {

// Helpers that save plans with short calls and read a voucher's ledger rows back in the order they
// were written, which the tests use to address rows by index.
class PlanVoucherTest : public PlanInterestTest {
protected:
    // Fills the months from the first on and leaves the others at zero: {100, 100} sets months one
    // and two. The list may hold at most twelve values, as the index is not checked.
    static std::array<Amount, 12> profits(std::initializer_list<double> first) {
        std::array<Amount, 12> p{};
        size_t i = 0;
        for (double v : first)
            p[i++] = Amount::fromStored(v);
        return p;
    }
    // Saves a plan on the common posting account and returns its new key.
    qint64 plan(const QString& name, double frequency, std::initializer_list<double> profit = {}) {
        return savePlanMaster(PlanMasterInput{name, kPiPosting, frequency, profits(profit)});
    }
    struct Line {
        QString date, od1, dc;
        double amount, amount1;
        qint64 account;
        QString narration, otherSide, ot4;
    };
    // Ordering by rowid keeps the order of insertion; ordering by date would mix the debits with
    // their counter-lines. NULL texts are read as empty.
    static QVector<Line> lines(qint64 voucherId) {
        QSqlQuery q = exec(companyDb(),
                           "SELECT EntryDate, IFNULL(OD1, ''), DC, Amount, Amount1, AccountID, IFNULL(OM6, ''), "
                           "IFNULL(OT5, ''), IFNULL(OT4, ''), IFNULL(ShortNarration, '') FROM Ledger WHERE VoucherID = ? "
                           "ORDER BY rowid",
                           {voucherId});
        QVector<Line> out;
        while (q.next()) {
            // OM6 and ShortNarration have to hold the same text in each row, which is why Line
            // carries the narration once.
            EXPECT_EQ(q.value(6).toString(), q.value(9).toString());
            out << Line{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                        q.value(4).toDouble(), q.value(5).toLongLong(), q.value(6).toString(),
                        q.value(7).toString(), q.value(8).toString()};
        }
        return out;
    }
    static qint64 count(const QString& sql, const QVariantList& params = {}) {
        return scalar(companyDb(), sql, params).toLongLong();
    }
};

// ---- plan masters ----

TEST_F(PlanVoucherTest, PlanMasterTakesTheNextKeyOfTheWholeTable) {
    // With the table emptied, the first key must be 1.
    exec(db(), "DELETE FROM LoanMaster");
    EXPECT_EQ(plan("Gold", 12), 1);
    exec(db(), "DELETE FROM LoanMaster");
    for (int id = 1; id <= 5; ++id)
        insertRow(db(), "LoanMaster", {{"LoanMasterID", id}, {"LoanMasterName", QString("Loan %1").arg(id)}});
    // The five rows above are loan types and not plans, yet they use up keys 1 to 5. Plans and
    // loan types share one table and one run of keys.
    EXPECT_EQ(plan("Silver", 12), 6);
    EXPECT_EQ(plan("Bronze", 6, {500}), 7);
    const QVariantMap row = firstRow(db(), "SELECT * FROM LoanMaster WHERE LoanMasterID = 7");
    EXPECT_EQ(row["OT1"].toString(), "Plan");
    EXPECT_EQ(row["NoOfFields"].toDouble(), 6);
    EXPECT_EQ(row["AccountID"].toLongLong(), kPiPosting);
    EXPECT_EQ(row["AccountName"].toString(), "Plan Collection");
    EXPECT_EQ(row["ON1"].toDouble(), 500);
    // Months without a profit are stored as 0: only the first was given here.
    EXPECT_EQ(row["ON12"].toDouble(), 0);
}

TEST_F(PlanVoucherTest, PlanMasterRefusals) {
    exec(db(), "DELETE FROM LoanMaster");
    // This row has no OT1 of "Plan", so it is a loan type; its name still blocks a plan of the
    // same name.
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 1}, {"LoanMasterName", "GOLD"}});
    struct Case {
        QString name;
        qint64 posting;
        const char* message;
        const char* title;
    };
    const Case cases[] = {
        {"", kPiPosting, kPlanNameMissing, ""},
        {"gold", kPiPosting, kPlanNameTaken, kPlanNameTakenTitle},  // a loan type's name, any case
        {"Platinum", 0, kPlanPostingMissing, ""},
        {"Platinum", 777777, kPlanPostingMissing, ""},  // an account no longer stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        try {
            // The frequency is a valid 12 throughout, so each refusal comes from the name or the
            // posting account.
            savePlanMaster(PlanMasterInput{c.name, c.posting, 12, {}});
            ADD_FAILURE() << "saved";
        } catch (const PlanRefused& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.title(), c.title);
        }
    }
    // Still the one seeded row: no refused plan left anything behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMaster"), 1);
    // A plan of no months would give vouchers without instalments.
    for (double months : {0.0, -3.0, 0.5}) {
        // 0.5 is above zero but holds no whole month, so it is refused like 0 and -3.
        SCOPED_TRACE(months);
        try {
            savePlanMaster(PlanMasterInput{"Platinum", kPiPosting, months, {}});
            ADD_FAILURE() << "saved";
        } catch (const PlanRefused& e) {
            EXPECT_EQ(e.message(), kPlanFrequencyMissing);
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMaster"), 1);
    // Wildcards and apostrophes are plain letters of a name.
    EXPECT_NO_THROW(plan("G*", 12));
    EXPECT_NO_THROW(plan("O'Brien Plan", 12));
    // The seeded row and the two new plans. Read as a pattern, "G*" would have matched "GOLD" and
    // been refused as taken.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LoanMaster"), 3);
}

// ---- the voucher ----

TEST_F(PlanVoucherTest, TwelveMonthPlanWithProfitsBalancesAndDatesEachMonth) {
    // Follows one voucher through both tables: the Voucher row first, then the ledger lines by
    // position, then the balance of each day. The start on the 31st brings in the short months.
    const qint64 planId = plan("Gold", 12, {100, 100});
    const qint64 key = savePlanVoucher(PlanVoucherInput{QDate(2024, 1, 31), "7", planId, kPiParty,
                                                        Amount::fromStored(12000), Amount::fromStored(1000), "Gold"});
    const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {key});
    EXPECT_EQ(v["TransactionType"].toString(), "Plan");
    EXPECT_EQ(v["VchNo"].toDouble(), 7);
    // The typed number is stored twice, as a number in VchNo and as text in PurchaseBillNo.
    EXPECT_EQ(v["PurchaseBillNo"].toString(), "7");
    // Subtotal holds the fixed amount of the whole plan and TotalAmount a single instalment, so 12
    // x 1,000 in one agrees with 12,000 in the other.
    EXPECT_EQ(v["Subtotal"].toDouble(), 12000);
    EXPECT_EQ(v["TotalAmount"].toDouble(), 1000);
    EXPECT_EQ(v["Frequency"].toDouble(), 12);
    EXPECT_EQ(v["LoanMasterID"].toLongLong(), planId);
    EXPECT_EQ(v["LoanMasterName"].toString(), "Gold");
    // The plan's monthly profits are copied into the voucher row, where month three, without a
    // profit, is 0.
    EXPECT_EQ(v["ON1"].toDouble(), 100);
    EXPECT_EQ(v["ON2"].toDouble(), 100);
    EXPECT_EQ(v["ON3"].toDouble(), 0);
    EXPECT_EQ(v["AccountID"].toLongLong(), kPiPosting);
    EXPECT_EQ(v["PartyID"].toLongLong(), kPiParty);
    EXPECT_EQ(v["PartyName"].toString(), "Ravi Kumar");
    EXPECT_EQ(v["LongNarration"].toString(), "Gold");
    EXPECT_EQ(v["UserName"].toString(), "ADMIN");
    EXPECT_EQ(v["UserID1"].toLongLong(), login().CurrentLoginNo);

    const QVector<Line> l = lines(key);
    // 28 rows in three blocks: 0 to 11 the party's debits, 12 to 23 the matching credits, 24 to 27
    // two profit pairs. The size is asserted because the indexes below rely on it.
    ASSERT_EQ(l.size(), 12 * 2 + 2 * 2);
    // Each date is counted from the voucher date and cut to the end of a shorter month. Counted
    // from the date before, 29 February would lead to 29 March, and the 31st would be lost for
    // good.
    const char* dates[] = {"2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31", "2024-06-30", "2024-07-31",
                           "2024-08-31", "2024-09-30", "2024-10-31", "2024-11-30", "2024-12-31", "2025-01-31"};
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(l[k].date, dates[k]);
        // OD1 keeps the voucher's own date on each line, while EntryDate is the day the instalment
        // falls due.
        EXPECT_EQ(l[k].od1, "2024-01-31");
        EXPECT_EQ(l[k].dc, "D");
        EXPECT_EQ(l[k].amount, 1000);
        EXPECT_EQ(l[k].account, kPiParty);
        EXPECT_EQ(l[k].narration, QString("No. %1;Gold").arg(k + 1));
        EXPECT_EQ(l[k].otherSide, "Plan Collection");
        EXPECT_EQ(l[k].ot4, "7");
        // The posting account takes each instalment on its own day: 12 credits of 1,000 make the
        // fixed amount of 12,000.
        const Line& c = l[12 + k];
        EXPECT_EQ(c.date, dates[k]);
        EXPECT_EQ(c.od1, "2024-01-31");
        EXPECT_EQ(c.dc, "C");
        // Amount1 is signed, so a credit of 1,000 is stored as -1,000 and cancels the party's
        // debit of the same day.
        EXPECT_EQ(c.amount1, -1000);
        EXPECT_EQ(c.account, kPiPosting);
        EXPECT_EQ(c.narration, QString("No. %1;Gold").arg(k + 1));
        EXPECT_EQ(c.otherSide, "Ravi Kumar");
        EXPECT_EQ(c.ot4, "7");
    }
    // Each positive profit: the party's credit and its counter-debit on the posting account.
    EXPECT_EQ(l[24].date, "2024-02-29");
    EXPECT_EQ(l[24].account, kPiParty);
    EXPECT_EQ(l[24].amount1, -100);
    EXPECT_EQ(l[25].date, "2024-02-29");
    EXPECT_EQ(l[25].account, kPiPosting);
    EXPECT_EQ(l[25].amount1, 100);
    // The second month's profit is the next pair, on the second instalment's date. Months without
    // a profit get no lines at all.
    EXPECT_EQ(l[26].date, "2024-03-31");
    EXPECT_EQ(l[27].date, "2024-03-31");
    // No day of the voucher is out of balance.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT EntryDate FROM Ledger WHERE VoucherID = ? GROUP BY EntryDate "
                    "HAVING ROUND(SUM(Amount1), 2) <> 0)",
                    {key}),
              0);
    // The total over all days, which must be zero as well.
    EXPECT_EQ(scalar(db(), "SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ?", {key}).toDouble(), 0);
    // Saving a plan voucher leaves no rows under its key in Ref or TimeLine.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {key}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine WHERE VoucherID = ?", {key}), 0);
}

TEST_F(PlanVoucherTest, ProposedInstalmentAndItsPaiseResidue) {
    struct Case {
        double fixed, frequency;
        const char* proposed;
    };
    // The amount is divided by the whole months and rounded to paise: 10000 / 12 gives 833.33 and
    // -5 / 12 gives -0.42. For 2.5 months the divisor is 2, hence 5000. Where no whole month is
    // left the proposal is empty text, which avoids a division by zero.
    const Case cases[] = {{6000, 6, "1000"}, {6000, 12, "500"}, {10000, 12, "833.33"},
                          {10000, 0, ""},    {10000, -3, ""},   {0, 12, "0"},   {-5, 12, "-0.42"},
                          // a plan an earlier version stored with part of a month: over the months it makes
                          {10000, 2.5, "5000"}, {10000, 0.5, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(proposedInstalment(c.fixed, c.frequency), c.proposed) << c.fixed << " / " << c.frequency;
    // Part of a month is dropped and not rounded up: 2.5 gives 2 and 0.5 gives 0. A negative
    // frequency counts as 0.
    const struct {
        double frequency;
        int count;
    } counts[] = {{12, 12}, {2.5, 2}, {1, 1}, {0.5, 0}, {0, 0}, {-4, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(planInstalmentCount(c.frequency), c.count) << c.frequency;

    // 10000 over 12 months: eleven instalments of 833.33 and the last of 833.37.
    const qint64 planId = plan("Silver", 12);
    // The proposal goes through fromTyped, the way a text typed by a user becomes an amount, so
    // proposal and saving are tested together.
    const qint64 key =
        savePlanVoucher(PlanVoucherInput{QDate(2024, 4, 10), "1", planId, kPiParty, Amount::fromStored(10000),
                                         *Amount::fromTyped(proposedInstalment(10000, 12)), ""});
    const QVector<Line> l = lines(key);
    ASSERT_EQ(l.size(), 24);
    // Eleven times 833.33 is 9,166.63, and 10,000 less that leaves 833.37 for the twelfth. Rows 0
    // to 11 are the debits and 12 to 23 the credits.
    EXPECT_EQ(l[0].amount, 833.33);
    EXPECT_EQ(l[11].amount, 833.37);
    EXPECT_EQ(l[12].amount, 833.33);
    EXPECT_EQ(l[23].amount, 833.37);  // the last instalment's credit takes its paise too
    // The amounts are added as floating point, where 833.33 has no exact form, so a tiny remainder
    // is allowed.
    EXPECT_NEAR(scalar(db(), "SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ?", {key}).toDouble(), 0, 1e-9);
    // An empty narration still leaves the number and its semicolon.
    EXPECT_EQ(l[0].narration, "No. 1;");
}

TEST_F(PlanVoucherTest, RefusalsWriteNothing) {
    const qint64 gold = plan("Gold", 12);
    // Plan 900 has no posting account, and loan type 901 has one but lacks the "Plan" mark in OT1.
    exec(db(), "INSERT INTO LoanMaster (LoanMasterID, LoanMasterName, OT1, NoOfFields) VALUES (900, 'Empty', 'Plan', 0)");
    exec(db(), "INSERT INTO LoanMaster (LoanMasterID, LoanMasterName, NoOfFields, AccountID) VALUES (901, 'Vehicle', 12, ?)",
         {kPiPosting});
    // Plan 902 has its posting account, so its zero months are what makes it fail. It is inserted
    // directly because savePlanMaster refuses such a frequency.
    exec(db(), "INSERT INTO LoanMaster (LoanMasterID, LoanMasterName, OT1, NoOfFields, AccountID, AccountName) "
               "VALUES (902, 'Zero', 'Plan', 0, ?, 'Plan Collection')",
         {kPiPosting});
    struct Case {
        const char* what;
        qint64 planId, partyId;
        double fixed, instalment;
        QString message;
    };
    // An instalment of zero would also miss the fixed amount, but the message expected is the one
    // about the amount, so that check comes before the balance. In the last two rows the sums
    // decide: 12 x 900 is 10,800 and not 12,000, and no instalments at all add up to 0.
    const Case cases[] = {
        {"zero amount", gold, kPiParty, 12000, 0, kPlanAmountZero},
        {"negative amount", gold, kPiParty, 12000, -500, kPlanAmountZero},
        {"no plan", 0, kPiParty, 12000, 1000, kPlanNoPlan},
        {"a loan type is no plan", 901, kPiParty, 12000, 1000, kPlanNoPlan},
        {"no party", gold, 0, 12000, 1000, kPlanNoParty},
        {"plan without posting account", 900, kPiParty, 12000, 1000, kPlanNoPosting},
        {"instalments miss the fixed amount", gold, kPiParty, 12000, 900, VoucherPosting::unbalancedText()},
        {"no instalments at all", 902, kPiParty, 12000, 1000, VoucherPosting::unbalancedText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            savePlanVoucher(PlanVoucherInput{QDate(2024, 4, 10), "1", c.planId, c.partyId, Amount::fromStored(c.fixed),
                                             Amount::fromStored(c.instalment), ""});
            ADD_FAILURE() << "saved";
        } catch (const PlanRefused& e) {
            EXPECT_EQ(e.message(), c.message);
        } catch (const PostingRefused& e) {
            // The plan's own checks and the posting code refuse with different exception types;
            // either one is accepted as long as the message fits the case.
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Both tables are still empty, also after the cases that the balance check refused.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 0);
}

TEST_F(PlanVoucherTest, DayListTotalAndDeletion) {
    // With a plan of one month the single instalment equals the fixed amount, so each voucher
    // balances whatever amount is passed.
    const qint64 gold = plan("Gold", 1);
    const QDate day(2024, 4, 5);
    auto save = [&](const char* no, double amount, qint64 party) {
        return savePlanVoucher(PlanVoucherInput{day, no, gold, party, Amount::fromStored(amount),
                                                Amount::fromStored(amount), "r"});
    };
    // Saved in the order 3, 1, 2, so that a list sorted by key would differ from one sorted by
    // voucher number.
    const qint64 a = save("3", 500.5, kPiParty);
    const qint64 b = save("1", 1000, kPiParty2);
    const qint64 c = save("2", 833.33, kPiParty);
    save("4", 10, kPiParty);
    // Voucher 4 moves to the next day and must drop out of the list, though its number stays in
    // use.
    exec(db(), "UPDATE Voucher SET EntryDate = '2024-04-06' WHERE VchNo = 4");
    voucher(5000, "Journal", day);  // another kind on the same day

    QVector<PlanDayRow> rows = planDayList(day);
    ASSERT_EQ(rows.size(), 3);
    // Sorted by number: 1 is b, 2 is c and 3 is a.
    EXPECT_EQ(rows[0].loaded.voucherId, b);
    EXPECT_EQ(rows[0].vchNo, "1");
    EXPECT_EQ(rows[0].partyName, "Sita Devi");
    EXPECT_EQ(rows[1].loaded.voucherId, c);
    EXPECT_EQ(rows[2].loaded.voucherId, a);
    // 1,000.00 + 833.33 + 500.50 = 2,333.83; the journal and voucher 4 are not in it.
    EXPECT_EQ(planDayTotal(rows).format00(), "2333.83");
    EXPECT_TRUE(planDayList(QDate(2024, 4, 20)).isEmpty());

    // A voucher changed since the list was read refuses the whole deletion.
    VoucherStamp stale = rows[2].loaded;
    stale.stamp += 1000;
    // The unchanged voucher comes first in the list, so deleting one by one without undoing would
    // already have removed it when the changed one is refused.
    EXPECT_THROW(deletePlanVouchers({rows[0].loaded, stale}), PostingRefused);
    EXPECT_EQ(planDayList(day).size(), 3);

    // The stamps read earlier are still valid, since the refused attempt changed nothing.
    deletePlanVouchers({rows[0].loaded, rows[2].loaded});
    rows = planDayList(day);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].loaded.voucherId, c);
    // The ledger lines go together with their vouchers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID IN (?, ?)", {a, b}), 0);
    // Vouchers 2 and 4 are left, and 4 is on another day: the next number follows the highest one
    // stored, not the highest of the day.
    EXPECT_EQ(nextPlanVchNo(), 5);
}

}  // namespace
}  // namespace hv::test
