// The rights of the nine rows of the rights editor: what is read at login and the one refusal.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

constexpr RightsArea kAllAreas[] = {RightsArea::LoanMaster, RightsArea::CaseEntry, RightsArea::User,
                                    RightsArea::Receipt,    RightsArea::Payment,   RightsArea::Journal,
                                    RightsArea::Bank,       RightsArea::Gen,       RightsArea::Accounts};
constexpr Right kAllRights[] = {Right::Add, Right::Modify, Right::Delete, Right::View, Right::Print};

class RightsTest : public CompanyTest {
protected:
    // One UserProfile row of a position with the five columns given (a null QVariant leaves the
    // column empty).
    void storeRow(const QString& position, const QString& entry, const QVariantList& values) {
        QVariantMap row{{"PositionID", 9}, {"Position1", position}, {"Entry", entry}};
        const char* columns[] = {"Add1", "Modify1", "Delete1", "View1", "Print1"};
        for (int c = 0; c < 5; ++c)
            row.insert(columns[c], values.value(c));
        insertRow(db(), "UserProfile", row);
    }
    // Every row of the nine stored for the position with all five rights ticked.
    void storeAllTicked(const QString& position) {
        for (RightsArea a : kAllAreas)
            storeRow(position, rightsEntry(a), {"Y", "Y", "Y", "Y", "Y"});
    }
};

TEST_F(RightsTest, RowsNameTheEditorsEntriesAndLabels) {
    QStringList entries, labels;
    for (const RightsAreaDef& d : RightsAreas()) {
        entries << rightsEntry(d.row);
        labels << rightsLabel(d.row);
    }
    EXPECT_EQ(entries, QStringList({"LoanMaster", "CaseEntry", "User", "Receipt", "Payment", "Journal", "Bank",
                                    "Gen", "Accounts"}));
    EXPECT_EQ(labels, QStringList({"Loan Master", "Case Entry", "User", "Receipts", "Payments", "Journal / Contra",
                                   "Bank Entry", "Gen. Voucher", "Accounts Master"}));
    EXPECT_EQ(noRightText(RightsArea::Journal, Right::Delete),
              "You do not have the right to Delete in Journal / Contra. Ask the administrator.");
}

// A position with one right off refuses exactly that right, for each of the 45.
TEST_F(RightsTest, OneRightOffRefusesExactlyThatRight) {
    for (RightsArea offArea : kAllAreas) {
        for (Right offRight : kAllRights) {
            exec(db(), "DELETE FROM UserProfile");
            for (RightsArea a : kAllAreas) {
                QVariantList values{"Y", "Y", "Y", "Y", "Y"};
                if (a == offArea)
                    values[int(offRight)] = "N";
                storeRow("CLERK", rightsEntry(a), values);
            }
            const UserRights rights = UserRights::read("CLERK");
            for (RightsArea a : kAllAreas)
                for (Right r : kAllRights)
                    EXPECT_EQ(rights.allows(a, r), !(a == offArea && r == offRight))
                        << rightsEntry(offArea).toStdString() << " " << rightName(offRight).toStdString() << " asked "
                        << rightsEntry(a).toStdString() << " " << rightName(r).toStdString();
        }
    }
}

TEST_F(RightsTest, SuperUserHasEveryRightWhateverIsStored) {
    for (RightsArea a : kAllAreas)
        storeRow("SUPER USER", rightsEntry(a), {"N", "N", "N", "N", "N"});
    const UserRights rights = UserRights::read("SUPER USER");
    for (RightsArea a : kAllAreas)
        for (Right r : kAllRights)
            EXPECT_TRUE(rights.allows(a, r));
    // The fixture's ADMIN is the super user.
    ASSERT_TRUE(login().isSuperUser());
    for (RightsArea a : kAllAreas)
        for (Right r : kAllRights)
            EXPECT_TRUE(can(a, r));
}

