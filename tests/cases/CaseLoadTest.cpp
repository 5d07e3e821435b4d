// Reopening a saved case in the case window: every field, the schedule with its RefIDs, the
// attachments, the loan type's fields, update mode, a window cleared of the case shown before,
// unknown and broken keys, the lock of a case with receipts, and the dispatcher's door.
#include "platform/Clock.h"
#include "entries/VoucherDispatch.h"
#include "casebooks/CaseBookFixture.h"
#include "cases/CaseReopen.h"

#include <QPlainTextEdit>

namespace hv::test {
namespace {

// Stores cases straight into the company's tables, reopens them by key in the case window and
// compares what the window shows with what was stored. Most tests go through reopen(), which calls
// frmCase::OpenNewCaseForUpdate and keeps the window in win; one goes through the voucher
// dispatcher and one tests the key parser alone. An open window is used again for the next case,
// so the tests also check that fields, locks and captions of the case before are gone. Rows and
// receipts must be stored before the reopening, since the window reads them then.
class CaseLoadTest : public CaseBookTest {
protected:
    // The dispatcher's loaders are held outside the fixture, so they are cleared after each test,
    // or those registered by one test would still answer in the next.
    void TearDown() override {
        clearVoucherLoaders();
        CaseBookTest::TearDown();
    }
    // Reopens the case of that key as the book does; the window, or nullptr.
    frmCase* reopen(const QString& key) {
        frmCase* w = frmCase::OpenNewCaseForUpdate(key);
        if (w) {
            // Set on success alone: a refused key returns nullptr and leaves win at the window it
            // held. The events are then run so that showing and focus have taken effect before the
            // checks.
            win = w;
            QApplication::processEvents();
        }
        return w;
    }
    // A case with a value in every column the window shows.
    static qint64 fullCase(qint64 id, const QString& photo = {}) {
        // The amounts are chosen to tell the columns apart. The payouts 40,000 + 2,500 + 5,000 +
        // 1,500 + 1,000 make up the 50,000 financed and all differ, so a swapped pair would show.
        // The calculator's interest is 50,000 x 2% x 12 months = 12,000, while the case's own
        // interest is 12,000.50, so neither can stand in for the other.
        QVariantMap h{{"VchNo", 7.0},
                      {"PurchaseBillNo", "C-77"},
                      {"EntryDate", "2024-05-06"},
                      {"AccountID", cwBank},
                      {"AccountName", "State Bank"},
                      {"PartyID", cwSita},
                      {"PartyName", "Sita Devi"},
                      {"LoanMasterID", 2},
                      {"LoanMasterName", "Monthly Loan"},
                      {"Transport", "Brother"},
                      {"Station", "Ramesh"},
                      {"FinanceAmt", 50000.0},
                      {"InterestAmt", 12000.5},
                      {"NoOfInstallments", 12.0},
                      {"FirstEMIAmt", 5166.71},
                      {"RestEMIAmt", 5166.67},
                      {"StartOn", "2024-06-06"},
                      {"Frequency", 1.0},
                      {"FrequencyType", "Month"},
                      {"GuarantorName", "Gopal"},
                      {"GuarantorAddress", "12 Main Road"},
                      {"GuarantorPhone", "9000000002"},
                      {"Documents", "PAN\nAadhaar"},
                      {"Fuel", 3.0},
                      {"Status", "Years"},
                      {"Charges", 500.0},
                      {"BrokerID", cwAgent},
                      {"BrokerName", "Mohan Agent"},
                      {"InvoiceTypeName", "Adjustment"},
                      {"ToDate", "2025-05-06"},
                      {"Surcharge", 2.0},
                      {"UnitName", "Month"},
                      {"ON1", 50000.0},
                      {"ON2", 2.0},
                      {"ON3", 1.0},
                      {"ON4", 12000.0},
                      {"OT1", "Shop 4"},
                      {"OT2", "Market Yard"},
                      {"OT5", "SN-1"},
                      {"OT30", "thirty"},
                      {"ON18", cwBank},
                      {"ON9", cwBank},
                      {"ON10", cwWallet},
                      {"ON11", cwBank},
                      {"ON14", 40000.0},
                      {"ON15", 2500.0},
                      {"ON16", 5000.0},
                      {"ON7", 1500.0},
                      {"ON8", 1000.0},
                      {"ChequeNo", "000123"},
                      {"ChequeDate", "2024-05-07"},
                      {"BankName", "SBI Pune"},
                      {"Attachment1", photo},
                      {"Attachment4", "/nowhere/missing.jpg"}};
        // Stored in the order 3, 1, 2, so that the window has to sort them by number. The case
        // names 12 instalments but has three rows: the grid must show the stored rows and not a
        // schedule worked out again from the terms.
        return storeCase(id, h,
                         {instalment(903, 3, 5166.67, "2024-08-06", "CHQ3"), instalment(901, 1, 5166.71, "2024-06-06"),
                          instalment(902, 2, 5166.67, "2024-07-06")},
                         {{{"OT1", "PAN card"}, {"OM1", "/docs/pan.pdf"}}, {{"OT1", "Photo"}, {"OM1", "/docs/p.jpg"}}});
    }
};

TEST_F(CaseLoadTest, ReopensEveryFieldInUpdateMode) {
    QTemporaryDir dir;
    const QString photo = dir.path() + "/face.png";
    // The file has to exist for imgPhoto1 to load it; its content is left undefined, as the check
    // asks only whether there is a picture. The temporary folder lives until the test ends.
    QPixmap(40, 30).save(photo);
    fullCase(12, photo);
    // an account's own attachment under the same number is not the case's
    insertRow(companyConnection(), "Barcode", {{"ItemId", 12}, {"ON5", 1}, {"OT1", "Account KYC"}, {"OM1", "/k.pdf"}});
    frmCase* w = reopen("12");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    // Expected texts are as the boxes show them: dates turned to day-month-year, whole amounts
    // without decimals. Several columns carry something other than their name says: Station fills
    // txtGFatherName, Fuel the grace days and Surcharge the fine. AccountID goes to txtAccountID1
    // and PartyID, the customer, to txtAccountID.
    const QPair<QLineEdit*, QString> boxes[] = {
        {w->txtVoucherID, "12"},       {w->txtTranType, "New Case"},   {w->txtvchno, "7"},
        {w->txtPurchaseBillNo, "C-77"}, {w->txtDate, "06-05-2024"},    {w->txtAccountID1, QString::number(cwBank)},
        {w->txtAccountID, QString::number(cwSita)}, {w->txtAccount, "Sita Devi"}, {w->txtLoanMasterID, "2"},
        {w->txtGFatherName, "Ramesh"}, {w->txtFinanceAmt, "50000"},     {w->txtInterestAmt, "12000.5"},
        {w->txtNoOfInstallment, "12"}, {w->txtFirstEMI, "5166.71"},     {w->txtRestEMI, "5166.67"},
        {w->txtStartOnDate, "06-06-2024"}, {w->txtDays, "1"},           {w->txtGName, "Gopal"},
        {w->txtGAddress, "12 Main Road"}, {w->txtGPhone, "9000000002"}, {w->txtGraceDays, "3"},
        {w->txtFileCharge, "500"},     {w->txtCaseEndDate, "06-05-2025"}, {w->txtFine, "2"},
        {w->txtTempAmt, "50000"},      {w->txtInterestRate, "2"},       {w->txtPeriod, "1"},
        {w->txtTempIntAmt, "12000"},   {w->txtCashAmt, "40000"},        {w->txtCardAmt, "2500"},
        {w->txtChequeAmt, "5000"},     {w->txtCardAmt2, "1500"},        {w->txteWalletAmt, "1000"},
        {w->txtChequeNo, "000123"},    {w->txtBankName, "SBI Pune"},    {w->txtPhoto1, photo},
        {w->txtPhoto2, ""},            {w->txtPhoto3, ""}, {w->txtPhoto4, "/nowhere/missing.jpg"},
    };
    for (const auto& [box, text] : boxes)
        EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
    // Here too the column names mislead: Transport holds the relation, Status the choice of
    // cboYears, InvoiceTypeName the charges type and UnitName the fine type. The eWallet account
    // is stored as an id in ON10 and must come up as its name.
    const QPair<QComboBox*, QString> combos[] = {
        {w->cboAccountName1, "State Bank"}, {w->cboLoanMaster, "Monthly Loan"}, {w->cboRelation, "Brother"},
        {w->cboFrequency, "Month"},        {w->cboYears, "Years"},             {w->cboBrokerName, "Mohan Agent"},
        {w->cboChargesType, "Adjustment"}, {w->cboFineType, "Month"},          {w->cboCardAccountName1, "State Bank"},
        {w->cboCardAccountName2, "State Bank"}, {w->cboeWalletAccountName, "PayWallet"},
        {w->cboBankAccountName, "State Bank"},
    };
    for (const auto& [combo, text] : combos)
        EXPECT_EQ(combo->currentText(), text) << combo->objectName().toStdString();
    EXPECT_EQ(w->txtDocument->toPlainText(), "PAN\nAadhaar");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 5, 6));
    EXPECT_EQ(w->dtpStartOn->date(), QDate(2024, 6, 6));
    EXPECT_EQ(w->dtpCaseEndDate->date(), QDate(2025, 5, 6));
    // A day later than the case's date, so a cheque date merely proposed from the case's date
    // would fail here.
    EXPECT_EQ(w->dtpChequeDate->date(), QDate(2024, 5, 7));
    EXPECT_EQ(w->txtOT[1]->text(), "Shop 4");
    EXPECT_EQ(w->txtOT[5]->text(), "SN-1");
    // The loan type shows five fields, yet the text of field 30 is loaded all the same: what is
    // stored does not depend on what is shown.
    EXPECT_EQ(w->txtOT[30]->text(), "thirty");
    EXPECT_FALSE(w->imgPhoto1->pixmap().isNull());
    EXPECT_TRUE(w->imgPhoto4->pixmap().isNull());  // a missing file leaves the box as it was

