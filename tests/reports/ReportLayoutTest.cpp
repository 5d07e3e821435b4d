/*
 * Lays out report templates over known rows and checks the resulting pages: row order, groups and
 * totals, wrapping, page breaks, pictures and shrunk text. Rows reach the layout in two ways,
 * either through the Printing table, which is filled first and then read by LoadReport, or as maps
 * handed straight to LayoutReport or ReportPager. The checks look at the laid items, whose
 * rectangles are in millimetres on the page, and in one test at the pixels PaintReportPage draws.
 * The final test holds the pager, which lays out pages on demand, to the result of the whole
 * layout.
 */
#include "reports/ReportTestSupport.h"

#include "reports/ReportLayout.h"
#include "reports/ReportTemplate.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

using namespace hv;
using namespace hv::test;

namespace {

class ReportLayoutTest : public ReportTest {};

// Builds one report row with lower-case keys, the form in which rows read from the table name
// their columns. QVariantMap is case-sensitive, so without this "T16" and "t16" would be two
// different cells. A column named twice keeps its last value.
QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> cells) {
    QVariantMap m;
    for (const auto& c : cells)
        m.insert(QString::fromUtf8(c.first).toLower(), c.second);
    return m;
}

// The column-th text cell of every detail band, in layout order.
QStringList detailTexts(const ReportLayout& L, int column) {
    QStringList out;
    // The count n starts again whenever the row number changes, which relies on the items of one
    // row standing next to each other.
    int current = -2, n = 0;
    for (const LaidItem* it : L.items(BandKind::Detail)) {
        if (it->kind != TemplateItem::Text)
            continue;
        if (it->row != current)
            current = it->row, n = 0;
        // n moves on for every text cell, taken or not, and lines and pictures were skipped above,
        // so column counts text cells only, from 0. A row with fewer text cells adds nothing to
        // the list, which makes the list shorter than the number of rows.
        if (n++ == column)
            out << it->text;
    }
    return out;
}

}  // namespace

TEST_F(ReportLayoutTest, TrialBalanceRendersEveryRowInInsertionOrderUnderTheCompanyHeader) {
    fillTrialBalance();
    const ReportLayout L = LoadReport(ReportTemplatePath(QStringLiteral("Trial Balance.rpt")));

    ASSERT_EQ(L.pages.size(), 1);
    EXPECT_EQ(L.detailRows(), (QVector<int>{0, 1, 2}));
    // Neither the names nor the numbers in the first column (3, 1, 2) are in sorted order, so a
    // layout that sorted by either would fail here.
    EXPECT_EQ(detailTexts(L, 1), (QStringList{"Zeta Traders", "Alpha Stores", "Mehta & Sons"}));
    EXPECT_EQ(detailTexts(L, 0), (QStringList{"3", "1", "2"}));
    EXPECT_EQ(detailTexts(L, 2), (QStringList{"1500.50", "", "99.99"}));
    EXPECT_EQ(detailTexts(L, 3), (QStringList{"", "250.00", ""}));

    const QStringList header = [&] {
        QStringList t;
        for (const LaidItem* it : L.items(BandKind::PageHeader))
            if (it->kind == TemplateItem::Text)
                t << it->text;
        return t;
    }();
    // value() gives an empty string past the end of the list, so a header with too few texts fails
    // the comparison instead of stopping the test program.
    EXPECT_EQ(header.value(0), "Test Finance");
    EXPECT_EQ(header.value(1), "12 Main Road");
    EXPECT_EQ(header.value(2), "Pune");
    EXPECT_EQ(header.value(3), "Mobile : 9800000000");
    EXPECT_EQ(header.value(4), "SUNDRY DEBTORS AS ON Date : 31-03-2025");

    // The debit total is the sum of the two debit rows: 1500.50 + 99.99 = 1600.49.
    const QStringList texts = L.texts();
    EXPECT_TRUE(texts.contains("1600.49"));  // Debit total
    EXPECT_TRUE(texts.contains("250.00"));
    EXPECT_TRUE(texts.contains("Page 1 of 1"));

    // rows go down the page in order
    const auto details = L.items(BandKind::Detail);
    // Cells of the same row may share one top edge, so a neighbour may be level with the one
    // before but not above it.
    for (int i = 1; i < details.size(); ++i)
        EXPECT_GE(details[i]->rect.top(), details[i - 1]->rect.top());
}

