/*
 * Lists receivable and payable balances as on a chosen date in a stack of panels, and turns the
 * listed rows into printed reports, slips, SMS messages, WhatsApp calls and ledger look-ups. A
 * press of OK runs a Load method, which reads the controls and reports errors; its fill partner
 * runs the query, rebuilds the grid's model, records the total and registers itself for a later
 * refill. Printing and messaging then read the rows back from the models and do not query the
 * balances again. PickListKind and the ticks in lv1 narrow one receivable load and are cleared
 * after it, while m_totals keeps one total text per panel.
 */
#include "books/frmOutstanding.h"
#include "platform/Clock.h"

#include "app/Helpers.h"
#include "app/SmsQueue.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "books/frmLogBook.h"
#include "platform/Db.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "platform/Process.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QFileInfo>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// These positions must match the column lists given to the models in the constructor and the cell
// order of the rows built in the fill methods. The account id is at position 1 in all three, which
// drillDown and the places passed to followPanel rely on by using a plain 1.
enum OsReceivableColumn { OrName, OrId, OrCity, OrMobile, OrBalance, OrWhatsApp, OrGroup };
enum OsGroupColumn { OgName, OgId, OgMobile, OgBalance, OgKind, OgGroup };
enum OsPayableColumn { OpName, OpId, OpMobile, OpBalance };

// The view becomes a child of the panel and fills it without margins, so the panel can be put into
// the stack as a page. The model is not owned here; the constructor parents it to the window.
QTreeView* osGrid(QFrame* panel, const char* name, TypedListModel* model) {
    auto* view = named(new QTreeView(panel), name);
    setUpTypedList(view, model);
    PaintListViewStripes(view);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(view);
    return view;
}

// Fits a grid's columns to its width in proportion to the widths they were given (hidden columns
// stay hidden).
void osFitColumns(QTreeView* view) {
    // The cast is unchecked, so the view must hold a TypedListModel directly; a proxy model put in
    // between would break this.
    auto* model = static_cast<TypedListModel*>(view->model());
    int total = 0;
    for (const TypedColumn& c : model->columns())
        total += c.twips;
    // The viewport is measured and not the view, because a frame or a vertical scroll bar takes
    // room the columns cannot use. A width of zero or less leaves the columns alone.
    const int width = view->viewport()->width();
    if (total <= 0 || width <= 0)
        return;
    const int last = int(model->columns().size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const int twips = model->columns()[i].twips;
        if (twips == 0)
            continue;
        // Multiplying before dividing keeps the proportion in whole numbers, and rounding down
        // means the columns never add up to more than the viewport. The receivable columns total
        // 13500, so a width of 900 gives 466, 133, 133, 120 and 46 pixels, 898 in all.
        const int w = width * twips / total;
        view->setColumnWidth(i, w);
    }
}

QFrame* osPanel(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    setBackColor(f, oleColor(kRestColor));
    return f;
}

}  // namespace

