/*
 * Guards a tool behind a password whose salted libsodium hash sits in the desktop keyring. A check
 * reads the keyring first: a kept hash is verified against what the user types, while a first use
 * has a password typed twice, hashed and written. Success is reported only after a match or a
 * completed write.
 */
#include "app/ToolCode.h"

#include "app/MailPassword.h"
#include "platform/Msg.h"

#include <sodium.h>

namespace hv {

namespace {

// For "voucher-delete" the entry is "tool-voucher-delete". Reading, writing and removing share
// this key, so changing the prefix would orphan the passwords already kept.
QString tcKey(const QString& tool) { return QStringLiteral("tool-%1").arg(tool); }

// The password's hash, exactly as typed (letter case counts).
QString tcHash(const QString& code) {
    if (sodium_init() < 0)
        return QString();
    QByteArray pw = code.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), crypto_pwhash_OPSLIMIT_MIN,
                                     crypto_pwhash_MEMLIMIT_MIN);
    // Wipes the UTF-8 copy before its memory is freed; sodium_memzero is not optimised away as a
    // plain fill could be.
    sodium_memzero(pw.data(), size_t(pw.size()));
    return rc == 0 ? QString::fromLatin1(out) : QString();
}

bool tcMatches(const QString& code, const QString& hash) {
    if (hash.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray pw = code.toUtf8();
    const QByteArray st = hash.toLatin1();
    // The salt is random, so hashing again gives another string; verification takes salt and
    // limits from the stored one.
    return crypto_pwhash_str_verify(st.constData(), pw.constData(), size_t(pw.size())) == 0;
}

}  // namespace

bool checkToolCode(const QString& tool) {
    const KeyringAnswer kept = readSecret(tcKey(tool));
    if (kept.status == KeyringStatus::Ok) {
        const auto typed = Msg::secret(QStringLiteral("Enter Password"), QStringLiteral(""));
        // A cancelled box and a wrong password both give false, without a message.
        return typed && tcMatches(*typed, kept.value);
    }
    if (kept.status == KeyringStatus::NoKeyring) {
        Msg::exclamation(QStringLiteral("No desktop keyring is available to keep this tool's password, so the tool "
                                        "stays closed."),
                         QStringLiteral("Password"));
        return false;
    }
    const auto first = Msg::secret(QStringLiteral("No password guards this tool yet. Choose one:"),
                                   QStringLiteral("Choose Password"));
    if (!first)
        return false;
    if (first->isEmpty()) {
        Msg::exclamation(QStringLiteral("The password cannot be empty; none was kept."), QStringLiteral("Choose Password"));
        return false;
    }
    const auto again = Msg::secret(QStringLiteral("Type the password again:"), QStringLiteral("Choose Password"));
    if (!again)
        return false;
    if (*again != *first) {
        Msg::exclamation(QStringLiteral("The two passwords differ; none was kept."), QStringLiteral("Choose Password"));
        return false;
    }
    const QString hash = tcHash(*first);
    // An empty hash means hashing failed, and the test stops there before anything is written.
    if (hash.isEmpty() || writeSecret(tcKey(tool), hash).status != KeyringStatus::Ok) {
        Msg::exclamation(QStringLiteral("The password could not be kept in the desktop keyring, so the tool stays "
                                        "closed."),
                         QStringLiteral("Password"));
        return false;
    }
    return true;
}

void forgetToolCode(const QString& tool) { removeSecret(tcKey(tool)); }

}  // namespace hv
