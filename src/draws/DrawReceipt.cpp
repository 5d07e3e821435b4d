/*
 * Finds the member and the receiving account of a draw receipt, spreads the amount over the
 * member's draw numbers, stores the receipt and reads it back for the window. drawPendingOf gives
 * what is due per number; receiptDrawsOf joins that to the memberships, and spreadEqually fills in
 * the shares. saveDrawReceipt resolves the names first, then inside one transaction remakes or
 * checks the shares and hands head, lines and set-off rows to VoucherPosting. drStoredShares
 * rebuilds the same kind of list from the stored rows, for reopening a receipt and for spreading
 * it again. Reads that serve a stored receipt leave its own set-offs out of the pending, so they
 * are not counted twice.
 */
#include "draws/DrawReceipt.h"

#include "data/AccountGroups.h"
#include "data/VoucherNumber.h"
#include "entries/QuickEntry.h"
#include "entries/VoucherPosting.h"
#include "cases/CaseLists.h"
#include "masters/AccountNameResolver.h"
#include "masters/AccountStore.h"
#include "masters/GroupTree.h"
#include "masters/Narration.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>
#include <QVariantMap>

namespace hv {

// This text is both shown and stored: the save writes it as TransactionType, and the lookups here
// filter on it. With another wording the receipts already stored would no longer be found.
QString drawReceiptKind() { return QStringLiteral("Draw Receipt"); }
QString drawReceiptSavedText() { return QStringLiteral("Draw Receipt Saved Sucessfully"); }
QString drawAmountZeroText() { return QStringLiteral("Amount can not be zero"); }
// Doubles as a value: drawAgentNames puts it first in the list and saveDrawReceipt compares the
// box with it to recognise that no agent was chosen.
QString drawAgentNone() { return QStringLiteral("--Select Agent--"); }
QString drawAmountField() { return QStringLiteral("Total Amount"); }
// An empty name gets its own wording, because the general text would otherwise quote an empty pair
// of marks.
QString drawReceiptMemberUnknownText(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Enter the member's account name; nothing was saved.")
                          : QStringLiteral("No account is named \"%1\". Choose the member from the list; nothing was "
                                           "saved.")
                                .arg(name);
}
QString drawReceiptMemberSeveralText(const QString& name) {
    return QStringLiteral("More than one account is named \"%1\". Rename one of them in the account master; nothing "
                          "was saved.")
        .arg(name);
}
QString drawReceiptCashUnknownText(const QString& name) {
    return QStringLiteral("Choose the cash or bank account that receives the money (\"%1\" is no account); nothing "
                          "was saved.")
        .arg(name);
}

QVector<DrawMemberHit> searchDrawMembers(const QString& typed) {
    // The pattern is bound, not pasted into the SQL, and goes with the ESCAPE '\' in both LIKE
    // tests, so the two must stay matched.
    const QString pattern = likePrefix(typed);
    QVariantList params;
    // groupsBelowSql puts its own values into params, and its text stands before both LIKE tests
    // in the statement. The two patterns must therefore be appended after this call, or the
    // placeholders bind to the wrong values.
    const QString members = groupsBelowSql({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}, params);
    params << pattern << pattern;
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName, OM5, AccountsGroupName, address, city FROM Account "
                                      "WHERE AccountsGroupID IN (%1) AND (AccountName LIKE ? "
                                      "ESCAPE '\\' OR AccountID IN (SELECT AccountID FROM Ref1 WHERE DrawName LIKE ? "
                                      "ESCAPE '\\')) ORDER BY AccountName, AccountID LIMIT 50")
                           .arg(members),
                       params);
    QVector<DrawMemberHit> out;
    while (q.next())
        out.append(DrawMemberHit{qint64(q.value(0).toDouble()), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
    return out;
}

// None and several both come back as nullopt, so a caller that must tell them apart has to use
// resolveAccountName itself, as saveDrawReceipt does.
std::optional<DrawAccountInfo> drawAccountByName(const QString& name) {
    const AccountNameResult r = resolveAccountName(name);
    if (!r.isOne())
        return std::nullopt;
    const QVariantMap row =
        firstRow(companyDb(), QStringLiteral("SELECT OM5 FROM Account WHERE AccountID = ?"), {r.account.id});
    return DrawAccountInfo{r.account.id, r.account.name, r.account.groupId, row.value(QStringLiteral("OM5")).toString()};
}

QStringList drawCashBankNames() {
    // The same three groups, with their sub groups, as the cash filter in saveDrawReceipt. A group
    // added in one place only would offer names the save refuses, or hide names it accepts.
    return pickerAccountNames(companyDb(), {AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets},
                              PickScope::WithSubGroups, PickMatch::InGroups, PickOrder::NameOnly);
}

// The "none" entry is placed first, ahead of the sorted names, and is no account.
QStringList drawAgentNames() {
    QStringList out{drawAgentNone()};
    out << pickerAccountNames(companyDb(), {AccountGroup::Broker}, PickScope::OwnGroups, PickMatch::InGroups,
                              PickOrder::NameOnly);
    return out;
}

QStringList drawRemarks() { return StdNarrationsFor(companyDb(), drawReceiptKind()); }

double proposeDrawReceiptNo() {
    // The last receipt is the one with the highest VoucherID, not the highest number. If the
    // receipt saved last carries 41, the proposal is 42 even when an earlier one carries 90;
    // whether 42 is free is a question for drawReceiptNoTaken.
    const QVariantMap r = firstRow(companyDb(),
                                   QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = (SELECT MAX(VoucherID) "
                                                  "FROM Voucher WHERE TransactionType = ?)"),
                                   {drawReceiptKind()});
    if (r.isEmpty())
        return 1;
    return nextWholeVchNo(r.value(QStringLiteral("VchNo")).toDouble());
}

// saveDrawReceipt does not call this, so the caller asks it separately. The text returned names
// the voucher that holds the number.
std::optional<QString> drawReceiptNoTaken(double number) {
    const std::optional<UsedVoucherNumber> used = voucherNumberUsed(companyDb(), drawReceiptKind(), number);
    if (!used)
        return std::nullopt;
    return usedVoucherNumberText(QStringLiteral("Reciept No. already exits"), *used, QStringLiteral("\r\n"));
}

// Works in two passes: first the dues ('New Ref') less what is settled on them, then the payments
// on numbers that have no dues row. A number whose dues are fully paid stays in the map at 0,
// which keeps the second pass from treating it as an advance.
QMap<double, Amount> drawPendingOf(qint64 accountId, qint64 excludeVoucherId) {
    QMap<double, Amount> out;
    QSqlDatabase db = companyDb();
    QVariantList params;
    // The settled subquery adds its values to params here and stands in the join, before the WHERE
    // clause; accountId for the WHERE clause must be appended after it.
    const QString settled = itemSettledSql(QStringLiteral("Ref"), excludeVoucherId, params, accountId);
    params << accountId;
    // Each due is rounded to whole paise before the sum, so fractions of stored decimals cannot
    // pile up: dues of 500 with 166.67 settled count as 33333 paise. The left join with IFNULL
    // keeps dues on which nothing is settled yet. DrawNo 0 or null means no draw number and is
    // left out.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT r.DrawNo, SUM(CAST(ROUND((IFNULL(r.RefAmount, 0) - IFNULL(s.settled, 0)) * 100) "
                                      "AS INTEGER)) FROM Ref r LEFT JOIN ") +
                           settled +
                           QStringLiteral(" s ON s.rid = r.rowid WHERE r.Method = 'New Ref' AND r.AccountID = ? AND "
                                          "IFNULL(r.DrawNo, 0) <> 0 GROUP BY r.DrawNo"),
                       params);
    while (q.next())
        out.insert(q.value(0).toDouble(), Amount::fromPaise(q.value(1).toLongLong()));
    // Paid on a number that has no dues yet: an advance.
    QSqlQuery a = exec(db,
                       QStringLiteral("SELECT DrawNo, SUM(RefAmount) FROM Ref WHERE Method = 'Adjustment' AND "
                                      "TransactionType = ? AND AccountID = ? AND IFNULL(DrawNo, 0) <> 0 AND "
                                      "(? = 0 OR VoucherID IS NULL OR VoucherID <> ?) GROUP BY DrawNo"),
                       {drawReceiptKind(), accountId, excludeVoucherId, excludeVoucherId});
    // The sign is turned because this is money in advance: 500 paid on a number without dues gives
    // a pending of -500. Numbers found by the first pass are skipped, so their figure is not
    // overwritten.
    while (a.next())
        if (!out.contains(a.value(0).toDouble()))
            out.insert(a.value(0).toDouble(), -Amount::fromStored(a.value(1)));
    return out;
}

