#include "app/AppEvents.h"
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/SmsGateway.h"
#include "app/WindowHost.h"
#include "entries/VoucherPosting.h"
#include "maintenance/Repair.h"
#include "app/frmCompanyList.h"
#include "app/frmDeleteCompany.h"
#include "diary/frmCalender.h"
#include "maintenance/Backup.h"
#include "maintenance/frmAutoBackup.h"
#include "maintenance/frmBackup.h"
#include "maintenance/frmBackupEmail.h"
#include "maintenance/frmChangeFinancialYear.h"
#include "entries/frmPayment.h"
#include "maintenance/frmRemoveNull.h"
#include "maintenance/frmResetFinancialYear.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "platform/Settings.h"
#include "platform/Smtp.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackSmtp.h"
#include "support/MemoryKeyring.h"

#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTreeView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include "support/SecretService.h"
#include "app/ToolCode.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class MaintenanceWindowsTest : public CompanyTest {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith("frm"))
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
    template <class T>
    T* open(const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // windows closed before
        return showWindow<T>(QString::fromUtf8(name));
    }
    // The company open left, another "Test Finance" of that city made and logged into; its id.
    static int openAnotherCompany(const QString& city) {
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
        CompanyDetails other = sampleCompany();
        other.city = city;
        const int id = CreateCompany(other, QString::fromUtf8(kUser), QString::fromUtf8(kPassword));
        EXPECT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
        return id;
    }
};

TEST_F(MaintenanceWindowsTest, F8InCompanySelectionStartsTheNextYear) {
    frmCompanyList::setChangeYearOpener(ShowChangeFinancialYear);
    auto* list = open<frmCompanyList>("frmCompanyList");
    ASSERT_TRUE(showActive(list));
    // The list has the keys as the window opens, its first company shown chosen: F8 straight away
    // changes that company's year.
    EXPECT_EQ(QApplication::focusWidget(), list->Lv1);
    QTest::keyClick(list->Lv1, Qt::Key_F8);
    {
        auto* first = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->txtCompany->text(), login().CompanyFolder);
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No row chosen: the message, and nothing opens.
    msg->clear();
    list->Lv1->setCurrentIndex(QModelIndex());
    list->txtSearch->clear();
    ASSERT_TRUE(showActive(list));
    list->Lv1->setFocus();
    QTest::keyClick(list->Lv1, Qt::Key_F8);
    EXPECT_EQ(msg->lastText(), "Select Firm Name which u want to change Financial Year");
    EXPECT_EQ(openWindow<frmChangeFinancialYear>("frmChangeFinancialYear"), nullptr);

    // The row reached with the keys is the one chosen.
    list->Lv1->setCurrentIndex(QModelIndex());
    ASSERT_TRUE(showActive(list));
    list->Lv1->setFocus();
    QTest::keyClick(list->Lv1, Qt::Key_Down);
    EXPECT_EQ(list->txtSearch->text(), login().CompanyFolder);
    QTest::keyClick(list->Lv1, Qt::Key_F8);
    auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtCompanyName->text(), "Test Finance");
    EXPECT_EQ(w->txtCompany->text(), login().CompanyFolder);
    EXPECT_EQ(w->txtFY->text(), "From : 01-04-2024 To 31-03-2025");
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2025, 4, 1));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2026, 3, 31));
    EXPECT_EQ(w->txtCompanyID->text(), QString::number(companyId + 1));

    // An end before the start is refused; nothing is made.
    msg->clear();
    w->dtpEndDate->setDate(QDate(2025, 3, 1));
    EXPECT_FALSE(w->cmdCreateCompany_Click());
    EXPECT_EQ(msg->lastText(), "The new financial year must end after it starts.");
    EXPECT_EQ(list->Lv1Rows->rowCount(), 1);

    w->dtpEndDate->setDate(QDate(2026, 3, 31));
    const QString oldFolder = login().CompanyFolder;
    QSignalSpy closed(&AppEvents::instance(), &AppEvents::companyClosed);
    QTest::mouseClick(w->cmdCreateCompany, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Financial Year Changed Sucessfully");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openWindow<frmChangeFinancialYear>("frmChangeFinancialYear"), nullptr);
    EXPECT_EQ(list->Lv1Rows->rowCount(), 2);
    EXPECT_GE(CompanyListRowOf(list->Lv1Rows, dataPath() + "/Data " + QString::number(companyId + 1)), 0);
    // Nothing of the closing year is left open: no login, no connection, no log beside its file.
    EXPECT_FALSE(login().loggedIn);
    EXPECT_FALSE(login().companyOpen);
    EXPECT_FALSE(Db::isOpen(QString::fromUtf8(CompanyDb)));
    EXPECT_EQ(closed.count(), 1);
    for (const QString& c : QSqlDatabase::connectionNames())
        EXPECT_FALSE(QFileInfo(QSqlDatabase::database(c, false).databaseName()).absolutePath() == oldFolder) << c.toStdString();
    // No file of its folder is held open by the program (the list's own read-only scan may leave
    // SQLite's empty log files beside it, which hold nothing).
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System))
        EXPECT_FALSE(fd.symLinkTarget().startsWith(oldFolder + "/")) << fd.symLinkTarget().toStdString();
    EXPECT_EQ(QFileInfo(oldFolder + "/Brevant12.db-wal").size(), 0);
    frmCompanyList::setChangeYearOpener({});
}

