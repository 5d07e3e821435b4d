// The balance line of the entry windows: its two forms, the one rule for its figure, and the
// label that follows its account, the entry's date and the saves.
#include "masters/BalanceLabel.h"
#include "AccountTestUtil.h"

#include "app/DataEvents.h"
#include "platform/Db.h"
#include "support/BalanceLines.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace hv;
using namespace hv::test;

namespace {

class BalanceLabelTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        insertRow(CompanyDb, "Account",
                  {{"AccountID", 1001}, {"AccountName", "Ravi"}, {"AccountsGroupID", 99}, {"OpBal", 100}, {"DC", "D"},
                   {"OpBal1", 100}});
        insertRow(CompanyDb, "Account",
                  {{"AccountID", 1002}, {"AccountName", "Sunil"}, {"AccountsGroupID", 99}, {"OpBal", 40}, {"DC", "C"},
                   {"OpBal1", -40}});
        ledgerLine(1, 1001, "Ravi", "2024-04-10", 200, 0);
        ledgerLine(2, 1001, "Ravi", "2024-04-15", -50, QVariant());
        ledgerLine(3, 1001, "Ravi", "2024-04-15", 30, 1);  // the second book counts too
        ledgerLine(4, 1001, "Ravi", "2024-05-01", -1000, 0);
    }
};

TEST_F(BalanceLabelTest, TheTwoFormsOfTheLine) {
    struct CaptionCase {
        double balance;
        BalanceForm form;
        const char* text;
    };
    const CaptionCase cases[] = {
        {1250, BalanceForm::Equals, "(Bal = 1250.00 Dr.)"},
        {-1234.5, BalanceForm::Equals, "(Bal = 1234.50 Cr.)"},
        {0, BalanceForm::Equals, "(Bal = 0.00 Cr.)"},
        {1500, BalanceForm::Colon, "(Bal : 1500.00 Dr.)"},
        {-20, BalanceForm::Colon, "(Bal : 20.00 Cr.)"},
        {0, BalanceForm::Colon, "(Bal : 0.00 Cr.)"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(balanceCaption(Amount::fromStored(c.balance), c.form), c.text);
    }
}

TEST_F(BalanceLabelTest, TheBalanceAsOnTheDayOfEveryBook) {
    struct AsOnCase {
        qint64 account;
        QDate day;
        std::optional<double> balance;
    };
    const AsOnCase cases[] = {
        {1001, QDate(2024, 4, 9), 100},       // the opening alone
        {1001, QDate(2024, 4, 10), 300},      // the day's own line counts
        {1001, QDate(2024, 4, 15), 280},      // both books
        {1001, QDate(2024, 4, 30), 280},      // a later line does not
        {1001, QDate(2024, 5, 1), -720},
        {1002, QDate(2024, 4, 30), -40},      // a credit opening
        {0, QDate(2024, 4, 30), std::nullopt},     // the box holds no account
        {4711, QDate(2024, 4, 30), std::nullopt},  // a key no account has
        {1001, QDate(), std::nullopt},             // no date
    };
    for (const AsOnCase& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.account).arg(c.day.toString()).toStdString());
        const std::optional<Amount> b = balanceForLabel(c.account, c.day);
        ASSERT_EQ(b.has_value(), c.balance.has_value());
        if (c.balance) {
            EXPECT_EQ(*b, Amount::fromStored(*c.balance));
            EXPECT_EQ(balanceCaption(*b, BalanceForm::Equals),
                      ledgerBalanceLine(Db::get(QString::fromUtf8(CompanyDb)), c.account, c.day));
        }
    }
}

TEST_F(BalanceLabelTest, TheLabelFollowsItsAccountTheDateAndTheSaves) {
    auto window = std::make_unique<QWidget>();
    auto* label = new QLabel(window.get());
    auto* date = new QDateEdit(QDate(2024, 4, 10), window.get());
    qint64 account = 0;
    BalanceLabel* line = BalanceLabel::attach(label, BalanceForm::Equals, date, [&account] { return account; });

    line->refresh();
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(line->shown().has_value());
    account = 1001;
    line->refresh();
    EXPECT_EQ(label->text(), "(Bal = 300.00 Dr.)");
    EXPECT_EQ(line->shown(), Amount::fromStored(300));

    // Another date: at once, without a refresh asked for.
    date->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(label->text(), "(Bal = 720.00 Cr.)");

    // A save anywhere: once its notice has come round.
    ledgerLine(5, 1001, "Ravi", "2024-04-20", 20, 0);
    DataEvents::voucherChangedAfterCommit(Db::get(QString::fromUtf8(CompanyDb)), 5, "Journal",
                                          DataEvents::Change::Saved);
    QApplication::processEvents();
    EXPECT_EQ(label->text(), "(Bal = 700.00 Cr.)");

    // The box emptied: no figure stands beside it.
    account = 0;
    line->refresh();
    EXPECT_EQ(label->text(), "");
}

}  // namespace
