#include "entries/frmPaymentRegister.h"

#include "app/DataEvents.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/PaymentRegister.h"
#include "entries/frmPayment.h"
#include "platform/Msg.h"
#include "reports/PrintBill.h"
#include "reports/frmPrintBill.h"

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
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

frmPaymentRegister::Reopener& registerReopener() {
    static frmPaymentRegister::Reopener reopener;
    return reopener;
}

// The list's columns: header, width in twips (0: hidden), alignment.
struct RegisterColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
};
const RegisterColumn kRegisterColumns[] = {
    {"VoucherID", 0, Qt::AlignLeft},    {"Date", 1500, Qt::AlignLeft},    {"Type", 2000, Qt::AlignLeft},
    {"Voucher ID", 0, Qt::AlignHCenter}, {"Account", 4300, Qt::AlignLeft}, {"Debit", 2000, Qt::AlignRight},
    {"Credit", 2000, Qt::AlignRight},   {"Long Narration", 2700, Qt::AlignLeft},
};
constexpr int kRegisterColumnCount = int(std::size(kRegisterColumns));

}  // namespace

void frmPaymentRegister::setReopener(Reopener reopener) { registerReopener() = std::move(reopener); }

frmPaymentRegister::frmPaymentRegister(QWidget* parent) : QWidget(parent) {
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    lblHeader = new QLabel(this);
    name(lblHeader, "lblHeader");
    setHeaderFont(lblHeader);
    setHeader(QStringLiteral("PAYMENT REGISTER"));

    txtFromDate = new QLineEdit(this);
    name(txtFromDate, "txtFromDate");
    dtpFromDate = new DateBox(this);
    name(dtpFromDate, "dtpFromDate");
    txtDate = new QLineEdit(this);
    name(txtDate, "txtDate");
    dtpToDate = new DateBox(this);
    name(dtpToDate, "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtDate})
        box->setMaximumWidth(pxFromTwips(1500));

    txtSearch = new QLineEdit(this);
    name(txtSearch, "txtSearch");
    txtSearch1 = new QLineEdit(this);
    name(txtSearch1, "txtSearch1");
    txtSearch2 = new QLineEdit(this);
    name(txtSearch2, "txtSearch2");

    lvw1 = new QTreeWidget(this);
    name(lvw1, "lvw1");
    lvw1->setColumnCount(kRegisterColumnCount);
    lvw1->setRootIsDecorated(false);
    lvw1->setUniformRowHeights(true);
    lvw1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvw1->setSelectionMode(QAbstractItemView::SingleSelection);
    lvw1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (const RegisterColumn& c : kRegisterColumns)
        headers << QString::fromUtf8(c.header);
    lvw1->setHeaderLabels(headers);
    for (int i = 0; i < kRegisterColumnCount; ++i) {
        const RegisterColumn& c = kRegisterColumns[i];
        if (c.twips == 0)
            lvw1->setColumnHidden(i, true);
        else
            lvw1->setColumnWidth(i, pxFromTwips(c.twips));
        lvw1->headerItem()->setTextAlignment(i, c.align | Qt::AlignVCenter);
    }
    lvw1->setMinimumSize(pxFromTwips(14700), pxFromTwips(6000));

    txtV1 = new QLineEdit(this);
    name(txtV1, "txtV1");
    txtV2 = new QLineEdit(this);
    name(txtV2, "txtV2");
    for (QLineEdit* t : {txtV1, txtV2}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMaximumWidth(pxFromTwips(2000));
    }

    ProgressBar1 = new QProgressBar(this);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);

    cmdok = new QPushButton(QStringLiteral("&OK"), this);
    name(cmdok, "cmdok");
    cmdprint = new QPushButton(QStringLiteral("&Print"), this);
    name(cmdprint, "cmdprint");
    cmdclose = new QPushButton(QStringLiteral("&Close"), this);
    name(cmdclose, "cmdclose");

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From Date"), this));
    dates->addWidget(txtFromDate);
    dates->addWidget(dtpFromDate);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("To Date"), this));
    dates->addWidget(txtDate);
    dates->addWidget(dtpToDate);
    dates->addWidget(cmdok);
    dates->addStretch();

    auto* filters = new QGroupBox(this);
    auto* fl = new QGridLayout(filters);
    fl->addWidget(new QLabel(QStringLiteral("Account Name"), filters), 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("Narration"), filters), 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Amount"), filters), 0, 2);
    fl->addWidget(txtSearch, 1, 0);
    fl->addWidget(txtSearch1, 1, 1);
    fl->addWidget(txtSearch2, 1, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdprint);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Total Dr."), this));
    bottom->addWidget(txtV1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    bottom->addWidget(txtV2);
    bottom->addWidget(cmdclose);

    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(dates);
    main->addWidget(filters);
    main->addWidget(lvw1, 1);
    main->addLayout(bottom);

    setTabOrder(txtFromDate, txtDate);
    setTabOrder(txtDate, cmdok);
    setTabOrder(cmdok, txtSearch);
    setTabOrder(txtSearch, txtSearch1);
    setTabOrder(txtSearch1, txtSearch2);
    setTabOrder(txtSearch2, lvw1);

    // Enter completes a typed date; every date takes the financial year's year.
    CompleteTypedDate(txtFromDate, dtpFromDate, txtDate, YearRule::ReplaceYear);
    CompleteTypedDate(txtDate, dtpToDate, cmdok, YearRule::ReplaceYear);
    txtFromDate->installEventFilter(this);
    txtDate->installEventFilter(this);
    lvw1->installEventFilter(this);

    connect(cmdok, &QPushButton::clicked, this, &frmPaymentRegister::cmdok_Click);
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    // cmdprint has no action.
    connect(lvw1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { lvw1_DblClick(item); });
    WindowKeys::install(this);
    // A voucher of the listed kind (or one already listed) saved or removed anywhere reloads a
    // loaded list in place.
    connect(&DataEvents::instance(), &DataEvents::voucherChanged, this,
            [this](qint64 voucherId, const QString& kind) {
                if (!m_loaded)
                    return;
                bool listed = kind == registerKind(lblHeader->text());
                const QString id = QString::number(voucherId);
                for (int i = 0; !listed && i < lvw1->topLevelItemCount(); ++i)
                    listed = lvw1->topLevelItem(i)->text(0) == id;
                if (listed)
                    reloadKeepingPlace();
            });

    // Opening: stripes, the pickers' limits and the default period; the list stays empty until OK.
    PaintListViewStripes(lvw1, kWhite, kRestColor);
    datepickaa();
    maxdaterecord();
    txtFromDate->setFocus();
}

