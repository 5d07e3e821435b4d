#include "books/BooksFixture.h"
#include "books/CashBookSummary.h"
#include "books/frmCashBookSummary.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

std::string sumStr(const QString& s) { return s.toStdString(); }

class CashBookSummaryTest : public BooksTest {
protected:
    std::unique_ptr<frmCashBookSummary> open(const QDate& from, const QDate& to) {
        auto w = std::make_unique<frmCashBookSummary>();
        EXPECT_TRUE(w->dtpFromDate->setDate(from));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        showNow(w.get());
        return w;
    }
    static QColor rowBackground(const QTreeView* g, int row, int column) {
        return g->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
    }
};

}  // namespace

// Opening from OpBal and the earlier lines; one row per date with cash lines, each opening with
// the previous closing; a closing below zero colours its row; totals below.
TEST_F(CashBookSummaryTest, ChainsTheDaysAndColoursANegativeClosing) {
    cashOpening(1000, "D");
    post("Receipt", QDate(2024, 4, 2), {dr(kBkCash, "Cash", 500), cr(kBkPartyA, "Party A", 500)});   // before From
    post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 200), cr(kBkPartyA, "Party A", 200)});  // on From
    post("Payment", QDate(2024, 4, 10), {dr(kBkRent, "Rent", 50), cr(kBkCash, "Cash", 50)});
    post("Journal", QDate(2024, 4, 11), {dr(kBkRent, "Rent", 70), cr(kBkPartyA, "Party A", 70)});   // no cash line
    post("Payment", QDate(2024, 4, 12), {dr(kBkRent, "Rent", 2000), cr(kBkCash, "Cash", 2000)});
    ledger(9300, "Receipt", QDate(2024, 4, 13), kBkCash, "Cash", 300.25, "D", "", 1);  // second book counts
    ledger(9301, "Journal", QDate(2024, 4, 14), kBkCash, "Cash", 40, "X");              // neither column
    ledger(9302, "Receipt", QDate(2024, 4, 15), kBkCash, "Cash", QVariant(), "D");      // empty amount
    post("Payment", QDate(2024, 4, 16), {dr(kBkRent, "Rent", 1), cr(kBkCash, "Cash", 1)});  // after To

    auto w = open(QDate(2024, 4, 10), QDate(2024, 4, 15));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << sumStr(msg->lastText());
    const QList<QStringList> expected = {
        {"10-04-2024", "1500.00", "200.00", "50.00", "1650.00"},
        {"12-04-2024", "1650.00", "0.00", "2000.00", "-350.00"},
        {"13-04-2024", "-350.00", "300.25", "0.00", "-49.75"},
        {"14-04-2024", "-49.75", "0.00", "0.00", "-49.75"},
        {"15-04-2024", "-49.75", "0.00", "0.00", "-49.75"},
    };
    ASSERT_EQ(rowCount(w->Grid), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cells(w->Grid, i), expected[i]) << i;
        const bool red = i >= 1;
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(rowBackground(w->Grid, i, c) == frmCashBookSummary::negativeRowColor(), red) << i << "," << c;
    }
    EXPECT_EQ(frmCashBookSummary::negativeRowColor(), QColor(255, 192, 192));
    EXPECT_EQ(sumStr(w->t1->text()), "1500.00");
    EXPECT_EQ(sumStr(w->t2->text()), "500.25");
    EXPECT_EQ(sumStr(w->t3->text()), "2050.00");
    EXPECT_EQ(sumStr(w->t4->text()), "-49.75");
    EXPECT_FALSE(w->ProgressBar1->isVisible());

    // The line with an odd side lowers an opening that starts after it.
    const CashSummary later = LoadCashBookSummary(QDate(2024, 4, 15), QDate(2024, 4, 15));
    EXPECT_EQ(later.opening, Amount::fromPaise(-8975));
}

