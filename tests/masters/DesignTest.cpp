// Template register: keys, the stored file name, default flags, the three prefix searches,
// update and delete.
#include "masters/Design.h"
#include "masters/frmDesign.h"
#include "app/TypedListModel.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace hv;
using namespace hv::test;

namespace {

// The tests press the form's own buttons and then read the Design table back, so what was stored
// is checked apart from what the form shows.
class DesignTest : public CompanyTest {
protected:
    QSqlDatabase listDb() const { return Db::get(QString::fromUtf8(CompanyListDb)); }
    // Fills the form as a user would and presses Save. The kind is set before the file because
    // setChosenFile() builds the stored name from the kind current at that moment. An empty file
    // leaves the path box as it was. The tick and kind outlive a save, so both are set on each
    // call.
    static void add(frmDesign& w, const QString& title, const QString& kind, bool byDefault, const QString& file = {}) {
        w.txtDesignName->setText(title);
        w.cboTransactionType->setCurrentText(kind);
        w.chkSetDefault->setChecked(byDefault);
        w.setChosenFile(file);
        w.cmdSave->click();
    }
    // Takes the titles in row order, so a comparison checks the sorting as well as the contents.
    // Column 0 is hidden; the title is in column 1.
    static QStringList titles(frmDesign& w) {
        QStringList out;
        for (int i = 0; i < w.Lvw1Rows->rowCount(); ++i)
            out << w.Lvw1Rows->cellText(i, 1);
        return out;
    }
};

TEST_F(DesignTest, OpeningState) {
    frmDesign w;
    EXPECT_EQ(w.windowTitle(), "REPORT BULIDER TOOL");
    EXPECT_EQ(w.cboTransactionType->count(), 60);
    EXPECT_EQ(w.cboTransactionType->currentText(), "Sale");
    // Indexes 58 and 59 are the last two of the 60 kinds, so these lines pin the end of the list.
    EXPECT_EQ(w.cboTransactionType->itemText(58), "Barcode");
    EXPECT_EQ(w.cboTransactionType->itemText(59), "Quotation");
    EXPECT_EQ(w.cmdSave->text(), "&Save");
    EXPECT_TRUE(w.Lvw1->isColumnHidden(0));
}

TEST_F(DesignTest, FirstKeyIsOneAndAnEmptyTitleIsRefused) {
    frmDesign w;
    add(w, "", "Sale", false);
    // Comparing the whole message list also shows that no "added" message followed the refusal.
    EXPECT_EQ(msg->texts(), QStringList({"Fill Up Template Name"}));
    EXPECT_EQ(scalar(listDb(), "SELECT count(*) FROM Design").toInt(), 0);

    msg->clear();
    add(w, "Sale Bill A4", "Sale", true, "/home/user/templates/bill.rpt");
    EXPECT_EQ(msg->texts(), QStringList({"New Template has been Added"}));
    QVariantMap r = firstRow(listDb(), "SELECT * FROM Design");
    // The refused save left the table empty, so this first stored template gets key 1.
    EXPECT_EQ(r["DesignID"].toInt(), 1);
    EXPECT_EQ(r["DesignName"].toString(), "Sale Bill A4");
    EXPECT_EQ(r["TransactionType"].toString(), "Sale");
    EXPECT_EQ(r["SetDefault"].toString(), "Y");
    // For a Sale template the folder is dropped and the bare file name is stored.
    EXPECT_EQ(r["path"].toString(), "bill.rpt");
    // Clean empties title and file; kind and tick stay.
    EXPECT_EQ(w.txtDesignName->text(), "");
    EXPECT_EQ(w.txtPath->text(), "");
    EXPECT_TRUE(w.chkSetDefault->isChecked());
    EXPECT_EQ(w.Lvw1Rows->rowCount(), 1);
}

TEST_F(DesignTest, StoredFileNameByKind) {
    // Only the kind differs between these two calls: Barcode puts "Report" and one backslash
    // before the file name, Sale stores the name alone.
    EXPECT_EQ(DesignPathFor("/tmp/x/lbl.rpt", "Barcode"), "Report\\lbl.rpt");
    EXPECT_EQ(DesignPathFor("/tmp/x/lbl.rpt", "Sale"), "lbl.rpt");
    frmDesign w;
    w.cboTransactionType->setCurrentText("Barcode");
    w.setChosenFile("/tmp/x/lbl.rpt");
    EXPECT_EQ(w.txtPath->text(), "Report\\lbl.rpt");
    w.cboTransactionType->setCurrentText("Sale");  // changing the kind afterwards changes nothing
    EXPECT_EQ(w.txtPath->text(), "Report\\lbl.rpt");
    w.setChosenFile("");  // no file chosen: the box keeps its text
    EXPECT_EQ(w.txtPath->text(), "Report\\lbl.rpt");
}

TEST_F(DesignTest, DefaultFlagOfOneRowLeavesTheOthers) {
    frmDesign w;
    add(w, "Bill One", "Sale", true);
    add(w, "Bill Two", "Sale", true);
    add(w, "Bill Three", "Sale", false);
    // Two templates of the same kind both keep "Y": saving one as default does not untick another,
    // and neither does saving one without the tick.
    EXPECT_EQ(scalar(listDb(), "SELECT count(*) FROM Design WHERE SetDefault='Y'").toInt(), 2);
}

TEST_F(DesignTest, SearchBoxesArePrefixesAndTheDefaultSearchListsOnlyDefaults) {
    frmDesign w;
    add(w, "Sale Bill", "Sale", true);
    add(w, "Sale Slip", "Sale Slips", false);
    add(w, "Receipt A5", "Quick Receipt", true);
    add(w, "50% Copy", "Sale", false);
    // The list is ordered by title, not by key: "50% Copy" was added last and comes first.
    EXPECT_EQ(titles(w), QStringList({"50% Copy", "Receipt A5", "Sale Bill", "Sale Slip"}));

    w.txtSearch2->setText("Y");
    EXPECT_EQ(titles(w), QStringList({"Receipt A5", "Sale Bill"}));
    w.txtSearch1->setText("sale");  // letter case ignored
    // The filters combine. "Sale Slip" also has a kind starting with "sale", but it is not a
    // default, so the "Y" still in the other box keeps it out.
    EXPECT_EQ(titles(w), QStringList({"Sale Bill"}));
    w.txtSearch2->clear();
    // txtSearch1 matches the kind, not the title: "50% Copy" is listed because its kind is Sale,
    // and "Sale Slip" because "Sale Slips" begins with the same letters.
    EXPECT_EQ(titles(w), QStringList({"50% Copy", "Sale Bill", "Sale Slip"}));
    w.txtSearch->setText("50%");
    EXPECT_EQ(titles(w), QStringList({"50% Copy"}));
    w.txtSearch->setText("%");  // a typed % is a plain character
    EXPECT_EQ(titles(w), QStringList());
    // The quotes are taken as part of the typed text. No title begins with it, so the list is
    // empty instead of showing every row, and no error message appears.
    w.txtSearch->setText("x' OR '1'='1");
    EXPECT_EQ(titles(w), QStringList());
    EXPECT_TRUE(msg->texts().filter("Error").isEmpty());
}

TEST_F(DesignTest, UpdateKeepsTheKeyAndDeleteThenSaveAddsItAgain) {
    frmDesign w;
    add(w, "Sale Bill", "Sale", false, "/t/a.rpt");
    add(w, "Cheque", "Cheque", false, "/t/c.rpt");
    // Sorted by title, Cheque (key 2) is row 0 and Sale Bill (key 1) is row 1.
    const QModelIndex item = w.Lvw1Rows->index(1, 1);
    ASSERT_EQ(item.data().toString(), "Sale Bill");
    // Emitting the signal runs the form's handler without showing the window or working out a
    // mouse position.
    emit w.Lvw1->doubleClicked(item);
    EXPECT_EQ(w.cmdSave->text(), "Updat&e");
    EXPECT_EQ(w.txtDesignID->text(), "1");
    EXPECT_EQ(w.txtPath->text(), "a.rpt");

    msg->clear();
    w.cboTransactionType->setCurrentText("Sale Return");
    w.chkSetDefault->setChecked(true);
    w.cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList({"Template has been Updated"}));
    EXPECT_EQ(w.cmdSave->text(), "&Save");
    QVariantMap r = firstRow(listDb(), "SELECT * FROM Design WHERE DesignID=1");
    EXPECT_EQ(r["DesignName"].toString(), "Sale Bill");
    EXPECT_EQ(r["TransactionType"].toString(), "Sale Return");
    EXPECT_EQ(r["SetDefault"].toString(), "Y");
    // No new file was chosen, so the update writes back the name that loading put in the path box.
    EXPECT_EQ(r["path"].toString(), "a.rpt");
    EXPECT_EQ(scalar(listDb(), "SELECT count(*) FROM Design").toInt(), 2);

