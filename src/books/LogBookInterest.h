#pragma once
// The log book's interest view: simple interest on one account's balance over a period. The
// balance brought into the period earns interest from the From date, every movement of the period
// from its own date, each to the To date, with the rate and grace days of its side:
//
//     days     = (To - date) - grace(side) [+ 1 with the inclusive-day option]
//     interest = amount * rate(side) / 100 * days / 30      (the rate is a rate per 30 days)
//
// Days are not limited: more grace days than the period gives negative days and interest.
// Besides the walk itself: the totals under the list, the two journal lines that book the net
// interest against account 990 or 991, the interest print and the deletion of listed vouchers.
// Nothing here shows a window or a message; failures come back as exceptions.
#include "books/BookList.h"
#include "entries/VoucherRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace hv {

struct LogBookPrintHeader;

// Interest list columns.
enum InterestColumn {
    InDate,       // "Date"       dd-MM-yyyy
    InType,       // "Type"       short kind; empty on the opening row
    InVoucherId,  // "Voucher ID" empty on the opening row
    InName,       // "Name"       OT5, or "Opening Balance"
    InDebit,      // "Debit"
    InCredit,     // "Credit"
    InDays,       // "Days"       plain number
    InDrInt,      // "Dr. Int."   two decimals on a debit row
    InCrInt,      // "Cr. Int."   two decimals on a credit row
    InterestColumnCount
};

// The rates (per cent per 30 days) and grace days of each side, as typed numbers.
struct InterestTerms {
    double debitRate = 0;
    double creditRate = 0;
    double debitGrace = 0;
    double creditGrace = 0;
    bool inclusiveDay = false;  // one more day of interest on every row
};

// One movement of the account inside the period.
struct InterestEntry {
    QDate date;
    QString type;                     // short kind
    std::optional<qint64> voucherId;  // the Ledger row's VoucherID; none when it has none
    QString name;                     // OT5
    Amount amount;                    // positive
    bool debit = true;
    // The voucher as it was stored when the list was read (voucherId 0: no Voucher row under the
    // key); a deletion acts on the voucher only while it is still stored so.
    VoucherStamp loaded;
};

// One row of the interest list: the opening row or a movement, with its days and interest.
struct InterestRow {
    QDate date;
    QString type;                     // short kind; empty on the opening row
    std::optional<qint64> voucherId;  // none on the opening row
    VoucherStamp loaded;              // see InterestEntry
    QString name;                     // OT5, or "Opening Balance"
    bool debit = true;                // the side of the amount and of the interest
    Amount amount;                    // positive: what the totals add
    // The opening row only: the balance brought in as read (positive), which the list shows in
    // "##0.00#" and the print gives to three decimals.
    std::optional<double> opening;
    double days = 0;
    Amount interest;  // the row's interest, in paise by halves away from zero
};

// The shown text of a cell of the interest list (InterestColumn).
QString interestCellText(const InterestRow& row, int column);

struct InterestWalk {
    QVector<InterestRow> rows;  // the opening row first
    Amount closingBalance;  // the opening balance moved by every entry
};

// The interest list: the opening row (signed opening balance, debit above 0, dated From; its
// amount "##0.00#"), then one row per entry in the given order (amounts "0.00"). The opening
// row's interest runs over its own "Days".
InterestWalk interestWalk(double openingBalance, const QDate& from, const QDate& to,
                          const QVector<InterestEntry>& entries, const InterestTerms& terms);

// What the walk needs from the company file: the account's signed OpBal/DC with every Ledger
// row of it dated before From (whatever its book), and its rows of From..To by date, as stored
// within a date, each with its voucher as stored. Throws DbError, or LogBookError when no
// account has that id.
struct InterestSource {
    // The stored REALs summed as read, not taken to paise: the opening row shows it to three
    // decimals and its interest runs on that.
    double openingBalance = 0;
    QVector<InterestEntry> entries;
};
InterestSource readInterestSource(qint64 accountId, const QDate& from, const QDate& to);

// ---- totals ----