    // The schedule by instalment number, each with its RefID in the hidden column.
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList({"901", "902", "903"}));
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridNo), QStringList({"1", "2", "3"}));
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridAmount), QStringList({"5166.71", "5166.67", "5166.67"}));
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridDueDate), QStringList({"06-06-2024", "06-07-2024", "06-08-2024"}));
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridChqNo), QStringList({"", "", "CHQ3"}));
    // The case's own attachments.
    EXPECT_EQ(gridColumn(w->Grid2, frmCase::AttTitle), QStringList({"PAN card", "Photo"}));
    EXPECT_EQ(gridColumn(w->Grid2, frmCase::AttPath), QStringList({"/docs/pan.pdf", "/docs/p.jpg"}));
    EXPECT_EQ(gridColumn(w->Grid2, frmCase::AttId), QStringList({"12", "12"}));
    // Two and not three: the account's attachment stored under the same number 12 is left out of
    // the count as well as the grid.
    EXPECT_EQ(w->cmdAttach->text(), "Attach = 2");

    // Update mode, the loan type's five fields with its captions, the focus in the date.
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    EXPECT_TRUE(w->fraParty->isEnabled());
    EXPECT_TRUE(w->fraEMI->isEnabled());
    EXPECT_EQ(shownFields(w), 5);
    EXPECT_EQ(w->lblField[1]->text(), "Shop");
    EXPECT_EQ(w->lblField[5]->text(), "Serial");
    EXPECT_TRUE(w->txtOT[6]->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);
    // Not locked: no receipt.
    EXPECT_TRUE(w->cmdCalculate->isEnabled());
    EXPECT_FALSE(w->txtFinanceAmt->isReadOnly());
    // The loan type's defaults did not replace the stored amounts.
    EXPECT_EQ(w->txtFinanceAmt->text(), "50000");
    EXPECT_EQ(w->txtInterestAmt->text(), "12000.5");
}

