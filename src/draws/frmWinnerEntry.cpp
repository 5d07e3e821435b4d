/*
 * Builds the window that records a draw's winner, and runs its saving, listing and deleting. The
 * member box drives the draw number box: each draw item carries the refId of its membership, and a
 * save works from that key, not from the text shown. Lv1Load fills m_rows and the list from the
 * same read, so a row number selected in the list also indexes m_rows, and a save or delete that
 * succeeds reads both again. A PostingRefused is shown as plain information with the window left
 * open for correction, while other exceptions go to Msg::error.
 */
#include "draws/frmWinnerEntry.h"

#include "app/AccountFollow.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "draws/DrawBooks.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QSignalBlocker>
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
// The question before a number that has won already is taken as a winner again.
QString winnerAgainQuestion(const DrawMembership& ms, const WinnerRow& won) {
    // All four texts go in through one arg call, so a "%1" that happens to stand inside an account
    // name is not taken for a placeholder.
    return QStringLiteral("Draw No. %1 of %2 has won already: Winner No. %3 of %4.\r\nEnter it as the winner again?")
        .arg(ms.itemText(), ms.accountName, plainNumber(won.vchNo), formatDate(won.date));
}
}  // namespace

// Creates the boxes first, then the filters and connections, and reads data last, because the
// loaders write into boxes and a list model that must exist by then.
frmWinnerEntry::frmWinnerEntry(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("WINNER ENTRY"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblHeader = named(new QLabel(QStringLiteral("MONTHLY DRAW WINNER"), this), "lblHeader");
    setHeaderFont(lblHeader);
    cmdClose = named(new QPushButton(QStringLiteral("X"), this), "cmdClose");
    cmdClose->setFocusPolicy(Qt::NoFocus);
    top->addWidget(lblHeader, 1);
    top->addWidget(cmdClose);
    root->addLayout(top);

    auto* grid = new QGridLayout;
    dtpDate = named(new DateBox(this), "dtpDate");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setEditable(true);
    // A typed name only serves to look up memberships; NoInsert keeps Enter from adding it to the
    // list of members.
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    cboAccountName->setMinimumWidth(pxFromTwips(3200));
    cboDrawNo = named(new QComboBox(this), "cboDrawNo");
    cboDrawNo->setMinimumWidth(pxFromTwips(2200));
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtWinnerAmt = named(new QLineEdit(this), "txtWinnerAmt");
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    // The position in this list is the grid column: caption in row 0, box in row 1. After the six
    // pairs col is 6, which puts cmdSave to the right of them, and the stretched column 2 is
    // Account Name. Adding a field before it moves that index.
    const QList<QPair<QString, QWidget*>> fields = {{"Date", dtpDate},           {"Vch No.", txtVchNo},
                                                    {"Account Name", cboAccountName}, {"Draw No.", cboDrawNo},
                                                    {"Post Amt", txtAmount},     {"Draw Amt", txtWinnerAmt}};
    int col = 0;
    for (const auto& [caption, w] : fields) {
        grid->addWidget(new QLabel(caption, this), 0, col);
        grid->addWidget(w, 1, col);
        ++col;
    }
    grid->addWidget(cmdSave, 1, col);
    grid->setColumnStretch(2, 1);
    fitLargestAmount({txtAmount, txtWinnerAmt});
    root->addLayout(grid);

    LV1 = named(new QTreeView(this), "LV1");
    // The columns stand in the order in which Lv1Load fills the cells of a row; change both
    // together.
    LV1Rows = new TypedListModel({{"VoucherID", 0, Qt::AlignLeft, CellKind::Integer},
                                  {"Date", 1400, Qt::AlignLeft, CellKind::Date},
                                  {"Vch No.", 1500, Qt::AlignCenter, CellKind::Number},
                                  {"Party Name", 4000, Qt::AlignLeft},
                                  {"Draw No.", 3000, Qt::AlignLeft},
                                  {"Amount", 2000, Qt::AlignRight, CellKind::AmountPlain},
                                  {"Draw Amt", 2000, Qt::AlignRight, CellKind::AmountPlain}},
                                 LV1);
    setUpTypedList(LV1, LV1Rows);
    root->addWidget(LV1, 1);
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtRefID = named(new QLineEdit(this), "txtRefID");
    picGrdClr = named(new QWidget(this), "picGrdClr");
    // These belong to no layout and are hidden. cmdSave_Click leaves the key of the saved voucher
    // in txtVoucherID.
    for (QWidget* w : {static_cast<QWidget*>(txtVoucherID), static_cast<QWidget*>(txtRefID), picGrdClr})
        w->hide();
    QWidget* order[] = {dtpDate, txtVchNo, cboAccountName, cboDrawNo, txtAmount, txtWinnerAmt, cmdSave, LV1};
    // Chains each box to the next one; the bound i + 1 stops at the last pair, cmdSave to LV1.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    resize(pxFromTwips(17000), pxFromTwips(8000));

    FocusColors::install({txtVchNo, cboAccountName, cboDrawNo, txtAmount});
    // Only the widgets listed here reach eventFilter, so a new field needs an entry here as well
    // as a branch there for Enter to move on from it.
    for (QObject* o : {static_cast<QObject*>(dtpDate), static_cast<QObject*>(txtVchNo),
                       static_cast<QObject*>(cboAccountName), static_cast<QObject*>(cboDrawNo),
                       static_cast<QObject*>(txtAmount), static_cast<QObject*>(txtWinnerAmt),
                       static_cast<QObject*>(LV1)})
        o->installEventFilter(this);
    // The draw numbers follow the member in the box however the name got there: typed, picked
    // from the list with the mouse or the keys, or put there when the window opens.
    connect(cboAccountName, &QComboBox::currentTextChanged, this,
            [this] { runShowingErrors([this] { LoadDrawNo(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);
    // The test is true while txtAmount holds anything but blanks; CleanBox empties that box after
    // a save, which makes it false again.
    EntryGuard::install(this, [this] { return !txtAmount->text().trimmed().isEmpty(); });
    // Accounts saved elsewhere: the members read again, the member and the draw number kept (the
    // member under a new name when renamed).
    followAccountSaves(this, {cboAccountName}, [this](const QVector<AccountRename>& renames) {
        // Both choices are taken down before the reload, since LoadAllAccount empties the boxes
        // and selects the first member and that member's first draw.
        const HeldAccount member = heldAccount(cboAccountName);
        const HeldAccount draw = heldAccount(cboDrawNo);
        {
            // Without the blocker each change of text during the refill would run LoadDrawNo
            // through the signal; LoadAllAccount calls it once itself.
            const QSignalBlocker quiet(cboAccountName);
            runShowingErrors([this] { LoadAllAccount(); });
        }
        keepHeldAccount(cboAccountName, member);
        // The draws loaded so far are the first member's, so they are read again for the member
        // just put back. The held draw number comes last, because LoadDrawNo selects the first
        // item.
        runShowingErrors([this] { LoadDrawNo(); });
        keepHeldAccount(cboDrawNo, draw);
        if (!renames.isEmpty())
            runShowingErrors([this] { Lv1Load(); });  // the winners as their vouchers now name them
    });

    // Opening.
    move(0, 0);
    PaintListViewStripes(LV1);
    runShowingErrors([this] { LoadAllAccount(); });
    datepickaa({dtpDate});
    datepicker(DateTargets{{dtpDate}, {}}, {QStringLiteral("Winner Entry")}, OnEmpty::Keep);
    runShowingErrors([this] { Lv1Load(); });
}

frmWinnerEntry::~frmWinnerEntry() = default;

// Enter walks the boxes in tab order from the date to cmdSave, and Delete on the list deletes the
// selected entry. A handled key returns true so that the widget does not act on it as well;
// everything else goes on to the base class.
bool frmWinnerEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == txtVchNo) {
        // A number is proposed each time the box gets the focus, replacing what it held. The text
        // is selected afterwards, as setting it would drop a selection, so that typing overwrites
        // the proposal.
        runShowingErrors([this] { GetVchNo(); });
        SelectAllText(txtVchNo);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == LV1 && key == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
        if (enter) {
            if (watched == dtpDate)
                txtVchNo->setFocus();
            else if (watched == txtVchNo)
                cboAccountName->setFocus();
            else if (watched == cboAccountName) {
                // Reads the draws again for the name as it now stands, which also sets the draw
                // box back to its first item.
                runShowingErrors([this] { LoadDrawNo(); });
                cboDrawNo->setFocus();
            } else if (watched == cboDrawNo)
                txtAmount->setFocus();
            else if (watched == txtAmount)
                txtWinnerAmt->setFocus();
            else if (watched == txtWinnerAmt)
                cmdSave->setFocus();
            else
                return QWidget::eventFilter(watched, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Calls LoadDrawNo directly instead of relying on the text signal, which the account-saved handler
// blocks during this call.
void frmWinnerEntry::LoadAllAccount() {
    const QStringList names = drawMemberNames();
    cboAccountName->clear();
    cboAccountName->addItems(names);
    if (!names.isEmpty())
        cboAccountName->setCurrentIndex(0);
    LoadDrawNo();  // the first member's draws
}

// Stores refId as the item's data, where cmdSave_Click reads it through currentData. A name with
// no memberships leaves the box empty, and a save is then turned away.
void frmWinnerEntry::LoadDrawNo() {
    const QVector<DrawMembership> list = membershipsOfName(cboAccountName->currentText());
    cboDrawNo->clear();
    for (const DrawMembership& m : list)
        cboDrawNo->addItem(m.itemText(), m.refId);
    if (cboDrawNo->count() > 0)
        cboDrawNo->setCurrentIndex(0);
}

void frmWinnerEntry::GetVchNo() { txtVchNo->setText(plainNumber(proposeWinnerNo())); }

// The rows go to the list in m_rows order, which deleteSelected depends on. If winnerList throws,
// m_rows and the list both keep their former content.
void frmWinnerEntry::Lv1Load() {
    m_rows = winnerList();
    QVector<TypedRow> rows;
    rows.reserve(m_rows.size());
    // The draw cell joins number and name: number 12 of a draw named "Gold" reads "12 - Gold".
    for (const WinnerRow& r : m_rows)
        rows << TypedRow{{r.voucherId, r.date, r.vchNo, r.partyName,
                          plainNumber(r.drawNo) + QStringLiteral(" - ") + r.drawName, r.amount, r.drawAmount}};
    LV1Rows->setRows(std::move(rows));
}

// Date, member, draw number and Draw Amt stay for the next entry. The voucher number can be left
// blank because moving into its box proposes the next one.
void frmWinnerEntry::CleanBox() {
    txtVchNo->clear();
    txtAmount->clear();
    dtpDate->setFocus();
    runShowingErrors([this] { Lv1Load(); });
}

// The checks run from the cheapest to the database ones, and each one that fails returns with the
// boxes as typed. Nothing is written before saveWinnerEntry.
void frmWinnerEntry::cmdSave_Click() {
    if (Val(txtVchNo->text()) == 0) {
        txtVchNo->setFocus();
        return;
    }
    if (cboDrawNo->currentText().isEmpty()) {
        Msg::box(selectWinnerDrawText(), MsgButtons::Ok, MsgIcon::Information);
        // The focus goes to the member, not the draw box, because the draw numbers on offer depend
        // on the member.
        cboAccountName->setFocus();
        return;
    }
    if (!requireSaveRight(QStringLiteral("Winner Entry"), 0))
        return;
    const std::optional<Amount> post = readAmountBox(txtAmount, QStringLiteral("Post Amt"));
    if (!post)
        return;
    const std::optional<Amount> draw = readAmountBox(txtWinnerAmt, QStringLiteral("Draw Amt"));
    if (!draw)
        return;
    // A number that has won already, in this year or an earlier one, is taken again only when the
    // user says so (No is the default).
    try {
        // The membership is read by its key, and a past win counts when the number is equal and
        // the name matches regardless of case. If the key finds no membership, no question is
        // asked and the save goes ahead to saveWinnerEntry.
        if (const std::optional<DrawMembership> ms = membershipByKey(cboDrawNo->currentData().toLongLong()))
            for (const WinnerRow& won : winnerList())
                if (won.drawNo == ms->drawNo && won.partyName.compare(ms->accountName, Qt::CaseInsensitive) == 0) {
                    if (Msg::box(winnerAgainQuestion(*ms, won), MsgButtons::YesNoDefaultNo, MsgIcon::Question) !=
                        MsgResult::Yes) {
                        cboDrawNo->setFocus();
                        return;
                    }
                    // One Yes is enough: further earlier wins of the same number are not asked
                    // about.
                    break;
                }
    } catch (const std::exception& e) {
        // When the earlier winners cannot be read, the save stops here instead of going on without
        // the question.
        Msg::error(e);
        return;
    }
    try {
        const qint64 key = saveWinnerEntry(WinnerEntryInput{dtpDate->date(), txtVchNo->text(),
                                                            cboAccountName->currentText(),
                                                            cboDrawNo->currentData().toLongLong(),
                                                            *post, *draw});
        txtVoucherID->setText(QString::number(key));
    } catch (const PostingRefused& e) {
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        // The refusal is recognised by its text, so winnerPostZeroText must remain the very
        // message thrown for a zero amount; other refusals leave the focus alone.
        if (e.message() == winnerPostZeroText())
            txtAmount->setFocus();
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(winnerSavedText(), MsgButtons::Ok, MsgIcon::Information);
    CleanBox();
}

void frmWinnerEntry::deleteSelected() {
    const int row = currentTypedRow(LV1);
    // The row is checked against m_rows, which covers both no selection and a row beyond the
    // entries read.
    if (row < 0 || row >= m_rows.size())
        return;
    // An entry of an earlier year stays in its own file.
    if (!m_rows[row].earlierYear.isEmpty()) {
        Msg::box(winnerOfEarlierYearText(m_rows[row].vchNo, m_rows[row].earlierYear), MsgButtons::Ok,
                 MsgIcon::Information);
        return;
    }
    if (Msg::box(winnerDeleteQuestion(), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    // This reference points into m_rows, which Lv1Load replaces, so it must not be used after a
    // reload.
    const WinnerRow& w = m_rows[row];
    // Carries the edit stamp as it was when the list was read, not as it is now.
    const VoucherStamp loaded{w.voucherId, QStringLiteral("Winner Entry"), w.editStamp};
    try {
        if (!requireVoucherRight({w.voucherId}, Right::Delete))
            return;
        deleteWinnerEntry(loaded);
    } catch (const PostingRefused& e) {
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        // The list may be out of date after a refusal; reading it again brings current rows and
        // stamps before another try.
        runShowingErrors([this] { Lv1Load(); });
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(winnerDeletedText(), MsgButtons::Ok, MsgIcon::Information);
    runShowingErrors([this] { Lv1Load(); });
}

}  // namespace hv
