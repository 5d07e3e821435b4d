// The template window: the ten events on an empty table, the editor, the placeholder lists, the
// counters, saving, deleting and the switches, its keys, and the Help menu item that opens it.
#include "app/WindowHost.h"
#include "messaging/SmsTemplates.h"
#include "messaging/frmSMSTemplate.h"
#include "platform/Db.h"
#include "app/TypedListModel.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Exercises the SMS template window from its event list to the Material table and back. Opening an
// event fills the editor and its placeholder list, OK stores the text as a row named after the
// event, and the tick switches ON2 of that row. The window tests empty Material first, so keys can
// be counted from 1, and compare the cells on screen with the rows stored. The menu tests at the
// end open the same window inside MDIForm1, where the editor and the menu bar share the Alt keys.
// This list gives the events in the order the window must show them.
const QStringList kTplEvents = {"Account Master", "Cash Receipt", "Bank Receipt", "Cash Payment", "Bank Payment",
                                "New Case", "Old Case", "Outstanding Receivable", "Outstanding Payable", "Dues List"};

// The static helpers act on the window through its models and signals, so most tests need neither
// a shown window nor real mouse positions.
class SmsTemplateTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        exec(db(), "DELETE FROM Material");
    }
    // Capitals count in this comparison, so the name must be given as the list shows it. An
    // unknown event records a failure and gives -1, and the test goes on.
    static int rowOf(frmSMSTemplate& w, const QString& event) {
        for (int r = 0; r < w.Lv1Rows->rowCount(); ++r)
            if (w.Lv1Rows->cellText(r, frmSMSTemplate::ColEvent) == event)
                return r;
        ADD_FAILURE() << "no event " << event.toStdString();
        return -1;
    }
    static void open(frmSMSTemplate& w, const QString& event) {
        const int r = rowOf(w, event);
        // The row is made current before the signal is sent because the window opens the selected
        // row. The signal alone opens nothing when no row is selected.
        w.Lv1->setCurrentIndex(w.Lv1Rows->index(r, frmSMSTemplate::ColText));
        emit w.Lv1->doubleClicked(w.Lv1Rows->index(r, frmSMSTemplate::ColText));
    }
    static void insertPlaceholder(frmSMSTemplate& w, const QString& name) {
        // The -1 asks for all matches, so a name listed twice fails the count as a missing one
        // does. The ASSERT leaves this helper only; the calling test continues.
        const QModelIndexList found = w.LV2Rows->match(w.LV2Rows->index(0, 0), Qt::DisplayRole, name, -1,
                                                       Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w.LV2->setCurrentIndex(found[0]);
        emit w.LV2->doubleClicked(found[0]);
    }
    // The event's cells as the list shows them: text, id, template id, ticked.
    static std::tuple<QString, QString, QString, bool> shown(frmSMSTemplate& w, const QString& event) {
        const int r = rowOf(w, event);
        return {w.Lv1Rows->cellText(r, frmSMSTemplate::ColText), w.Lv1Rows->cellText(r, frmSMSTemplate::ColId),
                w.Lv1Rows->cellText(r, frmSMSTemplate::ColTemplateId), w.Lv1Rows->isTicked(r)};
    }
    // Sets the check state through the model, as a click on the box would. Events are then
    // processed so that any work queued by the tick is finished before the caller reads the table.
    static void tick(frmSMSTemplate& w, const QString& event, bool on) {
        w.Lv1Rows->setData(w.Lv1Rows->index(rowOf(w, event), frmSMSTemplate::ColEvent), on ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
        QCoreApplication::processEvents();
    }
    // Sorted by key, so index 0 is the smallest key and the newest row comes last.
    QVector<QVariantMap> stored() const {
        return hv::rows(db(), "SELECT MaterialID, MaterialName, OM1, OT1, ON2 FROM Material ORDER BY MaterialID");
    }
};

TEST_F(SmsTemplateTest, EmptyTableListsTheTenEventsInOrderUnticked) {
    frmSMSTemplate w;
    EXPECT_EQ(w.windowTitle(), "SMS Templates");
    // Material is empty, so these ten rows come from the window and not from the table. The ASSERT
    // protects the loop that indexes kTplEvents.
    ASSERT_EQ(w.Lv1Rows->rowCount(), 10);
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(w.Lv1Rows->cellText(r, 0), kTplEvents[r]);
        EXPECT_EQ(w.Lv1Rows->index(r, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked) << r;
        EXPECT_EQ(w.Lv1Rows->cellText(r, 1), "");
        EXPECT_EQ(w.Lv1Rows->cellText(r, 2), "");
    }
    QStringList heads;
    for (int c = 0; c < 4; ++c)
        heads << w.Lv1Rows->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads, QStringList({"Send SMS On", "SMS Template", "ID", "TemplateID"}));
    // The key column is hidden from the user but stays in the model, where the tests read it.
    EXPECT_TRUE(w.Lv1->isColumnHidden(frmSMSTemplate::ColId));
    EXPECT_TRUE(w.fraMessage->isHidden());
    EXPECT_EQ(w.Timer1->interval(), 100);
    EXPECT_TRUE(msg->records().empty());
}

