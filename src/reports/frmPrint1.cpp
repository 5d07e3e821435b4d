/*
 * Shows a laid-out report in a scrolling page view and carries the same report on to a printer, a
 * PDF file, an e-mail or the WhatsApp outbox. The window owns the pager and lends it to the view
 * as a bare pointer, so the view has to let go of it before the pager is replaced or destroyed.
 * Printing and exporting do not use the pages on show: they start again from the template path,
 * which is read back from the label. Mail and WhatsApp first write a new PDF and then build their
 * message from hidden text fields and the login state.
 */
#include "reports/frmPrint1.h"

#include "app/ToolCode.h"

#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "app/WaitWindow.h"
#include "app/WhatsAppOutbox.h"
#include "app/FrontWindow.h"
#include "app/WindowHost.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "platform/Msg.h"
#include "platform/Settings.h"
#include "platform/Smtp.h"
#include "reports/ReportError.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hv {

namespace {
// showReport puts this text in front of the template path and templatePath takes it off again, so
// the label doubles as the store of the path. Label text written with any other prefix would come
// back as part of the file name.
const QString kLabelPrefix = QStringLiteral("RPT File :");

// The mail account the report mail goes from must be one of the Gmail service.
const QString kPrint1GmailSuffix = QStringLiteral("@gmail.com");
const QString kPrint1SampleAddress = QStringLiteral("yourname@gmail.com");
// The error number of a folder that is not there.
constexpr int kPrint1PathNotFound = 76;

// The branding line that ends a WhatsApp text when the package database has no branding row
// (setting "Branding/MakerWebsite").
QString print1MakerWebsite() {
    return openSettings()->value(QStringLiteral("Branding/MakerWebsite"), QStringLiteral("Halvane")).toString();
}

// The error box of the WhatsApp step: the standard text under the program's title.
void print1WhatsAppError(const std::exception& e) {
    // A DbError brings its own number and message; an exception of any other type is shown as
    // number 0 with its what() text.
    int number = 0;
    QString text = QString::fromUtf8(e.what());
    if (auto* dbe = dynamic_cast<const DbError*>(&e)) {
        number = dbe->number();
        text = dbe->message();
    }
    Msg::box(QStringLiteral("Error %1\r %2").arg(number).arg(text), MsgButtons::Ok, MsgIcon::None, QString());
}

// Removes a reserved PDF name that no export filled.
void print1DropEmptyPdf(const QString& file) {
    // A name is reserved by an empty file, so size 0 means that nothing was exported. A file with
    // content stays even when a later step failed, and an empty name means that the failure came
    // before a name was reserved.
    if (!file.isEmpty() && QFileInfo(file).size() == 0)
        QFile::remove(file);
}

// Twips of the window's design to pixels (15 twips to a pixel at 96 dots per inch).
constexpr int px(int twips) { return (twips + 7) / 15; }

constexpr int kStripHeight = 48;  // the row of buttons above the viewer
constexpr int kStripMargin = 4;   // room kept right of the last button and left of the first

// The buttons of the strip in their design places (twips): left edge and width.
struct ButtonPlace {
    // A pointer to member rather than to a button, so that one constant table serves every window;
    // placeStrip applies it to its own object.
    QPushButton* frmPrint1::*button;
    int left;
    int width;
};
// The entries run from left to right, and placeStrip depends on it: it takes the left edge of the
// row from the first entry. The right edge is written out there as 14400 + 1275, so a change to
// the place of the last button has to be made in both.
const ButtonPlace kButtonPlaces[] = {
    {&frmPrint1::cmdPrint, 7320, 1275},  {&frmPrint1::cmdPrinterSetup, 8640, 1515},
    {&frmPrint1::cmdWhatsapp, 10200, 1515}, {&frmPrint1::cmdPDF, 11760, 1275},
    {&frmPrint1::cmdEmail, 13080, 1275}, {&frmPrint1::cmdClose, 14400, 1275},
};

constexpr int kPageGap = 10;     // pixels of grey around each page
constexpr int kPageShadow = 3;   // the page's shadow, right and below
}  // namespace

// The viewport is declared opaque because paintEvent fills the exposed area itself; Qt then skips
// its own erasing, which would flicker. The timer is single-shot with interval 0: it fires when
// the event loop has dealt with the events that wait, and countSlice starts it again for the next
// slice, so counting gives way to input and painting.
ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_count = new QTimer(this);
    m_count->setSingleShot(true);
    m_count->setInterval(0);
    connect(m_count, &QTimer::timeout, this, &ReportPageView::countSlice);
}

