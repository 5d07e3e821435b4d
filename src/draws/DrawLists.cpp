/*
 * Reads memberships from Ref1 and instalment entries from Ref and shapes them for two views,
 * writing nothing. The member view joins two typed searches and a status into one SQL condition;
 * its captions are worked out from what the caller passes in. The ledger view goes from an account
 * name to its draw numbers, then from one number to its entries with a running balance.
 */
#include "draws/DrawLists.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>

namespace hv {

// The order matters: dlCondition picks the column by position in this list, so a choice moved or
// inserted here needs its case moved too.
QStringList drawSearchFields() {
    return {QStringLiteral("Draw No."), QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Mobile"),
            QStringLiteral("Party Name")};
}

QStringList drawStatusChoices() { return {QStringLiteral("-Both-"), QStringLiteral("Active"), QStringLiteral("Close")}; }

namespace {

// The condition of one search: the searched value begins with the text (bound, pattern
// characters taken as typed). A draw number is matched by its whole-number text.
QString dlCondition(const QString& field, const QString& text, QVariantList& params) {
    // Nothing is bound here, so the condition holds for each row, even one whose searched column
    // is null.
    if (text.isEmpty())
        return QStringLiteral("1 = 1");
    // Address, mobile and party name belong to the account, so they are matched through its key; a
    // membership whose account is gone cannot match.
    const auto holder = [&](const char* column) {
        return QStringLiteral("r.AccountID IN (SELECT AccountID FROM Account WHERE ") +
               likePrefixFilter(QLatin1String(column), text, params) + QLatin1Char(')');
    };
    const int i = drawSearchFields().indexOf(field);
    switch (i) {
    case 1:
        return likePrefixFilter(QStringLiteral("r.DrawName"), text, params);
    case 2:
        return holder("address");
    case 3:
        return holder("mobile");
    case 4:
        return holder("AccountName");
    // Position 0, and also a field name not in the list (-1). The inner cast drops the decimals,
    // so 12.0 is compared as "12" and typing "1" finds 1, 10 and 12.
    default:
        return likePrefixFilter(QStringLiteral("CAST(CAST(r.DrawNo AS INTEGER) AS TEXT)"), text, params);
    }
}

}  // namespace

QVector<DrawMemberRow> drawMemberList(const DrawMemberSearch& s) {
    QVariantList params;
    // The placeholders are filled by position, so the values must be appended in the order the
    // conditions stand in the statement: first search, second search, status.
    const QString c1 = dlCondition(s.field1, s.text1, params);
    const QString c2 = dlCondition(s.field2, s.text2, params);
    // Any choice other than the two exact words shows both kinds; a row with another SubType stays
    // out.
    QString status = QStringLiteral("r.SubType IN ('Active', 'Close')");
    if (s.status == QLatin1String("Active") || s.status == QLatin1String("Close")) {
        status = QStringLiteral("r.SubType = ?");
        params << s.status;
    }
    // The left join keeps a membership whose account is gone, with empty holder columns.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT r.DrawNo, r.AccountID, r.DrawName, a.address, a.city, a.mobile, "
                                      "a.AccountName, r.RefAmount FROM Ref1 r LEFT JOIN Account a ON a.AccountID = "
                                      "r.AccountID WHERE %1 AND %2 AND %3 ORDER BY r.DrawNo, r.rowid")
                           .arg(c1, c2, status),
                       params);
    QVector<DrawMemberRow> out;
    while (q.next())
        out.append(DrawMemberRow{q.value(0).toDouble(), qint64(q.value(1).toDouble()), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                                 q.value(6).toString(), Amount::fromStored(q.value(7))});
    return out;
}

QString drawMemberCountText(int count) { return QStringLiteral("Member Count : ") + QString::number(count); }

QString drawMemberAmountText(const QVector<DrawMemberRow>& rows) {
    return QStringLiteral("Amount : ") + sumOf(rows, &DrawMemberRow::amount).plain();
}

QStringList subLedgerAccounts() {
    QStringList out;
    QSqlQuery q = exec(companyDb(), QStringLiteral("SELECT AccountName FROM Account WHERE AccountID IN (SELECT AccountID "
                                                   "FROM Ref1) ORDER BY AccountName, AccountID"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QVector<SubLedgerDrawNo> subLedgerDrawNos(const QString& accountName) {
    QVector<SubLedgerDrawNo> out;
    // The name is compared with the one stored in the membership row itself, not looked up through
    // the account key.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DrawNo, DrawName FROM Ref1 WHERE AccountName = ? COLLATE NOCASE ORDER BY "
                                      "DrawNo, rowid"),
                       {accountName});
    while (q.next()) {
        const qint64 no = q.value(0).isNull() ? 0 : qint64(q.value(0).toDouble());
        out.append(SubLedgerDrawNo{no, QString::number(no) + QStringLiteral(" - ") + q.value(1).toString()});
    }
    return out;
}

SubLedger subLedgerOf(qint64 drawNo) {
    SubLedger l;
    // The second half of the condition picks up set-offs that carry no draw number: with a "New
    // Ref" of RefID 50 under draw 12, an "Adjustment" of RefID 50 without a number is listed under
    // 12. Both halves sit in one WHERE, so a row meeting both comes once.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT RefID, EntryDate, TransactionType, VchNo, VoucherID, AccountName, Method, "
                                      "RefNo, DC, RefAmount FROM Ref WHERE DrawNo = ? OR (Method = 'Adjustment' AND "
                                      "IFNULL(DrawNo, 0) = 0 AND RefID IN (SELECT RefID FROM Ref WHERE Method = 'New Ref' "
                                      "AND DrawNo = ?)) ORDER BY EntryDate, rowid"),
                       {drawNo, drawNo});
    Amount running;
    while (q.next()) {
        SubLedgerRow r;
        r.refId = qint64(q.value(0).toDouble());
        r.date = dateFromIso(q.value(1));
        r.type = q.value(2).toString();
        r.vchNo = q.value(3).toDouble();
        r.voucherId = qint64(q.value(4).toDouble());
        r.account = q.value(5).toString();
        r.method = q.value(6).toString();
        r.refNo = q.value(7).toDouble();
        r.debit = isDebit(q.value(8).toString());
        r.amount = Amount::fromStored(q.value(9));
        // The side comes from DC and the amount is taken as stored. A debit of 500 and then a
        // credit of 200 give running balances of 500 and 300; the last one equals balance().
        if (r.debit) {
            running += r.amount;
            l.totalDr += r.amount;
        } else {
            running -= r.amount;
            l.totalCr += r.amount;
        }
        r.running = running;
        l.rows.append(r);
    }
    return l;
}

}  // namespace hv
