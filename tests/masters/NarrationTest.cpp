// Standard narrations: keys, save and update, delete, loading from the list, and the
// "BANKENTRY" hand-back on closing.
#include "masters/HandBack.h"
#include "masters/Narration.h"
#include "masters/frmStdNarration.h"
#include "app/TypedListModel.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace hv;
using namespace hv::test;

namespace {

// Drives the standard narration window through its widgets and checks both what it shows and what
// the StdNarration table holds. The tests fill in a text and a kind with save(), load a stored row
// by double-clicking it through doubleClickRowOf(), and read the result from the fixture's msg
// recorder and by SQL. A loaded row turns the save button into an update and enables delete, so
// those tests save first and load next. The closing test instead counts which HandBack route runs
// for a given tag.
class NarrationTest : public CompanyTest {
protected:
    // Whether the click adds or updates depends on the window's state: after doubleClickRowOf() it
    // writes to the loaded key, otherwise it adds a row. Nothing is checked here, so the caller
    // must look at msg or the table.
    static void save(frmStdNarration& w, const QString& text, const QString& kind) {
        w.txtStdNarrationName->setText(text);
        w.cboEntry->setCurrentText(kind);
        w.cmdSave->click();
    }
    // Finds the row by the key in column 0, which the view hides, and uses column 1 for the click.
    // The signal is emitted directly, so the window need not be shown. A missing key marks the
    // test as failed but does not stop it, and the caller goes on with nothing loaded.
    static void doubleClickRowOf(frmStdNarration& w, const QString& id) {
        for (int r = 0; r < w.Lv1Rows->rowCount(); ++r) {
            if (w.Lv1Rows->cellText(r, 0) == id) {
                // Emitting the signal by hand does not move the current cell as a real
                // double-click would, so it is set first.
                w.Lv1->setCurrentIndex(w.Lv1Rows->index(r, 1));
                emit w.Lv1->doubleClicked(w.Lv1Rows->index(r, 1));
                return;
            }
        }
        ADD_FAILURE() << "no row " << id.toStdString();
    }
};

TEST_F(NarrationTest, OpeningState) {
    frmStdNarration w;
    EXPECT_EQ(w.windowTitle(), "Standard Narration");
    EXPECT_EQ(w.cboEntry->count(), 11);
    EXPECT_EQ(w.cboEntry->currentText(), "Payment");
    EXPECT_EQ(w.cboEntry->itemText(5), "Cheque / Draft / RTGS Received");
    EXPECT_EQ(w.cboEntry->itemText(10), "Draw Receipt");
    EXPECT_EQ(w.cmdSave->text(), "&Save");
    EXPECT_EQ(w.txtStdNarrationID->text(), "");
    EXPECT_TRUE(w.Lv1->isColumnHidden(0));
}

TEST_F(NarrationTest, KeysStartAtOneAndTheSameTextMayRepeat) {
    frmStdNarration w;
    save(w, "Being cash paid", "Payment");
    EXPECT_EQ(msg->texts(), QStringList({"Std. Narration has been Added"}));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    save(w, "Being cash paid", "Payment");
    // The hv:: prefix is needed because the new variable already hides the function's name inside
    // its own initializer.
    auto rows = hv::rows(db(), "SELECT StdNarrationID, StdNarrationName, Entry FROM StdNarration ORDER BY StdNarrationID");
    // Stops the test here on a wrong count, since the lines below index both rows.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["StdNarrationID"].toInt(), 1);
    EXPECT_EQ(rows[1]["StdNarrationID"].toInt(), 2);
    EXPECT_EQ(rows[1]["StdNarrationName"].toString(), "Being cash paid");
    EXPECT_EQ(w.Lv1Rows->rowCount(), 2);
    // After a save the text is emptied and the kind stays.
    EXPECT_EQ(w.txtStdNarrationName->text(), "");
    EXPECT_EQ(w.cboEntry->currentText(), "Payment");
    // The text is stored as typed, blanks and quotes included.
    save(w, "  it's ok ", "Journal");
    EXPECT_EQ(scalar(db(), "SELECT StdNarrationName FROM StdNarration WHERE StdNarrationID=3").toString(), "  it's ok ");
}

TEST_F(NarrationTest, EmptyTextIsRefused) {
    frmStdNarration w;
    save(w, "", "Payment");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Fill Up Narration Name");
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM StdNarration").toInt(), 0);
}

TEST_F(NarrationTest, UpdateKeepsTheKeyAndMovesTheKind) {
    frmStdNarration w;
    save(w, "Being rent paid", "Payment");
    save(w, "Being salary paid", "Payment");
    doubleClickRowOf(w, "1");
    EXPECT_EQ(w.txtStdNarrationID->text(), "1");
    EXPECT_EQ(w.txtStdNarrationName->text(), "Being rent paid");
    EXPECT_EQ(w.cmdSave->text(), "Updat&e");
    EXPECT_TRUE(w.cmdDelete->isEnabled());

    // Drops the two messages of the first saves, so that the list compared below holds the
    // update's message alone.
    msg->clear();
    save(w, "Being rent received", "Receipt");
    EXPECT_EQ(msg->texts(), QStringList({"Std. Narration has been Updated"}));
    EXPECT_EQ(w.cmdSave->text(), "&Save");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM StdNarration").toInt(), 2);
    QVariantMap r = firstRow(db(), "SELECT * FROM StdNarration WHERE StdNarrationID=1");
    EXPECT_EQ(r["StdNarrationName"].toString(), "Being rent received");
    EXPECT_EQ(r["Entry"].toString(), "Receipt");
    // The changed kind moves the narration from the Payment list to the Receipt list; the other
    // narration stays where it was.
    EXPECT_EQ(StdNarrationsFor(db(), "Receipt"), QStringList({"Being rent received"}));
    EXPECT_EQ(StdNarrationsFor(db(), "Payment"), QStringList({"Being salary paid"}));
}

// A narration deleted in another window while loaded here comes back under its key, told as added.
TEST_F(NarrationTest, ANarrationDeletedElsewhereIsAddedAgainAndToldSo) {
    frmStdNarration w;
    save(w, "Being rent paid", "Payment");
    doubleClickRowOf(w, "1");
    ASSERT_EQ(w.cmdSave->text(), "Updat&e");
    // Only the database row goes; the window still holds key 1 and its update caption.
    exec(db(), "DELETE FROM StdNarration WHERE StdNarrationID=1");
    msg->clear();
    save(w, "Being rent received", "Receipt");
    EXPECT_EQ(msg->texts(), QStringList({"Std. Narration has been Added"}));
    EXPECT_EQ(scalar(db(), "SELECT StdNarrationName FROM StdNarration WHERE StdNarrationID=1").toString(),
              "Being rent received");
}

TEST_F(NarrationTest, DeleteAsksAndRemovesTheLoadedNarration) {
    frmStdNarration w;
    save(w, "Being rent paid", "Payment");
    save(w, "Being fees paid", "Payment");
    EXPECT_FALSE(w.cmdDelete->isEnabled());  // nothing loaded yet
    doubleClickRowOf(w, "2");

    msg->clear();
    msg->answer(MsgResult::No);
    w.cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({"Are You Sure To Delete Std Narration\nBeing fees paid"}));
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM StdNarration").toInt(), 2);

