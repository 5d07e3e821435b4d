#include "maintenance/YearChange.h"
#include "maintenance/LaterYears.h"

#include "app/CompanyService.h"
#include "casebooks/Fines.h"
#include "data/CarriedOrder.h"
#include "data/ResultAccount.h"
#include "data/Schema.h"
#include "entries/QuickEntry.h"
#include "maintenance/YearCarriedCases.h"
#include "maintenance/YearAccountKeys.h"
#include "maintenance/YearCarry.h"
#include "maintenance/YearMemberships.h"
#include "masters/CarryForward.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <limits>
#include <stdexcept>

namespace hv {

namespace {

// The masters copied from the closing year, in the order they are copied.
const char* const kYearMasterTables[] = {"Company", "Account", "AccountsGroup", "Users", "UserProfile",
                                         "BillSundry", "StdNarration", "Ref1", "LoanMaster", "Additional",
                                         "Options", "VoucherNumbering", "DBInfo", "Design"};

QString yearCompanyFile(const QString& folder) {
    return QDir::cleanPath(folder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
}

[[noreturn]] void yearFail(const QString& text) { throw std::runtime_error(text.toStdString()); }

void yearStatus(const YearChangeObserver& o, const QString& text) {
    if (o.status)
        o.status(text);
}
void yearProgress(const YearChangeObserver& o, int value, int maximum) {
    if (o.progress)
        o.progress(value, maximum);
}

// A prepared statement run many times (the carry-forward writes one row per account or item).
QSqlQuery yearPrepare(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text(), sql);
    return q;
}
void yearRun(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw DbError(q.lastError().text(), q.lastQuery());
}

// Columns (name -> declared type) of a table of the main or the attached database.
QVector<QPair<QString, QString>> yearColumns(const QSqlDatabase& db, const QString& schemaName, const QString& table) {
    QVector<QPair<QString, QString>> out;
    QSqlQuery q = exec(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schemaName, ident(table)));
    while (q.next())
        out.append({q.value(1).toString(), q.value(2).toString()});
    return out;
}

// Replaces the template's rows of table by the closing year's, every column of the closing
// year's table included (a column the template lacks is added first).
void yearCopyTable(const QSqlDatabase& db, const QString& table) {
    const auto oldCols = yearColumns(db, QStringLiteral("old"), table);
    if (oldCols.isEmpty())
        yearFail(QStringLiteral("The closing year's database has no table %1.").arg(table));
    QSet<QString> have;
    for (const auto& c : yearColumns(db, QStringLiteral("main"), table))
        have.insert(c.first.toLower());
    QStringList names;
    for (const auto& c : oldCols) {
        if (!have.contains(c.first.toLower()))
            exec(db, QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3")
                         .arg(ident(table), ident(c.first), c.second.isEmpty() ? QStringLiteral("TEXT") : c.second));
        names << ident(c.first);
    }
    const QString list = names.join(QLatin1Char(','));
    exec(db, QStringLiteral("DELETE FROM main.%1").arg(ident(table)));
    exec(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1").arg(ident(table), list));
}

// Each account copied keeps the stamp it has in the closing year, and one that has none there has
// none here either: the copy's inserts gave every account without a stamp one of its own.
void yearKeepAccountStamps(const QSqlDatabase& db) {
    bool stamped = false;
    for (const auto& c : yearColumns(db, QStringLiteral("old"), QStringLiteral("Account")))
        stamped = stamped || c.first.compare(QStringLiteral("AccountStamp"), Qt::CaseInsensitive) == 0;
    if (stamped)
        exec(db, QStringLiteral("UPDATE main.Account SET AccountStamp = o.AccountStamp FROM old.Account o WHERE "
                                "o.AccountID = Account.AccountID AND Account.AccountStamp IS NOT o.AccountStamp"));
    else
        exec(db, QStringLiteral("UPDATE main.Account SET AccountStamp = NULL"));
}

// A stored amount as the program reads a query column (Amount::fromStored), from a raw cell.
Amount yearStoredAmount(const SqlRows& r, int column) {
    return r.amount(column);
}

// Every account opens the new year by the carry-forward rule: a balance-sheet account at its
// closing balance, a profit-and-loss account at nothing, and the account of the results brought
// forward, when the new year holds it, at its own closing plus the closing year's net result
// (NextYearOpenings), also where the closing year did not hold it.
// accounts: the closing year's accounts at its end (YearEndAccounts).
int yearCarryBalances(const QSqlDatabase& db, const YearChangeObserver& o, const QVector<YearEndAccount>& accounts,
                      bool resultAccountHere) {
    const QHash<qint64, Amount> openings = NextYearOpenings(accounts, resultAccountHere);
    const bool resultAccountThere =
        std::any_of(accounts.cbegin(), accounts.cend(), [](const YearEndAccount& a) { return a.id == kResultAccountId; });
    const bool resultAccountAlone = resultAccountHere && !resultAccountThere;
    const int total = int(accounts.size()) + (resultAccountAlone ? 1 : 0);
    yearProgress(o, 0, std::max(total, 1));
    QSqlQuery upd = yearPrepare(db, QStringLiteral("UPDATE main.Account SET OpBal=?, DC=?, OpBal1=?, Amount1=? WHERE AccountID=?"));
    int done = 0;
    const auto write = [&](qint64 id, const QString& name) {
        yearStatus(o, QStringLiteral("Account Update : ") + name);
        const OpeningColumns c = openingColumns(openings.value(id));
        yearRun(upd, {c.OpBal.toDouble(), c.DC, c.OpBal1.toDouble(), c.Amount1.toDouble(), id});
        yearProgress(o, ++done, total);
    };
    for (const YearEndAccount& a : accounts)
        write(a.id, a.name);
    if (resultAccountAlone)
        write(kResultAccountId,
              scalar(db, QStringLiteral("SELECT AccountName FROM main.Account WHERE AccountID = ?"), {kResultAccountId}).toString());
    yearProgress(o, 0, 0);
    return total;
}

// The new year has no lines of its own yet: every account's kept line sum starts at nothing and
// its kept balance at its opening. The copy of the closing year's accounts brought the closing
// year's sums along, which the carried opening has taken in already.
void yearResetKeptSums(const QSqlDatabase& db) {
    exec(db, QStringLiteral("UPDATE main.Account SET LedgerPaise = 0, Amount1 = COALESCE(OpBal1, 0)"));
}

// A stored date as the carried row keeps it: the day of an ISO date or date-time, else the text.
QVariant yearDateValue(const QVariant& v) {
    const QDate d = dateFromIso(v);
    if (d.isValid())
        return isoDate(d);
    return v;
}

// Whether a stored text is a day as yearDateValue gives it ("yyyy-MM-dd", a real day), so that it
// is carried as it is: the dates the program writes, read without a date made of each.
bool yearDateKept(QByteArrayView t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    int digits[8];
    int n = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (t[i] < '0' || t[i] > '9')
            return false;
        digits[n++] = t[i] - '0';
    }
    return QDate::isValid(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                          digits[6] * 10 + digits[7]);
}

// The indexes and triggers of the new year's references and their kept due sums, taken off while
// the carried items go in and put back after them: an index is built once over the rows rather
// than kept up row by row, and the kept sums are filled from the rows by the schema's own statement.
struct YearRefIndexes {
    QStringList tables, names;
    QStringList create;  // the statements that put them back, in their order
};

YearRefIndexes yearDropRefIndexes(const QSqlDatabase& db) {
    YearRefIndexes out;
    QStringList drops;
    QSqlQuery q = exec(db, QStringLiteral(
        "SELECT type, name, sql, tbl_name FROM main.sqlite_master WHERE sql IS NOT NULL AND ((type = 'index' AND tbl_name IN "
        "('Ref', 'RefDueSums')) OR (type = 'trigger' AND tbl_name = 'Ref')) ORDER BY rowid"));
    while (q.next()) {
        drops << QStringLiteral("DROP %1 main.%2").arg(q.value(0).toString().toUpper(), ident(q.value(1).toString()));
        out.names << q.value(1).toString();
        out.tables << q.value(3).toString();
        out.create << q.value(2).toString();
    }
    q.finish();
    for (const QString& drop : drops)
        exec(db, drop);
    return out;
}

void yearRestoreRefIndexes(const QSqlDatabase& db, const YearRefIndexes& kept) {
    // The kept due sums are filled from the references by the schema's own statement while their
    // indexes are off too; then each index is built once over its rows and the triggers put back.
    exec(db, QStringLiteral("DELETE FROM main.RefDueSums"));
    schema::fillKeptSums(db);
    // The references' first and then the due sums', as a new company lists them.
    for (const char* table : {"Ref", "RefDueSums"})
        for (int i = 0; i < kept.create.size(); ++i)
            if (kept.tables.at(i) == QLatin1String(table))
                exec(db, kept.create.at(i));
    // The schema's upkeep finds the file whole; it is run as on any opening.
    schema::UpdateDatabaseSchema(db);
}

// A cell of a key column as SQLite's ORDER BY ranks it: no value first, then numbers by value,
// then texts by their bytes. A text (never seen in a key written by the program) is kept aside in
// texts and named by its place there.
struct YearSortKey {
    double number = 0;
    qint32 text = -1;
    qint8 rank = 0;  // 0 none, 1 a number, 2 a text

