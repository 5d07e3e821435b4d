/*
 * Builds the entry window for a new case and steers the user through it. The constructor creates
 * the widgets, connects them, fills the lists and dates, and then registers what happens when an
 * account or loan-type window hands a name back. Key and focus events of the watched fields arrive
 * in eventFilter, which gives key presses to keyFor and runs the steps for entering or leaving a
 * field. Names and their database keys travel in pairs, so changing a name drops its key until it
 * is looked up again. startNewEntry opens an entry; CleanBox empties the window and returns it to
 * idle.
 */
#include "cases/frmCase.h"
#include "platform/Clock.h"

#include "app/BoxWidths.h"
#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/PickList.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/QuickEntryLists.h"
#include "cases/CaseCustomerList.h"
#include "cases/CaseGridDelegate.h"
#include "cases/CaseLists.h"
#include "cases/CasePrint.h"
#include "reports/ReportOutput.h"
#include "masters/AccountLoader.h"
#include "masters/HandBack.h"
#include "masters/MasterOpeners.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// Colours of the window (OLE numbers).
constexpr quint32 kFcRest = 16709619;       // a field at rest
constexpr quint32 kFcGridLines = 11246491;

const QString kFcAttach = QStringLiteral("Attach");
const QString kFcFileFilter = QStringLiteral("Apps (*.jpg);;All files (*)");

// Sets the object name and returns the same pointer with its type, so a widget can be created,
// named and stored in one expression.
template <class T>
T* fcNamed(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The parent owns the label, so callers can hand it straight to a layout without keeping a
// pointer.
QLabel* fcCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    return l;
}

// Stock picture from the current style that the four photo boxes start with. CleanBox later
// empties the boxes and does not put it back.
QPixmap fcDefaultPhoto(QStyle* style) { return style->standardPixmap(QStyle::SP_FileDialogContentsView); }

// The shared loader fills the first columns of the schedule by the base's positions.
static_assert(int(frmCase::GridRefID) == CaseWindowBase::StoredRefID && int(frmCase::GridNo) == CaseWindowBase::StoredNo &&
              int(frmCase::GridAmount) == CaseWindowBase::StoredAmount &&
              int(frmCase::GridDueDate) == CaseWindowBase::StoredDueDate &&
              int(frmCase::GridChqNo) == CaseWindowBase::StoredChqNo);

}  // namespace

// buildUi has to come before wire, because wire connects and watches the widgets it creates. The
// lists are filled after wire, so the first fill already runs through the connected handlers, such
// as the one that resets the paying account's key.
frmCase::frmCase(QWidget* parent) : CaseWindowBase(parent) {
    setWindowTitle(QStringLiteral("NEW CASE"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    // The starting choices are fixed by position. Index 1 of the frequency is "Day", index 0 of
    // the fine type is "Day" and index 0 of the charges type is "Paid", so reordering the items in
    // buildTermsPage would change these defaults.
    cboFrequency->setCurrentIndex(1);
    cboYears->setCurrentIndex(0);
    cboFineType->setCurrentIndex(0);
    cboChargesType->setCurrentIndex(0);
    Grid2Load();
    PaintListViewStripes(LvAccount, kWhite, kRestColor);
    runShowingErrors([this] { LoadAllAccount1(); });
    LvLoadAccount();
    runShowingErrors([this] { LoadAllBroker(); });
    runShowingErrors([this] { LoadAllBank(); });
    runShowingErrors([this] { LoadLoanMaster(); });
    runShowingErrors([this] { GetSMSOptions(); });
    // The steps after a committed save: the print rows, the customer's SMS and the preview.
    m_afterSavePrint = [this] { GetPrintRecord(); };
    // CaseSmsReply is read only after the send has run, so the caller gets the reply as it stands
    // after this message.
    m_afterSaveSms = [this](const QString& mobile) {
        GetSendPartySMS(mobile);
        return CaseSmsReply;
    };
    m_previewPrint = [this] { ShowReportPreview(CasePrint::templatePath(), CasePrint::kZoom); };
    // The allowed range is set before today's date goes in, so the first case date is already held
    // against the financial year. The cheque date is proposed after both, from the date that
    // results.
    datepickaa();
    datepicker();
    // The payout's cheque date proposes the case's date, and follows it, until the user gives it
    // a date of his own (or a stored case brings its own).
    proposeChequeDate(dtpDate->date());
    // Connected after the date has been set for the first time, which is why the first proposal is
    // made by a direct call just before. From here on each change of the case date goes through
    // proposeChequeDate.
    connect(dtpDate, &QDateTimeEdit::dateChanged, this, [this](const QDate& d) { proposeChequeDate(d); });

    // Hand-backs of the account and loan-type windows.
    routeCustomerHandBack(QStringLiteral("NEWCASE"));
    routeAgentHandBack(QStringLiteral("CASEBROKER"));
    const QString accounts = QStringLiteral("frmAccounts");
    // The first callback reloads the paying accounts and the second selects the name handed back,
    // which can be found only once the list holds it. findText returns -1 for a name the list
    // lacks, and the combo is then left without a selection.
    HandBack::setRoute(
        accounts, QStringLiteral("CASEACCOUNT1"), this, [this] { runShowingErrors([this] { LoadAllAccount1(); }); },
        [this](const QString& name) { cboAccountName1->setCurrentIndex(cboAccountName1->findText(name)); });
    // These tags are the ones cmdEdit_Click passes for buttons 7, 9, 11 and 13, so the two lists
    // must be changed together. The route only reloads: LoadAllBank fills all four payout combos
    // again and puts each on its first name.
    for (const char* tag : {"POSCARD1", "POSCARD2", "POSEWALLET", "POSBANKACCOUNT"})
        HandBack::setRoute(accounts, QString::fromLatin1(tag), this, [this] { runShowingErrors([this] { LoadAllBank(); }); });
    HandBack::setRoute(QStringLiteral("frmLoanMaster"), QStringLiteral("NEWCASE"), this,
                       [this] { runShowingErrors([this] { LoadLoanMaster(); }); });
    followAccounts({cboAccountName1, cboBankAccountName, cboCardAccountName1, cboCardAccountName2,
                    cboeWalletAccountName},
                   [this] {
                       LoadAllAccount1();
                       LoadAllBank();
                   });

    WindowKeys::install(this, [this] { GetCloseForm(); });
    // The mode is read each time the guard asks, not once at installation. Any mode other than
    // Idle counts as an entry in progress.
    EntryGuard::install(this, [this] { return caseMode() != CaseMode::Idle; });
}

frmCase::~frmCase() = default;

void frmCase::saveEntry() { GetSaveCase(); }

// ---- building the window, one builder per frame ----

void frmCase::buildUi() {
    // The three pages lie one above the other.
    QGridLayout* pg = buildFrame(true);
    // The guarantor page takes over the photo buttons 15 to 18 of cmdEdit, so buildTopButtons must
    // have created them by now.
    buildGuarantorPage(pg->parentWidget());
    pg->addWidget(fraGurantor, 0, 0);
    // The order here gives the pages their numbers: showPage(1) is the terms, showPage(2) the
    // basic info and showPage(3) the guarantor, as the tab buttons connected in wire expect.
    setPages({{lblCaseDetail, fraEMI}, {lblBasicInfo, fraBasic}, {lblGurantor, fraGurantor}});

    // The cast is not checked at run time, so the window's own layout has to be a QVBoxLayout.
    buildShortcutLine(static_cast<QVBoxLayout*>(layout()));
    buildInterestPopup();
    buildPaymentPopup();
    buildCustomerSearch();
    buildAttachmentsPanel(true);
    buildHiddenFields();
    buildScheduleGrid();
    setEscPopups({fraAttachements, fraInterest, fraAccount, fraGurantor, fraPayment});
    // Comes last because it colours widgets and chains them in the tab order across the header,
    // terms, guarantor and top button builders; all of them must exist first.
    finishUi();
}

// Makes the command row and also the small cmdEdit buttons. The buttons start as children of the
// window and later builders move them into their own frames, so this builder has to run before the
// header, guarantor and payment builders.
void frmCase::buildTopButtons(QVBoxLayout* root) {
    cmdNew = fcNamed(new QPushButton(kNewCaption, this), QStringLiteral("cmdNew"));
    cmdPrint = fcNamed(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("cmdPrint"));
    cmdAttach = fcNamed(new QPushButton(kFcAttach, this), QStringLiteral("cmdAttach"));
    cmdDelete = fcNamed(new QPushButton(QStringLiteral("Delete"), this), QStringLiteral("cmdDelete"));  // "L" is Calculate's, "E" Update's
    cmdClose = fcNamed(new QPushButton(QStringLiteral("Cl&ose"), this), QStringLiteral("cmdClose"));
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdPrint, cmdAttach, cmdDelete, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1300));
        top->addWidget(b);
    }
    top->addStretch();
    root->addLayout(top);

    // The small picture buttons.
    for (int i = 0; i < 32; ++i) {
        // Creates indexes 0 to 18 and 31, twenty buttons in all. Slots 19 to 30 are left alone
        // here, which is why wire tests each pointer before connecting it.
        if (i > 18 && i != 31)
            continue;
        auto* b = fcNamed(new QToolButton(this), QStringLiteral("cmdEdit_%1").arg(i));
        // A button that takes no focus leaves the cursor in the field when it is clicked. The
        // click by itself therefore does not set off a leaving step such as onLoanMasterLeft.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        cmdEdit[size_t(i)] = b;
    }
    auto newIcon = style()->standardIcon(QStyle::SP_FileIcon);
    auto editIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int i : {0, 2, 4, 7, 9, 11, 13}) {
        cmdEdit[size_t(i)]->setIcon(newIcon);
        cmdEdit[size_t(i)]->setToolTip(QStringLiteral("New"));
    }
    // An edit button has the index of its "New" button plus one, for example 7 and 8 for the first
    // card account. The loan type is the exception: 4 goes with 31, since 5 and 6 act on the
    // attachments.
    for (int i : {1, 3, 31, 8, 10, 12, 14}) {
        cmdEdit[size_t(i)]->setIcon(editIcon);
        cmdEdit[size_t(i)]->setToolTip(QStringLiteral("Edit"));
    }
}

