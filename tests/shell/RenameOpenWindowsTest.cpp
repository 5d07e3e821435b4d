// An account renamed in the account window while entry windows that list accounts are open: each
// window reads its lists again, the account picked shows its new name and stays picked by its key,
// and the entry is saved under the new name without being picked again.
#include "app/EntryGuard.h"
#include "app/LoginState.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "bank/BankEntry.h"
#include "bank/frmBankEntry.h"
#include "cases/frmCase.h"
#include "cases/frmOldCase.h"
#include "draws/DrawsFixture.h"
#include "draws/frmDrawReceipt.h"
#include "draws/frmWinnerEntry.h"
#include "entries/VoucherPosting.h"
#include "entries/frmAutoExpVoucher.h"
#include "entries/frmPayment.h"
#include "entries/frmQuickPayment.h"
#include "interest/frmSimpleInterest.h"
#include "loans/LoanPosting.h"
#include "loans/frmLoanEntry.h"
#include "loans/frmLoanReceipt.h"
#include "masters/AccountLoader.h"
#include "masters/frmAccounts.h"
#include "plans/frmFixedPlan.h"
#include "plans/frmPlanMaster.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace hv::test {
namespace {

// The keys are fixed and given on insert, so the checks can tell an account by its key after its
// name has changed.
constexpr qint64 kMohan = 3101, kGopal = 3102, kRent = 3103;

// The accounts renamed: their keys, names and new names.
struct Renamed {
    qint64 id;
    const char* from;
    const char* to;
};
// Each new name begins with the old one, so a list has to be searched for the whole name: looking
// for a part would find Mohan Traders in Mohan Traders Co.
constexpr Renamed kMohanTraders{kMohan, "Mohan Traders", "Mohan Traders Co"};
constexpr Renamed kGopalDas{kGopal, "Gopal Das", "Gopal Das Sr"};
constexpr Renamed kOfficeRent{kRent, "Office Rent", "Office Rent Paid"};

// One window that lists accounts: how it is opened, how the party is picked in it, the box that
// shows the party, what else the user keys, and the text its save shows (none: not saved here).
struct OpenWindow {
    const char* name;
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> pick;  // picks the account renamed
    // Joins what has to survive the rename with a bar, for some windows the account's key or the
    // draw as well; only the name in it may change.
    std::function<QString(QWidget*)> shown;
    std::function<bool(QWidget*, const QString&)> lists;  // whether the window's list offers a name
    // Left empty where the window's entry is not saved; the loop then skips the save and its
    // checks.
    std::function<void(QWidget*)> save;
    // An empty text asks only for a message that contains Saved; any other has to match a whole
    // message.
    const char* saved;
    // Mohan unless an entry names another: the loan receipt takes Gopal, who has the loan, and the
    // expense series the rent account.
    Renamed account = kMohanTraders;
};

class RenameOpenWindowsTest : public DrawsFixture {
protected:
    void SetUp() override {
        DrawsFixture::SetUp();
        for (const auto& [id, name] : {std::pair{kMohan, "Mohan Traders"}, std::pair{kGopal, "Gopal Das"}})
            insertRow(db(), "Account",
                      {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", 16},
                       {"AccountsGroupName", "Sundry Debtors"}, {"UnderGroupID", 0}, {"UnderGroupName", "N.A."},
                       {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
        insertRow(db(), "Account",
                  {{"AccountID", kRent}, {"AccountName", "Office Rent"}, {"AccountsGroupID", 25},
                   {"AccountsGroupName", "Indirect Expenses"}, {"UnderGroupID", 9}, {"UnderGroupName", "Profit & Loss"},
                   {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
        // The draw windows are tried with Mohan, so he gets a membership; the day list test
        // spreads a receipt over his draws.
        addMembership(kMohan, 7, 100);
        // Gopal Das has a running loan, so that the loan receipt offers him.
        LoanEntryForm loan;
        // This loan of 10 April 2024, paid out of Cash, is also the single row the day list test
        // expects in the loan entry window. The party goes in by key alone, its name left empty.
        loan.vchNoText = "1";
        loan.date = QDate(2024, 4, 10);
        loan.cash = AccountPick{kDrCash, QString()};
        loan.party = AccountPick{kGopal, QString()};
        loan.rate = 2;
        loan.amount = Amount::fromStored(5000);
        saveLoanEntry(loan);
    }
    void TearDown() override {
        // The windows go first, while the data they were opened on is still there.
        closeOpenWindows();
        DrawsFixture::TearDown();
    }
    // Renames the account in the account window, as the user does, and lets the notices arrive.
    void rename(qint64 id, const QString& to) {
        // The window may be deleted once it has saved, so it is held in a QPointer and looked at
        // again before it is closed.
        QPointer<frmAccounts> a = LoadAccountForUpdate(QStringLiteral("AddressBook"), id, QString());
        ASSERT_FALSE(a.isNull());
        a->txtAccountName->setText(to);
        a->cmdAdd->click();
        if (a) {
            // Lets the close through without a question, should the guard still count the window
            // as holding an entry.
            if (EntryGuard* g = EntryGuard::of(a))
                g->allowNextClose();
            a->close();
        }
        // One pass may post further events, such as a window reading its lists again, so a few are
        // run before the windows are looked at.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {id}).toString(), to);
    }
    // Picks by the whole text. A missing text ends here, as index -1 would clear the box instead
    // of picking. The box signals a change only when the index differs from the current one.
    static void choose(QComboBox* box, const QString& text) {
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }
    // Types as a user does: the box gets the focus and the events it sets off, the old text is
    // selected so that the keys replace it, and Return confirms the pick.
    static void typeAndEnter(QLineEdit* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    static bool comboLists(QComboBox* box, const QString& name) { return box->findText(name) >= 0; }
    // Goes over the top rows only and compares the whole text of one column; the account lists
    // here carry the name in column 1.
    static bool treeLists(QTreeView* list, int column, const QString& name) {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, column).data().toString() == name)
                return true;
        return false;
    }

    // The functions capture nothing and work on the widget handed to them, so an entry can be run
    // on its own. Each casts to the class its open function made without a check, so the two have
    // to be kept alike.
    static std::vector<OpenWindow> windows() {
        return {
            {"bank entry",
             [] { return static_cast<QWidget*>(ShowBankEntry()); },
             [](QWidget* w) {
                 auto* b = static_cast<frmBankEntry*>(w);
                 b->dtpDate->setDate(QDate(2024, 6, 5));
                 // The entry type comes before LoadAllAccount(), and the picks come after it, as
                 // choose() fails on a name the list does not hold yet.
                 choose(b->cboEntryType, "Cheque Issued");
                 b->LoadAllAccount();
                 choose(b->cboAccountName1, "State Bank");
                 choose(b->cboAccountName, "Mohan Traders");
                 b->txtAmount->setText("1500");
             },
             [](QWidget* w) { return static_cast<frmBankEntry*>(w)->cboAccountName->currentText(); },
             [](QWidget* w, const QString& n) { return comboLists(static_cast<frmBankEntry*>(w)->cboAccountName, n); },
             [](QWidget* w) { static_cast<frmBankEntry*>(w)->cmdSave->click(); },
             "Chq Issd Entry Saved"},
            {"loan receipt",
             [] { return static_cast<QWidget*>(showWindow<frmLoanReceipt>("frmLoanReceipt")); },
             [](QWidget* w) {
                 auto* r = static_cast<frmLoanReceipt*>(w);
                 choose(r->cboAccountName, "Gopal Das");
                 choose(r->cboAccountName1, "Cash");
                 r->txtVchNo->setText("7");
                 r->txtAmount->setText("500");
             },
             [](QWidget* w) { return static_cast<frmLoanReceipt*>(w)->cboAccountName->currentText(); },
             [](QWidget* w, const QString& n) { return comboLists(static_cast<frmLoanReceipt*>(w)->cboAccountName, n); },
             [](QWidget* w) { static_cast<frmLoanReceipt*>(w)->cmdSave->click(); },
             "Loan Receipt Saved Sucessfully", kGopalDas},
            {"loan entry",
             [] { return static_cast<QWidget*>(showWindow<frmLoanEntry>("frmLoanEntry")); },
             [](QWidget* w) {
                 auto* e = static_cast<frmLoanEntry*>(w);
                 choose(e->cboAccountName1, "Cash");
                 typeAndEnter(e->txtAccountName, "Mohan Traders");
                 e->txtVchNo->setText("2");
                 e->txtInerestRate->setText("2");
                 e->txtAmount->setText("800");
             },
             [](QWidget* w) { return static_cast<frmLoanEntry*>(w)->txtAccountName->text(); },
             [](QWidget* w, const QString& n) {
                 auto* e = static_cast<frmLoanEntry*>(w);
                 e->txtAccountName->setFocus();
                 QApplication::processEvents();
                 return treeLists(e->LvAccount, 1, n);
             },
             [](QWidget* w) { static_cast<frmLoanEntry*>(w)->cmdSave->click(); },
             "Loan Entry Saved Sucessfully"},
            {"journal",
             [] { return static_cast<QWidget*>(ShowPaymentWindow("Journal")); },
             [](QWidget* w) {
                 // A balanced journal, 250 debit against 250 credit, with the account list loaded
                 // anew for each side before its line is added.
                 auto* j = static_cast<frmPayment*>(w);
                 j->cboDC->setCurrentText("D");
                 j->cboLoadAccount();
                 j->cboAccountName->setEditText("Mohan Traders");
                 j->txtAmount->setText("250");
                 ASSERT_TRUE(j->Add());
                 j->cboDC->setCurrentText("C");
                 j->cboLoadAccount();
                 j->cboAccountName->setEditText("Cash");
                 j->txtAmount->setText("250");
                 ASSERT_TRUE(j->Add());
                 // The name goes back into the box after both lines are in, so the rename is seen
                 // in a listed line and in the entry box at once.
                 j->cboAccountName->setEditText("Mohan Traders");
             },
             [](QWidget* w) {
                 auto* j = static_cast<frmPayment*>(w);
                 // Gives Mohan Traders|Mohan Traders before the rename; both halves have to end in
                 // the new name.
                 return j->Lvw1->model()->index(0, 2).data().toString() + "|" + j->cboAccountName->currentText();
             },
             [](QWidget* w, const QString& n) {
                 auto* j = static_cast<frmPayment*>(w);
                 // The pick left the side at C, so D is set and its accounts loaded before the
                 // list is searched.
                 j->cboDC->setCurrentText("D");
                 j->cboLoadAccount();
                 return comboLists(j->cboAccountName, n);
             },
             [](QWidget* w) { static_cast<frmPayment*>(w)->cmdSave->click(); },
             ""},
            {"quick receipt",
             [] { return static_cast<QWidget*>(ShowQuickEntry("Quick Receipt")); },
             [](QWidget* w) {
                 auto* q = static_cast<frmQuickPayment*>(w);
                 choose(q->cboAccountName1, "Cash");
                 pressKey(q->cboAccountName1, Qt::Key_Return);
                 q->txtVchNo->setText("11");
                 typeAndEnter(q->txtAccountName, "Mohan Traders");
                 q->txtAmount->setText("300");
             },
             [](QWidget* w) { return static_cast<frmQuickPayment*>(w)->txtAccountName->text(); },
             [](QWidget* w, const QString& n) {
                 auto* q = static_cast<frmQuickPayment*>(w);
                 q->txtAccountName->setFocus();
                 QApplication::processEvents();
                 q->LvLoadAccount();
                 return treeLists(q->LvAccount, 1, n);
             },
             [](QWidget* w) { static_cast<frmQuickPayment*>(w)->cmdSave->click(); },
             ""},
            {"draw receipt",
             [] { return static_cast<QWidget*>(showWindow<frmDrawReceipt>("frmDrawReceipt")); },
             [](QWidget* w) {
                 auto* d = static_cast<frmDrawReceipt*>(w);
                 // 5.6 is taken as 5 June; the day list test finds its receipt of 5 June 2024 by
                 // the same text. Date and cash account are each confirmed before the next box is
                 // filled.
                 d->txtDate->setText("5.6");
                 d->confirmTypedDate();
                 d->cboAccountName1->setCurrentText("Cash");
                 d->confirmCashAccount();
                 d->txtVchNo->setText("21");
                 typeAndEnter(d->txtAccountName, "Mohan Traders");
                 d->txtAmount->setText("100");
                 d->confirmAmount();
             },
             [](QWidget* w) { return static_cast<frmDrawReceipt*>(w)->txtAccountName->text(); },
             [](QWidget* w, const QString& n) {
                 auto* d = static_cast<frmDrawReceipt*>(w);
                 d->LvLoadAccount();
                 return treeLists(d->LvAccount, 1, n);
             },
             [](QWidget* w) { static_cast<frmDrawReceipt*>(w)->cmdSave->click(); },
             "Draw Receipt Saved Sucessfully"},
            {"winner entry",
             [] { return static_cast<QWidget*>(showWindow<frmWinnerEntry>("frmWinnerEntry")); },
             [](QWidget* w) { choose(static_cast<frmWinnerEntry*>(w)->cboAccountName, "Mohan Traders"); },
             [](QWidget* w) {
                 auto* e = static_cast<frmWinnerEntry*>(w);
                 // The draw number is joined on, so a reload that dropped or changed it would show
                 // as well.
                 return e->cboAccountName->currentText() + "|" + e->cboDrawNo->currentText();
             },
             [](QWidget* w, const QString& n) { return comboLists(static_cast<frmWinnerEntry*>(w)->cboAccountName, n); },
             {}, nullptr},
            {"fixed plan",
             [] { return static_cast<QWidget*>(showWindow<frmFixedPlan>("frmFixedPlan")); },
             [](QWidget* w) { choose(static_cast<frmFixedPlan*>(w)->cboAccountName, "Mohan Traders"); },
             [](QWidget* w) {
                 auto* p = static_cast<frmFixedPlan*>(w);
                 // The data of the picked item is joined on; the rename may change the text in
                 // front of it but not the data.
                 return p->cboAccountName->currentText() + "|" + p->cboAccountName->currentData().toString();
             },
             [](QWidget* w, const QString& n) { return comboLists(static_cast<frmFixedPlan*>(w)->cboAccountName, n); },
             {}, nullptr},
            {"expense series",
             [] { return static_cast<QWidget*>(showWindow<frmAutoExpVoucher>("frmAutoExpVoucher")); },
             [](QWidget* w) { choose(static_cast<frmAutoExpVoucher*>(w)->cboAccountName, "Office Rent"); },
             [](QWidget* w) {
                 auto* e = static_cast<frmAutoExpVoucher*>(w);
                 return e->cboAccountName->currentText() + "|" + e->cboAccountName->currentData().toString();
             },
             [](QWidget* w, const QString& n) { return comboLists(static_cast<frmAutoExpVoucher*>(w)->cboAccountName, n); },
             {}, nullptr, kOfficeRent},
            {"new case",
             [] { return static_cast<QWidget*>(showFittedWindow<frmCase>("frmCase")); },
             [](QWidget* w) {
                 auto* c = static_cast<frmCase*>(w);
                 c->txtAccount->setText("Mohan Traders");
                 // Turns the typed name into a picked account; customerKey() below has to give the
                 // same key after the rename.
                 c->GetPickAccName();
             },
             [](QWidget* w) {
                 auto* c = static_cast<frmCase*>(w);
                 return c->txtAccount->text() + "|" + QString::number(c->customerKey());
             },
             [](QWidget* w, const QString& n) {
                 auto* c = static_cast<frmCase*>(w);
                 c->LvLoadAccount();
                 return treeLists(c->LvAccount, 1, n);
             },
             {}, nullptr},
        };
    }
};

TEST_F(RenameOpenWindowsTest, EveryOpenWindowShowsTheNewNameAndSavesUnderIt) {
    for (const OpenWindow& c : windows()) {
        SCOPED_TRACE(c.name);
        const QString from = c.account.from;
        const QString to = c.account.to;
        const qint64 id = c.account.id;
        // A QPointer turns null if the window is deleted during the rename, which the check after
        // rename() catches.
        QPointer<QWidget> w = c.open();
        ASSERT_TRUE(showActive(w));
        c.pick(w);
        const QString before = c.shown(w);
        // Without the old name in the text the replacement below would change nothing, and a
        // window that ignored the rename would pass.
        ASSERT_TRUE(before.contains(from)) << before.toStdString();

        rename(id, to);
        ASSERT_TRUE(w);
        // Every occurrence is replaced: the new case window's Mohan Traders|3101 becomes Mohan
        // Traders Co|3101, the key untouched.
        QString after = before;
        after.replace(from, to);
        EXPECT_EQ(c.shown(w), after);
        if (c.save) {
            // The highest key before the save, 0 in an empty table, so that only vouchers stored
            // after this point are counted.
            const qint64 newest = scalar(db(), "SELECT IFNULL(MAX(VoucherID), 0) FROM Voucher").toLongLong();
            // Drops the messages of the rename, which could hold a Saved of the account window.
            msg->clear();
            c.save(w);
            if (QString(c.saved).isEmpty())
                EXPECT_TRUE(msg->texts().join('|').contains("Saved")) << msg->texts().join('|').toStdString();
            else
                EXPECT_TRUE(msg->texts().contains(c.saved)) << msg->texts().join('|').toStdString();
            // A new voucher, its line of the account under the new name.
            EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID > ? AND AccountID = ? AND AccountName = ?",
                             {newest, id, to})
                          .toInt(),
                      1);
        }
        // Asked last, as some of these calls move the focus or load the list again and could
        // disturb an entry not yet saved.
        EXPECT_TRUE(c.lists(w, to));
        EXPECT_FALSE(c.lists(w, from));
        rename(id, from);  // back for the next window
        if (EntryGuard* g = EntryGuard::of(w))
            g->allowNextClose();
        w->close();
        // Sends the deletions still waiting, so the closed window does not linger while the next
        // one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A name half typed stays as typed, and an account renamed while another is picked changes nothing
// of the pick.
TEST_F(RenameOpenWindowsTest, WhatIsTypedStaysAndOtherPicksAreKept) {
    frmBankEntry* b = ShowBankEntry();
    ASSERT_TRUE(showActive(b));
    choose(b->cboEntryType, "Cheque Issued");
    b->LoadAllAccount();
    choose(b->cboAccountName1, "State Bank");
    // The start of a name, not a pick: it matches no account as a whole.
    b->cboAccountName->setEditText("Moh");
    frmLoanReceipt* r = showWindow<frmLoanReceipt>("frmLoanReceipt");
    ASSERT_TRUE(showActive(r));
    choose(r->cboAccountName, "Gopal Das");
    rename(kMohan, "Mohan Traders Co");
    EXPECT_EQ(b->cboAccountName->currentText(), "Moh");
    EXPECT_EQ(b->cboAccountName1->currentText(), "State Bank");
    EXPECT_GE(b->cboAccountName->findText("Mohan Traders Co"), 0);
    EXPECT_EQ(r->cboAccountName->currentText(), "Gopal Das");
    // The key kept beside the box is checked too, as the text alone would not show a lost pick.
    EXPECT_EQ(r->txtAccountID->text(), QString::number(kGopal));
    // The bank itself renamed: still the bank chosen.
    rename(kDrBank, "State Bank of India");
    EXPECT_EQ(b->cboAccountName1->currentText(), "State Bank of India");
    EXPECT_EQ(b->txtAccountID1->text(), QString::number(kDrBank));
    // Nothing the user typed was lost, so nothing is asked on closing the loan receipt.
    msg->clear();
    r->close();
    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
}

// The day lists of the windows name the parties of the day's entries as the renamed vouchers do.
TEST_F(RenameOpenWindowsTest, DayListsNameTheRenamedParty) {
    // The entries are stored before any window opens, so the lists have them from the first load.
    BankEntryInput e;
    e.kindText = "Cheque Issued";
    e.entryDate = QDate(2024, 6, 5);
    e.bank = AccountPick{kDrBank, "State Bank"};
    e.party = AccountPick{kMohan, "Mohan Traders"};
    e.amount = Amount::fromStored(900);
    BankPosting::save(e);
    DrawReceiptInput d;
    d.date = QDate(2024, 6, 5);
    d.vchNoText = "5";
    d.memberName = "Mohan Traders";
    d.cashName = "Cash";
    d.amount = Amount::fromStored(100);
    // The 100 is shared out over Mohan's active draws; spreadMemberId and spreadFor record the
    // member and amount the shares were worked out for, and agree with memberName and amount.
    d.shares = activeDrawsOf(kMohan);
    spreadEqually(d.shares, d.amount);
    d.spreadMemberId = kMohan;
    d.spreadFor = d.amount;
    saveDrawReceipt(d);

    frmBankEntry* b = ShowBankEntry();
    ASSERT_TRUE(showActive(b));
    // Date, bank and type have to be those of the entry stored above before Lvwload() fills the
    // list, or its row would not be in it.
    b->dtpDate->setDate(QDate(2024, 6, 5));
    choose(b->cboAccountName1, "State Bank");
    choose(b->cboEntryType, "Cheque Issued");
    b->GetTranType();
    b->Lvwload();
    // Row 0 is read after the renames, so it is made sure of here.
    ASSERT_EQ(b->Lv1Rows->rowCount(), 1);
    frmLoanReceipt* r = showWindow<frmLoanReceipt>("frmLoanReceipt");
    ASSERT_TRUE(showActive(r));
    frmLoanEntry* l = showWindow<frmLoanEntry>("frmLoanEntry");
    ASSERT_TRUE(showActive(l));
    l->dtpDate->setDate(QDate(2024, 4, 10));
    choose(l->cboAccountName1, "Cash");
    l->Lv1Load();
    ASSERT_EQ(l->Lv1Rows->rowCount(), 1);
    frmDrawReceipt* dr = showWindow<frmDrawReceipt>("frmDrawReceipt");
    ASSERT_TRUE(showActive(dr));
    dr->txtDate->setText("5.6");
    dr->confirmTypedDate();
    dr->cboAccountName1->setCurrentText("Cash");
    dr->confirmCashAccount();
    ASSERT_EQ(dr->Lv1Rows->rowCount(), 1);

    // No list is loaded again by the test from here on: the new names have to arrive through the
    // renames alone.
    rename(kMohan, "Mohan Traders Co");
    rename(kGopal, "Gopal Das Sr");
    EXPECT_EQ(b->Lv1Rows->cellText(0, frmBankEntry::ColParty), "Mohan Traders Co");
    EXPECT_EQ(l->Lv1Rows->cellText(0, 2), "Gopal Das Sr");
    EXPECT_EQ(dr->Lv1Rows->cellText(0, 2), "Mohan Traders Co");
}

// A journal reopened and not touched: the rename shows in its lines, nothing is asked on closing,
// and its update is stored under the new name.
TEST_F(RenameOpenWindowsTest, AReopenedJournalTakesTheNewNameAsNoChangeOfItsOwn) {
    VoucherHead h;
    h.transactionType = QStringLiteral("Journal");
    h.vchNo = 1;
    h.entryDate = QDate(2024, 6, 5);
    VoucherLine party;
    party.accountId = kMohan;
    party.accountName = QStringLiteral("Mohan Traders");
    party.amount = Amount::fromStored(400);
    VoucherLine cash = party;
    // Copied for the amount, 400, then turned to the credit side, so the voucher balances.
    cash.accountId = kDrCash;
    cash.accountName = QStringLiteral("Cash");
    cash.debit = false;
    const qint64 id = VoucherPosting::save(h, {party, cash});
    frmPayment* j = ShowPaymentWindow("Journal");
    ASSERT_TRUE(showActive(j));
    ASSERT_TRUE(j->loadVoucher(id));
    j->cboAccountName->setEditText("Mohan Traders");
    // Events are run before the label is read, so that the balance of the named account is there
    // to compare.
    QApplication::processEvents();
    ASSERT_FALSE(j->lblBalance->text().isEmpty());
    const QString balance = j->lblBalance->text();
    rename(kMohan, "Mohan Traders Co");
    EXPECT_EQ(j->Lvw1->model()->index(0, 2).data().toString(), "Mohan Traders Co");
    // The balance beside the box still shows, of the account the box names under its new name.
    EXPECT_EQ(j->cboAccountName->currentText(), "Mohan Traders Co");
    EXPECT_EQ(j->lblBalance->text(), balance);
    // Neither the name put in the box nor the rename may count as an edit.
    ASSERT_FALSE(EntryGuard::of(j)->holdsEntry());
    // Taken before the save, to show that the voucher was written again and not left as it was.
    const qint64 stamp = VoucherPosting::stampOf(id).stamp;
    msg->clear();
    j->cmdSave->click();
    EXPECT_TRUE(msg->texts().join('|').contains("Saved")) << msg->texts().join('|').toStdString();
    EXPECT_NE(VoucherPosting::stampOf(id).stamp, stamp);  // replaced under its key
    // Looked up by the old key: one line of Mohan under the new name, so the update kept the
    // voucher's key and doubled nothing.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountName = 'Mohan Traders Co'", {id})
                  .toInt(),
              1);
}

}  // namespace
}  // namespace hv::test
