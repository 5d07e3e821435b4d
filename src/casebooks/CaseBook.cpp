/*
 * Turns a period, two search pairs and a finance-amount range into one SQL condition with bound
 * values, and uses it to list, count, total and print cases. cbWhere builds the condition for new
 * cases; loadCaseBook and pageCaseBook hand it to the shared templates, which read rows through
 * readCaseBookRow, while countCaseBook runs the same condition for the totals. Placeholders are
 * positional, so values must be appended in the order their text joins the condition. The thirteen
 * columns keep one order in the SELECT, the cells, the typed row and the list's headings.
 */
#include "casebooks/CaseBook.h"

#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"
#include "reports/QueryRowSource.h"

#include <QSqlQuery>

namespace hv {

namespace {

// The text of a stored number as the book compares it: a whole number without decimals
// (12, not 12.0), any other as SQLite writes it (250.5).
QString cbPlainSql(const QString& column) {
    // The column text replaces each %1. A stored 12.0 equals its integer cast and gives "12";
    // 250.5 differs from 250 and gives "250.5". A NULL stays NULL, so a LIKE on it selects
    // nothing.
    return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS TEXT) "
                          "ELSE CAST(%1 AS TEXT) END")
        .arg(column);
}

// Goes straight after a column or expression and takes one bound pattern. The C++ escape leaves a
// single backslash in the SQL, the escape character for wildcards in that pattern.
constexpr const char* kCbLike = " LIKE ? ESCAPE '\\'";

// Adds at most one condition. The empty alternative of the variant matches no branch, so both
// where and params stay as they were.
void cbRangeCondition(const AmountRange& range, QStringList& where, QVariantList& params) {
    if (const auto* b = std::get_if<AmountBetween>(&range)) {
        where << QStringLiteral("v.FinanceAmt BETWEEN ? AND ?");
        // Low goes first, to match the two marks. BETWEEN does not swap its bounds, so "2000-1000"
        // selects no case.
        params << b->low << b->high;
    } else if (const auto* l = std::get_if<AmountList>(&range)) {
        // One mark for each amount keeps marks and values equal in number: "100,200" becomes IN
        // (?,?) with 100 and 200 bound.
        QStringList marks;
        for (double a : l->amounts) {
            marks << QStringLiteral("?");
            params << a;
        }
        where << QStringLiteral("v.FinanceAmt IN (%1)").arg(marks.join(QLatin1Char(',')));
    } else if (const auto* p = std::get_if<AmountPrefix>(&range)) {
        where << cbPlainSql(QStringLiteral("v.FinanceAmt")) + QString::fromLatin1(kCbLike);
        // The comparison is on text, not on size: "25" finds 25, 250.5 and 2500, but not 1250.
        params << likePrefix(p->text);
    }
}

// A blank text is turned away before the conversion, so it counts as unreadable instead of
// depending on what toNumber makes of it.
std::optional<double> cbAmount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return toNumber(t);
}

QString cbDateText(const QVariant& v) { return formatDate(dateFromIso(v)); }

constexpr CaseBookKind kCbNewCases{"New Case", "v.AccountID"};

// The new cases' condition over Voucher aliased "v", with its bound values.
QString cbWhere(const QDate& from, const QDate& to, const CaseBookFilter& filter, QVariantList& params) {
    // The shared part comes first in the text and in params; the range's marks and values then
    // follow together. Swapping one without the other would bind amounts to the wrong marks.
    QString where = caseBookWhere(kCbNewCases, from, to, filter.first, filter.second, params);
    QStringList range;
    cbRangeCondition(filter.range, range, params);
    for (const QString& condition : range)
        where += QStringLiteral(" AND ") + condition;
    return where;
}

}  // namespace

// Appends to params without clearing it, so the caller passes it empty or holding just the values
// of marks that stand earlier in the statement. The result is never empty, as the type and the
// period are put in whatever the search pairs hold; callers can therefore set it directly after
// WHERE or add to it with AND.
QString caseBookWhere(const CaseBookKind& kind, const QDate& from, const QDate& to, const CaseBookSearch& first,
                      const CaseBookSearch& second, QVariantList& params) {
    QStringList where{QStringLiteral("v.TransactionType = ?"), QStringLiteral("v.EntryDate BETWEEN ? AND ?")};
    params << QString::fromLatin1(kind.transactionType) << isoDate(from) << isoDate(to);
    const QString city = QString::fromLatin1(kind.cityAccountColumn);
    caseBookSearchCondition(first, false, city, where, params);
    caseBookSearchCondition(second, true, city, where, params);
    return where.join(QStringLiteral(" AND "));
}

