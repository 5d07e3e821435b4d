/*
 * Enters, reopens, deletes and prints draw receipts for one date and one cash or bank account at a
 * time. A typed name is resolved to a member, a confirmed amount is spread over that member's draw
 * numbers into m_shares, and the save hands the boxes and the shares over together. m_mode and
 * m_loaded say whether a save makes a new receipt or updates the open one, so they have to change
 * together. Keys pass from eventFilter to keyFor, which steers the focus through the form. After a
 * save or a delete the day list is read again from the stored receipts.
 */
#include "draws/frmDrawReceipt.h"

#include "app/Captions.h"
#include "app/CompanyOptions.h"
#include "app/AccountFollow.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/LoginState.h"
#include "app/PickList.h"
#include "app/WindowKeys.h"
#include "data/AccountGroups.h"
#include "draws/DrawPrint.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRights.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountLoader.h"
#include "masters/BalanceLabel.h"
#include "masters/GroupTree.h"
#include "masters/HandBack.h"
#include "masters/MasterOpeners.h"
#include "platform/Format.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {

QLabel* drCaption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A frame laid over the day list: it paints its own background.
QFrame* drOverlay(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    return f;
}

// The columns of the three lists; the day list's widths follow the account (setDayListLayout).
enum DrDayColumn { DrDayId, DrDayRecNo, DrDayAccount, DrDayChequeNo, DrDayChequeDate, DrDayBank, DrDayAmount,
                   DrDayRemarks, DrDayMember };
constexpr int kDrStampRole = Qt::UserRole + 1;  // on a day row: what a delete must still find stored

// The order must match DrDayColumn and the cells built in Lv1Load. The cheque columns start at
// width 0, and setDayListLayout gives them their real widths once the account is known to need
// them.
QVector<TypedColumn> drDayColumns() {
    return {{"VoucherID", 250, Qt::AlignLeft, CellKind::Integer, true},
            {"Rec. No.", 1000, Qt::AlignLeft, CellKind::Number},
            {"Account", 6200, Qt::AlignLeft},
            {"Ch No.", 0, Qt::AlignLeft},
            {"Ch Dt.", 0, Qt::AlignLeft},
            {"Bank", 0, Qt::AlignLeft},
            {"Amount", 2400, Qt::AlignRight, CellKind::Amount00},
            {"Remarks", 4200, Qt::AlignLeft},
            {"ID", 0, Qt::AlignLeft, CellKind::Integer}};
}

// Names only the two columns that the code reads back; the other member columns are just for the
// eye.
enum DrMemberColumn { DrMemberId, DrMemberName };

QVector<TypedColumn> drMemberColumns() {
    return {{"AccountID", 0, Qt::AlignLeft, CellKind::Integer},
            {"AccountName", 4500, Qt::AlignLeft},
            {"Draw No.", 2300, Qt::AlignLeft},
            {"Group Name", 0, Qt::AlignLeft},
            {"Address", 2000, Qt::AlignLeft},
            {"City", 2000, Qt::AlignLeft}};
}

// Columns count from 0: AccountID 0, Draw No. 1, Name 2, Amount 3, Adj. Amt. 4. This is the cell
// that editShare lays its box over, so it has to move when a column is put before it.
enum DrShareColumn { DrShareAdjusted = 4 };

QVector<TypedColumn> drShareColumns() {
    return {{"AccountID", 0, Qt::AlignLeft, CellKind::Integer},
            {"Draw No.", 1200, Qt::AlignCenter, CellKind::Number},
            {"Name", 2500, Qt::AlignLeft},
            {"Amount", 1500, Qt::AlignRight, CellKind::AmountPlain},
            {"Adj. Amt.", 1500, Qt::AlignRight, CellKind::Amount00},
            {"Bal. Amt.", 1500, Qt::AlignRight, CellKind::Amount00}};
}

// The C locale gives the English short name whatever the system language is, so a Monday reads
// "(Mon)".
QString drWeekday(const QDate& d) { return QStringLiteral("(") + QLocale::c().toString(d, QStringLiteral("ddd")) + QStringLiteral(")"); }
}  // namespace

// The order matters: buildUi makes the widgets, wire connects them, and only then are the lists
// loaded. A text change during loading therefore already finds its handlers in place.
frmDrawReceipt::frmDrawReceipt(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("DRAW RECEIIPT"));
    buildUi();
    wire();

    // Opening.
    move(0, 0);
    // The cheque fields stay out of sight until GetAccountID finds that the receipt goes to a bank
    // account.
    fraCheque->hide();
    for (QLabel* l : {lblBalance, lblBalance1, lblDrawNos})
        setBackColor(l, oleColor(kWhite));
    // The reads are wrapped one by one, so that trouble in one list is reported by itself and does
    // not take the other lists with it.
    runShowingErrors([this] { LoadCashBankAccount(); });
    runShowingErrors([this] { LvLoadAccount(); });
    runShowingErrors([this] { LoadAllBroker(); });
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {drawReceiptKind()}, OnEmpty::Keep);
    runShowingErrors([this] { GetEntrySetting(); });
    PaintListViewStripes(Lv1);
    PaintListViewStripes(LvAccount);
    PaintListViewStripes(LvRef, kWhite, 16115898);
    updateDeleteEnabled();
    // The number is offered here as well as on entering its box, because a user may go through the
    // form without ever putting the focus there.
    offerNumber();
    txtDate->setFocus();
}

frmDrawReceipt::~frmDrawReceipt() = default;

