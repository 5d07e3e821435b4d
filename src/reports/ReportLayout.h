#pragma once
// Lays a template out over the rows of `Printing` into pages of placed cells (millimetres on the
// page), and paints those pages with QPainter on any device: the preview, a printer, a PDF.
#include "reports/ReportTemplate.h"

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

// Lays the template out over the rows (column names in lower case, in print order). Rows are
// never re-ordered: groups are runs of consecutive rows with the same group value.
ReportLayout LayoutReport(const ReportTemplate& tpl, const QVector<QVariantMap>& rows);

// Paints one page; the painter's device decides the resolution (dots per millimetre).
void PaintReportPage(QPainter& painter, const ReportLayout& layout, int page);
// Paints every page on a printer or PDF writer, first giving it the report's page size and
// orientation unless keepPage is set (a printer set up by the user keeps its paper). Throws
// ReportError (PrinterError) when the device refuses to paint.
void RenderReport(const ReportLayout& layout, QPagedPaintDevice& device, bool keepPage = false);

// Formats one value as an expression of a template asks (exposed for tests).
QString FormatReportValue(const QVariant& value, const TemplateExpr& expr);

}  // namespace hv
