#pragma once
// The cash or bank book of one account: its opening balance as at the From date, one row per
// Ledger line of the period with the running balance after it, the closing balance and the
// column totals.
#include "platform/Amount.h"
#include "app/TypedListModel.h"
#include "books/BookPages.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

namespace hv {

struct BookAccount {
    qint64 id = 0;
    QString name;
};

// The accounts of the cash (11) and bank (12) groups and of the groups below them, by name.
QVector<BookAccount> cashAndBankAccounts();

// The account whose name equals `name` (letter case ignored; the text is bound, so wildcard
// characters and apostrophes are plain characters); nullopt when there is none. Throws DbError.
std::optional<BookAccount> findAccountByName(const QString& name);

// One line of the book.
struct AccountBookRow {
    qint64 voucherId = 0;
    QDate date;
    QString type;
    QString name;
    bool receipt = false;  // a side of exactly "D"; any other side is a payment
    Amount amount;         // an empty amount counts 0
    Amount balance;        // the running balance after the line
    QString narration;
    // The text of a list column: voucher id, date, type, name, receipt, payment, balance,
    // narration; the hidden columns after them are empty.
    QString text(int column) const;
};

struct AccountBook {
    Amount opening;
    Amount closing;
    QVector<AccountBookRow> rows;
    // The receipts and the payments of the lines.
    Amount receipts() const;
    Amount payments() const;
};

// The book of the account from..to: one opening query and one pass over the period's lines
// (every kind and book), by date and voucher. An empty opening balance or amount counts 0.
// Throws DbError.
AccountBook LoadAccountBook(qint64 accountId, const QDate& from, const QDate& to);

// The book read as the list needs it: the opening, the column totals and the closing of the whole
// period at once (one opening query and one summing statement over the account's lines), the rows
// in pages in the book's order, each page's running balance carried on exactly, in paise, from
// the rows before it. Gives the rows and balances LoadAccountBook gives. Throws DbError.
class AccountBookReader {
public:
    AccountBookReader(qint64 accountId, const QDate& from, const QDate& to);

    Amount opening() const { return m_opening; }
    Amount closing() const { return m_opening + m_receipts - m_payments; }
    Amount receipts() const { return m_receipts; }
    Amount payments() const { return m_payments; }
    // The lines of the period in all.
    qint64 lineCount() const { return m_lineCount; }
    const QVector<AccountBookRow>& rows() const { return m_rows; }
    bool atEnd() const { return m_atEnd; }
    // Reads up to `rows` further rows (every remaining row when rows < 0); returns how many.
    qsizetype readMore(qsizetype rows);

private:
    qint64 m_accountId;
    QDate m_to;
    Amount m_opening;
    Amount m_receipts;
    Amount m_payments;
    qint64 m_lineCount = 0;
    QVector<AccountBookRow> m_rows;
    bool m_atEnd = false;
    QString m_from;    // the From date as stored dates compare
    BookPageKey m_key;  // the date, voucher and line of the last row read
    Amount m_balance;  // the running balance after the last row read
};

// The list's columns, in order: voucher id (hidden), date, type, name, receipt, payment, balance,
// narration, then the hidden columns the list keeps empty.
enum AccountBookColumn { AbVoucherId, AbDate, AbType, AbName, AbReceipt, AbPayment, AbBalance, AbNarration,
                         AccountBookColumnCount = 13 };
// The list row of a line: numbers, the date and the balance as values.
TypedRow accountBookRow(const AccountBookRow& row);
// The reader's rows as the typed list reads them, in pages.
std::unique_ptr<TypedRowSource> accountBookRows(std::unique_ptr<AccountBookReader> reader);

// The opening box and its side label: the absolute amount "0.00" and "Dr." above zero, "Cr."
// otherwise.
QString accountBookOpeningText(Amount balance);
QString accountBookSide(Amount balance);

}  // namespace hv
