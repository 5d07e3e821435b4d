// The depreciation chart as on a date (opening, additions either side of the half-year date,
// disposals, depreciation at the full and the half rate), its totals and print, and the posting
// of the ticked rows as depreciation journals: balanced, refused twice for the same asset and day,
// and reversible through the posting writer.
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "masters/Balances.h"
#include "masters/Groups.h"
#include "platform/Db.h"
#include "reports/PrintingTable.h"
#include "reports/ReportTestSupport.h"
#include "app/TypedListModel.h"
#include "statements/Depreciation.h"
#include "statements/frmDepriciation.h"
#include "support/Fixture.h"
#include "support/ScriptedMsg.h"
#include "support/VoucherTyping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class DepreciationTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        exec(db(), "DELETE FROM Account WHERE AccountsGroupID = 4");
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportTest::TearDown();
    }
    void asset(qint64 id, const QString& name, double opBal, const QString& dc, const QVariant& rate) {
        insertRow(db(), "Account",
                  {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", 4}, {"AccountsGroupName", "Fixed Assets"},
                   {"UnderGroupID", 4}, {"UnderGroupName", "Fixed Assets"}, {"OpBal", opBal}, {"DC", dc},
                   {"OpBal1", dc == "D" ? opBal : -opBal}, {"AnnualDR", rate}});
    }
    void line(qint64 account, const QDate& d, double amount, const QString& dc, const QString& kind = "Purchase") {
        insertRow(db(), "Ledger",
                  {{"VoucherID", 900}, {"TranType", kind}, {"EntryDate", isoDate(d)}, {"AccountID", account},
                   {"Amount", amount}, {"DC", dc}, {"Amount1", dc == "D" ? amount : -amount}, {"ON5", 1}});
    }
    static QDate half() { return DepreciationHalfYearDate(login().FyStartYear().toInt()); }
    static DepreciationRow rowOf(const QVector<DepreciationRow>& rows, qint64 id) {
        for (const DepreciationRow& r : rows)
            if (r.accountId == id)
                return r;
        ADD_FAILURE() << "no row " << id;
        return {};
    }
};

// The chart's figures, row by row: the worked example, the half-year boundary, credits after the
// as-on date, a credit opening, and an account without a rate.
TEST_F(DepreciationTest, ChartRowsTakeTheirFiguresFromOpeningAdditionsAndDisposals) {
    const int y = login().FyStartYear().toInt();
    const QDate asOn(y + 1, 3, 31);
    asset(5001, "Building", 100000, "D", 10);
    line(5001, QDate(y, 6, 1), 20000, "D");
    line(5001, QDate(y, 11, 1), 30000, "D");
    line(5001, QDate(y, 12, 1), 5000, "C", "Sale");
    asset(5002, "Computer", 0, "D", 40);
    line(5002, QDate(y, 9, 30), 1000, "D");   // the last day before the half year: full rate
    line(5002, QDate(y, 10, 1), 1000, "D");   // the half-year date: half rate
    asset(5003, "Furniture", 0, "D", 15);
    line(5003, QDate(y, 5, 1), 2000, "D");
    line(5003, QDate(y + 1, 2, 1), 500, "C");  // after the as-on date below: not sold
    asset(5004, "Scooter", 1000, "C", 12.5);
    asset(5005, "Land", 50000, "D", QVariant());

    const auto rows = LoadDepreciationChart(QDate(y + 1, 1, 31), half());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].accountName, "Building");  // by name

    struct Case {
        qint64 id;
        const char *op, *before, *after, *total, *sold, *net, *rate, *dep, *balance;
    };
    const Case cases[] = {
        {5001, "100000 Dr.", "20000.00", "30000.00", "150000.00", "5000.00", "145000.00", "10", "13500.00", "131500.00"},
        {5002, "0 Dr.", "1000.00", "1000.00", "2000.00", "0.00", "2000.00", "40", "600.00", "1400.00"},
        {5003, "0 Dr.", "2000.00", "0.00", "2000.00", "0.00", "2000.00", "15", "300.00", "1700.00"},
        // A credit opening is no asset to depreciate: nothing is taken from it.
        {5004, "1000 Cr.", "0.00", "0.00", "-1000.00", "0.00", "-1000.00", "12.5", "0.00", "-1000.00"},
        {5005, "50000 Dr.", "0.00", "0.00", "50000.00", "0.00", "50000.00", "0", "0.00", "50000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const DepreciationRow r = rowOf(rows, c.id);
        EXPECT_EQ(r.openingText(), c.op);
        EXPECT_EQ(r.purchaseBefore.format00(), c.before);
        EXPECT_EQ(r.purchaseAfter.format00(), c.after);
        EXPECT_EQ(r.total.format00(), c.total);
        EXPECT_EQ(r.sold.format00(), c.sold);
        EXPECT_EQ(r.net.format00(), c.net);
        EXPECT_EQ(r.rateText(), c.rate);
        EXPECT_EQ(r.depreciation.format00(), c.dep);
        EXPECT_EQ(r.balance.format00(), c.balance);
    }
    // The credit after the as-on date counts once the date reaches it.
    EXPECT_EQ(rowOf(LoadDepreciationChart(asOn, half()), 5003).sold.format00(), "500.00");

    // Totals: the opening value adds the credit opening as positive.
    const DepreciationTotals t = DepreciationTotalsOf(rows);
    EXPECT_EQ(t.opValue, "151000.00");
    EXPECT_EQ(t.depreciation, "14400.00");
    EXPECT_EQ(t.balance, "183600.00");
}

