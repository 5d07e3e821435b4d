/*
 * Builds and drives the entry window for old cases on top of CaseWindowBase, which supplies the
 * frame, the modes and the shared loading. The constructor builds the widgets, connects them, and
 * then fills the lists and dates. From then on eventFilter receives the keys and focus changes of
 * the watched boxes, hands key presses to keyFor, and so leads the user along the Enter path. The
 * ids behind the visible names live in hidden boxes: changing the customer's name drops its id,
 * and leaving the loan type looks its ids up again. CleanBox empties the window after a case and
 * returns it to idle, and ShowOldCase opens the window and starts a new entry.
 */
#include "cases/frmOldCase.h"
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
#include "masters/AccountLoader.h"
#include "masters/HandBack.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

// Colours of the window (OLE numbers).
constexpr quint32 kOcTermsRest = 16709619;  // the boxes of the terms at rest
constexpr quint32 kOcHeadRest = 15925246;   // the customer, narration and loan type at rest
// Handed to styleScheduleGrid as the raw number, while the other two go through oleColor first.
constexpr quint32 kOcGridLines = 11246491;

// Names a widget and hands it back, so that creating, naming and assigning fit in one expression.
// The object name is what findChild and style sheets go by, so it is more than a label.
template <class T>
T* ocNamed(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QLabel* ocCaption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// The shared loader fills the first columns of the schedule by the base's positions.
static_assert(int(frmOldCase::GridRefID) == CaseWindowBase::StoredRefID &&
              int(frmOldCase::GridNo) == CaseWindowBase::StoredNo &&
              int(frmOldCase::GridAmount) == CaseWindowBase::StoredAmount &&
              int(frmOldCase::GridDueDate) == CaseWindowBase::StoredDueDate &&
              int(frmOldCase::GridChqNo) == CaseWindowBase::StoredChqNo);

}  // namespace

frmOldCase::frmOldCase(QWidget* parent) : CaseWindowBase(parent) {
    setWindowTitle(QStringLiteral("OLD CASE"));
    // A name of no account is refused without a message.
    m_silentUnknownCustomer = true;
    // wire connects the widgets and the loads below fill them, so they all have to exist first.
    buildUi();
    wire();

    // Load, in the order of the window's Load.
    move(0, 0);
    // Index 1 is "Day" and, on the next line, index 0 is "Paid", by the order in which
    // buildTermsPage adds the items. Reordering those lists changes the defaults.
    cboFrequency->setCurrentIndex(1);
    cboChargesType->setCurrentIndex(0);
    cboYears->setCurrentIndex(0);
    PaintListViewStripes(LvAccount, kWhite, kRestColor);
    LvLoadAccount();
    // Each list is loaded under its own error handler, so that a failure with the loan types does
    // not keep the agents from loading.
    runShowingErrors([this] { LoadLoanMaster(); });
    runShowingErrors([this] { LoadAllBroker(); });
    // The range comes before the day: datepicker then proposes its date on a picker already
    // limited to the financial year.
    datepickaa();
    datepicker();

    // Hand-backs of the account window.
    routeCustomerHandBack(QStringLiteral("OLDCASEACCOUNT"));
    routeAgentHandBack(QStringLiteral("OLDCASEBROKER"));
    followAccounts({}, {});

    WindowKeys::install(this, [this] { GetCloseForm(); });
    // The entry counts as open in every mode but idle, so the guard has nothing to hold once
    // CleanBox has run. The mode is read when the guard asks, not when it is installed.
    EntryGuard::install(this, [this] { return caseMode() != CaseMode::Idle; });
}

frmOldCase::~frmOldCase() = default;

void frmOldCase::saveEntry() { GetSaveRecord(); }

// ---- building the window, one builder per frame ----

void frmOldCase::buildUi() {
    // The two pages lie one above the other.
    buildFrame(false);
    // The position in this list is the page number used elsewhere: showPage(1) is fraEMI and
    // showPage(2) is fraBasic. buildFrame must have created the frames and tab buttons by now,
    // since their pointers are taken here.
    setPages({{lblCaseDetail, fraEMI}, {lblBasicInfo, fraBasic}});

    // ---- pop-ups: the customer list and the attachments panel (inert) ----
    QVBoxLayout* al = buildCustomerPopup({true, 11000, 3500});
    al->addWidget(new QLabel(QStringLiteral("(Press Alt + L : View Ledger) (F3:Add New) "), fraAccount));
    buildAttachmentsPanel(false);

    buildHiddenFields();
    buildScheduleGrid();
    // fraInterest comes from buildHiddenFields, so this list can only be given after it. finishUi
    // goes last because it colours and chains widgets from all the builders.
    setEscPopups({fraAttachements, fraInterest, fraAccount});
    finishUi();
}

