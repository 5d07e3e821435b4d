#pragma once
// The data work behind the EMI receipt register: the amounts quick receipts set against loan
// instalments in a period, one line per instalment settled, narrowed to the parties whose account
// name begins with a typed text; the texts of the register's columns, its total and its print
// rows. One bound query for the whole register; the typed text is a prefix, letter case ignored,
// with "%", "_" and "\" taken as plain characters, and an empty text applies no condition.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace hv {

// The columns of the register, in list order.
enum RefNoRegisterColumn { RnId = 0, RnDate, RnRectNo, RnEmiNo, RnParty, RnAmount, RnColumnCount };

// One listed line: the texts of its six cells. "ID" is the receipt's VoucherID, "Date" the
// receipt's date "dd-MM-yyyy", "Rect No." its voucher number, "EMI No." the instalment number
// (each empty when not stored), "Party Name" the party and "Amount" what the receipt set against
// the instalment in "0.00" ("0.00" when not stored).
struct RefNoRegisterLine {
    std::array<QString, RnColumnCount> cells;
    TypedCell id, rectNo, emiNo;  // numbers, empty when not stored
    QDate date;
    Amount amount;
    // The list's row: the cells as values.
    TypedRow typedRow() const;
};

// The register's columns (heading, width in twips, alignment, kind), in RefNoRegisterColumn order.
const QVector<TypedColumn>& refNoRegisterColumns();

// The kind of the receipts the register lists.
inline constexpr const char* kRefNoRegisterKind = "Quick Receipt";

// The "Quick Receipt" Ref rows dated from..to (both included) whose account name begins with
// accountPrefix, ordered by date, voucher number and instalment number. Throws DbError.
QVector<RefNoRegisterLine> loadRefNoRegister(const QDate& from, const QDate& to, const QString& accountPrefix);

// The total of the listed amounts as the box shows it, in the "##0.00#" form; "0" for no line.
QString refNoRegisterTotal(const QVector<Amount>& amounts);

// The header of the window and the title of its print.
inline constexpr const char* kRefNoRegisterHeader = "EMI RECEIPT REGISTER";
// The template of the print, shared with the registers of quick entries.
inline constexpr const char* kRefNoRegisterTemplate = "QuickPaymentRegister.rpt";

// Fills Printing with one row per listed line, in list order: t1 date, t2 "Rect No.", t4 party,
// T5 amount as shown, T16 the title and the company header c1-c7 (c7 the TIN number); no serial,
// no period, t3 empty. All rows or none. Throws DbError.
void writeRefNoRegisterPrinting(const QVector<RefNoRegisterLine>& lines);

}  // namespace hv
