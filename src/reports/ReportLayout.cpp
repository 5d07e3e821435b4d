#include "reports/ReportLayout.h"

#include "platform/Format.h"
#include "platform/Home.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <cmath>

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

double lineHeightMm(const QFont& f) { return QFontMetricsF(f, &measureDevice()).lineSpacing() * kMmPerDot; }

double textWidthMm(const QString& text, const QFont& f) {
    return QFontMetricsF(f, &measureDevice()).horizontalAdvance(text) * kMmPerDot;
}

// The font size at which one line of text fits widthMm: the font's own size when it fits,
// otherwise a smaller one (an amount is never cut at the edge of its cell).
double fittingFontSize(const QString& text, const ReportFont& font, double widthMm) {
    constexpr double kSmallest = 0.5;  // points
    constexpr double kRoom = 0.98;     // the other devices may measure a little wider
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
    const QVector<QVariantMap>* rows = nullptr;
    int row = -1;                      // the row of the band, -1 for none
    const QVector<int>* scope = nullptr;  // rows that sum() and count add up
    int page = 0;
};

const QVariantMap& rowOf(const Ctx& c) {
    static const QVariantMap empty;
    return c.row >= 0 && c.row < c.rows->size() ? c.rows->at(c.row) : empty;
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
            out += FormatReportValue(rowOf(c).value(e.column), e);
            break;
        case TemplateExpr::Sum: {
            double sum = 0;
            for (int r : *c.scope) {
                double d = 0;
                if (numberOf(c.rows->at(r).value(e.column), &d))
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

BuiltBand buildBand(const TemplateBand& b, BandKind kind, const Ctx& c, double contentWidth) {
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

ReportLayout LayoutReport(const ReportTemplate& tpl, const QVector<QVariantMap>& rows) {
    ReportLayout L;
    L.templateName = tpl.name;
    L.pageLayout = tpl.pageLayout();
    L.pageSizeMm = tpl.pageSizeMm();
    L.rowCount = int(rows.size());

    const double left = tpl.margins.left();
    const double top = tpl.margins.top();
    const double bottom = L.pageSizeMm.height() - tpl.margins.bottom();
    const double contentWidth = L.pageSizeMm.width() - left - tpl.margins.right();
    const TemplateBand& pageFooter = tpl.band(BandKind::PageFooter);
    const double limit = bottom - (pageFooter.present ? pageFooter.height : 0);
    const int n = int(rows.size());

    QVector<int> all(n);
    for (int i = 0; i < n; ++i)
        all[i] = i;
    QVector<int> pageRows;
    int pageNo = 0;
    double y = top;
    double contentStart = top;

    auto ctx = [&](int row, const QVector<int>* scope) {
        Ctx c;
        c.rows = &rows;
        c.row = row;
        c.scope = scope;
        c.page = pageNo;
        return c;
    };
    auto build = [&](BandKind k, const Ctx& c) { return buildBand(tpl.band(k), k, c, contentWidth); };
    auto place = [&](const BuiltBand& b, double at) {
        for (LaidItem li : b.items) {
            li.rect.translate(left, at);
            L.pages.last().items.append(li);
        }
    };
    // a finished page gives back the room its lists grew into (a long report has thousands)
    auto squeezePage = [&] {
        if (L.pages.isEmpty())
            return;
        L.pages.last().items.squeeze();
        L.pages.last().detailRows.squeeze();
    };
    auto startPage = [&](int nextRow) {
        squeezePage();
        L.pages.append(LaidPage());
        ++pageNo;
        y = top;
        pageRows.clear();
        const BandKind heads[] = {BandKind::ReportHeader, BandKind::PageHeader, BandKind::ColumnHeader};
        for (BandKind k : heads) {
            if (!tpl.band(k).present || (k == BandKind::ReportHeader && pageNo != 1))
                continue;
            const BuiltBand b = build(k, ctx(nextRow, &all));
            place(b, y);
            y += b.height;
        }
        contentStart = y;
    };
    auto endPage = [&] {
        if (!pageFooter.present)
            return;
        const BuiltBand b = build(BandKind::PageFooter, ctx(pageRows.isEmpty() ? -1 : pageRows.last(), &pageRows));
        place(b, bottom - b.height);
    };
    // Starts a new page when a band of height h does not fit below y (unless the page holds
    // nothing yet, where it is placed anyway).
    auto fit = [&](double h, int nextRow) {
        if (y + h > limit + 1e-6 && y > contentStart + 1e-6) {
            endPage();
            startPage(nextRow);
        }
    };
    auto groupKey = [&](int r) {
        const QVariant v = rows.at(r).value(tpl.groupBy);
        return v.isNull() ? QString() : v.toString();
    };

    startPage(n > 0 ? 0 : -1);
    const bool grouped = !tpl.groupBy.isEmpty();
    const TemplateBand& detail = tpl.band(BandKind::Detail);
    for (int i = 0; i < n;) {
        int j = i + 1;
        if (grouped)
            while (j < n && groupKey(j) == groupKey(i))
                ++j;
        else
            j = n;
        QVector<int> group;
        for (int r = i; r < j; ++r)
            group << r;
        const QVector<int>* scope = grouped ? &group : &all;

        if (tpl.band(BandKind::GroupHeader).present) {
            BuiltBand gh = build(BandKind::GroupHeader, ctx(i, &group));
            const double first = detail.present ? build(BandKind::Detail, ctx(i, scope)).height : 0;
            fit(gh.height + first, i);
            gh = build(BandKind::GroupHeader, ctx(i, &group));  // the page number may have changed
            place(gh, y);
            y += gh.height;
        }
        for (int r = i; r < j; ++r) {
            if (detail.present) {
                BuiltBand d = build(BandKind::Detail, ctx(r, scope));
                const int before = pageNo;
                fit(d.height, r);
                if (pageNo != before)
                    d = build(BandKind::Detail, ctx(r, scope));
                place(d, y);
                y += d.height;
            }
            pageRows << r;
            L.pages.last().detailRows << r;
        }
        if (tpl.band(BandKind::GroupFooter).present) {
            BuiltBand gf = build(BandKind::GroupFooter, ctx(j - 1, &group));
            const int before = pageNo;
            fit(gf.height, j - 1);
            if (pageNo != before)
                gf = build(BandKind::GroupFooter, ctx(j - 1, &group));
            place(gf, y);
            y += gf.height;
        }
        i = j;
    }
    if (tpl.band(BandKind::ReportFooter).present) {
        BuiltBand rf = build(BandKind::ReportFooter, ctx(n - 1, &all));
        const int before = pageNo;
        fit(rf.height, n - 1);
        if (pageNo != before)
            rf = build(BandKind::ReportFooter, ctx(n - 1, &all));
        place(rf, y);
        y += rf.height;
    }
    endPage();
    squeezePage();

    const QString pages = QString::number(L.pages.size());
    for (LaidPage& p : L.pages)
        for (LaidItem& it : p.items) {
            if (!it.text.contains(kPagesMark))
                continue;
            it.text.replace(kPagesMark, pages);
            for (QString& line : it.lines)
                line.replace(kPagesMark, pages);
            if (it.lines.size() == 1)
                it.font.size = fittingFontSize(it.lines.first(), it.font, it.rect.width() - 2 * kPad);
        }
    return L;
}

void PaintReportPage(QPainter& p, const ReportLayout& L, int page) {
    if (page < 0 || page >= L.pages.size())
        return;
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
    for (const LaidItem& it : L.pages.at(page).items) {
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
