/*
 * Recounts account balances from the stored groups, openings and ledger lines, then compares them
 * with the program's statements, with totals from ledger-cli, and with the openings that a year
 * change writes. Both checks read the groups first, since an account's place in the statements
 * comes from walking its group's parents upwards. The statement check writes a journal named by
 * those same chains, so one balance can be compared three ways. The year check creates a new
 * company year, reads its openings, then removes it again. Amounts are whole paise, debit
 * positive, and each check returns its number of differences, with details on stderr.
 */
#include "ChainCheck.h"

#include "book/LedgerJournal.h"
#include "data/Schema.h"
#include "data/ResultAccount.h"
#include "maintenance/YearChange.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "statements/FinalAccounts.h"
#include "statements/TrialBalance.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <cstdio>

namespace hv::test {

namespace {

// The groups as stored, walked here by their own parent numbers (not by the program's tree).
struct CcGroup {
    QString name;
    qint64 parent = 0;
    // Matters only for a group with parent 0: the walk in ccPlace ends there and takes this flag
    // as its answer.
    bool primary = false;
};
using CcGroups = QHash<qint64, CcGroup>;

// Any PrimaryGroup value other than N, in either case and with outer spaces ignored, makes the
// group primary. An empty or null field therefore counts as primary too.
CcGroups ccReadGroups(const QSqlDatabase& db) {
    CcGroups out;
    QSqlQuery q = exec(db, QStringLiteral("SELECT AccountsGroupID, AccountsGroupName, UnderGroupID, PrimaryGroup "
                                          "FROM AccountsGroup"));
    while (q.next())
        out.insert(q.value(0).toLongLong(),
                   {q.value(1).toString(), q.value(2).toLongLong(),
                    q.value(3).toString().trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0});
    return out;
}

// Where an account belongs in the statements. Loose is the default and stays when the chain
// breaks, loops or ends in a group that is not primary.
enum class CcHead { Loose, Stock, TradingDebit, TradingCredit, ProfitLoss, Sheet };

struct CcPlace {
    CcHead head = CcHead::Loose;
    qint64 section = 0;  // the balance sheet's section (Sheet only)
    QString path;        // the chain's names from the top down, "Not classified" when it reaches no primary group
    QList<qint64> chain; // the group upwards
};

// Group numbers that decide the place of an account. The walk compares these and not the names, so
// renaming a group moves no account between statements.
constexpr qint64 ccProfitLoss = 9, ccPurchase = 22, ccSales = 23, ccDirectExp = 24, ccDirectInc = 26,
                 ccDebtors = 16, ccCreditors = 17, ccStock = 15, ccClosingStock = 31;

// Walks from the group up to the one with parent 0, then classifies the chain. The order of the
// tests matters: stock is settled before the top group is looked at, and the profit and loss chain
// before the balance sheet. With 40 under 22 under 9, the chain is 40, 22, 9 and the head is
// TradingDebit.
CcPlace ccPlace(const CcGroups& groups, qint64 id) {
    CcPlace p;
    bool reaches = false;
    for (qint64 at = id;;) {
        const auto it = groups.constFind(at);
        // A parent number with no stored group ends the walk, and so does a group met twice, which
        // would otherwise loop forever. Both leave reaches false, while the chain keeps the groups
        // passed so far.
        if (it == groups.constEnd() || p.chain.contains(at))
            break;
        p.chain << at;
        if (it->parent == 0) {
            reaches = it->primary;
            break;
        }
        at = it->parent;
    }
    if (!reaches) {
        p.path = QStringLiteral("Not classified");
        return p;
    }
    QStringList names;
    // The colon separates levels in a ledger-cli account name, so one inside a group name would
    // add a false level. Runs of spaces are collapsed because ledger-cli ends an account name at
    // two spaces.
    for (qint64 g : p.chain)
        names.prepend(groups.value(g).name.simplified().replace(QLatin1Char(':'), QLatin1Char('-')));
    p.path = names.join(QLatin1Char(':'));
    // Only accounts directly in these two groups count as stock. A group below one of them goes on
    // to the tests that follow, and the balance sheet comparison relies on this difference.
    if (id == ccStock || id == ccClosingStock) {
        p.head = CcHead::Stock;
        return p;
    }
    if (p.chain.last() == ccProfitLoss) {
        p.head = CcHead::ProfitLoss;
        // The chain runs from the group upwards, so the nearest trading group decides. If none is
        // met, the account stays in the profit and loss account.
        for (qint64 g : p.chain) {
            if (g == ccPurchase || g == ccDirectExp) {
                p.head = CcHead::TradingDebit;
                break;
            }
            if (g == ccSales || g == ccDirectInc) {
                p.head = CcHead::TradingCredit;
                break;
            }
        }
        return p;
    }
    p.head = CcHead::Sheet;
    // The top group is the section, unless debtors or creditors is met on the way up. Those two
    // form sections of their own, wherever they hang.
    p.section = p.chain.last();
    for (qint64 g : p.chain)
        if (g == ccDebtors || g == ccCreditors) {
            p.section = g;
            break;
        }
    return p;
}

struct CcAccount {
    QString name;
    qint64 group = 0;
    CcPlace place;
    qint64 balance = 0;  // paise, debit positive: the opening and every line
};

// Every account's balance counted from its opening and its lines, one line at a time.
QHash<qint64, CcAccount> ccAccounts(const QSqlDatabase& db, const CcGroups& groups, const QDate& to) {
    QHash<qint64, CcAccount> out;
    QSqlQuery a = exec(db, QStringLiteral("SELECT AccountID, AccountName, AccountsGroupID, OpBal, DC FROM Account"));
    while (a.next()) {
        CcAccount c;
        c.name = a.value(1).toString();
        c.group = a.value(2).toLongLong();
        c.place = ccPlace(groups, c.group);
        // Each amount is rounded to paise before it is added, so the sums are exact integers. An
        // opening of 100.00 C and a line of 250.00 D give -10000 + 25000 = 15000.
        const qint64 opening = toPaise(a.value(3).toDouble());
        c.balance = a.value(4).toString() == QLatin1String("D") ? opening : -opening;
        out.insert(a.value(0).toLongLong(), c);
    }
    QSqlQuery l = exec(db, QStringLiteral("SELECT AccountID, Amount, DC, EntryDate FROM Ledger"));
    while (l.next()) {
        // Only lines after the closing date are left out. There is no lower bound, because the
        // balance is the opening plus everything up to that date.
        if (dateFromIso(l.value(3)) > to)
            continue;
        const qint64 paise = toPaise(l.value(1).toDouble());
        // A line whose account number is not in Account is passed over, as there is no balance to
        // add it to.
        const auto it = out.find(l.value(0).toLongLong());
        if (it != out.end())
            it->balance += l.value(2).toString() == QLatin1String("D") ? paise : -paise;
    }
    return out;
}

// The account number makes the last part unique, so two accounts of the same name in one group
// stay apart in the journal.
QString ccLeaf(const CcAccount& a, qint64 id) { return a.place.path + QStringLiteral(":A%1").arg(id); }

// Counts comparisons and differences over a whole check. The counts go on after the printing
// stops.
class CcDiffer {
public:
    // The caller decides sameness, so an account under the wrong heading counts as a difference
    // even when both amounts agree.
    void operator()(bool same, const QString& what, qint64 ours, qint64 theirs) {
        ++m_checked;
        if (same)
            return;
        // Only the first 20 differences are printed, which keeps a systematic fault from flooding
        // the output; the returned count is still complete.
        if (++m_count <= 20)
            std::fprintf(stderr, "  %s: %lld paise, counted %lld paise\n", qPrintable(what), static_cast<long long>(ours),
                         static_cast<long long>(theirs));
    }
    void equal(const QString& what, qint64 ours, qint64 theirs) { (*this)(ours == theirs, what, ours, theirs); }
    int count() const { return m_count; }
    qint64 checked() const { return m_checked; }

private:
    int m_count = 0;
    qint64 m_checked = 0;
};

}  // namespace

// Returns 0 when every comparison agrees. The balances in accounts are the yardstick throughout,
// and the trading result found on the way is needed again for the profit and loss account.
int checkStatementsByChain(const QString& dir, const QDate& from, const QDate& to) {
    const QSqlDatabase db = companyDb();
    const CcGroups groups = ccReadGroups(db);
    const QHash<qint64, CcAccount> accounts = ccAccounts(db, groups, to);
    const auto pathOf = [&groups](qint64 g) { return ccPlace(groups, g).path; };
    // The longest chain of groups sets how many depths are asked of ledger-cli. The account part
    // lies one level below its group, so group totals need no deeper cut.
    int deepest = 1;
    QHash<qint64, QString> names;
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it) {
        names.insert(it.key(), ccLeaf(*it, it.key()));
        deepest = std::max(deepest, int(it->place.chain.size()));
    }
    // ledger-cli: each account's balance by its chain name, every chain's total at each depth, and
    // each group's own accounts' sum.
    const QString journal = QDir(dir).absoluteFilePath(QStringLiteral("chain.ledger"));
    // The journal has to be written before the totals are asked for, and with the names built
    // above, or the lookups by chain name would find nothing.
    writeLedgerJournal(journal, true, names);
    const QMap<QString, qint64> leaves = ledgerCliTotals(journal, 0, to);
    QMap<QString, qint64> totals;
    for (int d = 1; d <= deepest; ++d) {
        const QMap<QString, qint64> cut = ledgerCliTotals(journal, d, to);
        for (auto it = cut.cbegin(); it != cut.cend(); ++it)
            totals.insert(it.key(), it.value());
    }
    QHash<QString, qint64> ownOf;  // a chain's own accounts, by ledger-cli
    // Cutting off the last part turns Assets:Bank:A7 into Assets:Bank, so each sum holds the
    // accounts directly in a group, without those of its subgroups.
    for (auto it = leaves.cbegin(); it != leaves.cend(); ++it)
        ownOf[it.key().section(QLatin1Char(':'), 0, -2)] += it.value();
    // The total of a group with everything below it. A chain without a total in ledger-cli's
    // answer counts as 0.
    const auto peer = [&totals, &pathOf](qint64 g) { return totals.value(pathOf(g), 0); };

