/*
 * Works out a year's depreciation for each fixed-asset account from its ledger lines, then totals
 * it, prints it or posts it as journals. LoadDepreciationChart reads the accounts and their lines,
 * takes out of the credits what PostedDepreciation recognises as depreciation, and derives each
 * row's figures through the small pure functions at the top. The totals and the printed rows use
 * only those loaded rows, while PostDepreciation reads the posted amounts again, so the chart must
 * be loaded first but may be out of date by the time it is posted. Database access goes through
 * the company connection.
 */
#include "statements/Depreciation.h"

#include "data/AccountGroups.h"
#include "data/VoucherNumber.h"
#include "entries/VoucherPosting.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace hv {

// Uses the stored unsigned amount, since the side is given by the suffix; the signed opening would
// show a credit with both a minus and "Cr.".
QString DepreciationRow::openingText() const {
    return storedOpening.plain() + (debitOpening ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QString DepreciationRow::rateText() const { return plainNumber(rate); }

// For 2024 this gives 1 October 2024: a debit dated 30 September takes the full rate, one dated 1
// October half of it.
QDate DepreciationHalfYearDate(int fyStartYear) { return QDate(fyStartYear, 10, 1); }

// A rate that is not finite becomes 0 before clamping, because clamping would let a NaN through
// into every product. Example: rate 15, opening 100000, 20000 before and 10000 after the half-year
// date give 15000 + 3000 + 750 = 18750.
Amount DepreciationOf(double rate, Amount opening, Amount purchaseBefore, Amount purchaseAfter) {
    // A stored rate outside a percentage (older files, typed before the rate rule) counts as its
    // nearest end: 0 below, 100 above.
    rate = std::isfinite(rate) ? std::clamp(rate, 0.0, kMaxRatePercent) : 0.0;
    const Amount d0 = Amount::times(opening, rate / 100.0, PaiseRounding::HalfAway);
    const Amount d1 = Amount::times(purchaseBefore, rate / 100.0, PaiseRounding::HalfAway);
    // Dividing by 200 applies half the annual rate in one step, so this part is rounded to paise
    // once, like the other two.
    const Amount d2 = Amount::times(purchaseAfter, rate / 200.0, PaiseRounding::HalfAway);
    return d1 + d0 + d2;
}

Amount DepreciationWithinValue(Amount depreciation, Amount net) {
    // A zero or negative net value makes the ceiling zero. Depreciation of 18750 on a net value of
    // 12000 becomes 12000, and on a net value of -500 it becomes 0.
    const Amount most = net.sign() > 0 ? net : Amount();
    // A credit opening enters the calculation as a negative amount and can make the whole
    // depreciation negative; such a row gets none.
    if (depreciation.sign() < 0)
        return Amount();
    return depreciation > most ? most : depreciation;
}

// With 18750 due and 5000 posted, 13750 is left; with 20000 posted the result is 0, not a reversal
// of the excess.
Amount DepreciationToPost(Amount depreciation, Amount posted) {
    return depreciation > posted ? depreciation - posted : Amount();
}

QVector<PostedDepreciationPart> PostedDepreciation() {
    const QSqlDatabase db = companyDb();
    // The depreciation debits of each voucher that has one.
    QHash<qint64, Amount> debits;
    // Lines without a voucher number are left out: they would all be pooled under key 0 and
    // matched against unrelated credits.
    QSqlQuery d = exec(db,
                       QStringLiteral("SELECT VoucherID, Amount FROM Ledger WHERE AccountID = ? AND DC = 'D' "
                                      "AND IFNULL(VoucherID, 0) <> 0"),
                       {DepreciationAccountId});
    while (d.next())
        debits[d.value(0).toLongLong()] += Amount::fromStored(d.value(1));
    QVector<PostedDepreciationPart> parts;
    if (debits.isEmpty())
        return parts;
    // The fixed-asset credit lines of those vouchers, each voucher's in the order they were written.
    QVariantList params{DepreciationAccountId};
    // The depreciation account's id is already first in params, because its placeholder stands
    // before the group list in the statement below.
    const QString fixed = groupsBelowSql({AccountGroup::FixedAssets}, params);
    QSqlQuery c = exec(db,
                       QStringLiteral("SELECT l.VoucherID, l.AccountID, l.Amount, l.EntryDate FROM Ledger l "
                                      "JOIN Account a ON a.AccountID = l.AccountID "
                                      "WHERE l.DC = 'C' AND l.EntryDate IS NOT NULL AND l.VoucherID IN "
                                      "(SELECT VoucherID FROM Ledger WHERE AccountID = ? AND DC = 'D') "
                                      "AND a.AccountsGroupID IN (%1) ORDER BY l.VoucherID, l.rowid")
                           .arg(fixed),
                       params);
    while (c.next()) {
        // The iterator points into the map, so what a credit line uses up is gone for the
        // voucher's later lines. The end test must come first, as the next test dereferences it.
        auto left = debits.find(c.value(0).toLongLong());
        const Amount amount = Amount::fromStored(c.value(2));
        if (left == debits.end() || left->sign() <= 0 || amount.sign() <= 0)
            continue;
        // Example: a voucher debits depreciation with 500 and credits asset A with 300, then asset
        // B with 400. A gets 300 and B the remaining 200; B's other 200 stays a disposal.
        const Amount part = std::min(amount, *left);
        *left -= part;
        parts.append({c.value(1).toLongLong(), c.value(3).toString(), part});
    }
    return parts;
}

QVector<DepreciationRow> LoadDepreciationChart(const QDate& asOn, const QDate& halfYear) {
    // One statement over the group's accounts and their lines. Each line is taken to the paisa as
    // the program reads a stored amount (so a stored 1.005 is 1.01, as the books show it) before it
    // is added, and the sums are exact in paise.
    const QString half = isoDate(halfYear);
    const QString until = isoDate(asOn);
    // The fixed assets at any depth below Fixed Assets, as the balance sheet counts them.
    QVariantList params;
    const QString fixed = groupsBelowSql({AccountGroup::FixedAssets}, params);
    // The left join keeps an asset that has no ledger lines. Ordering by id after name keeps each
    // account's lines together even when two accounts share a name, which the grouping below
    // relies on.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT a.AccountID, a.AccountName, a.OpBal, a.DC, a.AnnualDR, "
                                      " l.Amount, l.DC, l.EntryDate "
                                      "FROM Account a LEFT JOIN Ledger l ON l.AccountID = a.AccountID "
                                      "WHERE a.AccountsGroupID IN (%1) ORDER BY a.AccountName, a.AccountID")
                           .arg(fixed),
                       params);
    QVector<DepreciationRow> rows;
    // Maps an account to its index in rows rather than to a pointer, since the vector may move its
    // elements as it grows.
    QHash<qint64, int> rowOf;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // A new id starts a new row; the account columns repeat on every joined line and are read
        // only from the first.
        if (rows.isEmpty() || rows.last().accountId != id) {
            DepreciationRow r;
            r.accountId = id;
            r.accountName = q.value(1).toString();
            r.storedOpening = Amount::fromStored(q.value(2));
            r.debitOpening = q.value(3).toString() == QLatin1String("D");
            r.rate = q.value(4).isNull() ? 0.0 : q.value(4).toDouble();
            // A credit opening counts as negative, so it lowers the total, the net value and the
            // depreciation.
            r.opening = r.debitOpening ? r.storedOpening : -r.storedOpening;
            rowOf.insert(id, int(rows.size()));
            rows.append(r);
        }
        if (q.value(7).isNull())
            continue;  // no line, or a line without a date: in no sum
        DepreciationRow& r = rows.last();
        const QString dc = q.value(6).toString();
        const QString date = q.value(7).toString();
        const Amount amount = Amount::fromStored(q.value(5));
        // Dates are compared as ISO text, which sorts in date order. Debits have no upper limit,
        // whereas credits after the as-on date are ignored.
        if (dc == QLatin1String("D"))
            (date < half ? r.purchaseBefore : r.purchaseAfter) += amount;
        else if (dc == QLatin1String("C") && date <= until)
            r.sold += amount;
    }
    // Depreciation posted is no disposal: it is taken out of the credits sold (those of the as-on
    // date and before) and counted as posted, whatever its date.
    for (const PostedDepreciationPart& p : PostedDepreciation()) {
        const auto at = rowOf.constFind(p.accountId);
        if (at == rowOf.constEnd())
            continue;
        DepreciationRow& r = rows[*at];
        r.posted += p.amount;
        // Only credits up to the as-on date were added to sold, so only those may be taken out
        // again. Credits of 8000 that include 3000 of depreciation leave 5000 sold.
        if (p.entryDate <= until)
            r.sold -= p.amount;
    }
    // Runs after both passes, as it needs the final sold and posted sums. The order matters too:
    // each figure uses those set above it.
    for (DepreciationRow& r : rows) {
        r.total = r.purchaseBefore + r.opening + r.purchaseAfter;
        r.net = r.total - r.sold;
        r.depreciation = DepreciationWithinValue(DepreciationOf(r.rate, r.opening, r.purchaseBefore, r.purchaseAfter), r.net);
        r.toPost = DepreciationToPost(r.depreciation, r.posted);
        // Net 100000 with depreciation 15000 and 5000 posted gives 85000, as if the remaining
        // 10000 were posted; with 18000 posted it gives 82000.
        r.balance = r.net - std::max(r.depreciation, r.posted);
    }
    return rows;
}

