#pragma once
// A paged row source over one query of the company file: the list's first screen is read at
// once and the rest a page at a time as the list scrolls (or all of it before a print, an export,
// a sort or a tick-all), each query row made into the reader's typed record. The records read so
// far are kept in list order, so that a print or an export reads them after the model's
// fetchAll().
//
// The query must order its rows completely (a unique key last), so that the pages join without a
// gap or a repeat; the number of rows comes from the caller (the statement that sums the totals
// counts them too).
//
// Use:
//   auto source = std::make_unique<QueryRowSource<CaseBookRow>>(sql, params, count, readCaseBookRow);
//   QueryRowSource<CaseBookRow>* pages = source.get();
//   model->setSource(std::move(source));
//   …
//   model->fetchAll();
//   writePrint(pages->records());
#include "platform/Db.h"
#include "reports/TypedListModel.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <utility>

namespace hv {

template <class Record>
class QueryRowSource : public TypedRowSource {
public:
    // Makes a record of the query's current row.
    using Reader = std::function<Record(const QSqlQuery&)>;

    QueryRowSource(QString sql, QVariantList params, int count, Reader read)
        : m_sql(std::move(sql)), m_params(std::move(params)), m_count(count), m_read(std::move(read)) {}

    int count() override { return m_count; }

    // The rows first .. first + n - 1 of the query. Throws DbError.
    QVector<TypedRow> fetch(int first, int n) override {
        QVector<TypedRow> out;
        if (n <= 0 || first < 0)
            return out;
        // Pages are asked in list order; a page asked again replaces what was read from there on.
        if (first < m_records.size())
            m_records.resize(first);
        QVariantList params = m_params;
        params << n << first;
        // LIMIT/OFFSET is spoken by SQLite and PostgreSQL alike.
        QSqlQuery q = exec(companyDb(), m_sql + QStringLiteral(" LIMIT ? OFFSET ?"), params);
        out.reserve(n);
        while (q.next()) {
            Record r = m_read(q);
            out << r.typedRow();
            m_records << std::move(r);
        }
        return out;
    }

    // The records read so far, in list order.
    const QVector<Record>& records() const { return m_records; }

private:
    QString m_sql;
    QVariantList m_params;
    int m_count = 0;
    Reader m_read;
    QVector<Record> m_records;
};

}  // namespace hv
