/*
 * Builds the rows and totals of the trading account, the profit and loss account and the balance
 * sheet, and lays finished rows out for the printing table and a workbook. Balances are
 * debit-positive, so a profit is negative until it is put on its side with the sign turned. The
 * two period statements select their accounts by SQL through the group tree, while the balance
 * sheet first gathers its inputs and then hands them to a builder that touches no database. Each
 * load reads the groups once and shares that tree with the stock valuation, so both classify
 * accounts alike.
 */
#include "statements/FinalAccounts.h"

#include "data/AccountGroups.h"
#include "data/ResultAccount.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Xlsx.h"
#include "reports/PrintingTable.h"
#include "statements/StatementGroups.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace hv {

namespace {

// An account with its balance of the period.
struct FinalBalance {
    qint64 id = 0;
    QString name;
    // Debit-positive: the callers negate it for rows that belong on a credit side.
    Amount balance;
};

// The accounts of the condition (on Account A, its values bound from `params`) with OpBal1 plus
// their lines from `from` to `to`, of every book and kind, by name. Each account's lines are read
// through its own index.
QVector<FinalBalance> finalPeriodBalances(const QString& condition, QVariantList params, const QDate& from,
                                          const QDate& to) {
    // The COALESCE keeps an account without lines in the period at its opening balance; a NULL sum
    // would turn the whole addition into NULL. The three texts go in with one arg() call, so a
    // percent sign inside one of them is not taken for a place marker.
    const QString sql = QStringLiteral(
        "SELECT A.AccountID, A.AccountName, %2 + "
        "COALESCE((SELECT SUM(%3) FROM Ledger L "
        "WHERE L.AccountID = A.AccountID AND L.EntryDate >= ? AND L.EntryDate <= ?), 0) "
        "FROM Account A WHERE %1 ORDER BY A.AccountName, A.AccountID")
                            .arg(condition, storedPaiseCall(QStringLiteral("A.OpBal1")),
                                 storedPaiseCall(QStringLiteral("L.Amount1")));
    QVector<FinalBalance> out;
    // The two dates stand in the SELECT list, before the placeholders of the WHERE condition, so
    // they must lead the bound values. Prepending `to` first and `from` second gives the order
    // from, to, then the condition's own values.
    params.prepend(isoDate(to));
    params.prepend(isoDate(from));
    QSqlQuery q = exec(companyDb(), sql, params);
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), Amount::fromPaise(q.value(2).toLongLong())});
    return out;
}

// The accounts whose group's chain places them under one of the heads.
QVector<FinalBalance> finalHeadBalances(const StatementGroups& groups, std::initializer_list<StatementHead> heads,
                                        const QDate& from, const QDate& to) {
    QVariantList params;
    // This call fills `params` along with the text, so it stays a statement of its own before the
    // query; inside the argument list below, the order of evaluation would not be fixed.
    const QString condition = groups.condition(QStringLiteral("A.AccountsGroupID"), heads, params);
    return finalPeriodBalances(condition, params, from, to);
}

// The text and the number are passed separately because the callers choose the text form (Western,
// Indian or plain two decimals), while totals are worked out from the number.
FinalRow finalRow(qint64 key, const QString& name, const QString& amount, std::optional<Amount> value) {
    FinalRow r;
    r.key = key;
    r.name = name;
    r.amount = amount;
    r.value = value;
    return r;
}

// Key 0 marks a row with no account or group behind it.
FinalRow finalComputed(const char* caption, const QString& text, Amount value) {
    return finalRow(0, QString::fromLatin1(caption), text, value);
}

// A row without a value counts as zero. The balance sheet relies on this: its account rows carry
// `ownValue` instead, so the heading above them is not counted twice.
Amount finalSum(const QVector<FinalRow>& rows) {
    return sumOf(rows, [](const FinalRow& r) { return r.value.value_or(Amount()); });
}

}  // namespace

