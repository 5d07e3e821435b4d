#include "entries/QuickEntry.h"

#include "data/AccountGroups.h"
#include "data/VoucherNumber.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

namespace {

QString quickContinueText(const QString& amount) {
    return QStringLiteral("Amount cab be adjusted upto %1 Only").arg(amount);
}

}  // namespace

// ---- PendingRef, RefTotals ----

QString PendingRef::refNoText() const {
    return refNo ? plainNumber(*refNo) : QString();
}
QString PendingRef::dueDateText() const {
    return formatDate(dueDate);
}
QString PendingRef::pendingText() const {
    return pending.format00();
}
QString PendingRef::adjustedText() const {
    return adjusted.format00();
}
QString PendingRef::balanceText() const {
    return balance().format00();
}

QString RefTotals::billText() const {
    return bill.format00();
}
QString RefTotals::adjustedText() const {
    return adjusted.format00();
}
QString RefTotals::balanceText() const {
    return balance.format00();
}

// ---- kinds ----

bool QuickEntry::isPayment(const QString& kind) {
    return kind == QLatin1String(kQuickPayment) || kind == QLatin1String(kSimplePayment);
}

bool QuickEntry::opensPendingList(const QString& kind) {
    return kind == QLatin1String(kQuickReceipt) || kind == QLatin1String(kQuickPayment);
}

bool QuickEntry::isBankGroup(qint64 accountsGroupId) {
    return isGroup(accountsGroupId, AccountGroup::BankAccounts);
}

// ---- numbering ----

std::optional<QString> QuickEntry::numberingMode(const QString& kind) {
    const QString column = NumberingColumnFor(VchNoVariant::QuickEntry, kind);
    if (column.isEmpty())
        return std::nullopt;
    return ReadNumberingMode(companyDb(), column);
}

QString QuickEntry::proposeVchNo(const QString& kind, const QString& mode) {
    const std::optional<double> next = GetVchNo(companyDb(), VchNoVariant::QuickEntry, kind, mode);
    return plainNumber(next.value_or(1));
}

std::optional<QString> QuickEntry::receiptNoRefusal(const QString& vchNoText) {
    const QString t = vchNoText.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<double> n = toNumber(t);
    if (n && *n >= 0 && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive) && !t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return QStringLiteral("Receipt No.: \"%1\" is not a receipt number. Type it in digits, for example 125.").arg(t);
}

bool QuickEntry::receiptNoTaken(const QString& kind, const QString& vchNoText) {
    const std::optional<double> number = toNumber(vchNoText.trimmed());
    if (!number)
        return false;
    return scalar(companyDb(),
                  QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND VchNo = ? LIMIT 1"),
                  {kind, *number})
        .isValid();
}

bool QuickEntry::alreadyrecno(const QString& kind, const QString& vchNoText, bool newEntry) {
    if (!newEntry)
        return true;
    return !receiptNoTaken(kind, vchNoText);
}

QString QuickEntry::receiptNoTakenText() {
    return QStringLiteral("Reciept No. Already Exits");
}

// ---- the loan case ----

std::optional<QuickCase> QuickEntry::GETCaseNoRecord(const QString& caseNo) {
    const QVariantMap row = firstRow(companyDb(),
                                     QStringLiteral("SELECT VoucherID, TransactionType, PartyName FROM Voucher "
                                                    "WHERE TransactionType IN ('New Case', 'Old Case') "
                                                    "AND PurchaseBillNo = ? ORDER BY VoucherID DESC LIMIT 1"),
                                     {caseNo});
    if (row.isEmpty())
        return std::nullopt;
    QuickCase found;
    found.voucherId = row.value(QStringLiteral("VoucherID")).toLongLong();
    found.kind = row.value(QStringLiteral("TransactionType")).toString();
    found.partyName = row.value(QStringLiteral("PartyName")).toString();
    return found;
}

QString QuickEntry::caseNotFoundText() {
    return QStringLiteral("No Found Case No. in Record\rPls Enter Valid Case No.");
}

// ---- the pending list ----

bool QuickEntry::partyHasRefs(qint64 partyId) {
    return scalar(companyDb(), QStringLiteral("SELECT 1 FROM Ref WHERE AccountID = ? LIMIT 1"), {partyId}).isValid();
}

Amount QuickEntry::GetRefPending(qint64 refId, Amount refAmount, qint64 excludeVoucherId) {
    const QVariant settled = scalar(companyDb(),
                                    QStringLiteral("SELECT SUM(RefAmount) FROM Ref WHERE Method = 'Adjustment' "
                                                   "AND RefID = ? AND (? = 0 OR VoucherID IS NULL OR VoucherID <> ?)"),
                                    {refId, excludeVoucherId, excludeVoucherId});
    return refAmount - Amount::fromStored(settled);
}