void frmOldCase::buildTopButtons(QVBoxLayout* root) {
    cmdNew = ocNamed(new QPushButton(kNewCaption, this), QStringLiteral("cmdNew"));
    cmdDelete = ocNamed(new QPushButton(QStringLiteral("Delete"), this), QStringLiteral("cmdDelete"));  // "L" is Calculate's, "E" Update's
    cmdPrint = ocNamed(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("cmdPrint"));
    cmdAttach = ocNamed(new QPushButton(QStringLiteral("Attach"), this), QStringLiteral("cmdAttach"));
    cmdClose = ocNamed(new QPushButton(QStringLiteral("Cl&ose"), this), QStringLiteral("cmdClose"));
    // The window opens without a stored case, so there is nothing yet to delete or print.
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("OLD CASE"), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 4);
    title->setFont(tf);
    top->addWidget(title);
    top->addStretch();
    for (QPushButton* b : {cmdNew, cmdDelete, cmdPrint, cmdAttach, cmdClose}) {
        // Sizes are written in twips, 1440 to the inch, and converted at the point of use; 1300 is
        // about 0.9 inch.
        b->setMinimumWidth(pxFromTwips(1300));
        top->addWidget(b);
    }
    root->addLayout(top);

    // The gaps are deliberate to keep: the index is the button's identity and reaches
    // cmdEdit_Click unchanged. wire lists the same six numbers, so a new button has to be added in
    // both loops.
    for (int i : {0, 1, 4, 5, 6, 31}) {
        auto* b = ocNamed(new QToolButton(this), QStringLiteral("cmdEdit_%1").arg(i));
        // Keeps the small buttons out of the tab order and stops a click from taking the focus out
        // of the box beside them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        const bool isNew = i == 0 || i == 4;
        b->setIcon(style()->standardIcon(isNew ? QStyle::SP_FileIcon : QStyle::SP_FileDialogDetailedView));
        b->setToolTip(isNew ? QStringLiteral("New") : QStringLiteral("Edit"));
        cmdEdit[size_t(i)] = b;
    }
}

void frmOldCase::buildHeader(QVBoxLayout* root) {
    fraParty = ocNamed(new QFrame(this), QStringLiteral("fraParty"));
    fraParty->setFrameShape(QFrame::StyledPanel);
    txtDate = ocNamed(new QLineEdit(fraParty), QStringLiteral("txtDate"));
    txtDate->setMaximumWidth(pxFromTwips(1600));
    // Holds the case date as a value, while txtDate holds the text the user sees and types.
    // CompleteTypedDate, set up in wire, ties the two together.
    dtpDate = ocNamed(new DateBox(fraParty), QStringLiteral("dtpDate"));
    dtpDate->setFocusPolicy(Qt::NoFocus);
    dtpDate->hide();  // lies behind the box
    lblDay = ocNamed(new QLabel(fraParty), QStringLiteral("lblDay"));
    txtPurchaseBillNo = ocNamed(new QLineEdit(fraParty), QStringLiteral("txtPurchaseBillNo"));
    txtPurchaseBillNo->setMaximumWidth(pxFromTwips(2000));
    txtAccount = ocNamed(new QLineEdit(fraParty), QStringLiteral("txtAccount"));
    txtAccount->setMinimumWidth(pxFromTwips(3600));
    lblPartyGSTNo[0] = ocNamed(new QLabel(QStringLiteral("City : "), fraParty), QStringLiteral("lblPartyGSTNo_0"));
    lblPartyBal = ocNamed(new QLabel(QStringLiteral("Balance :"), fraParty), QStringLiteral("lblPartyBal"));
    lblPartyPANNo = ocNamed(new QLabel(QStringLiteral("Mobile : "), fraParty), QStringLiteral("lblPartyPANNo"));
    cboLoanMaster = ocNamed(new QComboBox(fraParty), QStringLiteral("cboLoanMaster"));
    cboLoanMaster->setMinimumWidth(pxFromTwips(3000));
    txtNarration = ocNamed(new QLineEdit(fraParty), QStringLiteral("txtNarration"));
    lblCaseDetail = ocNamed(new QPushButton(QStringLiteral("&1. Case Details"), fraParty), QStringLiteral("lblCaseDetail"));
    lblBasicInfo = ocNamed(new QPushButton(QStringLiteral("&2 Basic Info"), fraParty), QStringLiteral("lblBasicInfo"));
    styleTabLabels({lblCaseDetail, lblBasicInfo});
    // These four were created as children of the window and move into the frame that lays them
    // out. buildTopButtons therefore has to run before this builder.
    for (int i : {0, 1, 4, 31})
        cmdEdit[size_t(i)]->setParent(fraParty);
    auto* hg = new QGridLayout(fraParty);
    hg->addWidget(ocCaption(QStringLiteral("Date"), fraParty), 0, 0);
    hg->addLayout(lineOf({txtDate, lblDay}), 0, 1);
    hg->addWidget(ocCaption(QStringLiteral("Case No."), fraParty), 0, 2);
    hg->addWidget(txtPurchaseBillNo, 0, 3);
    hg->addWidget(ocCaption(QStringLiteral("Customer Name "), fraParty), 1, 0);
    hg->addLayout(fieldRow(txtAccount, {cmdEdit[0], cmdEdit[1]}), 1, 1);
    hg->addLayout(lineOf({lblPartyGSTNo[0], lblPartyPANNo, lblPartyBal}), 1, 2, 1, 2);
    hg->addWidget(ocCaption(QStringLiteral("Loan Type"), fraParty), 2, 0);
    hg->addLayout(fieldRow(cboLoanMaster, {cmdEdit[4], cmdEdit[31]}), 2, 1);
    hg->addWidget(ocCaption(QStringLiteral("Narration / Notes :"), fraParty), 2, 2);
    hg->addWidget(txtNarration, 2, 3);
    hg->addLayout(lineOf({lblCaseDetail, lblBasicInfo}), 3, 0, 1, 4);
    hg->setColumnStretch(1, 1);
    hg->setColumnStretch(3, 1);
    root->addWidget(fraParty);
}

