/*
 * Calculates simple interest on the entries of one account over a period, lists them with tick
 * boxes, and passes the result to a report or a journal voucher. The variant given to the
 * constructor decides which columns exist and how some keys and boxes behave. cmdOK_Click reads
 * the terms, has the rows calculated and gives them to fillList, which keeps them in m_rows beside
 * the list. The user's ticks live only in the list, so totals and printing go through listedRows,
 * which joins the two. m_filling keeps ticks set by code from starting the totals.
 */
#include "lending/frmSimpleInterest.h"

#include "app/CompanyOptions.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "entries/frmPayment.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hv {

// An empty box or one with only blanks gives 0, "12" gives 12, and "abc" gives a message and no
// value, with the text selected for retyping. An empty result therefore means that the user has
// already been told, and the caller only has to stop.
std::optional<double> readNumberBox(QLineEdit* box, const QString& field) {
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    if (const std::optional<double> n = toNumber(text))
        return n;
    Msg::exclamation(QStringLiteral("%1: \"%2\" is not a number.").arg(field, text));
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

namespace {
// List widths in twips, by cell.
const int kSiWidths[SiColumnCount] = {1200, 1100, 1000, 0, 2400, 1300, 1300, 700, 1300, 1300, 1400, 1400};

// Amounts are right-aligned so that their digits line up, and the days are centred. The argument
// is the cell's fixed number, not its position in the list, which differs between variants.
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
}  // namespace

// Builds the whole window for one variant. The controls come first, then the connections, and the
// accounts and options last, when the boxes they fill exist.
SimpleInterestWindow::SimpleInterestWindow(InterestVariant variant, QWidget* parent)
    : QWidget(parent), m_variant(variant) {
    setWindowTitle(QStringLiteral("SIMPLE INTEREST"));
    auto* root = new QVBoxLayout(this);
    lblGroup = named(new QLabel(QStringLiteral("SIMPLE INTEREST"), this), "lblGroup");
    setHeaderFont(lblGroup);
    root->addWidget(lblGroup);

    auto* grid = new QGridLayout;
    cboAccountName = named(new QComboBox(this), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3600));
    txtInterestRate = named(new QLineEdit(this), "txtInterestRate");
    txtInterestRate1 = named(new QLineEdit(this), "txtInterestRate1");
    cboYearDays = named(new QComboBox(this), "cboYearDays");
    cboYearDays->addItems({QStringLiteral("365"), QStringLiteral("360")});
    cboYearDays->setCurrentIndex(0);
    txtGraceDays = named(new QLineEdit(this), "txtGraceDays");
    txtGraceDays1 = named(new QLineEdit(this), "txtGraceDays1");
    QLabel *fromCaption = nullptr, *toCaption = nullptr;
    // The call returns six values that go into two local captions and four members by position
    // alone, so the targets must keep the order in which makePeriodBoxes returns them.
    std::tie(fromCaption, txtFromDate, dtpFromDate, toCaption, txtToDate, dtpToDate) =
        makePeriodBoxes(this, QStringLiteral("From Date"), nullptr, QStringLiteral("To Date"), nullptr);
    const QList<QPair<QString, QWidget*>> fields = {{"Account Name", cboAccountName},
                                                    {"Dr. Interest % (p.a.)", txtInterestRate},
                                                    {"Cr. Interest % (p.a.)", txtInterestRate1},
                                                    {"Year Days", cboYearDays},
                                                    {"Grace Days (Dr.)", txtGraceDays},
                                                    {"Grace Days(Cr.)", txtGraceDays1}};
    int col = 0;
    // Each field takes one column of the grid, with the caption in row 0 and the control beneath
    // it in row 1; the order of the list is the order on screen.
    for (const auto& [caption, w] : fields) {
        grid->addWidget(new QLabel(caption, this), 0, col);
        grid->addWidget(w, 1, col);
        ++col;
    }
    auto* fromCell = new QHBoxLayout;
    fromCell->addWidget(txtFromDate);
    fromCell->addWidget(dtpFromDate);
    auto* toCell = new QHBoxLayout;
    toCell->addWidget(txtToDate);
    toCell->addWidget(dtpToDate);
    grid->addWidget(fromCaption, 2, 0);
    grid->addLayout(fromCell, 3, 0);
    grid->addWidget(toCaption, 2, 1);
    grid->addLayout(toCell, 3, 1, 1, 2);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdclose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdclose");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdclose);
    grid->addLayout(buttons, 3, 3, 1, 3);
    root->addLayout(grid);

    auto* checks = new QHBoxLayout;
    chkLastDate = named(new QCheckBox(QStringLiteral("Consider Last Date Calculate on Op. Bal."), this), "chkLastDate");
    chkSalePurchase = named(new QCheckBox(QStringLiteral("Sale / Purchase Entries"), this), "chkSalePurchase");
    chkPaymentReceipt =
        named(new QCheckBox(QStringLiteral("Payment / Receipt / Journal Entries"), this), "chkPaymentReceipt");
    chkCommission =
        named(new QCheckBox(QStringLiteral("Commission Agents Entries (I Form / J Form)"), this), "chkCommission");
    chkSelectAll = named(new QCheckBox(QStringLiteral("Select &All"), this), "chkSelectAll");
    for (QCheckBox* c : {chkLastDate, chkSalePurchase, chkPaymentReceipt, chkCommission, chkSelectAll}) {
        c->setChecked(true);
        checks->addWidget(c);
    }
    checks->addStretch(1);
    root->addLayout(checks);
    extraArea = new QWidget(this);
    auto* extra = new QHBoxLayout(extraArea);
    extra->setContentsMargins(0, 0, 0, 0);
    extra->addWidget(new QLabel(QStringLiteral("Select an Entry and press F4 to apply Grace Days on particular entry"), extraArea));
    extra->addStretch(1);
    root->addWidget(extraArea);

    Lv1 = named(new QTreeWidget(this), "Lv1");
    QVector<ListColumn> columns;
    QList<QByteArray> headings;
    // headings keeps the converted bytes alive: the columns built below are given pointers into
    // them by constData, so the list must be complete before that loop and outlast
    // setUpListColumns.
    for (const QString& h : simpleInterestHeadings(variant))
        headings << h.toLatin1();
    // The variable cell runs over all columns and i only over those the variant shows. If cell 4
    // is left out, cells 0 to 3 take headings 0 to 3 and cell 5 takes heading 4.
    // simpleInterestHeadings must therefore supply one heading for each column shown, in cell
    // order.
    for (int cell = 0, i = 0; cell < SiColumnCount; ++cell) {
        if (simpleInterestListColumn(variant, SimpleInterestColumn(cell)) < 0)
            continue;
        columns << ListColumn{headings[i++].constData(), kSiWidths[cell], siAlignment(cell)};
    }
    setUpListColumns(Lv1, columns);
    root->addWidget(Lv1, 1);

    Frame2 = named(new QFrame(this), "Frame2");
    {
        auto* g = new QGridLayout(Frame2);
        g->setContentsMargins(0, 0, 0, 0);
        // Creates one caption with a read-only box beneath it and returns the box, so that each
        // total is set up in one line and stored in its member.
        const auto box = [&](const char* name, const char* caption, int c) {
            auto* e = named(new QLineEdit(Frame2), name);
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
            g->addWidget(new QLabel(QString::fromLatin1(caption), Frame2), 0, c);
            g->addWidget(e, 1, c);
            return e;
        };
        txtTotalDr = box("txtTotalDr", "Total Dr.", 0);
        txtTotalCr = box("txtTotalCr", "Total Cr.", 1);
        txtIntDr = box("txtIntDr", "Int. Dr.", 2);
        txtIntCr = box("txtIntCr", "Int. Cr.", 3);
        txtNetInterest = box("txtNetInterest", "Net Interest", 4);
        txtLedgerBal = box("txtLedgerBal", "Ledger Balance", 5);
        txtNetBal = box("txtNetBal", "Net Balance With Interest", 6);
    }
    root->addWidget(Frame2);
    lblPost = named(new QLabel(QStringLiteral("Post Interest Journal Entry To Accounts"), this), "lblPost");
    {
        QFont f = lblPost->font();
        f.setUnderline(true);
        lblPost->setFont(f);
        lblPost->setCursor(Qt::PointingHandCursor);
        QPalette p = lblPost->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        lblPost->setPalette(p);
        // A label has no clicked signal, so eventFilter watches it for the mouse release.
        lblPost->installEventFilter(this);
    }
    root->addWidget(lblPost);

    const QList<QWidget*> order{cboAccountName, txtInterestRate, txtInterestRate1, cboYearDays, txtGraceDays,
                                txtGraceDays1,  txtFromDate,     txtToDate,        cmdOK,       cmdPrint,
                                cmdclose,       Lv1};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->installEventFilter(this);
    CompleteTypedDate(txtFromDate, dtpFromDate, txtToDate, YearRule::FromBox);
    CompleteTypedDate(txtToDate, dtpToDate, cmdOK, YearRule::ToBox);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdclose, &QPushButton::clicked, this, &QWidget::close);
    connect(chkSelectAll, &QCheckBox::clicked, this, [this] { chkSelectAll_Click(); });
    // Qt raises itemChanged for any change to an item, by code or by the user. Only column 0
    // carries the tick box, so other columns are ignored.
    connect(Lv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (!m_filling && column == 0)
            TotAmt();
    });
    WindowKeys::install(this);

    // Opening.
    move(0, 0);
    PaintListViewStripes(Lv1);
    runShowingErrors([this] { LoadAllAccount(); });
    GetOptions();
}