namespace {

// The member's numbers in one state of Ref1 ('Active' or 'Close'), in number order, each with what
// is pending on it; with onePerNumber a number's first row only.
QVector<DrawShare> drReadShares(qint64 accountId, qint64 excludeVoucherId, const QString& state, bool onePerNumber) {
    // Read once for all numbers and looked up per row below, instead of running the two pending
    // queries for each membership.
    const QMap<double, Amount> pending = drawPendingOf(accountId, excludeVoucherId);
    QVector<DrawShare> out;
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, DrawNo, DrawName, RefAmount FROM Ref1 WHERE AccountID = ? AND "
                                      "SubType = ? ORDER BY DrawNo, rowid"),
                       {accountId, state});
    while (q.next()) {
        DrawShare s;
        s.accountId = qint64(q.value(0).toDouble());
        s.drawNo = q.value(1).toDouble();
        // The query sorts by DrawNo and then rowid, so the row kept for a number is the one with
        // the lowest rowid; its name and monthly amount stand for the number.
        if (onePerNumber &&
            std::any_of(out.cbegin(), out.cend(), [&s](const DrawShare& o) { return o.drawNo == s.drawNo; }))
            continue;
        s.drawName = q.value(2).toString();
        s.monthly = Amount::fromStored(q.value(3));
        // A number with neither dues nor advances is not in the map and gets a default Amount.
        s.pending = pending.value(s.drawNo);
        out.append(s);
    }
    return out;
}

}  // namespace

