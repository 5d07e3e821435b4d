// The draw receipt's spread and posting, its number, its lists, and the scheme over a season.
#include "app/TypedDate.h"
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "draws/DrawsFixture.h"
#include "entries/VoucherPosting.h"
#include "platform/Format.h"

namespace hv::test {
namespace {

// These tests check how a received amount is divided over a member's draw numbers and what saving
// it writes. receipt() gives an input without shares and spread() adds the equal division, which a
// test may alter by hand before handing it to saveDrawReceipt. The save either writes voucher,
// ledger and set-off rows together or throws PostingRefused, or its row-naming kind
// DrawSharesRefused, and leaves the tables as they were. Other tests cover the proposed number,
// the search lists, typed dates and a whole season of postings. Amounts are compared in paise or
// as text wherever a rounding difference could hide an error.
class DrawReceiptTest : public DrawsFixture {
protected:
    DrawReceiptInput receipt(const QString& member, double amount, const QString& no = "1") {
        DrawReceiptInput in;
        in.date = QDate(2024, 6, 5);
        in.vchNoText = no;
        in.memberName = member;
        in.cashName = "Cash";
        in.amount = Amount::fromStored(amount);
        return in;
    }
    // The input with the spread made as the window makes it on Enter in the amount.
    DrawReceiptInput spread(const QString& member, qint64 memberId, double amount, const QString& no = "1") {
        // The shares come from the numbers active now. A number closed or added after this call
        // does not change the input already made, which some tests rely on.
        DrawReceiptInput in = receipt(member, amount, no);
        in.shares = activeDrawsOf(memberId);
        spreadEqually(in.shares, in.amount);
        in.spreadMemberId = memberId;
        in.spreadFor = in.amount;
        return in;
    }
};

TEST_F(DrawReceiptTest, EqualSpreadPutsTheRemainderPaiseOnTheFirstRows) {
    for (double d : {1, 2, 3})
        addMembership(kDrRavi, d, 50);
    // One month of dues: 50 stands on each number.
    postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    // 10000 paise over three rows give 3333 each with 1 left over, which goes to the first row:
    // 33.34, 33.33, 33.33. Against the 50 standing on each number, that leaves 16.66, 16.67 and
    // 16.67.
    const DrawReceiptInput in = spread("Ravi Kumar", kDrRavi, 100);
    QStringList shares, balances;
    for (const DrawShare& s : in.shares) {
        shares << format00(s.share.toDouble());
        balances << format00(s.balance().toDouble());
    }
    EXPECT_EQ(shares, (QStringList{"33.34", "33.33", "33.33"}));
    EXPECT_EQ(balances, (QStringList{"16.66", "16.67", "16.67"}));
    const DrawShareTotals t = drawShareTotals(in.shares);
    EXPECT_EQ(format00(t.monthly.toDouble()), "150.00");
    EXPECT_EQ(format00(t.shares.toDouble()), "100.00");
    EXPECT_EQ(format00(t.balances.toDouble()), "50.00");

    const qint64 id = saveDrawReceipt(in);
    // In a set-off row RefAmount and ON1 hold the share, ON2 the 50 that stood on the number and
    // ON4 what is left of it: 50 - 33.33 = 16.67.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND RefAmount = 33.33 AND Method = 'Adjustment' "
                    "AND DC = 'C' AND ON1 = 33.33 AND ON2 = 50 AND ON4 = 16.67",
                    {id}),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND RefAmount = 33.34 AND Method = 'Adjustment' "
                    "AND DC = 'C' AND ON1 = 33.34 AND ON2 = 50 AND ON4 = 16.66 AND DrawNo = 1",
                    {id}),
              1);
    // Each share gets a RefID of its own, though all three belong to one voucher.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RefID) FROM Ref WHERE VoucherID = ?", {id}), 3);
    EXPECT_DOUBLE_EQ(sum("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?", {id}), 100);
    // The ledger gets the whole amount on two rows, one for each side, and is not divided by draw
    // number.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND Amount = 100", {id}), 2);
    EXPECT_EQ(imbalance(id), 0);
}

