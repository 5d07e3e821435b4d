// A ledger line's key is the line's for life, whatever road the file takes: a copy by VACUUM INTO
// and the file VACUUMed, a backup and its restore; a key is never given twice, also after its line
// is gone or the year is put back from an older backup while a later year carries its lines; and a
// file of the last version has every line given a key of its own at its first opening.
#include "app/LoginState.h"
#include "entries/VoucherPosting.h"
#include "maintenance/Backup.h"
#include "support/Fixture.h"
#include "support/LastVersionFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

class LineKeyFileTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        insertRow(db(), "Account",
                  {{"AccountID", 600}, {"AccountName", "State Bank"}, {"AccountsGroupID", 12},
                   {"AccountsGroupName", "Bank Accounts"}, {"UnderGroupID", 6}, {"UnderGroupName", "Current Assets"},
                   {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    }
    // A payment of amount from State Bank to cash on a day; its key.
    static qint64 pay(double amount, const QDate& on) {
        VoucherHead h;
        h.transactionType = "Payment";
        h.vchNo = 1;
        h.entryDate = on;
        VoucherLine cash;
        cash.accountId = 1;
        cash.accountName = "Cash";
        cash.amount = Amount::fromStored(amount);
        VoucherLine bank = cash;
        bank.accountId = 600;
        bank.accountName = "State Bank";
        bank.debit = false;
        return VoucherPosting::save(h, {cash, bank});
    }
    // Each line of a file by what it is: "voucher account amount key", by voucher and account.
    static QStringList keysIn(const QSqlDatabase& d) {
        QStringList out;
        for (const QVariantMap& r :
             rows(d, "SELECT VoucherID, AccountID, Amount, LineKey FROM Ledger ORDER BY VoucherID, AccountID"))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.value("VoucherID").toLongLong())
                       .arg(r.value("AccountID").toLongLong())
                       .arg(r.value("Amount").toDouble())
                       .arg(r.value("LineKey").toLongLong());
        return out;
    }
    static QStringList keysInFile(const QString& file) {
        const QString conn = Db::uniqueName("LineKeys");
        QStringList out = keysIn(Db::open(conn, file, true));
        Db::close(conn);
        return out;
    }
    qint64 highestKey() const { return scalar(db(), "SELECT MAX(LineKey) FROM Ledger").toLongLong(); }
};

TEST_F(LineKeyFileTest, AKeyStaysWithItsLineOverEveryCopyOfTheFileAndIsNeverGivenTwice) {
    const qint64 first = pay(1000, QDate(2024, 6, 1));
    pay(2000, QDate(2024, 6, 2));
    const QStringList keys = keysIn(db());
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(DISTINCT LineKey) FROM Ledger WHERE LineKey IS NOT NULL").toInt(), 4);

    // A copy by VACUUM INTO, and the file itself VACUUMed after a line before the others went.
    const QString copy = home->path() + "/copy.db";
    exec(db(), "VACUUM INTO ?", {copy});
    EXPECT_EQ(keysInFile(copy), keys);
    const qint64 top = highestKey();
    VoucherPosting::remove(VoucherPosting::stampOf(first));
    exec(db(), "VACUUM");
    EXPECT_EQ(keysIn(db()), keys.mid(2));

    // A backup and its restore into another company's folder.
    const QString archive = home->path() + "/x.zip";
    WriteBackupArchive(login().CompanyFolder + "/Brevant12.db", archive, "Test_Finance.db");
    const QString target = home->path() + "/Target";
    QDir().mkpath(target);
    RestoreBackupArchive(archive, target);
    EXPECT_EQ(keysInFile(target + "/Brevant12.db"), keys.mid(2));

    // The keys of the payment deleted are not given again, nor those of a line written without one.
    exec(db(), "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, EntryDate) VALUES (99, 1, 5, 'D', '2024-06-03')");
    schema::giveLineKeys(db());
    const qint64 outside = scalar(db(), "SELECT LineKey FROM Ledger WHERE VoucherID = 99").toLongLong();
    EXPECT_GT(outside, top);
    pay(3000, QDate(2024, 6, 4));
    EXPECT_GT(scalar(db(), "SELECT MIN(LineKey) FROM Ledger WHERE Amount = 3000").toLongLong(), outside);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) = COUNT(DISTINCT LineKey) FROM Ledger").toInt(), 1);
}

// The year put back from a backup taken before its later lines were written: the later year
// carries those lines by their keys, so the year gives none of them again.
TEST_F(LineKeyFileTest, AYearPutBackFromAnOlderBackupGivesNoKeyALaterYearCarries) {
    pay(1000, QDate(2025, 3, 1));
    const QString closing = login().CompanyFolder;
    const QString archive = home->path() + "/before.zip";
    WriteBackupArchive(closing + "/Brevant12.db", archive, "Test_Finance.db");
    pay(2000, QDate(2025, 3, 2));
    const qint64 carried = highestKey();
    changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    ASSERT_EQ(scalar(db(), "SELECT MAX(OriginKey) FROM CarriedBankLine").toLongLong(), carried);
    RestoreBackupArchive(archive, closing);
    openYearAndLogIn(closing);
    ASSERT_LT(highestKey(), carried);
    pay(3000, QDate(2025, 3, 3));
    EXPECT_GT(scalar(db(), "SELECT MIN(LineKey) FROM Ledger WHERE Amount = 3000").toLongLong(), carried);
}

// A file of the last version: at its first opening every line takes a key of its own, none twice,
// and the mark stands at the highest; a line written after takes one above them all.
TEST_F(LineKeyFileTest, AFileOfTheLastVersionGivesEveryLineAKeyAtItsFirstOpening) {
    for (int i = 0; i < 5; ++i)
        pay(100 + i, QDate(2024, 6, 1).addDays(i));
    makeLastVersionFile(db());
    const QString folder = login().CompanyFolder;
    openYearAndLogIn(folder);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE LineKey IS NULL").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(DISTINCT LineKey) FROM Ledger").toInt(), 10);
    EXPECT_EQ(scalar(db(), "SELECT LastKey FROM KeyMark WHERE Name = 'Ledger.LineKey'").toLongLong(), highestKey());
    const qint64 top = highestKey();
    pay(500, QDate(2024, 6, 9));
    EXPECT_GT(scalar(db(), "SELECT MIN(LineKey) FROM Ledger WHERE Amount = 500").toLongLong(), top);
}

}  // namespace
}  // namespace hv::test
