// The quick entry window: its set-up, kinds and numbering, payment mode, agent and narration,
// masters, number and case, and the opening from the menu.
#include "entries/frmQuickPayment.h"
#include "entries/frmQuickPaymentParts.h"
#include "masters/GroupTree.h"
#include "platform/Clock.h"

#include "app/Captions.h"
#include "app/AccountFollow.h"
#include "app/DataEvents.h"
#include "app/CompanyOptions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/PickList.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "data/AccountGroups.h"
#include "entries/QuickEntryLists.h"
#include "entries/QuickPosting.h"
#include "entries/QuickPrint.h"
#include "entries/QuickSms.h"
#include "entries/QuickStore.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRights.h"
#include "masters/AccountLoader.h"
#include "masters/BalanceLabel.h"
#include "masters/HandBack.h"
#include "masters/MasterOpeners.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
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
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// The second stripe colour of the pending list LvRef alone; the party list and the day list are
// given kRestColor in its place.
constexpr quint32 kQpRefStripe = 16115898;

// The pending list: the item's key and number hidden, the Adj. cell the one txtAdjAmt lies over.
QVector<TypedColumn> qpRefColumns() {
    return {{"RefID", 0, Qt::AlignLeft, CellKind::Integer},
            {"RefNo", 0, Qt::AlignLeft, CellKind::Number},
            {"EMI No.", 1200, Qt::AlignHCenter},
            {"Date", 1300, Qt::AlignLeft, CellKind::Date},
            {"Entry", 1400, Qt::AlignLeft},
            {"Ref. Amt.", 1500, Qt::AlignRight, CellKind::Amount00},
            {"Adj. Amt.", 1500, Qt::AlignRight, CellKind::Amount00},
            {"Bal. Amt.", 1500, Qt::AlignRight, CellKind::Amount00}};
}

// The day list's widths in twips (0 hides the column), for a cash payment mode and for any other,
// which shows the cheque columns. Either set fits the list of a 1366 x 768 screen whole, with room
// for its scroll bar: a longer name or remark widens its column where the list has room to spare
// and is cut short where it has none.
constexpr int kQpDayCashTwips[] = {250, 1000, 1200, 4200, 0, 0, 0, 1500, 1500, 0, 2300, 0};
// Both width sets hold twelve entries in the column order of qpDayColumns, and both add up to
// 11950 twips, so a column widened in one set has to be paid for by another column of the same
// set. The cheque set, for example, takes the 3400 twips of its number, date and bank columns plus
// 200 more for the amounts from the account, remarks, number, case and discount widths around
// them.
constexpr int kQpDayChequeTwips[] = {250, 900, 1000, 2700, 1100, 1200, 1300, 1200, 1200, 0, 1100, 0};

// The day list: the voucher's key (carrying the tick) first, the three amounts, the party's key last.
// The payment mode sets the widths and two headings (setDayListColumns).
QVector<TypedColumn> qpDayColumns() {
    // The model starts with the cash widths. setDayListColumns later lays either set over these
    // same twelve columns by position, so a column inserted here needs an entry at the same place
    // in both width arrays.
    const int* w = kQpDayCashTwips;
    return {{"VoucherID", w[0], Qt::AlignLeft, CellKind::Integer, true},
            {"Rec. No.", w[1], Qt::AlignLeft},
            {"Case No.", w[2], Qt::AlignLeft},
            {"Account", w[3], Qt::AlignLeft},
            {"Ch No.", w[4], Qt::AlignLeft},
            {"Ch Dt.", w[5], Qt::AlignLeft},
            {"Bank", w[6], Qt::AlignLeft},
            {"Amount", w[7], Qt::AlignRight, CellKind::Amount00},
            {"Discount", w[8], Qt::AlignRight, CellKind::Amount00},
            {"Cash Amt.", w[9], Qt::AlignRight, CellKind::Amount00},
            {"Remarks", w[10], Qt::AlignLeft},
            {"PartyID", w[11], Qt::AlignLeft, CellKind::Integer}};
}

// A label normally lets its parent's background show through. Changing the Window colour of the
// palette has an effect only together with setAutoFillBackground, which makes Qt fill the widget
// with that colour before it paints the text.
void qpWhite(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, oleColor(kWhite));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The party pick list's columns: the key hidden first, the name in the column type-to-find searches.
QVector<TypedColumn> qpPartyColumns() {
    return {{"AccountID", 0, Qt::AlignLeft, CellKind::Integer},
            {"AccountName", 3500, Qt::AlignLeft},
            {"Father Name", 2300, Qt::AlignLeft},
            {"Group Name", 1500, Qt::AlignLeft},
            {"City", 2000, Qt::AlignLeft},
            {"Area", 1500, Qt::AlignLeft},
            {"Closing Bal.", 0, Qt::AlignRight, CellKind::Amount00},
            {"Address", 0, Qt::AlignLeft},
            {"Address2", 0, Qt::AlignLeft},
            {"Phone", 0, Qt::AlignLeft},
            {"Mobile", 0, Qt::AlignLeft},
            {"GSTNo", 0, Qt::AlignLeft},
            {"PANNo", 0, Qt::AlignLeft},
            {"AdharCard", 0, Qt::AlignLeft},
            {"StateCode", 0, Qt::AlignLeft},
            {"Amount1", 0, Qt::AlignLeft, CellKind::AmountPlain}};
}

}  // namespace

