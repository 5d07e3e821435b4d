// The save of a quick entry against the pending list it was spread over: a list that no longer
// matches what is stored (another window's or another program's save, a deleted receipt, an item
// gone or moved to another party) is refused with nothing written, a reopened receipt counts its
// own set-off as pending, and a set-off that does not add up to the amount is refused by the save
// as Continue refuses it.
#include "entries/QuickFixture.h"
#include "entries/QuickStore.h"
#include "entries/VoucherPosting.h"

#include <gtest/gtest.h>
#include <functional>

using namespace hv;
using namespace hv::test;

namespace {

// A case of three instalments as in the report of the double set-off (14,000 over three).
const QVector<double> kPendingInstalments{4666.67, 4666.67, 4666.66};

class QuickPendingListTest : public QuickFixture {
protected:
    static QVector<PendingRef> spread(qint64 party, double amount, qint64 caseId = 0, qint64 editing = 0) {
        QVector<PendingRef> list = QuickEntry::LvLoadRef(party, caseId, editing);
        QuickEntry::GetRectAmtCalculate(list, Amount::fromStored(amount));
        return list;
    }
    static QuickVoucher receipt(double amount, const QVector<PendingRef>& refs) {
        QuickVoucher e = cashReceipt();
        e.amount = Amount::fromStored(amount);
        e.penalty = Amount::fromStored(0);
        e.refs = refs;
        return e;
    }
    static QuickActivity activityOf(const QuickVoucher& e) {
        QuickActivity a;
        a.entryDate = e.entryDate;
        a.kind = e.kind;
        a.partyName = e.party.name;
        a.amount = e.amount;
        a.vchNo = e.vchNo;
        return a;
    }

    // What each instalment of the case has received, in paise, in instalment order; every
    // instalment's received + pending is its amount and neither is negative.
    QVector<qint64> paidOf(qint64 caseId) {
        QVector<qint64> paid;
        for (const QVariantMap& r :
             rows(db(),
                  "SELECT i.RefAmount, (SELECT TOTAL(a.RefAmount) FROM Ref a WHERE a.Method = 'Adjustment' "
                  "AND a.RefID = i.RefID) AS Paid FROM Ref i WHERE i.VoucherID = ? AND i.Method = 'New Ref' "
                  "ORDER BY i.RefNo",
                  {caseId})) {
            const qint64 amount = toPaise(r.value("RefAmount").toDouble());
            const qint64 got = toPaise(r.value("Paid").toDouble());
            const qint64 pending = amount - got;
            EXPECT_GE(got, 0);
            EXPECT_GE(pending, 0) << "an instalment set off beyond its amount";
            paid.append(got);
        }
        return paid;
    }

    struct Counts {
        qint64 vouchers, lines, refs, activity;
        bool operator==(const Counts&) const = default;
    };
    Counts counts() { return {count("Voucher"), count("Ledger"), count("Ref"), count("TimeLine")}; }

    // Saves with its activity row and expects the refusal of the pending list with the message.
    void expectListRefused(const QuickVoucher& e, const QString& message) {
        const Counts before = counts();
        try {
            QuickStore::saveWithActivity(e, activityOf(e));
            ADD_FAILURE() << "saved";
        } catch (const PendingListChanged& r) {
            EXPECT_EQ(r.message().toStdString(), message.toStdString());
        }
        EXPECT_TRUE(counts() == before) << "rows were written";
    }
};

const char kQuickListAgain[] = " Nothing was saved: check the pending list as it stands now and save again.";

// Two windows list the same pending instalments and spread the same amount over the first: the
// second save is refused, and listed again it settles the next instalment.
TEST_F(QuickPendingListTest, TheSecondOfTwoSavesFromOneListIsRefused) {
    const qint64 caseId = writeCase("New Case", "23", kRavi, kPendingInstalments);
    const QuickVoucher first = receipt(4666.67, spread(kRavi, 4666.67, caseId));
    const QuickVoucher second = receipt(4666.67, spread(kRavi, 4666.67, caseId));

    QuickStore::saveWithActivity(first, activityOf(first));
    expectListRefused(second, QString("EMI No. 1 (New Case, due 05-05-2024) was pending 4666.67 when the list was "
                                      "shown and is pending 0.00 now.") +
                                  kQuickListAgain);
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{466667, 0, 0}));

    const QuickVoucher again = receipt(4666.67, spread(kRavi, 4666.67, caseId));
    ASSERT_NO_THROW(QuickStore::saveWithActivity(again, activityOf(again)));
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{466667, 466667, 0}));
}

