#pragma once
// Work that waits on the network (a file transfer, a mail) runs on a worker thread while a small
// modal window says what is going on: every window keeps repainting, input goes to the waiting
// window alone, and its Cancel button (or Esc, or closing it) asks the work to stop.
#include <QString>

#include <QElapsedTimer>

#include <atomic>
#include <functional>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace hv {

// Runs work(cancel) on a worker thread and returns once it has ended, rethrowing its failure.
// Meanwhile the waiting window `frmWait` (the text in `lblWait`, the button `cmdCancel`) shows
// over owner's window (over the active window when owner is null). cancel becomes true when the
// user cancels; the work should then end soon, and the window stays until it has. work must not
// touch widgets or Msg.
void RunWhileWaiting(QWidget* owner, const QString& text,
                     const std::function<void(const std::atomic<bool>& cancel)>& work);

// The waiting window of long work that runs on the window thread and cannot be stopped halfway (it
// is one transaction): `frmWait` with the text in `lblWait` and how far the work is in the bar
// `pbWait` (steps in all), without a Cancel button. Shown at once over the active window; closed
// when the object goes. The work calls keepPainting() now and then, so that the windows repaint
// while it runs (the user's input waits until it has ended).
class WaitProgress {
public:
    WaitProgress(const QString& text, int steps);
    ~WaitProgress();
    WaitProgress(const WaitProgress&) = delete;
    WaitProgress& operator=(const WaitProgress&) = delete;

    void setDone(int done);
    void keepPainting();

private:
    QDialog* m_dialog = nullptr;
    QProgressBar* m_bar = nullptr;
    QElapsedTimer m_sincePaint;
};

}  // namespace hv
