/*
 * Reads, saves, deletes and lists the rows of the Reminder table, and works out the month grid for
 * the pending ones. Input becomes a Reminder by looking its contact up among the accounts, and
 * that record is then bound in one fixed column order. Changing or deleting needs the record as it
 * was loaded and goes ahead only while the stored row still equals it, with check and write in one
 * transaction. For a month, the pending rows are read in subject order and gathered into one text
 * per day, while the weekday of the 1st fixes each day's row and column.
 */
#include "diary/Reminders.h"

#include "data/AccountGroups.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

namespace hv {

namespace {

// The order is a contract: reminderFromQuery reads these columns by position 0 to 6, and add binds
// the key followed by reminderValues in the same order. Moving a column means changing all three.
const QString kReminderColumns = QStringLiteral("ReminderID, AccountID, AccountName, Subject, ReminderDate, Notes, Completed");

// "1" is done; "0", an empty value and anything numeric zero are pending.
bool reminderDone(const QVariant& v) {
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    // Text that is not a number counts as done, since ok is then false. So " 0.0 " is pending,
    // while "1" and "yes" are both done.
    return !(ok && n == 0.0);
}

Reminder reminderFromQuery(const QSqlQuery& q) {
    Reminder r;
    r.id = q.value(0).toLongLong();
    // A NULL account stays an empty optional instead of turning into account 0, which toLongLong
    // would give.
    if (!q.value(1).isNull())
        r.accountId = q.value(1).toLongLong();
    r.accountName = q.value(2).toString();
    r.subject = q.value(3).toString();
    r.date = dateFromIso(q.value(4));
    r.notes = q.value(5).toString();
    r.completed = reminderDone(q.value(6));
    return r;
}

// The six values after the key, in the order of both the INSERT columns and the UPDATE's SET list.
// Without an account, the id and the name are both bound as NULL.
QVariantList reminderValues(const Reminder& r) {
    return {r.accountId ? QVariant(*r.accountId) : QVariant(),
            r.accountId ? QVariant(r.accountName) : QVariant(),
            r.subject,
            isoDate(r.date),
            r.notes,
            r.completed ? QStringLiteral("1") : QStringLiteral("0")};
}

Reminder reminderFromInput(const QSqlDatabase& db, qint64 id, const ReminderInput& in) {
    Reminder r;
    r.id = id;
    // Only a contact that matches an account is kept; other typed text is dropped and the reminder
    // has no party. A name shared by several accounts throws here, before the caller has written
    // anything.
    if (std::optional<PartyMatch> party = findReminderParty(db, in.contact)) {
        r.accountId = party->accountId;
        r.accountName = party->accountName;
    }
    // Cuts the subject to the limit whatever the caller passed, so a 60-character subject is
    // stored as its first 50.
    r.subject = in.subject.left(kReminderSubjectLength);
    r.date = in.date;
    r.notes = in.notes;
    r.completed = in.completed;
    return r;
}

// Inside the caller's transaction: the stored row must still be the one the window loaded.
void checkReminderUnchanged(const QSqlDatabase& db, const Reminder& loaded) {
    // Both sides have been through the same conversion, so the comparison is of meaning, not raw
    // text: a Completed value changed from "" to "0" is no change, but a different note or date
    // is.
    const std::optional<Reminder> now = readReminder(db, loaded.id);
    if (!now || !(*now == loaded))
        throw ReminderRefused(reminderChangedText());
}

}  // namespace

QStringList reminderParties(const QSqlDatabase& db) {
    QVariantList params;
    const QList<AccountGroup> parties{AccountGroup::SundryDebtors, AccountGroup::SundryCreditors};
    // The SQL fragment and the values in params belong together, so params must go to exec just as
    // this call leaves it.
    const QString below = groupsBelowSql(parties, params);
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountName FROM Account WHERE AccountsGroupID IN (%1) "
                                      "ORDER BY AccountName")
                           .arg(below),
                       params);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

qint64 nextReminderId(const QSqlDatabase& db) { return nextKey(db, QStringLiteral("Reminder"), QStringLiteral("ReminderID")); }

std::optional<Reminder> readReminder(const QSqlDatabase& db, qint64 id) {
    QSqlQuery q = exec(db, QStringLiteral("SELECT %1 FROM Reminder WHERE ReminderID = ?").arg(kReminderColumns), {id});
    if (!q.next())
        return std::nullopt;
    return reminderFromQuery(q);
}