QVector<DrawShare> activeDrawsOf(qint64 accountId, qint64 excludeVoucherId) {
    return drReadShares(accountId, excludeVoucherId, QStringLiteral("Active"), false);
}

QVector<DrawShare> receiptDrawsOf(qint64 accountId, qint64 excludeVoucherId) {
    // Active and closed numbers are never mixed: one active membership is enough to keep all
    // closed ones out of the list. checkDrawShares repeats this rule in SQL, so a change here has
    // to be made there too.
    QVector<DrawShare> out = activeDrawsOf(accountId, excludeVoucherId);
    if (!out.isEmpty())
        return out;
    // Every number of the member has won (or was closed): the receipt pays on those numbers, one
    // row per number.
    return drReadShares(accountId, excludeVoucherId, QStringLiteral("Close"), true);
}

void spreadEqually(QVector<DrawShare>& rows, Amount amount) {
    // Without rows there is nothing to divide by; the return prevents a division by zero for an
    // account that holds no membership.
    if (rows.isEmpty())
        return;
    // Whole paise: every row takes the amount's paise divided by the rows, and the paise left over
    // go one each to the first rows, so the shares add up to the amount exactly.
    const qint64 n = rows.size();
    // 100.00 over 3 rows is 10000 paise: 3333 each and 1 left over, giving 33.34, 33.33 and 33.33.
    const qint64 each = amount.paise() / n;
    // C++ division cuts towards zero, so for -100.00 over 3 each is -3333 and left is -1. The step
    // then has to be -1 for the shares to add up again.
    const qint64 left = amount.paise() % n;  // the sign of the amount
    const qint64 step = left < 0 ? -1 : 1;
    for (qint64 i = 0; i < n; ++i)
        rows[i].share = Amount::fromPaise(each + (i < std::llabs(left) ? step : 0));
}

// balances is summed row by row from balance(), so it equals pending less shares of the same
// totals.
DrawShareTotals drawShareTotals(const QVector<DrawShare>& rows) {
    DrawShareTotals t;
    for (const DrawShare& r : rows) {
        t.monthly += r.monthly;
        t.pending += r.pending;
        t.shares += r.share;
        t.balances += r.balance();
    }
    return t;
}

