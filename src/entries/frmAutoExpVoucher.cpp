/*
 * Builds the window for an expense series and carries the series from generation to posting.
 * cmdGenerate_Click checks the typed boxes, has generateExpenseSeries make the entries and puts
 * them with their total lines into Lv1Rows; cmdSave_Click reads the entries back out of that model
 * and hands them to saveExpenseSeries. Lv1Rows is the one place an unsaved series lives, so a row
 * removed there is not posted, and the closing guard goes by its row count. A row is an entry only
 * when its serial cell holds an integer. The event filter adds the Enter chain, the F3 and 0 keys
 * and the focus colour.
 */
#include "entries/frmAutoExpVoucher.h"

#include "app/AccountFollow.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/EntryGuard.h"
#include "app/WindowKeys.h"
#include "data/AccountGroups.h"
#include "entries/ExpenseSeries.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountLoader.h"
#include "masters/AccountStore.h"
#include "masters/HandBack.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {
// These positions must match the order of aevColumns and of the cells cmdGenerate_Click puts in a
// row, since cmdSave_Click picks cells out by them.
enum AevColumn { AevId = 0, AevSerial, AevDate, AevNarration, AevAmount };
// Built once, at the first call, and shared by the model and the width sum in the constructor.
// Widths are in twips; the key column has width 0.
const QVector<TypedColumn>& aevColumns() {
    static const QVector<TypedColumn> columns = {
        {"VoucherID", 0, Qt::AlignLeft, CellKind::Integer},
        {"S.N", 1000, Qt::AlignCenter, CellKind::Integer},
        {"Date", 2300, Qt::AlignLeft, CellKind::Date},
        {"Narration", 8200, Qt::AlignLeft},
        {"Amount", 2800, Qt::AlignRight, CellKind::Amount00},
    };
    return columns;
}
// As an OLE colour the bytes run blue, green, red: 12640511 is hex C0E0FF, so red 255, green 224
// and blue 192.
constexpr quint32 kAevFocusColour = 12640511;  // a pale orange
}  // namespace

