#pragma once
// Database access: named SQLite connections, bound-parameter queries, a transaction scope
// and key allocation. Every statement that carries a typed or stored value binds it.
#include <QByteArrayView>
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace hv {

// The handles of the program: one current company database and the shared ones.
inline constexpr const char* CompanyDb = "CompanyDb";
inline constexpr const char* CompanyListDb = "CompanyListDb";
inline constexpr const char* PackageDb = "PackageDb";
inline constexpr const char* SmsDb = "SmsDb";
inline constexpr const char* DbInfoDb = "DbInfoDb";
inline constexpr const char* WaDb = "WaDb";

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql, int number = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_number(number) {}
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    int number() const { return m_number; }

private:
    QString m_message;
    QString m_sql;
    int m_number;
};

namespace Db {
// Opens (or re-opens) the named connection on a SQLite file. The file is created when missing
// unless readOnly is set. Throws DbError when the file cannot be opened.
QSqlDatabase open(const QString& connection, const QString& file, bool readOnly = false);
// The named connection; an invalid QSqlDatabase when it is not open.
QSqlDatabase get(const QString& connection);
bool isOpen(const QString& connection);
void close(const QString& connection);
// The file behind a connection.
QString fileOf(const QString& connection);
// A connection name no one else uses (for read-only scans of other files).
QString uniqueName(const QString& prefix);

// While one lives, every arena of the heap hands the freed room at its top back to the system at
// once, as the heap does by default, instead of keeping 16 MiB of it (see keepHeapTop in Db.cpp),
// for work that spreads big blocks over threads of its own. A thread's arena keeps that room after
// the thread has ended, and malloc_trim does not hand it back: each such run left its threads'
// heaps resident, and the next run's peak stood on top of them. A scope opened inside another
// (a company scan within a year change) leaves the heap to the outer one.
class HeapHandsBackTop {
public:
    HeapHandsBackTop();
    ~HeapHandsBackTop();
    HeapHandsBackTop(const HeapHandsBackTop&) = delete;
    HeapHandsBackTop& operator=(const HeapHandsBackTop&) = delete;
};
}  // namespace Db

