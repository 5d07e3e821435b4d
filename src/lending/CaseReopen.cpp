/*
 * Reads a saved case back from the company database for reopening. readStoredCase() fetches the
 * voucher first, gives up unless it is a "New Case", and only then gathers the rows, names and
 * receipt flag that hang on the same key.
 */
#include "lending/CaseReopen.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <cmath>

namespace hv {

std::optional<qint64> caseKeyFromText(const QString& text) {
    const std::optional<double> v = toNumber(text.trimmed());
    // 9.2e18 lies just below the largest qint64, so the cast below cannot overflow.
    if (!v || !std::isfinite(*v) || std::fabs(*v) >= 9.2e18)
        return std::nullopt;
    // Rounds down: "12.7" gives 12.
    return qint64(std::floor(*v));
}

bool caseHasReceipts(qint64 voucherId) {
    // Instalments whose RefID is 0 are left out, or unrelated rows holding 0 would count as
    // receipts.
    return scalar(companyDb(),
                  QStringLiteral("SELECT 1 FROM Ref WHERE Method = 'Adjustment' AND (ON6 = ? OR RefID IN "
                                 "(SELECT RefID FROM Ref WHERE VoucherID = ? AND RefID IS NOT NULL AND RefID <> 0)) "
                                 "LIMIT 1"),
                  {voucherId, voucherId})
        .isValid();
}

std::optional<StoredCase> readStoredCase(qint64 voucherId) {
    const QSqlDatabase db = companyDb();
    StoredCase c;
    c.voucher = firstRow(db, QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (c.voucher.isEmpty() ||
        c.voucher.value(QStringLiteral("TransactionType")).toString().compare(QLatin1String("New Case"),
                                                                              Qt::CaseInsensitive) != 0)
        return std::nullopt;
    c.schedule = rows(db, QStringLiteral("SELECT * FROM Ref WHERE VoucherID = ? ORDER BY RefNo, rowid"), {voucherId});
    c.attachments =
        rows(db, QStringLiteral("SELECT * FROM Barcode WHERE ItemId = ? AND ON5 = 0 ORDER BY rowid"), {voucherId});
    // An empty column reads as 0 and is skipped, and an account named by two columns is looked up
    // once.
    for (const char* column : {"BrokerID", "ON18", "ON9", "ON10", "ON11"}) {
        const qint64 id = qint64(c.voucher.value(QString::fromLatin1(column)).toDouble());
        if (id == 0 || c.accountNames.contains(id))
            continue;
        // An id without an account gets no entry in the map.
        const QVariant name = scalar(db, QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id});
        if (name.isValid() && !name.isNull())
            c.accountNames.insert(id, name.toString());
    }
    c.hasReceipts = caseHasReceipts(voucherId);
    return c;
}

}  // namespace hv
