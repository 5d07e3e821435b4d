#pragma once
// "BALANCE SHEET": the balance sheet as on the To date in its expanded layout: the liabilities in
// LV1 and the assets in lv2, each made of section headings with their accounts, then the closing
// stock, the net profit or loss of the period (or, with "&Final ", the net result carried into the
// capital section) and the opening difference, with both totals. Building it refreshes every
// account's cached balance as on the To date. Enter opens an account's ledger or a group's
// accounts, F1 edits the account, the arrows move between the lists; "&Excel" writes a workbook.
#include "statements/FinalAccountsFrame.h"

class QCheckBox;

namespace hv {

class frmBalanceSheet : public FinalAccountsFrame {
    Q_OBJECT
public:
    explicit frmBalanceSheet(QWidget* parent = nullptr);

    // Writes the two lists into a new workbook and opens it; the path, or empty after a failure
    // (shown in the error box).
    QString ExportToExcel();

    QTreeView* LV1 = nullptr;
    QTreeView* lv2 = nullptr;
    QLineEdit* txtLiabilitiesTotal = nullptr;
    QLineEdit* txtAssetsTotal = nullptr;
    QLineEdit* txtNetProfit = nullptr;
    QCheckBox* chkExpand = nullptr;
    QCheckBox* chkFinalBalanceSheet = nullptr;
    QPushButton* cmdExcel = nullptr;

protected:
    bool build(const QDate& from, const QDate& to, FinalSides& out) override;
    bool listKey(QTreeView* list, int key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hv
