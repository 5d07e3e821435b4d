#pragma once
// The users of the open company and their rights rows (Users, UserProfile): the data work behind
// the rights editor frmPosition and the users window frmUsers. Every save runs in one transaction;
// passwords are stored only as hashes.
#include "app/Rights.h"
#include "platform/Msg.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace hv {

// A save or deletion refused for a reason the user can mend; message() is the text to show.
class UserRefused : public std::runtime_error {
public:
    explicit UserRefused(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Runs a save or deletion of the users windows and shows how it failed: a UserRefused in an
// information box with its message, any other failure in the standard error box. True when it
// went through.
template <class Action>
bool RunUsersAction(Action&& action) {
    try {
        action();
    } catch (const UserRefused& e) {
        Msg::info(e.message());
        return false;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    return true;
}

inline const QString kSuperUser = QStringLiteral("SUPER USER");

// The Entry values of the rights editor, in the order its save writes them.
const QStringList& RightsEntries();

struct UserListRow {
    qint64 UserID = 0;
    QString UserName;
    QString UserPosition;
};

struct StoredUser {
    qint64 UserID = 0;
    QString UserName;
    QString UserPosition;
    bool exists = false;
};

namespace users {

// Largest UserID + 1 (1 when there is no user).
qint64 NextUserID();
// The user with this key (exists false when there is none).
StoredUser Find(qint64 userId);
// Every user in name order (case ignored), or those whose name begins with prefix.
QVector<UserListRow> List(const QString& prefix = QString());

// Rights editor save: a new user (userId 0) or a change of user userId. The user becomes his own
// position (UserName, UserFullName, UserPosition = name) and his rights rows are replaced by rows
// (PositionID = his UserID, Position1 = name). An empty password keeps the stored one on a change;
// a new user needs one. Returns the UserID. Throws UserRefused (duplicate name, last SUPER USER)
// or DbError; nothing is written then. A user no longer stored is added again under his key (with a
// password); changed, when given, says whether a stored user was changed.
qint64 SaveProfile(qint64 userId, const QString& name, const QString& password, const QVector<RightsRow>& rows,
                   bool* changed = nullptr);
// The rights rows of a user, in the order stored.
QVector<RightsRow> LoadProfile(qint64 userId);
// Rights editor delete: the user's rights rows and his Users row. Throws UserRefused when the
// user does not exist or is the last SUPER USER.
void DeleteProfile(qint64 userId);

// Users window save: a new user (userId 0) or a change; position as chosen. An empty password
// keeps the stored one on a change; a new user needs one. Returns the UserID; changed, when given,
// says whether a stored user was changed (a user no longer stored is added again under his key).
qint64 Save(qint64 userId, const QString& name, const QString& position, const QString& password,
            bool* changed = nullptr);
// Users window delete: the Users row only. Throws UserRefused when there is no such user or he
// is the last SUPER USER.
void Delete(qint64 userId);

// The positions offered by the users window: Position1.PositionName in name order.
QStringList Positions();

}  // namespace users
}  // namespace hv
