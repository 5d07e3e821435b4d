#include "masters/Balances.h"

#include "masters/AccountStore.h"

#include "data/Schema.h"
#include "masters/WholeDays.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace hv {

namespace {


double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Opening column plus the Ledger sum of one account over the rows of `cond` and the date test.
std::optional<Amount> balanceOf(qint64 id, const QString& openingColumn, const QString& cond, const QString& dateOp,
                                const QDate& date) {
    if (id == 0)
        return std::nullopt;
    QString where = QStringLiteral("L.AccountID = A.AccountID AND L.EntryDate %1 ?").arg(dateOp);
    if (!cond.isEmpty())
        where += QStringLiteral(" AND ") + cond;
    const QString sql = QStringLiteral("SELECT A.%1, (SELECT SUM(%3) FROM Ledger L WHERE %2) AS AccPaise "
                                       "FROM Account A WHERE A.AccountID = ?")
                            .arg(openingColumn, where, storedPaiseCall(QStringLiteral("L.Amount1")));
    QSqlQuery q = exec(companyDb(), sql, {isoDate(date), id});
    if (!q.next())
        return std::nullopt;
    // Each line is taken to paise as the program reads it, as the kept sums take it; the opening
    // as stored is added to their sum and rounded once with it, as the cached balance is: an
    // opening of an older file may hold a thousandth.
    return Amount::fromStored(round15(num(q.value(0)) + double(q.value(1).toLongLong()) / 100.0));
}


// A month's first day, as stored dates compare.
QString monthStart(const QDate& d) { return isoDate(QDate(d.year(), d.month(), 1)); }

// Adds each account's main-book lines that `condition` takes (its values bound from `params`) to
// `sums`, with the sign given; read from the narrow date index alone.
void addMainBookLines(const QSqlDatabase& db, QHash<qint64, qint64>& sums, const QString& condition,
                      const QVariantList& params, int sign) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT AccountID, SUM(%2) FROM Ledger "
                             "INDEXED BY ixLedgerDateCover WHERE %1 AND COALESCE(ON5, 0) = 0 "
                             "GROUP BY AccountID")
                  .arg(condition, storedPaiseCall(QStringLiteral("Amount1"))));
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw DbError(q.lastError().text(), q.lastQuery());
    while (q.next())
        sums[q.value(0).toLongLong()] += sign * q.value(1).toLongLong();
}

// Each account's main-book lines dated after `asOn`, in paise. The whole months after the day's
// month come from the kept month sums; the rest of the day's month is read from its lines, or,
// when the day is early in its month, taken as the month's kept sum less the lines up to the day,
// whichever reads fewer days. At the year end there is nothing after the day to read. A line whose
// date is no whole day is read by itself (see WholeDays.h): taken out of the kept months it stands
// in and counted when its date compares after the day.
QHash<qint64, qint64> mainBookAfter(const QSqlDatabase& db, const QDate& asOn) {
    QHash<qint64, qint64> later;
    const QString month = asOn.toString(QStringLiteral("yyyy-MM"));
    const int daysAfter = asOn.daysInMonth() - asOn.day();
    const bool fromMonthSum = daysAfter > asOn.day();
    const QString keptAfter = fromMonthSum ? QStringLiteral(">=") : QStringLiteral(">");
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT AccountID, Paise FROM LedgerBookMonthSums WHERE Month %1 ?").arg(keptAfter));
        q.addBindValue(month);
        if (!q.exec())
            throw DbError(q.lastError().text(), q.lastQuery());
        while (q.next())
            later[q.value(0).toLongLong()] += q.value(1).toLongLong();
    }
    const bool odd = anyOddLedgerDate(db);
    const QString wholeDays = odd ? QStringLiteral(" AND NOT ") + oddDateCondition(QStringLiteral("EntryDate")) : QString();
    const QString nextMonth = monthStart(asOn.addMonths(1));
    if (fromMonthSum)
        addMainBookLines(db, later, QStringLiteral("EntryDate >= ? AND EntryDate <= ?") + wholeDays,
                         {monthStart(asOn), isoDate(asOn)}, -1);
    else
        addMainBookLines(db, later, QStringLiteral("EntryDate > ? AND EntryDate < ?") + wholeDays,
                         {isoDate(asOn), nextMonth}, 1);
    if (odd) {
        const QString oddDates = oddDateCondition(QStringLiteral("EntryDate"));
        addMainBookLines(db, later, oddDates + QStringLiteral(" AND substr(EntryDate, 1, 7) COLLATE BINARY %1 ?").arg(keptAfter),
                         {month}, -1);
        addMainBookLines(db, later, oddDates + QStringLiteral(" AND EntryDate > ?"), {isoDate(asOn)}, 1);
    }
    return later;
}

}  // namespace

double round15(double value) {
    if (!std::isfinite(value))
        return 0.0;
    return QString::number(value, 'g', 15).toDouble();
}

QString bookCondition(Book book, const QString& alias) {
    switch (book) {
    case Book::Main:
        return QStringLiteral("(%1.ON5=0 OR %1.ON5 IS NULL)").arg(alias);
    case Book::Second:
        return QStringLiteral("(%1.ON5=1)").arg(alias);
    case Book::Full:
        break;
    }
    return QString();
}