void frmOldCase::buildTermsPage(QWidget* pages) {
    fraEMI = ocNamed(new QFrame(pages), QStringLiteral("fraEMI"));
    fraEMI->setFrameShape(QFrame::StyledPanel);
    // The boxes must be children of fraEMI itself: eventFilter recognises them by that parent when
    // it changes their colour and selects their text on entry.
    auto box = [this](const QString& name) {
        auto* e = ocNamed(new QLineEdit(fraEMI), name);
        e->setMinimumWidth(pxFromTwips(1100));
        return e;
    };
    txtFinanceAmt = box(QStringLiteral("txtFinanceAmt"));
    txtInterestAmt = box(QStringLiteral("txtInterestAmt"));
    txtNoOfInstallment = box(QStringLiteral("txtNoOfInstallment"));
    txtFileCharge = box(QStringLiteral("txtFileCharge"));
    cboChargesType = ocNamed(new QComboBox(fraEMI), QStringLiteral("cboChargesType"));
    cboChargesType->addItems({QStringLiteral("Paid"), QStringLiteral("Adjustment"), QStringLiteral("Pending")});
    txtFirstEMI = box(QStringLiteral("txtFirstEMI"));
    txtStartOnDate = box(QStringLiteral("txtStartOnDate"));
    txtDays = ocNamed(new QLineEdit(QStringLiteral("1"), fraEMI), QStringLiteral("txtDays"));
    txtDays->setMaximumWidth(pxFromTwips(700));
    cboFrequency = ocNamed(new QComboBox(fraEMI), QStringLiteral("cboFrequency"));
    // The order matters, because the constructor chooses the starting unit by its index.
    cboFrequency->addItems({QStringLiteral("Month"), QStringLiteral("Day")});
    txtReceiptAmt = box(QStringLiteral("txtReceiptAmt"));
    txtBalanceAmt = box(QStringLiteral("txtBalanceAmt"));
    txtLedgerFolioNo = box(QStringLiteral("txtLedgerFolioNo"));
    cboBrokerName = ocNamed(new QComboBox(fraEMI), QStringLiteral("cboBrokerName"));
    cboBrokerName->setMinimumWidth(pxFromTwips(2600));
    txtGName = box(QStringLiteral("txtGName"));
    txtGAddress = box(QStringLiteral("txtGAddress"));
    txtGPhone = box(QStringLiteral("txtGPhone"));
    txtDocument = box(QStringLiteral("txtDocument"));
    cmdCalculate = ocNamed(new QPushButton(QStringLiteral("Ca&lculate"), fraEMI), QStringLiteral("cmdCalculate"));
    cmdReset = ocNamed(new QPushButton(QStringLiteral("Reset"), fraEMI), QStringLiteral("cmdReset"));
    cmdReset->setFlat(true);
    cmdReset->setFocusPolicy(Qt::NoFocus);
    // The eight columns have to agree with the GridXxx positions and with the headers and widths
    // in buildScheduleGrid.
    Grid = ocNamed(new QTableWidget(0, 8, fraEMI), QStringLiteral("Grid"));

    auto* eg = new QGridLayout(fraEMI);
    // Each pair takes two layout rows, the caption above its field, so the calls count 0, 2, 4. A
    // pair at row 4 has its field in row 5, which is where the Calculate and Reset buttons are
    // placed too.
    auto pair = [this, eg](int row, int col, const QString& text, QWidget* field) {
        eg->addWidget(ocCaption(text, fraEMI), row, col);
        eg->addWidget(field, row + 1, col);
    };
    pair(0, 0, QStringLiteral("Finance Amount"), txtFinanceAmt);
    pair(0, 1, QStringLiteral("Interrest Amt"), txtInterestAmt);
    pair(0, 2, QStringLiteral("No. of Inst."), txtNoOfInstallment);
    pair(0, 3, QStringLiteral("File Charges"), txtFileCharge);
    pair(0, 4, QStringLiteral("Charges Type"), cboChargesType);
    pair(0, 5, QStringLiteral("Installment Amt"), txtFirstEMI);
    pair(2, 0, QStringLiteral("Emi Start On Date"), txtStartOnDate);
    pair(2, 1, QStringLiteral("Frequency"), frequencyBox());
    pair(2, 2, QStringLiteral("Receipt Amt"), txtReceiptAmt);
    pair(2, 3, QStringLiteral("Balance Amt"), txtBalanceAmt);
    pair(2, 4, QStringLiteral("Ledger Folio No."), txtLedgerFolioNo);
    pair(2, 5, QStringLiteral("Agent Name"), cboBrokerName);
    pair(4, 0, QStringLiteral("Guarantor Name"), txtGName);
    pair(4, 1, QStringLiteral("Guarantor Address"), txtGAddress);
    pair(4, 2, QStringLiteral("Guarantor Phone"), txtGPhone);
    pair(4, 3, QStringLiteral("Documents / Proof"), txtDocument);
    auto* calc = new QHBoxLayout;
    calc->addWidget(cmdCalculate);
    calc->addWidget(cmdReset);
    eg->addLayout(calc, 5, 4, 1, 2);
    eg->addWidget(Grid, 6, 0, 1, 6);
    // The schedule takes all the spare height, while the rows of boxes keep theirs.
    eg->setRowStretch(6, 1);
}

