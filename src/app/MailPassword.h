#pragma once
// The company's e-mail (SMTP) password lives in the desktop keyring, never in a database.
// It is keyed by the company-list id of the company. Where no keyring service runs nothing is
// stored: mail then asks for the password when it is sent.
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

// The text shown when the password could not be kept.
QString noKeyringText();

// Tests switch the keyring off, so that nothing reaches a developer's real keyring.
void setKeyringEnabled(bool enabled);
bool keyringEnabled();

}  // namespace hv
