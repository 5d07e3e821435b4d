#include "messaging/frmImportReceipts.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "entries/QuickEntry.h"
#include "entries/VoucherRights.h"
#include "messaging/WebService.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace hv {

namespace {

struct IrColumn {
    const char* header;
    int twips;
    bool right;
};
const IrColumn kIrColumns[] = {{"ID", 270, false},       {"EntryDate", 1200, false}, {"VchNo", 1000, false},
                               {"PartyID", 0, false},    {"PartyName", 3000, false}, {"Amount", 1400, true},
                               {"Dis Amt", 1200, true},  {"Net Amt", 0, true},       {"Remarks", 2200, false}};

}  // namespace

frmImportReceipts::frmImportReceipts(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("IMPORT RECEIPTS"));
    lblClose1 = named(new QLabel(QStringLiteral("Import Receipts From Mobile App"), this), "lblClose1");
    setHeaderFont(lblClose1);
    auto* closeX = named(new QLabel(QStringLiteral("X"), this), "lblCloseX");
    lblClose1->installEventFilter(this);
    closeX->installEventFilter(this);
    lblOrganizationID = named(new QLabel(QStringLiteral("Your Company ID : "), this), "lblOrganizationID");
    txtOrganizationID = named(new QLineEdit(this), "txtOrganizationID");
    txtOrganizationID->setReadOnly(true);
    txtOrganizationID->hide();

    QLabel* fromCaption = nullptr;
    QLabel* toCaption = nullptr;
    std::tie(fromCaption, txtFromDate, dtpFromDate, toCaption, txtToDate, dtpToDate) =
        makePeriodBoxes(this, QStringLiteral("From Date"), nullptr, QStringLiteral("To Date"), nullptr);
    cmdSynchronize = named(new QPushButton(QStringLiteral("Synchronize Receipts Entries From Mobile App"), this),
                           "cmdSynchronize");
    cmdImport = named(new QPushButton(QStringLiteral("&Import Entries"), this), "cmdImport");

    Lv1 = named(new QTreeWidget(this), "Lv1");
    Lv1->setRootIsDecorated(false);
    Lv1->setAlternatingRowColors(true);
    Lv1->setUniformRowHeights(true);
    QStringList headers;
    for (const IrColumn& c : kIrColumns)
        headers << QString::fromUtf8(c.header);
    Lv1->setHeaderLabels(headers);
    for (int i = 0; i < int(std::size(kIrColumns)); ++i) {
        if (kIrColumns[i].twips == 0)
            Lv1->setColumnHidden(i, true);
        else
            Lv1->setColumnWidth(i, pxFromTwips(kIrColumns[i].twips) + (i == 0 ? 44 : 0));  // the tick box beside the id
        if (kIrColumns[i].right)
            Lv1->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    PaintListViewStripes(Lv1);

    txtV1 = named(new QLineEdit(this), "txtV1");
    txtV2 = named(new QLineEdit(this), "txtV2");
    txtV3 = named(new QLineEdit(this), "txtV3");
    for (QLineEdit* t : {txtV1, txtV2, txtV3}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        t->setFocusPolicy(Qt::NoFocus);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(lblClose1, 1);
    top->addWidget(closeX);
    auto* period = new QHBoxLayout;
    period->addWidget(fromCaption);
    period->addWidget(txtFromDate);
    period->addWidget(dtpFromDate);
    period->addSpacing(12);
    period->addWidget(toCaption);
    period->addWidget(txtToDate);
    period->addWidget(dtpToDate);
    period->addSpacing(12);
    period->addWidget(cmdSynchronize);
    period->addStretch();
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Discount Amt"), this), 0, 2);
    totals->addWidget(new QLabel(QStringLiteral("Total Amt"), this), 0, 3);
    totals->addWidget(txtV1, 1, 1);
    totals->addWidget(txtV2, 1, 2);
    totals->addWidget(txtV3, 1, 3);
    totals->setColumnStretch(0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Import Receipts"), this));
    bottom->addStretch();
    bottom->addWidget(cmdImport);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(lblOrganizationID);
    v->addLayout(period);
    v->addWidget(Lv1, 1);
    v->addLayout(totals);
    v->addLayout(bottom);
    resize(1000, 560);
    fitLargestAmount({txtV1, txtV2, txtV3});

    setTabOrder(cmdSynchronize, Lv1);
    setTabOrder(Lv1, cmdImport);
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate);
    CompleteTypedDate(txtToDate, dtpToDate, cmdSynchronize);
    connect(cmdSynchronize, &QPushButton::clicked, this, &frmImportReceipts::LoadMobileReceipts);
    connect(cmdImport, &QPushButton::clicked, this, &frmImportReceipts::cmdImport_Click);
    WindowKeys::install(this, [this] { close(); });

    datepickaa({dtpFromDate, dtpToDate});
    maxdaterecord(DateTargets{{dtpFromDate, dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}});
    fillList({});
    GetOptions();
}

void frmImportReceipts::GetOptions() {
    try {
        const QString id = MobileReceipts::companyId();
        txtOrganizationID->setText(id);
        lblOrganizationID->setText(QStringLiteral("Your Company ID : ") + id);
        cmdSynchronize->setEnabled(!id.isEmpty());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmImportReceipts::LoadMobileReceipts() {
    if (txtOrganizationID->text().isEmpty())
        return;
    // A date typed without Enter counts as typed: it is completed now, and a date the period
    // cannot take stops the query instead of leaving the pickers' old dates in it.
    for (auto [box, picker] : {std::pair{txtFromDate, dtpFromDate}, std::pair{txtToDate, dtpToDate}}) {
        if (box->text() == formatDate(picker->date()))
            continue;
        if (!runTypedDate(box, picker, nullptr))
            return;
        if (box->text() != formatDate(picker->date())) {
            Msg::info(QStringLiteral("The date ") + box->text() +
                      QStringLiteral(" lies outside the financial year: nothing was asked."));
            box->setFocus();
            return;
        }
    }
    if (!WebService::configured()) {
        Msg::info(WebService::notConfiguredText());
        return;
    }
    const std::optional<QVector<MobileReceipt>> got =
        MobileReceipts::LoadMobileReceipts(txtOrganizationID->text(), dtpFromDate->date(), dtpToDate->date());
    if (got) {
        fillList(*got);
        if (Lv1->topLevelItemCount() > 0) {
            Lv1->setCurrentItem(Lv1->topLevelItem(0));
            Lv1->setFocus();  // the rows are ticked with the space bar
        }
    }
}

void frmImportReceipts::fillList(const QVector<MobileReceipt>& receipts) {
    m_receipts = receipts;
    Lv1->clear();
    for (const MobileReceipt& r : receipts) {
        auto* item = new QTreeWidgetItem(Lv1, QStringList{r.id, MobileReceipts::shownDate(r.entryDate), r.vchNo,
                                                          r.partyId, r.partyName, r.amount, r.disAmt, r.totalAmt,
                                                          r.remarks});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        for (int i : {5, 6, 7})
            item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    const MobileReceiptTotals t = MobileReceipts::totals(receipts);
    txtV1->setText(t.amount.plain());
    txtV2->setText(t.discount.plain());
    txtV3->setText(t.net.plain());
}

void frmImportReceipts::cmdImport_Click() {
    QVector<MobileReceipt> ticked;
    for (int i = 0; i < Lv1->topLevelItemCount() && i < m_receipts.size(); ++i)
        if (Lv1->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(m_receipts[i]);
    // Imported receipts are quick receipts: the user needs the right to add them.
    if (!ticked.isEmpty() && !requireSaveRight(QString::fromUtf8(kQuickReceipt), 0))
        return;
    ImportOutcome outcome;
    try {
        MobileReceipts::importReceipts(ticked, outcome);
    } catch (const ReceiptRefused& e) {
        QString text = e.text();
        if (!outcome.posted.isEmpty())
            text += QStringLiteral("\rThe %1 receipt(s) before it are posted; the ones after it were not imported.")
                        .arg(outcome.posted.size());
        Msg::exclamation(text);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QString text = MobileReceipts::importedText();
    if (!outcome.skipped.isEmpty())
        text += QStringLiteral("\rImported before, not posted again: ") + outcome.skipped.join(QStringLiteral(", "));
    Msg::info(text);
}

bool frmImportReceipts::eventFilter(QObject* watched, QEvent* event) {
    if (qobject_cast<QLabel*>(watched) && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
