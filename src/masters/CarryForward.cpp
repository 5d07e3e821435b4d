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

QHash<qint64, double> PreviousYearClosingBalances(const QString& previousYearFolder) {
    const QString connection = Db::uniqueName(QStringLiteral("PreviousYear"));
    QHash<qint64, double> out;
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
            const double opBal = q.value(2).isNull() ? 0.0 : q.value(2).toDouble();
            double closing = q.value(3).toString() == QLatin1String("D") ? opBal : -opBal;
            closing += q.value(4).isNull() ? 0.0 : q.value(4).toDouble();
            out.insert(q.value(0).toLongLong(), closing);
        }
    } catch (...) {
        Db::close(connection);
        throw;
    }
    Db::close(connection);
    return out;
}

std::pair<QString, QString> CarriedCellTexts(double closing) {
    const Amount amount = Amount::fromStored(closing);
    if (amount.sign() > 0)
        return {amount.format00(), Amount().format00()};
    return {Amount().format00(), (-amount).format00()};
}

}  // namespace hv
