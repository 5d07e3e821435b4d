#pragma once
// The numbering modes kept per voucher type in the one-row table VoucherNumbering, as the
// numbering window shows and changes them.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace hv {

// The voucher types of the numbering window's list, in list order.
QStringList NumberingVoucherTypes();
// The VoucherNumbering column behind a list position; empty for a type without a column of its own.
QString NumberingColumnForPosition(int position);
// The column OK writes for a list position: the columns above except PurchaseReturn and
// SaleReturn, which the window shows but does not change; empty when OK writes nothing.
QString NumberingWritableColumn(int position);
// Stores a mode word in the column (every row of the table). Throws DbError.
void SetNumberingMode(const QSqlDatabase& db, const QString& column, const QString& mode);

}  // namespace hv
