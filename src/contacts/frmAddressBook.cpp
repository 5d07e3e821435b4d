/*
 * Drives the address book window: a ticked list of accounts, a details pane for the current row,
 * and frames laid over the list for searching and for choosing a ledger period. Search input leads
 * to LoadAllAccount, which refills the list and then brings the mobile-number box and the pane
 * into line. Changes announced by DataEvents go through reloadKeepingPlace, which wraps that load
 * to restore ticks, current row and scroll position. While m_filling is set, the handlers for
 * ticks and for the current row stay quiet, so code that sets it must do their work itself
 * afterwards. Hidden text boxes carry the chosen account and the numbers from one step to the
 * next.
 */
#include "contacts/frmAddressBook.h"

#include "app/DataEvents.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "books/LedgerOpeners.h"
#include "contacts/AddressBook.h"
#include "masters/AccountLoader.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr quint32 kPaneColor = 16643553;

void abPaintBack(QWidget* w, quint32 ole) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, oleColor(ole));
    w->setPalette(p);
    // Without this, a plain child widget leaves its background to the parent and the palette
    // colour does not show.
    w->setAutoFillBackground(true);
}

// A title strip: the title, blanks, and "X" at the right end.
QLabel* abTitleStrip(QWidget* parent, const QString& title, bool withX, const char* name) {
    auto* l = named(new QLabel(withX ? title + QStringLiteral("          X") : title, parent), name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    abPaintBack(l, 16744576);  // a blue strip
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setContentsMargins(4, 2, 4, 2);
    return l;
}

// A static inside the function is made on first use, so the opener can be set before any window
// exists, and all windows share it.
std::function<void()>& abMobileAppOpener() {
    static std::function<void()> opener;
    return opener;
}

}  // namespace

void frmAddressBook::setMobileAppOpener(std::function<void()> opener) {
    // Set this before a window is built: buildUi looks at it once to enable the Mobile APP button,
    // though a click reads the current value.
    abMobileAppOpener() = std::move(opener);
}