void frmCase::buildHeader(QVBoxLayout* root) {
    fraParty = fcNamed(new QFrame(this), QStringLiteral("fraParty"));
    fraParty->setFrameShape(QFrame::StyledPanel);
    lblHeader = fcNamed(new QLabel(QStringLiteral("NEW CASE"), fraParty), QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);
    txtDate = fcNamed(new QLineEdit(fraParty), QStringLiteral("txtDate"));
    txtDate->setMaximumWidth(pxFromTwips(1600));
    dtpDate = fcNamed(new DateBox(fraParty), QStringLiteral("dtpDate"));
    // The picker stays out of the keyboard path; typed dates go into txtDate, which wire ties to
    // this picker.
    dtpDate->setFocusPolicy(Qt::NoFocus);
    lblDay = fcNamed(new QLabel(fraParty), QStringLiteral("lblDay"));
    txtPurchaseBillNo = fcNamed(new QLineEdit(fraParty), QStringLiteral("txtPurchaseBillNo"));
    txtPurchaseBillNo->setMaximumWidth(pxFromTwips(2000));
    txtAccount = fcNamed(new QLineEdit(fraParty), QStringLiteral("txtAccount"));
    txtAccount->setMinimumWidth(pxFromTwips(3600));
    lblBalance = fcNamed(new QLabel(QStringLiteral("Balance :"), fraParty), QStringLiteral("lblBalance"));
    lblMobile = fcNamed(new QLabel(QStringLiteral("Mobile : "), fraParty), QStringLiteral("lblMobile"));
    lblCity = fcNamed(new QLabel(QStringLiteral("City : "), fraParty), QStringLiteral("lblCity"));
    cboLoanMaster = fcNamed(new QComboBox(fraParty), QStringLiteral("cboLoanMaster"));
    cboLoanMaster->setMinimumWidth(pxFromTwips(3000));
    cboBrokerName = fcNamed(new QComboBox(fraParty), QStringLiteral("cboBrokerName"));
    cboBrokerName->setMinimumWidth(pxFromTwips(3000));
    lblCaseDetail = fcNamed(new QPushButton(QStringLiteral("&1. Case Details"), fraParty), QStringLiteral("lblCaseDetail"));
    lblBasicInfo = fcNamed(new QPushButton(QStringLiteral("&2 Basic Info"), fraParty), QStringLiteral("lblBasicInfo"));
    lblGurantor = fcNamed(new QPushButton(QStringLiteral("&3 Guarantor"), fraParty), QStringLiteral("lblGurantor"));
    styleTabLabels({lblCaseDetail, lblBasicInfo, lblGurantor});
    // As children of this frame the buttons are enabled and disabled with it, so they cannot be
    // used while finishUi's idle state has fraParty switched off.
    for (int i : {0, 1, 2, 3, 4, 31})
        cmdEdit[size_t(i)]->setParent(fraParty);

    auto* hg = new QGridLayout(fraParty);
    hg->addWidget(lblHeader, 0, 0, 1, 4);
    hg->addWidget(fcCaption(QStringLiteral("Date"), fraParty), 1, 0);
    hg->addLayout(lineOf({txtDate, dtpDate, lblDay}), 1, 1);
    hg->addWidget(fcCaption(QStringLiteral("Case No."), fraParty), 1, 2);
    hg->addWidget(txtPurchaseBillNo, 1, 3);
    hg->addWidget(fcCaption(QStringLiteral("Customer Name "), fraParty), 2, 0);
    hg->addLayout(fieldRow(txtAccount, {cmdEdit[0], cmdEdit[1]}), 2, 1);
    hg->addLayout(lineOf({lblBalance, lblMobile, lblCity}), 2, 2, 1, 2);
    hg->addWidget(fcCaption(QStringLiteral("Loan Type"), fraParty), 3, 0);
    hg->addLayout(fieldRow(cboLoanMaster, {cmdEdit[4], cmdEdit[31]}), 3, 1);
    hg->addWidget(fcCaption(QStringLiteral("Agent Name"), fraParty), 3, 2);
    hg->addLayout(fieldRow(cboBrokerName, {cmdEdit[2], cmdEdit[3]}), 3, 3);
    hg->addLayout(lineOf({lblCaseDetail, lblBasicInfo, lblGurantor}), 4, 0, 1, 4);
    hg->setColumnStretch(1, 1);
    hg->setColumnStretch(3, 1);
    root->addWidget(fraParty);
}

void frmCase::buildTermsPage(QWidget* pages) {
    fraEMI = fcNamed(new QFrame(pages), QStringLiteral("fraEMI"));
    fraEMI->setFrameShape(QFrame::StyledPanel);
    auto box = [this](const QString& name, QWidget* parent) {
        auto* e = fcNamed(new QLineEdit(parent), name);
        e->setMinimumWidth(pxFromTwips(1100));
        return e;
    };
    txtFinanceAmt = box(QStringLiteral("txtFinanceAmt"), fraEMI);
    cmdInterest = fcNamed(new QToolButton(fraEMI), QStringLiteral("cmdInterest"));
    cmdInterest->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    cmdInterest->setToolTip(QStringLiteral("Interest Calculation"));
    txtInterestAmt = box(QStringLiteral("txtInterestAmt"), fraEMI);
    txtNoOfInstallment = box(QStringLiteral("txtNoOfInstallment"), fraEMI);
    txtFileCharge = box(QStringLiteral("txtFileCharge"), fraEMI);
    cboChargesType = fcNamed(new QComboBox(fraEMI), QStringLiteral("cboChargesType"));
    cboChargesType->addItems({QStringLiteral("Paid"), QStringLiteral("Adjustment"), QStringLiteral("Pending")});
    txtFirstEMI = box(QStringLiteral("txtFirstEMI"), fraEMI);
    txtRestEMI = box(QStringLiteral("txtRestEMI"), fraEMI);
    cmdPaymentOptions = fcNamed(new QToolButton(fraEMI), QStringLiteral("cmdPaymentOptions"));
    cmdPaymentOptions->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdPaymentOptions->setToolTip(QStringLiteral("Payment Options"));
    txtStartOnDate = box(QStringLiteral("txtStartOnDate"), fraEMI);
    dtpStartOn = fcNamed(new DateBox(fraEMI), QStringLiteral("dtpStartOn"));
    dtpStartOn->setFocusPolicy(Qt::NoFocus);
    // One is the resting value of the step: CleanBox puts the same 1 back, so a new schedule moves
    // by one unit unless the user types another number.
    txtDays = fcNamed(new QLineEdit(QStringLiteral("1"), fraEMI), QStringLiteral("txtDays"));
    txtDays->setMaximumWidth(pxFromTwips(700));
    cboFrequency = fcNamed(new QComboBox(fraEMI), QStringLiteral("cboFrequency"));
    cboFrequency->addItems({QStringLiteral("Month"), QStringLiteral("Day")});
    txtCaseEndDate = box(QStringLiteral("txtCaseEndDate"), fraEMI);
    txtFine = box(QStringLiteral("txtFine"), fraEMI);
    cboFineType = fcNamed(new QComboBox(fraEMI), QStringLiteral("cboFineType"));
    cboFineType->addItems({QStringLiteral("Day"), QStringLiteral("Month")});
    txtGraceDays = box(QStringLiteral("txtGraceDays"), fraEMI);
    cmdCalculate = fcNamed(new QPushButton(QStringLiteral("Ca&lculate"), fraEMI), QStringLiteral("cmdCalculate"));
    cmdReset = fcNamed(new QPushButton(QStringLiteral("Reset"), fraEMI), QStringLiteral("cmdReset"));
    cmdReset->setFlat(true);
    // The six columns are also the count that buildScheduleGrid, GridAddItem and GridColForceFit
    // loop over. A column added here has to be added in all of them, together with its width.
    Grid = fcNamed(new QTableWidget(0, 6, fraEMI), QStringLiteral("Grid"));

    auto* eg = new QGridLayout(fraEMI);
    // Each pair takes two grid rows, the caption in row and the field in row + 1. That is why the
    // calls below pass rows 0 and 2 only and the schedule starts at row 4. An extra button shares
    // the field's cell and leaves the stretch to the field.
    auto pair = [fraE = fraEMI, eg](int row, int col, const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        eg->addWidget(fcCaption(caption, fraE), row, col);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(field, 1);
            h->addWidget(extra);
            eg->addLayout(h, row + 1, col);
        } else {
            eg->addWidget(field, row + 1, col);
        }
    };
    pair(0, 0, QStringLiteral("Finance Amount"), txtFinanceAmt, cmdInterest);
    pair(0, 1, QStringLiteral("Interrest Amount"), txtInterestAmt);
    pair(0, 2, QStringLiteral("No. of Installments"), txtNoOfInstallment);
    pair(0, 3, QStringLiteral("File Charges"), txtFileCharge);
    pair(0, 4, QStringLiteral("Charges Type"), cboChargesType);
    pair(0, 5, QStringLiteral("1st Installment Amt"), txtFirstEMI);
    pair(0, 6, QStringLiteral("Rest Installment Amt"), txtRestEMI, cmdPaymentOptions);
    pair(2, 0, QStringLiteral("Start On Date"), txtStartOnDate, dtpStartOn);
    pair(2, 1, QStringLiteral("Frequency"), frequencyBox());
    pair(2, 2, QStringLiteral("Case End Date"), txtCaseEndDate);
    pair(2, 3, QStringLiteral("Fine @"), txtFine);
    pair(2, 4, QStringLiteral("Fine Type"), cboFineType);
    // This caption needs word wrap, which pair has no way to set, so the caption and its box are
    // placed by hand in the same rows, 2 and 3, that pair would have used.
    auto* graceCaption = fcCaption(QStringLiteral("Spcefic Installment Date / Reminder"), fraEMI);
    graceCaption->setWordWrap(true);
    eg->addWidget(graceCaption, 2, 5);
    eg->addWidget(txtGraceDays, 3, 5);
    auto* calc = new QHBoxLayout;
    calc->addWidget(cmdCalculate);
    calc->addWidget(cmdReset);
    eg->addLayout(calc, 3, 6);
    eg->addWidget(Grid, 4, 0, 1, 7);
    // Spare height goes to the schedule, while the rows of boxes above keep their natural size.
    eg->setRowStretch(4, 1);
}

