/*
 * Reads a bank account's ledger lines for a period, adds them up and hands them to printing. The
 * lines come either all at once or page by page, through the same SQL and the same row reader, so
 * both ways give the same cells in the same order. Totals can likewise be taken from the database
 * or from rows already loaded. A line is a withdrawal when its DC is "C" and a deposit otherwise,
 * and it counts as waiting while it has no clearing date.
 */
#include "entries/BankReco.h"

#include "data/AccountGroups.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

namespace hv {

// The order here is that of the cells built in brcRead, and the Brc column indexes used further
// down must agree with it. The list is built once and shared by reference.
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
    // Account (AccountsGroupID) index.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID = ? "
                                      "ORDER BY AccountName"),
                       {int(AccountGroup::BankAccounts)});
    while (q.next())
        out << BankRecoBank{q.value(0).toLongLong(), q.value(1).toString()};
    return out;
}

namespace {
// The bank's lines of the period with their vouchers' cheque and clearing columns, in list order.
// Ledger (AccountID, EntryDate) index; the voucher by its key.
const char* const kBrcLinesSql =
    "SELECT L.VoucherID, L.EntryDate, L.TranType, L.OT5, V.ChequeNo, V.ChequeDate, L.OM6, L.Amount, L.DC, V.OD2 "
    "FROM Ledger L LEFT JOIN Voucher V ON V.VoucherID = L.VoucherID WHERE L.AccountID = ? AND L.EntryDate "
    "BETWEEN ? AND ? ORDER BY L.EntryDate, L.rowid";

// The value numbers follow the SELECT list of kBrcLinesSql. A ledger line without a voucher still
// gives a row, since the join is a left one; its cheque and clearing values are then null.
QVector<TypedRow> brcRead(QSqlQuery& q) {
    QVector<TypedRow> out;
    while (q.next()) {
        const Amount amount = Amount::fromStored(q.value(7));
        // The amount goes into one of two cells and the other stays empty, not zero: 500.00 with
        // DC "C" leaves Deposit empty and puts 500.00 under Withdrawl.
        const bool credit = q.value(8).toString() == QLatin1String("C");
        const QDate cleared = dateFromIso(q.value(9));
        TypedRow r;
        r.cells = {q.value(0).toLongLong(),
                   dateFromIso(q.value(1)),
                   q.value(2).toString(),
                   q.value(3).toString(),
                   q.value(4).toString(),
                   q.value(5).toString(),
                   q.value(6).toString(),
                   credit ? TypedCell() : TypedCell(amount),
                   credit ? TypedCell(amount) : TypedCell(),
                   cleared.isValid() ? TypedCell(cleared) : TypedCell()};
        out << r;
    }
    return out;
}

// Supplies the list in pages. Count and fetch share the bank and period held in m_params, so the
// number of rows and the rows themselves belong to the same selection.
class BrcSource : public TypedRowSource {
public:
    BrcSource(qint64 bankId, const QDate& from, const QDate& to)
        : m_params{bankId, isoDate(from), isoDate(to)} {}
    // The voucher join is left out because it matches at most one voucher per line and so cannot
    // change the number of rows.
    int count() override {
        // Ledger (AccountID, EntryDate) index.
        return scalar(companyDb(),
                      QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = ? AND EntryDate BETWEEN ? AND ?"),
                      m_params)
            .toInt();
    }
    QVector<TypedRow> fetch(int first, int count) override {
        QVariantList params = m_params;
        // LIMIT is bound before OFFSET, so fetch(200, 100) binds 100 and then 200. The rowid in
        // the sort order settles lines of the same date, which keeps pages from repeating or
        // skipping a line.
        params << count << first;
        QSqlQuery q = exec(companyDb(), QLatin1String(kBrcLinesSql) + QStringLiteral(" LIMIT ? OFFSET ?"), params);
        return brcRead(q);
    }

private:
    QVariantList m_params;
};
}  // namespace

QVector<TypedRow> loadBankReconciliation(qint64 bankId, const QDate& from, const QDate& to) {
    QSqlQuery q = exec(companyDb(), QLatin1String(kBrcLinesSql), {bankId, isoDate(from), isoDate(to)});
    return brcRead(q);
}

std::unique_ptr<TypedRowSource> bankRecoSource(qint64 bankId, const QDate& from, const QDate& to) {
    return std::make_unique<BrcSource>(bankId, from, to);
}

