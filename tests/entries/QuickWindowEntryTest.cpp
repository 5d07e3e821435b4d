// The quick entry window taking an entry: the case number, the pending-instalment frame with its
// spread, hand edits and Continue, the case filter's end, the names that must each be one account,
// the amounts, the save, and a receipt against a case entered by keyboard alone.
#include "QuickWindowTestUtil.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class QuickWindowEntryTest : public QuickWindowTest {
protected:
    // A receipt window for Ravi Kumar's case "77" of three instalments of 1500, the amount typed
    // and Enter pressed in the amount box.
    void receiptAgainstCase(const QString& amount) {
        loanCase("77", qwRavi, {1500, 1500, 1500});
        open("Quick Receipt");
        enter(win->txtCaseNo, "77");
        enter(win->txtAmount, amount);
    }
    QStringList adj() const { return cells(win->LvRefRows, frmQuickPayment::RefColAdj); }
    QStringList bal() const { return cells(win->LvRefRows, frmQuickPayment::RefColBal); }
    QStringList labels() const {
        return {win->lblRefBillAmt->text(), win->lblRefRectAmt->text(), win->lblRefBalAmt->text()};
    }
};

// ---- case number ----

TEST_F(QuickWindowEntryTest, CaseNumberFillsThePartyOrIsRefused) {
    const qint64 paidUp = loanCase("77", qwRavi, {1000});
    open();
    enter(win->txtCaseNo, "78");
    EXPECT_EQ(msg->lastText(), "No Found Case No. in Record\rPls Enter Valid Case No.");
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(QApplication::focusWidget(), win->txtCaseNo);
    EXPECT_EQ(win->txtAccountName->text(), "");

    // Ravi's case paid up, a re-loan keeps its number: the open one is found.
    insertRow(QString::fromUtf8(CompanyDb), "Ref",
              {{"RefID", value("SELECT RefID FROM Ref WHERE VoucherID = ?", {paidUp})}, {"VoucherID", 9000},
               {"Method", "Adjustment"}, {"RefAmount", 1000}, {"AccountID", qwRavi}, {"DC", "C"}});
    const qint64 caseId = loanCase("77", qwSita, {1000});
    enter(win->txtCaseNo, "77");
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(win->txtCaseVoucherID->text(), QString::number(caseId));
    EXPECT_EQ(QApplication::focusWidget(), win->txtAccountName);
    EXPECT_TRUE(win->fraAccount->isVisible());
    // An empty case number goes on to the party.
    win->txtCaseNo->clear();
    press(win->txtCaseNo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), win->txtAccountName);
}

// ---- the pending frame ----

TEST_F(QuickWindowEntryTest, EnterInTheAmountListsThePendingInstalmentsAndSpreadsTheAmount) {
    struct SpreadCase {
        const char* amount;
        QStringList adj;
        QStringList bal;
        QStringList labels;
    };
    const SpreadCase cases[] = {
        {"2000", {"1500.00", "500.00", "0.00"}, {"0.00", "1000.00", "1500.00"}, {"4500.00", "2000.00", "2500.00"}},
        {"4500", {"1500.00", "1500.00", "1500.00"}, {"0.00", "0.00", "0.00"}, {"4500.00", "4500.00", "0.00"}},
        {"5000", {"1500.00", "1500.00", "1500.00"}, {"0.00", "0.00", "0.00"}, {"4500.00", "4500.00", "0.00"}},
        {"700", {"700.00", "0.00", "0.00"}, {"800.00", "1500.00", "1500.00"}, {"4500.00", "700.00", "3800.00"}},
        {"1,500", {"1500.00", "0.00", "0.00"}, {"0.00", "1500.00", "1500.00"}, {"4500.00", "1500.00", "3000.00"}},
    };
    loanCase("77", qwRavi, {1500, 1500, 1500});
    open("Quick Receipt");
    enter(win->txtCaseNo, "77");
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.amount);
        enter(win->txtAmount, c.amount);
        ASSERT_TRUE(win->fraRef->isVisible());
        EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEmi), QStringList({"1", "2", "3"}));
        EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColDate),
                  QStringList({"05-05-2024", "05-06-2024", "05-07-2024"}));
        EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColEntry), QStringList({"New Case", "New Case", "New Case"}));
        EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"1500.00", "1500.00", "1500.00"}));
        EXPECT_EQ(adj(), c.adj);
        EXPECT_EQ(bal(), c.bal);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(QApplication::focusWidget(), win->cmdContinue);
    }
}

