/*
 * Enters and changes loan receipts, where a party pays into a cash or bank account against either
 * the loan or its interest. The two account boxes are mirrored into ids whenever their selection
 * changes and once more before a save. Save gathers the fields into a LoanReceiptForm, posts it,
 * then empties the entry and reads the day list again. A double click in that list or the
 * registered loader reopens a stored receipt, whose stamp goes along with the next save. Controls
 * and steps shared with other loan windows come from LoanWindowBase.
 */
#include "loans/frmLoanReceipt.h"

#include "app/AccountFollow.h"
#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRights.h"
#include "loans/LoanPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// Used both for the base window and for the loader registration, which have to agree on the name.
const QString kLoanReceiptWindow = QStringLiteral("frmLoanReceipt");

// Follows the order of the headings in buildUi and of the cells in Lv1Load; all three change
// together.
enum LrColumn { lrId = 0, lrNo = 1, lrParty = 2, lrRef = 3, lrLoan = 4, lrInterest = 5, lrRemarks = 6 };

// Selects the listed account of that id, adding it when the list does not hold it (an account
// renamed or moved since the list was filled).
void lrSelectAccount(QComboBox* box, qint64 id, const QString& name) {
    // Searched by id and not by name, so a renamed account is still found under its listed name.
    int i = box->findData(id);
    if (i < 0) {
        box->addItem(name, id);
        // addItem appends, so in a box that held 5 items the new one has index 5.
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

}  // namespace

frmLoanReceipt::frmLoanReceipt(QWidget* parent)
    : LoanWindowBase(parent, kLoanReceiptWindow, QStringLiteral("LOAN RECEIPT")) {
    // Comes first because the steps after it work on the controls it creates.
    buildUi();
    WindowKeys::install(this, [this] { close(); });
    installEntryGuard();

    LoadAllAccount1();
    LoadAllAccount();
    // Accounts saved elsewhere: both lists read again, the accounts chosen kept (under a new name
    // when renamed).
    followAccountSaves(this, {cboAccountName1, cboAccountName}, [this](const QVector<AccountRename>& renames) {
        // Both choices are noted before the lists are read again, because refilling a box loses
        // its selection.
        const HeldAccount cash = heldAccount(cboAccountName1);
        const HeldAccount party = heldAccount(cboAccountName);
        LoadAllAccount1();
        LoadAllAccount();
        keepHeldAccount(cboAccountName1, cash);
        keepHeldAccount(cboAccountName, party);
        // Mirrored once the kept accounts are back in place, so the ids match what the boxes
        // finally show.
        GETAccount1ID();
        GetAccountID();
        // The day list names the parties as their vouchers now do.
        if (!renames.isEmpty())
            Lv1Load();
    }, [this] { markEntryClean(); });
    setUpDates(kLoanReceiptKind);
    txtTotalAmount->setText(QStringLiteral("0"));
    GetVchNo();
    readyForEntry();
}

void frmLoanReceipt::buildUi() {
    buildHead(QStringLiteral("LOAN RECEIPT"), 14500, 8200);
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cboAccountName1 = named(new QComboBox(this), "cboAccountName1");
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    optLoanAmt = named(new QRadioButton(QStringLiteral("Loan"), this), "optLoanAmt");
    optIntAmt = named(new QRadioButton(QStringLiteral("Interest"), this), "optIntAmt");
    // The two options share a parent, so Qt keeps them exclusive: checking one unchecks the other.
    // showLoadedRest relies on this too.
    optLoanAmt->setChecked(true);
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    cboShortNarration->setEditable(true);
    // Remarks typed by hand stay in the edit field and are not added to the drop-down list on
    // Enter.
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);

    Lv1 = named(new QTreeView(this), "Lv1");
    // Column 0 carries the voucher key. Loan and interest have a column each, and a row fills just
    // one of them.
    Lv1Rows = new TypedListModel({{"", 250, Qt::AlignLeft, CellKind::Integer, true},
                                  {"Rec. No", 1200, Qt::AlignLeft},
                                  {"Account Name", 4800, Qt::AlignLeft},
                                  {"Ref No.", 0, Qt::AlignRight},
                                  {"Loan Amt", 1800, Qt::AlignRight, CellKind::Amount00},
                                  {"Int Amt.", 1800, Qt::AlignRight, CellKind::Amount00},
                                  {"Remarks", 3000, Qt::AlignLeft}},
                                 Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    fitLargestAmount(Lv1, {lrLoan, lrInterest});
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    buildTotalBox();

    cmdSave = named(new QPushButton(kSaveCaption, this), "cmdSave");
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdClose = named(new QPushButton(QStringLiteral("Cl&ose"), this), "cmdClose");

    fraHidden = named(new QFrame(this), "fraHidden");
    buildHolderBoxes(fraHidden, kLoanReceiptKind);
    fraHidden->hide();

    auto* g = new QGridLayout;
    int r = 0;
    addDateRow(g, r);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Payment Mode"), this), r, 0);
    g->addWidget(cboAccountName1, r, 1);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Account Name"), this), r, 0);
    g->addWidget(cboAccountName, r, 1);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Amount"), this), r, 0);
    g->addWidget(txtAmount, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Adjustment"), this), r, 2);
    auto* opts = new QHBoxLayout;
    opts->addWidget(optLoanAmt);
    opts->addWidget(optIntAmt);
    g->addLayout(opts, r, 3);
    ++r;
    addRemarksRow(g, r);

    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    layOutBody(main, g, buttonsRow(), fraHidden);

    chainTabs({txtDate, txtVchNo, cboAccountName1, cboAccountName, txtAmount, optLoanAmt, optIntAmt, cboShortNarration,
               cmdSave});

    FocusColors::install({txtDate}, kRestColor, kWhite, false);
    CompleteTypedDate(txtDate, dtpDate, txtVchNo, YearRule::ShortText, [this] { dateAccepted(); });
    // These are the boxes eventFilter tests for; a box missing here would neither pass the focus
    // on with Enter nor open its list on entry.
    for (QObject* o : std::initializer_list<QObject*>{txtVchNo, cboAccountName1, cboAccountName, txtAmount,
                                                      optLoanAmt, optIntAmt, cboShortNarration})
        o->installEventFilter(this);

    connect(cmdSave, &QPushButton::clicked, this, &frmLoanReceipt::cmdSave_Click);
    connectDeleteAndClose(true);
    // The key comes from the stamp kept with the row in Lv1Load, not from the text of a cell.
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            LoadVoucherForUpdate(dayStamp(Lv1Rows, index.row()).voucherId);
    });
    // The signal fires for a change made by code as well as by the user, but not when the same
    // index is set again. That is why showLoadedRest and cmdSave_Click mirror the ids themselves.
    connect(cboAccountName1, &QComboBox::currentIndexChanged, this, [this] { GETAccount1ID(); });
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, [this] { GetAccountID(); });
}

