#include "books/BillWiseLog.h"
#include "books/BooksFixture.h"
#include "books/frmLogBook.h"

#include "reports/ReportFiles.h"
#include "support/KeyPress.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using namespace hv;
using namespace hv::test;

namespace {

std::string bwtStr(const QString& s) { return s.toStdString(); }

class BillWiseLogTest : public BooksTest {
protected:
    static void bwtRef(const char* method, const QVariant& refId, const QVariant& refNo, const QString& account,
                       const QVariant& amount, const QDate& date = {}, const QDate& due = {},
                       const QString& kind = "New Case", const QVariant& voucherId = 0) {
        insertRow(companyDb(), "Ref",
                  {{"Method", method}, {"RefID", refId}, {"RefNo", refNo}, {"AccountName", account},
                   {"RefAmount", amount}, {"EntryDate", date.isValid() ? QVariant(isoDate(date)) : QVariant()},
                   {"DueDate", due.isValid() ? QVariant(isoDate(due)) : QVariant()}, {"TransactionType", kind},
                   {"VoucherID", voucherId}, {"DC", "D"}});
    }
    // Four bills of Party A as on 30-06-2024: one cleared and overdue, one part paid and overdue,
    // one not yet due, one due on the day; adjustments that must not count against them.
    static void bwtBills() {
        bwtRef("New Ref", 11, 1, "Party A", 1000, QDate(2024, 5, 1), QDate(2024, 5, 1), "New Case", 501);
        bwtRef("New Ref", 11, 2, "Party A", 1000, QDate(2024, 5, 1), QDate(2024, 6, 1), "New Case", 501);
        bwtRef("New Ref", 11, 3, "Party A", 500.5, QDate(2024, 5, 1), QDate(2024, 7, 15), "New Case", 501);
        bwtRef("New Ref", 12, 1, "PARTY A", 300, QDate(2024, 5, 10), QDate(2024, 6, 30), "Draw Due", 0);
        bwtRef("New Ref", 13, 1, "Party B", 700, QDate(2024, 5, 1), QDate(2024, 5, 1));
        bwtRef("Adjustment", 11, 1, "Party A", 600);
        bwtRef("Adjustment", 11, 1, "Party A", 400);
        bwtRef("Adjustment", 11, 2, "Party A", 200);
        bwtRef("Adjustment", 12, 2, "Party A", 999);  // the bill's RefID, another RefNo
        bwtRef("Adjustment", 13, 1, "Party B", 50);
    }
    static QStringList bwtKeys(const QVector<BillWiseRow>& rows) {
        QStringList keys;
        for (const BillWiseRow& r : rows)
            keys << r[BwRefId] + "/" + r[BwEmiNo];
        return keys;
    }
    static QStringList bwtCells(const BillWiseRow& r) {
        QStringList out;
        for (int c = 0; c < BillWiseColumnCount; ++c)
            out << r.text(c);
        return out;
    }
    static QVector<QStringList> bwtCells(const QVector<BillWiseRow>& rows) {
        QVector<QStringList> out;
        for (const BillWiseRow& r : rows)
            out << bwtCells(r);
        return out;
    }
    static std::unique_ptr<frmLogBook> bwtOpen(const QString& account) {
        auto w = std::make_unique<frmLogBook>();
        w->cboAccountName->setEditText(account);
        EXPECT_TRUE(w->dtpFromDate->setDate(QDate(2024, 4, 1)));
        EXPECT_TRUE(w->dtpToDate->setDate(QDate(2024, 6, 30)));
        w->lv1->setFocus();
        EXPECT_TRUE(showActive(w.get()));
        return w;
    }
};

}  // namespace

// Each bill with the adjustments of its RefID and RefNo, the pending amount, the due date and the
// days as on the To date (below 0 before the due date); the name is matched letter case aside;
// the totals are plain numbers.
TEST_F(BillWiseLogTest, BillsWithAdjustedPendingAndDays) {
    bwtBills();
    const BillWiseView v = loadBillWiseLog("Party A", QDate(2024, 6, 30), BillWiseFilter{});
    const QVector<QStringList> expected = {
        {"11", "01-05-2024", "New Case", "1", "501", "", "1000.00", "1000.00", "0.00", "01-05-2024", "60"},
        {"11", "01-05-2024", "New Case", "2", "501", "", "1000.00", "200.00", "800.00", "01-06-2024", "29"},
        {"11", "01-05-2024", "New Case", "3", "501", "", "500.50", "0.00", "500.50", "15-07-2024", "-15"},
        {"12", "10-05-2024", "Draw Due", "1", "0", "", "300.00", "0.00", "300.00", "30-06-2024", "0"},
    };
    EXPECT_EQ(bwtCells(v.rows), expected);
    EXPECT_EQ(bwtStr(v.totals.amount.plain()), "2800.5");
    EXPECT_EQ(bwtStr(v.totals.adjusted.plain()), "1200");
    EXPECT_EQ(bwtStr(v.totals.pending.plain()), "1600.5");
}

