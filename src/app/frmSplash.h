#pragma once
// The start-up splash: the program's version and the package database's picture. It moves on to
// company selection after 3.5 seconds, on "Continue" or Esc; while release notes are showing
// the timer does not move on. The only window that is not a child of the main window.
#include <QWidget>

#include <atomic>

class QLabel;
class QPushButton;
class QTextBrowser;
class QThread;
class QTimer;

namespace hv {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    // Asks the maker's web service for the release notes (only when its base address is set),
    // on a thread of its own: the splash keeps answering while the request runs, and the notes
    // are shown when the answer arrives and holds something.
    void GetReleaseDetails();
    // Whether a release-notes request is still running.
    bool releaseDetailsPending() const;
    // Leaves the splash: emits finished() once and closes.
    void MoveOn();
    bool releaseNotesShowing() const;
    // The 3.5-second timer: moves on unless the release notes are showing.
    void Timer1_Timer();

    QLabel* lblVersion = nullptr;
    QLabel* imgSplash = nullptr;
    QLabel* lblTitle = nullptr;
    QTextBrowser* txtWhatsNew = nullptr;
    QPushButton* cmdContinue = nullptr;
    QTimer* Timer1 = nullptr;

Q_SIGNALS:
    // Company selection follows.
    void finished();
    // The release-notes request has ended (whatever its outcome).
    void releaseDetailsDone();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showReleaseDetails(const QString& answer);

    bool m_done = false;
    QThread* m_fetch = nullptr;
    QString m_answer;  // written by the request's thread, read once it has finished
    std::atomic<bool> m_cancel{false};
};

// The version text shown on the splash.
QString versionText();

}  // namespace hv
