/*
 * Turns one loan case into the rows the posting writer stores. An update first asks storedRefIds
 * which instalment keys it may reuse, build then fills the head and gives the instalments their
 * keys, and write hands the finished rows to VoucherPosting. The ledger lines are made singly by
 * line and are not part of what build returns.
 */
#include "cases/CaseVoucher.h"

#include "app/LoginState.h"
#include "cases/CaseLists.h"
#include "cases/CaseSave.h"
#include "platform/Db.h"

namespace hv {

namespace {
const QString kCvNewRef = QStringLiteral("New Ref");
}  // namespace

QSet<qint64> CaseVoucher::storedRefIds(const QSqlDatabase& db, bool update, qint64 key, const QString& kind,
                                       const VoucherStamp& loaded) {
    QSet<qint64> ids;
    if (!update)
        return ids;
    // The check comes before the query, so the keys are read from a case already found to be as
    // loaded.
    CaseSave::checkLoaded(key, kind, loaded);
    QSqlQuery q = exec(db, QStringLiteral("SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = ?"), {key, kCvNewRef});
    while (q.next())
        ids.insert(q.value(0).toLongLong());
    return ids;
}

CaseVoucherRows CaseVoucher::build(const CaseVoucherInput& in, const QSet<qint64>& storedRefIds) {
    CaseVoucherRows out;
    PostingRows& rows = out.rows;
    rows.replaceRefs = true;
    VoucherHead& h = rows.head;
    h.voucherId = in.key;
    h.loaded = in.loaded;
    h.transactionType = in.kind;
    h.vchNo = in.vchNo;
    h.billNo = in.caseNo;
    h.entryDate = in.entryDate;
    h.totalAmount = in.total;
    h.party = VoucherAccount{in.customer.id, in.customer.name};
    const LoginState& ls = login();
    h.userId = ls.CurrentUserID;
    h.userName = ls.CurrentUserName;
    if (in.agent)
        h.broker = VoucherAccount{in.agent->id, in.agent->name};
    h.caseTerms = in.terms;

    qint64 nextRefId = CaseLists::nextRefId();
    QSet<qint64> kept;
    for (const CaseVoucherInstalment& row : in.instalments) {
        qint64 refId = row.refId;
        // With 7 and 8 stored and 20 the next free key, rows loaded with 7, 7, 0 and 9 take 7, 20,
        // 21 and 22: the second 7 is already used and 9 is not a key of this case.
        if (refId == 0 || !storedRefIds.contains(refId) || kept.contains(refId))
            refId = nextRefId++;
        kept.insert(refId);
        out.refIds.append(refId);
        out.written.append(CaseInstalmentKept{refId, row.due.paise()});
        VoucherRef r;
        r.refId = refId;
        r.refNo = row.no;
        r.accountId = in.customer.id;
        r.accountName = in.customer.name;
        r.method = kCvNewRef;
        r.amount = row.due;
        r.debit = true;
        r.dueDate = row.dueDate;
        r.chequeNo = row.chqNo;
        r.caseNo = in.caseNo;
        r.whole = row.whole;
        r.before = row.received;
        // The old balance is set just for a row that gives a whole amount.
        if (row.whole)
            r.oldCaseBalance = row.due;
        rows.refs.append(r);
    }
    // nextRefId stands one past the last key given, hence the minus one; in the example above 22
    // is recorded.
    CaseLists::keepRefIdsIssued(nextRefId - 1);
    return out;
}

VoucherLine CaseVoucher::line(const PostingAccount& account, Amount amount, bool debit, const QString& narration,
                              const QString& otherSide, const char* role) {
    VoucherLine l;
    l.role = QString::fromLatin1(role);
    l.accountId = account.id;
    l.accountName = account.name;
    l.debit = debit;
    l.amount = amount;
    l.narration = narration;
    l.otherSide = otherSide;
    return l;
}

qint64 CaseVoucher::write(const QSqlDatabase& db, const PostingRows& rows) {
    // A new case has key 0 and no attachment rows to clear.
    if (rows.head.voucherId != 0)
        exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND ON5 = 0"), {rows.head.voucherId});
    return VoucherPosting::post(rows);
}

}  // namespace hv