// The new pager is handed to the other overload before it is stored, because that overload resets
// m_ownPages. Stored first, it would be destroyed while m_pages points to it. The pager replaced
// lives until m_pages no longer refers to it.
void ReportPageView::setReport(const ReportLayout* layout) {
    std::unique_ptr<ReportPager> own = layout ? std::make_unique<ReportPager>(*layout) : nullptr;
    setReport(own.get());
    m_ownPages = std::move(own);
}

void ReportPageView::countSlice() {
    if (!m_pages)
        return;
    // a short slice, so that the view answers between slices
    constexpr int kSliceMs = 20;
    // Each slice can change the estimate of the pages, so the scroll range is made anew after it,
    // whether or not the count is finished.
    const bool done = m_pages->countMore(kSliceMs);
    updateBars();
    if (!done) {
        m_count->start();
        return;
    }
    // the pages in view read the count now
    m_cache.clear();
    viewport()->update();
    Q_EMIT pagesCounted(m_pages->pagesCounted());
}

int ReportPageView::shownPages() const { return m_pages ? m_pages->estimatedPages() : 0; }

bool ReportPageView::pageCountKnown() const { return m_pages && m_pages->complete(); }

// The pager stays the caller's and has to outlive its time in the view; passing nullptr ends that
// time. The timer is stopped first so that no slice runs for the report that leaves. A pager that
// is already complete starts no timer and so brings no pagesCounted signal: a listener has to ask
// pageCountKnown as well.
void ReportPageView::setReport(ReportPager* pages) {
    m_count->stop();
    m_ownPages.reset();
    m_pages = pages;
    if (m_pages && !m_pages->complete())
        m_count->start();
    m_cache.clear();
    m_rendered = 0;
    updateBars();
    // the first page from its left edge (a page wider than the view, a landscape one, reads from
    // there; a narrower one stands in the middle)
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// The percentage is held between 10 and 400, so 5 becomes 10. The page at the top is read before
// m_zoom changes, since the scroll position means another page once the pages have a new size. The
// view goes to the top of that page, not to the same spot within it.
void ReportPageView::setZoom(int percent) {
    percent = std::clamp(percent, 10, 400);
    if (percent == m_zoom)
        return;
    // the page at the top stays in view
    const int page = currentPage();
    m_zoom = percent;
    m_cache.clear();
    updateBars();
    horizontalScrollBar()->setValue(0);
    if (page > 0)
        setCurrentPage(page);
    viewport()->update();
}

int ReportPageView::pageCount() const { return shownPages(); }

// Millimetres become pixels by way of the screen's resolution and the zoom. At 96 dots per inch
// and 100 percent a page of 210 x 297 mm is 794 x 1123 pixels. At least one pixel is kept in each
// direction, so the divisor in visiblePages stays above zero.
QSize ReportPageView::pageSizePx() const {
    if (!m_pages)
        return QSize();
    const double scale = logicalDpiX() / 25.4 * zoomFactor();
    const QSizeF mm = m_pages->pageSizeMm();
    return QSize(std::max(1, qRound(mm.width() * scale)),
                 std::max(1, qRound(mm.height() * logicalDpiY() / 25.4 * zoomFactor())));
}

// There is one gap above the first page and one below each page. Three pages 1123 pixels high need
// 10 + 3 * 1133 = 3409 pixels. pageRect and visiblePages count with the same step, so the three
// have to change together.
QSize ReportPageView::contentSize() const {
    const int n = pageCount();
    if (n == 0)
        return QSize(0, 0);
    const QSize page = pageSizePx();
    return QSize(page.width() + 2 * kPageGap, kPageGap + n * (page.height() + kPageGap));
}

// The wider of content and viewport is the width to centre in: a narrow page stands in the middle
// of the view, while a page wider than the view starts one gap from the left edge of the scrolled
// area.
QRect ReportPageView::pageRect(int page) const {
    const QSize size = pageSizePx();
    const int width = std::max(contentSize().width(), viewport()->width());
    return QRect(QPoint((width - size.width()) / 2, kPageGap + page * (size.height() + kPageGap)), size);
}

void ReportPageView::updateBars() {
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
}

QVector<int> ReportPageView::visiblePages() const {
    QVector<int> out;
    const int n = pageCount();
    if (n == 0)
        return out;
    const int step = pageSizePx().height() + kPageGap;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // The division gives a starting page that may be one too early, never one too late. With pages
    // 1123 pixels high and the view scrolled to 1133, (1133 - 10) / 1133 is 0, yet page 0 ends at
    // 1132. The test on r.bottom() drops it, and the list begins with page 1.
    const int first = std::clamp((top - kPageGap) / step, 0, n - 1);
    for (int i = first; i < n; ++i) {
        const QRect r = pageRect(i);
        // a page in view is counted when it comes into view
        if (r.top() >= bottom || !m_pages->hasPage(i))
            break;
        if (r.bottom() >= top)
            out << i;
    }
    return out;
}

int ReportPageView::currentPage() const {
    const QVector<int> pages = visiblePages();
    return pages.isEmpty() ? 0 : pages.first() + 1;
}

// Scrolls so that the gap above the page stays in sight. Page 2 of a report with pages 1123 pixels
// high starts at 1143, so the bar is set to 1133. Near the end the bar stops at its maximum, and
// currentPage may then name an earlier page than the one asked for.
void ReportPageView::setCurrentPage(int page) {
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    verticalScrollBar()->setValue(pageRect(page - 1).top() - kPageGap);
}

QImage ReportPageView::renderPage(int page) const {
    const QSize size = pageSizePx();
    const double ratio = devicePixelRatioF();
    // The picture is made in physical pixels: on a screen with a ratio of 2 it has twice the width
    // and height of the page's rectangle.
    QImage img(size * ratio, QImage::Format_ARGB32_Premultiplied);
    // the page's resolution makes the zoom: PaintReportPage scales millimetres by it
    img.setDotsPerMeterX(qRound(logicalDpiX() * zoomFactor() * ratio / 0.0254));
    img.setDotsPerMeterY(qRound(logicalDpiY() * zoomFactor() * ratio / 0.0254));
    img.fill(Qt::white);
    if (m_pages) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        PaintLaidPage(p, m_pages->page(page));
    }
    // The ratio is set only after painting. Set before, it would make the painter scale its
    // coordinates, although the resolution above already contains the ratio. From here on
    // drawImage shows the picture at the page's logical size.
    img.setDevicePixelRatio(ratio);
    return img;
}