    YearSortKey() = default;
    static YearSortKey ofNumber(double n) {
        YearSortKey k;
        k.rank = 1;
        k.number = n;
        return k;
    }
    YearSortKey(const SqlRows& r, int column, QList<QByteArray>& texts) {
        switch (r.kind(column)) {
        case SqlRows::Cell::Null: break;
        case SqlRows::Cell::Integer:
        case SqlRows::Cell::Real:
            rank = 1;
            number = r.real(column) == 0 ? 0.0 : r.real(column);  // -0 is 0
            break;
        case SqlRows::Cell::Text:
            rank = 2;
            text = qint32(texts.size());
            texts.append(r.utf8(column).toByteArray());
            break;
        }
    }
    int compare(const YearSortKey& o, const QList<QByteArray>& texts) const {
        if (rank != o.rank)
            return rank < o.rank ? -1 : 1;
        if (rank == 1)
            return number < o.number ? -1 : (number > o.number ? 1 : 0);
        if (rank == 2)
            return texts.at(text).compare(texts.at(o.text));
        return 0;
    }
};

// What the "Adjustment" rows of one item key set against it from each side, summed as SQLite's
// SUM would sum the rows (each a number, whole numbers exactly) in the order they are read.
struct YearAdjusted {
    double c = 0, d = 0;
};

// The set-off rows by item key, equal keys as SQLite compares them: a number by its value, a
// text by its bytes. The program numbers the items from 1 up: the whole-number keys below a bound
// are kept by place in one array (an item whose key has no set-off finds nothing there, as in the
// hash); any other key is kept in a hash.
struct YearAdjustedByKey {
    std::vector<YearAdjusted> placed;  // by key, for the whole-number keys from 0 to below placedBound
    qint64 placedBound = 0;
    QHash<qint64, YearAdjusted> whole;  // the other whole-number keys
    QHash<double, YearAdjusted> numeric;
    QHash<QByteArray, YearAdjusted> text;