struct InterestTotals {
    QString totalDebit = QStringLiteral("0");   // txtTotalDrInt
    QString totalCredit = QStringLiteral("0");  // txtTotalCrInt
    QString intDebit = QStringLiteral("0");     // txtIntDr
    QString intCredit = QStringLiteral("0");    // txtIntCr
    QString net;                                 // txtNetInterest: "0.00" + " Dr."/" Cr."
    // The sums the boxes show, as amounts: the two interest sums are what the interest journal books.
    Amount debit, credit, interestDebit, interestCredit;
    // The size of the net interest.
    Amount netSize() const { return (interestDebit - interestCredit).abs(); }
};
// The ticked rows' debits, credits and interest on each side, each box in "0.00" ("0" when
// nothing is ticked); the net is " Dr." only when strictly positive.
InterestTotals interestTotals(const QVector<InterestRow>& rows, const QVector<bool>& ticked);

// ---- the interest journal ----

// The two lines that book the net interest (the sums of the "Int. Dr." and "Int. Cr." boxes,
// InterestTotals): when Int. Dr. exceeds Int. Cr. the account "D" against account 990 "C",
// otherwise the account "C" against account 991 "D", both for the size of the net. Throws
// LogBookError when account 990 or 991 does not exist.
QVector<VoucherLine> interestJournalLines(Amount interestDebit, Amount interestCredit, qint64 accountId,
                                          const QString& accountName);

// ---- print ----

inline constexpr const char* InterestTemplate = "SimpleInterest.rpt";

struct InterestPrintBoxes {
    InterestTotals totals;  // T11-T14 and the net's size T15
    double debitRate = 0;   // T18
    double creditRate = 0;  // T19
};
// Every row of the list, ticked or not: N1 serial, t1 date, t2 type, t3 name, t4/T5 debit and
// credit as numbers, T6 days, T7/T8 the interest cells; T11-T15 and T18-T19 the boxes as numbers,
// T16 the account, t17 "From : dd-MM-yyyy To dd-MM-yyyy", T23-T30 the headings; c1-c7 (TINNo).
void WriteInterestPrinting(const QVector<InterestRow>& rows, const InterestPrintBoxes& boxes,
                           const LogBookPrintHeader& header);

// ---- deleting listed vouchers ----

// A deletion that may not go ahead; nothing was deleted. The message names the voucher refused
// and the receipts set off against it (interestDeleteRefusalText).
class InterestDeleteRefused : public std::runtime_error {
public:
    explicit InterestDeleteRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// What a voucher is called in a message: its kind (with its sub-kind, as "Journal (Draw)"), its
// date and its key: "Draw Receipt of 10-05-2024, Voucher ID 31".
struct VoucherMention {
    QString kind;
    QString subKind;
    QDate date;
    qint64 voucherId = 0;
};
QString voucherMentionText(const VoucherMention& v);
// The refusal of a voucher that receipts are set off against: the voucher, the receipts (at most
// five named, the rest counted) and what to do; receiptsInAll counts every receipt.
QString interestDeleteRefusalText(const VoucherMention& refused, const QVector<VoucherMention>& receipts,
                                  qsizetype receiptsInAll);

// Deletes the vouchers of the rows, through the posting writer: their Ledger, Voucher and Ref rows
// and their own attachments (Barcode rows of owner kind 0), all in one transaction. Rows without
// a voucher (the opening row) delete nothing; a voucher named twice is deleted once. Throws
// InterestDeleteRefused, before anything is deleted, when a receipt is set off against one of
// them; PostingRefused (VoucherPosting::staleText) when one is no longer stored as the list read
// it; DbError on a database failure (nothing is deleted then either). Returns the number of
// distinct vouchers deleted.
qsizetype deleteInterestVouchers(const QVector<InterestRow>& rows);

// The interest list: a book list over interest rows whose rows carry a tick in their first
// column. A new set of rows comes in ticked; the ticks change nothing else.
class InterestListModel : public TypedListModel {
    Q_OBJECT
public:
    using TypedListModel::TypedListModel;
    // Replaces every row, each ticked.
    void setTickedRows(QVector<InterestRow> rows);
    // The rows shown (none once the list is cleared), and those ticked.
    QVector<InterestRow> interestRows() const;
    QVector<InterestRow> tickedRows() const;
    // The totals the boxes under the list show: those of the ticks when they were last added up.
    void setShownTotals(const InterestTotals& totals) { m_totals = totals; }
    const InterestTotals& shownTotals() const { return m_totals; }
    QVector<bool> ticks() const { return m_ticks; }
    bool ticked(int row) const { return row >= 0 && row < m_ticks.size() && m_ticks[row]; }
    void setTicked(int row, bool on);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QVector<bool> m_ticks;
    InterestTotals m_totals;
};

}  // namespace hv
