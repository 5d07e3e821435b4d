#pragma once
// The old case book "OLD CASE BOOK": the old cases of a period, narrowed by two search pairs,
// with their totals, print and export; New opens a blank old case and a double-click or Enter on
// a case reopens it in the old case window.
#include "lending/OldCaseBook.h"

#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmOldCaseRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmOldCaseRegister(QWidget* parent = nullptr);

    // Rebuilds the list with the pickers' period and the two search pairs, then the totals. A
    // failing query shows the error box and leaves the list as it was.
    void Lv1Load();
    // The three totals of the listed cases (summed when the list was loaded).
    void TotAmt();
    // Both pickers limited to the financial year.
    void datepickaa();
    // Both pickers take the latest date of any voucher (today when there is none); the typed
    // boxes show the pickers' dates.
    void maxdaterecord();
    // New: a blank old case in the old case window, then the book closes.
    void cmdNew_Click();
    // Reopens the current case of the list in the old case window; nothing for an empty list.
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
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSendtoExcel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSMS = nullptr;
    QWidget* Picture1 = nullptr;  // hidden; the list draws its own stripes

    // ---- the list ----
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the listed cases, ticked in the key column

    // ---- totals bar Frame3 ----
    QFrame* Frame3 = nullptr;
    QLineEdit* txtV8 = nullptr;   // "No. of Cases"
    QLineEdit* txtV9 = nullptr;   // "Finance Amt"
    QLineEdit* txtV10 = nullptr;  // "Interest Amt"
    QProgressBar* ProgressBar1 = nullptr;

    // ---- search frame fraSearch ----
    QFrame* fraSearch = nullptr;
    QLabel* lblClose1 = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch1 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QPushButton* cmdSearch1 = nullptr;

    // ---- SMS frame fraSMS (it only opens and closes) ----
    QFrame* fraSMS = nullptr;
    QLabel* lblSmsTitle = nullptr;
    QLabel* lblClose = nullptr;
    QTableWidget* GridSMS = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QLabel* lblLength = nullptr;
    QLabel* lblSMS = nullptr;
    QLabel* lblDefine = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdSendSMS = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void wire();
    void placeFrame(QFrame* frame);
    PeriodListFrame* m_frame = nullptr;
    // The listed cases read so far, in list order (the print reads them all); owned by the list.
    QueryRowSource<OldCaseBookRow>* m_pages = nullptr;
    CaseBookTotals m_totals;  // the totals of the listed cases
};

// Opens the old case book (creating it when needed), as the menu does.
frmOldCaseRegister* ShowOldCaseRegister();

}  // namespace hv
