#pragma once
// The rows of a voucher as the posting windows build them and the posting writer (VoucherPosting)
// stores them: one Voucher head, one Ledger row per account line and the Ref rows written with
// it, joined by VoucherID. Amounts are Amounts, dates QDates, keys whole numbers; a column a kind
// does not fill is an empty optional and stays empty (NULL) in the stored row.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

namespace hv {

// What a window loaded of a stored voucher: its key, its kind (TransactionType) and the edit stamp
// of the save that wrote it. A replace or delete acts only while the stored voucher still carries
// all three; a voucherId of 0 names no voucher.
struct VoucherStamp {
    qint64 voucherId = 0;
    QString kind;
    qint64 stamp = 0;  // 0: a voucher written before stamps were kept
};

// An account as a head names it: its key and its name as stored.
struct VoucherAccount {
    qint64 id = 0;
    QString name;
};

// The columns of a loan case's head (the case and the old case windows).
struct VoucherCaseTerms {
    VoucherAccount loanType;  // LoanMasterID, LoanMasterName
    Amount finance;           // FinanceAmt
    Amount interest;          // InterestAmt
    double installments = 0;  // NoOfInstallments
    Amount firstEmi;          // FirstEMIAmt
    Amount restEmi;           // RestEMIAmt
    QDate startOn;            // StartOn
    double frequency = 0;     // Frequency: the days (or months) between instalments
    QString frequencyType;    // FrequencyType
    QString guarantorName, guarantorAddress, guarantorPhone, documents;
    QString periodUnit;       // Status: the unit of the interest worksheet's period
    Amount charges;           // Charges: the file charges
    QString chargesType;      // InvoiceTypeName: "Paid", "Pending" or "Adjustment"
    // The interest worksheet: the amount, the rate, the period and the interest it gave (ON1..ON4),
    // stored as typed (a third decimal kept), so they stay doubles.
    double worksheetAmount = 0, worksheetRate = 0, worksheetPeriod = 0, worksheetInterest = 0;
    std::array<QString, 30> schemeFields;  // OT1..OT30: the loan type's own fields
    // A new case only (an old case leaves them empty).
    std::optional<QString> relation;        // Transport: the guarantor's relation
    std::optional<QString> guarantorFather; // Station
    std::optional<QDate> fromDate, toDate;  // FromDate, ToDate: the first and the last due date
    std::optional<double> graceDays;        // Fuel
    std::optional<double> fine;             // Surcharge: a fine per day, stored as typed
    std::optional<QString> fineType;        // UnitName
    std::optional<std::array<QString, 4>> photos;  // Attachment1..4
};

// How a new case was paid out: the amount of each payout (ON14, ON15, ON7, ON8, ON16) and the
// account of each payout that names one (ON18, ON9, ON10, ON11).
struct VoucherPayouts {
    Amount cash, card1, card2, eWallet, cheque;
    std::optional<qint64> card1AccountId, card2AccountId, eWalletAccountId, bankAccountId;
};

// The columns of a fixed plan's head: the plan (LoanMasterID, LoanMasterName), the fixed amount
// (Subtotal), the number of monthly instalments (Frequency), the month-wise profits (ON1..ON12)
// and the login that saved it (UserID1).
struct VoucherPlanTerms {
    VoucherAccount plan;
    Amount fixedAmount;
    double frequency = 0;
    std::array<Amount, 12> profits{};
};

// The Voucher head. The journal kinds ("Payment", "Receipt", "Contra", "Journal") fill the first
// block alone; the quick entries and the cases fill the optional columns of their kind.
struct VoucherHead {
    qint64 voucherId = 0;  // 0: a new voucher, the key is allocated when it is written
    VoucherStamp loaded{};   // a replace: the voucher as the window loaded it
    QString transactionType{};
    QString subType{};  // written only when set (the draw posting sets "Draw")
    double vchNo = 0;
    QDate entryDate{};
    std::optional<QString> longNarration{};  // at most 250 characters
    std::optional<qint64> userId;          // UserID with UserName
    QString userName{};