// Works on the absolute paise and adds the sign at the end, because -50 paise divided by 100 gives
// 0 and would lose it; the result is "-0.50".
QString finalWestern(Amount a) {
    const qint64 p = a.paise() < 0 ? -a.paise() : a.paise();
    QString whole = QString::number(p / 100);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // "1234567" becomes "1234,567" at 4, then "1,234,567" at 1. Stopping above 0 keeps "123" free
    // of a leading comma.
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (a.sign() < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QStringLiteral("%1").arg(p % 100, 2, 10, QLatin1Char('0'));
}

// The rows are added in display order, and the gross result has to come last because it balances
// what stands before it. Both totals are then taken from the finished lists.
TradingAccount LoadTradingAccount(const QDate& from, const QDate& to, const StockOptions& options) {
    TradingAccount t;
    const StatementGroups groups = StatementGroups::load();
    t.stock = runStockValuation(StockHost::Trading, options, from, to, &groups);
    t.left.push_back(finalComputed(FinalOpeningStock, t.stock.opening.format00(), t.stock.opening));
    Amount accounts;
    // An account keeps the side its group gives it, whatever its sign: a credit balance under a
    // debit head shows as a negative amount on the left.
    for (const FinalBalance& b : finalHeadBalances(groups, {StatementHead::TradingDebit}, from, to)) {
        accounts += b.balance;
        if (!b.balance.isZero())
            t.left.push_back(finalRow(b.id, b.name, finalWestern(b.balance), b.balance));
    }
    // `accounts` takes the balance with its own sign, while the row shows it turned, so a normal
    // credit balance reads as positive on the right.
    for (const FinalBalance& b : finalHeadBalances(groups, {StatementHead::TradingCredit}, from, to)) {
        accounts += b.balance;
        if (!b.balance.isZero())
            t.right.push_back(finalRow(b.id, b.name, finalWestern(-b.balance), -b.balance));
    }
    // The valuation method decides the form of the text alone; the value that enters the total is
    // the same either way.
    if (t.stock.valued)
        t.right.push_back(finalComputed(FinalClosingStock,
                                        stockRowIndian(t.stock.method) ? t.stock.closing.indian()
                                                                       : t.stock.closing.format00(),
                                        t.stock.closing));
    // Example: opening stock 100, debit accounts 500, credit accounts -800 and closing stock 150
    // give -300 + 100 - 150 = -350, a gross profit. Put on the left it makes 100 + 500 + 350 =
    // 950, matching 800 + 150 on the right. A result of exactly zero adds no row.
    t.gross = accounts + t.stock.opening - t.stock.closing;
    if (t.gross.sign() < 0)
        t.left.push_back(finalComputed(FinalGrossProfit, (-t.gross).indian(), -t.gross));
    else if (t.gross.sign() > 0)
        t.right.push_back(finalComputed(FinalGrossLoss, t.gross.indian(), t.gross));
    t.leftTotal = finalSum(t.left).indian();
    t.rightTotal = finalSum(t.right).indian();
    return t;
}

// Uses the same account selection as LoadProfitLoss, so this figure plus the gross result is the
// net result there. The caller passes its tree when other figures must be classified by the same
// one.
Amount ProfitLossBalance(const StatementGroups& groups, const QDate& from, const QDate& to) {
    return sumOf(finalHeadBalances(groups, {StatementHead::ProfitLoss}, from, to), &FinalBalance::balance);
}

// For callers without a tree at hand: the groups are read afresh on each call.
Amount ProfitLossBalance(const QDate& from, const QDate& to) {
    return ProfitLossBalance(StatementGroups::load(), from, to);
}

// The net result is the sum of the accounts' balances and the gross result, and it is placed on
// the side that is short. Unlike the trading account, an account here takes its side from its
// sign, not from its group.
ProfitLossAccount LoadProfitLoss(const QDate& from, const QDate& to, const StockOptions& options) {
    ProfitLossAccount p;
    const StatementGroups groups = StatementGroups::load();
    p.stock = runStockValuation(StockHost::ProfitLoss, options, from, to, &groups);
    // The amount and the row are governed by separate flags: `hasGross` decides what enters the
    // net result, `grossRow` whether a line is shown.
    const Amount gross = p.stock.hasGross ? p.stock.gross : Amount();
    if (p.stock.grossRow) {
        // A gross result of zero falls to the else branch and shows as a gross profit of zero on
        // the right.
        if (gross.sign() > 0)
            p.left.push_back(finalComputed(FinalGrossLoss, gross.indian(), gross));
        else
            p.right.push_back(finalComputed(FinalGrossProfit, (-gross).indian(), -gross));
    }
    // Every account the net result counts, so that the two sides always meet.
    Amount balance;
    for (const FinalBalance& b : finalHeadBalances(groups, {StatementHead::ProfitLoss}, from, to)) {
        balance += b.balance;
        if (b.balance.sign() > 0)
            p.left.push_back(finalRow(b.id, b.name, b.balance.indian(), b.balance));
        else if (b.balance.sign() < 0)
            p.right.push_back(finalRow(b.id, b.name, (-b.balance).indian(), -b.balance));
    }
    // Example: gross -350, an expense of 200 and an income of -50 give a net of -200, a profit.
    // The left side holds 200 + 200 and the right side 350 + 50, so both come to 400.
    p.net = balance + gross;
    // There is a net row in every case; a result of exactly zero is shown as a net loss of zero on
    // the right.
    if (p.net.sign() < 0)
        p.left.push_back(finalComputed(FinalNetProfit, (-p.net).indian(), -p.net));
    else
        p.right.push_back(finalComputed(FinalNetLoss, p.net.indian(), p.net));
    // An empty list shows a bare "0" in place of a formatted amount.
    p.leftTotal = p.left.isEmpty() ? QStringLiteral("0") : finalSum(p.left).indian();
    p.rightTotal = p.right.isEmpty() ? QStringLiteral("0") : finalSum(p.right).indian();
    return p;
}

// ---- the balance sheet ----

namespace {

// The heading carries the section's amount in `value`, and so it is what counts in the side's
// total.
FinalRow sheetHeading(qint64 key, const QString& caption, Amount amount) {
    FinalRow r = finalRow(key, caption, amount.format00(), amount);
    r.kind = QStringLiteral("Group");
    r.heading = true;
    return r;
}

// `value` stays unset: the amount is already in the section's heading. Only the own-amount column
// is filled, and the leading spaces indent the name under its heading.
FinalRow sheetAccountRow(const SheetAccount& a, Amount shown) {
    FinalRow r;
    r.key = a.id;
    r.name = QStringLiteral("     ") + a.name;
    r.own = shown.format00();
    r.ownValue = shown;
    r.kind = QStringLiteral("Account");
    return r;
}

// Has neither a value nor a kind, so it adds nothing to the total and stands for no group or
// account.
FinalRow sheetAnnexure() {
    FinalRow r;
    r.key = 0;
    r.name = QString::fromLatin1(FinalAnnexure);
    return r;
}

QString sheetTotal(const QVector<FinalRow>& rows) {
    return rows.isEmpty() ? QStringLiteral("0") : finalSum(rows).format00();
}

// The sheet's groups as the tree the statements classify by.
StatementGroups sheetTree(const QHash<qint64, SheetGroup>& groups) {
    // LoadBalanceSheet uses this conversion for the net result and the stock, and
    // BuildBalanceSheet uses it for the sections, so one set of groups drives both. The layout is
    // left out because it has no part in classifying.
    QHash<qint64, GroupTree::Node> nodes;
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
        nodes.insert(it.key(), {it->name, it->underId, it->primary});
    return StatementGroups(GroupTree(std::move(nodes)));
}

}  // namespace

// Works from `in` alone and leaves `stock` for the caller to fill. Liabilities are shown with the
// sign turned, assets as they are, so an amount on its unusual side appears as a negative figure.
BalanceSheet BuildBalanceSheet(const SheetInputs& in) {
    BalanceSheet s;
    s.netResult = in.netResult;
    s.netProfitText = in.netResult.plain();
    QVector<FinalRow>& L = s.liabilities;
    QVector<FinalRow>& A = s.assets;
    // The fallback serves both a missing group and a group with an empty name.
    const auto groupName = [&in](qint64 id, const QString& fallback) {
        const auto it = in.groups.constFind(id);
        return it != in.groups.constEnd() && !it->name.isEmpty() ? it->name : fallback;
    };
    const qint64 capital = groupId(AccountGroup::CapitalAccount);
    const qint64 fixed = groupId(AccountGroup::FixedAssets);
    // Each account's section from its group's whole chain (0: no section of the sheet, the
    // profit-and-loss and stock accounts counting through the net result and the stock rows);
    // the accounts whose chain reaches no primary group stand under "Not classified".
    const StatementGroups tree = sheetTree(in.groups);
    // An account under no section is simply not entered, and the lookup then gives 0. Accounts in
    // `loose` are among these, so the sections below pass them by until their own heading.
    QHash<qint64, qint64> section;
    QSet<qint64> loose;
    for (const SheetAccount& a : in.accounts) {
        const StatementPlace place = tree.place(a.groupId);
        if (place.head == StatementHead::NotClassified)
            loose.insert(a.id);
        else if (place.head == StatementHead::BalanceSheet)
            section.insert(a.id, place.section);
    }
    const auto sectionOf = [&section](const SheetAccount& a) { return section.value(a.id); };
    // The list points into `in.accounts`, which is not changed here, and keeps its order, so
    // accounts stay sorted by name. `take` is a plain function pointer, which lets the lambdas
    // below be passed as long as they capture nothing.
    const auto under = [&in, &sectionOf](qint64 primary, bool (*take)(const SheetAccount&)) {
        QVector<const SheetAccount*> out;
        for (const SheetAccount& a : in.accounts)
            if (sectionOf(a) == primary && take(a))
                out.push_back(&a);
        return out;
    };
    const auto all = [](const SheetAccount&) { return true; };
    // The side is read from the stored sign, not from the balance in paise, which may have been
    // rounded to zero.
    const auto debit = [](const SheetAccount& a) { return a.storedSign > 0; };
    const auto credit = [](const SheetAccount& a) { return a.storedSign < 0; };
    const auto nonZero = [](const SheetAccount& a) { return a.storedSign != 0; };
    const auto balances = [](const QVector<const SheetAccount*>& list) { return sumOf(list, &SheetAccount::balance); };

    // Capital (group 1): every account of the primary group, zero balances included. In the final
    // layout the net result goes on the heading and is shared equally by the accounts of group 1
    // itself with a balance, the paise left over on the last of them; the results brought forward
    // from the years before (the account of them stands in group 1) take no share of the year's.
    if (in.groups.contains(capital)) {
        const QVector<const SheetAccount*> accounts = under(capital, all);
        const Amount finalNet = in.final ? in.netResult : Amount();
        // The heading stands whenever the group exists, even without accounts. It takes in the net
        // result itself, so the total holds even when no account qualifies for a share.
        L.push_back(sheetHeading(capital, groupName(capital, QString()), -balances(accounts) - finalNet));
        QVector<const SheetAccount*> sharing;
        // Accounts in groups below capital are listed in this section but get no share, since
        // their own group is not the capital group.
        for (const SheetAccount* a : accounts)
            if (a->groupId == capital && !a->balance.isZero() && !a->resultAccount)
                sharing.push_back(a);
        QHash<qint64, Amount> share;
        if (!sharing.isEmpty() && !finalNet.isZero()) {
            // Example: a profit of -100.00 among three accounts gives -33.33 each, and the last
            // takes -100.00 + 66.66 = -33.34, so the parts add up to the result exactly.
            const Amount each = Amount::rounded(finalNet.toDouble() / double(sharing.size()), PaiseRounding::HalfAway);
            Amount given;
            for (int i = 0; i < sharing.size(); ++i) {
                const Amount part = i + 1 < sharing.size() ? each : finalNet - given;
                share.insert(sharing.at(i)->id, part);
                given += part;
            }
        }
        // Both terms are debit-positive: a capital of -1000.00 with a share of -33.33 shows as
        // 1,033.33. An account without a share gets the default zero amount.
        for (const SheetAccount* a : accounts)
            L.push_back(sheetAccountRow(*a, -a->balance - share.value(a->id)));
    }

    // Current liabilities (primary group 3).
    const qint64 current = groupId(AccountGroup::CurrentLiabilities);
    {
        const QVector<const SheetAccount*> accounts = under(current, all);
        // Unlike capital, this section is left out when it has no accounts. The group may also be
        // missing from `in.groups`, in which case the name copied into the first account serves as
        // the heading.
        if (!accounts.isEmpty()) {
            L.push_back(sheetHeading(current, groupName(current, accounts.first()->underGroupName), -balances(accounts)));
            for (const SheetAccount* a : accounts)
                if (!a->balance.isZero())
                    L.push_back(sheetAccountRow(*a, -a->balance));
        }
    }

    // Fixed assets (group 4): every account with a balance, a credit balance as a negative amount.
    if (in.groups.contains(fixed)) {
        // The filter goes by the stored sign, so an account whose remainder rounds to 0.00 is
        // still listed here. The heading shows even when nothing is listed.
        const QVector<const SheetAccount*> accounts = under(fixed, nonZero);
        A.push_back(sheetHeading(fixed, groupName(fixed, QString()), balances(accounts)));
        for (const SheetAccount* a : accounts)
            A.push_back(sheetAccountRow(*a, a->balance));
    }

    // The other primary groups, each on the side of its total (a zero total on the assets side),
    // in the order of their names.
    {
        // These sections are handled elsewhere or not shown as groups. The 0 keeps out accounts
        // without a section: the profit-and-loss and stock accounts, and those not classified.
        const QList<qint64> own = {0,
                                   capital,
                                   current,
                                   fixed,
                                   groupId(AccountGroup::ProfitAndLoss),
                                   groupId(AccountGroup::SundryDebtors),
                                   groupId(AccountGroup::SundryCreditors)};
        QMap<qint64, QVector<const SheetAccount*>> byGroup;
        for (const SheetAccount& a : in.accounts)
            if (!own.contains(sectionOf(a)))
                byGroup[sectionOf(a)].push_back(&a);
        QVector<std::pair<QString, qint64>> order;
        for (auto it = byGroup.cbegin(); it != byGroup.cend(); ++it)
            order.push_back({groupName(it.key(), it.value().first()->underGroupName), it.key()});
        // The map yields its keys in ascending order and the sort is stable, so groups whose names
        // differ only in case, or not at all, stay in the order of their ids.
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
            return QString::compare(x.first, y.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [name, id] : order) {
            const QVector<const SheetAccount*>& accounts = byGroup.value(id);
            const Amount total = balances(accounts);
            // The side is chosen once for the whole group. Balances of -500 and 200 total -300, so
            // the heading goes to liabilities with 300 and its rows show 500 and -200. A group
            // with nothing but zero balances still gets its heading, on the assets side.
            const bool liability = total.sign() < 0;
            QVector<FinalRow>& side = liability ? L : A;
            side.push_back(sheetHeading(id, name, liability ? -total : total));
            for (const SheetAccount* a : accounts)
                if (!a->balance.isZero())
                    side.push_back(sheetAccountRow(*a, liability ? -a->balance : a->balance));
        }
    }

    // Debtors and creditors, split by the sign of each balance.
    const auto partySection = [&](AccountGroup g, bool (*take)(const SheetAccount&), QVector<FinalRow>& side,
                                  bool negate, const char* caption, bool dropEmptyHeading) {
        // Each call takes one sign of one group. Two calls per group, with opposite filters, cover
        // its debit and credit accounts, so a customer in credit appears as an advance instead of
        // reducing the debtors.
        const qint64 id = groupId(g);
        if (!in.groups.contains(id))
            return;
        const QVector<const SheetAccount*> accounts = under(id, take);
        const Amount total = balances(accounts);
        if (!(dropEmptyHeading && total.isZero()))
            side.push_back(sheetHeading(id, caption ? QString::fromLatin1(caption) : groupName(id, QString()),
                                        negate ? -total : total));
        // The single line replaces the account rows; the heading above has already put the full
        // amount into the total.
        if (in.groups.value(id).layout == QLatin1String("Annexure")) {
            side.push_back(sheetAnnexure());
            return;
        }
        for (const SheetAccount* a : accounts)
            if (!a->balance.isZero())
                side.push_back(sheetAccountRow(*a, negate ? -a->balance : a->balance));
    };
    // The order of these calls is the order on the sheet: first both main sections, then both
    // advances. The two debtor headings stay at a zero total, the two creditor headings are
    // dropped.
    partySection(AccountGroup::SundryDebtors, debit, A, false, nullptr, false);
    partySection(AccountGroup::SundryCreditors, credit, L, true, nullptr, true);
    partySection(AccountGroup::SundryDebtors, credit, L, true, FinalAdvanceFromCustomers, false);
    partySection(AccountGroup::SundryCreditors, debit, A, false, FinalAdvanceToSuppliers, true);

    // The accounts not classified, each on the side of its balance under a heading of its own.
    const auto looseSection = [&](bool (*take)(const SheetAccount&), QVector<FinalRow>& side, bool negate) {
        QVector<const SheetAccount*> accounts;
        // Zero balances are filtered out first, so a heading appears only when there is at least
        // one row to show under it.
        for (const SheetAccount& a : in.accounts)
            if (loose.contains(a.id) && !a.balance.isZero() && take(a))
                accounts.push_back(&a);
        if (accounts.isEmpty())
            return;
        const Amount total = balances(accounts);
        FinalRow heading = sheetHeading(0, QString::fromLatin1(FinalNotClassified), negate ? -total : total);
        heading.kind.clear();  // no group to open
        side.push_back(heading);
        for (const SheetAccount* a : accounts)
            side.push_back(sheetAccountRow(*a, negate ? -a->balance : a->balance));
    };
    looseSection(credit, L, true);
    looseSection(debit, A, false);

    // The closing stock, the net result and the opening difference.
    if (in.closingStock.sign() > 0)
        A.push_back(finalComputed(FinalClosingStock, in.closingStock.format00(), in.closingStock));
    else if (in.closingStock.sign() < 0)
        L.push_back(finalComputed(FinalClosingStock, (-in.closingStock).format00(), -in.closingStock));
    // In the final layout the result is already inside the capital heading, and a row here would
    // count it a second time.
    if (!in.final) {
        if (in.netResult.sign() < 0)
            L.push_back(finalComputed(FinalNetProfit, (-in.netResult).format00(), -in.netResult));
        else if (in.netResult.sign() > 0)
            A.push_back(finalComputed(FinalNetLoss, in.netResult.format00(), in.netResult));
    }
    // Opening balances that do not agree leave the two sides apart by the same amount. With
    // openings of 1000 debit and 900 credit the assets are 100 ahead, so the row puts 100 on the
    // liabilities.
    const Amount difference = in.openingDebit - in.openingCredit;
    if (difference.sign() > 0)
        L.push_back(finalComputed(FinalOpeningDifference, difference.format00(), difference));
    else if (difference.sign() < 0)
        A.push_back(finalComputed(FinalOpeningDifference, (-difference).format00(), -difference));

    // Taken last, when both lists are complete; headings and computed rows are what they add up.
    s.liabilitiesTotal = sheetTotal(L);
    s.assetsTotal = sheetTotal(A);
    return s;
}

std::optional<BalanceSheet> LoadBalanceSheet(const QDate& from, const QDate& to, bool final,
                                             const StockOptions& options) {
    // The sections read every account's balance as on the To date, counted for this sheet (the
    // cached balance stays the closing one); a count that fails builds nothing.
    const std::optional<QHash<qint64, double>> asOn = MasterBalancesAsOn(to);
    if (!asOn)
        return std::nullopt;
    SheetInputs in;
    const QSqlDatabase db = companyDb();
    // The groups read once: the sections, the net result and the stock's gross result classify by
    // the same tree.
    QSqlQuery g = exec(db, QStringLiteral("SELECT AccountsGroupID, AccountsGroupName, OT1, UnderGroupID, PrimaryGroup "
                                          "FROM AccountsGroup"));
    // Anything but "N" in PrimaryGroup, including a blank or NULL, leaves the group primary; case
    // and surrounding spaces do not matter.
    while (g.next())
        in.groups.insert(g.value(0).toLongLong(),
                         {g.value(1).toString(), g.value(2).toString(), g.value(3).toLongLong(),
                          g.value(4).toString().trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0});
    const StatementGroups groups = sheetTree(in.groups);
    const StockRun stock = runStockValuation(StockHost::BalanceSheet, options, from, to, &groups);
    in.closingStock = stock.closing;
    // Both parts are debit-positive and use the tree built above: the accounts' balance of the
    // period plus the gross result of the stock valuation.
    in.netResult = ProfitLossBalance(groups, from, to) + stock.gross;
    in.final = final;
    // The sixth column is 1 only when both the id and the stamp match, so an ordinary account that
    // merely has that id still takes its share. The ordering by name carries through to the rows
    // of each section.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountID, AccountName, AccountsGroupID, UnderGroupID, UnderGroupName, "
                                      "AccountID = ? AND AccountStamp IS ? FROM Account ORDER BY AccountName, AccountID"),
                       {kResultAccountId, kResultAccountStamp});
    while (q.next()) {
        SheetAccount a;
        a.id = q.value(0).toLongLong();
        a.name = q.value(1).toString();
        a.groupId = q.value(2).toLongLong();
        a.underGroupId = q.value(3).toLongLong();
        a.underGroupName = q.value(4).toString();
        // An account missing from the counted balances is taken as zero.
        const double stored = asOn->value(a.id, 0.0);
        a.balance = Amount::fromStored(stored);
        // Read from the stored number before rounding: 0.004 gives a balance of 0.00 but a sign of
        // 1.
        a.storedSign = stored > 0 ? 1 : (stored < 0 ? -1 : 0);
        a.resultAccount = q.value(5).toInt() == 1;
        in.accounts.push_back(a);
    }
    // An account marked neither "D" nor "C" counts on neither side. The COALESCE turns the NULL
    // sum of a side without accounts into 0.
    const QVariantMap opening =
        firstRow(db, QStringLiteral("SELECT COALESCE(SUM(CASE WHEN DC = 'D' THEN %1 END), 0) AS d, "
                                    "COALESCE(SUM(CASE WHEN DC = 'C' THEN %1 END), 0) AS c FROM Account")
                         .arg(storedPaiseCall(QStringLiteral("OpBal"))));
    in.openingDebit = Amount::fromPaise(opening.value(QStringLiteral("d")).toLongLong());
    in.openingCredit = Amount::fromPaise(opening.value(QStringLiteral("c")).toLongLong());
    BalanceSheet sheet = BuildBalanceSheet(in);
    // The builder does not set the stock, so the run used for the closing stock and the net result
    // is attached here.
    sheet.stock = stock;
    return sheet;
}