frmAddressBook::frmAddressBook(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("ADRESS BOOK"));
    // The three builders come first, as the code below uses their widgets, and placeFrames and
    // escape also reach into the export and SMS frames.
    buildUi();
    buildExchangeFrames();
    buildSmsFrame();

    // Opening: the columns are added in buildUi; the pane is coloured; the search options; the
    // stripes; the list; the date pickers of the date frame.
    for (QLabel* l : {lblAccountName, lblGroupName, lblGSTNo, lblITPan, lblCity, lblPhone, lblMobile, lblContactPerson,
                      lblEmailID, lblTotalDebit, lblTotalCredit, lblBalanceAmt, lblAccountNo, lblBankDetail})
        abPaintBack(l, kPaneColor);  // Clear
    // By the option table these are AccountName, City and BankName. They are set before
    // LoadAllAccount, which reads the combos. BankName in field 3 reads "0" for a NULL, so an
    // account without a bank name still passes while that box is empty.
    c1->setCurrentIndex(0);
    c2->setCurrentIndex(5);
    c3->setCurrentIndex(4);
    PaintListViewStripes(Lv1);
    LoadAllAccount();
    datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    if (dtpToDate->maximumDate().isValid())
        setPickerDate(dtpToDate, dtpToDate->maximumDate());
    // The text boxes start from the pickers' dates, after the pickers have been set, so both show
    // the same period.
    txtFromDate->setText(formatDate(dtpFromDate->date()));
    txtToDate->setText(formatDate(dtpToDate->date()));

    WindowKeys::install(this, [this] { escape(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // Limits F3 to the time when the focus is in this window or one of its children.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, &frmAddressBook::newAccount);
    connect(cmdOK1, &QPushButton::clicked, this, &frmAddressBook::showLedger);
    // Accounts saved or removed anywhere show here at once; a voucher changes the pane's totals.
    connect(&DataEvents::instance(), &DataEvents::accountChanged, this, [this] { reloadKeepingPlace(); });
    connect(&DataEvents::instance(), &DataEvents::accountsChanged, this, [this] { reloadKeepingPlace(); });
    connect(&DataEvents::instance(), &DataEvents::vouchersChanged, this, [this] {
        // With no account shown there are no totals to read again.
        if (m_shownId != 0)
            showDetails();
    });
    Lv1->setFocus();
}

// Creates the widgets of the main window, then connects their events at the end, when all of them
// exist. Each widget has a parent, which deletes it.
void frmAddressBook::buildUi() {
    // ---- main area ----
    Frame1 = named(new QFrame(this), "Frame1");
    lblHeader = named(new QLabel(QStringLiteral("ADDRESS BOOK"), Frame1), "lblHeader");
    setHeaderFont(lblHeader);

    cmdNew = named(new QPushButton(QStringLiteral("&New"), Frame1), "cmdNew");
    cmdSearch = named(new QPushButton(QStringLiteral("&Search"), Frame1), "cmdSearch");
    cmdExport = named(new QPushButton(QStringLiteral("&Export"), Frame1), "cmdExport");
    cmdImport = named(new QPushButton(QStringLiteral("&Import"), Frame1), "cmdImport");
    cmdSMS = named(new QPushButton(QStringLiteral("S&MS"), Frame1), "cmdSMS");
    cmdLabel = named(new QPushButton(QStringLiteral("La&bels"), Frame1), "cmdLabel");
    cmdAPP = named(new QPushButton(QStringLiteral("M&obile APP"), Frame1), "cmdAPP");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), Frame1), "cmdClose");
    cmdAPP->setEnabled(static_cast<bool>(abMobileAppOpener()));
    connect(cmdAPP, &QPushButton::clicked, this, [] {
        // Tested again at the click, because calling an empty std::function throws.
        if (abMobileAppOpener())
            abMobileAppOpener()();
    });

    Lv1 = named(new QTreeView(Frame1), "Lv1");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The column order must agree with the Col constants and with the order of the cells in
    // LoadAllAccount. The ID column has width 0 and is there for the code, which finds accounts by
    // it.
    Lv1Rows = new TypedListModel({{"AccountName", 5000, left, CellKind::Text, true},
                                  {"ID", 0, left, CellKind::Integer},
                                  {"Group", 3200, left},
                                  {"City", 2600, left},
                                  {"Mobile", 1800, left},
                                  {"Op. Bal.", 2200, Qt::AlignRight | Qt::AlignVCenter}},
                                 Lv1);
    setUpTypedList(Lv1, Lv1Rows);
    // Sends the list's key presses through listKey before the view handles them.
    Lv1->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdSearch, cmdExport, cmdImport, cmdSMS, cmdLabel, cmdAPP})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* main = new QVBoxLayout(Frame1);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(lblHeader);
    main->addLayout(buttons);
    main->addWidget(Lv1, 1);

    // ---- search frame (over the list) ----
    fraSearch = named(new QFrame(Frame1), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    abPaintBack(fraSearch, kPaneColor);
    lblClose4 = abTitleStrip(fraSearch, QStringLiteral("SEARCH ACCOUNT LIST"), true, "lblClose4");
    lblClose4->installEventFilter(this);
    auto* searchOuter = new QVBoxLayout(fraSearch);
    searchOuter->setContentsMargins(1, 1, 1, 6);
    searchOuter->addWidget(lblClose4);
    auto* sg = new QGridLayout;
    sg->setContentsMargins(6, 0, 6, 0);
    searchOuter->addLayout(sg);
    // Addresses of the member pointers, so that one loop can create the widgets and store them in
    // the members.
    QComboBox** combos[] = {&c1, &c2, &c3};
    QLineEdit** texts[] = {&txtSearch1, &txtSearch2, &txtSearch3};
    const char* comboNames[] = {"c1", "c2", "c3"};
    const char* textNames[] = {"txtSearch1", "txtSearch2", "txtSearch3"};
    for (int i = 0; i < 3; ++i) {
        *combos[i] = named(new QComboBox(fraSearch), comboNames[i]);
        (*combos[i])->addItems(addressBookSearchOptions());
        *texts[i] = named(new QLineEdit(fraSearch), textNames[i]);
        (*texts[i])->setMaxLength(50);
        sg->addWidget(new QLabel(QStringLiteral("Field %1").arg(i + 1), fraSearch), i + 1, 0);
        sg->addWidget(*combos[i], i + 1, 1);
        sg->addWidget(*texts[i], i + 1, 2);
    }
    sg->setColumnMinimumWidth(2, 180);
    const char* sortNames[] = {"optSortCity", "optSortGroup", "optSortName"};
    const QString sortTexts[] = {QStringLiteral("Sorty By City"), QStringLiteral("Sorty By Group"),
                                 QStringLiteral("Sorty By Name")};
    auto* sorts = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        optSort[size_t(i)] = named(new QRadioButton(sortTexts[i], fraSearch), sortNames[i]);
        sorts->addWidget(optSort[size_t(i)]);
    }
    optSort[2]->setChecked(true);
    sg->addLayout(sorts, 4, 0, 1, 3);
    cmdOK = named(new QPushButton(QStringLiteral("Sea&rch"), fraSearch), "cmdOK");
    sg->addWidget(cmdOK, 5, 2, Qt::AlignRight);
    fraSearch->hide();

    // ---- date range of "F8 - Show Ledger" (over the list) ----
    fraDateRange = named(new QFrame(Frame1), "fraDateRange");
    fraDateRange->setFrameShape(QFrame::Box);
    abPaintBack(fraDateRange, kPaneColor);
    auto* dateOuter = new QVBoxLayout(fraDateRange);
    dateOuter->setContentsMargins(1, 1, 1, 6);
    auto* dg = new QGridLayout;
    dg->setContentsMargins(6, 0, 6, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(abTitleStrip(fraDateRange, QStringLiteral("Select Date Range"), false, "Label17"), 1);
    title->addWidget(abTitleStrip(fraDateRange, QStringLiteral("X"), false, "lblCloseDate"));
    title->setSpacing(0);
    dateOuter->addLayout(title);
    dateOuter->addLayout(dg);
    lblName = named(new QLabel(fraDateRange), "lblName");
    dg->addWidget(lblName, 1, 0, 1, 3);
    txtFromDate = named(new QLineEdit(fraDateRange), "txtFromDate");
    dtpFromDate = named(new DateBox(fraDateRange), "dtpFromDate");
    txtToDate = named(new QLineEdit(fraDateRange), "txtToDate");
    dtpToDate = named(new DateBox(fraDateRange), "dtpToDate");
    dg->addWidget(new QLabel(QStringLiteral("From Date : "), fraDateRange), 2, 0);
    dg->addWidget(txtFromDate, 2, 1);
    dg->addWidget(dtpFromDate, 2, 2);
    dg->addWidget(new QLabel(QStringLiteral("To Date : "), fraDateRange), 3, 0);
    dg->addWidget(txtToDate, 3, 1);
    dg->addWidget(dtpToDate, 3, 2);
    cmdOK1 = named(new QPushButton(QStringLiteral("&OK"), fraDateRange), "cmdOK1");
    cmdClose1 = named(new QPushButton(QStringLiteral("C&lose"), fraDateRange), "cmdClose1");
    auto* db = new QHBoxLayout;
    db->addStretch();
    db->addWidget(cmdOK1);
    db->addWidget(cmdClose1);
    dg->addLayout(db, 4, 0, 1, 3);
    fraDateRange->hide();
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate, YearRule::ReplaceYear);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK1, YearRule::ReplaceYear);
    // The filter selects the whole date when the box gets the focus, so typing replaces it.
    txtFromDate->installEventFilter(this);
    txtToDate->installEventFilter(this);

    // ---- details pane ----
    Frame2 = named(new QFrame(this), "Frame2");
    abPaintBack(Frame2, kPaneColor);
    chkSelectAll = named(new QCheckBox(QStringLiteral("Select All"), Frame2), "chkSelectAll");
    // Matches the list, whose rows are all ticked by LoadAllAccount.
    chkSelectAll->setChecked(true);
    lblCount = named(new QLabel(Frame2), "lblCount");
    auto* pane = new QGridLayout(Frame2);
    pane->setContentsMargins(6, 4, 6, 4);
    pane->setVerticalSpacing(2);
    pane->addWidget(chkSelectAll, 0, 0, 1, 2);
    pane->addWidget(lblCount, 0, 2, 1, 2);
    struct Pair {
        const char* caption;
        // Points at the member that is to receive the new label.
        QLabel** value;
        const char* name;
    };
    const Pair pairs[] = {
        {"Account Name :", &lblAccountName, "lblAccountName"}, {"Group Name :", &lblGroupName, "lblGroupName"},
        {"GST No. :", &lblGSTNo, "lblGSTNo"},                  {"PAN No. :", &lblITPan, "lblITPan"},
        {"City : ", &lblCity, "lblCity"},                      {"Phone :", &lblPhone, "lblPhone"},
        {"Mobile No. :", &lblMobile, "lblMobile"},             {"Cont. Person :", &lblContactPerson, "lblContactPerson"},
        {"Email ID :", &lblEmailID, "lblEmailID"},             {"Total Debit : ", &lblTotalDebit, "lblTotalDebit"},
        {"Total Credit : ", &lblTotalCredit, "lblTotalCredit"}, {"Balance Amt : ", &lblBalanceAmt, "lblBalanceAmt"},
        {"Account No. :", &lblAccountNo, "lblAccountNo"},      {"Bank Detail :", &lblBankDetail, "lblBankDetail"},
    };
    int index = 0;
    for (const Pair& p : pairs) {
        // Three pairs a row, each two columns wide, below the row of the check box. Index 4 (City)
        // gives row 2, its caption in column 2 and its value in column 3.
        const int row = 1 + index / 3;
        const int col = (index % 3) * 2;
        pane->addWidget(new QLabel(QString::fromLatin1(p.caption), Frame2), row, col);
        *p.value = named(new QLabel(Frame2), p.name);
        (*p.value)->setMinimumWidth(200);
        (*p.value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pane->addWidget(*p.value, row, col + 1);
        ++index;
    }
    // Columns 1, 3 and 5 hold the values, so they take the spare width and the captions keep
    // theirs.
    pane->setColumnStretch(1, 1);
    pane->setColumnStretch(3, 1);
    pane->setColumnStretch(5, 1);

    // ---- key legend ----
    Frame3 = named(new QFrame(this), "Frame3");
    Label15 = named(new QLabel(QStringLiteral("   [F3 - Add New Account]  [Alt+E - Export to Excel]  [Alt+S - Search]  "
                                                "[Alt+M - Send SMS]  [Alt+I - Import From Excel]  [F8 - Show Ledger]   "
                                                "[Esc-Quit]"),
                                 Frame3),
                      "Label15");
    auto* legend = new QHBoxLayout(Frame3);
    legend->setContentsMargins(2, 2, 2, 2);
    legend->addWidget(Label15);

    // ---- hand-over boxes, never shown ----
    Frame5 = named(new QFrame(this), "Frame5");
    // Filled by rebuildMobileNumbers; the account boxes below are filled by showDateRange.
    txtMobileNumbers = named(new QLineEdit(Frame5), "txtMobileNumbers");
    txtAccountID = named(new QLineEdit(Frame5), "txtAccountID");
    txtAccountName = named(new QLineEdit(Frame5), "txtAccountName");
    txtAccountGroupName = named(new QLineEdit(Frame5), "txtAccountGroupName");
    txtMeaserment = named(new QLineEdit(Frame5), "txtMeaserment");
    Frame5->hide();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Frame1, 1);
    outer->addWidget(Frame2);
    outer->addWidget(Frame3);
    Frame1->setMinimumHeight(pxFromTwips(5000));
    setMinimumWidth(pxFromTwips(15255));
    // The window is still hidden here, so Qt holds the resize event back until it is shown. By
    // then the frames that placeFrames touches have been built.
    resize(pxFromTwips(15255), pxFromTwips(9710));

    // ---- events ----
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNew, &QPushButton::clicked, this, &frmAddressBook::newAccount);
    connect(cmdSearch, &QPushButton::clicked, this, &frmAddressBook::toggleSearch);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Loads all three fields together, which is how text typed in field 2 or 3 takes effect.
        LoadAllAccount();
        fraSearch->hide();
    });
    // Field 1 filters at each change of its text, including the letters listKey adds while the
    // list has the focus.
    connect(txtSearch1, &QLineEdit::textChanged, this, [this] { LoadAllAccount(); });
    // The clicked signal comes from the user's action only; setChecked in code does not raise it.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool on) { selectAll(on); });
    connect(Lv1Rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // Only a changed tick alters the numbers. During a bulk change the guard avoids a
                // rebuild for each row, and the caller does one at the end.
                if (!m_filling && roles.contains(Qt::CheckStateRole))
                    rebuildMobileNumbers();
            });
    // A click on the row that is already current raises no currentChanged, so this is what reads
    // its details again. The connection below covers moves by keyboard.
    connect(Lv1, &QTreeView::clicked, this, [this] { showDetails(); });
    connect(Lv1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_filling)
            showDetails();
    });
    connect(Lv1, &QTreeView::doubleClicked, this, [this] { editSelected(); });
}

