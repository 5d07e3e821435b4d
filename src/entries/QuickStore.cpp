/*
 * Writes and reads the stored rows behind a quick voucher. A save posts the entry first and then
 * adds its activity row, which needs the key and action the posting returns, and commits both
 * together. A load reads the Voucher row, then its set-off rows joined to the items they settle,
 * then the loan case of its number. The stamp a load returns is what deleteVouchers expects back:
 * VoucherPosting::remove refuses when the stored stamp or kind has changed since. The class keeps
 * no state between calls.
 */
#include "entries/QuickStore.h"
#include "platform/Clock.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QTime>

namespace hv {

namespace {

}  // namespace

QString QuickStore::activityDescription(const QString& party, Amount amount, Amount penalty) {
    return party + QStringLiteral(" (") + amount.plain() + QStringLiteral("+") + penalty.plain() + QStringLiteral(")");
}

// EntryDate is the date of the entry, while EntryTime is the clock at the moment of saving, so a
// back-dated voucher gets a row with an old date and the present time. The total includes the
// penalty: 2500 with a penalty of 100 is logged as 2600.
void QuickStore::GetAddTimeLine(const QuickActivity& a) {
    const LoginState& ls = login();
    QVariantMap row{{QStringLiteral("VoucherID"), a.voucherId},
                    {QStringLiteral("EntryDate"), isoDate(a.entryDate)},
                    {QStringLiteral("EntryTime"), formatTime12(clockTime())},
                    {QStringLiteral("UserID"), QString::number(ls.CurrentUserID)},
                    {QStringLiteral("UserName"), ls.CurrentUserName},
                    {QStringLiteral("LoginNo"), ls.CurrentLoginNo},
                    {QStringLiteral("TransactionType"), a.kind},
                    {QStringLiteral("ActionTaken"), a.saveAction},
                    {QStringLiteral("Description"), activityDescription(a.partyName, a.amount, a.penalty)},
                    {QStringLiteral("TotalAmount"), (a.amount + a.penalty).format00()},
                    {QStringLiteral("OT1"), GetPCName()},
                    {QStringLiteral("OT2"), a.vchNo}};
    insertRow(companyDb(), QStringLiteral("TimeLine"), row);
}

// The transaction lives inside the callable, so an exception from the posting unwinds it
// uncommitted before answeringClearing sees it. The activity is taken by value because the
// callable fills in its key and action, without touching the caller's copy.
QuickPosted QuickStore::saveWithActivity(const QuickVoucher& entry, QuickActivity activity) {
    return VoucherPosting::answeringClearing([&] {
        Transaction tx(companyDb());
        const QuickPosted posted = QuickPosting::GetSaveRecord(entry);
        // A new voucher has no key until it is posted, so these two must be set before the
        // activity row is written.
        activity.voucherId = posted.voucherId;
        activity.saveAction = posted.saveAction;
        GetAddTimeLine(activity);
        tx.commit();
        return posted;
    });
}

std::optional<QuickStored> QuickStore::load(qint64 voucherId) {
    QSqlDatabase db = companyDb();
    // The kind is part of the condition, so the key of a voucher of some other kind gives no row
    // and load returns nullopt.
    const QVariantMap v = firstRow(db,
                                   QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ? AND TransactionType IN "
                                                  "('Quick Payment', 'Quick Receipt', 'Simple Payment', "
                                                  "'Simple Receipt')"),
                                   {voucherId});
    if (v.isEmpty())
        return std::nullopt;
    auto text = [&v](const char* column) { return storedText(v.value(QString::fromLatin1(column))); };
    // Keeps a missing amount apart from a zero one: NULL or empty text gives nullopt, a stored 0
    // gives an Amount of zero.
    auto amount = [&v](const char* column) -> std::optional<Amount> {
        const QVariant value = v.value(QString::fromLatin1(column));
        if (value.isNull() || storedText(value).isEmpty())
            return std::nullopt;
        return Amount::fromStored(value);
    };
    QuickStored s;
    s.voucherId = voucherId;
    s.kind = text("TransactionType");
    // A NULL EditStamp reads as 0. VoucherPosting::checkLoaded compares this number exactly and
    // the kind without regard to letter case.
    s.stamp = VoucherStamp{voucherId, s.kind, v.value(QStringLiteral("EditStamp")).toLongLong()};
    s.vchNo = text("VchNo");
    s.caseNo = text("TagNo");
    s.entryDate = dateFromIso(v.value(QStringLiteral("EntryDate")));
    s.penalty = amount("BillSundryAmount");
    s.amount = amount("TotalAmount");
    s.paymentModeId = v.value(QStringLiteral("AccountID")).toLongLong();
    s.paymentMode = text("AccountName");
    s.partyId = v.value(QStringLiteral("PartyID")).toLongLong();
    s.partyName = text("PartyName");
    s.paymentAmount = amount("BasicAmount");
    s.narration = text("LongNarration");
    s.chequeNo = text("ChequeNo");
    s.chequeDate = text("ChequeDate");
    s.bankName = text("BankName");
    s.agentName = text("BrokerName");
    if (const QVariant tag = v.value(QStringLiteral("TagID")); !tag.isNull() && !storedText(tag).isEmpty())
        s.tagId = tag.toDouble();

