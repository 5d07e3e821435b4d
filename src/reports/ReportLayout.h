#pragma once
// Lays a template out over the rows of `Printing` into pages of placed cells (millimetres on the
// page), and paints those pages with QPainter on any device: the preview, a printer, a PDF.
#include "reports/ReportTemplate.h"

#include <QHash>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

namespace hv {

struct LaidItem {
    TemplateItem::Kind kind = TemplateItem::Text;
    BandKind band = BandKind::Detail;
    int row = -1;        // the row the band was laid out for (index into the rows), -1 for none
    QRectF rect;         // mm from the page's top-left corner
    QString text;        // text cells: the resolved text
    QStringList lines;   // text cells: the lines as broken (one line unless wrapped)
    double lineHeight = 0;  // mm
    double topPad = 0;      // mm above the first line
    Qt::Alignment align = Qt::AlignLeft;
    ReportFont font;
    bool border = false;
    double penWidth = 0.2;  // mm
    QString imagePath;      // image cells: the picture file ("" when none)
};

struct LaidPage {
    QVector<LaidItem> items;
    QVector<int> detailRows;  // the rows whose detail band lies on this page, in order
};

struct ReportLayout {
    QString templateName;
    QPageLayout pageLayout;
    QSizeF pageSizeMm;
    QVector<LaidPage> pages;
    int rowCount = 0;

    // The rows laid out as detail bands, in the order they appear on the pages.
    QVector<int> detailRows() const;
    // The text cells of a page (or of every page when page < 0), from top to bottom.
    QStringList texts(int page = -1) const;
    // The text cells of one band kind, in order.
    QVector<const LaidItem*> items(BandKind band) const;
};

// The rows a report is laid out over, kept column by column: a run of rows holding the same value
// in a column keeps it once, so that a long report whose rows repeat their header values costs
// little more than its changing cells. A value not given reads as an invalid QVariant.
class ReportRows {
public:
    ReportRows() = default;
    explicit ReportRows(const QStringList& columns);
    static ReportRows fromMaps(const QVector<QVariantMap>& rows);

    // Appends a row: its values in the order of the columns.
    void append(const QVector<QVariant>& values);
    // Or a row a cell at a time: the cells set take their values, the others keep the value of
    // the row before (none on the first row); endRow() closes the row.
    void setCell(int column, const QVariant& value);
    // The same for a text given as UTF-8 (kept as its bytes; made a text when read), a whole
    // number, a real and none.
    void setText(int column, QByteArrayView utf8);
    void setInteger(int column, qint64 value);
    void setReal(int column, double value);
    void setNull(int column);
    void endRow() { ++m_rows; }
    int size() const { return m_rows; }
    QVariant value(int row, const QString& column) const;

private:
    // A run's value: none, a whole number, a real, a text's bytes in the column's store, or a
    // value of another type.
    struct Cell {
        enum Kind : quint8 { Null, Integer, Real, Text, Other } kind = Null;
        quint32 length = 0;  // Text
        union {
            qint64 integer = 0;  // Integer; Text: the offset in the store; Other: the index
            double real;
        };
    };
    struct Column {
        QVector<int> starts;  // the first row of each run
        QVector<Cell> cells;
        QByteArray texts;
        QVector<QVariant> others;
    };
    void setRun(int column, const Cell& cell);
    QVariant valueOf(const Column& c, const Cell& cell) const;
    QHash<QString, int> m_index;
    QVector<Column> m_columns;
    int m_rows = 0;
};

// Lays the template out over the rows (column names in lower case, in print order). Rows are
// never re-ordered: groups are runs of consecutive rows with the same group value.
ReportLayout LayoutReport(const ReportTemplate& tpl, const QVector<QVariantMap>& rows);
ReportLayout LayoutReport(const ReportTemplate& tpl, const ReportRows& rows);

// A report laid out a page at a time, as its pages are asked for: a page is laid out from where
// the page before it ends, which is kept for every page counted, so that a page asked again costs
// the layout of that one page. A long report shows its first page at once and holds only the pages
// asked for last; the page count follows as countMore() goes through the rest. Every page is the
// page LayoutReport makes of the same rows.
class ReportPager {
public:
    ReportPager(ReportTemplate tpl, ReportRows rows);
    // A laid-out report (kept whole).
    explicit ReportPager(const ReportLayout& layout);
    ~ReportPager();
    ReportPager(const ReportPager&) = delete;
    ReportPager& operator=(const ReportPager&) = delete;

    QString templateName() const;
    QPageLayout pageLayout() const;
    QSizeF pageSizeMm() const;
    int rowCount() const;

    // Whether every page has been counted, and the count so far (every page once complete).
    bool complete() const;
    int pagesCounted() const;
    // The pages the report is likely to have: the count once complete, else the pages counted so
    // far drawn out over the rows not reached yet.
    int estimatedPages() const;
    // Counts on for about `milliseconds`; true once complete.
    bool countMore(int milliseconds);
    // Counts to the end.
    void countAll();

    // Whether the report has page `page` (from 0), counting as far as needed.
    bool hasPage(int page);
    // Page `page` (from 0) laid out. Until the count is known, a {pages} text reads "..."; an
    // empty page past the end.
    LaidPage page(int page);
    // Pages laid out since the report was set (a page held from before is not laid again).
    int pagesLaid() const { return m_laid; }

private:
    struct Impl;
    Impl* d;
    int m_laid = 0;
    QMap<int, LaidPage> m_held;  // the pages asked for last
    QVector<int> m_heldOrder;
};

// Paints every page of a paged report on a printer or PDF writer, as RenderReport does; the pages
// are counted first and laid out one at a time.
void RenderReport(ReportPager& pages, QPagedPaintDevice& device, bool keepPage = false);

// Paints one page; the painter's device decides the resolution (dots per millimetre).
void PaintReportPage(QPainter& painter, const ReportLayout& layout, int page);
void PaintLaidPage(QPainter& painter, const LaidPage& page);
// Paints every page on a printer or PDF writer, first giving it the report's page size and
// orientation unless keepPage is set (a printer set up by the user keeps its paper). Throws
// ReportError (PrinterError) when the device refuses to paint.
void RenderReport(const ReportLayout& layout, QPagedPaintDevice& device, bool keepPage = false);

// Formats one value as an expression of a template asks (exposed for tests).
QString FormatReportValue(const QVariant& value, const TemplateExpr& expr);

}  // namespace hv