    YearAdjusted* at(const YearSortKey& k, const QList<QByteArray>& texts, bool make) {
        if (k.rank == 1 && std::abs(k.number) < 9e15 && double(qint64(k.number)) == k.number) {
            const qint64 key = qint64(k.number);
            if (key >= 0 && key < placedBound) {
                if (size_t(key) >= placed.size()) {
                    if (!make)
                        return nullptr;
                    placed.resize(size_t(std::min(placedBound, std::max(key + 1, qint64(placed.size()) * 2))));
                }
                return &placed[size_t(key)];
            }
            return lookUp(whole, key, make);
        }
        if (k.rank == 1)
            return lookUp(numeric, k.number, make);
        if (k.rank == 2)
            return lookUp(text, texts.at(k.text), make);
        return nullptr;
    }

private:
    template <typename Key>
    static YearAdjusted* lookUp(QHash<Key, YearAdjusted>& h, const Key& k, bool make) {
        if (make)
            return &h[k];
        auto it = h.find(k);
        return it == h.end() ? nullptr : &*it;
    }
};

// For each draw due of refTable, what draw receipts paid on its draw number (it goes on carrying
// that number and name); worked out for the draw dues alone, from the rows of the draws. By row.
QHash<qint64, Amount> yearDrawnOf(const QSqlDatabase& db, const QString& refTable) {
    QHash<qint64, Amount> drawn;
    QVariantList drawParams;
    const QString settled = itemSettledSql(refTable, 0, drawParams, 0, true);
    SqlRows r(db, QStringLiteral("SELECT s.rid, s.drawn FROM ") + settled + QStringLiteral(" s WHERE s.drawn <> 0"),
              drawParams);
    while (r.next())
        drawn.insert(r.integer(0), yearStoredAmount(r, 1));
    return drawn;
}

// What the closing year's file gives the carry that can be read apart from the rest: read in a
// thread of its own while the carry reads and writes the items, which takes longer. Its connections
// are made, used and closed in that thread alone (each thread keeps its own connections'
// statements). First the accounts at their end and the draw settlements, which the items wait for;
// then the case vouchers, handed over as soon as they are read, so that their context is written
// while this thread reads on; last the running loans and the bank lines waiting
// (readYearCarryAhead), which are written last.
struct YearAheadFirst {
    QVector<YearEndAccount> accounts;
    QHash<qint64, Amount> drawn;
};

YearCarryAhead yearReadAhead(const QString& file, std::promise<YearAheadFirst>* first,
                             std::promise<YearCaseVouchers>* cases, const QString& linesFile, qint64 bound,
                             const QStringList& linesTable) {
    int given = 0;  // the promises kept so far, in their order
    YearCarryAhead out;
    const QString conn = Db::uniqueName(QStringLiteral("YearAhead"));
    try {
        {
            QSqlDatabase db = Db::open(conn, file, true);
            // The draw dues are read three times over through the draw index: their pages read
            // the first time are still held the second and third.
            exec(db, QStringLiteral("PRAGMA cache_size = -8192"));
            YearAheadFirst read;
            read.accounts = YearEndAccounts(db, QStringLiteral("main"));
            read.drawn = yearDrawnOf(db, QStringLiteral("main.Ref"));
            first->set_value(std::move(read));
            given = 1;
            cases->set_value(yearCaseVouchersOf(db, QStringLiteral("main")));
            given = 2;
            out = readYearCarryAhead(db, file, linesFile, bound, linesTable);
        }
        Db::close(conn);
    } catch (...) {
        Db::close(conn);
        if (given < 1)
            first->set_exception(std::current_exception());
        if (given < 2)
            cases->set_exception(std::current_exception());
        throw;
    }
    return out;
}

// One closing-year reference read for the carry. Over half a million are held at once, each
// written once as the table is read: kept small (64 bytes), as the two keys are (16 each).
struct YearItem {
    YearSortKey account, ref;
    qint64 rid;
    Amount refAmount;
    qint64 carried;  // the pending size signed by its side (above zero a debit), zero when settled
    qint32 name;     // its place in the names read with it
    bool debit;
    bool draw;       // a due of a draw number
    // A draw due paid beyond what it asked: what is over is paid ahead on the draw number, and
    // goes on as the draw receipts' set-off it is, against that number's later dues.
    bool advance() const { return draw && debit && carried < 0; }
};

// What one part of the closing year's references holds, read in table order: its items, and its
// set-offs as they come (not summed, so that they are summed after those of the part before them,
// in the table's order, as one pass would sum them).
struct YearSetOff {
    YearSortKey key;  // a text key by its place in setOffTexts
    double amount;
    bool credit, debit;
};
struct YearItemsPart {
    std::vector<YearItem> items;
    QList<QString> names;
    QList<QByteArray> keyTexts;
    std::vector<YearSetOff> setOffs;
    QList<QByteArray> setOffTexts;
    std::vector<double> finedItems;  // the items a receipt with a fine set off (yearFinedOf)
};

// The quick receipts of the closing year that took a fine, ascending (ixVoucherFines alone).
std::vector<qint64> yearFinedReceipts(const QSqlDatabase& db, const QString& schemaName) {
    std::vector<qint64> out;
    SqlRows f(db, QStringLiteral("SELECT VoucherID FROM %1.Voucher WHERE TransactionType = 'Quick Receipt' AND "
                                 "BillSundryAmount <> 0 ORDER BY VoucherID")
                      .arg(schemaName));
    while (f.next())
        out.push_back(f.integer(0));
    return out;
}
// The item of a set-off row read by yearReadItems when a receipt with a fine wrote it (its
// voucher among `fined`, ascending): a numeric key, for the fines the items carried had paid.
std::optional<double> yearFinedOf(const SqlRows& r, const std::vector<qint64>& fined) {
    if (fined.empty() || (r.kind(1) != SqlRows::Cell::Integer && r.kind(1) != SqlRows::Cell::Real) ||
        !std::binary_search(fined.begin(), fined.end(), r.integer(4)))
        return std::nullopt;
    return r.real(1);
}

// One pass over the items and set-offs of refTable whose row lies in (after, upTo], in the table's
// order: the items appended to items (their names to names, each made once, the texts of their
// keys to keyTexts), each set-off with a key and an amount handed to setOff as its row.
template <class SetOff>
void yearReadItems(const QSqlDatabase& db, const QString& refTable, qint64 after, qint64 upTo, std::vector<YearItem>& items,
                   QList<QString>& names, QList<QByteArray>& keyTexts, SetOff&& setOff) {
    // A set-off's amount is read from its cell as storedAmountSql reads it (SqlRows::storedAmount),
    // without the expression worked out by SQLite for each of a million rows.
    SqlRows r(db, QStringLiteral("SELECT Method = 'Adjustment', RefID, DC = 'C', DC = 'D', VoucherID,"
                                 " rowid, RefAmount, DC, AccountName, AccountID, IFNULL(DrawNo, 0) <> 0"
                                 " FROM %1 NOT INDEXED WHERE Method IN ('Adjustment', 'New Ref') AND rowid > ? AND rowid <= ?")
                      .arg(refTable),
              {after, upTo});
    QByteArray lastNameUtf8;
    bool named = false;
    while (r.next()) {
        if (r.integer(0) == 1) {
            if (!r.isNull(1) && !r.isNull(6))
                setOff(r);
            continue;
        }
        // The names repeat item after item: each is made once.
        const QByteArrayView name = r.utf8(8);
        if (!named || name != QByteArrayView(lastNameUtf8)) {
            lastNameUtf8 = name.toByteArray();
            names.append(r.text(8));
            named = true;
        }
        items.push_back({YearSortKey(r, 9, keyTexts), YearSortKey(r, 1, keyTexts), r.integer(5), yearStoredAmount(r, 6), 0,
                         qint32(names.size() - 1), r.utf8(7) == QByteArrayView("D"), r.integer(10) == 1});
    }
}

// The references of the closing year's file after row after, read on a connection of their own
// in a thread of their own while the carry reads the ones before.
YearItemsPart yearReadItemsAfter(const QString& file, qint64 after, qint64 upTo, const std::vector<qint64>* fined) {
    YearItemsPart out;
    const QString conn = Db::uniqueName(QStringLiteral("YearItems"));
    try {
        // Read once through in table order: the default page cache, no more.
        QSqlDatabase db = Db::open(conn, file, true);
        out.items.reserve(size_t(std::max<qint64>(0, upTo - after)));
        yearReadItems(db, QStringLiteral("main.Ref"), after, upTo, out.items, out.names, out.keyTexts,
                      [&out, fined](const SqlRows& r) {
                          out.setOffs.push_back({YearSortKey(r, 1, out.setOffTexts), r.storedAmount(6), r.integer(2) == 1,
                                                 r.integer(3) == 1});
                          if (const std::optional<double> item = yearFinedOf(r, *fined))
                              out.finedItems.push_back(*item);
                      });
    } catch (...) {
        Db::close(conn);
        throw;
    }
    Db::close(conn);
    return out;
}

// What the fines paid in the closing year (and in the years before it) paid of each instalment
// carried from it, on its carried row written after row afterRow (CarriedFinePaid), by the one
// rule of the fines (casebooks/Fines.h), read from the closing year's file alone. Only an item a
// quick receipt with a fine set off there, or one it had carried in with a fine paid, has any:
// setOffRows names the closing year's rows of the items carried open that a receipt with a fine
// set off (seen in the carry's one pass over its references).
void yearCarryFinesPaid(const QSqlDatabase& db, qint64 afterRow, std::vector<qint64>& setOffRows) {
    QVector<FineAsked> items;
    QSet<double> asked;
    const auto ask = [&](double id) {
        if (!asked.contains(id)) {
            asked.insert(id);
            FineAsked a;
            a.refId = id;
            items << a;
        }
    };
    // The items carried in before with a fine paid, and the closing year's items carried open
    // that a receipt with a fine set off (read in the table's order).
    if (columnIn(db, QStringLiteral("old"), QStringLiteral("Ref"), QStringLiteral("CarriedFinePaid"))) {
        SqlRows c(db, QStringLiteral("SELECT RefID FROM old.Ref WHERE VoucherID = 0 AND Method = 'New Ref' AND "
                                     "CarriedFinePaid > 0 AND typeof(RefID) IN ('integer', 'real')"));
        while (c.next())
            ask(c.real(0));
    }
    if (!setOffRows.empty()) {
        std::sort(setOffRows.begin(), setOffRows.end());
        QJsonArray rowsOf;
        for (qint64 r : setOffRows)
            rowsOf.append(r);
        std::vector<qint64>().swap(setOffRows);
        SqlRows c(db, QStringLiteral("SELECT RefID FROM old.Ref NOT INDEXED WHERE rowid IN (SELECT value FROM json_each(?)) "
                                     "AND typeof(RefID) IN ('integer', 'real')"),
                  {QString::fromUtf8(QJsonDocument(rowsOf).toJson(QJsonDocument::Compact))});
        while (c.next())
            ask(c.real(0));
    }
    if (items.isEmpty())
        return;
    QHash<double, Amount> paid;
    for (const auto& [id, f] : readFineFacts(db, QStringLiteral("old"), items).asKeyValueRange())
        if (f.paid.sign() > 0)
            paid.insert(id, f.paid);
    if (paid.isEmpty())
        return;
    // The new rows of those items, by a pass over the rows just written, each changed by its row.
    QVector<std::pair<qint64, double>> rowsPaid;
    {
        SqlRows c(db, QStringLiteral("SELECT rowid, CarriedFrom FROM main.Ref WHERE rowid > ? AND VoucherID = 0 AND "
                                     "Method = 'New Ref' AND typeof(CarriedFrom) IN ('integer', 'real')"),
                  {afterRow});
        while (c.next())
            if (const auto it = paid.constFind(c.real(1)); it != paid.cend())
                rowsPaid.push_back({c.integer(0), it->toDouble()});
    }
    SqlRows set(db, QStringLiteral("UPDATE main.Ref SET CarriedFinePaid = ? WHERE rowid = ?"));
    for (const auto& [row, amount] : rowsPaid) {
        set.restartWith({amount, row});
        set.next();
    }
}

// The closing year's open items carried into main.Ref. drawnAhead, when given, is called once the
// closing year's items are read, before anything is written, and gives the draw settlements
// (yearDrawnOf of the closing year); else they are read here. closingFile, when given, is the
// closing year's file (attached as old): the later half of its references is read from it on a
// second connection meanwhile.
// The page cache (KiB) the carry keeps from the reference indexes on, when it had a larger one.
constexpr qint64 kYearLaterCacheKiB = 16384;

int yearCarryItems(const QSqlDatabase& db, const YearChangeObserver& o,
                   const std::function<QHash<qint64, Amount>()>& drawnAhead = {}, const QString& closingFile = {}) {
    addSqlFunction(db, QStringLiteral("hv_year_date"), yearDateKept, [](const QVariantList& c) { return yearDateValue(c.at(0)); });

    // One pass over the closing year's items and set-offs, in the table's order: what was set
    // against each item from each side is summed by item key here, and the items are put in
    // order here, rather than sorted by SQLite (a closing year holds over a million such rows).
    // The year change reads the later half of the rows on a second connection meanwhile, and
    // takes its items and set-offs after its own, in their order.
    using Item = YearItem;
    std::vector<Item> items;
    // Room for every row at once (the largest row number bounds them): no copy as it grows.
    const qint64 maxRow = std::max<qint64>(0, scalar(db, QStringLiteral("SELECT max(rowid) FROM old.Ref")).toLongLong());
    items.reserve(size_t(maxRow));
    QList<QString> names;
    QList<QByteArray> keyTexts;
    YearAdjustedByKey adjusted;
    // Item keys are numbered up from 1, one per item at most: twice the rows bound the keys the
    // array keeps, and so its size.
    adjusted.placedBound = std::min<qint64>(maxRow, qint64(1) << 32) * 2 + 1024;
    // Made once as long as the largest whole-number key asks (one look down the item index), so
    // that it is not grown by doubling, each time with its old and new room held at once.
    {
        const QVariant largest = scalar(db, QStringLiteral("SELECT RefID FROM old.Ref WHERE RefID >= 0 AND RefID < ? "
                                                           "ORDER BY RefID DESC LIMIT 1"),
                                        {double(adjusted.placedBound)});
        if (!largest.isNull())
            adjusted.placed.resize(size_t(std::min(adjusted.placedBound, qint64(largest.toDouble()) + 1)));
    }
    // The receipts with a fine, and the items they set off, seen in the same pass.
    const std::vector<qint64> fined = yearFinedReceipts(db, QStringLiteral("old"));
    QSet<double> finedItems;
    const auto sum = [&adjusted](YearSortKey key, const QList<QByteArray>& texts, double amount, bool credit, bool debit) {
        YearAdjusted* a = adjusted.at(key, texts, true);
        if (credit)
            a->c += amount;
        if (debit)
            a->d += amount;
    };
    {
        const qint64 half = closingFile.isEmpty() ? maxRow : maxRow / 2;
        // Waited for before it goes out of scope, whatever is thrown meanwhile.
        std::future<YearItemsPart> later;
        if (half < maxRow)
            later = std::async(std::launch::async, yearReadItemsAfter, closingFile, half, maxRow, &fined);
        yearReadItems(db, QStringLiteral("old.Ref"), std::numeric_limits<qint64>::min(), half, items, names, keyTexts,
                      [&sum, &fined, &finedItems](const SqlRows& r) {
                          QList<QByteArray> textKey;
                          const YearSortKey key(r, 1, textKey);
                          sum(key, textKey, r.storedAmount(6), r.integer(2) == 1, r.integer(3) == 1);
                          if (const std::optional<double> item = yearFinedOf(r, fined))
                              finedItems.insert(*item);
                      });
        if (later.valid()) {
            const YearItemsPart part = later.get();
            for (const YearSetOff& s : part.setOffs)
                sum(s.key, part.setOffTexts, s.amount, s.credit, s.debit);
            for (double item : part.finedItems)
                finedItems.insert(item);
            const qint32 nameBase = qint32(names.size());
            const qint32 textBase = qint32(keyTexts.size());
            names += part.names;
            keyTexts += part.keyTexts;
            for (Item i : part.items) {
                i.name += nameBase;
                for (YearSortKey* k : {&i.account, &i.ref})
                    if (k->rank == 2)
                        k->text += textBase;
                items.push_back(i);
            }
        }
    }
    QHash<qint64, Amount> drawn = drawnAhead ? drawnAhead() : yearDrawnOf(db, QStringLiteral("old.Ref"));

    // Every item's carried size by the program's own rule; then the items in the order the
    // carried keys are given (by account, then item). The rows of the items carried open that a
    // receipt with a fine set off, for their fines paid (yearCarryFinesPaid).
    std::vector<qint64> setOffRows;
    {
        const YearAdjusted noAdjustment;
        const QString debitSide = QStringLiteral("D"), creditSide = QStringLiteral("C");
        for (Item& i : items) {
            // An item without a key takes the set-offs of key 0.
            const YearAdjusted* a = adjusted.at(i.ref.rank == 0 ? YearSortKey::ofNumber(0) : i.ref, keyTexts, false);
            if (!a)
                a = &noAdjustment;
            const Amount drew = drawn.value(i.rid);
            const auto item = carriedItem({i.refAmount, i.debit ? debitSide : creditSide,
                                           Amount::fromStored(i.debit ? a->c : a->d) + (i.debit ? drew : -drew)});
            i.carried = item ? (isDebit(item->dc) ? item->refAmount.paise() : -item->refAmount.paise()) : 0;
            // An open instalment a receipt with a fine set off: it may have paid of its fine.
            if (i.carried != 0 && !i.draw && i.ref.rank == 1 && finedItems.contains(i.ref.number))
                setOffRows.push_back(i.rid);
        }
    }
    // The set-offs are summed into the sizes: their room goes before the new year is written.
    adjusted = YearAdjustedByKey();
    drawn = QHash<qint64, Amount>();
    // What draw receipts paid on a member's draw number that has no due at all: paid ahead as a
    // whole, carried on the member's last receipt of the number, as [row, signed paise] items
    // written after the others. Read through the draw index (grouped by draw
    // number first), each number's dues looked up there too.
    std::vector<std::pair<qint64, qint64>> paidAhead;  // [row, signed paise]
    {
        SqlRows r(db, QStringLiteral(
            "SELECT g.rid, g.paid FROM (SELECT MAX(rowid) AS rid, SUM(%1) AS paid, AccountID, DrawNo"
            " FROM old.Ref WHERE DrawNo IS NOT NULL AND IFNULL(DrawNo, 0) <> 0 AND Method = 'Adjustment'"
            " AND TransactionType = 'Draw Receipt' GROUP BY DrawNo, AccountID) g"
            " WHERE NOT EXISTS (SELECT 1 FROM old.Ref n WHERE n.DrawNo = g.DrawNo AND n.AccountID = g.AccountID"
            " AND n.Method = 'New Ref') ORDER BY g.AccountID, g.DrawNo").arg(storedAmountSql(QStringLiteral("RefAmount"))));
        while (r.next()) {
            const Amount paid = yearStoredAmount(r, 1);
            if (paid.isZero())
                continue;
            paidAhead.emplace_back(r.integer(0), -paid.paise());
        }
    }
    // The items' places in the order the carried keys are given: by account, then item, equal keys
    // in the table's order. Where both keys of every item are numbers, as the program writes them,
    // the order is worked out on the two numbers and the place alone.
    std::vector<size_t> order(items.size());
    const bool numbersOnly = std::all_of(items.begin(), items.end(), [](const Item& i) { return i.account.rank == 1 && i.ref.rank == 1; });
    if (numbersOnly) {
        struct Placed {
            double account, ref;
            size_t at;
        };
        std::vector<Placed> keys;
        keys.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            keys.push_back({items[i].account.number, items[i].ref.number, i});
        std::sort(keys.begin(), keys.end(), [](const Placed& a, const Placed& b) {
            if (a.account != b.account)
                return a.account < b.account;
            if (a.ref != b.ref)
                return a.ref < b.ref;
            return a.at < b.at;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].at;
    } else {
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&items, &keyTexts](size_t x, size_t y) {
            const Item& a = items[x];
            const Item& b = items[y];
            if (const int c = a.account.compare(b.account, keyTexts))
                return c < 0;
            return a.ref.compare(b.ref, keyTexts) < 0;
        });
    }

