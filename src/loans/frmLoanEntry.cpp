/*
 * Runs the window in which a loan paid from a cash or bank account to a party is entered, changed,
 * deleted and printed. The constructor builds the controls, fills the lists, sets the date limits
 * and proposes a number; after that eventFilter leads Enter from box to box and the buttons do the
 * rest. A party counts as taken while m_partyId is not 0; typing in the name box drops the key,
 * and m_settingName shields names that the code writes itself. Saving gathers the boxes into a
 * LoanEntryForm and hands it to saveLoanEntry, with m_loaded telling a change from a new entry.
 * The day list carries a stamp for each voucher, which double-click uses to reopen it and the
 * Delete key to remove it.
 */
#include "loans/frmLoanEntry.h"

#include "app/AccountFollow.h"
#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/PickList.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherRights.h"
#include "loans/LoanPosting.h"
#include "masters/AccountLoader.h"
#include "masters/AccountNameResolver.h"
#include "masters/BalanceLabel.h"
#include "masters/HandBack.h"
#include "masters/MasterOpeners.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"
#include "reports/PrintingTable.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// The constructor and the loader registration share this name; reopenIn finds or opens the window
// by it, so the two must stay the same.
const QString kLoanEntryWindow = QStringLiteral("frmLoanEntry");
// Marks this window as the caller when the account or narration window is opened from here with
// F3.
const QString kLoanEntryTag = QStringLiteral("LoanEntry");

// Columns of Lv1 and of LvAccount.
enum LeDayColumn { leId = 0, leNo = 1, leParty = 2, leRate = 3, leAmount = 4, leRemarks = 5, lePartyId = 6 };
// The values of both enums are positions in the column lists given to the models in buildUi and in
// the rows built by Lv1Load and LvLoadAccount. A column that moves has to move in all of these
// together, or a cell is read as something else.
enum LeAccountColumn { laId = 0, laName = 1, laDraws = 2, laGroup = 3, laAddress = 4, laCity = 5 };

}  // namespace

frmLoanEntry::frmLoanEntry(QWidget* parent)
    : LoanWindowBase(parent, kLoanEntryWindow, QStringLiteral("LOAN ENTRY")) {
    // Comes first because every later step of the opening writes to or reads from widgets made
    // here.
    buildUi();
    WindowKeys::install(this, [this] { escape(); });
    installEntryGuard();

    // Opening, in order: the lists, the date limits and the first date.
    LoadCashBankAccount();
    LvLoadAccount();
    setUpDates(kLoanEntryKind);
    fraCheque->hide();
    PaintListViewStripes(Lv1, kWhite, kRestColor);
    PaintListViewStripes(LvAccount, kWhite, kRestColor);
    fraPrint->hide();
    fraAccount->hide();
    // Gives the total box its "0" while the day list has no rows.
    TotAmt();
    GetVchNo();
    // Accounts saved elsewhere: the cash and bank list and the party search read again, the
    // account chosen and the party taken kept (under a new name when renamed).
    followAccountSaves(this, {cboAccountName1, txtAccountName}, [this](const QVector<AccountRename>& renames) {
        // Noted before the refill, because filling the box again chooses its first account.
        const HeldAccount cash = heldAccount(cboAccountName1);
        LoadCashBankAccount();
        keepHeldAccount(cboAccountName1, cash);
        // The holder box must follow the choice just put back, not the one the refill made.
        GETAccount1ID();
        GetPartyBalance1();
        if (fraAccount->isVisible())
            LvLoadAccount();
        showRenamedAccounts(Lv1Rows, lePartyId, leParty, renames);  // the day list's parties, by their keys
    }, [this] { markEntryClean(); });
    // Comes last so that whatever the opening itself put into the fields counts as untyped and
    // closing at once raises no question.
    readyForEntry();
}

