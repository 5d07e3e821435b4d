#include "lending/BillByBill.h"

#include "data/AccountGroups.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSqlQuery>

namespace hv {

namespace {

// The Account column each filter choice compares.
QString bbFilterColumn(const QString& pick) {
    static const QHash<QString, QString> columns = {
        {QStringLiteral("AccountName"), QStringLiteral("AccountName")},
        {QStringLiteral("Address"), QStringLiteral("address")},
        {QStringLiteral("City"), QStringLiteral("city")},
        {QStringLiteral("Phone"), QStringLiteral("phone")},
        {QStringLiteral("Mobile"), QStringLiteral("mobile")},
        {QStringLiteral("AccountsGroupName"), QStringLiteral("AccountsGroupName")},
        {QStringLiteral("Area"), QStringLiteral("OT20")},
        {QStringLiteral("AdharCardNo"), QStringLiteral("OT22")},
    };
    return columns.value(pick);
}

void bbFieldCondition(const QString& pick, const QString& text, QStringList& where, QVariantList& params) {
    const QString column = bbFilterColumn(pick);
    if (text.isEmpty() || column.isEmpty())
        return;
    where << QStringLiteral("a.%1 LIKE ? ESCAPE '\\'").arg(column);
    params << likePrefix(text);
}

// The condition that chooses the debtors (accounts of group 16 and of the groups directly under
// it) over Account aliased "a".
QString bbDebtorCondition(const BillByBillFilter& f, QVariantList& params) {
    QStringList where;
    if (f.byCities) {
        QStringList marks;
        for (const QString& city : f.cities) {
            marks << QStringLiteral("?");
            params << city;
        }
        where << QStringLiteral("a.city IN (%1)").arg(marks.join(QLatin1Char(',')));
    } else {
        bbFieldCondition(f.pick1, f.text1, where, params);
        bbFieldCondition(f.pick2, f.text2, where, params);
    }
    where << QStringLiteral("a.AccountsGroupID IN (SELECT AccountsGroupID FROM AccountsGroup "
                            "WHERE AccountsGroupID IN (%1) OR UnderGroupID IN (%1))")
                 .arg(groupList({AccountGroup::SundryDebtors}));
    return where.join(QStringLiteral(" AND "));
}

double bbNum(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString bbPaise(qint64 paise) { return format00(double(paise) / 100.0); }

struct BbDebtor {
    qint64 id = 0;
    QString name;
    QString city;
    QString mobile;
    double opening = 0;
    bool debitOpening = false;
    double balance = 0;
    double receipts = 0;
};

struct BbBill {
    QDate date;
    QString kind;
    QString billNo;
    double amount = 0;
};

}  // namespace

QStringList billByBillFirstChoices() {
    return {QStringLiteral("AccountName"), QStringLiteral("Address"), QStringLiteral("City"),
            QStringLiteral("Phone"),       QStringLiteral("Mobile"),  QStringLiteral("AccountsGroupName"),
            QStringLiteral("Area"),        QStringLiteral("AdharCardNo")};
}

QStringList billByBillSecondChoices() {
    QStringList c = billByBillFirstChoices();
    c.removeLast();
    return c;
}

BillByBillResult loadBillByBill(const BillByBillFilter& filter, const QDate& asOn,
                                const std::function<void(qsizetype, qsizetype)>& progress) {
    // The debtors with their balance as on the date and their receipts of every date.
    QVariantList params{isoDate(asOn)};
    const QString condition = bbDebtorCondition(filter, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT a.AccountID, a.AccountName, a.city, a.mobile, a.OpBal, a.DC, "
                                      "(SELECT SUM(l.Amount1) FROM Ledger l WHERE l.AccountID = a.AccountID "
                                      "AND l.EntryDate <= ?) AS BbBal, "
                                      "(SELECT SUM(l.Amount) FROM Ledger l WHERE l.AccountID = a.AccountID "
                                      "AND l.DC = 'C') AS BbReceipts "
                                      "FROM Account a WHERE ") +
                           condition + QStringLiteral(" ORDER BY a.AccountsGroupName, a.AccountName, a.AccountID"),
                       params);
    QVector<BbDebtor> debtors;
    while (q.next()) {
        BbDebtor d;
        d.id = q.value(0).toLongLong();
        d.name = q.value(1).toString();
        d.city = q.value(2).toString();
        d.mobile = q.value(3).toString();
        d.opening = bbNum(q.value(4));
        d.debitOpening = isDebit(q.value(5).toString());
        d.balance = bbNum(q.value(6)) + (d.debitOpening ? d.opening : -d.opening);
        d.receipts = bbNum(q.value(7));
        debtors << d;
    }

