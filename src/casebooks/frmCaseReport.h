#pragma once
// The case report "CASE REPORT": the loan cases of a period with the customer's total, what has
// been received against each case and the balance, either the cases with a balance or only the
// settled ones; one search pair, four totals, print and Excel. A double-click or Enter on a case
// reopens it in the case window; a settled case is then turned into a re-loan.
#include "casebooks/CaseReport.h"
#include "reports/QueryRowSource.h"

#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;
class frmCase;

class frmCaseReport : public QWidget {
    Q_OBJECT
public:
    explicit frmCaseReport(QWidget* parent = nullptr);

    // The fill of OK: the cases of the pickers' period, the search pair and the zero-balance
    // switch, then the totals. A failing query leaves the list and the totals as they were.
    void Lv1Load();
    // Both pickers limited to the financial year; the From picker at its start.
    void datepickaa();
    // The To picker at the latest case date (today when there is no case or it cannot be read);
    // both boxes show their pickers' dates.
    void maxdaterecord();
    // The listed rows into Printing and the report window.
    void cmdPrint_Click();
    // The list into a new workbook, opened; the file's path (empty when it could not be written).
    QString cmdExport_Click();
    // Reopens the current case of the list; a case whose balance reads 0 becomes a re-loan.
    // Nothing for an empty list or when no row is current. The case window, or nullptr when none
    // was opened.
    frmCase* lv1_DblClick();

    // ---- top bar ----
    QFrame* Frame1 = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* lblFrom = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLabel* lblTo = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QCheckBox* chkZeroBalance = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- the list ----
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;  // the list's rows (CaseReportColumn order)
    QWidget* picGrdClr = nullptr;  // hidden; the list draws its own stripes

    // ---- totals bar ----
    QFrame* Frame2 = nullptr;
    QLineEdit* txtV4 = nullptr;  // "Total Case"
    QLineEdit* txtV1 = nullptr;  // "Total Amount"
    QLineEdit* txtV2 = nullptr;  // "Receive Amount"
    QLineEdit* txtV3 = nullptr;  // "Balance Amount"

private:
    void buildUi();
    void wire();
    void totals(const CaseReportTotals& t);
    PeriodListFrame* m_frame = nullptr;
    // The list's source (owned by the model): the cases read so far, in list order (the print
    // reads them after the rest is fetched).
    KeyedRowSource<CaseReportRow>* m_pages = nullptr;
};

// Opens the case report (creating it when needed), as the Display menu does.
frmCaseReport* ShowCaseReport();

}  // namespace hv
