// A fixed plan in the books while it runs: saved in the fixed plan window, the trial balance and
// the balance sheet of every day meet on their own figures, and a plan the last version stored
// (its fixed amount credited whole on the plan's date) is brought to the same lines by the
// opening of the company.
#include "platform/Format.h"
#include "plans/PlanVoucher.h"
#include "plans/frmFixedPlan.h"
#include "statements/FinalFixture.h"
#include "support/Fixture.h"
#include "support/KeptSums.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace hv::test {
namespace {

constexpr qint64 kPbCapital = 1, kPbCash = 2, kPbParty = 3, kPbPosting = 4;

// Openings of 377,000 on each side (capital and cash); Ravi Kumar booked into a plan of 6,000 in
// six monthly instalments of 1,000 on 10-06-2024: instalments due 10-07, 10-08, ... 10-12-2024.
class PlanBooksTest : public FinalTest {
protected:
    void SetUp() override {
        FinalTest::SetUp();
        acc(kPbCapital, "Owner", 1, 377000, "C");
        acc(kPbCash, "Cash", 11, 377000, "D");
        acc(kPbParty, "Ravi Kumar", 16);
        acc(kPbPosting, "Plan Income", 23);
        plan = savePlanMaster(PlanMasterInput{"Gold Six", kPbPosting, 6, {}});
    }

    // The plan saved as the clerk types it in the fixed plan window.
    void saveInTheWindow() {
        frmFixedPlan w;
        ASSERT_TRUE(showActive(&w));
        w.txtDate->setFocus();
        QTest::keyClicks(w.txtDate, "10.6");
        QTest::keyClick(w.txtDate, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(w.txtDate->text(), "10-06-2024");
        w.cboLoanMaster->setCurrentIndex(w.cboLoanMaster->findData(plan));
        w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("Ravi Kumar"));
        w.txtFixedAmt->setText("6000");
        w.txtAmount->setText("1000");
        w.cboShortNarration->setCurrentText("Gold");
        msg->clear();
        w.cmdSave->click();
        ASSERT_EQ(msg->lastText(), "Plan Saved Sucessfully");
    }

    // The trial balance and the balance sheet as on each day: each side's total, and whatever
    // either shows of a difference of the openings.
    struct Day {
        QDate date;
        const char* total;  // both sides of both statements
    };
    void booksMeet(const Day& d) {
        SCOPED_TRACE(d.date.toString(Qt::ISODate).toStdString());
        const TrialView t = LoadClosingTrialAlphabetic(d.date, {}, true);
        EXPECT_EQ(rowNamed(t, TrialDifferenceCaption), nullptr);
        EXPECT_EQ(t.difference, "");
        EXPECT_EQ(t.totalDr(), d.total);
        EXPECT_EQ(t.totalCr(), d.total);
        const std::optional<BalanceSheet> s = LoadBalanceSheet(yearStart, d.date, false, StockOptions::ofCompany());
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->liabilitiesTotal, d.total);
        EXPECT_EQ(s->assetsTotal, d.total);
        for (const FinalRow& r : s->liabilities + s->assets)
            EXPECT_FALSE(r.name.contains("Op. Bal")) << r.name.toStdString();
    }
    // Each day's four statements: the instalments due by then are in the books on both sides, the
    // ones to come on neither.
    void booksMeetOnEveryDay() {
        const Day days[] = {
            {QDate(2024, 6, 10), "377000.00"},   // the plan's day
            {QDate(2024, 6, 30), "377000.00"},   // no instalment due yet
            {QDate(2024, 8, 31), "379000.00"},   // two of 1,000 due
            {QDate(2024, 11, 30), "382000.00"},  // five
            {QDate(2024, 12, 10), "383000.00"},  // all six: the fixed amount
            {yearEnd, "383000.00"},
        };
        for (const Day& d : days)
            booksMeet(d);
    }
    static QString ledgerSum(qint64 account) {
        return Amount::fromStored(scalar(companyDb(), "SELECT TOTAL(Amount1) FROM Ledger WHERE AccountID = ?", {account}))
            .format00();
    }