// Follows one template through saving, listing and reopening. The first key in an empty table is
// 1.
TEST_F(SmsTemplateTest, FirstSaveTakesKeyOneAndTypedTextIsStoredAsTyped) {
    frmSMSTemplate w;
    open(w, "Cash Receipt");
    EXPECT_FALSE(w.fraMessage->isHidden());
    EXPECT_EQ(w.lblMessageType->text(), "Set SMS Template For Cash Receipt");
    EXPECT_EQ(w.txtMessageType->text(), "New");
    // Copying is offered for a stored template. After the save below the button is shown.
    EXPECT_TRUE(w.cmdSaveNew->isHidden());
    // Quotes, a semicolon, a comment marker and a line break would alter or break an SQL statement
    // built by joining strings. The text has to come back from the table character for character.
    const QString text = "Dear {Party Name}, Rs. 'O'Brien' \"paid\"; -- DROP TABLE Material;\nThanks";
    w.txtMessage->setPlainText(text);
    w.txtTemplateID->setText("T'1,\"x\"");
    w.cmdOK->click();
    ASSERT_EQ(msg->texts(), QStringList({"SMS Template Saved Sucessfully"}));
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Information);
    EXPECT_EQ(msg->records()[0].title, "");
    // QString tells empty from null: the title is given as an empty string, not left unset.
    EXPECT_FALSE(msg->records()[0].title.isNull());
    auto rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["MaterialID"].toLongLong(), 1);
    EXPECT_EQ(rows[0]["MaterialName"].toString(), "Cash Receipt");
    EXPECT_EQ(rows[0]["OM1"].toString(), text);
    EXPECT_EQ(rows[0]["OT1"].toString(), "T'1,\"x\"");
    // A save leaves the switch null. It becomes 1 or 0 once the event is ticked or unticked.
    EXPECT_TRUE(rows[0]["ON2"].isNull());
    EXPECT_TRUE(w.fraMessage->isHidden());
    // Saving clears the text box, while the close label keeps what was typed.
    EXPECT_EQ(w.txtMessage->toPlainText(), "");
    auto [shownText, id, tid, ticked] = shown(w, "Cash Receipt");
    EXPECT_EQ(id, "1");
    EXPECT_EQ(tid, "T'1,\"x\"");
    EXPECT_FALSE(ticked);
    EXPECT_TRUE(shownText.startsWith("Dear {Party Name}, Rs."));
    // The list shows the text on one line; its tool tip gives it whole.
    EXPECT_FALSE(shownText.contains('\n'));
    // The line break after "Material;" has become a space in the cell.
    EXPECT_TRUE(shownText.endsWith("Material; Thanks"));
    EXPECT_EQ(w.Lv1Rows->index(rowOf(w, "Cash Receipt"), frmSMSTemplate::ColText).data(Qt::ToolTipRole).toString(),
              text);
    // Reopened, the editor shows the whole text and works on the stored row.
    open(w, "Cash Receipt");
    // The line break is back, so the editor takes the stored text and not the flattened cell.
    EXPECT_EQ(w.txtMessage->toPlainText(), text);
    EXPECT_EQ(w.txtMessageID->text(), "1");
    EXPECT_EQ(w.txtMessageType->text(), "Update");
    EXPECT_FALSE(w.cmdSaveNew->isHidden());
}

