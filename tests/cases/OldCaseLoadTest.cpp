// Reopening a stored old case: the boxes and the schedule as stored, the lock of a case with
// receipts, a load over another case, an unknown case, the dispatcher's door, the book's Enter
// and New, and a reopened case saved again unchanged.
#include "entries/VoucherDispatch.h"
#include "cases/OldCaseFixture.h"

#include <QPlainTextEdit>
#include <QToolButton>

namespace hv::test {
namespace {

// Case 7: agent, charges by adjustment, 2500 received before the books, three instalments
// stored out of order, custom field 5 beyond the loan type's three.
void olStoreCaseA() {
    // Case A's stored amounts disagree on purpose: 12000 due less 2500 received is 9500,
    // NetCommittedAmt says 9500.5, and the three balances add up to 9000. A loader that worked a
    // figure out instead of reading the stored one would therefore show a different number.
    // TotalAmount is not given, so storeOldCase fills in 10000 + 2000.
    OcStoredCaseTest::storeOldCase(
        7,
        {{"PurchaseBillNo", "OC-7"}, {"BrokerID", double(cwAgent)}, {"BrokerName", "Old Agent Name"},
         {"Charges", 500.0}, {"InvoiceTypeName", "Adjustment"}, {"CommittedAmt", 2500.0},
         {"NetCommittedAmt", 9500.5}, {"FinanceAmt", 10000.0}, {"InterestAmt", 2000.0}, {"NoOfInstallments", 3.0},
         {"FirstEMIAmt", 4000.0}, {"RestEMIAmt", 4000.0}, {"TagNo", "F-9"}, {"GuarantorName", "Mohan"},
         {"GuarantorPhone", "9000000001"}, {"OT1", "KA-01"}, {"OT5", "beyond"}, {"Frequency", 1.0},
         {"FrequencyType", "Month"}},
        {{702, 2, 4000, 0, 3500.5, "2024-05-15", ""},
         {701, 1, 4000, 2500, 1500, "2024-04-15", "CHQ1"},
         {703, 3, 4000, 0, 4000, "2024-06-15", ""}});
}

// Case 8: another customer, no agent, the loan type without fields, one instalment by days.
void olStoreCaseB() {
    // NetCommittedAmt has to be overridden along with the amounts, because the fixture's default
    // is a fixed 12000 and is not derived from FinanceAmt. No BrokerID, TagNo or OT value is
    // given, so anything seen there after loading B over A is left over from A.
    OcStoredCaseTest::storeOldCase(8,
                              {{"PartyID", double(cwSita)}, {"PartyName", "Sita Devi"}, {"LoanMasterID", 3.0},
                               {"LoanMasterName", "Gold Loan"}, {"FinanceAmt", 2500.5}, {"InterestAmt", 0.0},
                               {"NoOfInstallments", 1.0}, {"FirstEMIAmt", 2500.5}, {"FrequencyType", "Day"},
                               {"Frequency", 7.0}, {"NetCommittedAmt", 2500.5}},
                              {{801, 1, 2500.5, 0, 2500.5, "2024-04-17", ""}});
}

// Counts the custom field boxes in use. The boxes are numbered from 1 to 30, so index 0 is
// skipped. isHidden() reads the box's own hidden flag, so a box on a window or frame not currently
// on screen still counts as shown.
int olShownFields(const frmOldCase* w) {
    int n = 0;
    for (int i = 1; i <= 30; ++i)
        if (!w->txtOT[size_t(i)]->isHidden())
            ++n;
    return n;
}

// True only when every one of the terms is closed at once. It is not the opposite of olFree: a
// half-locked window makes both false, which is why the lock test checks the two together.
bool olLocked(const frmOldCase* w) {
    return !w->cmdCalculate->isEnabled() && !w->Grid->isEnabled() && w->txtFinanceAmt->isReadOnly() &&
           w->txtInterestAmt->isReadOnly() && w->txtNoOfInstallment->isReadOnly() && w->txtFirstEMI->isReadOnly() &&
           w->txtStartOnDate->isReadOnly() && w->txtDays->isReadOnly() && w->cmdReset->isHidden() &&
           !w->cmdInterest->isEnabled();
}

// The counterpart of olLocked, with one difference: cmdInterest is left out, so a free case says
// nothing about that button.
bool olFree(const frmOldCase* w) {
    return w->cmdCalculate->isEnabled() && w->Grid->isEnabled() && !w->txtFinanceAmt->isReadOnly() &&
           !w->txtInterestAmt->isReadOnly() && !w->txtNoOfInstallment->isReadOnly() && !w->txtFirstEMI->isReadOnly() &&
           !w->txtStartOnDate->isReadOnly() && !w->txtDays->isReadOnly() && !w->cmdReset->isHidden();
}

// Adds the reopening step to the stored-case fixture. The window is kept in oldWin, a QPointer, so
// TearDown deletes it if it still exists and skips it if the test has already deleted it.
class OldCaseLoadTest : public OcStoredCaseTest {
protected:
    // Opens the case through the static opener, which reuses a window that is already open. A
    // refused load returns nullptr and would overwrite oldWin while the earlier window stays open,
    // so tests that expect a refusal call the opener directly.
    frmOldCase* reopen(qint64 id) {
        oldWin = frmOldCase::OpenOldCaseForUpdate(QString::number(id));
        QApplication::processEvents();
        return oldWin.data();
    }
};

TEST_F(OldCaseLoadTest, AReopenedCaseShowsItsStoredValuesAndScheduleInUpdate) {
    olStoreCaseA();
    // The voucher holds "Old Agent Name" and the account is now renamed, so the agent box can only
    // show the new name if it is looked up by BrokerID.
    exec(companyDb(), "UPDATE Account SET AccountName = 'Mohan Agent Renamed' WHERE AccountID = ?", {double(cwAgent)});
    frmOldCase* w = reopen(7);
    ASSERT_NE(w, nullptr) << msg->texts().join('|').toStdString();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->fraParty->isEnabled());
    EXPECT_TRUE(w->fraEMI->isEnabled());
    // Amounts appear here as plain numbers without trailing zeros and dates as dd-MM-yyyy, unlike
    // the grid, which uses two decimals. The 4150 in txtAccountID1 is not in the voucher; it is
    // the posting account that SetUp put on the loan types.
    const QPair<QLineEdit*, const char*> boxes[] = {
        {w->txtVoucherID, "7"},        {w->txtTranType, "Old Case"},  {w->txtvchno, "7"},
        {w->txtPurchaseBillNo, "OC-7"}, {w->txtDate, "10-04-2024"},    {w->txtAccount, "Ravi Kumar"},
        {w->txtAccountID, "4001"},     {w->txtLoanMasterID, "1"},     {w->txtAccountID1, "4150"},
        {w->txtFinanceAmt, "10000"},   {w->txtInterestAmt, "2000"},   {w->txtNoOfInstallment, "3"},
        {w->txtFirstEMI, "4000"},      {w->txtRestEMI, "4000"},       {w->txtStartOnDate, "15-04-2024"},
        {w->txtDays, "1"},             {w->txtGName, "Mohan"},        {w->txtGPhone, "9000000001"},
        {w->txtFileCharge, "500"},     {w->txtLedgerFolioNo, "F-9"},  {w->txtReceiptAmt, "2500"},
        {w->txtBalanceAmt, "9500.5"},  {w->txtTempAmt, "0"},          {w->txtOT[1], "KA-01"},
        {w->txtOT[5], "beyond"}};
    for (const auto& [box, text] : boxes)
        EXPECT_EQ(box->text(), QString::fromUtf8(text)) << box->objectName().toStdString();
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 4, 10));
    EXPECT_EQ(w->cboLoanMaster->currentText(), "Daily Loan");
    EXPECT_EQ(w->cboFrequency->currentText(), "Month");
    EXPECT_EQ(w->cboChargesType->currentText(), "Adjustment");
    EXPECT_EQ(w->cboYears->currentText(), "Months");
    EXPECT_EQ(w->cboBrokerName->currentText(), "Mohan Agent Renamed");  // the agent's current name
    // Three fields of the loan type shown; the fifth kept in its hidden box.
    EXPECT_EQ(olShownFields(w), 3);
    EXPECT_TRUE(w->txtOT[5]->isHidden());
    // The schedule in instalment order, amounts to two decimals.
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridRefID), QStringList({"701", "702", "703"}));
    // The rows were inserted as 2, 1, 3, so insertion order would fail here.
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridNo), QStringList({"1", "2", "3"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridAmount), QStringList({"4000.00", "4000.00", "4000.00"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridDueDate), QStringList({"15-04-2024", "15-05-2024", "15-06-2024"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridChqNo), QStringList({"CHQ1", "", ""}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridAdjAmt), QStringList({"2500.00", "0.00", "0.00"}));
    // The second balance is the stored 3500.50, although its instalment of 4000 with nothing
    // adjusted would give 4000.00.
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridBalAmt), QStringList({"1500.00", "3500.50", "4000.00"}));
    EXPECT_FALSE(w->fraAccount->isVisible());
    EXPECT_TRUE(olFree(w));
    EXPECT_EQ(QApplication::focusWidget(), w->txtDate);

    // Opening it again leaves the same window in the same state.
    const QString before = w->txtBalanceAmt->text() + gridColumn(w->Grid, frmOldCase::GridBalAmt).join(',');
    // The same pointer shows that the open window is reused, and the row count below that the
    // schedule is replaced: appending would leave 6 rows.
    EXPECT_EQ(reopen(7), w);
    EXPECT_EQ(w->txtBalanceAmt->text() + gridColumn(w->Grid, frmOldCase::GridBalAmt).join(','), before);
    EXPECT_EQ(w->Grid->rowCount(), 3);
}

