#pragma once
// One notice of changed data. The writers raise it once their transaction has committed (when the
// save joined a caller's transaction, once that outer one has committed; nothing is raised for a
// save that rolled back), so that open lists and detail panes showing the data can reload.
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <functional>

class QSqlDatabase;

namespace hv {

class DataEvents : public QObject {
    Q_OBJECT
public:
    // Regrouped: only the copies its lines hold of their accounts' groups changed (a group renamed
    // or moved, an account moved to another group), nothing a list of vouchers shows.
    enum class Change { Saved, Replaced, Removed, Regrouped };
    Q_ENUM(Change)

    // A voucher a notice tells of: its key, its kind (TransactionType), what became of it, and the
    // accounts its lines stood on before the change or stand on after it (none told: any account).
    struct ChangedVoucher {
        qint64 voucherId = 0;
        QString kind;
        Change change = Change::Replaced;
        QVector<qint64> accounts = {};
        bool operator==(const ChangedVoucher&) const = default;
    };

    // What a list shows, for judging which notices touch it: the vouchers of its kinds (or of every
    // kind), and the lines of its accounts; a list that shows the lines' groups is touched by a
    // change of their group copies too (Regrouped).
    struct Reach {
        QStringList kinds = {};
        bool everyKind = false;
        QSet<qint64> accounts = {};
        bool groups = false;
    };

    static DataEvents& instance();

    // Raised by the writers: at once when no transaction is open on db, otherwise after its commit.
    static void accountChangedAfterCommit(const QSqlDatabase& db, qint64 accountId, Change change);
    // An account saved under another name (letter case too): raised with its accountChanged.
    static void accountRenamedAfterCommit(const QSqlDatabase& db, qint64 accountId, const QString& from,
                                          const QString& to);
    // Many accounts written by one save (an import): one notice for all of them.
    static void accountsChangedAfterCommit(const QSqlDatabase& db, const QVector<qint64>& accountIds);
    // A voucher written: told with every other voucher written in the same transaction, in one
    // notice after its commit (at once when none is open), so that a save of many vouchers makes
    // an open window read its data again once, not once for each voucher.
    static void voucherChangedAfterCommit(const QSqlDatabase& db, qint64 voucherId, const QString& kind,
                                          Change change, const QSet<qint64>& accounts = {});
    // Many vouchers written together (a rename rewriting their lines): the same, for all of them.
    static void vouchersChangedAfterCommit(const QSqlDatabase& db, const QVector<ChangedVoucher>& vouchers);
    // Whether a notice's vouchers touch a list: one of them is of the kind the list shows, or is
    // one of the vouchers it lists, other than by its lines' group copies alone (Regrouped).
    static bool touches(const QVector<ChangedVoucher>& changed, const QString& kind, const QSet<qint64>& listed);
    // The same for a list of several kinds.
    static bool touches(const QVector<ChangedVoucher>& changed, const QStringList& kinds, const QSet<qint64>& listed);
    // Whether a notice touches a list of that reach: a voucher of one of its kinds (every kind: any
    // voucher), one with a line on one of its accounts (or telling no accounts), or one it lists;
    // a change of the group copies alone only where the list shows groups.
    static bool touches(const QVector<ChangedVoucher>& changed, const Reach& reach, const QSet<qint64>& listed);
    // Raised by the writers of loan types and plans (the rows of LoanMaster) as above.
    static void loanTypesChangedAfterCommit(const QSqlDatabase& db);
    // Raised by the bank reconciliation's writers of a clearing date (a line's own, or a carried
    // line's) as above.
    static void clearingChangedAfterCommit(const QSqlDatabase& db);
    // Raised by the options' saves once the record has been read again.
    static void optionsChangedNow() { Q_EMIT instance().optionsChanged(); }

    // Runs refresh once after each turn of notices of changed accounts or vouchers (several
    // notices of one save refresh once), on the event loop, as long as receiver lives: for labels
    // and figures a window shows of data others write.
    static void follow(QObject* receiver, std::function<void()> refresh);

Q_SIGNALS:
    // An account was saved (new: Saved, changed: Replaced) or removed.
    void accountChanged(qint64 accountId, hv::DataEvents::Change change);
    // An account now carries the name `to` where it carried `from`.
    void accountRenamed(qint64 accountId, const QString& from, const QString& to);
    // Accounts were saved or changed together (an import).
    void accountsChanged(const QVector<qint64>& accountIds);
    // Vouchers were posted, replaced or removed, all in one transaction, in the order written.
    void vouchersChanged(const QVector<hv::DataEvents::ChangedVoucher>& vouchers);
    // The company's options were saved.
    void optionsChanged();
    // A loan type or a plan was added, changed or deleted.
    void loanTypesChanged();
    // A bank line's clearing date was given, changed or taken away.
    void clearingChanged();
};

}  // namespace hv