void frmPaymentRegister::setHeader(const QString& header) {
    const bool otherKind = header != lblHeader->text();
    lblHeader->setText(header);
    setWindowTitle(header);
    // A list of the former kind never stands under the new header.
    if (otherKind && m_loaded)
        cmdok_Click();
}

void frmPaymentRegister::reloadKeepingPlace() {
    // The current line by its voucher and its place among that voucher's lines, and the scroll.
    QTreeWidgetItem* current = lvw1->currentItem();
    const int currentRow = current ? lvw1->indexOfTopLevelItem(current) : -1;
    const QString voucher = current ? current->text(0) : QString();
    int lineOfVoucher = 0;
    for (int i = currentRow - 1; i >= 0 && lvw1->topLevelItem(i)->text(0) == voucher; --i)
        ++lineOfVoucher;
    const int scroll = lvw1->verticalScrollBar()->value();

    cmdok_Click();

    if (currentRow >= 0 && lvw1->topLevelItemCount() > 0) {
        QTreeWidgetItem* again = nullptr;
        for (int i = 0; i < lvw1->topLevelItemCount(); ++i) {
            if (lvw1->topLevelItem(i)->text(0) != voucher)
                continue;
            const int at = qMin(i + lineOfVoucher, lvw1->topLevelItemCount() - 1);
            again = lvw1->topLevelItem(lvw1->topLevelItem(at)->text(0) == voucher ? at : i);
            break;
        }
        // A removed voucher gives its place to the line now standing there.
        if (!again)
            again = lvw1->topLevelItem(qMin(currentRow, lvw1->topLevelItemCount() - 1));
        lvw1->setCurrentItem(again);
    }
    lvw1->doItemsLayout();  // the scroll range of the new rows, before the old position is set
    lvw1->verticalScrollBar()->setValue(scroll);
}

