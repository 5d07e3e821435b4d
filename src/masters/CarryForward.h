#pragma once
// The one rule by which a year's closing balances become the next year's openings, shared by the
// year change and the opening-balance editor's carry-forward from the previous year: a
// balance-sheet account opens at its closing balance, a profit-and-loss account at nothing. And
// the read-only walk over the earlier years' files of the open company.
#include "platform/Amount.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>
#include <utility>

namespace hv {

class GroupTree;

// True when an account of that group is a profit-and-loss one: where the statements place it
// (placeOfGroup in masters/GroupTree.h) in the trading or the profit and loss account, Profit & Loss itself and a
// group made directly under it included. A chain that reaches no primary group (it loops, or
// meets a missing group) is a balance-sheet one, as the statements list it, unless it passed
// through Profit & Loss or one of the groups under it (Purchase, Sales Accounts, Direct or
// Indirect Expenses and Incomes) before: the account's own group counts even when its row is gone.
bool IsProfitAndLossGroup(const GroupTree& groups, qint64 accountsGroupId);

// An account's closing balance: its opening balance (a debit when dc is "D", a credit for any
// other side) and the sums of its ledger lines on each side (debits: lines with "D"; credits:
// every other line). Positive is a debit.
Amount closingBalance(Amount opBal, const QString& dc, Amount ledgerDebits, Amount ledgerCredits);

// The next year's opening of an account closing at closing: the closing itself for a
// balance-sheet account, nothing for a profit-and-loss one.
Amount NextYearOpening(Amount closing, bool profitAndLoss);

// One account at the end of a year.
struct YearEndAccount {
    qint64 id = 0;
    QString name;
    Amount closing;
    bool profitAndLoss = false;
    // The account of the results brought forward (data/ResultAccount.h) of that year.
    bool resultAccount = false;
    Amount opening() const { return NextYearOpening(closing, profitAndLoss); }
};

// The year's net result, debit-positive (a loss above 0, a profit below): the closing balances of
// every account that opens the next year at nothing, summed. Those are the accounts the trading
// and the profit and loss account take in (placeOfGroup), so the figure is the net profit or loss
// they show over the whole year where no stock is valued; it is what the next year's openings
// leave out, so that carried into one account they meet again.
Amount YearResult(const QVector<YearEndAccount>& accounts);

// The next year's opening of every account of the year at its end, by AccountID, as the year
// change and the update from the previous year write them: a balance-sheet account at its closing
// balance, a profit-and-loss account at nothing; and, when resultAccountHere (the next year holds
// the account of the results brought forward), that account at its own closing balance in the year
// (none where the year does not hold it as the same account) plus the year's net result.
QHash<qint64, Amount> NextYearOpenings(const QVector<YearEndAccount>& accounts, bool resultAccountHere);

// Every account of the year held in the schema schemaName of db ("main", or the name a year's
// file is attached under), by AccountID: its closing balance from its opening and every ledger
// line of it, whatever the line's date or book, each line taken to the paisa as the program reads
// a stored amount and summed exactly; and whether its group's chain in that year makes it a
// profit-and-loss account, and which is the account of the results brought forward. Throws DbError.
QVector<YearEndAccount> YearEndAccounts(const QSqlDatabase& db, const QString& schemaName = QStringLiteral("main"));

// The previous year's company database file inside its folder.
QString PreviousYearDatabaseFile(const QString& previousYearFolder);

// ---- the earlier financial years of the open company, read only: the previous year its
// `Company`.`OM1` names, that year's own previous year, and so on back to the first ----

struct EarlierYear {
    QString folder;
    QDate start, end;
    // "dd-MM-yyyy To dd-MM-yyyy", as the caption shows a year.
    QString displayText() const;
};

// Calls fn for each earlier year of the open company, nearest first, with that year's file open
// read-only on a connection of its own, closed again after fn. The walk stops where fn answers
// false, at a folder without a company file, and where the chain comes back to a folder it has
// met (the open company's own included). Throws DbError when a file cannot be read.
void forEachEarlierYear(const std::function<bool(const EarlierYear& year, const QSqlDatabase& db)>& fn);

// The two grid cells for a carried opening: {"Dr. Balance", "Cr. Balance"}.
std::pair<QString, QString> CarriedCellTexts(Amount opening);

}  // namespace hv
