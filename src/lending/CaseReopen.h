#pragma once
// The reads behind reopening a saved case: the case's Voucher row, its schedule of instalments,
// its own attachment rows, the names of the accounts it refers to by id, and whether a receipt
// is already set off against it.
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <optional>

namespace hv {

struct StoredCase {
    QVariantMap voucher;               // the Voucher row
    QVector<QVariantMap> schedule;     // its Ref rows, by instalment number (RefNo)
    QVector<QVariantMap> attachments;  // its Barcode rows of owner kind 0, in stored order
    QHash<qint64, QString> accountNames;  // AccountName of the agent and payout accounts it names
    bool hasReceipts = false;          // a receipt is set off against the case (see caseHasReceipts)
};

// The stored "New Case" voucher of that key with its rows; nullopt when there is none (also when
// the key belongs to a voucher of another kind). Throws DbError.
std::optional<StoredCase> readStoredCase(qint64 voucherId);

// True when an "Adjustment" row of Ref is set off against the case: it names one of the case's
// instalments by its RefID (the test the case window's Delete makes), or the case itself in ON6.
// Throws DbError.
bool caseHasReceipts(qint64 voucherId);

// The key in a hand-over text (OpenRecordID): the whole part of the number it holds; nullopt for
// an empty text or one that is not a number.
std::optional<qint64> caseKeyFromText(const QString& text);

}  // namespace hv