TEST_F(QuickWindowEntryTest, ContinueRefusesAnAmountTheRowsDoNotCarry) {
    receiptAgainstCase("5000");
    win->cmdContinue->click();
    EXPECT_EQ(msg->lastText(), "Amount cab be adjusted upto 5000 Only\n\nThe Adj. Amt. column adds up to 4500.00, not "
                               "the amount 5000.00; the list has 4500.00 pending in all.");
    EXPECT_EQ(msg->records().back().title, "Against This Bill");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    EXPECT_TRUE(win->fraRef->isVisible());
    // "X" closes the frame and keeps the rows as spread.
    win->cmdCloseRef->click();
    EXPECT_FALSE(win->fraRef->isVisible());
    EXPECT_EQ(adj(), QStringList({"1500.00", "1500.00", "1500.00"}));
    // An amount the rows carry passes on to the penalty.
    enter(win->txtAmount, "3000");
    msg->clear();
    win->cmdContinue->click();
    EXPECT_TRUE(msg->records().empty());
    EXPECT_FALSE(win->fraRef->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), win->txtDiscountAmount);
}

TEST_F(QuickWindowEntryTest, HandEditsChangeOneRowAndMoveToTheNext) {
    receiptAgainstCase("2000");
    win->LvRef->setCurrentIndex(win->LvRefRows->index(1, frmQuickPayment::RefColEmi));
    press(win->LvRef, Qt::Key_Return);
    ASSERT_TRUE(win->txtAdjAmt->isVisible());
    // The editor lies over the row's Adj. cell.
    const QRect cell = win->LvRef->visualRect(win->LvRefRows->index(1, frmQuickPayment::RefColAdj));
    EXPECT_EQ(win->txtAdjAmt->geometry().top(), cell.top());
    EXPECT_EQ(win->txtAdjAmt->geometry().left(), cell.left());
    EXPECT_EQ(win->txtAdjAmt->width(), win->LvRef->columnWidth(frmQuickPayment::RefColAdj));
    EXPECT_EQ(win->txtAdjAmt->text(), "500.00");
    EXPECT_EQ(win->txtIndex->text(), "2");
    EXPECT_EQ(QApplication::focusWidget(), win->txtAdjAmt);
    enter(win->txtAdjAmt, "1,800");  // more than pending: the balance goes negative
    EXPECT_FALSE(win->txtAdjAmt->isVisible());
    EXPECT_EQ(adj(), QStringList({"1500.00", "1800.00", "0.00"}));
    EXPECT_EQ(bal(), QStringList({"0.00", "-300.00", "1500.00"}));
    EXPECT_EQ(labels(), QStringList({"4500.00", "3300.00", "1200.00"}));
    EXPECT_EQ(currentTypedRow(win->LvRef), 2);
    EXPECT_EQ(win->txtIndex->text(), "3");
    EXPECT_EQ(QApplication::focusWidget(), win->LvRef);

    // Text that is no amount is refused and the row keeps its value.
    press(win->LvRef, Qt::Key_Return);
    enter(win->txtAdjAmt, "12A");
    EXPECT_EQ(msg->lastText(), amountRefusal("Adj. Amt.", "12A"));
    EXPECT_EQ(adj().at(2), "0.00");
    // The last row: the focus moves to Continue, which now refuses the totals.
    enter(win->txtAdjAmt, "0");
    EXPECT_EQ(QApplication::focusWidget(), win->cmdContinue);
    msg->clear();
    win->cmdContinue->click();
    EXPECT_EQ(msg->lastText(),
              "Amount cab be adjusted upto 2000 Only\n\nThe Adj. Amt. column adds up to 3300.00, not the amount 2000.00.");
    // Enter in the amount again spreads from scratch.
    enter(win->txtAmount, "2000");
    EXPECT_EQ(adj(), QStringList({"1500.00", "500.00", "0.00"}));
}

