// A company whose only bank stands two levels below Bank Accounts (Banks Main > City Banks) and
// whose till two levels below Cash-in-hand (Petty Cash > Branch Cash): every list of cash or bank
// accounts offers them, and every rule that asks "is this a bank?" reads the whole chain.
#include "bank/BankEntryRegister.h"
#include "bank/BankReco.h"
#include "bank/frmBankEntry.h"
#include "books/AccountCashBook.h"
#include "books/CashBankBook.h"
#include "cases/CaseLists.h"
#include "draws/DrawReceipt.h"
#include "entries/PaymentEntry.h"
#include "entries/QuickEntry.h"
#include "entries/QuickEntryLists.h"
#include "entries/QuickPrint.h"
#include "entries/QuickSms.h"
#include "loans/LoanPosting.h"
#include "entries/frmAutoExpVoucher.h"
#include "masters/Groups.h"
#include "masters/LoanMaster.h"
#include "plans/frmPlanMaster.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// These tests build a small chart of groups in the company database and check which accounts the
// program's lists and bank rules pick from it. The fixture's setup stores one bank, one till and
// one ordinary debtor, and the tests read them back through list functions, classification rules
// and real windows. The bank and the till should appear where cash or bank accounts are wanted,
// while the debtor shows that a list is not simply offering everything. Tests that need deeper
// expense and sales groups add them before loading the lists.
inline constexpr qint64 kDcbCityBank = 4101, kDcbShopTill = 4102, kDcbRam = 4103;

class DeepCashBankTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // Each group names its parent by text, so the parent is saved first: Banks Main has to
        // exist before City Banks can be placed under it. Only the ids of the lowest groups are
        // kept, because the accounts hang there.
        saveGroup({"Banks Main", false, "Bank Accounts", false});
        cityBanks = saveGroup({"City Banks", false, "Banks Main", false});
        saveGroup({"Petty Cash", false, "Cash-in-hand", false});
        branchCash = saveGroup({"Branch Cash", false, "Petty Cash", false});
        account(kDcbCityBank, "City Bank", cityBanks, "City Banks");
        account(kDcbShopTill, "Shop Till", branchCash, "Branch Cash");
        // The control account sits directly in group 16, Sundry Debtors, with neither cash nor
        // bank above it.
        account(kDcbRam, "Ram Traders", 16, "Sundry Debtors");
    }
    void TearDown() override {
        // The bank window goes first, while the company is still set up. The loop then closes
        // whatever other windows a test left visible.
        if (bankWin)
            delete bankWin.data();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // No event loop runs here, so deletions queued by closing windows are carried out by hand
        // before the base class takes the company down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
    // Writes the account row directly with a zero opening. The under-group is Current Assets for
    // every account, even the expense and sales ones added later, so the row's own texts never
    // name Bank Accounts or Cash-in-hand; that link exists only through the group's parents.
    void account(qint64 id, const QString& name, qint64 group, const QString& groupName) {
        insertRow(db(), "Account",
                  {{"AccountID", id}, {"AccountName", name}, {"PrintName", name}, {"AccountsGroupID", group},
                   {"AccountsGroupName", groupName}, {"UnderGroupID", 6}, {"UnderGroupName", "Current Assets"},
                   {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    }

    qint64 cityBanks = 0, branchCash = 0;
    // Turns null by itself if the window is destroyed earlier, so the teardown cannot delete it
    // twice.
    QPointer<frmBankEntry> bankWin;
};

// Works for any container whose elements have a name field, which lets lists with different row
// types share one table of cases.
template <class Rows>
QStringList namesOf(const Rows& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.name;
    return out;
}

// The list is held as a function so that it is read inside the loop, under its own trace label,
// and not while the table is being built.
struct DeepListCase {
    const char* list;
    std::function<QStringList()> names;
    bool offersCash;  // the list takes cash accounts too
};

TEST_F(DeepCashBankTest, EveryCashAndBankListOffersTheAccountsBelowTheirGroups) {
    const DeepListCase cases[] = {
        {"bank reconciliation", [] { return namesOf(bankRecoBanks()); }, false},
        {"bank entry register", [] { return bankRegisterBanks(); }, false},
        {"quick receipt and payment mode", [] { return QuickEntryLists::cashBankAccounts(); }, true},
        {"loan entry", [] { return namesOf(loanEntryCashAccounts()); }, true},
        {"loan receipt", [] { return namesOf(loanReceiptCashAccounts()); }, true},
        {"contra", [] { return paymentAccountNames("CONTRA", "D"); }, true},
        {"payment's cash side", [] { return paymentAccountNames("PAYMENT", "C"); }, true},
        {"draw receipt", [] { return drawCashBankNames(); }, true},
        {"new case's paying account", [] { return CaseLists::payingAccounts(); }, true},
        {"new case's payout account", [] { return CaseLists::payoutAccounts(); }, false},
        {"day book cum cash book", [] { return namesOf(cashAndBankAccounts()); }, true},
        {"cash and bank book", [] { return namesOf(cashBankBookAccounts()); }, true},
    };
    for (const DeepListCase& c : cases) {
        SCOPED_TRACE(c.list);
        const QStringList names = c.names();
        EXPECT_TRUE(names.contains("City Bank")) << names.join(", ").toStdString();
        // Checks both directions: contra must offer the till, while bank reconciliation must not,
        // so a bank list that let cash in would fail too.
        EXPECT_EQ(names.contains("Shop Till"), c.offersCash) << names.join(", ").toStdString();
        EXPECT_FALSE(names.contains("Ram Traders"));
    }
}

TEST_F(DeepCashBankTest, BankEntrysSelectBankOffersTheDeepBank) {
    bankWin = ShowBankEntry();
    ASSERT_TRUE(showActive(bankWin));
    auto* bank = bankWin->findChild<QComboBox*>("cboAccountName1");
    ASSERT_TRUE(bank);
    ASSERT_GE(bank->count(), 1);
    // The bank must be the one already selected when the window opens, not merely present among
    // the items.
    EXPECT_EQ(bank->currentText(), "City Bank");
}

TEST_F(DeepCashBankTest, AModeBelowBankAccountsIsABankAndOneBelowCashInHandIsCash) {
    EXPECT_TRUE(QuickEntry::isBankGroup(cityBanks));
    EXPECT_FALSE(QuickEntry::isBankGroup(branchCash));
    EXPECT_TRUE(QuickPrint::offersCheque("Quick Payment", cityBanks));
    // The same receipt kind gives a different event purely by the group of its mode.
    EXPECT_EQ(QuickSms::eventFor("QUICK RECEIPT", branchCash), "Cash Receipt");
    EXPECT_EQ(QuickSms::eventFor("QUICK RECEIPT", cityBanks), "Bank Receipt");
    // The mode typed into the quick entry is found among the cash and bank accounts at any depth.
    EXPECT_EQ(QuickEntryLists::findAccount("City Bank", {11, 12, 28}).match, AccountNameMatch::One);
}

// Reads the texts a user would see in the window's account combo, for any window class that
// exposes cboAccountName.
template <class Window>
QStringList comboItems(Window& w) {
    QStringList out;
    for (int i = 0; i < w.cboAccountName->count(); ++i)
        out << w.cboAccountName->itemText(i);
    return out;
}

// The smaller lists: the posting lists of the loan and plan masters and the auto expense voucher
// take expense and sales accounts at any depth; the bank entry's cash list for deposits takes the
// deep till; the payment window's and the quick entry's party lists leave out cash and bank
// accounts at any depth.
TEST_F(DeepCashBankTest, SmallerListsReadTheWholeChain) {
    // Toner ends up three levels below Indirect Expenses and Counter two below Sales Accounts, so
    // a lookup that stops at the parent or grandparent misses Toner.
    saveGroup({"Office Expenses", false, "Indirect Expenses", false});
    saveGroup({"Printing", false, "Office Expenses", false});
    const qint64 toner = saveGroup({"Toner", false, "Printing", false});
    saveGroup({"Retail", false, "Sales Accounts", false});
    const qint64 counter = saveGroup({"Counter", false, "Retail", false});
    account(4104, "Toner Supplies", toner, "Toner");
    account(4105, "Counter Sales", counter, "Counter");

    QStringList posting;
    for (const LoanPostingAccount& a : LoanPostingAccounts(db()))
        posting << a.name;
    EXPECT_TRUE(posting.contains("Toner Supplies"));
    EXPECT_TRUE(posting.contains("Counter Sales"));
    {
        // The window is never shown; its loader is called directly, and the block destroys it
        // before the next window is made.
        frmPlanMaster w;
        w.LoadAllAccount();
        EXPECT_TRUE(comboItems(w).contains("Toner Supplies")) << comboItems(w).join(", ").toStdString();
        EXPECT_TRUE(comboItems(w).contains("Counter Sales"));
    }
    {
        frmAutoExpVoucher w;
        w.LoadAllAccount();
        EXPECT_TRUE(comboItems(w).contains("Toner Supplies")) << comboItems(w).join(", ").toStdString();
    }

    bankWin = ShowBankEntry();
    ASSERT_TRUE(showActive(bankWin));
    // The entry type decides which accounts are loaded, so it is set before each load.
    bankWin->cboEntryType->setCurrentText("Deposit Cash Into Bank");
    bankWin->LoadAllAccount();
    EXPECT_TRUE(comboItems(*bankWin).contains("Shop Till")) << comboItems(*bankWin).join(", ").toStdString();
    bankWin->cboEntryType->setCurrentText("Cheque Issued");
    bankWin->LoadAllAccount();
    // The same window is loaded a second time, so this also fails if the till from the deposit
    // list stays behind.
    EXPECT_FALSE(comboItems(*bankWin).contains("Shop Till"));
    EXPECT_TRUE(comboItems(*bankWin).contains("Ram Traders"));

    // This is the debit side of a payment, the party being paid; the credit side, in the table of
    // lists above, must offer the very accounts refused here.
    const QStringList paid = paymentAccountNames("PAYMENT", "D");
    EXPECT_TRUE(paid.contains("Ram Traders"));
    EXPECT_FALSE(paid.contains("City Bank"));
    EXPECT_FALSE(paid.contains("Shop Till"));
    QStringList parties;
    for (const QuickPartyRow& r : QuickEntryLists::searchParties(QString()))
        parties << r.accountName;
    // Finding the debtor proves the list is not empty, without which the two absence checks below
    // would pass for nothing.
    EXPECT_TRUE(parties.contains("Ram Traders"));
    EXPECT_FALSE(parties.contains("City Bank"));
    EXPECT_FALSE(parties.contains("Shop Till"));
}

}  // namespace
