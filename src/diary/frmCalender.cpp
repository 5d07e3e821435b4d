/*
 * Provides the single home panel that lies behind the other windows of its host: branding, today's
 * date, a featured video, a fold-out support strip and a status line. Static setters store
 * callbacks in function-level statics, so the main program can supply them before a panel exists.
 * showIn() creates or reuses the panel, the constructor builds the parts, and loadPanel() fills
 * them from the database. Afterwards, application events refresh the status line or close the
 * panel. Mouse moves over the strip and clicks on plain labels are handled in the event filter,
 * and placeParts() positions everything on a resize.
 */
#include "diary/frmCalender.h"

#include "app/AppEvents.h"
#include "app/DataEvents.h"
#include "app/Helpers.h"
#include "diary/HomePanel.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Http.h"
#include "platform/Msg.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace hv {

namespace {

// QPointer turns null by itself when the panel is deleted, so showIn() knows to build a new one
// and instance() returns null instead of a dangling pointer.
QPointer<frmCalender>& homePanel() {
    static QPointer<frmCalender> p;
    return p;
}
// This callback and the feedback one start empty, so callers test them before calling.
std::function<void()>& homeCloseCompany() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& homeFeedback() {
    static std::function<void()> f;
    return f;
}
std::function<bool(const QString&)>& homeUrlOpener() {
    static std::function<bool(const QString&)> f = [](const QString& link) {
        // fromUserInput also accepts links stored without a scheme. A false result means the link
        // was invalid or the desktop could not open it.
        const QUrl url = QUrl::fromUserInput(link);
        return url.isValid() && QDesktopServices::openUrl(url);
    };
    return f;
}
std::function<void(const QString&)>& homeViewReporter() {
    // The reply is thrown away; the request itself is the report.
    static std::function<void(const QString&)> f = [](const QString& url) { (void)HttpGetText(url); };
    return f;
}

constexpr int kStripCollapsed = 215;  // twips
constexpr int kStripExpanded = 1815;

}  // namespace

void frmCalender::setCloseCompany(std::function<void()> fn) { homeCloseCompany() = std::move(fn); }
void frmCalender::setFeedbackOpener(std::function<void()> fn) {
    homeFeedback() = std::move(fn);
    // An existing panel is updated at once; one created later reads the callback in its
    // constructor. Index 3 is "Feedback".
    if (frmCalender* p = homePanel())
        p->cmdSupport[3]->setEnabled(bool(homeFeedback()));
}
// The function must not be empty, because the click handlers call it without a test.
void frmCalender::setUrlOpener(std::function<bool(const QString&)> fn) { homeUrlOpener() = std::move(fn); }
void frmCalender::setViewReporter(std::function<void(const QString&)> fn) { homeViewReporter() = std::move(fn); }

frmCalender* frmCalender::instance() { return homePanel(); }

int frmCalender::statusLineHeight() const { return PicBar ? PicBar->height() : 0; }

// There is one panel at a time. A later call with another host shows the existing panel but
// neither moves it to that host nor resizes it.
frmCalender* frmCalender::showIn(QWidget* host) {
    frmCalender* p = homePanel();
    if (!p) {
        p = new frmCalender(host);
        // Closing deletes the panel, which is what clears the pointer behind homePanel().
        p->setAttribute(Qt::WA_DeleteOnClose);
        homePanel() = p;
    }
    if (host && p->parentWidget() == host) {
        p->setGeometry(host->rect());
        // Lowering keeps the panel behind the host's other child widgets.
        p->lower();
    }
    p->show();
    return p;
}

