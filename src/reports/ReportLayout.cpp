#include "reports/ReportLayout.h"

#include "platform/Format.h"
#include "platform/Home.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace hv {

namespace {

// Text is measured on one fixed high-resolution surface, so that a report breaks its lines
// the same way on the screen, the printer and in a PDF.
constexpr double kMeasureDpi = 1200.0;
constexpr double kMmPerDot = 25.4 / kMeasureDpi;
constexpr double kPad = 0.6;  // mm of room inside a text cell, left and right
const QChar kPagesMark(0xFDD0);  // stands for {pages} until the page count is known

const QImage& measureDevice() {
    static const QImage img = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return i;
    }();
    return img;
}

QFont makeFont(const ReportFont& rf) {
    QFont f(rf.family);
    f.setPointSizeF(rf.size);
    f.setBold(rf.bold);
    f.setItalic(rf.italic);
    f.setUnderline(rf.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The measures of a font on the measuring surface, made once per font: a report's cells use a
// handful, and the sizes a cell is shrunk to are not kept.
QFontMetricsF metricsOf(const QFont& f) {
    constexpr size_t kKept = 32;
    static std::vector<std::pair<QFont, QFontMetricsF>> made;
    for (const auto& m : made)
        if (m.first == f)
            return m.second;
    QFontMetricsF metrics(f, &measureDevice());
    if (made.size() < kKept)
        made.emplace_back(f, metrics);
    return metrics;
}

double lineHeightMm(const QFont& f) { return metricsOf(f).lineSpacing() * kMmPerDot; }

double textWidthMm(const QString& text, const QFont& f) { return metricsOf(f).horizontalAdvance(text) * kMmPerDot; }

// The font size at which one line of text fits widthMm: the font's own size when it fits,
// otherwise a smaller one (an amount is never cut at the edge of its cell).
double fittingFontSize(const QString& text, const ReportFont& font, double widthMm) {
    constexpr double kSmallest = 0.5;  // points
    constexpr double kRoom = 0.95;     // the other devices measure a little wider (a screen at a small size, up to some per cent)
    ReportFont f = font;
    if (text.isEmpty() || widthMm <= 0)
        return f.size;
    for (int i = 0; i < 20 && f.size > kSmallest; ++i) {
        const double wide = textWidthMm(text, makeFont(f));
        if (wide <= widthMm * kRoom)
            break;
        f.size = std::max(kSmallest, std::min(f.size - 0.1, f.size * widthMm * kRoom / wide));
    }
    return f.size;
}

QString normalizeBreaks(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// True when a text item shows one field as it is ("{t1}"): its blanks at the start are the
// field's own (an indented account name keeps its indent on paper as on the screen); a text put
// together from several parts loses the blanks an empty part leaves at its start.
bool showsOneField(const TemplateText& value) {
    return value.pieces.size() == 1 && value.pieces.first().isExpr && value.pieces.first().expr.pre.isEmpty();
}

// The text without the blanks at its end.
QString chopTrailingBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    s.truncate(n);
    return s;
}

QStringList wrapText(const QString& text, const QFont& font, double widthMm) {
    QStringList out;
    const double widthDots = std::max(1.0, widthMm / kMmPerDot);
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        // a paragraph narrower than the cell is one line, which keeps its indent
        if (metricsOf(font).horizontalAdvance(para) <= widthDots) {
            out << chopTrailingBlanks(para);
            continue;
        }
        QTextLayout tl(para, font, &measureDevice());
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(opt);
        tl.beginLayout();
        while (true) {
            QTextLine line = tl.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(widthDots);
            // a paragraph's first line keeps its indent; a wrapped line starts at its first letter
            const QString piece = para.mid(line.textStart(), line.textLength());
            out << (line.textStart() == 0 ? chopTrailingBlanks(piece) : piece.trimmed());
        }
        tl.endLayout();
    }
    return out;
}

bool numberOf(const QVariant& v, double* out) {
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        *out = v.toDouble();
        return true;
    default: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            *out = d;
        return ok;
    }
    }
}

