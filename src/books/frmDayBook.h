#pragma once
// The day book window ("DAY BOOK"): every Ledger line of a period voucher by voucher, filtered
// by account, kind and amount prefixes, with the debit and credit totals; Enter or a
// double-click reopens a line's voucher; Print sends the list to the report window.
#include "books/DayBook.h"
#include "masters/Balances.h"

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

class frmDayBook : public QWidget {
    Q_OBJECT
public:
    explicit frmDayBook(QWidget* parent = nullptr);

    // Loads the list over the pickers' period with the three filters, then the totals. A voucher
    // saved elsewhere reads the list again as it was asked (PeriodListFrame::listFilled).
    void GetSimpleSearch();
    // Writes the two totals of the period with Indian digit grouping.
    void TotAmt();
    // Prints the list as shown.
    void cmdPrint_Click();
    // Reopens the voucher of the selected line.
    void Lvw1_DblClick();
    // F9: "DAY BOOK" -> "MY DAY BOOK" -> "FULL DAY BOOK" -> "DAY BOOK" (the main, second and full
    // book); the list stays.
    void cycleBook();

    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtSearch1 = nullptr;
    QLineEdit* txtSearch2 = nullptr;
    QLineEdit* txtSearch3 = nullptr;
    QLineEdit* txtV1 = nullptr;
    QLineEdit* txtV2 = nullptr;
    QTreeView* Lvw1 = nullptr;
    TypedListModel* Lvw1Rows = nullptr;  // the rows of Lvw1
    QProgressBar* ProgressBar1 = nullptr;

private:
    void fill(const QDate& from, const QDate& to, const DayBookFilter& filter);
    PeriodListFrame* m_frame = nullptr;
    DayBookTotals m_totals;  // the totals of the period listed
    Book m_book = Book::Main;  // lblHeader shows it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace hv
