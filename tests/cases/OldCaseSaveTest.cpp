// The old case save and delete: the stored rows, the update under the same keys, the refusals
// that write nothing (empty customer, stale or unknown names, a loan type without its posting
// account), the balance and instalments worked out together, the delete with its audit row and
// its refusal for a case with receipts, and an old case taken through a quick receipt.
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "cases/OldCaseTestUtil.h"
#include "masters/LoanMaster.h"
#include "masters/frmLoanMaster.h"

namespace hv::test {
namespace {

class OldCaseSaveTest : public OldCaseTest {
protected:
    // Saves the window's case and returns its key.
    qint64 saveOld(frmOldCase* w) {
        msg->clear();
        w->cmdNew->click();
        EXPECT_EQ(msg->lastText(), "OLD Case has been Saved") << msg->texts().join('|').toStdString();
        return onlyOldCase();
    }
    // The window as the loader leaves a stored case: filled, its keys, "Updat&e", Delete enabled.
    void reopenOld(frmOldCase* w, qint64 id) {
        // Loaded through the loader (which keeps what an Update or Delete must still find), then
        // the boxes as the test fills them.
        ASSERT_TRUE(w->LoadOldCaseForUpdate(QString::number(id)));
        // A case with receipts comes locked; the test's boxes and schedule go in all the same,
        // and the lock stays as the loader left it.
        const bool locked = w->oldCaseTermsLocked();
        w->setOldCaseTermsLocked(false);
        fillOld(w);
        w->setOldCaseTermsLocked(locked);
        w->txtVoucherID->setText(QString::number(id));
        const QVector<QVariantMap> refs =
            rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' ORDER BY RefNo", {id});
        for (int r = 0; r < refs.size() && r < w->Grid->rowCount(); ++r)
            w->setGridCellText(r, frmOldCase::GridRefID, plainNumber(refs.at(r).value("RefID").toDouble()));
        w->setCaseMode(CaseWindowBase::CaseMode::Update);
        w->cmdDelete->setEnabled(true);
    }
    QVector<QVariantMap> everything() const {
        QVector<QVariantMap> out;
        for (const char* t : {"Voucher", "Ref", "Ledger", "TimeLine", "Barcode"})
            out += rows(db(), QString("SELECT * FROM %1 ORDER BY rowid").arg(t));
        return out;
    }
};

TEST_F(OldCaseSaveTest, SaveWritesTheStoredRows) {
    frmOldCase* w = openOld();
    fillOld(w);
    w->cboBrokerName->setCurrentIndex(w->cboBrokerName->findText("Mohan Agent"));
    w->txtOT[2]->setText("Main Road");
    const qint64 id = saveOld(w);
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_EQ(w->txtDate->text(), "10-04-2024");

    const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    const std::pair<const char*, QVariant> expected[] = {
        {"TransactionType", "Old Case"}, {"VchNo", 7.0}, {"PurchaseBillNo", "7"}, {"EntryDate", "2024-04-10"},
        {"TotalAmount", 15000.0}, {"PartyID", double(cwRavi)}, {"PartyName", "Ravi Kumar"},
        {"LoanMasterID", 2.0}, {"LoanMasterName", "Monthly Loan"}, {"FinanceAmt", 12000.0},
        {"InterestAmt", 3000.0}, {"NoOfInstallments", 5.0}, {"FirstEMIAmt", 3000.0}, {"RestEMIAmt", 3000.0},
        {"StartOn", "2024-05-15"}, {"Frequency", 1.0}, {"FrequencyType", "Month"}, {"GuarantorName", "Hari"},
        {"Status", "Months"}, {"ON1", 0.0}, {"Charges", 0.0}, {"BrokerID", double(cwAgent)},
        {"BrokerName", "Mohan Agent"}, {"InvoiceTypeName", "Paid"}, {"TagNo", "F-12"}, {"CommittedAmt", 4500.0},
        {"NetCommittedAmt", 10500.0}, {"OT2", "Main Road"}, {"OT30", ""}, {"UserName", login().CurrentUserName},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(v.value(column).toString(), value.toString()) << column;
    EXPECT_TRUE(v.value("LongNarration").isNull() || v.value("LongNarration").toString().isEmpty());

    const QVector<QVariantMap> refs = rows(db(), "SELECT * FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id});
    ASSERT_EQ(refs.size(), 5);
    const double adj[] = {3000, 1500, 0, 0, 0};
    const QStringList dues = {"2024-05-15", "2024-06-15", "2024-07-15", "2024-08-15", "2024-09-15"};
    for (int i = 0; i < 5; ++i) {
        const QVariantMap& r = refs.at(i);
        EXPECT_EQ(r.value("Method").toString(), "New Ref");
        EXPECT_EQ(r.value("TransactionType").toString(), "Old Case");
        EXPECT_EQ(r.value("RefNo").toDouble(), i + 1);
        EXPECT_EQ(r.value("ON1").toDouble(), 3000);
        EXPECT_EQ(r.value("ON2").toDouble(), adj[i]);
        EXPECT_EQ(r.value("ON3").toDouble(), 3000 - adj[i]);
        EXPECT_EQ(r.value("RefAmount").toDouble(), 3000 - adj[i]);
        EXPECT_EQ(r.value("DueDate").toString(), dues.at(i));
        EXPECT_EQ(r.value("OT1").toString(), "7");
        EXPECT_EQ(r.value("DC").toString(), "D");
        EXPECT_EQ(r.value("AccountID").toLongLong(), cwRavi);
        EXPECT_EQ(r.value("UnderGroupID").toInt(), 16);
    }
    const QVector<QVariantMap> l = rows(db(), "SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid", {id});
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].value("AccountID").toLongLong(), cwRavi);
    EXPECT_EQ(l[0].value("DC").toString(), "D");
    EXPECT_EQ(l[0].value("Amount1").toDouble(), 10500);
    EXPECT_EQ(l[0].value("OT5").toString(), "OLD CASE");
    EXPECT_EQ(l[0].value("OM6").toString(), "Case No. 7");
    EXPECT_EQ(l[1].value("AccountID").toLongLong(), ocLoanAccount);
    EXPECT_EQ(l[1].value("DC").toString(), "C");
    EXPECT_EQ(l[1].value("Amount1").toDouble(), -10500);
    EXPECT_EQ(l[1].value("OT5").toString(), "Ravi Kumar");
    EXPECT_EQ(l[1].value("OM6").toString(), "Case No. 7; Name : Ravi Kumar");
    const QVector<QVariantMap> t = rows(db(), "SELECT * FROM TimeLine");
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].value("ActionTaken").toString(), "New");
    EXPECT_EQ(t[0].value("Description").toString(),
              "Ravi Kumar, Finance Amt = 12000, Interest =3000 No. Of Installment=5, First EMI=3000");
    EXPECT_EQ(t[0].value("TotalAmount").toDouble(), 12000);
    EXPECT_EQ(t[0].value("EntryDate").toString(), "2024-04-10");
    EXPECT_EQ(t[0].value("OT2").toString(), "7");
}

