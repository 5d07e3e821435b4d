// The closed year's net result opens the next year as the opening of "Profit & Loss A/c" (under
// Capital Account): the year change brings it, the opening balance editor's update moves it with
// the late changes of the closed year, a second change adds the next year's result to it, and a year
// made before the account was kept gets it once. Every opening trial balance then meets with no
// difference line, and the trial balance, the balance sheet and the account's log book show one figure.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "books/LogBook.h"
#include "data/ResultAccount.h"
#include "entries/frmPayment.h"
#include "maintenance/LaterYears.h"
#include "maintenance/YearChange.h"
#include "maintenance/frmChangeFinancialYear.h"
#include "masters/AccountService.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Db.h"
#include "statements/FinalAccounts.h"
#include "statements/frmBalanceSheet.h"
#include "statements/frmTrial.h"
#include "support/TreeColumn.h"
#include "support/Fixture.h"
#include "support/PreviousYearUpdate.h"
#include "support/VoucherTyping.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

constexpr qint64 kRbfCash = 1, kRbfInterestReceived = 990, kRbfInterestPaid = 991, kRbfBankCharges = 7;

class ResultBroughtForwardTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // Cash 10,000 Dr and Capital 10,000 Cr open the first year: its opening trial balance meets.
        AccountRecord capital;
        capital.name = "Owner's Capital";
        capital.groupName = "Capital Account";
        capital.city = "Pune";
        capital.opBal = Amount::fromPaise(1000000);
        capital.debit = false;
        this->capital = saveAccount(capital, {}, {}).id;
        // Cash saved once in the account window with the office's city: the opening trial balance
        // lists an account whose city is stored (none stored lists it not).
        AccountRecord cash;
        cash.id = kRbfCash;
        cash.name = "Cash";
        cash.groupName = "Cash-in-hand";
        cash.city = "Pune";
        cash.debit = true;
        saveAccount(cash, {}, {});
        typeOpening(kRbfCash, "10000", "");
    }
    void TearDown() override {
        closeOpenWindows();
        CompanyTest::TearDown();
    }