    CcDiffer differ;
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
        differ.equal(QStringLiteral("ledger-cli's %1").arg(names.value(it.key())), leaves.value(names.value(it.key()), 0),
                     it->balance);

    // The trial balance by groups: each account under its own group, each group's total its own
    // accounts' sum.
    {
        const TrialView view = LoadClosingTrialGroup(from, to);
        QHash<qint64, qint64> own;
        // Accounts whose group number is not stored are gathered under 0, the same number a
        // heading or total without a key gets below.
        for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
            own[groups.contains(it->group) ? it->group : 0] += it->balance;
        QSet<qint64> seen;
        // No group has this number, so an account row that comes before the first group row is
        // counted as misplaced.
        qint64 heading = -1;
        for (const TrialRow& r : view.rows) {
            const qint64 amount = r.debit.value_or(Amount()).paise() - r.credit.value_or(Amount()).paise();
            if (r.kind == QLatin1String("Group")) {
                heading = r.key.value_or(0);
            } else if (r.kind == QLatin1String("Account") && r.key) {
                const CcAccount a = accounts.value(*r.key);
                seen.insert(*r.key);
                differ(amount == a.balance && heading == (groups.contains(a.group) ? a.group : 0),
                       QStringLiteral("trial balance by groups, %1 under group %2").arg(a.name).arg(heading), amount,
                       a.balance);
            } else if (r.kind == QLatin1String("Total")) {
                const qint64 g = r.key.value_or(0);
                differ.equal(QStringLiteral("trial balance total of group %1").arg(g), amount, own.value(g));
                // Group 0 has no chain of its own to look up: Not classified also holds accounts
                // whose group is stored but reaches no primary group.
                if (g != 0)
                    differ.equal(QStringLiteral("trial balance total of group %1 against ledger-cli").arg(g), amount,
                                 ownOf.value(pathOf(g)));
            }
        }
        // An account with a zero balance may be absent from the view, so only the others are
        // reported as left out.
        for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
            if (it->balance != 0 && !seen.contains(it.key()))
                differ(false, QStringLiteral("trial balance by groups leaves out %1").arg(it->name), 0, it->balance);
    }

