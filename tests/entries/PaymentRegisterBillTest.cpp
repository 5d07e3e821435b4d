/*
 * Checks the step from a register line to a printed bill, against a test company database. The
 * fixture stores two accounts and one bill format; the test saves a payment, loads it into the
 * register and presses F12 on a line. It then reads the results from three places: the opened
 * window, the shared bill values and the Printing rows.
 */
#include "entries/VoucherPosting.h"
#include "entries/frmPaymentRegister.h"
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "platform/Db.h"
#include "reports/PrintBill.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "reports/frmPrintBill.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

using namespace hv;
using namespace hv::test;

namespace {

constexpr qint64 kRegBillParty = 7101, kRegBillCash = 7102;

class PaymentRegisterBillTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        insertRow(db(), "Account", {{"AccountID", kRegBillParty}, {"AccountName", "Mehta & Sons"}, {"Email", "m@x.in"}});
        insertRow(db(), "Account", {{"AccountID", kRegBillCash}, {"AccountName", "Cash"}});
        // The format goes into the company list database, not the company's own; its
        // TransactionType equals the voucher's, and the test expects its name in cboFormat.
        insertRow(QString::fromUtf8(CompanyListDb), "Design",
                  {{"DesignID", 1}, {"DesignName", "Payment Slip"}, {"TransactionType", "Payment"},
                   {"path", "Report\\Bill.rpt"}});
    }
    void TearDown() override {
        // Deleting one window may destroy another in the list; a QPointer then turns null, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPrintBill*>(w))
                open << w;
        for (const QPointer<QWidget>& w : open)
            delete w.data();
        // The bill values outlive the window, so they are reset to keep one test's bill out of the
        // next.
        billValues() = BillValues{};
        CompanyTest::TearDown();
    }
};

// F12 on a line of the register opens the bill printing window with that line's voucher as the
// bill: its rows in Printing, its values, its key, and the formats of its kind.
TEST_F(PaymentRegisterBillTest, F12PrintsTheLinesVoucherAsABill) {
    VoucherHead h;
    h.transactionType = "Payment";
    h.vchNo = 7;
    h.entryDate = QDate(2024, 4, 5);
    h.userId = 1;
    h.userName = "ADMIN";
    // Both sides must be equal, here 1500 each, or the save throws PostingRefused.
    const qint64 id = VoucherPosting::save(h, {VoucherLine{kRegBillParty, "Mehta & Sons", true, Amount::fromStored(1500), "Paid"},
                                              VoucherLine{kRegBillCash, "Cash", false, Amount::fromStored(1500), ""}});
    auto w = std::make_unique<frmPaymentRegister>();
    w->setHeader("PAYMENT REGISTER");
    ASSERT_TRUE(w->dtpFromDate->setDate(QDate(2024, 4, 5)));
    ASSERT_TRUE(w->dtpToDate->setDate(QDate(2024, 4, 5)));
    w->cmdok_Click();
    ASSERT_EQ(w->lvw1Rows->rowCount(), 2);

    // without a current line nothing opens
    w->lvw1->setCurrentIndex({});
    QTest::keyClick(w->lvw1, Qt::Key_F12);
    EXPECT_EQ(openWindow<frmPrintBill>("frmPrintBill"), nullptr);

    // Row 1 is the debit line, because the register lists the credit line first.
    w->lvw1->setCurrentIndex(w->lvw1Rows->index(1, RgAccount));
    QTest::keyClick(w->lvw1, Qt::Key_F12);
    auto* bill = openWindow<frmPrintBill>("frmPrintBill");
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(bill->cboFormat->currentText(), "Payment Slip");
    EXPECT_EQ(billValues().BillNumber, "7");
    // 1500 rupees are 150000 paise.
    EXPECT_EQ(billValues().BillAmount, Amount::fromPaise(150000));
    EXPECT_EQ(billValues().BillCustomerEmail, "m@x.in");
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    // The party comes first on the bill, although the register lists Cash above it.
    EXPECT_EQ(rows[0].value("t1").toString(), "Mehta & Sons");
    EXPECT_TRUE(msg->records().empty());
}

}  // namespace
