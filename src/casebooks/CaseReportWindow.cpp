/*
 * Holds the opening steps the case reports share, passing the date work to m_frame, which starts
 * null: a report must set it and cboSearch before calling openReport.
 */
#include "casebooks/CaseReportWindow.h"

#include "reports/PeriodListFrame.h"

#include <QComboBox>

namespace hv {

CaseReportWindow::CaseReportWindow(const QString& title, QWidget* parent) : QWidget(parent) {
    setWindowTitle(title);
}

void CaseReportWindow::datepickaa() { m_frame->datepickaa(); }

void CaseReportWindow::maxdaterecord() { m_frame->maxdaterecord(); }

void CaseReportWindow::openReport() {
    move(0, 0);
    cboSearch->setCurrentIndex(0);
    datepickaa();
    maxdaterecord();
}

// Only describes the dates wanted; no case is read here.
PeriodDefaults CaseReportWindow::caseDates() {
    PeriodDefaults dates;
    dates.fromAtYearStart = true;
    dates.toOnly = true;
    dates.kinds = {QStringLiteral("New Case")};
    dates.onError = OnEmpty::Today;
    return dates;
}

}  // namespace hv