TEST_F(DrawReceiptTest, SharesMustAddUpToTheAmountReceived) {
    addMembership(kDrRavi, 1, 100);
    addMembership(kDrRavi, 2, 100);
    addMembership(kDrRavi, 3, 100);
    struct Case {
        const char* what;
        double shares[3];
        bool saved;
    };
    // A set of shares is good only when it adds up to 100 to the paisa and holds no negative
    // share. The case 150, -50, 0 adds up to 100 and is still refused, while 100, 0, 0 is accepted
    // because shares may be moved freely between the draws.
    const Case cases[] = {
        {"over-typed", {999999999.99, 33.33, 33.33}, false},
        {"short", {50, 0, 0}, false},
        {"two paise over", {33.35, 33.34, 33.33}, false},
        {"a paisa short", {33.33, 33.33, 33.33}, false},
        {"a paisa over", {33.34, 33.34, 33.33}, false},
        {"negative", {150, -50, 0}, false},
        {"the equal spread", {33.34, 33.33, 33.33}, true},
        {"moved between draws", {100, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // The number is taken from the voucher count, so it stays free: a refused case writes no
        // voucher and the next case uses the same number again.
        DrawReceiptInput in = spread("Ravi Kumar", kDrRavi, 100, QString::number(count("SELECT COUNT(*) FROM Voucher") + 1));
        // Member and amount are left as the spread was made for them. Changing either would make
        // the save spread anew and lose the shares set here.
        for (int i = 0; i < 3; ++i)
            in.shares[i].share = Amount::fromStored(c.shares[i]);
        const int before = count("SELECT COUNT(*) FROM Voucher");
        try {
            const qint64 id = saveDrawReceipt(in);
            EXPECT_TRUE(c.saved) << c.what;
            // The stored sum is compared in whole paise, 100.00 being 10000, so the binary
            // fractions of the REAL column do not matter.
            EXPECT_EQ(qRound64(sum("SELECT SUM(RefAmount) FROM Ref WHERE VoucherID = ?", {id}) * 100), 10000) << c.what;
        } catch (const PostingRefused& e) {
            EXPECT_FALSE(c.saved) << c.what << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Adj. Amt.")) << e.message().toStdString();
            EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), before) << c.what;
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE RefAmount > 100"), 0);
}

// On a long list too the shares settle the amount to the paisa: rows holding no share leave
// nothing over, and the spread of rounded shares (a few paise short) is refused.
TEST_F(DrawReceiptTest, SharesOfALongListSettleTheAmountToThePaisa) {
    for (int drawNo = 1; drawNo <= 26; ++drawNo)
        addMembership(kDrRavi, drawNo, 100);
    struct Case {
        const char* what;
        QVector<double> shares;  // from the first row on; the rows after them hold no share
        bool saved;
    };
    const QVector<double> roundedShares(26, 38.46);  // 999.96: four paise short
    // 100000 paise over 26 rows give 3846 each with 4 left over, so the first four rows get 38.47:
    // 4 x 38.47 + 22 x 38.46 = 153.88 + 846.12 = 1000.00.
    const QVector<double> equalSpread = QVector<double>(4, 38.47) << QVector<double>(22, 38.46);
    const Case cases[] = {
        {"13 paise short on one row", {999.87}, false},
        {"one paisa short on one row", {999.99}, false},
        {"two paise short on two rows", {500, 499.98}, false},
        {"13 paise short on 25 rows", QVector<double>(24, 38.46) << 76.83, false},
        {"one paisa short on two rows", {500, 499.99}, false},
        {"every share rounded alike", roundedShares, false},
        {"the equal spread", equalSpread, true},
        {"the whole amount on one row", {1000}, true},
    };
    for (const Case& c : cases) {
        DrawReceiptInput in = spread("Ravi Kumar", kDrRavi, 1000, QString::number(count("SELECT COUNT(*) FROM Voucher") + 1));
        ASSERT_EQ(in.shares.size(), 26);
        // Rows beyond the case's own list are set to an empty amount. Otherwise they would keep
        // their part of the equal spread and the sum would not be the one the case describes.
        for (int i = 0; i < in.shares.size(); ++i)
            in.shares[i].share = i < c.shares.size() ? Amount::fromStored(c.shares[i]) : Amount();
        const int before = count("SELECT COUNT(*) FROM Voucher");
        try {
            saveDrawReceipt(in);
            EXPECT_TRUE(c.saved) << c.what;
        } catch (const DrawSharesRefused& e) {
            EXPECT_FALSE(c.saved) << c.what << ": " << e.message().toStdString();
            // The sum belongs to no single row, so the refusal carries -1 in place of a row index.
            EXPECT_EQ(e.row(), -1) << c.what;
            EXPECT_TRUE(e.message().contains("the amount received is 1000")) << e.message().toStdString();
            EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), before) << c.what;
        }
    }
}

