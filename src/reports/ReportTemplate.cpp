/*
 * Turns the text of a report template into a ReportTemplate: page settings plus bands holding
 * cells whose text values are already split into literals and expressions. ReportTemplate::load
 * decodes the file and hands it to parse, which takes each line as a section heading, a name =
 * value setting or a cell. Cell lines go through tokenize and parseItem, and their values through
 * parseText and parseExpr. The current section, the current band and the default font carry over
 * from line to line, so [page] has to come before the bands. Any error in the text throws through
 * fail, so a caller gets a complete template or none.
 */
#include "reports/ReportTemplate.h"

#include "reports/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringDecoder>

#include <cmath>

namespace hv {

namespace {

// One word of a cell line: a bare name such as bold, or a name with a value such as x=5.
struct Token {
    QString key;
    QString value;
    // Tells a bare name from one with an empty value: flag() reads "bold" as yes but refuses
    // "bold=".
    bool hasValue = false;
};

// Being noreturn, it can end a function that returns a value, and the code after a failed check
// can rely on the check having held.
[[noreturn]] void fail(const QString& name, int line, const QString& what) {
    throw ReportError(ReportError::InvalidTemplate,
                      QStringLiteral("Report template %1, line %2: %3").arg(name).arg(line).arg(what));
}

// Removes a comment ("#" or ";" at the start of a word, outside quotes).
QString stripComment(const QString& line) {
    // An unclosed quote leaves this true to the end, so a later "#" stays in the line and the
    // value reader reports the missing quote.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // An escaped character is skipped, so \" inside a value does not end the quoted part and
        // expose a later "#" as a comment.
        if (c == QLatin1Char('\\') && quoted) {
            ++i;
            continue;
        }
        // The mark needs white space or the line start before it: "x=5 # left" is cut after "x=5
        // ", while "a#b" is kept whole.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('#') || c == QLatin1Char(';')) && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i);
    }
    return line;
}

// Reads a quoted value starting at line[i] == '"'; i ends after the closing quote.
QString readQuoted(const QString& line, qsizetype& i, const QString& name, int lineNo) {
    QString out;
    ++i;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            const QChar n = line.at(i + 1);
            out += n == QLatin1Char('n') ? QLatin1Char('\n') : n;
            i += 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++i;
            return out;
        }
        out += c;
        ++i;
    }
    fail(name, lineNo, QStringLiteral("a quoted value is not closed"));
}

// Splits a cell line into names and optional values. White space around "=" is allowed, so "x = 5"
// and "x=5" give the same token. A line that is not blank yields at least one token, which parse
// and parseItem rely on when they take the first.
QVector<Token> tokenize(const QString& line, const QString& name, int lineNo) {
    QVector<Token> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        Token t;
        while (i < n && !line.at(i).isSpace() && line.at(i) != QLatin1Char('='))
            t.key += line.at(i++);
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i < n && line.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < n && line.at(i).isSpace())
                ++i;
            t.hasValue = true;
            // Only a quoted value can hold white space. An unquoted one ends at the next space,
            // and one missing at the end of the line is left empty for the setting's own check to
            // judge.
            if (i < n && line.at(i) == QLatin1Char('"'))
                t.value = readQuoted(line, i, name, lineNo);
            else
                while (i < n && !line.at(i).isSpace())
                    t.value += line.at(i++);
        }
        // Reached when the word starts with "=", as in "text =5 =6", where the second "=" has no
        // name before it.
        if (t.key.isEmpty())
            fail(name, lineNo, QStringLiteral("a value without a name"));
        out.append(t);
    }
    return out;
}

// Reads a number that is zero or more. Refusing negatives also keeps -1 free as the mark in w and
// h for "to the band's edge". Settings that must be above zero, such as font sizes, test that
// themselves after the call.
double number(const QString& text, const QString& what, const QString& name, int lineNo) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    // toDouble takes "inf" and "nan" in any case and sign: no size or offset on a page
    if (!ok || !std::isfinite(v) || v < 0)
        fail(name, lineNo, QStringLiteral("%1 must be a number of millimetres, not '%2'").arg(what, text));
    return v;
}

// Shared by expressions and the by setting, so both accept the same names: a letter first, then
// letters, digits or underscores. The static object is built once and reused.
const QRegularExpression& columnName() {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return re;
}

