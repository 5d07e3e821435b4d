#include "statements/TrialBalance.h"

#include "masters/WholeDays.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace hv {

namespace {

// The kinds no trial balance counts; a line without a kind does not count either.
const char* const kTrialCountedKinds =
    "TranType NOT IN ('Stock Issue','Stock Receive','Simple Payment','Simple Receipt')";

// A line's signed amount in paise, as the kept sums of the books count it.
QString trialOneLinePaise() { return storedPaiseCall(QStringLiteral("Amount1")); }

// A stored key as the whole number it holds.
qint64 trialKey(const QVariant& v) {
    return v.isNull() ? 0 : qRound64(v.toDouble());
}
qint64 trialKeyOf(const SqlRows& q, int column) {
    return q.isNull(column) ? 0 : qRound64(q.real(column));
}

// The kept month key ("yyyy-MM") of a day.
QString trialMonthKey(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); }

// The ledger sums of the lines counted from `from` to `to`, both days included (no lower bound
// when `from` is not valid), per account and, when asked, per the group the lines carry.
struct TrialSums {
    QHash<qint64, qint64> accounts;
    QHash<qint64, qint64> groups;
};

// The sums of the period. Its whole months come from the kept month sums. A month the period
// cuts is read from its lines through the narrow date index, whichever way reads fewer days: the
// lines of the part inside the period, or the month's kept sum less the lines of the part
// outside it.
TrialSums trialSums(const QDate& from, const QDate& to, bool withGroups) {
    TrialSums out;
    if (from.isValid() && from > to)
        return out;
    // A row's account (column 0) and group (column 1) take its paise.
    const auto add = [&out, withGroups](const SqlRows& q, qint64 paise) {
        out.accounts[trialKeyOf(q, 0)] += paise;
        if (withGroups)
            out.groups[trialKeyOf(q, 1)] += paise;
    };
    // A line whose date is no whole day is read by itself (see WholeDays.h): left out of the cut
    // months' lines, taken out of the kept months it stands in, and counted when its date compares
    // inside the period.
    const bool odd = anyOddLedgerDate(companyDb());
    const QString oddDates = oddDateCondition(QStringLiteral("EntryDate"));
    QVector<std::pair<QString, QString>> keptMonths;
    // The kept months the condition on Month takes (its values bound from `params`), added or, with
    // sign -1, taken off: one range of the month index.
    const auto monthsWhere = [&](const QString& condition, const QVariantList& params, int sign) {
        SqlRows q(companyDb(),
                  QStringLiteral("SELECT AccountID, AccountsGroupID, Paise FROM LedgerMonthSums INDEXED BY "
                                 "ixLedgerMonthSumsMonth WHERE %1")
                      .arg(condition),
                  params);
        while (q.next())
            add(q, sign * q.integer(2));
    };
    const auto months = [&](const QString& first, const QString& last) {
        if (first > last)
            return;
        keptMonths.push_back({first, last});
        monthsWhere(QStringLiteral("Month >= ? AND Month <= ?"), {first, last}, 1);
    };
    // Every kept month up to last, for the view by name from the start of the books: each account's
    // kept figure over all its months, less the months after last, when those are fewer to read
    // than the months up to it (as on the year end, none).
    const auto monthsUpTo = [&](const QString& last) {
        const QString earliest = scalar(companyDb(), QStringLiteral("SELECT MIN(Month) FROM LedgerMonthSums")).toString();
        const QString latest = scalar(companyDb(), QStringLiteral("SELECT MAX(Month) FROM LedgerMonthSums")).toString();
        const auto monthNumber = [](const QString& key) {
            const QDate d = QDate::fromString(key + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? std::optional<int>(d.year() * 12 + d.month()) : std::nullopt;
        };
        const std::optional<int> a = monthNumber(earliest), b = monthNumber(last), c = monthNumber(latest);
        if (withGroups || !(latest <= last || (a && b && c && *c - *b < *b - *a))) {
            months(QStringLiteral("0000-00"), last);
            return;
        }
        // Every month key up to last is kept then, whatever it holds (an odd line's month too).
        keptMonths.push_back({QString(QLatin1String("")), last});
        SqlRows q(companyDb(), QStringLiteral("SELECT AccountID, 0, Paise FROM LedgerTrialSums"));
        while (q.next())
            add(q, q.integer(2));
        if (latest > last)
            monthsWhere(QStringLiteral("Month > ?"), {last}, -1);
    };
    // The counted lines the condition takes (its values bound from `params`), added or, with sign
    // -1, taken off.
    const auto linesWhere = [&](const QString& condition, const QVariantList& params, int sign) {
        SqlRows q(companyDb(),
                  QStringLiteral("SELECT AccountID, AccountsGroupID, %1 FROM Ledger INDEXED BY ixLedgerTrialCut WHERE "
                                 "%2 AND %3")
                      .arg(trialOneLinePaise(), condition, QLatin1String(kTrialCountedKinds)),
                  params);
        while (q.next())
            add(q, sign * q.integer(2));
    };
    // The lines dated from `low` (taken when lowIn, else only after it) to before `high` (taken
    // when highIn), added or, with sign -1, taken off.
    const auto lines = [&](const QString& low, bool lowIn, const QString& high, bool highIn, int sign) {
        linesWhere(QStringLiteral("EntryDate %1 ? AND EntryDate %2 ?%3")
                       .arg(lowIn ? QStringLiteral(">=") : QStringLiteral(">"), highIn ? QStringLiteral("<=") : QStringLiteral("<"),
                            odd ? QStringLiteral(" AND NOT ") + oddDates : QString()),
                   {low, high}, sign);
    };
    // The lines of dates that are no whole day: out of the kept months read, and in by the period.
    const auto oddLines = [&] {
        if (!odd)
            return;
        for (const auto& [first, last] : keptMonths)
            linesWhere(oddDates + QStringLiteral(" AND substr(EntryDate, 1, 7) COLLATE BINARY BETWEEN ? AND ?"),
                       {first, last}, -1);
        if (from.isValid())
            linesWhere(oddDates + QStringLiteral(" AND EntryDate BETWEEN ? AND ?"), {isoDate(from), isoDate(to)}, 1);
        else
            linesWhere(oddDates + QStringLiteral(" AND EntryDate <= ?"), {isoDate(to)}, 1);
    };
    const QDate toMonth(to.year(), to.month(), 1);
    const QDate afterToMonth = toMonth.addMonths(1);
    const bool toIsMonthEnd = to.day() == to.daysInMonth();

    // A period inside one month.
    if (from.isValid() && QDate(from.year(), from.month(), 1) == toMonth) {
        const int inside = int(from.daysTo(to)) + 1;
        if (inside <= to.daysInMonth() - inside) {
            lines(isoDate(from), true, isoDate(to), true, 1);
        } else {
            months(trialMonthKey(to), trialMonthKey(to));
            if (from.day() > 1)
                lines(isoDate(toMonth), true, isoDate(from), false, -1);
            if (!toIsMonthEnd)
                lines(isoDate(to), false, isoDate(afterToMonth), false, -1);
        }
        oddLines();
        return out;
    }

    // The first kept month: the earliest, the From month when it is whole or taken less its days
    // before From, else the month after it (its days from From read as lines).
    QString firstKept = QStringLiteral("0000-00");
    if (from.isValid()) {
        const QDate fromMonth(from.year(), from.month(), 1);
        const int before = from.day() - 1;
        const int inside = from.daysInMonth() - before;
        if (before == 0) {
            firstKept = trialMonthKey(from);
        } else if (before < inside) {
            firstKept = trialMonthKey(from);
            lines(isoDate(fromMonth), true, isoDate(from), false, -1);
        } else {
            firstKept = trialMonthKey(fromMonth.addMonths(1));
            lines(isoDate(from), true, isoDate(fromMonth.addMonths(1)), false, 1);
        }
    }
    // The last kept month, likewise for the To month.
    QString lastKept = trialMonthKey(to);
    if (!toIsMonthEnd) {
        const int inside = to.day();
        const int after = to.daysInMonth() - inside;
        if (after < inside) {
            lines(isoDate(to), false, isoDate(afterToMonth), false, -1);
        } else {
            lastKept = trialMonthKey(toMonth.addMonths(-1));
            lines(isoDate(toMonth), true, isoDate(to), true, 1);
        }
    }
    if (from.isValid())
        months(firstKept, lastKept);
    else
        monthsUpTo(lastKept);
    oddLines();
    return out;
}

// The signed balance of an account: OpBal by DC (exactly "D" is debit) plus the ledger paise.
Amount trialBalanceOf(const QVariant& opBal, const QString& dc, qint64 ledgerPaise) {
    const Amount opening = Amount::fromStored(opBal);
    return (dc == QLatin1String("D") ? opening : -opening) + Amount::fromPaise(ledgerPaise);
}

// An account row with its balance on its side (zero on the credit side).
TrialRow trialAccountRow(const QString& name, qint64 id, Amount balance, bool bold,
                         const QString& groupName = QString(), bool withKind = false) {
    TrialRow r;
    r.head = name;
    r.key = id;
    if (balance.sign() > 0)
        r.debit = balance;
    else
        r.credit = -balance;
    r.bold = bold;
    if (withKind) {
        r.kind = QStringLiteral("Account");
        r.groupName = groupName;
    }
    return r;
}

// An account of the grouped views with its balance.
struct TrialGroupAccount {
    QString name;
    qint64 id;
    Amount balance;
};

// A group's heading, its accounts and its total row in the grouped views (no key: the accounts of
// no stored group).
void trialGroupSection(TrialView& view, const QString& name, std::optional<qint64> id,
                       const QVector<TrialGroupAccount>& list) {
    TrialRow heading;
    heading.head = name;
    heading.key = id;
    heading.kind = QStringLiteral("Group");
    heading.groupName = name;
    heading.bold = true;
    heading.groupLook = true;
    view.rows.push_back(heading);
    Amount debit, credit;
    for (const TrialGroupAccount& a : list) {
        view.rows.push_back(trialAccountRow(a.name, a.id, a.balance, false, name, true));
        (a.balance.sign() > 0 ? debit : credit) += a.balance.abs();
    }
    TrialRow total;
    total.head = TrialGroupTotalCaption();
    total.key = id;
    total.debit = debit;
    total.credit = credit;
    total.kind = QStringLiteral("Total");
    total.groupName = name;
    total.bold = true;
    total.groupLook = true;
    view.rows.push_back(total);
}

QString trialTotalText(bool any, Amount sum) {
    return any ? sum.format00() : QStringLiteral("0");
}

}  // namespace

