#pragma once
// The place of a carried item among its year's items (Ref.CarriedOrder) where the row holds none:
// a row an older version carried (its file has no such column, or the column was added empty when
// this version first opened it). The year change reads it of the closing year, and the upkeep
// writes it once into a year an older version carried.
#include <QSqlDatabase>
#include <QString>

namespace hv {

// A statement giving each carried row of the Ref of database schemaName of db that holds no
// CarriedOrder (VoucherID 0, an instalment, draw due, bill or what was paid ahead, not one of the
// year's own opening bills, OT2 "Account"; its CarriedOrder no number or no such column) the place
// its item takes, as (RefRow: its rowid, CarriedOrder). A case's instalments share their case's
// place; the cases and other items are ordered as they were made: by the day and then the voucher
// key of the case's voucher in the year it was made (its row kept in CarriedCase), failing that by
// the item's own date (a case's earliest), then by the row. The places follow every CarriedOrder
// the year holds (a row of an older version carried in by its update is newer than those of the
// carry), from 1 where it holds none. Empty when the year holds no Ref. Reads only; throws DbError.
QString olderCarriedOrderSql(const QSqlDatabase& db, const QString& schemaName);

// Gives every carried row of the Ref of database main that holds no CarriedOrder its place
// (olderCarriedOrderSql), in the caller's transaction. Throws DbError.
void fillOlderCarriedOrders(const QSqlDatabase& db);

}  // namespace hv
