#include "book/BigCompany.h"

#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "book/GeneratedBook.h"
#include "draws/DrawBooks.h"
#include "draws/DrawReceipt.h"
#include "bank/BankEntry.h"
#include "entries/PostingAccount.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "entries/VoucherPosting.h"
#include "cases/CaseSave.h"
#include "loans/LoanPosting.h"
#include "masters/AccountService.h"
#include "masters/Groups.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QHash>
#include <QSqlQuery>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace hv::test {

namespace {

// Raised whenever what the generator makes changes, so that older homes are made again.
constexpr int bcVersion = 7;
constexpr int bcBanks = 4;
constexpr qint64 bcLoanType = 7001;

// The groups the generator adds, each under the one before it or a group of the default tree: a
// third and a fourth level below Profit & Loss, Current Assets and Current Liabilities.
const std::pair<const char*, const char*> bcOwnGroups[] = {
    {"Office Expenses", "Indirect Expenses"},   {"Printing And Stationery", "Office Expenses"},
    {"Local Purchase", "Purchase Accounts"},    {"Purchase Grade X", "Local Purchase"},
    {"North Debtors", "CUSTOMERS"},             {"North Debtors Town", "North Debtors"},
    {"Trade Creditors", "Sundry Creditors"},    {"Local Creditors", "Trade Creditors"},
};
// The groups the expense, creditor and customer accounts are spread over, in turn.
const char* const bcExpenseGroups[] = {"Indirect Expenses", "Office Expenses", "Printing And Stationery",
                                       "Purchase Accounts", "Local Purchase",  "Purchase Grade X"};
const char* const bcCreditorGroups[] = {"Sundry Creditors", "Trade Creditors", "Local Creditors", "Sundry Creditors"};
const char* const bcCustomerGroups[] = {"Sundry Debtors", "CUSTOMERS", "North Debtors", "North Debtors Town"};

struct BcAccount {
    qint64 id = 0;
    QString name;
};

void bcProgress(const char* what, qint64 done, qint64 total, const QElapsedTimer& clock) {
    std::fprintf(stderr, "  %-10s %8lld of %8lld  (%.0f s)\n", what, static_cast<long long>(done),
                 static_cast<long long>(total), double(clock.elapsed()) / 1000.0);
}

CompanyDetails bcDetails(const QString& name, const QDate& start) {
    CompanyDetails d;
    d.CompanyName = name;
    d.address = QStringLiteral("1 Station Road");
    d.city = QStringLiteral("Pune");
    d.mobile = QStringLiteral("9800000000");
    d.SubName = QStringLiteral("27");
    d.EnableSED = QStringLiteral("Maharashtra");
    d.StartDate = start;
    d.EndDate = start.addYears(1).addDays(-1);
    return d;
}

// Commits every `every` steps.
class BcBatch {
public:
    explicit BcBatch(int every) : m_every(every) {}
    void begin() {
        if (!m_tx)
            m_tx = std::make_unique<Transaction>(QString::fromUtf8(CompanyDb));
    }
    void step() {
        if (++m_count >= m_every)
            finish();
    }
    void finish() {
        if (m_tx)
            m_tx->commit();
        m_tx.reset();
        m_count = 0;
    }

private:
    int m_every;
    int m_count = 0;
    std::unique_ptr<Transaction> m_tx;
};

BcAccount bcSaveAccount(const QString& name, const QString& group, double opening, bool debit,
                        const QString& mobile = QString(), const QString& city = QString(),
                        const QVector<DrawLine>& draws = {}) {
    AccountRecord rec;
    rec.name = name;
    rec.printName = name;
    rec.groupName = group;
    rec.opBal = Amount::fromStored(opening);
    rec.debit = debit;
    rec.mobile = mobile;
    rec.city = city;
    const AccountSaveResult saved = saveAccount(rec, draws, {});
    return {saved.id, name};
}

// Spreads `total` over days in proportion to their weights, the rounding carried on.
QVector<int> bcSpread(qint64 total, const QVector<double>& weights) {
    double sum = 0;
    for (double w : weights)
        sum += w;
    QVector<int> out(weights.size(), 0);
    if (sum <= 0)
        return out;
    double carried = 0;
    qint64 given = 0;
    for (int i = 0; i < weights.size(); ++i) {
        carried += double(total) * weights[i] / sum;
        const qint64 upTo = qint64(carried + 0.5);
        out[i] = int(upTo - given);
        given = upTo;
    }
    return out;
}

void bcPostTwoLines(const QString& kind, const QDate& date, double vchNo, const BcAccount& debit,
                    const BcAccount& credit, double amount, const QString& narration) {
    VoucherHead head;
    head.transactionType = kind;
    head.vchNo = vchNo;
    head.entryDate = date;
    head.longNarration = narration;
    head.userId = login().CurrentUserID;
    head.userName = login().CurrentUserName;
    VoucherPosting::save(head, {VoucherLine{debit.id, debit.name, true, Amount::fromStored(amount), narration},
                                VoucherLine{credit.id, credit.name, false, Amount::fromStored(amount), narration}});
}

// The rows the quick entry's save writes for a new receipt of a case (QuickPosting::rowsOf,
// no agent, cheque or narration), without the save's check of the pending list against what is
// stored: that check reads every set-off row of the company for each item, which on a year of
// half a million receipts takes hours. The generator keeps each case's pending list itself and
// compares it with the stored one now and then (bcCheckPending), and the rows written here with
// the save's own (bcCheckReceiptRows).
PostingRows bcQuickReceiptRows(const QuickVoucher& e, qint64 caseVoucherId) {
    QuickAccounts accounts{resolvePostingAccount(e.paymentMode, QStringLiteral("Payment Mode")),
                           resolvePostingAccount(e.party, QStringLiteral("Account Name")), std::nullopt, std::nullopt};
    if (e.penalty.paise() > 0)
        accounts.penalty = postingAccountById(QuickPosting::kPenaltyAccountId);
    return QuickPosting::rowsOf(e, accounts, true, [caseVoucherId](qint64) { return caseVoucherId; });
}

// A new case's pending list: its instalments, nothing set off yet, in the quick entry's order.
QVector<PendingRef> bcNewCaseItems(const QString& conn, qint64 partyId, qint64 caseVoucherId) {
    QVector<PendingRef> out;
    for (const QVariantMap& r :
         rows(conn, QStringLiteral("SELECT RefID, RefNo, DueDate, TransactionType, VoucherID, RefAmount FROM Ref "
                                   "WHERE VoucherID = ? AND AccountID = ? AND Method = 'New Ref' "
                                   "ORDER BY VoucherID, RefNo, rowid"),
              {caseVoucherId, partyId})) {
        PendingRef p;
        p.pending = Amount::fromStored(r.value(QStringLiteral("RefAmount")));
        if (p.pending.isZero())
            continue;
        p.refId = r.value(QStringLiteral("RefID")).toLongLong();
        if (!r.value(QStringLiteral("RefNo")).isNull())
            p.refNo = r.value(QStringLiteral("RefNo")).toDouble();
        p.dueDate = dateFromIso(r.value(QStringLiteral("DueDate")));
        p.entry = r.value(QStringLiteral("TransactionType")).toString();
        p.itemVoucherId = r.value(QStringLiteral("VoucherID")).toLongLong();
        out.append(p);
    }
    return out;
}

// The kept pending list of a case equals the quick entry's own (item, pending) list.
void bcCheckPending(const GeneratedCase& c, const QVector<PendingRef>& kept) {
    const QVector<PendingRef> stored = QuickEntry::LvLoadRef(c.customerId, c.voucherId);
    bool same = stored.size() == kept.size();
    for (int i = 0; same && i < kept.size(); ++i)
        same = stored[i].refId == kept[i].refId && stored[i].pending == kept[i].pending &&
               stored[i].refNo == kept[i].refNo && stored[i].dueDate == kept[i].dueDate &&
               stored[i].entry == kept[i].entry && stored[i].itemVoucherId == kept[i].itemVoucherId;
    if (!same)
        throw std::runtime_error("the generator's pending list of case " + c.caseNo.toStdString() +
                                 " differs from the quick entry's");
}

// One receipt of a case the way the quick entry posts it (postCaseReceipt's amounts), from the
// kept pending list, which is brought up to date. The amount set against instalments; 0 when
// nothing was pending.
double bcPostReceipt(const GeneratedCase& c, QVector<PendingRef>& pending, double amount, const QDate& date,
                     const BcAccount& into, double penalty, const QString& vchNo) {
    const std::optional<QuickVoucher> q =
        caseReceiptVoucher(c, pending, amount, date, {into.id, into.name}, penalty, vchNo);
    if (!q)
        return 0;
    {
        Transaction tx(companyDb());
        VoucherPosting::post(bcQuickReceiptRows(*q, c.voucherId));
        tx.commit();
    }
    QVector<PendingRef> left;
    for (PendingRef p : q->refs) {
        p.pending = p.balance();
        p.adjusted = Amount();
        if (!p.pending.isZero())
            left.append(p);
    }
    pending = left;
    return amount;
}

// A draw member's active numbers with what is still due on each, as activeDrawsOf lists them: on
// the generated books (draw dues and draw receipts only, no dues set off otherwise) what is due on
// a number is its dues less the draw receipts' shares on it. activeDrawsOf reads every set-off row
// of the company for that; the generator reads the member's own rows and compares its list with
// activeDrawsOf's now and then.
QVector<DrawShare> bcActiveDraws(const QString& conn, qint64 memberId, bool check) {
    QHash<double, qint64> due;
    for (const QVariantMap& r :
         rows(conn, QStringLiteral("SELECT DrawNo, SUM(CASE WHEN Method = 'New Ref' THEN 1 ELSE -1 END * "
                                   "CAST(round(IFNULL(RefAmount, 0) * 100) AS INTEGER)) AS Paise FROM Ref "
                                   "WHERE AccountID = ? AND IFNULL(DrawNo, 0) <> 0 AND (Method = 'New Ref' OR "
                                   "(Method = 'Adjustment' AND TransactionType = ?)) GROUP BY DrawNo"),
              {memberId, drawReceiptKind()}))
        due.insert(r.value(QStringLiteral("DrawNo")).toDouble(), r.value(QStringLiteral("Paise")).toLongLong());
    QVector<DrawShare> out;
    for (const QVariantMap& r : rows(conn, QStringLiteral("SELECT AccountID, DrawNo, DrawName, RefAmount FROM Ref1 "
                                                          "WHERE AccountID = ? AND SubType = 'Active' "
                                                          "ORDER BY DrawNo, rowid"),
                                     {memberId})) {
        DrawShare s;
        s.accountId = qint64(r.value(QStringLiteral("AccountID")).toDouble());
        s.drawNo = r.value(QStringLiteral("DrawNo")).toDouble();
        s.drawName = r.value(QStringLiteral("DrawName")).toString();
        s.monthly = Amount::fromStored(r.value(QStringLiteral("RefAmount")));
        s.pending = Amount::fromPaise(due.value(s.drawNo));
        out.append(s);
    }
    if (check) {
        const QVector<DrawShare> theirs = activeDrawsOf(memberId);
        bool same = theirs.size() == out.size();
        for (int i = 0; same && i < out.size(); ++i)
            same = theirs[i].accountId == out[i].accountId && theirs[i].drawNo == out[i].drawNo &&
                   theirs[i].drawName == out[i].drawName && theirs[i].monthly == out[i].monthly &&
                   theirs[i].pending == out[i].pending;
        if (!same)
            throw std::runtime_error("the generator's draws of member " + std::to_string(memberId) +
                                     " differ from the draw receipt's own list");
    }
    return out;
}

// Every stored column of a voucher's rows (head, ledger lines, set-off rows) but its keys and its edit
// stamp (a counter of saves), as text.
QStringList bcVoucherRows(const QString& conn, qint64 voucherId) {
    QStringList out;
    const QStringList keys{QStringLiteral("VoucherID"), QStringLiteral("LedgerID"), QStringLiteral("RefRow"),
                           QStringLiteral("rowid"), QStringLiteral("EditStamp"), QStringLiteral("LineKey")};
    for (const char* table : {"Voucher", "Ledger", "Ref"}) {
        for (const QVariantMap& r : rows(conn, QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ? ORDER BY rowid")
                                                   .arg(QString::fromUtf8(table)),
                                         {voucherId})) {
            QStringList cells{QString::fromUtf8(table)};
            for (auto it = r.begin(); it != r.end(); ++it)
                if (!keys.contains(it.key()))
                    cells << it.key() + QLatin1Char('=') + (it.value().isNull() ? QStringLiteral("NULL") : it.value().toString());
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// A receipt posted by the quick entry's own save and the same receipt posted by bcPostReceipt
// write the same rows: the save's is taken out again and the generator's stays.
double bcCheckReceiptRows(const QString& conn, const GeneratedCase& c, QVector<PendingRef>& pending, double amount,
                          const QDate& date, const BcAccount& into, double penalty, const QString& vchNo) {
    qint64 saved = 0;
    const double set = postCaseReceipt(c, amount, date, {into.id, into.name}, penalty, vchNo, &saved);
    if (set <= 0)
        return 0;
    const QStringList theirs = bcVoucherRows(conn, saved);
    {
        Transaction tx(companyDb());
        VoucherPosting::remove(VoucherPosting::stampOf(saved), true);
        tx.commit();
    }
    const double ours = bcPostReceipt(c, pending, amount, date, into, penalty, vchNo);
    const qint64 made = scalar(conn, QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();
    const QStringList mine = bcVoucherRows(conn, made);
    if (ours != set || mine != theirs) {
        for (int i = 0; i < std::max(mine.size(), theirs.size()); ++i)
            if (mine.value(i) != theirs.value(i))
                std::fprintf(stderr, "  save:      %s\n  generator: %s\n", qPrintable(theirs.value(i)),
                             qPrintable(mine.value(i)));
        throw std::runtime_error("the generator's receipt rows differ from the quick entry's save");
    }
    return ours;
}

// Running-balance loans through the loan windows' posting: `loans` loans to customers over the
// first half year, each with interest received every month after it and one principal repayment;
// and one party that took a loan on the first day and pays every day of the year, principal and
// interest by turns (the interest walk's longest ledger). Returns that party's id.
qint64 bcMakeLoans(const BigCompanySize& size, const QDate& yearStart, const QDate& yearEnd,
                   const QVector<BcAccount>& customers, const QVector<BcAccount>& intoAccounts, QRandomGenerator& rng,
                   BcBatch& batch) {
    qint64 entryNo = 0, receiptNo = 0;
    const auto receipt = [&](const BcAccount& party, const BcAccount& into, const QDate& date, double amount,
                             bool interest) {
        LoanReceiptForm f;
        f.vchNoText = QString::number(++receiptNo);
        f.date = date;
        f.cash = AccountPick{into.id, into.name};
        f.party = AccountPick{party.id, party.name};
        f.interest = interest;
        f.amount = Amount::fromStored(amount);
        f.remarks = interest ? QStringLiteral("Interest") : QStringLiteral("Principal");
        f.userId = login().CurrentUserID;
        f.userName = login().CurrentUserName;
        f.loginNo = login().CurrentLoginNo;
        saveLoanReceipt(f);
    };
    const auto entry = [&](const BcAccount& party, const BcAccount& from, const QDate& date, double amount,
                           double rate) {
        LoanEntryForm f;
        f.vchNoText = QString::number(++entryNo);
        f.date = date;
        f.cash = AccountPick{from.id, from.name};
        f.party = AccountPick{party.id, party.name};
        f.rate = rate;
        f.amount = Amount::fromStored(amount);
        f.remarks = QStringLiteral("Loan given");
        saveLoanEntry(f);
    };
    for (int i = 0; i < size.loans; ++i) {
        batch.begin();
        const BcAccount& party = customers.at(int(rng.bounded(qint64(customers.size()))));
        const BcAccount& from = intoAccounts.at(int(rng.bounded(qint64(intoAccounts.size()))));
        const QDate given = yearStart.addDays(rng.bounded(180));
        const double amount = 5000.0 * double(1 + rng.bounded(20));
        const double rate = 1.0 + 0.5 * double(rng.bounded(4));
        entry(party, from, given, amount, rate);
        for (QDate d = given.addMonths(1); d <= yearEnd; d = d.addMonths(1))
            receipt(party, from, d, std::round(amount * rate) / 100.0, true);
        receipt(party, from, given.addDays(90 + rng.bounded(90)), amount / 2, false);
        batch.step();
    }
    batch.begin();
    const BcAccount daily = bcSaveAccount(QStringLiteral("Daily Borrower"), QStringLiteral("Sundry Debtors"), 0, true);
    entry(daily, intoAccounts.at(0), yearStart, 500000.0, 2.0);
    int day = 0;
    for (QDate d = yearStart.addDays(1); d <= yearEnd; d = d.addDays(1), ++day) {
        receipt(daily, intoAccounts.at(0), d, day % 2 ? 300.0 : 1000.0, day % 2 == 1);
        batch.step();
        batch.begin();
    }
    batch.finish();
    return daily.id;
}

}  // namespace

void checkKeptSums(const QString& conn) {
    const QString paise = storedPaiseSql(QStringLiteral("Amount1"));
    const auto differing = [&](const QString& fromLines, const QString& kept) {
        // Rows of either side the other lacks; sums that came to 0 are left out on both sides (a
        // deleted voucher leaves its kept month at 0).
        return scalar(conn, QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT * FROM (%1) WHERE Paise <> 0 EXCEPT "
                                           "SELECT * FROM (%2) WHERE Paise <> 0)) + (SELECT COUNT(*) FROM (SELECT * "
                                           "FROM (%2) WHERE Paise <> 0 EXCEPT SELECT * FROM (%1) WHERE Paise <> 0))")
                                .arg(fromLines, kept))
            .toLongLong();
    };
    const qint64 accounts =
        scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Account WHERE LedgerPaise IS NOT NULL AND LedgerPaise <> "
                                    "(SELECT COALESCE(SUM(%1), 0) FROM Ledger WHERE Ledger.AccountID = "
                                    "Account.AccountID AND COALESCE(ON5, 0) = 0)")
                         .arg(paise))
            .toLongLong();
    const qint64 months = differing(
        QStringLiteral("SELECT CAST(COALESCE(AccountID, 0) AS INTEGER) AS AccountID, CAST(COALESCE(AccountsGroupID, 0) "
                       "AS INTEGER) AS AccountsGroupID, substr(EntryDate, 1, 7) AS Month, SUM(%1) AS Paise FROM Ledger "
                       "WHERE EntryDate IS NOT NULL AND TranType NOT IN ('Stock Issue', 'Stock Receive', "
                       "'Simple Payment', 'Simple Receipt') GROUP BY 1, 2, 3")
            .arg(paise),
        QStringLiteral("SELECT AccountID, AccountsGroupID, Month, Paise FROM LedgerMonthSums"));
    const qint64 bookMonths = differing(
        QStringLiteral("SELECT substr(EntryDate, 1, 7) AS Month, CAST(COALESCE(AccountID, 0) AS INTEGER) AS AccountID, "
                       "SUM(%1) AS Paise FROM Ledger WHERE EntryDate IS NOT NULL AND COALESCE(ON5, 0) = 0 GROUP BY 1, 2")
            .arg(paise),
        QStringLiteral("SELECT Month, AccountID, Paise FROM LedgerBookMonthSums"));
    const qint64 dues =
        scalar(conn, QStringLiteral("SELECT (SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref') - (SELECT COUNT(*) FROM "
                                    "RefDueSums)"))
            .toLongLong() +
        scalar(conn, QStringLiteral("SELECT COUNT(*) FROM RefDueSums d WHERE d.ReceivedPaise <> COALESCE((SELECT "
                                    "SUM(%1) FROM Ref x WHERE x.Method = 'Adjustment' AND x.RefID = d.RefID), 0)")
                         .arg(storedPaiseSql(QStringLiteral("x.RefAmount"))))
            .toLongLong();
    if (accounts != 0 || months != 0 || bookMonths != 0 || dues != 0)
        throw std::runtime_error(QStringLiteral("the kept sums differ from the lines: %1 account sums, %2 month sums, "
                                                "%3 book month sums, %4 due sums")
                                     .arg(accounts)
                                     .arg(months)
                                     .arg(bookMonths)
                                     .arg(dues)
                                     .toStdString());
}

BigCompanySize BigCompanySize::small() {
    BigCompanySize s;
    s.accounts = 400;
    s.cases = 300;
    s.receipts = 1500;
    s.payments = 150;
    s.journals = 60;
    s.contras = 30;
    s.drawMembers = 60;
    s.drawReceiptsMonthly = 20;
    s.bankEntries = 70;
    s.loans = 10;
    s.companies = 3;
    s.savesPerTransaction = 100;
    return s;
}

QString BigCompanySize::key() const {
    return QStringLiteral("v%1-a%2-c%3x%4-r%5-p%6-j%7-k%8-n%9-s%10-d%11x%12-b%13-l%14")
        .arg(bcVersion)
        .arg(accounts)
        .arg(cases)
        .arg(instalments)
        .arg(receipts)
        .arg(payments)
        .arg(journals)
        .arg(contras)
        .arg(companies)
        .arg(seed)
        .arg(drawMembers)
        .arg(drawReceiptsMonthly)
        .arg(bankEntries)
        .arg(loans);
}

BigCompanyInfo generateBigCompany(const QString& home, const BigCompanySize& size) {
    if (!QDir().mkpath(home))
        throw std::runtime_error("cannot make the folder " + home.toStdString());
    Home::setDir(home);
    OpenSharedDatabases();
    QElapsedTimer clock;
    clock.start();
    const QDate yearStart(2024, 4, 1);
    const QDate yearEnd(2025, 3, 31);

    // The small companies first (each made company stays open, so the big one comes last).
    SetFastPasswordHashing(true);
    for (int i = 1; i < size.companies; ++i)
        CreateCompany(bcDetails(QStringLiteral("Company %1").arg(i + 1, 2, 10, QLatin1Char('0')), yearStart),
                      QStringLiteral("ADMIN"), QStringLiteral("secret"));
    SetFastPasswordHashing(false);
    CreateCompany(bcDetails(QString::fromUtf8(kBigCompanyName), yearStart), QString::fromUtf8(kBigCompanyUser),
                  QString::fromUtf8(kBigCompanyPassword));
    if (!Login(QString::fromUtf8(kBigCompanyUser), QString::fromUtf8(kBigCompanyPassword)))
        throw std::runtime_error("cannot log into the new company");
    const QString conn = QString::fromUtf8(CompanyDb);
    const QString folder = login().CompanyFolder;
    // A page cache that holds the whole company while it is made (this connection only).
    exec(conn, QStringLiteral("PRAGMA cache_size = -1048576"));
    bcProgress("companies", size.companies, size.companies, clock);

    QRandomGenerator rng(size.seed);
    BcBatch batch(size.savesPerTransaction);

    // ---- the user's own groups: two levels below an expense, a purchase, a debtors and a
    // creditors group (CUSTOMERS already stands under Sundry Debtors), through the group master ----
    for (const auto& [name, under] : bcOwnGroups) {
        GroupEntry g;
        g.name = QString::fromLatin1(name);
        g.underGroup = QString::fromLatin1(under);
        saveGroup(g);
    }

    // ---- accounts: banks, expenses, creditors, and customers for the rest ----
    const int fixed = int(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Account")).toLongLong());
    const int expenseCount = std::max(10, size.accounts / 30);
    const int creditorCount = std::max(10, size.accounts / 35);
    const int customerCount = size.accounts - fixed - bcBanks - expenseCount - creditorCount;
    if (customerCount < 10)
        throw std::runtime_error("too few accounts for the generated company");
    QVector<BcAccount> receiptAccounts{{1, QStringLiteral("Cash")}};
    QVector<BcAccount> expenses, creditors, customers;
    batch.begin();
    for (int i = 0; i < bcBanks; ++i) {
        receiptAccounts.append(bcSaveAccount(QStringLiteral("Bank %1").arg(i + 1), QStringLiteral("Bank Accounts"),
                                             100000.0 * (i + 1), true));
        batch.step();
    }
    for (int i = 0; i < expenseCount; ++i) {
        batch.begin();
        expenses.append(bcSaveAccount(QStringLiteral("Expense %1").arg(i + 1, 4, 10, QLatin1Char('0')),
                                      QString::fromLatin1(bcExpenseGroups[i % 6]), 0, true));
        batch.step();
    }
    for (int i = 0; i < creditorCount; ++i) {
        batch.begin();
        creditors.append(bcSaveAccount(QStringLiteral("Creditor %1").arg(i + 1, 4, 10, QLatin1Char('0')),
                                       QString::fromLatin1(bcCreditorGroups[i % 4]), i % 3 ? 0.0 : 5000.0 * (1 + i % 7),
                                       false));
        batch.step();
    }
    // The draw scheme's members: the first customers, one in five holding a second number.
    const int drawMembers = std::min(size.drawMembers, customerCount);
    int drawNumbers = 0;
    QVector<BcAccount> drawMemberAccounts;
    for (int i = 0; i < customerCount; ++i) {
        batch.begin();
        // One customer in ten brings an opening balance, most of them owing, some in credit.
        const double opening = i % 10 == 0 ? 1000.0 * (1 + i % 13) : 0.0;
        QVector<DrawLine> draws;
        if (i < drawMembers) {
            draws.append(DrawLine{0, double(++drawNumbers), QStringLiteral("Gold"), Amount::fromPaise(100000), QStringLiteral("Active")});
            if (i % 5 == 0)
                draws.append(
                    DrawLine{0, double(++drawNumbers), QStringLiteral("Silver"), Amount::fromPaise(50000), QStringLiteral("Active")});
        }
        customers.append(bcSaveAccount(QStringLiteral("Customer %1").arg(i + 1, 5, 10, QLatin1Char('0')),
                                       QString::fromLatin1(bcCustomerGroups[i % 4]), opening, i % 30 != 0,
                                       QStringLiteral("98%1").arg(10000000 + i, 8, 10, QLatin1Char('0')),
                                       i % 2 ? QStringLiteral("Pune") : QStringLiteral("Agra"), draws));
        if (i < drawMembers)
            drawMemberAccounts.append(customers.last());
        batch.step();
    }
    batch.begin();
    insertRow(conn, QStringLiteral("LoanMaster"),
              {{"LoanMasterID", bcLoanType}, {"LoanMasterName", "Generated Loan"}, {"NoOfFields", 0}});
    batch.finish();
    bcProgress("accounts", size.accounts, size.accounts, clock);

    // ---- the year, day by day: cases over the first eight months; receipts from three weeks
    // after the first cases on, as many a day as there are cases old enough to pay; payments,
    // journals and contras evenly ----
    const int days = int(yearStart.daysTo(yearEnd)) + 1;
    const int caseDays = std::min(days, 240);
    QVector<int> casesOn(days, 0);
    for (int i = 0; i < size.cases; ++i)
        ++casesOn[int(qint64(i) * caseDays / size.cases)];
    QVector<int> openedBy(days, 0);  // cases opened up to and including the day
    for (int d = 0, n = 0; d < days; ++d)
        openedBy[d] = (n += casesOn[d]);
    constexpr int payLag = 20;
    QVector<double> receiptWeight(days, 0);
    for (int d = payLag; d < days; ++d)
        receiptWeight[d] = openedBy[d - payLag];
    const QVector<int> receiptsOn = bcSpread(size.receipts, receiptWeight);
    const QVector<double> even(days, 1.0);
    const QVector<int> paymentsOn = bcSpread(size.payments, even);
    const QVector<int> journalsOn = bcSpread(size.journals, even);
    const QVector<int> contrasOn = bcSpread(size.contras, even);
    const QVector<int> bankEntriesOn = bcSpread(size.bankEntries, even);

    QVector<GeneratedCase> cases;
    cases.reserve(size.cases);
    QVector<QVector<PendingRef>> pendingOf;  // each case's pending list, kept as receipts are posted
    pendingOf.reserve(size.cases);
    // Each check reads every set-off row of the company (a second and more on the big one).
    const qint64 checkEvery = size.receipts < 10000 ? 1 : 25000;
    bool comparedPenalty = false;
    QRandomGenerator drawRng(size.seed + 1);  // the scheme's own stream: the rest is made as before
    qint64 drawMonths = 0, drawReceipts = 0;
    qint64 receipts = 0, vouchers = 0, bankEntries = 0, lastReport = 0;
    // Stage timings: the time spent in each kind of save, shown with the progress.
    qint64 spent[5] = {};
    QElapsedTimer stageClock;
    stageClock.start();
    const auto stage = [&](int kind) { spent[kind] += stageClock.nsecsElapsed(); stageClock.restart(); };
    for (int d = 0; d < days; ++d) {
        stageClock.restart();
        const QDate date = yearStart.addDays(d);
        for (int i = 0; i < casesOn[d]; ++i) {
            batch.begin();
            const BcAccount& c = customers.at(int(rng.bounded(qint64(customers.size()))));
            const double finance = 1000.0 * (10 + rng.bounded(90));
            const int index = int(cases.size());
            const CaseSaved saved =
                CaseSave::save(generatedCaseValues(index, c.id, c.name, finance, date, size.instalments));
            cases.append({saved.voucherId, c.id, c.name, QString::number(index + 1), roundToPaise(finance * 1.12)});
            pendingOf.append(bcNewCaseItems(conn, c.id, saved.voucherId));
            batch.step();
        }
        stage(0);
        const int payable = d >= payLag ? openedBy[d - payLag] : 0;
        for (int r = 0; r < receiptsOn[d] && payable > 0; ++r) {
            batch.begin();
            // A case old enough pays half an instalment or a whole one, or one time in fifty all
            // it still owes; one in ten with a penalty. A settled case passes the receipt to the
            // next one.
            int pick = int(rng.bounded(qint64(payable)));
            const double share = 0.5 * double(1 + rng.bounded(2));
            const bool closing = rng.bounded(50) == 0;
            const double penalty = rng.bounded(10) == 0 ? 10.0 * double(1 + rng.bounded(5)) : 0.0;
            const BcAccount& into = receiptAccounts.at(int(rng.bounded(qint64(receiptAccounts.size()))));
            for (int tries = 0; tries < 200; ++tries, pick = (pick + 1) % payable) {
                const GeneratedCase& gc = cases.at(pick);
                QVector<PendingRef>& pending = pendingOf[pick];
                const double emi = roundToPaise(gc.total / size.instalments);
                const double amount = closing ? 0.0 : roundToPaise(emi * share);
                const QString vchNo = QString::number(receipts + 1);
                // Now and then the kept pending list is checked against the stored one, and the
                // first receipts (with a penalty and without) against the quick entry's own save.
                if (pending.isEmpty())
                    continue;
                if (receipts % checkEvery == 0)
                    bcCheckPending(gc, pending);
                const bool compare = receipts < 2 || (penalty > 0 && !comparedPenalty);
                const double set = compare ? bcCheckReceiptRows(conn, gc, pending, amount, date, into, penalty, vchNo)
                                           : bcPostReceipt(gc, pending, amount, date, into, penalty, vchNo);
                if (set > 0) {
                    comparedPenalty = comparedPenalty || (compare && penalty > 0);
                    ++receipts;
                    break;
                }
            }
            batch.step();
        }
        stage(1);
        for (int i = 0; i < paymentsOn[d]; ++i) {
            batch.begin();
            const BcAccount& e = expenses.at(int(rng.bounded(qint64(expenses.size()))));
            const BcAccount& from = receiptAccounts.at(int(rng.bounded(qint64(receiptAccounts.size()))));
            bcPostTwoLines(QStringLiteral("Payment"), date, double(++vouchers), e, from,
                           double(100 + rng.bounded(4900)) + 0.25 * rng.bounded(4), QStringLiteral("Expenses paid"));
            batch.step();
        }
        for (int i = 0; i < journalsOn[d]; ++i) {
            batch.begin();
            const BcAccount& e = expenses.at(int(rng.bounded(qint64(expenses.size()))));
            const BcAccount& c = creditors.at(int(rng.bounded(qint64(creditors.size()))));
            bcPostTwoLines(QStringLiteral("Journal"), date, double(++vouchers), e, c,
                           double(500 + rng.bounded(20000)) + 0.5 * rng.bounded(2), QStringLiteral("Bill booked"));
            batch.step();
        }
        for (int i = 0; i < contrasOn[d]; ++i) {
            batch.begin();
            const BcAccount& bank = receiptAccounts.at(1 + int(rng.bounded(qint64(bcBanks))));
            bcPostTwoLines(QStringLiteral("Contra"), date, double(++vouchers), bank, receiptAccounts.at(0),
                           double(10000 * (1 + rng.bounded(20))), QStringLiteral("Cash deposited"));
            batch.step();
        }
        stage(2);
        // The draw scheme: the month's dues on its first day, receipts spread over days 5 to 24
        // (each a member's payment spread over the member's active numbers), a winner on the 25th.
        if (!drawMemberAccounts.isEmpty() && date.month() != yearStart.month()) {
            if (date.day() == 1) {
                batch.begin();
                postDrawMonth(DrawMonthPost{double(++drawMonths), date, {}});
                batch.step();
            } else if (date.day() >= 5 && date.day() < 25 && drawMonths > 0) {
                const int today = size.drawReceiptsMonthly / 20 + (date.day() - 5 < size.drawReceiptsMonthly % 20);
                for (int r = 0; r < today; ++r) {
                    batch.begin();
                    const BcAccount& m = drawMemberAccounts.at(int(drawRng.bounded(qint64(drawMemberAccounts.size()))));
                    DrawReceiptInput in;
                    in.date = date;
                    in.vchNoText = QString::number(++drawReceipts);
                    in.memberName = m.name;
                    const BcAccount& into = receiptAccounts.at(int(drawRng.bounded(qint64(receiptAccounts.size()))));
                    in.cashName = into.name;
                    in.amount = Amount::fromStored(500.0 * double(1 + drawRng.bounded(3)));
                    in.shares = bcActiveDraws(conn, m.id, (drawReceipts - 1) % checkEvery == 0);
                    spreadEqually(in.shares, in.amount);
                    in.spreadMemberId = m.id;
                    in.spreadFor = in.amount;
                    saveDrawReceipt(in);
                    batch.step();
                }
            } else if (date.day() == 25 && drawMonths > 0) {
                batch.begin();
                const QVariantMap open = firstRow(
                    conn, QStringLiteral("SELECT RefID, AccountName FROM Ref1 WHERE SubType = 'Active' "
                                         "ORDER BY DrawNo LIMIT 1 OFFSET ?"),
                    {qint64(drawRng.bounded(qint64(std::max(1, drawNumbers - int(drawMonths)))))});
                if (!open.isEmpty())
                    saveWinnerEntry(WinnerEntryInput{date, QString::number(drawMonths),
                                                     open.value(QStringLiteral("AccountName")).toString(),
                                                     qint64(open.value(QStringLiteral("RefID")).toDouble()),
                                                     Amount::fromStored(25000.0), Amount::fromStored(24000.0)});
                batch.step();
            }
        }
        stage(3);
        for (int i = 0; i < bankEntriesOn[d]; ++i) {
            batch.begin();
            // The seven kinds in turn, each through the bank entry's own posting: a bank and a
            // customer or creditor (the cash account for deposits and withdrawals).
            const BankKind& kind = bankKinds().at(int(bankEntries % bankKinds().size()));
            const BcAccount& bank = receiptAccounts.at(1 + int(rng.bounded(qint64(bcBanks))));
            const QVector<BcAccount>& parties = rng.bounded(2) ? customers : creditors;
            const BcAccount& party =
                kind.cashParty ? receiptAccounts.at(0) : parties.at(int(rng.bounded(qint64(parties.size()))));
            BankEntryInput e;
            e.kindText = kind.textQ();
            e.entryDate = date;
            e.bank = {bank.id, bank.name};
            e.party = {party.id, party.name};
            e.amount = Amount::fromStored(double(100 + rng.bounded(20000)) + 0.5 * rng.bounded(2));
            e.expenses = Amount::fromStored(kind.expenses ? 5.0 * double(1 + rng.bounded(10)) : 0.0);
            if (kind.cheque) {
                e.chequeNo = QString::number(100000 + bankEntries);
                e.chequeDateText = formatDate(date);
                e.chequeDate = date;
            }
            e.narration = QStringLiteral("Bank entry");
            e.userId = login().CurrentUserID;
            e.userName = login().CurrentUserName;
            BankPosting::save(e);
            ++bankEntries;
            batch.step();
        }
        stage(4);
        const qint64 made = cases.size() + receipts + vouchers + bankEntries;
        if (made - lastReport >= 50000 || d == days - 1) {
            lastReport = made;
            bcProgress(qPrintable(date.toString(QStringLiteral("dd-MM-yyyy"))), made,
                       qint64(size.cases) + size.receipts + size.payments + size.journals + size.contras +
                           size.bankEntries,
                       clock);
            std::fprintf(stderr, "             time in cases %.0f s, receipts %.0f s, vouchers %.0f s, draws %.0f s, bank %.0f s\n",
                         spent[0] / 1e9, spent[1] / 1e9, spent[2] / 1e9, spent[3] / 1e9, spent[4] / 1e9);
        }
    }
    batch.finish();
    const qint64 dailyLoanParty = bcMakeLoans(size, yearStart, yearEnd, customers, receiptAccounts, rng, batch);
    batch.finish();
    bcProgress("loans", size.loans + 1, size.loans + 1, clock);
    checkKeptSums(conn);
    bcProgress("checked", 1, 1, clock);
    exec(conn, QStringLiteral("ANALYZE"));

    BigCompanyInfo info;
    info.folder = folder;
    info.yearStart = yearStart;
    info.yearEnd = yearEnd;
    info.bankId = receiptAccounts.at(1).id;
    info.bankLines = scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = ?"), {info.bankId})
                         .toLongLong();
    const QVariantMap busy =
        firstRow(conn, QStringLiteral("SELECT substr(EntryDate, 1, 7) AS Month, COUNT(*) AS Lines FROM Ledger "
                                      "GROUP BY Month ORDER BY Lines DESC, Month LIMIT 1"));
    info.busyMonth = QDate::fromString(busy.value(QStringLiteral("Month")).toString() + QStringLiteral("-01"),
                                       Qt::ISODate);
    info.busyMonthLines = busy.value(QStringLiteral("Lines")).toLongLong();
    info.ledgerLines = scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Ledger")).toLongLong();
    info.accounts = scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Account")).toLongLong();
    info.cases = cases.size();
    info.receipts = receipts;
    info.companies = size.companies;
    info.drawMemberships =
        scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Ref1 WHERE SubType = 'Active'")).toLongLong();
    info.drawMonths = drawMonths;
    info.dailyLoanPartyId = dailyLoanParty;
    CloseAllDatabases();

    QSettings ini(home + QStringLiteral("/bench-book.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("folder"), QDir(home).relativeFilePath(info.folder));
    ini.setValue(QStringLiteral("yearStart"), info.yearStart.toString(Qt::ISODate));
    ini.setValue(QStringLiteral("yearEnd"), info.yearEnd.toString(Qt::ISODate));
    ini.setValue(QStringLiteral("bankId"), info.bankId);
    ini.setValue(QStringLiteral("bankLines"), info.bankLines);
    ini.setValue(QStringLiteral("busyMonth"), info.busyMonth.toString(Qt::ISODate));
    ini.setValue(QStringLiteral("busyMonthLines"), info.busyMonthLines);
    ini.setValue(QStringLiteral("ledgerLines"), info.ledgerLines);
    ini.setValue(QStringLiteral("accounts"), info.accounts);
    ini.setValue(QStringLiteral("cases"), info.cases);
    ini.setValue(QStringLiteral("receipts"), info.receipts);
    ini.setValue(QStringLiteral("companies"), info.companies);
    ini.setValue(QStringLiteral("drawMemberships"), info.drawMemberships);
    ini.setValue(QStringLiteral("drawMonths"), info.drawMonths);
    ini.setValue(QStringLiteral("dailyLoanPartyId"), info.dailyLoanPartyId);
    ini.setValue(QStringLiteral("key"), size.key());
    ini.sync();
    std::fprintf(stderr, "  made in %.0f s: %lld ledger lines\n", double(clock.elapsed()) / 1000.0,
                 static_cast<long long>(info.ledgerLines));
    return info;
}

BigCompanyInfo readBigCompanyInfo(const QString& home) {
    BigCompanyInfo info;
    const QString path = home + QStringLiteral("/bench-book.ini");
    if (!QFileInfo::exists(path))
        return info;
    QSettings ini(path, QSettings::IniFormat);
    const QString folder = ini.value(QStringLiteral("folder")).toString();
    if (folder.isEmpty())
        return info;
    info.folder = QDir(home).absoluteFilePath(folder);
    info.yearStart = QDate::fromString(ini.value(QStringLiteral("yearStart")).toString(), Qt::ISODate);
    info.yearEnd = QDate::fromString(ini.value(QStringLiteral("yearEnd")).toString(), Qt::ISODate);
    info.bankId = ini.value(QStringLiteral("bankId")).toLongLong();
    info.bankLines = ini.value(QStringLiteral("bankLines")).toLongLong();
    info.busyMonth = QDate::fromString(ini.value(QStringLiteral("busyMonth")).toString(), Qt::ISODate);
    info.busyMonthLines = ini.value(QStringLiteral("busyMonthLines")).toLongLong();
    info.ledgerLines = ini.value(QStringLiteral("ledgerLines")).toLongLong();
    info.accounts = ini.value(QStringLiteral("accounts")).toLongLong();
    info.cases = ini.value(QStringLiteral("cases")).toLongLong();
    info.receipts = ini.value(QStringLiteral("receipts")).toLongLong();
    info.drawMemberships = ini.value(QStringLiteral("drawMemberships")).toLongLong();
    info.drawMonths = ini.value(QStringLiteral("drawMonths")).toLongLong();
    info.companies = ini.value(QStringLiteral("companies")).toInt();
    info.dailyLoanPartyId = ini.value(QStringLiteral("dailyLoanPartyId")).toLongLong();
    return info;
}

}  // namespace hv::test
