#pragma once
// A company with the accounts bank entries name: two banks and a wallet (the bank box's groups), a
// customer and a supplier, besides the template's cash (1) and bank charges (7); and the readers
// of what a bank entry stored.
#include "bank/BankEntry.h"
#include "bank/BankReco.h"
#include "bank/frmBankReconciliation.h"
#include "app/TypedListModel.h"
#include "platform/Db.h"
#include "support/Clearing.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace hv::test {

inline constexpr qint64 kBkState = 3001, kBkHdfc = 3002, kBkWallet = 3003, kBkRavi = 3010, kBkSupplier = 3011;
inline constexpr qint64 kBkCash = 1, kBkCharges = 7;

class BankFixture : public CompanyTest {
protected:
    // Every window a test left open is closed (an entry window without its question) and let go.
    void TearDown() override {
        closeOpenWindows();
        CompanyTest::TearDown();
    }
    void SetUp() override {
        CompanyTest::SetUp();
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            const char* groupName;
            double opBal;
            const char* dc;
        };
        for (const Acc& a : {Acc{kBkState, "State Bank", 12, "Bank Accounts", 1000, "D"},
                             Acc{kBkHdfc, "HDFC Bank", 12, "Bank Accounts", 0, "D"},
                             Acc{kBkWallet, "PayWallet", 28, "E-Wallets", 0, "D"},
                             Acc{kBkRavi, "Ravi Kumar", 99, "CUSTOMERS", 0, "D"},
                             Acc{kBkSupplier, "Mehta's Traders", 17, "Sundry Creditors", 250, "C"}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id},
                       {"AccountName", a.name},
                       {"AccountsGroupID", a.group},
                       {"AccountsGroupName", a.groupName},
                       {"UnderGroupID", 6},
                       {"UnderGroupName", "Current Assets"},
                       {"OpBal", a.opBal},
                       {"DC", a.dc},
                       {"OpBal1", QString(a.dc) == "D" ? a.opBal : -a.opBal},
                       {"Amount1", 0.0}});
    }

    // An entry of a kind (its display text) from State Bank to Ravi Kumar (the cash account for
    // deposits and withdrawals) on 10-04-2024.
    static BankEntryInput entry(const QString& kindText, double amount, double expenses = 0) {
        BankEntryInput e;
        e.kindText = kindText;
        e.entryDate = QDate(2024, 4, 10);
        e.bank = AccountPick{kBkState, "State Bank"};
        const BankKind* kind = bankKindByText(kindText);
        e.party = kind && kind->cashParty ? AccountPick{kBkCash, "Cash"} : AccountPick{kBkRavi, "Ravi Kumar"};
        e.amount = Amount::fromStored(amount);
        e.expenses = Amount::fromStored(expenses);
        e.userId = 1;
        e.userName = "ADMIN";
        return e;
    }

    // The Ledger lines of a voucher in their order: "account D|C amount".
    QStringList linesOf(qint64 voucherId) {
        QStringList out;
        for (const QVariantMap& r : rows(db(),
                                         "SELECT AccountID, DC, Amount, Amount1 FROM Ledger WHERE VoucherID = ? "
                                         "ORDER BY rowid",
                                         {voucherId}))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.value("AccountID").toLongLong())
                       .arg(r.value("DC").toString())
                       .arg(Amount::fromStored(r.value("Amount")).format00());
        return out;
    }
    // Debits less credits of a voucher's lines, and of the whole books.
    Amount imbalanceOf(qint64 voucherId) {
        return Amount::fromStored(scalar(db(), "SELECT TOTAL(Amount1) FROM Ledger WHERE VoucherID = ?", {voucherId}));
    }
    Amount bookImbalance() { return Amount::fromStored(scalar(db(), "SELECT TOTAL(Amount1) FROM Ledger")); }
    QVariantMap voucherRow(qint64 voucherId) {
        return firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {voucherId});
    }
    qint64 count(const QString& table) {
        return scalar(db(), QString("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }
};

}  // namespace hv::test