// A closing year whose next year was made already: one more copy is made only when the user says
// so, and company selection and the delete list tell the copies apart.
TEST_F(MaintenanceWindowsTest, ASecondNextYearIsMadeOnlyWhenConfirmedAndTheCopiesAreNumbered) {
    const QString oldFolder = login().CompanyFolder;
    const QString first = dataPath() + "/Data " + QString::number(companyId + 1);
    const QString second = dataPath() + "/Data " + QString::number(companyId + 2);
    const auto changeYear = [&] {
        ShowChangeFinancialYear("Test Finance", oldFolder);
        auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
        EXPECT_NE(w, nullptr);
        return w ? w->cmdCreateCompany_Click() : false;
    };
    msg->clear();
    ASSERT_TRUE(changeYear());
    EXPECT_EQ(msg->records().size(), 1u);  // no question the first time
    EXPECT_EQ(msg->lastText(), "Financial Year Changed Sucessfully");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Again: asked, and No makes nothing.
    msg->clear();
    msg->answer(MsgResult::No);
    EXPECT_FALSE(changeYear());
    ASSERT_EQ(msg->records().size(), 1u);
    const MsgRecord question = msg->records()[0];
    EXPECT_EQ(question.buttons, MsgButtons::YesNoDefaultNo);  // another copy only on a Yes that is chosen
    EXPECT_EQ(question.title, "Change Financial Year");
    EXPECT_EQ(question.text, "The next financial year of this company has been made already:\r"
                             "Test Finance, 01-04-2025 To 31-03-2026, in " + first + "\r\r"
                             "Another copy splits the new year's work: entries typed into one copy are not in the others.\r"
                             "Make one more copy of the next financial year?");
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_EQ(ScanCompanies(dataPathText()).size(), 2);
    if (QWidget* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear"))
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Yes makes the second copy.
    msg->clear();
    msg->answer(MsgResult::Yes);
    ASSERT_TRUE(changeYear());
    EXPECT_EQ(msg->lastText(), "Financial Year Changed Sucessfully");
    EXPECT_TRUE(QFileInfo::exists(second + "/Brevant12.db"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The lists name each copy; the closing year keeps its name.
    const auto names = [](const TypedListModel* rows) {
        QMap<QString, QString> byFolder;
        for (int r = 0; r < rows->rowCount(); ++r)
            byFolder.insert(rows->cellText(r, frmCompanyList::ColPath), rows->cellText(r, frmCompanyList::ColName));
        return byFolder;
    };
    const QMap<QString, QString> expected{{oldFolder, "Test Finance"},
                                          {first, "Test Finance (copy 1 of 2)"},
                                          {second, "Test Finance (copy 2 of 2)"}};
    auto* list = open<frmCompanyList>("frmCompanyList");
    EXPECT_EQ(names(list->Lv1Rows), expected);
    auto* del = open<frmDeleteCompany>("frmDeleteCompany");
    EXPECT_EQ(names(del->Lv1Rows), expected);

    // A third attempt names both copies.
    msg->clear();
    msg->answer(MsgResult::No);
    EXPECT_FALSE(changeYear());
    EXPECT_TRUE(msg->lastText().startsWith("The next financial year of this company has been made 2 times already:\r"
                                           "Test Finance (copy 1 of 2), 01-04-2025 To 31-03-2026, in " + first + "\r"
                                           "Test Finance (copy 2 of 2), 01-04-2025 To 31-03-2026, in " + second + "\r"))
        << msg->lastText().toStdString();
}

// A journal window holding an unsaved entry is asked before the year change runs: No keeps the
// entry and makes nothing; Yes closes it first, and no question comes during or after the run.
TEST_F(MaintenanceWindowsTest, AnOpenEntryWindowIsAskedBeforeTheYearChangeRuns) {
    const QString next = dataPath() + "/Data " + QString::number(companyId + 1);
    QPointer<frmPayment> journal = showWindow<frmPayment>("frmPayment");
    ASSERT_TRUE(journal);
    journal->txtLongNarration->setText("rent for May");
    ShowChangeFinancialYear("Test Finance", login().CompanyFolder);
    auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
    ASSERT_NE(w, nullptr);

    msg->clear();
    msg->answer(MsgResult::No);
    QTest::mouseClick(w->cmdCreateCompany, Qt::LeftButton);
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_FALSE(QFileInfo::exists(next));
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->isVisible());
    EXPECT_EQ(journal->txtLongNarration->text(), "rent for May");
    EXPECT_TRUE(login().loggedIn);

    msg->clear();
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->cmdCreateCompany, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(msg->texts(), QStringList({"Do You Want to Cancel Entry?", "Financial Year Changed Sucessfully"}));
    EXPECT_TRUE(QFileInfo::exists(next + "/Brevant12.db"));
    EXPECT_TRUE(journal.isNull() || !journal->isVisible());
}

// The SMS gateway's key goes with the company into its new year: the new year's Options row holds
// its mark, and the keyring the key under the new year's company-list id.
TEST_F(MaintenanceWindowsTest, TheSmsGatewaysKeyGoesIntoTheNewYear) {
    MemoryKeyring keyring;
    ASSERT_EQ(storeGatewaySettings({"http://h/s?user=U&key=K7", "&to=", "&text=", "", false}),
              GatewaySecretKeeping::Kept);
    ShowChangeFinancialYear("Test Finance", login().CompanyFolder);
    auto* w = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
    ASSERT_NE(w, nullptr);
    msg->clear();
    QTest::mouseClick(w->cmdCreateCompany, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(msg->texts(), QStringList{"Financial Year Changed Sucessfully"});
    EXPECT_EQ(keyring.value(QStringLiteral("company-%1-sms-gateway").arg(companyId + 1)), R"({"key":"K7"})");
    EXPECT_EQ(keyring.value(QStringLiteral("company-%1-sms-gateway").arg(companyId)), R"({"key":"K7"})");
    const QString connection = Db::uniqueName("NewYear");
    {
        QSqlDatabase next = Db::open(connection, dataPath() + "/Data " + QString::number(companyId + 1) + "/Brevant12.db",
                                     true);
        EXPECT_EQ(scalar(next, "SELECT OM1 FROM Options").toString(), "http://h/s?user=U&key=********");
    }
    Db::close(connection);
}

TEST_F(MaintenanceWindowsTest, ResetAsksThenWritesTheDates) {
    auto* w = open<frmResetFinancialYear>("frmResetFinancialYear");
    EXPECT_EQ(w->dtpStartDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpEndDate->date(), QDate(2025, 3, 31));
    w->dtpStartDate->setDate(QDate(2024, 1, 1));
    w->dtpEndDate->setDate(QDate(2024, 12, 31));
    msg->answer(MsgResult::No);
    QTest::mouseClick(w->cmdCreateCompany, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Do you sure to reset financial year of current company?");
    EXPECT_EQ(scalar(db(), "SELECT StartDate FROM FinancialYear").toString(), "2024-04-01");
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->cmdCreateCompany, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Financial Year has been reset successfully");
    EXPECT_EQ(scalar(db(), "SELECT StartDate || ' ' || EndDate FROM FinancialYear").toString(), "2024-01-01 2024-12-31");
    EXPECT_EQ(login().FyEndYear(), "2024");

    // Enter walks from the start to the end to Change.
    ASSERT_TRUE(showActive(w));
    w->dtpStartDate->setFocus();
    QTest::keyClick(w->dtpStartDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->dtpEndDate);
    QTest::keyClick(w->dtpEndDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdCreateCompany);
}

TEST_F(MaintenanceWindowsTest, VoucherDeleteNeedsThePassword) {
    exec(db(), "INSERT INTO Voucher (VoucherID, EntryDate) VALUES (17, '2024-05-01')");
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC) VALUES (17, 1, 5, 'D')");
    auto* w = open<frmRemoveNull>("frmRemoveNull");
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    forgetToolCode(kVoucherDeleteTool);
    // The first use chooses the password.
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(std::nullopt);  // no voucher number: nothing deleted
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher").toInt(), 1);

    msg->clear();
    msg->answerInput(QStringLiteral("FIX IT"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->records().size(), 1u);  // only the password box
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher").toInt(), 1);

    msg->clear();
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("abc"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Enter the number of the voucher to delete (a number above 0).");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher").toInt(), 1);

    msg->clear();
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("17"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Delete Entries");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = 17").toInt(), 0);

    // The other tools confirm with their own texts.
    const struct {
        QPushButton* button;
        const char* text;
    } tools[] = {{w->Command27, "State Updated Sucessfully"}, {w->Command25, "Zero Account Deleted Sucessfully"},
                 {w->Command23, "All Entries Update Scucessfuly"}, {w->Command1, "Update Sucessfully"},
                 {w->cmdRef, "OK"}, {w->cmdEntryUpdate, "OK"}};
    for (const auto& t : tools) {
        msg->clear();
        QTest::mouseClick(t.button, Qt::LeftButton);
        EXPECT_EQ(msg->lastText(), t.text);
    }
    // A tool that fails shows the error box instead of its confirmation.
    exec(db(), "DROP TABLE Inventory");
    msg->clear();
    QTest::mouseClick(w->cmdEntryUpdate, Qt::LeftButton);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
}

TEST_F(MaintenanceWindowsTest, VoucherDeleteGoesThroughTheWriterAndAsksBeforeOrphans) {
    // Voucher 20 holds a due that receipt 21 is set off against; key 30 has lines but no voucher.
    exec(db(), "INSERT INTO Voucher (VoucherID, TransactionType, EditStamp, EntryDate) VALUES (20, 'New Case', 3, "
               "'2024-05-01'), (21, 'Quick Receipt', 3, '2024-05-02')");
    exec(db(), "INSERT INTO Ref (RefID, VoucherID, Method, RefAmount) VALUES (9, 20, 'New Ref', 500), "
               "(9, 21, 'Adjustment', 100)");
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC) VALUES (30, 1, 5, 'D')");
    auto* w = open<frmRemoveNull>("frmRemoveNull");
    RealKeyring keyring;
    ASSERT_TRUE(keyring.error.isEmpty()) << keyring.error.toStdString();
    forgetToolCode(kVoucherDeleteTool);
    msg->answerInput(QStringLiteral("fix it"));  // the first use chooses the password
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("20"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), VoucherPosting::setOffsText());
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ref WHERE VoucherID = 20").toInt(), 1);

    // The orphan lines: the question names exactly what goes; No keeps them.
    msg->clear();
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("30"));
    msg->answer(MsgResult::No);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), orphanRowsQuestion(30, rowsUnderVoucherKey(30)));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = 30").toInt(), 1);
    msg->clear();
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("30"));
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Delete Entries");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = 30").toInt(), 0);
    msg->clear();
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("30"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), nothingUnderKeyText(30));

    // A clerk without the Delete right of Receipts keeps receipt 21.
    LoginWithout({{RightsArea::Receipt, Right::Delete}});
    msg->clear();
    msg->answerInput(QStringLiteral("fix it"));
    msg->answerInput(QStringLiteral("21"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), noRightText(RightsArea::Receipt, Right::Delete));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher WHERE VoucherID = 21").toInt(), 1);
}