    // What the insert needs of each item, in that order; the items read go before the new year's
    // rows are written, so that the two are not held at once.
    struct Placed {
        qint64 rid;
        qint64 carried;
        qint32 name;
        bool ahead;
    };
    std::vector<Placed> placed;
    placed.reserve(order.size());
    for (const size_t at : order) {
        const Item& it = items[at];
        placed.push_back({it.rid, it.carried, it.name, it.advance()});
    }
    std::vector<Item>().swap(items);
    std::vector<size_t>().swap(order);
    keyTexts = QList<QByteArray>();

    // Each carried row's CarriedOrder: its item's place among the closing year's vouchers as that
    // year orders its items (what it carried in first, in their own order, then its vouchers by
    // key), so that every pending list of the new year orders the carried rows, which all share
    // VoucherID 0, case by case as the closing year did. A row the closing year holds no place for
    // (an older version carried it, or brought it in by its update) takes its case's place among
    // that year's carried items as they were made (olderCarriedOrderSql), worked out once here
    // into a table of the moment, after every place the year holds. The closing year's carried
    // rows are read through the voucher index, before the new year's indexes are dropped.
    const QString numbered = QStringLiteral("CASE WHEN typeof(r.CarriedOrder) IN ('integer', 'real') THEN r.CarriedOrder END");
    const bool ordered = columnIn(db, QStringLiteral("old"), QStringLiteral("Ref"), QStringLiteral("CarriedOrder"));
    double highest = 0;
    bool placeless = !ordered;  // a carried row of the closing year holds no place
    if (ordered) {
        // One pass over the closing year's carried rows: the highest place, and whether any holds none.
        SqlRows r(db, QStringLiteral("SELECT IFNULL(MAX(CASE WHEN typeof(CarriedOrder) IN ('integer', 'real') THEN "
                                     "CarriedOrder END), 0), IFNULL(MAX(typeof(CarriedOrder) NOT IN ('integer', 'real') "
                                     "AND IFNULL(OT2, '') <> 'Account' AND Method IN ('New Ref', 'Adjustment')), 0) "
                                     "FROM old.Ref WHERE VoucherID = 0"));
        if (r.next()) {
            highest = r.real(0);
            placeless = r.integer(1) != 0;
        }
    }
    QString ofCarried = ordered ? QStringLiteral("IFNULL(") + numbered + QStringLiteral(", 0)") : QStringLiteral("0");
    exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvOlderOrder"));
    if (const QString older = placeless ? olderCarriedOrderSql(db, QStringLiteral("old")) : QString(); !older.isEmpty()) {
        exec(db, QStringLiteral("CREATE TEMP TABLE hvOlderOrder (RefRow INTEGER PRIMARY KEY, CarriedOrder REAL)"));
        exec(db, QStringLiteral("INSERT INTO temp.hvOlderOrder (RefRow, CarriedOrder) ") + older);
        const QVariant olderHighest = scalar(db, QStringLiteral("SELECT MAX(CarriedOrder) FROM temp.hvOlderOrder"));
        if (!olderHighest.isNull()) {
            highest = std::max(highest, olderHighest.toDouble());
            ofCarried = QStringLiteral("COALESCE((SELECT o.CarriedOrder FROM temp.hvOlderOrder o WHERE o.RefRow = r.rowid), ") +
                        (ordered ? numbered : QStringLiteral("NULL")) + QStringLiteral(", 0)");
        }
    }
    const QString carriedOrder = QStringLiteral("CASE WHEN IFNULL(r.VoucherID, 0) = 0 THEN %1 ELSE %2 + r.VoucherID END")
                                     .arg(ofCarried, QString::number(std::max(0.0, highest), 'f', 0));
    const YearRefIndexes kept = yearDropRefIndexes(db);
    // The rows written below come after every row the new year holds now.
    const qint64 rowsBefore = scalar(db, QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM main.Ref")).toLongLong();
    // Carried keys lie below every key stored and every carried key given before: a key once given
    // to a carried item never names another.
    const qint64 key = std::min(lowerKey(db, QStringLiteral("Ref"), QStringLiteral("RefID")),
                                -issuedKeyMark(db, QString::fromUtf8(kCarriedRefMark)) - 1);
    const qint64 total = qint64(placed.size());
    // The items go in a part at a time, each part a statement, so that the status names the
    // accounts as they are reached and the bar moves. The carried items are numbered in their
    // order in a table of the moment, [row, carried size] each, bound straight into SQLite; a
    // part's statement reads its numbers in order, each one reading its row, and the rows go in as
    // they come, without a sort. An item still open goes in as a "New Ref" of its size and side;
    // what was paid ahead on a draw number goes in as a draw receipt's set-off on that number (a
    // credit of what was paid; its key is its own), as a draw receipt writes it, so that it is set
    // against the number's dues of the new year as it would have been against later dues of the
    // old. Each kind has its statement, so that no item is read more than once for its kind: a run
    // of items of one kind is one statement, the runs in the items' order.
    exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvCarried"));
    exec(db, QStringLiteral("CREATE TEMP TABLE hvCarried (k INTEGER PRIMARY KEY, rid INTEGER, size INTEGER)"));
    const QString insertHead = QStringLiteral(
        "INSERT INTO main.Ref (RefID, RefNo, VoucherID, VchNo, TransactionType, AccountID, AccountName, Method,"
        " RefAmount, DC, DueDate, EntryDate, OT1, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName,"
        " DrawNo, DrawName, CarriedFrom, CarriedOrder)");
    const QString entryDate = QStringLiteral(
        " hv_year_date(CASE WHEN r.EntryDate IS NULL OR r.EntryDate = '' THEN"
        "   CASE WHEN r.\"Date\" = '' THEN NULL ELSE r.\"Date\" END ELSE r.EntryDate END),");
    const QString groupsAndRows = QStringLiteral(
        " r.AccountsGroupID, r.AccountsGroupName, r.UnderGroupID, r.UnderGroupName, r.DrawNo, r.DrawName, r.RefID, ") +
        carriedOrder + QStringLiteral(
        " FROM temp.hvCarried c CROSS JOIN old.Ref r ON r.rowid = c.rid WHERE c.k >= ? AND c.k < ? ORDER BY c.k");
    QSqlQuery insOpen = yearPrepare(db, insertHead + QStringLiteral(
        " SELECT ? - c.k, r.RefNo, 0, 0, r.TransactionType, r.AccountID, r.AccountName, 'New Ref',"
        " abs(c.size) / 100.0, CASE WHEN c.size > 0 THEN 'D' ELSE 'C' END,"
        " hv_year_date(r.DueDate),") + entryDate + QStringLiteral(" r.OT1,") + groupsAndRows);
    QSqlQuery insAhead = yearPrepare(db, insertHead + QStringLiteral(
        " SELECT ? - c.k, r.DrawNo, 0, 0, 'Draw Receipt', r.AccountID, r.AccountName, 'Adjustment',"
        " -c.size / 100.0, 'C', NULL,") + entryDate + QStringLiteral(" NULL,") + groupsAndRows);
    qint64 carried = 0;
    qint64 count = 0;
    bool runAhead = false;
    const qint64 part = std::max<qint64>(1000, total / 50);
    const int parts = int((total + part - 1) / part);
    {
        SqlRows number(db, QStringLiteral("INSERT INTO temp.hvCarried (k, rid, size) VALUES (?, ?, ?)"));
        const auto flush = [&] {
            if (count == 0)
                return;
            yearRun(runAhead ? insAhead : insOpen, {key, carried, carried + count});
            // The numbers of a run are read once: their room goes to the next run's.
            exec(db, QStringLiteral("DELETE FROM temp.hvCarried"));
            carried += count;
            count = 0;
        };
        const auto add = [&](qint64 rid, qint64 size, bool ahead) {
            if (count > 0 && ahead != runAhead)
                flush();
            if (count == 0)
                runAhead = ahead;
            number.restartWith({carried + count, rid, size});
            number.next();
            ++count;
        };
        QString lastName;
        if (parts > 0)
            yearProgress(o, 0, parts);
        for (int p = 0; p < parts; ++p) {
            const qint64 from = p * part, to = std::min(total, (p + 1) * part);
            for (qint64 i = from; i < to; ++i) {
                const Placed& it = placed[size_t(i)];
                const QString& name = names.at(it.name);
                if (i == 0 || name != lastName)
                    yearStatus(o, QStringLiteral("Bill By Bill Account Update : ") + name);
                lastName = name;
                if (it.carried != 0)
                    add(it.rid, it.carried, it.ahead);
            }
            flush();
            yearProgress(o, p + 1, parts);
        }
        for (const auto& [rid, paid] : paidAhead)
            add(rid, paid, true);
        flush();
    }
    insOpen.finish();
    insAhead.finish();
    exec(db, QStringLiteral("DROP TABLE temp.hvCarried"));
    exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvOlderOrder"));
    std::vector<Placed>().swap(placed);
    std::vector<std::pair<qint64, qint64>>().swap(paidAhead);
    names = QList<QString>();
    if (carried > 0)
        markIssuedKey(db, QString::fromUtf8(kCarriedRefMark), -(key - carried + 1));
    yearCarryFinesPaid(db, rowsBefore, setOffRows);
    // The indexes are made again with a smaller page cache, which bounds the sorts that make them
    // and lets the pages just written go to the file, and the carry goes on with it: the new
    // year's references are written, and what follows reads them once through. The room the
    // items and the sorts leave in the heap is handed back before the carry goes on.
    if (scalar(db, QStringLiteral("PRAGMA main.cache_size")).toLongLong() < -kYearLaterCacheKiB)
        exec(db, QStringLiteral("PRAGMA main.cache_size = -%1").arg(kYearLaterCacheKiB));
    yearRestoreRefIndexes(db, kept);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    if (parts > 0)
        yearProgress(o, 0, 0);
    return int(carried);
}

void (*yearStepHook)(const char*) = nullptr;
void yearStep(const char* step) {
    if (yearStepHook)
        yearStepHook(step);
}

}  // namespace

