#pragma once
// The stored form of a journal voucher: one Voucher head and one Ledger row per
// account line, joined by VoucherID. The writer that stores them is
// VoucherPosting.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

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

// The Voucher head as the journal kinds ("Payment", "Receipt", "Contra",
// "Journal") write it. Every other column of Voucher stays empty for these
// kinds; SubType is written only when set (the journal window leaves it empty,
// the draw posting sets "Draw").
struct VoucherHead {
    qint64 voucherId = 0;  // 0: a new voucher, the key is allocated when it is written
    VoucherStamp loaded;   // a replace: the voucher as the window loaded it
    QString transactionType;
    QString subType;
    double vchNo = 0;
    QDate entryDate;
    QString longNarration;  // at most 250 characters
    qint64 userId = 0;
    QString userName;
};

// One account line as the window holds it: the account, the side and the
// positive amount.
struct VoucherLine {
    qint64 accountId = 0;
    QString accountName;
    bool debit = true;  // "D" line; false for a "C" line
    double amount = 0;  // positive
    QString shortNarration;
};

// One Ledger row as stored for a line of a journal voucher.
struct LedgerRow {
    qint64 voucherId = 0;
    QString tranType;
    QDate entryDate;
    qint64 accountId = 0;
    QString accountName;
    qint64 userId = 0;
    QString userName;
    double amount = 0;       // positive, rounded to paise
    QString dc;              // "D" or "C"
    double amount1 = 0;      // amount for "D", minus amount for "C"
    QString shortNarration;  // line narration followed by the long narration, no
                             // separator
    QString om6;             // the same text as shortNarration
    QString ot5;             // the other side: line 1 takes line 2's account, others line 1's
    QVariant accountsGroupId;
    QString accountsGroupName;
    QVariant underGroupId;
    QString underGroupName;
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
    double financeAmt = 0;
    double interestAmt = 0;
    double charges = 0;
    QString invoiceTypeName;

    // What a replace or delete of this voucher must still find.
    VoucherStamp stamp() const { return VoucherStamp{voucherId, transactionType, editStamp}; }
};

// The head of the voucher of that key in the company database; nullopt when there is none.
// Throws DbError when the company cannot be read.
std::optional<StoredVoucherHead> voucherHeadByKey(qint64 voucherId);

// The Ledger rows of a voucher in the order of its lines, with every column
// that follows from the head and the lines (the group columns, read from
// Account, are left empty here).
QVector<LedgerRow> ledgerRowsFor(const VoucherHead& head, const QVector<VoucherLine>& lines);

}  // namespace hv
