/*
 * Shows the ledger of one loan, chosen in two steps, and prints it. Enter in the party box loads
 * that party's loans into the loan box; when the loan box loses focus, GetAccountID copies the
 * chosen loan's key, amount and rate into hidden boxes. cmdOK_Click works from those hidden boxes
 * and not from the loan box, so the focus change must come before OK. It fills the list and the
 * six total boxes, and cmdPrint_Click sends what they show to the report.
 */
#include "lending/frmLoanLedger11.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "lending/LoanLedger.h"
#include "lending/LoanPosting.h"
#include "lending/frmLoanLedger.h"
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

// This helper and the two after it turn a missing value (an invalid date, an empty optional, an
// empty string) into an empty cell, so a missing amount is not shown as a zero.
TypedCell ll11Date(const QDate& d) { return d.isValid() ? TypedCell(d) : TypedCell(); }
TypedCell ll11Amount(const std::optional<Amount>& a) { return a ? TypedCell(*a) : TypedCell(); }
TypedCell ll11Text(const QString& s) { return s.isEmpty() ? TypedCell() : TypedCell(s); }

// Lays one ledger line out as 13 cells, numbered 0 to 12. Cells 6 and 9 take ready text from
// loanLedger11Cells, which must therefore return at least ten texts. Amounts stay typed, and
// cmdOK_Click later totals columns 3, 4, 10 and 11 by these positions.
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

frmLoanLedger11::frmLoanLedger11(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("LOAN LEDGER"));
    // With false the list has no hidden leading date column, so the amount columns sit at 3 to 5
    // and 10 to 12. A leading column would move each of them up by one.
    PeriodListShape shape = loanLedgerShape(false, "lv1", "cmdclose", YearRule::ReplaceYear);
    shape.frameName = "fraFilter";  // Frame1 is the hidden holder of the chosen loan
    m_frame = new PeriodListFrame(this, shape);
    lblHeader = m_frame->header;
    txtFromDate = m_frame->fromBox;
    dtpFromDate = m_frame->fromPicker;
    txtToDate = m_frame->toBox;
    dtpToDate = m_frame->toPicker;
    cmdOK = m_frame->button("cmdOK");
    cmdPrint = m_frame->button("cmdPrint");
    cmdclose = m_frame->button("cmdclose");
    lv1 = m_frame->list;
    lv1Rows = m_frame->model;
    txtTotalDr1 = m_frame->total("txtTotalDr1");
    txtTotalCr1 = m_frame->total("txtTotalCr1");
    txtBalance1 = m_frame->total("txtBalance1");
    txtTotalDr = m_frame->total("txtTotalDr");
    txtTotalCr = m_frame->total("txtTotalCr");
    txtBalance = m_frame->total("txtBalance");
    fitLoanLedgerList(m_frame, {3, 4, 5, 10, 11, 12});

    // The party and its loan come before the period.
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(4200));
    cboRefNo = named(new QComboBox(this), "cboRefNo");
    cboRefNo->setMinimumWidth(pxFromTwips(3600));
    auto* own = new QWidget(this);
    auto* grid = new QGridLayout(own);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Account Name"), own), 0, 0);
    grid->addWidget(cboAccountName, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ref No."), own), 0, 1);
    grid->addWidget(cboRefNo, 1, 1);
    grid->setColumnStretch(2, 1);
    m_frame->root->insertWidget(1, own);

    // The hidden boxes are storage: GetAccountID writes them as text, and cmdOK_Click parses the
    // key and the rate back.
    Frame1 = named(new QFrame(this), "Frame1");
    txtRefID = named(new QLineEdit(Frame1), "txtRefID");
    txtLoanAmt = named(new QLineEdit(Frame1), "txtLoanAmt");
    txtInerestRate = named(new QLineEdit(Frame1), "txtInerestRate");
    Frame1->hide();

    m_frame->setTabOrder();
    QWidget::setTabOrder(cboAccountName, cboRefNo);
    QWidget::setTabOrder(cboRefNo, txtFromDate);
    cboAccountName->installEventFilter(this);
    cboRefNo->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    WindowKeys::install(this);

    move(0, 0);
    runShowingErrors([this] { LoadAllAccount(); });
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    cboAccountName->setFocus();
}