OpeningColumns openingColumns(Amount balance) {
    if (balance.sign() > 0)
        return {balance, QStringLiteral("D"), balance, balance};
    return {-balance, QStringLiteral("C"), balance, balance};
}

std::optional<CarriedItem> carriedItem(const OpenItem& item) {
    const Amount pending = item.refAmount - item.adjustedOtherSide;
    if (pending.isZero())
        return std::nullopt;
    const bool debit = isDebit(item.dc);
    if (pending.sign() > 0)
        return CarriedItem{pending, debit ? QStringLiteral("D") : QStringLiteral("C")};
    return CarriedItem{-pending, debit ? QStringLiteral("C") : QStringLiteral("D")};
}

ClosingYear readClosingYear(const QString& folder) {
    const QString file = yearCompanyFile(folder);
    if (!QFileInfo(file).isFile())
        yearFail(QStringLiteral("No company database in %1").arg(folder));
    const QString conn = Db::uniqueName(QStringLiteral("ClosingYear"));
    ClosingYear y;
    y.folder = QDir::cleanPath(folder);
    try {
        QSqlDatabase db = Db::open(conn, file, true);
        y.companyName = firstRow(db, QStringLiteral("SELECT CompanyName FROM Company LIMIT 1")).value(QStringLiteral("CompanyName")).toString();
        const QVariantMap fy = firstRow(db, QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
        y.start = dateFromIso(fy.value(QStringLiteral("StartDate")));
        y.end = dateFromIso(fy.value(QStringLiteral("EndDate")));
    } catch (...) {
        Db::close(conn);
        throw;
    }
    Db::close(conn);
    return y;
}

QDate proposedNewYearDate(const QDate& closing) { return closing.isValid() ? closing.addYears(1) : QDate(); }

QString newYearDatesRefusal(const ClosingYear& closing, const QDate& start, const QDate& end) {
    if (!start.isValid() || !end.isValid() || end <= start)
        return QStringLiteral("The new financial year must end after it starts.");
    if (closing.end.isValid() && start <= closing.end)
        return QStringLiteral("The new financial year must start after the closing year ends (%1).").arg(formatDate(closing.end));
    return {};
}

int nextYearCompanyId(const QString& dataPath) { return nextCompanyId(dataPath); }

QVector<CompanyListEntry> nextYearsAmong(const QVector<CompanyListEntry>& scanned, const QString& closingFolder) {
    QVector<CompanyListEntry> out;
    for (const CompanyListEntry& e : scanned)
        if (sameFolder(e.previousYearFolder, closingFolder) && !sameFolder(e.path, closingFolder))
            out << e;
    return out;
}

QVector<CompanyListEntry> existingNextYears(const QString& closingFolder, const QString& dataPathText) {
    // The scan's helpers hand their heaps back as they end: the year change's peak would stand on
    // top of what they kept.
    const Db::HeapHandsBackTop handBack;
    return nextYearsAmong(ScanCompanies(dataPathText), closingFolder);
}

QString nextYearExistsQuestion(const QVector<CompanyListEntry>& existing) {
    QStringList lines;
    lines << (existing.size() == 1 ? QStringLiteral("The next financial year of this company has been made already:")
                                   : QStringLiteral("The next financial year of this company has been made %1 times already:")
                                         .arg(existing.size()));
    for (const CompanyListEntry& e : existing)
        lines << QStringLiteral("%1, %2, in %3").arg(e.listedName(), e.fyText(), e.path);
    lines << QString()
          << QStringLiteral("Another copy splits the new year's work: entries typed into one copy are not in the others.")
          << QStringLiteral("Make one more copy of the next financial year?");
    return lines.join(QLatin1Char('\r'));
}

QString resultNotBroughtText(ResultAccountState state, const QString& holder, ResultNotBrought when) {
    const QString name = QString::fromUtf8(kResultAccountName);
    QString why;
    if (state == ResultAccountState::NameTaken)
        why = QStringLiteral("the account \"%1\" of the company bears that name").arg(holder);
    else if (!holder.isEmpty())
        why = QStringLiteral("the account \"%1\" holds its key (%2)").arg(holder).arg(kResultAccountId);
    else
        why = QStringLiteral("ledger lines of an account no longer held name its key (%1)").arg(kResultAccountId);
    if (when == ResultNotBrought::NewYear)
        return QStringLiteral("The closing year's net result is brought forward nowhere: the new year cannot be given the "
                              "account \"%1\" that takes it, for %2. The new year's trial balance shows it as a difference "
                              "in the opening balances. Rename that account in the new year (Account master): the next "
                              "opening of the new year makes the account and brings the result into it (while the closing "
                              "year stays as it is; once it has changed, the update from the previous year does).")
            .arg(name, why);
    return QStringLiteral("The previous year's net result is brought forward nowhere: this year cannot be given the account "
                          "\"%1\" that takes it, for %2. Rename that account (Account master), open the company again, "
                          "then update from the previous year again.")
        .arg(name, why);
}

QString resultBroughtText(Amount result, Amount opening, const QString& accountName) {
    const QString what = result.isZero() ? QStringLiteral("The previous year has no net profit or loss")
                         : result.sign() < 0
                             ? QStringLiteral("The previous year's net profit of %1 is brought forward").arg((-result).format00())
                             : QStringLiteral("The previous year's net loss of %1 is brought forward").arg(result.format00());
    // The balance text ends with its own point ("300.00 Cr.").
    return QStringLiteral("%1: %2 opens at %3").arg(what, accountName, opening.balanceText());
}

QString yearChangeStatusSwitching() { return QStringLiteral("Switching to New Financial Year"); }
QString yearChangeStatusChecking() { return QStringLiteral("Checking Database"); }
QString yearChangeStatusMasters() { return QStringLiteral("Checking New Masters"); }

void setYearChangeStepHook(void (*hook)(const char* step)) { yearStepHook = hook; }

YearChangeResult ChangeFinancialYear(const YearChangeRequest& request, const YearChangeObserver& observer) {
    const ClosingYear closing = readClosingYear(request.oldFolder);
    const QString refusal = newYearDatesRefusal(closing, request.start, request.end);
    if (!refusal.isEmpty())
        yearFail(refusal);
    const QString data = QDir::cleanPath(request.dataPath);
    if (!QFileInfo(data).isDir())
        yearFail(QStringLiteral("The data path %1 does not exist.").arg(data));
    SettleCompanyBuilds(data);

    // The closing year's own Company row gives the company-list row its details.
    QVariantMap company;
    {
        const QString conn = Db::uniqueName(QStringLiteral("ClosingYear"));
        try {
            company = firstRow(Db::open(conn, yearCompanyFile(closing.folder), true), QStringLiteral("SELECT * FROM Company LIMIT 1"));
        } catch (...) {
            Db::close(conn);
            throw;
        }
        Db::close(conn);
    }

    YearChangeResult result;
    result.companyId = issueCompanyId(data);
    const QString name = QStringLiteral("Data ") + QString::number(result.companyId);
    result.folder = data + QLatin1Char('/') + name;
    if (!QDir(data).mkdir(name))
        yearFail(QStringLiteral("The folder %1 cannot be made.").arg(result.folder));
    const QString building = result.folder + QLatin1Char('/') + QString::fromUtf8(kYearBuildingFile);
    const QString conn = Db::uniqueName(QStringLiteral("NewYear"));
    bool listed = false;
    // The carry's blocks, many of them read on threads of their own, go back to the system as they
    // are freed, and what the carry held (a few hundred MB of a big year) is handed back at the end.
    const Db::HeapHandsBackTop handBack;
    try {
        // Held until the new year is in place: a start-up meanwhile leaves the build alone.
        const CompanyBuildLock lock(building);
        {
            QSqlDatabase db = Db::open(conn, building);
            // The build is synced to the disk as a whole before anything names it (below); a
            // build cut short is thrown away. Its pages need no sync of their own meanwhile.
            exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
            // Nor does it go through the log: its pages are written into the file once, not into
            // the log and then copied from there, and what a failed statement undoes is kept in
            // memory. The file takes its log back once whole (below), as every company file has it.
            exec(db, QStringLiteral("PRAGMA main.journal_mode = MEMORY"));
            exec(db, QStringLiteral("ATTACH DATABASE ? AS old"), {yearCompanyFile(closing.folder)});
            // The carry sorts and joins a few hundred thousand items: in memory, not in files.
            exec(db, QStringLiteral("PRAGMA temp_store = MEMORY"));
            // 16 MB of the new year's pages held: the rest go to the file as they fill (it is
            // written without a log and synced once); more held took memory and saved no time.
            exec(db, QStringLiteral("PRAGMA cache_size = -16384"));
            // The closing year is read once through, in table order: 8 MB of its pages held, not the file.
            exec(db, QStringLiteral("PRAGMA old.cache_size = -8192"));
            // The file the second thread writes the bank lines into: beside the build, named after
            // it, so that a build cut short goes with it.
            const QString linesFile = building + QStringLiteral("-lines");
            // The highest account copied below: the closing year's highest.
            const qint64 bound = scalar(db, QStringLiteral("SELECT IFNULL(MAX(AccountID), 0) FROM old.Account")).toLongLong();
            std::promise<YearAheadFirst> first;
            std::future<YearAheadFirst> firstAhead = first.get_future();
            std::promise<YearCaseVouchers> casesRead;
            std::future<YearCaseVouchers> casesAhead = casesRead.get_future();
            // Waited for before it goes out of scope, whatever is thrown meanwhile.
            std::future<YearCarryAhead> ahead =
                std::async(std::launch::async, yearReadAhead, yearCompanyFile(closing.folder), &first, &casesRead,
                           linesFile, bound, schema::companyTableStatements(QStringLiteral("CarriedBankLine")));
            {
                // One transaction from the empty file to the whole new year.
                Transaction tx(db);
                yearStatus(observer, yearChangeStatusSwitching());
                schema::createCompanyDatabase(db);
                yearStatus(observer, yearChangeStatusChecking());
                schema::UpdateDatabaseSchema(db);
                for (const char* table : kYearMasterTables)
                    yearCopyTable(db, QString::fromUtf8(table));
                yearKeepAccountStamps(db);
                // The account of the results brought forward: the closing year's, or added here
                // when that year holds none (a year no opening by this version has brought up).
                const ResultAccountState resultAccount = addResultAccount(db);
                const bool resultAccountHere =
                    resultAccount == ResultAccountState::Held || resultAccount == ResultAccountState::Added;
                if (!resultAccountHere)
                    result.resultNotCarried = resultNotBroughtText(resultAccount, resultAccountBlocker(db, resultAccount),
                                                                   ResultNotBrought::NewYear);
                recordCarriedMemberships(db);
                yearStatus(observer, yearChangeStatusMasters());
                exec(db, QStringLiteral("UPDATE main.Company SET OM1=?"), {closing.folder});
                exec(db, QStringLiteral("UPDATE main.FinancialYear SET StartDate=?, EndDate=?"),
                     {isoDate(request.start), isoDate(request.end)});
                // The closing year's items are read first, while the second thread reads its
                // accounts; then the balances go in, then the items, as the status tells them.
                YearAheadFirst read;
                bool balanced = false;
                const auto balances = [&] {
                    read = firstAhead.get();
                    result.accountsCarried = yearCarryBalances(db, observer, read.accounts, resultAccountHere);
                    balanced = true;
                };
                result.itemsCarried = yearCarryItems(
                    db, observer,
                    [&] {
                        balances();
                        return std::move(read.drawn);
                    },
                    yearCompanyFile(closing.folder));
                if (!balanced)
                    balances();
                {
                    // Written while the second thread goes on with the bank lines.
                    const YearCaseVouchers cases = casesAhead.get();
                    yearCarryCaseContext(db, &cases);
                }
                YearCarryAhead carry = ahead.get();
                // The running loans, waiting bank lines and draw months go into the new year's own
                // file with the highest account copied: the new year never reads the closing
                // year's file for them.
                carry.linesSchema = QStringLiteral("lines");
                exec(db, QStringLiteral("ATTACH DATABASE ? AS lines"), {carry.linesFile});
                const qint64 copied =
                    scalar(db, QStringLiteral("SELECT IFNULL(MAX(AccountID), 0) FROM main.Account")).toLongLong();
                const YearCarryCounts carried = writeYearCarry(db, QStringLiteral("old"), yearCompanyFile(closing.folder),
                                                               closing.folder, copied, &carry);
                // The groups copied, as the accounts: a group key up to it is one group in both years.
                exec(db, QStringLiteral("UPDATE main.YearCarry SET HighestGroupID = (SELECT IFNULL(MAX(AccountsGroupID), 0) "
                                        "FROM main.AccountsGroup), ResultCarried = ?"),
                     {resultAccountHere ? QVariant(1) : QVariant()});
                if (!carried.complete)
                    result.carryMissing = carried.missing;
                // The winners of the years before under the names their accounts have now.
                nameCarriedWinners(db, copied);
                yearResetKeptSums(db);
                tx.commit();
            }
            exec(db, QStringLiteral("PRAGMA main.journal_mode = WAL"));
            exec(db, QStringLiteral("DETACH DATABASE old"));
            exec(db, QStringLiteral("DETACH DATABASE lines"));
            QFile::remove(linesFile);
        }
        // Closing the last connection folds the log into the file: the build is whole in the
        // file alone, and on the disk before the row that names it is committed.
        Db::close(conn);
        SyncToDisk(building);
        yearStep("built");

        // The new year becomes visible in two steps, each final: the company-list row, naming a
        // folder whose company file only the move below makes; then the move. A kill before the
        // row leaves a build no row names, which the next start or year change removes; a kill
        // after it leaves a whole build its row names, which the next start moves into place.
        // An empty value is written as an empty text, never as nothing.
        auto str = [&](const char* col) {
            QString v = company.value(QString::fromUtf8(col)).toString();
            return v.isNull() ? QStringLiteral("") : v;
        };
        {
            Transaction listTx(QString::fromUtf8(CompanyListDb));
            insertRow(CompanyListDb, QStringLiteral("Company"),
                      {{QStringLiteral("CompanyID"), result.companyId},
                       {QStringLiteral("CompanyName"), str("CompanyName")},
                       {QStringLiteral("address"), str("address")},
                       {QStringLiteral("address2"), str("address2")},
                       {QStringLiteral("city"), str("city")},
                       {QStringLiteral("phone"), str("phone")},
                       {QStringLiteral("mobile"), str("mobile")},
                       {QStringLiteral("Email"), str("Email")},
                       {QStringLiteral("Website"), str("Website")},
                       {QStringLiteral("path"), result.folder},
                       {QStringLiteral("StartDate"), formatDate(request.start)},
                       {QStringLiteral("EndDate"), formatDate(request.end)}});
            listTx.commit();
        }
        listed = true;
        yearStep("listed");
        if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(yearCompanyFile(result.folder)).constData()) != 0)
            yearFail(QStringLiteral("The new year's database cannot be put in place in %1.").arg(result.folder));
        SyncToDisk(result.folder);
        yearStep("moved");
    } catch (...) {
        Db::close(conn);
        bool rowGone = !listed;
        if (listed)
            try {
                Transaction undo(QString::fromUtf8(CompanyListDb));
                exec(CompanyListDb, QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"), {result.companyId});
                undo.commit();
                rowGone = true;
            } catch (const std::exception&) {
                // The row stays with its whole build, which the next start moves into place.
            }
        if (rowGone)
            QDir(result.folder).removeRecursively();
        throw;
    }
    // The closing year has one more later year now.
    forgetLaterYears();
    return result;
}

