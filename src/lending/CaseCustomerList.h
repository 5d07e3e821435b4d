#pragma once
// The customer search list of the case windows: the accounts whose names begin with the typed
// text, with their balances and contact columns, the first one current.
#include <QString>

class QTreeWidget;

namespace hv {

// Refills the list from the typed text; a failing search shows the standard error box and
// leaves the list as it was.
void LoadCaseCustomerList(QTreeWidget* list, const QString& typed);

}  // namespace hv