// What a stored column means: "Y" (in either letter case) allows, any other text refuses, an empty
// column (one the editor does not write) allows.
// One judgement of a super user for every road: the position exactly as the company's creation
// writes it; a user the rights editor saved as "Super User" has only his own rows.
TEST_F(RightsTest, OnlyThePositionSuperUserAsWrittenIsTheSuperUser) {
    const struct {
        const char* position;
        bool super;
    } cases[] = {{"SUPER USER", true},  {"Super User", false}, {"super user", false}, {" SUPER USER", false},
                 {"SUPER USER ", false}, {"SUPERUSER", false},  {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isSuperUserPosition(c.position), c.super) << c.position;

    storeRow("Super User", rightsEntry(RightsArea::Accounts), {"N", "N", "N", "Y", "N"});
    const UserRights rights = UserRights::read("Super User");
    EXPECT_TRUE(rights.allows(RightsArea::Accounts, Right::View));
    EXPECT_FALSE(rights.allows(RightsArea::Accounts, Right::Add));
    EXPECT_FALSE(rights.allows(RightsArea::Accounts, Right::Delete));
}

TEST_F(RightsTest, StoredValuesOfAColumn) {
    struct Case {
        QVariant value;
        bool allowed;
    };
    const Case cases[] = {{"Y", true}, {"N", false}, {"", true}, {QVariant(), true}, {" Y ", true},
                          {"y", true}, {"X", false}};
    for (const Case& c : cases) {
        exec(db(), "DELETE FROM UserProfile");
        storeRow("CLERK", "Journal", {"Y", "Y", c.value, "Y", "Y"});
        EXPECT_EQ(UserRights::read("CLERK").allows(RightsArea::Journal, Right::Delete), c.allowed)
            << c.value.toString().toStdString();
    }
}

// The rows are those of the position (letter case ignored); rows of another position, rows not
// stored and the menu rows leave every right.
TEST_F(RightsTest, RowsOfOtherPositionsAndMissingRowsRestrictNothing) {
    storeRow("OTHER", "Journal", {"N", "N", "N", "N", "N"});
    storeRow("CLERK", "Entries Menu", {QVariant(), QVariant(), QVariant(), "N", QVariant()});
    storeRow("clerk", "payment", {"Y", "N", "Y", "Y", "Y"});
    const UserRights rights = UserRights::read("Clerk");
    EXPECT_TRUE(rights.allows(RightsArea::Journal, Right::Delete));
    EXPECT_FALSE(rights.allows(RightsArea::Payment, Right::Modify));
    EXPECT_TRUE(rights.allows(RightsArea::Payment, Right::Add));
    EXPECT_TRUE(rights.allows(RightsArea::Receipt, Right::Modify));
    // Two rows of one entry: a right either refuses is refused.
    storeRow("CLERK", "Payment", {"N", "Y", "Y", "Y", "Y"});
    const UserRights twice = UserRights::read("CLERK");
    EXPECT_FALSE(twice.allows(RightsArea::Payment, Right::Add));
    EXPECT_FALSE(twice.allows(RightsArea::Payment, Right::Modify));
    EXPECT_TRUE(twice.allows(RightsArea::Payment, Right::Delete));
}

// A clerk's position that holds no row (one never given rights, or a name no longer stored) has no
// right: each of the 45, every menu box and the users window's "User" row are refused; the super
// user needs no row.
TEST_F(RightsTest, APositionWithoutAnyRowIsRefusedEverything) {
    storeAllTicked("CLERK");
    const UserRights none = UserRights::read("CLERK R");
    for (RightsArea a : kAllAreas)
        for (Right r : kAllRights)
            EXPECT_FALSE(none.allows(a, r)) << rightsEntry(a).toStdString() << " " << rightName(r).toStdString();
    for (const char* menu : {"Utilities Menu", "Reports Menu", "Display Menu", "Masters Menu", "Entries Menu"})
        EXPECT_EQ(none.menuRow(menu), std::optional<bool>(false)) << menu;
    const std::optional<RightsRow> users = none.storedRow("User");
    ASSERT_TRUE(users.has_value());
    EXPECT_EQ(QStringList({users->Add1, users->Modify1, users->Delete1, users->View1}),
              QStringList({"N", "N", "N", "N"}));

    // One row is enough for the rest to be allowed by default, and the super user needs none.
    storeRow("CLERK R", "Gen", {"Y", "Y", "Y", "Y", "Y"});
    const UserRights one = UserRights::read("CLERK R");
    EXPECT_TRUE(one.allows(RightsArea::Journal, Right::Add));
    EXPECT_EQ(one.menuRow("Utilities Menu"), std::nullopt);
    EXPECT_EQ(one.storedRow("User"), std::nullopt);
    EXPECT_TRUE(UserRights::read("SUPER USER").allows(RightsArea::User, Right::Delete));
}

// The login reads the rights once; requireRight shows the one refusal and nothing when allowed.
TEST_F(RightsTest, LoginReadsTheRightsAndRequireRightRefusesOnce) {
    LoginWithout({{RightsArea::Journal, Right::Delete}, {RightsArea::Accounts, Right::Modify}});
    ASSERT_EQ(login().CurrentUserName, kClerk);
    msg->clear();
    EXPECT_FALSE(can(RightsArea::Journal, Right::Delete));
    EXPECT_TRUE(can(RightsArea::Journal, Right::Modify));
    EXPECT_TRUE(msg->records().empty());
    EXPECT_FALSE(requireRight(RightsArea::Accounts, Right::Modify));
    EXPECT_TRUE(requireRight(RightsArea::Accounts, Right::Add));
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "You do not have the right to Modify in Accounts Master. Ask the administrator.");
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Exclamation);

    // A change of the stored rows counts from the next login.
    exec(db(), "UPDATE UserProfile SET Delete1 = 'Y' WHERE Entry = 'Journal'");
    EXPECT_FALSE(can(RightsArea::Journal, Right::Delete));
    ASSERT_TRUE(Login(QString::fromUtf8(kClerk), "clerk1"));
    EXPECT_TRUE(can(RightsArea::Journal, Right::Delete));
    // Back to the super user: every right again.
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    EXPECT_TRUE(can(RightsArea::Accounts, Right::Modify));
}

