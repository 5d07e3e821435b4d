/*
 * Shows the account picked in the header strip in one of nine views, each a page of viewArea
 * chosen by a button in an exclusive group. GetButtonValue turns to the pressed page, and
 * cmdOK_Click loads it; both go through a Get... loader that resolves the account name, takes a
 * snapshot of the request and passes it to a fill method. The fill methods write the list and its
 * total boxes, then register that snapshot so a save elsewhere can repeat it. The print methods
 * work from what the lists and boxes hold, and other windows enter through the loadLedger...
 * methods.
 */
#include "books/frmLogBook.h"
#include "books/LedgerOpeners.h"

#include "app/Helpers.h"
#include "app/CompanyOptions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "books/BookList.h"
#include "books/LogBook.h"
#include "books/LogBookInterest.h"
#include "books/LogBookPrint.h"
#include "entries/VoucherDispatch.h"
#include "masters/AccountLoader.h"
#include "masters/GroupDetails.h"
#include "masters/MasterOpeners.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <algorithm>
#include <QAbstractItemView>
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
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

// The order has to agree with the Lg... constants, which the code uses to read cells by number. A
// width of 0 does not make a column useless: the voucher id is needed for a double-click and the
// adjustments for the label under the list.
const TypedColumn kLogBookLedgerColumns[] = {
    {"Date", 1201, Qt::AlignLeft},   {"Type", 1200, Qt::AlignLeft},     {"Voucher ID", 0, Qt::AlignCenter},
    {"Name", 0, Qt::AlignLeft},      {"Remarks", 3400, Qt::AlignLeft},  {"Debit", 1700, Qt::AlignRight},
    {"Credit", 1700, Qt::AlignRight}, {"Winner", 1400, Qt::AlignRight}, {"Balance", 2400, Qt::AlignRight},
    {"Adjustments", 0, Qt::AlignLeft}, {"Receipts", 0, Qt::AlignLeft},
};
// Read by number through the St... constants. The ID column has no width but identifies the
// voucher that lv2_DblClick opens.
const TypedColumn kLogBookStatementColumns[] = {
    {"ID", 0, Qt::AlignLeft},           {"Date", 2293, Qt::AlignLeft},    {"Type", 2646, Qt::AlignLeft},
    {"Name", 5292, Qt::AlignLeft},      {"Item", 0, Qt::AlignLeft},       {"Qty In", 0, Qt::AlignRight},
    {"Cash Bill", 2470, Qt::AlignRight}, {"Debit", 2470, Qt::AlignRight}, {"Credit", 2470, Qt::AlignRight},
    {"Balance", 2999, Qt::AlignRight},  {"Long Narration", 4410, Qt::AlignLeft}, {"Charges", 0, Qt::AlignLeft},
};
// Two mirrored halves of five columns, debit at 0 to 4 and credit at 6 to 10, with the bar column
// at 5 between them. Each row therefore pairs a debit entry with a credit entry that merely stands
// beside it.
const TypedColumn kLogBookTLedgerColumns[] = {
    {"Date", 1150, Qt::AlignLeft},     {"Type", 800, Qt::AlignLeft},      {"Particulars", 1900, Qt::AlignLeft},
    {"Remarks", 0, Qt::AlignLeft},     {"Dr. Amt.", 1200, Qt::AlignRight}, {"|", 250, Qt::AlignCenter},
    {"Date", 1150, Qt::AlignLeft},     {"Type", 800, Qt::AlignLeft},      {"Particulars", 1900, Qt::AlignLeft},
    {"Remarks", 0, Qt::AlignLeft},     {"Cr. Amt.", 1200, Qt::AlignRight},
};
// The interest list's columns fit the frame without scrolling.
const TypedColumn kLogBookInterestColumns[] = {
    {"Date", 1500, Qt::AlignLeft},    {"Type", 1400, Qt::AlignLeft},    {"Voucher ID", 0, Qt::AlignCenter},
    {"Name", 3000, Qt::AlignLeft},    {"Debit", 1400, Qt::AlignRight},  {"Credit", 1400, Qt::AlignRight},
    {"Days", 800, Qt::AlignRight},    {"Dr. Int.", 1200, Qt::AlignRight}, {"Cr. Int.", 1200, Qt::AlignRight},
};
const TypedColumn kLogBookDrawColumns[] = {
    {"Draw No.", 1200, Qt::AlignLeft}, {"Draw Name", 3000, Qt::AlignLeft},
    {"Status", 1400, Qt::AlignLeft},   {"Winner Dt.", 1400, Qt::AlignLeft},
};

// The order in which the dispatch asks the view buttons which one is pressed.
enum LogBookView { LbLedger, LbStatement, LbBillWise, LbTLedger, LbInterest, LbHandy, LbNutshell, LbMonthly, LbDaily };

// A result box: it is read-only because the fill methods own its text, and right-aligned so that
// amounts line up. The object name is set as well, so the widget can be found by name.
QLineEdit* logBookBox(QWidget* parent, const char* name, int twips = 1800) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setFixedWidth(pxFromTwips(twips));
    return t;
}

QFrame* logBookFrame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromUtf8(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Only the look and behaviour are set here, the model comes separately. Editing is switched off so
// that a double-click opens a voucher instead of a cell editor.
QTreeView* logBookList(QWidget* parent, const char* name) {
    auto* v = new QTreeView(parent);
    v->setObjectName(QString::fromUtf8(name));
    v->setRootIsDecorated(false);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return v;
}

// A list over its columns' model.
TypedListModel* logBookModel(QTreeView* view, const TypedColumn* columns, int count) {
    // The view is the model's parent, so the model is deleted along with it. The column array is
    // copied into the vector.
    auto* m = new TypedListModel(QVector<TypedColumn>(columns, columns + count), view);
    setupBookList(view, m);
    return m;
}

// The boxes under a list: caption above box, left to right.
QHBoxLayout* logBookBoxRow(QWidget* parent, const QList<QPair<const char*, QLineEdit*>>& boxes) {
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the boxes to the right edge. Callers rely on it: a widget later
    // inserted at index 0 lands to the left of the stretch, at the opposite edge.
    row->addStretch();
    for (const auto& [caption, box] : boxes) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(1);
        cell->addWidget(new QLabel(QString::fromUtf8(caption), parent));
        cell->addWidget(box);
        row->addLayout(cell);
    }
    return row;
}

// A plain child widget does not paint its own palette background, so auto-fill must be on for the
// colour to show. The palette is copied, changed and set back because palette() returns a
// read-only reference.
void logBookColour(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(237, 243, 243));
    w->setPalette(p);
}

// Key_Return is the main key and Key_Enter the one on the number pad; both count as Enter.
bool logBookIsEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

}  // namespace

