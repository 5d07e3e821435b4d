/*
 * Works on the SQLite handle beneath a Qt database connection, to read rows, add SQL functions,
 * report progress and copy a database. A SqlRows prepares and binds its statement when it is made,
 * next() moves to a row, the column readers then look at that row, and restart binds new values
 * and begins again. Function results and bound parameters follow the same rules from QVariant to
 * SQLite: no value is NULL, whole numbers are 64-bit integers, byte arrays are blobs, and types
 * without a case of their own go as text. SQLite errors are thrown as DbError, while an exception
 * inside an added function is handed to SQLite as the error of the running statement.
 */
#include "platform/SqlRows.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QFile>
#include <QHash>
#include <QSqlDriver>
#include <sqlite3.h>

#include <cmath>

namespace hv {

namespace {


using SqlFunction = std::function<QVariant(const QVariantList&)>;

// SQLite's value is valid during the call only, so blobs and texts are copied out of it.
QVariant srCell(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: {
        // The text is asked for before its length, because this call may convert it to UTF-16 and
        // the byte count must be that of the converted form. Two bytes make one QChar. Without
        // memory for the conversion the result is an empty text, not a NULL.
        const void* p = sqlite3_value_text16(v);
        return QVariant(p ? QString(static_cast<const QChar*>(p), sqlite3_value_bytes16(v) / 2) : QString(""));
    }
    }
}

void srCallWith(const SqlFunction* fn, sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QVariantList cells;
    cells.reserve(argc);
    for (int i = 0; i < argc; ++i)
        cells.append(srCell(argv[i]));
    QVariant r;
    // A C++ exception must not travel through SQLite's C code, so it becomes an SQL error here,
    // and the statement that called the function fails with its text.
    try {
        r = (*fn)(cells);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
        return;
    }
    switch (r.isNull() ? QMetaType::UnknownType : r.metaType().id()) {
    case QMetaType::UnknownType: sqlite3_result_null(ctx); break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: sqlite3_result_int64(ctx, r.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_result_double(ctx, r.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray b = r.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy before the call returns, as b is gone
        // after this block.
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QString s = r.toString();
        sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

void srCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The user data is the pointer given when the function was registered.
    srCallWith(static_cast<const SqlFunction*>(sqlite3_user_data(ctx)), ctx, argc, argv);
}

// A function of one cell with the texts it gives back as they are.
struct SqlTextKeepingFunction {
    // Gets the cell's UTF-8 bytes and answers true when fn would return that text unchanged. The
    // two must agree, since fn is then not called at all.
    std::function<bool(QByteArrayView)> keepsText;
    SqlFunction fn;
};

void srCallKeeping(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* f = static_cast<const SqlTextKeepingFunction*>(sqlite3_user_data(ctx));
    // The short way is for texts alone; numbers, blobs and NULL always go to fn.
    if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        if (text && f->keepsText(QByteArrayView(text, sqlite3_value_bytes(argv[0])))) {
            // Passes the cell on as it stands, which saves the way to a QString and back.
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
    }
    srCallWith(&f->fn, ctx, argc, argv);
}

// hv_paise(cell): called for every line a statement sums, so it reads the cell straight.
void srStoredPaise(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Asks for the stored type, so a text that looks like a number, such as '12.50', counts as 0,
    // as do NULL and blobs.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        sqlite3_result_int64(ctx, storedPaise(sqlite3_value_double(argv[0])));
    else
        sqlite3_result_int64(ctx, 0);
}

}  // namespace

void addStoredPaiseFunction(const QSqlDatabase& db) {
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        throw DbError(QStringLiteral("The database is not open."), QStringLiteral("hv_paise"));
    // Deterministic lets SQLite reuse a result for equal arguments and use the function in
    // indexes; innocuous lets views and triggers call it even where the schema is not trusted.
    // There is no user data, hence no destructor.
    const int rc = sqlite3_create_function_v2(handle, "hv_paise", 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              srStoredPaise, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), QStringLiteral("hv_paise"));
}

void setProgressTick(const QSqlDatabase& db, std::function<void()> tick) {
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        throw DbError(QStringLiteral("The database is not open."), QString());
    // One tick a connection: the one set last, freed when it is replaced or taken away.
    static QHash<sqlite3*, std::function<void()>*> ticks;
    // take() gives nullptr for a connection without a tick, and deleting that does nothing. The
    // old tick is freed here, so a tick must not call this function for its own connection.
    delete ticks.take(handle);
    if (!tick) {
        // A step count of 0 removes the handler, so SQLite no longer holds the pointer just freed.
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
        return;
    }
    auto* held = new std::function<void()>(std::move(tick));
    ticks.insert(handle, held);
    // SQLite calls back after about every 20000 instructions of its virtual machine, on the thread
    // that runs the statement. A short statement may end without a single tick.
    sqlite3_progress_handler(
        handle, 20000,
        [](void* p) {
            (*static_cast<std::function<void()>*>(p))();
            // Any other value would make SQLite break off the statement with SQLITE_INTERRUPT.
            return 0;  // go on
        },
        held);
}

void addSqlFunction(const QSqlDatabase& db, const QString& name, std::function<bool(QByteArrayView utf8)> keepsText,
                    SqlFunction fn) {
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        throw DbError(QStringLiteral("The database is not open."), name);
    // SQLite takes this over with the call below and runs the destructor even when registering
    // fails, so the error path must not delete it.
    auto* held = new SqlTextKeepingFunction{std::move(keepsText), std::move(fn)};
    const int rc = sqlite3_create_function_v2(
        handle, name.toUtf8().constData(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, held, srCallKeeping, nullptr,
        nullptr, [](void* p) { delete static_cast<SqlTextKeepingFunction*>(p); });
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), name);
}

// An argumentCount of -1 accepts any number of arguments. As the function is registered as
// deterministic, fn must give the same result for the same arguments.
void addSqlFunction(const QSqlDatabase& db, const QString& name, int argumentCount, SqlFunction fn) {
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        throw DbError(QStringLiteral("The database is not open."), name);
    auto* held = new SqlFunction(std::move(fn));
    // SQLite owns the copy from here, and frees it when the function goes, even when adding fails.
    const int rc = sqlite3_create_function_v2(
        handle, name.toUtf8().constData(), argumentCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC, held, srCall, nullptr,
        nullptr, [](void* p) { delete static_cast<SqlFunction*>(p); });
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), name);
}

