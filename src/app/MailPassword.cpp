/*
 * Reads, writes and removes secrets in the desktop keyring under one service name. The functions
 * for the various secrets build a key and pass it to keyringRead, keyringWrite or keyringRemove.
 * These ask g_enabled first, then g_backend, and only then start a keychain job, which run waits
 * for. mailPasswordForSending adds a prompt for when the keyring yields no password.
 */
#include "app/MailPassword.h"

#include "platform/Msg.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace hv {

namespace {
bool g_enabled = true;
// Not owned: whoever sets a backend must keep it alive until another one or nullptr is set.
KeyringBackend* g_backend = nullptr;

// Service and key together name an entry, so changing this text or a key pattern below leaves
// stored secrets out of reach.
const QString kService = QStringLiteral("Halvane");

QString keyOf(int companyId) { return QStringLiteral("company-%1-mail").arg(companyId); }

// The host is trimmed and lowered so that its spelling does not matter, while the user is kept as
// typed: host " Files " and user "Shop" give "file-transfer-Shop@files".
QString fileTransferKey(const QString& host, const QString& user) {
    return QStringLiteral("file-transfer-%1@%2").arg(user, host.trimmed().toLower());
}

// The status stays at its default, NoKeyring, so callers treat a switched-off keyring like an
// absent one.
KeyringAnswer switchedOff() {
    KeyringAnswer a;
    a.error = QStringLiteral("The keyring is switched off.");
    return a;
}

// Runs a keychain job to its end. A keyring that asks the user to unlock it may take a while;
// one that does not answer at all counts as absent.
KeyringAnswer run(QKeychain::Job& job) {
    KeyringAnswer a;
    // The callers hold the job on their stack and read its result after run returns, so it must
    // not delete itself.
    job.setAutoDelete(false);
    // Without a keyring the job fails; it does not fall back to storing the secret in plain text.
    job.setInsecureFallback(false);
    QEventLoop loop;
    // If the job finishes inside start(), quit comes before the loop runs and has no effect on it;
    // done then keeps exec from waiting for the timeout.
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // Two minutes at most. The loop is the timer's receiver, so a timer that outlasts it calls
    // nothing.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    job.start();
    if (!done)
        loop.exec();
    if (!done) {
        a.error = QStringLiteral("The keyring did not answer.");
        return a;
    }
    switch (job.error()) {
    case QKeychain::NoError: a.status = KeyringStatus::Ok; break;
    case QKeychain::EntryNotFound: a.status = KeyringStatus::NotFound; break;
    default: a.error = job.errorString(); break;
    }
    return a;
}

KeyringAnswer keyringWrite(const QString& key, const QString& value) {
    if (!g_enabled)
        return switchedOff();
    if (g_backend)
        return g_backend->write(key, value);
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(value);
    return run(job);
}

KeyringAnswer keyringRead(const QString& key) {
    if (!g_enabled)
        return switchedOff();
    if (g_backend)
        return g_backend->read(key);
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    KeyringAnswer a = run(job);
    if (a.status == KeyringStatus::Ok)
        a.value = job.textData();
    return a;
}

KeyringAnswer keyringRemove(const QString& key) {
    if (!g_enabled)
        return switchedOff();
    if (g_backend)
        return g_backend->remove(key);
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    return run(job);
}
}  // namespace

KeyringAnswer storeMailPassword(int companyId, const QString& password) {
    return keyringWrite(keyOf(companyId), password);
}

KeyringAnswer readMailPassword(int companyId) { return keyringRead(keyOf(companyId)); }

KeyringAnswer removeMailPassword(int companyId) { return keyringRemove(keyOf(companyId)); }

std::optional<QString> mailPasswordForSending(int companyId, const QString& senderAddress) {
    const KeyringAnswer a = readMailPassword(companyId);
    // An empty stored password counts as none and leads to the prompt.
    if (a.status == KeyringStatus::Ok && !a.value.isEmpty())
        return a.value;
    return Msg::secret(QStringLiteral("Enter the e-mail password of %1").arg(senderAddress),
                       QStringLiteral("Email Password"));
}

KeyringAnswer storeFileTransferPassword(const QString& host, const QString& user, const QString& password) {
    return keyringWrite(fileTransferKey(host, user), password);
}

KeyringAnswer readFileTransferPassword(const QString& host, const QString& user) {
    return keyringRead(fileTransferKey(host, user));
}

KeyringAnswer removeFileTransferPassword(const QString& host, const QString& user) {
    return keyringRemove(fileTransferKey(host, user));
}

// The key is used as given, in the same namespace as the mail, file-transfer and "web-" keys, so a
// new key must differ from those.
KeyringAnswer readSecret(const QString& key) { return keyringRead(key); }
KeyringAnswer writeSecret(const QString& key, const QString& value) { return keyringWrite(key, value); }
KeyringAnswer removeSecret(const QString& key) { return keyringRemove(key); }
KeyringAnswer storeWebSecret(const QString& name, const QString& value) { return writeSecret(QStringLiteral("web-") + name, value); }
KeyringAnswer readWebSecret(const QString& name) { return readSecret(QStringLiteral("web-") + name); }

QString noKeyringText() {
    return QStringLiteral("No desktop keyring is available, so the e-mail password was not stored.\n"
                          "It will be asked for when mail is sent.");
}

void setKeyringEnabled(bool enabled) { g_enabled = enabled; }
bool keyringEnabled() { return g_enabled; }
void setKeyringBackend(KeyringBackend* backend) { g_backend = backend; }

}  // namespace hv