TEST_F(CaseLoadTest, EmptyColumnsGiveZerosEmptyTextsAndTheBlankChoices) {
    // A null QVariant stores NULL in place of the value storeCase would give by itself. UnitName
    // is an empty text instead, which must lead to the same default choice as NULL does.
    storeCase(14, {{"FinanceAmt", QVariant()}, {"InterestAmt", QVariant()}, {"NoOfInstallments", QVariant()},
                   {"FirstEMIAmt", QVariant()}, {"RestEMIAmt", QVariant()}, {"Fuel", QVariant()},
                   {"InvoiceTypeName", QVariant()}, {"UnitName", ""}, {"LoanMasterName", "Gold Loan"},
                   {"LoanMasterID", 3}});
    frmCase* w = reopen("14");
    ASSERT_NE(w, nullptr);
    for (QLineEdit* e : {w->txtFinanceAmt, w->txtInterestAmt, w->txtNoOfInstallment, w->txtFirstEMI, w->txtRestEMI,
                         w->txtFileCharge, w->txtFine, w->txtCashAmt})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    // Unlike the amounts above, a NULL here gives an empty box and not "0".
    EXPECT_EQ(w->txtGraceDays->text(), "");
    EXPECT_EQ(w->txtGName->text(), "");
    EXPECT_EQ(w->txtCaseEndDate->text(), "");
    EXPECT_EQ(w->cboBrokerName->currentIndex(), 0);  // no agent
    EXPECT_EQ(w->cboChargesType->currentText(), "Paid");
    EXPECT_EQ(w->cboFineType->currentText(), "Day");
    EXPECT_EQ(w->Grid->rowCount(), 0);
    EXPECT_EQ(w->Grid2->rowCount(), 0);
    // With no attachments the caption carries no count, not "Attach = 0".
    EXPECT_EQ(w->cmdAttach->text(), "Attach");
    EXPECT_EQ(shownFields(w), 0);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
}

