/*
 * Lists the loan instalments falling due in a period, with what has been received, what is still
 * open and the fine for late days, and passes the list on as table cells, print rows, a workbook
 * or outgoing messages. loadDuesList does the reading in two passes: first the instalments alone,
 * filtered and sorted, then the party, case and fine details for just the keys that are left. Its
 * rows hold values; cell() turns them into text and typedRow() into typed cells, both in the
 * column order of duesListColumns and duesListHeadings. The output functions take rows already
 * loaded, and the print alone queries again, for case terms and party balances that a row does not
 * hold.
 */
#include "lending/DuesList.h"

#include "lending/CaseSearch.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"
#include "platform/Xlsx.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonArray>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <optional>

namespace hv {

namespace {

// How many keys one look-up of the print binds at most.
constexpr qsizetype kDlKeysPerQuery = 500;

}  // namespace

QStringList duesListSearchChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Mobile"), QStringLiteral("Case No."),
            QStringLiteral("LoanType"),    QStringLiteral("Group"),  QStringLiteral("Area")};
}

// The entries are positional: they stand in the same order as the cells of typedRow() and the
// texts of duesListHeadings(), and cell() picks by the same index. A column added or moved here
// has to be added or moved in those three as well. The table is built once, on the first call, and
// handed out by reference.
const QVector<TypedColumn>& duesListColumns() {
    static const QVector<TypedColumn> columns = {
        {"", 250, Qt::AlignLeft, CellKind::Integer, true},
        {"Case Date", 1200, Qt::AlignLeft, CellKind::Date},
        {"Party Name", 3300, Qt::AlignLeft, CellKind::Text},
        {"Mobile", 1700, Qt::AlignLeft, CellKind::Text},
        {"Phone", 0, Qt::AlignLeft, CellKind::Text},
        {"Area", 0, Qt::AlignLeft, CellKind::Text},
        {"Inst. No.", 1200, Qt::AlignHCenter, CellKind::Text},
        {"Inst. Receivable", 1700, Qt::AlignRight, CellKind::Amount00},
        {"Inst. Received", 1700, Qt::AlignRight, CellKind::Amount00},
        {"Balance Amt", 1700, Qt::AlignRight, CellKind::Amount00},
        {"Days", 1000, Qt::AlignHCenter, CellKind::Integer},
        {"Fine", 1000, Qt::AlignRight, CellKind::Amount00},
        {"GurName", 0, Qt::AlignLeft, CellKind::Text},
        {"GurMobile", 0, Qt::AlignLeft, CellKind::Text},
    };
    return columns;
}

// Gives the text of one column, used by the print and the workbook, and by typedRow() for the
// instalment number. A column number outside the known ones gives an empty string rather than an
// error.
QString DuesListRow::cell(int column) const {
    switch (column) {
    case DlVoucherID:
        // A row without a stored case key shows blank: its voucherId is 0, which would otherwise
        // read as a real key.
        return hasVoucher ? plainNumber(voucherNumber) : QString();
    case DlCaseDate:
        return formatDate(caseDate);
    case DlPartyName:
        return partyName;
    case DlMobile:
        return mobile;
    case DlPhone:
        return phone;
    case DlArea:
        return area;
    case DlInstNo:
        // The instalment number is followed by the first five characters of the formatted due date
        // in brackets, so this text depends on the layout formatDate produces. Being number and
        // date in one, it is a Text column, and the bare number stays available in instNo.
        return plainNumber(instNo) + QStringLiteral(" (") + formatDate(dueDate).left(5) + QLatin1Char(')');
    case DlReceivable:
        return receivable.format00();
    case DlReceived:
        return received.format00();
    case DlBalance:
        return balance.format00();
    case DlDays:
        return QString::number(days);
    case DlFine:
        return fine.format00();
    case DlGurName:
        return gurName;
    case DlGurMobile:
        return gurMobile;
    default:
        return QString();
    }
}

