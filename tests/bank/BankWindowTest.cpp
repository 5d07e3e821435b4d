// The bank entry window used as a user uses it: opened from the menu, keyed by keyboard, saved,
// reopened, deleted and printed, with bad input refused and nothing lost.
#include "app/EntryGuard.h"
#include "app/TypedDate.h"
#include "app/Rights.h"
#include "bank/BankFixture.h"
#include "entries/VoucherDispatch.h"
#include "bank/frmBankEntry.h"
#include "entries/VoucherPosting.h"
#include "bank/frmBankReconciliation.h"
#include "bank/BankReco.h"
#include "reports/PrintingTable.h"
#include "support/BalanceLines.h"
#include "support/Clearing.h"
#include "support/KeyPress.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

using namespace hv;
using namespace hv::test;

namespace {

class BankWindowTest : public BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        exec(db(), "UPDATE Options SET OT15 = 'Show Current Date'");
        RegisterBankEntryLoaders();
    }
    void TearDown() override {
        if (win) {
            if (EntryGuard* g = EntryGuard::of(win))
                g->allowNextClose();
            delete win.data();
        }
        clearVoucherLoaders();
        BankFixture::TearDown();
    }

    frmBankEntry* open() {
        win = ShowBankEntry();
        EXPECT_TRUE(showActive(win));
        return win.data();
    }
    // A key as the user presses it: into an open list, else into the focused control.
    void key(Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        pressKey(focus ? focus : win.data(), k);
    }
    void keys(const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(keyTarget(focus ? focus : win.data()), text);
        QApplication::processEvents();
    }
    void choose(QComboBox* box, const QString& text) {
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }
    // Fills an entry of a kind without the keyboard path.
    void fill(const QString& kind, const QString& bank, const QString& party, const QString& amount,
              const QString& expenses = {}) {
        choose(win->cboEntryType, kind);
        win->LoadAllAccount();  // as Enter in the kind box does
        choose(win->cboAccountName1, bank);
        choose(win->cboAccountName, party);
        win->txtAmount->setText(amount);
        win->txtDiscountAmount->setText(expenses);
    }
    QStringList cells(int column) const {
        QStringList out;
        for (int i = 0; i < win->Lv1->model()->rowCount(); ++i)
            out << win->Lv1->model()->index(i, column).data().toString();
        return out;
    }
    // Saves entries of State Bank to Ravi Kumar dated 10-04-2024 and lists the day.
    void saveCheques(const QVector<double>& amounts) {
        for (double a : amounts) {
            BankEntryInput e = entry("Cheque Issued", a);
            e.chequeNo = QString::number(int(a));
            BankPosting::save(e);
        }
        win->dtpDate->setDate(QDate(2024, 4, 10));
        choose(win->cboAccountName1, "State Bank");
        choose(win->cboEntryType, "Cheque Issued");
        win->GetTranType();  // as Enter in the kind box does
        win->Lvwload();
    }

    QPointer<frmBankEntry> win;
};

TEST_F(BankWindowTest, OpensReadyForTheFirstEntry) {
    open();
    EXPECT_EQ(win->windowTitle(), "BANK ENTRY");
    EXPECT_EQ(win->lblHeader->text(), "BANK ENTRY");
    EXPECT_EQ(QApplication::focusWidget(), win->txtDate);
    EXPECT_EQ(win->cboEntryType->currentText(), "Cheque Issued");
    EXPECT_EQ(win->cboEntryType->count(), 7);
    // The banks of groups 12, 28 and 20, the alphabetically first chosen.
    EXPECT_EQ(win->cboAccountName1->currentText(), "HDFC Bank");
    EXPECT_EQ(win->cboAccountName1->count(), 3);
    EXPECT_EQ(win->txtAccountID1->text(), QString::number(kBkHdfc));
    // Ready for the kind it shows: a cheque issued has its cheque fields and no expenses.
    EXPECT_TRUE(win->fraCheque->isVisible());
    EXPECT_FALSE(win->fraExpenses->isVisible());
    EXPECT_EQ(win->lblDay->text(), "");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    EXPECT_FALSE(win->cmdDelete->isEnabled());
    // Today lies outside the company's year: the picker keeps a date inside it, and the box shows it.
    EXPECT_EQ(win->txtDate->text(), formatDate(win->dtpDate->date()));
    EXPECT_GE(win->dtpDate->date(), QDate(2024, 4, 1));
    EXPECT_LE(win->dtpDate->date(), QDate(2025, 3, 31));
}