frmAutoExpVoucher::frmAutoExpVoucher(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("AUTO EXP. VOUCHER"));
    auto* root = new QVBoxLayout(this);
    lblHeader = named(new QLabel(QStringLiteral("AUTO EXP. VOUCHER "), this), "lblHeader");
    QFont hf = lblHeader->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    lblHeader->setFont(hf);
    root->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    root->addLayout(grid);
    int row = 0;
    // Puts a caption and its field in the next grid row and moves `row` on, which it holds by
    // reference. An extra widget shares column 1 with the field. Rows built by hand below must
    // step `row` themselves, or the next one lands on top of them.
    const auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(field);
            h->addWidget(extra);
            h->addStretch();
            grid->addLayout(h, row, 1);
        } else {
            grid->addWidget(field, row, 1, Qt::AlignLeft);
        }
        ++row;
    };

    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(4000));
    cmdEdit[0] = named(new QToolButton(this), "cmdEdit0");
    cmdEdit[0]->setText(QStringLiteral("+"));
    cmdEdit[0]->setToolTip(QStringLiteral("New account"));
    cmdEdit[1] = named(new QToolButton(this), "cmdEdit1");
    cmdEdit[1]->setText(QStringLiteral("..."));
    cmdEdit[1]->setToolTip(QStringLiteral("Edit the account"));
    {
        // Laid out by hand because addRow takes one extra widget and this row has two buttons.
        auto* h = new QHBoxLayout;
        h->addWidget(cboAccountName);
        h->addWidget(cmdEdit[0]);
        h->addWidget(cmdEdit[1]);
        h->addStretch();
        auto* label = new QLabel(QStringLiteral("Account Name"), this);
        label->setBuddy(cboAccountName);
        grid->addWidget(label, row, 0);
        grid->addLayout(h, row, 1);
        ++row;
    }
    txtFromDate = named(new QLineEdit(this), "txtFromDate");
    dtpFromDate = named(new DateBox(this), "dtpFromDate");
    // The picker stays out of the keyboard path: Tab and Enter go through the typed box beside it.
    dtpFromDate->setFocusPolicy(Qt::NoFocus);
    addRow(QStringLiteral("Start Date  :"), txtFromDate, dtpFromDate);
    txtToDate = named(new QLineEdit(this), "txtToDate");
    dtpToDate = named(new DateBox(this), "dtpToDate");
    dtpToDate->setFocusPolicy(Qt::NoFocus);
    addRow(QStringLiteral("End Date  :"), txtToDate, dtpToDate);
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setMaximumWidth(pxFromTwips(1500));
    cboDC = named(new QComboBox(this), "cboDC");
    cboDC->addItems({QStringLiteral("C"), QStringLiteral("D")});
    addRow(QStringLiteral("Debit / Credit Entry  :"), cboDC);
    txtTotalAmt = named(new QLineEdit(this), "txtTotalAmt");
    addRow(QStringLiteral("Total Amount :"), txtTotalAmt);
    txtMinAmt = named(new QLineEdit(this), "txtMinAmt");
    addRow(QStringLiteral("Minimum Amount :"), txtMinAmt);
    txtMaxAmt = named(new QLineEdit(this), "txtMaxAmt");
    // Runs only after txtMaxAmt exists, which is why that box is created here, ahead of its own
    // row. txtFactor is not among these boxes, though cmdGenerate_Click reads it as an amount too.
    for (QLineEdit* amount : {txtTotalAmt, txtMinAmt, txtMaxAmt})
        setAmountBox(amount);
    txtFactor = named(new QLineEdit(this), "txtFactor");
    {
        auto* factorCaption = new QLabel(QStringLiteral("M.Factor"), this);
        factorCaption->setBuddy(txtFactor);
        auto* h = new QHBoxLayout;
        h->addWidget(txtMaxAmt);
        h->addSpacing(12);
        h->addWidget(factorCaption);
        h->addWidget(txtFactor);
        h->addStretch();
        auto* label = new QLabel(QStringLiteral("Maximum Amount :"), this);
        label->setBuddy(txtMaxAmt);
        grid->addWidget(label, row, 0);
        grid->addLayout(h, row, 1);
        ++row;
    }
    txtMinDay = named(new QLineEdit(this), "txtMinDay");
    txtMaxDay = named(new QLineEdit(this), "txtMaxDay");
    {
        auto* maxCaption = new QLabel(QStringLiteral("Maximum :"), this);
        maxCaption->setBuddy(txtMaxDay);
        auto* h = new QHBoxLayout;
        h->addWidget(txtMinDay);
        h->addSpacing(12);
        h->addWidget(maxCaption);
        h->addWidget(txtMaxDay);
        h->addStretch();
        auto* label = new QLabel(QStringLiteral("Day Difference Between  Entries Minimum :"), this);
        label->setBuddy(txtMinDay);
        grid->addWidget(label, row, 0);
        grid->addLayout(h, row, 1);
        ++row;
    }
    for (QLineEdit* box : {txtTotalAmt, txtMinAmt, txtMaxAmt, txtFactor, txtMinDay, txtMaxDay}) {
        box->setMaximumWidth(pxFromTwips(1500));
        box->setAlignment(Qt::AlignRight);
    }
    chkAllowSunday = named(new QCheckBox(QStringLiteral("Allow Sunday Entry"), this), "chkAllowSunday");
    grid->addWidget(chkAllowSunday, row++, 1);
    txtNarration = named(new QLineEdit(this), "txtNarration");
    txtNarration->setMinimumWidth(pxFromTwips(6000));
    addRow(QStringLiteral("Narration : "), txtNarration);
    cboTranType = named(new QComboBox(this), "cboTranType");
    cboTranType->addItems({QStringLiteral("Journal"), QStringLiteral("Payment"), QStringLiteral("Receipt")});
    addRow(QStringLiteral("Mode :"), cboTranType);
    // The empty third column takes the spare width, so the fields stay beside their captions when
    // the window grows.
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    cmdGenerate = named(new QPushButton(QStringLiteral("&Generate Exp. Voucher"), this), "cmdGenerate");
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    buttons->addWidget(cmdGenerate);
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    root->addWidget(new QLabel(QStringLiteral("List of Entries Date Wise"), this));
    Lv1 = named(new QTreeView(this), "Lv1");
    Lv1Rows = new TypedListModel(aevColumns(), this);
    setUpTypedList(Lv1, Lv1Rows);
    PaintListViewStripes(Lv1);
    root->addWidget(Lv1, 1);

    int listWidth = 0;
    // The columns add up to 14300 twips (0 + 1000 + 2300 + 8200 + 2800), converted one by one. The
    // window is 60 pixels wider than that, but no wider than 1300.
    for (const TypedColumn& c : aevColumns())
        listWidth += pxFromTwips(c.twips);
    resize(std::min(listWidth + 60, 1300), 640);

    // Enter moves on in this order (the date boxes once their date is good).
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate, YearRule::ReplaceYear);
    CompleteTypedDate(txtToDate, dtpToDate, cboDC, YearRule::ReplaceYear);
    // Installed after the CompleteTypedDate calls; Qt runs the filter installed last first.
    // eventFilter has no Enter target for the two date boxes, so it lets their key through to the
    // date handling.
    for (QWidget* w : std::initializer_list<QWidget*>{cboAccountName, cboDC, txtTotalAmt, txtMinAmt, txtMaxAmt,
                                                      txtFactor, txtMinDay, txtMaxDay, chkAllowSunday, txtNarration,
                                                      Lv1, txtFromDate, txtToDate})
        w->installEventFilter(this);
    QWidget::setTabOrder(cboAccountName, txtFromDate);
    QWidget::setTabOrder(txtFromDate, txtToDate);
    QWidget::setTabOrder(txtToDate, cboDC);
    QWidget::setTabOrder(cboDC, txtTotalAmt);
    QWidget::setTabOrder(txtTotalAmt, txtMinAmt);
    QWidget::setTabOrder(txtMinAmt, txtMaxAmt);
    QWidget::setTabOrder(txtMaxAmt, txtFactor);
    QWidget::setTabOrder(txtFactor, txtMinDay);
    QWidget::setTabOrder(txtMinDay, txtMaxDay);
    QWidget::setTabOrder(txtMaxDay, chkAllowSunday);
    QWidget::setTabOrder(chkAllowSunday, txtNarration);
    QWidget::setTabOrder(txtNarration, cmdGenerate);

    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The caller key given here is the one used for the HandBack route below. Change both
    // together, or the accounts are not read again on the way back.
    connect(cmdEdit[0], &QToolButton::clicked, this, [] {
        runShowingErrors([] {
            ShowAccountForCaller(QStringLiteral("AUTOEXP"));
        });
    });
    connect(cmdEdit[1], &QToolButton::clicked, this, [this] {
        runShowingErrors([this] { LoadAccountForUpdate(QStringLiteral("Ledger"), qint64(0), cboAccountName->currentText()); });
    });
    HandBack::setRoute(QStringLiteral("frmAccounts"), QStringLiteral("AUTOEXP"), this,
                       [this] { runShowingErrors([this] { LoadAllAccount(); }); });
    // Accounts saved elsewhere: the accounts read again, the one chosen kept by its key (under a
    // new name when renamed).
    followAccountSaves(this, {cboAccountName}, [this](const QVector<AccountRename>&) {
        // The choice must be taken before LoadAllAccount, which empties the box and selects the
        // first account. It is put back by key, so the list of renames is not needed here.
        const HeldAccount account = heldAccount(cboAccountName);
        runShowingErrors([this] { LoadAllAccount(); });
        keepHeldAccount(cboAccountName, account);
    });
    WindowKeys::install(this);
    // A generated series not yet saved is an entry: Esc and the close buttons ask before it goes.
    EntryGuard::install(this, [this] { return Lv1Rows->rowCount() > 0; });

    // Opening: the defaults, the expense accounts and the whole financial year.
    move(0, 0);
    txtFactor->setText(QStringLiteral("1"));
    txtMinDay->setText(QStringLiteral("1"));
    txtMaxDay->setText(QStringLiteral("2"));
    cboTranType->setCurrentIndex(0);
    // Index 1 is "D", so a new window starts on the debit entry that cmdSave_Click tests for.
    cboDC->setCurrentIndex(1);
    runShowingErrors([this] { LoadAllAccount(); });
    // The order matters: the pickers are set up first, then the end moves to the end of the
    // financial year when the login has one, and last the text boxes copy the pickers. Filling the
    // texts earlier would leave them showing another date than the picker holds.
    datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    if (login().FyEnd.isValid())
        dtpToDate->setDate(login().FyEnd);
    txtFromDate->setText(formatDate(dtpFromDate->date()));
    txtToDate->setText(formatDate(dtpToDate->date()));
    cboAccountName->setFocus();
}