QDate dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = parseDate(s);
    return d;
}

struct Ctx {
    const ReportRows* rows = nullptr;
    int row = -1;                      // the row of the band, -1 for none
    const QVector<int>* scope = nullptr;  // rows that sum() and count add up
    int page = 0;
};

QVariant valueOf(const Ctx& c, const QString& column) {
    return c.row >= 0 && c.row < c.rows->size() ? c.rows->value(c.row, column) : QVariant();
}

QString resolve(const TemplateText& t, const Ctx& c) {
    QString out;
    for (const TemplateText::Piece& p : t.pieces) {
        if (!p.isExpr) {
            out += p.literal;
            continue;
        }
        const TemplateExpr& e = p.expr;
        switch (e.kind) {
        case TemplateExpr::Column:
            out += FormatReportValue(valueOf(c, e.column), e);
            break;
        case TemplateExpr::Sum: {
            double sum = 0;
            for (int r : *c.scope) {
                double d = 0;
                if (numberOf(c.rows->value(r, e.column), &d))
                    sum += d;
            }
            out += FormatReportValue(sum, e);
            break;
        }
        case TemplateExpr::Count:
            out += FormatReportValue(int(c.scope->size()), e);
            break;
        case TemplateExpr::Page:
            out += FormatReportValue(c.page, e);
            break;
        case TemplateExpr::Pages:
            out += kPagesMark;
            break;
        }
    }
    return out;
}

struct BuiltBand {
    QVector<LaidItem> items;  // rects relative to the band's top-left corner
    double height = 0;
};

// Builds a band's cells for the context. With heightOnly the band's height alone is worked out:
// the cells that cannot grow are not resolved, measured or kept.
BuiltBand buildBand(const TemplateBand& b, BandKind kind, const Ctx& c, double contentWidth, bool heightOnly = false) {
    BuiltBand out;
    out.height = b.height;
    for (const TemplateItem& it : b.items) {
        LaidItem li;
        li.kind = it.kind;
        li.band = kind;
        li.row = c.row;
        li.penWidth = it.penWidth;
        const double x = it.x;
        double w = it.w >= 0 ? it.w : std::max(0.0, contentWidth - x);
        double h = it.h >= 0 ? it.h : std::max(0.0, b.height - it.y);
        if (heightOnly) {
            if (it.kind == TemplateItem::Text) {
                const QFont f = makeFont(it.font);
                const double lh = lineHeightMm(f);
                if (it.wrap) {
                    const double pad = std::max(0.0, (h - lh) / 2);
                    const int lines = int(wrapText(normalizeBreaks(resolve(it.value, c)), f, w - 2 * kPad).size());
                    h = std::max(h, 2 * pad + lines * lh);
                } else {
                    h = std::max(h, lh);
                }
            } else if (it.kind == TemplateItem::Line && it.h < 0) {
                h = 0;
            }
            out.height = std::max(out.height, it.y + h);
            continue;
        }
        switch (it.kind) {
        case TemplateItem::Text: {
            li.font = it.font;
            li.align = it.align;
            li.border = it.border;
            const QFont f = makeFont(it.font);
            li.lineHeight = lineHeightMm(f);
            li.text = normalizeBreaks(resolve(it.value, c));
            // the first line sits where a single line would be centred in the cell, so that a
            // wrapped cell starts level with the cells beside it
            li.topPad = std::max(0.0, (h - li.lineHeight) / 2);
            if (it.wrap) {
                li.lines = wrapText(li.text, f, w - 2 * kPad);
                if (!showsOneField(it.value) && !li.lines.isEmpty())
                    li.lines.first() = li.lines.first().trimmed();
                h = std::max(h, 2 * li.topPad + li.lines.size() * li.lineHeight);
            } else {
                li.text.replace(QLatin1Char('\n'), QLatin1Char(' '));
                li.text = showsOneField(it.value) ? chopTrailingBlanks(li.text) : li.text.trimmed();
                li.lines = QStringList{li.text};
                h = std::max(h, li.lineHeight);
                // one line that does not fit is drawn smaller, whole (the line keeps its height)
                li.font.size = fittingFontSize(li.text, it.font, w - 2 * kPad);
            }
            break;
        }
        case TemplateItem::Line:
            if (it.w < 0 && it.h >= 0)
                w = 0;  // a vertical line
            if (it.h < 0)
                h = 0;
            break;
        case TemplateItem::Box:
            break;
        case TemplateItem::Image: {
            const QString name = resolve(it.value, c).trimmed();
            if (!name.isEmpty()) {
                if (QFileInfo(name).isAbsolute())
                    li.imagePath = name;
                else
                    li.imagePath = Home::path(it.folder.isEmpty() ? name : it.folder + QLatin1Char('/') + name);
                li.text = name;
            }
            break;
        }
        }
        li.rect = QRectF(x, it.y, w, h);
        out.height = std::max(out.height, it.y + h);
        out.items.append(li);
    }
    return out;
}

}  // namespace

