#include "casebooks/Fines.h"

#include "entries/CaseByNumber.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace hv {

Amount fineAccrued(const FineItem& item, const QDate& asOn) {
    if (!item.due.isValid() || !asOn.isValid() || item.rate == 0)
        return Amount();
    const QDate end = item.settled && *item.settled < asOn ? *item.settled : asOn;
    const qint64 days = item.due.daysTo(end);
    if (days <= 0)
        return Amount();
    return Amount::rounded(item.rate * double(days), PaiseRounding::HalfAway);
}

Amount fineDue(const FineItem& item, Amount paid, const QDate& asOn) {
    const Amount due = fineAccrued(item, asOn) - paid;
    return due.sign() < 0 ? Amount() : due;
}

QVector<Amount> finesPaidOf(const QVector<FineItem>& items, const QVector<FinePayment>& payments) {
    QVector<Amount> paid;
    paid.reserve(items.size());
    for (const FineItem& i : items)
        paid << i.paidBefore;
    // The instalments in the order their fines are paid: the oldest due first.
    QVector<qsizetype> order(items.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&items](qsizetype a, qsizetype b) {
        const FineItem& x = items.at(a);
        const FineItem& y = items.at(b);
        if (x.due != y.due)
            return x.due < y.due;
        if (x.voucherId != y.voucherId)
            return x.voucherId < y.voucherId;
        if (x.carriedOrder != y.carriedOrder)
            return x.carriedOrder < y.carriedOrder;
        return x.refNo < y.refNo;
    });
    QVector<FinePayment> byDate = payments;
    std::stable_sort(byDate.begin(), byDate.end(), [](const FinePayment& a, const FinePayment& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.voucherId < b.voucherId;
    });
    for (const FinePayment& p : byDate) {
        Amount left = p.amount;
        for (qsizetype at : order) {
            if (left.sign() <= 0)
                break;
            const Amount owed = fineAccrued(items.at(at), p.date) - paid.at(at);
            if (owed.sign() <= 0)
                continue;
            const Amount take = owed < left ? owed : left;
            paid[at] += take;
            left -= take;
        }
    }
    return paid;
}

// ---- the company's rows ----

namespace {

QString fnJson(const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); }

// One instalment as read, with its party and its amount.
struct FnRead {
    double refId = 0;
    std::optional<qint64> party;
    Amount amount;
    FineItem item;
};

// The instalments of the statement's condition (bound to `key`), with the columns their fine
// needs; the carry's columns and its cases only where the file holds them.
QVector<FnRead> fnItems(const QSqlDatabase& db, const QString& schemaName, const QString& condition,
                        const QString& key) {
    const QString s = ident(schemaName);
    const bool ordered = columnIn(db, schemaName, QStringLiteral("Ref"), QStringLiteral("CarriedOrder"));
    const bool paidCarried = columnIn(db, schemaName, QStringLiteral("Ref"), QStringLiteral("CarriedFinePaid"));
    const bool cases = tableIn(db, schemaName, QStringLiteral("CarriedCase"));
    // A case's rate from its voucher; a carried instalment's from its case as the year it was
    // made held it.
    const QString rate =
        QStringLiteral("CASE WHEN IFNULL(r.VoucherID, 0) <> 0 THEN (SELECT v.Surcharge FROM %1.Voucher v "
                       "WHERE v.VoucherID = r.VoucherID LIMIT 1) ELSE %2 END")
            .arg(s, cases ? QStringLiteral("(SELECT json_extract(c.Voucher, '$.Surcharge') FROM %1.CarriedCase c "
                                           "WHERE %2 ORDER BY c.CaseRow DESC LIMIT 1)")
                                .arg(s, carriedCaseOn(QStringLiteral("c"), QStringLiteral("r")))
                          : QStringLiteral("NULL"));
    SqlRows q(db,
              QStringLiteral("SELECT r.RefID, r.AccountID, r.DueDate, r.RefAmount, r.VoucherID, %1, r.RefNo, %2, %3 "
                             "FROM %4.Ref r WHERE r.Method = 'New Ref' AND %5")
                  .arg(ordered ? QStringLiteral("r.CarriedOrder") : QStringLiteral("NULL"), rate,
                       paidCarried ? QStringLiteral("r.CarriedFinePaid") : QStringLiteral("NULL"), s, condition),
              {key});
    QVector<FnRead> out;
    while (q.next()) {
        const QVariant id = q.value(0);
        if (id.isNull() || id.typeId() == QMetaType::QString)
            continue;
        FnRead r;
        r.refId = q.real(0);
        const QVariant party = q.value(1);
        if (!party.isNull() && party.typeId() != QMetaType::QString)
            r.party = qint64(q.real(1));
        r.amount = q.amount(3);
        r.item.due = dateFromIso(q.text(2));
        r.item.voucherId = q.real(4);
        r.item.carriedOrder = q.real(5);
        r.item.refNo = q.real(6);
        r.item.rate = q.real(7);
        r.item.paidBefore = q.amount(8);
        out << r;
    }
    return out;
}

