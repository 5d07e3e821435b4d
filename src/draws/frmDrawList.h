#pragma once
// The draw member list "MEMBER LIST": every draw membership with its holder's address, city,
// mobile and account name, narrowed by two prefix searches and a status, with the count and the
// total of the monthly amounts. It only reads; a row opens its holder in the account master.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class TypedListModel;

class frmDrawList : public QWidget {
    Q_OBJECT
public:
    explicit frmDrawList(QWidget* parent = nullptr);

    void LoadAllAccount();
    void TotQtyAmt();
    // Enter or a double-click in the list: the selected holder in the account master.
    void openSelected();

    QLabel* lblHeader = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch1 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QComboBox* cboSearch3 = nullptr;
    QTreeView* Lv1 = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblAmt = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdSMS = nullptr;
    QPushButton* cmdClose = nullptr;
    TypedListModel* model = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