// Creates the boxes that carry state but are not shown, such as the keys of the voucher, the
// customer and the loan type. They are real widgets so that they can be read and written like the
// visible ones.
void frmOldCase::buildHiddenFields() {
    Frame3_2 = ocNamed(new QFrame(this), QStringLiteral("Frame3_2"));
    auto hidden = [this](const QString& name) { return ocNamed(new QLineEdit(Frame3_2), name); };
    txtTranType = hidden(QStringLiteral("txtTranType"));
    // Set once for the life of the window; CleanBox does not touch the kind between cases.
    setCaseKind(QStringLiteral("Old Case"));
    txtvchno = hidden(QStringLiteral("txtvchno"));
    txtVoucherID = hidden(QStringLiteral("txtVoucherID"));
    txtAccountID = hidden(QStringLiteral("txtAccountID"));
    txtAccountID1 = hidden(QStringLiteral("txtAccountID1"));
    txtLoanMasterID = hidden(QStringLiteral("txtLoanMasterID"));
    txtRefID = hidden(QStringLiteral("txtRefID"));
    txtRestEMI = hidden(QStringLiteral("txtRestEMI"));
    dtpStartOn = ocNamed(new DateBox(Frame3_2), QStringLiteral("dtpStartOn"));
    // The wide range leaves the first due date free of the financial year that datepickaa puts on
    // dtpDate, since instalments can fall in later years.
    dtpStartOn->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    dtpEMIDueDate = ocNamed(new DateBox(Frame3_2), QStringLiteral("dtpEMIDueDate"));
    dtpEMIDueDate->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    // The interest pop-up that never shows; the loader still fills it.
    fraInterest = ocNamed(new QFrame(Frame3_2), QStringLiteral("fraInterest"));
    cmdInterest = ocNamed(new QToolButton(Frame3_2), QStringLiteral("cmdInterest"));
    buildInterestBoxes();
    fraInterest->hide();
    // Hiding the parent hides all the boxes in it, so none has to be hidden singly.
    Frame3_2->hide();
}

