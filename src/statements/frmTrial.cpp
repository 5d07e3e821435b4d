/*
 * Runs the trial balance window: a stack of seven frames, of which the pressed view button and
 * "Show in Groups" select one. GetButtonValue switches the frame and calls its loader, and
 * runLoader puts the rows in the grid and the sums in the boxes. It also keeps a copy of both, so
 * printing and drill-down work from what was loaded instead of reading the books again. The
 * closing views additionally hand ListFollow a callback that repeats the same load. The columns,
 * the cells built per row and the column count that showRows tests depend on each other and must
 * change together.
 */
#include "statements/frmTrial.h"

#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "books/LedgerOpeners.h"
#include "masters/MasterOpeners.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "statements/StatementTopBar.h"
#include "app/TypedListModel.h"

#include <algorithm>
#include <memory>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

// The back colour of the frames and the grouped rows (15987693), and the grouped rows' text (128).
const QColor kTrialBand(237, 243, 243);
const QColor kTrialGroupText(128, 0, 0);

// Columns of the four grids, by index as the loaders fill them: caption, hidden key, the two
// amounts, and in the grouped grids the hidden row kind and group name.
const QVector<TypedColumn> kTrialAlphaColumns = {
    {"Account Head", 7400, Qt::AlignLeft, CellKind::Text},
    {"AccountID", 0, Qt::AlignLeft, CellKind::Text},
    {"Dr. Amt.", 2270, Qt::AlignRight, CellKind::Amount00},
    {"Cr. Amt.", 2270, Qt::AlignRight, CellKind::Amount00},
};
// Cells are matched to these columns by position, so the order here must stay that of
// trialTypedRow. The last two have width 0 and are therefore hidden.
const QVector<TypedColumn> kTrialGroupedColumns = {
    {"Account Head", 7400, Qt::AlignLeft, CellKind::Text},
    {"AccountID", 0, Qt::AlignLeft, CellKind::Text},
    {"Dr. Amt.", 2270, Qt::AlignRight, CellKind::Amount00},
    {"Cr. Amt.", 2270, Qt::AlignRight, CellKind::Amount00},
    {"Group", 0, Qt::AlignLeft, CellKind::Text},
    {"GroupName", 0, Qt::AlignLeft, CellKind::Text},
};
// The summary and consolidated lists (no loader fills them).
const QVector<TypedColumn> kTrialSummaryColumns = {
    {"Account ID", 1000, Qt::AlignLeft, CellKind::Text}, {"Name", 2800, Qt::AlignLeft, CellKind::Text},
    {"City", 1400, Qt::AlignLeft, CellKind::Text},       {"Op. Debit ", 1300, Qt::AlignRight, CellKind::Amount00},
    {"Op. Credit", 1300, Qt::AlignRight, CellKind::Amount00}, {"Dr. Amt.", 1300, Qt::AlignRight, CellKind::Amount00},
    {"Cr. Amt", 1300, Qt::AlignRight, CellKind::Amount00},   {"Cl. Debit", 1300, Qt::AlignRight, CellKind::Amount00},
    {"Cl. Credit", 1300, Qt::AlignRight, CellKind::Amount00}, {"GroupName", 1800, Qt::AlignLeft, CellKind::Text},
};
// Shared by the alphabetical and the grouped consolidated list. Compared with the summary columns
// it lacks the Dr. and Cr. amounts between opening and closing, and the group name: 7 columns
// against 10.
const QVector<TypedColumn> kTrialConsolidatedColumns = {
    {"Account ID", 1000, Qt::AlignLeft, CellKind::Text}, {"Name", 2800, Qt::AlignLeft, CellKind::Text},
    {"City", 1400, Qt::AlignLeft, CellKind::Text},       {"Op. Debit ", 1300, Qt::AlignRight, CellKind::Amount00},
    {"Op. Credit", 1300, Qt::AlignRight, CellKind::Amount00}, {"Cl. Debit", 1300, Qt::AlignRight, CellKind::Amount00},
    {"Cl. Credit", 1300, Qt::AlignRight, CellKind::Amount00},
};

