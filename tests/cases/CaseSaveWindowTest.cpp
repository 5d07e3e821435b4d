// The case window's save and delete: the tests with their focus, the confirmation and the print
// question, the steps after the commit, an update under the same key, the delete with its
// confirmation, and a case taken from the window through a quick receipt to a refused delete.
#include "app/SmsGateway.h"
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "cases/CaseLists.h"
#include "cases/CaseSaveTestUtil.h"

#include <QPlainTextEdit>
#include <stdexcept>

namespace hv::test {
namespace {

// Drives the case window through its own boxes and buttons and checks each step on three sides:
// the messages in the order they were shown, the state the window is left in, and the rows in the
// database. A test opens the window, fills it, queues the answers the coming messages will take
// and then clicks, so an answer has to be queued before the click that needs it. The print, SMS
// and preview steps are swapped for recorders that write into one shared list. To update or
// delete, a test saves a case first and then brings it back with reopen.
class CaseSaveWindowTest : public CaseSaveTest {
protected:
    // GoogleTest runs this even when a test stops at a failed ASSERT, so a forced online or
    // offline state is dropped there too and does not stay set for the test that follows.
    void TearDown() override {
        setConnectivityOverride(std::nullopt);
        CaseSaveTest::TearDown();
    }

    // The forwarding points, recording their calls.
    void record(frmCase* w, const QString& reply = QString(), bool smsFails = false) {
        // The hooks belong to this one window, so a test that opens another has to call record
        // again. The expectations in this lambda run in the middle of the click on Save. They
        // can't wait until the click returns, because a finished save clears the boxes that hold
        // the key and the RefIDs.
        w->m_afterSavePrint = [this, w] {
            calls << "print";
            // The case is stored first, and the window holds its key and its instalments' RefIDs.
            EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {w->txtVoucherID->text()})
                          .toInt(),
                      1);
            // Grid rows count from 0 and RefNo from 1, so row 11 is compared with RefNo 12, the
            // last of the twelve instalments. Both sides are compared as text.
            EXPECT_EQ(w->GridCellText(11, frmCase::GridRefID),
                      plainNumber(scalar(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? AND RefNo = 12",
                                         {w->txtVoucherID->text()})
                                      .toDouble()));
            // Equality alone would also hold for two blank texts, so the cell must contain
            // something as well.
            EXPECT_FALSE(w->GridCellText(11, frmCase::GridRefID).isEmpty());
        };
        // The call is noted before the throw, so a failed SMS still appears in the list. The reply
        // is captured by value because the hook runs long after record has returned.
        w->m_afterSaveSms = [this, reply, smsFails](const QString& mobile) {
            calls << "sms " + mobile;
            if (smsFails)
                throw std::runtime_error("Could not connect to the gateway");
            return reply;
        };
        // The button's caption is recorded with the call to show when the preview runs: "preview
        // &New" means the window had already gone back to its empty state by then.
        w->m_previewPrint = [this, w] { calls << "preview " + w->cmdNew->text(); };
    }

    // The window as the loader leaves a stored case: filled, its key, its instalments' RefIDs,
    // "Updat&e", Delete and Print enabled.
    void reopen(frmCase* w, qint64 voucherId) {
        // Loaded through the loader (which keeps what an Update or Delete must still find), then
        // the boxes as the test fills them.
        ASSERT_TRUE(w->LoadNewCaseForUpdate(QString::number(voucherId)));
        // A case with receipts comes locked; the test's boxes and schedule go in all the same,
        // and the lock stays as the loader left it.
        const bool locked = w->termsLocked();
        w->setTermsLocked(false);
        fillCase(w);
        w->setTermsLocked(locked);
        // The key is written after fillCase, so that the case updated or deleted is the one asked
        // for, whatever the filling put in the boxes.
        w->txtVoucherID->setText(QString::number(voucherId));
        // 'New Ref' picks the instalments and leaves out the 'Adjustment' rows that receipts
        // write. The order by RefNo puts the RefID of instalment 1 in grid row 0, that of
        // instalment 2 in row 1 and so on.
        const QVector<QVariantMap> refs =
            rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? AND Method = 'New Ref' ORDER BY RefNo", {voucherId});
        // The loop below pairs refs and grid rows by index, so the two counts must agree. A failed
        // ASSERT in a helper leaves the helper and not the calling test, which then goes on with a
        // window that was not put into Update mode.
        ASSERT_EQ(refs.size(), w->Grid->rowCount());
        for (int r = 0; r < refs.size(); ++r)
            w->setGridCellText(r, frmCase::GridRefID, plainNumber(refs.at(r).value("RefID").toDouble()));
        // The mode decides what a click on cmdNew does next: in Update the button reads "Updat&e"
        // and the save replaces the stored case instead of adding one.
        w->setCaseMode(CaseWindowBase::CaseMode::Update);
        w->cmdDelete->setEnabled(true);
        w->cmdPrint->setEnabled(true);
    }

