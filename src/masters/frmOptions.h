#pragma once
// The window "OPTIONS": the print-name caption, the monthly draw switch and the agent switch.
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    // Fills the window from the company's options record.
    void GetOptions();

    QLabel* lblHeader = nullptr;
    QLineEdit* txtBillFooter4 = nullptr;
    QCheckBox* chkDraw = nullptr;
    QCheckBox* chkAgentinQuickReceipt = nullptr;
    QPushButton* cmdApply = nullptr;

private:
    void cmdApply_Click();
    QVariant m_storedDraw;  // a stored draw switch other than 0 and 1, kept while the box is left alone
};

}  // namespace hv
