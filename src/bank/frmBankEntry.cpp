/*
 * Runs a bank entry window: the user picks a bank, a kind of entry and a party, types amounts,
 * cheque and remarks, and the entry is posted through BankPosting, with the bank's entries of that
 * kind and day listed below. The kind decides the fields shown, the party list, the narrations and
 * the list's columns. Text in the boxes is resolved to account ids held in m_bankId and m_partyId,
 * which feed the balances, the day list and the save. Reopening an entry fills the same boxes and
 * switches m_mode to Update until it is saved or deleted. Free functions at the end open the
 * window and route stored vouchers to it.
 */
#include "bank/frmBankEntry.h"

#include "app/Captions.h"
#include "app/AccountFollow.h"
#include "app/DataEvents.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/PickList.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "data/AccountGroups.h"
#include "bank/BankEntry.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "masters/AccountLoader.h"
#include "masters/AccountStore.h"
#include "masters/BalanceLabel.h"
#include "masters/HandBack.h"
#include "masters/MasterOpeners.h"
#include "masters/Narration.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <algorithm>

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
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
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// The day list's columns; the widths are set by the kind (LoadLvwColoumHeader).
QVector<TypedColumn> beDayColumns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // The order here must match the cells Lvwload puts into each row and the widths
    // bankDayListWidths gives, because all three are matched by position.
    return {{"I.D", 1500, left, CellKind::Integer, true},
            {"Party Name", 1500, left},
            {"Chq No.", 1500, left},
            {"Chq Dt.", 1500, left},
            {"Amount", 1500, right, CellKind::Amount00},
            {"Exp.", 1500, right, CellKind::Amount00},
            {"Total Amt.", 1500, right, CellKind::Amount00},
            {"Remarks", 1500, left}};
}

// A shown day-list column's width in pixels: the key column is just wide enough for its tick box
// and a short key.
int beColumnWidth(int column, int twips) {
    // A width of 0 stands for a column the kind does not show, and returning 0 lets such columns
    // drop out of the sum in buildUi.
    if (twips <= 0)
        return 0;
    // The 60 pixel floor applies to the key column alone; every other column takes its converted
    // width as it is.
    return column == frmBankEntry::ColId ? std::max(pxFromTwips(twips), 60) : pxFromTwips(twips);
}

// The amount a box shows, for the running total: a text that is no amount counts as 0 there (the
// save refuses it with its own message).
Amount beTypedAmount(const QLineEdit* box) {
    // With 500 in the amount box and letters in the expenses box, the running total is therefore
    // 500 and typing goes on undisturbed.
    return Amount::fromTyped(box->text()).value_or(Amount());
}

// Fills a pick-only account box with names, each carrying its AccountID; the entry named `keep`
// (letter case aside) stays chosen when it is listed again, else the first.
void beFillAccounts(QComboBox* box, const QVector<PickerAccount>& accounts, const QString& keep) {
    // Clearing and refilling would otherwise fire the index and text signals with a half-filled
    // list and resolve ids against it. Since nothing fires, the callers must resolve the id
    // themselves afterwards, as fillBanks and LoadAllAccount do.
    const QSignalBlocker block(box);
    box->clear();
    for (const PickerAccount& a : accounts)
        box->addItem(a.name, a.id);
    // Only a whole name keeps its place: a half-typed text in keep finds nothing and the first
    // entry is chosen instead. With an empty list the index stays -1 and the box shows nothing.
    int at = keep.isEmpty() ? -1 : box->findText(keep, Qt::MatchFixedString);
    if (at < 0 && box->count() > 0)
        at = 0;
    box->setCurrentIndex(at);
}

// The key of the listed account whose whole name the box shows (letter case aside; the entry
// chosen first), 0 when its text names none.
qint64 beNamedAccount(const QComboBox* box) {
    const int at = wholeNameIndex(box, box->currentText());
    // A result of 0 means "no account" throughout this window: the id boxes are then left blank,
    // and GETAccount1ID does not rebuild the party list for it.
    return at >= 0 ? box->itemData(at).toLongLong() : 0;
}

QString beNoSuchAccountText(const QString& typed, const QString& field) {
    // Both texts go into one arg call, so a typed name that itself contains %2 is shown as typed
    // and not filled with the field's name.
    return QStringLiteral("No account in the list is named \"%1\" or begins with it.\nPick the %2 from the list, "
                          "or add the account with F3.")
        .arg(typed.trimmed(), field);
}

}  // namespace

// The order matters: the widgets must exist before wire() connects them, and the balance labels
// made there must exist before the first accounts are resolved. The banks are read before
// onKindChanged() builds the party list, because that list leaves out the bank in m_bankId.
frmBankEntry::frmBankEntry(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("BANK ENTRY"));
    buildUi();
    wire();

    // Opening: the first kind, stripes, the banks, the year's limits and the default date. The
    // window is ready for the kind it shows, as after choosing it: its cheque and expense fields,
    // its party list, its narrations and the day list's columns.
    move(0, 0);
    {
        // wire() has already tied this box to onKindChanged(), so the signal is held back here;
        // the kind is set up once, further down, when the bank and the dates are known.
        const QSignalBlocker block(cboEntryType);
        cboEntryType->setCurrentIndex(0);
    }
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    runShowingErrors([this] { LoadCashBankAccount(); });
    // m_kind is still empty while the dates are set, so the dateChanged handler returns at once
    // and reads no day list for a window that is half set up.
    datepickaa({dtpDate, dtpChequeDt});
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, bankDefaultDateKinds());
    onKindChanged();
    cmdDelete->setEnabled(false);

    // Each route has a part that reads the list again and a part that chooses the account by name.
    // The tags are the same texts openAccountWindow is given for the bank and the party, so they
    // must be changed together.
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("BANKENTRYBANK"), this,
        [this] { runShowingErrors([this] { LoadCashBankAccount(); }); },
        [this](const QString& name) {
            const int at = cboAccountName1->findText(name, Qt::MatchFixedString);
            if (at >= 0)
                cboAccountName1->setCurrentIndex(at);
        });
    // A new account that does not suit the kind, such as a cash account while the kind takes other
    // parties, is not in the reloaded list, and the box then keeps what the reload chose.
    HandBack::setRoute(
        QStringLiteral("frmAccounts"), QStringLiteral("BANKENTRYACCOUNT"), this,
        [this] { runShowingErrors([this] { LoadAllAccount(); }); },
        [this](const QString& name) {
            const int at = cboAccountName->findText(name, Qt::MatchFixedString);
            if (at >= 0)
                cboAccountName->setCurrentIndex(at);
        });
    HandBack::setRoute(QStringLiteral("frmStdNarration"), QStringLiteral("BANKENTRY"), this,
                       [this] { LoadAllRemarks(); });
    // Accounts saved elsewhere: both lists read again, the bank and the party kept (under a new
    // name when renamed), and the day list after a rename.
    followAccountSaves(this, {cboAccountName1, cboAccountName}, [this](const QVector<AccountRename>& renames) {
        // Both accounts are noted before any list is refilled: fillBanks can rebuild the party
        // list through GETAccount1ID, and the party shown could be lost before it was noted.
        const HeldAccount bank = heldAccount(cboAccountName1);
        const HeldAccount party = heldAccount(cboAccountName);
        runShowingErrors([&] { fillBanks(bank.shown); });
        keepHeldAccount(cboAccountName1, bank);
        // The bank's id must be right before the party list is built, because LoadAllAccount
        // leaves out whichever account m_bankId names.
        GETAccount1ID();
        runShowingErrors([this] { LoadAllAccount(); });
        keepHeldAccount(cboAccountName, party);
        GetAccountID();
        // The day list names the parties as their vouchers now do.
        if (!renames.isEmpty())
            Lvwload();
    }, [this] { markEntryClean(); });

    WindowKeys::install(this, [this] { escape(); });
    // Unsaved means that the typed boxes differ from the snapshot last marked clean, so an amount
    // typed and erased again leaves nothing to ask about.
    EntryGuard::install(this, [this] { return entrySnapshot() != m_cleanEntry; });
    // Taken after the set-up above, so that whatever the opening put into the boxes does not count
    // as typed by the user.
    markEntryClean();
    txtDate->setFocus();
}