// Builds the header strip, the button column, the nine pages and the pop-up, then connects them
// and loads the accounts. The order matters in places: widgets must exist before key watching is
// installed on all children, and the picker dates are set before the first GetButtonValue.
frmLogBook::frmLogBook(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("LOG BOOK"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    // ---- header strip ----
    auto* fra = fraDisplayLedgerInformation = logBookFrame(this, "fraDisplayLedgerInformation");
    fra->setFixedHeight(pxFromTwips(1335));
    lblHeader = bookCaption(logBookCaption(m_book), fra);
    name(lblHeader, "lblHeader");
    // Reserves room for the caption of the full book, so that switching books with F9 does not
    // shift the rest of the strip.
    lblHeader->setMinimumWidth(lblHeader->fontMetrics().horizontalAdvance(logBookCaption(Book::Full)) + 12);
    Label10 = new QLabel(QStringLiteral("Account Name"), fra);
    name(Label10, "Label10");
    cboAccountName = new QComboBox(fra);
    name(cboAccountName, "cboAccountName");
    cboAccountName->setEditable(true);
    // Typed text is a name to look up, not a new entry: without NoInsert, pressing Enter would add
    // it to the list.
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    // Bases the width on the fixed 22 characters below rather than on the longest account name,
    // which could otherwise stretch the strip.
    cboAccountName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboAccountName->setMinimumContentsLength(22);
    Label3 = new QLabel(QStringLiteral("From"), fra);
    name(Label3, "Label3");
    txtFromDate = new QLineEdit(fra);
    name(txtFromDate, "txtFromDate");
    dtpFromDate = new DateBox(fra);
    name(dtpFromDate, "dtpFromDate");
    Label4 = new QLabel(QStringLiteral("To"), fra);
    name(Label4, "Label4");
    txtToDate = new QLineEdit(fra);
    name(txtToDate, "txtToDate");
    dtpToDate = new DateBox(fra);
    name(dtpToDate, "dtpToDate");
    for (QLineEdit* box : {txtFromDate, txtToDate})
        box->setFixedWidth(pxFromTwips(1300));
    for (DateBox* p : {dtpFromDate, dtpToDate})
        p->setFixedWidth(pxFromTwips(1550));
    lblReplacementBalance = new QLabel(fra);
    name(lblReplacementBalance, "lblReplacementBalance");
    cmdSearch = new QPushButton(fra);
    name(cmdSearch, "cmdSearch");
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Draw Member List"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), fra);
    name(cmdOK, "cmdOK");
    cmdPrint = new QPushButton(QStringLiteral("&Print"), fra);
    name(cmdPrint, "cmdPrint");
    for (QPushButton* b : {cmdOK, cmdPrint})
        b->setFixedWidth(pxFromTwips(1100));
    cmdclose = new QPushButton(fra);
    name(cmdclose, "cmdclose");
    cmdclose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdclose->setToolTip(QStringLiteral("Close"));
    ProgressBar1 = new QProgressBar(fra);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);
    ProgressBar1->setMaximumHeight(pxFromTwips(200));

    auto* g = new QGridLayout(fra);
    g->setContentsMargins(6, 2, 6, 2);
    g->setVerticalSpacing(1);
    g->addWidget(lblHeader, 0, 0, 2, 1);
    g->addWidget(Label10, 0, 1);
    g->addWidget(cboAccountName, 1, 1);
    g->addWidget(Label3, 0, 2);
    auto* fromRow = new QHBoxLayout;
    fromRow->setSpacing(0);
    fromRow->addWidget(txtFromDate);
    fromRow->addWidget(dtpFromDate);
    g->addLayout(fromRow, 1, 2);
    g->addWidget(Label4, 0, 3);
    auto* toRow = new QHBoxLayout;
    toRow->setSpacing(0);
    toRow->addWidget(txtToDate);
    toRow->addWidget(dtpToDate);
    g->addLayout(toRow, 1, 3);
    g->addWidget(lblReplacementBalance, 2, 1, 1, 3);
    // Column 4 is empty and takes all spare width, which keeps the account and dates at the left
    // and the buttons at the right.
    g->setColumnStretch(4, 1);
    g->addWidget(cmdSearch, 1, 5);
    g->addWidget(cmdOK, 1, 6);
    g->addWidget(cmdPrint, 1, 7);
    g->addWidget(cmdclose, 1, 8);
    g->addWidget(ProgressBar1, 2, 5, 1, 4);

    // ---- view buttons ----
    Frame3 = logBookFrame(this, "Frame3");
    Frame3->setFixedWidth(pxFromTwips(2655));
    views = new QButtonGroup(this);
    views->setExclusive(true);
    auto* buttons = new QVBoxLayout(Frame3);
    // Holds the address of a member pointer, so one loop can both create a button and store it in
    // its field.
    struct ButtonSpec {
        QPushButton** button;
        const char* name;
        const char* caption;
        int view;
    };
    // This is the order on screen, which differs from the enum. The view constant stored with each
    // button, not its position, is what the dispatch uses.
    const ButtonSpec specs[] = {
        {&cmdLedger, "cmdLedger", "&Ledger", LbLedger},
        {&cmdStatement, "cmdStatement", "Statement", LbStatement},
        {&cmdTLedger, "cmdTLedger", "T-Ledger", LbTLedger},
        {&cmdHandyLedger, "cmdHandyLedger", "Handy Ledger", LbHandy},
        {&cmdBillWiseLog, "cmdBillWiseLog", "EMI Wise Log", LbBillWise},
        {&cmdDailyBalance, "cmdDailyBalance", "Daily Balance", LbDaily},
        {&cmdMonthlySummary, "cmdMonthlySummary", "Monthly Summary", LbMonthly},
        {&cmdInterest, "cmdInterest", "Interest", LbInterest},
        {&cmdNutshell, "cmdNutshell", "&Nutshell", LbNutshell},
    };
    for (const ButtonSpec& s : specs) {
        auto* b = *s.button = new QPushButton(QString::fromUtf8(s.caption), Frame3);
        name(b, s.name);
        b->setCheckable(true);
        b->setFlat(true);
        b->setMinimumHeight(pxFromTwips(600));
        // Ids are given explicitly and start at 0, so they never collide with the -1 that
        // checkedId returns when nothing is pressed.
        views->addButton(b, s.view);
        buttons->addWidget(b);
        // clicked is sent for a user's click but not for setChecked. Code that presses a button
        // itself must therefore call GetButtonValue afterwards, as loadLedgerViewOf does.
        connect(b, &QPushButton::clicked, this, [this] { GetButtonValue(); });
    }
    buttons->addStretch();
    // Presses the ledger button so that a view is always chosen; the page itself is turned to at
    // the end of the constructor.
    cmdLedger->setChecked(true);

    // ---- view frames ----
    viewArea = new QStackedWidget(this);
    viewArea->setObjectName(QStringLiteral("viewArea"));
    // (the height leaves the header and the view whole in a 1366x768 screen)
    viewArea->setMinimumSize(pxFromTwips(12375), pxFromTwips(7950));

    // ledger
    fraLedger = logBookFrame(viewArea, "fraLedger");
    lv1 = logBookList(fraLedger, "lv1");
    lv1Rows = logBookModel(lv1, kLogBookLedgerColumns, int(std::size(kLogBookLedgerColumns)));
    widenToShownColumns(lv1);
    txtOpBal = logBookBox(fraLedger, "txtOpBal");
    txtTotalDr = logBookBox(fraLedger, "txtTotalDr");
    txtTotalCr = logBookBox(fraLedger, "txtTotalCr");
    txtBalance = logBookBox(fraLedger, "txtBalance");
    chkLastYear = new QCheckBox(QStringLiteral("Pick Entries from Last year also"), fraLedger);
    name(chkLastYear, "chkLastYear");
    lblNarration = new QLabel(fraLedger);
    name(lblNarration, "lblNarration");
    lblAdjustments = new QLabel(QStringLiteral("Adjustments :"), fraLedger);
    name(lblAdjustments, "lblAdjustments");
    lblAdjustment1 = new QLabel(fraLedger);
    name(lblAdjustment1, "lblAdjustment1");
    for (QLabel* l : {lblNarration, lblAdjustment1})
        l->setWordWrap(true);
    {
        auto* v = new QVBoxLayout(fraLedger);
        v->addWidget(lv1, 1);
        auto* notes = new QGridLayout;
        notes->addWidget(lblNarration, 0, 0, 1, 2);
        notes->addWidget(lblAdjustments, 1, 0);
        notes->addWidget(lblAdjustment1, 1, 1);
        notes->setColumnStretch(1, 1);
        v->addLayout(notes);
        auto* row = logBookBoxRow(fraLedger, {{"Opening Balance", txtOpBal},
                                              {"Total Dr.", txtTotalDr},
                                              {"Total Cr.", txtTotalCr},
                                              {"Balance", txtBalance}});
        // Goes in before the stretch, so the box stands at the left edge while the totals stay at
        // the right.
        row->insertWidget(0, chkLastYear);
        v->addLayout(row);
    }

    // statement
    fraStatement = logBookFrame(viewArea, "fraStatement");
    lv2 = logBookList(fraStatement, "lv2");
    lv2Rows = logBookModel(lv2, kLogBookStatementColumns, int(std::size(kLogBookStatementColumns)));
    txtTotalCash = logBookBox(fraStatement, "txtTotalCash");
    txtTotalDr2 = logBookBox(fraStatement, "txtTotalDr2");
    txtTotalCr2 = logBookBox(fraStatement, "txtTotalCr2");
    txtBalance2 = logBookBox(fraStatement, "txtBalance2");
    chkLastYear2 = new QCheckBox(QStringLiteral("Pick Entries from Last year also"), fraStatement);
    name(chkLastYear2, "chkLastYear2");
    {
        auto* v = new QVBoxLayout(fraStatement);
        v->addWidget(lv2, 1);
        auto* row = logBookBoxRow(fraStatement, {{"Total Cash", txtTotalCash},
                                                 {"Total Dr.", txtTotalDr2},
                                                 {"Total Cr.", txtTotalCr2},
                                                 {"Balance", txtBalance2}});
        row->insertWidget(0, chkLastYear2);
        v->addLayout(row);
    }

    // T ledger
    fraTLedger = logBookFrame(viewArea, "fraTLedger");
    lvTLedger = logBookList(fraTLedger, "lvTLedger");
    lvTLedgerRows = logBookModel(lvTLedger, kLogBookTLedgerColumns, int(std::size(kLogBookTLedgerColumns)));
    txtOpBalTL = logBookBox(fraTLedger, "txtOpBalTL");
    txtTotalDrTL = logBookBox(fraTLedger, "txtTotalDrTL");
    txtTotalCrTL = logBookBox(fraTLedger, "txtTotalCrTL");
    txtBalanceTL = logBookBox(fraTLedger, "txtBalanceTL");
    chkLastYear3 = new QCheckBox(QStringLiteral("Pick Entries from Last year also"), fraTLedger);
    name(chkLastYear3, "chkLastYear3");
    {
        auto* v = new QVBoxLayout(fraTLedger);
        v->addWidget(lvTLedger, 1);
        auto* row = logBookBoxRow(fraTLedger, {{"Opening Balance", txtOpBalTL},
                                               {"Total Dr.", txtTotalDrTL},
                                               {"Total Cr.", txtTotalCrTL},
                                               {"Balance", txtBalanceTL}});
        row->insertWidget(0, chkLastYear3);
        v->addLayout(row);
    }

    // handy ledger
    fraHandyLedger = logBookFrame(viewArea, "fraHandyLedger");
    lv3 = logBookList(fraHandyLedger, "lv3");
    txtOpBal3 = logBookBox(fraHandyLedger, "txtOpBal3");
    txtTotalDr3 = logBookBox(fraHandyLedger, "txtTotalDr3");
    txtTotalCr3 = logBookBox(fraHandyLedger, "txtTotalCr3");
    txtBalance3 = logBookBox(fraHandyLedger, "txtBalance3");
    {
        auto* v = new QVBoxLayout(fraHandyLedger);
        v->addWidget(lv3, 1);
        v->addLayout(logBookBoxRow(fraHandyLedger, {{"Opening Balance", txtOpBal3},
                                                    {"Total Dr.", txtTotalDr3},
                                                    {"Total Cr.", txtTotalCr3},
                                                    {"Balance", txtBalance3}}));
    }

    // EMI wise log
    fraBillWiseLog = logBookFrame(viewArea, "fraBillWiseLog");
    fraBillWise = logBookFrame(fraBillWiseLog, "fraBillWise");
    lv15 = logBookList(fraBillWise, "lv15");
    (new QVBoxLayout(fraBillWise))->addWidget(lv15);
    fraBillWiseWithInterest = logBookFrame(fraBillWiseLog, "fraBillWiseWithInterest");
    lv4 = logBookList(fraBillWiseWithInterest, "lv4");
    (new QVBoxLayout(fraBillWiseWithInterest))->addWidget(lv4);
    // A hidden widget takes no room in the layout, so fraBillWise fills the page until the other
    // frame is shown.
    fraBillWiseWithInterest->setVisible(false);
    {
        auto* v = new QVBoxLayout(fraBillWiseLog);
        v->addWidget(fraBillWise, 1);
        v->addWidget(fraBillWiseWithInterest, 1);
    }

    // daily balance
    fraDailyBalance = logBookFrame(viewArea, "fraDailyBalance");
    lv5 = logBookList(fraDailyBalance, "lv5");
    (new QVBoxLayout(fraDailyBalance))->addWidget(lv5);

    // monthly summary
    fraMonthlySummary = logBookFrame(viewArea, "fraMonthlySummary");
    lv6 = logBookList(fraMonthlySummary, "lv6");
    txtOpBal6 = logBookBox(fraMonthlySummary, "txtOpBal6");
    txtTotalDr6 = logBookBox(fraMonthlySummary, "txtTotalDr6");
    txtTotalCr6 = logBookBox(fraMonthlySummary, "txtTotalCr6");
    txtBalance6 = logBookBox(fraMonthlySummary, "txtBalance6");
    {
        auto* v = new QVBoxLayout(fraMonthlySummary);
        v->addWidget(lv6, 1);
        v->addLayout(logBookBoxRow(fraMonthlySummary, {{"Opening Balance", txtOpBal6},
                                                       {"Total Dr.", txtTotalDr6},
                                                       {"Total Cr.", txtTotalCr6},
                                                       {"Balance", txtBalance6}}));
    }

    // interest
    fraInterest = logBookFrame(viewArea, "fraInterest");
    fraInterestRate = logBookFrame(fraInterest, "fraInterestRate");
    // Unlike the boxes from logBookBox, these stay editable, because the user enters the rates and
    // grace days here.
    auto entry = [&](const char* n) {
        auto* t = new QLineEdit(fraInterestRate);
        name(t, n);
        t->setFixedWidth(pxFromTwips(1100));
        return t;
    };
    txtInterestRate = entry("txtInterestRate");
    txtInterestRate1 = entry("txtInterestRate1");
    cboYearDays = new QComboBox(fraInterestRate);
    name(cboYearDays, "cboYearDays");
    cboYearDays->addItems({QStringLiteral("365"), QStringLiteral("360")});
    // Starts with 365, the first of the two year lengths offered.
    cboYearDays->setCurrentIndex(0);
    txtGraceDays = entry("txtGraceDays");
    txtGraceDays1 = entry("txtGraceDays1");
    {
        auto* rates = new QHBoxLayout(fraInterestRate);
        const QList<QPair<const char*, QWidget*>> fields = {
            {"Dr. Int.% (per 30 days)", txtInterestRate}, {"Cr. Int % (per 30 days)", txtInterestRate1},
            {"Year Days", cboYearDays},           {"Grace Days (Dr.)", txtGraceDays},
            {"Grace Days (Cr.)", txtGraceDays1},
        };
        for (const auto& [caption, w] : fields) {
            auto* cell = new QVBoxLayout;
            cell->setSpacing(1);
            auto* label = new QLabel(QString::fromUtf8(caption), fraInterestRate);
            label->setBuddy(w);
            cell->addWidget(label);
            cell->addWidget(w);
            rates->addLayout(cell);
        }
        rates->addStretch();
    }
    lvInterest = logBookList(fraInterest, "lvInterest");
    // The interest list needs its own model class, so it is built here instead of through
    // logBookModel. It is still owned by its view.
    lvInterestRows = new InterestListModel(
        QVector<TypedColumn>(std::begin(kLogBookInterestColumns), std::end(kLogBookInterestColumns)), lvInterest);
    setupBookList(lvInterest, lvInterestRows);
    txtTotalDrInt = logBookBox(fraInterest, "txtTotalDrInt", 1500);
    txtTotalCrInt = logBookBox(fraInterest, "txtTotalCrInt", 1500);
    txtIntDr = logBookBox(fraInterest, "txtIntDr", 1500);
    txtIntCr = logBookBox(fraInterest, "txtIntCr", 1500);
    txtNetInterest = logBookBox(fraInterest, "txtNetInterest", 1700);
    cmdDelete = new QPushButton(QStringLiteral("D&elete Entries"), fraInterest);
    name(cmdDelete, "cmdDelete");
    lblPostInterest = new QLabel(QStringLiteral("Post Interest"), fraInterest);
    name(lblPostInterest, "lblPostInterest");
    {
        auto* v = new QVBoxLayout(fraInterest);
        v->addWidget(fraInterestRate);
        v->addWidget(lvInterest, 1);
        auto* row = logBookBoxRow(fraInterest, {{"Total Dr.", txtTotalDrInt},
                                                {"Total Cr.", txtTotalCrInt},
                                                {"Int. Dr.", txtIntDr},
                                                {"Int. Cr.", txtIntCr},
                                                {"Net Interest", txtNetInterest}});
        // Both inserts use index 0, so the later one ends up first: Delete Entries, then Post
        // Interest, then the stretch and the boxes.
        row->insertWidget(0, lblPostInterest);
        row->insertWidget(0, cmdDelete);
        v->addLayout(row);
    }

    // party overview
    fraNutshell = logBookFrame(viewArea, "fraNutshell");
    {
        auto* grid = new QGridLayout(fraNutshell);
        const char* names[] = {"lv8", "lv9", "lv10", "lv11", "lv12", "lv13", "lv14"};
        int i = 0;
        for (const char* n : names) {
            QTreeView* l = logBookList(fraNutshell, n);
            nutshellLists << l;
            // Fills the grid three to a row. The seventh list has i = 6, so it goes to row 6 / 3 =
            // 2, column 6 % 3 = 0, alone on the last row.
            grid->addWidget(l, i / 3, i % 3);
            ++i;
        }
    }

    setUpHandyBillWiseNutshell();

    // The order of the pages has no effect, because GetButtonValue selects a page by its frame and
    // not by its index.
    for (QFrame* f : {fraLedger, fraStatement, fraTLedger, fraHandyLedger, fraBillWiseLog, fraDailyBalance,
                      fraMonthlySummary, fraInterest, fraNutshell})
        viewArea->addWidget(f);
    // The view area's own minimum would otherwise hide the ledger list's: room for every column.
    viewArea->setMinimumWidth(std::max(viewArea->minimumWidth(), fraLedger->minimumSizeHint().width()));

    // ---- hidden holder and draw member pop-up ----
    Frame1 = logBookFrame(this, "Frame1");
    // Never shown to the user: the frame is hidden, and GetAccountID mirrors the resolved account
    // id into this box.
    txtAccountID = new QLineEdit(Frame1);
    name(txtAccountID, "txtAccountID");
    dtpEntryDate = new DateBox(Frame1);
    name(dtpEntryDate, "dtpEntryDate");
    Frame1->setVisible(false);

    fraDraw = logBookFrame(this, "fraDraw");
    // The spaces centre the title roughly and push the X to the right. The X is only text: a press
    // anywhere on the strip closes the pop-up, as eventFilter handles the whole label.
    lblClose = new QLabel(QString(36, QLatin1Char(' ')) + QStringLiteral("DRAW MEMBER LIST") +
                              QString(39, QLatin1Char(' ')) + QStringLiteral("X"),
                          fraDraw);
    name(lblClose, "lblClose");
    lblClose->setAutoFillBackground(true);
    {
        QPalette p = lblClose->palette();
        p.setColor(QPalette::Window, QColor(39, 135, 182));
        p.setColor(QPalette::WindowText, Qt::white);
        lblClose->setPalette(p);
    }
    LvDraw = logBookList(fraDraw, "LvDraw");
    LvDrawRows = logBookModel(LvDraw, kLogBookDrawColumns, int(std::size(kLogBookDrawColumns)));
    {
        auto* v = new QVBoxLayout(fraDraw);
        v->setContentsMargins(1, 1, 1, 1);
        v->addWidget(lblClose);
        v->addWidget(LvDraw);
    }
    // The pop-up belongs to no layout, so it covers the view area instead of taking space from it.
    // The search button gives it its place each time it is opened.
    fraDraw->setVisible(false);

    // ---- window ----
    auto* body = new QHBoxLayout;
    body->addWidget(Frame3);
    body->addWidget(viewArea, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->addWidget(fra);
    main->addLayout(body, 1);

    logBookColour(this);
    for (QFrame* f : {fraLedger, fraBillWise, fraBillWiseLog, fraDailyBalance, fraDisplayLedgerInformation,
                      fraHandyLedger, fraInterest, fraInterestRate, fraMonthlySummary, fraStatement, fraNutshell,
                      fraTLedger})
        logBookColour(f);  // fraColour

    // Every list gets the same stripes, including those that have no rows yet.
    QList<QAbstractItemView*> lists = {lv1, lv2, lv3, lv4, lv5, lv6, lvInterest, lv15, lvTLedger, LvDraw};
    for (QTreeView* l : nutshellLists)
        lists << l;
    for (QAbstractItemView* l : lists)
        PaintListViewStripes(l, kWhite, kRestColor);

    resize(minimumSizeHint());  // as laid out: the header strip over the buttons and one view frame

    {
        QList<QWidget*> order = {cboAccountName, txtFromDate, txtToDate, cmdOK, cmdPrint};
        for (QAbstractButton* v : views->buttons())
            order << v;
        order << lv1 << lv2 << lvTLedger << dtpFromDate << dtpToDate;
        // Links neighbours in pairs, so the loop stops one short of the end: the last step joins
        // the last two widgets.
        for (int i = 0; i + 1 < order.size(); ++i)
            setTabOrder(order[i], order[i + 1]);
    }

    setupInterestViews();
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        // The draw member list itself is filled by the draw view's loader.
        fraDraw->setGeometry(viewArea->geometry().adjusted(40, 40, -40, -120));
        fraDraw->setVisible(true);
        // The pop-up and the view area are siblings that overlap, so it has to be raised to stand
        // in front.
        fraDraw->raise();
        LvLoadDrawList();
    });
    connect(lv1, &QTreeView::doubleClicked, this, [this] { lv1_DblClick(); });
    connect(lv1, &QTreeView::clicked, this, [this] { lv1_ItemClick(); });
    connect(lv2, &QTreeView::doubleClicked, this, [this] { lv2_DblClick(); });
    for (QCheckBox* box : {chkLastYear, chkLastYear2})
        connect(box, &QCheckBox::clicked, this, [this, box] { lastYearBoxClicked(box); });

    // Runs after all widgets are created, since findChildren returns only those that exist at this
    // moment. With the filter on every child, F9 works wherever the focus is.
    for (QWidget* w : findChildren<QWidget*>())
        watchKeys(w);
    // The typed dates take their years from the pickers' limits, which the last-year boxes lower.
    const TypedDateOptions pickerYears{.yearsOfPickerLimits = true};
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate, YearRule::ShortText, {}, pickerYears);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK, YearRule::ShortText, {}, pickerYears);
    WindowKeys::install(this);

    // ---- load ----
    try {
        // A failed load of the accounts or options is reported and the window still opens, with
        // the dates set below in either case.
        LoadAllAccount();
        GetOptions();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    hv::datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    // The From picker starts at the year's start; the To picker takes the latest voucher date
    // (kept when there is none, today when the look-up fails); the boxes show both.
    hv::maxdaterecord(DateTargets{{dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}}, OnEmpty::Keep,
                      OnEmpty::Today);
    // Turns to the ledger page. That view loads only on OK, so opening the window does not read a
    // ledger.
    GetButtonValue();
}

