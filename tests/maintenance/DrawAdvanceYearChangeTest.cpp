// What members paid on their draw numbers ahead of the dues goes into the new year with its draw
// number and name, and is set against the dues posted there as it would have been against later
// dues of the closing year: the new year's pending dues are each member's balance.
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "draws/DrawsFixture.h"
#include "entries/QuickEntry.h"
#include "maintenance/YearChange.h"
#include "masters/Balances.h"

namespace hv::test {
namespace {

// A member's pending dues as the quick receipt lists them and as the draw receipt spreads over
// them, and the member's balance, on a day.
struct DueFigures {
    QString quick, draws, balance;
    bool operator==(const DueFigures&) const = default;
};
void PrintTo(const DueFigures& f, std::ostream* os) {
    *os << "quick " << f.quick.toStdString() << ", draws " << f.draws.toStdString() << ", balance "
        << f.balance.toStdString();
}
DueFigures dueFiguresOf(qint64 member, const QDate& on) {
    Amount quick, draws;
    for (const PendingRef& r : QuickEntry::LvLoadRef(member))
        quick += r.pending;
    for (const DrawShare& s : activeDrawsOf(member))
        draws += s.pending;
    return {quick.format00(), draws.format00(), GetBalanceAsOn(member, on).value_or(Amount()).format00()};
}

class DrawAdvanceYearChangeTest : public DrawsFixture {
protected:
    void pay(const QString& member, qint64 id, double amount, const QDate& date) {
        payDraws(member, id, amount, date, QString::number(++receipts));
    }
    int receipts = 0;
};

TEST_F(DrawAdvanceYearChangeTest, PaidAheadOfTheDuesIsSetAgainstTheNewYearsDues) {
    // Mohan: three months of 2000 on draw 9, 6500 paid: 500 paid beyond the dues.
    // Sita: three months of 500 on draw 7, 700 paid: 800 still due.
    addMembership(kDrMohan, 9, 2000, "Active", "Silver");
    addMembership(kDrSita, 7, 500);
    for (int m = 1; m <= 3; ++m)
        postDrawMonth(DrawMonthPost{double(m), QDate(2024, 4 + m, 1), {}});
    pay("Mohan Lal", kDrMohan, 6500, QDate(2024, 8, 5));
    pay("Sita Devi", kDrSita, 700, QDate(2024, 8, 6));
    // Ravi: three draws of 1000 taken after those months, 2000.01 and 150 paid before any due.
    for (double drawNo : {4, 5, 6})
        addMembership(kDrRavi, drawNo, 1000);
    pay("Ravi Kumar", kDrRavi, 2000.01, QDate(2024, 9, 2));
    pay("Ravi Kumar", kDrRavi, 150, QDate(2024, 10, 2));

    const YearChangeResult r =
        ChangeFinancialYear({login().CompanyFolder, dataPath(), QDate(2025, 4, 1), QDate(2026, 3, 31)});

    // The closing year with the next month posted in it: what the new year must show.
    const qint64 month4 = postDrawMonth(DrawMonthPost{4, QDate(2025, 3, 1), {}});
    const qint64 members[] = {kDrRavi, kDrMohan, kDrSita};
    QMap<qint64, DueFigures> closing;
    for (qint64 m : members)
        closing.insert(m, dueFiguresOf(m, QDate(2025, 3, 31)));
    EXPECT_EQ(closing.value(kDrRavi), (DueFigures{"849.99", "849.99", "849.99"}));
    EXPECT_EQ(closing.value(kDrMohan), (DueFigures{"1500.00", "1500.00", "1500.00"}));
    EXPECT_EQ(closing.value(kDrSita), (DueFigures{"1300.00", "1300.00", "1300.00"}));
    // Month 4 is the new year's to post: a month posted in the closing year would be refused there.
    deleteDrawMonth(drawMonthByKey(month4)->stamp);

    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    OpenCompany(r.folder);
    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    // Paid ahead: a draw receipt's set-off on the draw number, with its name; no due stands on
    // the credit side.
    EXPECT_EQ(rows(db(), "SELECT AccountID, DrawNo, DrawName, RefNo, RefAmount, DC FROM Ref WHERE Method = 'Adjustment' "
                         "AND TransactionType = 'Draw Receipt' ORDER BY AccountID, DrawNo")
                  .size(),
              4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment' AND TransactionType = 'Draw Receipt' AND "
                    "AccountID = ? AND DrawNo = 9 AND RefNo = 9 AND DrawName = 'Silver' AND RefAmount = 500 AND DC = 'C'",
                    {kDrMohan}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment' AND AccountID = ? AND DrawName = 'Gold' AND "
                    "RefAmount = 716.67 AND DC = 'C'",
                    {kDrRavi}),
              3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref' AND IFNULL(DrawNo, 0) <> 0 AND DC <> 'D'"), 0);
    // Sita's dues still open, oldest first settled: the second month's 300 and the third's 500.
    EXPECT_EQ(rows(db(), "SELECT RefNo, RefAmount FROM Ref WHERE Method = 'New Ref' AND AccountID = ? ORDER BY RefNo",
                   {kDrSita}),
              (QVector<QVariantMap>{{{"RefNo", 2.0}, {"RefAmount", 300.0}}, {{"RefNo", 3.0}, {"RefAmount", 500.0}}}));

    postDrawMonth(DrawMonthPost{4, QDate(2025, 5, 1), {}});
    for (qint64 m : members)
        EXPECT_EQ(dueFiguresOf(m, QDate(2025, 5, 1)), closing.value(m)) << "member " << m;
}


}  // namespace
}  // namespace hv::test