DepreciationTotals DepreciationTotalsOf(const QVector<DepreciationRow>& rows) {
    DepreciationTotals t;
    if (rows.isEmpty())
        return t;
    Amount op, add, add1, total, sold, net, dep, posted, toPost, bal;
    for (const DepreciationRow& r : rows) {
        // Adds openings without their sign, unlike the total column, which is built from signed
        // openings.
        op += r.storedOpening;
        add += r.purchaseBefore;
        add1 += r.purchaseAfter;
        total += r.total;
        sold += r.sold;
        net += r.net;
        dep += r.depreciation;
        posted += r.posted;
        toPost += r.toPost;
        bal += r.balance;
    }
    // The values are matched to the struct's fields by position and are all strings, so a changed
    // field order would compile and fill the wrong boxes.
    t = {op.format00(), add.format00(), add1.format00(), total.format00(), sold.format00(),
         net.format00(), dep.format00(), posted.format00(), toPost.format00(), bal.format00()};
    return t;
}

void WriteDepreciationPrinting(const QVector<DepreciationRow>& rows, const QDate& asOn) {
    PrintingWriter w(HeaderColumn::DutyType);
    for (const DepreciationRow& r : rows) {
        // Tests the year's depreciation, not what is left to post, so an asset already posted in
        // full is still printed.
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
                  {QStringLiteral("T11"), r.posted.format00()},
                  {QStringLiteral("T12"), r.toPost.format00()},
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
    // Checked before any voucher is written; the name found here goes on every debit line.
    const QVariantMap depAccount = firstRow(db, QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"),
                                            {DepreciationAccountId});
    if (depAccount.isEmpty())
        throw PostingRefused(QStringLiteral("The depriciation account (") + QString::number(DepreciationAccountId) +
                             QStringLiteral(") is missing. Nothing is posted."));
    const QString depName = depAccount.value(QStringLiteral("AccountName")).toString();
    int posted = 0;
    // What the books hold posted now, not when the chart was loaded.
    QHash<qint64, Amount> postedNow;
    for (const PostedDepreciationPart& part : PostedDepreciation())
        postedNow[part.accountId] += part.amount;
    const DepreciationRow* postedInFull = nullptr;  // the first row passed over as posted
    for (const DepreciationRow& r : rows) {
        // An account with nothing posted yields a zero amount, so its full depreciation is due.
        const Amount already = postedNow.value(r.accountId);
        const Amount due = DepreciationToPost(r.depreciation, already);
        if (due.sign() <= 0) {
            // Rows with no depreciation due and none posted are not remembered, so a run over such
            // rows alone returns 0 instead of refusing.
            if (already.sign() > 0 && !postedInFull)
                postedInFull = &r;
            continue;
        }
        if (firstRow(db, QStringLiteral("SELECT AccountID FROM Account WHERE AccountID = ?"), {r.accountId}).isEmpty())
            throw PostingRefused(QStringLiteral("The account ") + r.accountName +
                                 QStringLiteral(" is no longer in the books. Load the chart again."));

        PostingRows p;
        p.head.transactionType = QStringLiteral("Journal");
        // A number is requested for each voucher inside the loop, after the earlier ones have been
        // posted; 1 is used when none comes back.
        p.head.vchNo = GetVchNo(db, VchNoVariant::LoanWindow, QStringLiteral("Journal"), QString()).value_or(1);
        p.head.entryDate = asOn;
        p.head.userId = userId;
        p.head.userName = userName;
        const QString narration = DepreciationNarration(r.rate);
        VoucherLine credit;
        credit.accountId = r.accountId;
        credit.accountName = r.accountName;
        credit.debit = false;
        credit.amount = due;
        credit.shortNarration = narration;
        credit.narration = narration;
        credit.otherSide = QStringLiteral("Depriciation");
        credit.userId = userId;
        credit.userName = userName;
        // Copied once the shared fields are set, so both lines carry the same amount and the
        // voucher balances. A shared field set on the credit after this point would be missing
        // from the debit.
        VoucherLine debit = credit;
        debit.accountId = DepreciationAccountId;
        debit.accountName = depName;
        debit.debit = true;
        debit.otherSide = r.accountName;
        credit.role = QStringLiteral("asset");
        debit.role = QStringLiteral("depreciation");
        p.lines = {credit, debit};
        VoucherPosting::post(p);
        // Keeps the map in step with this run, so an account appearing twice in rows does not have
        // the same amount posted again.
        postedNow[r.accountId] += due;
        ++posted;
    }
    // Nothing written because what was ticked is posted already: said, not counted as nothing.
    if (posted == 0 && postedInFull)
        throw PostingRefused(DepreciationPostedText(postedInFull->accountName, asOn));
    // Reached only when every row went through; an exception on a later row leaves before the
    // commit, even if earlier vouchers were posted.
    tx.commit();
    return posted;
}

}  // namespace hv
