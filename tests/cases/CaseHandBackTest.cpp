// The case window hands its fields to the account and loan-type windows and takes back what
// they saved.
#include "cases/CaseWindowTestUtil.h"

#include "app/WindowHost.h"
#include "masters/HandBack.h"
#include "masters/frmAccounts.h"
#include "masters/frmLoanMaster.h"

namespace hv::test {
namespace {

// Opens the account and loan-type windows from the case window's buttons and keys, and checks what
// comes back into its fields. A tag in the opened window's txtEntryFocus names the field that
// asked. One test reads those tags, another calls HandBack::deliver itself with window, tag and
// name, and the loan-type test closes the real window to set off the return. A window closed
// between steps has its deferred deletion run at once, so that the next lookup cannot find the old
// one.
class CaseHandBackTest : public CaseWindowTest {
protected:
    frmAccounts* accounts() const { return openWindow<frmAccounts>("frmAccounts"); }
};

TEST_F(CaseHandBackTest, NewAccountButtonsAndKeysOpenTheAccountWindowWithTheirTags) {
    frmCase* w = open();
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* tag;
        const char* group;  // "" when no group is chosen
    };
    const Case cases[] = {
        {"cmdEdit 0", [w] { w->cmdEdit[0]->click(); }, "NEWCASE", "CUSTOMERS"},
        {"F3 customer", [&] { press(w->txtAccount, Qt::Key_F3); }, "NEWCASE", "CUSTOMERS"},
        {"F3 agent", [&] { w->cboBrokerName->setFocus(); press(w->cboBrokerName, Qt::Key_F3); }, "CASEBROKER", "Broker"},
        {"cmdEdit 2", [w] { w->cmdEdit[2]->click(); }, "CASEACCOUNT1", ""},
        {"cmdEdit 7", [w] { w->cmdEdit[7]->click(); }, "POSCARD1", "Bank Accounts"},
        {"cmdEdit 13", [w] { w->cmdEdit[13]->click(); }, "POSBANKACCOUNT", "Bank Accounts"},
    };
    for (const Case& c : cases) {
        c.act();
        QApplication::processEvents();
        frmAccounts* a = accounts();
        ASSERT_NE(a, nullptr) << c.what;
        EXPECT_EQ(a->txtEntryFocus->text(), c.tag) << c.what;
        // An empty group text skips this check, as for cmdEdit 2, where just the tag matters.
        if (*c.group) {
            EXPECT_EQ(a->cboAccountsGroupName->currentText(), c.group) << c.what;
        }
        a->txtEntryFocus->clear();  // closes without a hand-back
        a->close();
        // Qt's processEvents leaves DeferredDelete events waiting, so they are sent by hand;
        // otherwise accounts() could return the window of the previous round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CaseHandBackTest, SavedAccountsComeBackIntoTheirFields) {
    frmCase* w = open();
    // The three accounts are stored after the case window opened, so a list that shows one of them
    // must have been read again.
    account(7001, "Meena Joshi", 99, "CUSTOMERS");
    account(7002, "Hari Agent", 50, "Broker");
    account(7003, "Axis Bank", 12, "Bank Accounts");
    HandBack::deliver("frmAccounts", "NEWCASE", "Meena Joshi", HandBackWrite::WhenSaved);
    EXPECT_EQ(w->txtAccount->text(), "Meena Joshi");
    EXPECT_EQ(cells(w->LvAccount, 1), QStringList({"Meena Joshi"}));
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());  // taken by name when picked or saved
    HandBack::deliver("frmAccounts", "CASEBROKER", "Hari Agent", HandBackWrite::WhenSaved);
    EXPECT_EQ(w->cboBrokerName->currentText(), "Hari Agent");
    HandBack::deliver("frmAccounts", "CASEACCOUNT1", "State Bank", HandBackWrite::WhenSaved);
    // Axis Bank was not the name delivered: its place here proves a refill from the accounts,
    // while the delivered State Bank becomes the choice.
    EXPECT_EQ(items(w->cboAccountName1), QStringList({"Axis Bank", "Cash", "State Bank"}));
    EXPECT_EQ(w->cboAccountName1->currentText(), "State Bank");
    // A payout list's return refreshes all four lists, each on its first name.
    w->cboBankAccountName->setCurrentIndex(1);
    // The null name leaves nothing to select, and the tag names the eWallet list, yet the bank
    // list moved to index 1 above must fall back to 0 as well.
    HandBack::deliver("frmAccounts", "POSEWALLET", QString(), HandBackWrite::Never);
    EXPECT_EQ(items(w->cboeWalletAccountName), QStringList({"Axis Bank", "PayWallet", "State Bank"}));
    EXPECT_EQ(w->cboBankAccountName->currentIndex(), 0);
}

TEST_F(CaseHandBackTest, LoanTypeWindowRefillsTheCombo) {
    frmCase* w = open();
    w->cmdEdit[4]->click();
    QApplication::processEvents();
    auto* lm = openWindow<frmLoanMaster>("frmLoanMaster");
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->txtEntryFocus->text(), "NEWCASE");
    // Stored while the loan-type window still holds its NEWCASE tag, so closing that window is
    // what brings Apple Loan into the combo.
    loanType(9, "Apple Loan", 1, {}, {"Item"});
    // Monthly Loan is the last name in the list, so index 0 after the close shows that the choice
    // was reset and not kept.
    w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
    lm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(items(w->cboLoanMaster), QStringList({"Apple Loan", "Daily Loan", "Gold Loan", "Monthly Loan"}));
    EXPECT_EQ(w->cboLoanMaster->currentIndex(), 0);
}

TEST_F(CaseHandBackTest, EditButtonsOpenTheNamedRecord) {
    frmCase* w = open();
    // An empty customer box opens nothing.
    w->cmdEdit[1]->click();
    EXPECT_EQ(accounts(), nullptr);
    w->txtAccount->setText("Sita Devi");
    w->cmdEdit[1]->click();
    QApplication::processEvents();
    ASSERT_NE(accounts(), nullptr);
    EXPECT_EQ(accounts()->txtAccountName->text(), "Sita Devi");
    // The caption shows that the account was opened for update and not as a new one with its name
    // typed in.
    EXPECT_EQ(accounts()->cmdAdd->text(), "Updat&e");
    accounts()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Gold Loan"));
    w->cmdEdit[31]->click();
    QApplication::processEvents();
    auto* lm = openWindow<frmLoanMaster>("frmLoanMaster");
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->txtEntryFocus->text(), "NEWCASE");
    EXPECT_EQ(lm->txtLoanMasterName->text(), "Gold Loan");
}

}  // namespace
}  // namespace hv::test
