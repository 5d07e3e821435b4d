/*
 * Drives the splash window against small loopback HTTP servers to check its picture, timer, ways
 * of moving on and release-notes request. A test that needs an answer starts a server, publishes
 * its address with setWebServiceBase, calls GetReleaseDetails and then runs the event loop until
 * releaseDetailsDone arrives. The address has to be set before the request is made. One server
 * answers at once, another holds its reply until released, and a third gives none, which covers
 * the shown, pending, dropped and cancelled cases. The last test follows start-up from the splash
 * to the company list.
 */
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
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

using namespace hv;
using namespace hv::test;

namespace {

// Answers every request on 127.0.0.1 with one fixed body and keeps the last request line.
class FixedAnswerServer : public LoopbackHttpServer {
public:
    // The reply is built once, in the lambda's capture, so the handler ignores the request text
    // and gives the same bytes each time.
    explicit FixedAnswerServer(const std::string& body)
        : LoopbackHttpServer([reply = answer("200 OK", "application/json", body)](const std::string&) {
              return std::optional<std::string>(reply);
          }) {}
    QString base() const { return url(QStringLiteral("/")); }
};

// Holds every answer back until release() is called, so that a test can look at the splash
// while the request is outstanding.
class HeldAnswerServer : public LoopbackHttpServer {
public:
    explicit HeldAnswerServer(const std::string& body)
        : LoopbackHttpServer([reply = answer("200 OK", "application/json", body)](const std::string&) {
              return std::optional<std::string>(reply);
          }) {
        // Holding starts in the constructor, before a test can publish the address, so no request
        // can be answered early.
        hold();
    }
    // True once a request line has arrived, even though its answer is still held back.
    bool asked() const { return !lastRequestLine().empty(); }
    QString base() const { return url(QStringLiteral("/")); }
};

class SplashTest : public HomeAndMsgTest {};

// Runs the event loop until the splash's release-notes request has ended.
bool waitForReleaseDetails(frmSplash& w) {
    // The spy counts only signals emitted after it is made, so call this before the event loop can
    // deliver the end of the request. It returns false if nothing comes within 10 seconds.
    QSignalSpy done(&w, &frmSplash::releaseDetailsDone);
    return done.wait(10000);
}
}  // namespace

TEST_F(SplashTest, ShowsVersionAndThePackagePicture) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // The picture is stored before the splash is built, because the pixmap is checked straight
    // after construction.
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
        // Closing with WA_DeleteOnClose only posts the deletion, which is why w can still be used
        // for MoveOn above. This delivers the posted deletion before the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SplashTest, NoReleaseNotesRequestWithoutAServiceAddress) {
    // An address left set by another test would make the checks below meaningless, so the empty
    // state is asserted first.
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
    ASSERT_TRUE(waitForReleaseDetails(w));
    EXPECT_EQ(server.lastRequestLine(), "GET /test/json.php?type=releasedetails24&software=vorla HTTP/1.1");
    ASSERT_TRUE(w.releaseNotesShowing());
    // The title is followed by the version in brackets: "Halvane 1.1" and "1.1" give "Halvane 1.1
    // (1.1)".
    EXPECT_EQ(w.lblTitle->text(), "Halvane 1.1 (1.1)");
    EXPECT_EQ(w.txtWhatsNew->toPlainText(), "Faster books");
    // Calling the handler directly spares the test the 3.5 second interval.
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
    ASSERT_TRUE(waitForReleaseDetails(w));
    // Proves that the request reached the server, so the missing notes are due to the null answer
    // and not to a request never sent.
    EXPECT_FALSE(server.lastRequestLine().empty());
    EXPECT_FALSE(w.releaseNotesShowing());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(SplashTest, TheScreenKeepsRunningWhileTheServerIsSlow) {
    HeldAnswerServer server(R"([{"title":"Halvane 1.2","whatsnew":"Loans","version":"1.2"}])");
    setWebServiceBase(server.base());
    frmSplash w;
    w.show();
    w.GetReleaseDetails();  // returns at once: the server has not answered
    EXPECT_TRUE(w.releaseDetailsPending());
    EXPECT_FALSE(w.releaseNotesShowing());

    // The event loop goes on (timers fire, keys are handled) while the request is outstanding.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(1);
    // Both conditions are needed: the request has reached the server, and the 1 ms ticker has
    // fired at least three times meanwhile. A blocked event loop would leave ticks at 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.asked() && ticks >= 3; }, 10000));
    EXPECT_TRUE(w.releaseDetailsPending());

    server.release();
    ASSERT_TRUE(waitForReleaseDetails(w));
    EXPECT_TRUE(w.releaseNotesShowing());
    EXPECT_EQ(w.lblTitle->text(), "Halvane 1.2 (1.2)");
}