// The row numbers of a grid that shows them.
class TrialRowNumbers : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // The number is the row's position, not stored data: section 0 shows 1. Column captions and
    // the other roles still come from the source model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section + 1;
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// Finds the typed model whether or not the numbering proxy sits in front of it. The cast names
// QIdentityProxyModel because TrialRowNumbers carries no Q_OBJECT of its own for qobject_cast to
// test. The result is null if neither layer is a TypedListModel, and callers use it without a
// check, so a trial grid must keep one of these two arrangements.
TypedListModel* trialModelOf(QAbstractItemView* view) {
    QAbstractItemModel* m = view->model();
    if (auto* proxy = qobject_cast<QIdentityProxyModel*>(m))
        m = proxy->sourceModel();
    return qobject_cast<TypedListModel*>(m);
}

QTableView* trialGrid(QWidget* parent, const char* name, const QVector<TypedColumn>& columns, bool rowNumbers) {
    auto* grid = named(new QTableView(parent), name);
    auto* model = new TypedListModel(columns, grid);
    if (rowNumbers) {
        // Model and proxy are both children of the grid and are deleted with it. The view sees
        // only the proxy, so code that wants the typed model has to go through trialModelOf.
        auto* proxy = new TrialRowNumbers(grid);
        proxy->setSourceModel(model);
        grid->setModel(proxy);
    } else {
        grid->setModel(model);
        grid->verticalHeader()->hide();
    }
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One height for all rows, the font's height plus 6 pixels, so a 16 pixel font gives 22. With
    // the Fixed mode above, rows are neither measured by content nor dragged by the user.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    // Lets fitColumns make a column as narrow as its share of the width demands; otherwise the
    // header's own minimum would win on a small grid.
    grid->horizontalHeader()->setMinimumSectionSize(0);
    // Width 0 marks a column that carries data but is not displayed. This has to follow setModel,
    // since the header has no sections to hide before a model is there.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].twips == 0)
            grid->setColumnHidden(i, true);
    // Column 0 absorbs whatever width fitColumns leaves over, which is why the horizontal scroll
    // bar can be switched off below.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setMinimumSize(300, 120);
    return grid;
}

QTreeView* trialList(QWidget* parent, const char* name, const QVector<TypedColumn>& columns) {
    auto* view = named(new QTreeView(parent), name);
    // The view is the model's parent, so the list owns its model just as the grids do.
    setUpTypedList(view, new TypedListModel(columns, view));
    view->setAlternatingRowColors(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, kTrialBand);
    view->setPalette(p);
    view->setMinimumSize(300, 120);
    return view;
}

