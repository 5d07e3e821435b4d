#pragma once
// The case summary "CASE SUMMARY": the open loan cases whose case date, or end date, lies in a
// period, narrowed by one search pair, with their instalment, receipt and pending counts and
// sums and four totals; printed, copied to a workbook, and a double-click or Enter on a case
// reopens it in the case window.
#include "casebooks/CaseSummary.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmCaseWiseEMISummary : public QWidget {
    Q_OBJECT
public:
    explicit frmCaseWiseEMISummary(QWidget* parent = nullptr);

    // Rebuilds the list and the totals from the pickers, the date option and the search pair.
    // A failing query leaves the list and the totals as they were.
    void Lv1Load();
    // Both pickers limited to the financial year; the From picker on its first day.
    void datepickaa();
    // The To picker on the latest case date (today when there is none); the boxes show both.
    void maxdaterecord();
    // Reopens the selected case in the case window; nothing for an empty list.
    void lv1_DblClick();
    // The listed rows into Printing and the report window.
    void cmdPrint_Click();
    // The list into a new workbook; the file's path (empty when it could not be written).
    QString cmdExport_Click();

    QFrame* Frame1 = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QRadioButton* optCaseDate = nullptr;
    QRadioButton* optCaseEndDate = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClose = nullptr;

    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;  // the list's rows (CaseSummaryColumn order)
    QWidget* picGrdClr = nullptr;  // hidden; the list draws its own stripes

    QFrame* Frame2 = nullptr;
    QLineEdit* txtV4 = nullptr;  // "Total Case"
    QLineEdit* txtV1 = nullptr;  // "Total EMI"
    QLineEdit* txtV2 = nullptr;  // "Receive EMI"
    QLineEdit* txtV3 = nullptr;  // "Balance EMI"

private:
    void buildUi();
    void wire();
    PeriodListFrame* m_frame = nullptr;
    QVector<CaseSummaryRow> m_listed;  // the listed cases, in list order (the print reads them)
};

// Opens the case summary (creating it when needed), as the menu does.
frmCaseWiseEMISummary* ShowCaseWiseEMISummary();

}  // namespace hv