// Case B reopened while the window shows case A: nothing of A is left to be saved into B.
TEST_F(CaseLoadTest, ReopeningOverAnotherCaseLeavesNothingOfIt) {
    QTemporaryDir dir;
    const QString photo = dir.path() + "/face.png";
    QPixmap(40, 30).save(photo);
    fullCase(21, photo);
    // Voucher 800 is set off against instalment 902 of case 21.
    receiptAgainst(800, 902, 21);  // A is locked
    // The columns behind the combos are NULL, so any choice left over from case A would be seen.
    // Loan type 9 is not among the stored loan types, which makes this the case of a type since
    // removed.
    storeCase(22, {{"PartyID", cwRavi}, {"LoanMasterName", "Old Scheme"}, {"LoanMasterID", 9},
                   {"InvoiceTypeName", QVariant()}, {"UnitName", QVariant()}, {"Status", QVariant()},
                   {"FrequencyType", QVariant()}},
              {instalment(950, 1, 1100, "2024-04-11")});
    frmCase* w = reopen("21");
    ASSERT_NE(w, nullptr);
    // Five fields and a lock must really be there first; otherwise finding them gone after the
    // second reopening would prove nothing.
    ASSERT_EQ(shownFields(w), 5);
    ASSERT_FALSE(w->cmdCalculate->isEnabled());
    // The open payment panel and the typed transaction number come from the user and not from a
    // stored column, so reloading columns alone would leave them standing.
    w->fraPayment->show();
    w->txtCardTransactionNo1->setText("TX-A");

    // The same window comes back, refilled; a second window would be empty anyway and hide any
    // leftovers.
    ASSERT_EQ(reopen("22"), w);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->txtVoucherID->text(), "22");
    EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAccountID->text(), QString::number(cwRavi));
    EXPECT_EQ(w->cboAccountName1->currentText(), "Cash");
    EXPECT_EQ(w->cboBrokerName->currentIndex(), 0);
    EXPECT_EQ(w->cboChargesType->currentText(), "Paid");
    EXPECT_EQ(w->cboFineType->currentText(), "Day");
    EXPECT_EQ(w->cboYears->currentText(), "Months");
    EXPECT_EQ(w->cboFrequency->currentText(), "Day");
    EXPECT_EQ(w->txtCaseEndDate->text(), "");
    // A date picker cannot be blank, so with no end date it goes to today while its text box is
    // empty; A's 06-05-2025 must not stay.
    EXPECT_EQ(w->dtpCaseEndDate->date(), clockToday());
    EXPECT_EQ(w->dtpChequeDate->date(), w->dtpDate->date());  // B stores none: it proposes B's date
    for (QComboBox* c : {w->cboCardAccountName1, w->cboCardAccountName2, w->cboeWalletAccountName, w->cboBankAccountName})
        EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
    for (QLineEdit* e : {w->txtPhoto1, w->txtPhoto2, w->txtPhoto3, w->txtPhoto4, w->txtChequeNo, w->txtBankName,
                         w->txtGName, w->txtGFatherName, w->txtGraceDays, w->txtCardTransactionNo1})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    // A missing file leaves the picture box as it was, so A's photo has to be cleared before B is
    // loaded.
    EXPECT_TRUE(w->imgPhoto1->pixmap().isNull());
    EXPECT_EQ(w->txtOT[1]->text(), "");
    EXPECT_EQ(w->txtTempAmt->text(), "0");
    EXPECT_EQ(w->txtCardAmt->text(), "0");
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList({"950"}));
    EXPECT_EQ(w->Grid2->rowCount(), 0);
    EXPECT_EQ(w->cmdAttach->text(), "Attach");
    // The loan type is gone: the window shows no field and the fresh captions.
    EXPECT_EQ(w->cboLoanMaster->currentText(), "Old Scheme");
    EXPECT_EQ(shownFields(w), 0);
    EXPECT_EQ(w->lblField[1]->text(), "Field 1");
    EXPECT_FALSE(w->fraPayment->isVisible());
    // B has no receipt: its terms are open again.
    EXPECT_TRUE(w->cmdCalculate->isEnabled());
    EXPECT_TRUE(w->Grid->isEnabled());
    EXPECT_FALSE(w->txtFinanceAmt->isReadOnly());
    EXPECT_TRUE(w->cmdReset->isVisibleTo(w));
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
}

