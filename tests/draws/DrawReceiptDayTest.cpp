// The draw receipt's day list, reopening, deletion, navigation and print rows, without the window.
#include "draws/DrawPrint.h"
#include "draws/DrawReceipt.h"
#include "draws/DrawsFixture.h"
#include "entries/VoucherPosting.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

namespace hv::test {
namespace {

// These tests drive the draw receipt's functions against the fixture's database, with no window
// open. receipt() builds an input, spreads its amount over the member's active draw numbers and
// saves it; the tests then read it back through the day list, the loader, the edge dates or plain
// SQL. Memberships have to be added before the receipt is saved, because the spread is taken from
// them at that moment. The print tests extend the same fixture: they turn a stored voucher into a
// print line, fill the printing table from it and check the cells by name.
class DrawReceiptDayTest : public DrawsFixture {
protected:
    // A receipt of the member into the cash or bank account, spread as the window spreads it.
    qint64 receipt(const QString& member, qint64 memberId, double amount, const QString& no, const QDate& date,
                   const QString& cash = "Cash", const QString& agent = QString()) {
        DrawReceiptInput in;
        in.date = date;
        in.vchNoText = no;
        in.memberName = member;
        in.cashName = cash;
        in.agentName = agent;
        // The flag follows the name, so a receipt without an agent is saved as if agents were not
        // in use.
        in.agentsInUse = !agent.isEmpty();
        in.amount = Amount::fromStored(amount);
        in.shares = activeDrawsOf(memberId);
        spreadEqually(in.shares, in.amount);
        // These two fields say for which member and which amount the shares were made. The save
        // makes the spread anew when either no longer matches the input, so both are set together
        // with the shares.
        in.spreadMemberId = memberId;
        in.spreadFor = in.amount;
        return saveDrawReceipt(in);
    }
    static inline const QDate kDay{2024, 6, 5};
};

TEST_F(DrawReceiptDayTest, DayListHoldsTheDaysReceiptsIntoTheChosenAccountByNumber) {
    receipt("Sita Devi", kDrSita, 250.5, "8", kDay);
    receipt("Ravi Kumar", kDrRavi, 1500, "7", kDay);
    receipt("Ravi Kumar", kDrRavi, 99, "9", kDay, "State Bank");
    receipt("Ravi Kumar", kDrRavi, 77, "6", kDay.addDays(1));
    // The account is asked for as "cash" while it is stored as "Cash", so the match must not
    // depend on case. Number 9 went into the bank and number 6 is dated the day after, which
    // leaves 7 and 8. They were saved as 8 then 7, so Ravi standing first proves the order by
    // number.
    const QVector<DrawDayRow> rows = drawReceiptDay(kDay, "cash");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].partyName, "Ravi Kumar");
    EXPECT_EQ(rows[0].amount.format00(), "1500.00");
    EXPECT_EQ(rows[1].amount.format00(), "250.50");
    EXPECT_EQ(drawDayTotalText(rows), "1750.50");

    // A day without receipts totals a bare "0", not "0.00".
    EXPECT_EQ(drawDayTotalText(drawReceiptDay(kDay.addDays(2), "Cash")), "0");
    // An empty account name gives an empty list, not the receipts of every account.
    EXPECT_TRUE(drawReceiptDay(kDay, "").isEmpty());
    // A name holding an apostrophe or a pattern character is only a name.
    EXPECT_TRUE(drawReceiptDay(kDay, "Ca'sh").isEmpty());
    EXPECT_TRUE(drawReceiptDay(kDay, "C%").isEmpty());
}