// Fills the exposed area with grey, then draws each visible page with its shadow at its place less
// the scroll offset. A picture is made when the cache has none, and the cache is replaced by the
// pictures of this pass, so scrolling back to a page paints it anew.
void ReportPageView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.fillRect(event->rect(), Qt::gray);
    const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    QMap<int, QImage> shown;
    for (int page : visiblePages()) {
        QImage img = m_cache.value(page);
        if (img.isNull()) {
            try {
                img = renderPage(page);
            } catch (const std::exception&) {
                // a page that cannot be painted stays blank
                img = QImage();
            }
            // Failed attempts are counted too. A null picture is not taken as a hit in the cache,
            // so a page that failed is tried again at the next paint.
            ++m_rendered;
        }
        const QRect r = pageRect(page).translated(offset);
        p.fillRect(r.translated(kPageShadow, kPageShadow), Qt::darkGray);
        if (img.isNull())
            p.fillRect(r, Qt::white);
        else
            p.drawImage(r.topLeft(), img);
        shown.insert(page, img);
    }
    // only the pages in view keep their pictures
    m_cache = std::move(shown);
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateBars();
}

void ReportPageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Home:
        verticalScrollBar()->setValue(0);
        return;
    case Qt::Key_End:
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// The distances are not needed: paintEvent reads the offset from the scroll bars, so a full
// repaint is enough.
void ReportPageView::scrollContentsBy(int, int) { viewport()->update(); }

