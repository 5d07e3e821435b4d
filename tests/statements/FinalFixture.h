#pragma once
// Shared set-up of the final accounts tests: the trial balance company (01-04-2024 to 31-03-2025)
// with the groups the statements rely on, accounts that carry their primary group as the account
// window writes it, and empty stock tables.
#include "app/CompanyOptions.h"
#include "statements/FinalAccounts.h"
#include "statements/TrialFixture.h"

namespace hv::test {

inline QStringList names(const QVector<FinalRow>& rows) {
    QStringList out;
    for (const FinalRow& r : rows)
        out << r.name;
    return out;
}
// "name=amount" (the own amount after a "/" on account rows of the balance sheet).
inline QStringList shown(const QVector<FinalRow>& rows) {
    QStringList out;
    for (const FinalRow& r : rows)
        out << (r.own.isEmpty() ? r.name + "=" + r.amount : r.name + "/" + r.own);
    return out;
}

class FinalTest : public TrialTest {
protected:
    void SetUp() override {
        TrialTest::SetUp();
        for (const char* t : {"Items", "Batch", "Inventory", "ClosingStock", "TradingSettings"})
            exec(db(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        group(1, "Capital Account");
        group(3, "Current Liabilities");
        group(4, "Fixed Assets");
        group(6, "Current Assets");
        group(9, "Profit & Loss");
        group(11, "Cash-in-hand", 6);
        group(15, "Stock-in-hand", 6);
        group(16, "Sundry Debtors", 6);
        group(17, "Sundry Creditors", 3);
        group(22, "Purchase Accounts", 9);
        group(23, "Sales Accounts", 9);
        group(24, "Direct Expenses", 9);
        group(25, "Indirect Expenses", 9);
        group(26, "Direct Incomes", 9);
        group(27, "Indirect Incomes", 9);
    }
    // An account with its primary group: the group itself for a primary group and for 16 and 17,
    // none for the stock groups, else the group's parent.
    void acc(qint64 id, const QString& name, qint64 groupId, double opBal = 0, const char* dc = "D") {
        account(id, name, groupId, opBal, QString::fromLatin1(dc));
        const qint64 parent = scalar(db(), "SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?", {groupId})
                                  .toLongLong();
        qint64 under = parent == 0 || groupId == 16 || groupId == 17 ? groupId : parent;
        if (groupId == 15 || groupId == 31)
            under = 0;
        exec(db(), "UPDATE Account SET UnderGroupID = ?, UnderGroupName = ? WHERE AccountID = ?",
             {under, m_groups.value(under), id});
    }
    // A balanced two-line entry: `amount` from `credit` to `debit`.
    void entry(qint64 voucherId, const QDate& date, qint64 debit, qint64 credit, double amount) {
        voucher(voucherId, date);
        line(voucherId, date, debit, amount);
        line(voucherId, date, credit, -amount);
    }
    void options(const QString& opening, const QString& valuation, const QString& closing) {
        exec(db(), "UPDATE Options SET BillFooter1 = ?, ItemValuationPrice = ?, ClosingStockValuation = ?",
             {opening, valuation, closing});
        refreshCompanyOptions();
    }

    const QDate yearStart{2024, 4, 1}, yearEnd{2025, 3, 31};
};

}  // namespace hv::test