public:

    // An opening typed into the opening balance editor's row of the account, then Save.
    void typeOpening(qint64 id, const QString& dr, const QString& cr) {
        frmOpeningBalances w;
        for (int r = 0; r < w.Grid->rowCount(); ++r)
            if (w.Grid->item(r, frmOpeningBalances::ColAccountID)->text() == QString::number(id)) {
                w.Grid->item(r, frmOpeningBalances::ColDr)->setText(dr);
                w.Grid->item(r, frmOpeningBalances::ColCr)->setText(cr);
            }
        msg->clear();
        w.cmdSave_Click();
        EXPECT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    }

    // A journal typed into the voucher window and saved.
    void journal(const QDate& on, const QVector<TypedVoucherLine>& lines) {
        frmPayment* w = ShowPaymentWindow("Journal");
        w->dtpDate->setDate(on);
        for (const TypedVoucherLine& l : lines)
            typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
        msg->clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg->lastText(), "Journal Entry Saved") << msg->texts().join("\n").toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void interestReceived(const QDate& on, const QString& amount) {
        journal(on, {{"D", "Cash", amount, "Interest"}, {"C", "Interest Received", amount, "Interest"}});
    }
    void interestPaid(const QDate& on, const QString& amount) {
        journal(on, {{"D", "Interest Paid", amount, "Interest"}, {"C", "Cash", amount, "Interest"}});
    }

    // The year's net result as its profit and loss account shows it, debit-positive.
    Amount profitAndLossNet() {
        return LoadProfitLoss(login().FyStart, login().FyEnd, StockOptions::ofCompany()).net;
    }

    // The next year made through the change window from the open year, opened and logged into.
    QString changeYear() {
        const QString closing = login().CompanyFolder;
        ShowChangeFinancialYear("Test Finance", closing);
        auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        msg->clear();
        EXPECT_TRUE(w->cmdCreateCompany_Click());
        changeTold = msg->texts();
        const QString folder = resolveDataPath(w->txtPath->text()) + "/Data " + w->txtCompanyID->text();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenCompany(folder);
        EXPECT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
        return folder;
    }

    // "DC size" of an account's opening as stored.
    QString opening(qint64 id) {
        return scalar(db(), "SELECT DC || ' ' || printf('%.2f', OpBal) || ' ' || printf('%.2f', OpBal1) FROM Account "
                            "WHERE AccountID = ?",
                      {id})
            .toString();
    }

    // The open year's opening trial balance, its closing one on its first day and its balance
    // sheet on that day, through their windows: none shows a difference in the opening balances,
    // both sides of each meet, and the account of the results brought forward stands on the
    // liabilities side under Capital Account with resultShown (its own amount there).
    void expectOpensInBalance(const QString& resultShown) {
        SCOPED_TRACE(login().CompanyFolder.toStdString());
        frmTrial* t = openingTrial();
        EXPECT_EQ(t->lblDiffrence1->text(), "");
        EXPECT_FALSE(t->txtTotalDrOpenAlpha->text().isEmpty());
        EXPECT_EQ(t->txtTotalDrOpenAlpha->text(), t->txtTotalCrOpenAlpha->text());
        const QAbstractItemModel* grid = t->GridOpeningAlphabetical->model();
        for (int r = 0; r < grid->rowCount(); ++r)
            EXPECT_NE(grid->index(r, 0).data().toString(), TrialDifferenceCaption);
        t->dtpToDate->setDate(login().FyStart);
        t->cmdClosingTrial->click();
        t->cmdOK->click();
        EXPECT_EQ(t->lblDiffrence->text(), "");
        EXPECT_FALSE(t->txtTotalDr1->text().isEmpty());
        EXPECT_EQ(t->txtTotalDr1->text(), t->txtTotalCr1->text());
        t->close();

        auto* b = showWindow<frmBalanceSheet>(QStringLiteral("frmBalanceSheet"));
        b->dtpToDate->setDate(login().FyStart);
        b->cmdOK->click();
        const QStringList liabilities = column(b->LV1, 1), assets = column(b->lv2, 1);
        EXPECT_FALSE(liabilities.contains(FinalOpeningDifference)) << liabilities.join("|").toStdString();
        EXPECT_FALSE(assets.contains(FinalOpeningDifference)) << assets.join("|").toStdString();
        EXPECT_EQ(b->txtLiabilitiesTotal->text(), b->txtAssetsTotal->text());
        const int row = liabilities.indexOf(QStringLiteral("     ") + kResultAccountName);
        ASSERT_GE(row, 0) << liabilities.join("|").toStdString();
        EXPECT_EQ(column(b->LV1, 2).at(row), resultShown);
        EXPECT_LT(liabilities.indexOf("Capital Account"), row);
        b->close();
    }
    // The trial balance window on its opening view, as its view button and OK show it.
    frmTrial* openingTrial() {
        auto* t = showWindow<frmTrial>(QStringLiteral("frmTrial"));
        t->chkGroups->setChecked(false);  // by name, not in groups
        t->cmdOpeningTrial->click();
        t->cmdOK->click();
        return t;
    }
    static QStringList column(QTreeView* list, int col) { return treeColumn(list, col); }
    // The account's opening as its log book shows it.
    QString logBookOpening(qint64 id) {
        return LogBook(id, Book::Main, login().FyStart, login().FyEnd).ledger().opening();
    }

    qint64 capital = 0;
    QStringList changeTold;
};

