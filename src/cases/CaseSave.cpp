/*
 * Checks, posts, updates and deletes the voucher of a loan case together with its instalments,
 * ledger lines and attachments. The save first tests the entered values, then, inside one
 * transaction, settles the account names, builds the head, schedule and lines in memory, compares
 * an update with what is stored, and writes last. The delete follows the same pattern: the loaded
 * stamp, then receipts, then the removal and a log row. Refusals leave as exceptions: CaseRefused
 * carries a message with the box to focus, PostingRefused carries text alone. Receipts point at
 * instalments by RefID, and much of the care taken with updates follows from that.
 */
#include "cases/CaseSave.h"

#include "entries/CaseByNumber.h"
#include "platform/Clock.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "cases/CaseLists.h"
#include "cases/CaseSchedule.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTime>

namespace hv {

namespace {

// The agent list's entry for no choice. The save compares the agent's text with it exactly, so the
// two wordings must stay the same.
const QString kCsNoAgent = QStringLiteral("--Select Agent--");
// Marks the case's own instalment rows in Ref; the rows that set a receipt off against them carry
// "Adjustment" and the same RefID.
const QString kCsNewRef = QStringLiteral("New Ref");

// The payouts that give a line: those above 0.
Amount csPaidOut(const CaseValues& v) {
    Amount sum;
    // Skips negative payouts, which check has already refused by the time it calls this, so the
    // sum there is that of all five boxes.
    for (Amount a : {v.cash, v.card1, v.card2, v.eWallet, v.cheque})
        if (a.sign() > 0)
            sum += a;
    return sum;
}

// ---- accounts ----

using CsAccount = CaseAccount;

// The one account a box names: with an id, that account, which must carry the name (letter
// case ignored); without, the one account of that whole name.
CsAccount csResolve(const AccountPick& pick, const QString& role) {
    return resolvePostingAccount(pick, role);
}

// A fixed account of the case, which the company's accounts must hold.
CsAccount csFixed(qint64 id, const QString& role) {
    const std::optional<CsAccount> a = postingAccountById(id);
    if (!a)
        throw PostingRefused(
            QStringLiteral("The %1 account (%2) does not exist: the case cannot be posted.").arg(role).arg(id));
    return *a;
}

// The instalments must add up to the case total, to the paisa: the customer's debit and the dues
// are the same amount.
std::optional<CaseCheck> csScheduleTotal(const CaseValues& v, const QVector<Amount>& amounts) {
    const std::optional<QString> text =
        scheduleTotalRefusal(amounts, v.finance, v.interest, v.fileCharge, v.chargesType);
    if (!text)
        return std::nullopt;
    return CaseCheck{*text, QString(), MsgIcon::Exclamation, CaseField::Grid, false};
}

QVector<Amount> csInstalmentAmounts(const CaseValues& v) {
    QVector<Amount> amounts;
    for (const CaseInstalment& row : v.instalments)
        amounts.append(row.amount);
    return amounts;
}

// An update's schedule adds up to the case total, unless the stored case already held both as
// they are now (throws CaseRefused).
void csCheckUpdatedScheduleTotal(const QSqlDatabase& db, qint64 key, const CaseValues& v) {
    // The total is tested first because that needs no read; the stored case is only consulted when
    // the new schedule does not add up.
    const QVector<Amount> amounts = csInstalmentAmounts(v);
    const std::optional<CaseCheck> c = csScheduleTotal(v, amounts);
    if (!c)
        return;
    // Lets a stored case whose schedule does not add up still be updated in its other details, as
    // long as neither its total nor an instalment amount changes. The last argument selects the
    // amount column of a new case.
    if (CaseSave::storedScheduleUnchanged(db, key, caseTotal(v.finance, v.interest, v.fileCharge, v.chargesType),
                                          amounts, false))
        return;
    throw CaseRefused(*c);
}

// One line of a set-off refusal per receipt: its kind, number and date.
QString csReceiptText(const QVariantMap& r, qint64 voucherId) {
    // An empty row means that the adjustment's voucher was not found; its key is then all that can
    // be named.
    if (r.isEmpty())
        return QStringLiteral("voucher %1").arg(voucherId);
    return QStringLiteral("%1 No. %2 dated %3")
        .arg(r.value(QStringLiteral("TransactionType")).toString(),
             plainNumber(r.value(QStringLiteral("VchNo")).toDouble()),
             formatDate(dateFromIso(r.value(QStringLiteral("EntryDate")))));
}

}  // namespace

// ---- the tests ----

QString CaseSave::payoutAccountText() {
    return QStringLiteral("No Account has been Selected against Card Payment\r\n"
                          "Select Your Bank Account in which card Payment will be deposited");
}

QString CaseSave::payoutTotalText(Amount payouts, Amount finance) {
    return QStringLiteral("The payouts (Cash, Card 1, Card 2, eWallet and Cheque) add up to %1, but the Finance "
                          "Amount is %2.\r\nSplit the whole finance amount over the payouts: the case's debits and "
                          "credits must be equal.")
        .arg(payouts.format00(), finance.format00());
}

// The tests run in this order and the first failure is the one shown. A customer of blanks only
// counts as missing.
std::optional<CaseCheck> CaseSave::checkHead(const QString& customer, bool hasSchedule, const QString& loanType) {
    if (customer.trimmed().isEmpty())
        return CaseCheck{QStringLiteral("Select CustomerName From List"), QStringLiteral(""), MsgIcon::Information,
                         CaseField::Account, false};
    if (!hasSchedule)
        return CaseCheck{QStringLiteral("Generate EMI Chart"), QStringLiteral(""), MsgIcon::Information,
                         CaseField::None, false};
    if (loanType.isEmpty())
        return CaseCheck{QStringLiteral("Select Loan Type"), QStringLiteral(""), MsgIcon::Information,
                         CaseField::LoanMaster, false};
    return std::nullopt;
}

// An account is needed only for an amount above 0, so an empty box beside a payout of 0 passes.
// The closing true marks the refusal as one about a payment box, the flag amountCheck takes as its
// payment argument.
std::optional<CaseCheck> CaseSave::checkPayoutAccount(Amount amount, const QString& account, CaseField focus) {
    if (amount.sign() > 0 && account.isEmpty())
        return CaseCheck{payoutAccountText(), QString(), MsgIcon::Information, focus, true};
    return std::nullopt;
}

CaseCheck CaseSave::noKeyCheck(const QString& shown) {
    return CaseCheck{QStringLiteral("The case to update has no stored key (\"%1\"). Open it again from the case "
                                    "book.")
                         .arg(shown),
                     QString(), MsgIcon::Exclamation, CaseField::None, false};
}

QString CaseSave::noCaseNoText() {
    return QStringLiteral("Case No.: enter the number the case is filed under; a case is found by it. Nothing was "
                          "saved.");
}

CaseCheck CaseSave::noCaseNoCheck() {
    return CaseCheck{noCaseNoText(), QString(), MsgIcon::Exclamation, CaseField::CaseNo, false};
}

CaseCheck CaseSave::amountCheck(const QString& caption, const QString& text, CaseField focus, bool payment) {
    return CaseCheck{amountRefusal(caption, text), QString(), MsgIcon::Exclamation, focus, payment};
}

// The text is quoted without its outer blanks, and the upper limit shown is kMaxInstalments
// itself, so the message follows a change of that constant.
CaseCheck CaseSave::countCheck(const QString& caption, const QString& text, CaseField focus) {
    return CaseCheck{QStringLiteral("%1: \"%2\" is not a whole number from 0 to %3.")
                         .arg(caption, text.trimmed())
                         .arg(kMaxInstalments),
                     QString(), MsgIcon::Exclamation, focus, false};
}

CaseCheck CaseSave::negativeFinanceCheck(const QString& typed) {
    return CaseCheck{negativeFinanceText(typed), QString(), MsgIcon::Exclamation, CaseField::FinanceAmt, false};
}

CaseCheck CaseSave::dueDateCheck(const QString& no, const QString& typed) {
    return CaseCheck{QStringLiteral("Due Dt. of Installment No. %1: \"%2\" is not a date (dd-MM-yyyy).").arg(no, typed),
                     QString(), MsgIcon::Exclamation, CaseField::Grid, false};
}

// Returns the first failure or nothing. The order counts: signs are tested before the payouts are
// summed, and the schedule is known not to be empty before its dates and total are looked at.
// Tests that need the stored case are left to save.
std::optional<CaseCheck> CaseSave::check(const CaseValues& v) {
    if (v.caseNo.trimmed().isEmpty())
        return noCaseNoCheck();
    if (auto c = checkHead(v.customer.name, !v.instalments.isEmpty(), v.loanType))
        return c;
    // Pairs each payout with the account box it depends on and the control to focus. Cash is
    // absent because it goes to a fixed account. The pointers refer into v and are used only
    // within this call.
    const std::pair<Amount, std::pair<const QString*, CaseField>> payouts[] = {
        {v.card1, {&v.cardAccount1, CaseField::CardAmt}},
        {v.card2, {&v.cardAccount2, CaseField::CardAmt2}},
        {v.eWallet, {&v.eWalletAccount, CaseField::eWalletAccount}},
        {v.cheque, {&v.bankAccount, CaseField::BankAccount}},
    };
    for (const auto& [amount, account] : payouts)
        if (auto c = checkPayoutAccount(amount, *account.first, account.second))
            return c;
    // The save uses key 0 for a new case, so an update without a key must stop here or it would be
    // taken for one.
    if (v.update && v.voucherId == 0)
        return noKeyCheck(QString());
    if (v.finance.sign() < 0)
        return negativeFinanceCheck(v.finance.plain());
    // A payout is money paid out: a negative one would be left out of the lines.
    const std::pair<Amount, std::pair<const char*, CaseField>> paidOut[] = {
        {v.cash, {"Cash Amt.", CaseField::CashAmt}},        {v.card1, {"Card Amt. 1", CaseField::CardAmt}},
        {v.card2, {"Card Amt. 2", CaseField::CardAmt2}},    {v.eWallet, {"eWallet Amt", CaseField::eWalletAmt}},
        {v.cheque, {"Cheque Amt", CaseField::ChequeAmt}},
    };
    // Only the sign is tested, so a payout of 0 is fine and simply gives no line later.
    for (const auto& [amount, box] : paidOut)
        if (amount.sign() < 0)
            return CaseCheck{negativeAmountRefusal(QString::fromLatin1(box.first), amount.plain()), QString(),
                             MsgIcon::Exclamation, box.second, true};
    for (const CaseInstalment& row : v.instalments)
        if (!row.due.isValid())
            return dueDateCheck(plainNumber(row.no), QString());
    // A new case's schedule adds up to its total; an update's is tested by the save, which knows
    // the stored case.
    if (!v.update)
        if (auto c = csScheduleTotal(v, csInstalmentAmounts(v)))
            return c;
    // The payouts take the whole finance amount, or the case's lines would not balance.
    const Amount paid = csPaidOut(v);
    // Exact equality both ways: for a finance amount of 50,000, cash 30,000 and a cheque of 15,000
    // make 45,000 and are refused, and so is a split that adds up to 51,000.
    if (paid != v.finance)
        return CaseCheck{payoutTotalText(paid, v.finance), QStringLiteral(""), MsgIcon::Exclamation,
                         CaseField::CashAmt, true};
    return std::nullopt;
}

// ---- the save ----

CaseSaved CaseSave::save(const CaseValues& v) {
    // Runs whatever the window has tested before, so that values refused by check stop the save
    // before the transaction opens.
    if (std::optional<CaseCheck> c = check(v))
        throw CaseRefused(*c);

    QSqlDatabase db = companyDb();
    // Opened before the stored rows are read, so that the comparisons and the write belong to one
    // unit. An exception on the way leaves the function before the commit at its end.
    Transaction tx(db);

    // A case never takes the number of a case carried into this year that is still open: that
    // case is received and found here by its number.
    if (const QString held = carriedCaseNumberRefusal(v.caseNo, v.update ? v.voucherId : 0); !held.isEmpty())
        throw CaseRefused(CaseCheck{held, QString(), MsgIcon::Exclamation, CaseField::None, false});

    // The stored case an update replaces, and the RefIDs of its instalments.
    const qint64 key = v.update ? v.voucherId : 0;
    // Empty-handed new cases pass key 0. For an update, these ids tell build which instalments the
    // stored case already owns, and the loaded stamp goes along with the key and kind.
    const QSet<qint64> storedRefIds = CaseVoucher::storedRefIds(db, v.update, key, v.tranType, v.loaded);

    // Every name settled before anything is written.
    const CsAccount customer = resolveCustomer(v.customer);
    // This account goes into the voucher head and serves as the counter account of the customer's
    // line; the money itself leaves through the payout accounts.
    const CsAccount paying = csResolve(v.paying, QStringLiteral("Paying Account"));
    const std::optional<CaseLoanType> loanType = CaseLists::findLoanType(v.loanType);
    if (!loanType)
        throw PostingRefused(QStringLiteral("Loan Type: \"%1\" is not a loan type.").arg(v.loanType));
    std::optional<CsAccount> agent;
    // A blank text and the list's placeholder both mean no agent. Other text must name an account,
    // and with id 0 it is resolved by name alone.
    if (!v.agent.trimmed().isEmpty() && v.agent != kCsNoAgent)
        agent = csResolve(AccountPick{0, v.agent}, QStringLiteral("Agent Name"));
    // The name is a reference into v, so these entries must not outlive the call.
    struct PayoutName {
        const QString& name;
        const char* role;
        std::optional<CsAccount> account;
    };
    // The order is fixed: the id pointers further down and the payout lines pick these entries by
    // index, 0 for card 1 up to 3 for the bank. A new entry in the middle would send money to the
    // wrong account.
    PayoutName payoutNames[] = {
        {v.cardAccount1, "Card Account 1", std::nullopt},
        {v.cardAccount2, "Card Account 2", std::nullopt},
        {v.eWalletAccount, "eWallet Account", std::nullopt},
        {v.bankAccount, "Bank Account", std::nullopt},
    };
    // A name is resolved even when its amount is 0, so a wrong account name refuses the save
    // without a payout against it.
    for (PayoutName& p : payoutNames)
        if (!p.name.isEmpty())
            p.account = csResolve(AccountPick{0, p.name}, QString::fromLatin1(p.role));
    // Charges of 500 typed as "Paid" give a credit of 500 to file charges and a debit of 500 to
    // cash; as "Adjustment" they give the credit alone; with another type they give no line. The
    // type is compared letter for letter.
    const bool chargesPosted = v.fileCharge.sign() > 0 && (v.chargesType == QLatin1String("Paid") ||
                                                             v.chargesType == QLatin1String("Adjustment"));
    const bool chargesPaid = chargesPosted && v.chargesType == QLatin1String("Paid");
    // Needed for each case, one without interest too, because the interest line is always built.
    const CsAccount interestAccount = csFixed(kInterestAccountId, QStringLiteral("interest"));
    std::optional<CsAccount> chargesAccount, cashAccount;
    if (chargesPosted)
        chargesAccount = csFixed(kFileChargesAccountId, QStringLiteral("file charges"));
    // Cash is needed on two separate grounds, charges received in cash or a cash payout, and is
    // looked up only when one of them applies.
    if (chargesPaid || v.cash.sign() > 0)
        cashAccount = csFixed(kCashAccountId, QStringLiteral("cash"));

    const QString nameNarration =
        QStringLiteral("Case No. ") + v.caseNo + QStringLiteral("; Name : ") + customer.name;

    // ---- the head and one "New Ref" row per instalment ----
    CaseVoucherInput in =
        sharedCaseInput(v, v.tranType, key, customer, agent, VoucherAccount{loanType->id, loanType->name});
    // Filled on top of what sharedCaseInput has set. The interest and charges that the ledger
    // lines read from these terms are not assigned here, so they must come from that call.
    VoucherCaseTerms& t = in.terms;
    t.restEmi = v.restEmi;
    t.schemeFields = v.schemeFields;
    t.relation = v.relation;
    t.guarantorFather = v.gFatherName;
    t.fromDate = v.startOn;
    t.toDate = v.caseEnd;
    t.graceDays = v.graceDays;
    t.fine = v.fine;
    t.fineType = v.fineType;
    t.photos = v.photos;
    // The refId travels with each row because receipts find their instalment by it; a row that
    // lost it would count as removed when set-off instalments are compared.
    for (const CaseInstalment& row : v.instalments)
        in.instalments.append(
            CaseVoucherInstalment{row.refId, row.no, row.amount, row.due, row.chqNo, std::nullopt, std::nullopt});
    CaseVoucherRows built = CaseVoucher::build(in, storedRefIds);
    // A reference into built, which has to stay alive until the write. Within this function the
    // name also hides the rows() query helper from here on.
    PostingRows& rows = built.rows;
    VoucherHead& h = rows.head;
    h.account = VoucherAccount{paying.id, paying.name};
    VoucherPayouts payouts;
    payouts.cash = v.cash;
    payouts.card1 = v.card1;
    payouts.card2 = v.card2;
    payouts.eWallet = v.eWallet;
    payouts.cheque = v.cheque;
    // Points at the id fields in the same order as payoutNames. A payout without a named account
    // keeps an empty id.
    std::optional<qint64>* payoutIds[] = {&payouts.card1AccountId, &payouts.card2AccountId, &payouts.eWalletAccountId,
                                          &payouts.bankAccountId};
    for (size_t i = 0; i < 4; ++i)
        if (payoutNames[i].account)
            *payoutIds[i] = payoutNames[i].account->id;
    // Copied only now, after the ids were filled in through the pointers above; an earlier copy
    // would lack them.
    h.payouts = payouts;
    h.chequeNo = v.chequeNo;
    h.chequeDate = isoDate(v.chequeDate);
    h.bankName = v.bankName;

    // ---- the case's own lines: customer, interest, file charges ----
    // Each line continues the stored line of its role: the customer's, the interest's, the file
    // charges' and their cash, each payout by its mode.
    rows.lines.append(CaseVoucher::line(customer, caseTotal(v.finance, v.interest, v.fileCharge, v.chargesType),
                                        true, QStringLiteral("Case No. ") + v.caseNo, paying.name, "customer"));
    // Balances the customer's debit together with the payouts: finance 10,000 and interest 2,000
    // without charges give a debit of 12,000 against credits of 2,000 here and 10,000 in payouts.
    rows.lines.append(CaseVoucher::line(interestAccount, t.interest, false, nameNarration, customer.name, "interest"));
    if (chargesAccount)
        rows.lines.append(CaseVoucher::line(*chargesAccount, t.charges, false, nameNarration, customer.name, "charges"));
    // The debit that offsets the charges credit just above, so charges paid in cash cancel out
    // between these two lines.
    if (chargesPaid)
        rows.lines.append(
            CaseVoucher::line(*cashAccount, t.charges, true, nameNarration, customer.name, "charges paid"));

    // ---- the payout lines ----
    const QString financeText = v.finance.plain();
    // Appended to the eWallet and cheque narrations only; the leading blank separates it from the
    // reference written before it.
    const QString billText =
        QStringLiteral(" Bill No. = ") + v.caseNo + QStringLiteral(" Value: ") + financeText + QStringLiteral(", ") +
        customer.name;
    // The cheque number of the case is the bank payout's own: a card, an eWallet or cash names no
    // cheque, and their lines carry none.
    auto payout = [&](const char* mode, const CsAccount& a, Amount amount, const QString& narration, bool cash,
                      const QString& chequeNo = QString()) {
        // Payouts of 0 end here, which is what makes the blank accounts passed below harmless:
        // check demands an account for each positive card, eWallet or cheque amount, and the cash
        // account was looked up for positive cash.
        if (amount.sign() <= 0)
            return;
        // Payouts are credits, hence the false. The mode text is the line's role, by which an
        // update finds the stored line to continue, so changing it would break that link.
        VoucherLine l = CaseVoucher::line(a, amount, false, narration, customer.name, mode);
        l.subType = QStringLiteral("Quick");
        l.shortNarration = narration;
        if (cash)
            l.balanceMark = 0;
        if (!chequeNo.trimmed().isEmpty())
            l.chequeNo = chequeNo.trimmed();
        rows.lines.append(l);
    };
    payout("cash", cashAccount.value_or(CsAccount{}), payouts.cash, nameNarration, true);
    payout("card 1", payoutNames[0].account.value_or(CsAccount{}), payouts.card1, nameNarration, false);
    payout("card 2", payoutNames[1].account.value_or(CsAccount{}), payouts.card2, nameNarration, false);
    payout("eWallet", payoutNames[2].account.value_or(CsAccount{}), payouts.eWallet, v.eWalletRef + billText, false);
    payout("cheque", payoutNames[3].account.value_or(CsAccount{}), payouts.cheque,
           v.chequeNo + QStringLiteral(" ") + v.bankName + QStringLiteral(" ") + formatDateShort(v.chequeDate) +
               v.bankRef + billText,
           false, v.chequeNo);

    // ---- an update keeps its schedule in step with its total and what receipts stand on ----
    if (v.update) {
        // Both tests compare with the rows still stored, so they have to run before the write
        // replaces them.
        csCheckUpdatedScheduleTotal(db, key, v);
        checkSetOffInstalments(db, key, customer, built.written);
    }

    // ---- write: the case's own attachment rows go and come with it ----
    CaseSaved saved;
    saved.customerId = customer.id;
    saved.refIds = built.refIds;
    saved.voucherId = CaseVoucher::write(db, rows);
    // Needs the voucher's key, which for a new case exists only after the write. An attachment
    // without a title is not stored.
    for (const CaseAttachment& a : v.attachments) {
        if (a.title.isEmpty())
            continue;
        // ON5 = 0 is what reopening and deleting a case select on; with another value the row
        // would neither be shown with the case nor removed with it.
        insertRow(db, QStringLiteral("Barcode"),
                  {{QStringLiteral("ItemId"), saved.voucherId},
                   {QStringLiteral("OT1"), a.title},
                   {QStringLiteral("ON1"), a.position},
                   {QStringLiteral("OM1"), a.path},
                   {QStringLiteral("ON5"), 0}});
    }
    tx.commit();
    return saved;
}

// ---- what an update must keep ----

void CaseSave::checkSetOffInstalments(const QSqlDatabase& db, qint64 key, const CaseAccount& customer,
                                      const QVector<CaseInstalmentKept>& written) {
    // The stored instalments that receipts are set off against.
    const QVector<QVariantMap> held =
        rows(db,
             QStringLiteral("SELECT n.RefID, n.RefNo, n.RefAmount, n.AccountID, n.AccountName FROM Ref n "
                            "WHERE n.VoucherID = ? AND n.Method = ? AND EXISTS "
                            "(SELECT 1 FROM Ref a WHERE a.RefID = n.RefID AND a.Method = 'Adjustment') "
                            "ORDER BY n.RefNo, n.rowid"),
             {key, kCsNewRef});
    // With no receipt against an instalment, the update may change customer, amounts and rows
    // freely.
    if (held.isEmpty())
        return;
    // Keyed by RefID and not by instalment number, so an instalment may be renumbered as long as
    // its id, amount and customer stay.
    QHash<qint64, Amount> writtenAmounts;
    for (const CaseInstalmentKept& w : written)
        writtenAmounts.insert(w.refId, Amount::fromPaise(w.amountPaise));

    QStringList removed, changes;
    QString movedFrom;
    QVector<qint64> offending;
    for (const QVariantMap& r : held) {
        const qint64 refId = qint64(r.value(QStringLiteral("RefID")).toDouble());
        const QString no = plainNumber(r.value(QStringLiteral("RefNo")).toDouble());
        const Amount stored = Amount::fromStored(r.value(QStringLiteral("RefAmount")));
        bool wrong = false;
        // A held instalment stored at 1,500.00 is listed as removed if its id is not written
        // again, and as a change if it would be written at 1,600.00.
        if (!writtenAmounts.contains(refId)) {
            removed << no;
            wrong = true;
        } else if (writtenAmounts.value(refId) != stored) {
            changes << QStringLiteral("Installment No. %1 would change from %2 to %3.")
                           .arg(no, stored.format00(), writtenAmounts.value(refId).format00());
            wrong = true;
        }
        // Tested apart from the amount, so one instalment can fail on both counts; it still enters
        // the offending list once. Only the first former customer name is kept for the message.
        if (qint64(r.value(QStringLiteral("AccountID")).toDouble()) != customer.id) {
            if (movedFrom.isEmpty())
                movedFrom = r.value(QStringLiteral("AccountName")).toString();
            wrong = true;
        }
        if (wrong)
            offending.append(refId);
    }
    if (offending.isEmpty())
        return;

    // The receipts behind those instalments, oldest first.
    QMap<QPair<QString, qint64>, QString> receipts;
    // The map key is the receipt's ISO date followed by its voucher id. That sorts by date, and a
    // receipt covering instalments 3 and 4 is listed once although it is found twice.
    for (qint64 refId : offending) {
        QSqlQuery q = exec(db,
                           QStringLiteral("SELECT DISTINCT a.VoucherID, v.TransactionType, v.VchNo, v.EntryDate FROM Ref a "
                                          "LEFT JOIN Voucher v ON v.VoucherID = a.VoucherID "
                                          "WHERE a.RefID = ? AND a.Method = 'Adjustment'"),
                           {refId});
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            QVariantMap r;
            // The LEFT JOIN keeps adjustments whose voucher is missing; the row then stays empty
            // and the text falls back to the key.
            if (!q.value(1).isNull())
                r = {{QStringLiteral("TransactionType"), q.value(1)},
                     {QStringLiteral("VchNo"), q.value(2)},
                     {QStringLiteral("EntryDate"), q.value(3)}};
            receipts.insert({isoDate(dateFromIso(q.value(3))), id}, csReceiptText(r, id));
        }
    }