    // Delete the loaded template, then save it again: it comes back under the same key.
    emit w.Lvw1->doubleClicked(w.Lvw1Rows->index(1, 1));
    msg->clear();
    w.cmdDelete->click();
    // The question comes first, then the result. No answer was set beforehand, and the delete
    // still goes ahead.
    EXPECT_EQ(msg->texts(), QStringList({"Are You Sure To Delete Format\nSale Bill", "Template Delete"}));
    EXPECT_EQ(msg->records().front().title, "Bill Format");
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(scalar(listDb(), "SELECT count(*) FROM Design WHERE DesignID=1").toInt(), 0);
    EXPECT_EQ(w.Lvw1Rows->rowCount(), 1);
    EXPECT_FALSE(w.cmdDelete->isEnabled());  // the template shown is no longer stored
    // The caption stays on update because the form still holds key 1. The next Save finds no row
    // with that key and adds one under it, which is why the message reports a new template.
    EXPECT_EQ(w.cmdSave->text(), "Updat&e");
    msg->clear();
    w.cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList({"New Template has been Added"}));  // no stored template changed
    EXPECT_EQ(scalar(listDb(), "SELECT DesignName FROM Design WHERE DesignID=1").toString(), "Sale Bill");
}

TEST_F(DesignTest, DeleteWithoutATemplateInHandDoesNothing) {
    frmDesign w;
    add(w, "Sale Bill", "Sale", false);
    w.txtDesignID->clear();
    w.cmdDelete->click();
    // This one message comes from add(); Delete put neither a question nor a result after it.
    EXPECT_EQ(msg->texts(), QStringList({"New Template has been Added"}));
    // A key in the hidden box is not a template shown: Delete stays off and asks nothing.
    msg->clear();
    w.txtDesignID->setText("1");
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    // Qt's click() does nothing on a disabled button, so the handler is not reached.
    w.cmdDelete->click();
    EXPECT_TRUE(msg->texts().isEmpty());
    EXPECT_EQ(scalar(listDb(), "SELECT count(*) FROM Design").toInt(), 1);
}

