// The quick entry's receipt numbers, case lookup, pending list, spread, totals and amount reading.
#include "entries/QuickEntry.h"
#include "entries/VoucherPosting.h"
#include "entries/QuickFixture.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class QuickEntryTest : public QuickFixture {
protected:
    void setModes(const QVariant& payment, const QVariant& receipt) {
        exec(db(), "UPDATE VoucherNumbering SET Payment = ?, Receipt = ?", {payment, receipt});
    }
    static Amount rs(double rupees) { return Amount::fromStored(rupees); }
    static QVector<PendingRef> pendingOf(const QVector<double>& amounts) {
        QVector<PendingRef> rows;
        for (double a : amounts) {
            PendingRef r;
            r.pending = rs(a);
            rows.append(r);
        }
        return rows;
    }
};

// ---- numbering ----

TEST_F(QuickEntryTest, ModeIsTheColumnOfTheKindReadWhenAsked) {
    setModes("Manual", "Automatic");
    EXPECT_EQ(QuickEntry::numberingMode("Quick Payment").value_or("?"), "Manual");
    EXPECT_EQ(QuickEntry::numberingMode("Quick Receipt").value_or("?"), "Automatic");
    // The simple kinds read no column: the window keeps the mode it had.
    EXPECT_FALSE(QuickEntry::numberingMode("Simple Receipt").has_value());
    EXPECT_FALSE(QuickEntry::numberingMode("Simple Payment").has_value());
    // A change of the table is seen at the next reading, nothing is kept from before.
    setModes("Automatic", QVariant());
    EXPECT_EQ(QuickEntry::numberingMode("Quick Payment").value_or("?"), "Automatic");
    EXPECT_EQ(QuickEntry::numberingMode("Quick Receipt").value_or("?"), "");
}

TEST_F(QuickEntryTest, ProposalFollowsTheModeOfTheKind) {
    // receipts: 1, 2, 10 (old) and then 7 created last; payments numbered apart
    writeVoucher(1, "Quick Receipt", 1);
    writeVoucher(2, "Quick Receipt", 2);
    writeVoucher(3, "Quick Receipt", 10);
    writeVoucher(4, "Quick Payment", 40);
    writeVoucher(5, "Quick Receipt", 7);
    writeVoucher(6, "Journal", 99);
    struct Case {
        const char* kind;
        const char* mode;
        const char* expected;
    };
    const Case cases[] = {
        {"Quick Receipt", "Automatic", "11"},  // highest number, compared as numbers
        {"Quick Receipt", "Manual", "8"},      // the latest voucher's number
        {"Quick Receipt", "", "8"},
        {"Quick Receipt", "automatic", "8"},   // only the exact word acts
        {"Quick Payment", "Automatic", "41"},
        {"Quick Payment", "Daily", "41"},
        {"Simple Receipt", "Automatic", "1"},  // a kind without vouchers
        {"Simple Receipt", "Manual", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.mode);
        EXPECT_EQ(QuickEntry::proposeVchNo(c.kind, c.mode), c.expected);
    }
}

TEST_F(QuickEntryTest, ProposalAfterAVoucherWithoutNumberIsOne) {
    insertRow(db(), "Voucher", {{"VoucherID", 1}, {"TransactionType", "Quick Receipt"}});
    EXPECT_EQ(QuickEntry::proposeVchNo("Quick Receipt", "Manual"), "1");
    EXPECT_EQ(QuickEntry::proposeVchNo("Quick Receipt", "Automatic"), "1");
}

