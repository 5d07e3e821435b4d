// The loan entry and loan receipt windows offscreen: keys, saves, the day lists with their totals,
// navigation, reopening, deletes and the messages shown.
#include "LoanFixture.h"

#include "app/Captions.h"
#include "app/CompanyOptions.h"
#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "entries/VoucherDispatch.h"
#include "loans/frmLoanEntry.h"
#include "loans/frmLoanReceipt.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"
#include "support/KeyPress.h"
#include "support/ReceiptNoTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace hv::test {
namespace {

class LoanWindowTest : public LoanFixture {
protected:
    void SetUp() override {
        LoanFixture::SetUp();
        frmLoanEntry::RegisterLoanEntryLoader();
        frmLoanReceipt::RegisterLoanReceiptLoader();
    }
    void TearDown() override {
        clearVoucherLoaders();
        closeOpenWindows();
        LoanFixture::TearDown();
    }

    frmLoanEntry* openEntry() {
        auto* w = showWindow<frmLoanEntry>(QStringLiteral("frmLoanEntry"));
        showActive(w);
        return w;
    }
    frmLoanReceipt* openReceipt() {
        auto* w = showWindow<frmLoanReceipt>(QStringLiteral("frmLoanReceipt"));
        showActive(w);
        return w;
    }
    static void typeDate(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    static void selectCash(QComboBox* box, const QString& name) {
        box->setCurrentIndex(box->findText(name));
        ASSERT_GE(box->currentIndex(), 0) << name.toStdString();
    }
    // Keys a loan into the entry window as a user does and presses Save.
    void keyLoan(frmLoanEntry* w, const QString& number, const QString& party, const QString& rate,
                 const QString& amount, const QString& remarks) {
        w->txtVchNo->setFocus();
        w->txtVchNo->setText(number);
        w->txtAccountName->setFocus();
        w->txtAccountName->clear();
        QTest::keyClicks(w->txtAccountName, party);
        QTest::keyClick(w->txtAccountName, Qt::Key_Return);
        w->txtInerestRate->setText(rate);
        w->txtAmount->setText(amount);
        w->cboShortNarration->setEditText(remarks);
        w->cmdSave->click();
        QApplication::processEvents();
    }
};

TEST_F(LoanWindowTest, EntryKeyedAndSaved) {
    frmLoanEntry* w = openEntry();
    EXPECT_EQ(w->lblHeader->text(), "LOAN ENTRY");
    EXPECT_TRUE(focusIn(w->txtDate));
    EXPECT_TRUE(w->fraAccount->isHidden());
    typeDate(w->txtDate, "10.4");
    EXPECT_EQ(w->txtDate->text(), "10-04-2024");
    EXPECT_EQ(w->lblDay->text(), "(Wed)");
    closeDropDown(w, w->cboAccountName1);
    selectCash(w->cboAccountName1, cashName());

    // The number box proposes the next number; the party is picked by typing and Enter.
    w->txtVchNo->setFocus();
    EXPECT_EQ(w->txtVchNo->text(), "1");
    w->txtAccountName->setFocus();
    EXPECT_TRUE(w->fraAccount->isVisible());
    QTest::keyClicks(w->txtAccountName, "rav");
    EXPECT_EQ(w->LvAccountRows->rowCount(), 1);
    QTest::keyClick(w->txtAccountName, Qt::Key_Return);
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAccountID->text(), QString::number(kLoanRavi));
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 0.00 Cr.)");
    EXPECT_TRUE(focusIn(w->txtInerestRate));
    EXPECT_TRUE(w->fraAccount->isHidden());

    w->txtVchNo->setText("12");
    w->txtInerestRate->setText("2");
    w->txtAmount->setText("5,000");
    w->cboShortNarration->setEditText("first loan");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Loan Entry Saved Sucessfully");
    const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher");
    EXPECT_EQ(v["VchNo"].toDouble(), 12);
    EXPECT_EQ(v["TotalAmount"].toDouble(), 5000);
    EXPECT_EQ(v["DiscountRate"].toDouble(), 2);
    EXPECT_EQ(count("Ledger"), 2);

