#pragma once
// The reads of the case window: the customer search, the agent, paying and payout account lists,
// the loan types, the financial year and the next numbers and keys. Every typed text is bound;
// the customer search treats "%", "_" and "\" as plain characters. Each read throws DbError when
// the company database cannot answer.
#include "platform/Amount.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace hv {

// A row of the customer search list.
struct CaseCustomerRow {
    qint64 accountId = 0;
    QString accountName;
    QString groupName;
    QString city;
    QString area;      // Account.OT20
    QString address;
    QString address2;
    QString phone;
    QString mobile;
    QString panNo;     // Account.ITPAN
    QString adharCard; // Account.OT22
    Amount amount1;      // the cached closing balance, 0 when empty
};

// What the case window reads of one loan type.
struct CaseLoanType {
    qint64 id = 0;          // LoanMasterID, 0 when empty
    QString name;           // as stored
    double noOfFields = 0;  // NoOfFields, 0 when empty
    qint64 accountId = 0;   // AccountID (the posting account), 0 when empty
    std::array<QString, 30> caption;  // OT1..OT30, "" when empty
    std::array<double, 6> defaults{}; // ON1..ON6, 0 when empty
};

// The name KeyMark keeps the highest instalment key (Ref.RefID of "New Ref" rows) ever given under.
inline constexpr const char* kRefIdMark = "Ref.RefID";

class CaseLists {
public:
    // At most `limit` accounts, by name, that are customers (group 16 or a group anywhere below
    // it) whose name begins with `typed`, or accounts of any group whose mobile number begins
    // with it (and is not empty). Letter case is ignored. A cash, bank or e-wallet account is
    // never listed, by name or by mobile, however deep its group lies.
    static QVector<CaseCustomerRow> searchCustomers(const QString& typed, int limit = 50);
    // True when the group is cash in hand, bank accounts or e-wallets, or lies below one of them
    // at any depth: an account of it pays and receives the money of a case, it is never the
    // customer. Throws DbError.
    static bool isCashOrBankGroup(qint64 groupId);
    // The refusal of such an account as the customer (field: the box that named it).
    static QString cashOrBankCustomerText(const QString& field, const QString& name);
    // The names of the accounts of groups 11 and 12 and of the groups below them at any depth, by name.
    static QStringList payingAccounts();
    // The names of the accounts of groups 12 and 28 and of the groups below either at any depth, by name.
    static QStringList payoutAccounts();
    // The loan types (and plans), by name.
    static QStringList loanTypeNames();
    // The loan type of that whole name (letter case ignored); nullopt when there is none.
    static std::optional<CaseLoanType> findLoanType(const QString& name);
    // FinancialYear.StartDate and EndDate (the last row); invalid dates when there is none.
    static std::pair<QDate, QDate> financialYear();
    // The highest VchNo of the vouchers of `kind` + 1 (1 when none), and above the highest case
    // number of that kind carried into this year; passing over every number a carried case still
    // open holds, of either kind (caseNumberFreeFrom), so that the case window's save takes the
    // number it proposes. New and old cases of one year are numbered apart.
    static double nextVchNo(const QString& kind);
    // The highest VoucherID of all vouchers + 1 (1 when none).
    static qint64 nextVoucherId();
    // Instalment keys (RefID of "New Ref" rows) are never given twice either: nextRefId is one
    // above every key stored or issued; a save records the last key it gave with keepRefIdsIssued
    // inside its transaction.
    // The highest RefID of all Ref rows + 1 (1 when none).
    static qint64 nextRefId();
    static void keepRefIdsIssued(qint64 last);
};

}  // namespace hv
