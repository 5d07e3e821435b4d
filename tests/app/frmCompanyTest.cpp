/*
 * Drives the company details window over an open test company and checks what a save leaves behind
 * in the company's own database, in its row of the list database and in the login state. The tests
 * seed columns by SQL before showing the window, type into its boxes, save, then read the rows
 * back. The mail password takes a separate path: it belongs in the keyring, so two tests run the
 * same save with and without one and expect the OT3 column to end up empty both times.
 */
#include "AppTestUtil.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "app/WindowHost.h"
#include "app/frmCompany.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {
class CompanyWindowTest : public CompanyTest {
protected:
    // Windows close first, while what the base fixture set up is still there for them.
    void TearDown() override {
        closeAllWindows();
        CompanyTest::TearDown();
    }
    // The list database is keyed by CompanyID, whereas the company's own database holds a single
    // Company row and is read without a filter.
    QVariantMap listRow() { return firstRow(CompanyListDb, "SELECT * FROM Company WHERE CompanyID=?", {companyId}); }
};
}  // namespace

TEST_F(CompanyWindowTest, ShowsTheOpenCompany) {
    // The GST number is kept in the DutyType column, so the value seeded here must appear in
    // txtGSTNo.
    exec(db(), "UPDATE Company SET Stockist='Authorised dealer', DutyType='27AAAAA0000A1Z5'");
    frmCompany* w = showWindow<frmCompany>("frmCompany");
    EXPECT_EQ(w->txtCompanyName->text(), "Test Finance");
    EXPECT_EQ(w->txtCity->text(), "Pune");
    EXPECT_EQ(w->txtStateCode->text(), "27");
    EXPECT_EQ(w->txtStateName->text(), "Maharashtra");
    EXPECT_EQ(w->txtGSTNo->text(), "27AAAAA0000A1Z5");
    EXPECT_EQ(w->txtStockist->text(), "Authorised dealer");
    EXPECT_TRUE(w->txtEmailPassword->text().isEmpty());
    EXPECT_EQ(w->lblFinancialYear->text(), "01-04-2024 To 31-03-2025");
}

TEST_F(CompanyWindowTest, SaveWritesBothRowsAndKeepsUneditedColumns) {
    // BEDRate, OM1, ON1 and OT5 are not typed into below; a save that rebuilt the row from the
    // boxes alone would lose these values.
    exec(db(), "UPDATE Company SET BEDRate=3, OM1='/old/year', ON1=4711, OT5='kept', Stockist='Dealer'");
    exec(CompanyListDb, "UPDATE Company SET OM1='/old/year', ON1=4711 WHERE CompanyID=?", {companyId});
    frmCompany* w = showWindow<frmCompany>("frmCompany");
    typeInto(w->txtCity, "Mumbai");
    typeInto(w->txtStockist, "Sole agent");
    typeInto(w->txtEmail, "accounts@example.com");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Company details saved.");

    auto own = firstRow(db(), "SELECT * FROM Company");
    EXPECT_EQ(own.value("city").toString(), "Mumbai");
    EXPECT_EQ(own.value("Stockist").toString(), "Sole agent");
    EXPECT_EQ(own.value("Email").toString(), "accounts@example.com");
    EXPECT_EQ(own.value("CompanyName").toString(), "Test Finance");
    EXPECT_EQ(own.value("address").toString(), "12 Main Road");
    EXPECT_EQ(own.value("BEDRate").toDouble(), 3.0);
    EXPECT_EQ(own.value("OM1").toString(), "/old/year");
    EXPECT_EQ(own.value("ON1").toInt(), 4711);
    EXPECT_EQ(own.value("OT5").toString(), "kept");
    // firstRow would not reveal a second row, so the count proves that the save updated in place.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Company").toInt(), 1);

    auto list = listRow();
    EXPECT_EQ(list.value("city").toString(), "Mumbai");
    EXPECT_EQ(list.value("Stockist").toString(), "Sole agent");
    EXPECT_EQ(list.value("path").toString(), login().CompanyFolder);
    EXPECT_EQ(list.value("StartDate").toString(), "01-04-2024");
    EXPECT_EQ(list.value("OM1").toString(), "/old/year");
    // The login state must follow the save at once, without the company being opened again.
    EXPECT_EQ(login().CurrentCompanyCity, "Mumbai");
    EXPECT_EQ(login().MailSenderAddress, "accounts@example.com");
}