    // Cleared for the next loan on the same day and account; the day's list shows it.
    EXPECT_EQ(w->txtAccountName->text(), "");
    EXPECT_EQ(w->txtAmount->text(), "");
    EXPECT_EQ(w->txtDate->text(), "10-04-2024");
    EXPECT_EQ(w->cboAccountName1->currentText(), cashName());
    EXPECT_EQ(w->cmdSave->text(), kSaveCaption);
    ASSERT_EQ(w->Lv1->model()->rowCount(), 1);
    EXPECT_EQ(w->Lv1->model()->index(0, 4).data().toString(), "5000.00");
    EXPECT_EQ(w->Lv1->model()->index(0, 3).data().toString(), "2");
    EXPECT_EQ(w->txtTotalAmount->text(), "5000.00");

    // The party now owes 5000.
    w->txtAccountName->setFocus();
    QTest::keyClicks(w->txtAccountName, "Ravi Kumar");
    QTest::keyClick(w->txtAccountName, Qt::Key_Return);
    EXPECT_EQ(w->lblBalance->text(), "(Bal : 5000.00 Dr.)");
}

// The number box of either window keeps what is typed: a number with a point, a sign or a letter
// is never turned into another number but refused with the reason at Enter and at Save, the text
// kept to mend. A number is proposed when the window opens and after each save, and an emptied
// box takes the next number at the save.
TEST_F(LoanWindowTest, TheReceiptNumberBoxRefusesWhatIsNoWholeNumber) {
    frmLoanEntry* w = openEntry();
    EXPECT_EQ(w->txtVchNo->text(), "1");
    EXPECT_TRUE(focusIn(w->txtDate));
    for (const char* keys : {"Mahesh", "4a-2.5", "12.5"}) {
        EXPECT_TRUE(receiptNoRefused(w->txtVchNo, keys, *msg)) << keys;
        EXPECT_TRUE(focusIn(w->txtVchNo)) << keys;
    }
    msg->clear();
    keyLoan(w, "12.5", "Ravi Kumar", "2", "5000", "first");
    EXPECT_TRUE(msg->lastText().startsWith("Receipt No.: \"12.5\" is not a receipt number")) << msg->lastText().toStdString();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 0);
    EXPECT_TRUE(focusIn(w->txtVchNo));
    EXPECT_EQ(w->txtVchNo->text(), "12.5");
    keyLoan(w, "", "Ravi Kumar", "2", "5000", "first");
    EXPECT_EQ(msg->lastText(), "Loan Entry Saved Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE TransactionType = 'Loan Entry'").toDouble(), 1.0);
    EXPECT_EQ(w->txtVchNo->text(), "2");

    frmLoanReceipt* r = openReceipt();
    EXPECT_EQ(r->txtVchNo->text(), "1");
    EXPECT_TRUE(receiptNoRefused(r->txtVchNo, "Mahesh 7", *msg));
    EXPECT_TRUE(focusIn(r->txtVchNo));
    r->txtVchNo->clear();
    r->cboAccountName1->setCurrentIndex(r->cboAccountName1->findText(cashName()));
    r->txtAmount->setText("500");
    r->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Loan Receipt Saved Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE TransactionType = 'Loan Receipt'").toDouble(), 1.0);
    EXPECT_EQ(r->txtVchNo->text(), "2");
}

// The loan receipt's number is a whole number within the box's bound: after a receipt stored
// as 12.5 the next number is 13, and a tenth digit or a number with a point is refused at Save.
TEST_F(LoanWindowTest, TheReceiptNumberIsAWholeNumberWithinTheBound) {
    insertRow(db(), "Voucher", {{"VoucherID", 90}, {"TransactionType", "Loan Receipt"}, {"VchNo", 12.5},
                                {"EntryDate", "2024-04-05"}});
    frmLoanReceipt* r = openReceipt();
    EXPECT_EQ(r->txtVchNo->text(), "13");
    r->cboAccountName1->setCurrentIndex(r->cboAccountName1->findText(cashName()));
    r->txtAmount->setText("500");
    for (const char* keys : {"9999999999.99", "1234567890", "12.5"}) {
        EXPECT_TRUE(receiptNoRefused(r->txtVchNo, keys, *msg, r->cmdSave)) << keys;
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher").toInt(), 1) << keys;
    }
}

