// An update of a case or an old case never cuts a receipt loose: an instalment with a receipt's
// set-off rows on it keeps its key, its amount and its customer, also when the receipt was posted
// from another window after the case was opened, and a case locked by its receipts keeps its
// customer box shut.
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "cases/CaseSaveTestUtil.h"
#include "cases/OldCaseTestUtil.h"
#include "app/WindowHost.h"
#include "masters/frmAccounts.h"

namespace hv::test {
namespace {

const QString kGuardEnd = "An installment with receipts set off against it keeps its customer and its amount and cannot "
                          "be removed. Open the case again to see it as it is stored now.";

// The rows a refused update must leave exactly as they were.
QVector<QVariantMap> soEverything() {
    QVector<QVariantMap> out;
    for (const char* t : {"Voucher", "Ledger", "Ref", "Barcode", "TimeLine"})
        out += rows(companyDb(), QString("SELECT * FROM %1 ORDER BY rowid").arg(t));
    out += rows(companyDb(), "SELECT AccountID, Amount1 FROM Account ORDER BY AccountID");
    return out;
}

void soClearBooks() {
    for (const char* t : {"Voucher", "Ledger", "Ref", "Barcode", "TimeLine"})
        exec(companyDb(), QString("DELETE FROM %1").arg(t));
}

// A quick receipt of the party, spread over the case's pending instalments oldest first, as the
// quick receipt window posts it.
void soReceive(qint64 caseId, const AccountPick& party, double amount, const QDate& date, const QString& vchNo) {
    QVector<PendingRef> pending = QuickEntry::LvLoadRef(party.id, caseId);
    QuickEntry::GetRectAmtCalculate(pending, Amount::fromStored(amount));
    QuickVoucher r;
    r.kind = "Quick Receipt";
    r.vchNo = vchNo;
    r.entryDate = date;
    r.paymentMode = {1, "Cash"};
    r.party = party;
    r.amount = Amount::fromStored(amount);
    r.refs = pending;
    QuickPosting::GetSaveRecord(r);
}

// Every set-off row names a stored instalment of the same party.
bool soSetOffsHold() {
    return scalar(companyDb(),
                  "SELECT COUNT(*) FROM Ref a WHERE a.Method = 'Adjustment' AND NOT EXISTS (SELECT 1 FROM Ref n "
                  "WHERE n.Method = 'New Ref' AND n.RefID = a.RefID AND n.AccountID = a.AccountID)")
               .toInt() == 0;
}

class CaseSetOffTest : public CaseSaveTest {};

// The save's own check, with the receipt posted between the load and the save: a table of
// updates.
TEST_F(CaseSetOffTest, AnUpdateKeepsEveryInstalmentAReceiptIsSetOffAgainst) {
    const QString receiptText =
        "This case cannot be updated: receipts are set off against its installments (Quick Receipt No. 1 dated "
        "05-06-2024).";
    struct Row {
        const char* name;
        bool receipt;                              // the receipt of 10000 over instalments 1 to 3
        std::function<void(CaseValues&)> change;   // on the case as the window loaded it
        QStringList refusal;                       // the lines of the message; empty: the update is saved
    };
    auto moveToLast = [](CaseValues& v, double amount) {
        v.instalments.last().amount += rupees(amount);
    };
    const Row table[] = {
        {"Reset and Calculate: every instalment takes a new key", true,
         [](CaseValues& v) {
             for (CaseInstalment& i : v.instalments)
                 i.refId = 0;
         },
         {receiptText, "Installment No. 1, 2, 3 would be removed.", kGuardEnd}},
        {"the second instalment deleted, its amount moved to the last", true,
         [&](CaseValues& v) {
             v.instalments.removeAt(1);
             moveToLast(v, 4666.67);
         },
         {receiptText, "Installment No. 2 would be removed.", kGuardEnd}},
        {"the first instalment's amount changed, the last taking the difference", true,
         [&](CaseValues& v) {
             v.instalments[0].amount = rupees(4000);
             moveToLast(v, 666.67);
         },
         {receiptText, "Installment No. 1 would change from 4666.67 to 4000.00.", kGuardEnd}},
        {"another customer", true, [](CaseValues& v) { v.customer = {0, "Sita Devi"}; },
         {receiptText, "The customer would change from Ravi Kumar to Sita Devi.", kGuardEnd}},
        {"a later instalment's amount changed, the next taking the difference", true,
         [](CaseValues& v) {
             v.instalments[4].amount = rupees(5000);
             v.instalments[5].amount = rupees(4333.34);
         },
         {}},
        {"the due date and cheque number of an instalment under the receipt", true,
         [](CaseValues& v) {
             v.instalments[0].due = QDate(2024, 5, 15);
             v.instalments[0].chqNo = "CHQ-9";
         },
         {}},
        {"the guarantor and the documents", true,
         [](CaseValues& v) {
             v.gName = "Shankar";
             v.documents = "PAN";
         },
         {}},
        {"without receipts: another customer and a schedule made afresh", false,
         [](CaseValues& v) {
             v.customer = {0, "Sita Devi"};
             for (CaseInstalment& i : v.instalments)
                 i.refId = 0;
         },
         {}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        soClearBooks();
        const CaseSaved stored = CaseSave::save(goodCase());
        CaseValues v = reopened(goodCase(), stored);
        if (r.receipt)
            soReceive(stored.voucherId, {cwRavi, "Ravi Kumar"}, 10000, QDate(2024, 6, 5), "1");
        r.change(v);
        ASSERT_FALSE(CaseSave::check(v).has_value()) << CaseSave::check(v)->text.toStdString();
        const QVector<QVariantMap> before = soEverything();
        if (r.refusal.isEmpty()) {
            EXPECT_NO_THROW(CaseSave::save(v));
        } else {
            try {
                CaseSave::save(v);
                ADD_FAILURE() << "the update was saved";
            } catch (const PostingRefused& e) {
                EXPECT_EQ(e.message(), r.refusal.join("\r\n"));
            }
            EXPECT_EQ(soEverything(), before);
        }
        EXPECT_TRUE(soSetOffsHold());
        EXPECT_TRUE(trialHolds());
    }
}

// The fault as a user meets it: the case is opened with no receipt, a receipt is posted against
// it from another window, then Reset, Calculate and Update. The update is refused and the case
// keeps its instalments, its receipt and its delete guard.
TEST_F(CaseSetOffTest, ResetCalculateUpdateAfterAReceiptFromAnotherWindowIsRefused) {
    frmCase* w = open();
    fillCase(w);
    w->m_afterSavePrint = {};
    w->m_afterSaveSms = {};
    w->m_previewPrint = {};
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'New Case'").toLongLong();
    ASSERT_NE(id, 0) << msg->texts().join('|').toStdString();

    ASSERT_TRUE(w->LoadNewCaseForUpdate(QString::number(id)));
    EXPECT_FALSE(w->termsLocked());
    soReceive(id, {cwRavi, "Ravi Kumar"}, 10000, QDate(2024, 6, 5), "1");
    const QVector<QVariantMap> before = soEverything();

    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdReset_Click();
    ASSERT_EQ(w->Grid->rowCount(), 0);
    w->cmdCalculate->click();
    ASSERT_EQ(w->Grid->rowCount(), 12) << msg->texts().join('|').toStdString();
    msg->clear();
    w->cmdNew->click();
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->records().back().text,
              "This case cannot be updated: receipts are set off against its installments (Quick Receipt No. 1 dated "
              "05-06-2024).\r\nInstallment No. 1, 2, 3 would be removed.\r\n" +
                  kGuardEnd);
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(soEverything(), before);
    EXPECT_EQ(w->cmdNew->text(), kUpdateCaption);
    // The case still owes what the receipt did not pay, and stays undeletable.
    EXPECT_TRUE(soSetOffsHold());
    const QVector<PendingRef> pending = QuickEntry::LvLoadRef(cwRavi, id);
    Amount owed;
    for (const PendingRef& p : pending)
        owed += p.pending;
    EXPECT_EQ(owed, Amount::fromStored(56000 - 10000));
    msg->clear();
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), CaseSave::inUseText());
    EXPECT_EQ(count("Voucher"), 2);
}