// Depreciation never takes an asset below zero, whatever rate is stored or however much was sold.
TEST_F(DepreciationTest, DepreciationStopsAtTheAssetsValue) {
    const int y = login().FyStartYear().toInt();
    asset(5101, "Lathe", 20000, "D", 250);       // a rate typed before the rate rule
    asset(5102, "Press", 10000, "D", 50);
    line(5102, QDate(y, 6, 1), 8000, "C", "Sale");  // 2000 left; half of 10000 would be 5000
    asset(5103, "Drill", 4000, "D", -30);
    asset(5104, "Van", 3000, "D", 100);
    asset(5105, "Scooter", 1000, "D", 100);
    line(5105, QDate(y, 7, 1), 0.01, "C", "Sale");  // one paisa sold: the full rate would take 1000.00
    const auto rows = LoadDepreciationChart(QDate(y + 1, 3, 31), half());
    // The net value worked out from the openings and the sales above.
    const struct {
        qint64 id;
        const char *net, *dep, *balance;
    } cases[] = {{5101, "20000.00", "20000.00", "0.00"},
                 {5102, "2000.00", "2000.00", "0.00"},
                 {5103, "4000.00", "0.00", "4000.00"},
                 {5104, "3000.00", "3000.00", "0.00"},
                 {5105, "999.99", "999.99", "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const DepreciationRow r = rowOf(rows, c.id);
        EXPECT_EQ(r.net.format00(), c.net);
        EXPECT_EQ(r.depreciation.format00(), c.dep);
        EXPECT_EQ(r.balance.format00(), c.balance);
    }
    EXPECT_EQ(DepreciationWithinValue(Amount::fromStored(50000.0), Amount::fromStored(20000.0)).format00(), "20000.00");
    EXPECT_EQ(DepreciationWithinValue(Amount::fromStored(-10.0), Amount::fromStored(20000.0)).format00(), "0.00");
    EXPECT_EQ(DepreciationWithinValue(Amount::fromStored(10.0), Amount::fromStored(-5.0)).format00(), "0.00");
}

// Stored amounts whose paise do not multiply out (0.29 x 100 is 28.999.., 0.07 x 100 is 7.000..1,
// 1.005 is held as 1.00499..) count as the books show them, each line to the nearest paisa; and a
// depreciation of exactly half a paisa goes away from zero at the full rate and at the half rate.
TEST_F(DepreciationTest, PaiseOfStoredLinesAndHalfAPaisaOfDepreciation) {
    const int y = login().FyStartYear().toInt();
    const QDate asOn(y + 1, 3, 31);
    asset(5201, "Paise Tools", 0, "D", 10);
    for (int i = 0; i < 3; ++i)
        line(5201, QDate(y, 6, 1), 0.29, "D");
    line(5201, QDate(y, 6, 2), 1.005, "D");
    line(5201, QDate(y, 11, 1), 0.29, "D");
    line(5201, QDate(y, 12, 1), 0.07, "C", "Sale");
    asset(5202, "Half Paisa Opening", 100.5, "D", 5);  // 5.025
    asset(5203, "Half Paisa Addition", 0, "D", 5);
    line(5203, QDate(y, 10, 1), 201, "D");  // 201 x 2.5 % = 5.025
    const auto rows = LoadDepreciationChart(asOn, half());
    struct Case {
        qint64 id;
        const char *before, *after, *sold, *net, *dep, *balance;
    };
    const Case cases[] = {
        // 0.87 + 1.01 = 1.88 (paise dropped: 0.84 + 1.00); 1.88 x 10 % + 0.29 x 5 % = 0.188 + 0.0145
        {5201, "1.88", "0.29", "0.07", "2.10", "0.20", "1.90"},
        {5202, "0.00", "0.00", "0.00", "100.50", "5.03", "95.47"},  // half even or toward zero: 5.02
        {5203, "0.00", "201.00", "0.00", "201.00", "5.03", "195.97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const DepreciationRow r = rowOf(rows, c.id);
        EXPECT_EQ(r.purchaseBefore.format00(), c.before);
        EXPECT_EQ(r.purchaseAfter.format00(), c.after);
        EXPECT_EQ(r.sold.format00(), c.sold);
        EXPECT_EQ(r.net.format00(), c.net);
        EXPECT_EQ(r.depreciation.format00(), c.dep);
        EXPECT_EQ(r.balance.format00(), c.balance);
    }
    // The chart's net value is the asset's balance in the books.
    EXPECT_EQ(rowOf(rows, 5201).net, *GetBalanceAsOn(5201, asOn));
}

TEST_F(DepreciationTest, EmptyGroupTotalsShowZero) {
    const auto rows = LoadDepreciationChart(login().FyEnd, half());
    EXPECT_TRUE(rows.isEmpty());
    const DepreciationTotals t = DepreciationTotalsOf(rows);
    for (const QString& box : {t.opValue, t.addition, t.add1, t.total, t.sold, t.net, t.depreciation, t.balance})
        EXPECT_EQ(box, "0");
}

// A fixed asset three levels below Fixed Assets (Lathes > Machinery > Plant) is charted and posted
// as one directly in it: the chart counts what the balance sheet counts under Fixed Assets.
TEST_F(DepreciationTest, AnAssetBelowFixedAssetsAtAnyDepthIsCharted) {
    saveGroup({"Plant", false, "Fixed Assets", false});
    saveGroup({"Machinery", false, "Plant", false});
    const qint64 lathes = saveGroup({"Lathes", false, "Machinery", false});
    asset(5001, "Building", 20000, "D", 10);
    asset(5002, "Lathe Machine", 40000, "D", 15);
    exec(db(), "UPDATE Account SET AccountsGroupID = ?, AccountsGroupName = 'Lathes' WHERE AccountID = 5002", {lathes});
    const int y = login().FyStartYear().toInt();
    const QDate asOn(y + 1, 3, 31);
    const auto rows = LoadDepreciationChart(asOn, half());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rowOf(rows, 5002).depreciation.format00(), "6000.00");
    const DepreciationTotals t = DepreciationTotalsOf(rows);
    EXPECT_EQ(t.opValue, "60000.00");
    EXPECT_EQ(t.depreciation, "8000.00");
    EXPECT_EQ(PostDepreciation(rows, asOn, 1, "ADMIN"), 2);
    EXPECT_EQ(scalar(db(), "SELECT TOTAL(Amount1) FROM Ledger WHERE AccountID = 5002").toDouble(), -6000.0);
}

// Only rows with depreciation above zero print, numbered 1, 2, 3 without gaps.
TEST_F(DepreciationTest, PrintTakesRowsWithDepreciationAndNumbersThem) {
    const int y = login().FyStartYear().toInt();
    asset(5001, "A Building", 1000, "D", 10);
    asset(5002, "B Land", 1000, "D", QVariant());
    asset(5003, "C Computer", 1000, "D", 40);
    WriteDepreciationPrinting(LoadDepreciationChart(QDate(y + 1, 3, 31), half()), QDate(y + 1, 3, 31));
    const auto printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].value("t1").toString(), "A Building");
    EXPECT_EQ(printed[1].value("t1").toString(), "C Computer");
    EXPECT_EQ(printed[1].value("n1").toInt(), 2);
    EXPECT_EQ(printed[1].value("t9").toString(), "400.00");
    EXPECT_EQ(printed[0].value("t16").toString(), "DEPRICIATION CHART AS ON ");
    EXPECT_EQ(printed[0].value("t17").toString(), QStringLiteral("31-03-%1").arg(y + 1));
}

