/*
 * Maps a position in the numbering list to the VoucherNumbering column that holds its mode, and
 * writes a mode into that column. Positions are indexes into NumberingVoucherTypes, so that list
 * and the switch in NumberingColumnForPosition must change together. An empty name from
 * NumberingWritableColumn means there is nothing to hand to SetNumberingMode.
 */
#include "masters/Numbering.h"

#include "platform/Db.h"

namespace hv {

QStringList NumberingVoucherTypes() {
    return {QStringLiteral("Purchase"),          QStringLiteral("Sale"),
            QStringLiteral("PurchaseReturn"),    QStringLiteral("SaleReturn"),
            QStringLiteral("SaleChallan"),       QStringLiteral("PurchaseChallan"),
            QStringLiteral("Sale Return Challan"), QStringLiteral("Sale Order"),
            QStringLiteral("Stock Issue"),       QStringLiteral("Purchase Order"),
            QStringLiteral("Stock Receive"),     QStringLiteral("Purchase Return Challan"),
            QStringLiteral("Payment"),           QStringLiteral("Receipt"),
            QStringLiteral("Journal"),           QStringLiteral("Contra"),
            QStringLiteral("DebitNote"),         QStringLiteral("CreditNote"),
            QStringLiteral("Call Recorder"),     QStringLiteral("POS")};
}

QString NumberingColumnForPosition(int position) {
    switch (position) {
    case 0: return QStringLiteral("Purchase");
    case 1: return QStringLiteral("Sale");
    case 2: return QStringLiteral("PurchaseReturn");
    case 3: return QStringLiteral("SaleReturn");
    case 4: return QStringLiteral("SaleChallan");
    case 12: return QStringLiteral("Payment");
    case 13: return QStringLiteral("Receipt");
    case 14: return QStringLiteral("Journal");
    // The column name can differ from the list text: position 19 is listed as POS and kept in
    // CashPayment.
    case 19: return QStringLiteral("CashPayment");
    default: return QString();
    }
}

QString NumberingWritableColumn(int position) {
    if (position == 2 || position == 3)
        return QString();
    return NumberingColumnForPosition(position);
}

void SetNumberingMode(const QSqlDatabase& db, const QString& column, const QString& mode) {
    Transaction tx(db);
    // A column name cannot be bound as a parameter, so ident places it in the text, while the mode
    // is bound.
    exec(db, QStringLiteral("UPDATE \"VoucherNumbering\" SET %1 = ?").arg(ident(column)), {mode});
    tx.commit();
}

}  // namespace hv
