// The balance as on a day on every screen that reads it from the kept month sums (the balances the
// balance sheet reads, the trial balance as on a day and over a period) equals a direct sum of the
// lines dated up to the day, the stored dates compared as texts: for days early and late in a
// month, lines on the day itself, and lines whose stored date is no whole day.
#include "masters/Balances.h"
#include "statements/TrialFixture.h"

using namespace hv;
using namespace hv::test;

namespace {

class BalanceAsOnDayTest : public TrialTest {
protected:
    // A line with its date stored as given (any text), a signed amount in paise.
    void rawLine(qint64 voucherId, const QString& date, qint64 accountId, qint64 paise,
                 const QString& kind = QStringLiteral("Journal"), int on5 = 0) {
        insertRow(db(), "Ledger",
                  {{"VoucherID", voucherId}, {"TranType", kind}, {"EntryDate", date}, {"AccountID", accountId},
                   {"Amount", qAbs(paise) / 100.0}, {"DC", paise >= 0 ? "D" : "C"}, {"Amount1", paise / 100.0},
                   {"AccountsGroupID", m_accountGroup.value(accountId)},
                   {"AccountsGroupName", m_groups.value(m_accountGroup.value(accountId))}, {"ON5", on5}});
    }

    // Each account's balance as the balance sheet reads it (counted as on the day), in paise.
    std::map<qint64, qint64> sheetBalances(const QDate& asOn) {
        const std::optional<QHash<qint64, double>> balances = MasterBalancesAsOn(asOn);
        EXPECT_TRUE(balances);
        std::map<qint64, qint64> out;
        if (balances)
            for (auto it = balances->constBegin(); it != balances->constEnd(); ++it)
                out[it.key()] = Amount::fromStored(it.value()).paise();
        return out;
    }
    // Each account's figure in a trial balance view (debit positive), in paise; none for an
    // account the view leaves out.
    static std::map<qint64, qint64> trialFigures(const TrialView& v) {
        std::map<qint64, qint64> out;
        for (const TrialRow& r : v.rows)
            if (r.key && (r.kind.isEmpty() || r.kind == QLatin1String("Account")))
                out[*r.key] = r.debit ? r.debit->paise() : -r.credit->paise();
        return out;
    }
    // Each account's signed opening plus the sum of its lines the condition takes, in paise.
    std::map<qint64, qint64> directSums(const QString& lineCondition, const QVariantList& params) {
        std::map<qint64, qint64> out;
        for (const QVariantMap& r :
             rows(db(),
                  QString("SELECT A.AccountID, CASE WHEN A.DC = 'D' THEN 1 ELSE -1 END * CAST(round(COALESCE(A.OpBal, 0) "
                          "* 100) AS INTEGER) + (SELECT COALESCE(SUM(CAST(round(L.Amount1 * 100) AS INTEGER)), 0) FROM "
                          "Ledger L WHERE L.AccountID = A.AccountID AND %1) AS P FROM Account A")
                      .arg(lineCondition),
                  params))
            out[r.value("AccountID").toLongLong()] = r.value("P").toLongLong();
        return out;
    }
    // The direct sums without the accounts at zero (which the grouped trial balance leaves out).
    static std::map<qint64, qint64> nonZero(std::map<qint64, qint64> sums) {
        std::erase_if(sums, [](const auto& it) { return it.second == 0; });
        return sums;
    }

