#include "entries/VoucherRecords.h"

#include "platform/Db.h"

#include <QSqlQuery>

namespace hv {

QVector<VoucherLine> journalLines(const VoucherHead& head, const QVector<VoucherLine>& lines) {
    QVector<VoucherLine> out;
    out.reserve(lines.size());
    const QString longNarration = head.longNarration.value_or(QString());
    for (int i = 0; i < lines.size(); ++i) {
        VoucherLine r = lines.at(i);
        QString narration = joinedLineNarration(r.shortNarration.value_or(QString()), longNarration);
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

QString joinedLineNarration(const QString& own, const QString& longNarration) {
    if (own.isEmpty() || longNarration.isEmpty())
        return own + longNarration;
    const QChar last = own.back();
    if (last.isSpace())
        return own + longNarration;
    if (last.isPunct() && !QStringLiteral(")]}\"'").contains(last))
        return own + QLatin1Char(' ') + longNarration;
    return own + QLatin1String(kLineNarrationSeparator) + longNarration;
}

QString lineNarrationOf(const QString& stored, const QString& longNarration) {
    if (longNarration.isEmpty() || !stored.endsWith(longNarration))
        return stored;
    const QString own = stored.left(stored.size() - longNarration.size());
    const QLatin1String separator(kLineNarrationSeparator);
    return own.endsWith(separator) ? own.chopped(separator.size()) : own;
}

namespace {
// A text without the blanks and separators at its ends.
QString vrTrimmedSeparators(const QString& text) {
    const auto separator = [](QChar c) { return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':'); };
    qsizetype from = 0, to = text.size();
    while (from < to && separator(text.at(from)))
        ++from;
    while (to > from && separator(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}
}  // namespace

LineCheque lineChequeOf(const QString& chequeNo, const QString& storedNarration, const QString& longNarration) {
    LineCheque out;
    out.number = chequeNo.trimmed();
    QString own = lineNarrationOf(storedNarration, longNarration);
    if (!longNarration.isEmpty() && !storedNarration.endsWith(longNarration)) {
        const qsizetype at = storedNarration.lastIndexOf(longNarration);
        if (at >= 0)
            own = storedNarration.left(at) + storedNarration.mid(at + longNarration.size());
    }
    out.own = vrTrimmedSeparators(own);
    return out;
}

QString LineCheque::key() const { return (number.isEmpty() ? own : number).simplified().toCaseFolded(); }

QString LineCheque::named() const {
    if (!number.isEmpty())
        return QStringLiteral("cheque ") + number;
    return own.isEmpty() ? QString() : QLatin1Char('"') + own + QLatin1Char('"');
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
    h.financeAmt = Amount::fromStored(q.value(7));
    h.interestAmt = Amount::fromStored(q.value(8));
    h.charges = Amount::fromStored(q.value(9));
    h.invoiceTypeName = text(10);
    return h;
}

}  // namespace hv
