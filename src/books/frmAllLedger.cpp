/*
 * Runs the window that lists the ledger of one account, or of all accounts one after another, for
 * a period. The constructor has a shared period frame build the header, dates, buttons and list,
 * then adds the account box and progress bar to it. OK turns the chosen account and the two picker
 * dates into a row source for the list's model. Print works from that same model, so it prints
 * what OK has loaded. Database and report errors are caught in the slots and shown as messages.
 */
#include "books/frmAllLedger.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "books/GroupLedger.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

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

frmAllLedger::frmAllLedger(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("ALL LEDGER"));
    PeriodListShape shape;
    shape.frameName = "Frame3";
    shape.header = QStringLiteral("ALL LEDGER");
    shape.fromPickerName = "dtp1";
    shape.toPickerName = "dtp2";
    shape.toCaption = QStringLiteral("To.: ");
    shape.calendarPopup = true;
    shape.yearRule = YearRule::ReplaceYear;
    shape.pickerToBox = PeriodListShape::PickerToBox::Never;
    // Each entry carries the address of a button member, which the frame fills as it builds the
    // window; the members can be used only after that.
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK}, {"&Print", "cmdPrint", false, &cmdPrint},
                     {"", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "lvw1";
    shape.columns = AllLedgerColumns();
    shape.dates.fromAtYearStart = true;
    // Sets the widget members through the pointers given here, so every line below that touches
    // the list, the pickers or Frame3 has to come after it.
    m_frame = new PeriodListFrame(this, shape,
                                  {.frame = &Frame3, .header = &lblHeader, .fromBox = &txtFromDate, .fromPicker = &dtp1,
                                   .toBox = &txtToDate, .toPicker = &dtp2, .list = &lvw1, .model = &lvw1Rows});
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdClose->setToolTip(QStringLiteral("Close"));
    lvw1->setMinimumSize(pxFromTwips(15000), pxFromTwips(5000));

    cboAccountName = named(new QComboBox(Frame3), "cboAccountName");
    cboAccountName->setMinimumWidth(pxFromTwips(3500));
    // The label, the box and the gap take positions 0 to 2, which pushes the frame's own date
    // widgets to their right.
    m_frame->periodRow->insertWidget(0, new QLabel(QStringLiteral("Select Account Name"), Frame3));
    m_frame->periodRow->insertWidget(1, cboAccountName);
    m_frame->periodRow->insertSpacing(2, 8);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    m_frame->root->insertWidget(2, ProgressBar1);

    m_frame->setTabOrder();
    // Runs after the frame has set its own order, and puts the from-date box straight after the
    // account box.
    QWidget::setTabOrder(cboAccountName, txtFromDate);
    cboAccountName->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    WindowKeys::install(this);

    LoadAllAccount();
    // The whole financial year.
    m_frame->datepickaa();
    // The end date is set to the last day of the financial year before the picker dates are shown
    // in the text boxes.
    setPickerDate(dtp2, login().FyEnd);
    m_frame->showPickerDates();
    cboAccountName->setFocus();
}

// Fills the account box: the all-accounts entry first, then every account with its AccountID as
// item data. Accounts of the same name stay separate entries, told apart by that key. If the query
// fails, the all-accounts entry is still there and gets selected.
void frmAllLedger::LoadAllAccount() {
    cboAccountName->clear();
    cboAccountName->addItem(QString::fromUtf8(AllAccountChoice), QVariant());
    try {
        for (const QVariantMap& a :
             rows(companyDb(), QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY AccountName, AccountID")))
            cboAccountName->addItem(a.value(QStringLiteral("AccountName")).toString(), a.value(QStringLiteral("AccountID")));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
    cboAccountName->setCurrentIndex(0);
}

void frmAllLedger::cmdOK_Click() {
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    try {
        const QDate from = dtp1->date(), to = dtp2->date();
        const QVariant id = cboAccountName->currentData();
        // The all-accounts entry carries a null QVariant, and that alone marks it; its caption is
        // not compared.
        const ContinuousLedgerChoice choice = id.isNull()
                                                  ? ContinuousLedgerChoice{ContinuousLedgerChoice::AllAccounts, 0}
                                                  : ContinuousLedgerChoice{ContinuousLedgerChoice::OneAccount, id.toLongLong()};
        // If building the rows throws, setSource is not reached and the list keeps its earlier
        // source.
        lvw1Rows->setSource(ContinuousLedgerRows(ContinuousLedgerLayout::All, choice, from, to));
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    ProgressBar1->setVisible(false);
}

void frmAllLedger::cmdPrint_Click() {
    try {
        // The model can hold back rows it has not yet fetched, so all are brought in before the
        // print rows are built from it.
        lvw1Rows->fetchAll();
        WriteLedgerPrinting(AllLedgerPrintRows(*lvw1Rows, dtp1->date(), dtp2->date()), true);
        // Opened only after the print rows are written; if writing them throws, no preview
        // appears.
        ShowReportPreview(ReportTemplatePath(QString::fromUtf8(AllLedgerTemplate)), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

// Enter or Return in the account box moves on to the from date. Returning true keeps the key from
// the box itself; every other event takes the normal path.
bool frmAllLedger::eventFilter(QObject* watched, QEvent* event) {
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
