#pragma once
// The data work behind the amount trace: every Ledger line whose amount lies between two amounts,
// with its date, kind, account and narration, and the debit and credit totals.
#include "platform/Amount.h"
#include "app/TypedListModel.h"

#include <QString>
#include <QVector>
#include <optional>

namespace hv {

enum TraceColumn { TrId = 0, TrDate, TrType, TrAccount, TrRemarks, TrDebit, TrCredit, TrColumnCount };
const QVector<TypedColumn>& traceColumns();

// The kind as the list shows it: four kinds abbreviated, every other as stored.
QString traceTypeText(const QString& tranType);

// The refusal of a search, text and title; nullopt when the amounts may be searched. An empty or
// zero from-amount, then an empty or zero to-amount, then a to-amount below the from-amount.
struct TraceRefusal {
    QString text;
    QString title;
};
std::optional<TraceRefusal> traceRefusal(Amount from, Amount to);

// Every Ledger line (both books, every kind and date) whose Amount lies from..to, both included,
// ordered by date, voucher and side ("C" before "D"). Throws DbError.
QVector<TypedRow> loadTrace(Amount from, Amount to);

// The totals as the boxes show them: "0" for no row, else "0.00".
struct TraceTotals {
    QString debit = QStringLiteral("0");
    QString credit = QStringLiteral("0");
};
TraceTotals traceTotals(const QVector<TypedRow>& rows);

}  // namespace hv