// A case reopened with a receipt keeps its customer box shut as it keeps its terms; another name
// that reaches the box anyway is refused by the save.
TEST_F(CaseSetOffTest, ALockedCaseKeepsItsCustomer) {
    const CaseSaved stored = CaseSave::save(goodCase());
    soReceive(stored.voucherId, {cwRavi, "Ravi Kumar"}, 5000, QDate(2024, 6, 5), "4");
    frmCase* w = open();
    ASSERT_TRUE(w->LoadNewCaseForUpdate(QString::number(stored.voucherId)));
    ASSERT_TRUE(w->termsLocked());
    EXPECT_TRUE(w->txtAccount->isReadOnly());
    EXPECT_FALSE(w->cmdEdit[0]->isEnabled());
    // Neither the search list nor the account window opens from the box.
    w->txtAccount->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w->fraAccount->isVisible());
    QTest::keyClick(w->txtAccount, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(openWindow<frmAccounts>(QStringLiteral("frmAccounts")), nullptr);
    // Typing does not reach the box.
    QTest::keyClicks(w->txtAccount, "Sita");
    EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
    // Calculate says why it does not work the schedule out again.
    msg->clear();
    w->GenerateEMIChart();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Receipts are set off against the installments of this case: its schedule stays as "
                               "it is stored and is not calculated again.");
    EXPECT_EQ(w->Grid->rowCount(), 12);

    // A name written into the box by other means: the save refuses the move.
    const QVector<QVariantMap> before = soEverything();
    w->txtAccount->setText("Sita Devi");
    w->m_afterSavePrint = {};
    w->m_afterSaveSms = {};
    msg->clear();
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(),
              "This case cannot be updated: receipts are set off against its installments (Quick Receipt No. 4 dated "
              "05-06-2024).\r\nThe customer would change from Ravi Kumar to Sita Devi.\r\n" +
                  kGuardEnd)
        << msg->texts().join('|').toStdString();
    EXPECT_EQ(soEverything(), before);

    // The next case starts with the box open again.
    w->CleanBox();
    w->startNewEntry();
    EXPECT_FALSE(w->txtAccount->isReadOnly());
    EXPECT_TRUE(w->cmdEdit[0]->isEnabled());
    EXPECT_FALSE(w->termsLocked());
}