// One closed year and what its change brings: the entries, the net result its profit and loss
// account shows (debit-positive), and the new year's openings.
struct RbfCase {
    const char* what;
    void (*post)(ResultBroughtForwardTest&);
    const char* net;
    const char* result;   // Profit & Loss A/c: side, size, signed
    const char* shown;    // its own amount on the balance sheet's liabilities side
    const char* logBook;  // its opening in its log book
    const char* cash;
};
void PrintTo(const RbfCase& c, std::ostream* os) { *os << c.what; }

class ResultCaseTest : public ResultBroughtForwardTest, public ::testing::WithParamInterface<RbfCase> {};

// The example of the walk: Cash 10,000 Dr and Capital 10,000 Cr open; 500 of interest received in
// cash on 01-03-2025. The closed year's profit and loss account shows a net profit of 500.00; the new
// year opens Profit & Loss A/c at 500.00 Cr, Cash at 10,500.00 Dr, Capital at 10,000.00 Cr and the
// interest at nothing: 10,500 = 10,000 + 500, with no difference line anywhere. A loss of 800 (interest
// paid) opens it at 800.00 Dr; a year with neither at nothing, and every year opens in balance.
TEST_P(ResultCaseTest, TheClosedYearsResultOpensTheNewYearInProfitAndLossAccount) {
    const RbfCase& c = GetParam();
    c.post(*this);
    EXPECT_EQ(profitAndLossNet().format00(), c.net);
    changeYear();
    EXPECT_EQ(changeTold, QStringList{"Financial Year Changed Sucessfully"});
    EXPECT_EQ(opening(kResultAccountId), c.result);
    EXPECT_EQ(Amount::fromStored(scalar(db(), "SELECT OpBal1 FROM Account WHERE AccountID = ?", {kResultAccountId})),
              Amount::fromTyped(QString::fromUtf8(c.net)).value());
    EXPECT_EQ(opening(kRbfCash), c.cash);
    EXPECT_EQ(opening(capital), "C 10000.00 -10000.00");
    for (qint64 income : {kRbfInterestReceived, kRbfInterestPaid, kRbfBankCharges})
        EXPECT_EQ(opening(income), "C 0.00 0.00") << income;
    EXPECT_EQ(logBookOpening(kResultAccountId), c.logBook);
    expectOpensInBalance(c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultCaseTest,
    ::testing::Values(
        RbfCase{"profit", [](ResultBroughtForwardTest& t) { t.interestReceived(QDate(2025, 3, 1), "500"); }, "-500.00",
                "C 500.00 -500.00", "500.00", "500.00 Cr.", "D 10500.00 10500.00"},
        RbfCase{"loss", [](ResultBroughtForwardTest& t) { t.interestPaid(QDate(2025, 3, 1), "800"); }, "800.00",
                "D 800.00 800.00", "-800.00", "800.00 Dr.", "D 9200.00 9200.00"},
        RbfCase{"nothing", [](ResultBroughtForwardTest&) {}, "0.00", "C 0.00 0.00", "0.00", "0.00 Cr.",
                "D 10000.00 10000.00"}),
    [](const ::testing::TestParamInfo<RbfCase>& i) { return std::string(i.param.what); });

// After the change the closed year pays 200 of interest on 20-03-2025. The new year still shows the
// 500 it was given; the editor's update and Save move Profit & Loss A/c to 300.00 Cr and Cash to
// 10,300.00 Dr together, and the year opens in balance again. The update says what it brings.
TEST_F(ResultBroughtForwardTest, TheUpdateOfALateChangeMovesTheResultBroughtForward) {
    interestReceived(QDate(2025, 3, 1), "500");
    const QString first = login().CompanyFolder;
    const QString second = changeYear();
    ASSERT_EQ(opening(kResultAccountId), "C 500.00 -500.00");

    openYearAndLogIn(first);
    interestPaid(QDate(2025, 3, 20), "200");
    EXPECT_EQ(profitAndLossNet().format00(), "-300.00");

    openYearAndLogIn(second);
    EXPECT_EQ(opening(kResultAccountId), "C 500.00 -500.00");
    const EditorUpdateTold told = updateInEditor(*msg);
    EXPECT_TRUE(told.update.split('\r').contains("The previous year's net profit of 300.00 is brought forward: Profit & "
                                                  "Loss A/c opens at 300.00 Cr."))
        << told.update.toStdString();
    EXPECT_EQ(told.save, "Opening Balance Updated Sucessfully");
    EXPECT_EQ(opening(kResultAccountId), "C 300.00 -300.00");
    EXPECT_EQ(opening(kRbfCash), "D 10300.00 10300.00");
    EXPECT_EQ(logBookOpening(kResultAccountId), "300.00 Cr.");
    expectOpensInBalance("300.00");
    // An update again finds nothing more to move.
    EXPECT_TRUE(updateInEditor(*msg).update.contains("Profit & Loss A/c opens at 300.00 Cr."));
    EXPECT_EQ(opening(kResultAccountId), "C 300.00 -300.00");
}

// Two changes in a row: the first year's profit of 500, the second year's loss of 150 (interest paid
// on 10-02-2026): the third year opens Profit & Loss A/c at 500 - 150 = 350.00 Cr, its closing in the
// second year plus that year's result. A late change of the first year (100 more interest received)
// reaches the second year by its update, and the third year hears of it as of any opening changed:
// its update brings 450.00 Cr. Every year opens in balance.
TEST_F(ResultBroughtForwardTest, TwoChangesInARowAddEachYearsResultToWhatWasBroughtForward) {
    interestReceived(QDate(2025, 3, 1), "500");
    const QString first = login().CompanyFolder;
    const QString second = changeYear();
    interestPaid(QDate(2026, 2, 10), "150");
    EXPECT_EQ(profitAndLossNet().format00(), "150.00");
    const QString third = changeYear();
    EXPECT_EQ(opening(kResultAccountId), "C 350.00 -350.00");
    EXPECT_EQ(opening(kRbfCash), "D 10350.00 10350.00");
    expectOpensInBalance("350.00");

    openYearAndLogIn(first);
    interestReceived(QDate(2025, 3, 25), "100");
    openYearAndLogIn(second);
    EXPECT_EQ(updateInEditor(*msg).save, "Opening Balance Updated Sucessfully");
    EXPECT_EQ(opening(kResultAccountId), "C 600.00 -600.00");
    expectOpensInBalance("600.00");
    msg->clear();
    openYearAndLogIn(third);
    EXPECT_TRUE(msg->texts().join("\n").contains("changed")) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(updateInEditor(*msg).save, "Opening Balance Updated Sucessfully");
    EXPECT_EQ(opening(kResultAccountId), "C 450.00 -450.00");
    EXPECT_EQ(opening(kRbfCash), "D 10450.00 10450.00");
    expectOpensInBalance("450.00");
}

// A company made before the account was kept: its years hold none, and a year it changed into opens
// out of balance by the result. At the first opening by this version each year gets the account
// under its key and stamp in Capital Account (its books' change stamp left as it was), and the year
// carried from a year at hand and unchanged since takes the result once: 500.00 Cr. Opened again,
// nothing more is done; the two years hold it as one account.
TEST_F(ResultBroughtForwardTest, AYearMadeBeforeTheAccountGetsTheResultOnceFromTheYearBefore) {
    interestReceived(QDate(2025, 3, 1), "500");
    const QString first = login().CompanyFolder;
    const QString second = changeYear();
    // As an earlier version left the two years: no account, no result carried.
    for (const QString& folder : {first, second}) {
        const QString conn = Db::uniqueName("Older");
        QSqlDatabase d = Db::open(conn, folder + "/Brevant12.db");
        exec(d, "DELETE FROM Account WHERE AccountID = ?", {kResultAccountId});
        exec(d, "UPDATE YearCarry SET ResultCarried = NULL");
        d = QSqlDatabase();
        Db::close(conn);
    }
    {
        // The second year's carry read the first year as it stands now.
        const QString conn = Db::uniqueName("Older");
        QSqlDatabase f = Db::open(conn, first + "/Brevant12.db", true);
        const QVariant stamp = scalar(f, "SELECT Stamp FROM BooksChange");
        f = QSqlDatabase();
        Db::close(conn);
        QSqlDatabase s = Db::open(conn, second + "/Brevant12.db");
        exec(s, "UPDATE YearCarry SET FromStamp = ?", {stamp});
        s = QSqlDatabase();
        Db::close(conn);
    }
    openYearAndLogIn(first);
    EXPECT_TRUE(holdsResultAccount(db()));
    EXPECT_EQ(scalar(db(), "SELECT AccountsGroupName || '/' || CAST(UnderGroupID AS INTEGER) FROM Account WHERE AccountID = ?",
                     {kResultAccountId})
                  .toString(),
              "Capital Account/1");
    EXPECT_EQ(opening(kResultAccountId), "C 0.00 0.00");  // a first year carries nothing in

    msg->clear();
    openYearAndLogIn(second);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();  // the first year is as carried
    EXPECT_EQ(opening(kResultAccountId), "C 500.00 -500.00");
    EXPECT_EQ(scalar(db(), "SELECT ResultCarried FROM YearCarry").toInt(), 1);
    expectOpensInBalance("500.00");
    // Once: an opening given by hand since stays.
    typeOpening(kResultAccountId, "", "450");
    openYearAndLogIn(second);
    EXPECT_EQ(opening(kResultAccountId), "C 450.00 -450.00");
    // The two years hold it as one account: the update carries to it.
    EXPECT_EQ(updateInEditor(*msg).save, "Opening Balance Updated Sucessfully");
    EXPECT_EQ(opening(kResultAccountId), "C 500.00 -500.00");
}

// The earlier year's file away at that first opening: the account comes at nothing and the
// difference line stays, saying so; once the file is back, a later opening brings the result.
TEST_F(ResultBroughtForwardTest, WithTheEarlierYearAwayTheResultWaitsForItsFile) {
    interestReceived(QDate(2025, 3, 1), "500");
    const QString first = login().CompanyFolder;
    const QString second = changeYear();
    exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kResultAccountId});
    exec(db(), "UPDATE YearCarry SET ResultCarried = NULL");
    const QString away = first + "/Brevant12.db";
    ASSERT_TRUE(QFile::rename(away, away + ".away"));
    openYearAndLogIn(second);
    EXPECT_EQ(opening(kResultAccountId), "C 0.00 0.00");
    frmTrial* t = openingTrial();
    EXPECT_EQ(t->lblDiffrence1->text(), "Difference in Op. Balances = 500.00 Cr.");
    t->close();
    ASSERT_TRUE(QFile::rename(away + ".away", away));
    openYearAndLogIn(second);
    EXPECT_EQ(opening(kResultAccountId), "C 500.00 -500.00");
    expectOpensInBalance("500.00");
}

