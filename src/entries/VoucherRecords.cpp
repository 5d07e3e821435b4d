#include "entries/VoucherRecords.h"

#include "platform/Db.h"

#include <QSqlQuery>

namespace hv {

QVector<LedgerRow> ledgerRowsFor(const VoucherHead& head, const QVector<VoucherLine>& lines) {
    QVector<LedgerRow> out;
    out.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const VoucherLine& line = lines.at(i);
        LedgerRow r;
        r.voucherId = head.voucherId;
        r.tranType = head.transactionType;
        r.entryDate = head.entryDate;
        r.accountId = line.accountId;
        r.accountName = line.accountName;
        r.userId = head.userId;
        r.userName = head.userName;
        r.amount = money(line.amount);
        r.dc = line.debit ? QStringLiteral("D") : QStringLiteral("C");
        r.amount1 = line.debit || r.amount == 0.0 ? r.amount : -r.amount;
        r.shortNarration = line.shortNarration + head.longNarration;
        // Empty text, never a missing value: a missing narration matches no narration filter.
        if (r.shortNarration.isNull())
            r.shortNarration = QStringLiteral("");
        r.om6 = r.shortNarration;
        // A voucher of a single line has no other side.
        if (i == 0)
            r.ot5 = lines.size() > 1 ? lines.at(1).accountName : QString();
        else
            r.ot5 = lines.at(0).accountName;
        out.append(r);
    }
    return out;
}

std::optional<StoredVoucherHead> voucherHeadByKey(qint64 voucherId) {
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, TransactionType, SubType, VchNo, EntryDate, LongNarration, "
                                      "EditStamp, FinanceAmt, InterestAmt, Charges, InvoiceTypeName FROM Voucher "
                                      "WHERE VoucherID = ?"),
                       {voucherId});
    if (!q.next())
        return std::nullopt;
    const auto text = [&q](int i) {
        const QString s = q.value(i).toString();
        return s.isNull() ? QStringLiteral("") : s;
    };
    StoredVoucherHead h;
    h.voucherId = voucherId;
    h.transactionType = text(1);
    h.subType = text(2);
    h.vchNo = q.value(3).toDouble();
    h.entryDate = dateFromIso(q.value(4));
    h.longNarration = text(5);
    h.editStamp = q.value(6).toLongLong();
    h.financeAmt = q.value(7).toDouble();
    h.interestAmt = q.value(8).toDouble();
    h.charges = q.value(9).toDouble();
    h.invoiceTypeName = text(10);
    return h;
}

}  // namespace hv
