// The case report and the dues list read one book two ways: per case, what the case report shows
// as still to come must be what the dues list shows as due over all the case's instalments.
#include "casebooks/CaseReport.h"
#include "casebooks/DuesList.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "book/GeneratedBook.h"

namespace hv::test {
namespace {

class CaseDuesAgreementTest : public CompanyTest {};

TEST_F(CaseDuesAgreementTest, EveryCaseHasOneBalanceInBothReports) {
    // A few hundred cases reach every kind (settled, part paid, untouched: checked below).
    BookSize size;
    size.customers = 60;
    size.cases = 300;
    size.receipts = 750;
    size.seed = 2026;
    const GeneratedBook book = generateLendingBook(size);
    ASSERT_EQ(book.cases.size(), size.cases);

    // Every case of the year, settled or not.
    CaseReportFilter filter;
    filter.from = size.yearStart;
    filter.to = size.yearStart.addYears(1).addDays(-1);
    filter.pick = QStringLiteral("AccountName");
    QMap<qint64, double> caseBalance;
    for (bool settled : {false, true}) {
        filter.zeroBalance = settled;
        for (const CaseReportBalance& c : caseReportBalances(filter))
            caseBalance.insert(c.voucherId, c.balance.toDouble());
    }
    ASSERT_EQ(caseBalance.size(), size.cases);

    // Every instalment of every case, whenever it falls due.
    const QMap<qint64, Amount> dues = duesBalanceByCase(QDate(2000, 1, 1), QDate(2100, 12, 31));
    ASSERT_EQ(dues.size(), size.cases);

    qint64 settled = 0, part = 0, untouched = 0;
    for (const GeneratedCase& gc : book.cases) {
        ASSERT_TRUE(caseBalance.contains(gc.voucherId));
        ASSERT_TRUE(dues.contains(gc.voucherId));
        EXPECT_EQ(toPaise(caseBalance.value(gc.voucherId)), dues.value(gc.voucherId).paise())
            << "case " << gc.caseNo.toStdString();
        const qint64 left = toPaise(caseBalance.value(gc.voucherId));
        if (left == 0)
            ++settled;
        else if (left == toPaise(gc.total))
            ++untouched;
        else
            ++part;
    }
    // The book holds each kind of case, so the agreement was tried on all of them.
    EXPECT_GT(settled, 0);
    EXPECT_GT(part, 0);
    EXPECT_GT(untouched, 0);
}

}  // namespace
}  // namespace hv::test
