/*
 * Lays out a two-sided statement window and fills both sides from one build() call that the
 * derived window supplies. The OK button and a followed change both end in fill(), which keeps the
 * rows in m_left and m_right and shows them in the same order in the two list models. Drill-down
 * relies on that order: it takes the row number from a list and looks it up in the kept rows.
 * Printing and sheetTotals() read the totals back from their boxes, so nothing is built again for
 * them.
 */
#include "statements/FinalAccountsFrame.h"

#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "books/LedgerOpeners.h"
#include "masters/GroupDetails.h"
#include "masters/MasterOpeners.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "statements/StatementTopBar.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// The second stripe of the lists (15987693) and the section headings' text (128).
const QColor kFinalBand(237, 243, 243);
const QColor kFinalHeadingText(128, 0, 0);

// The columns must include a second one, because section 1 is stretched below. That section is the
// name: showRows() puts the key in cell 0 and the name in cell 1.
QTreeView* finalList(QWidget* parent, const char* name, const QVector<TypedColumn>& columns) {
    auto* view = named(new QTreeView(parent), name);
    setUpTypedList(view, new TypedListModel(columns, view));
    view->setAlternatingRowColors(true);
    // palette() gives a copy, so the changes count only once setPalette() hands it back. Base,
    // stripe and text are set together to keep dark text on light rows whatever the desktop's
    // colours are.
    QPalette p = view->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, kFinalBand);
    p.setColor(QPalette::Text, Qt::black);
    view->setPalette(p);
    view->setMinimumSize(300, 200);
    // The name column takes what the amounts leave, so the amounts never run past the edge.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

// The box is read-only rather than disabled, so its figure can still be selected and copied.
QLineEdit* finalTotalBox(QWidget* parent, const char* name) {
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(pxFromTwips(2200));
    return box;
}

}  // namespace

// The lists stay empty after construction. build() is pure virtual and belongs to the derived
// window, which does not exist yet while this constructor runs, so a statement first appears
// through runStatement().
FinalAccountsFrame::FinalAccountsFrame(const FinalFrameShape& shape, QWidget* parent) : QWidget(parent), m_shape(shape) {
    const QString caption = QString::fromLatin1(shape.caption);
    setWindowTitle(caption);

    // Top bar: the header with the three buttons, the period under them.
    PeriodListShape top = statementTopBar(caption, "C&lose", shape.dateRule, &cmdOK, &cmdPrint, &cmdClose);
    top.fromCaption = QStringLiteral("From Date");
    top.fromCaptionName = "lblFromDate";
    top.toCaption = QStringLiteral("To Date");
    top.toCaptionName = "lblToDate";
    // The frame puts its widgets into the members whose addresses it is given here and in the
    // button list of the shape. They are null until then, so the connections and the tab order
    // have to come later.
    m_frame = new PeriodListFrame(this, top,
                                  {.header = &lblHeader, .fromBox = &txtFromDate, .fromPicker = &dtpFromDate,
                                   .toBox = &txtToDate, .toPicker = &dtpToDate});
    QVBoxLayout* root = m_frame->root;
    root->setSpacing(4);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(6);
    leftList = finalList(this, shape.leftList, shape.columns);
    rightList = finalList(this, shape.rightList, shape.columns);
    leftTotal = finalTotalBox(this, shape.leftTotal);
    rightTotal = finalTotalBox(this, shape.rightTotal);
    // Each list spans two grid columns, with its total's caption and box under it. The stretch
    // goes to the caption columns 0 and 2, which keeps each total box at the right edge of its
    // list.
    lists->addWidget(leftList, 0, 0, 1, 2);
    lists->addWidget(rightList, 0, 2, 1, 2);
    lists->addWidget(new QLabel(QString::fromLatin1(shape.leftTotalCaption), this), 1, 0, Qt::AlignRight);
    lists->addWidget(leftTotal, 1, 1);
    lists->addWidget(new QLabel(QString::fromLatin1(shape.rightTotalCaption), this), 1, 2, Qt::AlignRight);
    lists->addWidget(rightTotal, 1, 3);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    root->addLayout(lists, 1);

    // Read once when the window is made; fill() does not read the company's options again before
    // it calls build().
    m_stockOptions = StockOptions::ofCompany();
    // fill() uses this without a check, so it must be made before the first statement is built.
    m_follow = new ListFollow(this);

    connect(cmdOK, &QPushButton::clicked, this, &FinalAccountsFrame::runStatement);
    connect(cmdPrint, &QPushButton::clicked, this, &FinalAccountsFrame::printStatement);
    for (QTreeView* list : {leftList, rightList}) {
        // Key presses reach eventFilter() through this, which is how Enter opens a row in all the
        // statements.
        list->installEventFilter(this);
        // Only the balance sheet's rows open on a double-click; the other statements take Enter.
        if (shape.statement == FinalStatement::BalanceSheet)
            connect(list, &QTreeView::doubleClicked, this, [this, list] { drillDown(list); });
    }
    WindowKeys::install(this);
    // The keyboard reaches everything: the dates, the buttons, then the two lists.
    m_frame->setTabOrder();
    // Each call links just two widgets, so the chain has to go on from the Close button, the last
    // one of the top bar.
    QWidget::setTabOrder(cmdClose, leftList);
    QWidget::setTabOrder(leftList, rightList);

    setStatementDates(*m_frame);
    resize(pxFromTwips(16500), pxFromTwips(8400));
}

QHBoxLayout* FinalAccountsFrame::buttonBar() const { return m_frame->headerRow; }

void FinalAccountsFrame::runStatement() { fill(dtpFromDate->date(), dtpToDate->date(), true); }

