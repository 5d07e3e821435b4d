/*
 * Turns a day's sale vouchers and cash ledger lines into the owner's SMS and passes it to the
 * gateway. GetOptions reads the switch and mobile, which the caller holds and gives to
 * GetOwnerDailyDetail when the message is due. From there the figures go through readDailySummary
 * into dailySummaryText, which only formats them. The gateway parts are loaded again at sending,
 * while the mobile stays the one the caller held.
 */
#include "maintenance/OwnerSummary.h"

#include "app/LoginState.h"
#include "app/SmsGateway.h"
#include "platform/Db.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Msg.h"

namespace hv {

namespace {

struct OwnerSaleFigures {
    int count = 0;
    Amount amount;
};

// Empty terms leave the filter out, so vouchers of any payment terms count. count(VchNo) passes
// over a voucher whose number is NULL, though its amount is still summed.
OwnerSaleFigures ownerSales(const QSqlDatabase& db, const QDate& today, const QString& terms) {
    QString sql = QStringLiteral("SELECT count(VchNo), SUM(TotalAmount) FROM Voucher WHERE TransactionType = 'Sale' AND EntryDate = ?");
    QVariantList params{isoDate(today)};
    if (!terms.isEmpty()) {
        sql += QStringLiteral(" AND PaymentTerms = ?");
        params << terms;
    }
    QSqlQuery q = exec(db, sql, params);
    OwnerSaleFigures f;
    if (q.next()) {
        f.count = q.value(0).toInt();
        f.amount = Amount::fromStored(q.value(1));
    }
    return f;
}

// The two calls differ only in the comparison: "<" stops at the end of yesterday, "<=" takes in
// today's lines. Dates compare as ISO text, and a line without a date falls in neither.
Amount ownerCash(const QSqlDatabase& db, const QDate& today, bool includeToday) {
    const QString cmp = includeToday ? QStringLiteral("<=") : QStringLiteral("<");
    // Account 1 is the cash account; all its lines count, the second book's included.
    QSqlQuery q = exec(db, QStringLiteral("SELECT OpBal, DC, (SELECT SUM(Amount1) FROM Ledger WHERE Ledger.AccountID = Account.AccountID "
                                          "AND EntryDate %1 ?) FROM Account WHERE AccountID = 1").arg(cmp),
                       {isoDate(today)});
    if (!q.next())
        return Amount();
    return ownerCashBalance(Amount::fromStored(q.value(0)), q.value(1).toString(), Amount::fromStored(q.value(2)));
}

}  // namespace

// Lines carry their sign, debit positive. Opening 500 "D" with lines of -200 gives 300; opening
// 500 on the credit side with lines of 800 also gives 300.
Amount ownerCashBalance(Amount opBal, const QString& dc, Amount lines) {
    return isDebit(dc) ? opBal + lines : lines - opBal;
}

DailySummary readDailySummary(const QSqlDatabase& db, const QDate& today) {
    DailySummary s;
    const OwnerSaleFigures cash = ownerSales(db, today, QStringLiteral("Cash"));
    const OwnerSaleFigures credit = ownerSales(db, today, QStringLiteral("Credit"));
    // Asked for separately, not added up from the two above: a sale with other or no payment terms
    // is in the total only.
    const OwnerSaleFigures all = ownerSales(db, today, QString());
    s.cashCount = cash.count;
    s.cashAmount = cash.amount;
    s.creditCount = credit.count;
    s.creditAmount = credit.amount;
    s.totalCount = all.count;
    s.totalAmount = all.amount;
    s.openingCash = ownerCash(db, today, false);
    s.closingCash = ownerCash(db, today, true);
    return s;
}

QString dailySummaryText(const QString& companyName, const QDate& today, const DailySummary& s) {
    // The text is joined with +, not filled in with arg(), so a percent sign in the company name
    // is never taken for a place marker.
    const QString nl = QStringLiteral("%0a");
    return QStringLiteral("Co. Name ") + companyName + nl + QStringLiteral("Date : ") + formatDate(today) + nl +
           QStringLiteral("Cash Sale (") + QString::number(s.cashCount) + QStringLiteral(")  Amt : ") + s.cashAmount.format00() + nl +
           QStringLiteral("Credit Sale (") + QString::number(s.creditCount) + QStringLiteral(")  Amt : ") + s.creditAmount.format00() + nl +
           QStringLiteral("Total Sale (") + QString::number(s.totalCount) + QStringLiteral(")  Amt : ") + s.totalAmount.format00() + nl +
           QStringLiteral(" Op. Bal. ") + s.openingCash.format00() + nl + QStringLiteral(" Clo. Bal. ") + s.closingCash.format00();
}

OwnerSummarySettings GetOptions() {
    // Both fields change only after the load has returned, so a throw leaves "N" and no mobile.
    OwnerSummarySettings out{QStringLiteral("N"), QString()};
    try {
        const GatewaySettings g = loadGatewaySettings();
        out.sendSwitch = g.sendOwner ? QStringLiteral("Y") : QStringLiteral("N");
        out.mobile = g.ownerMobile;
    } catch (const std::exception&) {
        // Options that cannot be read leave the summary off.
    }
    return out;
}

bool GetOwnerDailyDetail(const OwnerSummarySettings& settings) {
    if (settings.sendSwitch != QLatin1String("Y") || settings.mobile.trimmed().isEmpty())
        return false;
    try {
        // The day is read once, so the figures and the date in the text agree even when midnight
        // passes meanwhile.
        const QDate today = clockToday();
        const DailySummary s = readDailySummary(companyDb(), today);
        const QString text = dailySummaryText(login().CurrentCompanyName, today, s);
        const GatewaySettings g = loadGatewaySettings();
        return SendGatewaySMSWhenOnline(g.part1, g.part2, g.part3, settings.mobile, text).has_value();
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
}

}  // namespace hv
