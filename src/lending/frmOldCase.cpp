/*
 * Runs the window in which an old loan case is entered: head, loan terms with their instalment
 * grid, and up to 30 custom fields set by the loan type. The caption of cmdNew is the state:
 * kNewCaption means idle with the head and terms disabled, and startNewEntry and CleanBox switch
 * it. Keys and focus changes pass through eventFilter, which moves the entry along and triggers
 * lookups and recalculation. Names chosen by the user are resolved to ids held in hidden boxes, so
 * an id has to go whenever its name changes. Actions that may throw are wrapped in
 * runShowingErrors.
 */
#include "lending/frmOldCase.h"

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
#include "masters/AccountLoader.h"
#include "masters/HandBack.h"
#include "masters/frmAccounts.h"
#include "masters/frmLoanMaster.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

// Colours of the window (OLE numbers).
constexpr quint32 kOcTermsRest = 16709619;  // the boxes of the terms at rest
constexpr quint32 kOcHeadRest = 15925246;   // the customer, narration and loan type at rest
// An OLE colour keeps red in its lowest byte: 11896851 is 0xB58813, which is red 19, green 136 and
// blue 181. The label that is not selected shows this pair of colours swapped.
constexpr quint32 kOcTabBack = 11896851;    // the selected tab label
constexpr quint32 kOcTabText = 15925246;
constexpr quint32 kOcGridLines = 11246491;

// Returns the widget with its own type, so that creating, naming and assigning fit into one
// expression.
template <class T>
T* ocNamed(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

// buildUi has to run before wire, which connects the widgets it creates. The defaults and lists
// come after both, so their changes already pass through the connected handlers.
frmOldCase::frmOldCase(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("OLD CASE"));
    buildUi();
    wire();

    // Load, in the order of the window's Load.
    move(0, 0);
    // The indexes refer to the items added in buildUi: here "Day", then "Paid" and "Months".
    // Reordering those items changes the defaults.
    cboFrequency->setCurrentIndex(1);
    cboChargesType->setCurrentIndex(0);
    cboYears->setCurrentIndex(0);
    PaintListViewStripes(LvAccount, kWhite, kRestColor);
    LvLoadAccount();
    // The two loads are wrapped separately, so a failure with the loan types does not keep the
    // agents from loading.
    runShowingErrors([this] { LoadLoanMaster(); });
    runShowingErrors([this] { LoadAllBroker(); });
    datepickaa();
    datepicker();

    // Hand-backs of the account window.
    const QString accounts = QStringLiteral("frmAccounts");
    // The first callback refreshes the customer list, the second takes over the name from the
    // account window.
    HandBack::setRoute(accounts, QStringLiteral("OLDCASEACCOUNT"), this, [this] { LvLoadAccount(); },
                       [this](const QString& name) {
                           // With the terms locked the customer stays as it is. Otherwise setting
                           // the name also clears the customer id through textChanged, so the name
                           // still has to be resolved.
                           if (!m_oldTermsLocked)
                               txtAccount->setText(name);
                       });
    // findText gives -1 for a name the reloaded list does not hold, which leaves no agent
    // selected.
    HandBack::setRoute(
        accounts, QStringLiteral("OLDCASEBROKER"), this, [this] { runShowingErrors([this] { LoadAllBroker(); }); },
        [this](const QString& name) { cboBrokerName->setCurrentIndex(cboBrokerName->findText(name)); });

    // Uses the same way out as the Close button, so an open pop-up or an unfinished entry is dealt
    // with before the window closes.
    WindowKeys::install(this, [this] { GetCloseForm(); });
    // The entry counts as open as soon as the button no longer reads New, even if nothing has been
    // typed yet.
    EntryGuard::install(this, [this] { return cmdNew->text() != kNewCaption; });
}

frmOldCase::~frmOldCase() = default;

// ---- building the window ----

