#pragma once
// A forward-only read straight from SQLite on a connection the program holds open, for the books
// that read a hundred thousand rows at a time: the cells come as numbers or texts without a
// QVariant made for each. Parameters are bound, never pasted into the statement.
#include "platform/Amount.h"

#include <QByteArrayView>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>

struct sqlite3_stmt;

namespace hv {

class SqlRows {
public:
    // Prepares and binds (a QByteArray as a blob); throws DbError when the connection is not an
    // open SQLite one or the statement cannot be prepared.
    SqlRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
    ~SqlRows();
    SqlRows(const SqlRows&) = delete;
    SqlRows& operator=(const SqlRows&) = delete;

    // The next row; false at the end. Throws DbError on a failing step.
    bool next();
    // Starts the statement again from its first row with a whole number in place of its first
    // parameter (the others keep their values): a reader that looks up many keys one after the
    // other prepares its statement once. Throws DbError.
    void restart(qint64 first);
    // Starts the statement again with values in place of its first parameters, in order, bound as
    // the constructor binds them (the others keep theirs): a statement that writes a row, run for
    // each of a few hundred thousand rows (next() runs it), binds them straight into SQLite.
    // Throws DbError.
    void restartWith(const QVariantList& values);
    bool isNull(int column) const;
    // What the cell holds as stored; ask before reading it as a text, which may change a number's form.
    enum class Cell { Null, Integer, Real, Text };
    Cell kind(int column) const;
    QString text(int column) const;   // empty for NULL
    // The cell's UTF-8 bytes without a copy, valid until the next step; empty for NULL. For a
    // reader that makes each distinct text once, however many rows repeat it.
    QByteArrayView utf8(int column) const;
    // The cell as dateFromIso reads its text, the digits of a stored date read from its bytes.
    QDate date(int column) const;
    double real(int column) const;    // 0 for NULL or a text that is no number
    // The cell as a stored amount, read as Amount::fromStored and storedPaiseSql read it: a number
    // below kStoredAmountLimit as it is; NULL, a text, a blob and a number at or beyond the bound
    // are no amount (0). Every reader of an amount column reads it so, rows and totals alike.
    double storedAmount(int column) const;
    Amount amount(int column) const { return Amount::fromStored(storedAmount(column)); }
    qint64 integer(int column) const;
    // The cell as QSqlQuery::value would hand it: NULL, a whole number, a real or a text.
    QVariant value(int column) const;
    // The cell as stored, to be bound again as it is: as value() gives it, a blob as its bytes.
    QVariant stored(int column) const;

private:
    void bindFrom(const QVariantList& values);
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
};

// Gives the connection a function of the program's own for its statements, so that a statement
// over hundreds of thousands of rows applies the program's rule to each row inside SQLite (a
// paise rounding, a date form) instead of handing every row out. The function takes the cells as
// QSqlQuery would hand them (NULL, a whole number, a real, a text) and gives its result the same
// way; it gives the same result for the same cells. It stays until the connection closes or the
// name is given again. Throws DbError when the connection is not an open SQLite one.
void addSqlFunction(const QSqlDatabase& db, const QString& name, int argumentCount,
                    std::function<QVariant(const QVariantList& cells)> fn);

// As above, for a function of one cell that gives some texts back as they are: a text cell for
// which keepsText (shown its UTF-8 bytes) answers true is the result itself, handed back without
// the cells made or fn called. fn must give every such text back unchanged too.
void addSqlFunction(const QSqlDatabase& db, const QString& name, std::function<bool(QByteArrayView utf8)> keepsText,
                    std::function<QVariant(const QVariantList& cells)> fn);

// Gives the connection the program's paise rounding of a stored amount as the SQL function
// hv_paise(cell) (Amount::fromStored of a number; NULL, a text and a blob read 0): storedPaiseCall.
// Db::open gives it to every connection. Throws DbError when the connection is not an open SQLite one.
void addStoredPaiseFunction(const QSqlDatabase& db);

// Calls tick now and then while a statement of the connection runs (every few thousand of SQLite's
// steps), so that a long statement on the window thread can keep the windows painted; an empty
// tick takes the call away. tick must not use the connection, nor throw.
void setProgressTick(const QSqlDatabase& db, std::function<void()> tick);

// Writes the database of the connection, as one read of it sees it, to a new file at path: SQLite's
// own copy of its pages, under one read transaction, so that entries saved meanwhile are either
// all in the copy or none of them. The copy is a database of its own (no log beside it). An
// existing file at path is replaced. Throws DbError.
void copyDatabasePages(const QSqlDatabase& db, const QString& path);

}  // namespace hv