// The pending options and the two due boxes, each keeping its bills (tested in the order of the
// filters; a bill rejected by one is not tested again).
TEST_F(BillWiseLogTest, FiltersKeepTheirBills) {
    bwtBills();
    struct Case {
        BillWisePending pending;
        bool due, undue;
        QStringList kept;
        const char* amount;
    };
    using P = BillWisePending;
    const Case cases[] = {
        {P::ShowAll, true, true, {"11/1", "11/2", "11/3", "12/1"}, "2800.5"},
        {P::PendingOnly, true, true, {"11/2", "11/3", "12/1"}, "1800.5"},
        {P::ClearOnly, true, true, {"11/1"}, "1000"},
        {P::ShowAll, false, true, {"11/1", "11/2"}, "2000"},        // "Due Bills " clear: the overdue stay
        {P::ShowAll, true, false, {"11/3", "12/1"}, "800.5"},       // "Undue Bills " clear: the rest stay
        {P::ShowAll, false, false, {}, "0"},
        {P::PendingOnly, false, true, {"11/2"}, "1000"},
        {P::ClearOnly, true, false, {}, "0"},
    };
    for (const Case& c : cases) {
        const BillWiseView v = loadBillWiseLog("Party A", QDate(2024, 6, 30), BillWiseFilter{c.pending, c.due, c.undue});
        EXPECT_EQ(bwtKeys(v.rows), c.kept) << c.amount;
        EXPECT_EQ(bwtStr(v.totals.amount.plain()), c.amount);
    }
}

// Amounts below half a paisa count as cleared; a bill set off by more than its amount is
// pending with a negative amount; a bill without a due date shows no days and is not overdue.
TEST_F(BillWiseLogTest, EdgeAmountsAndAMissingDueDate) {
    bwtRef("New Ref", 21, 1, "Party B", 100.004, QDate(2024, 5, 1), QDate(2024, 5, 1));
    bwtRef("Adjustment", 21, 1, "Party B", 100);
    bwtRef("New Ref", 22, 1, "Party B", 100, QDate(2024, 5, 2), QDate(2024, 5, 2));
    bwtRef("Adjustment", 22, 1, "Party B", 150);
    bwtRef("New Ref", QVariant(), QVariant(), "Party B", 40, QDate(2024, 5, 3));
    bwtRef("Adjustment", 0, 0, "Party B", 15);  // an empty RefID and RefNo are matched as 0
    const BillWiseView all = loadBillWiseLog("Party B", QDate(2024, 6, 30), BillWiseFilter{});
    ASSERT_EQ(all.rows.size(), 3);
    EXPECT_EQ(bwtStr(all.rows[0][BwPending]), "0.00");
    EXPECT_EQ(bwtStr(all.rows[1][BwPending]), "-50.00");
    EXPECT_EQ(bwtCells(all.rows[2]), (QStringList{"", "03-05-2024", "New Case", "", "0", "", "40.00", "15.00", "25.00", "", ""}));
    const BillWiseView pending =
        loadBillWiseLog("Party B", QDate(2024, 6, 30), BillWiseFilter{BillWisePending::PendingOnly, true, true});
    EXPECT_EQ(bwtKeys(pending.rows), (QStringList{"22/1", "/"}));
    const BillWiseView overdue =
        loadBillWiseLog("Party B", QDate(2024, 6, 30), BillWiseFilter{BillWisePending::ShowAll, true, false});
    EXPECT_EQ(bwtKeys(overdue.rows), (QStringList{"/"}));
}