// The order matters here. buildUi creates the boxes and connects their signals, so the list
// refills that follow already run the slots: filling cboAccountName1 selects its first account and
// thereby resolves the payment mode's key. No kind is set yet, so this neither marks the mode as
// changed nor touches the day list; switchKind does the first listing. The clean state is recorded
// last, when the boxes have their opening contents.
frmQuickPayment::frmQuickPayment(QWidget* parent) : QWidget(parent) {
    setWindowTitle(kindHeader());
    buildUi();

    // Load steps.
    move(0, 0);
    // The cash layout stands until a kind is taken. switchKind then chooses the columns again from
    // the group of the payment mode proposed by LoadCashBankAccount.
    setDayListColumns(true);
    fraCheque->hide();
    qpWhite(lblBalance);
    qpWhite(lblBalance1);
    try {
        LoadCashBankAccount();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    LvLoadAccount();
    try {
        LoadAllBroker();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {QStringLiteral("Quick Payment")});
    GetEntrySetting();
    GetSMSEntryOptions();
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    PaintListViewStripes(LvAccount, kWhite, kRestColor);
    PaintListViewStripes(LvRef, kWhite, kQpRefStripe);

    routeNewAccounts();
    // Accounts saved elsewhere: the payment modes, the agents and an open party search read
    // again, each box keeping its account (under a new name when renamed), the party by its key.
    followAccountSaves(this, {cboAccountName1, txtAccountName, cboBrokerName},
                       [this](const QVector<AccountRename>& renames) {
                           // m_resolvedParty holds a name and not a key, so a rename made
                           // elsewhere has to be carried into it, or it would go on naming an
                           // account by its former name.
                           if (const std::optional<QString> to = renamedName(renames, m_resolvedParty))
                               m_resolvedParty = *to;
                           // The accounts held by both boxes are noted before any refill, because
                           // LoadCashBankAccount and LoadAllBroker clear their lists and select
                           // the first entry. keepHeldAccount then gets the noted account to put
                           // back.
                           const HeldAccount mode = heldAccount(cboAccountName1);
                           const HeldAccount agent = heldAccount(cboBrokerName);
                           runShowingErrors([this] {
                               // Without the blocker the clear and refill would emit
                               // currentIndexChanged. That slot would look the passing selection
                               // up, set m_modeChanged and call followDayChoice, although the user
                               // has chosen no other payment mode.
                               const QSignalBlocker quiet(cboAccountName1);
                               LoadCashBankAccount();
                           });
                           keepHeldAccount(cboAccountName1, mode);
                           // The refill ran with the box's signals blocked, so the key and group
                           // of the mode are resolved here explicitly, from the name the box shows
                           // after its account has been put back.
                           runShowingErrors([this] { GETAccount1ID(); });
                           runShowingErrors([this] { LoadAllBroker(); });
                           keepHeldAccount(cboBrokerName, agent);
                           // The party list is read again only while its frame is open.
                           if (fraAccount->isVisible())
                               LvLoadAccount();
                       },
                       [this] { markEntryClean(); });

    // A voucher of the listed kind (or one already listed) saved or removed anywhere, this window
    // included, reloads the day list in place. Queued: a save or delete of this window may still
    // be walking the list when its notice comes, and several notices of one delete reload once.
    connect(&DataEvents::instance(), &DataEvents::vouchersChanged, this,
            [this](const QVector<DataEvents::ChangedVoucher>& changed) {
                // The two flags are tested first, so a notice that comes before the first listing,
                // or while a reload is already waiting, costs nothing. Only then are the listed
                // voucher keys collected and compared with the changed vouchers.
                if (!m_dayListShown || m_dayListReloadQueued ||
                    !DataEvents::touches(changed, entryKind(), Lv1Rows->columnIntegers(QuickDayVoucherId)))
                    return;
                m_dayListReloadQueued = true;
                QMetaObject::invokeMethod(this, [this] { reloadDayListKeepingPlace(); }, Qt::QueuedConnection);
            });

    WindowKeys::install(this, [this] { escape(); });
    // The guard compares the entry as it stands at the moment of asking with the text kept by
    // markEntryClean. The first markEntryClean below is needed for that: a snapshot joins eight
    // fields with seven separators and is therefore never an empty string, so an untouched window
    // would otherwise count as an unsaved entry.
    EntryGuard::install(this, [this] { return entrySnapshot() != m_cleanEntry; });
    markEntryClean();
}

// Builds the frames from top to bottom into one column and makes the connections last, when the
// boxes they refer to exist. Panels that are needed only at times (agent, cheque, party list,
// instalments, print, tab settings, working boxes) are created here once and hidden, so other
// methods can write to their boxes at any time without testing whether a panel is open.
void frmQuickPayment::buildUi() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    // A frame shown inside the window (the party list, the instalments) makes the window taller
    // rather than drawing its rows under the frames below it.
    root->setSizeConstraint(QLayout::SetMinimumSize);

    // ---- header frame ----
    fraVoucher = named(new QFrame(this), "fraVoucher");
    fraVoucher->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(kindHeader(), fraVoucher), "lblHeader");
    setHeaderFont(lblHeader);
    Label4 = named(new QLabel(QStringLiteral("Date"), fraVoucher), "Label4");
    txtDate = named(new QLineEdit(fraVoucher), "txtDate");
    txtDate->setMaximumWidth(pxFromTwips(1500));
    dtpDate = named(new DateBox(fraVoucher), "dtpDate");
    dtpDate->setMaximumWidth(pxFromTwips(2000));
    lblDay = named(new QLabel(fraVoucher), "lblDay");
    lblMode = named(new QLabel(QStringLiteral("Payment Mode"), fraVoucher), "lblMode");
    cboAccountName1 = named(new QComboBox(fraVoucher), "cboAccountName1");
    cboAccountName1->setMinimumWidth(pxFromTwips(3500));
    lblBalance1 = named(new QLabel(fraVoucher), "lblBalance1");
    lblBalance1->setMinimumWidth(pxFromTwips(2500));
    const char* editNames[] = {"cmdEdit_0", "cmdEdit_1", "cmdEdit_2", "cmdEdit_3", "cmdEdit_4", "cmdEdit_5"};
    // The six buttons work in pairs, the even one with the file icon and the odd one with the
    // detail icon. They all start in the header frame; 0 and 1 stay there for the payment mode, 4
    // and 5 move to the agent frame, and 2 and 3 move to the hidden Frame2 for the party.
    for (int i = 0; i < 6; ++i) {
        cmdEdit[size_t(i)] = named(new QToolButton(fraVoucher), editNames[i]);
        cmdEdit[size_t(i)]->setIcon(style()->standardIcon(i % 2 == 0 ? QStyle::SP_FileIcon : QStyle::SP_FileDialogDetailedView));
    }
    cmdEdit[0]->setToolTip(QStringLiteral("New cash or bank account"));
    cmdEdit[1]->setToolTip(QStringLiteral("Edit the payment mode's account"));
    cmdclose = named(new QToolButton(fraVoucher), "cmdclose");
    cmdclose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdclose->setToolTip(QStringLiteral("Close"));
    lblTabSetting = named(new QLabel(QStringLiteral("F1 - Tab Settings"), fraVoucher), "lblTabSetting");

    auto* hv1 = new QGridLayout(fraVoucher);
    hv1->addWidget(lblHeader, 0, 0, 1, 4);
    hv1->addWidget(lblTabSetting, 0, 6);
    hv1->addWidget(cmdclose, 0, 7, Qt::AlignRight);
    hv1->addWidget(Label4, 1, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(dtpDate);
    dateRow->addWidget(lblDay);
    hv1->addLayout(dateRow, 1, 1);
    hv1->addWidget(lblMode, 1, 2);
    hv1->addWidget(cboAccountName1, 1, 3);
    hv1->addWidget(cmdEdit[0], 1, 4);
    hv1->addWidget(cmdEdit[1], 1, 5);
    hv1->addWidget(lblBalance1, 1, 6, 1, 2);
    hv1->setColumnStretch(1, 1);
    root->addWidget(fraVoucher);

    // ---- entry frame ----
    fraDr = named(new QFrame(this), "fraDr");
    fraDr->setFrameShape(QFrame::StyledPanel);
    Label22 = named(new QLabel(QStringLiteral("Receipt No."), fraDr), "Label22");
    txtVchNo = named(new QLineEdit(fraDr), "txtVchNo");
    setReceiptNoBox(txtVchNo);
    Label25 = named(new QLabel(QStringLiteral("Case No."), fraDr), "Label25");
    txtCaseNo = named(new QLineEdit(fraDr), "txtCaseNo");
    Label2 = named(new QLabel(QStringLiteral("Account Name"), fraDr), "Label2");
    txtAccountName = named(new QLineEdit(fraDr), "txtAccountName");
    txtAccountName->setMinimumWidth(pxFromTwips(4500));
    lblBalance = named(new QLabel(fraDr), "lblBalance");
    lblBalance->setMinimumWidth(pxFromTwips(2500));
    lblAmount = named(new QLabel(QStringLiteral("Total Amount"), fraDr), "lblAmount");
    txtAmount = named(new QLineEdit(fraDr), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label12 = named(new QLabel(QStringLiteral("Plenty"), fraDr), "Label12");
    txtDiscountAmount = named(new QLineEdit(fraDr), "txtDiscountAmount");
    txtDiscountAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7 = named(new QLabel(QStringLiteral("Remarks"), fraDr), "Label7");
    cboShortNarration = named(new QComboBox(fraDr), "cboShortNarration");
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    cboShortNarration->setMinimumWidth(pxFromTwips(4500));

    fraBroker = named(new QFrame(fraDr), "fraBroker");
    cboBrokerName = named(new QComboBox(fraBroker), "cboBrokerName");
    auto* brokerRow = new QHBoxLayout(fraBroker);
    brokerRow->setContentsMargins(0, 0, 0, 0);
    brokerRow->addWidget(new QLabel(QStringLiteral("Agent Name"), fraBroker));
    brokerRow->addWidget(cboBrokerName, 1);
    brokerRow->addWidget(cmdEdit[4]);
    brokerRow->addWidget(cmdEdit[5]);
    cmdEdit[4]->setParent(fraBroker);
    cmdEdit[5]->setParent(fraBroker);
    fraBroker->hide();

    fraCheque = named(new QFrame(fraDr), "fraCheque");
    fraCheque->setFrameShape(QFrame::Box);
    auto* chequeGrid = new QGridLayout(fraCheque);
    auto* chequeTitle = new QLabel(QStringLiteral("Enter Cheque Information"), fraCheque);
    // This bold font is used again further down for the titles of the instalment frame and the
    // print panel.
    QFont bf = chequeTitle->font();
    bf.setBold(true);
    chequeTitle->setFont(bf);
    txtChequeNo = named(new QLineEdit(fraCheque), "txtChequeNo");
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    cboBankName = named(new QComboBox(fraCheque), "cboBankName");
    cboBankName->setEditable(true);
    cboBankName->setInsertPolicy(QComboBox::NoInsert);
    chequeGrid->addWidget(chequeTitle, 0, 0, 1, 2);
    chequeGrid->addWidget(new QLabel(QStringLiteral("Cheque No."), fraCheque), 1, 0);
    chequeGrid->addWidget(txtChequeNo, 1, 1);
    chequeGrid->addWidget(new QLabel(QStringLiteral("Cheque Dt."), fraCheque), 2, 0);
    chequeGrid->addWidget(txtChequeDt, 2, 1);
    chequeGrid->addWidget(new QLabel(QStringLiteral("Bank Name"), fraCheque), 3, 0);
    chequeGrid->addWidget(cboBankName, 3, 1);

    cmdSave = named(new QPushButton(kSaveCaption, fraDr), "cmdSave");
    for (QLineEdit* box : {txtVchNo, txtCaseNo, txtAmount, txtDiscountAmount})
        box->setMaximumWidth(pxFromTwips(2400));

    auto* entry = new QGridLayout(fraDr);
    entry->addWidget(Label22, 0, 0);
    entry->addWidget(txtVchNo, 0, 1);
    entry->addWidget(Label25, 0, 2);
    entry->addWidget(txtCaseNo, 0, 3);
    entry->addWidget(Label2, 1, 0);
    entry->addWidget(txtAccountName, 1, 1, 1, 3);
    entry->addWidget(lblBalance, 1, 4, 1, 2);
    entry->addWidget(lblAmount, 2, 0);
    entry->addWidget(txtAmount, 2, 1);
    entry->addWidget(Label12, 2, 2);
    entry->addWidget(txtDiscountAmount, 2, 3);
    entry->addWidget(fraBroker, 3, 0, 1, 4);
    entry->addWidget(Label7, 4, 0);
    entry->addWidget(cboShortNarration, 4, 1, 1, 3);
    entry->addWidget(cmdSave, 4, 4);
    // The cheque frame spans all five rows in the last column, to the right of the stretching
    // column 5, so it can be shown or hidden without shifting the rows of the entry itself.
    entry->addWidget(fraCheque, 0, 6, 5, 1);
    entry->setColumnStretch(5, 1);
    root->addWidget(fraDr);

    // ---- party search (shown while the party box has the focus) ----
    fraAccount = named(new QFrame(this), "fraAccount");
    fraAccount->setFrameShape(QFrame::Box);
    LvAccount = named(new QTreeView(fraAccount), "LvAccount");
    LvAccountRows = new TypedListModel(qpPartyColumns(), LvAccount);
    setUpTypedList(LvAccount, LvAccountRows);
    auto* accLayout = new QVBoxLayout(fraAccount);
    accLayout->addWidget(LvAccount, 1);
    auto* addr = new QGridLayout;
    const char* addressCaptions[] = {"Address     : ", "Ph No.      : ", "Mobile    :", "PAN No.  : ",
                                     "Adhaar Card No. :", "(Press Alt + L : View Ledger) (F3:Add New) ", ""};
    const char* addressNames[] = {"lblAddress_0", "lblAddress_1", "lblAddress_2", "lblAddress_3",
                                  "lblAddress_4", "lblAddress_5", "lblAddress_6"};
    for (int i = 0; i < 7; ++i) {
        lblAddress[size_t(i)] = named(new QLabel(QString::fromUtf8(addressCaptions[i]), fraAccount), addressNames[i]);
        // Three labels go to a row: label 4 lands in row 1, column 1, and label 6 stands alone in
        // row 2, column 0.
        addr->addWidget(lblAddress[size_t(i)], i / 3, i % 3);
    }
    accLayout->addLayout(addr);
    fraAccount->hide();
    root->addWidget(fraAccount, 1);

    // ---- pending instalments ----
    fraRef = named(new QFrame(this), "fraRef");
    fraRef->setFrameShape(QFrame::Box);
    auto* refTitle = new QLabel(QStringLiteral("Adjust This Invoice Value"), fraRef);
    refTitle->setFont(bf);
    cmdCloseRef = named(new QPushButton(QStringLiteral("X"), fraRef), "cmdCloseRef");
    LvRef = named(new QTreeView(fraRef), "LvRef");
    LvRefRows = new TypedListModel(qpRefColumns(), LvRef);
    setUpTypedList(LvRef, LvRefRows);
    // The edit box is a child of the list's viewport and not of the frame, so that it can lie over
    // an Adj. Amt. cell: the cell rectangles of a tree view are given in viewport coordinates and
    // can be used for the box unchanged.
    txtAdjAmt = named(new QLineEdit(LvRef->viewport()), "txtAdjAmt");
    txtAdjAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtAdjAmt->hide();
    lblRefBillAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefBillAmt");
    lblRefRectAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefRectAmt");
    lblRefBalAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefBalAmt");
    cmdContinue = named(new QPushButton(QStringLiteral("Continue"), fraRef), "cmdContinue");
    auto* refLayout = new QVBoxLayout(fraRef);
    auto* refTop = new QHBoxLayout;
    refTop->addWidget(refTitle, 1);
    refTop->addWidget(cmdCloseRef);
    refLayout->addLayout(refTop);
    refLayout->addWidget(LvRef, 1);
    LvRef->setMinimumHeight(pxFromTwips(2000));  // six instalments without scrolling
    auto* refTotals = new QHBoxLayout;
    refTotals->addWidget(new QLabel(QStringLiteral("Total Amt."), fraRef));
    refTotals->addWidget(lblRefBillAmt);
    refTotals->addWidget(new QLabel(QStringLiteral("Adjusted Amt."), fraRef));
    refTotals->addWidget(lblRefRectAmt);
    refTotals->addWidget(new QLabel(QStringLiteral("Balance Amt."), fraRef));
    refTotals->addWidget(lblRefBalAmt);
    refTotals->addStretch();
    refTotals->addWidget(cmdContinue);
    refLayout->addLayout(refTotals);
    fraRef->hide();
    root->addWidget(fraRef, 1);

    // ---- day list and its totals ----
    Lv1 = named(new QTreeView(this), "Lv1");
    Lv1Rows = new TypedListModel(qpDayColumns(), Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    root->addWidget(Lv1, 2);
    txtTotalAmount = named(new QLineEdit(this), "txtTotalAmount");
    txtTotalDiscountAmt = named(new QLineEdit(this), "txtTotalDiscountAmt");
    txtTotalPaymentAmt = named(new QLineEdit(this), "txtTotalPaymentAmt");
    for (QLineEdit* t : {txtTotalAmount, txtTotalDiscountAmt, txtTotalPaymentAmt}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The largest amount shows whole in the amount boxes and the totals.
    fitLargestAmount({txtAmount, txtDiscountAmount, txtTotalAmount, txtTotalDiscountAmt, txtTotalPaymentAmt});

    // ---- window buttons and navigation ----
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdAttach = named(new QPushButton(QStringLiteral("Attach"), this), "cmdAttach");
    fraNavigation = named(new QFrame(this), "fraNavigation");
    auto* navLayout = new QHBoxLayout(fraNavigation);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navLayout->addWidget(new QLabel(QStringLiteral("Information Section"), fraNavigation));
    cmdFirst = named(new QToolButton(fraNavigation), "cmdFirst");
    cmdPrev = named(new QToolButton(fraNavigation), "cmdPrev");
    cmdNext = named(new QToolButton(fraNavigation), "cmdNext");
    cmdLast = named(new QToolButton(fraNavigation), "cmdLast");
    cmdFirst->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    cmdPrev->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    cmdNext->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    cmdLast->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    for (QToolButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        navLayout->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdDelete);
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdAttach);
    bottom->addWidget(fraNavigation);
    bottom->addStretch();
    root->addLayout(bottom);
    // The totals stand on a row of their own, so that the window fits the main window's work
    // area beside the side bar.
    bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtTotalAmount);
    bottom->addWidget(new QLabel(QStringLiteral("Total Plenty"), this));
    bottom->addWidget(txtTotalDiscountAmt);
    bottom->addWidget(new QLabel(QStringLiteral("Amount + Plenty"), this));
    bottom->addWidget(txtTotalPaymentAmt);
    root->addLayout(bottom);

    // ---- print panel ----
    fraPrint = named(new QFrame(this), "fraPrint");
    fraPrint->setFrameShape(QFrame::Box);
    auto* printLayout = new QGridLayout(fraPrint);
    Label23 = named(new QLabel(QStringLiteral("PRINT"), fraPrint), "Label23");
    Label23->setFont(bf);
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheque = named(new QRadioButton(QStringLiteral("Print Cheque"), fraPrint), "optCheque");
    optVoucher->setChecked(true);
    optCheque->hide();
    cmdPrint1 = named(new QPushButton(QStringLiteral("&Print"), fraPrint), "cmdPrint1");
    cmdPreview = named(new QPushButton(QStringLiteral("Previe&w"), fraPrint), "cmdPreview");
    Image5 = named(new QToolButton(fraPrint), "Image5");
    Image5->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    printLayout->addWidget(Label23, 0, 0);
    printLayout->addWidget(Image5, 0, 2, Qt::AlignRight);
    printLayout->addWidget(optVoucher, 1, 0, 1, 3);
    printLayout->addWidget(optCheque, 2, 0, 1, 3);
    printLayout->addWidget(cmdPrint1, 3, 0);
    printLayout->addWidget(cmdPreview, 3, 1);
    // The panel lies over the day list when it opens (it takes no room from the entry).
    fraPrint->setFrameShadow(QFrame::Raised);
    fraPrint->setLineWidth(2);
    fraPrint->setAutoFillBackground(true);
    fraPrint->hide();

    // ---- tab settings ----
    fraSettings = named(new QFrame(this), "fraSettings");
    fraSettings->setFrameShape(QFrame::Box);
    auto* setLayout = new QGridLayout(fraSettings);
    setLayout->addWidget(new QLabel(QStringLiteral("Tab Settings"), fraSettings), 0, 0, 1, 2);
    const char* tabCaptions[] = {"Date", "Payment Mode", "Receipt No.", "Account Name",
                                 "Total Amount", "Discount Amt.", "Cash Amount", "Remarks"};
    const char* tabNames[] = {"chkTab_0", "chkTab_1", "chkTab_2", "chkTab_3",
                              "chkTab_4", "chkTab_5", "chkTab_6", "chkTab_7"};
    // The position of a box is its meaning: applyTabSettings pairs chkTab[i] with the i-th entry
    // of its own field array, so the captions here and the fields there must keep the same order.
    // Two boxes go to a row below the title, box 5 for example to row 3, column 1; the eight boxes
    // fill rows 1 to 4 and leave row 5 to the Apply button.
    for (int i = 0; i < 8; ++i) {
        chkTab[size_t(i)] = named(new QCheckBox(QString::fromUtf8(tabCaptions[i]), fraSettings), tabNames[i]);
        chkTab[size_t(i)]->setChecked(true);
        setLayout->addWidget(chkTab[size_t(i)], 1 + i / 2, i % 2);
    }
    cmdApply = named(new QPushButton(QStringLiteral("Appl&y"), fraSettings), "cmdApply");
    setLayout->addWidget(cmdApply, 5, 1);
    fraSettings->hide();
    root->addWidget(fraSettings);

    // ---- shortcut line ----
    FraShortcut = named(new QFrame(this), "FraShortcut");
    Label20 = named(new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add Account]  "
                                                "[F1 - Edit Account]  [Up - Next Date]  [Down - Prev. Date]  [Esc - Close]"),
                                 FraShortcut),
                      "Label20");
    auto* sc = new QHBoxLayout(FraShortcut);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(Label20);
    root->addWidget(FraShortcut);

    // ---- working boxes ----
    Frame2 = named(new QFrame(this), "Frame2");
    auto* wl = new QGridLayout(Frame2);
    struct Box {
        QLineEdit** box;
        const char* name;
        const char* caption;
    };
    // Each entry holds the address of a member pointer, so the loop below both creates the box and
    // stores it in the window. The boxes only display keys: the setters for payment mode, party,
    // case and instalment keep the value in a member and write the box from it, so text put into a
    // box directly does not change the member.
    const Box boxes[] = {{&txtTranType, "txtTranType", "Transaction Type"},
                         {&txtVoucherID, "txtVoucherID", "Voucher ID"},
                         {&txtAccountID, "txtAccountID", "Account ID"},
                         {&txtAccountID1, "txtAccountID1", "Account ID1"},
                         {&txtUnderGroupID1, "txtUnderGroupID1", ""},
                         {&txtPaymentAmount, "txtPaymentAmount", "Cash Amt"},
                         {&txtCaseVoucherID, "txtCaseVoucherID", ""},
                         {&txtIndex, "txtIndex", ""},
                         {&txtTagID, "txtTagID", ""},
                         {&txtReceiptNo, "txtReceiptNo", "Receipt No."}};
    int row = 0;
    for (const Box& b : boxes) {
        *b.box = named(new QLineEdit(Frame2), b.name);
        wl->addWidget(new QLabel(QString::fromUtf8(b.caption), Frame2), row, 0);
        wl->addWidget(*b.box, row, 1);
        ++row;
    }
    cmdEdit[2]->setParent(Frame2);
    cmdEdit[3]->setParent(Frame2);
    wl->addWidget(cmdEdit[2], row, 0);
    wl->addWidget(cmdEdit[3], row, 1);
    Frame2->hide();
    root->addWidget(Frame2);

    // ---- keys, focus colours and buttons ----
    CompleteTypedDate(txtDate, dtpDate, cboAccountName1, YearRule::ShortText, [this] { onDateEntered(); });
    FocusColors::install({txtDate, cboAccountName1, txtAmount, txtDiscountAmount, cboShortNarration, cboBrokerName});
    setBackColor(txtVchNo, oleColor(kRestColor));
    for (QWidget* w : std::initializer_list<QWidget*>{txtDate, dtpDate, cboAccountName1, txtVchNo, txtCaseNo,
                                                      txtAccountName, LvAccount, txtAmount, txtDiscountAmount,
                                                      cboBrokerName, cboShortNarration, txtChequeNo, txtChequeDt,
                                                      cboBankName, LvRef, txtAdjAmt})
        w->installEventFilter(this);
    connect(txtAccountName, &QLineEdit::textChanged, this, [this] { onPartyTextChanged(); });
    // An emptied case number takes its case with it; another number waits for its look-up (Enter).
    connect(txtCaseNo, &QLineEdit::textChanged, this, [this] {
        // Without a case in hand there is nothing to give up, so emptying the box then leaves the
        // pending list alone. With one, setting the case voucher to 0 also drops the list that was
        // read under that case.
        if (m_case && txtCaseNo->text().trimmed().isEmpty()) {
            m_case.reset();
            setCaseVoucherId(0);
        }
    });
    // The balances follow the accounts the window holds: the party's and the payment mode's, the
    // latter as soon as another mode is chosen in its list.
    m_partyBalanceLabel = BalanceLabel::attach(lblBalance, BalanceForm::Colon, dtpDate, [this] { return m_partyId; });
    // Both balance labels ask for their key through a lambda, so they see the value m_partyId or
    // m_modeId has at that moment. The setters must therefore store the new key first and refresh
    // the label afterwards.
    m_modeBalanceLabel = BalanceLabel::attach(lblBalance1, BalanceForm::Equals, dtpDate, [this] { return m_modeId; });
    connect(cboAccountName1, &QComboBox::currentIndexChanged, this, [this] {
        // The error is caught inside the slot because Qt does not support an exception travelling
        // out through a signal.
        try {
            GETAccount1ID();
        } catch (const std::exception& e) {
            Msg::error(e);
        }
        // While the constructor fills the mode list no kind is set, and resolving the key is
        // enough. Once there is a kind, another mode also means other entries in the day list: the
        // change is noted in m_modeChanged, which onPaymentModeEnter takes back when the user
        // confirms the mode with Enter.
        if (m_kind) {
            m_modeChanged = true;
            followDayChoice();
        }
    });
    // dateChanged is emitted for a date set by code as well as for one picked by the user, so
    // setting dtpDate anywhere in the window also runs followDayChoice.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this] { followDayChoice(); });
    // textEdited comes only from the user's typing and not from setText. Code that fills the
    // amount or the discount box therefore has to see to the payment amount itself.
    connect(txtAmount, &QLineEdit::textEdited, this, [this] { updatePaymentAmount(); });
    connect(txtDiscountAmount, &QLineEdit::textEdited, this, [this] { updatePaymentAmount(); });
    connect(cmdSave, &QPushButton::clicked, this, &frmQuickPayment::cmdSave_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &frmQuickPayment::cmdContinue_Click);
    connect(cmdCloseRef, &QPushButton::clicked, fraRef, &QWidget::hide);
    connect(cmdclose, &QToolButton::clicked, this, &QWidget::close);
    connect(Image5, &QToolButton::clicked, fraPrint, &QWidget::hide);
    connect(cmdPrint, &QPushButton::clicked, this, &frmQuickPayment::cmdPrint_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmQuickPayment::cmdPreview_Click);
    connect(cmdPrint1, &QPushButton::clicked, this, &frmQuickPayment::cmdPrint1_Click);
    connect(cmdApply, &QPushButton::clicked, this, [this] { applyTabSettings(); });
    connect(cmdEdit[0], &QToolButton::clicked, this, [this] { openAccountWindow(QStringLiteral("QUICKENTRYCASH"), true); });
    connect(cmdEdit[1], &QToolButton::clicked, this, [this] { editAccount(cboAccountName1->currentText()); });
    connect(cmdEdit[2], &QToolButton::clicked, this,
            [this] { openAccountWindow(QStringLiteral("QUICKENTRYACCOUNT"), false); });
    connect(cmdEdit[3], &QToolButton::clicked, this, [this] { editAccount(txtAccountName->text()); });
    connect(LvAccount, &QTreeView::doubleClicked, this, [this] { onPartyListEnter(); });
    connect(Lv1, &QTreeView::doubleClicked, this, [this] { openSelectedRow(); });
    Lv1->installEventFilter(this);
    connect(cmdDelete, &QPushButton::clicked, this, &frmQuickPayment::cmdDelete_Click);
    connect(cmdFirst, &QToolButton::clicked, this, [this] { browse(QuickStore::Browse::First); });
    connect(cmdPrev, &QToolButton::clicked, this, [this] { browse(QuickStore::Browse::Prev); });
    connect(cmdNext, &QToolButton::clicked, this, [this] { browse(QuickStore::Browse::Next); });
    connect(cmdLast, &QToolButton::clicked, this, [this] { browse(QuickStore::Browse::Last); });
}

