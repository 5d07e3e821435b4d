// The schedule of the old case window: the instalment amount, the received and balance amounts,
// the rows of the schedule and the spread of the amount received.
#include "cases/frmOldCase.h"

#include "app/TypedDate.h"
#include "cases/OldCaseSchedule.h"
#include "cases/OldCaseSave.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace hv {

namespace {

// The amount a box holds by the typed-amount rule; nullopt for a text that is none.
std::optional<Amount> ocsAmount(const QLineEdit* box) { return Amount::fromTyped(box->text()); }
// A count (instalments, days) in the same written form, as the number it shows.
std::optional<double> ocsNumber(const QLineEdit* box) { return readTypedNumber(box->text()); }

// A box that holds no amount: named in a message, the focus goes to it, nothing is computed.
bool ocsRefuse(QLineEdit* box, const QString& caption) {
    Msg::exclamation(amountRefusal(caption, box->text()), QStringLiteral(""));
    box->setFocus();
    return false;
}

}  // namespace

int frmOldCase::GridAddItem() {
    const int r = Grid->rowCount();
    Grid->insertRow(r);
    for (int c = 0; c < 8; ++c) {
        auto* item = new QTableWidgetItem(c == GridDel ? QStringLiteral("Del") : QString());
        item->setTextAlignment(c == GridRefID ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        if (c == GridDel)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Grid->setItem(r, c, item);
    }
    return r;
}

// The case total from the boxes; nullopt when a box holds no amount (nothing is computed then).
static std::optional<Amount> ocsTotal(const frmOldCase* w) {
    const auto f = ocsAmount(w->txtFinanceAmt);
    const auto i = ocsAmount(w->txtInterestAmt);
    const auto c = ocsAmount(w->txtFileCharge);
    if (!f || !i || !c)
        return std::nullopt;
    return OldCaseSave::total(*f, *i, *c, w->cboChargesType->currentText());
}

void frmOldCase::GetCalculateEMI() {
    const auto total = ocsTotal(this);
    const auto n = ocsNumber(txtNoOfInstallment);
    if (!total || !n)
        return;
    if (const std::optional<QString> e = oldCaseEmi(*total, *n))
        txtFirstEMI->setText(*e);
}

void frmOldCase::txtReceiptAmt_KeyUp() {
    const auto total = ocsTotal(this);
    const auto r = ocsAmount(txtReceiptAmt);
    if (!total || !r)
        return;
    txtBalanceAmt->setText((*total - *r).format00());
}

void frmOldCase::txtBalanceAmt_KeyUp() {
    const auto total = ocsTotal(this);
    const auto b = ocsAmount(txtBalanceAmt);
    if (!total || !b)
        return;
    txtReceiptAmt->setText((*total - *b).format00());
}

// True when the grid already shows these rows: number, amount (to the paisa) and due date.
static bool ocsGridShows(const frmOldCase* w, const QVector<Amount>& amounts, const QVector<QDate>& dues) {
    if (w->Grid->rowCount() != dues.size())
        return false;
    for (int r = 0; r < w->Grid->rowCount(); ++r) {
        const std::optional<Amount> a = Amount::fromTyped(w->GridCellText(r, frmOldCase::GridAmount));
        if (w->GridCellText(r, frmOldCase::GridNo) != QString::number(r + 1) || !a ||
            *a != amounts.at(r) || typedCellDate(w->GridCellText(r, frmOldCase::GridDueDate)) != dues.at(r))
            return false;
    }
    return true;
}

void frmOldCase::GenerateOldCaseEMIChart() {
    if (termsLocked()) {
        Msg::box(scheduleLockedText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        return;
    }
    const auto n = ocsNumber(txtNoOfInstallment);
    if (!n)
        return void(ocsRefuse(txtNoOfInstallment, QStringLiteral("No. of Inst.")));
    if (*n == 0) {
        Msg::info(QStringLiteral("Enter No. of Installments"));
        txtNoOfInstallment->setFocus();
        return;
    }
    if (txtStartOnDate->text().isEmpty()) {
        Msg::info(QStringLiteral("Enter Start On Date"));
        txtStartOnDate->setFocus();
        return;
    }
    const auto e = ocsAmount(txtFirstEMI);
    if (!e)
        return void(ocsRefuse(txtFirstEMI, QStringLiteral("Installment Amt")));
    if (e->isZero()) {
        Msg::info(QStringLiteral("Enter First Installment Amt."));
        txtFirstEMI->setFocus();
        return;
    }
    const auto f = ocsAmount(txtFinanceAmt);
    if (!f)
        return void(ocsRefuse(txtFinanceAmt, QStringLiteral("Finance Amount")));
    if (f->isZero()) {
        Msg::info(QStringLiteral("Enter Finance Amt.  Can't leave blank section"));
        txtFinanceAmt->setFocus();
        return;
    }
    if (f->sign() < 0) {
        Msg::exclamation(negativeFinanceText(txtFinanceAmt->text()), QStringLiteral(""));
        txtFinanceAmt->setFocus();
        return;
    }
    if (!ocsAmount(txtInterestAmt))
        return void(ocsRefuse(txtInterestAmt, QStringLiteral("Interrest Amt")));
    if (!ocsAmount(txtFileCharge))
        return void(ocsRefuse(txtFileCharge, QStringLiteral("File Charges")));
    const auto k = ocsNumber(txtDays);
    if (!k || *k < 0 || *k != double(qint64(*k)))
        return void(ocsRefuse(txtDays, QStringLiteral("Frequency")));
    const auto r = ocsAmount(txtReceiptAmt);
    if (!r)
        return void(ocsRefuse(txtReceiptAmt, QStringLiteral("Receipt Amt")));
    const qint64 rows = oldCaseRowCount(*n);
    if (rows > kOldCaseMaxInstalments) {
        Msg::exclamation(QStringLiteral("No. of Inst.: a schedule holds at most %1 instalments.").arg(kOldCaseMaxInstalments),
                         QStringLiteral(""));
        txtNoOfInstallment->setFocus();
        return;
    }
    const StepUnit unit = cboFrequency->currentText() == QLatin1String("Month") ? StepUnit::Month : StepUnit::Day;
    const QVector<QDate> dues = oldCaseDueDates(dtpStartOn->date(), qint64(*k), unit, rows);
    // Every row carries E and the last what is left of the case total, so that the schedule adds
    // up to the total the save posts.
    const QVector<Amount> amounts = scheduleAmounts(*ocsTotal(this), *e, *e, dues.size());

    // The schedule is always made from the terms as they stand. Rows that already show it stay
    // (with their RefIDs and cheque numbers) and take the spread again; other rows are replaced
    // only when the user says so.
    const bool shown = Grid->rowCount() > 0 && ocsGridShows(this, amounts, dues);
    if (Grid->rowCount() > 0 && !shown &&
        Msg::box(scheduleReplaceText(Grid->rowCount()), MsgButtons::YesNo, MsgIcon::Question, scheduleReplaceTitle()) !=
            MsgResult::Yes)
        return;
    if (!shown) {
        Grid->setUpdatesEnabled(false);
        Grid->setRowCount(0);
        for (qsizetype i = 0; i < dues.size(); ++i) {
            const int row = GridAddItem();
            setGridCellText(row, GridNo, QString::number(i + 1));
            setGridCellText(row, GridDueDate, formatDate(dues.at(i)));
            setGridCellText(row, GridAmount, amounts.at(i).format00());
        }
        Grid->setUpdatesEnabled(true);
    }
    for (const QDate& due : dues)
        if (due.isValid())
            dtpEMIDueDate->setDate(due);
    GetRectAmtCalculate();
}

void frmOldCase::GetRectAmtCalculate() {
    // A box or cell that holds no amount spreads nothing here; the save refuses it by name.
    const Amount received = Amount::fromTyped(txtReceiptAmt->text()).value_or(Amount());
    QVector<Amount> amounts;
    for (int r = 0; r < Grid->rowCount(); ++r)
        amounts.append(Amount::fromTyped(GridCellText(r, GridAmount)).value_or(Amount()));
    const QVector<OldCaseSpread> spread = oldCaseSpread(amounts, received);
    for (int r = 0; r < Grid->rowCount(); ++r) {
        setGridCellText(r, GridAdjAmt, spread.at(r).adjusted.plain());
        setGridCellText(r, GridBalAmt, spread.at(r).balance.plain());
    }
}

void frmOldCase::cmdReset_Click() {
    if (Msg::box(QStringLiteral("Are you sure to clear this list"), MsgButtons::YesNo, MsgIcon::Question,
                 QStringLiteral("Reset list")) == MsgResult::Yes)
        Grid->setRowCount(0);
}

}  // namespace hv
