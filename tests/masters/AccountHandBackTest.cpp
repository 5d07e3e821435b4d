#include "AccountTestUtil.h"
#include "app/WindowHost.h"
#include "masters/AccountLoader.h"
#include "masters/HandBack.h"
#include "masters/frmAccounts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace hv;
using namespace hv::test;

namespace {

// A stand-in for an entry window that asks the account master for an account.
struct StandInCaller {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Owned by the window through its Qt parent, so destroying the window also destroys the box.
    QLineEdit* box = new QLineEdit(window.get());
    int refreshed = 0;

    // Both callbacks capture this, so the caller has to stay at one address for as long as its
    // route can be called.
    explicit StandInCaller(const QString& tag) {
        // Known text tells an untouched box from one that was overwritten with an empty name.
        box->setText("typed before");
        HandBack::setRoute("frmAccounts", tag, window.get(), [this] { ++refreshed; },
                           [this](const QString& name) { box->setText(name); });
    }
};

class AccountHandBackTest : public AccountsTest {
protected:
    void TearDown() override {
        // A route left behind would carry callbacks into a caller that has already been destroyed.
        // A test that uses a new tag needs that tag in kUsedTags.
        for (const TagRow& r : kUsedTags)
            HandBack::clearRoute("frmAccounts", r.tag);
        AccountsTest::TearDown();
    }
    struct TagRow {
        const char* tag;
    };
    static constexpr TagRow kUsedTags[] = {{"QUICKENTRYACCOUNT"}, {"POSCARD1"}, {"BANKENTRYBANK"},
                                           {"QUICKENTRYBROKER"}, {"LOGBOOK"}, {"AUTOEXP"}, {"NEWCASE"}};