    const auto statementAccounts = [&](const char* what, const QVector<FinalRow>& side, CcHead head, bool negate,
                                       QSet<qint64>& seen) {
        // With negate, the side shows credit balances as positive figures. A balance of -50000
        // must appear as 50000, and it enters the returned sum as -50000, so the results of both
        // sides can simply be added.
        qint64 sum = 0;
        for (const FinalRow& r : side) {
            // Rows with key 0 stand for no account and are kept out of both the sum and the
            // comparison.
            if (r.key == 0)
                continue;
            // A key that is not among the accounts yields a default one with head Loose, which
            // fails the test for the statement's head.
            const CcAccount a = accounts.value(r.key);
            const qint64 value = r.value.value_or(Amount()).paise();
            seen.insert(r.key);
            sum += negate ? -value : value;
            differ(a.place.head == head && value == (negate ? -a.balance : a.balance),
                   QStringLiteral("%1, %2").arg(QString::fromLatin1(what), a.name), value, a.balance);
        }
        return sum;
    };
    // Catches what the row by row comparison cannot see: an account with a balance that belongs to
    // these heads but has no row on either side.
    const auto allListed = [&](const char* what, std::initializer_list<CcHead> heads, const QSet<qint64>& seen) {
        for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
            if (it->balance != 0 && std::find(heads.begin(), heads.end(), it->place.head) != heads.end() &&
                !seen.contains(it.key()))
                differ(false, QStringLiteral("%1 leaves out %2").arg(QString::fromLatin1(what), it->name), 0, it->balance);
    };
    const StockOptions options = StockOptions::ofCompany();

