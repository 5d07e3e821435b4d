/*
 * Looks up typed account names in a test database and checks both the kind of answer and the
 * account that comes with it. The fixture adds six accounts whose names and groups are chosen to
 * collide in known ways. A table of cases then turns each row into a filter, resolves the typed
 * text and compares match, isOne() and the account id. A last test checks the details returned for
 * a single hit.
 */
#include "AccountTestUtil.h"
#include "masters/AccountNameResolver.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class AccountNameResolverTest : public AccountsTest {
protected:
    // The base set-up comes first because the rows below go into the company database it prepares.
    void SetUp() override {
        AccountsTest::SetUp();
        // Names of their own, so that none of the template's accounts answers.
        account(5001, "Zorba Traders", 16, "9000000001");
        account(5002, "Yatri Cash", 11);
        account(5003, "Twin Name", 16);
        account(5004, "TWIN NAME", 12);  // the same name in other letters, in a bank group
        // The order of the ids matters here: a Several answer is expected to report the higher id,
        // 5006.
        account(5005, "Twin Exact", 16);
        account(5006, "Twin Exact", 28);  // the same name twice, in other groups
    }
    static void account(qint64 id, const QString& name, int group, const QString& mobile = {}) {
        insertRow(QString::fromUtf8(CompanyDb), QStringLiteral("Account"),
                  {{QStringLiteral("AccountID"), id},
                   {QStringLiteral("AccountName"), name},
                   {QStringLiteral("AccountsGroupID"), group},
                   {QStringLiteral("mobile"), mobile}});
    }
};

struct AnrCase {
    const char* label;
    const char* typed;
    // Read together with exclude: false keeps the listed groups, true drops them. An empty list
    // with exclude false filters nothing, as the plain "Zorba Traders" case shows.
    QList<int> groups;
    bool exclude;
    AccountNameCase letterCase;
    bool trim;
    AccountNameMatch match;
    qint64 id;  // the account reported (for Several the newest), 0 for none
};

AccountNameFilter anrFilterOf(const AnrCase& c) {
    AccountNameFilter f;
    f.groups = c.groups;
    f.excludeGroups = c.exclude;
    f.letterCase = c.letterCase;
    f.trimTyped = c.trim;
    return f;
}

TEST_F(AccountNameResolverTest, TellsEmptyNoneSeveralAndOneApart) {
    using M = AccountNameMatch;
    const auto I = AccountNameCase::IgnoreCase;
    const auto E = AccountNameCase::Exact;
    // The twins show how the settings combine. "twin name" with case ignored meets 5003 and 5004,
    // so the answer is Several with 5004. Including group 16 leaves 5003 alone, and excluding
    // group 16 leaves 5004 alone.
    const AnrCase cases[] = {
        {"empty", "", {}, false, I, true, M::Empty, 0},
        {"blanks only", "   ", {}, false, I, true, M::Empty, 0},
        {"blanks only, untrimmed", "   ", {}, false, I, false, M::Empty, 0},
        {"no such name", "Nobody Here", {}, false, I, true, M::None, 0},
        {"a like-pattern is a plain name", "Zorba%", {}, false, I, true, M::None, 0},
        {"one, same letters", "Zorba Traders", {}, false, I, true, M::One, 5001},
        {"one, other letters, case ignored", "zORBA traders", {}, false, I, true, M::One, 5001},
        {"other letters, case counts", "zorba traders", {}, false, E, true, M::None, 0},
        {"same letters, case counts", "Zorba Traders", {}, false, E, true, M::One, 5001},
        {"blanks around, trimmed", "  Zorba Traders ", {}, false, I, true, M::One, 5001},
        {"blanks around, untrimmed", "  Zorba Traders ", {}, false, I, false, M::None, 0},
        {"two only by case, case ignored", "twin name", {}, false, I, true, M::Several, 5004},
        {"two only by case, case counts", "Twin Name", {}, false, E, true, M::One, 5003},
        {"two of one spelling", "Twin Exact", {}, false, E, true, M::Several, 5006},
        {"included groups pick one", "Twin Exact", {11, 12, 28}, false, I, true, M::One, 5006},
        {"excluded groups pick the other", "Twin Exact", {11, 12, 28}, true, I, true, M::One, 5005},
        {"included groups hide the name", "Zorba Traders", {11, 12, 28}, false, I, true, M::None, 0},
        {"excluded group hides the name", "Yatri Cash", {11, 12}, true, I, true, M::None, 0},
        {"included group keeps the name", "yatri cash", {11}, false, I, true, M::One, 5002},
        {"group filter splits a case pair", "twin name", {16}, false, I, true, M::One, 5003},
        {"exclusion splits a case pair", "twin name", {16}, true, I, true, M::One, 5004},
    };
    for (const AnrCase& c : cases) {
        // Every case runs through the same three checks, so the label is what tells a failed case
        // from the others.
        SCOPED_TRACE(c.label);
        const AccountNameResult r = resolveAccountName(QString::fromUtf8(c.typed), anrFilterOf(c));
        EXPECT_EQ(r.match, c.match);
        EXPECT_EQ(r.isOne(), c.match == M::One);
        EXPECT_EQ(r.account.id, c.id);
    }
}

TEST_F(AccountNameResolverTest, TheOneAccountComesWithItsStoredNameGroupAndMobile) {
    // No filter is passed, so this also pins the defaults: capitals still find the account, and
    // the name returned is the stored spelling, not the typed one.
    const AccountNameResult r = resolveAccountName(QStringLiteral("ZORBA TRADERS"));
    ASSERT_TRUE(r.isOne());
    EXPECT_EQ(r.account.id, 5001);
    EXPECT_EQ(r.account.name, QStringLiteral("Zorba Traders"));
    EXPECT_EQ(r.account.groupId, 16);
    EXPECT_EQ(r.account.mobile, QStringLiteral("9000000001"));
}

}  // namespace
