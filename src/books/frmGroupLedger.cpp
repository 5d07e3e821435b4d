/*
 * Lists the ledgers of all accounts in one chosen group, one after another, for a period. The
 * constructor adds a group box to the shared period frame; Lv1Load checks the choice and hands the
 * group id and dates to fill, which attaches a row source to the list and registers the same
 * request for refreshing. Rows are read as the list needs them, so printing has to fetch the rest
 * before it writes them out.
 */
#include "books/frmGroupLedger.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/GroupLedger.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

frmGroupLedger::frmGroupLedger(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("GROUP LEDGER"));
    PeriodListShape shape;
    shape.frameName = "fraDisplayLedgerInformation";
    shape.header = QStringLiteral("GROUP LEDGER");
    shape.calendarPopup = true;
    shape.yearRule = YearRule::ReplaceYear;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.columns = GroupLedgerColumns();
    shape.dates.fromAtYearStart = true;
    shape.dates.toOnly = true;
    shape.dates.onEmpty = OnEmpty::Today;
    // The frame creates the controls and stores them through these addresses, so nothing below may
    // move above this statement.
    m_frame = new PeriodListFrame(this, shape,
                                  {.frame = &fraDisplayLedgerInformation, .header = &lblHeader, .fromBox = &txtFromDate,
                                   .fromPicker = &dtpFromDate, .toBox = &txtToDate, .toPicker = &dtpToDate, .list = &lv1,
                                   .model = &lv1Rows});
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    lv1->setMinimumSize(pxFromTwips(15000), pxFromTwips(5000));

    cboAccountName = named(new QComboBox(fraDisplayLedgerInformation), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3500));
    auto* caption = new QLabel(QStringLiteral("Account Name"), fraDisplayLedgerInformation);
    // The positions count from the left of the period row: caption at 0, group box at 1, then an 8
    // pixel gap at 2, which pushes the date controls to the right.
    m_frame->periodRow->insertWidget(0, caption);
    m_frame->periodRow->insertWidget(1, cboAccountName);
    m_frame->periodRow->insertSpacing(2, 8);
    chkLastYear = named(new QCheckBox(QStringLiteral("Pick Entries from Last year also"), fraDisplayLedgerInformation),
                        "chkLastYear");
    // The load reads the open year alone: the box is shown, but offers nothing.
    chkLastYear->setEnabled(false);
    m_frame->appendToPeriodRow(chkLastYear);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    m_frame->root->insertWidget(2, ProgressBar1);

    // The frame sets its own order first; the next call then puts the group box in front of the
    // From box.
    m_frame->setTabOrder();
    QWidget::setTabOrder(cboAccountName, txtFromDate);
    cboAccountName->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Lv1Load(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    WindowKeys::install(this);

    m_frame->datepickaa();
    m_frame->maxdaterecord();
    LoadAccountsGroup();
    cboAccountName->setFocus();
}

// The name is what the user sees and the id travels as item data, so two groups with the same name
// remain distinct; ordering by id after name keeps such a pair in a fixed order. If the query
// fails, the error is shown and the box stays empty, which Lv1Load then catches.
void frmGroupLedger::LoadAccountsGroup() {
    cboAccountName->clear();
    try {
        for (const QVariantMap& g : rows(companyDb(), QStringLiteral("SELECT AccountsGroupID, AccountsGroupName FROM "
                                                                     "AccountsGroup ORDER BY AccountsGroupName, AccountsGroupID")))
            cboAccountName->addItem(g.value(QStringLiteral("AccountsGroupName")).toString(),
                                    g.value(QStringLiteral("AccountsGroupID")));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    if (cboAccountName->count() > 0)
        cboAccountName->setCurrentIndex(0);
}

void frmGroupLedger::Lv1Load() {
    // The index is -1 when the box has no entries, and there would be no group id to read.
    if (cboAccountName->currentIndex() < 0) {
        Msg::exclamation(QStringLiteral("Choose a group first."));
        cboAccountName->setFocus();
        return;
    }
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    try {
        // fill throws on a failed read, so the bar is hidden below only after a complete load.
        fill(cboAccountName->currentData().toLongLong(), dtpFromDate->date(), dtpToDate->date());
    } catch (const std::exception& e) {
        Msg::error(e);
        return;  // the rows listed stay, the bar stays shown
    }
    ProgressBar1->setVisible(false);
}

void frmGroupLedger::fill(qint64 groupId, const QDate& from, const QDate& to) {
    // One choice object drives both the rows and the list of accounts to follow, so the refresh
    // watches the same group that is listed.
    const ContinuousLedgerChoice choice{ContinuousLedgerChoice::Group, groupId};
    // The accounts at once, their lines as the list shows them (a print reads the rest).
    lv1Rows->setSource(ContinuousLedgerRows(ContinuousLedgerLayout::Group, choice, from, to));
    // The lines of the group's accounts saved elsewhere, and accounts moved in or out of it.
    m_frame->listFilled(DataEvents::Reach{.accounts = ContinuousLedgerAccountIds(choice), .groups = true}, GlVoucherColumn,
                        [this, groupId, from, to] { fill(groupId, from, to); });
}

void frmGroupLedger::cmdPrint_Click() {
    try {
        // The list holds only the rows read so far; without this a print would stop where the
        // scrolling stopped.
        lv1Rows->fetchAll();
        WriteLedgerPrinting(GroupLedgerPrintRows(*lv1Rows, dtpFromDate->date(), dtpToDate->date(), cboAccountName->currentText()),
                            false);
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(GroupLedgerTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Enter in the group box moves on to the From date. The key is consumed, so the combo box does not
// act on it too.
bool frmGroupLedger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboAccountName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtFromDate->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
