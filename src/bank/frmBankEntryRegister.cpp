/*
 * Builds a window that lists bank entries for a period, narrowed by a bank and a kind, with three
 * column totals beneath. The constructor assembles a shared period frame, puts the filter row into
 * it and sets the opening values, running no list query. OK passes the pickers' dates and both
 * filter texts to fill, which loads the rows, hands them to the list model, has the totals summed
 * from that model and leaves the frame a way to repeat the same query. Printing and reopening an
 * entry both work from the rows then in the model.
 */
#include "bank/frmBankEntryRegister.h"

#include "app/Helpers.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "bank/BankEntryRegister.h"
#include "bank/frmBankEntry.h"
#include "entries/VoucherRights.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

frmBankEntryRegister::frmBankEntryRegister(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromLatin1(kBankRegisterHeader));

    // The shape and the frame's constructor receive the addresses of this window's own pointers.
    // The frame has to be built before the code further down that uses cmdOK, cmdPrint,
    // txtFromDate or the pickers.
    PeriodListShape shape;
    shape.frameName = "fraVoucher";
    shape.header = QString::fromLatin1(kBankRegisterHeader);
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    shape.toBoxName = "txtDate";
    shape.dateBoxTwips = 1500;
    shape.pickerToBox = PeriodListShape::PickerToBox::OnLeaving;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK},
                     {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Lv1";
    shape.columns = bankRegisterColumns();
    shape.totals = {{"Amount", "txtV1", &txtV1}, {"Exp.", "txtV2", &txtV2}, {"Net Amt.", "txtV3", &txtV3}};
    m_frame = new PeriodListFrame(this, shape, {.header = &lblHeader, .fromBox = &txtFromDate,
                                                 .fromPicker = &dtpFromDate, .toBox = &txtDate,
                                                 .toPicker = &dtpToDate, .list = &Lv1, .model = &Lv1Rows});

    // The filters between the period and the list.
    fraFilter = named(new QFrame(this), "fraFilter");
    cboAccountName1 = named(new QComboBox(fraFilter), "cboAccountName1");
    // Widths are given in twips, 1440 to the inch, so 3500 is about 2.4 inches before conversion
    // to pixels.
    cboAccountName1->setMinimumWidth(pxFromTwips(3500));
    cboEntryType = named(new QComboBox(fraFilter), "cboEntryType");
    cboEntryType->addItems(bankRegisterKindChoices());
    auto* fl = new QHBoxLayout(fraFilter);
    fl->setContentsMargins(0, 0, 0, 0);
    auto* bankCaption = new QLabel(QStringLiteral("Select Bank"), fraFilter);
    bankCaption->setBuddy(cboAccountName1);
    auto* kindCaption = new QLabel(QStringLiteral("Entry"), fraFilter);
    kindCaption->setBuddy(cboEntryType);
    fl->addWidget(bankCaption);
    fl->addWidget(cboAccountName1);
    fl->addSpacing(12);
    fl->addWidget(kindCaption);
    fl->addWidget(cboEntryType);
    fl->addStretch();
    // Index 1 places the filters after the first item of the frame's root layout and ahead of the
    // rest.
    m_frame->root->insertWidget(1, fraFilter);
    m_frame->setTabOrder({cboAccountName1, cboEntryType});

    int listWidth = 0;
    for (const TypedColumn& c : bankRegisterColumns())
        listWidth += pxFromTwips(c.twips);
    // The window is as wide as its columns together plus 40 pixels, but no narrower than its
    // layout asks for.
    resize(std::max(listWidth + 40, sizeHint().width()), pxFromTwips(8000));

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(m_frame, &PeriodListFrame::activated, this, [this] { Lv1_DblClick(); });
    WindowKeys::install(this);

    // Opening: the first kind and bank, the year's limits and the latest voucher date; the list
    // stays empty until OK.
    move(0, 0);
    cboEntryType->setCurrentIndex(0);
    runShowingErrors([this] { LoadAllBank(); });
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    txtFromDate->setFocus();
}

void frmBankEntryRegister::LoadAllBank() {
    // The names are read before the box is cleared, so a query that throws leaves the old choices
    // in place.
    const QStringList banks = bankRegisterBanks();
    cboAccountName1->clear();
    cboAccountName1->addItems(banks);
    cboAccountName1->setCurrentIndex(0);
}

void frmBankEntryRegister::cmdOK_Click() {
    fill(dtpFromDate->date(), dtpToDate->date(), cboAccountName1->currentText(), cboEntryType->currentText());
}

void frmBankEntryRegister::fill(const QDate& from, const QDate& to, const QString& bank, const QString& kindChoice) {
    QVector<TypedRow> rows;
    try {
        // Rows go into a local list first; either failure returns before the model, the totals or
        // the frame's stored refill is touched.
        rows = loadBankRegister(from, to, bank, kindChoice);
    } catch (const DbError& e) {
        Msg::box(e.message());
        return;
    } catch (const std::exception& e) {
        Msg::box(QString::fromUtf8(e.what()));
        return;
    }
    Lv1Rows->setRows(std::move(rows));
    // Making the first row current gives Lv1_DblClick a row to open straight after a fill. An
    // empty list has no such index, hence the test.
    if (Lv1Rows->rowCount() > 0)
        Lv1->setCurrentIndex(Lv1Rows->index(0, BrDate));
    // The totals are read back from the model, so this must follow setRows.
    TotalAmt();
    // The lambda copies the four arguments, since the references would not outlive this call. A
    // later refill therefore repeats the period and filters asked for here, even if the boxes have
    // been changed since, and registers itself again through fill.
    m_frame->listFilled(bankRegisterKinds(kindChoice), BrId,
                        [this, from, to, bank, kindChoice] { fill(from, to, bank, kindChoice); });
}

void frmBankEntryRegister::TotalAmt() {
    QVector<Amount> amount, exp, net;
    for (int i = 0; i < Lv1Rows->rowCount(); ++i) {
        amount << Lv1Rows->cellAmount(i, BrAmount);
        exp << Lv1Rows->cellAmount(i, BrExp);
        net << Lv1Rows->cellAmount(i, BrNet);
    }
    txtV1->setText(bankRegisterTotal(amount));
    txtV2->setText(bankRegisterTotal(exp));
    txtV3->setText(bankRegisterTotal(net));
}

void frmBankEntryRegister::cmdPrint_Click() {
    // The kinds the register lists (every bank kind for a choice it does not know).
    const QStringList kinds = bankRegisterKinds(cboEntryType->currentText());
    if (!requirePrintRight(kinds.isEmpty() ? bankStoredKinds() : kinds))
        return;
    runShowingErrors([this] {
        // Rows the list has not fetched yet are brought in first, because rows() is what gets
        // printed. An exception here or in the writing skips the preview.
        Lv1Rows->fetchAll();
        writeBankRegisterPrinting(Lv1Rows->rows(), dtpFromDate->date(), dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kBankRegisterTemplate)), 115);
    });
}

void frmBankEntryRegister::Lv1_DblClick() {
    const QModelIndex current = Lv1->currentIndex();
    // The current index can be invalid even when rows exist, and its row number is used to find
    // the entry's key, whichever column was activated.
    if (Lv1Rows->rowCount() == 0 || !current.isValid())
        return;
    // The register keeps its rows; a save of the entry lists them again.
    LoadBankEntryForUpdate(Lv1Rows->cellText(current.row(), BrId));
}

frmBankEntryRegister* ShowBankEntryRegister() {
    return showFittedWindow<frmBankEntryRegister>(QStringLiteral("frmBankEntryRegister"));
}

}  // namespace hv