    // Meant for a database holding a single case. The filter on the type keeps the voucher of a
    // receipt from being taken for it, and with no case stored the result is 0.
    qint64 onlyCase() { return scalar(db(), "SELECT VoucherID FROM Voucher WHERE TransactionType = 'New Case'").toLongLong(); }

    // Filled by the hooks of record in the order they run, so comparing the whole list checks the
    // sequence as well as the calls. A test that saves several times in a loop has to empty it
    // itself.
    QStringList calls;
};

// ---- the save ----

TEST_F(CaseSaveWindowTest, SaveConfirmsAsksToPrintAndClears) {
    // One save per row: what the connection and the gateway give, how the print question is
    // answered, and what the window must then say and call.
    struct Row {
        const char* name;
        bool online;
        QString reply;
        MsgResult answer;
        QString confirmation;
        QStringList calls;
    };
    // A reply is put after the confirmation with "\r" between them, and an empty reply adds
    // nothing, not even the "\r". In the offline row the hook would return "OK", but it is not
    // called, so neither the call nor the reply shows. Print is called in each row, whatever the
    // answer; the preview follows Yes alone.
    const Row table[] = {
        {"online, no reply, No", true, "", MsgResult::No, "New Case has been Saved", {"print", "sms 9876500001"}},
        {"online with a reply, Yes", true, "OK", MsgResult::Yes, "New Case has been Saved\rOK",
         {"print", "sms 9876500001", "preview &New"}},
        {"offline, Yes", false, "OK", MsgResult::Yes, "New Case has been Saved", {"print", "preview &New"}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        // All rows share one database. Without emptying these tables, onlyCase could find the case
        // of an earlier row.
        exec(db(), "DELETE FROM Voucher");
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Ref");
        calls.clear();
        msg->clear();
        setConnectivityOverride(r.online);
        frmCase* w = open();
        fillCase(w);
        record(w, r.reply);
        // Answers are taken in the order of the messages: Ok for the confirmation, then the row's
        // own answer for the print question.
        msg->answer(MsgResult::Ok);
        msg->answer(r.answer);
        w->cmdNew->click();

        // An ASSERT, because the lines below index both records and would read past the end if a
        // message were not there. On failure the texts shown are printed.
        ASSERT_EQ(msg->records().size(), 2u) << msg->texts().join('|').toStdString();
        EXPECT_EQ(msg->records().at(0).text, r.confirmation);
        EXPECT_EQ(msg->records().at(0).icon, MsgIcon::Information);
        EXPECT_EQ(msg->records().at(0).title, "");
        EXPECT_EQ(msg->records().at(1).text, "Do You want to Print");
        EXPECT_EQ(msg->records().at(1).buttons, MsgButtons::YesNo);
        EXPECT_EQ(msg->records().at(1).icon, MsgIcon::Question);
        EXPECT_EQ(msg->records().at(1).title, "Print");
        // The list also fixes the order: the print step runs before the SMS, and the preview comes
        // last.
        EXPECT_EQ(calls, r.calls);

        // Cleared for the next case.
        EXPECT_EQ(w->cmdNew->text(), "&New");
        EXPECT_TRUE(w->txtAccount->text().isEmpty());
        EXPECT_EQ(w->Grid->rowCount(), 0);
        EXPECT_EQ(w->cmdAttach->text(), "Attach");

        // The case in the books: 4 lines for "Paid" and the cash payout, 12 instalments.
        const qint64 id = onlyCase();
        EXPECT_EQ(ledger(id).size(), 5);
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {id}).toInt(), 12);
        EXPECT_EQ(scalar(db(), "SELECT GuarantorName FROM Voucher WHERE VoucherID = ?", {id}).toString(), "Hari");
        EXPECT_TRUE(trialHolds());
        // The window goes away with its hooks, so the next row starts from a newly opened one and
        // not from what this save left behind.
        delete win.data();
    }
}

