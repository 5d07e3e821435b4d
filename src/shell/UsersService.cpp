#include "shell/UsersService.h"

#include "app/CompanyService.h"
#include "app/Rights.h"
#include "platform/Db.h"

#include <QVariantMap>

namespace hv {

namespace {


const QString kDuplicate = QStringLiteral("This User Name already exists. Enter another User Name.");
const QString kLastSuperUser =
    QStringLiteral("This is the last SUPER USER of the company. The company must keep one SUPER USER.");
const QString kNoUser = QStringLiteral("Select a User from the List of Users first.");

void refuseDuplicate(const QString& name, qint64 ownId) {
    QVariant other = scalar(companyDb(), QStringLiteral("SELECT UserID FROM Users WHERE upper(UserName) = upper(?) AND UserID <> ?"),
                            {name, ownId});
    if (other.isValid())
        throw UserRefused(kDuplicate);
}

// Refuses a change that leaves the company without a SUPER USER: the stored user is one, his
// new position is not, and no other user holds it. Each is judged as the login judges him
// (isSuperUserPosition): a user stored as "Super User" is no SUPER USER that the company keeps.
void refuseLastSuperUser(const StoredUser& stored, const QString& newPosition) {
    if (!stored.exists || !isSuperUserPosition(stored.UserPosition) || isSuperUserPosition(newPosition))
        return;
    for (const QVariantMap& other :
         rows(companyDb(), QStringLiteral("SELECT UserPosition FROM Users WHERE UserID <> ?"), {stored.UserID}))
        if (isSuperUserPosition(other.value(QStringLiteral("UserPosition")).toString()))
            return;
    throw UserRefused(kLastSuperUser);
}

// Writes the Users row of a save: inserted for a new key, else the edited columns updated (the
// columns this window does not carry keep their values).
void writeUser(qint64 userId, bool isNew, const QVariantMap& columns, const QString& password) {
    QVariantMap values = columns;
    if (!password.isEmpty()) {
        values.insert(QStringLiteral("Password"), HashPassword(password));
        values.insert(QStringLiteral("Password1"), QVariant());  // no second copy, no clear text left behind
    }
    if (isNew) {
        values.insert(QStringLiteral("UserID"), userId);
        insertRow(companyDb(), QStringLiteral("Users"), values);
        return;
    }
    updateRow(companyDb(), QStringLiteral("Users"), values, QStringLiteral("UserID"), userId);
}

// The checks of a save, made inside its transaction: a new user (no stored user userId) needs a
// password no longer than the login takes, the name must be free and the change must leave a SUPER USER. Returns the key the
// save writes under and whether it is a new user.
std::pair<qint64, bool> checkSave(qint64 userId, const QString& name, const QString& newPosition, const QString& password) {
    StoredUser stored = userId > 0 ? users::Find(userId) : StoredUser();
    const bool isNew = !stored.exists;
    if (isNew && password.isEmpty())
        throw UserRefused(QStringLiteral("Enter Password"));
    if (password.size() > kPasswordMaxLength)
        throw UserRefused(passwordTooLongText());
    const qint64 id = userId > 0 ? userId : users::NextUserID();
    refuseDuplicate(name, id);
    refuseLastSuperUser(stored, newPosition);
    return {id, isNew};
}

// The checks of a deletion, made inside its transaction: the user exists and is not the last
// SUPER USER.
void checkDelete(qint64 userId) {
    StoredUser stored = users::Find(userId);
    if (!stored.exists)
        throw UserRefused(kNoUser);
    refuseLastSuperUser(stored, QString());
}

}  // namespace

const QStringList& RightsEntries() {
    // The eight entry rows, the four menu rows, "Accounts" (app/Rights.h names the nine), then the
    // Utilities box's row, which the login reads as it stands.
    static const QStringList entries = [] {
        QStringList e;
        for (const RightsAreaDef& d : RightsAreas())
            if (d.row != RightsArea::Accounts)
                e << QString::fromUtf8(d.entry);
        e << QStringLiteral("Masters Menu") << QStringLiteral("Entries Menu") << QStringLiteral("Reports Menu")
          << QStringLiteral("Financial Reports") << rightsEntry(RightsArea::Accounts) << QStringLiteral("Utilities Menu");
        return e;
    }();
    return entries;
}

namespace users {

qint64 NextUserID() { return nextKey(companyDb(), QStringLiteral("Users"), QStringLiteral("UserID")); }

StoredUser Find(qint64 userId) {
    StoredUser u;
    QVariantMap row = firstRow(companyDb(), QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users WHERE UserID = ?"),
                               {userId});
    if (row.isEmpty())
        return u;
    u.exists = true;
    u.UserID = row.value(QStringLiteral("UserID")).toLongLong();
    u.UserName = row.value(QStringLiteral("UserName")).toString();
    u.UserPosition = row.value(QStringLiteral("UserPosition")).toString();
    return u;
}

QVector<UserListRow> List(const QString& prefix) {
    QVector<QVariantMap> found =
        prefix.isEmpty()
            ? rows(companyDb(), QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users ORDER BY UserName COLLATE NOCASE, UserID"))
            : rows(companyDb(),
                   QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users WHERE UserName LIKE ? ESCAPE '\\' "
                                  "ORDER BY UserName COLLATE NOCASE, UserID"),
                   {likePrefix(prefix)});
    QVector<UserListRow> out;
    out.reserve(found.size());
    for (const QVariantMap& r : found)
        out.push_back({r.value(QStringLiteral("UserID")).toLongLong(), r.value(QStringLiteral("UserName")).toString(),
                       r.value(QStringLiteral("UserPosition")).toString()});
    return out;
}

qint64 SaveProfile(qint64 userId, const QString& name, const QString& password, const QVector<RightsRow>& rows,
                   bool* changed) {
    if (name.isEmpty())
        throw UserRefused(QStringLiteral("Enter User Name"));
    Transaction tx(companyDb());
    const auto [id, isNew] = checkSave(userId, name, name, password);

    // The user's rights rows, whatever name they were stored under.
    exec(companyDb(), QStringLiteral("DELETE FROM UserProfile WHERE PositionID = ?"), {id});
    writeUser(id, isNew,
              {{QStringLiteral("UserName"), name},
               {QStringLiteral("UserFullName"), name},
               {QStringLiteral("UserPosition"), name}},
              password);
    for (const RightsRow& r : rows) {
        QVariantMap values{{QStringLiteral("PositionID"), id},
                           {QStringLiteral("Position1"), name},
                           {QStringLiteral("Entry"), r.Entry}};
        const std::pair<const char*, const QString*> cols[] = {
            {"Add1", &r.Add1}, {"Modify1", &r.Modify1}, {"Delete1", &r.Delete1}, {"View1", &r.View1}, {"Print1", &r.Print1}};
        for (const auto& [col, value] : cols)
            if (!value->isNull())
                values.insert(QString::fromUtf8(col), *value);
        insertRow(companyDb(), QStringLiteral("UserProfile"), values);
    }
    tx.commit();
    if (changed)
        *changed = !isNew;
    return id;
}

QVector<RightsRow> LoadProfile(qint64 userId) {
    QVector<RightsRow> out;
    for (const QVariantMap& r :
         rows(companyDb(), QStringLiteral("SELECT * FROM UserProfile WHERE PositionID = ? ORDER BY rowid"), {userId})) {
        RightsRow row;
        row.Entry = r.value(QStringLiteral("Entry")).toString();
        row.Add1 = r.value(QStringLiteral("Add1")).toString();
        row.Modify1 = r.value(QStringLiteral("Modify1")).toString();
        row.Delete1 = r.value(QStringLiteral("Delete1")).toString();
        row.View1 = r.value(QStringLiteral("View1")).toString();
        row.Print1 = r.value(QStringLiteral("Print1")).toString();
        out.push_back(row);
    }
    return out;
}

void DeleteProfile(qint64 userId) {
    Transaction tx(companyDb());
    checkDelete(userId);
    exec(companyDb(), QStringLiteral("DELETE FROM UserProfile WHERE PositionID = ?"), {userId});
    exec(companyDb(), QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {userId});
    tx.commit();
}

qint64 Save(qint64 userId, const QString& name, const QString& position, const QString& password, bool* changed) {
    if (name.isEmpty())
        throw UserRefused(QStringLiteral("Enter User Name"));
    if (position.isEmpty())
        throw UserRefused(QStringLiteral("Select Position"));
    Transaction tx(companyDb());
    const auto [id, isNew] = checkSave(userId, name, position, password);
    writeUser(id, isNew, {{QStringLiteral("UserName"), name}, {QStringLiteral("UserPosition"), position}}, password);
    tx.commit();
    if (changed)
        *changed = !isNew;
    return id;
}

void Delete(qint64 userId) {
    Transaction tx(companyDb());
    checkDelete(userId);
    exec(companyDb(), QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {userId});
    tx.commit();
}

QStringList Positions() {
    QStringList out;
    for (const QVariantMap& r :
         rows(companyDb(), QStringLiteral("SELECT PositionName FROM Position1 ORDER BY PositionName COLLATE NOCASE")))
        out << r.value(QStringLiteral("PositionName")).toString();
    return out;
}

}  // namespace users
}  // namespace hv