// Changes only the background colour in a copy of the box's palette, so its other colours stay as
// they are.
void frmAutoExpVoucher::paintFocus(QWidget* box, bool focused) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, oleColor(focused ? kAevFocusColour : kRestColor));
    box->setPalette(p);
}

bool frmAutoExpVoucher::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Line edits other than the two dates: coloured on focus, with their text selected. The dates
    // have their own branch, which colours them but leaves the selection alone. Neither branch
    // returns, so the box still gets its focus event.
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && box != txtFromDate && box != txtToDate) {
        if (event->type() == QEvent::FocusIn) {
            paintFocus(box, true);
            // Queued, so that the selection is made after the box has finished its own handling of
            // the focus event; selecting at once could be undone by it. The factor box keeps its
            // cursor instead.
            if (box != txtFactor)
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            paintFocus(box, false);
        }
    } else if ((watched == txtFromDate || watched == txtToDate) && w) {
        if (event->type() == QEvent::FocusIn)
            paintFocus(w, true);
        else if (event->type() == QEvent::FocusOut)
            paintFocus(w, false);
    }
    // Everything below reads the event as a key event, so no other type may pass this point.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only the 0 of the main key row removes a row; the keypad's 0 carries KeypadModifier and goes
    // on to the list. The key is consumed even when no row is selected.
    if (watched == Lv1 && key->key() == Qt::Key_0 && !(key->modifiers() & Qt::KeypadModifier)) {
        removeSelectedRow();
        return true;
    }
    // F3 goes through the button's click, so key and button run the same code.
    if (watched == cboAccountName && key->key() == Qt::Key_F3) {
        cmdEdit[0]->click();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // The targets follow the tab order set in the constructor. A watched widget without a target,
    // such as the list or a date box, keeps its Enter.
    QWidget* next = nullptr;
    if (watched == cboAccountName) next = txtFromDate;
    else if (watched == cboDC) next = txtTotalAmt;
    else if (watched == txtTotalAmt) next = txtMinAmt;
    else if (watched == txtMinAmt) next = txtMaxAmt;
    else if (watched == txtMaxAmt) next = txtFactor;
    else if (watched == txtFactor) next = txtMinDay;
    else if (watched == txtMinDay) next = txtMaxDay;
    else if (watched == txtMaxDay) next = chkAllowSunday;
    else if (watched == chkAllowSunday) next = txtNarration;
    else if (watched == txtNarration) next = cmdGenerate;
    if (!next)
        return QWidget::eventFilter(watched, event);
    next->setFocus();
    return true;
}

