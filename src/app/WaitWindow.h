#pragma once
// Work that waits on the network (a file transfer, a mail) runs on a worker thread while a small
// modal window says what is going on: every window keeps repainting, input goes to the waiting
// window alone, and its Cancel button (or Esc, or closing it) asks the work to stop.
#include <QString>

#include <atomic>
#include <functional>

class QWidget;

namespace hv {

// Runs work(cancel) on a worker thread and returns once it has ended, rethrowing its failure.
// Meanwhile the waiting window `frmWait` (the text in `lblWait`, the button `cmdCancel`) shows
// over owner's window (over the active window when owner is null). cancel becomes true when the
// user cancels; the work should then end soon, and the window stays until it has. work must not
// touch widgets or Msg.
void RunWhileWaiting(QWidget* owner, const QString& text,
                     const std::function<void(const std::atomic<bool>& cancel)>& work);

}  // namespace hv
