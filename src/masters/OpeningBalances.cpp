/*
 * Loads accounts with their openings into grid rows, totals the typed cells and saves them back to
 * Account. A typed row passes through OpeningSaveValue, which refuses bad cells, and ends in
 * OpeningValueOf, which splits a signed amount into size, side and signed figure. storedOpeningIs
 * compares that value with the stored columns, both for OpeningsChanged and for the save, which
 * skips rows already right. An update from the previous year goes through two functions kept in
 * previousYearHooks; setPreviousYearUpdate must install them before either is needed.
 */
#include "masters/OpeningBalances.h"

#include "app/DataEvents.h"

#include "masters/Balances.h"
#include "masters/Groups.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlRecord>

#include <stdexcept>


namespace hv {

namespace {

// The value a filter item compares, per filter box. The third box reads a missing address as
// "0" like the city; the first two leave an account without an address out.
QString filterColumn(const QString& item, int box) {
    // The result is SQL text joined straight into the WHERE clause, so it must stay one of these
    // fixed expressions and never carry typed text.
    if (item == QLatin1String("Group"))
        return QStringLiteral("AccountsGroupName");
    if (item == QLatin1String("Address"))
        return box == 2 ? QStringLiteral("IFNULL(address,'0')") : QStringLiteral("address");
    if (item == QLatin1String("City"))
        return QStringLiteral("IFNULL(city,'0')");
    // The amount is compared as text so that a typed prefix can match its leading digits; a null
    // opening is matched as 0.
    if (item == QLatin1String("OpBal"))
        return QStringLiteral("CAST(IFNULL(OpBal,0) AS TEXT)");
    return QStringLiteral("AccountName");
}

}  // namespace

QStringList OpeningFilterItems() {
    return {QStringLiteral("AccountName"), QStringLiteral("Group"), QStringLiteral("Address"), QStringLiteral("City"),
            QStringLiteral("OpBal")};
}

std::optional<Amount> OpeningCellAmount(const QString& text) { return Amount::fromTyped(text); }

OpeningTotals TotalOpeningCells(const QVector<std::pair<QString, QString>>& drCrCells) {
    OpeningTotals t;
    for (const auto& [dr, cr] : drCrCells) {
        // The running total is parsed back from its own text on each row: from "0", the cells
        // "100", "abc" and "50.5" give "100.00", "100.00" and "150.50".
        t.Dr = (OpeningCellAmount(t.Dr).value_or(Amount()) + OpeningCellAmount(dr).value_or(Amount())).format00();
        t.Cr = (OpeningCellAmount(t.Cr).value_or(Amount()) + OpeningCellAmount(cr).value_or(Amount())).format00();
    }
    return t;
}

namespace {
const QString& openingNothingSaved() {
    static const QString text = QStringLiteral(" Nothing has been saved.");
    return text;
}
}  // namespace

QString negativeOpeningText(const QString& accountName, const QString& given) {
    return QStringLiteral("Opening Balance of %1 can't be negative (%2).").arg(accountName, given);
}

void CheckOpeningAmountSign(const QString& accountName, const QString& column, Amount a) {
    if (a.sign() < 0)
        throw MasterRefusal(negativeOpeningText(accountName, column + QLatin1Char(' ') + a.format00()) + openingNothingSaved());
}

OpeningValue OpeningSaveValue(const OpeningSaveRow& row) {
    // Reads one cell or refuses the row; the column name is used only in the message.
    auto amount = [&](const QString& text, const QString& column) {
        const std::optional<Amount> v = OpeningCellAmount(text);
        // A missing value can mean too large or not an amount, so the bound is tested first to
        // give the more exact message.
        if (!v && isAmountBeyondBound(text))
            throw MasterRefusal(QStringLiteral("Opening Balance of %1: \"%2\" in %3 is too large. ")
                                    .arg(row.AccountName, text.trimmed(), column) +
                                amountBoundText() + openingNothingSaved());
        if (!v)
            throw MasterRefusal(QStringLiteral("Opening Balance of %1: \"%2\" in %3 is not an amount.")
                                    .arg(row.AccountName, text, column) +
                                openingNothingSaved());
        CheckOpeningAmountSign(row.AccountName, column, *v);
        return *v;
    };
    const Amount dr = amount(row.Dr, QStringLiteral("Dr. Balance"));
    const Amount cr = amount(row.Cr, QStringLiteral("Cr. Balance"));
    // Both amounts are known not to be negative here, so a sign above 0 simply means that the cell
    // holds something.
    if (dr.sign() > 0 && cr.sign() > 0)
        throw MasterRefusal(
            QStringLiteral("Opening Balance of %1 has both a Dr. Balance and a Cr. Balance: keep only one.")
                .arg(row.AccountName) +
            openingNothingSaved());
    if (dr.sign() > 0)
        return OpeningValueOf(dr);
    // Credits are negated into the signed form: a Cr. cell of 250 becomes -250 and saves OpBal
    // 250, DC "C", OpBal1 -250. With both cells at zero this branch gives a zero credit.
    return OpeningValueOf(-cr);
}

OpeningValue OpeningValueOf(Amount opening) {
    // Zero fails this test and takes side "C", and OpBal is never negative because the other
    // branch negates it.
    if (opening.sign() > 0)
        return OpeningValue{opening, QStringLiteral("D"), opening};
    return OpeningValue{-opening, QStringLiteral("C"), opening};
}

namespace {

// Whether an account's stored opening is the one value saves: the same size, the same side (any
// side of nothing) and the same signed figure.
bool storedOpeningIs(const QVariant& opBal, const QVariant& dc, const QVariant& opBal1, const OpeningValue& value) {
    const Amount size = Amount::fromStored(opBal);
    // A null in either figure never counts as the same, so a save writes real figures there even
    // when the opening is zero.
    if (size != value.OpBal || Amount::fromStored(opBal1) != value.OpBal1 || opBal.isNull() || opBal1.isNull())
        return false;
    // The side matters only for a non-zero size, where anything other than "D" counts as credit: a
    // stored 0 with "D" matches a zero credit, but 100 with "D" does not match 100 with "C".
    return size.isZero() || (dc.toString() == QLatin1String("D")) == (value.DC == QLatin1String("D"));
}

}  // namespace

QSet<qint64> OpeningsChanged(const QHash<qint64, Amount>& openings) {
    QSet<qint64> out;
    // Accounts are struck off this copy as they are found in the table, so what remains after the
    // loop has no Account row.
    QHash<qint64, Amount> left = openings;
    QSqlQuery q = exec(CompanyDb, QStringLiteral("SELECT AccountID, OpBal, DC, OpBal1 FROM Account"));
    while (q.next()) {
        const auto it = left.constFind(q.value(0).toLongLong());
        if (it == left.constEnd())
            continue;
        if (!storedOpeningIs(q.value(1), q.value(2), q.value(3), OpeningValueOf(it.value())))
            out.insert(it.key());
        left.erase(it);
    }
    // An opening without an Account row differs from nothing only when it is not zero.
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        if (!it.value().isZero())
            out.insert(it.key());
    return out;
}

QVector<OpeningRow> LoadOpeningRows(const OpeningFilters& filters) {
    QStringList where;
    QVariantList params;
    // The conditions and their bound values are collected in the same pass, so the parameters keep
    // the order of the placeholders.
    for (int i = 0; i < 3; ++i) {
        where << likePrefixFilter(filterColumn(filters[std::size_t(i)].item, i), filters[std::size_t(i)].text, params);
    }
    const QString sql = QStringLiteral("SELECT AccountID, AccountName, AccountsGroupName, city, mobile, OpBal, DC "
                                       "FROM Account WHERE ") +
                        where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY AccountName");
    QVector<OpeningRow> out;
    QSqlQuery q = exec(CompanyDb, sql, params);
    while (q.next()) {
        OpeningRow r;
        r.AccountID = q.value(0).toLongLong();
        r.AccountName = q.value(1).toString();
        r.Group = q.value(2).toString();
        r.City = q.value(3).toString();
        r.Mobile = q.value(4).toString();
        const Amount opBal = Amount::fromStored(q.value(5));
        const QString dc = q.value(6).toString();
        // With no side stored and a zero amount neither branch runs and both cells stay empty,
        // which OpeningCellAmount reads as 0.
        if (dc == QLatin1String("D")) {
            r.Dr = opBal.format00();
            r.Cr = Amount().format00();
        } else if (dc == QLatin1String("C") || !opBal.isZero()) {
            // A stored amount whose side is not "D" is a credit, as the balances read it; showing
            // it keeps a save from wiping an amount nobody edited.
            r.Dr = Amount().format00();
            r.Cr = opBal.format00();
        }
        out.push_back(r);
    }
    return out;
}

namespace {
struct PreviousYearHooks {
    std::function<PreviousYearUpdate()> update;
    PreviousYearSave save;
};
PreviousYearHooks& previousYearHooks() {
    // One pair of hooks serves the whole program; it is built on first use and holds empty
    // functions until setPreviousYearUpdate fills it.
    static PreviousYearHooks hooks;
    return hooks;
}
QString previousYearUnavailable() {
    return QStringLiteral("The update from the previous year is not available.");
}
}  // namespace

int SaveOpeningBalances(const QVector<OpeningSaveRow>& rows, const PreviousYearUpdate* update) {
    // Every row is checked first, so a refused row leaves the whole save unwritten.
    QVector<std::pair<qint64, OpeningValue>> values;
    values.reserve(rows.size());
    QSet<qint64> listed;
    for (const OpeningSaveRow& row : rows) {
        // OpeningSaveValue throws from inside this loop, before any statement has run.
        values.push_back({row.AccountID.trimmed().toLongLong(), OpeningSaveValue(row)});
        listed.insert(values.back().first);
    }
    // The accounts the grid does not show take the update as it read them.
    if (update)
        for (auto it = update->openings.cbegin(); it != update->openings.cend(); ++it)
            if (!listed.contains(it.key()))
                values.push_back({it.key(), OpeningValueOf(it.value())});
    // The values are captured by reference, so an installed save function must run this before it
    // returns and must not keep it for later.
    const auto writeOpenings = [&values] {
        Transaction tx(CompanyDb);
        QHash<qint64, QSqlRecord> stored;
        {
            // The stored openings are copied out in a block of their own, so the query is gone
            // before the updates to the same table begin.
            QSqlQuery q = exec(CompanyDb, QStringLiteral("SELECT AccountID, OpBal, DC, OpBal1 FROM Account"));
            while (q.next())
                stored.insert(q.value(0).toLongLong(), q.record());
        }
        QVector<qint64> ids;
        for (const auto& [id, v] : values) {
            const auto s = stored.constFind(id);
            // An id without an Account row is passed over, not inserted, and an opening that
            // already matches is left alone.
            if (s == stored.constEnd() || storedOpeningIs(s->value(1), s->value(2), s->value(3), v))
                continue;
            exec(CompanyDb, QStringLiteral("UPDATE Account SET OpBal=?, DC=?, OpBal1=? WHERE AccountID=?"),
                 {v.OpBal.toDouble(), v.DC, v.OpBal1.toDouble(), id});
            ids << id;
        }
        // This runs before the commit, so an exception from the refresh keeps the openings from
        // being committed too.
        if (!ids.isEmpty()) {
            // The cached balances hold the new openings at once, and the windows that show them
            // read them again.
            RefreshMasterBalances(QList<qint64>(ids.cbegin(), ids.cend()));
            DataEvents::accountsChangedAfterCommit(companyDb(), ids);
        }
        tx.commit();
    };
    if (!update) {
        writeOpenings();
    } else {
        // The update was read earlier, but writing it needs the second hook, which is checked
        // before anything is written.
        if (!previousYearHooks().save)
            throw MasterRefusal(previousYearUnavailable() + openingNothingSaved());
        previousYearHooks().save(*update, writeOpenings);
    }
    // Counts the values handled, not the rows changed: three grid rows with one edit give 3, and
    // an update adding two accounts outside the grid makes it 5.
    return int(values.size());
}

void setPreviousYearUpdate(std::function<PreviousYearUpdate()> update, PreviousYearSave save) {
    // Both hooks are replaced together, so a later call leaves nothing of the earlier pair.
    previousYearHooks() = {std::move(update), std::move(save)};
}

PreviousYearUpdate UpdateFromPreviousYear() {
    if (!previousYearHooks().update)
        throw MasterRefusal(previousYearUnavailable() + QStringLiteral(" Nothing was changed."));
    return previousYearHooks().update();
}

}  // namespace hv