// The listed rows with the customer's mobile: one query for the whole book.
QString caseBookRowsSql(const QString& where) {
    // The column order is a contract with readCaseBookRow, which reads by position. The LEFT JOIN
    // keeps a case whose PartyID has no account; its mobile is then NULL and shows as an empty
    // text.
    return QStringLiteral("SELECT v.VoucherID, v.EntryDate, v.PurchaseBillNo, v.PartyName, a.mobile AS CbMobile, "
                          "v.LoanMasterName, v.FinanceAmt, v.InterestAmt, v.NoOfInstallments, v.FirstEMIAmt, "
                          "v.StartOn, v.GuarantorName, v.GuarantorPhone FROM Voucher v "
                          "LEFT JOIN Account a ON a.AccountID = v.PartyID WHERE ") +
           where + QString::fromLatin1(kCaseBookOrder);
}

// Reads the current record of q, so the caller must have stepped onto a row. Amounts are kept
// twice, as numbers for the typed row and as texts for the print. A NULL number reads as 0.
CaseBookRow readCaseBookRow(const QSqlQuery& q) {
    CaseBookRow r;
    auto& c = r.cells;
    r.voucherId = q.value(0).toLongLong();
    r.date = dateFromIso(q.value(1));
    r.finance = q.value(6).toDouble();
    r.interest = q.value(7).toDouble();
    r.emis = q.value(8).toDouble();
    r.emiAmt = Amount::fromStored(q.value(9).toDouble());
    r.startOn = dateFromIso(q.value(10));
    c[CbVoucherID] = QString::number(r.voucherId);
    c[CbDate] = cbDateText(q.value(1));
    c[CbCaseNo] = q.value(2).toString();
    c[CbName] = q.value(3).toString();
    c[CbMobile] = q.value(4).toString();
    c[CbLoan] = q.value(5).toString();
    c[CbFinance] = plainNumber(q.value(6).toDouble());
    c[CbInterest] = plainNumber(q.value(7).toDouble());
    c[CbEmis] = plainNumber(q.value(8).toDouble());
    c[CbEmiAmt] = r.emiAmt.format00();
    c[CbStartOn] = cbDateText(q.value(10));
    c[CbGuarantor] = q.value(11).toString();
    c[CbGMobile] = q.value(12).toString();
    return r;
}

// Where and params grow together or not at all: both early returns come before either is touched.
// The text is tested as typed, without trimming, so a single blank still makes a condition.
void caseBookSearchCondition(const CaseBookSearch& s, bool second, const QString& cityAccountColumn,
                             QStringList& where, QVariantList& params) {
    if (s.text.isEmpty())
        return;
    const QString like = QString::fromLatin1(kCbLike);
    // Mobile and City look into Account through a subquery instead of a join. The condition thus
    // needs nothing but Voucher as "v", and countCaseBook can use it in a statement that does not
    // join Account.
    QString condition;
    if (s.pick == QLatin1String("Mobile"))
        condition = QStringLiteral("v.PartyID IN (SELECT AccountID FROM Account WHERE mobile") + like + QLatin1Char(')');
    else if (s.pick == QLatin1String("AccountName"))
        condition = QStringLiteral("v.PartyName") + like;
    else if (s.pick == QLatin1String("City"))
        condition = cityAccountColumn + QStringLiteral(" IN (SELECT AccountID FROM Account WHERE city") + like + QLatin1Char(')');
    else if (s.pick == QLatin1String("Case No."))
        condition = second ? QStringLiteral("COALESCE(v.PurchaseBillNo, '0')") + like : cbPlainSql(QStringLiteral("v.VchNo")) + like;
    else if (s.pick == QLatin1String("UserName"))
        condition = QStringLiteral("v.UserName") + like;
    else if (s.pick == QLatin1String("AgentName"))
        condition = QStringLiteral("v.BrokerName") + like;
    else
        return;
    where << condition;
    // Each condition above holds exactly one mark, so one value is bound whichever column was
    // picked.
    params << likePrefix(s.text);
}

