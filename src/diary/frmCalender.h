#pragma once
// The home panel: stands behind every window while a company is open and fills the main
// window's work area. It shows today's date on a calendar page, a status line (default printer,
// last closing backup, latest voucher date and number of vouchers), the partner's e-mail, a strip
// of support buttons on the left edge that opens under the pointer, and the featured help video.
// F1 on the panel closes the company. The panel reads its values once, when it is built.
#include <QPixmap>
#include <QVector>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace hv {

class frmCalender : public QWidget {
    Q_OBJECT
public:
    explicit frmCalender(QWidget* parent = nullptr);

    // Shows the one panel inside host (the work area's viewport), behind its windows; an open
    // panel is only brought forward. Returns the panel.
    static frmCalender* showIn(QWidget* host);
    // The open panel, or nullptr.
    static frmCalender* instance();

    // Seams to the main window and the desktop (the main window's wiring sets them; tests
    // replace them). closeCompany: F1. feedback: the "Feedback" button (disabled while unset).
    // openUrl: links and videos; false when nothing could open it. report: the video-view request.
    static void setCloseCompany(std::function<void()> fn);
    static void setFeedbackOpener(std::function<void()> fn);
    static void setUrlOpener(std::function<bool(const QString&)> fn);
    static void setViewReporter(std::function<void(const QString& url)> fn);

    void cmdSupport_Click(int index);
    void lblSeeVideo_Click();
    void expandStrip();
    void collapseStrip();
    // The height of the status line PicBar along the panel's foot (0 without one).
    int statusLineHeight() const;

    QLabel* ImgCalender = nullptr;
    QLabel* lblMonth = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblDay = nullptr;
    QFrame* PicBar = nullptr;
    QLabel* lblPrinter = nullptr;
    QLabel* lblEmail = nullptr;
    QFrame* fraNavigation = nullptr;
    QLabel* lblPanelText = nullptr;
    QVector<QPushButton*> cmdSupport;
    QFrame* fraVideo = nullptr;
    QLabel* lblVideoTitle = nullptr;
    QLabel* lblClose3 = nullptr;
    QLabel* lblVideoDescriptions = nullptr;
    QLabel* lblSeeVideo = nullptr;
    QLabel* lblVideoID = nullptr;
    QLabel* lblVideoLink = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadPanel();
    void showStatusLine();
    void placeParts();
    QPixmap m_background;
    QString m_website;
    QString m_liveChat;
};

}  // namespace hv