// A set-off typed on one instalment is 0 or more: a negative one is refused with the reason and
// the row keeps its value, so a spread that adds up to the receipt only with a minus row is never
// saved with more set off than received (the minus row wrote no set-off, the others did).
TEST_F(QuickWindowEntryTest, ANegativeSetOffTypedOnAnInstalmentIsRefused) {
    receiptAgainstCase("2000");
    win->LvRef->setCurrentIndex(win->LvRefRows->index(1, frmQuickPayment::RefColEmi));
    press(win->LvRef, Qt::Key_Return);
    enter(win->txtAdjAmt, "1,000");
    EXPECT_EQ(adj(), QStringList({"1500.00", "1000.00", "0.00"}));
    msg->clear();
    press(win->LvRef, Qt::Key_Return);
    enter(win->txtAdjAmt, "-500");
    EXPECT_EQ(msg->lastText(), negativeAmountRefusal("Adj. Amt.", "-500"));
    EXPECT_EQ(QApplication::focusWidget(), win->txtAdjAmt);
    EXPECT_EQ(adj(), QStringList({"1500.00", "1000.00", "0.00"}));
    // Continue refuses the spread as it stands; nothing set off more than the receipt is stored.
    msg->clear();
    win->cmdContinue->click();
    win->cmdSave->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'"), 0);
}

TEST_F(QuickWindowEntryTest, SettledPartyOrSimpleKindGoesStraightToThePenalty) {
    const qint64 caseId = loanCase("77", qwRavi, {1000});
    const qint64 refId = value("SELECT RefID FROM Ref WHERE VoucherID = ?", {caseId}).toLongLong();
    insertRow(db(), "Ref", {{"RefID", refId}, {"VoucherID", 999}, {"AccountID", qwRavi}, {"Method", "Adjustment"},
                            {"RefAmount", 1000.0}, {"TransactionType", "Quick Receipt"}});
    open("Quick Receipt");
    enter(win->txtAccountName, "Ravi Kumar");
    enter(win->txtAmount, "500");
    EXPECT_EQ(win->partyHasRefs(), "Y");
    EXPECT_FALSE(win->fraRef->isVisible());
    EXPECT_EQ(win->LvRefRows->rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), win->txtDiscountAmount);

    loanCase("78", qwSita, {1000});
    win->setKind("Simple Receipt");
    enter(win->txtAccountName, "Sita Devi");
    enter(win->txtAmount, "500");
    EXPECT_FALSE(win->fraRef->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), win->txtDiscountAmount);
}

TEST_F(QuickWindowEntryTest, AmountAndPenaltyKeepTheHiddenCashAmount) {
    open();
    type(win->txtAmount, "1,500");
    type(win->txtDiscountAmount, "50");
    EXPECT_EQ(win->txtPaymentAmount->text(), "1550");
    type(win->txtDiscountAmount, "12.5");
    EXPECT_EQ(win->txtPaymentAmount->text(), "1512.5");
}

// ---- the case filter ends with its entry and its party ----

TEST_F(QuickWindowEntryTest, CaseFilterIsClearedWithTheEntryAndWhenThePartyChanges) {
    loanCase("70", qwRavi, {1000, 1000});
    loanCase("77", qwRavi, {1500});
    loanCase("80", qwSita, {400});
    open("Quick Receipt");

    // Filtered to case 77.
    enter(win->txtCaseNo, "77");
    ASSERT_FALSE(win->txtCaseVoucherID->text().isEmpty());
    press(win->txtAccountName, Qt::Key_Return);
    enter(win->txtAmount, "100");
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"1500.00"}));

    // A different party drops the filter: all of that party's items are listed.
    enter(win->txtCaseNo, "77");
    type(win->txtAccountName, "Sita Devi");
    EXPECT_EQ(win->txtCaseVoucherID->text(), "");
    press(win->txtAccountName, Qt::Key_Return);
    enter(win->txtAmount, "100");
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"400.00"}));

    // Clean ends the filter of the entry it was looked up for: the next entry for the same party
    // lists every case, the older case's instalments first.
    enter(win->txtCaseNo, "77");
    win->Clean();
    EXPECT_EQ(win->txtCaseVoucherID->text(), "");
    EXPECT_EQ(win->txtAccountID->text(), "");
    EXPECT_EQ(win->partyMobile(), "");
    enter(win->txtAccountName, "Ravi Kumar");
    enter(win->txtAmount, "100");
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"1000.00", "1000.00", "1500.00"}));
}

