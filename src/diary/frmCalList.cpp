/*
 * Builds a window that lists reminders for a chosen period and reads its own rows back for the
 * later actions. The constructor lets a PeriodListFrame create the shared controls and adds the
 * view controls to its period row. OK runs the query and fills the model; Print and double-click
 * then work from that model, not from the database. The column order therefore ties loading,
 * printing and reopening together. Database and report errors end in a message box.
 */
#include "diary/frmCalList.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowKeys.h"
#include "diary/Reminders.h"
#include "diary/frmAppts.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "reports/PeriodListFrame.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace hv {

namespace {

// The order here must match both the CalListColumn enum and the cells LvLoad puts in a row. The
// two columns of width 0 still carry data: Print reads the status and a double-click reads the
// key.
const QVector<TypedColumn> kCalListColumns = {
    {"Subject", 2000, Qt::AlignLeft, CellKind::Text},
    {"On", 1500, Qt::AlignLeft, CellKind::Date},
    {"Contact", 4500, Qt::AlignLeft, CellKind::Text},
    {"Mobile", 1600, Qt::AlignLeft, CellKind::Text},
    {"Notes", 4500, Qt::AlignLeft, CellKind::Text},
    {"Status", 0, Qt::AlignLeft, CellKind::Text},
    {"ReminderID", 0, Qt::AlignLeft, CellKind::Integer},
};

}  // namespace

frmCalList::frmCalList(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("REMINDERS"));
    PeriodListShape shape;
    shape.header = QStringLiteral("REMINDERS");
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    shape.buttons = {{"&OK", "cmdOK", false, &cmdOK},
                     {"&Print", "cmdPrint", false, &cmdPrint},
                     {"C&lose", "cmdClose", true, &cmdClose}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = "Lv1";
    shape.columns = kCalListColumns;
    // The frame receives the addresses of this window's pointers and fills them, so nothing below
    // may use cmdOK, dtpFromDate or Lv1Rows before this call.
    m_frame = new PeriodListFrame(this, shape, {.header = &lblHeader, .fromBox = &txtFromDate,
                                                 .fromPicker = &dtpFromDate, .toBox = &txtToDate,
                                                 .toPicker = &dtpToDate, .list = &Lv1, .model = &Lv1Rows});

    auto* viewCaption = new QLabel(QStringLiteral("View:"), this);
    cbo1 = named(new QComboBox(this), "cbo1");
    cbo1->addItems({QStringLiteral("Upcoming Reminders"), QStringLiteral("Past Reminders"),
                    QStringLiteral("All Reminders")});
    cbo1->setCurrentIndex(2);
    viewCaption->setBuddy(cbo1);
    chkComplete = named(new QCheckBox(QStringLiteral("Completed"), this), "chkComplete");
    chkComplete->setChecked(true);
    chkPending = named(new QCheckBox(QStringLiteral("Pending"), this), "chkPending");
    chkPending->setChecked(true);
    m_frame->insertIntoPeriodRow(viewCaption, 16);
    m_frame->insertIntoPeriodRow(cbo1, 4);
    m_frame->insertIntoPeriodRow(chkComplete);
    m_frame->insertIntoPeriodRow(chkPending);
    m_frame->setEnterTarget(cbo1);
    m_frame->setTabOrder({cbo1, chkComplete, chkPending});
    cbo1->installEventFilter(this);

    m_frame->datepickaa();
    m_frame->maxdaterecord();
    m_frame->showPickerDates();

    connect(cmdOK, &QPushButton::clicked, this, &frmCalList::LvLoad);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCalList::cmdPrint_Click);
    connect(m_frame, &PeriodListFrame::activated, this, &frmCalList::Lv1_DblClick);
    WindowKeys::install(this);
    resize(pxFromTwips(15200), pxFromTwips(7000));
}

// Rows are gathered in full before the model is touched, so a failing query leaves the previous
// list on screen.
void frmCalList::LvLoad() {
    try {
        QVector<TypedRow> rows;
        for (const ReminderListRow& r : reminderList(companyDb(), dtpFromDate->date(), dtpToDate->date()))
            rows << TypedRow{{r.subject, r.date, r.contact, r.mobile, r.notes, r.status(), r.id}};
        Lv1Rows->setRows(std::move(rows));
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmCalList::cmdPrint_Click() {
    try {
        QVector<ReminderListRow> rows;
        for (int i = 0; i < Lv1Rows->rowCount(); ++i) {
            ReminderListRow r;
            r.date = Lv1Rows->cellDate(i, ClOn);
            r.contact = Lv1Rows->cellText(i, ClContact);
            r.mobile = Lv1Rows->cellText(i, ClMobile);
            r.notes = Lv1Rows->cellText(i, ClNotes);
            // The flag is recovered from the displayed text, so this literal has to stay equal to
            // what ReminderListRow::status() returns for a finished reminder. Any other text
            // prints as not completed.
            r.completed = Lv1Rows->cellText(i, ClStatus) == QLatin1String("Complete");
            rows << r;
        }
        printReminderList(rows, dtpFromDate->date(), dtpToDate->date());
        // The preview opens only after the rows have been handed over; an exception in the step
        // before skips it.
        ShowReportPreview(ReportTemplatePath(QStringLiteral("CallList.rpt")), 115);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmCalList::Lv1_DblClick(int row) {
    // A row of -1 would stand for no valid row, so it must not reach the key lookup.
    if (Lv1Rows->rowCount() == 0 || row < 0)
        return;
    frmAppts::LoadReminderForUpdate(Lv1Rows->cellInteger(row, ClReminderID));
}

// Enter in the view list moves the focus to OK without pressing it. Returning true keeps the key
// from the combo box.
bool frmCalList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbo1 && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            cmdOK->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
