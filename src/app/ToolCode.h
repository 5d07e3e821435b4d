#pragma once
// The passwords that guard two tools — opening a report template for editing, and deleting a
// voucher by its key among the repair tools — are chosen by the user at the tool's first use and
// kept, hashed, in the desktop keyring. The program's files hold none.
#include <QString>

namespace hv {

// The tools guarded this way.
inline const QString kReportDesignerTool = QStringLiteral("report-designer");
inline const QString kVoucherDeleteTool = QStringLiteral("voucher-delete");

// Asks for the tool's password ("Enter Password", in a box that does not show it) and tells
// whether it is the one kept. When none is kept yet, the user chooses one (typed twice) and it is
// kept; without a keyring the tool stays closed, with a message saying why.
bool checkToolCode(const QString& tool);

// Forgets the tool's password (the next use chooses a new one).
void forgetToolCode(const QString& tool);

}  // namespace hv
