// A year of generated vouchers: the books' day balances agree with ledger-cli's balances of the
// cash account on every day (from a journal of the lines, each signed from its own side and
// amount), and each day opens with the previous day's closing where the book carries it.
#include "books/AccountCashBook.h"
#include "books/BooksFixture.h"
#include "books/CashBankBook.h"
#include "books/CashBookSummary.h"
#include "book/LedgerJournal.h"
#include "books/DayBookDetailed.h"
#include "platform/Format.h"

#include <QRandomGenerator>
#include <QSet>

using namespace hv;
using namespace hv::test;

namespace {

class GeneratedYearTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        cashOpening(5000, "D");
        QRandomGenerator rng(20240401);
        const QDate start(2024, 4, 1);
        const struct {
            qint64 id;
            const char* name;
        } parties[] = {{kBkPartyA, "Party A"}, {kBkPartyB, "Party B"}, {kBkRent, "Rent"}, {kBkONeil, "O'Neil Traders"}};
        for (int n = 0; n < 400; ++n) {
            const QDate date = start.addDays(rng.bounded(365));
            const auto& party = parties[rng.bounded(4)];
            const double amount = double(rng.bounded(1, 500000)) / 100.0;
            switch (rng.bounded(6)) {
            case 0:
            case 1:
                post("Receipt", date, {dr(kBkCash, "Cash", amount), cr(party.id, party.name, amount)});
                break;
            case 2:
            case 3:
                post("Payment", date, {dr(party.id, party.name, amount), cr(kBkCash, "Cash", amount)});
                break;
            case 4:
                if (rng.bounded(2))
                    post("Contra", date, {dr(kBkBank, "State Bank", amount), cr(kBkCash, "Cash", amount)});
                else
                    post("Contra", date, {dr(kBkCash, "Cash", amount), cr(kBkBank, "State Bank", amount)});
                break;
            default:
                if (rng.bounded(3) == 0) {
                    post("Journal", date, {dr(kBkCash, "Cash", amount), cr(party.id, party.name, amount)});
                    journalCashDebitDays.insert(date);
                } else {
                    post("Journal", date, {dr(party.id, party.name, amount), cr(kBkPartyB, "Party B", amount)});
                }
            }
        }
        // A few lines of the second book count in every balance too.
        ledger(99001, "Receipt", QDate(2024, 7, 7), kBkCash, "Cash", 77.7, "D", "", 1);
        ledger(99001, "Receipt", QDate(2024, 7, 7), kBkPartyA, "Party A", 77.7, "C", "", 1);
        const QString journal = home->path() + "/year.ledger";
        writeLedgerJournal(journal, true);
        cashByDay = ledgerCliDayBalances(journal, kBkCash);
    }
    // The cash balance as on a day, by ledger-cli.
    Amount balanceAsOn(const QDate& d) const { return Amount::fromPaise(balanceOnDay(cashByDay, d)); }
    QMap<QDate, qint64> cashByDay;
    QSet<QDate> journalCashDebitDays;
    const QDate from{2024, 4, 1}, to{2025, 3, 31};
};

}  // namespace

TEST_F(GeneratedYearTest, CashBookSummaryClosingIsTheBalanceAsOnEachDay) {
    const CashSummary s = LoadCashBookSummary(from, to);
    ASSERT_GT(s.rows.size(), 150);
    EXPECT_EQ(s.opening, Amount::fromPaise(500000));
    for (int i = 0; i < s.rows.size(); ++i) {
        const CashSummaryRow& r = s.rows[i];
        EXPECT_EQ(r.closing, balanceAsOn(r.date)) << r.date.toString().toStdString();
        if (i > 0) {
            EXPECT_EQ(r.opening, s.rows[i - 1].closing);
        }
    }
    EXPECT_EQ(s.closing(), balanceAsOn(to));
}

TEST_F(GeneratedYearTest, DayBookCumCashBookCarriesTheCashBalance) {
    // From the middle of the year, so that the opening counts the earlier lines.
    const QDate mid(2024, 10, 1);
    const DetailedBook b = LoadDayBookDetailed(mid, to, false);
    ASSERT_GT(b.days.size(), 80);
    EXPECT_EQ(b.days.first().opening, balanceAsOn(b.days.first().date.addDays(-1)));
    for (int i = 0; i < b.days.size(); ++i) {
        const DetailedDay& d = b.days[i];
        EXPECT_EQ(d.closing, balanceAsOn(d.date)) << d.date.toString().toStdString();
        EXPECT_EQ(d.opening, balanceAsOn(d.date.addDays(-1)));
        if (i > 0) {
            EXPECT_EQ(d.opening, b.days[i - 1].closing);
        }
    }
    // The rows show the same figures: one "Closing Balance" per day, on the side of its sign.
    int closings = 0;
    const TypedCell closingCaption = QStringLiteral("Closing Balance");
    for (const DetailedRow& r : b.rows) {
        if (r.cells[6] == closingCaption || r.cells[1] == closingCaption) {
            const DetailedDay& d = b.days[closings++];
            EXPECT_EQ(r.cells[6] == closingCaption ? r.cells[8] : r.cells[3], TypedCell(d.closing.abs()));
        }
    }
    EXPECT_EQ(closings, b.days.size());
}

TEST_F(GeneratedYearTest, CashOrBankBookOpensEachDayWithTheBalanceBefore) {
    const BankBook b = LoadCashBankBook(kBkCash, from, to);
    ASSERT_GT(b.days.size(), 150);
    int carried = 0;
    for (int i = 0; i < b.days.size(); ++i) {
        const BankBookDay& d = b.days[i];
        // The opening always counts every earlier line.
        EXPECT_EQ(d.opening, balanceAsOn(d.date.addDays(-1))) << d.date.toString().toStdString();
        // The closing leaves out the day's journal debits of cash: it is the balance only without them.
        if (!journalCashDebitDays.contains(d.date)) {
            EXPECT_EQ(d.closing, balanceAsOn(d.date)) << d.date.toString().toStdString();
            if (i + 1 < b.days.size()) {
                EXPECT_EQ(b.days[i + 1].opening, d.closing);
                ++carried;
            }
        } else {
            EXPECT_LT(d.closing, balanceAsOn(d.date));
        }
    }
    EXPECT_GT(carried, 100);
    // Every block's grand totals agree.
    for (const BankBookRow& r : b.rows)
        if (r[2] == QLatin1String("Grand Total")) {
            EXPECT_EQ(r[3], r[8]);
        }
}

TEST_F(GeneratedYearTest, AccountBookEndsOnTheBalanceAsOn) {
    const QDate mid(2024, 9, 15);
    const AccountBook b = LoadAccountBook(kBkCash, mid, to);
    EXPECT_EQ(b.opening, balanceAsOn(mid.addDays(-1)));
    EXPECT_EQ(b.closing, balanceAsOn(to));
    EXPECT_EQ(b.rows.last().balance.balanceText(), balanceAsOn(to).balanceText());
}