void copyDatabasePages(const QSqlDatabase& db, const QString& path) {
    sqlite3* source = sqliteHandleOf(db);
    if (!source)
        throw DbError(QStringLiteral("The database is not open."), path);
    // A file left at this path would be opened as the target database, and one that is no database
    // would make the copy fail.
    QFile::remove(path);
    sqlite3* target = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Even a failed open can leave a handle that has to be closed, which is why the close further
    // down does not depend on rc.
    int rc = sqlite3_open_v2(name.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The copy is written whole or thrown away: it needs neither a journal nor a sync of each page.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(target, "main", source, "main");
        if (!b) {
            // A backup that cannot start leaves its error on the target connection, not on the
            // source.
            rc = sqlite3_errcode(target);
        } else {
            // Every page in one step: one read transaction sees the whole copy.
            rc = sqlite3_backup_step(b, -1);
            // Finish is called whatever the step returned, as it frees the backup object.
            const int finish = sqlite3_backup_finish(b);
            // Success is SQLITE_DONE from the step and then the code of finish. A plain SQLITE_OK
            // would mean that pages are left, so it counts as an error; codes such as SQLITE_BUSY
            // are kept.
            rc = rc == SQLITE_DONE ? finish : (rc == SQLITE_OK ? SQLITE_ERROR : rc);
        }
    }
    // Read before the close, which frees the handle and its message.
    const QString message = target ? QString::fromUtf8(sqlite3_errmsg(target)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Closing comes before the header is edited below, so that SQLite no longer has the file open.
    // A null target is accepted.
    const int closed = sqlite3_close(target);
    if (rc == SQLITE_OK && closed != SQLITE_OK)
        rc = closed;
    if (rc == SQLITE_OK) {
        // A copy of a database kept with a write-ahead log says so in its header (bytes 18 and
        // 19, 2 for a log, 1 for none): the copy has no log, and says that.
        QFile f(path);
        char version[2] = {0, 0};
        // Reading moves the position on to 20, so the write in the next branch has to seek back to
        // 18.
        if (!f.open(QIODevice::ReadWrite) || !f.seek(18) || f.read(version, 2) != 2)
            rc = SQLITE_IOERR;
        else if ((version[0] == 2 || version[1] == 2) && (!f.seek(18) || f.write("\x01\x01", 2) != 2 || !f.flush()))
            rc = SQLITE_IOERR;
    }
    if (rc != SQLITE_OK) {
        // No half-written copy is left at the path. A failed header edit has no SQLite message, so
        // I/O errors get a text of their own.
        QFile::remove(path);
        throw DbError(rc == SQLITE_IOERR ? QStringLiteral("The copy %1 cannot be written.").arg(path) : message, path);
    }
}

SqlRows::SqlRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
    : m_stmt(sqlitePrepare(db, sql)), m_sql(sql) {
    try {
        bindFrom(params);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the statement is finalized here or
        // it would leak and keep the connection from closing.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw;
    }
}

// Binds values to the first parameters, in order: a QByteArray as a blob, a text as a text.
void SqlRows::bindFrom(const QVariantList& values) {
    // SQLite counts parameters from 1, hence i + 1. More values than parameters end in a DbError;
    // with fewer, the remaining parameters keep what they were bound to before.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& p = values.at(i);
        int rc = SQLITE_OK;
        switch (p.isNull() ? QMetaType::UnknownType : p.metaType().id()) {
        case QMetaType::UnknownType: rc = sqlite3_bind_null(m_stmt, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(m_stmt, i + 1, p.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, i + 1, p.toDouble()); break;
        case QMetaType::QByteArray: {
            // An empty blob stays a blob (a blob bound from no bytes at all would be NULL).
            const QByteArray b = p.toByteArray();
            // The bytes are copied by SQLite, since b lives only to the end of this case.
            rc = b.isEmpty() ? sqlite3_bind_zeroblob(m_stmt, i + 1, 0)
                             : sqlite3_bind_blob(m_stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = p.toString();
            rc = sqlite3_bind_text16(m_stmt, i + 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))), m_sql);
    }
}

SqlRows::~SqlRows() { sqlite3_finalize(m_stmt); }

// Replaces the first parameter alone; the others stay bound as they were.
void SqlRows::restart(qint64 first) { restartWith({first}); }

void SqlRows::restartWith(const QVariantList& values) {
    // SQLite refuses to bind to a statement that is still stepping, so the reset comes first. Its
    // result merely repeats the error of the last step, which next() has already thrown.
    sqlite3_reset(m_stmt);
    bindFrom(values);
}

// The column readers are valid only after this has returned true. Whatever is neither a row nor
// the end, a locked database for instance, is thrown.
bool SqlRows::next() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))), m_sql);
}

