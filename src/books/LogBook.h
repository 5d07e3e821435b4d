#pragma once
// The log book's data: for one account and a period, the ledger (opening balance, one row per
// entry with a running balance, winner rows), the ledger across the previous year's company
// file, the T ledger and the statement with its bills, taxes and cash bills, with the totals
// under each list. Every view is one query over the account's indexed Ledger rows; nothing here
// shows a window or a message: failures come back as exceptions (DbError, LogBookError) for the
// window to report, and a failing previous-year part fails the whole load.
#include "books/BookList.h"
#include "books/BookPages.h"
#include "masters/Balances.h"
#include "platform/Amount.h"

#include <QDate>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace hv {

// ---- books ----

// The caption a book window shows for a book: its name ("LOG BOOK", "DAY BOOK") for the main
// book, "MY " and "FULL " before it for the second and the full book.
QString captionOfBook(Book book, const QString& name);
// The book's caption: "LOG BOOK" (main), "MY LOG BOOK" (second), "FULL LOG BOOK" (full).
QString logBookCaption(Book book);
// The book of a caption; nullopt for any other text.
std::optional<Book> logBookFromCaption(const QString& caption);
// F9 in the log book and the day book: main -> second -> full -> main.
Book nextLogBook(Book book);

// ---- account, period, completion years ----

struct LogBookAccount {
    qint64 id = 0;
    QString name;
    QString drawNo;  // Account.OM5
};
// Every account name in ascending order (the account list of the window).
QStringList logBookAccountNames();
// The account whose name equals the text, letter case aside (the text is bound, so wildcard
// characters and apostrophes are plain characters); nullopt when none matches.
std::optional<LogBookAccount> findLogBookAccount(const QString& name);
// The caption beside the account box: "Draw No." followed by the account's OM5.
QString drawNoCaption(const LogBookAccount& account);

// The default To date is latestVoucherDate() of app/TypedDate.h (a company without vouchers keeps
// the picker's date). The company's financial year (StartDate, EndDate); nullopt when
// FinancialYear has no row.
struct DateRange {
    QDate start;
    QDate end;
};
std::optional<DateRange> companyFinancialYear();
// The start of the previous year's financial year, read from the previous year's company file
// in that folder opened read-only. Throws LogBookError when there is no such file or row.
QDate previousYearStart(const QString& previousYearFolder);

// The years the log book completes a date typed without a year with: the years of its pickers'
// earliest and latest dates. They are the window's own; the login state's years are never
// changed by the log book.
struct CompletionYears {
    int start = 0;
    int end = 0;
};
CompletionYears logBookCompletionYears(const DateRange& pickerRange);

// ---- errors ----