// A template id without text is not enough. The editor stays open and keeps "T9", so the user can
// add the text and press OK again.
TEST_F(SmsTemplateTest, EmptyTextIsRefusedAndNothingIsStored) {
    frmSMSTemplate w;
    open(w, "New Case");
    w.txtTemplateID->setText("T9");
    w.cmdOK->click();
    EXPECT_EQ(msg->texts(), QStringList({"Enter Mesaage Templates"}));
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(w.fraMessage->isHidden());
    EXPECT_EQ(w.txtTemplateID->text(), "T9");
}

TEST_F(SmsTemplateTest, CountersFollowTheLength) {
    // The pairs sit on both sides of a step: the count is the length divided by 160, rounded down,
    // plus 1, and at most 10. So 159 gives 1, 160 gives 2, and 1600 would give 11 but stays at 10.
    const std::pair<int, int> cases[] = {{0, 1},    {1, 1},    {159, 1},   {160, 2},   {319, 2},  {320, 3},
                                         {479, 3},  {480, 4},  {1279, 8},  {1280, 9},  {1439, 9}, {1440, 10},
                                         {1600, 10}, {5000, 10}};
    frmSMSTemplate w;
    open(w, "Account Master");
    for (auto [length, parts] : cases) {
        w.txtMessage->setPlainText(QString(length, QLatin1Char('a')));
        EXPECT_EQ(w.lblLength->text(), QString::number(length));
        EXPECT_EQ(w.lblSMS->text(), QString::number(parts)) << length;
        // The label and the function are checked against the same number so that they cannot drift
        // apart.
        EXPECT_EQ(SmsPartCount(length), parts) << length;
    }
}

TEST_F(SmsTemplateTest, DoubleClickAppendsThePlaceholderAtTheEnd) {
    frmSMSTemplate w;
    open(w, "Bank Receipt");
    EXPECT_EQ(w.txtMessage->toPlainText(), "");
    insertPlaceholder(w, "Party Name");
    insertPlaceholder(w, "Party Name");
    EXPECT_EQ(w.txtMessage->toPlainText(), "{Party Name}{Party Name}");
    // "{Party Name}" is 12 characters with its braces, so two of them make 24. The counter follows
    // inserted text as it does typed text.
    EXPECT_EQ(w.lblLength->text(), "24");
    // With the caret at the start the name still goes at the end.
    w.txtMessage->setPlainText("Paid ");
    // Insertion at the caret would give "{Receipt Amount}Paid ".
    w.txtMessage->moveCursor(QTextCursor::Start);
    insertPlaceholder(w, "Receipt Amount");
    EXPECT_EQ(w.txtMessage->toPlainText(), "Paid {Receipt Amount}");
    // No name selected: nothing happens.
    w.LV2->setCurrentIndex({});
    w.LV2->clearSelection();
    // An invalid index is sent with the selection cleared; the text must stay as it was.
    emit w.LV2->doubleClicked({});
    EXPECT_EQ(w.txtMessage->toPlainText(), "Paid {Receipt Amount}");
}

TEST_F(SmsTemplateTest, EachEventOffersItsPlaceholderList) {
    // Related events share a size and a first name: 19 names for the four receipts and payments,
    // 29 for both cases, 20 for both outstanding events. The account master has 47 and the dues
    // list 14.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"Account Master", 47, "Account Name"}, {"Cash Receipt", 19, "Date"},   {"Bank Receipt", 19, "Date"},
        {"Cash Payment", 19, "Date"},           {"Bank Payment", 19, "Date"},   {"New Case", 29, "Case Date"},
        {"Old Case", 29, "Case Date"},          {"Outstanding Receivable", 20, "Date"},
        {"Outstanding Payable", 20, "Date"},    {"Dues List", 14, "Case Date"}};
    frmSMSTemplate w;
    // One window serves all ten events, so a list that was added to instead of replaced would show
    // too large a count from the second event on.
    for (auto [event, count, first] : cases) {
        open(w, event);
        EXPECT_EQ(w.LV2Rows->rowCount(), count) << event;
        EXPECT_EQ(w.LV2Rows->cellText(0, 0), first) << event;
        EXPECT_EQ(w.txtMaterialName->text(), event);
    }
}