TEST_F(MaintenanceWindowsTest, RepairToolsAndRestoreNeedTheUtilitiesRight) {
    exec(db(), "INSERT INTO Voucher (VoucherID, TransactionType, EntryDate) VALUES (17, 'Journal', '2024-05-01 10:00:00')");
    LoginWithout({});
    // The clerk's Utilities box cleared, as the rights editor stores it.
    exec(db(), "UPDATE UserProfile SET View1 = 'N' WHERE Entry = 'Utilities Menu' AND Position1 = ?",
         {QString::fromUtf8(kClerk)});
    // The login reads the rows as they now stand.
    ASSERT_TRUE(Login(QString::fromUtf8(kClerk), "clerk1"));
    auto* w = open<frmRemoveNull>("frmRemoveNull");
    for (QPushButton* b : {w->Command2, w->Command27, w->Command25, w->Command23, w->Command1, w->cmdRef, w->cmdEntryUpdate}) {
        msg->clear();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(msg->records().size(), 1u) << b->text().toStdString();
        EXPECT_TRUE(msg->lastText().startsWith("You do not have the right to use the Utilities"))
            << msg->lastText().toStdString();
    }
    EXPECT_EQ(scalar(db(), "SELECT EntryDate FROM Voucher WHERE VoucherID = 17").toString(), "2024-05-01 10:00:00");
    try {
        RestoreBackupArchive(home->path() + "/none.zip", home->path());
        ADD_FAILURE() << "restored without the right";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("You do not have the right to use the Utilities")) << e.what();
    }
    // The super user is never refused.
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    msg->clear();
    QTest::mouseClick(w->cmdEntryUpdate, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "OK");
}

