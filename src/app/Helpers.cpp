/*
 * Reads and checks entry fields, colours and sizes fields and lists, and writes lists to files in
 * the Exports folder. The box readers share one contract: a refused text is reported through
 * refuseBox and comes back as nullopt, so the caller stops without a message of its own.
 * FocusColors is an event filter that recolours a field as the focus comes and goes. The workbook
 * export runs from the list's model through newExportPath and XlsxWriter to showExportedFile,
 * while exportGridFile writes plain text and reports its own failures. openWithDesktop and
 * openAddressWithDesktop are the way to the desktop's programs, which the environment can switch
 * off.
 */
#include "app/Helpers.h"
#include "app/BoxWidths.h"
#include "app/WindowHost.h"
#include "platform/Clock.h"

#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "platform/Msg.h"
#include "platform/Xlsx.h"
#include "app/SheetCells.h"
#include "app/TypedListModel.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>
#include <QStyle>
#include <QSysInfo>
#include <QTextEdit>
#include <QTreeWidget>
#include <QHeaderView>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace hv {

// ---- entry fields ----

void SelectAllText(QWidget* box) {
    // The casts pick the kind of field, and a null box or another kind of widget matches none of
    // them, so nothing happens. Date and time boxes are caught by the QAbstractSpinBox branch.
    if (auto* le = qobject_cast<QLineEdit*>(box))
        le->setSelection(0, int(le->text().size()));
    else if (auto* cb = qobject_cast<QComboBox*>(box)) {
        // A combo that is not editable has no line edit and so no text to select.
        if (cb->lineEdit())
            cb->lineEdit()->selectAll();
    } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(box))
        sb->selectAll();
    else if (auto* te = qobject_cast<QTextEdit*>(box))
        te->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(box))
        pe->selectAll();
}

void setBackColor(QWidget* control, const QColor& color) {
    if (!control)
        return;
    // Works on a copy of the control's own palette, so the roles not set here keep their colours.
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, color);
    if (qobject_cast<QComboBox*>(control))
        pal.setColor(QPalette::Button, color);
    control->setPalette(pal);
}

void SetTextBoxBackColor(QWidget* box, bool flag) { setBackColor(box, oleColor(flag ? kWhite : kPaleBlue)); }

// The colours come in as OLE numbers, with red in the lowest byte: 15987693 is 243 * 65536 + 243 *
// 256 + 237, which is RGB 237,243,243.
FocusColors::FocusColors(QObject* parent, quint32 restColor, quint32 focusColor, bool dropDownCombos)
    : QObject(parent), m_rest(oleColor(restColor)), m_focus(oleColor(focusColor)), m_dropDown(dropDownCombos) {}

FocusColors* FocusColors::install(const QList<QWidget*>& controls, quint32 restColor, quint32 focusColor,
                                  bool dropDownCombos) {
    // The window of the first control that is not null becomes the owner. The filter dies with
    // that window, so the controls of one set belong in the same window; a control elsewhere would
    // stop changing colour once the owner is gone.
    QObject* owner = nullptr;
    for (QWidget* w : controls)
        if (w) {
            owner = w->window();
            break;
        }
    auto* f = new FocusColors(owner, restColor, focusColor, dropDownCombos);
    for (QWidget* w : controls)
        f->add(w);
    return f;
}

void FocusColors::add(QWidget* control) {
    if (!control)
        return;
    control->installEventFilter(this);
    // A control that already has the focus will get no FocusIn event for it, so it takes the focus
    // colour at once.
    setBackColor(control, control->hasFocus() ? m_focus : m_rest);
}

// Changes only the look of the field. It returns false on each path, so the control still handles
// its focus events itself.
bool FocusColors::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        setBackColor(w, m_focus);
        // Without this return, closing a combo's list would give the focus back, and the code
        // below would drop the list down again.
        if (reason == Qt::PopupFocusReason)  // back from a combo's own list
            return false;
        QPointer<QWidget> guard(w);
        // a combo drops down when the user moves to it, not when its window comes to the front
        const bool dropDown = m_dropDown && reason != Qt::ActiveWindowFocusReason;
        // after the mouse press that gave the focus, which would otherwise clear the selection
        QTimer::singleShot(0, w, [guard, dropDown] {
            // The focus may have moved on, or the control may be gone, by the time the timer
            // fires. Without the check a list could open over a field the user has already left.
            if (!guard || !guard->hasFocus())
                return;
            SelectAllText(guard);
            if (auto* cb = qobject_cast<QComboBox*>(guard.data()); cb && dropDown && cb->count() > 0)
                cb->showPopup();
        });
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* combo = qobject_cast<QComboBox*>(w);
        // The list's visibility is checked besides the focus reason, so the combo keeps its focus
        // colour while its list is open even if the event gives another reason.
        const bool ownList = combo && combo->view() && combo->view()->isVisible();
        if (reason != Qt::PopupFocusReason && !ownList)  // its own list opening keeps a combo white
            setBackColor(w, m_rest);
    }
    return false;
}

