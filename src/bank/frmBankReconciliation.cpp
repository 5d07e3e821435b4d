#include "bank/frmBankReconciliation.h"

#include "app/AccountFollow.h"
#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/Rights.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "bank/BankReco.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace hv {

namespace {
// The clearing date cell's editor takes digits and the date separators only.
class BrcDateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("txtClearDate"));
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), line));
        }
        return editor;
    }
    // What a typed clearing date does: stores it and gives an empty text, or gives the refusal.
    std::function<QString(const QModelIndex&, const QDate&)> store;
    // After a refusal has been told: true when the list was read again for it (its line changed
    // since the list was loaded), so the cell is not opened again.
    std::function<bool()> told;

    // A typed date is stored at once. A text that gives no date, or a date refused, is told once:
    // the cell opens again with the text as typed so that it can be put right or emptied. Left as
    // it was, the same text is dropped the next time without a word and the cell keeps its date,
    // so the user moves on. A line changed since the list was loaded is told, and the list is read
    // again instead.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        const QString typed = line->text().trimmed();
        const QDate date = typed.isEmpty() ? QDate() : typedCellDate(typed);
        QString refusal;
        if (!typed.isEmpty() && !date.isValid())
            refusal = notADateText();
        else if (store)
            refusal = store(index, date);
        if (refusal.isEmpty()) {
            m_told = {};
            if (!store)
                QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QPersistentModelIndex cell(index);
        if (m_told.first == cell && m_told.second == typed) {
            m_told = {};
            return;
        }
        m_told = {cell, typed};
        auto* view = qobject_cast<QAbstractItemView*>(parent());
        if (!view)
            return;
        // After the view has closed this editor.
        QMetaObject::invokeMethod(view, [view, cell, typed, refusal, told = told] {
            Msg::info(refusal);
            if (told && told())
                return;
            if (!cell.isValid())
                return;
            view->setCurrentIndex(cell);
            view->edit(cell);
            if (auto* again = qobject_cast<QLineEdit*>(view->indexWidget(cell))) {
                again->setText(typed);
                again->selectAll();
                again->setFocus();
            }
        }, Qt::QueuedConnection);
    }

private:
    mutable QPair<QPersistentModelIndex, QString> m_told;
};
}  // namespace

