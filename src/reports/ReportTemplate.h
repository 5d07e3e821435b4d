#pragma once
// Report templates: a small declarative text format, one file per report name ("Trial
// Balance.rpt"). The format is described in resources/Reports/README.md.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace hv {

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A {...} expression of a text value: a column, sum(column), count, page or pages, with the
// formats that follow "|".
struct TemplateExpr {
    enum Kind { Column, Sum, Count, Page, Pages } kind = Column;
    QString column;  // lower case
    int decimals = -1;  // "0", "0.00", ...: fixed decimals
    bool indian = false;  // lakh/crore grouping, two decimals
    QString dateFormat;  // "dd-MM-yyyy" ("date") or "dd-MMM-yy" ("shortdate")
    bool blankZero = false;
    bool upper = false;
    QString pre, post;  // written around a value that is not empty
};

// A text value: literal pieces and expressions.
struct TemplateText {
    struct Piece {
        QString literal;
        bool isExpr = false;
        TemplateExpr expr;
    };
    QVector<Piece> pieces;
    QStringList columns() const;  // the columns the text reads
    bool usesPages() const;
};

struct TemplateItem {
    enum Kind { Text, Line, Box, Image } kind = Text;
    double x = 0, y = 0, w = -1, h = -1;  // mm inside the band; -1: to the band's edge
    TemplateText value;
    Qt::Alignment align = Qt::AlignLeft;
    ReportFont font;
    bool wrap = false;    // word wrap and line breaks; the band grows to the text
    bool border = false;  // a frame around a text cell
    double penWidth = 0.2;  // mm, lines and frames
    QString folder;  // image: the folder of the home that relative names lie in
    int line = 0;    // line of the template file
};

enum class BandKind { PageHeader, ReportHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter };
inline constexpr int kBandCount = 8;

struct TemplateBand {
    bool present = false;
    double height = 0;  // mm; a band with word-wrapped cells grows
    QVector<TemplateItem> items;
};

struct ReportTemplate {
    QString name;  // file name
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // mm
    ReportFont font;                    // default font of the cells
    QString groupBy;                    // lower-case column; empty: no groups
    std::array<TemplateBand, kBandCount> bands;

    TemplateBand& band(BandKind k) { return bands[size_t(k)]; }
    const TemplateBand& band(BandKind k) const { return bands[size_t(k)]; }
    // Page size in mm as oriented.
    QSizeF pageSizeMm() const;
    QPageLayout pageLayout() const;  // oriented, no margins (the bands place themselves)
    // Every column the template reads (lower case).
    QStringList columns() const;

    // Reads a template; throws ReportError (FileNotFound, FileAccess, InvalidTemplate).
    static ReportTemplate load(const QString& path);
    // Reads a template from text; name is used in messages. Throws ReportError(InvalidTemplate).
    static ReportTemplate parse(const QString& text, const QString& name);
};

}  // namespace hv
