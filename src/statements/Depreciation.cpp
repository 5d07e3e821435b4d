#include "statements/Depreciation.h"

#include "data/AccountGroups.h"
#include "data/VoucherNumber.h"
#include "entries/VoucherPosting.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace hv {

QString DepreciationRow::openingText() const {
    return storedOpening.plain() + (debitOpening ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QString DepreciationRow::rateText() const { return plainNumber(rate); }

QDate DepreciationHalfYearDate(int fyStartYear) { return QDate(fyStartYear, 10, 1); }

Amount DepreciationOf(double rate, Amount opening, Amount purchaseBefore, Amount purchaseAfter) {
    // A stored rate outside a percentage (older files, typed before the rate rule) counts as its
    // nearest end: 0 below, 100 above.
    rate = std::isfinite(rate) ? std::clamp(rate, 0.0, kMaxRatePercent) : 0.0;
    const Amount d0 = Amount::times(opening, rate / 100.0, PaiseRounding::HalfAway);
    const Amount d1 = Amount::times(purchaseBefore, rate / 100.0, PaiseRounding::HalfAway);
    const Amount d2 = Amount::times(purchaseAfter, rate / 200.0, PaiseRounding::HalfAway);
    return d1 + d0 + d2;
}

Amount DepreciationWithinValue(Amount depreciation, Amount net) {
    const Amount most = net.sign() > 0 ? net : Amount();
    if (depreciation.sign() < 0)
        return Amount();
    return depreciation > most ? most : depreciation;
}

QVector<DepreciationRow> LoadDepreciationChart(const QDate& asOn, const QDate& halfYear) {
    // One statement over the group's accounts and their lines. Each line is taken to the paisa as
    // the program reads a stored amount (so a stored 1.005 is 1.01, as the books show it) before it
    // is added, and the sums are exact in paise.
    const QString half = isoDate(halfYear);
    const QString until = isoDate(asOn);
    // A credit line of a depreciation journal (the depreciation narration, in a voucher that
    // debits the depreciation account) is depreciation posted, not a sale.
    const QString posted = QStringLiteral(
        "(l.DC = 'C' AND l.TranType = 'Journal' AND l.ShortNarration LIKE 'Dep @ %' AND EXISTS (SELECT 1 FROM Ledger d "
        "WHERE d.VoucherID = l.VoucherID AND d.AccountID = %1 AND d.DC = 'D'))")
                                 .arg(DepreciationAccountId);
    // The fixed assets at any depth below Fixed Assets, as the balance sheet counts them.
    QVariantList params;
    const QString fixed = groupsBelowSql({AccountGroup::FixedAssets}, params);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT a.AccountID, a.AccountName, a.OpBal, a.DC, a.AnnualDR, "
                                      " l.Amount, l.DC, l.EntryDate, IFNULL(%1, 0) "
                                      "FROM Account a LEFT JOIN Ledger l ON l.AccountID = a.AccountID "
                                      "WHERE a.AccountsGroupID IN (%2) ORDER BY a.AccountName, a.AccountID")
                           .arg(posted, fixed),
                       params);
    QVector<DepreciationRow> rows;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (rows.isEmpty() || rows.last().accountId != id) {
            DepreciationRow r;
            r.accountId = id;
            r.accountName = q.value(1).toString();
            r.storedOpening = Amount::fromStored(q.value(2));
            r.debitOpening = q.value(3).toString() == QLatin1String("D");
            r.rate = q.value(4).isNull() ? 0.0 : q.value(4).toDouble();
            r.opening = r.debitOpening ? r.storedOpening : -r.storedOpening;
            rows.append(r);
        }
        if (q.value(7).isNull())
            continue;  // no line, or a line without a date: in no sum
        DepreciationRow& r = rows.last();
        const QString dc = q.value(6).toString();
        const QString date = q.value(7).toString();
        const Amount amount = Amount::fromStored(q.value(5));
        if (dc == QLatin1String("D"))
            (date < half ? r.purchaseBefore : r.purchaseAfter) += amount;
        else if (dc == QLatin1String("C") && date <= until)
            (q.value(8).toInt() != 0 ? r.posted : r.sold) += amount;
    }
    for (DepreciationRow& r : rows) {
        r.total = r.purchaseBefore + r.opening + r.purchaseAfter;
        r.net = r.total - r.sold;
        r.depreciation = r.posted.isZero()
                             ? DepreciationWithinValue(DepreciationOf(r.rate, r.opening, r.purchaseBefore, r.purchaseAfter), r.net)
                             : r.posted;
        r.balance = r.net - r.depreciation;
    }
    return rows;
}

