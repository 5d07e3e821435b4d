#include "books/DayBook.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"
#include "reports/PrintingTable.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>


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
// read every line of the year for nothing. `after` is the condition of the lines after the page
// key (BookPageKey::after over kDbkOrder); `limited` takes a page's length. The order is
// that of ixLedgerDayBook, so a page reads its own lines and never sorts the period; ordered
// DbkOrder::BySide, the lines that tie on date, voucher and side (which the index holds by amount)
// come in no set order among themselves, for the reader to put in line order (see dbkReadLines).
enum class DbkOrder { None, BySide, ByLine };

QString dbkSql(const QString& columns, const DayBookFilter& filter, const QString& after, DbkOrder order, bool limited) {
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Ledger WHERE EntryDate >= ? AND EntryDate < ?");
    if (dbkFiltered(filter)) {
        QVariantList unused;
        sql += QStringLiteral(" AND VoucherID IN (SELECT VoucherID FROM Ledger WHERE ") + dbkLineTest(filter, unused) +
               QLatin1Char(')');
    }
    if (!after.isEmpty())
        sql += QStringLiteral(" AND ") + after;
    if (order != DbkOrder::None)
        sql += QStringLiteral(" ORDER BY EntryDate, VoucherID, DC COLLATE BINARY");
    if (order == DbkOrder::ByLine)
        sql += QStringLiteral(", rowid");
    if (limited)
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
// The book's order, line by line, as the page key compares it; the key's cells are those of
// kDbkColumns 1, 0, 5 and 7.
const QStringList kDbkOrder{QStringLiteral("EntryDate"), QStringLiteral("VoucherID"), QStringLiteral("DC COLLATE BINARY"),
                            QStringLiteral("rowid")};

}  // namespace

// The texts of the day book's lines made from the stored bytes: a date once per run of lines of
// that date, each distinct kind, account and remark once (a month's lines repeat a few thousand
// names), looked up by their bytes without making a text for every line.
struct DayBookTexts {
    // The distinct texts of one column: an open table of the texts' hashes, at most three quarters
    // full, each slot keeping the hash, the place of the bytes (every text's bytes in one buffer)
    // and the text, so that a probe past another text rarely reads its bytes. A voucher's lines
    // mostly repeat the kind and the remark of the line before them, which is tried first. A
    // reader may ask the memory for a text's slot ahead of its lookup, and then for its bytes and
    // text (a month's lines name their accounts in no order, so each lookup would otherwise wait for
    // the memory three times).
    class Column {
    public:
        QString operator()(QByteArrayView bytes) {
            if (bytes.isEmpty())
                return QString();
            if (isLast(bytes))
                return m_table[m_last].text;
            return (*this)(bytes, hashOf(bytes));
        }
        // The text of the bytes whose hash is h (not empty).
        QString operator()(QByteArrayView bytes, size_t h) {
            if ((m_used + 1) * 4 > m_table.size() * 3)
                grow();
            const size_t mask = m_table.size() - 1;
            for (size_t i = h & mask;; i = (i + 1) & mask) {
                Slot& slot = m_table[i];
                if (slot.size == 0) {
                    slot.hash = h;
                    slot.offset = m_bytes.size();
                    slot.size = quint32(bytes.size());
                    slot.text = QString::fromUtf8(bytes);
                    m_bytes.append(bytes.data(), size_t(bytes.size()));
                    ++m_used;
                    m_last = i;
                    return slot.text;
                }
                if (slot.hash == h && slot.size == quint32(bytes.size()) &&
                    std::memcmp(m_bytes.data() + slot.offset, bytes.data(), slot.size) == 0) {
                    m_last = i;
                    return slot.text;
                }
            }
        }
        // Whether the bytes are those of the text met last; its text is then last().
        bool isLast(QByteArrayView bytes) const {
            if (m_last == kNone)
                return false;
            const Slot& s = m_table[m_last];
            return s.size == quint32(bytes.size()) && std::memcmp(m_bytes.data() + s.offset, bytes.data(), s.size) == 0;
        }
        QString last() const { return m_table[m_last].text; }
        static size_t hashOf(QByteArrayView b) { return qHashBits(b.data(), size_t(b.size())); }
        void prefetchSlot(size_t h) const {
            if (!m_table.empty())
                __builtin_prefetch(&m_table[h & (m_table.size() - 1)]);
        }
        void prefetchText(size_t h) const {
            if (m_table.empty())
                return;
            const Slot& s = m_table[h & (m_table.size() - 1)];
            if (s.size != 0) {
                __builtin_prefetch(m_bytes.data() + s.offset);
                __builtin_prefetch(s.text.constData());  // the count of its users is beside its characters
            }
        }