// The longest name of every list shows whole in the placeholder list.
TEST_F(SmsTemplateTest, PlaceholderNamesFitTheirList) {
    frmSMSTemplate w;
    w.resize(1000, 560);
    // The window has to be on screen, because the width of the list is settled by its layout.
    ASSERT_TRUE(showActive(&w));
    for (const char* event : {"Account Master", "New Case", "Outstanding Receivable", "Dues List"}) {
        open(w, event);
        QApplication::processEvents();
        // Each name is measured in the list's own font and gets 6 pixels of margin on top of its
        // text width.
        const int room = w.LV2->viewport()->width();
        for (int i = 0; i < w.LV2Rows->rowCount(); ++i)
            EXPECT_LE(w.LV2->fontMetrics().horizontalAdvance(w.LV2Rows->cellText(i, 0)) + 6, room)
                << w.LV2Rows->cellText(i, 0).toStdString();
    }
}

TEST_F(SmsTemplateTest, SavingAStoredTemplateRewritesItsRowAndKeepsItsSwitch) {
    frmSMSTemplate w;
    open(w, "Cash Payment");
    w.txtMessage->setPlainText("first");
    w.cmdOK->click();
    // The tick comes after the save because the switch is stored in the template's row, which does
    // not exist before.
    tick(w, "Cash Payment", true);
    EXPECT_EQ(stored()[0]["ON2"].toDouble(), 1.0);
    EXPECT_TRUE(std::get<3>(shown(w, "Cash Payment")));
    open(w, "Cash Payment");
    w.txtMessage->setPlainText("second");
    w.cmdOK->click();
    auto rows = stored();
    // Still one row with key 1: the second save updates the text and leaves ON2 at 1.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["MaterialID"].toLongLong(), 1);
    EXPECT_EQ(rows[0]["OM1"].toString(), "second");
    EXPECT_EQ(rows[0]["ON2"].toDouble(), 1.0);
    EXPECT_EQ(std::get<0>(shown(w, "Cash Payment")), "second");
    EXPECT_TRUE(std::get<3>(shown(w, "Cash Payment")));
}

TEST_F(SmsTemplateTest, SwitchesStoreOneOrZeroAndAnEventWithoutRowStaysUnticked) {
    frmSMSTemplate w;
    open(w, "New Case");
    w.txtMessage->setPlainText("Case {Case No.}");
    w.cmdOK->click();
    tick(w, "New Case", true);
    EXPECT_EQ(stored()[0]["ON2"].toDouble(), 1.0);
    // Ticking also makes the row current, though the test never selected it after the save.
    EXPECT_EQ(w.Lv1->currentIndex().row(), rowOf(w, "New Case"));
    tick(w, "New Case", false);
    // Switching off writes 0 and does not return the column to null, the state of a switch never
    // used.
    ASSERT_FALSE(stored()[0]["ON2"].isNull());
    EXPECT_EQ(stored()[0]["ON2"].toDouble(), 0.0);
    EXPECT_FALSE(std::get<3>(shown(w, "New Case")));
    // Dues List has no row, so there is nowhere to store the switch: no row is created and the
    // tick is taken back.
    tick(w, "Dues List", true);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_FALSE(std::get<3>(shown(w, "Dues List")));
    // The one message comes from the save; neither switching nor the refused tick shows any.
    EXPECT_TRUE(msg->texts() == QStringList({"SMS Template Saved Sucessfully"}));
}