void frmOldCase::buildScheduleGrid() {
    Grid->setHorizontalHeaderLabels({QStringLiteral("RefID"), QStringLiteral("EMI No."), QStringLiteral("EMI Amount"),
                                     QStringLiteral("Due Dt."), QStringLiteral("Chq. No."), QStringLiteral("Adj. Amt"),
                                     QStringLiteral("Bal Amt"), QStringLiteral("Del")});
    const int widths[] = {0, 1400, 2800, 2000, 2000, 2000, 2000, 500};
    for (int c = 0; c < 8; ++c)
        Grid->setColumnWidth(c, pxFromTwips(widths[c]));
    // These two columns are hidden rather than left out: the shared loader fills columns by
    // position, and the row's RefID is kept in its cell.
    Grid->setColumnHidden(GridRefID, true);
    Grid->setColumnHidden(GridChqNo, true);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The pattern limits only which characters can be typed, and the star lets a cell be emptied.
    // Something like "1-2" still gets through, so whoever reads the cell has to parse it and deal
    // with a failure.
    for (int c : {GridAmount, GridAdjAmt, GridBalAmt})
        Grid->setItemDelegateForColumn(c, new CaseCellDelegate(QStringLiteral("[-0-9.,]*"), Grid));
    Grid->setItemDelegateForColumn(
        GridDueDate, new CaseCellDelegate(QStringLiteral("[0-9./-]*"), Grid, CaseCellDelegate::Cell::DueDate));
    Grid->setItemDelegateForColumn(GridChqNo, new CaseCellDelegate(QStringLiteral("[0-9./-]*"), Grid));
    styleScheduleGrid(kOcGridLines);
}

// The colours at rest, the tab order along the Enter path and the idle state.
void frmOldCase::finishUi() {
    // The money boxes whose names do not tell it (their text is selected as they are entered).
    for (QLineEdit* e : {txtFileCharge, txtFirstEMI, txtRestEMI})
        markBoxValue(e, BoxValue::Amount);
    // The same constant is put back by eventFilter when a box loses the focus, so that a box left
    // by the user looks like one never entered.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFileCharge,
                                                      cboChargesType, txtFirstEMI, txtStartOnDate, txtDays, cboFrequency,
                                                      txtReceiptAmt, txtBalanceAmt, txtLedgerFolioNo, cboBrokerName,
                                                      txtGName, txtGAddress, txtGPhone, txtDocument})
        setBackColor(w, oleColor(kOcTermsRest));
    for (QWidget* w : std::initializer_list<QWidget*>{txtDate, txtPurchaseBillNo})
        setBackColor(w, oleColor(kRestColor));
    for (QWidget* w : std::initializer_list<QWidget*>{txtAccount, txtNarration, cboLoanMaster})
        setBackColor(w, oleColor(kOcHeadRest));
    paintTabs(1);

    // Tab also stops at txtNarration between the loan type and the finance amount, whereas Enter
    // on the loan type goes straight to the finance amount. A new box needs a place here and a
    // step in keyFor.
    QList<QWidget*> order = {txtDate, txtPurchaseBillNo, txtAccount, cboLoanMaster, txtNarration, txtFinanceAmt,
                             txtInterestAmt, txtNoOfInstallment, txtFileCharge, cboChargesType, txtFirstEMI,
                             txtStartOnDate, txtDays, cboFrequency, txtReceiptAmt, txtBalanceAmt, txtLedgerFolioNo,
                             cboBrokerName, txtGName, txtGAddress, txtGPhone, txtDocument, cmdCalculate, Grid};
    // The extra boxes are numbered from 1, so slot 0 is not used here or in the other loops over
    // them.
    for (int n = 1; n <= 30; ++n)
        order << txtOT[size_t(n)];
    order << cmdNew << cmdDelete << cmdPrint << cmdAttach << cmdClose;
    chainTabOrder(order);

    // Both frames start disabled, so nothing can be typed into them before an entry is begun.
    fraParty->setEnabled(false);
    fraEMI->setEnabled(false);
    resize(pxFromTwips(16500), pxFromTwips(10500));
}

void frmOldCase::wire() {
    // The branches in keyFor and eventFilter run only for widgets whose events are watched. A box
    // added to the Enter path but left out of this list would not react.
    const QList<QWidget*> watched = {
        txtDate, txtPurchaseBillNo, txtAccount, LvAccount, cboLoanMaster, txtFinanceAmt, txtInterestAmt,
        txtNoOfInstallment, txtFileCharge, cboChargesType, txtFirstEMI, txtStartOnDate, txtDays, cboFrequency,
        txtReceiptAmt, txtBalanceAmt, txtLedgerFolioNo, cboBrokerName, txtGName, txtGAddress, txtGPhone, txtDocument,
        cmdCalculate};
    watchKeys(watched);

    // Typed dates: the case date against the financial year, the first due date unlimited.
    CompleteTypedDate(txtDate, dtpDate, txtPurchaseBillNo, YearRule::ShortText, [this] { showWeekday(); });
    // The box that follows is given here, so the table in keyFor holds no step from
    // txtStartOnDate, nor one from txtDate.
    CompleteTypedDate(txtStartOnDate, dtpStartOn, txtDays, YearRule::ShortText);

    // Qt does not support exceptions passing through its event loop, so an action that may throw
    // is run inside runShowingErrors.
    connect(cmdNew, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdNew_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdDelete_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { GetCloseForm(); });
    connect(cmdAttach, &QPushButton::clicked, this, [this] { cmdAttach_Click(); });
    // The number is captured by value: the loop variable is long gone when the button is clicked.
    for (int i : {0, 1, 4, 5, 6, 31})
        connect(cmdEdit[size_t(i)], &QToolButton::clicked, this, [this, i] { runShowingErrors([this, i] { cmdEdit_Click(i); }); });
    connect(lblCaseDetail, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(lblBasicInfo, &QPushButton::clicked, this, [this] { showPage(2); });
    connect(cmdCalculate, &QPushButton::clicked, this, [this] { runShowingErrors([this] { GenerateOldCaseEMIChart(); }); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdReset_Click(); }); });
    // textChanged is sent for setText as well as for typing, and its handler resets the customer
    // key. Code that picks a customer must therefore put the name into the box first and store the
    // key afterwards.
    connect(txtAccount, &QLineEdit::textChanged, this, [this] { onAccountTextChanged(); });
    connect(LvAccount, &QTreeView::doubleClicked, this, [this] { pickListedCustomer(); });
}