frmCalender::frmCalender(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalender"));
    setWindowTitle(QApplication::applicationName());
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves arrive only while a button is held, and the strip would not fold
    // back as the pointer leaves it.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    // The calendar page with today's date.
    ImgCalender = named(new QLabel(this), "ImgCalender");
    ImgCalender->setFixedSize(pxFromTwips(2100), pxFromTwips(1875));
    ImgCalender->setStyleSheet(QStringLiteral("QLabel#ImgCalender { background: white; border: 1px solid #808080;"
                                              " border-top: 22px solid #c0392b; border-radius: 4px; }"));
    // The three texts are placeholders until loadPanel() writes today's date.
    lblMonth = named(new QLabel(QStringLiteral("September-2017"), ImgCalender), "lblMonth");
    lblDate = named(new QLabel(QStringLiteral("10"), ImgCalender), "lblDate");
    lblDay = named(new QLabel(QStringLiteral("Saturday"), ImgCalender), "lblDay");
    for (QLabel* l : {lblMonth, lblDate, lblDay})
        l->setAlignment(Qt::AlignCenter);
    lblMonth->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    QFont big = lblDate->font();
    big.setPointSize(36);
    big.setBold(true);
    lblDate->setFont(big);
    const int pw = ImgCalender->width();
    lblMonth->setGeometry(0, pxFromTwips(435) - 24, pw, 20);
    lblDate->setGeometry(0, pxFromTwips(600) - 14, pw, 60);
    lblDay->setGeometry(0, pxFromTwips(1365) - 14, pw, 20);

    // The status bar.
    PicBar = named(new QFrame(this), "PicBar");
    PicBar->setFrameShape(QFrame::StyledPanel);
    PicBar->setAutoFillBackground(true);
    lblPrinter = named(new QLabel(homePrinterPlaceholder(), PicBar), "lblPrinter");
    auto* barLayout = new QVBoxLayout(PicBar);
    barLayout->setContentsMargins(pxFromTwips(20) + 4, 2, 4, 2);
    barLayout->addWidget(lblPrinter);

    lblEmail = named(new QLabel(this), "lblEmail");
    lblEmail->setAlignment(Qt::AlignCenter);

    // The support strip.
    fraNavigation = named(new QFrame(this), "fraNavigation");
    fraNavigation->setFrameShape(QFrame::StyledPanel);
    fraNavigation->setAutoFillBackground(true);
    fraNavigation->setMouseTracking(true);
    fraNavigation->installEventFilter(this);
    // The position in this list is the index cmdSupport_Click acts on: 0 website, 2 live chat, 3
    // feedback. Reordering the captions means changing the handler and the enabled states too.
    const char* captions[5] = {"Website", "Contact Us", "Live Chat", "Feedback", "Social Media"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), fraNavigation);
        b->setObjectName(QStringLiteral("cmdSupport_%1").arg(i));
        b->setGeometry(pxFromTwips(120), pxFromTwips(240 + 1080 * i), pxFromTwips(1335), pxFromTwips(900));
        // The buttons start hidden, matching the collapsed strip.
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { cmdSupport_Click(i); });
        cmdSupport << b;
    }
    // "Contact Us" and "Social Media" have no action of their own.
    cmdSupport[1]->setEnabled(false);
    cmdSupport[4]->setEnabled(false);
    cmdSupport[3]->setEnabled(bool(homeFeedback()));
    lblPanelText = named(new QLabel(QStringLiteral("S\nU\nP\nP\nO\nR\nT"), fraNavigation), "lblPanelText");
    lblPanelText->setAlignment(Qt::AlignCenter);
    lblPanelText->setStyleSheet(QStringLiteral("QLabel { background: #1e5ac8; color: white; font-weight: bold; }"));
    lblPanelText->setMouseTracking(true);
    // The caption covers the collapsed strip, so it needs the filter and mouse tracking as much as
    // the frame does.
    lblPanelText->installEventFilter(this);

    // The video card.
    fraVideo = named(new QFrame(this), "fraVideo");
    fraVideo->setFrameShape(QFrame::Box);
    fraVideo->setAutoFillBackground(true);
    fraVideo->setGeometry(pxFromTwips(4080), pxFromTwips(2160), pxFromTwips(9495), pxFromTwips(4455));
    lblVideoTitle = named(new QLabel(fraVideo), "lblVideoTitle");
    QFont tf = lblVideoTitle->font();
    tf.setBold(true);
    tf.setPointSize(tf.pointSize() + 2);
    lblVideoTitle->setFont(tf);
    lblVideoTitle->setWordWrap(true);
    lblClose3 = named(new QLabel(QStringLiteral("X"), fraVideo), "lblClose3");
    lblClose3->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so releases on this label and on "Watch Video" are caught in
    // eventFilter().
    lblClose3->installEventFilter(this);
    lblVideoDescriptions = named(new QLabel(fraVideo), "lblVideoDescriptions");
    lblVideoDescriptions->setWordWrap(true);
    lblVideoDescriptions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSeeVideo = named(new QLabel(QStringLiteral("Watch Video"), fraVideo), "lblSeeVideo");
    QFont uf = lblSeeVideo->font();
    uf.setUnderline(true);
    lblSeeVideo->setFont(uf);
    lblSeeVideo->setCursor(Qt::PointingHandCursor);
    lblSeeVideo->installEventFilter(this);
    lblVideoID = named(new QLabel(fraVideo), "lblVideoID");
    // The hidden ID and link labels carry the video's data from loadPanel() to
    // lblSeeVideo_Click().
    lblVideoID->hide();
    lblVideoLink = named(new QLabel(fraVideo), "lblVideoLink");
    lblVideoLink->hide();
    const int vw = fraVideo->width();
    const int vh = fraVideo->height();
    lblVideoTitle->setGeometry(10, 8, vw - 44, 40);
    lblClose3->setGeometry(vw - 24, 6, 16, 18);
    lblVideoDescriptions->setGeometry(10, 52, vw - 20, vh - 90);
    lblSeeVideo->setGeometry(10, vh - 30, 120, 20);
    fraVideo->hide();

    if (parent)
        parent->installEventFilter(this);  // follows the work area's size
    // The company closed without the closing backup window: the panel goes with it.
    connect(&AppEvents::instance(), &AppEvents::companyClosed, this, &QWidget::close);
    // This has to come after all parts are built, since loading fills, collapses and places them.
    loadPanel();
    // "Entry Upto" follows every voucher saved or removed, "Last Bkp:" every backup made.
    DataEvents::follow(this, [this] { showStatusLine(); });
    connect(&AppEvents::instance(), &AppEvents::backupMade, this, [this] { showStatusLine(); });
}

