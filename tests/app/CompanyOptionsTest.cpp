// The company options record: each field read from its own column when the company opens, read
// again after each save, and what is left when the row is missing or cannot be read.
#include "app/CompanyOptions.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/SmsGateway.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <functional>

using namespace hv;
using namespace hv::test;

namespace {

using CompanyOptionsTest = CompanyTest;

struct OptionField {
    const char* column;
    QVariant stored;  // a value no other column holds, so that a field read from the wrong column shows
    std::function<QVariant(const CompanyOptions&)> field;
};

const OptionField kOptionFields[] = {
    {"OM1", "http://gw.example/send?u=1", [](const CompanyOptions& o) { return QVariant(o.smsGatewayBase); }},
    {"OT9", "&mobile=", [](const CompanyOptions& o) { return QVariant(o.smsMobileKey); }},
    {"OT10", "&message=", [](const CompanyOptions& o) { return QVariant(o.smsTextKey); }},
    {"OT11", "9800011111", [](const CompanyOptions& o) { return QVariant(o.smsOwnerMobile); }},
    {"YN3", "Yes", [](const CompanyOptions& o) { return o.smsToOwner; }},
    {"OT15", "Show Last Voucher Date", [](const CompanyOptions& o) { return QVariant(o.firstDateChoice); }},
    {"OT78", "Y", [](const CompanyOptions& o) { return QVariant(o.agentInQuickEntry); }},
    {"OT33", "N", [](const CompanyOptions& o) { return QVariant(o.quickSaveFocus); }},
    {"OT64", "y", [](const CompanyOptions& o) { return QVariant(o.accountAgentSwitch); }},
    {"BillFooter4", "Husband Name", [](const CompanyOptions& o) { return QVariant(o.printNameCaption); }},
    {"ON30", 2, [](const CompanyOptions& o) { return o.drawScheme; }},
    {"OT37", " N ", [](const CompanyOptions& o) { return QVariant(o.sideBarSwitch); }},
    {"ON19", 1, [](const CompanyOptions& o) { return o.inclusiveDays; }},
    {"YN1", "True", [](const CompanyOptions& o) { return o.jsonLabel; }},
    {"ON13", 4, [](const CompanyOptions& o) { return o.billCopies; }},
};

void expectSame(const QVariant& got, const QVariant& stored, const char* column) {
    if (stored.typeId() == QMetaType::Int)
        EXPECT_EQ(got.toDouble(), stored.toDouble()) << column;
    else
        EXPECT_EQ(got.toString(), stored.toString()) << column;
}

TEST_F(CompanyOptionsTest, EachOptionIsReadFromItsColumnWhenTheCompanyOpens) {
    EXPECT_TRUE(companyOptions().stored);  // the new company's own row
    for (const OptionField& f : kOptionFields)
        exec(db(), QStringLiteral("UPDATE Options SET %1 = ?").arg(QLatin1String(f.column)), {f.stored});
    // Read when the company opens, not on every look.
    EXPECT_NE(kOptionFields[0].field(companyOptions()).toString(), kOptionFields[0].stored.toString());

    OpenCompany(login().CompanyFolder);
    ASSERT_TRUE(companyOptions().stored);
    for (const OptionField& f : kOptionFields)
        expectSame(f.field(companyOptions()), f.stored, f.column);
    // The loader gives the same record for any database handle.
    const CompanyOptions again = readCompanyOptions(db());
    for (const OptionField& f : kOptionFields)
        expectSame(f.field(again), f.stored, f.column);
}

TEST_F(CompanyOptionsTest, EachSaveReadsTheRecordAgain) {
    // A change made elsewhere is taken up by the next save's reading.
    exec(db(), "UPDATE Options SET OT15 = 'Show Max Date'");

    CompanyOptions window;
    window.printNameCaption = "Guardian";
    window.drawScheme = 1;
    window.agentInQuickEntry = "Y";
    storeOptionsWindowFields(window);
    EXPECT_EQ(companyOptions().printNameCaption, "Guardian");
    EXPECT_EQ(companyOptions().drawScheme.toDouble(), 1.0);
    EXPECT_EQ(companyOptions().agentInQuickEntry, "Y");
    EXPECT_EQ(companyOptions().firstDateChoice, "Show Max Date");

    GatewaySettings gateway;
    gateway.part1 = "http://h/s?u=1";
    gateway.part2 = "&to=";
    gateway.part3 = "&text=";
    gateway.ownerMobile = "9811122233";
    gateway.sendOwner = true;
    storeGatewaySettings(gateway);
    EXPECT_EQ(companyOptions().smsGatewayBase, "http://h/s?u=1");
    EXPECT_EQ(companyOptions().smsMobileKey, "&to=");
    EXPECT_EQ(companyOptions().smsTextKey, "&text=");
    EXPECT_EQ(companyOptions().smsOwnerMobile, "9811122233");
    EXPECT_EQ(companyOptions().smsToOwner.toString(), "1");
    EXPECT_EQ(companyOptions().printNameCaption, "Guardian");  // the other save's values stay
    const GatewaySettings shown = loadGatewaySettings();
    EXPECT_EQ(shown.part1, "http://h/s?u=1");
    EXPECT_TRUE(shown.sendOwner);
}

TEST_F(CompanyOptionsTest, NoRowGivesAnEmptyRecordAndAFailedReadKeepsTheLastOne) {
    exec(db(), "UPDATE Options SET OT78 = 'Y'");
    refreshCompanyOptions();
    ASSERT_EQ(companyOptions().agentInQuickEntry, "Y");

    exec(db(), "ALTER TABLE Options RENAME TO OptionsGone");
    EXPECT_THROW(refreshCompanyOptions(), DbError);
    EXPECT_EQ(companyOptions().agentInQuickEntry, "Y");
    CompanyOptions o;
    o.agentInQuickEntry = "N";
    EXPECT_THROW(storeOptionsWindowFields(o), DbError);
    EXPECT_EQ(companyOptions().agentInQuickEntry, "Y");
    // A company opened with options that cannot be read has every option at its default.
    loadOpenedCompanyOptions();
    EXPECT_FALSE(companyOptions().stored);
    EXPECT_EQ(companyOptions().agentInQuickEntry, "");

    exec(db(), "ALTER TABLE OptionsGone RENAME TO Options");
    exec(db(), "DELETE FROM Options");
    refreshCompanyOptions();
    EXPECT_FALSE(companyOptions().stored);
    EXPECT_TRUE(companyOptions().drawScheme.isNull());
    // The SMS window's save makes the row a company without one lacks.
    GatewaySettings gateway;
    gateway.part1 = "http://h/s";
    storeGatewaySettings(gateway);
    EXPECT_TRUE(companyOptions().stored);
    EXPECT_EQ(companyOptions().smsGatewayBase, "http://h/s");
}

}  // namespace