void frmLoanEntry::buildUi() {
    buildHead(QStringLiteral("LOAN ENTRY"), 15000, 9600);
    cboAccountName1 = named(new QComboBox(this), "cboAccountName1");
    cmdEdit0 = named(new QPushButton(QStringLiteral("+"), this), "cmdEdit_0");
    cmdEdit1 = named(new QPushButton(QStringLiteral("..."), this), "cmdEdit_1");
    for (QPushButton* b : {cmdEdit0, cmdEdit1}) {
        // A click on these buttons leaves the focus in the box being filled, and Tab does not stop
        // at them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(28);
    }
    cmdEdit0->setToolTip(QStringLiteral("New cash account"));
    cmdEdit1->setToolTip(QStringLiteral("Change the chosen account"));
    lblBalance1 = named(new QLabel(this), "lblBalance1");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    txtAccountName = named(new QLineEdit(this), "txtAccountName");
    lblBalance = named(new QLabel(this), "lblBalance");
    for (QLabel* l : {lblBalance, lblBalance1}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
    }
    txtInerestRate = named(new QLineEdit(this), "txtInerestRate");
    txtInerestRate->setAlignment(Qt::AlignRight);
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    cboShortNarration->setEditable(true);
    // A remark typed here goes with its voucher; pressing Enter does not add it to the drop-down
    // list.
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);

    fraAccount = named(new QFrame(this), "fraAccount");
    fraAccount->setFrameShape(QFrame::StyledPanel);
    LvAccount = named(new QTreeView(fraAccount), "LvAccount");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // AccountID is given width 0 because it is there for the code: the party's key is read from
    // the row, so two accounts with like names stay apart.
    LvAccountRows = new TypedListModel({{"AccountID", 0, left, CellKind::Integer},
                                        {"AccountName", 4500, left},
                                        {"", 2300, left},
                                        {"Group Name", 0, left},
                                        {"Address", 2000, left},
                                        {"City", 2000, left}},
                                       LvAccount);
    setUpTypedList(LvAccount, LvAccountRows);
    auto* fa = new QVBoxLayout(fraAccount);
    fa->setContentsMargins(2, 2, 2, 2);
    fa->addWidget(LvAccount);
    LvAccount->setMinimumHeight(110);

    cmdSave = named(new QPushButton(kSaveCaption, this), "cmdSave");
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdClose = named(new QPushButton(QStringLiteral("Cl&ose"), this), "cmdClose");

    Lv1 = named(new QTreeView(this), "Lv1");
    // The day list's columns fit the window of a 1366 x 768 screen whole.
    Lv1Rows = new TypedListModel({{"VoucherID", 250, Qt::AlignLeft, CellKind::Integer, true},
                                  {"Rec. No.", 1000, Qt::AlignLeft, CellKind::Number},
                                  {"Account", 5000, Qt::AlignLeft},
                                  {"Int. {%}", 1700, Qt::AlignCenter, CellKind::Number},
                                  {"Amount", 2000, Qt::AlignRight, CellKind::Amount00},
                                  {"Remarks", 3300, Qt::AlignLeft},
                                  {"ID", 0, Qt::AlignLeft, CellKind::Integer}},
                                 Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    // The amount column is sized for the largest amount so that a long figure is not cut off.
    fitLargestAmount(Lv1, {leAmount});
    buildTotalBox();

    fraInformation = named(new QGroupBox(QStringLiteral("Information Section"), this), "fraInformation");
    cmdFirst = named(new QPushButton(QStringLiteral("|<"), fraInformation), "cmdFirst");
    cmdPrev = named(new QPushButton(QStringLiteral("<"), fraInformation), "cmdPrev");
    cmdNext = named(new QPushButton(QStringLiteral(">"), fraInformation), "cmdNext");
    cmdLast = named(new QPushButton(QStringLiteral(">|"), fraInformation), "cmdLast");
    cmdPrev->setEnabled(false);  // the window moves back only to the first day
    auto* nav = new QHBoxLayout(fraInformation);
    for (QPushButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
    }

    fraPrint = named(new QGroupBox(QStringLiteral("PRINT"), this), "fraPrint");
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheque = named(new QRadioButton(QStringLiteral("Print Cheque"), fraPrint), "optCheque");
    optVoucher->setChecked(true);
    cmdPreview = named(new QPushButton(QStringLiteral("Previe&w"), fraPrint), "cmdPreview");
    cmdPrint1 = named(new QPushButton(QStringLiteral("&Print"), fraPrint), "cmdPrint1");
    Image5 = named(new QPushButton(QStringLiteral("X"), fraPrint), "Image5");
    auto* pl = new QHBoxLayout(fraPrint);
    pl->addWidget(optVoucher);
    pl->addWidget(optCheque);
    pl->addStretch(1);
    pl->addWidget(cmdPreview);
    pl->addWidget(cmdPrint1);
    pl->addWidget(Image5);

    fraCheque = named(new QFrame(this), "fraCheque");
    // The name box's handler below clears txtAccountID, so the holder boxes have to exist before
    // any text changes. The same call sets m_kind, which the number check and the day buttons pass
    // on.
    buildHolderBoxes(fraCheque, kLoanEntryKind);

    // Layout: header; the entry fields in two columns; the search list; the buttons; the day list.
    auto* top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(fraInformation);

    auto* g = new QGridLayout;
    int r = 0;
    addDateRow(g, r);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Payment Mode"), this), r, 0);
    auto* cashRow = new QHBoxLayout;
    cashRow->addWidget(cboAccountName1, 1);
    cashRow->addWidget(cmdEdit0);
    cashRow->addWidget(cmdEdit1);
    g->addLayout(cashRow, r, 1);
    g->addWidget(lblBalance1, r, 2, 1, 2);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Account Name"), this), r, 0);
    g->addWidget(txtAccountName, r, 1);
    g->addWidget(lblBalance, r, 2, 1, 2);
    ++r;
    g->addWidget(fraAccount, r, 1, 1, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Interest {%}"), this), r, 0);
    g->addWidget(txtInerestRate, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Total Amount"), this), r, 2);
    g->addWidget(txtAmount, r, 3);
    ++r;
    addRemarksRow(g, r);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    layOutBody(main, g, buttonsRow(fraPrint, cmdPrint), fraCheque);

    // The cash account comes before the number although the number box stands in the date row.
    // Enter follows the same path in eventFilter, so a change to one order belongs in the other
    // too.
    chainTabs({txtDate, cboAccountName1, txtVchNo, txtAccountName, txtInerestRate, txtAmount, cboShortNarration, cmdSave});

    // The date, number, party, amount and remarks boxes turn white with the focus.
    FocusColors::install({txtDate, txtVchNo, txtAccountName, txtAmount, cboShortNarration}, kRestColor, kWhite, true);
    CompleteTypedDate(txtDate, dtpDate, cboAccountName1, YearRule::ShortText, [this] { dateAccepted(); });
    // eventFilter hears only from the widgets in this list; a key or focus rule for another box
    // also needs that box added here.
    for (QObject* o : std::initializer_list<QObject*>{txtDate, dtpDate, cboAccountName1, txtVchNo, txtAccountName,
                                                      LvAccount, txtInerestRate, txtAmount, cboShortNarration, Lv1})
        o->installEventFilter(this);

    connect(cmdSave, &QPushButton::clicked, this, &frmLoanEntry::cmdSave_Click);
    connectDeleteAndClose(false);
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        // The right is asked for before the print choices appear, and again in fillPrintRow when a
        // report is actually wanted.
        if (!requirePrintRight({kLoanEntryKind}))
            return;
        fraPrint->show();
        // The choices were hidden until now, so the window may have to grow to give them room.
        growFrameToFit(this);
        cmdPreview->setFocus();
    });
    connect(Image5, &QPushButton::clicked, fraPrint, &QWidget::hide);
    connect(cmdPreview, &QPushButton::clicked, this, &frmLoanEntry::cmdPreview_Click);
    connect(cmdPrint1, &QPushButton::clicked, this, &frmLoanEntry::cmdPrint1_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &frmLoanEntry::cmdFirst_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmLoanEntry::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmLoanEntry::cmdLast_Click);
    connect(cmdEdit0, &QPushButton::clicked, this, [this] { cmdEdit_Click(0); });
    connect(cmdEdit1, &QPushButton::clicked, this, [this] { cmdEdit_Click(1); });
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // Just the key is taken from the row; the voucher itself is read again from storage, not
        // from the cells shown.
        if (index.isValid())
            loadEntry(dayStamp(Lv1Rows, index.row()).voucherId);
    });
    // The balances follow the party taken and the cash or bank account chosen, the date and
    // every save.
    m_partyBalance = BalanceLabel::attach(lblBalance, BalanceForm::Colon, dtpDate, [this] { return m_partyId; });
    // Both labels take their key through a function, so a refresh works with the party or account
    // held at that moment and not the one held when the label was attached.
    m_cashBalance = BalanceLabel::attach(lblBalance1, BalanceForm::Equals, dtpDate, [this] { return cashId(); });
    // The cash or bank account is the listed item chosen; its id comes with it.
    connect(cboAccountName1, &QComboBox::currentIndexChanged, this, [this] { GetPartyBalance1(); });
    // The party's id belongs to the name in the box: a changed name drops it until it is taken.
    connect(txtAccountName, &QLineEdit::textChanged, this, [this] {
        // With "ABC Traders" taken, typing one more letter sets the key to 0, so the old party's
        // key cannot be saved under the new text. Names written by the code come with their own
        // key and skip this.
        if (!m_settingName) {
            m_partyId = 0;
            txtAccountID->clear();
            GetPartyBalance();
        }
        // Stands outside the test, so the search list narrows to the text for names the code
        // writes as well. Code that sets the name must therefore expect the rows of LvAccount to
        // change under it.
        LvLoadAccount();
    });
}