// Due dates typed into the schedule's cells as offices type them are saved as the dates they name:
// "200624" is 20-06-2024, "17072024" 17-07-2024, "5.9" 05-09-2024, "151024" 15-10-2024 (the fifth
// instalment a month later). 31-06 is no day: the cell keeps it as typed, the save refuses it
// naming it and writes nothing; put right, the case saves.
TEST_F(OldCaseSaveTest, DueDatesTypedAsDigitsAreSavedAsTheirDates) {
    frmOldCase* w = openOld();
    fillOld(w);
    typeGridCell(w->Grid, 1, frmOldCase::GridDueDate, "200624");
    typeGridCell(w->Grid, 2, frmOldCase::GridDueDate, "17072024");
    typeGridCell(w->Grid, 3, frmOldCase::GridDueDate, "5.9");
    typeGridCell(w->Grid, 4, frmOldCase::GridDueDate, "310624");
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridDueDate),
              QStringList({"15-05-2024", "20-06-2024", "17-07-2024", "05-09-2024", "310624"}));
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{"Due Dt.: \"310624\" is not a date."});
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ref"), 0);
    typeGridCell(w->Grid, 4, frmOldCase::GridDueDate, "151024");
    const qint64 id = saveOld(w);
    QStringList dues;
    for (const QVariantMap& r :
         rows(db(), "SELECT DueDate FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' ORDER BY RefNo", {id}))
        dues << r.value("DueDate").toString();
    EXPECT_EQ(dues, QStringList({"2024-05-15", "2024-06-20", "2024-07-17", "2024-09-05", "2024-10-15"}));
}

