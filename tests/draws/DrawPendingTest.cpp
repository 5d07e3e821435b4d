// One pending figure for each draw due: what draw receipts paid on a draw number is set against
// that number's dues, oldest first, and the draw receipt, the instalment ledger and the quick
// receipt's pending list all show what is left.
#include "draws/DrawBooks.h"
#include "draws/DrawLists.h"
#include "draws/DrawReceipt.h"
#include "draws/DrawsFixture.h"
#include "entries/QuickEntry.h"

namespace hv::test {
namespace {

class DrawPendingTest : public DrawsFixture {
protected:
    void SetUp() override {
        DrawsFixture::SetUp();
        addMembership(kDrRavi, 1, 2000);
        addMembership(kDrSita, 2, 2000);
        for (int m = 1; m <= 3; ++m)
            postDrawMonth(DrawMonthPost{double(m), QDate(2024, 4 + m, 1), {}});
    }
    qint64 pay(const QString& member, qint64 id, double amount, const QString& no) {
        return payDraws(member, id, amount, QDate(2024, 7, 5), no);
    }
    static Amount quickPending(qint64 member) {
        Amount total;
        for (const PendingRef& r : QuickEntry::LvLoadRef(member))
            total += r.pending;
        return total;
    }
    static QStringList quickRows(qint64 member) {
        QStringList out;
        for (const PendingRef& r : QuickEntry::LvLoadRef(member))
            out << r.dueDateText() + "/" + r.pendingText();
        return out;
    }
};

TEST_F(DrawPendingTest, ASeasonPaidInFullLeavesNothingPendingAnywhere) {
    // Before any receipt the three months stand everywhere.
    QVector<DrawShare> before = activeDrawsOf(kDrRavi);
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0].pending.format00(), "6000.00");
    spreadEqually(before, Amount::fromStored(5000));
    EXPECT_EQ(before[0].balance().format00(), "1000.00");  // not 2000 - 5000
    EXPECT_EQ(quickPending(kDrRavi).format00(), "6000.00");

    const qint64 first = pay("Ravi Kumar", kDrRavi, 5000, "1");
    // The receipt's share is laid over the dues oldest first: the third month keeps 1000.
    EXPECT_EQ(quickRows(kDrRavi).size(), 1);
    EXPECT_EQ(quickPending(kDrRavi).format00(), "1000.00");
    EXPECT_EQ(activeDrawsOf(kDrRavi)[0].pending.format00(), "1000.00");
    EXPECT_EQ(subLedgerOf(1).balance().format00(), "1000.00");
    EXPECT_EQ(scalar(db(), "SELECT ON4 FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'", {first}).toDouble(), 1000);
    // The quick receipt sees what is left of one due, the same figure.
    const QVector<PendingRef> left = QuickEntry::LvLoadRef(kDrRavi);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(QuickEntry::GetRefPending(left[0].refId, Amount::fromStored(2000)).format00(), "1000.00");

    pay("Ravi Kumar", kDrRavi, 1000, "2");
    EXPECT_TRUE(QuickEntry::LvLoadRef(kDrRavi).isEmpty());
    EXPECT_TRUE(activeDrawsOf(kDrRavi)[0].pending.isZero());
    EXPECT_TRUE(subLedgerOf(1).balance().isZero());
    // The other member, who paid nothing, owes the three months.
    EXPECT_EQ(quickPending(kDrSita).format00(), "6000.00");

    // Reopening the first receipt shows the dues as they stood without it.
    const std::optional<DrawReceiptStored> stored = loadDrawReceipt(first);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->shares.size(), 1);
    EXPECT_EQ(stored->shares[0].pending.format00(), "5000.00");
    EXPECT_EQ(stored->shares[0].share.format00(), "5000.00");
    EXPECT_TRUE(stored->shares[0].balance().isZero());
}

// A part payment settles the oldest dues first: the dues left open are the latest months, each row
// naming its draw and month.
TEST_F(DrawPendingTest, APartPaymentLeavesTheLatestDuesOpen) {
    const auto open = [](qint64 member) {
        QStringList out;
        for (const PendingRef& r : QuickEntry::LvLoadRef(member))
            out << r.emiText() + " " + r.pendingText();
        return out;
    };
    EXPECT_EQ(open(kDrRavi), (QStringList{"1/1 2000.00", "1/2 2000.00", "1/3 2000.00"}));
    pay("Ravi Kumar", kDrRavi, 3000, "1");
    EXPECT_EQ(open(kDrRavi), (QStringList{"1/2 1000.00", "1/3 2000.00"}));
    pay("Ravi Kumar", kDrRavi, 1500, "2");
    EXPECT_EQ(open(kDrRavi), (QStringList{"1/3 1500.00"}));
    EXPECT_EQ(open(kDrSita), (QStringList{"2/1 2000.00", "2/2 2000.00", "2/3 2000.00"}));
}

TEST_F(DrawPendingTest, PaidAboveTheDuesStandsAsAnAdvanceOnTheLastDue) {
    pay("Ravi Kumar", kDrRavi, 6500, "1");
    // The advance stands on the number; the quick receipt lists no row of it, as nothing is
    // pending there for a receipt to take.
    EXPECT_TRUE(quickRows(kDrRavi).isEmpty());
    EXPECT_EQ(activeDrawsOf(kDrRavi)[0].pending.format00(), "-500.00");
    EXPECT_EQ(subLedgerOf(1).balance().balanceText(), "500.00 Cr.");
}

TEST_F(DrawPendingTest, AQuickReceiptSetOffAgainstADrawDueCountsOnceAndShowsInTheSubLedger) {
    // A quick receipt's set-off row against the first month's due, by its key.
    const qint64 due = scalar(db(), "SELECT RefID FROM Ref WHERE AccountID = ? AND Method = 'New Ref' ORDER BY EntryDate "
                                    "LIMIT 1", {kDrRavi}).toLongLong();
    insertRow(db(), "Ref", {{"RefID", due}, {"VoucherID", 9999}, {"AccountID", kDrRavi}, {"Method", "Adjustment"},
                            {"RefAmount", 2000.0}, {"DC", "C"}, {"TransactionType", "Quick Receipt"},
                            {"EntryDate", "2024-07-01"}});
    pay("Ravi Kumar", kDrRavi, 3000, "1");
    EXPECT_EQ(quickPending(kDrRavi).format00(), "1000.00");
    EXPECT_EQ(activeDrawsOf(kDrRavi)[0].pending.format00(), "1000.00");
    const SubLedger l = subLedgerOf(1);
    EXPECT_EQ(l.totalCr.format00(), "5000.00");
    EXPECT_EQ(l.balance().format00(), "1000.00");
}

}  // namespace
}  // namespace hv::test
