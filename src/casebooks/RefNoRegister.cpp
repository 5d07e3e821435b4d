/*
 * Reads the Ref rows of one transaction type and keeps each of them twice: as display texts in
 * cells and as typed values beside them. The typed values feed the list through typedRow, whose
 * order must match refNoRegisterColumns, while the print rows are taken from the texts. The total
 * is added up from amounts the caller passes in, so it follows what is listed and needs no second
 * query.
 */
#include "casebooks/RefNoRegister.h"

#include "entries/PaymentRegister.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

// A stored number as the register shows it: plain (12, not 12.0); empty when not stored.
TypedCell rnNumber(const QVariant& v) { return v.isNull() ? TypedCell() : TypedCell(v.toDouble()); }

}  // namespace

QVector<RefNoRegisterLine> loadRefNoRegister(const QDate& from, const QDate& to, const QString& accountPrefix) {
    QString sql = QStringLiteral(
        "SELECT VoucherID, EntryDate, VchNo, RefNo, AccountName, RefAmount FROM Ref "
        "WHERE TransactionType = ? AND EntryDate BETWEEN ? AND ?");
    // Values bind by position: kind, first day, last day, then the prefix. likePrefixFilter is
    // handed params, so it has to run after these three are in place.
    QVariantList params{QString::fromLatin1(kRefNoRegisterKind), isoDate(from), isoDate(to)};
    if (!accountPrefix.isEmpty())
        sql += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("AccountName"), accountPrefix, params);
    // rowid settles ties, so rows equal in date, voucher and instalment number come out in the
    // same order on each load.
    sql += QStringLiteral(" ORDER BY EntryDate, VchNo, RefNo, rowid");
    QSqlQuery q = exec(companyDb(), sql, params);
    QVector<RefNoRegisterLine> out;
    while (q.next()) {
        RefNoRegisterLine line;
        auto& c = line.cells;
        c[RnId] = storedNumberText(q.value(0), QString());
        c[RnDate] = formatDate(dateFromIso(q.value(1)));
        c[RnRectNo] = storedNumberText(q.value(2), QString());
        c[RnEmiNo] = storedNumberText(q.value(3), QString());
        c[RnParty] = q.value(4).toString();
        line.id = rnNumber(q.value(0));
        line.date = dateFromIso(q.value(1));
        line.rectNo = rnNumber(q.value(2));
        line.emiNo = rnNumber(q.value(3));
        line.amount = Amount::fromStored(q.value(5).toDouble());
        // The text is made from the Amount, not from the stored double, so the cell, the total and
        // the print agree.
        c[RnAmount] = line.amount.format00();
        out << line;
    }
    return out;
}

TypedRow RefNoRegisterLine::typedRow() const {
    // An invalid date goes in as an empty cell, so a row without a readable date keeps its place
    // and the later cells stay under their headings.
    return TypedRow{{id, date.isValid() ? TypedCell(date) : TypedCell(), rectNo, emiNo, cells[RnParty], amount}};
}

const QVector<TypedColumn>& refNoRegisterColumns() {
    // The ID column has width 0 but keeps its slot, because cells are addressed by
    // RefNoRegisterColumn position.
    static const QVector<TypedColumn> columns = {
        {"ID", 0, Qt::AlignLeft, CellKind::Number},
        {"Date", 1600, Qt::AlignLeft, CellKind::Date},
        {"Rect No.", 1600, Qt::AlignHCenter, CellKind::Number},
        {"EMI No.", 1600, Qt::AlignHCenter, CellKind::Number},
        {"Party Name", 7000, Qt::AlignLeft, CellKind::Text},
        {"Amount", 2500, Qt::AlignRight, CellKind::Amount00},
    };
    return columns;
}

QString refNoRegisterTotal(const QVector<Amount>& amounts) {
    if (amounts.isEmpty())
        return QStringLiteral("0");
    return registerTotalText(sumOf(amounts));
}

void writeRefNoRegisterPrinting(const QVector<RefNoRegisterLine>& lines) {
    const QString title = QString::fromLatin1(kRefNoRegisterHeader);
    PrintingWriter w(HeaderColumn::TINNo);
    for (const RefNoRegisterLine& line : lines) {
        const auto& c = line.cells;
        w.addRow({{QStringLiteral("N1"), QVariant()},
                  {QStringLiteral("t1"), c[RnDate]},
                  {QStringLiteral("t2"), c[RnRectNo]},
                  {QStringLiteral("t4"), c[RnParty]},
                  {QStringLiteral("T5"), c[RnAmount]},
                  {QStringLiteral("T16"), title}});
    }
    w.commit();
}

}  // namespace hv
