#include "entries/PaymentRegister.h"

#include "platform/Db.h"
#include "platform/Format.h"


namespace hv {

QString registerKind(const QString& header) {
    if (header == QLatin1String("PAYMENT REGISTER"))
        return QStringLiteral("Payment");
    if (header == QLatin1String("CONTRA REGISTER"))
        return QStringLiteral("Contra");
    if (header == QLatin1String("JOURNAL REGISTER"))
        return QStringLiteral("Journal");
    if (header == QLatin1String("RECEIPT REGISTER"))
        return QStringLiteral("Receipt");
    return {};
}

QVector<RegisterLine> loadRegister(const QString& kind, const QDate& from, const QDate& to,
                                   const RegisterFilter& filter) {
    QVector<RegisterLine> out;
    if (kind.isEmpty() || !from.isValid() || !to.isValid())
        return out;
    // Dates are ISO text; the day after the end bounds the period so that a stored time of day
    // on the last date still counts. The amount is matched in its plain-number form (25, 250.5,
    // 2500), the way it is shown when typed, never with the ".0" of SQLite's own REAL text.
    // An empty filter box tests nothing.
    QVariantList params{kind, isoDate(from), isoDate(to.addDays(1))};
    // The kind is tested in the date index that holds it, so that only the lines of the kind are
    // read from the table (the day book's index would read every line of the period).
    QString sql = QStringLiteral("SELECT VoucherID, EntryDate, TranType, AccountName, Amount, DC FROM Ledger"
                                 " INDEXED BY ixLedgerTrialCut WHERE TranType = ? AND EntryDate >= ? AND EntryDate < ?");
    if (!filter.account.isEmpty() || !filter.narration.isEmpty() || !filter.amount.isEmpty()) {
        // One statement per box: the patterns are bound in the order the conditions stand.
        QString test = likePrefixFilter(QStringLiteral("AccountName"), filter.account, params);
        test += QStringLiteral(" AND ") + likePrefixFilter(QStringLiteral("ShortNarration"), filter.narration, params);
        if (!filter.amount.isEmpty())
            test += QStringLiteral(" AND Amount IS NOT NULL AND ") +
                    likePrefixFilter(QStringLiteral("printf('%.15g', Amount)"), filter.amount, params);
        sql += QStringLiteral(" AND VoucherID IN (SELECT VoucherID FROM Ledger WHERE ") + test + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY EntryDate, VoucherID, DC, rowid");
    QSqlQuery q = exec(companyDb(), sql, params);
    bool havePrevious = false;
    qint64 previous = 0;
    while (q.next()) {
        RegisterLine line;
        line.voucherId = qint64(q.value(0).toDouble());
        line.firstOfVoucher = !havePrevious || line.voucherId != previous;
        line.date = dateFromIso(q.value(1));
        line.type = q.value(2).toString();
        line.accountName = q.value(3).toString();
        line.amount = Amount::fromStored(q.value(4));
        line.debit = isDebit(q.value(5).toString());
        previous = line.voucherId;
        havePrevious = true;
        out.push_back(line);
    }
    return out;
}

QString registerTotalText(double value) { return format00Third(value); }

TypedRow RegisterLine::typedRow() const {
    QVector<TypedCell> c(RgColumnCount);
    c[RgVoucherID] = voucherId;
    if (firstOfVoucher) {
        if (date.isValid())
            c[RgDate] = date;
        c[RgType] = type;
    }
    c[RgVoucherKey] = voucherId;
    c[RgAccount] = accountName;
    c[debit ? RgDebit : RgCredit] = amount;
    return TypedRow{c};
}

const QVector<TypedColumn>& registerColumns() {
    // The shown columns fit the window of a 1366 x 768 screen whole, a long list's scroll bar beside them.
    static const QVector<TypedColumn> columns = {
        {"VoucherID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1500, Qt::AlignLeft, CellKind::Date},
        {"Type", 2000, Qt::AlignLeft, CellKind::Text},
        {"Voucher ID", 0, Qt::AlignHCenter, CellKind::Integer},
        {"Account", 4300, Qt::AlignLeft, CellKind::Text},
        {"Debit", 2000, Qt::AlignRight, CellKind::Amount00},
        {"Credit", 2000, Qt::AlignRight, CellKind::Amount00},
        {"Long Narration", 2500, Qt::AlignLeft, CellKind::Text},
    };
    return columns;
}

RegisterTotals registerTotals(const QVector<RegisterLine>& lines) {
    RegisterTotals t;
    if (lines.isEmpty())
        return t;
    Amount debit, credit;
    for (const RegisterLine& l : lines)
        (l.debit ? debit : credit) += l.amount;
    t.debit = registerTotalText(debit);
    t.credit = registerTotalText(credit);
    return t;
}

}  // namespace hv
