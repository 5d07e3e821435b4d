// The start-up tests never reach a real desktop keyring: it is switched off for this whole
// test program, as on a machine where no keyring runs.
#include "app/MailPassword.h"

namespace {
const bool kKeyringOff = (hv::setKeyringEnabled(false), true);
}
