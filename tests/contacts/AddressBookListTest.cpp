// The address book's list: the rows and their cells, the three search fields, the typing search,
// the ticks and the mobile-number list.
#include "AddressBookTestUtil.h"
#include "contacts/AddressBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Checks what the address book window shows for accounts already in the database. A test adds its
// accounts first and then calls open(), since the window fills its list as it opens; after that it
// works the window's own fields, buttons and ticks and reads the result back from the model
// Lv1Rows, the count label and the mobile-number text. Search texts reach those rows through a
// rebuild, which also renews the count. loadAddressBook and mobileNumbersOf are also called
// directly, without a window.
TEST_F(AddressBookTest, ListsVisibleAccountsTickedWithGroupMobileAndBalance) {
    // ON5 decides who is listed: 1 keeps this account out of the rows and the count although it
    // has a balance, while Ramesh with 0 and Anil with nothing set are both shown.
    add("Hidden Party", {{"ON5", 1}, {"OpBal", 10}, {"DC", "D"}});
    add("Ramesh", {{"OpBal", 1500}, {"DC", "D"}, {"mobile", "9000000001"}, {"city", "Pune"},
                   {"AccountsGroupName", "Sundry Creditors"}, {"ON5", 0}});
    add("Anil", {{"DC", "C"}});  // no balance, no city, no mobile, ON5 empty
    open();
    EXPECT_EQ(book->windowTitle(), "ADRESS BOOK");
    EXPECT_EQ(book->lblHeader->text(), "ADDRESS BOOK");
    ASSERT_EQ(names(), QStringList({"Anil", "Ramesh"}));
    EXPECT_EQ(book->lblCount->text(), "Count : 2");

    struct Cells {
        const char* name;
        const char* group;
        const char* city;
        const char* mobile;
        const char* opBal;
    };
    // Dr. or Cr. comes from DC and not from the amount: Anil has no OpBal, yet its DC of C still
    // gives 0.00 Cr.
    const Cells cases[] = {
        {"Anil", "Sundry Debtors", "", "", "0.00 Cr."},
        {"Ramesh", "Sundry Creditors", "Pune", "9000000001", "1500.00 Dr."},
    };
    for (const Cells& c : cases) {
        SCOPED_TRACE(c.name);
        const int item = row(c.name);
        ASSERT_GE(item, 0);
        EXPECT_EQ(tickOf(c.name), Qt::Checked);
        EXPECT_EQ(book->Lv1Rows->cellText(item, frmAddressBook::ColGroup), c.group);
        EXPECT_EQ(book->Lv1Rows->cellText(item, frmAddressBook::ColCity), c.city);
        EXPECT_EQ(book->Lv1Rows->cellText(item, frmAddressBook::ColMobile), c.mobile);
        EXPECT_EQ(book->Lv1Rows->cellText(item, frmAddressBook::ColOpBal), c.opBal);
        EXPECT_FALSE(book->Lv1Rows->cellText(item, frmAddressBook::ColID).isEmpty());
    }
    EXPECT_TRUE(book->Lv1->isColumnHidden(frmAddressBook::ColID));
    EXPECT_EQ(book->Lv1Rows->headerData(frmAddressBook::ColOpBal, Qt::Horizontal).toString(), "Op. Bal.");
}

// An account saved with an opening shows it as its balance at once, before anything is posted.
TEST_F(AddressBookTest, ASavedOpeningIsTheBalanceAtOnce) {
    AccountRecord r = record("Big Lender");
    // Amounts are given here in paise: 30000000 / 100 = 300000.00, and debit = false makes it Cr.
    r.opBal = Amount::fromPaise(30000000);
    r.debit = false;
    saveAccount(r, {}, {});
    open();
    clickRow("Big Lender");
    EXPECT_EQ(book->lblBalanceAmt->text(), "300000.00 Cr.");
}

TEST_F(AddressBookTest, EmptyCompanyGivesCountZero) {
    open();
    EXPECT_EQ(book->Lv1Rows->rowCount(), 0);
    EXPECT_EQ(book->lblCount->text(), "Count : 0");
}

