#pragma once
// Resetting the dates of the open company's financial year in place: the FinancialYear row and
// the years of the login state; no balance moves and no entry changes.
#include <QDate>
#include <QString>

namespace hv {

// Why the dates cannot be the company's year, or an empty text when they can.
QString yearResetRefusal(const QDate& start, const QDate& end);

// "This window belongs to a company that is no longer open. Open it again to reset its year."
QString yearResetOtherCompanyText();

// Writes the two dates into the FinancialYear row of the open company, provided that company's
// database is still companyFile (the one whose dates were shown), and sets the login state's
// year. Throws std::runtime_error with the refusal (nothing written) or DbError.
void ResetFinancialYear(const QString& companyFile, const QDate& start, const QDate& end);

}  // namespace hv