void frmAutoExpVoucher::LoadAllAccount() {
    cboAccountName->clear();
    // The key travels as item data beside the name; cmdSave_Click posts by that key. WithSubGroups
    // brings in the accounts of groups below indirect expenses as well.
    for (const PickerAccount& a : pickerAccounts(companyDb(), {AccountGroup::IndirectExpenses}, PickScope::WithSubGroups))
        cboAccountName->addItem(a.name, a.id);
    // With no accounts the index is -1, which cmdSave_Click turns into key 0.
    cboAccountName->setCurrentIndex(cboAccountName->count() > 0 ? 0 : -1);
}

// The account, dates, factor, day limits and narration stay, so a next series can be set up from
// them.
void frmAutoExpVoucher::Clean() {
    txtMinAmt->clear();
    txtMaxAmt->clear();
    Lv1Rows->clear();
}

void frmAutoExpVoucher::removeSelectedRow() {
    const int at = currentTypedRow(Lv1);
    if (at < 0)
        return;
    // Edits a copy and hands the whole list back to the model. The other rows are not renumbered:
    // removing serial 3 of 1 to 5 leaves 1, 2, 4, 5.
    QVector<TypedRow> rows = Lv1Rows->rows();
    rows.remove(at);
    Lv1Rows->setRows(rows);
    // Selects the row that moved up into the gap, or the new last row, so 0 can be pressed again.
    // Removing index 4 of five rows leaves four, and min(4, 3) selects index 3.
    if (!rows.isEmpty())
        Lv1->setCurrentIndex(Lv1Rows->index(std::min<int>(at, rows.size() - 1), AevSerial));
}

