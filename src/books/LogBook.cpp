#include "books/LogBook.h"

#include "app/Helpers.h"
#include "books/KeptAccountSums.h"
#include "books/RunningBalance.h"
#include "masters/CarryForward.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

#include <QFileInfo>
#include <QAnyStringView>
#include <QHash>
#include <QVarLengthArray>
#include <QSqlQuery>
#include <QUtf8StringView>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <memory>
#include <new>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

namespace {

const QString kLbCr = QStringLiteral("\r");

double lbNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// A stored value in its plain text form: a number without trailing zeros, a text as it is, an
// empty value as "".
QString lbPlain(const QVariant& v) {
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int))
        return plainNumber(d);
    return v.toString();
}

QString lbDate(const QVariant& v) { return formatDate(dateFromIso(v)); }

// The signed amount of a Ledger row: debit only for a side of exactly "D".
double lbSigned(const QVariant& amount, const QVariant& dc) {
    const double a = lbNum(amount);
    return isDebit(dc.toString()) ? a : -a;
}

// A master's opening: OpBal positive for "D", negative for anything else.
double lbOpening(const QVariant& opBal, const QVariant& dc) { return lbSigned(opBal, dc); }

// The sum of the rows' signed amounts in SQL, "D" compared exactly, each row taken to paise as
// its row in the list takes it (so that the balance before a period is the close of the rows
// before it), in rupees.
QString lbSignedSum() {
    return QStringLiteral("SUM(CASE WHEN L.DC = 'D' COLLATE BINARY THEN 1 ELSE -1 END * %1) / 100.0")
        .arg(storedPaiseCall(QStringLiteral("L.Amount")));
}

// The previous year's company file, open read-only for one load and closed by the destructor.
class LbPreviousYear {
public:
    explicit LbPreviousYear(const QString& folder) : m_connection(Db::uniqueName(QStringLiteral("LogBookLastYear"))) {
        if (folder.trimmed().isEmpty())
            throw LogBookError(QStringLiteral("There is no previous year for this company."));
        const QString file = PreviousYearDatabaseFile(folder);
        if (!QFileInfo::exists(file))
            throw LogBookError(QStringLiteral("The previous year's company file was not found: %1").arg(file));
        m_db = Db::open(m_connection, file, true);
    }
    ~LbPreviousYear() {
        m_db = QSqlDatabase();
        Db::close(m_connection);
    }
    LbPreviousYear(const LbPreviousYear&) = delete;
    LbPreviousYear& operator=(const LbPreviousYear&) = delete;
    const QSqlDatabase& db() const { return m_db; }

private:
    QString m_connection;
    QSqlDatabase m_db;
};

// The account row of this year's file. The stored REALs stay as read: the ledger's opening adds
// them before rounding once, and the T-ledger shows their sum with a third decimal.
struct LbAccountRow {
    qint64 id = 0;
    QString name;
    double opening = 0;    // OpBal/DC
    double myOpening = 0;  // MyOpBal/DC1
    double before = 0;     // the rows before From that the query's condition takes
};

// One account row with the sum of its Ledger rows before `from` (restricted by `cond` on L).
// `where` selects the account (bound to `key`). nullopt when no account matches.
std::optional<LbAccountRow> lbAccountRow(const QSqlDatabase& db, const QString& where, const QVariant& key,
                                         const QDate& from, const QString& cond) {
    QString sub = QStringLiteral("SELECT %1 FROM Ledger L WHERE L.AccountID = A.AccountID AND L.EntryDate < ?")
                      .arg(lbSignedSum());
    if (!cond.isEmpty())
        sub += QStringLiteral(" AND ") + cond;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT A.AccountName, A.OpBal, A.DC, A.MyOpBal, A.DC1, (%1), A.AccountID FROM Account A "
                                      "WHERE %2 ORDER BY A.AccountID LIMIT 1")
                           .arg(sub, where),
                       {isoDate(from), key});
    if (!q.next())
        return std::nullopt;
    LbAccountRow r;
    r.name = q.value(0).toString();
    r.opening = lbOpening(q.value(1), q.value(2));
    r.myOpening = lbOpening(q.value(3), q.value(4));
    r.before = lbNum(q.value(5));
    r.id = q.value(6).toLongLong();
    return r;
}

LbAccountRow lbThisYearAccount(qint64 id, const QDate& from, const QString& cond = QString()) {
    std::optional<LbAccountRow> r =
        lbAccountRow(companyDb(), QStringLiteral("A.AccountID = ?"), QVariant(id), from, cond);
    if (!r)
        throw LogBookError(QStringLiteral("No account has the id %1.").arg(id));
    return *r;
}

LbAccountRow lbPreviousYearAccount(const QSqlDatabase& db, const QString& name, const QDate& from,
                                   const QString& cond = QString()) {
    std::optional<LbAccountRow> r = lbAccountRow(db, QStringLiteral("A.AccountName = ?"), QVariant(name), from, cond);
    if (!r)
        throw LogBookError(QStringLiteral("The account \"%1\" is not in the previous year's company file.").arg(name));
    return *r;
}

// The opening of a book: main OpBal/DC, second MyOpBal/DC1, full both.
Amount lbBookOpening(const LbAccountRow& acc, Book book) {
    switch (book) {
    case Book::Main:
        return Amount::fromStored(acc.opening);
    case Book::Second:
        return Amount::fromStored(acc.myOpening);
    case Book::Full:
        break;
    }
    return Amount::fromStored(acc.opening) + Amount::fromStored(acc.myOpening);
}

QStringList lbEmptyRow(int count) {
    QStringList row;
    row.reserve(count);
    for (int i = 0; i < count; ++i)
        row << QString();
    return row;
}

// ---- ledger ----