// The window opens as if its first kind had been chosen: the kind's fields, its party list and
// its kind; a party typed straight away is taken. The party list never offers the bank chosen
// above it, and follows another bank.
TEST_F(BankWindowTest, OpensReadyForTheKindItShowsAndNeverOffersTheBankAsItsParty) {
    open();
    const auto items = [](const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    ASSERT_EQ(win->cboEntryType->currentText(), "Cheque Issued");
    EXPECT_EQ(win->txtTranType->text(), "Chq Issd");
    const bool cheque = win->fraCheque->isVisible(), expenses = win->fraExpenses->isVisible();
    const QStringList parties = items(win->cboAccountName);
    EXPECT_TRUE(parties.contains("Ravi Kumar"));
    EXPECT_TRUE(parties.contains("State Bank"));
    EXPECT_FALSE(parties.contains("HDFC Bank"));  // the bank chosen above
    // What choosing another kind and this one again gives.
    choose(win->cboEntryType, "Deposit Cash Into Bank");
    choose(win->cboEntryType, "Cheque Issued");
    EXPECT_EQ(win->fraCheque->isVisible(), cheque);
    EXPECT_EQ(win->fraExpenses->isVisible(), expenses);
    EXPECT_EQ(items(win->cboAccountName), parties);

    // Another bank: the list gives the first one back and leaves the new one out.
    choose(win->cboAccountName1, "State Bank");
    EXPECT_FALSE(items(win->cboAccountName).contains("State Bank"));
    EXPECT_TRUE(items(win->cboAccountName).contains("HDFC Bank"));

    // In a window just opened, a party typed into its box is taken at once.
    delete win.data();
    open();
    win->cboAccountName->setFocus();
    QApplication::processEvents();
    win->cboAccountName->lineEdit()->selectAll();
    msg->clear();
    keys("Ravi Kumar");
    if (QApplication::activePopupWidget())
        pressKey(win->cboAccountName, Qt::Key_Escape);
    backToWindow(win, win->cboAccountName);
    pressKey(win->cboAccountName, Qt::Key_Return);
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join(" / ").toStdString();
    EXPECT_EQ(win->txtAccountID->text(), QString::number(kBkRavi));
    EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
}

// A cheque received and deposited, keyed by keyboard alone from the date to Save.
TEST_F(BankWindowTest, ChequeReceivedKeyedByKeyboardAlone) {
    open();
    keys("10.4");
    key(Qt::Key_Return);
    EXPECT_EQ(win->txtDate->text(), "10-04-2024");
    EXPECT_EQ(win->lblDay->text(), "(Wed)");
    ASSERT_TRUE(focusIn(win->cboAccountName1));
    keys("S");  // State Bank, found by its first letter
    key(Qt::Key_Return);
    EXPECT_EQ(win->cboAccountName1->currentText(), "State Bank");
    EXPECT_EQ(win->lblBalance1->text(), "(Bal = 1000.00 Dr.)");
    ASSERT_TRUE(focusIn(win->cboEntryType));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(win->cboEntryType->currentText(), "Cheque / Draft / RTGS Received");
    EXPECT_EQ(win->txtTranType->text(), "Chq Recd");
    ASSERT_TRUE(focusIn(win->cboAccountName));
    keys("R");
    key(Qt::Key_Return);
    EXPECT_EQ(win->cboAccountName->currentText(), "Ravi Kumar");
    EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
    EXPECT_EQ(win->lblBalance->text(), "(Bal = 0.00 Cr.)");
    keys("15,000");
    key(Qt::Key_Return);
    EXPECT_TRUE(focusIn(win->txtChequeNo));
    keys("445566");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), win->txtChequeDt);
    keys("5.6");
    key(Qt::Key_Return);
    EXPECT_EQ(win->txtChequeDt->text(), "05-06-2024");
    ASSERT_TRUE(focusIn(win->cboShortNarration));
    keys("Cleared");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), win->cmdSave);
    msg->clear();
    key(Qt::Key_Return);

    EXPECT_EQ(msg->texts(), QStringList{"Chq Recd Entry Saved"});
    const QVariantMap v = firstRow(db(), "SELECT * FROM Voucher");
    EXPECT_EQ(v.value("TransactionType").toString(), "Chq Recd");
    EXPECT_EQ(v.value("EntryDate").toString(), "2024-04-10");
    EXPECT_EQ(v.value("BasicAmount").toDouble(), 15000.0);
    EXPECT_EQ(v.value("ChequeNo").toString(), "445566");
    EXPECT_EQ(v.value("ChequeDate").toString(), "05-06-2024");
    EXPECT_EQ(v.value("LongNarration").toString(), "Cleared");
    EXPECT_EQ(linesOf(v.value("VoucherID").toLongLong()), (QStringList{"3001 D 15000.00", "3010 C 15000.00"}));
    // The balances shown beside the boxes now count the entry just saved.
    EXPECT_EQ(win->lblBalance1->text(), "(Bal = 16000.00 Dr.)");
    EXPECT_EQ(win->lblBalance->text(), "(Bal = 15000.00 Cr.)");
    // Ready for the next: the entry's fields empty, date, bank, kind and party kept, the day listed.
    EXPECT_EQ(QApplication::focusWidget(), win->txtDate);
    EXPECT_EQ(win->txtAmount->text(), "");
    EXPECT_EQ(win->txtChequeNo->currentText(), "");
    EXPECT_EQ(win->txtChequeDt->text(), "");
    EXPECT_EQ(win->cboShortNarration->currentText(), "");
    EXPECT_EQ(win->cboAccountName->currentText(), "Ravi Kumar");
    EXPECT_EQ(cells(frmBankEntry::ColAmount), QStringList{"15000.00"});
    // Another kind lists other parties: the balance shown is the one of the party now chosen.
    win->cboEntryType->setCurrentIndex(win->cboEntryType->findText("Deposit Cash Into Bank"));
    QApplication::processEvents();
    EXPECT_NE(win->cboAccountName->currentText(), "Ravi Kumar");
    EXPECT_NE(win->lblBalance->text(), "(Bal = 15000.00 Cr.)");
}

TEST_F(BankWindowTest, DepositListsCashOnlyAndOtherKindsEveryOtherAccount) {
    open();
    choose(win->cboEntryType, "Deposit Cash Into Bank");
    QStringList names;
    for (int i = 0; i < win->cboAccountName->count(); ++i)
        names << win->cboAccountName->itemText(i);
    EXPECT_EQ(names, QStringList{"Cash"});
    choose(win->cboEntryType, "Bank Expenses");
    EXPECT_GE(win->cboAccountName->findText("State Bank"), 0);
    EXPECT_GE(win->cboAccountName->findText("Ravi Kumar"), 0);
    EXPECT_LT(win->cboAccountName->findText("Cash"), 0);
}

TEST_F(BankWindowTest, APartyBalanceIsClearedWhenTheReloadedListHoldsNoParty) {
    open();
    choose(win->cboEntryType, "Deposit Cash Into Bank");
    win->GetPartyBalance();
    ASSERT_FALSE(win->lblBalance->text().isEmpty());
    const QString bankShown = win->lblBalance1->text();
    exec(db(), "DELETE FROM Account WHERE AccountName = ?", {"Cash"});
    win->LoadAllAccount();
    EXPECT_EQ(win->cboAccountName->count(), 0);
    EXPECT_EQ(win->txtAccountID->text(), "");
    EXPECT_EQ(win->lblBalance->text(), "");
    EXPECT_EQ(win->lblBalance1->text(), bankShown);  // the bank is still chosen
}

