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
// KeyedRowSource serves a list whose rows are chosen and ordered by a narrow first statement (one
// that also gives the totals, where a row's place depends on a test the query cannot make): it
// holds the listed rows' keys in list order and reads the records of a page of keys at a time.
//
// Use:
//   auto source = std::make_unique<QueryRowSource<CaseBookRow>>(sql, params, count, readCaseBookRow);
//   QueryRowSource<CaseBookRow>* pages = source.get();
//   model->setSource(std::move(source));
//   …
//   model->fetchAll();
//   writePrint(pages->records());
#include "platform/Db.h"
#include "app/TypedListModel.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <algorithm>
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

template <class Record>
class KeyedRowSource : public TypedRowSource {
public:
    // The records of the keys, in the keys' order (a key whose row has gone is left out).
    using Reader = std::function<QVector<Record>(const QVector<qint64>& keys)>;
    // Keys read per statement: well below every limit of bound values.
    static constexpr int kKeysPerRead = 500;

    KeyedRowSource(QVector<qint64> keys, Reader read) : m_keys(std::move(keys)), m_read(std::move(read)) {}

    int count() override { return int(m_keys.size()); }

    // The next n rows, from the row first on (pages are asked in list order; first 0 starts
    // again). A key whose row has gone since the first statement is passed over. Throws DbError.
    QVector<TypedRow> fetch(int first, int n) override {
        QVector<TypedRow> out;
        if (first <= 0) {
            m_records.clear();
            m_nextKey = 0;
        }
        while (out.size() < n && m_nextKey < m_keys.size()) {
            const int take = int(std::min<qsizetype>({qsizetype(kKeysPerRead), m_keys.size() - m_nextKey,
                                                      qsizetype(n) - out.size()}));
            const QVector<qint64> keys = m_keys.mid(m_nextKey, take);
            m_nextKey += take;
            for (Record& r : m_read(keys)) {
                out << r.typedRow();
                m_records << std::move(r);
            }
        }
        return out;
    }

    const QVector<Record>& records() const { return m_records; }

private:
    QVector<qint64> m_keys;
    Reader m_read;
    QVector<Record> m_records;
    qsizetype m_nextKey = 0;
};

}  // namespace hv