    // The quick entries and the cases.
    std::optional<VoucherAccount> account{};  // AccountID, AccountName: the cash or bank account, the paying account
    std::optional<VoucherAccount> party{};    // PartyID, PartyName: the customer
    std::optional<VoucherAccount> broker{};   // BrokerID, BrokerName: the agent
    std::optional<QString> billNo{};          // PurchaseBillNo: the receipt or case number as typed
    std::optional<Amount> totalAmount{};      // TotalAmount
    std::optional<Amount> basicAmount{};      // BasicAmount: a quick entry's amount with its penalty
    std::optional<Amount> penalty{};          // BillSundryAmount
    std::optional<QString> chequeNo{};        // ChequeNo
    // ChequeDate as stored: the text a quick entry's box held, a case's date as "yyyy-MM-dd".
    std::optional<QString> chequeDate{};
    std::optional<QDate> chequeDateValue{};   // OD1: a bank entry's cheque date as a date
    std::optional<QString> bankName{};        // BankName
    std::optional<QString> tagNo{};           // TagNo: a quick entry's case number, an old case's folio
    std::optional<double> tagId{};            // TagID: the mobile app's receipt number
    std::optional<VoucherCaseTerms> caseTerms{};
    std::optional<VoucherPayouts> payouts{};  // a new case
    std::optional<Amount> received{};         // CommittedAmt: an old case's part received before the books
    std::optional<Amount> balanceDue{};       // NetCommittedAmt: an old case's balance posted
    // A draw winner: the draw number (ON1), the membership's key (ON2), the draw amount kept with
    // the entry (ON5) and the draw name (OT1).
    std::optional<double> drawNo{};
    std::optional<qint64> membershipId;
    std::optional<Amount> drawAmount{};
    std::optional<QString> drawName{};
    std::optional<VoucherPlanTerms> plan{};   // a fixed plan
    std::optional<double> discountRate{};     // DiscountRate: a loan entry's rate per cent a month
    std::optional<qint64> loginNo;          // UserID1: the login that saved a loan receipt or a plan
};

// One account line and its Ledger row: the account, the side and the positive amount, with the
// columns its kind fills. TranType and EntryDate are the head's; the writer sets Amount1 by the
// sign rule and copies the group columns from the account.
struct VoucherLine {
    qint64 accountId = 0;
    QString accountName{};
    bool debit = true;  // "D" line; false for a "C" line
    Amount amount{};      // positive
    // ShortNarration. A journal window's line gives its own narration here; the journal save
    // appends the long narration.
    std::optional<QString> shortNarration{};
    std::optional<QString> narration{};  // OM6: the narration the books show
    std::optional<QString> otherSide{};  // OT5: the account on the other side
    std::optional<QString> remark{};     // OM2: a quick entry's narration
    std::optional<QString> chequeNo{};   // OT1
    std::optional<QString> chequeDate{}; // OT2, the text as typed
    std::optional<QString> bankName{};   // OT3
    std::optional<QString> receiptNo{};  // OT4
    QString subType{};                   // SubType, written only when set ("Quick": a case's payout)
    std::optional<int> balanceMark{};    // ON5: 0, a line that counts in the balance
    std::optional<double> monthNo{};     // ON2: the month of a draw posting
    std::optional<qint64> userId{};      // UserID with UserName: the journal kinds
    QString userName{};
    // A line dated apart from its voucher (a plan's monthly lines): its EntryDate, and the
    // voucher's date kept in OD1.
    std::optional<QDate> lineDate{};
    std::optional<QDate> voucherDate{};
    // A replace: the key of the stored line this line continues (Ledger.LineKey; 0: none named).
    qint64 lineKey = 0;
    // What the line is in a voucher the program builds ("bank", "party", "cheque" ...; LineRole):
    // a replace continues the stored line of the same role. Empty: none.
    QString role{};
};

// A Ref row written with the voucher: an instalment ("New Ref") of a case or a set-off
// ("Adjustment") of a quick entry. VchNo, TransactionType and EntryDate are the head's; the
// writer copies the group columns from the account.
struct VoucherRef {
    qint64 refId = 0;
    double refNo = 0;  // the instalment's number
    qint64 accountId = 0;
    QString accountName;
    QString method;    // "New Ref" or "Adjustment"
    Amount amount;     // RefAmount
    bool debit = true; // DC
    QDate dueDate;     // DueDate; invalid: none
    std::optional<QString> caseNo;   // OT1
    std::optional<QString> chequeNo; // OT4
    // ON1..ON4: a set-off's amount, the item's pending amount before it and after it; an old
    // case instalment's whole amount, the part received before the books and the balance due.
    std::optional<Amount> whole;          // ON1
    std::optional<Amount> before;         // ON2
    std::optional<Amount> oldCaseBalance; // ON3
    std::optional<Amount> after;          // ON4
    std::optional<qint64> itemVoucherId;  // ON6: the voucher of the item set off against
    // The draw rows: the member's draw number and name, the mark "Entry" (OT2) and SubType "Draw"
    // of a month's due.
    std::optional<double> drawNo;
    std::optional<QString> drawName;
    std::optional<QString> entryMark;  // OT2
    QString subType;                   // written only when set
    // The group columns (AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName) as
    // the row's source saved them (a membership); unset: copied from the account.
    std::optional<std::array<QVariant, 4>> groupColumns;
};

// A stored Voucher head as the readers by key take it: the columns every kind carries and the
// case amounts. Texts are empty, never missing; missing numbers are 0 and a missing date is null.
struct StoredVoucherHead {
    qint64 voucherId = 0;
    QString transactionType;
    QString subType;
    double vchNo = 0;
    QDate entryDate;
    QString longNarration;
    qint64 editStamp = 0;  // 0: written before stamps were kept
    // a case's amounts and interest kind
    Amount financeAmt;
    Amount interestAmt;
    Amount charges;
    QString invoiceTypeName;