TEST_F(OldCaseLoadTest, AReceiptWithTheCaseInOn6LocksTheTerms) {
    struct Case {
        const char* name;
        QVariant on6;  // the receipt row's ON6; invalid: no receipt row
        bool locked;
    };
    // The on6 value has three states. An invalid QVariant means no receipt is written, a typed
    // null is still valid and so writes a receipt with ON6 empty, and a number is the case key.
    // Every receipt is set against instalment 701 of case 7, so only ON6, not the instalment, may
    // decide the lock.
    const Case cases[] = {
        {"no receipt", QVariant(), false},
        {"receipt naming the case", 7.0, true},
        {"receipt with ON6 empty", QVariant(QMetaType::fromType<double>()), false},
        {"receipt naming another case", 8.0, false},
    };
    olStoreCaseA();
    olStoreCaseB();
    // Each pass loads into the window left by the one before. The order matters: the empty ON6 row
    // follows the locked one, so it also proves that a reload releases the lock.
    for (const Case& c : cases) {
        exec(companyDb(), "DELETE FROM Ref WHERE Method = 'Adjustment'");
        if (c.on6.isValid())
            receiptAgainst(5000, 701, c.on6);
        frmOldCase* w = reopen(7);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(olLocked(w), c.locked) << c.name;
        EXPECT_EQ(olFree(w), !c.locked) << c.name;
        // The receipt, the charges, the agent, the guarantor and the fields stay open.
        for (QLineEdit* e : {w->txtReceiptAmt, w->txtBalanceAmt, w->txtFileCharge, w->txtGName, w->txtOT[1]})
            EXPECT_FALSE(e->isReadOnly()) << c.name << " " << e->objectName().toStdString();
        EXPECT_TRUE(w->cboBrokerName->isEnabled()) << c.name;
        EXPECT_EQ(w->cmdNew->text(), "Updat&e") << c.name;
    }
}

