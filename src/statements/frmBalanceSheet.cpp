/*
 * Fills the base class's two-list window with the balance sheet, liabilities on the left and
 * assets on the right. The constructor hands the base its captions, columns and object names, then
 * adds the Final tick box, the Excel button and the hidden net result. build() loads the sheet for
 * the period and passes both sides back through FinalSides, while ExportToExcel() works from the
 * rows and totals the base gives it. listKey() and eventFilter() add this window's own keys.
 */
#include "statements/frmBalanceSheet.h"

#include "app/Helpers.h"
#include "masters/AccountLoader.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {
const QVector<TypedColumn> kBalanceSheetColumns = {
    {"AccountID", 0, Qt::AlignLeft, CellKind::Text},
    {"Name", 3400, Qt::AlignLeft, CellKind::Text},
    {"", 1700, Qt::AlignRight, CellKind::Text},
    {"Amount", 1900, Qt::AlignRight, CellKind::Text},
    {"Group", 0, Qt::AlignLeft, CellKind::Text},
};
}  // namespace

frmBalanceSheet::frmBalanceSheet(QWidget* parent)
    : FinalAccountsFrame({"BALANCE SHEET", "LV1", "lv2", "txtLiabilitiesTotal", "txtAssetsTotal", "Total Liabilities",
                          "Total Assets", kBalanceSheetColumns, YearRule::ReplaceYear, FinalStatement::BalanceSheet},
                         parent) {
    // These four are further names for widgets the base constructor has already made, so they can
    // only be set here in the body.
    LV1 = leftList;
    lv2 = rightList;
    txtLiabilitiesTotal = leftTotal;
    txtAssetsTotal = rightTotal;
    QFont f(QStringLiteral("Cambria"));
    f.setPointSize(11);
    LV1->setFont(f);
    lv2->setFont(f);

    // "E&xpand" stays ticked and greyed: OK always builds the expanded layout.
    chkExpand = named(new QCheckBox(QStringLiteral("E&xpand"), this), "chkExpand");
    chkExpand->setChecked(true);
    chkExpand->setEnabled(false);
    chkFinalBalanceSheet = named(new QCheckBox(QStringLiteral("&Final "), this), "chkFinalBalanceSheet");
    cmdExcel = named(new QPushButton(QStringLiteral("&Excel"), this), "cmdExcel");
    // The last net result, kept out of sight.
    txtNetProfit = named(new QLineEdit(this), "txtNetProfit");
    txtNetProfit->hide();
    QHBoxLayout* bar = buttonBar();
    // indexOf gives the place of Close, and inserting there pushes Close one to the right, so
    // Excel lands directly before it.
    bar->insertWidget(bar->indexOf(cmdClose), cmdExcel);
    // The two layout boxes stand in a row of their own under the period, so the bar keeps room
    // for the whole dates.
    auto* boxes = new QHBoxLayout;
    boxes->setContentsMargins(8, 0, 8, 0);
    boxes->addWidget(chkExpand);
    boxes->addWidget(chkFinalBalanceSheet);
    boxes->addStretch(1);
    if (auto* root = qobject_cast<QVBoxLayout*>(layout()))
        root->insertLayout(1, boxes);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { ExportToExcel(); });
    chkFinalBalanceSheet->installEventFilter(this);
    // Each call puts its second widget right after its first, giving the chains To date, Final, OK
    // and Print, Excel, Close.
    setTabOrder(txtToDate, chkFinalBalanceSheet);
    setTabOrder(chkFinalBalanceSheet, cmdOK);
    setTabOrder(cmdPrint, cmdExcel);
    setTabOrder(cmdExcel, cmdClose);
}

bool frmBalanceSheet::build(const QDate& from, const QDate& to, FinalSides& out) {
    const std::optional<BalanceSheet> sheet = LoadBalanceSheet(from, to, chkFinalBalanceSheet->isChecked(), m_stockOptions);
    // Without a sheet, out and txtNetProfit keep what they held, and false reports that nothing
    // was filled in.
    if (!sheet)
        return false;
    out.left = sheet->liabilities;
    out.right = sheet->assets;
    out.leftTotal = sheet->liabilitiesTotal;
    out.rightTotal = sheet->assetsTotal;
    out.stock = sheet->stock;
    txtNetProfit->setText(sheet->netProfitText);
    return true;
}

bool frmBalanceSheet::listKey(QTreeView* list, int key) {
    if (key == Qt::Key_Right && list == LV1) {
        lv2->setFocus();
        return true;
    }
    if (key == Qt::Key_Left && list == lv2) {
        LV1->setFocus();
        return true;
    }
    // F1 counts as handled even on a heading or with no row selected; only a row of kind "Account"
    // is opened for editing.
    if (key == Qt::Key_F1) {
        const FinalRow* row = selectedRow(list);
        if (row && row->kind == QLatin1String("Account"))
            LoadAccountForUpdate(QStringLiteral("AddressBook"), row->key, QString());
        return true;
    }
    return false;
}

bool frmBalanceSheet::eventFilter(QObject* watched, QEvent* event) {
    // Enter in "&Final " goes back to the From date.
    if (watched == chkFinalBalanceSheet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtFromDate->setFocus();
            // Swallows the key, so that neither the box nor the base filter acts on it as well.
            return true;
        }
    }
    return FinalAccountsFrame::eventFilter(watched, event);
}

QString frmBalanceSheet::ExportToExcel() {
    try {
        const QString path = newExportPath(QStringLiteral("Balance Sheet"));
        const QVector<SheetTotal> totals = sheetTotals();
        // at() has no fallback for a missing index, so sheetTotals() must give at least two
        // entries, in the order the writer takes them.
        WriteBalanceSheetWorkbook(path, leftRows(), rightRows(), totals.at(0), totals.at(1));
        showExportedFile(path);
        return path;
    } catch (const std::exception& e) {
        Msg::error(e);
        return {};
    }
}

}  // namespace hv
