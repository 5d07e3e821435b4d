#include "entries/frmPaymentRegister.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/PaymentRegister.h"
#include "entries/VoucherRights.h"
#include "entries/frmPayment.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/PrintBill.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

frmPaymentRegister::Reopener& registerReopener() {
    static frmPaymentRegister::Reopener reopener;
    return reopener;
}

}  // namespace

void frmPaymentRegister::setReopener(Reopener reopener) { registerReopener() = std::move(reopener); }

frmPaymentRegister::frmPaymentRegister(QWidget* parent) : QWidget(parent) {
    buildUi();
    setHeader(QStringLiteral("PAYMENT REGISTER"));

    connect(cmdok, &QPushButton::clicked, this, &frmPaymentRegister::cmdok_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    // cmdprint has no action. A double-click reopens the line's voucher; Enter in the list does
    // nothing.
    connect(lvw1, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { lvw1_DblClick(i.row()); });
    lvw1->installEventFilter(this);
    WindowKeys::install(this);
    // A voucher of the listed kind (or one already listed) saved or removed anywhere lists the
    // lines again in place: each fill tells the frame how it was asked.

    // Opening: the pickers' limits and the default period; the list stays empty until OK.
    datepickaa();
    maxdaterecord();
    txtFromDate->setFocus();
}

void frmPaymentRegister::buildUi() {
    PeriodListShape shape;
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    shape.toBoxName = "txtDate";
    shape.dateBoxTwips = 1500;
    // The pickers write nothing into the boxes; a typed date takes the financial year's year.
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.yearRule = YearRule::ReplaceYear;
    // OK beside the period; Print and Close are the window's own, under the list.
    shape.buttons = {{"&OK", "cmdok", false, &cmdok}};
    shape.listName = "lvw1";
    shape.columns = registerColumns();
    m_frame = new PeriodListFrame(this, shape, {.header = &lblHeader, .fromBox = &txtFromDate,
                                                  .fromPicker = &dtpFromDate, .toBox = &txtDate,
                                                  .toPicker = &dtpToDate, .list = &lvw1, .model = &lvw1Rows});
    lvw1->setMinimumSize(pxFromTwips(14700), pxFromTwips(6000));

    // Its own: the three filters between the period and the list.
    txtSearch = named(new QLineEdit(this), "txtSearch");
    txtSearch1 = named(new QLineEdit(this), "txtSearch1");
    txtSearch2 = named(new QLineEdit(this), "txtSearch2");
    auto* filters = new QGroupBox(this);
    auto* fl = new QGridLayout(filters);
    fl->addWidget(new QLabel(QStringLiteral("Account Name"), filters), 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("Narration"), filters), 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Amount"), filters), 0, 2);
    fl->addWidget(txtSearch, 1, 0);
    fl->addWidget(txtSearch1, 1, 1);
    fl->addWidget(txtSearch2, 1, 2);
    m_frame->root->insertWidget(1, filters);

    // Its own bottom row: Print, the bar, the two totals and Close.
    txtV1 = named(new QLineEdit(this), "txtV1");
    txtV2 = named(new QLineEdit(this), "txtV2");
    for (QLineEdit* t : {txtV1, txtV2}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMaximumWidth(pxFromTwips(2000));
    }
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    cmdprint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdprint");
    cmdclose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdclose");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdprint);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Total Dr."), this));
    bottom->addWidget(txtV1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    bottom->addWidget(txtV2);
    bottom->addWidget(cmdclose);
    m_frame->root->addLayout(bottom);

    m_frame->setTabOrder({}, {});
    setTabOrder(cmdok, txtSearch);
    setTabOrder(txtSearch, txtSearch1);
    setTabOrder(txtSearch1, txtSearch2);
    setTabOrder(txtSearch2, lvw1);
}

void frmPaymentRegister::setHeader(const QString& header) {
    const QString kind = registerKind(header);
    const bool otherKind = kind != m_kind;
    m_kind = kind;
    lblHeader->setText(header);
    setWindowTitle(header);
    // A list of the former kind never stands under the new header.
    if (otherKind && m_loaded)
        cmdok_Click();
}

void frmPaymentRegister::datepickaa() { m_frame->datepickaa(); }

void frmPaymentRegister::maxdaterecord() { m_frame->maxdaterecord(); }

void frmPaymentRegister::cmdok_Click() {
    fill(m_kind, dtpFromDate->date(), dtpToDate->date(),
         RegisterFilter{txtSearch->text(), txtSearch1->text(), txtSearch2->text()});
}

void frmPaymentRegister::fill(const QString& kind, const QDate& from, const QDate& to, const RegisterFilter& filter) {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    QVector<RegisterLine> lines;
    try {
        lines = loadRegister(kind, from, to, filter);
    } catch (const std::exception& e) {
        ProgressBar1->setVisible(false);
        Msg::error(e);
        return;
    }
    QVector<TypedRow> rows;
    rows.reserve(lines.size());
    for (const RegisterLine& l : lines)
        rows << l.typedRow();
    lvw1Rows->setRows(std::move(rows));
    m_listed = std::move(lines);
    totdr();
    ProgressBar1->setVisible(false);
    m_loaded = true;
    m_frame->listFilled({kind}, RgVoucherID, [this, kind, from, to, filter] { fill(kind, from, to, filter); });
}

void frmPaymentRegister::totdr() {
    const RegisterTotals t = registerTotals(m_listed);
    txtV1->setText(t.debit);
    txtV2->setText(t.credit);
}

void frmPaymentRegister::lvw1_DblClick(int row) {
    if (row < 0 || row >= lvw1Rows->rowCount())
        return;
    const QString key = lvw1Rows->cellText(row, RgVoucherID);
    if (registerReopener())
        registerReopener()(key);
    else
        LoadPaymentForUpdate(key);
}

bool frmPaymentRegister::eventFilter(QObject* watched, QEvent* event) {
    // F12 on a line prints the line's voucher as a bill in the bill printing window.
    if (watched == lvw1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier) {
            if (const int row = currentTypedRow(lvw1); row >= 0) {
                const qint64 voucherId = lvw1Rows->cellInteger(row, RgVoucherID);
                if (!requireVoucherRight({voucherId}, Right::Print))
                    return true;
                try {
                    OpenPrintBill(FillBillPrinting(voucherId));
                } catch (const std::exception& e) {
                    Msg::error(e);
                }
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmPaymentRegister* ShowPaymentRegister(const QString& header) {
    auto* w = showWindow<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"));
    w->setHeader(header);
    return w;
}

}  // namespace hv
