// A closed year put back from a backup keeps what the new year confirmed on the cheques it carried:
// the backup of the last version (its lines without keys, restored by the program or its file
// copied over by hand) has every line keyed above the keys the new year carries its lines by, and
// the next update finds those lines once by what they are, by their keys from then on; a backup of
// this version finds them by their keys as they were.
#include "app/LoginState.h"
#include "bank/BankFixture.h"
#include "bank/frmBankReconciliation.h"
#include "maintenance/Backup.h"
#include "support/Clearing.h"
#include "support/LastVersionFile.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

enum class BackupKind { LastVersionRestored, LastVersionCopiedByHand, ThisVersionRestored };

class RestoredChequesTest : public BankFixture, public ::testing::WithParamInterface<BackupKind> {
protected:
    // A cheque of 1,000 issued from HDFC Bank to Ravi Kumar through the bank entry's save.
    static qint64 cheque(const char* no, const QDate& on) {
        BankEntryInput e = entry("Cheque Issued", 1000);
        e.entryDate = on;
        e.chequeNo = no;
        e.bank = AccountPick{kBkHdfc, "HDFC Bank"};
        return BankPosting::save(e);
    }
    // HDFC Bank's reconciliation of April 2025.
    static frmBankReconciliation* aprilOfHdfc() { return showBankRecoMonth("HDFC Bank", QDate(2025, 4, 1)); }
    // The carried lines: "cheque date", by cheque.
    QStringList carried() const {
        QStringList out;
        for (const QVariantMap& r :
             rows(db(), "SELECT ChequeNo, IFNULL(OD2, '-') AS OD2 FROM CarriedBankLine ORDER BY ChequeNo"))
            out << r.value("ChequeNo").toString() + " " + r.value("OD2").toString();
        return out;
    }
};

// 100,000 paid into HDFC Bank on 01-03-2025 (cleared 02-03); cheques 100701 and 100702 of 1,000 to
// Ravi Kumar on 10-03; the year backed up; the last version's file opened by this one (keyed then),
// cheque 100703 of 1,000 on 20-03; the year changed. The bank pays 100701 on 05-04 and 100703 on
// 06-04, typed on their carried rows. The closed year is put back from the backup, cheque 100704 of
// 1,000 written there on 25-03, and the new year updated: 100701 keeps 05-04, 100702 and 100704
// wait, 100703 goes with its date and is named as gone. By hand, HDFC Bank in April 2025: books
// 100,000 - 3,000 = 97,000; waiting 2,000; bank 99,000. A second update changes nothing.
TEST_P(RestoredChequesTest, AClosedYearPutBackFromABackupKeepsTheDatesTheNewYearGave) {
    const BackupKind how = GetParam();
    BankEntryInput paidIn = entry("Deposit Cash Into Bank", 100000);
    paidIn.entryDate = QDate(2025, 3, 1);
    paidIn.bank = AccountPick{kBkHdfc, "HDFC Bank"};
    clearBankLines(BankPosting::save(paidIn), QDate(2025, 3, 2));
    cheque("100701", QDate(2025, 3, 10));
    cheque("100702", QDate(2025, 3, 10));
    const QString closing = login().CompanyFolder;
    const QString file = closing + "/Brevant12.db";
    const QString archive = home->path() + "/backup.zip", byHand = home->path() + "/backup.db";
    makeLastVersionFile(db());
    if (how != BackupKind::ThisVersionRestored) {
        WriteBackupArchive(file, archive, "Test_Finance.db");
        SnapshotDatabase(file, byHand);
    }
    openYearAndLogIn(closing);
    ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE LineKey IS NULL").toInt(), 0);
    if (how == BackupKind::ThisVersionRestored)
        WriteBackupArchive(file, archive, "Test_Finance.db");
    cheque("100703", QDate(2025, 3, 20));
    const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    ASSERT_EQ(carried(), (QStringList{"100701 -", "100702 -", "100703 -"}));
    {
        QPointer<frmBankReconciliation> w = aprilOfHdfc();
        for (const auto& [no, on] : {std::pair{"100701", "05-04-2025"}, {"100703", "06-04-2025"}}) {
            int row = -1;
            for (int r = 0; r < w->GridRows->rowCount(); ++r)
                if (w->GridRows->cellText(r, BrcChqNo) == no)
                    row = r;
            ASSERT_GE(row, 0) << no;
            typeRecoClearDate(w, row, on);
        }
        closeBankReco(w);
    }
    ASSERT_EQ(carried(), (QStringList{"100701 2025-04-05", "100702 -", "100703 2025-04-06"}));
    const qint64 carriedKeys = scalar(db(), "SELECT MAX(OriginKey) FROM CarriedBankLine").toLongLong();

    if (how == BackupKind::LastVersionCopiedByHand) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(file + suffix);
        }
        ASSERT_TRUE(QFile::copy(byHand, file));
    } else {
        RestoreBackupArchive(archive, closing);
    }
    openYearAndLogIn(closing);
    if (how != BackupKind::ThisVersionRestored) {
        EXPECT_GT(scalar(db(), "SELECT MIN(LineKey) FROM Ledger").toLongLong(), carriedKeys);
    }
    cheque("100704", QDate(2025, 3, 25));
    openYearAndLogIn(next);
    const QString told = updateAndSave(*msg);
    EXPECT_EQ(carried(), (QStringList{"100701 2025-04-05", "100702 -", "100704 -"}));
    EXPECT_TRUE(told.contains("Bank lines waiting for clearance: 1 brought or changed, 1 no longer carried."))
        << told.toStdString();
    EXPECT_EQ(told.count("is no longer carried from the previous year"), 1) << told.toStdString();
    EXPECT_TRUE(told.contains("HDFC Bank, cheque 100703, 1000.00 withdrawn, dated 20-03-2025, cleared here on 06-04-2025, "
                              "is no longer carried"))
        << told.toStdString();
    EXPECT_FALSE(told.contains("put right in the previous year")) << told.toStdString();
    {
        QPointer<frmBankReconciliation> w = aprilOfHdfc();
        EXPECT_EQ((QStringList{w->txtX1->text(), w->txtX3->text(), w->txtX4->text()}),
                  (QStringList{"97000.00", "2000.00", "99000.00"}));
        closeBankReco(w);
    }
    // From then on each line is found by its key: the next update tells of nothing.
    const QVector<QVariantMap> after = rows(db(), "SELECT * FROM CarriedBankLine ORDER BY LineID");
    const QString again = updateAndSave(*msg);
    EXPECT_FALSE(again.contains("cleared here on")) << again.toStdString();
    EXPECT_EQ(rows(db(), "SELECT * FROM CarriedBankLine ORDER BY LineID"), after);
}

INSTANTIATE_TEST_SUITE_P(, RestoredChequesTest,
                         ::testing::Values(BackupKind::LastVersionRestored, BackupKind::LastVersionCopiedByHand,
                                           BackupKind::ThisVersionRestored),
                         [](const ::testing::TestParamInfo<BackupKind>& p) {
                             switch (p.param) {
                             case BackupKind::LastVersionRestored: return std::string("LastVersionRestored");
                             case BackupKind::LastVersionCopiedByHand: return std::string("LastVersionCopiedByHand");
                             case BackupKind::ThisVersionRestored: return std::string("ThisVersionRestored");
                             }
                             return std::string();
                         });

}  // namespace
}  // namespace hv::test
