// The upkeep and the kept sums of a file that the triggers have not always kept: lines written
// while a trigger was missing, or counted by an older rounding, are counted again from the lines
// whenever the upkeep has to put a trigger back as declared, so that every kept figure agrees with
// the lines and each stored amount counts as the program reads it.
#include "books/LogBook.h"
#include "data/Schema.h"
#include "masters/Balances.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "support/Fixture.h"
#include "support/KeptSums.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

using namespace hv;
using namespace hv::test;

namespace {

constexpr qint64 kUpCash = 1, kUpParty = 8201, kUpRent = 8202;

class KeptSumsUpkeepTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        for (const auto& [id, name, group] : {std::tuple{kUpParty, "Party", 16}, std::tuple{kUpRent, "Rent", 25}})
            insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group},
                                        {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
        exec(db(), "UPDATE Account SET OpBal = 1500, DC = 'D', OpBal1 = 1500 WHERE AccountID = ?", {kUpCash});
        // Every account's line sum known, as the balance refresh leaves it.
        RefreshMasterBalances({kUpCash, kUpParty, kUpRent});
    }
    // A line as an outside tool writes it: the amount, its side and the signed amount.
    void line(qint64 voucher, const char* date, qint64 account, double amount, const char* dc, int book = 0) {
        insertRow(db(), "Ledger", {{"VoucherID", voucher}, {"TranType", "Journal"}, {"EntryDate", date},
                                   {"AccountID", account}, {"Amount", amount}, {"DC", dc},
                                   {"Amount1", QString(dc) == "D" ? amount : -amount}, {"ON5", book}});
    }
    void ref(double refId, const char* method, double amount) {
        insertRow(db(), "Ref", {{"RefID", refId}, {"RefNo", 1}, {"VoucherID", 700}, {"AccountID", kUpParty},
                                {"Method", method}, {"RefAmount", amount}, {"DueDate", "2024-06-30"}});
    }
    QStringList triggerNames() {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"))
            out << r.value("name").toString();
        return out;
    }
    QString triggerText(const QString& name) {
        return scalar(db(), "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?", {name}).toString();
    }
    // Every trigger made again with the given text in place of its own.
    void remakeTriggers(const std::function<QString(QString)>& change) {
        Transaction tx(db());
        for (const QString& name : triggerNames()) {
            const QString text = change(triggerText(name));
            exec(db(), QString("DROP TRIGGER %1").arg(name));
            exec(db(), text);
        }
        tx.commit();
    }
    Amount cashAsOn(const QDate& day) {
        const std::optional<QHash<qint64, double>> balances = MasterBalancesAsOn(day);
        EXPECT_TRUE(balances);
        return Amount::fromStored(balances ? balances->value(kUpCash) : 0.0);
    }
};

}  // namespace

