/*
 * Lists the entries of one account for a period with the running balance, and reopens an entry's
 * voucher on a double-click. GetLedgerLoad finds the account by the text in the box, reads a first
 * page through an AccountBookReader, copies the opening, closing and totals out of it and hands
 * the reader to the list model, which fetches later rows on demand. The totals stay in two
 * members, from which TotAmt fills its boxes. The widgets around the list are built by a
 * PeriodListFrame, which has to exist before the constructor can use them.
 */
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
#include "reports/PeriodListFrame.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// The order must match the column numbers used with the model, such as AbVoucherId in
// lv1_DblClick. VoucherID has width 0, yet it has to stay, because the double-click takes the
// voucher from it.
QVector<TypedColumn> acbListColumns() {
    QVector<TypedColumn> c = {
        {"VoucherID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1500, Qt::AlignLeft, CellKind::Date},
        {"Type", 1500, Qt::AlignLeft},
        {"Name", 5000, Qt::AlignLeft},
        {"Receipt", 2100, Qt::AlignRight, CellKind::Amount00},
        {"Payment", 2100, Qt::AlignRight, CellKind::Amount00},
        {"Balance", 2400, Qt::AlignRight, CellKind::AmountBalance},
        {"Short Narration", 2000, Qt::AlignLeft},
        {"DrOpBal", 0, Qt::AlignLeft},
        {"Cr.OpBal", 0, Qt::AlignLeft},
        {"Bal", 0, Qt::AlignLeft},
        {"Cl. Bal Dr", 0, Qt::AlignLeft},
        {"Cl Bal Cr", 0, Qt::AlignLeft},
    };
    // Stops a debug build when a column is added or removed here without the count being changed
    // too; Q_ASSERT does nothing in a normal release build.
    Q_ASSERT(c.size() == AccountBookColumnCount);
    return c;
}

}  // namespace

frmCashBook11::frmCashBook11(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("CASH BOOK"));

    // The shape describes the window to the frame and has to be complete before the frame is
    // constructed from it. The button entries hold the addresses of this window's members, so
    // cmdOK, cmdPrint and cmdClose are still null until then.
    PeriodListShape shape;
    shape.frameName = "fraDisplayLedgerInformation";
    shape.header = QStringLiteral("CASH BOOK");
    shape.calendarPopup = true;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.buttons = {
        {"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint}, {"", "cmdClose", true, &cmdClose}};
    shape.listName = "lv1";
    shape.columns = acbListColumns();
    // The pickers take the financial year, From on its first day, To on the latest voucher.
    shape.dates.fromAtYearStart = true;
    shape.dates.toOnly = true;
    shape.dates.onEmpty = OnEmpty::Keep;
    shape.dates.onError = OnEmpty::Today;
    // The frame stores the widgets it creates through these addresses. Every use of lv1, the date
    // boxes, the pickers or the surrounding frame must therefore come after this statement.
    m_frame = new PeriodListFrame(this, shape, {.frame = &fraDisplayLedgerInformation, .header = &lblHeader,
                                                 .fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                                 .toBox = &txtToDate, .toPicker = &dtpToDate, .list = &lv1,
                                                 .model = &lv1Rows});
    auto* fra = fraDisplayLedgerInformation;

    lv1->setMinimumSize(pxFromTwips(13000), pxFromTwips(4500));

    // The account stands before the period.
    cboAccountName = named(new QComboBox(fra), "cboAccountName");
    // Being editable, the box accepts a typed name, and NoInsert keeps such text from becoming a
    // new item. GetLedgerLoad accordingly looks the account up by the text and not by the selected
    // item.
    cboAccountName->setEditable(true);
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    cboAccountName->setMinimumWidth(pxFromTwips(4000));
    // Each insertion at index 0 pushes the earlier ones to the right, so these three calls run
    // backwards: the row ends up as label, account box, gap of 16, then the period.
    m_frame->periodRow->insertSpacing(0, 16);
    m_frame->periodRow->insertWidget(0, cboAccountName);
    m_frame->periodRow->insertWidget(0, new QLabel(QStringLiteral("Account Name"), fra));

    // The opening and the totals: a row of the top bar under the period.
    txtOpBal = named(new QLineEdit(fra), "txtOpBal");
    lblDC = named(new QLabel(fra), "lblDC");
    txtTotalReceipt = named(new QLineEdit(fra), "txtTotalReceipt");
    txtTotalPayment = named(new QLineEdit(fra), "txtTotalPayment");
    txtBalance = named(new QLineEdit(fra), "txtBalance");
    // These boxes only show results, so they are read-only; one width and right alignment keep the
    // figures alike.
    for (QLineEdit* t : {txtOpBal, txtTotalReceipt, txtTotalPayment, txtBalance}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setFixedWidth(pxFromTwips(1900));
    }
    lblDC->setMinimumWidth(pxFromTwips(400));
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
    // Relies on the frame having a box layout. The cast is not checked at run time, so a grid or
    // form layout there would need a different call here.
    static_cast<QBoxLayout*>(fra->layout())->addLayout(boxes);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    m_frame->root->addWidget(ProgressBar1);

    QWidget::setTabOrder(cboAccountName, txtFromDate);
    m_frame->setTabOrder();
    cboAccountName->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { GetLedgerLoad(); });
    // cmdPrint has no action.
    connect(lv1, &QTreeView::doubleClicked, this, [this] { lv1_DblClick(); });
    WindowKeys::install(this);

    runBookHandler([this] { LoadAllAccount(); });
    m_frame->datepickaa();
    m_frame->maxdaterecord();
}

