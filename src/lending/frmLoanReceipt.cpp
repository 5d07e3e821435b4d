/*
 * Runs the loan receipt window as a form with two modes, told apart by the caption of the Save
 * button. Accepting a date fills the day list; opening a stored receipt goes through loadReceipt,
 * which keeps its stamp in m_loaded and switches to update mode, and Clean switches back. Saving
 * gathers the fields into one LoanReceiptForm, and a refusal or error leaves the entry in the
 * window. Deleting takes the ticked rows first and turns to the open receipt when none is ticked.
 * The snapshot in m_cleanEntry has to be renewed after each load or clean, because the entry guard
 * compares against it.
 */
#include "lending/frmLoanReceipt.h"

#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRights.h"
#include "lending/LoanPosting.h"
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

// Used both as the window's object name and as the name handed to showWindow when a stored receipt
// is reopened.
const QString kLoanReceiptWindow = QStringLiteral("frmLoanReceipt");

// These are positions in the column list given to TypedListModel and in the cells Lv1Load builds,
// so a change of order has to be made in all three places. A row fills either lrLoan or lrInterest
// and leaves the other empty.
enum LrColumn { lrId = 0, lrNo = 1, lrParty = 2, lrRef = 3, lrLoan = 4, lrInterest = 5, lrRemarks = 6 };

// A day-list row keeps its voucher as loaded beside the values it shows.
constexpr int kLrKindRole = Qt::UserRole + 1;
constexpr int kLrStampRole = Qt::UserRole + 2;
// Rebuilds the identity of a listed receipt: the id from its first cell, the kind and stamp from
// the two roles Lv1Load attached. A delete of ticked rows therefore uses the stamps as they were
// when the list was filled, not ones read afresh.
VoucherStamp lrStamp(const TypedListModel* rows, int row) {
    const TypedRow& r = rows->row(row);
    return VoucherStamp{rows->cellInteger(row, lrId), r.roles.value(kLrKindRole).toString(),
                        r.roles.value(kLrStampRole).toLongLong()};
}