void frmOldCase::buildUi() {
    // Runs once and leaves the window idle, with the head and the terms disabled. The frames are
    // created first and the tab order last, since that needs the widgets of both pages.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    auto caption = [](const QString& text, QWidget* parent) { return new QLabel(text, parent); };

    // ---- top buttons ----
    cmdNew = ocNamed(new QPushButton(kNewCaption, this), QStringLiteral("cmdNew"));
    cmdDelete = ocNamed(new QPushButton(QStringLiteral("&Delete"), this), QStringLiteral("cmdDelete"));
    cmdPrint = ocNamed(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("cmdPrint"));
    cmdAttach = ocNamed(new QPushButton(QStringLiteral("&Attach"), this), QStringLiteral("cmdAttach"));
    cmdClose = ocNamed(new QPushButton(QStringLiteral("&Close"), this), QStringLiteral("cmdClose"));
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
        b->setMinimumWidth(pxFromTwips(1300));
        top->addWidget(b);
    }
    root->addLayout(top);

    // cmdEdit is filled only at these indexes, which are the values cmdEdit_Click switches on. The
    // buttons start as children of the window and move into their frames further down.
    for (int i : {0, 1, 4, 5, 6, 31}) {
        auto* b = ocNamed(new QToolButton(this), QStringLiteral("cmdEdit_%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        // 0 creates a customer and 4 a loan type; the other four get the Edit icon and tooltip.
        const bool isNew = i == 0 || i == 4;
        b->setIcon(style()->standardIcon(isNew ? QStyle::SP_FileIcon : QStyle::SP_FileDialogDetailedView));
        b->setToolTip(isNew ? QStringLiteral("New") : QStringLiteral("Edit"));
        cmdEdit[size_t(i)] = b;
    }

    // ---- fraParty: the case head ----
    fraParty = ocNamed(new QFrame(this), QStringLiteral("fraParty"));
    fraParty->setFrameShape(QFrame::StyledPanel);
    txtDate = ocNamed(new QLineEdit(fraParty), QStringLiteral("txtDate"));
    txtDate->setMaximumWidth(pxFromTwips(1600));
    // The user sees only the text box, but the day label and the proposed first instalment date
    // are taken from this picker.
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
    // A flat button does not paint its own background, so without autoFillBackground the colours
    // from applyTabColors would not show. NoFocus keeps the cursor in the entry field when a page
    // is switched.
    for (QPushButton* t : {lblCaseDetail, lblBasicInfo}) {
        t->setFlat(true);
        t->setAutoFillBackground(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setMinimumWidth(pxFromTwips(2200));
    }
    // As children of fraParty these buttons are disabled and enabled together with the head.
    for (int i : {0, 1, 4, 31})
        cmdEdit[size_t(i)]->setParent(fraParty);
    auto* hg = new QGridLayout(fraParty);
    hg->addWidget(caption(QStringLiteral("Date"), fraParty), 0, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(lblDay);
    dateRow->addStretch();
    hg->addLayout(dateRow, 0, 1);
    hg->addWidget(caption(QStringLiteral("Case No."), fraParty), 0, 2);
    hg->addWidget(txtPurchaseBillNo, 0, 3);
    hg->addWidget(caption(QStringLiteral("Customer Name "), fraParty), 1, 0);
    auto* accRow = new QHBoxLayout;
    accRow->addWidget(txtAccount, 1);
    accRow->addWidget(cmdEdit[0]);
    accRow->addWidget(cmdEdit[1]);
    hg->addLayout(accRow, 1, 1);
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(lblPartyGSTNo[0]);
    infoRow->addWidget(lblPartyPANNo);
    infoRow->addWidget(lblPartyBal);
    infoRow->addStretch();
    hg->addLayout(infoRow, 1, 2, 1, 2);
    hg->addWidget(caption(QStringLiteral("Loan Type"), fraParty), 2, 0);
    auto* loanRow = new QHBoxLayout;
    loanRow->addWidget(cboLoanMaster, 1);
    loanRow->addWidget(cmdEdit[4]);
    loanRow->addWidget(cmdEdit[31]);
    hg->addLayout(loanRow, 2, 1);
    hg->addWidget(caption(QStringLiteral("Narration / Notes :"), fraParty), 2, 2);
    hg->addWidget(txtNarration, 2, 3);
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(lblCaseDetail);
    tabRow->addWidget(lblBasicInfo);
    tabRow->addStretch();
    hg->addLayout(tabRow, 3, 0, 1, 4);
    hg->setColumnStretch(1, 1);
    hg->setColumnStretch(3, 1);
    root->addWidget(fraParty);

    // ---- the two pages, one above the other ----
    auto* pages = new QWidget(this);
    auto* pg = new QGridLayout(pages);
    pg->setContentsMargins(0, 0, 0, 0);

    fraEMI = ocNamed(new QFrame(pages), QStringLiteral("fraEMI"));
    fraEMI->setFrameShape(QFrame::StyledPanel);
    // Makes each box a direct child of fraEMI. eventFilter tests exactly that parent to decide
    // which line edits it colours and selects on focus.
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
    // The order matters: the constructor selects "Paid" by index 0.
    cboChargesType->addItems({QStringLiteral("Paid"), QStringLiteral("Adjustment"), QStringLiteral("Pending")});
    txtFirstEMI = box(QStringLiteral("txtFirstEMI"));
    txtStartOnDate = box(QStringLiteral("txtStartOnDate"));
    txtDays = ocNamed(new QLineEdit(QStringLiteral("1"), fraEMI), QStringLiteral("txtDays"));
    txtDays->setMaximumWidth(pxFromTwips(700));
    cboFrequency = ocNamed(new QComboBox(fraEMI), QStringLiteral("cboFrequency"));
    // The constructor selects "Day" by index 1, so a new unit belongs at the end of this list.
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
    cmdCalculate = ocNamed(new QPushButton(QStringLiteral("&Calculate"), fraEMI), QStringLiteral("cmdCalculate"));
    cmdReset = ocNamed(new QPushButton(QStringLiteral("Reset"), fraEMI), QStringLiteral("cmdReset"));
    cmdReset->setFlat(true);
    cmdReset->setFocusPolicy(Qt::NoFocus);
    Grid = ocNamed(new QTableWidget(0, 8, fraEMI), QStringLiteral("Grid"));

    auto* eg = new QGridLayout(fraEMI);
    // Places the caption at the given row and the field one row below, so the calls use rows 0, 2
    // and 4. The field of pair(2, 1) lands in row 3, and row 6 is free for the grid.
    auto pair = [this, eg, caption](int row, int col, const QString& text, QWidget* field) {
        eg->addWidget(caption(text, fraEMI), row, col);
        eg->addWidget(field, row + 1, col);
    };
    pair(0, 0, QStringLiteral("Finance Amount"), txtFinanceAmt);
    pair(0, 1, QStringLiteral("Interrest Amt"), txtInterestAmt);
    pair(0, 2, QStringLiteral("No. of Inst."), txtNoOfInstallment);
    pair(0, 3, QStringLiteral("File Charges"), txtFileCharge);
    pair(0, 4, QStringLiteral("Charges Type"), cboChargesType);
    pair(0, 5, QStringLiteral("Installment Amt"), txtFirstEMI);
    pair(2, 0, QStringLiteral("Emi Start On Date"), txtStartOnDate);
    auto* freq = new QWidget(fraEMI);
    auto* fh = new QHBoxLayout(freq);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->addWidget(txtDays);
    fh->addWidget(cboFrequency, 1);
    pair(2, 1, QStringLiteral("Frequency"), freq);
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
    eg->setRowStretch(6, 1);
    pg->addWidget(fraEMI, 0, 0);

    fraBasic = ocNamed(new QFrame(pages), QStringLiteral("fraBasic"));
    fraBasic->setFrameShape(QFrame::StyledPanel);
    auto* bg = new QGridLayout(fraBasic);
    // The custom fields are numbered from 1, so index 0 of both arrays stays unused here. The
    // captions are placeholders until GETLoanMasterAddField sets those of the loan type.
    for (int n = 1; n <= 30; ++n) {
        lblField[size_t(n)] = ocNamed(new QLabel(QStringLiteral("Field %1").arg(n), fraBasic), QStringLiteral("lblField%1").arg(n));
        txtOT[size_t(n)] = ocNamed(new QLineEdit(fraBasic), QStringLiteral("txtOT%1").arg(n));
        txtOT[size_t(n)]->setMaxLength(50);
        txtOT[size_t(n)]->setMinimumWidth(pxFromTwips(3000));
        // Two columns of fifteen: field 15 gives 14 % 15 = 14 and ends the left column, field 16
        // gives 15 % 15 = 0 and starts the right one.
        const int row = (n - 1) % 15;
        const int col = n <= 15 ? 0 : 2;
        bg->addWidget(lblField[size_t(n)], row, col);
        bg->addWidget(txtOT[size_t(n)], row, col + 1);
        lblField[size_t(n)]->hide();
    }
    bg->setColumnStretch(1, 1);
    bg->setColumnStretch(3, 1);
    bg->setRowStretch(15, 1);
    fraBasic->hide();
    // The same cell as fraEMI, so the two frames overlap and showPage must keep no more than one
    // visible.
    pg->addWidget(fraBasic, 0, 0);
    root->addWidget(pages, 1);

    // ---- pop-up: the customer list ----
    fraAccount = ocNamed(new QFrame(this), QStringLiteral("fraAccount"));
    fraAccount->setFrameShape(QFrame::Box);
    fraAccount->setAutoFillBackground(true);
    LvAccount = ocNamed(new QTreeWidget(fraAccount), QStringLiteral("LvAccount"));
    LvAccount->setRootIsDecorated(false);
    LvAccount->setHeaderLabels({QStringLiteral("AccountID"), QStringLiteral("AccountName"), QStringLiteral("Group Name"),
                                QStringLiteral("City"), QStringLiteral("Area"), QStringLiteral("Closing Bal."),
                                QStringLiteral("Address"), QStringLiteral("Address2"), QStringLiteral("Phone"),
                                QStringLiteral("Mobile"), QStringLiteral("PANNo"), QStringLiteral("AdharCard"),
                                QStringLiteral("Amount1")});
    // Width 0 hides a column without losing its text. Columns 1, 2, 3 and 9 are seen, while
    // pickListedAccount also reads the hidden columns 0, 5 and 10. The array needs one entry for
    // each of the 13 headers.
    const int lvWidths[] = {0, 4500, 2100, 2100, 0, 0, 0, 0, 0, 2000, 0, 0, 0};
    for (int c = 0; c < 13; ++c) {
        if (lvWidths[c] == 0)
            LvAccount->setColumnHidden(c, true);
        else
            LvAccount->setColumnWidth(c, pxFromTwips(lvWidths[c]));
    }
    LvAccount->headerItem()->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    LvAccount->setMinimumSize(pxFromTwips(11000), pxFromTwips(3500));
    auto* al = new QVBoxLayout(fraAccount);
    al->addWidget(LvAccount, 1);
    al->addWidget(new QLabel(QStringLiteral("(Press Alt + L : View Ledger) (F3:Add New) "), fraAccount));
    fraAccount->hide();

    // ---- pop-up: attachments (inert) ----
    fraAttachements = ocNamed(new QFrame(this), QStringLiteral("fraAttachements"));
    fraAttachements->setFrameShape(QFrame::Box);
    fraAttachements->setAutoFillBackground(true);
    Grid2 = ocNamed(new QTableWidget(0, 0, fraAttachements), QStringLiteral("Grid2"));
    Grid2->setMinimumSize(pxFromTwips(6000), pxFromTwips(3000));
    cmdEdit[5]->setParent(fraAttachements);
    cmdEdit[6]->setParent(fraAttachements);
    auto* atl = new QVBoxLayout(fraAttachements);
    auto* attTop = new QHBoxLayout;
    attTop->addWidget(new QLabel(QStringLiteral("Attachments with this Voucher"), fraAttachements), 1);
    attTop->addWidget(cmdEdit[5]);
    attTop->addWidget(cmdEdit[6]);
    atl->addLayout(attTop);
    atl->addWidget(Grid2, 1);
    fraAttachements->hide();

    // ---- Frame3(2): the hidden work area ----
    Frame3_2 = ocNamed(new QFrame(this), QStringLiteral("Frame3_2"));
    // These boxes hold values between steps: txtAccountID the customer, txtLoanMasterID the loan
    // type and txtAccountID1 the posting account that comes with it.
    auto hidden = [this](const QString& name) { return ocNamed(new QLineEdit(Frame3_2), name); };
    txtTranType = hidden(QStringLiteral("txtTranType"));
    // GetVchNo passes this text on as the kind of voucher whose next number it asks for.
    txtTranType->setText(QStringLiteral("Old Case"));
    txtvchno = hidden(QStringLiteral("txtvchno"));
    txtVoucherID = hidden(QStringLiteral("txtVoucherID"));
    txtAccountID = hidden(QStringLiteral("txtAccountID"));
    txtAccountID1 = hidden(QStringLiteral("txtAccountID1"));
    txtLoanMasterID = hidden(QStringLiteral("txtLoanMasterID"));
    txtRefID = hidden(QStringLiteral("txtRefID"));
    txtRestEMI = hidden(QStringLiteral("txtRestEMI"));
    dtpStartOn = ocNamed(new DateBox(Frame3_2), QStringLiteral("dtpStartOn"));
    // The range is left wide because a first instalment may fall outside the financial year that
    // limits the case date.
    dtpStartOn->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    dtpEMIDueDate = ocNamed(new DateBox(Frame3_2), QStringLiteral("dtpEMIDueDate"));
    dtpEMIDueDate->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    fraInterest = ocNamed(new QFrame(Frame3_2), QStringLiteral("fraInterest"));
    cmdInterest = ocNamed(new QToolButton(Frame3_2), QStringLiteral("cmdInterest"));
    txtTempAmt = ocNamed(new QLineEdit(fraInterest), QStringLiteral("txtTempAmt"));
    txtInterestRate = ocNamed(new QLineEdit(fraInterest), QStringLiteral("txtInterestRate"));
    txtPeriod = ocNamed(new QLineEdit(fraInterest), QStringLiteral("txtPeriod"));
    cboYears = ocNamed(new QComboBox(fraInterest), QStringLiteral("cboYears"));
    cboYears->addItems({QStringLiteral("Months"), QStringLiteral("Years"), QStringLiteral("Days (365)"),
                        QStringLiteral("Days (360)")});
    txtTempIntAmt = ocNamed(new QLineEdit(fraInterest), QStringLiteral("txtTempIntAmt"));
    cmdOK = ocNamed(new QPushButton(QStringLiteral("OK"), fraInterest), QStringLiteral("cmdOK"));
    fraInterest->hide();
    Frame3_2->hide();

    // ---- the schedule grid ----
    Grid->setHorizontalHeaderLabels({QStringLiteral("RefID"), QStringLiteral("EMI No."), QStringLiteral("EMI Amount"),
                                     QStringLiteral("Due Dt."), QStringLiteral("Chq. No."), QStringLiteral("Adj. Amt"),
                                     QStringLiteral("Bal Amt"), QStringLiteral("Del")});
    const int widths[] = {0, 1400, 2800, 2000, 2000, 2000, 2000, 500};
    for (int c = 0; c < 8; ++c)
        Grid->setColumnWidth(c, pxFromTwips(widths[c]));
    // Hidden but in use: the column keeps the key of a stored instalment, which startNewEntry
    // empties so that it is not carried into a new case.
    Grid->setColumnHidden(GridRefID, true);
    Grid->setColumnHidden(GridChqNo, true);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The patterns limit characters, not form: 1--2 fits the amount pattern as well as 1,200.50
    // does. Code that reads these cells cannot take a well-formed number for granted.
    for (int c : {GridAmount, GridAdjAmt, GridBalAmt})
        Grid->setItemDelegateForColumn(c, new CaseCellDelegate(QStringLiteral("[-0-9.,]*"), Grid));
    // Digits, point, slash and hyphen cover the usual ways of writing a date; here too the pattern
    // does not prove that the text is a valid one.
    for (int c : {GridDueDate, GridChqNo})
        Grid->setItemDelegateForColumn(c, new CaseCellDelegate(QStringLiteral("[0-9./-]*"), Grid));
    Grid->setShowGrid(true);
    Grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; }").arg(oleColor(kOcGridLines).name()));
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);

    // ---- colours at rest ----
    for (QWidget* w : std::initializer_list<QWidget*>{txtFinanceAmt, txtInterestAmt, txtNoOfInstallment, txtFileCharge,
                                                      cboChargesType, txtFirstEMI, txtStartOnDate, txtDays, cboFrequency,
                                                      txtReceiptAmt, txtBalanceAmt, txtLedgerFolioNo, cboBrokerName,
                                                      txtGName, txtGAddress, txtGPhone, txtDocument})
        setBackColor(w, oleColor(kOcTermsRest));
    for (QWidget* w : std::initializer_list<QWidget*>{txtDate, txtPurchaseBillNo})
        setBackColor(w, oleColor(kRestColor));
    for (QWidget* w : std::initializer_list<QWidget*>{txtAccount, txtNarration, cboLoanMaster})
        setBackColor(w, oleColor(kOcHeadRest));
    // Page 1 matches what is visible at the start, since fraBasic was hidden above.
    applyTabColors(1);

    // ---- tab order along the Enter path ----
    QList<QWidget*> order = {txtDate, txtPurchaseBillNo, txtAccount, cboLoanMaster, txtNarration, txtFinanceAmt,
                             txtInterestAmt, txtNoOfInstallment, txtFileCharge, cboChargesType, txtFirstEMI,
                             txtStartOnDate, txtDays, cboFrequency, txtReceiptAmt, txtBalanceAmt, txtLedgerFolioNo,
                             cboBrokerName, txtGName, txtGAddress, txtGPhone, txtDocument, cmdCalculate, Grid};
    // The custom boxes follow the grid in field order. keyFor relies on this chain, because Enter
    // in a custom box simply moves to the next widget in it.
    for (int n = 1; n <= 30; ++n)
        order << txtOT[size_t(n)];
    order << cmdNew << cmdDelete << cmdPrint << cmdAttach << cmdClose;
    // setTabOrder links one pair at a time and puts the second widget right after the first, so
    // the list has to be worked through from front to back.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Nothing can be typed into the head or the terms until startNewEntry enables both frames.
    fraParty->setEnabled(false);
    fraEMI->setEnabled(false);
    resize(pxFromTwips(16500), pxFromTwips(10500));
}

// Runs once, after buildUi. It hands the widgets to eventFilter, ties the typed dates to their
// pickers and connects the buttons.
void frmOldCase::wire() {
    // Enter, function keys and focus are handled only for widgets listed here or added below. A
    // new field needs an entry here as well as a step in keyFor.
    const QList<QWidget*> watched = {
        txtDate, txtPurchaseBillNo, txtAccount, LvAccount, cboLoanMaster, txtFinanceAmt, txtInterestAmt,
        txtNoOfInstallment, txtFileCharge, cboChargesType, txtFirstEMI, txtStartOnDate, txtDays, cboFrequency,
        txtReceiptAmt, txtBalanceAmt, txtLedgerFolioNo, cboBrokerName, txtGName, txtGAddress, txtGPhone, txtDocument,
        cmdCalculate};
    for (QWidget* w : watched)
        w->installEventFilter(this);
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->installEventFilter(this);
    // The two pop-ups are watched for their Show event, on which eventFilter sizes, places and
    // raises them.
    for (QFrame* f : {fraAccount, fraAttachements})
        f->installEventFilter(this);

    // Typed dates: the case date against the financial year, the first due date unlimited.
    CompleteTypedDate(txtDate, dtpDate, txtPurchaseBillNo, YearRule::ShortText, [this] {
        // The day name is always English, whatever the system language: a Monday shows as (Mon).
        lblDay->setText(QLatin1Char('(') +
                        QLocale(QLocale::English).dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                        QLatin1Char(')'));
    });
    // txtDate and txtStartOnDate have no step in keyFor; the field that follows is passed to
    // CompleteTypedDate instead.
    CompleteTypedDate(txtStartOnDate, dtpStartOn, txtDays, YearRule::ShortText);

    // Qt does not support exceptions leaving a slot, so handlers that reach stored data are
    // wrapped and their errors shown as messages.
    connect(cmdNew, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdNew_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdDelete_Click(); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { GetCloseForm(); });
    connect(cmdAttach, &QPushButton::clicked, this, [this] { cmdAttach_Click(); });
    // i is captured by value, because the loop variable is gone by the time a button is clicked.
    for (int i : {0, 1, 4, 5, 6, 31})
        connect(cmdEdit[size_t(i)], &QToolButton::clicked, this, [this, i] { runShowingErrors([this, i] { cmdEdit_Click(i); }); });
    connect(lblCaseDetail, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(lblBasicInfo, &QPushButton::clicked, this, [this] { showPage(2); });
    connect(cmdCalculate, &QPushButton::clicked, this, [this] { runShowingErrors([this] { GenerateOldCaseEMIChart(); }); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdReset_Click(); }); });
    // textChanged fires for setText as well as for typing. Code that writes both name and id
    // therefore has to write the name first, or the id is cleared again.
    connect(txtAccount, &QLineEdit::textChanged, this, [this] { onAccountTextChanged(); });
    connect(LvAccount, &QTreeWidget::itemDoubleClicked, this, [this] { pickListedAccount(); });
}

