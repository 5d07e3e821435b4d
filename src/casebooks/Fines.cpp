#include "casebooks/Fines.h"

#include "entries/CaseByNumber.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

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
    // The oldest due first.
    const auto older = [&items](qsizetype a, qsizetype b) {
        const FineItem& x = items.at(a);
        const FineItem& y = items.at(b);
        if (x.due != y.due)
            return x.due < y.due;
        if (x.voucherId != y.voucherId)
            return x.voucherId < y.voucherId;
        if (x.carriedOrder != y.carriedOrder)
            return x.carriedOrder < y.carriedOrder;
        return x.refNo < y.refNo;
    };
    QVector<const FinePayment*> byDate;
    byDate.reserve(payments.size());
    for (const FinePayment& p : payments)
        byDate << &p;
    std::stable_sort(byDate.begin(), byDate.end(), [](const FinePayment* a, const FinePayment* b) {
        if (a->date != b->date)
            return a->date < b->date;
        return a->voucherId < b->voucherId;
    });
    for (const FinePayment* p : byDate) {
        QVector<qsizetype> order;
        for (qsizetype at : p->items)
            if (at >= 0 && at < items.size() && !order.contains(at))
                order << at;
        std::stable_sort(order.begin(), order.end(), older);
        Amount left = p->amount;
        for (qsizetype at : order) {
            if (left.sign() <= 0)
                break;
            const Amount owed = fineAccrued(items.at(at), p->date) - paid.at(at);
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
        r.item.due = q.date(2);
        r.item.voucherId = q.real(4);
        r.item.carriedOrder = q.real(5);
        r.item.refNo = q.real(6);
        r.item.rate = q.real(7);
        r.item.paidBefore = q.amount(8);
        out << r;
    }
    return out;
}

// A set-off against an instalment: its day and amount.
struct FnSetOff {
    QDate date;
    double amount;
};

// The instalment's day of being received in full, from its set-offs taken by date.
void fnSettle(FnRead& r, QVector<FnSetOff> got) {
    if (r.amount.sign() <= 0) {
        r.item.settled = r.item.due;
        return;
    }
    // A set-off without a date counts from the due date.
    for (FnSetOff& g : got)
        if (!g.date.isValid())
            g.date = r.item.due;
    std::stable_sort(got.begin(), got.end(), [](const FnSetOff& x, const FnSetOff& y) { return x.date < y.date; });
    // The sums stay doubles, taken to paise where they are compared, as the balances are.
    double sum = 0;
    for (const FnSetOff& g : got) {
        sum += g.amount;
        if ((r.amount - Amount::fromStored(sum)).sign() <= 0) {
            r.item.settled = g.date;
            return;
        }
    }
}

// A quick receipt that took a fine, and the instalments it set off.
struct FnPaid {
    QDate date;
    Amount amount;
    QList<double> items;
};

}  // namespace

