#include "bank/BankReco.h"

#include "app/DataEvents.h"
#include "app/TypedDate.h"
#include "data/AccountGroups.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRecords.h"
#include "masters/AccountStore.h"
#include "masters/PreviousYearFile.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>

#include <limits>
#include <optional>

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
// The bank's own lines as the list shows them: the line's own cheque number (a voucher's head names
// no line's cheque: a case's card line holds none where its cheque line holds the case's), its
// cheque date (its own, else its voucher's for a line naming a cheque), the clearing date the
// line's own, the line's row (the list's order), then what tells the cheque it names (its cheque
// number and the voucher's long narration) and the line's key. Each part of the list
// (brcOwnWhere) reads the account's index (AccountID, EntryDate) in date order; the voucher by its
// key.
const char* const kBrcLineColumns =
    "SELECT L.VoucherID, L.EntryDate, L.TranType, L.OT5, L.OT1, CASE WHEN trim(IFNULL(L.OT2, '')) <> '' THEN L.OT2 "
    "WHEN trim(IFNULL(L.OT1, '')) <> '' THEN V.ChequeDate END, L.OM6, L.Amount, L.DC, L.OD2, "
    "L.rowid, L.OT1, V.LongNarration, L.LineKey FROM Ledger L LEFT JOIN Voucher V ON "
    "V.VoucherID = L.VoucherID WHERE L.AccountID = ? ";

// The two parts of the own lines: those dated before the period that the bank had not cleared
// before its first day, and the period's own. Parameters: from (and from again), to.
enum class BrcPart { Before, Period };
QString brcOwnWhere(BrcPart part) {
    return part == BrcPart::Before
               ? QStringLiteral("AND L.EntryDate < ? AND (L.OD2 IS NULL OR L.OD2 >= ?) ")
               : QStringLiteral("AND L.EntryDate >= ? AND L.EntryDate <= ? ");
}
QVariantList brcOwnParams(BrcPart part, const QString& from, const QString& to) {
    return part == BrcPart::Before ? QVariantList{from, from} : QVariantList{from, to};
}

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