// ---- lists and lookups ----

void frmLoanReceipt::LoadAllAccount1() { loadAccountBox(cboAccountName1, &loanReceiptCashAccounts); }

void frmLoanReceipt::LoadAllAccount() { loadAccountBox(cboAccountName, &loanParties); }

// The ids come with the listed items the user chose.
void frmLoanReceipt::GetAccountID() {
    m_partyId = cboAccountName->currentIndex() < 0 ? 0 : cboAccountName->currentData().toLongLong();
    // No party gives an empty box, not the text "0".
    txtAccountID->setText(m_partyId ? QString::number(m_partyId) : QString());
}

void frmLoanReceipt::GETAccount1ID() {
    m_cashId = mirrorCashId();
}

void frmLoanReceipt::Lv1Load() {
    // Errors are shown here and not passed on, so the callers need no handling of their own. The
    // list is replaced only after the whole day has been read, so a failed read keeps the old
    // rows.
    try {
        const QVector<LoanDayRow> day = loanReceiptDay(dtpDate->date());
        QVector<TypedRow> rows;
        rows.reserve(day.size());
        Amount total;
        for (const LoanDayRow& d : day) {
            // The sub type decides the column and the other one stays blank. Both kinds count in
            // the total: a loan receipt of 1000 and an interest receipt of 50 show 1050.
            const bool loan = d.subType == kLoanSubType;
            TypedRow r{{d.stamp.voucherId, d.billNo, d.partyName, d.refNo, loan ? TypedCell(d.amount) : TypedCell(),
                        loan ? TypedCell() : TypedCell(d.amount), d.remarks}};
            // The stamp has to go with the row, as reopening by double click reads the voucher key
            // from it.
            keepDayStamp(r, d.stamp);
            rows << r;
            total += d.amount;
        }
        Lv1Rows->setRows(std::move(rows));
        txtTotalAmount->setText(total.plain());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// ---- save, delete, clean ----

void frmLoanReceipt::cmdSave_Click() {
    // Without an accepted amount the save ends before anything is numbered or posted.
    const std::optional<Amount> amount = readSaveAmount(QStringLiteral("Amount"));
    if (!amount)
        return;
    // Taken from the boxes again, so the ids posted belong to the names shown and sent beside
    // them.
    GETAccount1ID();
    GetAccountID();
    // Runs before the check, so that the number checked is the one read into the form below.
    numberEmptiedBox();
    if (!receiptNoBoxAccepted(txtVchNo))
        return;
    LoanReceiptForm f;
    // In update mode the stamp of the reopened receipt goes along; a new receipt carries an empty
    // one.
    f.loaded = updateMode() ? m_loaded : VoucherStamp{};
    f.vchNoText = txtVchNo->text();
    f.date = dtpDate->date();
    f.cash = AccountPick{m_cashId, cboAccountName1->currentText()};
    f.party = AccountPick{m_partyId, cboAccountName->currentText()};
    f.interest = optIntAmt->isChecked();
    f.amount = *amount;
    f.remarks = cboShortNarration->currentText();
    f.userId = login().CurrentUserID;
    f.userName = login().CurrentUserName;
    f.loginNo = login().CurrentLoginNo;
    // A posting that fails returns before Clean, so the entry stays in the window and can be
    // corrected and saved again.
    if (!runPosting([&] { saveLoanReceipt(f); }))
        return;
    Msg::box(m_kind + QStringLiteral(" Saved Sucessfully"), MsgButtons::Ok, MsgIcon::Information,
             QStringLiteral(""));
    // Clean leaves the date alone, so the list read next is that of the day just saved to.
    Clean();
    Lv1Load();
}

// Both accounts, the date and the choice of loan or interest stay as they are for the next
// receipt; number, amount, remarks and voucher key are emptied. The key must go when the window
// returns to save mode, as it belongs to the receipt just finished.
void frmLoanReceipt::Clean() {
    txtVchNo->clear();
    txtAmount->clear();
    cboShortNarration->setEditText(QString());
    txtVoucherID->clear();
    backToSaveMode();
    txtDate->setFocus();
}

// ---- reopening ----

bool frmLoanReceipt::loadReceipt(qint64 voucherId) {
    // The base does the reading by key; showLoadedRest below then supplies the fields particular
    // to this window.
    return reopenVoucher(voucherId, kLoanReceiptKind, QStringLiteral("loan receipt"));
}

void frmLoanReceipt::showLoadedRest(const StoredLoanVoucher& v) {
    lblHeader->setText(v.stamp.kind.toUpper());
    // The stored name is passed along for an account the list no longer holds, so that the receipt
    // can still show it.
    lrSelectAccount(cboAccountName1, v.cashId, v.cashName);
    lrSelectAccount(cboAccountName, v.partyId, v.partyName);
    cboShortNarration->setEditText(v.remarks);
    (v.subType == kLoanSubType ? optLoanAmt : optIntAmt)->setChecked(true);
    // Selecting an account that is already current fires no signal, so the ids are mirrored
    // directly.
    GETAccount1ID();
    GetAccountID();
}

void frmLoanReceipt::RegisterLoanReceiptLoader() {
    // Ties the receipt kind to loadReceipt, so that code knowing only a voucher's kind and key can
    // have it reopened here.
    registerLoader(kLoanReceiptKind, kLoanReceiptWindow, &frmLoanReceipt::loadReceipt);
}

// ---- keys ----

QString frmLoanReceipt::entrySnapshot() const {
    // The separator keeps the two fields apart: without it amount "12" with remarks "3" would
    // equal amount "1" with remarks "23". Accounts, date and the loan or interest choice take no
    // part in the comparison.
    return QStringList{txtAmount->text(), cboShortNarration->currentText()}.join(QChar(0x1f));
}

// Enter leads from number through cash account, party, amount, adjustment and remarks to Save. The
// key press is consumed at each of these boxes so that it does not act a second time; focus events
// are passed on, since the boxes need them too.
bool frmLoanReceipt::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        if (watched == txtVchNo) {
            // A number that is not accepted keeps the focus in its box.
            if (receiptNoBoxAccepted(txtVchNo))
                cboAccountName1->setFocus();
            return true;
        }
        if (watched == cboAccountName1) {
            cboAccountName->setFocus();
            return true;
        }
        if (watched == cboAccountName) {
            GetAccountID();
            txtAmount->setFocus();
            return true;
        }
        if (watched == txtAmount) {
            optLoanAmt->setFocus();
            return true;
        }
        // Enter on either option goes straight to the remarks, passing over the other one.
        if (watched == optLoanAmt || watched == optIntAmt) {
            cboShortNarration->setFocus();
            return true;
        }
        if (watched == cboShortNarration) {
            cmdSave->setFocus();
            return true;
        }
    } else if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        offerNextNumber(watched, reason);
        // The account lists open by themselves on entry. Closing a drop-down returns the focus
        // with PopupFocusReason; without this test the list would open again at once.
        if ((watched == cboAccountName1 || watched == cboAccountName) && reason != Qt::PopupFocusReason)
            static_cast<QComboBox*>(watched)->showPopup();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