// Two rows give two balanced journals with consecutive keys and numbers; a zero row is passed
// over; a second posting of the same day is refused and writes nothing; deleting the vouchers
// through the writer leaves the books as they were.
TEST_F(DepreciationTest, PostingWritesBalancedJournalsOnceAndIsReversible) {
    const int y = login().FyStartYear().toInt();
    const QDate asOn(y + 1, 3, 31);
    asset(5001, "Computer", 10000, "D", 12.5);
    asset(5002, "Furniture", 2000, "D", 10);
    asset(5003, "Land", 5000, "D", QVariant());
    const auto rows = LoadDepreciationChart(asOn, half());
    const double opening = scalar(db(), "SELECT OpBal1 FROM Account WHERE AccountID = 5001").toDouble();

    EXPECT_EQ(PostDepreciation(rows, asOn, 1, "ADMIN"), 2);
    const auto vouchers = hv::rows(db(), "SELECT VoucherID, TransactionType, VchNo, EntryDate, UserName FROM Voucher ORDER BY VoucherID");
    ASSERT_EQ(vouchers.size(), 2);
    EXPECT_EQ(vouchers[1].value("VoucherID").toLongLong(), vouchers[0].value("VoucherID").toLongLong() + 1);
    EXPECT_EQ(vouchers[0].value("VchNo").toInt(), 1);
    EXPECT_EQ(vouchers[1].value("VchNo").toInt(), 2);
    EXPECT_EQ(vouchers[0].value("TransactionType").toString(), "Journal");
    EXPECT_EQ(vouchers[0].value("EntryDate").toString(), isoDate(asOn));

    const auto lines = hv::rows(db(),
                                "SELECT AccountID, DC, Amount, Amount1, ShortNarration, OM6, OT5, AccountsGroupID, UserName "
                                "FROM Ledger WHERE VoucherID = ? ORDER BY rowid",
                                {vouchers[0].value("VoucherID")});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("AccountID").toLongLong(), 5001);
    EXPECT_EQ(lines[0].value("DC").toString(), "C");
    EXPECT_DOUBLE_EQ(lines[0].value("Amount").toDouble(), 1250.0);
    EXPECT_DOUBLE_EQ(lines[0].value("Amount1").toDouble(), -1250.0);
    EXPECT_EQ(lines[0].value("ShortNarration").toString(), "Dep @ 12.5");
    EXPECT_EQ(lines[0].value("OM6").toString(), "Dep @ 12.5");
    EXPECT_EQ(lines[0].value("OT5").toString(), "Depriciation");
    EXPECT_EQ(lines[0].value("AccountsGroupID").toInt(), 4);
    EXPECT_EQ(lines[1].value("AccountID").toLongLong(), DepreciationAccountId);
    EXPECT_EQ(lines[1].value("DC").toString(), "D");
    EXPECT_EQ(lines[1].value("OT5").toString(), "Computer");
    EXPECT_EQ(lines[1].value("UserName").toString(), "ADMIN");
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT SUM(Amount1) FROM Ledger").toDouble(), 0.0);

    // The next chart shows the posted depreciation once, as the depreciation, not as a sale: its
    // balance is the asset's balance in the books.
    const DepreciationRow after = rowOf(LoadDepreciationChart(asOn, half()), 5001);
    EXPECT_EQ(after.sold.format00(), "0.00");
    EXPECT_EQ(after.depreciation.format00(), "1250.00");
    EXPECT_EQ(after.balance.format00(), "8750.00");
    EXPECT_EQ(after.balance, *GetBalanceAsOn(5001, asOn));

    // A second posting on the same day is refused, whole.
    try {
        PostDepreciation(rows, asOn, 1, "ADMIN");
        ADD_FAILURE() << "a second posting was taken";
    } catch (const PostingRefused& e) {
        EXPECT_EQ(e.message(), DepreciationPostedText("Computer", asOn));
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 2);

    for (const QVariantMap& v : vouchers)
        VoucherPosting::remove(VoucherPosting::stampOf(v.value("VoucherID").toLongLong()));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger").toInt(), 0);
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = 5001").toDouble(), opening);
    // Once reversed, the day can be posted again.
    EXPECT_EQ(PostDepreciation(rows, asOn, 1, "ADMIN"), 2);
}