frmPrint1::frmPrint1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPrint1"));
    setWindowTitle(QStringLiteral("PRINT PREVIEW"));

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("ButtonStrip"));
    strip->setFixedHeight(kStripHeight);

    Frame1 = new QFrame(strip);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(px(870), px(400) - 6, px(7320) - px(870) - 8, 20);
    lblRPTFileName = new QLabel(kLabelPrefix, Frame1);
    lblRPTFileName->setObjectName(QStringLiteral("lblRPTFileName"));
    lblRPTFileName->setGeometry(0, 0, Frame1->width(), Frame1->height());
    lblRPTFileName->installEventFilter(this);

    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, strip);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"));
    cmdPrinterSetup = button("cmdPrinterSetup", QStringLiteral("Printer Setup"));
    cmdWhatsapp = button("cmdWhatsapp", QStringLiteral("&Whatsapp"));
    cmdPDF = button("cmdPDF", QStringLiteral("PDF &File"));
    cmdEmail = button("cmdEmail", QStringLiteral("&Email"));
    cmdClose = button("cmdClose", QStringLiteral("C&lose"));
    // Needs the label and all six buttons, since it sets the place of each. The window has no
    // final width yet; resizeEvent places the strip again when it gets one.
    placeStrip();
    // The Tab key follows an order of its own, not the one on the screen: Email, Whatsapp and PDF
    // come before Printer Setup.
    setTabOrder(cmdPrint, cmdEmail);
    setTabOrder(cmdEmail, cmdWhatsapp);
    setTabOrder(cmdWhatsapp, cmdPDF);
    setTabOrder(cmdPDF, cmdPrinterSetup);
    setTabOrder(cmdPrinterSetup, cmdClose);

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setVisible(false);
    auto hidden = [&](const char* name) {
        auto* e = new QLineEdit(Frame2);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    txtToEmail = hidden("txtToEmail");
    txtMobile = hidden("txtMobile");
    txtDetails = hidden("txtDetails");
    txtBrandingWebsite = hidden("txtBrandingWebsite");

    CRViewer1 = new ReportPageView(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // The viewer scrolls: the window may be as low as a small work area.
    CRViewer1->setMinimumSize(100, 100);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(CRViewer1, 1);

    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint1::cmdPrint_Click);
    connect(cmdPrinterSetup, &QPushButton::clicked, this, &frmPrint1::cmdPrinterSetup_Click);
    connect(cmdPDF, &QPushButton::clicked, this, &frmPrint1::cmdPDF_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &frmPrint1::GetSendToEmail);
    connect(cmdWhatsapp, &QPushButton::clicked, this, &frmPrint1::GetSendDirectWhatsapp);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The window sees Esc before its controls.
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children)
        w->installEventFilter(this);

    // Top-left corner of the main window's work area, as wide and high as the work area (the
    // frame is fitted to it once the window is shown, see showReport).
    if (WindowHost* host = WindowHost::instance())
        resize(host->clientSize());
    else
        resize(1100, 720);
}

// Works in pixels: the row starts at 488 and ends at 1045. In a window 800 wide the room is 796,
// so the row moves 249 to the left and starts at 239. At a width of 400 moving is not enough: the
// row starts at 4 and is scaled by 392 / 557, which makes the last button end at 396.
void frmPrint1::placeStrip() {
    // The buttons keep their design places while the window is wide enough. In a narrower window
    // the row moves left, over the label, so that Close stays inside; narrower still, the row
    // shrinks to the room there is.
    const int first = px(kButtonPlaces[0].left);
    const int designRight = px(14400) + px(1275);
    const int room = std::max(0, width() - kStripMargin);  // where the last button may end
    const int shift = std::max(0, designRight - room);      // how far the row moves left
    const bool shrink = first - shift < kStripMargin;
    const double scale = shrink ? double(std::max(0, room - kStripMargin)) / (designRight - first) : 1.0;
    const int origin = shrink ? kStripMargin : first - shift;
    for (const ButtonPlace& p : kButtonPlaces) {
        // Both edges are rounded from the same origin instead of rounding the width, so the errors
        // do not add up along the row and the last button ends where the room ends.
        const int left = origin + qRound((px(p.left) - first) * scale);
        const int right = origin + qRound((px(p.left) + px(p.width) - first) * scale);
        (this->*p.button)->setGeometry(left, px(250), right - left, px(375));
    }
    // The label gets what is left of the Print button less 8 pixels. In a shrunken row labelRight
    // is negative, labelLeft follows it and the width becomes 0, so the label disappears instead
    // of lying under the buttons.
    const int labelRight = cmdPrint->x() - 8;
    const int labelLeft = std::min(px(870), labelRight);
    Frame1->setGeometry(labelLeft, px(400) - 6, std::max(0, labelRight - labelLeft), 20);
    lblRPTFileName->setGeometry(0, 0, Frame1->width(), Frame1->height());
}

