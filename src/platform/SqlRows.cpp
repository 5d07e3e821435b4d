#include "platform/SqlRows.h"

#include "platform/Db.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace hv {

namespace {

sqlite3* srHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

}  // namespace

SqlRows::SqlRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params) : m_sql(sql) {
    sqlite3* handle = srHandle(db);
    if (!handle)
        throw DbError(QStringLiteral("The database is not open."), sql);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(message, sql);
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params.at(i);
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
        default: {
            const QString s = p.toString();
            rc = sqlite3_bind_text16(m_stmt, i + 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError(message, sql);
        }
    }
}

SqlRows::~SqlRows() { sqlite3_finalize(m_stmt); }

bool SqlRows::next() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))), m_sql);
}

bool SqlRows::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

SqlRows::Cell SqlRows::kind(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL: return Cell::Null;
    case SQLITE_INTEGER: return Cell::Integer;
    case SQLITE_FLOAT: return Cell::Real;
    default: return Cell::Text;
    }
}

QString SqlRows::text(int column) const {
    const void* p = sqlite3_column_text16(m_stmt, column);
    if (!p)
        return QString();
    return QString(static_cast<const QChar*>(p), sqlite3_column_bytes16(m_stmt, column) / 2);
}

QByteArrayView SqlRows::utf8(int column) const {
    const unsigned char* p = sqlite3_column_text(m_stmt, column);
    if (!p)
        return QByteArrayView();
    return QByteArrayView(reinterpret_cast<const char*>(p), sqlite3_column_bytes(m_stmt, column));
}

double SqlRows::real(int column) const { return sqlite3_column_double(m_stmt, column); }

qint64 SqlRows::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

QVariant SqlRows::value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(integer(column));
    case SQLITE_FLOAT: return QVariant(real(column));
    default: return QVariant(text(column));
    }
}

}  // namespace hv