// ---- names resolved to one account, amounts by the amount rule ----

TEST_F(QuickWindowEntryTest, AnotherPartyDropsTheSpreadOfTheFirst) {
    receiptAgainstCase("2000");
    ASSERT_EQ(win->LvRefRows->rowCount(), 3);
    loanCase("80", qwSita, {400});
    type(win->txtAccountName, "Sita Devi");
    EXPECT_EQ(win->LvRefRows->rowCount(), 0);
    EXPECT_TRUE(win->pendingRows().isEmpty());
    EXPECT_EQ(win->lblRefRectAmt->text(), "0.00");
    // Saved without Enter in the amount: set off against the second party's item only, listed and
    // spread by the save as Enter would have.
    type(win->txtAmount, "400");
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment' AND AccountID = ? AND RefAmount = 400",
                    {qwSita}),
              1);
    EXPECT_EQ(value("SELECT PartyName FROM Voucher WHERE TransactionType = 'Quick Receipt'").toString(), "Sita Devi");
}

TEST_F(QuickWindowEntryTest, SaveRefusesANameThatIsNotExactlyOneAccount) {
    account(3300, "Twin Traders", 99, "CUSTOMERS");
    account(3301, "TWIN TRADERS", 99, "CUSTOMERS");
    struct NameCase {
        const char* party;
        const char* contains;
    };
    const NameCase cases[] = {
        {"Ravi Kuma", "No account is named \"Ravi Kuma\""},
        {"Twin Traders", "More than one account is named \"Twin Traders\""},
        {"", "Enter the Account Name"},
    };
    open("Quick Receipt");
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.party);
        // An earlier pick left its id; the name typed afterwards is what counts.
        enter(win->txtAccountName, "Ravi Kumar");
        ASSERT_EQ(win->txtAccountID->text(), QString::number(qwRavi));
        win->txtAccountName->setText(c.party);
        EXPECT_EQ(win->txtAccountID->text(), "");
        win->txtAmount->setText("100");
        msg->clear();
        win->cmdSave->click();
        ASSERT_FALSE(msg->records().empty());
        EXPECT_TRUE(msg->lastText().contains(c.contains)) << msg->lastText().toStdString();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
        EXPECT_EQ(QApplication::focusWidget(), win->txtAccountName);
        EXPECT_EQ(win->txtAmount->text(), "100");
    }
    // Enter in the amount refuses the same way before any list is opened.
    win->txtAccountName->setText("Nobody");
    msg->clear();
    enter(win->txtAmount, "100");
    EXPECT_TRUE(msg->lastText().contains("No account is named \"Nobody\""));
    EXPECT_FALSE(win->fraRef->isVisible());
}

TEST_F(QuickWindowEntryTest, AmountsAreReadByTheAmountRule) {
    struct AmountCase {
        const char* amount;
        const char* penalty;
        const char* message;  // nullptr: saved
        double total;
        double sundry;
    };
    const AmountCase cases[] = {
        {"1,50,000", "", nullptr, 150000, 0},
        {"150,000.50", "1,000", nullptr, 150000.5, 1000},
        {"-500", "", "Total Amount can not be negative", 0, 0},
        {"12A", "", "Total Amount: \"12A\" is not an amount.", 0, 0},
        {"0.00", "", "Amount can not be zero", 0, 0},
        {"", "", "Amount can not be zero", 0, 0},
        {"100", "5x", "Plenty: \"5x\" is not an amount.", 0, 0},
        {"100", "-5", "Plenty can not be negative", 0, 0},
    };
    open("Quick Receipt");
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.penalty);
        const qint64 before = count("SELECT COUNT(*) FROM Voucher");
        win->txtAccountName->setText("Sita Devi");
        win->txtAmount->setText(c.amount);
        win->txtDiscountAmount->setText(c.penalty);
        msg->clear();
        win->cmdSave->click();
        ASSERT_FALSE(msg->records().empty());
        if (c.message) {
            EXPECT_TRUE(msg->lastText().startsWith(c.message)) << msg->lastText().toStdString();
            EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), before);
            EXPECT_EQ(win->txtAmount->text(), c.amount);
            continue;
        }
        EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        const QVariantMap head = firstRow(db(), "SELECT TotalAmount, BillSundryAmount, BasicAmount FROM Voucher "
                                                "ORDER BY VoucherID DESC LIMIT 1");
        EXPECT_DOUBLE_EQ(head.value("TotalAmount").toDouble(), c.total);
        EXPECT_DOUBLE_EQ(head.value("BillSundryAmount").toDouble(), c.sundry);
        EXPECT_DOUBLE_EQ(head.value("BasicAmount").toDouble(), c.total + c.sundry);
    }
}

