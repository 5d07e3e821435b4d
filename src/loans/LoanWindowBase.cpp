/*
 * Carries the parts that loan entry windows share: the head, amount and total boxes, the day's
 * list, and the paths for saving, deleting and reopening a voucher. The window is either entering
 * a new voucher or changing a stored one; showLoadedHead switches it to update and keeps the
 * voucher's stamp in m_loaded, and backToSaveMode clears that again. The kind in m_kind drives
 * numbering, the rights check on saving and the wording of the delete questions. Unsaved typing is
 * found by comparing entrySnapshot() with m_cleanEntry, so every path that fills the boxes itself
 * must end by taking a new snapshot. The build methods lay out member widgets directly, so those
 * widgets have to exist before the methods run.
 */
#include "loans/LoanWindowBase.h"

#include "app/Captions.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// Both roles lie above Qt::UserRole itself, and keepDayStamp and dayStamp must use the same pair,
// or the stamp read back from a row comes out empty.
constexpr int kLoanDayKindRole = Qt::UserRole + 1;
constexpr int kLoanDayStampRole = Qt::UserRole + 2;

}  // namespace

LoanWindowBase::LoanWindowBase(QWidget* parent, const QString& windowName, const QString& title) : QWidget(parent) {
    setObjectName(windowName);
    setWindowTitle(title);
}

// ---- building ----

void LoanWindowBase::buildHead(const QString& caption, int widthTwips, int heightTwips) {
    resize(pxFromTwips(widthTwips), pxFromTwips(heightTwips));
    lblHeader = named(new QLabel(caption, this), "lblHeader");
    setHeaderFont(lblHeader);
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new DateBox(this), "dtpDate");
    // Click focus keeps the picker out of the Tab chain, so the keyboard goes through txtDate
    // while the mouse can still open the picker.
    dtpDate->setFocusPolicy(Qt::ClickFocus);
    lblDay = named(new QLabel(this), "lblDay");
}

void LoanWindowBase::setUpDates(const QString& kind) {
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {kind});
}

// Needs txtAmount to exist already, since both boxes are fitted together. The total box is
// read-only and takes no focus, as it only shows a figure.
void LoanWindowBase::buildTotalBox() {
    txtTotalAmount = named(new QLineEdit(this), "txtTotalAmount");
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    txtTotalAmount->setAlignment(Qt::AlignRight);
    fitLargestAmount({txtAmount, txtTotalAmount});
}