// Each name carries its account id as item data, which accountId reads back. Without accounts the
// index stays at -1 and accountId gives 0.
void SimpleInterestWindow::LoadAllAccount() {
    cboAccountName->clear();
    for (const PickerAccount& a : pickerAccounts(companyDb(), {}))
        cboAccountName->addItem(a.name, a.id);
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

// Only an option whose text reads as 1 switches the inclusive day on. The value is held in
// m_inclusiveDay until cmdOK_Click copies it into the terms.
void SimpleInterestWindow::GetOptions() { m_inclusiveDay = Val(companyOptions().inclusiveDays.toString()) == 1; }

qint64 SimpleInterestWindow::accountId() const {
    return cboAccountName->currentIndex() >= 0 ? cboAccountName->currentData().toLongLong() : 0;
}

// Gathers the window's special keys and clicks: the label that posts the journal, the date boxes
// that select their text, Ctrl+R in the classic list, and Enter as a step to the next box.
bool SimpleInterestWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblPost && event->type() == QEvent::MouseButtonRelease) {
        lblPost_Click();
        return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == txtFromDate || watched == txtToDate)) {
        SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are compared for equality, so Ctrl together with Shift or Alt does not
        // count.
        if (watched == Lv1 && m_variant == InterestVariant::Classic && key->key() == Qt::Key_R &&
            key->modifiers() == Qt::ControlModifier) {
            if (QTreeWidgetItem* it = Lv1->currentItem()) {
                // The column of the voucher id depends on the variant, so its position is looked
                // up instead of being fixed here.
                const qint64 voucherId =
                    qint64(Val(it->text(simpleInterestListColumn(m_variant, SiVoucherId))));
                // Exceptions are caught on the spot because Qt does not support letting them
                // escape from an event handler.
                try {
                    const QString text = toggleInterestEntryBook(voucherId, accountId());
                    if (!text.isEmpty())
                        Msg::info(text);
                } catch (const std::exception& e) {
                    Msg::error(e);
                }
            }
            // The key counts as handled even when no line is current, so the tree does not take it
            // for a search by letter.
            return true;
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return QWidget::eventFilter(watched, event);
        // Enter leads from the account through the rates, the year days and the grace days to the
        // From date. For the other controls next stays null and the key goes on as usual.
        QWidget* next = nullptr;
        if (watched == cboAccountName)
            next = txtInterestRate;
        else if (watched == txtInterestRate)
            next = txtInterestRate1;
        else if (watched == txtInterestRate1)
            next = cboYearDays;
        else if (watched == cboYearDays)
            next = txtGraceDays;
        else if (watched == txtGraceDays)
            next = txtGraceDays1;
        else if (watched == txtGraceDays1)
            next = txtFromDate;
        if (next) {
            next->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the calculated rows into the list. Row i of m_rows and top-level item i must stay the same
// entry, because listedRows pairs them by index; sorting or removing items alone would give ticks
// to the wrong entries.
void SimpleInterestWindow::fillList(const QVector<SimpleInterestRow>& rows) {
    m_filling = true;
    m_rows = rows;
    Lv1->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const SimpleInterestRow& r : rows) {
        QStringList texts;
        // Only the cells the variant shows are added, in cell order, so the texts close up without
        // gaps and must land in the columns that simpleInterestListColumn names.
        for (int cell = 0; cell < SiColumnCount; ++cell)
            if (simpleInterestListColumn(m_variant, SimpleInterestColumn(cell)) >= 0)
                texts << r.cells[cell];
        auto* it = new QTreeWidgetItem(texts);
        it->setCheckState(0, r.ticked ? Qt::Checked : Qt::Unchecked);
        for (int cell = 0; cell < SiColumnCount; ++cell) {
            const int c = simpleInterestListColumn(m_variant, SimpleInterestColumn(cell));
            if (c < 0)
                continue;
            it->setTextAlignment(c, siAlignment(cell) | Qt::AlignVCenter);
            if (r.red)
                it->setForeground(c, QColor(Qt::red));
        }
        items << it;
    }
    Lv1->addTopLevelItems(items);
    m_filling = false;
}

// Returns a copy of the calculated rows with the ticks as they stand in the list now; m_rows
// itself keeps the ticks from the calculation. The second bound stops the loop should the list
// hold fewer items than there are rows.
QVector<SimpleInterestRow> SimpleInterestWindow::listedRows() const {
    QVector<SimpleInterestRow> rows = m_rows;
    for (int i = 0; i < rows.size() && i < Lv1->topLevelItemCount(); ++i)
        rows[i].ticked = Lv1->topLevelItem(i)->checkState(0) == Qt::Checked;
    return rows;
}

// Calculates and lists the interest. The old list and its totals stay as they were if a box cannot
// be read or the calculation throws, because fillList is called only once its argument has been
// worked out in full.
void SimpleInterestWindow::cmdOK_Click() {
    SimpleInterestTerms terms;
    // Each box is paired with the term it fills, and captions below runs parallel to this array: a
    // new entry here needs one at the same place there.
    const std::pair<QLineEdit*, double*> boxes[] = {{txtInterestRate, &terms.debitRate},
                                                    {txtInterestRate1, &terms.creditRate},
                                                    {txtGraceDays, &terms.debitGrace},
                                                    {txtGraceDays1, &terms.creditGrace}};
    const char* captions[] = {"Dr. Interest %", "Cr. Interest %", "Grace Days (Dr.)", "Grace Days(Cr.)"};
    for (size_t i = 0; i < std::size(boxes); ++i) {
        const std::optional<double> v = readNumberBox(boxes[i].first, QString::fromLatin1(captions[i]));
        // Stops at the first box that cannot be read, before anything is queried; readNumberBox
        // has already shown the message and moved the focus there.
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
    } catch (const InterestError& e) {
        Msg::error(e);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The totals are worked out here because fillList holds them back while it sets the ticks.
    TotAmt();
    PaintListViewStripes(Lv1);
}

// Works out all seven totals afresh from the rows with their current ticks, so it can be called
// after any change without knowing what changed.
void SimpleInterestWindow::TotAmt() {
    const SimpleInterestTotals t = simpleInterestTotals(listedRows());
    txtTotalDr->setText(t.totalDebit);
    txtTotalCr->setText(t.totalCredit);
    txtIntDr->setText(t.intDebit);
    txtIntCr->setText(t.intCredit);
    txtNetInterest->setText(t.netInterest);
    txtLedgerBal->setText(t.ledgerBalance);
    txtNetBal->setText(t.netBalance);
}

void SimpleInterestWindow::chkSelectAll_Click() {
    if (m_variant == InterestVariant::Classic)
        return;  // the classic window's box only shows
    // Without the flag each changed tick would start TotAmt through itemChanged: a list of 200
    // entries could add everything up 200 times instead of once at the end.
    m_filling = true;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i)
        Lv1->topLevelItem(i)->setCheckState(0, chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    // The totals follow the ticks, so that the journal books what is ticked.
    if (!txtNetInterest->text().isEmpty())
        TotAmt();
}

// Passes the interest shown in the two boxes to a journal entry in the voucher window. An empty
// net interest marks that no calculation has been made.
void SimpleInterestWindow::lblPost_Click() {
    if (txtNetInterest->text().isEmpty())
        return;  // nothing calculated yet
    try {
        // Both lines are read before any is handed over: all or nothing.
        const QVector<VoucherLine> lines = simpleInterestJournalLines(txtIntDr->text(), txtIntCr->text(), accountId());
        // The window opens only after the lines have been built, so an exception while building
        // them does not leave a half-filled voucher behind.
        frmPayment* p = ShowPaymentWindow(QStringLiteral("Journal"));
        if (!p)
            return;  // the user keeps an entry of another kind in the voucher window
        for (const VoucherLine& l : lines)
            p->addLine(l);
        // The entry is dated at the end of the interest period, and the picker and the box of the
        // voucher window are both set so that they agree.
        const QDate to = dtpToDate->date();
        setPickerDate(p->dtpDate, to);
        p->txtDate->setText(formatDate(to));
        p->DebotTotal();
        p->txtDate->setFocus();
        p->GetVchNo();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Prints the listed rows with their current ticks and takes the totals as text from the boxes, so
// the report repeats the figures on screen instead of calculating them again.
void SimpleInterestWindow::cmdPrint_Click() {
    try {
        SimpleInterestTotals t;
        t.totalDebit = txtTotalDr->text();
        t.totalCredit = txtTotalCr->text();
        t.intDebit = txtIntDr->text();
        t.intCredit = txtIntCr->text();
        t.netInterest = txtNetInterest->text();
        writeSimpleInterestPrinting(m_variant, listedRows(),
                                    SimpleInterestPrintBoxes{cboAccountName->currentText(), dtpFromDate->date(),
                                                             dtpToDate->date(), txtInterestRate->text(),
                                                             txtInterestRate1->text(), t});
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kSimpleInterestTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Fixes the variant and adds only the starting dates. The base constructor has finished by then,
// so the pickers and boxes used here exist.
frmSimpleInterest::frmSimpleInterest(QWidget* parent) : SimpleInterestWindow(InterestVariant::Simple, parent) {
    // The From date is the first day of the year, the To date the latest voucher's.
    datepickaa({dtpFromDate, dtpToDate}, dtpFromDate);
    // Only the To picker is named as a target for the date, while both boxes are paired with their
    // pickers, so the From box is covered as well.
    maxdaterecord(DateTargets{{dtpToDate}, {{txtFromDate, dtpFromDate}, {txtToDate, dtpToDate}}}, OnEmpty::Keep);
}

}  // namespace hv