TEST_F(DrawReceiptDayTest, ReopenedReceiptBringsItsAgentAndSpread) {
    addMembership(kDrRavi, 12, 250);
    addMembership(kDrRavi, 15, 250);
    const qint64 id = receipt("Ravi Kumar", kDrRavi, 500, "009", kDay, "State Bank", "Agent Raju");
    // A draw number closed since the receipt still shows the share it took, in its place by number.
    exec(db(), "UPDATE Ref1 SET SubType = 'Close' WHERE DrawNo = 15");
    // This number is added after the receipt, so it took no share: it must be listed with 0.00
    // beside its monthly 100.
    addMembership(kDrRavi, 20, 100);

    const std::optional<DrawReceiptStored> r = loadDrawReceipt(id);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->numberText, "009");
    EXPECT_EQ(r->date, kDay);
    EXPECT_EQ(r->cashName, "State Bank");
    EXPECT_EQ(r->memberId, kDrRavi);
    EXPECT_EQ(r->agentName, "Agent Raju");
    EXPECT_EQ(r->amount.format00(), "500.00");
    QStringList spread;
    for (const DrawShare& s : r->shares)
        spread << QString("%1:%2/%3").arg(s.drawNo).arg(s.share.format00(), s.monthly.format00());
    // Each entry reads draw number, share and monthly amount. The 500 fell on numbers 12 and 15
    // alone, 250 each, since they were the two active when the receipt was saved.
    EXPECT_EQ(spread, (QStringList{"12:250.00/250.00", "15:250.00/250.00", "20:0.00/100.00"}));

    EXPECT_FALSE(loadDrawReceipt(id + 100).has_value());
    // A balanced journal of 1.00 has a real voucher key, so the loader has to look at the
    // transaction type and not just at whether the key exists.
    const qint64 journal = VoucherPosting::post(PostingRows{
        [&] {
            VoucherHead h;
            h.transactionType = "Journal";
            h.vchNo = 1;
            h.entryDate = kDay;
            return h;
        }(),
        {VoucherLine{kDrRavi, "Ravi Kumar", true, Amount::fromPaise(100)},
         VoucherLine{kDrCash, "Cash", false, Amount::fromPaise(100)}},
        {},
        false});
    EXPECT_FALSE(loadDrawReceipt(journal).has_value());
}

TEST_F(DrawReceiptDayTest, ReopenedAndSavedUnchangedKeepsTheSameSetOffRows) {
    addMembership(kDrRavi, 12, 300);
    addMembership(kDrRavi, 15, 300);
    const qint64 id = receipt("Ravi Kumar", kDrRavi, 500, "4", kDay, "Cash", "Agent Raju");
    // Gives one joined string per set-off row, ordered by draw number so that two readings can be
    // compared as lists. RefID is left out of the columns, so this comparison says nothing about
    // the keys of the rows.
    const auto setOffs = [&] {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT DrawNo, RefNo, RefAmount, ON1, ON2, ON4, DC, Method FROM Ref "
                                               "WHERE VoucherID = ? ORDER BY DrawNo",
                                         {id}))
            out << QStringList{r["DrawNo"].toString(), r["RefNo"].toString(), r["RefAmount"].toString(),
                               r["ON1"].toString(), r["ON2"].toString(), r["ON4"].toString(), r["DC"].toString(),
                               r["Method"].toString()}
                       .join('|');
        return out;
    };
    const QStringList before = setOffs();
    ASSERT_EQ(before.size(), 2);

    const DrawReceiptStored r = *loadDrawReceipt(id);
    DrawReceiptInput in;
    // The stamp of the loaded receipt turns this save into an update of that voucher. That is why
    // the same key is expected back.
    in.loaded = r.stamp;
    in.date = r.date;
    in.vchNoText = r.numberText;
    in.memberName = r.memberName;
    in.cashName = r.cashName;
    in.agentName = r.agentName;
    in.agentsInUse = true;
    in.remarks = r.remarks;
    in.amount = r.amount;
    // The loaded shares are handed back as they are. With member and amount also unchanged below,
    // the save has no cause to spread again, and the rows written must equal those before.
    in.shares = r.shares;
    in.spreadMemberId = r.memberId;
    in.spreadFor = r.amount;
    EXPECT_EQ(saveDrawReceipt(in), id);
    EXPECT_EQ(setOffs(), before);
    EXPECT_EQ(scalar(db(), "SELECT BrokerName FROM Voucher WHERE VoucherID = ?", {id}).toString(), "Agent Raju");
}

