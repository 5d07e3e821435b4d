// Each home reads its own years. A home copied whole to another place while the original stays:
// the copy's second year takes the copy's first year as its previous year (its link still names
// the original's), hears of the entries made there and carries them; the original is left as it
// was. A year beside a moved year is its previous year only when it is the same company's year;
// a company folder that no list row names never takes the row of another company or year whose
// folder had the same name.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "loans/LoanFixture.h"
#include "masters/OpeningBalances.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Home.h"
#include "support/ScriptedMsg.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <filesystem>

namespace hv::test {
namespace {

class CopiedHomeTest : public LoanFixture {
protected:
    void SetUp() override {
        LoanFixture::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        SaveOpeningBalances({{QString::number(kLoanBank), "4000.00", "", "State Bank"}});
        origFirst = login().CompanyFolder;
        origSecond = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        ASSERT_EQ(openingOf(kLoanBank), 4000);
        msg->clear();
    }
    void TearDown() override {
        closeOpenWindows();
        LoanFixture::TearDown();
    }

    // Everything closed, the program then started from the home in dir.
    static void useHome(const QString& dir) {
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        CloseAllDatabases();
        Home::setDir(dir);
        OpenSharedDatabases();
    }
    // A copy of a folder and everything in it (the files closed first).
    static void copyFolder(const QString& from, const QString& to) {
        std::filesystem::copy(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                              std::filesystem::copy_options::recursive);
    }
    // The whole home copied to another place; the original stays where it is.
    QString copyHome() {
        useHome(home->path());
        CloseAllDatabases();
        const QString copy = elsewhere.path() + "/copied home";
        copyFolder(home->path(), copy);
        OpenSharedDatabases();
        return copy;
    }
    double openingOf(qint64 account) {
        return scalar(db(), "SELECT OpBal1 FROM Account WHERE AccountID = ?", {account}).toDouble();
    }
    bool told(const char* title) const {
        for (const auto& r : msg->records())
            if (r.title == title)
                return true;
        return false;
    }