// Creates and lays out the widgets without connecting them; wire() does that afterwards, so
// filling the kind box here starts no loading.
void frmBankEntry::buildUi() {
    lblHeader = named(new QLabel(QStringLiteral("BANK ENTRY"), this), "lblHeader");
    setHeaderFont(lblHeader);

    // ---- the entry area ----
    auto* fraVoucher = named(new QFrame(this), "fraVoucher");
    fraVoucher->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(fraVoucher);

    txtDate = named(new QLineEdit(fraVoucher), "txtDate");
    txtDate->setMaximumWidth(pxFromTwips(1500));
    dtpDate = named(new DateBox(fraVoucher), "dtpDate");
    // The date box is reached by mouse only; the keyboard goes through txtDate, whose text is
    // completed into this box.
    dtpDate->setFocusPolicy(Qt::ClickFocus);
    lblDay = named(new QLabel(fraVoucher), "lblDay");
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(dtpDate);
    dateRow->addWidget(lblDay);
    dateRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Date"), fraVoucher), 0, 0);
    grid->addLayout(dateRow, 0, 1);

    lblMode = named(new QLabel(QStringLiteral("Select Bank"), fraVoucher), "lblMode");
    cboAccountName1 = named(new QComboBox(fraVoucher), "cboAccountName1");
    cboAccountName1->setMinimumWidth(pxFromTwips(4500));
    // A name may be typed: Enter, leaving the box or the save takes the listed account it names.
    cboAccountName1->setEditable(true);
    // Without this, Enter would add the typed text to the list as an entry with no AccountID, and
    // beNamedAccount would give 0 for it.
    cboAccountName1->setInsertPolicy(QComboBox::NoInsert);
    lblBalance1 = named(new QLabel(fraVoucher), "lblBalance1");
    // The buttons come in pairs: 0 and 1 belong to the bank, 2 and 3 to the party, the even one
    // adding an account and the odd one editing it.
    for (int i = 0; i < 4; ++i) {
        cmdEdit[i] = new QToolButton(fraVoucher);
        cmdEdit[i]->setObjectName(QStringLiteral("cmdEdit_%1").arg(i));
        cmdEdit[i]->setText(i % 2 == 0 ? QStringLiteral("+") : QStringLiteral("..."));
        cmdEdit[i]->setToolTip(i % 2 == 0 ? QStringLiteral("New account") : QStringLiteral("Edit the account"));
        // A click on these buttons must not take the focus, as leaving an account box makes the
        // event filter resolve a half-typed name and perhaps complain about it.
        cmdEdit[i]->setFocusPolicy(Qt::NoFocus);
    }
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(cboAccountName1, 1);
    bankRow->addWidget(cmdEdit[0]);
    bankRow->addWidget(cmdEdit[1]);
    bankRow->addWidget(lblBalance1);
    bankRow->addWidget(new QLabel(QStringLiteral("{F3-New}"), fraVoucher));
    grid->addWidget(lblMode, 1, 0);
    grid->addLayout(bankRow, 1, 1);

    cboEntryType = named(new QComboBox(fraVoucher), "cboEntryType");
    // The texts shown here are also the keys by which bankKindByText finds the kind again, so they
    // have to come from the same table.
    for (const BankKind& k : bankKinds())
        cboEntryType->addItem(k.textQ());
    grid->addWidget(new QLabel(QStringLiteral("Entry"), fraVoucher), 2, 0);
    grid->addWidget(cboEntryType, 2, 1, Qt::AlignLeft);

    cboAccountName = named(new QComboBox(fraVoucher), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(4500));
    cboAccountName->setEditable(true);
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    lblBalance = named(new QLabel(fraVoucher), "lblBalance");
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(cboAccountName, 1);
    partyRow->addWidget(cmdEdit[2]);
    partyRow->addWidget(cmdEdit[3]);
    partyRow->addWidget(lblBalance);
    partyRow->addWidget(new QLabel(QStringLiteral("{F3-New}"), fraVoucher));
    grid->addWidget(new QLabel(QStringLiteral("Party Name"), fraVoucher), 3, 0);
    grid->addLayout(partyRow, 3, 1);

    txtAmount = named(new QLineEdit(fraVoucher), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(new QLabel(QStringLiteral("Amount"), fraVoucher), 4, 0);
    grid->addWidget(txtAmount, 4, 1, Qt::AlignLeft);

    fraExpenses = named(new QFrame(fraVoucher), "fraExpenses");
    txtDiscountAmount = named(new QLineEdit(fraExpenses), "txtDiscountAmount");
    txtPaymentAmount = named(new QLineEdit(fraExpenses), "txtPaymentAmount");
    // The bank pays the amount and the expenses: the total is shown, never typed.
    txtPaymentAmount->setReadOnly(true);
    for (QLineEdit* b : {txtDiscountAmount, txtPaymentAmount})
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* ex = new QHBoxLayout(fraExpenses);
    ex->setContentsMargins(0, 0, 0, 0);
    ex->addWidget(new QLabel(QStringLiteral("Expenses"), fraExpenses));
    ex->addWidget(txtDiscountAmount);
    ex->addWidget(new QLabel(QStringLiteral("Total Amount"), fraExpenses));
    ex->addWidget(txtPaymentAmount);
    ex->addStretch();
    grid->addWidget(fraExpenses, 5, 1);
    fitLargestAmount({txtAmount, txtDiscountAmount, txtPaymentAmount});

    fraCheque = named(new QFrame(fraVoucher), "fraCheque");
    txtChequeNo = named(new QComboBox(fraCheque), "txtChequeNo");
    txtChequeNo->setEditable(true);
    txtChequeNo->setInsertPolicy(QComboBox::NoInsert);
    txtChequeNo->setMinimumWidth(pxFromTwips(2200));
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    txtChequeDt->setMaximumWidth(pxFromTwips(1500));
    dtpChequeDt = named(new DateBox(fraCheque), "dtpChequeDt");
    // Never shown: it holds the date that the text in txtChequeDt was completed to, and the save
    // passes on both the text and this date.
    dtpChequeDt->hide();
    auto* ch = new QHBoxLayout(fraCheque);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->addWidget(new QLabel(QStringLiteral("Cheque / DD No."), fraCheque));
    ch->addWidget(txtChequeNo);
    ch->addWidget(new QLabel(QStringLiteral("Dated"), fraCheque));
    ch->addWidget(txtChequeDt);
    ch->addStretch();
    grid->addWidget(fraCheque, 6, 1);

    cboShortNarration = named(new QComboBox(fraVoucher), "cboShortNarration");
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    cboShortNarration->setMinimumWidth(pxFromTwips(6000));
    cboShortNarration->lineEdit()->setMaxLength(250);
    grid->addWidget(new QLabel(QStringLiteral("Remarks"), fraVoucher), 7, 0);
    grid->addWidget(cboShortNarration, 7, 1, Qt::AlignLeft);
    lblTabSetting = named(new QLabel(QStringLiteral("F1 - Tab Settings"), fraVoucher), "lblTabSetting");
    grid->addWidget(lblTabSetting, 0, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    // ---- tab settings (shown by F1; its boxes change nothing) ----
    fraSettings = named(new QGroupBox(QStringLiteral("Tab Settings"), fraVoucher), "fraSettings");
    auto* st = new QGridLayout(fraSettings);
    const char* tabs[] = {"Entry Date", "Bank", "Entry", "Account Name", "Amount", "Expenses", "Total Amount", "Remarks"};
    // The captions and the boxes are walked together, two to a row: box 5 lands in row 2, column
    // 1. Eight boxes fill rows 0 to 3, which is why Apply sits in row 4.
    for (int i = 0; i < 8; ++i) {
        chkTab[i] = new QCheckBox(QString::fromLatin1(tabs[i]), fraSettings);
        chkTab[i]->setObjectName(QStringLiteral("chkTab_%1").arg(i));
        chkTab[i]->setChecked(true);
        st->addWidget(chkTab[i], i / 2, i % 2);
    }
    cmdApply = named(new QPushButton(QStringLiteral("Appl&y"), fraSettings), "cmdApply");
    st->addWidget(cmdApply, 4, 1);
    fraSettings->hide();
    grid->addWidget(fraSettings, 1, 2, 6, 1, Qt::AlignTop);

    // ---- day list ----
    Lv1 = named(new QTreeView(this), "Lv1");
    // The model has the list as its parent and so is destroyed with it.
    Lv1Rows = new TypedListModel(beDayColumns(), Lv1);
    Lv1->setModel(Lv1Rows);
    Lv1->setRootIsDecorated(false);
    Lv1->setUniformRowHeights(true);
    Lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lv1->header()->setStretchLastSection(false);
    // The style's own minimum section width could be wider than some of the columns, and would
    // then override the widths set for the kind.
    Lv1->header()->setMinimumSectionSize(1);
    Lv1->setMinimumHeight(pxFromTwips(2400));
    // The widest layout of the columns shows whole, also beside the scroll bar of a long day.
    int widest = 0;
    for (const BankKind& kind : bankKinds()) {
        // Hidden columns add 0 here. If one kind's columns came to 700 pixels and another's to
        // 820, the list would be laid out for 820 and would not need to grow when the kind
        // changes.
        const QVector<int> twips = bankDayListWidths(kind.textQ());
        int width = 0;
        for (int i = 0; i < twips.size(); ++i)
            width += beColumnWidth(i, twips.at(i));
        widest = std::max(widest, width);
    }
    Lv1->setMinimumWidth(widest + 2 * Lv1->frameWidth() +
                         Lv1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Lv1) + 4);
    // Comes after the model is set, since the header has no columns before that, and after the
    // kind box is filled, since its text selects the widths.
    LoadLvwColoumHeader();

    // ---- buttons ----
    cmdSave = named(new QPushButton(kSaveCaption, this), "cmdSave");
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdClose = named(new QPushButton(QStringLiteral("Cl&ose"), this), "cmdClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdSave, cmdDelete, cmdPrint, cmdClose})
        buttons->addWidget(b);

    // ---- print panel ----
    fraPrint = named(new QFrame(this), "fraPrint");
    fraPrint->setFrameShape(QFrame::Box);
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheques = named(new QRadioButton(QStringLiteral("Print Cheques"), fraPrint), "optCheques");
    // One of the two is always chosen: radio buttons under the same parent exclude each other, and
    // cmdPreview_Click only has to test the cheque one.
    optVoucher->setChecked(true);
    cmdPreview = named(new QPushButton(QStringLiteral("Pre&view"), fraPrint), "cmdPreview");
    cmdClose1 = named(new QPushButton(QStringLiteral("C&lose"), fraPrint), "cmdClose1");
    cboPrint = named(new QComboBox(fraPrint), "cboPrint");
    cboPrint->hide();
    cmdPrint1 = named(new QPushButton(QStringLiteral("P&rint"), fraPrint), "cmdPrint1");
    cmdPrint1->hide();
    auto* pr = new QHBoxLayout(fraPrint);
    pr->addWidget(named(new QLabel(QStringLiteral("CHEQUE PRINTING"), fraPrint), "Label23"));
    pr->addWidget(optVoucher);
    pr->addWidget(optCheques);
    pr->addStretch();
    pr->addWidget(cmdPreview);
    pr->addWidget(cmdClose1);
    fraPrint->hide();

    // ---- shortcut line ----
    FraShortcut = named(new QFrame(this), "FraShortcut");
    auto* sc = new QHBoxLayout(FraShortcut);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->addWidget(new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add Account]  "
                                            "[F1 - Edit Account]  [Up - Next Date]  [Down - Prev. Date]  [Esc - Close]"),
                             FraShortcut));

    // ---- working boxes ----
    Frame2 = named(new QFrame(this), "Frame2");
    // These boxes stay hidden and only mirror values such as the ids, the kind and the total. The
    // save takes the ids from m_bankId and m_partyId and the amounts from the visible boxes, so
    // writing here changes nothing that is posted.
    txtVoucherID = named(new QLineEdit(Frame2), "txtVoucherID");
    txtTotalAmount = named(new QLineEdit(Frame2), "txtTotalAmount");
    txtAccountID = named(new QLineEdit(Frame2), "txtAccountID");
    txtAccountID1 = named(new QLineEdit(Frame2), "txtAccountID1");
    txtTranType = named(new QLineEdit(Frame2), "txtTranType");
    txtVchNo = named(new QLineEdit(Frame2), "txtVchNo");
    Frame2->hide();

    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHeader);
    root->addWidget(fraVoucher);
    root->addWidget(Lv1, 1);
    root->addWidget(fraPrint);
    root->addLayout(buttons);
    root->addWidget(FraShortcut);

    // Qt skips hidden widgets when tabbing, so one chain serves all kinds: with neither expenses
    // nor cheque shown, Tab goes from the amount straight to the remarks.
    QWidget::setTabOrder(txtDate, cboAccountName1);
    QWidget::setTabOrder(cboAccountName1, cboEntryType);
    QWidget::setTabOrder(cboEntryType, cboAccountName);
    QWidget::setTabOrder(cboAccountName, txtAmount);
    QWidget::setTabOrder(txtAmount, txtDiscountAmount);
    QWidget::setTabOrder(txtDiscountAmount, txtPaymentAmount);
    QWidget::setTabOrder(txtPaymentAmount, txtChequeNo);
    QWidget::setTabOrder(txtChequeNo, txtChequeDt);
    QWidget::setTabOrder(txtChequeDt, cboShortNarration);
    QWidget::setTabOrder(cboShortNarration, cmdSave);

    FocusColors::install({txtDate, cboAccountName1, cboEntryType, cboAccountName, txtAmount, txtDiscountAmount,
                          txtPaymentAmount, txtChequeNo, txtChequeDt, cboShortNarration});
}