// Makes and places the widgets and leaves their signals to wire. Some calls need a widget that was
// made before them: setKind writes into txtTranType, and setDayListLayout needs Lv1 with its
// model.
void frmDrawReceipt::buildUi() {
    auto* root = new QVBoxLayout(this);

    // ---- fraVoucher: the top strip ----
    fraVoucher = named(new QFrame(this), "fraVoucher");
    auto* top = new QHBoxLayout(fraVoucher);
    top->setContentsMargins(4, 2, 4, 2);
    lblHeader = named(new QLabel(QStringLiteral("DRAW RECEIPT"), fraVoucher), "lblHeader");
    setHeaderFont(lblHeader);
    txtDate = named(new QLineEdit(fraVoucher), "txtDate");
    txtDate->setFixedWidth(pxFromTwips(1500));
    dtpDate = named(new DateBox(fraVoucher), "dtpDate");
    // The calendar box takes the focus by mouse only, so Tab goes from the typed date straight to
    // the payment mode.
    dtpDate->setFocusPolicy(Qt::ClickFocus);
    lblDay = named(new QLabel(fraVoucher), "lblDay");
    lblDay->setMinimumWidth(pxFromTwips(700));
    lblMode = named(new QLabel(QStringLiteral("Payment Mode"), fraVoucher), "lblMode");
    cboAccountName1 = named(new QComboBox(fraVoucher), "cboAccountName1");
    cboAccountName1->setMinimumWidth(pxFromTwips(3000));
    lblBalance1 = named(new QLabel(fraVoucher), "lblBalance1");
    cmdclose = named(new QPushButton(QStringLiteral("X"), fraVoucher), "cmdclose");
    cmdclose->setFocusPolicy(Qt::NoFocus);
    top->addWidget(lblHeader);
    top->addSpacing(12);
    top->addWidget(drCaption(QStringLiteral("Date"), fraVoucher));
    top->addWidget(txtDate);
    top->addWidget(dtpDate);
    top->addWidget(lblDay);
    top->addWidget(lblMode);
    top->addWidget(cboAccountName1);
    // The list gets its full size first because the buttons are made out of order: 0 and 1 here, 4
    // and 5 in the agent frame, 2 and 3 in Frame2. The index is also what cmdEdit_Click goes by.
    cmdEdit.resize(6);
    const auto editButton = [this](int i, QWidget* parent, const QString& text, const QString& tip) {
        cmdEdit[i] = named(new QPushButton(text, parent), QStringLiteral("cmdEdit_%1").arg(i).toLatin1().constData());
        cmdEdit[i]->setFocusPolicy(Qt::NoFocus);
        cmdEdit[i]->setToolTip(tip);
        cmdEdit[i]->setFixedWidth(pxFromTwips(400));
        return cmdEdit[i];
    };
    top->addWidget(editButton(0, fraVoucher, QStringLiteral("+"), QStringLiteral("New cash or bank account")));
    top->addWidget(editButton(1, fraVoucher, QStringLiteral("E"), QStringLiteral("Edit the payment mode's account")));
    top->addWidget(lblBalance1);
    top->addStretch(1);
    top->addWidget(cmdclose);
    root->addWidget(fraVoucher);

    // ---- fraDr: the body ----
    fraDr = named(new QFrame(this), "fraDr");
    auto* body = new QVBoxLayout(fraDr);
    body->setContentsMargins(4, 2, 4, 2);
    auto* fields = new QGridLayout;
    txtVchNo = named(new QLineEdit(fraDr), "txtVchNo");
    setReceiptNoBox(txtVchNo);
    txtVchNo->setFixedWidth(pxFromTwips(1200));
    txtAccountName = named(new QLineEdit(fraDr), "txtAccountName");
    txtAccountName->setMinimumWidth(pxFromTwips(3600));
    txtAmount = named(new QLineEdit(fraDr), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    cboShortNarration = named(new QComboBox(fraDr), "cboShortNarration");
    // The box has to be editable before wire runs, since lineEdit() gives null for a box that is
    // not. NoInsert keeps Enter from adding a typed remark to the drop-down list.
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    cboShortNarration->setMinimumWidth(pxFromTwips(3000));
    cmdSave = named(new QPushButton(kSaveCaption, fraDr), "cmdSave");
    fields->addWidget(drCaption(QStringLiteral("Receipt No."), fraDr), 0, 0);
    fields->addWidget(drCaption(QStringLiteral("Account Name"), fraDr), 0, 1);
    fields->addWidget(drCaption(QStringLiteral("Total Amount"), fraDr), 0, 2);
    fields->addWidget(drCaption(QStringLiteral("Remarks"), fraDr), 0, 3);
    fields->addWidget(txtVchNo, 1, 0);
    fields->addWidget(txtAccountName, 1, 1);
    fields->addWidget(txtAmount, 1, 2);
    fields->addWidget(cboShortNarration, 1, 3);
    fields->addWidget(cmdSave, 1, 4);
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 1);
    fitLargestAmount({txtAmount});
    body->addLayout(fields);

    auto* infoRow = new QHBoxLayout;
    lblBalance = named(new QLabel(fraDr), "lblBalance");
    lblDrawNos = named(new QLabel(QStringLiteral("Draw No's : "), fraDr), "lblDrawNos");
    lblBalance->setAutoFillBackground(true);
    lblDrawNos->setAutoFillBackground(true);
    infoRow->addWidget(lblBalance);
    infoRow->addWidget(lblDrawNos, 1);
    body->addLayout(infoRow);

    auto* extras = new QHBoxLayout;
    fraBroker = named(new QFrame(fraDr), "fraBroker");
    auto* bl = new QHBoxLayout(fraBroker);
    bl->setContentsMargins(0, 0, 0, 0);
    cboBrokerName = named(new QComboBox(fraBroker), "cboBrokerName");
    cboBrokerName->setMinimumWidth(pxFromTwips(3000));
    bl->addWidget(drCaption(QStringLiteral("Agent"), fraBroker));
    bl->addWidget(cboBrokerName);
    bl->addWidget(editButton(4, fraBroker, QStringLiteral("+"), QString()));
    bl->addWidget(editButton(5, fraBroker, QStringLiteral("E"), QString()));
    // Comes into view on Enter in the name box, and only when the company option for agents is
    // "Y".
    fraBroker->hide();
    fraCheque = named(new QFrame(fraDr), "fraCheque");
    auto* cl = new QHBoxLayout(fraCheque);
    cl->setContentsMargins(0, 0, 0, 0);
    txtChequeNo = named(new QLineEdit(fraCheque), "txtChequeNo");
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    cboBankName = named(new QComboBox(fraCheque), "cboBankName");
    cboBankName->setEditable(true);
    cboBankName->setInsertPolicy(QComboBox::NoInsert);
    cl->addWidget(drCaption(QStringLiteral("Cheque No."), fraCheque));
    cl->addWidget(txtChequeNo);
    cl->addWidget(drCaption(QStringLiteral("Cheque Date"), fraCheque));
    cl->addWidget(txtChequeDt);
    cl->addWidget(drCaption(QStringLiteral("Bank Name"), fraCheque));
    cl->addWidget(cboBankName, 1);
    extras->addWidget(fraBroker);
    extras->addWidget(fraCheque, 1);
    extras->addStretch(0);
    body->addLayout(extras);

    // The day list, with the search frame and the spread laid over it.
    auto* listArea = new QGridLayout;
    Lv1 = named(new QTreeView(fraDr), "Lv1");
    // The view is made the owner of its model, so the two are destroyed together and need no
    // cleanup in the destructor.
    Lv1Rows = new TypedListModel(drDayColumns(), Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    Lv1->setMinimumHeight(pxFromTwips(3600));
    fraAccount = drOverlay(fraDr, "fraAccount");
    auto* al = new QVBoxLayout(fraAccount);
    LvAccount = named(new QTreeView(fraAccount), "LvAccount");
    LvAccountRows = new TypedListModel(drMemberColumns(), LvAccount);
    setUpTypedList(LvAccount, LvAccountRows);
    al->addWidget(LvAccount, 1);
    al->addWidget(new QLabel(QStringLiteral("(Press Alt + L : View Ledger) (F3:Add New) "), fraAccount));
    fraAccount->hide();

    fraRef = named(new QGroupBox(QStringLiteral("Adjust This Draw Against"), fraDr), "fraRef");
    fraRef->setAutoFillBackground(true);
    auto* rl = new QVBoxLayout(fraRef);
    LvRef = named(new QTreeView(fraRef), "LvRef");
    LvRefRows = new TypedListModel(drShareColumns(), LvRef);
    setUpTypedList(LvRef, LvRefRows);
    fitLargestAmount(LvRef, {3, 4, 5});
    // The box is a child of the list's viewport, so editShare can place it with the list's own
    // cell coordinates without converting them.
    txtAdjAmt = named(new QLineEdit(LvRef->viewport()), "txtAdjAmt");
    txtAdjAmt->setAlignment(Qt::AlignRight);
    txtAdjAmt->hide();
    rl->addWidget(LvRef, 1);
    auto* totals = new QHBoxLayout;
    lblRefBillAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefBillAmt");
    lblRefRectAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefRectAmt");
    lblRefBalAmt = named(new QLabel(QStringLiteral("0"), fraRef), "lblRefBalAmt");
    cmdContinue = named(new QPushButton(QStringLiteral("Continue"), fraRef), "cmdContinue");
    cmdCloseRef = named(new QPushButton(QStringLiteral("X"), fraRef), "cmdCloseRef");
    totals->addWidget(new QLabel(QStringLiteral("Total Amt."), fraRef));
    totals->addWidget(lblRefBillAmt);
    totals->addWidget(new QLabel(QStringLiteral("Adjusted Amt."), fraRef));
    totals->addWidget(lblRefRectAmt);
    totals->addWidget(new QLabel(QStringLiteral("Balance Amt."), fraRef));
    totals->addWidget(lblRefBalAmt);
    totals->addStretch(1);
    totals->addWidget(cmdContinue);
    totals->addWidget(cmdCloseRef);
    rl->addLayout(totals);
    fraRef->hide();

    fraPrint = drOverlay(fraDr, "fraPrint");
    auto* pl = new QGridLayout(fraPrint);
    Label23 = named(new QLabel(QStringLiteral("PRINT"), fraPrint), "Label23");
    setHeaderFont(Label23);
    Image5 = named(new QPushButton(QStringLiteral("X"), fraPrint), "Image5");
    Image5->setFocusPolicy(Qt::NoFocus);
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheque = named(new QRadioButton(QStringLiteral("Print Cheque"), fraPrint), "optCheque");
    optCheque->setChecked(true);
    cmdPreview = named(new QPushButton(QStringLiteral("Previe&w"), fraPrint), "cmdPreview");
    cmdPrint1 = named(new QPushButton(QStringLiteral("&Print"), fraPrint), "cmdPrint1");
    pl->addWidget(Label23, 0, 0);
    pl->addWidget(Image5, 0, 2, Qt::AlignRight);
    pl->addWidget(optVoucher, 1, 0, 1, 3);
    pl->addWidget(optCheque, 2, 0, 1, 3);
    pl->addWidget(cmdPreview, 3, 0);
    pl->addWidget(cmdPrint1, 3, 1);
    fraPrint->hide();

    // All four widgets share one grid cell. That lets a frame cover the day list when shown and
    // uncover it when hidden, without moving anything else in the form.
    listArea->addWidget(Lv1, 0, 0);
    listArea->addWidget(fraAccount, 0, 0);
    listArea->addWidget(fraRef, 0, 0);
    listArea->addWidget(fraPrint, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    body->addLayout(listArea, 1);
    // The cash layout is the starting one; confirmCashAccount chooses again once the group of the
    // account is known.
    setDayListLayout(true);

    auto* totalRow = new QHBoxLayout;
    fraNavigation = named(new QFrame(fraDr), "fraNavigation");
    auto* nl = new QHBoxLayout(fraNavigation);
    nl->setContentsMargins(0, 0, 0, 0);
    cmdFirst = named(new QPushButton(QStringLiteral("|<<"), fraNavigation), "cmdFirst");
    cmdPrev = named(new QPushButton(QStringLiteral("<<"), fraNavigation), "cmdPrev");
    cmdNext = named(new QPushButton(QStringLiteral(">>"), fraNavigation), "cmdNext");
    cmdLast = named(new QPushButton(QStringLiteral(">>|"), fraNavigation), "cmdLast");
    for (QPushButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setFixedWidth(pxFromTwips(600));
        nl->addWidget(b);
    }
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), fraDr), "cmdDelete");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), fraDr), "cmdPrint");
    totalRow->addWidget(fraNavigation);
    totalRow->addWidget(cmdDelete);
    totalRow->addWidget(cmdPrint);
    txtTotalAmount = named(new QLineEdit(fraDr), "txtTotalAmount");
    txtTotalAmount->setReadOnly(true);
    // The total is worked out from the day list, so it can be neither typed in nor reached with
    // Tab.
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    txtTotalAmount->setAlignment(Qt::AlignRight);
    fitLargestAmount({txtTotalAmount});
    totalRow->addStretch(1);
    totalRow->addWidget(drCaption(QStringLiteral("Total Amount"), fraDr));
    totalRow->addWidget(txtTotalAmount);
    body->addLayout(totalRow);
    root->addWidget(fraDr, 1);

    FraShortcut = named(new QFrame(this), "FraShortcut");
    auto* sl = new QHBoxLayout(FraShortcut);
    sl->setContentsMargins(4, 0, 4, 0);
    auto* shortcutText = new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add "
                                                   "Account]  [F1 - Edit Account]  [Up - Next Date]  [Down - Prev. "
                                                   "Date]  [Esc - Close]"),
                                    FraShortcut);
    shortcutText->setWordWrap(true);
    sl->addWidget(shortcutText, 1);
    root->addWidget(FraShortcut);

    // Frame2: the hidden fields.
    Frame2 = named(new QFrame(this), "Frame2");
    auto* hl = new QHBoxLayout(Frame2);
    txtTranType = named(new QLineEdit(Frame2), "txtTranType");
    // Called only now because it writes into txtTranType, which was made on the line above.
    setKind(drawReceiptKind());
    txtVoucherID = named(new QLineEdit(Frame2), "txtVoucherID");
    txtAccountID = named(new QLineEdit(Frame2), "txtAccountID");
    txtAccountID1 = named(new QLineEdit(Frame2), "txtAccountID1");
    txtUnderGroupID1 = named(new QLineEdit(Frame2), "txtUnderGroupID1");
    txtRefID = named(new QLineEdit(Frame2), "txtRefID");
    txtIndex = named(new QLineEdit(Frame2), "txtIndex");
    for (QLineEdit* e : {txtTranType, txtVoucherID, txtAccountID, txtAccountID1, txtUnderGroupID1, txtRefID, txtIndex})
        hl->addWidget(e);
    hl->addWidget(editButton(2, Frame2, QStringLiteral("+"), QString()));
    hl->addWidget(editButton(3, Frame2, QStringLiteral("E"), QString()));
    Frame2->hide();

    QWidget* order[] = {txtDate, cboAccountName1, txtVchNo, txtAccountName, txtChequeNo, txtChequeDt, cboBankName,
                        txtAmount, cboBrokerName, cboShortNarration, cmdSave, Lv1};
    // Links each box to the next one, so twelve entries make eleven links. Tab passes over the
    // cheque and agent boxes while their frames are hidden.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    resize(pxFromTwips(16200), pxFromTwips(8400));
}