// The cells are filled by position, so their order must stay that of duesListColumns(). A missing
// case key and an invalid case date become empty cells instead of 0 or a false date; the amounts
// and days go in as values, not as their formatted text.
TypedRow DuesListRow::typedRow() const {
    TypedRow r;
    r.cells = {hasVoucher ? TypedCell(voucherId) : TypedCell(),
               caseDate.isValid() ? TypedCell(caseDate) : TypedCell(),
               partyName,
               mobile,
               phone,
               area,
               cell(DlInstNo),
               receivable,
               received,
               balance,
               days,
               fine,
               gurName,
               gurMobile};
    return r;
}

QStringList duesListHeadings() {
    return {QString(),
            QStringLiteral("Case Date"),
            QStringLiteral("Party Name"),
            QStringLiteral("Mobile"),
            QStringLiteral("Phone"),
            QStringLiteral("Area"),
            QStringLiteral("Inst. No."),
            QStringLiteral("Inst. Receivable"),
            QStringLiteral("Inst. Received"),
            QStringLiteral("Balance Amt"),
            QStringLiteral("Days"),
            QStringLiteral("Fine"),
            QStringLiteral("GurName"),
            QStringLiteral("GurMobile")};
}

// The fine is the surcharge per day times the days, rounded to paise with halves away from zero,
// less what was already collected. A surcharge of 10 over 12 days with 50 collected leaves 70;
// with 150 collected the result would be -30 and is returned as zero, so a fine is never negative.
Amount duesLineFine(double surcharge, qint64 days, Amount collected) {
    const Amount fine = Amount::rounded(surcharge * double(days), PaiseRounding::HalfAway) - collected;
    return fine.sign() < 0 ? Amount() : fine;
}

namespace {

// The key of a stored number as an integer key of another table matches it: a whole number; nullopt
// for an empty value, a text or a fraction, which match no row.
std::optional<qint64> dlWholeKey(const QVariant& v) {
    // A stored integer is returned as it is, because a detour through double would lose digits
    // above 2 to the power 53.
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    if (v.typeId() != QMetaType::Double)
        return std::nullopt;
    const double d = v.toDouble();
    // The range is tested before the cast, since converting a double that does not fit in a qint64
    // is undefined in C++. The negated form also turns away NaN, for which both comparisons are
    // false. So 12.0 gives 12, while 12.5 gives nullopt because casting it back and forth changes
    // it.
    if (!(d >= -9.0e18 && d <= 9.0e18) || d != double(qint64(d)))
        return std::nullopt;
    return qint64(d);
}

// Packs a key list into one compact JSON text such as [12,15], which the detail queries bind as a
// single parameter and unpack with json_each. An empty list becomes [], which yields no rows, so
// those queries then match nothing.
QString dlJsonKeys(const QJsonArray& keys) { return QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)); }

}  // namespace