// ---- kinds, settings and numbering ----

QString frmQuickPayment::kindHeader() const {
    // Until a kind is taken the window has a heading of its own. Afterwards the heading is the
    // kind in upper case, so "Quick Receipt" gives "QUICK RECEIPT"; the kind itself keeps its
    // spelling in m_kind, which is what the numbering calls are given through entryKind.
    return m_kind ? m_kind->toUpper() : QStringLiteral("QUICK PAYMENT");
}

// Takes the kind without clearing anything; switchKind does the clearing beforehand. m_kind has to
// be set first, since the heading and the numbering are derived from it, and the numbering mode
// has to be read before offerNumber, because the proposal is made with m_numberingMode.
void frmQuickPayment::setKind(const QString& kind) {
    m_kind = kind;
    txtTranType->setText(kind);
    lblHeader->setText(kindHeader());
    setWindowTitle(kindHeader());
    GetVchNumber();
    offerNumber();
}

// There are three cases. The same kind again keeps the entry and the day list as they are and only
// refreshes heading and numbering. Another kind, say "Quick Receipt" after "Quick Payment", asks
// the guard, clears the entry and lists the day again. The first kind of a new window also sets
// the columns for the proposed payment mode. False comes back only when the guard refuses, and
// then nothing has been changed.
bool frmQuickPayment::switchKind(const QString& kind) {
    // A window already showing a kind lists the day's entries of the new one at once; one taking
    // its first kind lists the day of the date and payment mode it proposes, which the mode's
    // balance beside the list counts already.
    const bool otherKind = kind != entryKind() && !entryKind().isEmpty();
    // Both flags are worked out before setKind, because from that call on entryKind already gives
    // the new kind and the cases could no longer be told apart.
    const bool firstKind = entryKind().isEmpty() && !m_dayListShown;
    if (kind != entryKind()) {
        // The question comes before the first change, so a refusal leaves kind, entry and save
        // mode untouched. A window without a guard goes ahead without asking.
        if (EntryGuard* guard = EntryGuard::of(this); guard && !guard->mayDiscard())
            return false;
        // A clean entry of the new kind: nothing of the last entry, nor its reopened key.
        Clean();
        txtVoucherID->clear();
        m_loaded = {};
        setEntryMode(EntryMode::New);
        cmdSave->setEnabled(true);
        cmdDelete->setEnabled(true);  // as the window opens: ticked entries of the list
        fraRef->hide();
    }
    setKind(kind);
    // This has to come before Lvwload, since setDayListColumns empties the list. A cash account
    // gives the layout without the cheque columns, any other payment mode the layout with them.
    if (firstKind)
        setDayListColumns(groupIsWithin(m_modeGroupId, {AccountGroup::CashInHand}));
    if (otherKind || firstKind)
        Lvwload();
    return true;
}

