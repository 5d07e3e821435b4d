/*
 * Fills and reads the Printing table of the company-list database, the one set of rows a report
 * prints from. A PrintingWriter opens a transaction, learns the table's columns, empties it and
 * reads the company header; addRow then merges header, serial number and caller's cells into one
 * insert, and commit ends the work. writePrintingRows runs that whole sequence for list rows,
 * which printingCells first turns into named cells. Column names are matched without regard to
 * case throughout, by way of lower-case keys. Creating a writer already clears the table, so a new
 * report replaces the one before.
 */
#include "reports/PrintingTable.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlError>
#include <QSqlQuery>

namespace hv {

namespace {

// Kept in lower case because it is compared with lowered names. The writer leaves this column out
// of its known columns, so the database assigns it and a caller who passes it is refused.
const QString kRowKey = QStringLiteral("rowkey");

// Looks at the stored type and not at the content: a text "12" is not a number here, and neither
// is a bool or a NULL.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// None gives an empty column name, which text() answers with an empty value, so the header cell
// exists but prints blank.
QString companyColumn(HeaderColumn c) {
    switch (c) {
    case HeaderColumn::TINNo: return QStringLiteral("TINNo");
    case HeaderColumn::DutyType: return QStringLiteral("DutyType");
    case HeaderColumn::Email: return QStringLiteral("Email");
    case HeaderColumn::None: break;
    }
    return QString();
}

QString text(const QVariantMap& row, const QString& column) {
    if (column.isEmpty())
        return QString();
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// Starts from the values shared by all rows and lets the row's own cells replace them where the
// name is spelt the same.
QVariantMap printingCells(const TypedRow& row, const QVector<PrintingCell>& cells, const QVariantMap& same) {
    QVariantMap out = same;
    for (const PrintingCell& c : cells) {
        // A column outside the row, such as -1, yields no cell instead of an invalid access; it
        // then becomes 0.0 for money and an empty text otherwise.
        const TypedCell* cell = c.column >= 0 && c.column < row.cells.size() ? &row.cells.at(c.column) : nullptr;
        QVariant value;
        if (c.money) {
            // A money cell that holds something other than an Amount also becomes 0.0, so the
            // value's type stays numeric.
            const Amount* a = cell ? std::get_if<Amount>(cell) : nullptr;
            value = a ? a->toDouble() : 0.0;
        } else {
            value = cell ? formatCell(*cell, c.kind) : QString();
        }
        out.insert(QString::fromLatin1(c.name), value);
    }
    return out;
}

void addReceiptPartyCells(QVariantMap& row, const QVariantMap& party) {
    row.insert(QStringLiteral("t1"), cellText(party, "AccountName"));
    struct Cell {
        const char* column;
        const char* cell;
        const char* copy;  // a second cell with the same value, or none
    };
    // Some values are needed in two places: the address, for example, goes into both T27 and T52.
    // A null copy marks a value with one cell.
    for (const Cell& c : {Cell{"address", "T27", "T52"}, Cell{"address2", "T28", "T53"}, Cell{"city", "T29", "T54"},
                          Cell{"mobile", "T30", "T57"}, Cell{"PrintName", "T51", nullptr},
                          Cell{"OT20", "T55", nullptr}, Cell{"State", "T56", nullptr}, Cell{"phone", "T58", nullptr},
                          Cell{"ContactPerson", "T59", nullptr}}) {
        row.insert(QString::fromLatin1(c.cell), cellText(party, c.column));
        if (c.copy)
            row.insert(QString::fromLatin1(c.copy), cellText(party, c.column));
    }
}

// Overwrites the company cells in the caller's row. Passed to addRow, these win over the writer's
// own header.
void addReceiptCompanyCells(QVariantMap& row, const QVariantMap& company) {
    struct Head {
        const char* cell;
        const char* column;
    };
    for (const Head& h : {Head{"c1", "CompanyName"}, Head{"c2", "address"}, Head{"c3", "address2"}, Head{"c4", "city"},
                          Head{"c5", "phone"}, Head{"c6", "mobile"}, Head{"c7", "TINNo"}, Head{"c12", "SubName"}})
        row.insert(QString::fromLatin1(h.cell), cellText(company, h.column));
    // An explicit NULL, not an omission: leaving c8 out would let the writer's header value show
    // through in addRow.
    row.insert(QStringLiteral("c8"), QVariant());
}

// Takes the first company row by rowid. All eight keys are present in the result even when the
// table has no row; their values are then empty texts.
QVariantMap ReadCompanyHeader(HeaderColumn c7, HeaderColumn c8) {
    const QVariantMap c =
        firstRow(QString::fromUtf8(CompanyDb), QStringLiteral("SELECT * FROM \"Company\" ORDER BY rowid LIMIT 1"));
    QVariantMap h;
    h.insert(QStringLiteral("c1"), text(c, QStringLiteral("CompanyName")));
    h.insert(QStringLiteral("c2"), text(c, QStringLiteral("address")));
    h.insert(QStringLiteral("c3"), text(c, QStringLiteral("address2")));
    h.insert(QStringLiteral("c4"), text(c, QStringLiteral("city")));
    h.insert(QStringLiteral("c5"), text(c, QStringLiteral("phone")));
    h.insert(QStringLiteral("c6"), text(c, QStringLiteral("mobile")));
    h.insert(QStringLiteral("c7"), text(c, companyColumn(c7)));
    h.insert(QStringLiteral("c8"), text(c, companyColumn(c8)));
    return h;
}

// Opens no transaction of its own; the writer calls it after starting one, so that clearing and
// refilling are committed together.
void ClearPrinting() { exec(QString::fromUtf8(CompanyListDb), QStringLiteral("DELETE FROM \"Printing\"")); }

QVector<QVariantMap> ReadPrintingRows() {
    QVector<QVariantMap> out;
    const auto rs = rows(QString::fromUtf8(CompanyListDb), QStringLiteral("SELECT * FROM \"Printing\" ORDER BY \"RowKey\""));
    out.reserve(rs.size());
    for (const QVariantMap& r : rs) {
        // Keys are lowered so that readers can ask for "t33" however the table spells it. The row
        // key stays in the map, unlike in PrintingColumns.
        QVariantMap lower;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            lower.insert(it.key().toLower(), it.value());
        out.append(lower);
    }
    return out;
}

QStringList PrintingColumns() {
    QStringList cols;
    QSqlQuery q = exec(QString::fromUtf8(CompanyListDb), QStringLiteral("PRAGMA table_info(\"Printing\")"));
    while (q.next()) {
        // Field 1 of SQLite's table_info is the column's name.
        const QString name = q.value(1).toString().toLower();
        if (name != kRowKey)
            cols << name;
    }
    return cols;
}

// The transaction starts in the initializer list, ahead of the clearing below, so the delete
// belongs to it. The header is read once here and copied into each row.
PrintingWriter::PrintingWriter(HeaderColumn c7, HeaderColumn c8)
    : m_tx(std::make_unique<Transaction>(QString::fromUtf8(CompanyListDb))) {
    QSqlQuery q = exec(QString::fromUtf8(CompanyListDb), QStringLiteral("PRAGMA table_info(\"Printing\")"));
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (name.toLower() == kRowKey)
            continue;
        m_columns.insert(name.toLower(), name);
        // Field 2 is the declared type. Only a plain TEXT counts, in any letter case; a VARCHAR
        // column would be treated as not text and take numbers as they are.
        m_textColumn.insert(name.toLower(), q.value(2).toString().toUpper() == QLatin1String("TEXT"));
    }
    ClearPrinting();
    m_header = ReadCompanyHeader(c7, c8);
}

// Defined where Transaction and QSqlQuery are complete types, which the unique_ptr members need in
// order to delete them.
PrintingWriter::~PrintingWriter() = default;

// Later sources win: first the company header, then the serial number in N1, then the caller's
// columns.
void PrintingWriter::addRow(const QVariantMap& columns) {
    ++m_serial;
    QVariantMap row = m_header;
    row.insert(QStringLiteral("N1"), m_serial);
    // The map's keys are case-sensitive, so a caller's "C1" would otherwise sit beside the
    // header's "c1", sort before it and lose to it when both are written to the same column below.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // a caller's spelling replaces the default one ("n1" for "N1")
        for (auto d = row.begin(); d != row.end();) {
            if (d.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                d = row.erase(d);
            else
                ++d;
        }
        row.insert(it.key(), it.value());
    }
    QVariantMap values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QString key = it.key().toLower();
        // An unknown name is refused before this row is inserted, so a mistyped cell cannot vanish
        // silently.
        if (!m_columns.contains(key))
            throw DbError(QStringLiteral("Printing has no column '%1'").arg(it.key()), QString());
        QVariant v = it.value();
        // SQLite would store the double 1500 in a TEXT column as "1500.0", so numbers bound for
        // such columns are formatted first.
        if (m_textColumn.value(key) && isNumber(v))
            v = plainNumber(v.toDouble());
        values.insert(m_columns.value(key), v);
    }
    // the rows of one report mostly share their columns: the statement is prepared once for them
    const QStringList names = values.keys();
    // The names come from a sorted map, so the order in which a caller lists its cells does not
    // force a new statement; a different set of columns does.
    if (!m_insert || names != m_insertColumns) {
        QStringList cols, marks;
        for (const QString& n : names) {
            cols << ident(n);
            marks << QStringLiteral("?");
        }
        m_insertSql = QStringLiteral("INSERT INTO \"Printing\" (%1) VALUES (%2)")
                          .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        m_insert = std::make_unique<QSqlQuery>(Db::get(QString::fromUtf8(CompanyListDb)));
        if (!m_insert->prepare(m_insertSql)) {
            const QSqlError e = m_insert->lastError();
            // The error is copied before the query goes, and the reset makes the next addRow
            // prepare again instead of running a statement that failed.
            m_insert.reset();
            throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), m_insertSql);
        }
        m_insertColumns = names;
    }
    // Positions follow the same sorted names the statement was built from. Each placeholder is
    // bound anew, as the reused statement still holds the previous row's values.
    for (int i = 0; i < names.size(); ++i)
        m_insert->bindValue(i, values.value(names.at(i)));
    if (!m_insert->exec()) {
        const QSqlError e = m_insert->lastError();
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), m_insertSql);
    }
}

void PrintingWriter::commit() { m_tx->commit(); }

// For a shared name the cell's value wins over `same`, and `same` wins over the header. An empty
// list still empties the table and commits that.
void writePrintingRows(const QVector<TypedRow>& rows, const QVector<PrintingCell>& cells, const QVariantMap& same) {
    PrintingWriter w;
    for (const TypedRow& r : rows)
        w.addRow(printingCells(r, cells, same));
    w.commit();
}

}  // namespace hv