// The party box takes a typed name as the account it names, and both balance lines follow the
// account in their box however it got there, always as on the entry's date.
class BankPartyBoxTest : public BankWindowTest {
protected:
    static constexpr qint64 kDinesh = 3020, kSales = 3021;
    void SetUp() override {
        BankWindowTest::SetUp();
        account(kDinesh, "Dinesh Suppliers", 17, "Sundry Creditors", 2500, "C");
        account(kSales, "Sales A/c", 21, "Sales Accounts", 0, "C");
        // Lines before, on and after the entry's day (10-04-2024), in both books.
        line(80, kSales, "Sales A/c", "2024-04-05", "C", 1000, 0);
        line(81, kSales, "Sales A/c", "2024-05-20", "C", 125501.29, 0);
        line(82, kDinesh, "Dinesh Suppliers", "2024-04-08", "D", 400, 1);
        line(83, kDinesh, "Dinesh Suppliers", "2024-04-10", "C", 75.5, 0);
        line(84, kDinesh, "Dinesh Suppliers", "2024-06-01", "D", 1000, 0);
        line(85, kBkState, "State Bank", "2024-07-01", "D", 90, 0);
    }
    void account(qint64 id, const QString& name, int group, const QString& groupName, double opBal, const QString& dc) {
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group},
                                    {"AccountsGroupName", groupName}, {"OpBal", opBal}, {"DC", dc},
                                    {"OpBal1", dc == "D" ? opBal : -opBal}, {"Amount1", 0.0}});
    }
    void line(qint64 voucherId, qint64 accountId, const QString& name, const QString& date, const QString& dc,
              double amount, int book) {
        insertRow(db(), "Ledger", {{"VoucherID", voucherId}, {"AccountID", accountId}, {"AccountName", name},
                                   {"EntryDate", date}, {"DC", dc}, {"Amount", amount},
                                   {"Amount1", dc == "D" ? amount : -amount}, {"ON5", book}});
    }
    QString expectedLine(qint64 accountId, const QDate& asOn) { return ledgerBalanceLine(db(), accountId, asOn); }
    // Chooses a name in a combo's list with the mouse, as the user clicks it in the open list.
    void clickInList(QComboBox* box, const QString& name) {
        if (!box->view()->isVisible())
            box->showPopup();
        QApplication::processEvents();
        QAbstractItemView* list = box->view();
        const QModelIndex item = list->model()->index(box->findText(name), 0);
        ASSERT_TRUE(item.isValid()) << name.toStdString();
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QApplication::processEvents();
        backToWindow(win, box);
    }
};

TEST_F(BankPartyBoxTest, TypedOrClickedTheBoxTakesThatAccountAndTheLinesFollowIt) {
    const QDate day(2024, 4, 10);
    open();
    keys("10.4");
    key(Qt::Key_Return);
    ASSERT_EQ(win->dtpDate->date(), day);
    ASSERT_TRUE(focusIn(win->cboAccountName1));
    keys("S");
    key(Qt::Key_Return);
    ASSERT_EQ(win->cboAccountName1->currentText(), "State Bank");
    EXPECT_EQ(win->lblBalance1->text(), expectedLine(kBkState, day));
    ASSERT_TRUE(focusIn(win->cboEntryType));
    key(Qt::Key_Return);  // Cheque Issued: every account outside cash
    ASSERT_TRUE(focusIn(win->cboAccountName));

    // The keys go into the box as text, whatever the open list finds for them; the whole name
    // typed is that account, with its id and its balance.
    keys("Dinesh Sup");
    EXPECT_EQ(win->cboAccountName->currentText(), "Dinesh Sup");
    keys("pliers");
    key(Qt::Key_Return);
    EXPECT_EQ(win->cboAccountName->currentText(), "Dinesh Suppliers");
    EXPECT_EQ(win->txtAccountID->text(), QString::number(kDinesh));
    EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kDinesh, day));
    EXPECT_EQ(win->lblBalance->text(), "(Bal = 2175.50 Cr.)");

    // Picked with the mouse: the line follows at once, without Enter.
    win->cboAccountName->setFocus();
    clickInList(win->cboAccountName, "Sales A/c");
    EXPECT_EQ(win->cboAccountName->currentText(), "Sales A/c");
    EXPECT_EQ(win->txtAccountID->text(), QString::number(kSales));
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kSales, day));
    EXPECT_EQ(win->lblBalance->text(), "(Bal = 1000.00 Cr.)");
    clickInList(win->cboAccountName, "Dinesh Suppliers");
    EXPECT_EQ(win->txtAccountID->text(), QString::number(kDinesh));
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kDinesh, day));

    // Picked with the keys in the open list, likewise.
    win->cboAccountName->setFocus();
    QApplication::processEvents();
    if (!win->cboAccountName->view()->isVisible())
        win->cboAccountName->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = win->cboAccountName->view();
    list->setCurrentIndex(list->model()->index(win->cboAccountName->findText("Sales A/c"), 0));
    key(Qt::Key_Return);
    backToWindow(win, win->cboAccountName);
    EXPECT_EQ(win->cboAccountName->currentText(), "Sales A/c");
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kSales, day));

    // The bank picked with the mouse: its line follows too.
    clickInList(win->cboAccountName1, "HDFC Bank");
    EXPECT_EQ(win->lblBalance1->text(), expectedLine(kBkHdfc, day));
    clickInList(win->cboAccountName1, "State Bank");
    EXPECT_EQ(win->lblBalance1->text(), expectedLine(kBkState, day));
}

TEST_F(BankPartyBoxTest, APartNameTakesTheFirstListedAndAnUnknownNameIsSaid) {
    const QDate day(2024, 4, 10);
    open();
    win->dtpDate->setDate(day);
    win->cboEntryType->setFocus();
    closeDropDown(win, win->cboEntryType);
    key(Qt::Key_Return);
    ASSERT_TRUE(focusIn(win->cboAccountName));
    closeDropDown(win, win->cboAccountName);

    struct NameCase {
        const char* typed;
        const char* taken;  // empty: no account; the message is shown and the text stays
    };
    const NameCase cases[] = {
        {"sales a/c", "Sales A/c"},           // the whole name, letter case aside
        {"  Dinesh Suppliers ", "Dinesh Suppliers"},
        {"din", "Dinesh Suppliers"},          // the first listed name that begins so
        {"Ravi", "Ravi Kumar"},
        {"Zeta Traders", ""},
        {"Sales Return", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        win->cboAccountName->setFocus();
        closeDropDown(win, win->cboAccountName);
        win->cboAccountName->setEditText(QString());
        keys(c.typed);
        msg->clear();
        key(Qt::Key_Return);
        if (QString(c.taken).isEmpty()) {
            ASSERT_EQ(msg->records().size(), 1u);
            EXPECT_TRUE(msg->lastText().contains(QString(c.typed).trimmed())) << msg->lastText().toStdString();
            EXPECT_EQ(win->cboAccountName->currentText(), c.typed);
            EXPECT_EQ(QApplication::focusWidget(), win->cboAccountName);
            EXPECT_EQ(win->txtAccountID->text(), "");
            EXPECT_EQ(win->lblBalance->text(), "");
        } else {
            EXPECT_TRUE(msg->texts().isEmpty()) << msg->lastText().toStdString();
            EXPECT_EQ(win->cboAccountName->currentText(), c.taken);
            EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
            const qint64 id = win->cboAccountName->currentData().toLongLong();
            EXPECT_EQ(win->txtAccountID->text(), QString::number(id));
            EXPECT_EQ(win->lblBalance->text(), expectedLine(id, day));
        }
    }

    // An unknown name is not saved to some other account: the save says so and writes nothing.
    win->txtAmount->setText("500");
    msg->clear();
    win->cmdSave_Click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("Sales Return"));
    EXPECT_EQ(count("Voucher"), 0);
}

