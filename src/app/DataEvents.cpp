#include "app/DataEvents.h"

#include "platform/Db.h"

#include <QTimer>
#include <memory>

namespace hv {

DataEvents& DataEvents::instance() {
    static DataEvents events;
    return events;
}

void DataEvents::accountChangedAfterCommit(const QSqlDatabase& db, qint64 accountId, Change change) {
    Transaction::afterCommit(db, [accountId, change] { Q_EMIT instance().accountChanged(accountId, change); });
}

void DataEvents::accountsChangedAfterCommit(const QSqlDatabase& db, const QVector<qint64>& accountIds) {
    if (accountIds.isEmpty())
        return;
    Transaction::afterCommit(db, [accountIds] { Q_EMIT instance().accountsChanged(accountIds); });
}

void DataEvents::voucherChangedAfterCommit(const QSqlDatabase& db, qint64 voucherId, const QString& kind,
                                           Change change) {
    Transaction::afterCommit(db, [voucherId, kind, change] {
        Q_EMIT instance().voucherChanged(voucherId, kind, change);
    });
}

void DataEvents::loanTypesChangedAfterCommit(const QSqlDatabase& db) {
    Transaction::afterCommit(db, [] { Q_EMIT instance().loanTypesChanged(); });
}

void DataEvents::follow(QObject* receiver, std::function<void()> refresh) {
    auto queued = std::make_shared<bool>(false);
    auto later = [receiver, queued, refresh = std::move(refresh)] {
        if (*queued)
            return;
        *queued = true;
        QTimer::singleShot(0, receiver, [queued, refresh] {
            *queued = false;
            refresh();
        });
    };
    connect(&instance(), &DataEvents::voucherChanged, receiver, later);
    connect(&instance(), &DataEvents::accountChanged, receiver, later);
}

}  // namespace hv