// The ledger's query over one file's period rows, in the ledger's order. `current` is this year's
// file: there the voucher terms come from their covering index, which the planner would pass over
// for the table's own key (a previous year's file may not have it). The line's rowid is the last
// column.
QString lbLedgerSql(const QString& accountWhere, const QString& bookCond, bool current) {
    QString sql = QStringLiteral(
        "SELECT L.EntryDate, L.TranType, L.VoucherID, L.OT5, L.OM6, L.OM7, L.Amount, L.DC, "
        "V.VoucherID, V.FinanceAmt, V.Surcharge, L.rowid "
        "FROM Ledger L LEFT JOIN Voucher V %2ON V.VoucherID = L.VoucherID "
        "WHERE %1 AND L.EntryDate BETWEEN ? AND ?");
    sql = sql.arg(accountWhere, current ? QStringLiteral("INDEXED BY ixVoucherCaseTerms ") : QString());
    if (!bookCond.isEmpty())
        sql += QStringLiteral(" AND ") + bookCond;
    return sql + QStringLiteral(" ORDER BY L.EntryDate, L.VoucherID, L.rowid");
}

// This year's ledger a page at a time, in the order of ixLedgerAccountOrder (account, date,
// voucher), so that the rows come by date and voucher from the index alone; the few lines of one
// voucher on one date are put in line (rowid) order by the reader. The same columns as
// lbLedgerSql. Bound: account, From, To, then (after the first page) the date ?4 of the last
// voucher read and the cells of the page key.
// The line's voucher is not joined: LbLineVouchers tells whether it exists and its terms.
const char* const kLbPageSql =
    "SELECT L.EntryDate, L.TranType, L.VoucherID, L.OT5, L.OM6, L.OM7, L.Amount, L.DC, L.rowid "
    "FROM Ledger L INDEXED BY ixLedgerAccountOrder "
    "WHERE L.AccountID = ?1 AND L.EntryDate BETWEEN ?2 AND ?3 ";
// The vouchers after the last one read (the page key over kLbPageOrderTerms): a later date, or on
// its date a later voucher (after an empty voucher, any voucher).
const char* const kLbPageAfter = "AND L.EntryDate >= ?4 AND %1 ";
const char* const kLbPageOrder = "ORDER BY L.EntryDate, L.VoucherID";
const QStringList kLbPageOrderTerms{QStringLiteral("L.EntryDate"), QStringLiteral("L.VoucherID")};

// The short kinds met so far: each kind is shortened once and its text shared by its rows.
using LbShortKinds = QHash<QString, LedgerText>;

// The distinct texts of the rows, each made once and shared by every row that repeats it.
class LbTextPool {
public:
    LedgerText operator()(const QString& text) {
        if (text.isEmpty())
            return LedgerText();
        auto it = m_texts.constFind(text);
        if (it == m_texts.cend())
            it = m_texts.insert(text, LedgerText(text));
        return *it;
    }

private:
    QHash<QString, LedgerText> m_texts;
};

// The ledger row of the query's current line, its texts held once in `texts`; moves the running
// balance.
LedgerListRow lbLedgerRow(const SqlRows& q, bool current, Amount& balance, LbShortKinds& shortKinds,
                          LbTextPool& texts) {
    LedgerListRow row;
    const QString kind = q.text(1);
    row.setDate(dateFromIso(q.text(0)));
    row.name = texts(q.text(3));
    row.amount = q.amount(6);
    if (current) {
        auto known = shortKinds.constFind(kind);
        if (known == shortKinds.cend())
            known = shortKinds.insert(kind, LedgerText(GetShortVoucherType(kind)));
        row.type = *known;
        row.voucherId = q.integer(2);
        if (!q.isNull(8)) {
            if (q.real(9) != 0.0)
                row.remarks = QString(q.text(4) + QStringLiteral(", Fin. Amt : ") + lbPlain(q.value(9)) +
                                      QStringLiteral(",Plenty ") + lbPlain(q.value(10)));
            else
                row.remarks = texts(q.text(4));
        }
        row.adjustments = texts(q.text(5));
    } else {
        row.type = texts(kind);
        row.remarks = texts(q.text(4));
    }
    const bool winner = current && kind == QLatin1String("Winner Entry");
    const bool debit = isDebit(q.text(7));
    if (debit)
        row.side = winner ? LedgerSide::Winner : LedgerSide::Debit;
    else
        row.side = winner ? LedgerSide::WinnerCredit : LedgerSide::Credit;
    row.balance = moveBalance(balance, debit, row.amount);
    return row;
}

// Appends every period row of one file; `current` marks this year's rows (short kind, voucher
// id, winner column, remarks with the voucher's finance amount).
void lbLedgerRows(const QSqlDatabase& db, const QString& accountWhere, const QVariant& accountKey,
                  const QDate& from, const QDate& to, const QString& bookCond, bool current, Amount& balance,
                  QVector<LedgerListRow>& out) {
    SqlRows q(db, lbLedgerSql(accountWhere, bookCond, current), {accountKey, isoDate(from), isoDate(to)});
    LbShortKinds shortKinds;
    LbTextPool texts;
    while (q.next())
        out.push_back(lbLedgerRow(q, current, balance, shortKinds, texts));
}

QString lbPreviousYearBookCondition(Book book) {
    switch (book) {
    case Book::Main:
        return QStringLiteral("L.TranType NOT IN ('Stock Issue')");
    case Book::Second:
        return QStringLiteral("L.TranType IN ('Stock Issue')");
    case Book::Full:
        break;
    }
    return QString();
}

// ---- statement ----

struct LbStatementExtras {
    QHash<QString, QStringList> items;  // voucher id -> item lines in the order they are listed
    QHash<QString, QStringList> qty;
    QHash<QString, QString> sundries;   // voucher id -> the bill sundry lines (each with its leading CR)
};