void frmAutoExpVoucher::cmdGenerate_Click() {
    ExpenseSeriesInput in;
    // Reads one box into `out`. Text that is no amount and a negative amount get different
    // messages; zero passes. On refusal the box gets the focus with its text selected, `out` is
    // untouched, and the caller must return so that the old list stays.
    const auto amountOf = [](QLineEdit* box, const QString& field, Amount& out) {
        const auto a = Amount::fromTyped(box->text());
        if (!a || a->sign() < 0) {
            Msg::info(a ? negativeAmountRefusal(field, box->text()) : amountRefusal(field, box->text()));
            box->setFocus();
            box->selectAll();
            return false;
        }
        out = *a;
        return true;
    };
    // The total is not used by the series, but what it holds must be an amount.
    Amount typedTotal;
    if (!amountOf(txtTotalAmt, QStringLiteral("Total Amount"), typedTotal))
        return;
    if (!amountOf(txtMinAmt, QStringLiteral("Minimum Amount"), in.minimum) ||
        !amountOf(txtMaxAmt, QStringLiteral("Maximum Amount"), in.maximum))
        return;
    Amount factor;
    if (!amountOf(txtFactor, QStringLiteral("M.Factor"), factor))
        return;
    in.factor = factor.toDouble();
    bool gapOk = false;
    // Text that is not a whole number, such as "2.5", becomes a gap of 0. The check below then
    // refuses it and sends the focus back to this box, as the gap is under 1.
    in.dayGap = txtMaxDay->text().trimmed().toLongLong(&gapOk);
    if (!gapOk)
        in.dayGap = 0;
    // Without a valid start of the financial year in the login, the picker's lower limit stands
    // in.
    in.yearStart = login().FyStart.isValid() ? login().FyStart : dtpFromDate->minimumDate();
    in.endDate = dtpToDate->date();
    in.narration = txtNarration->text();
    // Must come before the generation, which would otherwise run on limits that do not fit. If the
    // gap and the amounts are both wrong, the focus goes to the day box.
    if (const auto refusal = expenseSeriesRefusal(in)) {
        Msg::info(*refusal);
        (in.dayGap < 1 ? txtMaxDay : txtMinAmt)->setFocus();
        return;
    }
    QRandomGenerator* random = QRandomGenerator::global();
    // The generator draws its numbers through this callback, each at least 0 and below 1. The
    // global generator is not seeded here, so pressing the button again with the same input gives
    // another series.
    const QVector<ExpenseSeriesRow> series = generateExpenseSeries(in, [random] { return random->generateDouble(); });
    // Cells go in the order of AevColumn. The key cell stays empty, since these entries are not
    // stored vouchers yet. The narration is fixed in the rows now; typing another one later does
    // not change them.
    QVector<TypedRow> rows;
    for (const ExpenseSeriesRow& r : series)
        rows << TypedRow{{TypedCell(), r.serial, r.date, r.narration, r.amount}};
    const Amount total = expenseSeriesTotal(series);
    // A series that is empty or adds up to zero gets no total lines, so an empty series leaves an
    // empty list and nothing for the closing guard to ask about.
    if (total.sign() > 0) {
        const QString narrationLine(49, QLatin1Char('-'));
        const QString amountLine(16, QLatin1Char('-'));
        // The three closing lines have no serial, which is how cmdSave_Click tells them from
        // entries. Their amount cell holds text, not an Amount.
        rows << TypedRow{{TypedCell(), TypedCell(), TypedCell(), narrationLine, amountLine}};
        rows << TypedRow{{TypedCell(), TypedCell(), TypedCell(), QStringLiteral("     Total : "), total.format00()}};
        rows << TypedRow{{TypedCell(), TypedCell(), TypedCell(), narrationLine, amountLine}};
    }
    Lv1Rows->setRows(rows);
}