TEST_F(QuickEntryTest, DuplicateNumberIsRefusedOnlyForANewEntryOfTheSameKind) {
    writeVoucher(1, "Quick Receipt", 5);
    writeVoucher(2, "Quick Payment", 9);
    struct Case {
        const char* kind;
        const char* typed;
        bool newEntry;
        bool mayStand;
    };
    const Case cases[] = {
        {"Quick Receipt", "5", true, false},
        {"Quick Receipt", " 5 ", true, false},
        {"Quick Receipt", "005", true, false},   // stored as 5
        {"Quick Receipt", "5", false, true},     // "Updat&e": no check
        {"Quick Receipt", "9", true, true},      // a payment's number
        {"Quick Payment", "5", true, true},      // a receipt's number
        {"Quick Payment", "9", true, false},
        {"Quick Receipt", "6", true, true},
        {"Quick Receipt", "", true, true},
        {"Quick Receipt", "5'", true, true},     // bound, no pattern, no broken query
        {"Quick Receipt", "%", true, true},
        {"Quick Receipt", "*", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " [" + c.typed + "]");
        EXPECT_EQ(QuickEntry::alreadyrecno(c.kind, c.typed, c.newEntry), c.mayStand);
    }
    // The refusal names the voucher that has the number (the first saved of two), read as the check reads it.
    writeVoucher(3, "Quick Receipt", 5);
    exec(db(), "UPDATE Voucher SET PartyName = 'Ramesh Patil', EntryDate = '2024-06-12', TotalAmount = 1250.5 "
               "WHERE VoucherID = 1");
    EXPECT_EQ(QuickEntry::receiptNoTakenText("Quick Receipt", "005"),
              "Reciept No. Already Exits\r\n\r\nParty Name : Ramesh Patil\r\nDate : 12-06-2024\r\nAmount : 1250.50");
    EXPECT_EQ(QuickEntry::receiptNoTakenText("Quick Receipt", "6"), "Reciept No. Already Exits");
}

// ---- the case ----

// A re-loan carries the number of the settled case it renews: the number finds the one case of
// it still open, the re-loan.
TEST_F(QuickEntryTest, CaseIsTheOpenCaseOfItsNumber) {
    const qint64 first = writeCase("New Case", "23", kRavi, {1000});
    const qint64 reloan = writeCase("New Case", "23", kSita, {1000});
    const qint64 old = writeCase("Old Case", "O'7", kSita, {500});
    insertRow(db(), "Voucher", {{"VoucherID", 90}, {"TransactionType", "Quick Receipt"}, {"PurchaseBillNo", "55"}});
    ASSERT_LT(first, reloan);
    insertRow(db(), "Ref",
              {{"RefID", scalar(db(), "SELECT RefID FROM Ref WHERE VoucherID = ?", {first})}, {"VoucherID", 90},
               {"Method", "Adjustment"}, {"RefAmount", 1000}, {"AccountID", kRavi}, {"DC", "C"}});

    const std::optional<QuickCase> c = QuickEntry::GETCaseNoRecord("23");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->voucherId, reloan);
    EXPECT_EQ(c->partyName, "Sita Devi");
    EXPECT_EQ(c->kind, "New Case");

    const std::optional<QuickCase> o = QuickEntry::GETCaseNoRecord("O'7");
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->voucherId, old);
    EXPECT_EQ(o->kind, "Old Case");

    EXPECT_FALSE(QuickEntry::GETCaseNoRecord("55").has_value());  // a receipt's number is no case
    EXPECT_FALSE(QuickEntry::GETCaseNoRecord("24").has_value());
    EXPECT_EQ(QuickEntry::caseNotFoundText(), "No Found Case No. in Record\rPls Enter Valid Case No.");
}