// ---- modes, pages and Esc ----

void frmOldCase::startNewEntry() {
    // A case left in the window (a reopened one included) is entered as a new case: the keys of
    // the stored case and of its instalments must not come with it.
    for (int r = 0; r < Grid->rowCount(); ++r)
        setGridCellText(r, GridRefID, QString());
    txtVoucherID->clear();
    fraParty->setEnabled(true);
    fraEMI->setEnabled(true);
    // From here the same button saves: cmdNew_Click looks at this caption to choose what to do.
    cmdNew->setText(kSaveCaption);
    // Must come after the frames are enabled, since a disabled widget cannot take the focus.
    txtDate->setFocus();
}

// One button serves two purposes: when idle it opens an entry, and with any other caption it
// saves. CleanBox writes the caption that makes it start over.
void frmOldCase::cmdNew_Click() {
    if (cmdNew->text() == kNewCaption) {
        startNewEntry();
        return;
    }
    GetSaveRecord();
}

// Brings the window back to idle. Clearing txtAccount also fires textChanged, which clears the
// customer id and reloads the customer list without a filter text.
void frmOldCase::CleanBox() {
    for (QLineEdit* e : {txtAccount, txtFinanceAmt, txtvchno, txtPurchaseBillNo, txtInterestAmt, txtNoOfInstallment,
                         txtFirstEMI, txtStartOnDate, txtGName, txtGAddress, txtGPhone, txtDocument})
        e->clear();
    txtDays->setText(QStringLiteral("1"));
    // The locks of a reopened case with receipts are lifted.
    setOldCaseTermsLocked(false);
    for (QLineEdit* e : {txtFileCharge, txtReceiptAmt, txtBalanceAmt})
        e->clear();
    Grid->setRowCount(0);
    // The next entry starts on the terms page, even if this one ended on the custom fields.
    showPage(1);
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->clear();
    // The ids of the finished case go with it: a stale id must never post the next case.
    for (QLineEdit* e : {txtVoucherID, txtAccountID, txtRefID})
        e->clear();
    cmdNew->setText(kNewCaption);
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    fraParty->setEnabled(false);
    fraEMI->setEnabled(false);
    // The head and the terms have just been disabled and can no longer hold the focus, so it goes
    // to the button that starts the next case.
    cmdNew->setFocus();
}

