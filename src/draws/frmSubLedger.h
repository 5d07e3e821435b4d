#pragma once
// The instalment ledger "INSTALLMENT LEDGER" of one draw number: every due, set-off and winner row
// carrying that number, whichever account holds it, in date order, with the debit and credit
// totals and the balance. It only reads.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class ListFollow;
class TypedListModel;

class frmSubLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmSubLedger(QWidget* parent = nullptr);

    void LoadAllAccount();
    void LoadRefNo();
    // The rows of the chosen draw number; a voucher saved elsewhere reads them again for that
    // number (app/ListFollow).
    void Lv1Load();

    QLabel* lblHeader = nullptr;
    QComboBox* cboAccountName = nullptr;
    QComboBox* cboRefNo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lv1 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtBalance = nullptr;
    TypedListModel* model = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows of that draw number and their totals; false (the error shown) when unread.
    bool fill(qint64 drawNo);
    ListFollow* m_follow = nullptr;
};

}  // namespace hv
