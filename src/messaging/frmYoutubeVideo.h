#pragma once
// "YOUTUBE VIDEO LINK": the stored help videos, downloaded again on request; "View" opens a video
// in the browser and reports the view; "Watch Online Video's" opens the partner's channel.
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace hv {

class TypedListModel;

class frmYoutubeVideo : public QWidget {
    Q_OBJECT
public:
    explicit frmYoutubeVideo(QWidget* parent = nullptr);

    void GridLoad();
    void GetBrandingProductName();
    void cmdRefresh_Click();
    // The columns of Grid.
    enum YtColumn { YtSerial = 0, YtTitle, YtLink, YtView, YtVideoId };

    // The "View" button of a row: opens the row's link and reports its video key.
    void viewRow(int row);
    void lblVideoLink_Click();

    // Opens a link in the desktop's browser (tests record it instead).
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void setUrlOpener(UrlOpener opener);

    QLabel* lblHeader = nullptr;
    QLabel* lblVideoLink = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QTableView* Grid = nullptr;
    TypedListModel* GridRows = nullptr;  // the videos (YtColumn order); the "View" cells hold the buttons

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double m_partnerId = 0;
};

}  // namespace hv
