#include "books/DayBook.h"

#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"
#include "reports/PrintingTable.h"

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
    // A whole number of paise (every stored amount) has no third decimal.
    if (roundToPaise(amount) == amount)
        return format00(amount);
    QString text = formatFixed(amount, 3);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

QVector<DayBookLine> LoadDayBook(const QDate& from, const QDate& to, const DayBookFilter& filter) {
    QVector<DayBookLine> out;
    if (!from.isValid() || !to.isValid())
        return out;
    // One pass over the period. The amount is matched in its plain-number form (15, 150.5), never
    // with the ".0" of SQLite's own text for a REAL. With no filter typed every voucher of the
    // period is listed, and the period's lines are read alone: the voucher test would read every
    // line of the year for nothing.
    const bool filtered = !filter.account.isEmpty() || !filter.type.isEmpty() || !filter.amount.isEmpty();
    static const QString head = QStringLiteral(
        "SELECT VoucherID, EntryDate, TranType, AccountName, OM6, DC, Amount FROM Ledger"
        " WHERE EntryDate >= ? AND EntryDate < ?");
    static const QString voucherTest = QStringLiteral(
        " AND VoucherID IN (SELECT VoucherID FROM Ledger"
        "   WHERE AccountName LIKE ? ESCAPE '\\' AND TranType LIKE ? ESCAPE '\\'"
        "   AND Amount IS NOT NULL AND printf('%.15g', Amount) LIKE ? ESCAPE '\\')");
    static const QString order = QStringLiteral(" ORDER BY EntryDate, VoucherID, DC COLLATE BINARY, rowid");
    QVariantList params{isoDate(from), isoDate(to.addDays(1))};
    if (filtered)
        params << likePrefix(filter.account) << likePrefix(filter.type) << likePrefix(filter.amount);
    SqlRows q(companyDb(), filtered ? head + voucherTest + order : head + order, params);
    bool havePrevious = false;
    qint64 previous = 0;
    while (q.next()) {
        DayBookLine line;
        line.voucherId = qint64(q.real(0));
        line.firstOfVoucher = !havePrevious || line.voucherId != previous;
        if (line.firstOfVoucher) {
            line.date = formatDate(dateFromIso(q.text(1)));
            line.type = dayBookShortType(q.text(2));
        }
        line.account = q.text(3);
        line.remarks = q.text(4);
        const QString amount = dayBookAmount(q.real(6));  // empty counts 0
        if (isDebit(q.text(5)))
            line.debit = amount;
        else
            line.credit = amount;
        previous = line.voucherId;
        havePrevious = true;
        out.push_back(line);
    }
    return out;
}

DayBookTotals dayBookTotals(const QVector<DayBookLine>& lines) {
    double debit = 0, credit = 0;
    for (const DayBookLine& l : lines) {
        debit += Val(l.debit);
        credit += Val(l.credit);
    }
    return {FormatIndianAmount(round15(debit)), FormatIndianAmount(round15(credit))};
}

QString dayBookPeriod(const QDate& from, const QDate& to) {
    return formatDate(from) + QStringLiteral(" To ") + formatDate(to);
}

void WriteDayBookPrinting(const QVector<DayBookPrintRow>& rows, const QDate& from, const QDate& to,
                          const QString& totalDebit, const QString& totalCredit) {
    PrintingWriter w(HeaderColumn::DutyType);
    const QString period = dayBookPeriod(from, to);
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