    // The trading account: purchases and direct expenses at any depth on the debit side, sales and
    // direct incomes on the credit side.
    qint64 trading = 0;
    {
        const TradingAccount t = LoadTradingAccount(from, to, options);
        QSet<qint64> seen;
        const qint64 debit = statementAccounts("trading account", t.left, CcHead::TradingDebit, false, seen);
        const qint64 credit = statementAccounts("trading account", t.right, CcHead::TradingCredit, true, seen);
        allListed("trading account", {CcHead::TradingDebit, CcHead::TradingCredit}, seen);
        differ.equal(QStringLiteral("trading debits against ledger-cli"), debit, peer(ccPurchase) + peer(ccDirectExp));
        differ.equal(QStringLiteral("trading credits against ledger-cli"), credit, peer(ccSales) + peer(ccDirectInc));
        trading = debit + credit;
        // Stock is taken back out of the gross, since trading holds only account balances. With
        // trading -40000, opening stock 10000 and closing stock 15000, the gross must be -45000,
        // and -45000 - 10000 + 15000 is -40000 again. A profit is thus negative here.
        differ.equal(QStringLiteral("gross result"), (t.gross - t.stock.opening + t.stock.closing).paise(), trading);
        std::fprintf(stderr, "trading account: %lld accounts\n", static_cast<long long>(seen.size()));
    }

    // The profit and loss account: every other account whose chain reaches Profit & Loss.
    {
        const ProfitLossAccount p = LoadProfitLoss(from, to, options);
        QSet<qint64> seen;
        const qint64 sum = statementAccounts("profit and loss account", p.left, CcHead::ProfitLoss, false, seen) +
                           statementAccounts("profit and loss account", p.right, CcHead::ProfitLoss, true, seen);
        allListed("profit and loss account", {CcHead::ProfitLoss}, seen);
        // The chain total of Profit & Loss includes the purchase, sales and direct groups below
        // it, so the trading result is subtracted to leave the accounts of this statement.
        differ.equal(QStringLiteral("profit and loss against ledger-cli"), sum, peer(ccProfitLoss) - trading);
        differ.equal(QStringLiteral("net result less the gross"),
                     (p.net - (p.stock.hasGross ? p.stock.gross : Amount())).paise(), sum);
        std::fprintf(stderr, "profit and loss account: %lld accounts\n", static_cast<long long>(seen.size()));
    }

