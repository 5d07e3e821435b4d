/*
 * Checks that a stored account is loaded into the account master for editing. The fixture saves
 * one richly filled account with two memberships and three attachments. The tests then call
 * LoadAccountForUpdate with a mode, an id and a name, and compare the window with the stored rows.
 * Two of them save again to show that the rows survive. Loads share one open window, so values
 * from an earlier load must be replaced when an account is found and kept when none is.
 */
#include "AccountTestUtil.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "masters/AccountLoader.h"
#include "masters/frmAccounts.h"
#include "app/TypedListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class AccountLoaderTest : public AccountsTest {
protected:
    // Id of the account saved in SetUp, which the tests load and count rows by.
    qint64 member = 0;
    void SetUp() override {
        AccountsTest::SetUp();
        AccountRecord r = record("Ravi Kumar");
        r.address = "12 Road";
        r.address2 = "Near Temple";
        // 25000 paise on the credit side load as "250" with "Cr.", and as -250 in the signed
        // balance.
        r.opBal = Amount::fromPaise(25000);
        r.debit = false;
        // Two slots far apart with different texts would reveal values loaded into the wrong box.
        r.additional[1] = "second";
        r.additional[9] = "tenth";
        r.ifsc = "SBIN0001";
        // The path points to no file, yet its text has to come back unchanged.
        r.photo = "/no/such/photo.jpg";
        r.drawNos = "5,6,";
        r.installmentAmt = 700;
        r.birthday = "02-03-1980";
        // Both memberships are passed with key 0 and are stored under the keys -1 and -2. Their
        // 30000 and 40000 paise add up to the 700.00 shown as the total, so the closed one counts
        // too.
        member = saveAccount(r, {{0, 5, "Ravi", Amount::fromPaise(30000), "Active"}, {0, 6, "Ravi Jr", Amount::fromPaise(40000), "Close"}},
                             {{"a.jpg", "/a.jpg"}, {"b.jpg", "/b.jpg"}, {"c.pdf", "/c.pdf"}})
                     .id;
    }
};

TEST_F(AccountLoaderTest, ByIdFillsTheWindowForUpdate) {
    frmAccounts* w = LoadAccountForUpdate("AddressBook", member, QString());
    ASSERT_NE(w, nullptr);
    // The returned window is the one registered as open, so later loads in a test reach the same
    // object.
    EXPECT_EQ(openWindow<frmAccounts>("frmAccounts"), w);
    EXPECT_EQ(w->cmdAdd->text(), "Updat&e");
    EXPECT_TRUE(w->cmdAdd->isVisibleTo(w));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->txtAccountID->text(), QString::number(member));
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAddress2->text(), "Near Temple");
    EXPECT_EQ(w->txtOPBal->text(), "250");
    EXPECT_EQ(w->cboDC->currentText(), "Cr.");
    EXPECT_EQ(w->cboAccountsGroupName->currentText(), "CUSTOMERS");
    EXPECT_EQ(w->txtUnderGroupID->text(), "16");
    EXPECT_EQ(w->cboVA[1]->currentText(), "second");
    EXPECT_EQ(w->cboVA[9]->currentText(), "tenth");
    EXPECT_EQ(w->txtIFSCCode->text(), "SBIN0001");
    EXPECT_EQ(w->txtPhoto->text(), "/no/such/photo.jpg");
    EXPECT_EQ(w->txtDrawNo->text(), "5,6,");
    EXPECT_EQ(w->txtInstallmentAmt->text(), "700");
    EXPECT_EQ(w->txtBirthday->text(), "02-03-1980");
    EXPECT_EQ(w->txtTag->text(), "Y");
    EXPECT_EQ(w->txtAmount1->text(), "-250");  // the cached balance: the opening, nothing posted
    EXPECT_EQ(w->txtHalfYearlyDR->text(), "0");
    EXPECT_EQ(w->Grid2->rowCount(), 3);
    EXPECT_EQ(w->Grid2->item(2, 1)->text(), "c.pdf");
    EXPECT_EQ(w->Grid2->item(2, 3)->text(), "/c.pdf");
    EXPECT_EQ(w->cmdAttach->text(), "Attach = 3");
    ASSERT_EQ(w->lv1Rows->rowCount(), 2);
    EXPECT_EQ(w->lv1Rows->cellText(0, 0), "-1");
    EXPECT_EQ(w->lv1Rows->cellText(1, 1), "6");
    EXPECT_EQ(w->lv1Rows->cellText(1, 4), "Close");
    EXPECT_EQ(w->lblRefTotal[0]->text(), "700.00");
    EXPECT_EQ(w->lblTotalDrawNo->text(), "Total Draw No. 2");
    EXPECT_TRUE(w->chkBillByBill->isChecked());  // group under 16, whatever was stored
    EXPECT_TRUE(msg->records().empty());

    // saved unchanged: exactly the same memberships and attachments
    w->cmdAdd_Click();
    EXPECT_EQ(msg->lastText(), "Account has been Updated.");
    EXPECT_EQ(count("SELECT count(*) FROM Barcode WHERE ItemId=? AND ON5=1", {member}), 3);
    // Counting by the keys -1 and -2 shows that saving kept the memberships' keys as well as their
    // number.
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE AccountID=? AND RefID IN (-1,-2)", {member}), 2);
    EXPECT_EQ(value("SELECT Birthday FROM Account WHERE AccountID=?", {member}).toString(), "02-03-1980");
}