std::optional<Amount> GetBalanceAsOn(qint64 accountId, const QDate& asOn) {
    try {
        return balanceOf(accountId, QStringLiteral("OpBal1"), QString(), QStringLiteral("<="), asOn);
    } catch (const std::exception& e) {
        Msg::error(e);
        return std::nullopt;
    }
}

std::optional<Amount> GetOpeningBalance(qint64 accountId, Book book, const QDate& date) {
    try {
        const QString opening = book == Book::Second ? QStringLiteral("MyOpBal1") : QStringLiteral("OpBal1");
        return balanceOf(accountId, opening, bookCondition(book, QStringLiteral("L")), QStringLiteral("<"), date);
    } catch (const std::exception& e) {
        Msg::error(e);
        return std::nullopt;
    }
}

void RefreshMasterBalance(qint64 id) { RefreshMasterBalances({id}); }

void RefreshMasterBalances(const QList<qint64>& ids) {
    QList<qint64> keys;
    for (qint64 id : ids)
        if (id != 0)
            keys << id;
    if (keys.isEmpty())
        return;
    QSqlDatabase db = companyDb();
    // The balance of one account as stored: the opening as stored (a thousandth of an older file
    // with it) plus the live lines' sum, which the Ledger triggers keep up; an account whose sum is
    // not known yet gets it counted once here. Written from the REAL as before, not from paise.
    const auto balanceOf = [&db](const QVariant& key, const QVariant& opBal, QVariant& paise) {
        if (paise.isNull())
            paise = scalar(db,
                           QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Ledger WHERE AccountID = ? AND "
                                          "COALESCE(ON5, 0) = 0")
                               .arg(storedPaiseCall(QStringLiteral("Amount1"))),
                           {key});
        return round15(num(opBal) + double(paise.toLongLong()) / 100.0);
    };
    const QString update = QStringLiteral("UPDATE Account SET Amount1 = ?, LedgerPaise = ? WHERE AccountID = ?");
    constexpr qsizetype kFew = 8;
    if (keys.size() > kFew) {
        // A month's draw dues touch thousands of members: the accounts are read together and
        // written by one statement prepared once for them.
        const QHash<qint64, QVariantList> held = accountColumnsByKey(db, keys, QStringLiteral("OpBal1, LedgerPaise"));
        RepeatedWrite write(db, update);
        for (qint64 key : keys) {
            const auto it = held.constFind(key);
            if (it == held.constEnd())
                continue;
            QVariant paise = it.value().value(1);
            const double balance = balanceOf(key, it.value().value(0), paise);
            write.run({balance, paise.toLongLong(), key});
        }
        return;
    }
    // A few accounts, one after the other, each of the two statements prepared once.
    QSqlQuery read(db);
    read.setForwardOnly(true);
    if (!read.prepare(QStringLiteral("SELECT AccountID, OpBal1, LedgerPaise FROM Account WHERE AccountID = ?")))
        throw DbError(read.lastError().text(), read.lastQuery());
    QSqlQuery write(db);
    if (!write.prepare(update))
        throw DbError(write.lastError().text(), write.lastQuery());
    for (qint64 id : keys) {
        read.bindValue(0, id);
        if (!read.exec())
            throw DbError(read.lastError().text(), read.lastQuery());
        if (!read.next()) {
            read.finish();
            continue;
        }
        const QVariant key = read.value(0);
        const QVariant opBal = read.value(1);
        QVariant paise = read.value(2);
        read.finish();
        const double balance = balanceOf(key, opBal, paise);
        write.bindValue(0, balance);
        write.bindValue(1, paise.toLongLong());
        write.bindValue(2, key);
        if (!write.exec())
            throw DbError(write.lastError().text(), write.lastQuery());
    }
}

bool UpdateMasterBalance(qint64 accountId) {
    try {
        RefreshMasterBalance(accountId);
        return true;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
}

std::optional<QHash<qint64, double>> MasterBalancesAsOn(const QDate& asOn) {
    try {
        QSqlDatabase db = companyDb();
        // Read as one: the accounts and the lines after the day belong to the same moment.
        Transaction tx(db);
        // Each account's live lines are summed in LedgerPaise (kept up by the Ledger triggers); an
        // account whose sum is not known yet has it counted here, without writing it. The balance as
        // on the day is that sum less the lines dated after the day (see mainBookAfter).
        const QHash<qint64, qint64> later = mainBookAfter(db, asOn);
        QSqlQuery accounts(db);
        accounts.setForwardOnly(true);
        if (!accounts.exec(QStringLiteral("SELECT AccountID, OpBal, DC, COALESCE(LedgerPaise, %1) FROM Account")
                               .arg(schema::accountLinePaiseSql())))
            throw DbError(accounts.lastError().text(), accounts.lastQuery());
        // The balances as a stored balance holds them: the opening as stored (a thousandth of an
        // older file kept) plus the lines' paise.
        QHash<qint64, double> out;
        while (accounts.next()) {
            const qint64 id = accounts.value(0).isNull() ? 0 : qint64(accounts.value(0).toDouble());
            const double opBal = num(accounts.value(1));
            const double accBal = double(accounts.value(3).toLongLong() - later.value(id)) / 100.0;
            out.insert(id, round15(accounts.value(2).toString() == QLatin1String("D") ? opBal + accBal : accBal - opBal));
        }
        accounts.finish();
        tx.commit();
        return out;
    } catch (const std::exception& e) {
        Msg::error(e);
        return std::nullopt;
    }
}

}  // namespace hv
