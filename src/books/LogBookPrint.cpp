/*
 * Turns the three log book lists into rows of the print table, taking the boxes' values as the
 * caller hands them over instead of working them out again. The ledger and statement writers first
 * collect the voucher ids of their rows and fetch the extra voucher texts through one shared
 * helper, so that the row loops run no queries. Values common to the whole print are prepared
 * before the loop and repeated on each printed row. Every writer ends with commit, which has to
 * follow the last addRow.
 */
#include "books/LogBookPrint.h"

#include "books/LogBook.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace hv {

namespace {

// The voucher columns of the listed vouchers, read in a few batched queries (not one per row):
// voucher id -> the columns' texts in the order asked.
QHash<qint64, QStringList> lpVoucherColumns(const QSet<qint64>& ids, const QStringList& columns) {
    // An id without a Voucher row gets no entry here, so callers look ids up with constFind and
    // leave the fields unset when nothing is found.
    QHash<qint64, QStringList> out;
    // The set is copied into a list because the batches need access by position; the order does
    // not matter, as the result is keyed by id.
    const QList<qint64> all(ids.begin(), ids.end());
    // SQLite limits the bound parameters of one statement, so the ids go in slices: 1,200 ids make
    // three queries of 500, 500 and 200. An empty set runs none, which also avoids an empty IN
    // list.
    constexpr qsizetype kBatch = 500;
    for (qsizetype start = 0; start < all.size(); start += kBatch) {
        const qsizetype n = std::min(kBatch, all.size() - start);
        QStringList marks;
        QVariantList params;
        for (qsizetype i = 0; i < n; ++i) {
            marks << QStringLiteral("?");
            params << all[start + i];
        }
        // Column names cannot be bound, so they are joined into the SQL text and must be fixed
        // names from the code; the ids are bound.
        QSqlQuery q = exec(companyDb(),
                           QStringLiteral("SELECT VoucherID, %1 FROM Voucher WHERE VoucherID IN (%2)")
                               .arg(columns.join(QStringLiteral(", ")), marks.join(QLatin1Char(','))),
                           params);
        while (q.next()) {
            // Column 0 of the result is the id, hence c + 1. A NULL becomes an empty text, so a
            // stored list has exactly one text per asked column and callers may index it by
            // position.
            QStringList texts;
            for (int c = 0; c < columns.size(); ++c)
                texts << q.value(c + 1).toString();
            out.insert(q.value(0).toLongLong(), texts);
        }
    }
    return out;
}


}  // namespace

// The first of April 2025 to the last of March 2026 gives "From 01-04-2025 To 31-03-2026". An
// invalid date leaves its place empty, as QDate::toString returns an empty text for it.
QString logBookPrintPeriod(const QDate& from, const QDate& to) {
    return QStringLiteral("From ") + from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" To ") +
           to.toString(QStringLiteral("dd-MM-yyyy"));
}

void WriteLedgerPrinting(const QVector<LedgerListRow>& rows, const LedgerPrintBoxes& boxes,
                         const LogBookPrintHeader& header) {
    // The account's contact details, once for every row.
    QVariantMap account;
    // With an empty account box the lookup is skipped and the map stays empty. When several
    // accounts bear the same name, the one with the lowest AccountID is taken.
    if (!header.accountName.isEmpty())
        account = firstRow(companyDb(),
                           QStringLiteral("SELECT address, address2, city, phone, mobile, Email, OT23, OT21, OT22, OT20 "
                                          "FROM Account WHERE AccountName = ? ORDER BY AccountID LIMIT 1"),
                           {header.accountName});
    // The position decides the target field: entry i is printed in T(20 + i), so OT23 lands in T26
    // and OT20 in T29. The names are also the keys into the account map, whose lookup is case
    // sensitive.
    static const char* const kLpAccountColumns[] = {"address", "address2", "city", "phone", "mobile",
                                                    "Email",   "OT23",     "OT21", "OT22",  "OT20"};
    // Several ledger rows may belong to one voucher; the set asks for it once. Id 0 marks a row
    // without a voucher and is left out.
    QSet<qint64> ids;
    for (const LedgerListRow& r : rows)
        if (r.voucherId != 0)
            ids.insert(r.voucherId);
    // The order here fixes the print fields: OT11 goes to T30, OT16 to T35. The loop below that
    // copies six texts depends on the length of this list.
    const QStringList voucherColumns{QStringLiteral("OT11"), QStringLiteral("OT12"), QStringLiteral("OT13"),
                                     QStringLiteral("OT14"), QStringLiteral("OT15"), QStringLiteral("OT16")};
    const QHash<qint64, QStringList> vouchers = lpVoucherColumns(ids, voucherColumns);

    const QString period = logBookPrintPeriod(header.from, header.to);
    const QString title = QStringLiteral("Account of ") + header.accountName;
    const QString closing = boxes.closing.balanceText();
    const QString opening = boxes.opening.balanceText();
    PrintingWriter w(HeaderColumn::DutyType, HeaderColumn::Email);
    for (const LedgerListRow& r : rows) {
        // The row's own amounts go in as the texts of the list, while the two totals go in as
        // numbers.
        QVariantMap m{{QStringLiteral("t1"), r.text(LgDate)},
                      {QStringLiteral("t2"), r.type.str()},
                      {QStringLiteral("t3"), r.name.str()},
                      {QStringLiteral("M2"), r.remarks.str()},
                      {QStringLiteral("t4"), r.text(LgDebit)},
                      {QStringLiteral("T5"), r.text(LgCredit)},
                      {QStringLiteral("T7"), r.text(LgWinner)},
                      {QStringLiteral("T8"), boxes.totals.debit.toDouble()},
                      {QStringLiteral("t9"), boxes.totals.credit.toDouble()},
                      {QStringLiteral("T10"), closing},
                      {QStringLiteral("T11"), closing},
                      {QStringLiteral("T12"), opening},
                      {QStringLiteral("M1"), title},
                      {QStringLiteral("t17"), period}};
        // Without an account T20 to T29 are not put into the row at all.
        if (!account.isEmpty())
            for (int i = 0; i < 10; ++i)
                m.insert(QStringLiteral("T%1").arg(20 + i),
                         account.value(QString::fromLatin1(kLpAccountColumns[i])).toString());
        // A row with voucher id 0 finds nothing, since 0 was never asked for; its T30 to T35 stay
        // unset, as they do for an id whose voucher no longer exists.
        const auto v = vouchers.constFind(r.voucherId);
        if (v != vouchers.constEnd())
            for (int i = 0; i < 6; ++i)
                m.insert(QStringLiteral("T%1").arg(30 + i), v->at(i));
        w.addRow(m);
    }
    w.commit();
}