// Builds the widgets first, connects them next and sets the opening values last. The handlers use
// widgets from all parts of the window, so connecting earlier could run them on pointers that are
// not set yet.
frmOutstanding::frmOutstanding(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("OUTSTANDING"));
    auto* root = new QVBoxLayout(this);

    // ---- top bar ----
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* top = new QHBoxLayout(Frame1);
    lblHeader = named(new QLabel(QStringLiteral("OUTSTANDING ANALYSIS"), Frame1), "lblHeader");
    setHeaderFont(lblHeader);
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("As on"), Frame1));
    txtDate = named(new QLineEdit(Frame1), "txtDate");
    txtDate->setFixedWidth(txtDate->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    dtpDate = named(new DateBox(Frame1), "dtpDate");
    dtpDate->setCalendarPopup(true);
    top->addWidget(txtDate);
    top->addWidget(dtpDate);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), Frame1), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), Frame1), "cmdPrint");
    cmdSlips = named(new QPushButton(QStringLiteral("Slips"), Frame1), "cmdSlips");
    cmdSMS = named(new QPushButton(QStringLiteral("SMS"), Frame1), "cmdSMS");
    cmdclose = named(new QPushButton(QStringLiteral("C&lose"), Frame1), "cmdclose");
    for (QPushButton* b : {cmdOK, cmdPrint, cmdSlips, cmdSMS, cmdclose})
        top->addWidget(b);
    root->addWidget(Frame1);

    // ---- filter panel and lists ----
    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    Frame3 = named(new QFrame(this), "Frame3");
    Frame3->setFrameShape(QFrame::StyledPanel);
    Frame3->setFixedWidth(pxFromTwips(3300));
    auto* left = new QGridLayout(Frame3);
    // Close rows, so that the panel (and with it the window) fits a 1366x768 screen's work area
    // without scroll bars.
    left->setContentsMargins(6, 4, 6, 4);
    left->setVerticalSpacing(2);
    int r = 0;
    chkSelectAll = named(new QCheckBox(QStringLiteral("S&elect All"), Frame3), "chkSelectAll");
    left->addWidget(chkSelectAll, r++, 0, 1, 2);
    // Adds a caption row and an edit row, and moves r past both. The edit and button pointers are
    // filled through the arguments, so the members are set here. A null pick means no button, and
    // the edit then spans both grid columns. "Search Account" takes rows 1 and 2, so "Group" takes
    // 3 and 4, with its button beside the edit in row 4.
    const auto box = [&](const char* caption, QLineEdit*& edit, const char* name, QPushButton** pick, const char* pickName) {
        left->addWidget(new QLabel(QString::fromUtf8(caption), Frame3), r++, 0, 1, 2);
        edit = named(new QLineEdit(Frame3), name);
        left->addWidget(edit, r, 0, 1, pick ? 1 : 2);
        if (pick) {
            *pick = named(new QPushButton(QStringLiteral("..."), Frame3), pickName);
            (*pick)->setFixedWidth(pxFromTwips(450));
            left->addWidget(*pick, r, 1);
        }
        ++r;
    };
    box("Search Account", txtSearch, "txtSearch", nullptr, nullptr);
    box("Group", txtSearch1, "txtSearch1", &cmdEdit1, "cmdEdit1");
    box("Mobile", txtSearch2, "txtSearch2", nullptr, nullptr);
    box("City", txtSearch3, "txtSearch3", &cmdEdit2, "cmdEdit2");
    box("Area", txtSearch4, "txtSearch4", &cmdEdit3, "cmdEdit3");
    box("Show Amount Less than", txtMin, "txtMin", nullptr, nullptr);
    box("Agent Name", txtAgentName, "txtAgentName", nullptr, nullptr);
    // The mobile and area boxes filter no list (areas are chosen through their pick-list).
    txtSearch2->setEnabled(false);
    txtSearch4->setReadOnly(true);
    chkCustomer = named(new QCheckBox(QStringLiteral("Customers"), Frame3), "chkCustomer");
    chkSupplier = named(new QCheckBox(QStringLiteral("Suppliers"), Frame3), "chkSupplier");
    // The two boxes share one row, so r moves on only after the second.
    left->addWidget(chkCustomer, r, 0);
    left->addWidget(chkSupplier, r++, 1);
    chkGroups = named(new QCheckBox(QStringLiteral("Show in Groups"), Frame3), "chkGroups");
    left->addWidget(chkGroups, r++, 0, 1, 2);
    auto* views = new QButtonGroup(this);
    // Exclusive, so that checking one view button unchecks the one before it. The rest of the code
    // finds the current view by asking these buttons.
    views->setExclusive(true);
    const auto view = [&](const char* caption, const char* name) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), Frame3), name);
        b->setCheckable(true);
        views->addButton(b);
        left->addWidget(b, r++, 0, 1, 2);
        return b;
    };
    cmdReceivable = view("&Receivable", "cmdReceivable");
    cmdPayable = view("Pa&yble", "cmdPayable");  // "P" is the print's
    cmdStandard = view("Standard", "cmdStandard");
    cmdClassical = view("Classical", "cmdClassical");
    // Checked before the group's signal is connected, as ButtonValue needs the panels, which do
    // not exist yet. The call at the end of the constructor makes up for it.
    cmdReceivable->setChecked(true);
    // The empty row below the last button takes the spare height, which keeps the rows above it
    // close together.
    left->setRowStretch(r, 1);
    middle->addWidget(Frame3);

    panels = named(new QStackedWidget(this), "panels");
    fraReceivableAlphabetical = osPanel(panels, "fraReceivableAlphabetical");
    fraReceivableGrouped = osPanel(panels, "fraReceivableGrouped");
    fraPaybleAlphabetical = osPanel(panels, "fraPaybleAlphabetical");
    fraPaybleGrouped = osPanel(panels, "fraPaybleGrouped");
    // Columns of width 0 carry values for the code. AccountID is read back for the ledger and the
    // SMS queue, and the untitled last column holds the group name for printing.
    receivableRows = new TypedListModel({{"Account Head", 7000, Qt::AlignLeft, CellKind::Text, true},
                                         {"AccountID", 0, Qt::AlignLeft, CellKind::Integer},
                                         {"City", 2000, Qt::AlignLeft},
                                         {"Mobile", 2000, Qt::AlignLeft},
                                         {"Balance", 1800, Qt::AlignRight, CellKind::Amount00},
                                         {"W.App", 700, Qt::AlignCenter},
                                         {"", 0, Qt::AlignLeft}},
                                        this);
    // The two untitled columns hold the row kind, "Group" or "Account", and the group name.
    // cmdPrint_Click needs the kind to tell headings from parties.
    groupRows = new TypedListModel({{"Account Head", 7000, Qt::AlignLeft},
                                    {"AccountID", 0, Qt::AlignLeft, CellKind::Integer},
                                    {"Mobile", 2200, Qt::AlignLeft},
                                    {"Balance", 2700, Qt::AlignRight, CellKind::Amount00},
                                    {"", 0, Qt::AlignLeft},
                                    {"", 0, Qt::AlignLeft}},
                                   this);
    payableRows = new TypedListModel({{"Account Head", 7000, Qt::AlignLeft, CellKind::Text, true},
                                      {"AccountID", 0, Qt::AlignLeft, CellKind::Integer},
                                      {"Mobile", 2200, Qt::AlignLeft},
                                      {"Balance", 2700, Qt::AlignRight, CellKind::Amount00}},
                                     this);
    GridReceivableAlphabetical = osGrid(fraReceivableAlphabetical, "GridReceivableAlphabetical", receivableRows);
    GridRecivableGroup = osGrid(fraReceivableGrouped, "GridRecivableGroup", groupRows);
    GridPaybleAlphabetical = osGrid(fraPaybleAlphabetical, "GridPaybleAlphabetical", payableRows);
    for (QFrame* f : {fraReceivableAlphabetical, fraReceivableGrouped, fraPaybleAlphabetical, fraPaybleGrouped})
        panels->addWidget(f);
    for (QTreeView* grid : {GridReceivableAlphabetical, GridRecivableGroup, GridPaybleAlphabetical}) {
        // Stretching the last section would override the widths osFitColumns sets. The horizontal
        // scroll bar can stay off because those widths never exceed the viewport.
        grid->header()->setStretchLastSection(false);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Installed only once all three grids exist, because eventFilter compares the watched
        // object with the viewport of each. The viewport is watched, and not the window, so that a
        // vertical scroll bar coming or going also refits the columns.
        grid->viewport()->installEventFilter(this);
    }
    for (const char* name : {"fraStandard", "fraStandardAlphabetical", "fraClassical", "fraClassicalAlphabetical"})
        panels->addWidget(osPanel(panels, name));
    panels->setMinimumSize(pxFromTwips(11500), pxFromTwips(5000));
    middle->addWidget(panels, 1);

    // ---- totals ----
    Frame2 = named(new QFrame(this), "Frame2");
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* bottom = new QHBoxLayout(Frame2);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total"), Frame2));
    txtBalance = named(new QLineEdit(Frame2), "txtBalance");
    txtBalance->setReadOnly(true);
    txtBalance->setAlignment(Qt::AlignRight);
    txtBalance->setFixedWidth(pxFromTwips(2400));
    bottom->addWidget(txtBalance);
    root->addWidget(Frame2);

    // ---- pick-list pop-up ----
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    auto* pick = new QVBoxLayout(fraSearch);
    auto* pickTitle = new QHBoxLayout;
    pickTitle->addStretch(1);
    pickTitle->addWidget(new QLabel(QStringLiteral("SELECT"), fraSearch));
    pickTitle->addStretch(1);
    // The label is a link only so that a click raises linkActivated; the handler ignores the
    // target.
    lblClose1 = named(new QLabel(QStringLiteral("<a href=\"x\">X</a>"), fraSearch), "lblClose1");
    pickTitle->addWidget(lblClose1);
    pick->addLayout(pickTitle);
    // The ID column is filled for groups alone. City and area rows have just the text in the first
    // column.
    lv1Rows = new TypedListModel({{"Select Source", 3500, Qt::AlignLeft, CellKind::Text, true},
                                  {"ID", 600, Qt::AlignLeft, CellKind::Integer}},
                                 this);
    lv1 = named(new QTreeView(fraSearch), "lv1");
    setUpTypedList(lv1, lv1Rows);
    pick->addWidget(lv1);
    cmdContine = named(new QPushButton(QStringLiteral("Continue"), fraSearch), "cmdContine");
    pick->addWidget(cmdContine);
    fraSearch->resize(pxFromTwips(5000), pxFromTwips(5500));
    fraSearch->setVisible(false);

    // ---- SMS pop-up ----
    fraSMS = named(new QFrame(this), "fraSMS");
    fraSMS->setFrameShape(QFrame::Box);
    fraSMS->setAutoFillBackground(true);
    auto* sms = new QVBoxLayout(fraSMS);
    auto* smsTitle = new QHBoxLayout;
    auto* smsHeading = new QLabel(QStringLiteral("SEND SMS TO SELECTED PARTIES"), fraSMS);
    setHeaderFont(smsHeading);
    smsTitle->addWidget(smsHeading);
    smsTitle->addStretch(1);
    lblClose = named(new QLabel(QStringLiteral("<a href=\"x\">X</a>"), fraSMS), "lblClose");
    smsTitle->addWidget(lblClose);
    sms->addLayout(smsTitle);
    sms->addWidget(new QLabel(QStringLiteral("Send this message to the selected parties"), fraSMS));
    txtMessage = named(new QPlainTextEdit(fraSMS), "txtMessage");
    // Read-only, since the box only displays the message: cmdSendSMS_Click sends from
    // m_smsTemplate and not from this text.
    txtMessage->setReadOnly(true);
    sms->addWidget(txtMessage);
    cmdSendSMS = named(new QPushButton(QStringLiteral("Send SMS"), fraSMS), "cmdSendSMS");
    sms->addWidget(cmdSendSMS);
    auto* notice = new QLabel(OutstandingSmsNoGatewayText(), fraSMS);
    notice->setWordWrap(true);
    sms->addWidget(notice);
    fraSMS->resize(pxFromTwips(6500), pxFromTwips(4500));
    fraSMS->setVisible(false);

    // ---- events ----
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSlips, &QPushButton::clicked, this, [this] { cmdSlips_Click(); });
    connect(cmdSMS, &QPushButton::clicked, this, [this] { cmdSMS_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    // Changing the view toggles two buttons, one off and one on. Acting only on the one turned on
    // runs ButtonValue once, when the new choice is in place.
    connect(views, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            ButtonValue();
    });
    connect(chkGroups, &QCheckBox::toggled, this, [this] { ButtonValue(); });
    // Ticks or unticks the alphabetical receivable list only, as its ticks are what printing,
    // slips and SMS read.
    connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool on) {
        if (cmdReceivable->isChecked())
            receivableRows->tickAll(on);
    });
    connect(cmdEdit1, &QPushButton::clicked, this, [this] { openPickList(OutstandingPick::Group); });
    connect(cmdEdit2, &QPushButton::clicked, this, [this] { openPickList(OutstandingPick::City); });
    connect(cmdEdit3, &QPushButton::clicked, this, [this] { openPickList(OutstandingPick::Area); });
    connect(cmdContine, &QPushButton::clicked, this, [this] { cmdContine_Click(); });
    connect(lblClose1, &QLabel::linkActivated, this, [this] { fraSearch->setVisible(false); });
    connect(lblClose, &QLabel::linkActivated, this, [this] {
        fraSMS->setVisible(false);
        setBackColor(cmdSMS, oleColor(kRestColor));
    });
    connect(cmdSendSMS, &QPushButton::clicked, this, [this] { cmdSendSMS_Click(); });
    connect(GridReceivableAlphabetical, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == OrWhatsApp)
            whatsAppClicked(i.row());
    });
    connect(GridReceivableAlphabetical, &QTreeView::doubleClicked, this,
            [this] { drillDown(GridReceivableAlphabetical); });
    connect(GridPaybleAlphabetical, &QTreeView::doubleClicked, this, [this] { drillDown(GridPaybleAlphabetical); });
    // Keeps the typed box in step with the calendar box. Loads and prints take their date from
    // dtpDate alone, so txtDate is only a second way to enter it.
    connect(dtpDate, &QDateEdit::editingFinished, this, [this] { txtDate->setText(formatDate(dtpDate->date())); });
    CompleteTypedDate(txtDate, dtpDate, cmdOK, YearRule::ShortText);
    // Needed for the select-on-focus in eventFilter, and set before the focus is given at the end
    // of the constructor.
    txtDate->installEventFilter(this);
    WindowKeys::install(this, [this] { escape(); });

    // ---- opening ----
    try {
        m_smsTemplate = OutstandingSmsTemplate();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    txtMessage->setPlainText(m_smsTemplate);
    datepickaa({dtpDate});
    maxdaterecord({{dtpDate}, {{txtDate, dtpDate}}}, OnEmpty::Today, OnEmpty::Keep);
    ButtonValue();
    txtDate->setFocus();
}