// Each source may fail without stopping the rest: a branding error is reported and defaults are
// used, while a video error just hides the card.
void frmCalender::loadPanel() {
    // Background and branding.
    HomeBranding branding;
    try {
        branding = readHomeBranding();
    } catch (const std::exception& e) {
        Msg::box(QStringLiteral("Error ") + QString::fromUtf8(e.what()));
    }
    QPixmap pic;
    // The background changes only if the picture data can be decoded; otherwise the earlier one
    // stays.
    if (!branding.picture.isEmpty() && pic.loadFromData(branding.picture))
        m_background = pic;
    m_website = branding.website;
    m_liveChat = branding.liveChat;

    // The date block, in English whatever the locale.
    const QDate today = clockToday();
    const QLocale c = QLocale::c();
    // "dd" pads to two digits, so the 5th shows as 05.
    lblDate->setText(c.toString(today, QStringLiteral("dd")));
    lblDay->setText(c.toString(today, QStringLiteral("dddd")));
    lblMonth->setText(c.toString(today, QStringLiteral("MMMM")) + QLatin1Char('-') + c.toString(today, QStringLiteral("yyyy")));

    // The video card and the entry text.
    try {
        if (std::optional<HomeVideo> v = featuredVideo()) {
            lblVideoID->setText(QString::number(v->id));
            lblVideoTitle->setText(v->title);
            lblVideoDescriptions->setText(v->description);
            lblVideoLink->setText(v->link);
            fraVideo->show();
        } else {
            fraVideo->hide();
        }
    } catch (const std::exception&) {
        fraVideo->hide();
    }
    lblEmail->setText(branding.email);
    for (QWidget* w : {static_cast<QWidget*>(ImgCalender), static_cast<QWidget*>(lblDay),
                       static_cast<QWidget*>(lblDate), static_cast<QWidget*>(lblMonth)})
        w->setVisible(branding.showDateBlock);

    showStatusLine();
    // Collapsing comes before placing, because placeParts() keeps whatever width the strip has.
    collapseStrip();
    placeParts();
}

// Entry date and backup text are fetched separately, so a failure in one leaves only its own part
// empty and the other still shows.
void frmCalender::showStatusLine() {
    QString entryText;
    try {
        entryText = homeEntryTextNow();
    } catch (const std::exception&) {
    }
    QString backupText;
    try {
        backupText = homeBackupText(lastBackupOfOpenCompany());
    } catch (const std::exception&) {
    }
    lblPrinter->setText(homeStatusLine(homePrinterText(GetDefaultPrinter().printerName()), backupText, entryText));
}

