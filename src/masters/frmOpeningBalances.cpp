/*
 * Lists accounts with their opening debit and credit in an editable grid, filtered by three search
 * boxes, and saves the amounts. Lvwload fills the grid from the filters, onCellChanged checks and
 * reformats each committed amount, and TotAmt sums what the grid shows. The carry-forward started
 * from lblAutoUpdate writes last year's closings into the grid and parks the rest in m_update, and
 * cmdSave_Click passes both to one save and reloads. Code that fills cells sets m_filling first,
 * so that onCellChanged ignores its writes. A refill drops m_update, so the carry-forward has to
 * be saved before the filters change.
 */
#include "masters/frmOpeningBalances.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "app/WindowKeys.h"
#include "masters/CarryForward.h"
#include "masters/Groups.h"
#include "masters/OpeningBalances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

// Twips to pixels at the usual 15 twips a pixel.

// Editor of the two amount columns: digits, ".", "-" and "," only; a text of them that is no
// amount ("1.2.3") is refused, by name, when the cell is left.
class AmountDelegate : public QStyledItemDelegate {
public:
    AmountDelegate(QObject* filterOwner, QObject* parent) : QStyledItemDelegate(parent), m_filterOwner(filterOwner) {}
    // The view calls this each time a cell of the two amount columns is opened for editing; the
    // view then takes care of the returned editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* e = new QLineEdit(parent);
        // eventFilter recognises the editor by this object name, so the two texts must stay the
        // same.
        e->setObjectName(QStringLiteral("txtGridEditor"));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The validator limits the characters, not their order: "1.2.3" can be typed and is caught
        // by onCellChanged, and an empty text passes so that a cell can be cleared.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,\\-]*")), e));
        e->installEventFilter(m_filterOwner);
        return e;
    }

private:
    // The window whose eventFilter receives the editor's events; it is not owned here.
    QObject* m_filterOwner;
};

