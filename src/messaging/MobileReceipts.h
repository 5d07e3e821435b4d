#pragma once
// The receipts entered in the mobile companion app: fetched from the companion service for a
// period, listed, and posted as quick receipts through the quick-entry posting. Each posted
// receipt is recorded by its id at the service (table MobileReceipt) in the same transaction as
// its voucher, so that a receipt is never posted twice.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <stdexcept>

namespace hv {

// One receipt of the service's answer, every value as text (missing or null: empty).
struct MobileReceipt {
    QString id;
    QString entryDate;
    QString vchNo;
    QString partyId;
    QString partyName;
    QString amount;
    QString disAmt;
    QString totalAmt;
    QString remarks;
};

// The three totals under the list: "Amount", "Dis Amt" and "Net Amt" over every row; a cell
// that is not an amount counts 0 there (the import refuses it).
struct MobileReceiptTotals {
    Amount amount;
    Amount discount;
    Amount net;
};

// A receipt that cannot be posted: nothing of it was written.
class ReceiptRefused : public std::runtime_error {
public:
    explicit ReceiptRefused(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

struct ImportOutcome {
    QVector<qint64> posted;   // the voucher ids written, in order
    QStringList skipped;      // receipt ids imported before, not posted again
};

class MobileReceipts {
public:
    // The company's id at the companion service (DBInfo.OstrelID), as plain digits; empty when
    // the company is not linked.
    static QString companyId();

    // The query address of the receipts of the period.
    static QString address(const QString& companyId, const QDate& from, const QDate& to);
    // The receipts of a list answer; nullopt when the answer is not a list ("null" is empty).
    static std::optional<QVector<MobileReceipt>> parse(const QString& answer);
    // Asks the service. nullopt, silently, when the address is not set, the computer is offline,
    // the request fails or the answer is not a list: the list then stays as it was.
    static std::optional<QVector<MobileReceipt>> LoadMobileReceipts(const QString& companyId, const QDate& from,
                                                                    const QDate& to);
    static MobileReceiptTotals totals(const QVector<MobileReceipt>& rows);

    // "dd-MM-yyyy" of a date the service wrote ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss",
    // "dd-MM-yyyy"); the text as it is when it is not a date.
    static QString shownDate(const QString& text);
    static std::optional<QDate> readDate(const QString& text);

    // True when the receipt id has been posted and its voucher is still stored.
    static bool alreadyImported(const QString& receiptId);

    // Posts one receipt as a "Quick Receipt" of the next number, all in one transaction: the
    // party by its id, the first cash or bank account (groups 11, 12, 28) by name, the amount
    // credited to the party, the discount to the penalty account 42, their sum debited to the
    // cash or bank account, the app's number in TagID. Refused (ReceiptRefused, nothing written)
    // when the date is not a date of the financial year, an amount is not a number, the amount is
    // not above 0, the discount is negative, the net amount is not amount + discount, the party
    // id names no account, or the receipt was imported before. Returns the voucher id.
    static qint64 postReceipt(const MobileReceipt& r);

    // Posts the receipts in order into outcome. Receipts imported before are skipped and named
    // there; the first refused receipt stops the import (ReceiptRefused), the ones before it stay
    // posted.
    static void importReceipts(const QVector<MobileReceipt>& ticked, ImportOutcome& outcome);

    static QString importedText();  // "Import Sucessfully Selected Entries"
};

}  // namespace hv
