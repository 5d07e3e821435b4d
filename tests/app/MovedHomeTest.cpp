// The whole home folder moved to another place after a year change: the company list's paths and
// the second year's link to the first name the old place. Company selection still lists each
// year with its own CompanyID and opens it with its previous year; Delete Company takes the second
// year and, for the first, names the year made from it.
#include "AppTestUtil.h"
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmDeleteCompany.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class MovedHomeTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        ASSERT_EQ(companyId, 1);
        changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        ASSERT_EQ(login().CompanyID, 2);
        // Everything closed, the home moved whole, the program started from its new place.
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        CloseAllDatabases();
        ASSERT_TRUE(elsewhere.isValid());
        moved = elsewhere.path() + "/home";
        ASSERT_TRUE(QDir().rename(home->path(), moved));
        Home::setDir(moved);
        OpenSharedDatabases();
        first = QDir::cleanPath(moved + "/Data/Data 1");
        second = QDir::cleanPath(moved + "/Data/Data 2");
        msg->clear();
    }
    void TearDown() override {
        closeAllWindows();
        CloseAllDatabases();
        QDir().rename(moved, home->path());  // where the temporary home removes it
        CompanyTest::TearDown();
    }
    // The list's row of the folder; -1 when it is not listed.
    static int rowOf(const TypedListModel* rows, const QString& folder) {
        for (int r = 0; r < rows->rowCount(); ++r)
            if (CompanyListText(rows, r, frmCompanyList::ColPath) == folder)
                return r;
        return -1;
    }
    static int listRows(int id) {
        return scalar(CompanyListDb, "SELECT count(*) FROM Company WHERE CompanyID=?", {id}).toInt();
    }

    QTemporaryDir elsewhere;
    QString moved, first, second;
};

}  // namespace

TEST_F(MovedHomeTest, CompanySelectionListsAndOpensEachYearWithItsOwnIdAndPreviousYear) {
    frmCompanyList* w = showWindow<frmCompanyList>("frmCompanyList");
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);
    struct Year {
        QString folder;
        int id;
        const char* year;
    } const years[] = {{first, 1, "01-04-2024 To 31-03-2025"}, {second, 2, "01-04-2025 To 31-03-2026"}};
    for (const Year& y : years) {
        SCOPED_TRACE(y.year);
        const int row = rowOf(w->Lv1Rows, y.folder);
        ASSERT_GE(row, 0);
        EXPECT_EQ(CompanyListText(w->Lv1Rows, row, frmCompanyList::ColId).toInt(), y.id);
        EXPECT_EQ(CompanyListText(w->Lv1Rows, row, frmCompanyList::ColYear), y.year);
    }
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(rowOf(w->Lv1Rows, second), 0));
    QTest::keyClick(w->Lv1, Qt::Key_Return);
    EXPECT_EQ(login().CompanyFolder, second);
    EXPECT_EQ(login().CompanyID, 2);
    EXPECT_EQ(QDir::cleanPath(login().PreviousYearFolder), first);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(MovedHomeTest, DeleteCompanyNamesTheYearMadeFromTheFirstAndDeletesTheSecond) {
    // The first year: the question names the year made from it.
    msg->answer(MsgResult::No);
    EXPECT_FALSE(AskAndDeleteCompany("Test Finance", first, QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_TRUE(msg->lastText().startsWith("Are you sure you want to delete the company \"Test Finance\"?"))
        << msg->lastText().toStdString();
    EXPECT_TRUE(msg->lastText().contains(
        "The financial years made from it (01-04-2025 To 31-03-2026) keep their own figures."))
        << msg->lastText().toStdString();

    // The second year, chosen in the window, is asked about and deleted with its list row.
    msg->clear();
    frmDeleteCompany* w = showWindow<frmDeleteCompany>("frmDeleteCompany");
    const int row = rowOf(w->Lv1Rows, second);
    ASSERT_GE(row, 0);
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(row, 0));
    typeInto(w->txtUserName, QString::fromUtf8(kUser));
    typeInto(w->txtPassword, QString::fromUtf8(kPassword));
    msg->answer(MsgResult::Yes);
    EXPECT_TRUE(w->cmdDelete_Click()) << msg->texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(listRows(2), 0);
    EXPECT_EQ(listRows(1), 1);
    EXPECT_TRUE(QFileInfo::exists(first + "/Brevant12.db"));
}
