#pragma once
// The diary: reminders about parties (table Reminder), their store, the list between two dates
// with its print rows, and the pending reminders of a month for the scheduler. Values in, records
// out: the windows read their boxes once and hand these functions the values.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>

class QSqlDatabase;

namespace hv {

// A save or delete refused with a message for the user; nothing was written.
class ReminderRefused : public std::runtime_error {
public:
    explicit ReminderRefused(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// One stored reminder.
struct Reminder {
    qint64 id = 0;
    std::optional<qint64> accountId;  // the party's account; none when the contact named none
    QString accountName;              // as the account has it; empty when none
    QString subject;
    QDate date;
    QString notes;
    bool completed = false;  // "1" done, "0" (or empty) pending

    bool operator==(const Reminder&) const = default;
};

// What the entry window hands the store: the contact as typed and the fields.
struct ReminderInput {
    QString contact;
    QString subject;
    QDate date;
    QString notes;
    bool completed = false;
};

// The subject box takes at most this many characters.
inline constexpr int kReminderSubjectLength = 50;

// The names of the parties a reminder is about: the accounts of the sundry debtors and sundry
// creditors and of the groups below them at any depth, by name. Throws DbError.
QStringList reminderParties(const QSqlDatabase& db);

// The key the next new reminder takes: the largest stored + 1 (1 for none).
qint64 nextReminderId(const QSqlDatabase& db);

// The stored reminder of that key; nullopt when there is none.
std::optional<Reminder> readReminder(const QSqlDatabase& db, qint64 id);

// The account a contact text names: its name compared without regard to letter case (any
// character plain). Nullopt when none; refuses (ReminderRefused) when several accounts carry it.
struct PartyMatch {
    qint64 accountId = 0;
    QString accountName;
};
std::optional<PartyMatch> findReminderParty(const QSqlDatabase& db, const QString& contact);

// Texts of the refusals.
QString reminderChangedText();
QString reminderSharedNameText(const QString& name);

// The store: each call one transaction.
namespace ReminderStore {
// A new reminder under the next key; returns it as stored.
Reminder add(const QSqlDatabase& db, const ReminderInput& input);
// Replaces the reminder `loaded` under its key; refused when the stored row is no longer the one
// loaded (changed or deleted meanwhile). Returns it as stored.
Reminder update(const QSqlDatabase& db, const Reminder& loaded, const ReminderInput& input);
// Deletes the reminder `loaded`; refused as update is.
void remove(const QSqlDatabase& db, const Reminder& loaded);
}  // namespace ReminderStore

// ---- the list between two dates ----

struct ReminderListRow {
    qint64 id = 0;
    QString subject;
    QDate date;
    QString contact;
    QString mobile;   // the party's mobile; empty when none
    QString notes;
    bool completed = false;
    QString status() const;  // "Pending" or "Complete"
};

// Every reminder dated from..to (both included), done or not, earliest first (one day's in key
// order). The mobile is the party's account's (by the stored account; a reminder stored without
// one, by the name). Throws DbError.
QVector<ReminderListRow> reminderList(const QSqlDatabase& db, const QDate& from, const QDate& to);

// Fills the report table with the rows shown and the period of the two dates, all rows or none.
void printReminderList(const QVector<ReminderListRow>& rows, const QDate& from, const QDate& to);

// ---- the month scheduler ----

// The English month names, January first.
const QStringList& monthNames();
// Days of the month by its English name (compared exactly); 0 for any other text.
int DaysInMonth(const QString& monthName, int year);
// The weekday of the 1st of the month, 0 for Sunday … 6 for Saturday.
int firstWeekday(int year, int month);
// Where day d of a month whose 1st falls on weekday w sits in the six-week grid.
struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};
GridCell gridCellOfDay(int firstWeekday, int day);

// A pending reminder of the month: its date and the text the day cell takes.
struct MonthReminder {
    QDate date;
    QString subject;
    QString notes;
};
// The pending reminders dated in that month, by subject. Throws DbError.
QVector<MonthReminder> monthPendingReminders(const QSqlDatabase& db, int year, int month);
// The text of each day (index 0 = day 1): every reminder of the day put in front of the ones
// placed before it, as its subject, a line break and its notes.
QStringList dayCellTexts(int year, int month, const QVector<MonthReminder>& reminders);

}  // namespace hv