// Two saves run in one window, the first online with a reply and the second offline. The hook
// would still answer "OK", so if the second confirmation showed it, the reply had been carried
// over from the first save.
TEST_F(CaseSaveWindowTest, TheReplyShownBelongsToTheSaveThatShowsIt) {
    frmCase* w = open();
    record(w, "OK");
    setConnectivityOverride(true);
    fillCase(w);
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_GE(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().at(0).text, "New Case has been Saved\rOK");

    // Emptied so that record 0 below is the confirmation of the second save.
    msg->clear();
    setConnectivityOverride(false);
    w->startNewEntry();
    fillCase(w);
    // fillCase writes the same values again, so the second case is given a number of its own,
    // different from the 23 that a filled case carries.
    w->txtPurchaseBillNo->setText("24");
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_GE(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().at(0).text, "New Case has been Saved");
    EXPECT_EQ(count("Voucher"), 2);
}

// The hook throws after the case is committed. The failure therefore has to be told to the user
// without undoing the save, and the confirmation and the print question still follow.
TEST_F(CaseSaveWindowTest, AFailedSmsIsReportedOnItsOwnAndTheSaveStands) {
    frmCase* w = open();
    record(w, QString(), true);
    setConnectivityOverride(true);
    fillCase(w);
    // Three answers for three messages: the failed SMS, the confirmation and the print question.
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_EQ(msg->records().size(), 3u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->records().at(0).text,
              "The case has been saved, but the SMS to the customer could not be sent:\n"
              "Could not connect to the gateway");
    EXPECT_EQ(msg->records().at(1).text, "New Case has been Saved");
    EXPECT_EQ(msg->records().at(2).text, "Do You want to Print");
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(w->cmdNew->text(), "&New");
}

