#pragma once
// A forward-only read straight from SQLite on a connection the program holds open, for the books
// that read a hundred thousand rows at a time: the cells come as numbers or texts without a
// QVariant made for each. Parameters are bound, never pasted into the statement.
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

struct sqlite3_stmt;

namespace hv {

class SqlRows {
public:
    // Prepares and binds; throws DbError when the connection is not an open SQLite one or the
    // statement cannot be prepared.
    SqlRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    ~SqlRows();
    SqlRows(const SqlRows&) = delete;
    SqlRows& operator=(const SqlRows&) = delete;

    // The next row; false at the end. Throws DbError on a failing step.
    bool next();
    bool isNull(int column) const;
    // What the cell holds as stored; ask before reading it as a text, which may change a number's form.
    enum class Cell { Null, Integer, Real, Text };
    Cell kind(int column) const;
    QString text(int column) const;   // empty for NULL
    // The cell's UTF-8 bytes without a copy, valid until the next step; empty for NULL. For a
    // reader that makes each distinct text once, however many rows repeat it.
    QByteArrayView utf8(int column) const;
    double real(int column) const;    // 0 for NULL or a text that is no number
    qint64 integer(int column) const;
    // The cell as QSqlQuery::value would hand it: NULL, a whole number, a real or a text.
    QVariant value(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
};

}  // namespace hv