void frmBankEntry::wire() {
    CompleteTypedDate(txtDate, dtpDate, cboAccountName1, YearRule::ShortText, [this] { showDay(); });
    // Every cheque date takes the financial year's year; a cheque date may be left out.
    CompleteTypedDate(txtChequeDt, dtpChequeDt, cboShortNarration, YearRule::ReplaceYear, {},
                      TypedDateOptions{.emptyAllowed = true});
    // Leaving the date box without a change fires no dateChanged, so this brings a differing text
    // in txtDate back to the date in force.
    connect(dtpDate, &QDateEdit::editingFinished, this, [this] { txtDate->setText(formatDate(dtpDate->date())); });
    // The day list, the day's name and the date box follow the date however it changes: typed, a
    // step of a day, or a day picked with the mouse from the calendar.
    // (At opening the kind is not chosen yet: the opening itself sets the rest up.)
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (m_kind.isEmpty())
            return;
        // While the user is typing in txtDate its text is left alone, so it is not rewritten under
        // the cursor. Code that changes the date while that box has the focus, like stepDate, has
        // to write the text itself.
        if (!txtDate->hasFocus())
            txtDate->setText(formatDate(d));
        showDay();
        Lvwload();
    });
    // The ids, and so the balances beside the boxes, follow whatever each box shows: a pick from
    // its list by mouse or keys, a typed name, an entry reopened.
    m_bankBalance = BalanceLabel::attach(lblBalance1, BalanceForm::Equals, dtpDate, [this] { return m_bankId; });
    // The label asks for the id through this function whenever it refreshes, so m_partyId must be
    // set before GetPartyBalance is called; GetAccountID keeps that order.
    m_partyBalance = BalanceLabel::attach(lblBalance, BalanceForm::Equals, dtpDate, [this] { return m_partyId; });
    // Both signals are needed: a name being typed changes only the text, while going from one
    // account to another of the same name changes only the index. A pick that changes both just
    // resolves the id twice.
    connect(cboAccountName1, &QComboBox::currentIndexChanged, this, [this] { GETAccount1ID(); });
    connect(cboAccountName1, &QComboBox::editTextChanged, this, [this] { GETAccount1ID(); });
    connect(cboAccountName, &QComboBox::currentIndexChanged, this, [this] { GetAccountID(); });
    connect(cboAccountName, &QComboBox::editTextChanged, this, [this] { GetAccountID(); });
    connect(cboEntryType, &QComboBox::currentIndexChanged, this, [this] { onKindChanged(); });
    connect(txtAmount, &QLineEdit::textChanged, this, [this] { updateTotals(); });
    connect(txtDiscountAmount, &QLineEdit::textChanged, this, [this] { updateTotals(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(cmdClose1, &QPushButton::clicked, fraPrint, &QWidget::hide);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Goes through the free function and not straight to loadForUpdate, so that an unsaved entry
    // in the boxes is asked about first.
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            LoadBankEntryForUpdate(Lv1Rows->cellInteger(index.row(), ColId));
    });
    connect(cmdEdit[0], &QToolButton::clicked, this, [this] { openAccountWindow(QStringLiteral("BANKENTRYBANK"), true); });
    connect(cmdEdit[1], &QToolButton::clicked, this, [this] { editAccount(cboAccountName1); });
    connect(cmdEdit[2], &QToolButton::clicked, this,
            [this] { openAccountWindow(QStringLiteral("BANKENTRYACCOUNT"), false); });
    connect(cmdEdit[3], &QToolButton::clicked, this, [this] { editAccount(cboAccountName); });

    // The window sees every key first (Esc and F1); the fields take their own Enter, F1 and F3.
    installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(txtDate), static_cast<QWidget*>(cboAccountName1),
                       static_cast<QWidget*>(cboEntryType), static_cast<QWidget*>(cboAccountName),
                       static_cast<QWidget*>(txtAmount), static_cast<QWidget*>(txtDiscountAmount),
                       static_cast<QWidget*>(txtPaymentAmount), static_cast<QWidget*>(txtChequeNo),
                       static_cast<QWidget*>(txtChequeDt), static_cast<QWidget*>(cboShortNarration)})
        w->installEventFilter(this);
    // An editable box has an inner line edit that can receive the keys in its place, so both are
    // watched and eventFilter tests for either one.
    txtChequeNo->lineEdit()->installEventFilter(this);
    cboShortNarration->lineEdit()->installEventFilter(this);
    cboAccountName1->lineEdit()->installEventFilter(this);
    cboAccountName->lineEdit()->installEventFilter(this);
}

