#pragma once
// Number, text and date rules of the program, written once and called everywhere.
#include <QDate>
#include <QString>

namespace hv {

// "dd-MM-yyyy" (the typed and shown form); empty for an invalid date.
QString formatDate(const QDate& d);
// "dd-MMM-yy" with English month names whatever the locale.
QString formatDateShort(const QDate& d);
// Reads "dd-MM-yyyy" (also "d-M-yyyy", "/" or "." as separators); invalid when not a date.
QDate parseDate(const QString& text);

}  // namespace hv
