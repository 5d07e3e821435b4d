// Additional fields designer: count and captions written to Additional, formula texts and
// numeric flags carried through, a count of 0 removing the row.
#include "masters/Additional.h"
#include "masters/frmAdditional.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

// Nothing is stored until a test calls storeFive, so the same class serves the cases with and
// without a saved row.
class AdditionalTest : public CompanyTest {
protected:
    // The row says 5 but holds a sixth caption, which shows what happens to text beyond the count.
    // OT23 and OT30 lie outside the ten caption boxes, and ON3 is 2 so that a flag other than 0 or
    // 1 passes through a save.
    void storeFive() {
        insertRow(db(), "Additional",
                  {{"MasterType", "Accounts"}, {"NoOfFields", 5}, {"OT1", "Aadhaar"}, {"OT2", "Income"},
                   {"OT3", "Occupation"}, {"OT4", "Father"}, {"OT5", "Village"}, {"OT6", "Spare"},
                   {"OT23", "x"}, {"OT30", "[a]*2"}, {"ON2", 1}, {"ON3", 2}, {"ON10", 1}});
    }
    // Gives the position of the last shown row instead of a tally: with rows 1 to 5 shown, i = 4
    // is the last to set n, so the result is 5.
    static int visibleRows(frmAdditional& w) {
        int n = 0;
        for (int i = 0; i < 10; ++i) {
            // isHidden reads the widget's own flag and so works in a window that was never shown,
            // where isVisible would be false for every child. A caption box and its label must be
            // hidden or shown together.
            EXPECT_EQ(w.txtOT[i]->isHidden(), w.lblF[i]->isHidden());
            if (!w.txtOT[i]->isHidden())
                n = i + 1;
        }
        return n;
    }
};

TEST_F(AdditionalTest, NoStoredRow) {
    frmAdditional w;
    EXPECT_EQ(w.windowTitle(), "ADDITIONAL FIELDS");
    EXPECT_EQ(w.cboMasterType->count(), 1);
    EXPECT_EQ(w.cboMasterType->currentText(), "Accounts");
    // Ten caption rows allow the counts 0 to 10, hence eleven entries.
    EXPECT_EQ(w.cboNoOfFields->count(), 11);
    EXPECT_EQ(w.cboNoOfFields->currentText(), "0");
    EXPECT_EQ(visibleRows(w), 0);
    // Applying a count of 0 with nothing stored still reports success and must not create a row.
    w.cmdUpdate->click();
    EXPECT_EQ(msg->texts(), QStringList({"Additional Fields Updated"}));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Additional").toInt(), 0);
}

TEST_F(AdditionalTest, LoweringTheCountStoresItWithAllTenCaptionsAndTheHeldValues) {
    storeFive();
    frmAdditional w;
    EXPECT_EQ(w.cboNoOfFields->currentText(), "5");
    EXPECT_EQ(visibleRows(w), 5);
    EXPECT_EQ(w.txtOT[4]->text(), "Village");
    EXPECT_EQ(w.txtOT[5]->text(), "Spare");  // hidden rows keep their captions
    EXPECT_EQ(w.txtOT[0]->maxLength(), 50);

    // Lowering the count hides rows 4 and 5 but leaves their text in the boxes, which is why OT4
    // and OT5 are still expected in the saved row.
    w.cboNoOfFields->setCurrentText("3");
    EXPECT_EQ(visibleRows(w), 3);
    w.txtOT[0]->setText("Aadhaar No.");
    w.cmdUpdate->click();
    EXPECT_EQ(msg->texts(), QStringList({"Additional Fields Updated"}));
    // The qualifier is needed: the new variable's name is already in scope in its own initializer,
    // so a plain rows would mean the variable itself.
    auto rows = hv::rows(db(), "SELECT * FROM Additional");
    // Stops the test here on a wrong count, since rows[0] must not be read from an empty list.
    ASSERT_EQ(rows.size(), 1);
    QVariantMap r = rows[0];
    EXPECT_EQ(r["MasterType"].toString(), "Accounts");
    EXPECT_EQ(r["NoOfFields"].toInt(), 3);
    EXPECT_EQ(r["OT1"].toString(), "Aadhaar No.");
    EXPECT_EQ(r["OT4"].toString(), "Father");
    EXPECT_EQ(r["OT5"].toString(), "Village");
    EXPECT_EQ(r["OT6"].toString(), "Spare");
    EXPECT_EQ(r["OT10"].toString(), "");
    // These two have no box in the window, so they survive only if the window keeps them from
    // loading to saving.
    EXPECT_EQ(r["OT23"].toString(), "x");
    EXPECT_EQ(r["OT30"].toString(), "[a]*2");
    EXPECT_EQ(r["OT21"].toString(), "");
    // A flag of exactly 1 stays 1; any other value, or none, is written as 0.
    EXPECT_EQ(r["ON1"].toInt(), 0);
    EXPECT_EQ(r["ON2"].toInt(), 1);
    EXPECT_EQ(r["ON3"].toInt(), 0);
    EXPECT_EQ(r["ON10"].toInt(), 1);
    // toInt gives 0 for NULL as well, so a separate check proves that an unset flag is stored as a
    // real 0.
    EXPECT_FALSE(r["ON5"].isNull());

    // A second window has to read the database, so it shows what was saved and not what the first
    // one still holds.
    frmAdditional reopened;
    EXPECT_EQ(reopened.cboNoOfFields->currentText(), "3");
    EXPECT_EQ(reopened.txtOT[0]->text(), "Aadhaar No.");
}

