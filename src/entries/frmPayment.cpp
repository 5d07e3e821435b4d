#include "entries/frmPayment.h"

namespace hv {

void LoadPaymentForUpdate() {}

}  // namespace hv
