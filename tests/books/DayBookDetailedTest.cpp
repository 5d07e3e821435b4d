#include "books/BooksFixture.h"
#include "books/DayBookDetailed.h"
#include "books/frmDayBookDetailed.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

std::string dbdStr(const QString& s) { return s.toStdString(); }

// A row's visible cells: "c1|c2|c3|c4 # c6|c7|c8|c9" ("#" when the separator stands in cell 5).
QString detailedRow(const QStringList& c) {
    const QString sep = c[5] == QLatin1String(kDetailedSeparator) ? QStringLiteral(" # ") : QStringLiteral(" . ");
    return c.mid(1, 4).join('|') + sep + c.mid(6, 4).join('|');
}

class DayBookDetailedTest : public BooksTest {
protected:
    std::unique_ptr<frmDayBookDetailed> open(const QDate& from, const QDate& to) {
        auto w = std::make_unique<frmDayBookDetailed>();
        EXPECT_TRUE(w->dtpFromDate->setDate(from));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        showNow(w.get());
        return w;
    }
    static QStringList shown(const QTreeView* list) {
        QStringList out;
        for (int i = 0; i < rowCount(list); ++i)
            out << detailedRow(cells(list, i));
        return out;
    }
};

const QString kRule = "||-----------------|---------------- # ||-----------------|----------------";
const QString kDouble = "==================|===========|===========|========= # ==================|===========|===========|=========";

}  // namespace

// One date: the date row, the opening on the left, credit lines left and debit lines right (the
// n-th debit beside the n-th credit), "Cash" when the voucher's other line is the cash account,
// "Amount" otherwise, the totals with the opening on its side, the closing and the rules.
TEST_F(DayBookDetailedTest, BuildsOneBlockPerDate) {
    cashOpening(1000, "D");
    const qint64 r = post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 500), cr(kBkPartyA, "Party A", 500)});
    const qint64 j = post("Journal", QDate(2024, 4, 10), {dr(kBkRent, "Rent", 200), cr(kBkPartyB, "Party B", 200, "adj")});
    const qint64 p = post("Payment", QDate(2024, 4, 10), {dr(kBkRent, "Rent", 150), cr(kBkCash, "Cash", 150)});
    post("Contra", QDate(2024, 4, 11), {dr(kBkCash, "Cash", 123456.5), cr(kBkBank, "State Bank", 123456.5)});
    auto w = open(QDate(2024, 4, 10), QDate(2024, 4, 11));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << dbdStr(msg->lastText());
    EXPECT_TRUE(w->fraDetails->isHidden());
    EXPECT_FALSE(w->Lv1->isHidden());
    EXPECT_EQ(dbdStr(w->lblDate->text()), "From 10-04-2024 To 11-04-2024");
    const QStringList expected = {
        "Date : 10-04-2024||| # Date : 10-04-2024|||",
        "||| # |||",
        "Opening Balance||1,000.00| # |||",
        "Party B|Jrnl||200.00 # Rent|Jrnl||200.00",
        "Party A|Rect|500.00| # Rent|Pmnt|150.00|",
        "||| # |||",
        kRule,
        "|Total :|1,500.00|200.00 # |Total :|150.00|200.00",
        "||| # Closing Balance||1,350.00|",
        kRule,
        kDouble,
        "Date : 11-04-2024||| # Date : 11-04-2024|||",
        "||| # |||",
        "Opening Balance||1,350.00| # |||",
        "State Bank|Contra|1,23,456.50| # |||",
        "||| # |||",
        kRule,
        "|Total :|1,24,806.50|0.00 # |Total :|0.00|0.00",
        "||| # Closing Balance||1,24,806.50|",
        kRule,
        kDouble,
    };
    EXPECT_EQ(joined(shown(w->Lv1)), joined(expected));
    ASSERT_EQ(rowCount(w->Lv1), expected.size());
    // the hidden cells: narrations and the voucher of the row (the debit entry's when it holds one)
    EXPECT_EQ(dbdStr(cells(w->Lv1, 3)[14]), "adj");
    EXPECT_EQ(dbdStr(cells(w->Lv1, 3)[16]), dbdStr(QString::number(j)));
    EXPECT_EQ(dbdStr(cells(w->Lv1, 4)[16]), dbdStr(QString::number(p)));
    EXPECT_NE(r, p);
    EXPECT_TRUE(cells(w->Lv1, 0)[0].isEmpty());
}

// With the narration option, each entry takes its row and a grey narration row; three credits
// and five debits fill ten rows on the right and leave the left empty from its seventh row.
// A negative opening stands on the right and counts in the right cash total.
TEST_F(DayBookDetailedTest, NarrationRowsAndANegativeOpening) {
    cashOpening(300, "C");
    for (int i = 1; i <= 3; ++i)
        post("Receipt", QDate(2024, 5, 6), {dr(kBkCash, "Cash", 10 * i), cr(kBkPartyA, "Party A", 10 * i, QString("c%1").arg(i))});
    for (int i = 1; i <= 5; ++i)
        post("Payment", QDate(2024, 5, 6), {dr(kBkRent, "Rent", i, QString("d%1").arg(i)), cr(kBkCash, "Cash", i)});
    auto w = open(QDate(2024, 5, 6), QDate(2024, 5, 6));
    w->chkPrintBillNo->setChecked(true);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    const QStringList rows = shown(w->Lv1);
    ASSERT_EQ(rows.size(), 3 + 10 + 6);
    EXPECT_EQ(dbdStr(rows[2]), "||| # Opening Balance||300.00|");
    for (int k = 0; k < 10; ++k) {
        const QStringList it = cells(w->Lv1, 3 + k);
        const int n = k / 2 + 1;
        if (k % 2 == 0) {
            EXPECT_EQ(dbdStr(it[6]), "Rent") << k;
            EXPECT_EQ(dbdStr(it[8]), dbdStr(QString("%1.00").arg(n))) << k;
        } else {
            EXPECT_EQ(dbdStr(it[6]), dbdStr(QString("       d%1").arg(n))) << k;
            EXPECT_EQ(cellColour(w->Lv1, 3 + k, 6), QColor(64, 64, 64));
        }
        if (k < 6) {
            EXPECT_EQ(dbdStr(it[1]), k % 2 == 0 ? "Party A" : dbdStr(QString("       c%1").arg(k / 2 + 1))) << k;
        } else {
            EXPECT_TRUE(it[1].isEmpty()) << k;
            EXPECT_TRUE(it[3].isEmpty()) << k;
        }
    }
    EXPECT_EQ(dbdStr(rows[15]), "|Total :|60.00|0.00 # |Total :|315.00|0.00");
    EXPECT_EQ(dbdStr(rows[16]), "Closing Balance||255.00| # |||");
}