    // What a replace or delete of this voucher must still find.
    VoucherStamp stamp() const { return VoucherStamp{voucherId, transactionType, editStamp}; }
};

// The head of the voucher of that key in the company database; nullopt when there is none.
// Throws DbError when the company cannot be read.
std::optional<StoredVoucherHead> voucherHeadByKey(qint64 voucherId);

// The Ledger lines of a journal voucher in the order of its lines: each line's narration and the
// long narration (ShortNarration and OM6, joinedLineNarration), the other side (line 1 takes line
// 2's account, the others line 1's) and the head's user.
QVector<VoucherLine> journalLines(const VoucherHead& head, const QVector<VoucherLine>& lines);

// What separates a line's own narration from the voucher's long narration in the text the books
// show, so that the two never run together ("Paid" and "Rent April": "Paid, Rent April").
inline constexpr const char* kLineNarrationSeparator = ", ";
// The line's own narration and the long narration, apart: after a word (or a closing bracket or
// quote) the separator comes between them, after a blank nothing more, after other punctuation
// ("Rent;") a blank. Either alone when the other is empty.
QString joinedLineNarration(const QString& own, const QString& longNarration);

// The line's own narration in a stored ShortNarration, which ends with the voucher's long
// narration (joinedLineNarration): the long narration is taken off the end when the text ends
// with it, and the separator before it (a line stored by an older version has none).
QString lineNarrationOf(const QString& stored, const QString& longNarration);

// What the quick entries add at the end of a line's text for the case a receipt is set off
// against ("; Case No :23"): the program's own words, never the clerk's.
inline constexpr const char* kLineCaseNumberMark = "; Case No :";

// The cheque a bank line names, read out of the line as stored: a save asks about a cleared line
// whose cheque it changes, the reconciliation checks a listed line by it, and the year's update
// finds a line an older version carried by it. A line's cheque is a cheque number: the one in its
// own cheque box; else a number the clerk typed after a cheque word ("Chq", "Cheque", "Cheq", "Ch",
// "Ch.", with or without "No.", "No:-", "Number" or "#"; "Chq/451") in the line's own narration, or
// typed as the whole of it ("100503"); digits of any script are digits, and blanks within the
// number ("Chq 100 503") are no part of it. Nothing else names a cheque: words, receipt, case and bill numbers,
// names and amounts, typed or written by the program, are not cheques. A line without a cheque
// number of its own (a card, a transfer, cash paid in) names none, whatever its voucher's head
// holds. A voucher of the voucher window has no cheque box: its cheques differ only by the "Chq
// N" typed in each line's narration, which the books store joined with the voucher's long
// narration ("Chq 2, Loan paid"; an older version ran the two together, "Chq 2Loan paid").
struct LineCheque {
    QString number;  // the cheque number in the line's own cheque box, trimmed; empty: none
    // The line's own narration, read apart from the voucher's long narration (lineNarrationOf; the
    // case number the quick entries add after it, kLineCaseNumberMark, taken off first; a long
    // narration within the text taken out there), without the blanks and separators at its ends.
    QString own;
    // What the line is known by: its cheque number, its digits as 0-9 whatever their script,
    // without blanks, letter case or leading zeros ("000451" is "451"). Two lines of one bank and side are one cheque when these are the same;
    // empty for a line that names none, like any other such line.
    QString key;
    // As a message names it: "cheque 100203" for the number of its cheque box, its own narration
    // in quotes for a number typed there ("Chq 2"); empty when it names none.
    QString named() const;
};
// A cheque number as lines compare it: digits of any script as 0-9, without blanks, letter case or
// leading zeros; empty for none.
QString chequeNumberKey(const QString& number);
LineCheque lineChequeOf(const QString& chequeNo, const QString& storedNarration, const QString& longNarration);

}  // namespace hv