frmBankReconciliation::frmBankReconciliation(QWidget* parent) : QWidget(parent), m_follow(new ListFollow(this)) {
    setWindowTitle(QString::fromLatin1(kBankRecoCaption));

    PeriodListShape shape;
    shape.header = QString::fromLatin1(kBankRecoHeader);
    shape.buttons = {{"&OK", "cmdOK"}, {"&Print", "cmdPrint"}, {"C&lose", "cmdclose", true}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Grid";
    shape.columns = bankRecoColumns();
    shape.totals = {{"Total Deposit", "txtV1"}, {"Total Withdrawl", "txtV2"}};
    m_frame = new PeriodListFrame(this, shape);

    lblHeader = m_frame->header;
    txtFromDate = m_frame->fromBox;
    dtpFromDate = m_frame->fromPicker;
    txtToDate = m_frame->toBox;
    dtpToDate = m_frame->toPicker;
    cmdOK = m_frame->button("cmdOK");
    cmdPrint = m_frame->button("cmdPrint");
    cmdclose = m_frame->button("cmdclose");
    Grid = m_frame->list;
    GridRows = m_frame->model;
    txtV1 = m_frame->total("txtV1");
    txtV2 = m_frame->total("txtV2");

    // The bank, before the period.
    auto* fraBank = named(new QFrame(this), "fraBank");
    auto* bl = new QHBoxLayout(fraBank);
    bl->setContentsMargins(0, 0, 0, 0);
    cboAccountName = named(new QComboBox(fraBank), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3500));
    auto* bankCaption = new QLabel(QStringLiteral("Account Name"), fraBank);
    bankCaption->setBuddy(cboAccountName);
    bl->addWidget(bankCaption);
    bl->addWidget(cboAccountName);
    bl->addStretch();
    m_frame->root->insertWidget(1, fraBank);
    m_frame->setTabOrder({cboAccountName});
    QWidget::setTabOrder(cboAccountName, txtFromDate);
    cboAccountName->installEventFilter(this);

    // The statement at the right of the totals bar, one line above the other.
    auto* fraStatement = named(new QFrame(this), "fraStatement");
    auto* sg = new QGridLayout(fraStatement);
    sg->setContentsMargins(0, 0, 0, 0);
    sg->setVerticalSpacing(1);
    const std::pair<const char*, QLineEdit**> lines[] = {
        {"Balance on Date as per our books", &txtX1},
        {"Less: Cheques Deposited waiting clearnce", &txtX2},
        {"Add: Cheques Issued waiting clearnce", &txtX3},
        {"Balance as per bank statement", &txtX4},
    };
    const char* names[] = {"txtX1", "txtX2", "txtX3", "txtX4"};
    for (int i = 0; i < 4; ++i) {
        *lines[i].second = named(new QLineEdit(fraStatement), names[i]);
        QLineEdit* box = *lines[i].second;
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(pxFromTwips(2000));
        auto* label = new QLabel(QString::fromLatin1(lines[i].first), fraStatement);
        label->setBuddy(box);
        sg->addWidget(label, i, 0);
        sg->addWidget(box, i, 1);
    }
    auto* statementRow = new QHBoxLayout;
    statementRow->addStretch();
    statementRow->addWidget(fraStatement);
    m_frame->root->addLayout(statementRow);

    // Only the clearing date takes typing: clicking into the list or moving in it opens that cell.
    auto* clearDates = new BrcDateDelegate(Grid);
    clearDates->store = [this](const QModelIndex& cell, const QDate& date) { return storeClearDate(cell.row(), date); };
    clearDates->told = [this] { return readAgainAfterChange(); };
    Grid->setItemDelegateForColumn(BrcClearDt, clearDates);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);

    int listWidth = 0;
    for (const TypedColumn& c : bankRecoColumns())
        listWidth += pxFromTwips(c.twips);
    resize(std::max(listWidth + 40, sizeHint().width()), pxFromTwips(8500));

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Accounts saved elsewhere: the banks read again, the one chosen kept by its key (under its new
    // name when renamed), and the lines listed read again after a rename (their parties' names).
    followAccountSaves(this, {cboAccountName}, [this](const QVector<AccountRename>& renames) {
        const HeldAccount bank = heldAccount(cboAccountName);
        runShowingErrors([this] { LoadCashBankAccount(); });
        keepHeldAccount(cboAccountName, bank);
        if (!renames.isEmpty() && m_bank != 0)
            readList(m_bank, m_from, m_to);
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    WindowKeys::install(this);

    // Opening: the banks, the year's limits and the latest voucher date; the list stays empty
    // until OK.
    move(0, 0);
    runShowingErrors([this] { LoadCashBankAccount(); });
    m_frame->datepickaa();
    m_frame->maxdaterecord();
    cboAccountName->setFocus();
}

bool frmBankReconciliation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboAccountName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtFromDate->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBankReconciliation::LoadCashBankAccount() {
    cboAccountName->clear();
    for (const BankRecoBank& b : bankRecoBanks())
        cboAccountName->addItem(b.name, b.id);
    cboAccountName->setCurrentIndex(cboAccountName->count() > 0 ? 0 : -1);
}

void frmBankReconciliation::cmdOK_Click() {
    const qint64 bank = cboAccountName->currentIndex() >= 0 ? cboAccountName->currentData().toLongLong() : 0;
    if (!readList(bank, dtpFromDate->date(), dtpToDate->date()))
        return;
    if (GridRows->rowCount() > 0) {
        Grid->setFocus();
        Grid->setCurrentIndex(GridRows->index(0, BrcClearDt));
    }
}

bool frmBankReconciliation::readList(qint64 bank, const QDate& from, const QDate& to) {
    // The totals from a few summing statements, the first screen of lines; the rest is read as the
    // list scrolls (or a print asks).
    // A clearing date cell still open is stored on its own line and closed first, as moving off
    // it does: the list read again would drop its editor without closing it, and the date
    // column's delegate, still watching that editor, would hand the typed text to a line no
    // longer there (and Qt warns of an editor that does not belong to the view).
    Grid->setCurrentIndex(QModelIndex());
    BankRecoTotals totals;
    try {
        if (bank != 0) {
            totals = bankRecoSums(bank, from, to);
            GridRows->setSource(bankRecoSource(bank, from, to, &totals));
        } else {
            GridRows->clear();
        }
    } catch (const std::exception& e) {
        showHandlerError(e);
        return false;
    }
    m_totals = totals;
    m_bank = bank;
    m_from = from;
    m_to = to;
    TotSum();
    spreadTypedColumns(Grid, GridRows);
    // A voucher with a line of the bank saved elsewhere lists the lines again as asked, the cell
    // on the same line.
    if (bank == 0)
        m_follow->stop();
    else
        m_follow->filled({.accounts = {bank}}, [this, bank, from, to] { readList(bank, from, to); }, {{Grid, BrcId}});
    return true;
}

QString frmBankReconciliation::storeClearDate(int row, const QDate& date) {
    if (row < 0 || row >= GridRows->rowCount())
        return QString();
    const TypedRow listed = GridRows->row(row);
    const QDate loaded = GridRows->cellDate(row, BrcClearDt);
    if (loaded == date)
        return QString();
    // A clearing date is a change to the bank's line, whatever voucher holds it.
    if (!can(RightsArea::Bank, Right::Modify))
        return noRightText(RightsArea::Bank, Right::Modify);
    try {
        // A line carried from the closing year is cleared in this year's own file; a line of this
        // year's own by itself, whatever the other lines of its voucher hold.
        if (isCarriedBankRecoRow(listed))
            storeCarriedClearingDate(carriedRecoLineOf(listed, m_bank), loaded, date);
        else
            storeClearingDate(bankRecoLineOf(listed, m_bank), loaded, date);
    } catch (const PostingRefused& e) {
        // A line changed since the list was loaded: the list is read again once it is told, and
        // the cell put on the row showing the same line, if any.
        if (e.message() == clearDateChangedText())
            m_changed = listed;
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // The line shows the stored date; the statement follows it.
    TypedRow changed = listed;
    changed.cells[BrcClearDt] = date.isValid() ? TypedCell(date) : TypedCell();
    GridRows->setRow(row, changed);
    runShowingErrors([this] { m_totals = bankRecoSums(m_bank, m_from, m_to); });
    TotSum();
    return QString();
}

bool frmBankReconciliation::readAgainAfterChange() {
    const std::optional<TypedRow> was = std::exchange(m_changed, std::nullopt);
    if (!was)
        return false;
    if (m_bank == 0 || !readList(m_bank, m_from, m_to))
        return true;
    if (const int row = rowShowing(*was); row >= 0) {
        Grid->setFocus();
        Grid->setCurrentIndex(GridRows->index(row, BrcClearDt));
    }
    return true;
}

namespace {
// The part of the list a row is in, in the list's order: the carried lines, the own lines before
// the period, the period's.
int brcPartOf(const TypedRow& r) {
    if (isCarriedBankRecoRow(r))
        return 0;
    return r.roles.value(kBankRecoBeforeRole).toBool() ? 1 : 2;
}
}  // namespace

int frmBankReconciliation::rowShowing(const TypedRow& was) {
    const int part = brcPartOf(was);
    const QDate* date = std::get_if<QDate>(&was.cells[BrcDate]);
    // The row of the same line: its key (an own line's, or a carried line's in BrcId).
    const auto same = [&](const TypedRow& r) {
        return brcPartOf(r) == part && r.cells.value(BrcId) == was.cells.value(BrcId) &&
               r.roles.value(kBankRecoLineRole) == was.roles.value(kBankRecoLineRole);
    };
    // Each part is in date order: the rows are read on only until the line's date is passed.
    try {
        for (int r = 0;; ++r) {
            if (r >= GridRows->rowCount()) {
                if (!GridRows->canFetchMore())
                    break;
                GridRows->fetchMore();
                if (r >= GridRows->rowCount())
                    break;
            }
            const TypedRow& row = GridRows->row(r);
            const int rowPart = brcPartOf(row);
            const QDate* rowDate = std::get_if<QDate>(&row.cells[BrcDate]);
            if (rowPart > part || (rowPart == part && rowDate && date && *rowDate > *date))
                break;
            if (same(row))
                return r;
        }
    } catch (const std::exception& e) {
        showHandlerError(e);
    }
    return -1;
}

void frmBankReconciliation::TotSum() {
    const BankRecoTexts t = bankRecoTexts(m_totals);
    txtV1->setText(t.v1);
    txtV2->setText(t.v2);
    txtX1->setText(t.x1);
    txtX2->setText(t.x2);
    txtX3->setText(t.x3);
    txtX4->setText(t.x4);
}

void frmBankReconciliation::cmdPrint_Click() {
    if (!requireRight(RightsArea::Bank, Right::Print))
        return;
    runShowingErrors([this] {
        GridRows->fetchAll();
        // The bank and the period listed, under the bank's name as it is now.
        const int listed = cboAccountName->findData(m_bank);
        writeBankRecoPrinting(GridRows->rows(), listed >= 0 ? cboAccountName->itemText(listed) : QString(), m_from,
                              m_to);
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kBankRecoTemplate)), 115);
    });
}

frmBankReconciliation* ShowBankReconciliation() {
    return showFittedWindow<frmBankReconciliation>(QStringLiteral("frmBankReconciliation"));
}

}  // namespace hv
