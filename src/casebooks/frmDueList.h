#pragma once
// The dues list "DUES LIST": the instalments due in a period with what has been received, the
// balance, the days to the end of the period and the fine, narrowed by one search pair, with four
// totals; printing, a workbook and WhatsApp messages to the parties of the ticked lines; a
// double-click or Enter on a line reopens its voucher.
#include "casebooks/CaseReportWindow.h"
#include "casebooks/DuesList.h"
#include "reports/QueryRowSource.h"

#include <QVector>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;
class QTimer;

namespace hv {

class frmDueList : public CaseReportWindow {
    Q_OBJECT
public:
    explicit frmDueList(QWidget* parent = nullptr);

    // Rebuilds the list from the pickers' period, the search pair and chkZeroBalance, then the
    // totals. A failing query leaves the list and the totals as they were. A case or a quick entry
    // saved elsewhere rebuilds it as it was asked (PeriodListFrame::listFilled).
    void Lv1Load();
    // Dates (datepickaa, maxdaterecord): both pickers limited to the financial year and at the
    // latest voucher date of any kind (today when there is none).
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

    // The shared bars are CaseReportWindow's; the list in DuesListColumn order, ticked in the key
    // column; the totals txtV1 "Installment Receivable", txtV2 "Installment Received", txtV3
    // "Balance Amt", txtV4 "Fine Amt".
    QFrame* Frame5 = nullptr;  // the top bar
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    QCheckBox* chkZeroBalance = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdSMS = nullptr;
    QProgressBar* ProgressBar1 = nullptr;  // under the list, never shown
    QFrame* Frame3 = nullptr;  // the totals bar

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
    // The list and the totals as asked; false (the error shown, the list as it was) on a failure.
    bool fill(const QDate& from, const QDate& to, const DuesListSearch& search, bool keepZeroBalance);
    // The listed lines read so far, in list order: the list reads them a page at a time.
    KeyedRowSource<DuesListRow>* m_pages = nullptr;
};

// Opens the dues list (creating it when needed), as the menu does.
frmDueList* ShowDueList();

}  // namespace hv
