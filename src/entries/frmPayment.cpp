#include "entries/frmPayment.h"

#include "app/AccountFollow.h"
#include "app/Captions.h"
#include "app/EntryGuard.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "data/VoucherNumber.h"
#include "entries/PaymentEntry.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "masters/AccountLoader.h"
#include "masters/BalanceLabel.h"
#include "masters/HandBack.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"
#include "platform/XlsxReader.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace hv {

namespace {

const QString kPaymentWindow = QStringLiteral("frmPayment");
const QString kSpaymentTag = QStringLiteral("SPAYMENT");

// Columns of Lvw1.
enum PaymentColumn { pcId = 0, pcDC = 1, pcAccount = 2, pcDebit = 3, pcCredit = 4, pcNarration = 5 };

// The "##.00" form of the totals: two decimals, no leading zero (".50", "1500.00").
// The lines' columns: the account's key (hidden), the side, the account, the amount under its
// side, the short narration. The totals and the save read the cells' values, never their texts.
QVector<TypedColumn> pyLineColumns() {
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    return {{"ID", 0, left, CellKind::Integer},
            {"DC", 1399, Qt::AlignCenter},
            {"Account Name", 5000, left},
            {"Debit", 2000, right, CellKind::Amount00},
            {"Credit", 2000, right, CellKind::Amount00},
            {"Short Narration", 2500, left}};
}
// A row loaded from a stored line holds that line's key (0 for a line typed here), also while it is
// taken out to edit and put back: the save continues the stored line under it.
constexpr int kPyLineKeyRole = Qt::UserRole + 30;
TypedRow pyLineRow(qint64 accountId, bool debit, const QString& name, Amount amount, const QString& narration,
                   qint64 lineKey = 0) {
    TypedRow row{{accountId, debit ? QStringLiteral("D") : QStringLiteral("C"), name,
                  debit ? TypedCell(amount) : TypedCell(), debit ? TypedCell() : TypedCell(amount), narration}};
    if (lineKey != 0)
        row.roles.insert(kPyLineKeyRole, lineKey);
    return row;
}
qint64 pyLineKey(const TypedListModel* lines, int row) {
    return lines->row(row).roles.value(kPyLineKeyRole).toLongLong();
}
bool pyLineDebit(const TypedListModel* lines, int row) {
    return lines->cellText(row, pcDC) == QLatin1String("D");
}
Amount pyLineAmount(const TypedListModel* lines, int row) {
    return lines->cellAmount(row, pyLineDebit(lines, row) ? pcDebit : pcCredit);
}
void pyAppendLine(TypedListModel* lines, TypedRow line) {
    QVector<TypedRow> rows = lines->rows();
    rows << std::move(line);
    lines->setRows(std::move(rows));
}
void pyRemoveLine(TypedListModel* lines, int row) {
    QVector<TypedRow> rows = lines->rows();
    rows.removeAt(row);
    lines->setRows(std::move(rows));
}
struct PyTotals {
    Amount debit, credit;
};
PyTotals pyTotals(const TypedListModel* lines) {
    PyTotals t;
    for (int i = 0; i < lines->rowCount(); ++i)
        (pyLineDebit(lines, i) ? t.debit : t.credit) += pyLineAmount(lines, i);
    return t;
}

QString paymentTotalText(Amount value) {
    QString s = value.format00();
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<const QKeyEvent*>(event)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

frmPayment::FileChooser& paymentFileChooser() {
    static frmPayment::FileChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

}  // namespace

void frmPayment::setFileChooser(FileChooser chooser) {
    paymentFileChooser() = chooser ? std::move(chooser) : [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
}

frmPayment::frmPayment(QWidget* parent) : QWidget(parent) {
    setObjectName(kPaymentWindow);
    setWindowTitle(header());
    buildUi();
    WindowKeys::install(this, [this] { escape(); });
    EntryGuard::install(this, [this] { return entrySnapshot() != m_cleanEntry; });

    // Opening, in order: the side, the stripes, the dates, the numbering mode.
    cboDC->setCurrentIndex(0);
    PaintListViewStripes(Lvw1, kWhite, kRestColor);
    datepickaa({dtpDate});
    // The kind is written after the window opens, so the last date "of the kind" is that of no
    // kind yet: today.
    datepicker(DateTargets{{dtpDate}, {{txtDate, dtpDate}}}, {entryKind()});
    GetVchNumber();
    loadnarration();

    // An account created with F3 comes back into the account box.
    HandBack::setRoute(QStringLiteral("frmAccounts"), kSpaymentTag, this, [this] { cboLoadAccount(); },
                       [this](const QString& name) { cboAccountName->setEditText(name); });
    // Accounts saved elsewhere: the account list read again, the name in the box and the lines
    // entered showing a renamed account's new name (the lines keep their accounts by key).
    followAccountSaves(this, {cboAccountName}, [this](const QVector<AccountRename>& renames) {
        cboLoadAccount();
        showRenamedAccounts(Lvw1Rows, pcId, pcAccount, renames);
        GetPartyBalance();  // the balance of the account as the box now names it
    }, [this] { markEntryClean(); });
    markEntryClean();
}

void frmPayment::buildUi() {
    resize(pxFromTwips(13500), pxFromTwips(8400));

    lblHeader = named(new QLabel(header(), this), "lblHeader");
    QFont hf = lblHeader->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 6);
    lblHeader->setFont(hf);
    lblImport = named(new QLabel(QStringLiteral("Import Excel"), this), "lblImport");
    lblImport->setCursor(Qt::PointingHandCursor);

    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new DateBox(this), "dtpDate");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cboDC = named(new QComboBox(this), "cboDC");
    cboDC->addItems({QStringLiteral("D"), QStringLiteral("C")});
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setEditable(true);
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtAmount->setAlignment(Qt::AlignRight);
    cboShortNarration = named(new QComboBox(this), "cboShortNarration");
    cboShortNarration->setEditable(true);
    cboShortNarration->setInsertPolicy(QComboBox::NoInsert);
    lblBalance = named(new QLabel(this), "lblBalance");

    Lvw1 = named(new QTreeView(this), "Lvw1");
    Lvw1Rows = new TypedListModel(pyLineColumns(), Lvw1);
    setUpTypedList(Lvw1, Lvw1Rows);
    Lvw1->header()->setStretchLastSection(true);

    txtTotalDrAmount = named(new QLineEdit(this), "txtTotalDrAmount");
    txtTotalCrAmount = named(new QLineEdit(this), "txtTotalCrAmount");
    for (QLineEdit* t : {txtTotalDrAmount, txtTotalCrAmount}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
    }
    txtLongNarration = named(new QLineEdit(this), "txtLongNarration");
    txtLongNarration->setMaxLength(250);
    // The largest amount shows whole in the amount box, the totals and the amount columns.
    fitLargestAmount({txtAmount, txtTotalDrAmount, txtTotalCrAmount});
    fitLargestAmount(Lvw1, {pcDebit, pcCredit});

    cmdSave = named(new QPushButton(kSaveCaption, this), "cmdSave");
    cmDelete = named(new QPushButton(QStringLiteral("De&lete"), this), "cmDelete");
    cmDelete->hide();
    cmdclose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdclose");

    Frame2 = named(new QFrame(this), "Frame2");
    txtTranType = named(new QLineEdit(Frame2), "txtTranType");
    txtVoucherID = named(new QLineEdit(Frame2), "txtVoucherID");
    txtAccountID = named(new QLineEdit(Frame2), "txtAccountID");
    auto* hidden = new QHBoxLayout(Frame2);
    hidden->addWidget(txtTranType);
    hidden->addWidget(txtVoucherID);
    hidden->addWidget(txtAccountID);
    Frame2->hide();

    fraImport = named(new QGroupBox(QStringLiteral("EXCEL DATA IMPORT UTILITY"), this), "fraImport");
    cmdSelectExcelFile = named(new QPushButton(QStringLiteral("Select Excel File"), fraImport), "cmdSelectExcelFile");
    txtPath = named(new QLineEdit(fraImport), "txtPath");
    txtFromRow = named(new QLineEdit(fraImport), "txtFromRow");
    txtToRow = named(new QLineEdit(fraImport), "txtToRow");
    cmdImport = named(new QPushButton(QStringLiteral("&Import Data"), fraImport), "cmdImport");
    cmdCloseImport = named(new QPushButton(QStringLiteral("X"), fraImport), "cmdCloseImport");
    auto* imp = new QGridLayout(fraImport);
    imp->addWidget(cmdSelectExcelFile, 0, 0);
    imp->addWidget(txtPath, 0, 1, 1, 3);
    imp->addWidget(cmdCloseImport, 0, 4);
    imp->addWidget(new QLabel(QStringLiteral("From Row No."), fraImport), 1, 0);
    imp->addWidget(txtFromRow, 1, 1);
    imp->addWidget(new QLabel(QStringLiteral("To Row No."), fraImport), 1, 2);
    imp->addWidget(txtToRow, 1, 3);
    imp->addWidget(cmdImport, 1, 4);
    fraImport->hide();

    // Layout: header, head fields, the line being entered, the lines, totals and buttons.
    auto* top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(lblImport);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 0);
    head->addWidget(txtDate, 0, 1);
    head->addWidget(dtpDate, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Vch No."), this), 0, 3);
    head->addWidget(txtVchNo, 0, 4);
    head->setColumnStretch(5, 1);

    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("DC"), this), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Account Name"), this), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("Short Narration"), this), 0, 3);
    entry->addWidget(cboDC, 1, 0);
    entry->addWidget(cboAccountName, 1, 1);
    entry->addWidget(txtAmount, 1, 2);
    entry->addWidget(cboShortNarration, 1, 3);
    entry->addWidget(lblBalance, 2, 1);
    entry->setColumnStretch(1, 3);
    entry->setColumnStretch(3, 2);

    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("Long Narration [F4]"), this), 0, 0);
    totals->addWidget(txtLongNarration, 1, 0);
    totals->addWidget(new QLabel(QStringLiteral("Debit Total"), this), 0, 1);
    totals->addWidget(txtTotalDrAmount, 1, 1);
    totals->addWidget(new QLabel(QStringLiteral("Credit Total"), this), 0, 2);
    totals->addWidget(txtTotalCrAmount, 1, 2);
    totals->setColumnStretch(0, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmDelete);
    buttons->addWidget(cmdclose);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(fraImport);
    main->addLayout(head);
    main->addLayout(entry);
    main->addWidget(Lvw1, 1);
    main->addLayout(totals);
    main->addLayout(buttons);
    main->addWidget(Frame2);

    setTabOrder(txtDate, txtVchNo);
    setTabOrder(txtVchNo, cboDC);
    setTabOrder(cboDC, cboAccountName);
    setTabOrder(cboAccountName, txtAmount);
    setTabOrder(txtAmount, cboShortNarration);
    setTabOrder(cboShortNarration, Lvw1);
    setTabOrder(Lvw1, txtLongNarration);
    setTabOrder(txtLongNarration, cmdSave);

    // Every entry box turns white with the focus; the account and narration boxes also drop
    // their lists down.
    FocusColors::install({txtDate, txtVchNo, cboDC, txtAmount}, kRestColor, kWhite, false);
    FocusColors::install({cboAccountName, cboShortNarration}, kRestColor, kWhite, true);
    CompleteTypedDate(txtDate, dtpDate, txtVchNo, YearRule::ShortText);
    for (QObject* o : std::initializer_list<QObject*>{txtVchNo, cboDC, cboAccountName, txtAmount, cboShortNarration,
                                                      txtLongNarration, Lvw1, dtpDate, lblImport})
        o->installEventFilter(this);

    // F4, from any box of the window, goes to the long narration its caption names.
    auto* longNarration = new QShortcut(QKeySequence(Qt::Key_F4), this);
    longNarration->setContext(Qt::WidgetWithChildrenShortcut);
    connect(longNarration, &QShortcut::activated, this, [this] {
        closeOpenPopup();
        txtLongNarration->setFocus(Qt::ShortcutFocusReason);
        txtLongNarration->selectAll();
    });

    connect(cmdSave, &QPushButton::clicked, this, &frmPayment::cmdSave_Click);
    connect(cmDelete, &QPushButton::clicked, this, &frmPayment::cmDelete_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmPayment::escape);
    connect(cmdSelectExcelFile, &QPushButton::clicked, this, &frmPayment::cmdSelectExcelFile_Click);
    connect(Lvw1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Lvw1_DblClick(index.row());
    });
    // The id always belongs to the name in the box: a changed name drops it until it is resolved.
    // The balance follows the account the box names at once: typed, picked, or a line taken back.
    m_balance = BalanceLabel::attach(lblBalance, BalanceForm::Equals, dtpDate, [this]() -> qint64 {
        try {
            const std::optional<NamedAccount> account = accountByName(cboAccountName->currentText());
            return account ? account->id : 0;
        } catch (const std::exception& e) {
            Msg::error(e);
            return 0;
        }
    });
    connect(cboAccountName, &QComboBox::editTextChanged, txtAccountID, [this] {
        txtAccountID->clear();
        GetPartyBalance();
    });
}

