/*
 * Turns the ledgers of many accounts into one continuous list and into print rows. Accounts are
 * chosen by an SQL condition and read in two steps: first the heads, with opening balance and line
 * count, then the period's lines for those heads. Two block builders, one per layout, lay an
 * account out as list rows and run the balance through its lines. The list can be built whole from
 * loaded ledgers or fetched in pages through a row source, which relies on the head's line count
 * to know where a block begins. Print rows are taken back from the list's cells by column number,
 * so columns, blocks and print functions must keep the same cell positions.
 */
#include "books/GroupLedger.h"

#include "books/RunningBalance.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <algorithm>
#include <QSqlQuery>

namespace hv {

namespace {

const QString kGlDash10 = QStringLiteral("----------");

// The condition on Account a that chooses the accounts, its values appended to params.
QString glAccountCondition(const ContinuousLedgerChoice& c, const QDate& from, const QDate& to, QVariantList& params) {
    // The placeholders are positional, so a case appends its values in the order its question
    // marks appear. The caller must already have added the values of everything that stands
    // earlier in the statement.
    switch (c.kind) {
    case ContinuousLedgerChoice::Group:
        return QStringLiteral("a.AccountsGroupID IN (%1)").arg(groupAndBelowSql(c.id, params));
    case ContinuousLedgerChoice::OneAccount:
        params << c.id;
        return QStringLiteral("a.AccountID = ?");
    case ContinuousLedgerChoice::AllAccounts:
        params << isoDate(from) << isoDate(to);
        // Account 1 is left out of the opening balance test only; with a line in the period it is
        // still taken by the first half of the condition.
        return QStringLiteral("(EXISTS (SELECT 1 FROM Ledger x WHERE x.AccountID = a.AccountID AND x.EntryDate >= ? "
                              "AND x.EntryDate <= ?) OR (a.AccountID <> 1 AND COALESCE(a.OpBal, 0) <> 0))");
    }
    // A kind outside the enum gives a condition that is false for every row, so no account is
    // chosen.
    return QStringLiteral("0");
}

QString glDashes(int n) { return QString(n, QLatin1Char('-')); }

}  // namespace

QSet<qint64> ContinuousLedgerAccountIds(const ContinuousLedgerChoice& choice) {
    QSet<qint64> out;
    // An empty set here does not mean that nothing is chosen: which accounts this choice takes
    // depends on the dates, and this function has none. A caller has to tell this case apart by
    // the kind.
    if (choice.kind == ContinuousLedgerChoice::AllAccounts)
        return out;
    QVariantList params;
    // The empty dates are never used, because only the AllAccounts case binds them and it has
    // returned above.
    const QString cond = glAccountCondition(choice, QDate(), QDate(), params);
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT a.AccountID FROM Account a WHERE ") + cond, params);
    while (q.next())
        out.insert(q.value(0).toLongLong());
    return out;
}

QVector<ContinuousLedgerAccount> LoadContinuousLedgerHeads(const ContinuousLedgerChoice& choice, const QDate& from,
                                                           const QDate& to) {
    // These three values belong to the subqueries in the select list: lines before From for the
    // opening, then From and To for the count. They come first because the account condition, with
    // its own values, stands later in the statement.
    QVariantList params{isoDate(from), isoDate(from), isoDate(to)};
    const QString cond = glAccountCondition(choice, from, to, params);
    // The accounts with their balance at the From date (in paise) and the number of their lines of
    // the period (both read through the index by account and date).
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT a.AccountID, a.AccountName, a.City, "
                                      " CASE WHEN a.DC = 'D' THEN 1 ELSE -1 END * %1 "
                                      " + COALESCE((SELECT SUM(CASE WHEN l.DC = 'D' THEN 1 ELSE -1 END * "
                                      "   %2) FROM Ledger l "
                                      "   WHERE l.AccountID = a.AccountID AND l.EntryDate < ?), 0), "
                                      " (SELECT COUNT(*) FROM Ledger n WHERE n.AccountID = a.AccountID AND n.EntryDate >= ? "
                                      "   AND n.EntryDate <= ?) "
                                      "FROM Account a WHERE ")
                               .arg(storedPaiseCall(QStringLiteral("a.OpBal")), storedPaiseCall(QStringLiteral("l.Amount"))) +
                           cond + QStringLiteral(" ORDER BY a.AccountName, a.AccountID"),
                       params);
    QVector<ContinuousLedgerAccount> out;
    while (q.next()) {
        ContinuousLedgerAccount a;
        a.id = q.value(0).toLongLong();
        a.name = q.value(1).toString();
        a.city = q.value(2).toString();
        // The sum is signed, debit positive and credit negative. An opening of 100.00 on side D
        // with earlier credits of 130.00 gives -3000 paise, a credit balance of 30.00.
        a.opening = Amount::fromPaise(q.value(3).toLongLong());
        a.lineCount = q.value(4).toLongLong();
        out.append(a);
    }
    return out;
}

