// The rights of "Case Entry" in the case window reached from the case book and in the old case
// window: a user without a right is refused once and nothing is deleted, replaced or printed.
#include "app/Rights.h"
#include "app/SmsGateway.h"
#include "casebooks/CaseBookFixture.h"
#include "cases/CaseSaveTestUtil.h"
#include "cases/OldCaseFixture.h"
#include "masters/frmAccounts.h"
#include "reports/frmPrint1.h"

namespace hv::test {
namespace {

class CaseRightsTest : public CaseBookTest {
protected:
    // Case 71 of Ravi Kumar with two instalments, stored as the super user; then the user without
    // the rights given reopens it from the case book with Enter.
    frmCase* reopenAs(std::initializer_list<std::pair<RightsArea, Right>> refused) {
        storeCase(71, {}, {instalment(501, 1, 1100, "2024-04-11"), instalment(502, 2, 1100, "2024-04-12")});
        LoginWithout(refused);
        frmCaseRegister* b = openBook();
        b->Lv1->setFocus();
        QTest::keyClick(b->Lv1, Qt::Key_Return);
        frmCase* w = caseWindow();
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        win = w;
        EXPECT_EQ(w->cmdNew->text(), "Updat&e");
        msg->clear();
        return w;
    }
    static qint64 count(const QString& sql) { return scalar(companyConnection(), sql).toLongLong(); }
    // Rows of case 71: its head, lines and instalments.
    static QList<qint64> case71() {
        return {count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = 71"),
                count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = 71"),
                count("SELECT COUNT(*) FROM Ref WHERE VoucherID = 71")};
    }
};

TEST_F(CaseRightsTest, CaseFromTheBookWithoutDeleteStays) {
    frmCase* w = reopenAs({{RightsArea::CaseEntry, Right::Delete}});
    ASSERT_NE(w, nullptr);
    const QList<qint64> before = case71();
    ASSERT_EQ(before, QList<qint64>({1, 3, 2}));
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    QTest::mouseClick(w->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"You do not have the right to Delete in Case Entry. Ask the administrator."});
    EXPECT_EQ(case71(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TimeLine"), 0);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
}

TEST_F(CaseRightsTest, CaseFromTheBookWithoutModifyIsNotReplaced) {
    frmCase* w = reopenAs({{RightsArea::CaseEntry, Right::Modify}});
    ASSERT_NE(w, nullptr);
    w->txtGName->setText("Gopal");
    w->cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::CaseEntry, Right::Modify)});
    EXPECT_EQ(case71(), QList<qint64>({1, 3, 2}));
    const QString guarantor =
        scalar(companyConnection(), "SELECT IFNULL(GuarantorName, '') FROM Voucher WHERE VoucherID = 71").toString();
    EXPECT_EQ(guarantor, "");
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
}

TEST_F(CaseRightsTest, CaseWithoutPrintIsNotPrinted) {
    frmCase* w = reopenAs({{RightsArea::CaseEntry, Right::Print}});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdPrint->isEnabled());
    w->cmdPrint->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::CaseEntry, Right::Print)});
    EXPECT_EQ(openWindow<frmPrint1>(QStringLiteral("frmPrint1")), nullptr);
}

// A new case without Add of "Case Entry" is not saved; the entry stays in the window.
TEST_F(CaseRightsTest, NewCaseWithoutAddIsNotSaved) {
    LoginWithout({{RightsArea::CaseEntry, Right::Add}});
    frmCase* w = open();
    w->txtAccount->setText("Ravi Kumar");
    w->txtFinanceAmt->setText("10000");
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::CaseEntry, Right::Add)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
}

// F3 on the customer opens the account master for a new customer only with Add of "Accounts
// Master"; F1 opens it with View, to read: without Modify its Update is refused.
TEST_F(CaseRightsTest, F1AndF3OnTheCustomerFollowTheAccountsRights) {
    LoginWithout({{RightsArea::Accounts, Right::Modify}, {RightsArea::Accounts, Right::Add}});
    frmCase* w = open();
    w->txtAccount->setText("Ravi Kumar");
    msg->clear();
    w->txtAccount->setFocus();
    QTest::keyClick(w->txtAccount, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Add)});
    EXPECT_EQ(openWindow<frmAccounts>(QStringLiteral("frmAccounts")), nullptr);

    msg->clear();
    w->txtAccount->setFocus();
    QTest::keyClick(w->txtAccount, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
    frmAccounts* account = openWindow<frmAccounts>(QStringLiteral("frmAccounts"));
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(account->cmdAdd->text(), "Updat&e");
    EXPECT_EQ(account->txtAccountName->text(), "Ravi Kumar");
    account->cmdAdd->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Modify)});
}

class OldCaseRightsTest : public OcStoredCaseTest {};

// The old case window: a reopened old case without Delete stays; without Modify it is not
// replaced.
TEST_F(OldCaseRightsTest, OldCaseWithoutDeleteOrModifyStays) {
    storeOldCase(91, {{"PurchaseBillNo", "OC-91"}}, {{901, 1, 4000, 0, 4000, "2024-04-15", ""}});
    const auto countOf = [](const char* table) {
        const QString sql = QString("SELECT COUNT(*) FROM %1 WHERE VoucherID = 91").arg(table);
        return scalar(companyConnection(), sql).toLongLong();
    };
    const QList<qint64> before{countOf("Voucher"), countOf("Ledger"), countOf("Ref")};
    LoginWithout({{RightsArea::CaseEntry, Right::Delete}, {RightsArea::CaseEntry, Right::Modify}});
    oldWin = frmOldCase::OpenOldCaseForUpdate("91");
    ASSERT_FALSE(oldWin.isNull()) << msg->texts().join('|').toStdString();
    ASSERT_EQ(oldWin->cmdNew->text(), "Updat&e");
    msg->clear();
    oldWin->cmdDelete->click();
    oldWin->cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList({noRightText(RightsArea::CaseEntry, Right::Delete),
                                         noRightText(RightsArea::CaseEntry, Right::Modify)}));
    EXPECT_EQ(QList<qint64>({countOf("Voucher"), countOf("Ledger"), countOf("Ref")}), before);
    EXPECT_EQ(before.at(0), 1);
    EXPECT_EQ(oldWin->cmdNew->text(), "Updat&e");
}

class CaseSaveRightsTest : public CaseSaveTest {
protected:
    void TearDown() override {
        setConnectivityOverride(std::nullopt);
        CaseSaveTest::TearDown();
    }
};

// Without Print of "Case Entry" the save does not offer the print: the case is saved and
// confirmed, and no question follows.
TEST_F(CaseSaveRightsTest, SaveWithoutPrintDoesNotOfferThePrint) {
    setConnectivityOverride(false);
    LoginWithout({{RightsArea::CaseEntry, Right::Print}});
    frmCase* w = open();
    fillCase(w);
    QStringList previews;
    w->m_previewPrint = [&previews] { previews << "preview"; };
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{"New Case has been Saved"});
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(w->cmdNew->text(), "&New");
}

}  // namespace
}  // namespace hv::test