TEST_F(DepreciationTest, AfterPostingTheChartsBalanceIsTheAssetsBalanceInTheBooks) {
    const int y = login().FyStartYear().toInt();
    const QDate asOn(y + 1, 3, 31);
    asset(5011, "Machine", 50000, "D", 10);
    // A sale of 5000 in the year: a credit that is no depreciation.
    insertRow(db(), "Ledger", {{"VoucherID", 900}, {"TranType", "Journal"}, {"EntryDate", isoDate(QDate(y, 6, 1))},
                               {"AccountID", 5011}, {"AccountName", "Machine"}, {"Amount", 5000.0}, {"Amount1", -5000.0},
                               {"DC", "C"}});
    const DepreciationRow before = rowOf(LoadDepreciationChart(asOn, half()), 5011);
    EXPECT_EQ(before.sold.format00(), "5000.00");
    EXPECT_EQ(before.depreciation.format00(), "5000.00");
    EXPECT_EQ(before.balance.format00(), "40000.00");  // what the books will hold once posted
    ASSERT_EQ(PostDepreciation({before}, asOn, 1, "ADMIN"), 1);
    const DepreciationRow after = rowOf(LoadDepreciationChart(asOn, half()), 5011);
    EXPECT_EQ(after.balance, *GetBalanceAsOn(5011, asOn));
    EXPECT_EQ(after.sold.format00(), "5000.00");
    EXPECT_EQ(after.depreciation.format00(), "5000.00");
    EXPECT_EQ(after.balance.format00(), "40000.00");
    // Posted once, the chart's row is not posted again.
    EXPECT_THROW(PostDepreciation({after}, asOn.addDays(-1), 1, "ADMIN"), PostingRefused);
}

