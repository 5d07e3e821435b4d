// Reminders: the store (keys, party look-up, update in place, the loaded-row check), the entry
// window's modes and messages, the list between two dates and its print.
#include "diary/DiaryFixture.h"
#include "diary/frmAppts.h"
#include "diary/frmCalList.h"
#include "reports/PrintingTable.h"
#include "reports/ReportOutput.h"
#include "app/TypedListModel.h"
#include "app/EntryGuard.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace hv;
using namespace hv::test;

namespace {

// Exercises reminders from the stored rows up to the windows that show them. The first tests call
// the store directly and read the table back, so a wrong key, account or date shows without a
// window in between. The entry window tests then drive one button through its add, save and update
// modes and queue each answer before the click, key or close that asks for it. The list tests
// share four seeded reminders and follow them from query to grid, to the printing table and back
// into the entry window. Expected keys such as 1 or 4 rely on the reminder table being empty when
// a test starts.
class ReminderTest : public DiaryTest {};

// Kothrud stands under Pune Debtors, under the debtors: its party is one too.
TEST_F(ReminderTest, PartiesAreDebtorsCreditorsAndTheGroupsBelowThemAtAnyDepth) {
    // QStringList compares in order, so this also fixes the sequence: by name, whatever group a
    // party stands in.
    EXPECT_EQ(reminderParties(db()),
              QStringList({"Anil Supplier", "D'Souza Traders", "Grandchild Party", "Ramesh Patil"}));
}

// A new key is the largest stored key plus one. With 1 and 3 left after 2 is removed, the next is
// 4, so the gap is not filled.
TEST_F(ReminderTest, KeysStartAtOneAndFollowTheLargestAfterGaps) {
    EXPECT_EQ(remind("Ramesh Patil", "Call", QDate(2025, 3, 1)).id, 1);
    EXPECT_EQ(remind("Ramesh Patil", "Visit", QDate(2025, 3, 2)).id, 2);
    const Reminder third = remind("", "Bank", QDate(2025, 3, 3));
    EXPECT_EQ(third.id, 3);
    // Removal takes the loaded reminder and not just its key, because the store compares it with
    // the row as it now stands. Hence the fresh read just before.
    ReminderStore::remove(db(), *readReminder(db(), 2));
    EXPECT_EQ(remind("", "Again", QDate(2025, 3, 4)).id, 4);
    ReminderStore::remove(db(), *readReminder(db(), 4));
    // Once 4 is removed the largest is 3 again, so 4 is offered a second time. A key freed at the
    // top is reused, one freed in the middle is not.
    EXPECT_EQ(nextReminderId(db()), 4);
}

// The contact is matched by the whole name without regard to case; no pattern characters.
TEST_F(ReminderTest, ContactLookUp) {
    struct Case {
        const char* typed;
        qint64 id;  // 0: no account
        const char* stored;
    };
    const Case cases[] = {
        {"Ramesh Patil", 5001, "Ramesh Patil"},
        {"RAMESH patil", 5001, "Ramesh Patil"},
        {"d'souza traders", 5003, "D'Souza Traders"},
        {"Ramesh", 0, ""},
        {"Ramesh%", 0, ""},
        {"_amesh Patil", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        const Reminder r = remind(c.typed, "S", QDate(2025, 3, 1));
        SCOPED_TRACE(c.typed);
        if (c.id) {
            // ASSERT leaves the test here, so the next line does not dereference an empty
            // optional.
            ASSERT_TRUE(r.accountId.has_value());
            EXPECT_EQ(*r.accountId, c.id);
        } else {
            EXPECT_FALSE(r.accountId.has_value());
        }
        // The account's own spelling is kept, not the typing: "RAMESH patil" comes back as "Ramesh
        // Patil". Without a match the typed text is dropped and the name is empty.
        EXPECT_EQ(r.accountName, c.stored);
        // Reads the raw row, because an empty name in the struct cannot tell NULL from an empty
        // string. Without an account both columns must be NULL.
        auto row = firstRow(db(), "SELECT AccountID, AccountName FROM Reminder WHERE ReminderID = ?", {r.id});
        EXPECT_EQ(row["AccountID"].isNull(), c.id == 0);
        EXPECT_EQ(row["AccountName"].isNull(), c.id == 0);
    }
}

TEST_F(ReminderTest, TwoAccountsOfOneNameAreRefusedNotGuessed) {
    // The two names differ only in case, so the look-up, which ignores case, finds both for
    // "twin". The refusal must come with no row left behind.
    account(5010, "TWIN", 16, "1");
    account(5011, "Twin", 17, "2");
    EXPECT_THROW(remind("twin", "S", QDate(2025, 3, 1)), ReminderRefused);
    EXPECT_EQ(reminderCount(), 0);
}

TEST_F(ReminderTest, StoredRowKeepsIsoDateAndCompletedFlag) {
    // The month and day have one digit each, so the stored text also proves the zero padding,
    // 2031-01-05, which lets dates sort correctly as text.
    remind("Ramesh Patil", "Call", QDate(2031, 1, 5), "line 1\nline 2", true);
    auto row = firstRow(db(), "SELECT * FROM Reminder");
    EXPECT_EQ(row["ReminderDate"].toString(), "2031-01-05");
    EXPECT_EQ(row["Completed"].toString(), "1");
    EXPECT_EQ(row["Notes"].toString(), "line 1\nline 2");
    EXPECT_EQ(row["AccountID"].toLongLong(), 5001);
}

// Covers both ways a loaded copy goes stale: the row was changed, or it is gone. In the first case
// the other change must survive; in the second the update must throw and not insert the row anew.
TEST_F(ReminderTest, UpdateAndDeleteRefuseARowChangedSinceLoaded) {
    const Reminder loaded = remind("Ramesh Patil", "Call", QDate(2025, 3, 1));
    exec(db(), "UPDATE Reminder SET Subject = 'Changed elsewhere' WHERE ReminderID = 1");
    const ReminderInput in{"Ramesh Patil", "Mine", QDate(2025, 3, 2), "", false};
    EXPECT_THROW(ReminderStore::update(db(), loaded, in), ReminderRefused);
    EXPECT_THROW(ReminderStore::remove(db(), loaded), ReminderRefused);
    EXPECT_EQ(readReminder(db(), 1)->subject, "Changed elsewhere");
    exec(db(), "DELETE FROM Reminder");
    EXPECT_THROW(ReminderStore::update(db(), loaded, in), ReminderRefused);
    EXPECT_EQ(reminderCount(), 0);  // nothing written back
}

TEST_F(ReminderTest, UpdateKeepsTheKeyAndRewritesInPlace) {
    const Reminder loaded = remind("Ramesh Patil", "Call", QDate(2025, 3, 1));
    const Reminder after = ReminderStore::update(db(), loaded, {"Anil Supplier", "Meet", QDate(2025, 3, 9), "n", true});
    EXPECT_EQ(after.id, 1);
    EXPECT_EQ(reminderCount(), 1);
    // Compares the returned reminder with a fresh read, so update has to hand back what is stored,
    // including the account found for the new contact, 5002.
    EXPECT_EQ(*readReminder(db(), 1), after);
    EXPECT_EQ(after.accountId.value_or(0), 5002);
}

// ---- the entry window ----

class ApptsWindowTest : public DiaryTest {
protected:
    // Fills the fields through their setters and not by key events, so the window needs neither
    // focus nor activation. The Completed tick is left alone; a test that wants it sets it itself.
    void type(frmAppts& w, const QString& contact, const QString& subject, const QString& notes, const QDate& date) {
        w.cboAccountName->setCurrentText(contact);
        w.txtSubject->setText(subject);
        w.txtNotes->setPlainText(notes);
        w.dtpReminderDate->setDate(date);
    }
};

TEST_F(ApptsWindowTest, OpeningState) {
    frmAppts w;
    EXPECT_EQ(w.windowTitle(), "Set Reminder");
    EXPECT_EQ(w.lblHeader->text(), "SET REMINDER");
    EXPECT_EQ(w.cmdAdd->text(), "Add");
    EXPECT_FALSE(w.fraCreateAccount->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.chkCompleted->isChecked());
    // The four entries match the number of parties the store offers, and the box opens on the
    // first of them by name.
    EXPECT_EQ(w.cboAccountName->count(), 4);
    EXPECT_EQ(w.cboAccountName->currentText(), "Anil Supplier");
    EXPECT_EQ(w.txtSubject->maxLength(), 50);
}

TEST_F(ApptsWindowTest, AddSaveClearsSubjectNotesAndTickButKeepsContactAndDate) {
    frmAppts w;
    // The same button opens the entry and saves it. This first click only enables the frame and
    // changes the caption; the row count below shows that nothing is written yet.
    w.cmdAdd->click();
    EXPECT_EQ(w.cmdAdd->text(), "&Save");
    EXPECT_TRUE(w.fraCreateAccount->isEnabled());
    EXPECT_EQ(reminderCount(), 0);
    // The contact matches no account. That does not block the save: the reminder is stored without
    // an account, while the typed name stays in the box.
    type(w, "nobody at all", "Collect cheque", "after 5 pm", QDate(2025, 3, 14));
    w.chkCompleted->setChecked(true);
    w.cmdAdd->click();
    EXPECT_EQ(msg->texts(), QStringList({"New Reminder has been Added"}));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    const std::optional<Reminder> r = readReminder(db(), 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->subject, "Collect cheque");
    EXPECT_FALSE(r->accountId);
    EXPECT_TRUE(r->completed);
    EXPECT_EQ(w.txtReminderID->text(), "1");
    EXPECT_EQ(w.cmdAdd->text(), "Add");
    EXPECT_FALSE(w.fraCreateAccount->isEnabled());
    EXPECT_EQ(w.txtSubject->text(), "");
    EXPECT_EQ(w.txtNotes->toPlainText(), "");
    EXPECT_FALSE(w.chkCompleted->isChecked());
    EXPECT_EQ(w.cboAccountName->currentText(), "nobody at all");
    EXPECT_EQ(w.dtpReminderDate->date(), QDate(2025, 3, 14));
}

TEST_F(ApptsWindowTest, ReopenUpdateKeepsKeyThenDeleteAsksFirst) {
    remind("Ramesh Patil", "Call", QDate(2025, 3, 1), "old", false);
    frmAppts* w = frmAppts::LoadReminderForUpdate(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmdAdd->text(), "Updat&e");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->fraCreateAccount->isEnabled());
    EXPECT_EQ(w->cboAccountName->currentText(), "Ramesh Patil");
    EXPECT_EQ(w->txtNotes->toPlainText(), "old");
    // Only the tick and the subject are changed, and the update must land on key 1 with the row
    // count still 1.
    w->chkCompleted->setChecked(true);
    w->txtSubject->setText("Called");
    w->cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "Reminder has been Updated");
    EXPECT_EQ(reminderCount(), 1);
    EXPECT_EQ(readReminder(db(), 1)->subject, "Called");
    EXPECT_TRUE(readReminder(db(), 1)->completed);
    EXPECT_EQ(w->cmdAdd->text(), "Add");