// Item and bill-sundry lines of every voucher whose rows the statement lists, two queries for
// the whole period. `byTransaction` orders the item lines by TransactionID (this year), else
// they follow the table.
LbStatementExtras lbStatementExtras(const QSqlDatabase& db, const QString& voucherSubquery,
                                    const QVariantList& params, bool byTransaction) {
    LbStatementExtras x;
    QSqlQuery inv = exec(db,
                         QStringLiteral("SELECT VoucherID, ItemName, AltQty, PerUnitName, Qty, SelectedPrice, "
                                        "BasicAmount FROM Inventory WHERE VoucherID IN (%1) ORDER BY %2")
                             .arg(voucherSubquery, byTransaction ? QStringLiteral("TransactionID, rowid")
                                                                 : QStringLiteral("rowid")),
                         params);
    while (inv.next()) {
        const QString id = lbPlain(inv.value(0));
        x.items[id].prepend(inv.value(1).toString() + kLbCr);
        x.qty[id].prepend(inv.value(2).toString() + QLatin1Char(' ') + inv.value(3).toString() + QLatin1Char('(') +
                          lbPlain(inv.value(4)) + QStringLiteral(" x ") + plainNumber(lbNum(inv.value(5))) +
                          QStringLiteral(" = ") + plainNumber(lbNum(inv.value(6))) + QLatin1Char(')') + kLbCr);
    }
    QSqlQuery bs = exec(db,
                        QStringLiteral("SELECT VoucherID, BillSundryType, BillSundryName, OnValue, Percentage, Amount "
                                       "FROM BillSundryTransaction WHERE VoucherID IN (%1) ORDER BY rowid")
                            .arg(voucherSubquery),
                        params);
    while (bs.next())
        x.sundries[lbPlain(bs.value(0))] += kLbCr + QLatin1Char('(') + bs.value(1).toString() + QStringLiteral(") ") +
                                            bs.value(2).toString() + QStringLiteral(" (") + lbPlain(bs.value(3)) +
                                            QStringLiteral(" x ") + lbPlain(bs.value(4)) + QStringLiteral(")  = ") +
                                            Amount::fromStored(bs.value(5)).format00();
    return x;
}

StatementRow lbStatementOpeningRow(const QDate& from, Amount balance) {
    StatementRow row;
    row.date = from;
    row.name = QStringLiteral("Opening Balance");
    row.side = balance.sign() > 0 ? StatementSide::Debit : StatementSide::Credit;
    row.amount = balance.abs();
    row.balance = balance;
    return row;
}

// Appends the statement rows of one file's period. `accountId`/`partyName` select the rows;
// `current` keeps the voucher id in the first cell.
void lbStatementRows(const QSqlDatabase& db, qint64 accountId, const QString& partyName, Book book,
                     const QDate& from, const QDate& to, bool current, Amount& balance, QVector<StatementRow>& out) {
    const QString bookCond = bookCondition(book, QStringLiteral("L"));
    // The account's rows of the book, and in the main book the rows of the party's cash bills;
    // the period bounds both.
    QString accountPart = QStringLiteral("SELECT L.rowid AS rid, L.* FROM Ledger L WHERE L.AccountID = ? "
                                         "AND L.EntryDate BETWEEN ? AND ?");
    if (!bookCond.isEmpty())
        accountPart += QStringLiteral(" AND ") + bookCond;
    QVariantList params{accountId, isoDate(from), isoDate(to)};
    QString rowsSql = accountPart;
    if (book == Book::Main) {
        rowsSql += QStringLiteral(
            " UNION SELECT L.rowid AS rid, L.* FROM Ledger L WHERE L.VoucherID IN "
            "(SELECT VoucherID FROM Voucher WHERE PaymentTerms = 'Cash' AND PartyName = ?) "
            "AND L.EntryDate BETWEEN ? AND ?");
        params << partyName << isoDate(from) << isoDate(to);
    }
    const QString voucherIds = QStringLiteral("SELECT VoucherID FROM (%1)").arg(rowsSql);
    const LbStatementExtras extras = lbStatementExtras(db, voucherIds, params, current);

    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT S.VoucherID, S.EntryDate, S.TranType, S.OT5, S.OM6, S.DC, S.Amount, "
                                      "(SELECT V.TotalAmount FROM Voucher V WHERE V.VoucherID = S.VoucherID AND "
                                      "V.PaymentTerms = 'Cash'), "
                                      "(SELECT COUNT(*) FROM Voucher V WHERE V.VoucherID = S.VoucherID AND "
                                      "V.PaymentTerms = 'Cash'), "
                                      "(SELECT COUNT(*) FROM Voucher V WHERE V.VoucherID = S.VoucherID), "
                                      "(SELECT V.VatAmount FROM Voucher V WHERE V.VoucherID = S.VoucherID) "
                                      "FROM (%1) S ORDER BY S.EntryDate, S.VoucherID, S.rid")
                           .arg(rowsSql),
                       params);
    QString lastId;
    while (q.next()) {
        const QString id = lbPlain(q.value(0));
        if (id == lastId)
            continue;  // each voucher once, by its first row
        lastId = id;
        StatementRow row;
        if (current)
            row.voucherId = q.value(0).toLongLong();
        row.date = dateFromIso(q.value(1));
        row.type = GetShortVoucherType(q.value(2).toString());
        row.name = q.value(3).toString() + QStringLiteral(" [") + q.value(4).toString() + QLatin1Char(']');
        if (q.value(8).toLongLong() > 0) {
            row.side = StatementSide::CashBill;
            row.amount = Amount::fromStored(q.value(7));
            row.balance = balance;
            out << row;
            continue;
        }
        row.amount = Amount::fromStored(q.value(6));
        const bool debit = isDebit(q.value(5).toString());
        row.side = debit ? StatementSide::Debit : StatementSide::Credit;
        row.balance = moveBalance(balance, debit, row.amount);
        row.items = extras.items.value(id).join(QString());
        row.quantities = extras.qty.value(id).join(QString());
        if (q.value(9).toLongLong() > 0)
            row.longNarration = QStringLiteral("(+) Tax = ") + plainNumber(lbNum(q.value(10)));
        row.longNarration += extras.sundries.value(id);
        out << row;
    }
}

}  // namespace

// ---- books ----