// Esc with a half-typed name closes the window (after the question a begun entry asks) without a
// word about the name: leaving the box because the window goes takes nothing.
TEST_F(BankPartyBoxTest, EscWithAHalfTypedNameClosesWithoutAMessageAboutIt) {
    open();
    win->cboEntryType->setFocus();
    closeDropDown(win, win->cboEntryType);
    key(Qt::Key_Return);
    ASSERT_TRUE(focusIn(win->cboAccountName));
    closeDropDown(win, win->cboAccountName);
    win->cboAccountName->setEditText(QString());
    keys("Zeta Tra");
    msg->clear();
    msg->answer(MsgResult::Yes);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    for (const QString& t : msg->texts())
        EXPECT_FALSE(t.contains("No account in the list")) << t.toStdString();
    EXPECT_TRUE(!win || !win->isVisible());
}

TEST_F(BankPartyBoxTest, AfterTheSaveAndADateChangeTheLinesShowTheBalanceAsOnTheEntryDate) {
    const QDate day(2024, 4, 10);
    open();
    win->dtpDate->setDate(day);
    win->txtDate->setText("10-04-2024");
    fill("Cheque Issued", "State Bank", "Dinesh Suppliers", "500");
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kDinesh, day));
    EXPECT_EQ(win->lblBalance1->text(), expectedLine(kBkState, day));
    msg->clear();
    win->cmdSave_Click();
    ASSERT_EQ(msg->texts(), QStringList{"Chq Issd Entry Saved"});
    // The entry counts; the lines dated after the day do not.
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kDinesh, day));
    EXPECT_EQ(win->lblBalance->text(), "(Bal = 1675.50 Cr.)");
    EXPECT_EQ(win->lblBalance1->text(), expectedLine(kBkState, day));
    EXPECT_EQ(win->lblBalance1->text(), "(Bal = 500.00 Dr.)");
    QApplication::processEvents();  // the notices of the save
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kDinesh, day));

    // Another day: both lines are read again as on that day.
    const QDate later(2024, 7, 1);
    win->dtpDate->setDate(later);
    EXPECT_EQ(win->lblBalance->text(), expectedLine(kDinesh, later));
    EXPECT_EQ(win->lblBalance->text(), "(Bal = 675.50 Cr.)");
    EXPECT_EQ(win->lblBalance1->text(), expectedLine(kBkState, later));
    EXPECT_EQ(win->lblBalance1->text(), "(Bal = 590.00 Dr.)");
}

TEST_F(BankWindowTest, FieldsTotalsAndExpensesFollowTheKind) {
    open();
    fill("Draft Issued", "State Bank", "Ravi Kumar", "1000", "50");
    EXPECT_TRUE(win->fraCheque->isVisible());
    EXPECT_TRUE(win->fraExpenses->isVisible());
    EXPECT_EQ(win->txtPaymentAmount->text(), "1050");
    EXPECT_EQ(win->txtTotalAmount->text(), "1050");
    // The total is the bank's credit: shown, never typed over.
    EXPECT_TRUE(win->txtPaymentAmount->isReadOnly());
    win->txtAmount->clear();
    win->txtDiscountAmount->clear();
    EXPECT_EQ(win->txtPaymentAmount->text(), "0");
    // Expenses of a kind that does not post them are cleared when the kind changes.
    win->txtAmount->setText("1000");
    win->txtDiscountAmount->setText("50");
    choose(win->cboEntryType, "Cheque Issued");
    EXPECT_FALSE(win->fraExpenses->isVisible());
    EXPECT_EQ(win->txtDiscountAmount->text(), "");
    EXPECT_EQ(win->txtTotalAmount->text(), "1000");
    choose(win->cboEntryType, "Online Transfer");
    EXPECT_FALSE(win->fraCheque->isVisible());
    EXPECT_TRUE(win->fraExpenses->isVisible());
    EXPECT_FALSE(win->Lv1->isColumnHidden(frmBankEntry::ColExp));
    choose(win->cboEntryType, "Deposit Cash Into Bank");
    EXPECT_TRUE(win->Lv1->isColumnHidden(frmBankEntry::ColChqNo));
}

TEST_F(BankWindowTest, BadInputIsRefusedAndNothingIsLost) {
    open();
    struct Case {
        const char* kind;
        const char* amount;
        const char* expenses;
        bool refusedAtBox;  // the amount rule's own message
    };
    const Case cases[] = {
        {"Cheque Issued", "1,5", "", true},    {"Cheque Issued", "12A", "", true},
        {"Draft Issued", "100", "5x", true},   {"Cheque Issued", "", "", false},
        {"Cheque Issued", "-100", "", false},  {"Draft Issued", "100", "-5", false},
        {"Cheque Issued", "999999999999", "", true},
    };
    for (const Case& c : cases) {
        fill(c.kind, "State Bank", "Ravi Kumar", c.amount, c.expenses);
        msg->clear();
        win->cmdSave->click();
        ASSERT_EQ(msg->records().size(), 1u) << c.amount;
        if (!c.refusedAtBox && QString(c.amount).isEmpty()) {
            EXPECT_EQ(msg->lastText(), "Enter Amount First");
        }
        EXPECT_EQ(count("Voucher"), 0) << c.amount;
        EXPECT_EQ(win->txtAmount->text(), QString(c.amount)) << c.amount;
        EXPECT_EQ(win->cmdSave->text(), "&Save");
    }
    // A name with an apostrophe is only text.
    fill("Cheque Issued", "State Bank", "Mehta's Traders", "75");
    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{"Chq Issd Entry Saved"});
    EXPECT_EQ(scalar(db(), "SELECT PartyName FROM Voucher").toString(), "Mehta's Traders");
}

