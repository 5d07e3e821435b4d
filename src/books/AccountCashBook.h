#pragma once
// The cash or bank book of one account: its opening balance as at the From date, one row per
// Ledger line of the period with the running balance after it, the closing balance and the
// column totals.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace hv {

struct BookAccount {
    qint64 id = 0;
    QString name;
};

// The accounts of the cash (11) and bank (12) groups by name.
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

// The opening box and its side label: the absolute amount "0.00" and "Dr." above zero, "Cr."
// otherwise.
QString accountBookOpeningText(Amount balance);
QString accountBookSide(Amount balance);

}  // namespace hv