// Switches panels without loading anything, so a list shows the rows of its last load until OK is
// pressed. A panel that has no total recorded yet gives an empty text.
void frmOutstanding::ButtonValue() {
    if (cmdReceivable->isChecked())
        panels->setCurrentWidget(chkGroups->isChecked() ? fraReceivableGrouped : fraReceivableAlphabetical);
    else if (cmdPayable->isChecked())
        panels->setCurrentWidget(chkGroups->isChecked() ? fraPaybleGrouped : fraPaybleAlphabetical);
    // The total is the shown list's, never the one the view before left.
    txtBalance->setText(m_totals.value(panels->currentWidget()));
}

// The total is stored under its panel because a refill may come while another list is shown. The
// text box is changed only if the filled panel is the current one; otherwise ButtonValue picks the
// total up when the user switches to it.
void frmOutstanding::showTotal(QWidget* panel, const QString& total) {
    m_totals.insert(panel, total);
    if (panels->currentWidget() == panel)
        txtBalance->setText(total);
}

// Makes a pick count for one load only, so that the next OK goes by the filter boxes unless a new
// pick is made. It must run after the load, which reads both the kind and the ticks.
void frmOutstanding::clearSelection() {
    PickListKind = OutstandingPick::None;
    lv1Rows->tickAll(false);
}

