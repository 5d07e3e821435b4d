#pragma once
// The bill-by-bill collection report "Auto Bill By Bill Report": the debtors chosen by two field
// filters or by ticked cities, each listed with the bills still unpaid after its receipts are set
// off oldest first, as on a date; the total outstanding and the print.
#include "casebooks/BillByBill.h"

#include <QVector>
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace hv {

class DateBox;
class PeriodListFrame;
class TypedListModel;
template <class Record>
class KeyedRowSource;

class frmCollectionRegisterAuto : public QWidget {
    Q_OBJECT
public:
    explicit frmCollectionRegisterAuto(QWidget* parent = nullptr);

    // Builds the list as on the picker's date, by the filter fields or by the cities (as
    // CityFilterMode says), then the total: the lines and the total from one narrow pass, the
    // lines' texts a page at a time as the list scrolls. A failing query leaves the list as it was.
    // A voucher saved elsewhere builds it again as asked (PeriodListFrame::listFilled).
    void cmdOK_Click();
    // The list (every line of it) into Printing and the report window.
    void cmdPrint_Click();
    // Shows the city panel with every city unticked.
    void cmdCity_Click();
    // Applies the city selection (none ticked: back to the filter fields) and builds the list.
    void cmdContine_Click();
    // The cities of the panel afresh, none ticked.
    void LoadAllCity();
    // The city selection from the ticked cities of the panel.
    void rebuildCitySelection();
    // The total outstanding of the listing into txtBalance ("0" before any).
    void TotAmt();
    void datepickaa();
    // The as-on date: the latest voucher date, today when there is none.
    void maxdaterecord();

    // "" (the filter fields) or "GroupIndex" (the ticked cities).
    QString CityFilterMode;
    // The cities of the city selection, as bound into the query.
    QStringList selectedCities() const { return m_cities; }

    // ---- top bar ----
    QFrame* Frame1 = nullptr;
    QLabel* lblHeader = nullptr;
    QComboBox* cboSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QComboBox* cboSearch1 = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QPushButton* cmdCity = nullptr;
    QLabel* lblDate = nullptr;
    QLineEdit* txtDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* Picture1 = nullptr;  // hidden; the list draws its own stripes

    // ---- the list and the total ----
    QTreeView* lv1 = nullptr;
    TypedListModel* lv1Rows = nullptr;  // the listed lines (BillByBillColumn order)
    QFrame* Frame2 = nullptr;
    QLabel* lblTotal = nullptr;
    QLineEdit* txtBalance = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // ---- city panel ----
    QFrame* fraSearch = nullptr;
    QTreeView* Lv3 = nullptr;
    TypedListModel* Lv3Rows = nullptr;  // the cities, each with its tick; the hidden "ID" column is empty
    QLineEdit* txtIndex = nullptr;
    QPushButton* cmdContine = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void wire();
    // The list and its total as asked. Throws DbError.
    void fill(const BillByBillFilter& filter, const QDate& asOn);

    PeriodListFrame* m_frame = nullptr;
    std::shared_ptr<const BillByBillListing> m_listing;  // the lines listed and their total
    KeyedRowSource<BillByBillLine>* m_pages = nullptr;    // lv1Rows' source: the lines read so far
    QStringList m_cities;
    bool m_fillingCities = false;
};

// Opens the report (creating it when needed), as the menu does.
frmCollectionRegisterAuto* ShowCollectionRegisterAuto();

}  // namespace hv