// Sizes and places the overlay frames against the list. It runs at each resize and again before a
// frame is opened, since a frame's content may have changed its size hint.
void frmAddressBook::placeFrames() {
    // Relative to Frame1, which is also the parent of the search and date frames, so the positions
    // can be used directly.
    const QRect list = Lv1->geometry();
    for (QFrame* f : {fraSearch, fraDateRange, fraExport, fraImport, fraSMS}) {
        const QSize s = f->sizeHint().expandedTo(f->minimumSizeHint());
        f->resize(s);
    }
    // the search frame at the list's top-right corner, the date frame in its middle
    fraSearch->move(qMax(list.left(), list.right() - fraSearch->width() - 20), list.top() + 24);
    fraDateRange->move(list.left() + qMax(0, (list.width() - fraDateRange->width()) / 2),
                       list.top() + qMax(0, (list.height() - fraDateRange->height()) / 2));
    // the export and import frames in the list's middle, from its top
    for (QFrame* f : {fraExport, fraImport, fraSMS})
        f->move(list.left() + qMax(0, (list.width() - f->width()) / 2), list.top() + 8);
}

void frmAddressBook::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFrames();
}

// Refills the list from the three search fields, ticks every row and makes the first one current.
// Callers that need the old ticks or position must save them first, as reloadKeepingPlace does.
void frmAddressBook::LoadAllAccount() {
    std::array<AddressBookSearch, 3> fields{{{c1->currentText(), txtSearch1->text()},
                                              {c2->currentText(), txtSearch2->text()},
                                              {c3->currentText(), txtSearch3->text()}}};
    QVector<AddressBookRow> rows;
    try {
        rows = loadAddressBook(fields);
    } catch (const DbError& e) {
        // After the message the method goes on with no rows, so a failed query leaves an empty
        // list and a count of 0, not the rows of an earlier search.
        Msg::error(e);
    }
    // Held while the rows and the current index change; the two calls at the end then do once what
    // the handlers skipped.
    m_filling = true;
    QVector<TypedRow> listed;
    listed.reserve(rows.size());
    for (const AddressBookRow& r : std::as_const(rows)) {
        TypedRow row{{r.name, r.id, r.group, r.city, r.mobile, r.opBal}};
        row.ticked = true;
        listed << std::move(row);
    }
    Lv1Rows->setRows(std::move(listed));
    if (Lv1Rows->rowCount() > 0)
        Lv1->setCurrentIndex(Lv1Rows->index(0, ColName));
    m_filling = false;
    lblCount->setText(QStringLiteral("Count : ") + QString::number(rows.size()));
    rebuildMobileNumbers();
    showDetails();  // the pane follows the current row, and is emptied when no row is left
}