void frmPrint1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStrip();
}

frmPrint1::~frmPrint1() {
    activateSoon(m_opener);
    // The view is a child widget and is destroyed after this class's members, so it would
    // otherwise outlive the pager it points to. The cast picks the overload, as a plain nullptr
    // fits both.
    CRViewer1->setReport(static_cast<ReportPager*>(nullptr));
    m_pages.reset();
    m_whole.reset();
#ifdef __GLIBC__
    // a long report's layout leaves the heap much larger than the rest of the program needs:
    // what it held goes back to the system with the window
    malloc_trim(0);
#endif
}

void frmPrint1::hidePrintButton() { cmdPrint->setVisible(false); }

void frmPrint1::showReport(const QString& templatePath, const ReportLayout& layout, int zoom) {
    showReport(templatePath, std::make_unique<ReportPager>(layout), zoom);
}

// Lays out the remaining pages and collects them once; later calls return the stored layout. The
// reference holds until the next showReport or the end of the window. Without a report the result
// is an empty layout, which showReport throws away.
const ReportLayout& frmPrint1::reportLayout() const {
    if (!m_whole) {
        ReportLayout L;
        if (m_pages) {
            L.templateName = m_pages->templateName();
            L.pageLayout = m_pages->pageLayout();
            L.pageSizeMm = m_pages->pageSizeMm();
            L.rowCount = m_pages->rowCount();
            m_pages->countAll();
            for (int i = 0; m_pages->hasPage(i); ++i)
                L.pages << m_pages->page(i);
        }
        m_whole = std::move(L);
    }
    return *m_whole;
}

void frmPrint1::showReport(const QString& templatePath, std::unique_ptr<ReportPager> pages, int zoom) {
    // The view lets go first because the assignment below destroys the previous pager. The whole
    // layout collected from that pager is dropped with it.
    CRViewer1->setReport(static_cast<ReportPager*>(nullptr));
    m_pages = std::move(pages);
    m_whole.reset();
    m_zoom = zoom;
    lblRPTFileName->setText(kLabelPrefix + templatePath);
    if (WindowHost* host = WindowHost::instance())
        host->fitToWorkArea(this);
    // Set while the view has no report, so that there is no page to keep in place and the scroll
    // range of the new report is worked out at the right zoom. The view limits the percentage;
    // m_zoom of the window keeps the value as it was asked for.
    CRViewer1->setZoom(zoom);
    // starts at the top of the first page
    CRViewer1->setReport(m_pages.get());
}

QString frmPrint1::templatePath() const {
    QString path = lblRPTFileName->text();
    path.remove(kLabelPrefix);
    return path;
}

