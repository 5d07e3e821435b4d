// The case window's schedule of dues (the proposals, the generation into Grid, the guarded "Del"
// and Reset) and its interest calculator pop-up fraInterest. The arithmetic is in CaseSchedule.
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "cases/CaseSchedule.h"
#include "cases/frmCase.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace hv {

namespace {

// The terms as the window holds them.
ScheduleTexts caseScheduleTexts(const frmCase& w) {
    // Apart from the start date, which goes both as typed and as the date dtpStartOn holds, the
    // boxes are passed on as raw text. Nothing is parsed or refused here; that is left to whoever
    // reads the ScheduleTexts.
    ScheduleTexts t;
    t.finance = w.txtFinanceAmt->text();
    t.interest = w.txtInterestAmt->text();
    t.charges = w.txtFileCharge->text();
    t.chargesType = w.cboChargesType->currentText();
    t.count = w.txtNoOfInstallment->text();
    t.first = w.txtFirstEMI->text();
    t.rest = w.txtRestEMI->text();
    t.startText = w.txtStartOnDate->text();
    t.start = w.dtpStartOn->date();
    t.step = w.txtDays->text();
    t.unit = w.cboFrequency->currentText();
    return t;
}

}  // namespace

// Proposes the first instalment and then the rest. When no first instalment can be proposed, both
// boxes keep what they hold, so figures typed by hand survive.
void frmCase::GetCalculateEMI() {
    runShowingErrors([&] {
        if (const std::optional<QString> first = proposeFirstEMI(caseScheduleTexts(*this))) {
            txtFirstEMI->setText(*first);
            // CalculateRestEMI reads the boxes afresh, so the new first instalment must already
            // stand in txtFirstEMI.
            CalculateRestEMI();
        }
    });
}

void frmCase::CalculateRestEMI() {
    runShowingErrors([&] {
        if (const std::optional<QString> rest = proposeRestEMI(caseScheduleTexts(*this)))
            txtRestEMI->setText(*rest);
    });
}

void frmCase::txtFinanceAmt_KeyUp() {
    runShowingErrors([&] {
        // Only a new case has its cash follow the finance amount; in the other modes typing here
        // leaves the cash box alone.
        if (caseMode() != CaseMode::NewCase)
            return;
        if (const std::optional<QString> cash = cashFromFinance(txtFinanceAmt->text()))
            txtCashAmt->setText(*cash);
    });
}

// True when the grid already shows the schedule, row by row: number, amount (to the paisa) and
// due date.
static bool fcsGridShows(const frmCase& w, const Schedule& schedule) {
    // Equal counts are checked first because the loop below uses one index for both the grid and
    // schedule.rows.
    if (w.Grid->rowCount() != schedule.rows.size())
        return false;
    for (int r = 0; r < w.Grid->rowCount(); ++r) {
        const ScheduleRow& s = schedule.rows.at(r);
        // The amount is compared as a parsed value, so another written form of the same sum still
        // matches, while a cell that cannot be read counts as a difference. The number is compared
        // as plain text.
        const std::optional<Amount> amount = Amount::fromTyped(w.GridCellText(r, frmCase::GridAmount));
        if (w.GridCellText(r, frmCase::GridNo) != s.numberText() || !amount || *amount != s.amount ||
            typedCellDate(w.GridCellText(r, frmCase::GridDueDate)) != s.due)
            return false;
    }
    return true;
}

