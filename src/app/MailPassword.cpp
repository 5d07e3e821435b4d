#include "app/MailPassword.h"

#include "platform/Msg.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace hv {

namespace {
bool g_enabled = true;

const QString kService = QStringLiteral("Halvane");

QString keyOf(int companyId) { return QStringLiteral("company-%1-mail").arg(companyId); }

// Runs a keychain job to its end. A keyring that asks the user to unlock it may take a while;
// one that does not answer at all counts as absent.
KeyringAnswer run(QKeychain::Job& job) {
    KeyringAnswer a;
    if (!g_enabled) {
        a.error = QStringLiteral("The keyring is switched off.");
        return a;
    }
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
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
}  // namespace

KeyringAnswer storeMailPassword(int companyId, const QString& password) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(keyOf(companyId));
    job.setTextData(password);
    return run(job);
}

KeyringAnswer readMailPassword(int companyId) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(keyOf(companyId));
    KeyringAnswer a = run(job);
    if (a.status == KeyringStatus::Ok)
        a.value = job.textData();
    return a;
}

KeyringAnswer removeMailPassword(int companyId) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(keyOf(companyId));
    return run(job);
}

std::optional<QString> mailPasswordForSending(int companyId, const QString& senderAddress) {
    const KeyringAnswer a = readMailPassword(companyId);
    if (a.status == KeyringStatus::Ok && !a.value.isEmpty())
        return a.value;
    return Msg::secret(QStringLiteral("Enter the e-mail password of %1").arg(senderAddress),
                       QStringLiteral("Email Password"));
}

QString noKeyringText() {
    return QStringLiteral("No desktop keyring is available, so the e-mail password was not stored.\n"
                          "It will be asked for when mail is sent.");
}

void setKeyringEnabled(bool enabled) { g_enabled = enabled; }
bool keyringEnabled() { return g_enabled; }

}  // namespace hv