// A case number stands on an entry only as the number of the case its set-offs pay; with nothing
// set off, only when it is not another party's case alone.
TEST_F(QuickEntryTest, ACaseNumberMustBeTheCaseTheSetOffsPay) {
    const qint64 c12 = writeCase("New Case", "12", kRavi, {400, 400});
    const qint64 c15 = writeCase("Old Case", "15", kRavi, {600});
    writeCase("New Case", "30", kSita, {999});
    // An instalment of Ravi's case 9 carried from the year before, and an item of no case.
    insertRow(db(), "Ref",
              {{"RefID", nextKey(db(), "Ref", "RefID")}, {"RefNo", 2}, {"VoucherID", 0}, {"TransactionType", "New Case"},
               {"OT1", "9"}, {"AccountID", kRavi}, {"AccountName", "Ravi Kumar"}, {"Method", "New Ref"},
               {"RefAmount", 300}});
    insertRow(db(), "Ref",
              {{"RefID", nextKey(db(), "Ref", "RefID")}, {"VoucherID", 0}, {"TransactionType", "Account"},
               {"AccountID", kRavi}, {"Method", "New Ref"}, {"RefAmount", 250}});
    const auto spread = [](QVector<PendingRef> rows, double amount) {
        QuickEntry::GetRectAmtCalculate(rows, rs(amount));
        return rows;
    };
    const QVector<PendingRef> of12 = spread(QuickEntry::LvLoadRef(kRavi, c12), 600);
    const QVector<PendingRef> of15 = spread(QuickEntry::LvLoadRef(kRavi, c15), 600);
    const QVector<PendingRef> of9 = spread(QuickEntry::LvLoadRef(kRavi, 0, 0, "9"), 300);
    const QVector<PendingRef> ofAll = spread(QuickEntry::LvLoadRef(kRavi), 950);
    const QString again = " Nothing was saved: press Enter in Case No. to take that case's party and instalments, or "
                          "empty Case No. to save the entry without a case number.";
    struct Case {
        const char* caseNo;
        qint64 party;
        const char* partyName;
        QVector<PendingRef> refs;
        QString refusal;  // empty: the number stands
    };
    const Case cases[] = {
        {"", kRavi, "Ravi Kumar", ofAll, ""},
        {"15", kRavi, "Ravi Kumar", of15, ""},
        {"9", kRavi, "Ravi Kumar", of9, ""},
        {"15", kRavi, "Ravi Kumar", of12,
         "Case No. 15 is not the case this entry pays: its amount is set against Case No. 12 (EMI No. 1, 2)." + again},
        {"12", kRavi, "Ravi Kumar", ofAll,
         "Case No. 12 is not the case this entry pays: its amount is set against items of no case (Account), Case No. 9 "
         "(EMI No. 2) and Case No. 12 (EMI No. 1)." +
             again},
        // Nothing set off: the party's own case, a number of no case, another party's case.
        {"15", kRavi, "Ravi Kumar", {}, ""},
        {"77", kRavi, "Ravi Kumar", {}, ""},
        {"30", kRavi, "Ravi Kumar", {},
         "Case No. 30 is a case of Sita Devi, not of Ravi Kumar: the entry would carry the number of a case it does not "
         "pay." + again},
        {"9", kSita, "Sita Devi", {},
         "Case No. 9 is a case of Ravi Kumar, not of Sita Devi: the entry would carry the number of a case it does not "
         "pay." + again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caseNo) + " " + c.partyName);
        EXPECT_EQ(QuickEntry::caseNoRefusal(c.caseNo, c.party, c.partyName, c.refs).value_or(""), c.refusal);
    }
}

// ---- the pending list ----

