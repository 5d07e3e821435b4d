#pragma once
// Opening the company windows from the rooms above app without their window headers, and the
// steps around a company becoming the current one.
#include <QString>

namespace hv {

// Shows the open company's details window ("frmCompany"), creating it when needed.
void ShowCompanyDetails();

// When company selection is open: lists the companies again and puts the focus in the list
// (frmCompanyList::reloadAndFocusList). Does nothing when it is not open.
void ReloadOpenCompanyList();

// After a company became the current one (opened or created): tells the program, closes company
// selection and shows the login (with the user name filled in when given).
void ShowLoginForOpenedCompany(const QString& userName = QString());

// Leaves the logged-in company, if any, before another one becomes current.
void LeaveLoggedInCompany();

}  // namespace hv