// Returns the instalments due from the first date to the last, both included, ordered by RefID and
// then RefNo. Days, and with them the fines, are counted up to the period's last date and not to
// today. With keepZeroBalance the settled instalments stay in the list, which duesBalanceByCase
// relies on.
QVector<DuesListRow> loadDuesList(const QDate& from, const QDate& to, const DuesListSearch& search,
                                  bool keepZeroBalance) {
    // The placeholders are positional: the two dates must stay first in params, in the order of
    // the BETWEEN, whatever the search adds afterwards. Dates in ISO form compare correctly as
    // text.
    QStringList where{QStringLiteral("r.Method = 'New Ref'"), QStringLiteral("r.DueDate BETWEEN ? AND ?")};
    QVariantList params{isoDate(from), isoDate(to)};
    caseSearchCondition(search.pick, search.text,
                        CaseSearchColumns{QStringLiteral("r.AccountID"), QStringLiteral("r.AccountName"),
                                          QStringLiteral("r.VoucherID"), QString()},
                        where, params);
    // The instalments due in the period, read from ixRefDueList alone, each with what has been
    // received against it: every "Adjustment" row of its RefID, whatever its side, kind or date,
    // summed from ixRefItem. A period holds as many instalments as there are running cases, most of
    // them settled over a past year: the open ones are kept and put in the list's order here, and
    // the party's and the case's details are read afterwards, once per party and case.
    const QString sql =
        QStringLiteral("SELECT r.RefID, r.RefNo, r.DueDate, r.RefAmount, r.VoucherID, r.AccountID, r.EntryDate, "
                       "r.AccountName, (SELECT SUM(x.RefAmount) FROM Ref x WHERE x.RefID = r.RefID "
                       "AND x.Method = 'Adjustment') FROM Ref r WHERE %1")
            .arg(where.join(QStringLiteral(" AND ")));
    const QSqlDatabase db = companyDb();
    // What a line keeps beside its row until the details are read: its order and its keys.
    struct DlKeys {
        // These flags keep an absent number apart from a stored 0, so that the sort can put the
        // absent ones first.
        bool hasRefId = false, hasRefNo = false;
        double refId = 0, refNo = 0;
        // Empty when the stored value is no whole number; such a line takes part in no detail
        // look-up by that key.
        std::optional<qint64> account, theCase;
        QString party;  // the party's key as the fines are summed by it; empty when none
    };
    // The two vectors run in parallel: entry i of keys belongs to entry i of out. Filtering,
    // sorting and the final merge must treat both alike, or lines would receive another party's
    // details.
    QVector<DuesListRow> out;
    QVector<DlKeys> keys;
    QJsonArray accountKeys, caseKeys, parties;
    QSet<qint64> seenAccounts, seenCases;
    QSet<QString> seenParties, partyNames;
    {
        SqlRows q(db, sql, params);
        while (q.next()) {
            const Amount receivable = Amount::fromStored(q.real(3));
            const Amount received = Amount::fromStored(q.real(8));
            // Only an exact zero is dropped below. An overpaid instalment, say 500 asked and 600
            // received, has a balance of -100 and stays in the list.
            const Amount balance = receivable - received;
            // An instalment received to the very amount it asks (or neither known) is settled.
            if (!keepZeroBalance && balance.isZero())
                continue;
            DlKeys k;
            k.hasRefId = !q.isNull(0);
            k.refId = q.real(0);
            k.hasRefNo = !q.isNull(1);
            k.refNo = q.real(1);
            const QVariant voucherId = q.value(4);
            const QVariant party = q.value(5);
            k.account = dlWholeKey(party);
            k.theCase = dlWholeKey(voucherId);
            // The set stops a key from being listed twice, and the array collects the distinct
            // keys to bind later. An account with twenty open instalments is thus asked for once.
            if (k.account && !seenAccounts.contains(*k.account)) {
                seenAccounts.insert(*k.account);
                accountKeys.append(*k.account);
            }
            if (k.theCase && !seenCases.contains(*k.theCase)) {
                seenCases.insert(*k.theCase);
                caseKeys.append(*k.theCase);
            }
            // The party is also kept as text, because the fines are looked up by the text of
            // PartyID as it comes back from the grouped query. A null party leaves the key empty,
            // which later means that nothing is deducted.
            if (!party.isNull()) {
                k.party = party.toString();
                if (!seenParties.contains(k.party)) {
                    seenParties.insert(k.party);
                    // fromVariant keeps a number a number and a text a text in the JSON, so the
                    // comparison with PartyID sees the same kind of value that was stored.
                    parties.append(QJsonValue::fromVariant(party));
                }
            }
            keys.push_back(std::move(k));

            // The reference is good only until out grows again, so the row is completed before the
            // next turn of the loop.
            DuesListRow& row = out.emplace_back();
            row.hasVoucher = !voucherId.isNull();
            row.voucherNumber = voucherId.toDouble();
            // The key is the stored number cut to an integer, while voucherNumber keeps it as read
            // for display. Without a case the key is 0.
            row.voucherId = row.hasVoucher ? qint64(row.voucherNumber) : 0;
            row.caseDate = dateFromIso(q.text(6));
            // A party's name is held once for all its lines.
            QString name = q.text(7);
            // Copies of a QString share one buffer, so taking the set's copy lets lines with the
            // same name point at a single text.
            const auto known = partyNames.constFind(name);
            row.partyName = known != partyNames.cend() ? *known : *partyNames.insert(name);
            // k has been moved into the vector by now, so the number is read back from there.
            row.instNo = keys.last().refNo;
            row.dueDate = dateFromIso(q.text(2));
            row.receivable = receivable;
            row.received = received;
            row.balance = balance;
            // An instalment due on the 1st in a period ending on the 11th counts 10 days; one due
            // on the last day counts 0. An unreadable due date also gives 0 days and therefore no
            // fine.
            row.days = row.dueDate.isValid() ? row.dueDate.daysTo(to) : 0;
        }
    }
    // By RefID and RefNo as the database orders numbers (an empty one first), the lines among
    // equals in the index's order.
    const auto before = [](const DlKeys& a, const DlKeys& b) {
        // Exactly one of the two has no RefID here, and a goes first when b is the one that has
        // it. RefNo is handled the same way below.
        if (a.hasRefId != b.hasRefId)
            return b.hasRefId;
        if (a.refId != b.refId)
            return a.refId < b.refId;
        if (a.hasRefNo != b.hasRefNo)
            return b.hasRefNo;
        return a.refNo < b.refNo;
    };
    // When the database already delivered the lines in order, nothing is moved. Otherwise
    // positions are sorted instead of the rows, because two vectors have to be rearranged in step:
    // RefIDs 7, 3, 5 give the order 1, 2, 0, and both vectors are then rebuilt in that order. The
    // sort must be stable to leave equal lines as they were read.
    if (!std::is_sorted(keys.cbegin(), keys.cend(), before)) {
        QVector<qsizetype> order(keys.size());
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return before(keys[a], keys[b]); });
        QVector<DuesListRow> sortedRows;
        QVector<DlKeys> sortedKeys;
        sortedRows.reserve(out.size());
        sortedKeys.reserve(keys.size());
        for (qsizetype i : order) {
            sortedRows.push_back(std::move(out[i]));
            sortedKeys.push_back(std::move(keys[i]));
        }
        out = std::move(sortedRows);
        keys = std::move(sortedKeys);
    }
    // The parties' and the cases' details, and the fines the parties have paid (the penalties of
    // all their quick receipts, from ixVoucherPenalties), each read in one statement for all of
    // them: the keys go in as one bound list, and the rows are visited in key order rather than
    // one seek a line.
    struct DlParty {
        QString mobile, phone, area;
    };
    struct DlCase {
        QString gurName, gurMobile;
        double surcharge = 0;
    };
    QHash<qint64, DlParty> partyDetails;
    QHash<qint64, DlCase> caseDetails;
    QHash<QString, Amount> collected;
    {
        SqlRows a(db,
                  QStringLiteral("SELECT AccountID, mobile, phone, OT20, city FROM Account "
                                 "WHERE AccountID IN (SELECT value FROM json_each(?))"),
                  {dlJsonKeys(accountKeys)});
        // The area shown is the account's OT20 and city, joined by a comma.
        while (a.next())
            partyDetails.insert(a.integer(0), DlParty{a.text(1), a.text(2), a.text(3) + QLatin1Char(',') + a.text(4)});
        SqlRows v(db,
                  QStringLiteral("SELECT VoucherID, GuarantorName, GuarantorPhone, Surcharge FROM Voucher "
                                 "WHERE VoucherID IN (SELECT value FROM json_each(?))"),
                  {dlJsonKeys(caseKeys)});
        while (v.next())
            caseDetails.insert(v.integer(0), DlCase{v.text(1), v.text(2), v.real(3)});
        SqlRows f(db,
                  QStringLiteral("SELECT PartyID, SUM(BillSundryAmount) FROM Voucher WHERE "
                                 "TransactionType = 'Quick Receipt' AND BillSundryAmount <> 0 AND PartyID IN "
                                 "(SELECT value FROM json_each(?)) GROUP BY PartyID"),
                  {dlJsonKeys(parties)});
        // The text form of PartyID is the hash key here, so it has to be made just as the party
        // text of DlKeys is, with toString().
        while (f.next())
            collected.insert(f.value(0).toString(), Amount::fromStored(f.real(1)));
    }
    // Joins the details to the lines by position. A line whose account or case was not found keeps
    // its empty texts, and a missing case leaves the surcharge at 0, so its fine comes out as
    // zero.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const DlKeys& k = keys.at(i);
        DuesListRow& row = out[i];
        if (k.account) {
            const auto p = partyDetails.constFind(*k.account);
            if (p != partyDetails.cend()) {
                row.mobile = p->mobile;
                row.phone = p->phone;
                row.area = p->area;
            }
        }
        double surcharge = 0;
        if (k.theCase) {
            const auto c = caseDetails.constFind(*k.theCase);
            if (c != caseDetails.cend()) {
                row.gurName = c->gurName;
                row.gurMobile = c->gurMobile;
                surcharge = c->surcharge;
            }
        }
        // value() returns a default Amount for a party that has paid no fines, so nothing is
        // deducted for it.
        row.fine = duesLineFine(surcharge, row.days, k.party.isEmpty() ? Amount() : collected.value(k.party));
    }
    return out;
}

