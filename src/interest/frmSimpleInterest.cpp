/*
 * Runs the simple interest window for both variants. cmdOK_Click reads the boxes, has the rows
 * calculated and passes them to fillList, which keeps them in m_rows and shows them in the list
 * model. The user's ticks live in the model, so listedRows joins the two, and TotAmt sums the
 * result into m_totals for the boxes, the journal and the print. m_listedFrom remembers what was
 * last calculated, so that reloadList can repeat it when data changes. While m_filling is set,
 * tick changes do not start TotAmt.
 */
#include "interest/frmSimpleInterest.h"

#include "app/CompanyOptions.h"
#include "app/DataEvents.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "entries/JournalHandOver.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "interest/InterestWindowFrame.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <cmath>

namespace hv {

// The limit comes from the constant that readGraceDaysBox checks against, so the message and the
// check stay in step.
QString graceDaysRefusal(const QString& field, const QString& text) {
    return QStringLiteral("%1: \"%2\" is not a number of days. Type a whole number of days from 0 to %3, for example 5.")
        .arg(field, text.trimmed())
        .arg(kMaxGraceDays);
}

// An empty box means no grace days. An empty result means the user has already been told and put
// back in the box, so the caller only has to stop.
std::optional<double> readGraceDaysBox(QLineEdit* box, const QString& field) {
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    // Comparing with the floor refuses fractions: 5 passes, 2.5 does not, as its floor is 2. A
    // typed "-0" passes the test for zero or more, and adding 0.0 turns it into plain zero.
    if (const std::optional<double> n = toNumber(text); n && *n >= 0 && *n <= kMaxGraceDays && *n == std::floor(*n))
        return *n + 0.0;  // no negative zero
    Msg::exclamation(graceDaysRefusal(field, text));
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

namespace {
// List widths in twips, by cell; the first column holds the tick box beside a whole date.
const int kSiWidths[SiColumnCount] = {1650, 1300, 1000, 0, 2400, 1300, 1300, 700, 1300, 1300, 1400, 1400};

// The argument is a SimpleInterestColumn value, not a position in the list; the two differ in the
// simple variant after SiDate.
Qt::Alignment siAlignment(int cell) {
    switch (cell) {
    case SiDebit:
    case SiCredit:
    case SiDrInterest:
    case SiCrInterest:
    case SiLedgerBal:
    case SiBalInterest: return Qt::AlignRight;
    case SiDays: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// The kinds must agree with the cells fillList puts in. The debit, credit and balance columns are
// text because they get strings from simpleInterestCellText, while dates, days and interest go in
// as values.
CellKind siKind(int cell) {
    switch (cell) {
    case SiDate:
    case SiIntDate: return CellKind::Date;
    case SiVoucherId: return CellKind::Integer;
    case SiDays: return CellKind::Number;
    case SiDrInterest:
    case SiCrInterest: return CellKind::Amount00;
    default: return CellKind::Text;
    }
}
}  // namespace

SimpleInterestWindow::SimpleInterestWindow(InterestVariant variant, QWidget* parent)
    : InterestWindow(QStringLiteral("SIMPLE INTEREST"), parent), m_variant(variant) {
    // The headings live as long as the program: the columns keep pointers to them.
    static const QList<QByteArray> simpleHeadings = [] {
        QList<QByteArray> out;
        for (const QString& h : simpleInterestHeadings(InterestVariant::Simple))
            out << h.toLatin1();
        return out;
    }();
    static const QList<QByteArray> classicHeadings = [] {
        QList<QByteArray> out;
        for (const QString& h : simpleInterestHeadings(InterestVariant::Classic))
            out << h.toLatin1();
        return out;
    }();
    const QList<QByteArray>& headings = variant == InterestVariant::Classic ? classicHeadings : simpleHeadings;
    txtInterestRate = named(new QLineEdit(this), "txtInterestRate");
    txtInterestRate1 = named(new QLineEdit(this), "txtInterestRate1");
    cboYearDays = named(new QComboBox(this), "cboYearDays");
    cboYearDays->addItems({QStringLiteral("365"), QStringLiteral("360")});
    cboYearDays->setCurrentIndex(0);
    txtGraceDays = named(new QLineEdit(this), "txtGraceDays");
    txtGraceDays1 = named(new QLineEdit(this), "txtGraceDays1");
    InterestFrameShape shape;
    shape.header = QStringLiteral("SIMPLE INTEREST");
    shape.headerName = "lblGroup";
    shape.listName = "Lv1";
    // cell walks the enum and i the columns this variant shows, which is also the order of its
    // headings. In the simple list SiIntDate is skipped, so SiType, enum value 2, takes heading 1.
    // Only the first column shown gets the last flag.
    for (int cell = 0, i = 0; cell < SiColumnCount; ++cell) {
        if (simpleInterestListColumn(variant, SimpleInterestColumn(cell)) < 0)
            continue;
        shape.columns << TypedColumn{headings[i].constData(), kSiWidths[cell], siAlignment(cell), siKind(cell), i == 0};
        ++i;
    }
    shape.totals = {{"Total Dr.", "txtTotalDr", &txtTotalDr},
                    {"Total Cr.", "txtTotalCr", &txtTotalCr},
                    {"Int. Dr.", "txtIntDr", &txtIntDr},
                    {"Int. Cr.", "txtIntCr", &txtIntCr},
                    {"Net Interest", "txtNetInterest", &txtNetInterest},
                    {"Ledger Balance", "txtLedgerBal", &txtLedgerBal},
                    {"Net Balance With Interest", "txtNetBal", &txtNetBal}};
    // The simple window opens on the year's first day and the latest voucher's date, the classic
    // one on the latest voucher's date at both ends.
    shape.dates.fromAtYearStart = variant == InterestVariant::Simple;
    shape.dates.toOnly = variant == InterestVariant::Simple;
    shape.fields = {{"Dr. Interest % (per 30 days)", txtInterestRate},
                    {"Cr. Interest % (per 30 days)", txtInterestRate1},
                    {"Year Days", cboYearDays},
                    {"Grace Days (Dr.)", txtGraceDays},
                    {"Grace Days(Cr.)", txtGraceDays1}};
    shape.parts.header = &lblGroup;
    shape.parts.list = &Lv1;
    shape.parts.model = &Lv1Rows;
    shape.parts.totalsFrame = &Frame2;
    // Everything below uses widgets that exist only after this call: the grid, lblPost, Lv1, its
    // model and the buttons.
    buildFrame(shape);

    // Under the boxes: the options, then the variant's own row.
    QGridLayout* grid = m_frame->fields;
    // The account and the five boxes make this 6, so the rows below span 7 columns, the stretch
    // column included.
    const int col = m_frame->fieldColumns;
    QWidget* own = grid->parentWidget();
    auto* checks = new QHBoxLayout;
    chkLastDate = named(new QCheckBox(QStringLiteral("Consider Last Date Calculate on Op. Bal."), own), "chkLastDate");
    chkSalePurchase = named(new QCheckBox(QStringLiteral("Sale / Purchase Entries"), own), "chkSalePurchase");
    chkPaymentReceipt =
        named(new QCheckBox(QStringLiteral("Payment / Receipt / Journal Entries"), own), "chkPaymentReceipt");
    chkCommission =
        named(new QCheckBox(QStringLiteral("Commission Agents Entries (I Form / J Form)"), own), "chkCommission");
    chkSelectAll = named(new QCheckBox(QStringLiteral("S&elect All"), own), "chkSelectAll");
    for (QCheckBox* c : {chkLastDate, chkSalePurchase, chkPaymentReceipt, chkCommission, chkSelectAll}) {
        c->setChecked(true);
        checks->addWidget(c);
    }
    checks->addStretch(1);
    grid->addLayout(checks, 2, 0, 1, col + 1);
    extraArea = new QWidget(own);
    auto* extra = new QHBoxLayout(extraArea);
    extra->setContentsMargins(0, 0, 0, 0);
    extra->addWidget(new QLabel(QStringLiteral("Select an Entry and press F4 to apply Grace Days on particular entry"), extraArea));
    extra->addStretch(1);
    grid->addWidget(extraArea, 3, 0, 1, col + 1);

    {
        QFont font = lblPost->font();
        font.setUnderline(true);
        lblPost->setFont(font);
        lblPost->setCursor(Qt::PointingHandCursor);
        QPalette p = lblPost->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        lblPost->setPalette(p);
        // A QLabel has no clicked signal, so the mouse release is caught in eventFilter.
        lblPost->installEventFilter(this);
    }
    Lv1->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // The clicked signal comes from the user only; setting the box in code does not tick or untick
    // the rows.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAll_Click(); });
    // A tick set by the user recalculates the totals at once. Changes to other roles are ignored,
    // and so are ticks set by fillList and tickAll, whose callers run TotAmt themselves when the
    // model is complete.
    connect(Lv1Rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (!m_filling && roles.contains(Qt::CheckStateRole))
                    TotAmt();
            });
    // The list follows every save and move of the lines, this window's own included.
    DataEvents::follow(this, [this] { reloadList(); });
    GetOptions();
    m_frame->open();
}

// Only an option value of 1 turns the inclusive day on. The flag is stored here and goes into the
// terms when OK is pressed.
void SimpleInterestWindow::GetOptions() { m_inclusiveDay = Val(companyOptions().inclusiveDays.toString()) == 1; }

qint64 SimpleInterestWindow::accountId() const { return m_frame->accountId(); }

// Handles a click on the post label and, in the classic variant, Ctrl+R on the list, which moves
// the current entry out of the main books or back. Other events go on to QWidget.
bool SimpleInterestWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblPost && event->type() == QEvent::MouseButtonRelease) {
        lblPost_Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == Lv1 && m_variant == InterestVariant::Classic && key->key() == Qt::Key_R &&
            key->modifiers() == Qt::ControlModifier) {
            const int row = currentTypedRow(Lv1);
            if (row >= 0 && row < m_rows.size()) {
                // The key is copied out before the toggle, since the change notice that follows
                // can make reloadList replace m_rows. The opening row carries key 0; when no
                // ledger row matches, the text comes back empty and no message appears.
                const qint64 voucherId = m_rows[row].voucherId;
                try {
                    const QString text = toggleInterestEntryBook(voucherId, accountId());
                    if (!text.isEmpty())
                        Msg::info(text);
                } catch (const std::exception& e) {
                    Msg::error(e);
                }
            }
            // In the classic list Ctrl+R is swallowed even when no row is current, so the list
            // never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces the rows in m_rows and in the model together. Row i must be the same entry in both,
// because listedRows and the Ctrl+R handling go from a list position straight to m_rows. The
// totals are left to the caller.
void SimpleInterestWindow::fillList(const QVector<SimpleInterestRow>& rows) {
    m_filling = true;
    m_rows = rows;
    QVector<TypedRow> typed;
    typed.reserve(rows.size());
    for (const SimpleInterestRow& r : rows) {
        TypedRow t;
        // Cells are appended in enum order with the same skip test as the constructor's column
        // loop; if the two differed, values would land under the wrong headings.
        for (int c = 0; c < SiColumnCount; ++c) {
            const auto cell = SimpleInterestColumn(c);
            if (simpleInterestListColumn(m_variant, cell) < 0)
                continue;
            switch (cell) {
            case SiDate: t.cells << r.date; break;
            case SiIntDate: t.cells << r.interestDate; break;
            // The opening balance belongs to no voucher, so its cell stays empty instead of
            // showing 0.
            case SiVoucherId: t.cells << (r.opening ? TypedCell() : TypedCell(r.voucherId)); break;
            case SiDays: t.cells << r.days; break;
            case SiDrInterest:
            // The interest appears on the row's own side only. For a debit row the test is true ==
            // true at SiDrInterest and true == false at SiCrInterest, so the second cell stays
            // empty; a credit row gives the reverse.
            case SiCrInterest: t.cells << (r.debit == (cell == SiDrInterest) ? TypedCell(r.interest) : TypedCell()); break;
            default: t.cells << simpleInterestCellText(r, cell); break;
            }
        }
        t.ticked = r.ticked;
        if (r.red)
            t.foreground = QColor(Qt::red);
        typed << t;
    }
    Lv1Rows->setRows(std::move(typed));
    spreadTypedColumns(Lv1, Lv1Rows);
    m_filling = false;
}

// Returns a copy of m_rows with the ticks as they stand in the model now. The ticks inside m_rows
// are those of the last fill and do not follow the user, so totals and print must go through here.
QVector<SimpleInterestRow> SimpleInterestWindow::listedRows() const {
    QVector<SimpleInterestRow> rows = m_rows;
    for (int i = 0; i < rows.size() && i < Lv1Rows->rowCount(); ++i)
        rows[i].ticked = Lv1Rows->isTicked(i);
    return rows;
}

void SimpleInterestWindow::cmdOK_Click() {
    SimpleInterestTerms terms;
    // boxes and captions run in parallel, and the two rates must stay in front, since the loop
    // picks the reader by i < 2. A refused box ends the calculation before the list is touched.
    const std::pair<QLineEdit*, double*> boxes[] = {{txtInterestRate, &terms.debitRate},
                                                    {txtInterestRate1, &terms.creditRate},
                                                    {txtGraceDays, &terms.debitGrace},
                                                    {txtGraceDays1, &terms.creditGrace}};
    const char* captions[] = {"Dr. Interest %", "Cr. Interest %", "Grace Days (Dr.)", "Grace Days(Cr.)"};
    for (size_t i = 0; i < std::size(boxes); ++i) {
        // The two rates by the rate rule, the grace days as whole days.
        const std::optional<double> v = i < 2 ? readRateBox(boxes[i].first, QString::fromLatin1(captions[i]))
                                              : readGraceDaysBox(boxes[i].first, QString::fromLatin1(captions[i]));
        if (!v)
            return;
        *boxes[i].second = *v;
    }
    terms.inclusiveDay = m_inclusiveDay;
    terms.lastDateOnOpening = chkLastDate->isChecked();
    try {
        const QDate from = dtpFromDate->date();
        const QDate to = dtpToDate->date();
        const SimpleInterestSource s = readSimpleInterestSource(accountId(), from, to);
        fillList(simpleInterestRows(m_variant, s.openingBalance, from, to, s.entries, terms));
        // Set only once the new rows are in the list, so after a failed calculation it still
        // describes the rows on show.
        m_listedFrom = ListedFrom{accountId(), from, to, terms};
    } catch (const InterestError& e) {
        Msg::error(e);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    TotAmt();
}

// Repeats the last calculation with the account, dates and terms remembered in m_listedFrom, not
// with what the boxes hold now, so half-typed changes do not leak into the list. Before the first
// calculation there is nothing to repeat.
void SimpleInterestWindow::reloadList() {
    if (!m_listedFrom)
        return;
    const ListedFrom& l = *m_listedFrom;
    // Taken before fillList overwrites both the rows and the ticks. If a new voucher comes in at
    // row 2, the rows from there on meet a different key and take the tick that simpleInterestRows
    // gives them.
    const QVector<SimpleInterestRow> before = listedRows();
    QVector<SimpleInterestRow> rows;
    try {
        const SimpleInterestSource s = readSimpleInterestSource(l.accountId, l.from, l.to);
        rows = simpleInterestRows(m_variant, s.openingBalance, l.from, l.to, s.entries, l.terms);
    } catch (const std::exception& e) {
        // Leaving here keeps the old rows, ticks and totals in place.
        Msg::error(e);
        return;
    }
    // A row keeps its tick while the same voucher stands in the same place.
    for (int i = 0; i < rows.size() && i < before.size(); ++i)
        if (rows[i].opening == before[i].opening && rows[i].voucherId == before[i].voucherId)
            rows[i].ticked = before[i].ticked;
    fillList(rows);
    TotAmt();
}

// Works out the totals from the ticked rows and keeps them in m_totals, which the journal and the
// print use later. Filling txtNetInterest also marks that something has been calculated:
// lblPost_Click and chkSelectAll_Click test that box for text.
void SimpleInterestWindow::TotAmt() {
    m_totals = simpleInterestTotals(listedRows());
    const SimpleInterestTotals& t = m_totals;
    txtTotalDr->setText(simpleInterestSumText(t, t.totalDebit));
    txtTotalCr->setText(simpleInterestSumText(t, t.totalCredit));
    txtIntDr->setText(simpleInterestSumText(t, t.intDebit));
    txtIntCr->setText(simpleInterestSumText(t, t.intCredit));
    txtNetInterest->setText(t.netInterest.balanceText());
    txtLedgerBal->setText(t.ledgerBalance.balanceText());
    txtNetBal->setText(t.netBalance.balanceText());
}

void SimpleInterestWindow::chkSelectAll_Click() {
    if (m_variant == InterestVariant::Classic)
        return;  // the classic window's box only shows
    // Held during tickAll so that its tick changes do not each start a recalculation; a single
    // TotAmt follows below.
    m_filling = true;
    Lv1Rows->tickAll(chkSelectAll->isChecked());
    m_filling = false;
    // The totals follow the ticks, so that the journal books what is ticked.
    if (!txtNetInterest->text().isEmpty())
        TotAmt();
}

// Books the net interest of the ticked rows as last summed by TotAmt. With debit interest of
// 500.00 and credit interest of 200.00 the two lines are for 300.00 each, debiting the account and
// crediting 990. The entry takes the To Date of the window.
void SimpleInterestWindow::lblPost_Click() {
    if (txtNetInterest->text().isEmpty())
        return;  // nothing calculated yet
    try {
        // Both lines are read before any is handed over: all or nothing.
        const QVector<VoucherLine> lines = simpleInterestJournalLines(m_totals.intDebit, m_totals.intCredit, accountId());
        // always a new entry there; refused when the user keeps an entry of another kind, or a
        // reopened voucher he changed
        handJournalOver({lines, dtpToDate->date()});
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Prints the listed rows with their present ticks. The rows must be written before the preview
// opens, since the report shows what was written; if writing fails, the error is shown and no
// preview opens.
void SimpleInterestWindow::cmdPrint_Click() {
    try {
        // The rates print as their boxes read now (the leading number), the totals as last worked out.
        writeSimpleInterestPrinting(m_variant, listedRows(),
                                    SimpleInterestPrintBoxes{cboAccountName->currentText(), dtpFromDate->date(),
                                                             dtpToDate->date(), Val(txtInterestRate->text()),
                                                             Val(txtInterestRate1->text()), m_totals});
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kSimpleInterestTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Fixes only the variant, which decides the columns, the opening From date, whether Ctrl+R acts on
// the list and whether Select All changes the ticks.
frmSimpleInterest::frmSimpleInterest(QWidget* parent) : SimpleInterestWindow(InterestVariant::Simple, parent) {}

}  // namespace hv
