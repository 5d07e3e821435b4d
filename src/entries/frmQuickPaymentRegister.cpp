/*
 * Lists the vouchers of one register over a period, totals them, prints them and reopens one on
 * request. The constructor has PeriodListFrame build the dates, list, buttons and totals into the
 * window's own pointers, then adds the search row. m_register and m_simple together choose the
 * header shown and the kind queried. OK gathers the searches and calls fill, which loads the rows,
 * totals them and hands the frame a way to repeat the same query. Changing the register or its
 * form leaves the rows alone until the next fill.
 */
#include "entries/frmQuickPaymentRegister.h"

#include "app/Helpers.h"
#include "app/Rights.h"
#include "entries/VoucherRights.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/QuickRegister.h"
#include "entries/VoucherDispatch.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

frmQuickPaymentRegister::frmQuickPaymentRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromLatin1(quickRegisterKinds().at(m_register).caption));

    // The shape carries the addresses of the member pointers, through which the frame hands back
    // the widgets it makes.
    PeriodListShape shape;
    shape.header = header();
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK},
                     {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Lv1";
    shape.columns = quickRegisterColumns();
    shape.totals = {{"Total Amount", "txtTotalAmount", &txtTotalAmount},
                    {"Total Plenty Amt", "txtTotalDiscountAmt", &txtTotalDiscountAmt},
                    {"Total Cash Amt.", "txtTotalPaymentAmt", &txtTotalPaymentAmt}};
    // Until this returns, the buttons, date boxes, list and model are null, so the connections and
    // the first focus must come later.
    m_frame = new PeriodListFrame(this, shape, {.header = &lblHeader, .fromBox = &txtFromDate,
                                                 .fromPicker = &dtpFromDate, .toBox = &txtToDate,
                                                 .toPicker = &dtpToDate, .list = &Lv1, .model = &Lv1Rows});

    // The searches, in one row above the list: each caption over its box.
    auto* fraSearch = named(new QFrame(this), "fraSearch");
    auto* grid = new QGridLayout(fraSearch);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    const std::pair<const char*, QLineEdit**> searches[] = {
        {"Payment Mode", &txtSearch}, {"Party Name", &txtSearch1}, {"A/c Group", &txtSearch9},
        {"Slip No.", &txtSearch4},    {"Remarks", &txtSearch8},    {"Agent Name", &txtSearch10},
    };
    // Runs parallel to the searches above, with col as the shared index: a search added or moved
    // in one array must be changed in the other too.
    const char* names[] = {"txtSearch", "txtSearch1", "txtSearch9", "txtSearch4", "txtSearch8", "txtSearch10"};
    int col = 0;
    QList<QWidget*> order;
    for (const auto& [caption, box] : searches) {
        *box = named(new QLineEdit(fraSearch), names[col]);
        auto* label = new QLabel(QString::fromLatin1(caption), fraSearch);
        label->setBuddy(*box);
        grid->addWidget(label, 0, col);
        grid->addWidget(*box, 1, col);
        order << *box;
        ++col;
    }
    // Index 1 makes the search row the second item of the frame's layout.
    m_frame->root->insertWidget(1, fraSearch);
    m_frame->setTabOrder(order);

    resize(pxFromTwips(17000), pxFromTwips(8000));

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { Lv1_DblClick(); });
    WindowKeys::install(this);
    // A key press goes first to the widget with the focus, so each child is watched as well as the
    // window. This must follow the building of the children, as one added later would not be
    // covered.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // Opening: the year's limits and the latest voucher date; the list stays empty until OK.
    move(0, 0);
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    txtFromDate->setFocus();
}

// F9 is swallowed after the switch. Passed on, it could travel from the child up to the window,
// which has the same filter, and switch the header straight back.
bool frmQuickPaymentRegister::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        toggleHeader();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The simple header is there whenever m_simple is set: toggleHeader sets it only for a register
// that has one, and setRegister clears it.
QString frmQuickPaymentRegister::header() const {
    const QuickRegisterKind& k = quickRegisterKinds().at(m_register);
    return QString::fromLatin1(m_simple ? k.simpleHeader : k.header);
}

// Both the query and the print right use this kind, so F9 changes what the next OK lists and which
// right is asked for.
QString frmQuickPaymentRegister::listedKind() const {
    const QuickRegisterKind& k = quickRegisterKinds().at(m_register);
    return QString::fromLatin1(m_simple ? k.simpleTransactionType : k.transactionType);
}