// Each row starts from a filled case that would be saved as it stands and then spoils it in one
// way, so the one message that appears belongs to that change. Rows with two bad boxes show which
// test comes first.
TEST_F(CaseSaveWindowTest, RefusedTestsKeepTheEntryAndSendTheFocusBack) {
    struct Row {
        const char* name;
        // Runs after fillCase and before the click, so what it sets is what the save reads.
        std::function<void(frmCase*)> change;
        QString text;
        // The object name of the box that must have the focus afterwards. An empty name leaves the
        // focus unchecked.
        QString focus;
        // Whether fraPayment must be showing after the refusal. It is true for the rows refused
        // over a cash, cheque or card box, since the user has to see the box that is to be
        // corrected.
        bool payment;
    };
    const Row table[] = {
        {"blank customer", [](frmCase* w) { w->txtAccount->setText("  "); }, "Select CustomerName From List",
         "txtAccount", false},
        {"no schedule", [](frmCase* w) { w->Grid->setRowCount(0); }, "Generate EMI Chart", "", false},
        {"card 1 without an account",
         [](frmCase* w) {
             // One paisa is already a payout and needs an account. Index -1 leaves the combo box
             // with nothing chosen.
             w->txtCardAmt->setText("0.01");
             w->cboCardAccountName1->setCurrentIndex(-1);
         },
         CaseSave::payoutAccountText(), "txtCardAmt", true},
        {"cheque without an account",
         [](frmCase* w) {
             w->txtChequeAmt->setText("10");
             w->cboBankAccountName->setCurrentIndex(-1);
         },
         CaseSave::payoutAccountText(), "cboBankAccountName", true},
        {"payouts short of the finance amount", [](frmCase* w) { w->txtCashAmt->setText("45000"); },
         CaseSave::payoutTotalText(rupees(45000), rupees(50000)), "txtCashAmt", true},
        {"a customer that is no account", [](frmCase* w) { w->txtAccount->setText("Nobody Known"); },
         "No account is named \"Nobody Known\". Pick the Customer Name from the list.", "txtAccount", false},
        // A cash or bank account typed whole into the customer box, not picked from the list.
        {"a bank as the customer", [](frmCase* w) { w->txtAccount->setText("State Bank"); },
         CaseLists::cashOrBankCustomerText("Customer Name", "State Bank"), "txtAccount", false},
        {"the cash account as the customer", [](frmCase* w) { w->txtAccount->setText("Cash"); },
         CaseLists::cashOrBankCustomerText("Customer Name", "Cash"), "txtAccount", false},
        // Each box is read once, by its rule, when its turn among the tests comes.
        {"finance typed with a stray comma", [](frmCase* w) { w->txtFinanceAmt->setText("50,00"); },
         amountRefusal("Finance Amount", "50,00"), "txtFinanceAmt", false},
        {"instalments not a whole number", [](frmCase* w) { w->txtNoOfInstallment->setText("12.5"); },
         "No. of Installments: \"12.5\" is not a whole number from 0 to 32767.", "txtNoOfInstallment", false},
        {"cash amount not an amount", [](frmCase* w) { w->txtCashAmt->setText("abc"); },
         amountRefusal("Cash Amt.", "abc"), "txtCashAmt", true},
        {"cheque amount not an amount", [](frmCase* w) { w->txtChequeAmt->setText("abc"); },
         amountRefusal("Cheque Amt", "abc"), "txtChequeAmt", true},
        {"an instalment amount not an amount", [](frmCase* w) { w->setGridCellText(3, frmCase::GridAmount, "4,66"); },
         amountRefusal("Installment Amount of Installment No. 4", "4,66"), "Grid", false},
        {"a due date that is no date", [](frmCase* w) { w->setGridCellText(1, frmCase::GridDueDate, "31-02-2024"); },
         "Due Dt. of Installment No. 2: \"31-02-2024\" is not a date (dd-MM-yyyy).", "Grid", false},
        {"a negative finance amount", [](frmCase* w) {
             // Both boxes get the same figure, so the payouts still equal the finance amount and
             // the total can't be the reason for the refusal. Both are negative too, and the
             // message has to name the finance amount.
             w->txtFinanceAmt->setText("-5.50");
             w->txtCashAmt->setText("-5.50");
         },
         "Finance Amount: \"-5.50\" is below 0. Enter the amount lent.", "txtFinanceAmt", false},
        // Interest, charges and instalments are never negative; the calculator's rate is a percentage.
        {"a negative interest", [](frmCase* w) { w->txtInterestAmt->setText("-100"); },
         negativeAmountRefusal("Interrest Amount", "-100"), "txtInterestAmt", false},
        {"negative file charges", [](frmCase* w) { w->txtFileCharge->setText("-500"); },
         negativeAmountRefusal("File Charges", "-500"), "txtFileCharge", false},
        {"a negative first instalment", [](frmCase* w) { w->txtFirstEMI->setText("-1"); },
         negativeAmountRefusal("1st Installment Amt", "-1"), "txtFirstEMI", false},
        {"a negative rest instalment", [](frmCase* w) { w->txtRestEMI->setText("-4166.67"); },
         negativeAmountRefusal("Rest Installment Amt", "-4166.67"), "txtRestEMI", false},
        {"a negative instalment in the schedule", [](frmCase* w) { w->setGridCellText(2, frmCase::GridAmount, "-10"); },
         negativeAmountRefusal("Installment Amount of Installment No. 3", "-10"), "Grid", false},
        {"an interest rate past a percentage", [](frmCase* w) { w->txtInterestRate->setText("1e15"); },
         rateRefusal("Interest @", "1e15"), "", false},
        // A payout is money paid out: a negative one is refused, never left out of the case.
        {"a negative cheque beside the whole finance in cash",
         [](frmCase* w) {
             // With an account chosen, the account test passes. The cash already covers the whole
             // finance amount, so the sign of the cheque is what has to be refused.
             w->cboBankAccountName->setCurrentIndex(w->cboBankAccountName->findText("State Bank"));
             w->txtChequeAmt->setText("-100");
         },
         negativeAmountRefusal("Cheque Amt", "-100"), "txtChequeAmt", true},
        {"a negative card amount against cash over the finance",
         [](frmCase* w) {
             // 50,100 in cash and -100 on the card come to 50,000, exactly the finance amount. A
             // test of the total alone would let this case through.
             w->txtCashAmt->setText("50,100");
             w->cboCardAccountName1->setCurrentIndex(w->cboCardAccountName1->findText("State Bank"));
             w->txtCardAmt->setText("-100");
         },
         negativeAmountRefusal("Card Amt. 1", "-100"), "txtCardAmt", true},
        {"a negative cash amount", [](frmCase* w) { w->txtCashAmt->setText("-1"); },
         negativeAmountRefusal("Cash Amt.", "-1"), "txtCashAmt", true},
        {"an update whose key box holds no key",
         [](frmCase* w) {
             // The mode is switched without loading a case, and "x" reads as key 0, which stands
             // for no key. The save has to stop there instead of updating under key 0.
             w->setCaseMode(CaseWindowBase::CaseMode::Update);
             w->txtVoucherID->setText("x");
         },
         "The case to update has no stored key (\"x\"). Open it again from the case book.", "", false},
        // The order of the tests: the head before any box, a payout's account before the next
        // payout, every term before the schedule's cells.
        {"a blank customer before a finance amount that is no amount",
         [](frmCase* w) {
             // Both boxes are bad, and the message about the customer shows that the finance
             // amount had not been read yet.
             w->txtAccount->setText("");
             w->txtFinanceAmt->setText("abc");
         },
         "Select CustomerName From List", "txtAccount", false},
        {"card 1 without an account before a cheque amount that is no amount",
         [](frmCase* w) {
             // Card 1 has an amount and no account, and the cheque amount can't be read. The card
             // is reported because its account is tested before the cheque box is read.
             w->txtCardAmt->setText("5");
             w->cboCardAccountName1->setCurrentIndex(-1);
             w->txtChequeAmt->setText("abc");
         },
         CaseSave::payoutAccountText(), "txtCardAmt", true},
        {"a card amount that is no amount before the finance amount",
         [](frmCase* w) {
             // The second card amount and the finance amount are both unreadable, and the card box
             // is the one reported.
             w->txtCardAmt2->setText("1,5");
             w->txtFinanceAmt->setText("abc");
         },
         amountRefusal("Card Amt. 2", "1,5"), "txtCardAmt2", true},
        {"a term that is no amount before an instalment that is none",
         [](frmCase* w) {
             // The fine and the first instalment are both unreadable. The fine is reported, as a
             // term comes before the cells of the grid.
             w->txtFine->setText("2x");
             w->setGridCellText(0, frmCase::GridAmount, "abc");
         },
         amountRefusal("Fine", "2x"), "txtFine", false},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        msg->clear();
        frmCase* w = open();
        fillCase(w);
        r.change(w);
        const QString caption = w->cmdNew->text();  // "&Save", or "Updat&e" for a case reopened
        w->cmdNew->click();
        // Exactly one message: neither a second refusal nor a confirmation may follow the first.
        ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
        EXPECT_EQ(msg->records().at(0).text, r.text) << msg->records().at(0).text.toStdString();
        if (!r.focus.isEmpty()) {
            // focusWidget is null when nothing has the focus, which then compares as an empty name
            // and fails the check instead of crashing the test.
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), r.focus);
        }
        EXPECT_EQ(w->fraPayment->isVisible(), r.payment);
        EXPECT_EQ(w->cmdNew->text(), caption);
        // A refusal keeps what was typed, even an unreadable amount, so that the user can correct
        // it. A cleared window would leave this box empty.
        EXPECT_FALSE(w->txtFinanceAmt->text().isEmpty());
        EXPECT_EQ(count("Voucher"), 0);
        EXPECT_EQ(count("Ledger"), 0);
        delete win.data();
    }
}

