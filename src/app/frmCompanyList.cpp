#include "app/frmCompanyList.h"

#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedListModel.h"
#include "app/WindowKeys.h"
#include "app/WindowHost.h"
#include "app/frmCreateCompany.h"
#include "app/frmDeleteCompany.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace hv {

namespace {
// The year text of a row, on its first cell (the year column's cell holds the start date).
constexpr int kClYearTextRole = Qt::UserRole + 1;

// A company list: the year column shows the whole year and sorts by its first day.
class ClCompanyRows : public TypedListModel {
public:
    using TypedListModel::TypedListModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.isValid() &&
            index.column() == frmCompanyList::ColYear)
            return row(index.row()).roles.value(kClYearTextRole).toString();
        return TypedListModel::data(index, role);
    }
};
}  // namespace

namespace {
constexpr int kClPathTwips = 3600;
// The list's property that holds the width its folders would take whole.
constexpr const char* kClPathWidth = "companyPathWidth";

// The width of a whole "dd-MM-yyyy To dd-MM-yyyy" in the list's font.
int clYearWidth(const QTreeView* lv) {
    const QFontMetrics fm(lv->font());
    return std::max(fm.horizontalAdvance(QStringLiteral("00-00-0000 To 00-00-0000")),
                    fm.horizontalAdvance(QStringLiteral("Financial Year"))) +
           3 * fm.averageCharWidth();
}

// Keeps the year column of a company list whole in view, however long the folders listed are:
// the path column is as wide as its longest folder (up to the list's cap) while the list has the
// room, and gives up what the year column lacks when it has not (its folders then shortened in
// the middle), never below a third of its set width.
class ClYearInView : public QObject {
public:
    ClYearInView(QTreeView* lv, TypedListModel* rows) : QObject(lv), m_lv(lv), m_rows(rows) {
        lv->setTextElideMode(Qt::ElideMiddle);
        runOnResize(lv->viewport(), [this] { place(); });
        // (after the list's own fit of its text columns to the rows, connected before)
        connect(rows, &QAbstractItemModel::modelReset, this, [this] { measure(); });
        connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { measure(); });
        measure();
    }

private:
    // The path column's width for the rows listed, as the list's fit gives it from its set width
    // (kept on the list for the window's width, CompanyListWindowWidth).
    void measure() {
        m_lv->setColumnWidth(frmCompanyList::ColPath, pxFromTwips(kClPathTwips));
        fitTypedTextColumns(m_lv, m_rows, 0, m_rows->rowCount() - 1);
        m_pathWidth = m_lv->columnWidth(frmCompanyList::ColPath);
        m_lv->setProperty(kClPathWidth, m_pathWidth);
        place();
    }
    void place() {
        int others = 0;
        for (int c = 0; c < m_rows->columnCount(); ++c)
            if (c != frmCompanyList::ColPath && c != frmCompanyList::ColYear && !m_lv->isColumnHidden(c))
                others += m_lv->columnWidth(c);
        const int room = m_lv->viewport()->width() - others - clYearWidth(m_lv);
        const int least = pxFromTwips(kClPathTwips) / 3;
        m_lv->setColumnWidth(frmCompanyList::ColPath, std::clamp(room, least, std::max(least, m_pathWidth)));
    }
    QTreeView* m_lv;
    TypedListModel* m_rows;
    int m_pathWidth = 0;
};
}  // namespace

TypedListModel* SetCompanyListColumns(QTreeView* lv) {
    auto* rows = new ClCompanyRows({{"Company Name", 3600, Qt::AlignLeft},
                                    {"CompanyID", 1200, Qt::AlignLeft, CellKind::Integer},
                                    {"Path", kClPathTwips, Qt::AlignLeft},
                                    {"Financial Year", 1, Qt::AlignLeft, CellKind::Date}},
                                   lv);
    setUpTypedList(lv, rows);
    lv->header()->setStretchLastSection(true);
    lv->setAllColumnsShowFocus(true);
    // The year column takes a whole "dd-MM-yyyy To dd-MM-yyyy" in the list's font.
    lv->setColumnWidth(frmCompanyList::ColYear, clYearWidth(lv));
    new ClYearInView(lv, rows);
    PaintListViewStripes(lv);
    return rows;
}

void FillCompanyList(TypedListModel* rows, const QVector<CompanyListEntry>& companies) {
    QVector<TypedRow> listed;
    listed.reserve(companies.size());
    for (const CompanyListEntry& c : companies) {
        TypedRow r{{c.listedName(), qint64(c.CompanyID), c.path, c.StartDate}};
        r.roles.insert(kClYearTextRole, c.fyText());
        listed << r;
    }
    rows->setRows(std::move(listed));
}

QString CompanyListText(const TypedListModel* rows, int row, int column) {
    return rows->data(rows->index(row, column)).toString();
}