// The other save comes from another program: its own connection to the company file, committed
// while this one holds its list.
TEST_F(QuickPendingListTest, ASetOffCommittedByAnotherConnectionIsSeen) {
    const qint64 caseId = writeCase("New Case", "23", kRavi, kPendingInstalments);
    const QVector<qint64> items = refIdsOf(caseId);
    const QuickVoucher mine = receipt(4666.67, spread(kRavi, 4666.67, caseId));

    const QString other = QStringLiteral("QuickPendingOther");
    Db::open(other, db().databaseName());
    {
        Transaction tx(other);
        const qint64 id = nextKey(Db::get(other), "Voucher", "VoucherID");
        insertRow(other, "Voucher", {{"VoucherID", id}, {"TransactionType", "Quick Receipt"}, {"PartyID", kRavi}});
        insertRow(other, "Ref",
                  {{"RefID", items.at(0)}, {"VoucherID", id}, {"TransactionType", "Quick Receipt"},
                   {"AccountID", kRavi}, {"Method", "Adjustment"}, {"RefAmount", 4666.67}, {"DC", "C"}});
        tx.commit();
    }
    Db::close(other);

    expectListRefused(mine, QString("EMI No. 1 (New Case, due 05-05-2024) was pending 4666.67 when the list was "
                                    "shown and is pending 0.00 now.") +
                                kQuickListAgain);
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{466667, 0, 0}));
}

// Whatever changed an item the list sets off against since it was listed, nothing is written.
TEST_F(QuickPendingListTest, AnItemChangedAfterTheListWasShownRefusesTheSave) {
    struct Case {
        const char* what;
        std::function<void(qint64 caseId, qint64 earlier)> change;
        QString message;
    };
    const Case cases[] = {
        {"an earlier receipt deleted", [](qint64, qint64 earlier) { QuickStore::deleteVouchers({VoucherPosting::stampOf(earlier)}); },
         QString("EMI No. 1 (New Case, due 05-05-2024) was pending 3666.67 when the list was shown and is pending "
                 "4666.67 now.") +
             kQuickListAgain},
        {"the instalments deleted",
         [this](qint64 caseId, qint64) {
             exec(db(), "DELETE FROM Ref WHERE VoucherID = ? AND Method = 'New Ref'", {caseId});
         },
         QString("EMI No. 1 (New Case, due 05-05-2024) is no longer stored: its entry was changed or deleted after "
                 "the pending list was shown.") +
             kQuickListAgain},
        {"the instalments moved to another customer",
         [this](qint64 caseId, qint64) {
             exec(db(), "UPDATE Ref SET AccountID = ? WHERE VoucherID = ? AND Method = 'New Ref'", {kSita, caseId});
         },
         QString("EMI No. 1 (New Case, due 05-05-2024) belongs to another party than Ravi Kumar.") + kQuickListAgain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(db(), "DELETE FROM Ref");
        exec(db(), "DELETE FROM Voucher");
        exec(db(), "DELETE FROM Ledger");
        const qint64 caseId = writeCase("New Case", "23", kRavi, kPendingInstalments);
        const qint64 earlier = QuickPosting::GetSaveRecord(receipt(1000, spread(kRavi, 1000, caseId))).voucherId;
        const QuickVoucher mine = receipt(5000, spread(kRavi, 5000, caseId));
        ASSERT_EQ(mine.refs.at(0).adjusted.paise(), 366667);
        c.change(caseId, earlier);
        expectListRefused(mine, c.message);
    }
}

// A reopened receipt lists what is pending without its own set-off; saved again it is not
// refused for its own rows, but it is when another receipt has since set off against its items.
TEST_F(QuickPendingListTest, AReopenedReceiptCountsItsOwnSetOffAsPending) {
    const qint64 caseId = writeCase("New Case", "23", kRavi, kPendingInstalments);
    QuickVoucher stored = receipt(1000, spread(kRavi, 1000, caseId));
    stored.voucherId = QuickPosting::GetSaveRecord(stored).voucherId;

    std::optional<QuickStored> loaded = QuickStore::load(stored.voucherId);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->refs.size(), 1);
    EXPECT_EQ(loaded->refs.at(0).pendingText(), "4666.67");
    QuickVoucher edit = receipt(1000, loaded->refs);
    edit.voucherId = stored.voucherId;
    edit.loaded = loaded->stamp;
    ASSERT_NO_THROW(QuickStore::saveWithActivity(edit, activityOf(edit)));
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{100000, 0, 0}));

    // Reopened again; meanwhile another receipt sets 500 against the first instalment.
    loaded = QuickStore::load(stored.voucherId);
    ASSERT_TRUE(loaded);
    edit.loaded = loaded->stamp;
    edit.refs = loaded->refs;
    QuickPosting::GetSaveRecord(receipt(500, spread(kRavi, 500, caseId)));
    expectListRefused(edit, QString("EMI No. 1 (New Case, due 05-05-2024) was pending 4666.67 when the list was "
                                    "shown and is pending 4166.67 now.") +
                                kQuickListAgain);
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{150000, 0, 0}));
    // Listed again without its own rows, it goes through and replaces them.
    edit.refs = spread(kRavi, 1000, caseId, stored.voucherId);
    ASSERT_NO_THROW(QuickStore::saveWithActivity(edit, activityOf(edit)));
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{150000, 0, 0}));
    EXPECT_EQ(countOf("Ref", stored.voucherId), 1);
}

