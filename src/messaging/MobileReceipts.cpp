/*
 * Fetches receipts from the companion service and turns the chosen ones into vouchers.
 * LoadMobileReceipts builds the address, sends the request and hands the answer to parse, which
 * keeps each value as text, so totals and shownDate can present even odd values. Strict reading
 * waits until postReceipt, which checks a receipt, posts its voucher and records the id in one
 * transaction. importReceipts calls it for one receipt after another, using alreadyImported to
 * pass over those done before.
 */
#include "messaging/MobileReceipts.h"

#include "app/LoginState.h"
#include "entries/PostingAccount.h"
#include "entries/QuickEntry.h"
#include "entries/QuickEntryLists.h"
#include "entries/QuickPosting.h"
#include "messaging/WebService.h"
#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

namespace {

// Nothing is checked here; a bad date or amount stays in the list as received and is refused only
// by postReceipt.
MobileReceipt mrFromJson(const QJsonObject& o) {
    MobileReceipt r;
    // The id is compared as the exact text received, blanks around it aside.
    r.id = WebService::text(o, QStringLiteral("id")).trimmed();
    r.entryDate = WebService::text(o, QStringLiteral("entrydate"));
    r.vchNo = WebService::text(o, QStringLiteral("vchno"));
    r.partyId = WebService::text(o, QStringLiteral("partyid"));
    r.partyName = WebService::text(o, QStringLiteral("partyname"));
    r.amount = WebService::text(o, QStringLiteral("amount"));
    r.disAmt = WebService::text(o, QStringLiteral("disamt"));
    r.totalAmt = WebService::text(o, QStringLiteral("totalamt"));
    r.remarks = WebService::text(o, QStringLiteral("remarks"));
    return r;
}

// For the totals only: an unreadable cell counts as 0 instead of raising an error as mrAmount
// does.
Amount mrTotalCell(const QString& text) {
    return Amount::fromTyped(text).value_or(Amount());
}

// Names the receipt in messages: vchNo "12" and partyName "Guest" give "Receipt 12 (Guest)".
// Without a vchNo the service's id takes its place.
QString mrName(const MobileReceipt& r) {
    return QStringLiteral("Receipt ") + (r.vchNo.isEmpty() ? r.id : r.vchNo) +
           (r.partyName.isEmpty() ? QString() : QStringLiteral(" (") + r.partyName + QLatin1Char(')'));
}

// Strict counterpart of mrTotalCell: a cell that cannot be read stops the posting, and the message
// tells too many decimals, as in "12.345", from text that is no amount.
Amount mrAmount(const MobileReceipt& r, const QString& cell, const QString& column) {
    const std::optional<Amount> a = Amount::fromTyped(cell);
    if (!a)
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the ") + column + QStringLiteral(" \"") + cell +
                             (isAmountBelowPaisa(cell) ? QStringLiteral("\" has more than two decimals.")
                                                       : QStringLiteral("\" is not an amount.")) +
                             QStringLiteral(" Nothing of it was posted."));
    return *a;
}

}  // namespace

// With several rows the last one wins, as in MobileLink::GetOptions.
QString MobileReceipts::companyId() {
    QString id;
    for (const QVariantMap& row : rows(companyDb(), QStringLiteral("SELECT OstrelID FROM DBInfo")))
        id = row.value(QStringLiteral("OstrelID")).isNull() ? QString()
                                                             : plainNumber(row.value(QStringLiteral("OstrelID")).toDouble());
    return id;
}

