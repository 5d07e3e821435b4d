/*
 * Shows one loan case with its instalments, receipts and totals, and prints what is shown. A case
 * is found by Enter on its number or by a choice in the search panel; both ways end in showHeader,
 * which stores the case's key, carried number and party. OK then passes these three to fill, which
 * loads the list, the totals and m_ledger, the rows the print is written from. fill also gives
 * m_follow a callback that reloads the same case, and showHeader stops it when no case is held.
 * Key presses and the click that closes the panel come through eventFilter.
 */
#include "casebooks/frmCaseLedger.h"

#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "casebooks/CaseBookList.h"
#include "casebooks/CaseBooksReach.h"
#include "casebooks/CaseLedger.h"
#include "entries/CaseByNumber.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr Qt::Alignment kCldwLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCldwCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kCldwRight = Qt::AlignRight | Qt::AlignVCenter;

// The ledger's columns (the first, the instalment's id, hidden).
QVector<TypedColumn> cldwLedgerColumns() {
    // cldwLedgerRow builds its cells in this same order, so a column moved here must be moved
    // there too. The column without a heading takes the separator text.
    return {{"ID", 0, kCldwLeft, CellKind::Integer},
            {"Installment Date", 2100, kCldwLeft, CellKind::Date},
            {"Installment No", 2100, kCldwCentre, CellKind::Number},
            {"Inst. Amount", 2000, kCldwRight, CellKind::Amount00},
            {"", 700, kCldwCentre},
            {"Date", 1400, kCldwLeft, CellKind::Date},
            {"Rect No.", 1500, kCldwCentre},
            {"Remarks", 3000, kCldwLeft},
            {"Amount", 1700, kCldwRight, CellKind::Amount00}};
}

// The search list's columns (the first, the case's key, hidden).
QVector<TypedColumn> cldwSearchColumns() {
    // LvSearch_Choose reads the cells back by their CldS positions, so this order and that of
    // cldwSearchRow must stay in line with them.
    return {{"ID", 0, kCldwLeft, CellKind::Integer}, {"Date", 2293, kCldwLeft, CellKind::Date},
            {"Case No.", 1940, kCldwCentre},         {"Name", 4762, kCldwLeft},
            {"Loan Type", 2646, kCldwLeft},          {"Mobile", 2646, kCldwLeft}};
}

// A cell of the ledger from the text the ledger's reader gives: nothing for an empty text, else
// the day, number or key it reads as (the text itself when it is none).
TypedCell cldwDateCell(const QString& text) {
    if (text.isEmpty())
        return {};
    const QDate d = parseDate(text);
    return d.isValid() ? TypedCell(d) : TypedCell(text);
}

// With whole set, an integer is tried first, so a key stays an exact qint64 and does not pass
// through a double. "12" then gives the integer 12, "12.5" falls through to the number 12.5, and
// "A1" stays text.
TypedCell cldwNumberCell(const QString& text, bool whole) {
    if (text.isEmpty())
        return {};
    bool ok = false;
    if (whole) {
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
    }
    const double d = text.toDouble(&ok);
    return ok ? TypedCell(d) : TypedCell(text);
}

// The text decides whether an amount cell is filled and the numeric field gives its value. A row
// with no instalment or no receipt thus shows a blank there instead of 0.00.
TypedRow cldwLedgerRow(const CaseLedgerRow& r) {
    const auto& c = r.cells;
    return TypedRow{{cldwNumberCell(c[CldRefID], true), cldwDateCell(c[CldInstDate]),
                     cldwNumberCell(c[CldInstNo], false),
                     c[CldInstAmount].isEmpty() ? TypedCell() : TypedCell(r.instAmount), c[CldSeparator],
                     cldwDateCell(c[CldDate]), c[CldRectNo], c[CldRemarks],
                     c[CldAmount].isEmpty() ? TypedCell() : TypedCell(r.amount)}};
}

// The role on a search row's first cell that holds the case's customer.
constexpr int kCldwPartyRole = Qt::UserRole + 1;

