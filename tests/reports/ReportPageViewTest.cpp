#include "reports/ReportTestSupport.h"

#include "app/WindowHost.h"
#include "reports/ReportLayout.h"
#include "reports/frmPrint1.h"
#include "shell/MDIForm1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

class ReportPageViewTest : public ReportTest {
protected:
    void TearDown() override {
        if (auto* w = openWindow<frmPrint1>("frmPrint1"))
            delete w;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportTest::TearDown();
    }
    static QString tbPath() { return ReportTemplatePath(QStringLiteral("Trial Balance.rpt")); }
    // A trial balance of `count` accounts named "Account 0001" on: some fifty to a page.
    static void fillAccounts(int count) {
        PrintingWriter w;
        for (int i = 1; i <= count; ++i)
            w.addRow({{"t1", QStringLiteral("Account %1").arg(i, 4, 10, QLatin1Char('0'))},
                      {"N2", double(i)},
                      {"N3", 0},
                      {"t17", "SUNDRY DEBTORS AS ON Date : 31-03-2025"}});
        w.commit();
    }
    frmPrint1* showAccounts(int count, int zoom = 115) {
        fillAccounts(count);
        frmPrint1* w = ShowReportPreview(tbPath(), zoom);
        w->resize(1000, 700);
        paint(w);
        return w;
    }
    // Lets the view paint as the screen would.
    static QImage paint(frmPrint1* w) {
        QApplication::processEvents();
        return w->CRViewer1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static void settle() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // The page as the layout paints it, made here at the view's scale.
    static QImage expectedPage(const ReportPageView* v, const ReportLayout& layout, int page) {
        const QSize size = v->pageRect(page).size();
        QImage img(size, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(v->logicalDpiX() * v->zoomFactor() / 0.0254));
        img.setDotsPerMeterY(qRound(v->logicalDpiY() * v->zoomFactor() / 0.0254));
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        PaintReportPage(p, layout, page);
        return img;
    }
};

}  // namespace

TEST_F(ReportPageViewTest, AManyPageReportOpensAtTheTopOfItsFirstPagePaintingOnlyThePagesInView) {
    frmPrint1* w = showAccounts(3000);
    ReportPageView* v = w->findChild<ReportPageView*>("CRViewer1");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->pageCount(), w->reportLayout().pages.size());
    ASSERT_GT(v->pageCount(), 40);
    EXPECT_EQ(v->verticalScrollBar()->value(), 0);
    EXPECT_EQ(v->currentPage(), 1);
    EXPECT_EQ(v->visiblePages().first(), 0);
    EXPECT_GE(v->pagesRendered(), 1);
    EXPECT_LE(v->pagesRendered(), 2);
    // the first page is centred on grey, with grey above it
    const QImage shown = paint(w);
    const QRect first = v->pageRect(0).translated(-v->horizontalScrollBar()->value(), 0);
    EXPECT_NEAR(first.left() + first.width() / 2, v->viewport()->width() / 2, 1) << "page not centred";
    EXPECT_GT(first.top(), 0);
    EXPECT_EQ(QColor(shown.pixel(first.left() + first.width() / 2, 1)), QColor(Qt::gray));
    EXPECT_EQ(QColor(shown.pixel(1, first.top() + 20)), QColor(Qt::gray));

    // scrolling through a few pages makes the pictures of those pages only
    for (int page = 2; page <= 5; ++page) {
        v->setCurrentPage(page);
        paint(w);
    }
    EXPECT_LE(v->pagesRendered(), 10);
    EXPECT_LT(v->pagesRendered(), v->pageCount());
}

