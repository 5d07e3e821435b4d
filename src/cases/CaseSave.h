#pragma once
// The stored side of the case window: the tests a case passes before it is written, the save
// of a case (its Voucher row, its ledger lines by charges type, one "New Ref" row per instalment,
// its attachment rows and its payout lines) and the delete of a case with its audit row.
//
// A save and a delete each run in one transaction: all of the case's rows or none. Every name
// the case carries (customer, paying account, loan type, agent, payout accounts) and the fixed
// accounts it posts to are settled before anything is written or removed. The values come as
// the window read them (numbers, amounts and dates, each box read once); the window shows the
// messages, moves the focus and clears itself.
#include "entries/QuickPosting.h"
#include "entries/VoucherPosting.h"
#include "cases/CaseVoucher.h"
#include "platform/Msg.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

// One row of the schedule grid as the window read it.
struct CaseInstalment {
    qint64 refId = 0;  // "RefID": the stored instalment's key, 0 for a new row
    double no = 0;     // "Installment No."
    Amount amount;     // "Installment Amount"
    QDate due;         // "Due Dt."
    QString chqNo;     // "Chq. No."
};

// One row of the attachment grid.
struct CaseAttachment {
    int position = 0;  // the row in the grid, counted from 0
    QString title;
    QString path;
};

// A case as the window read it: each box once, the amounts by the amount rule.
struct CaseValues {
    // The mode: a new case, or the stored case of voucherId replaced under its key.
    bool update = false;
    qint64 voucherId = 0;   // txtVoucherID (read only on an update); 0: none
    VoucherStamp loaded;    // an update: the case as the window loaded it
    QString tranType = QStringLiteral("New Case");
    double vchNo = 0;       // txtvchno
    QString caseNo;         // txtPurchaseBillNo
    QDate entryDate;        // dtpDate
    AccountPick customer;   // txtAccountID, txtAccount
    AccountPick paying;     // txtAccountID1, cboAccountName1
    QString loanType;       // cboLoanMaster
    QString agent;          // cboBrokerName; "--Select Agent--" (or empty): none
    // The terms.
    Amount finance;         // txtFinanceAmt
    Amount interest;        // txtInterestAmt
    int installments = 0;   // txtNoOfInstallment: a whole number from 0
    Amount fileCharge;      // txtFileCharge
    QString chargesType;    // cboChargesType
    Amount firstEmi;        // txtFirstEMI
    Amount restEmi;         // txtRestEMI
    QDate startOn;          // dtpStartOn
    QDate caseEnd;          // dtpCaseEndDate
    int days = 0;           // txtDays: a whole number from 0
    QString frequencyType;  // cboFrequency
    double fine = 0;        // txtFine: a fine per day, stored as typed (it enters fine x days before rounding)
    QString fineType;       // cboFineType
    double graceDays = 0;   // txtGraceDays
    // The interest calculator. Its figures are stored as typed (the rate and the period of any
    // decimals), so they stay doubles.
    double tempAmt = 0, interestRate = 0, period = 0;
    QString yearsUnit;      // cboYears
    double tempIntAmt = 0;
    // The guarantor.
    QString relation, gName, gFatherName, gAddress, gPhone, documents;
    std::array<QString, 30> schemeFields;  // txtOT(1..30)
    std::array<QString, 4> photos;         // txtPhoto1..4
    // The payout split.
    Amount cash, card1, card2, eWallet, cheque;
    QString cardAccount1, cardAccount2, eWalletAccount, bankAccount;
    QString cardRef1, cardRef2, eWalletRef, bankRef;  // the card references are not stored
    QString chequeNo, bankName;
    QDate chequeDate;
    QVector<CaseInstalment> instalments;
    QVector<CaseAttachment> attachments;  // every row of the grid; untitled rows are not written
};

// The terms a case and an old case take alike from their values: the loan type, the amounts and
// counts, the start and the frequency, the guarantor with the documents, the charges and the
// interest worksheet. Each kind then sets what it takes its own way (the later instalments, the
// loan type's fields and what only a new case stores).
template <class Values>
VoucherCaseTerms sharedCaseTerms(const Values& v, const VoucherAccount& loanType) {
    VoucherCaseTerms t;
    t.loanType = loanType;
    t.finance = v.finance;
    t.interest = v.interest;
    t.installments = v.installments;
    t.firstEmi = v.firstEmi;
    t.startOn = v.startOn;
    t.frequency = v.days;
    t.frequencyType = v.frequencyType;
    t.guarantorName = v.gName;
    t.guarantorAddress = v.gAddress;
    t.guarantorPhone = v.gPhone;
    t.documents = v.documents;
    t.periodUnit = v.yearsUnit;
    t.charges = v.fileCharge;
    t.chargesType = v.chargesType;
    t.worksheetAmount = v.tempAmt;
    t.worksheetRate = v.interestRate;
    t.worksheetPeriod = v.period;
    t.worksheetInterest = v.tempIntAmt;
    return t;
}