TEST_F(BankWindowTest, IssuedChequeNumberIsToldOnlyForANewIssuedCheque) {
    open();
    BankEntryInput e = entry("Cheque Issued", 100);
    e.chequeNo = "654321";
    BankPosting::save(e);
    fill("Cheque Issued", "State Bank", "Ravi Kumar", "200");
    win->txtChequeNo->setEditText("654321");
    win->txtChequeNo->setFocus();
    msg->clear();
    key(Qt::Key_Return);
    EXPECT_EQ(msg->texts(),
              QStringList{"Cheque No. 654321 has been already punched\rParty : Ravi Kumar\rDate : 10-04-2024"});
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_TRUE(focusIn(win->txtChequeNo));
    // Under a draft, or at another bank, nothing is said and the cheque date is next.
    for (const char* kind : {"Draft Issued"}) {
        choose(win->cboEntryType, kind);
        win->txtChequeNo->setEditText("654321");
        win->txtChequeNo->setFocus();
        msg->clear();
        key(Qt::Key_Return);
        EXPECT_TRUE(msg->texts().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), win->txtChequeDt);
    }
}

TEST_F(BankWindowTest, ChequeDateAlwaysTakesTheFinancialYear) {
    open();
    choose(win->cboEntryType, "Cheque Issued");
    struct Case {
        const char* typed;
        const char* shown;
    };
    const auto enterCheque = [this](const char* typed) {
        win->txtChequeDt->setText(typed);
        win->txtChequeDt->setFocus();
        msg->clear();
        key(Qt::Key_Return);
    };
    for (const Case& c : {Case{"5.6", "05-06-2024"}, Case{"15-02", "15-02-2025"}, Case{"1/4", "01-04-2024"}}) {
        enterCheque(c.typed);
        EXPECT_EQ(win->txtChequeDt->text(), QString(c.shown)) << c.typed;
    }
    enterCheque("31-02");
    EXPECT_EQ(msg->texts(), QStringList{"Date not valid!!!"});
    EXPECT_EQ(QApplication::focusWidget(), win->txtChequeDt);
    // A real date of another year is refused with the reason and the year's dates.
    enterCheque("01-01-2020");
    EXPECT_EQ(msg->texts(),
              QStringList{"Date not valid!!!\n\n01-01-2020 lies outside the financial year 01-04-2024 To 31-03-2025."});
    EXPECT_EQ(QApplication::focusWidget(), win->txtChequeDt);
    EXPECT_EQ(win->txtChequeDt->text(), "01-01-2020");
    // Letters never reach the box.
    win->txtChequeDt->clear();
    keys("ab12");
    EXPECT_EQ(win->txtChequeDt->text(), "12");
}

// The picker's first and last day, typed short or whole, are taken like any other day of the year.
TEST_F(BankWindowTest, TheYearsFirstAndLastDayTypedAreTaken) {
    open();
    struct Case {
        const char* typed;
        QDate date;
        const char* shown;
    };
    for (const Case& c : {Case{"1-4", {2024, 4, 1}, "01-04-2024"}, Case{"31-3", {2025, 3, 31}, "31-03-2025"},
                          Case{"01-04-2024", {2024, 4, 1}, "01-04-2024"}, Case{"31.03.2025", {2025, 3, 31}, "31-03-2025"}}) {
        SCOPED_TRACE(c.typed);
        win->dtpDate->setDate(QDate(2024, 10, 15));
        win->cboAccountName1->hidePopup();  // back from the bank box the last date led to
        win->txtDate->setFocus();
        win->txtDate->clear();
        msg->clear();
        QTest::keyClicks(win->txtDate, c.typed);
        QTest::keyClick(win->txtDate, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(msg->texts(), QStringList());
        EXPECT_EQ(win->dtpDate->date(), c.date);
        EXPECT_EQ(win->txtDate->text(), c.shown);
        EXPECT_EQ(win->lblDay->text(), "(Mon)");
        EXPECT_TRUE(focusIn(win->cboAccountName1));
    }
}

TEST_F(BankWindowTest, F1ShowsTheTabSettingsAndAltXChangesNothing) {
    open();
    win->txtAmount->setFocus();
    win->txtAmount->setText("12");
    key(Qt::Key_F1);
    EXPECT_TRUE(win->fraSettings->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), win->chkTab[0]);
    win->txtAmount->setFocus();
    QTest::keyClick(win->txtAmount, Qt::Key_X, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->txtAmount->text(), "12");
}

TEST_F(BankWindowTest, UpAndDownStepTheDateWithinTheYear) {
    open();
    win->dtpDate->setDate(QDate(2025, 3, 31));
    win->txtDate->setFocus();
    key(Qt::Key_Up);
    EXPECT_EQ(win->dtpDate->date(), QDate(2025, 3, 31));
    key(Qt::Key_Down);
    EXPECT_EQ(win->txtDate->text(), "30-03-2025");
    EXPECT_EQ(win->lblDay->text(), "(Sun)");
}

// A day picked with the mouse from the date box's calendar: the list shows that day's entries.
TEST_F(BankWindowTest, TheDayListFollowsADatePickedWithTheMouse) {
    open();
    saveCheques({100, 250});
    ASSERT_EQ(win->Lv1->model()->rowCount(), 2);

    // The calendar drops open from the box's arrow; the 12th is clicked in it.
    ASSERT_TRUE(pickDayWithMouse(win->dtpDate, 12));

    EXPECT_EQ(win->dtpDate->date(), QDate(2024, 4, 12));
    EXPECT_EQ(win->txtDate->text(), "12-04-2024");
    EXPECT_EQ(win->lblDay->text(), "(Fri)");
    EXPECT_EQ(win->Lv1->model()->rowCount(), 0);
    // Back to the day of the entries.
    win->dtpDate->setFocus();
    win->dtpDate->setDate(QDate(2024, 4, 10));
    EXPECT_EQ(win->Lv1->model()->rowCount(), 2);
}

