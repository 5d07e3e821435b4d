#pragma once
// A keyring in memory for a test's life: every read, write and removal of the program's secrets
// goes to it, and nothing reaches a real keyring. Without it the keyring is as the test program
// left it.
#include "app/MailPassword.h"

#include <QHash>

namespace hv::test {

class MemoryKeyring : public KeyringBackend {
public:
    MemoryKeyring() : m_wasEnabled(keyringEnabled()) {
        setKeyringEnabled(true);
        setKeyringBackend(this);
    }
    ~MemoryKeyring() override {
        setKeyringBackend(nullptr);
        setKeyringEnabled(m_wasEnabled);
    }
    KeyringAnswer read(const QString& key) override {
        KeyringAnswer a;
        a.status = m_values.contains(key) ? KeyringStatus::Ok : KeyringStatus::NotFound;
        a.value = m_values.value(key);
        return a;
    }
    KeyringAnswer write(const QString& key, const QString& value) override {
        m_values.insert(key, value);
        KeyringAnswer a;
        a.status = KeyringStatus::Ok;
        return a;
    }
    KeyringAnswer remove(const QString& key) override {
        KeyringAnswer a;
        a.status = m_values.remove(key) ? KeyringStatus::Ok : KeyringStatus::NotFound;
        return a;
    }
    // What is kept under a key (empty when nothing).
    QString value(const QString& key) const { return m_values.value(key); }

private:
    QHash<QString, QString> m_values;
    bool m_wasEnabled;
};

}  // namespace hv::test
