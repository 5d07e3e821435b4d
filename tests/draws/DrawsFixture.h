#pragma once
// A company with draw members, their memberships as the account master writes them (Ref1 rows with
// negative keys), a bank account and an agent.
#include "draws/DrawReceipt.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "app/WindowHost.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QList>
#include <QPointer>

#include <gtest/gtest.h>

#include <initializer_list>

namespace hv::test {

inline constexpr qint64 kDrRavi = 3001, kDrSita = 3002, kDrMohan = 3003, kDrBank = 3010, kDrAgent = 3020;
inline constexpr qint64 kDrCash = 1;

// A draw receipt of `amount` in cash from a member, spread equally over the draws he holds, saved
// as the draw receipt window saves it; its key.
inline qint64 drawReceiptOf(const QString& member, qint64 id, double amount, const QDate& date, const QString& no,
                            const QString& cash = QStringLiteral("Cash")) {
    DrawReceiptInput in;
    in.date = date;
    in.vchNoText = no;
    in.memberName = member;
    in.cashName = cash;
    in.amount = Amount::fromStored(amount);
    in.shares = activeDrawsOf(id);
    spreadEqually(in.shares, in.amount);
    in.spreadMemberId = id;
    in.spreadFor = in.amount;
    return saveDrawReceipt(in);
}

class DrawsFixture : public CompanyTest {
protected:
    // Deletes the windows of these names that a test left open.
    static void deleteWindows(std::initializer_list<const char*> names) {
        QList<QPointer<QWidget>> windows;
        for (const char* name : names)
            windows << QPointer<QWidget>(findWindow(QString::fromLatin1(name)));
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
    }
    // Opens a window as the menu does and makes it the active one.
    template <class T>
    T* open(const char* name) {
        auto* w = showWindow<T>(QString::fromLatin1(name));
        EXPECT_TRUE(showActive(w));
        return w;
    }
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
        for (const Acc& a : {Acc{kDrRavi, "Ravi Kumar", 99, "CUSTOMERS", 16, "Sundry Debtors"},
                             Acc{kDrSita, "Sita Devi", 99, "CUSTOMERS", 16, "Sundry Debtors"},
                             Acc{kDrMohan, "Mohan Lal", 16, "Sundry Debtors", 0, "N.A."},
                             Acc{kDrBank, "State Bank", 12, "Bank Accounts", 6, "Current Assets"},
                             Acc{kDrAgent, "Agent Raju", 50, "Broker", 3, "Current Liabilities"}})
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

    // A membership: draw number, monthly amount, status. Returns its (negative) key.
    qint64 addMembership(qint64 account, double drawNo, double monthly, const QString& status = "Active",
                         const QString& drawName = "Gold") {
        const qint64 refId = lowerKey(db(), "Ref1", "RefID");
        const QString name = scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {account}).toString();
        insertRow(db(), "Ref1",
                  {{"RefID", refId},
                   {"RefNo", drawNo},
                   {"VchNo", drawNo},
                   {"VoucherID", 0},
                   {"TransactionType", "Account"},
                   {"OT2", "Account"},
                   {"Method", "New Ref"},
                   {"AccountID", account},
                   {"AccountName", name},
                   {"DrawNo", drawNo},
                   {"DrawName", drawName},
                   {"RefAmount", monthly},
                   {"SubType", status},
                   {"AccountsGroupID", 99},
                   {"AccountsGroupName", "CUSTOMERS"},
                   {"UnderGroupID", 16},
                   {"UnderGroupName", "Sundry Debtors"}});
        return refId;
    }

    QString statusOf(qint64 refId) {
        return scalar(db(), "SELECT SubType FROM Ref1 WHERE RefID = ?", {refId}).toString();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(db(), sql, params).toInt(); }
    double sum(const QString& sql, const QVariantList& params = {}) { return scalar(db(), sql, params).toDouble(); }
    // A draw receipt of `amount` from a member, spread equally over the draws he holds.
    qint64 payDraws(const QString& member, qint64 id, double amount, const QDate& date, const QString& no) {
        return drawReceiptOf(member, id, amount, date, no);
    }
    // Debits less credits of a voucher's ledger lines, in paise.
    qint64 imbalance(qint64 voucherId) {
        return qRound64(sum("SELECT COALESCE(SUM(Amount1),0) FROM Ledger WHERE VoucherID = ?", {voucherId}) * 100);
    }
};

}  // namespace hv::test
