/*
 * Builds the loan case entry window and steers it from an idle state through entry, save and back.
 * The caption of cmdNew is the mode that the other parts test: kNewCaption means idle,
 * kSaveCaption a new case, and other captions count as an open entry too. The constructor creates
 * the widgets, connects them and then fills the lists, in that order. From then on the event
 * filter handles most of the work, passing key presses to keyFor and reacting to focus changes,
 * resizes and pop-ups being shown. Picking a customer ties a name to an id, and choosing a loan
 * type brings its captions, field count and default amounts. CleanBox returns everything to idle.
 */
#include "lending/frmCase.h"

#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/PickList.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/QuickEntryLists.h"
#include "lending/CaseCustomerList.h"
#include "lending/CaseGridDelegate.h"
#include "lending/CaseLists.h"
#include "lending/CasePrint.h"
#include "reports/ReportOutput.h"
#include "masters/AccountLoader.h"
#include "masters/HandBack.h"
#include "masters/frmAccounts.h"
#include "masters/frmLoanMaster.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// Colours of the window (OLE numbers).
constexpr quint32 kFcRest = 16709619;       // a field at rest
constexpr quint32 kFcTabBack = 11896851;    // tab label of the page shown
// Label text on the tab of the page shown. applyTabColors swaps the pair for the other two tabs,
// where this colour becomes the background.
constexpr quint32 kFcTabText = 15925246;
constexpr quint32 kFcGridLines = 11246491;

// Caption of cmdAttach for a case without counted files. Closing the attachment list replaces it,
// for example with "Attach = 3" for three rows that have a path, and CleanBox puts this one back.
const QString kFcAttach = QStringLiteral("&Attach");
// Qt splits the filter at the double semicolon, so the dialog offers *.jpg first and all files as
// the second choice. Photos and attachments share it.
const QString kFcFileFilter = QStringLiteral("Apps (*.jpg);;All files (*)");

// Hands back the same typed pointer, so creating, naming and storing a widget fit in one
// expression. Ownership stays with the parent given to the widget's constructor.
template <class T>
T* fcNamed(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Holds the one file chooser that every frmCase window uses. The local static is created on first
// use and returned by reference, which lets setFileChooser replace it by assignment.
frmCase::FileChooser& fcChooser() {
    static frmCase::FileChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

// Shared in the same way as the chooser: one opener for every window, replaced through the
// returned reference. It receives either a file or a folder path.
frmCase::FileOpener& fcOpener() {
    static frmCase::FileOpener opener = [](const QString& path) { return openWithDesktop(path); };
    return opener;
}

QLabel* fcCaption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    return l;
}

// Picture taken from the current style that fills a photo box until choosePhoto loads a real one.
QPixmap fcDefaultPhoto(QStyle* style) { return style->standardPixmap(QStyle::SP_FileDialogContentsView); }

}  // namespace

// An empty chooser puts the standard dialog back. The shared chooser is therefore never empty, and
// Grid2_ButtonClick and choosePhoto call it without testing. The default lambda is repeated from
// fcChooser, so a change to one belongs in both.
void frmCase::setFileChooser(FileChooser chooser) {
    fcChooser() = chooser ? std::move(chooser) : [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
}

// An empty opener restores opening with the desktop, so the See and Go buttons can call the shared
// opener without testing it.
void frmCase::setFileOpener(FileOpener opener) {
    fcOpener() = opener ? std::move(opener) : [](const QString& path) { return openWithDesktop(path); };
}

// The order of the steps matters: wire uses the widgets that buildUi creates, and the loads below
// fill combos whose change signals are already connected. The combo positions set first are Day
// for the frequency, Months for the calculator period, Day for the fine and Paid for the charges.
frmCase::frmCase(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("NEW CASE"));
    buildUi();
    wire();

    // Load steps.
    move(0, 0);
    // Index 1 is "Day" in the list Month, Day. With the 1 already in txtDays the window opens on a
    // frequency of one day.
    cboFrequency->setCurrentIndex(1);
    cboYears->setCurrentIndex(0);
    cboFineType->setCurrentIndex(0);
    cboChargesType->setCurrentIndex(0);
    // Fills the attachment list with its empty rows by calling cmdEdit_Click, so the widgets must
    // exist by now.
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
    // GetSendPartySMS runs first and CaseSmsReply is read afterwards, so the value handed back is
    // the one that stands after this send.
    m_afterSaveSms = [this](const QString& mobile) {
        GetSendPartySMS(mobile);
        return CaseSmsReply;
    };
    m_previewPrint = [this] { ShowReportPreview(CasePrint::templatePath(), CasePrint::kZoom); };
    // The financial year's range goes onto the date box before today's date does, so the date set
    // by datepicker is already held within that range.
    datepickaa();
    datepicker();

    // Hand-backs of the account and loan-type windows.
    const QString accounts = QStringLiteral("frmAccounts");
    // A route is found by window name and tag, and the tag is the one showAccountWindow gives the
    // account window. The first callback refreshes the customer list and the second takes over the
    // name. With locked terms the name is ignored, because the customer may no longer change.
    HandBack::setRoute(accounts, QStringLiteral("NEWCASE"), this, [this] { LvLoadAccount(); },
                       [this](const QString& name) {
                           if (!m_termsLocked)
                               txtAccount->setText(name);
                       });
    // The first callback reloads the agents and the second selects the name handed back. findText
    // returns -1 for a name that is not in the list, which leaves the combo without a selection.
    HandBack::setRoute(
        accounts, QStringLiteral("CASEBROKER"), this, [this] { runShowingErrors([this] { LoadAllBroker(); }); },
        [this](const QString& name) { cboBrokerName->setCurrentIndex(cboBrokerName->findText(name)); });
    // Same pattern for the paying account combo. Both the reload and the selection change its
    // text, and so clear txtAccountID1 through the signal connected in wire.
    HandBack::setRoute(
        accounts, QStringLiteral("CASEACCOUNT1"), this, [this] { runShowingErrors([this] { LoadAllAccount1(); }); },
        [this](const QString& name) { cboAccountName1->setCurrentIndex(cboAccountName1->findText(name)); });
    // Four tags, one for each payout account. All of them reload the same list into all four
    // combos, and LoadAllBank puts each combo back on its first account. No name callback is
    // given, so the account just entered is not selected.
    for (const char* tag : {"POSCARD1", "POSCARD2", "POSEWALLET", "POSBANKACCOUNT"})
        HandBack::setRoute(accounts, QString::fromLatin1(tag), this, [this] { runShowingErrors([this] { LoadAllBank(); }); });
    // The loan type window gives back no name either: the list is read again and its first type
    // becomes current.
    HandBack::setRoute(QStringLiteral("frmLoanMaster"), QStringLiteral("NEWCASE"), this,
                       [this] { runShowingErrors([this] { LoadLoanMaster(); }); });

    // Closing by key takes the same path as the Close button, so an open pop-up or an unfinished
    // entry is dealt with before the window goes.
    WindowKeys::install(this, [this] { GetCloseForm(); });
    // Answers whether an entry is under way. Every caption other than kNewCaption counts, so both
    // a new case and a loaded one are reported.
    EntryGuard::install(this, [this] { return cmdNew->text() != kNewCaption; });
}

frmCase::~frmCase() = default;

// ---- building the window ----