// The boxes hold 45,000 in cash and 5,000 on card 1 against 50,000 of finance. The first try has
// 4,999.995 on the card: rounded to the paisa it would be 5,000.00, the payouts would match and
// the save would go through. The refusal proves that the text was not rounded.
TEST_F(CaseSaveWindowTest, BoxesAreReadByTheAmountRuleOnce) {
    frmCase* w = open();
    fillCase(w);
    w->txtFinanceAmt->setText("50,000");
    w->txtCashAmt->setText("45,000");
    w->txtCardAmt->setText("4,999.995");  // a part of a paisa: refused, never rounded
    w->setGridCellText(0, frmCase::GridAmount, "4,666.67");
    w->cmdNew->click();
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(), amountRefusal("Card Amt. 1", "4,999.995"));
    EXPECT_EQ(count("Voucher"), 0);
    // The refused text stays in the box exactly as it was typed.
    EXPECT_EQ(w->txtCardAmt->text(), "4,999.995");
    // Zeros past the paisa change nothing.
    w->txtCardAmt->setText("5,000.000");
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_GE(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().at(0).text, "New Case has been Saved") << msg->texts().join('|').toStdString();
    // One row is enough to check, since the refused try stored nothing. ON14 carries the cash
    // payout and ON15 the payout on card 1.
    const QVariantMap h = firstRow(db(), "SELECT FinanceAmt, ON14, ON15 FROM Voucher");
    EXPECT_EQ(h.value("FinanceAmt").toDouble(), 50000);
    EXPECT_EQ(h.value("ON14").toDouble(), 45000);
    EXPECT_EQ(h.value("ON15").toDouble(), 5000);
    // The separator typed into the first grid cell is gone and the paise are kept: "4,666.67" is
    // stored as 4666.67.
    EXPECT_EQ(scalar(db(), "SELECT RefAmount FROM Ref WHERE RefNo = 1").toDouble(), 4666.67);
    EXPECT_TRUE(trialHolds());
}

