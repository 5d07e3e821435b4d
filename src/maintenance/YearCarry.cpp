#include "maintenance/YearCarry.h"
#include "maintenance/YearAccountKeys.h"
#include "maintenance/YearChange.h"
#include "maintenance/LaterYears.h"

#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "data/AccountGroups.h"
#include "data/ResultAccount.h"
#include "data/Schema.h"
#include "entries/CaseByNumber.h"
#include "entries/VoucherRecords.h"
#include "loans/CarriedLoans.h"
#include "masters/CarryForward.h"
#include "masters/GroupTree.h"
#include "masters/Groups.h"
#include "masters/OpeningBalances.h"
#include "masters/PreviousYearFile.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "platform/SqlRows.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <functional>

#include <limits>
#include <tuple>

namespace hv {

namespace {

// The closing year's file as the second thread's lines file reads it.
const QString kYcAheadFrom = QStringLiteral("closing");

// A carried bank line's columns as the carry writes them: what it is and where it came from
// (kYcBankLineWhat, its row and place there at kYcLineOrigin and kYcLinePlace), its voucher's long
// narration (which its Remarks holds joined after the line's own), the clearing date it is carried
// with, twice (OD2, which a date given here replaces, and CarriedOD2, which keeps it as carried:
// kYcLineCleared and kYcLineCarriedCleared in a row), and last its own key in the year it was
// written in (OriginKey: that year's Ledger.LineKey; none from a file no version with keys opened)
// and the stamp of that year's keying at a first opening the key is of (OriginKeying).
const QString kYcBankLineWhat = QStringLiteral(
    "AccountID, VoucherID, EntryDate, TranType, Party, ChequeNo, ChequeDate, Remarks, Amount, DC, OriginStart, OriginLine, "
    "OriginPlace");
const QString kYcBankLineColumns = kYcBankLineWhat + QStringLiteral(", LongNarration, OD2, CarriedOD2, OriginKey, OriginKeying");
constexpr int kYcLineOrigin = 11, kYcLinePlace = 12, kYcLineCleared = 14, kYcLineCarriedCleared = 15, kYcLineKey = 16;

// A year's own bank lines still waiting at its end, each bank's in list order (date, then line),
// bank after bank: the lines of its banks (accounts of Bank Accounts or of a group below it at any
// depth, by that year's own groups) that hold no clearing date or one after the year's end (the
// bank cleared the cheque in the next year: the line is carried with that date), up to the highest
// account carried. Each line holds its own clearing date; a line without one in a file an older
// program wrote, which kept one date per voucher, takes its voucher's. A clearing date is compared
// as the reconciliation compares it. A line whose voucher is gone waits unless it holds a date of
// its own, as the year's own reconciliation lists it. The lines' OriginStart is the year's first
// day, their OriginKey their own key there. Their OriginPlace, their place among their voucher's
// lines of the bank, is given 0 here and counted after them (ycPlaceOwnLines). Bank after bank, as
// the account index holds the lines, and only the lines of one bank and day are sorted. Each line
// carries its own cheque number (a case's card line none, where its cheque line holds the case's)
// and its own cheque date, else its voucher's for a line naming a cheque; a file no version with
// line keys opened (keyed false) wrote a case's cheque number on the case's voucher alone, and
// gives it to the case's cheque line (its bank payout of the cheque's amount). The vouchers' cheque
// columns come from the few vouchers that hold one, read once, and the cleared lines (and an older
// program's cleared vouchers) from their own index: no row is looked up line by line but its
// voucher's head, by its key. keying: the stamp of the year's keying at its first opening
// (ycKeyingOf), which each line carries beside its key. Its values are appended to params.
QString ycOwnBankLinesSql(const QString& schema, bool keyed, const QVariant& keying, const QDate& start, const QDate& end,
                          qint64 bound, QVariantList& params) {
    const QString s = ident(schema);
    const QString cheque =
        keyed ? QStringLiteral("NULLIF(L.OT1, '')")
              : QStringLiteral("CASE WHEN trim(IFNULL(L.OT1, '')) <> '' THEN L.OT1 WHEN N.TransactionType = 'New Case' AND "
                               "L.SubType = 'Quick' AND L.DC = 'C' AND L.AccountID = N.ON11 AND L.Amount = N.ON16 THEN "
                               "C.ChequeNo END");
    params << isoDate(end) << isoDate(end) << isoDate(start) << (keyed ? keying : QVariant());
    const QString banks = groupsBelowIdsSql({qint64(AccountGroup::BankAccounts)}, params, schema);
    params << isoDate(end) << bound;
    return QStringLiteral("WITH Cheque AS MATERIALIZED (SELECT VoucherID, ChequeNo, ChequeDate FROM %1.Voucher WHERE "
                          "ChequeNo IS NOT NULL OR ChequeDate IS NOT NULL), "
                          "Done AS MATERIALIZED (SELECT rowid AS line FROM %1.Ledger WHERE OD2 IS NOT NULL AND OD2 <= ?), "
                          "Late AS MATERIALIZED (SELECT rowid AS line, OD2 FROM %1.Ledger WHERE OD2 IS NOT NULL AND OD2 > ?), "
                          "Dated AS MATERIALIZED (SELECT VoucherID, OD2 FROM %1.Voucher WHERE OD2 IS NOT NULL) "
                          "SELECT L.AccountID, L.VoucherID, L.EntryDate, L.TranType, L.OT5, %3, CASE WHEN "
                          "trim(IFNULL(L.OT2, '')) <> '' THEN L.OT2 WHEN trim(IFNULL(%3, '')) <> '' THEN C.ChequeDate END, "
                          "L.OM6, L.Amount, L.DC, ?, L.rowid, 0, N.LongNarration, COALESCE(T.OD2, K.OD2), "
                          "COALESCE(T.OD2, K.OD2), %4, ? FROM %1.Ledger L LEFT JOIN Cheque C ON C.VoucherID = L.VoucherID "
                          "LEFT JOIN %1.Voucher N ON N.VoucherID = L.VoucherID LEFT JOIN Late T ON T.line = "
                          "L.rowid LEFT JOIN Dated K ON K.VoucherID = L.VoucherID WHERE L.AccountID IN "
                          "(SELECT AccountID FROM %1.Account WHERE AccountsGroupID IN (%2)) AND L.rowid NOT IN "
                          "(SELECT line FROM Done) AND (T.line IS NOT NULL OR K.OD2 IS NULL OR K.OD2 > ?) AND "
                          "L.AccountID <= ? ORDER BY L.AccountID, L.EntryDate, L.rowid")
        .arg(s, banks, cheque, keyed ? QStringLiteral("L.LineKey") : QStringLiteral("NULL"));
}
// Whether the year in schema of db holds its lines' keys (a file a version with keys opened).
bool ycKeyed(const QSqlDatabase& db, const QString& schema) {
    return columnIn(db, schema, QStringLiteral("Ledger"), QStringLiteral("LineKey"));
}
// The stamp of the keys the first opening gave the lines of the year in schema of db (LineKeying;
// null: none, its lines keyed as they were written).
QVariant ycKeyingOf(const QSqlDatabase& db, const QString& schema) {
    if (!tableIn(db, schema, QStringLiteral("LineKeying")))
        return {};
    return scalar(db, QStringLiteral("SELECT MAX(Stamp) FROM %1.LineKeying").arg(ident(schema)));
}

// A line of ycOwnBankLinesSql as its place is counted: its voucher's key as stored (a number, or
// a text kept aside), its bank, its own key in its year (its row there, in a file no version with
// keys opened), and what names it where it is written (its LineID, or its place among the rows
// read).
struct YcOwnLine {
    bool textKey = false;
    double voucher = 0;
    QByteArray voucherText;
    double account = 0;
    qint64 origin = 0;
    qint64 at = 0;
};

// The place of each line among its voucher's lines of the bank, by their keys in their year (0 for
// the first): the order the lines were first written in, which a save of the voucher that puts
// them in another order keeps, as the last version's places counted by the rows of the lines it
// had (the first opening keys them in that order); handed to place(at, place) for each line not the first. Every line of a voucher and
// bank is among the lines, or none is (the lines taken are those of a bank whose voucher was not
// cleared by the year's end), so the places are counted among the lines themselves, keys compared
// as SQLite compares them (a number by its value, a text by its bytes, never a number with a text).
// forEach(fn) hands every line to fn, and is called twice: first the vouchers met more than once
// are marked (by their whole-number keys, one bit each), then only their lines are held and
// sorted, so that the hundreds of thousands of lines of a big year are not all held at once.
void ycOwnLinePlaces(const std::function<void(const std::function<void(const YcOwnLine&)>&)>& forEach,
                     const std::function<void(qint64 at, qint64 place)>& place) {
    // Keys up to this many bits are marked; any other key's lines are held whatever.
    constexpr qint64 kMarkedKeys = qint64(1) << 27;
    const auto bit = [](const YcOwnLine& l) -> qint64 {
        if (l.textKey || !(l.voucher >= 0 && l.voucher < double(kMarkedKeys)) || l.voucher != std::floor(l.voucher))
            return -1;
        return qint64(l.voucher);
    };
    std::vector<quint64> seen, twice;
    const auto marked = [](const std::vector<quint64>& bits, qint64 b) {
        return size_t(b >> 6) < bits.size() && (bits[size_t(b >> 6)] >> (b & 63) & 1) != 0;
    };
    const auto mark = [](std::vector<quint64>& bits, qint64 b) {
        if (size_t(b >> 6) >= bits.size())
            bits.resize(std::max(size_t(b >> 6) + 1, bits.size() * 2), 0);
        bits[size_t(b >> 6)] |= quint64(1) << (b & 63);
    };
    forEach([&](const YcOwnLine& l) {
        const qint64 b = bit(l);
        if (b >= 0)
            mark(marked(seen, b) ? twice : seen, b);
    });
    std::vector<quint64>().swap(seen);
    std::vector<YcOwnLine> held;
    forEach([&](const YcOwnLine& l) {
        const qint64 b = bit(l);
        if (b < 0 || marked(twice, b))
            held.push_back(l);
    });
    const auto sameVoucher = [](const YcOwnLine& a, const YcOwnLine& b) {
        return a.textKey == b.textKey && (a.textKey ? a.voucherText == b.voucherText : a.voucher == b.voucher);
    };
    std::sort(held.begin(), held.end(), [](const YcOwnLine& a, const YcOwnLine& b) {
        if (a.textKey != b.textKey)
            return b.textKey;
        if (a.textKey ? a.voucherText != b.voucherText : a.voucher != b.voucher)
            return a.textKey ? a.voucherText < b.voucherText : a.voucher < b.voucher;
        if (a.account != b.account)
            return a.account < b.account;
        return a.origin < b.origin;
    });
    qint64 n = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        n = i > 0 && sameVoucher(held[i], held[i - 1]) && held[i].account == held[i - 1].account ? n + 1 : 0;
        if (n > 0)
            place(held[i].at, n);
    }
}

// Counts the places of the own lines just appended to schema.CarriedBankLine (those above
// afterLine) and writes those that are not the first of their voucher and bank.
void ycPlaceOwnLines(const QSqlDatabase& db, const QString& schema, qint64 afterLine) {
    const QString read = QStringLiteral("SELECT LineID, VoucherID, AccountID, COALESCE(OriginKey, OriginLine) FROM "
                                        "%1.CarriedBankLine WHERE LineID > ?")
                             .arg(ident(schema));
    SqlRows set(db, QStringLiteral("UPDATE %1.CarriedBankLine SET OriginPlace = ? WHERE LineID = ?").arg(ident(schema)));
    ycOwnLinePlaces(
        [&](const std::function<void(const YcOwnLine&)>& fn) {
            SqlRows r(db, read, {afterLine});
            YcOwnLine l;
            while (r.next()) {
                l.textKey = r.kind(1) == SqlRows::Cell::Text;
                l.voucherText = l.textKey ? r.utf8(1).toByteArray() : QByteArray();
                l.voucher = l.textKey ? 0 : r.real(1);
                l.account = r.real(2);
                l.origin = r.integer(3);
                l.at = r.integer(0);
                fn(l);
            }
        },
        [&](qint64 line, qint64 place) {
            set.restartWith({place, line});
            set.next();
        });
}

// Appends the year's own bank lines (ycOwnBankLinesSql, of the year in schema from) to
// into.CarriedBankLine, with their places.
void ycInsertOwnBankLines(const QSqlDatabase& db, const QString& into, const QString& from, const QDate& fromStart,
                          const QDate& fromEnd, qint64 bound) {
    const qint64 last =
        scalar(db, QStringLiteral("SELECT IFNULL(MAX(LineID), 0) FROM %1.CarriedBankLine").arg(ident(into))).toLongLong();
    QVariantList ownParams;
    const QString own = ycOwnBankLinesSql(from, ycKeyed(db, from), ycKeyingOf(db, from), fromStart, fromEnd, bound, ownParams);
    exec(db, QStringLiteral("INSERT INTO %1.CarriedBankLine (%2) ").arg(ident(into), kYcBankLineColumns) + own, ownParams);
    ycPlaceOwnLines(db, into, last);
}

// Whether a line with a clearing date (OD2 as stored, read into a row of kYcBankLineColumns) still
// waits at a year's end (isoEnd): none, or one after the end, compared as ycOwnBankLinesSql and
// ycStoredBankLinesSql compare it in SQL (a number before any text, a blob after it).
bool ycWaitsAtEnd(const QVariant& cleared, const QString& isoEnd) {
    if (cleared.isNull())
        return true;
    if (cleared.typeId() == QMetaType::QString)
        return cleared.toString() > isoEnd;
    return cleared.typeId() == QMetaType::QByteArray;
}

// The lines a year holds as carried into it that still wait at its end (no clearing date, or one
// after the end), bank after bank, each in list order (its CarriedBankLine index), carried with
// the clearing date they hold there (a file made before the long narration was carried gives none
// for it). Its parameters: the year's end, the highest account carried.
QString ycStoredBankLinesSql(const QSqlDatabase& db, const QString& schema) {
    const bool narrated = columnIn(db, schema, QStringLiteral("CarriedBankLine"), QStringLiteral("LongNarration"));
    const bool keyed = columnIn(db, schema, QStringLiteral("CarriedBankLine"), QStringLiteral("OriginKey"));
    const bool keying = columnIn(db, schema, QStringLiteral("CarriedBankLine"), QStringLiteral("OriginKeying"));
    return QStringLiteral("SELECT %1, %2, OD2, OD2, %4, %5 FROM %3.CarriedBankLine WHERE (OD2 IS NULL OR OD2 > ?) AND "
                          "AccountID <= ? ORDER BY AccountID, EntryDate, LineID")
        .arg(kYcBankLineWhat, narrated ? QStringLiteral("LongNarration") : QStringLiteral("NULL"), ident(schema),
             keyed ? QStringLiteral("OriginKey") : QStringLiteral("NULL"),
             keyed && keying ? QStringLiteral("OriginKeying") : QStringLiteral("NULL"));
}
const QString kYcDrawMonthColumns = QStringLiteral("YearText, VoucherID, EntryDate, VchNo");
QString ycOwnDrawMonthsSql(const QString& schema) {
    return QStringLiteral("SELECT ?, VoucherID, EntryDate, VchNo FROM %1.Voucher WHERE TransactionType = 'Journal' AND "
                          "SubType = 'Draw' ORDER BY EntryDate, VchNo DESC")
        .arg(ident(schema));
}
// What names a winner entry and what is shown of it; the winner's account (AccountID) is carried
// beside them, so that the entry shows the account under this year's name.
const QString kYcWinnerColumns =
    QStringLiteral("YearText, VoucherID, EntryDate, VchNo, AccountName, DrawNo, DrawName, TotalAmount, DrawAmount");
const QString kYcWinnerRowColumns = kYcWinnerColumns + QStringLiteral(", AccountID");
QString ycOwnWinnersSql(const QString& schema) {
    return QStringLiteral("SELECT ?, VoucherID, EntryDate, VchNo, AccountName, ON1, OT1, TotalAmount, ON5, AccountID FROM "
                          "%1.Voucher WHERE TransactionType = 'Winner Entry' ORDER BY EntryDate, VchNo")
        .arg(ident(schema));
}
// The winner entries a year carried in, as kYcWinnerRowColumns (a file made before the winner's
// account was carried gives none for it).
QString ycStoredWinnersSql(const QSqlDatabase& db, const QString& schema) {
    const bool account = columnIn(db, schema, QStringLiteral("CarriedWinner"), QStringLiteral("AccountID"));
    return QStringLiteral("SELECT %1, %2 FROM %3.CarriedWinner ORDER BY RowNo")
        .arg(kYcWinnerColumns, account ? QStringLiteral("AccountID") : QStringLiteral("NULL"), ident(schema));
}

QString ycYearText(const QDate& start, const QDate& end) { return formatDate(start) + QStringLiteral(" To ") + formatDate(end); }

// What a year carries out, as rows in the carried tables' column order (a year made before those
// tables, read through its own connection).
struct YcRows {
    QVector<QVariantList> bankLines, drawMonths, winners;
    // False when an earlier year's file that was needed could not be read: what it would have
    // given is missing.
    bool complete = true;
    QString missing;  // the folder of that year
};

QVector<QVariantList> ycRead(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QVector<QVariantList> out;
    QSqlQuery q = exec(db, sql, params);
    const int n = q.record().count();
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

constexpr qint64 kYcNoBound = std::numeric_limits<qint64>::max();

YcRows ycCarriedOut(const QSqlDatabase& db, int depth);

// What was carried into a year made before the carried tables and still waits at its end: what its
// previous year carries out, less the carried lines it cleared by its end (its CarriedClearing, by
// the voucher's key in that year, else the date a line was carried with); a line it dated after
// its end goes on with that date.
YcRows ycLegacyCarriedInto(const QSqlDatabase& db, int depth) {
    YcRows in;
    if (depth >= kEarlierYearsFollowed)
        return in;
    const QString linked = previousYearLink(db);
    try {
        PreviousYearFile previous(db);
        if (!previous.isOpen()) {
            // A first year, or a link to its own folder, carries nothing in (as at the first
            // level, fillYearCarryOnce); a year whose previous file is away cannot tell.
            if (!previous.folder().isEmpty() && !QFileInfo(PreviousYearDatabaseFile(previous.folder())).isFile()) {
                in.complete = false;
                in.missing = linked;
            }
            return in;
        }
        in = ycCarriedOut(previous.db(), depth + 1);
        const QString previousStart = isoDate(previous.start());
        QHash<qint64, QVariant> cleared;
        if (tableIn(db, QStringLiteral("main"), QStringLiteral("CarriedClearing"))) {
            QSqlQuery c = exec(db, QStringLiteral("SELECT VoucherID, OD2 FROM CarriedClearing WHERE OD2 IS NOT NULL"));
            while (c.next())
                cleared.insert(c.value(0).toLongLong(), c.value(1));
        }
        const QString end = isoDate(financialYearOf(db).second);
        QVector<QVariantList> waiting;
        for (QVariantList r : std::as_const(in.bankLines)) {
            if (r.at(10).toString() == previousStart && cleared.contains(r.at(1).toLongLong()))
                r[kYcLineCleared] = r[kYcLineCarriedCleared] = cleared.value(r.at(1).toLongLong());
            if (ycWaitsAtEnd(r.at(kYcLineCleared), end))
                waiting << r;
        }
        in.bankLines = waiting;
    } catch (const std::exception&) {
        // An earlier file that cannot be read gives nothing, and says so.
        YcRows none;
        none.complete = false;
        none.missing = linked;
        return none;
    }
    return in;
}

YcRows ycCarriedOut(const QSqlDatabase& db, int depth) {
    const auto [start, end] = financialYearOf(db);
    const QString text = ycYearText(start, end);
    YcRows out;
    if (hasYearCarry(db)) {
        // A carry that could not read an earlier year gives what it holds, and says so.
        out.missing = carryMissingFolder(db);
        out.complete = out.missing.isEmpty();
        out.bankLines = ycRead(db, ycStoredBankLinesSql(db, QStringLiteral("main")), {isoDate(end), kYcNoBound});
        out.drawMonths = ycRead(db, QStringLiteral("SELECT %1 FROM CarriedDrawMonth ORDER BY RowNo").arg(kYcDrawMonthColumns), {});
        out.winners = ycRead(db, ycStoredWinnersSql(db, QStringLiteral("main")), {});
    } else {
        out = ycLegacyCarriedInto(db, depth);
    }
    QVariantList ownParams;
    const QString own = ycOwnBankLinesSql(QStringLiteral("main"), ycKeyed(db, QStringLiteral("main")),
                                          ycKeyingOf(db, QStringLiteral("main")), start, end, kYcNoBound, ownParams);
    QVector<QVariantList> ownLines = ycRead(db, own, ownParams);
    // Columns as kYcBankLineColumns: the bank, the voucher, ... the row and the place last.
    ycOwnLinePlaces(
        [&ownLines](const std::function<void(const YcOwnLine&)>& fn) {
            YcOwnLine l;
            for (qsizetype i = 0; i < ownLines.size(); ++i) {
                const QVariantList& r = ownLines.at(i);
                const QVariant voucher = r.value(1);
                l.textKey = voucher.typeId() == QMetaType::QString;
                l.voucherText = l.textKey ? voucher.toString().toUtf8() : QByteArray();
                l.voucher = l.textKey ? 0 : voucher.toDouble();
                l.account = r.value(0).toDouble();
                l.origin = (r.value(kYcLineKey).isNull() ? r.value(kYcLineOrigin) : r.value(kYcLineKey)).toLongLong();
                l.at = i;
                fn(l);
            }
        },
        [&ownLines](qint64 at, qint64 place) { ownLines[at][kYcLinePlace] = place; });
    out.bankLines += ownLines;
    out.drawMonths += ycRead(db, ycOwnDrawMonthsSql(QStringLiteral("main")), {text});
    out.winners += ycRead(db, ycOwnWinnersSql(QStringLiteral("main")), {text});
    return out;
}

void ycInsertRows(const QSqlDatabase& db, const QString& table, const QString& columns, const QVector<QVariantList>& rows,
                  int boundColumn = -1, qint64 bound = kYcNoBound, const QString& schema = QStringLiteral("main")) {
    if (rows.isEmpty())
        return;
    const int n = int(columns.count(QLatin1Char(','))) + 1;
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    const QString sql = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                            .arg(ident(schema), table, columns, marks.join(QLatin1Char(',')));
    if (!q.prepare(sql))
        throw DbError(q.lastError().text(), sql);
    for (const QVariantList& r : rows) {
        if (boundColumn >= 0 && r.value(boundColumn).toLongLong() > bound)
            continue;
        for (int i = 0; i < n; ++i)
            q.bindValue(i, r.value(i));
        if (!q.exec())
            throw DbError(q.lastError().text(), sql);
    }
}

// The bank lines the year in schema from of db (its first and last days fromStart, fromEnd)
// carries out, for the accounts up to bound, appended to into.CarriedBankLine in list order: the
// lines carried into that year that still wait at its end (its own record of them, or legacy for a
// year made before it), then its own lines waiting; each with the clearing date after that end it
// holds there, if any.
void ycAppendBankLines(const QSqlDatabase& db, const QString& into, const QString& from, const QDate& fromStart,
                       const QDate& fromEnd, bool stored, const QVector<QVariantList>& legacy, qint64 bound) {
    const QString insert = QStringLiteral("INSERT INTO %1.CarriedBankLine (%2) ").arg(ident(into), kYcBankLineColumns);
    if (stored)
        exec(db, insert + ycStoredBankLinesSql(db, from), {isoDate(fromEnd), bound});
    else
        ycInsertRows(db, QStringLiteral("CarriedBankLine"), kYcBankLineColumns, legacy, 0, bound, into);
    ycInsertOwnBankLines(db, into, from, fromStart, fromEnd, bound);
}

// What a year carries out that is read from its file alone, on a connection of its own (only
// read): its running loans, and what was carried into a year made before the carried tables.
struct YcFromFile {
    bool stored = false;  // the year holds its own record of what was carried into it
    QDate start, end;
    YcRows legacy;
    QHash<qint64, CarriedLoan> loans;
};

YcFromFile ycReadFrom(const QSqlDatabase& from) {
    YcFromFile out;
    out.stored = hasYearCarry(from);
    std::tie(out.start, out.end) = financialYearOf(from);
    if (!out.stored)
        out.legacy = ycLegacyCarriedInto(from, 1);
    out.loans = carriedLoansOutOf(from);
    return out;
}

YcFromFile ycReadFromFile(const QString& fromFile) {
    YcFromFile out;
    const QString conn = Db::uniqueName(QStringLiteral("CarryFrom"));
    try {
        out = ycReadFrom(Db::open(conn, fromFile, true));
    } catch (...) {
        Db::close(conn);
        throw;
    }
    Db::close(conn);
    return out;
}

int ycCount(const QSqlDatabase& db, const QString& table) {
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM main.%1").arg(table)).toInt();
}

}  // namespace

YearCarryAhead readYearCarryAhead(const QSqlDatabase& from, const QString& fromFile, const QString& linesFile, qint64 bound,
                                  const QStringList& linesTable) {
    YearCarryAhead out;
    YcFromFile read = ycReadFrom(from);
    out.loans = std::move(read.loans);
    out.legacyDrawMonths = std::move(read.legacy.drawMonths);
    out.legacyWinners = std::move(read.legacy.winners);
    out.complete = read.legacy.complete;
    out.missing = read.legacy.missing;
    const QString conn = Db::uniqueName(QStringLiteral("CarryAheadLines"));
    try {
        QSqlDatabase lines = Db::open(conn, linesFile);
        // A file of the moment, thrown away once copied: no log, no sync.
        exec(lines, QStringLiteral("PRAGMA journal_mode = OFF"));
        exec(lines, QStringLiteral("PRAGMA synchronous = OFF"));
        exec(lines, QStringLiteral("PRAGMA temp_store = MEMORY"));
        for (const QString& statement : linesTable)
            exec(lines, statement);
        exec(lines, QStringLiteral("ATTACH DATABASE ? AS %1").arg(kYcAheadFrom), {fromFile});
        exec(lines, QStringLiteral("PRAGMA %1.cache_size = -8192").arg(kYcAheadFrom));
        // Statement by statement: a transaction of the program's would ask for the closing year's
        // write lock too, which the year change holds.
        ycAppendBankLines(lines, QStringLiteral("main"), kYcAheadFrom, read.start, read.end, read.stored,
                          read.legacy.bankLines, bound);
        exec(lines, QStringLiteral("DETACH DATABASE %1").arg(kYcAheadFrom));
    } catch (...) {
        Db::close(conn);
        throw;
    }
    Db::close(conn);
    out.linesFile = linesFile;
    out.bound = bound;
    return out;
}

namespace {

// A carried bank line as the carry names it: its key here, what it is (the bank, side, amount,
// cheque number and date, the cheque it names, and party of its voucher's line in the year it came
// from), its place among that voucher's lines of the bank, its row there, its clearing date here
// and the one it was carried with.
struct YcLine {
    qint64 lineId = 0;
    QString voucher;  // the year's first day, voucher, bank and side: the line it is, whatever was put right
    QString cheque;   // that, the paise, cheque number and date, and the cheque it names
    QString party;
    // The cheque it names (LineCheque), read apart from its voucher's long narration; a line
    // carried before the long narration was carried (longNarration null) has it read with the one
    // its voucher's lines come with now (ycNameCheques).
    LineCheque named;
    QString remarks;
    QVariant longNarration;
    QVariant place;  // null for a line carried by an older version (named by its row then)
    qint64 line = 0;
    QVariant cleared, carriedCleared;
    qint64 bank = 0;
    bool withdrawal = false;
    Amount amount;
    QString chequeNo, chequeDate, entryDate;
    // Its own key in the year it was written in (OriginKey); 0: none (carried by an older version, or
    // from a file no version with keys opened). keying: the stamp of that year's keying at a first
    // opening the key is of (OriginKeying; empty: none).
    qint64 originKey = 0;
    QString keying;
    // The clearing date was given here: it is not the one the line was carried with.
    bool clearedHere() const {
        return cleared.isNull() != carriedCleared.isNull() ||
               (!cleared.isNull() && cleared.toString() != carriedCleared.toString());
    }
};

const QString kYcLineWhatColumns = QStringLiteral(
    "LineID, OriginStart, VoucherID, AccountID, DC, Amount, ChequeNo, ChequeDate, Party, OriginPlace, OriginLine, OD2, "
    "CarriedOD2, EntryDate, Remarks, LongNarration, OriginKey, OriginKeying");

// Gives each line the cheque it names, and the key that tells it (cheque) what it is.
void ycNameCheques(QVector<YcLine>& lines, const QHash<QString, QString>& narrations = {}) {
    for (YcLine& l : lines) {
        const QString longNarration =
            l.longNarration.isNull() ? narrations.value(l.voucher.section(QChar(0x1f), 0, 1)) : l.longNarration.toString();
        l.named = lineChequeOf(l.chequeNo, l.remarks, longNarration);
        l.cheque = QStringList{l.voucher, QString::number(l.amount.paise()), l.chequeDate, l.named.key}.join(QChar(0x1f));
    }
}

QVector<YcLine> ycLines(const QSqlDatabase& db) {
    QVector<YcLine> out;
    SqlRows r(db, QStringLiteral("SELECT %1 FROM main.CarriedBankLine ORDER BY LineID").arg(kYcLineWhatColumns));
    while (r.next()) {
        YcLine l;
        l.lineId = r.integer(0);
        // Exactly "D" is a debit, any other side a credit; an amount by its paise.
        l.withdrawal = r.text(4) != QLatin1String("D");
        l.bank = r.integer(3);
        l.amount = Amount::fromStored(r.value(5));
        l.chequeNo = r.value(6).toString();
        l.voucher = QStringList{r.text(1), QString::number(r.integer(2)), QString::number(l.bank),
                                l.withdrawal ? QStringLiteral("C") : QStringLiteral("D")}
                        .join(QChar(0x1f));
        l.chequeDate = r.value(7).toString();
        l.party = r.value(8).toString();
        l.place = r.value(9);
        l.line = r.integer(10);
        l.cleared = r.value(11);
        l.carriedCleared = r.value(12);
        l.entryDate = r.value(13).toString();
        l.remarks = r.value(14).toString();
        l.longNarration = r.value(15);
        l.originKey = r.value(16).isNull() ? 0 : r.integer(16);
        l.keying = r.value(17).isNull() ? QString() : QString::number(r.integer(17));
        out.push_back(l);
    }
    return out;
}

// A carried line as the update's message names it: "State Bank, cheque 111 of 18-03-2025, 3000.00
// withdrawn, dated 20-03-2025"; a line without a cheque number by its own narration: "State Bank,
// "Chq 100507", 3000.00 withdrawn, dated 28-03-2025".
QString ycLineText(const QSqlDatabase& db, const YcLine& l) {
    QString out = scalar(db, QStringLiteral("SELECT AccountName FROM main.Account WHERE AccountID = ?"), {l.bank}).toString();
    if (const QString cheque = l.named.named(); !cheque.isEmpty())
        out += QStringLiteral(", ") + cheque;
    if (!l.chequeDate.trimmed().isEmpty()) {
        const QDate on = dateFromIso(l.chequeDate);
        out += QStringLiteral(" of ") + (on.isValid() ? formatDate(on) : l.chequeDate.trimmed());
    }
    out += QStringLiteral(", ") + l.amount.format00() + (l.withdrawal ? QStringLiteral(" withdrawn") : QStringLiteral(" deposited"));
    const QDate date = dateFromIso(l.entryDate);
    return date.isValid() ? out + QStringLiteral(", dated ") + formatDate(date) : out;
}

// The order in which lines alike in all that they are were placed in their voucher: by place, a
// line of an older version (no place) by its row.
bool ycPlacedBefore(const YcLine& a, const YcLine& b) {
    if (a.place.isNull() != b.place.isNull())
        return !a.place.isNull();
    if (!a.place.isNull() && a.place.toLongLong() != b.place.toLongLong())
        return a.place.toLongLong() < b.place.toLongLong();
    if (a.line != b.line)
        return a.line < b.line;
    return a.lineId < b.lineId;
}

// Gives each line just written the LineID it had when it was carried before, and each line new to
// the carry a LineID never given before (above every key the mark or a line held): a reconciliation
// list loaded before finds its lines under their keys, or none at all. A line carried before keeps
// the clearing date given here (one that is not the date it was carried with); otherwise it takes
// the date it is carried with now, so that a date the closing year gave or changed since comes in
// (none: it waits). A line carried with its key is found by that key, of the same keying of its
// year's lines (a year put back from a backup of an older version is keyed anew at its first
// opening); any other line is
// found again by what it is (ycLines), never by its place alone: a voucher of the year it came
// from saved again with its bank lines in another order, or one of them removed, leaves each
// cheque its own key and date. What it is includes the cheque number it names (LineCheque: its
// cheque number, else one typed after a cheque word in its own narration or as the whole of it,
// blanks, letter case and leading zeros aside; words, names and receipt numbers are none, so a word
// mended there changes nothing, nor a long narration mended where the line was carried without it),
// so that twin cheques of one voucher, bank and amount are told apart by their numbers. Its party tells lines apart first; a line whose party alone
// changed (a journal names the account of another line, which a line removed or an account
// renamed changes) is found without it after. Its place tells apart only lines alike in all of
// that, taken in the order they were placed, a line of an older version going first to the line
// of its own row. A cheque put right there is still the same cheque, its line of the same voucher,
// bank and side: one whose amount or cheque date changed is found by the cheque it names, one
// whose number changed by its amount, once every line naming the same cheque
// has found its own; one whose amount changed too only where it is the one line of that voucher,
// bank and side left on both sides. A line no longer carried takes its key and date along. The
// keys given are marked, so that a key freed here is not given again. Returns the lines naming
// each cheque put right there that keeps a date given here, and each date given here that went
// with its line.
QStringList ycKeepLineKeys(const QSqlDatabase& db, const QVector<YcLine>& keptBefore) {
    const QString mark = QString::fromUtf8(kCarriedLineMark);
    qint64 next = issuedKeyMark(db, mark);
    for (const YcLine& k : keptBefore)
        next = std::max(next, k.lineId);
    if (keptBefore.isEmpty()) {
        // Nothing carried before: the lines keep the order they were written in, above every key
        // given before (none in a new year).
        if (next > 0) {
            exec(db, QStringLiteral("UPDATE main.CarriedBankLine SET LineID = -LineID"));
            exec(db, QStringLiteral("UPDATE main.CarriedBankLine SET LineID = ? - LineID"), {next});
        }
        markIssuedKey(db, mark, scalar(db, QStringLiteral("SELECT IFNULL(MAX(LineID), 0) FROM main.CarriedBankLine")).toLongLong());
        return {};
    }
    QVector<YcLine> written = ycLines(db);
    // A line carried before the long narration was carried reads its cheque with the one its
    // voucher's lines come with now.
    QHash<QString, QString> narrations;
    for (const YcLine& w : std::as_const(written))
        narrations.insert(w.voucher.section(QChar(0x1f), 0, 1), w.longNarration.toString());
    ycNameCheques(written);
    QVector<YcLine> kept = keptBefore;
    ycNameCheques(kept, narrations);
    const auto placed = [](const QVector<YcLine>& lines) {
        QVector<int> order(lines.size());
        for (int i = 0; i < lines.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&lines](int a, int b) { return ycPlacedBefore(lines.at(a), lines.at(b)); });
        return order;
    };
    const QVector<int> keptOrder = placed(kept), writtenOrder = placed(written);
    QVector<int> match(written.size(), -1);  // written line -> kept line
    QVector<bool> taken(kept.size(), false);
    const auto give = [&](int w, int k) {
        match[w] = k;
        taken[k] = true;
    };
    // A line carried with its key is found by it: the first day of the year it was written in and
    // its own key there, of the same keying of that year's lines. Nothing else pairs two lines that
    // both hold one of the same keying.
    const auto yearKeying = [](const YcLine& l) { return l.voucher.section(QChar(0x1f), 0, 0) + QChar(0x1f) + l.keying; };
    const auto keyOf = [&yearKeying](const YcLine& l) { return yearKeying(l) + QChar(0x1f) + QString::number(l.originKey); };
    QVector<bool> putRight(written.size(), false);  // the same line, of another cheque or amount now
    {
        QHash<QString, int> keptByKey;
        for (int k = 0; k < kept.size(); ++k)
            if (kept.at(k).originKey != 0)
                keptByKey.insert(keyOf(kept.at(k)), k);
        for (int w = 0; w < written.size(); ++w)
            if (written.at(w).originKey != 0)
                if (const auto it = keptByKey.constFind(keyOf(written.at(w))); it != keptByKey.constEnd() && !taken.at(*it)) {
                    give(w, *it);
                    // Put right: another amount, cheque date or cheque number (a number given where
                    // it named none, or taken away, is no other cheque, as a save of its voucher holds).
                    const YcLine &k = kept.at(*it), &n = written.at(w);
                    putRight[w] = k.amount != n.amount || k.chequeDate != n.chequeDate || k.voucher != n.voucher ||
                                  (!k.named.key.isEmpty() && !n.named.key.isEmpty() && k.named.key != n.named.key);
                }
    }
    // A line an older version carried (or one of a file no version with keys opened, or of a year
    // keyed anew since at a first opening: put back from an older version's backup) is found once
    // by what it is, as that version found it; from then on it holds its key.
    const auto unkeyed = [&](int w, int k) {
        return written.at(w).originKey == 0 || kept.at(k).originKey == 0 || written.at(w).keying != kept.at(k).keying;
    };
    // The years and keyings the lines now carried hold keys of: a kept line of another has no key
    // here.
    QSet<QString> keyings;
    for (const YcLine& w : std::as_const(written))
        if (w.originKey != 0)
            keyings.insert(yearKeying(w));
    const auto keyedHere = [&](const YcLine& k) { return k.originKey != 0 && keyings.contains(yearKeying(k)); };
    const auto pass = [&](const std::function<QString(const YcLine&)>& what,
                          const std::function<bool(const YcLine&)>& wanted = {}) {
        QHash<QString, QVector<int>> keptByWhat;  // in the order they were placed
        for (int k : keptOrder)
            if (!taken.at(k) && (!wanted || wanted(kept.at(k))))
                keptByWhat[what(kept.at(k))] << k;
        // A line of an older version goes to the line of its own row first, then in order.
        for (int w : writtenOrder) {
            if (match.at(w) >= 0 || (wanted && !wanted(written.at(w))))
                continue;
            for (int k : keptByWhat.value(what(written.at(w))))
                if (!taken.at(k) && unkeyed(w, k) && kept.at(k).place.isNull() && kept.at(k).line == written.at(w).line) {
                    give(w, k);
                    break;
                }
        }
        for (int w : writtenOrder) {
            if (match.at(w) >= 0 || (wanted && !wanted(written.at(w))))
                continue;
            for (int k : keptByWhat.value(what(written.at(w))))
                if (!taken.at(k) && unkeyed(w, k)) {
                    give(w, k);
                    break;
                }
        }
    };
    pass([](const YcLine& l) { return l.cheque + QChar(0x1f) + l.party; });
    pass([](const YcLine& l) { return l.cheque; });
    for (int w = 0; w < written.size(); ++w)
        if (match.at(w) < 0)
            putRight[w] = true;  // matched below, as the same cheque put right there
    pass([](const YcLine& l) { return l.voucher + QChar(0x1f) + l.named.key; },
         [](const YcLine& l) { return !l.named.key.isEmpty(); });
    pass([](const YcLine& l) { return l.voucher + QChar(0x1f) + QString::number(l.amount.paise()); });
    {
        // The amount put right: the one line of its voucher, bank and side left on either side.
        QHash<QString, QVector<int>> keptLeft, writtenLeft;
        for (int k = 0; k < kept.size(); ++k)
            if (!taken.at(k) && !keyedHere(kept.at(k)))
                keptLeft[kept.at(k).voucher] << k;
        for (int w = 0; w < written.size(); ++w)
            if (match.at(w) < 0)
                writtenLeft[written.at(w).voucher] << w;
        for (auto it = writtenLeft.cbegin(); it != writtenLeft.cend(); ++it)
            if (it->size() == 1 && keptLeft.value(it.key()).size() == 1)
                give(it->first(), keptLeft.value(it.key()).first());
    }
    QStringList notes;
    for (int w = 0; w < written.size(); ++w) {
        const int k = match.at(w);
        if (k >= 0 && putRight.at(w) && kept.at(k).clearedHere())
            notes << QStringLiteral("%1 was put right in the previous year: now %2. It keeps the clearing date %3 given "
                                    "here; give it another in Bank Reconciliation if the bank cleared it otherwise.")
                         .arg(ycLineText(db, kept.at(k)), ycLineText(db, written.at(w)),
                              formatDate(dateFromIso(kept.at(k).cleared)));
    }
    for (int k = 0; k < kept.size(); ++k)
        if (!taken.at(k) && kept.at(k).clearedHere() && !kept.at(k).cleared.isNull())
            notes << QStringLiteral("%1, cleared here on %2, is no longer carried from the previous year (removed there, "
                                    "changed into another cheque, or cleared there): its clearing date goes with it.")
                         .arg(ycLineText(db, kept.at(k)), formatDate(dateFromIso(kept.at(k).cleared)));
    // Out of the way first, then each under its key, in the order the lines were written.
    exec(db, QStringLiteral("UPDATE main.CarriedBankLine SET LineID = -LineID"));
    // A line keeping the date given here keeps the one it came with too, so that a date the year it
    // came from gives later, the same as this one or not, never passes for its own.
    SqlRows set(db, QStringLiteral("UPDATE main.CarriedBankLine SET LineID = ?, OD2 = ?, CarriedOD2 = ? WHERE LineID = ?"));
    for (int w = 0; w < written.size(); ++w) {
        const int k = match.at(w);
        const YcLine& dated = k >= 0 && kept.at(k).clearedHere() ? kept.at(k) : written.at(w);
        set.restartWith({k >= 0 ? kept.at(k).lineId : ++next, dated.cleared, dated.carriedCleared, -written.at(w).lineId});
        set.next();
    }
    markIssuedKey(db, mark, next);
    return notes;
}

}  // namespace