void frmCase::buildUi() {
    // The main layout stacks the buttons, header, pages and shortcut line. The pop-up frames are
    // children of the window too but are not put in this layout; the event filter places them when
    // they are shown.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    // ---- top buttons ----
    cmdNew = fcNamed(new QPushButton(kNewCaption, this), QStringLiteral("cmdNew"));
    cmdPrint = fcNamed(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("cmdPrint"));
    cmdAttach = fcNamed(new QPushButton(kFcAttach, this), QStringLiteral("cmdAttach"));
    cmdDelete = fcNamed(new QPushButton(QStringLiteral("&Delete"), this), QStringLiteral("cmdDelete"));
    cmdClose = fcNamed(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
    // Print and Delete start disabled, and CleanBox returns them to this state after each entry.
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
        // The index of a button is also its case in cmdEdit_Click. Buttons exist for 0 to 18 and
        // for 31 only, which is why wire tests each slot before connecting it.
        if (i > 18 && i != 31)
            continue;
        auto* b = fcNamed(new QToolButton(this), QStringLiteral("cmdEdit_%1").arg(i));
        // Clicking one of these buttons leaves the keyboard focus in the field being edited, so
        // the click itself fires no focus-out handling there.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        cmdEdit[size_t(i)] = b;
    }
    auto newIcon = style()->standardIcon(QStyle::SP_FileIcon);
    auto editIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    // The New buttons. Each one's Edit partner has the next number, except that 4 is paired with
    // 31 because 5 and 6 serve the attachment list.
    for (int i : {0, 2, 4, 7, 9, 11, 13}) {
        cmdEdit[size_t(i)]->setIcon(newIcon);
        cmdEdit[size_t(i)]->setToolTip(QStringLiteral("New"));
    }
    for (int i : {1, 3, 31, 8, 10, 12, 14}) {
        cmdEdit[size_t(i)]->setIcon(editIcon);
        cmdEdit[size_t(i)]->setToolTip(QStringLiteral("Edit"));
    }

    // ---- header ----
    fraParty = fcNamed(new QFrame(this), QStringLiteral("fraParty"));
    fraParty->setFrameShape(QFrame::StyledPanel);
    lblHeader = fcNamed(new QLabel(QStringLiteral("NEW CASE"), fraParty), QStringLiteral("lblHeader"));
    setHeaderFont(lblHeader);
    txtDate = fcNamed(new QLineEdit(fraParty), QStringLiteral("txtDate"));
    txtDate->setMaximumWidth(pxFromTwips(1600));
    dtpDate = fcNamed(new DateBox(fraParty), QStringLiteral("dtpDate"));
    // The date is typed in txtDate; the date box beside it is for the mouse and takes no focus
    // itself.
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
    for (QPushButton* t : {lblCaseDetail, lblBasicInfo, lblGurantor}) {
        t->setFlat(true);
        t->setAutoFillBackground(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setMinimumWidth(pxFromTwips(2200));
    }
    // These buttons were created on the window and now move into the header frame. They are then
    // enabled and disabled together with fraParty.
    for (int i : {0, 1, 2, 3, 4, 31})
        cmdEdit[size_t(i)]->setParent(fraParty);

    auto* hg = new QGridLayout(fraParty);
    hg->addWidget(lblHeader, 0, 0, 1, 4);
    hg->addWidget(fcCaption(QStringLiteral("Date"), fraParty), 1, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(dtpDate);
    dateRow->addWidget(lblDay);
    dateRow->addStretch();
    hg->addLayout(dateRow, 1, 1);
    hg->addWidget(fcCaption(QStringLiteral("Case No."), fraParty), 1, 2);
    hg->addWidget(txtPurchaseBillNo, 1, 3);
    hg->addWidget(fcCaption(QStringLiteral("Customer Name "), fraParty), 2, 0);
    auto* accRow = new QHBoxLayout;
    accRow->addWidget(txtAccount, 1);
    accRow->addWidget(cmdEdit[0]);
    accRow->addWidget(cmdEdit[1]);
    hg->addLayout(accRow, 2, 1);
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(lblBalance);
    infoRow->addWidget(lblMobile);
    infoRow->addWidget(lblCity);
    infoRow->addStretch();
    hg->addLayout(infoRow, 2, 2, 1, 2);
    hg->addWidget(fcCaption(QStringLiteral("Loan Type"), fraParty), 3, 0);
    auto* loanRow = new QHBoxLayout;
    loanRow->addWidget(cboLoanMaster, 1);
    loanRow->addWidget(cmdEdit[4]);
    loanRow->addWidget(cmdEdit[31]);
    hg->addLayout(loanRow, 3, 1);
    hg->addWidget(fcCaption(QStringLiteral("Agent Name"), fraParty), 3, 2);
    auto* agentRow = new QHBoxLayout;
    agentRow->addWidget(cboBrokerName, 1);
    agentRow->addWidget(cmdEdit[2]);
    agentRow->addWidget(cmdEdit[3]);
    hg->addLayout(agentRow, 3, 3);
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(lblCaseDetail);
    tabRow->addWidget(lblBasicInfo);
    tabRow->addWidget(lblGurantor);
    tabRow->addStretch();
    hg->addLayout(tabRow, 4, 0, 1, 4);
    hg->setColumnStretch(1, 1);
    hg->setColumnStretch(3, 1);
    root->addWidget(fraParty);

    // ---- the three pages, one above the other ----
    auto* pages = new QWidget(this);
    // All three pages are put into the same grid cell and so take up the same space. showPage
    // keeps one of them visible.
    auto* pg = new QGridLayout(pages);
    pg->setContentsMargins(0, 0, 0, 0);

    // page 1: terms and schedule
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
    txtDays = fcNamed(new QLineEdit(QStringLiteral("1"), fraEMI), QStringLiteral("txtDays"));
    txtDays->setMaximumWidth(pxFromTwips(700));
    cboFrequency = fcNamed(new QComboBox(fraEMI), QStringLiteral("cboFrequency"));
    cboFrequency->addItems({QStringLiteral("Month"), QStringLiteral("Day")});
    txtCaseEndDate = box(QStringLiteral("txtCaseEndDate"), fraEMI);
    txtFine = box(QStringLiteral("txtFine"), fraEMI);
    cboFineType = fcNamed(new QComboBox(fraEMI), QStringLiteral("cboFineType"));
    cboFineType->addItems({QStringLiteral("Day"), QStringLiteral("Month")});
    txtGraceDays = box(QStringLiteral("txtGraceDays"), fraEMI);
    cmdCalculate = fcNamed(new QPushButton(QStringLiteral("&Calculate"), fraEMI), QStringLiteral("cmdCalculate"));
    cmdReset = fcNamed(new QPushButton(QStringLiteral("Reset"), fraEMI), QStringLiteral("cmdReset"));
    cmdReset->setFlat(true);
    Grid = fcNamed(new QTableWidget(0, 6, fraEMI), QStringLiteral("Grid"));

    auto* eg = new QGridLayout(fraEMI);
    // Puts the caption in the given row and the field in the row below, so captions use rows 0 and
    // 2, fields rows 1 and 3, and the schedule starts at row 4. An extra button shares the field's
    // cell through a small row layout.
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
    // The number and its unit form one frequency, so both go into a holder widget that is placed
    // as a single field.
    auto* freq = new QWidget(fraEMI);
    auto* fh = new QHBoxLayout(freq);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->addWidget(txtDays);
    fh->addWidget(cboFrequency, 1);
    pair(2, 1, QStringLiteral("Frequency"), freq);
    pair(2, 2, QStringLiteral("Case End Date"), txtCaseEndDate);
    pair(2, 3, QStringLiteral("Fine @"), txtFine);
    pair(2, 4, QStringLiteral("Fine Type"), cboFineType);
    // This field is placed by hand instead of through the pair helper because its caption is long
    // and has to wrap.
    auto* graceCaption = fcCaption(QStringLiteral("Spcefic Installment Date / Reminder"), fraEMI);
    graceCaption->setWordWrap(true);
    eg->addWidget(graceCaption, 2, 5);
    eg->addWidget(txtGraceDays, 3, 5);
    auto* calc = new QHBoxLayout;
    calc->addWidget(cmdCalculate);
    calc->addWidget(cmdReset);
    eg->addLayout(calc, 3, 6);
    eg->addWidget(Grid, 4, 0, 1, 7);
    eg->setRowStretch(4, 1);
    pg->addWidget(fraEMI, 0, 0);

    // page 2: scheme fields
    fraBasic = fcNamed(new QFrame(pages), QStringLiteral("fraBasic"));
    fraBasic->setFrameShape(QFrame::StyledPanel);
    auto* bg = new QGridLayout(fraBasic);
    // The scheme fields are counted from 1 to match their captions and object names, so slot 0 of
    // both arrays gets no widget. Loops over them must run from 1 to 30.
    for (int n = 1; n <= 30; ++n) {
        lblField[size_t(n)] = fcNamed(new QLabel(QStringLiteral("Field %1").arg(n), fraBasic), QStringLiteral("lblField%1").arg(n));
        txtOT[size_t(n)] = fcNamed(new QLineEdit(fraBasic), QStringLiteral("txtOT%1").arg(n));
        txtOT[size_t(n)]->setMaxLength(50);
        txtOT[size_t(n)]->setMinimumWidth(pxFromTwips(3000));
        // Two blocks of fifteen rows: field 15 lands in row 14 on the left, and field 16 starts
        // again at row 0 in the right-hand block. Each block takes two grid columns, one for the
        // label and one for the box.
        const int row = (n - 1) % 15;
        const int col = n <= 15 ? 0 : 2;
        bg->addWidget(lblField[size_t(n)], row, col);
        bg->addWidget(txtOT[size_t(n)], row, col + 1);
        // The fields stay hidden until GetLoadTxtField shows as many as the chosen loan type uses.
        lblField[size_t(n)]->hide();
        txtOT[size_t(n)]->hide();
    }
    bg->setColumnStretch(1, 1);
    bg->setColumnStretch(3, 1);
    bg->setRowStretch(15, 1);
    pg->addWidget(fraBasic, 0, 0);

    // page 3: guarantor and photos
    fraGurantor = fcNamed(new QFrame(pages), QStringLiteral("fraGurantor"));
    fraGurantor->setFrameShape(QFrame::StyledPanel);
    cboRelation = fcNamed(new QComboBox(fraGurantor), QStringLiteral("cboRelation"));
    cboRelation->setEditable(true);
    // A relation can be typed freely, but the typed text is not added to the list.
    cboRelation->setInsertPolicy(QComboBox::NoInsert);
    txtGName = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGName"));
    txtGFatherName = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGFatherName"));
    txtGAddress = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGAddress"));
    txtGPhone = fcNamed(new QLineEdit(fraGurantor), QStringLiteral("txtGPhone"));
    txtDocument = fcNamed(new QPlainTextEdit(fraGurantor), QStringLiteral("txtDocument"));
    // Tab leaves the box for the next field and does not insert a tab character.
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
    // After the loop grow is 6, so the stretch goes to row 5, the documents box, and the photo
    // block below spans all six rows.
    gg->setRowStretch(grow - 1, 1);
    auto* photos = new QGridLayout;
    // Addresses of the four members, so the loop can create the labels and store each one in its
    // own member.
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
        // Photo i + 1 uses button 15 + i. cmdEdit_Click turns this back with index - 14, so button
        // 15 chooses photo 1 and button 18 photo 4.
        QToolButton* b = cmdEdit[size_t(15 + i)];
        b->setParent(fraGurantor);
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setToolTip(QStringLiteral("Select File"));
        cell->addWidget(b, 0, Qt::AlignHCenter);
        // Two photos to a row: the third, with i = 2, goes to row 1, column 0.
        photos->addLayout(cell, i / 2, i % 2);
    }
    gg->addLayout(photos, 0, 2, grow, 1);
    gg->setColumnStretch(2, 1);
    fraGurantor->hide();
    pg->addWidget(fraGurantor, 0, 0);
    // Page 2 lies under page 1 until its tab label brings it up.
    fraBasic->hide();
    root->addWidget(pages, 1);

    // ---- shortcut line ----
    fraShortcut = fcNamed(new QFrame(this), QStringLiteral("fraShortcut"));
    lblShortcut = fcNamed(new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add Account]  "
                                                    "[F1 - Edit Account]  [Up - Next Date]  [Down - Prev. Date]  [Esc - Close]"),
                                     fraShortcut),
                          QStringLiteral("lblShortcut"));
    auto* sc = new QHBoxLayout(fraShortcut);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(lblShortcut);
    root->addWidget(fraShortcut);

    // ---- pop-up: interest calculator ----
    fraInterest = fcNamed(new QFrame(this), QStringLiteral("fraInterest"));
    // The pop-up lies over the page and fills its own background, otherwise the fields beneath
    // would show through.
    fraInterest->setFrameShape(QFrame::Box);
    fraInterest->setAutoFillBackground(true);
    lblClose2 = fcNamed(new QPushButton(QStringLiteral("Interest Calculation                    X"), fraInterest),
                        QStringLiteral("lblClose2"));
    // The heading of the pop-up is also its close button. The flat style makes it look like a
    // title, and it takes no focus.
    lblClose2->setFlat(true);
    lblClose2->setFocusPolicy(Qt::NoFocus);
    txtTempAmt = fcNamed(new QLineEdit(fraInterest), QStringLiteral("txtTempAmt"));
    txtInterestRate = fcNamed(new QLineEdit(fraInterest), QStringLiteral("txtInterestRate"));
    txtPeriod = fcNamed(new QLineEdit(fraInterest), QStringLiteral("txtPeriod"));
    cboYears = fcNamed(new QComboBox(fraInterest), QStringLiteral("cboYears"));
    cboYears->addItems({QStringLiteral("Months"), QStringLiteral("Years"), QStringLiteral("Days (365)"),
                        QStringLiteral("Days (360)")});
    txtTempIntAmt = fcNamed(new QLineEdit(fraInterest), QStringLiteral("txtTempIntAmt"));
    cmdOK = fcNamed(new QPushButton(QStringLiteral("OK"), fraInterest), QStringLiteral("cmdOK"));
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

    // ---- pop-up: payout split ----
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
    // One kind of payout takes two rows: the amount and account in the first, the reference number
    // in the one below. That is why the calls use rows 2, 4, 6 and 8 and the cheque details follow
    // at 10. Cash has no account, so a null combo skips everything after the amount.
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
    // Moves the New and Edit buttons of the payout accounts into the pop-up, so they are shown and
    // hidden with it.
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

    // ---- pop-up: customer search ----
    fraAccount = fcNamed(new QFrame(this), QStringLiteral("fraAccount"));
    fraAccount->setFrameShape(QFrame::Box);
    fraAccount->setAutoFillBackground(true);
    LvAccount = fcNamed(new QTreeWidget(fraAccount), QStringLiteral("LvAccount"));
    LvAccount->setRootIsDecorated(false);
    LvAccount->setUniformRowHeights(true);
    LvAccount->setSelectionMode(QAbstractItemView::SingleSelection);
    LvAccount->setMinimumSize(pxFromTwips(11500), pxFromTwips(3600));
    // Caption and width of one list column. A width of 0 keeps the column's data in the list
    // without showing it.
    struct Column {
        const char* caption;
        int twips;
    };
    // The positions matter beyond this function: onAccountListEnter reads the id from column 0,
    // which has no width, and the name from column 1.
    const Column columns[] = {{"AccountID", 0}, {"AccountName", 4500}, {"Group Name", 2100}, {"City", 2100},
                              {"Area", 0},      {"Closing Bal.", 0},   {"Address", 0},      {"Address2", 0},
                              {"Phone", 0},     {"Mobile", 2000},      {"PANNo", 0},        {"AdharCard", 0},
                              {"Amount1", 0}};
    QStringList headers;
    for (const Column& c : columns)
        headers << QString::fromLatin1(c.caption);
    LvAccount->setColumnCount(13);
    LvAccount->setHeaderLabels(headers);
    LvAccount->header()->setMinimumSectionSize(0);
    LvAccount->header()->setStretchLastSection(false);
    for (int i = 0; i < 13; ++i)
        LvAccount->setColumnWidth(i, pxFromTwips(columns[i].twips));
    LvAccount->headerItem()->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    auto* al = new QVBoxLayout(fraAccount);
    al->addWidget(LvAccount, 1);
    auto* addr = new QGridLayout;
    const char* addrCaptions[] = {"Address     : ", "Ph No.      : ", "Mobile    :", "PAN No.  : ", "Adhaar Card No. :"};
    for (int i = 0; i < 5; ++i) {
        lblAddress[size_t(i)] = fcNamed(new QLabel(QString::fromLatin1(addrCaptions[i]), fraAccount),
                                        QStringLiteral("lblAddress_%1").arg(i));
        // Three labels to a row: the fourth, with i = 3, begins the second row.
        addr->addWidget(lblAddress[size_t(i)], i / 3, i % 3);
    }
    al->addLayout(addr);
    fraAccount->hide();

    // ---- pop-up: attachments ----
    fraAttachements = fcNamed(new QFrame(this), QStringLiteral("fraAttachements"));
    fraAttachements->setFrameShape(QFrame::Box);
    fraAttachements->setAutoFillBackground(true);
    cmdEdit[5]->setParent(fraAttachements);
    cmdEdit[6]->setParent(fraAttachements);
    cmdEdit[5]->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    cmdEdit[5]->setToolTip(QStringLiteral("Add a row"));
    cmdEdit[6]->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdEdit[6]->setToolTip(QStringLiteral("Close"));
    Grid2 = fcNamed(new QTableWidget(0, 7, fraAttachements), QStringLiteral("Grid2"));
    Grid2->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("Title"), QStringLiteral("Add"),
                                      QStringLiteral("File Name & Path"), QStringLiteral("See"), QStringLiteral("Go"),
                                      QStringLiteral("Del")});
    const int widths2[] = {0, 1300, 600, 2500, 600, 600, 600};
    for (int c = 0; c < 7; ++c)
        Grid2->setColumnWidth(c, pxFromTwips(widths2[c]));
    // The stored key of an attachment travels with its row in this hidden column. startNewEntry
    // empties it, so a new case does not take over old keys.
    Grid2->setColumnHidden(AttId, true);
    // The path is usually the longest text, so its column takes the width the others leave free.
    Grid2->horizontalHeader()->setSectionResizeMode(AttPath, QHeaderView::Stretch);
    Grid2->setMinimumSize(pxFromTwips(7000), pxFromTwips(4000));
    Grid2->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    auto* atl = new QVBoxLayout(fraAttachements);
    auto* attTop = new QHBoxLayout;
    attTop->addWidget(fcCaption(QStringLiteral("Attachments with this Voucher"), fraAttachements), 1);
    attTop->addWidget(cmdEdit[5]);
    attTop->addWidget(cmdEdit[6]);
    atl->addLayout(attTop);
    atl->addWidget(Grid2, 1);
    fraAttachements->hide();

    // ---- hidden working fields ----
    Frame3_2 = fcNamed(new QFrame(this), QStringLiteral("Frame3_2"));
    // Frame3_2 is hidden at the end of this block. Its boxes are not for the user but hold working
    // values as text, such as ids, the voucher number and the photo paths.
    auto hidden = [this](const QString& name) { return fcNamed(new QLineEdit(Frame3_2), name); };
    txtVoucherID = hidden(QStringLiteral("txtVoucherID"));
    txtvchno = hidden(QStringLiteral("txtvchno"));
    txtTranType = hidden(QStringLiteral("txtTranType"));
    // Besides labelling the case, this text is what GetVchNo passes on when it asks for the next
    // number, so changing it changes which numbers are looked at.
    txtTranType->setText(QStringLiteral("New Case"));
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
    // Both hidden date boxes get a very wide range, because an instalment or the end of a case may
    // lie far beyond the financial year that bounds dtpDate.
    dtpCaseEndDate->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    dtpEMIDueDate->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    Frame3_2->hide();

    // ---- the schedule grid ----
    Grid->setHorizontalHeaderLabels({QStringLiteral("RefID"), QStringLiteral("Installment No."),
                                     QStringLiteral("Installment Amount"), QStringLiteral("Due Dt."),
                                     QStringLiteral("Chq. No."), QStringLiteral("Del")});
    // GridColForceFit holds the same widths and uses them as proportions, so a change here belongs
    // there as well.
    const int widths[] = {0, 1400, 2800, 2000, 2000, 500};
    for (int c = 0; c < 6; ++c)
        Grid->setColumnWidth(c, pxFromTwips(widths[c]));
    Grid->setColumnHidden(GridRefID, true);
    for (int c = 1; c < 6; ++c)
        Grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    // The patterns limit which characters fit a cell, not their form. The amount pattern matches
    // "1,250.50" but also an empty text, so whoever reads the cell still has to check the value.
    // The other two columns take no comma but do take a slash.
    Grid->setItemDelegateForColumn(GridAmount, new CaseCellDelegate(QStringLiteral("[-0-9.,]*"), Grid));
    Grid->setItemDelegateForColumn(GridDueDate, new CaseCellDelegate(QStringLiteral("[0-9./-]*"), Grid));
    Grid->setItemDelegateForColumn(GridChqNo, new CaseCellDelegate(QStringLiteral("[0-9./-]*"), Grid));
    Grid->setShowGrid(true);
    Grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; }").arg(oleColor(kFcGridLines).name()));
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Resize events of the cell area arrive at the viewport, not at the table. The filter there
    // lets GridColForceFit follow the window's width.
    Grid->viewport()->installEventFilter(this);

    // ---- colours ----
    for (QWidget* w : std::initializer_list<QWidget*>{txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFileCharge,
                                                      txtFirstEMI, txtRestEMI, txtStartOnDate, txtDays, txtCaseEndDate,
                                                      txtFine, txtGraceDays, cboChargesType, cboFineType, cboFrequency})
        setBackColor(w, oleColor(kFcRest));
    for (QWidget* w : std::initializer_list<QWidget*>{txtGName, txtGFatherName, txtGAddress, txtGPhone, txtDocument,
                                                      cboRelation})
        setBackColor(w, oleColor(kWhite));
    applyTabColors(1);

    // ---- tab order along the Enter path ----
    QList<QWidget*> order = {txtDate, txtPurchaseBillNo, txtAccount, cboLoanMaster, cboBrokerName, txtFinanceAmt,
                             cmdInterest, txtInterestAmt, txtNoOfInstallment, txtFileCharge, cboChargesType, txtFirstEMI,
                             txtRestEMI, cmdPaymentOptions, txtStartOnDate, txtDays, cboFrequency, txtCaseEndDate,
                             txtFine, cboFineType, txtGraceDays, cmdCalculate, cmdReset, Grid};
    for (int n = 1; n <= 30; ++n)
        order << txtOT[size_t(n)];
    order << cboRelation << txtGName << txtGFatherName << txtGAddress << txtGPhone << txtDocument << cmdNew << cmdPrint
          << cmdAttach << cmdDelete << cmdClose;
    // setTabOrder links two widgets at a time, so the chain is built from front to back. It serves
    // the Tab key; Enter follows the table in keyFor, and a field that moves has to move in both.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // The window starts idle, with the header and the terms disabled to match kNewCaption.
    // startNewEntry enables both and CleanBox disables them again.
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
    // A rule in keyFor or eventFilter takes effect only for a widget that has this filter, so a
    // new field must be added to the list above as well.
    for (QWidget* w : watched)
        w->installEventFilter(this);
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->installEventFilter(this);
    // The filter on the four frames catches their Show event, which is where each pop-up gets its
    // size and position.
    for (QFrame* f : {fraAccount, fraInterest, fraPayment, fraAttachements})
        f->installEventFilter(this);

    // Typed dates.
    CompleteTypedDate(txtDate, dtpDate, txtPurchaseBillNo, YearRule::ShortText, [this] { onDateEntered(); });
    // The typed dates have no entry in the Enter table of keyFor. Each is tied here to its date
    // box and to the field that follows it: txtDays for the start date and txtFine for the end
    // date.
    CompleteTypedDate(txtStartOnDate, dtpStartOn, txtDays, YearRule::ShortText);
    CompleteTypedDate(txtCaseEndDate, dtpCaseEndDate, txtFine, YearRule::ShortText);
    // A date edit returns no calendar when its pop-up is switched off. Otherwise a day picked
    // there is written into the text box, both for a click and for a choice by keyboard.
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
    // Captures the index by value so that each button keeps its own number, and sends all of them
    // to the one switch in cmdEdit_Click.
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
    // The focus moves on before the pop-up is hidden. Hiding a frame that still holds the focus
    // would make Qt choose the next widget itself.
    connect(cmdOK1, &QPushButton::clicked, this, [this] {
        txtStartOnDate->setFocus();
        fraPayment->hide();
    });
    connect(lblClose3, &QPushButton::clicked, fraPayment, &QWidget::hide);

    // The schedule and the interest calculator.
    connect(cmdCalculate, &QPushButton::clicked, this, [this] { runShowingErrors([this] { GenerateEMIChart(); }); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdReset_Click(); }); });
    // The Del column consists of ordinary cells whose text looks like a button, so a click there
    // is turned into the button action. Clicks in the other columns only select or edit.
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
    // Keeps the paying account's id from outliving its name. Reloading the list fires this too, so
    // GETAccountID1 has to look the id up again before it is used.
    connect(cboAccountName1, &QComboBox::currentTextChanged, this, [this] { txtAccountID1->clear(); });
    connect(LvAccount, &QTreeWidget::itemDoubleClicked, this, [this] { onAccountListEnter(); });
    // Four columns act like buttons; a click on the title or the path has no action here. The
    // clicked cell is made current first, so the mouse and the Enter path in keyFor work on the
    // same row.
    connect(Grid2, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == AttAdd || c == AttSee || c == AttGo || c == AttDel) {
            Grid2->setCurrentCell(r, c);
            Grid2_ButtonClick(r, c);
        }
    });
}

