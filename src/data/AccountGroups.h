#pragma once
// The fixed account groups every company database comes with (the default rows in Schema.cpp),
// named after those rows. Queries never write a group as a number: they bind groupIds() or, inside
// a longer statement, write groupList() of these names.
#include <QList>
#include <QString>
#include <QVariantList>

namespace hv {

enum class AccountGroup : int {
    CapitalAccount = 1,
    CurrentLiabilities = 3,
    FixedAssets = 4,
    ProfitAndLoss = 9,
    CashInHand = 11,
    BankAccounts = 12,
    StockInHand = 15,
    SundryDebtors = 16,
    SundryCreditors = 17,
    CardAccounts = 20,
    PurchaseAccounts = 22,
    SalesAccounts = 23,
    DirectExpenses = 24,
    IndirectExpenses = 25,
    DirectIncomes = 26,
    EWallets = 28,
    ClosingStock = 31,
    SuspenseAccount = 8,
    IndirectIncomes = 27,
    Broker = 50,
    BranchDivisions = 51,
    Customers = 99,  // proposed for a new account
};

constexpr qint64 groupId(AccountGroup g) { return static_cast<qint64>(g); }

// The numbers of the groups, in the order given: the values a query binds.
inline QList<qint64> groupIds(const QList<AccountGroup>& groups) {
    QList<qint64> out;
    for (AccountGroup g : groups)
        out << groupId(g);
    return out;
}

// "?,?" for the groups, their numbers appended to params in the same order.
inline QString bindGroups(const QList<AccountGroup>& groups, QVariantList& params) {
    QString marks;
    for (AccountGroup g : groups) {
        if (!marks.isEmpty())
            marks += QLatin1Char(',');
        marks += QLatin1Char('?');
        params << groupId(g);
    }
    return marks;
}

// "16,17": the numbers of the groups written into a statement, for a condition whose place among
// the statement's bound values would otherwise move. Takes only the named groups.
inline QString groupList(const QList<AccountGroup>& groups) {
    QString out;
    for (AccountGroup g : groups) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += QString::number(groupId(g));
    }
    return out;
}

// True when id is the group's number (ids are stored as numbers, sometimes read as doubles).
constexpr bool isGroup(qint64 id, AccountGroup g) { return id == groupId(g); }

}  // namespace hv
