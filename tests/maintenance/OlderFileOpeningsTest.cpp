// What the first opening by this version does to the openings of a company file an earlier version
// left: an opening stored below zero beside its side is stored as the credit (or debit) every
// balance already counted it as, and the account of the results brought forward is added once;
// neither tells a later year of a change.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "books/LogBook.h"
#include "books/LogBookSummary.h"
#include "data/ResultAccount.h"
#include "maintenance/LaterYears.h"
#include "masters/AccountService.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Db.h"
#include "statements/TrialBalance.h"
#include "support/Fixture.h"

#include <QTableWidget>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

class OlderFileOpeningsTest : public CompanyTest {
protected:
    QVariant stamp() { return scalar(db(), "SELECT Stamp FROM BooksChange"); }
    QString stored(qint64 id) {
        return scalar(db(), "SELECT DC || ' ' || printf('%.2f', OpBal) || ' ' || printf('%.2f', OpBal1) FROM Account "
                            "WHERE AccountID = ?",
                      {id})
            .toString();
    }
    // The trial balance row of the account: "Dr amount|Cr amount".
    static QString trialRow(const TrialView& v, qint64 id) {
        for (const TrialRow& r : v.rows)
            if (r.key == id)
                return (r.debit ? r.debit->format00() : QString()) + "|" + (r.credit ? r.credit->format00() : QString());
        return "<none>";
    }
};

// An older import took "-300" with the side "D" for Ravi: the trial balance counted 300 Cr while the
// log book's summary listed "-300.00 Dr.". Opened by this version it is stored as 300.00 Cr, and the
// log book, its summary, both trial balances and the opening balance editor show that one figure.
TEST_F(OlderFileOpeningsTest, AnOpeningStoredBelowZeroReadsAsTheOtherSideOnEveryScreen) {
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, "
               "UnderGroupName, city, OpBal, DC, OpBal1) VALUES (1500, 'Ravi', 16, 'Sundry Debtors', 6, 'Current Assets', '', -300, "
               "'D', -300)");
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, "
               "UnderGroupName, city, OpBal, DC, OpBal1) VALUES (1501, 'Sita', 16, 'Sundry Debtors', 6, 'Current Assets', '', -40, "
               "'C', 40)");
    const QVariant before = stamp();
    const QString folder = login().CompanyFolder;
    openYearAndLogIn(folder);
    EXPECT_EQ(stored(1500), "C 300.00 -300.00");
    EXPECT_EQ(stored(1501), "D 40.00 40.00");
    EXPECT_EQ(stamp(), before);  // the figures are the ones the books counted

    EXPECT_EQ(monthlySummary(1500, 2024, 2025).opening, "300.00 Cr.");
    EXPECT_EQ(LogBook(1500, Book::Main, login().FyStart, login().FyEnd).ledger().opening(), "300.00 Cr.");
    EXPECT_EQ(trialRow(LoadOpeningTrialAlpha({}), 1500), "|300.00");
    EXPECT_EQ(trialRow(LoadClosingTrialAlphabetic(login().FyEnd, {}, false), 1500), "|300.00");
    EXPECT_EQ(trialRow(LoadOpeningTrialAlpha({}), 1501), "40.00|");
    frmOpeningBalances w;
    for (int r = 0; r < w.Grid->rowCount(); ++r)
        if (w.Grid->item(r, frmOpeningBalances::ColAccountID)->text() == "1500") {
            EXPECT_EQ(w.Grid->item(r, frmOpeningBalances::ColDr)->text(), "0.00");
            EXPECT_EQ(w.Grid->item(r, frmOpeningBalances::ColCr)->text(), "300.00");
        }
}

// A company of an earlier version holds no account of the results brought forward: the opening
// adds it once, under its key and stamp in Capital Account at nothing, whether the file needs the
// whole upkeep (another schema) or none; the later years hear of no change. It cannot be deleted.
TEST_F(OlderFileOpeningsTest, ACompanyOfAnEarlierVersionGetsTheAccountOnce) {
    for (const bool otherSchema : {false, true}) {
        SCOPED_TRACE(otherSchema ? "another schema" : "this schema");
        exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kResultAccountId});
        if (otherSchema)
            exec(db(), "PRAGMA user_version = 7");
        ASSERT_FALSE(holdsResultAccount(db()));
        const QVariant before = stamp();
        const QString folder = login().CompanyFolder;
        openYearAndLogIn(folder);
        ASSERT_TRUE(holdsResultAccount(db()));
        EXPECT_EQ(scalar(db(), "SELECT AccountName || '/' || CAST(AccountsGroupID AS INTEGER) || '/' || AccountsGroupName || '/' || "
                               "CAST(UnderGroupID AS INTEGER) "
                               "FROM Account WHERE AccountID = ?",
                         {kResultAccountId})
                      .toString(),
                  "Profit & Loss A/c/1/Capital Account/1");
        EXPECT_EQ(stored(kResultAccountId), "C 0.00 0.00");
        EXPECT_EQ(stamp(), before);
        const qint64 accounts = scalar(db(), "SELECT COUNT(*) FROM Account").toLongLong();
        openYearAndLogIn(folder);
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toLongLong(), accounts);
    }
    EXPECT_TRUE(accountDeleteRefusal(kResultAccountId).has_value());
}

}  // namespace
}  // namespace hv::test