// Adds up exact Amounts and makes text only at the end, so no rounding of displayed values enters
// the totals. An empty list gives the text of a zero amount in each field.
DuesListTotals duesListTotals(const QVector<DuesListRow>& rows) {
    DuesListTotals t;
    Amount sums[4];
    for (const DuesListRow& r : rows) {
        sums[0] += r.receivable;
        sums[1] += r.received;
        sums[2] += r.balance;
        sums[3] += r.fine;
    }
    t.receivable = sums[0].plain();
    t.received = sums[1].plain();
    t.balance = sums[2].plain();
    t.fine = sums[3].plain();
    return t;
}

// Sums the open balance per case for the instalments due in the period. Settled instalments are
// loaded too, so a case whose instalments are all paid appears with 0 rather than being absent.
// Lines without a case key gather under key 0.
QMap<qint64, double> duesBalanceByCase(const QDate& from, const QDate& to) {
    // The sums run in whole paise and are divided once at the end: 10.10 and 20.20 add as 1010 and
    // 2020 to 3030, giving 30.30 without the drift of repeated double additions.
    QHash<qint64, qint64> paise;
    for (const DuesListRow& r : loadDuesList(from, to, {}, true))
        paise[r.voucherId] += r.balance.paise();
    QMap<qint64, double> out;
    for (auto it = paise.cbegin(); it != paise.cend(); ++it)
        out.insert(it.key(), double(it.value()) / 100.0);
    return out;
}

