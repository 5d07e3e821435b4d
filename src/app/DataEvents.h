#pragma once
// One notice of changed data. The writers raise it once their transaction has committed (when the
// save joined a caller's transaction, once that outer one has committed; nothing is raised for a
// save that rolled back), so that open lists and detail panes showing the data can reload.
#include <QObject>
#include <QString>
#include <QVector>
#include <QtGlobal>

class QSqlDatabase;

namespace hv {

class DataEvents : public QObject {
    Q_OBJECT
public:
    enum class Change { Saved, Replaced, Removed };
    Q_ENUM(Change)

    static DataEvents& instance();

    // Raised by the writers: at once when no transaction is open on db, otherwise after its commit.
    static void accountChangedAfterCommit(const QSqlDatabase& db, qint64 accountId, Change change);
    // Many accounts written by one save (an import): one notice for all of them.
    static void accountsChangedAfterCommit(const QSqlDatabase& db, const QVector<qint64>& accountIds);
    static void voucherChangedAfterCommit(const QSqlDatabase& db, qint64 voucherId, const QString& kind,
                                          Change change);

Q_SIGNALS:
    // An account was saved (new: Saved, changed: Replaced) or removed.
    void accountChanged(qint64 accountId, hv::DataEvents::Change change);
    // Accounts were saved or changed together (an import).
    void accountsChanged(const QVector<qint64>& accountIds);
    // A voucher of the kind (its TransactionType) was posted, replaced or removed.
    void voucherChanged(qint64 voucherId, const QString& kind, hv::DataEvents::Change change);
};

}  // namespace hv