TEST_F(AdditionalTest, CountZeroDeletesTheRowAndALaterApplyWritesTheHeldValuesAgain) {
    storeFive();
    frmAdditional w;
    w.cboNoOfFields->setCurrentText("0");
    w.cmdUpdate->click();
    EXPECT_EQ(msg->texts(), QStringList({"Additional Fields Updated"}));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Additional").toInt(), 0);

    // The table is empty by now, so the texts and flags of the next row can come only from what
    // the window loaded before the delete.
    w.cboNoOfFields->setCurrentText("4");
    w.cmdUpdate->click();
    QVariantMap r = firstRow(db(), "SELECT * FROM Additional");
    EXPECT_EQ(r["NoOfFields"].toInt(), 4);
    EXPECT_EQ(r["OT23"].toString(), "x");
    EXPECT_EQ(r["ON2"].toInt(), 1);
    EXPECT_EQ(r["OT1"].toString(), "Aadhaar");
}

TEST_F(AdditionalTest, ApplyReplacesRowsOfTheMasterTypeWhateverTheirLetterCase) {
    storeFive();
    insertRow(db(), "Additional", {{"MasterType", "ACCOUNTS"}, {"NoOfFields", 2}});
    insertRow(db(), "Additional", {{"MasterType", "Items"}, {"NoOfFields", 1}});
    AdditionalFields f;
    f.NoOfFields = 2;
    // Three rows exist before the call. Both spellings of Accounts go, one new row is written and
    // Items stays, which leaves 2.
    ApplyAdditionalFields(db(), "Accounts", f);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Additional").toInt(), 2);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Additional WHERE MasterType='Items'").toInt(), 1);
}

TEST_F(AdditionalTest, FailedApplyKeepsTheStoredRow) {
    storeFive();
    // Set after storeFive, whose own insert it would otherwise stop. The save then fails while
    // writing the new row, and the old count of 5 must still be there.
    exec(db(), "CREATE TRIGGER failAdd BEFORE INSERT ON Additional BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmAdditional w;
    w.cboNoOfFields->setCurrentText("2");
    w.cmdUpdate->click();
    // One record means the error box alone, without the success message after it.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error "));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_EQ(scalar(db(), "SELECT NoOfFields FROM Additional").toInt(), 5);
}

TEST_F(AdditionalTest, KeyInTheMasterTypeListReloadsTheStoredRow) {
    storeFive();
    frmAdditional w;
    w.show();
    w.cboNoOfFields->setCurrentText("8");
    w.txtOT[0]->setText("changed");
    // The list has a single entry, so Down cannot change the selection; the reload has to come
    // from the key press itself.
    QTest::keyClick(w.cboMasterType, Qt::Key_Down);
    EXPECT_EQ(w.cboNoOfFields->currentText(), "5");
    EXPECT_EQ(w.txtOT[0]->text(), "Aadhaar");
    EXPECT_EQ(visibleRows(w), 5);
}

TEST_F(AdditionalTest, EnterWalksTheShownCaptions) {
    frmAdditional w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Keyboard focus is given only within an active window, so the focus checks below would mean
    // nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cboNoOfFields->setFocus();
    QTest::keyClick(w.cboNoOfFields, Qt::Key_Return);  // count 0: the focus stays
    EXPECT_EQ(QApplication::focusWidget(), w.cboNoOfFields);
    // With two rows shown, Enter goes from the first box to the second and then to the button,
    // passing over the eight hidden boxes.
    w.cboNoOfFields->setCurrentText("2");
    QTest::keyClick(w.cboNoOfFields, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtOT[0]);
    QTest::keyClick(w.txtOT[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtOT[1]);
    QTest::keyClick(w.txtOT[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdUpdate);
    EXPECT_TRUE(msg->records().empty());  // Enter does not apply
}

}  // namespace