    // The balance sheet: each account under the section its chain gives, each section's heading
    // the sum of its accounts (debtors and creditors split by sign across the two sides).
    {
        const std::optional<BalanceSheet> s = LoadBalanceSheet(from, to, false, options);
        if (!s) {
            std::fprintf(stderr, "the balance sheet could not be loaded\n");
            // Adding one makes the result nonzero even when nothing differed before, so a failed
            // load cannot pass for agreement.
            return differ.count() + 1;
        }
        QSet<qint64> seen;
        // A section can have a heading on both sides, so the two are added with opposite signs.
        // Debtors of 80000 among the assets and 5000 among the liabilities give 75000.
        QHash<qint64, qint64> headings;  // by section, debit positive over both sides
        for (const bool liabilities : {true, false}) {
            qint64 heading = -1;
            for (const FinalRow& r : liabilities ? s->liabilities : s->assets) {
                if (r.heading) {
                    heading = r.key;
                    const qint64 v = r.value.value_or(Amount()).paise();
                    headings[heading] += liabilities ? -v : v;
                } else if (r.kind == QLatin1String("Account")) {
                    const CcAccount a = accounts.value(r.key);
                    // The account's own figure is read back from its displayed text. Text that
                    // gives no number counts as 0, which agrees only with a zero balance.
                    const std::optional<double> own = toNumber(r.own, true);
                    const qint64 shown = own ? toPaise(*own) : 0;
                    const qint64 expected = liabilities ? -a.balance : a.balance;
                    // A Sheet account must stand under its own section, and a Loose one under
                    // heading 0. Stock, trading and profit and loss accounts are misplaced under
                    // any heading here.
                    const bool placed = a.place.head == CcHead::Sheet ? a.place.section == heading
                                                                      : a.place.head == CcHead::Loose && heading == 0;
                    seen.insert(r.key);
                    differ(placed && shown == expected,
                           QStringLiteral("balance sheet, %1 under %2").arg(a.name).arg(heading), shown, expected);
                }
            }
        }
        allListed("balance sheet", {CcHead::Sheet, CcHead::Loose}, seen);
        QHash<qint64, qint64> sections;
        for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
            if (it->place.head == CcHead::Sheet)
                sections[it->place.section] += it->balance;
        for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
            const qint64 g = it.key();
            differ.equal(QStringLiteral("balance sheet section %1").arg(g), headings.value(g), it.value());
            // ledger-cli: the section's chain less the debtors, creditors and stock within it.
            qint64 theirs = peer(g);
            // Debtors and creditors are taken off with their whole chain, since their subgroups
            // belong to those sections too. For stock only the directly held accounts come off,
            // because subgroups of stock stay in this section. A chain of 900 with debtors 300 and
            // direct stock 200 leaves 400.
            if (g != ccDebtors && g != ccCreditors) {
                for (qint64 inner : {ccDebtors, ccCreditors})
                    if (ccPlace(groups, inner).chain.last() == g)
                        theirs -= peer(inner);
                for (qint64 stock : {ccStock, ccClosingStock})
                    if (ccPlace(groups, stock).chain.last() == g)
                        theirs -= ownOf.value(pathOf(stock));
            }
            differ.equal(QStringLiteral("balance sheet section %1 against ledger-cli").arg(g), headings.value(g), theirs);
        }
        differ(s->liabilitiesTotal == s->assetsTotal, QStringLiteral("balance sheet sides"), 0, 0);
        std::fprintf(stderr, "balance sheet: %lld accounts in %lld sections\n", static_cast<long long>(seen.size()),
                     static_cast<long long>(sections.size()));
    }

    // An account whose group is not stored has an empty chain, so it is counted at depth 0 and
    // does not appear in the lines printed from 1 upwards.
    QHash<int, int> depths;
    for (const CcAccount& a : accounts)
        ++depths[int(a.place.chain.size())];
    for (int d = 1; d <= deepest; ++d)
        std::fprintf(stderr, "  accounts at group depth %d: %d\n", d, depths.value(d));
    std::fprintf(stderr, "%lld statement figures as on %s checked by group chain and against ledger-cli, %d differ\n",
                 static_cast<long long>(differ.checked()), qPrintable(to.toString(Qt::ISODate)), differ.count());
    return differ.count();
}

