// A running loan of the closing year goes on in the new year: listed with its rate, its principal
// and its unpaid interest opening on the year's first day, interest running on from the closing
// year's last day, and a receipt taken against it; the closing year's file is only read.
#include "LoanFixture.h"

#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/TypedListModel.h"
#include "loans/CarriedLoans.h"
#include "loans/frmLoanLedger.h"
#include "loans/frmLoanReceipt.h"
#include "maintenance/YearChange.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace hv::test {
namespace {

QByteArray clFileHash(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class CarriedLoanTest : public LoanFixture {
protected:
    void TearDown() override {
        closeOpenWindows();
        LoanFixture::TearDown();
    }

    void lend(qint64 party, double amount, const QDate& date, double rate) {
        LoanEntryForm f = entryForm(QString::number(++m_numbers), amount, party);
        f.date = date;
        f.rate = rate;
        saveLoanEntry(f);
    }
    void repay(qint64 party, double amount, const QDate& date, bool interest) {
        LoanReceiptForm f = receiptForm(QString::number(++m_numbers), amount, interest, party);
        f.date = date;
        saveLoanReceipt(f);
    }
    // The year after the open one, opened and logged into; returns the closing year's file.
    QString nextYear(const QDate& start, const QDate& end) {
        const QString closing = login().CompanyFolder + "/Brevant12.db";
        changeYearAndLogIn(start, end);
        msg->clear();
        return closing;
    }
    static void typeDate(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    static QStringList shownRow(TypedListModel* model, int row) {
        QStringList out;
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->cellText(row, c);
        return out;
    }
    int m_numbers = 0;
};

// Ravi's 10,000 lent on 01-01 at 2 % a month, 500 of interest paid: 10,000 of principal and
// 89 days at 6.67 less 500 (93.63) of interest carried.
TEST_F(CarriedLoanTest, RunningLoanGoesOnInTheNewYear) {
    lend(kLoanRavi, 10000, QDate(2025, 1, 1), 2);
    repay(kLoanRavi, 500, QDate(2025, 2, 1), true);
    // Sita's loan repaid whole, its interest too: nothing runs on.
    lend(kLoanSita, 5000, QDate(2024, 4, 10), 3);
    repay(kLoanSita, 5000, QDate(2024, 5, 10), false);
    repay(kLoanSita, 150, QDate(2024, 5, 10), true);
    const QString closing = nextYear(QDate(2025, 4, 1), QDate(2026, 3, 31));
    const QByteArray closingBytes = clFileHash(closing);

    auto* ledger = showWindow<frmLoanLedger>(QStringLiteral("frmLoanLedger"));
    showActive(ledger);
    ASSERT_EQ(ledger->cboAccountName->count(), 1);
    EXPECT_EQ(ledger->cboAccountName->currentText(), "Ravi Kumar");
    ledger->cboAccountName->setFocus();
    QTest::keyClick(ledger->cboAccountName, Qt::Key_Return);  // leaving the box takes the rate and start
    EXPECT_EQ(ledger->lblInterestRate->text(), "Interest @ : 2 %");
    EXPECT_EQ(ledger->txtFromDate->text(), "01-04-2025");
    typeDate(ledger->txtToDate, "30-04-2025");
    ledger->cmdOK->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    TypedListModel* m = ledger->Lv1Rows;
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(shownRow(m, 0), (QStringList{"01-04-2025", "01-04-2025", "", "Opening", "10000.00", "", "10000.00", " | ",
                                           "01-04-2025", "", "", "93.63", "", "93.63"}));
    // From the closing year's last day: 30 days at 6.67.
    EXPECT_EQ(shownRow(m, 1), (QStringList{"", "", "", "", "", "", "", " | ", "30-04-2025", "", "(30)", "200.10", "",
                                           "293.73"}));
    EXPECT_EQ(ledger->txtBalance1->text(), "10000.00");
    EXPECT_EQ(ledger->txtBalance->text(), "293.73");

    // The interest owed on 30-04 received through the loan receipt.
    auto* receipt = showWindow<frmLoanReceipt>(QStringLiteral("frmLoanReceipt"));
    showActive(receipt);
    ASSERT_EQ(receipt->cboAccountName->count(), 1);
    EXPECT_EQ(receipt->cboAccountName->currentText(), "Ravi Kumar");
    typeDate(receipt->txtDate, "30-04-2025");
    receipt->cboAccountName1->setCurrentIndex(receipt->cboAccountName1->findText(cashName()));
    receipt->txtAmount->setText("293.73");
    receipt->optIntAmt->setChecked(true);
    receipt->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Loan Receipt Saved Sucessfully");

    // A principal repayment on 16-05 closes 46 days at 6.67; 15 more at 6.00 to 31-05.
    LoanReceiptForm f = receiptForm("2", 1000, false);
    f.date = QDate(2025, 5, 16);
    saveLoanReceipt(f);
    typeDate(ledger->txtToDate, "31-05-2025");
    ledger->cmdOK->click();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(shownRow(m, 1), (QStringList{"30-04-2025", "", "", "", "", "", "10000.00", " | ", "30-04-2025", "", "",
                                           "", "293.73", "-200.10"}));
    EXPECT_EQ(shownRow(m, 2), (QStringList{"16-05-2025", "16-05-2025", "", "", "", "1000.00", "9000.00", " | ",
                                           "31-03-2025", "", "(46)", "306.82", "", "106.72"}));
    EXPECT_EQ(shownRow(m, 3), (QStringList{"", "", "", "", "", "", "", " | ", "31-05-2025", "", "(15)", "90.00", "",
                                           "196.72"}));
    EXPECT_EQ(ledger->txtBalance1->text(), "9000.00");
    EXPECT_EQ(ledger->txtBalance->text(), "196.72");
    EXPECT_EQ(clFileHash(closing), closingBytes);  // the closing year only read
}

// A party who paid back more than was lent and more interest than was charged: the loan opens
// on the credit sides, the principal repaid beyond the loan as a credit of the loan half and the
// interest paid beyond the charge as interest received, so that each half's debits less its
// credits are its balance, before and after a receipt of the new year.
TEST_F(CarriedLoanTest, OverpaidLoanOpensOnTheCreditSides) {
    // 10,000 lent on 01-01 at 2 %; 11,000 and 500 of interest paid on 01-02 (31 days at 6.67 =
    // 206.77 charged); 58 days at -0.67 on the 1,000 paid beyond: 1,000 and 332.09 carried.
    lend(kLoanRavi, 10000, QDate(2025, 1, 1), 2);
    repay(kLoanRavi, 11000, QDate(2025, 2, 1), false);
    repay(kLoanRavi, 500, QDate(2025, 2, 1), true);
    nextYear(QDate(2025, 4, 1), QDate(2026, 3, 31));

    auto* ledger = showWindow<frmLoanLedger>(QStringLiteral("frmLoanLedger"));
    showActive(ledger);
    ASSERT_EQ(ledger->cboAccountName->count(), 1);
    EXPECT_EQ(ledger->cboAccountName->currentText(), "Ravi Kumar");
    ledger->cboAccountName->setFocus();
    QTest::keyClick(ledger->cboAccountName, Qt::Key_Return);
    const auto show = [&](const QString& to) {
        typeDate(ledger->txtToDate, to);
        ledger->cmdOK->click();
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    };
    // Each half's totals: debits less credits equal the balance shown beneath.
    const auto halvesAgree = [&](const char* step) {
        const auto read = [](const QLineEdit* box) { return Amount::fromTyped(box->text()).value_or(Amount()); };
        EXPECT_EQ((read(ledger->txtTotalDr1) - read(ledger->txtTotalCr1)).format00(), ledger->txtBalance1->text())
            << step;
        EXPECT_EQ((read(ledger->txtTotalDr) - read(ledger->txtTotalCr)).format00(), ledger->txtBalance->text())
            << step;
    };
    TypedListModel* m = ledger->Lv1Rows;
    show("30-04-2025");
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(shownRow(m, 0), (QStringList{"01-04-2025", "01-04-2025", "", "Opening", "", "1000.00", "-1000.00", " | ",
                                           "01-04-2025", "", "", "", "332.09", "-332.09"}));
    // 30 days at -0.67 from the closing year's last day.
    EXPECT_EQ(shownRow(m, 1), (QStringList{"", "", "", "", "", "", "", " | ", "30-04-2025", "", "(30)", "-20.10", "",
                                           "-352.19"}));
    EXPECT_EQ(ledger->txtTotalDr1->text(), "0.00");
    EXPECT_EQ(ledger->txtTotalCr1->text(), "1000.00");
    EXPECT_EQ(ledger->txtBalance1->text(), "-1000.00");
    EXPECT_EQ(ledger->txtTotalDr->text(), "-20.10");
    EXPECT_EQ(ledger->txtTotalCr->text(), "332.09");
    EXPECT_EQ(ledger->txtBalance->text(), "-352.19");
    halvesAgree("opening");

    // The overpaid loan is still the party's loan in the receipt, which takes 100 more of interest.
    auto* receipt = showWindow<frmLoanReceipt>(QStringLiteral("frmLoanReceipt"));
    showActive(receipt);
    ASSERT_EQ(receipt->cboAccountName->count(), 1);
    EXPECT_EQ(receipt->cboAccountName->currentText(), "Ravi Kumar");
    typeDate(receipt->txtDate, "15-04-2025");
    receipt->cboAccountName1->setCurrentIndex(receipt->cboAccountName1->findText(cashName()));
    receipt->txtAmount->setText("100");
    receipt->optIntAmt->setChecked(true);
    receipt->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Loan Receipt Saved Sucessfully");
    msg->clear();

    show("30-04-2025");
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(shownRow(m, 1), (QStringList{"15-04-2025", "", "", "", "", "", "-1000.00", " | ", "15-04-2025", "", "",
                                           "", "100.00", "-432.09"}));
    EXPECT_EQ(ledger->txtTotalCr1->text(), "1000.00");
    EXPECT_EQ(ledger->txtBalance1->text(), "-1000.00");
    EXPECT_EQ(ledger->txtTotalCr->text(), "432.09");
    EXPECT_EQ(ledger->txtBalance->text(), "-452.19");
    halvesAgree("after the receipt");
}

// Which loans run on and with what: a loan with principal owed, one repaid but for its interest,
// one settled whole; a new loan of the new year; the chain into a third year.
TEST_F(CarriedLoanTest, WhatIsCarriedOfEachLoan) {
    lend(kLoanRavi, 10000, QDate(2025, 1, 1), 2);
    repay(kLoanRavi, 500, QDate(2025, 2, 1), true);
    lend(kLoanSita, 5000, QDate(2024, 4, 10), 3);
    repay(kLoanSita, 5000, QDate(2024, 5, 10), false);
    repay(kLoanSita, 150, QDate(2024, 5, 10), true);
    lend(kLoanSupplier, 2000, QDate(2025, 3, 1), 1.5);
    repay(kLoanSupplier, 2000, QDate(2025, 3, 31), false);  // 30 days at 1.00 left unpaid
    nextYear(QDate(2025, 4, 1), QDate(2026, 3, 31));

    struct Expect {
        qint64 party;
        const char* principal;
        const char* interest;
        double rate;
    };
    const auto check = [](const QVector<Expect>& expected, const QDate& closingEnd, const QDate& opening) {
        const QHash<qint64, CarriedLoan> carried = carriedLoans();
        EXPECT_EQ(carried.size(), expected.size());
        for (const Expect& e : expected) {
            ASSERT_TRUE(carried.contains(e.party)) << e.party;
            const CarriedLoan& c = carried.value(e.party);
            EXPECT_EQ(c.principal.format00(), e.principal) << e.party;
            EXPECT_EQ(c.interest.format00(), e.interest) << e.party;
            EXPECT_EQ(c.rate, e.rate) << e.party;
            EXPECT_EQ(c.closingEnd, closingEnd);
            EXPECT_EQ(c.openingDate, opening);
        }
    };
    check({{kLoanRavi, "10000.00", "93.63", 2}, {kLoanSupplier, "0.00", "30.00", 1.5}}, QDate(2025, 3, 31),
          QDate(2025, 4, 1));
    EXPECT_FALSE(carriedLoanOf(kLoanSita));
    EXPECT_EQ(loanStartDateOf(kLoanSupplier), QDate(2025, 4, 1));

    // A new loan of the new year: the carried loan is the party's first, its rate stays.
    lend(kLoanRavi, 1000, QDate(2025, 6, 1), 3);
    EXPECT_EQ(loanRateOf(kLoanRavi), 2.0);
    EXPECT_EQ(loanStartDateOf(kLoanRavi), QDate(2025, 4, 1));
    // The new year as a lender: Sita borrows again, the supplier pays its interest.
    lend(kLoanSita, 1000, QDate(2025, 6, 1), 3);
    repay(kLoanSupplier, 30, QDate(2025, 4, 5), true);
    nextYear(QDate(2026, 4, 1), QDate(2027, 3, 31));
    // Ravi: 10,000 for 62 days at 6.67 (413.54), then 11,000 for 303 days at 7.33 (2,220.99),
    // on 93.63 carried in; Sita: 303 days at 1.00.
    check({{kLoanRavi, "11000.00", "2728.16", 2}, {kLoanSita, "1000.00", "303.00", 3}}, QDate(2026, 3, 31),
          QDate(2026, 4, 1));
}

}  // namespace
}  // namespace hv::test