TEST_F(MaintenanceWindowsTest, ClosingBackupArchivesCopiesThenConfirms) {
    login().CurrentCompanyName = "A/B Traders";
    setClockTime(QTime(10, 30));
    auto* w = open<frmAutoBackup>("frmAutoBackup");
    EXPECT_EQ(w->txtPath->text(), QDir::cleanPath(Home::path("Backup")) + "/");

    // A chosen folder that does not exist: the error box, no time of the last backup, no success.
    w->txtPath->setText(home->path() + "/NoSuchFolder");
    EXPECT_FALSE(w->cmdBackup_Click());
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_FALSE(msg->saw("Backup Saved Sucessfully. . ."));
    EXPECT_TRUE(scalar(CompanyListDb, "SELECT OD1 FROM Path").toString().isEmpty());

    msg->clear();
    w->txtPath->setText(QDir::cleanPath(Home::path("Backup")) + "/");
    QTest::mouseClick(w->cmdBackup, Qt::LeftButton);
    ASSERT_EQ(msg->lastText(), "Backup Saved Sucessfully. . .");
    EXPECT_EQ(msg->records().back().title, "Backup Saved");
    const QStringList archives = QDir(Home::path("Backup")).entryList({"A_B_Traders_*.zip"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Home::path("AutoBKP") + "/" + archives.first()));
    EXPECT_FALSE(scalar(CompanyListDb, "SELECT OD1 FROM Path").toString().isEmpty());
    // The archive restores to a whole database.
    const QString restored = home->path() + "/Restored";
    QDir().mkpath(restored);
    RestoreBackupArchive(Home::path("Backup") + "/" + archives.first(), restored);
    EXPECT_TRUE(QFileInfo::exists(restored + "/Brevant12.db"));

    // E-mail Backup hands the archive to the mail window (the archive of the same minute made
    // again, as the user lets it).
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->cmdEmailBackup, Qt::LeftButton);
    auto* mail = openWindow<frmBackupEmail>("frmBackupEmail");
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(mail->lvAttachRows->rowCount(), 1);
    EXPECT_EQ(mail->lvAttachRows->cellText(0, 0), Home::path("AutoBKP") + "/" + archives.first());
    setClockTime(QTime());
}

// Two closing backups of one day, at 1:45 and at 14:05, keep both archives in AutoBKP and in the
// backup folder, under names of two-digit hours and minutes that every file system takes (no
// quote, "%" or "/" of the company name); a third in the same minute replaces the earlier one
// only when the user says so, and so does the e-mail backup's archive.
TEST_F(MaintenanceWindowsTest, ClosingBackupsOfOneDayNeverReplaceOneAnother) {
    login().CurrentCompanyName = "Sai \"Om\" 100% Finance/Pune";
    setClockToday(QDate(2025, 2, 17));
    auto* w = open<frmAutoBackup>("frmAutoBackup");
    for (const QTime& t : {QTime(1, 45), QTime(14, 5)}) {
        setClockTime(t);
        msg->clear();
        QTest::mouseClick(w->cmdBackup, Qt::LeftButton);
        ASSERT_EQ(msg->texts(), QStringList{"Backup Saved Sucessfully. . ."});
    }
    const QString autoDir = Home::path("AutoBKP"), copies = Home::path("Backup");
    const QString books = QString("Sai__Om__100__Finance_Pune_Data_%1").arg(companyId);
    const QStringList both{books + "_17_02_2025_0145.zip", books + "_17_02_2025_1405.zip"};
    EXPECT_EQ(QDir(autoDir).entryList(QDir::Files, QDir::Name), both);
    EXPECT_EQ(QDir(copies).entryList(QDir::Files, QDir::Name), both);

    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString archive = autoDir + "/" + both[1], copy = copies + "/" + both[1];
    const QByteArray before = bytes(copy);
    ASSERT_FALSE(before.isEmpty());
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'Later Party', 16)");
    // The same minute again: asked once, naming both files; No writes nothing.
    msg->clear();
    msg->answer(MsgResult::No);
    EXPECT_FALSE(w->cmdBackup_Click());
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().front().buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(msg->lastText().contains(archive) && msg->lastText().contains(copy)) << msg->lastText().toStdString();
    EXPECT_EQ(bytes(copy), before);
    EXPECT_EQ(bytes(archive), before);
    msg->clear();
    msg->answer(MsgResult::No);
    EXPECT_FALSE(w->cmdEmailBackup_Click());
    EXPECT_EQ(openWindow<frmBackupEmail>("frmBackupEmail"), nullptr);
    EXPECT_EQ(bytes(archive), before);
    // Yes replaces it.
    msg->clear();
    msg->answer(MsgResult::Yes);
    EXPECT_TRUE(w->cmdBackup_Click());
    EXPECT_EQ(msg->lastText(), "Backup Saved Sucessfully. . .");
    EXPECT_NE(bytes(copy), before);
    EXPECT_EQ(QDir(copies).entryList(QDir::Files, QDir::Name), both);
    setClockTime(QTime());
}

