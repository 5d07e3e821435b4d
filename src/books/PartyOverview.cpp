/*
 * Builds the texts of a party's overview by running four queries on the company database, one
 * after another, all with the same party name. Each result goes straight into its own list of a
 * local PartyOverview, which is returned once all four are filled. Two small helpers turn stored
 * values into text and differ in how they show an empty one. A query that throws ends the whole
 * load, so the caller gets no half-filled overview.
 */
#include "books/PartyOverview.h"

#include "platform/Db.h"
#include "platform/Format.h"

#include <QSqlQuery>

namespace hv {

namespace {

const QString kPoRule = QString(28, QLatin1Char('-'));

// A sum as the lists show it: unformatted, 0 when empty.
QString poPlain(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : plainNumber(v.toDouble()); }

// A stored value behind a prefix: a number plain, a text as stored, nothing when empty.
QString poText(const QVariant& v) {
    // Without this test a null number column would come out as 0; here the caption stands alone,
    // such as "Ph. " with nothing after it.
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return plainNumber(v.toDouble());
    return v.toString();
}

}  // namespace

// The period limits the tax query alone; contact, sales and items are read without a date.
PartyOverview loadPartyOverview(const QString& name, const QDate& from, const QDate& to) {
    PartyOverview o;
    QSqlQuery acc = exec(companyDb(),
                         QStringLiteral("SELECT address, address2, city, phone, mobile, State, OT23, OT21, ITPAN, "
                                        "ContactPerson, Birthday, Anniversary, CreditLimit FROM Account "
                                        "WHERE AccountName = ? ORDER BY AccountID"),
                         {name});
    // Names may repeat, so each account found appends its own block of 19 lines, in AccountID
    // order.
    while (acc.next()) {
        auto v = [&acc](int i) { return poText(acc.value(i)); };
        o.contact << v(0) << v(1) << v(2) << QStringLiteral("Ph. ") + v(3) << QStringLiteral("M. ") + v(4)
                  << QStringLiteral("State. ") + v(5) << QStringLiteral("S.Code : ") + v(6)
                  << QStringLiteral("GST No. ") + v(7) << QStringLiteral("PAN No. ") + v(8) << kPoRule
                  << QStringLiteral("Cont.:") + v(9) << QStringLiteral("Birthday On ") + v(10)
                  << QStringLiteral("Anniversary On ") + v(11) << kPoRule
                  << QStringLiteral("Cr. Limit:") + poPlain(acc.value(12)) << QString() << kPoRule << kPoRule
                  << kPoRule;
    }

    QSqlQuery sales = exec(companyDb(),
                           QStringLiteral("SELECT SUM(TotalAmount), COUNT(VoucherID) FROM Voucher "
                                          "WHERE TransactionType = 'Sale' AND PartyName = ?"),
                           {name});
    // An aggregate without GROUP BY yields one row even when no voucher matches, so a party
    // without sales still gets its three lines, with 0 bills.
    if (sales.next()) {
        o.sales << QStringList{QStringLiteral("Total Sales:"), Amount::fromStored(sales.value(0)).format00()}
                << QStringList{QStringLiteral("No. of Bills"), poPlain(sales.value(1))}
                << QStringList{QString(26, QLatin1Char('-')), QString(15, QLatin1Char('-'))};
    }

    QSqlQuery items = exec(companyDb(),
                           QStringLiteral("SELECT ItemName, SUM(Qty), SUM(TaxableAmt) FROM Inventory "
                                          "WHERE TransactionType = 'Sale' AND PartyName = ? "
                                          "GROUP BY ItemName ORDER BY ItemName"),
                           {name});
    while (items.next())
        o.items << QStringList{items.value(0).toString(), poPlain(items.value(1)), poPlain(items.value(2))};

    QSqlQuery taxes = exec(companyDb(),
                           QStringLiteral("SELECT IGSTPercentage, SUM(TaxableAmt), SUM(TaxAmount) FROM VAT "
                                          "WHERE EntryDate BETWEEN ? AND ? AND TransactionType IN ('Sale') "
                                          "AND PartyName = ? GROUP BY IGSTPercentage ORDER BY IGSTPercentage"),
                           {isoDate(from), isoDate(to), name});
    // Each rate adds two lines, taxable amount first: a rate of 18 with sums 1000 and 180 gives
    // "Sales @ 18%" with 1000, then "Tax @ 18%" with 180.
    while (taxes.next()) {
        const QString rate = poText(taxes.value(0));
        o.taxes << QStringList{QStringLiteral("Sales @ ") + rate + QLatin1Char('%'), poPlain(taxes.value(1))}
                << QStringList{QStringLiteral("Tax @ ") + rate + QLatin1Char('%'), poPlain(taxes.value(2))};
    }
    return o;
}

}  // namespace hv
