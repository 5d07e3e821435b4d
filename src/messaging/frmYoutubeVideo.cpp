#include "messaging/frmYoutubeVideo.h"

#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "messaging/WebContent.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hv {

namespace {

frmYoutubeVideo::UrlOpener& ytOpener() {
    static frmYoutubeVideo::UrlOpener opener = [](const QUrl& url) {
        if (!qEnvironmentVariableIsEmpty("HALVANE_NO_OPEN") ||
            QGuiApplication::platformName() == QLatin1String("offscreen"))
            return false;
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

}  // namespace

frmYoutubeVideo::frmYoutubeVideo(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("YOUTUBE VIDEO LINK"));
    lblHeader = named(new QLabel(QStringLiteral("YOUTUBE VIDEO LINKS"), this), "lblHeader");
    setHeaderFont(lblHeader);
    lblVideoLink = named(new QLabel(QStringLiteral("Watch Online Video's"), this), "lblVideoLink");
    lblVideoLink->setCursor(Qt::PointingHandCursor);
    lblVideoLink->installEventFilter(this);
    cmdRefresh = named(new QPushButton(QStringLiteral("&Refresh"), this), "cmdRefresh");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");
    Grid = named(new QTableWidget(this), "Grid");
    Grid->setColumnCount(5);
    Grid->setHorizontalHeaderLabels({QStringLiteral("S.R"), QStringLiteral("Title"), QStringLiteral("Link"),
                                     QStringLiteral("View"), QStringLiteral("VideoID")});
    Grid->verticalHeader()->hide();
    Grid->setColumnWidth(0, pxFromTwips(1000));
    Grid->setColumnWidth(1, pxFromTwips(7500));
    Grid->setColumnWidth(3, pxFromTwips(800));
    Grid->setColumnHidden(2, true);
    Grid->setColumnHidden(4, true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto* v = new QVBoxLayout(this);
    v->addWidget(lblHeader);
    v->addWidget(Grid, 1);
    auto* b = new QHBoxLayout;
    b->addWidget(lblVideoLink);
    b->addStretch();
    b->addWidget(cmdRefresh);
    b->addWidget(cmdClose);
    v->addLayout(b);
    resize(720, 460);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmYoutubeVideo::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this, [this] { close(); });
    GridLoad();
    GetBrandingProductName();
}

void frmYoutubeVideo::GridLoad() {
    try {
        const QVector<VideoRow> list = HelpVideos::GridLoad();
        Grid->setUpdatesEnabled(false);
        Grid->setRowCount(0);
        for (const VideoRow& r : list) {
            const int row = Grid->rowCount();
            Grid->insertRow(row);
            auto* sr = new QTableWidgetItem(plainNumber(r.serialNo));
            sr->setTextAlignment(Qt::AlignCenter);
            Grid->setItem(row, 0, sr);
            Grid->setItem(row, 1, new QTableWidgetItem(r.title));
            Grid->setItem(row, 2, new QTableWidgetItem(r.link));
            Grid->setItem(row, 4, new QTableWidgetItem(plainNumber(r.videoId)));
            auto* view = new QPushButton(QStringLiteral("View"), Grid);
            view->setObjectName(QStringLiteral("cmdView%1").arg(row));
            connect(view, &QPushButton::clicked, this, [this, view] {
                for (int i = 0; i < Grid->rowCount(); ++i)
                    if (Grid->cellWidget(i, 3) == view)
                        viewRow(i);
            });
            Grid->setCellWidget(row, 3, view);
        }
        Grid->setUpdatesEnabled(true);
    } catch (const std::exception&) {
        Grid->setUpdatesEnabled(true);
    }
}

void frmYoutubeVideo::GetBrandingProductName() {
    try {
        m_partnerId = HelpVideos::GetBrandingProductName();
    } catch (const std::exception&) {
        m_partnerId = 0;
    }
}

void frmYoutubeVideo::cmdRefresh_Click() {
    if (HelpVideos::refreshList(m_partnerId))
        GridLoad();
}

void frmYoutubeVideo::viewRow(int row) {
    if (row < 0 || row >= Grid->rowCount())
        return;
    const QString link = Grid->item(row, 2) ? Grid->item(row, 2)->text() : QString();
    if (!link.isEmpty())
        if (ytOpener()) ytOpener()(QUrl::fromUserInput(link));
    HelpVideos::reportWatched(Grid->item(row, 4) ? Val(Grid->item(row, 4)->text()) : 0);
}

void frmYoutubeVideo::lblVideoLink_Click() {
    try {
        const QString link = HelpVideos::channelLink();
        if (!link.isEmpty())
            if (ytOpener()) ytOpener()(QUrl::fromUserInput(link));
    } catch (const std::exception&) {
    }
}

void frmYoutubeVideo::setUrlOpener(UrlOpener opener) {
    ytOpener() = opener ? std::move(opener) : UrlOpener{};
}

bool frmYoutubeVideo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblVideoLink && event->type() == QEvent::MouseButtonRelease) {
        lblVideoLink_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