// An opening balance marked "C" starts below zero; an empty one counts 0; a period without cash
// lines shows the opening in both balance boxes and "0.00" totals.
TEST_F(CashBookSummaryTest, OpeningSidesAndAnEmptyPeriod) {
    struct Case {
        QVariant opBal;
        const char* dc;
        const char* opening;
    };
    const Case cases[] = {{250, "C", "-250.00"}, {250, "", "-250.00"}, {250, "D", "250.00"}, {QVariant(), "D", "0.00"}};
    for (const Case& c : cases) {
        cashOpening(c.opBal, c.dc);
        auto w = open(QDate(2024, 5, 1), QDate(2024, 5, 31));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(rowCount(w->Grid), 0);
        EXPECT_EQ(sumStr(w->t1->text()), c.opening) << c.dc;
        EXPECT_EQ(sumStr(w->t4->text()), c.opening) << c.dc;
        EXPECT_EQ(sumStr(w->t2->text()), "0.00");
        EXPECT_EQ(sumStr(w->t3->text()), "0.00");
    }
    EXPECT_TRUE(msg->records().empty()) << sumStr(msg->lastText());
}

// The window opens with From on the first day of the year and To on the latest voucher date.
TEST_F(CashBookSummaryTest, DefaultDates) {
    post("Receipt", QDate(2024, 11, 5), {dr(kBkCash, "Cash", 1), cr(kBkPartyA, "Party A", 1)});
    frmCashBookSummary w;
    EXPECT_EQ(w.dtpFromDate->date(), QDate(2024, 4, 1));
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 11, 5));
    EXPECT_EQ(sumStr(w.txtFromDate->text()), "01-04-2024");
    EXPECT_EQ(sumStr(w.txtToDate->text()), "05-11-2024");
    EXPECT_EQ(sumStr(w.windowTitle()), "CASH BOOK SUMMARY");
    EXPECT_TRUE(w.t1->text().isEmpty());

    // Enter walks the pickers to OK; a date picked leaves its box's text.
    showNow(&w);
    ASSERT_TRUE(w.dtpFromDate->setDate(QDate(2024, 5, 1)));
    EXPECT_EQ(sumStr(w.txtFromDate->text()), "01-04-2024");
    w.dtpFromDate->setFocus();
    QTest::keyClick(w.dtpFromDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.dtpToDate);
    QTest::keyClick(w.dtpToDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdOK);
}

// The print copies the grid: numbers in N2..N6, N1 left empty, the title and the period from the
// pickers at print time, e-mail in c7 and the GST number in c8.
TEST_F(CashBookSummaryTest, PrintCopiesTheGrid) {
    cashOpening(100, "D");
    post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 200), cr(kBkPartyA, "Party A", 200)});
    post("Payment", QDate(2024, 4, 11), {dr(kBkRent, "Rent", 450), cr(kBkCash, "Cash", 450)});
    auto w = open(QDate(2024, 4, 1), QDate(2024, 4, 30));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(w->dtpToDate->setDate(QDate(2024, 5, 31)));
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << sumStr(msg->lastText());
    const QVector<QVariantMap> rows = printingRows();
    ASSERT_EQ(rows.size(), 2);
    const double n[2][4] = {{100, 200, 0, 300}, {300, 0, 450, -150}};
    const char* dates[] = {"10-04-2024", "11-04-2024"};
    for (int i = 0; i < 2; ++i) {
        const QVariantMap& r = rows[i];
        EXPECT_TRUE(r.value("n1").isNull());
        EXPECT_EQ(sumStr(r.value("t1").toString()), dates[i]);
        EXPECT_DOUBLE_EQ(r.value("n2").toDouble(), n[i][0]);
        EXPECT_DOUBLE_EQ(r.value("n3").toDouble(), n[i][1]);
        EXPECT_DOUBLE_EQ(r.value("n4").toDouble(), n[i][2]);
        EXPECT_DOUBLE_EQ(r.value("n5").toDouble(), n[i][3]);
        EXPECT_DOUBLE_EQ(r.value("n6").toDouble(), 100);
        EXPECT_EQ(sumStr(r.value("t16").toString()), "CASH BOOK SUMMARY");
        EXPECT_EQ(sumStr(r.value("t17").toString()), "From : 01-04-2024 To : 31-05-2024");
        EXPECT_EQ(sumStr(r.value("c7").toString()), "books@test.in");
        EXPECT_EQ(sumStr(r.value("c8").toString()), "27GSTIN");
    }
    frmPrint1* p = reportWindow();
    ASSERT_TRUE(p);
    EXPECT_EQ(sumStr(p->lblRPTFileName->text()), sumStr("RPT File :" + ReportTemplatePath("CashBookSummary.rpt")));
    EXPECT_EQ(p->zoom(), 115);
}
