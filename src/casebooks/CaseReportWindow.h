#pragma once
// What the case reports share (the case report, the case summary and the dues list): the period
// bar with one search pair and its OK, Print and Close buttons, the list on the typed model and a
// bar of four totals, all laid out by a PeriodListFrame, and the opening steps. Each report adds
// its own frames' names, switches, columns, totals, Export button and actions.
#include "app/WindowHost.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
struct PeriodDefaults;
class TypedListModel;

class CaseReportWindow : public QWidget {
    Q_OBJECT
public:
    // Both pickers limited to the financial year (the From picker at its start when the report's
    // dates say so).
    void datepickaa();
    // The report's opening dates in the pickers; both boxes show their pickers' dates.
    void maxdaterecord();

    // ---- top bar ----
    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picGrdClr = nullptr;  // hidden; the list draws its own stripes

    // ---- the list ----
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;  // the list's rows, in the report's column order

    // ---- totals bar (the captions are the report's) ----
    QLineEdit* txtV1 = nullptr;
    QLineEdit* txtV2 = nullptr;
    QLineEdit* txtV3 = nullptr;
    QLineEdit* txtV4 = nullptr;

protected:
    // A report window with that title; the report builds its bars into m_frame next.
    CaseReportWindow(const QString& title, QWidget* parent);

    // The opening steps once the report is built and wired: the window at the top-left corner,
    // the first search choice, the pickers' limits and dates. The list stays empty until OK.
    void openReport();
    // The dates of a report over the cases: from the year's start to the latest case date (today
    // when there is none or it cannot be read).
    static PeriodDefaults caseDates();

    PeriodListFrame* m_frame = nullptr;
};

}  // namespace hv