int CompanyListRowOf(const TypedListModel* rows, const QString& folder) {
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->cellText(r, frmCompanyList::ColPath) == folder)
            return r;
    return -1;
}

int CompanyListWindowWidth(const QTreeView* lv, int margins) {
    int w = 0;
    for (int c = 0; c < lv->model()->columnCount(); ++c)
        w += c == frmCompanyList::ColPath ? std::max(lv->columnWidth(c), lv->property(kClPathWidth).toInt())
                                          : lv->columnWidth(c);
    return w + lv->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * lv->frameWidth() + margins;
}

frmCompanyList::frmCompanyList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCompanyList"));
    setWindowTitle(QStringLiteral("SELECT COMPANY"));

    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setText(dataPathText());
    connect(txtPath, &QLineEdit::returnPressed, this, &frmCompanyList::GetLoadAllCompany);

    Lv1 = new QTreeView(this);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    Lv1Rows = SetCompanyListColumns(Lv1);
    Lv1->setSortingEnabled(true);
    // The id's heading stays whole beside its sort arrow.
    Lv1->setColumnWidth(ColId, std::max(Lv1->columnWidth(ColId), Lv1->header()->sectionSizeHint(ColId)));
    Lv1->installEventFilter(this);
    connect(Lv1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        Lv1->setCurrentIndex(index);
        OpenSelectedCompany();
    });
    connect(Lv1, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { txtSearch->setText(Lv1Rows->cellText(index.row(), ColPath)); });
    // A row reached with the keys is chosen as a click chooses it (F8 then changes its year).
    connect(Lv1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid() && !m_loading && Lv1->hasFocus())
            txtSearch->setText(Lv1Rows->cellText(index.row(), ColPath));
    });
    connect(Lv1->header(), &QHeaderView::sortIndicatorChanged, this, [this](int col, Qt::SortOrder order) {
        if (m_loading)
            return;
        try {
            setCompanyListSortOrder(QStringLiteral("%1,%2").arg(col).arg(order == Qt::AscendingOrder ? 0 : 1));
        } catch (const std::exception& e) {
            Msg::error(e);
        }
    });

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setReadOnly(true);

    cmdCreateCompany = new QPushButton(QStringLiteral("Create Company"), this);
    cmdCreateCompany->setObjectName(QStringLiteral("cmdCreateCompany"));
    connect(cmdCreateCompany, &QPushButton::clicked, this,
            [] { showWindow<frmCreateCompany>(QStringLiteral("frmCreateCompany")); });
    cmdDeleteCompany = new QPushButton(QStringLiteral("Delete Company"), this);
    cmdDeleteCompany->setObjectName(QStringLiteral("cmdDeleteCompany"));
    connect(cmdDeleteCompany, &QPushButton::clicked, this, [this] {
        const int row = currentTypedRow(Lv1);
        if (row < 0) {
            Msg::info(QStringLiteral("Select the company to delete."), QStringLiteral("Delete Company"));
            return;
        }
        // Deletion asks for a SUPER USER of the company: its own window takes the name and password.
        const QString folder = Lv1Rows->cellText(row, ColPath);
        if (auto* del = showWindow<frmDeleteCompany>(QStringLiteral("frmDeleteCompany")))
            del->SelectCompany(folder);
    });
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &frmCompanyList::LeaveProgram);

    // The keys of the list, shown as the main window's side bar shows its shortcuts, in a line
    // under the list; a click on one does what its key does.
    fraKeys = new QFrame(this);
    fraKeys->setObjectName(QStringLiteral("fraKeys"));
    fraKeys->setFrameShape(QFrame::StyledPanel);
    auto* keys = new QHBoxLayout(fraKeys);
    keys->setSpacing(24);
    lblKeys = new QLabel(QStringLiteral("Shortcut Keys"), fraKeys);
    lblKeys->setObjectName(QStringLiteral("lblKeys"));
    QFont heading = lblKeys->font();
    heading.setBold(true);
    lblKeys->setFont(heading);
    keys->addWidget(lblKeys);
    const std::pair<QString, std::function<void()>> shortcuts[] = {
        {QStringLiteral("Enter - Open Company"), [this] { OpenSelectedCompany(); }},
        {QStringLiteral("F8 - Change Financial Year"), [this] { ChangeFinancialYearOfSelected(); }},
        {QStringLiteral("Esc - Close"), [this] { LeaveProgram(); }},
    };
    for (const auto& [caption, action] : shortcuts) {
        auto* l = new QLabel(caption, fraKeys);
        l->setObjectName(QStringLiteral("lblShortcut_%1").arg(lblShortcut.size()));
        l->setCursor(Qt::PointingHandCursor);
        whenClicked(l, action);
        keys->addWidget(l);
        lblShortcut.append(l);
    }
    keys->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Data Path"), this));
    top->addWidget(txtPath, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(txtSearch, 1);
    bottom->addWidget(cmdCreateCompany);
    bottom->addWidget(cmdDeleteCompany);
    bottom->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(Lv1, 1);
    lay->addWidget(fraKeys);
    lay->addLayout(bottom);
    GetLoadAllCompany();
    // The list has the keys from the start: Enter opens the company shown chosen, F8 changes its
    // year, as the shortcut panel says.
    setTabOrder(Lv1, txtPath);
    Lv1->setFocus();
    // Wide enough for the folders listed (the host keeps the window within its work area, and the
    // list then shortens the folders rather than hide the year).
    const QMargins m = lay->contentsMargins();
    resize(std::max(760, CompanyListWindowWidth(Lv1, m.left() + m.right())), 420);
}

