/*
 * Shows one party's running-balance loans over a period. Leaving the party box fetches the party's
 * rate and first loan date; OK then reads the rate and both dates, walks the stored rows and turns
 * each walk line into a list row, with the totals put under the list. A fill for a chosen party
 * also registers with the window's ListFollow, so that a later save touching the party repeats the
 * same walk. The focus, OK and Print handlers run inside runShowingErrors.
 */
#include "loans/frmLoanLedger.h"

#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "loans/CarriedLoans.h"
#include "loans/LoanLedger.h"
#include "loans/LoanPosting.h"
#include "loans/LoanWalk.h"
#include "platform/Format.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// The position of a cell here is its column in the list: the amount columns given to buildFrame,
// the total columns given to showTotals and the cell dropped for print all count on this order.
// Cell 0 is the row date, 4 to 6 the principal half and 11 to 13 the interest half. A line of 30
// days reads "(30)", a line without a day count stays blank.
TypedRow llwRow(const LoanWalkLine& l) {
    const auto llwDate = loanLedgerDateCell;
    const auto llwAmount = loanLedgerAmountCell;
    TypedRow row;
    row.cells = {llwDate(l.rowDate),
                 llwDate(l.movementDate),
                 TypedCell(),
                 l.remarks.isEmpty() ? TypedCell() : TypedCell(l.remarks),
                 llwAmount(l.debit),
                 llwAmount(l.credit),
                 llwAmount(l.principal),
                 TypedCell(QStringLiteral(" | ")),
                 llwDate(l.intervalDate),
                 TypedCell(),
                 l.days ? TypedCell(QStringLiteral("(%1)").arg(*l.days)) : TypedCell(),
                 llwAmount(l.interest),
                 llwAmount(l.received),
                 TypedCell(l.interestBalance)};
    return row;
}

}  // namespace

frmLoanLedger::frmLoanLedger(QWidget* parent) : LoanLedgerBase(parent), m_follow(new ListFollow(this)) {
    setWindowTitle(QStringLiteral("LOAN LEDGER"));
    // Must come before the lines below, which take the button, list and model out of the frame.
    // The numbers are the amount cells of llwRow.
    buildFrame(loanLedgerShape(true, "Lv1", "cmdClose", YearRule::ShortText), {4, 5, 6, 11, 12, 13});
    cmdClose = m_frame->button("cmdClose");
    Lv1 = m_frame->list;
    Lv1Rows = m_frame->model;

    // The party and its rate come before the period.
    buildPartyBox();
    lblInterestRate = named(new QLabel(this), "lblInterestRate");
    lblInterestRate->setMinimumWidth(pxFromTwips(2400));
    partyGrid()->addWidget(lblInterestRate, 1, 1);

    // The rate the walk reads, never shown.
    fraHidden = named(new QFrame(this), "fraHidden");
    txtInerestRate = named(new QLineEdit(fraHidden), "txtInerestRate");
    fraHidden->hide();

    // The frame chains its own controls first; the party box is then put ahead of the From date.
    m_frame->setTabOrder();
    QWidget::setTabOrder(cboAccountName, txtFromDate);
    cboAccountName->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Lv2Load(); }); });
    finishOpening();
}

// 0 stands for no party chosen, which the callers test for before they look anything up.
qint64 frmLoanLedger::partyId() const {
    return cboAccountName->currentIndex() < 0 ? 0 : cboAccountName->currentData().toLongLong();
}

bool frmLoanLedger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboAccountName) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Moving the focus on makes the party box lose it, so Enter reaches the lookups
                // through the FocusOut branch below.
                txtFromDate->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the party box takes its rate and its first loan date.
            runShowingErrors([this] {
                GetInterestRate();
                GetStartDate();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmLoanLedger::GetInterestRate() {
    const qint64 id = partyId();
    if (id <= 0)
        return;
    // A party without a stored rate leaves both boxes as they were.
    if (const std::optional<double> rate = loanRateOf(id)) {
        txtInerestRate->setText(plainNumber(*rate));
        lblInterestRate->setText(loanRateLabel(*rate));
    }
}

void frmLoanLedger::GetStartDate() {
    const qint64 id = partyId();
    if (id <= 0)
        return;
    if (const std::optional<QDate> start = loanStartDateOf(id)) {
        // The text is written only when the picker took the date, and from the picker's own value,
        // so box and picker agree.
        if (dtpFromDate->setDate(*start))
            txtFromDate->setText(formatDate(dtpFromDate->date()));
    }
}

void frmLoanLedger::Lv2Load() {
    // The rate is looked up again on OK, so the walk does not depend on the party box having lost
    // the focus first.
    GetInterestRate();
    const qint64 id = partyId();
    Lv1Rows->clear();
    // The earlier registration still holds the previous party, rate and period. Left running, a
    // save elsewhere would put that ledger back into the list just emptied.
    m_follow->stop();
    const std::optional<double> typed = typedRate();
    if (!typed)
        return;
    fill(id, *typed, dtpFromDate->date(), dtpToDate->date());
}

void frmLoanLedger::fill(qint64 id, double rate, const QDate& from, const QDate& to) {
    // A running loan carried from the closing year opens on the year's first day.
    std::optional<LoanOpening> opening;
    if (id > 0)
        if (const std::optional<CarriedLoan> carried = carriedLoanOf(id))
            opening = carried->opening();
    // Without a party the walk gets no rows but still runs, so the list and the totals are set
    // from its result.
    const LoanWalkResult r = walkLoanLedger(id > 0 ? loanLedgerRows(id) : QVector<LoanLedgerRow>{}, from, to, rate,
                                            opening);
    QVector<TypedRow> rows;
    rows.reserve(r.lines.size());
    for (const LoanWalkLine& l : r.lines)
        rows << llwRow(l);
    Lv1Rows->setRows(std::move(rows));
    // Columns 4 and 5 are debit and credit, 11 and 12 interest charged and received, as laid out
    // in llwRow.
    showTotals(Lv1Rows, r.principal, r.interest, {4, 5, 11, 12});
    // The party's vouchers saved elsewhere walk the ledger again, at the rate it was walked at.
    if (id > 0)
        m_follow->filled({.accounts = {id}}, [this, id, rate, from, to] { fill(id, rate, from, to); }, {{Lv1}});
}

void frmLoanLedger::cmdPrint_Click() {
    runShowingErrors([this] {
        QVector<QStringList> rows;
        // Taken by value because the first cell is removed; 14 cells in the list become 13 on
        // paper.
        for (QStringList cells : Lv1Rows->displayRows()) {
            cells.removeFirst();  // the hidden row date
            rows << cells;
        }
        printLedger(rows);
    });
}

}  // namespace hv
