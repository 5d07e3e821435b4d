// The picker store: each list a window used to read with its own statement, now made by
// pickerAccounts(), gives the same accounts in the same order. The reference is the statement the
// window used, run on the same company.
#include "masters/AccountStore.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QSqlQuery>
#include <algorithm>
#include <tuple>

using namespace hv;
using namespace hv::test;

namespace {

// Both sides of each comparison run on the same rows: what CompanyTest puts into the company plus
// the groups and accounts added here. The added accounts have keys from 1999 up, which is how the
// second test tells them from the base rows.
class AccountStoreTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // Groups directly under cash, bank and wallets, one a level further down (its accounts are
        // in the lists of sub-groups too), and two groups that stand under each other (a loop no
        // list reaches).
        for (const auto& [id, name, under] : {std::tuple{150, "Petty Cash Boxes", 11}, std::tuple{151, "Branch Banks", 12},
                                              std::tuple{152, "UPI Wallets", 28}, std::tuple{153, "Branch Sub-Banks", 151},
                                              std::tuple{154, "Village Debtors", 16}, std::tuple{155, "Loop One", 156},
                                              std::tuple{156, "Loop Two", 155}})
            insertRow(db(), "AccountsGroup",
                      {{"AccountsGroupID", id}, {"AccountsGroupName", name}, {"UnderGroupID", under}});
        struct Acc {
            qint64 id;
            const char* name;
            // A QVariant, not a number, so that "No Group" can carry an invalid value, which goes
            // to the database as NULL. For a NULL group both IN and NOT IN give NULL, so account
            // 2016 falls out of a list of either kind.
            QVariant group;
        };
        // Equal names in several groups and out of key order, so that the order of ties shows.
        const Acc accounts[] = {
            {2001, "Zeta Bank", 12},     {2002, "Alpha Bank", 12},   {2003, "Petty Box", 150},
            {2004, "Branch One", 151},   {2005, "Deep Branch", 153}, {2006, "Paytm", 28},
            {2007, "UPI Box", 152},      {2008, "Visa Card", 20},    {2009, "Agent Ram", 50},
            {2010, "Agent Ram", 50},     {2011, "Rent", 25},         {2012, "Sales", 23},
            {2013, "Ledger Twin", 12},   {2014, "Ledger Twin", 11},  {2015, "Ledger Twin", 99},
            {2016, "No Group", QVariant()}, {2017, "Village Party", 154}, {2018, "Rent", 25},
            {1999, "Alpha Bank", 12},    {2019, "Loop Party", 155},
        };
        // The rows go in as the array stands, so the second "Alpha Bank" (1999) is inserted after
        // the first (2002), and insertion order and key order disagree for that pair.
        for (const Acc& a : accounts)
            insertRow(db(), "Account", {{"AccountID", a.id}, {"AccountName", a.name}, {"AccountsGroupID", a.group}});
    }

    // Runs a window's own statement and keeps its rows in the order the database returns them. The
    // statement must select the key first and the name second, because the columns are read by
    // position.
    QVector<PickerAccount> reference(const char* sql) {
        QVector<PickerAccount> out;
        QSqlQuery q = exec(db(), QString::fromLatin1(sql));
        while (q.next())
            out.push_back({qint64(q.value(0).toDouble()), q.value(1).toString()});
        return out;
    }
};

struct PickerCase {
    const char* caller;
    const char* sql;  // the statement the caller used
    // An empty list with PickMatch::InGroups puts no limit on the groups: the journal case uses it
    // against a statement without a WHERE.
    QList<AccountGroup> groups;
    PickScope scope;
    PickMatch match;
    // NameThenKey stands for statements that end in AccountID, NameOnly for those that order by
    // name alone and leave equal names to the database. The keys are compared place by place in
    // both forms, so the store has to leave ties as the reference does.
    PickOrder order;
};

using G = AccountGroup;
constexpr PickScope kOwn = PickScope::OwnGroups, kSub = PickScope::WithSubGroups;
constexpr PickMatch kIn = PickMatch::InGroups, kOut = PickMatch::OutsideGroups;
constexpr PickOrder kKey = PickOrder::NameThenKey, kName = PickOrder::NameOnly;