TEST_F(DrawReceiptDayTest, DeletionRemovesEveryRowOrNothing) {
    addMembership(kDrRavi, 1, 100);
    const qint64 a = receipt("Ravi Kumar", kDrRavi, 100, "1", kDay);
    const qint64 b = receipt("Ravi Kumar", kDrRavi, 100, "2", kDay);
    // Both stamps are taken while the receipts are untouched. Raising EditStamp below therefore
    // makes only sb stale.
    const VoucherStamp sa = VoucherPosting::stampOf(a), sb = VoucherPosting::stampOf(b);

    // b changed since it was loaded: neither is deleted.
    exec(db(), "UPDATE Voucher SET EditStamp = EditStamp + 1000 WHERE VoucherID = ?", {b});
    // The stamp of a is still good and stands first in the list, yet its rows must survive the
    // refusal of b: the deletion goes through for the whole list or for none of it.
    EXPECT_THROW(deleteDrawReceipts({sa, sb}), PostingRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {a}), 1);

    deleteDrawReceipts({sa});
    // A voucher has rows in three tables, and a deletion that left one of them behind would leave
    // a set-off or a ledger amount without its receipt.
    for (const char* table : {"Voucher", "Ledger", "Ref"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?").arg(table), {a}), 0) << table;
    // Deleting it again deletes nothing and says so.
    EXPECT_THROW(deleteDrawReceipts({sa}), PostingRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {b}), 1);
}

TEST_F(DrawReceiptDayTest, NavigationDatesCountEveryAccount) {
    // With no receipt stored there is no first or last date, so both calls return an empty
    // optional. The argument false asks for the earliest date, true for the latest.
    EXPECT_FALSE(drawReceiptEdgeDate(false).has_value());
    EXPECT_FALSE(drawReceiptEdgeDate(true).has_value());
    receipt("Ravi Kumar", kDrRavi, 10, "1", QDate(2024, 6, 3), "State Bank");
    receipt("Ravi Kumar", kDrRavi, 10, "2", QDate(2024, 6, 5));
    receipt("Ravi Kumar", kDrRavi, 10, "3", QDate(2024, 7, 9));
    // The earliest receipt went into State Bank, the others into Cash, so the edge is taken over
    // all accounts and not over the one shown.
    EXPECT_EQ(drawReceiptEdgeDate(false), QDate(2024, 6, 3));
    EXPECT_EQ(drawReceiptEdgeDate(true), QDate(2024, 7, 9));
    EXPECT_TRUE(drawReceiptOn(QDate(2024, 6, 5)));
    EXPECT_FALSE(drawReceiptOn(QDate(2024, 6, 4)));
}

// ---- the print rows ----

class DrawPrintTest : public DrawReceiptDayTest {
protected:
    // Builds a print line from the stored voucher, so the voucher has to be saved first. The name
    // and amount are copied here and do not change if the account is altered or deleted before
    // printing.
    DrawPrintLine line(qint64 id, bool ticked) {
        const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
        DrawPrintLine l;
        l.ticked = ticked;
        l.voucherId = id;
        l.recNo = plainNumber(v["VchNo"].toDouble());
        l.account = v["PartyName"].toString();
        l.chequeNo = v["ChequeNo"].toString();
        l.bank = v["BankName"].toString();
        l.amount = Amount::fromStored(v["TotalAmount"]);
        l.memberId = qint64(v["PartyID"].toDouble());
        return l;
    }
    static DrawPrintContext context() { return {"Draw Receipt", kDay, "Cash", "ADMIN"}; }
    // Writes one ledger row outside any receipt. Amount holds the size, while Amount1 carries the
    // sign, debit positive: 500 gives D and -500 gives C. The voucher key is 9000 plus the number
    // of rows already in the table.
    void ledger(qint64 account, const QString& date, double amount1) {
        insertRow(db(), "Ledger",
                  {{"VoucherID", 9000 + count("SELECT COUNT(*) FROM Ledger")},
                   {"AccountID", account},
                   {"EntryDate", date},
                   {"Amount", std::abs(amount1)},
                   {"Amount1", amount1},
                   {"DC", amount1 > 0 ? "D" : "C"}});
    }
};

