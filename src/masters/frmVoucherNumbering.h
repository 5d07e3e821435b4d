#pragma once
// The window "VOUCHER NUMBERING": shows the numbering mode stored for a voucher type and changes it.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace hv {

class frmVoucherNumbering : public QWidget {
    Q_OBJECT
public:
    explicit frmVoucherNumbering(QWidget* parent = nullptr);

    // Shows the mode stored for the chosen voucher type; a type the table keeps no mode for shows
    // an empty box saying so.
    void GetVchNumber();

    QLabel* lblHeader = nullptr;
    QListWidget* lstVoucherType = nullptr;
    QLineEdit* txtVoucherNumbering = nullptr;
    QComboBox* cboVoucherNumbering = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdRefreshNumbering = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
};

}  // namespace hv