// Runs one statement with its values bound in order ("?" placeholders) or by name (":name" keys
// of a QVariantMap). Throws DbError on failure. The returned query is positioned before the first row.
QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
QSqlQuery exec(const QString& connection, const QString& sql, const QVariantList& params = {});
// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
QVariant scalar(const QString& connection, const QString& sql, const QVariantList& params = {});
// Every row as a map of column name to value.
QVector<QVariantMap> rows(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
QVector<QVariantMap> rows(const QString& connection, const QString& sql, const QVariantList& params = {});

// The open company's database.
inline QSqlDatabase companyDb() { return Db::get(QString::fromUtf8(CompanyDb)); }
// The first row, or an empty map.
QVariantMap firstRow(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
QVariantMap firstRow(const QString& connection, const QString& sql, const QVariantList& params = {});

// Inserts one row from a column map. Values are bound.
void insertRow(const QSqlDatabase& db, const QString& table, const QVariantMap& values);
void insertRow(const QString& connection, const QString& table, const QVariantMap& values);
// Sets the columns of a column map on the rows whose keyColumn equals key (on every row of the
// table when keyColumn is empty). Values are bound. Returns the number of rows changed.
int updateRow(const QSqlDatabase& db, const QString& table, const QVariantMap& values,
              const QString& keyColumn = {}, const QVariant& key = {});
int updateRow(const QString& connection, const QString& table, const QVariantMap& values,
              const QString& keyColumn = {}, const QVariant& key = {});

// The SQLite handle of an open connection of the Qt driver; nullptr when the connection is not an
// open SQLite one.
sqlite3* sqliteHandleOf(const QSqlDatabase& db);
// A statement prepared on that handle, for the caller to finalize; throws DbError when the
// connection is not an open SQLite one or the statement cannot be prepared.
sqlite3_stmt* sqlitePrepare(const QSqlDatabase& db, const QString& sql);

// A writing statement prepared once on the connection's SQLite handle and run many times, each
// value bound as the driver binds it (the same storage class and value as exec and insertRow
// store them): for the writers of thousands of rows, where the driver's bookkeeping of every bound
// value costs more than the write itself. It returns no rows. Throws DbError.
class RepeatedWrite {
public:
    RepeatedWrite(const QSqlDatabase& db, const QString& sql);
    ~RepeatedWrite();
    RepeatedWrite(const RepeatedWrite&) = delete;
    RepeatedWrite& operator=(const RepeatedWrite&) = delete;
    // Binds the values (the first to the first "?") and runs the statement once.
    void run(const QVariantList& values);
    // Lets go of the statement (it no longer holds its tables); run is then refused.
    void finish();
    const QString& sql() const { return m_sql; }

private:
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// Many rows bound for one table, gathered in a temporary table of the connection (the target's
// columns, so values keep the same types) and written into the target in one statement, in the
// order gathered. A table with writing triggers makes each statement keep an undo copy of every
// page it touches; written a row at a time, a few thousand rows pay that copy a few thousand times.
class GatheredRows {
public:
    GatheredRows(const QSqlDatabase& db, const QString& table, const QStringList& columns);
    // The temporary table's name, to insert the gathered rows into.
    const QString& name() const { return m_name; }
    // The column list as it stands in SQL.
    const QString& columnList() const { return m_columns; }
    // Gathers one row: its values in the order of the columns given, each bound as insertRow
    // binds it. The statement is prepared once for all the rows (RepeatedWrite).
    void add(const QVariantList& values);
    // Writes the gathered rows into the target and drops the temporary table.
    void writeInto();

private:
    QSqlDatabase m_db;
    QString m_table, m_name, m_columns;
    qsizetype m_count = 0;
    std::unique_ptr<RepeatedWrite> m_insert;
};

// Escapes % _ and \ for a LIKE pattern used with ESCAPE '\'. Use: "col LIKE ? ESCAPE '\\'" with
// likeContains(text) / likePrefix(text).
QString likeEscape(const QString& text);
QString likeContains(const QString& text);
QString likePrefix(const QString& text);
// The condition of a list's "begins with" filter on a text column, its pattern added to params: the
// typed text taken literally, letter case aside. An empty filter applies no condition at all (rows
// whose column is empty or missing stay), so it gives "1 = 1" and binds nothing.
QString likePrefixFilter(const QString& column, const QString& typed, QVariantList& params);

// Quotes a table or column name taken from the program's own lists (never from typed text).
QString ident(const QString& name);

// A list of keys as one JSON array, bound to json_each(?) in place of one bound value a key: a
// whole number as its digits, any other number as JSON writes it (its shortest exact form).
QString jsonKeyList(const QList<qint64>& keys);
QString jsonKeyList(const QList<double>& keys);

bool tableExists(const QSqlDatabase& db, const QString& table);
bool columnExists(const QSqlDatabase& db, const QString& table, const QString& column);
// The same of the file attached to db as schemaName ("main", "old", ...): true when the table is
// in it, and when its table has the column (letter case ignored in both). Throws DbError.
bool tableIn(const QSqlDatabase& db, const QString& schemaName, const QString& table);
bool columnIn(const QSqlDatabase& db, const QString& schemaName, const QString& table, const QString& column);
// Whether the file attached as schemaName holds the index of that name (letter case ignored).
// Throws DbError.
bool indexIn(const QSqlDatabase& db, const QString& schemaName, const QString& index);

// Next key: largest + 1, 1 for an empty table (where optional, a WHERE clause with bound values).
qint64 nextKey(const QSqlDatabase& db, const QString& table, const QString& column,
               const QString& where = {}, const QVariantList& params = {});
// Keys that are never given twice. The database's "KeyMark" table keeps, under a name, the largest
// key ever issued; a key freed by a delete stays used. The next key is one above both that mark and
// the largest key stored (table.column; an empty table skips the stored part).
// issueKey records the key it returns: call it inside the save's transaction.
qint64 issuedKeyMark(const QSqlDatabase& db, const QString& name);  // 0 when none was issued
void markIssuedKey(const QSqlDatabase& db, const QString& name, qint64 key);  // raises the mark to key
qint64 peekIssuedKey(const QSqlDatabase& db, const QString& name, const QString& table = {},
                     const QString& column = {});
qint64 issueKey(const QSqlDatabase& db, const QString& name, const QString& table = {}, const QString& column = {});
// Smallest - 1 (draw memberships and carried bills); -1 for an empty table.
qint64 lowerKey(const QSqlDatabase& db, const QString& table, const QString& column,
                const QString& where = {}, const QVariantList& params = {});

// One transaction for one save: rolled back unless commit() is called before the scope ends.
// A scope opened while another is open on the same connection joins that transaction: its
// commit() commits nothing by itself, and when it ends without commit() the whole transaction is
// doomed, so the outermost commit() rolls everything back and throws DbError ("Nothing was
// saved ...") instead of committing the rest.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase& db);
    explicit Transaction(const QString& connection);
    ~Transaction();
    void commit();
    // Runs fn once the transaction open on db has committed (the outermost scope's commit), or at
    // once when none is open; when the transaction rolls back, fn is dropped and never runs.
    // For notices that must not reach anyone before the rows are stored.
    static void afterCommit(const QSqlDatabase& db, std::function<void()> fn);
    // A number the transaction open on db keeps from its begin to its end, given to no other
    // transaction of this thread; 0 when none is open. For work gathered once per transaction.
    static quint64 openSerial(const QSqlDatabase& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    QSqlDatabase m_db;
    bool m_done = false;
    bool m_outer = false;  // nested scopes join the outer transaction
};

// Dates and date-times as stored: ISO text.
QString isoDate(const QDate& d);
QString isoDateTime(const QDateTime& dt);
QDate dateFromIso(const QVariant& v);
// The date dateFromIso reads from a stored text's UTF-8 bytes where its digits decide it (the
// "yyyy-MM-dd" form, a time may follow), without the text made; nullopt where dateFromIso's date
// parser is to read the text.
std::optional<QDate> dateFromIsoBytes(QByteArrayView utf8);
QDateTime dateTimeFromIso(const QVariant& v);

}  // namespace hv