// Three sets of books of one name closed and backed up in one minute: two companies "Test Finance"
// (Pune, Nashik) and the next year of the first. Each backup keeps its own archive, named after
// its books' folder, without a question; each archive, restored into the folder its name names,
// brings back that folder's own books.
TEST_F(MaintenanceWindowsTest, ClosingBackupsOfBooksOfOneNameInOneMinuteKeepEachOther) {
    setClockToday(QDate(2026, 12, 16));
    setClockTime(QTime(15, 30));
    const QString autoDir = Home::path("AutoBKP"), copies = Home::path("Backup");
    const auto closingBackup = [&](const QString& books) {
        SCOPED_TRACE(books.toStdString());
        // Account 900 names the books (a next year has it from its previous year).
        exec(db(), "UPDATE Account SET AccountName = ? WHERE AccountID = 900", {books});
        if (scalar(db(), "SELECT count(*) FROM Account WHERE AccountID = 900").toInt() == 0)
            exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, ?, 16)", {books});
        msg->clear();
        auto* w = open<frmAutoBackup>("frmAutoBackup");
        QTest::mouseClick(w->cmdBackup, Qt::LeftButton);
        EXPECT_EQ(msg->texts(), QStringList{"Backup Saved Sucessfully. . ."});
        w->close();
    };
    QMap<QString, QString> booksOf;  // folder: the books backed up there
    const QString pune = login().CompanyFolder;
    booksOf.insert(pune, "Pune 2024");
    closingBackup("Pune 2024");

    openAnotherCompany("Nashik");
    booksOf.insert(login().CompanyFolder, "Nashik 2024");
    closingBackup("Nashik 2024");

    openYearAndLogIn(pune);
    const QString puneNext = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    booksOf.insert(puneNext, "Pune 2025");
    closingBackup("Pune 2025");
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();

    QStringList names;
    for (const QString& folder : booksOf.keys())
        names << "Test_Finance_" + QFileInfo(folder).fileName().replace(' ', '_') + "_16_12_2026_1530.zip";
    names.sort();
    EXPECT_EQ(QDir(autoDir).entryList(QDir::Files, QDir::Name), names);
    EXPECT_EQ(QDir(copies).entryList(QDir::Files, QDir::Name), names);

    // Work done after the backups, then each archive restored into the folder its name names.
    const auto booksIn = [](const QString& folder) {
        QString out;
        {
            QSqlDatabase d = Db::open("ClosingBackupBooks", folder + "/Brevant12.db", true);
            out = scalar(d, "SELECT group_concat(AccountName, '/') FROM (SELECT AccountName FROM Account "
                            "WHERE AccountID IN (900, 950) ORDER BY AccountID)")
                      .toString();
        }
        Db::close("ClosingBackupBooks");
        return out;
    };
    for (const QString& folder : booksOf.keys()) {
        QSqlDatabase d = Db::open("ClosingBackupLater", folder + "/Brevant12.db");
        exec(d, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (950, 'After Backup', 16)");
        d = QSqlDatabase();
        Db::close("ClosingBackupLater");
    }
    const QRegularExpression folderPart("^Test_Finance_Data_(\\d+)_16_12_2026_1530\\.zip$");
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QRegularExpressionMatch m = folderPart.match(name);
        ASSERT_TRUE(m.hasMatch());
        const QString folder = dataPath() + "/Data " + m.captured(1);
        ASSERT_TRUE(booksOf.contains(folder));
        EXPECT_EQ(booksIn(folder), booksOf.value(folder) + "/After Backup");
        RestoreBackupArchive(copies + "/" + name, folder);
        EXPECT_EQ(booksIn(folder), booksOf.value(folder));
    }
    setClockTime(QTime());
    setClockToday(testToday());
}

TEST_F(MaintenanceWindowsTest, CloseSendsTheOwnerSummaryAndEscDoesNot) {
    QStringList requests;
    LoopbackHttpServer server{[&](const std::string& path) -> std::optional<std::string> {
        requests << QString::fromStdString(path);
        return LoopbackHttpServer::answer("200 OK", "text/plain", "ok");
    }};
    setConnectivityOverride(true);
    storeGatewaySettings({server.url("/api?user=x"), "&mobile=", "&text=", "9876543210", true});
    login().CurrentCompanyName = "Sai Traders";
    QSignalSpy shown(&AppEvents::instance(), &AppEvents::showCompanySelection);

    auto* w = open<frmAutoBackup>("frmAutoBackup");
    ASSERT_TRUE(showActive(w));
    QTest::keyClick(w->cmdBackup, Qt::Key_Escape);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(requests.isEmpty());

    w = open<frmAutoBackup>("frmAutoBackup");
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    EXPECT_EQ(shown.count(), 2);
    ASSERT_EQ(requests.size(), 1);
    const QString text = QUrl::fromPercentEncoding(requests.first().section("&text=", 1).toUtf8());
    EXPECT_TRUE(requests.first().contains("mobile=9876543210"));
    EXPECT_TRUE(text.startsWith("Co. Name Sai Traders\nDate : ")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nCash Sale (0)  Amt : 0.00\n"));
    EXPECT_EQ(text.count('\n'), 6);

    // Switched on without a mobile: nothing is sent.
    storeGatewaySettings({server.url("/api?user=x"), "&mobile=", "&text=", "", true});
    w = open<frmAutoBackup>("frmAutoBackup");
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    EXPECT_EQ(requests.size(), 1);
    setConnectivityOverride(std::nullopt);
}

TEST_F(MaintenanceWindowsTest, BackupMailCarriesTheLastAttachmentOnly) {
    LoopbackSmtp smtp(QStringLiteral("co@example.test"), QStringLiteral("pw"));
    setMailServerSettings(QStringLiteral("127.0.0.1"), smtp.port(), SmtpSecurity::None);
    login().MailSenderAddress = "co@example.test";
    const QString first = home->path() + "/first.txt", second = home->path() + "/second.txt";
    for (const QString& f : {first, second}) {
        QFile file(f);
        file.open(QIODevice::WriteOnly);
        file.write(QFileInfo(f).baseName().toUtf8());
    }
    auto* w = open<frmBackupEmail>("frmBackupEmail");
    EXPECT_EQ(w->txtToEmail->text(), "co@example.test");
    EXPECT_FALSE(w->ProgressBar2->isVisible());
    w->addAttachment(first);
    w->addAttachment(second);

    // Entry tests: no subject, then a receiver without "@".
    EXPECT_FALSE(w->cmdSend_Click());
    EXPECT_EQ(msg->lastText(), "Enter Subject");
    w->txtSubject->setText("Backup of today");
    w->txtToEmail->setText("abc");
    EXPECT_FALSE(w->cmdSend_Click());
    EXPECT_TRUE(msg->lastText().startsWith("Receiver's email address is not a valid email address. Please enter correct address like "));
    EXPECT_TRUE(smtp.mails().empty());

    w->txtToEmail->setText("boss@example.test");
    msg->answerInput(QStringLiteral("pw"));
    ASSERT_TRUE(w->cmdSend_Click()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(), "Email(s) sent sucessfully.");
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].header("To"), "BACKUP<boss@example.test>");
    EXPECT_EQ(mails[0].header("From"), "Halvane<co@example.test>");
    EXPECT_EQ(mails[0].header("Subject"), "Backup of today");
    const QList<MailPart> parts = mails[0].parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].body, "second");

    // The Delete key takes the selected item off the list.
    w->lvAttach->setCurrentIndex(w->lvAttachRows->index(1, 0));
    w->lvAttach->setFocus();
    QTest::keyClick(w->lvAttach, Qt::Key_Delete);
    ASSERT_EQ(w->lvAttachRows->rowCount(), 1);
    EXPECT_EQ(w->lvAttachRows->cellText(0, 0), first);
    // With no current row the key takes nothing.
    w->lvAttach->setCurrentIndex({});
    QTest::keyClick(w->lvAttach, Qt::Key_Delete);
    EXPECT_EQ(w->lvAttachRows->rowCount(), 1);
}

