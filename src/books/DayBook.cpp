#include "books/DayBook.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"
#include "reports/PrintingTable.h"

#include <string>
#include <string_view>
#include <unordered_map>


namespace hv {

QString dayBookShortType(const QString& tranType) {
    if (tranType == QLatin1String("Quick Receipt"))
        return QStringLiteral("Rect");
    if (tranType == QLatin1String("Quick Payment"))
        return QStringLiteral("Pmnt");
    if (tranType == QLatin1String("Journal"))
        return QStringLiteral("Jrnl");
    if (tranType == QLatin1String("Purchase Return"))
        return QStringLiteral("Pr Rt");
    return tranType;
}

QString dayBookAmount(double amount) {
    // Three decimals, the third one dropped when it is a zero.
    QString text = formatFixed(amount, 3);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

namespace {

bool dbkFiltered(const DayBookFilter& filter) {
    return !filter.account.isEmpty() || !filter.type.isEmpty() || !filter.amount.isEmpty();
}

// The line test of the filter boxes, their patterns added to params; an empty box tests nothing.
QString dbkLineTest(const DayBookFilter& filter, QVariantList& params) {
    // One statement per box: the patterns are bound in the order the conditions stand.
    QString test = likePrefixFilter(QStringLiteral("AccountName"), filter.account, params);
    test += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("TranType"), filter.type, params);
    if (!filter.amount.isEmpty())
        test += QStringLiteral(" AND Amount IS NOT NULL AND ") +
                likePrefixFilter(QStringLiteral("printf('%.15g', Amount)"), filter.amount, params);
    return test;
}

// The day book's query over the period. The amount is matched in its plain-number form (15,
// 150.5), never with the ".0" of SQLite's own text for a REAL. With no filter typed every
// voucher of the period is listed, and the period's lines are read alone: the voucher test would
// read every line of the year for nothing. `paged` starts after the date, voucher, side and line
// of the key (a NULL voucher or side sorts first) and takes a page's length. The order is that of
// ixLedgerDayBook, so a page reads its own lines and never sorts the period.
QString dbkSql(const QString& columns, const DayBookFilter& filter, bool paged, bool ordered) {
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Ledger WHERE EntryDate >= ? AND EntryDate < ?");
    if (dbkFiltered(filter)) {
        QVariantList unused;
        sql += QStringLiteral(" AND VoucherID IN (SELECT VoucherID FROM Ledger WHERE ") + dbkLineTest(filter, unused) +
               QLatin1Char(')');
    }
    if (paged)
        sql += QStringLiteral(" AND (EntryDate, IFNULL(VoucherID, -9e18), IFNULL(DC, '') COLLATE BINARY, rowid) > (?, ?, ?, ?)");
    if (ordered)
        sql += QStringLiteral(" ORDER BY EntryDate, VoucherID, DC COLLATE BINARY, rowid");
    if (paged)
        sql += QStringLiteral(" LIMIT ?");
    return sql;
}

QVariantList dbkParams(const QString& fromIso, const QDate& to, const DayBookFilter& filter) {
    QVariantList params{fromIso, isoDate(to.addDays(1))};
    if (dbkFiltered(filter))
        dbkLineTest(filter, params);
    return params;
}

const char* const kDbkColumns = "VoucherID, EntryDate, TranType, AccountName, OM6, DC, Amount, rowid";

}  // namespace

// The texts of the day book's lines made from the stored bytes: a date once per run of lines of
// that date, each distinct kind, account and remark once (a month's lines repeat a few thousand
// names), looked up by their bytes without making a text for every line.
struct DayBookTexts {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return qHashBits(v.data(), v.size()); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts;
    std::string dateBytes;
    QDate date;