// ---- kinds ----

void frmBankEntry::GetTranType() {
    // A text that names no kind leaves m_kind as it was, so the window does not fall back to an
    // empty kind.
    if (const BankKind* kind = bankKindByText(cboEntryType->currentText()))
        showKind(kind->storedQ());
}

// Sets the kind and its copy in the hidden box together, so the two cannot drift apart. It takes
// the stored form of the kind, not the text shown in the kind box.
void frmBankEntry::showKind(const QString& stored) {
    m_kind = stored;
    txtTranType->setText(stored);
}

// Fits the visible fields and the list's columns to the chosen kind; a text that names no kind
// changes nothing.
void frmBankEntry::GetFrameEntryWise() {
    const BankKind* kind = bankKindByText(cboEntryType->currentText());
    if (!kind)
        return;
    fraCheque->setVisible(kind->cheque);
    fraExpenses->setVisible(kind->expenses);
    // Expenses a kind does not post are never kept: what the box showed would reach no line.
    if (!kind->expenses)
        txtDiscountAmount->clear();
    LoadLvwColoumHeader();
    growFrameToFit(this);
}

// Runs when the kind changes and is also called directly by the constructor and by loadForUpdate,
// where no index change may occur to trigger it.
void frmBankEntry::onKindChanged() {
    GetTranType();
    GetFrameEntryWise();
    runShowingErrors([this] { LoadAllAccount(); });
    // While a stored entry is open, the list of standard narrations is left as it is.
    if (m_mode == EntryMode::New)
        LoadAllRemarks();
}

// ---- lists ----

void frmBankEntry::LoadCashBankAccount() {
    // The alphabetically first bank is chosen after a reload (the hand-back then chooses a new one).
    fillBanks(QString());
}

// Offers the accounts of three groups and everything below them. The id is resolved by hand at the
// end because filling the box fires no signals, and a bank that changed this way also rebuilds the
// party list.
void frmBankEntry::fillBanks(const QString& keep) {
    const QVector<PickerAccount> banks = pickerAccounts(
        companyDb(), {AccountGroup::BankAccounts, AccountGroup::EWallets, AccountGroup::CardAccounts},
        PickScope::WithSubGroups);
    beFillAccounts(cboAccountName1, banks, keep);
    GETAccount1ID();
}

