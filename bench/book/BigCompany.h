#pragma once
// A program home holding one big lending company and a number of small ones, made through the
// program's own company creation, account save, case save, quick-entry spread and posting, bank
// entry posting and voucher posting: deterministic for a seed. Its parameters name it, so a home made once is
// reused.
#include <QDate>
#include <QString>

namespace hv::test {

struct BigCompanySize {
    int accounts = 10000;  // every account of the big company, the template's own included
    int cases = 50000;
    int instalments = 12;
    int receipts = 500000;
    int payments = 30000;
    int journals = 10000;
    int contras = 5000;
    int drawMembers = 3000;       // customers holding a draw number (a few of them two)
    int drawReceiptsMonthly = 1000;  // draw receipts a month, through the receipt's own posting
    int bankEntries = 7000;  // bank entries, the seven kinds in turn
    int loans = 200;  // running-balance loans, each with monthly interest and a principal repayment
    int companies = 50;  // company databases in the home, the big one included
    quint32 seed = 20240401;
    int savesPerTransaction = 10000;

    // The size the test run uses: every kind of entry, a few seconds to make.
    static BigCompanySize small();
    // The text naming a home made with these parameters (and this generator's version).
    QString key() const;
};

// What a benchmark needs to know of a made home (kept in its "bench-book.ini").
struct BigCompanyInfo {
    QString folder;          // the big company's folder
    QDate yearStart, yearEnd;
    qint64 bankId = 0;       // "Bank 1": the account with about a fifth of the receipts
    qint64 bankLines = 0;    // its live ledger lines
    QDate busyMonth;         // the first day of the month with the most ledger lines
    qint64 busyMonthLines = 0;
    qint64 ledgerLines = 0;  // every ledger line of the big company
    qint64 accounts = 0;
    qint64 cases = 0;
    qint64 receipts = 0;
    int companies = 0;
    qint64 drawMemberships = 0;  // active draw memberships at the year end
    qint64 drawMonths = 0;       // months of draw dues posted
    qint64 dailyLoanPartyId = 0;  // the party of the loan repaid every day of the year

};

inline constexpr const char* kBigCompanyUser = "ADMIN";
inline constexpr const char* kBigCompanyPassword = "secret";
inline constexpr const char* kBigCompanyName = "Big Finance";

// Makes the home under `home` (which must be empty or missing) with the program's home set to
// it, and leaves every database closed. Progress goes to stderr. Throws on failure.
BigCompanyInfo generateBigCompany(const QString& home, const BigCompanySize& size);

// Throws std::runtime_error unless every sum the company keeps of its lines equals a count made
// from the lines themselves: each account's live lines (LedgerPaise), the month sums by account
// and group (LedgerMonthSums), the main book's month sums (LedgerBookMonthSums) and each
// instalment's dues row with what was set off against it (RefDueSums). `conn`: the company's
// open connection.
void checkKeptSums(const QString& conn);

// The information of a home made before; nullopt-like (empty folder) when it is missing or
// unfinished.
BigCompanyInfo readBigCompanyInfo(const QString& home);

}  // namespace hv::test