// Bad input is refused with a message and nothing is written.
TEST_F(LoanWindowTest, EntryRefusesBadInput) {
    frmLoanEntry* w = openEntry();
    typeDate(w->txtDate, "10-04-2024");
    closeDropDown(w, w->cboAccountName1);
    struct Case {
        const char* party;
        const char* rate;
        const char* amount;
        const char* message;
    };
    for (const Case& c : {Case{"Ravi Kumar", "2", "", "Amount can not be zero"},
                          Case{"Ravi Kumar", "2", "0", "Amount can not be zero"},
                          Case{"Ravi Kumar", "2", "1,5", nullptr},
                          Case{"Ravi Kumar", "2", "12A", nullptr},
                          Case{"Ravi Kumar", "two", "100", nullptr},
                          Case{"Nobody", "2", "100", "Account Name: \"Nobody\" is not an account."}}) {
        msg->clear();
        keyLoan(w, "1", c.party, c.rate, c.amount, "x");
        ASSERT_FALSE(msg->records().empty()) << c.amount;
        if (c.message) {
            EXPECT_EQ(msg->lastText(), c.message);
        }
        EXPECT_NE(msg->lastText(), "Loan Entry Saved Sucessfully");
        EXPECT_EQ(count("Voucher"), 0);
    }
    // A name with an apostrophe is found like any other.
    msg->clear();
    keyLoan(w, "1", "O'Brien Traders", "1.5", "100", "it's fine");
    EXPECT_EQ(msg->lastText(), "Loan Entry Saved Sucessfully");
    EXPECT_EQ(scalar(db(), "SELECT PartyID FROM Voucher").toLongLong(), kLoanSupplier);
}

// A loan is given and repaid in amounts above zero: a minus typed into either window is refused
// with the reason at Save, nothing is written and the balances stay as they were.
TEST_F(LoanWindowTest, ANegativeAmountIsRefusedInBothWindows) {
    saveLoanEntry(entryForm("1", 5000));
    const qint64 lines = count("Ledger");
    const QVariant ravi = scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kLoanRavi});
    const QVariant cash = scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kLoanCash});
    struct Case {
        bool receipt;
        const char* amount;
    };
    for (const Case& c : {Case{false, "-5000"}, Case{false, "-5,000.50"}, Case{false, "-0.01"},
                          Case{true, "-1000"}, Case{true, "-0.5"}}) {
        msg->clear();
        QLineEdit* amountBox = nullptr;
        if (c.receipt) {
            frmLoanReceipt* r = openReceipt();
            typeDate(r->txtDate, "10-05-2024");
            r->cboAccountName1->setCurrentIndex(r->cboAccountName1->findText(cashName()));
            r->cboAccountName->setCurrentIndex(r->cboAccountName->findText("Ravi Kumar"));
            r->txtAmount->setText(c.amount);
            r->cmdSave->click();
            QApplication::processEvents();
            amountBox = r->txtAmount;
        } else {
            frmLoanEntry* w = openEntry();
            typeDate(w->txtDate, "10-04-2024");
            closeDropDown(w, w->cboAccountName1);
            keyLoan(w, "7", "Ravi Kumar", "2", c.amount, "x");
            amountBox = w->txtAmount;
        }
        EXPECT_EQ(msg->lastText(), loanNegativeAmountText()) << c.amount;
        EXPECT_EQ(amountBox->text(), c.amount);
        EXPECT_TRUE(focusIn(amountBox)) << c.amount;
        EXPECT_EQ(count("Voucher"), 1) << c.amount;
        EXPECT_EQ(count("Ledger"), lines) << c.amount;
        closeOpenWindows();
    }
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kLoanRavi}), ravi);
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kLoanCash}), cash);
}

