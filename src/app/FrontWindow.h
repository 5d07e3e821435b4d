#pragma once
// The window in front, and bringing a window back to the front, for windows opened over another
// that hand the focus back when they close.
class QWidget;

namespace hv {

// The window in front: the main window's active child window, or the active top-level window
// without a main window; nullptr when there is none.
QWidget* frontWindow();
// Brings w to the front once the events under way are handled (after the work area has brought
// forward whichever window it chooses when one closes), if w is still open.
void activateSoon(QWidget* w);

}  // namespace hv