YearCarryCounts writeYearCarry(const QSqlDatabase& db, const QString& fromSchema, const QString& fromFile,
                               const QString& fromFolder, qint64 bound, const YearCarryAhead* ahead) {
    const QString s = ident(fromSchema);
    const auto [start, end] = financialYearOf(db, fromSchema);
    const QString text = ycYearText(start, end);
    const bool stored = hasYearCarry(db, fromSchema);
    // Read ahead for these accounts, or read here.
    const bool readAhead = ahead && ahead->bound == bound && !ahead->linesSchema.isEmpty();
    YcFromFile read;
    if (readAhead) {
        read.loans = ahead->loans;
        read.legacy.drawMonths = ahead->legacyDrawMonths;
        read.legacy.winners = ahead->legacyWinners;
        read.legacy.complete = ahead->complete;
        read.legacy.missing = ahead->missing;
    } else {
        read = ycReadFromFile(fromFile);
    }
    // A year made before the carried tables: what came into it, from its own previous years.
    const YcRows& legacy = read.legacy;
    const QHash<qint64, CarriedLoan>& loans = read.loans;

    YearCarryCounts counts;
    if (stored) {
        counts.missing = carryMissingFolder(db, fromSchema);
        counts.complete = counts.missing.isEmpty();
    } else {
        counts.complete = legacy.complete;
        counts.missing = legacy.missing;
    }
    // An earlier year that could not be read is not taken as empty: what this year carried before
    // from the years before the closing one stays (a new year holds nothing yet, and takes what
    // could be read), and the record names that year until a carry reads it.
    const bool keepEarlier = !counts.complete && hasYearCarry(db, QStringLiteral("main"));
    if (keepEarlier) {
        exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvEarlierLoan"));
        exec(db, QStringLiteral("CREATE TEMP TABLE hvEarlierLoan AS SELECT * FROM main.CarriedLoan"));
        exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvEarlierLine"));
        exec(db, QStringLiteral("CREATE TEMP TABLE hvEarlierLine AS SELECT %1 FROM main.CarriedBankLine WHERE "
                                "OriginStart IS NOT ? ORDER BY AccountID, EntryDate, LineID")
                     .arg(kYcBankLineColumns),
             {isoDate(start)});
        for (const char* t : {"CarriedDrawMonth", "CarriedWinner"}) {
            exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvEarlier%1").arg(QString::fromUtf8(t)));
            exec(db, QStringLiteral("CREATE TEMP TABLE hvEarlier%1 AS SELECT * FROM main.%1 WHERE YearText IS NOT ? ORDER "
                                    "BY RowNo")
                         .arg(QString::fromUtf8(t)),
                 {text});
        }
    }

    // The loans; with an earlier year unread, every party's loan as carried before (its walk
    // over the closing year needs what that year could not give).
    exec(db, QStringLiteral("DELETE FROM main.CarriedLoan"));
    {
        QVector<QVariantList> rows;
        for (const CarriedLoan& c : loans)
            if (c.partyId <= bound)
                rows << QVariantList{c.partyId, c.rate, c.principal.toDouble(), c.interest.toDouble(), isoDate(c.closingEnd)};
        std::sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
            return a.at(0).toLongLong() < b.at(0).toLongLong();
        });
        ycInsertRows(db, QStringLiteral("CarriedLoan"), QStringLiteral("PartyID, Rate, Principal, Interest, InterestFrom"),
                     rows);
    }
    if (keepEarlier) {
        exec(db, QStringLiteral("DELETE FROM main.CarriedLoan WHERE PartyID IN (SELECT PartyID FROM temp.hvEarlierLoan)"));
        exec(db, QStringLiteral("INSERT INTO main.CarriedLoan SELECT * FROM temp.hvEarlierLoan"));
    }

    // The bank lines, each line carried already keeping its LineID and the clearing date this year
    // gave it.
    const QVector<YcLine> keptLines = ycLines(db);
    exec(db, QStringLiteral("DELETE FROM main.CarriedBankLine"));
    if (keepEarlier) {
        exec(db, QStringLiteral("INSERT INTO main.CarriedBankLine (%1) SELECT %1 FROM temp.hvEarlierLine").arg(kYcBankLineColumns));
        ycInsertOwnBankLines(db, QStringLiteral("main"), fromSchema, start, end, bound);
    } else if (readAhead) {
        // The lines as they were written there, row for row (SQLite copies a whole table's rows
        // into an empty one of the same declaration without reading them column by column).
        exec(db, QStringLiteral("INSERT INTO main.CarriedBankLine SELECT * FROM %1.CarriedBankLine").arg(ident(ahead->linesSchema)));
    } else {
        ycAppendBankLines(db, QStringLiteral("main"), fromSchema, start, end, stored, legacy.bankLines, bound);
    }
    counts.lineNotes = ycKeepLineKeys(db, keptLines);

    // The draw months and winners: the earlier years' first, then the year's own.
    exec(db, QStringLiteral("DELETE FROM main.CarriedDrawMonth"));
    exec(db, QStringLiteral("DELETE FROM main.CarriedWinner"));
    if (keepEarlier) {
        exec(db, QStringLiteral("INSERT INTO main.CarriedDrawMonth (%1) SELECT %1 FROM temp.hvEarlierCarriedDrawMonth ORDER BY "
                                "RowNo")
                     .arg(kYcDrawMonthColumns));
        exec(db, QStringLiteral("INSERT INTO main.CarriedWinner (%1) SELECT %1 FROM temp.hvEarlierCarriedWinner ORDER BY RowNo")
                     .arg(kYcWinnerRowColumns));
    } else if (stored) {
        exec(db, QStringLiteral("INSERT INTO main.CarriedDrawMonth (%1) SELECT %1 FROM %2.CarriedDrawMonth ORDER BY RowNo")
                     .arg(kYcDrawMonthColumns, s));
        exec(db, QStringLiteral("INSERT INTO main.CarriedWinner (%1) ").arg(kYcWinnerRowColumns) +
                     ycStoredWinnersSql(db, fromSchema));
    } else {
        ycInsertRows(db, QStringLiteral("CarriedDrawMonth"), kYcDrawMonthColumns, legacy.drawMonths);
        ycInsertRows(db, QStringLiteral("CarriedWinner"), kYcWinnerRowColumns, legacy.winners);
    }
    exec(db, QStringLiteral("INSERT INTO main.CarriedDrawMonth (%1) ").arg(kYcDrawMonthColumns) + ycOwnDrawMonthsSql(fromSchema),
         {text});
    exec(db, QStringLiteral("INSERT INTO main.CarriedWinner (%1) ").arg(kYcWinnerRowColumns) + ycOwnWinnersSql(fromSchema),
         {text});
    if (keepEarlier)
        for (const char* t : {"Loan", "Line", "CarriedDrawMonth", "CarriedWinner"})
            exec(db, QStringLiteral("DROP TABLE temp.hvEarlier%1").arg(QString::fromUtf8(t)));

    // The highest group key the year change copied stays as that change recorded it (none: a year
    // made before the record, or one whose carry is written for the first time here), and so does
    // whether the opening of the results brought forward holds the previous year's result.
    const QVariant groupBound = scalar(db, QStringLiteral("SELECT MAX(HighestGroupID) FROM main.YearCarry"));
    const QVariant resultCarried = scalar(db, QStringLiteral("SELECT MAX(ResultCarried) FROM main.YearCarry"));
    exec(db, QStringLiteral("DELETE FROM main.YearCarry"));
    exec(db, QStringLiteral("INSERT INTO main.YearCarry (FromFolder, FromStart, FromEnd, HighestAccountID, CarriedOn, "
                            "MissingFolder, HighestGroupID, ResultCarried) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {fromFolder, isoDate(start), isoDate(end), bound, isoDate(clockToday()),
          counts.complete ? QVariant() : QVariant(counts.missing), groupBound, resultCarried});
    recordCarriedStamp(db, fromSchema);

    counts.loans = ycCount(db, QStringLiteral("CarriedLoan"));
    counts.bankLines = ycCount(db, QStringLiteral("CarriedBankLine"));
    counts.drawMonths = ycCount(db, QStringLiteral("CarriedDrawMonth"));
    counts.winners = ycCount(db, QStringLiteral("CarriedWinner"));
    return counts;
}

