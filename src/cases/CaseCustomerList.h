#pragma once
// The customer search list of the case windows: the accounts whose names begin with the typed
// text, with their balances and contact columns, the first one current.
#include "app/TypedListModel.h"

#include <QString>
#include <QVector>

class QTreeView;

namespace hv {

// The list's thirteen columns, by place.
enum CaseCustomerColumn {
    CcAccountID, CcAccountName, CcGroupName, CcCity, CcArea, CcClosingBal, CcAddress, CcAddress2, CcPhone,
    CcMobile, CcPANNo, CcAdharCard, CcAmount1
};

// The columns: key, name, group, city, area, closing balance (" Dr."/" Cr."), addresses, phones,
// PAN, Aadhaar and the balance as a plain number; only name, group, city and mobile are wide.
QVector<TypedColumn> caseCustomerColumns();

// Refills the list from the typed text; a failing search shows the standard error box and
// leaves the list as it was.
void LoadCaseCustomerList(QTreeView* list, TypedListModel* rows, const QString& typed);

}  // namespace hv