// A user's rights rows are found whatever the letter case of his position's name, also in a file
// whose rights table compares its texts as written (an older file's): the clerk's position is spelt
// "clerk" in his user row and "Clerk" in his rows, and his login has what those rows give him, his
// Modify of payments refused, the rest allowed, never everything refused as a position without rows.
TEST_F(RightsTest, APositionInAnotherLetterCaseHasItsRows) {
    LoginWithout({{RightsArea::Payment, Right::Modify}});
    for (const char* sql :
         {"ALTER TABLE UserProfile RENAME TO UserProfileKept",
          "CREATE TABLE UserProfile (PositionID REAL, Position1 TEXT, Entry TEXT, Add1 TEXT, Modify1 TEXT, "
          "Delete1 TEXT, View1 TEXT, Print1 TEXT)",
          "INSERT INTO UserProfile SELECT PositionID, 'Clerk', Entry, Add1, Modify1, Delete1, View1, Print1 "
          "FROM UserProfileKept",
          "DROP TABLE UserProfileKept"})
        exec(db(), sql);
    exec(db(), "UPDATE Users SET UserPosition = 'clerk' WHERE UserName = ?", {QString::fromUtf8(kClerk)});
    ASSERT_GT(scalar(db(), "SELECT COUNT(*) FROM UserProfile WHERE Position1 = 'Clerk'").toInt(), 0);
    ASSERT_TRUE(Login(QString::fromUtf8(kClerk), "clerk1"));
    ASSERT_EQ(login().CurrentUserPosition, "clerk");
    EXPECT_FALSE(can(RightsArea::Payment, Right::Modify));
    EXPECT_TRUE(can(RightsArea::Payment, Right::Add));
    EXPECT_TRUE(can(RightsArea::Journal, Right::Delete));
    EXPECT_TRUE(can(RightsArea::Accounts, Right::View));
}

TEST_F(RightsTest, KindsOfStoredVouchersAndTheirRows) {
    struct Case {
        const char* kind;
        std::optional<RightsArea> area;
    };
    const Case cases[] = {
        {"Payment", RightsArea::Payment},       {"Quick Payment", RightsArea::Payment},
        {"Simple Payment", RightsArea::Payment}, {"Receipt", RightsArea::Receipt},
        {"Quick Receipt", RightsArea::Receipt},  {"Simple Receipt", RightsArea::Receipt},
        {"Journal", RightsArea::Journal},        {"Contra", RightsArea::Journal},
        {"New Case", RightsArea::CaseEntry},     {"Old Case", RightsArea::CaseEntry},
        {"Chq Issd", RightsArea::Bank},          {"DD Issd", RightsArea::Bank},
        {"Withdrawl", RightsArea::Bank},         {"Online Trf", RightsArea::Bank},
        {"Chq Recd", RightsArea::Bank},          {"Deposit", RightsArea::Bank},
        {"Bank Exp.", RightsArea::Bank},
        // The draws, the loans and the plans.
        {"Draw Receipt", RightsArea::Receipt},   {"Loan Receipt", RightsArea::Receipt},
        {"Loan Entry", RightsArea::Payment},     {"Winner Entry", RightsArea::Payment},
        {"Plan", RightsArea::CaseEntry},
        {"journal", std::nullopt},               {"Opening", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rightsAreaOfKind(c.kind), c.area) << c.kind;
}

}  // namespace
