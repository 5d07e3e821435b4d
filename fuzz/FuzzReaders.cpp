/*
 * Feeds arbitrary bytes to the parsers of typed amounts, typed dates, calculator expressions,
 * report templates, workbooks and web answers, and tests properties of the result instead of fixed
 * expected values. Each reader turns its bytes into the text or file its parser takes, and returns
 * a message at the first failure or an empty string at the end. The readers keep nothing in memory
 * between calls. New inputs come from mutate, whose caller holds the state of the random stream.
 */
#include "fuzz/FuzzReaders.h"

#include "app/TypedDate.h"
#include "messaging/MobileReceipts.h"
#include "messaging/WebService.h"
#include "platform/Amount.h"
#include "platform/Xlsx.h"
#include "platform/XlsxReader.h"
#include "reports/ReportError.h"
#include "reports/ReportTemplate.h"
#include "shell/CalcEngine.h"

#include <QDateTime>
#include <QFile>

#include <exception>

namespace hv::fuzz {

namespace {

std::string fzText(const QString& s) { return s.toStdString(); }

// A little-endian number from the front of the input, taking the bytes it reads.
quint32 fzTake(QByteArray& data, int bytes) {
    // Input that runs out leaves the remaining high bytes zero, so a short input still gives a
    // number: the bytes 34 12 (hex) give 0x1234, 34 alone gives 0x34.
    quint32 v = 0;
    for (int i = 0; i < bytes && !data.isEmpty(); ++i) {
        v |= quint32(quint8(data.at(0))) << (8 * i);
        data.remove(0, 1);
    }
    return v;
}

quint64 fzNext(quint64& state) {
    // splitmix64: the same stream for the same seed on every machine
    quint64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::string amountReader(const QByteArray& data) {
    const QString text = QString::fromUtf8(data);
    for (const bool emptyIsZero : {true, false}) {
        const std::optional<Amount> a = Amount::fromTyped(text, emptyIsZero);
        if (!a)
            continue;
        if (!a->isWithinBound())
            return "accepted beyond the bound: " + fzText(text);
        for (const QString& shown : {a->format00(), a->indian(), (-*a).format00(), (-*a).indian()}) {
            const std::optional<Amount> back = Amount::fromTyped(shown);
            // The four forms show the value and its negation, so the expected amount follows the
            // sign shown: for -5, "-5.00" must read back as -5 and "5.00" as 5.
            const Amount want = shown.startsWith(QLatin1Char('-')) == (a->sign() < 0) ? *a : -*a;
            if (!back || *back != want)
                return "\"" + fzText(shown) + "\" does not read back (typed \"" + fzText(text) + "\")";
        }
    }
    return {};
}

std::string typedDateReader(const QByteArray& input) {
    QByteArray data = input;
    // The settings are taken from the front in a fixed order, 10 bytes or 8 when both limits are
    // the same day, and the rest is the typed text. Reordering these calls changes what a stored
    // input means.
    const int ruleNo = int(fzTake(data, 1) % 4);
    const YearRule rule = ruleNo == 0   ? YearRule::ShortText
                          : ruleNo == 1 ? YearRule::ReplaceYear
                          : ruleNo == 2 ? YearRule::FromBox
                                        : YearRule::ToBox;
    const QDate base(2000, 1, 1);
    const QDate minimum = base.addDays(fzTake(data, 2) % 20000);
    const QDate maximum = minimum.addDays(fzTake(data, 2) % 1500);
    // The span counts both ends, so the picker starts within its limits: limits 10 days apart give
    // offsets 0 to 10. With equal limits no bytes are taken.
    const QDate picker = minimum.addDays(minimum.daysTo(maximum) ? fzTake(data, 2) % (minimum.daysTo(maximum) + 1) : 0);
    const int fyStart = 2000 + int(fzTake(data, 1) % 60);
    const QDate today = base.addDays(fzTake(data, 2) % 20000);
    const QString typed = QString::fromUtf8(data);
    const TypedDateResult r = completeTypedDate(typed, rule, minimum, maximum, picker, fyStart, fyStart + 1, today);
    if (!r.valid)
        return {};
    if (!r.date.isValid())
        return "accepted without a date: " + fzText(typed);
    if (!QDate::fromString(r.boxText, QStringLiteral("dd-MM-yyyy")).isValid())
        return "accepted with box text \"" + fzText(r.boxText) + "\": " + fzText(typed);
    if (r.pickerDate != picker && (r.pickerDate < minimum || r.pickerDate > maximum))
        return "picker moved outside its limits: " + fzText(typed);
    return {};
}

std::string calculator(const QByteArray& data) {
    const QString expression = QString::fromUtf8(data.left(512));
    // Both evaluations get the same fixed time, so the time passed in cannot be why two answers
    // differ.
    const QDateTime now(QDate(2026, 4, 1), QTime(10, 30));
    const calc::Result first = calc::Evaluate(expression, now);
    const calc::Result again = calc::Evaluate(expression, now);
    if (first.ok != again.ok || first.text != again.text || first.errorNumber != again.errorNumber)
        return "two answers for: " + fzText(expression);
    if (first.ok && first.errorNumber != 0)
        return "a value with an error number for: " + fzText(expression);
    if (!first.ok && first.errorNumber == 0)
        return "an error without a number for: " + fzText(expression);
    return {};
}

std::string reportTemplate(const QByteArray& data) {
    try {
        // columns and pageLayout are called for what they may throw: a ReportError from them is as
        // acceptable as one from parse, any other std::exception is a failure.
        const ReportTemplate t = ReportTemplate::parse(QString::fromUtf8(data), QStringLiteral("fuzz.rpt"));
        (void)t.columns();
        (void)t.pageLayout();
        if (t.pageSizeMm().isEmpty())
            return "a template without a page";
    } catch (const ReportError&) {
    } catch (const std::exception& e) {
        return std::string("a foreign exception: ") + e.what();
    }
    return {};
}

std::string xlsxReader(const QByteArray& data, const QString& scratchPath) {
    QFile f(scratchPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        return "the scratch file cannot be written";
    // Closing writes out what QFile still buffers; the reader opens the file by its path and could
    // otherwise find it cut short.
    f.close();
    try {
        const XlsxSheet sheet = readFirstSheet(scratchPath);
        if (sheet.usedRows() < 0 || sheet.usedColumns() < 0)
            return "a sheet of negative size";
        // The caps keep a sheet with a huge used range from stalling the run. The loops also ask
        // for index 0 and one past the last, so a sheet of 3 used rows is asked for rows 0 to 4.
        const int rows = std::min(sheet.usedRows(), 2000);
        const int cols = std::min(sheet.usedColumns(), 64);
        for (int r = 0; r <= rows + 1; ++r)
            for (int c = 0; c <= cols + 1; ++c)
                (void)sheet.cell(r, c).toText();
    } catch (const XlsxError&) {
    } catch (const std::exception& e) {
        return std::string("a foreign exception: ") + e.what();
    }
    return {};
}

std::string webAnswer(const QByteArray& data) {
    const QString text = QString::fromUtf8(data);
    try {
        const auto list = WebService::readList(text);
        // A null answer must come back as a list that is present and empty; no list at all fails
        // just as a list with rows does.
        if (WebService::isNullAnswer(text) && (!list || !list->isEmpty()))
            return "\"null\" is not an empty list";
        if (list)
            for (const QJsonObject& o : *list)
                for (const QString& key : o.keys()) {
                    (void)WebService::text(o, key);
                    (void)WebService::number(o, key);
                }
        if (const auto record = WebService::readSingleRecord(text))
            for (const QString& key : record->keys())
                (void)WebService::text(*record, key);
        if (const auto receipts = MobileReceipts::parse(text)) {
            (void)MobileReceipts::totals(*receipts);
            for (const MobileReceipt& r : *receipts) {
                (void)MobileReceipts::readDate(r.entryDate);
                (void)MobileReceipts::shownDate(r.entryDate);
            }
        }
    } catch (const std::exception& e) {
        return std::string("an exception: ") + e.what();
    }
    return {};
}

// Applies one to four edits, each on the result of the one before. Every draw moves state on, so
// further calls give fresh inputs, and starting again from the same state and seed repeats them.
QByteArray mutate(const QByteArray& seed, quint64& state) {
    QByteArray out = seed;
    const int steps = 1 + int(fzNext(state) % 4);
    static const char* const tokens[] = {"-", ",", ".", "'", "\"", "0", "9", "99999999999", "e", "\n", "<", ">", "&",
                                         "/", "29-02", "31", "Mod", "^", "(", ")", "\\", "%", " ", "\xC2\xA0", "\xFF"};
    for (int s = 0; s < steps; ++s) {
        const quint64 r = fzNext(state);
        // The position may equal the size, so an insert can also append; overwriting a byte
        // therefore clamps it to the last one.
        const int at = out.isEmpty() ? 0 : int((r >> 8) % quint64(out.size() + 1));
        switch (r % 6) {
        case 0:  // flip a byte
            if (!out.isEmpty())
                out[std::min<int>(at, out.size() - 1)] = char(fzNext(state));
            break;
        case 1:  // insert a token
            out.insert(at, tokens[fzNext(state) % (sizeof tokens / sizeof *tokens)]);
            break;
        case 2:  // cut a run
            out.remove(at, int(fzNext(state) % 8));
            break;
        case 3:  // repeat a run
            // The size check stops repeats from growing an input that has reached 4096 bytes. For
            // example, "abcdef" with position 2 and length 3 becomes "abcdecdef".
            if (!out.isEmpty() && out.size() < 4096) {
                const int len = 1 + int(fzNext(state) % 16);
                out.insert(at, out.mid(at, len));
            }
            break;
        case 4:  // a random byte inserted
            out.insert(at, char(fzNext(state)));
            break;
        default:  // cut the tail
            out.truncate(at);
            break;
        }
    }
    return out;
}

}  // namespace hv::fuzz