TEST_F(DepreciationTest, WindowLoadsTicksPostsAndKeepsItsRatePanelKeys) {
    ScriptedMsg msg;
    const int y = login().FyStartYear().toInt();
    asset(5001, "Computer", 10000, "D", 40);
    asset(5002, "Furniture", 2000, "D", 10);
    frmDepriciation w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.txtDate->text(), QStringLiteral("31-03-%1").arg(y + 1));
    EXPECT_EQ(w.dtpCheckDate, QDate(y, 10, 1));
    QTest::mouseClick(w.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(w.Lvw1Rows->rowCount(), 2);
    EXPECT_EQ(w.txtdepriciation->text(), "4200.00");
    EXPECT_FALSE(w.txtnetbalance->isVisible());

    // Posting nothing ticked writes nothing.
    w.lblPost_Click();
    EXPECT_EQ(msg.lastText(), "0 Entries Posted Sucessfully");
    w.Lvw1Rows->setTicked(1, true);
    w.lblPost_Click();
    EXPECT_EQ(msg.lastText(), "1 Entries Posted Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE AccountID = 5002").toInt(), 1);
    w.lblPost_Click();  // twice: refused
    EXPECT_EQ(msg.lastText(), DepreciationPostedText("Furniture", QDate(y + 1, 3, 31)));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 1);

    // F2 shows the rate panel; Esc hides it and leaves the window open; a second Esc closes it.
    QTest::keyClick(w.Lvw1, Qt::Key_F2);
    EXPECT_TRUE(w.fraInfo->isVisible());
    QTest::keyClick(w.Lvw1, Qt::Key_Escape);
    EXPECT_FALSE(w.fraInfo->isVisible());
    EXPECT_TRUE(w.isVisible());
    // The panel's "X" closes it too, and only it.
    QTest::keyClick(w.Lvw1, Qt::Key_F2);
    ASSERT_TRUE(w.fraInfo->isVisible());
    auto* close = w.fraInfo->findChild<QLabel*>("lblCloseInfo");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "X");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(w.fraInfo->isVisible());
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.Lvw1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The chart as the clerk works it: the window, its OK and its posting link, with the entries a
// clerk types into the journal window.
class DepreciationPostedTest : public DepreciationTest {
protected:
    void SetUp() override {
        DepreciationTest::SetUp();
        scripted = std::make_unique<ScriptedMsg>();
    }
    void TearDown() override {
        DepreciationTest::TearDown();
        scripted.reset();
    }
    std::unique_ptr<ScriptedMsg> scripted;
    ScriptedMsg& msg() { return *scripted; }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // A journal typed and saved.
    void journal(const QDate& on, const QVector<TypedVoucherLine>& lines) {
        frmPayment* w = ShowPaymentWindow("Journal");
        ASSERT_NE(w, nullptr);
        w->dtpDate->setDate(on);
        for (const TypedVoucherLine& l : lines)
            typeVoucherLine(w, l.dc, l.account, l.amount, l.narration);
        msg().clear();
        w->cmdSave_Click();
        EXPECT_EQ(msg().lastText(), "Journal Entry Saved");
        w->close();
        settle();
    }
    // The chart as on the year's end, loaded with OK.
    static std::unique_ptr<frmDepriciation> chart() {
        auto w = std::make_unique<frmDepriciation>();
        w->show();
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        return w;
    }
    // Every row ticked and the posting link taken with Enter; what the window said.
    QString post(frmDepriciation& w) {
        for (int r = 0; r < w.Lvw1Rows->rowCount(); ++r)
            w.Lvw1Rows->setTicked(r, true);
        msg().clear();
        w.lblPost->setFocus();
        QTest::keyClick(w.lblPost, Qt::Key_Return);
        return msg().lastText();
    }
    static QString box(const frmDepriciation& w, const char* name) {
        const auto* b = w.findChild<QLineEdit*>(name);
        return b ? b->text() : QStringLiteral("(no box %1)").arg(name);
    }
    static int rowOfName(const frmDepriciation& w, const QString& name) {
        for (int r = 0; r < w.Lvw1Rows->rowCount(); ++r)
            if (w.Lvw1Rows->cellText(r, 1) == name)
                return r;
        return -1;
    }
    QString depAmountOfLastVoucher(qint64 asset) {
        return Amount::fromStored(scalar(db(), "SELECT Amount FROM Ledger WHERE AccountID = ? AND DC = 'C' AND VoucherID = "
                                               "(SELECT MAX(VoucherID) FROM Ledger WHERE AccountID = ? AND DC = 'C')",
                                         {asset, asset}))
            .format00();
    }
};

