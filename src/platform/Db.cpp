#include "platform/Db.h"

#include "platform/Format.h"
#include "platform/LogCopy.h"
#include "platform/SqlRows.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <sqlite3.h>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hv {

namespace {

// A statement that sorts, groups, unions or materializes a subquery builds temporary tables, each
// with a page cache of its own taken from the heap and freed when the statement ends. Left to the
// heap's own upkeep, the freed top of the heap went back to the system after such a statement and
// was faulted in again by the next one, page by page: a draw member's pending dues (a dozen
// temporary tables) spent more time on those faults than on reading its rows. The heap keeps up
// to 16 MiB of freed room at its top instead, and serves blocks up to 32 MiB itself (the ceiling
// its own adjustment of that bound reaches anyway). When more than that is freed at once (a month
// of the day book's lines is a block of 19 MB), the heap hands back only what is over 16 MiB, not
// all of it down to a few pages: the next such read faulted the whole block in again. A long
// report still hands its memory back when its layout is gone (malloc_trim). Set once, before the
// first connection opens.
//
// SQLite counts every block it takes from the heap under one lock of the whole process, for
// figures the program never asks for: with two threads reading at once (the year change reads
// the closing year on a second thread) most of their time went on waiting for that lock. It
// counts nothing instead; set before SQLite starts, with the first connection.
constexpr int kKeptHeapTop = 16 << 20;
constexpr int kMappedBlock = 32 << 20;
void keepHeapTop() {
    static const bool kept = [] {
#ifdef __GLIBC__
        mallopt(M_MMAP_THRESHOLD, kMappedBlock);
        mallopt(M_TRIM_THRESHOLD, kKeptHeapTop);
        mallopt(M_TOP_PAD, kKeptHeapTop);
#endif
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)kept;
}
// The open transaction of a connection: how many scopes share it and whether one of them ended
// without commit, which dooms the whole transaction to roll back.
struct OpenTransaction {
    int depth = 0;
    bool doomed = false;
    quint64 serial = 0;  // see Transaction::openSerial
    // Run once the outermost scope has committed; dropped when the transaction rolls back.
    QVector<std::function<void()>> afterCommit;
};

// A connection is used only in the thread that opened it (as Qt requires): each thread keeps the
// transactions and statements of its own connections, so that a second thread may read a file on a
// connection of its own meanwhile.
QHash<QString, OpenTransaction>& openTransactions() {
    thread_local QHash<QString, OpenTransaction> open;
    return open;
}

// Prepared statements kept per connection for the helpers that run a statement to its end before
// they return (scalar, rows, firstRow, insertRow): a save or a report runs the same few statements
// many times, and preparing one costs more than running it. A statement is reset after each use,
// so it holds no lock; the cache of a connection goes before the connection is closed.
constexpr int kStatementCacheSize = 256;

QHash<QString, QHash<QString, QSqlQuery>>& statementCache() {
    // The first thread's (the window thread's) outlives every connection; another thread closes its
    // connections, and so lets go of their statements, before it ends.
    static auto* const first = new QHash<QString, QHash<QString, QSqlQuery>>();
    static const std::thread::id firstThread = std::this_thread::get_id();
    if (std::this_thread::get_id() == firstThread)
        return *first;
    thread_local QHash<QString, QHash<QString, QSqlQuery>> own;
    return own;
}

void dropStatements(const QString& connection) { statementCache().remove(connection); }

DbError makeError(const QSqlError& e, const QString& sql) {
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return DbError(text, sql, ok ? number : 0);
}
}  // namespace