// ---- modes, pages and Esc ----

void frmCase::startNewEntry() {
    // A case left in the window (a loaded one included) is entered as a new case: the stored
    // keys of its instalments and attachments must not come with it.
    for (int r = 0; r < Grid->rowCount(); ++r)
        setGridCellText(r, GridRefID, QString());
    // Items may be missing in this grid, so each one is tested before its key is emptied.
    for (int r = 0; r < Grid2->rowCount(); ++r)
        if (QTableWidgetItem* it = Grid2->item(r, AttId))
            it->setText(QString());
    txtVoucherID->clear();
    // With no remembered type, the defaults of the loan type are filled in the next time the combo
    // is left, even if the same type stays selected.
    m_defaultsType.clear();
    fraParty->setEnabled(true);
    fraEMI->setEnabled(true);
    cmdNew->setText(kSaveCaption);
    // Must follow the enabling above, since a field inside a disabled frame cannot take the focus.
    // The caption is already kSaveCaption, so leaving the date will also copy it to the start
    // date.
    txtDate->setFocus();
}

// One button serves the whole entry and its caption decides what a click does. In idle mode it
// opens an entry, with any other caption it saves.
void frmCase::cmdNew_Click() {
    if (cmdNew->text() == kNewCaption) {
        startNewEntry();
        return;
    }
    // "&Save" and "&Update".
    GetSaveCase();
}

