#pragma once
// The cash book summary window ("CASH BOOK SUMMARY"): one grid row per date on which the cash
// account moved, with the day's opening, receipts, payments and closing (a row whose closing is
// negative on light red), the period's totals below, and its print.
#include "books/CashBookSummary.h"

#include <QWidget>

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

class frmCashBookSummary : public QWidget {
    Q_OBJECT
public:
    explicit frmCashBookSummary(QWidget* parent = nullptr);

    // The summary over the pickers' period; a voucher with a cash line saved elsewhere reads it
    // again as asked (PeriodListFrame::listFilled).
    void cmdOK_Click();
    // Prints the grid as shown.
    void cmdPrint_Click();
    // The summary the grid shows: the period's opening and the grid's rows.
    CashSummary shownSummary() const;

    // The background of a row whose closing is below zero.
    static QColor negativeRowColor();

    QFrame* Frame7 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* Grid = nullptr;
    TypedListModel* GridRows = nullptr;  // the rows of Grid
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* t1 = nullptr;
    QLineEdit* t2 = nullptr;
    QLineEdit* t3 = nullptr;
    QLineEdit* t4 = nullptr;

private:
    // The days of the period as asked; a failing read shows its error and leaves the grid.
    void fill(const QDate& from, const QDate& to);
    PeriodListFrame* m_frame = nullptr;
    Amount m_opening;  // the opening of the period the grid shows

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
