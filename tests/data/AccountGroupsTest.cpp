// The named account groups are the template's groups of those names, and the template's groups
// are the ones the group master refuses to delete.
#include "data/AccountGroups.h"
#include "data/Schema.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QSqlQuery>

using namespace hv;
using namespace hv::test;

namespace {

using AccountGroupsTest = CompanyTest;

// Ties each enum value to a row by its id, so a renumbered value or a renamed group in a new
// company fails here.
TEST_F(AccountGroupsTest, EachNameIsTheTemplatesGroupOfThatName) {
    const std::pair<AccountGroup, const char*> named[] = {
        {AccountGroup::CashInHand, "Cash-in-hand"},       {AccountGroup::BankAccounts, "Bank Accounts"},
        {AccountGroup::StockInHand, "Stock-in-hand"},     {AccountGroup::SundryDebtors, "Sundry Debtors"},
        {AccountGroup::SundryCreditors, "Sundry Creditors"}, {AccountGroup::CardAccounts, "Card Accounts"},
        {AccountGroup::SalesAccounts, "Sales Accounts"},  {AccountGroup::IndirectExpenses, "Indirect Expenses"},
        {AccountGroup::EWallets, "E-Wallets"},            {AccountGroup::ClosingStock, "Closing Stock"},
        {AccountGroup::Broker, "Broker"},                 {AccountGroup::Customers, "CUSTOMERS"},
    };
    for (const auto& [group, name] : named) {
        // QString equality heeds letter case, unlike the database's own text comparison, so
        // CUSTOMERS has to be stored in capitals.
        EXPECT_EQ(scalar(db(), "SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?", {groupId(group)})
                      .toString(),
                  QString::fromUtf8(name));
        EXPECT_TRUE(schema::isTemplateGroup(groupId(group))) << name;
    }
}

TEST_F(AccountGroupsTest, TemplateGroupsAreTheNewCompanysGroups) {
    QSqlQuery q = exec(db(), "SELECT AccountsGroupID FROM AccountsGroup");
    int count = 0;
    while (q.next()) {
        EXPECT_TRUE(schema::isTemplateGroup(q.value(0).toLongLong())) << q.value(0).toLongLong();
        ++count;
    }
    // Without the count, an empty table would pass, since the loop would then check nothing.
    EXPECT_EQ(count, 29);
    // Ids that no group has: 13, 18, 19 and 29 are gaps in the numbering, while 0 and 100 lie just
    // outside its ends, 1 and 99.
    for (qint64 other : {0, 13, 18, 19, 29, 100})
        EXPECT_FALSE(schema::isTemplateGroup(other)) << other;
}

TEST(AccountGroupLists, BoundAndWrittenFormsKeepTheGivenOrder) {
    QVariantList params{QStringLiteral("first")};
    EXPECT_EQ(bindGroups({AccountGroup::EWallets, AccountGroup::CashInHand}, params), "?,?");
    // The ids are appended after the value already bound, in the order given and unsorted (28
    // before 11), so each question mark meets its own value.
    EXPECT_EQ(params, (QVariantList{QStringLiteral("first"), qint64(28), qint64(11)}));
    // This form writes the ids into the SQL text itself and binds nothing.
    EXPECT_EQ(groupList({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}), "16,17");
    EXPECT_EQ(groupIds({AccountGroup::Broker}), QList<qint64>{50});
    EXPECT_TRUE(bindGroups({}, params).isEmpty());
}

}  // namespace