// A refusal of one row names its place in the spread, for the window to show it.
TEST_F(DrawReceiptTest, ARefusedShareNamesItsRow) {
    addMembership(kDrRavi, 1, 100);
    addMembership(kDrRavi, 2, 100);
    const qint64 third = addMembership(kDrRavi, 3, 100);
    DrawReceiptInput negative = spread("Ravi Kumar", kDrRavi, 100);
    // With the first share at 33.34 the three come to 33.34 - 10 + 76.67 = 100.01, and still row 1
    // is expected. The check of each row must therefore come before the check of the sum.
    negative.shares[1].share = Amount::fromStored(-10);
    negative.shares[2].share = Amount::fromStored(76.67);
    DrawReceiptInput closed = spread("Ravi Kumar", kDrRavi, 100);
    // Closed only after both spreads were made, so each still holds a share on the third number.
    // In the first input that row is bad as well, but the negative share stands before it and is
    // the one named.
    exec(db(), "UPDATE Ref1 SET SubType = 'Close' WHERE RefID = ?", {third});
    for (const auto& [in, row] : {std::pair{negative, 1}, std::pair{closed, 2}}) {
        try {
            saveDrawReceipt(in);
            ADD_FAILURE() << "saved";
        } catch (const DrawSharesRefused& e) {
            EXPECT_EQ(e.row(), row) << e.message().toStdString();
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
}

TEST_F(DrawReceiptTest, ASpreadForAnotherAmountOrMemberIsMadeAgain) {
    addMembership(kDrRavi, 1, 100);
    addMembership(kDrRavi, 2, 100);
    addMembership(kDrSita, 5, 100);
    DrawReceiptInput in = spread("Ravi Kumar", kDrRavi, 100);
    // The shares still add up to 100 and were made for 100. Since that differs from the new
    // amount, the save must divide 300 afresh and not refuse the old shares as short.
    in.amount = Amount::fromStored(300.0);  // changed after the spread
    QVector<DrawShare> written;
    const qint64 id = saveDrawReceipt(in, &written);
    EXPECT_DOUBLE_EQ(sum("SELECT SUM(RefAmount) FROM Ref WHERE VoucherID = ?", {id}), 300);

    DrawReceiptInput other = spread("Ravi Kumar", kDrRavi, 100, "2");
    other.memberName = "Sita Devi";  // member changed after the spread
    const qint64 id2 = saveDrawReceipt(other);
    // The old shares stood on Ravi's numbers 1 and 2. The one row written stands on Sita's number
    // 5, so nothing of his spread may reach her receipt.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND AccountID = ? AND DrawNo = 5", {id2, kDrSita}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {id2}), 1);
}

// The spread of a receipt saved again: the numbers it paid, though one has won since; a number
// added since stands at 0; another member, or a receipt that paid no number, is spread over the
// numbers the member pays on.
TEST_F(DrawReceiptTest, AReceiptSavedAgainIsSpreadOverTheNumbersItPaid) {
    addMembership(kDrRavi, 1, 100);
    const qint64 two = addMembership(kDrRavi, 2, 100);
    addMembership(kDrSita, 5, 100);
    addMembership(kDrSita, 6, 100);
    const qint64 ravis = saveDrawReceipt(spread("Ravi Kumar", kDrRavi, 300, "1"));
    // Saved without shares while Mohan had no membership, so this receipt paid no number. Number 7
    // is given to him only afterwards.
    const qint64 onAccount = saveDrawReceipt(receipt("Mohan Lal", 50, "2"));  // no membership then
    exec(db(), "UPDATE Ref1 SET SubType = 'Close' WHERE RefID = ?", {two});
    addMembership(kDrRavi, 3, 100);
    addMembership(kDrMohan, 7, 100);

    struct Case {
        const char* what;
        qint64 member;
        double amount;
        qint64 replaced;
        QStringList spread;  // draw number:share
    };
    // 201 over two numbers is 100.50 each. The third argument names the receipt being replaced,
    // and 0 means a new one; only with it, and for the same member, do the numbers of the old
    // receipt count.
    const Case cases[] = {
        {"the numbers it paid, the won one too; one added since at 0", kDrRavi, 201, ravis, {"1:100.50", "2:100.50", "3:0.00"}},
        {"a new receipt: the active numbers", kDrRavi, 201, 0, {"1:100.50", "3:100.50"}},
        {"saved again for another member: his numbers", kDrSita, 201, ravis, {"5:100.50", "6:100.50"}},
        {"a receipt that paid no number: the numbers paid on now", kDrMohan, 80, onAccount, {"7:80.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got;
        for (const DrawShare& sh : drawReceiptSpread(c.member, Amount::fromStored(c.amount), c.replaced))
            got << QString("%1:%2").arg(sh.drawNo).arg(sh.share.format00());
        EXPECT_EQ(got, c.spread);
    }
}

TEST_F(DrawReceiptTest, UpdateKeepsTheKeyAndReplacesEveryRow) {
    addMembership(kDrRavi, 1, 100);
    addMembership(kDrRavi, 2, 100);
    const qint64 id = saveDrawReceipt(spread("Ravi Kumar", kDrRavi, 200));
    DrawReceiptInput again = spread("Ravi Kumar", kDrRavi, 100);
    again.loaded = VoucherPosting::stampOf(id);
    // The key stays and the set-off rows are replaced: the two rows of 100 give way to two of 50.
    // Had the old rows been kept, the count of Ref would be 4.
    EXPECT_EQ(saveDrawReceipt(again), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND RefAmount = 50", {id}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref"), 2);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RefID) FROM Ref"), 2);
    // A second update from the same, now stale, load is refused.
    EXPECT_THROW(saveDrawReceipt(again), PostingRefused);
}

TEST_F(DrawReceiptTest, ProposalFollowsTheReceiptSavedLast) {
    EXPECT_DOUBLE_EQ(proposeDrawReceiptNo(), 1);  // the company's first draw receipt
    addMembership(kDrRavi, 1, 100);
    saveDrawReceipt(spread("Ravi Kumar", kDrRavi, 10, "40"));
    saveDrawReceipt(spread("Ravi Kumar", kDrRavi, 10, "17"));
    // The next number is one above the receipt saved last, 17 + 1, and not one above the highest
    // number, which would be 41.
    EXPECT_DOUBLE_EQ(proposeDrawReceiptNo(), 18);
    const std::optional<QString> taken = drawReceiptNoTaken(40);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->toStdString(),
              "Reciept No. already exits\r\n\r\nParty Name : Ravi Kumar\r\nDate : 05-06-2024\r\nAmount : 10.00");
    EXPECT_FALSE(drawReceiptNoTaken(41).has_value());
}

TEST_F(DrawReceiptTest, BalanceLabelAndLists) {
    // Sixty members, numbered 00 to 59. An empty search is cut off at 50 hits, and "member 5"
    // finds the ten from 50 to 59, whatever the case of the letters; "Member 05" does not match.
    for (int i = 0; i < 60; ++i)
        insertRow(db(), "Account", {{"AccountID", 5000 + i},
                                    {"AccountName", QString("Member %1").arg(i, 2, 10, QChar('0'))},
                                    {"AccountsGroupID", 99},
                                    {"AccountsGroupName", "CUSTOMERS"}});
    EXPECT_EQ(searchDrawMembers("").size(), 50);
    EXPECT_EQ(searchDrawMembers("member 5").size(), 10);
    // The membership is closed, yet its member is still found by the name of the draw.
    addMembership(kDrSita, 4, 100, "Close", "Platinum");
    const QVector<DrawMemberHit> byDrawName = searchDrawMembers("plat");
    ASSERT_EQ(byDrawName.size(), 1);
    EXPECT_EQ(byDrawName[0].accountId, kDrSita);
    EXPECT_TRUE(searchDrawMembers("State").isEmpty());  // a bank is no member
    // The percent sign is searched for as a character. As a pattern it would match every name.
    EXPECT_TRUE(searchDrawMembers("%").isEmpty());

    EXPECT_TRUE(drawCashBankNames().contains("State Bank"));
    EXPECT_FALSE(drawCashBankNames().contains("Ravi Kumar"));
    EXPECT_EQ(drawAgentNames(), (QStringList{"--Select Agent--", "Agent Raju"}));
}

TEST_F(DrawReceiptTest, TypedReceiptDatesInTheYear) {
    struct Case {
        const char* typed;
        bool valid;
        const char* box;
    };
    const QDate lo(2024, 4, 1), hi(2025, 3, 31);
    // The day comes first, and a missing year is chosen so that the date falls between lo and hi:
    // "5.8" is in August 2024, but "5-2" must be in February 2025. An empty box and a day that
    // does not exist are not valid.
    for (const Case& c : {Case{"5.8", true, "05-08-2024"}, Case{"5-2", true, "05-02-2025"}, Case{"", false, ""},
                          Case{"15.08.2024", true, "15-08-2024"}, Case{"31-02", false, ""}}) {
        const TypedDateResult r = completeTypedDate(c.typed, YearRule::ShortText, lo, hi, QDate(2024, 10, 10), 2024, 2025);
        EXPECT_EQ(r.valid, c.valid) << c.typed;
        if (c.valid) {
            EXPECT_EQ(r.boxText, c.box) << c.typed;
        }
    }
}

// A season: 200 memberships, one month posted, 50 receipts spread, a winner; every voucher
// balances and every membership has been paid what the receipts say.
TEST_F(DrawReceiptTest, SeasonOfTheSchemeStaysBalanced) {
    QVector<qint64> members;
    for (int i = 0; i < 100; ++i) {
        const qint64 id = 6000 + i;
        insertRow(db(), "Account", {{"AccountID", id},
                                    {"AccountName", QString("Holder %1").arg(i)},
                                    {"AccountsGroupID", 99},
                                    {"AccountsGroupName", "CUSTOMERS"},
                                    {"OpBal1", 0.0}});
        // Holder i gets the odd number 2i + 1 at 500 and the even number 2i + 2 at 1000, so the
        // monthly amount can be told later from the draw number alone.
        addMembership(id, 2 * i + 1, 500);
        addMembership(id, 2 * i + 2, 1000);
        members << id;
    }
    const qint64 month = postDrawMonth(DrawMonthPost{1, QDate(2024, 5, 1), {}});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {month}), 200);
    for (int i = 0; i < 50; ++i)
        saveDrawReceipt(spread(QString("Holder %1").arg(i), members[i], 1500, QString::number(i + 1)));
    // Number 2 belongs to Holder 0, who has also paid a receipt, so one member carries a due, a
    // payment and a win.
    const qint64 gold = qint64(scalar(db(), "SELECT RefID FROM Ref1 WHERE DrawNo = 2").toDouble());
    saveWinnerEntry(WinnerEntryInput{QDate(2024, 5, 20), "1", "Holder 0", gold, Amount::fromPaise(5000000), {}});

    QSqlQuery q = exec(db(), "SELECT VoucherID, SUM(Amount1) FROM Ledger GROUP BY VoucherID");
    int vouchers = 0;
    while (q.next()) {
        ++vouchers;
        EXPECT_EQ(qRound64(q.value(1).toDouble() * 100), 0) << q.value(0).toLongLong();
    }
    // One month, 50 receipts and one winner entry make 52 vouchers. The count guards the loop
    // above, which would also pass over an empty table.
    EXPECT_EQ(vouchers, 52);
    // Dues less receipts per draw number: the paying members owe nothing on either number, the
    // others the month.
    QSqlQuery p = exec(db(), "SELECT AccountID, DrawNo, SUM(CASE WHEN DC = 'D' AND TransactionType = 'Journal' "
                             "THEN RefAmount ELSE 0 END) - SUM(CASE WHEN DC = 'C' THEN RefAmount ELSE 0 END) "
                             "FROM Ref GROUP BY AccountID, DrawNo");
    int rows = 0;
    while (p.next()) {
        ++rows;
        const int i = int(p.value(0).toLongLong() - 6000);
        const double pending = p.value(2).toDouble();
        const double monthly = int(p.value(1).toDouble()) % 2 == 1 ? 500 : 1000;
        // A receipt of 1500 over two numbers puts 750 on each. The 500 number then stands at -250
        // and the 1000 number at 250, which together is nothing owed.
        EXPECT_DOUBLE_EQ(pending, i < 50 ? monthly - 750 : monthly) << i;
    }
    EXPECT_EQ(rows, 200);
    EXPECT_EQ(statusOf(gold), "Close");
}

}  // namespace
}  // namespace hv::test