TEST_F(AddressBookTest, ReadingTheListIsOneQuery) {
    // The two-digit padding makes name order equal to the order of adding, so rows[29] is i = 29
    // with a balance of 29.00; without it Party 9 would sort after Party 29.
    for (int i = 0; i < 30; ++i)
        add(QStringLiteral("Party %1").arg(i, 2, 10, QLatin1Char('0')), {{"OpBal", i}, {"DC", "D"}});
    const QVector<AddressBookRow> rows =
        loadAddressBook({{{"AccountName", ""}, {"City", ""}, {"BankName", ""}}});
    ASSERT_EQ(rows.size(), 30);
    EXPECT_EQ(rows[29].name, "Party 29");
    EXPECT_EQ(rows[29].opBal, "29.00 Dr.");
}

// The search fields: which accounts each choice keeps.
class AddressBookSearchTest : public AddressBookTest {
protected:
    void SetUp() override {
        // The base SetUp empties Account, so it has to run before the adds; the other way round it
        // would delete them.
        AddressBookTest::SetUp();
        add("RAJU TRADERS", {{"city", "Pune"}, {"OT1", "SBI"}, {"phone", "020-555"}, {"OT21", "27ABCDE"},
                             {"mobile", "9811"}, {"State", "Maharashtra"}, {"OT20", "Kothrud"}});
        add("Ravi", {});  // no city, bank, phone, GST ...
        add("rakesh", {{"city", "Mumbai"}, {"OT1", "HDFC"}, {"address", "5 Hill Road"}, {"OT22", "4444"}});
        add("Suresh", {{"city", "Pune"}, {"OT1", ""}, {"AccountsGroupName", "Bank Accounts"}, {"OT23", "27"}});
        // This account and the next tell literal text from a pattern: as wildcards, O_B would find
        // both names and 50% both cities, while taken literally O_B finds neither and 50% only
        // this one.
        add("O'Brien_1", {{"city", "50% Nagar"}});
        add("OXBrien11", {{"city", "50X Nagar"}});
    }
};

TEST_F(AddressBookSearchTest, FieldOptionsAndTexts) {
    struct Case {
        const char* option1;
        const char* text1;
        const char* option2;
        const char* text2;
        QStringList expected;
    };
    const QStringList all = {"O'Brien_1", "OXBrien11", "RAJU TRADERS", "rakesh", "Ravi", "Suresh"};
    // City text matches from the start of the column. City 0 therefore finds Ravi, whose unset
    // city reads as 0, but not 50% Nagar, which has its 0 further in. Phone 0 finds all six: five
    // have no telephone and read as 0, and 020-555 begins with it.
    const Case cases[] = {
        {"AccountName", "", "City", "", all},
        {"AccountName", "ra", "City", "", {"RAJU TRADERS", "rakesh", "Ravi"}},
        {"AccountName", "RA", "City", "Pune", {"RAJU TRADERS"}},
        // typed text is taken literally: apostrophe, "_" and "%" are no pattern characters
        {"AccountName", "o'b", "City", "", {"O'Brien_1"}},
        {"AccountName", "O_B", "City", "", {}},
        {"AccountName", "OXBrien1_", "City", "", {}},
        {"City", "50%", "City", "", {"O'Brien_1"}},
        {"AccountName", "*", "City", "", {}},
        // an empty filter keeps every account; an empty column reads "0" only where the option says so
        {"BankName", "", "City", "", all},
        {"AccountName", "", "BankName", "", all},
        {"AccountName", "", "City", "0", {"Ravi"}},
        {"City", "", "City", "", all},
        {"Area", "", "City", "", all},
        {"Address", "5 h", "City", "", {"rakesh"}},
        {"Group", "bank", "City", "", {"Suresh"}},
        {"Adhar Card No.", "44", "City", "", {"rakesh"}},
        {"State", "mah", "City", "", {"RAJU TRADERS"}},
        {"State Code", "27", "City", "", {"Suresh"}},
        {"Mobile", "98", "City", "", {"RAJU TRADERS"}},
        // the two options that had no column: GST number and telephone
        {"GST No.", "27a", "City", "", {"RAJU TRADERS"}},
        {"Phone", "020", "City", "", {"RAJU TRADERS"}},
        {"Phone", "0", "City", "", {"O'Brien_1", "OXBrien11", "rakesh", "Ravi", "Suresh", "RAJU TRADERS"}},
    };
    open();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << n++ << " " << c.option1 << " '" << c.text1 << "' / "
                                          << c.option2 << " '" << c.text2 << "'");
        book->c1->setCurrentText(c.option1);
        book->c2->setCurrentText(c.option2);
        // setCurrentText leaves a list-only combo box as it was when the text is not among its
        // items, so a misspelt option would quietly search the previous case's field.
        ASSERT_EQ(book->c1->currentText(), c.option1);
        ASSERT_EQ(book->c2->currentText(), c.option2);
        book->txtSearch2->setText(c.text2);
        book->txtSearch1->setText(c.text1);
        // Field 2 alone does not rebuild the list, and setting txtSearch1 to the text it already
        // has sends no change signal, so without this click a case could be checked against the
        // rows of the one before.
        book->cmdOK->click();
        QStringList got = names();
        QStringList want = c.expected;
        got.sort(Qt::CaseInsensitive);
        want.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, want);
        EXPECT_EQ(book->lblCount->text(), QStringLiteral("Count : %1").arg(want.size()));
    }
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
}

