// The year change and the opening-balance editor's carry from the previous year open the next
// year by one rule: a balance-sheet account (the suspense account and branches among them) at its
// closing balance, a profit-and-loss account, by its group's whole chain, at nothing.
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "maintenance/YearChange.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QTableWidget>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

struct NyoOpening {
    QString dr, cr;
    bool operator==(const NyoOpening&) const = default;
};
void PrintTo(const NyoOpening& o, std::ostream* os) { *os << o.dr.toStdString() << " Dr / " << o.cr.toStdString() << " Cr"; }

NyoOpening nyoCells(const QTableWidget* g, qint64 id) {
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, frmOpeningBalances::ColAccountID)->text() == QString::number(id))
            return {g->item(r, frmOpeningBalances::ColDr)->text(), g->item(r, frmOpeningBalances::ColCr)->text()};
    return {"<none>", "<none>"};
}

// The opening as stored; the year change also starts the kept balance there.
NyoOpening nyoStored(const QSqlDatabase& d, qint64 id, bool keptToo = true) {
    const QVariantMap a = firstRow(d, "SELECT OpBal, DC, OpBal1, Amount1 FROM Account WHERE AccountID = ?", {id});
    const Amount signedOpening = Amount::fromStored(a.value("OpBal1"));
    if (keptToo) {
        EXPECT_EQ(Amount::fromStored(a.value("Amount1")), signedOpening) << id;
    }
    EXPECT_EQ(a.value("DC").toString(), signedOpening.sign() > 0 ? "D" : "C") << id;
    const Amount size = Amount::fromStored(a.value("OpBal"));
    EXPECT_EQ(signedOpening.sign() > 0 ? size : -size, signedOpening) << id;
    return signedOpening.sign() > 0 ? NyoOpening{size.format00(), "0.00"} : NyoOpening{"0.00", size.format00()};
}

class NewYearOpeningsTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        QSqlDatabase d = db();
        const auto group = [&](int id, const char* name, int parent) {
            exec(d, "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID) "
                    "VALUES (?, ?, 'N', ?)",
                 {id, name, parent});
        };
        group(300, "Office Expenses", 25);
        group(301, "Printing", 300);
        group(302, "Local Purchase", 22);
        group(303, "Purchase Grade X", 302);
        const auto account = [&](int id, const char* name, int group, double opBal, const char* dc) {
            exec(d, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1) VALUES (?,?,?,?,?,?)",
                 {id, name, group, opBal, dc, QString(dc) == "D" ? opBal : -opBal});
        };
        const auto line = [&](int account, double amount, const char* dc) {
            exec(d, "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, Amount, DC, Amount1) "
                    "VALUES (1, 'Journal', '2024-09-01', ?, ?, ?, ?)",
                 {account, amount, dc, QString(dc) == "D" ? amount : -amount});
        };
        account(401, "Suspense X", 8, 500, "D");
        line(401, 3000, "D");
        account(402, "Branch North", 51, 0, "D");
        line(402, 200, "C");
        account(403, "Commission Received", 27, 100, "C");  // an income with an opening
        line(403, 400, "C");
        account(404, "Stationery", 301, 0, "D");  // two levels under Indirect Expenses
        line(404, 200, "D");
        account(405, "Grade X Purchase", 303, 50, "D");  // two levels under Purchase Accounts
        line(405, 700, "D");
        account(406, "Ravi Kumar", 16, 0, "D");  // three lines of half a paisa each: each is a paisa
        for (int i = 0; i < 3; ++i)
            line(406, 0.005, "D");
    }
};

TEST_F(NewYearOpeningsTest, BalanceSheetAccountsOpenAtTheirClosingAndProfitAndLossAccountsAtNothing) {
    const QString closingFolder = login().CompanyFolder;
    const YearChangeResult r = ChangeFinancialYear({closingFolder, dataPath(), QDate(2025, 4, 1), QDate(2026, 3, 31)});
    const QList<std::pair<qint64, NyoOpening>> expected = {
        {401, {"3500.00", "0.00"}},  // the suspense account at its closing, not its opening of 500
        {402, {"0.00", "200.00"}},   // a branch at its closing
        {403, {"0.00", "0.00"}},     // an income opens at nothing, its old opening with it
        {404, {"0.00", "0.00"}},     // so do the accounts of groups below expenses and purchases
        {405, {"0.00", "0.00"}},
        {406, {"0.03", "0.00"}},     // each line to the paisa, then summed
    };
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    OpenCompany(r.folder);
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    ASSERT_EQ(login().PreviousYearFolder, closingFolder);
    for (const auto& [id, opening] : expected)
        EXPECT_EQ(nyoStored(db(), id), opening) << id;

    // The editor's carry from the previous year gives the same openings, line for line.
    exec(db(), "UPDATE Account SET OpBal = 9, DC = 'D', OpBal1 = 9, Amount1 = 9 WHERE AccountID BETWEEN 401 AND 406");
    frmOpeningBalances w;
    for (const auto& [id, opening] : expected)
        ASSERT_EQ(nyoCells(w.Grid, id), (NyoOpening{"9.00", "0.00"})) << id;
    msg->clear();
    w.lblAutoUpdate_Click();
    ASSERT_TRUE(msg->lastText().startsWith("Opening Balances has been sucessfully picked from Last year's Closing Balances"))
        << msg->lastText().toStdString();
    for (const auto& [id, opening] : expected)
        EXPECT_EQ(nyoCells(w.Grid, id), opening) << id;
    w.cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    for (const auto& [id, opening] : expected)
        EXPECT_EQ(nyoStored(db(), id, false), opening) << id;
}

}  // namespace
}  // namespace hv::test