    // Opens the master for the tag, as F3 in a caller's box does.
    static QPointer<frmAccounts> openFor(const QString& tag) {
        auto* w = showWindow<frmAccounts>("frmAccounts");
        w->setEntryFocus(tag);
        return w;
    }
};

// One save and its expected outcome. A refresh and a written name are separate effects, so they
// are stated separately.
struct SaveCase {
    const char* tag;
    const char* group;
    int refreshes;
    const char* box;  // what the caller's box shows afterwards
};

TEST_F(AccountHandBackTest, AfterASaveTheMasterClosesAndHandsTheNameBack) {
    const SaveCase cases[] = {
        {"QUICKENTRYACCOUNT", "CUSTOMERS", 1, "New Party"},      // refreshed, name written
        {"POSCARD1", "Bank Accounts", 1, "typed before"},         // refreshed only
        {"AUTOEXP", "Indirect Expenses", 1, "typed before"},
        {"LOGBOOK", "CUSTOMERS", 0, "typed before"},              // a tag without a hand-back
    };
    int n = 0;
    for (const SaveCase& c : cases) {
        StandInCaller caller(QString::fromUtf8(c.tag));
        msg->clear();
        QPointer<frmAccounts> w = openFor(QString::fromUtf8(c.tag));
        // The names run "New Party", "New Party2", "New Party3", "New Party4", because n++ yields
        // 0 only in the first round. Distinct names let the row count below be exactly 1.
        w->txtAccountName->setText(QStringLiteral("New Party%1").arg(n++ ? QString::number(n) : QString()));
        w->cboAccountsGroupName->setCurrentText(QString::fromUtf8(c.group));
        // Read before the click, since the window deletes itself after a tagged save.
        const QString name = w->txtAccountName->text();
        w->cmdAdd->click();
        flushDeletes();
        EXPECT_TRUE(w.isNull()) << c.tag;  // closed at once
        EXPECT_TRUE(msg->records().empty()) << c.tag;
        EXPECT_EQ(caller.refreshed, c.refreshes) << c.tag;
        // "New Party" in the table stands for whatever name this round used; other texts are
        // compared literally.
        EXPECT_EQ(caller.box->text(), QString::fromUtf8(c.box) == "New Party" ? name : QString::fromUtf8(c.box))
            << c.tag;
        EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountName=?", {name}), 1) << c.tag;
    }
}

TEST_F(AccountHandBackTest, ClosedWithoutASave) {
    {
        StandInCaller bank("BANKENTRYBANK");  // writes the name always
        openFor("BANKENTRYBANK")->close();
        flushDeletes();
        EXPECT_EQ(bank.refreshed, 1);
        // Nothing was saved, so the name handed back is empty and replaces "typed before".
        EXPECT_TRUE(bank.box->text().isEmpty());
    }
    {
        StandInCaller agent("QUICKENTRYBROKER");  // writes the name only after a save
        openFor("QUICKENTRYBROKER")->close();
        flushDeletes();
        EXPECT_EQ(agent.refreshed, 1);
        EXPECT_EQ(agent.box->text(), "typed before");
    }
}

// The caller's route exists, but the master was never given the tag. It therefore reports the save
// itself, clears the name and stays open, and closing it later does not refresh the caller.
TEST_F(AccountHandBackTest, WithoutATagTheMasterStaysOpen) {
    StandInCaller caller("QUICKENTRYACCOUNT");
    QPointer<frmAccounts> w = showWindow<frmAccounts>("frmAccounts");
    w->txtAccountName->setText("Walk In");
    w->cmdAdd->click();
    flushDeletes();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(msg->lastText(), "New Account has been Added.");
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_TRUE(w->txtAccountName->text().isEmpty());
    w->close();
    flushDeletes();
    EXPECT_EQ(caller.refreshed, 0);
}

TEST_F(AccountHandBackTest, AnEditedAccountComesBackUnderItsNewName) {
    const qint64 id = newAccount("Old Name");
    StandInCaller caller("NEWCASE");
    // The id is 0 and the letter case differs, so the account is found by its name alone.
    frmAccounts* w = LoadAccountForUpdate("Ledger", qint64(0), "old name");
    w->setEntryFocus("NEWCASE");
    w->txtAccountName->setText("New Name");
    w->cmdAdd->click();
    flushDeletes();
    EXPECT_EQ(caller.box->text(), "New Name");
    EXPECT_EQ(value("SELECT AccountName FROM Account WHERE AccountID=?", {id}).toString(), "New Name");
}

TEST_F(AccountHandBackTest, ACallerClosedMeanwhileIsSkipped) {
    auto caller = std::make_unique<StandInCaller>("QUICKENTRYACCOUNT");
    QPointer<frmAccounts> w = openFor("QUICKENTRYACCOUNT");
    // Destroys the caller while the master is still open. The save must not run the callbacks,
    // which point into the destroyed object.
    caller.reset();
    w->txtAccountName->setText("Orphan");
    w->cmdAdd->click();
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(HandBack::hasRoute("frmAccounts", "QUICKENTRYACCOUNT"));
}

// No value means the tag has no hand-back at all, while Never means there is one that leaves the
// box alone. Tags match by exact letter case: "SPAYMENT" writes after a save, "spayment" is
// unknown.
TEST_F(AccountHandBackTest, TagTable) {
    struct Case {
        const char* tag;
        std::optional<HandBackWrite> write;
    } cases[] = {
        {"SPAYMENT", HandBackWrite::WhenSaved},       {"BANKENTRYBANK", HandBackWrite::Always},
        {"BANKENTRYACCOUNT", HandBackWrite::Always},  {"QUICKENTRYBROKER", HandBackWrite::WhenSaved},
        {"QUICKENTRYCASH", HandBackWrite::WhenSaved}, {"CASEACCOUNT1", HandBackWrite::WhenSaved},
        {"CASEBROKER", HandBackWrite::WhenSaved},     {"POSCARD2", HandBackWrite::Never},
        {"POSEWALLET", HandBackWrite::Never},         {"POSBANKACCOUNT", HandBackWrite::Never},
        {"OLDCASEACCOUNT", HandBackWrite::WhenSaved}, {"OLDCASEBROKER", HandBackWrite::WhenSaved},
        {"LOANMASTER", HandBackWrite::WhenSaved},     {"LOGBOOK", std::nullopt},
        {"DrawReceipt", HandBackWrite::WhenSaved},    {"LoanEntry", HandBackWrite::WhenSaved},
        {"spayment", std::nullopt},                   {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmAccounts::handBackWriteOf(QString::fromUtf8(c.tag)), c.write) << c.tag;
}

}  // namespace
