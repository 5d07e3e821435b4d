/*
 * Holds what the windows for the kinds of loan case share: building the frame, pages and pop-ups,
 * picking the customer, listing attachments, reopening a stored case and deleting it. The mode
 * (idle, new case, update) decides what the main button and Esc do, and enterIdleMode,
 * enterEntryMode and enterUpdateMode switch it. The key of the shown case, its stamp and the
 * RefIDs in the grid travel together from showStoredCase and showStoredSchedule to the delete.
 * While the terms are locked, the ways of changing the customer are shut as well.
 */
#include "cases/CaseWindowBase.h"

#include "app/Captions.h"
#include "app/AccountFollow.h"
#include "app/DataEvents.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "entries/QuickEntryLists.h"
#include "cases/CaseCustomerList.h"
#include "cases/CaseLists.h"
#include "cases/CaseReopen.h"
#include "masters/AccountLoader.h"
#include "masters/HandBack.h"
#include "masters/MasterOpeners.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace hv {

namespace {

// Colours of the tab labels (OLE numbers).
constexpr quint32 kCwTabBack = 11896851;  // the label of the page shown
// The label of the other pages; paintTabs swaps the two colours for the text, so the shown tab and
// the others are exact opposites.
constexpr quint32 kCwTabText = 15925246;

// Gives back the pointer it was given, with its own type, so a widget can be created, named and
// assigned in one expression.
template <class T>
T* cwNamed(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

CaseWindowBase::FileChooser cwStandardChooser() {
    return [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
}

CaseWindowBase::FileOpener cwStandardOpener() {
    return [](const QString& path) { return openWithDesktop(path); };
}

// The static is made on the first call and shared by every case window. Returning a reference lets
// setFileChooser replace the function for all of them at once; cwOpener works the same way.
CaseWindowBase::FileChooser& cwChooser() {
    static CaseWindowBase::FileChooser chooser = cwStandardChooser();
    return chooser;
}

CaseWindowBase::FileOpener& cwOpener() {
    static CaseWindowBase::FileOpener opener = cwStandardOpener();
    return opener;
}

}  // namespace

// The widgets are not created here but by the build methods, so loanTypesChanged can arrive before
// there is a loan type list; reloadLoanTypes returns when cboLoanMaster is null for that reason.
CaseWindowBase::CaseWindowBase(QWidget* parent) : QWidget(parent) {
    connect(&DataEvents::instance(), &DataEvents::loanTypesChanged, this,
            [this] { runShowingErrors([this] { reloadLoanTypes(); }); });
}

// Cut before the child widgets are destroyed: their going can move the focus, and the connected
// function reads txtAccount and fraAccount. Qt would drop the connection by itself only later, in
// the QObject destructor.
CaseWindowBase::~CaseWindowBase() { disconnect(m_customerListCloser); }

// An empty function brings the standard file dialog back.
void CaseWindowBase::setFileChooser(FileChooser chooser) {
    cwChooser() = chooser ? std::move(chooser) : cwStandardChooser();
}

void CaseWindowBase::setFileOpener(FileOpener opener) {
    cwOpener() = opener ? std::move(opener) : cwStandardOpener();
}

QString CaseWindowBase::chooseFile(const QString& title, const QString& filter) { return cwChooser()(this, title, filter); }

// ---- building ----

QGridLayout* CaseWindowBase::buildFrame(bool hideFieldBoxes) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    buildTopButtons(root);
    buildHeader(root);
    auto* pages = new QWidget(this);
    auto* pg = new QGridLayout(pages);
    pg->setContentsMargins(0, 0, 0, 0);
    // buildTermsPage has to leave fraEMI created, since the next line places it. Both pages go
    // into cell 0,0 of the same layout and so cover one another; the layout is returned so that a
    // caller can put further pages into that cell.
    buildTermsPage(pages);
    pg->addWidget(fraEMI, 0, 0);
    buildFieldsPage(pages, hideFieldBoxes);
    // The fields page lies under the terms until its tab label brings it up.
    fraBasic->hide();
    pg->addWidget(fraBasic, 0, 0);
    root->addWidget(pages, 1);
    return pg;
}

void CaseWindowBase::styleScheduleGrid(quint32 lineColor) {
    Grid->setShowGrid(true);
    Grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; }").arg(oleColor(lineColor).name()));
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
}

void CaseWindowBase::styleTabLabels(std::initializer_list<QPushButton*> tabs) {
    for (QPushButton* t : tabs) {
        t->setFlat(true);
        t->setAutoFillBackground(true);
        // Without focus of its own, a tab label leaves the cursor in the box being typed in when
        // it is clicked.
        t->setFocusPolicy(Qt::NoFocus);
        t->setMinimumWidth(pxFromTwips(2200));
    }
}

