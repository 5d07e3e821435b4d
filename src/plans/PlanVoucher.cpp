/*
 * Keeps plan masters as marked LoanMaster rows and turns a typed entry and its plan into balanced
 * voucher rows. savePlanVoucher reads the plan and both accounts again by key, checks that the
 * instalments make the fixed amount, and hands the rows of planVoucherRows to VoucherPosting. The
 * check and the rows both take their instalments from pvInstalments, so they cannot disagree.
 * Refusals leave as exceptions before the insert or the posting call. The day list keeps each
 * voucher's stamp, which deletePlanVouchers needs later.
 */
#include "plans/PlanVoucher.h"

#include "app/DataEvents.h"
#include "app/LoginState.h"
#include "entries/VoucherPosting.h"
#include "masters/LoanMaster.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>
#include <cmath>

namespace hv {

namespace {

// Gives "ON1, ON2, ... ON12" in month order; pvPlanOf relies on that order.
QString pvProfitColumns() {
    QStringList c;
    for (int i = 1; i <= 12; ++i)
        c << QStringLiteral("ON%1").arg(i);
    return c.join(QStringLiteral(", "));
}

// Reads by position, so it must match pvPlanSelect: columns 0 to 4 are the key, name, account key,
// account name and frequency, and 5 to 16 the twelve profits.
PlanMaster pvPlanOf(const QSqlQuery& q) {
    PlanMaster p;
    p.id = q.value(0).toLongLong();
    p.name = q.value(1).toString();
    p.posting = VoucherAccount{q.value(2).toLongLong(), q.value(3).toString()};
    p.frequency = q.value(4).toDouble();
    for (int i = 0; i < 12; ++i)
        p.profits[size_t(i)] = Amount::fromStored(q.value(5 + i));
    return p;
}

// The text ends inside its WHERE clause, so callers append either " AND ..." or " ORDER BY ...". A
// row that names no account comes back with account key 0 and an empty name.
QString pvPlanSelect() {
    return QStringLiteral("SELECT LoanMasterID, LoanMasterName, IFNULL(AccountID, 0), IFNULL(AccountName, ''), "
                          "IFNULL(NoOfFields, 0), ") +
           pvProfitColumns() + QStringLiteral(" FROM LoanMaster WHERE OT1 = 'Plan'");
}

// The plan's monthly instalments: the instalment amount once a month for the plan's number of
// months. The proposed instalment is the fixed amount divided by the months, to the paisa: the
// paise the division dropped go on the last instalment, so that the instalments make the fixed
// amount.
QVector<Amount> pvInstalments(const PlanVoucherInput& in, const PlanMaster& plan) {
    const int count = planInstalmentCount(plan.frequency);
    QVector<Amount> out(count, in.instalment);
    if (count > 0) {
        const Amount residue = in.fixedAmount - sumOf(out);
        // Rounding moves each instalment by half a paisa at most, so a genuine remainder stays
        // below one paisa per instalment. 10000.00 over 12 gives 833.33, which makes 9999.96, and
        // the last becomes 833.37. 200.00 over 3 gives 66.67, which makes 200.01, and the last
        // becomes 66.66. A larger gap is left in place for savePlanVoucher to refuse.
        if (!residue.isZero() && residue.abs().paise() < count)
            out.last() += residue;
    }
    return out;
}

// A key of 0 or less is answered without a query. The name is the one the Account table holds now,
// not the copy kept in a plan row.
std::optional<VoucherAccount> pvAccount(qint64 id) {
    if (id <= 0)
        return std::nullopt;
    const QVariantMap row =
        firstRow(companyDb(), QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?"), {id});
    if (row.isEmpty())
        return std::nullopt;
    return VoucherAccount{row.value(QStringLiteral("AccountID")).toLongLong(),
                          row.value(QStringLiteral("AccountName")).toString()};
}

}  // namespace

// ---- plan masters ----

QString planFrequencyNotWholeText(double frequency) {
    return QStringLiteral("Fre. %1 is no whole number of months: a plan makes one instalment a month, so it would "
                          "make %2. Enter the months as a whole number; nothing was saved.")
        .arg(plainNumber(frequency))
        .arg(planInstalmentCount(frequency));
}

QString planPostingHint(const LoanPostingAccount* chosen) {
    if (!chosen)
        return QStringLiteral("Choose the account a plan voucher credits with each instalment as it falls due, and "
                              "debits with each month's profit.");
    // Both values go in through one arg call, so a "%2" inside an account name is not itself
    // replaced.
    return QStringLiteral("Each instalment of a plan voucher is credited to \"%1\" (%2) as it falls due, and each "
                          "month's profit debited: ")
               .arg(chosen->name, chosen->head) +
           postingAccountStanding(*chosen) + QLatin1Char('.');
}

qint64 savePlanMaster(const PlanMasterInput& in) {
    if (in.name.isEmpty())
        throw PlanRefused(QString::fromLatin1(kPlanNameMissing));
    const QSqlDatabase db = companyDb();
    // Opened before the name check, so that the check, the choice of the key and the insert fall
    // within one transaction. The commit is reached only past every refusal.
    Transaction tx(db);
    if (LoanMasterNameTaken(db, in.name))
        throw PlanRefused(QString::fromLatin1(kPlanNameTaken), QString::fromLatin1(kPlanNameTakenTitle));
    const std::optional<VoucherAccount> posting = pvAccount(in.postingAccountId);
    if (!posting)
        throw PlanRefused(QString::fromLatin1(kPlanPostingMissing));
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(in.frequency >= 1))
        throw PlanRefused(QString::fromLatin1(kPlanFrequencyMissing));
    if (in.frequency != std::floor(in.frequency))
        throw PlanRefused(planFrequencyNotWholeText(in.frequency));
    const qint64 key = nextKey(db, QStringLiteral("LoanMaster"), QStringLiteral("LoanMasterID"));
    QVariantMap row{{QStringLiteral("LoanMasterID"), key},
                    {QStringLiteral("LoanMasterName"), in.name},
                    {QStringLiteral("NoOfFields"), in.frequency},
                    {QStringLiteral("OT1"), QStringLiteral("Plan")},
                    {QStringLiteral("AccountID"), posting->id},
                    {QStringLiteral("AccountName"), posting->name}};
    // The array counts from 0 and the columns from 1: profits[0] is stored in ON1.
    for (int i = 0; i < 12; ++i)
        row.insert(QStringLiteral("ON%1").arg(i + 1), in.profits[size_t(i)].toDouble());
    insertRow(db, QStringLiteral("LoanMaster"), row);
    DataEvents::loanTypesChangedAfterCommit(db);
    tx.commit();
    return key;
}

QVector<PlanMaster> planMasters() {
    QSqlQuery q = exec(companyDb(), pvPlanSelect() + QStringLiteral(" ORDER BY LoanMasterName, LoanMasterID"));
    QVector<PlanMaster> out;
    while (q.next())
        out << pvPlanOf(q);
    return out;
}

std::optional<PlanMaster> planMasterById(qint64 id) {
    QSqlQuery q = exec(companyDb(), pvPlanSelect() + QStringLiteral(" AND LoanMasterID = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return pvPlanOf(q);
}

// ---- plan vouchers ----

QString proposedInstalment(double fixedAmount, double frequency) {
    const int count = planInstalmentCount(frequency);
    // No instalments means no proposal; without this the division below would be by zero.
    if (count == 0)
        return QString();
    // Shown to the paisa: the save puts the paise this drops on the last instalment. The fixed
    // amount is taken as typed and the quotient rounded once.
    return plainNumber(roundHalfAway(fixedAmount / count, 2));
}

int planInstalmentCount(double frequency) {
    // The negated test also sends a value that is not a number to 0, before it could reach the
    // cast.
    if (!(frequency >= 1))
        return 0;
    // The cap comes before the cast, so a huge frequency cannot overflow the int: 5000 gives 1200.
    return int(std::floor(std::min(frequency, 1200.0)));
}

// Builds the rows in memory and leaves the posting to the caller. A plan of 12 months with two
// positive profits makes 12 debits, 12 credits and 2 pairs of profit lines, 28 lines in all.
PostingRows planVoucherRows(const PlanVoucherInput& in, const PlanMaster& plan, const VoucherAccount& party,
                            qint64 userId, const QString& userName, qint64 loginNo) {
    PostingRows rows;
    VoucherHead& h = rows.head;
    h.transactionType = QString::fromLatin1(kPlanKind);
    h.vchNo = Val(in.vchNo);
    h.entryDate = in.date;
    h.longNarration = in.remarks;
    h.userId = userId;
    h.userName = userName;
    h.account = plan.posting;
    h.party = party;
    h.billNo = in.vchNo;
    // The typed instalment, not the sum of the lines. It stays the same when the last line carries
    // a few paise more or less.
    h.totalAmount = in.instalment;
    h.plan = VoucherPlanTerms{VoucherAccount{plan.id, plan.name}, in.fixedAmount, plan.frequency, plan.profits};
    h.loginNo = loginNo;

    const QVector<Amount> instalments = pvInstalments(in, plan);
    // Fills what the lines have in common. The line date is left to the loops below, which must
    // set it on both sides of a pair.
    const auto line = [&](const VoucherAccount& a, bool debit, Amount amount, const QString& narration,
                          const QString& otherSide) {
        VoucherLine l;
        l.accountId = a.id;
        l.accountName = a.name;
        l.debit = debit;
        l.amount = amount;
        l.shortNarration = narration;
        l.narration = narration;
        l.otherSide = otherSide;
        l.receiptNo = in.vchNo;
        return l;
    };
    // Each instalment is a debit of the party and, on the same day, a credit of the posting
    // account: the voucher balances on every day, and the fixed amount is credited as its
    // instalments fall due.
    QVector<VoucherLine> counters;
    // Counting from 1 puts the first instalment a month after the voucher date. Each date is
    // reckoned from the voucher date, not from the line before: 31 January gives the last day of
    // February and then 31 March again.
    for (int k = 1; k <= instalments.size(); ++k) {
        const Amount amount = instalments[k - 1];
        const QString narration = QStringLiteral("No. ") + QString::number(k) + QLatin1Char(';') + in.remarks;
        VoucherLine debit = line(party, true, amount, narration, plan.posting.name);
        debit.lineDate = addMonthsClamped(in.date, k);
        debit.voucherDate = in.date;
        VoucherLine credit = line(plan.posting, false, amount, narration, party.name);
        credit.lineDate = debit.lineDate;
        credit.voucherDate = in.date;
        rows.lines << debit;
        counters << credit;
    }
    // The credits were collected apart so that the party's instalments stand together ahead of
    // them.
    rows.lines << counters;
    // The profits run over twelve months whatever the plan's number of instalments; a month with
    // zero or a negative profit makes no lines.
    for (int k = 1; k <= 12; ++k) {
        const Amount profit = plan.profits[size_t(k - 1)];
        if (profit.sign() <= 0)
            continue;
        VoucherLine credit = line(party, false, profit, in.remarks, party.name);
        credit.lineDate = addMonthsClamped(in.date, k);
        VoucherLine debit = line(plan.posting, true, profit, in.remarks, party.name);
        debit.lineDate = credit.lineDate;
        rows.lines << credit << debit;
    }
    return rows;
}

// The checks run from the cheapest to the sum. With a fixed amount of 10000.00 and 12 instalments
// of 800.00 the lines make 9600.00; the gap of 400.00 is far above 11 paise, so pvInstalments
// leaves it and the voucher is refused.
qint64 savePlanVoucher(const PlanVoucherInput& in) {
    if (in.instalment.sign() <= 0)
        throw PlanRefused(QString::fromLatin1(kPlanAmountZero));
    const std::optional<PlanMaster> plan = planMasterById(in.planId);
    if (!plan)
        throw PlanRefused(QString::fromLatin1(kPlanNoPlan));
    const std::optional<VoucherAccount> party = pvAccount(in.partyId);
    if (!party)
        throw PlanRefused(QString::fromLatin1(kPlanNoParty));
    // A copy of the plan takes the posting account as it is stored now, so the voucher bears the
    // current name even when the plan row holds an older one.
    PlanMaster p = *plan;
    const std::optional<VoucherAccount> posting = pvAccount(p.posting.id);
    if (!posting)
        throw PlanRefused(QString::fromLatin1(kPlanNoPosting));
    p.posting = *posting;
    // Each instalment carries its own counter-line: the instalments must make the fixed amount.
    if (sumOf(pvInstalments(in, p)) != in.fixedAmount)
        throw PostingRefused(VoucherPosting::unbalancedText());
    const LoginState& s = login();
    return VoucherPosting::post(planVoucherRows(in, p, *party, s.CurrentUserID, s.CurrentUserName, s.CurrentLoginNo));
}

// Only plan vouchers count towards the maximum; with none stored the proposal is 1.
double nextPlanVchNo() {
    return scalar(companyDb(),
                  QStringLiteral("SELECT IFNULL(MAX(VchNo), 0) + 1 FROM Voucher WHERE TransactionType = ?"),
                  {QString::fromLatin1(kPlanKind)})
        .toDouble();
}

QVector<PlanDayRow> planDayList(const QDate& date) {
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, TransactionType, IFNULL(EditStamp, 0), IFNULL(PurchaseBillNo, ''), "
                                      "IFNULL(PartyName, ''), Subtotal, TotalAmount, IFNULL(LongNarration, '') "
                                      "FROM Voucher WHERE EntryDate = ? AND TransactionType = ? "
                                      "ORDER BY EntryDate, VchNo, VoucherID"),
                       {isoDate(date), QString::fromLatin1(kPlanKind)});
    QVector<PlanDayRow> out;
    while (q.next()) {
        PlanDayRow r;
        // Key, kind and edit stamp as read now. Deletion compares against them, so they must come
        // from the same read as the row shown.
        r.loaded = VoucherStamp{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong()};
        r.vchNo = q.value(3).toString();
        r.partyName = q.value(4).toString();
        r.fixedAmount = Amount::fromStored(q.value(5));
        r.instalment = Amount::fromStored(q.value(6));
        r.remarks = q.value(7).toString();
        out << r;
    }
    return out;
}

Amount planDayTotal(const QVector<PlanDayRow>& rows) { return sumOf(rows, &PlanDayRow::instalment); }

// An empty list opens no transaction. When one removal throws, the commit is never reached, so the
// removals before it are not committed either.
void deletePlanVouchers(const QVector<VoucherStamp>& vouchers) {
    if (vouchers.isEmpty())
        return;
    Transaction tx(companyDb());
    for (const VoucherStamp& v : vouchers)
        VoucherPosting::remove(v);
    tx.commit();
}

}  // namespace hv
