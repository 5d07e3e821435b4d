#include "lending/DuesList.h"

#include "lending/CaseSearch.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Xlsx.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonArray>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace hv {

namespace {

// How many keys one look-up of the print binds at most.
constexpr qsizetype kDlKeysPerQuery = 500;

}  // namespace

QStringList duesListSearchChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Mobile"), QStringLiteral("Case No."),
            QStringLiteral("LoanType"),    QStringLiteral("Group"),  QStringLiteral("Area")};
}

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

TypedRow DuesListRow::typedRow() const {
    TypedRow r;
    r.cells = {hasVoucher ? TypedCell(voucherId) : TypedCell(),
               caseDate.isValid() ? TypedCell(caseDate) : TypedCell(),
               cells[DlPartyName],
               cells[DlMobile],
               cells[DlPhone],
               cells[DlArea],
               cells[DlInstNo],
               receivable,
               received,
               balance,
               days,
               fine,
               cells[DlGurName],
               cells[DlGurMobile]};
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

double duesLineFine(double surcharge, qint64 days, double collected) {
    const double before = roundToPaise(surcharge * double(days));
    const double fine = roundToPaise(before - collected);
    return amountSign(fine) < 0 ? 0.0 : fine;
}

QVector<DuesListRow> loadDuesList(const QDate& from, const QDate& to, const DuesListSearch& search,
                                  bool keepZeroBalance) {
    QStringList where{QStringLiteral("r.Method = 'New Ref'"), QStringLiteral("r.DueDate BETWEEN ? AND ?")};
    QVariantList params{isoDate(from), isoDate(to)};
    caseSearchCondition(search.pick, search.text,
                        CaseSearchColumns{QStringLiteral("r.AccountID"), QStringLiteral("r.AccountName"),
                                          QStringLiteral("r.VoucherID"), QString()},
                        where, params);
    // The received amount of an instalment: every "Adjustment" row of its RefID, whatever its side,
    // kind or date. A month holds as many instalments as there are running cases, most of them
    // settled: the first pass reads the due-date index alone, and the party's and the case's
    // details are read for the lines that stay in the list only.
    QString sql =
        QStringLiteral(
            "SELECT r.rowid, r.VoucherID, r.RefNo, r.DueDate, r.RefAmount, r.AccountID, "
            "(SELECT SUM(x.RefAmount) FROM Ref x WHERE x.RefID = r.RefID AND x.Method = 'Adjustment') AS DlReceived, "
            "r.RefID FROM Ref r WHERE ") +
        where.join(QStringLiteral(" AND "));
    // An instalment received to the very amount it asks (or neither known) is settled whatever the
    // rounding: the database drops those itself, so that a year's hundreds of thousands of mostly
    // settled instalments do not all come over one by one. The rest are told apart below on paise.
    if (!keepZeroBalance)
        sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") WHERE DlReceived IS NOT RefAmount");
    const QSqlDatabase db = companyDb();
    QSqlQuery q = exec(db, sql, params);
    struct DlLine {
        qint64 rowid = 0;
        QVariant voucherId, refNo, party, refId;
        QDate due;
        double receivable = 0, received = 0, balance = 0;
    };
    QVector<DlLine> lines;
    while (q.next()) {
        DlLine l;
        l.receivable = roundToPaise(q.value(4).toDouble());
        l.received = roundToPaise(q.value(6).toDouble());
        l.balance = roundToPaise(l.receivable - l.received);
        if (!keepZeroBalance && isZeroAmount(l.balance))
            continue;
        l.rowid = q.value(0).toLongLong();
        l.voucherId = q.value(1);
        l.refNo = q.value(2);
        l.due = dateFromIso(q.value(3));
        l.party = q.value(5);
        l.refId = q.value(7);
        lines << l;
    }
    q.finish();
    // By RefID and RefNo as the database orders numbers (an empty one first), sorted here for the
    // lines that stay rather than in the query for every instalment of the period.
    const auto key = [](const QVariant& v) {
        return std::pair<bool, double>(!v.isNull(), v.isNull() ? 0.0 : v.toDouble());
    };
    std::stable_sort(lines.begin(), lines.end(), [&key](const DlLine& a, const DlLine& b) {
        const auto ka = key(a.refId), kb = key(b.refId);
        if (ka != kb)
            return ka < kb;
        return key(a.refNo) < key(b.refNo);
    });
    // The details of the lines kept, and the fines their parties have paid (the penalties of all
    // the party's quick receipts), each read in one statement for all of them: the keys go in as
    // one bound list, and the rows are visited in key order rather than one seek a line.
    struct DlDetails {
        QDate caseDate;
        QString party, mobile, phone, area, gurName, gurMobile;
        double surcharge = 0;
    };
    QHash<qint64, DlDetails> details;
    QHash<QString, double> collected;
    {
        QJsonArray rowids, parties;
        QSet<QString> seen;
        for (const DlLine& l : lines) {
            rowids.append(l.rowid);
            const QString party = l.party.toString();
            if (!l.party.isNull() && !seen.contains(party)) {
                seen.insert(party);
                parties.append(QJsonValue::fromVariant(l.party));
            }
        }
        QSqlQuery d = exec(
            db,
            QStringLiteral("SELECT r.rowid, r.EntryDate, r.AccountName, a.AccountID IS NOT NULL, a.mobile, a.phone, "
                           "a.OT20, a.city, v.VoucherID IS NOT NULL, v.GuarantorName, v.GuarantorPhone, v.Surcharge "
                           "FROM Ref r LEFT JOIN Account a ON a.AccountID = r.AccountID "
                           "LEFT JOIN Voucher v ON v.VoucherID = r.VoucherID "
                           "WHERE r.rowid IN (SELECT value FROM json_each(?))"),
            {QString::fromUtf8(QJsonDocument(rowids).toJson(QJsonDocument::Compact))});
        while (d.next()) {
            DlDetails x;
            x.caseDate = dateFromIso(d.value(1));
            x.party = d.value(2).toString();
            if (d.value(3).toBool()) {
                x.mobile = d.value(4).toString();
                x.phone = d.value(5).toString();
                x.area = d.value(6).toString() + QLatin1Char(',') + d.value(7).toString();
            }
            if (d.value(8).toBool()) {
                x.gurName = d.value(9).toString();
                x.gurMobile = d.value(10).toString();
                x.surcharge = d.value(11).toDouble();
            }
            details.insert(d.value(0).toLongLong(), x);
        }
        QSqlQuery f = exec(db,
                           QStringLiteral("SELECT PartyID, SUM(BillSundryAmount) FROM Voucher WHERE "
                                          "TransactionType = 'Quick Receipt' AND PartyID IN "
                                          "(SELECT value FROM json_each(?)) GROUP BY PartyID"),
                           {QString::fromUtf8(QJsonDocument(parties).toJson(QJsonDocument::Compact))});
        while (f.next())
            collected.insert(f.value(0).toString(), f.value(1).toDouble());
    }
    QVector<DuesListRow> out;
    out.reserve(lines.size());
    for (const DlLine& l : lines) {
        const DlDetails x = details.value(l.rowid);
        DuesListRow row;
        auto& c = row.cells;
        row.hasVoucher = !l.voucherId.isNull();
        row.voucherId = row.hasVoucher ? qint64(l.voucherId.toDouble()) : 0;
        row.caseDate = x.caseDate;
        row.instNo = l.refNo.toDouble();
        row.receivable = Amount::fromStored(l.receivable);
        row.received = Amount::fromStored(l.received);
        row.balance = Amount::fromStored(l.balance);
        c[DlVoucherID] = l.voucherId.isNull() ? QString() : plainNumber(l.voucherId.toDouble());
        c[DlCaseDate] = formatDate(x.caseDate);
        c[DlPartyName] = x.party;
        c[DlMobile] = x.mobile;
        c[DlPhone] = x.phone;
        c[DlArea] = x.area;
        c[DlInstNo] = plainNumber(l.refNo.toDouble()) + QStringLiteral(" (") + formatDate(l.due).left(5) +
                      QLatin1Char(')');
        c[DlReceivable] = row.receivable.format00();
        c[DlReceived] = row.received.format00();
        c[DlBalance] = row.balance.format00();
        const qint64 days = l.due.isValid() ? l.due.daysTo(to) : 0;
        row.days = days;
        c[DlDays] = QString::number(days);
        c[DlGurName] = x.gurName;
        c[DlGurMobile] = x.gurMobile;
        row.fine = Amount::fromStored(duesLineFine(x.surcharge, days, collected.value(l.party.toString())));
        c[DlFine] = row.fine.format00();
        out << row;
    }
    return out;
}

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