// ---- old cases ----

class OldCaseSetOffTest : public OldCaseTest {
protected:
    // Old case 7 saved through the window, reopened there with no receipt yet, and a receipt of
    // 4000 posted against it from elsewhere: 1500 of the second instalment and 2500 of the third.
    qint64 storeOpenAndReceive(frmOldCase* w) {
        fillOld(w);
        msg->clear();
        w->cmdNew->click();
        EXPECT_EQ(msg->lastText(), "OLD Case has been Saved");
        const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'Old Case'").toLongLong();
        EXPECT_TRUE(w->LoadOldCaseForUpdate(QString::number(id)));
        EXPECT_FALSE(w->txtAccount->isReadOnly());
        soReceive(id, {cwRavi, "Ravi Kumar"}, 4000, QDate(2024, 6, 20), "1");
        msg->clear();
        return id;
    }
};

TEST_F(OldCaseSetOffTest, AnUpdateKeepsEveryInstalmentAReceiptIsSetOffAgainst) {
    const QString receiptText =
        "This case cannot be updated: receipts are set off against its installments (Quick Receipt No. 1 dated "
        "20-06-2024).";
    struct Row {
        const char* name;
        std::function<void(frmOldCase*)> change;
        QStringList refusal;  // empty: saved
    };
    const Row table[] = {
        {"Reset and Calculate",
         [](frmOldCase* w) {
             w->Grid->setRowCount(0);
             w->GenerateOldCaseEMIChart();
         },
         {receiptText, "Installment No. 2, 3 would be removed.", kGuardEnd}},
        {"more received before the books: the spread moves under the receipt",
         [](frmOldCase* w) {
             w->txtReceiptAmt->setText("6000");
             w->GenerateOldCaseEMIChart();
         },
         {receiptText, "Installment No. 2 would change from 1500.00 to 0.00.", kGuardEnd}},
        {"another customer",
         [](frmOldCase* w) {
             w->txtAccount->setText("Sita Devi");
             w->setCustomerKey(cwSita);
         },
         {receiptText, "The customer would change from Ravi Kumar to Sita Devi.", kGuardEnd}},
        {"the guarantor", [](frmOldCase* w) { w->txtGName->setText("Shankar"); }, {}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        soClearBooks();
        frmOldCase* w = owin ? owin.data() : openOld();
        w->CleanBox();
        w->startNewEntry();
        storeOpenAndReceive(w);
        r.change(w);
        const QVector<QVariantMap> before = soEverything();
        msg->clear();
        w->cmdNew->click();
        if (r.refusal.isEmpty()) {
            EXPECT_EQ(msg->lastText(), "OLD Case has been Saved") << msg->texts().join('|').toStdString();
        } else {
            EXPECT_EQ(msg->lastText(), r.refusal.join("\r\n"));
            EXPECT_EQ(soEverything(), before);
            EXPECT_EQ(w->cmdNew->text(), kUpdateCaption);
        }
        EXPECT_TRUE(soSetOffsHold());
    }
}

TEST_F(OldCaseSetOffTest, ALockedOldCaseKeepsItsCustomer) {
    frmOldCase* w = openOld();
    const qint64 id = storeOpenAndReceive(w);
    ASSERT_TRUE(w->LoadOldCaseForUpdate(QString::number(id)));
    EXPECT_TRUE(w->txtAccount->isReadOnly());
    EXPECT_FALSE(w->cmdEdit[0]->isEnabled());
    w->txtAccount->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w->fraAccount->isVisible());
    msg->clear();
    w->GenerateOldCaseEMIChart();
    EXPECT_EQ(msg->lastText(), scheduleLockedText());
    w->CleanBox();
    w->startNewEntry();
    EXPECT_FALSE(w->txtAccount->isReadOnly());
    EXPECT_TRUE(w->cmdEdit[0]->isEnabled());
}

}  // namespace
}  // namespace hv::test