QString TrialTotals::debitText() const { return trialTotalText(counted, debit); }
QString TrialTotals::creditText() const { return trialTotalText(counted, credit); }

QString TrialGroupTotalCaption() {
    return QString(39, QLatin1Char(' ')) + QStringLiteral("Group Total : ");
}

QString TrialGroupedTitle(const QDate& to) {
    return QStringLiteral("CLOSING TRAIL BALANCE AS ON : ") + formatDate(to);
}

QString TrialOpeningTitle(const QDate& yearStart) {
    return QStringLiteral("OPENING TRIAL BALANCE AS ON : ") + formatDate(yearStart);
}

void CloseTrialView(TrialView& view, bool accountRowsOnly) {
    const auto counted = [accountRowsOnly](const TrialRow& r) {
        return !accountRowsOnly || r.kind == QLatin1String("Account");
    };
    Amount debit, credit;
    for (const TrialRow& r : std::as_const(view.rows)) {
        if (!counted(r))
            continue;
        debit += r.debit.value_or(Amount());
        credit += r.credit.value_or(Amount());
    }
    view.difference.clear();
    if (debit != credit) {
        const Amount delta = debit - credit;
        TrialRow diff;
        diff.head = QString::fromLatin1(TrialDifferenceCaption);
        if (accountRowsOnly)
            diff.kind = QStringLiteral("Account");
        if (delta.sign() > 0)
            diff.credit = delta;
        else
            diff.debit = -delta;
        view.difference = QStringLiteral("Difference in Op. Balances = ") + delta.abs().format00() +
                          (delta.sign() > 0 ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
        view.rows.push_back(diff);
        view.rows.push_back(TrialRow{});
    }
    // The total boxes read "0" until a counted row is added to them.
    TrialTotals totals;
    for (const TrialRow& r : std::as_const(view.rows)) {
        if (!counted(r))
            continue;
        totals.counted = true;
        totals.debit += r.debit.value_or(Amount());
        totals.credit += r.credit.value_or(Amount());
    }
    view.totals = totals;
}

TrialView LoadClosingTrialAlphabetic(const QDate& to, const TrialFilters& filters, bool hideZero) {
    const QHash<qint64, qint64> sums = trialSums(QDate(), to, false).accounts;
    TrialView view;
    QVariantList params;
    // One statement per box: the patterns are bound in the order the conditions stand.
    QString where = likePrefixFilter(QStringLiteral("AccountName"), filters.account, params);
    where += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("AccountsGroupName"), filters.group, params);
    SqlRows q(companyDb(),
              QStringLiteral("SELECT AccountID, AccountName, DC, OpBal FROM Account WHERE %1 ORDER BY AccountName").arg(where),
              params);
    while (q.next()) {
        const qint64 id = trialKeyOf(q, 0);
        const Amount balance = trialBalanceOf(q.value(3), q.text(2), sums.value(id));
        if (hideZero && balance.isZero())
            continue;
        view.rows.push_back(trialAccountRow(q.text(1), id, balance, true));
    }
    CloseTrialView(view, false);
    return view;
}

