/*
 * Shows one cash or bank account's book as a list with receipts on the left and payments on the
 * right, and prints it. The constructor builds the widgets, fills the account box and sets the
 * dates. OK then passes the account id and both dates to fill, which loads the whole book, puts
 * its rows into the list model as text and registers itself to run again with the same values.
 * Print works from the model's rows, so the list has to be filled first for there to be anything
 * to print.
 */
#include "books/frmCashBook.h"

#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/CashBankBook.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <climits>

namespace hv {

namespace {

// fill copies a row's cells in order, so entry i here describes cell i of a BankBookRow, and
// inserting or moving an entry shifts the data under the wrong heading. The nonzero widths are
// 3500 + 1500 + 2000 for receipts, 400 for the gap and 7000 again for payments. That makes 14400,
// which fits in the 14700 minimum width set on the list.
const TypedColumn kBankBookColumns[kBankBookColumnCount] = {
    {"VoucherID", 0, Qt::AlignLeft},       {"Particulars", 3500, Qt::AlignLeft}, {"Type", 1500, Qt::AlignLeft},
    {"Receipt Amt", 2000, Qt::AlignRight}, {"Narration", 0, Qt::AlignLeft},      {"", 400, Qt::AlignLeft},
    {"Particulars", 3500, Qt::AlignLeft},  {"Type", 1500, Qt::AlignLeft},        {"Payment Amt", 2000, Qt::AlignRight},
    {"Narration", 0, Qt::AlignLeft},       {"", 0, Qt::AlignLeft},               {"", 0, Qt::AlignLeft},
    {"", 0, Qt::AlignLeft},                {"", 0, Qt::AlignLeft},               {"", 0, Qt::AlignLeft},
};

}  // namespace

// Widgets are created first, then tab order, event filter and connections, and only then are
// accounts and dates loaded, because those last steps write into the widgets.
frmCashBook::frmCashBook(QWidget* parent) : QWidget(parent), m_follow(new ListFollow(this)) {
    setWindowTitle(QStringLiteral("CASH BOOK"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    Frame7 = new QFrame(this);
    name(Frame7, "Frame7");
    Frame7->setFrameShape(QFrame::StyledPanel);
    lblHeader = bookCaption(QStringLiteral("CASH BOOK"), Frame7);
    name(lblHeader, "lblHeader");
    cboAccountName = new QComboBox(Frame7);
    name(cboAccountName, "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(4000));
    dtpFromDate = new DateBox(Frame7);
    name(dtpFromDate, "dtpFromDate");
    dtpToDate = new DateBox(Frame7);
    name(dtpToDate, "dtpToDate");
    cmdOK = new QPushButton(QStringLiteral("&OK"), Frame7);
    name(cmdOK, "cmdOK");
    cmdPrint = new QPushButton(QStringLiteral("&Print"), Frame7);
    name(cmdPrint, "cmdPrint");
    cmdClose = new QPushButton(Frame7);
    name(cmdClose, "cmdClose");
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    auto* g = new QGridLayout(Frame7);
    // The caption spans both grid rows and its column takes all the spare width, which pushes the
    // labelled inputs and buttons to the right edge.
    g->addWidget(lblHeader, 0, 0, 2, 1);
    g->setColumnStretch(0, 1);
    g->addWidget(new QLabel(QStringLiteral("Account"), Frame7), 0, 1);
    g->addWidget(cboAccountName, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("From"), Frame7), 0, 2);
    g->addWidget(dtpFromDate, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("To"), Frame7), 0, 3);
    g->addWidget(dtpToDate, 1, 3);
    g->addWidget(cmdOK, 1, 4);
    g->addWidget(cmdPrint, 1, 5);
    g->addWidget(cmdClose, 1, 6);

    ProgressBar1 = new QProgressBar(this);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);
    Lv1 = new QTreeView(this);
    name(Lv1, "Lv1");
    Lv1Rows = new TypedListModel(
        QVector<TypedColumn>(std::begin(kBankBookColumns), std::end(kBankBookColumns)), Lv1);
    setupBookList(Lv1, Lv1Rows);
    Lv1->setMinimumSize(pxFromTwips(14700), pxFromTwips(4500));  // every shown column fits

    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame7);
    main->addWidget(ProgressBar1);
    main->addWidget(Lv1, 1);

