/*
 * Works out the number to propose for a new voucher from the numbers already stored, and finds the
 * voucher that holds a given number. NumberingColumnFor names the column, ReadNumberingMode reads
 * its word, and GetVchNo uses that word to choose between the highest and the latest number before
 * nextWholeVchNo steps it on. Nothing here reserves a number, so two calls with no save between
 * them give the same proposal. voucherNumberUsed is a separate lookup, whose result
 * usedVoucherNumberText turns into a message.
 */
#include "data/VoucherNumber.h"

#include <cmath>

#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

QStringList VoucherNumberingModes() {
    return {QStringLiteral("Automatic"),  QStringLiteral("Manual"),     QStringLiteral("Not Required"),
            QStringLiteral("Daily"),      QStringLiteral("TypeWise"),   QStringLiteral("Continuous"),
            QStringLiteral("Daily Continuous")};
}

QString NumberingColumnFor(VchNoVariant variant, const QString& kind) {
    switch (variant) {
    case VchNoVariant::JournalWindow:
        return QStringLiteral("Journal");
    case VchNoVariant::QuickEntry:
        if (kind == QLatin1String("Quick Payment"))
            return QStringLiteral("Payment");
        if (kind == QLatin1String("Quick Receipt"))
            return QStringLiteral("Receipt");
        return QString();
    case VchNoVariant::LoanWindow:
        return QString();
    }
    return QString();
}

QString ReadNumberingMode(const QSqlDatabase& db, const QString& column) {
    QString mode;
    // A column name cannot be a bound value, so it goes into the statement's text through ident.
    QSqlQuery q = exec(db, QStringLiteral("SELECT %1 FROM \"VoucherNumbering\"").arg(ident(column)));
    while (q.next())
        mode = q.value(0).isNull() ? QString() : q.value(0).toString();
    return mode;
}

namespace {

double highestVchNo(const QSqlDatabase& db, const QString& kind) {
    QVariant v = scalar(db, QStringLiteral("SELECT MAX(\"VchNo\") FROM \"Voucher\" WHERE \"TransactionType\" = ?"),
                        {kind});
    // MAX over no rows is NULL; taken as 0, it makes the first proposal 1.
    return v.isNull() ? 0.0 : v.toDouble();
}

// Follows VoucherID, not the size of the number: with 7, 50, 8 in that order this gives 8
// (proposal 9), where highestVchNo gives 50 (proposal 51).
double latestVchNo(const QSqlDatabase& db, const QString& kind) {
    QVariant v = scalar(db,
                        QStringLiteral("SELECT \"VchNo\" FROM \"Voucher\" WHERE \"TransactionType\" = ? "
                                       "ORDER BY \"VoucherID\" DESC LIMIT 1"),
                        {kind});
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

double nextWholeVchNo(double stored) {
    // Infinity and NaN would come through floor and + 1 unchanged, so the count starts again at 1.
    return std::isfinite(stored) ? std::floor(stored) + 1 : 1;
}

std::optional<double> GetVchNo(const QSqlDatabase& db, VchNoVariant variant, const QString& kind,
                               const QString& mode) {
    switch (variant) {
    case VchNoVariant::JournalWindow:
        if (mode == QLatin1String("Manual"))
            return std::nullopt;
        return nextWholeVchNo(highestVchNo(db, kind));
    case VchNoVariant::QuickEntry:
        if (mode == QLatin1String("Automatic"))
            return nextWholeVchNo(highestVchNo(db, kind));
        return nextWholeVchNo(latestVchNo(db, kind));
    case VchNoVariant::LoanWindow:
        return nextWholeVchNo(highestVchNo(db, kind));
    }
    return std::nullopt;
}

std::optional<UsedVoucherNumber> voucherNumberUsed(const QSqlDatabase& db, const QString& kind, double vchNo) {
    // The number must match exactly: 12 does not find a voucher stored as 12.5.
    const QVariantMap r = firstRow(db,
                                   QStringLiteral("SELECT PartyName, EntryDate, TotalAmount FROM Voucher "
                                                  "WHERE TransactionType = ? AND VchNo = ? ORDER BY VoucherID LIMIT 1"),
                                   {kind, vchNo});
    if (r.isEmpty())
        return std::nullopt;
    return UsedVoucherNumber{r.value(QStringLiteral("PartyName")).toString(),
                             dateFromIso(r.value(QStringLiteral("EntryDate"))),
                             Amount::fromStored(r.value(QStringLiteral("TotalAmount")))};
}

QString usedVoucherNumberText(const QString& heading, const UsedVoucherNumber& used, const QString& lineBreak) {
    // An invalid date leaves its line with the label alone, so the message keeps its shape.
    return heading + lineBreak + lineBreak + QStringLiteral("Party Name : ") + used.partyName + lineBreak +
           QStringLiteral("Date : ") + (used.date.isValid() ? formatDate(used.date) : QString()) + lineBreak +
           QStringLiteral("Amount : ") + used.amount.format00();
}

}  // namespace hv