    QStringList lines;
    lines << QStringLiteral("This case cannot be updated: receipts are set off against its installments (%1).")
                 .arg(QStringList(receipts.values()).join(QStringLiteral("; ")));
    if (!movedFrom.isEmpty())
        lines << QStringLiteral("The customer would change from %1 to %2.").arg(movedFrom, customer.name);
    if (!removed.isEmpty())
        lines << QStringLiteral("Installment No. %1 would be removed.").arg(removed.join(QStringLiteral(", ")));
    // Keeps the message box readable: with 8 changed amounts, five are spelled out and the next
    // line says that 3 more would change.
    const int shown = 5;
    lines << changes.mid(0, shown);
    if (changes.size() > shown)
        lines << QStringLiteral("... and %1 more installments would change.").arg(changes.size() - shown);
    lines << QStringLiteral("An installment with receipts set off against it keeps its customer and its amount and "
                            "cannot be removed. Open the case again to see it as it is stored now.");
    throw PostingRefused(lines.join(QStringLiteral("\r\n")));
}

bool CaseSave::storedScheduleUnchanged(const QSqlDatabase& db, qint64 key, Amount total,
                                       const QVector<Amount>& amounts, bool oldCase) {
    const std::optional<StoredVoucherHead> head = voucherHeadByKey(key);
    // A case that cannot be found counts as changed, so the caller goes on to refuse the schedule.
    if (!head)
        return false;
    // The total is worked out from the stored head with the same function the caller used for the
    // new one, so the charges type weighs in on both sides alike.
    const Amount stored = caseTotal(head->financeAmt, head->interestAmt, head->charges, head->invoiceTypeName);
    if (stored != total)
        return false;
    // The amount column is one of two fixed names, never typed text.
    const QString column = oldCase ? QStringLiteral("ON1") : QStringLiteral("RefAmount");
    // Amounts are compared position by position, so the caller must pass them in instalment order;
    // the same amounts in another order count as a change.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT %1 FROM Ref WHERE VoucherID = ? AND Method = ? ORDER BY RefNo, rowid")
                           .arg(column),
                       {key, kCsNewRef});
    qsizetype i = 0;
    while (q.next()) {
        // Stops at the first difference, and also when more rows are stored than were passed.
        if (i >= amounts.size() || Amount::fromStored(q.value(0).toDouble()) != amounts.at(i))
            return false;
        ++i;
    }
    // Catches the opposite case: 10 stored rows against 12 amounts run through the loop without a
    // difference but end with i at 10.
    return i == amounts.size();
}