QString frmPayment::header() const { return m_kind ? m_kind->toUpper() : QStringLiteral("PAYMENT"); }

void frmPayment::showKind(const QString& kind) {
    m_kind = kind;
    txtTranType->setText(kind);
    setWindowTitle(header());
    lblHeader->setText(header());
}

void frmPayment::setKind(const QString& kind) {
    showKind(kind);
    loadnarration();
    cmdSave->setEnabled(true);
}

bool frmPayment::switchKind(const QString& kind) {
    // The same kind again (a journal pre-filled by a caller, the menu chosen twice) keeps the
    // lines; another kind starts a clean entry, after asking when one is being typed.
    if (kind != entryKind()) {
        if (EntryGuard* guard = EntryGuard::of(this); guard && !guard->mayDiscard())
            return false;
        startCleanEntry();
    }
    setKind(kind);
    return true;
}

void frmPayment::startCleanEntry() {
    Clear();
    cboDC->setCurrentIndex(0);
    cboAccountName->clear();
    txtAccountID->clear();
    txtAmount->clear();
    cboShortNarration->setEditText(QString());
    txtLongNarration->clear();
    GetPartyBalance();
    txtVoucherID->clear();
    txtVchNo->clear();
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    m_loaded = {};
    cmDelete->hide();
    markEntryClean();
}

