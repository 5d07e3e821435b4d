// The year change sums each line to the nearest paisa: stored amounts whose paise do not multiply
// out exactly (0.29 * 100 is 28.999.., 0.07 * 100 is 7.000..1, 1.005 is stored as 1.00499..)
// carry the balance the lines show, each read by the one paise rounding (1.005 reads 1.01).
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "maintenance/YearChange.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class YearChangePaiseTest : public CompanyTest {};

TEST_F(YearChangePaiseTest, LinesCarryToTheNearestPaisa) {
    QSqlDatabase d = db();
    auto account = [&](int id, const char* name, double opBal, const char* dc) {
        exec(d, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (?,?,16,?,?)",
             {id, name, opBal, dc});
    };
    auto line = [&](int voucher, int account, double amount, const char* dc) {
        exec(d, "INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, ON5, EntryDate) VALUES (?,?,?,?,0,'2024-06-01')",
             {voucher, account, amount, dc});
    };
    account(201, "Paise Debtor", 0, "D");
    for (int v : {1, 2, 3})
        line(v, 201, 0.29, "D");
    line(4, 201, 1.005, "D");
    line(5, 201, 0.07, "C");
    account(202, "Paise Creditor", 0.29, "C");
    line(6, 202, 0.29, "C");
    line(7, 202, 0.07, "D");

    const YearChangeResult r =
        ChangeFinancialYear({login().CompanyFolder, dataPath(), QDate(2025, 4, 1), QDate(2026, 3, 31)});
    QSqlDatabase n = Db::open("NewYearPaise", r.folder + "/Brevant12.db", true);
    struct Expect {
        int id;
        qint64 opBalPaise;
        const char* dc;
        qint64 signedPaise;
    };
    // 201: 29 * 3 + 101 - 7 = 181 (truncated paise would give 28 * 3 + 100 - 7 = 177).
    // 202: 29 + 29 - 7 = 51 on the credit side (truncated: 29 + 28 - 7 = 50).
    const Expect expects[] = {{201, 181, "D", 181}, {202, 51, "C", -51}};
    for (const Expect& e : expects) {
        const QVariantMap a = firstRow(n, "SELECT OpBal, DC, OpBal1, Amount1 FROM Account WHERE AccountID = ?", {e.id});
        EXPECT_EQ(Amount::fromStored(a.value("OpBal")).paise(), e.opBalPaise) << e.id;
        EXPECT_EQ(a.value("DC").toString(), e.dc) << e.id;
        EXPECT_EQ(Amount::fromStored(a.value("OpBal1")).paise(), e.signedPaise) << e.id;
        EXPECT_EQ(Amount::fromStored(a.value("Amount1")).paise(), e.signedPaise) << e.id;
    }
    n = QSqlDatabase();
    Db::close("NewYearPaise");
}

}  // namespace
}  // namespace hv::test