TypedRow cldwSearchRow(const CaseLedgerSearchRow& r) {
    const auto& c = r.cells;
    TypedRow row{{cldwNumberCell(c[CldSVoucherID], true), cldwDateCell(c[CldSDate]), c[CldSCaseNo], c[CldSName],
                  c[CldSLoanType], c[CldSMobile]}};
    // No column shows the party, so its id rides along on the row. LvSearch_Choose needs it to
    // tell apart carried cases that share a number.
    row.roles.insert(kCldwPartyRole, r.partyId);
    return row;
}

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool cldwIsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// buildUi has to come before wire, which connects and filters the widgets it creates. The focus is
// set last, so the window opens ready for a case number.
frmCaseLedger::frmCaseLedger(QWidget* parent) : QWidget(parent), m_follow(new ListFollow(this)) {
    setWindowTitle(QStringLiteral("CASE LEDGER"));
    buildUi();
    wire();
    move(0, 0);
    PaintListViewStripes(lv1, kWhite, kRestColor);
    PaintListViewStripes(LvSearch, kWhite, kRestColor);
    txtCaseNo->setFocus();
}

void frmCaseLedger::buildUi() {
    // ---- header frame ----
    fraHeader = named(new QFrame(this), "fraHeader");
    fraHeader->setFrameShape(QFrame::StyledPanel);
    lblHeader = named(new QLabel(QStringLiteral("CASE LEDGER"), fraHeader), "lblHeader");
    setHeaderFont(lblHeader);
    lblHint = named(new QLabel(QStringLiteral("{F4 - Search}"), fraHeader), "lblHint");
    txtCaseNo = named(new QLineEdit(fraHeader), "txtCaseNo");
    txtCaseNo->setMaximumWidth(pxFromTwips(2000));
    txtName = named(new QLineEdit(fraHeader), "txtName");
    txtDate = named(new QLineEdit(fraHeader), "txtDate");
    txtAmount = named(new QLineEdit(fraHeader), "txtAmount");
    txtEMIAmount = named(new QLineEdit(fraHeader), "txtEMIAmount");
    txtGName = named(new QLineEdit(fraHeader), "txtGName");
    lblMobile = named(new QLabel(fraHeader), "lblMobile");
    fraHidden = named(new QFrame(fraHeader), "fraHidden");
    txtVoucherID = named(new QLineEdit(fraHidden), "txtVoucherID");
    // Hiding the frame hides txtVoucherID inside it. The box only mirrors the key as text; loading
    // works from m_caseKey.
    fraHidden->hide();
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), fraHeader), "cmdOK");
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), fraHeader), "cmdPrint");
    cmdClose = named(new QPushButton(fraHeader), "cmdClose");
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setAccessibleName(QStringLiteral("Close"));
    Picture1 = named(new QWidget(fraHeader), "Picture1");
    Picture1->hide();

    auto* hg = new QGridLayout(fraHeader);
    hg->setContentsMargins(6, 4, 6, 4);
    hg->addWidget(lblHeader, 0, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdOK, cmdPrint, cmdClose}) {
        b->setMinimumWidth(pxFromTwips(1000));
        buttons->addWidget(b);
    }
    hg->addLayout(buttons, 0, 4, 1, 2);
    hg->addWidget(lblHint, 1, 0);
    hg->addWidget(new QLabel(QStringLiteral("Enter Case No."), fraHeader), 2, 0);
    hg->addWidget(txtCaseNo, 3, 0);
    const QPair<const char*, QLineEdit*> heads[] = {{"Name", txtName},
                                                   {"Date of Case", txtDate},
                                                   {"Case Amount", txtAmount},
                                                   {"EMI Amount", txtEMIAmount},
                                                   {"Gurrantor Name", txtGName}};
    // Column 0 belongs to the case number box, so the five details take columns 1 to 5, each
    // caption in row 2 above its box in row 3.
    int col = 1;
    for (const auto& [caption, box] : heads) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        // ClickFocus keeps these read-only boxes out of the Tab round while their text can still
        // be clicked and copied.
        box->setFocusPolicy(Qt::ClickFocus);
        hg->addWidget(new QLabel(QString::fromLatin1(caption), fraHeader), 2, col, Qt::AlignHCenter);
        hg->addWidget(box, 3, col);
        ++col;
    }
    hg->setColumnStretch(1, 3);
    hg->setColumnStretch(5, 3);
    for (int c = 2; c <= 4; ++c)
        hg->setColumnStretch(c, 2);
    hg->addWidget(lblMobile, 4, 1, 1, 5);

    // ---- the ledger ----
    lv1 = named(new QTreeView(this), "lv1");
    lv1Rows = new TypedListModel(cldwLedgerColumns(), lv1);
    setUpTypedList(lv1, lv1Rows);

    // ---- totals bar ----
    fraTotals = named(new QFrame(this), "fraTotals");
    fraTotals->setFrameShape(QFrame::StyledPanel);
    txtV1 = named(new QLineEdit(fraTotals), "txtV1");
    txtV2 = named(new QLineEdit(fraTotals), "txtV2");
    txtV3 = named(new QLineEdit(fraTotals), "txtV3");
    auto* tl = new QHBoxLayout(fraTotals);
    tl->addStretch();
    const QPair<const char*, QLineEdit*> totals[] = {
        {"Total Amount", txtV1}, {"Receive Amount", txtV2}, {"Balance Amount", txtV3}};
    for (const auto& [caption, box] : totals) {
        setUpTotalBox(box, 2000);
        tl->addWidget(new QLabel(QString::fromLatin1(caption), fraTotals));
        tl->addWidget(box);
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(fraHeader);
    root->addWidget(lv1, 1);
    root->addWidget(fraTotals);

    // ---- search panel (over the ledger) ----
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    // Without a filled background the ledger beneath would show through the panel.
    fraSearch->setAutoFillBackground(true);
    lblClose = named(new QLabel(QStringLiteral("SEARCH CASE DETAIL"), fraSearch), "lblClose");
    lblClose->setAlignment(Qt::AlignCenter);
    lblClose->setAutoFillBackground(true);
    QPalette cp = lblClose->palette();
    cp.setColor(QPalette::Window, QColor(39, 135, 182));
    cp.setColor(QPalette::WindowText, Qt::white);
    lblClose->setPalette(cp);
    QFont cf = lblClose->font();
    cf.setBold(true);
    lblClose->setFont(cf);
    auto* closeX = new QLabel(QStringLiteral("X"), lblClose);
    closeX->setFont(cf);
    closeX->setPalette(cp);
    // The X is only a picture of a button: mouse presses pass through it to lblClose, where
    // eventFilter hides the panel.
    closeX->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* cl = new QHBoxLayout(lblClose);
    cl->setContentsMargins(6, 2, 8, 2);
    cl->addStretch();
    cl->addWidget(closeX);
    txtSearch = named(new QLineEdit(fraSearch), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraSearch), "txtSearch1");
    txtSearch2 = named(new QLineEdit(fraSearch), "txtSearch2");
    LvSearch = named(new QTreeView(fraSearch), "LvSearch");
    LvSearchRows = new TypedListModel(cldwSearchColumns(), LvSearch);
    setUpTypedList(LvSearch, LvSearchRows);
    auto* sg = new QGridLayout(fraSearch);
    sg->addWidget(lblClose, 0, 0, 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("Search Name"), fraSearch), 1, 0);
    sg->addWidget(new QLabel(QStringLiteral("Case No."), fraSearch), 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("Mobile"), fraSearch), 1, 2);
    sg->addWidget(txtSearch, 2, 0);
    sg->addWidget(txtSearch1, 2, 1);
    sg->addWidget(txtSearch2, 2, 2);
    sg->addWidget(LvSearch, 3, 0, 1, 3);
    sg->setColumnStretch(0, 2);
    sg->setColumnStretch(1, 1);
    sg->setColumnStretch(2, 1);
    fraSearch->hide();

    const QList<QWidget*> order = {txtCaseNo, cmdOK, cmdPrint, cmdClose, lv1, txtSearch, txtSearch1, txtSearch2,
                                   LvSearch};
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs, and
    // each widget in the list must already exist.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    resize(pxFromTwips(15300), pxFromTwips(9000));
}