void frmDrawReceipt::setDayListLayout(bool cash) {
    // A cash account hides the cheque columns; a bank account shows them beside narrower ones. The
    // key column keeps the width its tick box was given.
    const int twips[] = {250, 1000, cash ? 6200 : 3000, cash ? 0 : 1400, cash ? 0 : 1400, cash ? 0 : 1600,
                         cash ? 2400 : 1200, cash ? 4200 : 2300, 0};
    // Starting at DrDayRecNo leaves the key column alone. Hiding touches the view only: the cheque
    // cells stay filled in the model, and fillPrinting reads them from there. The last width is 0
    // in both layouts, so the member key is never shown.
    for (int c = DrDayRecNo; c < int(std::size(twips)); ++c) {
        Lv1->setColumnHidden(c, twips[c] == 0);
        if (twips[c] > 0)
            Lv1->setColumnWidth(c, pxFromTwips(twips[c]));
    }
}

// Runs once, after buildUi, because it uses the widgets made there. A second run would connect the
// signals twice, and one click on Save would then save twice.
void frmDrawReceipt::wire() {
    // The callback takes the weekday and the day list from dtpDate, not from the typed text, so it
    // has to run when that box already holds the new date.
    CompleteTypedDate(txtDate, dtpDate, cboAccountName1, YearRule::ShortText, [this] {
        lblDay->setText(drWeekday(dtpDate->date()));
        runShowingErrors([this] { Lv1Load(); });
    });
    FocusColors::install({txtDate, cboAccountName1, cboBrokerName, cboShortNarration, txtAmount});
    // For the editable boxes both the box and its inner line edit are watched, since focus and
    // keys usually arrive at the line edit.
    for (QObject* o : {static_cast<QObject*>(txtDate), static_cast<QObject*>(dtpDate),
                       static_cast<QObject*>(cboAccountName1), static_cast<QObject*>(txtVchNo),
                       static_cast<QObject*>(txtAccountName), static_cast<QObject*>(LvAccount),
                       static_cast<QObject*>(txtChequeNo), static_cast<QObject*>(txtChequeDt),
                       static_cast<QObject*>(cboBankName), static_cast<QObject*>(cboBankName->lineEdit()),
                       static_cast<QObject*>(cboBrokerName), static_cast<QObject*>(cboShortNarration),
                       static_cast<QObject*>(cboShortNarration->lineEdit()), static_cast<QObject*>(txtAmount),
                       static_cast<QObject*>(LvRef), static_cast<QObject*>(txtAdjAmt)})
        o->installEventFilter(this);
    // Two different signals are used on the name box. textChanged also comes when code sets the
    // text and keeps the member list in step; textEdited comes only from the user's typing. Were
    // the member dropped on textChanged, putting a chosen name in the box would lose the member
    // just chosen.
    connect(txtAccountName, &QLineEdit::textChanged, this, [this] { runShowingErrors([this] { LvLoadAccount(); }); });
    // A member typed anew is no longer the member chosen before.
    connect(txtAccountName, &QLineEdit::textEdited, this, [this] {
        setMember(0);
        lblDrawNos->setText(QStringLiteral("Draw No's : "));
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // The focus moves before the frame is hidden; otherwise Qt would pick the next widget itself
    // when the focused button disappears.
    connect(cmdContinue, &QPushButton::clicked, this, [this] {
        cboShortNarration->setFocus();
        fraRef->hide();
    });
    connect(cmdCloseRef, &QPushButton::clicked, this, [this] { fraRef->hide(); });
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    Lv1->installEventFilter(this);
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            LoadDrawReceiptForUpdate(Lv1Rows->cellInteger(index.row(), DrDayId));
    });
    // Ticking a row changes the model's data, so the Delete button follows the ticks as they are
    // made. Lv1Load calls the same update itself after it replaces the rows.
    connect(Lv1Rows, &QAbstractItemModel::dataChanged, this, [this] { updateDeleteEnabled(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] { cmdFirst_Click(); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { cmdLast_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { runShowingErrors([this] { cmdNext_Click(); }); });
    for (int i = 0; i < cmdEdit.size(); ++i)
        connect(cmdEdit[i], &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdPrint1, &QPushButton::clicked, this, [this] { cmdPrint1_Click(); });
    connect(Image5, &QPushButton::clicked, fraPrint, &QWidget::hide);
    // A double-click is played as an Enter in the list, so both ways of choosing a member run the
    // same code. keyFor is called directly and returns before the local event goes out of scope.
    connect(LvAccount, &QTreeView::doubleClicked, this, [this] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        keyFor(LvAccount, &enter);
    });
    // The member's balance follows the member held, the date and every save.
    m_balance = BalanceLabel::attach(lblBalance, BalanceForm::Colon, dtpDate, [this] { return m_memberId; });
    // While the print frame is open, closing from the keyboard hides that frame only; the next
    // time it closes the window.
    WindowKeys::install(this, [this] {
        if (fraPrint->isVisible())
            fraPrint->hide();
        else
            close();
    });
    // The window counts as holding an unfinished entry once a name or an amount is in it. The
    // receipt number does not count, as the window fills that in by itself.
    EntryGuard::install(this, [this] {
        return !txtAccountName->text().trimmed().isEmpty() || !txtAmount->text().trimmed().isEmpty();
    });
    // Accounts saved elsewhere: the cash and bank accounts, the agents and the member search read
    // again, each box keeping its account (under a new name when renamed), the member by its key.
    followAccountSaves(this, {cboAccountName1, txtAccountName, cboBrokerName}, [this](const QVector<AccountRename>& renames) {
        // The chosen accounts are noted before the reloads, because those clear the boxes. After
        // the cash account is put back, GETAccount1ID brings m_cashId and its group in line with
        // the box again.
        const HeldAccount cash = heldAccount(cboAccountName1);
        const HeldAccount agent = heldAccount(cboBrokerName);
        runShowingErrors([this] { LoadCashBankAccount(); });
        keepHeldAccount(cboAccountName1, cash);
        runShowingErrors([this] { GETAccount1ID(); });
        runShowingErrors([this] { LoadAllBroker(); });
        keepHeldAccount(cboBrokerName, agent);
        runShowingErrors([this] { LvLoadAccount(); });
        showRenamedAccounts(Lv1Rows, DrDayMember, DrDayAccount, renames);  // the day list, by the members' keys
    });
}

// The frames over the day list share its cell, so showing one is not enough: it must also be
// raised, or another open frame could cover it.
void frmDrawReceipt::showOverList(QWidget* frame) {
    frame->show();
    frame->raise();
}

bool frmDrawReceipt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtVchNo) {
            // For a new receipt the number is proposed again each time the box is entered, in
            // place of what stood there, so it takes account of receipts saved since the last
            // proposal. A reopened receipt keeps its own number.
            if (m_mode == EntryMode::New)
                runShowingErrors([this] { GetVchNo(); });
            SelectAllText(txtVchNo);
        } else if (watched == txtAccountName) {
            // Entering the name box starts the choice of a member again, so the member list covers
            // the day list and the spread is put away.
            showOverList(fraAccount);
            fraRef->hide();
            SelectAllText(txtAccountName);
            setBackColor(txtAccountName, oleColor(kWhite));
        } else if (watched == cboShortNarration || watched == cboShortNarration->lineEdit()) {
            // The stored remarks are fetched when the box is entered empty; a box that already has
            // a text is left as it is.
            if (cboShortNarration->currentText().isEmpty())
                runShowingErrors([this] { LoadAllRemarks(); });
        }
    } else if (event->type() == QEvent::FocusOut && watched == dtpDate) {
        // A date chosen in the calendar box is carried back to the typed box, so the two do not
        // differ when the focus moves on.
        txtDate->setText(formatDate(dtpDate->date()));
    } else if (event->type() == QEvent::KeyPress) {
        // True means that the key has been used up and must not reach the widget.
        if (keyFor(watched, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the keys that steer the form and returns true when the key is used up. Special keys come
// first; after the test on enter only Enter is left, with one branch for each widget. A new branch
// for another key must therefore stand above that test.
bool frmDrawReceipt::keyFor(QObject* watched, QKeyEvent* e) {
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Up writes the date held by dtpDate over whatever has been typed, and the weekday with it;
    // dtpDate itself does not change.
    if (watched == txtDate && key == Qt::Key_Up) {
        txtDate->setText(formatDate(dtpDate->date()));
        lblDay->setText(drWeekday(dtpDate->date()));
        return true;
    }
    if (watched == txtAccountName) {
        if (key == Qt::Key_Down) {
            LvAccount->setFocus();
            // The list needs a current row before the user works in it, since Enter there takes
            // the current row.
            if (currentTypedRow(LvAccount) < 0 && LvAccountRows->rowCount() > 0)
                LvAccount->setCurrentIndex(LvAccountRows->index(0, DrMemberName));
            return true;
        }
        if (enter) {
            // the member the list highlights (or names exactly), as Enter in the list takes it
            if (const int row = highlightedPick(txtAccountName->text(), LvAccount, DrMemberName); row >= 0) {
                // The key is read before the name goes into the box. Setting the text runs
                // LvLoadAccount, which replaces the rows, and after that the same row number may
                // belong to another member.
                setMember(LvAccountRows->cellInteger(row, DrMemberId));
                txtAccountName->setText(LvAccountRows->cellText(row, DrMemberName));
            }
            if (!txtAccountName->text().trimmed().isEmpty())
                runShowingErrors([this] { GetPickAccName(); });
            // The frame is shown here, while the focus has already gone to the amount when the
            // name was found.
            if (m_agentSwitch == QLatin1String("Y"))
                fraBroker->show();
            return true;
        }
        if (key == Qt::Key_F1) {
            if (!txtAccountName->text().trimmed().isEmpty())
                runShowingErrors([this] { LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), txtAccountName->text()); });
            return true;
        }
    }
    if (key == Qt::Key_F3 && (watched == txtAccountName || watched == cboAccountName1 || watched == cboBrokerName)) {
        // The routes are set right before the account window opens, so the new account comes back
        // to this window. The tag passed here must be one of the three set in routeNewAccounts, or
        // no route of this window answers to it.
        runShowingErrors([this, watched] {
            routeNewAccounts();
            if (watched == cboAccountName1)
                ShowAccountForCaller(QStringLiteral("QUICKENTRYCASH"), QStringLiteral("Cash-in-hand"),
                                     GroupPreset::TypeOnly);
            else
                ShowAccountForCaller(watched == cboBrokerName ? QStringLiteral("QUICKENTRYBROKER")
                                                              : QStringLiteral("DrawReceipt"));
        });
        return true;
    }
    if (key == Qt::Key_F3 && (watched == cboShortNarration || watched == cboShortNarration->lineEdit())) {
        ShowNarrationsFor(QStringLiteral("PAYMENT"));
        return true;
    }
    // Delete removes the row under the cursor and takes no notice of the ticks; the Delete button
    // is the way to remove ticked rows. Other keys are left to the list for moving about.
    if (watched == Lv1) {
        if (key == Qt::Key_Delete) {
            deleteSelectedRow();
            return true;
        }
        return false;
    }
    if (!enter)
        return false;
    if (watched == cboAccountName1) {
        runShowingErrors([this] { confirmCashAccount(); });
    } else if (watched == txtVchNo) {
        // Starts as false, so an error thrown during the check keeps the focus on the number just
        // as a refused number does.
        bool ok = false;
        runShowingErrors([this, &ok] { ok = alreadyrecno(); });
        if (ok)
            txtAccountName->setFocus();
    } else if (watched == LvAccount) {
        const int row = currentTypedRow(LvAccount);
        if (row < 0 || row >= LvAccountRows->rowCount())
            return true;
        // As in the name box, the key must be read before the text is set, because the text change
        // reloads this very list.
        setMember(LvAccountRows->cellInteger(row, DrMemberId));
        txtAccountName->setText(LvAccountRows->cellText(row, DrMemberName));
        fraAccount->hide();
        runShowingErrors([this] { GetPickAccName(); });
    } else if (watched == txtChequeNo) {
        txtChequeDt->setFocus();
    } else if (watched == txtChequeDt) {
        cboBankName->setFocus();
    } else if (watched == cboBankName || watched == cboBankName->lineEdit()) {
        // Enter in the bank name ends the cheque part, so its frame goes away and the amount comes
        // next.
        fraCheque->hide();
        txtAmount->setFocus();
    } else if (watched == cboBrokerName) {
        fraBroker->hide();
        cboShortNarration->setFocus();
    } else if (watched == cboShortNarration || watched == cboShortNarration->lineEdit()) {
        cmdSave->setFocus();
    } else if (watched == txtAmount) {
        runShowingErrors([this] { confirmAmount(); });
    } else if (watched == LvRef) {
        editShare();
    } else if (watched == txtAdjAmt) {
        commitShare();
    } else {
        // Enter in any other watched widget, such as dtpDate, is passed on unused.
        return false;
    }
    return true;
}

// ---- opening, dates and number ----

void frmDrawReceipt::GetEntrySetting() {
    const CompanyOptions& o = companyOptions();
    m_agentSwitch = o.agentInQuickEntry.trimmed();
    m_saveFocus = o.quickSaveFocus.trimmed();
}

void frmDrawReceipt::GetVchNo() {
    txtVchNo->setText(plainNumber(proposeDrawReceiptNo()));
}

// Unlike GetVchNo, this fills the box only when it is empty and the receipt is new, so a typed or
// reopened number is not replaced.
void frmDrawReceipt::offerNumber() {
    if (m_mode == EntryMode::New && txtVchNo->text().trimmed().isEmpty())
        runShowingErrors([this] { GetVchNo(); });
}

// Despite the name, true means that the number may be used and the entry can go on. A reopened
// receipt skips the search for a taken number, because its own number is already stored and would
// be found.
bool frmDrawReceipt::alreadyrecno() {
    if (!receiptNoBoxAccepted(txtVchNo))
        return false;
    if (m_mode != EntryMode::New)
        return true;
    // The result is the message to show when the number is taken; no value means that the number
    // is free.
    const std::optional<QString> taken = drawReceiptNoTaken(Val(txtVchNo->text()));
    if (!taken)
        return true;
    Msg::box(*taken, MsgButtons::Ok, MsgIcon::Critical);
    txtVchNo->setFocus();
    return false;
}

// Completes the typed date on demand with the same settings and follow-up steps as the connection
// made in wire. Keep the two callbacks alike, so that the weekday and the day list follow the date
// either way.
bool frmDrawReceipt::confirmTypedDate() {
    return runTypedDate(txtDate, dtpDate, cboAccountName1, YearRule::ShortText, [this] {
        lblDay->setText(drWeekday(dtpDate->date()));
        runShowingErrors([this] { Lv1Load(); });
    });
}

// ---- member, cash or bank account, agent, remarks ----

void frmDrawReceipt::LvLoadAccount() {
    const QVector<DrawMemberHit> hits = searchDrawMembers(txtAccountName->text());
    QVector<TypedRow> listed;
    listed.reserve(hits.size());
    for (const DrawMemberHit& h : hits)
        listed << TypedRow{{h.accountId, h.accountName, h.drawNos, h.groupName, h.address, h.city}};
    LvAccountRows->setRows(std::move(listed));
    // The first match is made current, so Enter can take it without a step into the list.
    if (LvAccountRows->rowCount() > 0)
        LvAccount->setCurrentIndex(LvAccountRows->index(0, DrMemberName));
}

// Looks the typed name up and, when it is found, takes over the account's spelling, key and draw
// numbers and moves on to the amount. An unknown name sends the focus back and leaves the member
// list open.
void frmDrawReceipt::GetPickAccName() {
    const std::optional<DrawAccountInfo> a = drawAccountByName(txtAccountName->text());
    if (!a) {
        txtAccountName->setFocus();
    } else {
        // The text is set only when the spelling differs, which spares a needless reload of the
        // member list through textChanged.
        if (txtAccountName->text() != a->name)
            txtAccountName->setText(a->name);
        setMember(a->id);
        lblDrawNos->setText(QStringLiteral("Draw No's : ") + a->drawNos);
        txtAmount->setFocus();
        fraAccount->hide();
    }
    GetPartyBalance();
}

void frmDrawReceipt::GetPartyBalance() {
    // The label is attached in wire; until then there is nothing to refresh.
    if (m_balance)
        m_balance->refresh();
}

// The one place where the member changes, so the key, its hidden box and the balance stay
// together. 0 stands for no member and shows as an empty box, not as "0".
void frmDrawReceipt::setMember(qint64 id) {
    m_memberId = id;
    if (id == 0)
        txtAccountID->clear();
    else
        txtAccountID->setText(QString::number(id));
    // Must come after m_memberId is set, because the balance label asks for the member through a
    // callback that returns it.
    GetPartyBalance();
}

void frmDrawReceipt::setKind(const QString& kind) {
    m_kind = kind;
    txtTranType->setText(kind);
}

// The group is kept beside the key because two later choices depend on it: whether the cheque
// fields open and which columns the day list shows.
void frmDrawReceipt::setCashAccount(qint64 id, qint64 groupId) {
    m_cashId = id;
    m_cashGroupId = groupId;
    txtAccountID1->setText(QString::number(id));
    txtUnderGroupID1->setText(QString::number(groupId));
}

// Resolves the name again when the amount is confirmed, so the spread is made for the member now
// in the box. An unknown name changes nothing here, and m_memberId stays what it was.
void frmDrawReceipt::GetAccountID() {
    const std::optional<DrawAccountInfo> a = drawAccountByName(txtAccountName->text());
    if (!a)
        return;
    setMember(a->id);
    if (txtAccountName->text() != a->name)
        txtAccountName->setText(a->name);
    // The cheque fields open when the account's group lies within the bank accounts. The focus set
    // here is passing when confirmAmount is the caller, as LvLoadRef then moves it on.
    if (groupIsWithin(m_cashGroupId, {AccountGroup::BankAccounts})) {
        fraCheque->show();
        txtChequeNo->setFocus();
    } else {
        txtAmount->setFocus();
    }
}

// Brings the keys in line with the name shown in the box. When the name is not found the earlier
// account and group are kept.
void frmDrawReceipt::GETAccount1ID() {
    const std::optional<DrawAccountInfo> a = drawAccountByName(cboAccountName1->currentText());
    if (!a)
        return;
    setCashAccount(a->id, a->groupId);
}

void frmDrawReceipt::confirmCashAccount() {
    // The account is resolved first because the layout two lines down is chosen by m_cashGroupId.
    // A group outside cash in hand gets the cheque columns.
    GETAccount1ID();
    Lv1Load();
    setDayListLayout(groupIsWithin(m_cashGroupId, {AccountGroup::CashInHand}));
    txtVchNo->setFocus();
}

void frmDrawReceipt::routeNewAccounts() {
    // (the quick entry hands its cash account and agent back under the same tags: the window that
    // opened the account master last takes them)
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("DrawReceipt"), this,
        [this] { runShowingErrors([this] { LvLoadAccount(); }); },
        [this](const QString& name) { txtAccountName->setText(name); });
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("QUICKENTRYCASH"), this,
        [this] { runShowingErrors([this] { LoadCashBankAccount(); }); },
        [this](const QString& name) {
            // The name can be chosen only when the reloaded box contains it; if it is not found
            // the selection stays where it was.
            if (const int i = cboAccountName1->findText(name); i >= 0)
                cboAccountName1->setCurrentIndex(i);
        });
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("QUICKENTRYBROKER"), this,
        [this] { runShowingErrors([this] { LoadAllBroker(); }); },
        [this](const QString& name) {
            if (const int i = cboBrokerName->findText(name); i >= 0)
                cboBrokerName->setCurrentIndex(i);
        });
}