TEST_F(QuickEntryTest, PendingItemsComeCaseByCaseInInstalmentOrder) {
    const qint64 older = writeCase("New Case", "23", kRavi, {1500, 1500, 1500});
    const qint64 newer = writeCase("Old Case", "7", kRavi, {700, 0, 800});  // an instalment received in full
    writeCase("New Case", "30", kSita, {999});                              // another party's case
    // A draw due written with no number and no date, on a voucher below the cases.
    insertRow(db(), "Ref",
              {{"RefID", nextKey(db(), "Ref", "RefID")},
               {"VoucherID", 0},
               {"TransactionType", "Account"},
               {"AccountID", kRavi},
               {"Method", "New Ref"},
               {"RefAmount", 250}});
    // Instalment 2 of the older case stored before instalment 1: the list still goes by number.
    exec(db(), "UPDATE Ref SET RefNo = 3 - RefNo WHERE VoucherID = ? AND RefNo IN (1, 2)", {older});

    const QVector<qint64> olderIds = refIdsOf(older);
    const QVector<qint64> newerIds = refIdsOf(newer);
    writeAdjustment(olderIds.at(2), 500, kRavi, 1500);   // settled in full: left out
    writeAdjustment(olderIds.at(1), 501, kRavi, 400.5);  // part paid
    writeAdjustment(newerIds.at(1), 502, kRavi, 100);    // set off beyond its amount, paid ahead: left out

    const QVector<PendingRef> all = QuickEntry::LvLoadRef(kRavi);
    struct Expected {
        const char* refNo;
        const char* date;
        const char* entry;
        const char* pending;
        qint64 voucher;
    };
    const Expected expected[] = {
        {"", "", "Account", "250.00", 0},
        {"1", "05-06-2024", "New Case", "1500.00", older},  // by number, not by date or by row
        {"2", "05-05-2024", "New Case", "1099.50", older},
        {"1", "05-05-2024", "Old Case", "700.00", newer},
        {"3", "05-07-2024", "Old Case", "800.00", newer},
    };
    ASSERT_EQ(all.size(), 5);
    for (int i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all.at(i).refNoText(), expected[i].refNo);
        EXPECT_EQ(all.at(i).dueDateText(), expected[i].date);
        EXPECT_EQ(all.at(i).entry, expected[i].entry);
        EXPECT_EQ(all.at(i).pendingText(), expected[i].pending);
        EXPECT_EQ(all.at(i).itemVoucherId, expected[i].voucher);
        EXPECT_EQ(all.at(i).adjustedText(), "0.00");
        EXPECT_EQ(all.at(i).balanceText(), expected[i].pending);
    }

    // One case only: the case id is passed for this load.
    const QVector<PendingRef> one = QuickEntry::LvLoadRef(kRavi, newer);
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one.at(0).refId, newerIds.at(0));
    // And the next load without a case lists every case again.
    EXPECT_EQ(QuickEntry::LvLoadRef(kRavi).size(), 5);

    // An entry being edited does not count its own set-off.
    const QVector<PendingRef> editing = QuickEntry::LvLoadRef(kRavi, older, 500);
    ASSERT_EQ(editing.size(), 3);
    EXPECT_EQ(editing.at(2).pendingText(), "1500.00");
    EXPECT_EQ(editing.at(1).pendingText(), "1099.50");
    EXPECT_EQ(QuickEntry::GetRefPending(olderIds.at(1), rs(1500)), rs(1099.5));
    EXPECT_EQ(QuickEntry::GetRefPending(olderIds.at(1), rs(1500), 501), rs(1500));

    EXPECT_TRUE(QuickEntry::partyHasRefs(kRavi));
    EXPECT_FALSE(QuickEntry::partyHasRefs(kAgentAc));
}

TEST_F(QuickEntryTest, SettledItemsLeaveAnEmptyList) {
    const qint64 c = writeCase("New Case", "23", kRavi, {1000, 0.004});  // the second reads 0.00
    writeAdjustment(refIdsOf(c).at(0), 600, kRavi, 1000);
    EXPECT_TRUE(QuickEntry::LvLoadRef(kRavi).isEmpty());
    EXPECT_TRUE(QuickEntry::partyHasRefs(kRavi));
}