QMap<qint64, double> duesBalanceByCase(const QDate& from, const QDate& to) {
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
    QString partyId;
    QVariant surcharge;
    QString frequencyType;
    QString unitName;
};

// The terms of the cases with these keys, a bounded number of keys per query.
QHash<qint64, DlCaseTerms> dlCaseTerms(const QList<qint64>& keys) {
    QHash<qint64, DlCaseTerms> out;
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
                       DlCaseTerms{q.value(1).isNull() ? QStringLiteral("0") : plainNumber(q.value(1).toDouble()),
                                   q.value(2).isNull() ? QVariant(0.0) : QVariant(q.value(2).toDouble()),
                                   q.value(3).toString(), q.value(4).toString()});
    }
    return out;
}

}  // namespace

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
    QHash<QString, QString> partyBalance;  // party id -> "0.00" text, one look-up per party
    const QString period = formatDate(from) + QStringLiteral(" To ") + formatDate(to) + QLatin1Char(')');

    PrintingWriter w(HeaderColumn::DutyType);
    for (const DuesListRow& r : rows) {
        const auto& c = r.cells;
        QVariantMap row{{QStringLiteral("t1"), c[DlCaseDate]},
                        {QStringLiteral("t2"), c[DlPartyName]},
                        {QStringLiteral("t3"), c[DlMobile]},
                        {QStringLiteral("t4"), c[DlPhone]},
                        {QStringLiteral("T5"), c[DlArea]},
                        {QStringLiteral("T6"), c[DlInstNo]},
                        {QStringLiteral("T7"), c[DlReceivable]},
                        {QStringLiteral("T8"), c[DlReceived]},
                        {QStringLiteral("t9"), c[DlBalance]},
                        {QStringLiteral("T10"), c[DlDays]},
                        {QStringLiteral("T11"), c[DlFine]},
                        {QStringLiteral("T12"), c[DlGurName]},
                        {QStringLiteral("T13"), c[DlGurMobile]},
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
        QString balance = format00(0);
        const auto term = terms.constFind(r.voucherId);
        if (term != terms.constEnd()) {
            auto known = partyBalance.constFind(term->partyId);
            if (known == partyBalance.constEnd())
                known = partyBalance.insert(
                    term->partyId, format00(GetBalanceAsOn(term->partyId, QStringLiteral("1"), to).value_or(0.0)));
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

void writeDuesListWorkbook(const QString& path, const QVector<DuesListRow>& rows, const QString& companyName,
                           const QDate& from, const QDate& to) {
    // The key column is left out: the sheet begins with "Case Date".
    constexpr int kColumns = DlColumnCount - 1;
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
    for (int col = 0; col < kColumns; ++col)
        widths[size_t(col)] = headings.at(col).size() * 1.2;
    for (const DuesListRow& r : rows)
        for (int col = 0; col < kColumns; ++col)
            widths[size_t(col)] = std::max(widths[size_t(col)], double(r.cells[size_t(col + 1)].size()));

    XlsxWriter book(path);
    book.addSheet();
    for (int col = 0; col < kColumns; ++col)
        book.setColumnWidth(col, std::min(widths[size_t(col)] + 2, 80.0));
    book.mergeCells(0, 0, 0, 8, companyName, title);
    book.mergeCells(1, 0, 1, 8,
                    QStringLiteral("DUES LIST FROM ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to),
                    period);
    for (int col = 0; col < kColumns; ++col)
        book.writeText(2, col, headings.at(col), heading);
    qint64 sheetRow = 3;
    for (const DuesListRow& r : rows) {
        for (int col = 0; col < kColumns; ++col)
            book.writeText(int(sheetRow), col, r.cells[size_t(col + 1)], cell);
        ++sheetRow;
    }
    book.close();
}

QVector<OutboxMessage> duesListMessages(const QVector<DuesListRow>& tickedRows, const QString& text) {
    QVector<OutboxMessage> out;
    for (const DuesListRow& r : tickedRows) {
        const QString mobile = r.cells[DlMobile].trimmed();
        if (mobile.isEmpty())
            continue;
        out << OutboxMessage{QStringLiteral("91") + mobile, text, QString()};
    }
    return out;
}

}  // namespace hv