// A company whose own account bears the name already (an income account "Profit & Loss A/c" the
// office made): it is neither taken over nor given a namesake. The change says the result is brought
// forward nowhere and why; the new year's difference line stays. Renamed in the new year, the next
// opening makes the account and brings the result in.
TEST_F(ResultBroughtForwardTest, AnAccountOfTheCompanyAlreadyBearingTheNameIsLeftAlone) {
    exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kResultAccountId});
    AccountRecord own;
    own.name = kResultAccountName;
    own.groupName = "Indirect Incomes";
    const qint64 ownId = saveAccount(own, {}, {}).id;
    interestReceived(QDate(2025, 3, 1), "500");
    const QString first = login().CompanyFolder;
    openYearAndLogIn(first);
    EXPECT_FALSE(holdsResultAccount(db()));
    EXPECT_EQ(resultAccountState(db()), ResultAccountState::NameTaken);

    changeYear();
    ASSERT_EQ(changeTold.size(), 2) << changeTold.join("\n").toStdString();
    EXPECT_EQ(changeTold.first(),
              resultNotBroughtText(ResultAccountState::NameTaken, kResultAccountName, ResultNotBrought::NewYear));
    EXPECT_FALSE(holdsResultAccount(db()));
    EXPECT_EQ(scalar(db(), "SELECT AccountsGroupID FROM Account WHERE AccountID = ?", {ownId}).toInt(), 27);
    EXPECT_EQ(opening(ownId), "C 0.00 0.00");  // the office's income account opens at nothing, as any
    EXPECT_TRUE(updateInEditor(*msg, false)
                    .update.contains(resultNotBroughtText(ResultAccountState::NameTaken, kResultAccountName,
                                                          ResultNotBrought::Update)));

    renameAccount(ownId, "Other Income");
    const QString second = login().CompanyFolder;
    openYearAndLogIn(second);
    EXPECT_TRUE(holdsResultAccount(db()));
    EXPECT_EQ(opening(kResultAccountId), "C 500.00 -500.00");
    expectOpensInBalance("500.00");
}

