#include "AppTestUtil.h"
#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/Helpers.h"
#include "app/LoginState.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmLogin.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class CompanyListTest : public HomeAndMsgTest {
protected:
    void SetUp() override {
        HomeAndMsgTest::SetUp();
        CompanyDetails a = sampleCompany();
        a.CompanyName = "Alpha Finance";
        CompanyDetails b = sampleCompany();
        b.CompanyName = "Beta Traders";
        b.StartDate = QDate(2023, 4, 1);
        b.EndDate = QDate(2024, 3, 31);
        idA = CreateCompany(a, "ADMIN", "pw");
        folderA = login().CompanyFolder;
        idB = CreateCompany(b, "ADMIN", "pw");
        folderB = login().CompanyFolder;
    }
    frmCompanyList* show() { return showWindow<frmCompanyList>("frmCompanyList"); }
    // The list row of the company named; -1 when it is not listed.
    int rowOf(frmCompanyList* w, const QString& name) {
        for (int r = 0; r < w->Lv1Rows->rowCount(); ++r)
            if (CompanyListText(w->Lv1Rows, r, frmCompanyList::ColName) == name)
                return r;
        return -1;
    }
    QString text(frmCompanyList* w, int row, int column) { return CompanyListText(w->Lv1Rows, row, column); }

    int idA = 0, idB = 0;
    QString folderA, folderB;
};

}  // namespace

TEST_F(CompanyListTest, ScanListsEveryCompanyWithItsYearAndLeavesCompanyDbAlone) {
    const QString before = Db::fileOf(CompanyDb);
    ASSERT_TRUE(before.startsWith(folderB));
    frmCompanyList* w = show();
    EXPECT_EQ(w->windowTitle(), "SELECT COMPANY");
    EXPECT_EQ(w->txtPath->text(), "Data");
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);
    QStringList headers;
    for (int c = 0; c < w->Lv1Rows->columnCount(); ++c)
        headers << w->Lv1Rows->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Company Name", "CompanyID", "Path", "Financial Year"}));

    struct Expect {
        const char* name;
        int id;
        QString folder;
        const char* year;
    } expected[] = {{"Alpha Finance", idA, folderA, "01-04-2024 To 31-03-2025"},
                    {"Beta Traders", idB, folderB, "01-04-2023 To 31-03-2024"}};
    for (const Expect& e : expected) {
        const int row = rowOf(w, e.name);
        ASSERT_GE(row, 0) << e.name;
        EXPECT_EQ(text(w, row, frmCompanyList::ColId).toInt(), e.id) << e.name;
        EXPECT_EQ(text(w, row, frmCompanyList::ColPath), e.folder) << e.name;
        EXPECT_EQ(text(w, row, frmCompanyList::ColYear), e.year) << e.name;
    }
    EXPECT_EQ(Db::fileOf(CompanyDb), before);
    EXPECT_EQ(login().CompanyFolder, folderB);
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CompanyListTest, ScanReachesNestedFoldersAndSkipsUnreadableFiles) {
    // A company kept one level deeper, and a file that is no database.
    const QString nested = dataPath() + "/Archive/Old Year";
    ASSERT_TRUE(QDir().mkpath(nested));
    ASSERT_TRUE(QFile::copy(folderA + "/Brevant12.db", nested + "/Brevant12.db"));
    const QString junk = dataPath() + "/Broken";
    QDir().mkpath(junk);
    QFile f(junk + "/Brevant12.db");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database at all, just some text that fills a page.........");
    f.close();

    QStringList unreadable;
    QVector<CompanyListEntry> found = ScanCompanies("Data", &unreadable);
    EXPECT_EQ(found.size(), 3);
    EXPECT_EQ(unreadable, QStringList{junk + "/Brevant12.db"});
    bool sawNested = false;
    for (const CompanyListEntry& e : found)
        if (e.path == nested) {
            sawNested = true;
            EXPECT_EQ(e.CompanyName, "Alpha Finance");
            EXPECT_EQ(e.fyText(), "01-04-2024 To 31-03-2025");
        }
    EXPECT_TRUE(sawNested);
    EXPECT_EQ(Db::fileOf(CompanyDb), folderB + "/Brevant12.db");
}