    // Delete is still enabled after the clear and acts on the reminder just updated.
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    // Clears the recorded messages so that the exact list compared below holds only what the
    // Delete click raises.
    msg->clear();
    // The answer is queued before the click because the question is asked and answered inside it.
    // After No the row must still be there.
    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({"Are You Sure To Delete Reminder"}));
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(reminderCount(), 1);
    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    // The second text confirms the deletion, so it appears only after Yes.
    EXPECT_EQ(msg->texts(), QStringList({"Are You Sure To Delete Reminder", "Reminder Delete"}));
    EXPECT_EQ(reminderCount(), 0);
    w->close();
}

TEST_F(ApptsWindowTest, ReopeningAKeyWithNoRowSaysSoAndStaysInAddMode) {
    // A window comes back even when the key has no row. It reports this once and behaves like a
    // fresh one, with Delete disabled.
    frmAppts* w = frmAppts::LoadReminderForUpdate(99);
    EXPECT_EQ(msg->texts(), QStringList({"The reminder is no longer stored."}));
    EXPECT_EQ(w->cmdAdd->text(), "Add");
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    w->close();
}

TEST_F(ApptsWindowTest, UpdateOfAReminderChangedElsewhereIsRefusedAndTheTypingStays) {
    remind("Ramesh Patil", "Call", QDate(2025, 3, 1));
    frmAppts* w = frmAppts::LoadReminderForUpdate(1);
    // Changes the notes, a field this user does not touch. The update is still refused, so the
    // check covers more than the fields being edited.
    exec(db(), "UPDATE Reminder SET Notes = 'someone else' WHERE ReminderID = 1");
    w->txtSubject->setText("Mine");
    w->cmdAdd->click();
    EXPECT_EQ(msg->lastText(), reminderChangedText());
    EXPECT_EQ(readReminder(db(), 1)->subject, "Call");
    EXPECT_EQ(w->txtSubject->text(), "Mine");
    // The window stays in update mode, so the typing is neither lost nor turned into a new
    // reminder.
    EXPECT_EQ(w->cmdAdd->text(), "Updat&e");
    msg->answer(MsgResult::Yes);  // drop the entry on closing
    w->close();
}

