// Entry windows as a user keys them: Enter in a name box over a pick list takes the highlighted
// row; an account made with F3 comes back into the box it was asked from; the balances, the home
// panel's "Entry Upto" and the draw menus follow every save at once.
#include "app/CompanyOptions.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "diary/frmCalender.h"
#include "draws/DrawsFixture.h"
#include "draws/frmDrawReceipt.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "entries/frmQuickPayment.h"
#include "loans/frmLoanEntry.h"
#include "masters/frmAccounts.h"
#include "shell/MDIForm1.h"
#include "support/KeyPress.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace hv::test {
namespace {

// A window with a name box over a pick list.
struct NameBox {
    // Serves as the trace text that tells which window a failed check belongs to.
    const char* window;
    // Shows the window and returns it as a plain QWidget. The accessors below cast it back with an
    // unchecked static_cast, so they may only be given a widget from the same entry's open.
    std::function<QWidget*()> open;
    std::function<QLineEdit*(QWidget*)> box;
    std::function<QTreeView*(QWidget*)> list;
    std::function<QLabel*(QWidget*)> balance;
};

// Runs the same checks over several entry windows by way of the NameBox table, on top of the draws
// fixture's company data. SetUp adds the members the pick lists offer, typeInto acts as the user
// at the keyboard, and postJournal saves a voucher without any window, so that a label which
// changes afterwards must have followed the save itself.
class EntryFollowTest : public DrawsFixture {
protected:
    void SetUp() override {
        DrawsFixture::SetUp();
        addMembership(kDrRavi, 1, 50);
        addMembership(kDrSita, 2, 50);
        // A second name beginning with "Ravi", so that typing "ravi" leaves more than one row to
        // choose from.
        insertRow(db(), "Account",
                  {{"AccountID", 3004}, {"AccountName", "Ravindra Rao"}, {"AccountsGroupID", 16},
                   {"AccountsGroupName", "Sundry Debtors"}, {"UnderGroupID", 0}, {"UnderGroupName", "N.A."},
                   {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
        addMembership(3004, 3, 50);
    }
    void TearDown() override {
        // Windows left open by a failed assertion are removed as well. The inner loop goes on
        // until findWindow no longer returns the name, so several windows of one name are covered.
        for (const char* name : {"frmAccounts", "frmDrawReceipt", "frmLoanEntry", "frmQuickPayment", "frmPayment",
                                 "frmCalender"})
            while (QWidget* w = findWindow(QString::fromLatin1(name)))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DrawsFixture::TearDown();
    }
    // The three windows share no common type for these controls, so each entry brings its own
    // casts; a new window with a name box joins the loops by one more entry here.
    static std::vector<NameBox> nameBoxes() {
        return {
            {"frmDrawReceipt", [] { return static_cast<QWidget*>(showWindow<frmDrawReceipt>("frmDrawReceipt")); },
             [](QWidget* w) { return static_cast<frmDrawReceipt*>(w)->txtAccountName; },
             [](QWidget* w) { return static_cast<frmDrawReceipt*>(w)->LvAccount; },
             [](QWidget* w) { return static_cast<frmDrawReceipt*>(w)->lblBalance; }},
            {"frmLoanEntry", [] { return static_cast<QWidget*>(showWindow<frmLoanEntry>("frmLoanEntry")); },
             [](QWidget* w) { return static_cast<frmLoanEntry*>(w)->txtAccountName; },
             [](QWidget* w) { return static_cast<frmLoanEntry*>(w)->LvAccount; },
             [](QWidget* w) { return static_cast<frmLoanEntry*>(w)->lblBalance; }},
            {"frmQuickPayment", [] { return static_cast<QWidget*>(ShowQuickEntry("Quick Receipt")); },
             [](QWidget* w) { return static_cast<frmQuickPayment*>(w)->txtAccountName; },
             [](QWidget* w) { return static_cast<frmQuickPayment*>(w)->LvAccount; },
             [](QWidget* w) { return static_cast<frmQuickPayment*>(w)->lblBalance; }},
        };
    }
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        // With the old text selected, the first key replaces it instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    // Debits the account and credits Cash with the same amount: 700 for Sita Devi gives a debit
    // line of 700 and a cash credit of 700. Number and date are fixed, so a caller that posts more
    // than once must clear the tables in between.
    static qint64 postJournal(qint64 account, const QString& name, double amount) {
        VoucherHead h;
        h.transactionType = QStringLiteral("Journal");
        h.vchNo = 1;
        h.entryDate = QDate(2024, 4, 1);
        h.userId = login().CurrentUserID;
        h.userName = login().CurrentUserName;
        VoucherLine party;
        party.accountId = account;
        party.accountName = name;
        party.debit = true;
        party.amount = Amount::fromStored(amount);
        // Copied from the party line so that both sides carry the same amount; only the account
        // and the side are changed.
        VoucherLine cash = party;
        cash.accountId = kDrCash;
        cash.accountName = QStringLiteral("Cash");
        cash.debit = false;
        return VoucherPosting::save(h, {party, cash});
    }
};

// A partly typed name and Enter: the row the list highlights, as Down and Enter would take it.
TEST_F(EntryFollowTest, EnterInANameBoxTakesTheHighlightedRow) {
    for (const NameBox& n : nameBoxes()) {
        SCOPED_TRACE(n.window);
        QWidget* w = n.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(showActive(w));
        QLineEdit* box = n.box(w);
        QTreeView* list = n.list(w);
        typeInto(box, "ravi");
        // Row 1 is highlighted next, so the list needs at least two matches.
        ASSERT_GE(list->model()->rowCount(), 2);
        // another row than the first highlighted, as the arrows leave it
        list->setCurrentIndex(list->model()->index(1, 1));
        const QString highlighted = list->model()->index(1, 1).data().toString();
        ASSERT_TRUE(highlighted.startsWith("Ravi")) << highlighted.toStdString();
        box->setFocus();
        // Messages from opening and typing are dropped, so the empty check below concerns Enter
        // alone.
        msg->clear();
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(box->text().toStdString(), highlighted.toStdString());
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        delete w;
    }
}

// F3 in the name box: the account saved in the account window comes back into that box.
TEST_F(EntryFollowTest, F3HandsTheNewAccountBackToItsBox) {
    // Counts on across the windows, giving New Member 1, 2 and 3, so no round saves a name that an
    // earlier round has already used.
    int n = 0;
    for (const NameBox& c : nameBoxes()) {
        SCOPED_TRACE(c.window);
        QWidget* w = c.open();
        ASSERT_TRUE(showActive(w));
        QLineEdit* box = c.box(w);
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_F3);
        QApplication::processEvents();
        // The QPointer turns null when the account window is destroyed, which is how the test sees
        // that saving closed it.
        QPointer<frmAccounts> accounts = qobject_cast<frmAccounts*>(findWindow("frmAccounts"));
        ASSERT_FALSE(accounts.isNull());
        const QString name = QStringLiteral("New Member %1").arg(++n);
        accounts->txtAccountName->setText(name);
        accounts->cboAccountsGroupName->setCurrentText("Sundry Debtors");
        msg->clear();
        accounts->cmdAdd->click();
        // Delivers the deferred delete of the account window; without it the pointer could still
        // be set at the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(accounts.isNull());
        EXPECT_EQ(box->text().toStdString(), name.toStdString());
        delete w;
    }
}

// A party's balance shown, then a voucher of that party saved elsewhere: the label follows.
TEST_F(EntryFollowTest, BalanceLabelsFollowEverySave) {
    for (const NameBox& c : nameBoxes()) {
        SCOPED_TRACE(c.window);
        QWidget* w = c.open();
        ASSERT_TRUE(showActive(w));
        typeInto(c.box(w), "Sita Devi");
        QTest::keyClick(c.box(w), Qt::Key_Return);
        QApplication::processEvents();
        // The text is kept before posting, so the test proves a change and not just a label that
        // happened to hold the number.
        const QString before = c.balance(w)->text();
        ASSERT_FALSE(before.isEmpty());
        postJournal(kDrSita, "Sita Devi", 700);
        QApplication::processEvents();
        EXPECT_NE(c.balance(w)->text().toStdString(), before.toStdString());
        EXPECT_TRUE(c.balance(w)->text().contains("700")) << c.balance(w)->text().toStdString();
        delete w;
        // Each round must start from the same ledger. Left in place, the debits would come to 1400
        // in the second round, and the label would no longer show 700. The window is deleted
        // first, so it is not open while the rows go.
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
    }

    // The journal's party balance.
    frmPayment* j = ShowPaymentWindow("Journal");
    ASSERT_TRUE(showActive(j));
    // This window takes the name in an editable combo box, so it stands outside the NameBox table
    // and is tested on its own.
    j->cboAccountName->setEditText("Sita Devi");
    QTest::keyClick(j->cboAccountName, Qt::Key_Return);
    QApplication::processEvents();
    const QString before = j->lblBalance->text();
    ASSERT_FALSE(before.isEmpty());
    postJournal(kDrSita, "Sita Devi", 300);
    QApplication::processEvents();
    EXPECT_NE(j->lblBalance->text().toStdString(), before.toStdString());
    EXPECT_TRUE(j->lblBalance->text().contains("300")) << j->lblBalance->text().toStdString();
}

// The home panel's "Entry Upto" and the draw menus follow the saves without a new login.
TEST_F(EntryFollowTest, EntryUptoAndDrawMenusFollowTheirChanges) {
    // The table is changed directly, so the options have to be refreshed before the main window is
    // built; the draw menus then start out hidden.
    exec(db(), "UPDATE Options SET ON30 = 0");
    refreshCompanyOptions();
    MDIForm1 main;
    main.show();
    ASSERT_TRUE(Login(kUser, kPassword));
    main.LoggedIn();
    QApplication::processEvents();
    EXPECT_FALSE(main.mnuDrawReceipt->isVisible());
    // A copy of the current options with one field changed, so storing it leaves the other options
    // as they were.
    CompanyOptions o = companyOptions();
    o.drawScheme = 1;
    storeOptionsWindowFields(o);
    QApplication::processEvents();
    for (QAction* a : {main.mnuDrawList, main.mnuDrawReceipt, main.mnuDrawReceiptRegister, main.mnuWinnerEntry,
                       main.mnuPostMonthlyDraw})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    // Switching back on the same window shows that the menus follow in both directions, with no
    // second login.
    o.drawScheme = 0;
    storeOptionsWindowFields(o);
    QApplication::processEvents();
    EXPECT_FALSE(main.mnuDrawReceipt->isVisible());

    auto* home = qobject_cast<frmCalender*>(findWindow("frmCalender"));
    // The panel is opened here if the login has not already brought it up.
    if (!home)
        home = showWindow<frmCalender>("frmCalender");
    auto* status = home->findChild<QLabel*>("lblPrinter");
    ASSERT_NE(status, nullptr);
    // Rules out that the text is there beforehand, so the match below can only come from the
    // posting.
    EXPECT_FALSE(status->text().contains("Entry Upto: 01-04-2024"));
    postJournal(kDrSita, "Sita Devi", 10);
    QApplication::processEvents();
    // The date and the 1 after the comma are the entry date and voucher number that postJournal
    // sets, so changing either there breaks this check.
    EXPECT_TRUE(status->text().contains("Entry Upto: 01-04-2024,1")) << status->text().toStdString();
}

}  // namespace
}  // namespace hv::test