void frmLogBook::watchKeys(QWidget* w) { w->installEventFilter(this); }

// ---- window ----

void frmLogBook::GetButtonValue() {
    // Runs on a click on a view button, and directly from code that has pressed one. Five views
    // load at once when chosen; the others only show their page with what it last held.
    const int view = views->checkedId();
    if (view < 0)
        return;
    // Indexed by LogBookView, so the frames must stand in the order of that enum. For example,
    // LbBillWise is 2 and fraBillWiseLog is the third entry. A new view needs an entry in both.
    QFrame* frames[] = {fraLedger, fraStatement, fraBillWiseLog, fraTLedger, fraInterest,
                        fraHandyLedger, fraNutshell, fraMonthlySummary, fraDailyBalance};
    viewArea->setCurrentWidget(frames[view]);
    switch (view) {
    case LbHandy:
        GetHandyLedger();
        break;
    case LbNutshell:
        GetNutShell();
        break;
    case LbStatement:
        GetStatementLoad();
        break;
    case LbTLedger:
        GetLoadTLedger();
        break;
    case LbInterest:
        GetIntersetLoad();
        break;
    default:
        // The ledger, the EMI wise log, the monthly summary and the daily balance load on OK.
        break;
    }
}

void frmLogBook::cmdOK_Click() {
    // Unlike GetButtonValue, this covers all nine views, and it does not change the page. It loads
    // the pressed view again with the account and dates as they now stand.
    switch (views->checkedId()) {
    case LbHandy:
        GetHandyLedger();
        break;
    case LbBillWise:
        GetLoadBillWise();
        break;
    case LbNutshell:
        GetNutShell();
        break;
    case LbLedger:
        GetLedgerLoad();
        break;
    case LbStatement:
        GetStatementLoad();
        break;
    case LbTLedger:
        GetLoadTLedger();
        break;
    case LbInterest:
        GetIntersetLoad();
        break;
    case LbMonthly:
        GetMonthlySummaryLoad();
        break;
    case LbDaily:
        GetDailyBalance();
        break;
    default:
        break;
    }
    PaintListViewStripes(lv1, kWhite, kRestColor);
}

