#include "bank/BankReco.h"

#include "app/TypedDate.h"
#include "data/AccountGroups.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountStore.h"
#include "masters/PreviousYearFile.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace hv {

const QVector<TypedColumn>& bankRecoColumns() {
    static const QVector<TypedColumn> columns = {
        {"VoucherID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1300, Qt::AlignCenter, CellKind::Date},
        {"Type", 1000, Qt::AlignCenter},
        {"Party", 3400, Qt::AlignLeft},
        {"Chq No.", 1250, Qt::AlignCenter},
        {"Chq Dt.", 1300, Qt::AlignCenter},
        {"Remarks", 1700, Qt::AlignLeft},
        {"Deposit", 1350, Qt::AlignRight, CellKind::Amount00},
        {"Withdrawl", 1350, Qt::AlignRight, CellKind::Amount00},
        {"Clear Dt.", 2100, Qt::AlignCenter, CellKind::Date, false, true},
    };
    return columns;
}

QVector<BankRecoBank> bankRecoBanks() {
    QVector<BankRecoBank> out;
    // The banks at any depth below Bank Accounts.
    for (const PickerAccount& a :
         pickerAccounts(companyDb(), {AccountGroup::BankAccounts}, PickScope::WithSubGroups, PickMatch::InGroups,
                        PickOrder::NameOnly))
        out << BankRecoBank{a.id, a.name};
    return out;
}

namespace {
// The bank's lines of the period with their vouchers' cheque and clearing columns, in list order.
// Ledger (AccountID, EntryDate) index; the voucher by its key.
const char* const kBrcLinesSql =
    "SELECT L.VoucherID, L.EntryDate, L.TranType, L.OT5, V.ChequeNo, V.ChequeDate, L.OM6, L.Amount, L.DC, V.OD2, "
    "L.rowid FROM Ledger L LEFT JOIN Voucher V ON V.VoucherID = L.VoucherID WHERE L.AccountID = ? AND L.EntryDate "
    "BETWEEN ? AND ? ORDER BY L.EntryDate, L.rowid";

// A page of the same lines after the date and line of the last one read: the account's index
// gives the lines from that date on and each page sorts only the dates it reaches, so a page deep
// in a busy bank costs no more than the first (no line before it is read again).
const char* const kBrcPageSql =
    "SELECT L.VoucherID, L.EntryDate, L.TranType, L.OT5, V.ChequeNo, V.ChequeDate, L.OM6, L.Amount, L.DC, V.OD2, "
    "L.rowid FROM Ledger L LEFT JOIN Voucher V ON V.VoucherID = L.VoucherID WHERE L.AccountID = ? "
    "AND L.EntryDate >= ? AND L.EntryDate <= ? AND (L.EntryDate, L.rowid) > (?, ?) "
    "ORDER BY L.EntryDate, L.rowid LIMIT ?";

// A cheque date as the list shows it: "dd-MM-yyyy" as every other date of the list. Some windows
// store it as typed ("20-05-2026"), others as a date ("2026-12-16"); a text that is neither is
// shown as stored.
QString brcChequeDateText(const QVariant& stored) {
    const QDate date = dateFromIso(stored);
    return date.isValid() ? formatDate(date) : stored.toString();
}

// Where the last row read ends: its date as stored and its line.
struct BrcKey {
    QString date;
    qint64 line = std::numeric_limits<qint64>::min();
};

QVector<TypedRow> brcRead(QSqlQuery& q, BrcKey* last = nullptr) {
    QVector<TypedRow> out;
    while (q.next()) {
        const Amount amount = Amount::fromStored(q.value(7));
        const bool credit = q.value(8).toString() == QLatin1String("C");
        const QDate cleared = dateFromIso(q.value(9));
        TypedRow r;
        r.cells = {q.value(0).toLongLong(),
                   dateFromIso(q.value(1)),
                   q.value(2).toString(),
                   q.value(3).toString(),
                   q.value(4).toString(),
                   brcChequeDateText(q.value(5)),
                   q.value(6).toString(),
                   credit ? TypedCell() : TypedCell(amount),
                   credit ? TypedCell(amount) : TypedCell(),
                   cleared.isValid() ? TypedCell(cleared) : TypedCell()};
        out << r;
        if (last) {
            last->date = q.value(1).toString();
            last->line = q.value(10).toLongLong();
        }
    }
    return out;
}

// The lines of the bank carried from earlier years that are listed in a period starting on a day:
// those still waiting and those cleared in this year on or after the day, in date order.
// CarriedBankLine (AccountID, EntryDate, LineID) index.
const char* const kBrcCarriedWhere = "FROM CarriedBankLine WHERE AccountID = ? AND (OD2 IS NULL OR OD2 >= ?)";
const char* const kBrcCarriedColumns =
    "SELECT LineID, EntryDate, TranType, Party, ChequeNo, ChequeDate, Remarks, Amount, DC, OD2, LineID ";

QVector<TypedRow> brcCarriedRead(QSqlQuery& q, BrcKey* last = nullptr) {
    QVector<TypedRow> out = brcRead(q, last);
    for (TypedRow& r : out)
        r.roles.insert(kBankRecoCarriedRole, true);
    return out;
}

class BrcSource : public TypedRowSource {
public:
    BrcSource(qint64 bankId, const QDate& from, const QDate& to, int rows)
        : m_bankId(bankId), m_from(isoDate(from)), m_to(isoDate(to)), m_rows(rows) {}
    int count() override {
        if (m_rows < 0)
            // Ledger (AccountID, EntryDate) index.
            m_rows = scalar(companyDb(),
                            QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = ? AND EntryDate BETWEEN ? AND ?"),
                            {m_bankId, m_from, m_to})
                         .toInt();
        return m_rows;
    }
    QVector<TypedRow> fetch(int first, int count) override {
        if (count <= 0 || first < 0)
            return {};
        BrcKey last;
        QVector<TypedRow> out;
        if (first != 0 && first == m_read) {
            // The page after the last one read.
            last = m_last;
            QSqlQuery q = exec(companyDb(), QLatin1String(kBrcPageSql),
                               {m_bankId, last.date, m_to, last.date, last.line, count});
            out = brcRead(q, &last);
        } else {
            // The first page, or one out of turn: by its place in the list.
            QSqlQuery q = exec(companyDb(), QLatin1String(kBrcLinesSql) + QStringLiteral(" LIMIT ? OFFSET ?"),
                               {m_bankId, m_from, m_to, count, first});
            out = brcRead(q, &last);
        }
        // After an empty page there is no row to go on from.
        m_last = last;
        m_read = out.isEmpty() ? -1 : first + int(out.size());
        return out;
    }

private:
    qint64 m_bankId = 0;
    QString m_from, m_to;
    int m_rows = -1;
    // The place after the last page read (-1: none), and where that page's last row ends.
    int m_read = -1;
    BrcKey m_last;
};

// The lines carried from earlier years first, then the period's own lines, each a page at a time
// (a bank may carry a hundred thousand waiting lines: none is read before the list reaches it).
class BrcWithCarried : public TypedRowSource {
public:
    BrcWithCarried(qint64 bankId, const QDate& from, const QDate& to, int carried, int rows)
        : m_bankId(bankId), m_from(isoDate(from)), m_carried(carried),
          m_own(bankId, from, to, rows < 0 ? -1 : std::max(0, rows - carried)) {}
    int count() override { return m_carried + m_own.count(); }
    QVector<TypedRow> fetch(int first, int count) override {
        QVector<TypedRow> out;
        if (count <= 0 || first < 0)
            return out;
        if (first < m_carried) {
            const int n = std::min(count, m_carried - first);
            BrcKey last;
            if (first != 0 && first == m_read) {
                QSqlQuery q = exec(companyDb(),
                                   QLatin1String(kBrcCarriedColumns) + QLatin1String(kBrcCarriedWhere) +
                                       QStringLiteral(" AND (EntryDate, LineID) > (?, ?) ORDER BY EntryDate, LineID LIMIT ?"),
                                   {m_bankId, m_from, m_last.date, m_last.line, n});
                out = brcCarriedRead(q, &last);
            } else {
                QSqlQuery q = exec(companyDb(),
                                   QLatin1String(kBrcCarriedColumns) + QLatin1String(kBrcCarriedWhere) +
                                       QStringLiteral(" ORDER BY EntryDate, LineID LIMIT ? OFFSET ?"),
                                   {m_bankId, m_from, n, first});
                out = brcCarriedRead(q, &last);
            }
            m_last = last;
            m_read = out.isEmpty() ? -1 : first + int(out.size());
        }
        if (int(out.size()) < count)
            out += m_own.fetch(std::max(0, first + int(out.size()) - m_carried), count - int(out.size()));
        return out;
    }

private:
    qint64 m_bankId = 0;
    QString m_from;
    int m_carried = 0;
    BrcSource m_own;
    // The place after the last page of carried lines read (-1: none), and where it ended.
    int m_read = -1;
    BrcKey m_last;
};

// How many carried lines the period lists, and what of them waits, in paise.
// A line waits as on the last day when it holds no clearing date or one after that day.
struct BrcCarriedSums {
    int rows = 0;
    qint64 waitingDeposit = 0, waitingIssued = 0;
};
BrcCarriedSums brcCarriedSums(qint64 bankId, const QDate& from, const QDate& to) {
    const QVariantMap r = firstRow(
        companyDb(),
        QStringLiteral("SELECT COUNT(*) AS n, TOTAL(CASE WHEN (OD2 IS NULL OR OD2 > ?) AND DC <> 'C' THEN %1 ELSE 0 "
                       "END) AS dep, TOTAL(CASE WHEN (OD2 IS NULL OR OD2 > ?) AND DC = 'C' THEN %1 ELSE 0 END) AS wdl ")
                .arg(storedPaiseCall(QStringLiteral("Amount"))) +
            QLatin1String(kBrcCarriedWhere),
        {isoDate(to), isoDate(to), bankId, isoDate(from)});
    BrcCarriedSums out;
    out.rows = r.value(QStringLiteral("n")).toInt();
    out.waitingDeposit = qint64(r.value(QStringLiteral("dep")).toDouble());
    out.waitingIssued = qint64(r.value(QStringLiteral("wdl")).toDouble());
    return out;
}
}  // namespace

bool isCarriedBankRecoRow(const TypedRow& row) { return row.roles.value(kBankRecoCarriedRole).toBool(); }

QVector<TypedRow> carriedBankRecoRows(qint64 bankId, const QDate& from) {
    QSqlQuery q = exec(companyDb(),
                       QLatin1String(kBrcCarriedColumns) + QLatin1String(kBrcCarriedWhere) +
                           QStringLiteral(" ORDER BY EntryDate, LineID"),
                       {bankId, isoDate(from)});
    return brcCarriedRead(q);
}

QVector<TypedRow> loadBankReconciliation(qint64 bankId, const QDate& from, const QDate& to) {
    QVector<TypedRow> out = carriedBankRecoRows(bankId, from);
    QSqlQuery q = exec(companyDb(), QLatin1String(kBrcLinesSql), {bankId, isoDate(from), isoDate(to)});
    out += brcRead(q);
    return out;
}

std::unique_ptr<TypedRowSource> bankRecoSource(qint64 bankId, const QDate& from, const QDate& to, int rows) {
    const int carried = brcCarriedSums(bankId, from, to).rows;
    if (carried == 0)
        return std::make_unique<BrcSource>(bankId, from, to, rows);
    return std::make_unique<BrcWithCarried>(bankId, from, to, carried, rows);
}

namespace {
// The deposits and withdrawals (in paise) among the bank's lines of the period whose voucher holds a
// clearing date on or before the period's last day: as on that day, one cleared later still waits.
// Every line is taken to paise before it is added, as the list's cells are.
struct BrcCleared {
    qint64 deposit = 0;
    qint64 withdrawal = 0;
};
QString brcClearedSumsSql() {
    return QStringLiteral("SELECT TOTAL(CASE WHEN L.DC = 'C' THEN 0 ELSE %1 END), "
                          "TOTAL(CASE WHEN L.DC = 'C' THEN %1 ELSE 0 END) ")
        .arg(storedPaiseCall(QStringLiteral("L.Amount")));
}

BrcCleared brcClearedSums(qint64 bankId, const QString& from, const QString& to, int lines) {
    BrcCleared out;
    if (lines <= 0)
        return out;
    // Cleared vouchers are few in most books: then it is cheaper to start from them (the partial
    // index ixVoucherCleared holds only those) and find each one's lines than to look up the voucher
    // of every line of a busy bank. A look-up through the voucher's lines costs about as much as
    // sixteen from the bank's lines, so the count is asked only that far.
    const int cap = lines / 16 + 1;
    const int cleared =
        scalar(companyDb(),
               QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Voucher WHERE OD2 IS NOT NULL LIMIT ?)"), {cap})
            .toInt();
    if (cleared == 0)
        return out;
    QString sql = brcClearedSumsSql();
    if (cleared < cap)
        // Each cleared voucher's lines by ixLedgerVoucher (the "+" keeps the planner off the
        // bank's index, which would read all of the bank's lines for every voucher).
        sql += QStringLiteral("FROM Voucher C CROSS JOIN Ledger L WHERE C.OD2 IS NOT NULL AND L.VoucherID = C.VoucherID "
                              "AND +L.AccountID = ? AND +L.EntryDate BETWEEN ? AND ? AND C.OD2 <= ?");
    else
        // The bank's lines by its index, each one's voucher looked for among the cleared ones only
        // (a small index that holds the clearing date, instead of the wide voucher rows).
        sql += QStringLiteral("FROM Ledger L CROSS JOIN Voucher C INDEXED BY ixVoucherCleared WHERE L.AccountID = ? "
                              "AND L.EntryDate BETWEEN ? AND ? AND C.VoucherID = L.VoucherID AND C.OD2 IS NOT NULL "
                              "AND C.OD2 <= ?");
    QSqlQuery q = exec(companyDb(), sql, {bankId, from, to, to});
    if (q.next()) {
        out.deposit = qint64(q.value(0).toDouble());
        out.withdrawal = qint64(q.value(1).toDouble());
    }
    return out;
}
}  // namespace

BankRecoTotals bankRecoSums(qint64 bankId, const QDate& from, const QDate& to) {
    const QString fromIso = isoDate(from);
    const QString toIso = isoDate(to);
    // Every line's side and amount from the account's covering index alone, each amount taken to
    // paise before it is added, as the list's cells are; then what of it the bank has cleared. (The
    // kept day sums cannot stand in: they take a side other than "D" as a credit, where the list
    // takes any side but "C" as a deposit.)
    const QVariantMap r = firstRow(
        companyDb(),
        QStringLiteral("SELECT TOTAL(CASE WHEN DC = 'C' THEN 0 ELSE %1 END) AS dep, "
                       "TOTAL(CASE WHEN DC = 'C' THEN %1 ELSE 0 END) AS wdl, "
                       "COUNT(*) AS n FROM Ledger INDEXED BY ixLedgerAccountOrder WHERE AccountID = ? AND EntryDate BETWEEN ? AND ?")
            .arg(storedPaiseCall(QStringLiteral("Amount"))),
        {bankId, fromIso, toIso});
    const auto paise = [&r](const char* name) { return qint64(r.value(QLatin1String(name)).toDouble()); };
    BankRecoTotals t;
    t.rows = r.value(QStringLiteral("n")).toInt();
    // The opening balance and every earlier line, both books, as the list shows both.
    const QVariantMap before = firstRow(
        companyDb(),
        QStringLiteral("SELECT (SELECT IFNULL(OpBal1, 0) FROM Account WHERE AccountID = ?) AS op, "
                       "(SELECT TOTAL(%1) FROM Ledger WHERE AccountID = ? AND EntryDate < ?) AS moved")
            .arg(storedPaiseCall(QStringLiteral("Amount1"))),
        {bankId, bankId, fromIso});
    t.opening = Amount::fromStored(before.value(QStringLiteral("op"))) +
                Amount::fromPaise(qint64(before.value(QStringLiteral("moved")).toDouble()));
    const BrcCleared cleared = brcClearedSums(bankId, fromIso, toIso, t.rows);
    t.deposit = Amount::fromPaise(paise("dep"));
    t.withdrawal = Amount::fromPaise(paise("wdl"));
    t.waitingDeposit = Amount::fromPaise(paise("dep") - cleared.deposit);
    t.waitingIssued = Amount::fromPaise(paise("wdl") - cleared.withdrawal);
    // The earlier years' lines still waiting: in the opening already, so only in what waits.
    const BrcCarriedSums carried = brcCarriedSums(bankId, from, to);
    t.waitingDeposit += Amount::fromPaise(carried.waitingDeposit);
    t.waitingIssued += Amount::fromPaise(carried.waitingIssued);
    t.rows += carried.rows;
    return t;
}

namespace {
Amount brcAmountOf(const TypedRow& r, int column) {
    if (column < r.cells.size())
        if (const Amount* a = std::get_if<Amount>(&r.cells.at(column)))
            return *a;
    return {};
}
// Whether the row's clearing date is missing or after asOn (an invalid asOn: missing only).
bool brcWaitsOn(const TypedRow& r, const QDate& asOn) {
    if (BrcClearDt >= r.cells.size())
        return true;
    const QDate* cleared = std::get_if<QDate>(&r.cells.at(BrcClearDt));
    return !cleared || !cleared->isValid() || (asOn.isValid() && *cleared > asOn);
}
}  // namespace

BankRecoTotals bankRecoTotals(const QVector<TypedRow>& rows, Amount opening, const QDate& asOn) {
    BankRecoTotals t;
    t.opening = opening;
    for (const TypedRow& r : rows) {
        const Amount deposit = brcAmountOf(r, BrcDeposit);
        const Amount withdrawal = brcAmountOf(r, BrcWithdrawal);
        if (!isCarriedBankRecoRow(r)) {
            t.deposit += deposit;
            t.withdrawal += withdrawal;
        }
        if (brcWaitsOn(r, asOn)) {
            t.waitingDeposit += deposit;
            t.waitingIssued += withdrawal;
        }
        ++t.rows;
    }
    return t;
}

QString clearDateBeforeEntryText(const QDate& cleared, const QDate& entryDate) {
    return notADateText() + QStringLiteral("\n\n") + formatDate(cleared) + QStringLiteral(" lies before the entry date ") +
           formatDate(entryDate) + QStringLiteral(": the clearing date can not be before it.");
}
QString clearDateChangedText() {
    return QStringLiteral("This entry was changed or deleted since the list was loaded. Press OK to load the list again.");
}
QString clearDateInvalidText(const QString& typed) {
    // The cell takes a full date only; a day, month and four-figure year that name no day need no more words.
    static const QRegularExpression full(QStringLiteral("^\\s*\\d{1,2}[-/.]\\d{1,2}[-/.]\\d{4}\\s*$"));
    if (full.match(typed).hasMatch())
        return notADateText();
    return notADateText() + QStringLiteral("\n\n\"") + typed.trimmed() +
           QStringLiteral("\" is no full date: type the clearing date as dd-MM-yyyy, with the year in four figures.");
}

void storeClearingDate(qint64 voucherId, const QDate& entryDate, const QDate& loadedCleared, const QDate& cleared) {
    if (cleared.isValid() && entryDate.isValid() && cleared < entryDate)
        throw PostingRefused(clearDateBeforeEntryText(cleared, entryDate));
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    const QVariantMap v = firstRow(db, QStringLiteral("SELECT OD2 FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (v.isEmpty() || dateFromIso(v.value(QStringLiteral("OD2"))) != loadedCleared)
        throw PostingRefused(clearDateChangedText());
    exec(db, QStringLiteral("UPDATE Voucher SET OD2 = ? WHERE VoucherID = ?"),
         {cleared.isValid() ? QVariant(isoDate(cleared)) : QVariant(), voucherId});
    tx.commit();
}

QString clearDateOutsideYearText(const QDate& cleared, const QDate& start, const QDate& end) {
    return notADateText() + QStringLiteral("\n\n") + formatDate(cleared) + QStringLiteral(" lies outside the financial year ") +
           formatDate(start) + QStringLiteral(" To ") + formatDate(end) +
           QStringLiteral(": a cheque carried from the last year is cleared with a date of this financial year.");
}

void storeCarriedClearingDate(qint64 lineId, const QDate& loadedCleared, const QDate& cleared) {
    QSqlDatabase db = companyDb();
    if (cleared.isValid()) {
        const auto [start, end] = financialYearOf(db);
        if (cleared < start || cleared > end)
            throw PostingRefused(clearDateOutsideYearText(cleared, start, end));
    }
    Transaction tx(db);
    // The line must still be carried, with the clearing date the list loaded.
    const QVariantMap here = firstRow(db, QStringLiteral("SELECT OD2 FROM CarriedBankLine WHERE LineID = ?"), {lineId});
    if (here.isEmpty() || dateFromIso(here.value(QStringLiteral("OD2"))) != loadedCleared)
        throw PostingRefused(clearDateChangedText());
    exec(db, QStringLiteral("UPDATE CarriedBankLine SET OD2 = ? WHERE LineID = ?"),
         {cleared.isValid() ? QVariant(isoDate(cleared)) : QVariant(), lineId});
    tx.commit();
}

BankRecoTexts bankRecoTexts(const BankRecoTotals& t) {
    const auto sum = [&t](Amount a) { return t.rows == 0 ? QStringLiteral("0") : a.format00(); };
    return {sum(t.deposit),        sum(t.withdrawal),      t.books().format00(),
            sum(t.waitingDeposit), sum(t.waitingIssued),   t.bank().format00()};
}

void writeBankRecoPrinting(const QVector<TypedRow>& rows, const QString& bank, const QDate& from, const QDate& to) {
    const QString period =
        QStringLiteral("From ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    static const QVector<PrintingCell> kCells = {
        {"t1", BrcDate, CellKind::Date},
        {"t2", BrcType},
        {"t3", BrcParty},
        {"t4", BrcChqNo},
        {"T5", BrcChqDt},
        {"T6", BrcDeposit, CellKind::AmountPlain},
        {"T7", BrcWithdrawal, CellKind::AmountPlain},
        {"T8", BrcClearDt, CellKind::Date},
    };
    const QVariantMap same{{QStringLiteral("T16"), QString::fromLatin1(kBankRecoTitle) + bank},
                           {QStringLiteral("t17"), period},
                           {QStringLiteral("N1"), QVariant()}};
    writePrintingRows(rows, kCells, same);
}

}  // namespace hv