// The range check keeps m_register valid for the at() calls elsewhere. The simple form is switched
// off because the new register may have none. Rows already listed stay until the next OK.
void frmQuickPaymentRegister::setRegister(int kind) {
    if (kind < 0 || kind >= quickRegisterKinds().size())
        return;
    m_register = kind;
    m_simple = false;
    setWindowTitle(QString::fromLatin1(quickRegisterKinds().at(m_register).caption));
    lblHeader->setText(header());
}

void frmQuickPaymentRegister::toggleHeader() {
    // A null simple header marks a register without that form, where F9 changes nothing.
    if (quickRegisterKinds().at(m_register).simpleHeader)
        m_simple = !m_simple;
    lblHeader->setText(header());
}

// The numbers in the box names do not follow the order of the fields: slip number is txtSearch4
// and remarks is txtSearch8. The period comes from the date pickers, not from the text boxes
// beside them.
void frmQuickPaymentRegister::cmdOK_Click() {
    QuickRegisterSearch s;
    s.mode = txtSearch->text();
    s.party = txtSearch1->text();
    s.group = txtSearch9->text();
    s.slipNo = txtSearch4->text();
    s.remarks = txtSearch8->text();
    s.agent = txtSearch10->text();
    fill(listedKind(), dtpFromDate->date(), dtpToDate->date(), s);
}

void frmQuickPaymentRegister::fill(const QString& kind, const QDate& from, const QDate& to,
                                   const QuickRegisterSearch& search) {
    // Loaded into a local first, so a failing query returns before the list, the totals or the
    // repeat handed to the frame is touched.
    QVector<TypedRow> rows;
    try {
        rows = loadQuickRegister(kind, from, to, search);
    } catch (const std::exception& e) {
        showHandlerError(e);
        return;
    }
    Lv1Rows->setColumnHeader(QrNo, kQuickRegisterNoCaption);
    layTypedColumns(Lv1, Lv1Rows, quickRegisterListedTwips());
    Lv1Rows->setRows(std::move(rows));
    if (Lv1Rows->rowCount() > 0)
        Lv1->setCurrentIndex(Lv1Rows->index(0, QrDate));
    // Must follow setRows, since the totals are read back from the model.
    TotAmt();
    // The lambda holds copies of the kind, dates and searches. A later repeat therefore asks the
    // same question, even if the boxes were edited or F9 was pressed meanwhile.
    m_frame->listFilled({kind}, QrId, [this, kind, from, to, search] { fill(kind, from, to, search); });
}

// The three columns are gathered in one pass as amounts, not as cell texts, and quickRegisterTotal
// turns each into the text of its box. An empty list passes empty columns, which replaces the old
// totals.
void frmQuickPaymentRegister::TotAmt() {
    QVector<Amount> total, penalty, cash;
    for (int i = 0; i < Lv1Rows->rowCount(); ++i) {
        total << Lv1Rows->cellAmount(i, QrTotal);
        penalty << Lv1Rows->cellAmount(i, QrPenalty);
        cash << Lv1Rows->cellAmount(i, QrCash);
    }
    txtTotalAmount->setText(quickRegisterTotal(total));
    txtTotalDiscountAmt->setText(quickRegisterTotal(penalty));
    txtTotalPaymentAmt->setText(quickRegisterTotal(cash));
}

// The right is checked before Printing is written, so a refused user leaves it untouched.
void frmQuickPaymentRegister::cmdPrint_Click() {
    if (!requirePrintRight({listedKind()}))
        return;
    // The rows must be in Printing before the report opens. If writing them throws, the rest of
    // the block is skipped and no preview appears.
    runShowingErrors([this] {
        Lv1Rows->fetchAll();
        writeQuickRegisterPrinting(Lv1Rows->rows(), header());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kQuickRegisterTemplate)), 115);
    });
}

// An empty list or no current row does nothing. The voucher's key is read from the QrId cell of
// the current row.
void frmQuickPaymentRegister::Lv1_DblClick() {
    const QModelIndex current = Lv1->currentIndex();
    if (Lv1Rows->rowCount() == 0 || !current.isValid())
        return;
    // The register keeps its rows; a save of the voucher lists them again.
    LoadVoucherForUpdate(Lv1Rows->cellInteger(current.row(), QrId));
}

// An open window is given the kind again, which also takes it back to the quick form. A kind out
// of range still shows the window, with the register it held before.
frmQuickPaymentRegister* ShowQuickPaymentRegister(int kind) {
    auto* w = showFittedWindow<frmQuickPaymentRegister>(QStringLiteral("frmQuickPaymentRegister"));
    w->setRegister(kind);
    return w;
}

}  // namespace hv