namespace {

// The previous year's file of the company file open on db, when it is there and is not db's own
// (after the years were moved together, the one beside it: previousYearFolderOf).
QString ycPreviousFile(const QSqlDatabase& db, QString* folder) {
    *folder = previousYearLink(db);
    if (folder->isEmpty())
        return QString();
    const QFileInfo own(Db::fileOf(db.connectionName()));
    *folder = previousYearFolderOf(*folder, own.absolutePath());
    const QString file = PreviousYearDatabaseFile(*folder);
    if (!QFileInfo(file).isFile() || QFileInfo(file) == own)
        return QString();
    return file;
}

// The name the year change itself reads the closing year by, so that its carry of the open items
// reads the same file.
const QString kYcAttached = QStringLiteral("old");

// Runs fn with the file attached to db as kYcAttached, detached again after (also on failure).
template <class Fn>
void ycWithAttached(const QSqlDatabase& db, const QString& file, Fn fn) {
    exec(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(kYcAttached), {file});
    try {
        fn();
    } catch (...) {
        try {
            exec(db, QStringLiteral("DETACH DATABASE %1").arg(kYcAttached));
        } catch (const std::exception&) {
        }
        throw;
    }
    exec(db, QStringLiteral("DETACH DATABASE %1").arg(kYcAttached));
}

// The carried tables written afresh from the closing year attached as kYcAttached, for the
// accounts the two years hold as one (shared), in the caller's transaction.
YearCarryCounts ycWriteShared(const QSqlDatabase& db, const QString& file, const QString& folder, const SharedAccounts& shared) {
    // Written for every account the two years share, those made there after the change and brought
    // here included; the record keeps the bound the change copied.
    const YearCarryCounts counts = writeYearCarry(db, kYcAttached, file, folder, shared.upTo);
    if (shared.upTo != shared.bound)
        exec(db, QStringLiteral("UPDATE main.YearCarry SET HighestAccountID = ?"), {shared.bound});
    dropCarriedOfApart(db, shared.apart);
    nameCarriedWinners(db, shared.upTo, shared.apart);
    if (shared.byName)
        markKeysByName(db);
    return counts;
}

bool ycSameStamp(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toLongLong() == b.toLongLong();
}

const char* const kYcCarriedKinds = "running loans, waiting cheques, draw months and winners";

}  // namespace

