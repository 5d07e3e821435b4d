#pragma once
// The EMI customer summary "EMI PARTY WISE": for one date, every customer whose amounts due up to
// that date are not matched by what has been set against them, grouped as a header row, the
// instalment rows and a red total row. A click on a header folds the customer's instalments away
// or opens them; three boxes total the instalments, and the list is exported to a
// comma-separated file on the desktop.
#include "casebooks/RefPartySummary.h"

#include <QVector>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;

class frmRefPartySummary : public QWidget {
    Q_OBJECT
public:
    explicit frmRefPartySummary(QWidget* parent = nullptr);

    // The grid's own data per row, on the cell of column 0 (the model's data by these roles).
    static constexpr int KeyRole = Qt::UserRole;         // the customer's AccountID; none on a total row
    static constexpr int HeaderRole = Qt::UserRole + 1;  // true on a customer's header row
    static constexpr int ImageRole = Qt::UserRole + 2;   // a header's image: 1 folded, 2 open

    // Builds the list for the picker's date, the option, the search and "Zero Balance", then the
    // totals. A failing query shows the error box and leaves the grid and the totals as they were.
    // A case or a quick entry saved elsewhere builds it again as asked (PeriodListFrame::listFilled).
    void Lv1Load();
    // The three totals from the grid's instalment rows.
    void TotQtyAmt();
    // The picker limited to the financial year, at its first day.
    void datepickaa();
    // The picker at the latest entry date of the instalments and set-offs (kept when there is
    // none or the picker refuses it); the box shows the picker's date.
    void maxdaterecord();
    // Folds or opens the customer whose header is at row; any other row does nothing.
    void Grid_Click(int row);
    // Writes the grid to the desktop file and offers to open it; the file's path, empty when
    // nothing was written.
    QString cmdPrint_Click();

    // How the written file is opened (the desktop's program by default); tests replace it.
    using FileOpener = std::function<bool(const QString&)>;
    static void setFileOpener(FileOpener opener);

    // ---- top frame ----
    QFrame* Frame1 = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* Label1 = nullptr;  // "As on Date"
    QLineEdit* txtDate = nullptr;
    DateBox* dtpDate = nullptr;
    QRadioButton* optAsOn = nullptr;
    QRadioButton* optSelectedDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- the summary ----
    QTreeView* Grid = nullptr;
    TypedListModel* GridRows = nullptr;  // the summary's rows (RefPartyColumn order) and their look
    // The listed rows, in grid order.
    const QVector<RefPartySummaryRow>& listed() const { return m_listed; }
    // True when the grid shows the row (a folded customer's instalments are hidden).
    bool isRowShown(int row) const;

    // ---- bottom frame ----
    QFrame* Frame2 = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkZeroBalance = nullptr;
    QLineEdit* txtV1 = nullptr;  // "Debit Amt"
    QLineEdit* txtV2 = nullptr;  // "Credit Amt"
    QLineEdit* txtV3 = nullptr;  // "Balance Amt"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list and the totals as asked. Throws DbError.
    void fill(const RefPartySummaryFilter& filter);
    void buildUi();
    void wire();
    void stretchColumns();
    PeriodListFrame* m_frame = nullptr;
    QVector<RefPartySummaryRow> m_listed;
};

// Opens the summary (creating it when needed), as the menu does.
frmRefPartySummary* ShowRefPartySummary();

}  // namespace hv
