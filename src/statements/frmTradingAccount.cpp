/*
 * Configures a shared two-list statement window and feeds it: the constructor passes captions,
 * columns and rules to the base, then points this form's own names at the base's widgets, and
 * build loads both sides for a period.
 */
#include "statements/frmTradingAccount.h"

#include <QTreeView>

namespace hv {

namespace {
const QVector<TypedColumn> kTradingColumns = {
    {"Account ID", 0, Qt::AlignLeft, CellKind::Text},
    {"Name", 5200, Qt::AlignLeft, CellKind::Text},
    {"Amount", 2000, Qt::AlignRight, CellKind::Text},
};
}  // namespace

frmTradingAccount::frmTradingAccount(QWidget* parent)
    : FinalAccountsFrame({"TRADING ACCOUNT", "Lv1", "lv2", "txtTotalDr", "txtTotalCr", "Total Dr.", "Total Cr.",
                          kTradingColumns, YearRule::ReplaceYear, FinalStatement::Trading},
                         parent) {
    Lv1 = leftList;
    lv2 = rightList;
    txtTotalDr = leftTotal;
    txtTotalCr = rightTotal;
    QFont f(QStringLiteral("Trebuchet MS"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    Lv1->setFont(f);
    lv2->setFont(f);
}

// The result is always true; a failed load can show itself only as an exception.
bool frmTradingAccount::build(const QDate& from, const QDate& to, FinalSides& out) {
    out = LoadTradingAccount(from, to, m_stockOptions);
    return true;
}

}  // namespace hv