// A cash kind offers only the accounts under cash in hand, every other kind only those outside it.
// A text that names no kind is treated like a kind without cash.
void frmBankEntry::LoadAllAccount() {
    const BankKind* kind = bankKindByText(cboEntryType->currentText());
    const bool cash = kind && kind->cashParty;
    QVector<PickerAccount> parties =
        pickerAccounts(companyDb(), {AccountGroup::CashInHand}, PickScope::WithSubGroups,
                       cash ? PickMatch::InGroups : PickMatch::OutsideGroups);
    // The bank is never its own party.
    m_partiesWithout = m_bankId;
    // m_partiesWithout remembers which bank this list was built without, so that GETAccount1ID can
    // tell when the list no longer fits.
    parties.removeIf([this](const PickerAccount& a) { return a.id == m_partiesWithout; });
    // The party shown is kept if the new list still has it. If it has just become the bank, it is
    // gone from the list and the first party takes its place.
    beFillAccounts(cboAccountName, parties, cboAccountName->currentText());
    GetAccountID();
}

// Refills the suggestions without touching what the user has written. If reading them fails the
// list is just empty, because a remark can still be typed freely.
void frmBankEntry::LoadAllRemarks() {
    QStringList names;
    try {
        names = StdNarrationsFor(companyDb(), cboEntryType->currentText());
    } catch (const std::exception&) {
        // the list stays empty
    }
    const QString typed = cboShortNarration->currentText();
    const QSignalBlocker block(cboShortNarration);
    cboShortNarration->clear();
    cboShortNarration->addItems(names);
    // Adding items to an empty box selects the first one and shows it as the text, so the choice
    // is undone here before the typed text is put back.
    cboShortNarration->setCurrentIndex(-1);
    cboShortNarration->setEditText(typed);
}

// Resolves the bank box to an id, refreshes the balance and keeps the party list in step. Going
// from bank 12 to bank 15 rebuilds the list with 12 back in and 15 left out. A half-typed name
// gives id 0 and rebuilds nothing, nor does a call before the first party list exists. The rebuild
// records the new bank, so it does not repeat.
void frmBankEntry::GETAccount1ID() {
    m_bankId = beNamedAccount(cboAccountName1);
    txtAccountID1->setText(m_bankId ? QString::number(m_bankId) : QString());
    GetPartyBalance1();
    // Another bank chosen: the party list offers the one it left out and leaves this one out.
    if (m_partiesWithout && m_bankId && m_bankId != *m_partiesWithout)
        runShowingErrors([this] { LoadAllAccount(); });
}

// The party counterpart of GETAccount1ID: the id is stored first, because the balance label reads
// it during the refresh.
void frmBankEntry::GetAccountID() {
    m_partyId = beNamedAccount(cboAccountName);
    txtAccountID->setText(m_partyId ? QString::number(m_partyId) : QString());
    GetPartyBalance();
}

// Turns a typed name, or the beginning of one, into a listed account. It returns true when the
// caller may go on, which includes an empty box, and false when the name fits nothing and the
// focus has gone back to the box.
bool frmBankEntry::takeTypedAccount(QComboBox* box) {
    const QString typed = box->currentText();
    if (typed.trimmed().isEmpty())
        return true;  // nothing chosen: the save asks for it
    const int at = listedNameIndex(box, typed);
    if (at < 0) {
        // The message box below takes the focus away, which can bring the event filter back here
        // for the same name. The flag makes that second call return without another message.
        if (m_takingName)
            return false;
        m_takingName = true;
        Msg::exclamation(beNoSuchAccountText(typed, box == cboAccountName1 ? QStringLiteral("Bank")
                                                                             : QStringLiteral("Party Name")));
        m_takingName = false;
        box->setFocus();
        return false;
    }
    if (at != box->currentIndex())
        box->setCurrentIndex(at);
    // The right entry may already be the current one while the box still shows just its beginning,
    // say "Stat" for "Stationery". The full name has to be written out, because beNamedAccount
    // accepts whole names only.
    if (box->currentText() != box->itemText(at))
        box->setEditText(box->itemText(at));
    if (box == cboAccountName1)
        GETAccount1ID();
    else
        GetAccountID();
    return true;
}

// ---- day list and balances ----

void frmBankEntry::LoadLvwColoumHeader() {
    const QVector<int> widths = bankDayListWidths(cboEntryType ? cboEntryType->currentText() : QString());
    for (int i = 0; i < ColCount; ++i) {
        // A kind without a list of widths shows all columns at 1500 twips. A list that is not
        // empty must have a width for each of the ColCount columns, since each is read by
        // position.
        const int twips = widths.isEmpty() ? 1500 : widths.at(i);
        // A width of 0 hides the column, and a later kind that gives it a width brings it back.
        Lv1->setColumnHidden(i, twips == 0);
        if (twips > 0)
            Lv1->setColumnWidth(i, beColumnWidth(i, twips));
    }
}

// Reads the entries of the current bank, kind and day. All three must be up to date before the
// call, as nothing is resolved here.
void frmBankEntry::Lvwload() {
    QVector<BankDayRow> rows;
    try {
        rows = bankDayList(m_bankId, m_kind, dtpDate->date());
    } catch (const std::exception& e) {
        // When reading fails the list keeps its former rows, since the model is only given new
        // ones at the end.
        Msg::error(e);
        return;
    }
    QVector<TypedRow> listed;
    listed.reserve(rows.size());
    // Cells are placed by position in the order of beDayColumns. The voucher id comes first, and a
    // double click reads it back to open the entry.
    for (const BankDayRow& r : rows)
        listed << TypedRow{{r.stamp.voucherId, r.partyName, r.chequeNo, r.chequeDate, r.amount, r.expenses, r.total,
                            r.remarks}};
    Lv1Rows->setRows(std::move(listed));
}

// The label is created in wire(), so the null test covers any call made before then; the same
// holds for the party's balance below.
void frmBankEntry::GetPartyBalance1() {
    if (m_bankBalance)
        m_bankBalance->refresh();
}

void frmBankEntry::GetPartyBalance() {
    if (m_partyBalance)
        m_partyBalance->refresh();
}

// ---- amounts, cheque and dates ----

void frmBankEntry::updateTotals() {
    // An amount of 1000 with expenses of 50 shows 1050 under a kind that has expenses. A text that
    // names no kind counts no expenses at all.
    const BankKind* kind = bankKindByText(cboEntryType->currentText());
    const Amount expenses = kind ? BankPosting::expensesOf(*kind, beTypedAmount(txtDiscountAmount)) : Amount();
    const QString total = (beTypedAmount(txtAmount) + expenses).plain();
    txtPaymentAmount->setText(total);
    txtTotalAmount->setText(total);
}

// Moves to the first field the kind shows after the amount: expenses, then cheque, then remarks.
// Visibility decides, so it follows whatever GetFrameEntryWise last set.
void frmBankEntry::onAmountEnter() {
    if (fraExpenses->isVisible())
        txtDiscountAmount->setFocus();
    else if (fraCheque->isVisible())
        txtChequeNo->setFocus();
    else
        cboShortNarration->setFocus();
}