// A loan type made in the loan master for old loans brought in from older books: the window
// proposes no posting account, refuses the save until one is chosen, and the old case of that type
// credits the account the clerk chose (under Capital Account), none of the profit and loss.
// Counted by hand: 12,000.00 lent + 3,000.00 interest - 4,500.00 received before the books =
// 10,500.00 credited to "Old Loans Brought In".
TEST_F(OldCaseSaveTest, AnOldCaseIsCreditedToThePostingAccountTheClerkChose) {
    account(4300, "Old Loans Brought In", 1, "Capital Account");
    auto* lm = showWindow<frmLoanMaster>("frmLoanMaster");
    ASSERT_TRUE(showActive(lm));
    EXPECT_EQ(lm->cboAccountName->currentText(), "");
    lm->cmdNew->click();
    lm->txtLoanMasterName->setText("Old Gold Loan");
    msg->clear();
    lm->cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{loanNoPostingAccountText()});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM LoanMaster WHERE LoanMasterName = 'Old Gold Loan'").toInt(), 0);
    ASSERT_TRUE(pickWithMouse(lm->cboAccountName, "Old Loans Brought In"));
    EXPECT_TRUE(lm->lblPostingHint->text().contains("(Capital Account)"));
    msg->clear();
    lm->cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{"New Loan Master has been added"});
    lm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frmOldCase* w = openOld();
    fillOld(w);
    w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Old Gold Loan"));
    ASSERT_EQ(w->cboLoanMaster->currentText(), "Old Gold Loan");
    const qint64 id = saveOld(w);
    const QVector<QVariantMap> l = rows(db(), "SELECT AccountID, Amount1 FROM Ledger WHERE VoucherID = ? ORDER BY rowid", {id});
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].value("AccountID").toLongLong(), cwRavi);
    EXPECT_DOUBLE_EQ(l[0].value("Amount1").toDouble(), 10500);
    EXPECT_EQ(l[1].value("AccountID").toLongLong(), 4300);
    EXPECT_DOUBLE_EQ(l[1].value("Amount1").toDouble(), -10500);
    // No account of the year's profit and loss (Sales Accounts, the expenses and incomes) holds a line.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger l JOIN Account a ON a.AccountID = l.AccountID "
                           "WHERE a.AccountsGroupID IN (22, 23, 24, 25, 26, 27)")
                  .toInt(),
              0);
}

TEST_F(OldCaseSaveTest, TheBalancePostedIsWhatTheInstalmentsStillHold) {
    // The received amount changed after the schedule was built: the save spreads it again, so
    // the ledger, the case row and the instalments agree.
    frmOldCase* w = openOld();
    fillOld(w);
    w->txtReceiptAmt->setText("7000");
    w->txtBalanceAmt->setText("8000.00");
    const qint64 id = saveOld(w);
    EXPECT_EQ(scalar(db(), "SELECT NetCommittedAmt FROM Voucher WHERE VoucherID = ?", {id}).toDouble(), 8000);
    EXPECT_EQ(scalar(db(), "SELECT SUM(RefAmount) FROM Ref WHERE VoucherID = ?", {id}).toDouble(), 8000);
    EXPECT_EQ(scalar(db(), "SELECT Amount FROM Ledger WHERE VoucherID = ? AND DC = 'D'", {id}).toDouble(), 8000);
    EXPECT_EQ(scalar(db(), "SELECT ON2 FROM Ref WHERE VoucherID = ? AND RefNo = 3", {id}).toDouble(), 1000);
}