    msg->clear();
    // No answer is set this time and the deletion goes through, so the fixture's own reply agrees
    // to the question.
    w.cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({"Are You Sure To Delete Std Narration\nBeing fees paid", "Std Narration Delete"}));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM StdNarration WHERE StdNarrationID=2").toInt(), 0);
    EXPECT_EQ(w.Lv1Rows->rowCount(), 1);
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.cmdSave->text(), "&Save");
    EXPECT_EQ(w.txtStdNarrationName->text(), "");

    // A key that no longer has a row reports no deletion.
    EXPECT_FALSE(DeleteStdNarration(db(), 2));
}

// A known kind other than the opening "Payment" is set first, so the second call must leave the
// current choice alone rather than reset or empty it.
TEST_F(NarrationTest, CallerPresetsOnlyAKindOfTheList) {
    frmStdNarration w;
    w.setEntryKind("Bank Expenses");
    EXPECT_EQ(w.cboEntry->currentText(), "Bank Expenses");
    w.setEntryKind("Draft Issued");  // the bank entry kind that is no narration kind
    EXPECT_EQ(w.cboEntry->currentText(), "Bank Expenses");
}

// One way of closing the window: the tag put in txtEntryFocus, and how often the BANKENTRY route's
// refresh must then run.
struct TagCase {
    const char* tag;
    int refreshes;
};

TEST_F(NarrationTest, ClosingUnderBankEntryRefreshesTheBankEntryList) {
    const TagCase cases[] = {{"BANKENTRY", 1}, {"PAYMENT", 0}, {"LoanEntry", 0}, {"", 0}};
    for (const TagCase& c : cases) {
        QObject bankEntry, quickEntry;
        int bank = 0, quick = 0;
        // The refresh only counts its calls, while the callback that takes a name fails the test
        // if it is ever reached.
        HandBack::setRoute("frmStdNarration", "BANKENTRY", &bankEntry, [&] { ++bank; },
                           [](const QString&) { ADD_FAILURE() << "no name is handed back"; });
        // A route exists for PAYMENT too, so its count of 0 under that tag shows that closing does
        // not call it, not merely that no route was found.
        HandBack::setRoute("frmStdNarration", "PAYMENT", &quickEntry, [&] { ++quick; });
        {
            frmStdNarration w;
            w.show();
            w.txtEntryFocus->setText(QString::fromUtf8(c.tag));
            w.close();  // nothing saved: the list is refreshed all the same
        }
        EXPECT_EQ(bank, c.refreshes) << c.tag;
        EXPECT_EQ(quick, 0) << c.tag;
        // The routes hold references to this turn's counters and objects, so they are cleared
        // before those go out of scope.
        HandBack::clearRoute("frmStdNarration", "BANKENTRY");
        HandBack::clearRoute("frmStdNarration", "PAYMENT");
    }
}

}  // namespace