QVector<PendingRef> QuickEntry::LvLoadRef(qint64 partyId, qint64 caseVoucherId, qint64 excludeVoucherId) {
    // One query: each item with the sum of its set-off rows beside it.
    QString sql = QStringLiteral(
        "SELECT r.RefID, r.RefNo, r.DueDate, r.TransactionType, r.VoucherID, r.RefAmount, "
        "(SELECT SUM(a.RefAmount) FROM Ref a WHERE a.Method = 'Adjustment' AND a.RefID = r.RefID "
        "AND (? = 0 OR a.VoucherID IS NULL OR a.VoucherID <> ?)) AS Settled "
        "FROM Ref r WHERE r.AccountID = ? AND r.Method = 'New Ref'");
    QVariantList params{excludeVoucherId, excludeVoucherId, partyId};
    if (caseVoucherId != 0) {
        sql += QStringLiteral(" AND r.VoucherID = ?");
        params << caseVoucherId;
    }
    sql += QStringLiteral(" ORDER BY r.VoucherID, r.RefNo, r.rowid");

    QVector<PendingRef> out;
    QSqlQuery q = exec(companyDb(), sql, params);
    while (q.next()) {
        PendingRef row;
        row.pending = Amount::fromStored(q.value(5)) - Amount::fromStored(q.value(6));
        if (row.pending.isZero())
            continue;
        row.refId = q.value(0).toLongLong();
        if (!q.value(1).isNull())
            row.refNo = q.value(1).toDouble();
        row.dueDate = dateFromIso(q.value(2));
        row.entry = q.value(3).toString();
        row.itemVoucherId = q.value(4).toLongLong();
        out.append(row);
    }
    return out;
}

void QuickEntry::GetRectAmtCalculate(QVector<PendingRef>& rows, Amount amount) {
    Amount remainder = amount;
    for (int i = 0; i < rows.size(); ++i) {
        PendingRef& row = rows[i];
        const Amount taken = remainder > row.pending ? row.pending : remainder;
        row.adjusted = taken;
        // On the last row an amount above what is pending stays unassigned.
        remainder -= taken;
    }
}

void QuickEntry::setAdjusted(QVector<PendingRef>& rows, int index, Amount adjusted) {
    if (index < 0 || index >= rows.size())
        return;
    rows[index].adjusted = adjusted;
}

RefTotals QuickEntry::GridTotAmt(const QVector<PendingRef>& rows) {
    RefTotals totals;
    for (const PendingRef& row : rows) {
        totals.bill += row.pending;
        totals.adjusted += row.adjusted;
        totals.balance += row.balance();
    }
    return totals;
}

std::optional<QString> QuickEntry::continueRefusal(const QVector<PendingRef>& rows, Amount amount) {
    if (GridTotAmt(rows).adjusted == amount)
        return std::nullopt;
    return quickContinueText(amount.plain());
}

std::optional<QString> QuickEntry::continueRefusal(const QVector<PendingRef>& rows, const QuickTypedAmount& amount) {
    if (!amount.belowPaisa.isEmpty())
        return quickContinueText(amount.belowPaisa);
    return continueRefusal(rows, amount.amount);
}

std::optional<QuickTypedAmount> QuickEntry::typedAmount(const QString& text) {
    const std::optional<Amount> amount = Amount::fromTyped(text);
    if (!amount)
        return std::nullopt;
    QuickTypedAmount typed{*amount, QString()};
    // The number as typed, to tell "100.555" from the paise it is taken to.
    const QString exact = plainNumber(readAmount(text).value_or(0));
    const int dot = exact.indexOf(QLatin1Char('.'));
    if (dot >= 0 && exact.size() - dot - 1 > 2)
        typed.belowPaisa = exact;
    return typed;
}

QString QuickEntry::continueTitle() {
    return QStringLiteral("Against This Bill");
}

// ---- amounts ----

QString QuickEntry::zeroAmountText() {
    return QStringLiteral("Amount can not be zero");
}

QString QuickEntry::negativePenaltyText() {
    return QStringLiteral("Plenty can not be negative: type the penalty collected, or leave it empty.");
}

QuickAmounts QuickEntry::readAmounts(const QString& amountText, const QString& penaltyText) {
    const std::optional<Amount> amount = Amount::fromTyped(amountText);
    if (!amount)
        throw PostingRefused(amountRefusal(QStringLiteral("Total Amount"), amountText));
    if (amount->isZero())
        throw PostingRefused(zeroAmountText());
    const std::optional<Amount> penalty = Amount::fromTyped(penaltyText);
    if (!penalty)
        throw PostingRefused(amountRefusal(QStringLiteral("Plenty"), penaltyText));
    if (penalty->sign() < 0)
        throw PostingRefused(negativePenaltyText());
    return QuickAmounts{*amount, *penalty};
}

QString QuickEntry::paymentAmountText(const QString& amountText, const QString& penaltyText) {
    return (Amount::fromTyped(amountText).value_or(Amount()) + Amount::fromTyped(penaltyText).value_or(Amount())).plain();
}

}  // namespace hv