    static std::string_view view(QByteArrayView b) { return std::string_view(b.data(), size_t(b.size())); }
    QString operator()(QByteArrayView bytes) {
        if (bytes.isEmpty())
            return QString();
        const std::string_view key = view(bytes);
        auto it = texts.find(key);
        if (it == texts.end())
            it = texts.emplace(std::string(key), QString::fromUtf8(bytes)).first;
        return it->second;
    }
    const QDate& dateOf(QByteArrayView bytes) {
        const std::string_view key = view(bytes);
        if (key != dateBytes) {
            dateBytes.assign(key);
            date = dateFromIso(QString::fromUtf8(bytes));
        }
        return date;
    }
};

namespace {

void dbkAppendLine(QVector<DayBookLine>& out, const SqlRows& q, bool& havePrevious, qint64& previous,
                   DayBookTexts& texts) {
    DayBookLine& line = out.emplace_back();
    line.voucherId = qint64(q.real(0));
    line.firstOfVoucher = !havePrevious || line.voucherId != previous;
    line.date = texts.dateOf(q.utf8(1));
    line.kind = texts(q.utf8(2));
    line.account = texts(q.utf8(3));
    line.remarks = texts(q.utf8(4));
    const QByteArrayView side = q.utf8(5);
    line.debit = side.size() == 1 && side.front() == 'D';
    line.stored = q.real(6);  // empty counts 0
    line.amount = Amount::fromStored(line.stored);
    previous = line.voucherId;
    havePrevious = true;
}

// The number of lines of the period, from the days' kept sums; 0 when a filter is typed.
qsizetype dbkKeptLines(const QString& fromIso, const QDate& to, const DayBookFilter& filter) {
    if (dbkFiltered(filter))
        return 0;
    SqlRows q(companyDb(), QStringLiteral("SELECT SUM(Lines) FROM LedgerDays WHERE EntryDate >= ? AND EntryDate < ?"),
              {fromIso, isoDate(to.addDays(1))});
    return q.next() ? qsizetype(q.integer(0)) : 0;
}

}  // namespace

QString DayBookLine::text(int column) const {
    switch (column) {
    case DbId:
        return QString::number(voucherId);
    case DbDate:
        return firstOfVoucher ? formatDate(date) : QString();
    case DbType:
        return firstOfVoucher ? dayBookShortType(kind) : QString();
    case DbVoucherId:
        return firstOfVoucher ? QString::number(voucherId) : QString();
    case DbAccount:
        return account;
    case DbRemarks:
        return remarks;
    case DbDebit:
        return debit ? dayBookAmount(stored) : QString();
    case DbCredit:
        return debit ? QString() : dayBookAmount(stored);
    default:
        return QString();
    }
}

QVector<DayBookLine> LoadDayBook(const QDate& from, const QDate& to, const DayBookFilter& filter) {
    QVector<DayBookLine> out;
    if (!from.isValid() || !to.isValid())
        return out;
    const QString fromIso = isoDate(from);
    out.reserve(dbkKeptLines(fromIso, to, filter));
    SqlRows q(companyDb(), dbkSql(QString::fromLatin1(kDbkColumns), filter, false, true),
              dbkParams(fromIso, to, filter));
    bool havePrevious = false;
    qint64 previous = 0;
    DayBookTexts texts;
    while (q.next())
        dbkAppendLine(out, q, havePrevious, previous, texts);
    return out;
}

DayBookTotals dayBookTotals(const QVector<DayBookLine>& lines) {
    DayBookTotals t;
    for (const DayBookLine& l : lines)
        (l.debit ? t.debit : t.credit) += l.amount;
    return t;
}

DayBookReader::DayBookReader(const QDate& from, const QDate& to, const DayBookFilter& filter)
    : m_from(from), m_to(to), m_filter(filter), m_lineTexts(std::make_unique<DayBookTexts>()) {
    if (!from.isValid() || !to.isValid()) {
        m_atEnd = true;
        return;
    }
    m_key.date = isoDate(from);
    // The totals in one statement: with no filter typed, from the days' kept sums (LedgerDays, the
    // same lines each taken to paise as below); otherwise over ixLedgerDayBook alone, each line
    // taken to whole paise (the stored amounts hold whole paise) as Amount::fromStored takes it,
    // and these whole numbers summed exactly (below 2^53 paise) without casting every line.
    const QString sql =
        dbkFiltered(filter)
            ? dbkSql(QStringLiteral("COUNT(*), SUM(round(Amount*100)) FILTER (WHERE DC = 'D' COLLATE BINARY), "
                                    "SUM(round(Amount*100)) FILTER (WHERE DC IS NOT 'D' COLLATE BINARY)"),
                     filter, false, false)
            : QStringLiteral("SELECT COALESCE(SUM(Lines), 0), SUM(DebitPaise), SUM(CreditPaise) FROM LedgerDays "
                             "WHERE EntryDate >= ? AND EntryDate < ?");
    SqlRows q(companyDb(), sql, dbkParams(m_key.date, to, filter));
    q.next();
    m_totals.rows = q.integer(0);
    m_atEnd = m_totals.rows == 0;
    m_totals.debit = Amount::fromPaise(qRound64(q.real(1)));
    m_totals.credit = Amount::fromPaise(qRound64(q.real(2)));
}

DayBookReader::~DayBookReader() = default;

void DayBookReader::readPage(qsizetype rows) {
    QVariantList params = dbkParams(m_key.date, m_to, m_filter);
    params << m_key.date << m_key.voucher << m_key.side << m_key.line << (rows < 0 ? qint64(-1) : qint64(rows));
    SqlRows q(companyDb(), dbkSql(QString::fromLatin1(kDbkColumns), m_filter, true, true), params);
    while (q.next()) {
        dbkAppendLine(m_rows, q, m_havePrevious, m_previousVoucher, *m_lineTexts);
        m_key.date = q.text(1);
        m_key.voucher = q.isNull(0) ? -9e18 : q.real(0);
        m_key.side = q.text(5);
        m_key.line = q.integer(7);
    }
}

TypedRow dayBookRow(const DayBookLine& l) {
    TypedRow row;
    row.cells.resize(DayBookColumnCount);
    row.cells[DbId] = l.voucherId;
    if (l.firstOfVoucher) {
        row.cells[DbDate] = l.date;
        row.cells[DbType] = dayBookShortType(l.kind);
        row.cells[DbVoucherId] = l.voucherId;
    }
    row.cells[DbAccount] = l.account;
    row.cells[DbRemarks] = l.remarks;
    row.cells[l.debit ? DbDebit : DbCredit] = l.stored;
    return row;
}

std::unique_ptr<TypedRowSource> dayBookRows(std::unique_ptr<DayBookReader> reader) {
    const qint64 total = reader->totals().rows;
    return std::make_unique<BookReaderRows<DayBookReader, DayBookLine>>(std::move(reader), total, &DayBookReader::lines,
                                                                        &dayBookRow);
}

QVector<DayBookPrintRow> dayBookPrintRows(const TypedListModel& list) {
    QVector<DayBookPrintRow> out;
    out.reserve(list.rowCount());
    for (int r = 0; r < list.rowCount(); ++r)
        out.push_back({list.cellText(r, DbDate), list.cellText(r, DbType), list.cellText(r, DbAccount),
                       list.cellText(r, DbDebit), list.cellText(r, DbCredit), list.cellText(r, DbRemarks)});
    return out;
}

QString dayBookPeriod(const QDate& from, const QDate& to) {
    return formatDate(from) + QStringLiteral(" To ") + formatDate(to);
}

void WriteDayBookPrinting(const QVector<DayBookPrintRow>& rows, const QDate& from, const QDate& to,
                          const DayBookTotals& totals) {
    PrintingWriter w(HeaderColumn::DutyType);
    const QString period = dayBookPeriod(from, to);
    const QString totalDebit = totals.debitText();
    const QString totalCredit = totals.creditText();
    for (const DayBookPrintRow& r : rows)
        w.addRow({{QStringLiteral("t1"), r.date},
                  {QStringLiteral("t2"), r.type},
                  {QStringLiteral("t3"), r.account},
                  {QStringLiteral("t4"), r.debit},
                  {QStringLiteral("T5"), r.credit},
                  {QStringLiteral("T6"), r.remarks},
                  {QStringLiteral("T16"), period},
                  {QStringLiteral("T11"), totalDebit},
                  {QStringLiteral("T12"), totalCredit}});
    w.commit();
}

}  // namespace hv
