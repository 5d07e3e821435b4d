// The stored rows of a loan entry and a loan receipt, their replace and delete, the numbers, the
// lists and the balance lines.
#include "LoanFixture.h"

#include "app/LoginState.h"
#include "masters/BalanceLabel.h"
#include "platform/Format.h"
#include "support/Clearing.h"
#include "support/ScriptedMsg.h"

#include <tuple>

namespace hv::test {
namespace {

class LoanPostingTest : public LoanFixture {};

TEST_F(LoanPostingTest, LoanEntryRows) {
    const qint64 id = saveLoanEntry(entryForm("12", 5000));
    const QVariantMap v = voucher(id);
    EXPECT_EQ(v["TransactionType"].toString(), "Loan Entry");
    EXPECT_EQ(v["VchNo"].toDouble(), 12);
    EXPECT_EQ(v["PurchaseBillNo"].toString(), "12");
    EXPECT_EQ(v["TotalAmount"].toDouble(), 5000);
    EXPECT_EQ(v["BasicAmount"].toDouble(), 5000);
    EXPECT_EQ(v["DiscountRate"].toDouble(), 2);
    EXPECT_EQ(v["AccountID"].toLongLong(), kLoanCash);
    EXPECT_EQ(v["PartyID"].toLongLong(), kLoanRavi);
    EXPECT_EQ(v["PartyName"].toString(), "Ravi Kumar");
    EXPECT_EQ(v["LongNarration"].toString(), "first loan");
    EXPECT_TRUE(v["SubType"].isNull());
    EXPECT_TRUE(v["UserID"].isNull());
    EXPECT_EQ(v["EntryDate"].toString(), "2024-04-10");

    const QVector<QVariantMap> l = ledger(id);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]["AccountID"].toLongLong(), kLoanRavi);
    EXPECT_EQ(l[0]["DC"].toString(), "D");
    EXPECT_EQ(l[0]["Amount1"].toDouble(), 5000);
    EXPECT_EQ(l[0]["OT4"].toString(), "12");
    EXPECT_EQ(l[0]["OT5"].toString(), cashName());
    EXPECT_EQ(l[0]["OM6"].toString(), "To Rect No. 12;first loan");
    EXPECT_EQ(l[0]["ShortNarration"].toString(), "first loan");
    EXPECT_EQ(l[0]["AccountsGroupID"].toInt(), 16);
    EXPECT_TRUE(l[0]["SubType"].isNull());
    EXPECT_EQ(l[1]["AccountID"].toLongLong(), kLoanCash);
    EXPECT_EQ(l[1]["DC"].toString(), "C");
    EXPECT_EQ(l[1]["Amount1"].toDouble(), -5000);
    EXPECT_EQ(l[1]["OT5"].toString(), "Ravi Kumar");
    EXPECT_EQ(count("TimeLine"), 0);
}

// The number as typed and as read: the party's narration carries the number read, the cash
// line's the number as typed. Empty remarks end the narration in ";".
TEST_F(LoanPostingTest, NumberTypedWithLetters) {
    LoanEntryForm f = entryForm("12A", 5000);
    f.remarks.clear();
    const qint64 id = saveLoanEntry(f);
    EXPECT_EQ(voucher(id)["VchNo"].toDouble(), 12);
    EXPECT_EQ(voucher(id)["PurchaseBillNo"].toString(), "12A");
    const QVector<QVariantMap> l = ledger(id);
    EXPECT_EQ(l[0]["OM6"].toString(), "To Rect No. 12;");
    EXPECT_EQ(l[1]["OM6"].toString(), "To Rect No. 12A;");
    EXPECT_EQ(l[1]["OT4"].toString(), "12A");
}

// The posting itself refuses an amount below zero of either kind: a loan entered with a minus
// would lower what the party owes and raise the cash.
TEST_F(LoanPostingTest, NegativeAmountRefused) {
    for (const double amount : {-250.0, -0.01}) {
        try {
            saveLoanEntry(entryForm("1", amount));
            ADD_FAILURE() << amount;
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), loanNegativeAmountText());
        }
        try {
            saveLoanReceipt(receiptForm("1", amount, false));
            ADD_FAILURE() << amount;
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), loanNegativeAmountText());
        }
    }
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
}

