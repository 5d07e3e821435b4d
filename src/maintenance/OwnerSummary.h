#pragma once
// The owner's daily summary: today's sales and the cash position, sent by SMS to the owner's
// mobile when a company is left through the closing backup's Close.
#include "platform/Amount.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace hv {

struct DailySummary {
    int cashCount = 0, creditCount = 0, totalCount = 0;
    Amount cashAmount, creditAmount, totalAmount;
    Amount openingCash, closingCash;
};

// The cash account's balance from its opening balance and the sum of its ledger lines: with DC
// "D" the sum of both, otherwise the lines less the opening balance.
Amount ownerCashBalance(Amount opBal, const QString& dc, Amount lines);

// Today's figures of the company database: "Sale" vouchers (cash, credit, all; counted by their
// numbers) and the cash account's balance before today and up to today.
DailySummary readDailySummary(const QSqlDatabase& db, const QDate& today);

// The SMS text: seven lines joined by "%0a".
QString dailySummaryText(const QString& companyName, const QDate& today, const DailySummary& s);

// The owner summary switch and mobile as the closing backup holds them from its load.
struct OwnerSummarySettings {
    QString sendSwitch;  // "Y" or "N"
    QString mobile;
};
OwnerSummarySettings GetOptions();

// Sends the summary when the switch is "Y" and a mobile is set, and the computer is online.
// A failure shows the standard error box. Returns true when a request was made.
bool GetOwnerDailyDetail(const OwnerSummarySettings& settings);

}  // namespace hv
