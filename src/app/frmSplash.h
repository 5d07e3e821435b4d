#pragma once
// The start-up splash: the program's version and the package database's picture. It moves on to
// company selection after 3.5 seconds, on "Continue" or Esc; while release notes are showing
// the timer does not move on. The only window that is not a child of the main window.
#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;
class QTimer;

namespace hv {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Asks the maker's web service for the release notes (only when its base address is set)
    // and shows them when they hold something.
    void GetReleaseDetails();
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

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_done = false;
};

// The version text shown on the splash.
QString versionText();

}  // namespace hv