void frmCase::buildGuarantorPage(QWidget* pages) {
    fraGurantor = fcNamed(new QFrame(pages), QStringLiteral("fraGurantor"));
    fraGurantor->setFrameShape(QFrame::StyledPanel);
    cboRelation = fcNamed(new QComboBox(fraGurantor), QStringLiteral("cboRelation"));
    // The user may type a relation that is not listed. NoInsert keeps such text out of the list,
    // so it stays with this entry only.
    cboRelation->setEditable(true);
    cboRelation->setInsertPolicy(QComboBox::NoInsert);
    txtGName = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGName"));
    txtGFatherName = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGFatherName"));
    txtGAddress = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGAddress"));
    txtGPhone = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGPhone"));
    txtDocument = fcNamed(new QPlainTextEdit(fraGurantor), QStringLiteral("txtDocument"));
    // Tab leaves the box and does not go into the text, so the tab order chained in finishUi
    // continues past the documents.
    txtDocument->setTabChangesFocus(true);
    auto* gg = new QGridLayout(fraGurantor);
    const QPair<QString, QWidget*> gfields[] = {{QStringLiteral("Relation"), cboRelation},
                                                 {QStringLiteral("Guarantor Name"), txtGName},
                                                 {QStringLiteral("Guarantor Father Name"), txtGFatherName},
                                                 {QStringLiteral("Guarantor Address"), txtGAddress},
                                                 {QStringLiteral("Guarantor Phone"), txtGPhone},
                                                 {QStringLiteral("Documents / Proof"), txtDocument}};
    int grow = 0;
    for (const auto& f : gfields) {
        gg->addWidget(fcCaption(f.first, fraGurantor), grow, 0, Qt::AlignTop);
        gg->addWidget(f.second, grow, 1);
        f.second->setMinimumWidth(pxFromTwips(4000));
        ++grow;
    }
    // After the loop grow is 6, so the row that stretches is 5, the documents box. The photo block
    // added further down spans the same six rows.
    gg->setRowStretch(grow - 1, 1);
    auto* photos = new QGridLayout;
    // Addresses of the member pointers, so that one loop can create all four labels and store each
    // in its own member.
    QLabel** boxes[] = {&imgPhoto1, &imgPhoto2, &imgPhoto3, &imgPhoto4};
    for (int i = 0; i < 4; ++i) {
        auto* l = fcNamed(new QLabel(fraGurantor), QStringLiteral("imgPhoto%1").arg(i + 1));
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(pxFromTwips(2400), pxFromTwips(2200));
        l->setPixmap(fcDefaultPhoto(style()));
        *boxes[i] = l;
        auto* cell = new QVBoxLayout;
        cell->addWidget(l, 1);
        // Photo n is opened by button 14 + n, so photo 1 has button 15 and photo 4 has button 18.
        // cmdEdit_Click turns this round with index - 14.
        QToolButton* b = cmdEdit[size_t(15 + i)];
        b->setParent(fraGurantor);
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setToolTip(QStringLiteral("Select File"));
        cell->addWidget(b, 0, Qt::AlignHCenter);
        // Lays the photos out two by two: photo 3 has i = 2 and goes to row 1, column 0.
        photos->addLayout(cell, i / 2, i % 2);
    }
    gg->addLayout(photos, 0, 2, grow, 1);
    gg->setColumnStretch(2, 1);
    fraGurantor->hide();
}

void frmCase::buildShortcutLine(QVBoxLayout* root) {
    fraShortcut = fcNamed(new QFrame(this), QStringLiteral("fraShortcut"));
    lblShortcut = fcNamed(new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add Account]  "
                                                    "[F1 - Edit Account]  [Up - Next Date]  [Down - Prev. Date]  [Esc - Close]"),
                                     fraShortcut),
                          QStringLiteral("lblShortcut"));
    auto* sc = new QHBoxLayout(fraShortcut);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(lblShortcut);
    root->addWidget(fraShortcut);
}

void frmCase::buildInterestPopup() {
    fraInterest = fcNamed(new QFrame(this), QStringLiteral("fraInterest"));
    fraInterest->setFrameShape(QFrame::Box);
    fraInterest->setAutoFillBackground(true);
    lblClose2 = fcNamed(new QPushButton(QStringLiteral("Interest Calculation                    X"), fraInterest),
                        QStringLiteral("lblClose2"));
    // The heading itself is the close button, drawn flat to look like a title. Without focus it
    // also stays out of the Tab path through the calculator.
    lblClose2->setFlat(true);
    lblClose2->setFocusPolicy(Qt::NoFocus);
    buildInterestBoxes();
    auto* ig = new QGridLayout(fraInterest);
    ig->addWidget(lblClose2, 0, 0, 1, 3);
    ig->addWidget(fcCaption(QStringLiteral("Finance Amt"), fraInterest), 1, 0);
    ig->addWidget(txtTempAmt, 1, 1);
    ig->addWidget(fcCaption(QStringLiteral("Interest @"), fraInterest), 2, 0);
    ig->addWidget(txtInterestRate, 2, 1);
    ig->addWidget(fcCaption(QStringLiteral("% p.m."), fraInterest), 2, 2);
    ig->addWidget(fcCaption(QStringLiteral("Period"), fraInterest), 3, 0);
    ig->addWidget(txtPeriod, 3, 1);
    ig->addWidget(cboYears, 3, 2);
    ig->addWidget(fcCaption(QStringLiteral("Interest Amt"), fraInterest), 4, 0);
    ig->addWidget(txtTempIntAmt, 4, 1);
    ig->addWidget(cmdOK, 5, 1);
    fraInterest->hide();
    addPopup(fraInterest, cmdInterest);
}