QString captionOfBook(Book book, const QString& name) {
    switch (book) {
    case Book::Main:
        return name;
    case Book::Second:
        return QStringLiteral("MY ") + name;
    case Book::Full:
        break;
    }
    return QStringLiteral("FULL ") + name;
}

QString logBookCaption(Book book) { return captionOfBook(book, QStringLiteral("LOG BOOK")); }

std::optional<Book> logBookFromCaption(const QString& caption) {
    for (Book b : {Book::Main, Book::Second, Book::Full})
        if (caption == logBookCaption(b))
            return b;
    return std::nullopt;
}

Book nextLogBook(Book book) {
    switch (book) {
    case Book::Main:
        return Book::Second;
    case Book::Second:
        return Book::Full;
    case Book::Full:
        break;
    }
    return Book::Main;
}

// ---- account, period, years ----

QStringList logBookAccountNames() {
    QStringList out;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT AccountName FROM Account ORDER BY AccountName ASC"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::optional<LogBookAccount> findLogBookAccount(const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    const QVariantMap r = firstRow(companyDb(),
                                   QStringLiteral("SELECT AccountID, AccountName, OM5 FROM Account WHERE AccountName = ? "
                                                  "ORDER BY AccountID LIMIT 1"),
                                   {name});
    if (r.isEmpty() || r.value(QStringLiteral("AccountID")).isNull())
        return std::nullopt;
    return LogBookAccount{r.value(QStringLiteral("AccountID")).toLongLong(), r.value(QStringLiteral("AccountName")).toString(),
                          r.value(QStringLiteral("OM5")).toString()};
}

QString drawNoCaption(const LogBookAccount& account) { return QStringLiteral("Draw No.") + account.drawNo; }

std::optional<DateRange> companyFinancialYear() {
    const QVariantMap r = firstRow(companyDb(), QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"));
    const QDate start = dateFromIso(r.value(QStringLiteral("StartDate")));
    const QDate end = dateFromIso(r.value(QStringLiteral("EndDate")));
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return DateRange{start, end};
}

QDate previousYearStart(const QString& previousYearFolder) {
    LbPreviousYear prev(previousYearFolder);
    const QDate start = dateFromIso(scalar(prev.db(), QStringLiteral("SELECT StartDate FROM FinancialYear")));
    if (!start.isValid())
        throw LogBookError(QStringLiteral("The previous year's company file has no financial year."));
    return start;
}

CompletionYears logBookCompletionYears(const DateRange& pickerRange) {
    return CompletionYears{pickerRange.start.year(), pickerRange.end.year()};
}

QString logBookLoadErrorText(const std::exception& e) {
    QString description;
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        description = db->message();
    else if (const auto* lb = dynamic_cast<const LogBookError*>(&e))
        description = lb->message();
    else
        description = QString::fromUtf8(e.what());
    return description + QStringLiteral(" \r\n");
}

// ---- views ----

LogBook::LogBook(qint64 accountId, Book book, const QDate& from, const QDate& to, bool lastYear,
                 const QString& previousYearFolder)
    : m_accountId(accountId), m_book(book), m_from(from), m_to(to), m_lastYear(lastYear),
      m_previousYearFolder(previousYearFolder) {}

LedgerView LogBook::ledger() const {
    LedgerView v;
    const LbAccountRow acc = lbThisYearAccount(m_accountId, m_from);
    Amount balance;
    if (m_lastYear) {
        // The previous year's opening and rows stand in for this year's opening balance; a
        // failure here fails the whole load.
        LbPreviousYear prev(m_previousYearFolder);
        const LbAccountRow old = lbPreviousYearAccount(prev.db(), acc.name, m_from);
        balance = Amount::fromStored(old.opening + old.before);
        v.openingBalance = balance;
        lbLedgerRows(prev.db(), QStringLiteral("L.AccountID = ?"), old.id, m_from, m_to,
                     lbPreviousYearBookCondition(m_book), false, balance, v.rows);
    } else {
        balance = lbBookOpening(acc, m_book);
    }
    balance += Amount::fromStored(acc.before);
    if (!m_lastYear)
        v.openingBalance = balance;
    lbLedgerRows(companyDb(), QStringLiteral("L.AccountID = ?"), m_accountId, m_from, m_to, QString(), true, balance,
                 v.rows);
    v.closingBalance = balance;
    v.totals = ledgerTotals(v.rows);
    return v;
}

// The texts of the paged ledger made from the stored bytes: the dates and the kinds (with their
// short forms) once each; the names and remarks, which an account's lines repeat (100,000 lines of
// a bank name a few thousand parties), held once each by the hash of their bytes, looked up without
// making a text; an adjustment once per run of lines that repeat it.
struct LedgerReader::CellTexts {
    struct Kind {
        LedgerText shortKind;
        bool winner = false;
    };
    // The text of the last row of a column, reused while the rows repeat it.
    struct Run {
        std::string bytes;
        LedgerText text;
        LedgerText operator()(QByteArrayView b) {
            const std::string_view key = view(b);
            if (key != bytes) {
                bytes.assign(key);
                text = LedgerText(b);
            }
            return text;
        }
    };
    // Texts held once each: an open table of their bytes' hashes (each slot keeps the hash beside
    // the text, so a probe past another text rarely reads its bytes), at most three quarters full.
    struct Shared {
        struct Slot {
            size_t hash = 0;
            LedgerText text;  // empty in a free slot
        };
        std::vector<Slot> table;
        size_t used = 0;

        static size_t hashOf(QByteArrayView b) { return qHashBits(b.data(), size_t(b.size())); }
        // Asks the memory for the slot of a hash ahead of its lookup, and then for the text in it:
        // a ledger's rows name their parties in no order, so each lookup would otherwise wait for
        // the memory twice, and the name and remark of a row one after the other.
        void prefetchSlot(size_t h) const {
            if (!table.empty())
                __builtin_prefetch(&table[h & (table.size() - 1)]);
        }
        void prefetchText(size_t h) const {
            if (!table.empty())
                table[h & (table.size() - 1)].text.prefetch();
        }
        LedgerText operator()(QByteArrayView b) { return (*this)(b, hashOf(b)); }
        // The shared text of the bytes whose hash is h.
        LedgerText operator()(QByteArrayView b, size_t h) {
            if (b.isEmpty())
                return LedgerText();
            if ((used + 1) * 4 > table.size() * 3)
                grow();
            const size_t mask = table.size() - 1;
            for (size_t i = h & mask;; i = (i + 1) & mask) {
                Slot& slot = table[i];
                if (slot.text.isEmpty()) {
                    slot.hash = h;
                    slot.text = LedgerText(b);
                    ++used;
                    return slot.text;
                }
                if (slot.hash == h && slot.text.utf8() == b)
                    return slot.text;
            }
        }
        void grow() {
            std::vector<Slot> old(std::max<size_t>(table.size() * 2, 1024));
            old.swap(table);
            const size_t mask = table.size() - 1;
            for (Slot& s : old)
                if (!s.text.isEmpty()) {
                    size_t i = s.hash & mask;
                    while (!table[i].text.isEmpty())
                        i = (i + 1) & mask;
                    table[i] = std::move(s);
                }
        }
    };

    Shared names;
    Shared remarks;
    // The kinds met so far (a book has a dozen or so), the last one met looked at first.
    std::vector<std::pair<std::string, Kind>> kinds;
    size_t lastKind = 0;
    Run adjustments;
    std::string dateBytes;  // the last date read, as stored
    QString dateText;
    QDate date;

    static std::string_view view(QByteArrayView b) { return std::string_view(b.data(), size_t(b.size())); }

    const Kind& kind(QByteArrayView bytes) {
        const std::string_view key = view(bytes);
        if (lastKind < kinds.size() && kinds[lastKind].first == key)
            return kinds[lastKind].second;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].first == key) {
                lastKind = i;
                return kinds[i].second;
            }
        const QString kind = QString::fromUtf8(bytes);
        kinds.emplace_back(std::string(key), Kind{LedgerText(GetShortVoucherType(kind)), kind == QLatin1String("Winner Entry")});
        lastKind = kinds.size() - 1;
        return kinds.back().second;
    }
    // The date of the stored text; the rows of one date parse it once.
    const QDate& dateOf(QByteArrayView bytes) {
        const std::string_view key = view(bytes);
        if (key != dateBytes) {
            dateBytes.assign(key);
            dateText = QString::fromUtf8(bytes);
            date = dateFromIso(dateText);
        }
        return date;
    }
};

