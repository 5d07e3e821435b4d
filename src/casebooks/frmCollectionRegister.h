#pragma once
// The EMI collection book "EMI COLLECTION BOOK": every instalment the debtors owe that has fallen
// due up to an as-on date, one line per instalment grouped by party, with what was received, what
// is still due, the days overdue and the party's balance; totalled, printed, and the ticked lines
// copied into a workbook. The window reopens nothing.
#include "casebooks/CollectionBook.h"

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

class frmCollectionRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmCollectionRegister(QWidget* parent = nullptr);

    // OK: fills the list as on the picker's date with the two search fields (each line ticked as
    // "Select All" stands), then the total. A
    // search text typed for an entry that has no condition, or a failing query, leaves the list
    // as it was. A voucher saved elsewhere fills it again as it was asked, the ticks kept on their
    // lines (PeriodListFrame::listFilled).
    void GetBillWithIn();
    // The total of the listed lines' balances (summed when the list was loaded) into txtBalance.
    void TotalBalance();
    // Both pickers limited to the financial year; the hidden From picker takes its start.
    void datepickaa();
    // The As on picker takes the latest voucher date (today when there is none); both boxes show
    // their pickers' dates.
    void maxdaterecord();
    // Every line into Printing and the report window.
    void cmdPrint_Click();
    // The ticked lines into a new workbook, which is opened; the file's path (empty on failure).
    QString cmdExcel_Click();
    // Ticks or clears every line as chkSelectAll now stands, and so the lines of later fills.
    void chkSelectAll_Click();

    // ---- top panel Frame5 ----
    QFrame* Frame5 = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdSMS = nullptr;
    QPushButton* cmdClose = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    QCheckBox* chkClear = nullptr;
    QCheckBox* chkPending = nullptr;

    // ---- the list ----
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;  // the list's lines (CollectionColumn order), ticked by RefID as
                                        // chkSelectAll stands when they are read

    // ---- bottom panel Frame2 ----
    QFrame* Frame2 = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch1 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtBalance = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // ---- hidden panel Frame1 ----
    QFrame* Frame1 = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QWidget* Picture2 = nullptr;


private:
    void buildUi();
    // The list and its total as asked. Throws DbError.
    void fill(const QDate& asOn, const CollectionSearch& first, const CollectionSearch& second, bool keepCleared);
    void wire();
    // Every listed line, in list order (the rest of the list read first).
    const QVector<CollectionLine>& listedLines();
    PeriodListFrame* m_frame = nullptr;
    // The listed lines read so far, in list order; owned by the list.
    KeyedRowSource<CollectionLine>* m_pages = nullptr;
    QString m_total = QStringLiteral("0");
};

// Opens the collection book (bringing it to the front when it is open), as the menu and the
// side bar do.
frmCollectionRegister* ShowCollectionRegister();

}  // namespace hv