// A data path of many companies is read a few files at a time: every company is found in its
// place, each with its own details, and each file that cannot be read is named, in order.
TEST_F(CompanyListTest, ManyCompaniesAreReadEachWithItsOwnDetails) {
    const QString many = home->path() + "/Many";
    QStringList expectedNames, expectedUnreadable;
    for (int i = 0; i < 24; ++i) {
        const QString folder = QStringLiteral("%1/Co %2").arg(many).arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/Brevant12.db";
        if (i % 9 == 4) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
            expectedUnreadable << file;
            continue;
        }
        ASSERT_TRUE(QFile::copy(folderA + "/Brevant12.db", file));
        const QString conn = Db::uniqueName("Many");
        exec(Db::open(conn, file), "UPDATE Company SET CompanyName = ?", {QStringLiteral("Company %1").arg(i)});
        Db::close(conn);
        expectedNames << QStringLiteral("Company %1").arg(i) + "|" + folder;
    }
    QStringList unreadable;
    QStringList names;
    for (const CompanyListEntry& e : ScanCompanies(many, &unreadable))
        names << e.CompanyName + "|" + e.path;
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(unreadable, expectedUnreadable);
}

TEST_F(CompanyListTest, EnterOpensTheCompanyAndShowsTheLogin) {
    QPointer<frmCompanyList> w = show();
    QSignalSpy opened(&AppEvents::instance(), &AppEvents::companyOpened);
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(rowOf(w, "Alpha Finance"), 0));
    QTest::keyClick(w->Lv1, Qt::Key_Return);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(login().CompanyFolder, folderA);
    EXPECT_EQ(login().CompanyID, idA);
    EXPECT_EQ(Db::fileOf(CompanyDb), folderA + "/Brevant12.db");
    EXPECT_TRUE(openWindow<frmLogin>("frmLogin"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());  // company selection closed
}