namespace {

// The rule the update moves this year's set-offs by, as its message states it before the moves.
QString rcMoveRuleText() {
    return QStringLiteral("Receipts of this year set against what the previous year no longer carries were moved, the "
                          "latest receipt first (by its date, then as entered), to the open instalments of their own "
                          "case, the earliest first:");
}

// A row the carry wrote (VoucherID 0), as the update from the previous year matches it.
struct RcRow {
    qint64 rid = 0;
    qint64 refId = 0;
    bool adjustment = false;  // what a member paid ahead on a draw number
    QVariant from;            // CarriedFrom: the closing year's key of the item
    qint64 account = 0;
    QString caseNo, kind, name;
    double refNo = 0, draw = 0;
    QDate due;
    qint64 paise = 0;  // the carried size
    bool debit = true;
};

// The rows of main.Ref the carry writes: VoucherID 0, but for this year's own opening bills.
const QString kRcCarried = QStringLiteral("VoucherID = 0 AND IFNULL(OT2, '') <> 'Account' AND Method IN ('New Ref', 'Adjustment')");

QVector<RcRow> rcRows(const QSqlDatabase& db, const QString& where, const QVariantList& params) {
    QVector<RcRow> out;
    SqlRows r(db, QStringLiteral("SELECT rowid, RefID, Method = 'Adjustment', CarriedFrom, AccountID, IFNULL(OT1, ''),"
                                 " IFNULL(TransactionType, ''), RefNo, IFNULL(DrawNo, 0), DueDate, RefAmount, DC = 'D',"
                                 " IFNULL(AccountName, '') FROM main.Ref WHERE ") +
                  kRcCarried + QStringLiteral(" AND ") + where + QStringLiteral(" ORDER BY rowid"),
              params);
    while (r.next())
        out.push_back({r.integer(0), r.integer(1), r.integer(2) == 1, r.value(3), r.integer(4), r.text(5), r.text(6),
                       r.text(12), r.real(7), r.real(8), dateFromIso(r.value(9)), r.amount(10).paise(), r.integer(11) == 1});
    return out;
}

QString rcNumber(double n) { return QString::number(n, 'g', 15); }

// What names a carried row across the update: the closing year's item with what it is there (a
// row written by this version: its key there, and its party, case number, kind and draw number, so
// that a key the closing year gives again, put back from a backup, never hands one party's item and
// the receipts set against it to another), the item's party, case, instalment, kind and draw number
// (a row of an older version), or for what was paid ahead the member's draw number.
QString rcFromKey(const RcRow& r) {
    return QStringLiteral("F|%1|%2|%3|%4|%5")
        .arg(rcNumber(r.from.toDouble()))
        .arg(r.account)
        .arg(r.caseNo.trimmed().toLower(), r.kind.toLower(), rcNumber(r.draw));
}
QString rcLegacyKey(const RcRow& r) {
    return QStringLiteral("L|%1|%2|%3|%4|%5").arg(r.account).arg(r.caseNo, rcNumber(r.refNo), rcNumber(r.draw), r.kind.toLower());
}
QString rcAheadKey(const RcRow& r) { return QStringLiteral("A|%1|%2").arg(r.account).arg(rcNumber(r.refNo)); }

// The instalments of one case number, kind and party (or one draw number) that a set-off may move
// between; two cases of one number are told apart by rcCaseOf.
QString rcCaseKey(const RcRow& r) {
    if (r.caseNo.isEmpty() && r.draw == 0)
        return QString();
    return QStringLiteral("%1|%2|%3|%4|%5").arg(r.account).arg(r.caseNo.toLower(), r.kind.toLower(), rcNumber(r.draw)).arg(r.debit);
}

QString rcItemText(const RcRow& r) {
    QString t;
    if (!r.caseNo.isEmpty())
        t = QStringLiteral("instalment %1 of case %2").arg(rcNumber(r.refNo), r.caseNo);
    else if (r.draw != 0)
        t = QStringLiteral("draw no. %1 due %2").arg(rcNumber(r.draw), formatDate(r.due));
    else
        t = QStringLiteral("bill %1").arg(rcNumber(r.refNo));
    return t + QStringLiteral(" of ") + r.name;
}

// The case a carried instalment belongs to, as the closing year (attached as old) tells it, so that
// two open cases of one number, kind and party are never taken for one: the case voucher of the
// item it was carried from there ("V" and its key), or, for an item the closing year carried in
// itself, that year's one carried case of the number ("C"). An item the closing year no longer
// holds at all belongs to no case here ("X"); a row of an older version, which does not name its
// item, to whichever case of the number is open ("?"). Empty for an item of no case (a draw due
// is one with the other dues of its draw number, a bill alone).
class RcCaseOf {
public:
    explicit RcCaseOf(const QSqlDatabase& db)
        : find(db, QStringLiteral("SELECT VoucherID FROM old.Ref WHERE RefID = ? AND Method = 'New Ref' AND "
                                  "AccountID = ? ORDER BY rowid LIMIT 1")) {}
    QString operator()(const RcRow& r) {
        if (r.caseNo.isEmpty())
            return QString();
        if (r.from.isNull())
            return QStringLiteral("?");
        const auto it = known.constFind(r.rid);
        if (it != known.constEnd())
            return *it;
        find.restartWith({r.from, r.account});
        QString c;
        if (!find.next())
            c = QStringLiteral("X") + rcNumber(r.from.toDouble());
        else if (find.isNull(0) || find.real(0) == 0)
            c = QStringLiteral("C");
        else
            c = QStringLiteral("V") + rcNumber(find.real(0));
        known.insert(r.rid, c);
        return c;
    }

private:
    SqlRows find;
    QHash<qint64, QString> known;  // by row
};

// This year's set-offs against the carried items: each kept on its item while the item carries
// enough; what an item no longer carries (settled in the closing year since, or carried for less) is
// taken off the latest set-offs first (the latest receipt date, and of one date the one entered
// last), so that the earlier receipts keep the instalments they paid, and goes to the open
// instalments of the same case in instalment order, the earliest first, as a receipt entered now is
// spread. A set-off split keeps the rest on its item: its parts add up to it to the paisa.
void rcMoveSetOffs(const QSqlDatabase& db, const QHash<qint64, RcRow>& gone, QStringList* notes) {
    QHash<qint64, RcRow> items;
    QHash<QString, QVector<qint64>> byCase;
    for (const RcRow& r : rcRows(db, QStringLiteral("Method = 'New Ref'"), {})) {
        items.insert(r.refId, r);
        const QString c = rcCaseKey(r);
        if (!c.isEmpty())
            byCase[c] << r.refId;
    }
    for (QVector<qint64>& ids : byCase)
        std::sort(ids.begin(), ids.end(), [&items](qint64 a, qint64 b) {
            const RcRow& x = items[a];
            const RcRow& y = items[b];
            if (x.refNo != y.refNo)
                return x.refNo < y.refNo;
            if (x.due != y.due)
                return x.due < y.due;
            return x.rid < y.rid;
        });
    struct SetOff {
        qint64 rid, refId, paise;
        QString kind;
        double vchNo;
        QDate date;
        double voucher;  // the receipt's key, which it keeps when saved again (its rows do not)
    };
    QVector<SetOff> setOffs;
    QHash<qint64, qint64> received;
    {
        SqlRows r(db, QStringLiteral("SELECT rowid, RefID, RefAmount, IFNULL(TransactionType, ''), IFNULL(VchNo, 0), EntryDate,"
                                     " VoucherID FROM main.Ref WHERE Method = 'Adjustment' AND IFNULL(VoucherID, 0) <> 0 AND"
                                     " RefID < 0 ORDER BY rowid"));
        while (r.next()) {
            const qint64 refId = r.integer(1);
            if (!items.contains(refId) && !gone.contains(refId))
                continue;
            setOffs.push_back(
                {r.integer(0), refId, r.amount(2).paise(), r.text(3), r.real(4), dateFromIso(r.value(5)), r.real(6)});
            received[refId] += setOffs.back().paise;
        }
    }
    // What each item has room for, and what is over on each item.
    QHash<qint64, qint64> over;
    for (auto it = received.cbegin(); it != received.cend(); ++it) {
        const qint64 carried = items.contains(it.key()) ? items.value(it.key()).paise : 0;
        if (it.value() > carried)
            over.insert(it.key(), it.value() - carried);
    }
    if (over.isEmpty())
        return;
    const auto room = [&](qint64 refId) { return items.value(refId).paise - received.value(refId); };
    // The latest set-off first: by receipt date, then by the order the receipts were entered, which
    // their keys keep (a receipt saved again keeps its key, where its rows are written anew), then
    // by the order of one receipt's rows. A set-off without a date counts as the earliest.
    std::stable_sort(setOffs.begin(), setOffs.end(), [](const SetOff& a, const SetOff& b) {
        if (a.date != b.date)
            return a.date > b.date;
        if (a.voucher != b.voucher)
            return a.voucher > b.voucher;
        return a.rid > b.rid;
    });
    RcCaseOf caseOf(db);

    SqlRows setRow(db, QStringLiteral("UPDATE main.Ref SET RefID = ?, RefNo = ?, DueDate = ?, RefAmount = ?, ON1 = ? WHERE rowid = ?"));
    SqlRows keepRow(db, QStringLiteral("UPDATE main.Ref SET RefAmount = ?, ON1 = ? WHERE rowid = ?"));
    SqlRows copyRow(db, QStringLiteral("INSERT INTO main.Ref SELECT * FROM main.Ref WHERE rowid = ?"));
    QStringList refused;
    for (const SetOff& s : std::as_const(setOffs)) {
        qint64& left = over[s.refId];
        if (left <= 0)
            continue;
        const qint64 moving = std::min(left, s.paise);
        const RcRow from = items.contains(s.refId) ? items.value(s.refId) : gone.value(s.refId);
        // Where it goes: the open instalments of its own case, in their order. Of an item that
        // does not name its case, the case of its number, while only one is open.
        const QVector<qint64> ofNumber = byCase.value(rcCaseKey(from));
        QString ownCase = caseOf(from);
        if (ownCase == QLatin1String("?")) {
            QSet<QString> cases;
            for (qint64 target : ofNumber)
                if (target != s.refId && room(target) > 0)
                    cases.insert(caseOf(items[target]));
            ownCase = cases.size() == 1 ? *cases.cbegin() : QStringLiteral("?");
        }
        QVector<std::pair<qint64, qint64>> pieces;  // [item, paise]
        qint64 toPlace = moving;
        for (qint64 target : ofNumber) {
            if (toPlace == 0)
                break;
            if (target == s.refId)
                continue;
            const qint64 free = room(target);
            if (free <= 0 || caseOf(items[target]) != ownCase)
                continue;
            const qint64 take = std::min(free, toPlace);
            pieces.push_back({target, take});
            toPlace -= take;
        }
        const QString receipt = QStringLiteral("%1 No. %2 of %3").arg(s.kind.isEmpty() ? QStringLiteral("Receipt") : s.kind,
                                                                      rcNumber(s.vchNo), formatDate(s.date));
        const QString why = items.contains(s.refId) ? QStringLiteral("for which the previous year now carries less")
                                                    : QStringLiteral("which the previous year has since settled");
        if (toPlace > 0) {
            refused << QStringLiteral("%1: %2 set against %3, %4.")
                           .arg(receipt, Amount::fromPaise(moving).format00(), rcItemText(from), why);
            continue;
        }
        left -= moving;
        received[s.refId] -= moving;
        QStringList to;
        const qint64 kept = s.paise - moving;
        for (int p = 0; p < pieces.size(); ++p) {
            const auto& [target, paise] = pieces.at(p);
            const RcRow& t = items[target];
            received[target] += paise;
            qint64 row = s.rid;
            if (kept > 0 || p > 0) {
                copyRow.restartWith({s.rid});
                copyRow.next();
                row = scalar(db, QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
            }
            const double amount = double(paise) / 100.0;
            setRow.restartWith({t.refId, t.refNo, t.due.isValid() ? QVariant(isoDate(t.due)) : QVariant(), amount, amount, row});
            setRow.next();
            to << QStringLiteral("%1 (%2)").arg(rcItemText(t), Amount::fromPaise(paise).format00());
        }
        if (kept > 0) {
            const double amount = double(kept) / 100.0;
            keepRow.restartWith({amount, amount, s.rid});
            keepRow.next();
        }
        if (notes) {
            if (notes->isEmpty())
                *notes << rcMoveRuleText();
            *notes << QStringLiteral("%1: %2 set against %3, %4, is now set against %5.")
                          .arg(receipt, Amount::fromPaise(moving).format00(), rcItemText(from), why,
                               to.join(QStringLiteral(", ")));
        }
    }
    if (!refused.isEmpty())
        throw MasterRefusal(QStringLiteral("These receipts of this year are set against instalments that the previous "
                                           "year has since settled, and what is still open of their own case cannot "
                                           "take them:\n") +
                            refused.join(QLatin1Char('\n')) +
                            QStringLiteral("\nChange or delete these receipts first, then update again. Nothing was changed."));
}

}  // namespace

int recarryOpenItems(const QSqlDatabase& db, qint64 bound, QStringList* notes, const QSet<qint64>& apart,
                     const QSet<qint64>& notBrought) {
    // The rows carried before, and the last row of the table: the carry below writes after it.
    const QVector<RcRow> before = rcRows(db, QStringLiteral("1 = 1"), {});
    const qint64 lastRow = scalar(db, QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM main.Ref")).toLongLong();
    yearCarryItems(db, YearChangeObserver{});
    // An account made in the closing year after the change, or gone from this year, has no
    // partner here; one deleted here is named. One the update could not bring was never here: the
    // update names it, with why, where it is not brought.
    QStringList deleted;
    {
        SqlRows r(db, QStringLiteral("SELECT DISTINCT AccountName FROM main.Ref WHERE rowid > ? AND VoucherID = 0 AND "
                                     "AccountID <= ? AND AccountID NOT IN (SELECT AccountID FROM main.Account) AND "
                                     "AccountID NOT IN (SELECT value FROM json_each(?)) ORDER BY AccountName"),
                  {lastRow, bound, accountKeyList(notBrought)});
        while (r.next())
            deleted << r.text(0);
    }
    exec(db, QStringLiteral("DELETE FROM main.Ref WHERE rowid > ? AND VoucherID = 0 AND (AccountID > ? OR AccountID NOT IN "
                            "(SELECT AccountID FROM main.Account) OR AccountID IN (SELECT value FROM json_each(?)))"),
         {lastRow, bound, accountKeyList(apart)});
    // A carried row names its account as this year does: a rename in either year since the change
    // leaves the closing year's copies of the name and groups behind.
    exec(db, QStringLiteral("UPDATE main.Ref SET (AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, "
                            "UnderGroupName) = (a.AccountName, a.AccountsGroupID, a.AccountsGroupName, a.UnderGroupID, "
                            "a.UnderGroupName) FROM main.Account a WHERE a.AccountID = Ref.AccountID AND Ref.rowid > ? "
                            "AND Ref.VoucherID = 0 AND (Ref.AccountName IS NOT a.AccountName COLLATE BINARY OR "
                            "Ref.AccountsGroupID IS NOT a.AccountsGroupID OR Ref.AccountsGroupName IS NOT a.AccountsGroupName "
                            "COLLATE BINARY OR Ref.UnderGroupID IS NOT a.UnderGroupID OR Ref.UnderGroupName IS NOT "
                            "a.UnderGroupName COLLATE BINARY)"),
         {lastRow});
    const QVector<RcRow> fresh = rcRows(db, QStringLiteral("rowid > ?"), {lastRow});

    // Each row carried before finds the row now carried for the same item.
    QHash<QString, QVector<int>> freshBy;
    for (int i = 0; i < fresh.size(); ++i) {
        const RcRow& f = fresh.at(i);
        if (f.adjustment) {
            freshBy[rcAheadKey(f)] << i;
        } else {
            freshBy[rcFromKey(f)] << i;
            freshBy[rcLegacyKey(f)] << i;
        }
    }
    QVector<bool> used(fresh.size(), false);
    QVector<int> match(before.size(), -1);
    const auto take = [&](int b, const QString& key) {
        for (int f : freshBy.value(key))
            if (!used.at(f)) {
                used[f] = true;
                match[b] = f;
                return;
            }
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int b = 0; b < before.size(); ++b) {
            const RcRow& r = before.at(b);
            if (r.adjustment) {
                if (pass == 0)
                    take(b, rcAheadKey(r));
            } else if (!r.from.isNull()) {
                if (pass == 0)
                    take(b, rcFromKey(r));
            } else if (pass == 1) {
                take(b, rcLegacyKey(r));
            }
        }

    // Changed in place under its own key; the fresh row goes.
    SqlRows change(db, QStringLiteral(
        "UPDATE main.Ref SET (RefNo, VchNo, TransactionType, AccountID, AccountName, Method, RefAmount, DC, DueDate,"
        " EntryDate, OT1, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName, DrawNo, DrawName, CarriedFrom,"
        " CarriedOrder, CarriedFinePaid) = (SELECT RefNo, VchNo, TransactionType, AccountID, AccountName, Method, RefAmount,"
        " DC, DueDate, EntryDate, OT1, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName, DrawNo, DrawName,"
        " CarriedFrom, CarriedOrder, CarriedFinePaid FROM main.Ref n"
        " WHERE n.rowid = ?) WHERE rowid = ?"));
    SqlRows drop(db, QStringLiteral("DELETE FROM main.Ref WHERE rowid = ?"));
    QHash<qint64, RcRow> gone;
    for (int b = 0; b < before.size(); ++b) {
        if (match.at(b) < 0) {
            gone.insert(before.at(b).refId, before.at(b));
            continue;
        }
        change.restartWith({fresh.at(match.at(b)).rid, before.at(b).rid});
        change.next();
        drop.restartWith({fresh.at(match.at(b)).rid});
        drop.next();
    }
    // An item no longer carried goes; this year's set-offs against it move first.
    for (const RcRow& g : gone) {
        drop.restartWith({g.rid});
        drop.next();
    }
    if (notes && !deleted.isEmpty())
        *notes << QStringLiteral("Open items of the previous year of accounts deleted in this year are not carried: %1.")
                      .arg(deleted.join(QStringLiteral(", ")));
    QStringList moved;
    rcMoveSetOffs(db, gone, notes ? &moved : nullptr);
    if (notes)
        *notes += moved;

    exec(db, QStringLiteral("DELETE FROM main.CarriedCase"));
    exec(db, QStringLiteral("DELETE FROM main.CarriedCaseNumber"));
    yearCarryCaseContext(db);
    // The draw memberships the dues are posted for and received against.
    const QStringList memberships = recarryMemberships(db, bound, apart);
    if (notes)
        *notes += memberships;
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM main.Ref WHERE ") + kRcCarried).toInt();
}

}  // namespace hv
