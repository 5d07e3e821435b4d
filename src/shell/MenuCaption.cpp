/*
 * Takes a tagged menu caption apart and supplies the picture its tag names. SplitMenuCaption
 * removes the tag first, then looks for shortcut text in what remains, so the number and mode
 * never reach the caption. An image number it accepts is one that MenuImage can draw, because both
 * check against kImageCount. MenuImage picks a style picture through pixmapFor and has
 * MenuPictureIcon add the disabled look.
 */
#include "shell/MenuCaption.h"

#include "shell/IAPP_MemDC.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStyle>

namespace hv {

namespace {

// The menu image set: the platform style's standard pictures. Numbers the menus use have a
// picture chosen for them; the others repeat the set.
constexpr int kImageCount = 64;

QStyle::StandardPixmap pixmapFor(int n) {
    switch (n) {
    case 3: return QStyle::SP_DialogSaveButton;        // backup
    case 7: return QStyle::SP_DirIcon;                 // account group
    case 8: return QStyle::SP_ComputerIcon;            // calculator
    case 21: return QStyle::SP_TrashIcon;              // remove null
    case 51: return QStyle::SP_FileDialogDetailedView; // old case book
    default: break;
    }
    static const QStyle::StandardPixmap cycle[] = {
        QStyle::SP_FileIcon,          QStyle::SP_DirOpenIcon,        QStyle::SP_DriveHDIcon,
        QStyle::SP_FileDialogListView, QStyle::SP_DialogOpenButton,  QStyle::SP_DialogApplyButton,
        QStyle::SP_BrowserReload,     QStyle::SP_FileDialogInfoView, QStyle::SP_MessageBoxInformation,
        QStyle::SP_DesktopIcon,       QStyle::SP_DialogHelpButton,   QStyle::SP_ArrowRight,
    };
    // The remainder picks one of the twelve entries, so 12 gives the file icon and 13 the open
    // folder. A negative n would index before the array; MenuImage lets only 1 to kImageCount
    // through.
    return cycle[n % int(std::size(cycle))];
}

// The number at the start of text (digits only), 0 when there is none.
int leadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    qint64 n = 0;
    bool any = false;
    // The bound stops the loop before n can outgrow an int: the largest result is 9999999. Reading
    // ends at the first non-digit, so "8|Y}" gives 8.
    while (i < text.size() && text.at(i).isDigit() && n < 1000000) {
        n = n * 10 + text.at(i).digitValue();
        any = true;
        ++i;
    }
    return any ? int(n) : 0;
}

}  // namespace

int MenuImageCount() { return kImageCount; }

QIcon MenuImage(int n) {
    // The style can only be asked for once an application object exists, hence the qApp test.
    if (n < 1 || n > kImageCount || !qApp)
        return {};
    return MenuPictureIcon(QApplication::style()->standardIcon(pixmapFor(n)));
}

QIcon MenuPictureIcon(const QIcon& source, int size) {
    const MemDCPicture pic = IAPP_MemDC::IconToPicture(source);
    if (pic.Type == 0 || size <= 0)
        return {};
    constexpr qint64 kClear = 0xFF00FF;  // the surface's transparent colour
    IAPP_MemDC surface;
    surface.Init(size, size);
    surface.Cls(kClear);
    surface.PaintDisabledPicture(pic, 0, 0, size, size);
    QIcon icon;
    // The normal look keeps every size the source offers. A source that lists none is rendered
    // once at the requested size below, and the disabled look exists at that size only.
    for (const QSize& s : source.availableSizes())
        icon.addPixmap(source.pixmap(s), QIcon::Normal);
    if (icon.isNull())
        icon.addPixmap(source.pixmap(size), QIcon::Normal);
    icon.addPixmap(surface.ExtractIcon(kClear).icon.pixmap(size), QIcon::Disabled);
    return icon;
}

MenuCaption SplitMenuCaption(const QString& input) {
    MenuCaption out;
    QString text = input;
    // A side-bar item keeps its whole text, tag included, and skips the shortcut search.
    if (text.startsWith(QLatin1String("{SIDEBAR:"), Qt::CaseInsensitive)) {
        out.sideBar = true;
        out.caption = text;
        return out;
    }
    if (text.startsWith(QLatin1String("{IMG:"), Qt::CaseInsensitive)) {
        // "{IMG:8|Y}Calculator\tCtrl+K" gives image 8, mode 1, caption "Calculator" and shortcut
        // "Ctrl+K". Without a closing brace the whole text counts as the tag and the caption ends
        // up empty.
        int close = text.indexOf(QLatin1Char('}'));
        QString tag = close < 0 ? text : text.left(close + 1);
        text = close < 0 ? QString() : text.mid(close + 1);
        int n = leadingNumber(tag.mid(5));
        // A number out of range leaves image and mode at 0, yet the tag is still gone from the
        // caption.
        if (n >= 1 && n <= kImageCount) {
            out.image = n;
            if (tag.contains(QLatin1String("|Y}"), Qt::CaseInsensitive))
                out.mode = 1;
            else if (tag.contains(QLatin1String("|N}"), Qt::CaseInsensitive))
                out.mode = 2;
        }
    }

    int cut = text.indexOf(QLatin1Char('\t'));
    if (cut >= 0) {
        out.shortcutText = text.mid(cut + 1).trimmed();
    } else {
        // The earliest modifier wins, so "Save Shift+Ctrl+S" is cut before "Shift" and the
        // shortcut stays whole.
        for (const char* key : {"CTRL+", "SHIFT+", "ALT+"}) {
            int at = text.indexOf(QLatin1String(key), 0, Qt::CaseInsensitive);
            if (at >= 0 && (cut < 0 || at < cut))
                cut = at;
        }
        if (cut < 0) {
            // Group 2 leaves out the space before the key: "Refresh F5" is cut at 8. The key must
            // stand alone at the end, so "PDF5" stays a caption.
            static const QRegularExpression fkey(QStringLiteral("(^|\\s)(F([1-9]|1[0-5]))\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
            QRegularExpressionMatch m = fkey.match(text);
            if (m.hasMatch())
                cut = m.capturedStart(2);
        }
        if (cut < 0) {
            // A space is required before these names, so an item called just "Home" keeps its
            // caption.
            static const QRegularExpression named(QStringLiteral("\\s(DEL|INS|HOME|END|PGUP|PGDN)\\s*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
            QRegularExpressionMatch m = named.match(text);
            if (m.hasMatch())
                cut = m.capturedStart(1);
        }
        if (cut >= 0)
            out.shortcutText = text.mid(cut).trimmed();
    }
    out.caption = (cut >= 0 ? text.left(cut) : text).trimmed();
    return out;
}

}  // namespace hv