// Needs accounts whose lineCount is already set, as LoadContinuousLedgerHeads does for the same
// dates; an account with a count of 0 is not queried. The rows of all accounts come back from one
// statement and are handed out through a hash by account key.
void LoadContinuousLedgerLines(QVector<ContinuousLedgerAccount*> accounts, const QDate& from, const QDate& to) {
    QHash<qint64, ContinuousLedgerAccount*> byId;
    QStringList marks;
    QVariantList params{isoDate(from), isoDate(to)};
    for (ContinuousLedgerAccount* a : accounts) {
        // Emptied before the test below, so a second call replaces the lines instead of doubling
        // them, and an account that is passed over ends up with none. If the same key comes twice,
        // only the first entry receives the lines.
        a->lines.clear();
        if (a->lineCount == 0 || byId.contains(a->id))
            continue;
        byId.insert(a->id, a);
        marks << QStringLiteral("?");
        params << a->id;
    }
    // Without this the statement would be sent with an empty IN list.
    if (byId.isEmpty())
        return;
    // The two dates are bound before the keys, matching the text. The order by date and voucher
    // within an account matters, since the block builders compute the running balance in the order
    // the lines are stored here.
    QSqlQuery l = exec(companyDb(),
                       QStringLiteral("SELECT l.AccountID, l.VoucherID, l.EntryDate, l.TranType, l.OT5, l.OM6, l.DC, l.Amount "
                                      "FROM Ledger l WHERE l.EntryDate >= ? AND l.EntryDate <= ? AND l.AccountID IN (") +
                           marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY l.AccountID, l.EntryDate, l.VoucherID"),
                       params);
    while (l.next()) {
        ContinuousLedgerAccount* a = byId.value(l.value(0).toLongLong());
        if (!a)
            continue;
        ContinuousLedgerLine line;
        line.voucherId = l.value(1).toLongLong();
        line.date = dateFromIso(l.value(2));
        line.tranType = l.value(3).toString();
        line.otherSide = l.value(4).toString();
        line.narration = l.value(5).toString();
        // Any side other than D counts as credit, the same split as the ELSE -1 in the opening
        // sum, so openings and lines agree.
        line.debit = l.value(6).toString() == QLatin1String("D");
        line.amount = Amount::fromStored(l.value(7));
        a->lines.append(line);
    }
}

QVector<ContinuousLedgerAccount> LoadContinuousLedgers(const ContinuousLedgerChoice& choice, const QDate& from,
                                                       const QDate& to) {
    QVector<ContinuousLedgerAccount> out = LoadContinuousLedgerHeads(choice, from, to);
    // A few hundred accounts a statement keeps the list of bound keys short.
    for (qsizetype i = 0; i < out.size(); i += 500) {
        QVector<ContinuousLedgerAccount*> part;
        // The last part may be shorter: 1200 accounts are read as 500, 500 and 200. The pointers
        // go into out, which must not grow or shrink while a part is in use.
        for (qsizetype j = i; j < std::min<qsizetype>(out.size(), i + 500); ++j)
            part << &out[j];
        LoadContinuousLedgerLines(part, from, to);
    }
    return out;
}

QString ledgerOpeningText(Amount a) { return a.abs().format00(); }
// The third decimal is a plain zero put after the text of format00, so 250 reads 250.000.
QString ledgerTotalText(Amount a) { return a.abs().format00() + QLatin1Char('0'); }
// The sign becomes the suffix and the number is shown without it: -30 reads 30.00 Cr. and 30 reads
// 30.00 Dr.
QString ledgerRunningBalanceText(Amount b) {
    return b.sign() < 0 ? (-b).format00() + QStringLiteral(" Cr.") : b.format00() + QStringLiteral(" Dr.");
}
// Differs from the running balance text only at zero, which falls to the credit side here. The
// block builders put a zero opening into the credit cell by the same test.
QString ledgerOpeningBalanceText(Amount b) {
    return b.sign() > 0 ? b.format00() + QStringLiteral(" Dr.") : (-b).format00() + QStringLiteral(" Cr.");
}

