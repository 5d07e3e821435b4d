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

QVector<Amount> finesPaidOf(const QVector<FineItem>& items, const QVector<FinePayment>& payments,
                            QVector<Amount>* unused) {
    QVector<Amount> paid;
    paid.reserve(items.size());
    for (const FineItem& i : items)
        paid << i.paidBefore;
    if (unused)
        unused->fill(Amount(), payments.size());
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
    // The instalments of each party whose fines a payment's rest may pay, the oldest first.
    QHash<qint64, QVector<qsizetype>> ofParty;
    for (const FinePayment& p : payments)
        if (p.party)
            ofParty.insert(*p.party, {});
    if (!ofParty.isEmpty()) {
        for (qsizetype i = 0; i < items.size(); ++i)
            if (const std::optional<qint64>& party = items.at(i).party)
                if (const auto it = ofParty.find(*party); it != ofParty.end())
                    *it << i;
        for (QVector<qsizetype>& list : ofParty)
            std::stable_sort(list.begin(), list.end(), older);
    }
    QVector<qsizetype> byDate(payments.size());
    for (qsizetype i = 0; i < byDate.size(); ++i)
        byDate[i] = i;
    std::stable_sort(byDate.begin(), byDate.end(), [&payments](qsizetype a, qsizetype b) {
        const FinePayment& x = payments.at(a);
        const FinePayment& y = payments.at(b);
        if (x.date != y.date)
            return x.date < y.date;
        return x.voucherId < y.voucherId;
    });
    for (const qsizetype at : byDate) {
        const FinePayment& p = payments.at(at);
        Amount left = p.amount;
        // What the instalment owes of fines on the payment's day, paid as far as the rest goes.
        const auto pay = [&](qsizetype item) {
            const Amount owed = fineAccrued(items.at(item), p.date) - paid.at(item);
            if (owed.sign() <= 0)
                return;
            const Amount take = owed < left ? owed : left;
            paid[item] += take;
            left -= take;
        };
        QVector<qsizetype> own;
        for (qsizetype item : p.items)
            if (item >= 0 && item < items.size() && !own.contains(item))
                own << item;
        std::stable_sort(own.begin(), own.end(), older);
        for (qsizetype item : own) {
            if (left.sign() <= 0)
                break;
            pay(item);
        }
        // The party's other fines due that day; none falls due on or after it.
        if (const auto rest = p.party && left.sign() > 0 ? ofParty.constFind(*p.party) : ofParty.cend();
            rest != ofParty.cend())
            for (qsizetype item : *rest) {
                if (left.sign() <= 0 || !(items.at(item).due < p.date))
                    break;
                pay(item);
            }
        if (unused && left.sign() > 0)
            (*unused)[at] = left;
    }
    return paid;
}

// ---- the company's rows ----

std::optional<qint64> wholeKeyOf(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() != QMetaType::Double)
        return std::nullopt;
    const double d = v.toDouble();
    if (!(d >= -9.0e18 && d <= 9.0e18) || d != double(qint64(d)))
        return std::nullopt;
    return qint64(d);
}