void frmCalender::placeParts() {
    const int w = width();
    const int h = height();
    // The page prefers 9480 twips from the left, gives way on narrow panels and never goes below
    // 0. At 15 twips a pixel it is 140 wide and prefers 632: a panel of 1000 keeps 632, one of 700
    // gives 550, one of 100 gives 0.
    ImgCalender->move(std::max(0, std::min(pxFromTwips(9480), w - ImgCalender->width() - 10)), 0);
    // The bar grows with its text but does not fall under 420 twips.
    const int barH = std::max(pxFromTwips(420), lblPrinter->sizeHint().height() + 6);
    PicBar->setGeometry(0, h - barH, w, barH);
    lblEmail->setGeometry(std::max(0, w - pxFromTwips(4755) - 20), h - barH - 26, pxFromTwips(4755), 22);
    fraNavigation->move(0, pxFromTwips(1800));
    // Height is set here and width by expandStrip() and collapseStrip(); each side passes the
    // other's value through, so a resize does not fold an open strip.
    fraNavigation->resize(fraNavigation->width(), pxFromTwips(5655));
    lblPanelText->resize(pxFromTwips(215), fraNavigation->height() - 4);
    // The lower limit wins over the right margin, so the open strip cannot cover the card. At 15
    // twips a pixel the card is 633 wide: a panel of 1000 puts it at 272, one of 800 at 157, and
    // one of 700 at 129, where its right side is cut off.
    const int vx = std::max(pxFromTwips(kStripExpanded) + 8, std::min(pxFromTwips(4080), w - fraVideo->width() - 10));
    fraVideo->move(vx, std::max(0, std::min(pxFromTwips(2160), h - barH - fraVideo->height() - 30)));
}

void frmCalender::expandStrip() {
    fraNavigation->resize(pxFromTwips(kStripExpanded), fraNavigation->height());
    for (QPushButton* b : cmdSupport)
        b->show();
    // The caption moves to the right edge of the open strip: 1570 + 215 twips ends at 1785, within
    // the width of 1815, and clear of the buttons, which end at 1455.
    lblPanelText->move(pxFromTwips(1570), 2);
    // Raised so that the open strip lies above the panel's other parts.
    fraNavigation->raise();
}

void frmCalender::collapseStrip() {
    for (QPushButton* b : cmdSupport)
        b->hide();
    fraNavigation->resize(pxFromTwips(kStripCollapsed), fraNavigation->height());
    lblPanelText->move(0, 2);
}

void frmCalender::cmdSupport_Click(int index) {
    try {
        if (index == 0 || index == 2) {
            // Links are read afresh on each click, so a change made after the panel was loaded
            // takes effect.
            const HomeBranding b = readHomeBranding();
            const QString link = index == 0 ? b.website : b.liveChat;
            // A blank link is passed over silently; the message appears only when a real link
            // fails to open.
            if (!link.trimmed().isEmpty() && !homeUrlOpener()(link))
                Msg::info(QStringLiteral("The link could not be opened: ") + link);
        } else if (index == 3 && homeFeedback()) {
            homeFeedback()();
        }
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmCalender::lblSeeVideo_Click() {
    // Every step's failure is passed over: the view report is not the user's concern.
    homeUrlOpener()(lblVideoLink->text());
    try {
        // The ID comes back from the hidden label as text. An empty address means there is nothing
        // to report to, and the request is skipped.
        const QString url = watchVideoUrl(webServiceBase(), lblVideoID->text().toLongLong());
        if (!url.isEmpty())
            homeViewReporter()(url);
    } catch (const std::exception&) {
    }
}

void frmCalender::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter p(this);
    // The picture is stretched to the panel's size without keeping its proportions. With no
    // picture, the grey palette background remains.
    p.drawPixmap(rect(), m_background);
}

void frmCalender::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeParts();
}

void frmCalender::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // The company closes; the closing backup window closes the panel.
        if (homeCloseCompany())
            homeCloseCompany()();
        // F1 is used up here even when no callback is set, so it does not reach the base class.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Reached when the pointer is over the panel's own surface, which means it has left the strip.
void frmCalender::mouseMoveEvent(QMouseEvent* event) {
    if (fraNavigation->width() > pxFromTwips(kStripCollapsed))
        collapseStrip();
    QWidget::mouseMoveEvent(event);
}

bool frmCalender::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // There is no return of true in this branch, so the host still handles its own resize.
        setGeometry(parentWidget()->rect());
    } else if (event->type() == QEvent::MouseMove && (watched == fraNavigation || watched == lblPanelText)) {
        // Over the caption the strip opens only from its collapsed width; once it is open, moves
        // there change nothing.
        if (watched == fraNavigation || fraNavigation->width() == pxFromTwips(kStripCollapsed))
            expandStrip();
        return true;  // a move over the strip is not a move over the panel's surface
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblClose3) {
            // The card is only hidden, and loadPanel() shows it again in the next panel if there
            // is a video.
            fraVideo->hide();
            return true;
        }
        if (watched == lblSeeVideo) {
            lblSeeVideo_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