// All or nothing: if build() returns false or throws, the rows, the totals and the followed period
// of the last good statement stay. The follow-up captures from and to by value, so a rebuild
// repeats the period last built even when the pickers have been changed since. It passes false for
// tellStock, so the same batch warnings do not pop up after each voucher.
void FinalAccountsFrame::fill(const QDate& from, const QDate& to, bool tellStock) {
    FinalSides sides;
    try {
        if (!build(from, to, sides))
            return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The kept rows and the list models are replaced together; a row number from a list would
    // otherwise point at the wrong account.
    m_left = sides.left;
    m_right = sides.right;
    showRows(leftList, m_left);
    showRows(rightList, m_right);
    leftTotal->setText(sides.leftTotal);
    rightTotal->setText(sides.rightTotal);
    // Every account's lines of the period under their groups: a voucher saved elsewhere builds the
    // statement again as asked; the batches it could not price were named when OK built it.
    m_follow->filled({.everyKind = true, .groups = true}, [this, from, to] { fill(from, to, false); },
                     {{leftList}, {rightList}});
    // Batches the valuation could not price are named once the statement stands.
    if (tellStock && !sides.stock.warnings.isEmpty())
        Msg::exclamation(sides.stock.warnings.join(QLatin1Char('\n')));
}

// The cells must match the shape's columns in number and order: five for the balance sheet (key,
// name, own, amount, kind), three for the others.
void FinalAccountsFrame::showRows(QTreeView* list, const QVector<FinalRow>& rows) {
    auto* model = qobject_cast<TypedListModel*>(list->model());
    const bool sheet = m_shape.statement == FinalStatement::BalanceSheet;
    QVector<TypedRow> typed;
    typed.reserve(rows.size());
    for (const FinalRow& r : rows) {
        TypedRow t;
        if (sheet)
            t.cells = {r.key, r.name, r.own, r.amount, r.kind};
        else
            t.cells = {r.key, r.name, r.amount};
        if (r.heading)
            t.foreground = kFinalHeadingText;
        typed.push_back(t);
    }
    model->setRows(std::move(typed));
}

void FinalAccountsFrame::printStatement() {
    // The print copies the lists as they stand: the right-hand list beside the left-hand one.
    const bool sheet = m_shape.statement == FinalStatement::BalanceSheet;
    // The balance sheet passes its left total first, the other statements their right total first.
    // The rows go right-hand side first for all of them.
    const QString t6 = sheet ? leftTotal->text() : rightTotal->text();
    const QString t7 = sheet ? rightTotal->text() : leftTotal->text();
    try {
        // The rows are written before the preview opens on them; if writing throws, no preview is
        // shown.
        WriteFinalAccountsPrinting(m_shape.statement, m_right, m_left, t6, t7, dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(FinalTemplate(m_shape.statement)));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

QVector<SheetTotal> FinalAccountsFrame::sheetTotals() const {
    QVector<SheetTotal> out;
    for (const auto& [caption, box] : {std::pair{m_shape.leftTotalCaption, leftTotal},
                                       std::pair{m_shape.rightTotalCaption, rightTotal}})
        out << shownTotal(QString::fromLatin1(caption), box->text());
    return out;
}

// The pointer leads into m_left or m_right and is good only until the next fill() replaces them.
// The range check also covers a list with no current row and one not yet filled.
const FinalRow* FinalAccountsFrame::selectedRow(QTreeView* list) const {
    const int row = currentTypedRow(list);
    const QVector<FinalRow>& rows = list == leftList ? m_left : m_right;
    if (row < 0 || row >= rows.size())
        return nullptr;
    return &rows.at(row);
}

void FinalAccountsFrame::drillDown(QTreeView* list) {
    const FinalRow* row = selectedRow(list);
    if (!row)
        return;
    const qint64 key = row->key;
    try {
        // The balance sheet mixes accounts and groups, so the row's kind decides what its key
        // means. In the other statements a key other than 0 is taken as an account, and a row with
        // key 0 opens nothing.
        if (m_shape.statement == FinalStatement::BalanceSheet) {
            if (row->kind == QLatin1String("Account"))
                openLedger(key);
            else if (row->kind == QLatin1String("Group"))
                openGroup(key, row->name, list == rightList);
        } else if (key != 0) {
            openLedger(key);
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void FinalAccountsFrame::openLedger(qint64 accountId) {
    // The ledger is opened by name while the row holds the id, so the name is looked up afresh.
    const QVariantMap a =
        firstRow(CompanyDb, QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {accountId});
    if (a.isEmpty())
        return;  // the account is gone: nothing opens
    openLedgerOf(a.value(QStringLiteral("AccountName")).toString());
}

void FinalAccountsFrame::openGroup(qint64 groupId, const QString& caption, bool assetsSide) {
    // What the sheet counted under the heading: the accounts of its section, and under the debtors'
    // and creditors' headings (their advances included) the balances of that side only.
    GroupDetailScope scope{true, 0};
    // A debtors' heading on the assets side gives side 1, and the same heading on the liabilities
    // side gives -1. Other groups keep 0.
    if (isGroup(groupId, AccountGroup::SundryDebtors) || isGroup(groupId, AccountGroup::SundryCreditors))
        scope.side = assetsSide ? 1 : -1;
    ShowGroupDetailsOf(groupId, caption, dtpToDate->date(), scope);
}

// Enter is taken first, so a window's listKey() never sees it. Returning true keeps the key from
// the list itself; keys nobody takes go on to it, which leaves its own navigation working.
bool FinalAccountsFrame::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == leftList || watched == rightList) && event->type() == QEvent::KeyPress) {
        auto* list = static_cast<QTreeView*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            drillDown(list);
            return true;
        }
        if (listKey(list, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
