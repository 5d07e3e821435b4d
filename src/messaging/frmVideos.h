#pragma once
// "   See Whats New Updates": the release notes of the program's versions, kept from the last
// download and shown by period.
#include <QWidget>

class QComboBox;
class QPushButton;
class QTableView;

namespace hv {

class DateBox;
class TypedListModel;

class frmVideos : public QWidget {
    Q_OBJECT
public:
    explicit frmVideos(QWidget* parent = nullptr);

    void B2bload();
    void cmdRefresh_Click();

    QComboBox* cboDays = nullptr;
    DateBox* dtpDate = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QTableView* Grid = nullptr;
    // The releases: a bold row of each (ID, version, title), and under it a row of its text when
    // it has one.
    TypedListModel* GridRows = nullptr;
};

}  // namespace hv