// The voucher input a case and an old case build alike: the kind, the key with what the window
// loaded, the numbers and the date, the customer and the agent, the total and the shared terms.
template <class Values, class Account>
CaseVoucherInput sharedCaseInput(const Values& v, const QString& kind, qint64 key, const Account& customer,
                                 const std::optional<Account>& agent, const VoucherAccount& loanType) {
    CaseVoucherInput in;
    in.kind = kind;
    in.key = key;
    in.loaded = v.loaded;
    in.vchNo = v.vchNo;
    in.caseNo = v.caseNo;
    in.entryDate = v.entryDate;
    in.customer = customer;
    in.agent = agent;
    in.total = v.finance + v.interest;
    in.terms = sharedCaseTerms(v, loanType);
    return in;
}

// The box a refusal sends the user back to.
enum class CaseField {
    None, CaseNo, Account, LoanMaster, FinanceAmt, InterestAmt, NoOfInstallment, FileCharge, FirstEMI, RestEMI, Days,
    Fine, GraceDays, TempAmt, InterestRate, Period, TempIntAmt, CashAmt, CardAmt, CardAmt2, eWalletAmt, ChequeAmt,
    CardAccount1, CardAccount2, eWalletAccount, BankAccount, Grid,
};

// Why a case cannot be saved as it stands: the message and its box, and where the focus goes.
struct CaseCheck {
    QString text;
    QString title;              // a null text: the program's title
    MsgIcon icon = MsgIcon::Information;
    CaseField focus = CaseField::None;
    bool showPayment = false;   // the payout pop-up is opened again
};

// A case refused before anything was written.
class CaseRefused : public PostingRefused {
public:
    explicit CaseRefused(CaseCheck check) : PostingRefused(check.text), m_check(std::move(check)) {}
    const CaseCheck& check() const { return m_check; }

private:
    CaseCheck m_check;
};

// An account a case posts to, with the group columns its rows copy.
using CaseAccount = PostingAccount;

// What a save wrote.
struct CaseSaved {
    qint64 voucherId = 0;
    qint64 customerId = 0;
    QVector<qint64> refIds;  // the RefID of each instalment, in grid order
};

// The values of a delete, as the window read the loaded case.
struct CaseDeleteValues {
    qint64 voucherId = 0;    // txtVoucherID; 0: none
    VoucherStamp loaded;     // the case as the window loaded it
    QString tranType = QStringLiteral("New Case");
    double vchNo = 0;        // txtvchno: the audit row's OT2
    QDate entryDate;         // dtpDate: the audit row's date
    QString customerName;    // txtAccount
    Amount finance, interest;
    double installments = 0;
    Amount firstEmi;
    QVector<qint64> gridRefIds;  // column 0 of the schedule grid
};

class CaseSave {
public:
    // The fixed accounts of a case.
    static constexpr qint64 kCashAccountId = 1;
    static constexpr qint64 kFileChargesAccountId = 63;
    static constexpr qint64 kInterestAccountId = 990;

    // The tests of a save on the values read, the first that fails being the answer: an empty
    // case number (noCaseNoCheck), the head (checkHead), card 1, card 2, eWallet and cheque each with an amount above 0 but no account
    // (checkPayoutAccount), an update without a key (noKeyCheck), a finance amount below 0, a new
    // case's instalments that do not add up to its case total (an update's are tested by save(),
    // against the stored case), and payouts above 0 that do not add up to the finance amount.
    // The window reads its boxes in this order and refuses a box that holds no amount, count or
    // date where its turn comes (readRefusal), so its messages come in the same order.
    static std::optional<CaseCheck> check(const CaseValues& v);
    // The customer name (blanks only count as empty), the schedule, the loan type.
    static std::optional<CaseCheck> checkHead(const QString& customer, bool hasSchedule, const QString& loanType);
    // A payout above 0 without the account it is paid from; focus: the box the refusal goes to.
    static std::optional<CaseCheck> checkPayoutAccount(Amount amount, const QString& account, CaseField focus);
    // An update whose key box holds no key (shown: the box's text).
    static CaseCheck noKeyCheck(const QString& shown);
    // A case without a case number (blanks only count as none): a case is filed and found by it.
    // The case windows give a new case the number their box proposes before they save it, so
    // this comes of a number emptied in an update or a re-loan.
    static QString noCaseNoText();
    static CaseCheck noCaseNoCheck();
    // A box that holds no amount (the amount rule's refusal naming caption), sending the focus
    // back to it; payment: the box is in the payout pop-up.
    static CaseCheck amountCheck(const QString& caption, const QString& text, CaseField focus, bool payment = false);
    // A box that holds no whole count from 0 to kMaxInstalments.
    static CaseCheck countCheck(const QString& caption, const QString& text, CaseField focus);
    // A finance amount below 0, as typed.
    static CaseCheck negativeFinanceCheck(const QString& typed);
    // An instalment's due date that is no date (no: the row's "Installment No." as shown).
    static CaseCheck dueDateCheck(const QString& no, const QString& typed);
    static QString payoutAccountText();  // "No Account has been Selected against Card Payment" CRLF ...
    static QString payoutTotalText(Amount payouts, Amount finance);

