#include "app/BoxWidths.h"

#include "app/Helpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolTip>
#include <QHelpEvent>

#include <algorithm>

namespace hv {

namespace {

const char* const kBoxValueProperty = "hvBoxValue";
// A voucher number: the longest number a plain text box must show.
constexpr int kNumberDigits = 8;

// Names of the system's date and amount boxes, for boxes no routine marked.
bool namedDateBox(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^txt\\w*(Date|Dt)\\d*$"));
    return re.match(name).hasMatch();
}

bool namedAmountBox(const QString& name) {
    static const QRegularExpression re(
        QStringLiteral("^txt\\w*(Amt|Amount|Total|Balance|Bal|Debit|Credit|Dr|Cr|DR|CR)\\d*$|^txt(Total|OpBal|ClDebit|"
                       "ClCredit|OpDebit|OpCredit|NetBal|Balance)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// Whether a layout of the box's parent places it (a box placed by hand keeps its width).
bool placedByLayout(const QLayout* layout, const QWidget* box) {
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == box)
            return true;
        if (placedByLayout(item->layout(), box))
            return true;
    }
    return false;
}

bool isPartOfAnotherControl(const QWidget* box) {
    // the edit field of a combo or a picker, a list's cell editor
    for (const QWidget* p = box->parentWidget(); p; p = p->parentWidget()) {
        if (p == box->parentWidget() && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)))
            return true;
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

QString dateText(const QFontMetrics& fm, const QString& format) {
    QString text = format;
    const QString digit = widestDigits(fm, 1);
    bool digitsOnly = true;
    for (QChar& c : text) {
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'))
            c = digit.at(0);
        else if (c.isLetter())
            digitsOnly = false;
    }
    // a format with names in it ("dd-MMM-yy"): a date with a long month name
    return digitsOnly ? text : QLocale(QLocale::English).toString(QDate(2028, 9, 28), format);
}

const char* const kCappedBoxProperty = "hvBoxCapped";
const char* const kWholeTextProperty = "hvBoxWholeText";

// Shows a box's whole text on hover when the box cuts it, and opens a combo's list as wide as its
// longest item within the room of the box's window, whenever the list is filled.
class BwWholeText : public QObject {
public:
    BwWholeText(QWidget* box, int room) : QObject(box), m_room(room) {
        box->setProperty(kWholeTextProperty, true);
        box->installEventFilter(this);
        auto* combo = qobject_cast<QComboBox*>(box);
        if (!combo || room <= 0)
            return;
        QAbstractItemModel* model = combo->model();
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this, combo](const QModelIndex&, int first, int last) { widenList(combo, first, last); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, combo](const QModelIndex& from, const QModelIndex& to) { widenList(combo, from.row(), to.row()); });
        connect(model, &QAbstractItemModel::modelReset, this, [this, combo] { remeasureList(combo); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this, combo] { remeasureList(combo); });
        remeasureList(combo);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* box = static_cast<QWidget*>(watched);
        QString text;
        if (const auto* combo = qobject_cast<const QComboBox*>(box))
            text = combo->currentText();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(box))
            text = edit->text();
        if (text.isEmpty() || boxWidthFor(box, text) <= box->width())
            return false;  // the box's own tip, if it has one
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, box);
        return true;
    }

private:
    // The items first to last measured: the list takes the widest item met, within the room.
    void widenList(QComboBox* combo, int first, int last) {
        const QFontMetrics fm = combo->view()->fontMetrics();
        for (int i = std::max(0, first); i <= last && i < combo->count(); ++i)
            m_widest = std::max(m_widest, fm.horizontalAdvance(combo->itemText(i)));
        const int margins = 2 * combo->view()->frameWidth() +
                            combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo) + 16;
        combo->view()->setMinimumWidth(std::min(m_room, m_widest + margins));
    }
    void remeasureList(QComboBox* combo) {
        m_widest = 0;
        widenList(combo, 0, combo->count() - 1);
    }

    int m_room;
    int m_widest = 0;
};

// After a box's least width changed, the frames between it and root measure themselves again
// (their layouts keep what they measured before until told).
void remeasureUpTo(QWidget* box, QWidget* root) {
    for (QWidget* p = box->parentWidget(); p && p != root; p = p->parentWidget())
        p->updateGeometry();
}

}  // namespace

void markBoxValue(QLineEdit* box, BoxValue value) {
    if (box)
        box->setProperty(kBoxValueProperty, int(value));
}

BoxValue boxValue(const QLineEdit* box) {
    const QVariant marked = box->property(kBoxValueProperty);
    if (marked.isValid())
        return BoxValue(marked.toInt());
    const QString name = box->objectName();
    if (namedDateBox(name))
        return BoxValue::Date;
    if (namedAmountBox(name))
        return BoxValue::Amount;
    return BoxValue::Number;
}