    private:
        struct Slot {
            size_t hash = 0;
            size_t offset = 0;
            quint32 size = 0;  // 0 in a free slot: an empty text is never held
            QString text;
        };
        static constexpr size_t kNone = ~size_t(0);

        void grow() {
            std::vector<Slot> old(std::max<size_t>(m_table.size() * 2, 1024));
            old.swap(m_table);
            const size_t mask = m_table.size() - 1;
            for (Slot& s : old)
                if (s.size != 0) {
                    size_t i = s.hash & mask;
                    while (m_table[i].size != 0)
                        i = (i + 1) & mask;
                    m_table[i] = std::move(s);
                }
            m_last = kNone;  // its slot moved
        }

        std::vector<Slot> m_table;
        size_t m_used = 0;
        std::string m_bytes;
        size_t m_last = kNone;  // the slot of the text met last
    };

    // One column's text of a line whose lookup is put off until the next line has been stepped to
    // (see the reader): its bytes are kept meanwhile, as the step ends the life of the statement's,
    // and its slot is asked of the memory at once.
    struct Waiting {
        bool on = false;
        std::string bytes;
        size_t hash = 0;
        // The column's text of the bytes: set at once when it is the text met last, else put off.
        void hold(Column& column, QByteArrayView b, QString& text) {
            on = !b.isEmpty() && !column.isLast(b);
            if (on) {
                bytes.assign(b.data(), size_t(b.size()));
                hash = Column::hashOf(b);
                column.prefetchSlot(hash);
            } else if (!b.isEmpty()) {
                text = column.last();
            }
        }
        void prefetch(const Column& column) const {
            if (on)
                column.prefetchText(hash);
        }
        void take(Column& column, QString& text) const {
            if (on)
                text = column(DayBookTexts::bytes(bytes), hash);
        }
    };

    Column kinds;
    Column accounts;
    Column remarks;
    std::string dateBytes;
    QDate date;

    static std::string_view view(QByteArrayView b) { return std::string_view(b.data(), size_t(b.size())); }
    static QByteArrayView bytes(const std::string& s) { return QByteArrayView(s.data(), qsizetype(s.size())); }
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

// Appends the query's current line; its first-of-voucher mark is set by dbkMarkVouchers.
void dbkAppendLine(QVector<DayBookLine>& out, const SqlRows& q, DayBookTexts& texts) {
    DayBookLine& line = out.emplace_back();
    line.voucherId = qint64(q.real(0));
    line.date = texts.dateOf(q.utf8(1));
    line.kind = texts.kinds(q.utf8(2));
    line.account = texts.accounts(q.utf8(3));
    line.remarks = texts.remarks(q.utf8(4));
    const QByteArrayView side = q.utf8(5);
    line.debit = side.size() == 1 && side.front() == 'D';
    line.stored = q.storedAmount(6);  // empty, a text or no amount counts 0
    line.amount = Amount::fromStored(line.stored);
}

// Marks the first line of each voucher from `start` on, after the voucher of the line before it.
void dbkMarkVouchers(QVector<DayBookLine>& lines, qsizetype start, bool& havePrevious, qint64& previous) {
    for (qsizetype i = start; i < lines.size(); ++i) {
        DayBookLine& line = lines[i];
        line.firstOfVoucher = !havePrevious || line.voucherId != previous;
        previous = line.voucherId;
        havePrevious = true;
    }
}

// Two stored dates alike as the date index compares them: letters of either case alike.
bool dbkSameDate(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x != y) {
            if (x >= 'A' && x <= 'Z')
                x = char(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = char(y - 'A' + 'a');
            if (x != y)
                return false;
        }
    }
    return true;
}

