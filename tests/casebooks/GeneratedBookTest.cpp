// The generated lending book the end-to-end checks of the case reports run on: what the program's
// own saves wrote must hold together before any report is compared on it.
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "book/GeneratedBook.h"

namespace hv::test {
namespace {

class GeneratedBookTest : public CompanyTest {};

TEST_F(GeneratedBookTest, SavesHoldTogether) {
    BookSize size;
    size.customers = 12;
    size.cases = 30;
    size.receipts = 90;
    const GeneratedBook book = generateLendingBook(size);
    ASSERT_EQ(book.cases.size(), 30);
    EXPECT_GT(book.receipts, 0);
    // Bank entries of every kind, through their own posting.
    EXPECT_EQ(book.bankEntries, size.bankEntries);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(DISTINCT TransactionType) FROM Voucher WHERE TransactionType IN "
                           "('Chq Issd', 'DD Issd', 'Chq Recd', 'Deposit', 'Withdrawl', 'Bank Exp.', 'Online Trf')")
                  .toLongLong(),
              7);
    const QSqlDatabase d = db();
    EXPECT_EQ(scalar(d, "SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref'").toLongLong(), 30 * 12);
    // Every voucher balances, and what the receipts set off is what they were for.
    EXPECT_EQ(scalar(d, "SELECT COUNT(*) FROM (SELECT VoucherID FROM Ledger GROUP BY VoucherID "
                        "HAVING ABS(SUM(Amount1)) >= 0.005)")
                  .toLongLong(),
              0);
    EXPECT_EQ(toPaise(scalar(d, "SELECT SUM(RefAmount) FROM Ref WHERE Method = 'Adjustment'").toDouble()),
              toPaise(book.received));
    // No instalment is over-paid.
    EXPECT_EQ(scalar(d, "SELECT COUNT(*) FROM Ref n WHERE n.Method = 'New Ref' AND n.RefAmount + 0.005 < "
                        "(SELECT COALESCE(SUM(a.RefAmount), 0) FROM Ref a WHERE a.Method = 'Adjustment' "
                        "AND a.RefID = n.RefID)")
                  .toLongLong(),
              0);
}

}  // namespace
}  // namespace hv::test