void frmCaseLedger::wire() {
    // eventFilter sees events only from the widgets named here. A new branch there for another
    // widget has no effect until that widget is added to this list.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCaseNo, txtSearch, LvSearch, lblClose})
        w->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // textChanged also fires when code changes the text, so filling a search box from code runs
    // the search as well as typing does.
    for (QLineEdit* e : {txtSearch, txtSearch1, txtSearch2})
        connect(e, &QLineEdit::textChanged, this, [this] { LvLoadSerch(); });
    // Esc closes the ledger at once, the search panel included.
    WindowKeys::install(this);
}

// Looks up the typed number and ends in one of three ways: one case fills the header, no case
// clears it and returns the focus to the number, and a shared number opens the search panel for
// the user to choose.
void frmCaseLedger::GetCaseDetail() {
    runShowingErrors([this] {
        QVector<CaseByNumber> shared;
        const std::optional<CaseLedgerHeader> h = CaseLedger::GetCaseDetail(txtCaseNo->text(), &shared);
        // The earlier case is dropped before the message appears, so OK cannot list it under the
        // newly typed number while the choice is still open.
        if (!shared.isEmpty()) {
            // Two open cases of one number: the user chooses one in the search list.
            showHeader(std::nullopt);
            Msg::exclamation(sharedCaseNumberText(txtCaseNo->text(), shared,
                                                  QStringLiteral("Choose the case in the search list.")));
            // Name and mobile are emptied so that they don't narrow the list, and the case number
            // alone selects the rows. Changed boxes already start a search of their own; the
            // direct call further down covers the case where no text changed.
            txtSearch->clear();
            txtSearch2->clear();
            txtSearch1->setText(txtCaseNo->text());
            fraSearch->show();
            placeSearch();
            LvLoadSerch();
            // LvLoadSerch has made the first row current, so with the focus here Enter chooses at
            // once and the arrow keys move between the cases.
            LvSearch->setFocus();
            return;
        }
        showHeader(h);
        if (!h) {
            Msg::info(QString::fromLatin1(kCaseLedgerNoCase));
            txtCaseNo->setFocus();
        }
    });
}

