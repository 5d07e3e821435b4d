#pragma once
// The frame the trading account, the profit and loss account and the balance sheet stand on: the
// header, the From and To dates, the buttons, the two side lists with their total boxes, the
// drill-down from a row and the print. Each window gives its names, columns and date rule, and
// builds its statement in run().
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "statements/FinalAccounts.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QHBoxLayout;

namespace hv {

class DateBox;
class ListFollow;
class PeriodListFrame;

struct FinalFrameShape {
    const char* caption;         // window title and header
    const char* leftList;        // object names of the lists
    const char* rightList;
    const char* leftTotal;       // object names of the total boxes
    const char* rightTotal;
    const char* leftTotalCaption;
    const char* rightTotalCaption;
    QVector<TypedColumn> columns;
    YearRule dateRule = YearRule::ReplaceYear;
    FinalStatement statement = FinalStatement::Trading;
};

class FinalAccountsFrame : public QWidget {
    Q_OBJECT
public:
    FinalAccountsFrame(const FinalFrameShape& shape, QWidget* parent = nullptr);

    // Builds the statement for the period the pickers hold (the OK button); a voucher saved
    // elsewhere builds it again for that period (app/ListFollow).
    void runStatement();
    // Fills `Printing` from the lists as they stand and shows the statement's template.
    void printStatement();
    // Enter on a list row (and a double-click in the balance sheet): an account row opens its
    // ledger, a heading row (balance sheet) the group's accounts as on the To date; computed rows,
    // annexure lines and an empty list do nothing.
    void drillDown(QTreeView* list);

    // The two totals as their boxes show them (the left one first), each with its caption, the
    // figure read by the amount rule.
    QVector<SheetTotal> sheetTotals() const;

    // The rows the lists hold as last built.
    const QVector<FinalRow>& leftRows() const { return m_left; }
    const QVector<FinalRow>& rightRows() const { return m_right; }

    QLabel* lblHeader = nullptr;
    QLineEdit* txtFromDate = nullptr;
    DateBox* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    DateBox* dtpToDate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QTreeView* leftList = nullptr;
    QTreeView* rightList = nullptr;
    QLineEdit* leftTotal = nullptr;
    QLineEdit* rightTotal = nullptr;

protected:
    // Builds the window's statement (throws DbError); false when nothing is to be shown (a failure
    // already reported).
    virtual bool build(const QDate& from, const QDate& to, FinalSides& out) = 0;
    // The window's own keys on a list (F1, the arrows); true when taken.
    virtual bool listKey(QTreeView* list, int key) {
        (void)list;
        (void)key;
        return false;
    }
    // Opens the account's ledger in the log book.
    void openLedger(qint64 accountId);
    // Opens the group's accounts as on the To date.
    // A balance sheet heading: the group details of what the sheet counted under it (assetsSide:
    // the heading stands on the assets side).
    void openGroup(qint64 groupId, const QString& caption, bool assetsSide);
    // The row selected in a list; nullptr when none.
    const FinalRow* selectedRow(QTreeView* list) const;
    // The row the buttons stand in, for a window's own buttons and boxes.
    QHBoxLayout* buttonBar() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    StockOptions m_stockOptions;

private:
    void showRows(QTreeView* list, const QVector<FinalRow>& rows);
    // The statement of the period; tellStock: the batches the valuation could not price are named.
    void fill(const QDate& from, const QDate& to, bool tellStock);
    ListFollow* m_follow = nullptr;

    FinalFrameShape m_shape;
    QVector<FinalRow> m_left;
    QVector<FinalRow> m_right;
    PeriodListFrame* m_frame = nullptr;  // the top bar: header, period, buttons
};

}  // namespace hv
