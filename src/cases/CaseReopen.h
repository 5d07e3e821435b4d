#pragma once
// The reads behind reopening a saved case: the case's Voucher row, its schedule of instalments,
// its own attachment rows, the names of the accounts it refers to by id, and whether a receipt
// is already set off against it.
#include "entries/VoucherRecords.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <optional>

class QComboBox;

namespace hv {

struct StoredCase {
    QVariantMap voucher;               // the Voucher row
    VoucherStamp stamp;                // what an Update or Delete of it must still find
    QVector<QVariantMap> schedule;     // its Ref rows, by instalment number (RefNo)
    QVector<QVariantMap> attachments;  // its Barcode rows of owner kind 0, in stored order
    QHash<qint64, QString> accountNames;  // AccountName of the agent and payout accounts it names
    bool hasReceipts = false;          // a receipt is set off against the case (see caseHasReceipts)
};

// The stored "New Case" voucher of that key with its rows; nullopt when there is none (also when
// the key belongs to a voucher of another kind). Throws DbError.
std::optional<StoredCase> readStoredCase(qint64 voucherId);

// The stored "Old Case" voucher of that key with its rows, read as readStoredCase reads a new
// case; hasReceipts tells whether an "Adjustment" row holds the case's key in ON6 (see
// oldCaseHasReceipts). Throws DbError.
std::optional<StoredCase> readStoredOldCase(qint64 voucherId);

// True when an "Adjustment" row of Ref holds the old case's key in ON6. Throws DbError.
bool oldCaseHasReceipts(qint64 voucherId);

// True when the value holds a non-empty text or a number.
bool storedIsSet(const QVariant& v);
// Shows a text in a combo. An editable combo takes it as typed; a list takes the item of that
// text (letter case ignored), and, with addMissing, a name no longer in the list is added so that
// the case keeps it. False when the combo could not show it.
bool showInCombo(QComboBox* combo, const QString& text, bool addMissing);

// The case of that key (as a list cell holds it), read and checked before a case window is
// touched: kind "New Case" or "Old Case"; required the columns without which the window cannot
// show the case; the case date must lie in the financial year. nullopt after the message: the
// error box for a key that is not a number, a failed read, a missing column or a date outside
// the year; "No case of this number to open." when there is no such case.
std::optional<StoredCase> readCaseForReopen(const QString& key, const QString& kind, const QStringList& required);

// True when an "Adjustment" row of Ref is set off against the case: it names one of the case's
// instalments by its RefID (the test the case window's Delete makes), or the case itself in ON6.
// Throws DbError.
bool caseHasReceipts(qint64 voucherId);

// The key in a text (a list cell): the whole part of the number it holds; nullopt for
// an empty text or one that is not a number.
std::optional<qint64> caseKeyFromText(const QString& text);

}  // namespace hv
