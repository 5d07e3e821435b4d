/*
 * Lets the user fetch the receipts of a period from the mobile service, tick some of them and post
 * the ticked ones as quick receipts. The company id read by GetOptions is the key to it all: while
 * its box is empty, LoadMobileReceipts returns at once. A query settles the two typed dates, asks
 * the service and passes the answer to fillList. fillList stores the receipts in m_receipts and
 * shows them as rows in the same order, and cmdImport_Click depends on that order to turn ticked
 * row numbers back into receipts.
 */
#include "messaging/frmImportReceipts.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "entries/QuickEntry.h"
#include "entries/VoucherRights.h"
#include "messaging/WebService.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <tuple>

namespace hv {

namespace {

// The entries stand in the order of IrColumn, and fillList writes its cells in that order too, so
// a column that is added or moved has to change in all three places. PartyID and Net Amt have
// width 0 but keep their place in the row: the total in txtV3 is summed from Net Amt.
const QVector<TypedColumn> kIrColumns = {
    {"ID", 270, Qt::AlignLeft, CellKind::Text, true},  // the tick box beside the id
    {"EntryDate", 1200, Qt::AlignLeft, CellKind::Date},
    {"VchNo", 1000, Qt::AlignLeft},
    {"PartyID", 0, Qt::AlignLeft},
    {"PartyName", 3000, Qt::AlignLeft},
    {"Amount", 1400, Qt::AlignRight, CellKind::AmountPlain},
    {"Dis Amt", 1200, Qt::AlignRight, CellKind::AmountPlain},
    {"Net Amt", 0, Qt::AlignRight, CellKind::AmountPlain},
    {"Remarks", 2200, Qt::AlignLeft},
};

// A date cell: the day when the text is a date, else the text as it came.
TypedCell irDateCell(const QString& text) {
    if (const std::optional<QDate> d = MobileReceipts::readDate(text))
        return *d;
    return text;
}

// An amount cell: the amount when the text is one, nothing for no text, else the text as it came
// (it counts 0 in the totals; the import refuses it).
TypedCell irAmountCell(const QString& text) {
    // Blanks alone count as no text, so a cell of two spaces comes out empty.
    if (text.trimmed().isEmpty())
        return {};
    if (const std::optional<Amount> a = Amount::fromTyped(text, false))
        return *a;
    return text;
}

}  // namespace

// Builds the widgets, then the layout, then the tab order and signals, and fills in data last,
// because fillList and GetOptions write into widgets that have to exist by then.
frmImportReceipts::frmImportReceipts(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("IMPORT RECEIPTS"));
    lblClose1 = named(new QLabel(QStringLiteral("Import Receipts From Mobile App"), this), "lblClose1");
    setHeaderFont(lblClose1);
    auto* closeX = named(new QLabel(QStringLiteral("X"), this), "lblCloseX");
    // A QLabel has no clicked signal, so both the heading and the X are watched through
    // eventFilter, and a mouse release on either closes the window.
    lblClose1->installEventFilter(this);
    closeX->installEventFilter(this);
    lblOrganizationID = named(new QLabel(QStringLiteral("Your Company ID : "), this), "lblOrganizationID");
    txtOrganizationID = named(new QLineEdit(this), "txtOrganizationID");
    txtOrganizationID->setReadOnly(true);
    // The box stays hidden and read-only; it is the place from which LoadMobileReceipts takes the
    // company id, while lblOrganizationID shows the same id to the user.
    txtOrganizationID->hide();

    QLabel* fromCaption = nullptr;
    QLabel* toCaption = nullptr;
    // The tuple is unpacked by position: caption, text box and picker of the from date, then the
    // same three of the to date. Swapping two names of the same type would still compile and mix
    // up the period.
    std::tie(fromCaption, txtFromDate, dtpFromDate, toCaption, txtToDate, dtpToDate) =
        makePeriodBoxes(this, QStringLiteral("From Date"), nullptr, QStringLiteral("To Date"), nullptr);
    cmdSynchronize = named(new QPushButton(QStringLiteral("Synchronize Receipts Entries From Mobile App"), this),
                           "cmdSynchronize");
    cmdImport = named(new QPushButton(QStringLiteral("&Import Entries"), this), "cmdImport");