TEST_F(OldCaseLoadTest, LoadingCaseBOverCaseAClearsWhatAHeld) {
    olStoreCaseA();
    olStoreCaseB();
    receiptAgainst(5000, 701, 7.0);
    frmOldCase* w = reopen(7);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(olLocked(w));
    // The stored case has neither a note nor a party balance, so both are put in by hand to give
    // the second load something to clear.
    w->txtNarration->setText("a note on A");
    w->lblPartyBal->setText("Balance : 9500.50 Dr.");
    ASSERT_EQ(w->cboBrokerName->currentText(), "Mohan Agent");

    ASSERT_EQ(reopen(8), w);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    EXPECT_EQ(w->txtVoucherID->text(), "8");
    EXPECT_EQ(w->txtAccount->text(), "Sita Devi");
    EXPECT_EQ(w->txtAccountID->text(), "4002");
    EXPECT_EQ(w->cboBrokerName->currentText(), "--Select Agent--");
    EXPECT_TRUE(w->txtNarration->text().isEmpty());
    EXPECT_EQ(w->lblPartyBal->text(), "Balance :");
    EXPECT_TRUE(w->txtLedgerFolioNo->text().isEmpty());
    EXPECT_EQ(w->cboChargesType->currentText(), "Paid");
    EXPECT_EQ(w->cboFrequency->currentText(), "Day");
    EXPECT_EQ(w->txtDays->text(), "7");
    EXPECT_EQ(w->txtFinanceAmt->text(), "2500.5");
    EXPECT_TRUE(olFree(w));  // B has no receipt: A's lock is gone
    EXPECT_EQ(w->cboLoanMaster->currentText(), "Gold Loan");
    EXPECT_EQ(w->txtLoanMasterID->text(), "3");
    EXPECT_EQ(olShownFields(w), 0);
    // All 30 boxes are checked, hidden ones too: A's "beyond" sat in hidden box 5, where a
    // leftover would go unnoticed on screen.
    for (int n = 1; n <= 30; ++n)
        EXPECT_TRUE(w->txtOT[size_t(n)]->text().isEmpty()) << n;
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridRefID), QStringList({"801"}));
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridBalAmt), QStringList({"2500.50"}));
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
}