TEST_F(SmsTemplateTest, DeleteRemovesTheRowAndANewSaveTakesTheLargestKeyPlusOne) {
    frmSMSTemplate w;
    // Gives Account Master key 1 and Cash Receipt key 2.
    for (const char* event : {"Account Master", "Cash Receipt"}) {
        open(w, event);
        w.txtMessage->setPlainText(QString::fromUtf8(event));
        w.cmdOK->click();
    }
    // Drops the two save messages so that the next check sees the one from the deletion alone.
    msg->clear();
    open(w, "Account Master");  // key 1
    w.cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({"SMS Template Deleted"}));
    EXPECT_TRUE(w.fraMessage->isHidden());
    // The event keeps its line in the list; its text, key, template id and tick are cleared.
    EXPECT_EQ(shown(w, "Account Master"), std::make_tuple(QString(), QString(), QString(), false));
    open(w, "Account Master");
    EXPECT_EQ(w.txtMessageType->text(), "New");
    w.txtMessage->setPlainText("again");
    w.cmdOK->click();
    auto rows = stored();
    ASSERT_EQ(rows.size(), 2);
    // Key 2 is the largest left, so the new row takes 3 and the freed key 1 is not used again.
    // Sorted by key it is the second row.
    EXPECT_EQ(rows[1]["MaterialID"].toLongLong(), 3);
    EXPECT_EQ(rows[1]["MaterialName"].toString(), "Account Master");
    // Delete of an event without a row removes nothing and still reports.
    msg->clear();
    open(w, "Dues List");
    w.cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({"SMS Template Deleted"}));
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(SmsTemplateTest, TheListShowsTheFirstRowOfAnEventWhateverItsCapitals) {
    // Two rows differ from each other only in capitals, and the one with the smaller key wins. The
    // third row names no event of the window, and the fourth would match "Dues List" if its name
    // were used as a LIKE pattern.
    insertRow(db(), "Material", {{"MaterialID", 2}, {"MaterialName", "cash receipt"}, {"OM1", "lower"}, {"ON2", 1}});
    insertRow(db(), "Material", {{"MaterialID", 4}, {"MaterialName", "Cash Receipt"}, {"OM1", "second"}});
    insertRow(db(), "Material", {{"MaterialID", 7}, {"MaterialName", "Draw Receipt"}, {"OM1", "draw"}});
    insertRow(db(), "Material", {{"MaterialID", 8}, {"MaterialName", "Dues%List"}, {"OM1", "pattern"}});
    frmSMSTemplate w;
    EXPECT_EQ(w.Lv1Rows->rowCount(), 10);
    // The list shows the name with the capitals of the stored row, which is why the helper is
    // asked for it in lower case.
    EXPECT_EQ(shown(w, "cash receipt"), std::make_tuple(QString("lower"), QString("2"), QString(), true));
    EXPECT_EQ(std::get<1>(shown(w, "Dues List")), "");
    // The next key follows the largest one.
    open(w, "Account Master");
    w.txtMessage->setPlainText("x");
    w.cmdOK->click();
    // The largest key is 8, held by a row the list does not show, so the new key is 9.
    EXPECT_EQ(hv::scalar(db(), "SELECT MaterialID FROM Material WHERE MaterialName='Account Master'").toInt(), 9);
}

TEST_F(SmsTemplateTest, CloseLabelHidesTheEditorAndKeepsTheText) {
    frmSMSTemplate w;
    open(w, "Old Case");
    w.txtMessage->setPlainText("unsaved");
    QTest::mouseClick(w.lblClose, Qt::LeftButton);
    EXPECT_TRUE(w.fraMessage->isHidden());
    // Closing hides the editor without clearing it, and nothing reaches the table.
    EXPECT_EQ(w.txtMessage->toPlainText(), "unsaved");
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SmsTemplateTest, DoubleClickWithoutSelectedRowDoesNothing) {
    frmSMSTemplate w;
    w.Lv1->setCurrentIndex({});
    w.Lv1->clearSelection();
    // The signal carries a valid index, yet the editor stays hidden: the selection decides, not
    // the index sent.
    emit w.Lv1->doubleClicked(w.Lv1Rows->index(0, 0));
    EXPECT_TRUE(w.fraMessage->isHidden());
}

// ---- keys ----

