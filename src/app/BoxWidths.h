#pragma once
// How wide an entry box must be to show the longest value it holds, whole, in its own font:
//   - a date box (a typed date box, or a date picker with its button): a date "dd-MM-yyyy";
//   - an amount box: the largest amount the program takes ("-99,99,99,999.99");
//   - any other text box: a number of 8 digits (a voucher number), or of its greatest length when
//     that is shorter;
//   - a combo: its longest item (a number of 8 digits when it has none).
// A text box is a date box when a typed-date rule serves it (markBoxValue) or its name says so
// ("txtDate", "txtChequeDt"); an amount box when it is marked so (setAmountBox, fitLargestAmount)
// or its name says so ("txtAmount", "txtTotalDr", "txtOpBal", "txtIntCr").
//
// fitBoxesToValues gives every box of a window laid out by a layout that least width, so that a
// window narrower than its content keeps its boxes whole and scrolls instead (WindowHost). Boxes
// placed by hand keep the places and widths their window gives them.
//
// A box sized to its longest value stops at what the window can hold: where the boxes so widened
// would make the window's least width pass the room it is given, the widest of them give way,
// each down to no less than kCappedBoxChars average characters (a long account name among
// short ones), until the window fits or none can give more; such a box is marked (isCappedBox).
// Every text box and combo shows its whole text on hover when the box cuts it, and a combo's list
// opens as wide as its longest item within the room, as often as the list is filled again.
#include <QString>

class QFontMetrics;
class QLineEdit;
class QWidget;

namespace hv {

enum class BoxValue { Number, Date, Amount };

// Marks a text box as holding that kind of value.
void markBoxValue(QLineEdit* box, BoxValue value);
// The kind of value a text box holds (see above).
BoxValue boxValue(const QLineEdit* box);

// A text of `count` of the font's widest digit.
QString widestDigits(const QFontMetrics& fm, int count);
// The longest value the box (a text box, a combo or a date picker) must show whole, in its font.
QString longestBoxValue(const QWidget* box);
// The width at which the box shows `text` whole.
int boxWidthFor(const QWidget* box, const QString& text);

// Every text box, combo and date picker inside root that a layout places gets at least the width
// of its longest value (its greatest width grows to it where it was smaller). With room > 0 (the
// width the window is given), the widened boxes give way as above so that root's least width
// stays within room, and the combos' lists open as wide as their items within it.
void fitBoxesToValues(QWidget* root, int room = 0);
// The least count of average characters a box that gave way to its window still shows.
inline constexpr int kCappedBoxChars = 32;
// True for a box that gave way to its window's room (it shows less than its longest value).
bool isCappedBox(const QWidget* box);

}  // namespace hv