TEST_F(OldCaseLoadTest, AnUnknownCaseGivesAMessageAndLeavesTheWindowAsItWas) {
    olStoreCaseA();
    insertRow(companyConnection(), "Voucher", {{"VoucherID", 950.0}, {"TransactionType", "Payment"},
                                               {"EntryDate", "2024-04-10"}});
    // Case 9 is a genuine old case that differs from the defaults only in its date. It is found,
    // unlike 999, and is refused with a different message.
    storeOldCase(9, {{"EntryDate", "2023-12-01"}});  // before the financial year
    frmOldCase* w = reopen(7);
    ASSERT_NE(w, nullptr);
    struct Case {
        QString id;
        QString message;
    };
    const Case cases[] = {
        {"999", "No case of this number to open."},
        {"950", "No case of this number to open."},  // a voucher of another kind
        {"abc", "Error 13\r Type mismatch"},
        {"9", "Error 380\r Invalid property value"},
    };
    // Each id is tried twice, through the static opener and then on the open window itself. Case 7
    // must still be intact after both, so a refused load may not leave any box or grid row
    // changed, even when the voucher was found.
    for (const Case& c : cases) {
        msg->clear();
        EXPECT_EQ(frmOldCase::OpenOldCaseForUpdate(c.id), nullptr) << c.id.toStdString();
        ASSERT_EQ(msg->records().size(), 1u) << c.id.toStdString();
        EXPECT_EQ(msg->records().at(0).text, c.message) << c.id.toStdString();
        EXPECT_FALSE(w->LoadOldCaseForUpdate(c.id)) << c.id.toStdString();
        EXPECT_EQ(w->txtVoucherID->text(), "7") << c.id.toStdString();
        EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
        EXPECT_EQ(w->Grid->rowCount(), 3);
        EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    }
    // With no window open, an unknown case opens none.
    delete w;
    msg->clear();
    EXPECT_EQ(frmOldCase::OpenOldCaseForUpdate("999"), nullptr);
    EXPECT_EQ(oldCaseWindow(), nullptr);
}

TEST_F(OldCaseLoadTest, TheDispatcherReopensAnOldCaseAsTheBookDoes) {
    olStoreCaseA();
    // The loaders are registered in state shared by the whole process, so the test starts from an
    // empty set and empties it again at the end.
    clearVoucherLoaders();
    frmOldCase::RegisterOldCaseLoaders();
    // The key is passed as decimal text, and "7.0" has to reach case 7. The call hands back no
    // window, so the test looks for it among the open ones.
    LoadVoucherForUpdate("7.0");
    oldWin = oldCaseWindow();
    ASSERT_NE(oldWin, nullptr) << msg->texts().join('|').toStdString();
    EXPECT_EQ(oldWin->txtVoucherID->text(), "7");
    EXPECT_EQ(oldWin->cmdNew->text(), "Updat&e");
    const QStringList viaDispatcher = gridColumn(oldWin->Grid, frmOldCase::GridBalAmt);
    // Without this the book would reuse the dispatcher's window, and the comparison below could
    // pass on the schedule already in it.
    delete oldWin.data();

    frmOldCaseRegister* b = openOldBook();
    ASSERT_EQ(oldListed(b), QStringList({"7"}));
    // No row is picked first; Enter alone has to open the one case listed.
    b->Lv1->setFocus();
    QTest::keyClick(b->Lv1, Qt::Key_Return);
    oldWin = oldCaseWindow();
    ASSERT_NE(oldWin, nullptr);
    EXPECT_EQ(oldWin->txtVoucherID->text(), "7");
    EXPECT_EQ(gridColumn(oldWin->Grid, frmOldCase::GridBalAmt), viaDispatcher);
    EXPECT_FALSE(oldBook.isNull());  // the book stays behind the case
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    clearVoucherLoaders();
}