namespace {

// A row's voucher cell as the query hands it, compared as QVariant compares the cells (numbers by
// value, texts by their characters, an empty cell equal only to another), without a QVariant made
// for each row.
class LbVoucherCell {
public:
    LbVoucherCell() = default;
    LbVoucherCell(const SqlRows& q, int column) : m_kind(q.kind(column)) {
        if (m_kind == SqlRows::Cell::Integer)
            m_integer = q.integer(column);
        else if (m_kind == SqlRows::Cell::Real)
            m_real = q.real(column);
        else if (m_kind == SqlRows::Cell::Text)
            m_text = q.stored(column);
    }
    QVariant value() const {
        switch (m_kind) {
        case SqlRows::Cell::Null: return QVariant();
        case SqlRows::Cell::Integer: return QVariant(m_integer);
        case SqlRows::Cell::Real: return QVariant(m_real);
        case SqlRows::Cell::Text: break;
        }
        return m_text;
    }
    friend bool operator==(const LbVoucherCell& a, const LbVoucherCell& b) {
        if (a.m_kind == SqlRows::Cell::Real && b.m_kind == SqlRows::Cell::Real)
            return a.m_real == b.m_real;
        if (a.m_kind == SqlRows::Cell::Null || b.m_kind == SqlRows::Cell::Null)
            return a.m_kind == b.m_kind;
        return a.value() == b.value();
    }
    friend bool operator!=(const LbVoucherCell& a, const LbVoucherCell& b) { return !(a == b); }

private:
    SqlRows::Cell m_kind = SqlRows::Cell::Null;
    qint64 m_integer = 0;
    double m_real = 0;
    QVariant m_text;  // a text (or blob) cell only
};

// The vouchers of a ledger's lines as the join of a line to its voucher (V.VoucherID =
// L.VoucherID) finds them, without looking up every line's voucher: a whole id names a voucher
// unless it is among the kept ids that may have none (LedgerVoucherGaps), and its finance terms
// are found among the few financed vouchers (ixVoucherFinanced), read in id order beside the lines,
// which come by date and mostly by rising voucher. A line whose id is kept as a gap, or is no plain
// whole number, is joined to its voucher by itself.
class LbLineVouchers {
public:
    enum class Kind { Missing, Plain, Financed };
    struct Found {
        Kind kind = Kind::Missing;
        const SqlRows* terms = nullptr;  // a financed voucher's FinanceAmt and Surcharge in cells 1 and 2
    };

    explicit LbLineVouchers(const QSqlDatabase& db) : m_db(db) {
        SqlRows gaps(db, QStringLiteral("SELECT VoucherID FROM LedgerVoucherGaps ORDER BY VoucherID"));
        while (gaps.next())
            m_gaps.push_back(gaps.integer(0));
    }

