#include "entries/VoucherRecords.h"

namespace hv {

QVector<VoucherLine> journalLines(const VoucherHead& head, const QVector<VoucherLine>& lines) {
    QVector<VoucherLine> out;
    out.reserve(lines.size());
    const QString longNarration = head.longNarration.value_or(QString());
    for (int i = 0; i < lines.size(); ++i) {
        VoucherLine r = lines.at(i);
        QString narration = r.shortNarration.value_or(QString()) + longNarration;
        // Empty text, never a missing value: a missing narration matches no narration filter.
        if (narration.isNull())
            narration = QStringLiteral("");
        r.shortNarration = narration;
        r.narration = narration;
        // A voucher of a single line has no other side.
        if (i == 0)
            r.otherSide = lines.size() > 1 ? lines.at(1).accountName : QString();
        else
            r.otherSide = lines.at(0).accountName;
        r.userId = head.userId.value_or(0);
        r.userName = head.userName;
        out.append(r);
    }
    return out;
}

}  // namespace hv