QString MobileReceipts::address(const QString& companyId, const QDate& from, const QDate& to) {
    return WebService::address(WebService::companionBase(), QStringLiteral("/ostrel/tstapi/json.php"),
                               {{QStringLiteral("type"), QStringLiteral("getrecepitsentry")},
                                {QStringLiteral("companyid"), companyId},
                                {QStringLiteral("entryfromdate"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                                {QStringLiteral("entrytodate"), to.toString(QStringLiteral("yyyy-MM-dd"))}});
}

// Callers must keep nullopt apart from an empty vector: the first means the answer could not be
// read, the second that there are no receipts.
std::optional<QVector<MobileReceipt>> MobileReceipts::parse(const QString& answer) {
    const std::optional<QVector<QJsonObject>> list = WebService::readList(answer);
    if (!list)
        return std::nullopt;
    QVector<MobileReceipt> out;
    for (const QJsonObject& o : *list)
        out.append(mrFromJson(o));
    return out;
}

// A status other than 200 also ends in nullopt. Only HttpError is caught; an exception of another
// type reaches the caller.
std::optional<QVector<MobileReceipt>> MobileReceipts::LoadMobileReceipts(const QString& companyId, const QDate& from,
                                                                         const QDate& to) {
    if (!WebService::configured() || !WebService::online())
        return std::nullopt;
    try {
        const WebAnswer a = WebService::get(address(companyId, from, to));
        if (a.status != 200)
            return std::nullopt;
        return parse(a.body);
    } catch (const HttpError&) {
        return std::nullopt;
    }
}

// The net total adds up the received totalAmt cells and is not computed from the other two, so it
// can differ from amount plus discount.
MobileReceiptTotals MobileReceipts::totals(const QVector<MobileReceipt>& rows) {
    MobileReceiptTotals t;
    for (const MobileReceipt& r : rows) {
        t.amount += mrTotalCell(r.amount);
        t.discount += mrTotalCell(r.disAmt);
        t.net += mrTotalCell(r.totalAmt);
    }
    return t;
}

// The formats are tried in order and must match the whole trimmed text. "05-04-2024" fails the
// year-first ones and is read by the last as 5 April 2024; a time part is dropped.
std::optional<QDate> MobileReceipts::readDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd-MM-yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt.date();
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

QString MobileReceipts::shownDate(const QString& text) {
    const std::optional<QDate> d = readDate(text);
    return d ? d->toString(QStringLiteral("dd-MM-yyyy")) : text;
}

// The join makes the record count only while its voucher exists: once the voucher is deleted, the
// receipt can be imported again. The id is trimmed because postReceipt stores it trimmed.
bool MobileReceipts::alreadyImported(const QString& receiptId) {
    return scalar(companyDb(),
                  QStringLiteral("SELECT 1 FROM MobileReceipt m JOIN Voucher v ON v.VoucherID = m.VoucherID "
                                 "WHERE m.ReceiptID = ?"),
                  {receiptId.trimmed()})
        .isValid();
}

// The transaction opens before the checks, so the look-up of the id, the voucher and the
// MobileReceipt row belong together. A refusal leaves by exception before the commit.
qint64 MobileReceipts::postReceipt(const MobileReceipt& r) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    if (r.id.trimmed().isEmpty())
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the receipt carries no id. Nothing of it was posted."));
    // Repeated here although importReceipts checks too, so that a direct call cannot post a
    // receipt twice.
    if (alreadyImported(r.id))
        throw ReceiptRefused(mrName(r) + QStringLiteral(" was imported before. It was not posted again."));

    const std::optional<QDate> date = readDate(r.entryDate);
    if (!date)
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the date \"") + r.entryDate +
                             QStringLiteral("\" is not a date. Nothing of it was posted."));
    const LoginState& s = login();
    // Both end days belong to the year; a bound that is not set is not tested.
    if ((s.FyStart.isValid() && *date < s.FyStart) || (s.FyEnd.isValid() && *date > s.FyEnd))
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the date ") + date->toString(QStringLiteral("dd-MM-yyyy")) +
                             QStringLiteral(" lies outside the financial year. Nothing of it was posted."));

    const Amount amount = mrAmount(r, r.amount, QStringLiteral("amount"));
    const Amount discount = mrAmount(r, r.disAmt, QStringLiteral("discount"));
    const Amount net = mrAmount(r, r.totalAmt, QStringLiteral("net amount"));
    if (amount.sign() <= 0)
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the amount must be above 0. Nothing of it was posted."));
    if (discount.sign() < 0)
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the discount is below 0. Nothing of it was posted."));
    // An amount of 500 with a discount of 20 needs a net amount of 520; 480 is refused.
    if (net != amount + discount)
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the net amount ") + net.format00() +
                             QStringLiteral(" is not the amount ") + amount.format00() +
                             QStringLiteral(" plus the discount ") + discount.format00() +
                             QStringLiteral(". Nothing of it was posted."));

    bool idOk = false;
    const qint64 partyId = r.partyId.trimmed().toLongLong(&idOk);
    // Text that is not a whole number, such as "" or "12a", skips the look-up and is refused like
    // an unknown id.
    const std::optional<PostingAccount> party = idOk ? postingAccountById(partyId) : std::nullopt;
    if (!party)
        throw ReceiptRefused(mrName(r) + QStringLiteral(": the party id \"") + r.partyId +
                             QStringLiteral("\" names no account of this company. Nothing of it was posted."));
    const QStringList modes = QuickEntryLists::cashBankAccounts();
    // Without this check modes.first() below would be called on an empty list.
    if (modes.isEmpty())
        throw ReceiptRefused(QStringLiteral("No cash or bank account exists to take the receipts. Nothing was posted."));

    const QString kind = QString::fromUtf8(kQuickReceipt);
    QuickVoucher v;
    v.kind = kind;
    // When no numbering mode is stored, the number is proposed as for "Automatic".
    v.vchNo = QuickEntry::proposeVchNo(kind, QuickEntry::numberingMode(kind).value_or(QStringLiteral("Automatic")));
    v.entryDate = *date;
    // The mode list holds names only, so the id is left at 0 and the account is given by name,
    // unlike the party below.
    v.paymentMode = AccountPick{0, modes.first()};
    v.party = AccountPick{party->id, party->name};
    v.amount = amount;
    // The discount travels in the penalty field of the quick voucher, added to the amount rather
    // than taken off it.
    v.penalty = discount;
    v.narration = r.remarks;
    v.tagId = Val(r.vchNo);
    try {
        const QuickPosted posted = QuickPosting::GetSaveRecord(v);
        // OR REPLACE covers an id still recorded for a voucher that was since deleted, which
        // alreadyImported lets through: the record then points to the new voucher.
        exec(db, QStringLiteral("INSERT OR REPLACE INTO MobileReceipt (ReceiptID, VoucherID) VALUES (?, ?)"),
             {r.id.trimmed(), posted.voucherId});
        tx.commit();
        return posted.voucherId;
    } catch (const PostingRefused& e) {
        // Turns the posting's own refusal into the type callers of this class handle, with the
        // receipt named in front. Other exceptions pass unchanged.
        throw ReceiptRefused(mrName(r) + QStringLiteral(": ") + e.message() +
                             QStringLiteral(" Nothing of it was posted."));
    }
}

// The outcome is filled by reference so that it survives an exception. With receipts A imported
// before, B new and C badly dated, A is in skipped, B's voucher id in posted, and C throws.
void MobileReceipts::importReceipts(const QVector<MobileReceipt>& ticked, ImportOutcome& outcome) {
    for (const MobileReceipt& r : ticked) {
        // A blank id is not looked up but goes on to postReceipt, which refuses it and so stops
        // the import.
        if (!r.id.trimmed().isEmpty() && alreadyImported(r.id)) {
            // The app's number is listed when there is one, the id otherwise, as in mrName.
            outcome.skipped << (r.vchNo.isEmpty() ? r.id : r.vchNo);
            continue;
        }
        outcome.posted.append(postReceipt(r));
    }
}

QString MobileReceipts::importedText() {
    return QStringLiteral("Import Sucessfully Selected Entries");
}

}  // namespace hv