QStringList caseBookSearchChoices() {
    return {QStringLiteral("Mobile"),   QStringLiteral("AccountName"), QStringLiteral("City"),
            QStringLiteral("Case No."), QStringLiteral("UserName"),    QStringLiteral("AgentName")};
}

// The kind of range is chosen by the first separator found, the hyphen before the comma, so
// "100,200-300" is split at the hyphen and never read as a list.
std::optional<AmountRange> parseAmountRange(const QString& text) {
    if (text.isEmpty())
        return AmountRange{};
    if (text.contains(QLatin1Char('-'))) {
        // A minus sign counts as the separator too: "-500" splits into an empty low part and "500"
        // and is refused below. "1000-2000-3000" gives 1000 and 2000.
        const QStringList parts = text.split(QLatin1Char('-'));
        const QString low = parts.value(0);
        const QString high = parts.value(1);
        if (high.trimmed().isEmpty() || low.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<double> l = cbAmount(low);
        const std::optional<double> h = cbAmount(high);
        if (!l || !h)
            return std::nullopt;
        return AmountRange{AmountBetween{*l, *h}};
    }
    if (text.contains(QLatin1Char(','))) {
        // Blank parts are skipped, so "100,,200," lists 100 and 200, but one part that is not a
        // number refuses the whole text.
        AmountList list;
        for (const QString& part : text.split(QLatin1Char(','))) {
            if (part.trimmed().isEmpty())
                continue;
            const std::optional<double> a = cbAmount(part);
            if (!a)
                return std::nullopt;
            list.amounts << *a;
        }
        // A text of commas and blanks alone counts as unreadable, not as a list that matches
        // nothing.
        if (list.amounts.isEmpty())
            return std::nullopt;
        return AmountRange{list};
    }
    // A single number lands here as well: "2500" finds 2500 and also 25000. To get exactly 2500,
    // type "2500-2500" or "2500,".
    return AmountRange{AmountPrefix{text}};
}

QVector<CaseBookRow> loadCaseBook(const QDate& from, const QDate& to, const CaseBookFilter& filter) {
    QVariantList params;
    // Fills params as it builds the text, so it has to run before params is passed on.
    const QString where = cbWhere(from, to, filter, params);
    return loadCaseBookRows(where, params, readCaseBookRow);
}

CaseBookPages pageCaseBook(const QDate& from, const QDate& to, const CaseBookFilter& filter) {
    QVariantList params;
    const QString where = cbWhere(from, to, filter, params);
    // The totals at once; the rows as the list scrolls.
    return pageCaseBookRows(where, params, readCaseBookRow);
}

// The order text is appended as it is and must start with a blank. It matters to the result,
// because the running totals are rounded after each row.
CaseBookCount countCaseBook(const QString& where, const QVariantList& params, const char* order) {
    // The two amounts of every case, in the book's order (the running totals are taken to paise
    // row by row), without the customer's account.
    QSqlQuery q = exec(companyDb(),
                       QStringLiteral("SELECT v.FinanceAmt, v.InterestAmt FROM Voucher v WHERE ") + where +
                           QString::fromLatin1(order),
                       params);
    QVector<QPair<double, double>> amounts;
    while (q.next())
        amounts.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    // Totals and count come from the same vector, so they agree with each other. pageCaseBookRows
    // gives this count to the row source as its number of rows.
    return {caseBookTotals(amounts), int(amounts.size())};
}

// The values must stand in the order and kinds of caseBookColumns. Dates, amounts and numbers go
// in as values, not as their cell texts; an invalid date becomes an empty cell.
TypedRow CaseBookRow::typedRow() const {
    const auto day = [](const QDate& d) { return d.isValid() ? TypedCell(d) : TypedCell(); };
    return TypedRow{{voucherId, day(date), cells[CbCaseNo], cells[CbName], cells[CbMobile], cells[CbLoan], finance,
                     interest, emis, emiAmt, day(startOn), cells[CbGuarantor], cells[CbGMobile]}};
}

const QVector<TypedColumn>& caseBookColumns() {
    // Built on the first call and then shared by reference. The positions are those of
    // CaseBookColumn, so a new column needs a place in the enum, the SELECT, readCaseBookRow and
    // typedRow too. "Start On" has width 0 here, yet its text is still printed.
    static const QVector<TypedColumn> columns = {
        {"", 300, Qt::AlignLeft, CellKind::Integer, true},
        {"Date", 1200, Qt::AlignLeft, CellKind::Date},
        {"Case No.", 900, Qt::AlignHCenter, CellKind::Text},
        {"Name", 2500, Qt::AlignLeft, CellKind::Text},
        {"Mobile", 1700, Qt::AlignLeft, CellKind::Text},
        {"Loan", 1500, Qt::AlignLeft, CellKind::Text},
        {"Finance Amt", 1500, Qt::AlignRight, CellKind::AmountStored},
        {"Interest", 1200, Qt::AlignRight, CellKind::AmountStored},
        {"EMI's", 800, Qt::AlignHCenter, CellKind::Number},
        {"Emi Amt", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Start On", 0, Qt::AlignLeft, CellKind::Date},
        {"Gurrantor", 1800, Qt::AlignLeft, CellKind::Text},
        {"G.Mobile", 1500, Qt::AlignLeft, CellKind::Text},
    };
    return columns;
}

CaseBookTotals caseBookTotals(const QVector<QPair<double, double>>& financeInterest) {
    CaseBookTotals t;
    // No rows keep the default "0"; any row at all gives two decimals, such as "0.00".
    if (financeInterest.isEmpty())
        return t;
    // Each running total is taken to paise with the next row's stored amount added to it.
    Amount finance, interest, both;
    for (const auto& [f, i] : financeInterest) {
        // Rounding at each step can differ from rounding the sum: three rows of 0.004 stay at 0.00
        // here, while their sum 0.012 would give 0.01.
        finance = Amount::fromStored(finance.toDouble() + f);
        interest = Amount::fromStored(interest.toDouble() + i);
        // Rounded from the raw amounts on its own, not added up from the other two totals, so it
        // may differ from their sum by some paise.
        both = Amount::fromStored(f + both.toDouble() + i);
    }
    t.finance = finance.format00();
    t.interest = interest.format00();
    t.financePlusInterest = both.format00();
    t.cases = QString::number(qint64(financeInterest.size()));
    return t;
}

// The title, period and three tail headings are repeated in each row beside the case's own texts.
// With a count of 0 no row is added, but the commit still runs.
void writeCaseBookPrintingRows(int count, const std::function<const QString*(int)>& cellsOf,
                               const CaseBookPrintTail& tail, const QDate& from, const QDate& to) {
    const QString period = QStringLiteral("FROM ") + formatDate(from) + QStringLiteral(" To ") + formatDate(to);
    PrintingWriter w(HeaderColumn::TINNo);
    for (int i = 0; i < count; ++i) {
        // Must point to texts indexed by CaseBookColumn, reaching at least to CbEmis and to the
        // highest column in the tail.
        const QString* c = cellsOf(i);
        w.addRow({{QStringLiteral("t1"), c[CbDate]},
                  {QStringLiteral("t2"), c[CbCaseNo]},
                  {QStringLiteral("t3"), c[CbName]},
                  {QStringLiteral("t4"), c[CbMobile]},
                  {QStringLiteral("T5"), c[CbLoan]},
                  {QStringLiteral("T6"), c[CbFinance]},
                  {QStringLiteral("T7"), c[CbInterest]},
                  {QStringLiteral("T8"), c[CbEmis]},
                  {QStringLiteral("t9"), c[tail.columns[0]]},
                  {QStringLiteral("T10"), c[tail.columns[1]]},
                  {QStringLiteral("T12"), c[tail.columns[2]]},
                  {QStringLiteral("T20"), QString::fromLatin1(tail.headings[0])},
                  {QStringLiteral("T21"), QString::fromLatin1(tail.headings[1])},
                  {QStringLiteral("T22"), QString::fromLatin1(tail.headings[2])},
                  {QStringLiteral("T16"), QStringLiteral("CASE REGISTER")},
                  {QStringLiteral("t17"), period}});
    }
    w.commit();
}

// The lambda hands out pointers into rows instead of copies; rows outlives them, as the print is
// finished before this call returns.
void writeCaseBookPrinting(const QVector<CaseBookRow>& rows, const QDate& from, const QDate& to) {
    // The new book's own: the EMI amount in t9, the start date and the guarantor after it.
    writeCaseBookPrintingRows(
        int(rows.size()), [&rows](int i) { return rows.at(i).cells.data(); },
        {{CbEmiAmt, CbStartOn, CbGuarantor}, {"Emi Amt", "Start On", "Gurrantor"}}, from, to);
}

}  // namespace hv
