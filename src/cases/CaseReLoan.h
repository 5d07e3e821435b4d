#pragma once
// Reopening a case from the case report, and the re-loan of a settled case: the case is opened
// in the case window as stored, then entered again as a new case for the same customer and case
// number, dated today, with an empty schedule to be generated before it is saved.
#include "platform/Clock.h"

#include <QDate>
#include <QString>

namespace hv {

class frmCase;

// "Today (dd-MM-yyyy) lies outside the financial year (start to end): ..."
QString reLoanDateText(const QDate& today, const QDate& yearStart, const QDate& yearEnd);

// Opens the case of that key through the reopening dispatcher (LoadVoucherForUpdate); with settled the opened case then becomes a re-loan. Returns the case
// window showing the case, or nullptr when it was not opened (the loader has then said why).
// A key below zero is a new case carried from the year before (minus its first carried Ref row):
// settled, it becomes a re-loan (frmCase::startCarriedReLoan); still open, it is not opened here
// (carriedCaseOpensInItsYearText).
frmCase* reopenCaseFromReport(qint64 voucherId, bool settled);

}  // namespace hv
