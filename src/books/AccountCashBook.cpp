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
    double running = b.opening;
    static const QString sql = QStringLiteral(
        "SELECT VoucherID, EntryDate, TranType, OT5, Amount, DC, OM6 FROM Ledger"
        " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ? ORDER BY EntryDate, VoucherID, rowid");
    QSqlQuery q = exec(companyDb(), sql, {accountId, isoDate(from), isoDate(to.addDays(1))});
    while (q.next()) {
        AccountBookRow r;
        r.voucherId = qint64(q.value(0).toDouble());
        r.date = formatDate(dateFromIso(q.value(1)));
        r.type = q.value(2).toString();
        r.name = q.value(3).toString();
        const double amount = q.value(4).toDouble();  // empty counts 0
        if (isDebit(q.value(5).toString())) {
            r.receipt = format00(amount);
            running += amount;
        } else {
            r.payment = format00(amount);
            running -= amount;
        }
        running = round15(running);
        r.balance = balanceText(running);
        r.narration = q.value(6).toString();
        b.rows.push_back(r);
    }
    b.closing = running;
    return b;
}

QString accountBookOpeningText(double balance) { return format00(std::fabs(balance)); }

QString accountBookSide(double balance) {
    return amountSign(balance) > 0 ? QStringLiteral("Dr.") : QStringLiteral("Cr.");
}

QString accountBookTotal(const QVector<QString>& cells) {
    double sum = 0;
    for (const QString& c : cells)
        sum += Val(c);
    return plainNumber(round15(sum));
}

}  // namespace hv
