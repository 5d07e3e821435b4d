#pragma once
// The depreciation chart ("DEPRICIATION CHART"): the fixed-asset accounts as on a date with their
// additions, disposals, the year's depreciation and the value left; the totals; the print; a panel
// of customary rates (F2); and the posting of the ticked rows as depreciation journals. Beside the
// chart's columns, the totals say how much of the depreciation the books hold posted and how much
// is still to post, and a line under the list says it for the current row.
#include "statements/Depreciation.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {
class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmDepriciation : public QWidget {
    Q_OBJECT
public:
    explicit frmDepriciation(QWidget* parent = nullptr);

    void cmdOK_Click();     // loads the chart
    void total();           // the totals of the rows listed
    void cmdPrint_Click();  // prints the rows with depreciation
    void lblPost_Click();   // posts the ticked rows
    void toggleRatePanel(); // F2

    QFrame* Frame1 = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QDate dtpCheckDate;  // the half-year date: 1 October of the start year
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Lvw1 = nullptr;
    TypedListModel* Lvw1Rows = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* txtopvalue = nullptr;
    QLineEdit* txtaddition = nullptr;
    QLineEdit* txtAdd1 = nullptr;
    QLineEdit* txttotal = nullptr;
    QLineEdit* txtsold = nullptr;
    QLineEdit* txtnetbalance = nullptr;
    QLineEdit* txtdepriciation = nullptr;
    QLineEdit* txtposted = nullptr;   // of the depreciation, what the books hold posted
    QLineEdit* txttopost = nullptr;   // and what is still to post
    QLineEdit* txtbalance = nullptr;
    QLabel* lblPost = nullptr;
    QLabel* lblRowPosted = nullptr;   // the current row's depreciation, posted and to post
    QFrame* fraInfo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void escape();
    void showRowPosted();
    PeriodListFrame* m_frame = nullptr;
    QVector<DepreciationRow> m_rows;  // the rows listed, in list order
};

}  // namespace hv