// ---- lists ----

QString largestAmountText() { return QStringLiteral("-") + Amount::fromPaise(kMaxAmountPaise).indian(); }

int largestAmountBoxWidth(const QLineEdit* box) {
    // The text, the box's frame on both sides, its text margins and the two pixels a line edit
    // keeps on either side of its text, and the caret.
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const QMargins m = box->textMargins();
    // With a frame of 1 pixel and no text margins this is the width of the text plus 8 pixels: 2
    // for the frame, 4 beside the text and 2 for the caret.
    return box->fontMetrics().horizontalAdvance(largestAmountText()) + 2 * frame + m.left() + m.right() + 4 + 2;
}

void fitLargestAmount(const QList<QLineEdit*>& boxes) {
    for (QLineEdit* box : boxes) {
        markBoxValue(box, BoxValue::Amount);
        // A larger minimum set earlier is kept, so calling this again never narrows a box.
        box->setMinimumWidth(std::max(box->minimumWidth(), largestAmountBoxWidth(box)));
    }
}

void fitLargestAmount(QTreeView* list, const QList<int>& columns) {
    // The cell's text margins of the style on both sides, and a few pixels to spare.
    const int need = list->fontMetrics().horizontalAdvance(largestAmountText()) +
                     2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 8;
    // Columns are only ever widened. The font and style are measured at the time of the call, so a
    // later change of font needs another call.
    for (int c : columns)
        if (list->columnWidth(c) < need)
            list->setColumnWidth(c, need);
}

void setHeaderFont(QWidget* label) {
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
}

// The order matters: the column count comes before the headings and widths, and the smaller
// minimum section size before the widths it would otherwise limit.
void setUpListColumns(QTreeWidget* list, const QVector<ListColumn>& columns) {
    const int n = int(columns.size());
    list->setColumnCount(n);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(false);
    // The header's default minimum would widen a column whose set width is smaller.
    list->header()->setMinimumSectionSize(0);
    QStringList headers;
    for (const ListColumn& c : columns)
        headers << QString::fromLatin1(c.header);
    list->setHeaderLabels(headers);
    for (int i = 0; i < n; ++i) {
        const ListColumn& c = columns.at(i);
        // A hidden column still exists and keeps its index, so cell numbers match the positions in
        // columns. Otherwise twips become pixels by whole division: 1500 gives 100.
        if (c.twips == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, pxFromTwips(c.twips));
        // This aligns the heading alone; the cells below take their alignment from their own
        // items.
        list->headerItem()->setTextAlignment(i, c.align | Qt::AlignVCenter);
    }
}

void PaintListViewStripes(QAbstractItemView* list, quint32 first, quint32 second) {
    if (!list)
        return;
    // The view itself alternates between Base and AlternateBase while painting. No colour is
    // stored in a row, which is why rows added or removed later still stripe correctly.
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, oleColor(first));
    pal.setColor(QPalette::AlternateBase, oleColor(second));
    list->setPalette(pal);
    list->setAlternatingRowColors(true);
    list->viewport()->update();
}

// Several kinds share a short form, so the result cannot be turned back into the kind: "Receipt",
// "Quick Receipt" and "Draw Receipt" all give "Rect".
QString GetShortVoucherType(const QString& t) {
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("Quick Payment"), QStringLiteral("Pmnt")},
        {QStringLiteral("Payment"), QStringLiteral("Pmnt")},
        {QStringLiteral("Quick Receipt"), QStringLiteral("Rect")},
        {QStringLiteral("Draw Receipt"), QStringLiteral("Rect")},
        {QStringLiteral("Receipt"), QStringLiteral("Rect")},
        {QStringLiteral("Journal"), QStringLiteral("Jrnl")},
        {QStringLiteral("Purchase"), QStringLiteral("Prch")},
        {QStringLiteral("Purchase Return"), QStringLiteral("PRet")},
        {QStringLiteral("Sale Return"), QStringLiteral("SRet")},
        {QStringLiteral("Exp. Voucher"), QStringLiteral("E.Vch")},
        {QStringLiteral("Online Trf"), QStringLiteral("O Trf.")},
        {QStringLiteral("Winner Entry"), QStringLiteral("Winner")},
    };
    for (const auto& [kind, shortForm] : table)
        if (t == kind)
            return shortForm;
    return t;
}