// The list reads each listed item's own set-off rows by its key; what it shows is what the whole
// working of the party's items (itemSettledSql) gives, for any case and any entry left out, and a
// list holding a draw due is worked out whole.
TEST_F(QuickEntryTest, ItemsReadByTheirKeysShowWhatTheWholeWorkingGives) {
    const qint64 first = writeCase("New Case", "41", kRavi, {1000, 1000, 1000});
    const qint64 second = writeCase("Old Case", "42", kRavi, {500, 500});
    writeCase("New Case", "43", kSita, {700});
    const QVector<qint64> a = refIdsOf(first);
    const QVector<qint64> b = refIdsOf(second);
    writeAdjustment(a.at(0), 600, kRavi, 400);
    writeAdjustment(a.at(0), 601, kRavi, 100.25);
    writeAdjustment(a.at(1), 602, kRavi, 1000);  // settled: left out
    writeAdjustment(a.at(2), 603, kRavi, 1200);  // beyond its amount, paid ahead: left out
    writeAdjustment(b.at(1), 604, kSita, 50.5);  // set off under another account, by the item's key
    // A draw receipt's share under an instalment's key is no set-off of that instalment.
    insertRow(db(), "Ref", {{"RefID", b.at(0)}, {"VoucherID", 605}, {"TransactionType", "Draw Receipt"},
                            {"AccountID", kRavi}, {"Method", "Adjustment"}, {"RefAmount", 200}});

    const auto whole = [this](qint64 caseId, qint64 excluded) {
        QVariantList params;
        const QString settled = itemSettledSql("Ref", excluded, params, kRavi);
        params << kRavi;
        QString sql = "SELECT r.RefID, r.RefAmount, s.settled FROM Ref r LEFT JOIN " + settled +
                      " s ON s.rid = r.rowid WHERE r.AccountID = ? AND r.Method = 'New Ref'";
        if (caseId != 0) {
            sql += " AND r.VoucherID = ?";
            params << caseId;
        }
        QStringList out;
        for (const QVariantMap& r : rows(db(), sql + " ORDER BY r.VoucherID, r.RefNo, r.rowid", params)) {
            const Amount pending = Amount::fromStored(r.value("RefAmount")) - Amount::fromStored(r.value("settled"));
            if (pending.sign() > 0)
                out << QString::number(r.value("RefID").toLongLong()) + "/" + pending.format00();
        }
        return out;
    };
    const auto listed = [](qint64 caseId, qint64 excluded) {
        QStringList out;
        for (const PendingRef& r : QuickEntry::LvLoadRef(kRavi, caseId, excluded))
            out << QString::number(r.refId) + "/" + r.pendingText();
        return out;
    };
    const struct {
        qint64 caseId, excluded;
        int rows;
    } loads[] = {{0, 0, 3}, {first, 0, 1}, {second, 0, 2}, {first, 602, 2}, {first, 600, 1}, {first, 603, 2}, {0, 604, 3}};
    for (const auto& l : loads) {
        SCOPED_TRACE(QString("case %1 without %2").arg(l.caseId).arg(l.excluded).toStdString());
        EXPECT_EQ(listed(l.caseId, l.excluded), whole(l.caseId, l.excluded));
        EXPECT_EQ(listed(l.caseId, l.excluded).size(), l.rows);
    }
    EXPECT_EQ(listed(first, 0), QStringList({QString::number(a.at(0)) + "/499.75"}));
    EXPECT_EQ(listed(first, 603), QStringList({QString::number(a.at(0)) + "/499.75", QString::number(a.at(2)) + "/1000.00"}));
    EXPECT_EQ(listed(second, 0), QStringList({QString::number(b.at(0)) + "/500.00", QString::number(b.at(1)) + "/449.50"}));

    // A draw due of the party, and a draw receipt paid on its number: the due shows what is left.
    insertRow(db(), "Ref", {{"RefID", nextKey(db(), "Ref", "RefID")}, {"VoucherID", 700}, {"TransactionType", "Draw Month"},
                            {"AccountID", kRavi}, {"Method", "New Ref"}, {"RefAmount", 300}, {"DrawNo", 5},
                            {"EntryDate", "2024-05-01"}});
    insertRow(db(), "Ref", {{"RefID", nextKey(db(), "Ref", "RefID")}, {"VoucherID", 701}, {"TransactionType", "Draw Receipt"},
                            {"AccountID", kRavi}, {"Method", "Adjustment"}, {"RefAmount", 120}, {"DrawNo", 5}});
    EXPECT_EQ(listed(0, 0), whole(0, 0));
    EXPECT_TRUE(listed(0, 0).contains(QString::number(nextKey(db(), "Ref", "RefID") - 2) + "/180.00"));
    EXPECT_EQ(listed(first, 0), whole(first, 0));
}