QString carryNotAllInText(const QString& folder, CarryNotAllIn when, const QString& previous) {
    const QString kinds = QString::fromUtf8(kYcCarriedKinds);
    if (when == CarryNotAllIn::Update)
        return QStringLiteral("What the years before the previous one carry (%1) could not all be read: the company file "
                              "of the year in %2 cannot be read. What this year carried from them before stays; they "
                              "are brought in at an opening of this year, once that file is back.")
            .arg(kinds, folder);
    QString why;
    switch (when) {
    case CarryNotAllIn::PreviousYearChanged:
        why = QStringLiteral("could not be read when they were carried, and the previous year has changed since. Once "
                             "that file is back, the update from the previous year brings them in.");
        break;
    case CarryNotAllIn::NewYear:
        why = QStringLiteral("cannot be read. They are brought in at an opening of the new year, once that file is back.");
        break;
    case CarryNotAllIn::PreviousYearNotWhole:
        why = QStringLiteral("could not be read when they were carried, and the previous year (in %1) does not hold them "
                             "either. Once that file is back, open the previous year, then update this year from it.")
                  .arg(previous);
        break;
    default:
        why = QStringLiteral("cannot be read. They are brought in at a later opening, once that file is back.");
        break;
    }
    return QStringLiteral("%1 does not hold all it carries from the years before (%2): the company file of the year in %3 %4")
        .arg(when == CarryNotAllIn::NewYear ? QStringLiteral("The new year") : QStringLiteral("This year"), kinds, folder, why);
}

