#pragma once
// Counts the statements run on one connection while a counter lives: work measured by what it
// asks of the database, not by time. The statements a trigger runs are not counted.
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace hv::test {

class StatementCount {
public:
    explicit StatementCount(const QSqlDatabase& db) {
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_db = *static_cast<sqlite3* const*>(handle.constData());
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCount::heard, this);
    }
    ~StatementCount() {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;

    // Whether the connection could be watched; nothing is counted otherwise.
    bool watching() const { return m_db != nullptr; }
    qint64 count() const { return m_count; }

private:
    static int heard(unsigned, void* self, void*, void* text) {
        // A trigger's statements come as comments ("-- TRIGGER ...").
        const char* sql = static_cast<const char*>(text);
        if (!(sql && sql[0] == '-' && sql[1] == '-'))
            ++static_cast<StatementCount*>(self)->m_count;
        return 0;
    }
    sqlite3* m_db = nullptr;
    qint64 m_count = 0;
};

}  // namespace hv::test
