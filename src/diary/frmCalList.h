#pragma once
// "REMINDERS": the reminders dated between two days, done or not, with each party's mobile; the
// print of the rows shown, and a double-click that reopens a reminder in the entry window.
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

// The list's columns.
enum CalListColumn { ClSubject, ClOn, ClContact, ClMobile, ClNotes, ClStatus, ClReminderID };

class frmCalList : public QWidget {
    Q_OBJECT
public:
    explicit frmCalList(QWidget* parent = nullptr);

    void LvLoad();
    void cmdPrint_Click();
    void Lv1_DblClick(int row);

    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QComboBox* cbo1 = nullptr;
    QCheckBox* chkComplete = nullptr;
    QCheckBox* chkPending = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
