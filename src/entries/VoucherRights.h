#pragma once
// The right the logged-in user needs to replace, delete or print stored vouchers: the right of the
// rights row governing each voucher's stored kind (app/Rights.h), whatever window acts on it. A
// window asks it before it hands a replace or a delete to the posting writer, and before it writes
// `Printing`, shows a preview, prints or writes a file of entries.
#include "app/Rights.h"

#include <QStringList>
#include <QVector>

namespace hv {

// True when the user holds `right` over every voucher of these keys (a key no longer stored asks
// nothing; a kind that no row governs is refused to all but the super user). Otherwise shows the one refusal (or the error box when
// the kinds cannot be read) and returns false.
bool requireVoucherRight(const QVector<qint64>& voucherIds, Right right);

// The right a save of a voucher of this kind needs: Add of the kind's row for a new voucher
// (replacedId 0); for a replace, Modify of the kind's row and of the replaced voucher's stored
// kind. Shows the one refusal and returns false when a right is missing.
bool requireSaveRight(const QString& kind, qint64 replacedId);

// The right to print entries of these stored kinds: a voucher's print, its preview, a register's
// print and its workbook. Print of the row governing each kind, by the mapping Add, Modify and
// Delete use (a kind no row governs: the super user only). Shows the one refusal and returns false
// when a right is missing; then nothing may be written or shown.
bool requirePrintRight(const QStringList& kinds);

}  // namespace hv