std::optional<PartyMatch> findReminderParty(const QSqlDatabase& db, const QString& contact) {
    // An empty contact means no party, and returning here keeps it from matching an account whose
    // name is empty.
    if (contact.isEmpty())
        return std::nullopt;
    // Two rows are enough to tell a unique name from a shared one, so the query stops there.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE lower(AccountName) = lower(?) "
                                      "ORDER BY AccountID LIMIT 2"),
                       {contact});
    if (!q.next())
        return std::nullopt;
    // Copied before the second next(), because q.value reads whichever row the query stands on.
    PartyMatch m{q.value(0).toLongLong(), q.value(1).toString()};
    if (q.next())
        throw ReminderRefused(reminderSharedNameText(contact));
    return m;
}

QString reminderChangedText() {
    return QStringLiteral("This reminder has been changed or deleted since it was opened. "
                          "Nothing was saved: open it again from the list.");
}

QString reminderSharedNameText(const QString& name) {
    return QStringLiteral("More than one account is named \"%1\". Give each a name of its own, "
                          "then save the reminder.")
        .arg(name);
}

namespace ReminderStore {

Reminder add(const QSqlDatabase& db, const ReminderInput& input) {
    Transaction tx(db);
    // The key is worked out in the same transaction as the insert that uses it. If anything
    // throws, commit is not reached.
    const Reminder r = reminderFromInput(db, nextReminderId(db), input);
    QVariantList values{r.id};
    values += reminderValues(r);
    exec(db, QStringLiteral("INSERT INTO Reminder (%1) VALUES (?,?,?,?,?,?,?)").arg(kReminderColumns), values);
    tx.commit();
    return r;
}

Reminder update(const QSqlDatabase& db, const Reminder& loaded, const ReminderInput& input) {
    Transaction tx(db);
    // The check must come before the write and inside the same transaction; otherwise another
    // user's change could be overwritten without notice.
    checkReminderUnchanged(db, loaded);
    const Reminder r = reminderFromInput(db, loaded.id, input);
    QVariantList values = reminderValues(r);
    // The key goes last because its placeholder is in the WHERE clause, after the six SET values.
    values << r.id;
    exec(db,
         QStringLiteral("UPDATE Reminder SET AccountID = ?, AccountName = ?, Subject = ?, ReminderDate = ?, "
                        "Notes = ?, Completed = ? WHERE ReminderID = ?"),
         values);
    tx.commit();
    return r;
}

void remove(const QSqlDatabase& db, const Reminder& loaded) {
    Transaction tx(db);
    checkReminderUnchanged(db, loaded);
    exec(db, QStringLiteral("DELETE FROM Reminder WHERE ReminderID = ?"), {loaded.id});
    tx.commit();
}

}  // namespace ReminderStore

// ---- list ----

QString ReminderListRow::status() const { return completed ? QStringLiteral("Complete") : QStringLiteral("Pending"); }

// The mobile is read from the account at the time of listing, not from the reminder. A reminder
// whose stored account no longer exists gets an empty mobile; it does not fall back to a search by
// name.
QVector<ReminderListRow> reminderList(const QSqlDatabase& db, const QDate& from, const QDate& to) {
    // One statement: the mobile by the stored account, or by the name for a reminder stored
    // without one (the first account of that name).
    QSqlQuery q = exec(db,
                       QStringLiteral(
                           "SELECT r.ReminderID, r.Subject, r.ReminderDate, r.AccountName, r.Notes, r.Completed, "
                           "CASE WHEN r.AccountID IS NOT NULL "
                           "THEN (SELECT a.mobile FROM Account a WHERE a.AccountID = r.AccountID) "
                           "ELSE (SELECT a.mobile FROM Account a WHERE r.AccountName <> '' "
                           "AND lower(a.AccountName) = lower(r.AccountName) ORDER BY a.AccountID LIMIT 1) END "
                           "FROM Reminder r WHERE r.ReminderDate BETWEEN ? AND ? "
                           "ORDER BY r.ReminderDate, r.ReminderID"),
                       {isoDate(from), isoDate(to)});
    QVector<ReminderListRow> out;
    while (q.next()) {
        ReminderListRow row;
        row.id = q.value(0).toLongLong();
        row.subject = q.value(1).toString();
        row.date = dateFromIso(q.value(2));
        row.contact = q.value(3).toString();
        row.notes = q.value(4).toString();
        row.completed = reminderDone(q.value(5));
        row.mobile = q.value(6).toString();
        out << row;
    }
    return out;
}