void frmAddressBook::reloadKeepingPlace() {
    // What the user has in front of him: the current row, the ticks and the scroll position.
    const int currentRow = currentTypedRow(Lv1);
    // The id 0 stands for no current row and is never looked for below.
    const qint64 currentId = currentRow >= 0 ? Lv1Rows->cellInteger(currentRow, ColID) : 0;
    // Kept by account id, because row numbers shift when accounts are added, removed or renamed.
    QHash<qint64, bool> ticks;
    for (int i = 0; i < Lv1Rows->rowCount(); ++i)
        ticks.insert(Lv1Rows->cellInteger(i, ColID), Lv1Rows->isTicked(i));
    const int scroll = Lv1->verticalScrollBar()->value();

    LoadAllAccount();
    // Set again, as LoadAllAccount has cleared it on its way out.
    m_filling = true;
    int again = -1;
    for (int i = 0; i < Lv1Rows->rowCount(); ++i) {
        const qint64 id = Lv1Rows->cellInteger(i, ColID);
        // An account that was not listed before has no entry and keeps the tick LoadAllAccount
        // gave it.
        const auto tick = ticks.constFind(id);
        if (tick != ticks.constEnd())
            Lv1Rows->setTicked(i, *tick);
        if (currentId != 0 && id == currentId)
            again = i;
    }
    // A removed current row gives its place to the row now standing there.
    if (again < 0 && currentRow >= 0 && Lv1Rows->rowCount() > 0)
        again = qMin(currentRow, Lv1Rows->rowCount() - 1);
    // If the current row was row 9, the last of ten, and its account is gone, qMin(9, 8) makes row
    // 8 current. With an empty list nothing is selected.
    if (again >= 0)
        Lv1->setCurrentIndex(Lv1Rows->index(again, ColName));
    m_filling = false;
    Lv1->doItemsLayout();  // the scroll range of the new rows, before the old position is set
    Lv1->verticalScrollBar()->setValue(scroll);
    // LoadAllAccount built the numbers with every row ticked, so they are built again from the
    // restored ticks.
    rebuildMobileNumbers();
    showDetails();
}