    // Tab follows the same path as Enter in eventFilter: account, From, To, OK. A change to one
    // order needs the same change in the other.
    setTabOrder(cboAccountName, dtpFromDate);
    setTabOrder(dtpFromDate, dtpToDate);
    setTabOrder(dtpToDate, cmdOK);
    // The casts give the braced list a single element type; without them the mix of QComboBox and
    // DateBox pointers would not compile.
    for (QWidget* w : {static_cast<QWidget*>(cboAccountName), static_cast<QWidget*>(dtpFromDate),
                       static_cast<QWidget*>(dtpToDate)})
        w->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    // The rules of the blocks are clipped at their column's edge rather than elided.
    Lv1->setTextElideMode(Qt::ElideNone);
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    runBookHandler([this] { LoadAllAccount(); });
    hv::datepickaa({dtpFromDate, dtpToDate});
    hv::maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {}}, OnEmpty::Today, OnEmpty::Keep);
    cboAccountName->setFocus();
}

// Clearing first makes a second call replace the accounts instead of adding them twice. Each item
// carries its account id as data, which cmdOK_Click reads back.
void frmCashBook::LoadAllAccount() {
    cboAccountName->clear();
    for (const BookAccount& a : cashBankBookAccounts())
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// A box without a selection has index -1, and the id passed on is then 0. fill treats 0 as no
// account to follow.
void frmCashBook::cmdOK_Click() {
    const qint64 accountId = cboAccountName->currentIndex() >= 0 ? cboAccountName->currentData().toLongLong() : 0;
    fill(accountId, dtpFromDate->date(), dtpToDate->date());
}

// Also runs as the callback registered at its end, so it works from its arguments and does not
// look at the account box or the pickers. An account or date chosen later but not confirmed with
// OK therefore does not change the book on a re-read.
void frmCashBook::fill(qint64 accountId, const QDate& from, const QDate& to) {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    BankBook book;
    // Only the load stands in the try block. The model and the follow registration are touched
    // after it, so an error leaves the earlier rows and their registration in place.
    try {
        book = LoadCashBankBook(accountId, from, to);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The bar counts in int, so the number of days is capped at INT_MAX. An empty book keeps the
    // old maximum, since a QProgressBar whose minimum and maximum are both 0 turns into a busy
    // indicator.
    if (!book.days.isEmpty())
        ProgressBar1->setMaximum(int(qMin<qsizetype>(book.days.size(), INT_MAX)));
    QVector<QStringList> rows;
    rows.reserve(book.rows.size());
    for (const BankBookRow& r : book.rows)
        rows.push_back(QStringList(r.begin(), r.end()));
    Lv1Rows->setTextRows(std::move(rows));
    // No steps are reported while the rows are built; the bar goes straight from 0 to its maximum
    // and is hidden.
    ProgressBar1->setValue(ProgressBar1->maximum());
    ProgressBar1->setVisible(false);
    // The book reads again when a voucher with a line of its account is saved elsewhere.
    if (accountId == 0)
        m_follow->stop();
    else
        m_follow->filled({.accounts = {accountId}}, [this, accountId, from, to] { fill(accountId, from, to); }, {{Lv1}});
}

void frmCashBook::cmdPrint_Click() {
    runBookHandler([this] {
        WriteCashBankBookPrinting(Lv1Rows->textRows(), dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(CashBankBookTemplate)), 100);
    });
}

// Enter moves the focus one field on: from To it reaches OK but does not press it, so a second key
// press is needed to load. Returning true keeps the key from the field itself; other keys and
// widgets go to the base class.
bool frmCashBook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The casts give every branch of the conditional the same pointer type. An object that
            // is not one of the three fields gives null, and the event then takes its normal way.
            QWidget* next = watched == cboAccountName ? static_cast<QWidget*>(dtpFromDate)
                            : watched == dtpFromDate  ? static_cast<QWidget*>(dtpToDate)
                            : watched == dtpToDate    ? static_cast<QWidget*>(cmdOK)
                                                      : nullptr;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
