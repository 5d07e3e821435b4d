// The address book's details pane and record actions: the pane's texts, the account master
// opened for the selected account or a new one, "F8 - Show Ledger" with its typed dates, and the
// Masters "Account" item and side-bar label that open the window.
#include "AddressBookTestUtil.h"
#include "app/Captions.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "app/CompanyService.h"
#include "books/frmLogBook.h"
#include "entries/VoucherPosting.h"
#include "masters/frmAccounts.h"
#include "shell/MDIForm1.h"
#include "statements/FinalAccounts.h"
#include "statements/StockValuation.h"

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTreeView>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

TEST_F(AddressBookTest, DetailsPaneShowsTheClickedAccount) {
    struct Case {
        const char* name;
        QVariant amount1;
        const char* balance;
    };
    const Case cases[] = {
        {"Debit Party", 1200.0, "1200.00 Dr."},
        {"Credit Party", -250.5, "250.50 Cr."},
        {"Zero Party", 0.0, "0.00 Cr."},
        {"Empty Party", QVariant(), "0.00 Cr."},
        {"Large Party", 1234567.891, "1234567.89 Dr."},
    };
    for (const Case& c : cases)
        add(c.name, {{"Amount1", c.amount1}});
    add("Full Party", {{"AccountsGroupName", "Sundry Creditors"}, {"OT21", "27AAAAA0000A1Z5"}, {"ITPAN", "AAAAA0000A"},
                       {"city", "Pune"}, {"phone", "020-1"}, {"mobile", "98"}, {"OT3", "Cheque Name"},
                       {"ContactPerson", "Not Shown"}, {"Email", "a@b.in"}, {"ON2", 300}, {"ON1", 12.5},
                       {"Amount1", 5}, {"OT1", "State Bank"}, {"OT2", "001122"}});
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickRow(c.name);
        EXPECT_EQ(book->lblAccountName->text(), c.name);
        EXPECT_EQ(book->lblBalanceAmt->text(), c.balance);
        EXPECT_EQ(book->lblGSTNo->text(), "");
        EXPECT_EQ(book->lblPhone->text(), "");
        EXPECT_EQ(book->lblEmailID->text(), "");
    }
    clickRow("Full Party");
    const std::pair<QLabel*, const char*> full[] = {
        {book->lblGroupName, "Sundry Creditors"}, {book->lblGSTNo, "27AAAAA0000A1Z5"}, {book->lblITPan, "AAAAA0000A"},
        {book->lblCity, "Pune"}, {book->lblPhone, "020-1"}, {book->lblMobile, "98"},
        {book->lblContactPerson, "Cheque Name"}, {book->lblEmailID, "a@b.in"}, {book->lblTotalDebit, "300"},
        {book->lblTotalCredit, "12.5"}, {book->lblBalanceAmt, "5.00 Dr."},
        // the bank name beside "Account No. :", the account number beside "Bank Detail :"
        {book->lblAccountNo, "State Bank"}, {book->lblBankDetail, "001122"},
    };
    for (const auto& [label, text] : full)
        EXPECT_EQ(label->text(), text) << label->objectName().toStdString();

    // A search that no longer lists the account: the pane follows the current row of the new list.
    book->txtSearch1->setText("Zero");
    EXPECT_EQ(book->lblAccountName->text(), "Zero Party");
    EXPECT_EQ(book->lblBalanceAmt->text(), "0.00 Cr.");
    EXPECT_TRUE(msg->records().empty());
}

// The pane shows the current row as a search narrows the list, Up and Down move it, and a search
// that lists nothing empties it.
TEST_F(AddressBookTest, DetailsPaneFollowsTheCurrentRowOfTheSearch) {
    add("Alpha", {{"city", "Agra"}});
    add("Alpine", {{"city", "Aluva"}});
    add("Beta", {{"city", "Bhopal"}});
    open();
    clickRow("Beta");
    ASSERT_EQ(book->lblAccountName->text(), "Beta");
    book->txtSearch1->setText("Alp");
    EXPECT_EQ(names(), QStringList({"Alpha", "Alpine"}));
    EXPECT_EQ(book->lblAccountName->text(), "Alpha");
    EXPECT_EQ(book->lblCity->text(), "Agra");
    book->Lv1->setCurrentIndex(indexOf("Alpine"));
    EXPECT_EQ(book->lblAccountName->text(), "Alpine");
    EXPECT_EQ(book->lblCity->text(), "Aluva");
    book->txtSearch1->setText("Zeta");
    EXPECT_EQ(names(), QStringList());
    EXPECT_EQ(book->lblAccountName->text(), "");
    EXPECT_EQ(book->lblCity->text(), "");
    EXPECT_EQ(book->shownAccountId(), 0);
    EXPECT_TRUE(msg->records().empty());
}