// Nothing is written for a zero amount or for an account that is none.
TEST_F(LoanPostingTest, RefusalsWriteNothing) {
    struct Case {
        LoanEntryForm form;
        QString text;
    };
    LoanEntryForm noParty = entryForm("1", 100);
    noParty.party = AccountPick{0, "Nobody"};
    LoanEntryForm goneCash = entryForm("1", 100);
    goneCash.cash = AccountPick{9999, QString()};
    for (const Case& c : {Case{entryForm("1", 0), "Amount can not be zero"},
                          Case{noParty, "Account Name: \"Nobody\" is not an account."},
                          Case{goneCash, "Payment Mode: the account picked no longer exists."}}) {
        try {
            saveLoanEntry(c.form);
            ADD_FAILURE() << c.text.toStdString();
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), c.text);
        }
    }
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
}

// A name with an apostrophe is an ordinary name.
TEST_F(LoanPostingTest, NameWithApostrophe) {
    LoanEntryForm f = entryForm("3", 100);
    f.party = AccountPick{0, "o'brien traders"};
    const qint64 id = saveLoanEntry(f);
    EXPECT_EQ(voucher(id)["PartyID"].toLongLong(), kLoanSupplier);
    EXPECT_EQ(voucher(id)["PartyName"].toString(), "O'Brien Traders");
}

TEST_F(LoanPostingTest, ReplaceKeepsTheKeyAndRefusesAStaleEntry) {
    const qint64 id = saveLoanEntry(entryForm("4", 1000));
    const std::optional<StoredLoanVoucher> loaded = loanVoucherByKey(id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rate, 2);
    LoanEntryForm f = entryForm("4", 1500, kLoanSita);
    f.loaded = loaded->stamp;
    EXPECT_EQ(saveLoanEntry(f), id);
    EXPECT_EQ(voucher(id)["TotalAmount"].toDouble(), 1500);
    EXPECT_EQ(voucher(id)["DiscountRate"].toDouble(), 2);
    EXPECT_EQ(ledger(id).size(), 2);
    EXPECT_EQ(ledger(id)[0]["AccountID"].toLongLong(), kLoanSita);
    EXPECT_EQ(count("Voucher"), 1);

    // The same stamp again: the entry was saved since, so the replace is refused.
    f.amount = Amount::fromStored(9.0);
    EXPECT_THROW(saveLoanEntry(f), PostingRefused);
    EXPECT_EQ(voucher(id)["TotalAmount"].toDouble(), 1500);
}

TEST_F(LoanPostingTest, NumbersProposedAndUsed) {
    EXPECT_EQ(nextLoanVchNo(kLoanEntryKind), 1);
    saveLoanEntry(entryForm("7", 1000));
    saveLoanEntry(entryForm("40", 1000));
    saveLoanReceipt(receiptForm("90", 10, false));
    EXPECT_EQ(nextLoanVchNo(kLoanEntryKind), 41);
    EXPECT_EQ(nextLoanVchNo(kLoanReceiptKind), 91);
    EXPECT_FALSE(loanNumberUsed(kLoanEntryKind, 8));
    EXPECT_FALSE(loanNumberUsed(kLoanEntryKind, 90));
    const std::optional<UsedLoanNumber> used = loanNumberUsed(kLoanEntryKind, Val("007"));
    ASSERT_TRUE(used);
    EXPECT_EQ(loanNumberUsedText(*used),
              "Reciept No. already exits\r\rParty Name : Ravi Kumar\rDate : 10-04-2024\rAmount : 1000.00");
}