TEST_F(CompanyListTest, DoubleClickOpensAndClickFillsSearchBox) {
    // Start from company A so that opening B is a real change.
    OpenCompany(folderA);
    frmCompanyList* w = show();
    w->resize(800, 400);
    const int row = rowOf(w, "Beta Traders");
    ASSERT_GE(row, 0);
    QRect r = w->Lv1->visualRect(w->Lv1Rows->index(row, frmCompanyList::ColName));
    QTest::mouseClick(w->Lv1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->txtSearch->text(), folderB);
    EXPECT_EQ(Db::fileOf(CompanyDb), folderA + "/Brevant12.db");  // a click opens nothing
    QTest::mouseDClick(w->Lv1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(login().CompanyFolder, folderB);
    EXPECT_EQ(Db::fileOf(CompanyDb), folderB + "/Brevant12.db");
    EXPECT_TRUE(openWindow<frmLogin>("frmLogin"));
}

// F8 changes the year of the company the list shows chosen, also one never clicked while the
// search box is empty, never the first company of the list: the list sorted again by a click on
// its heading keeps Alpha Finance chosen, now below Beta Traders, and F8 changes Alpha's year.
TEST_F(CompanyListTest, F8ChangesTheYearOfTheCompanyShownChosenNotTheFirst) {
    QStringList asked;
    frmCompanyList::setChangeYearOpener(
        [&asked](const QString& name, const QString& folder) { asked << name + " | " + folder; });
    struct ResetOpener {
        ~ResetOpener() { frmCompanyList::setChangeYearOpener({}); }
    } reset;
    frmCompanyList* w = show();
    ASSERT_TRUE(showActive(w));
    ASSERT_EQ(text(w, currentTypedRow(w->Lv1), frmCompanyList::ColName), "Alpha Finance");
    QHeaderView* heading = w->Lv1->header();
    const QPoint name(heading->sectionViewportPosition(frmCompanyList::ColName) + 8, heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, name);
    QApplication::processEvents();
    ASSERT_EQ(text(w, 0, frmCompanyList::ColName), "Beta Traders");
    ASSERT_EQ(text(w, currentTypedRow(w->Lv1), frmCompanyList::ColName), "Alpha Finance");
    ASSERT_TRUE(w->txtSearch->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->Lv1);
    QTest::keyClick(w->Lv1, Qt::Key_F8);
    EXPECT_EQ(asked, QStringList{"Alpha Finance | " + folderA});
}

TEST_F(CompanyListTest, CloseAndEscEndTheProgram) {
    frmCompanyList* w = show();
    QSignalSpy quit(&AppEvents::instance(), &AppEvents::quitRequested);
    QTest::keyClick(w->Lv1, Qt::Key_Escape);
    EXPECT_EQ(quit.count(), 1);
    w->cmdClose->click();
    EXPECT_EQ(quit.count(), 2);
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CompanyListTest, LeavingTheProgramFromHereWritesTheLogOutTime) {
    // Company selection shown again while a user is still logged in: every way out logs him out.
    const std::pair<const char*, std::function<void(frmCompanyList*)>> ways[] = {
        {"Esc", [](frmCompanyList* w) { QTest::keyClick(w->Lv1, Qt::Key_Escape); }},
        {"Esc in the path box", [](frmCompanyList* w) { QTest::keyClick(w->txtPath, Qt::Key_Escape); }},
        {"Close", [](frmCompanyList* w) { w->cmdClose->click(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Login("ADMIN", "pw"));
        const qint64 loginNo = login().CurrentLoginNo;
        QSqlDatabase db = Db::get(CompanyDb);
        ASSERT_TRUE(scalar(db, "SELECT LogOut FROM Login WHERE LoginNo=?", {loginNo}).toString().isEmpty());
        frmCompanyList* w = show();
        QSignalSpy quit(&AppEvents::instance(), &AppEvents::quitRequested);
        leave(w);
        EXPECT_EQ(quit.count(), 1);
        EXPECT_FALSE(scalar(db, "SELECT LogOut FROM Login WHERE LoginNo=?", {loginNo}).toString().isEmpty());
        EXPECT_FALSE(login().loggedIn);
        closeAllWindows();
    }
    EXPECT_TRUE(msg->records().empty());
}

// The year column is whole in view, wherever the companies lie: the window opens wide enough for
// every column; given less room, the folders are shortened, not the year.
TEST_F(CompanyListTest, TheFinancialYearColumnShowsTheWholeYear) {
    // Where the year's last character ends in the list, against the list's visible width.
    const auto yearShown = [](frmCompanyList* w, int row) {
        QApplication::processEvents();
        const QFontMetrics fm(w->Lv1->font());
        const int needed = fm.horizontalAdvance(CompanyListText(w->Lv1Rows, row, frmCompanyList::ColYear));
        const int start = w->Lv1->header()->sectionViewportPosition(frmCompanyList::ColYear);
        const int width = w->Lv1->columnWidth(frmCompanyList::ColYear);
        return start >= 0 && width > needed && start + width <= w->Lv1->viewport()->width();
    };
    // Beside the companies of the data path, one in a folder of a long name.
    const QString deep = QFileInfo(folderA).path() + "/" + QString(120, QLatin1Char('x')) + "/" + QString(90, QLatin1Char('y'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::copy(folderA + "/Brevant12.db", deep + "/Brevant12.db"));
    frmCompanyList* w = show();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(yearShown(w, row)) << row;
    // Opened wide enough for the folders as the list shows them at most (twice the path
    // column's set width), none shortened more.
    EXPECT_GE(w->Lv1->columnWidth(frmCompanyList::ColPath), 2 * pxFromTwips(3600));
    EXPECT_GE(w->width(), CompanyListWindowWidth(w->Lv1, 0));

    // In a window of the least width the folders are shortened, not the year.
    w->resize(760, w->height());
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(yearShown(w, row)) << row;
    const QFontMetrics fm(w->Lv1->font());
    EXPECT_LT(w->Lv1->columnWidth(frmCompanyList::ColPath), fm.horizontalAdvance(deep));
    // More room gives the folders their width back, and the year stays whole.
    const int narrow = w->Lv1->columnWidth(frmCompanyList::ColPath);
    w->resize(1300, w->height());
    EXPECT_TRUE(yearShown(w, 0));
    EXPECT_GT(w->Lv1->columnWidth(frmCompanyList::ColPath), narrow);
}

TEST_F(CompanyListTest, TheScanIsBoundedAndSaysSo) {
    // A data path with more folders than the scan looks at: it stops, and tells.
    const int limit = 40;
    struct LimitBack {
        int kept;
        ~LimitBack() { SetScanFolderLimit(kept); }
    } limitBack{SetScanFolderLimit(limit)};
    const QString wide = home->path() + "/Wide";
    for (int i = 0; i < limit; ++i)
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("%1/F%2").arg(wide).arg(i, 5, 10, QLatin1Char('0'))));
    bool cut = false;
    ScanCompanies(wide, nullptr, &cut);
    EXPECT_TRUE(cut);  // the data path itself and its 40 folders are one too many
    ASSERT_TRUE(QDir().rmdir(wide + "/F00039"));
    ScanCompanies(wide, nullptr, &cut);
    EXPECT_FALSE(cut);
    // A company deeper than the scan goes is not looked for; one within reach is found.
    QString deep = home->path() + "/Deep";
    for (int d = 0; d <= kScanDepth; ++d)
        deep += QStringLiteral("/L%1").arg(d);
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::copy(folderA + "/Brevant12.db", deep + "/Brevant12.db"));
    QString reach = home->path() + "/Deep";
    for (int d = 0; d < kScanDepth; ++d)
        reach += QStringLiteral("/L%1").arg(d);
    ASSERT_TRUE(QFile::copy(folderA + "/Brevant12.db", reach + "/Brevant12.db"));
    QVector<CompanyListEntry> found = ScanCompanies(home->path() + "/Deep", nullptr, &cut);
    EXPECT_FALSE(cut);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().path, reach);

    frmCompanyList* w = show();
    msg->clear();
    typeInto(w->txtPath, wide);
    ASSERT_TRUE(QDir().mkpath(wide + "/F00039"));
    QTest::keyClick(w->txtPath, Qt::Key_Return);
    EXPECT_EQ(msg->lastText(), scanCutShortText(wide));
    EXPECT_TRUE(msg->lastText().contains("only the first 40 were searched"));
}