// The rows of a query of the list's columns; every row carries the cheque its line names, an own
// line (part given) its row, and one of the part before the period says so.
QVector<TypedRow> brcRead(QSqlQuery& q, BrcKey* last, std::optional<BrcPart> part) {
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
        r.roles.insert(kBankRecoChequeRole,
                       bankRecoChequeOf(q.value(11).toString(), q.value(6).toString(), q.value(12).toString()));
        if (part) {
            r.roles.insert(kBankRecoLineRole, q.value(13).toLongLong());
            if (*part == BrcPart::Before)
                r.roles.insert(kBankRecoBeforeRole, true);
        } else {
            r.roles.insert(kBankRecoCarriedRole, true);
        }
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
    "SELECT LineID, EntryDate, TranType, Party, ChequeNo, ChequeDate, Remarks, Amount, DC, OD2, LineID, ChequeNo, "
    "LongNarration, LineID ";

// One part of the list read a page at a time, each page after the date and line of the last one
// read: the index gives the lines from that date on and each page sorts only the dates it reaches,
// so a page deep in a busy bank costs no more than the first (no line before it is read again).
// part: an own part (else the carried lines). rows: their number when known, else -1 and the part
// counts them.
class BrcPartSource : public TypedRowSource {
public:
    BrcPartSource(qint64 bankId, const QDate& from, const QDate& to, std::optional<BrcPart> part, int rows)
        : m_bankId(bankId), m_from(isoDate(from)), m_to(isoDate(to)), m_part(part), m_rows(rows) {}
    int count() override {
        if (m_rows < 0) {
            const QVariantList params = QVariantList{m_bankId} + whereParams();
            m_rows = scalar(companyDb(), QStringLiteral("SELECT COUNT(*) ") + from() + whereText(), params).toInt();
        }
        return m_rows;
    }
    QVector<TypedRow> fetch(int first, int count) override {
        if (count <= 0 || first < 0)
            return {};
        QVariantList params = QVariantList{m_bankId} + whereParams();
        QString sql = select() + whereText();
        if (first != 0 && first == m_read) {
            // The page after the last one read.
            sql += m_part ? QStringLiteral("AND (L.EntryDate, L.rowid) > (?, ?) ORDER BY L.EntryDate, L.rowid LIMIT ?")
                          : QStringLiteral(" AND (EntryDate, LineID) > (?, ?) ORDER BY EntryDate, LineID LIMIT ?");
            params << m_last.date << m_last.line << count;
        } else {
            // The first page, or one out of turn: by its place in the list.
            sql += m_part ? QStringLiteral("ORDER BY L.EntryDate, L.rowid LIMIT ? OFFSET ?")
                          : QStringLiteral(" ORDER BY EntryDate, LineID LIMIT ? OFFSET ?");
            params << count << first;
        }
        QSqlQuery q = exec(companyDb(), sql, params);
        BrcKey last;
        const QVector<TypedRow> out = brcRead(q, &last, m_part);
        // After an empty page there is no row to go on from.
        m_last = last;
        m_read = out.isEmpty() ? -1 : first + int(out.size());
        return out;
    }

private:
    QString select() const {
        return m_part ? QString::fromLatin1(kBrcLineColumns) : QString::fromLatin1(kBrcCarriedColumns) + QLatin1String(kBrcCarriedWhere);
    }
    QString from() const {
        return m_part ? QStringLiteral("FROM Ledger L WHERE L.AccountID = ? ") : QString::fromLatin1(kBrcCarriedWhere);
    }
    QString whereText() const { return m_part ? brcOwnWhere(*m_part) : QString(); }
    QVariantList whereParams() const { return m_part ? brcOwnParams(*m_part, m_from, m_to) : QVariantList{m_from}; }

    qint64 m_bankId = 0;
    QString m_from, m_to;
    std::optional<BrcPart> m_part;
    int m_rows = -1;
    // The place after the last page read (-1: none), and where that page's last row ends.
    int m_read = -1;
    BrcKey m_last;
};

// The parts one after the other: the carried lines, the own lines before the period, the period's
// (a bank may carry a hundred thousand waiting lines: none is read before the list reaches it).
class BrcParts : public TypedRowSource {
public:
    void add(std::unique_ptr<TypedRowSource> part) { m_parts.push_back(std::move(part)); }
    int count() override {
        int n = 0;
        for (const auto& p : m_parts)
            n += p->count();
        return n;
    }
    QVector<TypedRow> fetch(int first, int count) override {
        QVector<TypedRow> out;
        if (count <= 0 || first < 0)
            return out;
        int start = 0;  // the first row of the part at hand
        for (const auto& p : m_parts) {
            const int n = p->count();
            if (first + int(out.size()) < start + n)
                out += p->fetch(first + int(out.size()) - start, count - int(out.size()));
            if (int(out.size()) >= count)
                break;
            start += n;
        }
        return out;
    }

private:
    std::vector<std::unique_ptr<TypedRowSource>> m_parts;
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

QString bankRecoChequeOf(const QString& chequeNo, const QString& narration, const QString& longNarration) {
    return lineChequeOf(chequeNo, narration, longNarration).key;
}

QVector<TypedRow> carriedBankRecoRows(qint64 bankId, const QDate& from) {
    QSqlQuery q = exec(companyDb(),
                       QLatin1String(kBrcCarriedColumns) + QLatin1String(kBrcCarriedWhere) +
                           QStringLiteral(" ORDER BY EntryDate, LineID"),
                       {bankId, isoDate(from)});
    return brcRead(q, nullptr, std::nullopt);
}

QVector<TypedRow> loadBankReconciliation(qint64 bankId, const QDate& from, const QDate& to) {
    QVector<TypedRow> out = carriedBankRecoRows(bankId, from);
    for (BrcPart part : {BrcPart::Before, BrcPart::Period}) {
        QVariantList params{bankId};
        params += brcOwnParams(part, isoDate(from), isoDate(to));
        QSqlQuery q = exec(companyDb(),
                           QLatin1String(kBrcLineColumns) + brcOwnWhere(part) + QStringLiteral("ORDER BY L.EntryDate, L.rowid"),
                           params);
        out += brcRead(q, nullptr, part);
    }
    return out;
}

std::unique_ptr<TypedRowSource> bankRecoSource(qint64 bankId, const QDate& from, const QDate& to,
                                               const BankRecoTotals* counted) {
    auto parts = std::make_unique<BrcParts>();
    parts->add(std::make_unique<BrcPartSource>(bankId, from, to, std::nullopt,
                                               counted ? counted->carried : brcCarriedSums(bankId, from, to).rows));
    parts->add(std::make_unique<BrcPartSource>(bankId, from, to, BrcPart::Before, counted ? counted->before : -1));
    parts->add(std::make_unique<BrcPartSource>(bankId, from, to, BrcPart::Period,
                                               counted ? counted->rows - counted->carried - counted->before : -1));
    return parts;
}

BankRecoTotals bankRecoSums(qint64 bankId, const QDate& from, const QDate& to) {
    const QString fromIso = isoDate(from);
    const QString toIso = isoDate(to);
    // The period's lines by side, and those before it by side with their signed sum and the opening
    // balance, both books (as the list shows both), from the account's covering index alone: each
    // amount taken to paise before it is added, as the list's cells are. (The kept day sums cannot
    // stand in: they take a side other than "D" as a credit, where the list takes any side but "C"
    // as a deposit.) Two statements, each with few sums a line: one over all the lines up to the
    // last day with a sum of each kind for either part would cost twice as much.
    const QString paise = storedPaiseCall(QStringLiteral("Amount"));
    const QString sides = QStringLiteral("TOTAL(CASE WHEN DC = 'C' THEN 0 ELSE %1 END) AS dep, "
                                         "TOTAL(CASE WHEN DC = 'C' THEN %1 ELSE 0 END) AS wdl, COUNT(*) AS n ")
                              .arg(paise);
    const QString lines = QStringLiteral("FROM Ledger INDEXED BY ixLedgerAccountOrder WHERE AccountID = ? ");
    const QVariantMap period = firstRow(companyDb(), QStringLiteral("SELECT ") + sides + lines +
                                                         QStringLiteral("AND EntryDate BETWEEN ? AND ?"),
                                        {bankId, fromIso, toIso});
    const QVariantMap before = firstRow(
        companyDb(),
        QStringLiteral("SELECT ") + sides +
            QStringLiteral(", TOTAL(%1) AS moved, (SELECT IFNULL(OpBal1, 0) FROM Account WHERE AccountID = ?) AS op ")
                .arg(storedPaiseCall(QStringLiteral("Amount1"))) +
            lines + QStringLiteral("AND EntryDate < ?"),
        {bankId, bankId, fromIso});
    // What of those lines the bank had cleared by the last day, and how many of those before the
    // period it had cleared before its first: from the bank's cleared lines by their date alone.
    const QVariantMap cleared = firstRow(
        companyDb(),
        QStringLiteral("SELECT TOTAL(CASE WHEN DC = 'C' THEN 0 ELSE %1 END) AS dep, "
                       "TOTAL(CASE WHEN DC = 'C' THEN %1 ELSE 0 END) AS wdl, "
                       "TOTAL(EntryDate < ? AND OD2 < ?) AS nBefore "
                       "FROM Ledger INDEXED BY ixLedgerCleared WHERE AccountID = ? AND OD2 IS NOT NULL AND OD2 <= ? "
                       "AND EntryDate <= ?")
            .arg(paise),
        {fromIso, fromIso, bankId, toIso, toIso});
    const auto sum = [](const QVariantMap& r, const char* name) { return qint64(r.value(QLatin1String(name)).toDouble()); };
    BankRecoTotals t;
    t.opening = Amount::fromStored(before.value(QStringLiteral("op"))) + Amount::fromPaise(sum(before, "moved"));
    t.deposit = Amount::fromPaise(sum(period, "dep"));
    t.withdrawal = Amount::fromPaise(sum(period, "wdl"));
    t.waitingDeposit = Amount::fromPaise(sum(period, "dep") + sum(before, "dep") - sum(cleared, "dep"));
    t.waitingIssued = Amount::fromPaise(sum(period, "wdl") + sum(before, "wdl") - sum(cleared, "wdl"));
    t.before = int(sum(before, "n") - sum(cleared, "nBefore"));
    // The earlier years' lines still waiting: in the opening already, so only in what waits.
    const BrcCarriedSums carried = brcCarriedSums(bankId, from, to);
    t.waitingDeposit += Amount::fromPaise(carried.waitingDeposit);
    t.waitingIssued += Amount::fromPaise(carried.waitingIssued);
    t.carried = carried.rows;
    t.rows = int(sum(period, "n")) + t.before + t.carried;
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
        const bool carried = isCarriedBankRecoRow(r);
        const bool before = r.roles.value(kBankRecoBeforeRole).toBool();
        if (!carried && !before) {
            t.deposit += deposit;
            t.withdrawal += withdrawal;
        }
        if (brcWaitsOn(r, asOn)) {
            t.waitingDeposit += deposit;
            t.waitingIssued += withdrawal;
        }
        t.carried += carried ? 1 : 0;
        t.before += before ? 1 : 0;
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
namespace {
// What a listed row showed of its line; the key in its first cell (a voucher's, or a carried line's).
qint64 brcListedOf(const TypedRow& row, qint64 bankId, BankRecoListed& l) {
    l.bankId = bankId;
    const TypedCell key = row.cells.value(BrcId), date = row.cells.value(BrcDate);
    if (const QDate* d = std::get_if<QDate>(&date))
        l.entryDate = *d;
    l.withdrawal = std::holds_alternative<Amount>(row.cells.value(BrcWithdrawal));
    l.amount = brcAmountOf(row, l.withdrawal ? BrcWithdrawal : BrcDeposit);
    l.cheque = row.roles.value(kBankRecoChequeRole).toString();
    const qint64* k = std::get_if<qint64>(&key);
    return k ? *k : 0;
}
// What a line is now and its clearing date, from a query whose first columns are its bank, date,
// side, amount, clearing date, cheque number, narration and long narration (own or carried).
QDate brcListedNow(const QSqlQuery& q, BankRecoListed& l) {
    l.bankId = q.value(0).toLongLong();
    l.entryDate = dateFromIso(q.value(1));
    l.withdrawal = q.value(2).toString() == QLatin1String("C");
    l.amount = Amount::fromStored(q.value(3));
    l.cheque = bankRecoChequeOf(q.value(5).toString(), q.value(6).toString(), q.value(7).toString());
    return dateFromIso(q.value(4));
}
}  // namespace

BankRecoLine bankRecoLineOf(const TypedRow& row, qint64 bankId) {
    BankRecoLine l;
    l.key = row.roles.value(kBankRecoLineRole).toLongLong();
    l.voucherId = brcListedOf(row, bankId, l);
    return l;
}

namespace {
// A bank line as it stands now, read as the list reads it, and its clearing date.
struct BrcLineNow {
    BankRecoLine line;
    QDate cleared;
};
BrcLineNow brcLineNow(const QSqlDatabase& db, qint64 key) {
    BrcLineNow out;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT L.AccountID, L.EntryDate, L.DC, L.Amount, L.OD2, L.OT1, L.OM6, "
                                      "V.LongNarration, L.VoucherID FROM Ledger L "
                                      "LEFT JOIN Voucher V ON V.VoucherID = L.VoucherID WHERE L.LineKey = ?"),
                       {key});
    if (key == 0 || !q.next())
        return out;
    out.line.key = key;
    out.line.voucherId = q.value(8).toLongLong();
    out.cleared = brcListedNow(q, out.line);
    return out;
}
}  // namespace

BankRecoLine bankRecoLineAt(qint64 key) { return brcLineNow(companyDb(), key).line; }

void storeClearingDate(const BankRecoLine& line, const QDate& loadedCleared, const QDate& cleared) {
    if (cleared.isValid() && line.entryDate.isValid() && cleared < line.entryDate)
        throw PostingRefused(clearDateBeforeEntryText(cleared, line.entryDate));
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    // The date goes on the line of the key the list read, and only while that line is still what
    // the list showed, with the clearing date it showed: a save since may have changed or taken out
    // that line (never given its key to another, a twin of the same bank, side and amount included).
    const BrcLineNow now = brcLineNow(db, line.key);
    if (now.line.key == 0 || now.line != line || now.cleared != loadedCleared)
        throw PostingRefused(clearDateChangedText());
    exec(db, QStringLiteral("UPDATE Ledger SET OD2 = ? WHERE LineKey = ?"),
         {cleared.isValid() ? QVariant(isoDate(cleared)) : QVariant(), line.key});
    DataEvents::clearingChangedAfterCommit(db);
    tx.commit();
}

QString clearDateOutsideYearText(const QDate& cleared, const QDate& start, const QDate& end) {
    return notADateText() + QStringLiteral("\n\n") + formatDate(cleared) + QStringLiteral(" lies outside the financial year ") +
           formatDate(start) + QStringLiteral(" To ") + formatDate(end) +
           QStringLiteral(": a cheque carried from the last year is cleared with a date of this financial year.");
}

CarriedRecoLine carriedRecoLineOf(const TypedRow& row, qint64 bankId) {
    CarriedRecoLine l;
    l.lineId = brcListedOf(row, bankId, l);
    return l;
}

namespace {
// A carried line as it stands now, read as the list reads it, and its clearing date.
struct BrcCarriedNow {
    CarriedRecoLine line;
    QDate cleared;
};
BrcCarriedNow brcCarriedNow(const QSqlDatabase& db, qint64 lineId) {
    BrcCarriedNow out;
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountID, EntryDate, DC, Amount, OD2, ChequeNo, Remarks, LongNarration "
                                      "FROM CarriedBankLine WHERE LineID = ?"),
                       {lineId});
    if (!q.next())
        return out;
    out.line.lineId = lineId;
    out.cleared = brcListedNow(q, out.line);
    return out;
}
}  // namespace

CarriedRecoLine carriedRecoLineAt(qint64 lineId) { return brcCarriedNow(companyDb(), lineId).line; }

void storeCarriedClearingDate(const CarriedRecoLine& line, const QDate& loadedCleared, const QDate& cleared) {
    QSqlDatabase db = companyDb();
    if (cleared.isValid()) {
        const auto [start, end] = financialYearOf(db);
        if (cleared < start || cleared > end)
            throw PostingRefused(clearDateOutsideYearText(cleared, start, end));
    }
    Transaction tx(db);
    // The line must still be carried, the one the list loaded (the year's update keeps a line's key
    // for a cheque put right in the closing year, so the cheque it names counts too), with the
    // clearing date the list loaded.
    const BrcCarriedNow now = brcCarriedNow(db, line.lineId);
    if (now.line.lineId == 0 || now.line != line || now.cleared != loadedCleared)
        throw PostingRefused(clearDateChangedText());
    exec(db, QStringLiteral("UPDATE CarriedBankLine SET OD2 = ? WHERE LineID = ?"),
         {cleared.isValid() ? QVariant(isoDate(cleared)) : QVariant(), line.lineId});
    DataEvents::clearingChangedAfterCommit(db);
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
