/*
 * Checks that a stored voucher's head is read back by its key, and that the stamp taken from it
 * matches the one the posting writer works out for itself. One test inserts raw rows, which pins
 * how columns map to fields and what empty columns become; the other saves through VoucherPosting,
 * so reader and writer are compared on the same row.
 */
#include "entries/VoucherPosting.h"
#include "entries/VoucherRecords.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class VoucherHeadTest : public CompanyTest {};

TEST_F(VoucherHeadTest, ReadsTheHeadOfItsKeyOnly) {
    insertRow(db(), "Voucher",
              {{"VoucherID", 71}, {"TransactionType", "New Case"}, {"SubType", "Daily"}, {"VchNo", 12.0},
               {"EntryDate", "2024-05-06"}, {"LongNarration", "gold chain"}, {"EditStamp", 4},
               {"FinanceAmt", 10000.5}, {"InterestAmt", 1200.0}, {"Charges", 150.25}, {"InvoiceTypeName", "Flat"}});
    // Differs from voucher 71, so a read that ignored the key would show, and leaves most columns
    // unset for the empty-column checks below.
    insertRow(db(), "Voucher", {{"VoucherID", 72}, {"TransactionType", "Payment"}, {"VchNo", 1.0}});

    const std::optional<StoredVoucherHead> h = voucherHeadByKey(71);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->voucherId, 71);
    EXPECT_EQ(h->transactionType.toStdString(), "New Case");
    EXPECT_EQ(h->subType.toStdString(), "Daily");
    EXPECT_EQ(h->vchNo, 12.0);
    EXPECT_EQ(h->entryDate, QDate(2024, 5, 6));
    EXPECT_EQ(h->longNarration.toStdString(), "gold chain");
    EXPECT_EQ(h->editStamp, 4);
    // Exact comparison holds because halves and quarters such as 10000.5 and 150.25 have exact
    // double values.
    EXPECT_EQ(h->financeAmt.toDouble(), 10000.5);
    EXPECT_EQ(h->interestAmt.toDouble(), 1200.0);
    EXPECT_EQ(h->charges.toDouble(), 150.25);
    EXPECT_EQ(h->invoiceTypeName.toStdString(), "Flat");
    // The stamp carries the transaction type as its kind and EditStamp as its number.
    const VoucherStamp s = h->stamp();
    EXPECT_EQ(s.voucherId, 71);
    EXPECT_EQ(s.kind.toStdString(), "New Case");
    EXPECT_EQ(s.stamp, 4);

    // Columns left empty: empty texts (not missing ones), zeros, no date.
    const std::optional<StoredVoucherHead> bare = voucherHeadByKey(72);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->transactionType.toStdString(), "Payment");
    EXPECT_TRUE(bare->subType.isEmpty());
    // A null QString also counts as empty, so isEmpty alone would not tell the two apart.
    EXPECT_FALSE(bare->subType.isNull());
    EXPECT_FALSE(bare->longNarration.isNull());
    EXPECT_FALSE(bare->entryDate.isValid());
    EXPECT_EQ(bare->editStamp, 0);
    EXPECT_EQ(bare->financeAmt.toDouble(), 0.0);

    EXPECT_FALSE(voucherHeadByKey(73));
    // 0 is the key a head carries before it is first saved, so it must find nothing.
    EXPECT_FALSE(voucherHeadByKey(0));
}

TEST_F(VoucherHeadTest, ItsStampIsTheOneThePostingWriterChecks) {
    // Both accounts must exist under these names, or the save below would be refused.
    insertRow(db(), "Account", {{"AccountID", 6001}, {"AccountName", "Head Rent"}, {"AccountsGroupID", 30}});
    insertRow(db(), "Account", {{"AccountID", 6002}, {"AccountName", "Head Cash"}, {"AccountsGroupID", 11}});
    VoucherHead head;
    head.transactionType = QStringLiteral("Journal");
    head.vchNo = 3;
    head.entryDate = QDate(2024, 4, 9);
    head.longNarration = QStringLiteral("April rent");
    // Debit and credit are both 250.00, since an unbalanced voucher is not written.
    const qint64 id = VoucherPosting::save(head, {VoucherLine{6001, "Head Rent", true, Amount::fromStored(250.0), {}},
                                                  VoucherLine{6002, "Head Cash", false, Amount::fromStored(250.0), {}}});
    const std::optional<StoredVoucherHead> h = voucherHeadByKey(id);
    ASSERT_TRUE(h);
    const VoucherStamp read = h->stamp();
    const VoucherStamp writer = VoucherPosting::stampOf(id);
    EXPECT_EQ(read.voucherId, writer.voucherId);
    EXPECT_EQ(read.kind, writer.kind);
    EXPECT_EQ(read.stamp, writer.stamp);
    // The stamp read through the head must pass the writer's own check while the voucher is
    // unchanged.
    EXPECT_NO_THROW(VoucherPosting::checkLoaded(read));
    EXPECT_EQ(h->entryDate, QDate(2024, 4, 9));
    EXPECT_EQ(h->longNarration.toStdString(), "April rent");
    EXPECT_EQ(h->vchNo, 3.0);
}

}  // namespace
