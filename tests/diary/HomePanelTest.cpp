// The home panel: its status line, the figures it shares with the books, the branding switches,
// the video card and its view report, the support strip and F1.
#include "app/TypedDate.h"
#include "books/DayBook.h"
#include "platform/Format.h"
#include "app/CompanyService.h"
#include "diary/DiaryFixture.h"
#include "diary/HomePanel.h"
#include "diary/frmCalender.h"
#include "entries/VoucherPosting.h"
#include "platform/Http.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

// Each case passes through the three text builders and then the joiner, and the whole line is
// compared, spacing included. A backup at midnight prints its date alone, while 18:05:09 adds
// 06:05:09 PM. With no latest voucher the entry part is empty, but the separator before it stays.
TEST(HomePanelText, StatusLine) {
    struct Case {
        QString printer;
        QDateTime backup;
        std::optional<QDate> latest;
        qint64 count;
        QString line;
    };
    const Case cases[] = {
        {"PDF", {}, std::nullopt, 0, "Printer: PDF     |     Last Bkp:      |     "},
        {"", {}, std::nullopt, 0, "\"Default '     |     Last Bkp:      |     "},
        {"PDF", QDateTime(QDate(2025, 2, 14), QTime(0, 0)), QDate(2025, 2, 14), 37,
         "Printer: PDF     |     Last Bkp: 14-Feb-25     |     Entry Upto: 14-02-2025,37"},
        {"HP", QDateTime(QDate(2025, 2, 14), QTime(18, 5, 9)), QDate(2025, 3, 1), 1,
         "Printer: HP     |     Last Bkp: 14-Feb-25 06:05:09 PM     |     Entry Upto: 01-03-2025,1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(homeStatusLine(homePrinterText(c.printer), homeBackupText(c.backup), homeEntryText(c.latest, c.count)),
                  c.line);
}

// Replaces the panel's three outward actions with recorders, so opening a link, reporting a view
// or closing the company only changes the members below.
class HomePanelTest : public DiaryTest {
protected:
    void SetUp() override {
        DiaryTest::SetUp();
        setClockToday(QDate(2025, 3, 15));
        // These handlers capture the fixture, so they must be cleared in TearDown before it is
        // destroyed.
        frmCalender::setUrlOpener([this](const QString& link) {
            opened << link;
            return true;
        });
        frmCalender::setViewReporter([this](const QString& url) { reported << url; });
        frmCalender::setCloseCompany([this] { ++closings; });
    }
    void TearDown() override {
        // A panel declared in a test body is already gone here; this removes one that a test left
        // behind, while the recorders are still in place.
        if (frmCalender* p = frmCalender::instance())
            delete p;
        frmCalender::setUrlOpener({});
        frmCalender::setViewReporter({});
        frmCalender::setCloseCompany({});
        setWebServiceBase(QString());
        DiaryTest::TearDown();
    }
    // Saves a two-line journal with the same amount on opposite sides, so it balances. The voucher
    // number is 1 on every call, so the tests tell postings apart by date and not by number.
    qint64 post(const QDate& date, double amount) {
        VoucherHead h;
        h.transactionType = "Journal";
        h.vchNo = 1;
        h.entryDate = date;
        h.userId = 1;
        h.userName = "ADMIN";
        return VoucherPosting::save(h, {VoucherLine{5001, "Ramesh Patil", true, Amount::fromStored(amount), {}},
                                        VoucherLine{5002, "Anil Supplier", false, Amount::fromStored(amount), {}}});
    }
    QStringList opened, reported;
    int closings = 0;
};

// The panel's date and count are those of the books: the date the books open on (the latest
// voucher) and the vouchers the day book lists up to it.
TEST_F(HomePanelTest, EntryFiguresEqualTheBooks) {
    // With no voucher posted the text is empty, without even the label.
    EXPECT_EQ(homeEntryTextNow(), "");
    post(QDate(2024, 4, 2), 100);
    post(QDate(2024, 11, 30), 250.75);
    post(QDate(2025, 2, 14), 10);
    const std::optional<QDate> latest = latestVoucherDate();
    ASSERT_TRUE(latest);
    // The range starts a day before the earliest posting and ends on the latest, so all three
    // vouchers fall inside it.
    const QVector<DayBookLine> lines = LoadDayBook(QDate(2024, 4, 1), *latest, {});
    qint64 vouchers = 0;
    // A voucher can take several day book lines; counting only its first gives vouchers, not
    // lines.
    for (const DayBookLine& l : lines)
        vouchers += l.firstOfVoucher ? 1 : 0;
    EXPECT_EQ(vouchers, 3);
    EXPECT_EQ(homeEntryTextNow(), "Entry Upto: " + formatDate(*latest) + "," + QString::number(vouchers));
    // The literal repeats the check without the day book, so an error shared by both sides above
    // would still show.
    EXPECT_EQ(homeEntryTextNow(), "Entry Upto: 14-02-2025,3");

    frmCalender panel;
    EXPECT_TRUE(panel.lblPrinter->text().endsWith("|     Entry Upto: 14-02-2025,3"));
    EXPECT_TRUE(panel.lblPrinter->text().contains("Last Bkp:      |"));
}

// The backup time is the company's own: the time the company list keeps for its folder, not the
// last closing backup of any company (Path.OD1).
TEST_F(HomePanelTest, BackupTimeOfTheCompanyOpen) {
    exec(CompanyListDb, "UPDATE Path SET OD1 = '2025-03-11 09:00:00'");
    {
        frmCalender panel;
        EXPECT_TRUE(panel.lblPrinter->text().contains("Last Bkp:      |")) << panel.lblPrinter->text().toStdString();
    }
    // Stored under the open company's folder, then read by a newly built panel; 14:30 must appear
    // as 02:30:00 PM.
    recordCompanyBackup(login().CompanyFolder, QDateTime(QDate(2025, 3, 10), QTime(14, 30)));
    frmCalender panel;
    EXPECT_TRUE(panel.lblPrinter->text().contains("Last Bkp: 10-Mar-25 02:30:00 PM     |"));
}

// Only "Y" hides the block; null and "N" both leave it shown. The three texts are filled in either
// way, from the fixture's date of 15 March 2025.
TEST_F(HomePanelTest, DateBlockFollowsTheSwitch) {
    struct Case {
        QVariant ot7;
        bool shown;
    };
    for (const Case& c : {Case{QVariant(), true}, Case{"N", true}, Case{"Y", false}}) {
        exec(PackageDb, "UPDATE Develop SET OT7 = ?", {c.ot7});
        frmCalender panel;
        // A child of a hidden window never counts as visible, so without this the shown cases
        // would fail.
        panel.show();
        EXPECT_EQ(panel.ImgCalender->isVisible(), c.shown) << c.ot7.toString().toStdString();
        EXPECT_EQ(panel.lblDate->isVisible(), c.shown);
        EXPECT_EQ(panel.lblDate->text(), "15");
        EXPECT_EQ(panel.lblDay->text(), "Saturday");
        EXPECT_EQ(panel.lblMonth->text(), "March-2025");
    }
}

TEST_F(HomePanelTest, VideoCardAndItsViewReport) {
    {
        frmCalender panel;
        panel.show();
        EXPECT_FALSE(panel.fraVideo->isVisible());  // no featured video
    }
    // The null VideoID is deliberate: the panel shows it as 0, and the report below sends
    // videoid=0.
    insertRow(PackageDb, "MainVideos", {{"VideoID", QVariant()}, {"Title", "Cases"}, {"Description", "How to"},
                                        {"VideoLink", "http://v.example/1"}});
    // The values exercise the encoding of the report: & becomes %26, a space %20 and @ %40, while
    // the empty phone keeps its key with no value.
    exec(companyDb(), "UPDATE Company SET CompanyName = 'A&B Finance', mobile = '98 22', phone = '', city = 'Pune', Email = 'a@b.in'");
    frmCalender panel;
    panel.show();
    ASSERT_TRUE(panel.fraVideo->isVisible());
    EXPECT_EQ(panel.lblVideoTitle->text(), "Cases");
    EXPECT_EQ(panel.lblVideoID->text(), "0");

    // Without a web-service address the video opens and nothing is reported.
    panel.lblSeeVideo_Click();
    EXPECT_EQ(opened, QStringList({"http://v.example/1"}));
    EXPECT_TRUE(reported.isEmpty());
    // Set while the panel is already open, so the address has to be looked up at the click and not
    // when the panel is built.
    setWebServiceBase("http://127.0.0.1:9/");
    panel.lblSeeVideo_Click();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], "http://127.0.0.1:9/test/json.php?type=getwatchvideo&coname=A%26B%20Finance&mobile=98%2022"
                           "&phone=&cocity=Pune&coemail=a%40b.in&software=vorla&videoid=0");

    QTest::mouseClick(panel.lblClose3, Qt::LeftButton);
    EXPECT_FALSE(panel.fraVideo->isVisible());
}

