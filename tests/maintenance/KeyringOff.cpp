// No test here reaches a developer's own keyring: the mail password is asked for instead.
#include "app/MailPassword.h"

namespace {
const bool kMaintenanceKeyringOff = (hv::setKeyringEnabled(false), true);
}