void frmCase::buildPaymentPopup() {
    fraPayment = fcNamed(new QFrame(this), QStringLiteral("fraPayment"));
    fraPayment->setFrameShape(QFrame::Box);
    fraPayment->setAutoFillBackground(true);
    lblClose3 = fcNamed(new QPushButton(QStringLiteral("                                                Payment Options"
                                                       "                                                X     "),
                                        fraPayment),
                        QStringLiteral("lblClose3"));
    lblClose3->setFlat(true);
    lblClose3->setFocusPolicy(Qt::NoFocus);
    auto pbox = [this](const QString& name) { return fcNamed(new QLineEdit(fraPayment), name); };
    auto pcombo = [this](const QString& name) {
        auto* c = fcNamed(new QComboBox(fraPayment), name);
        c->setMinimumWidth(pxFromTwips(3000));
        return c;
    };
    txtCashAmt = pbox(QStringLiteral("txtCashAmt"));
    txtCardAmt = pbox(QStringLiteral("txtCardAmt"));
    cboCardAccountName1 = pcombo(QStringLiteral("cboCardAccountName1"));
    txtCardTransactionNo1 = pbox(QStringLiteral("txtCardTransactionNo1"));
    txtCardAmt2 = pbox(QStringLiteral("txtCardAmt2"));
    cboCardAccountName2 = pcombo(QStringLiteral("cboCardAccountName2"));
    txtCardTransactionNo2 = pbox(QStringLiteral("txtCardTransactionNo2"));
    txteWalletAmt = pbox(QStringLiteral("txteWalletAmt"));
    cboeWalletAccountName = pcombo(QStringLiteral("cboeWalletAccountName"));
    txteWalletTransactionNo = pbox(QStringLiteral("txteWalletTransactionNo"));
    txtChequeAmt = pbox(QStringLiteral("txtChequeAmt"));
    cboBankAccountName = pcombo(QStringLiteral("cboBankAccountName"));
    txtBankTransactionNo = pbox(QStringLiteral("txtBankTransactionNo"));
    txtChequeNo = pbox(QStringLiteral("txtChequeNo"));
    txtBankName = pbox(QStringLiteral("txtBankName"));
    dtpChequeDate = fcNamed(new DateBox(fraPayment), QStringLiteral("dtpChequeDate"));
    cmdOK1 = fcNamed(new QPushButton(QStringLiteral("OK"), fraPayment), QStringLiteral("cmdOK1"));
    auto* pgl = new QGridLayout(fraPayment);
    pgl->addWidget(lblClose3, 0, 0, 1, 5);
    // A payout line with an account fills two grid rows, the amount and account in row and the
    // reference number in row + 1, so the calls step from 2 to 4, 6 and 8. Cash has no account:
    // with acc null, the other three pointers are not touched and may be null as well.
    auto prow = [this, pgl](int row, const QString& amtCaption, QLineEdit* amt, const QString& accCaption,
                            QComboBox* acc, QLineEdit* ref, QToolButton* add, QToolButton* edit) {
        pgl->addWidget(fcCaption(amtCaption, fraPayment), row, 0);
        pgl->addWidget(amt, row, 1);
        if (acc) {
            pgl->addWidget(fcCaption(accCaption, fraPayment), row, 2);
            auto* h = new QHBoxLayout;
            h->addWidget(acc, 1);
            h->addWidget(add);
            h->addWidget(edit);
            pgl->addLayout(h, row, 3);
            pgl->addWidget(fcCaption(QStringLiteral("Transaction Ref. No."), fraPayment), row + 1, 2);
            pgl->addWidget(ref, row + 1, 3);
        }
    };
    // As children of the popup, the new and edit buttons of the four payout accounts show and hide
    // with it.
    for (int i = 7; i <= 14; ++i)
        cmdEdit[size_t(i)]->setParent(fraPayment);
    prow(1, QStringLiteral("Cash Amt."), txtCashAmt, QString(), nullptr, nullptr, nullptr, nullptr);
    prow(2, QStringLiteral("Card Amt. 1"), txtCardAmt, QStringLiteral("Card Account"), cboCardAccountName1,
         txtCardTransactionNo1, cmdEdit[7], cmdEdit[8]);
    prow(4, QStringLiteral("Card Amt. 2"), txtCardAmt2, QStringLiteral("Card Account"), cboCardAccountName2,
         txtCardTransactionNo2, cmdEdit[9], cmdEdit[10]);
    prow(6, QStringLiteral("eWallet Amt"), txteWalletAmt, QStringLiteral("eWallet Account"), cboeWalletAccountName,
         txteWalletTransactionNo, cmdEdit[11], cmdEdit[12]);
    prow(8, QStringLiteral("Cheque Amt"), txtChequeAmt, QStringLiteral("Bank Account"), cboBankAccountName,
         txtBankTransactionNo, cmdEdit[13], cmdEdit[14]);
    pgl->addWidget(fcCaption(QStringLiteral("Cheque No."), fraPayment), 10, 0);
    pgl->addWidget(txtChequeNo, 10, 1);
    pgl->addWidget(fcCaption(QStringLiteral("Bank Name"), fraPayment), 10, 2);
    pgl->addWidget(txtBankName, 10, 3);
    pgl->addWidget(fcCaption(QStringLiteral("Cheque Date"), fraPayment), 11, 0);
    pgl->addWidget(dtpChequeDate, 11, 1);
    pgl->addWidget(cmdOK1, 11, 3, Qt::AlignRight);
    fraPayment->hide();
    addPopup(fraPayment, nullptr);
}

void frmCase::buildCustomerSearch() {
    QVBoxLayout* al = buildCustomerPopup({false, 11500, 3600});
    auto* addr = new QGridLayout;
    const char* addrCaptions[] = {"Address     : ", "Ph No.      : ", "Mobile    :", "PAN No.  : ", "Adhaar Card No. :"};
    for (int i = 0; i < 5; ++i) {
        lblAddress[size_t(i)] = fcNamed(new QLabel(QString::fromLatin1(addrCaptions[i]), fraAccount),
                                        QStringLiteral("lblAddress_%1").arg(i));
        // Three labels go in a row. The mobile number, index 2, closes the first row; the PAN
        // number, index 3, opens the second.
        addr->addWidget(lblAddress[size_t(i)], i / 3, i % 3);
    }
    al->addLayout(addr);
}

// Boxes that carry values the user does not see: keys, photo paths and full dates behind the typed
// ones. They are ordinary widgets in a frame that is hidden at the end, so code reads and sets
// them like visible boxes; photoPath, for one, returns boxes made here.
void frmCase::buildHiddenFields() {
    Frame3_2 = fcNamed(new QFrame(this), QStringLiteral("Frame3_2"));
    auto hidden = [this](const QString& name) { return fcNamed(new QLineEdit(Frame3_2), name); };
    txtVoucherID = hidden(QStringLiteral("txtVoucherID"));
    txtvchno = hidden(QStringLiteral("txtvchno"));
    txtTranType = hidden(QStringLiteral("txtTranType"));
    setCaseKind(QStringLiteral("New Case"));
    txtAccountID = hidden(QStringLiteral("txtAccountID"));
    txtAccountID1 = hidden(QStringLiteral("txtAccountID1"));
    cboAccountName1 = fcNamed(new QComboBox(Frame3_2), QStringLiteral("cboAccountName1"));
    txtLoanMasterID = hidden(QStringLiteral("txtLoanMasterID"));
    txtRefID = hidden(QStringLiteral("txtRefID"));
    txtReLoan = hidden(QStringLiteral("txtReLoan"));
    txtPhoto1 = hidden(QStringLiteral("txtPhoto1"));
    txtPhoto2 = hidden(QStringLiteral("txtPhoto2"));
    txtPhoto3 = hidden(QStringLiteral("txtPhoto3"));
    txtPhoto4 = hidden(QStringLiteral("txtPhoto4"));
    dtpEMIDueDate = fcNamed(new DateBox(Frame3_2), QStringLiteral("dtpEMIDueDate"));
    dtpCaseEndDate = fcNamed(new DateBox(Frame3_2), QStringLiteral("dtpCaseEndDate"));
    // A QDateTimeEdit holds its date within its range. This picker stands behind txtCaseEndDate,
    // and a case may well end after the financial year, so its range is left wide. The due date
    // picker gets the same range.
    dtpCaseEndDate->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    dtpEMIDueDate->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Frame3_2->hide();
}

void frmCase::buildScheduleGrid() {
    Grid->setHorizontalHeaderLabels({QStringLiteral("RefID"), QStringLiteral("Installment No."),
                                     QStringLiteral("Installment Amount"), QStringLiteral("Due Dt."),
                                     QStringLiteral("Chq. No."), QStringLiteral("Del")});
    // Widths in twips. GridColForceFit repeats the same figures as proportions, so the two arrays
    // must be changed together.
    const int widths[] = {0, 1400, 2800, 2000, 2000, 500};
    for (int c = 0; c < 6; ++c)
        Grid->setColumnWidth(c, pxFromTwips(widths[c]));
    // The stored key of an instalment travels in its own row, out of sight, so a row can be
    // matched to its stored instalment.
    Grid->setColumnHidden(GridRefID, true);
    for (int c = 1; c < 6; ++c)
        Grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    // The patterns limit which characters a cell takes, not whether the text makes sense: "1-2,"
    // also matches the amount pattern. The value of a cell therefore still has to be checked when
    // it is read.
    Grid->setItemDelegateForColumn(GridAmount, new CaseCellDelegate(QStringLiteral("[-0-9.,]*"), Grid));
    Grid->setItemDelegateForColumn(
        GridDueDate, new CaseCellDelegate(QStringLiteral("[0-9./-]*"), Grid, CaseCellDelegate::Cell::DueDate));
    Grid->setItemDelegateForColumn(GridChqNo, new CaseCellDelegate(QStringLiteral("[0-9./-]*"), Grid));
    styleScheduleGrid(kFcGridLines);
    // The column fit depends on the width of the viewport, not of the whole table, so its resize
    // events are the ones eventFilter waits for.
    Grid->viewport()->installEventFilter(this);
}

