/*
 * Builds a window that takes two draw numbers, finds the blank numbers between them and shows them
 * with their count. The constructor makes the widgets and joins them to the handlers. The event
 * filter watches the two number boxes: it turns away keys that would spoil a number and lets Enter
 * walk from the first box to the second and on to the OK button. The OK handler checks the range,
 * fetches the numbers and only then replaces the list, so a refused or failed search leaves the
 * earlier result in view.
 */
#include "draws/frmBlankDrawNo.h"

#include "app/Helpers.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "draws/DrawBooks.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace hv {

namespace {
// A key that types a character passes only when the box's text with it added at the end still
// reads as a number.
bool bdKeepsNumber(const QLineEdit* box, const QKeyEvent* e) {
    const QString t = e->text();
    // Keys without printable text, such as Tab or the arrows, and Ctrl combinations are not digits
    // to be tested, so they go through to the box.
    if (t.isEmpty() || !t.at(0).isPrint() || (e->modifiers() & Qt::ControlModifier))
        return true;
    const QString next = box->text() + t;
    // a sign or a decimal point alone begins a number
    static const QStringList beginnings{QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("."),
                                        QStringLiteral("-."), QStringLiteral("+.")};
    // A box holding "-" takes "." because "-." is among the beginnings; a 5 typed next is judged
    // on "-.5" as a number.
    return toNumber(next).has_value() || beginnings.contains(next);
}
}  // namespace

frmBlankDrawNo::frmBlankDrawNo(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("BLANK DRAW No.'s"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblHeader = named(new QLabel(QStringLiteral("BLANK DRAW NO.'S"), this), "lblHeader");
    setHeaderFont(lblHeader);
    cmdClose = named(new QPushButton(QStringLiteral("X"), this), "cmdClose");
    // Without focus the button stays out of the Tab order, and a click on it does not pull the
    // cursor from a number box first.
    cmdClose->setFocusPolicy(Qt::NoFocus);
    top->addWidget(lblHeader, 1);
    top->addWidget(cmdClose);
    root->addLayout(top);

    auto* grid = new QGridLayout;
    txtFromBill = named(new QLineEdit(this), "txtFromBill");
    txtToBill = named(new QLineEdit(this), "txtToBill");
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdprint = named(new QPushButton(QStringLiteral("&Print"), this), "cmdprint");
    cmdprint->setEnabled(false);  // nothing to print yet
    grid->addWidget(new QLabel(QStringLiteral("From Draw No."), this), 0, 0);
    grid->addWidget(txtFromBill, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To Draw No."), this), 0, 2);
    grid->addWidget(txtToBill, 0, 3);
    grid->addWidget(cmdOK, 0, 4);
    grid->addWidget(cmdprint, 0, 5);
    root->addLayout(grid);

    Lv1 = named(new QListWidget(this), "Lv1");
    Lv1->setViewMode(QListView::IconMode);
    Lv1->setFlow(QListView::LeftToRight);
    Lv1->setWrapping(true);
    Lv1->setResizeMode(QListView::Adjust);
    // With uniform sizes the view measures one item and uses that size for the others, which keeps
    // a long list quick to lay out.
    Lv1->setUniformItemSizes(true);
    Lv1->setMovement(QListView::Static);
    root->addWidget(Lv1, 1);

    frmpb = named(new QFrame(this), "frmpb");
    auto* pb = new QHBoxLayout(frmpb);
    progress = named(new QProgressBar(frmpb), "progress");
    pb->addWidget(progress);
    // Shown again by cmdOK_Click while the list is being filled.
    frmpb->hide();
    root->addWidget(frmpb);

    auto* bottom = new QHBoxLayout;
    t1 = named(new QLineEdit(this), "t1");
    t1->setReadOnly(true);
    bottom->addWidget(new QLabel(QStringLiteral("Total Missing Bill  :"), this));
    bottom->addWidget(t1);
    bottom->addStretch(1);
    root->addLayout(bottom);

    setTabOrder(txtFromBill, txtToBill);
    setTabOrder(txtToBill, cmdOK);
    // The filter sees a key before the box does, so a refused character never enters the text.
    txtFromBill->installEventFilter(this);
    txtToBill->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);

    move(0, 0);
    // The main window's height less 1350 twips, where the work area allows.
    int height = pxFromTwips(7000);
    if (WindowHost* host = WindowHost::instance())
        height = std::max(pxFromTwips(4000), host->clientSize().height() - pxFromTwips(1350));
    // The height is capped at 9000 twips. A client height of 12000 twips gives 10650 and is cut to
    // 9000; one of 5000 gives 3650 and is raised to 4000.
    resize(pxFromTwips(9000), std::min(height, pxFromTwips(9000)));
}

bool frmBlankDrawNo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == txtFromBill || watched == txtToBill)) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Enter only moves the focus; from the second box it lands on the OK button and does not
        // start the search.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            (watched == txtFromBill ? static_cast<QWidget*>(txtToBill) : static_cast<QWidget*>(cmdOK))->setFocus();
            return true;
        }
        if (e->key() != Qt::Key_Backspace && !bdKeepsNumber(static_cast<QLineEdit*>(watched), e))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmBlankDrawNo::cmdOK_Click() {
    const double from = Val(txtFromBill->text());
    const double to = Val(txtToBill->text());
    // Zero counts as a missing number, so a typed 0 gets the same message as an unfilled box.
    if (from == 0) {
        Msg::box(blankFromMissingText(), MsgButtons::Ok, MsgIcon::Information, blankFromMissingTitle());
        return;
    }
    if (to == 0) {
        Msg::box(blankToMissingText(), MsgButtons::Ok, MsgIcon::Information, blankToMissingTitle());
        return;
    }
    // Equal numbers pass and search a range of one.
    if (to < from) {
        Msg::box(blankOrderText(), MsgButtons::Ok, MsgIcon::Information, blankOrderTitle());
        return;
    }
    // The difference of the rounded ends is one less than the count of numbers, so a range of
    // exactly kBlankRangeMax numbers passes and one more is refused. The test comes before the
    // search, which is then not run for a range that is too long.
    if (roundHalfEven(to) - roundHalfEven(from) >= double(kBlankRangeMax)) {
        Msg::box(blankRangeTooLongText(), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    QVector<qint64> blank;
    try {
        blank = blankDrawNumbers(from, to);
    } catch (const std::exception& e) {
        Msg::error(e);
        return;
    }
    frmpb->show();
    Lv1->clear();
    // The filling counts as one step: the bar stands at 0 until the items are in and then goes to
    // 1.
    progress->setRange(0, 1);
    progress->setValue(0);
    QStringList texts;
    texts.reserve(blank.size());
    for (qint64 n : blank)
        texts << QString::number(n) + QStringLiteral(",");
    // The texts are handed over in one call, so the view takes them as one insertion instead of
    // one for each number.
    Lv1->addItems(texts);
    progress->setValue(1);
    frmpb->hide();
    t1->setText(QString::number(blank.size()));
    Msg::box(blankFoundText(blank.size()), MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace hv
