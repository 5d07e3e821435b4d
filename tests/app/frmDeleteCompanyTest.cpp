#include "AppTestUtil.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "app/frmCompanyList.h"
#include "app/frmDeleteCompany.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class DeleteCompanyTest : public HomeAndMsgTest {
protected:
    void SetUp() override {
        HomeAndMsgTest::SetUp();
        CompanyDetails a = sampleCompany();
        a.CompanyName = "Alpha Finance";
        CompanyDetails b = sampleCompany();
        b.CompanyName = "Beta Traders";
        idA = CreateCompany(a, "ADMIN", "pw");
        folderA = login().CompanyFolder;
        idB = CreateCompany(b, "ADMIN", "pw");  // B stays the open company
        folderB = login().CompanyFolder;
    }
    void select(QTreeWidget* lv, const QString& name) {
        auto found = lv->findItems(name, Qt::MatchExactly, 0);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        lv->setCurrentItem(found.first());
    }
    int listRows(int id) { return scalar(CompanyListDb, "SELECT count(*) FROM Company WHERE CompanyID=?", {id}).toInt(); }

    int idA = 0, idB = 0;
    QString folderA, folderB;
};

}  // namespace

TEST_F(DeleteCompanyTest, NoKeepsEverythingYesRemovesRowAndFolder) {
    frmDeleteCompany* w = showWindow<frmDeleteCompany>("frmDeleteCompany");
    ASSERT_EQ(w->Lv1->topLevelItemCount(), 2);
    select(w->Lv1, "Alpha Finance");

    msg->answer(MsgResult::No);
    EXPECT_FALSE(w->cmdDelete_Click());
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Are you sure you want to delete the company \"Alpha Finance\"?"));
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(listRows(idA), 1);
    EXPECT_TRUE(QFileInfo::exists(folderA + "/Brevant12.db"));

    msg->clear();
    msg->answer(MsgResult::Yes);
    EXPECT_TRUE(w->cmdDelete_Click());
    EXPECT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(listRows(idA), 0);
    EXPECT_FALSE(QFileInfo::exists(folderA));
    EXPECT_EQ(listRows(idB), 1);
    EXPECT_TRUE(QFileInfo::exists(folderB + "/Brevant12.db"));
    EXPECT_EQ(w->Lv1->topLevelItemCount(), 1);
    EXPECT_TRUE(QDir(dataPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1);
}

TEST_F(DeleteCompanyTest, TheOpenCompanyIsRefused) {
    ASSERT_TRUE(Login("ADMIN", "pw"));
    frmDeleteCompany* w = showWindow<frmDeleteCompany>("frmDeleteCompany");
    select(w->Lv1, "Beta Traders");
    EXPECT_FALSE(w->cmdDelete_Click());
    ASSERT_EQ(msg->records().size(), 1u);  // no question asked
    EXPECT_EQ(msg->lastText(), "This company is open. Close the company before deleting it.");
    EXPECT_EQ(listRows(idB), 1);
    EXPECT_TRUE(QFileInfo::exists(folderB + "/Brevant12.db"));
    EXPECT_EQ(Db::fileOf(CompanyDb), folderB + "/Brevant12.db");
}

TEST_F(DeleteCompanyTest, FromCompanySelectionTheListIsRefreshed) {
    // After Close Company the handle still names the last company, but it may be deleted.
    ASSERT_TRUE(Login("ADMIN", "pw"));
    login().loggedIn = false;
    frmCompanyList* list = showWindow<frmCompanyList>("frmCompanyList");
    select(list->Lv1, "Beta Traders");
    list->cmdDeleteCompany->click();
    EXPECT_TRUE(msg->lastText().startsWith("Are you sure"));
    EXPECT_EQ(listRows(idB), 0);
    EXPECT_FALSE(QFileInfo::exists(folderB));
    EXPECT_FALSE(Db::isOpen(CompanyDb));
    ASSERT_EQ(list->Lv1->topLevelItemCount(), 1);
    EXPECT_EQ(list->Lv1->topLevelItem(0)->text(0), "Alpha Finance");
}

TEST_F(DeleteCompanyTest, AFolderHoldingOtherCompaniesIsNotDeleted) {
    // A company copied into a subfolder of A's folder: deleting A would take it along.
    const QString inner = folderA + "/Old Year";
    QDir().mkpath(inner);
    ASSERT_TRUE(QFile::copy(folderA + "/Brevant12.db", inner + "/Brevant12.db"));
    EXPECT_FALSE(AskAndDeleteCompany("Alpha Finance", folderA));
    EXPECT_TRUE(msg->lastText().contains("also holds other companies"));
    EXPECT_EQ(listRows(idA), 1);
    EXPECT_TRUE(QFileInfo::exists(inner + "/Brevant12.db"));
}
