#pragma once
// The plan master window "Plan Master": adds fixed plans (a name, a posting account of the groups
// 25 and 23, a number of monthly instalments and a fixed profit for each of twelve months) to the
// table the loan types live in. It only adds: stored plans are neither listed nor changed here. No
// posting account is proposed: the clerk chooses it, and the note under it says what the chosen
// account receives.
#include "masters/LoanMaster.h"

#include <QVector>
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

    // Fills the posting list, none chosen.
    void LoadAllAccount();
    void cmdSave_Click();
    // Empties the plan name, the frequency and the twelve profits; the next plan's posting account
    // is chosen anew.
    void Clean();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtPlanName = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLabel* lblPostingHint = nullptr;  // what the chosen posting account receives (planPostingHint)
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

private:
    QVector<LoanPostingAccount> m_postingAccounts;  // the posting list's accounts, in its order
    void showPostingHint();
};

}  // namespace hv
