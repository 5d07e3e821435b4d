// What a closed year changes after the year change reaches the next year whole through the opening
// balance editor's update: an account the closed year merges into another and deletes opens at
// nothing, and a Save from a grid narrowed by its filters writes every account's update.
#include "app/LoginState.h"
#include "loans/LoanFixture.h"
#include "maintenance/YearChange.h"
#include "masters/AccountService.h"
#include "masters/frmAccounts.h"
#include "masters/frmOpeningBalances.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace hv::test {
namespace {

class ClosedYearChangesTest : public LoanFixture {
protected:
    void TearDown() override {
        closeOpenWindows();
        LoanFixture::TearDown();
    }
    QString nextYear() {
        const QDate start = login().FyEnd.addDays(1);
        return changeYearAndLogIn(start, start.addYears(1).addDays(-1));
    }
    QString opening(qint64 id) {
        return scalar(db(), "SELECT DC || ' ' || printf('%.2f', OpBal) FROM Account WHERE AccountID = ?", {id}).toString();
    }
    // The opening trial balance: every account's signed opening, added up (nothing when it agrees).
    Amount openingDifference() {
        Amount sum;
        for (const QVariantMap& r : rows(db(), "SELECT OpBal1 FROM Account"))
            sum += Amount::fromStored(r.value("OpBal1"));
        return sum;
    }
};

// 1,000 paid to a duplicate "Ravi Kumar (2)"; after the change the closed year moves the payment to
// Ravi Kumar and deletes the duplicate in the account window. The update opens the duplicate at
// nothing, names it, and the new year's openings agree; an update run again names it no more.
TEST_F(ClosedYearChangesTest, AnAccountDeletedInTheClosedYearOpensAtNothing) {
    AccountRecord r;
    r.name = "Ravi Kumar (2)";
    r.groupName = "Sundry Debtors";
    r.debit = true;
    const qint64 duplicate = saveAccount(r, {}, {}).id;
    const qint64 paid = cheque(1000, QDate(2025, 2, 10), "111", kLoanBank, duplicate);
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    ASSERT_EQ(opening(duplicate), "D 1000.00");

    openYearAndLogIn(first);
    cheque(1000, QDate(2025, 2, 10), "111", kLoanBank, kLoanRavi, paid);
    {
        frmAccounts w;
        w.show();
        w.fillStored(*storedAccountById(duplicate), QString());
        msg->clear();
        msg->answer(MsgResult::Yes);
        w.cmdDelete_Click();
        ASSERT_EQ(msg->lastText(), "Account Delete") << msg->texts().join("\n").toStdString();
    }

    openYearAndLogIn(second);
    const QString said = updateAndSave(*msg);
    EXPECT_TRUE(said.contains("Accounts of this year that the previous year no longer holds (deleted there after the year "
                              "change, or not in a file of it put back from a backup) open here at nothing: Ravi Kumar "
                              "(2)."))
        << said.toStdString();
    EXPECT_EQ(opening(duplicate), "C 0.00");
    EXPECT_EQ(opening(kLoanRavi), "D 1000.00");
    EXPECT_EQ(opening(kLoanBank), "C 1000.00");
    EXPECT_EQ(openingDifference().format00(), "0.00");
    EXPECT_FALSE(updateAndSave(*msg).contains("Ravi Kumar (2)"));
}

// The second year lends Sita 2,000 in cash and issues her a cheque of 400 after the third year is
// made; the third year's editor, narrowed to "Sita", updates and saves: Sita, Cash and the bank all
// open the third year as the second closes, the update says the accounts left out change too, and
// the third year is up to date.
TEST_F(ClosedYearChangesTest, ASaveFromAFilteredGridWritesEveryAccountsUpdate) {
    const QString second = nextYear();
    const QString third = nextYear();
    openYearAndLogIn(second);
    LoanEntryForm lent = entryForm("1", 2000, kLoanSita);
    lent.date = QDate(2026, 3, 10);
    saveLoanEntry(lent);
    cheque(400, QDate(2026, 3, 12), "222");

    openYearAndLogIn(third);
    frmOpeningBalances w;
    w.txtSearch->setText("Sita");
    ASSERT_EQ(w.Grid->rowCount(), 1);
    msg->clear();
    w.lblAutoUpdate_Click();
    EXPECT_TRUE(msg->lastText().contains("Opening balances changed of accounts the list does not show (its filters leave "
                                         "them out): 2 (Save keeps them too)."))
        << msg->lastText().toStdString();
    w.cmdSave_Click();
    ASSERT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    EXPECT_EQ(opening(kLoanSita), "D 2400.00");
    EXPECT_EQ(opening(kLoanCash), "C 2000.00");
    EXPECT_EQ(opening(kLoanBank), "C 400.00");
    EXPECT_EQ(openingDifference().format00(), "0.00");
    msg->clear();
    openYearAndLogIn(third);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
}

}  // namespace
}  // namespace hv::test