namespace {

QString drawShareNotMembersText(const QString& member, double drawNo, const QString& drawName) {
    return QStringLiteral("Draw No. %1 (%2) is no longer an active draw of %3: it was closed or passed to another "
                          "member after the list was shown. Choose the member again to list the draws; nothing was "
                          "saved.")
        .arg(plainNumber(drawNo), drawName, member);
}

QString drawSharesTotalText(Amount shares, Amount amount) {
    return QStringLiteral("The Adj. Amt. of the draw numbers add up to %1, the amount received is %2. Put the "
                          "Adj. Amt. right so that they add up to the amount; nothing was saved.")
        .arg(shares.plain(), amount.plain());
}

QString drawShareNegativeText(double drawNo) {
    return QStringLiteral("The Adj. Amt. of Draw No. %1 can not be negative; nothing was saved.").arg(plainNumber(drawNo));
}

// Throws at the first row that is wrong, in list order, and compares the total only after every
// row has passed. The row index goes into the refusal so the caller can point at the row. It runs
// before anything is posted, so a refusal leaves nothing written.
void checkDrawShares(const QVector<DrawShare>& shares, const VoucherAccount& member, Amount amount, qint64 replacedId) {
    if (shares.isEmpty())
        return;  // a member without an active draw: the receipt is taken on account
    Amount total;
    for (int row = 0; row < shares.size(); ++row) {
        const DrawShare& s = shares.at(row);
        if (s.share.sign() < 0)
            throw DrawSharesRefused(drawShareNegativeText(s.drawNo), row);
        // Added before the zero test and the membership test; the total covers the whole list.
        total += s.share;
        // A zero share writes no set-off row, so it does not matter whether the membership behind
        // it still exists.
        if (s.share.isZero())
            continue;
        // The membership as listed: still the member's and one a receipt pays on (active, or
        // closed while the member holds no active one: receiptDrawsOf), read inside the save's
        // transaction. A receipt being replaced keeps the shares it already set against a draw of
        // this member, even one closed since.
        const bool held =
            s.accountId == member.id &&
            scalar(companyDb(),
                   QStringLiteral("SELECT COUNT(*) FROM Ref1 WHERE AccountID = ? AND DrawNo = ? AND DrawName = ? AND "
                                  "(SubType = 'Active' OR (SubType = 'Close' AND NOT EXISTS (SELECT 1 FROM Ref1 WHERE "
                                  "AccountID = ? AND SubType = 'Active')))"),
                   {member.id, s.drawNo, s.drawName, member.id})
                    .toLongLong() > 0;
        // Asked only when the first test failed and a receipt is being replaced. It matches the
        // number but not the draw name, since the membership may be closed or gone while the
        // stored set-off still stands.
        const bool keptFromReplaced =
            !held && replacedId != 0 && s.accountId == member.id &&
            scalar(companyDb(),
                   QStringLiteral("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment' AND "
                                  "AccountID = ? AND DrawNo = ?"),
                   {replacedId, member.id, s.drawNo})
                    .toLongLong() > 0;
        if (!held && !keptFromReplaced)
            throw DrawSharesRefused(drawShareNotMembersText(member.name, s.drawNo, s.drawName), row);
    }
    // The shares settle exactly what was received, to the paisa: the equal spread adds up so, and
    // shares typed by hand must too.
    if (total != amount)
        throw DrawSharesRefused(drawSharesTotalText(total, amount), -1);
}

// True when the receipt replaced is stored from this member with this amount and the shares by
// draw number are the stored ones: saved again as it was loaded (its remarks, cheque or agent
// changed), it keeps its stored spread, whatever rule made it.
bool storedSpreadKept(qint64 voucherId, qint64 memberId, Amount amount, const QVector<DrawShare>& shares) {
    // A new receipt has no stored spread, so it goes on to checkDrawShares.
    if (voucherId == 0)
        return false;
    const QVariantMap head = firstRow(companyDb(),
                                      QStringLiteral("SELECT PartyID, TotalAmount FROM Voucher WHERE VoucherID = ?"),
                                      {voucherId});
    // The member and amount must both be the stored ones. Otherwise the shares belong to a
    // different receipt in substance and have to be checked afresh.
    if (head.isEmpty() || qint64(head.value(QStringLiteral("PartyID")).toDouble()) != memberId ||
        Amount::fromStored(head.value(QStringLiteral("TotalAmount"))) != amount)
        return false;
    // Both sides are summed by draw number, so neither the order of the rows nor several rows on
    // one number makes a difference.
    QMap<double, Amount> stored;
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DrawNo, RefAmount FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'"),
                       {voucherId});
    while (q.next())
        stored[q.value(0).toDouble()] += Amount::fromStored(q.value(1));
    QMap<double, Amount> held;
    for (const DrawShare& s : shares) {
        // A negative share is never taken as kept; false sends the list to checkDrawShares, which
        // refuses it.
        if (s.share.sign() < 0 || s.accountId != memberId)
            return false;
        // Zero shares are left out because the save stores no row for them. A list of 250, 0 and
        // 250 would otherwise have three entries against two stored ones and never compare equal.
        if (!s.share.isZero())
            held[s.drawNo] += s.share;
    }
    return held == stored;
}

}  // namespace