TEST_F(ApptsWindowTest, EscMidEntryAsksBeforeDroppingTheTyping) {
    frmAppts* w = showWindow<frmAppts>("frmAppts");
    w->activateWindow();
    // Qt gives keyboard focus only within the active window. Without this, focusWidget() below
    // could return null and the key would have no target.
    QApplication::setActiveWindow(w);
    w->cmdAdd->click();
    w->txtSubject->setText("Half typed");
    w->txtSubject->setFocus();
    // No means keep the entry: the window must stay visible with the half-typed subject unchanged.
    msg->answer(MsgResult::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(msg->saw(EntryGuard::questionText())) << msg->texts().join("|").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtSubject->text(), "Half typed");
    // The entry still holds typing, so closing may ask again. Yes is queued to let the window go.
    msg->answer(MsgResult::Yes);
    w->close();
}

TEST_F(ApptsWindowTest, EnterMovesAlongTheFields) {
    frmAppts* w = showWindow<frmAppts>("frmAppts");
    w->activateWindow();
    w->cmdAdd->click();
    QApplication::processEvents();
    // The order in which Enter walks the fields: subject first, then contact, notes, date, tick
    // and at last the button.
    const QList<QWidget*> chain{w->txtSubject, w->cboAccountName, w->txtNotes, w->dtpReminderDate, w->chkCompleted,
                                w->cmdAdd};
    // Six widgets give five steps. The loop stops before the last one, so Enter is never pressed
    // on the button itself.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        // Focus is set anew on each step, so one failed move does not make the later ones fail
        // too.
        chain[i]->setFocus();
        QTest::keyClick(chain[i], Qt::Key_Return);
        EXPECT_TRUE(chain[i + 1]->hasFocus()) << i;
    }
    // Shift+Enter breaks a line in the notes.
    w->txtNotes->setFocus();
    // The notes were already left once by a plain Enter in the loop. Had that inserted a line
    // break, the text compared below would not be exactly "a\nb".
    QTest::keyClicks(w->txtNotes, "a");
    QTest::keyClick(w->txtNotes, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(w->txtNotes, "b");
    EXPECT_EQ(w->txtNotes->toPlainText(), "a\nb");
    msg->answer(MsgResult::Yes);
    w->close();
}