void WriteStatementPrinting(const QVector<StatementRow>& rows, const StatementPrintBoxes& boxes,
                            const LogBookPrintHeader& header) {
    // Voucher texts are wanted for sales alone, so the ids of other rows are not queried.
    QSet<qint64> saleIds;
    for (const StatementRow& r : rows)
        if (r.type == QLatin1String("Sale") && r.voucherId != 0)
            saleIds.insert(r.voucherId);
    // Builds the eight names OT11 to OT18; the copy loop below reads eight texts and must change
    // together with this range.
    QStringList saleColumns;
    for (int i = 11; i <= 18; ++i)
        saleColumns << QStringLiteral("OT%1").arg(i);
    const QHash<qint64, QStringList> sales = lpVoucherColumns(saleIds, saleColumns);

    const QString period = logBookPrintPeriod(header.from, header.to);
    const QString title = QStringLiteral("Account of ") + header.accountName;
    PrintingWriter w(HeaderColumn::TINNo, HeaderColumn::None);
    const QString closing = boxes.closing.balanceText();
    for (const StatementRow& r : rows) {
        // M3 puts quantities and narration into one field with a carriage return between them. The
        // return is there even when one of the two is empty.
        QVariantMap m{{QStringLiteral("t1"), r.text(StDate)},
                      {QStringLiteral("t2"), r.type},
                      {QStringLiteral("t3"), r.name},
                      {QStringLiteral("M2"), r.items},
                      {QStringLiteral("M3"), r.quantities + QLatin1Char('\r') + r.longNarration},
                      {QStringLiteral("t4"), r.text(StDebit)},
                      {QStringLiteral("T5"), r.text(StCredit)},
                      {QStringLiteral("T7"), r.text(StBalance)},
                      {QStringLiteral("T8"), boxes.totals.debit.toDouble()},
                      {QStringLiteral("t9"), boxes.totals.credit.toDouble()},
                      {QStringLiteral("T10"), closing},
                      {QStringLiteral("T11"), closing},
                      {QStringLiteral("M1"), title},
                      {QStringLiteral("t17"), period}};
        // The type is tested again because a row of another type could carry the same voucher id
        // as a sale and would otherwise be given the sale's texts.
        if (r.type == QLatin1String("Sale")) {
            const auto v = sales.constFind(r.voucherId);
            if (v != sales.constEnd())
                for (int i = 0; i < 8; ++i)
                    m.insert(QStringLiteral("T%1").arg(20 + i), v->at(i));
        }
        w.addRow(m);
    }
    w.commit();
}

void WriteTLedgerPrinting(const QVector<QStringList>& rows, const TLedgerPrintBoxes& boxes,
                          const LogBookPrintHeader& header) {
    // This list takes nothing from the database for its rows: the cells and the four boxes arrive
    // as finished texts.
    const QString period = logBookPrintPeriod(header.from, header.to);
    const QString title = QStringLiteral("Account of ") + header.accountName;
    PrintingWriter w(HeaderColumn::TINNo, HeaderColumn::None);
    // QStringList::value returns an empty text for a position beyond the end, so a row with fewer
    // cells prints blanks. M1 and M2 hold the remarks of the two sides here, which is why the
    // title goes to T16 and not to M1 as in the other two prints.
    for (const QStringList& r : rows)
        w.addRow({{QStringLiteral("t1"), r.value(TlDrDate)},
                  {QStringLiteral("t2"), r.value(TlDrType)},
                  {QStringLiteral("t3"), r.value(TlDrParticulars)},
                  {QStringLiteral("t4"), r.value(TlDrAmount)},
                  {QStringLiteral("M1"), r.value(TlDrRemarks)},
                  {QStringLiteral("T6"), r.value(TlCrDate)},
                  {QStringLiteral("T7"), r.value(TlCrType)},
                  {QStringLiteral("T8"), r.value(TlCrParticulars)},
                  {QStringLiteral("M2"), r.value(TlCrRemarks)},
                  {QStringLiteral("t9"), r.value(TlCrAmount)},
                  {QStringLiteral("T10"), boxes.opening},
                  {QStringLiteral("T11"), boxes.totalDebit},
                  {QStringLiteral("T12"), boxes.totalCredit},
                  {QStringLiteral("T13"), boxes.balance},
                  {QStringLiteral("T16"), title},
                  {QStringLiteral("t17"), period}});
    w.commit();
}

}  // namespace hv
