#include "entries/VoucherRecords.h"

#include "platform/Db.h"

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

}  // namespace hv