void CaseSave::checkLoaded(qint64 key, const QString& kind, const VoucherStamp& loaded) {
    // The stamp must belong to this very key and kind before it is compared with the database;
    // otherwise the stamp of another voucher could vouch for this one.
    if (key == 0 || loaded.voucherId != key || loaded.kind.compare(kind, Qt::CaseInsensitive) != 0)
        throw PostingRefused(VoucherPosting::staleText());
    VoucherPosting::checkLoaded(loaded);
}

CaseAccount CaseSave::resolveAccount(const AccountPick& pick, const QString& role) {
    return csResolve(pick, role);
}

CaseAccount CaseSave::resolveCustomer(const AccountPick& pick) {
    const QString role = QStringLiteral("Customer Name");
    const CaseAccount customer = csResolve(pick, role);
    // The account exists and its name matches, yet one in a cash or bank group is refused as
    // customer, with the focus sent back to the customer box.
    if (CaseLists::isCashOrBankGroup(customer.groupId))
        throw CaseRefused(CaseCheck{CaseLists::cashOrBankCustomerText(role, customer.name), QStringLiteral(""),
                                    MsgIcon::Exclamation, CaseField::Account, false});
    return customer;
}

std::optional<CaseAccount> CaseSave::accountById(qint64 id) {
    return postingAccountById(id);
}

