#include "masters/OpeningBalances.h"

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

std::optional<double> OpeningCellAmount(const QString& text) { return readAmount(text); }

OpeningTotals TotalOpeningCells(const QVector<std::pair<QString, QString>>& drCrCells) {
    OpeningTotals t;
    for (const auto& [dr, cr] : drCrCells) {
        t.Dr = format00(OpeningCellAmount(t.Dr).value_or(0) + OpeningCellAmount(dr).value_or(0));
        t.Cr = format00(OpeningCellAmount(t.Cr).value_or(0) + OpeningCellAmount(cr).value_or(0));
    }
    return t;
}

std::optional<OpeningValue> OpeningSaveValue(double dr, double cr) {
    if (amountSign(dr) > 0)
        return OpeningValue{dr, QStringLiteral("D"), dr};
    if (amountSign(cr) > 0)
        return OpeningValue{cr, QStringLiteral("C"), -cr};
    if (isZeroAmount(dr) && isZeroAmount(cr))
        return OpeningValue{0, QStringLiteral("C"), 0};
    return std::nullopt;
}

QVector<OpeningRow> LoadOpeningRows(const OpeningFilters& filters) {
    QStringList where;
    QVariantList params;
    for (int i = 0; i < 3; ++i) {
        where << filterColumn(filters[std::size_t(i)].item, i) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        params << likePrefix(filters[std::size_t(i)].text);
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
        const double opBal = q.value(5).isNull() ? 0.0 : q.value(5).toDouble();
        const QString dc = q.value(6).toString();
        if (dc == QLatin1String("D")) {
            r.Dr = format00(opBal);
            r.Cr = format00(0);
        } else if (dc == QLatin1String("C") || !isZeroAmount(opBal)) {
            // A stored amount whose side is not "D" is a credit, as the balances read it; showing
            // it keeps a save from wiping an amount nobody edited.
            r.Dr = format00(0);
            r.Cr = format00(opBal);
        }
        out.push_back(r);
    }
    return out;
}

int SaveOpeningBalances(const QVector<OpeningSaveRow>& rows) {
    Transaction tx(CompanyDb);
    int written = 0;
    for (const OpeningSaveRow& row : rows) {
        const std::optional<double> dr = OpeningCellAmount(row.Dr);
        const std::optional<double> cr = OpeningCellAmount(row.Cr);
        if (!dr || !cr)
            throw std::runtime_error(amountRefusal(QStringLiteral("%1 of account %2")
                                                       .arg(dr ? QStringLiteral("Cr. Balance") : QStringLiteral("Dr. Balance"),
                                                            row.AccountID),
                                                   dr ? row.Cr : row.Dr)
                                         .toStdString());
        const qint64 id = qint64(Val(row.AccountID));
        std::optional<OpeningValue> v = OpeningSaveValue(*dr, *cr);
        if (!v)
            continue;
        exec(CompanyDb, QStringLiteral("UPDATE Account SET OpBal=?, DC=?, OpBal1=? WHERE AccountID=?"),
             {money(v->OpBal), v->DC, money(v->OpBal1), id});
        ++written;
    }
    tx.commit();
    return written;
}

}  // namespace hv
