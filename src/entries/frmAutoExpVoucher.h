#pragma once
// The automatic expense vouchers "AUTO EXP. VOUCHER": the user sets up a dated series of random
// expense amounts for one expense account, generates it into a list, looks it over, removes rows
// (the 0 key) and saves it as journal vouchers against cash, the whole series at once.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;

namespace hv {

class DateBox;
class TypedListModel;

class frmAutoExpVoucher : public QWidget {
    Q_OBJECT
public:
    explicit frmAutoExpVoucher(QWidget* parent = nullptr);

    // Replaces the list with a new series and its total rows; refuses a bad amount, a day gap
    // below 1 or a minimum above the maximum with a message and an unchanged list.
    void cmdGenerate_Click();
    // Posts the generated rows of the list, reports, and cleans; an empty list or an account that
    // is no account is refused and nothing is written.
    void cmdSave_Click();
    // The accounts of the expense group, by name; the first chosen.
    void LoadAllAccount();
    // Empties the list and the minimum and maximum amounts.
    void Clean();
    // The 0 key in the list: the selected row leaves it.
    void removeSelectedRow();

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QToolButton* cmdEdit[2] = {nullptr, nullptr};
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QComboBox* cboDC = nullptr;
    QLineEdit* txtTotalAmt = nullptr;
    QLineEdit* txtMinAmt = nullptr;
    QLineEdit* txtMaxAmt = nullptr;
    QLineEdit* txtFactor = nullptr;
    QLineEdit* txtMinDay = nullptr;
    QLineEdit* txtMaxDay = nullptr;
    QCheckBox* chkAllowSunday = nullptr;
    QLineEdit* txtNarration = nullptr;
    QComboBox* cboTranType = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintFocus(QWidget* box, bool focused);
};

// Opens the window (bringing an open one forward unchanged).
frmAutoExpVoucher* ShowAutoExpVoucher();

}  // namespace hv