    qint64 plan = 0;
};

TEST_F(PlanBooksTest, APlanSavedInItsWindowKeepsTheBooksBalancedOnEveryDay) {
    saveInTheWindow();
    booksMeetOnEveryDay();
    // Ravi owes the 6,000 and the plan's account holds it, by the end as before.
    EXPECT_EQ(ledgerSum(kPbParty), "6000.00");
    EXPECT_EQ(ledgerSum(kPbPosting), "-6000.00");
}

// A plan as the last version stored it: the instalment debits a month apart and one credit of the
// whole 6,000 on the plan's day. The opening gives it its counter-lines once: the books meet on
// every day, the credit's row keeps its key as the first instalment's, every account its total
// and every kept sum its lines'; an opening after that changes nothing.
TEST_F(PlanBooksTest, APlanTheLastVersionStoredIsBalancedByTheOpening) {
    saveInTheWindow();
    const qint64 voucher = scalar(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'Plan'").toLongLong();
    const auto credits = [&] {
        QStringList out;
        for (const QVariantMap& r : rows(db(),
                                         "SELECT rowid, EntryDate, Amount, OM6, OD1 FROM Ledger WHERE VoucherID = ? "
                                         "AND AccountID = ? ORDER BY EntryDate, rowid",
                                         {voucher, kPbPosting}))
            out << r.value("EntryDate").toString() + " " + format00(r.value("Amount").toDouble()) + " " +
                       r.value("OM6").toString() + " " + r.value("OD1").toString();
        return out;
    };
    const QStringList written = credits();
    const qint64 firstCredit =
        scalar(db(), "SELECT MIN(rowid) FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {voucher, kPbPosting})
            .toLongLong();
    exec(db(), "DELETE FROM Ledger WHERE VoucherID = ? AND AccountID = ? AND rowid <> ?", {voucher, kPbPosting, firstCredit});
    exec(db(),
         "UPDATE Ledger SET EntryDate = '2024-06-10', Amount = 6000, Amount1 = -6000, OM6 = 'Gold', "
         "ShortNarration = 'Gold' WHERE rowid = ?",
         {firstCredit});
    const qint64 creditKey = scalar(db(), "SELECT LineKey FROM Ledger WHERE rowid = ?", {firstCredit}).toLongLong();
    // As the last version left it: 6,000 out on every day before the last instalment.
    EXPECT_EQ(LoadClosingTrialAlphabetic(QDate(2024, 8, 31), {}, true).difference,
              "Difference in Op. Balances = 4000.00 Dr.");

    const QString folder = login().CompanyFolder;
    openYearAndLogIn(folder);
    booksMeetOnEveryDay();
    EXPECT_EQ(credits(), written);
    EXPECT_EQ(credits().first(), "2024-07-10 1000.00 No. 1;Gold 2024-06-10");
    EXPECT_EQ(scalar(db(), "SELECT EntryDate FROM Ledger WHERE rowid = ?", {firstCredit}).toString(), "2024-07-10");
    // The credit keeps its line key; each further credit is a line of a key of its own.
    EXPECT_EQ(scalar(db(), "SELECT LineKey FROM Ledger WHERE rowid = ?", {firstCredit}).toLongLong(), creditKey);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE LineKey IS NULL").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(DISTINCT LineKey) = count(*) FROM Ledger").toInt(), 1);
    EXPECT_EQ(ledgerSum(kPbParty), "6000.00");
    EXPECT_EQ(ledgerSum(kPbPosting), "-6000.00");
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList{});
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kPbPosting}).toDouble(), -6000);

    openYearAndLogIn(folder);
    EXPECT_EQ(credits(), written);
}

}  // namespace
}  // namespace hv::test