TEST_F(OldCaseLoadTest, TheBooksEnterOnAnEmptyListOpensNothingAndNewStartsABlankCase) {
    // The book is listed before any case is stored, so its list is empty when Enter is pressed.
    frmOldCaseRegister* b = openOldBook();
    b->Lv1->setFocus();
    QTest::keyClick(b->Lv1, Qt::Key_Return);
    EXPECT_EQ(oldCaseWindow(), nullptr);

    // New over a reopened case: "&Save", and the stored keys do not come with it.
    olStoreCaseA();
    frmOldCase* w = reopen(7);
    ASSERT_NE(w, nullptr);
    b->cmdNew->click();
    // The book closes through a deferred delete, which ordinary event processing may leave
    // pending. Flushing it here lets the QPointer check below see the book gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldBook.isNull());
    EXPECT_EQ(oldCaseWindow(), w);
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_TRUE(w->fraParty->isEnabled());
    EXPECT_TRUE(w->fraEMI->isEnabled());
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    // Either an empty cell or "0" counts as no stored key. A key left here would tie the new case
    // to A's instalments.
    for (const QString& id : gridColumn(w->Grid, frmOldCase::GridRefID))
        EXPECT_TRUE(id.isEmpty() || id == "0") << id.toStdString();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(OldCaseLoadTest, AReopenedCaseSavedWithoutEditsKeepsItsKeysAndNumber) {
    olStoreCaseA();
    // The save works the spread of the amount received out again: the instalment under the
    // receipt is stored as the save writes it, so that saving without edits changes nothing a
    // receipt stands on (case A's schedule and total disagree as stored, and stay so).
    exec(companyDb(), "UPDATE Ref SET RefAmount = 4000, ON3 = 4000 WHERE RefID = 702");
    // The 2500 received fits within the first instalment of 4000, so spreading it again gives
    // balances of 1500, 4000 and 4000. The stored 3500.5 on 702 would have changed under the
    // receipt, hence the 4000 set above.
    receiptAgainst(5000, 702, 7.0);
    frmOldCase* w = reopen(7);
    ASSERT_NE(w, nullptr);
    msg->clear();
    w->cmdNew->click();
    ASSERT_FALSE(msg->records().empty());
    EXPECT_EQ(msg->records().back().text, "OLD Case has been Saved") << msg->texts().join('|').toStdString();
    EXPECT_EQ(scalar(companyDb(), "SELECT COUNT(*) FROM Voucher WHERE VoucherID = 7").toInt(), 1);
    EXPECT_EQ(scalar(companyDb(), "SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = 7").toString(), "OC-7");
    QStringList refIds;
    for (const QVariantMap& r :
         rows(companyDb(), "SELECT RefID FROM Ref WHERE VoucherID = 7 AND Method = 'New Ref' ORDER BY RefNo"))
        refIds << QString::number(r.value("RefID").toLongLong());
    // The receipt row carries RefID 702 itself, so an update that deleted the instalments and
    // numbered them afresh would leave it pointing at nothing.
    EXPECT_EQ(refIds, QStringList({"701", "702", "703"}));
    // The receipt still points to a stored instalment of the case.
    EXPECT_EQ(scalar(companyDb(), "SELECT COUNT(*) FROM Ref WHERE Method = 'New Ref' AND RefID = 702").toInt(), 1);
}

}  // namespace
}  // namespace hv::test