TEST_F(DrawPrintTest, TickedRowsInListOrderWithTheirPlaceInTheList) {
    QVector<DrawPrintLine> lines;
    // The receipts are numbered 1 to 5 with amounts 100 to 104. Places 1 and 3, counted from 0,
    // are ticked: receipts 2 and 4 of 101.00 and 103.00.
    for (int i = 0; i < 5; ++i)
        lines << line(receipt("Sita Devi", kDrSita, 100 + i, QString::number(i + 1), kDay), i == 1 || i == 3);
    EXPECT_EQ(fillDrawReceiptPrint(lines, context()), 2);
    const QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 2);
    // n1 keeps the row's place in the whole list, counted from 0, and not its place among the
    // printed rows, which would be 0 and 1.
    EXPECT_EQ(got[0]["n1"].toInt(), 1);
    EXPECT_EQ(got[1]["n1"].toInt(), 3);
    EXPECT_EQ(got[0]["t10"].toString(), "2");
    EXPECT_EQ(got[1]["t13"].toString(), "103.00");
    EXPECT_EQ(got[0]["t31"].toString(), "Draw Receipt");
    EXPECT_EQ(got[0]["t32"].toString(), "RECEIPT");
    EXPECT_EQ(got[0]["t34"].toString(), "Cash");
    EXPECT_EQ(got[0]["t69"].toString(), "ADMIN");
    EXPECT_EQ(got[0]["t9"].toString(), "05-06-2024");
    EXPECT_EQ(got[0]["m4"].toString(), AmountInWords(101.0, true));

    // Nothing ticked: the table is emptied and stays empty.
    for (DrawPrintLine& l : lines)
        l.ticked = false;
    // The table still holds two rows from the fill above, so a fill that merely added nothing
    // would leave them to be printed.
    EXPECT_EQ(fillDrawReceiptPrint(lines, context()), 0);
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
}

TEST_F(DrawPrintTest, BalanceBeforeTheReceiptBySideOfTheOpening) {
    struct Case {
        const char* dc;
        double opening;
        double earlier;  // the member's other ledger rows up to the date
        const char* m15;
    };
    // The opening counts as positive for D and negative for C. The cases give 1000 + 500 = 1500
    // Dr., -1000 + 300 = 700 Cr. and -1000 + 1300 = 300 Dr. A balance of exactly zero reads Cr.
    for (const Case& c : {Case{"D", 1000, 500, "Balance : 1500.00 Dr."}, Case{"C", 1000, 300, "Balance : 700.00 Cr."},
                          Case{"C", 1000, 1300, "Balance : 300.00 Dr."}, Case{"D", 0, 0, "Balance : 0.00 Cr."}}) {
        SCOPED_TRACE(c.m15);
        // The cases share one database and reuse receipt number 1, so the rows of the case before
        // have to go first.
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        exec(db(), "DELETE FROM Ref");
        exec(db(), "UPDATE Account SET OpBal = ?, DC = ?, OpBal1 = ? WHERE AccountID = ?",
             {c.opening, c.dc, QString(c.dc) == "D" ? c.opening : -c.opening, kDrMohan});
        if (c.earlier != 0)
            ledger(kDrMohan, "2024-06-01", c.earlier);
        ledger(kDrMohan, "2024-06-06", 5000);  // after the date: not counted
        const qint64 id = receipt("Mohan Lal", kDrMohan, 200, "1", kDay);
        fillDrawReceiptPrint({line(id, true)}, context());
        const QVariantMap row = ReadPrintingRows().value(0);
        EXPECT_EQ(row["m15"].toString(), c.m15);
        // After the receipt: its own credit counts.
        const double opening = QString(c.dc) == "D" ? c.opening : -c.opening;
        // m15 above leaves the receipt out, m17 includes it. In the first case that is 1000 + 500
        // - 200 = 1300; the 5000 dated the day after is in neither.
        EXPECT_DOUBLE_EQ(row["m17"].toDouble(), opening + c.earlier - 200);
    }
}

