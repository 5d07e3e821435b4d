/*
 * Shows the dues and receipts of one draw number as a running ledger with debit, credit and
 * balance totals. A name in the first box brings its draw numbers into the second, and OK reads
 * the rows of the number chosen there. Until OK is pressed the list keeps the rows of the last
 * number read, even when the boxes have moved on. Each successful read also hands m_follow the way
 * to repeat it for the same number.
 */
#include "draws/frmSubLedger.h"

#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/WindowKeys.h"
#include "draws/DrawLists.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {
// fill() supplies its cells by position, so this order and the order there must change together.
// VoucherID has index 4, the column number fill() passes to m_follow along with Lv1.
const QVector<TypedColumn> kSlColumns = {
    {"RefID", 0, Qt::AlignLeft, CellKind::Integer},
    {"Date", 1500, Qt::AlignLeft, CellKind::Date},
    {"Type", 2000, Qt::AlignLeft},
    {"VchNo", 0, Qt::AlignLeft, CellKind::Number},
    {"VoucherID", 0, Qt::AlignLeft, CellKind::Integer},
    {"Account", 2000, Qt::AlignLeft},
    {"Method", 1200, Qt::AlignLeft},
    {"Ref No", 1200, Qt::AlignLeft, CellKind::Number},
    {"Dr. Amount", 2000, Qt::AlignRight, CellKind::Amount00},
    {"Cr. Amount", 2000, Qt::AlignRight, CellKind::Amount00},
    {"Balance", 2000, Qt::AlignRight, CellKind::AmountBalance},
};

QLineEdit* slTotalBox(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(QStringLiteral("0"), parent), name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(pxFromTwips(1800));
    return e;
}
}  // namespace

frmSubLedger::frmSubLedger(QWidget* parent) : QWidget(parent), m_follow(new ListFollow(this)) {
    setWindowTitle(QStringLiteral("INSTALLMENT LEDGER"));
    auto* root = new QVBoxLayout(this);
    lblHeader = named(new QLabel(QStringLiteral("Sub Ledger"), this), "lblHeader");
    setHeaderFont(lblHeader);
    root->addWidget(lblHeader);

    auto* top = new QHBoxLayout;
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    cboRefNo = named(new QComboBox(this), "cboRefNo");
    cboRefNo->setMinimumWidth(pxFromTwips(2400));
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    top->addWidget(new QLabel(QStringLiteral("Name"), this));
    top->addWidget(cboAccountName, 1);
    top->addWidget(new QLabel(QStringLiteral("Draw No."), this));
    top->addWidget(cboRefNo);
    top->addWidget(cmdOK);
    top->addStretch(0);
    top->addWidget(cmdClose);
    root->addLayout(top);

    Lv1 = named(new QTreeView(this), "Lv1");
    model = new TypedListModel(kSlColumns, this);
    setUpTypedList(Lv1, model);
    PaintListViewStripes(Lv1);
    root->addWidget(Lv1, 1);

    auto* totals = new QHBoxLayout;
    txtTotalDr = slTotalBox(this, "txtTotalDr");
    txtTotalCr = slTotalBox(this, "txtTotalCr");
    txtBalance = slTotalBox(this, "txtBalance");
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Dr."), this));
    totals->addWidget(txtTotalDr);
    totals->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    totals->addWidget(txtTotalCr);
    totals->addWidget(new QLabel(QStringLiteral("Balance"), this));
    totals->addWidget(txtBalance);
    root->addLayout(totals);

    // The draw numbers follow the member in the box however it was chosen, and at opening.
    connect(cboAccountName, &QComboBox::currentTextChanged, this, [this] { LoadRefNo(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    cboAccountName->installEventFilter(this);
    cboRefNo->installEventFilter(this);
    WindowKeys::install(this, [this] { close(); });

    move(0, 0);
    resize(pxFromTwips(16200), pxFromTwips(7200));
    // Must come after the connect above: filling the name box changes its text, and that signal is
    // what loads the first member's draw numbers.
    runShowingErrors([this] { LoadAllAccount(); });
}

// Adding names to the emptied box already selects the first one, so LoadRefNo runs through the
// signal and needs no call here. With no names the box stays empty.
void frmSubLedger::LoadAllAccount() {
    cboAccountName->clear();
    cboAccountName->addItems(subLedgerAccounts());
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// The numbers are read before the box is cleared, so a failed read shows its error and leaves the
// box as it was.
void frmSubLedger::LoadRefNo() {
    QVector<SubLedgerDrawNo> nos;
    try {
        nos = subLedgerDrawNos(cboAccountName->currentText());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    cboRefNo->clear();
    // The visible text and the key are kept apart: Lv1Load takes the number from the item's data
    // and never parses the text.
    for (const SubLedgerDrawNo& n : nos)
        cboRefNo->addItem(n.text, n.drawNo);
    if (cboRefNo->count() > 0)
        cboRefNo->setCurrentIndex(0);
}

void frmSubLedger::Lv1Load() {
    // The index is -1 when the name has no draw numbers; the list and totals then stay as they
    // are.
    if (cboRefNo->currentIndex() < 0)
        return;
    fill(cboRefNo->currentData().toLongLong());
}

// Takes the number as an argument instead of reading cboRefNo, because m_follow calls it again
// later, when the box may show another number. On an error it returns before touching the model or
// totals, so the earlier ledger stays whole.
bool frmSubLedger::fill(qint64 drawNo) {
    SubLedger l;
    try {
        l = subLedgerOf(drawNo);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    QVector<TypedRow> rows;
    rows.reserve(l.rows.size());
    for (const SubLedgerRow& r : l.rows) {
        TypedRow row{{r.refId, r.date, r.type, r.vchNo, r.voucherId, r.account, r.method, r.refNo}};
        // Exactly one of the two amount cells is filled. A credit of 500 gives an empty Dr.
        // Amount, 500 under Cr. Amount, then the running balance as the eleventh cell.
        row.cells << (r.debit ? TypedCell(r.amount) : TypedCell()) << (r.debit ? TypedCell() : TypedCell(r.amount))
                  << r.running;
        rows.append(row);
    }
    model->setRows(rows);
    txtTotalDr->setText(l.totalDr.plain());
    txtTotalCr->setText(l.totalCr.plain());
    txtBalance->setText(l.rows.isEmpty() ? QStringLiteral("0") : l.balance().balanceText());
    // A draw number's rows come from the month's posting (a journal), the draw receipts, the winner
    // entry and any other voucher setting off against its dues.
    m_follow->filled({.everyKind = true}, [this, drawNo] { fill(drawNo); }, {{Lv1, 4}});
    return true;
}

// Enter leads from name to draw number to OK. Returning true keeps the key from the combo box
// itself; other keys and widgets go on to QWidget.
bool frmSubLedger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (watched == cboAccountName) {
                // Reads the numbers again even when the name has not changed, so one added since
                // then is offered too.
                LoadRefNo();
                cboRefNo->setFocus();
                return true;
            }
            if (watched == cboRefNo) {
                cmdOK->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