TEST_F(HomePanelTest, SupportStripAndLinks) {
    exec(PackageDb, "UPDATE Develop SET OM2 = '', OM3 = 'http://chat.example'");
    frmCalender panel;
    panel.resize(1000, 600);
    panel.show();
    // Integer division: 215 / 15 is 14 pixels when folded, and 1815 / 15 is 121 when open.
    EXPECT_EQ(panel.fraNavigation->width(), 215 / 15);
    EXPECT_FALSE(panel.cmdSupport[0]->isVisible());
    // The event is sent straight to the strip, so the real cursor plays no part. x = 5 lies within
    // the folded width of 14.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 50), QPointF(5, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel.fraNavigation, &move);
    EXPECT_EQ(panel.fraNavigation->width(), 1815 / 15);
    EXPECT_TRUE(panel.cmdSupport[0]->isVisible());
    // This one goes to the panel itself, at x = 600, well beyond the open strip's 121 pixels, and
    // folds it again.
    QMouseEvent away(QEvent::MouseMove, QPointF(600, 300), QPointF(600, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &away);
    EXPECT_EQ(panel.fraNavigation->width(), 215 / 15);

    panel.cmdSupport_Click(0);  // no website: nothing, no message
    // Index 2 opens the link held in OM3.
    panel.cmdSupport_Click(2);
    EXPECT_EQ(opened, QStringList({"http://chat.example"}));
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(HomePanelTest, F1ClosesTheCompanyOtherKeysDoNothing) {
    frmCalender panel;
    panel.show();
    QTest::keyClick(&panel, Qt::Key_F2);
    EXPECT_EQ(closings, 0);
    QTest::keyClick(&panel, Qt::Key_F1);
    EXPECT_EQ(closings, 1);
}

// A second showIn must return the existing panel, which fills the host and follows its size.
TEST_F(HomePanelTest, ShownOnceBehindTheWindowsOfItsHost) {
    QWidget host;
    host.resize(800, 500);
    QWidget other(&host);
    other.setGeometry(10, 10, 100, 100);
    host.show();
    frmCalender* a = frmCalender::showIn(&host);
    frmCalender* b = frmCalender::showIn(&host);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->geometry(), host.rect());
    // Qt stacks siblings in child order, so index 0 is the bottom even though the other widget was
    // created first.
    EXPECT_EQ(host.children().indexOf(a), 0);  // lowest: behind the other windows
    host.resize(900, 600);
    EXPECT_EQ(a->geometry(), host.rect());
    // Deleting the panel also takes it out of the host's children, so the host does not delete it
    // again when it goes out of scope.
    delete a;
}

}  // namespace
