#pragma once
// The case report "CASE REPORT": the loan cases of a period with the customer's total, what has
// been received against each case and the balance, either the cases with a balance or only the
// settled ones; one search pair, four totals, print and Excel. A double-click or Enter on a case
// reopens it in the case window; a settled case is then turned into a re-loan.
#include "casebooks/CaseReport.h"
#include "casebooks/CaseReportWindow.h"
#include "reports/QueryRowSource.h"

#include <QVector>

class QCheckBox;
class QFrame;

namespace hv {

class frmCase;

class frmCaseReport : public CaseReportWindow {
    Q_OBJECT
public:
    explicit frmCaseReport(QWidget* parent = nullptr);

    // The fill of OK: the cases of the pickers' period, the search pair and the zero-balance
    // switch, then the totals. A failing query leaves the list and the totals as they were. A case
    // or a quick entry saved elsewhere lists it again as asked (PeriodListFrame::listFilled).
    void Lv1Load();
    // Dates (datepickaa, maxdaterecord): the From picker at the year's start, the To picker at
    // the latest case date (today when there is no case or it cannot be read).
    // The listed rows into Printing and the report window.
    void cmdPrint_Click();
    // The list into a new workbook, opened; the file's path (empty when it could not be written).
    QString cmdExport_Click();
    // Reopens the current case of the list; a case whose balance reads 0 becomes a re-loan.
    // Nothing for an empty list or when no row is current. The case window, or nullptr when none
    // was opened.
    frmCase* lv1_DblClick();

    // The shared bars are CaseReportWindow's; the list in CaseReportColumn order; the totals
    // txtV4 "Total Case", txtV1 "Total Amount", txtV2 "Receive Amount", txtV3 "Balance Amount".
    QFrame* Frame1 = nullptr;  // the top bar
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    QCheckBox* chkZeroBalance = nullptr;
    QPushButton* cmdExport = nullptr;
    QFrame* Frame2 = nullptr;  // the totals bar

private:
    void buildUi();
    void wire();
    void totals(const CaseReportTotals& t);
    // The list and the totals as asked. Throws DbError.
    void fill(const CaseReportFilter& filter);
    // The list's source (owned by the model): the cases read so far, in list order (the print
    // reads them after the rest is fetched).
    KeyedRowSource<CaseReportRow>* m_pages = nullptr;
};

// Opens the case report (creating it when needed), as the Display menu does.
frmCaseReport* ShowCaseReport();

}  // namespace hv