// The window: the view button only shows the frame; OK loads with the options as set; the balance
// line is the account's balance as on the To date; Print copies the list and its boxes as shown.
TEST_F(BillWiseLogTest, WindowLoadsFiltersAndPrints) {
    bwtBills();
    post("Payment", QDate(2024, 6, 10), {dr(kBkPartyA, "Party A", 500), cr(kBkCash, "Cash", 500)});
    post("Receipt", QDate(2024, 6, 30), {dr(kBkCash, "Cash", 120.25), cr(kBkPartyA, "Party A", 120.25)});
    post("Payment", QDate(2024, 7, 1), {dr(kBkPartyA, "Party A", 1000), cr(kBkCash, "Cash", 1000)});  // after To
    auto w = bwtOpen("Party A");
    EXPECT_TRUE(w->optShowAll->isChecked());
    EXPECT_TRUE(w->chkDueBills->isChecked());
    EXPECT_TRUE(w->chkUndueBills->isChecked());
    QTest::mouseClick(w->cmdBillWiseLog, Qt::LeftButton);
    EXPECT_EQ(w->viewArea->currentWidget(), w->fraBillWiseLog);
    EXPECT_EQ(rowCount(w->lv15), 0);

    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(rowCount(w->lv15), 4);
    EXPECT_EQ(bwtStr(w->txtTotalDr15->text()), "2800.5");
    EXPECT_EQ(bwtStr(w->txtTotalCr15->text()), "1200");
    EXPECT_EQ(bwtStr(w->txtBalance15->text()), "1600.5");
    EXPECT_EQ(bwtStr(w->lblBalance15->text()), "Balance : 379.75 Dr.");
    for (int hidden : {BwRefId, BwVoucherId})
        EXPECT_TRUE(w->lv15->isColumnHidden(hidden)) << hidden;

    w->optPending->click();
    w->chkDueBills->click();
    EXPECT_EQ(rowCount(w->lv15), 4);  // nothing reloads until OK
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(rowCount(w->lv15), 1);
    EXPECT_EQ(bwtStr(cells(w->lv15, 0)[BwEmiNo]), "2");
    EXPECT_EQ(bwtStr(w->txtTotalDr15->text()), "1000");
    EXPECT_EQ(bwtStr(w->txtTotalCr15->text()), "200");

    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << bwtStr(msg->lastText());
    const QVector<QVariantMap> rows = printingRows();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap& r = rows[0];
    const std::pair<const char*, const char*> expected[] = {
        {"t1", "01-05-2024"}, {"t2", "New Case"}, {"t3", "2"}, {"t4", ""}, {"t5", "1000.00"}, {"t6", "200.00"},
        {"t7", "800.00"}, {"t8", "01-06-2024"}, {"t9", "29"}, {"t10", "Balance : 379.75 Dr."}, {"t11", "200"},
        {"t12", "1000"}, {"t16", "Account of Party A"}, {"t17", "From 01-04-2024 To 30-06-2024"},
        {"c7", "TIN-77"}, {"c8", ""}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(bwtStr(r.value(column).toString()), value) << column;
    EXPECT_EQ(r.value("n1").toInt(), 1);
    frmPrint1* p = reportWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(bwtStr(p->lblRPTFileName->text()), bwtStr("RPT File :" + ReportTemplatePath("LedgerBillWise.rpt")));
    EXPECT_TRUE(BuiltInReportNames().contains("LedgerBillWise.rpt"));

    // Both boxes clear: an empty list, totals 0; its print writes no rows and still shows the report.
    w->chkUndueBills->click();
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rowCount(w->lv15), 0);
    EXPECT_EQ(bwtStr(w->txtTotalDr15->text()), "0");
    delete reportWindow();
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(printingRows().isEmpty());
    EXPECT_NE(reportWindow(), nullptr);
    EXPECT_TRUE(msg->records().empty()) << bwtStr(msg->lastText());
}

// A name with an apostrophe is plain text. A name that names no account clears the account id,
// says so and shows neither the former account's bills nor its balance line.
TEST_F(BillWiseLogTest, ApostropheAndUnknownAccount) {
    bwtBills();
    bwtRef("New Ref", 31, 1, "O'Neil Traders", 250, QDate(2024, 6, 1), QDate(2024, 6, 20));
    auto w = bwtOpen("O'Neil Traders");
    QTest::mouseClick(w->cmdBillWiseLog, Qt::LeftButton);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << bwtStr(msg->lastText());
    ASSERT_EQ(rowCount(w->lv15), 1);
    EXPECT_EQ(bwtStr(cells(w->lv15, 0)[BwDays]), "10");
    EXPECT_EQ(bwtStr(w->lblBalance15->text()), "Balance : 0.00 Cr.");

    w->cboAccountName->setEditText("Party_A");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("Party_A")) << bwtStr(msg->lastText());
    EXPECT_EQ(rowCount(w->lv15), 0);
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());
    EXPECT_TRUE(w->lblBalance15->text().isEmpty());
    EXPECT_TRUE(w->txtTotalDr15->text().isEmpty());
}