    // The voucher of the query's current line: its id in `idColumn`, the line's rowid in `rowColumn`.
    Found of(const SqlRows& q, int idColumn, int rowColumn) {
        qint64 id = 0;
        switch (q.kind(idColumn)) {
        case SqlRows::Cell::Null:
            return {};
        case SqlRows::Cell::Integer:
            id = q.integer(idColumn);
            break;
        case SqlRows::Cell::Real: {
            const double d = q.real(idColumn);
            if (!(std::fabs(d) < 9007199254740992.0) || d != std::trunc(d))
                return joined(q.integer(rowColumn));
            id = qint64(d);
            break;
        }
        case SqlRows::Cell::Text:
            return joined(q.integer(rowColumn));
        }
        if (std::binary_search(m_gaps.begin(), m_gaps.end(), id))
            return joined(q.integer(rowColumn));
        if (financedAt(id))
            return {Kind::Financed, m_financed.get()};
        return {Kind::Plain, nullptr};
    }

private:
    // The line joined to its voucher, as the whole ledger's query joins them.
    Found joined(qint64 line) {
        if (!m_line)
            m_line = std::make_unique<SqlRows>(
                m_db, QStringLiteral("SELECT V.VoucherID, V.FinanceAmt, V.Surcharge FROM Ledger L LEFT JOIN Voucher V "
                                     "INDEXED BY ixVoucherCaseTerms ON V.VoucherID = L.VoucherID WHERE L.rowid = ?1"),
                QVariantList{line});
        else
            m_line->restart(line);
        if (!m_line->next() || m_line->isNull(0))
            return {};
        if (m_line->real(1) != 0.0)
            return {Kind::Financed, m_line.get()};
        return {Kind::Plain, nullptr};
    }

    // True when the voucher `id` has finance terms. The financed vouchers are walked in id order
    // from the one asked before up to this one; an id below the one asked before, or one more than a
    // few financed vouchers on, is sought from the index's top instead.
    bool financedAt(qint64 id) {
        bool seek = !m_financed || id < m_lastAsked;
        if (!seek) {
            for (int steps = 0; m_onFinanced && m_financed->integer(0) < id; ++steps) {
                if (steps == kWalk) {
                    seek = true;
                    break;
                }
                m_onFinanced = m_financed->next();
            }
        }
        if (seek) {
            if (!m_financed)
                m_financed = std::make_unique<SqlRows>(
                    m_db, QStringLiteral("SELECT VoucherID, FinanceAmt, Surcharge FROM Voucher INDEXED BY ixVoucherFinanced "
                                         "WHERE VoucherID >= ?1 AND FinanceAmt <> 0 ORDER BY VoucherID"),
                    QVariantList{id});
            else
                m_financed->restart(id);
            m_onFinanced = m_financed->next();
        }
        m_lastAsked = id;
        return m_onFinanced && m_financed->integer(0) == id && m_financed->real(1) != 0.0;
    }

    static constexpr int kWalk = 8;