// Tells two cases apart: no result means there is no such account, an empty text means that the
// account has no mobile number stored.
std::optional<QString> CaseSave::customerMobile(qint64 accountId) {
    const QVariantMap row =
        firstRow(companyDb(), QStringLiteral("SELECT mobile FROM Account WHERE AccountID = ?"), {accountId});
    if (row.isEmpty())
        return std::nullopt;
    const QVariant m = row.value(QStringLiteral("mobile"));
    if (m.isNull())
        return QString();
    // The column may come back as a number, which is then written out by plainNumber like other
    // stored numbers.
    if (m.typeId() == QMetaType::Double || m.typeId() == QMetaType::LongLong || m.typeId() == QMetaType::Int)
        return plainNumber(m.toDouble());
    return m.toString();
}

// ---- the delete ----

QString CaseSave::inUseText() {
    return QStringLiteral("This Master has been use in Transaction Can't be Deleted");
}

QString CaseSave::deleteQuestion(const QString& caseNo, const QDate& date, const QString& customer) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Are You Sure To Delete Voucher") + crlf + QStringLiteral("Case No. = ") + caseNo +
           QStringLiteral(" Dated: ") + formatDate(date) + crlf + QStringLiteral(" Party Name : ") + customer + crlf +
           QStringLiteral("Deleting this voucher will erase all information about this voucher");
}