// Rebuilds the whole text from the ticked rows rather than editing it. A ticked account without a
// mobile number still adds an empty entry, and the list is cut at the length mobileNumbersOf
// allows.
void frmAddressBook::rebuildMobileNumbers() {
    QStringList mobiles;
    for (const int i : Lv1Rows->tickedRows())
        mobiles << Lv1Rows->cellText(i, ColMobile);
    txtMobileNumbers->setText(mobileNumbersOf(mobiles));
}

void frmAddressBook::selectAll(bool ticked) {
    // Keeps the tick handler quiet, so the numbers are built once instead of at each row.
    m_filling = true;
    Lv1Rows->tickAll(ticked);
    m_filling = false;
    rebuildMobileNumbers();
}

// Reads the current row's account from the database, so the pane can show newer values than the
// list does.
void frmAddressBook::showDetails() {
    const int row = currentTypedRow(Lv1);
    if (row < 0) {
        // Tells the voucher handler that no account is on show.
        m_shownId = 0;
        for (QLabel* l : {lblAccountName, lblGroupName, lblGSTNo, lblITPan, lblCity, lblPhone, lblMobile,
                          lblContactPerson, lblEmailID, lblTotalDebit, lblTotalCredit, lblBalanceAmt, lblAccountNo,
                          lblBankDetail})
            l->clear();
        return;
    }
    const qint64 id = Lv1Rows->cellInteger(row, ColID);
    std::optional<AccountDetails> d;
    try {
        d = accountDetails(id);
    } catch (const DbError&) {
        return;  // the pane keeps what it shows
    }
    // The account may have been removed since the list was loaded; the pane then keeps its former
    // content.
    if (!d)
        return;
    // Set only after a successful read, so the id belongs to the account whose values the labels
    // show.
    m_shownId = id;
    lblAccountName->setText(d->accountName);
    lblGroupName->setText(d->groupName);
    lblGSTNo->setText(d->gstNo);
    lblITPan->setText(d->itPan);
    lblCity->setText(d->city);
    lblPhone->setText(d->phone);
    lblMobile->setText(d->mobile);
    lblContactPerson->setText(d->contactPerson);
    lblEmailID->setText(d->email);
    lblTotalDebit->setText(d->totalDebit);
    lblTotalCredit->setText(d->totalCredit);
    lblBalanceAmt->setText(d->balance);
    lblAccountNo->setText(d->accountNo);
    lblBankDetail->setText(d->bankDetail);
}