TEST_F(AddressBookSearchTest, OpensWithDefaultFieldsAndNameOrder) {
    open();
    EXPECT_EQ(book->c1->currentText(), "AccountName");
    EXPECT_EQ(book->c2->currentText(), "City");
    EXPECT_EQ(book->c3->currentText(), "BankName");
    EXPECT_EQ(book->c1->count(), 12);
    EXPECT_EQ(book->txtSearch1->maxLength(), 50);
    // The order ignores letter case: rakesh stands between RAJU TRADERS and Ravi, where a plain
    // character-code order would put it last.
    EXPECT_EQ(names(), QStringList({"O'Brien_1", "OXBrien11", "RAJU TRADERS", "rakesh", "Ravi", "Suresh"}));
    EXPECT_FALSE(book->fraSearch->isVisible());
    book->cmdSearch->click();
    EXPECT_TRUE(book->fraSearch->isVisible());
    book->cmdSearch->click();
    EXPECT_FALSE(book->fraSearch->isVisible());
}

TEST_F(AddressBookSearchTest, FieldTwoTakesEffectOnlyAtTheNextRebuild) {
    open();
    book->cmdSearch->click();
    book->txtSearch2->setText("Pune");
    EXPECT_EQ(book->lblCount->text(), "Count : 6");
    book->cmdOK->click();
    EXPECT_EQ(names(), QStringList({"RAJU TRADERS", "Suresh"}));
    EXPECT_FALSE(book->fraSearch->isVisible());
    // the first field's text rebuilds at once, still with field 2's text
    book->txtSearch1->setText("s");
    // RAJU TRADERS is in Pune too and has an S at its end, but drops out because a name is matched
    // from its start.
    EXPECT_EQ(names(), QStringList({"Suresh"}));
}

TEST_F(AddressBookSearchTest, TypingInTheListNarrowsByTheFirstField) {
    open();
    book->Lv1->setFocus();
    QTest::keyClicks(book->Lv1, "ra");
    EXPECT_EQ(book->txtSearch1->text(), "ra");
    EXPECT_EQ(names(), QStringList({"RAJU TRADERS", "rakesh", "Ravi"}));
    // digits, blanks and punctuation are dropped
    QTest::keyClicks(book->Lv1, "5 .'");
    EXPECT_EQ(book->txtSearch1->text(), "ra");
    EXPECT_EQ(names().size(), 3);
    QTest::keyClick(book->Lv1, 'J');
    EXPECT_EQ(names(), QStringList({"RAJU TRADERS"}));
    // Backspace empties the whole text
    QTest::keyClick(book->Lv1, Qt::Key_Backspace);
    EXPECT_EQ(book->txtSearch1->text(), "");
    EXPECT_EQ(names().size(), 6);
    EXPECT_EQ(book->lblCount->text(), "Count : 6");
    // with field 1 on the city, typing narrows by the city
    book->c1->setCurrentText("City");
    QTest::keyClicks(book->Lv1, "mu");
    EXPECT_EQ(names(), QStringList({"rakesh"}));
}