void frmCase::GenerateEMIChart() {
    runShowingErrors([&] {
        // A locked schedule is turned away before any box is read, so neither the grid nor the
        // dates can change.
        if (termsLocked()) {
            Msg::box(scheduleLockedText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
            return;
        }
        ScheduleTerms terms;
        if (const std::optional<ScheduleProblem> p = readScheduleTerms(caseScheduleTexts(*this), terms)) {
            if (p->refusal)
                Msg::exclamation(p->message);
            else
                Msg::box(p->message, MsgButtons::Ok, MsgIcon::Information,
                         p->emptyTitle ? QStringLiteral("") : QString());
            // The field is found by its Qt object name, so renaming a box breaks this link. If
            // none is found the message has still been shown and only the focus stays where it
            // was.
            if (auto* box = findChild<QWidget*>(p->field)) {
                box->setFocus(Qt::OtherFocusReason);
                // The text is selected only for a refused entry, ready to be typed over; for the
                // other messages the box just gets the focus.
                if (auto* edit = qobject_cast<QLineEdit*>(box); edit && p->refusal)
                    edit->selectAll();
            }
            return;
        }
        // The schedule is always made from the terms as they stand. Rows that already show it stay
        // as they are (with their RefIDs and cheque numbers); other rows are replaced only when
        // the user says so.
        const Schedule schedule = hv::GenerateEMIChart(terms);
        // An empty grid never counts as already shown, so it goes straight to the filling below
        // without a question.
        const bool shown = Grid->rowCount() > 0 && fcsGridShows(*this, schedule);
        if (Grid->rowCount() > 0 && !shown &&
            Msg::box(scheduleReplaceText(Grid->rowCount()), MsgButtons::YesNo, MsgIcon::Question,
                     scheduleReplaceTitle()) != MsgResult::Yes)
            return;
        // From here on the window changes. It comes after the question, so that answering No
        // leaves the dates as well as the rows untouched.
        dtpEMIDueDate->setDate(dtpStartOn->date());
        if (!shown) {
            // The old rows go with their RefIDs and cheque numbers; the new ones get only a
            // number, an amount and a due date.
            Grid->setRowCount(0);
            Grid->setUpdatesEnabled(false);
            for (const ScheduleRow& r : schedule.rows) {
                const int row = GridAddItem();
                setGridCellText(row, GridNo, r.numberText());
                setGridCellText(row, GridAmount, r.amountText());
                setGridCellText(row, GridDueDate, r.dueText());
            }
            Grid->setUpdatesEnabled(true);
            GridColForceFit();
        }
        // The end date is set even when the rows were kept. The text is taken back from the
        // picker, so the two cannot show different days.
        dtpCaseEndDate->setDate(schedule.endDate);
        txtCaseEndDate->setText(formatDate(dtpCaseEndDate->date()));
    });
}

// Returns true only when the database has answered that no receipt uses the instalment. A found
// receipt and a failed lookup both give false, and both have been reported by then.
bool frmCase::GetCheckRefIdEntry(qint64 RefID) {
    try {
        if (!instalmentHasReceipts(companyDb(), RefID))
            return true;
        Msg::box(QStringLiteral("This Installment Against has been use in Receipt Entry Can't be Deleted"),
                 MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Can't be Delete"));
    } catch (const std::exception& e) {
        // Without the answer the row stays.
        Msg::error(e);
    }
    return false;
}

void frmCase::Grid_ButtonClick(int row, int column) {
    runShowingErrors([&] {
        if (column != GridDel || row < 0 || row >= Grid->rowCount())
            return;
        // Only the grid row is removed; the rows below it keep the numbers they had.
        if (GetCheckRefIdEntry(gridRefId(row)))
            Grid->removeRow(row);
    });
}

void frmCase::cmdReset_Click() {
    runShowingErrors([&] {
        if (Msg::box(QStringLiteral("Are you sure to clear this list"), MsgButtons::YesNo, MsgIcon::None,
                     QStringLiteral("Reset list")) == MsgResult::Yes)
            Grid->setRowCount(0);
    });
}

void frmCase::cmdInterest_Click() {
    runShowingErrors([&] {
        // The calculator takes the finance amount as typed.
        const std::optional<double> finance = readAmountBoxAsTyped(txtFinanceAmt, QStringLiteral("Finance Amount"));
        // Without a readable amount the pop-up does not open at all.
        if (!finance)
            return;
        fraInterest->show();
        fraInterest->raise();
        txtTempAmt->setText(plainNumber(*finance));
        txtInterestRate->setFocus(Qt::OtherFocusReason);
    });
}

void frmCase::CalculateCaseInterest() {
    runShowingErrors([&] {
        // With no period unit chosen the calculation is skipped, but the focus still moves to the
        // interest box, where a figure can be typed by hand. An unreadable box ends the method
        // before that move.
        if (cboYears->currentIndex() >= 0) {
            const std::optional<double> amount = readAmountBoxAsTyped(txtTempAmt, QStringLiteral("Finance Amt"));
            if (!amount)
                return;
            const std::optional<double> rate = readRateBox(txtInterestRate, QStringLiteral("Interest @"));
            if (!rate)
                return;
            const std::optional<double> period = readNumberBox(txtPeriod, QStringLiteral("Period"));
            if (!period)
                return;
            if (const std::optional<Amount> interest =
                    hv::CalculateCaseInterest(*amount, *rate, *period, cboYears->currentText()))
                txtTempIntAmt->setText(interest->format00());
        }
        txtTempIntAmt->setFocus(Qt::OtherFocusReason);
    });
}

void frmCase::cmdOK_Click() {
    runShowingErrors([&] {
        // The case's boxes take the calculator's figures as typed.
        const std::optional<double> interest = readAmountBoxAsTyped(txtTempIntAmt, QStringLiteral("Interest Amt"));
        // Both figures are read before either is written, so a refused period leaves the interest
        // amount of the case unchanged too.
        if (!interest)
            return;
        const std::optional<double> period = readNumberBox(txtPeriod, QStringLiteral("Period"));
        if (!period)
            return;
        txtInterestAmt->setText(plainNumber(*interest));
        // The period is taken over as the number of instalments: 12 in the calculator puts 12 into
        // the box.
        txtNoOfInstallment->setText(plainNumber(*period));
        // Has to follow the two lines above, because the rest instalment is worked out from the
        // boxes just filled.
        CalculateRestEMI();
        txtInterestAmt->setFocus(Qt::OtherFocusReason);
        // The focus has already left the pop-up; hiding a widget that still holds it would make Qt
        // choose the next one itself.
        fraInterest->hide();
    });
}

// Closes without taking anything over; the calculator's boxes keep their figures.
void frmCase::lblClose2_Click() { fraInterest->hide(); }

}  // namespace hv