QString FormatReportValue(const QVariant& value, const TemplateExpr& e) {
    QString s;
    double num = 0;
    const bool wantsNumber = e.decimals >= 0 || e.indian || e.blankZero;
    const bool numeric = numberOf(value, &num);
    if (!e.dateFormat.isEmpty()) {
        const QDate d = value.isNull() ? QDate() : dateOf(value);
        s = d.isValid() ? (e.dateFormat == QLatin1String("dd-MMM-yy") ? formatDateShort(d) : formatDate(d))
                        : (value.isNull() ? QString() : value.toString());
    } else if (numeric && (wantsNumber || value.typeId() != QMetaType::QString)) {
        const int decimals = e.indian ? 2 : e.decimals;
        if (e.blankZero && (decimals >= 0 ? formatFixed(num, decimals).remove(QLatin1Char('-')).toDouble() == 0
                                          : num == 0))
            return QString();
        if (e.indian)
            s = FormatIndianAmount(num);
        else if (e.decimals >= 0)
            s = formatFixed(num, e.decimals);
        else
            s = plainNumber(num);
    } else {
        s = value.isNull() ? QString() : value.toString();
        if (e.blankZero && s.trimmed().isEmpty())
            return QString();
    }
    if (e.upper)
        s = s.toUpper();
    if (!s.isEmpty())
        s = e.pre + s + e.post;
    return s;
}

QVector<int> ReportLayout::detailRows() const {
    QVector<int> out;
    for (const LaidPage& p : pages)
        for (int r : p.detailRows)
            out << r;
    return out;
}

QStringList ReportLayout::texts(int page) const {
    QStringList out;
    for (int i = 0; i < pages.size(); ++i) {
        if (page >= 0 && i != page)
            continue;
        for (const LaidItem& it : pages.at(i).items)
            if (it.kind == TemplateItem::Text)
                out << it.text;
    }
    return out;
}

QVector<const LaidItem*> ReportLayout::items(BandKind band) const {
    QVector<const LaidItem*> out;
    for (const LaidPage& p : pages)
        for (const LaidItem& it : p.items)
            if (it.band == band)
                out << &it;
    return out;
}

ReportRows::ReportRows(const QStringList& columns) : m_columns(columns.size()) {
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns.at(i), i);
}

ReportRows ReportRows::fromMaps(const QVector<QVariantMap>& rows) {
    QStringList columns;
    for (const QVariantMap& r : rows)
        for (auto it = r.constBegin(); it != r.constEnd(); ++it)
            if (!columns.contains(it.key()))
                columns << it.key();
    ReportRows out(columns);
    QVector<QVariant> values(columns.size());
    for (const QVariantMap& r : rows) {
        for (int i = 0; i < columns.size(); ++i)
            values[i] = r.value(columns.at(i));
        out.append(values);
    }
    return out;
}

