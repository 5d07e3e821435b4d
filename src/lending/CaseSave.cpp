/*
 * Tests, posts and deletes a case. check() works on the typed texts and returns the first refusal;
 * save() runs it again, settles the accounts, has CaseVoucher build the head and instalments, adds
 * the debit and credit lines and writes it all in one transaction. An update must also pass the
 * tests against the stored schedule and its receipts before the write. remove() makes its own
 * tests, then deletes the voucher and its attachments and records the deletion in TimeLine.
 * Refusals during a save or delete are thrown, so the commit at the end is not reached.
 */
#include "lending/CaseSave.h"

#include "app/Helpers.h"
#include "app/LoginState.h"
#include "lending/CaseLists.h"
#include "lending/CaseSchedule.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTime>
#include <cmath>

namespace hv {

namespace {

// The agent box's text when no agent is chosen; save() treats it like an empty box and looks up no
// account.
const QString kCsNoAgent = QStringLiteral("--Select Agent--");
// The Method of an instalment's own Ref row. A receipt set off against it is a second Ref row with
// the same RefID and Method 'Adjustment'.
const QString kCsNewRef = QStringLiteral("New Ref");

// ---- reading the boxes ----

// The numbers of a case, each read by its rule (check() has refused every text that is not one).
struct CsNumbers {
    double finance = 0, interest = 0, charges = 0, first = 0, rest = 0, fine = 0, grace = 0;
    int installments = 0, days = 0;
    double tempAmt = 0, rate = 0, period = 0, tempInt = 0;
    // csReadNumbers() fills cash but not the other four: those are read beside their accounts in
    // check(), and once more in save().
    double cash = 0, card1 = 0, card2 = 0, eWallet = 0, cheque = 0;
};

// A text read as an amount, or the refusal naming its box.
std::optional<CaseCheck> csAmount(const QString& text, const QString& caption, CaseField focus, double& out,
                                  bool payment = false) {
    // out is written only when the text reads as an amount; after a refusal it keeps its former
    // value. The payment flag is just passed on into the refusal.
    const std::optional<double> v = readAmount(text);
    if (v) {
        out = *v;
        return std::nullopt;
    }
    return CaseCheck{amountRefusal(caption, text), QString(), MsgIcon::Exclamation, focus, payment};
}

// A text read as a whole count from 0.
std::optional<CaseCheck> csCount(const QString& text, const QString& caption, CaseField focus, int& out) {
    // The refusal names kMaxInstalments as the upper limit for the frequency as well, since both
    // counts are read here.
    const std::optional<int> v = readCount(text);
    if (v) {
        out = *v;
        return std::nullopt;
    }
    return CaseCheck{QStringLiteral("%1: \"%2\" is not a whole number from 0 to %3.")
                         .arg(caption, text.trimmed())
                         .arg(kMaxInstalments),
                     QString(), MsgIcon::Exclamation, focus, false};
}

// The mended tests beyond the window's own: every number reads as one. Fills n.
std::optional<CaseCheck> csReadNumbers(const CaseValues& v, CsNumbers& n) {
    // The order of the reads decides which box is named when several are wrong. The first refusal
    // returns at once and leaves the later numbers at 0, so n may be used only after nullopt.
    if (auto c = csAmount(v.finance, QStringLiteral("Finance Amount"), CaseField::FinanceAmt, n.finance))
        return c;
    if (auto c = csAmount(v.interest, QStringLiteral("Interrest Amount"), CaseField::InterestAmt, n.interest))
        return c;
    if (auto c = csCount(v.installments, QStringLiteral("No. of Installments"), CaseField::NoOfInstallment,
                         n.installments))
        return c;
    if (auto c = csAmount(v.fileCharge, QStringLiteral("File Charges"), CaseField::FileCharge, n.charges))
        return c;
    if (auto c = csAmount(v.firstEmi, QStringLiteral("1st Installment Amt"), CaseField::FirstEMI, n.first))
        return c;
    if (auto c = csAmount(v.restEmi, QStringLiteral("Rest Installment Amt"), CaseField::RestEMI, n.rest))
        return c;
    if (auto c = csCount(v.days, QStringLiteral("Frequency"), CaseField::Days, n.days))
        return c;
    if (auto c = csAmount(v.fine, QStringLiteral("Fine"), CaseField::Fine, n.fine))
        return c;
    if (auto c = csAmount(v.graceDays, QStringLiteral("Spcefic Installment Date / Reminder"), CaseField::GraceDays,
                          n.grace))
        return c;
    if (auto c = csAmount(v.tempAmt, QStringLiteral("Finance Amt"), CaseField::TempAmt, n.tempAmt))
        return c;
    if (auto c = csAmount(v.interestRate, QStringLiteral("Interest @"), CaseField::InterestRate, n.rate))
        return c;
    if (auto c = csAmount(v.period, QStringLiteral("Period"), CaseField::Period, n.period))
        return c;
    if (auto c = csAmount(v.tempIntAmt, QStringLiteral("Interest Amt"), CaseField::TempIntAmt, n.tempInt))
        return c;
    if (auto c = csAmount(v.cashAmt, QStringLiteral("Cash Amt."), CaseField::CashAmt, n.cash, true))
        return c;
    return std::nullopt;
}

// The payouts that give a line: those above 0.
qint64 csPayoutPaise(const CsNumbers& n) {
    // Each payout is turned into paise before it is added, so the sum is a whole number that can
    // be compared exactly. As doubles, 0.10 + 0.20 is not equal to 0.30; as paise, 10 + 20 is 30.
    qint64 sum = 0;
    // The same rule as in save(), where payout() adds no line for an amount of 0 or less: the sum
    // covers just what will be posted.
    for (double a : {n.cash, n.card1, n.card2, n.eWallet, n.cheque})
        if (amountSign(a) > 0)
            sum += toPaise(a);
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
    // save() calls this before it writes, so a missing fixed account stops the case while the
    // stored rows are still untouched.
    const std::optional<CsAccount> a = postingAccountById(id);
    if (!a)
        throw PostingRefused(
            QStringLiteral("The %1 account (%2) does not exist: the case cannot be posted.").arg(role).arg(id));
    return *a;
}

// The key of a stored case: the whole part of the text read strictly as a number; 0 when the text
// is no number above 0.
qint64 csKey(const QString& text) {
    // Up to 9e15 a double holds every whole number exactly, so no key is altered on its way
    // through one. "12.9" gives 12, while "0.5" is below 1 and gives 0, which callers take as no
    // key.
    const std::optional<double> v = toNumber(text);
    if (!v || *v < 1 || *v > 9e15)
        return 0;
    return qint64(std::trunc(*v));
}


// A finance amount below 0 is refused by name (the payouts would be refused for adding up to
// 0.00 while the cash box shows the negative amount).
std::optional<CaseCheck> csNegativeFinance(const CaseValues& v, const CsNumbers& n) {
    if (amountSign(n.finance) >= 0)
        return std::nullopt;
    return CaseCheck{negativeFinanceText(v.finance), QString(), MsgIcon::Exclamation, CaseField::FinanceAmt, false};
}

// The instalments must add up to the case total, to the paisa: the customer's debit and the dues
// are the same amount.
std::optional<CaseCheck> csScheduleTotal(const CaseValues& v, const CsNumbers& n, const QVector<double>& amounts) {
    const std::optional<QString> text = scheduleTotalRefusal(amounts, n.finance, n.interest, n.charges, v.chargesType);
    if (!text)
        return std::nullopt;
    return CaseCheck{*text, QString(), MsgIcon::Exclamation, CaseField::Grid, false};
}

// The instalment amounts of the schedule, as check() has read them.
QVector<double> csInstalmentAmounts(const CaseValues& v) {
    // The amounts stay in the order of the grid's rows, because storedScheduleUnchanged() compares
    // them by position with the stored ones. The fallback to 0 is not reached after check(), which
    // refuses unreadable amounts.
    QVector<double> amounts;
    for (const CaseInstalment& row : v.instalments)
        amounts.append(readAmount(row.amount).value_or(0));
    return amounts;
}

// An update's schedule adds up to the case total, unless the stored case already held both as
// they are now (throws CaseRefused).
void csCheckUpdatedScheduleTotal(const QSqlDatabase& db, qint64 key, const CaseValues& v, const CsNumbers& n) {
    // A case stored with a total of 12,000 and instalments adding up to 11,990 can thus still be
    // saved with, say, a new guarantor. Once its total or one of its instalments is changed, the
    // two must agree.
    const QVector<double> amounts = csInstalmentAmounts(v);
    const std::optional<CaseCheck> c = csScheduleTotal(v, n, amounts);
    if (!c)
        return;
    if (CaseSave::storedScheduleUnchanged(db, key, caseTotalPaise(n.finance, n.interest, n.charges, v.chargesType),
                                          amounts, false))
        return;
    throw CaseRefused(*c);
}

// One line of a set-off refusal per receipt: its kind, number and date.
QString csReceiptText(const QVariantMap& r, qint64 voucherId) {
    // The row is empty when the set-off points to a voucher that was not found; its id is then all
    // there is to show.
    if (r.isEmpty())
        return QStringLiteral("voucher %1").arg(voucherId);
    return QStringLiteral("%1 No. %2 dated %3")
        .arg(r.value(QStringLiteral("TransactionType")).toString(),
             plainNumber(r.value(QStringLiteral("VchNo")).toDouble()),
             formatDate(dateFromIso(r.value(QStringLiteral("EntryDate")))));
}

// A number of a loaded case's box as the audit row takes it: the amount it shows, or the number
// the text begins with when it is no amount.
double csLoose(const QString& text) {
    // Used for the delete's audit row, where a box that holds no proper amount must not stop the
    // delete.
    const std::optional<double> v = readAmount(text);
    return v ? *v : Val(text);
}

}  // namespace

// ---- the tests ----

QString CaseSave::payoutAccountText() {
    return QStringLiteral("No Account has been Selected against Card Payment\r\n"
                          "Select Your Bank Account in which card Payment will be deposited");
}

QString CaseSave::payoutTotalText(double payouts, double finance) {
    return QStringLiteral("The payouts (Cash, Card 1, Card 2, eWallet and Cheque) add up to %1, but the Finance "
                          "Amount is %2.\r\nSplit the whole finance amount over the payouts: the case's debits and "
                          "credits must be equal.")
        .arg(format00(payouts), format00(finance));
}

// The order of the tests decides which message the user sees first. The later ones build on the
// earlier: the payout total at the end needs the four amounts read in the payout loop as well as
// the cash and finance amounts from csReadNumbers().
std::optional<CaseCheck> CaseSave::check(const CaseValues& v) {
    if (v.customer.name.trimmed().isEmpty())
        return CaseCheck{QStringLiteral("Select CustomerName From List"), QStringLiteral(""), MsgIcon::Information,
                         CaseField::Account, false};
    if (v.instalments.isEmpty())
        return CaseCheck{QStringLiteral("Generate EMI Chart"), QStringLiteral(""), MsgIcon::Information,
                         CaseField::None, false};
    if (v.loanType.isEmpty())
        return CaseCheck{QStringLiteral("Select Loan Type"), QStringLiteral(""), MsgIcon::Information,
                         CaseField::LoanMaster, false};

    // A payout above 0 needs the account it is paid from.
    CsNumbers n;
    // The members are references, so the texts stay in v and reading an amount through `out` fills
    // n directly. amountBox takes the focus when the amount is unreadable, focus when the account
    // is missing; for eWallet and cheque these are two different boxes.
    struct Payout {
        const QString& amount;
        const QString& account;
        const char* caption;
        CaseField amountBox;
        CaseField focus;
        double& out;
    };
    const Payout payouts[] = {
        {v.cardAmt, v.cardAccount1, "Card Amt. 1", CaseField::CardAmt, CaseField::CardAmt, n.card1},
        {v.cardAmt2, v.cardAccount2, "Card Amt. 2", CaseField::CardAmt2, CaseField::CardAmt2, n.card2},
        {v.eWalletAmt, v.eWalletAccount, "eWallet Amt", CaseField::eWalletAmt, CaseField::eWalletAccount, n.eWallet},
        {v.chequeAmt, v.bankAccount, "Cheque Amt", CaseField::ChequeAmt, CaseField::BankAccount, n.cheque},
    };
    for (const Payout& p : payouts) {
        // The amount is read before the account is tested, because an account is required only
        // above 0. Cash is not in the table: it has a fixed account, and csReadNumbers() reads it.
        if (auto c = csAmount(p.amount, QString::fromLatin1(p.caption), p.amountBox, p.out, true))
            return c;
        if (amountSign(p.out) > 0 && p.account.isEmpty())
            return CaseCheck{payoutAccountText(), QString(), MsgIcon::Information, p.focus, true};
    }

    // The case to replace must be named by its key.
    if (v.update && csKey(v.voucherIdText) == 0)
        return CaseCheck{QStringLiteral("The case to update has no stored key (\"%1\"). Open it again from the case "
                                        "book.")
                             .arg(v.voucherIdText),
                         QString(), MsgIcon::Exclamation, CaseField::None, false};

    // From here on n is complete, and the tests below may rely on each of its numbers.
    if (auto c = csReadNumbers(v, n))
        return c;
    if (auto c = csNegativeFinance(v, n))
        return c;

    // Every instalment row: its amount and due date.
    QVector<double> amounts;
    // Rows are tested from the top, so the message names the first bad instalment. The amounts
    // gathered on the way serve the total test below.
    for (const CaseInstalment& row : v.instalments) {
        double amount = 0;
        const QString which = QStringLiteral("Installment Amount of Installment No. %1").arg(row.no);
        if (auto c = csAmount(row.amount, which, CaseField::Grid, amount))
            return c;
        if (!parseDate(row.due).isValid())
            return CaseCheck{QStringLiteral("Due Dt. of Installment No. %1: \"%2\" is not a date (dd-MM-yyyy).")
                                 .arg(row.no, row.due),
                             QString(), MsgIcon::Exclamation, CaseField::Grid, false};
        amounts.append(amount);
    }
    // A new case's schedule adds up to its total; an update's is tested by the save, which knows
    // the stored case.
    if (!v.update)
        if (auto c = csScheduleTotal(v, n, amounts))
            return c;

    // The payouts take the whole finance amount, or the case's lines would not balance.
    const qint64 paid = csPayoutPaise(n);
    // With a finance amount of 10,000.00, cash of 4,000.00 and a card payout of 5,999.99, paid is
    // 999999 against 1000000, and the case is refused. The division by 100.0 turns the paise back
    // into an amount for the message.
    if (paid != toPaise(n.finance))
        return CaseCheck{payoutTotalText(double(paid) / 100.0, n.finance), QStringLiteral(""), MsgIcon::Exclamation,
                         CaseField::CashAmt, true};
    return std::nullopt;
}

// ---- the save ----

CaseSaved CaseSave::save(const CaseValues& v) {
    // Tested again here, so a caller that skipped check() cannot post an unbalanced case. The
    // exception carries the whole CaseCheck, with the box to focus.
    if (std::optional<CaseCheck> c = check(v))
        throw CaseRefused(*c);
    CsNumbers n;
    // The numbers check() read were local to it, so they are read afresh. The result can be
    // ignored because the same texts have just passed.
    csReadNumbers(v, n);
    // csReadNumbers() leaves these four out; without these lines they would stay 0 and their
    // payouts would get no lines.
    n.card1 = readAmount(v.cardAmt).value_or(0);
    n.card2 = readAmount(v.cardAmt2).value_or(0);
    n.eWallet = readAmount(v.eWalletAmt).value_or(0);
    n.cheque = readAmount(v.chequeAmt).value_or(0);

    QSqlDatabase db = companyDb();
    // Opened before the stored case is read, so that the reads, the tests and the writes below
    // belong to one transaction.
    Transaction tx(db);

    // The stored case an update replaces, and the RefIDs of its instalments.
    const qint64 key = v.update ? csKey(v.voucherIdText) : 0;
    // key is 0 for a new case. For an update it cannot be 0 here, since check() has refused such a
    // key text.
    const QSet<qint64> storedRefIds = CaseVoucher::storedRefIds(db, v.update, key, v.tranType, v.loaded);

    // Every name settled before anything is written.
    const CsAccount customer = csResolve(v.customer, QStringLiteral("Customer Name"));
    const CsAccount paying = csResolve(v.paying, QStringLiteral("Paying Account"));
    const std::optional<CaseLoanType> loanType = CaseLists::findLoanType(v.loanType);
    if (!loanType)
        throw PostingRefused(QStringLiteral("Loan Type: \"%1\" is not a loan type.").arg(v.loanType));
    // Stays empty when no agent is chosen. The box gives a name without an id, so the pick carries
    // 0 and the name alone must settle the account.
    std::optional<CsAccount> agent;
    if (!v.agent.trimmed().isEmpty() && v.agent != kCsNoAgent)
        agent = csResolve(AccountPick{0, v.agent}, QStringLiteral("Agent Name"));
    // The order of this table is relied on twice below: payoutIds pairs with it by index, and the
    // payout() calls take entries 0 to 3 by number. Adding or moving an entry means changing both,
    // and the loop's bound of 4.
    struct PayoutName {
        const QString& name;
        const char* role;
        std::optional<CsAccount> account;
    };
    PayoutName payoutNames[] = {
        {v.cardAccount1, "Card Account 1", std::nullopt},
        {v.cardAccount2, "Card Account 2", std::nullopt},
        {v.eWalletAccount, "eWallet Account", std::nullopt},
        {v.bankAccount, "Bank Account", std::nullopt},
    };
    // A name is settled even when its amount is 0: the account is still stored in the head, and a
    // name that cannot be resolved is not passed over because nothing is paid from it.
    for (PayoutName& p : payoutNames)
        if (!p.name.isEmpty())
            p.account = csResolve(AccountPick{0, p.name}, QString::fromLatin1(p.role));
    // Charges of any other type are kept in the terms but get no lines of their own.
    const bool chargesPosted = amountSign(n.charges) > 0 && (v.chargesType == QLatin1String("Paid") ||
                                                             v.chargesType == QLatin1String("Adjustment"));
    // With charges of 500, "Paid" gives a credit to file charges and a debit to cash, 500 each,
    // which cancel out. "Adjustment" gives only the credit; there is no cash line to match it.
    const bool chargesPaid = chargesPosted && v.chargesType == QLatin1String("Paid");
    // Required for every case, even one without interest, because the interest line below is added
    // unconditionally.
    const CsAccount interestAccount = csFixed(kInterestAccountId, QStringLiteral("interest"));
    std::optional<CsAccount> chargesAccount, cashAccount;
    if (chargesPosted)
        chargesAccount = csFixed(kFileChargesAccountId, QStringLiteral("file charges"));
    // Cash is needed for charges paid at once or for a cash payout. The condition must cover both,
    // because the charges line further down dereferences cashAccount without a test.
    if (chargesPaid || amountSign(n.cash) > 0)
        cashAccount = csFixed(kCashAccountId, QStringLiteral("cash"));

    const QString nameNarration =
        QStringLiteral("Case No. ") + v.caseNo + QStringLiteral("; Name : ") + customer.name;

    // ---- the head and one "New Ref" row per instalment ----
    CaseVoucherInput in;
    in.kind = v.tranType;
    in.key = key;
    in.loaded = v.loaded;
    in.vchNo = Val(v.vchNo);
    in.caseNo = v.caseNo;
    in.entryDate = v.entryDate;
    in.customer = customer;
    in.agent = agent;
    // The head's total leaves the charges out, whatever their type: finance 10,000, interest 2,000
    // and charges 500 give 12,000. The customer's line takes its amount from caseTotal() instead,
    // which is also given the charges and their type.
    in.total = Amount::fromStored(n.finance + n.interest);
    VoucherCaseTerms& t = in.terms;
    t.loanType = VoucherAccount{qint64(Val(loanType->id)), loanType->name};
    t.finance = Amount::fromStored(n.finance);
    t.interest = Amount::fromStored(n.interest);
    t.installments = n.installments;
    t.firstEmi = Amount::fromStored(n.first);
    t.restEmi = Amount::fromStored(n.rest);
    t.startOn = v.startOn;
    t.frequency = n.days;
    t.frequencyType = v.frequencyType;
    t.guarantorName = v.gName;
    t.guarantorAddress = v.gAddress;
    t.guarantorPhone = v.gPhone;
    t.documents = v.documents;
    t.periodUnit = v.yearsUnit;
    t.charges = Amount::fromStored(n.charges);
    t.chargesType = v.chargesType;
    // The four worksheet figures are stored as typed for the worksheet's sake; no posting line is
    // made from them.
    t.worksheetAmount = n.tempAmt;
    t.worksheetRate = n.rate;
    t.worksheetPeriod = n.period;
    t.worksheetInterest = n.tempInt;
    t.schemeFields = v.schemeFields;
    t.relation = v.relation;
    t.guarantorFather = v.gFatherName;
    // The start date is stored twice, as startOn and as the beginning of the from/to range.
    t.fromDate = v.startOn;
    t.toDate = v.caseEnd;
    t.graceDays = n.grace;
    t.fine = n.fine;
    t.fineType = v.fineType;
    t.photos = v.photos;
    // check() has accepted the amount and due date of each row, so neither the fallback to 0 nor
    // an invalid date is expected here.
    for (const CaseInstalment& row : v.instalments)
        in.instalments.append(CaseVoucherInstalment{qint64(Val(row.refId)), Val(row.no),
                                                    Amount::fromStored(readAmount(row.amount).value_or(0)),
                                                    parseDate(row.due), row.chqNo, std::nullopt, std::nullopt});
    CaseVoucherRows built = CaseVoucher::build(in, storedRefIds);
    // A reference into built: the head fields and lines added below are part of what write()
    // stores. Inside this method the name hides the rows() query helper.
    PostingRows& rows = built.rows;
    VoucherHead& h = rows.head;
    // The head's account is the paying account; the customer went in through in.customer.
    h.account = VoucherAccount{paying.id, paying.name};
    VoucherPayouts payouts;
    payouts.cash = Amount::fromStored(n.cash);
    payouts.card1 = Amount::fromStored(n.card1);
    payouts.card2 = Amount::fromStored(n.card2);
    payouts.eWallet = Amount::fromStored(n.eWallet);
    payouts.cheque = Amount::fromStored(n.cheque);
    // Same order as payoutNames, with the bank account last, so that one index serves both.
    std::optional<qint64>* payoutIds[] = {&payouts.card1AccountId, &payouts.card2AccountId, &payouts.eWalletAccountId,
                                          &payouts.bankAccountId};
    // A payout without a named account keeps its id empty rather than 0.
    for (size_t i = 0; i < 4; ++i)
        if (payoutNames[i].account)
            *payoutIds[i] = payoutNames[i].account->id;
    h.payouts = payouts;
    h.chequeNo = v.chequeNo;
    h.chequeDate = isoDate(v.chequeDate);
    h.bankName = v.bankName;

    // ---- the case's own lines: customer, interest, file charges ----
    rows.lines.append(CaseVoucher::line(customer, Amount::fromStored(caseTotal(n.finance, n.interest, n.charges,
                                                                               v.chargesType)),
                                        true, QStringLiteral("Case No. ") + v.caseNo, paying.name));
    // The flag tells debit (true) from credit (false). For finance 10,000 and interest 2,000
    // without charges, paid out in cash, the customer is debited 12,000 while interest is credited
    // 2,000 and cash 10,000.
    rows.lines.append(CaseVoucher::line(interestAccount, t.interest, false, nameNarration, customer.name));
    // Set exactly when chargesPosted holds, so this tests the same condition.
    if (chargesAccount)
        rows.lines.append(CaseVoucher::line(*chargesAccount, t.charges, false, nameNarration, customer.name));
    if (chargesPaid)
        rows.lines.append(CaseVoucher::line(*cashAccount, t.charges, true, nameNarration, customer.name));

    // ---- the payout lines ----
    const QString financeText = plainNumber(n.finance);
    // Names the whole finance amount, not the single payout's: a cheque of 4,000 towards 10,000
    // still reads "Value: 10000". Only the eWallet and cheque narrations use it.
    const QString billText =
        QStringLiteral(" Bill No. = ") + v.caseNo + QStringLiteral(" Value: ") + financeText + QStringLiteral(", ") +
        customer.name;
    // Returns before the account is looked at when there is nothing to pay. That is why the calls
    // below may pass an empty CsAccount: above 0, check() has made sure of a named account, and
    // save() has fetched the cash account.
    auto payout = [&](const CsAccount& a, Amount amount, const QString& narration, bool cash) {
        if (amount.sign() <= 0)
            return;
        VoucherLine l = CaseVoucher::line(a, amount, false, narration, customer.name);
        l.subType = QStringLiteral("Quick");
        l.shortNarration = narration;
        // Only the cash payout's mark is set to 0 here; the other payouts, and the cash line for
        // paid charges, keep the mark CaseVoucher::line() gave them.
        if (cash)
            l.balanceMark = 0;
        rows.lines.append(l);
    };
    payout(cashAccount.value_or(CsAccount{}), payouts.cash, nameNarration, true);
    payout(payoutNames[0].account.value_or(CsAccount{}), payouts.card1, nameNarration, false);
    payout(payoutNames[1].account.value_or(CsAccount{}), payouts.card2, nameNarration, false);
    payout(payoutNames[2].account.value_or(CsAccount{}), payouts.eWallet, v.eWalletRef + billText, false);
    payout(payoutNames[3].account.value_or(CsAccount{}), payouts.cheque,
           v.chequeNo + QStringLiteral(" ") + v.bankName + QStringLiteral(" ") + formatDateShort(v.chequeDate) +
               v.bankRef + billText,
           false);

    // ---- an update keeps its schedule in step with its total and what receipts stand on ----
    if (v.update) {
        // Both tests stand after build(), because the second needs the RefIDs and amounts about to
        // be written, and before write(), while Ref still holds the stored schedule they compare
        // with.
        csCheckUpdatedScheduleTotal(db, key, v, n);
        checkSetOffInstalments(db, key, customer, built.written);
    }

    // ---- write: the case's own attachment rows go and come with it ----
    CaseSaved saved;
    saved.customerId = customer.id;
    saved.refIds = built.refIds;
    // The voucher goes first because the attachment rows below need its id as their ItemId.
    saved.voucherId = CaseVoucher::write(db, rows);
    for (const CaseAttachment& a : v.attachments) {
        // A row without a title is dropped without a message.
        if (a.title.isEmpty())
            continue;
        // ON5 = 0 marks the row as a case's own. remove() and the reader of stored cases select by
        // the same value, so the three must stay alike.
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
    // No receipt stands on the stored case, so its customer and schedule may change freely.
    if (held.isEmpty())
        return;
    // Keyed by RefID, not by instalment number: an instalment that is merely renumbered still
    // counts as the same one.
    QHash<qint64, qint64> writtenPaise;
    for (const CaseInstalmentKept& w : written)
        writtenPaise.insert(w.refId, w.amountPaise);

    // The findings are gathered over all held instalments rather than refused at the first, so
    // that one message can name everything that stands in the way.
    QStringList removed, changes;
    QString movedFrom;
    QVector<qint64> offending;
    for (const QVariantMap& r : held) {
        const qint64 refId = qint64(r.value(QStringLiteral("RefID")).toDouble());
        const QString no = plainNumber(r.value(QStringLiteral("RefNo")).toDouble());
        const qint64 stored = toPaise(r.value(QStringLiteral("RefAmount")).toDouble());
        bool wrong = false;
        // A stored RefID that is not among the rows to be written means that its instalment would
        // vanish and leave the receipt without a counterpart.
        if (!writtenPaise.contains(refId)) {
            removed << no;
            wrong = true;
        } else if (writtenPaise.value(refId) != stored) {
            changes << QStringLiteral("Installment No. %1 would change from %2 to %3.")
                           .arg(no, format00(double(stored) / 100.0),
                                format00(double(writtenPaise.value(refId)) / 100.0));
            wrong = true;
        }
        // Tested apart from the amount, as both can be wrong at once; the flag still puts the
        // instalment into offending a single time.
        if (qint64(r.value(QStringLiteral("AccountID")).toDouble()) != customer.id) {
            // The message names one former customer: the first with a name among the instalments
            // whose account differs.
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
    // Keyed by ISO date and then voucher id, so the map sorts the receipts by date as it fills. A
    // receipt set off against three of the instalments has the same key each time and is listed
    // once.
    for (qint64 refId : offending) {
        // The LEFT JOIN keeps a set-off whose voucher is not found; an inner join would drop it
        // from the message although it still blocks the update.
        QSqlQuery q = exec(db,
                           QStringLiteral("SELECT DISTINCT a.VoucherID, v.TransactionType, v.VchNo, v.EntryDate FROM Ref a "
                                          "LEFT JOIN Voucher v ON v.VoucherID = a.VoucherID "
                                          "WHERE a.RefID = ? AND a.Method = 'Adjustment'"),
                           {refId});
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            QVariantMap r;
            // Without a transaction type r stays empty, and csReceiptText() falls back to the id.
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
    // Keeps the message box readable: of eight changed amounts five are spelled out, and the last
    // line says "... and 3 more installments would change."
    const int shown = 5;
    lines << changes.mid(0, shown);
    if (changes.size() > shown)
        lines << QStringLiteral("... and %1 more installments would change.").arg(changes.size() - shown);
    lines << QStringLiteral("An installment with receipts set off against it keeps its customer and its amount and "
                            "cannot be removed. Open the case again to see it as it is stored now.");
    // Thrown before write(), so the stored case stays as it is.
    throw PostingRefused(lines.join(QStringLiteral("\r\n")));
}

// Compares the stored case with the typed one in two steps: first the totals in paise, then the
// instalments one by one in RefNo order. A case that is not found counts as changed.
bool CaseSave::storedScheduleUnchanged(const QSqlDatabase& db, qint64 key, qint64 totalPaise,
                                       const QVector<double>& amounts, bool oldCase) {
    const std::optional<StoredVoucherHead> head = voucherHeadByKey(key);
    if (!head)
        return false;
    // The head's invoiceTypeName is passed where caseTotalPaise() takes the charges type, so the
    // stored total is worked out by the same rule as the typed one.
    const qint64 stored = caseTotalPaise(head->financeAmt, head->interestAmt, head->charges, head->invoiceTypeName);
    if (stored != totalPaise)
        return false;
    // The amount column is one of two fixed names, never typed text.
    const QString column = oldCase ? QStringLiteral("ON1") : QStringLiteral("RefAmount");
    // The column's name is put into the text because SQL cannot bind a name; the key and method
    // are bound.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT %1 FROM Ref WHERE VoucherID = ? AND Method = ? ORDER BY RefNo, rowid")
                           .arg(column),
                       {key, kCsNewRef});
    // Counts the stored rows that matched. With ten stored and nine typed, the loop stops at i =
    // 9; with nine stored and ten typed, it ends normally and the last comparison, 9 against 10,
    // fails.
    qsizetype i = 0;
    while (q.next()) {
        if (i >= amounts.size() || toPaise(q.value(0).toDouble()) != toPaise(amounts.at(i)))
            return false;
        ++i;
    }
    return i == amounts.size();
}

// First makes sure the stamp belongs to this very key and kind, since
// VoucherPosting::checkLoaded() gets only the stamp and could not notice that the window's key is
// a different one. Key 0 is refused as well.
void CaseSave::checkLoaded(qint64 key, const QString& kind, const VoucherStamp& loaded) {
    if (key == 0 || loaded.voucherId != key || loaded.kind.compare(kind, Qt::CaseInsensitive) != 0)
        throw PostingRefused(VoucherPosting::staleText());
    VoucherPosting::checkLoaded(loaded);
}

CaseAccount CaseSave::resolveAccount(const AccountPick& pick, const QString& role) {
    return csResolve(pick, role);
}

std::optional<CaseAccount> CaseSave::accountById(qint64 id) {
    return postingAccountById(id);
}

// Two kinds of nothing are kept apart: nullopt when the account does not exist, an empty text when
// it exists without a mobile number.
std::optional<QString> CaseSave::customerMobile(qint64 accountId) {
    const QVariantMap row =
        firstRow(companyDb(), QStringLiteral("SELECT mobile FROM Account WHERE AccountID = ?"), {accountId});
    if (row.isEmpty())
        return std::nullopt;
    const QVariant m = row.value(QStringLiteral("mobile"));
    if (m.isNull())
        return QString();
    // The value can come back as a number instead of text; plainNumber() then writes it out.
    if (m.typeId() == QMetaType::Double || m.typeId() == QMetaType::LongLong || m.typeId() == QMetaType::Int)
        return plainNumber(m.toDouble());
    return m.toString();
}

// ---- the delete ----

QString CaseSave::inUseText() {
    return QStringLiteral("This Master has been use in Transaction Can't be Deleted");
}

QString CaseSave::inUseTitle() {
    return QStringLiteral("Can't be Delete");
}

// Asks twice: for the RefIDs the window's grid shows, then for the instalments stored now. Where
// the two differ, a receipt on either side is enough.
bool CaseSave::hasReceipts(qint64 voucherId, const QVector<qint64>& gridRefIds) {
    QSqlDatabase db = companyDb();
    for (qint64 refId : gridRefIds)
        if (instalmentHasReceipts(db, refId))
            return true;
    return scalar(db,
                  QStringLiteral("SELECT 1 FROM Ref WHERE Method = 'Adjustment' AND RefID IN "
                                 "(SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = ?) LIMIT 1"),
                  {voucherId, kCsNewRef})
        .isValid();
}

// The amounts go through csLoose(), so a box that holds no proper amount still yields a
// description.
QString CaseSave::deleteDescription(const CaseDeleteValues& v) {
    return v.customerName + QStringLiteral(",") + QStringLiteral(" Finance Amt = ") + plainNumber(csLoose(v.finance)) +
           QStringLiteral(", Interest =") + plainNumber(csLoose(v.interest)) + QStringLiteral(" No. Of Installment=") +
           plainNumber(csLoose(v.installments)) + QStringLiteral(", First EMI=") + plainNumber(csLoose(v.firstEmi));
}

void CaseSave::remove(const CaseDeleteValues& v) {
    const qint64 key = csKey(v.voucherIdText);
    QSqlDatabase db = companyDb();
    Transaction tx(db);
    // Comes before any other use of the key: a key text that cannot be read has become 0, and is
    // refused here before a query or delete runs with it.
    checkLoaded(key, v.tranType, v.loaded);
    // Must precede the removal, because the test finds the instalments through the case's own Ref
    // rows.
    if (hasReceipts(key, v.gridRefIds))
        throw PostingRefused(inUseText());
    VoucherPosting::remove(v.loaded, true);
    // The ON5 condition spares attachment rows of another kind that happen to carry the same
    // ItemId.
    exec(db, QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND ON5 = 0"), {key});
    const LoginState& ls = login();
    // Written in the same transaction as the deletion, so the record and the removal are committed
    // together. EntryDate is the date handed in with the case, while EntryTime is the clock's time
    // of the delete.
    insertRow(db, QStringLiteral("TimeLine"),
              {{QStringLiteral("VoucherID"), key},
               {QStringLiteral("EntryDate"), isoDate(v.entryDate)},
               {QStringLiteral("EntryTime"), formatTime12(QTime::currentTime())},
               {QStringLiteral("UserID"), QString::number(ls.CurrentUserID)},
               {QStringLiteral("UserName"), ls.CurrentUserName},
               {QStringLiteral("LoginNo"), ls.CurrentLoginNo},
               {QStringLiteral("TransactionType"), v.tranType},
               {QStringLiteral("ActionTaken"), QStringLiteral("Delete")},
               {QStringLiteral("Description"), deleteDescription(v)},
               {QStringLiteral("TotalAmount"), format00(csLoose(v.finance))},
               {QStringLiteral("OT1"), GetPCName()},
               {QStringLiteral("OT2"), v.vchNo}});
    tx.commit();
}

}  // namespace hv
