// Groups made by the user at any depth (under a group that is itself under another group): every
// statement places their accounts by the group's whole chain, as the group they hang under.
#include "app/CompanyOptions.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountService.h"
#include "masters/Groups.h"
#include "masters/frmAccounts.h"
#include "platform/Db.h"
#include "statements/FinalAccounts.h"
#include "statements/TrialBalance.h"
#include "support/Fixture.h"
#include "support/ScriptedMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class GroupChainTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // The stock stands at nothing: the statements show only what the accounts hold.
        exec(db(), "UPDATE Options SET BillFooter1 = 'Manual', ItemValuationPrice = '', ClosingStockValuation = 'Manual'");
        refreshCompanyOptions();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    static qint64 group(const QString& name, const QString& under) {
        GroupEntry e;
        e.name = name;
        e.underGroup = under;
        return saveGroup(e);
    }
    static qint64 account(const QString& name, const QString& group, double opening = 0, bool debit = true) {
        AccountRecord r;
        r.name = name;
        r.groupName = group;
        r.opBal = Amount::fromStored(opening);
        r.debit = debit;
        return saveAccount(r, {}, {}).id;
    }
    // `amount` from `credit` to `debit`, through the posting writer.
    static void post(qint64 debit, const QString& debitName, qint64 credit, const QString& creditName, double amount) {
        VoucherHead h;
        h.transactionType = QStringLiteral("Journal");
        h.vchNo = 1;
        h.entryDate = QDate(2024, 5, 1);
        h.userId = 1;
        h.userName = QStringLiteral("ADMIN");
        VoucherPosting::save(h, {VoucherLine{debit, debitName, true, Amount::fromStored(amount), {}},
                                 VoucherLine{credit, creditName, false, Amount::fromStored(amount), {}}});
    }

    static QStringList shown(const QVector<FinalRow>& rows) {
        QStringList out;
        for (const FinalRow& r : rows)
            out << (r.own.isEmpty() ? r.name + "=" + r.amount : r.name.trimmed() + "/" + r.own);
        return out;
    }
    // The grouped trial balance as "group: account dr/cr" lines of its account rows.
    static QStringList grouped(const TrialView& v) {
        QStringList out;
        for (const TrialRow& r : v.rows)
            if (r.kind == QLatin1String("Account") && r.key)
                out << r.groupName + ": " + r.head + " " +
                           (r.debit ? r.debit->format00() + " Dr" : r.credit->format00() + " Cr");
        return out;
    }
    static QStringList headings(const QVector<FinalRow>& rows) {
        QStringList out;
        for (const FinalRow& r : rows)
            if (r.heading)
                out << r.name;
        return out;
    }

    const QDate from{2024, 4, 1}, to{2025, 3, 31};
};