// A long report shows its first page before the later pages are laid out or counted; the count
// follows while the view is idle, and each page the view shows is, pixel for pixel, the page the
// PDF export paints.
TEST_F(ReportPageViewTest, ALongReportShowsItsFirstPageFirstAndEachPageIsThePdfsPage) {
    fillAccounts(3000);
    frmPrint1* w = ShowReportPreview(tbPath(), 100);
    ReportPageView* v = w->CRViewer1;
    w->resize(1000, 700);
    // the first paint, before the view has been idle
    (void)v->viewport()->grab();
    EXPECT_FALSE(v->pageCountKnown());
    EXPECT_EQ(v->visiblePages().first(), 0);
    ASSERT_NE(v->pages(), nullptr);
    EXPECT_LE(v->pages()->pagesLaid(), 2);
    EXPECT_LE(v->pages()->pagesCounted(), 3);
    EXPECT_GT(v->pageCount(), 40);  // the scroll range is made for the pages to come
    const QImage early = v->renderPage(0);

    // The idle view counts the rest without laying them out.
    int counted = -1;
    QObject::connect(v, &ReportPageView::pagesCounted, [&](int n) { counted = n; });
    for (int i = 0; i < 1000 && !v->pageCountKnown(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(v->pageCountKnown());
    const ReportLayout whole = LayoutReport(ReportTemplate::load(tbPath()), ReadPrintingRows());
    EXPECT_EQ(counted, whole.pages.size());
    EXPECT_EQ(v->pageCount(), whole.pages.size());
    EXPECT_LE(v->pages()->pagesLaid(), 2);
    // the first page now reads the count
    EXPECT_NE(v->renderPage(0), early);

    // the PDF has every page
    const QString pdf = QDir(Home::dir()).filePath("whole.pdf");
    ExportReportPdf(tbPath(), pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page(?!s)")), whole.pages.size());

    for (int page : {0, 1, int(whole.pages.size()) / 2, int(whole.pages.size()) - 1}) {
        v->setCurrentPage(page + 1);
        const QImage shown = paint(w);
        const QRect onView = v->pageRect(page)
                                 .translated(-v->horizontalScrollBar()->value(), -v->verticalScrollBar()->value())
                                 .intersected(shown.rect());
        ASSERT_FALSE(onView.isEmpty());
        const QRect inPage = onView.translated(-v->pageRect(page).topLeft() +
                                               QPoint(v->horizontalScrollBar()->value(), v->verticalScrollBar()->value()));
        EXPECT_EQ(shown.copy(onView), expectedPage(v, whole, page).copy(inPage)) << page;
    }
    EXPECT_LT(v->pages()->pagesLaid(), 12);
}

TEST_F(ReportPageViewTest, TheViewPaintsThePageAtTheScrollPosition) {
    frmPrint1* w = showAccounts(400, 100);
    ReportPageView* v = w->CRViewer1;
    const ReportLayout& layout = w->reportLayout();
    ASSERT_GT(v->pageCount(), 5);
    // neighbouring pages differ, so a wrong page shows
    ASSERT_NE(expectedPage(v, layout, 2), expectedPage(v, layout, 3));

    const int pageHeight = v->pageRect(0).height();
    struct Case {
        int page;    // from 0
        int offset;  // pixels into the page at the top of the view
    } cases[] = {{0, 0}, {1, 0}, {3, pageHeight / 3}, {3, pageHeight - 40}, {v->pageCount() - 1, 10}};
    for (const Case& c : cases) {
        v->verticalScrollBar()->setValue(v->pageRect(c.page).top() + c.offset);
        const QImage shown = paint(w);
        const QVector<int> visible = v->visiblePages();
        ASSERT_FALSE(visible.isEmpty());
        EXPECT_EQ(visible.first(), c.page) << c.page << "+" << c.offset;
        EXPECT_EQ(v->currentPage(), c.page + 1);
        // what shows of the page is the page as the layout paints it
        const QRect onView = v->pageRect(c.page)
                                 .translated(-v->horizontalScrollBar()->value(), -v->verticalScrollBar()->value())
                                 .intersected(shown.rect());
        ASSERT_FALSE(onView.isEmpty());
        const QRect inPage = onView.translated(-v->pageRect(c.page).topLeft() + QPoint(v->horizontalScrollBar()->value(),
                                                                                  v->verticalScrollBar()->value()));
        EXPECT_EQ(shown.copy(onView), expectedPage(v, layout, c.page).copy(inPage)) << c.page << "+" << c.offset;
    }
}

TEST_F(ReportPageViewTest, ZoomSetsThePageSizeAndKeepsThePageInView) {
    frmPrint1* w = showAccounts(400, 115);
    ReportPageView* v = w->CRViewer1;
    const QSizeF mm = w->reportLayout().pageSizeMm;
    EXPECT_EQ(v->zoom(), 115);
    for (int zoom : {50, 100, 110, 115, 200}) {
        v->setCurrentPage(4);
        v->setZoom(zoom);
        paint(w);
        EXPECT_EQ(v->zoom(), zoom);
        EXPECT_EQ(v->pageRect(0).width(), qRound(mm.width() * v->logicalDpiX() / 25.4 * zoom / 100)) << zoom;
        EXPECT_EQ(v->pageRect(0).height(), qRound(mm.height() * v->logicalDpiY() / 25.4 * zoom / 100)) << zoom;
        EXPECT_EQ(v->currentPage(), 4) << zoom;
    }
    // a report shown again takes the caller's zoom and starts at the top
    EXPECT_EQ(ShowReportPreview(tbPath(), 110), w);
    EXPECT_EQ(v->zoom(), 110);
    EXPECT_EQ(v->currentPage(), 1);
}

TEST_F(ReportPageViewTest, KeysMoveThroughThePages) {
    frmPrint1* w = showAccounts(400, 100);
    ReportPageView* v = w->CRViewer1;
    v->setFocus();
    QTest::keyClick(v, Qt::Key_End);
    EXPECT_EQ(v->visiblePages().last(), v->pageCount() - 1);
    EXPECT_EQ(v->verticalScrollBar()->value(), v->verticalScrollBar()->maximum());
    QTest::keyClick(v, Qt::Key_Home);
    EXPECT_EQ(v->verticalScrollBar()->value(), 0);
    QTest::keyClick(v, Qt::Key_PageDown);
    EXPECT_EQ(v->verticalScrollBar()->value(), v->verticalScrollBar()->pageStep());
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_GT(v->verticalScrollBar()->value(), v->verticalScrollBar()->pageStep());
}

TEST_F(ReportPageViewTest, EveryPageOfALongReportGoesToThePdf) {
    frmPrint1* w = showAccounts(400);
    const int pages = w->CRViewer1->pageCount();
    QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const QString text = pdfText(opened.first());
    for (const char* account : {"Account 0001", "Account 0200", "Account 0400"})
        EXPECT_TRUE(text.contains(account)) << account;
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_EQ(text.count(QLatin1Char('\f')), pages);
}

TEST_F(ReportPageViewTest, AClosedPreviewIsDeleted) {
    frmPrint1* shown = showAccounts(400);
    QPointer<frmPrint1> w = shown;
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    settle();
    EXPECT_TRUE(w.isNull());
}

TEST_F(ReportPageViewTest, AClosedPreviewInTheMainWindowIsDeletedWithItsFrame) {
    auto main = std::make_unique<MDIForm1>();
    main->show();
    fillAccounts(400);
    QPointer<frmPrint1> w = ShowReportPreview(tbPath());
    ASSERT_TRUE(w);
    QPointer<QWidget> frame = w->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame.data()));
    QTest::keyClick(w->CRViewer1, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    main.reset();
    settle();
}

// A landscape report wider than the view opens with its pages' left edge in view (the case report's
// first column whole), and keeps it there when the window is made smaller or the zoom changes.
TEST_F(ReportPageViewTest, ALandscapeReportWiderThanTheViewOpensAtItsLeftEdge) {
    PrintingWriter rows;
    for (int i = 1; i <= 5; ++i)
        rows.addRow({{"t1", "15-12-2026"}, {"t2", QString::number(i)}, {"t4", "Dinesh Suppliers"}, {"N2", 1000.0 * i}});
    rows.commit();
    frmPrint1* w = ShowReportPreview(ReportTemplatePath(QStringLiteral("CaseReport.rpt")), 100);
    w->resize(800, 600);
    paint(w);
    ReportPageView* v = w->CRViewer1;
    ASSERT_GT(v->pageRect(0).width(), v->viewport()->width()) << "the page should be wider than the view";
    const auto leftEdgeShown = [v] { return v->pageRect(0).left() - v->horizontalScrollBar()->value() >= 0; };
    EXPECT_TRUE(leftEdgeShown());
    w->resize(700, 600);
    paint(w);
    EXPECT_TRUE(leftEdgeShown());
    v->setZoom(150);
    EXPECT_TRUE(leftEdgeShown());
}