void frmLogBook::cmdPrint_Click() {
    // The print steps may throw, so the choice of view and the printing both run inside
    // runBookHandler, and printPressedView needs no handling of its own.
    runBookHandler([this] { printPressedView(); });
}

void frmLogBook::printPressedView() {
    switch (views->checkedId()) {
    case LbBillWise:
        GetPrintBillWiseLog();
        break;
    case LbLedger:
        PrintLedger();
        break;
    case LbStatement:
        PrintStatement();
        break;
    case LbTLedger:
        PrintTLedger();
        break;
    case LbInterest:
        GetPrintSimpleInterest();
        break;
    case LbMonthly:
        GetPrintMontly();
        break;
    default:
        // The handy ledger, the daily balance and the party overview have no print; the
        // EMI wise print belongs to that view's loader.
        break;
    }
}

// Takes the settings that depend on the company and the login. An unset inclusive-day option
// counts as "0", so later readers of InclusiveDayFlag never meet an empty string. The last-year
// boxes appear only if the login knows a previous year's folder, because there is nothing to pick
// from otherwise.
void frmLogBook::GetOptions() {
    const QString stored = companyOptions().inclusiveDays.toString();
    InclusiveDayFlag = stored.isEmpty() ? QStringLiteral("0") : stored;
    const bool previousYear = !login().PreviousYearFolder.isEmpty();
    for (QCheckBox* box : {chkLastYear, chkLastYear2, chkLastYear3})
        box->setVisible(previousYear);
}