qint64 saveDrawReceipt(const DrawReceiptInput& in, QVector<DrawShare>* writtenShares) {
    // The amount and the names are settled before the transaction opens, so these refusals touch
    // no stored data.
    if (in.amount.isZero())
        throw PostingRefused(drawAmountZeroText());
    // A receipt is money received: a negative one would set off less than nothing on the draws.
    if (in.amount.sign() < 0)
        throw PostingRefused(negativeAmountRefusal(drawAmountField(), in.amount.plain()));
    const AccountNameResult member = resolveAccountName(in.memberName);
    if (member.match == AccountNameMatch::Several)
        throw PostingRefused(drawReceiptMemberSeveralText(in.memberName.trimmed()));
    if (!member.isOne())
        throw PostingRefused(drawReceiptMemberUnknownText(in.memberName.trimmed()));
    AccountNameFilter cashFilter;
    cashFilter.groups = {int(AccountGroup::CashInHand), int(AccountGroup::BankAccounts), int(AccountGroup::EWallets)};
    cashFilter.withSubGroups = true;
    // The filter limits the name to cash, bank and e-wallet accounts, so the name of any other
    // account is refused here. A name that fits several accounts gets the same message as an
    // unknown one.
    const AccountNameResult cash = resolveAccountName(in.cashName, cashFilter);
    if (!cash.isOne())
        throw PostingRefused(drawReceiptCashUnknownText(in.cashName.trimmed()));
    // Unlike the member and the cash account, the agent is optional: only a name that resolves to
    // exactly one account is stored.
    std::optional<VoucherAccount> agent;
    if (in.agentsInUse && !in.agentName.trimmed().isEmpty() && in.agentName != drawAgentNone()) {
        const AccountNameResult a = resolveAccountName(in.agentName);
        if (a.isOne())
            agent = VoucherAccount{a.account.id, a.account.name};
    }

    QSqlDatabase db = companyDb();
    // Opened before the memberships and pending are read, so the checks and the posting work in
    // the same transaction. A throw from here on leaves before tx.commit().
    Transaction tx(db);
    // A spread made for another member, or for another amount, is made again.
    QVector<DrawShare> shares = in.shares;
    // The id of the replaced receipt is passed so that its own set-offs do not lower the pending,
    // and so that the numbers it paid are paid again.
    if (in.spreadMemberId != member.account.id || in.spreadFor != in.amount)
        shares = drawReceiptSpread(member.account.id, in.amount, in.loaded.voucherId);

    // Only a changed amount or share is checked: a receipt saved again as it is stored keeps its
    // shares (one spread before the shares had to add up to the amount keeps its 33.33 x 3).
    if (!storedSpreadKept(in.loaded.voucherId, member.account.id, in.amount, shares))
        checkDrawShares(shares, VoucherAccount{member.account.id, member.account.name}, in.amount,
                        in.loaded.voucherId);

    // The number is kept twice: its numeric value in vchNo, for sorting and the next proposal, and
    // the typed text in billNo. "12/A" gives 12 and "12/A".
    const double vchNo = Val(in.vchNoText);
    PostingRows rows;
    VoucherHead& h = rows.head;
    h.voucherId = in.loaded.voucherId;
    // The stamp as loaded goes with the head, so that a replace can be refused when the stored
    // receipt has changed since.
    h.loaded = in.loaded;
    h.transactionType = drawReceiptKind();
    h.vchNo = vchNo;
    h.entryDate = in.date;
    h.billNo = in.vchNoText;
    h.totalAmount = in.amount;
    h.basicAmount = in.amount;
    // The account is the side that receives the money and the party is the member. drawReceiptDay
    // looks receipts up by the first, and drStoredShares and storedSpreadKept rely on the second.
    h.account = VoucherAccount{cash.account.id, cash.account.name};
    h.party = VoucherAccount{member.account.id, member.account.name};
    h.broker = agent;
    h.longNarration = in.remarks;
    h.chequeNo = in.chequeNo;
    h.chequeDate = in.chequeDate;
    h.bankName = in.bankName;
    rows.replaceRefs = true;

    // Builds either side of the entry. Both sides take in.amount, one as debit and one as credit,
    // so the voucher balances whatever the shares are.
    const auto line = [&](const AccountNameResult& a, const AccountNameResult& other, bool debit, const QString& no) {
        VoucherLine l;
        l.accountId = a.account.id;
        l.accountName = a.account.name;
        l.debit = debit;
        l.amount = in.amount;
        // The member's line is given the plain number and the cash line the typed text: for "12/A"
        // they read "To Rect No. 12;" and "To Rect No. 12/A;", each followed by the remarks.
        l.narration = QStringLiteral("To Rect No. ") + no + QStringLiteral(";") + in.remarks;
        l.shortNarration = in.remarks;
        l.chequeNo = in.chequeNo;
        l.chequeDate = in.chequeDate;
        l.bankName = in.bankName;
        l.receiptNo = in.vchNoText;
        l.otherSide = other.account.name;
        if (!in.remarks.isEmpty())
            l.remark = in.remarks;
        return l;
    };
    // A receipt saved again continues its member's line and its cash or bank line.
    rows.lines << line(member, cash, false, plainNumber(vchNo)) << line(cash, member, true, in.vchNoText);
    // The roles follow the order in which the lines were added, member first; reordering the lines
    // means moving the roles too.
    rows.lines[0].role = QStringLiteral("member");
    rows.lines[1].role = QStringLiteral("cash-bank");

    // Each set-off row its own key. A receipt saved again keeps the key of the row of each draw
    // number it still pays, found by the number, wherever the row stands in the list.
    QMap<double, qint64> keptKeys;
    if (in.loaded.voucherId != 0) {
        // The account is part of the condition, so when the receipt is changed to another member
        // none of the old keys is carried over.
        QSqlQuery q = exec(db,
                           QStringLiteral("SELECT DrawNo, RefID FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment' "
                                          "AND AccountID = ? AND RefID IS NOT NULL ORDER BY rowid"),
                           {in.loaded.voucherId, member.account.id});
        // If a number has several stored rows, the key of the earliest is kept.
        while (q.next())
            if (!keptKeys.contains(q.value(0).toDouble()))
                keptKeys.insert(q.value(0).toDouble(), q.value(1).toLongLong());
    }
    // The next key is read once and counted on locally, since the rows are not stored until post()
    // below and a second read could give the same key again.
    const qint64 firstNew = CaseLists::nextRefId();
    qint64 nextRef = firstNew;
    for (const DrawShare& s : shares) {
        // Numbers with no share get no set-off row; drStoredShares lists them again at 0 on
        // loading, as long as the member still pays on them.
        if (s.share.sign() <= 0)
            continue;
        VoucherRef r;
        // take() removes the key, so a second share on the same number gets a new one. With key
        // 901 kept for number 5 and 950 next, shares on 5 and 7 get 901 and 950.
        r.refId = keptKeys.contains(s.drawNo) ? keptKeys.take(s.drawNo) : nextRef++;
        r.refNo = s.drawNo;
        r.accountId = member.account.id;
        r.accountName = member.account.name;
        r.method = QStringLiteral("Adjustment");
        r.amount = s.share;
        r.debit = false;
        r.drawNo = s.drawNo;
        r.drawName = s.drawName;
        r.whole = s.share;
        r.before = s.monthly;
        // What stays due on the number after this receipt: a pending of 500 and a share of 200
        // give 300. It goes below zero when the share is larger than the dues.
        r.after = s.balance();
        rows.refs << r;
    }
    const qint64 key = VoucherPosting::post(rows);
    // nextRef is one past the last key given out, so the last one is nextRef - 1. When every row
    // kept its old key, nothing was issued and nothing is recorded.
    if (nextRef != firstNew)
        CaseLists::keepRefIdsIssued(nextRef - 1);
    tx.commit();
    // Filled only after the commit, so the caller never receives a spread that was not stored.
    if (writtenShares)
        *writtenShares = shares;
    return key;
}