std::optional<QString> completeYearCarry(const QSqlDatabase& db) {
    QString missing;
    try {
        missing = carryMissingFolder(db);
        if (missing.isEmpty())
            return std::nullopt;
        QString folder;
        const QString file = ycPreviousFile(db, &folder);
        if (file.isEmpty())
            return carryNotAllInText(missing, CarryNotAllIn::Opening);
        std::optional<QString> out;
        ycWithAttached(db, file, [&] {
            // The previous year as it was when carried: written again, only what the earlier year
            // gives comes in. Changed since, its update brings that with the rest.
            const QVariant carried = scalar(db, QStringLiteral("SELECT FromStamp FROM main.YearCarry LIMIT 1"));
            if (carried.isNull() || !ycSameStamp(booksChangeStamp(db, kYcAttached), carried)) {
                out = carryNotAllInText(missing, CarryNotAllIn::PreviousYearChanged);
                return;
            }
            const SharedAccounts shared = sharedAccounts(db, kYcAttached);
            Transaction tx(db);
            const YearCarryCounts counts = ycWriteShared(db, file, folder, shared);
            if (!counts.complete) {
                // Rolled back: tried again at the next opening. A previous year that does not hold
                // them either takes them in first.
                out = carryMissingFolder(db, kYcAttached).isEmpty()
                          ? carryNotAllInText(counts.missing, CarryNotAllIn::Opening)
                          : carryNotAllInText(counts.missing, CarryNotAllIn::PreviousYearNotWhole, folder);
                return;
            }
            tx.commit();
        });
        return out;
    } catch (const std::exception&) {
        return carryNotAllInText(missing, CarryNotAllIn::Opening);
    }
}

