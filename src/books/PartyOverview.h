#pragma once
// The party overview of the log book ("&Nutshell"): the contact details of an account and a
// summary of its sales: the total and number of its sale bills, the quantity and amount per item
// (both of every date), and the taxable amount and tax per tax rate within the period. The sales
// tables (Voucher, Inventory, VAT) name the party by its name only. Nothing here shows a window
// or a message: failures come back as exceptions.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

struct PartyOverview {
    QStringList contact;         // lv14: one line per row, every account of that name in turn
    QVector<QStringList> sales;  // lv8: "Total Sales:", "No. of Bills", the rule
    QVector<QStringList> items;  // lv9: item, quantity, taxable amount
    QVector<QStringList> taxes;  // lv10: "Sales @ R%" and "Tax @ R%" per rate
};

// The overview of the party whose name equals `name` (letter case aside; the name is bound, so
// its characters are plain text). Throws DbError when a query fails.
PartyOverview loadPartyOverview(const QString& name, const QDate& from, const QDate& to);

}  // namespace hv