TEST_F(QuickWindowEntryTest, SaveErrorKeepsTheEntryOnScreen) {
    open("Quick Receipt");
    win->txtAccountName->setText("Sita Devi");
    win->txtAmount->setText("250");
    exec(db(), "ALTER TABLE Ledger RENAME TO LedgerGone");
    win->cmdSave->click();
    ASSERT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    exec(db(), "ALTER TABLE LedgerGone RENAME TO Ledger");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(win->txtAmount->text(), "250");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
}

// ---- the save ----

TEST_F(QuickWindowEntryTest, SaveClearsTheEntryAndKeepsDateModeAndAgent) {
    option("OT78", "Y");
    loanCase("77", qwRavi, {1500, 1500, 1500});
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    win->cboAccountName1->setCurrentIndex(win->cboAccountName1->findText("PayWallet"));
    press(win->cboAccountName1, Qt::Key_Return);
    win->cboBrokerName->setCurrentIndex(win->cboBrokerName->findText("Mohan Agent"));
    enter(win->txtCaseNo, "77");
    press(win->txtAccountName, Qt::Key_Return);
    enter(win->txtAmount, "2000");
    win->cmdContinue->click();
    type(win->txtDiscountAmount, "50");
    win->cboShortNarration->setEditText("June");
    win->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(msg->records().back().title, "");

    const qint64 id = value("SELECT MAX(VoucherID) FROM Voucher").toLongLong();
    EXPECT_EQ(win->txtVoucherID->text(), QString::number(id));
    EXPECT_EQ(win->saveAction(), "New");
    const QVariantMap head = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    EXPECT_EQ(head.value("PartyName").toString(), "Ravi Kumar");
    EXPECT_EQ(head.value("AccountName").toString(), "PayWallet");
    EXPECT_EQ(head.value("BrokerName").toString(), "Mohan Agent");
    EXPECT_EQ(head.value("TagNo").toString(), "77");
    EXPECT_EQ(head.value("LongNarration").toString(), "June");
    EXPECT_EQ(dateFromIso(head.value("EntryDate")), QDate(2024, 6, 10));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?", {id}), 3);
    EXPECT_DOUBLE_EQ(value("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ?", {id}).toDouble(), 0.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'", {id}), 2);

    // Cleared for the next entry, numbered; the date, the payment mode and the agent stay.
    EXPECT_EQ(head.value("VchNo").toDouble(), 1.0);
    EXPECT_EQ(win->txtVchNo->text(), "2");
    for (QLineEdit* box : {win->txtAccountName, win->txtAmount, win->txtDiscountAmount,
                           win->txtPaymentAmount, win->txtCaseNo, win->txtCaseVoucherID, win->txtAccountID})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(win->cboShortNarration->currentText(), "");
    EXPECT_EQ(win->LvRefRows->rowCount(), 0);
    EXPECT_TRUE(win->pendingRows().isEmpty());
    EXPECT_EQ(win->dtpDate->date(), QDate(2024, 6, 10));
    EXPECT_EQ(win->cboAccountName1->currentText(), "PayWallet");
    EXPECT_EQ(win->cboBrokerName->currentText(), "Mohan Agent");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
}

// The window proposes its number when it opens, after each save and after a delete, whatever box
// has the focus; a box emptied by the user takes the next number at the save. The first receipt
// of the kind is 1.
TEST_F(QuickWindowEntryTest, EveryReceiptHasANumberWhateverBoxHasTheFocus) {
    option("OT33", "Y");  // after a save the focus goes to the date, not to the number
    open("Quick Receipt");
    EXPECT_EQ(win->txtVchNo->text(), "1");
    const auto receiptClickedPast = [this](const QString& amount) {
        QTest::mouseClick(win->txtAccountName, Qt::LeftButton);
        type(win->txtAccountName, "Sita Devi");
        QTest::mouseClick(win->txtAmount, Qt::LeftButton);
        type(win->txtAmount, amount);
        QTest::mouseClick(win->cmdSave, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    };
    receiptClickedPast("100");
    EXPECT_EQ(win->txtVchNo->text(), "2");
    receiptClickedPast("200");
    EXPECT_EQ(win->txtVchNo->text(), "3");
    win->txtVchNo->clear();
    receiptClickedPast("300");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(n, ',') FROM (SELECT CAST(VchNo AS INTEGER) AS n FROM Voucher WHERE TransactionType = "
                    "'Quick Receipt' ORDER BY VoucherID)")
                  .toString(),
              "1,2,3");
    EXPECT_EQ(win->txtVchNo->text(), "4");

    // The last receipt reopened and deleted: the window proposes the number again.
    const qint64 last = value("SELECT MAX(VoucherID) FROM Voucher").toLongLong();
    ASSERT_TRUE(win->loadForUpdate(last));
    EXPECT_EQ(win->txtVchNo->text(), "3");
    msg->clear();
    win->cmdDelete_Click();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Delete Sucessfully");
    EXPECT_EQ(win->txtVchNo->text(), "3");
}

// Receipts ticked in the day list and deleted while the number box stands empty: the window
// proposes the next number after the receipts left, and the next receipt takes it.
TEST_F(QuickWindowEntryTest, TickedReceiptsDeletedWithAnEmptiedNumberBoxProposeTheNextNumber) {
    option("OT33", "Y");
    open("Quick Receipt");
    for (const char* amount : {"100", "200", "300"}) {
        QTest::mouseClick(win->txtAccountName, Qt::LeftButton);
        type(win->txtAccountName, "Sita Devi");
        QTest::mouseClick(win->txtAmount, Qt::LeftButton);
        type(win->txtAmount, amount);
        QTest::mouseClick(win->cmdSave, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    }
    ASSERT_EQ(win->txtVchNo->text(), "4");
    win->txtVchNo->setFocus();
    win->txtVchNo->selectAll();
    QTest::keyClick(win->txtVchNo, Qt::Key_Backspace);
    ASSERT_TRUE(win->txtVchNo->text().isEmpty());
    const QStringList numbers = cells(win->Lv1Rows, 0);
    ASSERT_EQ(numbers.size(), 3);
    for (const char* no : {"2", "3"})
        win->Lv1Rows->setTicked(int(numbers.indexOf(no)), true);

    msg->clear();
    QTest::mouseClick(win->cmdDelete, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Delete Sucessfully");
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"1"}));
    EXPECT_EQ(win->txtVchNo->text(), "2");

    QTest::mouseClick(win->txtAccountName, Qt::LeftButton);
    type(win->txtAccountName, "Sita Devi");
    QTest::mouseClick(win->txtAmount, Qt::LeftButton);
    type(win->txtAmount, "400");
    QTest::mouseClick(win->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(n, ',') FROM (SELECT CAST(VchNo AS INTEGER) AS n FROM Voucher WHERE "
                    "TransactionType = 'Quick Receipt' ORDER BY VoucherID)")
                  .toString(),
              "1,2");
}