void frmCompanyList::GetLoadAllCompany() {
    m_loading = true;
    Lv1Rows->clear();
    txtSearch->clear();
    QStringList unreadable;
    QVector<CompanyListEntry> found;
    bool cutShort = false;
    try {
        found = ScanCompanies(txtPath->text(), &unreadable, &cutShort);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    FillCompanyList(Lv1Rows, found);
    applySortOrder();
    if (Lv1Rows->rowCount() > 0)
        Lv1->setCurrentIndex(Lv1Rows->index(0, 0));
    m_loading = false;
    if (cutShort)
        Msg::exclamation(scanCutShortText(txtPath->text()), QStringLiteral("SELECT COMPANY"));
    if (!unreadable.isEmpty())
        Msg::exclamation(QStringLiteral("These company files could not be read and are not listed:\n") +
                             unreadable.join(QLatin1Char('\n')),
                         QStringLiteral("SELECT COMPANY"));
}

void frmCompanyList::reloadAndFocusList() {
    GetLoadAllCompany();
    Lv1->setFocus();
}

void frmCompanyList::applySortOrder() {
    int col = ColName;
    Qt::SortOrder order = Qt::AscendingOrder;
    QString kept;
    try {
        kept = companyListSortOrder();
    } catch (const std::exception&) {
    }
    QStringList parts = kept.split(QLatin1Char(','));
    if (parts.size() == 2) {
        bool okCol = false, okOrder = false;
        int c = parts[0].toInt(&okCol);
        int o = parts[1].toInt(&okOrder);
        if (okCol && okOrder && c >= 0 && c < Lv1Rows->columnCount()) {
            col = c;
            order = o == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
    }
    bool was = m_loading;
    m_loading = true;
    Lv1->sortByColumn(col, order);
    m_loading = was;
}

void frmCompanyList::OpenSelectedCompany() {
    const int row = currentTypedRow(Lv1);
    if (row < 0)
        return;
    const QString folder = Lv1Rows->cellText(row, ColPath);
    // The windows of the company left go first: none may go on working on the next company's file.
    if (login().loggedIn)
        if (WindowHost* host = WindowHost::instance(); host && !host->closeSessionWindows({objectName()}))
            return;
    try {
        LeaveLoggedInCompany();
        OpenCompany(folder);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    ShowLoginForOpenedCompany();
}

bool frmCompanyList::eventFilter(QObject* o, QEvent* e) {
    if (o == Lv1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            OpenSelectedCompany();
            return true;
        }
        if (k->key() == Qt::Key_F8 && k->modifiers() == Qt::NoModifier) {
            // The row shown chosen is the one whose year changes, reached by a click or not.
            if (const int row = currentTypedRow(Lv1); row >= 0 && txtSearch->text().isEmpty())
                txtSearch->setText(Lv1Rows->cellText(row, ColPath));
            ChangeFinancialYearOfSelected();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

namespace {
std::function<void(const QString&, const QString&)>& companyListChangeYearOpener() {
    static std::function<void(const QString&, const QString&)> opener;
    return opener;
}
}  // namespace

void frmCompanyList::setChangeYearOpener(std::function<void(const QString& name, const QString& folder)> opener) {
    companyListChangeYearOpener() = std::move(opener);
}

void frmCompanyList::ChangeFinancialYearOfSelected() {
    const QString folder = txtSearch->text();
    if (folder.isEmpty()) {
        Msg::info(QStringLiteral("Select Firm Name which u want to change Financial Year"), QStringLiteral(""));
        return;
    }
    QString name;
    if (const int row = CompanyListRowOf(Lv1Rows, folder); row >= 0)
        name = Lv1Rows->cellText(row, ColName);
    if (companyListChangeYearOpener())
        companyListChangeYearOpener()(name, folder);
}

void frmCompanyList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        LeaveProgram();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmCompanyList::LeaveProgram() {
    // The user may have come back here from a company still logged into: its log-out time is
    // written before the program ends.
    try {
        LeaveLoggedInCompany();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    Q_EMIT AppEvents::instance().quitRequested();
}

}  // namespace hv