    // The set-off rows, each beside the item it settles, in the order of the pending list.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT a.RefID, a.RefNo, a.RefAmount, a.ON2, a.DueDate, "
                                      "i.RefAmount, i.DueDate, i.TransactionType, i.VoucherID, i.RefID, i.DrawNo, i.EntryDate "
                                      "FROM Ref a LEFT JOIN Ref i ON i.RefID = a.RefID AND i.Method = 'New Ref' "
                                      "WHERE a.VoucherID = ? AND a.Method = 'Adjustment' "
                                      "ORDER BY i.VoucherID, IFNULL(i.CarriedOrder, 0), a.RefNo, a.rowid"),
                       {voucherId});
    // Columns 0 to 4 come from this voucher's own set-off row, 5 to 11 from the item it settles.
    // The LEFT JOIN keeps a set-off whose item is gone; SQLite sorts its NULL voucher key first.
    while (q.next()) {
        PendingRef r;
        r.refId = q.value(0).toLongLong();
        if (!q.value(1).isNull())
            r.refNo = q.value(1).toDouble();
        r.adjusted = Amount::fromStored(q.value(2));
        // RefID is the join key and can't be NULL on a match, so it tells a missing item from one
        // that merely has an empty column such as DueDate.
        const bool itemFound = !q.value(9).isNull();
        if (itemFound) {
            // This voucher's key is passed along so that its own set-off is left out of the
            // pending amount; otherwise editing would count that part twice.
            r.pending = QuickEntry::GetRefPending(r.refId, Amount::fromStored(q.value(5)), voucherId);
            r.dueDate = dateFromIso(q.value(6));
            r.entry = q.value(7).toString();
            r.itemVoucherId = q.value(8).toLongLong();
            // NULL converts to 0, so an item without a draw number leaves the field unset.
            if (const double drawNo = q.value(10).toDouble(); drawNo != 0)
                r.drawNo = drawNo;
            r.postedOn = dateFromIso(q.value(11));
        } else {
            // An item no longer stored: what was pending on it when this voucher was saved.
            r.pending = Amount::fromStored(q.value(3));
            r.dueDate = dateFromIso(q.value(4));
        }
        s.refs.append(r);
    }

    // A case found under the number is kept only if its party is the voucher's, letter case aside;
    // otherwise caseOfNo stays empty while the case number text is still returned.
    if (!s.caseNo.isEmpty()) {
        if (const std::optional<QuickCase> c = QuickEntry::GETCaseNoRecord(s.caseNo, nullptr, s.partyName);
            c && c->partyName.compare(s.partyName, Qt::CaseInsensitive) == 0)
            s.caseOfNo = c;
    }
    return s;
}

// One refused voucher undoes the whole list, since the exception leaves before the outer commit.
// Order matters: remove refuses a voucher whose dues are still set off by another through a row
// without a draw number, so the settling voucher has to come before the one it settles.
void QuickStore::deleteVouchers(const QVector<VoucherStamp>& vouchers) {
    Transaction tx(companyDb());
    for (const VoucherStamp& v : vouchers)
        VoucherPosting::remove(v, true);
    tx.commit();
}

std::optional<QDate> QuickStore::browseDate(const QString& kind, Browse step, const QDate& from) {
    QString sql;
    // The kind fills the first placeholder in each query; Prev and Next append the date for the
    // second, while First and Last ignore it.
    QVariantList params{kind};
    switch (step) {
    case Browse::First:
        sql = QStringLiteral("SELECT MIN(EntryDate) FROM Voucher WHERE TransactionType = ?");
        break;
    case Browse::Last:
        sql = QStringLiteral("SELECT MAX(EntryDate) FROM Voucher WHERE TransactionType = ?");
        break;
    case Browse::Prev:
        // The comparison is strict, so a step leaves the current day even when it holds several
        // vouchers. With vouchers on the 1st, 5th and 9th, Prev from the 5th gives the 1st and
        // Next gives the 9th.
        sql = QStringLiteral("SELECT MAX(EntryDate) FROM Voucher WHERE TransactionType = ? AND EntryDate < ?");
        params << isoDate(from);
        break;
    case Browse::Next:
        sql = QStringLiteral("SELECT MIN(EntryDate) FROM Voucher WHERE TransactionType = ? AND EntryDate > ?");
        params << isoDate(from);
        break;
    }
    const QVariant found = scalar(companyDb(), sql, params);
    const QDate d = dateFromIso(found);
    // MIN and MAX return one row holding NULL when nothing matches, so the end of the list shows
    // up here as a null value, not as a missing row.
    if (found.isNull() || !d.isValid())
        return std::nullopt;
    return d;
}

}  // namespace hv