    QTemporaryDir elsewhere;
    QString origFirst, origSecond;
};

TEST_F(CopiedHomeTest, ACopysYearsReadTheCopysOwnPreviousYear) {
    const QString copy = copyHome();
    useHome(copy);
    const QString first = QDir::cleanPath(copy + "/Data/Data 1");
    const QString second = QDir::cleanPath(copy + "/Data/Data 2");

    // The copy's list: its second year follows its own first.
    for (const CompanyListEntry& e : ScanCompanies(dataPathText())) {
        if (QDir::cleanPath(e.path) == second) {
            EXPECT_TRUE(sameFolder(e.previousYearFolder, first)) << e.previousYearFolder.toStdString();
        }
    }

    // A cheque of 500.00 in the copy's first year names the copy's second year as the one to update.
    openYearAndLogIn(first);
    msg->clear();
    cheque(500, QDate(2025, 3, 20), "701");
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join("\n").toStdString();
    EXPECT_EQ(msg->records().front().title, "Later Financial Years");
    EXPECT_TRUE(msg->lastText().contains("in " + second)) << msg->lastText().toStdString();
    EXPECT_FALSE(msg->lastText().contains(origSecond)) << msg->lastText().toStdString();

    // The copy's second year hears of it, and its update brings it: State Bank opens at 3,500.00.
    msg->clear();
    openYearAndLogIn(second);
    EXPECT_TRUE(sameFolder(login().PreviousYearFolder, first)) << login().PreviousYearFolder.toStdString();
    ASSERT_TRUE(told("Previous Year Changed")) << msg->texts().join("\n").toStdString();
    EXPECT_TRUE(msg->lastText().contains("(in " + first + ")")) << msg->lastText().toStdString();
    {
        frmOpeningBalances w;
        w.lblAutoUpdate_Click();
        w.cmdSave_Click();
    }
    EXPECT_EQ(openingOf(kLoanBank), 3500);
    msg->clear();
    openYearAndLogIn(second);
    EXPECT_FALSE(told("Previous Year Changed")) << msg->texts().join("\n").toStdString();

    // The original home is as it was: its second year opens at 4,000.00 and hears of nothing.
    useHome(home->path());
    msg->clear();
    openYearAndLogIn(origSecond);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
    EXPECT_TRUE(sameFolder(login().PreviousYearFolder, origFirst)) << login().PreviousYearFolder.toStdString();
    EXPECT_EQ(openingOf(kLoanBank), 4000);
    openYearAndLogIn(origFirst);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE ChequeNo = '701'").toInt(), 0);
}

// A year moved away from its previous year, with a folder of its previous year's name beside it
// holding another company's year that ends the day before it starts: that year is never taken,
// whether the link's own folder is there or gone, by the opening, the list or the update. The
// update is refused while the link's folder is gone; saved from the link's year, the year opened
// again hears of no change in its previous year.
TEST_F(CopiedHomeTest, AnotherCompanysYearBesideAMovedYearIsNeverItsPreviousYear) {
    struct Case {
        const char* what;
        const char* name;
        bool sameKey;  // its file holds the key of this company's file (another program's first company)
    } const cases[] = {{"another name, the same key", "Other Traders", true},
                       {"another name", "Other Traders", false},
                       {"the same name, another company", "Test Finance", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useHome(home->path());
        CompanyDetails other = sampleCompany();
        other.CompanyName = c.name;
        const int otherId = CreateCompany(other, QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
        const QString otherFolder = dataPath() + "/Data " + QString::number(otherId);
        useHome(home->path());
        CloseAllDatabases();
        // The moved year: the second year alone, with the other company's year beside it under
        // the name of its previous year's folder.
        const QString place = elsewhere.path() + QString("/place %1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(place));
        copyFolder(origSecond, place + "/Data 2");
        copyFolder(otherFolder, place + "/Data 1");
        if (c.sameKey) {
            const QString conn = QStringLiteral("OtherCompanyKey");
            {
                QSqlDatabase other = Db::open(conn, place + "/Data 1/Brevant12.db");
                exec(other, "UPDATE Company SET CompanyID = ?", {companyId});
            }
            Db::close(conn);
        }
        OpenSharedDatabases();
        const QString moved = QDir::cleanPath(place + "/Data 2");
        const QString beside = QDir::cleanPath(place + "/Data 1");

        for (bool linkThere : {true, false}) {
            SCOPED_TRACE(linkThere ? "the link's folder there" : "the link's folder gone");
            const QString away = origFirst + " away";
            if (!linkThere) {
                ASSERT_TRUE(QDir().rename(origFirst, away));
            }
            EXPECT_EQ(QDir::cleanPath(previousYearFolderOf(origFirst, moved)), QDir::cleanPath(origFirst));
            for (const CompanyListEntry& e : ScanCompanies(place)) {
                if (QDir::cleanPath(e.path) == moved) {
                    EXPECT_FALSE(sameFolder(e.previousYearFolder, beside));
                }
            }
            openYearAndLogIn(moved);
            EXPECT_FALSE(sameFolder(login().PreviousYearFolder, beside)) << login().PreviousYearFolder.toStdString();
            {
                frmOpeningBalances w;
                msg->clear();
                w.lblAutoUpdate_Click();
                const QString said = msg->lastText();
                EXPECT_FALSE(said.contains(beside)) << said.toStdString();
                EXPECT_TRUE(said.contains(linkThere ? "Opening balances changed in the list: 0 "
                                                    : "The previous financial year's company file is not in "))
                    << said.toStdString();
                w.cmdSave_Click();
            }
            EXPECT_EQ(openingOf(kLoanBank), 4000);
            if (linkThere) {
                msg->clear();
                openYearAndLogIn(moved);
                EXPECT_FALSE(told("Previous Year Changed")) << msg->texts().join("\n").toStdString();
            }
            useHome(home->path());
            if (!linkThere) {
                ASSERT_TRUE(QDir().rename(away, origFirst));
            }
        }
    }
}

// A company folder that no list row names, with a stale row of its folder's name (the path gone):
// the row is taken only when it names the company and the year the folder holds; another
// company's row, or another year's, leaves the folder with the key its own file holds.
TEST_F(CopiedHomeTest, AFolderWithoutAListRowTakesOnlyAStaleRowOfItsOwnCompanyAndYear) {
    useHome(home->path());
    const int ownKey = scalar(CompanyListDb, "SELECT MIN(CompanyID) FROM Company").toInt();
    struct Row {
        int id;
        const char* name;
        const char* start;
        const char* end;
    };
    struct Case {
        const char* what;
        QVector<Row> rows;
        int listed;  // the CompanyID listed and opened with
    } const cases[] = {
        {"another company's row", {{7, "Other Traders", "01-04-2025", "31-03-2026"}}, ownKey},
        {"its own company's row of another year", {{8, "Test Finance", "01-04-2024", "31-03-2025"}}, ownKey},
        {"its own row", {{9, "Test Finance", "01-04-2025", "31-03-2026"}}, 9},
        {"its own row beside another company's",
         {{7, "Other Traders", "01-04-2025", "31-03-2026"}, {9, "Test Finance", "01-04-2025", "31-03-2026"}}, 9},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useHome(home->path());
        CloseAllDatabases();
        const QString place = elsewhere.path() + QString("/unlisted %1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(place));
        copyFolder(origSecond, place + "/Data 2");
        OpenSharedDatabases();
        const QString folder = QDir::cleanPath(place + "/Data 2");
        exec(CompanyListDb, "DELETE FROM Company WHERE CompanyID >= 7");
        for (const Row& r : c.rows)
            insertRow(CompanyListDb, "Company",
                      {{"CompanyID", r.id}, {"CompanyName", r.name}, {"path", elsewhere.path() + "/gone/Data 2"},
                       {"StartDate", r.start}, {"EndDate", r.end}});
        exec(CompanyListDb, "UPDATE Path SET Defaultpath = ?", {place});

        frmCompanyList* w = showWindow<frmCompanyList>("frmCompanyList");
        int row = -1;
        for (int r = 0; r < w->Lv1Rows->rowCount(); ++r)
            if (CompanyListText(w->Lv1Rows, r, frmCompanyList::ColPath) == folder)
                row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(CompanyListText(w->Lv1Rows, row, frmCompanyList::ColId).toInt(), c.listed);
        w->Lv1->setCurrentIndex(w->Lv1Rows->index(row, 0));
        QTest::keyClick(w->Lv1, Qt::Key_Return);
        EXPECT_EQ(login().CompanyFolder, folder);
        EXPECT_EQ(login().CompanyID, c.listed);
        closeOpenWindows();
        exec(CompanyListDb, "UPDATE Path SET Defaultpath = 'Data'");
    }
}

}  // namespace
}  // namespace hv::test