// Uses the boxes made by buildHead as well as txtVchNo, so it comes after all of them are created.
void LoanWindowBase::addDateRow(QGridLayout* g, int r) {
    g->addWidget(new QLabel(QStringLiteral("Date"), this), r, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(dtpDate);
    dateRow->addWidget(lblDay);
    dateRow->addStretch(1);
    g->addLayout(dateRow, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Receipt No."), this), r, 2);
    g->addWidget(txtVchNo, r, 3);
    // A receipt number is a whole number: the box takes digits only.
    setReceiptNoBox(txtVchNo);
}

QHBoxLayout* LoanWindowBase::totalsRow() {
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    totals->addWidget(txtTotalAmount);
    return totals;
}

// The snapshot is taken anew each time the guard asks, and compared with the one kept by the last
// markEntryClean. Text typed and then put back therefore counts as unchanged.
void LoanWindowBase::installEntryGuard() {
    EntryGuard::install(this, [this] { return entrySnapshot() != m_cleanEntry; });
}

void LoanWindowBase::buildHolderBoxes(QFrame* frame, const QString& kind) {
    txtVoucherID = named(new QLineEdit(frame), "txtVoucherID");
    txtAccountID = named(new QLineEdit(frame), "txtAccountID");
    txtAccountID1 = named(new QLineEdit(frame), "txtAccountID1");
    txtTranType = named(new QLineEdit(frame), "txtTranType");
    // Comes after txtTranType is created, because setKind writes into that box.
    setKind(kind);
    auto* hidden = new QHBoxLayout(frame);
    for (QLineEdit* e : {txtVoucherID, txtAccountID, txtAccountID1, txtTranType})
        hidden->addWidget(e);
}

// Sets the member and its box together; changing one alone would let the box show another kind
// than the one used for numbering and rights.
void LoanWindowBase::setKind(const QString& kind) {
    m_kind = kind;
    txtTranType->setText(kind);
}

void LoanWindowBase::addRemarksRow(QGridLayout* g, int r) {
    g->addWidget(new QLabel(QStringLiteral("Remarks"), this), r, 0);
    g->addWidget(cboShortNarration, r, 1, 1, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
}

// Either argument may be null and is then left out. A lead widget has the same stretch factor as
// the gap after it, so the two share the spare width and the buttons stay at the right.
QHBoxLayout* LoanWindowBase::buttonsRow(QWidget* lead, QPushButton* beforeClose) {
    auto* buttons = new QHBoxLayout;
    if (lead)
        buttons->addWidget(lead, 1);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    if (beforeClose)
        buttons->addWidget(beforeClose);
    buttons->addWidget(cmdClose);
    return buttons;
}

void LoanWindowBase::layOutBody(QVBoxLayout* main, QGridLayout* g, QHBoxLayout* buttons, QWidget* hidden) {
    main->addLayout(g);
    main->addLayout(buttons);
    main->addWidget(Lv1, 1);
    main->addLayout(totalsRow());
    main->addWidget(hidden);
}

void LoanWindowBase::connectDeleteAndClose(bool refs) {
    // refs is captured by value, since the click comes long after this call has returned.
    connect(cmdDelete, &QPushButton::clicked, this, [this, refs] { deleteTickedOrLoaded(refs); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// Links neighbours pairwise: for A, B, C it sets A to B, then B to C. The loop starts at the
// second widget, so a list of none or one does nothing.
void LoanWindowBase::chainTabs(std::initializer_list<QWidget*> widgets) {
    QWidget* const* w = widgets.begin();
    for (std::size_t i = 1; i < widgets.size(); ++i)
        setTabOrder(w[i - 1], w[i]);
}

// ---- lists ----

void LoanWindowBase::fillAccountBox(QComboBox* box, const QVector<LoanAccountRow>& accounts) {
    box->clear();
    for (const LoanAccountRow& a : accounts)
        box->addItem(a.name, a.id);
    // The first account is preselected; with no accounts the index is -1, which cashId reads as 0.
    box->setCurrentIndex(accounts.isEmpty() ? -1 : 0);
}

// read() runs before the box is cleared, so when it throws, the message is shown and the box keeps
// its former accounts.
void LoanWindowBase::loadAccountBox(QComboBox* box, QVector<LoanAccountRow> (*read)()) {
    try {
        fillAccountBox(box, read());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Replaces the row's whole role map, so any other role has to be added after this call. The
// voucher key is not kept here: dayStamp takes it from column 0.
void LoanWindowBase::keepDayStamp(TypedRow& row, const VoucherStamp& stamp) {
    row.roles = {{kLoanDayKindRole, stamp.kind}, {kLoanDayStampRole, stamp.stamp}};
}

VoucherStamp LoanWindowBase::dayStamp(const TypedListModel* rows, int row) {
    const TypedRow& r = rows->row(row);
    return VoucherStamp{rows->cellInteger(row, 0), r.roles.value(kLoanDayKindRole).toString(),
                        r.roles.value(kLoanDayStampRole).toLongLong()};
}

bool LoanWindowBase::isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

qint64 LoanWindowBase::cashId() const {
    return cboAccountName1->currentIndex() < 0 ? 0 : cboAccountName1->currentData().toLongLong();
}

// Copies the chosen cash account into txtAccountID1 and returns it; with nothing chosen the box is
// emptied rather than showing 0.
qint64 LoanWindowBase::mirrorCashId() {
    const qint64 id = cashId();
    txtAccountID1->setText(id ? QString::number(id) : QString());
    return id;
}

// The box is written only once the next number has been read, so a failed read leaves its text as
// it was.
void LoanWindowBase::GetVchNo() {
    try {
        txtVchNo->setText(plainNumber(nextLoanVchNo(m_kind)));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// ---- save, delete, reopen ----

bool LoanWindowBase::updateMode() const { return m_mode == EntryMode::Update; }

// Gives the amount to save, or nullopt when the save must stop. The right is asked first, then the
// text is read, then zero and negative amounts are refused with the focus put back on the box.
std::optional<Amount> LoanWindowBase::readSaveAmount(const QString& field) {
    // The key of the voucher being replaced, or 0 for a new entry, so that the rights check can
    // tell a change from an addition.
    const qint64 replaced = updateMode() ? m_loaded.voucherId : 0;
    if (!requireSaveRight(m_kind, replaced))
        return std::nullopt;
    const std::optional<Amount> typed = readAmountBox(txtAmount, field);
    if (!typed)
        return std::nullopt;
    const Amount amount = *typed;
    if (amount.isZero()) {
        Msg::info(loanZeroAmountText());
        txtAmount->setFocus();
        return std::nullopt;
    }
    if (amount.sign() < 0) {
        Msg::exclamation(loanNegativeAmountText());
        txtAmount->setFocus();
        txtAmount->selectAll();
        return std::nullopt;
    }
    return amount;
}

// Runs a posting and turns its exceptions into messages: a refusal as information, any other
// std::exception as an error. Callers must clear the window only on true, so that a failed posting
// leaves the typed entry in place.
bool LoanWindowBase::runPosting(const std::function<void()>& post) {
    try {
        post();
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
        return false;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    return true;
}

// Ticked rows take precedence: when there are any, only they are deleted, and a voucher open in
// the window is left alone unless it is among them. With none ticked, the open voucher is the one
// deleted.
void LoanWindowBase::deleteTickedOrLoaded(bool refs) {
    QVector<VoucherStamp> ticked;
    QVector<qint64> ids;
    for (int i : Lv1Rows->tickedRows()) {
        // The stamp is the one stored when the row was filled, not a fresh read, so the deletion
        // is handed the voucher as the list showed it.
        ticked.append(dayStamp(Lv1Rows, i));
        ids.append(ticked.last().voucherId);
    }
    const QChar cr(13);
    const QString kind = m_kind;
    if (ticked.isEmpty()) {
        // Only a voucher reopened for change is deleted: after a save the window holds none.
        if (!updateMode()) {
            Msg::info(QStringLiteral("Tick the entries to delete in the list, or open a saved entry from it."));
            return;
        }
        const QString question = QStringLiteral("Entries : ") + kind + cr + QStringLiteral("Date ") +
                                 formatDate(dtpDate->date()) + cr + cr +
                                 QStringLiteral("Are you sure to Delete this entry?");
        if (Msg::box(question, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Confirm Delete")) == MsgResult::Yes &&
            requireVoucherRight({m_loaded.voucherId}, Right::Delete)) {
            if (runPosting([&] { deleteLoanVouchers({m_loaded}, refs); })) {
                Msg::info(kind + QStringLiteral(" Delete Sucessfully"));
                Clean();
                dtpDate->setFocus();
            }
        }
        // The list is read again even after a No or a failed deletion, so it shows what is stored
        // now.
        Lv1Load();
        return;
    }
    const QString question = QStringLiteral("You have selected to delete ") + QString::number(ticked.size()) +
                             QStringLiteral(" entries of ") + kind + cr + cr +
                             QStringLiteral("Are you sure to Delete these entries?");
    if (Msg::box(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Confirm Delete")) == MsgResult::Yes &&
        requireVoucherRight(ids, Right::Delete)) {
        if (runPosting([&] { deleteLoanVouchers(ticked, refs); })) {
            Msg::info(kind + QStringLiteral(" Delete Sucessfully"));
            // The voucher open in the window is gone with them: the window no longer holds it.
            if (updateMode() && ids.contains(m_loaded.voucherId))
                Clean();
        }
    }
    Lv1Load();
}

std::optional<StoredLoanVoucher> LoanWindowBase::readForUpdate(qint64 voucherId, const QString& kind,
                                                               const QString& what) {
    std::optional<StoredLoanVoucher> v;
    try {
        v = loanVoucherByKey(voucherId);
    } catch (const std::exception& e) {
        Msg::error(e);
        return std::nullopt;
    }
    // A key that exists but belongs to another kind gets the same answer as an unknown key, so
    // this window never loads a voucher of a different kind.
    if (!v || v->stamp.kind != kind) {
        Msg::info(QStringLiteral("No %1 is stored under the key %2.").arg(what).arg(voucherId));
        return std::nullopt;
    }
    // Last of the checks, because it moves the picker: a missing voucher or one of the wrong kind
    // is turned away before the date on screen is touched.
    if (!setPickerDate(dtpDate, v->date)) {
        Msg::info(QStringLiteral("The %1 %2 is dated %3, outside the financial year.")
                      .arg(what)
                      .arg(voucherId)
                      .arg(v->date.isValid() ? formatDate(v->date) : QStringLiteral("-")));
        return std::nullopt;
    }
    return v;
}

void LoanWindowBase::showLoadedHead(const StoredLoanVoucher& v) {
    // This stamp is what a later delete passes on, and its key is what readSaveAmount reports as
    // replaced.
    m_loaded = v.stamp;
    cmdSave->setText(kUpdateCaption);
    m_mode = EntryMode::Update;
    cmdDelete->setEnabled(true);
    txtVoucherID->setText(QString::number(v.stamp.voucherId));
    setKind(v.stamp.kind);
    txtVchNo->setText(plainNumber(v.vchNo));
    txtDate->setText(formatDate(v.date));
    txtAmount->setText(v.amount.plain());
}

// Nothing but the date is filled until readForUpdate has accepted the voucher. readyForEntry must
// come last, so that the loaded values become the clean state and are not taken for unsaved
// typing.
bool LoanWindowBase::reopenVoucher(qint64 voucherId, const QString& kind, const QString& what) {
    const std::optional<StoredLoanVoucher> v = readForUpdate(voucherId, kind, what);
    if (!v)
        return false;
    showLoadedHead(*v);
    showLoadedRest(*v);
    readyForEntry();
    return true;
}

void LoanWindowBase::backToSaveMode() {
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    m_loaded = {};
    // Numbered before the snapshot is taken, so that the proposed number does not count as a
    // change made by the user.
    GetVchNo();
    markEntryClean();
}

// Gives an emptied box a fresh number for a new entry only; a reopened voucher is not renumbered.
void LoanWindowBase::numberEmptiedBox() {
    if (!updateMode() && txtVchNo->text().trimmed().isEmpty())
        GetVchNo();
}

// ---- keys ----

void LoanWindowBase::dateAccepted() {
    // The C locale gives English day names whatever the system language, such as "(Mon)".
    lblDay->setText(QStringLiteral("(%1)").arg(QLocale::c().toString(dtpDate->date(), QStringLiteral("ddd"))));
    Lv1Load();
}

// Proposes the next number when the number box gains focus on a new entry, selected so that typing
// replaces it. Focus returning from a popup, such as the box's context menu, is passed over, as it
// would otherwise overwrite the number being edited.
void LoanWindowBase::offerNextNumber(QObject* watched, Qt::FocusReason reason) {
    // A refused number stays for the user to mend: the proposal does not cover it.
    if (watched == txtVchNo && !updateMode() && reason != Qt::PopupFocusReason &&
        !receiptNoRefusal(QStringLiteral("Receipt No."), txtVchNo->text())) {
        GetVchNo();
        txtVchNo->selectAll();
    }
}

void LoanWindowBase::markEntryClean() { m_cleanEntry = entrySnapshot(); }

void LoanWindowBase::readyForEntry() {
    markEntryClean();
    txtDate->setFocus();
}

}  // namespace hv