TEST_F(MaintenanceWindowsTest, ManualBackupCopiesUnderTheCompanyAndDayName) {
    setClockToday(QDate(2025, 2, 12));
    ASSERT_EQ(QFileInfo(login().CompanyFolder).fileName(), QString("Data %1").arg(companyId));
    const QString name = QString("Test_Finance_Data_%1_12_02_2025").arg(companyId);
    // Started from any folder, the window opens at the home's Backup folder (where the closing
    // backup goes too), made for it, not at the folder the program was started from.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(home->path() + "/Started"));
    ASSERT_TRUE(QDir::setCurrent(home->path() + "/Started"));
    auto* w = open<frmBackup>("frmBackup");
    QDir::setCurrent(started);
    EXPECT_EQ(w->Text1->text(), name);
    EXPECT_EQ(w->currentFolder(), QDir::cleanPath(home->path() + "/Backup"));
    // The folder list shows it chosen, its parents opened, once the folders are read.
    const auto shown = [w, this] {
        const QModelIndex at = w->Dir1->currentIndex();
        auto* files = static_cast<QFileSystemModel*>(w->Dir1->model());
        return at.isValid() && files->filePath(at) == QDir::cleanPath(home->path() + "/Backup") &&
               w->Dir1->isExpanded(at.parent()) && w->Dir1->visualRect(at).intersects(w->Dir1->viewport()->rect());
    };
    EXPECT_TRUE(QTest::qWaitFor(shown, 5000));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // The confirmation says where the backup went.
    EXPECT_EQ(msg->lastText(), "BackUp Saved Sucessfully. . .\n\nFolder : " +
                                   QDir::toNativeSeparators(QDir::cleanPath(home->path() + "/Backup")) +
                                   "\nFile : " + name + ".bkp");
    EXPECT_TRUE(QFileInfo::exists(home->path() + "/Backup/" + name + ".bkp"));
    EXPECT_FALSE(QFileInfo::exists(home->path() + "/Started/" + name + ".bkp"));

    const QString folder = home->path() + "/Copies";
    QDir().mkpath(folder);
    w->setCurrentFolder(folder);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), manualBackupSavedText(folder + "/" + name + ".bkp"));
    EXPECT_TRUE(msg->lastText().contains(QDir::toNativeSeparators(QDir::cleanPath(folder))));
    const QString file = folder + "/" + name + ".bkp";
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        QSqlDatabase copy = Db::open("ManualCopy", file, true);
        EXPECT_EQ(scalar(copy, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(scalar(copy, "SELECT CompanyName FROM Company").toString(), "Test Finance");
    }
    Db::close("ManualCopy");
    EXPECT_EQ(settingValue("BackUpLocation/Database/Location").toString(), QDir::cleanPath(folder));
    EXPECT_EQ(settingValue("DateBackUp/Database/Location").toString(), "12-Feb-25");

    // A folder that is gone: the failure box, the settings as they were.
    msg->clear();
    w->setCurrentFolder(home->path() + "/Gone");
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Invalid Path Setting, Please Try Again");
    EXPECT_EQ(msg->records().back().title, "Invalid Path Setting!");
    EXPECT_EQ(settingValue("BackUpLocation/Database/Location").toString(), QDir::cleanPath(folder));
    setClockToday(testToday());
}