QHash<double, FineFacts> readFineFacts(const QSqlDatabase& db, const QString& schemaName,
                                       const QVector<FineAsked>& asked) {
    const QString s = ident(schemaName);
    // The quick receipts that took a fine, among the vouchers of the set-offs read (ixVoucherFines; a
    // file the upkeep has not reached reads the vouchers' rows): a fine paid on no day (its
    // set-offs' day, below), or none at all, pays nothing. Each voucher is asked once.
    QHash<qint64, std::optional<Amount>> fined;
    const bool fineIndex = indexIn(db, schemaName, QStringLiteral("ixVoucherFines"));
    const auto finesOf = [&](const QList<qint64>& vouchers) {
        QList<qint64> ask;
        for (qint64 v : vouchers)
            if (!fined.contains(v)) {
                fined.insert(v, std::nullopt);
                ask << v;
            }
        if (ask.isEmpty())
            return;
        SqlRows f(db, QStringLiteral("SELECT VoucherID, BillSundryAmount FROM %1.Voucher %2WHERE VoucherID IN "
                                     "(SELECT value FROM json_each(?)) AND TransactionType = 'Quick Receipt' AND "
                                     "BillSundryAmount <> 0")
                          .arg(s, fineIndex ? QStringLiteral("INDEXED BY ixVoucherFines ") : QString()),
                  {jsonKeyList(ask)});
        while (f.next()) {
            const Amount fine = f.amount(1);
            if (fine.sign() > 0)
                fined.insert(f.integer(0), fine);
        }
    };
    const bool setOffIndex = indexIn(db, schemaName, QStringLiteral("ixRefSetOffs"));
    QHash<double, FnRead> known;                // the instalments, by RefID
    QHash<double, QVector<FnSetOff>> setOffs;   // what was set against each
    QHash<qint64, FnPaid> paying;               // the receipts with a fine that set off any of them
    QSet<double> seen;
    QList<double> toRead, toSetOff;
    for (const FineAsked& a : asked) {
        if (seen.contains(a.refId))
            continue;
        seen.insert(a.refId);
        toSetOff << a.refId;
        if (a.known)
            known.insert(a.refId, FnRead{a.refId, std::nullopt, a.amount, a.item});
        else
            toRead << a.refId;
    }
    // The instalments asked, what was set against them, the receipts among those that took a fine,
    // and the other instalments those receipts set off, until no receipt names a new one.
    while (!toSetOff.isEmpty()) {
        const QString keys = jsonKeyList(toSetOff);
        toSetOff.clear();
        // The set-offs, from ixRefSetOffs alone (each instalment's lie together there; a file the
        // upkeep has not reached reads them by ixRefItem); a receipt's day is its set-offs'.
        struct FnRow {
            double id;
            QDate date;
            qint64 voucher;
        };
        QVector<FnRow> read;
        QList<qint64> vouchers;
        {
            SqlRows a(db,
                      QStringLiteral("SELECT RefID, EntryDate, RefAmount, VoucherID FROM %1.Ref %2WHERE Method = "
                                     "'Adjustment' AND RefID IN (SELECT value FROM json_each(?))")
                          .arg(s, setOffIndex ? QStringLiteral("INDEXED BY ixRefSetOffs ") : QString()),
                      {keys});
            while (a.next()) {
                const double id = a.real(0);
                const QDate date = a.date(1);
                setOffs[id] << FnSetOff{date, a.storedAmount(2)};
                read.push_back(FnRow{id, date, a.integer(3)});
                vouchers << read.last().voucher;
            }
        }
        finesOf(vouchers);
        QList<qint64> opened;
        for (const FnRow& r : std::as_const(read)) {
            const std::optional<Amount> fine = fined.value(r.voucher);
            if (!fine || !r.date.isValid() || paying.contains(r.voucher))
                continue;
            paying.insert(r.voucher, FnPaid{r.date, *fine, {}});
            opened << r.voucher;
        }
        // The instalments not read yet (ixRefItem).
        if (!toRead.isEmpty())
            for (const FnRead& r :
                 fnItems(db, schemaName, QStringLiteral("r.RefID IN (SELECT value FROM json_each(?))"), jsonKeyList(toRead)))
                if (!known.contains(r.refId))
                    known.insert(r.refId, r);
        toRead.clear();
        if (opened.isEmpty())
            break;
        // The instalments each receipt with a fine sets off (ixRefVoucher).
        SqlRows o(db,
                  QStringLiteral("SELECT VoucherID, RefID FROM %1.Ref WHERE Method = 'Adjustment' AND VoucherID IN "
                                 "(SELECT value FROM json_each(?))")
                      .arg(s),
                  {jsonKeyList(opened)});
        while (o.next()) {
            const QVariant item = o.value(1);
            if (item.isNull() || item.typeId() == QMetaType::QString)
                continue;
            const double id = o.real(1);
            FnPaid& p = paying[o.integer(0)];
            if (!p.items.contains(id))
                p.items << id;
            if (!seen.contains(id)) {
                seen.insert(id);
                toRead << id;
                toSetOff << id;
            }
        }
    }
    // Only instalments with a due date take a fine.
    QVector<FnRead> read;
    QHash<double, qsizetype> place;
    for (auto it = known.begin(); it != known.end(); ++it) {
        if (!it->item.due.isValid())
            continue;
        fnSettle(*it, setOffs.value(it.key()));
        place.insert(it.key(), read.size());
        read << *it;
    }
    QVector<FineItem> items;
    items.reserve(read.size());
    for (const FnRead& r : read)
        items << r.item;
    QVector<FinePayment> payments;
    for (auto it = paying.cbegin(); it != paying.cend(); ++it) {
        FinePayment p{it->date, it.key(), it->amount, {}};
        for (double id : it->items)
            if (const auto at = place.constFind(id); at != place.cend())
                p.items << *at;
        payments << p;
    }
    const QVector<Amount> paid = finesPaidOf(items, payments);
    QHash<double, FineFacts> out;
    for (qsizetype i = 0; i < read.size(); ++i)
        out.insert(read.at(i).refId, FineFacts{read.at(i).item, paid.at(i)});
    return out;
}

}  // namespace hv