TEST_F(CaseLoadTest, AKeyOfNoCaseGivesAMessageAndLeavesTheWindowAsItWas) {
    fullCase(31);
    // Voucher 32 exists but is a Payment, so finding a row by its number is not enough: the kind
    // is checked too, with the same message as for an unknown number.
    storeCase(32, {{"TransactionType", "Payment"}});
    struct Case {
        QString key;
        QString message;
    };
    // A number without a case and a text that is no number fail at different steps, hence the two
    // messages.
    const Case cases[] = {
        {"999", "No case of this number to open."},
        {"32", "No case of this number to open."},  // a voucher of another kind
        {"", "Error 13\r Type mismatch"},
        {"abc", "Error 13\r Type mismatch"},
    };
    // No window yet: none opens.
    for (const Case& c : cases) {
        msg->clear();
        EXPECT_EQ(reopen(c.key), nullptr) << c.key.toStdString();
        EXPECT_EQ(msg->lastText(), c.message) << c.key.toStdString();
        EXPECT_EQ(caseWindow(), nullptr);
    }
    // A window showing case 31 keeps it.
    frmCase* w = reopen("31.9");  // the whole part of the key
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtVoucherID->text(), "31");
    for (const Case& c : cases) {
        msg->clear();
        // Called on the open window itself, which reports failure by returning false.
        EXPECT_FALSE(w->LoadNewCaseForUpdate(c.key)) << c.key.toStdString();
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(msg->lastText(), c.message);
        // These checks touch parts filled separately: the number, customer, schedule, agent,
        // attachments and mode. They hold only if the key is judged before anything in the window
        // is cleared.
        EXPECT_EQ(w->txtVoucherID->text(), "31");
        EXPECT_EQ(w->txtAccount->text(), "Sita Devi");
        EXPECT_EQ(w->Grid->rowCount(), 3);
        EXPECT_EQ(w->cboBrokerName->currentText(), "Mohan Agent");
        EXPECT_EQ(w->cmdAttach->text(), "Attach = 2");
        EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    }
}

TEST_F(CaseLoadTest, ACaseMissingAColumnTheWindowNeedsIsRefused) {
    storeCase(41, {{"AccountName", QVariant()}});
    storeCase(42, {{"EntryDate", "2023-04-10"}});  // outside the company's year
    for (const char* key : {"41", "42"}) {
        msg->clear();
        EXPECT_EQ(reopen(QString::fromLatin1(key)), nullptr);
        ASSERT_EQ(msg->records().size(), 1u);
        // Only the start of the message is fixed, since the two cases fail for different reasons:
        // a NULL account name and a date before the year begins.
        EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
        // The failure comes while the case is being read, and no half-filled window may stay open
        // after it.
        EXPECT_EQ(caseWindow(), nullptr);
    }
}