// Depreciation posted, by the chart or typed as a journal, in one go or in parts, is told from a
// sale: the chart shows the year's depreciation, how much of it is posted and what is still to
// post, a balance that is the books' once that is posted, and its posting posts only that.
TEST_F(DepreciationPostedTest, ChartTellsDepreciationPostedFromDisposalsAndPostsWhatIsStillDue) {
    const int y = login().FyStartYear().toInt();
    const QDate yearEnd(y + 1, 3, 31);
    struct RowFigures {
        const char *account, *after, *sold, *dep, *balance;
    };
    struct Case {
        const char* name;
        std::function<void()> entries;  // what the clerk did before the chart is loaded again
        QVector<RowFigures> rows;
        const char *posted, *toPost;  // the totals
        QString told;                  // the posting of every row ticked
        const char* postedNow;         // the amount its voucher credits the first row (or none)
    };
    const QString refusedOE = DepreciationPostedText("Office Equipment", yearEnd);
    const QString refusedMachine = DepreciationPostedText("Machine", yearEnd);
    const QString refusedVan = DepreciationPostedText("Van", yearEnd);
    const auto postByChart = [this] {
        auto w = chart();
        EXPECT_EQ(post(*w), "1 Entries Posted Sucessfully");
    };
    const QVector<Case> cases = {
        {"nothing posted", [&] { asset(6001, "Office Equipment", 18000, "D", 10); },
         {{"Office Equipment", "0.00", "0.00", "1800.00", "16200.00"}}, "0.00", "1800.00",
         "1 Entries Posted Sucessfully", "1800.00"},
        {"posted once by the chart",
         [&] {
             asset(6001, "Office Equipment", 18000, "D", 10);
             postByChart();
         },
         {{"Office Equipment", "0.00", "0.00", "1800.00", "16200.00"}}, "1800.00", "0.00", refusedOE, nullptr},
        // The year's 1,800 typed as a journal, as offices do: no sale, and nothing left to post.
        {"posted by hand as a journal",
         [&] {
             asset(6001, "Office Equipment", 18000, "D", 10);
             journal(yearEnd, {{"D", "Depreciation", "1800", ""}, {"C", "Office Equipment", "1800", ""}});
         },
         {{"Office Equipment", "0.00", "0.00", "1800.00", "16200.00"}}, "1800.00", "0.00", refusedOE, nullptr},
        {"posted twice by hand, half each time",
         [&] {
             asset(6001, "Office Equipment", 18000, "D", 10);
             journal(QDate(y, 9, 30), {{"D", "Depreciation", "900", ""}, {"C", "Office Equipment", "900", ""}});
             journal(yearEnd, {{"C", "Office Equipment", "900", ""}, {"D", "Depreciation", "900", ""}});
         },
         {{"Office Equipment", "0.00", "0.00", "1800.00", "16200.00"}}, "1800.00", "0.00", refusedOE, nullptr},
        // The year's depreciation typed twice: the balance is what the books hold.
        {"the year's depreciation posted twice by hand",
         [&] {
             asset(6001, "Office Equipment", 18000, "D", 10);
             journal(QDate(y + 1, 3, 30), {{"D", "Depreciation", "1800", ""}, {"C", "Office Equipment", "1800", ""}});
             journal(yearEnd, {{"D", "Depreciation", "1800", ""}, {"C", "Office Equipment", "1800", ""}});
         },
         {{"Office Equipment", "0.00", "0.00", "1800.00", "14400.00"}}, "3600.00", "0.00", refusedOE, nullptr},
        // 100,000 x 15 % + 30,000 x 7.5 % = 17,250; 15,000 of it posted before the addition.
        {"an addition after the half-year date, after a posting",
         [&] {
             asset(6002, "Machine", 100000, "D", 15);
             postByChart();
             journal(QDate(y + 1, 3, 10), {{"D", "Machine", "30000", ""}, {"C", "Cash", "30000", ""}});
         },
         {{"Machine", "30000.00", "0.00", "17250.00", "112750.00"}}, "15000.00", "2250.00",
         "1 Entries Posted Sucessfully", "2250.00"},
        // 120,000 x 15 % = 18,000.
        {"an addition before the half-year date, after a posting",
         [&] {
             asset(6002, "Machine", 100000, "D", 15);
             postByChart();
             journal(QDate(y, 6, 15), {{"D", "Machine", "20000", ""}, {"C", "Cash", "20000", ""}});
         },
         {{"Machine", "0.00", "0.00", "18000.00", "102000.00"}}, "15000.00", "3000.00",
         "1 Entries Posted Sucessfully", "3000.00"},
        {"a sale",
         [&] {
             asset(6003, "Van", 50000, "D", 10);
             journal(QDate(y, 8, 1), {{"D", "Cash", "5000", ""}, {"C", "Van", "5000", ""}});
         },
         {{"Van", "0.00", "5000.00", "5000.00", "40000.00"}}, "0.00", "5000.00", "1 Entries Posted Sucessfully",
         "5000.00"},
        // One voucher sells a part for 10,000 and writes off the year's 5,000: 10,000 sold.
        {"a voucher that sells and depreciates",
         [&] {
             asset(6003, "Van", 50000, "D", 10);
             journal(yearEnd, {{"D", "Cash", "10000", ""}, {"D", "Depreciation", "5000", ""}, {"C", "Van", "15000", ""}});
         },
         {{"Van", "0.00", "10000.00", "5000.00", "35000.00"}}, "5000.00", "0.00", refusedVan, nullptr},
        // One journal for two assets: each takes its own credit.
        {"one journal for two assets",
         [&] {
             asset(6001, "Office Equipment", 18000, "D", 10);
             asset(6002, "Machine", 100000, "D", 15);
             journal(yearEnd, {{"D", "Depreciation", "16800", ""}, {"C", "Machine", "15000", ""}, {"C", "Office Equipment", "1800", ""}});
         },
         {{"Machine", "0.00", "0.00", "15000.00", "85000.00"}, {"Office Equipment", "0.00", "0.00", "1800.00", "16200.00"}},
         "16800.00", "0.00", refusedMachine, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        exec(db(), "DELETE FROM Account WHERE AccountsGroupID = 4");
        c.entries();
        auto w = chart();
        ASSERT_EQ(w->Lvw1Rows->rowCount(), c.rows.size());
        for (const RowFigures& f : c.rows) {
            SCOPED_TRACE(f.account);
            const int r = rowOfName(*w, f.account);
            ASSERT_GE(r, 0);
            EXPECT_EQ(w->Lvw1Rows->cellText(r, 4), f.after);
            EXPECT_EQ(w->Lvw1Rows->cellText(r, 6), f.sold);
            EXPECT_EQ(w->Lvw1Rows->cellText(r, 9), f.dep);
            EXPECT_EQ(w->Lvw1Rows->cellText(r, 10), f.balance);
        }
        EXPECT_EQ(box(*w, "txtposted"), c.posted);
        EXPECT_EQ(box(*w, "txttopost"), c.toPost);
        const qint64 first = w->Lvw1Rows->cellInteger(0, 0);
        const int vouchers = scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt();
        EXPECT_EQ(post(*w), c.told);
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), vouchers + (c.postedNow ? 1 : 0));
        if (c.postedNow) {
            EXPECT_EQ(depAmountOfLastVoucher(first), c.postedNow);
        }
        // Posted in full now: the same chart posts nothing again, and one loaded again shows
        // nothing to post and the balances of the books.
        EXPECT_EQ(post(*w), DepreciationPostedText(w->Lvw1Rows->cellText(0, 1), yearEnd));
        auto again = chart();
        EXPECT_EQ(box(*again, "txttopost"), "0.00");
        for (int r = 0; r < again->Lvw1Rows->rowCount(); ++r) {
            const qint64 id = again->Lvw1Rows->cellInteger(r, 0);
            EXPECT_EQ(again->Lvw1Rows->cellText(r, 10), GetBalanceAsOn(id, yearEnd)->format00()) << id;
            EXPECT_EQ(again->Lvw1Rows->cellText(r, 10), c.rows[r].balance) << id;
        }
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), vouchers + (c.postedNow ? 1 : 0));
    }
}