struct SpreadCase {
    const char* what;
    QVector<double> pending;
    double amount;
    QVector<const char*> adjusted;
    QVector<const char*> balance;
    const char* totals[3];
    bool continueAccepts;
};

TEST_F(QuickEntryTest, AmountIsSpreadInListOrder) {
    const SpreadCase cases[] = {
        {"part of the second",
         {1500, 1500, 1500},
         2000,
         {"1500.00", "500.00", "0.00"},
         {"0.00", "1000.00", "1500.00"},
         {"4500.00", "2000.00", "2500.00"},
         true},
        {"all pending",
         {1500, 1500, 1500},
         4500,
         {"1500.00", "1500.00", "1500.00"},
         {"0.00", "0.00", "0.00"},
         {"4500.00", "4500.00", "0.00"},
         true},
        {"over-payment: the excess stays unassigned",
         {1500, 1500, 1500},
         5000,
         {"1500.00", "1500.00", "1500.00"},
         {"0.00", "0.00", "0.00"},
         {"4500.00", "4500.00", "0.00"},
         false},
        {"below the first", {1500, 1500}, 100.25, {"100.25", "0.00"}, {"1399.75", "1500.00"}, {"3000.00", "100.25", "2899.75"}, true},
        {"zero", {1500, 1500}, 0, {"0.00", "0.00"}, {"1500.00", "1500.00"}, {"3000.00", "0.00", "3000.00"}, true},
        {"a row paid ahead takes no share",
         {-100, 500, 500},
         800,
         {"0.00", "500.00", "300.00"},
         {"-100.00", "0.00", "200.00"},
         {"900.00", "800.00", "100.00"},
         true},
        {"decimals that do not add up in binary",
         {0.1, 0.2},
         0.3,
         {"0.10", "0.20"},
         {"0.00", "0.00"},
         {"0.30", "0.30", "0.00"},
         true},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.what);
        QVector<PendingRef> rows = pendingOf(c.pending);
        // The amount as the box holds it.
        const std::optional<Amount> typed = Amount::fromTyped(plainNumber(c.amount));
        ASSERT_TRUE(typed.has_value());
        QuickEntry::GetRectAmtCalculate(rows, *typed);
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows.at(i).adjustedText(), c.adjusted.at(i));
            EXPECT_EQ(rows.at(i).balanceText(), c.balance.at(i));
        }
        const RefTotals t = QuickEntry::GridTotAmt(rows);
        EXPECT_EQ(t.billText(), c.totals[0]);
        EXPECT_EQ(t.adjustedText(), c.totals[1]);
        EXPECT_EQ(t.balanceText(), c.totals[2]);
        const std::optional<QString> refusal = QuickEntry::continueRefusal(rows, *typed);
        EXPECT_EQ(!refusal.has_value(), c.continueAccepts);
    }
}

TEST_F(QuickEntryTest, ContinueRefusesWhatCannotBeSetOff) {
    QVector<PendingRef> rows = pendingOf({1500, 1500, 1500});
    QuickEntry::GetRectAmtCalculate(rows, rs(5000));
    // The figures that differ follow the window's own words, and what the list holds in all when the
    // amount is more than that.
    EXPECT_EQ(QuickEntry::continueRefusal(rows, rs(5000)).value_or(""),
              "Amount cab be adjusted upto 5000 Only\n\nThe Adj. Amt. column adds up to 4500.00, not the amount 5000.00; "
              "the list has 4500.00 pending in all.");
    EXPECT_EQ(QuickEntry::continueRefusal(rows, rs(150000)).value_or(""),
              "Amount cab be adjusted upto 150000 Only\n\nThe Adj. Amt. column adds up to 4500.00, not the amount "
              "150000.00; the list has 4500.00 pending in all.");
    EXPECT_EQ(QuickEntry::continueRefusal(rows, rs(4000)).value_or(""),
              "Amount cab be adjusted upto 4000 Only\n\nThe Adj. Amt. column adds up to 4500.00, not the amount 4000.00.");
    QVector<PendingRef> one = pendingOf({100.56});
    QuickEntry::GetRectAmtCalculate(one, rs(100.56));
    EXPECT_FALSE(QuickEntry::continueRefusal(one, *Amount::fromTyped("100.560")).has_value());
    EXPECT_EQ(QuickEntry::continueTitle(), "Against This Bill");
}