TEST_F(ReportLayoutTest, AnEmptyReportShowsThePageWithNoRowsAndZeroTotals) {
    ClearPrinting();
    const ReportLayout L = LoadReport(ReportTemplatePath(QStringLiteral("Trial Balance.rpt")));
    ASSERT_EQ(L.pages.size(), 1);
    EXPECT_TRUE(L.detailRows().isEmpty());
    // The company name travels in the rows themselves, so with no rows the header cell is still
    // laid out but has nothing to show.
    EXPECT_EQ(L.items(BandKind::PageHeader).first()->text, "");
    EXPECT_TRUE(L.texts().contains("0.00"));
}

TEST_F(ReportLayoutTest, GroupsAreRunsOfRowsWithTheirOwnTotalsAndNeverSorted) {
    const ReportTemplate t = ReportTemplate::load(fixturePath());
    // Dates and N1 are deliberately out of order, and Receipt comes back after Payment. A layout
    // that sorted rows or merged equal groups would give two groups instead of three.
    const QVector<QVariantMap> rows = {
        row({{"T16", "Cash book"}, {"t2", "Receipt"}, {"t3", "2024-04-02"}, {"N2", 100000.0}, {"N1", 9}}),
        row({{"T16", "Cash book"}, {"t2", "Receipt"}, {"t3", "2024-04-01"}, {"N2", 50.25}, {"N1", 1}}),
        row({{"T16", "Cash book"}, {"t2", "Payment"}, {"t3", "2024-04-03"}, {"N2", 10.0}, {"N1", 5}}),
        row({{"T16", "Cash book"}, {"t2", "Receipt"}, {"t3", "2024-04-04"}, {"N2", 1.0}, {"N1", 2}}),
    };
    const ReportLayout L = LayoutReport(t, rows);
    EXPECT_EQ(L.detailRows(), (QVector<int>{0, 1, 2, 3}));
    QStringList groups;
    for (const LaidItem* it : L.items(BandKind::GroupHeader))
        groups << it->text;
    EXPECT_EQ(groups, (QStringList{"Type : Receipt", "Type : Payment", "Type : Receipt"}));
    QStringList footers;
    for (const LaidItem* it : L.items(BandKind::GroupFooter))
        footers << it->text;
    // Each run is totalled on its own: 100000 + 50.25 = 100050.25, printed with Indian digit
    // grouping as 1,00,050.25, then 10.00 and 1.00. The second Receipt run starts again from zero.
    EXPECT_EQ(footers, (QStringList{"2 rows of Receipt", "1,00,050.25", "1 rows of Payment", "10.00",
                                    "1 rows of Receipt", "1.00"}));
    EXPECT_EQ(L.items(BandKind::ReportHeader).first()->text, "CASH BOOK");
    // The grand total covers all the runs, 100050.25 + 10 + 1, and is printed without grouping, so
    // it cannot be mistaken for a group footer.
    EXPECT_TRUE(L.texts().contains("100061.25"));
    EXPECT_EQ(detailTexts(L, 0), (QStringList{"02-04-2024", "01-04-2024", "03-04-2024", "04-04-2024"}));
}

TEST_F(ReportLayoutTest, MemoCellsWrapAndTheRowGrows) {
    const ReportTemplate t = ReportTemplate::load(fixturePath());
    const QString memo = QStringLiteral("Qty In 5\rPaid in cash at the counter by the borrower's brother, "
                                        "who brought the passbook and two cheques for the coming months");
    const QVector<QVariantMap> rows = {
        row({{"t2", "A"}, {"M2", memo}, {"N2", 1.0}}),
        row({{"t2", "A"}, {"M2", "short"}, {"N2", 2.0}}),
    };
    const ReportLayout L = LayoutReport(t, rows);
    const LaidItem* first = nullptr;
    const LaidItem* second = nullptr;
    for (const LaidItem* it : L.items(BandKind::Detail)) {
        if (it->kind != TemplateItem::Text)
            continue;
        if (it->text.startsWith("Qty In"))
            first = it;
        if (it->text == "short")
            second = it;
    }
    // Both pointers are used below, so the test has to stop here if either cell was not found.
    ASSERT_TRUE(first && second);
    // "Qty In 5" takes one line because of the carriage return, and the long sentence after it
    // needs at least two more.
    EXPECT_GE(first->lines.size(), 3);
    EXPECT_EQ(first->lines.first(), "Qty In 5");  // the carriage return breaks the line
    // Joining the lines again must give the whole memo. simplified() evens out the blanks on both
    // sides, because a blank at a wrap point may be dropped.
    EXPECT_EQ(first->lines.join(" ").simplified(), QString(memo).replace('\r', ' ').simplified());
    EXPECT_GT(first->rect.height(), 5.0);
    // the next row starts below the grown memo cell
    EXPECT_GE(second->rect.top() + 1e-6, first->rect.bottom());
    EXPECT_EQ(second->lines, QStringList{"short"});
}