// Ends an entry without saving anything: it empties the fields, lists and photos, unlocks the
// terms, shows page 1 and returns the buttons and frames to idle.
void frmCase::CleanBox() {
    // Clearing a filled txtAccount fires textChanged at once, so onAccountTextChanged drops the
    // picked customer and reloads the list without a filter while this loop runs.
    for (QLineEdit* e : {txtReLoan, txtAccount, txtFinanceAmt, txtvchno, txtPurchaseBillNo})
        e->clear();
    cboRelation->setEditText(QString());
    for (QLineEdit* e : {txtGFatherName, txtInterestAmt, txtNoOfInstallment, txtFirstEMI, txtRestEMI, txtStartOnDate})
        e->clear();
    // The interval goes back to 1, the value it was created with, instead of to empty.
    txtDays->setText(QStringLiteral("1"));
    for (QLineEdit* e : {txtGName, txtGAddress, txtGPhone})
        e->clear();
    txtDocument->clear();
    for (QLineEdit* e : {txtCaseEndDate, txtFileCharge, txtFine, txtCashAmt, txtCardAmt, txtCardAmt2, txteWalletAmt,
                         txtChequeAmt, txtChequeNo, txtBankName, txtPhoto1, txtPhoto2, txtPhoto3, txtPhoto4})
        e->clear();
    // The customer's id goes with the customer's name.
    txtAccountID->clear();
    m_pickedAccount.clear();
    // A case with locked terms must not leave its locks on the fields of the next one.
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
    // Forgetting the type lets the next new case receive the loan type's defaults again.
    m_defaultsType.clear();
    // From here on the window counts as idle: the entry guard no longer reports an open entry and
    // Esc closes the window without asking.
    cmdNew->setText(kNewCaption);
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    fraParty->setEnabled(false);
    fraEMI->setEnabled(false);
    // Comes last because disabling the frames may take the focus from the field that had it. The
    // window is then ready for the next case with one key.
    cmdNew->setFocus();
}