void frmAutoExpVoucher::cmdSave_Click() {
    QVector<ExpenseSeriesRow> series;
    for (const TypedRow& r : Lv1Rows->rows()) {
        // This test must come before the std::get calls below: they throw when a cell holds
        // another type, and the total lines hold text as their amount and no date.
        const qint64* serial = std::get_if<qint64>(&r.cells.at(AevSerial));
        if (!serial)
            continue;
        ExpenseSeriesRow s;
        s.serial = *serial;
        s.date = std::get<QDate>(r.cells.at(AevDate));
        s.narration = std::get<QString>(r.cells.at(AevNarration));
        s.amount = std::get<Amount>(r.cells.at(AevAmount));
        series << s;
    }
    // Also the case when only total lines are left in the list.
    if (series.isEmpty()) {
        Msg::box(QString::fromLatin1(kExpenseNothingText), MsgButtons::Ok, MsgIcon::Information, QString());
        return;
    }
    // Asked before anything is posted; a refusal leaves the list in place.
    if (!requireRight(RightsArea::Journal, Right::Add))
        return;
    ExpenseSeriesPosting p;
    // The account and the debit or credit side are read now, not when the series was generated, so
    // a change made in between applies to all the listed rows. Key 0 means that no account is
    // chosen.
    p.account = AccountPick{cboAccountName->currentIndex() >= 0 ? cboAccountName->currentData().toLongLong() : 0,
                            cboAccountName->currentText()};
    p.debit = cboDC->currentText() == QLatin1String("D");
    p.userId = login().CurrentUserID;
    p.userName = login().CurrentUserName;
    int saved = 0;
    try {
        // The whole series goes in one call. A refusal is shown as plain information and any other
        // standard exception through showHandlerError; both return before Clean, so the rows stay
        // in the list and the save can be tried again.
        saved = saveExpenseSeries(series, p);
    } catch (const PostingRefused& e) {
        Msg::info(e.message());
        return;
    } catch (const std::exception& e) {
        showHandlerError(e);
        return;
    }
    Msg::info(expenseSavedText(saved));
    // Comes only after a save that returned normally; emptying the list also keeps a second press
    // of Save from posting the same rows again.
    Clean();
}

frmAutoExpVoucher* ShowAutoExpVoucher() {
    return showFittedWindow<frmAutoExpVoucher>(QStringLiteral("frmAutoExpVoucher"));
}

}  // namespace hv
