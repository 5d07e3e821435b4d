#include "masters/OpeningBalances.h"

#include "masters/Balances.h"
#include "masters/Groups.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <stdexcept>


namespace hv {

namespace {

// The value a filter item compares, per filter box. The third box reads a missing address as
// "0" like the city; the first two leave an account without an address out.
QString filterColumn(const QString& item, int box) {
    if (item == QLatin1String("Group"))
        return QStringLiteral("AccountsGroupName");
    if (item == QLatin1String("Address"))
        return box == 2 ? QStringLiteral("IFNULL(address,'0')") : QStringLiteral("address");
    if (item == QLatin1String("City"))
        return QStringLiteral("IFNULL(city,'0')");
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

void CheckOpeningAmountSign(const QString& accountName, const QString& column, Amount a) {
    if (a.sign() < 0)
        throw MasterRefusal(QStringLiteral("Opening Balance of %1 can't be negative (%2 %3).")
                                .arg(accountName, column, a.format00()) +
                            openingNothingSaved());
}

OpeningValue OpeningSaveValue(const OpeningSaveRow& row) {
    auto amount = [&](const QString& text, const QString& column) {
        const std::optional<Amount> v = OpeningCellAmount(text);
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
    if (dr.sign() > 0 && cr.sign() > 0)
        throw MasterRefusal(
            QStringLiteral("Opening Balance of %1 has both a Dr. Balance and a Cr. Balance: keep only one.")
                .arg(row.AccountName) +
            openingNothingSaved());
    if (dr.sign() > 0)
        return OpeningValue{dr, QStringLiteral("D"), dr};
    if (cr.sign() > 0)
        return OpeningValue{cr, QStringLiteral("C"), -cr};
    return OpeningValue{Amount(), QStringLiteral("C"), Amount()};
}

QVector<OpeningRow> LoadOpeningRows(const OpeningFilters& filters) {
    QStringList where;
    QVariantList params;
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
    for (const OpeningSaveRow& row : rows)
        values.push_back({row.AccountID.trimmed().toLongLong(), OpeningSaveValue(row)});
    const auto writeOpenings = [&values] {
        Transaction tx(CompanyDb);
        QList<qint64> ids;
        ids.reserve(values.size());
        for (const auto& [id, v] : values) {
            exec(CompanyDb, QStringLiteral("UPDATE Account SET OpBal=?, DC=?, OpBal1=? WHERE AccountID=?"),
                 {v.OpBal.toDouble(), v.DC, v.OpBal1.toDouble(), id});
            ids << id;
        }
        // The cached balances hold the new openings at once.
        RefreshMasterBalances(ids);
        tx.commit();
    };
    if (!update) {
        writeOpenings();
    } else {
        if (!previousYearHooks().save)
            throw MasterRefusal(previousYearUnavailable() + openingNothingSaved());
        previousYearHooks().save(*update, writeOpenings);
    }
    return int(values.size());
}

void setPreviousYearUpdate(std::function<PreviousYearUpdate()> update, PreviousYearSave save) {
    previousYearHooks() = {std::move(update), std::move(save)};
}

PreviousYearUpdate UpdateFromPreviousYear() {
    if (!previousYearHooks().update)
        throw MasterRefusal(previousYearUnavailable() + QStringLiteral(" Nothing was changed."));
    return previousYearHooks().update();
}

}  // namespace hv