// The one place where the window changes its case. With no header it drops the stored identity and
// the listed rows; with one it stores the new identity and moves the focus to OK, which loads the
// ledger. It reads no ledger rows itself.
void frmCaseLedger::showHeader(const std::optional<CaseLedgerHeader>& h) {
    if (!h) {
        for (QLineEdit* box : {txtVoucherID, txtDate, txtName, txtAmount, txtEMIAmount, txtGName})
            box->clear();
        m_caseKey = 0;
        m_carriedCaseNo.clear();
        m_casePartyId = 0;
        m_ledger.clear();
        lv1Rows->clear();
        // Without this stop, a later refresh would call fill with the old case and bring its rows
        // back into the emptied list.
        m_follow->stop();
        return;
    }
    txtName->setText(h->name);
    txtDate->setText(h->date);
    // Key, carried number and party belong together and must be set as a group: fill passes all
    // three to the reader, and a mix from two cases would name neither.
    m_caseKey = h->voucherId;
    m_carriedCaseNo = h->carriedCaseNo;
    m_casePartyId = h->partyId;
    // A key of 0 means the case has none of its own, so the box stays empty and does not show "0".
    txtVoucherID->setText(h->voucherId != 0 ? QString::number(h->voucherId) : QString());
    txtAmount->setText(h->amount);
    txtEMIAmount->setText(h->emiAmount);
    txtGName->setText(h->guarantor);
    lblMobile->setText(h->mobileLabel);
    cmdOK->setFocus();
}

void frmCaseLedger::Lv1Load() {
    // The stored identity is used, not the text in txtCaseNo. A number typed without Enter
    // therefore does not change which case OK lists.
    runShowingErrors([this] { fill(m_caseKey, m_carriedCaseNo, m_casePartyId); });
}

// Loads the ledger of the case given by its arguments and registers itself for the next refresh.
// The callback captures copies of the arguments, so a refresh repeats the case on screen whatever
// the members hold by then. With a known party the refresh is tied to that one account; with party
// 0 it falls back to caseBooksReach.
void frmCaseLedger::fill(qint64 caseKey, const QString& carriedCaseNo, qint64 partyId) {
    QVector<CaseLedgerRow> rows = CaseLedger::Lv1Load(caseKey, carriedCaseNo, partyId);
    QVector<TypedRow> listed;
    listed.reserve(rows.size());
    for (const CaseLedgerRow& r : rows)
        listed << cldwLedgerRow(r);
    lv1Rows->setRows(std::move(listed));
    // rows is moved from here, after the list has been built from it, so the totals must read
    // m_ledger. The print uses the same rows later.
    m_ledger = std::move(rows);
    const CaseLedgerTotals t = CaseLedger::totals(m_ledger);
    txtV1->setText(t.total);
    txtV2->setText(t.received);
    txtV3->setText(t.balance);
    // The case and the receipts set against it are vouchers of its customer.
    m_follow->filled(partyId != 0 ? DataEvents::Reach{.accounts = {partyId}} : caseBooksReach(),
                     [this, caseKey, carriedCaseNo, partyId] { fill(caseKey, carriedCaseNo, partyId); }, {{lv1}});
}

// Runs the search with the three boxes together and replaces the whole list, so an earlier choice
// of row is lost with each change of text.
void frmCaseLedger::LvLoadSerch() {
    runShowingErrors([this] {
        const QVector<CaseLedgerSearchRow> rows =
            CaseLedger::search(txtSearch->text(), txtSearch1->text(), txtSearch2->text());
        QVector<TypedRow> listed;
        listed.reserve(rows.size());
        for (const CaseLedgerSearchRow& r : rows)
            listed << cldwSearchRow(r);
        LvSearchRows->setRows(std::move(listed));
        // The current cell is put in the date column because the ID column before it is hidden. An
        // empty result has no row to select.
        if (LvSearchRows->rowCount() > 0)
            LvSearch->setCurrentIndex(LvSearchRows->index(0, CldSDate));
    });
}