// An indented name keeps its leading blanks on paper, in a one-line cell and on the first line of
// a wrapped one; blanks at the end go.
TEST_F(ReportLayoutTest, IndentedTextsKeepTheirLeadingBlanks) {
    // The balance sheet's names, one line each.
    const ReportTemplate sheet = ReportTemplate::load(sourcePath(QStringLiteral("resources/Reports/BalanceSheet.rpt")));
    // Four blanks lead the name and two follow it; only the leading four are expected on the page.
    const ReportLayout L = LayoutReport(sheet, {row({{"t1", "    Cash in Hand  "}, {"t4", "Capital"}})});
    QStringList texts;
    for (const LaidItem* it : L.items(BandKind::Detail))
        if (it->kind == TemplateItem::Text)
            texts << it->text;
    EXPECT_TRUE(texts.contains("    Cash in Hand")) << texts.join("|").toStdString();
    // A wrapped memo's first line.
    const ReportLayout M = LayoutReport(ReportTemplate::load(fixturePath()), {row({{"M2", "  Opening cash"}, {"N2", 1.0}})});
    QStringList firstLines;
    for (const LaidItem* it : M.items(BandKind::Detail))
        if (it->kind == TemplateItem::Text)
            firstLines << it->lines.value(0);
    EXPECT_TRUE(firstLines.contains("  Opening cash")) << firstLines.join("|").toStdString();
}

TEST_F(ReportLayoutTest, LongReportsBreakIntoPagesWithHeadersOnEveryPage) {
    const ReportTemplate t = ReportTemplate::load(fixturePath());
    QVector<QVariantMap> rows;
    for (int i = 0; i < 60; ++i)
        rows << row({{"c1", "Test Finance"}, {"t2", "Receipt"}, {"N2", double(i)}, {"t3", "2024-04-01"}});
    const ReportLayout L = LayoutReport(t, rows);
    // More than two pages means there is at least one page between the first and the last, so the
    // checks below also cover a middle page.
    ASSERT_GT(L.pages.size(), 2);
    QVector<int> expected;
    for (int i = 0; i < 60; ++i)
        expected << i;
    // The row numbers of all pages are joined in page order, so a row lost, repeated or moved at a
    // page break shows up here.
    EXPECT_EQ(L.detailRows(), expected);
    // arg() replaces every %1 at once, so one call fills in both the page number and the count,
    // which are equal on the last page.
    const QString last = QStringLiteral("Page %1 of %1").arg(L.pages.size());
    for (int p = 0; p < L.pages.size(); ++p) {
        const QStringList texts = L.texts(p);
        EXPECT_TRUE(texts.contains("Test Finance")) << p;
        EXPECT_TRUE(texts.contains("Date")) << p;  // column header
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(L.pages.size()))) << p;
        for (const LaidItem& it : L.pages[p].items) {
            if (it.band == BandKind::Detail) {
                EXPECT_LE(it.rect.bottom(), L.pageSizeMm.height() - 8 - 5 + 1e-6);  // above the page footer
            }
            if (it.band == BandKind::ReportHeader) {
                EXPECT_EQ(p, 0);  // the report header is on the first page only
            }
        }
    }
    EXPECT_TRUE(L.texts(L.pages.size() - 1).contains(last));
}

TEST_F(ReportLayoutTest, ImageCellsFindTheirPictureInTheFolderTheTemplateNames) {
    // QImage::save does not create folders, so the folder has to exist before the picture is
    // written.
    QDir().mkpath(Home::path("Images"));
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(Home::path("Images/logo.png")));
    const ReportTemplate t = ReportTemplate::load(fixturePath());
    const ReportLayout L = LayoutReport(t, {row({{"t2", "A"}, {"C15", "logo.png"}}), row({{"t2", "A"}})});
    QStringList paths;
    for (const LaidItem* it : L.items(BandKind::Detail))
        if (it->kind == TemplateItem::Image)
            paths << it->imagePath;
    // The second row names no picture but still gets an image item, with an empty path, so there
    // is one entry for each row.
    EXPECT_EQ(paths, (QStringList{Home::path("Images/logo.png"), QString()}));
}