void ReportRows::append(const QVector<QVariant>& values) {
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant& v = values.value(i);
        const Column& c = m_columns.at(i);
        if (!c.cells.isEmpty()) {
            const QVariant last = valueOf(c, c.cells.last());
            if (last.typeId() == v.typeId() && last == v)
                continue;
        }
        setCell(i, v);
    }
    ++m_rows;
}

void ReportRows::setRun(int column, const Cell& cell) {
    Column& c = m_columns[column];
    if (!c.starts.isEmpty() && c.starts.last() == m_rows) {
        c.cells.last() = cell;
        return;
    }
    c.starts << m_rows;
    c.cells << cell;
}

void ReportRows::setCell(int column, const QVariant& value) {
    Cell cell;
    if (value.isValid()) {
        Column& c = m_columns[column];
        cell.kind = Cell::Other;
        cell.integer = c.others.size();
        c.others << value;
    }
    setRun(column, cell);
}

void ReportRows::setText(int column, QByteArrayView utf8) {
    Column& c = m_columns[column];
    Cell cell;
    cell.kind = Cell::Text;
    cell.integer = c.texts.size();
    cell.length = quint32(utf8.size());
    c.texts.append(utf8.data(), utf8.size());
    setRun(column, cell);
}

void ReportRows::setInteger(int column, qint64 value) {
    Cell cell;
    cell.kind = Cell::Integer;
    cell.integer = value;
    setRun(column, cell);
}

void ReportRows::setReal(int column, double value) {
    Cell cell;
    cell.kind = Cell::Real;
    cell.real = value;
    setRun(column, cell);
}

void ReportRows::setNull(int column) { setRun(column, Cell()); }

QVariant ReportRows::valueOf(const Column& c, const Cell& cell) const {
    switch (cell.kind) {
    case Cell::Null: return QVariant();
    case Cell::Integer: return QVariant(cell.integer);
    case Cell::Real: return QVariant(cell.real);
    case Cell::Text: return QVariant(QString::fromUtf8(c.texts.constData() + cell.integer, qsizetype(cell.length)));
    case Cell::Other: return c.others.at(qsizetype(cell.integer));
    }
    return QVariant();
}

QVariant ReportRows::value(int row, const QString& column) const {
    const auto at = m_index.constFind(column);
    if (at == m_index.constEnd() || row < 0 || row >= m_rows)
        return QVariant();
    const Column& c = m_columns.at(*at);
    // the run that holds the row: the last one starting at or before it
    const auto it = std::upper_bound(c.starts.constBegin(), c.starts.constEnd(), row);
    return it == c.starts.constBegin() ? QVariant() : valueOf(c, c.cells.at(int(it - c.starts.constBegin()) - 1));
}