TEST_F(LoanPostingTest, LoanReceiptRows) {
    const qint64 id = saveLoanReceipt(receiptForm("7", 500, true));
    const QVariantMap v = voucher(id);
    EXPECT_EQ(v["TransactionType"].toString(), "Loan Receipt");
    EXPECT_EQ(v["SubType"].toString(), "Interest");
    EXPECT_EQ(v["VchNo"].toDouble(), 7);
    EXPECT_EQ(v["PurchaseBillNo"].toString(), "7");
    EXPECT_EQ(v["TotalAmount"].toDouble(), 500);
    EXPECT_EQ(v["LongNarration"].toString(), "July");
    EXPECT_EQ(v["UserID"].toLongLong(), login().CurrentUserID);
    EXPECT_EQ(v["UserName"].toString(), login().CurrentUserName);
    EXPECT_EQ(v["UserID1"].toLongLong(), login().CurrentLoginNo);
    EXPECT_TRUE(v["DiscountRate"].isNull());
    EXPECT_TRUE(v["BasicAmount"].isNull());
    const QVector<QVariantMap> l = ledger(id);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]["AccountID"].toLongLong(), kLoanCash);
    EXPECT_EQ(l[0]["DC"].toString(), "D");
    EXPECT_EQ(l[0]["Amount1"].toDouble(), 500);
    EXPECT_EQ(l[0]["OT5"].toString(), "Ravi Kumar");
    EXPECT_EQ(l[1]["AccountID"].toLongLong(), kLoanRavi);
    EXPECT_EQ(l[1]["DC"].toString(), "C");
    EXPECT_EQ(l[1]["Amount1"].toDouble(), -500);
    EXPECT_EQ(l[1]["OT5"].toString(), cashName());
    for (const QVariantMap& row : l) {
        EXPECT_EQ(row["SubType"].toString(), "Interest");
        EXPECT_EQ(row["OM6"].toString(), "Rect No. 7;July");
        EXPECT_EQ(row["ShortNarration"].toString(), "Rect No. 7;July");
        EXPECT_EQ(row["OT4"].toString(), "7");
    }
}