// Resolves the text of the account box and keeps m_accountId, the hidden id box and the draw
// caption in step. An unknown name resets all three, so no load can go on with the account chosen
// before. The look-up may throw, and the event filter catches that itself.
bool frmLogBook::GetAccountID() {
    const std::optional<LogBookAccount> a = findLogBookAccount(cboAccountName->currentText());
    if (!a) {
        m_accountId = 0;
        txtAccountID->clear();
        lblReplacementBalance->clear();
        return false;
    }
    m_accountId = a->id;
    txtAccountID->setText(QString::number(a->id));
    lblReplacementBalance->setText(drawNoCaption(*a));
    return true;
}

void frmLogBook::LoadAllAccount() {
    cboAccountName->clear();
    cboAccountName->addItems(logBookAccountNames());
    // Choosing the first account means that OK works straight away. With no accounts the box stays
    // empty and a load reports the missing name.
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// Changes the book for the next load only. Rows already listed stay, and a refresh of them keeps
// the book recorded in their Asked snapshot.
void frmLogBook::cycleBook() {
    m_book = nextLogBook(m_book);
    lblHeader->setText(logBookCaption(m_book));
}

// Lowers just the minimum of both pickers to the start of the previous year; the upper limits
// stay. Going back is left to datepickaa, which sets the limits of the open year again.
void frmLogBook::setLastYearLimits(bool lowered) {
    if (!lowered) {
        hv::datepickaa({dtpFromDate, dtpToDate});
        return;
    }
    const QDate start = previousYearStart(login().PreviousYearFolder);
    for (QDateEdit* p : {static_cast<QDateEdit*>(dtpFromDate), static_cast<QDateEdit*>(dtpToDate)})
        p->setMinimumDate(start);
}

void frmLogBook::lastYearBoxClicked(QCheckBox* box) {
    try {
        // Either box lowers the limits; they return to this year once neither is ticked.
        const bool lowered = box->isChecked() || chkLastYear->isChecked() || chkLastYear2->isChecked();
        setLastYearLimits(lowered);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Worked out from the pickers' limits at each call and not stored, so lowering the limits for last
// year changes the result without further steps.
int frmLogBook::completionStartYear() const {
    return logBookCompletionYears({dtpFromDate->minimumDate(), dtpToDate->maximumDate()}).start;
}

int frmLogBook::completionEndYear() const {
    return logBookCompletionYears({dtpFromDate->minimumDate(), dtpToDate->maximumDate()}).end;
}

// ---- views ----

bool frmLogBook::accountForLoad(TypedListModel* list) {
    if (GetAccountID())
        return true;
    // The list may be null for a view that has none to clear. Following has to stop along with the
    // clearing, or a save elsewhere would refill the emptied list with the previous account.
    if (list) {
        list->clear();
        stopFollowing(list);
    }
    Msg::info(QStringLiteral("No account is named \"%1\". Choose an account from the list.")
                  .arg(cboAccountName->currentText()),
              QStringLiteral(""));
    return false;
}

bool frmLogBook::loadListView(TypedListModel* list, std::initializer_list<QLineEdit*> boxes,
                              const std::function<void()>& fill) {
    // Shared by both failure paths, so a failed load never leaves old totals beside an empty list.
    // Copying an initializer_list does not copy its elements: the lambda is valid only during this
    // call and must not be stored.
    auto clearBoxes = [this, list, boxes] {
        list->clear();
        stopFollowing(list);
        for (QLineEdit* t : boxes)
            t->clear();
    };
    if (!accountForLoad(list)) {
        clearBoxes();
        return false;
    }
    // The bar is shown only once the account is known, and it is hidden on both the success and
    // the failure path.
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    try {
        // fill writes several widgets one after another and may throw between them. The handler
        // below therefore clears everything and does not try to keep a partly written view.
        fill();
    } catch (const std::exception& e) {
        clearBoxes();
        ProgressBar1->setVisible(false);
        Msg::info(logBookLoadErrorText(e), QStringLiteral(""));
        return false;
    }
    ProgressBar1->setVisible(false);
    return true;
}

// Freezes the request at the moment of loading: account, name, book, dates and last-year choice.
// Since fill methods take this copy and not the controls, a refresh repeats what was asked even
// after the user has typed something else. A null box means no last-year entries.
frmLogBook::Asked frmLogBook::asked(const QCheckBox* lastYear) const {
    return Asked{m_accountId, cboAccountName->currentText(), m_book, dtpFromDate->date(), dtpToDate->date(),
                 lastYear && lastYear->isChecked()};
}

void frmLogBook::follow(TypedListModel* list, QFrame* view, const Asked& a, std::function<void()> again,
                        QVector<ListFollow::Place> places) {
    // The follower belongs to the view's frame, but is also kept by list, because stopFollowing is
    // given only the list. Repeated fills overwrite the same entry. Only changes to the account in
    // the snapshot are followed.
    ListFollow* f = ListFollow::of(view);
    m_follows.insert(list, f);
    f->filled({.accounts = {a.accountId}}, std::move(again), std::move(places));
}

void frmLogBook::stopFollowing(TypedListModel* list) {
    // A list that was never filled has no entry; value then returns null and nothing is done.
    if (ListFollow* f = m_follows.value(list))
        f->stop();
}

// The four boxes are passed along so that loadListView can empty them together with the list. The
// snapshot is taken inside the lambda, which runs after the account has been resolved; taken
// earlier it would carry the previous id.
void frmLogBook::GetLedgerLoad() {
    loadListView(lv1Rows, {txtOpBal, txtTotalDr, txtTotalCr, txtBalance}, [this] { fillLedger(asked(chkLastYear)); });
}

void frmLogBook::fillLedger(const Asked& a) {
    // The opening, the closing and the totals come at once; the rows are read as the list
    // scrolls (a print reads the rest).
    auto reader = std::make_shared<LedgerReader>(a.accountId, a.book, a.from, a.to, a.lastYear,
                                                 login().PreviousYearFolder);
    // Reads a first page before the reader is attached, so the list has rows to show from the
    // start.
    reader->readMore(TypedListModel::kTextPageRows);
    lv1Rows->setTextSource(reader);
    txtOpBal->setText(reader->openingBalance().balanceText());
    txtBalance->setText(reader->closingBalance().balanceText());
    RunningBalance = reader->closingBalance();
    // Must follow setTextSource, since TotAmt takes its figures from the reader attached to the
    // list.
    TotAmt();
    // The refresh calls fillLedger directly with the old snapshot, passing by the account box.
    // Going through GetLedgerLoad would load whatever name stands there now. The last argument
    // names the list and its voucher id column.
    follow(lv1Rows, fraLedger, a, [this, a] { fillLedger(a); }, {{lv1, LgVoucherId}});
}

void frmLogBook::GetStatementLoad() {
    loadListView(lv2Rows, {txtTotalDr2, txtTotalCr2, txtTotalCash, txtBalance2},
                 [this] { fillStatement(asked(chkLastYear2)); });
}

// Unlike the ledger, the statement is worked out in full before it is shown. The rows are then
// moved into the list's source, which becomes their only holder; totals and print get them back
// through statementRows.
void frmLogBook::fillStatement(const Asked& a) {
    const LogBook lb(a.accountId, a.book, a.from, a.to, a.lastYear, login().PreviousYearFolder);
    StatementView v = lb.statement();
    lv2Rows->setTextSource(std::make_shared<TextRowsOf<StatementRow>>(
        std::move(v.rows), [](const StatementRow& r, int c) { return r.text(c); }));
    txtBalance2->setText(v.closing());
    RunningBalance = v.closingBalance;
    // Kept apart from RunningBalance, which the ledger view overwrites with its own closing. The
    // statement's print needs the figure that belongs to its own rows.
    m_statementClosing = v.closingBalance;
    TotAmt2();
    follow(lv2Rows, fraStatement, a, [this, a] { fillStatement(a); }, {{lv2, StId}});
}

// Follows the pattern of loadListView but without the progress bar, and it reports a failure
// through Msg::error. An unknown account or a failed read leaves the list and its four boxes
// empty.
void frmLogBook::GetLoadTLedger() {
    auto clearBoxes = [this] {
        lvTLedgerRows->clear();
        stopFollowing(lvTLedgerRows);
        for (QLineEdit* t : {txtOpBalTL, txtTotalDrTL, txtTotalCrTL, txtBalanceTL})
            t->clear();
    };
    if (!accountForLoad(lvTLedgerRows)) {
        clearBoxes();
        return;
    }
    try {
        fillTLedger(asked());
    } catch (const std::exception& e) {
        clearBoxes();
        Msg::error(e);
    }
}

void frmLogBook::fillTLedger(const Asked& a) {
    // Reads the main book whatever book F9 has chosen, so the header caption does not affect this
    // view.
    const LogBook lb(a.accountId, Book::Main, a.from, a.to);
    TLedgerView v = lb.tLedger();
    // The rows arrive as finished text, and the totals below do too, so nothing is added up in the
    // window.
    lvTLedgerRows->setTextRows(std::move(v.rows));
    txtOpBalTL->setText(v.opening);
    txtTotalDrTL->setText(v.totalDebit);
    txtTotalCrTL->setText(v.totalCredit);
    txtBalanceTL->setText(v.balance);
    follow(lvTLedgerRows, fraTLedger, a, [this, a] { fillTLedger(a); }, {{lvTLedger}});
}

void frmLogBook::TotAmt() {
    // The cast gives null when the list has been cleared or has another kind of source; the totals
    // are then those of a default LedgerTotals. They come from the reader and not from the visible
    // rows, so they do not depend on how far the list was scrolled.
    const auto reader = std::dynamic_pointer_cast<LedgerReader>(lv1Rows->textSource());
    const LedgerTotals t = reader ? reader->totals() : LedgerTotals{};
    txtTotalDr->setText(t.debitText());
    txtTotalCr->setText(t.creditText());
}

// Gets the typed rows back from the list's source, so there is no second copy to keep in step. A
// cleared list gives an empty vector, which callers can total and print like any other.
QVector<StatementRow> frmLogBook::statementRows() const {
    const auto rows = std::dynamic_pointer_cast<TextRowsOf<StatementRow>>(lv2Rows->textSource());
    return rows ? rows->rows() : QVector<StatementRow>();
}

// Adds up the rows now in the list, so it must run after fillStatement has attached them.
void frmLogBook::TotAmt2() {
    const StatementTotals t = statementTotals(statementRows());
    txtTotalDr2->setText(t.debitText());
    txtTotalCr2->setText(t.creditText());
    txtTotalCash->setText(t.cashText());
}

void frmLogBook::PrintLedger() {
    // The print takes every row of the list: the rows not read yet are read now.
    lv1Rows->fetchAll();
    // Taken after fetchAll, so rows() is complete. Without a reader the print goes ahead with no
    // rows and default boxes.
    const auto reader = std::dynamic_pointer_cast<LedgerReader>(lv1Rows->textSource());
    WriteLedgerPrinting(reader ? reader->rows() : QVector<LedgerListRow>(),
                        reader ? LedgerPrintBoxes{reader->totals(), reader->closingBalance(), reader->openingBalance()}
                               : LedgerPrintBoxes{},
                        LogBookPrintHeader{cboAccountName->currentText(), dtpFromDate->date(), dtpToDate->date()});
    ShowReportPreview(ReportTemplatePath(QString::fromUtf8(LedgerTemplate)), 115);
}

void frmLogBook::PrintStatement() {
    // The rows are fetched once and used for both the lines and the totals, so the two agree on
    // paper.
    const QVector<StatementRow> rows = statementRows();
    WriteStatementPrinting(rows, StatementPrintBoxes{statementTotals(rows), m_statementClosing},
                           LogBookPrintHeader{cboAccountName->currentText(), dtpFromDate->date(), dtpToDate->date()});
    ShowReportPreview(ReportTemplatePath(QString::fromUtf8(StatementTemplate)), 115);
}

void frmLogBook::PrintTLedger() {
    // Prints the totals exactly as the boxes show them. Nothing is calculated again, so an emptied
    // view prints empty totals.
    WriteTLedgerPrinting(lvTLedgerRows->textRows(),
                         TLedgerPrintBoxes{txtOpBalTL->text(), txtTotalDrTL->text(), txtTotalCrTL->text(),
                                           txtBalanceTL->text()},
                         LogBookPrintHeader{cboAccountName->currentText(), dtpFromDate->date(), dtpToDate->date()});
    ShowReportPreview(ReportTemplatePath(QString::fromUtf8(TLedgerTemplate)), 115);
}

// Also reached by Enter on the list. An empty list or one without a current row is ignored,
// because there is no voucher id to read.
void frmLogBook::lv1_DblClick() {
    if (lv1Rows->rowCount() == 0)
        return;
    const int row = currentBookRow(lv1);
    if (row < 0)
        return;
    try {
        LoadVoucherForUpdate(lv1Rows->cellText(row, LgVoucherId));
    } catch (const std::exception& e) {
        Msg::info(logBookLoadErrorText(e), QStringLiteral(""));
    }
}

void frmLogBook::lv2_DblClick() {
    if (lv2Rows->rowCount() == 0)
        return;
    const int row = currentBookRow(lv2);
    if (row < 0)
        return;
    try {
        // The cell is text, so the id is converted first; text that is not a number would give 0.
        LoadVoucherForUpdate(lv2Rows->cellText(row, StId).toLongLong());
    } catch (const std::exception& e) {
        Msg::info(logBookLoadErrorText(e), QStringLiteral(""));
    }
}

// Shows the remarks and adjustments of the clicked row in full under the list, where long text can
// wrap. The labels change only on a click, not when the selection is moved with the keys.
void frmLogBook::lv1_ItemClick() {
    const int row = currentBookRow(lv1);
    if (row < 0)
        return;
    lblNarration->setText(lv1Rows->cellText(row, LgRemarks));
    lblAdjustment1->setText(lv1Rows->cellText(row, LgAdjustments));
}

// ---- keys ----

bool frmLogBook::eventFilter(QObject* watched, QEvent* event) {
    // Focus events are only observed here and go on to the widget, while handled keys and the
    // press on lblClose are consumed by returning true.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtFromDate || watched == txtToDate)
            SelectAllText(static_cast<QWidget*>(watched));
        // Closing the drop-down gives the focus back with PopupFocusReason. Without this test the
        // list would open again each time it was closed. The zero timer waits until the current
        // focus change has been dealt with.
        if (watched == cboAccountName && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, cboAccountName, [c = cboAccountName] {
                // The focus may have moved on before the timer fires, and a list must not drop
                // down for a box the user has left.
                if (c->hasFocus())
                    c->showPopup();
            });
    }
    // Leaving the box resolves the name, so the draw caption is up to date before any load.
    // Opening the drop-down also takes the focus away, but the choice is not finished then, so
    // that case is skipped.
    if (event->type() == QEvent::FocusOut && watched == cboAccountName &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Qt does not support exceptions passing through its event handling, so a failed look-up
        // has to be caught and shown here.
        try {
            GetAccountID();
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == lblClose) {
        fraDraw->setVisible(false);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);

    auto* k = static_cast<QKeyEvent*>(event);
    // Tested before any single widget, so F9 changes the book from every watched child.
    if (k->key() == Qt::Key_F9) {
        cycleBook();
        return true;
    }
    if (watched == cboAccountName) {
        if (logBookIsEnter(k)) {
            txtFromDate->setFocus();
            return true;
        }
        // F1 opens the account master for the name typed so far and identifies this window as the
        // caller.
        if (k->key() == Qt::Key_F1) {
            LoadAccountForCaller(QStringLiteral("LOGBOOK"), cboAccountName->currentText());
            return true;
        }
    }
    if (logBookIsEnter(k)) {
        if (watched == lv1) {
            lv1_DblClick();
            return true;
        }
        if (watched == lv2) {
            lv2_DblClick();
            return true;
        }
        // Enter walks the interest fields from left to right, and from the last one to OK. For
        // example, in cboYearDays it moves to txtGraceDays. A widget that is not listed keeps its
        // normal Enter.
        const QList<QPair<QWidget*, QWidget*>> chain = {{txtInterestRate, txtInterestRate1},
                                                        {txtInterestRate1, cboYearDays},
                                                        {cboYearDays, txtGraceDays},
                                                        {txtGraceDays, txtGraceDays1},
                                                        {txtGraceDays1, cmdOK}};
        for (const auto& [from, to] : chain)
            if (watched == from) {
                to->setFocus();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- opening from other windows ----

frmLogBook* frmLogBook::ShowLedgerOf(const QString& accountName, const QDate& from, const QDate& to) {
    // The entry for callers that know both account and period. The window is returned after its
    // ledger has been loaded.
    auto* w = showWindow<frmLogBook>(QStringLiteral("frmLogBook"));
    w->loadLedgerViewOf(accountName, from, to);
    return w;
}

// Loads the ledger list without turning to its page or touching the dates, so the period is the
// one already in the pickers.
void frmLogBook::loadLedgerOf(const QString& accountName) {
    cboAccountName->setEditText(accountName);
    GetLedgerLoad();
}

void frmLogBook::loadLedgerViewOf(const QString& accountName) {
    cboAccountName->setEditText(accountName);
    cmdLedger->setChecked(true);
    // Needed because setChecked sends no clicked signal. For the ledger this only turns the page,
    // so the call after it is the single load.
    GetButtonValue();
    GetLedgerLoad();
}

void frmLogBook::loadLedgerViewOf(const QString& accountName, const QDate& from, const QDate& to) {
    cboAccountName->setEditText(accountName);
    // The load reads the pickers, not the boxes, so they are set first. A picker keeps its date
    // within its limits; writing the boxes from the pickers shows the dates that are really used.
    dtpFromDate->setDate(from);
    dtpToDate->setDate(to);
    txtFromDate->setText(formatDate(dtpFromDate->date()));
    txtToDate->setText(formatDate(dtpToDate->date()));
    cmdLedger->setChecked(true);
    GetButtonValue();
    GetLedgerLoad();
    // Focus goes to the list, so the arrow keys and Enter work on the entries at once.
    lv1->setFocus();
}

void openLedgerOf(const QString& accountName) {
    showWindow<frmLogBook>(QStringLiteral("frmLogBook"))->loadLedgerOf(accountName);
}

void openLedgerForPeriod(const QString& accountName, const QDate& from, const QDate& to) {
    frmLogBook::ShowLedgerOf(accountName, from, to);
}

// Gives the group details window a way to open a ledger without depending on this class. The
// lambda captures nothing and asks for the window when a request comes, so no pointer to a closed
// window can be left behind. Until this has run, that opener is not set from here.
void frmLogBook::RegisterDrillDowns() {
    SetGroupDetailsLedgerOpener(
        [](const GroupDetailsLedgerRequest& r) { ShowLedgerOf(r.AccountName, r.FromDate, r.ToDate); });
}

}  // namespace hv