TEST_F(SmsTemplateTest, KeysOpenInsertSaveDeleteAndClose) {
    // Created on the heap because Esc closes the window and WA_DeleteOnClose then deletes it. The
    // QPointer turns null when that happens.
    auto* w = new frmSMSTemplate;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmSMSTemplate> guard(w);
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->cmdOK->text(), "&OK");
    EXPECT_EQ(w->cmdDelete->text(), "De&lete");
    EXPECT_EQ(w->cmdSaveNew->text(), "&Make a Copy");
    // The first event is selected on opening: Enter opens it; X closes the editor.
    EXPECT_EQ(QApplication::focusWidget(), w->Lv1);
    pressKey(w->Lv1, Qt::Key_Return);
    ASSERT_FALSE(w->fraMessage->isHidden());
    EXPECT_EQ(w->txtMaterialName->text(), "Account Master");
    QTest::mouseClick(w->lblClose, Qt::LeftButton);
    EXPECT_TRUE(w->fraMessage->isHidden());
    // Enter on another row opens that one.
    w->Lv1->setFocus();
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(rowOf(*w, "Bank Payment"), 0));
    pressKey(w->Lv1, Qt::Key_Return);
    ASSERT_FALSE(w->fraMessage->isHidden());
    EXPECT_EQ(w->txtMaterialName->text(), "Bank Payment");
    // Opening moves the focus to the text box, so the user can type at once.
    EXPECT_EQ(QApplication::focusWidget(), w->txtMessage);
    // Typed text, then Enter on a name of the list appends it.
    QTest::keyClicks(w->txtMessage, "Paid, \"ok\" 'ty' ");
    w->LV2->setFocus();
    w->LV2->setCurrentIndex(
        w->LV2Rows->match(w->LV2Rows->index(0, 0), Qt::DisplayRole, "Party Name", 1, Qt::MatchExactly).value(0));
    // Key_Enter is the key of the number pad and Key_Return, used above, the main one; both have
    // to work.
    pressKey(w->LV2, Qt::Key_Enter);
    EXPECT_EQ(w->txtMessage->toPlainText(), "Paid, \"ok\" 'ty' {Party Name}");
    // Alt+O saves.
    w->txtMessage->setFocus();
    // The spy counts clicks of the button itself, which proves that the access key reached it.
    QSignalSpy ok(w->cmdOK, &QPushButton::clicked);
    QTest::keyClick(w->txtMessage, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(msg->lastText(), "SMS Template Saved Sucessfully");
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0]["OM1"].toString(), "Paid, \"ok\" 'ty' {Party Name}");
    // The list comes back on the saved event; Space switches it on.
    EXPECT_EQ(QApplication::focusWidget(), w->Lv1);
    // The focus and the current row return to the saved event, so the Space below acts on it
    // without a new selection.
    EXPECT_EQ(w->Lv1->currentIndex().row(), rowOf(*w, "Bank Payment"));
    pressKey(w->Lv1, Qt::Key_Space);
    EXPECT_EQ(stored()[0]["ON2"].toDouble(), 1.0);
    // Alt+L ("De&lete") deletes the row opened.
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(rowOf(*w, "Bank Payment"), 0));
    pressKey(w->Lv1, Qt::Key_Return);
    QSignalSpy del(w->cmdDelete, &QPushButton::clicked);
    QTest::keyClick(w->txtMessage, Qt::Key_L, Qt::AltModifier);
    ASSERT_EQ(del.count(), 1);
    EXPECT_EQ(msg->lastText(), "SMS Template Deleted");
    EXPECT_TRUE(stored().isEmpty());
    // Esc closes the window.
    pressKey(w->Lv1, Qt::Key_Escape);
    // Deletion on close is posted as an event, and no event loop is running here, so the posted
    // deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // Does nothing when the window is already gone, and frees it when the check above failed.
    delete guard.data();
}

// ---- the Help menu item ----