// Each instalment's day of being received in full, from its set-offs taken by date.
void fnSettle(const QSqlDatabase& db, const QString& s, QVector<FnRead>& items) {
    if (items.isEmpty())
        return;
    QJsonArray keys;
    for (const FnRead& r : items)
        keys.append(r.refId);
    struct FnSetOff {
        QDate date;
        double amount;
    };
    QHash<double, QVector<FnSetOff>> setOffs;
    // Through ixRefItem, item by item.
    SqlRows a(db,
              QStringLiteral("SELECT RefID, EntryDate, RefAmount FROM %1.Ref WHERE Method = 'Adjustment' AND RefID IN "
                             "(SELECT value FROM json_each(?))")
                  .arg(s),
              {fnJson(keys)});
    while (a.next())
        setOffs[a.real(0)] << FnSetOff{dateFromIso(a.text(1)), a.storedAmount(2)};
    for (FnRead& r : items) {
        QVector<FnSetOff> got = setOffs.value(r.refId);
        // A set-off without a date counts from the due date.
        for (FnSetOff& g : got)
            if (!g.date.isValid())
                g.date = r.item.due;
        std::stable_sort(got.begin(), got.end(), [](const FnSetOff& x, const FnSetOff& y) { return x.date < y.date; });
        if (r.amount.sign() <= 0) {
            r.item.settled = r.item.due;
            continue;
        }
        // The sums stay doubles, taken to paise where they are compared, as the balances are.
        double sum = 0;
        for (const FnSetOff& g : got) {
            sum += g.amount;
            if ((r.amount - Amount::fromStored(sum)).sign() <= 0) {
                r.item.settled = g.date;
                break;
            }
        }
    }
}

}  // namespace

QHash<double, FineFacts> readFineFacts(const QSqlDatabase& db, const QString& schemaName, const FineAsk& ask) {
    QHash<double, FineFacts> out;
    const QString s = ident(schemaName);
    // The fines paid, party by party (ixVoucherPenalties).
    QHash<qint64, QVector<FinePayment>> payments;
    if (!ask.parties.isEmpty()) {
        QJsonArray parties;
        for (qint64 p : ask.parties)
            parties.append(p);
        SqlRows f(db,
                  QStringLiteral("SELECT PartyID, EntryDate, BillSundryAmount, VoucherID FROM %1.Voucher WHERE "
                                 "TransactionType = 'Quick Receipt' AND BillSundryAmount <> 0 AND PartyID IN "
                                 "(SELECT value FROM json_each(?))")
                      .arg(s),
                  {fnJson(parties)});
        while (f.next()) {
            const QVariant party = f.value(0);
            const QDate date = dateFromIso(f.text(1));
            const Amount amount = f.amount(2);
            // A fine paid on no day, or none at all, pays nothing.
            if (party.isNull() || party.typeId() == QMetaType::QString || !date.isValid() || amount.sign() <= 0)
                continue;
            payments[qint64(f.real(0))] << FinePayment{date, f.integer(3), amount};
        }
    }
    QVector<FnRead> read;
    if (!payments.isEmpty()) {
        QJsonArray paying;
        for (auto it = payments.cbegin(); it != payments.cend(); ++it)
            paying.append(it.key());
        // ixRefAccount.
        read = fnItems(db, schemaName, QStringLiteral("r.AccountID IN (SELECT value FROM json_each(?))"), fnJson(paying));
    }
    {
        QSet<double> have;
        for (const FnRead& r : read)
            have.insert(r.refId);
        QJsonArray more;
        for (double id : ask.items)
            if (!have.contains(id)) {
                have.insert(id);
                more.append(id);
            }
        // ixRefItem.
        if (!more.isEmpty())
            read += fnItems(db, schemaName, QStringLiteral("r.RefID IN (SELECT value FROM json_each(?))"), fnJson(more));
    }
    // Only instalments with a due date take a fine.
    read.erase(std::remove_if(read.begin(), read.end(), [](const FnRead& r) { return !r.item.due.isValid(); }),
               read.end());
    fnSettle(db, s, read);
    QHash<qint64, QVector<qsizetype>> byParty;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const FnRead& r = read.at(i);
        out.insert(r.refId, FineFacts{r.item, r.item.paidBefore});
        if (r.party && payments.contains(*r.party))
            byParty[*r.party] << i;
    }
    for (auto it = byParty.cbegin(); it != byParty.cend(); ++it) {
        QVector<FineItem> items;
        for (qsizetype i : it.value())
            items << read.at(i).item;
        const QVector<Amount> paid = finesPaidOf(items, payments.value(it.key()));
        for (qsizetype k = 0; k < it.value().size(); ++k)
            out[read.at(it.value().at(k)).refId].paid = paid.at(k);
    }
    return out;
}

}  // namespace hv