std::optional<QString> fillYearCarryOnce(const QSqlDatabase& db) {
    const auto cannot = [](const QString& folder) {
        return QStringLiteral("The items this year carries from the years before (waiting cheques, draw months and "
                              "winners) could not be brought in: the company file of the year in %1 cannot be read. "
                              "They are brought in at a later opening, once that file is back.")
            .arg(folder);
    };
    std::optional<QString> out;
    try {
        if (hasYearCarry(db))
            return out;
        QString folder;
        const QString file = ycPreviousFile(db, &folder);
        if (file.isEmpty()) {
            // A first year, or a link to its own folder, carries nothing in; a previous year away says so.
            if (folder.isEmpty() || QFileInfo(PreviousYearDatabaseFile(folder)).isFile())
                return out;
            return cannot(folder);
        }
        ycWithAttached(db, file, [&] {
            Transaction tx(db);
            const QString previousStart = isoDate(financialYearOf(db, kYcAttached).first);
            // The change kept no record of the accounts it copied: a key names one account in both
            // years only where they give it one name.
            const SharedAccounts shared = sharedAccounts(db, kYcAttached);
            const YearCarryCounts counts = ycWriteShared(db, file, folder, shared);
            if (!counts.complete) {
                // Not marked filled: rolled back, tried again at the next opening.
                out = cannot(counts.missing);
                return;
            }
            // The clearing dates this year gave its carried lines, by their voucher in the year before.
            if (tableIn(db, QStringLiteral("main"), QStringLiteral("CarriedClearing")))
                exec(db, QStringLiteral("UPDATE main.CarriedBankLine SET OD2 = (SELECT c.OD2 FROM main.CarriedClearing c "
                                        "WHERE c.VoucherID = CarriedBankLine.VoucherID) WHERE OriginStart = ? AND EXISTS "
                                        "(SELECT 1 FROM main.CarriedClearing c WHERE c.VoucherID = CarriedBankLine.VoucherID "
                                        "AND c.OD2 IS NOT NULL)"),
                     {previousStart});
            tx.commit();
        });
    } catch (const std::exception&) {
        // An earlier file that cannot be read: nothing is written, the opening goes on.
        return cannot(previousYearLink(db));
    }
    return out;
}