TEST_F(CompanyWindowTest, MailPasswordGoesToTheKeyringAndNeverToTheDatabase) {
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    // Starts as true so that the lookup itself has to report the entry missing; a password found
    // later can then only come from this save.
    bool found = true;
    secretToolLookup(QStringLiteral("company-%1-mail").arg(companyId), &found);
    ASSERT_FALSE(found);
    // An older database that still holds the password in clear.
    exec(db(), "UPDATE Company SET OT3='old-secret'");
    frmCompany* w = showWindow<frmCompany>("frmCompany");
    EXPECT_TRUE(w->txtEmailPassword->text().isEmpty());
    typeInto(w->txtEmailPassword, "smtp-secret");
    w->cmdSave->click();
    // Exactly one message means no keyring notice came with the success text.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Company details saved.");
    EXPECT_TRUE(scalar(db(), "SELECT OT3 FROM Company").toString().isEmpty());
    EXPECT_TRUE(listRow().value("OT3").toString().isEmpty());
    EXPECT_TRUE(w->txtEmailPassword->text().isEmpty());
    // in the Secret Service itself, as another client reads it, and back through the program
    EXPECT_EQ(secretToolLookup(QStringLiteral("company-%1-mail").arg(companyId), &found), "smtp-secret");
    EXPECT_TRUE(found);
    const KeyringAnswer read = readMailPassword(companyId);
    EXPECT_EQ(read.status, KeyringStatus::Ok) << read.error.toStdString();
    EXPECT_EQ(read.value, "smtp-secret");
    EXPECT_EQ(removeMailPassword(companyId).status, KeyringStatus::Ok);
    EXPECT_EQ(readMailPassword(companyId).status, KeyringStatus::NotFound);
}

TEST_F(CompanyWindowTest, WithoutAKeyringTheMailPasswordIsDroppedWithANotice) {
    NoKeyring off;
    // An older database that still holds the password in clear.
    exec(db(), "UPDATE Company SET OT3='old-secret'");
    frmCompany* w = showWindow<frmCompany>("frmCompany");
    EXPECT_TRUE(w->txtEmailPassword->text().isEmpty());
    typeInto(w->txtEmailPassword, "smtp-secret");
    w->cmdSave->click();
    ASSERT_EQ(msg->records().size(), 1u);
    // One message carries both parts: the save succeeded, and the notice follows at its end.
    EXPECT_TRUE(msg->lastText().startsWith("Company details saved."));
    EXPECT_TRUE(msg->lastText().endsWith(noKeyringText()));
    // The old clear text goes even though no keyring can take the new password.
    EXPECT_TRUE(scalar(db(), "SELECT OT3 FROM Company").toString().isEmpty());
    EXPECT_TRUE(listRow().value("OT3").toString().isEmpty());
    EXPECT_TRUE(w->txtEmailPassword->text().isEmpty());
    EXPECT_EQ(readMailPassword(companyId).status, KeyringStatus::NoKeyring);
}

TEST_F(CompanyWindowTest, EmptyNameIsRefusedAndNothingChanges) {
    frmCompany* w = showWindow<frmCompany>("frmCompany");
    // Two spaces count as an empty name.
    typeInto(w->txtCompanyName, "  ");
    // A valid edit beside the bad name shows that the refusal writes nothing: the city stays Pune.
    typeInto(w->txtCity, "Mumbai");
    // Called directly because click() would discard the result.
    EXPECT_FALSE(w->cmdSave_Click());
    EXPECT_EQ(msg->lastText(), "Enter Company Name");
    EXPECT_EQ(scalar(db(), "SELECT city FROM Company").toString(), "Pune");
}