// ---- outputs ----

namespace {

// The terms of a case the print repeats on its lines.
struct DlCaseTerms {
    qint64 partyId = 0;
    // Goes into the print row as it is; a null in the database has been replaced by 0.0 when the
    // terms were read.
    QVariant surcharge;
    QString frequencyType;
    QString unitName;
};

// The terms of the cases with these keys, a bounded number of keys per query.
QHash<qint64, DlCaseTerms> dlCaseTerms(const QList<qint64>& keys) {
    QHash<qint64, DlCaseTerms> out;
    // With 1200 keys this runs three queries of 500, 500 and 200, as mid() stops at the end of the
    // list. With no keys no query is run. Each key adds one placeholder and one parameter, which
    // keeps the two in step.
    for (qsizetype start = 0; start < keys.size(); start += kDlKeysPerQuery) {
        const QList<qint64> part = keys.mid(start, kDlKeysPerQuery);
        QStringList marks;
        QVariantList params;
        for (qint64 k : part) {
            marks << QStringLiteral("?");
            params << k;
        }
        QSqlQuery q = exec(companyDb(),
                           QStringLiteral("SELECT VoucherID, PartyID, Surcharge, FrequencyType, UnitName FROM Voucher "
                                          "WHERE VoucherID IN (%1)")
                               .arg(marks.join(QLatin1Char(','))),
                           params);
        while (q.next())
            out.insert(q.value(0).toLongLong(),
                       DlCaseTerms{q.value(1).toLongLong(),
                                   q.value(2).isNull() ? QVariant(0.0) : QVariant(q.value(2).toDouble()),
                                   q.value(3).toString(), q.value(4).toString()});
    }
    return out;
}

}  // namespace