// Also runs when the pick-list's Continue is pressed, so both ways of loading share the same
// choice of list and the same clearing of the pick.
void frmOutstanding::cmdOK_Click() {
    if (cmdReceivable->isChecked()) {
        if (chkGroups->isChecked())
            LoadReceivableGroup();
        else
            LoadReceivable();
        clearSelection();
    } else if (cmdPayable->isChecked() && !chkGroups->isChecked()) {
        LoadPayableAlphatbetic();
    }
}

// Copies the controls into a filter and passes that on, so the query and any later refill work
// from fixed values and not from what the boxes hold by then.
void frmOutstanding::LoadReceivable() {
    OutstandingFilter f;
    f.customers = chkCustomer->isChecked();
    f.suppliers = chkSupplier->isChecked();
    f.account = txtSearch->text();
    f.group = txtSearch1->text();
    f.city = txtSearch3->text();
    f.agent = txtAgentName->text();
    // A blank box sets no limit. Text that cannot be read as an amount stops the load here, before
    // the query, so the list keeps the rows it had and the focus goes to the box to be corrected.
    if (!txtMin->text().trimmed().isEmpty()) {
        f.limit = Amount::fromTyped(txtMin->text().trimmed());
        if (!f.limit) {
            Msg::exclamation(amountRefusal(QStringLiteral("Show Amount Less than"), txtMin->text()));
            txtMin->setFocus();
            return;
        }
    }
    f.pick = PickListKind;
    // Groups are passed by the id in column 1, while cities and areas have no id and go by their
    // text in column 0.
    for (int row : lv1Rows->tickedRows()) {
        if (PickListKind == OutstandingPick::Group)
            f.pickedGroups << lv1Rows->cellInteger(row, 1);
        else
            f.picked << lv1Rows->cellText(row, 0);
    }
    try {
        fillReceivable(dtpDate->date(), f);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The new list starts with the box cleared. Signals are blocked so that this does not run the
    // toggled handler and touch the ticks. It is done here and not in fillReceivable, so a refill
    // leaves the box as it is.
    chkSelectAll->blockSignals(true);
    chkSelectAll->setChecked(false);
    chkSelectAll->blockSignals(false);
}

// Runs the query before touching the model, so if it throws, the old rows and total stay on
// screen. Errors are left to the caller.
void frmOutstanding::fillReceivable(const QDate& asOn, const OutstandingFilter& f) {
    const QVector<OutstandingParty> parties = LoadOutstandingReceivable(asOn, f);
    QVector<TypedRow> rows;
    QVector<Amount> balances;
    for (const OutstandingParty& p : parties) {
        // The cells follow OsReceivableColumn. "WA" is the same in every row and serves as the
        // click target for whatsAppClicked; the group name goes into the zero-width last column.
        TypedRow row{{p.name, p.accountId, p.city, p.mobile, p.balance, QStringLiteral("WA"), p.groupName}};
        row.bold = true;
        rows.append(row);
        balances.append(p.balance);
    }
    receivableRows->setRows(rows);
    showTotal(fraReceivableAlphabetical, OutstandingTotalText(balances));
    // The closure holds the date and filter by value, so a refill repeats this very query even if
    // the user has since edited the boxes or the pick was cleared. Since it calls fillReceivable
    // again, each fill registers the next one.
    followPanel(fraReceivableAlphabetical, false, [this, asOn, f] { fillReceivable(asOn, f); },
                {GridReceivableAlphabetical, 1});
}

// Registers a way to fill the panel again when the books change. The groups flag is set only for
// the grouped list, whose headings come from the groups, and place names the grid with its account
// id column.
void frmOutstanding::followPanel(QFrame* panel, bool groups, std::function<void()> again, ListFollow::Place place) {
    // Each party's balance as on the date: any voucher may move it.
    ListFollow::of(panel)->filled({.everyKind = true, .groups = groups}, std::move(again), {place});
}

void frmOutstanding::LoadReceivableGroup() {
    try {
        fillReceivableGroup(dtpDate->date());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Builds one list of group headings and accounts from the date alone; the search boxes, limit and
// picks are not read for this view.
void frmOutstanding::fillReceivableGroup(const QDate& asOn) {
    const QVector<OutstandingGroupRow> list = LoadOutstandingReceivableGroups(asOn);
    QVector<TypedRow> rows;
    QVector<Amount> balances;
    for (const OutstandingGroupRow& g : list) {
        TypedRow row;
        row.bold = true;
        // Headings are kept out of the total, as they have no balance of their own to show. A
        // heading followed by accounts of 300 and 200 leaves just those two amounts to be
        // totalled.
        if (!g.heading)
            balances.append(g.balance);
        if (g.heading) {
            // The balance cell is left empty instead of showing a zero. The word "Group" is
            // compared by cmdPrint_Click, so a change to it or to "Account" below must be made
            // there too.
            row.cells = {g.name, g.id, QString(), TypedCell{}, QStringLiteral("Group"), QString()};
            row.background = oleColor(kRestColor);
            row.foreground = oleColor(128);
            row.icon = style()->standardIcon(QStyle::SP_DirIcon);
        } else {
            row.cells = {g.name, g.id, g.mobile, g.balance, QStringLiteral("Account"), g.groupName};
            row.background = oleColor(kWhite);
        }
        rows.append(row);
    }
    groupRows->setRows(rows);
    showTotal(fraReceivableGrouped, OutstandingTotalText(balances));
    followPanel(fraReceivableGrouped, true, [this, asOn] { fillReceivableGroup(asOn); }, {GridRecivableGroup, 1});
}

void frmOutstanding::LoadPayableAlphatbetic() {
    try {
        fillPayable(dtpDate->date(), chkCustomer->isChecked(), chkSupplier->isChecked());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Fills the payable list with the sign turned, so that what is owed reads as a positive amount: a
// loaded balance of -1500 becomes 1500 in the cell and in the total. Printing reads the cell and
// so gets the turned amount without negating it again.
void frmOutstanding::fillPayable(const QDate& asOn, bool customers, bool suppliers) {
    const QVector<OutstandingParty> parties = LoadOutstandingPayable(asOn, customers, suppliers);
    QVector<TypedRow> rows;
    QVector<Amount> balances;
    for (const OutstandingParty& p : parties) {
        TypedRow row{{p.name, p.accountId, p.mobile, -p.balance}};
        row.bold = true;
        rows.append(row);
        balances.append(-p.balance);
    }
    payableRows->setRows(rows);
    showTotal(fraPaybleAlphabetical, OutstandingTotalText(balances));
    followPanel(fraPaybleAlphabetical, false, [this, asOn, customers, suppliers] { fillPayable(asOn, customers, suppliers); },
                {GridPaybleAlphabetical, 1});
}

// Records the kind first, because LoadReceivable needs it to know how to read the ticked rows. If
// the choices cannot be loaded, the error is shown and the pop-up opens with an empty list, not
// with the rows of an earlier kind.
void frmOutstanding::openPickList(OutstandingPick kind) {
    PickListKind = kind;
    QVector<TypedRow> rows;
    try {
        if (kind == OutstandingPick::Group) {
            for (const auto& [name, id] : OutstandingGroupChoices())
                rows.append(TypedRow{{name, id}});
        } else {
            for (const QString& t : kind == OutstandingPick::City ? OutstandingCityChoices() : OutstandingAreaChoices())
                rows.append(TypedRow{{t}});
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    lv1Rows->setRows(rows);
    fraSearch->move((width() - fraSearch->width()) / 2, (height() - fraSearch->height()) / 2);
    fraSearch->setVisible(true);
    // Brings the pop-up above its sibling widgets; the SMS frame was created later and would
    // otherwise cover it.
    fraSearch->raise();
    lv1->setFocus();
}

void frmOutstanding::cmdContine_Click() {
    fraSearch->setVisible(false);
    cmdOK_Click();
}

// Collects the ticked rows only, so with nothing ticked the result is empty. The values are placed
// by position: name, mobile, city, group, balance.
QVector<OutstandingPrintParty> frmOutstanding::receivableTicked() const {
    QVector<OutstandingPrintParty> out;
    for (int row : receivableRows->tickedRows())
        out.append({receivableRows->cellText(row, OrName), receivableRows->cellText(row, OrMobile),
                    receivableRows->cellText(row, OrCity), receivableRows->cellText(row, OrGroup),
                    receivableRows->cellAmount(row, OrBalance)});
    return out;
}

namespace {
// Takes every payable row, ticked or not. The list has no city or group, so empty texts hold their
// places in the order.
QVector<OutstandingPrintParty> osPayableAll(const TypedListModel& m) {
    QVector<OutstandingPrintParty> out;
    for (int row = 0; row < m.rowCount(); ++row)
        out.append({m.cellText(row, OpName), m.cellText(row, OpMobile), QString(), QString(), m.cellAmount(row, OpBalance)});
    return out;
}
}  // namespace

// Writes the rows for the report first and opens the preview after, so a failed write is reported
// and no preview appears. The grouped list prints all its accounts, the alphabetical receivables
// just the ticked ones.
void frmOutstanding::cmdPrint_Click() {
    try {
        if (cmdReceivable->isChecked() && chkGroups->isChecked()) {
            QVector<OutstandingPrintParty> parties;
            // Headings are skipped; each account carries its group name, so the grouping is not
            // lost with them.
            for (int row = 0; row < groupRows->rowCount(); ++row)
                if (groupRows->cellText(row, OgKind) == QLatin1String("Account"))
                    parties.append({groupRows->cellText(row, OgName), groupRows->cellText(row, OgMobile), QString(),
                                    groupRows->cellText(row, OgGroup), groupRows->cellAmount(row, OgBalance)});
            WriteOutstandingPrinting(OutstandingReport::ReceivableGrouped, parties, dtpDate->date());
            ShowReportPreview(ReportTemplatePath(QString::fromUtf8(OutstandingGroupedTemplate)), 115);
        } else if (cmdReceivable->isChecked()) {
            WriteOutstandingPrinting(OutstandingReport::Receivable, receivableTicked(), dtpDate->date());
            ShowReportPreview(ReportTemplatePath(QString::fromUtf8(OutstandingTemplate)), 115);
        } else if (cmdPayable->isChecked()) {
            WriteOutstandingPrinting(OutstandingReport::Payable, osPayableAll(*payableRows), dtpDate->date());
            ShowReportPreview(ReportTemplatePath(QString::fromUtf8(OutstandingTemplate)), 115);
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Receivable slips come from the ticked rows of the alphabetical list, whichever receivable panel
// is shown. The other two views return before the preview, as nothing has been written for them.
void frmOutstanding::cmdSlips_Click() {
    try {
        if (cmdReceivable->isChecked())
            WriteOutstandingPrinting(OutstandingReport::Receivable, receivableTicked(), dtpDate->date());
        else if (cmdPayable->isChecked())
            WriteOutstandingPrinting(OutstandingReport::Payable, osPayableAll(*payableRows), dtpDate->date());
        else
            return;
        ShowReportPreview(ProgramTemplatePath(QString::fromUtf8(OutstandingSlipsTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// The button both opens and closes the pop-up. Its place is worked out at each opening because
// resizeEvent moves only a pop-up that is visible.
void frmOutstanding::cmdSMS_Click() {
    fraSMS->setVisible(!fraSMS->isVisible());
    if (fraSMS->isVisible()) {
        fraSMS->move((width() - fraSMS->width()) / 2, (height() - fraSMS->height()) / 2);
        fraSMS->raise();
    }
}

// Queues a message for the ticked receivables, then has the queue sent by one of two senders. If
// queueing fails, it returns before either is started.
void frmOutstanding::cmdSendSMS_Click() {
    QVector<OutstandingSmsParty> parties;
    for (int row : receivableRows->tickedRows())
        parties.append({receivableRows->cellInteger(row, OrId), receivableRows->cellText(row, OrName),
                        receivableRows->cellText(row, OrMobile), receivableRows->cellAmount(row, OrBalance)});
    // An outside sender set up under the outside programs' folder takes the queue as before, its
    // requests whole; otherwise the program sends it itself.
    const QString sender = QStringLiteral("SendSMS.exe");
    // Decided before queueing, because the queue call is told which sender will take the messages.
    const bool outside = QFileInfo(outsideProgramPath(sender)).isFile();
    OutstandingSmsResult result;
    try {
        result = QueueOutstandingSms(parties, m_smsTemplate, dtpDate->date(), login().CurrentCompanyName,
                                     clockToday(), outside);
    } catch (const std::exception& e) {
        Msg::exclamation(QString::fromStdString(e.what()));
        return;
    }
    // Empty when nobody was left out, so both result messages can append it as it is. A count of 2
    // adds a second line, "2 parties without a mobile number are left out."
    const QString withoutMobile = result.withoutMobile > 0
                                      ? QStringLiteral("\r") + QString::number(result.withoutMobile) +
                                            QStringLiteral(" parties without a mobile number are left out.")
                                      : QString();
    if (outside) {
        Msg::info(QString::number(result.queued) + QStringLiteral(" SMS Sending") + withoutMobile);
        // With nothing queued the message still reports 0, but the outside program is not started.
        if (result.queued > 0)
            StartOutsideProgram(sender);
        return;
    }
    // Otherwise the program sends the queue itself; the count shown is the count sent.
    SmsQueueOutcome sent;
    try {
        sent = SendQueuedSms(this);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The counts come from the sending run, not from what was queued above. With 3 sent, 2 left
    // and a first failure of "no signal", the text reads "3 SMS sent", then "2 SMS could not be
    // sent and stay in the queue: no signal."
    QString text = QString::number(sent.sent) + QStringLiteral(" SMS sent") + withoutMobile;
    if (sent.left > 0)
        text += QStringLiteral("\r") + QString::number(sent.left) +
                QStringLiteral(" SMS could not be sent and stay in the queue") +
                (sent.firstFailure.isEmpty() ? QString() : QStringLiteral(": ") + sent.firstFailure) +
                QStringLiteral(".");
    Msg::info(text);
}

void frmOutstanding::whatsAppClicked(int row) {
    if (row < 0 || row >= receivableRows->rowCount())
        return;
    // The opener may be unset, and a click then does nothing.
    if (const OutstandingWhatsAppOpener& open = outstandingWhatsAppOpener())
        open(receivableRows->cellText(row, OrMobile), receivableRows->cellText(row, OrName),
             receivableRows->cellAmount(row, OrBalance));
}

// Serves both alphabetical grids, since each keeps the account id in column 1 and the name in
// column 0.
void frmOutstanding::drillDown(QTreeView* grid) {
    auto* model = static_cast<TypedListModel*>(grid->model());
    const int row = currentTypedRow(grid);
    if (model->rowCount() == 0 || row < 0)
        return;
    const qint64 id = model->cellInteger(row, 1);
    QString name;
    try {
        // The log book is opened by name, so the name is read afresh by id. An account renamed
        // since the list was loaded is then still found, and one that is gone gives an empty name
        // and the message below.
        name = firstRow(companyDb(), QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id})
                   .value(QStringLiteral("AccountName"))
                   .toString();
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    if (name.isEmpty()) {
        Msg::exclamation(QStringLiteral("The account ") + model->cellText(row, 0) +
                         QStringLiteral(" is no longer in the books. Load the list again."));
        return;
    }
    // The log book keeps its own dates when it is open; a new one takes its defaults.
    auto* book = openWindow<frmLogBook>(QStringLiteral("frmLogBook"));
    if (!book)
        book = showWindow<frmLogBook>(QStringLiteral("frmLogBook"));
    book->loadLedgerViewOf(name);
}

// Closes one thing per press: the pick-list, then the SMS pop-up, then the window. With both
// pop-ups open it takes three presses to leave.
void frmOutstanding::escape() {
    if (fraSearch->isVisible())
        fraSearch->setVisible(false);
    else if (fraSMS->isVisible())
        fraSMS->setVisible(false);
    else
        close();
}

// No layout manages the pop-ups, so they are centred again by hand. A window 1000 wide puts a
// pop-up 300 wide at (1000 - 300) / 2 = 350.
void frmOutstanding::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QFrame* f : {fraSearch, fraSMS})
        if (f->isVisible())
            f->move((width() - f->width()) / 2, (height() - f->height()) / 2);
}

// Only reacts to events and does not consume them: the base call lets them go on to the date box
// or viewport. By the time a resize event arrives the viewport already has its new width, so
// osFitColumns can measure it directly.
bool frmOutstanding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDate && event->type() == QEvent::FocusIn)
        SelectAllText(txtDate);
    if (event->type() == QEvent::Resize)
        for (QTreeView* grid : {GridReceivableAlphabetical, GridRecivableGroup, GridPaybleAlphabetical})
            if (watched == grid->viewport())
                osFitColumns(grid);
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