QString CaseSave::inUseTitle() {
    return QStringLiteral("Can't be Delete");
}

bool CaseSave::hasReceipts(qint64 voucherId, const QVector<qint64>& gridRefIds) {
    QSqlDatabase db = companyDb();
    // The ids shown in the grid are tested first, then those stored under the voucher, so a
    // receipt is found even if the grid no longer lists its instalment. The first hit ends the
    // search.
    for (qint64 refId : gridRefIds)
        if (instalmentHasReceipts(db, refId))
            return true;
    return scalar(db,
                  QStringLiteral("SELECT 1 FROM Ref WHERE Method = 'Adjustment' AND RefID IN "
                                 "(SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = ?) LIMIT 1"),
                  {voucherId, kCsNewRef})
        .isValid();
}

// Goes into the Description of the log row that remove writes, where it preserves the main figures
// after the case itself is gone.
QString CaseSave::deleteDescription(const CaseDeleteValues& v) {
    return v.customerName + QStringLiteral(",") + QStringLiteral(" Finance Amt = ") + v.finance.plain() +
           QStringLiteral(", Interest =") + v.interest.plain() + QStringLiteral(" No. Of Installment=") +
           plainNumber(v.installments) + QStringLiteral(", First EMI=") + v.firstEmi.plain();
}