// ---- lists and lookups ----

void frmLoanEntry::LoadCashBankAccount() { loadAccountBox(cboAccountName1, &loanEntryCashAccounts); }

// The key that mirrorCashId returns is not needed here; saving and listing ask cashId() directly.
void frmLoanEntry::GETAccount1ID() { mirrorCashId(); }

// Reads the parties that match the text in the name box. The rows are swapped in only after the
// whole read has worked, so a failed read shows its message and leaves the earlier list.
void frmLoanEntry::LvLoadAccount() {
    try {
        const QVector<LoanPartyRow> parties = loanEntryParties(txtAccountName->text());
        QVector<TypedRow> listed;
        listed.reserve(parties.size());
        for (const LoanPartyRow& p : parties)
            listed << TypedRow{{qint64(p.id), p.name, p.drawNos, p.groupName, p.address, p.city}};
        LvAccountRows->setRows(std::move(listed));
        // A highlighted first row gives Enter in the name box something to take when no row bears
        // exactly the typed name.
        if (LvAccountRows->rowCount() > 0)
            LvAccount->setCurrentIndex(LvAccountRows->index(0, laName));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Turns the text in the name box into a party. On success the key, the holder box and the exact
// name are set and the focus goes to the rate; otherwise the focus stays in the name box for
// another try.
void frmLoanEntry::GetPickAccName() {
    const QString typed = txtAccountName->text().trimmed();
    try {
        // The listed party Enter means (the row of that name, else the highlighted row; its id
        // comes with it); else an account of any group of that name, letter case aside.
        qint64 id = 0;
        QString name;
        if (const int row = highlightedPick(typed, LvAccount, laName); row >= 0) {
            // Key and name are copied out before the box is written, since writing the name
            // refills this very list.
            id = LvAccountRows->cellInteger(row, laId);
            name = LvAccountRows->cellText(row, laName);
        }
        if (id == 0) {
            const AccountNameResult r = resolveAccountName(typed);
            // A name borne by no account or by several is not guessed at: the key stays 0 and the
            // user has to choose.
            if (r.isOne()) {
                id = r.account.id;
                name = r.account.name;
            }
        }
        if (id != 0) {
            // Without the flag the name box's handler would treat the written name as typing and
            // clear the key.
            m_settingName = true;
            txtAccountName->setText(name);
            m_settingName = false;
            m_partyId = id;
            txtAccountID->setText(QString::number(id));
            txtInerestRate->setFocus();
            fraAccount->hide();
        } else {
            txtAccountName->setFocus();
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    // Runs on every outcome, so the label agrees with m_partyId even when nothing was taken.
    GetPartyBalance();
}

void frmLoanEntry::pickListed(int row) {
    // With no row highlighted the call changes nothing.
    if (row < 0 || row >= LvAccountRows->rowCount())
        return;
    m_settingName = true;
    txtAccountName->setText(LvAccountRows->cellText(row, laName));
    m_settingName = false;
    m_partyId = LvAccountRows->cellInteger(row, laId);
    txtAccountID->setText(QString::number(m_partyId));
    fraAccount->hide();
    // Ends through the same lookup as Enter in the name box, which also moves on to the rate and
    // refreshes the balance.
    GetPickAccName();
}

// Settles a party whose name was typed but never confirmed with Enter. Unlike GetPickAccName it
// ignores the highlighted row and does not move the focus, so a name that fits no single account
// leaves the key at 0 without a message.
void frmLoanEntry::GetAccountID() {
    // A party already taken is kept; looking it up again by name could fail where two accounts
    // share that name.
    if (m_partyId != 0)
        return;
    try {
        const AccountNameResult r = resolveAccountName(txtAccountName->text());
        if (!r.isOne())
            return;
        m_settingName = true;
        txtAccountName->setText(r.account.name);
        m_settingName = false;
        m_partyId = r.account.id;
        txtAccountID->setText(QString::number(m_partyId));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    GetPartyBalance();
}

void frmLoanEntry::GetPartyBalance() {
    // Does nothing while no label is attached, so code that runs during the building may call it.
    if (m_partyBalance)
        m_partyBalance->refresh();
}

void frmLoanEntry::GetPartyBalance1() {
    if (m_cashBalance)
        m_cashBalance->refresh();
}

// Lists the vouchers of the picked day for the chosen cash or bank account, so the total is that
// account's and not the whole day's. Callers must set the picker and the account first. A failed
// read leaves the earlier rows and total standing.
void frmLoanEntry::Lv1Load() {
    try {
        const QVector<LoanDayRow> day = loanEntryDay(dtpDate->date(), cashId());
        QVector<TypedRow> rows;
        rows.reserve(day.size());
        for (const LoanDayRow& d : day) {
            TypedRow r{{d.stamp.voucherId, d.vchNo, d.partyName, d.rate, d.amount, d.remarks, d.partyId}};
            // The stamp travels with the row so that a delete can hand over the voucher as it was
            // when listed.
            keepDayStamp(r, d.stamp);
            rows << r;
        }
        Lv1Rows->setRows(std::move(rows));
        // Sums the rows held by the model, so it has to follow setRows.
        TotAmt();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLoanEntry::TotAmt() {
    if (Lv1Rows->rowCount() == 0) {
        // An empty list shows a bare 0 and not the format used for sums.
        txtTotalAmount->setText(QStringLiteral("0"));
        return;
    }
    txtTotalAmount->setText(Lv1Rows->columnTotal(leAmount).format00());
}

// ---- numbers ----

bool frmLoanEntry::alreadyrecno() {
    // True means the number may be used, in spite of the method's name. A box that is not accepted
    // ends the check before anything is looked up.
    if (!receiptNoBoxAccepted(txtVchNo))
        return false;
    // A reopened voucher would find its own number in use, so the lookup is left out while
    // changing one.
    if (updateMode())
        return true;
    try {
        const std::optional<UsedLoanNumber> used = loanNumberUsed(m_kind, Val(txtVchNo->text()));
        if (!used)
            return true;
        Msg::box(loanNumberUsedText(*used), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral(""));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    // Reached both when the number is taken and when the lookup failed: a number that could not be
    // checked is held back as well.
    txtVchNo->setFocus();
    return false;
}

// ---- save, delete, clean ----

void frmLoanEntry::cmdSave_Click() {
    // Each check shows its own message and leaves the boxes as they are, so the user can correct
    // the entry and press Save again.
    const std::optional<Amount> amount = readSaveAmount(QStringLiteral("Total Amount"));
    if (!amount)
        return;
    const std::optional<double> typedRate = readRateBox(txtInerestRate, QStringLiteral("Interest {%}"));
    if (!typedRate)
        return;
    const double rate = *typedRate;
    // Has to run before the number is checked and copied into the form, so that an emptied box of
    // a new entry takes the next number.
    numberEmptiedBox();
    if (!receiptNoBoxAccepted(txtVchNo))
        return;
    LoanEntryForm f;
    // The stamp decides between change and new entry: the loaded voucher's stamp in update mode,
    // an empty one otherwise.
    f.loaded = updateMode() ? m_loaded : VoucherStamp{};
    f.vchNoText = txtVchNo->text();
    f.date = dtpDate->date();
    f.cash = AccountPick{cashId(), cboAccountName1->currentText()};
    // Key and text go together, because the key can still be 0 when the name was typed and not
    // taken.
    f.party = AccountPick{m_partyId, txtAccountName->text()};
    f.rate = rate;
    f.amount = *amount;
    f.remarks = cboShortNarration->currentText();
    // A posting that is refused or fails gives false with its message already shown, and the typed
    // entry stays in the window.
    const bool saved = runPosting([&] {
        const qint64 id = saveLoanEntry(f);
        txtVoucherID->setText(QString::number(id));
        GETAccount1ID();
    });
    if (!saved)
        return;
    Msg::box(QStringLiteral("Loan Entry Saved Sucessfully"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    // Comes after the save so that the number proposed next takes the new voucher into account.
    // The date and the cash account are left alone, so Lv1Load below lists the day and account
    // just posted to.
    Clean();
    txtDate->setFocus();
    Lv1Load();
}

// Empties the entry but keeps the date and the cash account, so several loans of one day can be
// entered in a row.
void frmLoanEntry::Clean() {
    m_settingName = true;
    txtAccountName->clear();
    m_settingName = false;
    m_partyId = 0;
    txtAccountID->clear();
    // Clearing a box that is already empty sends no change signal, so the list is read here in any
    // case.
    LvLoadAccount();
    txtVchNo->clear();
    txtAmount->clear();
    txtInerestRate->clear();
    cboShortNarration->setEditText(QString());
    GetPartyBalance();
    // Comes last: it counts the entry as it stands as untyped, so the fields must be empty by
    // then, and it puts the next number into the box cleared above.
    backToSaveMode();
}

// Deletes the one highlighted row on the Delete key, whether ticked or not; the Delete button
// works on ticked or reopened vouchers.
void frmLoanEntry::deleteHighlighted() {
    const int row = currentTypedRow(Lv1);
    if (Lv1Rows->rowCount() == 0 || row < 0)
        return;
    // Character 13 breaks the question into lines for the number and the name.
    const QChar cr(13);
    const QString question = QStringLiteral("Are you sure to delete this entry") + cr + QStringLiteral("Entry No.: ") +
                             Lv1Rows->cellText(row, leNo) + cr + QStringLiteral("Name : ") +
                             Lv1Rows->cellText(row, leParty);
    if (Msg::box(question, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Confirm Delete")) != MsgResult::Yes)
        return;
    // Taken only after the answer, then used for the right, the delete and the test against the
    // open entry, so all three speak of the same voucher.
    const VoucherStamp s = dayStamp(Lv1Rows, row);
    if (!requireVoucherRight({s.voucherId}, Right::Delete))
        return;
    try {
        // False leaves the references alone, as connectDeleteAndClose(false) does for the Delete
        // button.
        deleteLoanVouchers({s}, false);
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
        // A refusal can mean that the listed rows are out of date, so the day is read again.
        Lv1Load();
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::info(QStringLiteral("Entry has been deleted sucessfully"));
    // The entry open in the window was the one deleted: a later update must not write it back.
    if (updateMode() && s.voucherId == m_loaded.voucherId)
        Clean();
    Lv1Load();
}

// ---- reopening ----

bool frmLoanEntry::loadEntry(qint64 voucherId) {
    // Double-click in the day list and the registered loader both arrive here; false means the
    // message has been shown and nothing was loaded.
    return reopenVoucher(voucherId, kLoanEntryKind, QStringLiteral("loan entry"));
}

// Called by reopenVoucher once the key, number, date and amount are in place; it adds the rate,
// account, party and remarks.
void frmLoanEntry::showLoadedRest(const StoredLoanVoucher& v) {
    txtInerestRate->setText(plainNumber(v.rate));
    const int cash = cboAccountName1->findData(v.cashId);
    // findData gives -1 for an account that is not in the list; setting that index would empty the
    // box.
    if (cash >= 0)
        cboAccountName1->setCurrentIndex(cash);
    txtAccountID1->setText(QString::number(v.cashId));
    // Guards the stored name as in GetPickAccName; the party's key is set after it and the balance
    // refreshed by hand, because the handler skips both.
    m_settingName = true;
    txtAccountName->setText(v.partyName);
    m_settingName = false;
    m_partyId = v.partyId;
    txtAccountID->setText(QString::number(v.partyId));
    GetPartyBalance();
    cboShortNarration->setEditText(v.remarks);
    fraAccount->hide();
    GETAccount1ID();
}

// Until this has run, a loan entry cannot be opened by its key through the voucher dispatch.
void frmLoanEntry::RegisterLoanEntryLoader() {
    registerLoader(kLoanEntryKind, kLoanEntryWindow, &frmLoanEntry::loadEntry);
}

// ---- navigation and account buttons ----

void frmLoanEntry::moveToDate(const QDate& date) {
    setPickerDate(dtpDate, date);
    // Read back from the picker and not from the argument, so the text shows the day the picker
    // really holds within its limits.
    txtDate->setText(formatDate(dtpDate->date()));
    txtDate->setFocus();
    // Reads the day from the picker, so it must follow setPickerDate.
    Lv1Load();
}

void frmLoanEntry::cmdFirst_Click() {
    try {
        // The date is looked up for the kind alone, while the day list also goes by the cash
        // account; the list can be empty on the day found if its loans belong to another account.
        if (const std::optional<QDate> d = firstLoanDate(m_kind))
            moveToDate(*d);
        else
            Msg::box(QStringLiteral("No Record Found"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLoanEntry::cmdLast_Click() {
    try {
        if (const std::optional<QDate> d = lastLoanDate(m_kind))
            moveToDate(*d);
        else
            Msg::box(QStringLiteral("No Record Found"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmLoanEntry::cmdNext_Click() {
    try {
        // Looks one calendar day ahead and no further. With loans on the 10th and the 12th, a
        // click on the 10th finds the 11th empty and the window stays where it is, without a
        // message.
        const QDate next = dtpDate->date().addDays(1);
        if (loanDayHolds(m_kind, next))
            moveToDate(next);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// 0 is the "+" button, which opens a new account under Cash-in-hand; 1 is the "..." button, which
// opens the chosen account, found by its name since the key passed is 0.
void frmLoanEntry::cmdEdit_Click(int index) {
    if (index == 0) {
        ShowAccountForCaller(QString(), QStringLiteral("Cash-in-hand"));
        return;
    }
    LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), cboAccountName1->currentText());
}

// ---- printing ----

bool frmLoanEntry::fillPrintRow() {
    // The voucher printed is the entry the window shows, saved or not; its rows replace whatever
    // another report left in Printing.
    if (!requirePrintRight({kLoanEntryKind})) {
        // Without the right the choices are of no use, so the panel goes as well.
        fraPrint->hide();
        return false;
    }
    const std::optional<Amount> typed = Amount::fromTyped(txtAmount->text());
    // Text that is no amount, a zero amount or a blank party stops the print before Printing is
    // touched.
    if (!typed || typed->isZero() || txtAccountName->text().trimmed().isEmpty()) {
        Msg::info(QStringLiteral("Nothing to print: open a saved loan entry or fill in the party and the amount."));
        return false;
    }
    const Amount amount = *typed;
    try {
        PrintingWriter w;
        // The keys are the field names the print template reads, so they must match it. A rate of
        // 12 prints as "Interest @ 12 %", while an empty rate box gives an empty text, not a
        // caption without a figure.
        w.addRow({{QStringLiteral("t1"), txtAccountName->text()},
                  {QStringLiteral("t9"), formatDate(dtpDate->date())},
                  {QStringLiteral("t17"), QStringLiteral("Receipt No.")},
                  {QStringLiteral("T10"), txtVchNo->text()},
                  {QStringLiteral("T32"), QStringLiteral("LOAN ENTRY")},
                  {QStringLiteral("T11"), QStringLiteral("Paid To : ")},
                  {QStringLiteral("T34"), cboAccountName1->currentText()},
                  {QStringLiteral("T13"), amount.format00()},
                  {QStringLiteral("M2"), amount.format00()},
                  {QStringLiteral("M4"), amount.inWords()},
                  {QStringLiteral("M3"), cboShortNarration->currentText()},
                  {QStringLiteral("T15"), txtInerestRate->text().trimmed().isEmpty()
                                              ? QString()
                                              : QStringLiteral("Interest @ %1 %").arg(txtInerestRate->text().trimmed())},
                  {QStringLiteral("T69"), login().CurrentUserName}});
        w.commit();
    } catch (const std::exception& e) {
        Msg::error(e);
        // False keeps the caller from opening a report on rows that were not written.
        return false;
    }
    return true;
}

void frmLoanEntry::cmdPreview_Click() {
    // The reason has already been shown by fillPrintRow, so nothing is added here.
    if (!fillPrintRow())
        return;
    try {
        ShowReportPreview(ReportTemplatePath(optVoucher->isChecked() ? QStringLiteral("Tran.rpt")
                                                                     : QStringLiteral("Cheque.rpt")),
                          110);
    } catch (const std::exception& e) {
        Msg::infoNo(0, QString::fromUtf8(e.what()));
    }
}

void frmLoanEntry::cmdPrint1_Click() {
    if (!fillPrintRow())
        return;
    try {
        PrintReportDirect(ReportTemplatePath(QStringLiteral("Tran.rpt")));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// ---- keys, closing ----

void frmLoanEntry::escape() {
    // The first Escape puts away the print choices and the next one closes the window.
    if (fraPrint->isVisible()) {
        fraPrint->hide();
        return;
    }
    close();
}

// Date, number and cash account are left out, so moving to another day or being offered a number
// does not count as typing. The separator keeps the boxes apart: without it a rate of 1 with
// amount 25 and a rate of 12 with amount 5 would both read "125".
QString frmLoanEntry::entrySnapshot() const {
    return QStringList{txtAccountName->text(), txtInerestRate->text(), txtAmount->text(),
                       cboShortNarration->currentText()}
        .join(QChar(0x1f));
}

// Returning true ends the key here, so the box never sees it; what is not handled falls through to
// the base class at the end.
bool frmLoanEntry::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = isEnter(k);
        // Up drops whatever was typed in the date box and shows the picker's date again.
        if (watched == txtDate && k->key() == Qt::Key_Up) {
            txtDate->setText(formatDate(dtpDate->date()));
            // The C locale keeps the day name in English, such as (Mon), whatever the system
            // language.
            lblDay->setText(QStringLiteral("(%1)").arg(QLocale::c().toString(dtpDate->date(), QStringLiteral("ddd"))));
            return true;
        }
        if (watched == cboAccountName1 && enter) {
            GETAccount1ID();
            // The list depends on the account, so it is read again once the account is confirmed.
            Lv1Load();
            txtVchNo->setFocus();
            return true;
        }
        if (watched == txtVchNo && enter) {
            // A number that is refused keeps the focus in its box, put there by alreadyrecno.
            if (alreadyrecno())
                txtAccountName->setFocus();
            return true;
        }
        if (watched == txtAccountName) {
            if (enter) {
                // Enter on an empty name does nothing; otherwise the highlighted first row would
                // be taken unasked.
                if (!txtAccountName->text().isEmpty())
                    GetPickAccName();
                return true;
            }
            if (k->key() == Qt::Key_Down) {
                // With no matching party the focus stays in the name box, since an empty list
                // offers nothing to pick.
                if (LvAccountRows->rowCount() > 0) {
                    fraAccount->show();
                    LvAccount->setFocus();
                    if (!LvAccount->currentIndex().isValid())
                        LvAccount->setCurrentIndex(LvAccountRows->index(0, laName));
                }
                return true;
            }
            if (k->key() == Qt::Key_F1) {
                if (!txtAccountName->text().isEmpty())
                    LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), txtAccountName->text());
                return true;
            }
            if (k->key() == Qt::Key_F3) {
                // the account saved there comes back into this box
                HandBack::setRoute(
                    QStringLiteral("frmAccounts"), kLoanEntryTag, this, [this] { LvLoadAccount(); },
                    [this](const QString& name) { txtAccountName->setText(name); });
                // The route has to be set before the window opens. The name comes back like typed
                // text, without m_settingName, so a changed name drops the old key and the party
                // still has to be taken.
                ShowAccountForCaller(kLoanEntryTag);
                return true;
            }
        }
        if (watched == LvAccount && enter) {
            pickListed(currentTypedRow(LvAccount));
            return true;
        }
        if (watched == txtInerestRate && enter) {
            txtAmount->setFocus();
            return true;
        }
        if (watched == txtAmount && enter) {
            // Catches a party that was typed and left by Tab or mouse without Enter, before the
            // entry goes on towards Save.
            GetAccountID();
            cboShortNarration->setFocus();
            return true;
        }
        if (watched == cboShortNarration) {
            if (enter) {
                cmdSave->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_F3) {
                ShowNarrationsFor(kLoanEntryTag);
                return true;
            }
        }
        if (watched == Lv1 && k->key() == Qt::Key_Delete) {
            deleteHighlighted();
            return true;
        }
    } else if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        offerNextNumber(watched, reason);
        // isHidden tells whether the list itself was put away; isVisible would also be false while
        // the whole window is not yet shown.
        if (watched == txtAccountName && fraAccount->isHidden()) {
            fraAccount->show();
            growFrameToFit(this);
        } else if (watched == cboAccountName1 && reason != Qt::PopupFocusReason) {
            // Closing the popup gives the focus back with the popup reason, which is excluded
            // above; otherwise the list would drop open again each time it closed.
            cboAccountName1->showPopup();
        }
    } else if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the popup also takes the focus from the box; the balance waits until the box is
        // really left.
        if (watched == cboAccountName1 && reason != Qt::PopupFocusReason)
            GetPartyBalance1();
        else if (watched == dtpDate)
            txtDate->setText(formatDate(dtpDate->date()));
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
