/*
 * Shows the interest on an account's running balance. The constructor describes the columns and
 * totals, lets buildFrame create them and connects OK. cmdOK_Click then reads both rates, calls
 * balanceInterest for the chosen account and dates, turns its rows into list cells and writes the
 * two totals. The calculation itself and its day counting are in balanceInterest; this window only
 * formats what it returns.
 */
#include "interest/frmIntrestCalculationOnBalance.h"

#include "app/Helpers.h"
#include "interest/InterestCalc.h"
#include "interest/frmSimpleInterest.h"
#include "platform/Msg.h"
#include "interest/InterestWindowFrame.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace hv {

frmIntrestCalculationOnBalance::frmIntrestCalculationOnBalance(QWidget* parent)
    : InterestWindow(QStringLiteral("INTEREST CALCULATION"), parent) {
    txtInterestRateDR = named(new QLineEdit(this), "txtInterestRateDR");
    txtInterestRateCR = named(new QLineEdit(this), "txtInterestRateCR");
    InterestFrameShape shape;
    shape.header = QStringLiteral("INTEREST CALCULATION  ON BALANCE");
    // Balance has no cell kind of its own because its cells are ready-made text with the side
    // after the amount; the two interest columns take amounts.
    shape.columns = {{"Date", 1400, Qt::AlignLeft, CellKind::Date},
                     {"Balance", 2200, Qt::AlignRight},
                     {"Days", 900, Qt::AlignHCenter, CellKind::Integer},
                     {"Int. Receivable", 2000, Qt::AlignRight, CellKind::Amount00},
                     {"Int. Payble", 2000, Qt::AlignRight, CellKind::Amount00}};
    shape.totals = {{"Interest Receivable", "txtIntrestReceivable", &txtIntrestReceivable},
                    {"Interest Payble", "txtIntrestPayble", &txtIntrestPayble}};
    shape.fields = {{"Dr. Side Interest %", txtInterestRateDR}, {"Cr. Side Interest %", txtInterestRateCR}};
    shape.parts.header = &lblHeader;
    shape.parts.list = &lv1;
    shape.parts.model = &lv1Rows;
    buildFrame(shape);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    m_frame->open();
}

void frmIntrestCalculationOnBalance::cmdOK_Click() {
    // Both rates are read before the list is cleared, so a refused rate leaves the earlier rows
    // and totals standing.
    const std::optional<double> dr = readRateBox(txtInterestRateDR, QStringLiteral("Dr. Side Interest %"));
    if (!dr)
        return;
    const std::optional<double> cr = readRateBox(txtInterestRateCR, QStringLiteral("Cr. Side Interest %"));
    if (!cr)
        return;
    lv1Rows->clear();
    // With no account to calculate for, the list stays empty and both totals show a plain zero.
    if (cboAccountName->currentIndex() < 0) {
        txtIntrestReceivable->setText(QStringLiteral("0"));
        txtIntrestPayble->setText(QStringLiteral("0"));
        return;
    }
    try {
        const BalanceInterest b = balanceInterest(cboAccountName->currentData().toLongLong(), dtpFromDate->date(),
                                                  dtpToDate->date(), *dr, *cr);
        QVector<TypedRow> rows;
        rows.reserve(b.rows.size());
        // Each row fills one of the two interest cells and leaves the other empty. A debit balance
        // of 30000.00 at 1.5 per cent for 10 days bears 30000 * 1.5 / 100 / 30 * 10 = 150.00,
        // shown under "Int. Receivable" with "Int. Payble" blank.
        for (const BalanceInterestRow& r : b.rows) {
            const QString balance =
                r.balance.format00() + (r.debitBalance ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
            rows << TypedRow{{r.date, balance, r.days, r.receivable ? TypedCell(r.interest) : TypedCell(),
                              r.receivable ? TypedCell() : TypedCell(r.interest)}};
        }
        lv1Rows->setRows(std::move(rows));
        txtIntrestReceivable->setText(b.receivable.format00());
        txtIntrestPayble->setText(b.payable.format00());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
