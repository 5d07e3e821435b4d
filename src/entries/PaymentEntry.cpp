/*
 * Supplies the voucher window with its pick lists and with stored vouchers to reopen. A window
 * header selects the voucher kind and, together with the side, the accounts offered; a typed name
 * is then resolved to one stored account. The functions share no state, and those that need data
 * read it from the company database on each call.
 */
#include "entries/PaymentEntry.h"

#include "masters/AccountNameResolver.h"
#include "masters/AccountStore.h"
#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

// The header must be the kind in capitals: "PAYMENT" gives "Payment", while "Payment" itself gives
// an empty text.
QString paymentKindOfHeader(const QString& header) {
    static const QStringList kinds = {QStringLiteral("Payment"), QStringLiteral("Receipt"),
                                      QStringLiteral("Contra"), QStringLiteral("Journal")};
    for (const QString& k : kinds)
        if (header == k.toUpper())
            return k;
    return {};
}

// Payment and receipt mirror each other, and their two lists are complements built from the same
// groups, so a change to cashBank moves accounts from one list to the other. Any side but "D"
// counts as credit; contra and journal ignore the side.
QStringList paymentAccountNames(const QString& header, const QString& side) {
    const QList<AccountGroup> cashBank{AccountGroup::CashInHand, AccountGroup::BankAccounts};
    auto partyAccounts = [&] {
        return pickerAccountNames(companyDb(), cashBank, PickScope::WithSubGroups, PickMatch::OutsideGroups,
                                  PickOrder::NameOnly);
    };
    auto cashAndBank = [&] {
        return pickerAccountNames(companyDb(), cashBank, PickScope::WithSubGroups, PickMatch::InGroups,
                                  PickOrder::NameOnly);
    };
    const bool debit = side == QLatin1String("D");
    if (header == QLatin1String("PAYMENT"))
        return debit ? partyAccounts() : cashAndBank();
    if (header == QLatin1String("RECEIPT"))
        return debit ? cashAndBank() : partyAccounts();
    if (header == QLatin1String("CONTRA"))
        return pickerAccountNames(companyDb(),
                                  {AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets,
                                   AccountGroup::CardAccounts},
                                  PickScope::WithSubGroups, PickMatch::InGroups, PickOrder::NameOnly);
    if (header == QLatin1String("JOURNAL"))
        return pickerAccountNames(companyDb(), {}, PickScope::OwnGroups, PickMatch::InGroups, PickOrder::NameOnly);
    return {};
}

// No match and several matches both come back as nullopt, so the caller cannot tell them apart.
std::optional<NamedAccount> accountByName(const QString& name) {
    AccountNameFilter filter;
    filter.trimTyped = false;  // the name as the box holds it
    const AccountNameResult r = resolveAccountName(name, filter);
    if (!r.isOne())
        return std::nullopt;
    return NamedAccount{r.account.id, r.account.name};
}

QStringList paymentNarrations(const QString& kind) {
    QStringList out;
    // The explicit collation governs the whole comparison, so an Entry stored as "PAYMENT" also
    // matches "Payment".
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT StdNarrationName FROM StdNarration WHERE Entry = ? COLLATE NOCASE "
                                      "ORDER BY rowid"),
                       {kind});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The head is read first because a missing one must throw and because its long narration is needed
// to work out each line's own. A head without lines returns an empty list.
StoredVoucher readStoredVoucher(qint64 voucherId) {
    QSqlDatabase db = companyDb();
    const std::optional<StoredVoucherHead> head = voucherHeadByKey(voucherId);
    if (!head)
        throw DbError(QStringLiteral("No voucher has the key %1").arg(voucherId), QString());
    StoredVoucher v;
    v.voucherId = voucherId;
    v.entryDate = head->entryDate;
    v.vchNo = head->vchNo;
    v.transactionType = head->transactionType;
    v.longNarration = head->longNarration;
    v.stamp = head->stamp();
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountID, DC, AccountName, Amount, ShortNarration, LineKey FROM Ledger "
                                      "WHERE VoucherID = ? ORDER BY rowid"),
                       {voucherId});
    while (q.next()) {
        StoredVoucherLine line;
        // Going through double also reads an id held as the text "25.0", which toLongLong would
        // turn into 0.
        line.accountId = static_cast<qint64>(q.value(0).toDouble());
        line.dc = q.value(1).toString();
        line.accountName = q.value(2).toString();
        line.amount = Amount::fromStored(q.value(3));
        line.shortNarration = lineNarrationOf(q.value(4).toString(), v.longNarration);
        line.lineKey = q.value(5).toLongLong();
        v.lines.append(line);
    }
    return v;
}

}  // namespace hv
