#pragma once
// The rows of the running-balance loans and the work behind their two entry windows: a loan
// given ("Loan Entry": the party debited, the cash or bank account credited, the rate per cent
// per month on the voucher) and a repayment ("Loan Receipt": the cash or bank account debited,
// the party credited, SubType "Loan" for principal or "Interest" for interest on the voucher and
// both lines). Every save, replace and delete goes through the posting writer in one
// transaction; the accounts are resolved before anything is written. Also the lists, numbers
// and balances the two windows show. Everything here takes values, never widgets.
#include "data/VoucherNumber.h"
#include "entries/PostingAccount.h"
#include "entries/VoucherPosting.h"
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace hv {

inline const QString kLoanEntryKind = QStringLiteral("Loan Entry");
inline const QString kLoanReceiptKind = QStringLiteral("Loan Receipt");
inline const QString kLoanSubType = QStringLiteral("Loan");
inline const QString kInterestSubType = QStringLiteral("Interest");

// "Amount can not be zero"
QString loanZeroAmountText();
// The refusal of a negative amount: a loan is given and repaid in amounts above zero.
QString loanNegativeAmountText();

// ---- a loan given ----

struct LoanEntryForm {
    VoucherStamp loaded;  // voucherId 0: a new entry; else the entry as the window loaded it
    QString vchNoText;    // the receipt number as typed (VchNo is its leading number)
    QDate date;
    AccountPick cash;     // the cash or bank account the money is paid from
    AccountPick party;    // the borrowing party
    double rate = 0;      // per cent per month
    Amount amount;
    QString remarks;
};

// The rows of the entry for accounts already resolved.
PostingRows loanEntryRows(const LoanEntryForm& f, const PostingAccount& cash, const PostingAccount& party);
// Resolves both accounts ("Payment Mode", "Account Name"), refuses a zero or negative amount and writes the
// entry (a new one, or the replace of the loaded one under its key). Returns the key. Throws
// PostingRefused (nothing written) or DbError (nothing written).
qint64 saveLoanEntry(const LoanEntryForm& f);

// ---- a repayment ----

struct LoanReceiptForm {
    VoucherStamp loaded;
    QString vchNoText;
    QDate date;
    AccountPick cash;  // the cash or bank account that receives the money
    AccountPick party; // the paying party
    bool interest = false;  // SubType "Interest"; "Loan" otherwise
    Amount amount;
    QString remarks;
    qint64 userId = 0;
    QString userName;
    qint64 loginNo = 0;
};

PostingRows loanReceiptRows(const LoanReceiptForm& f, const PostingAccount& cash, const PostingAccount& party);
// As saveLoanEntry, for a repayment.
qint64 saveLoanReceipt(const LoanReceiptForm& f);

// ---- both kinds ----

// A stored loan voucher as the loaders fill the windows with it.
struct StoredLoanVoucher {
    VoucherStamp stamp;
    double vchNo = 0;
    QString billNo;  // PurchaseBillNo
    QDate date;
    qint64 cashId = 0;
    QString cashName;
    qint64 partyId = 0;
    QString partyName;
    Amount amount;
    double rate = 0;  // DiscountRate, 0 when empty
    QString subType;
    QString remarks;
};
// The voucher of that key; nullopt when none is stored. Throws DbError.
std::optional<StoredLoanVoucher> loanVoucherByKey(qint64 voucherId);

// Deletes the vouchers (their Ledger rows, their Voucher row and, for a receipt, any Ref rows
// naming them) in one transaction; refuses (PostingRefused) when any of them is no longer stored
// as listed or loaded, and then deletes none.
void deleteLoanVouchers(const QVector<VoucherStamp>& vouchers, bool refs);

// The largest VchNo of the kind plus 1 (1 when there is none). Throws DbError.
double nextLoanVchNo(const QString& kind);

// A stored voucher of the kind that already carries the number.
using UsedLoanNumber = UsedVoucherNumber;
std::optional<UsedLoanNumber> loanNumberUsed(const QString& kind, double vchNo);
// "Reciept No. already exits", the party, the date and the amount, on lines of their own.
QString loanNumberUsedText(const UsedLoanNumber& used);

// One voucher of a day list.
struct LoanDayRow {
    VoucherStamp stamp;
    double vchNo = 0;
    QString billNo;
    qint64 partyId = 0;
    QString partyName;
    double rate = 0;
    Amount amount;
    QString subType;
    QString refNo;  // OT1
    QString remarks;
};
// The loan entries of the day paid out of the account, by number.
QVector<LoanDayRow> loanEntryDay(const QDate& day, qint64 cashId);
// The loan receipts of the day, by number.
QVector<LoanDayRow> loanReceiptDay(const QDate& day);

// The first and the last date holding a voucher of the kind; nullopt when none.
std::optional<QDate> firstLoanDate(const QString& kind);
std::optional<QDate> lastLoanDate(const QString& kind);
// True when the day holds a voucher of the kind.
bool loanDayHolds(const QString& kind, const QDate& day);

// A party of the loan entry's search list.
struct LoanPartyRow {
    qint64 id = 0;
    QString name;
    QString drawNos;  // OM5
    QString groupName;
    QString address;
    QString city;
};
// The accounts of sundry debtors and creditors (and the groups below them at any depth) whose names
// begin with the typed text (letter case aside), by name, at most limit.
QVector<LoanPartyRow> loanEntryParties(const QString& typed, int limit = 50);

struct LoanAccountRow {
    qint64 id = 0;
    QString name;
};
// The cash and bank accounts the loan entry pays from (groups 11, 12 and 28 and the groups below
// them at any depth).
QVector<LoanAccountRow> loanEntryCashAccounts();
// The cash and bank accounts a receipt goes into (the same accounts).
QVector<LoanAccountRow> loanReceiptCashAccounts();
// The accounts that are the party of at least one loan entry, by name.
QVector<LoanAccountRow> loanParties();

}  // namespace hv