namespace {
// A box's text refused: the message, and the text selected in the box for the user to mend.
void refuseBox(QLineEdit* box, const QString& why) {
    // The message comes first, so that the focus and the selection set after it are what the user
    // finds once it is closed.
    Msg::exclamation(why);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}
void refuseAmountBox(QLineEdit* box, const QString& field) { refuseBox(box, amountRefusal(field, box->text())); }
}  // namespace

std::optional<Amount> readAmountBox(QLineEdit* box, const QString& field, bool emptyIsZero) {
    // The result separates zero from refusal: an empty box gives an amount of 0 when emptyIsZero
    // is set, while nullopt means the user has already been told. Callers must test the optional
    // itself and not the figure in it.
    const std::optional<Amount> v = Amount::fromTyped(box->text(), emptyIsZero);
    if (!v)
        refuseAmountBox(box, field);
    return v;
}

std::optional<double> readAmountBoxAsTyped(QLineEdit* box, const QString& field, bool emptyIsZero) {
    const std::optional<double> v = readAmount(box->text(), emptyIsZero);
    if (!v)
        refuseAmountBox(box, field);
    return v;
}

std::optional<double> readNumberBox(QLineEdit* box, const QString& field, bool emptyIsZero) {
    // Only the parser differs from the amount readers; a refusal uses the same wording as theirs.
    const std::optional<double> v = readTypedNumber(box->text(), emptyIsZero);
    if (!v)
        refuseAmountBox(box, field);
    return v;
}

namespace {

// Judges the text as it is typed in two steps: the pattern decides whether a key may stay, and
// readAmount decides whether the text is already a complete amount.
class AmountKeys : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // Each part of the pattern is optional, so an empty text, "-" and "12." pass as
        // beginnings. "12a" or "1.2.3" does not match, and the line edit refuses the key that
        // would make it.
        static const QRegularExpression begun(QStringLiteral("^-?[0-9,]*\\.?[0-9]*$"));
        if (!begun.match(input).hasMatch())
            return Invalid;
        // Intermediate lets an unfinished or wrongly grouped text such as "1,5" stay in the box.
        // The validator therefore does not replace the check made by the box readers.
        return readAmount(input, false) ? Acceptable : Intermediate;
    }
};

}  // namespace

void setAmountBox(QLineEdit* box) {
    if (!box)
        return;
    // The box is the validator's parent and deletes it along with itself.
    box->setValidator(new AmountKeys(box));
    markBoxValue(box, BoxValue::Amount);
}

std::optional<Amount> readNonNegativeAmountBox(QLineEdit* box, const QString& field, bool emptyIsZero) {
    const std::optional<Amount> v = readAmountBox(box, field, emptyIsZero);
    // A missing value returns here too, as readAmountBox has already shown its refusal and a
    // second message would follow otherwise. Zero passes.
    if (!v || v->sign() >= 0)
        return v;
    refuseBox(box, negativeAmountRefusal(field, box->text()));
    return std::nullopt;
}

std::optional<double> readNonNegativeAmountBoxAsTyped(QLineEdit* box, const QString& field, bool emptyIsZero) {
    const std::optional<double> v = readAmountBoxAsTyped(box, field, emptyIsZero);
    if (!v || *v >= 0)
        return v;
    refuseBox(box, negativeAmountRefusal(field, box->text()));
    return std::nullopt;
}

void setReceiptNoBox(QLineEdit* box) { markBoxValue(box, BoxValue::Number); }

std::optional<QString> receiptNoRefusal(const QString& field, const QString& text) {
    // The pattern is built once from kReceiptNoDigits, so the limit is kept in one place. With 9
    // digits, "007" and "123456789" pass, while "1234567890", "12.5" and "-3" are refused.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,%1}$").arg(kReceiptNoDigits));
    const QString t = text.trimmed();
    if (t.isEmpty() || whole.match(t).hasMatch())
        return std::nullopt;
    return QStringLiteral("%1: \"%2\" is not a receipt number. Type it in digits, a whole number of at most %3 "
                          "digits, for example 125.")
        .arg(field, t)
        .arg(kReceiptNoDigits);
}