// Takes the closing balances before the year change and compares them with the openings found in
// the new company file. Returns the number of differences.
int checkYearChangeByChain(const QString& dir, const QString& folder, const QDate& to) {
    const CcGroups groups = ccReadGroups(companyDb());
    const QHash<qint64, CcAccount> closing = ccAccounts(companyDb(), groups, to);
    const QString dataPath = QDir(dir).absoluteFilePath(QStringLiteral("years"));
    QDir().mkpath(dataPath);
    // The new year starts on the day after the closing date and ends one year after that date.
    const YearChangeResult made = ChangeFinancialYear({folder, dataPath, to.addDays(1), to.addYears(1)});
    CcDiffer differ;
    int profitLoss = 0;
    {
        const QString conn = Db::uniqueName(QStringLiteral("ChainYear"));
        QSqlDatabase n = Db::open(conn, made.folder + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile), true);
        QHash<qint64, qint64> opening;
        QSqlQuery q = exec(n, QStringLiteral("SELECT AccountID, OpBal, DC FROM Account"));
        while (q.next()) {
            const qint64 paise = toPaise(q.value(1).toDouble());
            opening.insert(q.value(0).toLongLong(), q.value(2).toString() == QLatin1String("D") ? paise : -paise);
        }
        // Qt regards a connection as in use while a query or database handle on it lives, so both
        // are replaced by empty ones before it is closed.
        q = QSqlQuery();
        n = QSqlDatabase();
        Db::close(conn);
        // The year's net result: what the accounts reaching Profit & Loss close at, together; it
        // opens the new year in the account of the results brought forward, on top of its own closing.
        const auto reaches = [](const CcPlace& p) {
            return p.head == CcHead::TradingDebit || p.head == CcHead::TradingCredit || p.head == CcHead::ProfitLoss;
        };
        qint64 result = 0;
        // The result needs its own pass first, because the account that receives it may come up at
        // any point in the comparison below, a QHash having no fixed order.
        for (auto it = closing.cbegin(); it != closing.cend(); ++it)
            if (reaches(it->place))
                result += it->balance;
        for (auto it = closing.cbegin(); it != closing.cend(); ++it) {
            const CcPlace& p = it->place;
            const bool reachesProfitLoss = reaches(p);
            profitLoss += reachesProfitLoss;
            // The suspense account and branches start afresh too; their rule is the year change's own.
            if (p.chain.contains(8) || p.chain.contains(51))
                continue;
            // Accounts that reach Profit & Loss start at 0, the others carry their closing over.
            // With a result of -40000, a result account that closes at -10000 on the balance sheet
            // must open at -50000. An account absent from the new file reads as 0.
            const qint64 expected = reachesProfitLoss ? 0 : it->balance;
            differ.equal(QStringLiteral("new year's opening of %1 (%2)").arg(it->name, p.path), opening.value(it.key()),
                         it.key() == kResultAccountId ? expected + result : expected);
        }
    }
    // Removes the trial year from the company list as well as from disk, so that no entry is left
    // pointing to a deleted folder.
    exec(CompanyListDb, QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"), {made.companyId});
    QDir(made.folder).removeRecursively();
    std::fprintf(stderr, "year change: %lld openings checked (%d accounts reach Profit & Loss), %d differ\n",
                 static_cast<long long>(differ.checked()), profitLoss, differ.count());
    return differ.count();
}

}  // namespace hv::test