QVector<DrawDayRow> drawReceiptDay(const QDate& date, const QString& cashName) {
    QVector<DrawDayRow> out;
    // Matches the account name as written on the voucher, letter case aside, not an account id.
    // The edit stamp is read along so that a row can be deleted without loading the receipt first.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT VoucherID, VchNo, PartyName, ChequeNo, ChequeDate, BankName, TotalAmount, "
                                      "LongNarration, PartyID, EditStamp FROM Voucher WHERE EntryDate = ? AND TransactionType = ? "
                                      "AND AccountName = ? COLLATE NOCASE ORDER BY EntryDate, VchNo, VoucherID"),
                       {isoDate(date), drawReceiptKind(), cashName});
    while (q.next())
        out.append(DrawDayRow{qint64(q.value(0).toDouble()), q.value(1).toDouble(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                              Amount::fromStored(q.value(6)), q.value(7).toString(), qint64(q.value(8).toDouble()),
                              qint64(q.value(9).toDouble())});
    return out;
}

QString drawDayTotalText(const QVector<DrawDayRow>& rows) {
    // An empty list gives a bare "0", which sets it apart from a formatted total.
    if (rows.isEmpty())
        return QStringLiteral("0");
    return format00Third(sumOf(rows, &DrawDayRow::amount).toDouble());
}

