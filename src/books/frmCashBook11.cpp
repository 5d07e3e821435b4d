#include "books/frmCashBook11.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/AccountCashBook.h"
#include "books/BookList.h"
#include "entries/VoucherDispatch.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <climits>

namespace hv {

namespace {

const BookColumn kAccountBookColumns[] = {
    {"VoucherID", 0, Qt::AlignLeft},       {"Date", 1500, Qt::AlignLeft},     {"Type", 1500, Qt::AlignLeft},
    {"Name", 5000, Qt::AlignLeft},         {"Receipt", 2100, Qt::AlignRight}, {"Payment", 2100, Qt::AlignRight},
    {"Balance", 2400, Qt::AlignRight},     {"Short Narration", 2000, Qt::AlignLeft},
    {"DrOpBal", 0, Qt::AlignLeft},         {"Cr.OpBal", 0, Qt::AlignLeft},    {"Bal", 0, Qt::AlignLeft},
    {"Cl. Bal Dr", 0, Qt::AlignLeft},      {"Cl Bal Cr", 0, Qt::AlignLeft},
};
constexpr int kAccountBookColumnCount = int(std::size(kAccountBookColumns));

}  // namespace

frmCashBook11::frmCashBook11(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("CASH BOOK"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    auto* fra = fraDisplayLedgerInformation = new QFrame(this);
    name(fra, "fraDisplayLedgerInformation");
    fra->setFrameShape(QFrame::StyledPanel);
    lblHeader = bookCaption(QStringLiteral("CASH BOOK"), fra);
    name(lblHeader, "lblHeader");
    cboAccountName = new QComboBox(fra);
    name(cboAccountName, "cboAccountName");
    cboAccountName->setEditable(true);
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    cboAccountName->setMinimumWidth(pxFromTwips(4000));
    txtFromDate = new QLineEdit(fra);
    name(txtFromDate, "txtFromDate");
    dtpFromDate = new DateBox(fra);
    name(dtpFromDate, "dtpFromDate");
    txtToDate = new QLineEdit(fra);
    name(txtToDate, "txtToDate");
    dtpToDate = new DateBox(fra);
    name(dtpToDate, "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setFixedWidth(pxFromTwips(1500));
    cmdOK = new QPushButton(QStringLiteral("&OK"), fra);
    name(cmdOK, "cmdOK");
    cmdPrint = new QPushButton(QStringLiteral("&Print"), fra);
    name(cmdPrint, "cmdPrint");
    cmdClose = new QPushButton(fra);
    name(cmdClose, "cmdClose");
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    txtOpBal = new QLineEdit(fra);
    name(txtOpBal, "txtOpBal");
    lblDC = new QLabel(fra);
    name(lblDC, "lblDC");
    txtTotalReceipt = new QLineEdit(fra);
    name(txtTotalReceipt, "txtTotalReceipt");
    txtTotalPayment = new QLineEdit(fra);
    name(txtTotalPayment, "txtTotalPayment");
    txtBalance = new QLineEdit(fra);
    name(txtBalance, "txtBalance");
    for (QLineEdit* t : {txtOpBal, txtTotalReceipt, txtTotalPayment, txtBalance}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFixedWidth(pxFromTwips(1900));
    }
    lblDC->setMinimumWidth(pxFromTwips(400));

    auto* g = new QGridLayout(fra);
    g->addWidget(lblHeader, 0, 0, 2, 1);
    g->setColumnStretch(0, 1);
    g->addWidget(new QLabel(QStringLiteral("Account Name"), fra), 0, 1);
    g->addWidget(cboAccountName, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("From"), fra), 0, 2);
    g->addWidget(txtFromDate, 1, 2);
    g->addWidget(dtpFromDate, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("To"), fra), 0, 4);
    g->addWidget(txtToDate, 1, 4);
    g->addWidget(dtpToDate, 1, 5);
    g->addWidget(cmdOK, 1, 6);
    g->addWidget(cmdPrint, 1, 7);
    g->addWidget(cmdClose, 1, 8);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Opening Bal."), fra));
    boxes->addWidget(txtOpBal);
    boxes->addWidget(lblDC);
    boxes->addStretch();
    boxes->addWidget(new QLabel(QStringLiteral("Total Receipt"), fra));
    boxes->addWidget(txtTotalReceipt);
    boxes->addWidget(new QLabel(QStringLiteral("Total Payment"), fra));
    boxes->addWidget(txtTotalPayment);
    boxes->addWidget(new QLabel(QStringLiteral("Balance"), fra));
    boxes->addWidget(txtBalance);
    g->addLayout(boxes, 2, 0, 1, 9);

    lv1 = new QTreeView(this);
    name(lv1, "lv1");
    lv1Rows = new BookListModel(kAccountBookColumns, kAccountBookColumnCount, lv1);
    setupBookList(lv1, lv1Rows, kAccountBookColumns, kAccountBookColumnCount);
    lv1->setMinimumSize(pxFromTwips(13000), pxFromTwips(4500));
    ProgressBar1 = new QProgressBar(this);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);