// The page walk is named outside this file only by ReportPager::Impl, which holds one.
namespace pager {

// Where the layout stands: the band it places next.
enum class LayoutStep { GroupHeader, Detail, GroupFooter, ReportFooter, Finish };

// Where a page starts: the band it starts with, the page's number and the row its headers read.
struct PageStart {
    LayoutStep step = LayoutStep::GroupHeader;
    int group = 0;     // the first row of the group being laid out
    int groupEnd = 0;  // and the row after its last (steps after the group header)
    int row = 0;       // the next detail row (Detail)
    int pageNo = 1;
    int headRow = -1;  // the row the page's header bands read
};

// Lays a template's pages out one at a time, each from its start: a page ends where the next band
// does not fit, and the start of the next page is given back.
class Layouter {
public:
    Layouter(const ReportTemplate& tpl, const ReportRows& rows) : m_tpl(tpl), m_rows(rows) {
        m_left = tpl.margins.left();
        m_top = tpl.margins.top();
        const QSizeF size = tpl.pageSizeMm();
        m_bottom = size.height() - tpl.margins.bottom();
        m_contentWidth = size.width() - m_left - tpl.margins.right();
        const TemplateBand& footer = tpl.band(BandKind::PageFooter);
        m_limit = m_bottom - (footer.present ? footer.height : 0);
        m_all.resize(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            m_all[i] = i;
    }

    PageStart first() const {
        PageStart s;
        s.headRow = m_rows.size() > 0 ? 0 : -1;
        return s;
    }

    // Lays out the page that starts at `start` into *page (only its height is worked out when
    // page is null). Returns the start of the next page, or nothing when this page is the last.
    std::optional<PageStart> layPage(const PageStart& start, LaidPage* page) {
        m_page = page;
        m_cur = start;
        m_pageRows.clear();
        setGroup();
        // the page's header bands
        m_y = m_top;
        const BandKind heads[] = {BandKind::ReportHeader, BandKind::PageHeader, BandKind::ColumnHeader};
        for (BandKind k : heads) {
            if (!m_tpl.band(k).present || (k == BandKind::ReportHeader && start.pageNo != 1))
                continue;
            const BuiltBand b = build(k, start.headRow, &m_all);
            place(b, m_y);
            m_y += b.height;
        }
        m_contentStart = m_y;
        const int n = m_rows.size();
        const bool grouped = !m_tpl.groupBy.isEmpty();
        const TemplateBand& detail = m_tpl.band(BandKind::Detail);
        while (true) {
            switch (m_cur.step) {
            case LayoutStep::GroupHeader: {
                if (m_cur.group >= n) {
                    m_cur.step = LayoutStep::ReportFooter;
                    break;
                }
                int j = m_cur.group + 1;
                if (grouped)
                    while (j < n && groupKey(j) == groupKey(m_cur.group))
                        ++j;
                else
                    j = n;
                m_cur.groupEnd = j;
                setGroup();
                if (m_tpl.band(BandKind::GroupHeader).present) {
                    const BuiltBand gh = build(BandKind::GroupHeader, m_cur.group, groupScope());
                    const double firstRow = detail.present ? build(BandKind::Detail, m_cur.group, scope(), true).height : 0;
                    if (breaks(gh.height + firstRow))
                        return endPage(m_cur.group);
                    place(gh, m_y);
                    m_y += gh.height;
                }
                m_cur.step = LayoutStep::Detail;
                m_cur.row = m_cur.group;
                break;
            }
            case LayoutStep::Detail: {
                const int r = m_cur.row;
                if (r >= m_cur.groupEnd) {
                    m_cur.step = LayoutStep::GroupFooter;
                    break;
                }
                if (detail.present) {
                    const BuiltBand d = build(BandKind::Detail, r, scope(), !m_page);
                    if (breaks(d.height))
                        return endPage(r);
                    if (m_page) {
                        place(d, m_y);
                    }
                    m_y += d.height;
                }
                m_pageRows << r;
                if (m_page)
                    m_page->detailRows << r;
                ++m_cur.row;
                break;
            }
            case LayoutStep::GroupFooter: {
                const int last = m_cur.groupEnd - 1;
                if (m_tpl.band(BandKind::GroupFooter).present) {
                    const BuiltBand gf = build(BandKind::GroupFooter, last, groupScope());
                    if (breaks(gf.height))
                        return endPage(last);
                    place(gf, m_y);
                    m_y += gf.height;
                }
                m_cur.group = m_cur.groupEnd;
                m_cur.step = LayoutStep::GroupHeader;
                break;
            }
            case LayoutStep::ReportFooter: {
                if (m_tpl.band(BandKind::ReportFooter).present) {
                    const BuiltBand rf = build(BandKind::ReportFooter, n - 1, &m_all);
                    if (breaks(rf.height))
                        return endPage(n - 1);
                    place(rf, m_y);
                    m_y += rf.height;
                }
                m_cur.step = LayoutStep::Finish;
                break;
            }
            case LayoutStep::Finish:
                footer();
                squeeze();
                return std::nullopt;
            }
        }
    }

private:
    // The rows a detail row's sums add up, and those of its group (every row without groups).
    const QVector<int>* scope() const { return m_tpl.groupBy.isEmpty() ? &m_all : &m_group; }
    const QVector<int>* groupScope() const { return scope(); }

    void setGroup() {
        if (m_tpl.groupBy.isEmpty())
            return;
        m_group.clear();
        if (m_cur.step == LayoutStep::GroupHeader && m_cur.groupEnd <= m_cur.group)
            return;
        for (int r = m_cur.group; r < m_cur.groupEnd; ++r)
            m_group << r;
    }

    QString groupKey(int r) const {
        const QVariant v = m_rows.value(r, m_tpl.groupBy);
        return v.isNull() ? QString() : v.toString();
    }

    // The band for a row with its scope; on a page laid out for its height alone the bands of
    // fixed height are built for their height only.
    BuiltBand build(BandKind k, int row, const QVector<int>* scope, bool heightOnly = false) {
        Ctx c;
        c.rows = &m_rows;
        c.row = row;
        c.scope = scope;
        c.page = m_cur.pageNo;
        return buildBand(m_tpl.band(k), k, c, m_contentWidth, heightOnly || !m_page);
    }

    void place(const BuiltBand& b, double at) {
        if (!m_page)
            return;
        for (LaidItem li : b.items) {
            li.rect.translate(m_left, at);
            m_page->items.append(std::move(li));
        }
    }

    // Whether a band of height h starts a new page (a page that holds nothing yet takes it anyway).
    bool breaks(double h) const { return m_y + h > m_limit + 1e-6 && m_y > m_contentStart + 1e-6; }

    void footer() {
        // a page counted for its height needs no footer: the footer's room is kept free anyway
        if (!m_tpl.band(BandKind::PageFooter).present || !m_page)
            return;
        const int row = m_pageRows.isEmpty() ? -1 : m_pageRows.last();
        const BuiltBand b = build(BandKind::PageFooter, row, &m_pageRows);
        place(b, m_bottom - b.height);
    }

    void squeeze() {
        if (!m_page)
            return;
        m_page->items.squeeze();
        m_page->detailRows.squeeze();
    }

    // Ends the page before the band that did not fit; the next page starts with it.
    std::optional<PageStart> endPage(int headRow) {
        footer();
        squeeze();
        PageStart next = m_cur;
        next.pageNo = m_cur.pageNo + 1;
        next.headRow = headRow;
        return next;
    }

    const ReportTemplate& m_tpl;
    const ReportRows& m_rows;
    double m_left = 0, m_top = 0, m_bottom = 0, m_contentWidth = 0, m_limit = 0;
    QVector<int> m_all;
    QVector<int> m_group;
    QVector<int> m_pageRows;
    LaidPage* m_page = nullptr;
    PageStart m_cur;
    double m_y = 0, m_contentStart = 0;
};

// Puts the page count where a text reads {pages}; a cell of one line is fitted again.
void putPageCount(LaidPage& page, const QString& pages) {
    for (LaidItem& it : page.items) {
        if (!it.text.contains(kPagesMark))
            continue;
        it.text.replace(kPagesMark, pages);
        for (QString& line : it.lines)
            line.replace(kPagesMark, pages);
        if (it.lines.size() == 1)
            it.font.size = fittingFontSize(it.lines.first(), it.font, it.rect.width() - 2 * kPad);
    }
}

}  // namespace pager
using pager::Layouter;
using pager::PageStart;
using pager::LayoutStep;
using pager::putPageCount;

ReportLayout LayoutReport(const ReportTemplate& tpl, const QVector<QVariantMap>& rows) {
    return LayoutReport(tpl, ReportRows::fromMaps(rows));
}

ReportLayout LayoutReport(const ReportTemplate& tpl, const ReportRows& rows) {
    ReportLayout L;
    L.templateName = tpl.name;
    L.pageLayout = tpl.pageLayout();
    L.pageSizeMm = tpl.pageSizeMm();
    L.rowCount = rows.size();
    Layouter layouter(tpl, rows);
    std::optional<PageStart> at = layouter.first();
    while (at) {
        L.pages.append(LaidPage());
        at = layouter.layPage(*at, &L.pages.last());
    }
    const QString pages = QString::number(L.pages.size());
    for (LaidPage& p : L.pages)
        putPageCount(p, pages);
    return L;
}

struct ReportPager::Impl {
    Impl(ReportTemplate t, ReportRows r) : tpl(std::move(t)), rows(std::move(r)), layouter(tpl, rows) {
        starts << layouter.first();
    }
    explicit Impl(const ReportLayout& l) : whole(l), layouter(tpl, rows) {
        whole->pages.squeeze();
        complete = true;
    }
    ReportTemplate tpl;
    ReportRows rows;
    std::optional<ReportLayout> whole;  // a report laid out before
    Layouter layouter;
    QVector<PageStart> starts;  // the start of every page counted, and of the one after while not complete
    bool complete = false;

