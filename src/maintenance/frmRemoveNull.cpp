/*
 * Runs repair jobs on the open company database from a grid of buttons. Most handlers pass their
 * job as a lambda to removeNullRun, which checks the right, supplies the connection and turns an
 * exception into an error box; its bool result decides whether the closing message appears.
 * Deleting a voucher by its key takes its own path, because it has to ask for the key and may need
 * a further right or confirmation that depends on what is stored under it.
 */
#include "maintenance/frmRemoveNull.h"

#include "app/ToolCode.h"

#include "app/Helpers.h"
#include "app/Rights.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "app/WindowKeys.h"
#include "maintenance/Repair.h"
#include "platform/Db.h"
#include "platform/Msg.h"
#include "platform/Settings.h"

#include <QGridLayout>
#include <QPushButton>

namespace hv {

namespace {

// Runs one tool; a failure shows the standard error box and nothing of the tool is kept.
template <typename Fn>
bool removeNullRun(Fn fn) {
    // The right is asked before the database is touched. A refusal returns false just as a failure
    // does, so callers only need to know whether the job finished.
    if (!requireUtilities(QStringLiteral("Remove Null")))
        return false;
    try {
        // companyDb() is called inside the try, so an exception from it is reported the same way
        // as one from the tool.
        fn(companyDb());
        return true;
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
}

}  // namespace

frmRemoveNull::frmRemoveNull(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRemoveNull"));
    setWindowTitle(QStringLiteral("Remove Null"));
    auto button = [this](const char* caption, const char* name) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), this), name);
        b->setMinimumWidth(170);
        return b;
    };
    cmdRemoveNull = button("Remove Null", "cmdRemoveNull");
    Command2 = button("Delete Case By ID", "Command2");
    Command23 = button("Update Groups", "Command23");
    Command24 = button("Update Table", "Command24");
    Command25 = button("Delete Zero Account", "Command25");
    Command27 = button("Update State", "Command27");
    Command29 = button("Update All Items", "Command29");
    cmdEntryUpdate = button("Update Entry Date", "cmdEntryUpdate");
    Command1 = button("Update Table", "Command1");
    cmdRef = button("Make VoucherID Ref Table", "cmdRef");

    auto* grid = new QGridLayout(this);
    grid->addWidget(cmdRemoveNull, 0, 0);
    grid->addWidget(Command2, 1, 0);
    grid->addWidget(Command23, 0, 1);
    grid->addWidget(Command24, 0, 2);
    grid->addWidget(Command25, 1, 2);
    grid->addWidget(Command27, 2, 2);
    grid->addWidget(Command29, 3, 2);
    // Row 4 holds no button: it is the gap between the upper buttons (rows 0 to 3) and the lower
    // ones (row 5). With the only row stretch it also takes the extra height when the window
    // grows.
    grid->setRowMinimumHeight(4, 16);
    grid->addWidget(cmdEntryUpdate, 5, 0);
    grid->addWidget(Command1, 5, 1);
    grid->addWidget(cmdRef, 5, 2);
    grid->setRowStretch(4, 1);
    resize(600, 230);

    // Tab order: Remove Null first; it has the focus when the window opens.
    const QList<QWidget*> order = {cmdRemoveNull, Command2, Command23, Command24, Command25,
                                   Command27, Command29, cmdEntryUpdate, Command1, cmdRef};
    // Each call links one button to the one before it, so the loop starts at 1 and ten buttons
    // take nine calls. The pairs must be linked from first to last for the chain to hold; a new
    // button needs its place in this list.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    cmdRemoveNull->setFocus();

    connect(cmdEntryUpdate, &QPushButton::clicked, this, &frmRemoveNull::cmdEntryUpdate_Click);
    connect(cmdRef, &QPushButton::clicked, this, &frmRemoveNull::cmdRef_Click);
    connect(Command1, &QPushButton::clicked, this, &frmRemoveNull::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRemoveNull::Command2_Click);
    connect(Command23, &QPushButton::clicked, this, &frmRemoveNull::Command23_Click);
    connect(Command25, &QPushButton::clicked, this, &frmRemoveNull::Command25_Click);
    connect(Command27, &QPushButton::clicked, this, &frmRemoveNull::Command27_Click);
    WindowKeys::install(this);
}