QString frmPayment::entrySnapshot() const {
    // What the user typed that a close would lose: the lines, the line being entered (the
    // account box is filled by the window itself) and the long narration.
    QStringList parts;
    for (int i = 0; i < Lvw1Rows->rowCount(); ++i)
        for (int c = 0; c < Lvw1Rows->columnCount(); ++c)
            parts << Lvw1Rows->cellText(i, c);
    parts << txtAmount->text() << cboShortNarration->currentText() << txtLongNarration->text();
    return parts.join(QChar(0x1f));
}

void frmPayment::markEntryClean() { m_cleanEntry = entrySnapshot(); }

// ---- lines and totals ----

void frmPayment::DebotTotal() {
    if (Lvw1Rows->rowCount() == 0) {
        txtTotalDrAmount->setText(QStringLiteral("0"));
        txtTotalCrAmount->setText(QStringLiteral("0"));
        return;
    }
    const PyTotals t = pyTotals(Lvw1Rows);
    txtTotalDrAmount->setText(paymentTotalText(t.debit));
    txtTotalCrAmount->setText(paymentTotalText(t.credit));
}

void frmPayment::cboLoadAccount() {
    if (!cboAccountName || !cboDC)
        return;
    const QString held = cboAccountName->currentText();
    const QString heldId = txtAccountID->text();  // the account of the name held, as it was
    try {
        const QStringList names = paymentAccountNames(header(), cboDC->currentText());
        {
            const QSignalBlocker quiet(cboAccountName);
            cboAccountName->clear();
            cboAccountName->addItems(names);
            cboAccountName->setCurrentIndex(-1);
            cboAccountName->setEditText(held);
        }
        txtAccountID->setText(heldId);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

bool frmPayment::GetAccountID() {
    txtAccountID->clear();
    try {
        const std::optional<NamedAccount> account = accountByName(cboAccountName->currentText());
        if (!account)
            return false;
        txtAccountID->setText(QString::number(account->id));
        return true;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
}

void frmPayment::GetPartyBalance() {
    // A name that is no account's has no balance to show.
    if (m_balance)
        m_balance->refresh();
}

bool frmPayment::loadnarration() {
    const QString kind = paymentKindOfHeader(header());
    const QString typed = cboShortNarration->currentText();
    try {
        const QStringList names = kind.isEmpty() ? QStringList() : paymentNarrations(kind);
        cboShortNarration->clear();
        cboShortNarration->addItems(names);
        cboShortNarration->setEditText(typed);
        m_narrationFailed = false;
        return true;
    } catch (const std::exception& e) {
        m_narrationFailed = true;
        Msg::error(e);
        return false;
    }
}

bool frmPayment::chkAlreadyParty() {
    const QString name = cboAccountName->currentText();
    const QString side = cboDC->currentText();
    for (int i = 0; i < Lvw1Rows->rowCount(); ++i) {
        if (Lvw1Rows->cellText(i, pcAccount) == name && Lvw1Rows->cellText(i, pcDC) != side) {
            Msg::info(QStringLiteral("Same account cannot be debited and credited in a single voucher"));
            cboAccountName->setFocus();
            return false;
        }
    }
    return true;
}

bool frmPayment::Add() {
    m_lineRefused = false;
    if (txtAmount->text().trimmed().isEmpty()) {
        txtAmount->setFocus();
        return false;
    }
    if (!chkAlreadyParty())
        return false;
    // The line goes to the account its name stands for, or nowhere.
    const QString name = cboAccountName->currentText();
    std::optional<NamedAccount> account;
    try {
        account = accountByName(name);
    } catch (const std::exception& e) {
        Msg::error(e);
        m_lineRefused = true;
        return false;
    }
    if (!account) {
        txtAccountID->clear();
        Msg::exclamation(QStringLiteral("No account is named \"%1\".\nChoose an account from the list, or create it "
                                        "with F3.")
                             .arg(name));
        cboAccountName->setFocus();
        m_lineRefused = true;
        return false;
    }
    const std::optional<Amount> typed = readAmountBox(txtAmount, QStringLiteral("Amount"), false);
    if (!typed) {
        m_lineRefused = true;
        return false;
    }
    const Amount amount = *typed;
    if (amount.sign() < 0 || amount.isZero()) {
        Msg::exclamation(amount.isZero() ? QStringLiteral("The amount of a line cannot be 0.00: type the amount.")
                                         : QStringLiteral("The amount of a line cannot be negative."));
        txtAmount->setFocus();
        txtAmount->selectAll();
        m_lineRefused = true;
        return false;
    }
    txtAccountID->setText(QString::number(account->id));
    const bool debit = cboDC->currentText() == QLatin1String("D");
    pyAppendLine(Lvw1Rows, pyLineRow(account->id, debit, name, amount, cboShortNarration->currentText(), m_editedKey));
    m_editedKey = 0;
    cboShortNarration->setEditText(QString());
    txtAmount->clear();
    cmdSave->setEnabled(true);  // a new voucher is being entered
    return true;
}

bool frmPayment::takeJournal(const JournalHandOver& journal) {
    // A journal handed over is an entry of its own, never part of a voucher reopened here: that
    // voucher stands saved as it is shown and is put away for a new entry, after the question a
    // close asks when the user changed it (No keeps it, changes and all, and takes nothing).
    if (m_mode == EntryMode::Update) {
        if (EntryGuard* guard = EntryGuard::of(this); guard && !guard->mayDiscard())
            return false;
        startCleanEntry();
    }
    for (const VoucherLine& l : journal.lines)
        addLine(l);
    setPickerDate(dtpDate, journal.dated);
    txtDate->setText(formatDate(journal.dated));
    DebotTotal();
    txtDate->setFocus();
    GetVchNo();
    return true;
}

void frmPayment::addLine(const VoucherLine& line) {
    pyAppendLine(Lvw1Rows, pyLineRow(line.accountId, line.debit, line.accountName, line.amount, QString()));
}

void frmPayment::cboAccountName_Enter() {
    txtAmount->setFocus();
    const PyTotals t = pyTotals(Lvw1Rows);
    txtAmount->setText((t.debit - t.credit).abs().plain());
    txtAmount->selectAll();
    GetPartyBalance();
}

void frmPayment::cboShortNarration_Enter() {
    Add();
    if (m_lineRefused)
        return;  // the message put the focus where the fault is
    DebotTotal();
    if (const int n = Lvw1Rows->rowCount(); n > 0) {
        const bool lastDebit = pyLineDebit(Lvw1Rows, n - 1);
        cboDC->setCurrentIndex(cboDC->findText(lastDebit ? QStringLiteral("C") : QStringLiteral("D")));
    }
    if (const PyTotals t = pyTotals(Lvw1Rows); t.debit == t.credit)
        cmdSave->setFocus();
    else
        cboDC->setFocus();
}

void frmPayment::Lvw1_DblClick(int row) {
    if (row < 0 || row >= Lvw1Rows->rowCount())
        return;
    const QString side = Lvw1Rows->cellText(row, pcDC);
    cboDC->setCurrentIndex(qMax(0, cboDC->findText(side)));
    cboLoadAccount();
    cboAccountName->setEditText(Lvw1Rows->cellText(row, pcAccount));
    txtAccountID->setText(Lvw1Rows->cellText(row, pcId));
    txtAmount->setText(Lvw1Rows->cellText(row, side == QLatin1String("D") ? pcDebit : pcCredit));
    cboShortNarration->setEditText(Lvw1Rows->cellText(row, pcNarration));
    // Put back with Enter, the line keeps its key (and so what the bank cleared on it).
    m_editedKey = pyLineKey(Lvw1Rows, row);
    pyRemoveLine(Lvw1Rows, row);
    DebotTotal();
}

void frmPayment::deleteSelectedLine() {
    const QModelIndex current = Lvw1->currentIndex();
    if (!current.isValid() || !Lvw1->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return;
    pyRemoveLine(Lvw1Rows, current.row());
    DebotTotal();
}

void frmPayment::Clear() {
    Lvw1Rows->clear();
    m_editedKey = 0;
    txtTotalDrAmount->clear();
    txtTotalCrAmount->clear();
    // the long narration belongs to the voucher just saved or cleared, not to the next one
    txtLongNarration->clear();
}

// ---- numbering, save and delete ----

void frmPayment::GetVchNumber() {
    try {
        m_numberingMode = ReadNumberingMode(companyDb(), NumberingColumnFor(VchNoVariant::JournalWindow, QString()));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmPayment::GetVchNo() {
    const QString kind = paymentKindOfHeader(header());
    if (kind.isEmpty())
        return;
    try {
        if (const std::optional<double> n = ::hv::GetVchNo(companyDb(), VchNoVariant::JournalWindow, kind, m_numberingMode))
            txtVchNo->setText(plainNumber(*n));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmPayment::Getida() {
    try {
        txtVoucherID->setText(QString::number(VoucherPosting::nextVoucherId()));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmPayment::cmdSave_Click() {
    if (!cmdSave->isEnabled())
        return;
    const qint64 replaced = m_mode == EntryMode::Update ? m_loaded.voucherId : 0;
    if (!requireSaveRight(entryKind(), replaced))
        return;
    if (const PyTotals t = pyTotals(Lvw1Rows); t.debit != t.credit) {
        Msg::info(VoucherPosting::unbalancedText());
        return;
    }
    if (Lvw1Rows->rowCount() == 0) {
        Msg::info(VoucherPosting::emptyText(), VoucherPosting::notSavedTitle());
        return;
    }
    const bool update = m_mode == EntryMode::Update;
    VoucherHead head;
    head.voucherId = update ? m_loaded.voucherId : 0;
    head.loaded = m_loaded;
    head.transactionType = entryKind();
    head.vchNo = Val(txtVchNo->text());
    head.entryDate = dtpDate->date();
    head.longNarration = txtLongNarration->text();
    head.userId = login().CurrentUserID;
    head.userName = login().CurrentUserName;
    QVector<VoucherLine> lines;
    for (int i = 0; i < Lvw1Rows->rowCount(); ++i) {
        VoucherLine line;
        line.accountId = Lvw1Rows->cellInteger(i, pcId);
        line.accountName = Lvw1Rows->cellText(i, pcAccount);
        line.debit = pyLineDebit(Lvw1Rows, i);
        line.amount = pyLineAmount(Lvw1Rows, i);
        line.shortNarration = Lvw1Rows->cellText(i, pcNarration);
        line.lineKey = pyLineKey(Lvw1Rows, i);
        lines.append(line);
    }
    try {
        const qint64 id = VoucherPosting::save(head, lines);
        txtVoucherID->setText(QString::number(id));
    } catch (const PostingRefused& e) {
        const bool nothing =
            e.message() == VoucherPosting::emptyText() || e.message() == VoucherPosting::noAmountText();
        Msg::info(e.message(), nothing ? VoucherPosting::notSavedTitle() : QString());
        return;
    } catch (const DbError& e) {
        Msg::box(e.message() + QStringLiteral(" \n"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        return;
    } catch (const std::exception& e) {
        Msg::box(QString::fromUtf8(e.what()) + QStringLiteral(" \n"), MsgButtons::Ok, MsgIcon::Information,
                 QStringLiteral(""));
        return;
    }
    Msg::box(entryKind() + QStringLiteral(" Entry Saved"), MsgButtons::Ok, MsgIcon::Information,
             QStringLiteral(""));
    Clear();
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    m_loaded = {};
    markEntryClean();
    txtDate->setFocus();
}

void frmPayment::cmDelete_Click() {
    // Only a reopened voucher is deleted: after a save or a delete the key box holds a voucher
    // that is no longer shown.
    if (m_mode != EntryMode::Update) {
        Msg::info(QStringLiteral("Open a saved voucher from the register to delete it."));
        return;
    }
    if (!requireVoucherRight({m_loaded.voucherId}, Right::Delete))
        return;
    if (!Msg::yesNo(QStringLiteral("Are You To Delete Entry"), QStringLiteral("Sale")))
        return;
    try {
        VoucherPosting::remove(m_loaded);
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
        return;
    } catch (const DbError& e) {
        Msg::box(e.message());
        return;
    } catch (const std::exception& e) {
        Msg::box(QString::fromUtf8(e.what()));
        return;
    }
    Msg::info(entryKind() + QStringLiteral(" Delete Sucessfully"));
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    m_loaded = {};
    Clear();
    markEntryClean();
    txtDate->setFocus();
}

// ---- reopening ----

void frmPayment::loadFailed(const QString& message) {
    failedLoad();
    Msg::info(message);
}

void frmPayment::failedLoad() {
    Clear();
    txtVoucherID->clear();
    txtVchNo->clear();
    txtLongNarration->clear();
    cmdSave->setText(kSaveCaption);
    m_mode = EntryMode::New;
    m_loaded = {};
    cmdSave->setEnabled(false);
    cmDelete->hide();
    markEntryClean();
}

bool frmPayment::loadVoucher(qint64 voucherId) {
    StoredVoucher v;
    try {
        v = readStoredVoucher(voucherId);
    } catch (const DbError& e) {
        failedLoad();
        Msg::info(QStringLiteral("Error %1\r %2").arg(e.number()).arg(e.message()));
        return false;
    } catch (const std::exception& e) {
        failedLoad();
        Msg::info(QStringLiteral("Error 0\r %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    // The picker refuses a date outside the financial year; the voucher would then be saved
    // again under another date than the one shown.
    if (!v.entryDate.isValid() || v.entryDate < dtpDate->minimumDate() || v.entryDate > dtpDate->maximumDate()) {
        failedLoad();
        Msg::info(QStringLiteral("Error 0\r The date of voucher %1 (%2) lies outside the financial year")
                      .arg(voucherId)
                      .arg(v.entryDate.isValid() ? formatDate(v.entryDate) : QStringLiteral("none")));
        return false;
    }
    QVector<TypedRow> listed;
    for (const StoredVoucherLine& line : v.lines) {
        TypedRow row = pyLineRow(line.accountId, line.dc == QLatin1String("D"), line.accountName, line.amount,
                                 line.shortNarration, line.lineKey);
        row.cells[pcDC] = line.dc;  // the side as stored
        listed << std::move(row);
    }
    Lvw1Rows->setRows(std::move(listed));
    txtVoucherID->setText(QString::number(v.voucherId));
    m_loaded = v.stamp;
    setPickerDate(dtpDate, v.entryDate);
    txtDate->setText(formatDate(v.entryDate));
    txtVchNo->setText(plainNumber(v.vchNo));
    showKind(v.transactionType);
    txtLongNarration->setText(v.longNarration);
    cmdSave->setText(kUpdateCaption);
    m_mode = EntryMode::Update;
    cmdSave->setEnabled(true);
    cmDelete->show();
    DebotTotal();
    loadnarration();
    markEntryClean();
    return true;
}

// ---- the Excel frame and closing ----

void frmPayment::cmdSelectExcelFile_Click() {
    const QString path = paymentFileChooser()(this, QStringLiteral("Select Only Excel File"),
                                              QStringLiteral("Apps (*.xls);;All files (*.*)"));
    if (path.isEmpty())
        return;
    txtPath->setText(path);
    // The rows in use of the workbook's first sheet; a file that cannot be read ends the step
    // without a message.
    try {
        const int rows = readFirstSheet(path).usedRows();
        txtToRow->setText(QString::number(rows));
        txtFromRow->setText(QStringLiteral("2"));
    } catch (const XlsxError&) {
    }
}

void frmPayment::escape() {
    if (fraImport->isVisible()) {
        fraImport->hide();
        return;
    }
    close();
}

// ---- keys and events ----

bool frmPayment::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (isEnterKey(event)) {
        if (watched == txtVchNo) {
            cboDC->setFocus();
            return true;
        }
        if (watched == cboDC) {
            cboLoadAccount();
            cboAccountName->setFocus();
            return true;
        }
        if (watched == cboAccountName) {
            cboAccountName_Enter();
            return true;
        }
        if (watched == txtAmount) {
            cboShortNarration->setFocus();
            return true;
        }
        if (watched == cboShortNarration) {
            cboShortNarration_Enter();
            return true;
        }
        if (watched == txtLongNarration) {
            cmdSave->setFocus();
            return true;
        }
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == cboAccountName && key == Qt::Key_F3) {
            ShowAccountForCaller(kSpaymentTag);
            return true;
        }
        if (watched == Lvw1 && key == Qt::Key_Delete) {
            deleteSelectedLine();
            return true;
        }
    } else if (type == QEvent::FocusIn) {
        if (watched == txtVchNo && m_mode == EntryMode::New)
            GetVchNo();
        else if (watched == cboShortNarration)
            cboShortNarration->view()->setMinimumWidth(cboShortNarration->width() * 3 / 2);
        else if (watched == cboAccountName && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            cboLoadAccount();  // a click, not Enter on DC: the list of the side in view
    } else if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == cboAccountName && reason != Qt::PopupFocusReason)
            GetAccountID();
        else if (watched == dtpDate)
            txtDate->setText(formatDate(dtpDate->date()));
    } else if (type == QEvent::MouseButtonRelease && watched == lblImport) {
        fraImport->show();
        cmdSelectExcelFile->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPayment::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The standard narrations are read again whenever the window comes to the front; a refill
    // that failed is not retried here, so that its error box does not come back endlessly.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_narrationFailed)
        loadnarration();
}

// ---- callers ----

frmPayment* ShowPaymentWindow(const QString& kind) {
    if (!requireKindRight(kind, Right::View))
        return nullptr;
    frmPayment* w = showWindow<frmPayment>(kPaymentWindow);
    return w->switchKind(kind) ? w : nullptr;
}

bool handJournalOver(const JournalHandOver& journal) {
    frmPayment* p = ShowPaymentWindow(QStringLiteral("Journal"));
    return p && p->takeJournal(journal);
}

void LoadPaymentForUpdate(const QString& key) {
    bool ok = false;
    const double value = key.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        // The window comes to the front all the same and shows why nothing was loaded.
        showWindow<frmPayment>(kPaymentWindow)->loadFailed(QStringLiteral("Error 13\r Type mismatch"));
        return;
    }
    LoadPaymentForUpdate(static_cast<qint64>(std::floor(value)));
}

void LoadPaymentForUpdate(qint64 voucherId) {
    if (!requireVoucherRight({voucherId}, Right::View))
        return;
    // The window comes to the front, also when it was open behind the list that reopens the
    // voucher, so the user sees what the double-click did.
    frmPayment* w = showWindow<frmPayment>(kPaymentWindow);
    w->loadVoucher(voucherId);
}

void RegisterPaymentLoaders() {
    const auto loader = [](qint64 voucherId, const VoucherKind&) { LoadPaymentForUpdate(voucherId); };
    registerVoucherLoader(QStringLiteral("Payment"), std::nullopt, loader);
    registerVoucherLoader(QStringLiteral("Receipt"), std::nullopt, loader);
    registerVoucherLoader(QStringLiteral("Contra"), std::nullopt, loader);
    registerVoucherLoader(QStringLiteral("Journal"), QString(), loader);
}

}  // namespace hv
