/*
 * Checks how template text becomes page settings, bands and cells, how faulty text is refused with
 * a message naming the template and line, and how column values are formatted for print. Two
 * helpers wrap ReportTemplate::parse, one returning the error message and the other a single
 * parsed expression, so that most tests are tables of input and expected output. Only the first
 * test loads a template from disk; the others parse text given in the code.
 */
#include "reports/ReportError.h"
#include "reports/ReportLayout.h"
#include "reports/ReportTemplate.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace hv;

namespace {

// Returns an empty string when the text is accepted. Callers look for a fixed beginning, so a
// template that should have been refused fails their check.
QString parseError(const QString& text) {
    try {
        ReportTemplate::parse(text, QStringLiteral("Bad.rpt"));
    } catch (const ReportError& e) {
        // EXPECT and not ASSERT, because the function returns a value; the message is still handed
        // back after a wrong number.
        EXPECT_EQ(e.number(), ReportError::InvalidTemplate);
        return e.message();
    }
    return QString();
}

// Puts the expression into a one-cell detail band and takes the first piece of its value. The text
// must therefore start with "{", or that piece would be literal text, and must hold no bare quote,
// which would end the value early.
TemplateExpr exprOf(const QString& text) {
    const ReportTemplate t = ReportTemplate::parse(QStringLiteral("[detail]\ntext value=\"%1\"").arg(text),
                                                   QStringLiteral("T.rpt"));
    return t.band(BandKind::Detail).items.first().value.pieces.first().expr;
}

}  // namespace

TEST(ReportTemplate, ReadsPageBandsAndCells) {
    const ReportTemplate t = ReportTemplate::load(hv::test::sourcePath(QStringLiteral("tests/reports/Fixture.rpt")));
    EXPECT_EQ(t.name, "Fixture.rpt");
    EXPECT_EQ(t.pageSize.id(), QPageSize::A5);
    EXPECT_EQ(t.orientation, QPageLayout::Landscape);
    // A5 is 148 by 210 mm upright; the width of 210 shows that pageSizeMm() already allows for
    // landscape.
    EXPECT_NEAR(t.pageSizeMm().width(), 210, 0.5);
    EXPECT_NEAR(t.pageSizeMm().height(), 148, 0.5);
    EXPECT_EQ(t.margins, QMarginsF(8, 8, 8, 8));
    EXPECT_EQ(t.groupBy, "t2");
    const TemplateBand& d = t.band(BandKind::Detail);
    ASSERT_TRUE(d.present);
    EXPECT_DOUBLE_EQ(d.height, 5);
    // Stops here if cells are missing, as the lines below index up to items[5].
    ASSERT_EQ(d.items.size(), 6);
    EXPECT_TRUE(d.items[1].wrap);
    EXPECT_EQ(d.items[3].align, Qt::AlignRight);
    EXPECT_EQ(d.items[5].kind, TemplateItem::Image);
    EXPECT_EQ(d.items[5].folder, "Images");
    EXPECT_DOUBLE_EQ(t.font.size, 8);
    EXPECT_TRUE(t.band(BandKind::ReportHeader).items[0].font.bold);
    QStringList cols = t.columns();
    // Sorted so that the test doesn't depend on the order in which columns are found. The order is
    // that of text, so "c15" comes before "c7".
    cols.sort();
    EXPECT_EQ(cols, (QStringList{"c1", "c15", "c7", "m2", "n2", "n3", "t16", "t17", "t2", "t3", "t4"}));
}

TEST(ReportTemplate, RefusesWhatItDoesNotUnderstandNamingTheLine) {
    struct Case {
        const char* text;
        const char* part;
    } cases[] = {
        {"[detail]\nheight = 5\ntext x=0 colour=red", "line 3: 'colour' is not a setting of a text cell"},
        {"[details]", "line 1: unknown section [details]"},
        {"text x=0", "line 1: a line before the first [section]"},
        {"[detail]\ncircle x=0", "unknown cell 'circle'"},
        {"[detail]\ntext value=\"{t1|0.0x}\"", "unknown format '0.0x'"},
        {"[detail]\ntext value=\"{t1\"", "'{' without '}'"},
        {"[detail]\ntext value=\"{sum t1}\"", "names no column"},
        {"[detail]\ntext value=\"abc", "a quoted value is not closed"},
        {"[detail]\ntext x=abc", "x must be a number of millimetres"},
        {"[detail]\ntext align=middle", "align takes left, right or center"},
        {"[page]\nsize = B7", "size takes A4"},
        {"[page]\norientation = upright", "orientation takes portrait or landscape"},
        {"[page]\nmargins = 1 2", "margins takes one value or four"},
        {"[page]\nmargins = 120", "the margins leave no room"},
        {"[group-header]\nheight = 5", "[group-header] needs by = <column>"},
        {"[detail]\n[detail]", "line 2: [detail] is given twice"},
        {"[detail]\n[page]", "[page] comes before the bands"},
        {"[detail]\nwidth = 5", "unknown band setting 'width'"},
    };
    for (const Case& c : cases) {
        const QString err = parseError(QString::fromUtf8(c.text));
        // Also catches a template that was accepted, since parseError then returns an empty
        // string.
        EXPECT_TRUE(err.startsWith("Report template Bad.rpt, line ")) << c.text << " -> " << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.part))) << c.text << " -> " << err.toStdString();
    }
}