TEST_F(LoanWindowTest, UsedNumberRefusedOnEnterInSaveModeOnly) {
    const qint64 id = saveLoanEntry(entryForm("12", 1000));
    frmLoanEntry* w = openEntry();
    w->txtVchNo->setFocus();
    w->txtVchNo->setText("12");
    QTest::keyClick(w->txtVchNo, Qt::Key_Return);
    EXPECT_EQ(msg->lastText(),
              "Reciept No. already exits\r\rParty Name : Ravi Kumar\rDate : 10-04-2024\rAmount : 1000.00");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_TRUE(focusIn(w->txtVchNo));

    // Reopened, its own number passes.
    msg->clear();
    LoadVoucherForUpdate(id);
    EXPECT_EQ(w->cmdSave->text(), kUpdateCaption);
    w->txtVchNo->setFocus();
    QTest::keyClick(w->txtVchNo, Qt::Key_Return);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_TRUE(focusIn(w->txtAccountName));
}

TEST_F(LoanWindowTest, EntryDayListTotalsAndNavigation) {
    frmLoanEntry* w = openEntry();
    w->cmdFirst->click();
    EXPECT_EQ(msg->lastText(), "No Record Found");
    w->cmdLast->click();
    EXPECT_EQ(msg->lastText(), "No Record Found");

    for (const auto& [no, amount, day] : {std::tuple{"1", 1000.0, 3}, std::tuple{"2", 500.5, 3},
                                          std::tuple{"3", 70.0, 5}}) {
        LoanEntryForm f = entryForm(no, amount);
        f.date = QDate(2024, 5, day);
        saveLoanEntry(f);
    }
    closeDropDown(w, w->cboAccountName1);
    selectCash(w->cboAccountName1, cashName());
    w->cmdFirst->click();
    EXPECT_EQ(w->txtDate->text(), "03-05-2024");
    ASSERT_EQ(w->Lv1->model()->rowCount(), 2);
    EXPECT_EQ(w->Lv1->model()->index(0, 4).data().toString(), "1000.00");
    EXPECT_EQ(w->Lv1->model()->index(1, 4).data().toString(), "500.50");
    EXPECT_EQ(w->txtTotalAmount->text(), "1500.50");

    // The next day holds none: nothing moves.
    w->cmdNext->click();
    EXPECT_EQ(w->txtDate->text(), "03-05-2024");
    typeDate(w->txtDate, "04-05-2024");
    EXPECT_EQ(w->txtTotalAmount->text(), "0");
    w->cmdNext->click();
    EXPECT_EQ(w->txtDate->text(), "05-05-2024");
    EXPECT_EQ(w->txtTotalAmount->text(), "70.00");
    w->cmdLast->click();
    EXPECT_EQ(w->txtDate->text(), "05-05-2024");

    // Another account paid nothing that day.
    selectCash(w->cboAccountName1, "State Bank");
    w->cboAccountName1->setFocus();
    QTest::keyClick(keyTarget(w->cboAccountName1), Qt::Key_Return);
    backToWindow(w, w->txtVchNo);
    w->Lv1Load();
    EXPECT_EQ(w->Lv1->model()->rowCount(), 0);
    EXPECT_EQ(w->txtTotalAmount->text(), "0");
}

TEST_F(LoanWindowTest, EntryReopenedReplacedAndDeleted) {
    const qint64 id = saveLoanEntry(entryForm("4", 1000));
    frmLoanEntry* w = openEntry();
    LoadVoucherForUpdate(id);
    EXPECT_EQ(w->cmdSave->text(), kUpdateCaption);
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAmount->text(), "1000");
    EXPECT_EQ(w->txtInerestRate->text(), "2");
    EXPECT_EQ(w->txtDate->text(), "10-04-2024");
    w->txtAmount->setText("1200");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Loan Entry Saved Sucessfully");
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(voucher(id)["TotalAmount"].toDouble(), 1200);
    EXPECT_EQ(w->cmdSave->text(), kSaveCaption);

    // Right after the save nothing is held: Delete with nothing ticked deletes nothing.
    msg->clear();
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Tick the entries to delete in the list, or open a saved entry from it.");
    EXPECT_EQ(count("Voucher"), 1);

    // Reopened and deleted: the question names the kind and the date.
    LoadVoucherForUpdate(id);
    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    ASSERT_GE(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text,
              "Entries : Loan Entry\rDate 10-04-2024\r\rAre you sure to Delete this entry?");
    EXPECT_EQ(msg->records()[0].title, "Confirm Delete");
    EXPECT_EQ(msg->records()[1].text, "Loan Entry Delete Sucessfully");
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
    EXPECT_EQ(w->cmdSave->text(), kSaveCaption);
}

