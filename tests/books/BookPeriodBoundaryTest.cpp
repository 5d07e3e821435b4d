// Every book over a period counts a line dated on the From date and one on the To date, and
// leaves out the day before From (it goes into the opening) and the day after To. Four receipts
// from Party A into cash, of 1, 10, 100 and 1000, one on each of those days, tell every cut apart.
#include "books/AccountCashBook.h"
#include "books/BooksFixture.h"
#include "books/CashBankBook.h"
#include "books/CashBookSummary.h"
#include "books/DayBook.h"
#include "books/DayBookDetailed.h"
#include "books/HandyLedger.h"
#include "books/LogBook.h"
#include "platform/Format.h"
#include "support/PageCeiling.h"

using namespace hv;
using namespace hv::test;

namespace {

const QDate kBpbFrom(2024, 5, 1), kBpbTo(2024, 5, 31);

class BookPeriodBoundaryTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        cashOpening(0, "D");
        const QString cash = scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {kBkCash}).toString();
        const std::pair<QDate, double> receipts[] = {
            {kBpbFrom.addDays(-1), 1}, {kBpbFrom, 10}, {kBpbTo, 100}, {kBpbTo.addDays(1), 1000}};
        for (const auto& [date, amount] : receipts)
            post("Receipt", date, {dr(kBkCash, cash, amount), cr(kBkPartyA, "Party A", amount)});
    }
};

// What a book shows of the period: the balance it opens with, the dates of its lines in order
// (each once) and the balance it closes with.
struct BpbShown {
    Amount opening;
    QStringList dates;
    Amount closing;
};

void bpbAddDate(QStringList& dates, const QDate& d) {
    const QString text = formatDate(d);
    if (d.isValid() && (dates.isEmpty() || dates.last() != text))
        dates << text;
}

// The dates of a book's rows, and the balances of a book listed day by day.
template <class Rows, class DateOf>
void bpbAddDates(QStringList& dates, const Rows& rows, DateOf dateOf) {
    for (const auto& r : rows)
        bpbAddDate(dates, dateOf(r));
}
template <class Days>
BpbShown bpbByDays(const Days& days) {
    BpbShown s;
    bpbAddDates(s.dates, days, [](const auto& d) { return d.date; });
    if (!days.isEmpty()) {
        s.opening = days.first().opening;
        s.closing = days.last().closing;
    }
    return s;
}

std::string bpbText(const BpbShown& s) {
    return ("open " + s.opening.format00() + " dates " + s.dates.join(',') + " close " + s.closing.format00())
        .toStdString();
}

}  // namespace

TEST_F(BookPeriodBoundaryTest, EveryBookTakesBothEndsAndNothingOutside) {
    const QStringList bothEnds{formatDate(kBpbFrom), formatDate(kBpbTo)};
    struct Case {
        const char* book;
        std::function<BpbShown()> shown;
        double opening, closing;  // the cash books count cash, the party's books Party A
    };
    const Case cases[] = {
        {"day book",
         [] {
             BpbShown s;
             for (const DayBookLine& l : LoadDayBook(kBpbFrom, kBpbTo, {})) {
                 bpbAddDate(s.dates, l.date);
                 if (l.debit)
                     s.closing += l.amount;
             }
             return s;
         },
         0, 110},
        {"detailed day book", [] { return bpbByDays(LoadDayBookDetailed(kBpbFrom, kBpbTo, false).days); }, 1, 111},
        {"cash book", [] { return bpbByDays(LoadCashBankBook(kBkCash, kBpbFrom, kBpbTo).days); }, 1, 111},
        {"cash book summary",
         [] {
             BpbShown s;
             const CashSummary c = LoadCashBookSummary(kBpbFrom, kBpbTo);
             bpbAddDates(s.dates, c.rows, [](const CashSummaryRow& r) { return r.date; });
             s.opening = c.opening;
             s.closing = c.closing();
             return s;
         },
         1, 111},
        {"account book",
         [] {
             BpbShown s;
             const AccountBook b = LoadAccountBook(kBkPartyA, kBpbFrom, kBpbTo);
             bpbAddDates(s.dates, b.rows, [](const AccountBookRow& r) { return r.date; });
             s.opening = b.opening;
             s.closing = b.closing;
             return s;
         },
         -1, -111},
        {"account book read in pages",
         [] {
             BpbShown s;
             AccountBookReader r(kBkPartyA, kBpbFrom, kBpbTo);
             PageCeiling ceiling(r.lineCount());
             while (ceiling.more(!r.atEnd()) && r.readMore(1) > 0) {
             }
             bpbAddDates(s.dates, r.rows(), [](const AccountBookRow& row) { return row.date; });
             s.opening = r.opening();
             s.closing = r.closing();
             return s;
         },
         -1, -111},
        {"ledger",
         [] {
             BpbShown s;
             const LedgerView v = LogBook(kBkPartyA, Book::Full, kBpbFrom, kBpbTo).ledger();
             bpbAddDates(s.dates, v.rows, [](const LedgerListRow& row) { return row.date(); });
             s.opening = v.openingBalance;
             s.closing = v.closingBalance;
             return s;
         },
         -1, -111},
        {"ledger read in pages",
         [] {
             BpbShown s;
             LedgerReader r(kBkPartyA, Book::Full, kBpbFrom, kBpbTo);
             PageCeiling ceiling(r.totals().rows);
             while (ceiling.more(!r.atEnd()) && r.readMore(1) > 0) {
             }
             bpbAddDates(s.dates, r.rows(), [](const LedgerListRow& row) { return row.date(); });
             s.opening = r.openingBalance();
             s.closing = r.closingBalance();
             return s;
         },
         -1, -111},
        {"statement",
         [] {
             BpbShown s;
             const StatementView v = LogBook(kBkPartyA, Book::Full, kBpbFrom, kBpbTo).statement();
             for (qsizetype i = 1; i < v.rows.size(); ++i)  // the first row is the opening
                 bpbAddDate(s.dates, v.rows[i].date);
             if (!v.rows.isEmpty())
                 s.opening = v.rows.first().balance;
             s.closing = v.closingBalance;
             return s;
         },
         -1, -111},
        {"handy ledger",
         [] {
             BpbShown s;
             const HandyLedgerView v = loadHandyLedger(kBkPartyA, kBpbFrom, kBpbTo);
             bpbAddDates(s.dates, v.rows, [](const HandyLedgerRow& row) { return row.date; });
             // The opening box shows the master's opening alone; the balance runs on from the
             // lines before From.
             s.opening = v.closingBalance + v.totals.credit - v.totals.debit;
             s.closing = v.closingBalance;
             return s;
         },
         -1, -111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        const BpbShown want{Amount::fromStored(c.opening), bothEnds, Amount::fromStored(c.closing)};
        EXPECT_EQ(bpbText(c.shown()), bpbText(want));
    }

    // The T ledger: the credits of the period down its right side, the opening from before From.
    const TLedgerView t = LogBook(kBkPartyA, Book::Full, kBpbFrom, kBpbTo).tLedger();
    QStringList credits;
    for (const QStringList& row : t.rows)
        if (!row[TlCrDate].isEmpty())
            credits << row[TlCrDate];
    EXPECT_EQ(credits, bothEnds);
    EXPECT_EQ(t.opening, "1.00 Cr.");
    EXPECT_EQ(t.totalCredit, "110.00");
}