// Opens the chosen case by rebuilding its search row from the list, since the rows the search
// returned are not kept. The texts come from the cells, the key from the ID column and the party
// from the row's role.
void frmCaseLedger::LvSearch_Choose() {
    if (LvSearchRows->rowCount() == 0)
        return;
    // A negative answer, meaning no current row, falls back to the first one. The check above
    // guarantees that row 0 exists.
    const int row = std::max(currentTypedRow(LvSearch), 0);
    // The row's own case, by its key (a carried case by its number and party), never by the number
    // alone: another open case may have the same number.
    CaseLedgerSearchRow chosen;
    for (int c = 0; c < CldSColumnCount; ++c)
        chosen.cells[size_t(c)] = LvSearchRows->cellText(row, c);
    chosen.voucherId = LvSearchRows->cellInteger(row, CldSVoucherID);
    chosen.partyId = LvSearchRows->row(row).roles.value(kCldwPartyRole).toLongLong();
    // Setting the number starts no lookup, because the box reacts to Enter and not to a change of
    // text. The case comes from caseDetail below.
    txtCaseNo->setText(chosen.cells[CldSCaseNo]);
    runShowingErrors([&] {
        const std::optional<CaseLedgerHeader> h = CaseLedger::caseDetail(chosen);
        showHeader(h);
        if (!h)
            Msg::info(QString::fromLatin1(kCaseLedgerNoCase));
    });
    // The panel closes even when the case was not found; in that case the header has been cleared.
    fraSearch->hide();
}

// Prints from the boxes and m_ledger without reading the case again, so the paper carries the
// texts on screen. The rows are written before the preview opens, and an error while writing
// leaves the block, so no preview appears.
void frmCaseLedger::cmdPrint_Click() {
    runShowingErrors([this] {
        CaseLedgerPrintHeader h;
        h.caseNo = txtCaseNo->text();
        h.name = txtName->text();
        h.date = txtDate->text();
        h.emiAmount = txtEMIAmount->text();
        h.guarantor = txtGName->text();
        h.title = lblHeader->text();
        h.totals = {txtV1->text(), txtV2->text(), txtV3->text()};
        CaseLedger::writePrinting(m_ledger, h);
        ShowReportPreview(ReportTemplatePath(QString::fromLatin1(kCaseLedgerTemplate)), 115);
    });
}

// Both widgets are children of this window, so the list's geometry can be used for the panel
// unchanged. raise puts the panel above the list, which shares its area.
void frmCaseLedger::placeSearch() {
    // The panel lies over the ledger list, whole.
    fraSearch->setGeometry(lv1->geometry());
    fraSearch->raise();
}

void frmCaseLedger::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A hidden panel needs no move: both places that show it call placeSearch straight afterwards.
    if (fraSearch && fraSearch->isVisible())
        placeSearch();
}

// Returning true ends the handling here, so the widget itself does not see the key or click.
// Events that match no branch go on to the base class and then behave as usual.
bool frmCaseLedger::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == txtCaseNo && cldwIsEnter(key)) {
            GetCaseDetail();
            return true;
        }
        // F4 opens the panel with whatever texts and rows its last use left, and the focus goes to
        // the name box.
        if (watched == txtCaseNo && key == Qt::Key_F4) {
            fraSearch->show();
            placeSearch();
            txtSearch->setFocus();
            return true;
        }
        if (watched == txtSearch && key == Qt::Key_Down) {
            // Moves from the name box into the list, selecting the first row if none is current.
            // With an empty list the focus stays put, and the key is still consumed.
            if (LvSearchRows->rowCount() > 0) {
                if (!LvSearch->currentIndex().isValid())
                    LvSearch->setCurrentIndex(LvSearchRows->index(0, CldSDate));
                LvSearch->setFocus();
            }
            return true;
        }
        if (watched == LvSearch && cldwIsEnter(key)) {
            LvSearch_Choose();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // The whole title bar closes the panel, not just the X. The case and the ledger behind it
        // are left as they were.
        if (watched == lblClose) {
            fraSearch->hide();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

frmCaseLedger* ShowCaseLedger() { return showWindow<frmCaseLedger>(QStringLiteral("frmCaseLedger")); }

}  // namespace hv