// The current row's line and the print say what of the depreciation is posted and what is not.
TEST_F(DepreciationPostedTest, RowLineAndPrintShowPostedAndStillToPost) {
    const int y = login().FyStartYear().toInt();
    asset(6001, "Office Equipment", 18000, "D", 10);
    asset(6002, "Machine", 100000, "D", 15);
    {
        auto w = chart();
        w->Lvw1Rows->setTicked(0, true);  // the machine
        w->lblPost_Click();
        EXPECT_EQ(msg().lastText(), "1 Entries Posted Sucessfully");
    }
    journal(QDate(y + 1, 3, 10), {{"D", "Machine", "30000", ""}, {"C", "Cash", "30000", ""}});
    auto w = chart();
    auto* line = w->findChild<QLabel*>("lblRowPosted");
    ASSERT_NE(line, nullptr);
    // The first row is current once the chart is loaded.
    EXPECT_EQ(line->text(), "Machine : Dep. Amt 17250.00, Posted 15000.00, To Post 2250.00");
    QTest::keyClick(w->Lvw1, Qt::Key_Down);
    EXPECT_EQ(line->text(), "Office Equipment : Dep. Amt 1800.00, Posted 0.00, To Post 1800.00");
    EXPECT_EQ(box(*w, "txtdepriciation"), "19050.00");
    EXPECT_EQ(box(*w, "txtposted"), "15000.00");
    EXPECT_EQ(box(*w, "txttopost"), "4050.00");

    w->cmdPrint_Click();
    const auto printed = ReadPrintingRows();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].value("t1").toString(), "Machine");
    EXPECT_EQ(printed[0].value("t9").toString(), "17250.00");
    EXPECT_EQ(printed[0].value("t11").toString(), "15000.00");
    EXPECT_EQ(printed[0].value("t12").toString(), "2250.00");
    EXPECT_EQ(printed[1].value("t11").toString(), "0.00");
    EXPECT_EQ(printed[1].value("t12").toString(), "1800.00");
}