bool receiptNoBoxAccepted(QLineEdit* box) {
    const std::optional<QString> refusal = receiptNoRefusal(QStringLiteral("Receipt No."), box->text());
    if (!refusal)
        return true;
    refuseBox(box, *refusal);
    return false;
}

std::optional<double> readRateBox(QLineEdit* box, const QString& field) {
    // The value is tested as an optional, so a rate of 0 counts as read and is not refused.
    if (const std::optional<double> r = readRate(box->text()))
        return r;
    refuseBox(box, rateRefusal(field, box->text()));
    return std::nullopt;
}

QString RemoveSpecialChars(QString& text) {
    // Blanks, points and commas are not in the set and stay: "A/C-12 (old)" becomes "AC12 old".
    static const QString removed = QStringLiteral("&'#`~!$%^*()_\\/;:[]|{}-\"");
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!removed.contains(c))
            out.append(c);
    text = out;
    return out;
}

QString RemoveSpecialChars(const QString& text) {
    QString copy = text;
    // The copy is not const, so this picks the overload that cleans in place; the caller's text
    // stays as it was.
    return RemoveSpecialChars(copy);
}

// ---- the computer ----

QString GetPCName() { return QSysInfo::machineHostName().left(31); }

QPrinterInfo GetDefaultPrinter() { return QPrinterInfo::defaultPrinter(); }

QString BrowseForFolder(QWidget* parent, const QString& preselect, const QString& prompt,
                        const BrowseOptions& options) {
    QFileDialog::Options opts;
    if (!options.includeFiles)
        opts |= QFileDialog::ShowDirsOnly;
    // A preselect that is empty, missing or a file falls back to the user's home folder.
    const QString start = QFileInfo(preselect).isDir() ? preselect : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(parent, prompt, start, opts);
    if (chosen.isEmpty())
        return QString();
    return QDir::cleanPath(chosen);  // no closing separator except for the root
}

// ---- settings of the company ----

bool GetSmsGatewayOptions() {
    // Only a DbError is handled here; any other exception goes on to the caller. The copies below
    // are made after the refresh has succeeded, so a failure cannot leave old and new values
    // mixed.
    try {
        refreshCompanyOptions();
    } catch (const DbError& e) {
        Msg::error(e);
        return false;
    }
    LoginState& ls = login();
    ls.SmsGatewayBase = ls.Options.smsGatewayBase;
    ls.SmsMobileKey = ls.Options.smsMobileKey;
    ls.SmsTextKey = ls.Options.smsTextKey;
    return true;
}

// ---- export and opening ----

bool openWithDesktop(const QString& path) { return openAddressWithDesktop(QUrl::fromLocalFile(path)); }

QString exportedFileText(const QString& path) {
    return QStringLiteral("The file was written to:\n") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

void showExportedFile(const QString& path) {
    openWithDesktop(path);
    Msg::info(exportedFileText(path));
}

bool openAddressWithDesktop(const QUrl& address) {
    // Any value that is not empty switches opening off, even "0". The false returned is the same
    // as for a failed opening, so callers cannot tell the two apart.
    if (!qEnvironmentVariableIsEmpty("HALVANE_NO_OPEN"))
        return false;
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))
        return false;
    return QDesktopServices::openUrl(address);
}

QString ExportListViewToExcel(QAbstractItemView* list, const QString& baseName) {
    // A null list passes a null model on, which the last overload answers with an XlsxError.
    return ExportListViewToExcel(list ? list->model() : nullptr, baseName, {});
}

QString ExportListViewToExcel(QAbstractItemView* list, const QString& baseName, const QVector<SheetTotal>& totals) {
    return ExportListViewToExcel(list ? list->model() : nullptr, baseName, totals);
}

QString ExportListViewToExcel(QAbstractItemModel* model, const QString& baseName) {
    return ExportListViewToExcel(model, baseName, {});
}

QString exportsFolder() {
    const QString dir = Home::path(QStringLiteral("Exports"));
    QDir().mkpath(dir);
    return dir;
}