TEST_F(OldCaseSaveTest, RefusalsWriteNothingAndKeepTheEntry) {
    struct Row {
        const char* what;
        std::function<void(frmOldCase*)> spoil;
        const char* message;
    } const cases[] = {
        {"empty customer", [](frmOldCase* w) { w->txtAccount->clear(); }, "Select CustomerName From List"},
        {"stale customer id",
         [](frmOldCase* w) {
             w->txtAccount->setText("Sita Devi");
             w->setCustomerKey(cwRavi);
         },
         "is not the account picked"},
        {"unknown customer",
         [](frmOldCase* w) {
             w->txtAccount->setText("Nobody's Name");
         },
         "is not an account"},
        {"a bank picked as the customer",
         [](frmOldCase* w) {
             w->txtAccount->setText("State Bank");
             w->setCustomerKey(cwBank);
         },
         "\"State Bank\" is a cash or bank account, not a customer."},
        {"a bank two groups down typed as the customer",
         [this](frmOldCase* w) {
             insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 411}, {"AccountsGroupName", "CITY BANKS"},
                                               {"PrimaryGroup", "N"}, {"UnderGroupID", 12}});
             insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 412}, {"AccountsGroupName", "NORTH BRANCHES"},
                                               {"PrimaryGroup", "N"}, {"UnderGroupID", 411}});
             account(7111, "North Bank", 412, "NORTH BRANCHES");
             w->txtAccount->setText("North Bank");
         },
         "\"North Bank\" is a cash or bank account, not a customer."},
        {"posting account gone",
         [this](frmOldCase*) { exec(db(), "DELETE FROM Account WHERE AccountID = ?", {ocLoanAccount}); },
         "has no posting account"},
        {"letters in an amount", [](frmOldCase* w) { w->txtInterestAmt->setText("3OOO"); }, "Interrest Amt"},
        {"quote in the receipt", [](frmOldCase* w) { w->txtReceiptAmt->setText("'; DROP TABLE Ref; --"); },
         "Receipt Amt"},
        // What was received before the books began is 0 or more: a minus would raise the dues.
        {"a negative receipt", [](frmOldCase* w) { w->txtReceiptAmt->setText("-500"); },
         "Receipt Amt: \"-500\" is negative. Type an amount of 0 or more."},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.what);
        frmOldCase* w = openOld();
        fillOld(w);
        c.spoil(w);
        const QVector<QVariantMap> before = everything();
        msg->clear();
        w->cmdNew->click();
        ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
        EXPECT_TRUE(msg->lastText().contains(c.message)) << msg->lastText().toStdString();
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(w->cmdNew->text(), "&Save");
        EXPECT_EQ(w->Grid->rowCount(), 5);
        delete owin.data();
        if (scalar(db(), "SELECT COUNT(*) FROM Account WHERE AccountID = ?", {ocLoanAccount}).toInt() == 0)
            account(ocLoanAccount, "Loan Account", 6, "Current Assets");
    }
}

// An old case saved without its Case No. box ever entered takes the number the box proposes (the
// next old case number, in both boxes); a number emptied in an update is refused naming it.
TEST_F(OldCaseSaveTest, AnOldCaseIsNeverSavedWithoutANumber) {
    frmOldCase* w = openOld();
    fillOld(w);
    const qint64 first = saveOld(w);
    w->startNewEntry();
    fillOld(w);
    w->txtvchno->clear();
    w->txtPurchaseBillNo->clear();
    msg->clear();
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "OLD Case has been Saved") << msg->texts().join('|').toStdString();
    const QVariantMap second =
        firstRow(db(), "SELECT PurchaseBillNo, VchNo FROM Voucher WHERE TransactionType = 'Old Case' AND VoucherID <> ?",
                 {first});
    EXPECT_EQ(second["PurchaseBillNo"].toString(), "8");
    EXPECT_EQ(second["VchNo"].toDouble(), 8);

    reopenOld(w, first);
    w->txtPurchaseBillNo->clear();
    const QVector<QVariantMap> before = everything();
    msg->clear();
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(), CaseSave::noCaseNoText());
    EXPECT_EQ(QApplication::focusWidget(), w->txtPurchaseBillNo);
    EXPECT_TRUE(everything() == before);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");

    // The save itself refuses an empty number.
    OldCaseValues v;
    v.customer = AccountPick{cwRavi, "Ravi Kumar"};
    EXPECT_THROW(OldCaseSave::save(v), PostingRefused);
    EXPECT_TRUE(everything() == before);
}

TEST_F(OldCaseSaveTest, EmptyCustomerInUpdateRemovesNothing) {
    frmOldCase* w = openOld();
    fillOld(w);
    const qint64 id = saveOld(w);
    reopenOld(w, id);
    w->txtAccount->clear();
    const QVector<QVariantMap> before = everything();
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Select CustomerName From List");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
}