// Parses what stands between the braces: a head, then formats separated by "|". For
// "sum(Amount)|0.00|blankzero" the result is kind Sum, column "amount", decimals 2 and blankZero
// set. The head is matched in any case, but the formats must be in lower case.
TemplateExpr parseExpr(const QString& body, const QString& name, int lineNo) {
    TemplateExpr e;
    const QStringList parts = body.split(QLatin1Char('|'));
    const QString head = parts.first().trimmed();
    static const QRegularExpression sumRe(QStringLiteral("^sum\\(\\s*([A-Za-z][A-Za-z0-9_]*)\\s*\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The keywords are tried before the column pattern, which would match them too. A column
    // called count, page or pages therefore cannot be read by its bare name, though sum(page) does
    // sum a column of that name. A bare "sum" is an ordinary column.
    const auto m = sumRe.match(head);
    if (m.hasMatch()) {
        e.kind = TemplateExpr::Sum;
        e.column = m.captured(1).toLower();
    } else if (head.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0) {
        e.kind = TemplateExpr::Count;
    } else if (head.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0) {
        e.kind = TemplateExpr::Page;
    } else if (head.compare(QLatin1String("pages"), Qt::CaseInsensitive) == 0) {
        e.kind = TemplateExpr::Pages;
    } else if (columnName().match(head).hasMatch()) {
        e.kind = TemplateExpr::Column;
        e.column = head.toLower();
    } else {
        fail(name, lineNo, QStringLiteral("'{%1}' names no column").arg(body));
    }
    // The zeros after the point are the number of decimals: "0" captures none and gives 0, "0.00"
    // captures two and gives 2.
    static const QRegularExpression fixedRe(QStringLiteral("^0(\\.(0+))?$"));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // Keeps the untrimmed part for pre: and post:, whose spaces matter: "pre:Rs. " keeps its
        // last space. In return these two must follow the "|" directly, since " pre:" with a space
        // in front is refused as unknown. Their text cannot contain "|", which has already split
        // it.
        const QString raw = parts.at(i);
        const QString f = raw.trimmed();
        const auto fm = fixedRe.match(f);
        if (fm.hasMatch())
            e.decimals = int(fm.captured(2).size());
        else if (f == QLatin1String("indian"))
            e.indian = true;
        else if (f == QLatin1String("date"))
            e.dateFormat = QStringLiteral("dd-MM-yyyy");
        else if (f == QLatin1String("shortdate"))
            e.dateFormat = QStringLiteral("dd-MMM-yy");
        else if (f == QLatin1String("blankzero"))
            e.blankZero = true;
        else if (f == QLatin1String("upper"))
            e.upper = true;
        else if (raw.startsWith(QLatin1String("pre:")))
            e.pre = raw.mid(4);
        else if (raw.startsWith(QLatin1String("post:")))
            e.post = raw.mid(5);
        else
            fail(name, lineNo, QStringLiteral("unknown format '%1'").arg(f));
    }
    return e;
}

// Splits a value into literal and expression pieces in reading order. "Page {page} of {pages}"
// gives four: "Page ", the page expression, " of " and the pages expression.
TemplateText parseText(const QString& text, const QString& name, int lineNo) {
    TemplateText t;
    QString literal;
    // Closes the literal collected so far. It has to run before an expression is appended, or the
    // pieces would be out of order, and it adds no empty pieces.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            TemplateText::Piece p;
            p.literal = literal;
            t.pieces.append(p);
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Doubled braces are tested before a single one, so "{{" gives a literal "{". "{{{x}}}"
        // becomes "{", the column x and "}". A lone "}" is kept as text.
        if (c == QLatin1Char('{') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
        } else if (c == QLatin1Char('}') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
            literal += c;
            ++i;
        } else if (c == QLatin1Char('{')) {
            // The first "}" ends the expression, so no format can contain one, not even in pre: or
            // post: text.
            const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
            if (end < 0)
                fail(name, lineNo, QStringLiteral("'{' without '}'"));
            flush();
            TemplateText::Piece p;
            p.isExpr = true;
            p.expr = parseExpr(text.mid(i + 1, end - i - 1), name, lineNo);
            t.pieces.append(p);
            i = end;
        } else {
            literal += c;
        }
    }
    flush();
    return t;
}

// Reads a yes/no setting. The bare name means yes, so "bold" equals "bold=yes", and "bold=no"
// turns off what the cell would otherwise have.
bool flag(const Token& t, const QString& name, int lineNo) {
    if (!t.hasValue)
        return true;
    const QString v = t.value.toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
        return false;
    fail(name, lineNo, QStringLiteral("%1 takes yes or no, not '%2'").arg(t.key, t.value));
}