// The colours at rest, the tab order along the Enter path and the idle state.
void frmCase::finishUi() {
    // The money boxes whose names do not tell it (their text is selected as they are entered).
    for (QLineEdit* e : {txtFileCharge, txtFine, txtFirstEMI, txtRestEMI})
        markBoxValue(e, BoxValue::Amount);
    // This is the colour at rest. For the text boxes in this list eventFilter sets white while the
    // focus is inside and brings this colour back afterwards, so a box added here needs an entry
    // in both focus branches too.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFileCharge,
                                                      txtFirstEMI, txtRestEMI, txtStartOnDate, txtDays, txtCaseEndDate,
                                                      txtFine, txtGraceDays, cboChargesType, cboFineType, cboFrequency})
        setBackColor(w, oleColor(kFcRest));
    for (QWidget* w : std::initializer_list<QWidget*>{txtGName, txtGFatherName, txtGAddress, txtGPhone, txtDocument,
                                                      cboRelation})
        setBackColor(w, oleColor(kWhite));
    paintTabs(1);

    QList<QWidget*> order = {txtDate, txtPurchaseBillNo, txtAccount, cboLoanMaster, cboBrokerName, txtFinanceAmt,
                             cmdInterest, txtInterestAmt, txtNoOfInstallment, txtFileCharge, cboChargesType, txtFirstEMI,
                             txtRestEMI, cmdPaymentOptions, txtStartOnDate, txtDays, cboFrequency, txtCaseEndDate,
                             txtFine, cboFineType, txtGraceDays, cmdCalculate, cmdReset, Grid};
    // The scheme fields are numbered from 1 to 30 and slot 0 is passed over. They follow the
    // schedule and come before the guarantor's boxes.
    for (int n = 1; n <= 30; ++n)
        order << txtOT[size_t(n)];
    order << cboRelation << txtGName << txtGFatherName << txtGAddress << txtGPhone << txtDocument << cmdNew << cmdPrint
          << cmdAttach << cmdDelete << cmdClose;
    chainTabOrder(order);

    // The window opens idle with the header and terms switched off. cmdNew is a child of the
    // window, outside both frames, so an entry can still be started.
    fraParty->setEnabled(false);
    fraEMI->setEnabled(false);
    resize(pxFromTwips(16500), pxFromTwips(10500));
}

void frmCase::wire() {
    // Keys and focus of the fields.
    const QList<QWidget*> watched = {
        txtPurchaseBillNo, txtAccount, LvAccount, cboLoanMaster, cboBrokerName, txtFinanceAmt, cmdInterest,
        txtInterestAmt, txtNoOfInstallment, txtFileCharge, cboChargesType, txtFirstEMI, txtRestEMI, cmdPaymentOptions,
        txtStartOnDate, txtDays, cboFrequency, txtCaseEndDate, txtFine, cboFineType, txtGraceDays, Grid, cboRelation,
        txtGName, txtGFatherName, txtGAddress, txtGPhone, txtDocument, txtDate, txtTempAmt, txtInterestRate, txtPeriod,
        cboYears, txtTempIntAmt, txtCashAmt, txtCardAmt, cboCardAccountName1, txtCardTransactionNo1, txtCardAmt2,
        cboCardAccountName2, txtCardTransactionNo2, txteWalletAmt, cboeWalletAccountName, txteWalletTransactionNo,
        txtChequeAmt, cboBankAccountName, txtBankTransactionNo, txtChequeNo, txtBankName, dtpChequeDate, Grid2};
    // A field added to one of the builders needs an entry in this list as well, or its Enter key
    // and its focus colours are not looked after.
    watchKeys(watched);

    // Typed dates.
    CompleteTypedDate(txtDate, dtpDate, txtPurchaseBillNo, YearRule::ShortText, [this] { showWeekday(); });
    CompleteTypedDate(txtStartOnDate, dtpStartOn, txtDays, YearRule::ShortText);
    CompleteTypedDate(txtCaseEndDate, dtpCaseEndDate, txtFine, YearRule::ShortText);
    // The calendar's own signals are used because choosing the day the picker already holds
    // changes no date and would send no dateChanged, yet the text box should still be filled.
    // calendarWidget returns null when the picker has no calendar popup.
    if (QCalendarWidget* cal = dtpStartOn->calendarWidget()) {
        auto picked = [this](const QDate& d) { txtStartOnDate->setText(formatDate(d)); };
        connect(cal, &QCalendarWidget::clicked, this, picked);
        connect(cal, &QCalendarWidget::activated, this, picked);
    }

    // Buttons.
    connect(cmdNew, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdNew_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { GetCloseForm(); });
    connect(cmdAttach, &QPushButton::clicked, this, [this] { cmdAttach_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    for (int i = 0; i < 32; ++i)
        if (cmdEdit[size_t(i)])
            connect(cmdEdit[size_t(i)], &QToolButton::clicked, this, [this, i] { runShowingErrors([this, i] { cmdEdit_Click(i); }); });
    connect(lblCaseDetail, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(lblBasicInfo, &QPushButton::clicked, this, [this] { showPage(2); });
    connect(lblGurantor, &QPushButton::clicked, this, [this] { showPage(3); });
    connect(cmdPaymentOptions, &QToolButton::clicked, this, [this] {
        fraPayment->show();
        txtCashAmt->setFocus();
    });
    // The focus moves on before the popup is hidden. If the popup went first while a widget inside
    // it had the focus, Qt would choose the next focus widget itself.
    connect(cmdOK1, &QPushButton::clicked, this, [this] {
        txtStartOnDate->setFocus();
        fraPayment->hide();
    });
    // Closing by the heading keeps the amounts as typed, just as OK does; the difference is that
    // OK also moves the focus to the start date.
    connect(lblClose3, &QPushButton::clicked, fraPayment, &QWidget::hide);

    // The schedule and the interest calculator.
    connect(cmdCalculate, &QPushButton::clicked, this, [this] { runShowingErrors([this] { GenerateEMIChart(); }); });
    // The later instalments follow every term the user edits, by keys, a paste or the mouse.
    for (QLineEdit* term : {txtFinanceAmt, txtInterestAmt, txtFileCharge, txtNoOfInstallment, txtFirstEMI})
        connect(term, &QLineEdit::textEdited, this, [this] { CalculateRestEMI(); });
    // Like textEdited above, activated is sent for the user's own actions and not when code sets a
    // value. The defaults that GETLoanMasterAddField fills in therefore do not start a
    // recalculation by this route.
    connect(cboChargesType, &QComboBox::activated, this, [this] { CalculateRestEMI(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdReset_Click(); }); });
    // The Del column holds plain cells, not buttons, so a click on one is treated as the button
    // press. Enter on the same cell does the same through keyFor.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c != GridDel)
            return;
        Grid->setCurrentCell(r, c);
        runShowingErrors([this, r, c] { Grid_ButtonClick(r, c); });
    });
    connect(cmdInterest, &QToolButton::clicked, this, [this] { runShowingErrors([this] { cmdInterest_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdOK_Click(); }); });
    connect(lblClose2, &QPushButton::clicked, this, [this] { runShowingErrors([this] { lblClose2_Click(); }); });

    // The customer box and the lists.
    connect(txtAccount, &QLineEdit::textChanged, this, [this] { onAccountTextChanged(); });
    // Any change of the paying name drops its key, also when LoadAllAccount1 refills the list.
    // GETAccountID1 then finds the key again from the name.
    connect(cboAccountName1, &QComboBox::currentTextChanged, this, [this] { setPayingKey(0); });
    connect(LvAccount, &QTreeView::doubleClicked, this, [this] { pickListedCustomer(); });
}

// ---- modes, pages and Esc ----

void frmCase::startNewEntry() {
    // A case left in the window (a loaded one included) is entered as a new case: the stored
    // keys of its instalments and attachments must not come with it.
    for (int r = 0; r < Grid2->rowCount(); ++r)
        if (QTableWidgetItem* it = Grid2->item(r, AttId))
            it->setText(QString());
    // With no type remembered, the first loan type chosen in the new entry counts as a change, and
    // GETLoanMasterAddField fills in its defaults.
    m_defaultsType.clear();
    enterEntryMode();
}