namespace {

QString ycNothingChanged() { return QStringLiteral(" Nothing was changed."); }

// Rows of a carried table that one snapshot holds and the other does not (by the columns given).
int ycDiffer(const QSqlDatabase& db, const QString& a, const QString& b, const QString& columns) {
    return scalar(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 EXCEPT SELECT %1 FROM %3)").arg(columns, a, b))
        .toInt();
}

// What names one carried item in each carried table, whatever its figures: a loan by its party, a
// bank line by its key (kept for as long as it is carried), a draw month and a winner entry by their year and
// voucher. An item whose figures changed is brought again, never "no longer carried".
const QStringList kYcItemKeys = {QStringLiteral("PartyID"), QStringLiteral("LineID"),
                                 QStringLiteral("YearText, VoucherID"), QStringLiteral("YearText, VoucherID")};

}  // namespace

namespace {

// The previous year's file of the open company for its update, or MasterRefusal ending with tail.
QString ycUpdateFile(const QSqlDatabase& db, QString* folder, const QString& tail) {
    const QString file = ycPreviousFile(db, folder);
    if (folder->isEmpty())
        throw MasterRefusal(QStringLiteral("This company has no previous financial year.") + tail);
    if (file.isEmpty())
        throw MasterRefusal(QStringLiteral("The previous financial year's company file is not in %1.").arg(*folder) + tail);
    return file;
}

MasterRefusal ycUnreadable(const QString& file, const std::exception& e, const QString& tail) {
    return MasterRefusal(QStringLiteral("The previous financial year's company file %1 cannot be read: %2.")
                             .arg(file, QString::fromUtf8(e.what())) +
                         tail);
}

// What the update's carry came to.
struct YcRecarried {
    // The accounts the two years hold as one: those up to the change's bound, but for a key the two
    // years do not agree on, and those the previous year made after the change that this year holds
    // (brought by this update or an earlier one).
    SharedAccounts shared;
    // What a later year carries of the rows written changed (carriedOutDigest; an account brought
    // in is heard there by its opening, items and memberships).
    bool carriedChanged = false;
};

// The update's carry on db, the closing year's file attached as kYcAttached, in one transaction:
// the accounts the closing year made after the change brought in, the open items and the carried
// tables written afresh from it, and the lines telling what that changes appended to lines. before
// runs first in the transaction (Save's check of what the update read); write, when given, runs
// last and the transaction commits; without it the transaction is rolled back, and the lines tell
// what a Save would write. A Save whose carry changes nothing a later year carries puts the books'
// stamp back as it found it before write (the openings it writes are heard by their trigger).
YcRecarried ycRecarry(const QSqlDatabase& db, const QString& file, const QString& folder, QStringList& lines,
                      const std::function<void()>& before, const std::function<void()>& write) {
    YcRecarried out;
    SharedAccounts& shared = out.shared;
    shared = sharedAccounts(db, kYcAttached);
    Transaction tx(db);
    if (before)
        before();
    const QVariant stampBefore = booksChangeStamp(db, QStringLiteral("main"));
    const QByteArray carriedBefore = carriedOutDigest(db);
    // Bringing an account in makes one here: it asks the user's right to Add accounts, as every
    // road that makes one (the update and its Save judge alike).
    const QStringList brought = bringLateAccounts(db, kYcAttached, shared, can(RightsArea::Accounts, Right::Add));
    QStringList moved;
    const int items = recarryOpenItems(db, shared.upTo, &moved, shared.apart, shared.notBrought);
    const QStringList tables = {QStringLiteral("CarriedLoan"), QStringLiteral("CarriedBankLine"),
                                QStringLiteral("CarriedDrawMonth"), QStringLiteral("CarriedWinner")};
    // A bank line by its key, what it is and shows, and its clearing date: not by where it stands
    // among its voucher's rows, which a save of the voucher there changes and nothing here shows. A
    // text it shows is the same empty or missing (one window stores an empty cheque date, another
    // none).
    const QStringList columns = {QStringLiteral("PartyID, Rate, Principal, Interest, InterestFrom"),
                                 QStringLiteral("LineID, AccountID, VoucherID, EntryDate, IFNULL(TranType, ''), IFNULL(Party, ''), "
                                                "IFNULL(ChequeNo, ''), IFNULL(ChequeDate, ''), IFNULL(Remarks, ''), Amount, DC, "
                                                "OriginStart, OD2"),
                                 kYcDrawMonthColumns, kYcWinnerColumns};
    for (const QString& t : tables) {
        exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.hvBefore%1").arg(t));
        exec(db, QStringLiteral("CREATE TEMP TABLE hvBefore%1 AS SELECT * FROM main.%1").arg(t));
    }
    const YearCarryCounts counts = ycWriteShared(db, file, folder, shared);
    const QStringList kinds = {QStringLiteral("Running loans"), QStringLiteral("Bank lines waiting for clearance"),
                               QStringLiteral("Draw months"), QStringLiteral("Winner entries")};
    for (int i = 0; i < tables.size(); ++i) {
        const QString beforeTable = QStringLiteral("temp.hvBefore") + tables.at(i);
        const QString after = QStringLiteral("main.") + tables.at(i);
        lines << QStringLiteral("%1: %2 brought or changed, %3 no longer carried.")
                     .arg(kinds.at(i))
                     .arg(ycDiffer(db, after, beforeTable, columns.at(i)))
                     .arg(ycDiffer(db, beforeTable, after, kYcItemKeys.at(i)));
        exec(db, QStringLiteral("DROP TABLE %1").arg(beforeTable));
    }
    lines += counts.lineNotes;
    lines << QStringLiteral("Open instalments, draw dues and bills: %1 carried afresh, each under the key it had; "
                            "this year's receipts against them kept.")
                 .arg(items);
    lines += brought;
    lines += moved;
    if (!counts.complete)
        lines << carryNotAllInText(counts.missing, CarryNotAllIn::Update);
    // A carried case whose number another open case of this year holds: named, with what to do.
    try {
        lines << caseNumberClashLines(openCaseNumberClashes(db));
    } catch (const std::exception& e) {
        lines << QStringLiteral("The case numbers could not be checked for two open cases of one number: %1.")
                     .arg(QString::fromUtf8(e.what()));
    }
    out.carriedChanged = carriedOutDigest(db) != carriedBefore;
    if (write) {
        if (!out.carriedChanged)
            restoreBooksStamp(db, stampBefore);
        write();
        tx.commit();
    }
    return out;
}

QString ycSaveRefused() { return QStringLiteral(" Nothing has been saved."); }
QString ycUpdateAgain() {
    return QStringLiteral(" Nothing has been saved: update from the previous year again, then Save.");
}

}  // namespace

