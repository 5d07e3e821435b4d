#pragma once
// The new case book "NEW CASE BOOK": the loan cases of a period, narrowed by two search pairs and
// a finance-amount range, with their totals, print and export; New opens a blank case and a
// double-click or Enter on a case reopens it in the case window.
#include "lending/CaseBook.h"

#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmCaseRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmCaseRegister(QWidget* parent = nullptr);

    // Rebuilds the list with the pickers' period and the filters, then the totals. A range that
    // cannot be read, or a failing query, leaves the list as it was.
    void Lv1Load();
    // The four totals of the listed cases (summed when the list was loaded).
    void TotAmt();
    // Both pickers limited to the financial year.
    void datepickaa();
    // Both pickers take today's date; the typed boxes show the pickers' dates.
    void maxdaterecord();
    // New: a blank case in the case window, then the book closes.
    void cmdNew_Click();
    // Reopens the current case of the list in the case window; nothing for an empty list.
    void Lv1_DblClick();
    // The list into Printing and the report window.
    void cmdPrint_Click();
    // The list into a new workbook; the file's path (empty when it could not be written).
    QString cmdSendtoExcel_Click();
    // Ticks or clears every row as chkSelect now stands.
    void chkSelect_Click();

    // ---- top bar Frame5 ----
    QFrame* Frame5 = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QCheckBox* chkSelect = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSendtoExcel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* Picture1 = nullptr;  // hidden; the list draws its own stripes

    // ---- the list ----
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the listed cases, ticked in the key column

    // ---- totals bar Frame3 ----
    QFrame* Frame3 = nullptr;
    QLineEdit* txtV7 = nullptr;   // "No. of Cases"
    QLineEdit* txtV8 = nullptr;   // "Finance Amt"
    QLineEdit* txtV9 = nullptr;   // "Interest Amt"
    QLineEdit* txtV10 = nullptr;  // "Fin + Int. Amt"
    QProgressBar* ProgressBar1 = nullptr;

    // ---- search frame fraSearch ----
    QFrame* fraSearch = nullptr;
    QLabel* lblClose1 = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch1 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtSearch3 = nullptr;
    QPushButton* cmdSearch1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void wire();
    PeriodListFrame* m_frame = nullptr;
    // The listed cases read so far, in list order (the print reads them all); owned by the list.
    QueryRowSource<CaseBookRow>* m_pages = nullptr;
    CaseBookTotals m_totals;  // the totals of the listed cases
};

// Opens the case book (creating it when needed), as the menu and the side bar do.
frmCaseRegister* ShowCaseRegister();

}  // namespace hv