// ---- modes, pages and Esc ----

void frmOldCase::startNewEntry() {
    // A case left in the window (a reopened one included) is entered as a new case: the keys of
    // the stored case and of its instalments must not come with it.
    enterEntryMode();
}

void frmOldCase::CleanBox() {
    // Clearing txtAccount already resets the customer key through textChanged, but Qt sends that
    // signal only if the box held text. The key is therefore also reset explicitly further down.
    for (QLineEdit* e : {txtAccount, txtFinanceAmt, txtvchno, txtPurchaseBillNo, txtInterestAmt, txtNoOfInstallment,
                         txtFirstEMI, txtStartOnDate, txtGName, txtGAddress, txtGPhone, txtDocument})
        e->clear();
    // Goes back to the 1 it was built with instead of to empty, so the next case starts with a
    // usable frequency.
    txtDays->setText(QStringLiteral("1"));
    // The locks of a reopened case with receipts are lifted.
    setOldCaseTermsLocked(false);
    for (QLineEdit* e : {txtFileCharge, txtReceiptAmt, txtBalanceAmt})
        e->clear();
    Grid->setRowCount(0);
    showPage(1);
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->clear();
    // The ids of the finished case go with it: a stale id must never post the next case.
    setCustomerKey(0);
    setShownCaseKey(0);
    txtRefID->clear();
    // Comes last, when all boxes and keys are empty. From here the entry guard no longer sees an
    // open entry.
    enterIdleMode();
}

// ---- the small buttons ----

void frmOldCase::cmdEdit_Click(int index) {
    // 5 and 6, the buttons of the attachments panel, do nothing.
    sharedEditButton(index, QStringLiteral("OLDCASEACCOUNT"));
}

// ---- dates ----

void frmOldCase::datepickaa() {
    try {
        const auto [start, end] = CaseLists::financialYear();
        // A missing or reversed year leaves the picker with the range it had.
        if (start.isValid() && end.isValid() && start <= end)
            dtpDate->setDateRange(start, end);
    } catch (const std::exception& e) {
        // The failure is shown and goes no further, so the constructor carries on and the window
        // still opens.
        Msg::error(e);
    }
}

void frmOldCase::datepicker() {
    // The last voucher date of the window's own lookup is that of "Quick Payment"; the lookup
    // runs on a connection that is closed outside company creation, so it always gives today.
    DateTargets targets{{dtpDate}, {{txtDate, dtpDate}}};
    // Only this option is settled here; the other choices go to the shared function at the end.
    if (defaultDateOption() == DefaultDate::LastVoucherDate) {
        setPickerDate(dtpDate, clockToday());
        // The text is taken back from the picker rather than from the clock, so that both show the
        // same day even if the picker's range does not admit today.
        txtDate->setText(formatDate(dtpDate->date()));
        return;
    }
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments and hides the shared function.
    hv::datepicker(targets);
}

// ---- customer and agent ----

void frmOldCase::onAccountTextChanged() {
    // The picked id belongs to the name it was picked with; another name has none yet.
    setCustomerKey(0);
    LvLoadAccount();
}

void frmOldCase::showListedCustomer(int row) {
    lblPartyGSTNo[0]->setText(QStringLiteral("GST No.: ") + LvAccountRows->cellText(row, CcPANNo));
    lblPartyBal->setText(QStringLiteral("Balance : ") + LvAccountRows->cellText(row, CcClosingBal));
}

