#pragma once
// The menu rights of a position, as its login read its UserProfile rows (app/Rights.h).
//
// Rows and what they reach (View1 "N" hides, any other value shows; a missing row leaves the
// menu as it is, and a clerk's position with no row at all hides every menu below; the position
// "SUPER USER" has every right and is never restricted):
//   "Display Menu"      -> the Display menu      (mnuDisplay)
//   "Master Menu"       -> the Masters menu      (mnuAdministration)
//   "Utilities Menu"    -> the Utilities menu    (mnuUtilities) and the repair tools (mnuremive);
//                          the rights editor's Utilities box writes it
// and the other rows the rights editor writes with its "Activate these menus" boxes:
//   "Masters Menu"      -> the Masters menu      (mnuAdministration)
//   "Entries Menu"      -> the Entries menu      (mnuTransaction)
//   "Reports Menu"      -> the Display menu      (mnuDisplay)
//   "Financial Reports" -> the trial balance and final-account items (mnuTrail, mnuFinal_0..2)
// Rows are applied in this order, so a later row decides where two reach the same menu. The
// Utilities and Reports boxes govern some windows on every road as well (windowMenuBox in
// app/Rights.h), read in the same order.
#include "app/Rights.h"

#include <QString>
#include <QVector>

namespace hv {

struct MenuRight {
    QString entry;  // UserProfile.Entry the decision comes from
    QString name;   // objectName of the menu or item it reaches
    bool visible = true;
};

// The decisions for a position's rights as read at its login, in the order they are applied
// (empty for "SUPER USER").
QVector<MenuRight> UserMenuRights(const UserRights& rights);

}  // namespace hv
