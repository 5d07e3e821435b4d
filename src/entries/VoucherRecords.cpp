#include "entries/VoucherRecords.h"

#include "platform/Db.h"

#include <QRegularExpression>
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

namespace {
// The text with the digits of every script as the digits 0-9 (Devanagari, full-width ...).
QString vrLatinDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.isDigit() && c.unicode() > 0x7f)
            if (const int d = c.digitValue(); d >= 0)
                c = QChar(u'0' + d);
    return out;
}
}  // namespace

QString chequeNumberKey(const QString& number) {
    QString out;
    out.reserve(number.size());
    for (const QChar c : vrLatinDigits(number))
        if (!c.isSpace())
            out += c;
    qsizetype zeros = 0;
    while (zeros + 1 < out.size() && out.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return out.mid(zeros).toCaseFolded();
}

namespace {
// The number typed after a cheque word in a line's own narration ("Chq 100503 rent", "Cheque No.
// 000451", "Cheque Number 451", "Chq No:- 451", "Ch No 451", "Ch. #451", "Cheq 451", "Chq/451"),
// else the number that is the whole of it ("100503"); digits of any script, blanks within the
// number ("Chq 100 503") kept for the key to drop; empty for none.
QString vrNarratedCheque(const QString& own) {
    static const QRegularExpression afterWord(
        QStringLiteral("(?<![\\p{L}\\p{N}])(?:cheque|cheq|chq|ch)(?!\\p{L})\\s*\\.?\\s*"
                       "(?:(?:number|no)(?!\\p{L})\\s*\\.?|#)?\\s*[:#.\\-/]*\\s*(\\p{Nd}(?:[\\p{Nd} ]*\\p{Nd})?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression whole(QStringLiteral("^\\p{Nd}(?:[\\p{Nd} ]*\\p{Nd})?$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = afterWord.match(own); m.hasMatch())
        return m.captured(1);
    return whole.match(own).hasMatch() ? own : QString();
}
}  // namespace

LineCheque lineChequeOf(const QString& chequeNo, const QString& storedNarration, const QString& longNarration) {
    LineCheque out;
    out.number = chequeNo.trimmed();
    // What the program added after the text for a case is none of the clerk's.
    QString stored = storedNarration;
    if (const qsizetype mark = stored.lastIndexOf(QLatin1String(kLineCaseNumberMark)); mark >= 0)
        stored.truncate(mark);
    QString own = lineNarrationOf(stored, longNarration);
    if (!longNarration.isEmpty() && !stored.endsWith(longNarration)) {
        const qsizetype at = stored.lastIndexOf(longNarration);
        if (at >= 0)
            own = stored.left(at) + stored.mid(at + longNarration.size());
    }
    out.own = vrTrimmedSeparators(own);
    out.key = chequeNumberKey(out.number.isEmpty() ? vrNarratedCheque(out.own) : out.number);
    return out;
}

QString LineCheque::named() const {
    if (!number.isEmpty())
        return QStringLiteral("cheque ") + number;
    return key.isEmpty() ? QString() : QLatin1Char('"') + own + QLatin1Char('"');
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
