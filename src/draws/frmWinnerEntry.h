#pragma once
// The winner entry window "WINNER ENTRY": records the month's winner of a draw, which posts the
// entry's amount to the member's debit against the draw account and closes the winning
// membership; lists every winner entry, and deletes one with the Delete key (its membership
// becomes "Active" again). A winner entry is never reopened: a wrong one is deleted and entered
// again. A membership whose number has won already (a winner entry of this or an earlier year for
// the member and that number) is taken again only after a question whose default answer is No.
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
struct WinnerRow;
class TypedListModel;

class frmWinnerEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmWinnerEntry(QWidget* parent = nullptr);
    ~frmWinnerEntry() override;

    void Lv1Load();
    void LoadAllAccount();
    void LoadDrawNo();
    void CleanBox();
    void GetVchNo();
    void cmdSave_Click();
    void deleteSelected();

    QLabel* lblHeader = nullptr;
    DateBox* dtpDate = nullptr;
    QLineEdit* txtVchNo = nullptr;
    QComboBox* cboAccountName = nullptr;
    QComboBox* cboDrawNo = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtWinnerAmt = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* LV1 = nullptr;
    TypedListModel* LV1Rows = nullptr;  // the winners, in m_rows order
    QLineEdit* txtVoucherID = nullptr;
    QLineEdit* txtRefID = nullptr;
    QWidget* picGrdClr = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVector<WinnerRow> m_rows;
};

}  // namespace hv