// Ravi Kumar's loan receipts into State Bank: no. 4 of 1,000 and no. 5 of 2,000 on 10-05-2024, both
// cleared on 12-05; no. 5's number put right to 6. "Rect No. 5" is a receipt's number, no cheque:
// nothing is asked and the date stays. By hand, State Bank in May: 3,000 in the books and at the
// bank, nothing waiting.
TEST_F(LoanPostingTest, AClearedReceiptRenumberedKeepsItsDate) {
    const auto intoBank = [this](const char* number, double amount) {
        LoanReceiptForm f = receiptForm(number, amount, false);
        f.cash = AccountPick{kLoanBank, QString()};
        return f;
    };
    clearBankLines(saveLoanReceipt(intoBank("4", 1000)), QDate(2024, 5, 12));
    const qint64 id = saveLoanReceipt(intoBank("5", 2000));
    clearBankLines(id, QDate(2024, 5, 12));
    LoanReceiptForm f = intoBank("6", 2000);
    f.loaded = loanVoucherByKey(id)->stamp;
    msg->clear();
    VoucherPosting::answeringClearing([&f] { return saveLoanReceipt(f); });
    EXPECT_EQ(msg->texts(), QStringList{});
    EXPECT_EQ(voucher(id)["VchNo"].toDouble(), 6);
    EXPECT_EQ(clearedOn(id, kLoanBank), "2024-05-12");
    const BankRecoTotals may = bankRecoSums(kLoanBank, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(may.waitingDeposit.format00(), "0.00");
    EXPECT_EQ(may.bank().format00(), "3000.00");
}

// Switching a reopened receipt from principal to interest moves all three rows.
TEST_F(LoanPostingTest, ReceiptReplaceMovesTheSubType) {
    const qint64 id = saveLoanReceipt(receiptForm("12A", 100, false));
    EXPECT_EQ(voucher(id)["SubType"].toString(), "Loan");
    EXPECT_EQ(voucher(id)["VchNo"].toDouble(), 12);
    LoanReceiptForm f = receiptForm("12", 100, true);
    f.loaded = loanVoucherByKey(id)->stamp;
    EXPECT_EQ(saveLoanReceipt(f), id);
    EXPECT_EQ(voucher(id)["SubType"].toString(), "Interest");
    for (const QVariantMap& row : ledger(id))
        EXPECT_EQ(row["SubType"].toString(), "Interest");
    EXPECT_EQ(count("Ledger"), 2);
}

// Deleting ticked rows is all or none: a row no longer stored as listed stops the whole delete.
TEST_F(LoanPostingTest, DeleteIsAllOrNone) {
    const qint64 a = saveLoanReceipt(receiptForm("1", 100, false));
    const qint64 b = saveLoanReceipt(receiptForm("2", 200, false));
    const VoucherStamp sa = loanVoucherByKey(a)->stamp;
    VoucherStamp sb = loanVoucherByKey(b)->stamp;
    sb.stamp += 1000;  // changed since it was listed
    EXPECT_THROW(deleteLoanVouchers({sa, sb}, true), PostingRefused);
    EXPECT_EQ(count("Voucher"), 2);
    EXPECT_EQ(count("Ledger"), 4);
    deleteLoanVouchers({sa, loanVoucherByKey(b)->stamp}, true);
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
}

TEST_F(LoanPostingTest, ListsOfTheWindows) {
    saveLoanEntry(entryForm("2", 500.5));
    saveLoanEntry(entryForm("1", 1000));
    LoanEntryForm bank = entryForm("3", 70);
    bank.cash = AccountPick{kLoanBank, QString()};
    saveLoanEntry(bank);
    const QVector<LoanDayRow> day = loanEntryDay(QDate(2024, 4, 10), kLoanCash);
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(day[0].vchNo, 1);
    EXPECT_EQ(day[1].amount.format00(), "500.50");
    EXPECT_EQ(firstLoanDate(kLoanEntryKind), QDate(2024, 4, 10));
    EXPECT_TRUE(loanDayHolds(kLoanEntryKind, QDate(2024, 4, 10)));
    EXPECT_FALSE(loanDayHolds(kLoanEntryKind, QDate(2024, 4, 11)));

    // Parties: only those of a loan entry.
    const QVector<LoanAccountRow> parties = loanParties();
    ASSERT_EQ(parties.size(), 1);
    EXPECT_EQ(parties[0].name, "Ravi Kumar");

    // The search list: groups 16 and 17 and the groups under them, by prefix, letter case aside.
    QStringList names;
    for (const LoanPartyRow& p : loanEntryParties(QString()))
        names << p.name;
    EXPECT_EQ(names, QStringList({"O'Brien Traders", "Ravi Kumar", "Sita Devi"}));
    EXPECT_EQ(loanEntryParties("o'b").size(), 1);
    EXPECT_EQ(loanEntryParties("%").size(), 0);
    EXPECT_EQ(loanEntryParties(QString(), 2).size(), 2);

    QStringList cash;
    for (const LoanAccountRow& a : loanEntryCashAccounts())
        cash << a.name;
    EXPECT_TRUE(cash.contains("State Bank"));
    EXPECT_TRUE(cash.contains(cashName()));
}

// A party of a group made under a group under debtors or creditors (CUSTOMERS is under Sundry
// Debtors) is found at any depth; a group that stands under none of them is not.
TEST_F(LoanPostingTest, PartiesOfGroupsAtAnyDepthUnderDebtorsAndCreditors) {
    insertRow(db(), "AccountsGroup",
              {{"AccountsGroupID", 310}, {"AccountsGroupName", "North Debtors"}, {"UnderGroupID", 99}});
    insertRow(db(), "AccountsGroup",
              {{"AccountsGroupID", 311}, {"AccountsGroupName", "North Villages"}, {"UnderGroupID", 310}});
    insertRow(db(), "AccountsGroup",
              {{"AccountsGroupID", 312}, {"AccountsGroupName", "Hill Suppliers"}, {"UnderGroupID", 301}});
    insertRow(db(), "AccountsGroup",
              {{"AccountsGroupID", 313}, {"AccountsGroupName", "Office Expenses"}, {"UnderGroupID", 25}});
    for (const auto& [id, name, group] : {std::tuple{9310, "Naresh North", 310}, std::tuple{9311, "Nanda Village", 311},
                                          std::tuple{9312, "Nilgiri Traders", 312}, std::tuple{9313, "Notebooks", 313}})
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group}});
    QStringList names;
    for (const LoanPartyRow& p : loanEntryParties("n"))
        names << p.name;
    EXPECT_EQ(names, QStringList({"Nanda Village", "Naresh North", "Nilgiri Traders"}));
}

TEST_F(LoanPostingTest, BalanceAsOnTheEntryDate) {
    saveLoanEntry(entryForm("1", 1500));
    EXPECT_EQ(balanceForLabel(kLoanRavi, QDate(2024, 4, 10)), Amount::fromStored(1500.0));
    EXPECT_EQ(balanceForLabel(kLoanRavi, QDate(2024, 4, 9)), Amount());
    EXPECT_FALSE(balanceForLabel(99999, QDate(2024, 4, 10)).has_value());
}

}  // namespace
}  // namespace hv::test
