// Placeholder bodies of the schedule grid and the interest calculator, so that the window
// builds until their own file arrives.
#include "lending/frmCase.h"

namespace hv {

void frmCase::GetCalculateEMI() {}
void frmCase::CalculateRestEMI() {}
void frmCase::txtFinanceAmt_KeyUp() {}
void frmCase::GenerateEMIChart() {}
bool frmCase::GetCheckRefIdEntry(qint64) { return true; }
void frmCase::Grid_ButtonClick(int, int) {}
void frmCase::cmdReset_Click() {}
void frmCase::cmdInterest_Click() {}
void frmCase::CalculateCaseInterest() {}
void frmCase::cmdOK_Click() {}
void frmCase::lblClose2_Click() {}

}  // namespace hv