QHBoxLayout* CaseWindowBase::fieldRow(QWidget* field, std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

QHBoxLayout* CaseWindowBase::lineOf(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

// Puts the number of days and the frequency list side by side so that they fill one place in a
// layout. fraEMI, txtDays and cboFrequency must exist before the call; the two boxes become
// children of the new widget.
QWidget* CaseWindowBase::frequencyBox() {
    auto* freq = new QWidget(fraEMI);
    auto* fh = new QHBoxLayout(freq);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->addWidget(txtDays);
    fh->addWidget(cboFrequency, 1);
    return freq;
}

// Links neighbours: the list A, B, C sets A to B and then B to C. A list of one widget or none
// changes nothing.
void CaseWindowBase::chainTabOrder(const QList<QWidget*>& order) {
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void CaseWindowBase::watchKeys(const QList<QWidget*>& controls) {
    for (QWidget* w : controls)
        w->installEventFilter(this);
    // The thirty field boxes are added here, so callers need not list them, but buildFieldsPage
    // must have run first.
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->installEventFilter(this);
}

// ---- the schedule grid ----

QString CaseWindowBase::GridCellText(int row, int column) const {
    // A cell that was never written has no item and reads as empty text.
    const QTableWidgetItem* it = Grid->item(row, column);
    return it ? it->text() : QString();
}

// Makes the item on the first write, and sets the alignment just then; later writes change the
// text alone. The row must already exist in the grid.
void CaseWindowBase::setGridCellText(int row, int column, const QString& text) {
    QTableWidgetItem* it = Grid->item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(column == StoredRefID ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        Grid->setItem(row, column, it);
    }
    it->setText(text);
}

// Reads a row key from cell text, with 0 for "no key". " 42 " gives 42 and "17.9" gives 17, while
// "0.5", empty text or anything toNumber refuses gives 0. The upper limit of 9e15 lies below 2^53,
// so a double still holds each whole number exactly and the conversion cannot overflow.
qint64 CaseWindowBase::keyIn(const QString& text) {
    const std::optional<double> v = toNumber(text.trimmed());
    if (!v || *v < 1 || *v > 9e15)
        return 0;
    return qint64(std::trunc(*v));
}

qint64 CaseWindowBase::gridRefId(int row) const { return keyIn(GridCellText(row, StoredRefID)); }

// Gives one entry per grid row in grid order, with 0 for a row that is not stored yet, so an index
// in the result is also the row number.
QVector<qint64> CaseWindowBase::gridRefIds() const {
    QVector<qint64> ids;
    for (int r = 0; r < Grid->rowCount(); ++r)
        ids.append(gridRefId(r));
    return ids;
}

// Changes the key and its box together; a key of 0 shows as an empty box, not as "0".
void CaseWindowBase::setShownCaseKey(qint64 id) {
    m_caseKey = id;
    txtVoucherID->setText(id ? QString::number(id) : QString());
}

void CaseWindowBase::setCaseKind(const QString& kind) {
    m_kind = kind;
    txtTranType->setText(kind);
}

namespace {
// A box of the loaded case as the audit row of its delete takes it: the amount it shows, or the
// number its text begins with when it holds no amount (the row records; it refuses nothing). The
// voucher number and the counts stay as typed; the amounts are taken to paise at the call.
double cwbAuditNumber(const QString& text) { return readAmount(text).value_or(Val(text)); }
}  // namespace

// Takes the picture of the case that a delete works from. The key, the kind and the stamp come
// from the window's own fields as set on loading; the other values are read from the boxes and the
// grid at the moment of the call.
CaseDeleteValues CaseWindowBase::GetDeleteValues() const {
    CaseDeleteValues d;
    d.voucherId = shownCaseKey();
    d.loaded = m_loaded;
    d.tranType = m_kind;
    d.vchNo = cwbAuditNumber(txtvchno->text());
    d.entryDate = dtpDate->date();
    d.customerName = txtAccount->text();
    d.finance = Amount::fromStored(cwbAuditNumber(txtFinanceAmt->text()));
    d.interest = Amount::fromStored(cwbAuditNumber(txtInterestAmt->text()));
    d.installments = cwbAuditNumber(txtNoOfInstallment->text());
    d.firstEmi = Amount::fromStored(cwbAuditNumber(txtFirstEMI->text()));
    d.gridRefIds = gridRefIds();
    return d;
}

// Shows the refusal itself, so a caller that gets false has just to stop.
bool CaseWindowBase::caseFreeOfReceipts() {
    if (!CaseSave::hasReceipts(shownCaseKey(), gridRefIds()))
        return true;
    Msg::box(CaseSave::inUseText(), MsgButtons::Ok, MsgIcon::Critical, CaseSave::inUseTitle());
    return false;
}

// The caller passes the delete function of its kind. The steps run from the cheapest refusal to
// the lasting one: the right, the receipts, the question, the delete and then the clearing of the
// window. An exception from any step after the right is shown here and does not reach the caller.
void CaseWindowBase::deleteShownCase(void (*remove)(const CaseDeleteValues&)) {
    if (!requireRight(RightsArea::CaseEntry, Right::Delete))
        return;
    try {
        // A case with receipts set off against its instalments stays: the receipts would point
        // to instalments that no longer exist.
        if (!caseFreeOfReceipts())
            return;
        if (Msg::box(CaseSave::deleteQuestion(txtPurchaseBillNo->text(), dtpDate->date(), txtAccount->text()),
                     MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("")) != MsgResult::Yes)
            return;
        const CaseDeleteValues d = GetDeleteValues();
        try {
            remove(d);
        } catch (const PostingRefused& r) {
            // The delete can itself refuse because of receipts, even after the check above passed,
            // for example when one is entered while the question is open. The text is compared so
            // that the user sees the same title and icon as from caseFreeOfReceipts. After a
            // refusal the case stays on the screen.
            if (r.message() == CaseSave::inUseText())
                Msg::box(r.message(), MsgButtons::Ok, MsgIcon::Critical, CaseSave::inUseTitle());
            else
                Msg::box(r.message(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral(""));
            return;
        }
        Msg::box(QStringLiteral("Entry Delete"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        CleanBox();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// ---- modes, pages and Esc ----

void CaseWindowBase::enterIdleMode() {
    // With both frames disabled the new-entry button is the place left to start from, so it takes
    // the focus.
    setCaseMode(CaseMode::Idle);
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    fraParty->setEnabled(false);
    fraEMI->setEnabled(false);
    cmdNew->setFocus();
}

// Turns what the window shows into a new case. Emptying the stored keys of the rows matters as
// much as setting the case key to 0: a row without a key is posted as a new instalment. The focus
// comes last because Qt gives none to a disabled widget.
void CaseWindowBase::enterEntryMode() {
    for (int r = 0; r < Grid->rowCount(); ++r)
        setGridCellText(r, StoredRefID, QString());
    setShownCaseKey(0);
    fraParty->setEnabled(true);
    fraEMI->setEnabled(true);
    setCaseMode(CaseMode::NewCase);
    txtDate->setFocus();
}

// One button starts, saves and updates; the mode decides, not the caption, which setCaseMode keeps
// in step.
void CaseWindowBase::cmdNew_Click() {
    if (m_mode == CaseMode::Idle) {
        startNewEntry();
        return;
    }
    // "&Save" and "&Update".
    saveEntry();
}

void CaseWindowBase::GetCloseForm() {
    if (m_mode == CaseMode::Idle) {
        close();
        return;
    }
    // One press closes one pop-up, the first visible one in the order given to setEscPopups. With
    // two open, the question whether to cancel comes at the third press. Answering No leaves the
    // entry untouched.
    for (QFrame* f : m_escPopups) {
        if (f->isVisible()) {
            f->hide();
            return;
        }
    }
    if (Msg::box(QStringLiteral("Do You Want to Cancel Entry?"), MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("")) ==
        MsgResult::Yes)
        CleanBox();
}

void CaseWindowBase::setPages(const QVector<QPair<QPushButton*, QFrame*>>& pages) { m_pages = pages; }

void CaseWindowBase::setEscPopups(const QVector<QFrame*>& frames) { m_escPopups = frames; }

// Pages count from 1 while m_pages counts from 0: showPage(2) shows the frame at index 1 and hides
// the others. A number without a page hides them all.
void CaseWindowBase::showPage(int page) {
    paintTabs(page);
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i).second->setVisible(i + 1 == page);
}

void CaseWindowBase::paintTabs(int page) {
    for (int i = 0; i < m_pages.size(); ++i) {
        const bool shown = i + 1 == page;
        QPushButton* tab = m_pages.at(i).first;
        QPalette p = tab->palette();
        for (auto role : {QPalette::Button, QPalette::Window})
            p.setColor(role, oleColor(shown ? kCwTabBack : kCwTabText));
        for (auto role : {QPalette::ButtonText, QPalette::WindowText})
            p.setColor(role, oleColor(shown ? kCwTabText : kCwTabBack));
        tab->setPalette(p);
    }
}

// Locks the boxes as read-only rather than disabled, so their text can still be selected and
// copied. The flag is needed besides that, because a list pick, an account window handing back a
// name and the edit button reach the customer without typing; each of them tests m_termsLocked.
void CaseWindowBase::lockTerms(bool locked) {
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
    if (locked)
        fraAccount->hide();
}

// ---- pop-ups ----

void CaseWindowBase::addPopup(QFrame* frame, QWidget* anchor) {
    // The filter makes showing the frame enough: its Show event leads to placePopup, so callers
    // just call show(). A null anchor means a place in the middle of the window.
    m_popups.append({frame, anchor});
    frame->installEventFilter(this);
}

void CaseWindowBase::placePopup(QFrame* f) {
    for (const auto& [frame, anchor] : m_popups) {
        if (frame != f)
            continue;
        // A pop-up opens above everything, whole, near the field it belongs to.
        f->adjustSize();
        // With an anchor the corner is the point just under it, in window coordinates. Without one
        // the pop-up is centred across and a third of the free height down: 300 by 300 in a window
        // of 900 by 600 stands at 300, 100.
        QPoint at = anchor ? anchor->mapTo(this, QPoint(0, anchor->height()))
                           : QPoint((width() - f->width()) / 2, (height() - f->height()) / 3);
        // Pushes the pop-up back inside: one 400 wide wanted at 700 in a window 1000 wide moves to
        // 600. The inner max keeps the upper limit from falling below 0 when the pop-up is larger
        // than the window, as std::clamp needs its limits in order; the corner is then at 0.
        at.setX(std::clamp(at.x(), 0, std::max(0, width() - f->width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, height() - f->height())));
        f->move(at);
        f->raise();
        return;
    }
}

// Acts on Show events alone and passes every event on, so nothing is swallowed here. Other watched
// frames, such as tables, also get as far as placePopup, but they are not in m_popups and are left
// where they are.
bool CaseWindowBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (auto* f = qobject_cast<QFrame*>(watched))
            placePopup(f);
    return QWidget::eventFilter(watched, event);
}

// ---- the customer pop-up ----

QVBoxLayout* CaseWindowBase::buildCustomerPopup(const CustomerListLook& look) {
    fraAccount = cwNamed(new QFrame(this), QStringLiteral("fraAccount"));
    fraAccount->setFrameShape(QFrame::Box);
    fraAccount->setAutoFillBackground(true);
    LvAccount = cwNamed(new QTreeView(fraAccount), QStringLiteral("LvAccount"));
    LvAccountRows = new TypedListModel(caseCustomerColumns(), LvAccount);
    setUpTypedList(LvAccount, LvAccountRows);
    LvAccount->setMinimumSize(pxFromTwips(look.minWidthTwips), pxFromTwips(look.minHeightTwips));
    // The narrow look keeps the unused columns as columns of no width.
    if (!look.hideUnusedColumns)
        for (int i = 0; i < LvAccountRows->columnCount(); ++i)
            if (LvAccount->isColumnHidden(i)) {
                LvAccount->setColumnHidden(i, false);
                LvAccount->setColumnWidth(i, 0);
            }
    auto* al = new QVBoxLayout(fraAccount);
    al->addWidget(LvAccount, 1);
    fraAccount->hide();
    // The customer box is the anchor, so it must have been created before this method runs.
    addPopup(fraAccount, txtAccount);
    // The list stands over the boxes below the customer box: a click into another box of the
    // window closes it, so that the box clicked into is not left under it.
    m_customerListCloser = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        const auto inCustomerPick = [this](QWidget* w) { return w && (w == txtAccount || fraAccount->isAncestorOf(w)); };
        // The list closes just when the focus leaves the customer box or the list for another
        // widget of the same window. A null target, as when the application loses the focus, or a
        // widget in another window leaves it open.
        if (fraAccount->isVisible() && inCustomerPick(from) && to && to->window() == window() && !inCustomerPick(to))
            fraAccount->hide();
    });
    return al;
}

void CaseWindowBase::LvLoadAccount() { LoadCaseCustomerList(LvAccount, LvAccountRows, txtAccount->text()); }

// With the terms locked no customer can be picked, so the list is not offered; the box is still
// selected and coloured.
void CaseWindowBase::customerBoxFocused() {
    if (!m_termsLocked)
        fraAccount->show();
    SelectAllText(txtAccount);
    setBackColor(txtAccount, oleColor(kWhite));
}

// Does nothing here. pickListedCustomer calls it with the chosen row before the name is written,
// while the row can still be read.
void CaseWindowBase::showListedCustomer(int) {}

void CaseWindowBase::setCustomerKey(qint64 id) {
    m_customerId = id;
    txtAccountID->setText(id ? QString::number(id) : QString());
}

// Turns the typed name into an account. It succeeds for exactly one match that is not in a cash or
// bank group, and then writes the name as stored, sets the key, closes the list and moves on to
// the loan type. Otherwise it returns false with the focus back in the customer box.
bool CaseWindowBase::GetPickAccName() {
    const QuickNameLookup l = QuickEntryLists::findAccount(txtAccount->text());
    if (l.match != NameMatch::One) {
        // The silent flag covers a name that matches nothing; a name with several matches is still
        // reported.
        if (!(m_silentUnknownCustomer && l.match == NameMatch::None))
            Msg::exclamation(QuickEntryLists::nameRefusal(l, txtAccount->text(), QStringLiteral("Customer Name")),
                             QStringLiteral(""));
        txtAccount->setFocus();
        return false;
    }
    if (CaseLists::isCashOrBankGroup(l.account.groupId)) {
        Msg::exclamation(CaseLists::cashOrBankCustomerText(QStringLiteral("Customer Name"), l.account.accountName),
                         QStringLiteral(""));
        txtAccount->setFocus();
        return false;
    }
    m_pickedAccount = l.account.accountName;
    txtAccount->setText(l.account.accountName);
    setCustomerKey(l.account.accountId);
    cboLoanMaster->setFocus();
    fraAccount->hide();
    return true;
}

void CaseWindowBase::stepIntoCustomerList() {
    LvAccount->setFocus();
    const int rows = LvAccountRows->rowCount();
    if (rows == 0)
        return;
    const int row = currentTypedRow(LvAccount);
    // Moves to the row after the current one. With five rows, no current row gives row 0, row 2
    // gives row 3, and the last row, 4, stays at 4.
    LvAccount->setCurrentIndex(LvAccountRows->index(row < 0 ? 0 : std::min(row + 1, rows - 1), CcAccountName));
}

void CaseWindowBase::pickListedCustomer() {
    const int row = currentTypedRow(LvAccount);
    if (LvAccountRows->rowCount() == 0 || row < 0 || m_termsLocked)
        return;
    // The row's texts are read first: writing the name reloads the list.
    const qint64 id = LvAccountRows->cellInteger(row, CcAccountID);
    const QString name = LvAccountRows->cellText(row, CcAccountName);
    showListedCustomer(row);
    runShowingErrors([&] {
        m_pickedAccount = name;
        txtAccount->setText(name);
        setCustomerKey(id);
        fraAccount->hide();
        // A picked row goes through the same check as a typed name, so a cash or bank account is
        // refused here too, and a good one moves the focus to the loan type.
        GetPickAccName();
    });
}

// ---- the attachments panel ----

void CaseWindowBase::buildAttachmentsPanel(bool withRows) {
    m_attachmentRows = withRows;
    fraAttachements = cwNamed(new QFrame(this), QStringLiteral("fraAttachements"));
    fraAttachements->setFrameShape(QFrame::Box);
    fraAttachements->setAutoFillBackground(true);
    // The two buttons are made elsewhere and must exist by now; they become children of the panel
    // so that they show, hide and move with it.
    cmdEdit[5]->setParent(fraAttachements);
    cmdEdit[6]->setParent(fraAttachements);
    // Without rows the table has no columns, and cmdAttach_Click, Grid2_ButtonClick and
    // attachmentKey go by m_attachmentRows to leave it alone.
    Grid2 = cwNamed(new QTableWidget(0, withRows ? 7 : 0, fraAttachements), QStringLiteral("Grid2"));
    if (withRows) {
        cmdEdit[5]->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        cmdEdit[5]->setToolTip(QStringLiteral("Add a row"));
        cmdEdit[6]->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
        cmdEdit[6]->setToolTip(QStringLiteral("Close"));
        Grid2->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("Title"), QStringLiteral("Add"),
                                          QStringLiteral("File Name & Path"), QStringLiteral("See"), QStringLiteral("Go"),
                                          QStringLiteral("Del")});
        const int widths[] = {0, 1300, 600, 2500, 600, 600, 600};
        for (int c = 0; c < 7; ++c)
            Grid2->setColumnWidth(c, pxFromTwips(widths[c]));
        Grid2->setColumnHidden(AttId, true);
        Grid2->horizontalHeader()->setSectionResizeMode(AttPath, QHeaderView::Stretch);
        Grid2->setMinimumSize(pxFromTwips(7000), pxFromTwips(4000));
        Grid2->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    } else {
        Grid2->setMinimumSize(pxFromTwips(6000), pxFromTwips(3000));
    }
    auto* atl = new QVBoxLayout(fraAttachements);
    auto* attTop = new QHBoxLayout;
    attTop->addWidget(new QLabel(QStringLiteral("Attachments with this Voucher"), fraAttachements), 1);
    attTop->addWidget(cmdEdit[5]);
    attTop->addWidget(cmdEdit[6]);
    atl->addLayout(attTop);
    atl->addWidget(Grid2, 1);
    fraAttachements->hide();
    addPopup(fraAttachements, nullptr);
    if (withRows)
        connect(Grid2, &QTableWidget::cellClicked, this, [this](int r, int c) {
            // A click on the title or the path is not a button, so the title can be edited in
            // place. The cell is made current first, which keeps the keyboard at the row just
            // worked on.
            if (c == AttAdd || c == AttSee || c == AttGo || c == AttDel) {
                Grid2->setCurrentCell(r, c);
                Grid2_ButtonClick(r, c);
            }
        });
}

void CaseWindowBase::cmdAttach_Click() {
    // The list keeps the files chosen for this case until the case is saved or cleared.
    fraAttachements->show();
    if (m_attachmentRows)
        Grid2->setFocus();
}

// Starts the list afresh with eleven blank rows; files chosen before are dropped from it.
void CaseWindowBase::Grid2Load() {
    Grid2->setRowCount(0);
    Grid2->setUpdatesEnabled(false);
    for (int i = 0; i < 11; ++i)
        addAttachmentRow();
    Grid2->setUpdatesEnabled(true);
}

void CaseWindowBase::addAttachmentRow() {
    Grid2->setUpdatesEnabled(false);
    const int r = Grid2->rowCount();
    Grid2->insertRow(r);
    const QString captions[7] = {QString(), QString(), QStringLiteral("Add"), QString(),
                                 QStringLiteral("See"), QStringLiteral("Go"), QStringLiteral("Del")};
    // Every cell gets an item, even a blank one, because the Add button writes to the title and
    // path items without testing for null.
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
}

void CaseWindowBase::closeAttachments() {
    fraAttachements->hide();
    int n = 0;
    // Rows without a path do not count: three files among eleven rows give "Attach = 3".
    for (int r = 0; r < Grid2->rowCount(); ++r)
        if (Grid2->item(r, AttPath) && !Grid2->item(r, AttPath)->text().isEmpty())
            ++n;
    if (n > 0)
        cmdAttach->setText(QStringLiteral("Attach = ") + QString::number(n));
}

void CaseWindowBase::Grid2_ButtonClick(int row, int column) {
    // Calls from the keyboard pass the current row, which is -1 when the table has none.
    if (!m_attachmentRows || row < 0 || row >= Grid2->rowCount())
        return;
    try {
        switch (column) {
        case AttAdd: {
            const QString file = chooseFile(QStringLiteral("Select File"), QStringLiteral("Apps (*.jpg);;All files (*)"));
            // Cancelling the dialog gives an empty name, and the row keeps the file it had.
            if (file.isEmpty())
                return;
            Grid2->item(row, AttTitle)->setText(QFileInfo(file).fileName());
            Grid2->item(row, AttPath)->setText(file);
            break;
        }
        case AttSee: {
            const QString path = Grid2->item(row, AttPath) ? Grid2->item(row, AttPath)->text() : QString();
            if (!path.isEmpty())
                cwOpener()(path);
            break;
        }
        case AttGo: {
            // The folder that holds the row's file.
            const QString path = Grid2->item(row, AttPath) ? Grid2->item(row, AttPath)->text() : QString();
            if (!path.isEmpty())
                cwOpener()(QFileInfo(path).absolutePath());
            break;
        }
        case AttDel:
            Grid2->removeRow(row);
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

// Returns true when Enter pressed a button cell, so that the caller can treat the key as used; on
// the title, the path or any other widget it returns false and the key keeps its usual meaning.
bool CaseWindowBase::attachmentKey(QObject* watched, bool enter) {
    if (!enter || watched != Grid2 || !m_attachmentRows)
        return false;
    const int c = Grid2->currentColumn();
    if (c == AttAdd || c == AttSee || c == AttGo || c == AttDel) {
        Grid2_ButtonClick(Grid2->currentRow(), c);
        return true;
    }
    return false;
}

// ---- the loan type's fields and the interest calculator's boxes ----

void CaseWindowBase::buildFieldsPage(QWidget* pages, bool hideBoxes) {
    fraBasic = cwNamed(new QFrame(pages), QStringLiteral("fraBasic"));
    fraBasic->setFrameShape(QFrame::StyledPanel);
    auto* bg = new QGridLayout(fraBasic);
    for (int n = 1; n <= 30; ++n) {
        lblField[size_t(n)] = cwNamed(new QLabel(QStringLiteral("Field %1").arg(n), fraBasic), QStringLiteral("lblField%1").arg(n));
        txtOT[size_t(n)] = cwNamed(new QLineEdit(fraBasic), QStringLiteral("txtOT%1").arg(n));
        txtOT[size_t(n)]->setMaxLength(50);
        txtOT[size_t(n)]->setMinimumWidth(pxFromTwips(3000));
        // Lays the fields out in two blocks of fifteen, each with a label column and a box column.
        // Field 15 is at row 14, columns 0 and 1; field 16 starts again at row 0, columns 2 and 3.
        // The arrays are indexed by the field number itself, from 1 to 30.
        const int row = (n - 1) % 15;
        const int col = n <= 15 ? 0 : 2;
        bg->addWidget(lblField[size_t(n)], row, col);
        bg->addWidget(txtOT[size_t(n)], row, col + 1);
        lblField[size_t(n)]->hide();
        if (hideBoxes)
            txtOT[size_t(n)]->hide();
    }
    bg->setColumnStretch(1, 1);
    bg->setColumnStretch(3, 1);
    // The empty row under the fields takes the spare height, so the fields stay together at the
    // top.
    bg->setRowStretch(15, 1);
}

// Shows the first n fields and hides the rest: 4 leaves fields 1 to 4, and 0 hides them all. A
// count that is negative, above 30 or not whole, such as 2.5, is ignored and the fields stay as
// they are.
void CaseWindowBase::showLoanTypeFields(double n) {
    if (n < 0 || n > 30 || n != double(int(n)))
        return;
    for (int i = 1; i <= 30; ++i) {
        txtOT[size_t(i)]->setVisible(i <= int(n));
        lblField[size_t(i)]->setVisible(i <= int(n));
    }
}

// Creates the boxes inside fraInterest, which must exist already, and leaves placing them to the
// caller.
void CaseWindowBase::buildInterestBoxes() {
    txtTempAmt = cwNamed(new QLineEdit(fraInterest), QStringLiteral("txtTempAmt"));
    txtInterestRate = cwNamed(new QLineEdit(fraInterest), QStringLiteral("txtInterestRate"));
    txtPeriod = cwNamed(new QLineEdit(fraInterest), QStringLiteral("txtPeriod"));
    cboYears = cwNamed(new QComboBox(fraInterest), QStringLiteral("cboYears"));
    // showStoredCase looks up the stored Status among these texts, so rewording one would keep
    // cases stored with the old wording from matching it.
    cboYears->addItems({QStringLiteral("Months"), QStringLiteral("Years"), QStringLiteral("Days (365)"),
                        QStringLiteral("Days (360)")});
    txtTempIntAmt = cwNamed(new QLineEdit(fraInterest), QStringLiteral("txtTempIntAmt"));
    cmdOK = cwNamed(new QPushButton(QStringLiteral("OK"), fraInterest), QStringLiteral("cmdOK"));
}

// ---- dates and case number ----

void CaseWindowBase::showWeekday() {
    // The English locale is named outright so that the label reads "(Mon)" whatever language the
    // system uses. An invalid date has weekday 0, for which Qt has no name, and shows "()".
    lblDay->setText(QLatin1Char('(') + QLocale(QLocale::English).dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                    QLatin1Char(')'));
}

// In a new case the start date follows the case date each time that date is left. In an update it
// keeps the stored value.
void CaseWindowBase::caseDateLeft() {
    if (m_mode != CaseMode::NewCase)
        return;
    txtStartOnDate->setText(formatDate(dtpDate->date()));
    dtpStartOn->setDate(dtpDate->date());
}

// Fills the voucher number alone and lets an error reach the caller, whereas proposeCaseNumber
// fills both numbers and shows the error itself.
void CaseWindowBase::GetVchNo() { txtvchno->setText(plainNumber(CaseLists::nextVchNo(m_kind))); }

void CaseWindowBase::proposeCaseNumber() {
    runShowingErrors([this] {
        const double no = CaseLists::nextVchNo(m_kind);
        txtvchno->setText(plainNumber(no));
        txtPurchaseBillNo->setText(plainNumber(no));
    });
}

bool CaseWindowBase::caseNumberForSave(bool proposes) {
    if (!txtPurchaseBillNo->text().trimmed().isEmpty()) {
        // A typed case number is kept as it is; just the missing voucher number is filled in
        // beside it.
        if (proposes && txtvchno->text().trimmed().isEmpty())
            GetVchNo();
        return true;
    }
    if (proposes) {
        proposeCaseNumber();
        // proposeCaseNumber shows its errors instead of throwing them, so the box is looked at
        // again: still empty means that no number came, and the save is stopped with the message
        // below.
        if (!txtPurchaseBillNo->text().isEmpty())
            return true;
    }
    Msg::box(CaseSave::noCaseNoText(), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral(""));
    txtPurchaseBillNo->setFocus();
    return false;
}

// ---- agent and loan type lists, the account and loan-type windows ----

void CaseWindowBase::LoadAllBroker() {
    // The names are read before the list is cleared, so a failed read leaves the old list
    // standing. LoadLoanMaster and reloadLoanTypes keep the same order.
    const QStringList names = QuickEntryLists::agents();
    cboBrokerName->clear();
    cboBrokerName->addItems(names);
    cboBrokerName->setCurrentIndex(0);
}

std::optional<CaseLoanType> CaseWindowBase::showLoanTypeCaptions() {
    std::optional<CaseLoanType> t = CaseLists::findLoanType(cboLoanMaster->currentText());
    // Captions count from 0 and labels from 1, so caption 0 goes to lblField 1. When the loan type
    // is not found the labels keep their texts and the caller gets an empty result.
    if (t)
        for (int n = 1; n <= 30; ++n)
            lblField[size_t(n)]->setText(t->caption[size_t(n - 1)]);
    return t;
}

void CaseWindowBase::LoadLoanMaster() {
    const QStringList names = CaseLists::loanTypeNames();
    cboLoanMaster->clear();
    cboLoanMaster->addItems(names);
    cboLoanMaster->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void CaseWindowBase::reloadLoanTypes() {
    if (!cboLoanMaster)
        return;
    const QString shown = cboLoanMaster->currentText();
    const QStringList names = CaseLists::loanTypeNames();
    cboLoanMaster->clear();
    cboLoanMaster->addItems(names);
    // The choice shown before the reload is looked for again. If it cannot be shown, nothing is
    // selected, so the case does not slip to the first loan type unnoticed.
    if (!showInCombo(cboLoanMaster, shown, inUpdateMode()))
        cboLoanMaster->setCurrentIndex(-1);
}

void CaseWindowBase::showAccountWindow(const QString& group, const QString& tag) {
    ShowAccountForCaller(tag, group);
}

void CaseWindowBase::editAccount(const QString& name) {
    LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), name);
}

// Returns true for the button numbers handled here, even when the button had nothing to do, as
// with locked terms or an empty customer name. False tells the caller that the number is still its
// own to handle.
bool CaseWindowBase::sharedEditButton(int index, const QString& customerTag) {
    switch (index) {
    case 0:
        if (!m_termsLocked)
            showAccountWindow(QStringLiteral("CUSTOMERS"), customerTag);
        return true;
    case 1:
        if (!txtAccount->text().isEmpty())
            editAccount(txtAccount->text());
        return true;
    case 4:
        newLoanType();
        return true;
    case 31:
        editLoanType();
        return true;
    default:
        return false;
    }
}

void CaseWindowBase::newLoanType() {
    ShowLoanTypeFor(QStringLiteral("NEWCASE"));
}

void CaseWindowBase::editLoanType() {
    LoadLoanTypeFor(QStringLiteral("NEWCASE"), cboLoanMaster->currentText());
}

void CaseWindowBase::routeCustomerHandBack(const QString& tag) {
    HandBack::setRoute(QStringLiteral("frmAccounts"), tag, this, [this] { LvLoadAccount(); },
                       [this](const QString& name) {
                           // The lock is tested when the name comes back, not when the route is
                           // set, because the terms may have been locked in between.
                           if (!m_termsLocked)
                               txtAccount->setText(name);
                       });
}

void CaseWindowBase::routeAgentHandBack(const QString& tag) {
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), tag, this, [this] { runShowingErrors([this] { LoadAllBroker(); }); },
        [this](const QString& name) { cboBrokerName->setCurrentIndex(cboBrokerName->findText(name)); });
}

void CaseWindowBase::followAccounts(const QList<QComboBox*>& lists, std::function<void()> reloadLists) {
    QList<QWidget*> boxes{txtAccount, cboBrokerName};
    for (QComboBox* c : lists)
        boxes << c;
    followAccountSaves(this, boxes, [this, lists, reloadLists](const QVector<AccountRename>& renames) {
        // The remembered name is renamed along with the account, so that it does not go on naming
        // an account by its old name.
        if (const std::optional<QString> to = renamedName(renames, m_pickedAccount))
            m_pickedAccount = *to;
        // What the lists hold is noted before any reload, because reloading empties them;
        // keepHeldAccount then puts each choice back.
        QVector<HeldAccount> held;
        for (QComboBox* c : lists)
            held << heldAccount(c);
        const HeldAccount agent = heldAccount(cboBrokerName);
        runShowingErrors([this] { LoadAllBroker(); });
        keepHeldAccount(cboBrokerName, agent);
        if (reloadLists) {
            // The lists' own signals would drop the keys the window holds for what they show.
            QVector<std::shared_ptr<QSignalBlocker>> quiet;
            // The blockers are kept in the vector so that they last through the reload and end
            // with this block; the choices put back below are made with signals on again. Shared
            // pointers are used because a QSignalBlocker cannot be copied into a QVector.
            for (QComboBox* c : lists)
                quiet << std::make_shared<QSignalBlocker>(c);
            runShowingErrors(reloadLists);
        }
        for (int i = 0; i < lists.size(); ++i)
            keepHeldAccount(lists[i], held[i]);
        if (fraAccount->isVisible())
            LvLoadAccount();
    });
}

// ---- reopening a stored case ----

std::optional<StoredCase> CaseWindowBase::readCaseToOpen(const QString& key, const QString& kind,
                                                         const QStringList& required) {
    return readCaseForReopen(key, kind, required);
}

void CaseWindowBase::showStoredCase(const StoredCase& stored) {
    const QVariantMap& v = stored.voucher;
    // A column that is not in the map gives an empty QVariant, which reads as empty text or 0.
    auto col = [&v](const char* name) { return v.value(QString::fromLatin1(name)); };
    // The stamp belongs to the key set on the next line: GetDeleteValues passes both on, so they
    // must come from the same stored case.
    m_loaded = stored.stamp;
    setShownCaseKey(col("VoucherID").toLongLong());
    setCaseKind(col("TransactionType").toString());
    txtvchno->setText(storedNumberText(col("VchNo")));
    txtPurchaseBillNo->setText(storedText(col("PurchaseBillNo")));
    dtpDate->setDate(dateFromIso(col("EntryDate")));
    txtDate->setText(formatDate(dtpDate->date()));
    // The customer's name refills the list, as when typed; the list stays closed. The customer's
    // id belongs to the name shown.
    m_pickedAccount = col("PartyName").toString();
    txtAccount->setText(m_pickedAccount);
    setCustomerKey(col("PartyID").toLongLong());
    fraAccount->hide();
    txtLoanMasterID->setText(storedNumberText(col("LoanMasterID")));
    showInCombo(cboLoanMaster, col("LoanMasterName").toString(), true);
    txtFinanceAmt->setText(storedNumberText(col("FinanceAmt")));
    txtInterestAmt->setText(storedNumberText(col("InterestAmt")));
    txtNoOfInstallment->setText(storedNumberText(col("NoOfInstallments")));
    txtFirstEMI->setText(storedNumberText(col("FirstEMIAmt")));
    txtRestEMI->setText(storedNumberText(col("RestEMIAmt")));
    txtDays->setText(storedNumberText(col("Frequency")));
    showInCombo(cboFrequency, col("FrequencyType").toString(), false);
    txtGName->setText(storedText(col("GuarantorName")));
    txtGAddress->setText(storedText(col("GuarantorAddress")));
    txtGPhone->setText(storedText(col("GuarantorPhone")));
    // From here to ON4 the head row gives back the interest calculator's boxes: the unit of the
    // period, then the amount, the rate, the period and the interest found.
    showInCombo(cboYears, col("Status").toString(), false);
    txtTempAmt->setText(storedNumberText(col("ON1")));
    txtInterestRate->setText(storedNumberText(col("ON2")));
    txtPeriod->setText(storedNumberText(col("ON3")));
    txtTempIntAmt->setText(storedNumberText(col("ON4")));
    txtFileCharge->setText(storedNumberText(col("Charges")));
    // The agent's current name; a case without one (or whose agent is gone) keeps the list's choice.
    const qint64 broker = qint64(col("BrokerID").toDouble());
    if (broker != 0 && stored.accountNames.contains(broker))
        showInCombo(cboBrokerName, stored.accountNames.value(broker), true);
    if (storedIsSet(col("InvoiceTypeName")))
        showInCombo(cboChargesType, col("InvoiceTypeName").toString(), false);
    for (int n = 1; n <= 30; ++n)
        txtOT[size_t(n)]->setText(storedText(v.value(QStringLiteral("OT%1").arg(n))));
}

// The caller names the column whose amount the grid shows, as this differs by kind, and may pass a
// function that fills further cells of each row. An empty function is skipped.
void CaseWindowBase::showStoredSchedule(const StoredCase& stored, const QString& amountColumn,
                                        const std::function<void(int row, const QVariantMap& ref)>& more) {
    Grid->setUpdatesEnabled(false);
    Grid->setRowCount(0);
    for (const QVariantMap& ref : stored.schedule) {
        const int r = GridAddItem();
        // The stored key goes into the row so that an update can post the instalment under the
        // same RefID; a row without it would be given a new one.
        setGridCellText(r, StoredRefID, QString::number(qint64(ref.value(QStringLiteral("RefID")).toDouble())));
        setGridCellText(r, StoredNo, storedNumberText(ref.value(QStringLiteral("RefNo"))));
        setGridCellText(r, StoredAmount, Amount::fromStored(ref.value(amountColumn)).format00());
        setGridCellText(r, StoredDueDate, formatDate(dateFromIso(ref.value(QStringLiteral("DueDate")))));
        setGridCellText(r, StoredChqNo, storedText(ref.value(QStringLiteral("OT4"))));
        if (more)
            more(r, ref);
    }
    Grid->setUpdatesEnabled(true);
}

// Opens the frames for editing and allows the delete. It sets neither key nor stamp, so the stored
// case has to be shown as well for the delete to have its values.
void CaseWindowBase::enterUpdateMode() {
    fraParty->setEnabled(true);
    fraEMI->setEnabled(true);
    setCaseMode(CaseMode::Update);
    cmdDelete->setEnabled(true);
}

bool CaseWindowBase::inUpdateMode() const { return m_mode == CaseMode::Update; }

// The one place that changes m_mode, together with the button's caption, so the button says what
// cmdNew_Click will do.
void CaseWindowBase::setCaseMode(CaseMode mode) {
    m_mode = mode;
    cmdNew->setText(mode == CaseMode::Idle ? kNewCaption : mode == CaseMode::NewCase ? kSaveCaption : kUpdateCaption);
}

}  // namespace hv