// Builds one cell from its tokens: the first names the kind, the rest are settings in any order,
// and a repeated setting takes its last value. Settings left out keep the defaults of
// TemplateItem, and a text or image cell without a value is accepted with no pieces.
TemplateItem parseItem(const QVector<Token>& tokens, const ReportFont& font, const QString& name, int lineNo) {
    TemplateItem item;
    item.line = lineNo;
    // Starts from a copy of the page's default font, so font, size, bold and the like change this
    // cell alone.
    item.font = font;
    const QString kind = tokens.first().key.toLower();
    if (kind == QLatin1String("text"))
        item.kind = TemplateItem::Text;
    else if (kind == QLatin1String("line"))
        item.kind = TemplateItem::Line;
    else if (kind == QLatin1String("box"))
        item.kind = TemplateItem::Box;
    else if (kind == QLatin1String("image"))
        item.kind = TemplateItem::Image;
    else
        fail(name, lineNo, QStringLiteral("unknown cell '%1' (text, line, box or image)").arg(tokens.first().key));

    // These two gate the settings below. One that does not belong to the kind falls through to the
    // final else and is refused: "folder" on a text cell or "width" on an image fails instead of
    // being ignored.
    const bool text = item.kind == TemplateItem::Text;
    const bool image = item.kind == TemplateItem::Image;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token& t = tokens.at(i);
        const QString key = t.key.toLower();
        auto needValue = [&] {
            if (!t.hasValue)
                fail(name, lineNo, QStringLiteral("%1 needs a value (%1=...)").arg(t.key));
        };
        if (key == QLatin1String("x")) {
            needValue();
            item.x = number(t.value, key, name, lineNo);
        } else if (key == QLatin1String("y")) {
            needValue();
            item.y = number(t.value, key, name, lineNo);
        } else if (key == QLatin1String("w")) {
            needValue();
            item.w = number(t.value, key, name, lineNo);
        } else if (key == QLatin1String("h")) {
            needValue();
            item.h = number(t.value, key, name, lineNo);
        } else if (key == QLatin1String("width") && !image) {
            needValue();
            item.penWidth = number(t.value, key, name, lineNo);
        } else if (key == QLatin1String("value") && (text || image)) {
            needValue();
            item.value = parseText(t.value, name, lineNo);
        } else if (key == QLatin1String("folder") && image) {
            needValue();
            item.folder = t.value;
        } else if (key == QLatin1String("align") && text) {
            needValue();
            const QString a = t.value.toLower();
            if (a == QLatin1String("left"))
                item.align = Qt::AlignLeft;
            else if (a == QLatin1String("right"))
                item.align = Qt::AlignRight;
            else if (a == QLatin1String("center") || a == QLatin1String("centre"))
                item.align = Qt::AlignHCenter;
            else
                fail(name, lineNo, QStringLiteral("align takes left, right or center, not '%1'").arg(t.value));
        } else if (key == QLatin1String("font") && text) {
            needValue();
            item.font.family = t.value;
        } else if (key == QLatin1String("size") && text) {
            needValue();
            item.font.size = number(t.value, key, name, lineNo);
            if (item.font.size <= 0)
                fail(name, lineNo, QStringLiteral("size must be above 0"));
        } else if (key == QLatin1String("bold") && text) {
            item.font.bold = flag(t, name, lineNo);
        } else if (key == QLatin1String("italic") && text) {
            item.font.italic = flag(t, name, lineNo);
        } else if (key == QLatin1String("underline") && text) {
            item.font.underline = flag(t, name, lineNo);
        } else if (key == QLatin1String("wrap") && text) {
            item.wrap = flag(t, name, lineNo);
        } else if (key == QLatin1String("border") && text) {
            item.border = flag(t, name, lineNo);
        } else {
            fail(name, lineNo, QStringLiteral("'%1' is not a setting of a %2 cell").arg(t.key, kind));
        }
    }
    return item;
}

QPageSize parsePageSize(const QString& v, const QString& name, int lineNo) {
    const QString s = v.trimmed().toLower();
    if (s == QLatin1String("a4"))
        return QPageSize(QPageSize::A4);
    if (s == QLatin1String("a3"))
        return QPageSize(QPageSize::A3);
    if (s == QLatin1String("a5"))
        return QPageSize(QPageSize::A5);
    if (s == QLatin1String("letter"))
        return QPageSize(QPageSize::Letter);
    if (s == QLatin1String("legal"))
        return QPageSize(QPageSize::Legal);
    // A custom size such as "100x150" or "100 x 150.5", width first. The text is already in lower
    // case, so "100X150" matches too. The pattern lets zero through, so both sides are tested
    // separately.
    static const QRegularExpression re(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*x\\s*(\\d+(?:\\.\\d+)?)$"));
    const auto m = re.match(s);
    if (m.hasMatch() && m.captured(1).toDouble() > 0 && m.captured(2).toDouble() > 0)
        return QPageSize(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), QPageSize::Millimeter);
    fail(name, lineNo, QStringLiteral("size takes A4, A3, A5, Letter, Legal or WIDTHxHEIGHT in mm, not '%1'").arg(v));
}