// Return on the main keyboard and Enter on the number pad arrive as different key codes, so both
// are tested.
bool lrIsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Selects the listed account of that id, adding it when the list does not hold it (an account
// renamed or moved since the list was filled).
void lrSelectAccount(QComboBox* box, qint64 id, const QString& name) {
    // The search goes by id, not by name, and gives -1 when the id is absent. With eight items
    // listed (0 to 7), the added one raises the count to nine and gets index 8.
    int i = box->findData(id);
    if (i < 0) {
        box->addItem(name, id);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

}  // namespace

frmLoanReceipt::frmLoanReceipt(QWidget* parent) : QWidget(parent) {
    setObjectName(kLoanReceiptWindow);
    setWindowTitle(QStringLiteral("LOAN RECEIPT"));
    buildUi();
    WindowKeys::install(this, [this] { close(); });
    // The test compares texts, not keystrokes: typing an amount and removing it again leaves the
    // entry unchanged.
    EntryGuard::install(this, [this] { return entrySnapshot() != m_cleanEntry; });

    LoadAllAccount1();
    LoadAllAccount();
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {kLoanReceiptKind});
    txtTotalAmount->setText(QStringLiteral("0"));
    // With both boxes empty the snapshot is the lone separator, while m_cleanEntry starts as an
    // empty string. Without this call an untouched window would count as changed.
    markEntryClean();
    txtDate->setFocus();
}

// Runs once, from the constructor, before the account boxes are filled. The signals are connected
// at its end, so the later filling of those boxes already passes through the id getters.
void frmLoanReceipt::buildUi() {
    resize(pxFromTwips(14500), pxFromTwips(8200));
    lblHeader = named(new QLabel(QStringLiteral("LOAN RECEIPT"), this), "lblHeader");
    setHeaderFont(lblHeader);
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new DateBox(this), "dtpDate");
    // The picker takes the focus by mouse click alone, which keeps it out of the Tab path from the
    // date text to the receipt number.
    dtpDate->setFocusPolicy(Qt::ClickFocus);
    lblDay = named(new QLabel(this), "lblDay");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cboAccountName1 = named(new QComboBox(this), "cboAccountName1");
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    optLoanAmt = named(new QRadioButton(QStringLiteral("Loan"), this), "optLoanAmt");
    optIntAmt = named(new QRadioButton(QStringLiteral("Interest"), this), "optIntAmt");
    optLoanAmt->setChecked(true);
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    cboShortNarration->setEditable(true);
    // Text typed here is not added to the drop-down list. Saving reads currentText, so free text
    // is stored all the same.
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);

    Lv1 = named(new QTreeView(this), "Lv1");
    // The column order must match LrColumn. "Ref No." is given width 0, yet each row still carries
    // its value.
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
    txtTotalAmount = named(new QLineEdit(this), "txtTotalAmount");
    txtTotalAmount->setReadOnly(true);
    // The total is written by Lv1Load alone after the constructor's starting 0, so the box takes
    // neither typing nor focus.
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    txtTotalAmount->setAlignment(Qt::AlignRight);
    fitLargestAmount({txtAmount, txtTotalAmount});

    cmdSave = named(new QPushButton(kSaveCaption, this), "cmdSave");
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");

    // These boxes are never shown but are not all idle: the number lookup, the save and the delete
    // read the voucher kind from txtTranType.
    fraHidden = named(new QFrame(this), "fraHidden");
    txtVoucherID = named(new QLineEdit(fraHidden), "txtVoucherID");
    txtAccountID = named(new QLineEdit(fraHidden), "txtAccountID");
    txtAccountID1 = named(new QLineEdit(fraHidden), "txtAccountID1");
    txtTranType = named(new QLineEdit(kLoanReceiptKind, fraHidden), "txtTranType");
    auto* hidden = new QHBoxLayout(fraHidden);
    for (QLineEdit* e : {txtVoucherID, txtAccountID, txtAccountID1, txtTranType})
        hidden->addWidget(e);
    fraHidden->hide();

    auto* g = new QGridLayout;
    // r is the current grid row; captions stand in columns 0 and 2, their fields in columns 1 and
    // 3.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Date"), this), r, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(dtpDate);
    dateRow->addWidget(lblDay);
    dateRow->addStretch(1);
    g->addLayout(dateRow, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Receipt No."), this), r, 2);
    g->addWidget(txtVchNo, r, 3);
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
    g->addWidget(new QLabel(QStringLiteral("Remarks"), this), r, 0);
    g->addWidget(cboShortNarration, r, 1, 1, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);

    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    totals->addWidget(txtTotalAmount);

    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeader);
    main->addLayout(g);
    main->addLayout(buttons);
    // The stretch factor gives the day list the height left over when the window grows.
    main->addWidget(Lv1, 1);
    main->addLayout(totals);
    main->addWidget(fraHidden);

    setTabOrder(txtDate, txtVchNo);
    setTabOrder(txtVchNo, cboAccountName1);
    setTabOrder(cboAccountName1, cboAccountName);
    setTabOrder(cboAccountName, txtAmount);
    setTabOrder(txtAmount, optLoanAmt);
    setTabOrder(optLoanAmt, optIntAmt);
    setTabOrder(optIntAmt, cboShortNarration);
    setTabOrder(cboShortNarration, cmdSave);

    FocusColors::install({txtDate}, kRestColor, kWhite, false);
    CompleteTypedDate(txtDate, dtpDate, txtVchNo, YearRule::ShortText, [this] { dateAccepted(); });
    // eventFilter sees only the objects listed here. A new entry field has to be added both here
    // and there to join the Enter path.
    for (QObject* o : std::initializer_list<QObject*>{txtVchNo, cboAccountName1, cboAccountName, txtAmount,
                                                      optLoanAmt, optIntAmt, cboShortNarration})
        o->installEventFilter(this);

    connect(cmdSave, &QPushButton::clicked, this, &frmLoanReceipt::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLoanReceipt::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLoanReceipt::close);
    // Only the voucher id leaves the list; none of the displayed values are passed on to the entry
    // fields.
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            LoadVoucherForUpdate(lrStamp(Lv1Rows, index.row()).voucherId);
    });
    // These also fire when the boxes are filled by code, so the ids follow the selection during
    // loading as well as when the user chooses.
    connect(cboAccountName1, &QComboBox::currentIndexChanged, this, [this] { GETAccount1ID(); });
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, [this] { GetAccountID(); });
}

// The mode is read off the button: loadReceipt writes kUpdateCaption and Clean writes
// kSaveCaption. Changing the caption for display alone would change what Save and Delete do.
bool frmLoanReceipt::updateMode() const { return cmdSave->text() == kUpdateCaption; }

// ---- lists and lookups ----

