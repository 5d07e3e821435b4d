/*
 * Finds Ledger lines by amount and prepares them for a typed list. A search is meant to pass
 * traceRefusal first, then loadTrace builds the rows, and traceTotals adds up those same rows
 * without another query. The order of TraceColumn ties the parts together: the column table, the
 * cells of a row and the totals all depend on it.
 */
#include "entries/TraceAmount.h"

#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

const QVector<TypedColumn>& traceColumns() {
    static const QVector<TypedColumn> columns = {
        {"ID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1500, Qt::AlignLeft, CellKind::Date},
        {"Type", 1200, Qt::AlignLeft},
        {"Account", 4000, Qt::AlignLeft},
        {"Remarks", 3500, Qt::AlignLeft},
        {"Debit", 2000, Qt::AlignRight, CellKind::Amount00},
        {"Credit", 2000, Qt::AlignRight, CellKind::Amount00},
    };
    return columns;
}

// The match is exact, letter case included, so a kind spelled differently passes through
// unabbreviated.
QString traceTypeText(const QString& tranType) {
    static const std::pair<const char*, const char*> shortNames[] = {
        {"Purchase Return", "Prch Rtn"},
        {"Sale Return", "Sale Rtn"},
        {"Quick Payment", "Q.Pmnt"},
        {"Quick Receipt", "Q.Rect"},
    };
    for (const auto& [stored, shown] : shortNames)
        if (tranType == QLatin1String(stored))
            return QString::fromLatin1(shown);
    return tranType;
}

// Amounts of 100 to 50 are refused, while 100 to 100 passes and looks for that single amount.
std::optional<TraceRefusal> traceRefusal(Amount from, Amount to) {
    if (from.isZero())
        return TraceRefusal{QStringLiteral("Fill Up Amount"), QStringLiteral("Don't Blank From Amount")};
    if (to.isZero())
        return TraceRefusal{QStringLiteral("Fill Up To Amount"), QStringLiteral("Don't Blank To Amount")};
    if (to < from)
        return TraceRefusal{QStringLiteral("Please Enter Min. Value In From Amount No."),
                            QStringLiteral("Enter Min. From Amount")};
    return std::nullopt;
}

QVector<TypedRow> loadTrace(Amount from, Amount to) {
    // The stored amounts are compared on paise as the list shows them, so that 150.5 stored as
    // 150.49999... is found, and a stored 1.005 (shown 1.01) is found at 1.01.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, EntryDate, TranType, AccountName, OM6, Amount, DC FROM Ledger "
                                      "WHERE %1 BETWEEN ? AND ? "
                                      "ORDER BY EntryDate, VoucherID, DC")
                           .arg(storedPaiseCall(QStringLiteral("Amount"))),
                       {double(from.paise()), double(to.paise())});
    QVector<TypedRow> out;
    while (q.next()) {
        const Amount amount = Amount::fromStored(q.value(5));
        // Any side other than exactly "D" is listed as a credit.
        const bool debit = q.value(6).toString() == QLatin1String("D");
        TypedRow r;
        // The cells must follow TraceColumn. The amount goes into one of the last two, and the
        // other gets an empty cell, so the totals count each line on one side.
        r.cells = {q.value(0).toLongLong(),
                   dateFromIso(q.value(1)),
                   traceTypeText(q.value(2).toString()),
                   q.value(3).toString(),
                   q.value(4).toString(),
                   debit ? TypedCell(amount) : TypedCell(),
                   debit ? TypedCell() : TypedCell(amount)};
        out << r;
    }
    return out;
}

TraceTotals traceTotals(const QVector<TypedRow>& rows) {
    TraceTotals t;
    if (rows.isEmpty())
        return t;
    Amount debit, credit;
    for (const TypedRow& r : rows) {
        // A cell that holds no Amount is skipped. Rows of debit 100, credit 150 and debit 50 give
        // "150.00" on both sides.
        if (const Amount* a = std::get_if<Amount>(&r.cells.at(TrDebit)))
            debit += *a;
        if (const Amount* a = std::get_if<Amount>(&r.cells.at(TrCredit)))
            credit += *a;
    }
    t.debit = debit.format00();
    t.credit = credit.format00();
    return t;
}

}  // namespace hv