    // Writes the case (after check(); a failed test throws CaseRefused). Refuses (PostingRefused)
    // a name that is not exactly one account or loan type, a missing fixed account, and on an
    // update a key that is no stored case of the kind, a schedule that does not add up to the
    // case total (CaseRefused; unless both are as stored, see storedScheduleUnchanged) and a
    // change to an instalment with receipts set off against it (checkSetOffInstalments). A
    // failing statement throws DbError. In every refusal or failure nothing is written or removed.
    static CaseSaved save(const CaseValues& v);
    // Refuses (PostingRefused, the posting writer's stale-entry text) unless the window loaded a
    // case of that kind under the key and it is still stored as loaded. Inside the save's or
    // delete's transaction.
    static void checkLoaded(qint64 key, const QString& kind, const VoucherStamp& loaded);

    // Inside an update's transaction: refuses (PostingRefused) an update of the case of that key
    // that drops an instalment carrying set-off rows (a receipt's "Adjustment" rows on its RefID),
    // changes its amount, or moves it to another customer than the one it is stored with. The
    // message names the receipts (kind, number and date) and what the update would do. written:
    // every instalment the update writes.
    static void checkSetOffInstalments(const QSqlDatabase& db, qint64 key, const CaseAccount& customer,
                                       const QVector<CaseInstalmentKept>& written);
    // Inside an update's transaction: true when the stored case of that key has this case total
    // (its FinanceAmt, InterestAmt, Charges and InvoiceTypeName) and these instalment amounts, in
    // instalment order, to the paisa. A case stored before its schedule had to agree with its
    // total is not refused for an update that leaves both as they are (it could not be updated
    // at all once receipts lock its terms). oldCase: the instalments' amounts are in ON1.
    static bool storedScheduleUnchanged(const QSqlDatabase& db, qint64 key, Amount total,
                                        const QVector<Amount>& amounts, bool oldCase);

    // The one account a box names: with an id, that account, which must carry the name (letter
    // case ignored); without, the one account of that whole name. Refuses (PostingRefused) with
    // a message naming role otherwise. The other lending windows settle their names by it too.
    static CaseAccount resolveAccount(const AccountPick& pick, const QString& role);
    // resolveAccount for the customer ("Customer Name"), refusing (CaseRefused, the focus to the
    // customer box) a cash, bank or e-wallet account at any depth of groups.
    static CaseAccount resolveCustomer(const AccountPick& pick);
    // The account of that key; nullopt when there is none.
    static std::optional<CaseAccount> accountById(qint64 id);

    // The case customer's mobile number after a save: nullopt when the account is gone, an
    // empty text when it has none.
    static std::optional<QString> customerMobile(qint64 accountId);

    // True when a receipt is set off against any instalment of the case: one of the grid's
    // RefIDs or of the case's stored "New Ref" rows carries an "Adjustment" row.
    static bool hasReceipts(qint64 voucherId, const QVector<qint64>& gridRefIds);
    static QString inUseText();   // "This Master has been use in Transaction Can't be Deleted"
    static QString inUseTitle();  // "Can't be Delete"
    // The delete question of a case, its four lines joined by CR LF.
    static QString deleteQuestion(const QString& caseNo, const QDate& date, const QString& customer);

    // The Description of the audit row of a delete.
    static QString deleteDescription(const CaseDeleteValues& v);

    // Removes the case (its Voucher, Ledger and Ref rows and its own attachment rows) and adds
    // the audit row, in one transaction. Refuses (PostingRefused) a key that is not a stored case
    // of the kind and a case with receipts against it (inUseText()); nothing is removed then.
    static void remove(const CaseDeleteValues& v);
};

}  // namespace hv