TEST_F(BankWindowTest, ReopenedEntryIsReplacedUnderItsKey) {
    open();
    BankEntryInput e = entry("Cheque / Draft / RTGS Received", 700);
    e.chequeNo = "991";
    e.chequeDateText = "05-06-2024";
    e.chequeDate = QDate(2024, 6, 5);
    e.narration = "first";
    const qint64 id = BankPosting::save(e);
    win->dtpDate->setDate(QDate(2024, 4, 10));
    choose(win->cboAccountName1, "State Bank");
    choose(win->cboEntryType, "Cheque / Draft / RTGS Received");
    win->Lvwload();
    ASSERT_EQ(win->Lv1->model()->rowCount(), 1);
    emit win->Lv1->doubleClicked(win->Lv1->model()->index(0, 1));
    QApplication::processEvents();

    EXPECT_EQ(win->cmdSave->text(), "Updat&e");
    EXPECT_TRUE(win->cmdDelete->isEnabled());
    EXPECT_EQ(win->cboEntryType->currentText(), "Cheque / Draft / RTGS Received");
    EXPECT_EQ(win->cboAccountName->currentText(), "Ravi Kumar");
    EXPECT_EQ(win->txtAmount->text(), "700");
    EXPECT_EQ(win->txtChequeNo->currentText(), "991");
    EXPECT_EQ(win->txtChequeDt->text(), "05-06-2024");
    EXPECT_EQ(win->dtpChequeDt->date(), QDate(2024, 6, 5));
    EXPECT_EQ(QApplication::focusWidget(), win->txtDate);

    win->txtAmount->setText("750");
    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{"Chq Recd Entry Saved"});
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(linesOf(id), (QStringList{"3001 D 750.00", "3010 C 750.00"}));
    EXPECT_EQ(voucherRow(id).value("ChequeDate").toString(), "05-06-2024");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    EXPECT_FALSE(win->cmdDelete->isEnabled());
    // Saving again is a new entry, not a second replace.
    win->txtAmount->setText("10");
    win->cmdSave->click();
    EXPECT_EQ(count("Voucher"), 2);
}

TEST_F(BankWindowTest, AnEntryThatCannotBeReadLeavesTheWindowAsItWas) {
    open();
    fill("Cheque Issued", "State Bank", "Ravi Kumar", "300");
    msg->answer(MsgResult::Yes);  // the typed entry may go
    LoadBankEntryForUpdate(QStringLiteral("4242"));
    EXPECT_EQ(msg->records().back().text,
              "Bank entry 4242 is not stored (it may have been deleted): nothing to open.");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    EXPECT_FALSE(win->cmdDelete->isEnabled());
    EXPECT_EQ(win->txtAmount->text(), "300");
}

TEST_F(BankWindowTest, DeleteAsksAndRemovesTheReopenedEntry) {
    open();
    const qint64 id = BankPosting::save(entry("Cheque Issued", 100));
    saveCheques({});
    ASSERT_EQ(win->Lv1->model()->rowCount(), 1);
    ASSERT_TRUE(win->loadForUpdate(id));
    msg->answer(MsgResult::No);
    win->cmdDelete->click();
    EXPECT_EQ(msg->records().back().text, "Are You To Delete Bank Entry");
    EXPECT_EQ(msg->records().back().title, "Confirm Delete this entry");
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(win->cmdSave->text(), "Updat&e");

    msg->clear();
    msg->answer(MsgResult::Yes);
    win->cmdDelete->click();
    EXPECT_EQ(msg->texts(), (QStringList{"Are You To Delete Bank Entry", "Bank Entry Delete Sucessfully"}));
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
    EXPECT_EQ(win->Lv1->model()->rowCount(), 0);
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    EXPECT_FALSE(win->cmdDelete->isEnabled());
    EXPECT_EQ(win->txtAmount->text(), "");
}

TEST_F(BankWindowTest, WithoutTheRightNothingIsSavedOrDeleted) {
    LoginWithout({{RightsArea::Bank, Right::Add}, {RightsArea::Bank, Right::Delete}});
    open();
    fill("Cheque Issued", "State Bank", "Ravi Kumar", "300");
    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Bank, Right::Add)});
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(win->txtAmount->text(), "300");

    const qint64 id = BankPosting::save(entry("Cheque Issued", 100));
    msg->answer(MsgResult::Yes);
    ASSERT_TRUE(win->loadForUpdate(id));
    msg->clear();
    win->cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Bank, Right::Delete)});
    EXPECT_EQ(count("Voucher"), 1);
}

TEST_F(BankWindowTest, PrintWritesTheTickedRowsAndPreviewWritesThemAgain) {
    open();
    saveCheques({100, 200, 300, 400, 500});
    ASSERT_EQ(win->Lv1->model()->rowCount(), 5);
    win->Lv1->model()->setData(win->Lv1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    win->Lv1->model()->setData(win->Lv1->model()->index(4, 0), Qt::Checked, Qt::CheckStateRole);
    win->cmdPrint_Click();
    EXPECT_TRUE(win->fraPrint->isVisible());
    QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].value("n1").toInt(), 2);
    EXPECT_EQ(got[1].value("n1").toInt(), 5);
    EXPECT_EQ(got[0].value("t17").toString(), "200.00");
    EXPECT_EQ(got[0].value("t15").toString(), "200");
    EXPECT_EQ(got[0].value("t16").toString(), "Ravi Kumar");
    EXPECT_EQ(got[0].value("t21").toString(), "10-04-2024");
    EXPECT_EQ(got[1].value("n5").toDouble(), 500.0);
    EXPECT_EQ(got[1].value("m1").toString(), Amount::fromStored(500).inWords());
    EXPECT_EQ(got[0].value("c1").toString(), firstRow(db(), "SELECT CompanyName FROM Company").value("CompanyName"));

    // Another report since: Preview writes the ticked rows again before it shows the template.
    ClearPrinting();
    win->optCheques->setChecked(true);
    win->cmdPreview_Click();
    EXPECT_EQ(ReadPrintingRows().size(), 2);
    // Esc hides the panel first, a second Esc closes the window.
    win->fraPrint->show();
    win->setFocus();
    win->txtDate->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(win->fraPrint->isVisible());
    EXPECT_TRUE(win->isVisible());
}

TEST_F(BankWindowTest, EscapeMidEntryAsksBeforeTheEntryIsLost) {
    open();
    fill("Cheque Issued", "State Bank", "Ravi Kumar", "300");
    win->txtAmount->setFocus();
    msg->answer(MsgResult::No);
    key(Qt::Key_Escape);
    EXPECT_EQ(msg->lastText(), EntryGuard::questionText());
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->txtAmount->text(), "300");
}

TEST_F(BankWindowTest, TheDispatcherReopensEveryBankKindHere) {
    open();
    for (const BankKind& k : bankKinds()) {
        const qint64 id = BankPosting::save(entry(k.textQ(), 40, k.expenses ? 2 : 0));
        LoadVoucherForUpdate(QString::number(id));
        EXPECT_EQ(win->cboEntryType->currentText(), k.textQ());
        EXPECT_EQ(win->txtVoucherID->text(), QString::number(id));
        EXPECT_EQ(win->cmdSave->text(), "Updat&e");
        msg->clear();
        win->cmdSave->click();  // saved again as loaded: still balanced
        EXPECT_EQ(msg->texts(), QStringList{k.storedQ() + " Entry Saved"});
        EXPECT_TRUE(imbalanceOf(id).isZero()) << k.stored;
    }
    EXPECT_EQ(count("Voucher"), 7);
    EXPECT_TRUE(bookImbalance().isZero());
}