bool frmLoanLedger11::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cboAccountName) {
                // The loans are loaded before the focus moves, so the loan box is already filled
                // for the confirmed party when the user reaches it.
                runShowingErrors([this] { LoadAllLoanEntries(); });
                cboRefNo->setFocus();
                return true;
            }
            if (watched == cboRefNo) {
                // Moving the focus away raises FocusOut on the loan box, and the branch below then
                // stores the chosen loan.
                txtFromDate->setFocus();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == cboRefNo) {
        // There is no return here, because the combo box must still receive its own FocusOut.
        runShowingErrors([this] { GetAccountID(); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmLoanLedger11::LoadAllAccount() {
    // Read before the clear, so a read that throws leaves the former parties in the box.
    const QVector<LoanAccountRow> parties = loanParties();
    cboAccountName->clear();
    for (const LoanAccountRow& a : parties)
        cboAccountName->addItem(a.name, a.id);
    cboAccountName->setCurrentIndex(parties.isEmpty() ? -1 : 0);
}

void frmLoanLedger11::LoadAllLoanEntries() {
    const qint64 party = cboAccountName->currentIndex() < 0 ? 0 : cboAccountName->currentData().toLongLong();
    const QVector<LoanChoice> loans = party > 0 ? loansOfParty(party) : QVector<LoanChoice>{};
    cboRefNo->clear();
    for (const LoanChoice& l : loans)
        cboRefNo->addItem(loanChoiceText(l), l.voucherId);
    // This entry carries key 0, which GetAccountID skips. For a party with two loans it is item 2;
    // with no loans it is item 0 and so becomes the selection.
    cboRefNo->addItem(loanChoiceNone(), qint64(0));
    cboRefNo->setCurrentIndex(0);
}

void frmLoanLedger11::GetAccountID() {
    if (cboRefNo->currentIndex() < 0)
        return;
    const qint64 id = cboRefNo->currentData().toLongLong();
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
        // An empty box parses to 0, and the ledger is then walked over no vouchers.
        const qint64 id = txtRefID->text().toLongLong();
        const std::optional<double> typedRate = readRateBox(txtInerestRate, QStringLiteral("Interest {%}"));
        if (!typedRate)
            return;
        const double rate = *typedRate;
        lv1Rows->clear();
        // Of the two dates only the To date goes into the walk; the From date is passed on by the
        // print.
        const LoanLedger11Result r =
            walkOneLoan(id > 0 ? loanVouchers(id) : QVector<LoanVoucherRow>{}, dtpToDate->date(), rate);
        QVector<TypedRow> rows;
        rows.reserve(r.lines.size());
        for (const LoanLedger11Line& l : r.lines)
            rows << ll11Row(l, rate);
        lv1Rows->setRows(std::move(rows));
        // The balances are closing figures, so they come from the walk's result and not from a
        // column sum.
        txtBalance1->setText(r.principal.format00());
        txtBalance->setText(r.interest.format00());
        // The totals add up the list's amount columns.
        const std::array<QString, 4> totals = loanLedgerTotalTexts(
            lv1Rows->columnTotal(3), lv1Rows->columnTotal(4), lv1Rows->columnTotal(10), lv1Rows->columnTotal(11));
        txtTotalDr1->setText(totals[0]);
        txtTotalCr1->setText(totals[1]);
        txtTotalDr->setText(totals[2]);
        txtTotalCr->setText(totals[3]);
    });
}

void frmLoanLedger11::cmdPrint_Click() {
    runShowingErrors([this] {
        // Nothing is calculated again: the rows and the six boxes are taken as displayed, the loan
        // half's boxes first and then the interest half's.
        LoanLedgerPrint p;
        p.rows = lv1Rows->displayRows();
        p.boxes = {txtTotalDr1->text(), txtTotalCr1->text(), txtBalance1->text(),
                   txtTotalDr->text(),  txtTotalCr->text(),  txtBalance->text()};
        p.title = lblHeader->text();
        p.from = dtpFromDate->date();
        p.to = dtpToDate->date();
        writeLoanLedgerPrinting(p);
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kLoanLedgerTemplate)), 115);
    });
}

}  // namespace hv