// Makes a cell that can be selected but not edited. Only the edit flag is cleared; the other
// default flags stay.
QTableWidgetItem* lockedItem(const QString& text) {
    auto* it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

// Makes an amount cell. It keeps the default flags, which include editing, so these are the cells
// a clerk can change.
QTableWidgetItem* amountItem(const QString& text) {
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// Reads a cell that may have no item: QTableWidget returns null for one that was never set, and
// that counts as an empty text.
QString cellText(const QTableWidget* g, int row, int col) {
    const QTableWidgetItem* it = g->item(row, col);
    return it ? it->text() : QString();
}

}  // namespace

frmOpeningBalances::frmOpeningBalances(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("OPENING BALANCE EDITOR"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    fraParty = new QFrame(this);
    name(fraParty, "fraParty");
    lblHeader = new QLabel(QStringLiteral("OPENING BALANCE EDITOR"), fraParty);
    name(lblHeader, "lblHeader");
    setHeaderFont(lblHeader);

    // The pointers are taken by reference, so each call sets the two window members passed to it.
    // All three lists get the same entries; the opening code further down selects a different one
    // in each.
    auto makeFilter = [&](QComboBox*& cbo, QLineEdit*& txt, const char* cboName, const char* txtName) {
        cbo = new QComboBox(fraParty);
        name(cbo, cboName);
        cbo->addItems(OpeningFilterItems());
        txt = new QLineEdit(fraParty);
        name(txt, txtName);
    };
    makeFilter(cboSearch, txtSearch, "cboSearch", "txtSearch");
    makeFilter(cboSearch1, txtSearch1, "cboSearch1", "txtSearch1");
    makeFilter(cboSearch2, txtSearch2, "cboSearch2", "txtSearch2");

    Grid = new QTableWidget(0, 7, fraParty);
    name(Grid, "Grid");
    Grid->setHorizontalHeaderLabels({QStringLiteral("AccountName"), QStringLiteral("AccountID"), QStringLiteral("Group"),
                                     QStringLiteral("City"), QStringLiteral("Mobile No."), QStringLiteral("Dr. Balance"),
                                     QStringLiteral("Cr. Balance")});
    // Widths in twips, in column order: at 15 twips a pixel the 1500 of City gives 100 pixels. The
    // name column's width gives way to the stretch mode set below.
    const int widths[] = {4000, 0, 2400, 1500, 2000, 1900, 1900};
    for (int c = 0; c < 7; ++c)
        Grid->setColumnWidth(c, pxFromTwips(widths[c]));
    // The key column is hidden, not left out: the save and the carry-forward read each row's
    // account from it.
    Grid->setColumnHidden(ColAccountID, true);
    Grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    Grid->verticalHeader()->setVisible(true);  // row numbers
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a double click, on the platform's edit key, or by simply typing into the
    // chosen cell.
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // One delegate serves both amount columns. A view does not take ownership of its delegates, so
    // the grid is made its parent.
    auto* delegate = new AmountDelegate(this, Grid);
    Grid->setItemDelegateForColumn(ColDr, delegate);
    Grid->setItemDelegateForColumn(ColCr, delegate);
    // Kept as a member because eventFilter compares against it and the destructor takes the filter
    // off it again.
    m_gridViewport = Grid->viewport();
    Grid->installEventFilter(this);
    m_gridViewport->installEventFilter(this);

    cmdSave = new QPushButton(QStringLiteral("&Save"), fraParty);
    name(cmdSave, "cmdSave");
    cmdClose = new QPushButton(QStringLiteral("C&lose"), fraParty);
    name(cmdClose, "cmdClose");

    // The previous year's folder; the carry-forward reads it from here.
    Frame1 = new QFrame(fraParty);
    name(Frame1, "Frame1");
    lblLastDBPath = new QLabel(Frame1);
    name(lblLastDBPath, "lblLastDBPath");
    (new QHBoxLayout(Frame1))->addWidget(lblLastDBPath);
    Frame1->setVisible(false);

    fraTotals = new QFrame(this);
    name(fraTotals, "fraTotals");
    txtDr = new QLineEdit(fraTotals);
    name(txtDr, "txtDr");
    txtCr = new QLineEdit(fraTotals);
    name(txtCr, "txtCr");
    for (QLineEdit* t : {txtDr, txtCr}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    ProgressBar1 = new QProgressBar(fraTotals);
    name(ProgressBar1, "ProgressBar1");
    ProgressBar1->setVisible(false);
    lblAutoUpdate = new QLabel(QStringLiteral("Click here to Automatically Update From Previous Year Closing Balances"),
                               fraTotals);
    name(lblAutoUpdate, "lblAutoUpdate");
    lblAutoUpdate->setCursor(Qt::PointingHandCursor);
    QFont uf = lblAutoUpdate->font();
    uf.setUnderline(true);
    lblAutoUpdate->setFont(uf);
    lblAutoUpdate->setStyleSheet(QStringLiteral("color: blue;"));
    // A QLabel has no click signal, so eventFilter watches for the mouse release on it.
    lblAutoUpdate->installEventFilter(this);

    // Layout.
    auto* filters = new QHBoxLayout;
    for (auto [cbo, txt] : {std::pair{cboSearch, txtSearch}, std::pair{cboSearch1, txtSearch1},
                            std::pair{cboSearch2, txtSearch2}}) {
        filters->addWidget(cbo);
        filters->addWidget(txt, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Frame1, 1);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* party = new QVBoxLayout(fraParty);
    party->addWidget(lblHeader);
    party->addLayout(filters);
    party->addWidget(Grid, 1);
    party->addLayout(buttons);

    auto* totals = new QHBoxLayout(fraTotals);
    totals->addWidget(lblAutoUpdate);
    totals->addWidget(ProgressBar1, 1);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Dr. Balance"), fraTotals));
    totals->addWidget(txtDr);
    totals->addWidget(new QLabel(QStringLiteral("Cr. Balance"), fraTotals));
    totals->addWidget(txtCr);

    auto* main = new QVBoxLayout(this);
    main->addWidget(fraParty, 1);
    main->addWidget(fraTotals);
    resize(pxFromTwips(15500), pxFromTwips(9000));

    // Events.
    for (QLineEdit* t : {txtSearch, txtSearch1, txtSearch2})
        connect(t, &QLineEdit::textChanged, this, [this] { Lvwload(); });
    // Fires for changes made by code as well as for edits, which is why the filling code raises
    // m_filling.
    connect(Grid, &QTableWidget::cellChanged, this, &frmOpeningBalances::onCellChanged);
    connect(cmdSave, &QPushButton::clicked, this, &frmOpeningBalances::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    // Opening.
    cboSearch->setCurrentIndex(0);
    // Each filter starts on a different entry. The choices are made before the first Lvwload,
    // which reads them; only the search texts are connected to a refill.
    cboSearch1->setCurrentIndex(1);
    cboSearch2->setCurrentIndex(2);
    Lvwload();
    const QString previous = login().PreviousYearFolder;
    // Without a previous year's folder there is nothing to carry forward, so the link that starts
    // it is hidden.
    lblAutoUpdate->setVisible(!previous.isEmpty());
    lblLastDBPath->setText(previous);
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, ColDr);
    // The current cell was just set, so its highlight is switched off until the grid gets the
    // focus.
    showGridSelection(false);
}

// The child widgets are destroyed later, by the QWidget base destructor. Taking the filters off
// first keeps their last events from reaching a window that is already partly gone.
frmOpeningBalances::~frmOpeningBalances() {
    Grid->removeEventFilter(this);
    m_gridViewport->removeEventFilter(this);
    lblAutoUpdate->removeEventFilter(this);
}

// Rebuilds the whole grid from the three filters. Amounts typed but not saved are replaced by the
// loaded ones.
void frmOpeningBalances::Lvwload() {
    // A pending carry-forward belongs to the grid contents being replaced. After a save this also
    // keeps the same update from being handed over a second time.
    m_update.reset();
    QVector<OpeningRow> rows;
    try {
        rows = LoadOpeningRows({OpeningFilter{cboSearch->currentText(), txtSearch->text()},
                                OpeningFilter{cboSearch1->currentText(), txtSearch1->text()},
                                OpeningFilter{cboSearch2->currentText(), txtSearch2->text()}});
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // Each setItem below would otherwise run onCellChanged; the totals are computed once at the
    // end instead.
    m_filling = true;
    Grid->setUpdatesEnabled(false);
    // Going through zero rows deletes the old items, so that no cell survives from the previous
    // list.
    Grid->setRowCount(0);
    Grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const OpeningRow& a = rows[r];
        Grid->setItem(r, ColName, lockedItem(a.AccountName));
        Grid->setItem(r, ColAccountID, lockedItem(QString::number(a.AccountID)));
        Grid->setItem(r, ColGroup, lockedItem(a.Group));
        Grid->setItem(r, ColCity, lockedItem(a.City));
        Grid->setItem(r, ColMobile, lockedItem(a.Mobile));
        Grid->setItem(r, ColDr, amountItem(a.Dr));
        Grid->setItem(r, ColCr, amountItem(a.Cr));
    }
    Grid->setUpdatesEnabled(true);
    m_filling = false;
    TotAmt();
}

// Sums the texts now in the grid, edited or not yet saved. Rows left out by the filters are not in
// the grid, so the totals cover the listed accounts only.
void frmOpeningBalances::TotAmt() {
    QVector<std::pair<QString, QString>> cells;
    cells.reserve(Grid->rowCount());
    for (int r = 0; r < Grid->rowCount(); ++r)
        cells.push_back({cellText(Grid, r, ColDr), cellText(Grid, r, ColCr)});
    const OpeningTotals t = TotalOpeningCells(cells);
    txtDr->setText(t.Dr);
    txtCr->setText(t.Cr);
}

// Runs after a cell edit is committed. Text that is no amount ends the method early; a valid or
// blank cell goes on to the totals and to the move down.
void frmOpeningBalances::onCellChanged(int row, int column) {
    if (m_filling || (column != ColDr && column != ColCr))
        return;
    // A committed edit shows its amount in the column's "0.00" form (a blank cell stays blank).
    // A text that is no amount is refused with a message naming the cell; it stays as typed (the
    // save refuses it too) and the cell keeps the focus.
    QTableWidgetItem* it = Grid->item(row, column);
    if (it && !it->text().trimmed().isEmpty()) {
        const std::optional<Amount> amount = OpeningCellAmount(it->text());
        if (!amount) {
            // The totals are refreshed before the message, because this branch returns without
            // reaching the call below.
            TotAmt();
            const QString header = Grid->horizontalHeaderItem(column)->text();
            Msg::exclamation(amountRefusal(header + QStringLiteral(" of ") + cellText(Grid, row, ColName), it->text()));
            Grid->setCurrentCell(row, column);
            return;
        }
        const QString shown = amount->format00();
        if (shown != it->text()) {
            // setText raises cellChanged again; the flag stops that nested call. Typing "1500"
            // thus becomes "1500.00" in a single pass.
            m_filling = true;
            it->setText(shown);
            m_filling = false;
        }
    }
    TotAmt();
    // The current cell moves down to the same column of the next row.
    if (row + 1 < Grid->rowCount()) {
        // The move waits for the event loop, so that the view can first finish closing the editor.
        // If the clerk has meanwhile gone to another row, the test on the current row leaves the
        // choice alone.
        QTimer::singleShot(0, this, [this, row, column] {
            if (Grid->currentRow() == row)
                Grid->setCurrentCell(row + 1, column);
        });
    }
}

void frmOpeningBalances::cmdSave_Click() {
    // The openings are the accounts' own: a user who may only read them writes none.
    if (!requireRight(RightsArea::Accounts, Right::Modify))
        return;
    // Every listed row is passed on, changed or not, together with its account key and the name.
    QVector<OpeningSaveRow> rows;
    rows.reserve(Grid->rowCount());
    for (int r = 0; r < Grid->rowCount(); ++r)
        rows.push_back({cellText(Grid, r, ColAccountID), cellText(Grid, r, ColDr), cellText(Grid, r, ColCr),
                        cellText(Grid, r, ColName)});
    try {
        // The pointer is null when no carry-forward is pending. After a failure the method returns
        // before the reload, so the typed amounts and m_update remain for another try.
        SaveOpeningBalances(rows, m_update.get());
    } catch (const MasterRefusal& refusal) {
        Msg::exclamation(refusal.text());
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // The grid is read again, so it shows what was stored; the current cell stays where it was.
    const int row = Grid->currentRow();
    // The position is remembered by number, not by account. The range test below covers a grid
    // with no current cell (-1) and a reloaded list that is shorter.
    const int column = Grid->currentColumn();
    Lvwload();
    if (row >= 0 && row < Grid->rowCount())
        Grid->setCurrentCell(row, column);
    Msg::box(QStringLiteral("Opening Balance Updated Sucessfully"), MsgButtons::Ok, MsgIcon::None);
}

// Picks up last year's closings after a confirmation. It changes only the grid and m_update;
// storing them is left to cmdSave_Click.
void frmOpeningBalances::lblAutoUpdate_Click() {
    // The update exists to be saved: refused before its question to a user who may not save it.
    if (!requireRight(RightsArea::Accounts, Right::Modify))
        return;
    const QString question =
        QStringList{QStringLiteral("Are you sure to pick Opening Balances from last year's Closing"),
                    QStringLiteral("Balances"),
                    QStringLiteral("It may take several minutes to complete"),
                    QStringLiteral("DO NOT STOP THIS PROCESS ONCE IT STARTS"),
                    QStringLiteral("Don't Click Anywhere on the screen or Close Button"),
                    QString(),
                    QStringLiteral("Are you  sure to Continue.....?")}
            .join(QLatin1Char('\r'));
    if (!Msg::yesNo(question, QStringLiteral("Are you sure to pick Last Year Closing Balance....?")))
        return;
    // The openings of the accounts the two years share come into the grid; they and what the update
    // carries (loans, waiting bank lines, draw months, open items) are written together at Save.
    PreviousYearUpdate update;
    try {
        update = UpdateFromPreviousYear();
    } catch (const MasterRefusal& refusal) {
        Msg::exclamation(refusal.text());
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    const QHash<qint64, Amount>& openings = update.openings;
    // Starts as a copy of all openings and loses each account found in the grid, then those
    // brought in. With openings for 11, 12, 13 and 14, a list showing 11 and 12, and 14 brought
    // in, only 13 remains.
    QHash<qint64, Amount> notListed = openings;
    const int n = Grid->rowCount();
    ProgressBar1->setVisible(true);
    // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
    // indicator instead of progress.
    ProgressBar1->setRange(0, std::max(n, 1));
    ProgressBar1->setValue(0);
    // Keeps onCellChanged from reformatting, totalling and moving the current cell for each amount
    // written by the loop.
    m_filling = true;
    int filled = 0;
    for (int r = 0; r < n; ++r) {
        const QString id = cellText(Grid, r, ColAccountID).trimmed();
        bool ok = false;
        const qint64 accountId = id.toLongLong(&ok);
        // A row whose key does not read as a number is passed over and keeps its amounts.
        if (ok) {
            notListed.remove(accountId);
            auto found = openings.constFind(accountId);
            // A listed account without an opening in the update keeps what its cells show.
            if (found != openings.constEnd()) {
                const auto [dr, cr] = CarriedCellTexts(found.value());
                if (!Grid->item(r, ColDr))
                    Grid->setItem(r, ColDr, amountItem(QString()));
                if (!Grid->item(r, ColCr))
                    Grid->setItem(r, ColCr, amountItem(QString()));
                // Compared before the cells are overwritten. It counts rows, not cells: an account
                // whose debit and credit both change adds one.
                if (Grid->item(r, ColDr)->text() != dr || Grid->item(r, ColCr)->text() != cr)
                    ++filled;
                Grid->item(r, ColDr)->setText(dr);
                Grid->item(r, ColCr)->setText(cr);
            }
        }
        ProgressBar1->setValue(r + 1);
    }
    m_filling = false;
    ProgressBar1->setVisible(false);
    // The loop's writes were hidden from onCellChanged, so the totals are brought up to date here.
    TotAmt();
    // The accounts the filters leave out of the list take the update as well: every account opens
    // as the previous year closes, not only those shown. The accounts the update brings in are no
    // account of this year yet: no list shows them, filtered or not, and they are told as brought.
    for (const qint64 id : update.brought)
        notListed.remove(id);
    int hidden = 0;
    try {
        // Only the number is needed, for the message; the amounts themselves stay in the update.
        hidden = int(OpeningsChanged(notListed).size());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    QStringList lines{QStringLiteral("Opening Balances has been sucessfully picked from Last year's Closing Balances"),
                      QString(),
                      QStringLiteral("Opening balances changed in the list: %1 (Save keeps them).").arg(filled),
                      QStringLiteral("Nothing is written until Save: the openings and what is carried below are saved "
                                     "together, or none of them if the window is closed without Save.")};
    if (!update.brought.isEmpty())
        lines.insert(3, QStringLiteral("Accounts brought in from the previous year with their openings (named below): %1 "
                                       "(Save keeps them too; the list shows them after Save).")
                            .arg(update.brought.size()));
    // Both optional lines go in at index 3, ahead of the "Nothing is written" line. This one is
    // inserted last and so pushes the line about accounts brought in down: the message reads
    // listed, not listed, brought in.
    if (hidden > 0)
        lines.insert(3, QStringLiteral("Opening balances changed of accounts the list does not show (its filters leave "
                                       "them out): %1 (Save keeps them too).")
                            .arg(hidden));
    // Has to come before the move below, which hands the contents of update over to m_update.
    lines += update.lines;
    // From here on Save passes the update along. A repeated carry-forward replaces the earlier
    // one.
    m_update = std::make_unique<PreviousYearUpdate>(std::move(update));
    Msg::info(lines.join(QLatin1Char('\r')), QStringLiteral("Opening Balnces changed"));
}

// The chosen cell shows as chosen only while the grid has the focus: with the focus in a search box
// the keys go there, and the grid must not look as if they came to it.
void frmOpeningBalances::showGridSelection(bool shown) {
    // The selection is never cleared: it is painted in the ordinary background and text colours,
    // so the current cell is still there when the focus returns.
    QPalette pal = Grid->palette();
    // The colours come from the window's palette, because the grid's own highlight may already
    // have been overwritten by an earlier call.
    const QPalette base = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        // Both the active and the inactive group are set, so the look also holds while another
        // window is in front.
        pal.setColor(g, QPalette::Highlight, shown ? base.color(g, QPalette::Highlight) : base.color(g, QPalette::Base));
        pal.setColor(g, QPalette::HighlightedText,
                     shown ? base.color(g, QPalette::HighlightedText) : base.color(g, QPalette::Text));
    }
    Grid->setPalette(pal);
}

// Serves the link label, the grid with its viewport, and the cell editor. For a key in the editor
// the totals wait for the event loop, since a filter sees the key before the editor does; TotAmt
// reads the cells, so a typed amount counts once it is committed.
bool frmOpeningBalances::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblAutoUpdate) {
        if (event->type() == QEvent::MouseButtonRelease) {
            lblAutoUpdate_Click();
            // The release is consumed here; the label's other events pass through.
            return true;
        }
        return false;
    }
    if (watched == Grid || watched == m_gridViewport) {
        if (watched == Grid && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            showGridSelection(Grid->hasFocus());
        // Leaving the grid or its viewport with the mouse refreshes the totals, as Enter does on
        // the grid.
        if (event->type() == QEvent::Leave)
            TotAmt();
        else if (watched == Grid && event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                TotAmt();
        }
        // Grid events are only observed. Returning true would take the keys, the focus changes and
        // the painting away from the table.
        return false;
    }
    // A key typed into an amount cell's editor.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
        watched->objectName() == QLatin1String("txtGridEditor"))
        QTimer::singleShot(0, this, [this] { TotAmt(); });
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