// This and kind() look at the cell's type, which SQLite leaves undefined once a reader such as
// text() has converted the cell, so ask for the type first.
bool SqlRows::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

SqlRows::Cell SqlRows::kind(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL: return Cell::Null;
    case SQLITE_INTEGER: return Cell::Integer;
    case SQLITE_FLOAT: return Cell::Real;
    // A blob is reported as Text as well; stored() is the reader that tells them apart.
    default: return Cell::Text;
    }
}

QString SqlRows::text(int column) const {
    const void* p = sqlite3_column_text16(m_stmt, column);
    // NULL gives a null QString and an empty text a merely empty one, so isNull() on the result
    // still tells them apart.
    if (!p)
        return QString();
    return QString(static_cast<const QChar*>(p), sqlite3_column_bytes16(m_stmt, column) / 2);
}

// The view points into SQLite's memory and copies nothing. It ends with the next step, restart or
// destruction, and also when text() converts the same column to UTF-16.
QByteArrayView SqlRows::utf8(int column) const {
    const unsigned char* p = sqlite3_column_text(m_stmt, column);
    if (!p)
        return QByteArrayView();
    return QByteArrayView(reinterpret_cast<const char*>(p), sqlite3_column_bytes(m_stmt, column));
}

QDate SqlRows::date(int column) const {
    // The bytes are tried first, without making a QString; a cell this refuses goes through the
    // text form.
    if (const std::optional<QDate> d = dateFromIsoBytes(utf8(column)))
        return *d;
    return dateFromIso(text(column));
}

// SQLite converts here: NULL gives 0 and a text gives the number it begins with. storedAmount()
// does not convert texts.
double SqlRows::real(int column) const { return sqlite3_column_double(m_stmt, column); }

double SqlRows::storedAmount(int column) const {
    const int type = sqlite3_column_type(m_stmt, column);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return 0;
    const double v = sqlite3_column_double(m_stmt, column);
    // An amount at or beyond the limit, in either direction, reads as 0, and so does an infinite
    // one.
    return std::fabs(v) < kStoredAmountLimit ? v : 0.0;
}

qint64 SqlRows::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

QVariant SqlRows::value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(integer(column));
    case SQLITE_FLOAT: return QVariant(real(column));
    default: return QVariant(text(column));
    }
}

// Differs from value() for blobs alone: they come back as a QByteArray with their bytes copied,
// where value() would read them as text.
QVariant SqlRows::stored(int column) const {
    if (sqlite3_column_type(m_stmt, column) != SQLITE_BLOB)
        return value(column);
    const void* p = sqlite3_column_blob(m_stmt, column);
    return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, column));
}

}  // namespace hv
