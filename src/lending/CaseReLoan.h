#pragma once
// Reopening a case from the case report, and the re-loan of a settled case: the case is opened
// in the case window as stored, then entered again as a new case for the same customer and case
// number, dated today, with an empty schedule to be generated before it is saved.
#include <QDate>

namespace hv {

class frmCase;

// Turns the stored case open in w into a re-loan, in this order: txtReLoan "1" (the case number
// box keeps the loaded number), dtpDate today (a date outside the picker's limits is refused and
// the picker keeps its own), txtDate the picker's date, cmdNew "&Save" (the save writes a new
// case under a new key), cmdDelete disabled, the schedule Grid emptied. The terms and the
// schedule are unlocked, so that a new schedule can be generated. Everything else loaded stays;
// nothing is written.
void turnCaseIntoReLoan(frmCase* w, const QDate& today = QDate::currentDate());

// Opens the case of that key through the reopening dispatcher (OpenRecordID, then
// LoadVoucherForUpdate); with settled the opened case then becomes a re-loan. Returns the case
// window showing the case, or nullptr when it was not opened (the loader has then said why).
frmCase* reopenCaseFromReport(qint64 voucherId, bool settled);

}  // namespace hv
