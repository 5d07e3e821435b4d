/*
 * Builds the activity log as a list of logins, each holding its own entries. One query fetches the
 * logins and their user names, a second fetches the activity rows, and a hash from login number to
 * list position joins the two in memory, so the number of queries does not grow with the log.
 * Entries are appended as they arrive, so the second query's sort order is the order shown.
 */
#include "diary/Timeline.h"

#include "app/Helpers.h"
#include "platform/Home.h"

#include "platform/Db.h"

#include <QHash>
#include <QSqlQuery>

namespace hv {

QString deletedUserName(const QString& userId) {
    return QStringLiteral("(deleted user %1)").arg(userId);
}

QVector<TimelineLogin> readTimeline(const QSqlDatabase& db) {
    // Two statements for the whole log: the logins with activity (and their users), then the
    // activity rows that match a login and its user.
    QSqlQuery q = exec(db,
                       QStringLiteral(
                           "SELECT l.LoginNo, l.UserID, l.LoginDateTime, l.LogOut, "
                           "(SELECT u.UserName FROM Users u WHERE CAST(u.UserID AS TEXT) = l.UserID LIMIT 1), "
                           "EXISTS (SELECT 1 FROM Users u WHERE CAST(u.UserID AS TEXT) = l.UserID) "
                           "FROM Login l WHERE l.LoginNo IN (SELECT CAST(LoginNo AS INTEGER) FROM TimeLine) "
                           "ORDER BY l.LoginNo DESC"));
    QVector<TimelineLogin> out;
    // Holds positions, not pointers, because appending to the vector may move its elements.
    QHash<qint64, int> byLogin;
    while (q.next()) {
        TimelineLogin login;
        login.loginNo = q.value(0).toLongLong();
        login.userId = q.value(1).toString();
        login.loginAt = dateTimeFromIso(q.value(2));
        login.logOut = dateTimeFromIso(q.value(3));
        // Column 5 says whether the user exists at all, so a user whose name is empty is not
        // mistaken for a deleted one.
        login.userName = q.value(5).toBool() ? q.value(4).toString() : deletedUserName(login.userId);
        byLogin.insert(login.loginNo, int(out.size()));
        out << login;
    }
    // User ids match without regard to letter case here, and the cast compares login numbers as
    // integers. The rowid keeps entries of one date in the order written.
    QSqlQuery e = exec(db,
                       QStringLiteral(
                           "SELECT l.LoginNo, t.EntryDate, t.EntryTime, t.TransactionType, t.ActionTaken, t.OT2, "
                           "t.Description, t.TotalAmount FROM TimeLine t "
                           "JOIN Login l ON l.LoginNo = CAST(t.LoginNo AS INTEGER) AND lower(t.UserID) = lower(l.UserID) "
                           "ORDER BY l.LoginNo DESC, t.EntryDate, t.rowid"));
    while (e.next()) {
        auto it = byLogin.constFind(e.value(0).toLongLong());
        // The two queries run separately, so a row whose login the first did not return is
        // skipped.
        if (it == byLogin.constEnd())
            continue;
        TimelineEntry row;
        row.entryDate = dateFromIso(e.value(1));
        row.time = e.value(2).toString();
        row.kind = e.value(3).toString();
        row.action = e.value(4).toString();
        row.number = e.value(5).toString();
        row.description = e.value(6).toString();
        row.amount = Amount::fromStored(e.value(7));
        out[it.value()].entries << row;
    }
    return out;
}

QString timelineCsv(const QStringList& headings, const QVector<QStringList>& rows) { return gridCsv(headings, rows); }

}  // namespace hv