// ---------------------------------------------------------------- group ledger

QVector<TypedColumn> GroupLedgerColumns() {
    // The position in this list is the cell number used elsewhere: 5 and 6 for the amounts, 7 for
    // the balance text, 8 for the account key, 9 for name and city, 10 for the print mark. Moving
    // a column means changing glAccountBlock and GroupLedgerPrintRows too.
    return {
        {"Date", 1500, Qt::AlignLeft, CellKind::Date},
        {"Type", 1400, Qt::AlignLeft},
        {"Voucher ID", 0, Qt::AlignCenter},
        {"Name", 3000, Qt::AlignLeft},
        {"Remarks", 4000, Qt::AlignLeft},
        {"Debit", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Credit", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Balance", 1800, Qt::AlignRight},
        {"", 0, Qt::AlignLeft, CellKind::Integer},
        {"", 0, Qt::AlignLeft},
        {"", 0, Qt::AlignLeft},
    };
}

namespace {
TypedRow glSeparatorA() {
    const QString dash35 = glDashes(35);
    // The row stops after the balance cell and so carries no print mark, which keeps it out of
    // GroupLedgerPrintRows.
    return TypedRow{{QString(), kGlDash10, kGlDash10, dash35, dash35, kGlDash10, kGlDash10, kGlDash10}};
}
TypedRow alDashRow() {
    // Ends before cell 10, the account key, so AllLedgerPrintRows does not take it for a row to
    // print.
    return TypedRow{{TypedCell{}, kGlDash10, kGlDash10, glDashes(41), glDashes(38), kGlDash10, kGlDash10, kGlDash10,
                     kGlDash10, kGlDash10}};
}

// One account's rows in the group ledger: heading, separator, opening, lines, separator, totals,
// separator.
void glAccountBlock(QVector<TypedRow>& rows, const ContinuousLedgerAccount& a, const QDate& from, const QDate& to) {
    // A block must be exactly six rows plus one for each line, because ContinuousLedgerSource
    // computes row positions from that number. Adding or dropping a row here requires the same
    // change there.
    const QString dash35 = glDashes(35);
    const TypedRow sepA = glSeparatorA();
    const TypedRow sepB{{kGlDash10, kGlDash10, QString(), dash35, dash35, kGlDash10, kGlDash10, kGlDash10}};
    const QString period = QStringLiteral("From ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    {
        const QString who = a.name + QStringLiteral(" : ") + a.city;
        rows.append(TypedRow{{TypedCell{}, TypedCell{}, TypedCell{}, a.name, period}});
        rows.append(sepA);
        Amount balance = a.opening;
        TypedRow open{{from, QString(), QString(), QStringLiteral("Opening Balance"), QString(), TypedCell{}, TypedCell{},
                       ledgerOpeningBalanceText(balance), a.id, who, QStringLiteral("Y")}};
        // The opening stands in one amount cell only and without a sign: a credit balance of -30
        // goes to the credit cell as 30.
        if (balance.sign() > 0)
            open.cells[5] = balance;
        else
            open.cells[6] = -balance;
        rows.append(open);
        // The opening is the starting balance and is not posted as an entry. From 100 Dr. a debit
        // of 50 and a credit of 30 show 150.00 Dr. and then 120.00 Dr.
        RunningBalance walk{balance};
        for (const ContinuousLedgerLine& l : a.lines) {
            TypedRow r{{l.date, l.tranType, QString(), l.otherSide, l.narration, TypedCell{}, TypedCell{}, QString(), a.id,
                        who, QStringLiteral("Y")}};
            // Only the cell of the line's own side is filled; the other stays an empty cell rather
            // than a zero.
            r.cells[l.debit ? 5 : 6] = l.amount;
            r.cells[7] = ledgerRunningBalanceText(walk.post(l.debit, l.amount));
            rows.append(r);
        }
        rows.append(sepB);
        rows.append(TypedRow{{TypedCell{}, TypedCell{}, TypedCell{}, TypedCell{}, QStringLiteral("Total :"),
                              ledgerTotalText(walk.debits), ledgerTotalText(walk.credits),
                              ledgerRunningBalanceText(walk.balance)}});
        rows.append(sepB);
    }
}
}  // namespace