// ---- the list ----

class CalListTest : public DiaryTest {
protected:
    // Stores four reminders out of date order: key 1 on 10 March, 2 on 1 March and already done, 3
    // on 31 March, 4 on 1 April. Position in the list and key therefore differ, and the last lies
    // just outside March.
    void SetUp() override {
        DiaryTest::SetUp();
        remind("Ramesh Patil", "Call", QDate(2025, 3, 10), "pending one");
        remind("", "Bank", QDate(2025, 3, 1), "", true);
        remind("D'Souza Traders", "Visit", QDate(2025, 3, 31));
        remind("Anil Supplier", "Later", QDate(2025, 4, 1));
    }
};

TEST_F(CalListTest, ListsDoneAndPendingBetweenTheDatesWithMobiles) {
    // Both end dates count: the reminders of the 1st and the 31st are in, that of 1 April is out.
    // The rows come by date, so key 2 stands before key 1.
    const QVector<ReminderListRow> rows = reminderList(db(), QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].subject, "Bank");
    EXPECT_EQ(rows[0].status(), "Complete");
    EXPECT_EQ(rows[0].contact, "");
    EXPECT_EQ(rows[0].mobile, "");
    EXPECT_EQ(rows[1].status(), "Pending");
    EXPECT_EQ(rows[1].mobile, "9822000001");
    EXPECT_EQ(rows[2].contact, "D'Souza Traders");
    EXPECT_EQ(rows[2].mobile, "9822000003");
    // A range of a single day still finds that day's reminder.
    EXPECT_EQ(reminderList(db(), QDate(2025, 3, 10), QDate(2025, 3, 10)).size(), 1);
    EXPECT_TRUE(reminderList(db(), QDate(2025, 3, 11), QDate(2025, 3, 30)).isEmpty());
}

TEST_F(CalListTest, EmptyCompletedCountsAsPending) {
    // NULL stands for a row that never had the flag set. It must read as not done.
    exec(db(), "UPDATE Reminder SET Completed = NULL WHERE Subject = 'Bank'");
    EXPECT_EQ(reminderList(db(), QDate(2025, 3, 1), QDate(2025, 3, 1)).value(0).status(), "Pending");
}

