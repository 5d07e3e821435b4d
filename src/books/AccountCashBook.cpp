#include "books/AccountCashBook.h"

#include "books/CashBookSummary.h"
#include "masters/AccountStore.h"
#include "masters/Balances.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <cmath>

namespace hv {

QVector<BookAccount> cashAndBankAccounts() {
    QVector<BookAccount> out;
    for (const PickerAccount& a :
         pickerAccounts(companyDb(), {AccountGroup::CashInHand, AccountGroup::BankAccounts}))
        out.push_back({a.id, a.name});
    return out;
}

std::optional<BookAccount> findAccountByName(const QString& name) {
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountName = ?"
                                      " ORDER BY AccountID LIMIT 1"),
                       {name.trimmed()});
    if (!q.next())
        return std::nullopt;
    return BookAccount{qint64(q.value(0).toDouble()), q.value(1).toString()};
}

AccountBook LoadAccountBook(qint64 accountId, const QDate& from, const QDate& to) {
    AccountBook b;
    b.opening = cashOpeningBefore(accountId, from);
    Amount running = b.opening;
    static const QString sql = QStringLiteral(
        "SELECT VoucherID, EntryDate, TranType, OT5, Amount, DC, OM6 FROM Ledger"
        " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ? ORDER BY EntryDate, VoucherID, rowid");
    QSqlQuery q = exec(companyDb(), sql, {accountId, isoDate(from), isoDate(to.addDays(1))});
    while (q.next()) {
        AccountBookRow r;
        r.voucherId = qint64(q.value(0).toDouble());
        r.date = dateFromIso(q.value(1));
        r.type = q.value(2).toString();
        r.name = q.value(3).toString();
        r.amount = Amount::fromStored(q.value(4));  // empty counts 0
        r.receipt = isDebit(q.value(5).toString());
        running += r.receipt ? r.amount : -r.amount;
        r.balance = running;
        r.narration = q.value(6).toString();
        b.rows.push_back(r);
    }
    b.closing = running;
    return b;
}

QString AccountBookRow::text(int column) const {
    switch (column) {
    case 0:
        return QString::number(voucherId);
    case 1:
        return formatDate(date);
    case 2:
        return type;
    case 3:
        return name;
    case 4:
        return receipt ? amount.format00() : QString();
    case 5:
        return receipt ? QString() : amount.format00();
    case 6:
        return balance.balanceText();
    case 7:
        return narration;
    default:
        return QString();
    }
}

Amount AccountBook::receipts() const {
    Amount sum;
    for (const AccountBookRow& r : rows)
        if (r.receipt)
            sum += r.amount;
    return sum;
}

Amount AccountBook::payments() const {
    Amount sum;
    for (const AccountBookRow& r : rows)
        if (!r.receipt)
            sum += r.amount;
    return sum;
}

QString accountBookOpeningText(Amount balance) { return balance.abs().format00(); }

QString accountBookSide(Amount balance) { return balance.sign() > 0 ? QStringLiteral("Dr.") : QStringLiteral("Cr."); }

}  // namespace hv