// The account is the program's: it cannot be deleted, nor moved into a group of the profit and loss
// account (it would open each year at nothing and be counted in the year's result again); it may be
// renamed and moved within the balance sheet.
TEST_F(ResultBroughtForwardTest, TheAccountStaysOnTheBalanceSheetAndCannotBeDeleted) {
    ASSERT_TRUE(accountDeleteRefusal(kResultAccountId).has_value());
    AccountRecord r;
    r.id = kResultAccountId;
    r.name = kResultAccountName;
    r.groupName = "Indirect Expenses";
    EXPECT_THROW(saveAccount(r, {}, {}), MasterRefusal);
    EXPECT_EQ(scalar(db(), "SELECT AccountsGroupID FROM Account WHERE AccountID = ?", {kResultAccountId}).toInt(), 1);
    r.name = "Surplus Brought Forward";
    r.groupName = "Reserves & Surplus";
    saveAccount(r, {}, {});
    EXPECT_EQ(scalar(db(), "SELECT AccountsGroupID FROM Account WHERE AccountID = ?", {kResultAccountId}).toInt(), 10);
    interestReceived(QDate(2025, 3, 1), "500");
    changeYear();
    EXPECT_EQ(scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {kResultAccountId}).toString(),
              "Surplus Brought Forward");
    EXPECT_EQ(opening(kResultAccountId), "C 500.00 -500.00");
}

