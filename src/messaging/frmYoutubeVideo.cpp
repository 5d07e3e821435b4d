/*
 * Shows the stored help videos in a grid and hands the chosen link to an opener that can be
 * replaced. The constructor builds the widgets, fills the grid through GridLoad and then reads the
 * partner key, which a later refresh passes to HelpVideos. The "View" buttons and the channel
 * label share the one opener held by ytOpener. Standard exceptions from reading the list, the
 * partner key or the channel link are swallowed, so the window still opens when those reads fail.
 */
#include "messaging/frmYoutubeVideo.h"

#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "messaging/WebContent.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace hv {

namespace {

// One opener serves every window of this class. It starts as the desktop's on first use, and the
// returned reference lets setUrlOpener replace it in place.
frmYoutubeVideo::UrlOpener& ytOpener() {
    static frmYoutubeVideo::UrlOpener opener = openAddressWithDesktop;
    return opener;
}

}  // namespace

frmYoutubeVideo::frmYoutubeVideo(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("YOUTUBE VIDEO LINK"));
    lblHeader = named(new QLabel(QStringLiteral("YOUTUBE VIDEO LINKS"), this), "lblHeader");
    setHeaderFont(lblHeader);
    lblVideoLink = named(new QLabel(QStringLiteral("Watch Online Video's"), this), "lblVideoLink");
    lblVideoLink->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the mouse release is caught in eventFilter.
    lblVideoLink->installEventFilter(this);
    cmdRefresh = named(new QPushButton(QStringLiteral("&Refresh"), this), "cmdRefresh");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    Grid = named(new QTableView(this), "Grid");
    // The columns must stand in YtColumn order. Width 0 marks a column that the loop below hides:
    // the link and the video key stay in the model, where viewRow reads them.
    GridRows = new TypedListModel({{"S.R", 1000, Qt::AlignHCenter, CellKind::Number},
                                   {"Title", 7500, Qt::AlignLeft},
                                   {"Link", 0, Qt::AlignLeft},
                                   {"View", 800, Qt::AlignLeft},
                                   {"VideoID", 0, Qt::AlignLeft, CellKind::Number}},
                                  Grid);
    Grid->setModel(GridRows);
    Grid->verticalHeader()->hide();
    for (int i = 0; i < GridRows->columnCount(); ++i) {
        const int twips = GridRows->columns().at(i).twips;
        if (twips == 0)
            Grid->setColumnHidden(i, true);
        else
            Grid->setColumnWidth(i, pxFromTwips(twips));
    }
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The title takes whatever width the other columns leave, so its own twips do not decide its
    // final size.
    Grid->horizontalHeader()->setSectionResizeMode(YtTitle, QHeaderView::Stretch);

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
        QVector<TypedRow> rows;
        rows.reserve(list.size());
        for (const VideoRow& r : list)
            rows << TypedRow{{r.serialNo, r.title, r.link, {}, r.videoId}};
        // The rows go in before the buttons, because each button is attached to a model index that
        // must already exist.
        GridRows->setRows(std::move(rows));
        // Each row's "View" button; it works on the row it stands in.
        for (int row = 0; row < GridRows->rowCount(); ++row) {
            auto* view = new QPushButton(QStringLiteral("View"), Grid);
            view->setObjectName(QStringLiteral("cmdView%1").arg(row));
            connect(view, &QPushButton::clicked, this, [this, row] { viewRow(row); });
            Grid->setIndexWidget(GridRows->index(row, YtView), view);
        }
    } catch (const std::exception&) {
    }
}

void frmYoutubeVideo::GetBrandingProductName() {
    try {
        m_partnerId = HelpVideos::GetBrandingProductName();
    } catch (const std::exception&) {
        // The key goes back to 0 when the read fails, and a refresh then passes that 0.
        m_partnerId = 0;
    }
}

// The grid is read again only when refreshList reports true; otherwise the rows on screen stay as
// they are.
void frmYoutubeVideo::cmdRefresh_Click() {
    if (HelpVideos::refreshList(m_partnerId))
        GridLoad();
}

void frmYoutubeVideo::viewRow(int row) {
    if (row < 0 || row >= GridRows->rowCount())
        return;
    const QString link = GridRows->cellText(row, YtLink);
    if (!link.isEmpty())
        if (ytOpener()) ytOpener()(QUrl::fromUserInput(link));
    // The video's key as the row holds it.
    const double* key = std::get_if<double>(&GridRows->cell(row, YtVideoId));
    // The report is made for a row without a link too. A key cell that holds no number gives a
    // null pointer here and is reported as 0.
    HelpVideos::reportWatched(key ? *key : 0);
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
    // Returning true ends the release here, so the label does not process it as well.
    if (watched == lblVideoLink && event->type() == QEvent::MouseButtonRelease) {
        lblVideoLink_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace hv
