#pragma once
// Account groups (AccountsGroup): the two-level group tree, its lookups, the parent columns an
// account copies from its group, and the group master's save and delete.
#include "app/DataEvents.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace hv {

// The parent shown for a primary group, which hangs under none.
inline const QString kNA = QStringLiteral("N.A.");

// A save or delete refused for a reason the user is told (message box text and title).
class MasterRefusal : public std::runtime_error {
public:
    explicit MasterRefusal(const QString& text, const QString& title = QString())
        : std::runtime_error(text.toStdString()), m_text(text), m_title(title) {}
    QString text() const { return m_text; }
    QString title() const { return m_title; }

private:
    QString m_text;
    QString m_title;
};

struct GroupRow {
    qint64 id = 0;
    QString name;
    bool primary = false;   // PrimaryGroup "Y"
    qint64 underId = 0;     // UnderGroupID, 0 without a parent
    QString underGroup;     // UnderGroup: the parent's name or "N.A."
    QString dc;             // "D" / "C"
    QString tag;            // Tag
    QString presentation;   // OT1: "Annexure" / "Detailed"
};

// The parent columns (UnderGroupID, UnderGroupName) an account copies from its group.
struct GroupParent {
    qint64 id = 0;
    QString name;
};

// A rewrite of the copies the Ledger lines hold of an account's or group's name: `set` (its
// parameters first) on the lines `where` picks. `renamed` (with its parameters) picks the lines
// whose account name changes; empty, no line's name changes. `whereScans`: no index holds the
// condition's columns, so every line is read to find them.
struct LineRewrite {
    QString set;
    QVariantList setParams;
    QString where;
    QVariantList whereParams;
    QString renamed;
    QVariantList renamedParams;
    bool whereScans = false;
};
// Writes the rewrite, the lines read once before it, and raises one change notice (after the
// commit) for every voucher whose lines it changed, as the posting writer raises it for the
// vouchers it replaces, so that open lists of them read them again once for the whole rewrite:
// Replaced where a line's name changed, Regrouped where only group copies did. A line's group
// alone changed here is not followed by the kept month sums (see moveAccountMonthSums). The
// writer (a room above this one) cannot be called from here.
void rewriteLedgerLines(const QSqlDatabase& db, const LineRewrite& rewrite);

// The kept month sums of an account's lines moved to `groupId`, once all its lines are in that
// group (the rewrite of an account's copies).
void moveAccountMonthSums(const QSqlDatabase& db, qint64 accountId, qint64 groupId);

// Groups the program uses by number; they cannot be deleted.
bool isFixedGroup(qint64 id);

// Every group by name (ascending).
QVector<GroupRow> allGroups();
std::optional<GroupRow> groupById(qint64 id);
// The group of that name, letter case ignored (the first by key when names repeat).
std::optional<GroupRow> groupByName(const QString& name);

// What an account of `group` carries as its parent: groups 16 and 17 and every group without a
// parent carry themselves; groups 15 and 31 carry none (0 and ""); any other group its parent.
GroupParent accountParentOf(const GroupRow& group);

// The group master's entry.
struct GroupEntry {
    QString name;               // as typed; refused when empty or another group's (letter case ignored)
    bool primary = false;
    QString underGroup;         // "N.A." or a group's name
    bool annexure = false;      // OT1 "Annexure", else "Detailed"
};

// Saves a new group (updateId empty; its key above every key the year has held or given, so that a
// key freed by a delete never names another group) or replaces the group `*updateId` keeping
// every column the entry does not carry (ON1 ...). An update then rewrites the parent columns of
// the group's accounts. A parent that is the group itself or lies anywhere below it is refused.
// The user needs the Accounts Master right of the kind (Add for a new group, Modify for a
// change), else noRightText is thrown before anything is read or written.
// One transaction; refusals throw MasterRefusal, database errors DbError.
qint64 saveGroup(const GroupEntry& entry, std::optional<qint64> updateId = std::nullopt);

// Why a group cannot be deleted, or nullopt when it can.
std::optional<MasterRefusal> groupDeleteRefusal(qint64 id);
// Deletes the group row (after groupDeleteRefusal gave nothing); its key is never given again.
// Without the Accounts Master right to Delete throws MasterRefusal (noRightText), nothing deleted.
void deleteGroup(qint64 id);

}  // namespace hv