QString widestDigits(const QFontMetrics& fm, int count) {
    QChar widest = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(widest))
            widest = QLatin1Char(c);
    return QString(count, widest);
}

QString longestBoxValue(const QWidget* box) {
    const QFontMetrics fm = box->fontMetrics();
    if (const auto* picker = qobject_cast<const QDateTimeEdit*>(box))
        return dateText(fm, picker->displayFormat());
    if (const auto* combo = qobject_cast<const QComboBox*>(box)) {
        QString longest;
        int widest = -1;
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            const int w = fm.horizontalAdvance(text);
            if (w > widest) {
                widest = w;
                longest = text;
            }
        }
        return widest < 0 ? widestDigits(fm, kNumberDigits) : longest;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(box)) {
        switch (boxValue(edit)) {
        case BoxValue::Date:
            return dateText(fm, QStringLiteral("dd-MM-yyyy"));
        case BoxValue::Amount: {
            QString text = largestAmountText();
            const QChar digit = widestDigits(fm, 1).at(0);
            for (QChar& c : text)
                if (c.isDigit())
                    c = digit;
            return text;
        }
        case BoxValue::Number:
            break;
        }
        return widestDigits(fm, std::min(kNumberDigits, std::max(1, edit->maxLength())));
    }
    return {};
}

int boxWidthFor(const QWidget* box, const QString& text) {
    const QFontMetrics fm = box->fontMetrics();
    const int textWidth = fm.horizontalAdvance(text);
    if (const auto* picker = qobject_cast<const QDateTimeEdit*>(box)) {
        // the picker's own measure: its widest date with its buttons or its calendar arrow
        return std::max(picker->sizeHint().width(), picker->minimumSizeHint().width());
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(box)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.currentText = text;
        opt.subControls = QStyle::SC_All;
        // an editable combo's field keeps two pixels on either side of its text, and the caret
        const int inner = combo->isEditable() ? 5 : 0;
        const QSize contents(textWidth + inner, std::max(fm.height(), 14) + 2);
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, combo).width();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(box)) {
        // the line edit's own size hint is the width of 17 "x" with its frame and margins: the
        // same with the text in their place, and the caret
        const int some = fm.horizontalAdvance(QLatin1Char('x')) * 17;
        return std::max(textWidth + 8, edit->sizeHint().width() - some + textWidth + 1);
    }
    return 0;
}

bool isCappedBox(const QWidget* box) { return box && box->property(kCappedBoxProperty).toBool(); }

void fitBoxesToValues(QWidget* root, int room) {
    QList<QWidget*> boxes;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateTimeEdit*>(w))
            boxes << w;
    struct Widened {
        QWidget* box;
        int floor;  // the least it gives way to
    };
    QVector<Widened> widened;
    for (QWidget* box : boxes) {
        if (isPartOfAnotherControl(box))
            continue;
        if (!qobject_cast<QDateTimeEdit*>(box) && !box->property(kWholeTextProperty).toBool())
            new BwWholeText(box, room);
        if (!box->parentWidget() || !placedByLayout(box->parentWidget()->layout(), box))
            continue;
        const int need = boxWidthFor(box, longestBoxValue(box));
        if (box->minimumWidth() >= need)
            continue;
        const int floor = std::max(box->minimumWidth(),
                                   boxWidthFor(box, QString(kCappedBoxChars, QLatin1Char('x'))));
        if (box->maximumWidth() < need)
            box->setMaximumWidth(need);
        box->setMinimumWidth(need);
        remeasureUpTo(box, root);
        if (need > floor)
            widened.append({box, floor});
    }
    if (room <= 0 || widened.isEmpty() || !root->layout())
        return;
    // The widest widened box gives way first, by what the window is over, down to its floor. The
    // window's least width is read from its layout as it stands (not activated: the window takes
    // no least size of its own from this).
    const auto leastWidth = [root] { return root->layout()->totalMinimumSize().width(); };
    for (int over = leastWidth() - room; over > 0; over = leastWidth() - room) {
        Widened* widest = nullptr;
        for (Widened& w : widened)
            if (w.box->minimumWidth() > w.floor && (!widest || w.box->minimumWidth() > widest->box->minimumWidth()))
                widest = &w;
        if (!widest)
            return;
        widest->box->setMinimumWidth(std::max(widest->floor, widest->box->minimumWidth() - over));
        remeasureUpTo(widest->box, root);
        widest->box->setProperty(kCappedBoxProperty, true);
    }
}

}  // namespace hv