// The groups of the issue: an expense group under Indirect Expenses, a purchase group under
// Purchase Accounts and one under that, a debtors' group under CUSTOMERS (itself under Sundry
// Debtors) holding a debtor in debit and one in credit.
TEST_F(GroupChainTest, AccountsOfGroupsAtAnyDepthStandWhereTheirChainLeads) {
    group("Office Expenses", "Indirect Expenses");
    group("Local Purchase", "Purchase Accounts");
    group("Purchase Grade X", "Local Purchase");
    group("North Debtors", "CUSTOMERS");
    const qint64 owner = account("Owner", "Capital Account", 10000, false);
    const qint64 cash = 1;
    const qint64 stationery = account("Stationery", "Office Expenses");
    const qint64 local = account("Local Purchase A/c", "Local Purchase");
    const qint64 gradeX = account("Grade X Stock", "Purchase Grade X");
    const qint64 a = account("A", "North Debtors");
    const qint64 b = account("B", "North Debtors");
    exec(db(), "UPDATE Account SET OpBal = 10000, DC = 'D', OpBal1 = 10000 WHERE AccountID = ?", {cash});
    post(stationery, "Stationery", cash, "Cash", 200);
    post(local, "Local Purchase A/c", cash, "Cash", 1000);
    post(gradeX, "Grade X Stock", cash, "Cash", 700);
    post(a, "A", cash, "Cash", 300);
    post(cash, "Cash", b, "B", 100);
    (void)owner;

    // Trading: both purchase groups on the debit side.
    const TradingAccount t = LoadTradingAccount(from, to, StockOptions::ofCompany());
    EXPECT_EQ(shown(t.left), (QStringList{"Opening Stock=0.00", "Grade X Stock=700.00", "Local Purchase A/c=1,000.00"}));
    EXPECT_EQ(shown(t.right), (QStringList{"Closing Stock=0.00", "Gross Loss for the Period=1,700.00"}));

    // Profit and loss: the gross loss and the office expense, a net loss of 1,900.00.
    const ProfitLossAccount p = LoadProfitLoss(from, to, StockOptions::ofCompany());
    EXPECT_EQ(shown(p.left), (QStringList{"Gross Loss for the Period=1,700.00", "Stationery=200.00"}));
    EXPECT_EQ(shown(p.right), (QStringList{"Net Loss for the Period=1,900.00"}));

    // Balance sheet: A as a debtor, B as an advance from customers, no section for any group of
    // the profit and loss or below a section.
    const std::optional<BalanceSheet> s = LoadBalanceSheet(from, to, false, StockOptions::ofCompany());
    ASSERT_TRUE(s.has_value());
    const QStringList liabilities = shown(s->liabilities), assets = shown(s->assets);
    EXPECT_EQ(headings(s->liabilities), (QStringList{"Capital Account", "Current Liabilities", "Advance From Customers"}));
    EXPECT_EQ(headings(s->assets), (QStringList{"Fixed Assets", "Current Assets", "Sundry Debtors"}));
    EXPECT_TRUE(assets.contains("Current Assets=7900.00")) << assets.join('|').toStdString();
    const qsizetype debtors = assets.indexOf("Sundry Debtors=300.00");
    ASSERT_GE(debtors, 0) << assets.join('|').toStdString();
    EXPECT_EQ(assets.mid(debtors + 1, 1), QStringList{"A/300.00"});
    const qsizetype advances = liabilities.indexOf("Advance From Customers=100.00");
    ASSERT_GE(advances, 0) << liabilities.join('|').toStdString();
    EXPECT_EQ(liabilities.mid(advances + 1, 1), QStringList{"B/100.00"});
    EXPECT_TRUE(assets.contains("Net Loss for the Period=1900.00"));
    EXPECT_EQ(s->liabilitiesTotal, "10100.00");
    EXPECT_EQ(s->assetsTotal, "10100.00");

    // The trial balance by groups: each account under its own group, none left out.
    const TrialView g = LoadClosingTrialGroup(from, to);
    const QStringList lines = grouped(g);
    for (const char* line : {"Office Expenses: Stationery 200.00 Dr", "Local Purchase: Local Purchase A/c 1000.00 Dr",
                             "Purchase Grade X: Grade X Stock 700.00 Dr", "North Debtors: A 300.00 Dr",
                             "North Debtors: B 100.00 Cr"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line << " in " << lines.join('|').toStdString();
    EXPECT_TRUE(g.difference.isEmpty()) << g.difference.toStdString();
    EXPECT_EQ(g.totalDr(), "10100.00");
}

// An account moved through the account window to a group at another depth: the grouped trial
// balance, the profit and loss and the balance sheet follow it.
TEST_F(GroupChainTest, AnAccountMovedThroughTheAccountWindowMovesOnEveryStatement) {
    group("Office Expenses", "Indirect Expenses");
    group("North Debtors", "CUSTOMERS");
    const qint64 courier = account("Courier", "Indirect Expenses");
    post(courier, "Courier", 1, "Cash", 150);

    const auto moveTo = [&](const QString& groupName) {
        frmAccounts w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.fillStored(*storedAccountById(courier), QString());
        w.cboAccountsGroupName->setFocus();
        QApplication::processEvents();
        w.cboAccountsGroupName->hidePopup();
        w.cboAccountsGroupName->setEditText(groupName);
        w.txtOPBal->setFocus();
        QApplication::processEvents();
        w.cmdAdd->click();
        QApplication::processEvents();
        ASSERT_EQ(scalar(db(), "SELECT AccountsGroupName FROM Account WHERE AccountID = ?", {courier}).toString(),
                  groupName)
            << msg->texts().join('|').toStdString();
    };
    const auto onProfitLoss = [&] {
        return shown(LoadProfitLoss(from, to, StockOptions::ofCompany()).left).contains("Courier=150.00");
    };

    moveTo("Office Expenses");
    EXPECT_TRUE(grouped(LoadClosingTrialGroup(from, to)).contains("Office Expenses: Courier 150.00 Dr"));
    EXPECT_TRUE(onProfitLoss());
    std::optional<BalanceSheet> s = LoadBalanceSheet(from, to, false, StockOptions::ofCompany());
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(shown(s->assets).contains("Net Loss for the Period=150.00")) << shown(s->assets).join('|').toStdString();
    EXPECT_FALSE(headings(s->assets).contains("Indirect Expenses"));
    EXPECT_FALSE(headings(s->assets).contains("Office Expenses"));

    moveTo("North Debtors");
    EXPECT_TRUE(grouped(LoadClosingTrialGroup(from, to)).contains("North Debtors: Courier 150.00 Dr"));
    EXPECT_FALSE(onProfitLoss());
    s = LoadBalanceSheet(from, to, false, StockOptions::ofCompany());
    ASSERT_TRUE(s.has_value());
    const QStringList assets = shown(s->assets);
    const qsizetype debtors = assets.indexOf("Sundry Debtors=150.00");
    ASSERT_GE(debtors, 0) << assets.join('|').toStdString();
    EXPECT_EQ(assets.mid(debtors + 1, 1), QStringList{"Courier/150.00"});
    EXPECT_FALSE(headings(s->assets).contains("CUSTOMERS"));
    EXPECT_FALSE(assets.contains("Net Loss for the Period=150.00"));
    EXPECT_EQ(s->liabilitiesTotal, s->assetsTotal);
}

}  // namespace
