// The address book's export and import frames used as the user uses them.
#include "app/Helpers.h"
#include "app/Rights.h"
#include "contacts/AccountSheet.h"
#include "contacts/AddressBookTestUtil.h"
#include "platform/Xlsx.h"
#include "platform/XlsxReader.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class AddressBookExchangeTest : public AddressBookTest {
protected:
    void SetUp() override {
        AddressBookTest::SetUp();
        qputenv("HALVANE_NO_OPEN", "1");
    }
    void TearDown() override {
        frmAddressBook::setExcelFileChooser({});
        AddressBookTest::TearDown();
    }
    void click(const char* name) {
        auto* b = book->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    template <class T>
    T* child(const char* name) {
        T* w = book->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Asha alone in the books at 10.00 Dr; the account sheet of Asha at 25.00 Dr and the new Ravi and
    // Sunil, and the bill sheet of a bill of 40.00 Dr for Asha.
    void twoSheets() {
        const qint64 asha = add("Asha", {{"OpBal", 25}, {"DC", "D"}, {"OpBal1", 25}});
        add("Ravi");
        add("Sunil");
        accounts = dir.filePath("accounts.xlsx");
        exportAccountSheet(accounts, std::nullopt, SheetBalance::Opening);
        exec(db(), "DELETE FROM Account WHERE AccountID <> ?", {asha});
        exec(db(), "UPDATE Account SET OpBal = 10, OpBal1 = 10 WHERE AccountID = ?", {asha});
        bills = dir.filePath("bills.xlsx");
        XlsxWriter writer(bills);
        writer.addSheet();
        int c = 0;  // the writer counts from 0: this is row 1
        for (const char* text : {"Asha", "Sale", "New Ref", "B-1", "", "", "40", "D"})
            writer.writeText(0, c++, QString::fromUtf8(text));
        writer.close();
    }
    // The accounts' names, Asha's signed opening and the count of references.
    QStringList stored() {
        return QStringList{scalar(db(), "SELECT group_concat(AccountName, ',') FROM Account").toString(),
                           scalar(db(), "SELECT OpBal1 FROM Account WHERE AccountName = 'Asha'").toString(),
                           scalar(db(), "SELECT COUNT(*) FROM Ref").toString()};
    }

    QTemporaryDir dir;
    QString accounts, bills;
};

TEST_F(AddressBookExchangeTest, ExportOfTickedRowsFollowsTheListOrder) {
    add("Asha", {{"OpBal", 10}, {"DC", "D"}, {"OpBal1", 10}});
    add("Bala");
    add("Chand", {{"OpBal", 30}, {"DC", "C"}, {"OpBal1", -30}});
    open();
    EXPECT_FALSE(child<QFrame>("fraExport")->isVisible());
    click("cmdExport");
    ASSERT_TRUE(child<QFrame>("fraExport")->isVisible());
    EXPECT_TRUE(child<QRadioButton>("optAll")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("optOpening")->isChecked());
    setTick("Bala", Qt::Unchecked);
    child<QRadioButton>("optSelected")->setChecked(true);
    click("cmdExportData");
    // the only word of the export is where the workbook went
    EXPECT_EQ(msg->texts(), QStringList{exportedFileText(book->lastExportPath())});
    const XlsxSheet sheet = readFirstSheet(book->lastExportPath());
    EXPECT_EQ(sheet.usedRows(), 3);
    EXPECT_EQ(sheet.cell(2, 1).toText(), "Asha");
    EXPECT_EQ(sheet.cell(3, 1).toText(), "Chand");
    EXPECT_EQ(sheet.cell(3, 3).toText(), "30");
    EXPECT_EQ(sheet.cell(3, 4).toText(), "C");
    EXPECT_TRUE(child<QFrame>("fraExport")->isVisible()) << "the frame stays open";
    ASSERT_TRUE(activateWindow(book.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(child<QFrame>("fraExport")->isVisible());
    EXPECT_TRUE(book->isVisible());
}

TEST_F(AddressBookExchangeTest, ImportFrameCountsRowsAndImports) {
    add("Asha", {{"OpBal", 10}, {"DC", "D"}, {"OpBal1", 10}});
    const QString path = dir.filePath("accounts.xlsx");
    exportAccountSheet(path, std::nullopt, SheetBalance::Opening);
    exec(db(), "DELETE FROM Account");
    open();
    EXPECT_TRUE(names().isEmpty());
    click("cmdImport");
    ASSERT_TRUE(child<QFrame>("fraImport")->isVisible());

    // An empty count box.
    click("cmdImportData");
    EXPECT_EQ(msg->lastText(), "Enter No. of record");
    child<QLineEdit>("txtNoofRecords")->setText("0");
    click("cmdImportData");
    EXPECT_EQ(msg->lastText(), "The No. of Records must be a whole number from 1 to 1048576.");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 0);

    frmAddressBook::setExcelFileChooser([&](QWidget*, const QString& title, const QString&) {
        EXPECT_EQ(title, "Select Only Excel File");
        return path;
    });
    click("cmdSelectExcelFile");
    EXPECT_EQ(child<QLineEdit>("txtPath")->text(), path);
    EXPECT_EQ(child<QLineEdit>("txtNoofRecords")->text(), "1") << "the rows of data, not the header";
    click("cmdImportData");
    EXPECT_EQ(msg->lastText(), "1 records sucessfully fetched");
    EXPECT_FALSE(child<QFrame>("fraImport")->isVisible());
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT OpBal1 FROM Account WHERE AccountName='Asha'").toDouble(), 10);
    EXPECT_EQ(names(), QStringList{"Asha"}) << "the list shows what the import wrote";

    // Again: the account is in the books and is listed with its row, not made twice.
    click("cmdImport");
    click("cmdImportData");
    EXPECT_EQ(msg->lastText(), "0 records sucessfully fetched\n\nNot imported:\nRow 2: \"Asha\" is already in the "
                               "books; not imported. Its opening balance on the sheet (10.00 D) was not taken.");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 1);
}

// A group the books lack is asked about, naming the row: No imports nothing; Yes asks for the
// group to make it under, from the list of groups, and cancelling that pick imports nothing.
TEST_F(AddressBookExchangeTest, AnUnknownGroupIsAskedAboutAndMadeUnderTheGroupPicked) {
    add("Asha", {{"OpBal", 10}, {"DC", "D"}, {"OpBal1", 10}, {"AccountsGroupName", "Field Staff"}});
    const QString path = dir.filePath("accounts.xlsx");
    exportAccountSheet(path, std::nullopt, SheetBalance::Opening);
    exec(db(), "DELETE FROM Account");
    open();
    click("cmdImport");
    child<QLineEdit>("txtPath")->setText(path);
    child<QLineEdit>("txtNoofRecords")->setText("1");
    const QString question =
        QStringLiteral("Row 2 names the group \"Field Staff\", which is not in the books.\nCreate it as a new group?");
    const QString refused = QStringLiteral("Row 2 of the sheet: the group \"Field Staff\" of the account \"Asha\" is "
                                           "not in the books.\nNothing was imported.");
    const QString pick = QStringLiteral("Row 2: choose the group under which the new group \"Field Staff\" is made.");

    msg->answer(MsgResult::No);
    click("cmdImportData");
    EXPECT_EQ(msg->texts(), (QStringList{question, refused}));

    msg->clear();
    msg->answer(MsgResult::Yes);
    msg->answerInput(std::nullopt);
    click("cmdImportData");
    EXPECT_EQ(msg->texts(), (QStringList{question, pick, refused}));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupName='Field Staff'").toInt(), 0);

    msg->clear();
    msg->answer(MsgResult::Yes);
    msg->answerInput(QStringLiteral("Current Assets"));
    click("cmdImportData");
    ASSERT_EQ(msg->records().size(), 3u);
    EXPECT_EQ(msg->records()[1].text, pick);
    EXPECT_TRUE(msg->records()[1].items.contains("Current Assets"));
    EXPECT_TRUE(msg->records()[1].items.contains("Sundry Debtors"));
    EXPECT_EQ(msg->lastText(), "1 records sucessfully fetched");
    const auto group = firstRow(db(), "SELECT * FROM AccountsGroup WHERE AccountsGroupName='Field Staff'");
    EXPECT_EQ(group.value("PrimaryGroup").toString(), "N");
    EXPECT_EQ(group.value("UnderGroupID").toInt(), 6);
    EXPECT_EQ(group.value("UnderGroup").toString(), "Current Assets");
    const auto asha = firstRow(db(), "SELECT * FROM Account WHERE AccountName='Asha'");
    EXPECT_EQ(asha.value("AccountsGroupID"), group.value("AccountsGroupID"));
    EXPECT_EQ(asha.value("UnderGroupID").toInt(), 6);
    EXPECT_EQ(asha.value("UnderGroupName").toString(), "Current Assets");
}

TEST_F(AddressBookExchangeTest, ReferenceImportNeedsACountAndReportsIt) {
    add("Asha", {{"OpBal", 10}, {"DC", "D"}, {"OpBal1", 10}});
    open();
    click("cmdImport");
    child<QRadioButton>("OptBillByBill")->setChecked(true);
    click("cmdImportData");
    EXPECT_EQ(msg->lastText(), "Enter No. of  Row No. of Entries");

    // A workbook that cannot be read: the error box, nothing written.
    child<QLineEdit>("txtNoofRecords")->setText("1");
    child<QLineEdit>("txtPath")->setText(dir.filePath("none.xlsx"));
    click("cmdImportData");
    EXPECT_TRUE(msg->lastText().contains("none.xlsx")) << msg->lastText().toStdString();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref").toInt(), 0);
}

// The address book opens to read for a clerk of Accounts Master View alone: no sheet makes or
// changes an account for him. Each import asks Add for an account it makes and Modify for one it
// changes, before writing or asking anything, and a sheet refused writes nothing. With Add alone
// the new accounts come in and an overwrite is still refused.
TEST_F(AddressBookExchangeTest, ImportsAskAddForWhatTheyMakeAndModifyForWhatTheyChange) {
    twoSheets();
    const QStringList before = stored();
    ASSERT_EQ(before, (QStringList{"Asha", "10", "0"}));

    struct Run {
        const char* what;
        bool overwrite, billByBill;
        QString refusal;
    };
    const QString nothing = QStringLiteral("\nNothing was imported.");
    const Run runs[] = {
        {"new accounts", false, false,
         "Row 3 of the sheet: the account \"Ravi\" would be made. " + noRightText(RightsArea::Accounts, Right::Add) +
             nothing},
        {"overwrite", true, false,
         "Row 2 of the sheet: the account \"Asha\" would be overwritten. " +
             noRightText(RightsArea::Accounts, Right::Modify) + nothing},
        {"bill by bill", false, true,
         "Row 1 of the sheet: the opening of the account \"Asha\" would change. " +
             noRightText(RightsArea::Accounts, Right::Modify) + nothing},
    };
    LoginWithOnly({{RightsArea::Accounts, Right::View}}, {"Masters Menu"});
    open();
    click("cmdImport");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        child<QLineEdit>("txtPath")->setText(run.billByBill ? bills : accounts);
        child<QLineEdit>("txtNoofRecords")->setText("3");
        child<QRadioButton>(run.overwrite ? "optOverwrite" : "optNew")->setChecked(true);
        child<QRadioButton>(run.billByBill ? "OptBillByBill" : "OptOnlyAccount")->setChecked(true);
        msg->clear();
        click("cmdImportData");
        EXPECT_EQ(msg->texts(), QStringList{run.refusal});
        EXPECT_EQ(stored(), before);
    }

    // Add without Modify: the new accounts come in, Asha is listed as in the books; her overwrite
    // is still refused, and Ravi and Sunil are not touched by it.
    LoginWithOnly({{RightsArea::Accounts, Right::View}, {RightsArea::Accounts, Right::Add}}, {"Masters Menu"});
    child<QLineEdit>("txtPath")->setText(accounts);
    child<QRadioButton>("OptOnlyAccount")->setChecked(true);
    child<QRadioButton>("optNew")->setChecked(true);
    msg->clear();
    click("cmdImportData");
    EXPECT_TRUE(msg->lastText().startsWith("2 records sucessfully fetched")) << msg->lastText().toStdString();
    EXPECT_EQ(stored(), (QStringList{"Asha,Ravi,Sunil", "10", "0"}));
    click("cmdImport");
    child<QRadioButton>("optOverwrite")->setChecked(true);
    msg->clear();
    click("cmdImportData");
    EXPECT_EQ(msg->texts(), QStringList{runs[1].refusal});
    EXPECT_EQ(stored(), (QStringList{"Asha,Ravi,Sunil", "10", "0"}));
}

