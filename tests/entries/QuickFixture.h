/*
 * Test data is written straight into the Account, Voucher and Ref tables, so a test decides
 * exactly what is stored before it calls the quick entry code. SetUp adds the accounts first,
 * because writeCase copies the customer's name and groups from the Account row into what it
 * writes. An instalment and its set-offs are tied by a shared RefID: writeCase creates the item,
 * refIdsOf reads the keys back in instalment order, and writeAdjustment adds rows under such a
 * key.
 */
#pragma once
// A company with the accounts a quick entry names, and the rows of loan cases as the case
// windows write them: one "New Case" or "Old Case" Voucher row per case and one "New Ref" Ref
// row per instalment of its schedule (RefID the largest plus 1).
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace hv::test {

// SetUp inserts an account for each of these ids except kCashAc.
inline constexpr qint64 kRavi = 2001, kSita = 2002, kCashAc = 1, kBankAc = 2010, kWalletAc = 2011, kAgentAc = 2020;

class QuickFixture : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            const char* groupName;
            int under;
            const char* underName;
        };
        // Each account holds its own group and the group above it, e.g. 99 CUSTOMERS under 16
        // Sundry Debtors; writeCase copies these four columns to the instalments.
        for (const Acc& a : {Acc{kRavi, "Ravi Kumar", 99, "CUSTOMERS", 16, "Sundry Debtors"},
                             Acc{kSita, "Sita Devi", 99, "CUSTOMERS", 16, "Sundry Debtors"},
                             Acc{kBankAc, "State Bank", 12, "Bank Accounts", 6, "Current Assets"},
                             Acc{kWalletAc, "PayWallet", 28, "E-Wallets", 6, "Current Assets"},
                             Acc{kAgentAc, "Mohan Agent", 50, "Broker", 3, "Current Liabilities"}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id},
                       {"AccountName", a.name},
                       {"AccountsGroupID", a.group},
                       {"AccountsGroupName", a.groupName},
                       {"UnderGroupID", a.under},
                       {"UnderGroupName", a.underName},
                       {"OpBal", 0.0},
                       {"DC", "D"},
                       {"OpBal1", 0.0},
                       {"Amount1", 0.0}});
    }

    QString accountName(qint64 id) {
        return scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {id}).toString();
    }

    // A case voucher of kind "New Case" or "Old Case" with one "New Ref" row per instalment
    // amount (RefNo 1, 2, ...; due monthly from 05-05-2024). Returns the case's VoucherID.
    qint64 writeCase(const QString& kind, const QString& caseNo, qint64 customer, const QVector<double>& instalments,
                     qint64 voucherId = 0) {
        // Zero asks for the next free key; any other id is used as given, with no check that it is
        // unused.
        if (voucherId == 0)
            voucherId = nextKey(db(), "Voucher", "VoucherID");
        const QString name = accountName(customer);
        // The case number is stored as a number in VchNo and as text in PurchaseBillNo and in the
        // instalments' OT1, so one like O'7 survives whole in the text columns.
        insertRow(db(), "Voucher",
                  {{"VoucherID", voucherId},
                   {"TransactionType", kind},
                   {"VchNo", Val(caseNo)},
                   {"EntryDate", "2024-04-05"},
                   {"PurchaseBillNo", caseNo},
                   {"PartyID", customer},
                   {"PartyName", name}});
        const QVariantMap group = firstRow(db(),
                                           "SELECT AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName "
                                           "FROM Account WHERE AccountID = ?",
                                           {customer});
        for (int i = 0; i < instalments.size(); ++i) {
            // The key is asked for inside the loop, after the previous row is stored, so that
            // instalments don't share one. Due dates count from the first: i = 2 gives 2024-07-05.
            // A zero amount still takes a row and a number, so {700, 0, 800} is numbered 1, 2, 3.
            QVariantMap ref{{"RefID", nextKey(db(), "Ref", "RefID")},
                            {"RefNo", i + 1},
                            {"VoucherID", voucherId},
                            {"VchNo", Val(caseNo)},
                            {"TransactionType", kind},
                            {"AccountID", customer},
                            {"AccountName", name},
                            {"Method", "New Ref"},
                            {"RefAmount", instalments.at(i)},
                            {"DC", "D"},
                            {"DueDate", isoDate(QDate(2024, 5, 5).addMonths(i))},
                            {"EntryDate", "2024-04-05"},
                            {"OT1", caseNo},
                            {"OT4", ""}};
            // An instalment of 700 gets ON1 700, ON2 0 and ON3 700; a New Case row leaves all
            // three unset.
            if (kind == QLatin1String("Old Case")) {
                ref.insert("ON1", instalments.at(i));
                ref.insert("ON2", 0.0);
                ref.insert("ON3", instalments.at(i));
            }
            // The map's keys are the selected column names, so those names must also be columns of
            // Ref.
            for (auto it = group.cbegin(); it != group.cend(); ++it)
                ref.insert(it.key(), it.value());
            insertRow(db(), "Ref", ref);
        }
        return voucherId;
    }

    // A set-off row written by another entry against an item.
    void writeAdjustment(qint64 refId, qint64 voucherId, qint64 party, double amount) {
        // RefID repeats the item's key instead of taking a new one, so it is not unique in Ref.
        // Neither amount nor party is checked against the item, which lets a test set off 1200
        // against 1000 or use another account. No Voucher row is written.
        insertRow(db(), "Ref",
                  {{"RefID", refId},
                   {"VoucherID", voucherId},
                   {"TransactionType", "Quick Receipt"},
                   {"AccountID", party},
                   {"Method", "Adjustment"},
                   {"RefAmount", amount},
                   {"DC", "C"}});
    }

    // A stored voucher of a kind with a number (numbering fixtures).
    void writeVoucher(qint64 id, const QString& kind, double vchNo) {
        insertRow(db(), "Voucher", {{"VoucherID", id}, {"TransactionType", kind}, {"VchNo", vchNo}});
    }

    // A table name cannot be bound as a parameter, so it is put into the SQL text; pass only fixed
    // names.
    qint64 count(const QString& table) { return scalar(db(), QString("SELECT COUNT(*) FROM %1").arg(table)).toLongLong(); }
    qint64 countOf(const QString& table, qint64 voucherId) {
        return scalar(db(), QString("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?").arg(table), {voucherId}).toLongLong();
    }
    // Index 0 is the row numbered 1 at the time of the call, so renumbering RefNo beforehand
    // changes which key comes first.
    QVector<qint64> refIdsOf(qint64 caseVoucherId) {
        QVector<qint64> ids;
        for (const QVariantMap& r :
             rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' ORDER BY RefNo",
                  {caseVoucherId}))
            ids.append(r.value("RefID").toLongLong());
        return ids;
    }

    // The entry of the posting example: receipt 1000 with penalty 50, cash, R 12, no narration.
    static QuickVoucher cashReceipt() {
        // Nothing is stored here. Amount and penalty stay apart, 1000 and 50, and the party's id
        // and name match the account SetUp inserts.
        QuickVoucher e;
        e.kind = "Quick Receipt";
        e.vchNo = "12";
        e.entryDate = QDate(2024, 4, 10);
        e.paymentMode = AccountPick{kCashAc, "Cash"};
        e.party = AccountPick{kRavi, "Ravi Kumar"};
        e.amount = Amount::fromStored(1000);
        e.penalty = Amount::fromStored(50);
        return e;
    }
};

}  // namespace hv::test
