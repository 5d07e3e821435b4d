/*
 * Lists the accounts of one group with their closing balances on a date, the totals below, and
 * leads on to an account's ledger or a printed report. showGroup stores the group and scope and
 * sets the date; Lv1Load then reads the rows into m_rows and fills the list from them. m_rows is
 * what the totals and the print work on, while the drill-down takes the account's key from the
 * list. The ledger is opened through a function set from outside, shared by the windows of this
 * class.
 */
#include "masters/frmAccountsGroupDetails.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "masters/GroupDetails.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QDateEdit>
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

// A static inside a function is built on first use, so the opener can be set at any point of the
// program's start. Until one is set it is empty, and lv1_DrillDown does nothing.
frmAccountsGroupDetails::LedgerOpener& ledgerOpener() {
    static frmAccountsGroupDetails::LedgerOpener opener;
    return opener;
}
}  // namespace

void frmAccountsGroupDetails::setLedgerOpener(LedgerOpener opener) { ledgerOpener() = std::move(opener); }

frmAccountsGroupDetails::frmAccountsGroupDetails(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("GROUP WISE"));
    auto name = [](QWidget* w, const char* n) { w->setObjectName(QString::fromUtf8(n)); };

    lblHeader = new QLabel(QStringLiteral("GROUP DETAILS"), this);
    name(lblHeader, "lblHeader");
    setHeaderFont(lblHeader);

    // These hidden boxes mirror the group on show; loading goes by m_groupId, so changing their
    // text does not change the list.
    txtAccountsGroupID = new QLineEdit(this);
    name(txtAccountsGroupID, "txtAccountsGroupID");
    txtAccountsGroupID->setVisible(false);
    txtAccountsGroupName = new QLineEdit(this);
    name(txtAccountsGroupName, "txtAccountsGroupName");
    txtAccountsGroupName->setVisible(false);

    dtpToDate = new DateBox(this);
    name(dtpToDate, "dtpToDate");

    lv1 = new QTreeView(this);
    name(lv1, "lv1");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
    // The debit and credit columns show the closing balance on its side, nothing on the other.
    lv1Rows = new TypedListModel({{"Account ID", 0, left, CellKind::Integer},
                                  {"Name", 10300, left},
                                  {"Debit ", 2000, right, CellKind::Amount00OrBlank},
                                  {"Credit", 2000, right, CellKind::Amount00OrBlank}},
                                 lv1);
    setUpTypedList(lv1, lv1Rows);
    lv1->header()->setStretchLastSection(true);
    lv1->setMinimumSize(pxFromTwips(14955), pxFromTwips(7680));

    txtTotalDr = new QLineEdit(this);
    name(txtTotalDr, "txtTotalDr");
    txtTotalCr = new QLineEdit(this);
    name(txtTotalCr, "txtTotalCr");
    txtBalance = new QLineEdit(this);
    name(txtBalance, "txtBalance");
    for (QLineEdit* t : {txtTotalDr, txtTotalCr, txtBalance}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    name(cmdPrint, "cmdPrint");
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    name(cmdOK, "cmdOK");
    cmdClose = new QPushButton(this);
    name(cmdClose, "cmdClose");
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblHeader, 1);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(dtpToDate);
    top->addWidget(cmdOK);
    auto* totals = new QHBoxLayout;
    totals->addWidget(cmdPrint);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total Dr."), this));
    totals->addWidget(txtTotalDr);
    totals->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    totals->addWidget(txtTotalCr);
    totals->addWidget(new QLabel(QStringLiteral("Balance"), this));
    totals->addWidget(txtBalance);
    totals->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(lv1, 1);
    main->addLayout(totals);

    connect(cmdPrint, &QPushButton::clicked, this, &frmAccountsGroupDetails::cmdPrint_Click);
    // OK refills the list for the date in the picker.
    connect(cmdOK, &QPushButton::clicked, this, &frmAccountsGroupDetails::Lv1Load);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The clicked index is dropped because lv1_DrillDown works on the current row, which lets
    // Enter in eventFilter share it.
    connect(lv1, &QTreeView::doubleClicked, this, [this] { lv1_DrillDown(); });
    lv1->installEventFilter(this);
    WindowKeys::install(this);

    // Load steps.
    PaintListViewStripes(lv1, 16777215, 15987693);
    datepickaa();
    maxdaterecord();
    // No group is known yet, so no rows are loaded here; this fills the total boxes with the
    // figures of an empty list until showGroup is called.
    TotalSum();
}