    Lv1 = named(new QTreeView(this), "Lv1");
    Lv1Rows = new TypedListModel(kIrColumns, Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    Lv1->setAlternatingRowColors(true);
    PaintListViewStripes(Lv1);

    txtV1 = named(new QLineEdit(this), "txtV1");
    txtV2 = named(new QLineEdit(this), "txtV2");
    txtV3 = named(new QLineEdit(this), "txtV3");
    for (QLineEdit* t : {txtV1, txtV2, txtV3}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        // The totals are results, so neither Tab nor a click stops on them.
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
    // An empty list goes through the same path as a fetched one, so the three total boxes show the
    // totals of no rows before the first query.
    fillList({});
    GetOptions();
}

// Puts the company id into the hidden box and the label and enables the query button when there is
// an id. If reading the id throws, the error is shown and the window stays usable; the box is then
// still empty on a new window, and that is what stops LoadMobileReceipts.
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

// Runs its checks from the cheapest to the dearest: company id, both dates, service settings, and
// then the request. Each failed check leaves the list as it was.
void frmImportReceipts::LoadMobileReceipts() {
    if (txtOrganizationID->text().isEmpty())
        return;
    // A date typed without Enter counts as typed: it is completed now, and a date the period
    // cannot take stops the query instead of leaving the pickers' old dates in it.
    for (auto [box, picker] : {std::pair{txtFromDate, dtpFromDate}, std::pair{txtToDate, dtpToDate}}) {
        // Text equal to the picker's date was completed earlier, so there is nothing to settle for
        // this box.
        if (box->text() == formatDate(picker->date()))
            continue;
        if (!runTypedDate(box, picker, nullptr))
            return;
        // The text was completed but the picker still holds another day, so the picker did not
        // take it. Going on would ask for the picker's day while the box shows a different one.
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
    // No value leaves the earlier list and its ticks standing; an empty answer is a value and
    // clears the list.
    if (got) {
        fillList(*got);
        if (Lv1Rows->rowCount() > 0) {
            Lv1->setCurrentIndex(Lv1Rows->index(0, IrId));
            Lv1->setFocus();  // the rows are ticked with the space bar
        }
    }
}

void frmImportReceipts::fillList(const QVector<MobileReceipt>& receipts) {
    // Kept together with the rows set below: row i of Lv1 is m_receipts[i]. Changing one without
    // the other would make the import post the wrong receipts.
    m_receipts = receipts;
    QVector<TypedRow> rows;
    rows.reserve(receipts.size());
    for (const MobileReceipt& r : receipts)
        rows << TypedRow{{r.id, irDateCell(r.entryDate), r.vchNo, r.partyId, r.partyName, irAmountCell(r.amount),
                          irAmountCell(r.disAmt), irAmountCell(r.totalAmt), r.remarks}};
    Lv1Rows->setRows(std::move(rows));
    // The totals are read back from the model, so they have to follow setRows. Amounts of 100, 250
    // and an unreadable "abc" give 350.
    txtV1->setText(Lv1Rows->columnTotal(IrAmount).plain());
    txtV2->setText(Lv1Rows->columnTotal(IrDisAmt).plain());
    txtV3->setText(Lv1Rows->columnTotal(IrNetAmt).plain());
}

// Maps the ticked rows to receipts, checks the right to add them and posts them. With nothing
// ticked the right is not asked for, and the empty list still goes to importReceipts, which
// decides what follows.
void frmImportReceipts::cmdImport_Click() {
    QVector<MobileReceipt> ticked;
    for (int i : Lv1Rows->tickedRows())
        if (i < m_receipts.size())
            ticked.append(m_receipts[i]);
    // Imported receipts are quick receipts: the user needs the right to add them.
    if (!ticked.isEmpty() && !requireSaveRight(QString::fromUtf8(kQuickReceipt), 0))
        return;
    // Declared outside the try block because the handler below needs what importReceipts had
    // written into it before the exception.
    ImportOutcome outcome;
    try {
        MobileReceipts::importReceipts(ticked, outcome);
    } catch (const ReceiptRefused& e) {
        QString text = e.text();
        // When two receipts were posted before the refused one, the text ends with "The 2
        // receipt(s) before it are posted". Without this the user could take the whole import for
        // undone.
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

// The constructor installs this filter on the heading and the X, so testing for a QLabel is
// enough. Another label given the same filter would close the window as well.
bool frmImportReceipts::eventFilter(QObject* watched, QEvent* event) {
    if (qobject_cast<QLabel*>(watched) && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