void frmDrawReceipt::LoadCashBankAccount() {
    // The names are read before the box is cleared, so a failed read leaves the old choices
    // usable.
    const QStringList names = drawCashBankNames();
    cboAccountName1->clear();
    cboAccountName1->addItems(names);
    if (!names.isEmpty())
        cboAccountName1->setCurrentIndex(0);
}

void frmDrawReceipt::LoadAllBroker() {
    cboBrokerName->clear();
    cboBrokerName->addItems(drawAgentNames());
    // The first entry is the starting choice, and it is also the one LoadDrawReceiptForUpdate
    // falls back on when a receipt's agent is empty or not in the list.
    cboBrokerName->setCurrentIndex(0);
}

void frmDrawReceipt::LoadAllRemarks() {
    // The text is saved and put back because clearing the box empties it, and filling an empty box
    // makes Qt choose the first entry. Without this an untouched box would suddenly carry a
    // remark.
    const QString typed = cboShortNarration->currentText();
    cboShortNarration->clear();
    cboShortNarration->addItems(drawRemarks());
    cboShortNarration->setEditText(typed);
}

void frmDrawReceipt::confirmAmount() {
    // A negative amount is refused here, before any spread of it is shown.
    const std::optional<Amount> amount = readNonNegativeAmountBox(txtAmount, drawAmountField());
    if (!amount)
        return;
    // The order counts. The member is resolved first because the spread is made for m_memberId,
    // and the frame is shown before LvLoadRef because that hides it again when there is nothing to
    // spread.
    GetAccountID();
    showOverList(fraRef);
    LvLoadRef();
    growFrameToFit(this);
}