// Every row ticked: each posts what it still has due, a row posted in full is passed over, and
// only a posting that finds nothing due at all is refused.
TEST_F(DepreciationPostedTest, RowsTickedTogetherPostWhatEachStillHasDue) {
    const int y = login().FyStartYear().toInt();
    const QDate yearEnd(y + 1, 3, 31);
    asset(6001, "Office Equipment", 18000, "D", 10);
    asset(6002, "Machine", 100000, "D", 15);
    {
        auto w = chart();
        EXPECT_EQ(post(*w), "2 Entries Posted Sucessfully");
    }
    // 2,000 added to the office equipment before the half-year date: 200 more is due.
    journal(QDate(y, 7, 1), {{"D", "Office Equipment", "2000", ""}, {"C", "Cash", "2000", ""}});
    auto w = chart();
    EXPECT_EQ(box(*w, "txttopost"), "200.00");
    EXPECT_EQ(post(*w), "1 Entries Posted Sucessfully");
    EXPECT_EQ(depAmountOfLastVoucher(6001), "200.00");
    EXPECT_EQ(post(*w), DepreciationPostedText("Machine", yearEnd));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 4);
    EXPECT_EQ(*GetBalanceAsOn(6001, yearEnd), Amount::fromStored(18000.0 + 2000 - 2000));
    EXPECT_EQ(*GetBalanceAsOn(6002, yearEnd), Amount::fromStored(85000.0));
}

// Depreciation is the year's: a chart as on a day before the posting's date shows it posted (and
// nothing to post), not yet taken off the net value, and its posting posts nothing twice.
TEST_F(DepreciationPostedTest, DepreciationPostedAfterTheAsOnDateIsPostedAlready) {
    const int y = login().FyStartYear().toInt();
    const QDate yearEnd(y + 1, 3, 31), december(y, 12, 31);
    asset(6001, "Office Equipment", 18000, "D", 10);
    journal(yearEnd, {{"D", "Depreciation", "1800", ""}, {"C", "Office Equipment", "1800", ""}});
    const QVector<DepreciationRow> rows = LoadDepreciationChart(december, half());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].sold.format00(), "0.00");
    EXPECT_EQ(rows[0].net.format00(), "18000.00");
    EXPECT_EQ(rows[0].depreciation.format00(), "1800.00");
    EXPECT_EQ(rows[0].posted.format00(), "1800.00");
    EXPECT_EQ(rows[0].toPost.format00(), "0.00");
    EXPECT_EQ(rows[0].balance.format00(), "16200.00");
    EXPECT_THROW(PostDepreciation(rows, december, 1, "ADMIN"), PostingRefused);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 1);
}

// A user without the right to add journals posts nothing.
TEST_F(DepreciationTest, PostingNeedsTheRightToAddJournals) {
    ScriptedMsg msg;
    asset(5001, "Computer", 10000, "D", 40);
    LoginWithout({{RightsArea::Journal, Right::Add}});
    frmDepriciation w;
    w.cmdOK_Click();
    w.Lvw1Rows->setTicked(0, true);
    w.lblPost_Click();
    EXPECT_EQ(msg.lastText(), noRightText(RightsArea::Journal, Right::Add));
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 0);
}

}  // namespace