TEST_F(AccountStoreTest, EachPickerListsWhatItsOwnStatementListed) {
    // A subquery on UnderGroupID finds direct children only: for bank (12) it finds 151 but not
    // 153, which stands under 151. The sub-group statements therefore name 153 by hand, and a
    // change to the fixture's group tree needs the same change here.
    const PickerCase cases[] = {
        {"payment party accounts",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID NOT IN (11,12) ORDER BY AccountName",
         {G::CashInHand, G::BankAccounts}, kOwn, kOut, kName},
        {"payment cash and bank",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11,12) OR AccountsGroupID IN "
         "(SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11,12)) "
         "OR AccountsGroupID = 153 ORDER BY AccountName",  // 153: two levels under bank
         {G::CashInHand, G::BankAccounts}, kSub, kIn, kName},
        {"contra accounts",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11,12,28,20) ORDER BY AccountName",
         {G::CashInHand, G::BankAccounts, G::EWallets, G::CardAccounts}, kOwn, kIn, kName},
        {"journal accounts", "SELECT AccountID, AccountName FROM Account ORDER BY AccountName", {}, kOwn, kIn, kName},
        {"quick entry payment modes",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11,12,28) "
         "ORDER BY AccountName ASC, AccountID",
         {G::CashInHand, G::BankAccounts, G::EWallets}, kOwn, kIn, kKey},
        {"quick entry agents",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (50) ORDER BY AccountName, AccountID",
         {G::Broker}, kOwn, kIn, kKey},
        {"account master agents",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (50) ORDER BY AccountName",
         {G::Broker}, kOwn, kIn, kName},
        {"loan type posting accounts",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (25, 23) ORDER BY AccountName",
         {G::IndirectExpenses, G::SalesAccounts}, kOwn, kIn, kName},
        {"case paying accounts",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11,12) ORDER BY AccountName ASC, AccountID",
         {G::CashInHand, G::BankAccounts}, kOwn, kIn, kKey},
        {"case payout accounts",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (12,28) OR AccountsGroupID IN "
         "(SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (12,28)) OR AccountsGroupID = 153 "
         "ORDER BY AccountName, AccountID",
         {G::BankAccounts, G::EWallets}, kSub, kIn, kKey},
        {"account cash book",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11, 12) ORDER BY AccountName, AccountID",
         {G::CashInHand, G::BankAccounts}, kOwn, kIn, kKey},
        {"cash and bank book",
         "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11, 12, 28) OR AccountsGroupID IN "
         "(SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11, 12, 28)) OR AccountsGroupID = 153 "
         "ORDER BY AccountName, AccountID",
         {G::CashInHand, G::BankAccounts, G::EWallets}, kSub, kIn, kKey},
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.caller);
        const QVector<PickerAccount> expected = reference(c.sql);
        const QVector<PickerAccount> got = pickerAccounts(db(), c.groups, c.scope, c.match, c.order);
        ASSERT_EQ(got.size(), expected.size());
        // Two empty lists would agree without showing anything, so a case must match at least one
        // account.
        ASSERT_FALSE(got.isEmpty());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, expected[i].name) << i;
            EXPECT_EQ(got[i].id, expected[i].id) << i;
        }
        QStringList names;
        for (const PickerAccount& a : expected)
            names << a.name;
        // The names-only form must keep the same order and the repeats: the posting accounts case
        // has "Rent" twice, from 2011 and 2018, and both stay.
        EXPECT_EQ(pickerAccountNames(db(), c.groups, c.scope, c.match, c.order), names);
    }
}

