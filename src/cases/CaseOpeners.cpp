/*
 * Passes a stored case's key to the matching window class and returns the window it gives.
 */
#include "cases/CaseOpeners.h"

#include "cases/frmCase.h"
#include "cases/frmOldCase.h"

namespace hv {

frmCase* ReopenCaseForUpdate(const QString& key) { return frmCase::OpenNewCaseForUpdate(key); }

frmOldCase* ReopenOldCaseForUpdate(const QString& key) { return frmOldCase::OpenOldCaseForUpdate(key); }

}  // namespace hv