// The fields are joined with a control character that is not typed in practice, so that the same
// text in a different field counts as a change: an amount of 12 with an empty discount does not
// compare equal to an empty amount with a discount of 12.
QString frmQuickPayment::entrySnapshot() const {
    // What the user typed that a close would lose (the date, payment mode and number are the
    // window's own proposals).
    return QStringList{txtAccountName->text(),      txtAmount->text(),   txtDiscountAmount->text(),
                       txtCaseNo->text(),           cboShortNarration->currentText(), cboBankName->currentText(),
                       txtChequeNo->text(),         txtChequeDt->text()}
        .join(QChar(0x1f));
}

void frmQuickPayment::markEntryClean() { m_cleanEntry = entrySnapshot(); }

// The mode and the button caption are set together here so that the caption shows what a save will
// do. offerNumber and alreadyrecno read the mode: a number is proposed only for a new entry, and
// the check for a taken number is told whether the entry is new.
void frmQuickPayment::setEntryMode(EntryMode mode) {
    m_entryMode = mode;
    cmdSave->setText(mode == EntryMode::Update ? kUpdateCaption : kSaveCaption);
}

void frmQuickPayment::GetEntrySetting() {
    const CompanyOptions& o = companyOptions();
    // Without stored company options both switches keep the values they have. The constructor
    // calls this once, so options changed later do not reach a window that is already open.
    if (o.stored) {
        m_agentSwitch = o.agentInQuickEntry;
        m_saveFocusSwitch = o.quickSaveFocus;
    }
}