// Empties the window after a case and ends in the idle state. Keys, picked names, the terms lock
// and the attachment rows go together with the visible text, since any of them left behind would
// be carried into the next case.
void frmCase::CleanBox() {
    // Clearing a filled txtAccount sends textChanged at once, so onAccountTextChanged drops the
    // customer's key and loads the list again before the rest of the boxes are cleared.
    for (QLineEdit* e : {txtReLoan, txtAccount, txtFinanceAmt, txtvchno, txtPurchaseBillNo})
        e->clear();
    cboRelation->setEditText(QString());
    for (QLineEdit* e : {txtGFatherName, txtInterestAmt, txtNoOfInstallment, txtFirstEMI, txtRestEMI, txtStartOnDate})
        e->clear();
    txtDays->setText(QStringLiteral("1"));
    for (QLineEdit* e : {txtGName, txtGAddress, txtGPhone})
        e->clear();
    txtDocument->clear();
    for (QLineEdit* e : {txtCaseEndDate, txtFileCharge, txtFine, txtCashAmt, txtCardAmt, txtCardAmt2, txteWalletAmt,
                         txtChequeAmt, txtChequeNo, txtBankName, txtPhoto1, txtPhoto2, txtPhoto3, txtPhoto4})
        e->clear();
    // The customer's id goes with the customer's name.
    setCustomerKey(0);
    m_pickedAccount.clear();
    // Lifts a lock left by the finished case. While the terms count as locked, F3 on the customer
    // box opens no account window.
    setTermsLocked(false);
    Grid->setRowCount(0);
    showPage(1);
    for (QLabel* p : {imgPhoto1, imgPhoto2, imgPhoto3, imgPhoto4})
        p->clear();
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->clear();
    // The attachments belong to the case just finished: the next case starts without them.
    Grid2Load();
    cmdAttach->setText(kFcAttach);
    m_defaultsType.clear();
    enterIdleMode();
}

void frmCase::setTermsLocked(bool locked) { lockTerms(locked); }

// ---- the small buttons ----

void frmCase::cmdEdit_Click(int index) {
    // The shared handler gets the index first, and one it has dealt with does not reach the
    // switch. Buttons 0, 1, 4 and 31 have no case below.
    if (sharedEditButton(index, QStringLiteral("NEWCASE")))
        return;
    switch (index) {
    case 2:
        showAccountWindow(QString(), QStringLiteral("CASEACCOUNT1"));
        break;
    case 3:
        editAccount(cboAccountName1->currentText());
        break;
    case 5:
        addAttachmentRow();
        break;
    case 6:
        closeAttachments();
        break;

    case 7:
    case 9:
    case 11:
    case 13: {
        // The odd indexes map to positions by (index - 7) / 2, so 11 gives 2, the tag
        // "POSEWALLET". Each tag must also have a route in the constructor, or the payout lists
        // are not reloaded when the new account is handed back.
        const char* tags[] = {"POSCARD1", "POSCARD2", "POSEWALLET", "POSBANKACCOUNT"};
        showAccountWindow(QStringLiteral("Bank Accounts"), QString::fromLatin1(tags[(index - 7) / 2]));
        break;
    }
    case 8:
    case 10:
    case 12:
    case 14: {
        // The even indexes map by (index - 8) / 2, so 12 gives 2, the eWallet combo. The order has
        // to match the tags above, because buttons 11 and 12 stand beside the same combo.
        QComboBox* lists[] = {cboCardAccountName1, cboCardAccountName2, cboeWalletAccountName, cboBankAccountName};
        const QString name = lists[(index - 8) / 2]->currentText();
        if (!name.isEmpty())
            editAccount(name);
        break;
    }
    case 15:
    case 16:
    case 17:
    case 18:
        choosePhoto(index - 14);
        break;
    default:
        break;
    }
}

// ---- customer, agent and paying account ----

void frmCase::onAccountTextChanged() {
    // The id belongs to the name it was picked with.
    if (txtAccount->text().compare(m_pickedAccount, Qt::CaseInsensitive) != 0) {
        // Letter case does not count as a change. With "ABC Traders" picked, the text "abc
        // traders" keeps the key, while "abc trader" drops it. Typing the missing letter again
        // does not bring the key back, because the picked name is cleared too; the name then has
        // to be looked up or picked again.
        setCustomerKey(0);
        m_pickedAccount.clear();
    }
    LvLoadAccount();
}

// Turns the typed customer name into a key. Exactly one matching account sets the key and returns
// true. No match or several show the refusal, set the key to 0 and return false. id may be null,
// and it is written only on success.
bool frmCase::GetAccountID(qint64* id) {
    const QuickNameLookup l = QuickEntryLists::findAccount(txtAccount->text());
    if (l.match != NameMatch::One) {
        setCustomerKey(0);
        Msg::exclamation(QuickEntryLists::nameRefusal(l, txtAccount->text(), QStringLiteral("Customer Name")),
                         QStringLiteral(""));
        return false;
    }
    // The name is remembered along with its key. If an older name stayed here,
    // onAccountTextChanged would see a different customer at the next change of the box and drop
    // the key just found.
    m_pickedAccount = l.account.accountName;
    setCustomerKey(l.account.accountId);
    if (id)
        *id = l.account.accountId;
    return true;
}

// Follows the rule of GetAccountID for the paying account: one match sets the key, anything else
// sets it to 0 and shows why. It reads the combo's text, because changing that combo has already
// reset the stored key.
bool frmCase::GETAccountID1(qint64* id) {
    const QuickNameLookup l = QuickEntryLists::findAccount(cboAccountName1->currentText());
    if (l.match != NameMatch::One) {
        setPayingKey(0);
        Msg::exclamation(QuickEntryLists::nameRefusal(l, cboAccountName1->currentText(), QStringLiteral("Paying Account")),
                         QStringLiteral(""));
        return false;
    }
    setPayingKey(l.account.accountId);
    if (id)
        *id = l.account.accountId;
    return true;
}

// Keeps the number and its text box in step. Key 0 means no account and is shown as empty text,
// not as "0", so the key should be changed only through here.
void frmCase::setPayingKey(qint64 id) {
    m_payingId = id;
    txtAccountID1->setText(id ? QString::number(id) : QString());
}