    // The debit rows of those debtors, each debtor's oldest first.
    QVariantList billParams;
    const QString billCondition = bbDebtorCondition(filter, billParams);
    QSqlQuery b = exec(companyDb(),
                       QStringLiteral("SELECT l.AccountID, l.EntryDate, l.TranType, l.OM6, l.Amount FROM Ledger l "
                                      "WHERE l.DC = 'D' AND l.AccountID IN (SELECT a.AccountID FROM Account a WHERE ") +
                           billCondition + QStringLiteral(") ORDER BY l.AccountID, l.EntryDate, l.VoucherID, l.rowid"),
                       billParams);
    QHash<qint64, QVector<BbBill>> bills;
    while (b.next()) {
        BbBill bill;
        bill.date = dateFromIso(b.value(1));
        bill.kind = b.value(2).toString();
        bill.billNo = b.value(3).toString().remove(QStringLiteral("Bill No. "), Qt::CaseSensitive);
        bill.amount = bbNum(b.value(4));
        bills[b.value(0).toLongLong()] << bill;
    }

    BillByBillResult out;
    out.debtors = debtors.size();
    qsizetype done = 0;
    for (const BbDebtor& d : debtors) {
        if (amountSign(d.balance) > 0) {
            const QString id = QString::number(d.id);
            BillByBillLine party;
            party.cells[BbAccountID] = id;
            party.cells[BbPartyName] = d.name;
            party.cells[BbCity] = d.city;
            party.cells[BbMobile] = d.mobile;
            party.cells[BbPartyBalance] = format00(d.balance) + QStringLiteral(" Dr.");
            out.lines << party;

            // The set-off runs in paise, from the receipts total at two decimals.
            qint64 left = toPaise(d.receipts);
            auto setOff = [&](qint64 amount, BillByBillLine line) {
                if (left >= amount) {
                    left -= amount;
                    return;
                }
                line.cells[BbAccountID] = id;
                line.cells[BbBillAmt] = bbPaise(amount);
                line.cells[BbAdjAmt] = bbPaise(left);
                line.cells[BbBalance] = bbPaise(amount - left);
                left = 0;
                out.lines << line;
            };
            if (d.debitOpening) {
                BillByBillLine opening;
                opening.cells[BbEntry] = QStringLiteral("Op. Bal");
                setOff(toPaise(d.opening), opening);
            }
            for (const BbBill& bill : bills.value(d.id)) {
                BillByBillLine line;
                line.cells[BbBillDate] = formatDate(bill.date);
                line.cells[BbDays] = bill.date.isValid() ? QString::number(bill.date.daysTo(asOn)) : QString();
                line.cells[BbEntry] = bill.kind;
                line.cells[BbBillNo] = bill.billNo;
                setOff(toPaise(bill.amount), line);
            }
        }
        ++done;
        if (progress)
            progress(done, out.debtors);
    }
    return out;
}

QStringList billByBillCities() {
    QVariantList params;
    const QString debtors = bindGroups({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}, params);
    const QString under = bindGroups({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DISTINCT city FROM Account WHERE AccountsGroupID IN "
                                      "(SELECT AccountsGroupID FROM AccountsGroup WHERE "
                                      "AccountsGroupID IN (%1) OR UnderGroupID IN (%2)) "
                                      "ORDER BY city")
                           .arg(debtors, under),
                       params);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString billByBillSelectionText(const QStringList& cities) {
    if (cities.isEmpty())
        return QString();
    return QLatin1Char('\'') + cities.join(QStringLiteral("','")) + QLatin1Char('\'');
}

QString billByBillTotal(const QVector<QString>& balanceCells) {
    if (balanceCells.isEmpty())
        return QStringLiteral("0");
    qint64 total = 0;
    for (const QString& cell : balanceCells)
        total += toPaise(Val(cell));
    return bbPaise(total);
}

void writeBillByBillPrinting(const QVector<BillByBillLine>& lines, const QDate& asOn) {
    const QString date = QStringLiteral("As on Date : ") + formatDate(asOn);
    PrintingWriter w(HeaderColumn::TINNo);
    for (const BillByBillLine& l : lines) {
        const auto& c = l.cells;
        w.addRow({{QStringLiteral("t1"), c[BbPartyName]},
                  {QStringLiteral("t3"), c[BbMobile]},
                  {QStringLiteral("t4"), c[BbPartyBalance]},
                  {QStringLiteral("T5"), c[BbBillDate]},
                  {QStringLiteral("T6"), c[BbDays]},
                  {QStringLiteral("T7"), c[BbEntry]},
                  {QStringLiteral("T8"), c[BbBillNo]},
                  {QStringLiteral("t9"), c[BbBillAmt]},
                  {QStringLiteral("T10"), c[BbAdjAmt]},
                  {QStringLiteral("T11"), c[BbBalance]},
                  {QStringLiteral("N2"), Val(c[BbAccountID])},
                  {QStringLiteral("T16"), QStringLiteral("AUTO COLLECTION REPORT : ")},
                  {QStringLiteral("t17"), date}});
    }
    w.commit();
}

}  // namespace hv
