// Amounts in words with the Indian grouping: crores, lakhs, thousands, hundreds, then the paise.
#include "platform/Format.h"

#include <limits>

namespace hv {

namespace {

// The digit minus one is the index, so zero has no word here and callers must handle it first.
const char* const kWordsDigits[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
const char* const kWordsTeens[] = {"Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                   "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit minus two. Each word ends with its own blank, so a unit word can be
// joined straight on.
const char* const kWordsTens[] = {"Twenty ", "Thirty ", "Fourty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};

constexpr qint64 kWordsCrore = 10000000;
constexpr qint64 kWordsLakh = 100000;

// -1 also covers the null QChar that stands for a missing second digit.
int wordsDigitValue(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : -1; }

// The crore, lakh and rest words of a whole number of rupees, each finished with its place word;
// empty for 0. A crore count of four digits or more is itself put in words by these groups.
QString wordsOfRupees(qint64 r) {
    // 12356789 splits into c = 1, l = 23 and t = 56789, which read One Crore, Twenty Three Lakhs
    // and Fifty Six Thousand Seven Hundred Eighty Nine.
    const qint64 c = r / kWordsCrore;
    const qint64 l = (r - c * kWordsCrore) / kWordsLakh;
    const qint64 t = r - c * kWordsCrore - l * kWordsLakh;

    // HundredsInWords keeps just the last three digits, so a count of 1000 crores or more must go
    // through the groups again. The count shrinks ten million times a call, which ends the
    // recursion.
    QString w1 = c >= 1000 ? wordsOfRupees(c) : HundredsInWords(QString::number(c));
    QString w2 = HundredsInWords(QString::number(l));
    QString w3 = HundredsInWords(QString::number(t % 1000));
    if (t > 999) {
        const QString thousands = HundredsInWords(QString::number(t / 1000));
        if (!thousands.isEmpty())
            w3 = thousands + QStringLiteral(" Thousand ") + w3;
    }

    // The exact match holds for a count of 1 alone: HundredsInWords puts no blank after a unit
    // word, and 21 gives "Twenty One".
    if (w1 == QLatin1String("One"))
        w1 = QStringLiteral(" One Crore ");
    else if (!w1.isEmpty())
        w1 += QStringLiteral(" Crores ");
    if (w2 == QLatin1String("One"))
        w2 = QStringLiteral(" One Lakh ");
    else if (!w2.isEmpty())
        w2 += QStringLiteral(" Lakhs ");
    if (w3 == QLatin1String("One"))
        w3 = QStringLiteral("One ");
    return w1 + w2 + w3;
}

}  // namespace

// Zero and a character that is no digit both give an empty text, so they add nothing to a longer
// phrase.
QString DigitInWords(QChar digit) {
    const int v = wordsDigitValue(digit);
    return v >= 1 ? QString::fromLatin1(kWordsDigits[v - 1]) : QString();
}

QString TensInWords(const QString& text) {
    const int first = text.isEmpty() ? -1 : wordsDigitValue(text.at(0));
    const QChar second = text.size() > 1 ? text.at(1) : QChar();
    // A teen uses up both digits. With the second one missing or no digit, the result is Ten.
    if (first == 1) {
        const int unit = wordsDigitValue(second);
        return QString::fromLatin1(kWordsTeens[unit < 0 ? 0 : unit]);
    }
    QString out;
    if (first >= 2)
        out = QString::fromLatin1(kWordsTens[first - 2]);
    return out + DigitInWords(second);
}

QString HundredsInWords(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // Zero gives no words, which lets wordsOfRupees drop an empty group together with its place
    // word.
    if (!ok || v == 0)
        return QString();
    // Padding makes the three positions fixed: "7" becomes "007", so the hundreds and tens tests
    // below see zeros.
    const QString t = (QStringLiteral("000") + text.trimmed()).right(3);
    QString out;
    if (t.at(0) != QLatin1Char('0'))
        out = DigitInWords(t.at(0)) + QStringLiteral(" Hundred ");
    if (t.at(1) != QLatin1Char('0'))
        out += TensInWords(t.mid(1, 2));
    else
        out += DigitInWords(t.at(2));
    return out;
}

QString AmountInWords(double amount, bool /*flag*/) {
    QString text = plainNumber(amount);
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("Minus ");
        text.remove(0, 1);
    }

    // The paise are the first two decimals, one decimal standing for tens ("5" reads 50).
    QString paise;
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // Decimals past the second are cut off, not rounded. "1234.5" gives p = "50" and the word
        // Fifty, while "00" gives an empty text and so the ending without paise.
        QString p = text.mid(point + 1, 2);
        if (p.size() == 1)
            p += QLatin1Char('0');
        paise = TensInWords(p);
        text.truncate(point);
    }

    // An empty rupee part (an amount below one rupee) counts as none.
    qint64 rupees = 0;
    if (!text.isEmpty()) {
        bool ok = false;
        rupees = text.toLongLong(&ok);
        // The whole part does not fit 64 bits or is not made of plain digits.
        if (!ok)
            throw AmountOverflow();
    }

    QString words = wordsOfRupees(rupees);
    if (words.isEmpty())
        words = QStringLiteral("Zero ");

    QString ending;
    if (paise.isEmpty())
        ending = QStringLiteral(" Only ");
    else if (paise == QLatin1String("One"))
        ending = QStringLiteral(" &  One Only ");
    else
        ending = QStringLiteral(" & ") + paise + QStringLiteral(" Paise Only ");
    return sign + words + ending;
}

QString AmountInWords(const QString& amount, bool flag) {
    // A text that cannot be read as a number is reported with the text itself; it is not taken as
    // zero.
    const std::optional<double> v = toNumber(amount, true);
    if (!v)
        throw NumberError(amount);
    return AmountInWords(*v, flag);
}

}  // namespace hv