// The names are read before the combo is cleared, so an error in the query leaves the old list
// standing. The refill changes the current text, which resets the paying key, and then selects the
// first name, or nothing (-1) when there are no accounts.
void frmCase::LoadAllAccount1() {
    const QStringList names = CaseLists::payingAccounts();
    cboAccountName1->clear();
    cboAccountName1->addItems(names);
    cboAccountName1->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void frmCase::LoadAllBank() {
    // One query serves all four combos, and it runs before any of them is cleared, so a failure
    // changes none. Each combo ends on the first name, whatever was chosen before.
    const QStringList names = CaseLists::payoutAccounts();
    for (QComboBox* c : {cboBankAccountName, cboCardAccountName1, cboCardAccountName2, cboeWalletAccountName}) {
        c->clear();
        c->addItems(names);
        c->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
}

// Enter on the agent goes to the first box of the page in view: the finance amount on the terms
// page, otherwise the first scheme field if it is visible. With neither in view, the focus stays
// on the agent.
void frmCase::onBrokerEnter() {
    if (fraEMI->isVisible())
        txtFinanceAmt->setFocus();
    else if (txtOT[1]->isVisible())
        txtOT[1]->setFocus();
}

// ---- loan type and scheme fields ----

void frmCase::GETLoanMasterID() {
    // A name that matches no loan type leaves the id and the field count as they were.
    const std::optional<CaseLoanType> t = CaseLists::findLoanType(cboLoanMaster->currentText());
    if (!t)
        return;
    txtLoanMasterID->setText(QString::number(t->id));
    LoanFieldCount = t->noOfFields;
}

// Shows the captions of the chosen loan type and, for a new case only, fills in its default terms.
// m_defaultsType remembers whose defaults were filled in last, so choosing A, editing the amount
// and leaving the combo on A keeps the edit, while changing to B fills in B's figures.
void frmCase::GETLoanMasterAddField() {
    const std::optional<CaseLoanType> t = showLoanTypeCaptions();
    if (!t)
        return;
    // The defaults fill a new case when its type is chosen; leaving the combo again on the same
    // type keeps what the user has typed since.
    if (caseMode() != CaseMode::NewCase || t->name == m_defaultsType)
        return;
    m_defaultsType = t->name;
    txtFinanceAmt->setText(plainNumber(t->defaults[0]));
    txtInterestAmt->setText(plainNumber(t->defaults[1]));
    txtNoOfInstallment->setText(plainNumber(t->defaults[2]));
    txtFileCharge->setText(plainNumber(t->defaults[3]));
    txtFirstEMI->setText(plainNumber(t->defaults[4]));
    // The first and the later instalments start from the same default, defaults[4]. Since setText
    // sends no textEdited, CalculateRestEMI does not replace it until the user edits one of the
    // terms.
    txtRestEMI->setText(plainNumber(t->defaults[4]));
    txtFine->setText(plainNumber(t->defaults[5]));
}

void frmCase::GetLoadTxtField() { showLoanTypeFields(LoanFieldCount); }

void frmCase::onLoanMasterEnter() {
    if (caseMode() == CaseMode::NewCase)
        GETLoanMasterAddField();
    GetLoadTxtField();
    // Moving the focus makes the loan type combo lose it, so eventFilter goes on to run
    // onLoanMasterLeft. That is where the id and the field count are set and the fields shown with
    // the new count.
    cboBrokerName->setFocus();
}

void frmCase::onLoanMasterLeft() {
    // The id comes first because it also sets LoanFieldCount, which GetLoadTxtField uses further
    // down. After Enter this is the second pass for the same type; m_defaultsType keeps the
    // defaults from being filled in twice.
    GETLoanMasterID();
    if (caseMode() == CaseMode::NewCase)
        GETLoanMasterAddField();
    GetLoadTxtField();
}

// ---- dates ----

void frmCase::datepickaa() {
    // An error is shown here and goes no further, so the constructor carries on and the window
    // still opens.
    try {
        const auto [start, end] = CaseLists::financialYear();
        // A year that is incomplete or ends before it starts sets no limits, and both pickers keep
        // the range they had.
        if (!start.isValid() || !end.isValid() || end < start)
            return;
        dtpDate->setDateRange(start, end);
        // Only the first day of the year limits the start date. Instalments may begin after the
        // year has ended, so the upper end is left open.
        dtpStartOn->setDateRange(start, QDate(9999, 12, 31));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmCase::proposeChequeDate(const QDate& caseDate) {
    // Say 1 April was proposed. If the picker still shows 1 April, a case date of 3 April moves it
    // along; if the user has set 5 April, the two differ and it stays. On the first call no
    // proposal is stored yet, so the check is passed over.
    if (m_proposedChequeDate.isValid() && dtpChequeDate->date() != m_proposedChequeDate)
        return;  // a date the user gave it
    // The proposal is remembered only when the picker took the date. Otherwise the picker and the
    // proposal would differ at the next call, and the picker's date would be mistaken for one the
    // user had chosen.
    if (setPickerDate(dtpChequeDate, caseDate))
        m_proposedChequeDate = caseDate;
}

void frmCase::datepicker() {
    dtpDate->setDate(clockToday());
    // The text is read back from the picker and not from the clock, because the picker may hold
    // the date to the range set by datepickaa. The typed box and the picker then show the same
    // day.
    txtDate->setText(formatDate(dtpDate->date()));
}

// ---- new keys ----

void frmCase::Getida() { setShownCaseKey(CaseLists::nextVoucherId()); }

void frmCase::GetRefIda() { txtRefID->setText(QString::number(CaseLists::nextRefId())); }

// ---- photos ----

QLineEdit* frmCase::photoPath(int n) const {
    QLineEdit* paths[] = {txtPhoto1, txtPhoto2, txtPhoto3, txtPhoto4};
    // Photos count from 1 to 4. Any other number gives null, which choosePhoto takes as nothing to
    // do.
    return n >= 1 && n <= 4 ? paths[n - 1] : nullptr;
}

QLabel* frmCase::photoBox(int n) const {
    QLabel* boxes[] = {imgPhoto1, imgPhoto2, imgPhoto3, imgPhoto4};
    return n >= 1 && n <= 4 ? boxes[n - 1] : nullptr;
}

// Lets the user pick a picture file for photo n, shows it in the box and stores its path.
// Cancelling, a file that is no picture or an exception on the way ends the method without a
// message.
void frmCase::choosePhoto(int n) {
    QLabel* box = photoBox(n);
    QLineEdit* path = photoPath(n);
    if (!box || !path)
        return;
    try {
        const QString file = chooseFile(QStringLiteral("Select File"), kFcFileFilter);
        if (file.isEmpty())
            return;
        const QPixmap picture(file);
        // The file filter also offers all files, so the choice may not be a picture. The box and
        // the stored path then both stay as they were.
        if (picture.isNull())
            return;
        // The picture is fitted into the box without distortion: 1000 by 500 in a box of 200 by
        // 200 becomes 200 by 100. Only the display is scaled; the path still names the chosen
        // file.
        box->setPixmap(picture.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        path->setText(file);
    } catch (...) {
    }
}

// ---- grid helpers ----

int frmCase::GridAddItem() {
    // The row count before the insert is the index of the new last row, which is also what the
    // method returns.
    const int r = Grid->rowCount();
    Grid->insertRow(r);
    for (int c = 0; c < 6; ++c) {
        auto* item = new QTableWidgetItem(c == GridDel ? QStringLiteral("Del") : QString());
        // Leaving out ItemIsEditable keeps the instalment number and the Del cell from being typed
        // over. The other cells keep the default flags and can be edited.
        if (c == GridNo || c == GridDel)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (c != GridRefID)
            item->setTextAlignment(Qt::AlignCenter);
        Grid->setItem(r, c, item);
    }
    return r;
}

void frmCase::GridColForceFit() {
    // The widths serve as shares of the viewport. They add up to 8700, so at 870 pixels the amount
    // column gets 870 * 2800 / 8700 = 280 and Del gets 50. Whole-number division rounds down, so
    // the columns together do not go beyond the viewport.
    const int widths[] = {0, 1400, 2800, 2000, 2000, 500};
    int total = 0;
    for (int c = 1; c < 6; ++c)
        total += widths[c];
    const int available = Grid->viewport()->width();
    // A viewport without any width yet would squeeze the columns to nothing, so they are left
    // alone until it has one.
    if (available <= 0)
        return;
    for (int c = 1; c < 6; ++c)
        Grid->setColumnWidth(c, available * widths[c] / total);
}

// ---- keys and focus ----

bool frmCase::amountEnter(QLineEdit* box, const QString& field, QWidget* next) {
    // The fine is a rate a day, of any decimals, as the save reads it; the other boxes are money.
    const bool read = box == txtFine ? readNumberBox(box, field).has_value() : readAmountBox(box, field).has_value();
    // Text that cannot be read keeps the focus in the box so it can be put right. The key counts
    // as handled in both cases, which is why the method returns true either way.
    if (!read)
        return true;
    next->setFocus();
    return true;
}

// The plain Enter path of the terms, the guarantor, the interest calculator and the payout
// split: the focus goes on to the next box, an amount box first checking its amount. True when
// watched is one of them.
bool frmCase::moveOnEnter(QObject* watched) {
    struct Move {
        QObject* from;
        QWidget* to;
        const char* amountField;  // the box holds an amount of this name
    };
    // One row for each step of the Enter path, so a new box needs only a new row. A row with a
    // field name must start from a QLineEdit, because the pointer is cast to one without a check.
    // Enter on the frequency goes straight to the fine and passes over the case end date, which
    // Tab still reaches.
    const Move moves[] = {
        {txtInterestAmt, txtNoOfInstallment, "Interrest Amount"},
        {txtNoOfInstallment, txtFileCharge, nullptr},
        {txtFileCharge, cboChargesType, "File Charges"},
        {cboChargesType, txtFirstEMI, nullptr},
        {txtFirstEMI, txtRestEMI, "1st Installment Amt"},
        {txtRestEMI, txtStartOnDate, "Rest Installment Amt"},
        {txtDays, cboFrequency, nullptr},
        {cboFrequency, txtFine, nullptr},
        {txtFine, cboFineType, "Fine"},
        {cboFineType, txtGraceDays, nullptr},
        {txtGraceDays, cmdCalculate, nullptr},
        {cboRelation, txtGName, nullptr},
        {txtGName, txtGFatherName, nullptr},
        {txtGFatherName, txtGAddress, nullptr},
        {txtGAddress, txtGPhone, nullptr},
        {txtGPhone, txtDocument, nullptr},
        // the interest calculator
        {txtTempAmt, txtInterestRate, nullptr},
        {txtInterestRate, txtPeriod, nullptr},
        {txtPeriod, cboYears, nullptr},
        {txtTempIntAmt, cmdOK, nullptr},
        // the payout split
        {txtCashAmt, txtCardAmt, "Cash Amt."},
        {txtCardAmt, cboCardAccountName1, "Card Amt. 1"},
        {cboCardAccountName1, txtCardTransactionNo1, nullptr},
        {txtCardTransactionNo1, txtCardAmt2, nullptr},
        {txtCardAmt2, cboCardAccountName2, "Card Amt. 2"},
        {cboCardAccountName2, txtCardTransactionNo2, nullptr},
        {txtCardTransactionNo2, txteWalletAmt, nullptr},
        {txteWalletAmt, cboeWalletAccountName, "eWallet Amt"},
        {cboeWalletAccountName, txteWalletTransactionNo, nullptr},
        {txteWalletTransactionNo, txtChequeAmt, nullptr},
        {txtChequeAmt, cboBankAccountName, "Cheque Amt"},
        {cboBankAccountName, txtBankTransactionNo, nullptr},
        {txtBankTransactionNo, txtChequeNo, nullptr},
        {txtChequeNo, txtBankName, nullptr},
        {txtBankName, dtpChequeDate, nullptr},
        {dtpChequeDate, cmdOK1, nullptr},
    };
    for (const Move& m : moves) {
        if (watched != m.from)
            continue;
        if (m.amountField)
            amountEnter(static_cast<QLineEdit*>(watched), QString::fromLatin1(m.amountField), m.to);
        else
            m.to->setFocus();
        return true;
    }
    return false;
}

// Decides what a plain key does in a watched field. True means the key is used up and the widget
// does not see it; false leaves it to the widget. Fields with keys of their own come first, and
// the rest react only to Enter.
bool frmCase::keyFor(QObject* watched, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtPurchaseBillNo) {
        if (enter) {
            txtAccount->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            const std::optional<QString> answer =
                Msg::input(QStringLiteral("Enter Voucher No."), QStringLiteral("Vch No."), txtvchno->text());
            // Cancel and an empty answer both leave the voucher number as it was.
            if (answer && !answer->isEmpty())
                txtvchno->setText(*answer);
            return true;
        }
        return false;
    }
    if (watched == txtAccount) {
        if (enter) {
            // With text typed and no row highlighted, the name itself is looked up. In an empty
            // box with no highlight, Enter is used up and nothing moves.
            if (highlightedPick(txtAccount->text(), LvAccount) >= 0)
                pickListedCustomer();  // a partly typed name takes the row the list highlights
            else if (!txtAccount->text().isEmpty())
                GetPickAccName();
            return true;
        }
        if (key == Qt::Key_F1) {
            if (!txtAccount->text().isEmpty())
                editAccount(txtAccount->text());
            return true;
        }
        if (key == Qt::Key_Down) {
            if (fraAccount->isVisible())
                stepIntoCustomerList();
            return true;
        }
        if (key == Qt::Key_F3) {
            // While the terms are locked the customer stays fixed, so F3 is used up without
            // opening the account window.
            if (!termsLocked())
                showAccountWindow(QStringLiteral("CUSTOMERS"), QStringLiteral("NEWCASE"));
            return true;
        }
        return false;
    }
    // Only Enter is taken from the list. Its other keys fall through to the test for Enter further
    // down and return false, so the arrows still move the selection.
    if (watched == LvAccount && enter) {
        pickListedCustomer();
        return true;
    }
    if (watched == cboLoanMaster) {
        if (enter) {
            onLoanMasterEnter();
            return true;
        }
        if (key == Qt::Key_F3) {
            ShowLoanTypeFor(QStringLiteral("NEWCASE"));
            return true;
        }
        return false;
    }
    if (watched == cboBrokerName) {
        if (enter) {
            onBrokerEnter();
            return true;
        }
        if (key == Qt::Key_F3) {
            showAccountWindow(QStringLiteral("Broker"), QStringLiteral("CASEBROKER"));
            return true;
        }
        return false;
    }
    if (!enter)
        return false;
    if (watched == cmdInterest || watched == cmdPaymentOptions) {
        // click() sends the same clicked signal as the mouse, so Enter opens the calculator or the
        // payment popup through the handlers connected in wire.
        static_cast<QToolButton*>(watched)->click();
        return true;
    }
    if (watched == txtFinanceAmt) {
        // An empty finance amount holds the user here: Enter is used up and the focus does not
        // move on.
        if (!txtFinanceAmt->text().isEmpty())
            amountEnter(txtFinanceAmt, QStringLiteral("Finance Amount"), cmdInterest);
        return true;
    }
    if (moveOnEnter(watched))
        return true;
    if (watched == cboYears) {
        // On the period's unit, the last input of the calculator, Enter works out the interest and
        // does not simply move on.
        CalculateCaseInterest();
        return true;
    }
    // Enter is used up, so it starts no new line in the documents text. Shift with Enter is caught
    // as well, since eventFilter lets only Ctrl and Alt combinations past keyFor.
    if (watched == txtDocument)
        return true;
    for (int n = 1; n <= 30; ++n) {
        if (watched == txtOT[size_t(n)]) {
            // Follows the order chained in finishUi and passes over hidden boxes, so a loan type
            // with few scheme fields leads straight from its last one to the next visible widget.
            focusNextChild();
            return true;
        }
    }
    // currentRow is -1 when no cell is current, as in an empty grid, so the test keeps a row that
    // does not exist from being deleted.
    if (watched == Grid && Grid->currentColumn() == GridDel && Grid->currentRow() >= 0) {
        Grid_ButtonClick(Grid->currentRow(), GridDel);
        return true;
    }
    return attachmentKey(watched, enter);
}

// Receives the events of the watched widgets before the widgets themselves do. A key used up by
// keyFor stops here; focus, release and resize events are acted on and then passed to the base
// class, so the widget still gets its normal handling.
bool frmCase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl or Alt are left alone so that shortcuts, such as the ones on the
        // captions, keep working while a field has the focus.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        bool handled = false;
        // An exception must not escape from a Qt event handler, so it ends here as a message. The
        // key then counts as handled, so the widget does not also act on it.
        try {
            handled = keyFor(watched, k->key());
        } catch (const std::exception& e) {
            Msg::error(e);
            handled = true;
        }
        if (handled)
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // A held key sends releases marked as repeats. Waiting for the real one runs the
        // calculation once, when the key is let go.
        if (k->isAutoRepeat())
            break;
        if (watched == cboChargesType)
            runShowingErrors([this] { GetCalculateEMI(); });
        else if (watched == txtFinanceAmt)
            runShowingErrors([this] { txtFinanceAmt_KeyUp(); });
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that comes back from a popup or from another window is not a new visit to the
        // field. Without this test a case number would be proposed again each time the user
        // returned to the window.
        const bool returning = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        auto* w = qobject_cast<QWidget*>(watched);
        if (watched == txtPurchaseBillNo) {
            // A re-loan (txtReLoan "1") keeps the case number it was given.
            if (!returning && txtReLoan->text() != QLatin1String("1") && caseMode() == CaseMode::NewCase)
                proposeCaseNumber();
            SelectAllText(txtPurchaseBillNo);
        } else if (watched == txtAccount) {
            customerBoxFocused();
        } else if (watched == txtDate) {
            SelectAllText(txtDate);
        } else if (watched == cboLoanMaster) {
            // Closing the list gives the focus back to the combo with the popup reason. If that
            // counted as a fresh arrival, the list would open again as soon as it was closed.
            if (!returning && cboLoanMaster->count() > 0)
                cboLoanMaster->showPopup();
        } else if (watched == txtCashAmt) {
            SelectAllText(txtCashAmt);
        } else if (w && (watched == txtFinanceAmt || watched == txtInterestAmt || watched == txtNoOfInstallment ||
                         watched == txtFirstEMI || watched == txtRestEMI || watched == txtDays || watched == txtGName ||
                         watched == txtGAddress || watched == txtGPhone || watched == txtDocument ||
                         watched == txtStartOnDate || watched == txtCaseEndDate || watched == txtTempAmt ||
                         watched == txtInterestRate || watched == txtPeriod || watched == txtTempIntAmt)) {
            // With the whole text selected, the first character typed replaces the old value.
            SelectAllText(w);
            setBackColor(w, oleColor(kWhite));
        } else if (w && (watched == txtFileCharge || watched == txtFine || watched == txtGraceDays)) {
            setBackColor(w, oleColor(kWhite));
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* w = qobject_cast<QWidget*>(watched);
        if (watched == cboLoanMaster) {
            // Opening the combo's own list takes the focus away as well. The loan type counts as
            // left only when the focus really goes elsewhere, so the defaults are not filled in
            // while the user is still choosing.
            if (reason != Qt::PopupFocusReason && !(cboLoanMaster->view() && cboLoanMaster->view()->isVisible()))
                runShowingErrors([this] { onLoanMasterLeft(); });
        } else if (watched == txtDate) {
            // Opening a popup or switching to another window does not finish the date;
            // caseDateLeft waits until the focus moves on within the window.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                caseDateLeft();
        } else if (watched == txtAccount) {
            setBackColor(txtAccount, oleColor(kFcRest));
        } else if (w && (watched == txtFinanceAmt || watched == txtInterestAmt || watched == txtNoOfInstallment ||
                         watched == txtFirstEMI || watched == txtRestEMI || watched == txtDays || watched == txtGName ||
                         watched == txtGAddress || watched == txtGPhone || watched == txtDocument ||
                         watched == txtFileCharge || watched == txtFine || watched == txtGraceDays ||
                         watched == txtStartOnDate || watched == txtCaseEndDate)) {
            setBackColor(w, oleColor(kFcRest));
        } else if (w && (watched == cboChargesType || watched == cboFineType || watched == cboFrequency)) {
            // A combo keeps its colour while its list is open, since the user is still in the
            // field.
            if (reason != Qt::PopupFocusReason)
                setBackColor(w, oleColor(kFcRest));
        }
        break;
    }
    case QEvent::Resize:
        if (watched == Grid->viewport())
            GridColForceFit();
        break;
    default:
        break;
    }
    // Whatever was not returned above goes on to the base class, including focus events already
    // acted on here, so its own handling still takes place.
    return CaseWindowBase::eventFilter(watched, event);
}

// ---- opening ----

frmCase* ShowNewCase() {
    // The window may come back null, and the caller then gets null as well. Otherwise
    // startNewEntry runs each time, so a window that still holds a loaded case is turned to a new
    // entry and the stored keys of its attachments are dropped.
    auto* w = showFittedWindow<frmCase>(QStringLiteral("frmCase"));
    if (w)
        w->startNewEntry();
    return w;
}

}  // namespace hv