// A file whose triggers an older program made, rounding a stored amount as SQL's round(x * 100)
// does (1.005 read as 100 paise, 0.285 as 28): the upkeep makes them again as declared and counts
// every kept sum again, once, so that the sums of the lines it wrote agree with the program's
// reading (1.01, 0.29); lines written afterwards are kept by the one rounding.
TEST_F(KeptSumsUpkeepTest, AnOlderFilesSumsAreCountedAgainByTheOneRounding) {
    const QStringList declared = triggerNames();
    std::map<QString, QString> declaredText;
    for (const QString& name : declared)
        declaredText[name] = triggerText(name);
    remakeTriggers([](QString text) {
        for (const char* cell : {"NEW.\"Amount\"", "OLD.\"Amount\"", "NEW.\"Amount1\"", "OLD.\"Amount1\"",
                                 "NEW.\"RefAmount\"", "OLD.\"RefAmount\"", "x.\"RefAmount\""})
            text.replace(storedPaiseSql(cell), QString("CAST(round(COALESCE(%1,0)*100) AS INTEGER)").arg(cell));
        return text;
    });
    exec(db(), "PRAGMA user_version = 1");
    line(701, "2024-06-10", kUpCash, 1.005, "D");
    line(701, "2024-06-10", kUpParty, 1.005, "C");
    line(702, "2024-06-11", kUpCash, 0.285, "D");
    line(702, "2024-06-11", kUpRent, 0.285, "C");
    ref(41, "New Ref", 0.285);
    ref(41, "Adjustment", 1.005);
    ASSERT_NE(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());  // the older rounding's sums

    schema::UpdateDatabaseSchema(db());
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    EXPECT_EQ(triggerNames(), declared);
    for (const QString& name : declared)
        EXPECT_EQ(triggerText(name), declaredText[name]) << name.toStdString();
    // The cash as on a day from the kept sums: 1500 + 1.01 + 0.29.
    EXPECT_EQ(cashAsOn(QDate(2024, 6, 30)), Amount::fromPaise(150130));
    EXPECT_EQ(cashAsOn(QDate(2024, 6, 10)), Amount::fromPaise(150101));

    line(703, "2024-06-12", kUpCash, 2.675, "C");
    line(703, "2024-06-12", kUpRent, 2.675, "D");
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    EXPECT_EQ(cashAsOn(QDate(2025, 3, 31)), Amount::fromPaise(150130 - 268));
}

// Lines written while the triggers were missing (an outside tool): the log book said 1 line /
// 1,500.00 while listing 2 lines / 1,850.00, and the balance as on 15-06 read 1,500.00. The
// upkeep puts the triggers back and counts every kept table again from the lines.
TEST_F(KeptSumsUpkeepTest, LinesWrittenWithoutTheTriggersAreCountedWhenTheyArePutBack) {
    line(711, "2024-06-01", kUpCash, 1500, "D");
    line(711, "2024-06-01", kUpParty, 1500, "C");
    const QStringList declared = triggerNames();
    ASSERT_GE(declared.size(), 15);
    for (const QString& name : declared)
        exec(db(), QString("DROP TRIGGER %1").arg(name));
    line(712, "2024-06-05", kUpCash, 350, "D");
    line(712, "2024-06-05", kUpRent, 350, "C");
    exec(db(), "UPDATE Ledger SET Amount = 1500.5, Amount1 = -1500.5 WHERE VoucherID = 711 AND AccountID = ?", {kUpParty});
    ref(42, "New Ref", 900);
    ref(42, "Adjustment", 100);

    schema::UpdateDatabaseSchema(db());
    EXPECT_EQ(triggerNames(), declared);
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    LedgerReader log(kUpCash, Book::Main, QDate(2024, 6, 1), QDate(2024, 6, 30));
    EXPECT_EQ(log.totals().rows, 2);
    EXPECT_EQ(log.totals().debit, Amount::fromPaise(185000));
    EXPECT_EQ(cashAsOn(QDate(2024, 6, 15)), Amount::fromPaise(335000));
    // A second opening finds nothing to put back and changes nothing.
    schema::UpdateDatabaseSchema(db());
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
}