// The table of groups and the sub-group switch, stated directly: which accounts each form takes.
// The groups below a group are taken at any depth.
TEST_F(AccountStoreTest, SubGroupsAreTheGroupsBelowAtAnyDepth) {
    // Gives the fixture's accounts a list takes, as sorted keys. Sorting makes the expectations
    // below speak of membership alone, and a key returned twice would still show as a repeated
    // entry.
    auto ids = [this](const QList<AccountGroup>& groups, PickScope scope, PickMatch match = kIn) {
        QList<qint64> out;
        for (const PickerAccount& a : pickerAccounts(db(), groups, scope, match))
            if (a.id >= 1999)  // the fixture's own accounts
                out << a.id;
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ids({G::BankAccounts}, kOwn), (QList<qint64>{1999, 2001, 2002, 2013}));
    // Account 2004 comes in through 151, directly under bank, and 2005 through 153, one level
    // further down.
    EXPECT_EQ(ids({G::BankAccounts}, kSub), (QList<qint64>{1999, 2001, 2002, 2004, 2005, 2013}));
    EXPECT_EQ(ids({G::CashInHand}, kSub), (QList<qint64>{2003, 2014}));
    EXPECT_EQ(ids({G::SundryDebtors}, kSub), (QList<qint64>{2015, 2017}));  // CUSTOMERS is under it
    EXPECT_EQ(ids({G::Broker}, kOwn), (QList<qint64>{2009, 2010}));
    // outside the groups: an account without a group is in neither list
    const QList<qint64> outside = ids({G::CashInHand, G::BankAccounts}, kOwn, kOut);
    EXPECT_FALSE(outside.contains(2016));
    EXPECT_FALSE(outside.contains(2013));
    EXPECT_TRUE(outside.contains(2003));  // a sub-group is not the group itself
    // With sub-groups the excluded set grows, so the list outside gets shorter: 2003, which its
    // own group 150 kept outside of cash before, is now left out because 150 stands under 11.
    const QList<qint64> outsideWithSub = ids({G::CashInHand, G::BankAccounts}, kSub, kOut);
    EXPECT_FALSE(outsideWithSub.contains(2003));
    EXPECT_FALSE(outsideWithSub.contains(2004));
    EXPECT_FALSE(outsideWithSub.contains(2005));
    EXPECT_TRUE(outsideWithSub.contains(2019));  // the loop stands under neither
    EXPECT_FALSE(outsideWithSub.contains(2016));
    // A group made under one of its own sub-groups: the list still ends, each account once.
    exec(db(), QStringLiteral("UPDATE AccountsGroup SET UnderGroupID = 153 WHERE AccountsGroupID = 151"));
    // 151 and 153 now stand under each other and no longer under 12, so 2004 and 2005 drop out of
    // bank's list.
    EXPECT_EQ(ids({G::BankAccounts}, kSub), (QList<qint64>{1999, 2001, 2002, 2013}));
    exec(db(), QStringLiteral("UPDATE AccountsGroup SET UnderGroupID = 155 WHERE AccountsGroupID = 12"));
    EXPECT_EQ(ids({G::CashInHand}, kSub), (QList<qint64>{2003, 2014}));
    // Bank now has a parent inside the loop of 155 and 156. The walk goes down from the group
    // asked for, so a parent brings no accounts in and 2019 stays out.
    EXPECT_EQ(ids({G::BankAccounts}, kSub), (QList<qint64>{1999, 2001, 2002, 2013}));
    exec(db(), QStringLiteral("UPDATE AccountsGroup SET UnderGroupID = 12 WHERE AccountsGroupID = 155"));
    // Now bank is itself part of a loop: 155 is under 12 and 12 under 155. Going down from 12
    // reaches 155, whose account 2019 joins, and then 12 again, whose accounts must not come a
    // second time.
    EXPECT_EQ(ids({G::BankAccounts}, kSub), (QList<qint64>{1999, 2001, 2002, 2013, 2019}));
}

TEST_F(AccountStoreTest, EqualNamesFollowTheirKeysWhenAsked) {
    const QVector<PickerAccount> agents = pickerAccounts(db(), {G::Broker});
    ASSERT_EQ(agents.size(), 2);
    EXPECT_EQ(agents[0].id, 2009);
    EXPECT_EQ(agents[1].id, 2010);
    const QVector<PickerAccount> banks = pickerAccounts(db(), {G::BankAccounts});
    ASSERT_GE(banks.size(), 2);
    EXPECT_EQ(banks[0].name, "Alpha Bank");
    // 1999 was inserted after 2002, so it comes first by its key and not by insertion.
    EXPECT_EQ(banks[0].id, 1999);
    EXPECT_EQ(banks[1].id, 2002);
}

}  // namespace
