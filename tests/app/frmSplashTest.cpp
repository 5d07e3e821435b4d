#include "AppTestUtil.h"
#include "app/AppEvents.h"
#include "app/Startup.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmSplash.h"
#include "platform/Db.h"
#include "platform/Http.h"
#include "support/Fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

using namespace hv;
using namespace hv::test;

namespace {

// Answers every request on 127.0.0.1 with one fixed body and keeps the last request line.
class FixedAnswerServer {
public:
    explicit FixedAnswerServer(std::string body) : m_body(std::move(body)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 4);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~FixedAnswerServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }
    std::string lastRequestLine() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_line;
    }

private:
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!m_stop)
            if (::poll(&p, 1, 50) > 0)
                return true;
        return false;
    }
    void run() {
        while (readable(m_listen)) {
            int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0)
                continue;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos && readable(c)) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, size_t(n));
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_line = request.substr(0, request.find("\r\n"));
            }
            std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::string m_body;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_line;
};
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = std::make_unique<TempHome>();
        msg = std::make_unique<ScriptedMsg>();
    }
    void TearDown() override {
        closeAllWindows();
        msg.reset();
        home.reset();
    }
    std::unique_ptr<TempHome> home;
    std::unique_ptr<ScriptedMsg> msg;
};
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