TEST_F(OldCaseSaveTest, UpdateKeepsTheKeysNewOverAReopenedCaseTakesNewOnes) {
    frmOldCase* w = openOld();
    fillOld(w);
    const qint64 id = saveOld(w);
    const QVector<QVariantMap> refsBefore =
        rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id});

    reopenOld(w, id);
    w->txtGName->setText("Shankar");
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "OLD Case has been Saved");
    EXPECT_EQ(onlyOldCase(), id);
    EXPECT_EQ(rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id}), refsBefore);
    EXPECT_EQ(scalar(db(), "SELECT GuarantorName FROM Voucher WHERE VoucherID = ?", {id}).toString(), "Shankar");
    EXPECT_EQ(scalar(db(), "SELECT ActionTaken FROM TimeLine ORDER BY rowid DESC LIMIT 1").toString(), "Modify");
    EXPECT_EQ(count("Ledger"), 2);

    // The book's New over the reopened case: a second case, with keys of its own.
    reopenOld(w, id);
    w->startNewEntry();
    EXPECT_EQ(w->txtVoucherID->text(), "");
    EXPECT_EQ(w->GridCellText(0, frmOldCase::GridRefID), "");
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "OLD Case has been Saved");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Old Case'").toInt(), 2);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(DISTINCT RefID) FROM Ref").toInt(), 10);
    EXPECT_EQ(rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id}), refsBefore);
}

TEST_F(OldCaseSaveTest, DeleteRemovesTheCaseWritesItsAuditRowAndKeepsAccountAttachments) {
    frmOldCase* w = openOld();
    fillOld(w);
    const qint64 id = saveOld(w);
    insertRow(companyConnection(), "Barcode", {{"ItemId", id}, {"ON5", 0}, {"OT1", "case file"}});
    insertRow(companyConnection(), "Barcode", {{"ItemId", id}, {"ON5", 1}, {"OT1", "account photo"}});
    reopenOld(w, id);

    msg->answer(MsgResult::No);
    msg->clear();
    w->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Are You Sure To Delete Voucher\r\nCase No. = 7 Dated: 10-04-2024\r\n Party Name : "
                               "Ravi Kumar\r\nDeleting this voucher will erase all information about this voucher");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");

    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Entry Delete");
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
    EXPECT_EQ(count("Ref"), 0);
    EXPECT_EQ(rows(db(), "SELECT OT1 FROM Barcode").size(), 1);
    EXPECT_EQ(scalar(db(), "SELECT OT1 FROM Barcode").toString(), "account photo");
    const QVariantMap t = firstRow(db(), "SELECT * FROM TimeLine ORDER BY rowid DESC LIMIT 1");
    EXPECT_EQ(t.value("ActionTaken").toString(), "Delete");
    EXPECT_EQ(t.value("TransactionType").toString(), "Old Case");
    EXPECT_EQ(t.value("VoucherID").toLongLong(), id);
    EXPECT_EQ(w->cmdNew->text(), "&New");
}

// ---- end to end ----

TEST_F(OldCaseSaveTest, QuickReceiptAgainstAnOldCaseThenDeleteIsRefused) {
    frmOldCase* w = openOld();
    fillOld(w);
    const qint64 id = saveOld(w);

    // Pending: 1500 of the second instalment and the three after it.
    QVector<PendingRef> pending = QuickEntry::LvLoadRef(cwRavi, id);
    ASSERT_EQ(pending.size(), 4);
    EXPECT_EQ(pending.at(0).refNoText(), "2");
    EXPECT_EQ(pending.at(0).pending, Amount::fromStored(1500));
    QuickEntry::GetRectAmtCalculate(pending, Amount::fromStored(4000));
    QuickVoucher receipt;
    receipt.kind = "Quick Receipt";
    receipt.vchNo = "1";
    receipt.entryDate = QDate(2024, 6, 20);
    receipt.paymentMode = {1, "Cash"};
    receipt.party = {cwRavi, "Ravi Kumar"};
    receipt.amount = Amount::fromStored(4000);
    receipt.caseNo = "7";
    receipt.refs = pending;
    QuickPosting::GetSaveRecord(receipt);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment' AND ON6 = ?", {id}).toInt(), 2);

    // Still pending: exactly the instalments the receipt did not cover.
    const QVector<PendingRef> left = QuickEntry::LvLoadRef(cwRavi, id);
    QStringList got;
    for (const PendingRef& p : left)
        got << p.refNoText() + "=" + p.pending.plain();
    EXPECT_EQ(got, QStringList({"3=500", "4=3000", "5=3000"}));

    reopenOld(w, id);
    const QVector<QVariantMap> before = everything();
    msg->clear();
    w->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(), "This Master has been use in Transaction Can't be Deleted");
    EXPECT_EQ(msg->records().back().title, "Can't be Delete");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
}

}  // namespace
}  // namespace hv::test