void CaseSave::remove(const CaseDeleteValues& v) {
    const qint64 key = v.voucherId;
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    // Comes first, so that a case changed since it was opened is refused as stale before its
    // receipts are looked at.
    checkLoaded(key, v.tranType, v.loaded);
    // Tested again inside the transaction, whatever the window found earlier, because deleting a
    // held instalment would leave its receipt pointing at nothing.
    if (hasReceipts(key, v.gridRefIds))
        throw PostingRefused(inUseText());
    VoucherPosting::remove(v.loaded, true);
    // The key alone is not enough: ON5 = 0 limits the delete to the case's own attachments and
    // spares rows of another owner kind with the same ItemId.
    exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND ON5 = 0"), {key});
    const LoginState& ls = login();
    // Written in the same transaction as the delete, so the log entry and the removal are
    // committed together.
    insertRow(db, QStringLiteral("TimeLine"),
              {{QStringLiteral("VoucherID"), key},
               {QStringLiteral("EntryDate"), isoDate(v.entryDate)},
               {QStringLiteral("EntryTime"), formatTime12(clockTime())},
               {QStringLiteral("UserID"), QString::number(ls.CurrentUserID)},
               {QStringLiteral("UserName"), ls.CurrentUserName},
               {QStringLiteral("LoginNo"), ls.CurrentLoginNo},
               {QStringLiteral("TransactionType"), v.tranType},
               {QStringLiteral("ActionTaken"), QStringLiteral("Delete")},
               {QStringLiteral("Description"), deleteDescription(v)},
               {QStringLiteral("TotalAmount"), v.finance.format00()},
               {QStringLiteral("OT1"), GetPCName()},
               {QStringLiteral("OT2"), plainNumber(v.vchNo)}});
    tx.commit();
}

}  // namespace hv
