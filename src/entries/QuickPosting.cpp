#include "entries/QuickPosting.h"

#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

namespace {

// An account of the entry as found in Account.
using QuickAccount = PostingAccount;

// The one account a pick names, or a refusal naming the box (role) it came from.
QuickAccount quickResolve(const AccountPick& pick, const QString& role) {
    return resolvePostingAccount(pick, role);
}

// A pending item as the messages name it: "EMI No. 3 (New Case, due 05-07-2024)", "EMI No. 4/1
// (Journal)" for a draw due, as the list names it.
QString quickItemText(const PendingRef& r) {
    QString text = !r.refNo && !r.drawNo ? QStringLiteral("A pending item") : QStringLiteral("EMI No. ") + r.emiText();
    QStringList about;
    if (!r.entry.isEmpty())
        about << r.entry;
    if (r.dueDate.isValid())
        about << QStringLiteral("due ") + r.dueDateText();
    if (!about.isEmpty())
        text += QStringLiteral(" (") + about.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

QString quickListAgainText() {
    return QStringLiteral(" Nothing was saved: check the pending list as it stands now and save again.");
}

}  // namespace

QString QuickPosting::noAgentText() {
    return QStringLiteral("--Select Agent--");
}

QString QuickPosting::lineNarration(int line, bool payment, bool bankMode, const QString& vchNo,
                                    const QString& narration, const QString& chequeNo, const QString& chequeDate,
                                    const QString& caseNo) {
    const QString cheque =
        QStringLiteral("Chq No. ") + chequeNo + QStringLiteral(",") + QStringLiteral("Chq Dt. ") + chequeDate;
    QString text;
    if (line == 3) {
        if (vchNo.isEmpty())
            text = narration;
        else
            text = (payment ? QStringLiteral("By Rect No. ") : QStringLiteral("To Rect No. ")) + vchNo +
                   QStringLiteral(";") + narration;
    } else if (bankMode) {
        if (chequeNo.isEmpty())
            text = narration;
        else {
            // The cash or bank line of a payment names the cheque alone.
            text = line == 2 && payment ? cheque
                                        : QStringLiteral("To Rect No. ") + vchNo + QStringLiteral(",") + cheque;
            if (!narration.isEmpty())
                text += QStringLiteral(",") + narration;
        }
    } else {
        text = vchNo.isEmpty() ? narration : QStringLiteral("To Rect No. ") + vchNo + QStringLiteral(";") + narration;
    }
    if (!caseNo.isEmpty())
        text += QLatin1String(kLineCaseNumberMark) + caseNo;
    return text;
}

void QuickPosting::checkPendingList(const QVector<PendingRef>& refs, qint64 partyId, const QString& partyName,
                                    qint64 excludeVoucherId) {
    QSqlDatabase db = companyDb();
    for (const PendingRef& r : refs) {
        if (r.adjusted.sign() <= 0)
            continue;
        const QVariantMap item = firstRow(db,
                                          QStringLiteral("SELECT AccountID, RefAmount FROM Ref WHERE RefID = ? "
                                                         "AND Method = 'New Ref' ORDER BY rowid LIMIT 1"),
                                          {r.refId});
        if (item.isEmpty())
            throw PendingListChanged(quickItemText(r) +
                                     QStringLiteral(" is no longer stored: its entry was changed or deleted after "
                                                    "the pending list was shown.") +
                                     quickListAgainText());
        if (item.value(QStringLiteral("AccountID")).toLongLong() != partyId)
            throw PendingListChanged(quickItemText(r) + QStringLiteral(" belongs to another party than ") + partyName +
                                     QLatin1Char('.') + quickListAgainText());
        const Amount now = QuickEntry::GetRefPending(
            r.refId, Amount::fromStored(item.value(QStringLiteral("RefAmount"))), excludeVoucherId);
        if (now != r.pending)
            throw PendingListChanged(quickItemText(r) + QStringLiteral(" was pending ") + r.pending.format00() +
                                     QStringLiteral(" when the list was shown and is pending ") + now.format00() +
                                     QStringLiteral(" now.") + quickListAgainText());
    }
}

void QuickPosting::checkSpread(const QVector<PendingRef>& refs, Amount amount) {
    // A negative set-off writes no row: the rows written would set off more than the amount.
    for (const PendingRef& r : refs)
        if (r.adjusted.sign() < 0)
            throw SpreadRefused(negativeAmountRefusal(QStringLiteral("Adj. Amt."), r.adjusted.plain()));
    if (const std::optional<QString> refusal = QuickEntry::continueRefusal(refs, amount))
        throw SpreadRefused(*refusal);
}

PostingRows QuickPosting::rowsOf(const QuickVoucher& e, const QuickAccounts& a, bool withRefs,
                                 const std::function<qint64(qint64)>& itemVoucherOf) {
    const bool payment = QuickEntry::isPayment(e.kind);
    const bool bankMode = QuickEntry::isBankGroup(a.mode.groupId);
    const qint64 amountPaise = e.amount.paise();
    const qint64 penaltyPaise = e.penalty.paise();
    const QString& R = e.vchNo;
    const QString& N = e.narration;
    const QString& C = e.chequeNo;
    const QString& D = e.chequeDate;
    const QString& K = e.caseNo;

    PostingRows rows;
    rows.replaceRefs = true;
    VoucherHead& h = rows.head;
    h.voucherId = e.voucherId;
    h.loaded = e.loaded;
    h.transactionType = e.kind;
    h.vchNo = Val(R);
    h.entryDate = e.entryDate;
    h.billNo = R;
    h.penalty = Amount::fromPaise(penaltyPaise);
    h.totalAmount = Amount::fromPaise(amountPaise);
    h.account = VoucherAccount{a.mode.id, a.mode.name};
    h.party = VoucherAccount{a.party.id, a.party.name};
    h.basicAmount = Amount::fromPaise(amountPaise + penaltyPaise);
    h.longNarration = N;
    h.chequeNo = C;
    h.chequeDate = D;
    h.bankName = e.bankName;
    h.tagNo = K;
    h.tagId = e.tagId;
    if (a.agent)
        h.broker = VoucherAccount{a.agent->id, a.agent->name};

    const auto ledgerLine = [&](int line, const PostingAccount& account, qint64 paise, bool debit,
                                const QString& otherSide) {
        // Each line continues the stored line of its place in the entry: the party's, the cash or
        // bank account's, the penalty's.
        static const char* const roles[] = {"party", "cash-bank", "penalty"};
        VoucherLine l;
        l.role = QString::fromLatin1(roles[line - 1]);
        l.accountId = account.id;
        l.accountName = account.name;
        l.debit = debit;
        l.amount = Amount::fromPaise(paise);
        l.narration = lineNarration(line, payment, bankMode, R, N, C, D, K);
        l.shortNarration = N;
        l.chequeNo = C;
        l.chequeDate = D;
        l.bankName = e.bankName;
        l.receiptNo = R;
        l.otherSide = otherSide;
        if (!N.isEmpty())
            l.remark = N;
        rows.lines.append(l);
    };
    // A receipt credits the party and the penalty account and debits the cash or bank account with
    // both; a payment the reverse.
    ledgerLine(1, a.party, amountPaise, payment, a.mode.name);
    ledgerLine(2, a.mode, amountPaise + penaltyPaise, !payment, a.party.name);
    if (a.penalty)
        ledgerLine(3, *a.penalty, penaltyPaise, payment, a.party.name);

    if (withRefs) {
        for (const PendingRef& r : e.refs) {
            if (r.adjusted.sign() <= 0)
                continue;
            VoucherRef ref;
            ref.refId = r.refId;
            ref.refNo = r.refNo.value_or(0);
            ref.accountId = a.party.id;
            ref.accountName = a.party.name;
            ref.method = QStringLiteral("Adjustment");
            ref.amount = r.adjusted;
            ref.debit = e.kind == QLatin1String(kQuickPayment);
            ref.dueDate = r.dueDate;
            ref.whole = ref.amount;
            ref.before = r.pending;
            ref.after = r.balance();
            ref.itemVoucherId = itemVoucherOf(r.refId);
            rows.refs.append(ref);
        }
    }

    return rows;
}

QuickPosted QuickPosting::GetSaveRecord(const QuickVoucher& e) {
    QSqlDatabase db = companyDb();
    // What the entry sets off against is read and written in one transaction, so that no other
    // save comes between the check of the pending list and the rows written from it.
    Transaction tx(db);

    // Every account is settled before anything is written.
    if (e.amount.sign() < 0)
        throw PostingRefused(QuickEntry::negativeAmountText());
    if (e.penalty.sign() < 0)
        throw PostingRefused(QuickEntry::negativePenaltyText());
    const QuickAccount mode = quickResolve(e.paymentMode, QStringLiteral("Payment Mode"));
    const QuickAccount party = quickResolve(e.party, QStringLiteral("Account Name"));
    std::optional<QuickAccount> agent;
    const QString agentName = e.agent.trimmed();
    if (e.agentSwitch && !agentName.isEmpty() && e.agent != noAgentText())
        agent = quickResolve(AccountPick{0, agentName}, QStringLiteral("Agent Name"));
    std::optional<QuickAccount> penaltyAccount;
    if (e.penalty.paise() > 0) {
        penaltyAccount = postingAccountById(kPenaltyAccountId);
        if (!penaltyAccount)
            throw PostingRefused(
                QStringLiteral("The penalty account (%1) does not exist: the penalty cannot be posted.")
                    .arg(kPenaltyAccountId));
    }
    const bool bankMode = QuickEntry::isBankGroup(mode.groupId);

    // The party's refs other than this voucher's own set-off rows, which the replace deletes.
    const bool hasRefs =
        scalar(db,
               QStringLiteral("SELECT 1 FROM Ref WHERE AccountID = ? "
                              "AND (? = 0 OR VoucherID IS NULL OR VoucherID <> ?) LIMIT 1"),
               {party.id, e.voucherId, e.voucherId})
            .isValid();
    if (hasRefs && !e.refs.isEmpty()) {
        // A replace of a voucher changed elsewhere since it was loaded is refused as such (the
        // writer checks it again), before its list is checked against what is stored.
        if (e.voucherId != 0)
            VoucherPosting::checkLoaded(e.loaded);
        checkPendingList(e.refs, party.id, party.name, e.voucherId);
        checkSpread(e.refs, e.amount);
    }

    const PostingRows rows = rowsOf(e, QuickAccounts{mode, party, agent, penaltyAccount}, hasRefs, [&db](qint64 refId) {
        const QVariantMap item = firstRow(db,
                                          QStringLiteral("SELECT VoucherID FROM Ref WHERE RefID = ? "
                                                         "AND Method = 'New Ref' ORDER BY rowid LIMIT 1"),
                                          {refId});
        return item.isEmpty() ? qint64(0) : item.value(QStringLiteral("VoucherID")).toLongLong();
    });

    QuickPosted posted;
    posted.saveAction = e.voucherId != 0 ? QStringLiteral("Modify") : QStringLiteral("New");
    posted.voucherId = VoucherPosting::post(rows);
    posted.partyName = party.name;
    posted.bankMode = bankMode;
    tx.commit();
    return posted;
}

}  // namespace hv