// ---- printing and the workbook ----

QString FinalTemplate(FinalStatement s) {
    switch (s) {
    case FinalStatement::BalanceSheet: return QStringLiteral("BalanceSheet.rpt");
    case FinalStatement::Trading: return QStringLiteral("TradingAccount.rpt");
    case FinalStatement::ProfitLoss: return QStringLiteral("ProfitLoss.rpt");
    }
    // Reached only for a value outside the enumeration; there is no default case, so a compiler
    // can warn when a new statement is not handled.
    return {};
}

QString FinalPrintTitle(FinalStatement s, const QDate& to) {
    // Each statement prints under its own heading.
    switch (s) {
    case FinalStatement::BalanceSheet: return QStringLiteral("BALANCE SHEET AS ON :- ") + formatDate(to);
    case FinalStatement::Trading: return QStringLiteral("TRADING ACCOUNT AS ON :- ") + formatDate(to);
    case FinalStatement::ProfitLoss: return QStringLiteral("PROFIT & LOSS AS ON :- ") + formatDate(to);
    }
    return {};
}

void WriteFinalAccountsPrinting(FinalStatement s, const QVector<FinalRow>& walk, const QVector<FinalRow>& partner,
                                const QString& t6, const QString& t7, const QDate& to) {
    const bool sheet = s == FinalStatement::BalanceSheet;
    PrintingWriter w(HeaderColumn::TINNo);
    const QString title = FinalPrintTitle(s, to);
    // The longer list sets the number of rows. Past the end of the shorter one its columns are
    // left out of the row, while the totals and the title repeat on each.
    const int rowsOut = int(std::max(walk.size(), partner.size()));
    for (int k = 0; k < rowsOut; ++k) {
        QVariantMap row{{QStringLiteral("N1"), QVariant()},
                        {QStringLiteral("T6"), t6},
                        {QStringLiteral("T7"), t7},
                        {QStringLiteral("T16"), title}};
        if (k < walk.size()) {
            row.insert(QStringLiteral("t1"), walk.at(k).name);
            // The own-amount column belongs to the balance sheet; for the other two statements the
            // field is not written at all.
            if (sheet)
                row.insert(QStringLiteral("t2"), walk.at(k).own);
            row.insert(QStringLiteral("t3"), walk.at(k).amount);
        }
        if (k < partner.size()) {
            row.insert(QStringLiteral("t4"), partner.at(k).name);
            if (sheet)
                row.insert(QStringLiteral("T8"), partner.at(k).own);
            row.insert(QStringLiteral("T5"), partner.at(k).amount);
        }
        w.addRow(row);
    }
    // Comes after the last row, so an exception while adding rows leaves the function before the
    // commit.
    w.commit();
}

