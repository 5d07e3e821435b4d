#pragma once
// The window "ADDITIONAL FIELDS": how many additional fields the account master shows (0 to 10)
// and the caption of each.
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class frmAdditional : public QWidget {
    Q_OBJECT
public:
    explicit frmAdditional(QWidget* parent = nullptr);

    // Shows the caption rows of the chosen count and hides the others.
    void LoadOption();
    // Loads the stored row of the chosen master type, with its formula texts and numeric flags.
    void LoadAllTxt();
    // Re-reads count and captions of the chosen master type.
    void CheckAlready();

    QLabel* lblHeader = nullptr;
    QComboBox* cboMasterType = nullptr;
    QComboBox* cboNoOfFields = nullptr;
    std::array<QLabel*, 10> lblF{};     // lblF1 .. lblF10
    std::array<QLineEdit*, 10> txtOT{};  // txtOT1 .. txtOT10
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdclose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdUpdate_Click();
    void setCount(int n);
    std::array<QString, 10> m_formulas;
    std::array<bool, 10> m_numeric{};
};

}  // namespace hv