    QSqlDatabase m_db;
    std::vector<qint64> m_gaps;
    std::unique_ptr<SqlRows> m_financed;
    bool m_onFinanced = false;
    qint64 m_lastAsked = 0;
    std::unique_ptr<SqlRows> m_line;
};

bool lbBytesAre(QByteArrayView bytes, std::string_view text) {
    return size_t(bytes.size()) == text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

}  // namespace

LedgerReader::LedgerReader(qint64 accountId, Book book, const QDate& from, const QDate& to, bool lastYear,
                           const QString& previousYearFolder)
    : m_accountId(accountId), m_from(from), m_to(to), m_cellTexts(std::make_unique<CellTexts>()) {
    if (lastYear) {
        LedgerView v = LogBook(accountId, book, from, to, true, previousYearFolder).ledger();
        m_opening = v.openingBalance;
        m_closing = v.closingBalance;
        m_totals = v.totals;
        m_rows = std::move(v.rows);
        m_atEnd = true;
        return;
    }
    const LbAccountRow acc = lbThisYearAccount(accountId, from);
    m_opening = lbBookOpening(acc, book) + Amount::fromStored(acc.before);
    m_balance = m_opening;
    // The totals of the whole period from the account's kept day sums (LedgerAccountDays), which
    // take each line to paise as its row does. A period holding a line of part of a paisa is summed
    // from its lines instead, in one pass over the account's covering index ixLedgerAccountOrder
    // (date, side and amount of every line): the debits and the credits, winner entries on their
    // side like every line. The database names each line's side (1 debit, 0 credit) and the
    // sums are made here: cheaper than the database summing under two conditions.
    const QVariantList period{accountId, isoDate(from), isoDate(to)};
    qint64 count = 0;
    Amount sums[2];  // credit, debit
    if (const std::optional<AccountPeriodSums> kept = keptAccountSums(accountId, isoDate(from), isoDate(to), true)) {
        count = kept->lines;
        sums[0] = kept->credit;
        sums[1] = kept->debit;
    } else {
        SqlRows q(companyDb(),
                  QStringLiteral("SELECT CASE WHEN DC = 'D' COLLATE BINARY THEN 1 ELSE 0 END, Amount "
                                 "FROM Ledger INDEXED BY ixLedgerAccountOrder "
                                 "WHERE AccountID = ? AND EntryDate BETWEEN ? AND ?"),
                  period);
        while (q.next()) {
            ++count;
            sums[q.integer(0)] += q.amount(1);
        }
    }
    const Amount credit = sums[0], debit = sums[1];
    m_totals.rows = count;
    m_totals.debit = debit;
    m_totals.credit = credit;
    m_closing = m_opening + debit - credit;
    m_atEnd = m_totals.rows == 0;
}

LedgerReader::~LedgerReader() = default;

void LedgerReader::readPage(qsizetype rows) {
    const qsizetype wanted = rows < 0 ? std::numeric_limits<qsizetype>::max() : rows;
    qsizetype added = 0;
    // The rest of the last voucher read comes first.
    while (added < wanted && m_nextWaiting < m_waiting.size()) {
        m_rows.push_back(std::move(m_waiting[m_nextWaiting++]));
        ++added;
    }
    if (m_nextWaiting == m_waiting.size()) {
        m_waiting.clear();
        m_nextWaiting = 0;
    }
    if (added >= wanted || m_readEveryLine)
        return;
    QString sql = QString::fromLatin1(kLbPageSql);
    QVariantList params{m_accountId, isoDate(m_from), isoDate(m_to)};
    if (m_key.isSet()) {
        params << m_key.cell(0);
        sql += QString::fromLatin1(kLbPageAfter).arg(m_key.after(kLbPageOrderTerms, params));
    }
    sql += QString::fromLatin1(kLbPageOrder);
    // Reading every row, their number is known: room for them is made once rather than as they
    // come (a page grows the rows as they come, so that a list read page by page moves them seldom).
    if (rows < 0)
        m_rows.reserve(qsizetype(m_totals.rows));
    CellTexts& t = *m_cellTexts;
    // The lines of one voucher on one date, which the index gives in no set order among themselves,
    // are put in line order at the end of the rows, then their running balance is carried on; what
    // the page does not take of them waits for the next page.
    const qsizetype before = m_rows.size() - added;
    qsizetype groupStart = m_rows.size();
    QVarLengthArray<qint64, 8> groupLines;
    LbVoucherCell groupVoucher;
    bool keyMoved = false;
    const auto takeGroup = [&] {
        if (groupLines.size() > 1) {
            QVector<std::pair<qint64, LedgerListRow>> lines;
            for (qsizetype i = 0; i < groupLines.size(); ++i)
                lines.push_back({groupLines[i], std::move(m_rows[groupStart + i])});
            std::stable_sort(lines.begin(), lines.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (qsizetype i = 0; i < lines.size(); ++i)
                m_rows[groupStart + i] = std::move(lines[i].second);
        }
        for (qsizetype i = groupStart; i < m_rows.size(); ++i) {
            LedgerListRow& row = m_rows[i];
            row.balance = moveBalance(m_balance, isDebitSide(row.side), row.amount);
        }
        const qsizetype end = before + std::min<qsizetype>(wanted, m_rows.size() - before);
        for (qsizetype i = end; i < m_rows.size(); ++i)
            m_waiting.push_back(std::move(m_rows[i]));
        m_rows.resize(end);
        added = m_rows.size() - before;
        groupLines.clear();
        groupStart = m_rows.size();
        keyMoved = true;
    };
    // The next page starts after the last voucher taken: the date and voucher read last while no
    // row of another voucher has been read (set on leaving).
    const auto moveKey = [&] {
        if (!keyMoved)
            return;
        m_key.set({t.dateText, groupVoucher.value()});
    };
    // A row's name and remark are looked up in the shared texts only after the next row has been
    // stepped to: their slots and texts, asked of the memory before the step, have arrived by then
    // (a ledger names its parties in no order, so each lookup would otherwise wait for the memory).
    // Their bytes are kept here meanwhile, as the step ends the life of the statement's.
    struct PendingTexts {
        qsizetype row = -1;
        std::string name;
        std::string remark;
        size_t nameHash = 0;
        size_t remarkHash = 0;
        bool sharedRemark = false;
    } pending;
    const auto takePending = [&] {
        if (pending.row < 0)
            return;
        LedgerListRow& row = m_rows[pending.row];
        row.name = t.names(CellTexts::view(pending.name), pending.nameHash);
        if (pending.sharedRemark)
            row.remarks = t.remarks(CellTexts::view(pending.remark), pending.remarkHash);
        pending.row = -1;
    };
    LbLineVouchers vouchers(companyDb());
    SqlRows q(companyDb(), sql, params);
    while (q.next()) {
        if (pending.row >= 0) {
            t.names.prefetchText(pending.nameHash);
            if (pending.sharedRemark)
                t.remarks.prefetchText(pending.remarkHash);
        }
        const QByteArrayView dateBytes = q.utf8(0);
        const bool newDate = t.dateBytes != CellTexts::view(dateBytes);
        const LbVoucherCell voucher(q, 2);
        takePending();
        if (!groupLines.isEmpty() && (newDate || voucher != groupVoucher)) {
            takeGroup();
            if (added >= wanted) {
                moveKey();
                return;  // this row's voucher is read again by the next page
            }
        }
        groupVoucher = voucher;
        const QByteArrayView nameBytes = q.utf8(3);
        pending.name.assign(nameBytes.data(), size_t(nameBytes.size()));
        pending.nameHash = CellTexts::Shared::hashOf(nameBytes);
        t.names.prefetchSlot(pending.nameHash);
        const LbLineVouchers::Found found = vouchers.of(q, 2, 8);
        const bool hasVoucher = found.kind != LbLineVouchers::Kind::Missing;
        const bool financed = found.kind == LbLineVouchers::Kind::Financed;
        pending.sharedRemark = hasVoucher && !financed;
        if (pending.sharedRemark) {
            const QByteArrayView remarkBytes = q.utf8(4);
            pending.remark.assign(remarkBytes.data(), size_t(remarkBytes.size()));
            pending.remarkHash = CellTexts::Shared::hashOf(remarkBytes);
            t.remarks.prefetchSlot(pending.remarkHash);
        }
        LedgerListRow row;
        row.setDate(t.dateOf(dateBytes));
        const CellTexts::Kind& kind = t.kind(q.utf8(1));
        row.type = kind.shortKind;
        row.voucherId = q.integer(2);
        row.adjustments = t.adjustments(q.utf8(5));
        row.amount = q.amount(6);
        const bool debit = lbBytesAre(q.utf8(7), "D");
        if (kind.winner)
            row.side = debit ? LedgerSide::Winner : LedgerSide::WinnerCredit;
        else
            row.side = debit ? LedgerSide::Debit : LedgerSide::Credit;
        if (financed)
            row.remarks = QString(q.text(4) + QStringLiteral(", Fin. Amt : ") + lbPlain(found.terms->value(1)) +
                                  QStringLiteral(",Plenty ") + lbPlain(found.terms->value(2)));
        pending.row = m_rows.size();
        m_rows.push_back(std::move(row));
        groupLines.push_back(q.integer(8));
    }
    takePending();
    if (!groupLines.isEmpty())
        takeGroup();
    moveKey();
    m_readEveryLine = true;
}

TLedgerView LogBook::tLedger() const {
    TLedgerView v;
    const LbAccountRow acc = lbThisYearAccount(m_accountId, m_from);
    const double opening = round15(acc.opening + acc.before);
    v.opening = opening > 0 ? format00Third(opening) + QStringLiteral(" Dr.")
                            : format00Third(-opening) + QStringLiteral(" Cr.");
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT EntryDate, TranType, ShortNarration, Amount, DC FROM Ledger "
                                      "WHERE AccountID = ? AND EntryDate BETWEEN ? AND ? AND "
                                      "DC COLLATE BINARY IN ('D','C') ORDER BY EntryDate, rowid"),
                       {m_accountId, isoDate(m_from), isoDate(m_to)});
    QVector<QStringList> debits, credits;
    Amount totalDebit, totalCredit;
    while (q.next()) {
        const bool debit = q.value(4).toString() == QLatin1String("D");
        const Amount amount = Amount::fromStored(q.value(3));
        QStringList side{lbDate(q.value(0)), GetShortVoucherType(q.value(1).toString()), q.value(2).toString(),
                         QString(), amount.format00()};
        (debit ? debits : credits) << side;
        (debit ? totalDebit : totalCredit) += amount;
    }
    const qsizetype n = std::max(debits.size(), credits.size());
    v.rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QStringList row = lbEmptyRow(TLedgerColumnCount);
        if (i < debits.size())
            for (int c = 0; c < 5; ++c)
                row[TlDrDate + c] = debits[i][c];
        row[TlSeparator] = QStringLiteral("|");
        if (i < credits.size())
            for (int c = 0; c < 5; ++c)
                row[TlCrDate + c] = credits[i][c];
        v.rows << row;
    }
    // The boxes: "0" for an empty list, otherwise the sums of each side.
    v.totalDebit = n > 0 ? totalDebit.format00() : QStringLiteral("0");
    v.totalCredit = n > 0 ? totalCredit.format00() : QStringLiteral("0");
    v.balance = (totalDebit - totalCredit + Amount::fromStored(opening)).balanceText();
    return v;
}