DepreciationTotals DepreciationTotalsOf(const QVector<DepreciationRow>& rows) {
    DepreciationTotals t;
    if (rows.isEmpty())
        return t;
    Amount op, add, add1, total, sold, net, dep, bal;
    for (const DepreciationRow& r : rows) {
        op += r.storedOpening;
        add += r.purchaseBefore;
        add1 += r.purchaseAfter;
        total += r.total;
        sold += r.sold;
        net += r.net;
        dep += r.depreciation;
        bal += r.balance;
    }
    t = {op.format00(), add.format00(), add1.format00(), total.format00(), sold.format00(),
         net.format00(), dep.format00(), bal.format00()};
    return t;
}

void WriteDepreciationPrinting(const QVector<DepreciationRow>& rows, const QDate& asOn) {
    PrintingWriter w(HeaderColumn::DutyType);
    for (const DepreciationRow& r : rows) {
        if (r.depreciation.sign() <= 0)
            continue;
        w.addRow({{QStringLiteral("t1"), r.accountName},
                  {QStringLiteral("t2"), r.openingText()},
                  {QStringLiteral("t3"), r.purchaseBefore.format00()},
                  {QStringLiteral("t4"), r.purchaseAfter.format00()},
                  {QStringLiteral("T5"), r.total.format00()},
                  {QStringLiteral("T6"), r.sold.format00()},
                  {QStringLiteral("T7"), r.net.format00()},
                  {QStringLiteral("T8"), r.rateText()},
                  {QStringLiteral("t9"), r.depreciation.format00()},
                  {QStringLiteral("T10"), r.balance.format00()},
                  {QStringLiteral("T16"), QString::fromUtf8(DepreciationTitle)},
                  {QStringLiteral("t17"), formatDate(asOn)}});
    }
    w.commit();
}

QString DepreciationNarration(double rate) { return QStringLiteral("Dep @ ") + plainNumber(rate); }

QString DepreciationPostedText(const QString& accountName, const QDate& asOn) {
    return QStringLiteral("Depriciation of ") + accountName + QStringLiteral(" as on ") + formatDate(asOn) +
           QStringLiteral(" is already posted.\rNothing is posted.");
}

int PostDepreciation(const QVector<DepreciationRow>& rows, const QDate& asOn, qint64 userId, const QString& userName) {
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    const QVariantMap depAccount = firstRow(db, QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"),
                                            {DepreciationAccountId});
    if (depAccount.isEmpty())
        throw PostingRefused(QStringLiteral("The depriciation account (") + QString::number(DepreciationAccountId) +
                             QStringLiteral(") is missing. Nothing is posted."));
    const QString depName = depAccount.value(QStringLiteral("AccountName")).toString();
    int posted = 0;
    for (const DepreciationRow& r : rows) {
        if (r.depreciation.sign() <= 0)
            continue;
        // A depreciation journal of this asset on this day: its credit line with the depreciation
        // narration, in a voucher that debits the depreciation account.
        const QVariant already = scalar(
            db,
            QStringLiteral("SELECT 1 FROM Ledger c JOIN Ledger d ON d.VoucherID = c.VoucherID AND d.AccountID = ? "
                           "AND d.DC = 'D' WHERE c.AccountID = ? AND c.DC = 'C' AND c.EntryDate = ? "
                           "AND c.TranType = 'Journal' AND c.ShortNarration LIKE 'Dep @ %' LIMIT 1"),
            {DepreciationAccountId, r.accountId, isoDate(asOn)});
        if ((already.isValid() && !already.isNull()) || !r.posted.isZero())
            throw PostingRefused(DepreciationPostedText(r.accountName, asOn));
        if (firstRow(db, QStringLiteral("SELECT AccountID FROM Account WHERE AccountID = ?"), {r.accountId}).isEmpty())
            throw PostingRefused(QStringLiteral("The account ") + r.accountName +
                                 QStringLiteral(" is no longer in the books. Load the chart again."));

        PostingRows p;
        p.head.transactionType = QStringLiteral("Journal");
        p.head.vchNo = GetVchNo(db, VchNoVariant::LoanWindow, QStringLiteral("Journal"), QString()).value_or(1);
        p.head.entryDate = asOn;
        p.head.userId = userId;
        p.head.userName = userName;
        const QString narration = DepreciationNarration(r.rate);
        VoucherLine credit;
        credit.accountId = r.accountId;
        credit.accountName = r.accountName;
        credit.debit = false;
        credit.amount = r.depreciation;
        credit.shortNarration = narration;
        credit.narration = narration;
        credit.otherSide = QStringLiteral("Depriciation");
        credit.userId = userId;
        credit.userName = userName;
        VoucherLine debit = credit;
        debit.accountId = DepreciationAccountId;
        debit.accountName = depName;
        debit.debit = true;
        debit.otherSide = r.accountName;
        credit.role = QStringLiteral("asset");
        debit.role = QStringLiteral("depreciation");
        p.lines = {credit, debit};
        VoucherPosting::post(p);
        ++posted;
    }
    tx.commit();
    return posted;
}

}  // namespace hv