// One trigger put back is enough for every kept table to be counted again: a kept table the
// missing trigger does not keep, left wrong by the same outside tool, comes right too.
TEST_F(KeptSumsUpkeepTest, OneMissingTriggerRecountsEveryKeptTable) {
    line(721, "2024-07-01", kUpCash, 40, "D");
    line(721, "2024-07-01", kUpRent, 40, "C");
    ref(43, "New Ref", 500);
    exec(db(), "DROP TRIGGER trLedgerPaiseInsert");
    exec(db(), "UPDATE LedgerDays SET DebitPaise = DebitPaise + 7");
    exec(db(), "UPDATE LedgerBookMonthSums SET Paise = 0");
    exec(db(), "UPDATE RefDueSums SET ReceivedPaise = 1");
    exec(db(), "DELETE FROM LedgerMonthSums");
    exec(db(), "UPDATE LedgerTrialSums SET Paise = Paise - 3");
    exec(db(), "DELETE FROM LedgerVoucherGaps");
    line(722, "2024-07-02", kUpCash, 60, "D");
    line(722, "2024-07-02", kUpParty, 60, "C");
    ASSERT_NE(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    schema::UpdateDatabaseSchema(db());
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
}

// A trigger another program made with a text of its own (here one that takes the new amount off
// where the old one belongs) is made again as declared.
TEST_F(KeptSumsUpkeepTest, ATriggerOfAnotherTextIsMadeAgainAsDeclared) {
    const QString declared = triggerText("trLedgerBookMonthUpdate");
    const QString old = storedPaiseSql("OLD.\"Amount1\"");
    ASSERT_TRUE(declared.contains("\"Paise\"=\"Paise\"-" + old));
    remakeTriggers([&](QString text) {
        if (text == declared)
            text.replace("\"Paise\"=\"Paise\"-" + old, "\"Paise\"=\"Paise\"-" + storedPaiseSql("NEW.\"Amount1\""));
        return text;
    });
    line(731, "2024-04-03", kUpCash, 200, "D");
    line(731, "2024-04-03", kUpRent, 200, "C");
    exec(db(), "UPDATE Ledger SET Amount = 500, Amount1 = 500 WHERE VoucherID = 731 AND AccountID = ?", {kUpCash});
    ASSERT_NE(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    schema::UpdateDatabaseSchema(db());
    EXPECT_EQ(triggerText("trLedgerBookMonthUpdate"), declared);
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    EXPECT_EQ(cashAsOn(QDate(2024, 4, 9)), Amount::fromPaise(200000));
}

// A file an older balance sheet wrote as-on figures into: Amount1 held the balances as on 30-06
// while the lines went on to 31-07. The opening puts every cached balance back to the closing
// balance (the opening plus the kept line sum, counted from the lines where it is not known),
// whether the file is otherwise up to date or gets the whole upkeep, and leaves it alone after.
TEST_F(KeptSumsUpkeepTest, AnOpeningPutsEveryCachedBalanceBackToTheClosingBalance) {
    for (const bool olderStamp : {false, true}) {
        SCOPED_TRACE(olderStamp ? "older stamp" : "up to date");
        exec(db(), "DELETE FROM Ledger");
        line(731, "2024-06-10", kUpCash, 400, "D");
        line(731, "2024-06-10", kUpParty, 400, "C");
        line(732, "2024-07-20", kUpCash, 250.5, "C");
        line(732, "2024-07-20", kUpRent, 250.5, "D");
        RefreshMasterBalances({kUpCash, kUpParty, kUpRent});
        schema::UpdateDatabaseSchema(db());
        // What the older balance sheet to 30-06 left: the cash and the rent as on that day; the
        // party's line sum not known yet.
        exec(db(), "UPDATE Account SET Amount1 = 1900 WHERE AccountID = ?", {kUpCash});
        exec(db(), "UPDATE Account SET Amount1 = 0 WHERE AccountID = ?", {kUpRent});
        exec(db(), "UPDATE Account SET Amount1 = 0, LedgerPaise = NULL WHERE AccountID = ?", {kUpParty});
        if (olderStamp)
            exec(db(), "PRAGMA user_version = 1");

        schema::UpdateDatabaseSchema(db());
        const struct {
            qint64 account;
            double closing;
            qint64 paise;
        } want[] = {{kUpCash, 1649.5, 164950 - 150000}, {kUpParty, -400, -40000}, {kUpRent, 250.5, 25050}};
        for (const auto& w : want) {
            EXPECT_DOUBLE_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {w.account}).toDouble(),
                             w.closing)
                << w.account;
            EXPECT_EQ(scalar(db(), "SELECT LedgerPaise FROM Account WHERE AccountID = ?", {w.account}).toLongLong(),
                      w.paise)
                << w.account;
        }
        EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Account WHERE LedgerPaise IS NULL OR "
                               "abs(Amount1 - (COALESCE(OpBal1, 0) + LedgerPaise / 100.0)) >= 0.005")
                      .toInt(),
                  0);
    }
}