StatementView LogBook::statement() const {
    StatementView v;
    const QString cond = bookCondition(m_book, QStringLiteral("L"));
    Amount balance;
    if (m_lastYear) {
        // The previous year's opening and period first; this year's opening and rows before From
        // take no part. A failure here fails the whole load.
        const QString name = lbThisYearAccount(m_accountId, m_from).name;
        LbPreviousYear prev(m_previousYearFolder);
        const LbAccountRow old = lbPreviousYearAccount(prev.db(), name, m_from, cond);
        balance = Amount::fromStored(old.opening + old.before);
        v.rows << lbStatementOpeningRow(m_from, balance);
        lbStatementRows(prev.db(), old.id, name, m_book, m_from, m_to, false, balance, v.rows);
        lbStatementRows(companyDb(), m_accountId, name, m_book, m_from, m_to, true, balance, v.rows);
    } else {
        const LbAccountRow acc = lbThisYearAccount(m_accountId, m_from, cond);
        balance = Amount::fromStored(acc.opening + acc.before);
        v.rows << lbStatementOpeningRow(m_from, balance);
        lbStatementRows(companyDb(), m_accountId, acc.name, m_book, m_from, m_to, true, balance, v.rows);
    }
    v.closingBalance = balance;
    v.totals = statementTotals(v.rows);
    return v;
}

// ---- totals ----

LedgerTotals ledgerTotals(const QVector<LedgerListRow>& rows) {
    LedgerTotals t;
    t.rows = rows.size();
    for (const LedgerListRow& r : rows)
        (isDebitSide(r.side) ? t.debit : t.credit) += r.amount;
    return t;
}

LedgerText::LedgerText(const QString& text) : LedgerText(QByteArrayView(text.toUtf8())) {}

LedgerText::LedgerText(QByteArrayView utf8) {
    if (utf8.isEmpty())
        return;
    m_node = static_cast<Node*>(std::malloc(offsetof(Node, bytes) + size_t(utf8.size())));
    if (!m_node)
        throw std::bad_alloc();
    m_node->ref = 1;
    m_node->size = qint32(utf8.size());
    std::memcpy(m_node->bytes, utf8.data(), size_t(utf8.size()));
}

void LedgerText::release() noexcept {
    if (m_node && --m_node->ref == 0)
        std::free(m_node);
    m_node = nullptr;
}

QString LedgerListRow::text(int column) const {
    switch (column) {
    case LgDate:
        return formatDate(date());
    case LgType:
        return type.str();
    case LgVoucherId:
        return voucherId != 0 ? QString::number(voucherId) : QString();
    case LgName:
        return name.str();
    case LgRemarks:
        return remarks.str();
    case LgDebit:
        return side == LedgerSide::Debit ? amount.format00() : QString();
    case LgCredit:
        return side == LedgerSide::Credit ? amount.format00() : QString();
    case LgWinner:
        return isWinnerSide(side) ? amount.format00() : QString();
    case LgBalance:
        return balance.balanceText();
    case LgAdjustments:
        return adjustments.str();
    default:
        return QString();
    }
}

StatementTotals statementTotals(const QVector<StatementRow>& rows) {
    StatementTotals t;
    t.rows = rows.size();
    for (const StatementRow& r : rows)
        switch (r.side) {
        case StatementSide::Debit:
            t.debit += r.amount;
            break;
        case StatementSide::Credit:
            t.credit += r.amount;
            break;
        case StatementSide::CashBill:
            t.cash += r.amount;
            break;
        }
    return t;
}

QString StatementRow::text(int column) const {
    switch (column) {
    case StId:
        return voucherId != 0 ? QString::number(voucherId) : QString();
    case StDate:
        return date.toString(QStringLiteral("dd-MM-yyyy"));
    case StType:
        return type;
    case StName:
        return name;
    case StItem:
        return items;
    case StQtyIn:
        return quantities;
    case StCashBill:
        return side == StatementSide::CashBill ? amount.format00() : QString();
    case StDebit:
        return side == StatementSide::Debit ? amount.format00() : QString();
    case StCredit:
        return side == StatementSide::Credit ? amount.format00() : QString();
    case StBalance:
        return balance.balanceText();
    case StLongNarration:
        return longNarration;
    default:
        return QString();
    }
}

}  // namespace hv
