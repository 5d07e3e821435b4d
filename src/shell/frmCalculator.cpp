/*
 * Builds a small fixed-size calculator window and runs it from the keyboard. The constructor
 * places an expression box, a result box and the labels, then installs the form as event filter on
 * both boxes. Return or Enter in the expression box leads through eventFilter to Evaluate, which
 * passes the text to calc::Evaluate and shows either the result or an error box. Escape closes the
 * window.
 */
#include "shell/frmCalculator.h"

#include "platform/Msg.h"
#include "shell/CalcEngine.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace hv;

namespace {

// Places are given in twips (15 to the pixel).
QRect twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// The size is in points and may be fractional, hence setPointSizeF.
QFont makeFont(const char* family, double points, bool bold = true) {
    QFont f(QString::fromUtf8(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A label's text is made smaller, where a substitute font is wider than the designed one, until
// it fits the label's width.
void calcFitLabel(QLabel* label) {
    QFont f = label->font();
    // Goes down in quarter points, 9.75 to 9.5 and so on, and stops at 6 even if the text is still
    // too wide, so the loop ends for any text.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(label->text()) > label->width())
        f.setPointSizeF(f.pointSizeF() - 0.25);
    label->setFont(f);
}

}  // namespace

frmCalculator::frmCalculator(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Calculator"));
    // The client area is 1650 twips high by design; it is made as high as the bottom band so that
    // the band, and the "Date" label on it, show whole.
    setFixedSize(14130 / 15, (1520 + 255) / 15);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The design value in the remark lists blue, green, red: FB is 251, DC is 220 and A8 is 168.
    pal.setColor(QPalette::Window, QColor(168, 220, 251));  // &H00FBDCA8&
    setPalette(pal);

    const QString boxStyle = QStringLiteral("QLineEdit { color: rgb(0, 0, 128); background-color: white; }");
    const QString bandStyle = QStringLiteral("QLabel { color: white; background-color: rgb(37, 107, 171); }");

    txttype = new QLineEdit(this);
    txttype->setObjectName(QStringLiteral("txttype"));
    txttype->setGeometry(twips(2040, 480, 10335, 405));
    txttype->setFont(makeFont("Verdana", 11.25));
    txttype->setStyleSheet(boxStyle);

    txtresult = new QLineEdit(this);
    txtresult->setObjectName(QStringLiteral("txtresult"));
    txtresult->setGeometry(twips(2040, 960, 3015, 405));
    txtresult->setFont(makeFont("Verdana", 11.25));
    txtresult->setStyleSheet(boxStyle);

    // Created before Label1 because later siblings are drawn on top; the other way round this band
    // would cover the "Date" label.
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(twips(0, 1520, 14130, 255));
    Label5->setFont(makeFont("Calibri", 11.25));
    Label5->setStyleSheet(bandStyle);

    Label4 = new QLabel(QStringLiteral("Calculator"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(twips(0, 0, 14130, 255));
    Label4->setFont(makeFont("Verdana", 11.25));
    Label4->setStyleSheet(bandStyle);

    Label2 = new QLabel(QStringLiteral("Show Result    = "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(120, 1065, 1815, 375));
    Label2->setFont(makeFont("Calibri", 9.75));

    Label3 = new QLabel(QStringLiteral("Expression    :   @"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twips(120, 600, 1815, 375));
    Label3->setFont(makeFont("Calibri", 9.75));

    Label1 = new QLabel(QStringLiteral("Date"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Designed at 3240, 1560 (735 x 495), mostly below the client area; it stands in the bottom band.
    Label1->setGeometry(twips(3240, 1520, 735, 255));
    Label1->setFont(makeFont("Calibri", 9.75));

    // Only the labels set in Calibri that carry text are fitted; this has to follow their
    // geometry, font and text, which the measuring reads.
    for (QLabel* label : {Label2, Label3, Label1})
        calcFitLabel(label);

    setTabOrder(txttype, txtresult);
    // Key presses go to the box with the focus first, so the form has to watch both boxes to see
    // them before they are handled there.
    txttype->installEventFilter(this);
    txtresult->installEventFilter(this);
    // Giving the form the focus puts the caret in the expression box.
    setFocusProxy(txttype);
    txttype->setFocus();
}

void frmCalculator::Evaluate() {
    const calc::Result r = calc::Evaluate(txttype->text());
    if (r.ok) {
        txtresult->setText(r.text);
        return;
    }
    // The old result is removed before the message appears, so it cannot be taken for the answer
    // to the failed expression.
    txtresult->clear();
    Msg::error(r.errorNumber, r.errorDescription);
}

bool frmCalculator::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // In the result box Return is not taken and goes on to the box as usual. Returning true
        // here keeps the key from reaching the expression box.
        if (watched == txttype && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            Evaluate();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmCalculator::keyPressEvent(QKeyEvent* e) {
    // Covers Escape when the key reaches the form itself and not one of the watched boxes.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
