#pragma once
// What the year change carries of the loan cases besides their open instalments: each carried
// case's voucher row as it stood in the year the case was made (CarriedCase), and the highest case
// number of each kind the years before gave (CarriedCaseNumber). Both go on from year to year: a
// case carried again keeps the row it was carried with.
#include <QSqlDatabase>

namespace hv {

// Fills the new year's CarriedCase and CarriedCaseNumber (database main) from the closing year's
// file attached as "old", once the open instalments are carried into main.Ref (VoucherID 0, the
// case number in OT1). A case's row is its voucher of the closing year (of its kind, number and
// party; the latest of several), failing that the row the closing year carried for it. Throws
// DbError.
void yearCarryCaseContext(const QSqlDatabase& db);

}  // namespace hv
