// A company file holding what no window writes in its amount cells (a number far beyond any amount,
// a text, a blob), written while its triggers were gone: it opens, the kept sums are counted again
// with those cells as no amount, every book's totals are its rows summed, and the repair window's
// "Update Groups" names the lines.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "books/AccountCashBook.h"
#include "books/BooksFixture.h"
#include "books/DayBook.h"
#include "books/LogBook.h"
#include "maintenance/Repair.h"
#include "maintenance/frmRemoveNull.h"
#include "support/KeptSums.h"

#include <QPushButton>

using namespace hv;
using namespace hv::test;

namespace {

class NoAmountFileTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        ledger(9700, "Receipt", QDate(2024, 6, 10), kBkCash, "Cash", 500, "D");
        ledger(9700, "Receipt", QDate(2024, 6, 10), kBkPartyA, "Party A", 500, "C");
        // Another program drops the triggers and writes the odd lines.
        QStringList triggers;
        QSqlQuery q = exec(db(), "SELECT name FROM sqlite_master WHERE type = 'trigger'");
        while (q.next())
            triggers << q.value(0).toString();
        for (const QString& t : triggers)
            exec(db(), QString("DROP TRIGGER \"%1\"").arg(t));
        const struct {
            qint64 voucher;
            QVariant cell;
        } odd[] = {{9701, 1e300}, {9702, QString("12abc")}, {9703, QByteArray("12")}};
        for (const auto& o : odd) {
            ledger(o.voucher, "Receipt", QDate(2024, 6, 11), kBkCash, "Cash", 0, "D");
            ledger(o.voucher, "Receipt", QDate(2024, 6, 11), kBkPartyB, "Party B", 0, "C");
            exec(db(), "UPDATE Ledger SET Amount = ?, Amount1 = ? WHERE VoucherID = ?", {o.cell, o.cell, o.voucher});
        }
        ASSERT_EQ(scalar(db(), "SELECT typeof(Amount) || typeof(Amount1) FROM Ledger WHERE VoucherID = 9703 LIMIT 1")
                      .toString(),
                  "blobblob");
        const QString folder = login().CompanyFolder;
        OpenCompany(folder);
    }
    const Amount received = Amount::fromPaise(50000);
};

}  // namespace

TEST_F(NoAmountFileTest, TheFileOpensAndEveryBooksTotalsAreItsRows) {
    EXPECT_TRUE(login().companyOpen);
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    const QDate from(2024, 6, 1), to(2024, 6, 30);

    // The day book: the lines the list shows, the totals under them (from the kept day sums).
    const QVector<DayBookLine> lines = LoadDayBook(from, to, {});
    ASSERT_EQ(lines.size(), 8);
    for (const DayBookLine& l : lines)
        if (l.voucherId != 9700) {
            EXPECT_TRUE(l.amount.isZero()) << l.voucherId;
            EXPECT_EQ(l.stored, 0.0) << l.voucherId;
        }
    const DayBookReader day(from, to, {});
    EXPECT_EQ(day.totals().debit, dayBookTotals(lines).debit);
    EXPECT_EQ(day.totals().credit, dayBookTotals(lines).credit);
    EXPECT_EQ(day.totals().debit, received);

    // The cash book of the cash account.
    AccountBookReader cash(kBkCash, from, to);
    cash.readMore(-1);
    ASSERT_EQ(cash.rows().size(), 4);
    Amount rows;
    for (const AccountBookRow& r : cash.rows())
        rows += r.amount;
    EXPECT_EQ(cash.receipts(), rows);
    EXPECT_EQ(cash.receipts(), received);

    // The log book of the cash account and of the party the odd lines credit.
    for (const qint64 account : {kBkCash, kBkPartyB}) {
        LedgerReader ledger(account, Book::Main, from, to);
        ledger.readMore(-1);
        EXPECT_EQ(ledger.rows().size(), account == kBkCash ? 4 : 3);
        const LedgerTotals listed = ledgerTotals(ledger.rows());
        EXPECT_EQ(ledger.totals().debit, listed.debit) << account;
        EXPECT_EQ(ledger.totals().credit, listed.credit) << account;
        EXPECT_EQ(ledger.closingBalance(), ledger.openingBalance() + listed.debit - listed.credit) << account;
    }
}

TEST_F(NoAmountFileTest, UpdateGroupsNamesTheLinesThatHoldNoAmount) {
    auto* w = showWindow<frmRemoveNull>(QStringLiteral("frmRemoveNull"));
    msg->clear();
    QTest::mouseClick(w->Command23, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "All Entries Update Scucessfuly");
    ASSERT_EQ(msg->records().size(), 2u);
    const QString named = msg->records().front().text;
    EXPECT_TRUE(named.startsWith("These ledger lines hold no amount")) << named.toStdString();
    for (const char* line : {"Voucher 9701, 11-06-2024, Cash: Amount = 1.0e+300",
                             "Voucher 9701, 11-06-2024, Cash: Amount1 = 1.0e+300",
                             "Voucher 9702, 11-06-2024, Party B: Amount = '12abc'",
                             "Voucher 9703, 11-06-2024, Cash: Amount1 = X'3132'"})
        EXPECT_TRUE(named.contains(line)) << line << "\n" << named.toStdString();
    EXPECT_EQ(named.count('\n'), 12);
    EXPECT_FALSE(named.contains("9700"));
    // The rewrite counted them as no amount: the kept sums are the rows', the cash's 500.00.
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE Amount1 <> 0 AND VoucherID <> 9700").toInt(), 0);
    delete w;
}