PreviousYearUpdate UpdateCarryFromPreviousYear() {
    QSqlDatabase db = companyDb();
    QString folder;
    const QString file = ycUpdateFile(db, &folder, ycNothingChanged());
    // A previous year (or one before it) that has not taken in its own previous year's changes
    // would hand this year what it carried before: it is updated first, before anything is read.
    if (const QString behind = earlierYearsBehindText(db); !behind.isEmpty())
        throw MasterRefusal(behind + ycNothingChanged());
    PreviousYearUpdate out;
    out.fromFile = file;
    // The closing year's stamp, then its accounts at its end, read first: a file that cannot be
    // read stops here. Save compares the stamp with the one it finds then.
    QVector<YearEndAccount> accounts;
    {
        const QString conn = Db::uniqueName(QStringLiteral("UpdateFrom"));
        try {
            QSqlDatabase from = Db::open(conn, file, true);
            financialYearOf(from);
            out.fromStamp = booksChangeStamp(from, QStringLiteral("main"));
            accounts = YearEndAccounts(from);
        } catch (const std::exception& e) {
            Db::close(conn);
            throw ycUnreadable(file, e, ycNothingChanged());
        }
        Db::close(conn);
    }
    QStringList& lines = out.lines;
    YcRecarried carried;
    try {
        ycWithAttached(db, file, [&] { carried = ycRecarry(db, file, folder, lines, {}, {}); });
    } catch (const MasterRefusal&) {
        throw;
    } catch (const std::exception& e) {
        throw ycUnreadable(file, e, ycNothingChanged());
    }
    const SharedAccounts& shared = carried.shared;
    for (const SharedAccounts::Late& l : shared.late)
        if (!shared.notBrought.contains(l.id))
            out.brought.insert(l.id);
    // The openings, by the carry-forward rule, of the accounts the two years share: an account of
    // the closing year up to the bound is the account the change copied it to (a key is never
    // given twice), one made there later is the account the update brought here under its key, and
    // a key the two years do not agree on takes nothing. An account of the carry that the closing
    // year no longer holds opens at nothing: its closing balance there is nothing.
    // The account of the results brought forward opens at its closing there plus that year's net
    // result, also where that year does not hold it (its file no opening by this version has
    // brought up): it is no account the previous year no longer holds.
    const ResultAccountState resultAccount = resultAccountState(db);
    const bool resultHere = resultAccount == ResultAccountState::Held;
    const QHash<qint64, Amount> next = NextYearOpenings(accounts, resultHere);
    for (const YearEndAccount& a : accounts)
        if (a.id <= shared.upTo && !shared.apart.contains(a.id))
            out.openings.insert(a.id, next.value(a.id));
    if (resultHere)
        out.openings.insert(kResultAccountId, next.value(kResultAccountId));
    for (const auto& [id, name] : shared.gone)
        if (!(resultHere && id == kResultAccountId))
            out.openings.insert(id, Amount());
    const QSet<qint64> changed = OpeningsChanged(out.openings);
    QStringList gone;
    for (const auto& [id, name] : shared.gone)
        if (changed.contains(id) && !(resultHere && id == kResultAccountId))
            gone << name;
    if (!gone.isEmpty())
        lines << QStringLiteral("Accounts of this year that the previous year no longer holds (deleted there after the year "
                                "change, or not in a file of it put back from a backup) open here at nothing: %1.")
                     .arg(gone.join(QStringLiteral(", ")));
    lines += shared.apartLines;
    if (resultHere)
        lines << resultBroughtText(YearResult(accounts), out.openings.value(kResultAccountId),
                                   scalar(db, QStringLiteral("SELECT AccountName FROM main.Account WHERE AccountID = ?"),
                                          {kResultAccountId})
                                       .toString());
    else
        lines << resultNotBroughtText(resultAccount, resultAccountBlocker(db, resultAccount), ResultNotBrought::Update);
    // The later years hear only of an update that changes what they carry.
    if (carried.carriedChanged || !changed.isEmpty()) {
        if (const QString next = laterYearsToUpdateText(login().CompanyFolder); !next.isEmpty()) {
            lines << next;
            out.laterYearsNamed = true;
        }
    }
    return out;
}

void SaveCarryFromPreviousYear(const PreviousYearUpdate& update, const std::function<void()>& writeOpenings) {
    QSqlDatabase db = companyDb();
    QString folder;
    const QString file = ycUpdateFile(db, &folder, ycSaveRefused());
    if (QFileInfo(file).absoluteFilePath() != QFileInfo(update.fromFile).absoluteFilePath())
        throw MasterRefusal(QStringLiteral("The previous financial year's company file is now %1, not %2 that the update "
                                           "read.")
                                .arg(file, update.fromFile) +
                            ycUpdateAgain());
    QStringList lines;
    // A Save that brings nothing new leaves this year's stamp as it was: its later years hear of a
    // change only when what they carry from it changed (the openings' own writes are heard as ever).
    try {
        ycWithAttached(db, file, [&] {
            ycRecarry(
                db, file, folder, lines,
                [&] {
                    if (!ycSameStamp(booksChangeStamp(db, kYcAttached), update.fromStamp))
                        throw MasterRefusal(QStringLiteral("The previous financial year was changed after the update "
                                                           "read it.") +
                                            ycUpdateAgain());
                },
                [&] {
                    // The update's message named the later years already: the Save does not again.
                    if (update.laterYearsNamed)
                        laterYearsTold();
                    writeOpenings();
                    // The openings written hold the previous year's result brought forward.
                    if (holdsResultAccount(db))
                        exec(db, QStringLiteral("UPDATE main.YearCarry SET ResultCarried = 1"));
                });
        });
    } catch (const MasterRefusal&) {
        throw;
    } catch (const std::exception& e) {
        throw ycUnreadable(file, e, ycSaveRefused());
    }
}

void bringResultForwardOnce(const QSqlDatabase& db) {
    const QString conn = Db::uniqueName(QStringLiteral("ResultFrom"));
    try {
        if (!hasYearCarry(db) || !holdsResultAccount(db) ||
            !scalar(db, QStringLiteral("SELECT MAX(ResultCarried) FROM main.YearCarry")).isNull())
            return;
        QString folder;
        const QString file = ycPreviousFile(db, &folder);
        if (file.isEmpty())
            return;
        const QVariant carried = scalar(db, QStringLiteral("SELECT FromStamp FROM main.YearCarry LIMIT 1"));
        Amount opening;
        {
            QSqlDatabase from = Db::open(conn, file, true);
            // Changed since the carry: its update brings the result with the rest.
            if (!ycSameStamp(booksChangeStamp(from, QStringLiteral("main")), carried)) {
                from = QSqlDatabase();
                Db::close(conn);
                return;
            }
            opening = NextYearOpenings(YearEndAccounts(from), true).value(kResultAccountId);
        }
        Db::close(conn);
        Transaction tx(db);
        // An opening given here meanwhile (its file was away when the account came) is the user's.
        const Amount stored = Amount::fromStored(
            scalar(db, QStringLiteral("SELECT OpBal FROM main.Account WHERE AccountID = ?"), {kResultAccountId}));
        if (stored.isZero()) {
            const OpeningColumns c = openingColumns(opening);
            exec(db, QStringLiteral("UPDATE main.Account SET OpBal = ?, DC = ?, OpBal1 = ?, Amount1 = ? + COALESCE(LedgerPaise, %1) / "
                                    "100.0 WHERE AccountID = ?")
                         .arg(schema::accountLinePaiseSql()),
                 {c.OpBal.toDouble(), c.DC, c.OpBal1.toDouble(), c.OpBal1.toDouble(), kResultAccountId});
        }
        exec(db, QStringLiteral("UPDATE main.YearCarry SET ResultCarried = 1"));
        tx.commit();
    } catch (const std::exception&) {
        // The opening goes on; a later opening tries again.
        Db::close(conn);
    }
}

void installYearCarry() {
    // A file whose lines the upkeep keys (one of an older version at its first opening, put back
    // by hand over a year its later years carry lines of) keys them above every key those years
    // carry a line by, so that no line of it bears another's.
    setCompanyUpkeepStep([](const QSqlDatabase& db) {
        try {
            if (schema::linesUnkeyed(db))
                raiseKeysFromOtherYears(db, QFileInfo(Db::fileOf(db.connectionName())).absolutePath());
        } catch (const DbError&) {
            // A file that cannot be read so far: the upkeep reports what fails.
        }
    });
    setCompanyOpenedStep([](const QSqlDatabase& db) {
        // Before anything of the year is written: its marks above every key its other years hold.
        raiseKeysFromOtherYears(db, QFileInfo(Db::fileOf(db.connectionName())).absolutePath());
        if (const std::optional<QString> why = fillYearCarryOnce(db))
            Msg::exclamation(*why);
        else if (const std::optional<QString> missing = completeYearCarry(db))
            Msg::exclamation(*missing);
        bringResultForwardOnce(db);
        tellAtOpening(db);
    });
    followEntriesOfClosedYears();
    setPreviousYearUpdate([] { return UpdateCarryFromPreviousYear(); }, SaveCarryFromPreviousYear);
}

}  // namespace hv
