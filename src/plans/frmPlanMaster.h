#pragma once
// The plan master window "Plan Master": adds fixed plans (a name, a posting account of the groups
// 25 and 23, a number of monthly instalments and a fixed profit for each of twelve months) to the
// table the loan types live in. It only adds: stored plans are neither listed nor changed here.
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmPlanMaster : public QWidget {
    Q_OBJECT
public:
    explicit frmPlanMaster(QWidget* parent = nullptr);

    void LoadAllAccount();
    void cmdSave_Click();
    // Empties the plan name, the frequency and the twelve profits; the posting account stays.
    void Clean();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtPlanName = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFrequency = nullptr;
    QFrame* fraProfit = nullptr;
    QLineEdit* txtON[12] = {};
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdDelete = nullptr;
    QLineEdit* txtLoanMasterID = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace hv