// A receipt set off against any instalment of the case locks its terms and schedule, as the
// case window's Delete judges it; a receipt of another case does not.
TEST_F(CaseLoadTest, ACaseWithAReceiptIsLocked) {
    struct Case {
        const char* what;
        std::function<void()> receipts;
        bool locked;
    };
    // receiptAgainst takes the receipt's voucher number, the instalment's RefID and the case's
    // number, with 0 for one that is not named. Either link alone must lock case 60; RefID 777
    // belongs to case 61 and must not.
    const Case cases[] = {
        {"no receipt", [] {}, false},
        {"a receipt against the second instalment", [] { receiptAgainst(700, 602, 0); }, true},
        {"a receipt naming the case only", [] { receiptAgainst(700, 0, 60); }, true},
        {"a receipt of another case", [] { receiptAgainst(700, 777, 61); }, false},
    };
    for (const Case& c : cases) {
        // Each round stores cases 60 and 61 under the same numbers, so the rows of the round
        // before, its receipt included, have to go first.
        exec(companyDb(), "DELETE FROM Ref");
        exec(companyDb(), "DELETE FROM Voucher");
        exec(companyDb(), "DELETE FROM Ledger");
        storeCase(60, {}, {instalment(601, 1, 1100, "2024-04-11"), instalment(602, 2, 1100, "2024-04-12")});
        storeCase(61, {}, {instalment(777, 1, 1100, "2024-04-11")});
        c.receipts();
        // The stored receipts are judged apart from the window, so a failure tells whether the
        // judgement or its use in the window is wrong.
        EXPECT_EQ(caseHasReceipts(60), c.locked) << c.what;
        // The window stays open from round to round. The last round therefore also shows that the
        // lock left by the round before is lifted again.
        frmCase* w = reopen("60");
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(!w->cmdCalculate->isEnabled(), c.locked) << c.what;
        EXPECT_EQ(!w->Grid->isEnabled(), c.locked) << c.what;
        EXPECT_EQ(!w->cmdInterest->isEnabled(), c.locked) << c.what;
        // The reset button is hidden and not just disabled; isVisibleTo asks about the button
        // within the window, whether or not the window itself is on screen.
        EXPECT_EQ(!w->cmdReset->isVisibleTo(w), c.locked) << c.what;
        // The text boxes are made read-only and not disabled, unlike the buttons and the grid
        // above.
        for (QLineEdit* e : {w->txtFinanceAmt, w->txtInterestAmt, w->txtNoOfInstallment, w->txtFirstEMI, w->txtRestEMI,
                             w->txtStartOnDate, w->txtDays})
            EXPECT_EQ(e->isReadOnly(), c.locked) << c.what << " " << e->objectName().toStdString();
        // The schedule is there with its RefIDs either way, and the window is in update mode.
        EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList({"601", "602"}));
        EXPECT_EQ(w->cmdNew->text(), "Updat&e");
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    }
}

TEST_F(CaseLoadTest, TheDispatcherReopensNewCasesHere) {
    fullCase(51);
    // Cleared first so that the case loaders alone are registered and the reopening can be put
    // down to them.
    clearVoucherLoaders();
    frmCase::RegisterCaseLoaders();
    // Only the key is passed: the dispatcher itself has to find out that voucher 51 is a case.
    LoadVoucherForUpdate("51");
    frmCase* w = caseWindow();
    ASSERT_NE(w, nullptr);
    // The window did not come through reopen(), so the fixture is told of it here.
    win = w;
    EXPECT_EQ(w->txtVoucherID->text(), "51");
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList({"901", "902", "903"}));
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST(CaseReopenKey, TheWholePartOfANumber) {
    EXPECT_EQ(caseKeyFromText("12"), 12);
    // Blanks around the number are ignored and the fraction is cut off, not rounded: 12.9 gives 12
    // and not 13.
    EXPECT_EQ(caseKeyFromText(" 12.9 "), 12);
    EXPECT_EQ(caseKeyFromText("9000000000"), Q_INT64_C(9000000000));  // beyond 32 bits
    EXPECT_FALSE(caseKeyFromText(""));
    // Leading digits are not enough: the whole text must be a number, or no key comes back.
    EXPECT_FALSE(caseKeyFromText("12a"));
}

}  // namespace
}  // namespace hv::test