// ---- the spread and the save ----

namespace {
// Turns one share into a list row; the cell order must match drShareColumns. The balance is
// computed from the share, not stored beside it, so it follows an edited share.
TypedRow drShareRow(const DrawShare& s) {
    return TypedRow{{s.accountId, s.drawNo, s.drawName, s.pending, s.share, s.balance()}};
}
}  // namespace

void frmDrawReceipt::showShareRow(int row) {
    LvRefRows->setRow(row, drShareRow(m_shares[row]));
}

// Makes a fresh spread of the amount for the current member and shows it. Any shares typed by hand
// are replaced. Without a member, or when the member has nothing to spread over, the frame closes
// and the focus goes to the remarks.
void frmDrawReceipt::LvLoadRef() {
    const qint64 member = m_memberId;
    // An amount that cannot be read counts as zero here; confirmAmount and the save are the places
    // that refuse it with a message.
    const Amount amount = Amount::fromTyped(txtAmount->text()).value_or(Amount());
    // A reopened receipt of this member spreads the amount over the numbers it paid.
    QVector<DrawShare> rows =
        member != 0 ? drawReceiptSpread(member, amount, m_mode == EntryMode::Update ? m_loaded.voucherId : 0)
                    : QVector<DrawShare>{};
    LvRefRows->clear();
    m_shares = rows;
    // Notes which member and amount the shares belong to. If a spread is made for 1000 and the
    // amount is then changed to 1200, m_spreadFor still says 1000 and the mismatch can be seen at
    // the save.
    m_spreadMember = member;
    m_spreadFor = amount;
    // -1 means that no share has been typed by hand since this spread was made.
    m_handRow = -1;
    if (m_shares.isEmpty()) {
        fraRef->hide();
        cboShortNarration->setFocus();
    } else {
        showShareRows();
        cmdContinue->setFocus();
    }
    GridTotAmt();
}

