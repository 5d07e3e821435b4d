/*
 * Reads a saved case back from the database and decides whether a window may show it. A private
 * reader fetches the voucher, its schedule, attachments and account names for either kind of case;
 * two public readers wrap it, each demanding its own kind and adding its own receipt test.
 * readCaseForReopen sits on top: it turns the key text into a key, picks a reader, then tests the
 * needed columns and the date. Its refusals end in a message box and an empty result. The database
 * is only read here.
 */
#include "cases/CaseReopen.h"

#include "app/LoginState.h"
#include "cases/CaseLists.h"
#include "platform/Msg.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QComboBox>

#include <cmath>

namespace hv {

std::optional<qint64> caseKeyFromText(const QString& text) {
    const std::optional<double> v = toNumber(text.trimmed());
    // NaN, infinity and values close to the qint64 limit (about 9.22e18) are refused, since
    // converting such a double to an integer is undefined.
    if (!v || !std::isfinite(*v) || std::fabs(*v) >= 9.2e18)
        return std::nullopt;
    // Rounds down, not toward zero: 12.7 gives 12, but -0.5 gives -1.
    return qint64(std::floor(*v));
}

bool caseHasReceipts(qint64 voucherId) {
    // A RefID of 0 names no instalment; left in the inner list, it would match each adjustment
    // whose RefID is 0 too.
    return scalar(companyDb(),
                  QStringLiteral("SELECT 1 FROM Ref WHERE Method = 'Adjustment' AND (ON6 = ? OR RefID IN "
                                 "(SELECT RefID FROM Ref WHERE VoucherID = ? AND RefID IS NOT NULL AND RefID <> 0)) "
                                 "LIMIT 1"),
                  {voucherId, voucherId})
        .isValid();
}

namespace {

// The voucher of that key and kind with its schedule, attachments and named accounts.
std::optional<StoredCase> crReadVoucher(qint64 voucherId, const QString& kind) {
    const QSqlDatabase db = companyDb();
    StoredCase c;
    c.voucher = firstRow(db, QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (c.voucher.isEmpty() ||
        c.voucher.value(QStringLiteral("TransactionType")).toString().compare(kind, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    c.stamp = VoucherStamp{voucherId, c.voucher.value(QStringLiteral("TransactionType")).toString(),
                           c.voucher.value(QStringLiteral("EditStamp")).toLongLong()};
    c.schedule = rows(db, QStringLiteral("SELECT * FROM Ref WHERE VoucherID = ? ORDER BY RefNo, rowid"), {voucherId});
    c.attachments =
        rows(db, QStringLiteral("SELECT * FROM Barcode WHERE ItemId = ? AND ON5 = 0 ORDER BY rowid"), {voucherId});
    // An id is looked up once even when several columns hold it. An id of 0 and an account that no
    // longer exists get no entry, so whoever reads accountNames must expect gaps.
    for (const char* column : {"BrokerID", "ON18", "ON9", "ON10", "ON11"}) {
        const qint64 id = qint64(c.voucher.value(QString::fromLatin1(column)).toDouble());
        if (id == 0 || c.accountNames.contains(id))
            continue;
        const QVariant name = scalar(db, QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id});
        if (name.isValid() && !name.isNull())
            c.accountNames.insert(id, name.toString());
    }
    return c;
}

}  // namespace

std::optional<StoredCase> readStoredCase(qint64 voucherId) {
    std::optional<StoredCase> c = crReadVoucher(voucherId, QStringLiteral("New Case"));
    if (c)
        c->hasReceipts = caseHasReceipts(voucherId);
    return c;
}

bool oldCaseHasReceipts(qint64 voucherId) {
    return scalar(companyDb(), QStringLiteral("SELECT 1 FROM Ref WHERE Method = 'Adjustment' AND ON6 = ? LIMIT 1"),
                  {voucherId})
        .isValid();
}

std::optional<StoredCase> readStoredOldCase(qint64 voucherId) {
    std::optional<StoredCase> c = crReadVoucher(voucherId, QStringLiteral("Old Case"));
    if (c)
        c->hasReceipts = oldCaseHasReceipts(voucherId);
    return c;
}

// A stored 0 counts as set, because its text is "0".
bool storedIsSet(const QVariant& v) { return !v.isNull() && !v.toString().isEmpty(); }

bool showInCombo(QComboBox* combo, const QString& text, bool addMissing) {
    if (combo->isEditable()) {
        combo->setEditText(text);
        return true;
    }
    int i = combo->findText(text, Qt::MatchFixedString);
    if (i < 0 && addMissing && !text.isEmpty()) {
        combo->addItem(text);
        i = combo->count() - 1;
    }
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

std::optional<StoredCase> readCaseForReopen(const QString& keyText, const QString& kind, const QStringList& required) {
    const std::optional<qint64> key = caseKeyFromText(keyText);
    if (!key) {
        Msg::error(13, QStringLiteral("Type mismatch"));
        return std::nullopt;
    }
    std::optional<StoredCase> c;
    try {
        // A kind other than exactly "Old Case" is read as a new case.
        c = kind == QLatin1String("Old Case") ? readStoredOldCase(*key) : readStoredCase(*key);
    } catch (const std::exception& e) {
        Msg::error(e);
        return std::nullopt;
    }
    if (!c) {
        Msg::exclamation(QStringLiteral("No case of this number to open."));
        return std::nullopt;
    }
    // A column absent from the row gives a null value as well, so a misspelled name is refused the
    // same way.
    for (const QString& column : required) {
        if (c->voucher.value(column).isNull()) {
            Msg::error(94, QStringLiteral("Invalid use of Null"));
            return std::nullopt;
        }
    }
    // The case date must be one the window's date box takes: a date of the financial year.
    const QDate date = dateFromIso(c->voucher.value(QStringLiteral("EntryDate")));
    // If the year cannot be read, both ends stay invalid and the range test is skipped; the case
    // date must still be a valid one. The first and last day of the year are accepted.
    std::pair<QDate, QDate> year;
    try {
        year = CaseLists::financialYear();
    } catch (const std::exception&) {
    }
    if (!date.isValid() || (year.first.isValid() && year.second.isValid() && (date < year.first || date > year.second))) {
        Msg::error(380, QStringLiteral("Invalid property value"));
        return std::nullopt;
    }
    return c;
}

}  // namespace hv