// Two companies of one name backed up by hand on one day into one folder: each keeps its own
// file, a second backup of one of them asks before it replaces that file (No by default), and
// each file restored by hand, as the README tells, brings its company back whole.
TEST_F(MaintenanceWindowsTest, ManualBackupsOfTwoCompaniesOnOneDayKeepEachOther) {
    setClockToday(QDate(2025, 2, 12));
    const QString folder = home->path() + "/Shared";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString folderA = login().CompanyFolder;
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'Only In A', 16)");

    // The window is loaded while the first company is open and stays open.
    auto* w = open<frmBackup>("frmBackup");
    w->setCurrentFolder(folder);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QString fileA = folder + "/" + QString("Test_Finance_Data_%1_12_02_2025.bkp").arg(companyId);
    EXPECT_EQ(msg->lastText(), manualBackupSavedText(fileA));

    // A second company of the same name, opened after it.
    const int idB = openAnotherCompany("Nashik");
    const QString folderB = login().CompanyFolder;
    ASSERT_EQ(QFileInfo(folderB).fileName(), QString("Data %1").arg(idB));
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'Only In B', 16)");
    msg->clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QString fileB = folder + "/" + QString("Test_Finance_Data_%1_12_02_2025.bkp").arg(idB);
    EXPECT_EQ(w->Text1->text() + ".bkp", QFileInfo(fileB).fileName());
    EXPECT_EQ(msg->texts(), QStringList{manualBackupSavedText(fileB)});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    const auto city = [](const QString& file) {
        QString out;
        {
            QSqlDatabase copy = Db::open("ManualCopyCity", file, true);
            out = scalar(copy, "SELECT city FROM Company").toString() + "/" +
                  scalar(copy, "SELECT AccountName FROM Account WHERE AccountID = 900").toString();
        }
        Db::close("ManualCopyCity");
        return out;
    };
    EXPECT_EQ(city(fileA), "Pune/Only In A");
    EXPECT_EQ(city(fileB), "Nashik/Only In B");

    // The second company's backup again, after a change: a question, No by default, keeps the
    // file as it was; Yes replaces it.
    exec(db(), "UPDATE Account SET AccountName = 'Changed In B' WHERE AccountID = 900");
    const QVariant lastFolder = settingValue("BackUpLocation/Database/Location");
    msg->clear();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Today Backup Already Exit. . .\n" + QDir::cleanPath(fileB) + "\n\nReplace it with this backup?");
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(msg->records().back().title, "Backup");
    EXPECT_EQ(city(fileB), "Nashik/Only In B");
    msg->clear();
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), manualBackupSavedText(fileB));
    EXPECT_EQ(city(fileB), "Nashik/Changed In B");
    EXPECT_EQ(city(fileA), "Pune/Only In A");
    EXPECT_EQ(settingValue("BackUpLocation/Database/Location"), lastFolder);

    // Restored by hand: the company's file (and its log) moved away, the backup copied in as
    // Brevant12.db; the company opens with its own books.
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    const struct {
        QString companyFolder, backup, expect;
    } restores[] = {{folderA, fileA, "Pune/Only In A"}, {folderB, fileB, "Nashik/Changed In B"}};
    for (const auto& r : restores) {
        SCOPED_TRACE(r.companyFolder.toStdString());
        const QString away = home->path() + "/Away " + QFileInfo(r.companyFolder).fileName();
        ASSERT_TRUE(QDir().mkpath(away));
        for (const char* f : {"Brevant12.db", "Brevant12.db-wal", "Brevant12.db-shm"})
            if (QFileInfo::exists(r.companyFolder + "/" + f)) {
                ASSERT_TRUE(QFile::rename(r.companyFolder + "/" + f, away + "/" + f));
            }
        ASSERT_TRUE(QFile::copy(r.backup, r.companyFolder + "/Brevant12.db"));
        openYearAndLogIn(r.companyFolder);
        EXPECT_EQ(scalar(db(), "SELECT city FROM Company").toString() + "/" +
                      scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = 900").toString(),
                  r.expect);
        EXPECT_EQ(scalar(db(), "PRAGMA integrity_check").toString(), "ok");
        LeaveLoggedInCompany();
        ReleaseCurrentCompany();
    }
    setClockToday(testToday());
}

// The closing backup never writes through a link: a link to the company's own file at the name of
// the archive, at the name the archive is written under until it is whole (".part"), or at those
// names of its copy in the backup folder leaves the books whole, the link is replaced or removed,
// never followed, and the archive is a file of its own that restores. A backup that cannot be
// written (a folder standing at the ".part" name) says so and leaves the books and the last
// archive as they were.
TEST_F(MaintenanceWindowsTest, TheClosingBackupNeverWritesThroughALink) {
    setClockToday(QDate(2025, 2, 17));
    setClockTime(QTime(18, 20));
    const QString books = login().CompanyFolder + "/Brevant12.db";
    const QString name = closingBackupName(login().CurrentCompanyName, login().CompanyFolder, clockNow()) + ".zip";
    const QString archive = Home::path("AutoBKP") + "/" + name, copy = Home::path("Backup") + "/" + name;
    const int accounts = scalar(db(), "SELECT count(*) FROM Account").toInt();
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto booksWhole = [&] {
        EXPECT_TRUE(bytes(books).startsWith(QByteArray("SQLite format 3\0", 16)));
        EXPECT_EQ(scalar(db(), "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Account").toInt(), accounts);
    };
    auto* w = open<frmAutoBackup>("frmAutoBackup");
    for (const QString& at : {archive + ".part", archive, copy + ".part", copy}) {
        SCOPED_TRACE(at.toStdString());
        for (const QString& f : {archive, copy})
            QFile::remove(f);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(at).path()));
        ASSERT_TRUE(QFile::link(books, at));
        const bool asked = !at.endsWith(".part");  // a file there, as far as the user can tell
        if (asked)
            msg->answer(MsgResult::Yes);
        msg->clear();
        EXPECT_TRUE(w->cmdBackup_Click());
        EXPECT_EQ(msg->records().size(), asked ? 2u : 1u);
        EXPECT_EQ(msg->lastText(), "Backup Saved Sucessfully. . .");
        booksWhole();
        for (const QString& f : {archive, copy}) {
            EXPECT_FALSE(QFileInfo(f).isSymLink()) << f.toStdString();
            EXPECT_TRUE(bytes(f).startsWith("PK")) << f.toStdString();
            EXPECT_FALSE(QFileInfo::exists(f + ".part") || QFileInfo(f + ".part").isSymLink()) << f.toStdString();
        }
    }
    const QString restored = home->path() + "/Restored";
    ASSERT_TRUE(QDir().mkpath(restored));
    RestoreBackupArchive(copy, restored);
    {
        QSqlDatabase r = Db::open("RestoredCopy", restored + "/Brevant12.db", true);
        EXPECT_EQ(scalar(r, "SELECT count(*) FROM Account").toInt(), accounts);
    }
    Db::close("RestoredCopy");

    // A folder at the ".part" name, which no backup removes: refused with the reason, the books and
    // the archive and its copy of a minute before as they were.
    const QByteArray last = bytes(archive);
    ASSERT_TRUE(QDir().mkpath(archive + ".part/kept"));
    exec(db(), "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'After The Backup', 16)");
    msg->clear();
    msg->answer(MsgResult::Yes);
    EXPECT_FALSE(w->cmdBackup_Click());
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ") && msg->lastText().contains(archive + ".part cannot be written"))
        << msg->lastText().toStdString();
    EXPECT_FALSE(msg->saw("Backup Saved Sucessfully. . ."));
    EXPECT_EQ(bytes(archive), last);
    EXPECT_EQ(bytes(copy), last);
    EXPECT_TRUE(QFileInfo::exists(archive + ".part/kept"));
    EXPECT_FALSE(QFileInfo::exists(archive + ".snapshot"));
    EXPECT_EQ(scalar(db(), "PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Account").toInt(), accounts + 1);
    setClockTime(QTime());
    setClockToday(testToday());
}