TEST_F(DesignTest, UpdateAndDeleteActOnTheTemplateLoadedNotOnTheHiddenBoxText) {
    frmDesign w;
    add(w, "Sale Bill", "Sale", false, "/t/a.rpt");
    add(w, "Cheque", "Cheque", false, "/t/c.rpt");
    emit w.Lvw1->doubleClicked(w.Lvw1Rows->index(1, 1));
    ASSERT_EQ(w.txtDesignName->text(), "Sale Bill");
    EXPECT_EQ(w.txtDesignID->text(), "1");  // the hidden box shows the key held
    w.txtDesignID->setText("2");            // text put in the box points nowhere
    w.txtDesignName->setText("Sale Bill 2");
    w.cmdSave->click();
    EXPECT_EQ(scalar(listDb(), "SELECT DesignName FROM Design WHERE DesignID=1").toString(), "Sale Bill 2");
    EXPECT_EQ(scalar(listDb(), "SELECT DesignName FROM Design WHERE DesignID=2").toString(), "Cheque");

    // After the rename Cheque still sorts before "Sale Bill 2", so it is row 0 here.
    emit w.Lvw1->doubleClicked(w.Lvw1Rows->index(0, 1));
    ASSERT_EQ(w.txtDesignName->text(), "Cheque");
    // The box now names template 1 while template 2 is loaded. A delete that read the box would
    // remove the wrong row; the two counts below tell the cases apart.
    w.txtDesignID->setText("1");
    msg->clear();
    msg->answer(MsgResult::Yes);
    w.cmdDelete->click();
    EXPECT_EQ(scalar(listDb(), "SELECT count(*) FROM Design WHERE DesignID=2").toInt(), 0);
    EXPECT_EQ(scalar(listDb(), "SELECT count(*) FROM Design WHERE DesignID=1").toInt(), 1);
}

}  // namespace