// Sums m_shares, not the cells on screen, so it has to be called after every change to the shares.
// An empty spread shows a bare 0.
void frmDrawReceipt::GridTotAmt() {
    const DrawShareTotals t = drawShareTotals(m_shares);
    lblRefBillAmt->setText(m_shares.isEmpty() ? QStringLiteral("0") : t.pending.format00());
    lblRefRectAmt->setText(m_shares.isEmpty() ? QStringLiteral("0") : t.shares.format00());
    lblRefBalAmt->setText(m_shares.isEmpty() ? QStringLiteral("0") : t.balances.format00());
}

// Lays the edit box over the adjusted amount of the current row, so that the cell seems to be
// edited in place.
void frmDrawReceipt::editShare() {
    const int row = currentTypedRow(LvRef);
    if (row < 0 || row >= LvRefRows->rowCount())
        return;
    // The row is kept counting from 1: row 0 is stored as "1", and commitShare takes the 1 off
    // again.
    txtIndex->setText(QString::number(row + 1));
    // The top and height come from the row and the left edge from the header, both in viewport
    // coordinates, so the box fits the cell when the list is scrolled.
    const QRect r = LvRef->visualRect(LvRefRows->index(row, DrShareAdjusted));
    txtAdjAmt->setGeometry(LvRef->header()->sectionViewportPosition(DrShareAdjusted), r.top(),
                           LvRef->columnWidth(DrShareAdjusted), r.height());
    txtAdjAmt->setText(LvRefRows->cellText(row, DrShareAdjusted));
    txtAdjAmt->show();
    txtAdjAmt->setFocus();
    txtAdjAmt->selectAll();
}

void frmDrawReceipt::commitShare() {
    // An empty txtIndex reads as 0 and becomes row -1, which the next test rejects. The upper
    // limit guards against a row number left from a longer spread.
    const int row = txtIndex->text().toInt() - 1;
    if (row < 0 || row >= m_shares.size())
        return;
    const std::optional<Amount> share = Amount::fromTyped(txtAdjAmt->text());
    // Two refusals share this branch: a text that is no amount, and an amount beyond the bound.
    // Both keep the box open with its text selected, and the old share stands.
    if (!share || !share->isWithinBound()) {
        Msg::exclamation(share ? amountBoundText() : amountRefusal(QStringLiteral("Adj. Amt."), txtAdjAmt->text()));
        txtAdjAmt->setFocus();
        txtAdjAmt->selectAll();
        return;
    }
    // The share is stored before the row and the totals are drawn, since both are built from
    // m_shares. Whether the shares add up to the amount is not tested here, as the user may still
    // have other rows to change.
    m_shares[row].share = *share;
    // Remembered so that a later refusal over the total can lead back to this row.
    m_handRow = row;
    showShareRow(row);
    txtAdjAmt->hide();
    // Goes on to the next share, so the user can work down the list with Enter alone. After row 0
    // of three, row 1 becomes current and txtIndex reads "2"; after the last row the Continue
    // button gets the focus.
    if (row + 1 < m_shares.size()) {
        LvRef->setCurrentIndex(LvRefRows->index(row + 1, 0));
        txtIndex->setText(QString::number(row + 2));
        LvRef->setFocus();
    } else {
        cmdContinue->setFocus();
    }
    GridTotAmt();
}