TEST_F(CalListTest, WindowOpensEmptyOnTheLatestVoucherDateListsPrintsAndReopens) {
    frmCalList w;
    EXPECT_EQ(w.windowTitle(), "REMINDERS");
    EXPECT_EQ(w.cbo1->currentText(), "All Reminders");
    EXPECT_TRUE(w.chkComplete->isChecked());
    EXPECT_TRUE(w.chkPending->isChecked());
    EXPECT_EQ(w.Lv1Rows->rowCount(), 0);
    EXPECT_EQ(w.dtpFromDate->date(), w.dtpToDate->date());

    // The "View:" choice and the ticks take no part.
    w.cbo1->setCurrentIndex(0);
    // The Bank reminder is complete, yet it must still be listed as row 0 after this tick is
    // cleared.
    w.chkComplete->setChecked(false);
    w.dtpFromDate->setDate(QDate(2025, 3, 1));
    w.dtpToDate->setDate(QDate(2025, 3, 31));
    w.cmdOK->click();
    ASSERT_EQ(w.Lv1Rows->rowCount(), 3);
    EXPECT_EQ(w.Lv1Rows->cellText(0, ClOn), "01-03-2025");
    EXPECT_EQ(w.Lv1Rows->cellText(0, ClStatus), "Complete");
    // Status and key are filled in the model but hidden in the view: the cell text above is
    // readable all the same.
    EXPECT_TRUE(w.Lv1->isColumnHidden(ClStatus));
    EXPECT_TRUE(w.Lv1->isColumnHidden(ClReminderID));

    // The print takes the rows on screen under the dates now in the boxes.
    w.dtpToDate->setDate(QDate(2025, 3, 30));
    w.cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    const QVector<QVariantMap> printed = ReadPrintingRows();
    // Still three rows, though the reminder of 31 March now falls after the "to" date. Only the
    // heading in t17 follows the box and says 30-03-2025.
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0]["t1"].toString(), "01-03-2025");
    EXPECT_EQ(printed[1]["t2"].toString(), "Ramesh Patil");
    EXPECT_EQ(printed[1]["t3"].toString(), "9822000001");
    EXPECT_EQ(printed[1]["t4"].toString(), "pending one");
    EXPECT_EQ(printed[0]["t5"].toString(), "Complete");
    EXPECT_EQ(printed[2]["t16"].toString(), "REMINDER LIST FROM : ");
    EXPECT_EQ(printed[2]["t17"].toString(), "01-03-2025 TO : 30-03-2025");
    EXPECT_EQ(printed[0]["c1"].toString(), "Test Finance");
    EXPECT_NE(findWindow("frmPrint1"), nullptr);
    if (QWidget* p = findWindow("frmPrint1"))
        p->close();

    // A double-click reopens the reminder of the row in the entry window.
    w.Lv1_DblClick(1);
    auto* appts = qobject_cast<frmAppts*>(findWindow("frmAppts"));
    ASSERT_NE(appts, nullptr);
    EXPECT_EQ(appts->txtReminderID->text(), "1");
    EXPECT_EQ(appts->cmdAdd->text(), "Updat&e");
    appts->close();
}

TEST_F(CalListTest, EnterRunsFromTheDatesThroughTheViewToOk) {
    auto* w = new frmCalList;
    // With this attribute close() deletes the window, so w must not be used after it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QApplication::setActiveWindow(w);
    w->txtFromDate->setFocus();
    QTest::keyClick(w->txtFromDate, Qt::Key_Return);
    EXPECT_TRUE(w->txtToDate->hasFocus());
    QTest::keyClick(w->txtToDate, Qt::Key_Return);
    EXPECT_TRUE(w->cbo1->hasFocus());
    QTest::keyClick(w->cbo1, Qt::Key_Return);
    EXPECT_TRUE(w->cmdOK->hasFocus());
    w->close();
}

TEST_F(CalListTest, PrintOfAnEmptyListEmptiesTheTableAndStillOpensTheReport) {
    {
        // Leaves a committed row in the printing table, so an empty read further down proves that
        // the print cleared it.
        PrintingWriter old;
        old.addRow({{"t1", "stale"}});
        old.commit();
    }
    // Carries out deletions still pending for windows closed earlier. Otherwise the look-ups by
    // name below could find a leftover window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmCalList w;
    // OK was not clicked, so the grid has no rows when Print runs.
    w.cmdPrint->click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_NE(findWindow("frmPrint1"), nullptr);
    if (QWidget* p = findWindow("frmPrint1"))
        p->close();
    w.Lv1_DblClick(0);  // nothing to reopen
    EXPECT_EQ(findWindow("frmAppts"), nullptr);
}

}  // namespace