    int counted() const { return whole ? int(whole->pages.size()) : int(starts.size()) - (complete ? 0 : 1); }

    // Counts the next page (its height alone); false once every page is counted.
    bool countOne() {
        if (complete)
            return false;
        const std::optional<PageStart> next = layouter.layPage(starts.last(), nullptr);
        if (next)
            starts << *next;
        else
            complete = true;
        return true;
    }
};

ReportPager::ReportPager(ReportTemplate tpl, ReportRows rows) : d(new Impl(std::move(tpl), std::move(rows))) {}

ReportPager::ReportPager(const ReportLayout& layout) : d(new Impl(layout)) {}

ReportPager::~ReportPager() { delete d; }

QString ReportPager::templateName() const { return d->whole ? d->whole->templateName : d->tpl.name; }
QPageLayout ReportPager::pageLayout() const { return d->whole ? d->whole->pageLayout : d->tpl.pageLayout(); }
QSizeF ReportPager::pageSizeMm() const { return d->whole ? d->whole->pageSizeMm : d->tpl.pageSizeMm(); }
int ReportPager::rowCount() const { return d->whole ? d->whole->rowCount : d->rows.size(); }
bool ReportPager::complete() const { return d->complete; }
int ReportPager::pagesCounted() const { return d->counted(); }

int ReportPager::estimatedPages() const {
    const int counted = d->counted();
    if (d->complete || counted == 0)
        return std::max(counted, 1);
    // the rows reached so far (the next page starts at or after them)
    const PageStart& next = d->starts.last();
    const int reached = next.step == LayoutStep::Detail ? next.row : next.group;
    const int n = d->rows.size();
    if (reached <= 0 || reached >= n)
        return counted + 1;
    return std::max(counted + 1, int(std::ceil(double(counted) * n / reached)));
}

bool ReportPager::countMore(int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (!d->complete && t.elapsed() < milliseconds)
        d->countOne();
    return d->complete;
}

void ReportPager::countAll() {
    while (d->countOne()) {
    }
}

bool ReportPager::hasPage(int page) {
    if (page < 0)
        return false;
    while (page >= d->counted() && d->countOne()) {
    }
    return page < d->counted();
}

LaidPage ReportPager::page(int page) {
    if (!hasPage(page))
        return LaidPage();
    if (d->whole)
        return d->whole->pages.at(page);
    auto held = m_held.constFind(page);
    if (held == m_held.constEnd()) {
        LaidPage laid;
        d->layouter.layPage(d->starts.at(page), &laid);
        ++m_laid;
        held = m_held.insert(page, std::move(laid));
    }
    m_heldOrder.removeAll(page);
    m_heldOrder << page;
    // a few pages are held: those in view and around them
    constexpr int kHeld = 12;
    while (m_heldOrder.size() > kHeld)
        m_held.remove(m_heldOrder.takeFirst());
    LaidPage out = *held;
    putPageCount(out, d->complete ? QString::number(d->counted()) : QStringLiteral("..."));
    return out;
}

void RenderReport(ReportPager& pages, QPagedPaintDevice& device, bool keepPage) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    const QPageLayout layout = pages.pageLayout();
    if (!keepPage && !device.pageLayout().isEquivalentTo(layout) && !device.setPageLayout(layout)) {
        device.setPageSize(layout.pageSize());
        device.setPageOrientation(layout.orientation());
    }
    pages.countAll();
    QPainter p;
    if (!p.begin(&device))
        throw ReportError(ReportError::PrinterError, QStringLiteral("Printer error"));
    for (int i = 0; pages.hasPage(i); ++i) {
        if (i > 0 && !device.newPage()) {
            p.end();
            throw ReportError(ReportError::PrinterError, QStringLiteral("Printer error"));
        }
        PaintLaidPage(p, pages.page(i));
    }
    if (!p.end())
        throw ReportError(ReportError::PrinterError, QStringLiteral("Printer error"));
}

