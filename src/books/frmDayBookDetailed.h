#pragma once
// The day book cum cash book window ("DAY BOOK DETAILED"): an options face with the period and
// six check boxes, and a list face with the two-sided book of each date, its period and Print.
#include <QDate>
#include <QWidget>

class QCheckBox;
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

class frmDayBookDetailed : public QWidget {
    Q_OBJECT
public:
    explicit frmDayBookDetailed(QWidget* parent = nullptr);

    // Builds the list over the pickers' period and shows the list face; a voucher saved elsewhere
    // builds it again as asked (PeriodListFrame::listFilled).
    void cmdOK_Click();
    // Prints the list as shown.
    void cmdPrint_Click();
    // Shows the options face again.
    void showOptions();
    bool optionsShown() const;

    QFrame* fraDetails = nullptr;
    QLabel* lblHeader1 = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QCheckBox* chkPrintItemDetails = nullptr;
    QCheckBox* chkPrintBillNo = nullptr;
    QCheckBox* chkCompanyName = nullptr;
    QCheckBox* chkPrintDailySalePurchase = nullptr;
    QCheckBox* chkShowCashEntries = nullptr;
    QCheckBox* chkShowCreditEntries = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the rows of Lv1
    QFrame* Frame5 = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* lblDate = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose1 = nullptr;

private:
    // The book of the period as asked; false (the error shown, the list as it was) on a failure.
    bool fill(const QDate& from, const QDate& to, bool billNo);
    PeriodListFrame* m_frame = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