// A new case saved without its Case No. box ever entered takes the number the box proposes on
// entering (the next voucher number of the kind, in both boxes), never an empty number and voucher
// number 0; a number emptied in an update or a re-loan, which the box proposes nothing for, is
// refused naming the box, and nothing is stored.
TEST_F(CaseSaveWindowTest, ACaseIsNeverSavedWithoutANumber) {
    // Gives each stored case as case number, slash, voucher number, oldest key first, so one
    // comparison covers both numbers of all the cases and also shows when nothing was added.
    const auto numbers = [this] {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT PurchaseBillNo, VchNo FROM Voucher WHERE TransactionType = "
                                               "'New Case' ORDER BY VoucherID"))
            out << r["PurchaseBillNo"].toString() + "/" + plainNumber(r["VchNo"].toDouble());
        return out;
    };
    frmCase* w = open();
    fillCase(w);
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_EQ(numbers(), QStringList{"23/23"});

    // The next one, its number box never entered: both boxes empty as the window left them.
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    // The same button starts an entry and saves it: the click on "&New" turned it to "&Save", and
    // the next click stores the case.
    ASSERT_EQ(w->cmdNew->text(), "&Save");
    fillCase(w);
    w->txtvchno->clear();
    w->txtPurchaseBillNo->clear();
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    ASSERT_FALSE(msg->records().empty());
    EXPECT_EQ(msg->records().at(0).text, "New Case has been Saved") << msg->texts().join('|').toStdString();
    EXPECT_EQ(numbers(), (QStringList{"23/23", "24/24"}));
    // A number typed, the voucher number never proposed: the next voucher number with it.
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    fillCase(w);
    // Emptied after fillCase, so the voucher number has to come from the save. The typed "A-7"
    // plays no part in it: the last voucher number was 24, so the case becomes A-7/25.
    w->txtvchno->clear();
    w->txtPurchaseBillNo->setText("A-7");
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    EXPECT_EQ(numbers(), (QStringList{"23/23", "24/24", "A-7/25"}));

    // An update whose number was emptied: refused, naming the box.
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher WHERE PurchaseBillNo = '24'").toLongLong();
    // Read before the try. An unchanged stamp afterwards shows that the refused update did not
    // write to the voucher.
    const QString stamp = scalar(db(), "SELECT EditStamp FROM Voucher WHERE VoucherID = ?", {id}).toString();
    reopen(w, id);
    // A single space counts as no number.
    w->txtPurchaseBillNo->setText(" ");
    msg->clear();
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(), CaseSave::noCaseNoText());
    EXPECT_EQ(QApplication::focusWidget(), w->txtPurchaseBillNo);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_EQ(scalar(db(), "SELECT EditStamp FROM Voucher WHERE VoucherID = ?", {id}).toString(), stamp);

    // A re-loan keeps the number it was given: emptied, it is refused too.
    reopen(w, id);
    // Starts from the reopened case. fillCase then fills the boxes again, which is why the number
    // is cleared after it and not before.
    w->startReLoan(QDate(2024, 6, 1));
    fillCase(w);
    w->txtReLoan->setText("1");
    w->txtPurchaseBillNo->clear();
    msg->clear();
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), CaseSave::noCaseNoText());
    EXPECT_EQ(numbers(), (QStringList{"23/23", "24/24", "A-7/25"}));

    // The save refuses an empty number whoever calls it.
    CaseValues v;
    // Calls the check directly, without a window. Two spaces are no number here either, and the
    // result names the field as well as the text, so that a caller knows where to put the focus.
    v.caseNo = "  ";
    const std::optional<CaseCheck> c = CaseSave::check(v);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->text, CaseSave::noCaseNoText());
    EXPECT_EQ(c->focus, CaseField::CaseNo);
}

