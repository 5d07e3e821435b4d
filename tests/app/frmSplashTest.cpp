#include "AppTestUtil.h"
#include "app/AppEvents.h"
#include "app/Startup.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmSplash.h"
#include "platform/Db.h"
#include "platform/Http.h"
#include "support/Fixture.h"
#include "support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace hv;
using namespace hv::test;

namespace {

// Answers every request on 127.0.0.1 with one fixed body and keeps the last request line.
class FixedAnswerServer : public LoopbackHttpServer {
public:
    explicit FixedAnswerServer(const std::string& body)
        : LoopbackHttpServer([reply = answer("200 OK", "application/json", body)](const std::string&) {
              return std::optional<std::string>(reply);
          }) {}
    QString base() const { return url(QStringLiteral("/")); }
};

class SplashTest : public HomeAndMsgTest {};
}  // namespace

TEST_F(SplashTest, ShowsVersionAndThePackagePicture) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    exec(PackageDb, "UPDATE Develop SET SplashPicture=?", {png});

    frmSplash w;
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version ") + QStringLiteral(HALVANE_VERSION));
    ASSERT_FALSE(w.imgSplash->pixmap().isNull());
    EXPECT_EQ(w.imgSplash->pixmap().size(), QSize(40, 30));
    EXPECT_EQ(w.Timer1->interval(), 3500);
    EXPECT_TRUE(w.Timer1->isActive());
}

TEST_F(SplashTest, ContinueOrEscMovesOnOnce) {
    for (bool useEsc : {false, true}) {
        auto* w = new frmSplash();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QSignalSpy finished(w, &frmSplash::finished);
        if (useEsc)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->cmdContinue->click();
        w->MoveOn();  // the timer firing afterwards changes nothing
        EXPECT_EQ(finished.count(), 1) << useEsc;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SplashTest, NoReleaseNotesRequestWithoutAServiceAddress) {
    ASSERT_TRUE(webServiceBase().isEmpty());
    frmSplash w;
    w.GetReleaseDetails();
    EXPECT_FALSE(w.releaseNotesShowing());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(SplashTest, ReleaseNotesAreShownAndKeepTheSplash) {
    FixedAnswerServer server(R"([{"title":"Halvane 1.1","whatsnew":"Faster books","version":"1.1",)"
                             R"("askupdate":"N","version1":"","notification":"","app_version":"","jpgfilename":""}])");
    setWebServiceBase(server.base());
    frmSplash w;
    QSignalSpy finished(&w, &frmSplash::finished);
    w.GetReleaseDetails();
    EXPECT_EQ(server.lastRequestLine(), "GET /test/json.php?type=releasedetails24&software=vorla HTTP/1.1");
    ASSERT_TRUE(w.releaseNotesShowing());
    EXPECT_EQ(w.lblTitle->text(), "Halvane 1.1 (1.1)");
    EXPECT_EQ(w.txtWhatsNew->toPlainText(), "Faster books");
    w.Timer1_Timer();
    EXPECT_EQ(finished.count(), 0);  // the timer waits while the notes show
    w.cmdContinue->click();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(SplashTest, AnswerNullShowsNothing) {
    FixedAnswerServer server("null");
    setWebServiceBase(server.base());
    frmSplash w;
    w.GetReleaseDetails();
    EXPECT_FALSE(server.lastRequestLine().empty());
    EXPECT_FALSE(w.releaseNotesShowing());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(SplashTest, StartUpShowsSplashThenCompanySelection) {
    ASSERT_TRUE(RunStartUp());
    QPointer<frmSplash> splash = qobject_cast<frmSplash*>(findWindow("frmSplash"));
    ASSERT_TRUE(splash);
    QSignalSpy selection(&AppEvents::instance(), &AppEvents::showCompanySelection);
    splash->cmdContinue->click();
    EXPECT_EQ(selection.count(), 1);
    ShowCompanySelection();
    frmCompanyList* list = openWindow<frmCompanyList>("frmCompanyList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "SELECT COMPANY");
}
