#pragma once
// The cash or bank book: for one cash or bank account, a two-sided block for every day on which
// the account has Ledger lines: the day's opening balance, the receipts (the account's debit
// lines) on the left and the payments (its credit lines) on the right, the side totals, the
// closing balance on the side that balances the book and equal grand totals; and its print.
#include "books/AccountCashBook.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace hv {

inline constexpr int kBankBookColumnCount = 15;
using BankBookRow = std::array<QString, kBankBookColumnCount>;

// The accounts offered: groups 11 (cash), 12 (bank) and 28, and the groups below them at any depth;
// by name.
QVector<BookAccount> cashBankBookAccounts();

// The balances of one listed day.
struct BankBookDay {
    QDate date;
    Amount opening;  // every line of the account before the day
    Amount closing;  // the opening plus the listed receipts less the listed payments
};

struct BankBook {
    QVector<BankBookRow> rows;
    QVector<BankBookDay> days;
};

// Builds the book of the account from..to: one opening query and one pass over the account's
// lines of the period with the other lines of their vouchers. Receipts leave out the kinds
// "Sale", "DailySale", "Quick Sale", "Journal" and "Combined Receipt"; a "Combined Payment" shows
// one payment per other line of its voucher. An empty opening balance or amount counts 0.
// accountId 0 gives an empty book. Throws DbError.
BankBook LoadCashBankBook(qint64 accountId, const QDate& from, const QDate& to);

// The title of the print: "CASH BOOK From : dd-MM-yyyy To : dd-MM-yyyy".
QString bankBookPrintTitle(const QDate& from, const QDate& to);
// Fills `Printing` with the list's rows as shown (c7 the TIN number).
void WriteCashBankBookPrinting(const QVector<QStringList>& rows, const QDate& from, const QDate& to);
inline constexpr const char* CashBankBookTemplate = "CashBook.rpt";

}  // namespace hv
