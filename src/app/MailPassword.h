#pragma once
// The secrets the program must send — the company's e-mail (SMTP) password and the password of
// the file-transfer account bills are shared through — live in the desktop keyring, never in a
// database or a settings file. The mail password is keyed by the company-list id of the company,
// the file-transfer password by its account (user and host). Where no keyring service runs
// nothing is stored: the password is asked for each time it is needed.
#include <QString>
#include <optional>

namespace hv {

enum class KeyringStatus { Ok, NotFound, NoKeyring };

struct KeyringAnswer {
    KeyringStatus status = KeyringStatus::NoKeyring;
    QString value;  // the password read (Ok on read only)
    QString error;  // the keyring's own description when status is NoKeyring
};

KeyringAnswer storeMailPassword(int companyId, const QString& password);
KeyringAnswer readMailPassword(int companyId);
KeyringAnswer removeMailPassword(int companyId);

// The password for sending the company's mail: the one in the keyring, or, when the keyring holds
// none or none runs, asked for in an input box that does not show it (kept nowhere). nullopt when
// the user cancels the box.
std::optional<QString> mailPasswordForSending(int companyId, const QString& senderAddress);

// The password of the file-transfer account user at host.
KeyringAnswer storeFileTransferPassword(const QString& host, const QString& user, const QString& password);
KeyringAnswer readFileTransferPassword(const QString& host, const QString& user);
KeyringAnswer removeFileTransferPassword(const QString& host, const QString& user);

// Any other secret of the program, under its own key.
KeyringAnswer readSecret(const QString& key);
KeyringAnswer writeSecret(const QString& key, const QString& value);
KeyringAnswer removeSecret(const QString& key);
// Other secrets the program sends to the web services (the mobile app's login password of a
// company, the partner-detail key), kept in the keyring under their own names.
KeyringAnswer storeWebSecret(const QString& name, const QString& value);
KeyringAnswer readWebSecret(const QString& name);

// The text shown when the password could not be kept.
QString noKeyringText();

// Tests switch the keyring off, so that nothing reaches a developer's real keyring.
void setKeyringEnabled(bool enabled);
bool keyringEnabled();

// A stand-in for the desktop keyring (tests): while one is set, every read, write and removal
// goes to it instead (switching the keyring off still wins). nullptr returns to the real keyring.
class KeyringBackend {
public:
    virtual ~KeyringBackend() = default;
    virtual KeyringAnswer read(const QString& key) = 0;
    virtual KeyringAnswer write(const QString& key, const QString& value) = 0;
    virtual KeyringAnswer remove(const QString& key) = 0;
};
void setKeyringBackend(KeyringBackend* backend);

}  // namespace hv
