#include "masters/CarryForward.h"

#include "app/CompanyService.h"

#include "app/LoginState.h"
#include "data/AccountGroups.h"
#include "data/ResultAccount.h"
#include "data/Schema.h"
#include "masters/GroupTree.h"
#include "masters/PreviousYearFile.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QVariantMap>
#include <QSqlQuery>

#include <cmath>

namespace hv {

namespace {

const QList<AccountGroup> kProfitAndLossHeads = {AccountGroup::ProfitAndLoss,    AccountGroup::PurchaseAccounts,
                                                 AccountGroup::SalesAccounts,    AccountGroup::DirectExpenses,
                                                 AccountGroup::IndirectExpenses, AccountGroup::DirectIncomes,
                                                 AccountGroup::IndirectIncomes};

// A stored amount as the program reads a query column (Amount::fromStored), from a raw cell.
Amount carryStoredAmount(const SqlRows& r, int column) {
    switch (r.kind(column)) {
    case SqlRows::Cell::Null: return Amount();
    case SqlRows::Cell::Integer:
    case SqlRows::Cell::Real: return Amount::fromStored(r.real(column));
    case SqlRows::Cell::Text: return Amount::fromStored(r.value(column));
    }
    return Amount();
}

// A key as the program reads a query column (QVariant::toLongLong), from a raw cell.
qint64 carryStoredKey(const SqlRows& r, int column) {
    switch (r.kind(column)) {
    case SqlRows::Cell::Integer: return r.integer(column);
    case SqlRows::Cell::Real: {
        // A whole number held as a real (as older files hold their keys) is that number; any
        // other real as QVariant rounds it.
        const double d = r.real(column);
        if (d == std::trunc(d) && std::abs(d) < 4.0e18)
            return qint64(d);
        break;
    }
    default: break;
    }
    return r.value(column).toLongLong();
}

// A folder as the walk compares it: its canonical form when it exists.
QString earlierFolderKey(const QString& folder) {
    const QFileInfo info(QDir::cleanPath(folder));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

struct CarryLineSums {
    Amount debits, credits;
};

}  // namespace

bool IsProfitAndLossGroup(const GroupTree& groups, qint64 accountsGroupId) {
    const StatementHead place = placeOfGroup(groups, accountsGroupId).head;
    if (place != StatementHead::NotClassified)
        return isProfitAndLossHead(place);
    // A chain that reaches no primary group: profit and loss when it passed Profit & Loss or a
    // group of it before it was lost. The account's own group counts even when the tree lacks it.
    QList<qint64> chain = groups.chain(accountsGroupId);
    if (chain.isEmpty())
        chain << accountsGroupId;
    for (qint64 g : chain)
        for (AccountGroup head : kProfitAndLossHeads)
            if (isGroup(g, head))
                return true;
    return false;
}

Amount closingBalance(Amount opBal, const QString& dc, Amount ledgerDebits, Amount ledgerCredits) {
    return (isDebit(dc) ? opBal : -opBal) + ledgerDebits - ledgerCredits;
}

Amount NextYearOpening(Amount closing, bool profitAndLoss) { return profitAndLoss ? Amount() : closing; }

Amount YearResult(const QVector<YearEndAccount>& accounts) {
    Amount result;
    for (const YearEndAccount& a : accounts)
        if (a.profitAndLoss)
            result += a.closing;
    return result;
}

QHash<qint64, Amount> NextYearOpenings(const QVector<YearEndAccount>& accounts, bool resultAccountHere) {
    QHash<qint64, Amount> out;
    out.reserve(accounts.size() + 1);
    Amount broughtForward;
    for (const YearEndAccount& a : accounts) {
        out.insert(a.id, a.opening());
        if (a.resultAccount)
            broughtForward = a.opening();
    }
    if (resultAccountHere)
        out.insert(kResultAccountId, broughtForward + YearResult(accounts));
    return out;
}

QVector<YearEndAccount> YearEndAccounts(const QSqlDatabase& db, const QString& schemaName) {
    const QString s = ident(schemaName);
    const GroupTree groups = GroupTree::load(db, schemaName);
    // Every line counts, whatever its date or book; a line's side is "D" exactly. Each line is
    // taken to the paisa as the program reads a stored amount (half away from zero on the decimal
    // value, so that a stored 1.005 is 1.01 and 0.29 is 0.29), then summed exactly in paise. The
    // lines are read straight from SQLite: a year holds a million of them.
    QHash<qint64, CarryLineSums> sums;
    {
        SqlRows r(db, QStringLiteral("SELECT AccountID, Amount, DC FROM %1.Ledger WHERE AccountID IS NOT NULL").arg(s));
        qint64 lastId = 0;
        CarryLineSums* sum = nullptr;
        while (r.next()) {
            const qint64 id = carryStoredKey(r, 0);
            if (!sum || id != lastId) {
                sum = &sums[id];
                lastId = id;
            }
            const Amount amount = carryStoredAmount(r, 1);
            if (r.utf8(2) == QByteArrayView("D"))
                sum->debits += amount;
            else
                sum->credits += amount;
        }
    }
    QVector<YearEndAccount> out;
    const bool stamped = columnIn(db, schemaName, QStringLiteral("Account"), QStringLiteral("AccountStamp"));
    QSqlQuery q = exec(db, QStringLiteral("SELECT AccountID, AccountName, AccountsGroupID, OpBal, DC, %2 FROM %1.Account "
                                          "WHERE AccountID IS NOT NULL ORDER BY AccountID")
                               .arg(s, stamped ? QStringLiteral("AccountStamp") : QStringLiteral("NULL")));
    while (q.next()) {
        YearEndAccount a;
        a.id = q.value(0).toLongLong();
        a.name = q.value(1).toString();
        const CarryLineSums sum = sums.value(a.id);
        a.closing = closingBalance(Amount::fromStored(q.value(3)), q.value(4).toString(), sum.debits, sum.credits);
        a.profitAndLoss = IsProfitAndLossGroup(groups, q.value(2).toLongLong());
        a.resultAccount = a.id == kResultAccountId && !q.value(5).isNull() && q.value(5).toLongLong() == kResultAccountStamp;
        out.append(a);
    }
    return out;
}

QString PreviousYearDatabaseFile(const QString& previousYearFolder) {
    return QDir::cleanPath(previousYearFolder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
}

QString EarlierYear::displayText() const { return formatDate(start) + QStringLiteral(" To ") + formatDate(end); }

void forEachEarlierYear(const std::function<bool(const EarlierYear&, const QSqlDatabase&)>& fn) {
    QSet<QString> met;
    if (!login().CompanyFolder.isEmpty())
        met.insert(earlierFolderKey(login().CompanyFolder));
    QString folder = login().PreviousYearFolder.trimmed();
    while (!folder.isEmpty()) {
        const QString key = earlierFolderKey(folder);
        if (met.contains(key) || !QFileInfo(PreviousYearDatabaseFile(folder)).isFile())
            return;
        met.insert(key);
        const QString connection = Db::uniqueName(QStringLiteral("EarlierYear"));
        bool goOn = false;
        QString next;
        try {
            QSqlDatabase db = Db::open(connection, PreviousYearDatabaseFile(folder), true);
            EarlierYear year;
            year.folder = QDir::cleanPath(folder);
            const QVariantMap fy = firstRow(db, QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
            year.start = dateFromIso(fy.value(QStringLiteral("StartDate")));
            year.end = dateFromIso(fy.value(QStringLiteral("EndDate")));
            next = previousYearFolderOf(previousYearLink(db), folder);
            goOn = fn(year, db);
        } catch (...) {
            Db::close(connection);
            throw;
        }
        Db::close(connection);
        if (!goOn)
            return;
        folder = next;
    }
}

std::pair<QString, QString> CarriedCellTexts(Amount amount) {
    if (amount.sign() > 0)
        return {amount.format00(), Amount().format00()};
    return {Amount().format00(), (-amount).format00()};
}

}  // namespace hv