TEST_F(SplashTest, AnAnswerAfterMovingOnIsDropped) {
    HeldAnswerServer server(R"([{"title":"Halvane 1.2","whatsnew":"Loans","version":"1.2"}])");
    setWebServiceBase(server.base());
    frmSplash w;
    QSignalSpy finished(&w, &frmSplash::finished);
    w.GetReleaseDetails();
    // Moving on before the request reached the server would test a different case, so the click
    // waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.asked(); }, 10000));
    w.cmdContinue->click();
    server.release();
    // The done signal still comes after the splash has moved on; only the notes are withheld.
    ASSERT_TRUE(waitForReleaseDetails(w));
    EXPECT_FALSE(w.releaseNotesShowing());
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(SplashTest, ClosingTheSplashEndsAnOutstandingRequest) {
    // A server that never answers: destroying the splash cancels the request instead of
    // waiting for its time-out. The time-out is made long; the bound on the close is generous
    // but far below it.
    struct TimeoutsBack {
        // Saved when the object is created, before the time-outs are changed below. The destructor
        // restores them even when an ASSERT leaves the test early.
        HttpTimeouts saved = httpTimeouts();
        ~TimeoutsBack() { setHttpTimeouts(saved); }
    } timeoutsBack;
    setHttpTimeouts({60, 60, 60});
    constexpr qint64 kGenerousMs = 15000;

    LoopbackHttpServer silent([](const std::string&) { return std::optional<std::string>(); });
    setWebServiceBase(silent.url(QStringLiteral("/")));
    auto* w = new frmSplash();
    w->GetReleaseDetails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.lastRequestLine().empty(); }, 10000));
    EXPECT_TRUE(w->releaseDetailsPending());
    // Starting from zero ties the single given-up connection counted later to the delete.
    EXPECT_EQ(silent.givenUp(), 0);

    QElapsedTimer clock;
    clock.start();
    delete w;
    EXPECT_LT(clock.elapsed(), kGenerousMs);
    // The request has ended: its connection is closed, long before the time-out would close it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.givenUp() == 1; }, kGenerousMs));
    // The clock is not restarted after the delete, so closing the splash and dropping the
    // connection together must take under 15 seconds, against time-outs of 60.
    EXPECT_LT(clock.elapsed(), kGenerousMs);
}

TEST_F(SplashTest, StartUpShowsSplashThenCompanySelection) {
    ASSERT_TRUE(RunStartUp());
    QPointer<frmSplash> splash = qobject_cast<frmSplash*>(findWindow("frmSplash"));
    ASSERT_TRUE(splash);
    // The spy must exist before the click, since the count is read right after it without running
    // the event loop.
    QSignalSpy selection(&AppEvents::instance(), &AppEvents::showCompanySelection);
    splash->cmdContinue->click();
    EXPECT_EQ(selection.count(), 1);
    ShowCompanySelection();
    frmCompanyList* list = openWindow<frmCompanyList>("frmCompanyList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "SELECT COMPANY");
}