    auto* main = new QVBoxLayout(this);
    main->addWidget(fra);
    main->addWidget(lv1, 1);
    main->addWidget(ProgressBar1);

    setTabOrder(cboAccountName, txtFromDate);
    setTabOrder(txtFromDate, txtToDate);
    setTabOrder(txtToDate, cmdOK);
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK);
    for (QWidget* w : {static_cast<QWidget*>(txtFromDate), static_cast<QWidget*>(txtToDate),
                       static_cast<QWidget*>(cboAccountName)})
        w->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { GetLedgerLoad(); });
    // cmdPrint has no action.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lv1, &QTreeView::doubleClicked, this, [this] { lv1_DblClick(); });
    WindowKeys::install(this);

    runBookHandler([this] { LoadAllAccount(); });
    PaintListViewStripes(lv1, kWhite, kRestColor);
    hv::datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    hv::maxdaterecord(DateTargets{{dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}}, OnEmpty::Keep,
                      OnEmpty::Today);
}

void frmCashBook11::LoadAllAccount() {
    cboAccountName->clear();
    for (const BookAccount& a : cashAndBankAccounts())
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

void frmCashBook11::GetLedgerLoad() {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    runBookHandler([this] {
        const std::optional<BookAccount> account = findAccountByName(cboAccountName->currentText());
        if (!account)
            throw std::runtime_error(
                QStringLiteral("No account is named \"%1\".").arg(cboAccountName->currentText()).toStdString());
        const AccountBook b = LoadAccountBook(account->id, dtpFromDate->date(), dtpToDate->date());
        txtOpBal->setText(accountBookOpeningText(b.opening));
        lblDC->setText(accountBookSide(b.opening));
        if (!b.rows.isEmpty())
            ProgressBar1->setMaximum(int(qMin<qsizetype>(b.rows.size(), INT_MAX)));
        lv1Rows->setSource(std::make_shared<BookRowsOf<AccountBookRow>>(
            b.rows, [](const AccountBookRow& r, int c) { return r.text(c); }));
        ProgressBar1->setValue(ProgressBar1->maximum());
        txtBalance->setText(b.closing.balanceText());
        ProgressBar1->setVisible(false);
        TotAmt();
    });
}

void frmCashBook11::TotAmt() {
    // The column totals as plain numbers (2500, 2500.75).
    AccountBook b;
    if (const auto rows = std::dynamic_pointer_cast<BookRowsOf<AccountBookRow>>(lv1Rows->source()))
        b.rows = rows->rows();
    txtTotalReceipt->setText(b.receipts().plain());
    txtTotalPayment->setText(b.payments().plain());
}

void frmCashBook11::lv1_DblClick() {
    runBookHandler([this] {
        const int row = currentBookRow(lv1);
        if (row < 0)
            throw std::runtime_error("No entry is selected in the list.");
        LoadVoucherForUpdate(lv1Rows->cell(row, 0));
    });
}

bool frmCashBook11::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtFromDate || watched == txtToDate) && event->type() == QEvent::FocusIn)
        SelectAllText(static_cast<QWidget*>(watched));
    if (watched == cboAccountName && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, cboAccountName, [c = cboAccountName] {
            if (c->hasFocus())
                c->showPopup();
        });
    if (watched == cboAccountName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtFromDate->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
