/*
 * Builds a window that searches the ledger for amounts between two typed limits and shows the
 * matching lines with their totals. The OK button parses both boxes, has the pair checked, and
 * hands the two amounts to fill, which loads the rows into the list model. The totals are then
 * worked out from that model, so the rows must be in place first. A successful fill also registers
 * itself for repeating when the books change, with the amounts it was given rather than whatever
 * the boxes hold by then.
 */
#include "entries/frmTraceAmountInLedger.h"

#include "app/BoxWidths.h"
#include "app/Helpers.h"
#include "app/ListFollow.h"
#include "app/WindowHost.h"
#include "app/WindowKeys.h"
#include "entries/TraceAmount.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "app/TypedListModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QVBoxLayout>

namespace hv {

// The child widgets take this window as parent, so Qt deletes them with it and the raw pointers
// need no cleanup.
frmTraceAmountInLedger::frmTraceAmountInLedger(QWidget* parent) : QWidget(parent), m_follow(new ListFollow(this)) {
    setWindowTitle(QStringLiteral("TRACE LEDGER"));
    auto* root = new QVBoxLayout(this);

    lblHeader = named(new QLabel(QStringLiteral("TRACE AMOUNT IN LEDGER"), this), "lblHeader");
    QFont f = lblHeader->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblHeader->setFont(f);
    root->addWidget(lblHeader);

    auto* top = new QHBoxLayout;
    txtFromBill = named(new QLineEdit(this), "txtFromBill");
    txtToBill = named(new QLineEdit(this), "txtToBill");
    // One validator serves both boxes. It admits digits, commas and a single point, so a minus
    // sign cannot be typed, but an empty box or a lone "." still matches; cmdOK_Click therefore
    // has to parse the text and handle failure.
    const auto* amountKeys = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*\\.?[0-9]*")), this);
    for (QLineEdit* box : {txtFromBill, txtToBill}) {
        box->setValidator(amountKeys);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(pxFromTwips(2000));
        markBoxValue(box, BoxValue::Amount);
        // Routes the box's key presses through eventFilter, which moves the focus on Enter.
        box->installEventFilter(this);
    }
    auto* fromCaption = new QLabel(QStringLiteral("From Amount"), this);
    fromCaption->setBuddy(txtFromBill);
    auto* toCaption = new QLabel(QStringLiteral("To Amount"), this);
    toCaption->setBuddy(txtToBill);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdClose = named(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose");
    top->addWidget(fromCaption);
    top->addWidget(txtFromBill);
    top->addSpacing(12);
    top->addWidget(toCaption);
    top->addWidget(txtToBill);
    top->addSpacing(12);
    top->addWidget(cmdOK);
    top->addStretch();
    top->addWidget(cmdClose);
    root->addLayout(top);

    Lv1 = named(new QTreeView(this), "Lv1");
    Lv1Rows = new TypedListModel(traceColumns(), this);
    setUpTypedList(Lv1, Lv1Rows);
    PaintListViewStripes(Lv1);
    root->addWidget(Lv1, 1);

    auto* totals = new QHBoxLayout;
    totals->addStretch();
    txtTotalDr = named(new QLineEdit(this), "txtTotalDr");
    txtTotalCr = named(new QLineEdit(this), "txtTotalCr");
    // The first entry spells out the pair type, which fixes the element type of the list and lets
    // the second entry be bare braces.
    for (auto [caption, box] : {std::pair<const char*, QLineEdit*>{"Total Dr.", txtTotalDr}, {"Total Cr.", txtTotalCr}}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(pxFromTwips(2000));
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        totals->addWidget(label);
        totals->addWidget(box);
    }
    root->addLayout(totals);

    // The starting width is the sum of the column widths, each converted from twips to pixels,
    // plus 40 pixels.
    int listWidth = 0;
    for (const TypedColumn& c : traceColumns())
        listWidth += pxFromTwips(c.twips);
    resize(listWidth + 40, pxFromTwips(8000));

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::install(this);
    move(0, 0);
    txtFromBill->setFocus();
}

// Enter on the main keys or the keypad walks from the first box to the second and then to OK.
// Returning true consumes the key, so the line edit never sees it; other events go on to the base
// class.
bool frmTraceAmountInLedger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtFromBill) {
                txtToBill->setFocus();
                return true;
            }
            if (watched == txtToBill) {
                cmdOK->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTraceAmountInLedger::cmdOK_Click() {
    // The boxes are parsed in order, so if both are bad the message names From Amount and the
    // focus returns there.
    const auto from = Amount::fromTyped(txtFromBill->text());
    if (!from) {
        Msg::info(amountRefusal(QStringLiteral("From Amount"), txtFromBill->text()));
        txtFromBill->setFocus();
        return;
    }
    const auto to = Amount::fromTyped(txtToBill->text());
    if (!to) {
        Msg::info(amountRefusal(QStringLiteral("To Amount"), txtToBill->text()));
        txtToBill->setFocus();
        return;
    }
    // Checks the two amounts as a pair, once each has parsed by itself. A refusal here leaves the
    // focus where it is.
    if (const auto refusal = traceRefusal(*from, *to)) {
        Msg::info(refusal->text, refusal->title);
        return;
    }
    fill(*from, *to);
}

bool frmTraceAmountInLedger::fill(const Amount& from, const Amount& to) {
    try {
        // loadTrace finishes before setRows is called, so an error while reading leaves the
        // earlier rows in the list. The early return then also skips the totals and the new
        // registration, keeping all three in step.
        Lv1Rows->setRows(loadTrace(from, to));
        spreadTypedColumns(Lv1, Lv1Rows);
    } catch (const std::exception& e) {
        showHandlerError(e);
        return false;
    }
    TotAmt();
    // A line of any account may fall between the two amounts.
    m_follow->filled({.everyKind = true}, [this, from, to] { fill(from, to); }, {{Lv1, TrId}});
    return true;
}

void frmTraceAmountInLedger::TotAmt() {
    // Sums the rows held by the model instead of querying again, so the totals agree with the list
    // on screen.
    const TraceTotals t = traceTotals(Lv1Rows->rows());
    txtTotalDr->setText(t.debit);
    txtTotalCr->setText(t.credit);
}

frmTraceAmountInLedger* ShowTraceAmountInLedger() {
    return showFittedWindow<frmTraceAmountInLedger>(QStringLiteral("frmTraceAmountInLedger"));
}

}  // namespace hv