// An amount wider than its cell is drawn smaller and whole, never cut at the cell's edge; one
// that fits keeps the template's size.
TEST_F(ReportLayoutTest, AnAmountWiderThanItsCellIsShrunkNotCut) {
    // The first three cells are 22 mm wide and the template's font size is 9 points. The second
    // amount is short enough to fit at that size, the other two texts are not, and one of them is
    // left-aligned text, so shrinking is not limited to amounts.
    const ReportTemplate t = ReportTemplate::parse(QStringLiteral(R"([page]
size = A4
orientation = portrait
margins = 10
font = Arial
font-size = 9

[detail]
height = 6
text x=0  w=22 align=right value="{N2|0.00}"
text x=40 w=22 align=right value="{N3|0.00}"
text x=80 w=22 value="{t1}"
[page-footer]
height = 5
text x=0 w=30 h=5 align=right value="{pages} pages"
)"), QStringLiteral("Narrow.rpt"));
    const QVector<QVariantMap> rows = {
        row({{"N2", 100000000150099.0}, {"N3", 150099.0}, {"t1", "Shree Ganesh Agencies and Traders"}}),
    };
    const ReportLayout L = LayoutReport(t, rows);
    ASSERT_EQ(L.pages.size(), 1);

    struct Case {
        QString text;
        bool shrinks;
    };
    const Case cases[] = {
        {"100000000150099.00", true}, {"150099.00", false}, {"Shree Ganesh Agencies and Traders", true},
        {"1 pages", false},
    };
    // measured the way the renderer measures, at 1200 dots per inch
    QImage surface(4, 4, QImage::Format_ARGB32);
    // QImage takes its resolution in whole dots per metre: 1200 / 0.0254 is rounded to 47244.
    surface.setDotsPerMeterX(qRound(1200 / 0.0254));
    surface.setDotsPerMeterY(qRound(1200 / 0.0254));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const LaidItem* cell = nullptr;
        for (const LaidItem& it : L.pages[0].items)
            if (it.text == c.text)
                cell = &it;
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->lines, QStringList{c.text});  // whole, one line
        if (c.shrinks)
            EXPECT_LT(cell->font.size, 9.0);
        else
            EXPECT_DOUBLE_EQ(cell->font.size, 9.0);
        QFont f(cell->font.family);
        f.setPointSizeF(cell->font.size);
        // Without hinting the glyph widths are not snapped to the pixel grid, so a width measured
        // at this resolution holds at others too.
        f.setHintingPreference(QFont::PreferNoHinting);
        // The advance comes in dots at 1200 to the inch, so times 25.4 / 1200 gives millimetres. A
        // 22 mm cell leaves at most 20.8 mm for the text.
        const double wide = QFontMetricsF(f, &surface).horizontalAdvance(c.text) * 25.4 / 1200;
        EXPECT_LE(wide, cell->rect.width() - 1.2);  // inside the cell's padding
    }

    // Drawn: the ink of the wide amount lies inside its cell, clear of both edges.
    QImage page(qRound(210 / 25.4 * 300), qRound(297 / 25.4 * 300), QImage::Format_RGB32);
    // The picture is an A4 page at 300 dots per inch, 2480 by 3508 pixels. The resolution is set
    // before painting because the painter takes its scale from the device.
    page.setDotsPerMeterX(qRound(300 / 0.0254));
    page.setDotsPerMeterY(qRound(300 / 0.0254));
    page.fill(Qt::white);
    {
        // The painter must be gone before the pixels are read, since its end completes the drawing
        // on the image.
        QPainter p(&page);
        PaintReportPage(p, L, 0);
    }
    const LaidItem* wide = nullptr;
    for (const LaidItem& it : L.pages[0].items)
        if (it.text == "100000000150099.00")
            wide = &it;
    ASSERT_NE(wide, nullptr);
    const double dpmm = 300 / 25.4;
    // Millimetres become pixels at 300 / 25.4, about 11.8 to the millimetre, so the 22 mm cell is
    // 260 pixels wide.
    const QRect cellPx(qRound(wide->rect.left() * dpmm), qRound(wide->rect.top() * dpmm),
                       qRound(wide->rect.width() * dpmm), qRound(wide->rect.height() * dpmm));
    // These start values mean that no ink has been found: maxX stays at -1 if nothing dark turns
    // up, and the check after the loop stops the test.
    int minX = INT_MAX, maxX = -1;
    // The search goes 20 pixels past each side to catch ink that spills out of the cell. The next
    // cell starts 18 mm further right, about 213 pixels, so its text is not picked up.
    for (int y = cellPx.top(); y <= cellPx.bottom(); ++y)
        for (int x = cellPx.left() - 20; x <= cellPx.right() + 20; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    EXPECT_GE(minX, cellPx.left() + 3);
    EXPECT_LE(maxX, cellPx.right() - 3);
    // every digit is there: the ink is as wide as the whole text in the cell's font
    QFont drawn(wide->font.family);
    drawn.setPointSizeF(wide->font.size);
    drawn.setHintingPreference(QFont::PreferNoHinting);
    const double whole = QFontMetricsF(drawn, &page).horizontalAdvance(wide->text);
    // Ink is a little narrower than the advance, which includes the space around the outer digits,
    // hence the 0.9. A cut-off number would stay inside the cell but fail here.
    EXPECT_GT(maxX - minX + 1, whole * 0.9);
}

