/*
 * Builds the body the interest windows share and runs its account picker and Enter walk. A window
 * describes itself in an InterestFrameShape and hands it to buildFrame, which adds the addresses
 * of the window's own members; the InterestWindowFrame constructor then writes the widgets it
 * makes through those pointers. The members are therefore null until buildFrame returns. open()
 * has to come after that, because it fills the picker, sets the dates and puts the focus on
 * widgets the constructor made.
 */
#include "interest/InterestWindowFrame.h"
#include <QTreeView>
#include <QStyle>
#include <QHeaderView>

#include "app/AccountFollow.h"
#include "app/Helpers.h"
#include "app/WindowKeys.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace hv {

InterestWindowFrame::InterestWindowFrame(QWidget* window, const InterestFrameShape& s)
    : QObject(window), m_window(window) {
    PeriodListShape shape;
    shape.header = s.header;
    shape.headerName = s.headerName;
    shape.fromCaption = QStringLiteral("From Date");
    shape.toCaption = QStringLiteral("To Date");
    shape.buttons = {{"&OK", "cmdOK", false, s.okButton},
                     {"&Print", "cmdPrint", false, s.printButton},
                     {s.closeCaption, "cmdclose", true, s.closeButton}};
    shape.arrangement = TopBarArrangement::ButtonsBesideHeader;
    shape.listName = s.listName;
    shape.columns = s.columns;
    shape.totalsName = s.totalsName;
    shape.totals = s.totals;
    shape.dates = s.dates;
    frame = new PeriodListFrame(window, shape, s.parts);
    // The list shows every column whole, without a horizontal scroll bar.
    QTreeView* list = frame->list;
    // The width adds up the columns as they stand now, the frame on both sides, a vertical scroll
    // bar and 2 spare pixels.
    list->setMinimumWidth(list->header()->length() + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);

    auto* own = new QWidget(window);
    fields = new QGridLayout(own);
    fields->setContentsMargins(0, 0, 0, 0);
    account = named(new QComboBox(own), "cboAccountName");
    account->setMinimumWidth(pxFromTwips(3600));
    QList<QPair<QString, QWidget*>> all{{QStringLiteral("Account Name"), account}};
    all << s.fields;
    // Each pair takes one grid column, caption above box. fieldColumns ends one past the last box:
    // the account and five boxes give 6, with the boxes in columns 0 to 5 and the stretch in
    // column 6.
    for (const auto& [caption, w] : all) {
        fields->addWidget(new QLabel(caption, own), 0, fieldColumns);
        fields->addWidget(w, 1, fieldColumns);
        ++fieldColumns;
    }
    fields->setColumnStretch(fieldColumns, 1);
    frame->root->insertWidget(1, own);
    postLink = named(new QLabel(QStringLiteral("Post Interest Journal Entry To Accounts"), window), "lblPost");
    frame->root->addWidget(postLink);
    if (s.accountBox)
        *s.accountBox = account;
    if (s.postLabel)
        *s.postLabel = postLink;

    frame->setTabOrder();
    QList<QWidget*> order;
    for (const auto& f : all)
        order << f.second;
    order << frame->fromBox;
    // Each call puts the second widget straight after the first, so the pairs chain the account,
    // the boxes and the From box.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    // enterSteps counts moves, not widgets, hence the + 1: a value of 1 keeps the account and the
    // first box. The last widget kept gets no filter, so Enter pressed there is left to the widget
    // itself.
    m_enterOrder = s.enterSteps < 0 ? order : order.mid(0, s.enterSteps + 1);
    for (qsizetype i = 0; i + 1 < m_enterOrder.size(); ++i)
        m_enterOrder[i]->installEventFilter(this);
}

// Enter on the main keys or the keypad moves the focus one place along m_enterOrder. Returning
// true swallows the key, so the box that had the focus does not act on it as well.
bool InterestWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const qsizetype at = m_enterOrder.indexOf(static_cast<QWidget*>(watched));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0 && at + 1 < m_enterOrder.size()) {
            m_enterOrder[at + 1]->setFocus();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Clearing drops the choice and the refill picks the first account, so a caller that wants to keep
// the choice must save and restore it around this call, as open() does.
void InterestWindowFrame::LoadAllAccount() {
    account->clear();
    for (const PickerAccount& a : pickerAccounts(companyDb(), {}))
        account->addItem(a.name, a.id);
    if (account->count() > 0)
        account->setCurrentIndex(0);
}

qint64 InterestWindowFrame::accountId() const {
    return account->currentIndex() >= 0 ? account->currentData().toLongLong() : 0;
}

void InterestWindowFrame::open() {
    WindowKeys::install(m_window);
    m_window->move(0, 0);
    runShowingErrors([this] { LoadAllAccount(); });
    // Accounts saved elsewhere: the accounts read again, the one chosen kept by its key (under a
    // new name when renamed).
    followAccountSaves(m_window, {account}, [this](const QVector<AccountRename>&) {
        // The choice is taken before the reload, which would lose it. The blocker lasts until the
        // old account is chosen again, so nobody listening to the picker sees the first account
        // selected in between.
        const HeldAccount held = heldAccount(account);
        const QSignalBlocker quiet(account);
        runShowingErrors([this] { LoadAllAccount(); });
        keepHeldAccount(account, held);
    });
    frame->datepickaa();
    frame->maxdaterecord();
    account->setFocus();
}

InterestWindow::InterestWindow(const QString& title, QWidget* parent) : QWidget(parent) { setWindowTitle(title); }

void InterestWindow::LoadAllAccount() { m_frame->LoadAllAccount(); }

void InterestWindow::buildFrame(InterestFrameShape& shape) {
    shape.parts.fromBox = &txtFromDate;
    shape.parts.fromPicker = &dtpFromDate;
    shape.parts.toBox = &txtToDate;
    shape.parts.toPicker = &dtpToDate;
    shape.okButton = &cmdOK;
    shape.printButton = &cmdPrint;
    shape.closeButton = &cmdclose;
    shape.accountBox = &cboAccountName;
    shape.postLabel = &lblPost;
    // The frame is a QObject child of this window, so Qt deletes it with the window.
    m_frame = new InterestWindowFrame(this, shape);
}

}  // namespace hv