// The hv:: prefix is needed: inside the class the plain name means this member, which hides the
// free function.
void frmAccountsGroupDetails::datepickaa() { hv::datepickaa({dtpToDate}); }

void frmAccountsGroupDetails::maxdaterecord() {
    hv::maxdaterecord(DateTargets{{dtpToDate}, {}}, OnEmpty::Today, OnEmpty::Today);
}

// Key, scope and date must be in place before Lv1Load, which takes no arguments and reads them
// from the members and the picker. They are kept, so OK can later reload the same group and scope
// for another date.
void frmAccountsGroupDetails::showGroup(qint64 groupId, const QString& name, const QDate& asOn,
                                        const GroupDetailScope& scope) {
    m_groupId = groupId;
    m_scope = scope;
    txtAccountsGroupID->setText(QString::number(groupId));
    txtAccountsGroupName->setText(name);
    lblHeader->setText(name);
    setPickerDate(dtpToDate, asOn);
    Lv1Load();
}

// Puts the focus on the list after it is filled, so that Enter opens a ledger without a click
// first.
void frmAccountsGroupDetails::showGroupFocused(qint64 groupId, const QString& name, const QDate& asOn,
                                               const GroupDetailScope& scope) {
    showGroup(groupId, name, asOn, scope);
    lv1->setFocus();
}

// Reads into a local first: when the load fails, the message is shown and the earlier rows, list
// and totals stay together as they were.
void frmAccountsGroupDetails::Lv1Load() {
    const qint64 groupId = m_groupId;
    QVector<GroupDetailRow> rows;
    try {
        rows = LoadGroupDetails(groupId, dtpToDate->date(), m_scope);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    m_rows = std::move(rows);
    QVector<TypedRow> listed;
    listed.reserve(m_rows.size());
    for (const GroupDetailRow& r : std::as_const(m_rows)) {
        // The sign picks the column and the amount is shown without it: a closing of 1500 goes to
        // Debit as 1500, one of -250 to Credit as 250, and 0 leaves both cells blank.
        const int side = r.closing.sign();
        listed << TypedRow{{r.AccountID, r.AccountName, side > 0 ? TypedCell(r.closing) : TypedCell(),
                            side < 0 ? TypedCell(-r.closing) : TypedCell()}};
    }
    lv1Rows->setRows(std::move(listed));
    // Follows the change of m_rows, so the totals belong to the rows now listed.
    TotalSum();
    PaintListViewStripes(lv1, 16777215, 15987693);
}

// Adds up m_rows and not the list's cells; the three results arrive as finished text and are shown
// as they come.
void frmAccountsGroupDetails::TotalSum() {
    const GroupDetailTotals t = TotalGroupDetails(m_rows);
    txtTotalDr->setText(t.TotalDr);
    txtTotalCr->setText(t.TotalCr);
    txtBalance->setText(t.Balance);
}

// The rows are written out before the preview is opened. If writing fails, the error is shown and
// no preview appears. What is printed is m_rows from the last successful load, under the header's
// group name and the picker's date.
void frmAccountsGroupDetails::cmdPrint_Click() {
    try {
        WriteGroupDetailsPrinting(m_rows, GroupDetailsTitle(lblHeader->text(), dtpToDate->date()));
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(GroupDetailsTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmAccountsGroupDetails::lv1_DrillDown() {
    const int row = currentTypedRow(lv1);
    // With no current row, or no opener set, the request is dropped without a message.
    if (row < 0 || !ledgerOpener())
        return;
    try {
        // The account is looked up by the key in hidden column 0. It may have been deleted since
        // the list was filled; then no request comes back and the user is told so by name.
        const std::optional<GroupDetailsLedgerRequest> r = GroupDetailsLedgerFor(lv1Rows->cellInteger(row, 0));
        if (!r) {
            Msg::info(QStringLiteral("The account ") + lv1Rows->cellText(row, 1) + QStringLiteral(" no longer exists."));
            return;
        }
        ledgerOpener()(*r);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Gives Enter on the list the same effect as a double-click. Returning true keeps the tree view
// from handling that key as well; other keys, such as the arrows, still reach it.
bool frmAccountsGroupDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lv1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lv1_DrillDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