// "Last Bkp:" on the home panel tells the last backup of the company open, made by either
// backup, and follows the next one at once: Pune's closing backup at 10:35:35 is not Nashik's,
// Nashik's manual backup at 11:02:09 shows in the panel already open, and each company shows its
// own when it is opened again.
TEST_F(MaintenanceWindowsTest, LastBackupOnTheHomePanelIsThatOfTheCompanyOpen) {
    setClockToday(QDate(2025, 2, 12));
    const auto lastBackup = [](const frmCalender& panel) {
        const QString line = panel.lblPrinter->text();
        const qsizetype at = line.indexOf("Last Bkp: ");
        return at < 0 ? QString("(none shown)") : line.mid(at + 10).section("     |", 0, 0);
    };
    const QString pune = login().CompanyFolder;
    setClockTime(QTime(10, 35, 35));
    auto* closing = open<frmAutoBackup>("frmAutoBackup");
    ASSERT_TRUE(closing->cmdBackup_Click());
    closing->close();
    {
        frmCalender panel;
        EXPECT_EQ(lastBackup(panel), "12-Feb-25 10:35:35 AM");
    }

    openAnotherCompany("Nashik");
    const QString nashik = login().CompanyFolder;
    frmCalender panel;
    EXPECT_EQ(lastBackup(panel), "");  // Nashik was never backed up

    setClockTime(QTime(11, 2, 9));
    auto* manual = open<frmBackup>("frmBackup");
    const QString folder = home->path() + "/Copies";
    ASSERT_TRUE(QDir().mkpath(folder));
    manual->setCurrentFolder(folder);
    ASSERT_TRUE(manual->Command1_Click());
    EXPECT_EQ(lastBackup(panel), "12-Feb-25 11:02:09 AM");
    manual->close();

    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    openYearAndLogIn(pune);
    {
        frmCalender again;
        EXPECT_EQ(lastBackup(again), "12-Feb-25 10:35:35 AM");
    }
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    openYearAndLogIn(nashik);
    {
        frmCalender again;
        EXPECT_EQ(lastBackup(again), "12-Feb-25 11:02:09 AM");
    }
    setClockTime(QTime());
    setClockToday(testToday());
}

}  // namespace

namespace {

// A company "Test Finance" (Nashik) backed up by hand and then deleted: the next year of the other
// "Test Finance" (Pune), and a company made after it, take numbers and folders no company had, so
// their backups by hand that day take names of their own and the deleted company's file, perhaps
// the last copy of its books, is neither asked about nor replaced.
TEST_F(MaintenanceWindowsTest, ADeletedCompanysNumberIsNotGivenToTheNextYearNorToANewCompany) {
    setClockToday(QDate(2025, 2, 12));
    const QString shared = home->path() + "/Shared";
    ASSERT_TRUE(QDir().mkpath(shared));
    const QString pune = login().CompanyFolder;
    const auto backUpByHand = [&] {
        msg->clear();
        auto* w = open<frmBackup>("frmBackup");
        w->setCurrentFolder(shared);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const QString file = shared + "/" + w->Text1->text() + ".bkp";
        EXPECT_EQ(msg->texts(), QStringList{manualBackupSavedText(file)});
        w->close();
        return file;
    };
    const auto cityIn = [](const QString& file) {
        QString out;
        {
            QSqlDatabase copy = Db::open("DeletedIdCity", file, true);
            out = scalar(copy, "SELECT city FROM Company").toString() + " " +
                  scalar(copy, "SELECT StartDate FROM FinancialYear").toString();
        }
        Db::close("DeletedIdCity");
        return out;
    };

    const int deletedId = openAnotherCompany("Nashik");
    const QString deletedFolder = login().CompanyFolder;
    const QString deletedFile = backUpByHand();
    EXPECT_EQ(QFileInfo(deletedFile).fileName(), QString("Test_Finance_Data_%1_12_02_2025.bkp").arg(deletedId));
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    msg->clear();
    msg->answer(MsgResult::Yes);
    ASSERT_TRUE(AskAndDeleteCompany("Test Finance", deletedFolder, QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    ASSERT_FALSE(QFileInfo::exists(deletedFolder));

    // The next year of Pune, through its window: a number above the deleted one.
    openYearAndLogIn(pune);
    ShowChangeFinancialYear("Test Finance", pune);
    auto* change = openWindow<frmChangeFinancialYear>("frmChangeFinancialYear");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->txtCompanyID->text(), QString::number(deletedId + 1));
    msg->clear();
    ASSERT_TRUE(change->cmdCreateCompany_Click());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString nextYear = dataPath() + QString("/Data %1").arg(deletedId + 1);
    EXPECT_TRUE(QFileInfo::exists(nextYear + "/Brevant12.db"));
    EXPECT_FALSE(QFileInfo::exists(deletedFolder));
    openYearAndLogIn(nextYear);
    const QString nextYearFile = backUpByHand();

    // A new "Test Finance" made after it: the number after the year's.
    EXPECT_EQ(openAnotherCompany("Satara"), deletedId + 2);
    const QString sataraFile = backUpByHand();

    EXPECT_EQ(QDir(shared).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(cityIn(deletedFile), "Nashik 2024-04-01");
    EXPECT_EQ(cityIn(nextYearFile), "Pune 2025-04-01");
    EXPECT_EQ(cityIn(sataraFile), "Satara 2024-04-01");
    setClockToday(testToday());
}

}  // namespace
