/*
 * Turns writes to the books into Qt signals on one shared object, holding each back through
 * Transaction::afterCommit. Account, loan type and clearing notices each register a callback of
 * their own, while voucher notices of one transaction are gathered per connection into a single
 * list that the first of them registers. On the receiving side, touches filters a voucher notice
 * against what a list shows, and follow folds bursts of notices into one refresh.
 */
#include "app/DataEvents.h"

#include "platform/Db.h"

#include <QHash>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace hv {

namespace {

// The vouchers written so far in the transaction open on a connection, told in one notice once it
// commits (dropped with the notice when it rolls back). A connection belongs to one thread.
struct PendingVouchers {
    quint64 transaction = 0;
    // Weak, because the commit callback owns the list: once that callback is gone, lock() fails
    // and the next voucher starts a new list.
    std::weak_ptr<QVector<DataEvents::ChangedVoucher>> vouchers;
};

QHash<QString, PendingVouchers>& pendingVouchers() {
    // One map per thread, so it needs no mutex; the key is the connection's name.
    thread_local QHash<QString, PendingVouchers> pending;
    return pending;
}

}  // namespace

DataEvents& DataEvents::instance() {
    static DataEvents events;
    return events;
}

void DataEvents::accountChangedAfterCommit(const QSqlDatabase& db, qint64 accountId, Change change) {
    Transaction::afterCommit(db, [accountId, change] { Q_EMIT instance().accountChanged(accountId, change); });
}

void DataEvents::accountRenamedAfterCommit(const QSqlDatabase& db, qint64 accountId, const QString& from,
                                           const QString& to) {
    Transaction::afterCommit(db, [accountId, from, to] { Q_EMIT instance().accountRenamed(accountId, from, to); });
}

void DataEvents::accountsChangedAfterCommit(const QSqlDatabase& db, const QVector<qint64>& accountIds) {
    if (accountIds.isEmpty())
        return;
    Transaction::afterCommit(db, [accountIds] { Q_EMIT instance().accountsChanged(accountIds); });
}

void DataEvents::voucherChangedAfterCommit(const QSqlDatabase& db, qint64 voucherId, const QString& kind,
                                           Change change, const QSet<qint64>& accounts) {
    QVector<qint64> told(accounts.begin(), accounts.end());
    // A QSet has no fixed order; sorting lets two notices with the same accounts compare equal.
    std::sort(told.begin(), told.end());
    vouchersChangedAfterCommit(db, {ChangedVoucher{voucherId, kind, change, told}});
}

void DataEvents::vouchersChangedAfterCommit(const QSqlDatabase& db, const QVector<ChangedVoucher>& vouchers) {
    if (vouchers.isEmpty())
        return;
    const quint64 transaction = Transaction::openSerial(db);
    if (transaction == 0) {
        Q_EMIT instance().vouchersChanged(vouchers);
        return;
    }
    PendingVouchers& pending = pendingVouchers()[db.connectionName()];
    // The serial tells a leftover entry of an earlier transaction from the current one. With three
    // vouchers saved in one transaction, the first registers the callback, the other two are
    // appended here, and one signal carries all three.
    if (pending.transaction == transaction)
        if (const auto gathered = pending.vouchers.lock()) {
            *gathered += vouchers;
            return;
        }
    auto gathered = std::make_shared<QVector<ChangedVoucher>>(vouchers);
    pending = PendingVouchers{transaction, gathered};
    Transaction::afterCommit(db, [connection = db.connectionName(), transaction, gathered] {
        const auto it = pendingVouchers().find(connection);
        // The entry goes before the signal is raised, so a slot that writes vouchers starts a list
        // of its own; the serial check spares an entry that belongs to another transaction.
        if (it != pendingVouchers().end() && it->transaction == transaction)
            pendingVouchers().erase(it);
        const QVector<ChangedVoucher> told = std::move(*gathered);
        Q_EMIT instance().vouchersChanged(told);
    });
}

bool DataEvents::touches(const QVector<ChangedVoucher>& changed, const QString& kind, const QSet<qint64>& listed) {
    return touches(changed, QStringList{kind}, listed);
}

bool DataEvents::touches(const QVector<ChangedVoucher>& changed, const QStringList& kinds, const QSet<qint64>& listed) {
    return touches(changed, Reach{kinds}, listed);
}

bool DataEvents::touches(const QVector<ChangedVoucher>& changed, const Reach& reach, const QSet<qint64>& listed) {
    const auto onAccount = [&reach](const ChangedVoucher& v) {
        if (reach.accounts.isEmpty())
            return false;
        // A voucher that tells no accounts may stand on any, so it counts as a hit.
        if (v.accounts.isEmpty())
            return true;
        for (qint64 a : v.accounts)
            if (reach.accounts.contains(a))
                return true;
        return false;
    };
    for (const ChangedVoucher& v : changed) {
        // Comes before the other tests, so a Regrouped voucher is passed over even when it is
        // listed or of a shown kind.
        if (v.change == Change::Regrouped && !reach.groups)
            continue;
        if (reach.everyKind || reach.kinds.contains(v.kind) || onAccount(v) || listed.contains(v.voucherId))
            return true;
    }
    return false;
}

void DataEvents::loanTypesChangedAfterCommit(const QSqlDatabase& db) {
    Transaction::afterCommit(db, [] { Q_EMIT instance().loanTypesChanged(); });
}

void DataEvents::clearingChangedAfterCommit(const QSqlDatabase& db) {
    Transaction::afterCommit(db, [] { Q_EMIT instance().clearingChanged(); });
}

void DataEvents::follow(QObject* receiver, std::function<void()> refresh) {
    // Shared by the copies of the lambda in both connections, so an account notice and a voucher
    // notice together queue one refresh.
    auto queued = std::make_shared<bool>(false);
    auto later = [receiver, queued, refresh = std::move(refresh)] {
        if (*queued)
            return;
        *queued = true;
        QTimer::singleShot(0, receiver, [queued, refresh] {
            *queued = false;
            // The flag is cleared first, so a notice raised during refresh queues another run.
            refresh();
        });
    };
    connect(&instance(), &DataEvents::vouchersChanged, receiver, later);
    connect(&instance(), &DataEvents::accountChanged, receiver, later);
}

}  // namespace hv
