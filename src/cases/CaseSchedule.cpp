/*
 * Turns the terms typed for a case into numbers, checks them and builds the dated instalment rows.
 * readScheduleTerms fills a ScheduleTerms and ends in scheduleRowsRefusal, so terms that come back
 * without a problem are ready for GenerateEMIChart. The proposals take a separate path: they read
 * the same texts as doubles and round once in format00, while the schedule itself is reckoned in
 * Amount. Both paths take the total from caseTotal. No state is kept between calls; nullopt means
 * "no problem" from the checks but "no result" from the readers and proposals.
 */
#include "cases/CaseSchedule.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <cmath>

namespace hv {

namespace {

// A date moved by n steps of the unit (n may be negative); month steps take the month's last day.
QDate schedStep(const QDate& d, StepUnit unit, int n) {
    return unit == StepUnit::Month ? addMonthsClamped(d, n) : d.addDays(n);
}

// A value taken to 15 significant digits, as the calculator holds its intermediate results.
double schedSig15(double v) { return plainNumber(v).toDouble(); }

// Leaves refusal false, which marks a term not yet given; schedRefused sets it for a typed value
// that cannot be used.
ScheduleProblem schedMissing(const QString& message, const QString& field, bool emptyTitle = false) {
    ScheduleProblem p;
    p.message = message;
    p.emptyTitle = emptyTitle;
    p.field = field;
    return p;
}

ScheduleProblem schedRefused(const QString& message, const QString& field) {
    ScheduleProblem p;
    p.message = message;
    p.refusal = true;
    p.field = field;
    return p;
}

// An amount box by the typed-amount rule; a problem naming the box when it is no amount.
std::optional<ScheduleProblem> schedAmount(const QString& text, const QString& caption, const QString& field,
                                           Amount& out) {
    const std::optional<Amount> v = Amount::fromTyped(text);
    if (!v)
        return schedRefused(amountRefusal(caption, text), field);
    // Written only on success, so after a refusal the caller's amount keeps the value it had.
    out = *v;
    return std::nullopt;
}

QString schedCountRefusal(const QString& caption, const QString& text, int lowest) {
    return QStringLiteral("%1: \"%2\" is not a whole number from %3 to %4.")
        .arg(caption, text.trimmed())
        .arg(lowest)
        .arg(kMaxInstalments);
}

}  // namespace

std::optional<StepUnit> stepUnitFromText(const QString& text) {
    if (text == QLatin1String("Day"))
        return StepUnit::Day;
    if (text == QLatin1String("Month"))
        return StepUnit::Month;
    return std::nullopt;
}

QString ScheduleRow::numberText() const { return QString::number(number); }
QString ScheduleRow::amountText() const { return amount.format00(); }
QString ScheduleRow::dueText() const { return formatDate(due); }

double caseTotal(double finance, double interest, double charges, const QString& chargesType) {
    double total = finance + interest;
    if (chargesType == QLatin1String("Adjustment"))
        total += charges;
    return total;
}

Amount caseTotal(Amount finance, Amount interest, Amount charges, const QString& chargesType) {
    Amount total = finance + interest;
    if (chargesType == QLatin1String("Adjustment"))
        total += charges;
    return total;
}

std::optional<QString> GetCalculateEMI(double total, int count) {
    // Keeps the division below from a zero count, which is what an empty box reads as.
    if (count <= 0)
        return std::nullopt;
    return format00(total / count);
}

// With a total of 10000, a first instalment of 4000 and a count of 4, the other 6000 is spread
// over 3 instalments: "2000.00".
std::optional<QString> CalculateRestEMI(double total, double first, int count) {
    if (count <= 1)
        return std::nullopt;
    const double rest = (total - first) / (count - 1);
    // Very large typed figures can overflow a double to infinity, which must not be proposed as an
    // amount.
    if (!std::isfinite(rest))
        return std::nullopt;
    return format00(rest);
}

// Dates and amounts come from one pass. With a start of 15 January and a step of one month, N = 2
// gives dues on 15 January and 15 February, while N = 1 gives a single due on 15 February. Because
// month steps chain, a day once shortened stays short: 31 January, 28 February, 28 March in a
// common year.
Schedule GenerateEMIChart(const ScheduleTerms& t) {
    Schedule s;
    const int n = std::min(t.count, kMaxInstalments);
    const Amount total = caseTotal(t);
    // The loop steps before it writes each row, so the seed has to lie one step before the first
    // due.
    QDate due = n == 1 ? t.start : schedStep(t.start, t.unit, -t.step);
    Amount written;  // the earlier rows
    int i = 1;
    // The test stands at the end so that at least one row is written and endDate is always set.
    do {
        ScheduleRow row;
        row.number = i;
        due = schedStep(due, t.unit, t.step);
        row.due = due;
        row.amount = i == 1 ? t.first : t.rest;
        // Comes after the choice of first or rest and overrides it, so with N = 1 the row is the
        // whole total whatever the first amount says. For 10000.00 in three rows of 3333.33, the
        // last one becomes 10000.00 - 6666.66 = 3333.34.
        if (i == n)
            row.amount = total - written;
        written += row.amount;
        s.rows.append(row);
        s.endDate = due;
        ++i;
    } while (i <= n);
    return s;
}

// The range is tested on the double before the cast, since converting a double outside the range
// of int is undefined. Comparing with floor turns away fractions: 2.5 floors to 2 and is refused.
std::optional<int> readCount(const QString& text) {
    const std::optional<double> v = readAmount(text);
    if (!v || *v < 0 || *v > kMaxInstalments || std::floor(*v) != *v)
        return std::nullopt;
    return int(*v);
}

// The terms are filled in as the checks go, so after a problem t is only partly set and must not
// be used for a schedule. Moving a check changes which message the user sees first when several
// terms are wrong.
std::optional<ScheduleProblem> readScheduleTerms(const ScheduleTexts& in, ScheduleTerms& t) {
    const QString countField = QStringLiteral("txtNoOfInstallment");
    const std::optional<int> count = readCount(in.count);
    if (!count)
        return schedRefused(schedCountRefusal(QStringLiteral("No. of Installments"), in.count, 0), countField);
    t.count = *count;
    // An empty box and a typed 0 both arrive here as 0 and count as a term not yet given, not as a
    // bad value.
    if (t.count == 0)
        return schedMissing(QStringLiteral("Enter No. of Installments"), countField);
    if (in.startText.isEmpty())
        return schedMissing(QStringLiteral("Enter Start On Date"), QStringLiteral("txtStartOnDate"), true);
    t.start = in.start;
    if (auto p = schedAmount(in.first, QStringLiteral("1st Installment Amt"), QStringLiteral("txtFirstEMI"), t.first))
        return p;
    if (t.first.isZero())
        return schedMissing(QStringLiteral("Enter First Installment Amt."), QStringLiteral("txtFirstEMI"));
    if (auto p = schedAmount(in.finance, QStringLiteral("Finance Amount"), QStringLiteral("txtFinanceAmt"), t.finance))
        return p;
    if (t.finance.isZero())
        return schedMissing(QStringLiteral("Enter Finance Amt.  Can't leave blank section"),
                            QStringLiteral("txtFinanceAmt"));
    // The test for zero above lets negative amounts through, so they need this one of their own.
    if (t.finance.sign() < 0)
        return schedRefused(negativeFinanceText(in.finance), QStringLiteral("txtFinanceAmt"));
    if (auto p = schedAmount(in.interest, QStringLiteral("Interrest Amount"), QStringLiteral("txtInterestAmt"),
                             t.interest))
        return p;
    if (auto p = schedAmount(in.charges, QStringLiteral("File Charges"), QStringLiteral("txtFileCharge"), t.charges))
        return p;
    if (auto p = schedAmount(in.rest, QStringLiteral("Rest Installment Amt"), QStringLiteral("txtRestEMI"), t.rest))
        return p;
    t.chargesType = in.chargesType;
    const std::optional<int> step = readCount(in.step);
    // readCount accepts 0 and reads an empty box as 0; a step of 0 would put every due on the same
    // date, hence the lower limit of 1 here and in the message.
    if (!step || *step < 1)
        return schedRefused(schedCountRefusal(QStringLiteral("Frequency"), in.step, 1), QStringLiteral("txtDays"));
    t.step = *step;
    const std::optional<StepUnit> unit = stepUnitFromText(in.unit);
    if (!unit)
        return schedRefused(QStringLiteral("Frequency: choose \"Month\" or \"Day\"."), QStringLiteral("cboFrequency"));
    t.unit = *unit;
    // Has to come last: it works out the case total and the last row, which need every amount, the
    // charges type and the count.
    return scheduleRowsRefusal(t);
}

std::optional<ScheduleProblem> scheduleRowsRefusal(const ScheduleTerms& t) {
    const int n = std::min(t.count, kMaxInstalments);
    // A single row takes the whole total, so the rest amount plays no part in it.
    if (n < 2)
        return std::nullopt;
    const QString rest = QStringLiteral("txtRestEMI");
    // With two rows the second is the remainder and the rest amount is never written, so it may
    // stay at 0.00. From three rows on it fills rows 2 to N - 1. For a total of 12000, a first of
    // 2000, a rest of 0 and N = 4, the message says installments 2 to 3 would each be 0.00 and the
    // last one 10000.00.
    if (n > 2 && t.rest.sign() <= 0) {
        const Amount last = scheduleAmounts(caseTotal(t), t.first, t.rest, n).last();
        const QString between = n == 3 ? QStringLiteral("installment 2 would be")
                                       : QStringLiteral("installments 2 to %1 would each be").arg(n - 1);
        return schedRefused(QStringLiteral("Rest Installment Amt is %1: %2 %1 and the last one %3. Enter the amount of "
                                           "each installment after the first; nothing was calculated.")
                                .arg(t.rest.format00(), between, last.format00()),
                            rest);
    }
    const Amount total = caseTotal(t);
    const Amount last = scheduleAmounts(total, t.first, t.rest, n).last();
    // A total of 10000 with a first of 4000, a rest of 3000 and N = 4 leaves 10000 - 4000 - 6000 =
    // 0.00 for the last row and is refused; with N = 3 the last row is 3000.00 and passes. total -
    // last in the message is the sum of the earlier rows.
    if (last.sign() <= 0)
        return schedRefused(QStringLiteral("The last installment would be %1: the installments before it come to %2 of "
                                           "a case total of %3. Lower the installment amounts; nothing was "
                                           "calculated.")
                                .arg(last.format00(), (total - last).format00(), total.format00()),
                            rest);
    return std::nullopt;
}

namespace {
// The total and N of the proposals; nullopt when a term is no amount. The figures are taken as
// typed, the proposal being rounded once, when written.
std::optional<std::pair<double, int>> schedProposalTerms(const ScheduleTexts& in) {
    const std::optional<double> finance = readAmount(in.finance);
    const std::optional<double> interest = readAmount(in.interest);
    const std::optional<double> charges = readAmount(in.charges);
    const std::optional<int> count = readCount(in.count);
    if (!finance || !interest || !charges || !count)
        return std::nullopt;
    return std::make_pair(caseTotal(*finance, *interest, *charges, in.chargesType), *count);
}
}  // namespace

std::optional<QString> proposeFirstEMI(const ScheduleTexts& in) {
    const auto terms = schedProposalTerms(in);
    if (!terms)
        return std::nullopt;
    return GetCalculateEMI(terms->first, terms->second);
}

// Uses the first instalment as it stands in its box, so a first amount changed by hand moves the
// proposal for the others.
std::optional<QString> proposeRestEMI(const ScheduleTexts& in) {
    const auto terms = schedProposalTerms(in);
    const std::optional<double> first = readAmount(in.first);
    if (!terms || !first)
        return std::nullopt;
    return CalculateRestEMI(terms->first, *first, terms->second);
}

std::optional<QString> cashFromFinance(const QString& financeText) {
    // The figure as typed, so that the cash box repeats what was typed.
    const std::optional<double> v = readAmount(financeText);
    if (!v)
        return std::nullopt;
    return plainNumber(*v);
}

std::optional<QString> scheduleTotalRefusal(const QVector<Amount>& amounts, Amount finance, Amount interest,
                                            Amount charges, const QString& chargesType) {
    const Amount schedule = sumOf(amounts);
    const Amount total = caseTotal(finance, interest, charges, chargesType);
    // Compared exactly, with no tolerance: a difference of one paisa is refused.
    if (schedule == total)
        return std::nullopt;
    QString parts =
        QStringLiteral("Finance Amount %1 + Interest Amount %2").arg(finance.format00(), interest.format00());
    // Must follow the same condition as caseTotal, so that the parts listed in the message add up
    // to the total it names.
    if (chargesType == QLatin1String("Adjustment"))
        parts += QStringLiteral(" + File Charges %1").arg(charges.format00());
    return QStringLiteral("The installments add up to %1, but the case total is %2 (%3).\r\nPress Calculate to make "
                          "the schedule again from the terms, or correct the installment amounts: the installments "
                          "must add up to the case total.")
        .arg(schedule.format00(), total.format00(), parts);
}

// Gives the same split as GenerateEMIChart without the dates; a change to the rule for the last
// row has to be made in both, or scheduleRowsRefusal would judge other amounts than those
// generated. An n below 1 counts as 1 and yields the total alone.
QVector<Amount> scheduleAmounts(Amount total, Amount first, Amount rest, qint64 n) {
    n = std::max<qint64>(n, 1);
    QVector<Amount> out;
    out.reserve(n);
    Amount written;
    for (qint64 i = 1; i < n; ++i) {
        const Amount a = i == 1 ? first : rest;
        out.append(a);
        written += a;
    }
    out.append(total - written);
    return out;
}

QString negativeFinanceText(const QString& typed) {
    return QStringLiteral("Finance Amount: \"%1\" is below 0. Enter the amount lent.").arg(typed.trimmed());
}

QString scheduleLockedText() {
    return QStringLiteral("Receipts are set off against the installments of this case: its schedule stays as it "
                          "is stored and is not calculated again.");
}

QString scheduleReplaceText(int rows) {
    return QStringLiteral("Calculate the schedule again from the terms?\r\nThe %1 installment rows shown now are "
                          "replaced, with any changes typed into them.")
        .arg(rows);
}

QString scheduleReplaceTitle() { return QStringLiteral("Calculate"); }

bool instalmentHasReceipts(const QSqlDatabase& db, qint64 refId) {
    if (refId == 0)
        return false;
    // Asks only whether such a row exists, so one hit is enough and its value does not matter.
    return scalar(db, QStringLiteral("SELECT 1 FROM Ref WHERE RefID = ? AND Method = 'Adjustment' LIMIT 1"),
                  {refId})
        .isValid();
}

// An amount of 10000 at a rate of 2 makes 200 a month: 3 "Months" give 600, 1 "Years" gives 2400
// and 30 "Days (360)" give 200 / 360 x 12 x 30 = 200.
std::optional<Amount> CalculateCaseInterest(double amount, double rate, double period, const QString& unit) {
    // Rate products stay doubles to the last one and are taken to paise once, at the end.
    const double month = schedSig15(schedSig15(amount * rate) / 100);
    if (unit == QLatin1String(kUnitMonths))
        return Amount::fromStored(month * period);
    if (unit == QLatin1String(kUnitYears))
        return Amount::fromStored(schedSig15(month * 12) * period);
    // The division comes before the multiplication by 12 and each result is cut to 15 digits, so
    // regrouping the factors could change the last paisa.
    if (unit == QLatin1String(kUnitDays365))
        return Amount::fromStored(schedSig15(schedSig15(month / 365) * 12) * period);
    if (unit == QLatin1String(kUnitDays360))
        return Amount::fromStored(schedSig15(schedSig15(month / 360) * 12) * period);
    return std::nullopt;
}

}  // namespace hv
