/*
 * Answers the case windows' questions to the company database: who can be a customer, which
 * accounts pay, which loan types exist and which number or key comes next. The methods are static
 * and keep no state, so each call reads the database afresh. The customer search and the
 * cash-or-bank check share one list of money groups, so both judge an account alike. Next numbers
 * are only proposed here; an instalment key counts as issued once keepRefIdsIssued has recorded
 * it.
 */
#include "cases/CaseLists.h"

#include "data/VoucherNumber.h"
#include "entries/CaseByNumber.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountStore.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace hv {

namespace {

// Returns the first column of each row in the order the query gives, so the sorting is up to the
// SQL passed in.
QStringList clNames(const QString& sql) {
    QStringList names;
    QSqlQuery q = exec(companyDb(), sql);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The groups whose accounts pay and receive: cash, bank and e-wallet.
const QList<AccountGroup> kClMoneyGroups{AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets};

}  // namespace

QVector<CaseCustomerRow> CaseLists::searchCustomers(const QString& typed, int limit) {
    const QString pattern = likePrefix(typed);
    QVariantList params;
    // The placeholders are positional, so params must grow in the order they stand in the SQL:
    // debtor groups, name pattern, mobile pattern, money groups, limit. Moving one of these calls
    // would bind values to the wrong condition.
    const QString debtors = groupsBelowSql({AccountGroup::SundryDebtors}, params);
    params << pattern << pattern;
    const QString money = groupsBelowSql(kClMoneyGroups, params);
    params << limit;
    // The money-group test stands outside the OR and so covers matches by name and by mobile. Its
    // IS NULL branch is needed because NULL NOT IN (...) is not true in SQL: without it, an
    // account with no group found by its mobile would drop out. AccountID settles the order of
    // equal names, so the limit cuts at a fixed place.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName, AccountsGroupName, city, OT20, address, address2, "
                                      "phone, mobile, ITPAN, OT22, Amount1 FROM Account "
                                      "WHERE ((AccountsGroupID IN (%1) "
                                      "AND AccountName LIKE ? ESCAPE '\\') "
                                      "OR (mobile LIKE ? ESCAPE '\\' AND mobile IS NOT NULL AND mobile <> '')) "
                                      "AND (AccountsGroupID IS NULL OR AccountsGroupID NOT IN (%2)) "
                                      "ORDER BY AccountName, AccountID LIMIT ?")
                           .arg(debtors, money),
                       params);
    QVector<CaseCustomerRow> out;
    while (q.next()) {
        CaseCustomerRow r;
        r.accountId = qint64(q.value(0).toDouble());
        r.accountName = q.value(1).toString();
        r.groupName = q.value(2).toString();
        r.city = q.value(3).toString();
        r.area = q.value(4).toString();
        r.address = q.value(5).toString();
        r.address2 = q.value(6).toString();
        r.phone = q.value(7).toString();
        r.mobile = q.value(8).toString();
        r.panNo = q.value(9).toString();
        r.adharCard = q.value(10).toString();
        r.amount1 = Amount::fromStored(q.value(11));
        out.push_back(r);
    }
    return out;
}

bool CaseLists::isCashOrBankGroup(qint64 groupId) { return groupIsWithin(groupId, kClMoneyGroups); }

// Both values go into one arg call, which fills them in a single pass; with chained calls, a "%2"
// inside the first value would be taken for a placeholder.
QString CaseLists::cashOrBankCustomerText(const QString& field, const QString& name) {
    return QStringLiteral("%1: \"%2\" is a cash or bank account, not a customer. Pick the customer from the list.")
        .arg(field, name);
}

// E-wallets are left out here, while payoutAccounts takes them and leaves out cash.
QStringList CaseLists::payingAccounts() {
    return pickerAccountNames(companyDb(), {AccountGroup::CashInHand, AccountGroup::BankAccounts},
                              PickScope::WithSubGroups);
}

QStringList CaseLists::payoutAccounts() {
    return pickerAccountNames(companyDb(),
                              {AccountGroup::BankAccounts, AccountGroup::EWallets},
                              PickScope::WithSubGroups);
}

QStringList CaseLists::loanTypeNames() {
    return clNames(QStringLiteral("SELECT LoanMasterName FROM LoanMaster ORDER BY LoanMasterName, LoanMasterID"));
}

std::optional<CaseLoanType> CaseLists::findLoanType(const QString& name) {
    // Names that differ only in letter case all match, and the lowest LoanMasterID wins.
    const QVariantMap r = firstRow(companyDb(),
                                   QStringLiteral("SELECT * FROM LoanMaster WHERE LoanMasterName = ? COLLATE NOCASE "
                                                  "ORDER BY LoanMasterID LIMIT 1"),
                                   {name});
    if (r.isEmpty())
        return std::nullopt;
    CaseLoanType t;
    t.id = qint64(r.value(QStringLiteral("LoanMasterID")).toDouble());
    t.name = r.value(QStringLiteral("LoanMasterName")).toString();
    t.noOfFields = r.value(QStringLiteral("NoOfFields")).toDouble();
    t.accountId = qint64(r.value(QStringLiteral("AccountID")).toDouble());
    // The columns count from 1 and the array from 0: i = 0 reads OT1 and i = 29 reads OT30. The
    // defaults below follow the same shift.
    for (int i = 0; i < 30; ++i)
        t.caption[size_t(i)] = r.value(QStringLiteral("OT%1").arg(i + 1)).toString();
    for (int i = 0; i < 6; ++i)
        t.defaults[size_t(i)] = r.value(QStringLiteral("ON%1").arg(i + 1)).toDouble();
    return t;
}

std::pair<QDate, QDate> CaseLists::financialYear() {
    QDate start, end;
    for (const QVariantMap& row : rows(companyDb(), QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"))) {
        // Each pass overwrites both dates, so they come from the same row.
        start = dateFromIso(row.value(QStringLiteral("StartDate")));
        end = dateFromIso(row.value(QStringLiteral("EndDate")));
    }
    return {start, end};
}

// For example, with 7 as the highest voucher number of the kind and 12 as the highest carried one,
// the candidates are 8 and 13, and the search for a free number starts at 13. When GetVchNo gives
// no number, 1 stands in.
double CaseLists::nextVchNo(const QString& kind) {
    // Above every case number of the kind carried into this year as well, and past the number of
    // any carried case still open, of either kind: the save refuses a case such a number, whose
    // instalments are received here by it.
    return caseNumberFreeFrom(std::max(GetVchNo(companyDb(), VchNoVariant::LoanWindow, kind, QString()).value_or(1),
                                       highestCarriedCaseNo(kind) + 1));
}

qint64 CaseLists::nextVoucherId() {
    return VoucherPosting::nextVoucherId();
}

qint64 CaseLists::nextRefId() {
    const QSqlDatabase db = companyDb();
    // RefID is no table key (set-off rows repeat it): its largest value is read from its index.
    const qint64 stored = qint64(scalar(db, QStringLiteral("SELECT MAX(RefID) FROM Ref")).toDouble());
    // Taking the larger of the two keeps a key from coming back after its row is deleted: with 40
    // stored and 45 marked as issued, the next is 46. An empty table reads as 0.
    return std::max(stored, issuedKeyMark(db, QString::fromLatin1(kRefIdMark))) + 1;
}

// nextRefId writes nothing, so until this mark is set or the rows are stored, a second call gives
// the same key again.
void CaseLists::keepRefIdsIssued(qint64 last) {
    markIssuedKey(companyDb(), QString::fromLatin1(kRefIdMark), last);
}

}  // namespace hv