// Writes one print row per line, in the order given. The case terms are fetched up front for the
// distinct cases, and a party's balance as on the last date is looked up when the party first
// turns up.
void writeDuesListPrinting(const QVector<DuesListRow>& rows, const QDate& from, const QDate& to,
                           const DuesListTotals& totals) {
    QSet<qint64> seen;
    QList<qint64> keys;
    for (const DuesListRow& r : rows) {
        const qint64 k = r.voucherId;
        if (!seen.contains(k)) {
            seen.insert(k);
            keys << k;
        }
    }
    const QHash<qint64, DlCaseTerms> terms = dlCaseTerms(keys);
    QHash<qint64, QString> partyBalance;  // party id -> "0.00" text, one look-up per party
    // The closing bracket here pairs with the opening one at the end of the T16 text, so the two
    // fields have to be printed side by side.
    const QString period = formatDate(from) + QStringLiteral(" To ") + formatDate(to) + QLatin1Char(')');

    PrintingWriter w(HeaderColumn::DutyType);
    for (const DuesListRow& r : rows) {
        // Fields 1 to 13 carry the texts of cell(); N6 to N11 repeat fields 6 to 11 as plain
        // numbers. The title, the period and the totals are the same on every row.
        QVariantMap row{{QStringLiteral("t1"), r.cell(DlCaseDate)},
                        {QStringLiteral("t2"), r.cell(DlPartyName)},
                        {QStringLiteral("t3"), r.cell(DlMobile)},
                        {QStringLiteral("t4"), r.cell(DlPhone)},
                        {QStringLiteral("T5"), r.cell(DlArea)},
                        {QStringLiteral("T6"), r.cell(DlInstNo)},
                        {QStringLiteral("T7"), r.cell(DlReceivable)},
                        {QStringLiteral("T8"), r.cell(DlReceived)},
                        {QStringLiteral("t9"), r.cell(DlBalance)},
                        {QStringLiteral("T10"), r.cell(DlDays)},
                        {QStringLiteral("T11"), r.cell(DlFine)},
                        {QStringLiteral("T12"), r.cell(DlGurName)},
                        {QStringLiteral("T13"), r.cell(DlGurMobile)},
                        {QStringLiteral("N6"), r.instNo},
                        {QStringLiteral("N7"), r.receivable.toDouble()},
                        {QStringLiteral("N8"), r.received.toDouble()},
                        {QStringLiteral("N9"), r.balance.toDouble()},
                        {QStringLiteral("N10"), double(r.days)},
                        {QStringLiteral("N11"), r.fine.toDouble()},
                        {QStringLiteral("T16"), QStringLiteral("DUE LIST (")},
                        {QStringLiteral("t17"), period},
                        {QStringLiteral("T20"), totals.receivable},
                        {QStringLiteral("T21"), totals.received},
                        {QStringLiteral("T22"), totals.balance},
                        {QStringLiteral("T23"), totals.fine}};
        // A case that was not found prints a zero balance, and its row goes without N12, T24 and
        // T25.
        QString balance = format00(0);
        const auto term = terms.constFind(r.voucherId);
        if (term != terms.constEnd()) {
            // The formatted balance is remembered per party, so a party with many lines costs one
            // call. A party for which no balance comes back is shown as zero.
            auto known = partyBalance.constFind(term->partyId);
            if (known == partyBalance.constEnd())
                known = partyBalance.insert(
                    term->partyId, GetBalanceAsOn(term->partyId, to).value_or(Amount()).format00());
            balance = *known;
            row.insert(QStringLiteral("N12"), term->surcharge);
            row.insert(QStringLiteral("T24"), term->frequencyType);
            row.insert(QStringLiteral("T25"), term->unitName);
        }
        row.insert(QStringLiteral("T32"), balance);
        w.addRow(row);
    }
    w.commit();
}