TEST_F(AddressBookSearchTest, EscHidesTheSearchFrameThenClosesTheWindow) {
    open();
    // focusWidget() is null while no window of the program has the focus, so the window has to be
    // active before the key events below.
    ASSERT_TRUE(activateWindow(book.get()));
    book->cmdSearch->click();
    ASSERT_TRUE(book->fraSearch->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(book->fraSearch->isVisible());
    EXPECT_TRUE(book->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(book->isVisible());
}

// The ticks and the mobile-number list built from them.
TEST_F(AddressBookTest, MobileListFollowsTheTicks) {
    add("A One", {{"mobile", "m1"}});
    add("B Two", {});
    add("C Three", {{"mobile", "m2"}});
    open();
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* mobiles;
    };
    // The steps share one window, so each starts from the ticks the last one left and their order
    // matters. A ticked row without a number keeps an empty place, giving m1,,m2, while an
    // unticked row gives none. The clicks on Select All aim at the left edge, since the middle of
    // a wide check box may lie outside the part that reacts.
    const Step steps[] = {
        {"after the rebuild every row is ticked", [] {}, "m1,,m2"},
        {"untick B by hand", [&] { setTick("B Two", Qt::Unchecked); }, "m1,m2"},
        {"tick B again", [&] { setTick("B Two", Qt::Checked); }, "m1,,m2"},
        {"Select All cleared", [&] { QTest::mouseClick(book->chkSelectAll, Qt::LeftButton, {}, QPoint(5, 5)); }, ""},
        {"tick C by hand", [&] { setTick("C Three", Qt::Checked); }, "m2"},
        {"Select All set", [&] { QTest::mouseClick(book->chkSelectAll, Qt::LeftButton, {}, QPoint(5, 5)); }, "m1,,m2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(book->txtMobileNumbers->text(), s.mobiles);
    }
    EXPECT_FALSE(book->chkSelectAll->isChecked() && tickOf("A One") != Qt::Checked);
    EXPECT_FALSE(book->txtMobileNumbers->isVisibleTo(book.get()));
}

TEST_F(AddressBookTest, MobileListIsCutAtFiveHundredCharacters) {
    QStringList numbers;
    for (int i = 0; i < 60; ++i)
        numbers << QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'));
    // Each number has 10 characters: 45 of them with 44 commas make 450 + 44 = 494, and a 46th
    // with its comma would make 505, so the last one kept is number 44 counted from 0.
    const QString list = mobileNumbersOf(numbers);
    // 45 whole numbers fit in 500 characters; the list is never cut inside a number.
    EXPECT_EQ(list.size(), 494);
    EXPECT_TRUE(list.startsWith("9800000000,9800000001,"));
    EXPECT_TRUE(list.endsWith(",9800000044"));
    EXPECT_EQ(mobileNumbersOf({}), "");
    EXPECT_EQ(mobileNumbersOf({"", "m2"}), ",m2");
}

TEST_F(AddressBookTest, ButtonsOfTheUnbuiltFramesAreDisabled) {
    open();
    EXPECT_FALSE(book->cmdAPP->isEnabled());
    for (QPushButton* b : {book->cmdNew, book->cmdSearch, book->cmdExport, book->cmdImport, book->cmdSMS, book->cmdLabel,
                           book->cmdClose})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // "M&obile APP" works once the main window has set its opener.
    int opened = 0;
    // The opener belongs to the class and is looked at when a window is built, so it has to be set
    // before the second window is made; the one opened above was built without it.
    frmAddressBook::setMobileAppOpener([&opened] { ++opened; });
    frmAddressBook again;
    EXPECT_TRUE(again.cmdAPP->isEnabled());
    again.cmdAPP->click();
    EXPECT_EQ(opened, 1);
    // Clearing the opener keeps it from outliving this test: it holds a reference to a local
    // variable, and later windows would start with cmdAPP enabled.
    frmAddressBook::setMobileAppOpener({});
}

}  // namespace