namespace {

// The rows of a stored receipt of the member: the draw numbers he pays on (receiptDrawsOf) with
// the share the receipt set against each (0 where it set none), and the numbers it paid that are
// no longer among them (won or closed since), by draw number.
QVector<DrawShare> drStoredShares(qint64 memberId, qint64 voucherId) {
    // This receipt is left out of the pending, so each row shows the state before it: dues of 500
    // and a share of 200 give pending 500 and balance 300. Counting it would take the 200 off
    // twice.
    QVector<DrawShare> rows = receiptDrawsOf(memberId, voucherId);
    const QMap<double, Amount> pending = drawPendingOf(memberId, voucherId);
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT DrawNo, DrawName, RefAmount, ON2 FROM Ref WHERE VoucherID = ? AND "
                                      "Method = 'Adjustment' ORDER BY DrawNo, rowid"),
                       {voucherId});
    while (q.next()) {
        const double drawNo = q.value(0).toDouble();
        const Amount share = Amount::fromStored(q.value(2));
        auto it = std::find_if(rows.begin(), rows.end(), [drawNo](const DrawShare& s) { return s.drawNo == drawNo; });
        if (it != rows.end()) {
            // Added rather than assigned, so several stored rows on one number come together in
            // one share.
            it->share += share;
            continue;
        }
        DrawShare s;
        s.accountId = memberId;
        s.drawNo = drawNo;
        s.drawName = q.value(1).toString();
        // The number is no longer among the listed memberships, so its monthly figure comes from
        // the stored set-off row.
        s.monthly = Amount::fromStored(q.value(3));
        s.pending = pending.value(drawNo);
        s.share = share;
        rows.append(s);
    }
    // Rows appended above stand at the end until this sort puts them in number order; rows with
    // equal numbers keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const DrawShare& a, const DrawShare& b) { return a.drawNo < b.drawNo; });
    return rows;
}

}  // namespace

QVector<DrawShare> drawReceiptSpread(qint64 memberId, Amount amount, qint64 replacedVoucherId) {
    // A stored receipt of this member saved again: the amount goes on the numbers it paid, though
    // one of them has won since and is no longer active.
    const bool sameMember =
        replacedVoucherId != 0 &&
        qint64(scalar(companyDb(), QStringLiteral("SELECT PartyID FROM Voucher WHERE VoucherID = ?"), {replacedVoucherId})
                   .toDouble()) == memberId;
    if (sameMember) {
        QVector<DrawShare> rows = drStoredShares(memberId, replacedVoucherId);
        // Only the rows with a share are copied out and spread, so the new amount does not reach
        // numbers the receipt did not pay.
        QVector<DrawShare> paid;
        for (const DrawShare& s : rows)
            if (s.share.sign() > 0)
                paid << s;
        if (!paid.isEmpty()) {
            spreadEqually(paid, amount);
            int next = 0;
            // The new shares go back by position: next advances only on rows that had a share, the
            // same rows in the same order as in paid. Stored shares of 250, 0 and 250 with a new
            // amount of 600 become 300, 0 and 300.
            for (DrawShare& s : rows)
                s.share = s.share.sign() > 0 ? paid.at(next++).share : Amount();
            return rows;
        }
    }
    // Reached for a new receipt, for a change of member, and for a stored receipt that had set off
    // nothing.
    QVector<DrawShare> rows = receiptDrawsOf(memberId, replacedVoucherId);
    spreadEqually(rows, amount);
    return rows;
}