// Reads the numbering mode of the kind, not a number; GetVchNo is the one that proposes a number.
// It runs when a kind is set, when the window is shown and each time it becomes active, so a
// numbering mode changed in another window is picked up on return without touching the number
// already in the box.
void frmQuickPayment::GetVchNumber() {
    // The mode belongs to the kind written into the window (never to the design-time header);
    // the simple kinds have no column and keep the mode they had.
    try {
        // An empty result means that the kind has no numbering setting, and m_numberingMode then
        // stays as it was instead of being reset.
        if (const std::optional<QString> mode = QuickEntry::numberingMode(entryKind()))
            m_numberingMode = *mode;
        m_modeErrorShown = false;
    } catch (const std::exception& e) {
        // Shown once until a read succeeds again: closing the box activates the window anew.
        if (!m_modeErrorShown) {
            m_modeErrorShown = true;
            Msg::error(e);
        }
    }
}

void frmQuickPayment::GetVchNo() {
    try {
        // The proposal is worked out before the box is written, so after a failure the error is
        // shown and the box still holds its former text.
        txtVchNo->setText(QuickEntry::proposeVchNo(entryKind(), m_numberingMode));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmQuickPayment::offerNumber() {
    // A number already in the box, typed or proposed, is not replaced, and neither is that of a
    // reopened voucher. A box holding only spaces counts as empty.
    if (m_entryMode == EntryMode::New && !entryKind().isEmpty() && txtVchNo->text().trimmed().isEmpty())
        GetVchNo();
}

void frmQuickPayment::changeEvent(QEvent* event) {
    // Qt sends ActivationChange when a window loses activation as well as when it gains it. The
    // isActiveWindow test lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        GetVchNumber();
    QWidget::changeEvent(event);
}

void frmQuickPayment::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Being shown inside a main window that is already active need not bring an activation change,
    // so the numbering mode is read here as well.
    GetVchNumber();
}

// ---- the keys the window holds, shown in its working boxes ----

void frmQuickPayment::setPaymentMode(qint64 accountId, qint64 groupId) {
    // An account id of 0 stands for no payment mode, and both working boxes are then emptied
    // instead of showing 0. The key is stored before the balance is refreshed, because the label
    // reads m_modeId at that moment.
    m_modeId = accountId;
    m_modeGroupId = groupId;
    txtAccountID1->setText(accountId ? QString::number(accountId) : QString());
    txtUnderGroupID1->setText(accountId ? QString::number(groupId) : QString());
    GetPartyBalance1();
}

void frmQuickPayment::setPartyId(qint64 accountId) {
    // Works like setPaymentMode: 0 means that no party is chosen and shows as an empty box, and
    // the key is in place before the balance is asked for.
    m_partyId = accountId;
    txtAccountID->setText(accountId ? QString::number(accountId) : QString());
    GetPartyBalance();
}

void frmQuickPayment::setCaseVoucherId(qint64 voucherId, const QString& carriedCaseNo) {
    // A carried case number counts only when there is no case voucher. A call with voucher 45 and
    // number "C12" keeps 45 and an empty carried number, while a call with 0 and "C12" keeps the
    // number.
    const QString carried = voucherId == 0 ? carriedCaseNo : QString();
    // Setting the same case again must return here, because everything below ends in dropping the
    // pending list, which would then have to be read anew for no reason.
    if (voucherId == m_caseVoucherId && carried == m_carriedCaseNo)
        return;
    m_caseVoucherId = voucherId;
    m_carriedCaseNo = carried;
    txtCaseVoucherID->setText(voucherId ? QString::number(voucherId) : QString());
    // The list was read for the case limit it had.
    dropPendingList();
}

void frmQuickPayment::setRefIndex(int index) {
    m_refIndex = index;
    // The member counts from 0 and the box from 1, so index 0 shows as 1 and an index of -1 shows
    // as 0.
    txtIndex->setText(QString::number(index + 1));
}

// ---- payment mode ----

void frmQuickPayment::LoadCashBankAccount() {
    // The names are read before the list is cleared, so a failing query leaves the box as it was
    // and the exception goes to the caller. A refill ends on the first account, or on no selection
    // when there is none, and emits the box's change signal on the way. A caller that wants to
    // keep the chosen account has to block the signal and put the account back itself.
    const QStringList names = QuickEntryLists::cashBankAccounts();
    cboAccountName1->clear();
    cboAccountName1->addItems(names);
    cboAccountName1->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

bool frmQuickPayment::GETAccount1ID() {
    // The lookup accepts only accounts of the cash, bank and e-wallet groups. Its result is kept
    // in m_modeLookup because onPaymentModeEnter makes the refusal text from it. If the query
    // throws, the key and group held so far stay.
    m_modeLookup = QuickEntryLists::findAccount(
        cboAccountName1->currentText(),
        {int(AccountGroup::CashInHand), int(AccountGroup::BankAccounts), int(AccountGroup::EWallets)});
    const QuickNameLookup& l = m_modeLookup;
    // A name that matches several accounts is treated like one that matches none: the key is
    // cleared, so that the window does not go on with the account chosen before.
    if (l.match != NameMatch::One) {
        setPaymentMode(0, 0);
        return false;
    }
    setPaymentMode(l.account.accountId, l.account.groupId);
    return true;
}

// Lays out the columns and leaves the list empty, so a caller that has a day to show must call
// Lvwload afterwards, as switchKind and onPaymentModeEnter do.
void frmQuickPayment::setDayListColumns(bool cash) {
    // Cash shows no cheque columns and gives their room to the account, the amounts and the remarks.
    Lv1Rows->clear();
    // Two headings depend on whether the user has confirmed a payment mode with Enter.
    // m_dayListChosen therefore has to be set before this call, not after it.
    Lv1Rows->setColumnHeader(QuickDayPenalty, m_dayListChosen ? "Plenty" : "Discount");
    Lv1Rows->setColumnHeader(QuickDayPartyId, m_dayListChosen ? "ID" : "PartyID");
    // The reference keeps the array type, which std::begin and std::end need below. It works
    // because both arrays have the same length; with different lengths the choice would decay to a
    // pointer and the code would not compile.
    const auto& twips = cash ? kQpDayCashTwips : kQpDayChequeTwips;
    layTypedColumns(Lv1, Lv1Rows, QVector<int>(std::begin(twips), std::end(twips)));
}

void frmQuickPayment::onPaymentModeEnter() {
    try {
        // The name is looked up again on Enter even though choosing it in the list has done so
        // already, because the account may have been changed or removed since. A name that does
        // not lead to exactly one account gets its refusal and keeps the focus, with the day list
        // left as it is.
        if (!GETAccount1ID()) {
            Msg::exclamation(
                QuickEntryLists::nameRefusal(m_modeLookup, cboAccountName1->currentText(), QStringLiteral("Payment Mode")));
            cboAccountName1->setFocus();
            return;
        }
        m_dayListChosen = true;
        // The listing below already covers the newly chosen mode, so the change noted by the box's
        // signal is settled here.
        m_modeChanged = false;
        setDayListColumns(groupIsWithin(m_modeGroupId, {AccountGroup::CashInHand}));
        // A window left empty by a failed reopening takes entries again once the mode is confirmed.
        cmdSave->setEnabled(true);
        Lvwload();
        txtVchNo->setFocus();
        // The SMS options come last, so that a failure in reading them is shown only after the day
        // has been listed and the focus has moved on.
        if (m_smsSwitch)
            GetSMSOptions();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmQuickPayment::GetPartyBalance1() {
    // The label is attached near the end of buildUi; a call before that has nothing to refresh.
    if (m_modeBalanceLabel)
        m_modeBalanceLabel->refresh();
}

// ---- agent and narration ----

void frmQuickPayment::LoadAllBroker() {
    cboBrokerName->clear();
    cboBrokerName->addItems(QuickEntryLists::agents());
    // An empty list has no entry 0, and Qt then leaves the box without a selection.
    cboBrokerName->setCurrentIndex(0);
}

void frmQuickPayment::LoadAllRemarks() {
    QStringList names;
    try {
        names = QuickEntryLists::narrations(kindHeader());
    } catch (const std::exception&) {
        // the list keeps what it had
    }
    // Clearing an editable combo box also empties its edit line, and adding items to an empty one
    // can select the first of them. The typed remark is therefore set aside, the selection removed
    // after the refill and the text put back, so that a refill does not replace what the user
    // wrote with a standard narration.
    const QString typed = cboShortNarration->currentText();
    cboShortNarration->clear();
    cboShortNarration->addItems(names);
    cboShortNarration->setCurrentIndex(-1);
    cboShortNarration->setEditText(typed);
}

// ---- masters ----

// Hand-backs of the account window. Taken again at each F3: the draw receipt hands its cash
// account and agent back under the same tags.
void frmQuickPayment::routeNewAccounts() {
    // Each route has two steps for a saved account: one reads the list again, the other puts the
    // name into its box. For the party the name is set as text, which runs the same textChanged
    // handling as typing it. For the cash account and the agent it is searched in the list, so it
    // can be selected only once the list has been read again; a name not found leaves the box
    // without a selection.
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("QUICKENTRYACCOUNT"), this, [this] { LvLoadAccount(); },
        [this](const QString& name) { txtAccountName->setText(name); });
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("QUICKENTRYCASH"), this,
        [this] {
            try {
                LoadCashBankAccount();
            } catch (const std::exception& e) {
                Msg::error(e);
            }
        },
        [this](const QString& name) { cboAccountName1->setCurrentIndex(cboAccountName1->findText(name)); });
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("QUICKENTRYBROKER"), this,
        [this] {
            try {
                LoadAllBroker();
            } catch (const std::exception& e) {
                Msg::error(e);
            }
        },
        [this](const QString& name) { cboBrokerName->setCurrentIndex(cboBrokerName->findText(name)); });
}

// The tag decides where the new account comes back: it has to be one of the tags registered in
// routeNewAccounts. cashGroup only passes the cash group on to the account window; otherwise the
// group is left empty.
void frmQuickPayment::openAccountWindow(const QString& tag, bool cashGroup) {
    routeNewAccounts();
    try {
        ShowAccountForCaller(tag, cashGroup ? QStringLiteral("Cash-in-hand") : QString());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmQuickPayment::editAccount(const QString& name) {
    // The account is identified by the name in the box, with 0 in the place of its key.
    LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), name);
}

void frmQuickPayment::openNarrationWindow() {
    ShowNarrationsFor(QStringLiteral("PAYMENT"));
}

// ---- number and case ----

bool frmQuickPayment::alreadyrecno() {
    if (!receiptNoBoxAccepted(txtVchNo))
        return false;
    try {
        if (QuickEntry::alreadyrecno(entryKind(), txtVchNo->text(), m_entryMode == EntryMode::New))
            return true;
        Msg::critical(QuickEntry::receiptNoTakenText(entryKind(), txtVchNo->text()), QStringLiteral(""));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    txtVchNo->setFocus();
    return false;
}

void frmQuickPayment::onVchNoEnter() {
    if (alreadyrecno())
        txtCaseNo->setFocus();
}

void frmQuickPayment::GETCaseNoRecord() {
    try {
        QString shared;
        const std::optional<QuickCase> c = QuickEntry::GETCaseNoRecord(txtCaseNo->text(), &shared);
        // This test must come before the one for a missing case, so that a number shared by
        // several open cases is reported as shared and not as unknown.
        if (!shared.isEmpty()) {
            // Two open cases of one number: the customer's name tells them apart, not the number.
            Msg::exclamation(shared, QStringLiteral(""));
            txtCaseNo->setFocus();
            return;
        }
        if (!c) {
            Msg::info(QuickEntry::caseNotFoundText(), QStringLiteral(""));
            txtCaseNo->setFocus();
            return;
        }
        // The case is stored before the name is set, because setText runs the party box's change
        // handler at once and the handler should already find the case. If the box holds the same
        // name already, setText emits no signal at all, which is why followCaseParty is called
        // separately below.
        m_case = c;
        txtAccountName->setText(c->partyName);
        followCaseParty();  // the name may have stood already
        txtAccountName->setFocus();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmQuickPayment::onCaseNoEnter() {
    // A case number is optional: Enter in the empty box simply goes on to the party, and only a
    // number that was entered is looked up.
    if (txtCaseNo->text().isEmpty())
        txtAccountName->setFocus();
    else
        GETCaseNoRecord();
}
// ---- dates ----

void frmQuickPayment::onDateEntered() {
    // The day is taken from dtpDate and not from the typed text, so the picker must already hold
    // the new date. With 15 August 2024 and an English locale the label shows "(Thu)".
    lblDay->setText(QLatin1Char('(') + QLocale().dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                    QLatin1Char(')'));
    Lvwload();
}

// ---- panels ----

void frmQuickPayment::escape() {
    // The print panel lies over the window, so the first Esc only puts it away and the next one
    // closes the window.
    if (fraPrint->isVisible())
        fraPrint->hide();
    else
        close();
}

void frmQuickPayment::applyTabSettings() {
    // The order must match the captions of chkTab in buildUi: entry 5 is the discount and entry 6
    // the cash amount, whose box stands in the hidden Frame2.
    QWidget* fields[] = {txtDate, cboAccountName1, txtVchNo, txtAccountName,
                         txtAmount, txtDiscountAmount, txtPaymentAmount, cboShortNarration};
    // A field without its tick is skipped by the Tab key but can still be clicked, and setFocus
    // still reaches it. With "Receipt No." off, for example, Tab passes over txtVchNo, while Enter
    // on the payment mode goes there as before. The choice is applied to this window only and is
    // not stored here.
    for (int i = 0; i < 8; ++i)
        fields[i]->setFocusPolicy(chkTab[size_t(i)]->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    fraSettings->hide();
}

// ---- opening from the menu and reopening ----

frmQuickPayment* ShowQuickEntry(const QString& kind) {
    // The right is tested before showWindow, so a refusal opens no window.
    if (!requireKindRight(kind, Right::View))
        return nullptr;
    auto* w = showWindow<frmQuickPayment>(QStringLiteral("frmQuickPayment"));
    // The result is ignored on purpose: the window comes to the front either way and is returned.
    // A caller must not take it for granted that the returned window shows the kind it asked for,
    // since the user may have kept an unsaved entry of another kind.
    w->switchKind(kind);  // refused: the window keeps its entry and kind
    if (WindowHost* host = WindowHost::instance())
        host->activate(w);
    else
        w->raise();
    return w;
}

namespace {

void qpLoadForUpdate(std::optional<qint64> id) {
    // Without a key there is no voucher whose right could be checked, so that case goes on to the
    // message below. With a key, the refusal comes before any window is opened.
    if (id && !requireVoucherRight({*id}, Right::View))
        return;
    auto* w = showWindow<frmQuickPayment>(QStringLiteral("frmQuickPayment"));
    if (WindowHost* host = WindowHost::instance())
        host->activate(w);
    else
        w->raise();
    // The message is shown only after the window has come to the front, and whatever entry the
    // window holds is left as it is.
    if (!id) {
        Msg::exclamation(QStringLiteral("No entry to open."));
        return;
    }
    w->loadForUpdate(*id);
}

}  // namespace

void LoadQuickEntryForUpdate(const QString& key) {
    // The key is taken as a number and cut to its whole part, so "125" and "125.00" both open
    // voucher 125. Text that is not a number is passed on as no key and ends in the message that
    // there is no entry to open.
    const std::optional<double> id = toNumber(key.trimmed());
    qpLoadForUpdate(id ? std::optional<qint64>(qint64(*id)) : std::nullopt);
}

void LoadQuickEntryForUpdate(qint64 voucherId) {
    qpLoadForUpdate(voucherId);
}

void RegisterQuickEntryLoaders() {
    // The four kinds share one window and one loader. The loader passes on only the voucher's key
    // and ignores the kind it is given; a further kind handled by this window has to be added to
    // this list before its vouchers can be reopened through the dispatcher.
    for (const char* kind : {"Quick Payment", "Simple Payment", "Quick Receipt", "Simple Receipt"})
        registerVoucherLoader(QString::fromLatin1(kind), std::nullopt,
                              [](qint64 voucherId, const VoucherKind&) { LoadQuickEntryForUpdate(voucherId); });
}

}  // namespace hv
