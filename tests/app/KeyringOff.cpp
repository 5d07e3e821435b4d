// No start-up test reaches a developer's own keyring: the keyring is off unless a test switches
// on the program's private Secret Service (RealKeyring in AppTestUtil.h).
#include "app/MailPassword.h"

namespace {
const bool kKeyringOff = (hv::setKeyringEnabled(false), true);
}