// Sizes and offsets are finite numbers: "inf" and "nan" in any case or sign are no number of
// millimetres, refused by the template's name and line like every other fault.
TEST(ReportTemplate, RefusesInfiniteAndNotANumberSizes) {
    struct Case {
        const char* text;
        const char* part;
    } cases[] = {
        {"[detail]\ntext x=inf", "line 2: x must be a number of millimetres, not 'inf'"},
        {"[detail]\ntext x=0 y=nan", "line 2: y must be a number of millimetres, not 'nan'"},
        {"[detail]\n\nbox w=INF h=5", "line 3: w must be a number of millimetres, not 'INF'"},
        {"[detail]\nbox w=5 h=+inf", "line 2: h must be a number of millimetres, not '+inf'"},
        {"[detail]\nline x=0 width=NaN", "line 2: width must be a number of millimetres, not 'NaN'"},
        {"[detail]\ntext x=-nan", "line 2: x must be a number of millimetres, not '-nan'"},
        {"[detail]\ntext size=Inf", "line 2: size must be a number of millimetres, not 'Inf'"},
        {"[detail]\ntext x=infinity", "line 2: x must be a number of millimetres, not 'infinity'"},
        {"[detail]\nheight = inf", "line 2: height must be a number of millimetres, not 'inf'"},
        {"[page]\nmargins = nan", "line 2: margins must be a number of millimetres, not 'nan'"},
        {"[page]\nmargins = 1 2 inf 4", "line 2: margins must be a number of millimetres, not 'inf'"},
        {"[page]\nfont-size = inf", "line 2: font-size must be a number of millimetres, not 'inf'"},
    };
    for (const Case& c : cases) {
        const QString err = parseError(QString::fromUtf8(c.text));
        EXPECT_TRUE(err.startsWith("Report template Bad.rpt, line ")) << c.text << " -> " << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.part))) << c.text << " -> " << err.toStdString();
    }
}

TEST(ReportTemplate, CommentsQuotesAndBracesInTexts) {
    // Both '#' and ';' start a comment outside quotes; inside quotes '#' is plain text.
    const ReportTemplate t = ReportTemplate::parse(
        QStringLiteral("# a comment\n[detail]   ; another\n"
                       "text value=\"#1 \\\"{{x}}\\\" {t1}\" # trailing\n"
                       "line x=0 y=1 width=0.5\n"),
        QStringLiteral("C.rpt"));
    const auto& items = t.band(BandKind::Detail).items;
    ASSERT_EQ(items.size(), 2);
    const auto& pieces = items[0].value.pieces;
    ASSERT_EQ(pieces.size(), 2);
    // In the quoted value \" gives a quote and doubled braces give single ones, so {{x}} prints as
    // {x} and isn't read as a column. The blank before {t1} stays with the literal.
    EXPECT_EQ(pieces[0].literal, "#1 \"{x}\" ");
    EXPECT_EQ(pieces[1].expr.column, "t1");
    // For a line cell the width setting is the thickness of the pen.
    EXPECT_DOUBLE_EQ(items[1].penWidth, 0.5);
}

TEST(ReportTemplate, FormatsValues) {
    // Halves round away from zero as written in decimal: 2.675 gives 2.68, though its nearest
    // double lies just below. A result that rounds to zero loses its minus sign, and blankzero
    // judges the rounded value, so 0.004 prints nothing.
    struct Case {
        // The indian format groups the last three digits and then pairs, so 1234567.5 becomes
        // 12,34,567.50. With no format, noise in the last binary digits is dropped:
        // 916.6599999999999 prints as 916.66.
        const char* expr;
        // Text holding a number is formatted like one, while other text such as "n/a" passes
        // unchanged, and so does a date that is already day first. A null value prints as nothing.
        QVariant value;
        // The pre and post texts are added only to a value that isn't empty, so a missing phone
        // number leaves no lone "Phone : ".
        const char* want;
    } cases[] = {
        {"{N2|0.00}", 1234.5, "1234.50"},
        {"{N2|0.00}", 2.675, "2.68"},
        {"{N2|0.00}", -0.001, "0.00"},
        {"{N2|0}", 7.5, "8"},
        {"{t4|0.00}", "1234.5", "1234.50"},
        {"{t4|0.00}", "n/a", "n/a"},
        {"{N2|indian}", 1234567.5, "12,34,567.50"},
        {"{N2|indian}", -123456.0, "-1,23,456.00"},
        {"{N2|indian}", 999.0, "999.00"},
        {"{N2|0.00|blankzero}", 0.0, ""},
        {"{N2|0.00|blankzero}", 0.004, ""},
        {"{N2|0.00|blankzero}", QVariant(), ""},
        {"{N2|0.00|blankzero}", 5.0, "5.00"},
        {"{N2}", 3.0, "3"},
        {"{N2}", 916.6599999999999, "916.66"},
        {"{N2}", QVariant(), ""},
        {"{t1|date}", "2025-03-31", "31-03-2025"},
        {"{t1|date}", "2025-03-31 10:15:00", "31-03-2025"},
        {"{t1|shortdate}", "2024-12-05", "05-Dec-24"},
        {"{t1|date}", "31-03-2025", "31-03-2025"},
        {"{t1|date}", "", ""},
        {"{t1|upper}", "account of x", "ACCOUNT OF X"},
        {"{t1|pre:Phone : }", "020-555", "Phone : 020-555"},
        {"{t1|pre:Phone : }", "", ""},
        {"{t1|post: Dr.}", "10", "10 Dr."},
        {"{t1}", "12", "12"},
    };
    for (const Case& c : cases) {
        // The expression goes through the real parser, so each case tests the reading of the
        // format as well as its result.
        const TemplateExpr e = exprOf(QString::fromUtf8(c.expr));
        EXPECT_EQ(FormatReportValue(c.value, e), QString::fromUtf8(c.want)) << c.expr << " " << c.value.toString().toStdString();
    }
}