QLineEdit* trialTotalBox(QWidget* parent, const char* name) {
    auto* box = named(new QLineEdit(QStringLiteral(""), parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    // 2270 twips is also the designed width of the amount columns in the four grids.
    box->setMaximumWidth(pxFromTwips(2270));
    return box;
}

// Builds the cells in column order: 4 for an alphabetical grid, 6 for a grouped one. An unset key
// or amount becomes an empty cell, which keeps "no amount" distinct from a stored zero and keeps
// the later cells in their columns.
TypedRow trialTypedRow(const TrialRow& r, bool grouped) {
    TypedRow t;
    t.cells = {r.head, r.key ? TypedCell(*r.key) : TypedCell(), r.debit ? TypedCell(*r.debit) : TypedCell(), r.credit ? TypedCell(*r.credit) : TypedCell()};
    if (grouped) {
        t.cells << r.kind << r.groupName;
        // Grouped rows get an explicit background either way, white or the band; the text colour
        // is set only for rows with the group look, so the others keep the default.
        t.background = r.groupLook ? kTrialBand : QColor(Qt::white);
        if (r.groupLook)
            t.foreground = kTrialGroupText;
    }
    t.bold = r.bold;
    return t;
}

// A loaded view's rows handed to its grid a page at a time: only the rows the grid shows are made
// into typed rows, the rest as the grid scrolls.
class TrialRowSource : public TypedRowSource {
public:
    // QVector shares its data until one side is modified, so taking the rows by value costs
    // little. The source holds its own reference and still has its rows after the form replaces
    // the copy it keeps.
    TrialRowSource(QVector<TrialRow> rows, bool grouped) : m_rows(std::move(rows)), m_grouped(grouped) {}
    int count() override { return int(m_rows.size()); }
    QVector<TypedRow> fetch(int first, int n) override {
        QVector<TypedRow> out;
        // Clamps the page to the rows that exist. With 50 rows, fetch(40, 20) ends at 50 and
        // returns 10 rows, while fetch(60, 20) also ends at 50, so the loop does not run and the
        // result is empty.
        const int end = std::min(int(m_rows.size()), first + std::max(0, n));
        out.reserve(std::max(0, end - first));
        for (int i = std::max(0, first); i < end; ++i)
            out.push_back(trialTypedRow(m_rows.at(i), m_grouped));
        return out;
    }

private:
    QVector<TrialRow> m_rows;
    bool m_grouped;
};

}  // namespace

frmTrial::frmTrial(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("TRIAL BALANCE"));

    // Top bar: the header with the three buttons, the period under them; typed dates take the
    // financial year's year.
    m_frame = new PeriodListFrame(this,
                                  statementTopBar(QStringLiteral("TRIAL BALANCE"), "Close", YearRule::ReplaceYear,
                                                  &cmdOK, &cmdPrint, &cmdClose),
                                  {.frame = &Frame2, .header = &lblHeader, .fromBox = &txtFromDate,
                                   .fromPicker = &dtpFromDate, .toBox = &txtToDate, .toPicker = &dtpToDate});
    // The frame was given the addresses of the header, date and button members, and the
    // connections further down use those pointers, so it has to be built before them.
    QVBoxLayout* root = m_frame->root;
    root->setSpacing(4);

    auto* body = new QHBoxLayout;
    body->setSpacing(4);
    root->addLayout(body, 1);

    // Left panel: the filters, the two check boxes and the view buttons.
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setMaximumWidth(pxFromTwips(3000));
    auto* left = new QVBoxLayout(Frame1);
    left->setContentsMargins(6, 6, 6, 6);
    const auto filter = [this, left](const QString& caption, const char* name) {
        left->addWidget(new QLabel(caption, Frame1));
        auto* box = named(new QLineEdit(Frame1), name);
        left->addWidget(box);
        return box;
    };
    txtSearch = filter(QStringLiteral("Search Account"), "txtSearch");
    txtSearch1 = filter(QStringLiteral("Group"), "txtSearch1");
    txtSearch2 = filter(QStringLiteral("City"), "txtSearch2");
    chkHideZero = named(new QCheckBox(QStringLiteral("Hide &Zero Balance Accounts"), Frame1), "chkHideZero");
    // Neither check box is connected to a reload in this constructor; a change counts the next
    // time GetButtonValue runs. This one affects only the alphabetical closing view.
    chkHideZero->setChecked(true);
    chkGroups = named(new QCheckBox(QStringLiteral("Show in Groups"), Frame1), "chkGroups");
    chkGroups->setChecked(true);
    // The panel is as wide as its longest caption needs, whatever the font.
    Frame1->setMaximumWidth(std::max(pxFromTwips(3000), chkHideZero->sizeHint().width() + 2 * (6 + Frame1->frameWidth()) + 4));
    left->addSpacing(6);
    left->addWidget(chkHideZero);
    left->addWidget(chkGroups);
    left->addSpacing(6);
    m_viewButtons = new QButtonGroup(this);
    // Exclusive, so pressing one view button releases the previous one and GetButtonValue finds a
    // single checked button.
    m_viewButtons->setExclusive(true);
    const auto viewButton = [this, left](const QString& caption, const char* name) {
        auto* b = named(new QPushButton(caption, Frame1), name);
        b->setCheckable(true);
        m_viewButtons->addButton(b);
        left->addWidget(b);
        return b;
    };
    // Keys of their own: "O" is OK's and "C" the closing view's.
    cmdClosingTrial = viewButton(QStringLiteral("Closin&g Trial"), "cmdClosingTrial");
    cmdOpeningTrial = viewButton(QStringLiteral("Op&ening Trial"), "cmdOpeningTrial");
    cmdSummary = viewButton(QStringLiteral("&Summary"), "cmdSummary");
    cmdConsolidated = viewButton(QStringLiteral("Co&nsolidated"), "cmdConsolidated");
    // Set before the toggled signals are connected, so it starts no load. Together with the
    // checked "Show in Groups" it matches the grouped closing frame made current below.
    cmdClosingTrial->setChecked(true);
    left->addStretch(1);
    ProgressBar1 = named(new QProgressBar(Frame1), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    left->addWidget(ProgressBar1);
    body->addWidget(Frame1);

    // The seven view frames, one shown at a time.
    views = named(new QStackedWidget(this), "views");
    body->addWidget(views, 1);
    const auto viewFrame = [this](const char* name) {
        auto* f = named(new QFrame(views), name);
        // A child widget does not paint its palette's Window colour by itself; without this the
        // band colour set below would not show.
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, kTrialBand);
        f->setPalette(p);
        views->addWidget(f);
        return f;
    };
    // A frame's list over its totals line: the difference label at the left, the total boxes at the right.
    const auto lay = [](QFrame* f, QWidget* list, QLabel* difference,
                        const QVector<std::pair<QString, QLineEdit*>>& totals) {
        auto* v = new QVBoxLayout(f);
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(list, 1);
        auto* line = new QGridLayout;
        // Captions go in row 0 and boxes in row 1 of the same column. With a difference label and
        // two totals, the label takes column 0, the stretch column 1 and the boxes columns 2 and
        // 3. Without the label, the stretch moves to column 0 and the boxes start at 1.
        int col = 0;
        if (difference)
            line->addWidget(difference, 1, col++);
        line->setColumnStretch(col++, 1);
        for (const auto& [caption, box] : totals) {
            line->addWidget(new QLabel(caption, f), 0, col, Qt::AlignRight);
            line->addWidget(box, 1, col++);
        }
        v->addLayout(line);
    };
    const auto diffLabel = [](QFrame* f, const char* name) {
        auto* l = named(new QLabel(f), name);
        QFont lf = l->font();
        lf.setBold(true);
        l->setFont(lf);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, kTrialBand);
        l->setPalette(p);
        return l;
    };

    fraClosingAlphabetical = viewFrame("fraClosingAlphabetical");
    GridClosingAlphabetical = trialGrid(fraClosingAlphabetical, "GridClosingAlphabetical", kTrialAlphaColumns, false);
    txtTotalDr1 = trialTotalBox(fraClosingAlphabetical, "txtTotalDr1");
    txtTotalCr1 = trialTotalBox(fraClosingAlphabetical, "txtTotalCr1");
    lblDiffrence = diffLabel(fraClosingAlphabetical, "lblDiffrence");
    lay(fraClosingAlphabetical, GridClosingAlphabetical, lblDiffrence,
        {{QStringLiteral("Total Dr."), txtTotalDr1}, {QStringLiteral("Total Cr."), txtTotalCr1}});

    fraClosingGrouped = viewFrame("fraClosingGrouped");
    GridClosingGrouped = trialGrid(fraClosingGrouped, "GridClosingGrouped", kTrialGroupedColumns, false);
    txtTotalDr = trialTotalBox(fraClosingGrouped, "txtTotalDr");
    txtTotalCr = trialTotalBox(fraClosingGrouped, "txtTotalCr");
    lblDiffrence2 = diffLabel(fraClosingGrouped, "lblDiffrence2");
    lay(fraClosingGrouped, GridClosingGrouped, lblDiffrence2,
        {{QStringLiteral("Total Dr."), txtTotalDr}, {QStringLiteral("Total Cr."), txtTotalCr}});

    fraOpeningAlphabetical = viewFrame("fraOpeningAlphabetical");
    // The only grid with row numbers, and so the only one whose model is reached through the
    // proxy.
    GridOpeningAlphabetical = trialGrid(fraOpeningAlphabetical, "GridOpeningAlphabetical", kTrialAlphaColumns, true);
    txtTotalDrOpenAlpha = trialTotalBox(fraOpeningAlphabetical, "txtTotalDrOpenAlpha");
    txtTotalCrOpenAlpha = trialTotalBox(fraOpeningAlphabetical, "txtTotalCrOpenAlpha");
    lblDiffrence1 = diffLabel(fraOpeningAlphabetical, "lblDiffrence1");
    lay(fraOpeningAlphabetical, GridOpeningAlphabetical, lblDiffrence1,
        {{QStringLiteral("Total Dr."), txtTotalDrOpenAlpha}, {QStringLiteral("Total Cr."), txtTotalCrOpenAlpha}});

    fraOpeningGrouped = viewFrame("fraOpeningGrouped");
    GridOpeningGrouped = trialGrid(fraOpeningGrouped, "GridOpeningGrouped", kTrialGroupedColumns, false);
    txtTotalDr2 = trialTotalBox(fraOpeningGrouped, "txtTotalDr2");
    txtTotalCr2 = trialTotalBox(fraOpeningGrouped, "txtTotalCr2");
    lblDiffrence3 = diffLabel(fraOpeningGrouped, "lblDiffrence3");
    lay(fraOpeningGrouped, GridOpeningGrouped, lblDiffrence3,
        {{QStringLiteral("Total Dr."), txtTotalDr2}, {QStringLiteral("Total Cr."), txtTotalCr2}});

    fraSummary = viewFrame("fraSummary");
    lv1 = trialList(fraSummary, "lv1", kTrialSummaryColumns);
    // These total boxes have no member pointers, unlike those of the loaded views; the name passed
    // to trialTotalBox is what identifies them.
    lay(fraSummary, lv1, nullptr,
        {{QStringLiteral("Op. Debit"), trialTotalBox(fraSummary, "txtOpDebit")},
         {QStringLiteral("Op. Credit"), trialTotalBox(fraSummary, "txtOpCredit")},
         {QStringLiteral("Total Dr."), trialTotalBox(fraSummary, "txtDr")},
         {QStringLiteral("Total Cr."), trialTotalBox(fraSummary, "txtCr")},
         {QStringLiteral("Cl. Debit"), trialTotalBox(fraSummary, "txtClDebit")},
         {QStringLiteral("Cl. Credit"), trialTotalBox(fraSummary, "txtClCredit")}});

    fraConsolidatedAlphabetical = viewFrame("fraConsolidatedAlphabetical");
    lvConsolidatedAlphabetical =
        trialList(fraConsolidatedAlphabetical, "lvConsolidatedAlphabetical", kTrialConsolidatedColumns);
    lay(fraConsolidatedAlphabetical, lvConsolidatedAlphabetical, nullptr,
        {{QStringLiteral("Op. Debit"), trialTotalBox(fraConsolidatedAlphabetical, "txtOpDebit2")},
         {QStringLiteral("Op. Credit"), trialTotalBox(fraConsolidatedAlphabetical, "txtOpCredit2")},
         {QStringLiteral("Cl. Debit"), trialTotalBox(fraConsolidatedAlphabetical, "txtClDebit2")},
         {QStringLiteral("Cl. Credit"), trialTotalBox(fraConsolidatedAlphabetical, "txtClCredit2")}});

    fraConsolidatedGrouped = viewFrame("fraConsolidatedGrouped");
    lvConsolidatedGrouped = trialList(fraConsolidatedGrouped, "lvConsolidatedGrouped", kTrialConsolidatedColumns);
    lay(fraConsolidatedGrouped, lvConsolidatedGrouped, nullptr,
        {{QStringLiteral("Op. Debit"), trialTotalBox(fraConsolidatedGrouped, "txtOpDebit1")},
         {QStringLiteral("Op. Credit"), trialTotalBox(fraConsolidatedGrouped, "txtOpCredit1")},
         {QStringLiteral("Cl. Debit"), trialTotalBox(fraConsolidatedGrouped, "txtClDebit1")},
         {QStringLiteral("Cl. Credit"), trialTotalBox(fraConsolidatedGrouped, "txtClCredit1")}});

    // The grids fitColumns scales. The summary and consolidated lists are tree views without the
    // Stretch setup of trialGrid and stay out of it.
    m_grids = {GridClosingAlphabetical, GridClosingGrouped, GridOpeningAlphabetical, GridOpeningGrouped};
    views->setCurrentWidget(fraClosingGrouped);

    // Behaviour.
    connect(cmdOK, &QPushButton::clicked, this, &frmTrial::GetButtonValue);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTrial::PrintShownView);
    // A view button acts only when it becomes the pressed one.
    for (QPushButton* b : {cmdClosingTrial, cmdOpeningTrial, cmdSummary, cmdConsolidated})
        connect(b, &QPushButton::toggled, this, [this](bool on) {
            // Changing the view emits toggled twice, false from the released button and true from
            // the pressed one; the test keeps that to one load. Clicking the button already
            // pressed emits nothing, so reloading the same view goes through cmdOK.
            if (on)
                GetButtonValue();
        });
    connect(GridClosingGrouped, &QTableView::doubleClicked, this, [this] { GridClosingGrouped_DrillDown(); });
    // Key presses are delivered to the grid while it has the focus, so the form must filter them
    // there to catch Enter.
    GridClosingGrouped->installEventFilter(this);
    WindowKeys::install(this);

    m_frame->setTabOrder();

    setStatementDates(*m_frame);

    resize(pxFromTwips(16600), pxFromTwips(8600));
}