// A load that cannot go on (no previous-year file, the account missing from it).
class LogBookError : public std::runtime_error {
public:
    explicit LogBookError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
// The text of the ledger and statement loaders' error box: the description, a blank, CR LF.
QString logBookLoadErrorText(const std::exception& e);

// ---- the views ----

// Ledger list columns.
enum LedgerColumn {
    LgDate,         // "Date"          dd-MM-yyyy
    LgType,         // "Type"          short kind (this year) or the full kind (previous year)
    LgVoucherId,    // "Voucher ID"    empty on previous-year rows
    LgName,         // "Name"          OT5
    LgRemarks,      // "Remarks"       OM6 [+ ", Fin. Amt : " .. ",Plenty " ..]
    LgDebit,        // "Debit"         "0.00"
    LgCredit,       // "Credit"        "0.00"
    LgWinner,       // "Winner"        "0.00" on a "Winner Entry" row
    LgBalance,      // "Balance"       running balance text
    LgAdjustments,  // "Adjustments"   OM7
    LgReceipts,     // "Receipts"      never filled
    LedgerColumnCount
};

// Which column a ledger row's amount stands in. A "Winner Entry" of this year's file stands under
// "Winner" (Winner: a debit, WinnerCredit: a credit) and moves the balance by its side like any
// other line, so that the ledger's balance is the account's balance.
enum class LedgerSide : quint8 { Debit, Credit, Winner, WinnerCredit };
inline bool isWinnerSide(LedgerSide s) { return s == LedgerSide::Winner || s == LedgerSide::WinnerCredit; }
inline bool isDebitSide(LedgerSide s) { return s == LedgerSide::Debit || s == LedgerSide::Winner; }

// A text of a ledger row held by one pointer to its UTF-8 bytes: the reader makes each distinct
// name, remark, kind and adjustment once and its rows share it, so that a row of a 100,000-line
// ledger holds four pointers, and a text half the bytes of a QString and one block. The QString is
// made when the text is read (a shown cell, a print); empty when unset.
class LedgerText {
public:
    LedgerText() = default;
    LedgerText(const QString& text);
    LedgerText(const char* text) : LedgerText(QByteArrayView(text)) {}
    explicit LedgerText(QByteArrayView utf8);
    LedgerText(const LedgerText& other) noexcept : m_node(other.m_node) {
        if (m_node)
            ++m_node->ref;
    }
    LedgerText(LedgerText&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    LedgerText& operator=(LedgerText other) noexcept {
        std::swap(m_node, other.m_node);
        return *this;
    }
    ~LedgerText() { release(); }

    QString str() const { return m_node ? QString::fromUtf8(m_node->bytes, m_node->size) : QString(); }
    operator QString() const { return str(); }
    QByteArrayView utf8() const { return m_node ? QByteArrayView(m_node->bytes, m_node->size) : QByteArrayView(); }
    bool isEmpty() const { return !m_node; }
    // Asks the memory for the bytes ahead of their reading.
    void prefetch() const {
        if (m_node)
            __builtin_prefetch(m_node);
    }
    friend bool operator==(const LedgerText& a, const LedgerText& b) { return a.utf8() == b.utf8(); }
    friend bool operator==(const LedgerText& a, const QString& b) { return a.str() == b; }
    friend bool operator==(const QString& a, const LedgerText& b) { return a == b.str(); }
    friend bool operator==(const LedgerText& a, const char* b) { return a.utf8() == QByteArrayView(b); }

private:
    // The bytes follow the header in the same block. The rows are read and shown on one thread.
    struct Node {
        qint32 ref;
        qint32 size;
        char bytes[1];
    };
    void release() noexcept;
    Node* m_node = nullptr;
};

// One row of the ledger list.
struct LedgerListRow {
    LedgerText type;        // the short kind (this year) or the full kind (previous year)
    LedgerText name;        // OT5
    LedgerText remarks;     // OM6 [+ ", Fin. Amt : " .. ",Plenty " ..]
    LedgerText adjustments; // OM7
    qint64 voucherId = 0;   // 0 on previous-year rows, shown empty
    Amount amount;
    Amount balance;         // the running balance after the row
    LedgerSide side = LedgerSide::Debit;
    QDate date() const { return m_day == kNoDay ? QDate() : QDate::fromJulianDay(m_day); }
    void setDate(const QDate& date) { m_day = date.isValid() ? qint32(date.toJulianDay()) : kNoDay; }
    // The text of a LedgerColumn as the list shows it.
    QString text(int column) const;
    QString operator[](int column) const { return text(column); }

private:
    // The date as its day number, beside the side in what would be padding.
    static constexpr qint32 kNoDay = std::numeric_limits<qint32>::min();
    qint32 m_day = kNoDay;
};
}  // namespace hv
// A row's members move as plain bytes (a year's ledger grows without moving each row).
Q_DECLARE_TYPEINFO(hv::LedgerText, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(hv::LedgerListRow, Q_RELOCATABLE_TYPE);
namespace hv {

// The boxes under the ledger list: Total Dr. = every debit, Total Cr. = every credit, winner
// entries counted on their side, so that the opening plus Total Dr. less Total Cr. is the closing
// balance; "0" in both for an empty list.
struct LedgerTotals {
    Amount debit;
    Amount credit;
    qint64 rows = 0;
    QString debitText() const { return rows > 0 ? debit.format00() : QStringLiteral("0"); }
    QString creditText() const { return rows > 0 ? credit.format00() : QStringLiteral("0"); }
};
// The totals of listed rows.
LedgerTotals ledgerTotals(const QVector<LedgerListRow>& rows);

struct LedgerView {
    QVector<LedgerListRow> rows;
    Amount openingBalance;  // signed, debit above 0
    Amount closingBalance;
    LedgerTotals totals;
    QString opening() const { return openingBalance.balanceText(); }     // txtOpBal
    QString closing() const { return closingBalance.balanceText(); }     // txtBalance
    QString totalDebit() const { return totals.debitText(); }            // txtTotalDr
    QString totalCredit() const { return totals.creditText(); }          // txtTotalCr
};

// T ledger list columns: the debit entry on the left, the credit entry on the right.
enum TLedgerColumn {
    TlDrDate, TlDrType, TlDrParticulars, TlDrRemarks, TlDrAmount,
    TlSeparator,  // "|" on every row
    TlCrDate, TlCrType, TlCrParticulars, TlCrRemarks, TlCrAmount,
    TLedgerColumnCount
};

struct TLedgerView {
    QVector<QStringList> rows;  // TLedgerColumnCount cells each
    QString opening;            // txtOpBalTL, "##0.00#" + " Dr."/" Cr."
    QString totalDebit = QStringLiteral("0");   // txtTotalDrTL
    QString totalCredit = QStringLiteral("0");  // txtTotalCrTL
    QString balance = QStringLiteral("0");      // txtBalanceTL
};

// Statement list columns.
enum StatementColumn {
    StId,             // "ID"             VoucherID; empty on the opening and previous-year rows
    StDate,           // "Date"
    StType,           // "Type"           short kind
    StName,           // "Name"           OT5 " [" OM6 "]"; "Opening Balance" on the opening row
    StItem,           // "Item"           item names, last line first, each ending in CR
    StQtyIn,          // "Qty In"         quantity lines, the same order
    StCashBill,       // "Cash Bill"      a cash bill's total
    StDebit,          // "Debit"
    StCredit,         // "Credit"
    StBalance,        // "Balance"        running balance text
    StLongNarration,  // "Long Narration" tax line and bill sundries
    StCharges,        // "Charges"        never filled
    StatementColumnCount
};

// Which column a statement row's amount stands in: a cash bill's total stands under "Cash Bill"
// and does not move the balance.
enum class StatementSide { Debit, Credit, CashBill };

// One row of the statement.
struct StatementRow {
    qint64 voucherId = 0;  // 0 on the opening and previous-year rows, shown empty
    QDate date;
    QString type;          // the short kind
    QString name;          // OT5 " [" OM6 "]"; "Opening Balance" on the opening row
    QString items;         // item names, last line first, each ending in CR
    QString quantities;    // quantity lines, the same order
    StatementSide side = StatementSide::Debit;
    Amount amount;
    Amount balance;        // the running balance after the row
    QString longNarration; // tax line and bill sundries
    // The text of a StatementColumn as the list shows it.
    QString text(int column) const;
    QString operator[](int column) const { return text(column); }
};

// The boxes under the statement: the debit, credit and cash bill sums of the rows (the opening
// row included); "0" in each for an empty list.
struct StatementTotals {
    Amount debit;
    Amount credit;
    Amount cash;
    qint64 rows = 0;
    QString debitText() const { return rows > 0 ? debit.format00() : QStringLiteral("0"); }
    QString creditText() const { return rows > 0 ? credit.format00() : QStringLiteral("0"); }
    QString cashText() const { return rows > 0 ? cash.format00() : QStringLiteral("0"); }
};
StatementTotals statementTotals(const QVector<StatementRow>& rows);

struct StatementView {
    QVector<StatementRow> rows;  // the first is the opening row
    Amount closingBalance;
    StatementTotals totals;
    QString closing() const { return closingBalance.balanceText(); }  // txtBalance2
    QString totalDebit() const { return totals.debitText(); }         // txtTotalDr2
    QString totalCredit() const { return totals.creditText(); }       // txtTotalCr2
    QString totalCash() const { return totals.cashText(); }           // txtTotalCash
};

// One account over one period in one book. The account is named by its id in this year's file
// and found by its name in the previous year's. lastYear takes the previous year's entries from
// the company file of previousYearFolder, opened read-only for the load and closed after it.
class LogBook {
public:
    LogBook(qint64 accountId, Book book, const QDate& from, const QDate& to, bool lastYear = false,
            const QString& previousYearFolder = QString());

    // The ledger: the book's opening (main OpBal/DC, second MyOpBal/DC1, full both) plus every
    // entry before From of every book; the entries From..To of every book by date and voucher,
    // a "Winner Entry" under "Winner", moving the balance by its side. In last-year mode the opening
    // is the previous year's OpBal/DC plus its entries before From; its entries of the period
    // come first (main: all but "Stock Issue", second: "Stock Issue" only, full: all), then this
    // year's entries before From move the balance and this year's entries of the period follow.
    // Throws DbError, or LogBookError when the account or the previous year's part is missing.
    LedgerView ledger() const;

    // The T ledger: OpBal/DC plus every entry before From; the debits of the period by date
    // down the left, the credits by date beside them; book and last-year mode play no part.
    TLedgerView tLedger() const;

    // The statement: one row per voucher (its first line on the account), the book chosen by
    // Ledger.ON5 (main 0 or empty, second 1, full all) for the opening and the period; the main
    // book also lists the party's cash bills of the period under "Cash Bill" without moving the
    // balance. In last-year mode the previous year's opening and rows come first.
    StatementView statement() const;

private:
    qint64 m_accountId;
    Book m_book;
    QDate m_from;
    QDate m_to;
    bool m_lastYear;
    QString m_previousYearFolder;
};

// ---- the ledger shown first and read on ----

// The ledger of this year's file read as the list needs it: the opening, the closing and the
// totals of the whole period at once (one pass over the account's narrow summing index), the rows
// in pages in the ledger's order as the account's covering index gives it (by date and voucher),
// each page starting after the last voucher read and carrying the running balance on exactly, in
// paise. In last-year
// mode the previous year's file is open only for one load, so every row is read at once. Throws
// DbError, or LogBookError as LogBook::ledger().
class LedgerReader : public PagedBookReader<LedgerListRow> {
public:
    LedgerReader(qint64 accountId, Book book, const QDate& from, const QDate& to, bool lastYear = false,
                 const QString& previousYearFolder = QString());
    ~LedgerReader() override;

    Amount openingBalance() const { return m_opening; }
    Amount closingBalance() const { return m_closing; }
    const LedgerTotals& totals() const { return m_totals; }
    const QVector<LedgerListRow>& rows() const { return m_rows; }

private:
    void readPage(qsizetype rows) override;

    // The texts met so far, each made once from the stored bytes and shared by its rows.
    struct CellTexts;

    qint64 m_accountId;
    QDate m_from;
    QDate m_to;
    Amount m_opening;
    Amount m_closing;
    LedgerTotals m_totals;
    Amount m_balance;  // the running balance after the last row read
    // The next page starts after the last voucher read (m_key: its date and voucher, in the
    // ledger's order); the rows of it that no page has taken yet wait for the next page.
    QVector<LedgerListRow> m_waiting;
    qsizetype m_nextWaiting = 0;
    bool m_readEveryLine = false;
    std::unique_ptr<CellTexts> m_cellTexts;
};

}  // namespace hv
