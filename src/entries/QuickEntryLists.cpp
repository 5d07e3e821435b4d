/*
 * Answers the window's lookups with static calls that keep no state, reading the company database
 * directly or through the account master helpers and returning plain values. The party search and
 * the day list copy columns by position into row structs, so each SELECT and the reads after it
 * must change together. A typed account name goes through findAccount, whose result nameRefusal
 * turns into a message, or an empty text when one account was found.
 */
#include "entries/QuickEntryLists.h"

#include "masters/AccountStore.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>
#include <QVariant>

namespace hv {

namespace {

QStringList qelNames(const QString& sql, const QVariantList& params = {}) {
    QStringList names;
    QSqlQuery q = exec(companyDb(), sql, params);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

}  // namespace

// searchParties shuts out the same three groups and those below them. Change both together, or an
// account could be offered as mode and as party, or as neither.
QStringList QuickEntryLists::cashBankAccounts() {
    return pickerAccountNames(companyDb(),
                              {AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets},
                              PickScope::WithSubGroups);
}

// GetSaveRecord compares the entry's agent with QuickPosting::noAgentText, a separate copy of this
// text. If the two differ, the placeholder would be looked up as an agent's name.
QString QuickEntryLists::noAgentText() { return QStringLiteral("--Select Agent--"); }

QStringList QuickEntryLists::agents() {
    QStringList list{noAgentText()};
    list << pickerAccountNames(companyDb(), {AccountGroup::Broker});
    return list;
}

QStringList QuickEntryLists::narrations(const QString& header) {
    QString entry;
    // The match is exact, letter case included: "Quick Payment" gets an empty list.
    if (header == QLatin1String("QUICK PAYMENT") || header == QLatin1String("SIMPLE PAYMENT"))
        entry = QStringLiteral("Payment");
    else if (header == QLatin1String("QUICK RECEIPT") || header == QLatin1String("SIMPLE RECEIPT"))
        entry = QStringLiteral("Receipt");
    else
        return {};
    return qelNames(QStringLiteral("SELECT StdNarrationName FROM StdNarration WHERE Entry = ? "
                                   "ORDER BY StdNarrationName, StdNarrationID"),
                    {entry});
}

QVector<QuickPartyRow> QuickEntryLists::searchParties(const QString& typed, int limit) {
    // The escape character used in the pattern must be the one the ESCAPE clauses below name; the
    // doubled backslash in C++ is a single one in the SQL.
    const QString pattern = likePrefix(typed);
    QVariantList params;
    // Cash, bank and wallet accounts are modes, never parties, at whatever depth they are filed.
    const QString cashBank =
        groupsBelowSql({AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets}, params);
    // Order matters: the placeholders inside %1 come before the two LIKEs and the LIMIT, so their
    // values must already be in params. The pattern is bound twice, for name and mobile number.
    params << pattern << pattern << limit;
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName, PrintName, AccountsGroupName, city, OT20, "
                                      "address, address2, phone, mobile, OT21, ITPAN, OT22, State, Amount1 "
                                      "FROM Account WHERE AccountsGroupID NOT IN (%1) "
                                      "AND (AccountName LIKE ? ESCAPE '\\' OR mobile LIKE ? ESCAPE '\\') "
                                      "ORDER BY AccountName, AccountID LIMIT ?")
                           .arg(cashBank),
                       params);
    QVector<QuickPartyRow> out;
    while (q.next()) {
        QuickPartyRow r;
        r.accountId = q.value(0).toLongLong();
        r.accountName = q.value(1).toString();
        r.printName = q.value(2).toString();
        r.groupName = q.value(3).toString();
        r.city = q.value(4).toString();
        r.area = q.value(5).toString();
        r.address = q.value(6).toString();
        r.address2 = q.value(7).toString();
        r.phone = q.value(8).toString();
        r.mobile = q.value(9).toString();
        r.gstNo = q.value(10).toString();
        r.panNo = q.value(11).toString();
        r.adharCard = q.value(12).toString();
        r.stateCode = q.value(13).toString();
        r.amount1 = Amount::fromStored(q.value(14));
        out.push_back(r);
    }
    return out;
}

QVector<QuickDayRow> QuickEntryLists::dayList(const QDate& date, const QString& kind, const QString& paymentMode) {
    // The mode is matched by the name written in the voucher, not by account id. The WHERE fixes
    // EntryDate, so VchNo sets the order and VoucherID settles equal numbers.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, PurchaseBillNo, TagNo, PartyName, ChequeNo, ChequeDate, BankName, "
                                      "TotalAmount, BillSundryAmount, BasicAmount, LongNarration, PartyID, EditStamp FROM Voucher "
                                      "WHERE EntryDate = ? AND TransactionType = ? AND AccountName = ? COLLATE NOCASE "
                                      "ORDER BY EntryDate, VchNo, VoucherID"),
                       {isoDate(date), kind, paymentMode});
    QVector<QuickDayRow> out;
    while (q.next()) {
        QuickDayRow r;
        r.voucherId = q.value(0).toLongLong();
        r.recNo = q.value(1).toString();
        r.caseNo = q.value(2).toString();
        r.party = q.value(3).toString();
        r.chequeNo = q.value(4).toString();
        r.chequeDate = q.value(5).toString();
        r.bank = q.value(6).toString();
        // TotalAmount leaves the penalty out and BasicAmount includes it, as QuickPosting::rowsOf
        // fills the head: 1000 with a penalty of 50 is listed as 1000, 50 and 1050.
        r.amount = Amount::fromStored(q.value(7));
        r.penalty = Amount::fromStored(q.value(8));
        r.total = Amount::fromStored(q.value(9));
        r.remarks = q.value(10).toString();
        // Going through double reads a text such as "57.0" as 57, where toLongLong would give 0.
        // NULL gives 0.
        r.partyId = qint64(q.value(11).toDouble());
        // kind can stand for the stored TransactionType because the WHERE matched on it.
        r.stamp = VoucherStamp{r.voucherId, kind, q.value(12).toLongLong()};
        out.push_back(r);
    }
    return out;
}

QuickNameLookup QuickEntryLists::findAccount(const QString& name, const QList<int>& groups) {
    AccountNameFilter filter;
    filter.groups = groups;
    filter.withSubGroups = true;
    const AccountNameResult r = resolveAccountName(name, filter);
    QuickNameLookup out;
    out.match = r.match;
    // Only a single match fills the account; otherwise its id stays 0, so callers must look at
    // match first.
    if (r.isOne())
        out.account = QuickNamedAccount{r.account.id, r.account.name, r.account.groupId, r.account.mobile};
    return out;
}

QString QuickEntryLists::nameRefusal(const QuickNameLookup& lookup, const QString& typed, const QString& field) {
    switch (lookup.match) {
    case NameMatch::Empty:
        return QStringLiteral("Enter the ") + field + QStringLiteral(": pick an account from the list.");
    case NameMatch::None:
        return QStringLiteral("No account is named \"") + typed.trimmed() + QStringLiteral("\". Pick the ") + field +
               QStringLiteral(" from the list.");
    case NameMatch::Several:
        return QStringLiteral("More than one account is named \"") + typed.trimmed() +
               QStringLiteral("\". Rename one of them in the account master, then pick the ") + field +
               QStringLiteral(" again.");
    case NameMatch::One:
        break;
    }
    return {};
}

}  // namespace hv