// Gives the figures of bankRecoTotals without loading the rows; a change to what counts as waiting
// has to be made in both.
BankRecoTotals bankRecoSums(qint64 bankId, const QDate& from, const QDate& to) {
    // Each line's amount taken to paise before it is added, as the list's cells are.
    const QVariantMap r = firstRow(
        companyDb(),
        QStringLiteral("SELECT TOTAL(CASE WHEN L.DC = 'C' THEN 0 ELSE ROUND(L.Amount * 100) END) AS dep, "
                       "TOTAL(CASE WHEN L.DC = 'C' THEN ROUND(L.Amount * 100) ELSE 0 END) AS wdl, "
                       "TOTAL(CASE WHEN L.DC = 'C' OR V.OD2 IS NOT NULL THEN 0 ELSE ROUND(L.Amount * 100) END) AS wdep, "
                       "TOTAL(CASE WHEN L.DC = 'C' AND V.OD2 IS NULL THEN ROUND(L.Amount * 100) ELSE 0 END) AS wiss, "
                       "COUNT(*) AS n FROM Ledger L LEFT JOIN Voucher V ON V.VoucherID = L.VoucherID "
                       "WHERE L.AccountID = ? AND L.EntryDate BETWEEN ? AND ?"),
        {bankId, isoDate(from), isoDate(to)});
    // TOTAL returns a floating number, 0.0 when no line matches. As every line was rounded to
    // whole paise first, the sum is whole too: 10.10 and 20.20 give 1010 + 2020 = 3030 paise, or
    // 30.30.
    const auto paise = [&r](const char* name) { return Amount::fromPaise(qint64(r.value(QLatin1String(name)).toDouble())); };
    BankRecoTotals t;
    t.deposit = paise("dep");
    t.withdrawal = paise("wdl");
    t.waitingDeposit = paise("wdep");
    t.waitingIssued = paise("wiss");
    t.rows = r.value(QStringLiteral("n")).toInt();
    return t;
}

namespace {
// A cell that is missing, empty or of another type counts as zero, so both amount columns can be
// added for every row without asking which one is filled.
Amount brcAmountOf(const TypedRow& r, int column) {
    if (column < r.cells.size())
        if (const Amount* a = std::get_if<Amount>(&r.cells.at(column)))
            return *a;
    return {};
}
bool brcIsEmpty(const TypedRow& r, int column) {
    return column >= r.cells.size() || std::holds_alternative<std::monostate>(r.cells.at(column));
}
}  // namespace

// An uncleared deposit of 500.00 and a cleared withdrawal of 200.00 give deposit 500.00,
// withdrawal 200.00, waitingDeposit 500.00 and waitingIssued zero.
BankRecoTotals bankRecoTotals(const QVector<TypedRow>& rows) {
    BankRecoTotals t;
    for (const TypedRow& r : rows) {
        const Amount deposit = brcAmountOf(r, BrcDeposit);
        const Amount withdrawal = brcAmountOf(r, BrcWithdrawal);
        t.deposit += deposit;
        t.withdrawal += withdrawal;
        if (brcIsEmpty(r, BrcClearDt)) {
            t.waitingDeposit += deposit;
            t.waitingIssued += withdrawal;
        }
        ++t.rows;
    }
    return t;
}

BankRecoTexts bankRecoTexts(const BankRecoTotals& t) {
    // With no rows the four sums read "0", while the books and bank figures keep the format00
    // form.
    const auto sum = [&t](Amount a) { return t.rows == 0 ? QStringLiteral("0") : a.format00(); };
    return {sum(t.deposit),        sum(t.withdrawal),      t.books().format00(),
            sum(t.waitingDeposit), sum(t.waitingIssued),   t.bank().format00()};
}

// Writes one printing row per line and repeats the title with the bank and the period on each. The
// commit comes after the last row and runs for an empty list as well.
void writeBankRecoPrinting(const QVector<TypedRow>& rows, const QString& bank, const QDate& from, const QDate& to) {
    const QString period =
        QStringLiteral("From ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    const auto text = [](const TypedRow& r, int column, CellKind kind) {
        // A row with fewer cells gives an empty text for the missing column instead of an index
        // out of range.
        return column < r.cells.size() ? formatCell(r.cells.at(column), kind) : QString();
    };
    PrintingWriter w;
    for (const TypedRow& r : rows)
        w.addRow({{QStringLiteral("t1"), text(r, BrcDate, CellKind::Date)},
                  {QStringLiteral("t2"), text(r, BrcType, CellKind::Text)},
                  {QStringLiteral("t3"), text(r, BrcParty, CellKind::Text)},
                  {QStringLiteral("t4"), text(r, BrcChqNo, CellKind::Text)},
                  {QStringLiteral("T5"), text(r, BrcChqDt, CellKind::Text)},
                  {QStringLiteral("T6"), text(r, BrcDeposit, CellKind::AmountPlain)},
                  {QStringLiteral("T7"), text(r, BrcWithdrawal, CellKind::AmountPlain)},
                  {QStringLiteral("T8"), text(r, BrcClearDt, CellKind::Date)},
                  {QStringLiteral("T16"), QString::fromLatin1(kBankRecoTitle) + bank},
                  {QStringLiteral("t17"), period},
                  {QStringLiteral("N1"), QVariant()}});
    w.commit();
}

}  // namespace hv
