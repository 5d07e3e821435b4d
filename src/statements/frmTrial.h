#pragma once
// "TRIAL BALANCE": the books of the open company in one of seven views, chosen by four view
// buttons and "Show in Groups": the closing trial balance alphabetical or by groups, the opening
// trial balance, and the summary, consolidated and grouped opening views (their frames exist and
// stay empty). Nothing loads at opening; "&OK" or a view button runs the view dispatcher. "&Print"
// prints the view on screen as its grid holds it (the empty views print nothing), and the rows of
// the grouped closing view open the group details window (heading rows) or the log book (account
// rows).
#include "statements/TrialBalance.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmTrial : public QWidget {
    Q_OBJECT
public:
    explicit frmTrial(QWidget* parent = nullptr);

    // The view dispatcher: shows the frame of the pressed view button (and "Show in Groups") and
    // runs its loader.
    void GetButtonValue();
    // The loaders of the four loaded views; each shows its own error box on a failure. A closing
    // view loaded reads again as asked when a voucher is saved elsewhere (app/ListFollow), at once
    // while it is shown, else once it is; the opening views hold no voucher's figure.
    void GetClosingTrialAlphabetic();
    void GetClosingTrialGroup();
    void GetOpenningTrialAlpha();
    void GetOpeningTrialGroup();
    // Fills `Printing` from the grouped grid as it stands and shows its template.
    void GetPrintClosingGroup();
    // "&Print": the view on screen as its grid holds it, into `Printing` and its template (the
    // grouped views on the grouped template, the views by name on the trial balance's); the
    // views without a loader print nothing.
    void PrintShownView();
    // Enter or a double-click on the grouped grid's current row: a heading opens the group's
    // accounts as on the To date, an account row its ledger; other rows do nothing.
    void GridClosingGrouped_DrillDown();

    // The rows a grid holds as loaded (for the print and the drill-down).
    const QVector<TrialRow>& closingGroupedRows() const { return m_closingGrouped; }

    QFrame* Frame2 = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    QFrame* Frame1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QCheckBox* chkHideZero = nullptr;
    QCheckBox* chkGroups = nullptr;
    QPushButton* cmdClosingTrial = nullptr;
    QPushButton* cmdOpeningTrial = nullptr;
    QPushButton* cmdSummary = nullptr;
    QPushButton* cmdConsolidated = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QStackedWidget* views = nullptr;
    QFrame* fraClosingAlphabetical = nullptr;
    QFrame* fraClosingGrouped = nullptr;
    QFrame* fraOpeningAlphabetical = nullptr;
    QFrame* fraOpeningGrouped = nullptr;
    QFrame* fraSummary = nullptr;
    QFrame* fraConsolidatedAlphabetical = nullptr;
    QFrame* fraConsolidatedGrouped = nullptr;

    QTableView* GridClosingAlphabetical = nullptr;
    QTableView* GridClosingGrouped = nullptr;
    QTableView* GridOpeningAlphabetical = nullptr;
    QTableView* GridOpeningGrouped = nullptr;
    QTreeView* lv1 = nullptr;
    QTreeView* lvConsolidatedAlphabetical = nullptr;
    QTreeView* lvConsolidatedGrouped = nullptr;

    QLineEdit* txtTotalDr1 = nullptr;
    QLineEdit* txtTotalCr1 = nullptr;
    QLineEdit* txtTotalDr = nullptr;
    QLineEdit* txtTotalCr = nullptr;
    QLineEdit* txtTotalDrOpenAlpha = nullptr;
    QLineEdit* txtTotalCrOpenAlpha = nullptr;
    QLineEdit* txtTotalDr2 = nullptr;
    QLineEdit* txtTotalCr2 = nullptr;
    QLabel* lblDiffrence = nullptr;
    QLabel* lblDiffrence1 = nullptr;
    QLabel* lblDiffrence2 = nullptr;
    QLabel* lblDiffrence3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows one view's rows in its grid.
    void showRows(QTableView* grid, const QVector<TrialRow>& rows);
    // Scales the visible columns of the grids to fill their width.
    void fitColumns();
    // A loader's frame of work: the load, then the rows and boxes; a failure shows the error box.
    bool runLoader(const std::function<TrialView()>& load, QTableView* grid, QLineEdit* totalDr, QLineEdit* totalCr,
                   QLabel* difference, QVector<TrialRow>* keep = nullptr, TrialTotals* keepTotals = nullptr);

    // The closing views as asked.
    void fillClosingAlphabetic(const QDate& to, const TrialFilters& f, bool hideZero);
    void fillClosingGroup(const QDate& from, const QDate& to);
    void followClosing(QFrame* view, QTableView* grid, std::function<void()> again);

    PeriodListFrame* m_frame = nullptr;  // the top bar: header, period, buttons
    QButtonGroup* m_viewButtons = nullptr;
    QVector<QTableView*> m_grids;
    QVector<TrialRow> m_closingGrouped;
    TrialTotals m_closingGroupedTotals;  // the sums its total boxes show, for the print
    // The other loaded views as their grids hold them, with the sums of their total boxes.
    struct ShownView {
        QVector<TrialRow> rows;
        TrialTotals totals;
    };
    ShownView m_closingAlphabetical, m_openingAlphabetical, m_openingGrouped;
};

}  // namespace hv
