#pragma once
// The data work behind the bank entry register: the bank entries of a period, for all banks or one
// bank and all kinds or one kind, with their totals and the rows of the register's print. One bound
// query for the whole register.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace hv {

// The register's columns, in list order.
enum BankRegisterColumn {
    BrId = 0, BrDate, BrBank, BrEntry, BrParty, BrChqNo, BrChqDt, BrRemarks, BrAmount, BrExp, BrNet, BrColumnCount
};
const QVector<TypedColumn>& bankRegisterColumns();

// The first choices of the bank and kind boxes: no condition on the bank, every bank kind.
inline constexpr const char* kAllBanks = "---All Bank---";
inline constexpr const char* kAllEntries = "---All Entries---";
// The kind box's choices: kAllEntries, then six kinds ("Draft Issued" is listed under the first only).
QStringList bankRegisterKindChoices();
// The stored kinds a choice lists; empty for a text that is no choice.
QStringList bankRegisterKinds(const QString& choice);
// The bank box's choices: kAllBanks, then the accounts of the bank group and of the groups below
// it at any depth, by name. Throws DbError.
QStringList bankRegisterBanks();

// The bank entries dated from..to (both included) of the bank named (letter case aside; kAllBanks:
// every entry that names a bank) and the kind choice, ordered by date and key, as list rows. A kind
// text that is no choice lists nothing. Throws DbError.
QVector<TypedRow> loadBankRegister(const QDate& from, const QDate& to, const QString& bank, const QString& kindChoice);

// A total as its box shows it: "0.00".
QString bankRegisterTotal(const QVector<Amount>& amounts);

// The header of the window and the title of its print, and the print's template.
inline constexpr const char* kBankRegisterHeader = "BANK ENTRY REGISTER";
inline constexpr const char* kBankRegisterTemplate = "BankEntryRegister.rpt";

// Fills Printing with one row per listed row, in list order: t1 date, t2 bank, t3 kind, t4 party,
// T5 cheque no., T6 cheque date, T7 remarks, N2-N4 the three amounts, T16 the header, t17
// " FROM DATE : d TO : d", c1-c7 the company; no serial. All rows or none. Throws DbError.
void writeBankRegisterPrinting(const QVector<TypedRow>& rows, const QDate& from, const QDate& to);

}  // namespace hv
