#pragma once
// What the year change carries of the loan cases besides their open instalments: each carried
// case's voucher row as it stood in the year the case was made (CarriedCase), and the highest case
// number of each kind the years before gave (CarriedCaseNumber). Both go on from year to year: a
// case carried again keeps the row it was carried with.
#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace hv {

// A year's case voucher as the carry keeps it: the latest voucher of a case's kind, number and
// party, its party name, date and whole row as JSON text.
struct YearCaseVoucher {
    qint64 voucherId = 0;
    QString partyName, entryDate;
    QByteArray json;
};
// By the case's key (kind and number in lower case, party number).
using YearCaseVouchers = QHash<QByteArray, YearCaseVoucher>;

// The case vouchers ("New Case", "Old Case") of the year in database schemaName of db, the latest
// of each case. Only reads. Throws DbError.
YearCaseVouchers yearCaseVouchersOf(const QSqlDatabase& db, const QString& schemaName);

// Fills the new year's CarriedCase and CarriedCaseNumber (database main) from the closing year's
// file attached as "old", once the open instalments are carried into main.Ref (VoucherID 0, the
// case number in OT1). A case's row is its voucher of the closing year (of its kind, number and
// party; the latest of several), failing that the row the closing year carried for it. Throws
// DbError. closingCases, when given, are the closing year's case vouchers read already
// (yearCaseVouchersOf of the same file); else they are read from "old".
// Each carried case's party is named as this year names its account.
void yearCarryCaseContext(const QSqlDatabase& db, const YearCaseVouchers* closingCases = nullptr);

// Gives every carried case (CarriedCase of database main) the name this year's account of its party
// holds (PartyName; its voucher row stays as it stood in the year the case was made). Throws DbError.
void yearCarriedCaseNames(const QSqlDatabase& db);

}  // namespace hv