void frmAddressBook::editSelected() {
    const int row = currentTypedRow(Lv1);
    if (row < 0)
        return;
    LoadAccountForUpdate(QStringLiteral("AddressBook"), Lv1Rows->cellInteger(row, ColID), QString());
}

void frmAddressBook::newAccount() { ShowAccountForNew(); }

// Copies the current row into the hidden boxes before the frame opens. The ledger is then opened
// for this account, even if another row becomes current while the dates are chosen.
void frmAddressBook::showDateRange() {
    const int row = currentTypedRow(Lv1);
    if (row < 0)
        return;
    txtAccountID->setText(Lv1Rows->cellText(row, ColID));
    txtAccountName->setText(Lv1Rows->cellText(row, ColName));
    txtAccountGroupName->setText(Lv1Rows->cellText(row, ColGroup));
    txtMeaserment->setText(QStringLiteral("N.A"));
    lblName->setText(Lv1Rows->cellText(row, ColName));
    // Comes after lblName has its text, because a long name widens the frame and shifts its
    // centre.
    placeFrames();
    fraDateRange->show();
    fraDateRange->raise();
    txtFromDate->setFocus();
    SelectAllText(txtFromDate);
}

void frmAddressBook::showLedger() {
    // Taken from the hidden box, not from the list; it is empty until showDateRange has run. The
    // period comes from the pickers, not from the typed text.
    const QString name = txtAccountName->text();
    if (name.isEmpty())
        return;
    // The log book loads the ledger of the account and the pickers' period as it opens.
    openLedgerForPeriod(name, dtpFromDate->date(), dtpToDate->date());
    fraDateRange->hide();
}