void printReminderList(const QVector<ReminderListRow>& rows, const QDate& from, const QDate& to) {
    PrintingWriter w(HeaderColumn::TINNo);
    // Each row carries the same title and period, so the heading can be taken from any of them.
    // With no rows, nothing is added before the commit.
    const QString period = formatDate(from) + QStringLiteral(" TO : ") + formatDate(to);
    for (const ReminderListRow& r : rows)
        w.addRow({{QStringLiteral("N1"), QVariant()},
                  {QStringLiteral("t1"), formatDate(r.date)},
                  {QStringLiteral("t2"), r.contact},
                  {QStringLiteral("t3"), r.mobile},
                  {QStringLiteral("t4"), r.notes},
                  {QStringLiteral("T5"), r.status()},
                  {QStringLiteral("T16"), QStringLiteral("REMINDER LIST FROM : ")},
                  {QStringLiteral("t17"), period}});
    w.commit();
}

// ---- month ----

const QStringList& monthNames() {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid. Position 0 is January, hence the shifts by one elsewhere.
    static const QStringList names{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),     QStringLiteral("April"),
        QStringLiteral("May"),     QStringLiteral("June"),     QStringLiteral("July"),      QStringLiteral("August"),
        QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

int DaysInMonth(const QString& monthName, int year) {
    // An unknown name gives -1 + 1 = 0, which falls to the default branch and returns 0 days.
    const int m = int(monthNames().indexOf(monthName)) + 1;  // exact, letter case included
    switch (m) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2: {
        // Century years are leap only when divisible by 400: 2024 and 2000 give 29 days, 1900 and
        // 2023 give 28.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    default:
        return 0;
    }
}

// Qt numbers the weekdays 1 for Monday to 7 for Sunday, and the remainder by 7 turns Sunday into
// 0. 1 February 2024 is a Thursday, giving 4. An invalid date also gives 0, so the month must be 1
// to 12.
int firstWeekday(int year, int month) { return QDate(year, month, 1).dayOfWeek() % 7; }

GridCell gridCellOfDay(int firstWeekday, int day) {
    // Counts cells from the top left, starting at 0. With the 1st on a Saturday (6), day 31 is
    // slot 36, so row 5, column 1; that is the furthest a month reaches, which is why six rows are
    // enough.
    const int slot = firstWeekday + day - 1;
    return {slot / 7, slot % 7};
}

QVector<MonthReminder> monthPendingReminders(const QSqlDatabase& db, int year, int month) {
    const QDate first(year, month, 1);
    // The month must be 1 to 12: for any other, value() gives an empty name, the day count is 0
    // and no valid last date results.
    const QDate last(year, month, DaysInMonth(monthNames().value(month - 1), year));
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT ReminderDate, Subject, Notes FROM Reminder "
                                      "WHERE Completed = '0' AND ReminderDate BETWEEN ? AND ? "
                                      "ORDER BY Subject, ReminderID"),
                       {isoDate(first), isoDate(last)});
    QVector<MonthReminder> out;
    while (q.next()) {
        const QDate d = dateFromIso(q.value(0));
        if (!d.isValid())
            continue;  // a reminder without a date has no cell
        out << MonthReminder{d, q.value(1).toString(), q.value(2).toString()};
    }
    return out;
}

QStringList dayCellTexts(int year, int month, const QVector<MonthReminder>& reminders) {
    const int days = DaysInMonth(monthNames().value(month - 1), year);
    QStringList cells;
    for (int d = 0; d < days; ++d)
        cells << QString();
    for (const MonthReminder& r : reminders) {
        // Reminders of other months are skipped, which also keeps the day index below within the
        // cells made for this month.
        if (r.date.year() != year || r.date.month() != month)
            continue;
        QString& cell = cells[r.date.day() - 1];
        // Prepending reverses the order of arrival: if subjects A and B come in that order for one
        // day, B stands above A.
        cell.prepend(r.subject + QStringLiteral("\r\n") + r.notes);
    }
    return cells;
}

}  // namespace hv
