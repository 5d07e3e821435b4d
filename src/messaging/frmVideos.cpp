#include "messaging/frmVideos.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "messaging/WebContent.h"
#include "messaging/WebService.h"
#include "platform/Http.h"
#include "platform/Msg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

frmVideos::frmVideos(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("   See Whats New Updates"));
    auto* heading = named(new QLabel(QStringLiteral("All Updates Release List"), this), "lblHeader");
    setHeaderFont(heading);
    cboDays = named(new QComboBox(this), "cboDays");
    cboDays->addItems(WhatsNew::periodNames());
    dtpDate = named(new DateBox(this), "dtpDate");
    dtpDate->setDate(QDate::currentDate());
    cmdRefresh = named(new QPushButton(QStringLiteral("&Refresh Now"), this), "cmdRefresh");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");
    Grid = named(new QTableWidget(this), "Grid");
    Grid->setColumnCount(3);
    Grid->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Version"), QString()});
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setShowGrid(false);
    Grid->setColumnHidden(0, true);
    Grid->setColumnWidth(1, pxFromTwips(1200));
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setWordWrap(true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* bar = new QHBoxLayout;
    bar->addWidget(named(new QLabel(QStringLiteral("Search : "), this), "Label5"));
    bar->addWidget(cboDays);
    bar->addWidget(dtpDate);
    bar->addStretch();
    bar->addWidget(cmdRefresh);
    bar->addWidget(cmdClose);
    auto* v = new QVBoxLayout(this);
    v->addWidget(heading);
    v->addLayout(bar);
    v->addWidget(Grid, 1);
    resize(640, 480);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmVideos::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this, [this] { close(); });
    B2bload();
}

void frmVideos::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Centred in the main window's work area, once the host has placed the window.
    QTimer::singleShot(0, this, [this] {
        WindowHost* host = WindowHost::instance();
        if (!host || !parentWidget())
            return;
        QWidget* frame = parentWidget();
        const QSize client = host->clientSize();
        frame->move(qMax(0, (client.width() - frame->width()) / 2), qMax(0, (client.height() - frame->height()) / 2));
    });
}

void frmVideos::B2bload() {
    try {
        const QVector<Release> list = WhatsNew::B2bload(WhatsNew::periodOf(cboDays->currentText()), dtpDate->date());
        Grid->setUpdatesEnabled(false);
        Grid->setRowCount(0);
        for (const Release& r : list) {
            const int row = Grid->rowCount();
            Grid->insertRow(row);
            QFont bold = Grid->font();
            bold.setBold(true);
            const QStringList cells{r.releaseId, r.version, r.title};
            for (int c = 0; c < 3; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setFont(bold);
                Grid->setItem(row, c, item);
            }
            if (!r.whatsNew.isEmpty()) {
                const int text = Grid->rowCount();
                Grid->insertRow(text);
                Grid->setItem(text, 0, new QTableWidgetItem(r.releaseId));
                auto* body = new QTableWidgetItem(r.whatsNew);
                body->setBackground(Qt::white);
                Grid->setItem(text, 2, body);
            }
        }
        Grid->setUpdatesEnabled(true);
        Grid->resizeRowsToContents();
    } catch (const std::exception& e) {
        Grid->setUpdatesEnabled(true);
        Msg::error(e);
    }
}

void frmVideos::cmdRefresh_Click() {
    if (!WebService::configured()) {
        Msg::info(WebService::notConfiguredText());
        return;
    }
    try {
        if (WhatsNew::download())
            B2bload();
    } catch (const HttpError& e) {
        Msg::error(e.number(), e.message());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
