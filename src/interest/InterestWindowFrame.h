#pragma once
// The frame the interest windows share: the period-and-list frame with the header, the From Date
// and To Date boxes, OK, Print and the close button beside the header; above the period, the
// account picker `cboAccountName` and the window's boxes, each under its caption; under the
// totals, the label `lblPost` "Post Interest Journal Entry To Accounts". Enter moves from the
// account through the boxes the window names; Tab runs the period, the account, the boxes, the
// buttons and the list. The windows add their own rows and handlers. InterestWindow is the
// window every interest window is built on.
#include "reports/PeriodListFrame.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {

class DateBox;

struct InterestFrameShape {
    QString header;
    const char* headerName = "lblHeader";
    const char* closeCaption = "C&lose";
    const char* listName = "lv1";
    QVector<TypedColumn> columns;
    const char* totalsName = "Frame2";
    QVector<FrameTotal> totals;
    PeriodDefaults dates = [] {
        PeriodDefaults d;
        d.onEmpty = OnEmpty::Keep;  // an emptied date box keeps its picker's date
        return d;
    }();
    // The boxes after the account, each with its caption, in their order.
    QList<QPair<QString, QWidget*>> fields;
    // The window's members that take the parts (totals name theirs in `totals`).
    FrameParts parts;
    QPushButton** okButton = nullptr;
    QPushButton** printButton = nullptr;
    QPushButton** closeButton = nullptr;
    QComboBox** accountBox = nullptr;
    QLabel** postLabel = nullptr;
    // How many controls Enter walks to from the account, in the order above (-1: every box, then
    // the From box).
    int enterSteps = -1;
};

class InterestWindowFrame : public QObject {
    Q_OBJECT
public:
    InterestWindowFrame(QWidget* window, const InterestFrameShape& shape);

    // Every account, by name, the first chosen.
    void LoadAllAccount();
    // The chosen account's key; 0 when none is chosen.
    qint64 accountId() const;
    // The window's keys, its place, the accounts, the default dates and the focus on the account.
    void open();

    PeriodListFrame* frame = nullptr;
    QComboBox* account = nullptr;
    // The captions and boxes: row 0 the captions, row 1 the boxes; rows below are the window's,
    // spanning fieldColumns + 1 columns.
    QGridLayout* fields = nullptr;
    int fieldColumns = 0;
    QLabel* postLink = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window = nullptr;
    QList<QWidget*> m_enterOrder;
};

// An interest window: the parts every interest window names alike, built by its frame.
class InterestWindow : public QWidget {
    Q_OBJECT
public:
    // Every account, by name, the first chosen.
    void LoadAllAccount();

    QComboBox* cboAccountName = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdclose = nullptr;
    QLabel* lblPost = nullptr;

protected:
    InterestWindow(const QString& title, QWidget* parent);
    // Points the shape's parts at the members above, then builds the frame into m_frame; the
    // window names its header, list and totals in the shape first.
    void buildFrame(InterestFrameShape& shape);

    InterestWindowFrame* m_frame = nullptr;
};

}  // namespace hv