// Lets a setting be quoted, for example to keep a "#" that would otherwise start a comment. Only
// white space may follow the closing quote. A value that does not begin with a quote is returned
// unchanged, backslashes included.
QString unquote(const QString& v, const QString& name, int lineNo) {
    if (v.startsWith(QLatin1Char('"'))) {
        qsizetype i = 0;
        const QString out = readQuoted(v, i, name, lineNo);
        if (!v.mid(i).trimmed().isEmpty())
            fail(name, lineNo, QStringLiteral("text after a quoted value"));
        return out;
    }
    return v;
}

// Returns the position of a section name given in lower case, or -1 when it is no band. The
// position is used as a BandKind and as the index into bands, so the names must stay in the order
// of that enum and number kBandCount.
int bandIndex(const QString& section) {
    static const char* const names[kBandCount] = {"page-header", "report-header", "column-header", "group-header",
                                                  "detail",      "group-footer",  "report-footer", "page-footer"};
    for (int i = 0; i < kBandCount; ++i)
        if (section == QLatin1String(names[i]))
            return i;
    return -1;
}

}  // namespace

// Sum and Column expressions are the ones that carry a column, so count, page and pages add
// nothing. A column read twice is listed twice.
QStringList TemplateText::columns() const {
    QStringList out;
    for (const Piece& p : pieces)
        if (p.isExpr && !p.expr.column.isEmpty())
            out << p.expr.column;
    return out;
}

// Looks for the {pages} total. A text with just {page} gives false.
bool TemplateText::usesPages() const {
    for (const Piece& p : pieces)
        if (p.isExpr && p.expr.kind == TemplateExpr::Pages)
            return true;
    return false;
}