TrialView LoadClosingTrialGroup(const QDate& from, const QDate& to) {
    TrialSums sums = trialSums(from, to, true);
    const QHash<qint64, qint64>& accountSums = sums.accounts;

    // The group's own figures: the signed openings of its accounts and the ledger lines that
    // carry the group.
    QHash<qint64, qint64>& groupPaise = sums.groups;
    {
        QSqlQuery q = exec(CompanyDb, QStringLiteral("SELECT AccountsGroupID, SUM(%1) FROM Account GROUP BY AccountsGroupID")
                                          .arg(storedPaiseCall(QStringLiteral("OpBal1"))));
        while (q.next())
            groupPaise[trialKey(q.value(0))] += q.value(1).toLongLong();
    }

    // Every account by name, sorted into its group.
    QHash<qint64, QVector<TrialGroupAccount>> accounts;
    QVector<std::pair<qint64, TrialGroupAccount>> byName;  // every account with its group, by name
    {
        SqlRows q(companyDb(), QStringLiteral("SELECT AccountID, AccountName, DC, OpBal, AccountsGroupID "
                                              "FROM Account ORDER BY AccountName"));
        while (q.next()) {
            const qint64 id = trialKeyOf(q, 0);
            const Amount balance = trialBalanceOf(q.value(3), q.text(2), accountSums.value(id));
            if (balance.isZero())
                continue;
            accounts[trialKeyOf(q, 4)].push_back(TrialGroupAccount{q.text(1), id, balance});
            byName.push_back({trialKeyOf(q, 4), TrialGroupAccount{q.text(1), id, balance}});
        }
    }

    TrialView view;
    const auto section = [&view](const QString& name, std::optional<qint64> id,
                                 const QVector<TrialGroupAccount>& list) {
        trialGroupSection(view, name, id, list);
    };
    QSet<qint64> stored;
    QSqlQuery groups = exec(CompanyDb, QStringLiteral("SELECT AccountsGroupID, AccountsGroupName FROM AccountsGroup "
                                                      "ORDER BY AccountsGroupName"));
    while (groups.next()) {
        const qint64 id = trialKey(groups.value(0));
        stored.insert(id);
        if (groupPaise.value(id) == 0)
            continue;
        section(groups.value(1).toString(), id, accounts.value(id));
    }
    // The accounts whose group is not in the books stand together at the end, so that none is
    // left out of the totals.
    QVector<TrialGroupAccount> loose;
    for (const auto& [group, account] : byName)
        if (!stored.contains(group))
            loose.push_back(account);
    if (!loose.isEmpty())
        section(QString::fromLatin1(TrialNotClassifiedCaption), std::nullopt, loose);
    CloseTrialView(view, true);
    return view;
}

