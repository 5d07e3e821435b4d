/*
 * Prepares a company database for the loan tests and gives them short ways to build input and read
 * back what was stored. SetUp lets the base fixture create the company, then adds one group and
 * five accounts. A test takes a filled form from entryForm or receiptForm, changes what it needs
 * and saves it itself, while cheque saves at once. The readers at the end query the tables
 * directly, so checks rest on stored rows, not on the forms.
 */
#pragma once
// A company with the accounts the running-balance loans name: two parties of sundry debtors, a
// party of a group under sundry creditors, a party outside both, a bank and the fixed cash
// account 1.
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "bank/BankEntry.h"
#include "entries/VoucherPosting.h"
#include "loans/LoanPosting.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace hv::test {

// SetUp inserts no row for kLoanCash, so account 1 must already exist once the base SetUp has run.
inline constexpr qint64 kLoanRavi = 3001, kLoanSita = 3002, kLoanSupplier = 3003, kLoanOther = 3004,
                        kLoanBank = 3010, kLoanCash = 1;

class LoanFixture : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // Group 301 is a creditors' group only through its parent, 17, so the supplier account
        // tests code that must look at UnderGroupID as well as the account's own group.
        insertRow(db(), "AccountsGroup",
                  {{"AccountsGroupID", 301}, {"AccountsGroupName", "LOCAL SUPPLIERS"}, {"PrimaryGroup", "N"},
                   {"UnderGroupID", 17}, {"UnderGroup", "Sundry Creditors"}});
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            const char* groupName;
            int under;
            const char* underName;
        };
        // Opening balances are all zero, so a balance seen in a test comes from its own vouchers.
        // The apostrophe in "O'Brien Traders" would break SQL that pastes names between quotes.
        for (const Acc& a : {Acc{kLoanRavi, "Ravi Kumar", 16, "Sundry Debtors", 6, "Current Assets"},
                             Acc{kLoanSita, "Sita Devi", 16, "Sundry Debtors", 6, "Current Assets"},
                             Acc{kLoanSupplier, "O'Brien Traders", 301, "LOCAL SUPPLIERS", 17, "Sundry Creditors"},
                             Acc{kLoanOther, "Rent Paid", 25, "Indirect Expenses", 9, "Profit & Loss"},
                             Acc{kLoanBank, "State Bank", 12, "Bank Accounts", 6, "Current Assets"}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id}, {"AccountName", a.name}, {"AccountsGroupID", a.group},
                       {"AccountsGroupName", a.groupName}, {"UnderGroupID", a.under}, {"UnderGroupName", a.underName},
                       {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    }

    QString cashName() { return scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = 1").toString(); }

    LoanEntryForm entryForm(const QString& number, double amount, qint64 party = kLoanRavi) {
        LoanEntryForm f;
        f.vchNoText = number;
        f.date = QDate(2024, 4, 10);
        // The picks carry an id and an empty name, so the id alone identifies the account.
        f.cash = AccountPick{kLoanCash, QString()};
        f.party = AccountPick{party, QString()};
        f.rate = 2;
        f.amount = Amount::fromStored(amount);
        f.remarks = "first loan";
        return f;
    }

    LoanReceiptForm receiptForm(const QString& number, double amount, bool interest, qint64 party = kLoanRavi) {
        LoanReceiptForm f;
        f.vchNoText = number;
        // One month after entryForm's date, so a default receipt follows the default loan.
        f.date = QDate(2024, 5, 10);
        f.cash = AccountPick{kLoanCash, QString()};
        f.party = AccountPick{party, QString()};
        f.interest = interest;
        f.amount = Amount::fromStored(amount);
        f.remarks = "July";
        f.userId = login().CurrentUserID;
        f.userName = login().CurrentUserName;
        f.loginNo = login().CurrentLoginNo;
        return f;
    }

    // A cheque issued to Sita Devi (or party) from the bank, through the bank entry's save; with
    // voucherId, the stored entry saved again over the one loaded. Returns its key.
    qint64 cheque(double amount, const QDate& date, const char* number, qint64 bank = kLoanBank, qint64 party = kLoanSita,
                  qint64 voucherId = 0) {
        // Reads the name at call time, so an account renamed earlier in a test goes in under its
        // new name.
        const auto nameOf = [this](qint64 id) {
            return scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {id}).toString();
        };
        BankEntryInput e;
        e.kindText = "Cheque Issued";
        e.entryDate = date;
        e.bank = AccountPick{bank, nameOf(bank)};
        e.party = AccountPick{party, nameOf(party)};
        e.amount = Amount::fromStored(amount);
        e.chequeNo = number;
        e.userId = 1;
        e.userName = "ADMIN";
        // Zero means a new entry. Otherwise the stamp is taken just before saving, so it reflects
        // the voucher as stored now, not as an earlier step saw it.
        if (voucherId != 0) {
            e.voucherId = voucherId;
            e.loaded = VoucherPosting::stampOf(voucherId);
        }
        return BankPosting::save(e);
    }

    QVariantMap voucher(qint64 id) { return firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id}); }
    QVector<QVariantMap> ledger(qint64 id) {
        // Ordering by rowid fixes the sequence, so tests can pick ledger lines by position.
        return rows(db(), "SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid", {id});
    }
    bool voucherHeadExists(qint64 id) {
        return scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {id}).toInt() > 0;
    }
    // A table name cannot be a bound parameter, so it goes into the SQL text; pass a plain table
    // name.
    int count(const char* table) { return scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
};

}  // namespace hv::test