TEST_F(QuickEntryTest, HandEditsHaveNoBound) {
    QVector<PendingRef> rows = pendingOf({1500, 1500, 1500});
    QuickEntry::GetRectAmtCalculate(rows, rs(2000));
    QuickEntry::setAdjusted(rows, 1, rs(1800));  // above the pending
    QuickEntry::setAdjusted(rows, 2, rs(-200));  // negative
    QuickEntry::setAdjusted(rows, 7, rs(1));     // no such row: nothing
    EXPECT_EQ(rows.at(1).balanceText(), "-300.00");
    EXPECT_EQ(rows.at(2).balanceText(), "1700.00");
    const RefTotals t = QuickEntry::GridTotAmt(rows);
    EXPECT_EQ(t.adjustedText(), "3100.00");
    EXPECT_EQ(t.balanceText(), "1400.00");
    EXPECT_FALSE(QuickEntry::continueRefusal(rows, rs(3100)).has_value());
    EXPECT_TRUE(QuickEntry::continueRefusal(rows, rs(2000)).has_value());
}

// ---- amounts ----

TEST_F(QuickEntryTest, TypedAmountsAreReadByTheAmountRule) {
    struct Case {
        const char* amount;
        const char* penalty;
        double expectedAmount;
        double expectedPenalty;
        QString refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"1,50,000", "", 150000, 0, {}},
        {"150,000.50", "1,000", 150000.5, 1000, {}},
        {"-500", "0", 0, 0, QuickEntry::negativeAmountText()},
        {" 1000 ", "50", 1000, 50, {}},
        {"0", "", 0, 0, "Amount can not be zero"},
        {"0.00", "50", 0, 0, "Amount can not be zero"},
        {"", "", 0, 0, "Amount can not be zero"},
        {"0.004", "", 0, 0, amountRefusal("Total Amount", "0.004")},  // a part of a paisa, not zero
        {"100.555", "", 0, 0, amountRefusal("Total Amount", "100.555")},
        {"100.550", "0.500", 100.55, 0.5, {}},
        {"1000", "2.505", 0, 0, amountRefusal("Plenty", "2.505")},
        {"12A", "", 0, 0, amountRefusal("Total Amount", "12A")},
        {"1,5", "", 0, 0, amountRefusal("Total Amount", "1,5")},
        {"abc", "", 0, 0, amountRefusal("Total Amount", "abc")},
        {"1000", "5x", 0, 0, amountRefusal("Plenty", "5x")},
        {"1000", "-5", 0, 0, QuickEntry::negativePenaltyText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " + " + c.penalty);
        try {
            const QuickAmounts a = QuickEntry::readAmounts(c.amount, c.penalty);
            EXPECT_TRUE(c.refusal.isEmpty()) << "accepted";
            EXPECT_EQ(a.amount, rs(c.expectedAmount));
            EXPECT_EQ(a.penalty, rs(c.expectedPenalty));
            EXPECT_EQ(a.payment(), rs(c.expectedAmount + c.expectedPenalty));
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message().toStdString(), c.refusal.toStdString());
        }
    }
    EXPECT_EQ(QuickEntry::paymentAmountText("1,000", "50"), "1050");
    EXPECT_EQ(QuickEntry::paymentAmountText("1000.5", ""), "1000.5");
    EXPECT_EQ(QuickEntry::paymentAmountText("12", "5"), "17");
    EXPECT_EQ(QuickEntry::paymentAmountText("12A", "5"), "5");  // still being typed
}

}  // namespace