void frmRemoveNull::cmdEntryUpdate_Click() {
    if (removeNullRun([](const QSqlDatabase& db) { UpdateEntryDates(db); }))
        Msg::box(QStringLiteral("OK"));
}

void frmRemoveNull::cmdRef_Click() {
    if (removeNullRun([](const QSqlDatabase& db) { LinkAdjustmentsToItems(db); }))
        Msg::box(QStringLiteral("OK"));
}

void frmRemoveNull::Command1_Click() {
    if (removeNullRun([](const QSqlDatabase& db) { AddMissingColumns(db); }))
        Msg::box(QStringLiteral("Update Sucessfully"));
}

// Does not use removeNullRun, because it asks questions between the lookup and the delete and has
// several outcomes. The tool code is asked only after the utilities right has been granted.
void frmRemoveNull::Command2_Click() {
    if (!requireUtilities(windowTitle()) || !checkToolCode(kVoucherDeleteTool))
        return;
    const auto answer = Msg::input(QStringLiteral("Enter VoucherID"), QStringLiteral(""));
    // A cancelled prompt ends quietly; an answer that gives no usable number is told so below.
    if (!answer)
        return;
    // Zero and negative numbers must stop here: further down a voucherId of 0 stands for no stored
    // voucher, so 0 cannot be a key to delete.
    const qint64 id = leadingVoucherNumber(*answer);
    if (id <= 0) {
        Msg::exclamation(QStringLiteral("Enter the number of the voucher to delete (a number above 0)."), QStringLiteral("Remove Null"));
        return;
    }
    try {
        // Read once and handed on to the question and the delete, so both work from the same
        // findings.
        const VoucherKeyRows found = rowsUnderVoucherKey(id);
        if (found.voucher.voucherId != 0) {
            // A stored voucher goes as every window deletes one: with the Delete right of its kind,
            // through the posting writer.
            if (!requireVoucherRight({id}, Right::Delete))
                return;
            DeleteVoucherById(found.voucher);
        } else if (found.orphans()) {
            // Rows remain under the key although its voucher is not there. No voucher kind is
            // known to check a right for, so the user confirms instead, with a question built from
            // the rows found.
            if (!Msg::yesNo(orphanRowsQuestion(id, found), QStringLiteral("Remove Null")))
                return;
            DeleteOrphanRowsByKey(id, found);
        } else {
            // Returns after its own message, so that the closing message is not shown when nothing
            // was deleted.
            Msg::box(nothingUnderKeyText(id), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Remove Null"));
            return;
        }
    } catch (const PostingRefused& e) {
        // Handlers are tried in order: a refusal by the posting code shows its own text as
        // information, while other exceptions go to the error box below.
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Remove Null"));
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    // Reached only when one of the two deletes above returned without an exception.
    Msg::box(QStringLiteral("Delete Entries"));
}

void frmRemoveNull::Command23_Click() {
    QVector<NoAmountLine> odd;
    // removeNullRun drops what the job returns, so the lines come out through the captured
    // reference. odd is read only after a true result.
    if (!removeNullRun([&odd](const QSqlDatabase& db) { odd = UpdateGroupColumns(db); }))
        return;
    // Lines reported here do not make the run a failure: their list is shown first and the success
    // message still follows.
    if (!odd.isEmpty())
        Msg::box(noAmountLinesText(odd));
    Msg::box(QStringLiteral("All Entries Update Scucessfuly"));
}

void frmRemoveNull::Command25_Click() {
    if (removeNullRun([](const QSqlDatabase& db) { DeleteZeroAccount(db); }))
        Msg::info(QStringLiteral("Zero Account Deleted Sucessfully"));
}

void frmRemoveNull::Command27_Click() {
    if (removeNullRun([](const QSqlDatabase& db) { RebuildStates(db); }))
        Msg::info(QStringLiteral("State Updated Sucessfully"));
}

}  // namespace hv