// The size is stored as written and turned here: A4 in landscape gives 297 x 210 mm. A custom size
// is swapped as well, so "100x50" in landscape becomes 50 x 100.
QSizeF ReportTemplate::pageSizeMm() const {
    QSizeF s = pageSize.size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

QPageLayout ReportTemplate::pageLayout() const {
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Includes the grouping column even when no cell shows it, because the groups depend on it. Names
// were put in lower case during parsing, so "Amount" and "amount" count as one when duplicates are
// removed.
QStringList ReportTemplate::columns() const {
    QStringList out;
    if (!groupBy.isEmpty())
        out << groupBy;
    for (const TemplateBand& b : bands)
        for (const TemplateItem& it : b.items)
            out << it.value.columns();
    out.removeDuplicates();
    return out;
}

ReportTemplate ReportTemplate::load(const QString& path) {
    // Checked before opening so that a missing file is reported as FileNotFound and one that
    // exists but cannot be opened as FileAccess.
    const QFileInfo fi(path);
    if (!fi.exists())
        throw ReportError(ReportError::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::FileAccess,
                          QStringLiteral("The report template %1 cannot be read: %2").arg(path, f.errorString()));
    // The decoder drops a byte order mark at the start of the file. Left in, it would keep a
    // "[page]" on the first line from matching as a section.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(f.readAll());
    return parse(text, fi.fileName());
}

// A single pass over the lines that needs no file. Checks that concern one line fail on the spot,
// while those that combine several settings wait until the last line has been read.
ReportTemplate ReportTemplate::parse(const QString& text, const QString& name) {
    ReportTemplate t;
    t.name = name;
    static const QRegularExpression sectionRe(QStringLiteral("^\\[\\s*([A-Za-z-]+)\\s*\\]$"));
    static const QRegularExpression propRe(QStringLiteral("^([A-Za-z][A-Za-z-]*)\\s*=\\s*(.*)$"));
    enum { None, Page, Band } section = None;
    // Index of the band that settings and cells go to, meaningful only while section is Band.
    int band = -1;
    bool pageSeen = false;
    // Lines are cut before quotes are looked at, so a quoted value cannot run over two lines. A
    // line break in a text is written as \n.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        // Trimming also removes the "\r" of Windows line ends. Blank and comment lines are skipped
        // but still counted, so messages give the line number an editor shows.
        QString line = stripComment(lines.at(n)).trimmed();
        if (line.isEmpty())
            continue;
        if (const auto m = sectionRe.match(line); m.hasMatch()) {
            const QString s = m.captured(1).toLower();
            if (s == QLatin1String("page")) {
                if (pageSeen)
                    fail(name, lineNo, QStringLiteral("[page] is given twice"));
                // Each cell copies the default font when it is read. A [page] after a band would
                // leave the earlier cells with the old font.
                if (section == Band)
                    fail(name, lineNo, QStringLiteral("[page] comes before the bands"));
                pageSeen = true;
                section = Page;
            } else if ((band = bandIndex(s)) >= 0) {
                if (t.bands[size_t(band)].present)
                    fail(name, lineNo, QStringLiteral("[%1] is given twice").arg(s));
                t.bands[size_t(band)].present = true;
                section = Band;
            } else {
                fail(name, lineNo, QStringLiteral("unknown section [%1]").arg(m.captured(1)));
            }
            continue;
        }
        if (section == None)
            fail(name, lineNo, QStringLiteral("a line before the first [section]"));

        // A setting has "=" straight after its first word. "text x=5" has another word in between,
        // so it does not match and goes on to be read as a cell.
        if (const auto m = propRe.match(line); m.hasMatch()) {
            const QString key = m.captured(1).toLower();
            const QString value = unquote(m.captured(2).trimmed(), name, lineNo);
            if (section == Page) {
                if (key == QLatin1String("size")) {
                    t.pageSize = parsePageSize(value, name, lineNo);
                } else if (key == QLatin1String("orientation")) {
                    if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                        t.orientation = QPageLayout::Portrait;
                    else if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                        t.orientation = QPageLayout::Landscape;
                    else
                        fail(name, lineNo, QStringLiteral("orientation takes portrait or landscape, not '%1'").arg(value));
                } else if (key == QLatin1String("margins")) {
                    // One value serves all four sides: "10" gives 10 mm everywhere, while "5 10 15
                    // 20" sets left 5, top 10, right 15 and bottom 20.
                    const QStringList parts = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                    if (parts.size() != 1 && parts.size() != 4)
                        fail(name, lineNo, QStringLiteral("margins takes one value or four (left top right bottom)"));
                    QVector<double> v;
                    for (const QString& p : parts)
                        v << number(p, key, name, lineNo);
                    t.margins = parts.size() == 1 ? QMarginsF(v[0], v[0], v[0], v[0]) : QMarginsF(v[0], v[1], v[2], v[3]);
                } else if (key == QLatin1String("font")) {
                    t.font.family = value;
                } else if (key == QLatin1String("font-size")) {
                    t.font.size = number(value, key, name, lineNo);
                    if (t.font.size <= 0)
                        fail(name, lineNo, QStringLiteral("font-size must be above 0"));
                } else {
                    fail(name, lineNo, QStringLiteral("unknown page setting '%1'").arg(m.captured(1)));
                }
            } else {
                // The section is Band here, as the other two cases have been dealt with, so band
                // is a valid index.
                TemplateBand& b = t.bands[size_t(band)];
                if (key == QLatin1String("height")) {
                    b.height = number(value, key, name, lineNo);
                } else if (key == QLatin1String("by") && band == int(BandKind::GroupHeader)) {
                    if (!columnName().match(value).hasMatch())
                        fail(name, lineNo, QStringLiteral("by takes a column name, not '%1'").arg(value));
                    t.groupBy = value.toLower();
                } else {
                    fail(name, lineNo, QStringLiteral("unknown band setting '%1'").arg(m.captured(1)));
                }
            }
            continue;
        }
        if (section == Page)
            fail(name, lineNo, QStringLiteral("[page] holds settings only (name = value)"));
        // Catches first words the setting pattern does not cover, such as "box2=5" with its digit:
        // it reaches the tokenizer and is refused for having a value.
        const QVector<Token> tokens = tokenize(line, name, lineNo);
        if (tokens.first().hasValue)
            fail(name, lineNo, QStringLiteral("a cell starts with its kind (text, line, box or image)"));
        t.bands[size_t(band)].items.append(parseItem(tokens, t.font, name, lineNo));
    }
    // The by setting is accepted in [group-header] alone, so a [group-footer] without a
    // [group-header] is refused here too.
    const bool groupBands = t.band(BandKind::GroupHeader).present || t.band(BandKind::GroupFooter).present;
    if (groupBands && t.groupBy.isEmpty())
        fail(name, lines.size(), QStringLiteral("[group-header] needs by = <column>"));
    const QSizeF page = t.pageSizeMm();
    if (t.margins.left() + t.margins.right() >= page.width() || t.margins.top() + t.margins.bottom() >= page.height())
        fail(name, 1, QStringLiteral("the margins leave no room on the page"));
    return t;
}

}  // namespace hv
