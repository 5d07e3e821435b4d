#pragma once
// A real Secret Service for the keyring tests: a private session bus (dbus-daemon) with
// gnome-keyring-daemon on it, its keyrings in a temporary folder, started once per test program
// and ended with it. From then on the program's session bus is that private one, so nothing
// reaches a developer's own keyring. Start it before anything in the program has used the session
// bus (the bus address is read once, on first use).
#include "app/MailPassword.h"

#include <QString>

namespace hv::test {

// Starts the service (once per program); an empty text when it runs, else what went wrong.
QString startPrivateSecretService();

// The password the keyring holds for the program under key, read past the program with
// secret-tool (scripts/setup installs it); *found false when it holds none.
QString secretToolLookup(const QString& key, bool* found);

// The real keyring for one test: the private Secret Service (started on first use), switched on
// while the guard lives; switched off again after, as test programs keep it otherwise.
class RealKeyring {
public:
    RealKeyring() : error(startPrivateSecretService()) { setKeyringEnabled(error.isEmpty()); }
    ~RealKeyring() { setKeyringEnabled(false); }
    RealKeyring(const RealKeyring&) = delete;
    RealKeyring& operator=(const RealKeyring&) = delete;
    const QString error;  // why the service could not start; empty when it runs
};

}  // namespace hv::test