void frmPrint1::cmdPrint_Click() {
    try {
        PrintReportDirect(templatePath());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmPrint1::cmdPrinterSetup_Click() {
    try {
        // The pages are loaded before the printer dialog opens because their page layout is given
        // to the printer first: the dialog then starts from the report's paper and orientation. A
        // template that cannot be loaded ends in the error box without a dialog.
        const std::unique_ptr<ReportPager> pages = LoadReportPages(templatePath());
        QPrinter printer(QPrinter::HighResolution);
        reportHooks().preparePrinter(printer);
        printer.setFullPage(true);
        printer.setPageLayout(pages->pageLayout());
        // A cancelled set-up prints nothing.
        if (!reportHooks().printerDialog(printer, this))
            return;
        PrintReportPages(*pages, printer, true);
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmPrint1::cmdPDF_Click() {
    QString file;
    try {
        // The name is taken inside the try block but declared outside, so the handler can tell a
        // failure before the name was reserved (empty string) from one during the export.
        file = NewPdfFileName();
        ExportReportPdf(templatePath(), file);
    } catch (const std::exception& e) {
        // the empty file that reserved the name goes; a written one stays
        if (!file.isEmpty() && QFileInfo(file).size() == 0)
            QFile::remove(file);
        Msg::error(e);
        return;
    }
    // Without a program for PDF files the user still learns where the file is.
    if (!reportHooks().openFile(file))
        Msg::info(QStringLiteral("No program to open PDF files was found. The PDF file was written to:\n%1")
                      .arg(QDir::toNativeSeparators(file)));
}

void frmPrint1::GetSendToEmail() {
    QString file;
    try {
        file = NewPdfFileName();
        ExportReportPdf(templatePath(), file);
    } catch (const std::exception& e) {
        print1DropEmptyPdf(file);
        Msg::error(e);
        return;
    }
    // Stored only after the export has succeeded, so SendMailmod never attaches a file that
    // failed. The recipient is asked for after the export and kept in txtToEmail; a cancelled
    // question leaves it empty for SendMailmod to deal with.
    lastMailPdf = file;
    if (txtToEmail->text().isEmpty()) {
        const auto answer = Msg::input(QStringLiteral("Enter Email ID"), QStringLiteral("Email ID"), QString());
        if (answer && !answer->trimmed().isEmpty())
            txtToEmail->setText(answer->trimmed());
    }
    SendMailmod();
}

void frmPrint1::SendMailmod() {
    const QString to = txtToEmail->text();
    const QString sender = login().MailSenderAddress;
    // This box only informs. With an empty recipient the method goes on and ends at the test for
    // the @ sign below, or before that at the test of the sender.
    if (to.isEmpty())
        Msg::box(QStringLiteral("No Email ID given for ") + to + QLatin1Char('\r') +
                     QStringLiteral("Would you like to define Email ID in Account master....?"),
                 MsgButtons::Ok, MsgIcon::None, QString());
    if (!sender.contains(kPrint1GmailSuffix)) {
        Msg::critical(QStringLiteral("Email address is not a valid gmail address. Please enter correct gmail address like ") +
                      kPrint1SampleAddress + QLatin1Char('.'));
        return;
    }
    if (!to.contains(QLatin1Char('@'))) {
        Msg::critical(QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address like ") +
                      kPrint1SampleAddress + QLatin1Char('.'));
        return;
    }
    // No password means that there is nothing to log in with; the method then ends without a
    // message of its own.
    const auto password = mailPasswordForSending(login().CompanyID, sender);
    if (!password)
        return;
    SmtpServer server = mailServerSettings();
    server.user = sender;
    server.password = *password;
    MailMessage mail;
    mail.fromName = login().CurrentCompanyName;
    mail.fromAddress = sender;
    mail.toName = QStringLiteral("Hello");
    mail.toAddress = to;
    mail.subject = QStringLiteral("Kindly Find Attached herewith ");
    mail.body = QStringLiteral("Kindly Find Attached here with\r\r......");
    if (!lastMailPdf.isEmpty())
        mail.attachments << lastMailPdf;
    // sent on a worker while the waiting window shows: the windows stay painted and the user may
    // cancel
    try {
        // The worker uses server and mail by reference, and both live in this method.
        // RunWhileWaiting therefore has to come back only when the worker has finished, and
        // nothing here may change them meanwhile. The cancel flag is passed on to SendMail, which
        // is the one to watch it.
        RunWhileWaiting(this, QStringLiteral("Sending the report by e-mail to %1 …").arg(to),
                        [&](const std::atomic<bool>& cancel) { SendMail(server, mail, &cancel); });
    } catch (const std::exception& e) {
        // Cancelling arrives as an exception as well, marked by cancelled(). It is sorted out
        // first so that the user's own choice is not reported as a failure.
        if (auto* s = dynamic_cast<const SmtpError*>(&e); s && s->cancelled()) {
            Msg::box(MailCancelledText(), MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        Msg::box(QStringLiteral("An error occoured when sending email. Please try again.\r\n"
                                "And please also check for right gmail address & password."),
                 MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Error"));
        return;
    }
    Msg::box(QStringLiteral("Email(s) sent sucessfully."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Sucess"));
}

void frmPrint1::GetSendDirectWhatsapp() {
    // Tested before anything is asked: without the outbox file the number and the PDF would be of
    // no use.
    if (!QFileInfo(whatsAppOutboxFile()).isFile()) {
        Msg::box(QStringLiteral("Wa Folder doesn't exist in your application Folder\r\rConsult your software vendor for more details"),
                 MsgButtons::Ok, MsgIcon::Information, QStringLiteral(""));
        return;
    }
    const auto answer =
        Msg::input(QStringLiteral("Enter Whatsapp Without CountryCode"), QStringLiteral("Whatsapp No."), txtMobile->text());
    if (!answer || answer->trimmed().isEmpty())
        return;
    QString number;
    if (!whatsAppDigits(*answer, &number)) {
        Msg::exclamation(QStringLiteral("The Whatsapp number may hold digits only."));
        return;
    }
    // Keeps the number as whatsAppDigits returned it, and the next question offers it as the
    // default while the window stays open.
    txtMobile->setText(number);
    QString file;
    try {
        // Has to run before whatsAppText, which takes the branding lines from the fields filled
        // here.
        PartnerInfo();
        // This export does not make the folder "PDFs"; the other exports do.
        const QString folder = Home::path(QStringLiteral("PDFs"));
        if (!QFileInfo(folder).isDir())
            throw ReportError(kPrint1PathNotFound, QStringLiteral("Path not found: %1").arg(QDir::toNativeSeparators(folder)));
        file = NewPdfFileName(number);
        ExportReportPdf(templatePath(), file);
        const QString code = login().WhatsAppCountryCode;
        OutboxMessage m;
        // The country code goes in front of the number as typed, and 91 stands in when the login
        // state has none: 12345 becomes 9112345. The file name above uses the number without the
        // code.
        m.number = (code.isEmpty() ? QStringLiteral("91") : code) + number;
        m.text = whatsAppText();
        m.file = file;
        // The outbox is written only once the PDF is there; earlier unsent messages stay.
        QueueWhatsAppMessage(newOutboxBatch(), {m}, QStringLiteral("wa/wa.exe"));
    } catch (const std::exception& e) {
        print1DropEmptyPdf(file);
        print1WhatsAppError(e);
    }
}

// Fills both fields on every path, so nothing of an earlier read remains. A row whose Website is
// empty leaves that field empty; whatsAppText then falls back to the same setting that is used
// here when there is no row.
void frmPrint1::PartnerInfo() {
    const QVariantMap row = firstRow(QString::fromUtf8(PackageDb), QStringLiteral("SELECT Website, OM3 FROM Develop LIMIT 1"));
    if (row.isEmpty()) {
        txtBrandingWebsite->setText(print1MakerWebsite());
        txtDetails->clear();
        return;
    }
    txtBrandingWebsite->setText(row.value(QStringLiteral("Website")).toString());
    txtDetails->setText(row.value(QStringLiteral("OM3")).toString());
}

QString frmPrint1::whatsAppText() const {
    // This is a backslash followed by the letter n, two characters and not a line feed. The text
    // therefore stays on one line in the outbox message.
    const QString S = QStringLiteral("\\n");
    QString t = QStringLiteral("File has been Generated To") + S + S + QStringLiteral("From :-") + S;
    const QVariantMap c =
        firstRow(companyDb(), QStringLiteral("SELECT CompanyName, address, address2, mobile, DutyType FROM Company LIMIT 1"));
    if (!c.isEmpty()) {
        // Address lines are added even when empty, while the contact and GSTIN lines appear only
        // with a value. The asterisks are WhatsApp's marks for bold text. Without a company row
        // the whole block is left out.
        auto v = [&](const char* name) { return c.value(QString::fromLatin1(name)).toString(); };
        t += QLatin1Char('*') + v("CompanyName") + QLatin1Char('*') + S + v("address") + S + v("address2");
        if (!v("mobile").isEmpty())
            t += S + QStringLiteral("Contact : *") + v("mobile") + QLatin1Char('*');
        if (!v("DutyType").isEmpty())
            t += S + QStringLiteral("GSTIN : *") + v("DutyType") + QLatin1Char('*');
    }
    t += S + txtDetails->text() + S + S;
    t += QStringLiteral("Whatsapp Send Through : ") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    t += S + (txtBrandingWebsite->text().isEmpty() ? print1MakerWebsite() : txtBrandingWebsite->text());
    return t;
}

void frmPrint1::lblRPTFileName_DblClick() {
    try {
        if (!checkToolCode(kReportDesignerTool))
            return;
        reportHooks().openFile(templatePath());
    } catch (...) {
        // opening the template for editing fails silently
    }
}

// Runs before the control that has the focus sees the event. Returning true ends it there, so Esc
// closes the window from any control and is not handled a second time by keyPressEvent.
bool frmPrint1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (watched == lblRPTFileName && event->type() == QEvent::MouseButtonDblClick) {
        lblRPTFileName_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Needed beside the filter, which is installed on the child widgets and not on the window: this
// catches Esc when the window itself has the focus.
void frmPrint1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace hv
