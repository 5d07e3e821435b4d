#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

TEST(OpenCompany, OlderDatabaseGainsMissingColumnsOnce) {
    TempHome home;
    ScriptedMsg msg;
    CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    const QString file = folder + "/Brevant12.db";
    Db::close(CompanyDb);
    {
        // Made from an older template: columns added since are missing.
        QSqlDatabase old = Db::open("OlderTemplate", file);
        exec(old, "INSERT INTO Ref (RefID, RefNo, AccountID, RefAmount) VALUES (1, 'A', 5, 250)");
        exec(old, "ALTER TABLE Ref DROP COLUMN ON6");
        exec(old, "ALTER TABLE Ref DROP COLUMN DrawName");
        exec(old, "ALTER TABLE DBInfo DROP COLUMN OD1");
        exec(old, "ALTER TABLE Company DROP COLUMN Stockist");
        EXPECT_FALSE(columnExists(old, "Ref", "ON6"));
    }
    Db::close("OlderTemplate");

    OpenCompany(folder);
    QSqlDatabase db = Db::get(CompanyDb);
    for (auto [table, column] : {std::pair{"Ref", "ON6"}, {"Ref", "DrawName"}, {"DBInfo", "OD1"}, {"Company", "Stockist"}})
        EXPECT_TRUE(columnExists(db, table, column)) << table << "." << column;
    EXPECT_EQ(scalar(db, "SELECT RefAmount FROM Ref WHERE RefID=1").toDouble(), 250.0);
    EXPECT_EQ(scalar(db, "SELECT CompanyName FROM Company").toString(), "Test Finance");
    const int version = scalar(db, "PRAGMA schema_version").toInt();
    const int refColumns = scalar(db, "SELECT count(*) FROM pragma_table_info('Ref')").toInt();

    OpenCompany(folder);  // a second opening changes nothing
    db = Db::get(CompanyDb);
    EXPECT_EQ(scalar(db, "PRAGMA schema_version").toInt(), version);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM pragma_table_info('Ref')").toInt(), refColumns);
    EXPECT_TRUE(login().companyOpen);
    EXPECT_EQ(login().CompanyFolder, folder);
    EXPECT_TRUE(msg.records().empty());
}

TEST(OpenCompany, AFolderWithoutDatabaseLeavesTheCurrentCompany) {
    TempHome home;
    ScriptedMsg msg;
    CreateCompany(sampleCompany(), "ADMIN", "pw");
    const QString folder = login().CompanyFolder;
    EXPECT_THROW(OpenCompany(dataPath() + "/Nothing Here"), std::runtime_error);
    EXPECT_EQ(Db::fileOf(CompanyDb), folder + "/Brevant12.db");
    EXPECT_EQ(login().CompanyFolder, folder);
}