namespace {

// The accounts of the opening trial balance with their group: those the filters take with an
// opening balance above zero, by name, the opening signed by DC ("D" debit, else credit).
QVector<std::pair<qint64, TrialGroupAccount>> trialOpenings(const TrialFilters& filters) {
    QVariantList params;
    QString where = likePrefixFilter(QStringLiteral("AccountName"), filters.account, params);
    where += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("AccountsGroupName"), filters.group, params);
    where += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("City"), filters.city, params);
    QSqlQuery q = exec(CompanyDb,
                       QStringLiteral("SELECT AccountID, AccountName, DC, OpBal, AccountsGroupID FROM Account WHERE ") +
                           where + QStringLiteral(" ORDER BY AccountName"),
                       params);
    QVector<std::pair<qint64, TrialGroupAccount>> out;
    while (q.next()) {
        const Amount opening = Amount::fromStored(q.value(3));
        if (opening.sign() <= 0)
            continue;
        const bool debit = q.value(2).toString() == QLatin1String("D");
        out.push_back({trialKey(q.value(4)),
                       TrialGroupAccount{q.value(1).toString(), trialKey(q.value(0)), debit ? opening : -opening}});
    }
    return out;
}

}  // namespace

TrialView LoadOpeningTrialAlpha(const TrialFilters& filters) {
    TrialView view;
    for (const auto& [group, a] : trialOpenings(filters))
        view.rows.push_back(trialAccountRow(a.name, a.id, a.balance, true));
    CloseTrialView(view, false);
    return view;
}