// The date, voucher and side of the line read last, as the query ordered by DbkOrder::BySide
// compares them.
struct DbkTie {
    bool set = false;
    std::string date;
    SqlRows::Cell voucherKind = SqlRows::Cell::Null;
    double voucher = 0;
    std::string voucherText;
    bool sideNull = true;
    std::string side;

    static std::string_view view(QByteArrayView b) { return std::string_view(b.data(), size_t(b.size())); }
    // Whether the query's current line ties with the one read last; takes it as the last one.
    bool sameAsLast(const SqlRows& q) {
        const QByteArrayView d = q.utf8(1);
        const SqlRows::Cell vk = q.kind(0);
        const bool numeric = vk == SqlRows::Cell::Integer || vk == SqlRows::Cell::Real;
        const double v = numeric ? q.real(0) : 0;
        const QByteArrayView vt = vk == SqlRows::Cell::Text ? q.utf8(0) : QByteArrayView();
        const bool sn = q.isNull(5);
        const QByteArrayView sd = q.utf8(5);
        const bool lastNumeric = voucherKind == SqlRows::Cell::Integer || voucherKind == SqlRows::Cell::Real;
        const bool same = set && dbkSameDate(QByteArrayView(date.data(), qsizetype(date.size())), d) &&
                          (numeric ? lastNumeric && v == voucher
                                   : vk == voucherKind && view(vt) == std::string_view(voucherText)) &&
                          sn == sideNull && view(sd) == std::string_view(side);
        if (!same) {
            set = true;
            date.assign(view(d));
            voucherKind = vk;
            voucher = v;
            voucherText.assign(view(vt));
            sideNull = sn;
            side.assign(view(sd));
        }
        return same;
    }
};