TEST_F(QuickWindowEntryTest, ReceiptNumberWithLettersIsRefusedByEnterAndBySave) {
    open("Quick Receipt");
    for (const char* typed : {"12A", "-3", "1e5", "A/12"}) {
        SCOPED_TRACE(typed);
        msg->clear();
        win->txtVchNo->setFocus();
        win->txtVchNo->setText(typed);
        pressKey(win->txtVchNo, Qt::Key_Return);
        EXPECT_EQ(msg->lastText(), *QuickEntry::receiptNoRefusal(typed));
        EXPECT_EQ(QApplication::focusWidget(), win->txtVchNo);
        msg->clear();
        win->txtAmount->setText("100");
        win->cmdSave->click();
        EXPECT_EQ(msg->lastText(), *QuickEntry::receiptNoRefusal(typed));
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    }
    EXPECT_FALSE(QuickEntry::receiptNoRefusal("125").has_value());
    EXPECT_FALSE(QuickEntry::receiptNoRefusal("").has_value());
    EXPECT_TRUE(QuickEntry::receiptNoRefusal("12A")->startsWith("Receipt No.: \"12A\""));
}

// ---- keyboard alone ----

TEST_F(QuickWindowEntryTest, KeyboardOnlyReceiptAgainstACaseIsPosted) {
    option("OT33", "N");
    const qint64 caseId = loanCase("77", qwRavi, {1500, 1500, 1500});
    open("Quick Receipt");
    win->txtDate->setFocus();
    QApplication::processEvents();
    QWidget* w = win.data();

    // Date, payment mode (its list drops open: Esc closes it), receipt number, case number.
    QTest::keyClicks(keyTarget(w->focusWidget()), "10-6");
    pressKey(w->focusWidget(), Qt::Key_Return);
    closeDropDown(win->cboAccountName1);
    ASSERT_EQ(w->focusWidget(), win->cboAccountName1);
    pressKey(w->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->focusWidget(), win->txtVchNo);
    EXPECT_EQ(win->txtVchNo->text(), "1");
    pressKey(w->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->focusWidget(), win->txtCaseNo);
    QTest::keyClicks(w->focusWidget(), "77");
    pressKey(w->focusWidget(), Qt::Key_Return);
    // The case gave the party: Enter picks it.
    ASSERT_EQ(w->focusWidget(), win->txtAccountName);
    EXPECT_EQ(win->txtAccountName->text(), "Ravi Kumar");
    pressKey(w->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->focusWidget(), win->txtAmount);
    QTest::keyClicks(w->focusWidget(), "3,000");
    pressKey(w->focusWidget(), Qt::Key_Return);
    // The pending frame: Continue has the focus, Enter presses it.
    ASSERT_TRUE(win->fraRef->isVisible());
    ASSERT_EQ(w->focusWidget(), win->cmdContinue);
    pressKey(w->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(win->fraRef->isVisible());
    ASSERT_EQ(w->focusWidget(), win->txtDiscountAmount);
    QTest::keyClicks(w->focusWidget(), "25");
    pressKey(w->focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(focusIn(win->cboShortNarration));
    closeDropDown(win->cboShortNarration);
    QTest::keyClicks(w->focusWidget(), "EMI 1-2");
    pressKey(w->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->focusWidget(), win->cmdSave);
    pressKey(w->focusWidget(), Qt::Key_Return);

    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    const qint64 id = value("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Quick Receipt'").toLongLong();
    ASSERT_GT(id, caseId);
    const QVariantMap head = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    EXPECT_EQ(dateFromIso(head.value("EntryDate")), QDate(2024, 6, 10));
    EXPECT_DOUBLE_EQ(head.value("VchNo").toDouble(), 1);
    EXPECT_DOUBLE_EQ(head.value("TotalAmount").toDouble(), 3000);
    EXPECT_DOUBLE_EQ(head.value("BillSundryAmount").toDouble(), 25);
    EXPECT_EQ(head.value("AccountName").toString(), "Cash");
    EXPECT_EQ(head.value("PartyName").toString(), "Ravi Kumar");
    EXPECT_EQ(head.value("LongNarration").toString(), "EMI 1-2");
    // Party C 3000, cash D 3025, penalty C 25: balanced.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?", {id}), 3);
    EXPECT_DOUBLE_EQ(value("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ?", {id}).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(value("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, qwRavi}).toDouble(),
                     -3000);
    // Two instalments settled, the third untouched.
    EXPECT_EQ(QuickEntry::LvLoadRef(qwRavi).size(), 1);
    EXPECT_DOUBLE_EQ(value("SELECT SUM(RefAmount) FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'", {id})
                         .toDouble(),
                     3000);
    // Ready for the next receipt, in the number box.
    EXPECT_EQ(w->focusWidget(), win->txtVchNo);
    EXPECT_EQ(win->txtVchNo->text(), "2");
    EXPECT_EQ(win->txtAccountName->text(), "");
}

}  // namespace