// A bank entry the bank has cleared, reopened and saved again: what the bank cleared unchanged,
// the clearing date stays without a word; a change of its amount, bank, side, cheque number or a
// date after the clearing is told, and the user keeps the date or lets it go.
class ClearedEntryTest : public BankWindowTest {
protected:
    // Cheque Issued of 2,000, no. 456789, from State Bank to Ravi Kumar on 10-06-2024, cleared by
    // the bank on 21-06-2024.
    qint64 clearedCheque() {
        BankEntryInput e = entry("Cheque Issued", 2000);
        e.entryDate = QDate(2024, 6, 10);
        e.chequeNo = "456789";
        e.narration = "Rent";
        const qint64 id = BankPosting::save(e);
        clearBankLines(id, QDate(2024, 6, 21));
        return id;
    }
    // The clearing date of the entry's bank line, whichever bank it is in.
    QString clearedOn(qint64 id) {
        const QVariant v = scalar(db(), "SELECT OD2 FROM Ledger WHERE VoucherID = ? AND AccountID IN (?, ?)",
                                  {id, kBkState, kBkHdfc});
        return v.isNull() ? QStringLiteral("none") : v.toString();
    }
    // The cheque as cleared, and as a save changes it.
    static ClearedLineChange changed(qint64 id, const std::function<void(ClearedLineChange&)>& change) {
        const ClearedLine cheque{"State Bank", "456789", "Chq No. 456789", true, Amount::fromStored(2000)};
        ClearedLineChange c{id, cheque, cheque, QDate(2024, 6, 21), QDate(2024, 6, 10)};
        change(c);
        return c;
    }
    // The reconciliation of State Bank over the year: the amount of issued cheques waiting and the
    // balance as per the bank.
    static QStringList waiting(frmBankReconciliation* r) {
        r->cboAccountName->setCurrentIndex(r->cboAccountName->findText("State Bank"));
        r->dtpFromDate->setDate(QDate(2024, 4, 1));
        r->dtpToDate->setDate(QDate(2025, 3, 31));
        r->cmdOK_Click();
        return {r->txtX3->text(), r->txtX4->text()};
    }
};

// The walk of a clerk: the cheque cleared in the reconciliation, its remarks mended in the bank
// entry, then its amount.
TEST_F(ClearedEntryTest, ARemarkMendedKeepsTheClearingAndAnAmountChangedAsks) {
    open();
    win->dtpDate->setDate(QDate(2024, 6, 10));
    choose(win->cboEntryType, "Cheque Issued");
    win->LoadAllAccount();
    choose(win->cboAccountName1, "State Bank");
    choose(win->cboAccountName, "Ravi Kumar");
    win->txtAmount->setText("2000");
    win->txtChequeNo->setEditText("456789");
    win->cboShortNarration->setEditText("Rnet");
    win->cmdSave->click();
    ASSERT_EQ(msg->texts(), QStringList{"Chq Issd Entry Saved"});
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher").toLongLong();

    // Cleared on 21-06-2024 in the reconciliation: nothing waits, the bank at the books' 1000 - 2000.
    QPointer<frmBankReconciliation> reco = ShowBankReconciliation();
    ASSERT_TRUE(showActive(reco));
    EXPECT_EQ(waiting(reco), (QStringList{"2000.00", "1000.00"}));
    typeRecoClearDate(reco, 0, "21-06-2024");
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    EXPECT_EQ(waiting(reco), (QStringList{"0.00", "-1000.00"}));

    // Reopened from the day list, the remarks mended: saved without a question, still cleared.
    win->activateWindow();
    win->Lvwload();
    ASSERT_EQ(win->Lv1Rows->rowCount(), 1);
    emit win->Lv1->doubleClicked(win->Lv1Rows->index(0, frmBankEntry::ColParty));
    ASSERT_EQ(win->cmdSave->text(), "Updat&e");
    win->cboShortNarration->setEditText("Rent for June");
    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{"Chq Issd Entry Saved"});
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    EXPECT_EQ(scalar(db(), "SELECT LongNarration FROM Voucher WHERE VoucherID = ?", {id}).toString(), "Rent for June");
    EXPECT_EQ(waiting(reco), (QStringList{"0.00", "-1000.00"}));
    EXPECT_EQ(reco->GridRows->cellText(0, BrcClearDt), "21-06-2024");

    // The amount made 2,500: the save asks; No lets the date go and the cheque waits again.
    ASSERT_TRUE(win->loadForUpdate(id));
    win->txtAmount->setText("2500");
    msg->clear();
    msg->answer(MsgResult::No);
    win->cmdSave->click();
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_EQ(msg->records()[0].text,
              VoucherPosting::clearingChangedText(changed(id, [](ClearedLineChange& c) { c.now.amount = Amount::fromStored(2500); })));
    EXPECT_EQ(msg->records()[0].title, "Clearing Date");
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg->records()[1].text, "Chq Issd Entry Saved");
    EXPECT_EQ(clearedOn(id), "none");
    EXPECT_EQ(waiting(reco), (QStringList{"2500.00", "1000.00"}));
    EXPECT_EQ(reco->GridRows->cellText(0, BrcClearDt), "");
    EXPECT_EQ(count("Voucher"), 1);
}