// Appends every line of a query ordered by DbkOrder::BySide (kDbkColumns) in the book's order: the
// lines of one date, voucher and side, which the date index gives by amount, are put in line order
// here, a few at a time, rather than SQLite sorting the whole period to break those ties.
void dbkReadLines(SqlRows& q, QVector<DayBookLine>& out, bool& havePrevious, qint64& previous, DayBookTexts& texts) {
    const qsizetype start = out.size();
    DbkTie tie;
    qsizetype groupStart = start;
    QVarLengthArray<std::pair<qint64, qsizetype>, 16> group;  // line (rowid), place in the group
    const auto takeGroup = [&] {
        if (group.size() > 1 && !std::is_sorted(group.begin(), group.end())) {
            std::sort(group.begin(), group.end());
            QVarLengthArray<DayBookLine, 16> lines;
            for (const auto& g : group)
                lines.push_back(std::move(out[groupStart + g.second]));
            for (qsizetype i = 0; i < lines.size(); ++i)
                out[groupStart + i] = std::move(lines[i]);
        }
        group.clear();
        groupStart = out.size();
    };
    // A line's account and remark that are not those of the line before are looked up only after
    // the next line has been stepped to: their slots, asked of the memory before the step, have
    // arrived by then. Their bytes are kept here meanwhile, as the step ends the life of the
    // statement's.
    struct Pending {
        qsizetype line = -1;
        DayBookTexts::Waiting account, remark;
    } pending;
    const auto takePending = [&] {
        if (pending.line < 0)
            return;
        DayBookLine& line = out[pending.line];
        pending.account.take(texts.accounts, line.account);
        pending.remark.take(texts.remarks, line.remarks);
        pending.line = -1;
    };
    while (q.next()) {
        if (pending.line >= 0) {
            pending.account.prefetch(texts.accounts);
            pending.remark.prefetch(texts.remarks);
        }
        const bool tied = tie.sameAsLast(q);
        takePending();
        if (!tied)
            takeGroup();
        group.push_back({q.integer(7), out.size() - groupStart});
        DayBookLine& line = out.emplace_back();
        line.voucherId = qint64(q.real(0));
        line.date = texts.dateOf(q.utf8(1));
        line.kind = texts.kinds(q.utf8(2));
        const QByteArrayView side = q.utf8(5);
        line.debit = side.size() == 1 && side.front() == 'D';
        line.stored = q.storedAmount(6);  // empty, a text or no amount counts 0
        line.amount = Amount::fromStored(line.stored);
        pending.account.hold(texts.accounts, q.utf8(3), line.account);
        pending.remark.hold(texts.remarks, q.utf8(4), line.remarks);
        pending.line = out.size() - 1;
    }
    takePending();
    takeGroup();
    dbkMarkVouchers(out, start, havePrevious, previous);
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
        return debit ? format00Third(stored) : QString();
    case DbCredit:
        return debit ? QString() : format00Third(stored);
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
    SqlRows q(companyDb(), dbkSql(QString::fromLatin1(kDbkColumns), filter, QString(), DbkOrder::BySide, false),
              dbkParams(fromIso, to, filter));
    bool havePrevious = false;
    qint64 previous = 0;
    DayBookTexts texts;
    dbkReadLines(q, out, havePrevious, previous, texts);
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
    // The totals in one statement: with no filter typed, from the days' kept sums (LedgerDays, the
    // same lines each taken to paise as below); otherwise over ixLedgerDayBook alone, each line
    // taken to whole paise (the stored amounts hold whole paise) as Amount::fromStored takes it,
    // and these whole numbers summed exactly (below 2^53 paise) without casting every line.
    const QString sql =
        dbkFiltered(filter)
            ? dbkSql(QStringLiteral("COUNT(*), SUM(%1) FILTER (WHERE DC = 'D' COLLATE BINARY), "
                                    "SUM(%1) FILTER (WHERE DC IS NOT 'D' COLLATE BINARY)")
                         .arg(storedPaiseCall(QStringLiteral("Amount"))),
                     filter, QString(), DbkOrder::None, false)
            : QStringLiteral("SELECT COALESCE(SUM(Lines), 0), SUM(DebitPaise), SUM(CreditPaise) FROM LedgerDays "
                             "WHERE EntryDate >= ? AND EntryDate < ?");
    SqlRows q(companyDb(), sql, dbkParams(isoDate(from), to, filter));
    q.next();
    m_totals.rows = q.integer(0);
    m_atEnd = m_totals.rows == 0;
    m_totals.debit = Amount::fromPaise(qRound64(q.real(1)));
    m_totals.credit = Amount::fromPaise(qRound64(q.real(2)));
}

DayBookReader::~DayBookReader() = default;

void DayBookReader::readPage(qsizetype rows) {
    // The period from the day of the page key on, then the lines after the key.
    QVariantList params = dbkParams(m_key.isSet() ? m_key.cell(0).toString() : isoDate(m_from), m_to, m_filter);
    const QString after = m_key.after(kDbkOrder, params);
    if (rows < 0) {
        // Every remaining line: their ties put in line order as they come, and no key kept, as
        // the read ends here.
        SqlRows q(companyDb(), dbkSql(QString::fromLatin1(kDbkColumns), m_filter, after, DbkOrder::BySide, false), params);
        dbkReadLines(q, m_rows, m_havePrevious, m_previousVoucher, *m_lineTexts);
        return;
    }
    params << qint64(rows);
    SqlRows q(companyDb(), dbkSql(QString::fromLatin1(kDbkColumns), m_filter, after, DbkOrder::ByLine, true), params);
    const qsizetype start = m_rows.size();
    while (q.next()) {
        dbkAppendLine(m_rows, q, *m_lineTexts);
        m_key.take(q, {1, 0, 5, 7});
    }
    dbkMarkVouchers(m_rows, start, m_havePrevious, m_previousVoucher);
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
