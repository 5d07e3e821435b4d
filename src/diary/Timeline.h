#pragma once
// The activity log read login by login: every login that has activity rows, newest first, each
// with the actions recorded under it (by the entry's own date); and the log written as a
// comma-separated file.
#include "platform/Amount.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlDatabase;

namespace hv {

struct TimelineEntry {
    QDate entryDate;
    QString time;         // as stored
    QString kind;         // TransactionType
    QString action;       // "New", "Modify", "Delete"
    QString number;       // the voucher or case number; empty when none
    QString description;  // empty when none
    Amount amount;        // zero when none
};

struct TimelineLogin {
    qint64 loginNo = 0;
    QString userId;
    QString userName;     // a deleted user's login shows deletedUserName()
    QDateTime loginAt;
    QDateTime logOut;     // invalid while the login is open or when it ended without Close Company
    QVector<TimelineEntry> entries;
};

// The placeholder name of a login whose user no longer exists.
QString deletedUserName(const QString& userId);

// Every login with at least one activity row, the highest login number first; under each, the
// rows of that login and its user, by entry date (one date's rows in the order they were written).
// Throws DbError.
QVector<TimelineLogin> readTimeline(const QSqlDatabase& db);

// The grid as the export writes it: the headings, then one line a row; each text followed by a
// comma, a comma inside a text written as a blank, no quotes; lines end with CR LF.
QString timelineCsv(const QStringList& headings, const QVector<QStringList>& rows);

}  // namespace hv