void PaintReportPage(QPainter& p, const ReportLayout& L, int page) {
    if (page < 0 || page >= L.pages.size())
        return;
    PaintLaidPage(p, L.pages.at(page));
}

void PaintLaidPage(QPainter& p, const LaidPage& laid) {
    QPaintDevice* dev = p.device();
    const double sx = dev->logicalDpiX() / 25.4;
    const double sy = dev->logicalDpiY() / 25.4;
    auto R = [&](const QRectF& r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    auto pen = [&](double mm) {
        QPen pn(Qt::black);
        pn.setWidthF(std::max(1.0, mm * sx));
        return pn;
    };
    p.save();
    for (const LaidItem& it : laid.items) {
        switch (it.kind) {
        case TemplateItem::Text: {
            if (it.border) {
                p.setPen(pen(it.penWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(R(it.rect));
            }
            p.setPen(Qt::black);
            p.setFont(makeFont(it.font));
            const QRectF inner = it.rect.adjusted(kPad, 0, -kPad, 0);
            const int flags = int(it.align) | Qt::AlignVCenter | Qt::TextSingleLine;
            p.save();
            p.setClipRect(R(it.rect));
            for (int i = 0; i < it.lines.size(); ++i) {
                const QRectF lr(inner.x(), inner.y() + it.topPad + i * it.lineHeight, inner.width(), it.lineHeight);
                p.drawText(R(lr), flags, it.lines.at(i));
            }
            p.restore();
            break;
        }
        case TemplateItem::Line:
            p.setPen(pen(it.penWidth));
            p.drawLine(QPointF(it.rect.left() * sx, it.rect.top() * sy),
                       QPointF(it.rect.right() * sx, it.rect.bottom() * sy));
            break;
        case TemplateItem::Box:
            p.setPen(pen(it.penWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(R(it.rect));
            break;
        case TemplateItem::Image: {
            if (it.imagePath.isEmpty())
                break;
            const QImage img(it.imagePath);
            if (img.isNull())
                break;
            const QRectF box = R(it.rect);
            QSizeF s = img.size();
            s.scale(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.x() + (box.width() - s.width()) / 2, box.y() + (box.height() - s.height()) / 2,
                                s.width(), s.height());
            p.drawImage(target, img);
            break;
        }
        }
    }
    p.restore();
}

void RenderReport(const ReportLayout& L, QPagedPaintDevice& device, bool keepPage) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    if (!keepPage && !device.pageLayout().isEquivalentTo(L.pageLayout) && !device.setPageLayout(L.pageLayout)) {
        device.setPageSize(L.pageLayout.pageSize());
        device.setPageOrientation(L.pageLayout.orientation());
    }
    QPainter p;
    if (!p.begin(&device))
        throw ReportError(ReportError::PrinterError, QStringLiteral("Printer error"));
    for (int i = 0; i < L.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            p.end();
            throw ReportError(ReportError::PrinterError, QStringLiteral("Printer error"));
        }
        PaintReportPage(p, L, i);
    }
    if (!p.end())
        throw ReportError(ReportError::PrinterError, QStringLiteral("Printer error"));
}

}  // namespace hv