void frmPaymentRegister::datepickaa() { hv::datepickaa({dtpFromDate, dtpToDate}); }

void frmPaymentRegister::maxdaterecord() {
    hv::maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtDate, dtpToDate}}},
                      OnEmpty::Today, OnEmpty::Keep);
}

void frmPaymentRegister::cmdok_Click() {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    QVector<RegisterLine> lines;
    try {
        lines = loadRegister(registerKind(lblHeader->text()), dtpFromDate->date(), dtpToDate->date(),
                             RegisterFilter{txtSearch->text(), txtSearch1->text(), txtSearch2->text()});
    } catch (const std::exception& e) {
        ProgressBar1->setVisible(false);
        Msg::error(e);
        return;
    }
    lvw1->clear();
    if (!lines.isEmpty())
        ProgressBar1->setMaximum(int(lines.size()));
    QList<QTreeWidgetItem*> items;
    items.reserve(lines.size());
    for (const RegisterLine& l : lines) {
        const QString id = QString::number(l.voucherId);
        auto* it = new QTreeWidgetItem(
            QStringList{id, l.date, l.type, id, l.accountName, l.debit, l.credit, QString()});
        for (int i = 0; i < kRegisterColumnCount; ++i)
            it->setTextAlignment(i, kRegisterColumns[i].align | Qt::AlignVCenter);
        items << it;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    lvw1->addTopLevelItems(items);
    totdr();
    ProgressBar1->setVisible(false);
    m_loaded = true;
}

void frmPaymentRegister::totdr() {
    QVector<QPair<QString, QString>> cells;
    cells.reserve(lvw1->topLevelItemCount());
    for (int i = 0; i < lvw1->topLevelItemCount(); ++i)
        cells.push_back({lvw1->topLevelItem(i)->text(5), lvw1->topLevelItem(i)->text(6)});
    const RegisterTotals t = registerTotals(cells);
    txtV1->setText(t.debit);
    txtV2->setText(t.credit);
}

void frmPaymentRegister::lvw1_DblClick(QTreeWidgetItem* item) {
    if (!item)
        return;
    if (registerReopener())
        registerReopener()(item->text(0));
    else
        LoadPaymentForUpdate(item->text(0));
}

bool frmPaymentRegister::eventFilter(QObject* watched, QEvent* event) {
    // F12 on a line prints the line's voucher as a bill in the bill printing window.
    if (watched == lvw1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier) {
            if (QTreeWidgetItem* item = lvw1->currentItem(); item && !item->text(0).isEmpty()) {
                try {
                    OpenPrintBill(FillBillPrinting(item->text(0).toLongLong()));
                } catch (const std::exception& e) {
                    Msg::error(e);
                }
            }
            return true;
        }
    }
    // The typed date boxes select their whole text when they get the focus.
    if ((watched == txtFromDate || watched == txtDate) && event->type() == QEvent::FocusIn)
        SelectAllText(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

frmPaymentRegister* ShowPaymentRegister(const QString& header) {
    auto* w = showWindow<frmPaymentRegister>(QStringLiteral("frmPaymentRegister"));
    w->setHeader(header);
    return w;
}

}  // namespace hv
