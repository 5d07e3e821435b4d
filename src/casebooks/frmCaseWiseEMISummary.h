#pragma once
// The case summary "CASE SUMMARY": the open loan cases whose case date, or end date, lies in a
// period, narrowed by one search pair, with their instalment, receipt and pending counts and
// sums and four totals; printed, copied to a workbook, and a double-click or Enter on a case
// reopens it in the case window.
#include "casebooks/CaseReportWindow.h"
#include "casebooks/CaseSummary.h"

#include <QVector>

class QFrame;
class QRadioButton;

namespace hv {

class frmCaseWiseEMISummary : public CaseReportWindow {
    Q_OBJECT
public:
    explicit frmCaseWiseEMISummary(QWidget* parent = nullptr);

    // Rebuilds the list and the totals from the pickers, the date option and the search pair.
    // A failing query leaves the list and the totals as they were. A case or a quick entry saved
    // elsewhere rebuilds them as they were asked (PeriodListFrame::listFilled).
    void Lv1Load();
    // Dates (datepickaa, maxdaterecord): the From picker on the year's first day, the To picker
    // on the latest case date (today when there is none).
    // Reopens the selected case in the case window; nothing for an empty list.
    void lv1_DblClick();
    // The listed rows into Printing and the report window.
    void cmdPrint_Click();
    // The list into a new workbook; the file's path (empty when it could not be written).
    QString cmdExport_Click();

    // The shared bars are CaseReportWindow's; the list in CaseSummaryColumn order; the totals
    // txtV4 "Total Case", txtV1 "Total EMI", txtV2 "Receive EMI", txtV3 "Balance EMI".
    QFrame* Frame1 = nullptr;  // the top bar
    QRadioButton* optCaseDate = nullptr;
    QRadioButton* optCaseEndDate = nullptr;
    QPushButton* cmdExport = nullptr;
    QFrame* Frame2 = nullptr;  // the totals bar

private:
    void buildUi();
    void wire();
    // The list and the totals as asked. Throws DbError.
    void fill(const CaseSummaryFilter& filter);
    QVector<CaseSummaryRow> m_listed;  // the listed cases, in list order (the print reads them)
};

// Opens the case summary (creating it when needed), as the menu does.
frmCaseWiseEMISummary* ShowCaseWiseEMISummary();

}  // namespace hv