// A report laid out a page at a time, the pages asked for in any order and again after others
// pushed them out, gives every page exactly as the whole layout does: groups running over pages,
// wrapped memos, page and group totals and the page count.
TEST_F(ReportLayoutTest, PagesLaidOutOneAtATimeAreThePagesOfTheWholeLayout) {
    const ReportTemplate t = ReportTemplate::load(fixturePath());
    QVector<QVariantMap> rows;
    const QString words = QStringLiteral("paid at the counter by the borrower's brother with two cheques ");
    for (int i = 0; i < 400; ++i) {
        // The integer division gives runs of uneven length: rows 0 to 8 are all "Kind 0", row 9 is
        // "Kind 9", row 10 "Kind 5", rows 11 and 12 "Kind 3". The memo is empty for every fourth
        // row and otherwise up to three sentences long, so row heights vary too.
        const QString type = QStringLiteral("Kind %1").arg(i / (1 + i % 9));
        rows << row({{"T16", "Cash book"}, {"t2", type}, {"t3", QDate(2024, 4, 1).addDays(i).toString(Qt::ISODate)},
                     {"M2", words.repeated(i % 4)}, {"N2", 100.25 * i}, {"N3", i % 3 ? QVariant(i * 1.5) : QVariant()}});
    }
    const ReportLayout whole = LayoutReport(t, rows);
    ASSERT_GT(whole.pages.size(), 30);
    ReportPager pager(t, ReportRows::fromMaps(rows));
    EXPECT_FALSE(pager.complete());

    // Compares one page of the pager with the same page of the whole layout, item by item. The
    // size check comes first because the loop uses one index for both lists; when it fails it
    // leaves only this lambda, and the test goes on with the next page.
    const auto same = [&](int p) {
        SCOPED_TRACE(p);
        const LaidPage got = pager.page(p);
        const LaidPage& want = whole.pages.at(p);
        EXPECT_EQ(got.detailRows, want.detailRows);
        ASSERT_EQ(got.items.size(), want.items.size());
        for (int i = 0; i < got.items.size(); ++i) {
            const LaidItem& a = got.items.at(i);
            const LaidItem& b = want.items.at(i);
            EXPECT_EQ(a.rect, b.rect) << i;
            EXPECT_EQ(a.text, b.text) << i;
            EXPECT_EQ(a.lines, b.lines) << i;
            EXPECT_EQ(a.font.size, b.font.size) << i;
            EXPECT_EQ(int(a.band), int(b.band)) << i;
            EXPECT_EQ(a.row, b.row) << i;
        }
    };
    // The first page is laid out without counting the rest.
    EXPECT_TRUE(pager.hasPage(0));
    // Asking whether page 0 exists must not make the pager go through the whole report.
    EXPECT_LE(pager.pagesCounted(), 1);
    EXPECT_FALSE(pager.complete());
    const LaidPage first = pager.page(0);
    QStringList firstTexts;
    for (const LaidItem& it : first.items)
        firstTexts << it.text;
    // While the number of pages is unknown the footer shows dots in its place. That is why this
    // page is not compared with the whole layout until countAll has run.
    EXPECT_TRUE(firstTexts.contains("Page 1 of ...")) << firstTexts.join("|").toStdString();
    EXPECT_GT(pager.estimatedPages(), 1);

    pager.countAll();
    ASSERT_TRUE(pager.complete());
    EXPECT_EQ(pager.pagesCounted(), whole.pages.size());
    EXPECT_EQ(pager.estimatedPages(), whole.pages.size());
    EXPECT_FALSE(pager.hasPage(int(whole.pages.size())));
    const int last = int(whole.pages.size()) - 1;
    // Jumps to the end, back to the start and backwards from 17 to 16, so a page cannot depend on
    // the one before it having been laid out just before.
    for (int p : {last, 0, 1, 17, 16, last - 1})
        same(p);
    // pagesLaid counts layouts done, not different pages, so an unchanged number means that page
    // 17 was served from the pages still held.
    const int laid = pager.pagesLaid();
    same(17);  // held: not laid again
    EXPECT_EQ(pager.pagesLaid(), laid);
    for (int p = 0; p <= last; ++p)
        same(p);
    same(0);  // pushed out by the others: laid again from its start
    EXPECT_GT(pager.pagesLaid(), last + 1);
}