// Freezes or frees everything that shapes the schedule. Text boxes become read-only rather than
// disabled, so their values can still be selected and copied, while the grid and the buttons are
// disabled.
void frmCase::setTermsLocked(bool locked) {
    // The flag is tested wherever the customer could change by another way: the New button and F3
    // of the customer box, the pick from the list, the name handed back by the account window and
    // the list that opens on focus.
    m_termsLocked = locked;
    cmdCalculate->setEnabled(!locked);
    Grid->setEnabled(!locked);
    for (QLineEdit* e : {txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFirstEMI, txtRestEMI, txtStartOnDate, txtDays})
        e->setReadOnly(locked);
    cmdInterest->setEnabled(!locked);
    cmdReset->setVisible(!locked);
    // The receipts belong to the customer the instalments are stored with: the customer stays too
    // (the save refuses a move of such instalments in any case).
    txtAccount->setReadOnly(locked);
    cmdEdit[0]->setEnabled(!locked);
    // A list that is open at this moment would still invite a pick, so it is closed with the lock.
    if (locked)
        fraAccount->hide();
}

bool frmCase::termsLocked() const { return m_termsLocked; }

// Goes back one step per call. An idle window closes; otherwise the first visible frame of the
// list is hidden and nothing more happens. Only when none of them is visible does the question
// appear, and Yes clears the entry but leaves the window open.
void frmCase::GetCloseForm() {
    if (cmdNew->text() == kNewCaption) {
        close();
        return;
    }
    for (QFrame* f : {fraAttachements, fraInterest, fraAccount, fraGurantor, fraPayment}) {
        if (f->isVisible()) {
            f->hide();
            return;
        }
    }
    if (Msg::box(QStringLiteral("Do You Want to Cancel Entry?"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("")) ==
        MsgResult::Yes)
        CleanBox();
}

// Paints the tab of the given page in one pair of colours and the other two with the pair
// reversed. Pages count from 1, hence i + 1 in the comparison.
void frmCase::applyTabColors(int page) {
    const QPushButton* tabs[] = {lblCaseDetail, lblBasicInfo, lblGurantor};
    for (int i = 0; i < 3; ++i) {
        auto* t = const_cast<QPushButton*>(tabs[i]);
        const bool shown = i + 1 == page;
        QPalette p = t->palette();
        p.setColor(QPalette::Button, oleColor(shown ? kFcTabBack : kFcTabText));
        p.setColor(QPalette::Window, oleColor(shown ? kFcTabBack : kFcTabText));
        p.setColor(QPalette::ButtonText, oleColor(shown ? kFcTabText : kFcTabBack));
        p.setColor(QPalette::WindowText, oleColor(shown ? kFcTabText : kFcTabBack));
        t->setPalette(p);
    }
}

// Expects 1, 2 or 3 and makes exactly that page visible. Any other number would hide all three,
// since each page is compared on its own.
void frmCase::showPage(int page) {
    applyTabColors(page);
    fraEMI->setVisible(page == 1);
    fraBasic->setVisible(page == 2);
    fraGurantor->setVisible(page == 3);
}

// ---- the small buttons ----

void frmCase::showAccountWindow(const QString& group, const QString& tag) {
    // No window means nothing to prepare, so the request ends here without a message.
    frmAccounts* w = ShowAccountForNew();
    if (!w)
        return;
    // An empty group leaves the account window's own choice of group in place.
    if (!group.isEmpty())
        w->cboAccountsGroupName->setCurrentIndex(w->cboAccountsGroupName->findText(group));
    // The tag tells the account window where its result goes. It has to be one of those the
    // constructor registered with HandBack, or the new name finds no way back here.
    w->setEntryFocus(tag);
}

// The request travels through the shared login state, so the mode and the name are both written
// before the account window is asked to load.
void frmCase::editAccount(const QString& name) {
    LoginState& ls = login();
    ls.OpenRecordMode = QStringLiteral("Ledger");
    ls.OpenRecordName = name;
    LoadAccountForUpdate();
}

// Handles the small buttons by number: 0 to 4 and 31 belong to the header, 5 and 6 to the
// attachment list, 7 to 14 to the payout accounts and 15 to 18 to the photos. Numbers without a
// case do nothing.
void frmCase::cmdEdit_Click(int index) {
    switch (index) {
    case 0:
        if (!m_termsLocked)
            showAccountWindow(QStringLiteral("CUSTOMERS"), QStringLiteral("NEWCASE"));
        break;
    // An empty customer box has nothing to edit, so the click is ignored.
    case 1:
        if (!txtAccount->text().isEmpty())
            editAccount(txtAccount->text());
        break;
    case 2:
        showAccountWindow(QString(), QStringLiteral("CASEACCOUNT1"));
        break;
    case 3:
        editAccount(cboAccountName1->currentText());
        break;
    case 4: {
        auto* w = showWindow<frmLoanMaster>(QStringLiteral("frmLoanMaster"));
        w->txtEntryFocus->setText(QStringLiteral("NEWCASE"));
        break;
    }
    // Opens the loan type currently selected in the combo. The tag is set only if a window comes
    // back, and it leads the result to the route that reloads the types.
    case 31: {
        LoginState& ls = login();
        ls.OpenRecordMode = QStringLiteral("Voucher");
        ls.OpenRecordName = cboLoanMaster->currentText();
        if (frmLoanMaster* w = LoadLoanMasterForUpdate())
            w->txtEntryFocus->setText(QStringLiteral("NEWCASE"));
        break;
    }
    // Adds one empty attachment row. Grid2Load calls this case as well, so rows made at the start
    // and rows added by the user have the same captions and flags.
    case 5: {
        Grid2->setUpdatesEnabled(false);
        const int r = Grid2->rowCount();
        Grid2->insertRow(r);
        const QString captions[7] = {QString(), QString(), QStringLiteral("Add"), QString(),
                                     QStringLiteral("See"), QStringLiteral("Go"), QStringLiteral("Del")};
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(captions[c]);
            // The title may be typed; the other cells are filled by the buttons.
            item->setFlags(c == AttTitle ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                         : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (!captions[c].isEmpty())
                item->setTextAlignment(Qt::AlignCenter);
            Grid2->setItem(r, c, item);
        }
        Grid2->setUpdatesEnabled(true);
        break;
    }
    case 6: {
        fraAttachements->hide();
        // Only rows with a path count, not rows that merely have a title. Of the eleven rows made
        // by Grid2Load, two with a file give "Attach = 2".
        int n = 0;
        for (int r = 0; r < Grid2->rowCount(); ++r)
            if (Grid2->item(r, AttPath) && !Grid2->item(r, AttPath)->text().isEmpty())
                ++n;
        if (n > 0)
            cmdAttach->setText(QStringLiteral("Attach = ") + QString::number(n));
        break;
    }
    case 7:
    case 9:
    case 11:
    case 13: {
        // The order follows the odd button numbers: 7, 9, 11 and 13 become 0 to 3, so button 11
        // gives (11 - 7) / 2 = 2 and the tag POSEWALLET.
        const char* tags[] = {"POSCARD1", "POSCARD2", "POSEWALLET", "POSBANKACCOUNT"};
        showAccountWindow(QStringLiteral("Bank Accounts"), QString::fromLatin1(tags[(index - 7) / 2]));
        break;
    }
    case 8:
    case 10:
    case 12:
    case 14: {
        // Same order as the tags above, for the even numbers: button 12 gives (12 - 8) / 2 = 2,
        // the eWallet combo.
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

void frmCase::LvLoadAccount() { LoadCaseCustomerList(LvAccount, txtAccount->text()); }

// Runs on each change of the box, whether typed or set by code. It drops the id as soon as the
// text stops matching the picked name and then narrows the list to the new text. Case is ignored:
// "city traders" still keeps the id picked for "City Traders".
void frmCase::onAccountTextChanged() {
    // The id belongs to the name it was picked with.
    if (txtAccount->text().compare(m_pickedAccount, Qt::CaseInsensitive) != 0) {
        txtAccountID->clear();
        m_pickedAccount.clear();
    }
    LvLoadAccount();
}

// Accepts the typed customer only if the lookup finds exactly one account. No match or several
// give a message, return the focus to the box and yield false. On success the stored spelling
// replaces the typed one.
bool frmCase::GetPickAccName() {
    const QuickNameLookup l = QuickEntryLists::findAccount(txtAccount->text());
    if (l.match != NameMatch::One) {
        Msg::exclamation(QuickEntryLists::nameRefusal(l, txtAccount->text(), QStringLiteral("Customer Name")),
                         QStringLiteral(""));
        txtAccount->setFocus();
        return false;
    }
    // Remembered before the name goes into the box: setText may fire onAccountTextChanged at once,
    // which then finds a matching name and keeps the pick.
    m_pickedAccount = l.account.accountName;
    txtAccount->setText(l.account.accountName);
    txtAccountID->setText(QString::number(l.account.accountId));
    // Giving the focus to the loan type also opens its drop-down, through the focus-in branch of
    // eventFilter.
    cboLoanMaster->setFocus();
    fraAccount->hide();
    return true;
}

// Takes the current row of the customer list, after a double click, after Enter in the list, or
// after Enter in the customer box with a highlighted row. An empty list, no current row or locked
// terms make it do nothing.
void frmCase::onAccountListEnter() {
    QTreeWidgetItem* it = LvAccount->currentItem();
    if (LvAccount->topLevelItemCount() == 0 || !it || m_termsLocked)
        return;
    // Id and name are copied out first, because setting the customer box reloads this list and the
    // item may not survive that.
    const QString id = it->text(0);
    const QString name = it->text(1);
    runShowingErrors([&] {
        m_pickedAccount = name;
        txtAccount->setText(name);
        txtAccountID->setText(id);
        fraAccount->hide();
        // The picked name still goes through the same lookup as a typed one, and the id that
        // remains is the one found there. A name shared by two accounts is therefore refused even
        // when picked from the list.
        GetPickAccName();
    });
}

// Looks the customer up again from the text in the box, by the same rule of exactly one match.
// Unlike GetPickAccName it moves no focus and leaves the text as typed. A failed lookup empties
// the id, so an old one cannot be used by mistake.
bool frmCase::GetAccountID() {
    const QuickNameLookup l = QuickEntryLists::findAccount(txtAccount->text());
    if (l.match != NameMatch::One) {
        txtAccountID->clear();
        Msg::exclamation(QuickEntryLists::nameRefusal(l, txtAccount->text(), QStringLiteral("Customer Name")),
                         QStringLiteral(""));
        return false;
    }
    m_pickedAccount = l.account.accountName;
    txtAccountID->setText(QString::number(l.account.accountId));
    return true;
}

// The same check for the paying account, whose name comes from the hidden combo. False means that
// the id box is empty and the user has seen the reason.
bool frmCase::GETAccountID1() {
    const QuickNameLookup l = QuickEntryLists::findAccount(cboAccountName1->currentText());
    if (l.match != NameMatch::One) {
        txtAccountID1->clear();
        Msg::exclamation(QuickEntryLists::nameRefusal(l, cboAccountName1->currentText(), QStringLiteral("Paying Account")),
                         QStringLiteral(""));
        return false;
    }
    txtAccountID1->setText(QString::number(l.account.accountId));
    return true;
}

void frmCase::LoadAllBroker() {
    // The names are read before the combo is cleared, so a failing read leaves the old list in
    // place. The other load functions keep the same order.
    const QStringList names = QuickEntryLists::agents();
    cboBrokerName->clear();
    cboBrokerName->addItems(names);
    cboBrokerName->setCurrentIndex(0);
}

void frmCase::LoadAllAccount1() {
    const QStringList names = CaseLists::payingAccounts();
    cboAccountName1->clear();
    cboAccountName1->addItems(names);
    // With no names the index is -1, Qt's value for no selection; otherwise the first account is
    // proposed.
    cboAccountName1->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void frmCase::LoadAllBank() {
    const QStringList names = CaseLists::payoutAccounts();
    // One list serves all four payout combos. Reloading moves each of them back to the first
    // account, whatever was selected before.
    for (QComboBox* c : {cboBankAccountName, cboCardAccountName1, cboCardAccountName2, cboeWalletAccountName}) {
        c->clear();
        c->addItems(names);
        c->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
}

// Enter on the agent goes to the first field of the page that is shown. On page 1 that is the
// finance amount, on page 2 the first scheme field if the loan type has one. In other cases the
// focus stays where it is.
void frmCase::onBrokerEnter() {
    if (fraEMI->isVisible())
        txtFinanceAmt->setFocus();
    else if (txtOT[1]->isVisible())
        txtOT[1]->setFocus();
}

// ---- loan type and scheme fields ----

void frmCase::LoadLoanMaster() {
    const QStringList names = CaseLists::loanTypeNames();
    cboLoanMaster->clear();
    cboLoanMaster->addItems(names);
    cboLoanMaster->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

// Fetches the id and the number of scheme fields of the selected type. A name that is not found
// returns early and leaves both values as they were.
void frmCase::GETLoanMasterID() {
    const std::optional<CaseLoanType> t = CaseLists::findLoanType(cboLoanMaster->currentText());
    if (!t)
        return;
    txtLoanMasterID->setText(t->id);
    // GetLoadTxtField works from this count, so this function has to run before it whenever the
    // type has changed.
    LoanFieldCount = t->noOfFields;
}

void frmCase::GETLoanMasterAddField() {
    // The type is read anew on each call, so captions and defaults follow the stored loan type. An
    // unknown name changes nothing.
    const std::optional<CaseLoanType> t = CaseLists::findLoanType(cboLoanMaster->currentText());
    if (!t)
        return;
    // All thirty captions are set, including those of hidden fields. Labels count from 1 and the
    // stored captions from 0, so label 1 gets caption 0.
    for (int n = 1; n <= 30; ++n)
        lblField[size_t(n)]->setText(t->caption[size_t(n - 1)]);
    // The defaults fill a new case when its type is chosen; leaving the combo again on the same
    // type keeps what the user has typed since.
    if (cmdNew->text() != kSaveCaption || t->name == m_defaultsType)
        return;
    // Remembered before the boxes are filled. Leaving the combo again on this type returns above
    // and keeps typed amounts, while changing to another type overwrites all seven boxes with that
    // type's defaults.
    m_defaultsType = t->name;
    txtFinanceAmt->setText(plainNumber(t->defaults[0]));
    txtInterestAmt->setText(plainNumber(t->defaults[1]));
    txtNoOfInstallment->setText(plainNumber(t->defaults[2]));
    txtFileCharge->setText(plainNumber(t->defaults[3]));
    // The first and the remaining instalments start from the same default, number 4, so six stored
    // values fill seven boxes.
    txtFirstEMI->setText(plainNumber(t->defaults[4]));
    txtRestEMI->setText(plainNumber(t->defaults[4]));
    txtFine->setText(plainNumber(t->defaults[5]));
}

// Shows as many scheme fields as the loan type uses. A count of 12 shows fields 1 to 12 and hides
// 13 to 30, and 0 hides them all.
void frmCase::GetLoadTxtField() {
    // The count is held as text and must turn out a whole number from 0 to 30. For 31, -1 or 2.5
    // the fields keep their present visibility. The range is tested first, so the conversion to
    // int cannot overflow.
    const double n = Val(LoanFieldCount);
    if (n < 0 || n > 30 || n != double(int(n)))
        return;
    for (int i = 1; i <= 30; ++i) {
        txtOT[size_t(i)]->setVisible(i <= int(n));
        lblField[size_t(i)]->setVisible(i <= int(n));
    }
}

// Enter fills in the captions and defaults and moves on to the agent. That move takes the focus
// from the combo, and the resulting focus-out runs onLoanMasterLeft, which fetches the id and the
// field count.
void frmCase::onLoanMasterEnter() {
    if (cmdNew->text() == kSaveCaption)
        GETLoanMasterAddField();
    GetLoadTxtField();
    cboBrokerName->setFocus();
}

// Runs whenever the combo is really left, by key or mouse. The id and count come first because
// GetLoadTxtField depends on the count. Defaults belong to a new case only, so a loaded case keeps
// its stored amounts.
void frmCase::onLoanMasterLeft() {
    GETLoanMasterID();
    if (cmdNew->text() == kSaveCaption)
        GETLoanMasterAddField();
    GetLoadTxtField();
}

// ---- dates ----

void frmCase::datepickaa() {
    try {
        // A failing read is shown here and goes no further, so the constructor continues and the
        // date boxes keep their own limits.
        const auto [start, end] = CaseLists::financialYear();
        // A missing date or a year that ends before it starts is not used as a range.
        if (!start.isValid() || !end.isValid() || end < start)
            return;
        dtpDate->setDateRange(start, end);
        // Only the lower limit comes from the financial year. Instalments may well begin after the
        // year has ended, so the upper end stays open.
        dtpStartOn->setDateRange(start, QDate(9999, 12, 31));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmCase::datepicker() {
    dtpDate->setDate(QDate::currentDate());
    // Takes the date back from the date box rather than from the clock, so the text shows what the
    // box accepted.
    txtDate->setText(formatDate(dtpDate->date()));
}

// Shows the weekday after the date has been completed, such as "(Mon)". The English locale is
// named explicitly so that the label does not change with the system language.
void frmCase::onDateEntered() {
    lblDay->setText(QLatin1Char('(') + QLocale(QLocale::English).dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                    QLatin1Char(')'));
}

// In a new case the start date follows the case date each time the date field is left, which also
// replaces a start date typed earlier. A loaded case keeps its own start date. The text and the
// date box are set together so that they agree.
void frmCase::onDateLeft() {
    if (cmdNew->text() != kSaveCaption)
        return;
    txtStartOnDate->setText(formatDate(dtpDate->date()));
    dtpStartOn->setDate(dtpDate->date());
}

// ---- case number and new keys ----

void frmCase::GetVchNo() { txtvchno->setText(plainNumber(CaseLists::nextVchNo(txtTranType->text()))); }

void frmCase::Getida() { txtVoucherID->setText(QString::number(CaseLists::nextVoucherId())); }

void frmCase::GetRefIda() { txtRefID->setText(QString::number(CaseLists::nextRefId())); }

// ---- attachments and photos ----

void frmCase::Grid2Load() {
    Grid2->setRowCount(0);
    Grid2->setUpdatesEnabled(false);
    // Eleven empty rows are ready from the start, made by the same code as the button that adds a
    // row.
    for (int i = 0; i < 11; ++i)
        cmdEdit_Click(5);
    Grid2->setUpdatesEnabled(true);
}

void frmCase::cmdAttach_Click() {
    // The list keeps the files chosen for this case until the case is saved or cleared.
    fraAttachements->show();
    Grid2->setFocus();
}

// Carries out one of the four cell buttons, for a click as well as for Enter. The row is checked
// first because the current row is -1 when the grid has no current cell.
void frmCase::Grid2_ButtonClick(int row, int column) {
    if (row < 0 || row >= Grid2->rowCount())
        return;
    try {
        switch (column) {
        case AttAdd: {
            const QString file = fcChooser()(this, QStringLiteral("Select File"), kFcFileFilter);
            // An empty name means the dialog was cancelled, and the row keeps what it had.
            if (file.isEmpty())
                return;
            // The file's own name becomes the title and replaces one typed earlier. It can be
            // edited afterwards, while the path cell cannot.
            Grid2->item(row, AttTitle)->setText(QFileInfo(file).fileName());
            Grid2->item(row, AttPath)->setText(file);
            break;
        }
        case AttSee: {
            // A row without a path has nothing to open, so the button does nothing there.
            const QString path = Grid2->item(row, AttPath) ? Grid2->item(row, AttPath)->text() : QString();
            if (!path.isEmpty())
                fcOpener()(path);
            break;
        }
        case AttGo: {
            // The folder that holds the row's file.
            const QString path = Grid2->item(row, AttPath) ? Grid2->item(row, AttPath)->text() : QString();
            if (!path.isEmpty())
                fcOpener()(QFileInfo(path).absolutePath());
            break;
        }
        case AttDel:
            // Removes the row from the list. The file itself on the disk is not touched.
            Grid2->removeRow(row);
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

// Photos count from 1 to 4. Any other number gives null, which choosePhoto tests before doing
// anything.
QLineEdit* frmCase::photoPath(int n) const {
    QLineEdit* paths[] = {txtPhoto1, txtPhoto2, txtPhoto3, txtPhoto4};
    return n >= 1 && n <= 4 ? paths[n - 1] : nullptr;
}

QLabel* frmCase::photoBox(int n) const {
    QLabel* boxes[] = {imgPhoto1, imgPhoto2, imgPhoto3, imgPhoto4};
    return n >= 1 && n <= 4 ? boxes[n - 1] : nullptr;
}

// Loads a photo into box n and keeps its path in the matching hidden field. The picture and the
// path change together or not at all.
void frmCase::choosePhoto(int n) {
    QLabel* box = photoBox(n);
    QLineEdit* path = photoPath(n);
    if (!box || !path)
        return;
    try {
        const QString file = fcChooser()(this, QStringLiteral("Select File"), kFcFileFilter);
        if (file.isEmpty())
            return;
        // The picture is loaded before anything is stored. The filter also allows all files, and
        // one that Qt cannot read as a picture leaves the old photo and path standing.
        const QPixmap picture(file);
        if (picture.isNull())
            return;
        // Fits the picture into the box's present size without distorting it, so one side may stay
        // shorter than the box.
        box->setPixmap(picture.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        path->setText(file);
    } catch (...) {
    }
}

// ---- grid helpers ----

int frmCase::GridAddItem() {
    // The old row count is the index of the new last row, and it is returned so the caller can
    // fill that row.
    const int r = Grid->rowCount();
    Grid->insertRow(r);
    for (int c = 0; c < 6; ++c) {
        auto* item = new QTableWidgetItem(c == GridDel ? QStringLiteral("Del") : QString());
        // The instalment number and the Del cell cannot be edited by hand. The other cells keep
        // the default flags of a table item, which allow editing.
        if (c == GridNo || c == GridDel)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (c != GridRefID)
            item->setTextAlignment(Qt::AlignCenter);
        Grid->setItem(r, c, item);
    }
    return r;
}

// A cell without an item reads as empty text, so callers need not test for null.
QString frmCase::GridCellText(int row, int column) const {
    const QTableWidgetItem* it = Grid->item(row, column);
    return it ? it->text() : QString();
}

// Writes into the existing item and so keeps its flags. Only a missing item is created, with the
// default flags and the same centring that GridAddItem uses.
void frmCase::setGridCellText(int row, int column, const QString& text) {
    if (QTableWidgetItem* it = Grid->item(row, column)) {
        it->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    if (column != GridRefID)
        item->setTextAlignment(Qt::AlignCenter);
    Grid->setItem(row, column, item);
}

// Spreads the five visible columns over the width of the grid in fixed proportions. The weights
// add up to 8700, so a viewport of 870 pixels gives 140, 280, 200, 200 and 50.
void frmCase::GridColForceFit() {
    const int widths[] = {0, 1400, 2800, 2000, 2000, 500};
    int total = 0;
    for (int c = 1; c < 6; ++c)
        total += widths[c];
    const int available = Grid->viewport()->width();
    // Before the window is laid out there may be no width to share, and the columns keep the sizes
    // they have.
    if (available <= 0)
        return;
    // The multiplication comes before the division on purpose: in whole numbers 870 / 8700 would
    // already be 0. Rounding down can leave a few pixels free at the right edge.
    for (int c = 1; c < 6; ++c)
        Grid->setColumnWidth(c, available * widths[c] / total);
}

// ---- keys and focus ----

bool frmCase::amountEnter(QLineEdit* box, const QString& field, QWidget* next) {
    // An amount that readAmountBox does not accept keeps the focus in its box. True is returned
    // either way, because the key has been dealt with.
    if (!readAmountBox(box, field))
        return true;
    next->setFocus();
    return true;
}

// Decides what a key does in a given field and returns true when the key is used up. Fields with
// keys besides Enter come first, each returning false for keys it does not know so that normal
// typing goes on. After them only Enter matters.
bool frmCase::keyFor(QObject* watched, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtPurchaseBillNo) {
        if (enter) {
            txtAccount->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            // F3 allows another voucher number, with the present one proposed. Cancelling or an
            // empty answer leaves it unchanged.
            const std::optional<QString> answer =
                Msg::input(QStringLiteral("Enter Voucher No."), QStringLiteral("Vch No."), plainNumber(Val(txtvchno->text())));
            if (answer && !answer->isEmpty())
                txtvchno->setText(*answer);
            return true;
        }
        return false;
    }
    if (watched == txtAccount) {
        if (enter) {
            // Enter prefers the row highlighted for the typed text. Without one, the text itself
            // has to name exactly one account, and an empty box simply keeps the focus.
            if (highlightedPick(txtAccount->text(), LvAccount))
                onAccountListEnter();  // a partly typed name takes the row the list highlights
            else if (!txtAccount->text().isEmpty())
                GetPickAccName();
            return true;
        }
        if (key == Qt::Key_F1) {
            if (!txtAccount->text().isEmpty())
                editAccount(txtAccount->text());
            return true;
        }
        // Moves from the box into the open list and makes the first row current if none is, so
        // Enter can pick at once. The key is used up even when the list is closed.
        if (key == Qt::Key_Down) {
            if (fraAccount->isVisible()) {
                LvAccount->setFocus();
                if (!LvAccount->currentItem() && LvAccount->topLevelItemCount() > 0)
                    LvAccount->setCurrentItem(LvAccount->topLevelItem(0));
            }
            return true;
        }
        if (key == Qt::Key_F3) {
            if (!m_termsLocked)
                showAccountWindow(QStringLiteral("CUSTOMERS"), QStringLiteral("NEWCASE"));
            return true;
        }
        return false;
    }
    if (watched == LvAccount && enter) {
        onAccountListEnter();
        return true;
    }
    if (watched == cboLoanMaster) {
        if (enter) {
            onLoanMasterEnter();
            return true;
        }
        // F3 opens the loan type window with the tag whose route reloads this combo.
        if (key == Qt::Key_F3) {
            auto* w = showWindow<frmLoanMaster>(QStringLiteral("frmLoanMaster"));
            w->txtEntryFocus->setText(QStringLiteral("NEWCASE"));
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
    // From here on only Enter has a meaning, so other keys go on to the widget at once.
    if (!enter)
        return false;
    // Enter presses these two buttons, which makes them steps on the keyboard path: one opens the
    // interest calculator, the other the payout split.
    if (watched == cmdInterest || watched == cmdPaymentOptions) {
        static_cast<QToolButton*>(watched)->click();
        return true;
    }
    if (watched == txtFinanceAmt) {
        // The finance amount may not be passed over with Enter: an empty box keeps the focus,
        // though Tab or the mouse can still leave it.
        if (!txtFinanceAmt->text().isEmpty())
            amountEnter(txtFinanceAmt, QStringLiteral("Finance Amount"), cmdInterest);
        return true;
    }
    // One step of the Enter path. If amountField is set, the field must be a QLineEdit, since the
    // loop below casts it to one, and its amount is checked before the focus moves on. Null means
    // the focus moves without a check.
    struct Move {
        QObject* from;
        QWidget* to;
        const char* amountField;  // the box holds an amount of this name
    };
    // Shows the order in which Enter walks through the terms, the guarantor, the calculator and
    // the payout split. From the frequency it goes straight to the fine and passes over
    // txtCaseEndDate. The table is built on each call because it holds this window's own widgets.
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
    if (watched == cboYears) {
        // The last input of the calculator: Enter here runs the calculation instead of only moving
        // on.
        CalculateCaseInterest();
        return true;
    }
    // Enter is used up in the documents box, so it neither starts a new line nor moves the focus.
    // Tab leads out of the box.
    if (watched == txtDocument)
        return true;
    for (int n = 1; n <= 30; ++n) {
        if (watched == txtOT[size_t(n)]) {
            // Follows the tab order and skips hidden fields. With twelve fields in use, Enter on
            // the twelfth goes on to the next visible and enabled widget after the scheme fields.
            focusNextChild();
            return true;
        }
    }
    // Lets the keyboard delete an instalment in the same way as a click on its Del cell. In the
    // other columns Enter is left to the grid.
    if (watched == Grid && Grid->currentColumn() == GridDel && Grid->currentRow() >= 0) {
        Grid_ButtonClick(Grid->currentRow(), GridDel);
        return true;
    }
    if (watched == Grid2) {
        const int c = Grid2->currentColumn();
        if (c == AttAdd || c == AttSee || c == AttGo || c == AttDel) {
            Grid2_ButtonClick(Grid2->currentRow(), c);
            return true;
        }
    }
    return false;
}

// Receives the events of all the watched widgets. Only a key press that keyFor has used is stopped
// here; every other event goes on to its widget after the window has reacted.
bool frmCase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl or Alt are left alone, so shortcuts such as Alt+C for a button
        // still work in any field.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        bool handled = false;
        // Exceptions must not run through Qt's event handling, so an error is shown here. The key
        // then counts as used and is not delivered as well.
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
        // A key held down sends repeated releases. Calculating only on the real one avoids running
        // the work for each repeat.
        if (k->isAutoRepeat())
            break;
        // The amounts are worked out on release because the field has already taken in the key by
        // then; on the press it would still hold the old value.
        if (watched == cboChargesType)
            runShowingErrors([this] { GetCalculateEMI(); });
        else if (watched == txtFirstEMI)
            runShowingErrors([this] { CalculateRestEMI(); });
        else if (watched == txtFinanceAmt)
            runShowingErrors([this] { txtFinanceAmt_KeyUp(); });
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // True when the focus merely comes back from a drop-down or from another window. The user
        // has not entered the field anew, so no number is fetched and no list opens.
        const bool returning = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        auto* w = qobject_cast<QWidget*>(watched);
        if (watched == txtPurchaseBillNo) {
            // Each real entry into the field during a new case fetches the next free number and
            // overwrites what stood there. A loaded case, or one with a value in txtReLoan, keeps
            // its number.
            if (!returning && Val(txtReLoan->text()) == 0 && cmdNew->text() == kSaveCaption) {
                runShowingErrors([this] {
                    GetVchNo();
                    txtPurchaseBillNo->setText(plainNumber(Val(txtvchno->text())));
                });
            }
            SelectAllText(txtPurchaseBillNo);
        } else if (watched == txtAccount) {
            // Showing the frame fires its Show event, which positions the list under this box.
            // With locked terms there is nothing to pick, so the list stays closed.
            if (!m_termsLocked)
                fraAccount->show();
            SelectAllText(txtAccount);
            setBackColor(txtAccount, oleColor(kWhite));
        } else if (watched == txtDate) {
            SelectAllText(txtDate);
        } else if (watched == cboLoanMaster) {
            // Opens the list when the user arrives at the combo. Closing the list gives the focus
            // back with the popup reason, and without this test it would open again straight away.
            if (!returning && cboLoanMaster->count() > 0)
                cboLoanMaster->showPopup();
        } else if (watched == txtCashAmt) {
            SelectAllText(txtCashAmt);
        } else if (w && (watched == txtFinanceAmt || watched == txtInterestAmt || watched == txtNoOfInstallment ||
                         watched == txtFirstEMI || watched == txtRestEMI || watched == txtDays || watched == txtGName ||
                         watched == txtGAddress || watched == txtGPhone || watched == txtDocument ||
                         watched == txtStartOnDate || watched == txtCaseEndDate || watched == txtTempAmt ||
                         watched == txtInterestRate || watched == txtPeriod || watched == txtTempIntAmt)) {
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
            // Opening the combo's own list also takes the focus away, but the type is not chosen
            // yet. The work for a chosen type waits until the combo is really left.
            if (reason != Qt::PopupFocusReason && !(cboLoanMaster->view() && cboLoanMaster->view()->isVisible()))
                runShowingErrors([this] { onLoanMasterLeft(); });
        } else if (watched == txtDate) {
            // Switching to another window does not count as leaving the date, so the start date is
            // not overwritten by it.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                onDateLeft();
        } else if (watched == txtAccount) {
            setBackColor(txtAccount, oleColor(kFcRest));
        } else if (w && (watched == txtFinanceAmt || watched == txtInterestAmt || watched == txtNoOfInstallment ||
                         watched == txtFirstEMI || watched == txtRestEMI || watched == txtDays || watched == txtGName ||
                         watched == txtGAddress || watched == txtGPhone || watched == txtDocument ||
                         watched == txtFileCharge || watched == txtFine || watched == txtGraceDays ||
                         watched == txtStartOnDate || watched == txtCaseEndDate)) {
            setBackColor(w, oleColor(kFcRest));
        } else if (w && (watched == cboChargesType || watched == cboFineType || watched == cboFrequency)) {
            // While the drop-down of one of these combos is open the field still counts as active
            // and keeps its colour.
            if (reason != Qt::PopupFocusReason)
                setBackColor(w, oleColor(kFcRest));
        }
        break;
    }
    case QEvent::Resize:
        if (watched == Grid->viewport())
            GridColForceFit();
        break;
    case QEvent::Show: {
        // A pop-up opens above everything, whole, near the field it belongs to.
        auto* f = qobject_cast<QFrame*>(watched);
        if (f && (f == fraAccount || f == fraInterest || f == fraPayment || f == fraAttachements)) {
            // The frame is sized first, because the placing below works with its width and height.
            f->adjustSize();
            QPoint at;
            if (f == fraAccount)
                at = txtAccount->mapTo(this, QPoint(0, txtAccount->height()));
            else if (f == fraInterest)
                at = cmdInterest->mapTo(this, QPoint(0, cmdInterest->height()));
            else
                at = QPoint((width() - f->width()) / 2, (height() - f->height()) / 3);
            // Keeps the pop-up inside the window. With a window 1000 wide and a frame of 700, a
            // wanted x of 450 becomes 300. The inner maximum covers a frame wider than the window:
            // the upper limit is then 0 and not negative, as std::clamp requires.
            at.setX(std::clamp(at.x(), 0, std::max(0, width() - f->width())));
            at.setY(std::clamp(at.y(), 0, std::max(0, height() - f->height())));
            f->move(at);
            // Brings the frame above its sibling widgets, which would otherwise cover it.
            f->raise();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- opening ----

frmCase* ShowNewCase() {
    auto* w = showWindow<frmCase>(QStringLiteral("frmCase"));
    // The window is fitted to the work area only where a host exists; without one it keeps its own
    // size.
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    // Starts the entry at once, so the window that is returned already stands in new-case mode
    // with its date field ready for typing.
    w->startNewEntry();
    return w;
}

}  // namespace hv
