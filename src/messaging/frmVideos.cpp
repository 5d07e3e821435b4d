/*
 * Shows stored release notes in a grid for a chosen period and date, and fetches newer ones on
 * request. The constructor builds the controls and ends by calling B2bload, which turns the stored
 * releases into grid rows. The refresh button downloads first and then goes through the same
 * B2bload, so the grid is filled in one place. Errors on either path end in a message box and
 * leave the window open.
 */
#include "messaging/frmVideos.h"
#include "platform/Clock.h"

#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "messaging/WebContent.h"
#include "messaging/WebService.h"
#include "platform/Http.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

frmVideos::frmVideos(QWidget* parent) : QWidget(parent) {
    // Centred in the main window's work area, once the host has placed the window.
    centreWhenFirstShown(this);
    setWindowTitle(QStringLiteral("   See Whats New Updates"));
    auto* heading = named(new QLabel(QStringLiteral("All Updates Release List"), this), "lblHeader");
    setHeaderFont(heading);
    cboDays = named(new QComboBox(this), "cboDays");
    // Filling the empty box selects its first name, so that is the period of the first load.
    // B2bload hands the shown text back to periodOf, so these names must stay ones that it knows.
    cboDays->addItems(WhatsNew::periodNames());
    dtpDate = named(new DateBox(this), "dtpDate");
    dtpDate->setDate(clockToday());
    cmdRefresh = named(new QPushButton(QStringLiteral("&Refresh Now"), this), "cmdRefresh");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    Grid = named(new QTableView(this), "Grid");
    GridRows = new TypedListModel({{"ID", 0, Qt::AlignLeft}, {"Version", 1200, Qt::AlignLeft}, {"", 6000, Qt::AlignLeft}},
                                  Grid);
    Grid->setModel(GridRows);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setShowGrid(false);
    // Hiding and sizing columns has to follow setModel, because the header has no sections until a
    // model is set.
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
    // The button and the key handler both go through close(), so a close event sees either way
    // out.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this, [this] { close(); });
    // Must stay last: it reads cboDays and dtpDate and fills GridRows.
    B2bload();
}

// Builds the full row list before touching the model, so a failed read leaves the rows already
// shown. Two releases, one of them without notes, give three rows.
void frmVideos::B2bload() {
    try {
        const QVector<Release> list = WhatsNew::B2bload(WhatsNew::periodOf(cboDays->currentText()), dtpDate->date());
        QVector<TypedRow> rows;
        for (const Release& r : list) {
            TypedRow head{{r.releaseId, r.version, r.title}};
            head.bold = true;
            rows << head;
            if (!r.whatsNew.isEmpty()) {
                // Repeats the hidden ID but leaves the version blank, so the version stands only
                // beside the title.
                TypedRow body{{r.releaseId, {}, r.whatsNew}};
                body.background = Qt::white;
                rows << body;
            }
        }
        GridRows->setRows(std::move(rows));
        Grid->resizeRowsToContents();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

void frmVideos::cmdRefresh_Click() {
    if (!WebService::configured()) {
        Msg::info(WebService::notConfiguredText());
        return;
    }
    try {
        // A false result skips the reload and keeps the grid as it is.
        if (WhatsNew::download())
            B2bload();
    } catch (const HttpError& e) {
        Msg::error(e.number(), e.message());
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv
