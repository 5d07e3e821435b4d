/*
 * Shows the ledger of one loan up to the To date. Enter in the party box fills the loan box,
 * leaving the loan box copies the chosen loan's key, amount and rate into hidden boxes, and OK
 * walks the vouchers of the key held there. The steps depend on each other in that order, since OK
 * reads the hidden boxes and not the loan box itself. Print takes the rows as the list shows them
 * and reads nothing again.
 */
#include "loans/frmLoanLedger11.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "loans/LoanLedger.h"
#include "loans/LoanPosting.h"
#include "platform/Format.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

const auto ll11Date = loanLedgerDateCell;
const auto ll11Amount = loanLedgerAmountCell;
TypedCell ll11Text(const QString& s) { return s.isEmpty() ? TypedCell() : TypedCell(s); }

// Gives 13 cells whose positions are the list's columns. Dates and amounts go in as typed values;
// from the ready-made texts of loanLedger11Cells only numbers 6 and 9 are used, so those two
// positions must keep their meaning there.
TypedRow ll11Row(const LoanLedger11Line& l, double rate) {
    const QStringList texts = loanLedger11Cells(l, rate);
    TypedRow row;
    row.cells = {ll11Date(l.date),          ll11Text(l.kind),       ll11Text(l.remarks),
                 ll11Amount(l.debit),       ll11Amount(l.credit),   ll11Amount(l.principal),
                 ll11Text(texts[6]),        ll11Date(l.rightDate),  ll11Text(l.rightKind),
                 ll11Text(texts[9]),        ll11Amount(l.interest), ll11Amount(l.received),
                 ll11Amount(l.interestBalance)};
    return row;
}

}  // namespace

frmLoanLedger11::frmLoanLedger11(QWidget* parent) : LoanLedgerBase(parent) {
    setWindowTitle(QStringLiteral("LOAN LEDGER"));
    PeriodListShape shape = loanLedgerShape(false, "lv1", "cmdclose", YearRule::ReplaceYear);
    shape.frameName = "fraFilter";  // Frame1 is the hidden holder of the chosen loan
    // The numbers are the amount cells of ll11Row: 3 to 5 on the principal half, 10 to 12 on the
    // interest half. The frame has to exist before its button, list and model are taken below.
    buildFrame(shape, {3, 4, 5, 10, 11, 12});
    cmdclose = m_frame->button("cmdclose");
    lv1 = m_frame->list;
    lv1Rows = m_frame->model;

    // The party and its loan come before the period.
    buildPartyBox();
    cboRefNo = named(new QComboBox(this), "cboRefNo");
    cboRefNo->setMinimumWidth(pxFromTwips(3600));
    QGridLayout* grid = partyGrid();
    grid->addWidget(new QLabel(QStringLiteral("Ref No."), grid->parentWidget()), 0, 1);
    grid->addWidget(cboRefNo, 1, 1);

    Frame1 = named(new QFrame(this), "Frame1");
    // The three boxes are children of Frame1, so hiding it hides them all. They carry the loan
    // from GetAccountID to cmdOK_Click.
    txtRefID = named(new QLineEdit(Frame1), "txtRefID");
    txtLoanAmt = named(new QLineEdit(Frame1), "txtLoanAmt");
    txtInerestRate = named(new QLineEdit(Frame1), "txtInerestRate");
    Frame1->hide();

    m_frame->setTabOrder();
    // Party, loan, From date: the same path that Enter takes in eventFilter.
    QWidget::setTabOrder(cboAccountName, cboRefNo);
    QWidget::setTabOrder(cboRefNo, txtFromDate);
    cboAccountName->installEventFilter(this);
    cboRefNo->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    finishOpening();
}

bool frmLoanLedger11::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cboAccountName) {
                // The loans are loaded before the focus moves, so the loan box is already filled
                // when the user arrives in it.
                runShowingErrors([this] { LoadAllLoanEntries(); });
                cboRefNo->setFocus();
                return true;
            }
            if (watched == cboRefNo) {
                txtFromDate->setFocus();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == cboRefNo) {
        // Runs however the loan box is left, by Enter, Tab or mouse; the Enter branch above
        // therefore only moves the focus.
        runShowingErrors([this] { GetAccountID(); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmLoanLedger11::LoadAllLoanEntries() {
    const qint64 party = cboAccountName->currentIndex() < 0 ? 0 : cboAccountName->currentData().toLongLong();
    // Read before the box is cleared, so a failed read leaves the former loans listed.
    const QVector<LoanChoice> loans = party > 0 ? loansOfParty(party) : QVector<LoanChoice>{};
    cboRefNo->clear();
    for (const LoanChoice& l : loans)
        cboRefNo->addItem(loanChoiceText(l), l.voucherId);
    // The entry with key 0 closes the list and makes sure there is an item 0 to select. With two
    // loans it is item 2 and the first loan is preselected; with none it is the selection itself.
    cboRefNo->addItem(loanChoiceNone(), qint64(0));
    cboRefNo->setCurrentIndex(0);
}

void frmLoanLedger11::GetAccountID() {
    if (cboRefNo->currentIndex() < 0)
        return;
    const qint64 id = cboRefNo->currentData().toLongLong();
    // Key 0 is the "N.A." entry, which names no loan to look up.
    if (id <= 0)
        return;
    if (const std::optional<LoanChoice> loan = loanByKey(id)) {
        txtRefID->setText(QString::number(loan->voucherId));
        txtLoanAmt->setText(loan->amount.plain());
        txtInerestRate->setText(plainNumber(loan->rate));
    }
}

void frmLoanLedger11::cmdOK_Click() {
    runShowingErrors([this] {
        // An empty box converts to 0, and the walk below then gets no vouchers.
        const qint64 id = txtRefID->text().toLongLong();
        // Checked before the list is cleared, so a rate that is not accepted leaves the ledger
        // shown so far in place.
        const std::optional<double> typed = typedRate();
        if (!typed)
            return;
        const double rate = *typed;
        // Cleared ahead of the reads: if one fails, the list is empty and does not show another
        // loan's rows.
        lv1Rows->clear();
        // Only the To date bounds the walk; the From date takes no part.
        const LoanLedger11Result r =
            walkOneLoan(id > 0 ? loanVouchers(id) : QVector<LoanVoucherRow>{}, dtpToDate->date(), rate);
        QVector<TypedRow> rows;
        rows.reserve(r.lines.size());
        for (const LoanLedger11Line& l : r.lines)
            rows << ll11Row(l, rate);
        lv1Rows->setRows(std::move(rows));
        // Debit, credit, interest and received, by their positions in ll11Row.
        showTotals(lv1Rows, r.principal, r.interest, {3, 4, 10, 11});
    });
}

void frmLoanLedger11::cmdPrint_Click() {
    // The rows go out whole, as this list has no leading date column to drop.
    runShowingErrors([this] { printLedger(lv1Rows->displayRows()); });
}

}  // namespace hv
