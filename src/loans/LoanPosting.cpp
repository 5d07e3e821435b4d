/*
 * Turns the two loan forms into vouchers and reads stored loan vouchers back for the windows. A
 * save checks the amount, resolves the two accounts, builds a head with one debit and one credit
 * line of the same amount, and hands them to VoucherPosting, so a refusal in the checks comes
 * before any write. Reads of whole vouchers share one column list and go through lpStored, which
 * the day lists narrow further with lpDayRow. The remaining functions answer small questions about
 * numbers, dates and accounts, and loanParties also brings in the parties of loans carried from
 * the closing year.
 */
#include "loans/LoanPosting.h"

#include "data/AccountGroups.h"
#include "data/VoucherNumber.h"
#include "loans/CarriedLoans.h"
#include "masters/AccountStore.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QSet>

#include <algorithm>

namespace hv {

namespace {

// The columns of a loan voucher the posting writer's head does not carry: the rate of a loan
// entry and the login number of a receipt. Written in the writer's transaction, after it.
VoucherHead lpHead(const QString& kind, const VoucherStamp& loaded, const QString& vchNoText, const QDate& date) {
    // The typed number is kept twice: "12A" gives vchNo 12, used for ordering and for finding the
    // next number, while billNo keeps "12A". A voucherId of 0 in the loaded stamp makes this a new
    // voucher.
    VoucherHead h;
    h.voucherId = loaded.voucherId;
    h.loaded = loaded;
    h.transactionType = kind;
    h.vchNo = Val(vchNoText);
    h.entryDate = date;
    h.billNo = vchNoText;
    return h;
}

VoucherLine lpLine(const PostingAccount& a, bool debit, Amount amount) {
    VoucherLine l;
    l.accountId = a.id;
    l.accountName = a.name;
    l.debit = debit;
    l.amount = amount;
    return l;
}

// Values are fetched by column name, and a name the query did not select yields 0 or an empty text
// without an error. Each name used here must therefore stand in kLpVoucherColumns. An empty
// DiscountRate reads as 0 in the same way.
StoredLoanVoucher lpStored(const QVariantMap& r) {
    StoredLoanVoucher v;
    const auto text = [&r](const char* c) { return r.value(QString::fromLatin1(c)).toString(); };
    v.stamp.voucherId = r.value(QStringLiteral("VoucherID")).toLongLong();
    v.stamp.kind = text("TransactionType");
    v.stamp.stamp = r.value(QStringLiteral("EditStamp")).toLongLong();
    v.vchNo = r.value(QStringLiteral("VchNo")).toDouble();
    v.billNo = text("PurchaseBillNo");
    v.date = dateFromIso(r.value(QStringLiteral("EntryDate")));
    v.cashId = r.value(QStringLiteral("AccountID")).toLongLong();
    v.cashName = text("AccountName");
    v.partyId = r.value(QStringLiteral("PartyID")).toLongLong();
    v.partyName = text("PartyName");
    v.amount = Amount::fromStored(r.value(QStringLiteral("TotalAmount")));
    v.rate = r.value(QStringLiteral("DiscountRate")).toDouble();
    v.subType = text("SubType");
    v.remarks = text("LongNarration");
    return v;
}

// The text ends with a space because each query appends its WHERE directly to it. OT1 is selected
// for lpDayRow alone.
const QString kLpVoucherColumns = QStringLiteral(
    "SELECT VoucherID, TransactionType, EditStamp, VchNo, PurchaseBillNo, EntryDate, AccountID, AccountName, "
    "PartyID, PartyName, TotalAmount, DiscountRate, SubType, LongNarration, OT1 FROM Voucher ");

// Goes through lpStored so that both readers treat empty columns alike, then takes OT1 from the
// row itself because StoredLoanVoucher has no field for it. The date and the cash account are
// dropped.
LoanDayRow lpDayRow(const QVariantMap& r) {
    const StoredLoanVoucher v = lpStored(r);
    LoanDayRow d;
    d.stamp = v.stamp;
    d.vchNo = v.vchNo;
    d.billNo = v.billNo;
    d.partyId = v.partyId;
    d.partyName = v.partyName;
    d.rate = v.rate;
    d.amount = v.amount;
    d.subType = v.subType;
    d.refNo = r.value(QStringLiteral("OT1")).toString();
    d.remarks = v.remarks;
    return d;
}

// Refuses an amount of nothing or below nothing.
void lpRefuseAmount(const Amount& amount) {
    if (amount.isZero())
        throw PostingRefused(loanZeroAmountText());
    if (amount.sign() < 0)
        throw PostingRefused(loanNegativeAmountText());
}

QVector<LoanAccountRow> lpAccounts(const QVector<PickerAccount>& picked) {
    QVector<LoanAccountRow> out;
    for (const PickerAccount& a : picked)
        out.append({a.id, a.name});
    return out;
}

}  // namespace

QString loanZeroAmountText() { return QStringLiteral("Amount can not be zero"); }

QString loanNegativeAmountText() {
    return QStringLiteral("Amount can not be negative: type the amount without a minus sign.");
}

// ---- a loan given ----

PostingRows loanEntryRows(const LoanEntryForm& f, const PostingAccount& cash, const PostingAccount& party) {
    PostingRows rows;
    VoucherHead& h = rows.head;
    // lpHead replaces the whole head, so it has to come before the fields set below.
    h = lpHead(kLoanEntryKind, f.loaded, f.vchNoText, f.date);
    h.totalAmount = f.amount;
    h.basicAmount = f.amount;
    h.account = VoucherAccount{cash.id, cash.name};
    h.party = VoucherAccount{party.id, party.name};
    h.longNarration = f.remarks;
    // The rate is stored on the head only; the two lines do not carry it.
    h.discountRate = f.rate;

    // The party's line carries the number as read, the cash line as typed.
    VoucherLine p = lpLine(party, true, f.amount);
    // For a number typed as "12A" the party's narration has 12 and the cash narration has 12A. The
    // receiptNo of both lines keeps the typed text.
    p.narration = QStringLiteral("To Rect No. ") + plainNumber(Val(f.vchNoText)) + QLatin1Char(';') + f.remarks;
    p.shortNarration = f.remarks;
    p.receiptNo = f.vchNoText;
    // Each line names the account on the opposite side, the party's line the cash account and the
    // cash line the party.
    p.otherSide = cash.name;
    VoucherLine c = lpLine(cash, false, f.amount);
    c.narration = QStringLiteral("To Rect No. ") + f.vchNoText + QLatin1Char(';') + f.remarks;
    c.shortNarration = f.remarks;
    c.receiptNo = f.vchNoText;
    c.otherSide = party.name;
    p.role = QStringLiteral("party");
    c.role = QStringLiteral("cash-bank");
    // The debit line goes first, here the party and in loanReceiptRows the cash account.
    rows.lines = {p, c};
    return rows;
}

// The checks run in a fixed order, amount, rate, cash account, party, and the first that fails is
// the one the user is told about. With a zero amount and an unknown party, only the amount is
// reported.
qint64 saveLoanEntry(const LoanEntryForm& f) {
    lpRefuseAmount(f.amount);
    if (!isRateInRange(f.rate))
        throw PostingRefused(rateRefusal(QStringLiteral("Interest {%}"), plainNumber(f.rate)));
    const PostingAccount cash = resolvePostingAccount(f.cash, QStringLiteral("Payment Mode"));
    const PostingAccount party = resolvePostingAccount(f.party, QStringLiteral("Account Name"));
    return VoucherPosting::post(loanEntryRows(f, cash, party));
}

// ---- a repayment ----

PostingRows loanReceiptRows(const LoanReceiptForm& f, const PostingAccount& cash, const PostingAccount& party) {
    // Mirrors loanEntryRows with the sides exchanged: the cash account is debited and the party
    // credited. The head has no rate, but it does record the user, the login number and whether
    // the money is principal or interest.
    PostingRows rows;
    VoucherHead& h = rows.head;
    h = lpHead(kLoanReceiptKind, f.loaded, f.vchNoText, f.date);
    h.longNarration = f.remarks;
    h.totalAmount = f.amount;
    h.account = VoucherAccount{cash.id, cash.name};
    h.party = VoucherAccount{party.id, party.name};
    h.userId = f.userId;
    h.userName = f.userName;
    // This text is what tells an interest receipt from a principal one once stored. The loop below
    // copies it from the head to both lines, so the three cannot differ.
    h.subType = f.interest ? kInterestSubType : kLoanSubType;
    h.loginNo = f.loginNo;

    // Both lines share one narration, and it fills the short narration as well, whereas a loan
    // entry puts only the remarks there.
    const QString narration = QStringLiteral("Rect No. ") + f.vchNoText + QLatin1Char(';') + f.remarks;
    VoucherLine c = lpLine(cash, true, f.amount);
    VoucherLine p = lpLine(party, false, f.amount);
    // The loop works through pointers to change c and p themselves, and must finish before they
    // are copied into rows.lines.
    for (VoucherLine* l : {&c, &p}) {
        l->narration = narration;
        l->shortNarration = narration;
        l->receiptNo = f.vchNoText;
        l->subType = h.subType;
    }
    c.otherSide = party.name;
    p.otherSide = cash.name;
    c.role = QStringLiteral("cash-bank");
    p.role = QStringLiteral("party");
    rows.lines = {c, p};
    return rows;
}

// Follows saveLoanEntry without the rate check, as a receipt has no rate.
qint64 saveLoanReceipt(const LoanReceiptForm& f) {
    lpRefuseAmount(f.amount);
    const PostingAccount cash = resolvePostingAccount(f.cash, QStringLiteral("Payment Mode"));
    const PostingAccount party = resolvePostingAccount(f.party, QStringLiteral("Account Name"));
    return VoucherPosting::post(loanReceiptRows(f, cash, party));
}

// ---- both kinds ----

std::optional<StoredLoanVoucher> loanVoucherByKey(qint64 voucherId) {
    // The key is looked up without regard to the kind, so a voucher that is not a loan is returned
    // too; the caller can tell by stamp.kind.
    const QVariantMap r = firstRow(companyDb(), kLpVoucherColumns + QStringLiteral("WHERE VoucherID = ?"), {voucherId});
    if (r.isEmpty())
        return std::nullopt;
    return lpStored(r);
}

void deleteLoanVouchers(const QVector<VoucherStamp>& vouchers, bool refs) {
    // One transaction spans the whole list. When remove throws on, say, the third voucher, the
    // commit is not reached and the first two deletions are undone with it.
    Transaction tx(companyDb());
    for (const VoucherStamp& v : vouchers)
        VoucherPosting::remove(v, refs);
    tx.commit();
}

double nextLoanVchNo(const QString& kind) {
    // MAX over no rows gives NULL, which starts the series at 1. Entries and receipts are numbered
    // apart: if the largest entry is 41 the next is 42, whatever the receipts have reached.
    // Reading the number does not reserve it, and loanNumberUsed tells whether a stored voucher
    // has it.
    const QVariant max =
        scalar(companyDb(), QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE TransactionType = ?"), {kind});
    return max.isNull() ? 1.0 : nextWholeVchNo(max.toDouble());
}

std::optional<UsedLoanNumber> loanNumberUsed(const QString& kind, double vchNo) {
    return voucherNumberUsed(companyDb(), kind, vchNo);
}

QString loanNumberUsedText(const UsedLoanNumber& used) {
    // The last argument is the carriage return that parts the lines of the message.
    return usedVoucherNumberText(QStringLiteral("Reciept No. already exits"), used, QString(QChar(13)));
}

// AccountID on the voucher is the cash or bank account, so the list holds only what that account
// paid out. VoucherID settles the order of vouchers with the same number.
QVector<LoanDayRow> loanEntryDay(const QDate& day, qint64 cashId) {
    QVector<LoanDayRow> out;
    // Voucher by (TransactionType, EntryDate).
    for (const QVariantMap& r :
         rows(companyDb(),
              kLpVoucherColumns + QStringLiteral("WHERE TransactionType = ? AND EntryDate = ? AND AccountID = ? "
                                                 "ORDER BY VchNo, VoucherID"),
              {kLoanEntryKind, isoDate(day), cashId}))
        out.append(lpDayRow(r));
    return out;
}

// There is no filter by account here, so the day's receipts into different cash and bank accounts
// come in one list.
QVector<LoanDayRow> loanReceiptDay(const QDate& day) {
    QVector<LoanDayRow> out;
    for (const QVariantMap& r : rows(companyDb(),
                                     kLpVoucherColumns + QStringLiteral("WHERE TransactionType = ? AND EntryDate = ? "
                                                                        "ORDER BY VchNo, VoucherID"),
                                     {kLoanReceiptKind, isoDate(day)}))
        out.append(lpDayRow(r));
    return out;
}

// MIN gives NULL when the kind has no voucher; that reads as an invalid date and becomes nullopt.
// Taking the smallest text as the earliest day relies on dates stored as year, month, day.
std::optional<QDate> firstLoanDate(const QString& kind) {
    const QVariant d = scalar(companyDb(), QStringLiteral("SELECT MIN(EntryDate) FROM Voucher WHERE TransactionType = ?"),
                              {kind});
    const QDate date = dateFromIso(d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> lastLoanDate(const QString& kind) {
    const QVariant d = scalar(companyDb(), QStringLiteral("SELECT MAX(EntryDate) FROM Voucher WHERE TransactionType = ?"),
                              {kind});
    const QDate date = dateFromIso(d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

bool loanDayHolds(const QString& kind, const QDate& day) {
    // Asks for one constant row at most, so the search can stop at the first voucher found; a null
    // result means the day is empty.
    return !scalar(companyDb(),
                   QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND EntryDate = ? LIMIT 1"),
                   {kind, isoDate(day)})
                .isNull();
}

QVector<LoanPartyRow> loanEntryParties(const QString& typed, int limit) {
    QVector<LoanPartyRow> out;
    // The values must stand in the order of the question marks in the statement: groupsBelowSql
    // adds those for the group list first, then come the name pattern and the limit.
    QVariantList params;
    const QString parties = groupsBelowSql({AccountGroup::SundryDebtors, AccountGroup::SundryCreditors}, params);
    params << likePrefix(typed) << limit;
    // The backslash named by ESCAPE lets a percent sign or underscore in the pattern stand for
    // itself. AccountID after the name keeps the cut at the limit the same from one call to the
    // next when names are equal.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName, OM5, AccountsGroupName, address, city FROM Account "
                                      "WHERE AccountsGroupID IN (%1) "
                                      "AND AccountName LIKE ? ESCAPE '\\' ORDER BY AccountName, AccountID LIMIT ?")
                           .arg(parties),
                       params);
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), q.value(5).toString()});
    return out;
}

QVector<LoanAccountRow> loanEntryCashAccounts() {
    return lpAccounts(pickerAccounts(companyDb(),
                                     {AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets},
                                     PickScope::WithSubGroups));
}

// Picks from the same three groups as loanEntryCashAccounts; a group added to one has to be added
// to the other for the lists to stay alike.
QVector<LoanAccountRow> loanReceiptCashAccounts() {
    return lpAccounts(pickerAccounts(companyDb(),
                                     {AccountGroup::CashInHand, AccountGroup::BankAccounts, AccountGroup::EWallets},
                                     PickScope::WithSubGroups));
}

QVector<LoanAccountRow> loanParties() {
    QVector<LoanAccountRow> out;
    // The inner SELECT only tests membership, so a party with five loan entries is still listed
    // once.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID IN "
                                      "(SELECT PartyID FROM Voucher WHERE TransactionType = ?) "
                                      "ORDER BY AccountName, AccountID"),
                       {kLoanEntryKind});
    // Remembers the parties found by the query, so that one who has both a carried loan and an
    // entry of this year is not added again below.
    QSet<qint64> listed;
    while (q.next()) {
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
        listed.insert(out.last().id);
    }
    // The running loans carried from the closing year, whether or not lent to again this year.
    bool added = false;
    for (const CarriedLoan& c : carriedLoans()) {
        if (listed.contains(c.partyId))
            continue;
        const QVariant name =
            scalar(companyDb(), QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {c.partyId});
        if (!name.isValid())
            continue;  // an account no longer kept
        out.append({c.partyId, name.toString()});
        added = true;
    }
    // The query's order stands unless something was appended at the end. Then the whole list is
    // sorted by name, and by key between equal names: two accounts called "Ram" with keys 4 and 9
    // come out as 4, 9.
    if (added)
        std::sort(out.begin(), out.end(), [](const LoanAccountRow& a, const LoanAccountRow& b) {
            return a.name != b.name ? a.name < b.name : a.id < b.id;
        });
    return out;
}

}  // namespace hv