// A reopened receipt deleted elsewhere is refused as a voucher no longer stored as loaded, not as
// a list to show again, even when its items have changed meanwhile.
TEST_F(QuickPendingListTest, AReopenedReceiptDeletedElsewhereIsRefusedAsSuch) {
    const qint64 caseId = writeCase("New Case", "23", kRavi, kPendingInstalments);
    const qint64 id = QuickPosting::GetSaveRecord(receipt(1000, spread(kRavi, 1000, caseId))).voucherId;
    const std::optional<QuickStored> loaded = QuickStore::load(id);
    ASSERT_TRUE(loaded);
    QuickStore::deleteVouchers({loaded->stamp});
    QuickPosting::GetSaveRecord(receipt(300, spread(kRavi, 300, caseId)));

    QuickVoucher edit = receipt(1000, loaded->refs);
    edit.voucherId = id;
    edit.loaded = loaded->stamp;
    const Counts before = counts();
    try {
        QuickStore::saveWithActivity(edit, activityOf(edit));
        ADD_FAILURE() << "saved";
    } catch (const PendingListChanged& r) {
        ADD_FAILURE() << r.message().toStdString();
    } catch (const PostingRefused& r) {
        EXPECT_EQ(r.message(), VoucherPosting::staleText());
    }
    EXPECT_TRUE(counts() == before);
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{30000, 0, 0}));
}

// The save checks the amount against what is set off, as Continue does, whatever became of the
// frame (closed with "X", rows edited by hand).
TEST_F(QuickPendingListTest, TheSaveRefusesASetOffThatDoesNotAddUpToTheAmount) {
    const qint64 caseId = writeCase("New Case", "23", kRavi, {1995, 2000, 2000});
    struct Case {
        const char* what;
        double amount;
        std::function<void(QVector<PendingRef>&)> edit;
        QString message;
    };
    const Case cases[] = {
        {"amount above all that is pending", 99999999.99, [](QVector<PendingRef>&) {},
         "Amount cab be adjusted upto 99999999.99 Only\n\nThe Adj. Amt. column adds up to 5995.00, not the amount "
         "99999999.99; the list has 5995.00 pending in all."},
        {"a row lowered by hand", 3000, [](QVector<PendingRef>& r) { QuickEntry::setAdjusted(r, 0, Amount::fromStored(500)); },
         "Amount cab be adjusted upto 3000 Only\n\nThe Adj. Amt. column adds up to 1505.00, not the amount 3000.00."},
        {"a row raised by hand", 3000, [](QVector<PendingRef>& r) { QuickEntry::setAdjusted(r, 2, Amount::fromStored(700)); },
         "Amount cab be adjusted upto 3000 Only\n\nThe Adj. Amt. column adds up to 3700.00, not the amount 3000.00."},
    };
    const Counts before = counts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuickVoucher e = receipt(c.amount, spread(kRavi, c.amount, caseId));
        c.edit(e.refs);
        // The refusal of Continue, word for word.
        ASSERT_EQ(QuickEntry::continueRefusal(e.refs, e.amount).value_or(QString()), c.message);
        try {
            QuickStore::saveWithActivity(e, activityOf(e));
            ADD_FAILURE() << "saved";
        } catch (const SpreadRefused& r) {
            EXPECT_EQ(r.message(), c.message);
        }
        EXPECT_TRUE(counts() == before) << "rows were written";
    }
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{0, 0, 0}));

    // A minus row that makes the rows add up to the amount writes no set-off of its own: the
    // others would set off more than was received, so the save refuses it.
    QuickVoucher minus = receipt(3000, spread(kRavi, 3000, caseId));
    QuickEntry::setAdjusted(minus.refs, 1, Amount::fromStored(1505));
    QuickEntry::setAdjusted(minus.refs, 2, Amount::fromStored(-500));
    try {
        QuickStore::saveWithActivity(minus, activityOf(minus));
        ADD_FAILURE() << "saved";
    } catch (const SpreadRefused& r) {
        EXPECT_EQ(r.message(), negativeAmountRefusal("Adj. Amt.", "-500"));
    }
    EXPECT_TRUE(counts() == before) << "rows were written";
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{0, 0, 0}));

    // The amount the rows carry is saved.
    const QuickVoucher whole = receipt(5995, spread(kRavi, 5995, caseId));
    ASSERT_NO_THROW(QuickPosting::GetSaveRecord(whole));
    EXPECT_EQ(paidOf(caseId), (QVector<qint64>{199500, 200000, 200000}));
}

}  // namespace