QString exportGridFile(const QString& fileName, const QString& text, const std::function<bool(const QString&)>& opener) {
    const QString path = QDir(exportsFolder()).filePath(fileName);
    QFile file(path);
    // Shared by the failure paths below. It reads the error from file at the moment it is called,
    // so it has to run before another operation on file changes that error.
    const auto refuse = [&file] {
        Msg::box(QStringLiteral("Error# %1\n%2").arg(int(file.error())).arg(file.errorString()), MsgButtons::Ok,
                 MsgIcon::Critical, QStringLiteral("LynxGrid.Export"));
        return QString();
    };
    if (file.exists() && !file.remove())
        return refuse();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return refuse();
    const QByteArray bytes = text.toUtf8();
    // The count is compared with the encoded bytes and not the length of text, as a character
    // outside ASCII takes more than one byte in UTF-8. The flush brings out a write error, such as
    // a full disk, before the user is told that the file was saved.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return refuse();
    // Closed before the question, so that the program opening the file finds it complete and no
    // longer held here.
    file.close();
    const QString ask = QStringLiteral("File ") + QDir::toNativeSeparators(path) + QStringLiteral(" was saved.\n") +
                        QStringLiteral("Do you want to open it?");
    // The opener runs only after a Yes. If it fails, the path is still returned, because the file
    // itself was written.
    if (Msg::box(ask, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes &&
        !(opener ? opener(path) : openWithDesktop(path)))
        Msg::box(QStringLiteral("Unable to open target file."));
    return path;
}

QString newExportPath(const QString& baseName) {
    const QString dir = exportsFolder();
    const QString stamp = clockNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QStringLiteral("%1/%2 %3.xlsx").arg(dir, baseName, stamp);
    // Two exports of the same name within one second share a stamp. The loop then tries (2), (3)
    // and so on until a name is free, so an earlier export is not overwritten.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QStringLiteral("%1/%2 %3 (%4).xlsx").arg(dir, baseName, stamp).arg(n);
    return path;
}

QString ExportListViewToExcel(QAbstractItemModel* model, const QString& baseName, const QVector<SheetTotal>& totals) {
    if (!model)
        throw XlsxError(QStringLiteral("There is no list to export."));
    auto* typed = qobject_cast<TypedListModel*>(model);
    // This must come before rowCount is read below, or the rows of a paged list not yet loaded
    // would be left out.
    if (typed)
        typed->fetchAll();
    const QString path = newExportPath(baseName);
    XlsxWriter book(path, true);
    book.addSheet();
    const int columns = model->columnCount();
    for (int c = 0; c < columns; ++c)
        book.writeText(0, c, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    const int rowCount = model->rowCount();
    // The writer counts rows from 0: the headings are in row 0, row 1 stays empty and list row r
    // goes to r + 2. With 5 list rows the last one is in row 6, row 7 stays empty and the totals
    // start in row 8, which is rowCount + 3.
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columns; ++c) {
            // The stored cell value is used only when the typed model has neither text rows nor a
            // text source; otherwise the cell's text is written. Both go by the column's kind.
            if (typed && typed->textRows().isEmpty() && !typed->textSource())
                writeSheetCell(book, r + 2, c, typed->cell(r, c), typed->columns().at(c).kind);
            else if (typed)
                writeSheetCell(book, r + 2, c, typed->cellText(r, c), typed->columns().at(c).kind);
            else
                book.writeText(r + 2, c, model->data(model->index(r, c), Qt::DisplayRole).toString());
        }
    writeSheetTotals(book, rowCount + 3, 0, totals);
    // The workbook is closed before showExportedFile hands it to another program.
    book.close();
    showExportedFile(path);
    return path;
}

void showHandlerError(const std::exception& e) { Msg::error(e); }

void growFrameToFit(QWidget* window) { growFrameToContent(window); }

QString gridCsv(const QStringList& headings, const QVector<QStringList>& rows) {
    const auto line = [](const QStringList& cells) {
        QString text;
        // The comma goes after each cell, the last one included, so a row of "1,250" and "Paid"
        // becomes "1 250,Paid," and the line end. The replacement works on a copy, and the
        // caller's cells stay unchanged.
        for (const QString& c : cells)
            text += QString(c).replace(QLatin1Char(','), QLatin1Char(' ')) + QLatin1Char(',');
        return text + QStringLiteral("\r\n");
    };
    QString text = line(headings);
    for (const QStringList& r : rows)
        text += line(r);
    return text;
}

}  // namespace hv