TEST_F(LoanWindowTest, EntryDeletesFromTheList) {
    const qint64 a = saveLoanEntry(entryForm("1", 100));
    saveLoanEntry(entryForm("2", 200));
    const qint64 c = saveLoanEntry(entryForm("3", 300));
    frmLoanEntry* w = openEntry();
    closeDropDown(w, w->cboAccountName1);
    selectCash(w->cboAccountName1, cashName());
    typeDate(w->txtDate, "10-04-2024");
    ASSERT_EQ(w->Lv1->model()->rowCount(), 3);

    // Two ticked; No still reloads the list.
    w->Lv1->model()->setData(w->Lv1->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    w->Lv1->model()->setData(w->Lv1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "You have selected to delete 2 entries of Loan Entry\r\rAre you sure to Delete these "
                               "entries?");
    EXPECT_EQ(w->Lv1->model()->rowCount(), 3);
    w->Lv1->model()->setData(w->Lv1->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    w->Lv1->model()->setData(w->Lv1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Loan Entry Delete Sucessfully");
    EXPECT_EQ(count("Voucher"), 1);
    ASSERT_EQ(w->Lv1->model()->rowCount(), 1);
    EXPECT_FALSE(voucherHeadExists(a));

    // The Delete key on the row of the entry open in the window: the window lets it go.
    LoadVoucherForUpdate(c);
    ASSERT_EQ(w->cmdSave->text(), kUpdateCaption);
    w->Lv1->setCurrentIndex(w->Lv1->model()->index(0, 0));
    msg->clear();
    msg->answer(MsgResult::Yes);
    QTest::keyClick(w->Lv1, Qt::Key_Delete);
    EXPECT_EQ(msg->records()[0].text, "Are you sure to delete this entry\rEntry No.: 3\rName : Ravi Kumar");
    EXPECT_EQ(msg->lastText(), "Entry has been deleted sucessfully");
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(w->cmdSave->text(), kSaveCaption);
    EXPECT_EQ(w->txtAmount->text(), "");
}

TEST_F(LoanWindowTest, ReceiptKeyedSavedAndListed) {
    saveLoanEntry(entryForm("1", 5000));
    frmLoanReceipt* w = openReceipt();
    EXPECT_EQ(w->lblHeader->text(), "LOAN RECEIPT");
    EXPECT_TRUE(w->optLoanAmt->isChecked());
    // Only the parties of a loan entry are offered.
    ASSERT_EQ(w->cboAccountName->count(), 1);
    EXPECT_EQ(w->cboAccountName->currentText(), "Ravi Kumar");
    EXPECT_EQ(w->Lv1->model()->rowCount(), 0);

    typeDate(w->txtDate, "10-05-2024");
    EXPECT_EQ(w->lblDay->text(), "(Fri)");
    EXPECT_EQ(w->txtVchNo->text(), "1");  // proposed as the window opened
    EXPECT_EQ(w->txtTotalAmount->text(), "0");
    w->cboAccountName1->setCurrentIndex(w->cboAccountName1->findText(cashName()));
    w->txtVchNo->setText("7");
    w->txtAmount->setText("500");
    w->optIntAmt->setChecked(true);
    w->cboShortNarration->setEditText("July");
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Loan Receipt Saved Sucessfully");
    const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher WHERE TransactionType = 'Loan Receipt'");
    EXPECT_EQ(v["SubType"].toString(), "Interest");
    EXPECT_EQ(v["UserID1"].toLongLong(), login().CurrentLoginNo);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE SubType = 'Interest' AND OM6 = 'Rect No. 7;July'")
                  .toInt(),
              2);
    // Cleared but for the date, the accounts and the option; the next number proposed.
    EXPECT_EQ(w->txtVchNo->text(), "8");
    EXPECT_EQ(w->txtAmount->text(), "");
    EXPECT_TRUE(w->optIntAmt->isChecked());
    EXPECT_TRUE(focusIn(w->txtDate));
    ASSERT_EQ(w->Lv1->model()->rowCount(), 1);
    EXPECT_EQ(w->Lv1->model()->index(0, 4).data().toString(), "");
    EXPECT_EQ(w->Lv1->model()->index(0, 5).data().toString(), "500.00");

    // Principal and interest on one day: each in its column, the total a plain number.
    saveLoanReceipt(receiptForm("8", 100, false));
    saveLoanReceipt(receiptForm("9", 20.5, true));
    w->Lv1Load();
    ASSERT_EQ(w->Lv1->model()->rowCount(), 3);
    EXPECT_EQ(w->Lv1->model()->index(1, 4).data().toString(), "100.00");
    EXPECT_EQ(w->Lv1->model()->index(1, 5).data().toString(), "");
    EXPECT_EQ(w->txtTotalAmount->text(), "620.5");
}

TEST_F(LoanWindowTest, ReceiptRefusesZeroAndBadAmounts) {
    saveLoanEntry(entryForm("1", 5000));
    frmLoanReceipt* w = openReceipt();
    typeDate(w->txtDate, "10-05-2024");
    for (const char* amount : {"", "0", "1,5", "-", "12A"}) {
        msg->clear();
        w->txtAmount->setText(amount);
        w->cmdSave->click();
        ASSERT_FALSE(msg->records().empty()) << amount;
        EXPECT_NE(msg->lastText(), "Loan Receipt Saved Sucessfully");
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Loan Receipt'").toInt(), 0);
    // Save twice: a second receipt, never a replace of the first.
    w->txtAmount->setText("10");
    w->cmdSave->click();
    w->txtAmount->setText("10");
    w->cmdSave->click();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Loan Receipt'").toInt(), 2);
}

// A click into a list box from another box opens its list and leaves it open once the button
// is let go, in both windows: the box's own opening on entry must not be closed by the release
// of the very click that entered it.
TEST_F(LoanWindowTest, AClickIntoAListBoxLeavesItsListOpen) {
    saveLoanEntry(entryForm("1", 5000));
    frmLoanEntry* e = openEntry();
    typeDate(e->txtDate, "10-04-2024");
    closeDropDown(e, e->cboAccountName1);
    frmLoanReceipt* r = openReceipt();
    typeDate(r->txtDate, "10-05-2024");
    closeDropDown(r, r->cboAccountName1);
    struct Case {
        const char* box;
        QWidget* window;
        QWidget* from;
        QComboBox* combo;
    };
    for (const Case& c : {Case{"entry's Payment Mode", e, e->txtInerestRate, e->cboAccountName1},
                          Case{"receipt's Payment Mode", r, r->txtAmount, r->cboAccountName1},
                          Case{"receipt's Account Name", r, r->txtAmount, r->cboAccountName}}) {
        SCOPED_TRACE(c.box);
        ASSERT_TRUE(showActive(c.window));
        closeDropDown(c.window, c.combo);
        c.from->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(QApplication::activePopupWidget());
        QTest::mousePress(c.combo, Qt::LeftButton, {}, QPoint(10, c.combo->height() / 2));
        QApplication::processEvents();
        QTest::mouseRelease(c.combo, Qt::LeftButton, {}, QPoint(10, c.combo->height() / 2), 5);
        QApplication::processEvents();
        EXPECT_EQ(c.window->focusWidget(), c.combo);
        EXPECT_TRUE(c.combo->view()->isVisible());
        closeDropDown(c.window, c.combo);
    }
}

TEST_F(LoanWindowTest, ReceiptReopenedFromItsListReplacedAndDeleted) {
    saveLoanEntry(entryForm("1", 5000));
    const qint64 id = saveLoanReceipt(receiptForm("12A", 300, true));
    frmLoanReceipt* w = openReceipt();
    typeDate(w->txtDate, "10-05-2024");
    ASSERT_EQ(w->Lv1->model()->rowCount(), 1);
    EXPECT_EQ(w->Lv1->model()->index(0, 1).data().toString(), "12A");
    emit w->Lv1->doubleClicked(w->Lv1->model()->index(0, 0));
    EXPECT_EQ(w->cmdSave->text(), kUpdateCaption);
    EXPECT_TRUE(w->optIntAmt->isChecked());
    EXPECT_EQ(w->txtVchNo->text(), "12");
    EXPECT_EQ(w->txtAmount->text(), "300");

    w->optLoanAmt->setChecked(true);
    w->cmdSave->click();
    EXPECT_EQ(msg->lastText(), "Loan Receipt Saved Sucessfully");
    EXPECT_EQ(voucher(id)["SubType"].toString(), "Loan");
    EXPECT_EQ(voucher(id)["PurchaseBillNo"].toString(), "12");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND SubType = 'Loan'", {id}).toInt(), 2);

    LoadVoucherForUpdate(id);
    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(msg->records()[0].text, "Entries : Loan Receipt\rDate 10-05-2024\r\rAre you sure to Delete this entry?");
    EXPECT_EQ(msg->lastText(), "Loan Receipt Delete Sucessfully");
    EXPECT_FALSE(voucherHeadExists(id));
    EXPECT_EQ(w->cmdSave->text(), kSaveCaption);
    EXPECT_EQ(w->Lv1->model()->rowCount(), 0);
}

// The voucher print carries the entry the window shows, whatever another report left in Printing.
TEST_F(LoanWindowTest, EntryPrintWritesTheShownEntry) {
    {
        PrintingWriter other;
        other.addRow({{"t1", "another report"}});
        other.addRow({{"t1", "another report"}});
        other.commit();
    }
    const qint64 id = saveLoanEntry(entryForm("12", 5000));
    frmLoanEntry* w = openEntry();
    EXPECT_TRUE(w->fraPrint->isHidden());
    w->cmdPrint->click();
    EXPECT_TRUE(w->fraPrint->isVisible());
    // Nothing shown: nothing printed, the old rows stay.
    w->cmdPreview->click();
    EXPECT_EQ(msg->lastText(), "Nothing to print: open a saved loan entry or fill in the party and the amount.");
    EXPECT_EQ(ReadPrintingRows().size(), 2);

    LoadVoucherForUpdate(id);
    msg->clear();
    w->cmdPreview->click();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["t1"].toString(), "Ravi Kumar");
    EXPECT_EQ(rows[0]["t10"].toString(), "12");
    EXPECT_EQ(rows[0]["t13"].toString(), "5000.00");
    EXPECT_EQ(rows[0]["t9"].toString(), "10-04-2024");
    // Esc first hides the print panel, and the window stays.
    pressKey(w->txtDate, Qt::Key_Escape);
    EXPECT_TRUE(w->fraPrint->isHidden());
    EXPECT_TRUE(w->isVisible());
}

// The first date the options choose: the latest date of the window's own kind.
TEST_F(LoanWindowTest, FirstDateIsTheLastOfTheKind) {
    exec(db(), "UPDATE Options SET OT15 = 'Show Last Voucher Date'");
    refreshCompanyOptions();
    LoanEntryForm f = entryForm("1", 100);
    f.date = QDate(2024, 6, 3);
    saveLoanEntry(f);
    saveLoanReceipt(receiptForm("1", 10, false));  // 10-05-2024
    frmLoanEntry* e = openEntry();
    EXPECT_EQ(e->txtDate->text(), "03-06-2024");
    EXPECT_EQ(e->lblDay->text(), "");
    frmLoanReceipt* r = openReceipt();
    EXPECT_EQ(r->txtDate->text(), "10-05-2024");
    EXPECT_EQ(r->Lv1->model()->rowCount(), 0);  // the day's list waits for a date typed
}

// Esc in the middle of an entry asks before anything typed is lost.
TEST_F(LoanWindowTest, EscMidEntryAsksFirst) {
    frmLoanEntry* w = openEntry();
    w->txtAmount->setFocus();
    w->txtAmount->setText("750");
    msg->answer(MsgResult::No);
    pressKey(w->txtAmount, Qt::Key_Escape);
    EXPECT_EQ(msg->lastText(), "Do You Want to Cancel Entry?");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtAmount->text(), "750");
}

}  // namespace
}  // namespace hv::test