// A right granted without its neighbour opens nothing the neighbour guards: a clerk with View and
// Modify of Accounts Master but no Add is refused the account sheet that would make Ravi and Sunil,
// the books unchanged, while the bill sheet moves Asha's opening by her bill (10 + 40 = 50.00 Dr); a
// clerk with View and Add but no Modify is refused the bill sheet.
TEST_F(AddressBookExchangeTest, EachImportAsksItsOwnRightNotTheOneBesideIt) {
    twoSheets();
    const QStringList before = stored();
    ASSERT_EQ(before, (QStringList{"Asha", "10", "0"}));
    const QString nothing = QStringLiteral("\nNothing was imported.");
    struct Run {
        const char* what;
        Right granted;  // besides View
        bool billByBill;
        QString refusal;  // empty: imported
        QStringList after;
    };
    const Run runs[] = {
        {"Modify without Add, new accounts", Right::Modify, false,
         "Row 3 of the sheet: the account \"Ravi\" would be made. " + noRightText(RightsArea::Accounts, Right::Add) +
             nothing,
         before},
        {"Add without Modify, bill by bill", Right::Add, true,
         "Row 1 of the sheet: the opening of the account \"Asha\" would change. " +
             noRightText(RightsArea::Accounts, Right::Modify) + nothing,
         before},
        {"Modify without Add, bill by bill", Right::Modify, true, "", {"Asha", "50", "1"}},
    };
    open();
    click("cmdImport");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        LoginWithOnly({{RightsArea::Accounts, Right::View}, {RightsArea::Accounts, run.granted}}, {"Masters Menu"});
        child<QLineEdit>("txtPath")->setText(run.billByBill ? bills : accounts);
        child<QLineEdit>("txtNoofRecords")->setText("3");
        child<QRadioButton>("optNew")->setChecked(true);
        child<QRadioButton>(run.billByBill ? "OptBillByBill" : "OptOnlyAccount")->setChecked(true);
        msg->clear();
        click("cmdImportData");
        if (run.refusal.isEmpty())
            EXPECT_TRUE(msg->lastText().endsWith("records sucessfully fetched")) << msg->texts().join("|").toStdString();
        else
            EXPECT_EQ(msg->texts(), QStringList{run.refusal});
        EXPECT_EQ(stored(), run.after);
    }
    EXPECT_EQ(scalar(db(), "SELECT DC || ' ' || printf('%.2f', OpBal) FROM Account WHERE AccountName = 'Asha'").toString(),
              "D 50.00");
}

}  // namespace
}  // namespace hv::test