    // What the balance sheet takes: the main book, every line less those dated after the day.
    static constexpr const char* kSheetLines = "COALESCE(L.ON5, 0) = 0 AND NOT (L.EntryDate > ?)";
    // What the trial balance counts: both books, lines of the counted kinds.
    static constexpr const char* kTrialKinds =
        "L.TranType NOT IN ('Stock Issue','Stock Receive','Simple Payment','Simple Receipt')";
};

// Dates an older file or another program may have stored: a month alone, day 00, a day the month
// does not have, a day without its leading zero, a time after the day, another order, letters.
// Each sits on an account of its own among ordinary lines before, on and after the days asked for,
// with a line of the second book and one of a kind the trial balance leaves out on the same date.
TEST_F(BalanceAsOnDayTest, LinesOfDatesThatAreNoWholeDayCountAsTheirStoredDateCompares) {
    group(16, "Sundry Debtors");
    const QString oddDates[] = {"2024-06",    "2024-06-00", "2024-07",       "2024-06-31", "2024-6-15",
                                "2024-06-1",  "2024-06-32", "2024-06-15 10:30", "15-06-2024", "2024-05-3",
                                "2024-06-xx", "2024-06-1A", "2024-02-30",    "2025",       ""};
    qint64 vch = 0;
    qint64 id = 100;
    for (const QString& odd : oddDates) {
        ++id;
        account(id, "Party " + QString::number(id), 16, 1.0, "C");
        for (const auto& [date, paise] : {std::pair{"2024-05-31", 1000}, std::pair{"2024-06-01", 2000},
                                          std::pair{"2024-06-15", -500}, std::pair{"2024-06-30", 700},
                                          std::pair{"2024-07-01", 300}, std::pair{"2024-07-31", -200}})
            rawLine(++vch, QString::fromLatin1(date), id, paise);
        rawLine(++vch, odd, id, 4000);
        rawLine(++vch, odd, id, 100, "Receipt", 1);
        rawLine(++vch, odd, id, 50000, "Stock Issue");
    }
    // The cash account of a company whose only lines in June and July are of such dates.
    account(1, "Cash", 16);
    rawLine(++vch, "2024-06", 1, -4000);
    rawLine(++vch, "2024-06-00", 1, 4000);
    rawLine(++vch, "2024-07", 1, -4000);

    const QDate days[] = {QDate(2024, 5, 31), QDate(2024, 6, 1),  QDate(2024, 6, 2),  QDate(2024, 6, 14),
                          QDate(2024, 6, 15), QDate(2024, 6, 16), QDate(2024, 6, 29), QDate(2024, 6, 30),
                          QDate(2024, 7, 1),  QDate(2024, 7, 2),  QDate(2024, 7, 31), QDate(2025, 3, 31)};
    for (const QDate& day : days) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QString d = isoDate(day);
        EXPECT_EQ(sheetBalances(day), directSums(kSheetLines, {d}));
        EXPECT_EQ(trialFigures(LoadClosingTrialAlphabetic(day, {}, false)),
                  directSums(QString(kTrialKinds) + " AND L.EntryDate <= ?", {d}));
        for (const QDate& from : {QDate(2024, 4, 1), QDate(2024, 6, 1), QDate(2024, 6, 2), QDate(2024, 6, 16),
                                  QDate(2024, 7, 1)}) {
            if (from > day)
                continue;
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(trialFigures(LoadClosingTrialGroup(from, day)),
                      nonZero(directSums(QString(kTrialKinds) + " AND L.EntryDate BETWEEN ? AND ?", {isoDate(from), d})));
        }
    }
    // The cash as on 31-05-2024: none of its lines is dated up to that day.
    EXPECT_EQ(sheetBalances(QDate(2024, 5, 31)).at(1), 0);
}

// A day early in its month is read as the month's kept sum less the lines after the day: a line
// on the day itself, with lines before and after it in the same month, is counted once.
TEST_F(BalanceAsOnDayTest, ADayEarlyInItsMonthCountsItsOwnLinesOnce) {
    group(16, "Sundry Debtors");
    account(1, "A", 16);
    account(2, "B", 16, 5.0, "C");
    // Each line its own power of two of paise, so that a line dropped or counted twice shows.
    struct OdLine {
        QDate date;
        qint64 account;
        qint64 paise;
    };
    QVector<OdLine> lines;
    qint64 vch = 0, bit = 1;
    for (const QDate& d : {QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 6, 1), QDate(2024, 6, 2),
                           QDate(2024, 6, 3), QDate(2024, 6, 4), QDate(2024, 6, 5), QDate(2024, 6, 10),
                           QDate(2024, 6, 20), QDate(2024, 6, 30), QDate(2024, 7, 1), QDate(2024, 7, 2)}) {
        for (qint64 a : {1, 2}) {
            const qint64 paise = a == 1 ? bit : -bit;
            rawLine(++vch, isoDate(d), a, paise);
            lines.push_back({d, a, paise});
            bit *= 2;
        }
    }
    // The openings are A 0 and B 5.00 Cr.
    const auto expected = [&](const QDate& from, const QDate& to) {
        std::map<qint64, qint64> out{{1, 0}, {2, -500}};
        for (const OdLine& l : lines)
            if ((!from.isValid() || l.date >= from) && l.date <= to)
                out[l.account] += l.paise;
        return out;
    };
    for (const QDate& day : {QDate(2024, 6, 1), QDate(2024, 6, 2), QDate(2024, 6, 3), QDate(2024, 6, 5),
                             QDate(2024, 7, 1), QDate(2024, 7, 2)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const std::map<qint64, qint64> want = expected(QDate(), day);
        EXPECT_EQ(sheetBalances(day), want);
        EXPECT_EQ(trialFigures(LoadClosingTrialAlphabetic(day, {}, false)), want);
        for (const QDate& from : {QDate(2024, 4, 1), QDate(2024, 6, 1), QDate(2024, 6, 2)}) {
            if (from <= day) {
                EXPECT_EQ(trialFigures(LoadClosingTrialGroup(from, day)), nonZero(expected(from, day)))
                    << from.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

}  // namespace