std::optional<DrawReceiptStored> loadDrawReceipt(qint64 voucherId) {
    QSqlDatabase db = companyDb();
    const QVariantMap v = firstRow(db,
                                   QStringLiteral("SELECT VoucherID, TransactionType, EditStamp, VchNo, PurchaseBillNo, "
                                                  "EntryDate, TotalAmount, AccountName, PartyID, PartyName, BrokerName, "
                                                  "LongNarration, ChequeNo, ChequeDate, BankName FROM Voucher WHERE "
                                                  "VoucherID = ? AND TransactionType = ?"),
                                   {voucherId, drawReceiptKind()});
    // The kind is part of the query, so the key of a voucher of another type also ends here.
    if (v.isEmpty())
        return std::nullopt;
    const auto text = [&v](const char* c) { return v.value(QString::fromLatin1(c)).toString(); };
    DrawReceiptStored r;
    // The stamp goes back with a later save or delete to show which state of the receipt the
    // window was working from.
    r.stamp = VoucherStamp{voucherId, text("TransactionType"), qint64(v.value(QStringLiteral("EditStamp")).toDouble())};
    r.vchNo = v.value(QStringLiteral("VchNo")).toDouble();
    r.numberText = text("PurchaseBillNo").isEmpty() ? plainNumber(r.vchNo) : text("PurchaseBillNo");
    r.date = dateFromIso(v.value(QStringLiteral("EntryDate")));
    r.amount = Amount::fromStored(v.value(QStringLiteral("TotalAmount")));
    r.cashName = text("AccountName");
    r.memberId = qint64(v.value(QStringLiteral("PartyID")).toDouble());
    r.memberName = text("PartyName");
    r.agentName = text("BrokerName");
    r.remarks = text("LongNarration");
    r.chequeNo = text("ChequeNo");
    r.chequeDate = text("ChequeDate");
    r.bankName = text("BankName");

    // Uses the member id stored on the voucher, so the shares are found even when the account has
    // been renamed since.
    r.shares = drStoredShares(r.memberId, voucherId);
    return r;
}

// The commit stands after the loop: if one removal throws, it is not reached and the removals
// before it are not kept either.
void deleteDrawReceipts(const QVector<VoucherStamp>& loaded) {
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    for (const VoucherStamp& s : loaded)
        VoucherPosting::remove(s, true);
    tx.commit();
}

QString drawDeletedText(const QString& kind) { return kind + QStringLiteral(" Delete Sucessfully"); }
QString drawEntryDeletedText() { return QStringLiteral("Entry has been deleted sucessfully"); }
QString drawNoRecordText() { return QStringLiteral("No Record Found"); }

std::optional<QDate> drawReceiptEdgeDate(bool last) {
    // EntryDate is compared as ISO text, which sorts in date order, so MIN and MAX give the
    // earliest and latest day.
    const QVariant d = scalar(companyDb(),
                              last ? QStringLiteral("SELECT MAX(EntryDate) FROM Voucher WHERE TransactionType = ?")
                                   : QStringLiteral("SELECT MIN(EntryDate) FROM Voucher WHERE TransactionType = ?"),
                              {drawReceiptKind()});
    const QDate date = dateFromIso(d);
    // MIN and MAX over no rows still return one row holding null, so an empty result shows as a
    // null value rather than a missing row.
    if (d.isNull() || !date.isValid())
        return std::nullopt;
    return date;
}

bool drawReceiptOn(const QDate& date) {
    return scalar(companyDb(),
                  QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = ? AND EntryDate = ?"),
                  {drawReceiptKind(), isoDate(date)})
               .toLongLong() > 0;
}

}  // namespace hv