void frmAddressBook::toggleSearch() {
    if (fraSearch->isVisible()) {
        fraSearch->hide();
        return;
    }
    placeFrames();
    fraSearch->show();
    fraSearch->raise();
    txtSearch1->setFocus();
}

// Closes one layer at each press: the search frame before the export frame, then the SMS frame.
// The window itself closes when none of these is visible.
void frmAddressBook::escape() {
    if (fraSearch->isVisible()) {
        fraSearch->hide();
        if (!Lv1->hasFocus())
            Lv1->setFocus();
        return;
    }
    if (fraExport->isVisible()) {
        fraExport->hide();
        Lv1->setFocus();
        return;
    }
    if (fraSMS->isVisible()) {
        fraSMS->hide();
        Lv1->setFocus();
        return;
    }
    close();
}

// Handles a key pressed in the list and returns true when the view must not see it. Letters build
// up the text of search field 1, so the list can be filtered without opening the search frame.
bool frmAddressBook::listKey(QKeyEvent* key) {
    // The keypad flag says only where the key sits, so it is taken out before the modifiers are
    // compared.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        editSelected();
        return true;
    }
    if (key->key() == Qt::Key_F8 && mods == Qt::NoModifier) {
        showDateRange();
        return true;
    }
    // Leaves shortcuts such as Alt+S to the buttons. Shift is not in the mask, so capital letters
    // reach the search below.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Backspace) {
        // Empties the whole search text, not just its last letter; the change of text reloads the
        // full list for field 1.
        txtSearch1->clear();
        return true;
    }
    const QString text = key->text();
    // Arrow and paging keys carry no text, and Escape carries an unprintable character, so they
    // fall through to false and keep their usual effect.
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            txtSearch1->setText(txtSearch1->text() + c);
        // every other typed character (digits, blanks, punctuation) is dropped
        if (c.isPrint())
            return true;
    }
    return false;
}

// Serves three kinds of watched widgets: the list's keys, the search frame's title strip and the
// two date boxes.
bool frmAddressBook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lv1 && event->type() == QEvent::KeyPress)
        return listKey(static_cast<QKeyEvent*>(event));
    // A QLabel has no clicked signal, so the release of the mouse button anywhere on the strip
    // closes the frame.
    if (watched == lblClose4 && event->type() == QEvent::MouseButtonRelease) {
        fraSearch->hide();
        return true;
    }
    if ((watched == txtFromDate || watched == txtToDate) && event->type() == QEvent::FocusIn)
        SelectAllText(static_cast<QWidget*>(watched));
    // Also reached after a date box gains the focus: the event is not consumed, as the box needs
    // it to show its cursor.
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