QVector<TypedRow> GroupLedgerRows(const QVector<ContinuousLedgerAccount>& ledgers, const QDate& from, const QDate& to) {
    QVector<TypedRow> rows{glSeparatorA()};
    for (const ContinuousLedgerAccount& a : ledgers)
        glAccountBlock(rows, a, from, to);
    return rows;
}

namespace {
void glPutHeadings(QVariantMap& m) {
    const char* heads[] = {"Date", "Type", "Account", "Dr. Amount", "Cr. Amount", "Balance"};
    // Fills the keys T23 to T28, from Date in T23 to Balance in T28.
    for (int i = 0; i < 6; ++i)
        m.insert(QStringLiteral("T%1").arg(23 + i), QString::fromUtf8(heads[i]));
}
QString glPeriodTitle(const QDate& from, const QDate& to) {
    return QStringLiteral("From : ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
}
}  // namespace

QVector<QVariantMap> GroupLedgerPrintRows(const TypedListModel& list, const QDate& from, const QDate& to,
                                          const QString& groupName) {
    QVector<QVariantMap> out;
    for (int r = 0; r < list.rowCount(); ++r) {
        // Only opening and entry rows carry the mark. Headings, separators and totals are for the
        // screen and are passed over.
        if (list.cellText(r, 10) != QLatin1String("Y"))
            continue;
        QVariantMap m{{QStringLiteral("t1"), list.cellText(r, 0)},
                      {QStringLiteral("t2"), list.cellText(r, 1)},
                      {QStringLiteral("t3"), list.cellText(r, 2)},
                      {QStringLiteral("M1"), list.cellText(r, 3)},
                      {QStringLiteral("N2"), list.cellAmount(r, 5).toDouble()},
                      {QStringLiteral("N3"), list.cellAmount(r, 6).toDouble()},
                      {QStringLiteral("T7"), list.cellText(r, 7)},
                      {QStringLiteral("N4"), list.cellInteger(r, 8)},
                      {QStringLiteral("T16"), QStringLiteral("Ledger of ") + list.cellText(r, 9)},
                      {QStringLiteral("t17"), glPeriodTitle(from, to)},
                      {QStringLiteral("T18"), groupName},
                      {QStringLiteral("N1"), QVariant()}};
        glPutHeadings(m);
        out.append(m);
    }
    return out;
}

// ---------------------------------------------------------------- all ledger

namespace {
QString alShortType(const QString& t) {
    // Matches the whole text, case and punctuation included; a type that is not in the table is
    // returned unchanged. The table is built once, at the first call.
    static const QHash<QString, QString> table = {
        {QStringLiteral("Quick Receipt"), QStringLiteral("Rect")},     {QStringLiteral("Quick Payment"), QStringLiteral("Pmnt")},
        {QStringLiteral("AMC Bill"), QStringLiteral("Bill")},          {QStringLiteral("Cash Receipt"), QStringLiteral("Cash Rect")},
        {QStringLiteral("Cash Payment"), QStringLiteral("Cash Pmnt")}, {QStringLiteral("Purchase"), QStringLiteral("Prch")},
        {QStringLiteral("Credit.Note"), QStringLiteral("Cr. Note")},   {QStringLiteral("Purchase Return"), QStringLiteral("Pr Rt")},
    };
    return table.value(t, t);
}
}  // namespace

QVector<TypedColumn> AllLedgerColumns() {
    // As in the group ledger, positions are cell numbers: 7 and 8 for the amounts, 9 for the
    // balance text, 10 for the account key. Cell 0 holds the voucher key on entry rows but the
    // account key on an account's heading row.
    return {
        {"id", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1200, Qt::AlignLeft, CellKind::Date},
        {"Type", 1000, Qt::AlignLeft},
        {"Name", 3000, Qt::AlignLeft},
        {"Particulars", 2600, Qt::AlignLeft},
        {"Unit", 800, Qt::AlignRight},
        {"Weight", 900, Qt::AlignRight},
        {"Debit", 1600, Qt::AlignRight, CellKind::Amount00},
        {"Credit", 1600, Qt::AlignRight, CellKind::Amount00},
        {"Balance", 1700, Qt::AlignRight},
        {"", 0, Qt::AlignLeft, CellKind::Integer},
    };
}

namespace {
void alAccountBlock(QVector<TypedRow>& rows, const ContinuousLedgerAccount& a, const QDate& from, const QDate& to) {
    // Keeps the same row count as glAccountBlock, six plus the lines, since the paged source uses
    // one formula for both layouts.
    const TypedRow dash = alDashRow();
    const QString period = QStringLiteral("From ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    {
        rows.append(TypedRow{{a.id, TypedCell{}, TypedCell{}, a.name, period}});
        rows.append(dash);
        Amount balance = a.opening;
        TypedRow open{{TypedCell{}, from, QString(), QStringLiteral("Opening Balance"), QString(), TypedCell{}, TypedCell{},
                       TypedCell{}, TypedCell{}, ledgerOpeningBalanceText(balance), a.id}};
        if (balance.sign() > 0)
            open.cells[7] = balance;
        else
            open.cells[8] = -balance;
        rows.append(open);
        RunningBalance walk{balance};
        for (const ContinuousLedgerLine& l : a.lines) {
            TypedRow r{{l.voucherId, l.date, alShortType(l.tranType), l.otherSide, l.narration, TypedCell{}, TypedCell{},
                        TypedCell{}, TypedCell{}, QString(), a.id}};
            r.cells[l.debit ? 7 : 8] = l.amount;
            r.cells[9] = ledgerRunningBalanceText(walk.post(l.debit, l.amount));
            rows.append(r);
        }
        rows.append(dash);
        // The unit and weight totals are fixed texts, as the entry rows leave those two cells
        // empty. The row has no cell 10 and therefore does not print.
        rows.append(TypedRow{{TypedCell{}, TypedCell{}, TypedCell{}, TypedCell{}, QStringLiteral("Total :"), QStringLiteral("0"),
                              QStringLiteral("0.000"), ledgerTotalText(walk.debits), ledgerTotalText(walk.credits),
                              ledgerRunningBalanceText(walk.balance)}});
        rows.append(dash);
    }
}

// The rows of a continuous ledger read a page at a time: the accounts with their row counts are
// known at once; a page reads the lines of the accounts it reaches into.
class ContinuousLedgerSource : public TypedRowSource {
public:
    ContinuousLedgerSource(ContinuousLedgerLayout layout, QVector<ContinuousLedgerAccount> accounts, const QDate& from,
                           const QDate& to)
        : m_layout(layout), m_accounts(std::move(accounts)), m_from(from), m_to(to) {
        m_start.reserve(m_accounts.size());
        // Positions are summed in 64 bits. Two accounts with 3 and 0 lines start at rows 1 and 10,
        // and the list has 16 rows: 1 + (6 + 3) + (6 + 0).
        qint64 row = 1;  // the leading separator
        for (const ContinuousLedgerAccount& a : m_accounts) {
            m_start.append(row);
            row += 6 + a.lineCount;
        }
        m_count = int(row);
    }
    int count() override { return m_count; }
    // Finds the accounts whose blocks overlap the range, reads their lines, builds those blocks
    // whole and cuts the asked rows out. Whole blocks are needed because a balance in the middle
    // depends on all the lines above it. Lines are queried during the call, so a database error
    // can surface here, while names, openings and counts stay as they were at construction.
    QVector<TypedRow> fetch(int first, int count) override {
        QVector<TypedRow> out;
        // Widened before adding, so that a large first plus count cannot overflow int; the result
        // is capped at the end of the list.
        const qint64 end = std::min<qint64>(qint64(first) + count, m_count);
        if (first >= end)
            return out;
        // The accounts whose blocks the range reaches.
        qsizetype i = std::upper_bound(m_start.begin(), m_start.end(), qint64(first)) - m_start.begin() - 1;
        // Row 0 lies before the first block and gives -1 here, which is raised to the first
        // account.
        const qsizetype firstAccount = std::max<qsizetype>(i, 0);
        qsizetype lastAccount = firstAccount;
        // With starts 1 and 10, the rows 8 to 12 (end 13) begin in account 0 and also take in
        // account 1, because 10 is below 13.
        while (lastAccount + 1 < m_start.size() && m_start[lastAccount + 1] < end)
            ++lastAccount;
        QVector<ContinuousLedgerAccount*> part;
        for (qsizetype k = firstAccount; k <= lastAccount && k < m_accounts.size(); ++k)
            part << &m_accounts[k];
        LoadContinuousLedgerLines(part, m_from, m_to);
        QVector<TypedRow> rows;
        qint64 at = 0;
        // The leading separator belongs to no account, so it is built only when the range begins
        // with it. An empty account list has this row alone.
        if (m_accounts.isEmpty() || first < m_start[firstAccount]) {
            rows.append(m_layout == ContinuousLedgerLayout::Group ? glSeparatorA() : alDashRow());
            at = 0;
        } else {
            // Here at is the list row that rows[0] stands for. In the example above it is 1, so
            // list row 8 is rows[7].
            at = m_start[firstAccount];
        }
        for (ContinuousLedgerAccount* a : part) {
            if (m_layout == ContinuousLedgerLayout::Group)
                glAccountBlock(rows, *a, m_from, m_to);
            else
                alAccountBlock(rows, *a, m_from, m_to);
            // The lines are dropped and their memory released once the rows exist, so the source
            // holds no more than the accounts of the current page. Going back to a page queries
            // them again.
            a->lines.clear();
            a->lines.squeeze();
        }
        // The check keeps the index inside the built rows if fewer lines were read than the head
        // counted; the result is then shorter than asked.
        for (qint64 r = first; r < end; ++r)
            if (r - at < rows.size())
                out.append(rows[r - at]);
        return out;
    }

private:
    ContinuousLedgerLayout m_layout;
    QVector<ContinuousLedgerAccount> m_accounts;
    // The list row at which each account's block begins, parallel to m_accounts and ascending, as
    // the binary search in fetch requires.
    QVector<qint64> m_start;
    QDate m_from, m_to;
    int m_count = 0;
};
}  // namespace

QVector<TypedRow> AllLedgerRows(const QVector<ContinuousLedgerAccount>& ledgers, const QDate& from, const QDate& to) {
    QVector<TypedRow> rows{alDashRow()};
    for (const ContinuousLedgerAccount& a : ledgers)
        alAccountBlock(rows, a, from, to);
    return rows;
}

std::unique_ptr<TypedRowSource> ContinuousLedgerRows(ContinuousLedgerLayout layout, const ContinuousLedgerChoice& choice,
                                                     const QDate& from, const QDate& to) {
    // The heads are queried here, at once, so an error in that query reaches the caller of this
    // function and not the first page.
    return std::make_unique<ContinuousLedgerSource>(layout, LoadContinuousLedgerHeads(choice, from, to), from, to);
}

QVector<QVariantMap> AllLedgerPrintRows(const TypedListModel& list, const QDate& from, const QDate& to) {
    // The accounts' names as they stand now, read once.
    QHash<qint64, QString> names;
    for (const QVariantMap& m : rows(companyDb(), QStringLiteral("SELECT AccountID, AccountName FROM Account")))
        names.insert(m.value(QStringLiteral("AccountID")).toLongLong(), m.value(QStringLiteral("AccountName")).toString());
    QVector<QVariantMap> out;
    for (int r = 0; r < list.rowCount(); ++r) {
        const qint64 account = list.cellInteger(r, 10);
        // The key is present on opening and entry rows only. The text is tested because it tells
        // an empty cell from a number.
        if (list.cellText(r, 10).isEmpty())
            continue;
        QVariantMap m{{QStringLiteral("t1"), list.cellText(r, 1)},
                      {QStringLiteral("t2"), list.cellText(r, 2)},
                      {QStringLiteral("t3"), list.cellText(r, 3)},
                      {QStringLiteral("T6"), list.cellText(r, 4)},
                      {QStringLiteral("T7"), list.cellText(r, 9)},
                      {QStringLiteral("T16"), QStringLiteral("Ledger of ") + names.value(account)},
                      {QStringLiteral("t17"), glPeriodTitle(from, to)},
                      {QStringLiteral("N1"), list.cellInteger(r, 0)},
                      {QStringLiteral("N2"), list.cellAmount(r, 7).toDouble()},
                      {QStringLiteral("N3"), list.cellAmount(r, 8).toDouble()},
                      {QStringLiteral("N4"), account},
                      {QStringLiteral("N5"), 0},
                      {QStringLiteral("N6"), 0}};
        glPutHeadings(m);
        out.append(m);
    }
    return out;
}

void WriteLedgerPrinting(const QVector<QVariantMap>& printRows, bool dutyTypeHeader) {
    // The flag picks which of two header columns the writer is set up with. The commit follows the
    // last row and also runs when there are no rows.
    PrintingWriter w(dutyTypeHeader ? HeaderColumn::DutyType : HeaderColumn::TINNo);
    for (const QVariantMap& m : printRows)
        w.addRow(m);
    w.commit();
}

}  // namespace hv