// Esc on the list face brings the options back; Esc on the options face closes the window.
// Enter walks the check boxes to OK.
TEST_F(DayBookDetailedTest, FacesAndKeys) {
    frmDayBookDetailed w;
    showNow(&w);
    EXPECT_TRUE(w.optionsShown());
    EXPECT_TRUE(w.chkPrintItemDetails->isChecked());
    EXPECT_FALSE(w.chkPrintBillNo->isChecked());
    w.chkPrintItemDetails->setFocus();
    QCheckBox* order[] = {w.chkPrintBillNo, w.chkCompanyName, w.chkPrintDailySalePurchase, w.chkShowCashEntries,
                          w.chkShowCreditEntries};
    for (QCheckBox* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdOK);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.optionsShown());
    QTest::keyClick(w.Lv1, Qt::Key_Escape);
    EXPECT_TRUE(w.optionsShown());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.txtFromDate, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The print copies every row (blank and rule rows included) with a gap-free serial, the title
// with the pickers' dates at print time, the GST number in c7.
TEST_F(DayBookDetailedTest, PrintCopiesTheRows) {
    post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 500, "cash in"), cr(kBkPartyA, "Party A", 500, "from A")});
    post("Payment", QDate(2024, 4, 12), {dr(kBkRent, "Rent", 50, "rent"), cr(kBkCash, "Cash", 50)});
    auto w = open(QDate(2024, 4, 10), QDate(2024, 4, 12));
    w->chkPrintBillNo->setChecked(true);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << dbdStr(msg->lastText());
    const QVector<QVariantMap> rows = printingRows();
    ASSERT_EQ(rows.size(), rowCount(w->Lv1));
    const std::pair<int, const char*> map[] = {{1, "m8"},  {2, "t2"},  {3, "t3"},  {4, "t4"},  {6, "m9"},
                                               {7, "t7"},  {8, "t8"},  {9, "t9"},  {10, "m2"}, {11, "m3"},
                                               {12, "m6"}, {13, "m7"}, {14, "m4"}, {15, "m5"}};
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList c = cells(w->Lv1, i);
        EXPECT_EQ(rows[i].value("n1").toInt(), i + 1);
        for (const auto& [col, name] : map)
            EXPECT_EQ(dbdStr(rows[i].value(name).toString()), dbdStr(c[col])) << i << name;
        EXPECT_EQ(dbdStr(rows[i].value("t16").toString()), "DAY BOOK CUM CASH BOOK From  10-04-2024 To  12-04-2024");
        EXPECT_EQ(dbdStr(rows[i].value("c7").toString()), "27GSTIN");
        EXPECT_TRUE(rows[i].value("t17").toString().isEmpty());
    }
    EXPECT_EQ(dbdStr(rows[4].value("m8").toString()), "       from A");  // a narration row prints as its own row
    frmPrint1* p = reportWindow();
    ASSERT_TRUE(p);
    EXPECT_EQ(dbdStr(p->lblRPTFileName->text()), dbdStr("RPT File :" + ReportTemplatePath("daybookcumcashbook.rpt")));
    EXPECT_EQ(p->zoom(), 115);
}

// Enter in the From box completes the typed date and moves to the To box; Enter there goes on to
// the first check box (not to OK), and a picked date shows in its box when the picker is left.
TEST_F(DayBookDetailedTest, TypedDatesLeadToTheCheckBoxes) {
    post("Receipt", QDate(2024, 9, 3), {dr(kBkCash, "Cash", 20), cr(kBkPartyA, "Party A", 20)});
    frmDayBookDetailed w;
    showNow(&w);
    EXPECT_EQ(dbdStr(w.txtFromDate->text()), "03-09-2024");
    w.txtFromDate->setFocus();
    w.txtFromDate->setText("5-6");
    QTest::keyClick(w.txtFromDate, Qt::Key_Return);
    EXPECT_EQ(w.dtpFromDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(dbdStr(w.txtFromDate->text()), "05-06-2024");
    EXPECT_EQ(QApplication::focusWidget(), w.txtToDate);
    w.txtToDate->setText("7-8");
    QTest::keyClick(w.txtToDate, Qt::Key_Return);
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 8, 7));
    EXPECT_EQ(QApplication::focusWidget(), w.chkPrintItemDetails);
    EXPECT_TRUE(w.optionsShown());
    ASSERT_TRUE(w.dtpToDate->setDate(QDate(2024, 8, 9)));
    emit w.dtpToDate->editingFinished();
    EXPECT_EQ(dbdStr(w.txtToDate->text()), "09-08-2024");
    EXPECT_TRUE(msg->records().empty()) << dbdStr(msg->lastText());
}