TEST_F(DrawPrintTest, SharesMemberCellsDuesAndCompanyHeader) {
    // The address values all differ from one another, so a column written into the wrong cell
    // shows up in the comparison below.
    exec(db(), "UPDATE Account SET address = '5 Lake View', address2 = 'Camp', city = 'Nashik', mobile = '98220', "
               "PrintName = 'Ravi K.', OT20 = 'Panchavati', State = 'MH', phone = '0253', ContactPerson = 'Raju' "
               "WHERE AccountID = ?",
         {kDrRavi});
    exec(db(), "UPDATE Company SET SubName = '27', TINNo = 'TIN9'");
    addMembership(kDrRavi, 12, 250);
    addMembership(kDrRavi, 15, 250);
    // This due is dated after the receipt and the next one before it. Both count in on11: 250 +
    // 400 = 650, less the 500 received leaves 150 in on13.
    insertRow(db(), "Ref", {{"RefID", 900}, {"AccountID", kDrRavi}, {"Method", "New Ref"}, {"RefAmount", 250},
                            {"DC", "D"}, {"DrawNo", 12}, {"EntryDate", "2024-09-01"}});
    insertRow(db(), "Ref", {{"RefID", 901}, {"AccountID", kDrRavi}, {"Method", "New Ref"}, {"RefAmount", 400},
                            {"DC", "D"}, {"DrawNo", 15}, {"EntryDate", "2024-05-01"}});
    const qint64 id = receipt("Ravi Kumar", kDrRavi, 500, "3", kDay);
    fillDrawReceiptPrint({line(id, true)}, context());
    const QVariantMap r = ReadPrintingRows().value(0);
    EXPECT_EQ(r["m5"].toString(), "Against Bills :  (Amt = 250 #12 Dt. 05-06-2024) (Amt = 250 #15 Dt. 05-06-2024)");
    const QStringList cells{"t1", "t27", "t52", "t28", "t29", "t30", "t57", "t51", "t55", "t56", "t58", "t59",
                            "t35", "t15", "c7", "c12"};
    QStringList values;
    for (const QString& c : cells)
        values << r[c].toString();
    EXPECT_EQ(values, (QStringList{"Ravi Kumar", "5 Lake View", "5 Lake View", "Camp", "Nashik", "98220", "98220",
                                   "Ravi K.", "Panchavati", "MH", "0253", "Raju", "Ravi Kumar", "Ravi Kumar", "TIN9",
                                   "27"}));
    EXPECT_DOUBLE_EQ(r["on11"].toDouble(), 650);
    EXPECT_DOUBLE_EQ(r["on12"].toDouble(), 500);
    EXPECT_DOUBLE_EQ(r["on13"].toDouble(), 150);
    for (const char* n : {"n2", "n3", "n5", "n6"})
        EXPECT_DOUBLE_EQ(r[n].toDouble(), 500) << n;

    // A receipt that set off nothing prints no shares.
    const qint64 bare = receipt("Sita Devi", kDrSita, 100, "4", kDay);
    // Sita has no membership in this test, so her receipt was saved with an empty spread and has
    // no set-off rows to list.
    fillDrawReceiptPrint({line(bare, true)}, context());
    EXPECT_TRUE(ReadPrintingRows().value(0)["m5"].toString().isEmpty());
}

TEST_F(DrawPrintTest, MemberWhoseAccountIsGonePrintsZeroBalances) {
    const qint64 id = receipt("Sita Devi", kDrSita, 300, "5", kDay);
    // The line is taken while the account still exists, so the name in t35 and the amount in t13
    // come from the voucher. Cells read from the account, such as t1 and t27, come out empty.
    DrawPrintLine l = line(id, true);
    exec(db(), "DELETE FROM Account WHERE AccountID = ?", {kDrSita});
    fillDrawReceiptPrint({l}, context());
    const QVariantMap r = ReadPrintingRows().value(0);
    EXPECT_TRUE(r["t1"].toString().isEmpty());
    EXPECT_TRUE(r["t27"].toString().isEmpty());
    EXPECT_EQ(r["m15"].toString(), "Balance : 0.00 Cr.");
    // The receipt's ledger rows are still there, but without the account the balance prints 0 and
    // not the credit of 300.
    EXPECT_DOUBLE_EQ(r["m17"].toDouble(), 0);
    EXPECT_EQ(r["t35"].toString(), "Sita Devi");
    EXPECT_EQ(r["t13"].toString(), "300.00");
}

}  // namespace
}  // namespace hv::test