// Switches the frame before loading, so an error box appears over the view that was asked for.
// Summary and consolidated only switch the frame.
void frmTrial::GetButtonValue() {
    if (cmdClosingTrial->isChecked()) {
        if (chkGroups->isChecked()) {
            views->setCurrentWidget(fraClosingGrouped);
            GetClosingTrialGroup();
        } else {
            views->setCurrentWidget(fraClosingAlphabetical);
            GetClosingTrialAlphabetic();
        }
    } else if (cmdOpeningTrial->isChecked()) {
        if (chkGroups->isChecked()) {
            views->setCurrentWidget(fraOpeningGrouped);
            GetOpeningTrialGroup();
        } else {
            views->setCurrentWidget(fraOpeningAlphabetical);
            GetOpenningTrialAlpha();
        }
    } else if (cmdSummary->isChecked()) {
        views->setCurrentWidget(fraSummary);
    } else if (cmdConsolidated->isChecked()) {
        views->setCurrentWidget(chkGroups->isChecked() ? fraConsolidatedGrouped : fraConsolidatedAlphabetical);
    }
}

bool frmTrial::runLoader(const std::function<TrialView()>& load, QTableView* grid, QLineEdit* totalDr,
                         QLineEdit* totalCr, QLabel* difference, QVector<TrialRow>* keep,
                         TrialTotals* keepTotals) {
    // An old difference never stands beside a new list.
    if (difference)
        difference->clear();
    // On a std::exception only the difference has been cleared: grid, total boxes and kept copies
    // still hold the previous load and still agree with each other.
    TrialView view;
    try {
        view = load();
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    showRows(grid, view.rows);
    totalDr->setText(view.totalDr());
    totalCr->setText(view.totalCr());
    if (difference)
        difference->setText(view.difference);
    // Kept in the same order as the grid's rows, because the drill-down uses the grid's row number
    // as an index into this copy.
    if (keep)
        *keep = view.rows;
    if (keepTotals)
        *keepTotals = view.totals;
    return true;
}

void frmTrial::GetClosingTrialAlphabetic() {
    // The third filter is left empty: the closing list does not read txtSearch2, while the opening
    // loaders do.
    fillClosingAlphabetic(dtpToDate->date(), TrialFilters{txtSearch->text(), txtSearch1->text(), QString()},
                          chkHideZero->isChecked());
}

// Works from its arguments and not from the input boxes. The callback holds copies of the date,
// filters and flag, so an automatic reload repeats the question asked, even if the user has since
// typed something else.
void frmTrial::fillClosingAlphabetic(const QDate& to, const TrialFilters& f, bool hideZero) {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    if (runLoader([&] { return LoadClosingTrialAlphabetic(to, f, hideZero); }, GridClosingAlphabetical, txtTotalDr1,
                  txtTotalCr1, lblDiffrence, &m_closingAlphabetical.rows, &m_closingAlphabetical.totals))
        followClosing(fraClosingAlphabetical, GridClosingAlphabetical,
                      [this, to, f, hideZero] { fillClosingAlphabetic(to, f, hideZero); });
    // Reached after success and failure alike, since runLoader turns a std::exception into false.
    ProgressBar1->hide();
}

void frmTrial::GetClosingTrialGroup() { fillClosingGroup(dtpFromDate->date(), dtpToDate->date()); }

void frmTrial::fillClosingGroup(const QDate& from, const QDate& to) {
    // The view is followed only once a load has succeeded. A reload comes through this method too
    // and so registers itself afresh with the same two dates.
    if (runLoader([&] { return LoadClosingTrialGroup(from, to); }, GridClosingGrouped, txtTotalDr, txtTotalCr,
                  lblDiffrence2, &m_closingGrouped, &m_closingGroupedTotals))
        followClosing(fraClosingGrouped, GridClosingGrouped, [this, from, to] { fillClosingGroup(from, to); });
}

void frmTrial::followClosing(QFrame* view, QTableView* grid, std::function<void()> again) {
    // Every account's lines up to the day, by name and under their groups.
    ListFollow::of(view)->filled({.everyKind = true, .groups = true}, std::move(again), {{grid}});
}

void frmTrial::GetOpenningTrialAlpha() {
    // The opening views read no date box, only the three filters. Their loads are not followed, so
    // runLoader's result is not needed.
    const TrialFilters f{txtSearch->text(), txtSearch1->text(), txtSearch2->text()};
    runLoader([&] { return LoadOpeningTrialAlpha(f); }, GridOpeningAlphabetical, txtTotalDrOpenAlpha,
              txtTotalCrOpenAlpha, lblDiffrence1, &m_openingAlphabetical.rows, &m_openingAlphabetical.totals);
}

void frmTrial::GetOpeningTrialGroup() {
    const TrialFilters f{txtSearch->text(), txtSearch1->text(), txtSearch2->text()};
    runLoader([&] { return LoadOpeningTrialGroup(f); }, GridOpeningGrouped, txtTotalDr2, txtTotalCr2, lblDiffrence3,
              &m_openingGrouped.rows, &m_openingGrouped.totals);
}

void frmTrial::showRows(QTableView* grid, const QVector<TrialRow>& rows) {
    TypedListModel* model = trialModelOf(grid);
    // The column count tells the grid's kind: 4 is alphabetical, 6 is grouped, hidden columns
    // included. A fifth column added to the alphabetical set would make its rows be built as
    // grouped ones.
    model->setSource(std::make_unique<TrialRowSource>(rows, model->columnCount() > 4));
    fitColumns();
}

void frmTrial::GetPrintClosingGroup() {
    try {
        // The write comes before the preview because the template shows what was written; if it
        // throws, no preview opens.
        WriteTrialGroupedPrinting(m_closingGrouped, m_closingGroupedTotals, dtpToDate->date());
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(TrialGroupedTemplate)));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmTrial::PrintShownView() {
    QWidget* shown = views->currentWidget();
    if (shown == fraClosingGrouped) {
        // Handled outside the try below, as this method reports its own errors.
        GetPrintClosingGroup();
        return;
    }
    try {
        const QString closing = TrialGroupedTitle(dtpToDate->date());
        const QString opening = TrialOpeningTitle(login().FyStart);
        // Each branch that goes on to the preview sets this; the last one returns, so it is not
        // null when used.
        const char* report = nullptr;
        if (shown == fraClosingAlphabetical) {
            WriteTrialAlphabeticPrinting(m_closingAlphabetical.rows, m_closingAlphabetical.totals, closing);
            report = TrialAlphabeticTemplate;
        } else if (shown == fraOpeningAlphabetical) {
            WriteTrialAlphabeticPrinting(m_openingAlphabetical.rows, m_openingAlphabetical.totals, opening);
            report = TrialAlphabeticTemplate;
        } else if (shown == fraOpeningGrouped) {
            WriteTrialGroupedPrinting(m_openingGrouped.rows, m_openingGrouped.totals, opening);
            report = TrialGroupedTemplate;
        } else {
            return;  // a view without a loader holds nothing to print
        }
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(report)));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmTrial::GridClosingGrouped_DrillDown() {
    const QModelIndex current = GridClosingGrouped->currentIndex();
    // The row must also exist in the kept copy, which is empty until the first successful load.
    if (!current.isValid() || current.row() >= m_closingGrouped.size())
        return;
    // A copy, so the row stays valid if a reload replaces m_closingGrouped while a window is being
    // opened.
    const TrialRow row = m_closingGrouped.at(current.row());
    try {
        if (row.kind == QLatin1String("Group")) {
            if (row.key)  // the accounts of no stored group have no group to open
                ShowGroupDetailsOf(*row.key, row.head, dtpToDate->date());
        } else if (row.kind == QLatin1String("Account")) {
            // The difference row has no account: nothing opens.
            const QVariantMap a = firstRow(CompanyDb, QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"),
                                           {row.key.value_or(0)});
            // An unset key is looked up as 0, but that result is discarded here. An AccountID that
            // finds no row ends here as well, because the ledger is opened by name.
            if (!row.key || a.isEmpty())
                return;
            openLedgerOf(a.value(QStringLiteral("AccountName")).toString());
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmTrial::fitColumns() {
    // The visible columns keep their designed proportions across the grid's width: the amount
    // columns take their share and the first column the rest, so nothing runs past the edge.
    for (QTableView* grid : std::as_const(m_grids)) {
        const QVector<TypedColumn>& columns = trialModelOf(grid)->columns();
        int designed = 0;
        for (const TypedColumn& c : columns)
            designed += c.twips;
        const int width = grid->viewport()->width();
        // A grid without width yet is skipped; a later resize, show or load fits it.
        if (designed == 0 || width <= 0)
            continue;
        // Starts at 1 because column 0 stretches. In a grouped grid the designed total is 7400 +
        // 2270 + 2270 = 11940, so at 1194 pixels each amount column gets 227 and column 0 the
        // remaining 740. Fractions are cut off, so the sum cannot exceed the width.
        for (int i = 1; i < columns.size(); ++i)
            if (columns[i].twips > 0)
                grid->setColumnWidth(i, int(double(columns[i].twips) * width / designed));
    }
}

void frmTrial::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitColumns();
}

void frmTrial::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Fits the columns again once the window is shown, when no resize need follow.
    fitColumns();
}

bool frmTrial::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GridClosingGrouped && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad. Returning true ends the event
        // here, so the grid does not act on the same key press too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GridClosingGrouped_DrillDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
