/*
 * Shows the profit and loss account in the base class's two-list window; the constructor supplies
 * captions, columns and font, and build() the figures.
 */
#include "statements/frmProfitLoss.h"

#include <QTreeView>

namespace hv {

namespace {
const QVector<TypedColumn> kProfitLossColumns = {
    {"Account ID", 0, Qt::AlignLeft, CellKind::Text},
    {"Name", 5200, Qt::AlignLeft, CellKind::Text},
    {"Amount", 2000, Qt::AlignRight, CellKind::Text},
};
}  // namespace

frmProfitLoss::frmProfitLoss(QWidget* parent)
    : FinalAccountsFrame({"PROFIT & LOSS", "Lv1", "lv2", "txtTotalDr", "txtTotalCr", "Tota Dr.", "Total Cr.",
                          kProfitLossColumns, YearRule::ShortText, FinalStatement::ProfitLoss},
                         parent) {
    Lv1 = leftList;
    lv2 = rightList;
    txtTotalDr = leftTotal;
    txtTotalCr = rightTotal;
    QFont f(QStringLiteral("Cambria"));
    f.setPointSizeF(11.25);
    Lv1->setFont(f);
    lv2->setFont(f);
}

bool frmProfitLoss::build(const QDate& from, const QDate& to, FinalSides& out) {
    // Replaces both sides and their totals at once. Unlike the balance sheet there is no empty
    // result to report, so a failure can only arrive as an exception.
    out = LoadProfitLoss(from, to, m_stockOptions);
    return true;
}

}  // namespace hv