namespace {

// A list of keys as one bound JSON array.
template <class List>
QString fnJsonOf(const List& keys) {
    QJsonArray a;
    for (const auto k : keys)
        a.append(QJsonValue(k));
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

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
        r.party = wholeKeyOf(q.value(1));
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

// A quick receipt that took a fine: its party, its day (its set-offs', or its own when it sets
// off nothing) and the instalments it set off.
struct FnPaid {
    std::optional<qint64> party;
    QDate date;
    Amount amount;
    QList<double> items;
};

}  // namespace

QHash<double, FineFacts> readFineFacts(const QSqlDatabase& db, const QString& schemaName, const FineAsk& ask) {
    const QString s = ident(schemaName);
    // The quick receipts that took a fine, with their parties, from their index alone
    // (ixVoucherPenalties): a fine paid on no day, or none at all, pays nothing.
    struct FnFined {
        std::optional<qint64> party;
        Amount amount;
    };
    QHash<qint64, FnFined> fined;
    QHash<qint64, QList<qint64>> finedOf;  // a party's receipts with a fine
    {
        SqlRows f(db, QStringLiteral("SELECT VoucherID, PartyID, BillSundryAmount FROM %1.Voucher WHERE "
                                     "TransactionType = 'Quick Receipt' AND BillSundryAmount <> 0")
                          .arg(s));
        while (f.next()) {
            const Amount fine = f.amount(2);
            if (fine.sign() <= 0)
                continue;
            const std::optional<qint64> party = wholeKeyOf(f.value(1));
            fined.insert(f.integer(0), FnFined{party, fine});
            if (party)
                finedOf[*party] << f.integer(0);
        }
    }
    QHash<double, FnRead> known;               // the instalments, by RefID
    QHash<double, QVector<FnSetOff>> setOffs;  // what was set against each
    QHash<qint64, FnPaid> paying;              // the receipts with a fine worked out
    QSet<double> seen;     // the instalments read or to be read
    QSet<double> settles;  // those whose set-offs are read or to be read
    QList<double> toRead, toSetOff;
    QList<qint64> toOpen;  // receipts whose set-offs are to be read
    const auto askItem = [&](double id, bool read) {
        if (!seen.contains(id)) {
            seen.insert(id);
            if (read)
                toRead << id;
        }
        if (!settles.contains(id)) {
            settles.insert(id);
            toSetOff << id;
        }
    };
    const auto openReceipt = [&](qint64 voucher) {
        const auto f = fined.constFind(voucher);
        if (f == fined.cend() || paying.contains(voucher))
            return;
        paying.insert(voucher, FnPaid{f->party, QDate(), f->amount, {}});
        toOpen << voucher;
    };
    for (const FineAsked& a : ask.items) {
        if (seen.contains(a.refId))
            continue;
        if (a.known)
            known.insert(a.refId, FnRead{a.refId, a.item.party, a.amount, a.item});
        askItem(a.refId, !a.known);
    }
    if (ask.parties) {
        for (qint64 party : *ask.parties)
            for (qint64 voucher : finedOf.value(party))
                openReceipt(voucher);
    } else {
        for (auto it = fined.cbegin(); it != fined.cend(); ++it)
            openReceipt(it.key());
    }
    QSet<qint64> wide;    // the parties every instalment of which is read
    QSet<qint64> dated;   // the receipts setting off nothing whose own day was looked up
    // Instalments of those parties read whose set-offs wait for their receipts' days.
    QList<double> widePending;
    for (;;) {
        // The instalments asked, what was set against them, the receipts among those that took a
        // fine, and the other instalments those receipts set off, until no receipt names a new one.
        while (!toSetOff.isEmpty() || !toRead.isEmpty() || !toOpen.isEmpty()) {
            if (!toSetOff.isEmpty()) {
                const QString keys = fnJsonOf(toSetOff);
                toSetOff.clear();
                // The set-offs' rows found in ixRefItem alone, then read in the table's order
                // (rows of one receipt lie together); a receipt's day is its set-offs'.
                QList<qint64> rowsOf;
                {
                    SqlRows w(db,
                              QStringLiteral("SELECT rowid FROM %1.Ref WHERE Method = 'Adjustment' AND RefID IN "
                                             "(SELECT value FROM json_each(?))")
                                  .arg(s),
                              {keys});
                    while (w.next())
                        rowsOf << w.integer(0);
                }
                SqlRows a(db,
                          QStringLiteral("SELECT RefID, EntryDate, RefAmount, VoucherID FROM %1.Ref NOT INDEXED WHERE "
                                         "rowid IN (SELECT value FROM json_each(?))")
                              .arg(s),
                          {fnJsonOf(rowsOf)});
                while (a.next()) {
                    const double id = a.real(0);
                    const QDate date = dateFromIso(a.text(1));
                    setOffs[id] << FnSetOff{date, a.storedAmount(2)};
                    const qint64 voucher = a.integer(3);
                    openReceipt(voucher);
                    if (const auto p = paying.find(voucher); p != paying.end() && !p->date.isValid())
                        p->date = date;
                }
            }
            // The instalments not read yet (ixRefItem).
            if (!toRead.isEmpty()) {
                for (const FnRead& r : fnItems(db, schemaName,
                                               QStringLiteral("r.RefID IN (SELECT value FROM json_each(?))"),
                                               fnJsonOf(toRead)))
                    if (!known.contains(r.refId))
                        known.insert(r.refId, r);
                toRead.clear();
            }
            // The instalments each receipt with a fine sets off (ixRefVoucher).
            if (!toOpen.isEmpty()) {
                SqlRows o(db,
                          QStringLiteral("SELECT VoucherID, RefID, EntryDate FROM %1.Ref WHERE Method = 'Adjustment' "
                                         "AND VoucherID IN (SELECT value FROM json_each(?))")
                              .arg(s),
                          {fnJsonOf(toOpen)});
                toOpen.clear();
                while (o.next()) {
                    FnPaid& p = paying[o.integer(0)];
                    if (!p.date.isValid())
                        p.date = dateFromIso(o.text(2));
                    const QVariant item = o.value(1);
                    if (item.isNull() || item.typeId() == QMetaType::QString)
                        continue;
                    const double id = o.real(1);
                    if (!p.items.contains(id))
                        p.items << id;
                    askItem(id, true);
                }
            }
        }
        // A receipt that sets off nothing (a fine paid alone) is paid on its own day.
        {
            QList<qint64> undated;
            for (auto it = paying.cbegin(); it != paying.cend(); ++it)
                if (!it->date.isValid() && !dated.contains(it.key())) {
                    dated.insert(it.key());
                    undated << it.key();
                }
            if (!undated.isEmpty()) {
                SqlRows v(db,
                          QStringLiteral("SELECT VoucherID, EntryDate FROM %1.Voucher WHERE VoucherID IN "
                                         "(SELECT value FROM json_each(?))")
                              .arg(s),
                          {fnJsonOf(undated)});
                while (v.next())
                    paying[v.integer(0)].date = dateFromIso(v.text(1));
            }
        }
        // What a party's receipts pay beyond their own instalments reaches only the instalments due
        // before the last of them: what was set against a later one is not read.
        if (!widePending.isEmpty()) {
            QHash<qint64, QDate> last;
            for (const FnPaid& p : std::as_const(paying))
                if (p.party && p.date.isValid() && wide.contains(*p.party)) {
                    QDate& d = last[*p.party];
                    if (!d.isValid() || d < p.date)
                        d = p.date;
                }
            for (double id : std::as_const(widePending)) {
                const FnRead& r = known[id];
                const QDate before = r.party ? last.value(*r.party) : QDate();
                if (before.isValid() && r.item.due.isValid() && r.item.due < before)
                    askItem(id, false);
            }
            widePending.clear();
            if (!toSetOff.isEmpty())
                continue;
        }
        // Only instalments with a due date take a fine.
        QVector<FnRead> read;
        QHash<double, qsizetype> place;
        for (auto it = known.begin(); it != known.end(); ++it) {
            if (!it->item.due.isValid())
                continue;
            fnSettle(*it, setOffs.value(it.key()));
            it->item.party = it->party;
            place.insert(it.key(), read.size());
            read << *it;
        }
        QVector<FineItem> items;
        items.reserve(read.size());
        for (const FnRead& r : read)
            items << r.item;
        QVector<FinePayment> payments;
        for (auto it = paying.cbegin(); it != paying.cend(); ++it) {
            if (!it->date.isValid())
                continue;
            FinePayment p{it->date, it.key(), it->amount, {}, {}};
            for (double id : it->items)
                if (const auto at = place.constFind(id); at != place.cend())
                    p.items << *at;
            // What is left pays the party's other fines only once all of them are read.
            if (it->party && wide.contains(*it->party))
                p.party = it->party;
            payments << p;
        }
        QVector<Amount> unused;
        const QVector<Amount> paid = finesPaidOf(items, payments, &unused);
        // The parties of the receipts that paid beyond their own instalments, read whole, with
        // every receipt of theirs that took a fine.
        QList<qint64> widen;
        for (qsizetype i = 0; i < payments.size(); ++i) {
            const std::optional<qint64> party = paying.value(payments.at(i).voucherId).party;
            if (unused.at(i).sign() > 0 && party && !wide.contains(*party)) {
                wide.insert(*party);
                widen << *party;
            }
        }
        if (widen.isEmpty()) {
            // An instalment read without its set-offs (one no fine paid could reach) is left out:
            // its day of being received in full is not known.
            QHash<double, FineFacts> out;
            for (qsizetype i = 0; i < read.size(); ++i)
                if (settles.contains(read.at(i).refId))
                    out.insert(read.at(i).refId, FineFacts{read.at(i).item, paid.at(i)});
            return out;
        }
        for (qint64 party : widen)
            for (qint64 voucher : finedOf.value(party))
                openReceipt(voucher);
        // ixRefAccount.
        for (const FnRead& r : fnItems(db, schemaName, QStringLiteral("r.AccountID IN (SELECT value FROM json_each(?))"),
                                       fnJsonOf(widen))) {
            if (seen.contains(r.refId))
                continue;
            seen.insert(r.refId);
            known.insert(r.refId, r);
            // An instalment without a rate accrues nothing: what was set against it is not asked.
            if (r.item.rate != 0)
                widePending << r.refId;
        }
    }
}

}  // namespace hv