TrialView LoadOpeningTrialGroup(const TrialFilters& filters) {
    QHash<qint64, QVector<TrialGroupAccount>> accounts;
    const QVector<std::pair<qint64, TrialGroupAccount>> openings = trialOpenings(filters);
    for (const auto& [group, a] : openings)
        accounts[group].push_back(a);
    TrialView view;
    QSet<qint64> stored;
    QSqlQuery groups = exec(CompanyDb, QStringLiteral("SELECT AccountsGroupID, AccountsGroupName FROM AccountsGroup "
                                                      "ORDER BY AccountsGroupName"));
    while (groups.next()) {
        const qint64 id = trialKey(groups.value(0));
        stored.insert(id);
        if (accounts.contains(id))
            trialGroupSection(view, groups.value(1).toString(), id, accounts.value(id));
    }
    QVector<TrialGroupAccount> loose;
    for (const auto& [group, a] : openings)
        if (!stored.contains(group))
            loose.push_back(a);
    if (!loose.isEmpty())
        trialGroupSection(view, QString::fromLatin1(TrialNotClassifiedCaption), std::nullopt, loose);
    CloseTrialView(view, true);
    return view;
}

void WriteTrialGroupedPrinting(const QVector<TrialRow>& rows, const TrialTotals& totals, const QDate& to) {
    WriteTrialGroupedPrinting(rows, totals, TrialGroupedTitle(to));
}

void WriteTrialGroupedPrinting(const QVector<TrialRow>& rows, const TrialTotals& totals, const QString& title) {
    PrintingWriter w(HeaderColumn::Email, HeaderColumn::DutyType);
    const QString totalDr = totals.debitText(), totalCr = totals.creditText();
    for (const TrialRow& r : rows) {
        if (r.kind != QLatin1String("Account"))
            continue;
        w.addRow({{QStringLiteral("N1"), QVariant()},
                  {QStringLiteral("t1"), r.head},
                  {QStringLiteral("N2"), r.debit.value_or(Amount()).toDouble()},
                  {QStringLiteral("N3"), r.credit.value_or(Amount()).toDouble()},
                  {QStringLiteral("t4"), r.groupName},
                  {QStringLiteral("T11"), totalDr},
                  {QStringLiteral("T12"), totalCr},
                  {QStringLiteral("t17"), title}});
    }
    w.commit();
}

void WriteTrialAlphabeticPrinting(const QVector<TrialRow>& rows, const TrialTotals& totals, const QString& title) {
    PrintingWriter w(HeaderColumn::TINNo);
    const QString totalDr = totals.debitText(), totalCr = totals.creditText();
    int serial = 0;
    for (const TrialRow& r : rows) {
        // The empty row that closes the grid after the difference row holds nothing to print.
        if (r.head.isEmpty() && !r.debit && !r.credit)
            continue;
        // The difference row has no account and no serial.
        w.addRow({{QStringLiteral("N1"), r.key ? QVariant(++serial) : QVariant()},
                  {QStringLiteral("t1"), r.head},
                  {QStringLiteral("N2"), r.debit.value_or(Amount()).toDouble()},
                  {QStringLiteral("N3"), r.credit.value_or(Amount()).toDouble()},
                  {QStringLiteral("T11"), totalDr},
                  {QStringLiteral("T12"), totalCr},
                  {QStringLiteral("t17"), title}});
    }
    w.commit();
}

}  // namespace hv
