#pragma once
// The window "INTEREST CALCULATION" of cumulative interest: its account, rates, interest period
// and dates can be filled in and its typed dates complete, but it calculates, prints and posts
// nothing.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class InterestWindowFrame;

class frmIntrestCalculation : public QWidget {
    Q_OBJECT
public:
    explicit frmIntrestCalculation(QWidget* parent = nullptr);

    void LoadAllAccount();

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtInterestRate = nullptr;
    QLineEdit* txtInterestRate1 = nullptr;
    QComboBox* cboPeriod = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdclose = nullptr;
    QTreeView* lv1 = nullptr;
    QLineEdit* txtIntrestReceivable = nullptr;
    QLineEdit* txtIntrestPayble = nullptr;
    QLabel* lblPost = nullptr;

private:
    InterestWindowFrame* m_frame = nullptr;
};

}  // namespace hv