// Steps back one level for each call. With the customer list open during an entry, the first call
// hides the list, the second asks about cancelling, and after a Yes the third closes the window.
void frmOldCase::GetCloseForm() {
    if (cmdNew->text() == kNewCaption) {
        close();
        return;
    }
    // Only the first visible frame is hidden and the method returns at once, so the question below
    // appears when no pop-up is left.
    for (QFrame* f : {fraAttachements, fraInterest, fraAccount}) {
        if (f->isVisible()) {
            f->hide();
            return;
        }
    }
    if (Msg::box(QStringLiteral("Do You Want to Cancel Entry?"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("")) ==
        MsgResult::Yes)
        CleanBox();
}

// Recolours both labels on each call, so the one selected before needs no separate reset.
// Background and text colours are set for the button roles and the window roles alike, to cover
// either way of painting.
void frmOldCase::applyTabColors(int page) {
    QPushButton* tabs[] = {lblCaseDetail, lblBasicInfo};
    for (int i = 0; i < 2; ++i) {
        // Pages count from 1 and the array from 0: for page 2 the label at i = 1 is the selected
        // one.
        const bool shown = i + 1 == page;
        QPalette p = tabs[i]->palette();
        for (auto role : {QPalette::Button, QPalette::Window})
            p.setColor(role, oleColor(shown ? kOcTabBack : kOcTabText));
        for (auto role : {QPalette::ButtonText, QPalette::WindowText})
            p.setColor(role, oleColor(shown ? kOcTabText : kOcTabBack));
        tabs[i]->setPalette(p);
    }
}

// Only 1 and 2 are meaningful; any other number would hide both pages.
void frmOldCase::showPage(int page) {
    applyTabColors(page);
    fraEMI->setVisible(page == 1);
    fraBasic->setVisible(page == 2);
}

// Showing the frame is enough here: eventFilter places it on the Show event, and GetCloseForm
// hides it again.
void frmOldCase::cmdAttach_Click() { fraAttachements->show(); }

// ---- the small buttons ----

void frmOldCase::showAccountWindow(const QString& group, const QString& tag) {
    // The tags passed in are those registered with HandBack in the constructor. They have to stay
    // equal for the name of a new account to find its way back to the customer or agent box.
    frmAccounts* w = ShowAccountForNew();
    if (!w)
        return;
    // A group name that is not in the box gives -1 and leaves no group chosen.
    w->cboAccountsGroupName->setCurrentIndex(w->cboAccountsGroupName->findText(group));
    w->setEntryFocus(tag);
}

void frmOldCase::cmdEdit_Click(int index) {
    // The index tells the buttons apart: 0 adds a customer, 1 opens the typed one, 4 adds a loan
    // type and 31 opens the chosen one. The F1 and F3 keys in keyFor come here with the same
    // numbers.
    LoginState& ls = login();
    switch (index) {
    case 0:
        // While the terms are locked the customer is fixed, so no new one is created from here.
        if (!m_oldTermsLocked)
            showAccountWindow(QStringLiteral("CUSTOMERS"), QStringLiteral("OLDCASEACCOUNT"));
        break;
    case 1:
        if (!txtAccount->text().isEmpty()) {
            // The record to open is passed through the shared login state, not as an argument, so
            // both fields have to be filled before the loader is called.
            ls.OpenRecordMode = QStringLiteral("Ledger");
            ls.OpenRecordName = txtAccount->text();
            LoadAccountForUpdate();
        }
        break;
    case 4: {
        auto* w = showWindow<frmLoanMaster>(QStringLiteral("frmLoanMaster"));
        w->txtEntryFocus->setText(QStringLiteral("NEWCASE"));
        break;
    }
    case 31:
        // Uses the same two shared fields as the customer case, so they must be set again here and
        // not left over from an earlier call.
        ls.OpenRecordMode = QStringLiteral("Voucher");
        ls.OpenRecordName = cboLoanMaster->currentText();
        if (frmLoanMaster* w = LoadLoanMasterForUpdate())
            w->txtEntryFocus->setText(QStringLiteral("NEWCASE"));
        break;
    default:  // 5 and 6, the buttons of the attachments panel, do nothing
        break;
    }
}

// ---- dates and case number ----

void frmOldCase::datepickaa() {
    try {
        // The picker is limited only when both ends are valid and in order; otherwise it keeps the
        // range it had. An exception is shown and does not stop the window from opening.
        const auto [start, end] = CaseLists::financialYear();
        if (start.isValid() && end.isValid() && start <= end)
            dtpDate->setDateRange(start, end);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmOldCase::datepicker() {
    // The last voucher date of the window's own lookup is that of "Quick Payment"; the lookup
    // runs on a connection that is closed outside company creation, so it always gives today.
    DateTargets targets{{dtpDate}, {{txtDate, dtpDate}}};
    if (defaultDateOption() == DefaultDate::LastVoucherDate) {
        setPickerDate(dtpDate, QDate::currentDate());
        txtDate->setText(formatDate(dtpDate->date()));
        return;
    }
    // The qualifier is needed: inside the class the plain name finds this method itself, which
    // takes no arguments, and not the free function.
    hv::datepicker(targets);
}

void frmOldCase::GetVchNo() {
    // Fills only the hidden box. The focus handling of txtPurchaseBillNo copies the number into
    // the case number the user sees.
    txtvchno->setText(plainNumber(CaseLists::nextVchNo(txtTranType->text())));
}

// Proposes the case date as the first instalment date, writing both the text and its picker so
// that the two agree. It acts only under the Save caption, so in any other state the start date is
// left as it stands.
void frmOldCase::onDateLeft() {
    if (cmdNew->text() != kSaveCaption)
        return;
    txtStartOnDate->setText(formatDate(dtpDate->date()));
    dtpStartOn->setDate(dtpDate->date());
}

// ---- customer and agent ----

void frmOldCase::LvLoadAccount() { LoadCaseCustomerList(LvAccount, txtAccount->text()); }

void frmOldCase::onAccountTextChanged() {
    // The picked id belongs to the name it was picked with; another name has none yet.
    txtAccountID->clear();
    // The list is loaded for the text typed so far, so each change of the name narrows or widens
    // it.
    LvLoadAccount();
}

// Resolves the name in the box to one account. A single match fills in the stored spelling and the
// id and moves on to the loan type; otherwise the focus returns to the name. No match passes
// without a message, while the other failures explain themselves.
bool frmOldCase::GetPickAccName() {
    const QuickNameLookup l = QuickEntryLists::findAccount(txtAccount->text());
    if (l.match != NameMatch::One) {
        if (l.match != NameMatch::None)
            Msg::exclamation(QuickEntryLists::nameRefusal(l, txtAccount->text(), QStringLiteral("Customer Name")),
                             QStringLiteral(""));
        txtAccount->setFocus();
        return false;
    }
    // The name goes in before the id: a changed text clears txtAccountID through
    // onAccountTextChanged, so the reverse order would lose the id.
    txtAccount->setText(l.account.accountName);
    txtAccountID->setText(QString::number(l.account.accountId));
    // The focus moves before the pop-up is hidden. If the list still held it, Qt would pick the
    // next widget on its own.
    cboLoanMaster->setFocus();
    fraAccount->hide();
    return true;
}

void frmOldCase::pickListedAccount() {
    QTreeWidgetItem* it = LvAccount->currentItem();
    // Nothing is taken over from an empty list, without a current row, or while the terms are
    // locked.
    if (LvAccount->topLevelItemCount() == 0 || !it || m_oldTermsLocked)
        return;
    // The row's texts are read first: writing the name reloads the list.
    const QString id = it->text(0);
    const QString name = it->text(1);
    const QString pan = it->text(10);
    const QString balance = it->text(5);
    txtAccount->setText(name);
    txtAccountID->setText(id);
    lblPartyGSTNo[0]->setText(QStringLiteral("GST No.: ") + pan);
    lblPartyBal->setText(QStringLiteral("Balance : ") + balance);
    fraAccount->hide();
    // The name is looked up once more: a single match rewrites the id and moves on to the loan
    // type, anything else sends the focus back to the name.
    runShowingErrors([this] { GetPickAccName(); });
}

// Tries the highlighted row first, then ignores an empty box, and only then looks up the typed
// text as a name.
void frmOldCase::onAccountEnter() {
    if (highlightedPick(txtAccount->text(), LvAccount))
        return pickListedAccount();  // a partly typed name takes the row the list highlights
    if (txtAccount->text().isEmpty())
        return;
    runShowingErrors([this] { GetPickAccName(); });
}

void frmOldCase::LoadAllBroker() {
    // Read before the box is cleared, so an exception leaves the former agents listed. It is not
    // caught here; both callers wrap the call in runShowingErrors.
    const QStringList names = QuickEntryLists::agents();
    cboBrokerName->clear();
    cboBrokerName->addItems(names);
    cboBrokerName->setCurrentIndex(0);
}

// ---- loan type and custom fields ----

void frmOldCase::LoadLoanMaster() {
    // Same order as for the agents: a failed read leaves the box untouched. An empty result
    // selects -1, meaning no loan type.
    const QStringList names = CaseLists::loanTypeNames();
    cboLoanMaster->clear();
    cboLoanMaster->addItems(names);
    cboLoanMaster->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void frmOldCase::GETLoanMasterID() {
    // Resolves the loan type by its displayed name and keeps the id, the posting account and the
    // number of custom fields for later steps.
    const std::optional<CaseLoanType> t = CaseLists::findLoanType(cboLoanMaster->currentText());
    if (!t) {
        // No stale loan type or posting account stays behind a name that is not one.
        txtLoanMasterID->clear();
        txtAccountID1->clear();
        return;
    }
    txtLoanMasterID->setText(t->id);
    txtAccountID1->setText(t->accountId);
    // GetLoadTxtField reads this count. When the loan type box loses the focus, the two methods
    // run in that order.
    LoanTypeFieldCount = t->noOfFields;
}

void frmOldCase::GETLoanMasterAddField() {
    const std::optional<CaseLoanType> t = CaseLists::findLoanType(cboLoanMaster->currentText());
    if (!t)
        return;
    // Captions are stored from 0 and labels counted from 1: field 1 takes caption 0, field 30
    // takes caption 29.
    for (int n = 1; n <= 30; ++n)
        lblField[size_t(n)]->setText(t->caption[size_t(n - 1)]);
}

void frmOldCase::GetLoadTxtField() {
    const double n = Val(LoanTypeFieldCount);
    // Accepts whole numbers from 0 to 30 and otherwise leaves the fields as they are: 2.5 becomes
    // 2 as an int, differs from itself and is ignored. The range is tested first, so the
    // conversion to int cannot overflow.
    if (n < 0 || n > 30 || n != double(int(n)))
        return;
    // A count of 3 shows fields 1 to 3 and hides 4 to 30; a count of 0 hides them all.
    for (int i = 1; i <= 30; ++i) {
        txtOT[size_t(i)]->setVisible(i <= int(n));
        lblField[size_t(i)]->setVisible(i <= int(n));
    }
}

// Sets up the custom fields, then moves to whichever page is showing: the finance amount on the
// first, the first custom field on the second. If that field is hidden too, the focus stays on the
// loan type.
void frmOldCase::onLoanMasterEnter() {
    GETLoanMasterAddField();
    GetLoadTxtField();
    if (fraEMI->isVisible())
        txtFinanceAmt->setFocus();
    else if (txtOT[1]->isVisible())
        txtOT[1]->setFocus();
}

// ---- keys and focus ----

bool frmOldCase::keyFor(QObject* watched, int key) {
    // The result tells eventFilter whether the key is used up; false lets the widget handle it as
    // usual. Widgets with keys of their own are dealt with first and return, so they need no entry
    // in the step table below.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtAccount) {
        if (enter) {
            onAccountEnter();
            return true;
        }
        if (key == Qt::Key_F1) {
            // F1 is swallowed even when the name is empty, so it never goes on to the box or the
            // window.
            if (!txtAccount->text().isEmpty())
                runShowingErrors([this] { cmdEdit_Click(1); });
            return true;
        }
        if (key == Qt::Key_F3) {
            runShowingErrors([this] { cmdEdit_Click(0); });
            return true;
        }
        // Moves from the typed name into the customer list, where Enter then picks the current
        // row.
        if (key == Qt::Key_Down) {
            LvAccount->setFocus();
            return true;
        }
        return false;
    }
    if (watched == LvAccount) {
        if (enter) {
            pickListedAccount();
            return true;
        }
        return false;
    }
    if (watched == cboLoanMaster) {
        if (enter) {
            // The list opens by itself when the box gains the focus and may still be open, so it
            // is closed before the focus moves on.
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
    // The custom boxes follow the tab order instead of the step table. focusNextChild passes over
    // hidden widgets, so after the last field in use the focus goes on to the buttons.
    for (int n = 1; n <= 30; ++n) {
        if (watched == txtOT[size_t(n)]) {
            if (enter) {
                focusNextChild();
                return true;
            }
            return false;
        }
    }
    if (!enter)
        return false;
    // The plain Enter path.
    struct Step {
        QWidget* from;
        QWidget* to;
    };
    // Each pair names a field and the one Enter leads to. A watched widget found neither here nor
    // above keeps its normal Enter handling.
    const Step steps[] = {
        {txtPurchaseBillNo, txtAccount}, {txtInterestAmt, txtNoOfInstallment}, {txtNoOfInstallment, txtFileCharge},
        {txtFileCharge, cboChargesType}, {cboChargesType, txtFirstEMI},         {txtFirstEMI, txtStartOnDate},
        {txtDays, cboFrequency},         {cboFrequency, txtReceiptAmt},         {txtReceiptAmt, txtBalanceAmt},
        {txtBalanceAmt, txtLedgerFolioNo}, {txtLedgerFolioNo, cboBrokerName},   {txtGName, txtGAddress},
        {txtGAddress, txtGPhone},        {txtGPhone, txtDocument},              {txtDocument, cmdCalculate},
    };
    if (watched == txtFinanceAmt) {
        // Enter on an empty finance amount is swallowed and the focus stays, so the Enter path
        // does not go past this field without a figure.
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

// Handles the keys, recalculation, focus work and pop-up placement for the watched widgets. Apart
// from keys that keyFor uses up, events go on to the base class, so the widgets still do their own
// processing.
bool frmOldCase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Escape is not offered to keyFor and goes on through the normal handling.
        if (ke->key() == Qt::Key_Escape)
            break;
        if (keyFor(watched, ke->key()))
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        // The calculations run on release because the box has taken in the typed character by
        // then; on the key press its text would still be the old one.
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
        // A closing pop-up or a return from another program gives the focus back without the user
        // having moved. Acting on it would reopen the loan type list straight after it closed and
        // fetch the case number again.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == txtDate) {
            SelectAllText(txtDate);
        } else if (watched == txtPurchaseBillNo) {
            SelectAllText(txtPurchaseBillNo);
            // A number is proposed only under the Save caption; in any other state the box keeps
            // the one it shows.
            if (cmdNew->text() == kSaveCaption) {
                runShowingErrors([this] {
                    GetVchNo();
                    txtPurchaseBillNo->setText(plainNumber(Val(txtvchno->text())));
                });
            }
        } else if (watched == txtAccount) {
            // With the terms locked the customer cannot be changed, so the list is not offered.
            // Otherwise show() leads to the Show case below, which places the pop-up.
            if (!m_oldTermsLocked)
                fraAccount->show();
            SelectAllText(txtAccount);
            setBackColor(txtAccount, oleColor(kWhite));
        } else if (watched == cboLoanMaster) {
            if (cboLoanMaster->count() > 0)
                cboLoanMaster->showPopup();
        } else if (watched == txtFileCharge) {
            // Stands before the general branch on purpose of order: this box is coloured like the
            // others but its text is not selected.
            setBackColor(txtFileCharge, oleColor(kWhite));
        } else if (auto* e = qobject_cast<QLineEdit*>(watched); e && e->parentWidget() == fraEMI) {
            // Reached by line edits whose direct parent is fraEMI and which no earlier branch has
            // taken.
            setBackColor(e, oleColor(kWhite));
            SelectAllText(e);
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus has gone to a drop-down or menu and will come back, so the field has not
        // really been left.
        if (reason == Qt::PopupFocusReason)
            break;
        if (watched == cboLoanMaster) {
            // While the list is open the choice is not final, so the lookup waits until the focus
            // leaves with the list closed.
            if (!(cboLoanMaster->view() && cboLoanMaster->view()->isVisible()))
                runShowingErrors([this] {
                    GETLoanMasterID();
                    GETLoanMasterAddField();
                    GetLoadTxtField();
                });
        } else if (watched == txtDate) {
            // Switching to another program is not leaving the field. Without this test it would
            // overwrite a start date already changed by hand.
            if (reason != Qt::ActiveWindowFocusReason)
                onDateLeft();
        } else if (watched == cboBrokerName) {
            // The agent box is a combo box, which the line edit test below does not match, so it
            // gets a branch of its own.
            setBackColor(cboBrokerName, oleColor(kOcTermsRest));
        } else if (auto* e = qobject_cast<QLineEdit*>(watched); e && e->parentWidget() == fraEMI) {
            setBackColor(e, oleColor(kOcTermsRest));
        }
        break;
    }
    case QEvent::Show: {
        // A pop-up opens above everything, whole, near the field it belongs to.
        auto* f = qobject_cast<QFrame*>(watched);
        if (f && (f == fraAccount || f == fraAttachements)) {
            // The size has to be settled first, since the position and its limits are worked out
            // from it.
            f->adjustSize();
            // The customer list opens under the name box; the attachments are centred across and
            // set a third of the free height down. In a window 900 high, a panel of 300 starts at
            // (900 - 300) / 3 = 200.
            QPoint at = f == fraAccount ? txtAccount->mapTo(this, QPoint(0, txtAccount->height()))
                                        : QPoint((width() - f->width()) / 2, (height() - f->height()) / 3);
            // In a window 1000 wide, a pop-up of 700 wanted at 400 is moved to 300. When the
            // pop-up is wider than the window, max keeps the upper limit at 0, because std::clamp
            // requires it not to lie below the lower one.
            at.setX(std::clamp(at.x(), 0, std::max(0, width() - f->width())));
            at.setY(std::clamp(at.y(), 0, std::max(0, height() - f->height())));
            f->move(at);
            // Both pop-ups are plain child frames, so they have to be lifted over the other
            // children of the window to be seen whole.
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

frmOldCase* ShowOldCase() {
    // Opens the window and starts an entry at once, without waiting for the New button. Since the
    // window may already hold a case, startNewEntry drops the stored keys and keeps the other
    // values.
    auto* w = showWindow<frmOldCase>(QStringLiteral("frmOldCase"));
    // The host may not exist, in which case the window keeps the size set in buildUi.
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(w);
    w->startNewEntry();
    return w;
}

}  // namespace hv
