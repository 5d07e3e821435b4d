#include "masters/CarryForward.h"

#include "data/Schema.h"
#include "masters/OpeningBalances.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QDir>

namespace hv {

bool IsRevenueOrExpenseGroup(qint64 accountsGroupId) { return accountsGroupId >= 22 && accountsGroupId <= 27; }

QString PreviousYearDatabaseFile(const QString& previousYearFolder) {
    return QDir::cleanPath(previousYearFolder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
}

QHash<qint64, Amount> PreviousYearClosingBalances(const QString& previousYearFolder) {
    const QString connection = Db::uniqueName(QStringLiteral("PreviousYear"));
    QHash<qint64, Amount> out;
    try {
        QSqlDatabase db = Db::open(connection, PreviousYearDatabaseFile(previousYearFolder), true);
        // One pass over the accounts with their ledger sums; the grid picks the rows it lists.
        QSqlQuery q = exec(db,
                           QStringLiteral("SELECT a.AccountID, a.AccountsGroupID, a.OpBal, a.DC, "
                                          "(SELECT SUM(CASE WHEN l.DC = 'D' THEN IFNULL(l.Amount,0) "
                                          "ELSE -IFNULL(l.Amount,0) END) FROM Ledger l "
                                          "WHERE l.AccountID = a.AccountID) AS Movement "
                                          "FROM Account a"));
        while (q.next()) {
            if (q.value(0).isNull() || IsRevenueOrExpenseGroup(q.value(1).toLongLong()))
                continue;
            // The stored REALs are added as read and taken to paise once, so a remainder below a
            // paisa in the rows rounds as it always has.
            const double opening = q.value(2).isNull() ? 0.0 : q.value(2).toDouble();
            double closing = q.value(3).toString() == QLatin1String("D") ? opening : -opening;
            closing += q.value(4).isNull() ? 0.0 : q.value(4).toDouble();
            out.insert(q.value(0).toLongLong(), Amount::fromStored(closing));
        }
    } catch (...) {
        Db::close(connection);
        throw;
    }
    Db::close(connection);
    return out;
}

std::pair<QString, QString> CarriedCellTexts(Amount amount) {
    if (amount.sign() > 0)
        return {amount.format00(), Amount().format00()};
    return {Amount().format00(), (-amount).format00()};
}

}  // namespace hv