void WriteBalanceSheetWorkbook(const QString& path, const QVector<FinalRow>& liabilities,
                               const QVector<FinalRow>& assets, const SheetTotal& liabilitiesTotal,
                               const SheetTotal& assetsTotal) {
    XlsxCellStyle head;
    head.bold = true;
    head.fontSize = 12;
    head.fontColor = Qt::white;
    head.fill = QColor(96, 73, 123);
    head.border = true;
    XlsxCellStyle cell;
    cell.border = true;
    XlsxCellStyle total = cell;
    total.bold = true;
    XlsxWriter book(path);
    book.addSheet();
    // Starting widths in characters for columns A to F; the texts written below can only raise
    // them.
    double widths[6] = {6, 4, 8, 6, 4, 8};
    const QStringList headings = {QStringLiteral("Name"), QString(), QStringLiteral("Amount")};
    for (int side = 0; side < 2; ++side)
        for (int c = 0; c < 3; ++c)
            book.writeText(0, side * 3 + c, headings.at(c), head);
    const auto widen = [&widths](int col, const QString& text) {
        widths[col] = std::max(widths[col], double(text.size()));
    };
    // An amount goes in as a number when the row has both a value and a text. Otherwise the text
    // is written as it stands, which leaves the own-amount cell of a heading blank instead of
    // showing 0.00.
    const auto money = [](const std::optional<Amount>& value, const QString& shown) {
        return value && !shown.isEmpty() ? TypedCell(*value) : TypedCell(shown);
    };
    // `first` is the side's leftmost column, 0 or 3, and r + 1 skips the heading row. The widths
    // follow the text from the statement, though the cell itself may hold a number.
    const auto sideRows = [&](const QVector<FinalRow>& rows, int first) {
        for (int r = 0; r < rows.size(); ++r) {
            const FinalRow& row = rows.at(r);
            writeSheetCell(book, r + 1, first, row.name, CellKind::Text, cell);
            writeSheetCell(book, r + 1, first + 1, money(row.ownValue, row.own), CellKind::Amount00, cell);
            writeSheetCell(book, r + 1, first + 2, money(row.value, row.amount), CellKind::Amount00, cell);
            widen(first, row.name);
            widen(first + 1, row.own);
            widen(first + 2, row.amount);
        }
    };
    sideRows(liabilities, 0);
    sideRows(assets, 3);
    // Rows count from 0 here: with lists of 5 and 3 rows the headings are row 0, the longer list
    // fills rows 1 to 5 and both totals go in row 6.
    const int totalsRow = int(std::max(liabilities.size(), assets.size())) + 1;
    // The pairs hold pointers so that the totals are not copied. The middle column of each side
    // gets no cell in this row.
    for (const auto& [t, first] : {std::pair{&liabilitiesTotal, 0}, std::pair{&assetsTotal, 3}}) {
        writeSheetCell(book, totalsRow, first, t->caption, CellKind::Text, total);
        writeSheetCell(book, totalsRow, first + 2, t->value, t->kind, total);
        widen(first, t->caption);
        widen(first + 2, formatCell(t->value, t->kind));
    }
    // Two characters of room are added and the width is capped at 80, so one very long name cannot
    // stretch its column without limit.
    for (int c = 0; c < 6; ++c)
        book.setColumnWidth(c, std::min(widths[c] + 2, 80.0));
    book.close();
}

}  // namespace hv
