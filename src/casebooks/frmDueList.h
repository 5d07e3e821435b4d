#pragma once
// The dues list "DUES LIST": the instalments due in a period with what has been received, the
// balance, the days to the end of the period and the fine, narrowed by one search pair, with four
// totals; printing, a workbook and WhatsApp messages to the parties of the ticked lines; a
// double-click or Enter on a line reopens its voucher.
#include "casebooks/DuesList.h"
#include "reports/QueryRowSource.h"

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

class frmDueList : public QWidget {
    Q_OBJECT
public:
    explicit frmDueList(QWidget* parent = nullptr);

    // Rebuilds the list from the pickers' period, the search pair and chkZeroBalance, then the
    // totals. A failing query leaves the list and the totals as they were.
    void Lv1Load();
    // Both pickers limited to the financial year.
    void datepickaa();
    // Both pickers take the latest voucher date of any kind (today when there is none).
    void maxdaterecord();
    // Reopens the selected line's voucher; nothing without a selected line.
    void lv1_DblClick();
    // The lines into Printing and the report window.
    void cmdPrint_Click();
    // The lines into a new workbook, opened for the user; the file's path (empty on a failure).
    QString cmdExcel_Click();
    // The ticked lines with a mobile into the WhatsApp outbox, then the sender is started.
    void cmdWhatsapp_Click();

    // The lines as listed, in list order (every line is read first), or the ticked ones.
    QVector<DuesListRow> listedRows(bool tickedOnly = false);

    // ---- top bar ----
    QFrame* Frame5 = nullptr;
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
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdSMS = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picGrdClr = nullptr;  // hidden; the list draws its own stripes

    // ---- the list ----
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;  // the list's rows (DuesListColumn order), ticked in the key column
    QProgressBar* ProgressBar1 = nullptr;  // never shown

    // ---- totals ----
    QFrame* Frame3 = nullptr;
    QLineEdit* txtV1 = nullptr;  // "Installment Receivable"
    QLineEdit* txtV2 = nullptr;  // "Installment Received"
    QLineEdit* txtV3 = nullptr;  // "Balance Amt"
    QLineEdit* txtV4 = nullptr;  // "Fine Amt"

    // ---- message panel ----
    QFrame* fraSMS = nullptr;
    QLabel* lblSMSTitle = nullptr;
    QLabel* lblClose = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QPushButton* cmdWhatsapp = nullptr;
    QPushButton* cmdSendSMS = nullptr;  // inert
    QTableWidget* GridSMS = nullptr;    // stays empty
    QLabel* lblSMS = nullptr;
    QLabel* lblLength = nullptr;
    QTimer* Timer1 = nullptr;           // never started

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildSmsPanel();
    void wire();
    void placeSmsPanel();
    PeriodListFrame* m_frame = nullptr;
    // The listed lines read so far, in list order: the list reads them a page at a time.
    KeyedRowSource<DuesListRow>* m_pages = nullptr;
};

// Opens the dues list (creating it when needed), as the menu does.
frmDueList* ShowDueList();

}  // namespace hv
