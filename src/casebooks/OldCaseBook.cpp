#include "casebooks/OldCaseBook.h"

#include "casebooks/CaseBook.h"

#include "platform/Db.h"

#include <QSqlQuery>

namespace hv {

namespace {

constexpr CaseBookKind kOcbOldCases{"Old Case", "v.PartyID"};

// A row of the shared case book read, without the EMI amount the old book does not show.
OldCaseBookRow ocbRead(const QSqlQuery& q) {
    const CaseBookRow read = readCaseBookRow(q);
    OldCaseBookRow r;
    static_cast<CaseBookValues&>(r) = read;
    for (int from = 0, to = 0; from < CbColumnCount; ++from)
        if (from != CbEmiAmt)
            r.cells[size_t(to++)] = read.cells[size_t(from)];
    return r;
}

QString ocbWhere(const QDate& from, const QDate& to, const OldCaseBookFilter& filter, QVariantList& params) {
    return caseBookWhere(kOcbOldCases, from, to, filter.first, filter.second, params);
}

}  // namespace

QStringList oldCaseBookSearchChoices() {
    return {QStringLiteral("Mobile"), QStringLiteral("AccountName"), QStringLiteral("City"), QStringLiteral("Case No."),
            QStringLiteral("UserName")};
}

QVector<OldCaseBookRow> loadOldCaseBook(const QDate& from, const QDate& to, const OldCaseBookFilter& filter) {
    QVariantList params;
    const QString where = ocbWhere(from, to, filter, params);
    return loadCaseBookRows(where, params, ocbRead);
}

OldCaseBookPages pageOldCaseBook(const QDate& from, const QDate& to, const OldCaseBookFilter& filter) {
    QVariantList params;
    const QString where = ocbWhere(from, to, filter, params);
    // The totals at once, as the new case book runs them; the rows as the list scrolls.
    return pageCaseBookRows(where, params, ocbRead);
}

TypedRow OldCaseBookRow::typedRow() const {
    const auto day = [](const QDate& d) { return d.isValid() ? TypedCell(d) : TypedCell(); };
    return TypedRow{{voucherId, day(date), cells[OcbCaseNo], cells[OcbName], cells[OcbMobile], cells[OcbLoan], finance,
                     interest, emis, day(startOn), cells[OcbGuarantor], cells[OcbGMobile]}};
}

const QVector<TypedColumn>& oldCaseBookColumns() {
    // The new case book's columns without its EMI amount (an old case's instalments differ).
    static const QVector<TypedColumn> columns = [] {
        QVector<TypedColumn> c = caseBookColumns();
        c.remove(9);  // "Emi Amt"
        return c;
    }();
    return columns;
}

void writeOldCaseBookPrinting(const QVector<OldCaseBookRow>& rows, const QDate& from, const QDate& to) {
    // Without the EMI amount the start date, the guarantor and his mobile move up into t9 .. T12.
    writeCaseBookPrintingRows(
        int(rows.size()), [&rows](int i) { return rows.at(i).cells.data(); },
        {{OcbStartOn, OcbGuarantor, OcbGMobile}, {"Start On", "Gurrantor", "G.Mobile"}}, from, to);
}

}  // namespace hv