// A closed year with trading accounts (purchases and sales) besides interest and expenses: what is
// brought forward is the net result its profit and loss account shows, the gross result included.
TEST_F(ResultBroughtForwardTest, TheResultIsTheOneTheProfitAndLossAccountShows) {
    for (const auto& [name, group] : {std::pair{"Purchases", "Purchase Accounts"}, std::pair{"Sales", "Sales Accounts"}}) {
        AccountRecord a;
        a.name = name;
        a.groupName = group;
        saveAccount(a, {}, {});
    }
    journal(QDate(2024, 6, 1), {{"D", "Purchases", "4000", "Goods"}, {"C", "Cash", "4000", "Goods"}});
    journal(QDate(2024, 9, 1), {{"D", "Cash", "6500", "Goods"}, {"C", "Sales", "6500", "Goods"}});
    interestPaid(QDate(2024, 12, 1), "120.50");
    interestReceived(QDate(2025, 1, 5), "75.25");
    const Amount net = profitAndLossNet();
    EXPECT_EQ(net.format00(), "-2454.75");  // 6,500 - 4,000 - 120.50 + 75.25
    changeYear();
    EXPECT_EQ(opening(kResultAccountId), "C 2454.75 -2454.75");
    expectOpensInBalance("2454.75");
}

}  // namespace
}  // namespace hv::test