TEST_F(CompanyListTest, SortOrderIsKeptInItsOwnPlace) {
    exec(CompanyListDb, "UPDATE Path SET OT7='Reports/Bill.rpt'");
    {
        frmCompanyList* w = show();
        EXPECT_EQ(text(w, 0, 0), "Alpha Finance");  // by name at first
        w->Lv1->sortByColumn(frmCompanyList::ColYear, Qt::AscendingOrder);
        EXPECT_EQ(text(w, 0, 0), "Beta Traders");
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(companyListSortOrder(), "3,0");
    EXPECT_EQ(scalar(CompanyListDb, "SELECT OT7 FROM Path").toString(), "Reports/Bill.rpt");
    frmCompanyList* again = show();
    EXPECT_EQ(again->Lv1->header()->sortIndicatorSection(), int(frmCompanyList::ColYear));
    EXPECT_EQ(text(again, 0, 0), "Beta Traders");
}

TEST(CompanyListRows, EachColumnSortsByItsValueAndTheYearShowsWhole) {
    // Ids sort as numbers (9 before 10), the year by its first day, never by its "dd-MM" text;
    // names and paths without regard to case.
    QTreeView view;
    TypedListModel* rows = SetCompanyListColumns(&view);
    const QVector<CompanyListEntry> companies = {
        {"beta", 10, "/d/b", QDate(2023, 4, 1), QDate(2024, 3, 31), {}, {}},
        {"Alpha", 9, "/d/C", QDate(2022, 5, 1), QDate(2023, 4, 30), {}, {}},
        {"gamma", 2, "/d/a", QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}},
    };
    FillCompanyList(rows, companies);
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(CompanyListText(rows, 0, frmCompanyList::ColYear), "01-04-2023 To 31-03-2024");
    EXPECT_EQ(CompanyListText(rows, 0, frmCompanyList::ColId), "10");

    const struct {
        int column;
        Qt::SortOrder order;
        QStringList names;
    } cases[] = {
        {frmCompanyList::ColName, Qt::AscendingOrder, {"Alpha", "beta", "gamma"}},
        {frmCompanyList::ColName, Qt::DescendingOrder, {"gamma", "beta", "Alpha"}},
        {frmCompanyList::ColId, Qt::AscendingOrder, {"gamma", "Alpha", "beta"}},
        {frmCompanyList::ColPath, Qt::AscendingOrder, {"gamma", "beta", "Alpha"}},
        {frmCompanyList::ColYear, Qt::AscendingOrder, {"Alpha", "beta", "gamma"}},
        {frmCompanyList::ColYear, Qt::DescendingOrder, {"gamma", "beta", "Alpha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        view.sortByColumn(c.column, c.order);
        QStringList names;
        for (int r = 0; r < rows->rowCount(); ++r)
            names << CompanyListText(rows, r, frmCompanyList::ColName);
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(CompanyListRowOf(rows, "/d/b"), 1);
    EXPECT_EQ(CompanyListRowOf(rows, "/d/B"), -1);  // a folder is found as written
    EXPECT_EQ(CompanyListText(rows, 1, frmCompanyList::ColYear), "01-04-2023 To 31-03-2024");
}

// The list shows its keys beside it, as the main window's side bar shows its shortcuts, each
// whole in the window; a click on one does what its key does: F8's starts the next financial
// year of the company clicked (and names what it needs while none is), Enter's opens it.
TEST_F(CompanyListTest, ItsKeysAreShownBesideTheListAndAClickDoesWhatTheKeyDoes) {
    QStringList asked;
    frmCompanyList::setChangeYearOpener(
        [&asked](const QString& name, const QString& folder) { asked << name + " | " + folder; });
    frmCompanyList* w = show();
    ASSERT_TRUE(showActive(w));
    ASSERT_NE(w->lblKeys, nullptr);
    EXPECT_EQ(w->lblKeys->text(), "Shortcut Keys");
    QStringList captions;
    for (QLabel* l : w->lblShortcut) {
        captions << l->text();
        EXPECT_TRUE(l->isVisible()) << l->text().toStdString();
        EXPECT_TRUE(w->rect().contains(QRect(l->mapTo(w, QPoint(0, 0)), l->sizeHint())))
            << l->text().toStdString();
    }
    ASSERT_EQ(captions, QStringList({"Enter - Open Company", "F8 - Change Financial Year", "Esc - Close"}));

    QTest::mouseClick(w->lblShortcut[1], Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Select Firm Name which u want to change Financial Year");
    EXPECT_TRUE(asked.isEmpty());
    const QRect beta = w->Lv1->visualRect(w->Lv1Rows->index(rowOf(w, "Beta Traders"), frmCompanyList::ColName));
    QTest::mouseClick(w->Lv1->viewport(), Qt::LeftButton, {}, beta.center());
    QTest::mouseClick(w->lblShortcut[1], Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"Beta Traders | " + folderB});

    QSignalSpy quit(&AppEvents::instance(), &AppEvents::quitRequested);
    QTest::mouseClick(w->lblShortcut[2], Qt::LeftButton);
    EXPECT_EQ(quit.count(), 1);
    QSignalSpy opened(&AppEvents::instance(), &AppEvents::companyOpened);
    QTest::mouseClick(w->lblShortcut[0], Qt::LeftButton);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(login().CompanyFolder, folderB);
    frmCompanyList::setChangeYearOpener({});
}