class SmsTemplateMenuTest : public CompanyTest {
protected:
    // The main window is destroyed, and deletions it may have posted are carried out, before the
    // base class takes the company down.
    void TearDown() override {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
    // A member, not a local of the test, so TearDown decides when it is destroyed, even after an
    // ASSERT has ended the test early.
    std::unique_ptr<MDIForm1> w;
};

TEST_F(SmsTemplateMenuTest, HelpItemOpensTheWindowAtTheTopLeftAfterLogin) {
    w = std::make_unique<MDIForm1>();
    QAction* item = w->item("mnusmstemplate");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "SMS Templates");
    // The whole Help menu is disabled until LoggedIn runs, so its item cannot be reached before
    // that.
    EXPECT_FALSE(w->mnuHelp->menuAction()->isEnabled());  // no company yet
    w->LoggedIn();
    EXPECT_TRUE(w->mnuHelp->menuAction()->isEnabled());
    EXPECT_TRUE(item->isEnabled());
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    item->trigger();
    auto* t = qobject_cast<frmSMSTemplate*>(findWindow("frmSMSTemplate"));
    ASSERT_NE(t, nullptr);
    // Lets the subwindow be placed before its position is read.
    QApplication::processEvents();
    // A window in an MDI area is a child of its QMdiSubWindow, so the frame's position is the one
    // to check.
    auto* frame = qobject_cast<QMdiSubWindow*>(t->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    item->trigger();  // the one window comes to the front
    EXPECT_EQ(w->mdiArea->subWindowList().size(), 1);
    // Disables the item again, the reverse of LoggedIn.
    w->Disale();
    EXPECT_FALSE(item->isEnabled());
}

// Inside the main window the editor's access keys press its buttons, and the menu bar's keys
// open its menus: Delete answers Alt+L ("De&lete"), Alt+D opens the Display menu as in every
// window.
TEST_F(SmsTemplateMenuTest, EditorAccessKeysComeBeforeTheMenus) {
    w = std::make_unique<MDIForm1>();
    w->LoggedIn();
    w->resize(1280, 800);
    ASSERT_TRUE(showActive(w.get()));
    // Stored directly with key 0, which adds a row to the empty table. The editor then opens on a
    // stored template, so the deletion has something to remove.
    SaveSmsTemplate(db(), 0, "Cash Receipt", "Paid {Receipt Amount}", "");
    w->item("mnusmstemplate")->trigger();
    auto* t = qobject_cast<frmSMSTemplate*>(findWindow("frmSMSTemplate"));
    ASSERT_NE(t, nullptr);
    QApplication::processEvents();
    // Row 1 is Cash Receipt, the second event of the list.
    t->Lv1->setCurrentIndex(t->Lv1Rows->index(1, 0));
    pressKey(t->Lv1, Qt::Key_Return);
    ASSERT_FALSE(t->fraMessage->isHidden());
    QSignalSpy del(t->cmdDelete, &QPushButton::clicked);
    QTest::keyClick(t->txtMessage, Qt::Key_D, Qt::AltModifier);
    QApplication::processEvents();
    // Alt+D must not press Delete, whose access key is L. The open popup shows where the key went
    // instead.
    EXPECT_EQ(del.count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), w->mnuDisplay);
    // An open menu takes the keyboard, so it is closed before Alt+L is sent. The loop also closes
    // a submenu if one is open.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    t->txtMessage->setFocus();
    QTest::keyClick(t->txtMessage, Qt::Key_L, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(del.count(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(msg->lastText(), "SMS Template Deleted");
    EXPECT_EQ(hv::scalar(db(), "SELECT COUNT(*) FROM Material").toInt(), 0);
    // Deleting leaves the text in the hidden editor, so an unchanged text shows that neither D nor
    // L was typed into it.
    EXPECT_EQ(t->txtMessage->toPlainText(), "Paid {Receipt Amount}");  // no letter typed
    // Alt+O with text saves at once.
    t->Lv1->setCurrentIndex(t->Lv1Rows->index(1, 0));
    pressKey(t->Lv1, Qt::Key_Return);
    // The row was deleted above, so this text belongs to a new template. The save creates the only
    // row, which is why the query below needs no condition.
    t->txtMessage->setPlainText("again");
    QTest::keyClick(t->txtMessage, Qt::Key_O, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "SMS Template Saved Sucessfully");
    EXPECT_EQ(hv::scalar(db(), "SELECT OM1 FROM Material").toString(), "again");
}

}  // namespace