TEST_F(AccountLoaderTest, ByNameInOtherLetterCaseLoadsOnlyItsOwnRows) {
    // Gives the second account one membership and one attachment, so rows loaded by mistake would
    // change the counts of 2 and 3 below.
    const qint64 other = newAccount("Sunil", "CUSTOMERS", {{0, 9, "Sunil", Amount::fromPaise(10000), "Active"}}, {{"s.jpg", "/s.jpg"}});
    // a membership of another account that carries this account's name
    exec(CompanyDb, "UPDATE Ref1 SET AccountName='Ravi Kumar' WHERE AccountID=?", {other});

    // the key of another account beside the name: the name counts
    frmAccounts* w = LoadAccountForUpdate("Ledger", other, "RAVI KUMAR");
    EXPECT_EQ(w->txtAccountID->text(), QString::number(member));
    EXPECT_EQ(w->lv1Rows->rowCount(), 2);
    EXPECT_EQ(w->Grid2->rowCount(), 3);
    EXPECT_TRUE(w->txtTag->text() == "Y");

    // saving it keeps the other account's membership where it was
    w->cmdAdd_Click();
    // Counted by account id, because after the update above both accounts' memberships carry the
    // same name.
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE AccountID=?", {member}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE AccountID=?", {other}), 1);
}

// Only the id can find the account here: no account named "Sunil" is created in this test, so a
// lookup by that name would fail.
TEST_F(AccountLoaderTest, AnyOtherModeLooksUpById) {
    for (const char* mode : {"Voucher", ""}) {
        frmAccounts* w = LoadAccountForUpdate(QString::fromUtf8(mode), member, "Sunil");
        EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar") << mode;
    }
}

// The message quotes the name when one was given and leaves it out otherwise. On a fresh window a
// failed lookup leaves the state for a new entry: "&Save", with deleting disabled.
TEST_F(AccountLoaderTest, NotFoundIsReportedAndChangesNothing) {
    frmAccounts* w = LoadAccountForUpdate("Ledger", qint64(0), "Nobody");
    EXPECT_EQ(msg->lastText(), "Account \"Nobody\" not found");
    EXPECT_EQ(w->cmdAdd->text(), "&Save");
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->cboAccountsGroupName->currentText(), "CUSTOMERS");

    // Fills the window first, so the failed lookup after it has something it could wrongly clear.
    // The pointer w stays valid because this load reuses the window.
    LoadAccountForUpdate("AddressBook", member, QString());
    msg->clear();
    LoadAccountForUpdate("AddressBook", qint64(4711), QString());
    EXPECT_EQ(msg->lastText(), "Account not found");
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");  // the account shown before stays, still editable
    EXPECT_EQ(w->cmdAdd->text(), "Updat&e");
}

TEST_F(AccountLoaderTest, ASecondAccountReplacesEveryField) {
    // Inserted directly, so the columns not named here stay at their database defaults and the
    // loader has to cope with a sparse row.
    insertRow(CompanyDb, "Account", {{"AccountID", 2000}, {"AccountName", "Bare"}, {"AccountsGroupID", 4},
                                     {"AccountsGroupName", "Fixed Assets"}, {"DC", QVariant()}, {"AnnualDR", 15}});
    // Loads the full account first; anything of it still showing after the second load is a field
    // the loader failed to reset.
    frmAccounts* w = LoadAccountForUpdate("AddressBook", member, QString());
    ASSERT_EQ(w->Grid2->rowCount(), 3);
    LoadAccountForUpdate("AddressBook", qint64(2000), QString());
    EXPECT_EQ(w->txtAccountName->text(), "Bare");
    EXPECT_TRUE(w->txtAddress2->text().isEmpty());
    EXPECT_EQ(w->cboDC->currentText(), "Cr.");
    EXPECT_TRUE(w->txtOPBal->text().isEmpty());
    EXPECT_EQ(w->txtTag->text(), "N");  // no name handed over, no stored tag
    EXPECT_EQ(w->txtUCardNo->text(), "0");
    EXPECT_EQ(w->Grid2->rowCount(), 0);
    EXPECT_EQ(w->cmdAttach->text(), "Attach = 3");  // caption kept when nothing is attached
    EXPECT_EQ(w->lv1Rows->rowCount(), 0);
    // Without memberships the total reads "0", not "0.00".
    EXPECT_EQ(w->lblRefTotal[0]->text(), "0");
    // This account's group is "Fixed Assets", and the frame with the yearly rate is shown for it.
    // isVisibleTo asks about the frame relative to its container, whether or not the window itself
    // is on screen.
    EXPECT_TRUE(w->fraDepriciation->isVisibleTo(w->fraCreateAccount));
    EXPECT_EQ(w->txtAnnualDR->text(), "15");
    // The first account had this box ticked through its group, so the load has to untick it.
    EXPECT_FALSE(w->chkBillByBill->isChecked());
}

// Such a row can still be deleted from the window, but not saved.
TEST_F(AccountLoaderTest, AnAccountWithoutANameHidesTheSaveButton) {
    insertRow(CompanyDb, "Account", {{"AccountID", 2001}, {"AccountsGroupID", 99}});
    frmAccounts* w = LoadAccountForUpdate("AddressBook", qint64(2001), QString());
    EXPECT_FALSE(w->cmdAdd->isVisibleTo(w));
    EXPECT_TRUE(w->cmdDelete->isEnabled());
}

}  // namespace
