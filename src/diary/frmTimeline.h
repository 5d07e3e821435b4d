#pragma once
// "TIMELINE": the activity log of the open company, login by login (a coloured header row with
// the user, the login's date and time and its log-out time), each login's recorded actions under
// it; "&OK" builds the list from the whole log, "E&xcel" writes it as TimeLine.csv into
// the home's Exports folder.
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmTimeline : public QWidget {
    Q_OBJECT
public:
    explicit frmTimeline(QWidget* parent = nullptr);

    void Lv1Load();
    void cmdExcel_Click();

    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Grid = nullptr;
    TypedListModel* GridRows = nullptr;

private:
    void fitColumns();
    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
