#pragma once
// Menu captions of the main window carry drawing tags: "{IMG:n}" (picture n of the menu image
// set, optionally "|Y}" / "|N}" for a mode) and "{SIDEBAR:...}" (a popup's side-bar item).
// SplitMenuCaption turns a caption into its plain text, picture number, mode and shortcut text;
// Qt menus draw icons and shortcut columns themselves, so the rest is done by QAction.
#include <QIcon>
#include <QString>

namespace hv {

struct MenuCaption {
    QString caption;       // plain caption, "&" mnemonics kept, trimmed
    QString shortcutText;  // text of a shortcut written into the caption ("Ctrl+X", "F5"), or empty
    int image = 0;         // picture number 1..MenuImageCount(), 0 for none
    int mode = 0;          // 1 for "|Y}", 2 for "|N}", 0 otherwise
    bool sideBar = false;  // a "{SIDEBAR:" item: no command, describes the popup's side bar
};

// Number of pictures in the menu image set.
int MenuImageCount();
// Picture n of the menu image set (a null icon outside 1..MenuImageCount()), with its
// disabled look made by MenuPictureIcon.
QIcon MenuImage(int n);
// A menu picture: the source as it is, and for disabled items its shape embossed in the button
// highlight and shadow colours (the drawing surface's disabled copy), transparent around it.
QIcon MenuPictureIcon(const QIcon& source, int size = 16);

MenuCaption SplitMenuCaption(const QString& caption);

}  // namespace hv
