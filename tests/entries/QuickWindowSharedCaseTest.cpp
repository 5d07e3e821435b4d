// A case number that two open cases of the year share, an old case and a new case numbered apart:
// the quick receipt's case box finds neither, names both by customer, kind and day, and the clerk
// takes the customer by name, whose receipt pays that customer's case alone.
#include "QuickWindowTestUtil.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace hv;
using namespace hv::test;

namespace {

using QuickWindowSharedCaseTest = QuickWindowTest;

// Sita Devi's old case 2 (two instalments of 400: 800.00 open), then Ravi Kumar's new case 2 (two
// of 600: 1,200.00 open). Sita pays 400 and the clerk types her case number: before, the number
// took the newest case, Ravi's, and her 400 went to it (Ravi 800.00 open, Sita 800.00). Now the
// number finds neither; the clerk takes Sita by name and her 400 pays her case: Ravi 1,200.00
// open, Sita 400.00.
TEST_F(QuickWindowSharedCaseTest, ANumberAnOldAndANewCaseShareFindsNeitherAndTheCustomersNamePays) {
    const qint64 sitas = loanCase("2", qwSita, {400, 400}, "Old Case");
    const qint64 ravis = loanCase("2", qwRavi, {600, 600}, "New Case");
    ASSERT_LT(sitas, ravis);
    open("Quick Receipt");
    msg->clear();
    enter(win->txtCaseNo, "2");
    EXPECT_EQ(msg->texts(), QStringList{"Case No. 2 is the number of more than one open case: Sita Devi's Old Case of "
                                        "05-04-2024 and Ravi Kumar's New Case of 05-04-2024. Type the customer's name "
                                        "in Account Name instead: the pending list shows the instalments of that "
                                        "customer's cases."});
    EXPECT_EQ(win->txtAccountName->text(), "");
    EXPECT_EQ(win->txtCaseVoucherID->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), win->txtCaseNo);

    enter(win->txtAccountName, "Sita Devi");
    enter(win->txtAmount, "400");
    ASSERT_TRUE(win->fraRef->isVisible());
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"400.00", "400.00"}));
    win->cmdContinue->click();
    msg->clear();
    win->cmdSave->click();
    QApplication::processEvents();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");

    EXPECT_EQ(openOn(qwRavi, ravis), "1200.00");
    EXPECT_EQ(openOn(qwSita, sitas), "400.00");
    EXPECT_EQ(paidOf(sitas), QStringList({"400.00", "0.00"}));
    EXPECT_EQ(paidOf(ravis), QStringList({"0.00", "0.00"}));
    // The receipt is Sita's and carries the number of the case it pays.
    const QVariantMap receipt =
        firstRow(QString::fromUtf8(CompanyDb),
                 "SELECT PartyID, TagNo FROM Voucher WHERE TransactionType = 'Quick Receipt' ORDER BY VoucherID DESC");
    EXPECT_EQ(receipt.value("PartyID").toLongLong(), qwSita);
    EXPECT_EQ(receipt.value("TagNo").toString(), "2");
}

// The number's one open case is found, whichever kind it is and however many settled cases share
// the number: here Ravi's old case 5 is paid up and Sita's new case 5, made before it, is open.
TEST_F(QuickWindowSharedCaseTest, TheOneOpenCaseOfASharedNumberIsFound) {
    const qint64 sitas = loanCase("5", qwSita, {300}, "New Case");
    const qint64 ravis = loanCase("5", qwRavi, {500}, "Old Case");
    insertRow(QString::fromUtf8(CompanyDb), "Ref",
              {{"RefID", value("SELECT RefID FROM Ref WHERE VoucherID = ?", {ravis})}, {"VoucherID", 9000},
               {"Method", "Adjustment"}, {"RefAmount", 500}, {"AccountID", qwRavi}, {"DC", "C"}});
    open("Quick Receipt");
    msg->clear();
    enter(win->txtCaseNo, "5");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(win->txtCaseVoucherID->text(), QString::number(sitas));
}

// A number no open case holds stands for the latest of the year's cases of it, never the first:
// Ravi Kumar's case 7, then Sita Devi's case 7 made after it, both paid up. The clerk types 7 and
// the case box takes Sita's case and her name, without a word.
TEST_F(QuickWindowSharedCaseTest, WithNoOpenCaseTheLatestCaseOfTheNumberStandsForIt) {
    const qint64 ravis = loanCase("7", qwRavi, {500});
    const qint64 sitas = loanCase("7", qwSita, {300});
    ASSERT_LT(ravis, sitas);
    qint64 receipt = 9100;
    for (const auto& [caseId, party, amount] : {std::tuple{ravis, qwRavi, 500}, std::tuple{sitas, qwSita, 300}})
        insertRow(QString::fromUtf8(CompanyDb), "Ref",
                  {{"RefID", value("SELECT RefID FROM Ref WHERE VoucherID = ?", {caseId})}, {"VoucherID", ++receipt},
                   {"Method", "Adjustment"}, {"RefAmount", amount}, {"AccountID", party}, {"DC", "C"}});
    ASSERT_EQ(openOn(qwRavi, ravis), "0.00");
    ASSERT_EQ(openOn(qwSita, sitas), "0.00");
    open("Quick Receipt");
    msg->clear();
    enter(win->txtCaseNo, "7");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(win->txtCaseVoucherID->text(), QString::number(sitas));
}

}  // namespace