TEST(CaseWindowKeys, AHiddenKeyBoxHoldsAWholeNumberOrNone) {
    // 0 stands for no key. Spaces around the number are dropped, a letter anywhere gives 0, and so
    // do zero and negative numbers. A fraction is cut off and not rounded: "7.9" gives 7.
    const std::pair<const char*, qint64> cases[] = {{"17", 17}, {" 4001 ", 4001}, {"", 0}, {"new", 0},
                                                    {"x4001", 0}, {"12abc", 0}, {"0", 0}, {"-3", 0},
                                                    {"7.9", 7}};
    for (const auto& [text, key] : cases)
        EXPECT_EQ(CaseWindowBase::keyIn(QString::fromLatin1(text)), key) << text;
}

// Receipts point to an instalment by its RefID, so an update that handed out new ones would cut a
// paid instalment off from its receipts. The RefIDs are read before and after the update and must
// be the same, in the same order.
TEST_F(CaseSaveWindowTest, AnUpdateReplacesTheCaseUnderItsKeyKeepingItsRefIDs) {
    frmCase* w = open();
    fillCase(w);
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    const qint64 id = onlyCase();
    const QVector<QVariantMap> before = rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id});

    reopen(w, id);
    w->txtGName->setText("Gopal");
    // Changes the number of ledger lines the case needs from 5 under "Paid" to 3 under "Pending".
    // The count below therefore shows that the old lines were replaced and not added to.
    w->cboChargesType->setCurrentIndex(w->cboChargesType->findText("Pending"));
    msg->clear();
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_EQ(msg->records().size(), 2u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->records().at(0).text, "New Case has been Saved");
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(onlyCase(), id);
    EXPECT_EQ(rows(db(), "SELECT RefID FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {id}), before);
    EXPECT_EQ(scalar(db(), "SELECT GuarantorName FROM Voucher WHERE VoucherID = ?", {id}).toString(), "Gopal");
    EXPECT_EQ(ledger(id).size(), 3);  // "Pending": customer, interest, cash payout
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_TRUE(trialHolds());
}

// ---- the delete ----

TEST_F(CaseSaveWindowTest, DeleteAsksThenRemovesTheCaseWritesTheAuditRowAndClears) {
    frmCase* w = open();
    fillCase(w);
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    const qint64 id = onlyCase();
    // The save cleared the window, so the stored case has to be opened again before it can be
    // deleted.
    reopen(w, id);

    // No: nothing changes.
    msg->clear();
    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().at(0).text, "Are You Sure To Delete Voucher\r\nCase No. = 23 Dated: 10-04-2024\r\n"
                                         " Party Name : Ravi Kumar\r\n"
                                         "Deleting this voucher will erase all information about this voucher");
    EXPECT_EQ(msg->records().at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg->records().at(0).icon, MsgIcon::Critical);
    EXPECT_EQ(msg->records().at(0).title, "");
    EXPECT_EQ(count("Voucher"), 1);
    // After No the window still holds the case, ready for the second try below.
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");

    msg->clear();
    // Yes to the question, then Ok to the notice that the entry is deleted.
    msg->answer(MsgResult::Yes);
    msg->answer(MsgResult::Ok);
    w->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 2u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->records().at(1).text, "Entry Delete");
    EXPECT_EQ(msg->records().at(1).icon, MsgIcon::Information);
    EXPECT_EQ(msg->records().at(1).title, "");
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
    EXPECT_EQ(count("Ref"), 0);
    // The audit row has to outlive the case. Its text repeats the figures of the deleted voucher,
    // which can't be read from the other tables any more, and OT2 keeps the case number.
    const QVector<QVariantMap> audit = rows(db(), "SELECT * FROM TimeLine");
    ASSERT_EQ(audit.size(), 1);
    EXPECT_EQ(audit.at(0).value("Description").toString(),
              "Ravi Kumar, Finance Amt = 50000, Interest =6000 No. Of Installment=12, First EMI=4666.67");
    EXPECT_EQ(audit.at(0).value("OT2").toString(), "23");
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdPrint->isEnabled());
}

// ---- end to end ----