// Tries three cases in order. A row highlighted for the typed text is taken as the pick; an empty
// box does nothing, so the focus stays; other text is looked up as a name by GetPickAccName.
void frmOldCase::onAccountEnter() {
    if (highlightedPick(txtAccount->text(), LvAccount) >= 0)
        return pickListedCustomer();  // a partly typed name takes the row the list highlights
    if (txtAccount->text().isEmpty())
        return;
    runShowingErrors([this] { GetPickAccName(); });
}

void frmOldCase::GETLoanMasterID() {
    const std::optional<CaseLoanType> t = CaseLists::findLoanType(cboLoanMaster->currentText());
    if (!t) {
        // No stale loan type or posting account stays behind a name that is not one.
        txtLoanMasterID->clear();
        txtAccountID1->clear();
        return;
    }
    txtLoanMasterID->setText(QString::number(t->id));
    txtAccountID1->setText(QString::number(t->accountId));
    // GetLoadTxtField shows as many extra boxes as this count says, so this method has to run
    // before it whenever the loan type has changed.
    LoanTypeFieldCount = t->noOfFields;
}

void frmOldCase::GETLoanMasterAddField() { showLoanTypeCaptions(); }

void frmOldCase::GetLoadTxtField() { showLoanTypeFields(LoanTypeFieldCount); }

void frmOldCase::onLoanMasterEnter() {
    // The ids are not looked up here. Moving the focus on below sends FocusOut to the combo box,
    // and that branch calls GETLoanMasterID and then refreshes the captions and boxes once more.
    GETLoanMasterAddField();
    GetLoadTxtField();
    // The next box depends on the page in front: the finance amount on the terms page, otherwise
    // the first extra box if the loan type shows one. With neither visible the focus stays.
    if (fraEMI->isVisible())
        txtFinanceAmt->setFocus();
    else if (txtOT[1]->isVisible())
        txtOT[1]->setFocus();
}

// ---- keys and focus ----

bool frmOldCase::keyFor(QObject* watched, int key) {
    // Key_Return is the main key and Key_Enter the one on the number pad. A true result from this
    // method swallows the key; false lets it go on to the base filter and the widget.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtAccount) {
        if (enter) {
            onAccountEnter();
            return true;
        }
        if (key == Qt::Key_F1) {
            // F1 edits the customer named in the box. With an empty box it does nothing, but the
            // key is swallowed all the same.
            if (!txtAccount->text().isEmpty())
                runShowingErrors([this] { cmdEdit_Click(1); });
            return true;
        }
        if (key == Qt::Key_F3) {
            runShowingErrors([this] { cmdEdit_Click(0); });
            return true;
        }
        if (key == Qt::Key_Down) {
            stepIntoCustomerList();
            return true;
        }
        // A widget with its own branch leaves here and never reaches the table of steps, so a step
        // added there for it would have no effect. The same holds for the branches below.
        return false;
    }
    if (watched == LvAccount) {
        if (enter) {
            pickListedCustomer();
            return true;
        }
        return false;
    }
    if (watched == cboLoanMaster) {
        if (enter) {
            // The list must be closed before the focus moves on, because the FocusOut branch skips
            // the lookup of the ids while the list is still visible.
            cboLoanMaster->hidePopup();
            runShowingErrors([this] { onLoanMasterEnter(); });
            return true;
        }
        if (key == Qt::Key_F3) {
            runShowingErrors([this] { cmdEdit_Click(4); });
            return true;
        }
        return false;
    }
    if (watched == cboBrokerName) {
        if (enter) {
            txtGName->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            // The tag has to be the one the constructor gave to routeAgentHandBack, or the new
            // agent would not find its way back to this window.
            runShowingErrors([this] { showAccountWindow(QStringLiteral("Broker"), QStringLiteral("OLDCASEBROKER")); });
            return true;
        }
        return false;
    }
    if (watched == cmdCalculate) {
        if (enter) {
            runShowingErrors([this] { GenerateOldCaseEMIChart(); });
            return true;
        }
        return false;
    }
    for (int n = 1; n <= 30; ++n) {
        if (watched == txtOT[size_t(n)]) {
            if (enter) {
                // Follows the tab order chained in finishUi. Qt passes over hidden and disabled
                // widgets, so extra boxes the loan type does not use are skipped.
                focusNextChild();
                return true;
            }
            return false;
        }
    }
    // Only Enter goes on from here; ordinary typing in the remaining boxes is left to the widgets.
    if (!enter)
        return false;
    // The plain Enter path.
    struct Step {
        QWidget* from;
        QWidget* to;
    };
    // Each entry reads "Enter in the first box goes to the second". The finance amount is missing
    // because it has a condition, and boxes with branches above are handled there.
    const Step steps[] = {
        {txtPurchaseBillNo, txtAccount}, {txtInterestAmt, txtNoOfInstallment}, {txtNoOfInstallment, txtFileCharge},
        {txtFileCharge, cboChargesType}, {cboChargesType, txtFirstEMI},         {txtFirstEMI, txtStartOnDate},
        {txtDays, cboFrequency},         {cboFrequency, txtReceiptAmt},         {txtReceiptAmt, txtBalanceAmt},
        {txtBalanceAmt, txtLedgerFolioNo}, {txtLedgerFolioNo, cboBrokerName},   {txtGName, txtGAddress},
        {txtGAddress, txtGPhone},        {txtGPhone, txtDocument},              {txtDocument, cmdCalculate},
    };
    if (watched == txtFinanceAmt) {
        // An empty finance amount holds the user in the box: the key is swallowed either way, but
        // the focus moves only when something has been typed.
        if (!txtFinanceAmt->text().isEmpty())
            txtInterestAmt->setFocus();
        return true;
    }
    for (const Step& s : steps) {
        if (watched == s.from) {
            s.to->setFocus();
            return true;
        }
    }
    return false;
}

