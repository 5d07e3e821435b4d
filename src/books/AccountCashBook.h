#pragma once
// The cash or bank book of one account: its opening balance as at the From date, one row per
// Ledger line of the period with the running balance after it, the closing balance and the
// column totals.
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

struct AccountBookRow {
    qint64 voucherId = 0;
    QString date, type, name, receipt, payment, balance, narration;
};

struct AccountBook {
    double opening = 0;
    double closing = 0;
    QVector<AccountBookRow> rows;
};

// The book of the account from..to: one opening query and one pass over the period's lines
// (every kind and book), by date and voucher. An empty opening balance or amount counts 0.
// Throws DbError.
AccountBook LoadAccountBook(qint64 accountId, const QDate& from, const QDate& to);

// The opening box and its side label: the absolute amount "0.00" and "Dr." above zero, "Cr."
// otherwise.
QString accountBookOpeningText(double balance);
QString accountBookSide(double balance);

// A column total as a plain number (2500, 2500.75).
QString accountBookTotal(const QVector<QString>& cells);

}  // namespace hv
