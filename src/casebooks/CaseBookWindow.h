#pragma once
// What the new and old case books share: the period bar with its tick switch, the list of cases
// on the typed model, the totals bar with its progress bar, the search frame laid over the list
// with its two search pairs, and the list's reopen, print and export. Each book adds its own
// totals, filters and frames, and says which case window it opens.
#include "casebooks/CaseBook.h"

#include <QStringList>
#include <functional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
struct PeriodListShape;
class TypedListModel;

class CaseBookWindow : public QWidget {
    Q_OBJECT
public:
    // Rebuilds the list with the pickers' period and the filters, then the totals. Filters that
    // cannot be read, or a failing query, leave the list as it was. Once listed, a case of the
    // book's kind (or one listed) saved, changed or removed anywhere lists the cases again as they
    // were asked.
    void Lv1Load();
    // The totals of the listed cases (summed when the list was loaded).
    virtual void TotAmt() = 0;
    // Both pickers limited to the financial year.
    void datepickaa();
    // The book's opening dates in both pickers; the typed boxes show the pickers' dates.
    virtual void maxdaterecord() = 0;
    // New: a blank case in the book's case window, then the book closes.
    void cmdNew_Click();
    // Reopens the current case of the list in the book's case window; nothing for an empty list.
    void Lv1_DblClick();
    // The list into Printing and the report window.
    void cmdPrint_Click();
    // The list into a new workbook; the file's path (empty when it could not be written).
    QString cmdSendtoExcel_Click();
    // Ticks or clears every row as chkSelect now stands.
    void chkSelect_Click();

    // ---- top bar Frame5 ----
    QFrame* Frame5 = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QCheckBox* chkSelect = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSendtoExcel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* Picture1 = nullptr;  // hidden; the list draws its own stripes

    // ---- the list ----
    QTreeView* Lv1 = nullptr;
    TypedListModel* Lv1Rows = nullptr;  // the listed cases, ticked in the key column

    // ---- totals bar Frame3 ----
    QFrame* Frame3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // ---- search frame fraSearch ----
    QFrame* fraSearch = nullptr;
    QLabel* lblClose1 = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch1 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QPushButton* cmdSearch1 = nullptr;

protected:
    explicit CaseBookWindow(QWidget* parent);

    // The period bar, list and totals bar from `shape` (the buttons OK, New, Print, Export,
    // Search and Close among its buttons), the tick switch after the period, the progress bar
    // beside the totals, and the search frame with its two pairs offering `searchChoices`. Returns
    // the search frame's grid with its first three rows taken; the Search button goes in
    // searchButtonRow.
    QGridLayout* buildBook(PeriodListShape& shape, const QStringList& searchChoices, int searchButtonRow);
    // The shape both books' bars share: the header over the period boxes ("From Date", "To Date")
    // without pickers, the list Lv1 and the totals bar Frame3; the book adds its buttons, columns
    // and totals.
    static PeriodListShape bookShape(const QString& header);
    // The shared buttons, the search frame's caption and the list's Enter; Esc closes the book.
    void wireBook();
    // The opening steps after the window is built: first search pairs, stripes, the dates, the list.
    void openBook();

    // The book's pages as its boxes ask them now: a read (which throws when its query fails) of
    // the first pages and the totals into the list, with the period and filters taken now; empty,
    // after its own message, when a filter cannot be read.
    virtual std::function<void()> pagesAsked() = 0;
    // The book's case window: a blank case, or the case of `key` reopened.
    virtual void openBlankCase() = 0;
    virtual void reopenCase(const QString& key) = 0;
    // The list's key column.
    virtual int keyColumn() const = 0;
    // Fills Printing with every listed case (the list is read whole first) and names its template.
    virtual const char* writePrinting() = 0;
    virtual QString exportTitle() const = 0;
    // The stored kind of the cases the book lists ("New Case", "Old Case"): its print and its
    // workbook need that kind's Print right.
    virtual QString listedKind() const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    PeriodListFrame* m_frame = nullptr;
    CaseBookTotals m_totals;  // the totals of the listed cases

private:
    // Runs a read of the pages, then the totals; a save elsewhere runs it again.
    void fill(const std::function<void()>& read);
};

}  // namespace hv