void frmLoanReceipt::LoadAllAccount1() {
    try {
        // The accounts are read before the box is cleared, so a failed read leaves the former list
        // standing.
        const QVector<LoanAccountRow> accounts = loanReceiptCashAccounts();
        cboAccountName1->clear();
        for (const LoanAccountRow& a : accounts)
            cboAccountName1->addItem(a.name, a.id);
        // Index -1 means no selection, which GETAccount1ID turns into id 0.
        cboAccountName1->setCurrentIndex(accounts.isEmpty() ? -1 : 0);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLoanReceipt::LoadAllAccount() {
    try {
        // Read first, clear afterwards, as for the cash accounts: an exception here does not empty
        // the party box.
        const QVector<LoanAccountRow> parties = loanParties();
        cboAccountName->clear();
        for (const LoanAccountRow& a : parties)
            cboAccountName->addItem(a.name, a.id);
        cboAccountName->setCurrentIndex(parties.isEmpty() ? -1 : 0);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The ids come with the listed items the user chose.
void frmLoanReceipt::GetAccountID() {
    // No selection becomes id 0, and 0 is mirrored as empty text. A chosen party with id 57 gives
    // m_partyId 57 and the text "57".
    m_partyId = cboAccountName->currentIndex() < 0 ? 0 : cboAccountName->currentData().toLongLong();
    txtAccountID->setText(m_partyId ? QString::number(m_partyId) : QString());
}

// Does for the payment mode box what GetAccountID does for the party: index -1 gives 0 and an
// empty mirror box.
void frmLoanReceipt::GETAccount1ID() {
    m_cashId = cboAccountName1->currentIndex() < 0 ? 0 : cboAccountName1->currentData().toLongLong();
    txtAccountID1->setText(m_cashId ? QString::number(m_cashId) : QString());
}

// Replaces whatever the number box holds with the next number for the current kind, so the caller
// limits it to new entries. If the lookup fails, the box keeps its text.
void frmLoanReceipt::GetVchNo() {
    try {
        txtVchNo->setText(plainNumber(nextLoanVchNo(txtTranType->text())));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Rebuilds the list for the date in the picker, not for the text of the date box. Rows and total
// are collected locally and shown after the read has succeeded, so a failure leaves the old list
// together with its old total.
void frmLoanReceipt::Lv1Load() {
    try {
        const QVector<LoanDayRow> day = loanReceiptDay(dtpDate->date());
        QVector<TypedRow> rows;
        rows.reserve(day.size());
        Amount total;
        for (const LoanDayRow& d : day) {
            // A principal receipt of 500 shows 500 under "Loan Amt" and an empty cell under "Int
            // Amt."; an interest receipt is the reverse. A subtype other than kLoanSubType counts
            // as interest.
            const bool loan = d.subType == kLoanSubType;
            TypedRow r{{d.stamp.voucherId, d.billNo, d.partyName, d.refNo, loan ? TypedCell(d.amount) : TypedCell(),
                        loan ? TypedCell() : TypedCell(d.amount), d.remarks}};
            r.roles = {{kLrKindRole, d.stamp.kind}, {kLrStampRole, d.stamp.stamp}};
            rows << r;
            // Both kinds go into one total: 500 of principal and 40 of interest show as 540.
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
    // 0 stands for a new receipt. In update mode the id of the receipt being replaced goes into
    // the rights check.
    const qint64 replaced = updateMode() ? m_loaded.voucherId : 0;
    if (!requireSaveRight(txtTranType->text(), replaced))
        return;
    const std::optional<Amount> typed = readAmountBox(txtAmount, QStringLiteral("Amount"));
    if (!typed)
        return;
    const Amount amount = *typed;
    // A readable amount of 0 or 0.00 is turned away here, before anything is posted.
    if (amount.isZero()) {
        Msg::info(loanZeroAmountText());
        txtAmount->setFocus();
        return;
    }
    // The ids are read again just before they are copied, so the id and the name in each
    // AccountPick come from the same selection.
    GETAccount1ID();
    GetAccountID();
    LoanReceiptForm f;
    // An empty stamp marks a new receipt; in update mode the stamp taken at loading goes along,
    // telling the posting which stored state is being replaced.
    f.loaded = updateMode() ? m_loaded : VoucherStamp{};
    f.vchNoText = txtVchNo->text();
    f.date = dtpDate->date();
    f.cash = AccountPick{m_cashId, cboAccountName1->currentText()};
    f.party = AccountPick{m_partyId, cboAccountName->currentText()};
    f.interest = optIntAmt->isChecked();
    f.amount = amount;
    f.remarks = cboShortNarration->currentText();
    f.userId = login().CurrentUserID;
    f.userName = login().CurrentUserName;
    f.loginNo = login().CurrentLoginNo;
    try {
        saveLoanReceipt(f);
    } catch (const PostingRefused& e) {
        // Both handlers return before Clean, so the entry stays filled in and can be corrected and
        // saved again.
        Msg::info(e.message());
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(txtTranType->text() + QStringLiteral(" Saved Sucessfully"), MsgButtons::Ok, MsgIcon::Information,
             QStringLiteral(""));
    // Clean leaves the date alone, so the list reloads for the same day and shows the receipt just
    // saved.
    Clean();
    Lv1Load();
}

// Returns the window to new mode but keeps the date, both accounts and the Loan or Interest choice
// for the next receipt. The caption and m_loaded are reset together, because updateMode decides
// whether m_loaded is used.
void frmLoanReceipt::Clean() {
    txtVchNo->clear();
    txtAmount->clear();
    cboShortNarration->setEditText(QString());
    txtVoucherID->clear();
    cmdSave->setText(kSaveCaption);
    m_loaded = {};
    // Must follow the emptying of the boxes, so that the blank entry becomes the state to compare
    // with.
    markEntryClean();
    txtDate->setFocus();
}

// Ticks take precedence over the open receipt: with two rows ticked and a third receipt open, the
// two are deleted and the third stays in the window.
void frmLoanReceipt::cmdDelete_Click() {
    // The two lists run in parallel: the stamps go to the delete, the bare ids to the rights check
    // and the search for the open receipt.
    QVector<VoucherStamp> ticked;
    QVector<qint64> ids;
    for (int i : Lv1Rows->tickedRows()) {
        ticked.append(lrStamp(Lv1Rows, i));
        ids.append(ticked.last().voucherId);
    }
    const QChar cr(13);
    const QString kind = txtTranType->text();
    if (ticked.isEmpty()) {
        // Only a receipt reopened for change is deleted: after a save the window holds none.
        if (!updateMode()) {
            Msg::info(QStringLiteral("Tick the entries to delete in the list, or open a saved entry from it."));
            return;
        }
        const QString question = QStringLiteral("Entries : ") + kind + cr + QStringLiteral("Date ") +
                                 formatDate(dtpDate->date()) + cr + cr +
                                 QStringLiteral("Are you sure to Delete this entry?");
        // The right is checked only after the user has answered Yes, since && stops at the first
        // false.
        if (Msg::box(question, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Confirm Delete")) == MsgResult::Yes &&
            requireVoucherRight({m_loaded.voucherId}, Right::Delete)) {
            try {
                deleteLoanVouchers({m_loaded}, true);
                Msg::info(kind + QStringLiteral(" Delete Sucessfully"));
                Clean();
                dtpDate->setFocus();
            } catch (const PostingRefused& e) {
                Msg::info(e.message());
            } catch (const std::exception& e) {
                Msg::error(e);
            }
        }
        // Reached after a Yes, a No and a failure alike, so the list again shows what is stored.
        Lv1Load();
        return;
    }
    const QString question = QStringLiteral("You have selected to delete ") + QString::number(ticked.size()) +
                             QStringLiteral(" entries of ") + kind + cr + cr +
                             QStringLiteral("Are you sure to Delete these entries?");
    if (Msg::box(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Confirm Delete")) == MsgResult::Yes &&
        requireVoucherRight(ids, Right::Delete)) {
        try {
            deleteLoanVouchers(ticked, true);
            Msg::info(kind + QStringLiteral(" Delete Sucessfully"));
            // The receipt open in the window is gone with them: the window no longer holds it.
            if (updateMode() && ids.contains(m_loaded.voucherId))
                Clean();
        } catch (const PostingRefused& e) {
            Msg::info(e.message());
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    }
    Lv1Load();
}

// ---- reopening ----

bool frmLoanReceipt::loadReceipt(qint64 voucherId) {
    // The read, the kind and the date are checked before the first field is written. When one of
    // them fails, the previous texts, mode and m_loaded stay as they were.
    std::optional<StoredLoanVoucher> v;
    try {
        v = loanVoucherByKey(voucherId);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    // A key may belong to a voucher of another kind, so finding a record is not enough.
    if (!v || v->stamp.kind != kLoanReceiptKind) {
        Msg::info(QStringLiteral("No loan receipt is stored under the key %1.").arg(voucherId));
        return false;
    }
    // Saving takes its date from the picker, not from the text box, so a date the picker refuses
    // has to stop the load.
    if (!setPickerDate(dtpDate, v->date)) {
        Msg::info(QStringLiteral("The loan receipt %1 is dated %2, outside the financial year.")
                      .arg(voucherId)
                      .arg(v->date.isValid() ? formatDate(v->date) : QStringLiteral("-")));
        return false;
    }
    // The stamp and the caption change together: from here updateMode is true, and Save and Delete
    // act on this receipt.
    m_loaded = v->stamp;
    cmdSave->setText(kUpdateCaption);
    cmdDelete->setEnabled(true);
    txtVoucherID->setText(QString::number(v->stamp.voucherId));
    txtTranType->setText(v->stamp.kind);
    lblHeader->setText(v->stamp.kind.toUpper());
    txtVchNo->setText(plainNumber(v->vchNo));
    txtDate->setText(formatDate(v->date));
    txtAmount->setText(v->amount.plain());
    lrSelectAccount(cboAccountName1, v->cashId, v->cashName);
    lrSelectAccount(cboAccountName, v->partyId, v->partyName);
    cboShortNarration->setEditText(v->remarks);
    (v->subType == kLoanSubType ? optLoanAmt : optIntAmt)->setChecked(true);
    // Setting a box to the index it already has emits no signal, so the ids are refreshed here
    // whether or not the selection moved.
    GETAccount1ID();
    GetAccountID();
    // The loaded values become the comparison state, so a receipt merely looked at does not count
    // as changed.
    markEntryClean();
    txtDate->setFocus();
    return true;
}

void frmLoanReceipt::LoadLoanReceiptForUpdate(qint64 voucherId) {
    // The window may already hold an unfinished entry. If its guard answers no to discarding that,
    // the entry stays and the stored receipt is not loaded.
    frmLoanReceipt* w = showWindow<frmLoanReceipt>(kLoanReceiptWindow);
    if (EntryGuard* guard = EntryGuard::of(w); guard && !guard->mayDiscard())
        return;
    w->loadReceipt(voucherId);
}

// Links the loan receipt kind to the static loader above. The kind argument of the callback is
// unused, because loadReceipt checks the stored kind itself.
void frmLoanReceipt::RegisterLoanReceiptLoader() {
    registerVoucherLoader(kLoanReceiptKind, std::nullopt,
                          [](qint64 voucherId, const VoucherKind&) { LoadLoanReceiptForUpdate(voucherId); });
}

// ---- keys ----

void frmLoanReceipt::dateAccepted() {
    // The C locale gives English short day names whatever the system language, so a Monday shows
    // as (Mon).
    lblDay->setText(QStringLiteral("(%1)").arg(QLocale::c().toString(dtpDate->date(), QStringLiteral("ddd"))));
    Lv1Load();
}

QString frmLoanReceipt::entrySnapshot() const {
    // The separator keeps field borders apart: amount 12 with remark 3 and amount 1 with remark 23
    // would both join to 123 without it. Amount and remarks alone decide whether an entry counts
    // as changed.
    return QStringList{txtAmount->text(), cboShortNarration->currentText()}.join(QChar(0x1f));
}

void frmLoanReceipt::markEntryClean() { m_cleanEntry = entrySnapshot(); }

// Carries Enter along the entry fields and does the work due when a box gains focus. Returning
// true swallows the key, while focus events go on to the base class so that the widget still
// handles them.
bool frmLoanReceipt::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && lrIsEnter(static_cast<QKeyEvent*>(event))) {
        if (watched == txtVchNo) {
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
        if (watched == optLoanAmt || watched == optIntAmt) {
            cboShortNarration->setFocus();
            return true;
        }
        if (watched == cboShortNarration) {
            cmdSave->setFocus();
            return true;
        }
    } else if (type == QEvent::FocusIn) {
        // A closing pop-up hands the focus back with PopupFocusReason. Without this test an
        // account list would reopen as soon as it closed, and closing a context menu would fetch
        // the number again.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txtVchNo && !updateMode() && reason != Qt::PopupFocusReason) {
            GetVchNo();
            txtVchNo->selectAll();
        } else if ((watched == cboAccountName1 || watched == cboAccountName) && reason != Qt::PopupFocusReason) {
            static_cast<QComboBox*>(watched)->showPopup();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