// Checks the amount, the right to save and the number, gathers the boxes into one input and stores
// it. Each refusal returns before Clean, so the user's entries remain for another try.
void frmDrawReceipt::cmdSave_Click() {
    const std::optional<Amount> amount = readNonNegativeAmountBox(txtAmount, drawAmountField());
    if (!amount)
        return;
    if (amount->isZero()) {
        Msg::box(drawAmountZeroText(), MsgButtons::Ok, MsgIcon::Information);
        txtAmount->setFocus();
        return;
    }
    DrawReceiptInput in;
    // An empty stamp marks a new receipt. For an update the stamp taken at loading goes along, so
    // the save is given the state the user was looking at. The right is then asked for with the
    // same voucher key, 0 for a new receipt.
    in.loaded = m_mode == EntryMode::Update ? m_loaded : VoucherStamp{};
    if (!requireSaveRight(drawReceiptKind(), in.loaded.voucherId))
        return;
    // A receipt always carries a number: an emptied box takes the next one.
    if (txtVchNo->text().trimmed().isEmpty())
        runShowingErrors([this] { GetVchNo(); });
    // A receipt number is a whole number: the box keeps what is typed, a point or a letter too.
    if (!receiptNoBoxAccepted(txtVchNo))
        return;
    in.date = dtpDate->date();
    in.vchNoText = txtVchNo->text();
    in.memberName = txtAccountName->text();
    in.cashName = cboAccountName1->currentText();
    in.agentName = cboBrokerName->currentText();
    in.agentsInUse = m_agentSwitch == QLatin1String("Y");
    in.remarks = cboShortNarration->currentText();
    in.chequeNo = txtChequeNo->text();
    in.chequeDate = txtChequeDt->text();
    in.bankName = cboBankName->currentText();
    in.amount = *amount;
    // The shares travel with the member and amount they were made for, so that the save can tell
    // when they no longer fit the name and amount in the boxes.
    in.shares = m_shares;
    in.spreadMemberId = m_spreadMember;
    in.spreadFor = m_spreadFor;
    try {
        // A cleared bank line changed is asked about outside the save's transaction.
        const qint64 key = VoucherPosting::answeringClearing([&in] { return saveDrawReceipt(in); });
        txtVoucherID->setText(QString::number(key));
    } catch (const DrawSharesRefused& e) {
        // This handler stands ahead of the broader ones because only this refusal names a share
        // row to show; a broader handler placed first could take the exception and lose the row.
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        runShowingErrors([this, &e] { showRefusedShare(e.row()); });
        return;
    } catch (const PostingRefused& e) {
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(drawReceiptSavedText(), MsgButtons::Ok, MsgIcon::Information);
    // Clean comes only after a successful save. It drops the loaded stamp and offers the next
    // number, which has to be worked out with this receipt already stored.
    Clean();
    // The company option decides where the next entry begins: at the date for "Y", otherwise at
    // the receipt number.
    if (m_saveFocus == QLatin1String("Y"))
        txtDate->setFocus();
    else
        txtVchNo->setFocus();
    runShowingErrors([this] { Lv1Load(); });
}

void frmDrawReceipt::showRefusedShare(int row) {
    // The save puts its own equal spread in place of one made for another member or amount, and
    // that is the spread it refused: the window shows it too. Otherwise the list stays as the
    // user left it, hand edits and all.
    const std::optional<DrawAccountInfo> member = drawAccountByName(txtAccountName->text());
    const Amount amount = Amount::fromTyped(txtAmount->text()).value_or(Amount());
    // An unknown name also counts as a mismatch; LvLoadRef then works with the member still held,
    // which may be none.
    if (!member || member->id != m_spreadMember || amount != m_spreadFor) {
        if (member)
            setMember(member->id);
        LvLoadRef();
    }
    if (m_shares.isEmpty())
        return;
    // The row named by the refusal; for a total that does not add up, the row last typed by hand.
    const int at = row >= 0 && row < m_shares.size() ? row : std::max(m_handRow, 0);
    // With row -1 and a last hand edit in row 2, row 2 is shown; with no hand edit m_handRow is -1
    // and the first row is taken.
    showOverList(fraRef);
    txtAdjAmt->hide();
    const QModelIndex index = LvRefRows->index(at, 0);
    LvRef->setCurrentIndex(index);
    LvRef->scrollTo(index);
    txtIndex->setText(QString::number(at + 1));
    LvRef->setFocus();
}

// Readies the window for the next receipt. The date, the cash or bank account, the agent and the
// remarks are left alone, so several receipts of one day can be entered in a row.
void frmDrawReceipt::Clean() {
    // Clearing the name makes textChanged list the members for an empty search, but textEdited
    // does not come, which is why the member is dropped by its own call further down.
    for (QLineEdit* e : {txtAccountName, txtVchNo, txtAmount, txtChequeDt, txtChequeNo})
        e->clear();
    cboBankName->setEditText(QString());
    LvRefRows->clear();
    txtAdjAmt->hide();
    m_shares.clear();
    m_spreadMember = 0;
    m_spreadFor = Amount();
    m_handRow = -1;
    m_loaded = {};
    // The share list of the receipt just done (or of a try refused before it) goes with it, its
    // totals too, and the day list is in view again.
    fraRef->hide();
    // Needs m_shares emptied first; it then sets the three totals back to 0.
    GridTotAmt();
    // The member's balance and draw numbers empty with the name box.
    setMember(0);
    lblDrawNos->setText(QStringLiteral("Draw No's : "));
    cmdSave->setText(kSaveCaption);
    // The mode must be New, and the number box already empty, before offerNumber runs at the end;
    // otherwise it would offer nothing.
    m_mode = EntryMode::New;
    updateDeleteEnabled();
    // the next receipt's number, whatever box the focus goes to
    offerNumber();
}

// ---- the day list ----

void frmDrawReceipt::Lv1Load() {
    const QVector<DrawDayRow> rows = drawReceiptDay(dtpDate->date(), cboAccountName1->currentText());
    QVector<TypedRow> listed;
    listed.reserve(rows.size());
    for (const DrawDayRow& r : rows) {
        TypedRow row{{r.voucherId, r.vchNo, r.partyName, r.chequeNo, r.chequeDate, r.bankName,
                      r.amount, r.remarks, r.partyId}};
        // The edit stamp travels unseen with its row, so that dayRowStamp can hand it to a delete
        // together with the key.
        row.roles.insert(kDrStampRole, r.editStamp);
        listed << row;
    }
    Lv1Rows->setRows(std::move(listed));
    // The total and the Delete button both depend on the rows just set, so they come after
    // setRows.
    TotAmt();
    updateDeleteEnabled();
}

// Adds up the amounts read back from the list, so the total covers what is on screen: rows of 500
// and 250 give 750. Only the amount is filled in these passing rows.
void frmDrawReceipt::TotAmt() {
    QVector<DrawDayRow> rows;
    for (int i = 0; i < Lv1Rows->rowCount(); ++i) {
        DrawDayRow r;
        r.amount = Lv1Rows->cellAmount(i, DrDayAmount);
        rows << r;
    }
    txtTotalAmount->setText(drawDayTotalText(rows));
}

// Builds the same kind of stamp for a listed row that m_loaded holds for the open receipt, so both
// can go to deleteDrawReceipts. It must be taken while the row is still in the model, before the
// list is read again.
VoucherStamp frmDrawReceipt::dayRowStamp(int row) const {
    return VoucherStamp{Lv1Rows->cellInteger(row, DrDayId), drawReceiptKind(),
                        Lv1Rows->row(row).roles.value(kDrStampRole).toLongLong()};
}

// ---- reopening ----

void frmDrawReceipt::showShareRows() {
    QVector<TypedRow> listed;
    listed.reserve(m_shares.size());
    for (const DrawShare& s : m_shares)
        listed << drShareRow(s);
    LvRefRows->setRows(std::move(listed));
    if (!m_shares.isEmpty())
        LvRef->setCurrentIndex(LvRefRows->index(0, 0));
}

void frmDrawReceipt::showShares() {
    showShareRows();
    GridTotAmt();
}

// Brings a stored receipt into the window for an update. Everything is read before the first box
// changes, so a failed read cannot leave parts of two receipts mixed on screen.
void frmDrawReceipt::LoadDrawReceiptForUpdate(qint64 voucherId) {
    std::optional<DrawReceiptStored> r;
    try {
        r = loadDrawReceipt(voucherId);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // A key that names no draw receipt leaves the window as it is.
    if (!r)
        return;
    txtVoucherID->setText(QString::number(voucherId));
    setKind(r->stamp.kind);
    txtVchNo->setText(r->numberText);
    dtpDate->setDate(r->date);
    txtDate->setText(formatDate(r->date));
    lblDay->setText(drWeekday(r->date));
    txtAmount->setText(r->amount.plain());
    // This selects the matching entry of the list. An account that is not in the list leaves the
    // selection as it was.
    cboAccountName1->setCurrentText(r->cashName);
    setMember(r->memberId);
    // Setting the text by code does not raise textEdited, so the member set on the line above is
    // kept.
    txtAccountName->setText(r->memberName);
    fraAccount->hide();
    cboShortNarration->setEditText(r->remarks);
    txtChequeNo->setText(r->chequeNo);
    txtChequeDt->setText(r->chequeDate);
    cboBankName->setEditText(r->bankName);
    // The stored agent and spread, so that an update keeps them unless the user changes them.
    const int agent = r->agentName.isEmpty() ? 0 : cboBrokerName->findText(r->agentName, Qt::MatchFixedString);
    // findText gives -1 for an agent who is no longer listed, and that becomes entry 0. The match
    // above ignores upper and lower case.
    cboBrokerName->setCurrentIndex(agent < 0 ? 0 : agent);
    // The shares are entered as made for this member and amount, so an update with both unchanged
    // keeps them as stored.
    m_shares = r->shares;
    m_spreadMember = r->memberId;
    m_spreadFor = r->amount;
    m_handRow = -1;
    // The edit box may still lie over a row of the spread shown before, so it is put away before
    // the rows change.
    txtAdjAmt->hide();
    showShares();
    // Selecting the account in the box does not touch m_cashId or its group, so they are resolved
    // here.
    runShowingErrors([this] { GETAccount1ID(); });
    // The member's draw numbers and balance, not those of the member shown before.
    runShowingErrors([this] {
        const std::optional<DrawAccountInfo> a = drawAccountByName(txtAccountName->text());
        lblDrawNos->setText(QStringLiteral("Draw No's : ") + (a ? a->drawNos : QString()));
        GetPartyBalance();
    });
    // The stamp, the button caption and the mode change together: the save and the delete use
    // m_loaded to know which stored receipt they are about.
    m_loaded = r->stamp;
    cmdSave->setText(kUpdateCaption);
    m_mode = EntryMode::Update;
    updateDeleteEnabled();
    txtDate->setFocus();
}

// Ties draw receipts to this window, so that a request to open such a voucher shows the window and
// loads the receipt into it. If no window can be had, the request ends there.
void frmDrawReceipt::RegisterDrawReceiptLoader() {
    registerVoucherLoader(drawReceiptKind(), std::nullopt, [](qint64 voucherId, const VoucherKind&) {
        if (auto* w = showWindow<frmDrawReceipt>(QStringLiteral("frmDrawReceipt")))
            w->LoadDrawReceiptForUpdate(voucherId);
    });
}

// ---- deletion ----

void frmDrawReceipt::updateDeleteEnabled() {
    // These are the two cases that cmdDelete_Click can act on: ticked rows, or a receipt open in
    // the window. Call this after either of them changes.
    cmdDelete->setEnabled(!Lv1Rows->tickedRows().isEmpty() || m_loaded.voucherId != 0);
}

// Lets go of the open receipt without clearing the boxes, unlike Clean. With no stamp and the mode
// at New, the next save cannot update a voucher that has been deleted.
void frmDrawReceipt::leaveUpdateMode() {
    m_loaded = {};
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    updateDeleteEnabled();
}

// Ticked rows go first; the open receipt is deleted only when no row is ticked. Both ways ask,
// check the right, delete by stamp and read the day list again.
void frmDrawReceipt::cmdDelete_Click() {
    QVector<VoucherStamp> ticked;
    for (int i : Lv1Rows->tickedRows())
        ticked << dayRowStamp(i);
    const QString kind = m_kind;
    if (ticked.isEmpty()) {
        // The receipt open in the window, and only while one is.
        if (m_loaded.voucherId == 0) {
            updateDeleteEnabled();
            return;
        }
        const QString crlf = QStringLiteral("\r\n");
        const bool yes = Msg::box(QStringLiteral("Entries : ") + drawReceiptKind() + crlf + QStringLiteral("Date ") +
                                      formatDate(dtpDate->date()) + crlf + crlf +
                                      QStringLiteral("Are you sure to Delete this entry?"),
                                  MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Confirm Delete")) == MsgResult::Yes;
        // The right is checked only after a Yes, so a user who answers No gets no refusal about
        // rights.
        if (yes && requireVoucherRight({m_loaded.voucherId}, Right::Delete)) {
            try {
                deleteDrawReceipts({m_loaded});
            } catch (const PostingRefused& e) {
                Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
                // A refusal may mean that the stored receipts differ from those listed, so the
                // list is read again to show their present state.
                runShowingErrors([this] { Lv1Load(); });
                return;
            } catch (const std::exception& e) {
                Msg::error(e);
                return;
            }
            Msg::box(drawDeletedText(kind), MsgButtons::Ok, MsgIcon::Information);
            Clean();
            dtpDate->setFocus();
        }
        // Reached after a No or a refused right as well as after a delete, so the list is fresh in
        // each case.
        runShowingErrors([this] { Lv1Load(); });
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const bool yes = Msg::box(QStringLiteral("You have selected to delete ") + QString::number(ticked.size()) +
                                  QStringLiteral(" entries of ") + kind + crlf + crlf +
                                  QStringLiteral("Are you sure to Delete these entries?"),
                              MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Confirm Delete")) == MsgResult::Yes;
    // The check of rights needs only the keys, while the delete is given the full stamps with
    // their edit state.
    QVector<qint64> ids;
    for (const VoucherStamp& t : ticked)
        ids << t.voucherId;
    if (yes && requireVoucherRight(ids, Right::Delete)) {
        try {
            // All ticked receipts go in a single call instead of one call each, and one message
            // answers for the whole group.
            deleteDrawReceipts(ticked);
        } catch (const PostingRefused& e) {
            Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
            runShowingErrors([this] { Lv1Load(); });
            return;
        } catch (const std::exception& e) {
            Msg::error(e);
            return;
        }
        Msg::box(drawDeletedText(kind), MsgButtons::Ok, MsgIcon::Information);
        // The fields stay; a following save enters them as a new receipt.
        leaveUpdateMode();
    }
    runShowingErrors([this] { Lv1Load(); });
}

// Deletes the row under the cursor after asking with its number and name. It serves the Delete key
// in the day list, and ticks play no part.
void frmDrawReceipt::deleteSelectedRow() {
    const int current = currentTypedRow(Lv1);
    if (current < 0 || current >= Lv1Rows->rowCount())
        return;
    const QString crlf = QStringLiteral("\r\n");
    if (Msg::box(QStringLiteral("Are you sure to delete this entry") + crlf + QStringLiteral("Entry No.: ") +
                     Lv1Rows->cellText(current, DrDayRecNo) + crlf + QStringLiteral("Name : ") +
                     Lv1Rows->cellText(current, DrDayAccount),
                 MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Confirm Delete")) != MsgResult::Yes)
        return;
    // The stamp is taken from the list row, not from m_loaded, because the row need not be the
    // receipt open in the window. It is also kept for the comparison after the delete.
    const VoucherStamp row = dayRowStamp(current);
    if (!requireVoucherRight({row.voucherId}, Right::Delete))
        return;
    try {
        deleteDrawReceipts({row});
    } catch (const PostingRefused& e) {
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        runShowingErrors([this] { Lv1Load(); });
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(drawEntryDeletedText(), MsgButtons::Ok, MsgIcon::Information);
    // The receipt open in the window is gone: the window does not keep it for an update.
    if (row.voucherId == m_loaded.voucherId)
        Clean();
    runShowingErrors([this] { Lv1Load(); });
}

// ---- navigation ----

void frmDrawReceipt::moveToDate(const QDate& date) {
    dtpDate->setDate(date);
    txtDate->setText(formatDate(date));
    lblDay->setText(drWeekday(date));
    txtDate->setFocus();
    runShowingErrors([this] { Lv1Load(); });
}

// Goes to the earliest date with a draw receipt; false asks for that end. When the read fails the
// window simply stays where it is, without a message, while having no receipt at all is told to
// the user.
void frmDrawReceipt::cmdFirst_Click() {
    std::optional<QDate> d;
    try {
        d = drawReceiptEdgeDate(false);
    } catch (const std::exception&) {
        return;
    }
    if (!d) {
        Msg::box(drawNoRecordText(), MsgButtons::Ok, MsgIcon::Information, QString());
        return;
    }
    moveToDate(*d);
}

// The counterpart of cmdFirst_Click: true asks for the latest date, and failures and an empty
// result are treated the same way.
void frmDrawReceipt::cmdLast_Click() {
    std::optional<QDate> d;
    try {
        d = drawReceiptEdgeDate(true);
    } catch (const std::exception&) {
        return;
    }
    if (!d) {
        Msg::box(drawNoRecordText(), MsgButtons::Ok, MsgIcon::Information, QString());
        return;
    }
    moveToDate(*d);
}

// Looks at the following day alone and moves only when it has a receipt. With receipts on the 5th
// and the 8th, a click on the 5th tests the 6th and stays.
void frmDrawReceipt::cmdNext_Click() {
    const QDate next = dtpDate->date().addDays(1);
    if (drawReceiptOn(next))
        moveToDate(next);
}

// The index is the button's place in cmdEdit. Buttons 0 and 2 open the account master for a new
// account, 0 with the cash group given; 1 and 3 open the account named in the payment mode box or
// the name box.
void frmDrawReceipt::cmdEdit_Click(int index) {
    runShowingErrors([this, index] {
        switch (index) {
        case 0:
        case 2:
            ShowAccountForCaller(QString(), index == 0 ? QStringLiteral("Cash-in-hand") : QString(), GroupPreset::TypeOnly);
            break;
        case 1:
            LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), cboAccountName1->currentText());
            break;
        case 3:
            LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), txtAccountName->text());
            break;
        default:
            break;
        }
    });
}

// ---- printing ----

bool frmDrawReceipt::fillPrinting() {
    if (!requirePrintRight({m_kind}))
        return false;
    QVector<DrawPrintLine> lines;
    for (int i = 0; i < Lv1Rows->rowCount(); ++i) {
        DrawPrintLine l;
        // The tick goes along with each row, so the choice of what to print is left to
        // fillDrawReceiptPrint.
        l.ticked = Lv1Rows->isTicked(i);
        l.voucherId = Lv1Rows->cellInteger(i, DrDayId);
        l.recNo = Lv1Rows->cellText(i, DrDayRecNo);
        l.account = Lv1Rows->cellText(i, DrDayAccount);
        l.chequeNo = Lv1Rows->cellText(i, DrDayChequeNo);
        l.bank = Lv1Rows->cellText(i, DrDayBank);
        l.amount = Lv1Rows->cellAmount(i, DrDayAmount);
        l.memberId = Lv1Rows->cellInteger(i, DrDayMember);
        lines << l;
    }
    try {
        fillDrawReceiptPrint(lines, {m_kind, dtpDate->date(), cboAccountName1->currentText(),
                                     login().CurrentUserName});
        return true;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
}

void frmDrawReceipt::cmdPrint_Click() {
    // The button works as a switch: a second press closes the print frame.
    if (fraPrint->isVisible()) {
        fraPrint->hide();
        return;
    }
    if (!requirePrintRight({m_kind}))
        return;
    // The cash account is resolved again, so its keys match the box before printing starts.
    runShowingErrors([this] { GETAccount1ID(); });
    showOverList(fraPrint);
    // Only vouchers are printed from here, so the cheque choice is hidden and the voucher one is
    // checked in its place.
    optCheque->hide();
    optVoucher->setChecked(true);
    optVoucher->setFocus();
    // The result can be ignored, because Preview and Print each fill the rows again and stop if
    // that fails.
    fillPrinting();
}

void frmDrawReceipt::cmdPreview_Click() {
    // The rows are written again from the ticks of this moment, so the preview never shows rows
    // another report left in `Printing`.
    if (!fillPrinting())
        return;
    try {
        ShowReportPreview(drawReceiptTemplatePath(), 110);
    } catch (const DbError& e) {
        Msg::infoNo(e.number(), e.message());
    } catch (const std::exception& e) {
        Msg::infoNo(0, QString::fromUtf8(e.what()));
    }
}

void frmDrawReceipt::cmdPrint1_Click() {
    // Fills the rows again before printing, so ticks changed since the print frame opened are
    // counted.
    if (!fillPrinting())
        return;
    try {
        PrintReportDirect(drawReceiptTemplatePath());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