// Accounts saved or removed through the account writer while the book is open show at once, under
// the search typed; the current row, the ticks and the pane stay with their accounts.
TEST_F(AddressBookTest, OpenListFollowsAccountsSavedElsewhere) {
    add("Alpha", {{"mobile", "9000000001"}});
    const qint64 delta = add("Delta", {{"mobile", "9000000004"}});
    open();
    setTick("Delta", Qt::Unchecked);
    clickRow("Delta");
    ASSERT_EQ(book->lblAccountName->text(), "Delta");

    const qint64 beta = newAccount("Beta");
    const qint64 gamma = newAccount("Gamma");
    EXPECT_EQ(names(), QStringList({"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(book->lblCount->text(), "Count : 4");
    EXPECT_EQ(currentTypedRow(book->Lv1), row("Delta"));
    EXPECT_EQ(tickOf("Delta"), Qt::Unchecked);
    EXPECT_EQ(tickOf("Beta"), Qt::Checked);
    EXPECT_EQ(book->txtMobileNumbers->text().contains("9000000004"), false);
    EXPECT_EQ(book->lblAccountName->text(), "Delta");

    // A change of the shown account shows in the pane.
    AccountRecord changed = record("Delta");
    changed.id = delta;
    changed.city = "Nagpur";
    saveAccount(changed, {}, {});
    EXPECT_EQ(book->lblCity->text(), "Nagpur");

    // A search stays: a saved account outside it is not listed.
    book->txtSearch1->setText("a");
    EXPECT_EQ(names(), QStringList({"Alpha"}));
    newAccount("Alto");
    EXPECT_EQ(names(), QStringList({"Alpha", "Alto"}));
    newAccount("Omega");
    EXPECT_EQ(names(), QStringList({"Alpha", "Alto"}));
    book->txtSearch1->setText("");

    // Removing the current account: the row now standing there becomes current, the pane follows.
    deleteAccount(beta);
    clickRow("Delta");
    deleteAccount(delta);
    EXPECT_EQ(names(), QStringList({"Alpha", "Alto", "Gamma", "Omega"}));
    EXPECT_EQ(currentTypedRow(book->Lv1), row("Gamma"));
    EXPECT_EQ(book->lblAccountName->text(), "Gamma");
    EXPECT_EQ(book->shownAccountId(), gamma);
    EXPECT_TRUE(msg->records().empty());
}

// Enter, a double-click, F3 and "&New": the account master with the right account.
TEST_F(AddressBookTest, EnterDoubleClickF3AndNewOpenTheAccountMaster) {
    add("Alpha", {{"OpBal", 100}, {"DC", "D"}});
    const qint64 beta = add("Beta", {{"city", "Nashik"}});
    open();
    ASSERT_TRUE(activateWindow(book.get()));

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* name;       // expected in the account master; "" for a new account
        const char* caption;
    };
    const Case cases[] = {
        {"Enter on Beta",
         [&] {
             book->Lv1->setCurrentIndex(indexOf("Beta"));
             book->Lv1->setFocus();
             QTest::keyClick(book->Lv1, Qt::Key_Return);
         },
         "Beta", "Updat&e"},
        {"double-click on Alpha",
         [&] {
             const QRect r = book->Lv1->visualRect(indexOf("Alpha"));
             QTest::mouseClick(book->Lv1->viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(book->Lv1->viewport(), Qt::LeftButton, {}, r.center());
         },
         "Alpha", "Updat&e"},
        {"F3", [&] { QTest::keyClick(book->Lv1, Qt::Key_F3); }, "", "&Save"},
        {"New", [&] { book->cmdNew->click(); }, "", "&Save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        auto* acc = openWindow<frmAccounts>("frmAccounts");
        ASSERT_NE(acc, nullptr);
        EXPECT_EQ(acc->txtAccountName->text(), c.name);
        EXPECT_EQ(acc->cmdAdd->text(), c.caption);
        if (QString::fromUtf8(c.name) == "Beta") {
            EXPECT_EQ(acc->txtAccountID->text(), QString::number(beta));
        }
        acc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(openWindow<frmAccounts>("frmAccounts"), nullptr);
        EXPECT_TRUE(book->isVisible());
    }
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
}

TEST_F(AddressBookTest, EmptyListEnterAndF8DoNothingF3StillOpens) {
    open();
    ASSERT_TRUE(activateWindow(book.get()));
    book->Lv1->setFocus();
    QTest::keyClick(book->Lv1, Qt::Key_Return);
    QTest::keyClick(book->Lv1, Qt::Key_F8);
    EXPECT_EQ(openWindow<frmAccounts>("frmAccounts"), nullptr);
    EXPECT_FALSE(book->fraDateRange->isVisible());
    QTest::keyClick(book->Lv1, Qt::Key_F3);
    EXPECT_NE(openWindow<frmAccounts>("frmAccounts"), nullptr);
}

TEST_F(AddressBookTest, NewAccountIsListedOnlyAfterTheNextRebuild) {
    add("Alpha", {});
    open();
    add("Alpine", {});
    EXPECT_EQ(names(), QStringList({"Alpha"}));
    book->txtSearch1->setText("alp");
    EXPECT_EQ(names(), QStringList({"Alpha", "Alpine"}));
}

// F8: the date frame for the selected account, and its typed dates (financial year 01-04-2024
// to 31-03-2025: the year is always replaced).
TEST_F(AddressBookTest, F8ShowsTheDateFrameAndCompletesTypedDates) {
    add("Alpha", {{"AccountsGroupName", "Sundry Debtors"}});
    const qint64 beta = add("Beta", {{"AccountsGroupName", "Loans"}});
    open();
    ASSERT_TRUE(activateWindow(book.get()));
    EXPECT_EQ(book->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(book->txtToDate->text(), "31-03-2025");
    EXPECT_EQ(book->dtpFromDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(book->dtpToDate->maximumDate(), QDate(2025, 3, 31));

    book->Lv1->setCurrentIndex(indexOf("Beta"));
    book->Lv1->setFocus();
    QTest::keyClick(book->Lv1, Qt::Key_F8);
    ASSERT_TRUE(book->fraDateRange->isVisible());
    EXPECT_EQ(book->lblName->text(), "Beta");
    EXPECT_EQ(book->txtAccountID->text(), QString::number(beta));
    EXPECT_EQ(book->txtAccountName->text(), "Beta");
    EXPECT_EQ(book->txtAccountGroupName->text(), "Loans");
    EXPECT_EQ(book->txtMeaserment->text(), "N.A");
    EXPECT_EQ(QApplication::focusWidget(), book->txtFromDate);

    struct Case {
        const char* typed;
        const char* shown;  // "" when refused
        QDate picker;
        const char* says = "Date not valid!!!";  // the refusal
    };
    const Case cases[] = {
        {"05-06", "05-06-2024", QDate(2024, 6, 5)},
        {"15.02", "15-02-2025", QDate(2025, 2, 15)},
        {"15-06-2019", "", QDate(), "Date not valid!!!\n\n15-06-2019 lies outside the financial year 01-04-2024 To 31-03-2025."},  // a full date outside the year: refused with the reason
        {"15-06-2024", "15-06-2024", QDate(2024, 6, 15)},
        {"31-02", "", QDate()},
        {"ab1x-04", "01-04-2024", QDate(2024, 4, 1)},  // letters are dropped as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        msg->clear();
        book->txtFromDate->setFocus();
        book->txtFromDate->clear();
        const QDate before = book->dtpFromDate->date();
        QTest::keyClicks(book->txtFromDate, c.typed);
        QTest::keyClick(book->txtFromDate, Qt::Key_Return);
        if (*c.shown) {
            EXPECT_EQ(book->txtFromDate->text(), c.shown);
            EXPECT_EQ(book->dtpFromDate->date(), c.picker);
            EXPECT_EQ(QApplication::focusWidget(), book->txtToDate);
            EXPECT_TRUE(msg->records().empty());
        } else {
            EXPECT_EQ(msg->lastText(), c.says);
            EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
            EXPECT_EQ(book->txtFromDate->text(), c.typed);
            EXPECT_EQ(book->dtpFromDate->date(), before);
            EXPECT_EQ(QApplication::focusWidget(), book->txtFromDate);
        }
    }
    // Enter on an accepted To date moves on to "&OK".
    book->txtToDate->setFocus();
    book->txtToDate->clear();
    QTest::keyClicks(book->txtToDate, "10-3");
    QTest::keyClick(book->txtToDate, Qt::Key_Return);
    EXPECT_EQ(book->txtToDate->text(), "10-03-2025");
    EXPECT_EQ(QApplication::focusWidget(), book->cmdOK1);
    // The frame stays shown while the window is open.
    EXPECT_TRUE(book->fraDateRange->isVisible());
}

// A balance sheet as on a day inside the year lists that day's figures and leaves the cached
// balance alone: the address book still shows the closing balance.
TEST_F(AddressBookTest, ABalanceSheetAsOnADayLeavesTheClosingBalanceShown) {
    const qint64 ram = add("Ram Traders", {{"AccountsGroupID", 16}, {"AccountsGroupName", "Sundry Debtors"}, {"Amount1", 0.0}});
    const qint64 sales = add("Sales", {{"AccountsGroupID", 23}, {"AccountsGroupName", "Sales Accounts"}, {"Amount1", 0.0}});
    auto sale = [&](const QDate& date, double amount) {
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = 1;
        h.entryDate = date;
        h.userId = 1;
        h.userName = "ADMIN";
        VoucherPosting::save(h, {VoucherLine{ram, "Ram Traders", true, Amount::fromStored(amount), {}},
                                 VoucherLine{sales, "Sales", false, Amount::fromStored(amount), {}}});
    };
    sale(QDate(2024, 6, 10), 18000);
    sale(QDate(2024, 11, 10), 11000);  // after the sheet's day
    const std::optional<BalanceSheet> sheet =
        LoadBalanceSheet(QDate(2024, 4, 1), QDate(2024, 9, 30), false, StockOptions::ofCompany());
    ASSERT_TRUE(sheet);
    QString listed;
    for (const FinalRow& r : sheet->assets)
        if (r.key == ram && r.kind == "Account")
            listed = r.own;
    EXPECT_EQ(listed, "18000.00");
    open();
    clickRow("Ram Traders");
    EXPECT_EQ(book->lblBalanceAmt->text(), "29000.00 Dr.");
    EXPECT_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=?", {sales}).toDouble(), -29000);
}

// "&OK" of the date frame opens the log book on the ledger of the frame's account for the typed
// period and hides the frame; a second "&OK" for another account reuses the open log book.
TEST_F(AddressBookTest, DateFrameOkOpensTheLogBookOfTheAccountForThePeriod) {
    const qint64 alpha = add("Alpha", {{"AccountsGroupName", "Sundry Debtors"}});
    const qint64 beta = add("Beta", {{"AccountsGroupName", "Loans"}});
    auto postPair = [&](const QDate& date, double amount) {
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = 1;
        h.entryDate = date;
        h.userId = 1;
        h.userName = "ADMIN";
        VoucherPosting::save(h, {VoucherLine{beta, "Beta", true, Amount::fromStored(amount), {}}, VoucherLine{alpha, "Alpha", false, Amount::fromStored(amount), {}}});
    };
    postPair(QDate(2024, 6, 10), 250);
    postPair(QDate(2024, 8, 10), 100);  // after the period
    open();
    ASSERT_TRUE(activateWindow(book.get()));
    book->Lv1->setCurrentIndex(indexOf("Beta"));
    book->Lv1->setFocus();
    QTest::keyClick(book->Lv1, Qt::Key_F8);
    ASSERT_TRUE(book->fraDateRange->isVisible());
    QTest::keyClicks(book->txtFromDate, "01-05");
    QTest::keyClick(book->txtFromDate, Qt::Key_Return);
    QTest::keyClicks(book->txtToDate, "30-06");
    QTest::keyClick(book->txtToDate, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), book->cmdOK1);
    QTest::keyClick(book->cmdOK1, Qt::Key_Return);

    frmLogBook* log = openWindow<frmLogBook>("frmLogBook");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->cboAccountName->currentText(), "Beta");
    EXPECT_EQ(log->txtAccountID->text(), QString::number(beta));
    EXPECT_EQ(log->txtFromDate->text(), "01-05-2024");
    EXPECT_EQ(log->txtToDate->text(), "30-06-2024");
    EXPECT_EQ(log->viewArea->currentWidget(), log->fraLedger);
    QStringList amounts;
    for (int r = 0; r < log->lv1->model()->rowCount(); ++r)
        for (int c = 0; c < log->lv1->model()->columnCount(); ++c)
            amounts << log->lv1->model()->index(r, c).data().toString();
    EXPECT_TRUE(amounts.contains("250.00")) << amounts.join('|').toStdString();
    EXPECT_FALSE(amounts.contains("100.00")) << amounts.join('|').toStdString();
    EXPECT_FALSE(book->fraDateRange->isVisible());
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();

    // Alpha from the frame again: the same log book, now on Alpha.
    book->Lv1->setCurrentIndex(indexOf("Alpha"));
    book->Lv1->setFocus();
    QTest::keyClick(book->Lv1, Qt::Key_F8);
    ASSERT_TRUE(book->fraDateRange->isVisible());
    QTest::mouseClick(book->cmdOK1, Qt::LeftButton);
    EXPECT_EQ(openWindow<frmLogBook>("frmLogBook"), log);
    EXPECT_EQ(log->cboAccountName->currentText(), "Alpha");
    EXPECT_EQ(log->txtAccountID->text(), QString::number(alpha));
    EXPECT_EQ(log->txtFromDate->text(), "01-05-2024");  // the frame keeps the dates of its last use
    delete log;
}

// The Masters item "Account" (Ctrl+A) and the side-bar label open the address book, under the
// user's rights like every other item.
class AddressBookMenuTest : public AddressBookTest {
protected:
    void TearDown() override {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AddressBookTest::TearDown();
    }
    std::unique_ptr<MDIForm1> main;
};

TEST_F(AddressBookMenuTest, AccountItemAndSideBarLabelOpenTheAddressBook) {
    add("Alpha", {});
    main = std::make_unique<MDIForm1>();
    ASSERT_TRUE(Login(kUser, kPassword));
    main->LoggedIn();
    QAction* item = main->item("mnuAccount");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+A"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* opened = openWindow<frmAddressBook>("frmAddressBook");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Lv1Rows->rowCount(), 1);
    // Opened again: the same window, nothing reloaded.
    add("Beta", {});
    QTest::mouseClick(main->lblShortcut[1], Qt::LeftButton);  // "Ctrl + A - Account"
    EXPECT_EQ(openWindow<frmAddressBook>("frmAddressBook"), opened);
    EXPECT_EQ(opened->Lv1Rows->rowCount(), 1);
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow<frmAddressBook>("frmAddressBook"), nullptr);
    QTest::mouseClick(main->lblShortcut[1], Qt::LeftButton);
    ASSERT_NE(openWindow<frmAddressBook>("frmAddressBook"), nullptr);
    EXPECT_EQ(openWindow<frmAddressBook>("frmAddressBook")->Lv1Rows->rowCount(), 2);
}

TEST_F(AddressBookMenuTest, UserWithoutMastersRightsCannotOpenIt) {
    insertRow(db(), "Users", {{"UserID", 77}, {"UserName", "CLERK"}, {"UserFullName", "CLERK"},
                              {"UserPosition", "CLERK"}, {"Password", HashPassword("pw")}});
    insertRow(db(), "UserProfile", {{"Position1", "CLERK"}, {"Entry", "Master Menu"}, {"View1", "N"}});
    main = std::make_unique<MDIForm1>();
    ASSERT_TRUE(Login("CLERK", "pw"));
    main->LoggedIn();
    QAction* item = main->item("mnuAccount");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(openWindow<frmAddressBook>("frmAddressBook"), nullptr);
    QTest::mouseClick(main->lblShortcut[1], Qt::LeftButton);
    EXPECT_EQ(openWindow<frmAddressBook>("frmAddressBook"), nullptr);
}

}  // namespace