// True means the user may go on. Only a new "Cheque Issued" entry with a number is looked up. A
// number found keeps the focus in the box, while a failed lookup is reported but does not hold the
// user up.
bool frmBankEntry::already() {
    const QString number = txtChequeNo->currentText();
    if (m_mode != EntryMode::New || number.isEmpty() || cboEntryType->currentText() != QLatin1String("Cheque Issued"))
        return true;
    try {
        if (const std::optional<QString> text = issuedChequeText(m_bankId, number)) {
            Msg::info(*text, QStringLiteral(""));
            txtChequeNo->setFocus();
            return false;
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    return true;
}

void frmBankEntry::showDay() {
    // The C locale gives the English short name, such as (Mon), whatever language the system is
    // set to.
    lblDay->setText(QLatin1Char('(') + QLocale::c().dayName(dtpDate->date().dayOfWeek(), QLocale::ShortFormat) +
                    QLatin1Char(')'));
}

// On the last day of the financial year a step forward is refused, and the date, its text and the
// day's name all stay as they are.
void frmBankEntry::stepDate(int days) {
    if (!dtpDate->date().isValid())
        return;
    // The picker refuses a day outside the financial year: the date then stays.
    if (dtpDate->setDate(dtpDate->date().addDays(days))) {
        // The date keys are pressed inside txtDate, and the dateChanged handler does not write to
        // that box while it has the focus.
        txtDate->setText(formatDate(dtpDate->date()));
        showDay();
    }
}

// Empties only what belongs to a single entry. Date, bank, kind and party stay, so a run of
// similar entries can be typed. It does not touch m_mode or m_loaded, which the callers reset
// themselves.
void frmBankEntry::Clean() {
    txtAmount->clear();
    txtDiscountAmount->clear();
    cboShortNarration->setCurrentIndex(-1);
    cboShortNarration->setEditText(QString());
    txtTotalAmount->clear();
    txtChequeDt->clear();
    txtChequeNo->setEditText(QString());
    updateTotals();
}

// Covers the typed boxes only: changing just the date, bank, kind or party does not count as
// unsaved work. The separator is a control character, so an amount of 12 with expenses of 3 does
// not read the same as 1 with 23.
QString frmBankEntry::entrySnapshot() const {
    return QStringList{txtAmount->text(), txtDiscountAmount->text(), txtChequeNo->currentText(), txtChequeDt->text(),
                       cboShortNarration->currentText()}
        .join(QChar(0x1f));
}

// Has to be called after code has filled or emptied the boxes; otherwise the guard would take the
// program's own changes for the user's.
void frmBankEntry::markEntryClean() { m_cleanEntry = entrySnapshot(); }

// ---- save, delete, reopen ----

void frmBankEntry::cmdSave_Click() {
    // Message boxes keep handling events while they are open, so a second save could start inside
    // the first. The flag makes it return at once.
    if (m_saving)
        return;
    m_saving = true;
    // Its destructor lowers the flag on every way out, including the many early returns below; a
    // return that left it raised would block all later saves.
    const struct SavingDone {
        bool& flag;
        ~SavingDone() { flag = false; }
    } savingDone{m_saving};

    // Noted at the start because m_mode goes back to New after a successful save, and the later
    // steps still need to know which case this was.
    const bool update = m_mode == EntryMode::Update;
    // The amount and the expenses as the boxes show them; a text that is no amount is refused at its box.
    const std::optional<Amount> amount = readAmountBox(txtAmount, QStringLiteral("Amount"));
    if (!amount)
        return;
    // Stays zero for a kind without expenses, whose box is hidden and is not read.
    std::optional<Amount> expenses = Amount();
    const BankKind* kind = bankKindByText(cboEntryType->currentText());
    if (kind && kind->expenses) {
        expenses = readAmountBox(txtDiscountAmount, QStringLiteral("Expenses"));
        if (!expenses)
            return;
    }
    // A name typed and not yet taken is taken now, or said.
    if (!takeTypedAccount(cboAccountName1) || !takeTypedAccount(cboAccountName))
        return;
    // takeTypedAccount returns early for an empty box without resolving anything, so ids and kind
    // are read once more to match the boxes exactly.
    GETAccount1ID();
    GetAccountID();
    GetTranType();

    BankEntryInput e;
    e.kindText = cboEntryType->currentText();
    // A voucher id of 0 marks a new entry, any other the entry being replaced. The right to save
    // is checked below against the same number.
    e.voucherId = update ? m_loaded.voucherId : 0;
    e.loaded = m_loaded;
    e.entryDate = dtpDate->date();
    e.bank = AccountPick{m_bankId, cboAccountName1->currentText()};
    e.party = AccountPick{m_partyId, cboAccountName->currentText()};
    e.amount = *amount;
    e.expenses = *expenses;
    e.chequeNo = txtChequeNo->currentText();
    e.chequeDateText = txtChequeDt->text();
    e.chequeDate = dtpChequeDt->date();
    e.narration = cboShortNarration->currentText();
    e.userId = login().CurrentUserID;
    e.userName = login().CurrentUserName;

    // Refusals are told apart by comparing their texts, so those texts are taken from BankPosting
    // and not written out again here, where a changed word would break the match.
    if (const std::optional<QString> refused = BankPosting::refusal(e)) {
        // The amount's refusal under the program's title and into the amount box; the others under an empty title.
        if (*refused == BankPosting::enterAmountText()) {
            Msg::info(*refused);
            txtAmount->setFocus();
        } else if (*refused == BankPosting::negativeExpensesText()) {
            Msg::info(*refused, QStringLiteral(""));
            txtDiscountAmount->setFocus();
        } else {
            Msg::info(*refused, QStringLiteral(""));
            if (*refused == BankPosting::negativeAmountText())
                txtAmount->setFocus();
        }
        return;
    }
    if (!e.entryDate.isValid()) {
        Msg::info(QStringLiteral("Date not valid!!!"));
        txtDate->setFocus();
        return;
    }
    // Asked once the entry has passed the checks above and before anything is written; without the
    // right, the typed entry stays in the boxes.
    if (!requireSaveRight(m_kind, e.voucherId))
        return;

    qint64 id = 0;
    try {
        id = BankPosting::save(e);
    } catch (const PostingRefused& r) {
        // On a refusal or an error the method returns before anything is reset, so the boxes, the
        // mode and the loaded stamp remain and the user can correct the entry and save again.
        Msg::exclamation(r.message());
        return;
    } catch (const std::exception& ex) {
        Msg::error(ex);
        return;
    }
    txtVoucherID->setText(QString::number(id));
    if (update) {
        // The replaced entry is no longer in hand: a Delete now would act on nothing the user sees.
        cmdSave->setText(kSaveCaption);
        m_mode = EntryMode::New;
        cmdDelete->setEnabled(false);
        m_loaded = {};
    }
    Msg::info(BankPosting::savedText(m_kind), QStringLiteral(""));
    // The boxes are emptied first and the snapshot taken afterwards, so the window counts as
    // having nothing unsaved.
    Clean();
    markEntryClean();
    txtDate->setFocus();
    Lvwload();
    // The balances shown now count this entry.
    GetPartyBalance1();
    GetPartyBalance();
}

void frmBankEntry::cmdDelete_Click() {
    // Only an entry reopened in the window is deleted.
    if (m_mode != EntryMode::Update || m_loaded.voucherId <= 0)
        return;
    // The right is checked before the question, so nobody is asked to confirm a deletion they may
    // not make.
    if (!requireVoucherRight({m_loaded.voucherId}, Right::Delete))
        return;
    if (Msg::box(QStringLiteral("Are You To Delete Bank Entry"), MsgButtons::YesNo, MsgIcon::Question,
                 QStringLiteral("Confirm Delete this entry")) != MsgResult::Yes)
        return;
    try {
        BankPosting::remove(m_loaded);
    } catch (const PostingRefused& r) {
        Msg::info(r.message());
        // After a refusal the list is read again to show what is stored now. The entry stays open
        // in the window, as the mode and the stamp are not reset.
        Lvwload();
        return;
    } catch (const std::exception& ex) {
        Msg::error(ex);
        return;
    }
    // With the stamp emptied and the mode back to New, the test at the top of this method stops a
    // second deletion.
    m_loaded = {};
    Msg::info(QStringLiteral("Bank Entry Delete Sucessfully"), QStringLiteral(""));
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    Lvwload();
    cmdDelete->setEnabled(false);
    txtDate->setFocus();
    Clean();
    markEntryClean();
    GetPartyBalance1();
    GetPartyBalance();
}

// Returns false, after a message, if the entry cannot be read, is not stored or has a date the
// window does not take. It does not ask about unsaved work; LoadBankEntryForUpdate has done so by
// then.
bool frmBankEntry::loadForUpdate(qint64 voucherId) {
    // The entry is read first: the window changes only once it is in hand.
    std::optional<BankStored> stored;
    try {
        stored = loadBankEntry(voucherId);
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    if (!stored) {
        Msg::exclamation(QStringLiteral("Bank entry %1 is not stored (it may have been deleted): nothing to open.")
                             .arg(voucherId));
        return false;
    }
    const BankStored& b = *stored;
    // The date box can still refuse the entry, so it is tried before the mode, the captions and
    // the other boxes are changed. A refusal leaves the entry on screen as it was.
    if (!b.entryDate.isValid() || !dtpDate->setDate(b.entryDate)) {
        Msg::exclamation(QStringLiteral("Bank entry %1 is dated outside this year's dates: it cannot be opened here.")
                             .arg(voucherId));
        return false;
    }
    cmdDelete->setEnabled(true);
    cmdSave->setText(kUpdateCaption);
    // Set before the kind is chosen, because onKindChanged looks at the mode to decide whether to
    // reload the narrations.
    m_mode = EntryMode::Update;
    m_loaded = b.stamp;
    txtVoucherID->setText(QString::number(b.stamp.voucherId));
    txtDate->setText(formatDate(b.entryDate));
    showDay();
    showKind(b.stored);
    const BankKind* kind = bankKindByStored(b.stored);
    const int kindAt = kind ? cboEntryType->findText(kind->textQ()) : -1;
    // Choosing the index the box already has fires no signal, so onKindChanged is called by hand
    // in that case. Both ways the party list is built before the accounts are chosen below.
    if (kindAt >= 0 && kindAt != cboEntryType->currentIndex())
        cboEntryType->setCurrentIndex(kindAt);  // the party list and the fields follow the kind
    else
        onKindChanged();

    // Finds a stored account by id first, but only if the listed name still agrees. If id 12 is
    // stored as "Printing" and now listed as "Stationery", an entry named "Printing" is looked
    // for, and failing that one is added with the stored name and id.
    const auto choose = [](QComboBox* box, qint64 id, const QString& name) {
        int at = box->findData(id);
        if (at < 0 || box->itemText(at).compare(name, Qt::CaseInsensitive) != 0)
            at = box->findText(name, Qt::MatchFixedString);
        if (at < 0) {
            // An account no longer listed for the kind stays as stored; the save checks it again.
            box->addItem(name, id);
            at = box->count() - 1;
        }
        box->setCurrentIndex(at);
    };
    // The bank must come before the party: choosing another bank rebuilds the party list, which
    // would throw out a party entry just added for this voucher.
    choose(cboAccountName1, b.bankId, b.bankName);
    choose(cboAccountName, b.partyId, b.partyName);
    // If the boxes already showed these accounts no signal was fired, so the ids and balances are
    // brought up to date here in any case.
    GETAccount1ID();
    GetAccountID();

    txtAmount->setText(b.amount.plain());
    txtDiscountAmount->setText(kind && kind->expenses ? b.expenses.plain() : QString());
    updateTotals();
    txtChequeNo->setEditText(b.chequeNo);
    txtChequeDt->setText(b.chequeDateText);
    if (b.chequeDate.isValid())
        dtpChequeDt->setDate(b.chequeDate);
    cboShortNarration->setEditText(b.narration);
    // Comes after the last box is filled, so an entry that has only been opened does not count as
    // changed.
    markEntryClean();
    txtDate->setFocus();
    return true;
}

// ---- print ----

bool frmBankEntry::fillPrinting() {
    QVector<BankPrintLine> lines;
    // Only ticked rows are handed on. The position is the row's place in the whole day list
    // counted from 1, so ticking the first and fourth rows gives positions 1 and 4, not 1 and 2.
    for (int i : Lv1Rows->tickedRows()) {
        BankPrintLine l;
        l.position = i + 1;
        l.chequeNo = Lv1Rows->cellText(i, ColChqNo);
        l.partyName = Lv1Rows->cellText(i, ColParty);
        l.amount = Lv1Rows->cellText(i, ColAmount);
        l.remarks = Lv1Rows->cellText(i, ColRemarks);
        l.chequeDate = Lv1Rows->cellText(i, ColChqDt);
        // The total is passed on as an amount; the other cells go as the text the list shows.
        l.total = Lv1Rows->cellAmount(i, ColTotal);
        lines << l;
    }
    try {
        writeBankEntryPrinting(lines, dtpDate->date());
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    return true;
}

QStringList frmBankEntry::printedKinds() const {
    // The kind the window holds; before one is chosen, the bank kinds its day list shows.
    return m_kind.isEmpty() ? bankStoredKinds() : QStringList{m_kind};
}

// Print opens the panel, and pressed again closes it. Without the right to print the panel does
// not change.
void frmBankEntry::cmdPrint_Click() {
    if (!requirePrintRight(printedKinds()))
        return;
    fraPrint->setVisible(!fraPrint->isVisible());
    if (fraPrint->isVisible())
        growFrameToFit(this);
    fillPrinting();
}

void frmBankEntry::cmdPreview_Click() {
    // The panel stays open while the user works on, and the kind may have changed since it was
    // opened, so the right is asked for again.
    if (!requirePrintRight(printedKinds()))
        return;
    // The rows ticked now, whatever another window printed since the panel opened.
    if (!fillPrinting())
        return;
    const QString name =
        QString::fromLatin1(optCheques->isChecked() ? kBankChequeTemplate : kBankVoucherTemplate);
    try {
        ShowReportPreview(ProgramTemplatePath(name), 110);
    } catch (const DbError& e) {
        // A database error is shown with its own number; other errors have none and are shown with
        // 0.
        Msg::infoNo(e.number(), e.message());
    } catch (const std::exception& e) {
        Msg::infoNo(0, QString::fromUtf8(e.what()));
    }
}

// ---- masters ----

void frmBankEntry::openAccountWindow(const QString& tag, bool bankGroup) {
    try {
        // When a bank is being added, the name of the bank group goes along with the tag;
        // otherwise the group is left empty. The tag ties the window back to one of the routes set
        // in the constructor.
        ShowAccountForCaller(tag, bankGroup ? QStringLiteral("Bank Accounts") : QString());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmBankEntry::editAccount(QComboBox* box) {
    // The account is named by the text in the box, with 0 in place of an id.
    LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), box->currentText());
}

void frmBankEntry::openNarrationWindow() {
    // Passes the same kind text by which LoadAllRemarks reads its list. The tag matches the
    // narration route set in the constructor, which calls LoadAllRemarks.
    ShowNarrationsFor(QStringLiteral("BANKENTRY"), cboEntryType->currentText());
}

void frmBankEntry::escape() {
    // The first Esc only puts the print panel away; the next one closes the window.
    if (fraPrint->isVisible())
        fraPrint->hide();
    else
        close();
}

// Sees the events of the window and its fields before they do. Returning true swallows a key, so
// each field can decide where Enter leads; whatever is not handled goes on to the base class.
bool frmBankEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == txtDate || watched == txtChequeDt))
        SelectAllText(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::FocusOut && (watched == cboAccountName1 || watched == cboAccountName)) {
        // Leaving for the box's own list or another window takes nothing yet.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* box = static_cast<QComboBox*>(watched);
        const bool ownList = box->view() && box->view()->isVisible();
        // Nor does leaving because the window closes or hides: the focus then goes out of it
        // (Esc with a half-typed name closes without a word about the name).
        QWidget* to = QApplication::focusWidget();
        const bool staysInWindow = to && isVisible() && isAncestorOf(to);
        // The result is not needed here: a name that fits nothing has already been reported and
        // the focus sent back by takeTypedAccount itself.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !ownList && staysInWindow)
            takeTypedAccount(box);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    // Keys on the numeric pad arrive with the keypad modifier, so it is let through; otherwise the
    // pad's Enter would not move to the next field.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    const bool enter = (k == Qt::Key_Return || k == Qt::Key_Enter) && plain;

    // The window's own keys, whichever field has the focus.
    if (k == Qt::Key_F1 && plain) {
        fraSettings->show();
        if (watched == cboAccountName1 || watched == cboAccountName1->lineEdit())
            editAccount(cboAccountName1);
        else if (watched == cboAccountName || watched == cboAccountName->lineEdit())
            editAccount(cboAccountName);
        else
            chkTab[0]->setFocus();
        return true;
    }
    if (k == Qt::Key_X && key->modifiers() == Qt::AltModifier)
        return true;  // no import of bank entries: the key is taken and nothing happens

    if (watched == txtDate && plain && (k == Qt::Key_Up || k == Qt::Key_Down)) {
        // Up goes to the next day and Down to the one before.
        stepDate(k == Qt::Key_Up ? 1 : -1);
        return true;
    }
    if (watched == cboAccountName1 || watched == cboAccountName1->lineEdit()) {
        if (enter) {
            // The focus moves on only if the name was accepted. The key is swallowed either way,
            // so a refused name keeps the user in the box.
            if (takeTypedAccount(cboAccountName1))
                cboEntryType->setFocus();
            return true;
        }
        if (k == Qt::Key_F3 && plain) {
            openAccountWindow(QStringLiteral("BANKENTRYBANK"), false);
            return true;
        }
    }
    if (watched == cboEntryType && enter) {
        runShowingErrors([this] { LoadAllAccount(); });
        // The kind has to be set before Lvwload, which reads the day list by m_kind and not by the
        // text in the box.
        GetTranType();
        Lvwload();
        if (m_mode == EntryMode::New)
            LoadAllRemarks();
        cboAccountName->setFocus();
        return true;
    }
    if (watched == cboAccountName || watched == cboAccountName->lineEdit()) {
        if (enter) {
            if (takeTypedAccount(cboAccountName))
                txtAmount->setFocus();
            return true;
        }
        if (k == Qt::Key_F3 && plain) {
            openAccountWindow(QStringLiteral("BANKENTRYACCOUNT"), false);
            return true;
        }
    }
    if (enter) {
        if (watched == txtAmount) {
            updateTotals();
            onAmountEnter();
            return true;
        }
        if (watched == txtDiscountAmount) {
            // Enter passes through the total, which cannot be edited, so the user sees it before
            // going on to the remarks.
            txtPaymentAmount->setFocus();
            return true;
        }
        if (watched == txtPaymentAmount) {
            cboShortNarration->setFocus();
            return true;
        }
        if (watched == txtChequeNo || watched == txtChequeNo->lineEdit()) {
            // A cheque number that already() objects to keeps the focus in its box; otherwise the
            // cheque's date is next.
            if (already())
                txtChequeDt->setFocus();
            return true;
        }
        if (watched == cboShortNarration || watched == cboShortNarration->lineEdit()) {
            cmdSave->setFocus();
            return true;
        }
    }
    if ((watched == cboShortNarration || watched == cboShortNarration->lineEdit()) && k == Qt::Key_F3 && plain) {
        openNarrationWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- opening and reopening ----

frmBankEntry* ShowBankEntry() {
    auto* w = showWindow<frmBankEntry>(QStringLiteral("frmBankEntry"));
    // No window means nothing to bring forward; callers must test for null, as both opening
    // functions below do.
    if (!w)
        return nullptr;
    if (WindowHost* host = WindowHost::instance())
        host->activate(w);
    else
        w->raise();
    return w;
}

// Opens the window if needed, asks about unsaved work and only then loads the entry. If the user
// keeps their work, the window stays in front with it unchanged. A double click in the day list
// takes this same way.
void LoadBankEntryForUpdate(qint64 voucherId) {
    frmBankEntry* w = ShowBankEntry();
    if (!w)
        return;
    // An entry typed and not saved is not overwritten unasked.
    if (EntryGuard* guard = EntryGuard::of(w); guard && !guard->mayDiscard())
        return;
    w->loadForUpdate(voucherId);
}

void LoadBankEntryForUpdate(const QString& key) {
    // The key comes as text: " 42 " opens voucher 42, and a fraction would be cut off by the
    // conversion to a whole number further down.
    const std::optional<double> id = toNumber(key.trimmed());
    if (!id) {
        // The window is brought up even for a key that is no number, and the message appears only
        // if that worked.
        if (ShowBankEntry())
            Msg::exclamation(QStringLiteral("No entry to open."));
        return;
    }
    LoadBankEntryForUpdate(qint64(*id));
}

void RegisterBankEntryLoaders() {
    // Each stored bank kind gets the same loader. It can ignore the kind it is handed, because
    // loadForUpdate takes the kind from the stored entry.
    for (const QString& kind : bankStoredKinds())
        registerVoucherLoader(kind, std::nullopt,
                              [](qint64 voucherId, const VoucherKind&) { LoadBankEntryForUpdate(voucherId); });
}

}  // namespace hv
