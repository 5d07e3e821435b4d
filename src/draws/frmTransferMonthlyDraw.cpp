/*
 * Posts the draw of one month as a journal, and reopens, reposts or deletes a month already
 * posted. The window is either in new or in update mode: opening a row of the list loads its
 * voucher and stamp into m_loaded, and Save and Delete then act on that stamp. After a successful
 * post or delete CleanBox returns to new mode and reads the list again. A refused or failed one
 * leaves the entry as typed.
 */
#include "draws/frmTransferMonthlyDraw.h"

#include "app/Captions.h"
#include "app/Helpers.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "draws/DrawBooks.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {


frmTransferMonthlyDraw::frmTransferMonthlyDraw(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Transfer Monthly Draw"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblHeader = named(new QLabel(QStringLiteral("Transfer Monthly Draw"), this), "lblHeader");
    setHeaderFont(lblHeader);
    cmdClose = named(new QPushButton(QStringLiteral("X"), this), "cmdClose");
    cmdClose->setFocusPolicy(Qt::NoFocus);
    top->addWidget(lblHeader, 1);
    top->addWidget(cmdClose);
    root->addLayout(top);

    fraDefaultSetting = named(new QGroupBox(QStringLiteral("Default Settings"), this), "fraDefaultSetting");
    auto* grid = new QGridLayout(fraDefaultSetting);
    dtpDate = named(new DateBox(fraDefaultSetting), "dtpDate");
    txtVchNo = named(new QLineEdit(fraDefaultSetting), "txtVchNo");
    cmdNew = named(new QPushButton(kSaveCaption, fraDefaultSetting), "cmdNew");
    cmdDelete = named(new QPushButton(QStringLiteral("De&lete"), fraDefaultSetting), "cmdDelete");
    grid->addWidget(new QLabel(QStringLiteral("Date"), fraDefaultSetting), 0, 0);
    grid->addWidget(dtpDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Daw No."), fraDefaultSetting), 0, 2);
    grid->addWidget(txtVchNo, 0, 3);
    grid->addWidget(cmdNew, 0, 4);
    grid->addWidget(cmdDelete, 0, 5);
    LV1 = named(new QTreeView(fraDefaultSetting), "LV1");
    // Lv1Load fills these three columns by position: voucher key, date, month number.
    LV1Rows = new TypedListModel({{"ID", 0, Qt::AlignLeft, CellKind::Integer},
                                  {"Date", 4000, Qt::AlignLeft, CellKind::Date},
                                  {"Draw No.", 1500, Qt::AlignCenter, CellKind::Number}},
                                 LV1);
    setUpTypedList(LV1, LV1Rows);
    grid->addWidget(LV1, 1, 0, 1, 6);
    lblCount = named(new QLabel(QStringLiteral("Count : 0"), fraDefaultSetting), "lblCount");
    grid->addWidget(lblCount, 2, 0, 1, 6);
    root->addWidget(fraDefaultSetting, 1);

    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtRefID = named(new QLineEdit(this), "txtRefID");
    picGrdClr = named(new QWidget(this), "picGrdClr");
    // Hidden boxes. txtVoucherID only mirrors the loaded key; saving and deleting go by m_loaded,
    // not by its text.
    for (QWidget* w : {static_cast<QWidget*>(txtVoucherID), static_cast<QWidget*>(txtRefID), picGrdClr})
        w->hide();
    setTabOrder(dtpDate, txtVchNo);
    setTabOrder(txtVchNo, cmdNew);
    setTabOrder(cmdNew, cmdDelete);
    setTabOrder(cmdDelete, LV1);
    resize(pxFromTwips(8400), pxFromTwips(7200));

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(LV1, &QTreeView::doubleClicked, this, [this] { openSelected(); });
    for (QObject* o : {static_cast<QObject*>(dtpDate), static_cast<QObject*>(txtVchNo), static_cast<QObject*>(LV1)})
        o->installEventFilter(this);
    WindowKeys::install(this);

    // Opening.
    move(0, 0);
    const DateTargets targets{{dtpDate}, {}};
    datepickaa({dtpDate});
    datepicker(targets, {QStringLiteral("Journal")}, OnEmpty::Keep);
    PaintListViewStripes(LV1);
    // Delete has nothing to act on until LoadDrawTransferForUpdate has loaded a voucher, which
    // enables it; CleanBox disables it again.
    cmdDelete->setEnabled(false);
    runShowingErrors([this] { Lv1Load(); });
}

bool frmTransferMonthlyDraw::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == txtVchNo) {
        // In new mode the next number is proposed whenever the box gains focus. In update mode the
        // loaded number must stay, or the month would be reposted under another one. The event is
        // not consumed, so the box still handles its own focus.
        if (m_mode == EntryMode::New)
            runShowingErrors([this] { GetVchNo(); });
        SelectAllText(txtVchNo);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == dtpDate) {
            txtVchNo->setFocus();
            return true;
        }
        if (enter && watched == txtVchNo) {
            cmdNew->setFocus();
            return true;
        }
        if (enter && watched == LV1) {
            openSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Changes the mode and the button's caption together. cmdNew_Click decides by m_mode, so setting
// only one of them would let the button say one thing and do another.
void frmTransferMonthlyDraw::setMode(EntryMode mode) {
    m_mode = mode;
    cmdNew->setText(mode == EntryMode::Update ? kUpdateCaption : kSaveCaption);
}

void frmTransferMonthlyDraw::GetVchNo() { txtVchNo->setText(plainNumber(proposeDrawMonthNo())); }

// Row n of the model is built from m_months[n], and openSelected looks the voucher up by that row,
// so the two must be replaced together and in the same order. If the read throws, the old list,
// rows and count all remain.
void frmTransferMonthlyDraw::Lv1Load() {
    m_months = drawMonthList();
    QVector<TypedRow> listed;
    listed.reserve(m_months.size());
    for (const DrawMonthRow& r : m_months)
        listed << TypedRow{{r.voucherId, r.date, r.monthNo}};
    LV1Rows->setRows(std::move(listed));
    lblCount->setText(QStringLiteral("Count : ") + QString::number(m_months.size()));
}

// Emptying m_loaded and going back to new mode belong together: the next save must not carry the
// stamp of the voucher just handled. The date is kept, while the number is proposed again once the
// focus reaches its box. The list is read last, so a failure there finds the entry already reset.
void frmTransferMonthlyDraw::CleanBox() {
    txtVchNo->clear();
    txtVoucherID->clear();
    m_loaded = {};
    setMode(EntryMode::New);
    cmdDelete->setEnabled(false);
    dtpDate->setFocus();
    runShowingErrors([this] { Lv1Load(); });
}

// Returns false, with the window unchanged, when no draw month is stored under the key. Otherwise
// the stamp is kept exactly as read, since posting and deleting hand it back to say which voucher,
// as loaded, they mean.
bool frmTransferMonthlyDraw::LoadDrawTransferForUpdate(qint64 voucherId) {
    const std::optional<StoredDrawMonth> stored = drawMonthByKey(voucherId);
    if (!stored)
        return false;
    m_loaded = stored->stamp;
    txtVoucherID->setText(QString::number(voucherId));
    txtVchNo->setText(plainNumber(stored->monthNo));
    setPickerDate(dtpDate, stored->date);
    setMode(EntryMode::Update);
    cmdDelete->setEnabled(true);
    return true;
}

void frmTransferMonthlyDraw::openSelected() {
    const int row = currentTypedRow(LV1);
    // Covers a list with no current row, and keeps the index within m_months.
    if (row < 0 || row >= m_months.size())
        return;
    // A key of an earlier year's file names nothing in this one.
    if (!m_months[row].earlierYear.isEmpty()) {
        Msg::box(drawMonthOfEarlierYearText(m_months[row].monthNo, m_months[row].earlierYear), MsgButtons::Ok,
                 MsgIcon::Information);
        return;
    }
    const qint64 key = m_months[row].voucherId;
    // The result is not used: if the voucher has gone since the list was read, the window simply
    // stays as it was.
    runShowingErrors([this, key] { LoadDrawTransferForUpdate(key); });
}

// Serves both modes. The number is checked first, then the right to save, then the month is
// posted; each step that fails returns before CleanBox, so the user can correct the entry and try
// again.
void frmTransferMonthlyDraw::cmdNew_Click() {
    const double month = drawMonthNumber(txtVchNo->text());
    // Zero stands for no usable number, so it can never be posted as a month.
    if (month == 0) {
        Msg::box(enterDrawNoText(), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    const bool repost = m_mode == EntryMode::Update;
    try {
        // Key 0 asks for the right to make a new journal, a real key for the right to change that
        // voucher.
        if (!requireSaveRight(QStringLiteral("Journal"), repost ? m_loaded.voucherId : 0))
            return;
        // The stamp tells a new month from a repost: 7 typed in new mode goes out with an empty
        // stamp, while the same 7 reopened from the list goes out with the stamp loaded with it.
        postDrawMonth(DrawMonthPost{month, dtpDate->date(), repost ? m_loaded : VoucherStamp{}});
    } catch (const PostingRefused& e) {
        // A refusal carries its own text for the user and is shown as information; other
        // exceptions go to the error box below.
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(drawMonthPostedText(month), MsgButtons::Ok, MsgIcon::Information);
    CleanBox();
}

void frmTransferMonthlyDraw::cmdDelete_Click() {
    // Repeats the condition behind the enabled button, so a call by another route without a loaded
    // voucher does nothing.
    if (m_mode != EntryMode::Update || m_loaded.voucherId == 0)
        return;
    if (Msg::box(QStringLiteral("Are You Sure To Delete Voucher\r\nDeleting this voucher will erase all information "
                                "about this voucher"),
                 MsgButtons::YesNo, MsgIcon::Critical) != MsgResult::Yes)
        return;
    try {
        if (!requireVoucherRight({m_loaded.voucherId}, Right::Delete))
            return;
        // Deletes by the stamp taken at loading, not by the number or date in the boxes, which may
        // have been edited since.
        deleteDrawMonth(m_loaded);
    } catch (const PostingRefused& e) {
        Msg::box(e.message(), MsgButtons::Ok, MsgIcon::Information);
        return;
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    Msg::box(QStringLiteral("Entry Delete"), MsgButtons::Ok, MsgIcon::Information);
    CleanBox();
}

// Lets a journal of the "Draw" kind be reopened in this window from elsewhere. The loader holds no
// window; it asks showWindow for one at each call and gives up quietly when it gets none.
void frmTransferMonthlyDraw::RegisterDrawTransferLoader() {
    registerVoucherLoader(QStringLiteral("Journal"), QStringLiteral("Draw"), [](qint64 voucherId, const VoucherKind&) {
        auto* w = showWindow<frmTransferMonthlyDraw>(QStringLiteral("frmTransferMonthlyDraw"));
        if (!w)
            return;
        runShowingErrors([w, voucherId] { w->LoadDrawTransferForUpdate(voucherId); });
    });
}

}  // namespace hv
