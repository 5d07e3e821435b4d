// Company options: what the window reads and writes of Options, and that the other columns
// of the row are left as they are.
#include "app/CompanyOptions.h"
#include "masters/frmOptions.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace hv;
using namespace hv::test;

namespace {

// Drives the company options window against the fixture's database: values go into the Options
// table by SQL, a window is opened on them, its boxes are typed in or clicked, and cmdApply writes
// them back for the test to read by SQL. The columns concerned are BillFooter4, ON30 and OT78.
// Where SQL changes ON30 or OT78 first, refreshCompanyOptions runs before the window is built, so
// that the boxes show the new values. The last test leaves the window out and calls the store and
// read functions directly.
class OptionsTest : public CompanyTest {
protected:
    QVariantMap optionsRow() { return firstRow(db(), "SELECT * FROM Options"); }
};

TEST_F(OptionsTest, ApplyWritesTheThreeColumnsAndKeepsTheRest) {
    exec(db(), "UPDATE Options SET OT15='Show Current Date', OM1='http://gw/?k=1', OT33='Y', YN3='1', ON19=1");
    // Taken after the UPDATE, so the columns set there hold real values and an Apply that blanked
    // them would show in the comparison below.
    QVariantMap before = optionsRow();
    {
        frmOptions w;
        EXPECT_EQ(w.windowTitle(), "OPTIONS");
        EXPECT_EQ(w.txtBillFooter4->text(), "");
        EXPECT_FALSE(w.chkDraw->isChecked());
        EXPECT_FALSE(w.chkAgentinQuickReceipt->isChecked());
        w.txtBillFooter4->setText(" Husband's Name ");
        w.chkDraw->click();
        w.cmdApply->click();
        EXPECT_EQ(msg->texts(), QStringList({"Options Updated"}));
        EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    }
    QVariantMap after = optionsRow();
    EXPECT_EQ(after["BillFooter4"].toString(), " Husband's Name ");  // as typed
    EXPECT_EQ(after["ON30"].toInt(), 1);
    EXPECT_EQ(after["OT78"].toString(), "N");
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // These three are what Apply writes; every other column of the row must come back with the
        // value it had.
        if (it.key() == "BillFooter4" || it.key() == "ON30" || it.key() == "OT78")
            continue;
        EXPECT_EQ(after[it.key()], it.value()) << it.key().toStdString();
    }
    // Read back by a window opened afterwards.
    frmOptions again;
    EXPECT_EQ(again.txtBillFooter4->text(), " Husband's Name ");
    EXPECT_TRUE(again.chkDraw->isChecked());
    EXPECT_FALSE(again.chkAgentinQuickReceipt->isChecked());
}

// One pair of stored values and the box states they lead to; a nullptr is bound as SQL NULL, not
// as an empty text.
struct StoredCase {
    const char* on30;  // nullptr: empty
    const char* ot78;  // nullptr: empty
    Qt::CheckState draw;
    bool agent;
};

TEST_F(OptionsTest, StoredValuesAsTheWindowShowsThem) {
    // ON30 maps by its number: 0 or null is unticked, 1 ticked, 2 partly ticked. OT78 must equal
    // "Y" exactly, so "YES" leaves its box unticked just as "y" does.
    const StoredCase cases[] = {
        {"1", "Y", Qt::Checked, true},
        {"0", "N", Qt::Unchecked, false},
        {nullptr, nullptr, Qt::Unchecked, false},
        {"0", "y", Qt::Unchecked, false},  // only "Y" ticks the agent box
        {"2", "YES", Qt::PartiallyChecked, false},
    };
    for (const StoredCase& c : cases) {
        exec(db(), "UPDATE Options SET ON30=?, OT78=?",
             {c.on30 ? QVariant(QString::fromUtf8(c.on30)) : QVariant(), c.ot78 ? QVariant(QString::fromUtf8(c.ot78)) : QVariant()});
        refreshCompanyOptions();
        frmOptions w;
        EXPECT_EQ(w.chkDraw->checkState(), c.draw) << (c.on30 ? c.on30 : "null");
        EXPECT_EQ(w.chkAgentinQuickReceipt->isChecked(), c.agent) << (c.ot78 ? c.ot78 : "null");
    }
}

TEST_F(OptionsTest, LowerCaseAgentValueIsWrittenBackAsN) {
    exec(db(), "UPDATE Options SET OT78='y', ON30=1");
    refreshCompanyOptions();
    frmOptions w;
    // Nothing was clicked, yet OT78 changes: 'y' showed as an unticked box, and Apply writes what
    // the box shows.
    w.cmdApply->click();
    EXPECT_EQ(scalar(db(), "SELECT OT78 FROM Options").toString(), "N");
    EXPECT_EQ(scalar(db(), "SELECT ON30 FROM Options").toInt(), 1);
    w.chkAgentinQuickReceipt->click();
    w.chkDraw->click();
    w.cmdApply->click();
    EXPECT_EQ(scalar(db(), "SELECT OT78 FROM Options").toString(), "Y");
    EXPECT_EQ(scalar(db(), "SELECT ON30 FROM Options").toInt(), 0);
}

TEST_F(OptionsTest, ADrawSwitchTheWindowDoesNotWriteIsKeptUntilClicked) {
    exec(db(), "UPDATE Options SET ON30=2");
    refreshCompanyOptions();
    frmOptions w;
    // The untouched 2 must survive; reducing the partly ticked box to yes or no would store 1 or
    // 0.
    w.cmdApply->click();
    EXPECT_EQ(scalar(db(), "SELECT ON30 FROM Options").toInt(), 2);
    w.chkDraw->click();  // a click makes it a plain tick
    EXPECT_EQ(w.chkDraw->checkState(), Qt::Checked);
    w.cmdApply->click();
    EXPECT_EQ(scalar(db(), "SELECT ON30 FROM Options").toInt(), 1);
    w.chkDraw->click();
    EXPECT_EQ(w.chkDraw->checkState(), Qt::Unchecked);
}

TEST_F(OptionsTest, ApplySetsEveryRow) {
    // A second row, so that the count of 2 below proves the store is not limited to one row.
    exec(db(), "INSERT INTO Options (OT15) VALUES ('Show Max Date')");
    CompanyOptions o;
    o.printNameCaption = "Guardian";
    o.drawScheme = 1;
    o.agentInQuickEntry = "Y";
    storeOptionsWindowFields(o);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Options WHERE BillFooter4='Guardian' AND ON30=1 AND OT78='Y'").toInt(), 2);
    CompanyOptions read = readCompanyOptions(db());
    EXPECT_EQ(read.printNameCaption, "Guardian");
    EXPECT_EQ(read.agentInQuickEntry, "Y");
}

}  // namespace
