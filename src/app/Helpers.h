#pragma once
// Small routines every window shares: text selection and focus colours of entry fields, striped
// lists, short voucher kinds, the list export to a workbook, the computer's name and printer,
// the folder browser and the SMS gateway settings.
#include <QColor>
#include <QList>
#include <QObject>
#include <QPrinterInfo>
#include <QString>
#include <QVector>
#include "platform/Amount.h"

#include <exception>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QAbstractItemView;
class QLineEdit;
class QWidget;
class QUrl;

class QTreeView;
class QTreeWidget;

namespace hv {

// The colours the windows use, as OLE numbers.
inline constexpr quint32 kWhite = 16777215;      // a field with the focus; first stripe
inline constexpr quint32 kRestColor = 15987693;  // a field without the focus; second stripe (RGB 237,243,243)
inline constexpr quint32 kPaleBlue = 16709619;   // RGB 243,247,254

// Selects the whole text of an entry field (text box, editable combo, spin or date box, text area).
// Screen pixels of a size given in twips (15 twips a pixel).
inline int pxFromTwips(int twips) { return twips / 15; }

// The look of a window's header label: the control's font, bold and four points larger.
void setHeaderFont(QWidget* label);

// The largest amount the program takes as a box or list shows it, sign included
// ("-99,99,99,999.99"), and the width a text box needs to show it whole in its font.
QString largestAmountText();
int largestAmountBoxWidth(const QLineEdit* box);
// Makes each amount box at least that wide, and each named amount column of list at least as
// wide as that text in the list's font.
void fitLargestAmount(const QList<QLineEdit*>& boxes);
void fitLargestAmount(QTreeView* list, const QList<int>& columns);
// After a frame inside the window was shown: the window's frame (its sub-window in the work
// area) grows to what its contents now need, moving up and left where the work area ends, so
// that nothing of the shown frame is cut off (growFrameToContent in app/WindowHost.h, which a
// hosted window also does by itself once its layout has settled). A window that already fits is
// left as it is.
void growFrameToFit(QWidget* window);

// A list exported as the grid exports it: every cell followed by a comma, a comma inside a cell
// made a blank, each row ended by CR LF; the headings first.
QString gridCsv(const QStringList& headings, const QVector<QStringList>& rows);

// The home's "Exports" folder (created when missing): every list the program exports is written
// there, under the name the list gives or a name of the moment (newExportPath).
QString exportsFolder();

// A grid's export under a fixed name (the EMI customer summary's "PartySummry.csv", the SMS log,
// the activity timeline): text written as fileName into the home's Exports folder, a file of that
// name there replaced; then "File <path> was saved." and "Do you want to open it?", Yes opening it
// with opener (the desktop's program when none is given) and "Unable to open target file." when
// that fails. A failed write shows "Error# <number>" and the description under "LynxGrid.Export".
// Returns the path written, or an empty text after a failure.
QString exportGridFile(const QString& fileName, const QString& text,
                       const std::function<bool(const QString&)>& opener = {});

// Gives a control the name the program and its tests find it by, and hands it back.
template <typename T>
T* named(T* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

void SelectAllText(QWidget* box);

// Back colour white when flag is true, 16709619 (RGB 243,247,254) when false; selects nothing.
void SetTextBoxBackColor(QWidget* box, bool flag);

// Sets a control's back colour (the Base role of its palette; for a combo also its Button role).
void setBackColor(QWidget* control, const QColor& color);

// The focus colours of entry fields: a field turns focusColor when it gets the focus, with its
// text selected (a combo also drops down when dropDownCombos is set), and restColor again when
// it loses it. One filter serves a whole set of controls; it lives as long as the first
// control's window.
class FocusColors : public QObject {
    Q_OBJECT
public:
    static FocusColors* install(const QList<QWidget*>& controls, quint32 restColor = kRestColor,
                                quint32 focusColor = kWhite, bool dropDownCombos = true);
    // Adds another control to the set (gets the rest colour now).
    void add(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusColors(QObject* parent, quint32 restColor, quint32 focusColor, bool dropDownCombos);
    QColor m_rest;
    QColor m_focus;
    bool m_dropDown;
};

// Alternating row colours behind a list: rows take first and second in turn from the top,
// however many rows are added later (one call when the window opens is enough).
void PaintListViewStripes(QAbstractItemView* list, quint32 first = kWhite, quint32 second = kRestColor);

// One column of a list in report form: its heading, its width in twips (0 hides it) and the
// alignment of its heading.
struct ListColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
};
// Sets a list up in report form: the columns, whole-row single selection, no editing, no tree
// lines, the last column no wider than set.
void setUpListColumns(QTreeWidget* list, const QVector<ListColumn>& columns);

// The short form of a voucher kind for narrow columns ("Quick Payment" -> "Pmnt"); any kind
// without a short form comes back unchanged. Exact, case-sensitive comparison.
QString GetShortVoucherType(const QString& transactionType);

// Reads an amount box by the typed-amount rule straight to paise (Amount::fromTyped). When its
// text is no amount, the exclamation box amountRefusal(field, text) is shown, the focus goes back
// into the box with its text selected, and nullopt comes back: the caller stores nothing. An empty
// box reads 0 when emptyIsZero, and is refused otherwise.
std::optional<Amount> readAmountBox(QLineEdit* box, const QString& field, bool emptyIsZero = true);
// A money box whose figure goes on as a number to a calculation or a stored number column: the same
// rule and the same refusal as readAmountBox, the number as typed (readAmount), not taken to paise.
std::optional<double> readAmountBoxAsTyped(QLineEdit* box, const QString& field, bool emptyIsZero = true);
// A box that holds a number written as an amount but that is no money (a period, a percentage):
// the written form of the amount rule with any number of decimals (readTypedNumber), refused as
// readAmountBox refuses.
std::optional<double> readNumberBox(QLineEdit* box, const QString& field, bool emptyIsZero = true);
// Makes box take only what the typed-amount rule reads, or the start of such a text while it is
// typed ("-", "1,", "12."): a letter, a blank or a second point is refused as it is typed. The
// rule's own refusals ("1,5") stay for the save to report.
void setAmountBox(QLineEdit* box);
// readAmountBox, refusing a negative amount as well (negativeAmountRefusal), for boxes where only
// zero and more make sense (charges, instalments, interest, a minimum).
std::optional<Amount> readNonNegativeAmountBox(QLineEdit* box, const QString& field, bool emptyIsZero = true);
// readAmountBoxAsTyped, refusing a negative amount as readNonNegativeAmountBox does.
std::optional<double> readNonNegativeAmountBoxAsTyped(QLineEdit* box, const QString& field, bool emptyIsZero = true);
// A receipt number (the quick, draw and loan receipt boxes) is a whole number of at most
// kReceiptNoDigits digits.
inline constexpr int kReceiptNoDigits = 9;
// Makes box a receipt number box. Every key typed stays in it as typed: a point, a sign, a letter
// or a tenth digit is never dropped, which would leave another number than the one meant ("12.5"
// becoming 125); such a text is refused by receiptNoBoxAccepted at Enter and at the save.
void setReceiptNoBox(QLineEdit* box);
// nullopt for an empty text (the next number is taken) or a whole number of at most
// kReceiptNoDigits digits (blanks around it aside); otherwise the refusal naming field.
std::optional<QString> receiptNoRefusal(const QString& field, const QString& text);
// True when the box holds no text or a receipt number; otherwise shows the refusal of
// receiptNoRefusal ("Receipt No."), puts the focus back with the text selected and returns false.
bool receiptNoBoxAccepted(QLineEdit* box);
// Reads a rate box by the rate rule (readRate in platform/Format): a number from 0 to 100, empty
// reading 0. Otherwise shows rateRefusal(field, text), puts the focus back with the text selected
// and returns nullopt.
std::optional<double> readRateBox(QLineEdit* box, const QString& field);

// Removes & ' # ` ~ ! $ % ^ * ( ) _ \ / ; : [ ] | { } - and the double quote; every other
// character stays. The variable passed is cleaned in place as well.
QString RemoveSpecialChars(QString& text);
QString RemoveSpecialChars(const QString& text);

// This computer's name as the system reports it (at most 31 characters).
QString GetPCName();

// The system's default printer; a null QPrinterInfo when there is none.
QPrinterInfo GetDefaultPrinter();

// The switches of the folder browser. Only includeFiles changes what this desktop's dialog shows
// (files are listed beside the folders); the others are accepted for the callers' sake.
struct BrowseOptions {
    bool includeFiles = false;
    bool newDialogStyle = false;
    bool stayAboveDomain = false;
    bool fileSystemAncestorsOnly = false;
    bool editBox = false;
};
// Lets the user choose a folder, starting at preselect (when it is a folder); returns its full path
// without a closing separator (a root stays "/"), or an empty text on cancel.
QString BrowseForFolder(QWidget* parent, const QString& preselect, const QString& prompt,
                        const BrowseOptions& options = {});

// Reads the open company's options again (refreshCompanyOptions) and copies the SMS gateway's
// three parts into the login state's SmsGatewayBase, SmsMobileKey and SmsTextKey (an empty column
// gives an empty text; the last row counts). On a database error it shows the standard error box
// and the three values keep what they held. True when the values were read.
bool GetSmsGatewayOptions();

// A new workbook's path under the home's "Exports" folder (created when missing): baseName, the
// time of day and, should that file exist, a number: "Dues List 20261214-071500 (2).xlsx".
QString newExportPath(const QString& baseName);

// Writes a list into a new workbook under the home's "Exports" folder and opens it with the
// desktop's program for workbooks: row 1 the column headings (hidden columns and empty headings
// included), row 2 empty, the list's rows from row 3 (every row, the rest of a paged list read
// first), each cell as the list shows it: on the typed model by its column's kind, money as a
// number in two decimals (writeSheetCell, app/SheetCells.h), elsewhere as text; then, after an
// empty row, the totals the window shows beside the list, each caption in column A and its
// figure in B. No limit on columns or rows beyond the workbook format's. Returns the file's path;
// throws XlsxError when the file cannot be written. Says where the file went (showExportedFile).
struct SheetTotal;
QString ExportListViewToExcel(QAbstractItemView* list, const QString& baseName = QStringLiteral("Export"));
QString ExportListViewToExcel(QAbstractItemModel* model, const QString& baseName = QStringLiteral("Export"));
QString ExportListViewToExcel(QAbstractItemView* list, const QString& baseName, const QVector<SheetTotal>& totals);
QString ExportListViewToExcel(QAbstractItemModel* model, const QString& baseName, const QVector<SheetTotal>& totals);

// Opens a file or folder with the desktop's program for it (skipped when HALVANE_NO_OPEN is set or
// the display is offscreen). False when nothing was opened.
bool openWithDesktop(const QString& path);
// After an export: opens the file written where the desktop has a program for it, and tells the
// user where it was written either way.
void showExportedFile(const QString& path);
QString exportedFileText(const QString& path);  // "The file was written to:" and the path
// Opens an address (a web link, a file) as openWithDesktop opens a file.
bool openAddressWithDesktop(const QUrl& address);

// Runs a handler of a window; a failure is shown in the standard error box and the window goes on.
void showHandlerError(const std::exception& e);
template <class F>
void runShowingErrors(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showHandlerError(e);
    }
}

}  // namespace hv