namespace Db {

QSqlDatabase open(const QString& connection, const QString& file, bool readOnly) {
    keepHeapTop();
    logCopyEnd(connection);
    dropStatements(connection);
    if (QSqlDatabase::contains(connection)) {
        {
            QSqlDatabase old = QSqlDatabase::database(connection, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    openTransactions().remove(connection);
    if (readOnly && !QFileInfo::exists(file))
        throw DbError(QStringLiteral("File not found: %1").arg(file), QString());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    bool existed = QFileInfo::exists(file);
    if (!db.open()) {
        DbError err = makeError(db.lastError(), QString());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw err;
    }
    if (!existed && !readOnly)
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QSqlQuery q(db);
    // A database file may come from anywhere: its views and triggers may not call functions
    // with side effects.
    q.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
    q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    if (!readOnly) {
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        // A saved entry is on the disk when the save returns: a power cut loses no entry the
        // user was told is saved.
        q.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        // Once the log is copied into the file and starts over, the next save cuts its file back
        // to this size: a big save's log does not hold its space until the company closes.
        q.exec(QStringLiteral("PRAGMA journal_size_limit = 8388608"));
    }
    q.exec(QStringLiteral("PRAGMA busy_timeout = 3000"));
    // The program's statements take stored amounts to paise with its own function (storedPaiseCall).
    addStoredPaiseFunction(db);
    return db;
}

QSqlDatabase get(const QString& connection) {
    if (!QSqlDatabase::contains(connection))
        return QSqlDatabase();
    return QSqlDatabase::database(connection, false);
}

bool isOpen(const QString& connection) {
    return QSqlDatabase::contains(connection) && QSqlDatabase::database(connection, false).isOpen();
}

void close(const QString& connection) {
    logCopyEnd(connection);
    dropStatements(connection);
    if (!QSqlDatabase::contains(connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    openTransactions().remove(connection);
}

QString fileOf(const QString& connection) {
    if (!QSqlDatabase::contains(connection))
        return QString();
    return QSqlDatabase::database(connection, false).databaseName();
}

namespace {
// The scopes of HeapHandsBackTop open now: only the outermost sets the heap and puts it back.
std::atomic<int> heapHandsBackDepth{0};
}  // namespace

HeapHandsBackTop::HeapHandsBackTop() {
    keepHeapTop();
    if (heapHandsBackDepth++ > 0)
        return;
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
    mallopt(M_TOP_PAD, 128 << 10);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

HeapHandsBackTop::~HeapHandsBackTop() {
    if (--heapHandsBackDepth > 0)
        return;
#ifdef __GLIBC__
    malloc_trim(0);
    mallopt(M_MMAP_THRESHOLD, kMappedBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptHeapTop);
    mallopt(M_TOP_PAD, kKeptHeapTop);
#endif
}

QString uniqueName(const QString& prefix) {
    static QAtomicInt counter;
    return QStringLiteral("%1_%2").arg(prefix).arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace Db

static QSqlDatabase named(const QString& connection) {
    QSqlDatabase db = Db::get(connection);
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("The database %1 is not open").arg(connection), QString());
    return db;
}

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw makeError(q.lastError(), sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw makeError(q.lastError(), sql);
    return q;
}

QSqlQuery exec(const QString& connection, const QString& sql, const QVariantList& params) {
    return exec(named(connection), sql, params);
}

namespace {
// Runs sql through the connection's cached statement and hands the positioned query to read;
// the statement is reset afterwards, also when read throws.
template <typename Read>
auto runCached(const QSqlDatabase& db, const QString& sql, const QVariantList& params, Read read) {
    auto& cache = statementCache()[db.connectionName()];
    auto it = cache.find(sql);
    if (it == cache.end()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw makeError(q.lastError(), sql);
        if (cache.size() >= kStatementCacheSize)
            cache.clear();
        it = cache.insert(sql, q);
    }
    QSqlQuery& q = it.value();
    struct Reset {
        QSqlQuery& q;
        ~Reset() { q.finish(); }
    } reset{q};
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec())
        throw makeError(q.lastError(), sql);
    return read(q);
}
}  // namespace

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    return runCached(db, sql, params, [](QSqlQuery& q) { return q.next() ? q.value(0) : QVariant(); });
}

QVariant scalar(const QString& connection, const QString& sql, const QVariantList& params) {
    return scalar(named(connection), sql, params);
}

QVector<QVariantMap> rows(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    return runCached(db, sql, params, [](QSqlQuery& q) {
        QVector<QVariantMap> out;
        while (q.next()) {
            QSqlRecord r = q.record();
            QVariantMap m;
            for (int i = 0; i < r.count(); ++i)
                m.insert(r.fieldName(i), r.value(i));
            out.push_back(std::move(m));
        }
        return out;
    });
}

QVector<QVariantMap> rows(const QString& connection, const QString& sql, const QVariantList& params) {
    return rows(named(connection), sql, params);
}

QVariantMap firstRow(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    return runCached(db, sql, params, [](QSqlQuery& q) {
        QVariantMap m;
        if (q.next()) {
            QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                m.insert(r.fieldName(i), r.value(i));
        }
        return m;
    });
}

QVariantMap firstRow(const QString& connection, const QString& sql, const QVariantList& params) {
    return firstRow(named(connection), sql, params);
}

void insertRow(const QSqlDatabase& db, const QString& table, const QVariantMap& values) {
    QStringList cols, marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << ident(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    runCached(db,
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(ident(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
              params, [](QSqlQuery&) { return 0; });
}

void insertRow(const QString& connection, const QString& table, const QVariantMap& values) {
    insertRow(named(connection), table, values);
}

int updateRow(const QSqlDatabase& db, const QString& table, const QVariantMap& values, const QString& keyColumn,
              const QVariant& key) {
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << ident(it.key()) + QStringLiteral("=?");
        params << it.value();
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(ident(table), sets.join(QLatin1Char(',')));
    if (!keyColumn.isEmpty()) {
        sql += QStringLiteral(" WHERE %1=?").arg(ident(keyColumn));
        params << key;
    }
    return exec(db, sql, params).numRowsAffected();
}

int updateRow(const QString& connection, const QString& table, const QVariantMap& values, const QString& keyColumn,
              const QVariant& key) {
    return updateRow(named(connection), table, values, keyColumn, key);
}

namespace {

// A value the driver binds as NULL: a null variant, a null text or byte array, an invalid date,
// time or date-time.
bool dbBindsNull(const QVariant& v) {
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(v.constData())->isValid();
    default:
        return false;
    }
}

// Binds a value as the Qt driver binds it, so that a row stores the same storage class and value
// whichever of the two wrote it: integers and flags as integers, doubles as reals, texts (and
// every other kind by its text form) as text, byte arrays as blobs.
int bindAsDriver(sqlite3_stmt* stmt, int position, const QVariant& v) {
    if (dbBindsNull(v))
        return sqlite3_bind_null(stmt, position);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* ba = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(stmt, position, ba->constData(), int(ba->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, position, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, position, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, position, v.toLongLong());
    case QMetaType::QString: {
        const auto* str = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(stmt, position, str->utf16(), int(str->size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QString str = v.toDateTime().toString(Qt::ISODateWithMs);
        return sqlite3_bind_text16(stmt, position, str.utf16(), int(str.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    case QMetaType::QTime: {
        const QString str = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        return sqlite3_bind_text16(stmt, position, str.utf16(), int(str.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    default: {
        const QString str = v.toString();
        return sqlite3_bind_text16(stmt, position, str.utf16(), int(str.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

}  // namespace

sqlite3* sqliteHandleOf(const QSqlDatabase& db) {
    const QVariant h = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

sqlite3_stmt* sqlitePrepare(const QSqlDatabase& db, const QString& sql) {
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        throw DbError(QStringLiteral("The database is not open."), sql);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(stmt);
        throw DbError(message, sql);
    }
    return stmt;
}

RepeatedWrite::RepeatedWrite(const QSqlDatabase& db, const QString& sql) : m_sql(sql), m_stmt(sqlitePrepare(db, sql)) {}

RepeatedWrite::~RepeatedWrite() { sqlite3_finalize(m_stmt); }

void RepeatedWrite::run(const QVariantList& values) {
    if (!m_stmt)
        throw DbError(QStringLiteral("The statement was let go of already."), m_sql);
    if (values.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbError(QStringLiteral("%1 values for %2 parameters").arg(values.size()).arg(sqlite3_bind_parameter_count(m_stmt)),
                      m_sql);
    int rc = SQLITE_OK;
    for (qsizetype i = 0; i < values.size() && rc == SQLITE_OK; ++i)
        rc = bindAsDriver(m_stmt, int(i + 1), values.at(i));
    if (rc == SQLITE_OK)
        rc = sqlite3_step(m_stmt);
    const QString message =
        rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        throw DbError(message, m_sql);
}

void RepeatedWrite::finish() {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

GatheredRows::GatheredRows(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_name(QStringLiteral("Gathered") + table), m_count(columns.size()) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << ident(c);
    m_columns = quoted.join(QLatin1Char(','));
    exec(m_db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(ident(m_name)));
    exec(m_db, QStringLiteral("CREATE TEMP TABLE %1 AS SELECT %2 FROM main.%3 WHERE 0")
                   .arg(ident(m_name), m_columns, ident(m_table)));
    QStringList marks;
    for (qsizetype i = 0; i < m_count; ++i)
        marks << QStringLiteral("?");
    m_insert = std::make_unique<RepeatedWrite>(
        m_db, QStringLiteral("INSERT INTO temp.%1 (%2) VALUES (%3)").arg(ident(m_name), m_columns, marks.join(QLatin1Char(','))));
}

void GatheredRows::add(const QVariantList& values) {
    if (values.size() != m_count)
        throw DbError(QStringLiteral("A gathered row of %1 has %2 values for %3 columns")
                          .arg(m_table)
                          .arg(values.size())
                          .arg(m_count),
                      m_insert->sql());
    m_insert->run(values);
}

void GatheredRows::writeInto() {
    m_insert->finish();
    exec(m_db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM temp.%3 ORDER BY rowid")
                   .arg(ident(m_table), m_columns, ident(m_name)));
    exec(m_db, QStringLiteral("DROP TABLE temp.%1").arg(ident(m_name)));
}

QString likeEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeContains(const QString& text) { return QLatin1Char('%') + likeEscape(text) + QLatin1Char('%'); }
QString likePrefix(const QString& text) { return likeEscape(text) + QLatin1Char('%'); }

QString likePrefixFilter(const QString& column, const QString& typed, QVariantList& params) {
    if (typed.isEmpty())
        return QStringLiteral("1 = 1");
    params << likePrefix(typed);
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

namespace {
void dbJsonNumber(QString& out, qint64 key) {
    // The digits written straight: a list of tens of thousands of keys is written for one read.
    char16_t digits[24];
    qsizetype at = 24;
    quint64 u = key < 0 ? quint64(0) - quint64(key) : quint64(key);
    do {
        digits[--at] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (key < 0)
        digits[--at] = u'-';
    out.append(reinterpret_cast<const QChar*>(digits + at), 24 - at);
}
void dbJsonNumber(QString& out, double key) {
    if (std::abs(key) < 9007199254740992.0 && key == std::trunc(key))
        dbJsonNumber(out, qint64(key));
    else
        out += QString::fromUtf8(QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}
template <class List>
QString dbJsonKeyList(const List& keys) {
    QString out;
    out.reserve(keys.size() * 8 + 2);
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        dbJsonNumber(out, keys.at(i));
    }
    out += QLatin1Char(']');
    return out;
}
}  // namespace

QString jsonKeyList(const QList<qint64>& keys) { return dbJsonKeyList(keys); }
QString jsonKeyList(const QList<double>& keys) { return dbJsonKeyList(keys); }

QString ident(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool tableExists(const QSqlDatabase& db, const QString& table) {
    return scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
                  {table})
               .toInt() > 0;
}

bool columnExists(const QSqlDatabase& db, const QString& table, const QString& column) {
    QSqlQuery q = exec(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (q.next())
        if (q.value(0).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {
// Whether the file attached as schemaName holds an object of the type by that name (letter case
// ignored, as SQLite ignores it in names).
bool dbSchemaHolds(const QSqlDatabase& db, const QString& schemaName, const char* type, const QString& name) {
    return scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE")
                      .arg(ident(schemaName)),
                  {QString::fromLatin1(type), name})
               .toInt() > 0;
}
}  // namespace

bool tableIn(const QSqlDatabase& db, const QString& schemaName, const QString& table) {
    return dbSchemaHolds(db, schemaName, "table", table);
}

bool indexIn(const QSqlDatabase& db, const QString& schemaName, const QString& index) {
    return dbSchemaHolds(db, schemaName, "index", index);
}

bool columnIn(const QSqlDatabase& db, const QString& schemaName, const QString& table, const QString& column) {
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?, ?) WHERE name = ? COLLATE NOCASE"),
                  {table, schemaName, column})
               .toInt() > 0;
}

qint64 nextKey(const QSqlDatabase& db, const QString& table, const QString& column, const QString& where,
               const QVariantList& params) {
    // A table's INTEGER PRIMARY KEY holds integers only and is the table's own order: its
    // largest value is one step down the tree. Any other column is cast, which reads every row.
    const bool rowKey =
        where.isEmpty() &&
        scalar(db,
               QStringLiteral("SELECT COUNT(*) = 1 AND SUM(name = ? COLLATE NOCASE AND upper(type) = 'INTEGER') = 1 "
                              "FROM pragma_table_info(?) WHERE pk > 0"),
               {column, table})
                .toBool();
    QString sql = rowKey ? QStringLiteral("SELECT MAX(%1) FROM %2").arg(ident(column), ident(table))
                         : QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2").arg(ident(column), ident(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QVariant v = scalar(db, sql, params);
    return v.isNull() ? 1 : v.toLongLong() + 1;
}

qint64 issuedKeyMark(const QSqlDatabase& db, const QString& name) {
    return scalar(db, QStringLiteral("SELECT LastKey FROM KeyMark WHERE Name = ?"), {name}).toLongLong();
}

void markIssuedKey(const QSqlDatabase& db, const QString& name, qint64 key) {
    exec(db,
         QStringLiteral("INSERT INTO KeyMark (Name, LastKey) VALUES (?, ?) "
                        "ON CONFLICT (Name) DO UPDATE SET LastKey = max(LastKey, excluded.LastKey)"),
         {name, key});
}

qint64 peekIssuedKey(const QSqlDatabase& db, const QString& name, const QString& table, const QString& column) {
    const qint64 stored = table.isEmpty() ? 1 : nextKey(db, table, column);
    return std::max(stored, issuedKeyMark(db, name) + 1);
}

qint64 issueKey(const QSqlDatabase& db, const QString& name, const QString& table, const QString& column) {
    const qint64 key = peekIssuedKey(db, name, table, column);
    markIssuedKey(db, name, key);
    return key;
}

qint64 lowerKey(const QSqlDatabase& db, const QString& table, const QString& column, const QString& where,
                const QVariantList& params) {
    QString sql = QStringLiteral("SELECT MIN(CAST(%1 AS INTEGER)) FROM %2").arg(ident(column), ident(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QVariant v = scalar(db, sql, params);
    if (v.isNull())
        return -1;
    qint64 low = v.toLongLong();
    return low > 0 ? -1 : low - 1;
}

Transaction::Transaction(const QString& connection) : Transaction(named(connection)) {}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db) {
    OpenTransaction& t = openTransactions()[db.connectionName()];
    if (t.depth > 0) {
        m_outer = true;  // joins the transaction already open
    } else {
        Db::logCopyMakeWay(db.connectionName());
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw makeError(q.lastError(), QStringLiteral("BEGIN"));
        t.doomed = false;
        thread_local quint64 begun = 0;
        t.serial = ++begun;
    }
    ++t.depth;
}

Transaction::~Transaction() {
    if (m_done)
        return;
    OpenTransaction& t = openTransactions()[m_db.connectionName()];
    --t.depth;
    if (m_outer) {
        t.doomed = true;  // the part that failed takes the whole transaction with it
        return;
    }
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
    t = OpenTransaction();
}

void Transaction::commit() {
    if (m_done)
        return;
    OpenTransaction& t = openTransactions()[m_db.connectionName()];
    if (m_outer) {
        --t.depth;
        m_done = true;
        return;
    }
    if (t.doomed) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
        t = OpenTransaction();
        m_done = true;
        throw DbError(QStringLiteral("Nothing was saved: a part of the save failed, so all of it was rolled back."),
                      QStringLiteral("COMMIT"));
    }
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        throw makeError(q.lastError(), QStringLiteral("COMMIT"));
    const QVector<std::function<void()>> callbacks = std::move(t.afterCommit);
    t = OpenTransaction();
    m_done = true;
    // The rows are stored: what follows only tells others about them, so it cannot undo the save.
    for (const auto& fn : callbacks) {
        try {
            fn();
        } catch (...) {
        }
    }
}

quint64 Transaction::openSerial(const QSqlDatabase& db) {
    const auto it = openTransactions().constFind(db.connectionName());
    return it == openTransactions().constEnd() || it->depth == 0 ? 0 : it->serial;
}

void Transaction::afterCommit(const QSqlDatabase& db, std::function<void()> fn) {
    if (!fn)
        return;
    auto it = openTransactions().find(db.connectionName());
    if (it == openTransactions().end() || it->depth == 0) {
        fn();
        return;
    }
    it->afterCommit.append(std::move(fn));
}

QString isoDate(const QDate& d) {
    if (!d.isValid())
        return QString();
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Written digit by digit: a posting of thousands of rows dates every one of them.
    const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   u'-',
                               char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                               u'-',                      char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}
QString isoDateTime(const QDateTime& dt) {
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

namespace {
// The date of a stored "yyyy-MM-dd" (a time may follow) read straight from its digits, as the
// books read hundreds of thousands of them: code(i) gives the code of the text's i-th character
// and digitAfter tells whether the one after the date is a digit (a longer number is no such
// date); nullopt for any other text.
template <class Code>
std::optional<QDate> dbIsoDigits(qsizetype size, Code code, bool digitAfter) {
    if (size < 10 || code(4) != u'-' || code(7) != u'-' || (size > 10 && digitAfter))
        return std::nullopt;
    int digits[8];
    int n = 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char16_t c = code(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits[n++] = c - u'0';
    }
    return QDate(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3], digits[4] * 10 + digits[5],
                 digits[6] * 10 + digits[7]);
}
}  // namespace

QDate dateFromIso(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // Stored dates are "yyyy-MM-dd" (a time may follow): read the digits straight; anything else
    // goes through the date parser.
    if (const std::optional<QDate> d =
            dbIsoDigits(s.size(), [&s](qsizetype i) { return s.at(i).unicode(); }, s.size() > 10 && s.at(10).isDigit()))
        return *d;
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDate> dateFromIsoBytes(QByteArrayView utf8) {
    // A byte past the date that is no ASCII may begin a digit of another script (which dateFromIso
    // counts as a digit) or a blank it trims: the text decides.
    if (utf8.size() > 10 && uchar(utf8[10]) >= 0x80)
        return std::nullopt;
    return dbIsoDigits(
        utf8.size(), [utf8](qsizetype i) { return char16_t(uchar(utf8[i])); },
        utf8.size() > 10 && utf8[10] >= '0' && utf8[10] <= '9');
}

QDateTime dateTimeFromIso(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

}  // namespace hv
