#pragma once
// The data work behind the quick entry registers (quick payments, quick receipts, draw receipts):
// the register a header names, the vouchers of its kind in a period narrowed by six prefix
// searches, the totals and the rows of the print. One bound query for the whole register.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace hv {

// The register's columns, in list order.
enum QuickRegisterColumn {
    QrId = 0, QrDate, QrMode, QrNo, QrParty, QrChqNo, QrChqDt, QrBank, QrTotal, QrPenalty, QrCash, QrRemarks,
    QrAgent, QrColumnCount
};
// The columns as the window opens (the widths before the first OK).
const QVector<TypedColumn>& quickRegisterColumns();
// The widths in twips after an OK (0 hides), and the fourth column's caption from then on.
const QVector<int>& quickRegisterListedTwips();
inline constexpr const char* kQuickRegisterNoCaption = "Receipt No.";

// The three registers: caption, header and the kind listed, and the header's "SIMPLE" form that
// F9 switches to and back with the kind it lists (none for the draw receipts).
struct QuickRegisterKind {
    const char* caption;
    const char* header;
    const char* transactionType;
    const char* simpleHeader = nullptr;
    const char* simpleTransactionType = nullptr;
};
const QVector<QuickRegisterKind>& quickRegisterKinds();
// The kind a header lists, its simple form's included (exact comparison); an empty text for any
// other header.
QString quickRegisterTransactionType(const QString& header);
// F9: the payment and receipt headers to their "SIMPLE" forms and back; any other unchanged.
QString quickRegisterToggledHeader(const QString& header);

// The six searches, each the start of a value (letter case aside, typed pattern characters taken
// as themselves). An empty search sets no condition.
struct QuickRegisterSearch {
    QString mode;       // Voucher.AccountName
    QString party;      // Voucher.PartyName
    QString group;      // the party account's AccountsGroupName
    QString slipNo;     // VchNo as a number's text
    QString remarks;    // LongNarration
    QString agent;      // BrokerName, a missing agent read as "0"
};

// The vouchers of the kind dated from..to (both included) meeting the searches, ordered by date,
// then number, as list rows. Nothing for an empty kind. Throws DbError.
QVector<TypedRow> loadQuickRegister(const QString& transactionType, const QDate& from, const QDate& to,
                                    const QuickRegisterSearch& search);

// A total as its box shows it: "0" for no row, else "##0.00#" (two decimals, a third only when it
// is not zero, no grouping).
QString quickRegisterTotal(const QVector<Amount>& amounts);

// The print's template.
inline constexpr const char* kQuickRegisterTemplate = "QuickEntryRegister.rpt";

// Fills Printing with one row per listed row: t1 date, t2 mode, t4 party, T5 cheque no., T6 cheque
// date, T7 bank, N2-N4 the three amounts, T16 the header, c1-c7 the company; no serial. All rows
// or none. Throws DbError.
void writeQuickRegisterPrinting(const QVector<TypedRow>& rows, const QString& header);

}  // namespace hv