// The first account is selected so that OK can be used straight away. With no accounts the box
// stays empty and without a selection.
void frmCashBook11::LoadAllAccount() {
    cboAccountName->clear();
    for (const BookAccount& a : cashAndBankAccounts())
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// The account lookup and the first page come before any box or row is changed, so an exception
// from either leaves the earlier book's figures and rows as they were.
void frmCashBook11::GetLedgerLoad() {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    runBookHandler([this] {
        const std::optional<BookAccount> account = findAccountByName(cboAccountName->currentText());
        if (!account)
            throw std::runtime_error(
                QStringLiteral("No account is named \"%1\".").arg(cboAccountName->currentText()).toStdString());
        // The opening, the totals and the closing of the period come at once and the first rows
        // with them; the list reads on as it scrolls.
        auto reader = std::make_unique<AccountBookReader>(account->id, dtpFromDate->date(), dtpToDate->date());
        // Reads one page only, so the list has rows to show at once, however long the period is.
        reader->readMore(TypedListModel::kPageRows);
        // The opening is split over two widgets: its amount goes into the box and its side into
        // the label beside it.
        txtOpBal->setText(accountBookOpeningText(reader->opening()));
        lblDC->setText(accountBookSide(reader->opening()));
        txtBalance->setText(reader->closing().balanceText());
        // The totals are copied while the reader is still owned here. The setSource line moves it
        // away, after which the local pointer is null and must not be used.
        m_receipts = reader->receipts();
        m_payments = reader->payments();
        lv1Rows->setSource(accountBookRows(std::move(reader)));
        ProgressBar1->setValue(ProgressBar1->maximum());
        ProgressBar1->setVisible(false);
        TotAmt();
    });
}

// Works from the members only, so GetLedgerLoad has to set them first. The totals come from the
// reader and do not depend on how many rows the list has fetched so far.
void frmCashBook11::TotAmt() {
    // The column totals as plain numbers (2500, 2500.75).
    txtTotalReceipt->setText(m_receipts.plain());
    txtTotalPayment->setText(m_payments.plain());
}

// A negative row means that nothing is selected; throwing ends the handler before a cell is read
// with an invalid row.
void frmCashBook11::lv1_DblClick() {
    runBookHandler([this] {
        const int row = m_frame->currentRow();
        if (row < 0)
            throw std::runtime_error("No entry is selected in the list.");
        LoadVoucherForUpdate(lv1Rows->cellInteger(row, AbVoucherId));
    });
}

// Does two things for the account box: it opens the drop-down when the box gains focus, and it
// moves on to the From box on Enter.
bool frmCashBook11::eventFilter(QObject* watched, QEvent* event) {
    // Closing the drop-down gives the focus back with PopupFocusReason. Without that test the list
    // would open again each time it was closed. The zero timer opens it only after the focus
    // change has been fully handled, and since the box is the timer's context object, nothing runs
    // if the box is destroyed first.
    if (watched == cboAccountName && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, cboAccountName, [c = cboAccountName] {
            // The focus may have moved on before the timer fires, and the list must not open over
            // another field.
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