// The sheet has the company name in row 0, the period in row 1, the headings in row 2 and the
// lines from row 3 on. Every value, amounts and dates included, is written as the text of cell().
void writeDuesListWorkbook(const QString& path, const QVector<DuesListRow>& rows, const QString& companyName,
                           const QDate& from, const QDate& to) {
    // The key column is left out: the sheet begins with "Case Date".
    constexpr int kColumns = DlColumnCount - 1;
    // Dropping the first heading shifts the sheet by one against the row's columns, hence cell(col
    // + 1) wherever a value is fetched.
    const QStringList headings = duesListHeadings().mid(1);
    XlsxCellStyle title;
    title.bold = true;
    title.fontSize = 12;
    title.border = true;
    title.centred = true;
    XlsxCellStyle period;
    period.centred = true;
    XlsxCellStyle heading;
    heading.bold = true;
    heading.fontSize = 12;
    heading.fontColor = QColor(255, 255, 255);
    heading.fill = QColor(48, 141, 177);
    heading.border = true;
    XlsxCellStyle cell;
    cell.border = true;

    // Columns as wide as their longest text (the headings in their larger font count a little more).
    std::array<double, kColumns> widths{};
    // Widths are counted in characters. "Inst. Receivable" has 16, so it starts at 19.2 and ends
    // at 21.2 with the margin of 2 added below, unless a longer value widens the column; no column
    // exceeds 80.
    for (int col = 0; col < kColumns; ++col)
        widths[size_t(col)] = headings.at(col).size() * 1.2;
    for (const DuesListRow& r : rows)
        for (int col = 0; col < kColumns; ++col)
            widths[size_t(col)] = std::max(widths[size_t(col)], double(r.cell(col + 1).size()));

    XlsxWriter book(path);
    book.addSheet();
    for (int col = 0; col < kColumns; ++col)
        book.setColumnWidth(col, std::min(widths[size_t(col)] + 2, 80.0));
    // Both title lines span columns 0 to 8, that is from Case Date to Balance Amt.
    book.mergeCells(0, 0, 0, 8, companyName, title);
    book.mergeCells(1, 0, 1, 8,
                    QStringLiteral("DUES LIST FROM ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to),
                    period);
    for (int col = 0; col < kColumns; ++col)
        book.writeText(2, col, headings.at(col), heading);
    qint64 sheetRow = 3;
    for (const DuesListRow& r : rows) {
        for (int col = 0; col < kColumns; ++col)
            book.writeText(int(sheetRow), col, r.cell(col + 1), cell);
        ++sheetRow;
    }
    book.close();
}

// Makes one message per ticked line, not per party, all with the same text. Lines without a mobile
// number are passed over, so the result may be shorter than the selection or empty.
QVector<OutboxMessage> duesListMessages(const QVector<DuesListRow>& tickedRows, const QString& text) {
    QVector<OutboxMessage> out;
    for (const DuesListRow& r : tickedRows) {
        // Trimming comes first, so that a number of blanks only counts as missing and no blank
        // gets between the prefix and the number.
        const QString mobile = r.mobile.trimmed();
        if (mobile.isEmpty())
            continue;
        out << OutboxMessage{QStringLiteral("91") + mobile, text, QString()};
    }
    return out;
}

}  // namespace hv