// Each change from a fresh cleared cheque: the date stays without a word while what the bank cleared
// is the same; otherwise the question names the line as cleared and as saved, and its answer
// decides: another cheque in its place (its number mended, or the same number in another bank)
// keeps the date only on a Yes, No being the default. A cheque now dated after its clearing can not
// keep the date: the question says so, Yes saves it waiting again and No saves nothing.
TEST_F(ClearedEntryTest, OnlyAChangeOfWhatTheBankClearedAsks) {
    enum Asks { Nothing, Changed, DatedLater };
    struct Case {
        const char* name;
        std::function<void(frmBankEntry*)> change;
        Asks asks;
        std::function<void(ClearedLineChange&)> asSaved;  // the line as the save writes it
        MsgResult answer;
        const char* cleared;  // the line's clearing date after the save
    };
    const auto none = [](ClearedLineChange&) {};
    const auto mendNumber = [](frmBankEntry* w) { w->txtChequeNo->setEditText("456798"); };
    const auto numberMended = [](ClearedLineChange& c) {
        c.now.cheque = "456798";
        c.otherCheque = true;
    };
    const Case cases[] = {
        {"remarks mended", [](frmBankEntry* w) { w->cboShortNarration->setEditText("Rent, \"June\""); }, Nothing, none,
         MsgResult::Yes, "2024-06-21"},
        {"another party", [this](frmBankEntry* w) { choose(w->cboAccountName, "Mehta's Traders"); }, Nothing, none,
         MsgResult::Yes, "2024-06-21"},
        {"cheque number mended, the clerk says it is the one cleared", mendNumber, Changed, numberMended, MsgResult::Yes,
         "2024-06-21"},
        {"cheque number mended, answered by the default", mendNumber, Changed, numberMended, MsgResult::No, "none"},
        {"a day earlier", [](frmBankEntry* w) { w->dtpDate->setDate(QDate(2024, 6, 9)); }, Nothing, none, MsgResult::Yes,
         "2024-06-21"},
        {"dated on the clearing day", [](frmBankEntry* w) { w->dtpDate->setDate(QDate(2024, 6, 21)); }, Nothing, none,
         MsgResult::Yes, "2024-06-21"},
        {"amount changed, date kept", [](frmBankEntry* w) { w->txtAmount->setText("2500"); }, Changed,
         [](ClearedLineChange& c) { c.now.amount = Amount::fromStored(2500); }, MsgResult::Yes, "2024-06-21"},
        {"amount changed, date dropped", [](frmBankEntry* w) { w->txtAmount->setText("2500"); }, Changed,
         [](ClearedLineChange& c) { c.now.amount = Amount::fromStored(2500); }, MsgResult::No, "none"},
        {"another bank", [this](frmBankEntry* w) { choose(w->cboAccountName1, "HDFC Bank"); }, Changed,
         [](ClearedLineChange& c) {
             c.now.bank = "HDFC Bank";
             c.otherCheque = true;
         },
         MsgResult::No, "none"},
        {"the other side", [this](frmBankEntry* w) { choose(w->cboEntryType, "Cheque / Draft / RTGS Received"); },
         Changed, [](ClearedLineChange& c) { c.now.withdrawal = false; }, MsgResult::Yes, "2024-06-21"},
        {"dated after the clearing, saved waiting", [](frmBankEntry* w) { w->dtpDate->setDate(QDate(2024, 6, 25)); },
         DatedLater, [](ClearedLineChange& c) { c.newDate = QDate(2024, 6, 25); c.datedLater = true; }, MsgResult::Yes,
         "none"},
        {"dated after the clearing, not saved", [](frmBankEntry* w) { w->dtpDate->setDate(QDate(2024, 6, 25)); },
         DatedLater, [](ClearedLineChange& c) { c.newDate = QDate(2024, 6, 25); c.datedLater = true; }, MsgResult::No,
         "2024-06-21"},
        {"dated after the clearing, amount changed, answered keep",
         [](frmBankEntry* w) {
             w->dtpDate->setDate(QDate(2024, 6, 25));
             w->txtAmount->setText("2500");
         },
         DatedLater,
         [](ClearedLineChange& c) {
             c.newDate = QDate(2024, 6, 25);
             c.now.amount = Amount::fromStored(2500);
             c.datedLater = true;
         },
         MsgResult::Yes, "none"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Voucher");
        const qint64 id = clearedCheque();
        const qint64 stamp = VoucherPosting::stampOf(id).stamp;
        ASSERT_TRUE(win->loadForUpdate(id));
        c.change(win);
        msg->clear();
        msg->answer(c.answer);
        win->cmdSave->click();
        const bool saved = c.asks != DatedLater || c.answer == MsgResult::Yes;
        QStringList told;
        const ClearedLineChange line = changed(id, c.asSaved);
        if (c.asks == Changed)
            told << VoucherPosting::clearingChangedText(line);
        if (c.asks == DatedLater)
            told << VoucherPosting::clearingDatedLaterText(line);
        if (saved)
            told << QString(c.name == QString("the other side") ? "Chq Recd" : "Chq Issd") + " Entry Saved";
        else
            told << VoucherPosting::clearingNotSavedText();
        EXPECT_EQ(msg->texts(), told);
        if (c.asks != Nothing) {
            EXPECT_EQ(msg->records()[0].buttons,
                      c.asks == DatedLater || line.otherCheque ? MsgButtons::YesNoDefaultNo : MsgButtons::YesNo);
        }
        EXPECT_EQ(clearedOn(id), c.cleared);
        EXPECT_EQ(count("Voucher"), 1);
        EXPECT_EQ(VoucherPosting::stampOf(id).stamp != stamp, saved);
        EXPECT_EQ(win->cmdSave->text(), saved ? "&Save" : "Updat&e");
    }
}

// The writer decides for every kind the same way: a journal moving the bank's amount keeps its
// date only when told so, and a caller may decide without a question.
TEST_F(ClearedEntryTest, TheWriterKeepsOrDropsAsTheRowsSay) {
    const qint64 id = clearedCheque();
    const auto rowsOf = [&](double amount) {
        PostingRows rows;
        rows.head.voucherId = id;
        rows.head.loaded = VoucherPosting::stampOf(id);
        rows.head.transactionType = "Chq Issd";
        rows.head.entryDate = QDate(2024, 6, 10);
        rows.lines = {VoucherLine{}, VoucherLine{}};
        rows.lines[0].accountId = kBkState;
        rows.lines[0].accountName = "State Bank";
        rows.lines[0].amount = Amount::fromStored(amount);
        rows.lines[0].debit = false;
        rows.lines[1].accountId = kBkRavi;
        rows.lines[1].accountName = "Ravi Kumar";
        rows.lines[1].amount = Amount::fromStored(amount);
        rows.lines[1].debit = true;
        // As the bank entry builds them: each line continues the stored line of its role.
        rows.lines[0].role = "bank";
        rows.lines[1].role = "party";
        return rows;
    };
    // The lines written in another order: the same cheque.
    PostingRows same = rowsOf(2000);
    std::swap(same.lines[0], same.lines[1]);
    VoucherPosting::post(same);
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    PostingRows kept = rowsOf(2500);
    kept.clearingChange = ClearingChange::Keep;
    VoucherPosting::post(kept);
    EXPECT_EQ(clearedOn(id), "2024-06-21");
    PostingRows dropped = rowsOf(2600);
    dropped.clearingChange = ClearingChange::Drop;
    VoucherPosting::post(dropped);
    EXPECT_EQ(clearedOn(id), "none");
    // An entry never cleared is never asked about.
    VoucherPosting::post(rowsOf(2700));
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(clearedOn(id), "none");
}

}  // namespace