TEST_F(CaseSaveWindowTest, CaseThenAQuickReceiptOverItsInstalmentsThenDeleteIsRefused) {
    frmCase* w = open();
    fillCase(w);
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    ASSERT_EQ(msg->lastText(), "Do You want to Print");
    const qint64 caseId = onlyCase();

    // A receipt of 10000 spread over the first instalments of the case.
    QVector<PendingRef> pending = QuickEntry::LvLoadRef(cwRavi, caseId);
    ASSERT_EQ(pending.size(), 12);
    // Spreads the receipt from the first instalment on. 10000 covers 4666.67 twice, which is
    // 9333.34, and the 666.66 left over goes to the third instalment.
    QuickEntry::GetRectAmtCalculate(pending, Amount::fromStored(10000));
    EXPECT_EQ(pending.at(0).adjusted, Amount::fromStored(4666.67));
    EXPECT_EQ(pending.at(2).adjusted, Amount::fromStored(666.66));
    QuickVoucher receipt;
    receipt.kind = "Quick Receipt";
    receipt.vchNo = "1";
    receipt.entryDate = QDate(2024, 6, 5);
    receipt.paymentMode = {1, "Cash"};
    receipt.party = {cwRavi, "Ravi Kumar"};
    receipt.amount = Amount::fromStored(10000);
    receipt.caseNo = "23";
    // All 12 rows are handed over, but three carry an adjusted amount, so the posting writes three
    // 'Adjustment' rows.
    receipt.refs = pending;
    QuickPosting::GetSaveRecord(receipt);
    ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'").toInt(), 3);

    reopen(w, caseId);
    // Whole rows are kept in rowid order, so the comparison after the refused delete notices a
    // changed value as well as an added or missing row.
    const QVector<QVariantMap> ledgerBefore = rows(db(), "SELECT * FROM Ledger ORDER BY rowid");
    const QVector<QVariantMap> refBefore = rows(db(), "SELECT * FROM Ref ORDER BY rowid");
    msg->clear();
    w->cmdDelete->click();
    // One message, and it is the refusal: with receipts on its instalments the case is turned down
    // without asking for the confirmation first.
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->records().at(0).text, "This Master has been use in Transaction Can't be Deleted");
    EXPECT_EQ(msg->records().at(0).title, "Can't be Delete");
    EXPECT_EQ(msg->records().at(0).icon, MsgIcon::Critical);
    // The case and the receipt are both still there, and no audit row was written for a delete
    // that did not happen.
    EXPECT_EQ(count("Voucher"), 2);
    EXPECT_EQ(rows(db(), "SELECT * FROM Ledger ORDER BY rowid"), ledgerBefore);
    EXPECT_EQ(rows(db(), "SELECT * FROM Ref ORDER BY rowid"), refBefore);
    EXPECT_EQ(count("TimeLine"), 0);
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_TRUE(trialHolds());
}

// ---- the payout lists ----

TEST_F(CaseSaveWindowTest, LoadAllBankFillsTheFourListsAlike) {
    // Group 200 lies under group 12, so "Zeta Branch" checks that accounts in a subgroup are
    // listed along with those placed directly in the bank group.
    insertRow(companyConnection(), "AccountsGroup",
              {{"AccountsGroupID", 200}, {"AccountsGroupName", "Branch Banks"}, {"UnderGroupID", 12}});
    account(4050, "Axis Bank", 12, "Bank Accounts");
    account(4051, "Zeta Branch", 200, "Branch Banks");
    account(4052, "Card Swipe", 20, "Card Accounts");  // not a payout account
    frmCase* w = load();
    // In order of name. "PayWallet" and "State Bank" were there before this test added its own
    // accounts, and "Card Swipe" must not appear.
    const QStringList expected{"Axis Bank", "PayWallet", "State Bank", "Zeta Branch"};
    QComboBox* lists[] = {w->cboBankAccountName, w->cboCardAccountName1, w->cboCardAccountName2,
                          w->cboeWalletAccountName};
    for (QComboBox* c : lists) {
        w->cboCardAccountName1->setCurrentIndex(2);  // a choice made before the refresh goes
        w->LoadAllBank();
        SCOPED_TRACE(c->objectName().toStdString());
        // LoadAllBank runs once more in each round, so a list that was added to instead of
        // refilled would show its names twice.
        EXPECT_EQ(items(c), expected);
        EXPECT_EQ(c->currentIndex(), 0);
        EXPECT_EQ(c->currentText(), "Axis Bank");
    }

    // With these three groups emptied no payout account is left. The lists must then become empty
    // with nothing chosen, and not keep the names of the last refresh.
    exec(db(), "DELETE FROM Account WHERE AccountsGroupID IN (12, 28, 200)");
    w->LoadAllBank();
    for (QComboBox* c : lists) {
        EXPECT_EQ(c->count(), 0);
        EXPECT_EQ(c->currentIndex(), -1);
    }
}

}  // namespace
}  // namespace hv::test
