// Address labels: the rows of `Printing` for the ticked accounts and the label template shown.
#include "app/WindowHost.h"
#include "contacts/AddressBookTestUtil.h"
#include "reports/PrintingTable.h"
#include "reports/frmPrint1.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Pressing cmdLabel writes one row of Printing for each ticked account and opens frmPrint1 on the
// label template. Each test adds its accounts, opens the address book, changes ticks or data,
// presses the button, then checks the table or the message and looks for the window, where a null
// pointer means none is open.
class AddressLabelsTest : public AddressBookTest {};

TEST_F(AddressLabelsTest, TickedAccountsInListOrder) {
    add("Asha", {{"address", "1 Hill Road"}, {"city", "Pune"}, {"OT21", "27ABC"}, {"OT24", "411001"}, {"mobile", "900"}});
    add("Bala", {{"address", "2 Lake Road"}});
    add("Chand");
    exec(db(), "UPDATE Company SET CompanyName='Sai Traders', TINNo='TIN-9'");
    open();
    // With Bala out, Chand moves up to rows[1]: the printed rows follow the list and leave no gap
    // for an unticked account.
    setTick("Bala", Qt::Unchecked);
    QTest::mouseClick(book->cmdLabel, Qt::LeftButton);
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    const auto rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("t2").toString(), "Asha");
    EXPECT_EQ(rows[0].value("t3").toString(), "1 Hill Road");
    EXPECT_EQ(rows[0].value("t5").toString(), "Pune");
    EXPECT_EQ(rows[0].value("t8").toString(), "27ABC");
    EXPECT_EQ(rows[0].value("t11").toString(), "411001");
    EXPECT_EQ(rows[0].value("t9").toString(), "Sundry Debtors");
    EXPECT_EQ(rows[0].value("c1").toString(), "Sai Traders");
    EXPECT_EQ(rows[0].value("c7").toString(), "TIN-9");
    EXPECT_TRUE(rows[0].value("n1").isNull());
    EXPECT_EQ(rows[1].value("t2").toString(), "Chand");
    EXPECT_EQ(rows[1].value("t3").toString(), "") << "no address: an empty text";
    frmPrint1* p = openWindow<frmPrint1>("frmPrint1");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->templatePath().endsWith("Labels.rpt"));
}

TEST_F(AddressLabelsTest, NothingTickedStillShowsTheTemplate) {
    add("Asha");
    open();
    setTick("Asha", Qt::Unchecked);
    QTest::mouseClick(book->cmdLabel, Qt::LeftButton);
    // Zero ticked accounts give zero rows, not one blank label.
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_NE(openWindow<frmPrint1>("frmPrint1"), nullptr);
}

TEST_F(AddressLabelsTest, AccountGoneSinceTheListWasFilled) {
    const qint64 id = add("Asha");
    open();
    // The list was filled before this delete and still has Asha ticked, so the button works on an
    // account that is gone; it has to report the name and open no label window.
    exec(db(), "DELETE FROM Account WHERE AccountID=?", {id});
    QTest::mouseClick(book->cmdLabel, Qt::LeftButton);
    EXPECT_TRUE(msg->lastText().contains("The account \"Asha\" no longer exists.")) << msg->lastText().toStdString();
    EXPECT_EQ(openWindow<frmPrint1>("frmPrint1"), nullptr);
}

}  // namespace
}  // namespace hv::test