bool frmOldCase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Esc is never offered to keyFor; it goes straight to the base filter at the end.
        if (ke->key() == Qt::Key_Escape)
            break;
        // Returning true keeps the key from the base filter as well as from the widget itself.
        if (keyFor(watched, ke->key()))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        // These run on release, not on press, because only then does the box hold the character
        // just typed or the combo box the item just chosen.
        if (watched == cboChargesType)
            runShowingErrors([this] { GetCalculateEMI(); });
        else if (watched == txtReceiptAmt)
            runShowingErrors([this] { txtReceiptAmt_KeyUp(); });
        else if (watched == txtBalanceAmt)
            runShowingErrors([this] { txtBalanceAmt_KeyUp(); });
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The date box comes up selected with the window too, so that a date typed at once
        // replaces the proposed day.
        if (watched == txtDate && reason != Qt::PopupFocusReason) {
            SelectAllText(txtDate);
            break;
        }
        // With these reasons the user has not moved to the box: a list has closed or the window
        // has come back to the front. Without this test, closing the loan type list would return
        // the focus to the combo box and open the list again.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == txtPurchaseBillNo) {
            SelectAllText(txtPurchaseBillNo);
            // Only a new case gets a proposed number, so that entering the box cannot replace the
            // number of a reopened one.
            if (caseMode() == CaseMode::NewCase)
                proposeCaseNumber();
        } else if (watched == txtAccount) {
            customerBoxFocused();
        } else if (watched == cboLoanMaster) {
            if (cboLoanMaster->count() > 0)
                cboLoanMaster->showPopup();
        } else if (watched == txtFileCharge) {
            // Stands before the general branch, so this box only changes colour here and its text
            // is not selected by this filter.
            setBackColor(txtFileCharge, oleColor(kWhite));
        } else if (auto* e = qobject_cast<QLineEdit*>(watched); e && e->parentWidget() == fraEMI) {
            setBackColor(e, oleColor(kWhite));
            SelectAllText(e);
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a drop-down list or a context menu takes the focus for this reason, and the user
        // has not really left the box.
        if (reason == Qt::PopupFocusReason)
            break;
        if (watched == cboLoanMaster) {
            if (!(cboLoanMaster->view() && cboLoanMaster->view()->isVisible()))
                runShowingErrors([this] {
                    // The lookup goes first, because the third call reads the field count it
                    // stores. Leaving the box by mouse or Tab passes through here too, so the ids
                    // do not depend on Enter.
                    GETLoanMasterID();
                    GETLoanMasterAddField();
                    GetLoadTxtField();
                });
        } else if (watched == txtDate) {
            // Switching to another window does not count as leaving the date, so a half-typed date
            // can be finished on return.
            if (reason != Qt::ActiveWindowFocusReason)
                caseDateLeft();
        } else if (watched == cboBrokerName) {
            setBackColor(cboBrokerName, oleColor(kOcTermsRest));
        } else if (auto* e = qobject_cast<QLineEdit*>(watched); e && e->parentWidget() == fraEMI) {
            setBackColor(e, oleColor(kOcTermsRest));
        }
        break;
    }
    default:
        break;
    }
    // Focus changes and key releases handled above still reach the base filter; only a key that
    // keyFor has used stops earlier.
    return CaseWindowBase::eventFilter(watched, event);
}

// ---- opening ----

frmOldCase* ShowOldCase() {
    auto* w = showFittedWindow<frmOldCase>(QStringLiteral("frmOldCase"));
    // The window may be null, in which case no entry is started and the caller gets the null and
    // has to test for it.
    if (w)
        w->startNewEntry();
    return w;
}

}  // namespace hv
