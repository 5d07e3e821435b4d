// Loan types: keys shared with plans, duplicate names, rename reaching vouchers, defaults,
// field layout, delete, reopening by key and by name, and the "NEWCASE" hand-back.
#include "app/LoginState.h"
#include "masters/AccountService.h"
#include "masters/HandBack.h"
#include "masters/LoanMaster.h"
#include "masters/frmLoanMaster.h"
#include "app/TypedListModel.h"
#include "platform/Db.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <tuple>

using namespace hv;
using namespace hv::test;

namespace {

// Drives the loan type window and the routines behind it against a company database, and judges
// them by three things: the state of the widgets, the messages recorded in msg, and the rows left
// in the tables. One button, cmdNew, carries the flow: "&New" opens the fields, "&Save" stores a
// new row, "Updat&e" stores a loaded one. A refused save leaves the caption and the typed text as
// they were, so the same press can be tried again, while a stored one returns to "&New".
// LoadLoanMasterForUpdate fills the window that is already open, which is why many tests build w
// first and then read it after the call.
class LoanMasterTest : public CompanyTest {
protected:
    // A test may leave a window that it does not own, such as the one LoadLoanMasterForUpdate
    // opens when none exists. Such windows are closed here, before the base class takes down the
    // company they work on.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // Deletions posted with deleteLater wait for control to return to an event loop, which
        // does not happen between tests. Sending them by hand destroys the closed windows now, so
        // the next test does not find a leftover one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    // Plans live in the same table as loan types, which is what the tests of shared keys and names
    // build on. The row fills ON7 and ON12, beyond the six amounts the window edits, and sets no
    // TP column, so a test can see whether those survive an update and how missing kinds are
    // shown.
    void addPlan(qint64 id, const QString& name) {
        insertRow(db(), "LoanMaster",
                  {{"LoanMasterID", id}, {"LoanMasterName", name}, {"OT1", "Plan"}, {"NoOfFields", 12},
                   {"ON1", 100}, {"ON7", 700}, {"ON12", 1200}});
    }
    // A voucher holds both the key and a copy of the loan type's name. The two are passed
    // separately so that a test can check that a rename follows the key and rewrites the copy.
    void addVoucher(qint64 id, const QVariant& loanMasterId, const QString& loanMasterName) {
        insertRow(db(), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", "New Case"}, {"VchNo", id},
                   {"LoanMasterID", loanMasterId}, {"LoanMasterName", loanMasterName}});
    }
    // Keyboard focus is reported only in the active window, so tests that look at focusWidget()
    // start here. The ASSERT ends just this helper, not the calling test, and it requires the void
    // return type.
    static void showActive(QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Fills the name, chooses the first posting account when none is chosen, and presses "&New"
    // then "&Save".
    static void typeNew(frmLoanMaster& w, const QString& name) {
        // The first press is made only from the "&New" state. After a refused save the button
        // still reads "&Save", and a press there would store the old text before the new name is
        // set.
        if (w.cmdNew->text() == "&New")
            w.cmdNew->click();
        w.txtLoanMasterName->setText(name);
        // With an empty account list this has no effect and the index stays at -1. The test
        // without posting accounts relies on that to reach the refusal.
        if (w.cboAccountName->currentIndex() < 0)
            w.cboAccountName->setCurrentIndex(0);
        w.cmdNew->click();
    }
    // Reads the entries in list order, so a comparison with an expected list checks the sorting as
    // well as the contents.
    static QStringList listed(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Counts the rows laid out and checks on the way that the label, caption box and kind list of
    // a row are shown or hidden together. The widget arrays are used from index 1 to 30, matching
    // the column names OT1 to OT30.
    static int visibleRows(frmLoanMaster& w) {
        int n = 0;
        for (int i = 1; i <= 30; ++i) {
            // isHidden() asks about the widget's own state. isVisible() would also be false when
            // the window itself has not been shown, and some tests count rows in a window they
            // never show.
            bool shown = !w.txtOT[i]->isHidden();
            EXPECT_EQ(shown, !w.lblField[i]->isHidden()) << i;
            EXPECT_EQ(shown, !w.cboTP[i]->isHidden()) << i;
            if (shown) {
                // n is still the count of the rows before this one. If rows 1, 2 and 4 were shown,
                // i would be 4 while n + 1 is 3, so a gap fails here even though the total might
                // look right.
                EXPECT_EQ(i, n + 1) << "rows are shown from 1 up";
                ++n;
            }
        }
        return n;
    }
    // Chooses a count with the arrow key, as a user does in the count list.
    static void chooseCountByKey(frmLoanMaster& w, int count) {
        // Entry n of the list is the count n, so the index is first set one step away and the key
        // makes the final move: for 15 it goes to 14 and then Down, for 0 it goes to 1 and then
        // Up. The key is what matters, since a count set by the program alone does not lay out the
        // rows.
        w.cboNoofField->setCurrentIndex(count == 0 ? 1 : count - 1);
        QTest::keyClick(w.cboNoofField, count == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(w.cboNoofField->currentText(), QString::number(count));
    }
};

TEST_F(LoanMasterTest, OpeningStateAndKinds) {
    frmLoanMaster w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "LOAN MASTER");
    EXPECT_EQ(w.cmdNew->text(), "&New");
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.fraSaleTypeInformation->isEnabled());
    EXPECT_FALSE(w.fraCreateAccount->isEnabled());
    EXPECT_TRUE(w.fraList->isHidden());
    // The counts run from 0 to 30, which makes 31 entries.
    EXPECT_EQ(w.cboNoofField->count(), 31);
    EXPECT_EQ(w.cboNoofField->currentText(), "0");
    EXPECT_EQ(visibleRows(w), 0);
    for (int n = 1; n <= 30; ++n) {
        // Rows 16 to 20 start as "Date" and hold "Text" at position 2, the other rows the reverse.
        // The same position therefore means different kinds in different rows, so a kind has to be
        // chosen and compared by its text.
        bool sorted = n >= 16 && n <= 20;
        EXPECT_EQ(w.cboTP[n]->currentText(), sorted ? "Date" : "Text") << n;
        EXPECT_EQ(w.cboTP[n]->itemText(2), sorted ? "Text" : "Date") << n;
        EXPECT_EQ(w.lblField[n]->text(), QString("Field %1").arg(n));
        EXPECT_EQ(w.txtOT[n]->maxLength(), 50);
    }
    // Posting accounts: the template's accounts of the offered groups, by name, none chosen.
    EXPECT_EQ(listed(w.cboAccountName), QStringList({"Bank Charges", "Depreciation", "Interest Paid", "Profit & Loss A/c"}));
    EXPECT_EQ(w.cboAccountName->currentIndex(), -1);
    EXPECT_EQ(w.cboAccountName->currentText(), "");
    EXPECT_EQ(w.lblPostingHint->text(), loanPostingHint(nullptr));
}

// The posting account is where an old case of the type is credited with its balance still due.
// Beside Indirect Expenses and Sales Accounts the window offers Capital Account and Suspense
// Account, with the groups below them; it proposes none, says what the chosen one receives, and a
// save without one is refused with nothing stored. An account made while the window is open joins
// the list, the one chosen staying chosen.
TEST_F(LoanMasterTest, TheClerkChoosesThePostingAccountAndIsToldWhatItReceives) {
    // A group of the user's own, placed under Suspense Account. Its account must be offered too,
    // which shows that the window looks down the group tree and not just at the named groups.
    insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 120}, {"AccountsGroupName", "Old Books"},
                                      {"PrimaryGroup", "N"}, {"UnderGroupID", 8}, {"UnderGroup", "Suspense Account"},
                                      {"DC", "D"}});
    // The first three accounts belong to offered groups, one of them only through its parent.
    // "Cash Float" is the counterexample: it exists in the table but must be missing from the list
    // checked below.
    for (const auto& [id, name, group, groupName] :
         {std::tuple{5001, "Old Loans Brought In", 1, "Capital Account"},
          std::tuple{5002, "Loans Of The Old Ledger", 120, "Old Books"},
          std::tuple{5003, "Shop Sales", 23, "Sales Accounts"}, std::tuple{5004, "Cash Float", 11, "Cash-in-hand"}})
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group},
                                    {"AccountsGroupName", groupName}});
    frmLoanMaster w;
    showActive(w);
    EXPECT_EQ(listed(w.cboAccountName),
              QStringList({"Bank Charges", "Depreciation", "Interest Paid", "Loans Of The Old Ledger",
                           "Old Loans Brought In", "Profit & Loss A/c", "Shop Sales"}));
    EXPECT_EQ(w.cboAccountName->currentIndex(), -1);
    EXPECT_TRUE(w.lblPostingHint->text().startsWith("Choose the account an old case's balance still due is "
                                                    "credited to."));

    // The first press opens the fields and the second tries to save with a name but no account.
    // Clearing msg in between leaves only what the save itself reports.
    w.cmdNew->click();
    w.txtLoanMasterName->setText("Old Gold Loan");
    msg->clear();
    w.cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{loanNoPostingAccountText()});
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(QApplication::focusWidget(), w.cboAccountName);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM LoanMaster").toInt(), 0);
    // The refusal keeps the window in its saving state with the name still typed. The later save
    // in this test depends on it: it only adds the account and presses the same button once.
    EXPECT_EQ(w.cmdNew->text(), "&Save");
    EXPECT_EQ(w.txtLoanMasterName->text(), "Old Gold Loan");

    // Two wordings are covered: accounts under Capital or Suspense stay on the balance sheet, the
    // others count in the profit and add advice for old loans. For "Loans Of The Old Ledger" the
    // hint names Suspense Account, the offered group above it, and not its direct group "Old
    // Books".
    const struct {
        const char* account;
        const char* hint;
    } hints[] = {
        {"Old Loans Brought In", "An old case's balance still due is credited to \"Old Loans Brought In\" (Capital "
                                 "Account): it stays on the balance sheet, out of this year's profit."},
        {"Loans Of The Old Ledger", "An old case's balance still due is credited to \"Loans Of The Old Ledger\" "
                                    "(Suspense Account): it stays on the balance sheet, out of this year's profit."},
        {"Shop Sales", "An old case's balance still due is credited to \"Shop Sales\" (Sales Accounts): it counts in "
                       "this year's profit. Old loans brought in from older books belong under Capital Account or "
                       "Suspense Account."},
        {"Bank Charges", "An old case's balance still due is credited to \"Bank Charges\" (Indirect Expenses): it "
                         "counts in this year's profit. Old loans brought in from older books belong under Capital "
                         "Account or Suspense Account."},
    };
    for (const auto& h : hints) {
        ASSERT_TRUE(pickWithMouse(w.cboAccountName, QString::fromUtf8(h.account))) << h.account;
        EXPECT_EQ(w.lblPostingHint->text(), QString::fromUtf8(h.hint));
    }

    ASSERT_TRUE(pickWithMouse(w.cboAccountName, "Old Loans Brought In"));
    // An account made elsewhere while the window is open joins the list; the choice stays.
    AccountRecord made;
    // The account is saved through the account service, not through this window, so the list can
    // only learn of it by being told. Pending events are run before the list is read, in case the
    // news arrives through the queue.
    made.name = "Suspense Old Loans";
    made.groupName = "Suspense Account";
    saveAccount(made, {}, {});
    QApplication::processEvents();
    EXPECT_TRUE(listed(w.cboAccountName).contains("Suspense Old Loans"));
    // The choice is compared by its text, because a new name sorted into the list can move the
    // index of the chosen one.
    EXPECT_EQ(w.cboAccountName->currentText(), "Old Loans Brought In");

    msg->clear();
    w.cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{"New Loan Master has been added"});
    const QVariantMap r = firstRow(db(), "SELECT AccountID, AccountName FROM LoanMaster");
    EXPECT_EQ(r["AccountID"].toInt(), 5001);
    EXPECT_EQ(r["AccountName"].toString(), "Old Loans Brought In");

    // The next loan type proposes none either: its account is chosen anew.
    w.cmdNew->click();
    EXPECT_EQ(w.cboAccountName->currentIndex(), -1);
    EXPECT_EQ(w.lblPostingHint->text(), loanPostingHint(nullptr));
}

TEST_F(LoanMasterTest, KeysAreSharedWithPlans) {
    {
        // The inner block ends this window before the plan is added, so the second window starts
        // from a table that already holds both. In the empty table the first loan type gets key 1,
        // and the window shows it after the save.
        frmLoanMaster w;
        typeNew(w, "Gold Loan");
        EXPECT_EQ(scalar(db(), "SELECT LoanMasterID FROM LoanMaster WHERE LoanMasterName='Gold Loan'").toInt(), 1);
        EXPECT_EQ(w.txtLoanMasterID->text(), "1");
    }
    addPlan(7, "Monthly Plan");
    frmLoanMaster w;
    typeNew(w, "Two Wheeler");
    // The next key is one above the highest in the whole table: the plan holds 7, so this becomes
    // 8. Counting loan types alone would give 2, and later keys would run into those of plans.
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterID FROM LoanMaster WHERE LoanMasterName='Two Wheeler'").toInt(), 8);
    EXPECT_TRUE(msg->saw("New Loan Master has been added"));
    EXPECT_EQ(w.cmdNew->text(), "&New");
    EXPECT_FALSE(w.fraSaleTypeInformation->isEnabled());
}

TEST_F(LoanMasterTest, SaveWritesEveryColumnOfTheWindow) {
    frmLoanMaster w;
    w.cmdNew->click();
    w.txtLoanMasterName->setText("Gold Loan");
    w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("Interest Paid"));
    // Only two fields are in use while all 30 captions are filled below. This is how the test
    // tells apart saving every row and saving just the shown ones.
    w.cboNoofField->setCurrentIndex(2);
    w.txtFinanceAmt->setText("50000");
    // The blanks around the number are meant: the stored value is expected to be plain 12.5.
    w.txtInterestAmt->setText(" 12.5 ");
    w.txtNoOfInstallment->setText("");
    w.txtFileCharges->setText("250");
    w.txtPerDayAmt->setText("1000");
    w.txtFine->setText("10");
    for (int n = 1; n <= 30; ++n)
        w.txtOT[n]->setText(QString("Caption %1").arg(n));
    w.cboTP[2]->setCurrentText("Numeric");
    w.cmdNew->click();

    QVariantMap r = firstRow(db(), "SELECT * FROM LoanMaster");
    EXPECT_EQ(r["LoanMasterName"].toString(), "Gold Loan");
    EXPECT_EQ(r["AccountID"].toInt(), 991);
    EXPECT_EQ(r["AccountName"].toString(), "Interest Paid");
    EXPECT_EQ(r["NoOfFields"].toInt(), 2);
    EXPECT_DOUBLE_EQ(r["ON1"].toDouble(), 50000);
    EXPECT_DOUBLE_EQ(r["ON2"].toDouble(), 12.5);
    EXPECT_FALSE(r["ON3"].isNull());
    EXPECT_DOUBLE_EQ(r["ON3"].toDouble(), 0);  // an empty default is stored as 0
    EXPECT_DOUBLE_EQ(r["ON4"].toDouble(), 250);
    EXPECT_DOUBLE_EQ(r["ON5"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(r["ON6"].toDouble(), 10);
    // All 30 captions and kinds, whatever the count.
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(r[QString("OT%1").arg(n)].toString(), QString("Caption %1").arg(n));
        // Row 2 was changed by hand. The rest must carry the kinds the window opened with, "Date"
        // for rows 16 to 20 and "Text" elsewhere, although nobody touched them.
        QString kind = n == 2 ? "Numeric" : (n >= 16 && n <= 20 ? "Date" : "Text");
        EXPECT_EQ(r[QString("TP%1").arg(n)].toString(), kind) << n;
    }
    // Clean keeps the captions and kinds for the next loan type.
    EXPECT_EQ(w.txtLoanMasterName->text(), "");
    EXPECT_EQ(w.txtFinanceAmt->text(), "");
    EXPECT_EQ(w.txtOT[30]->text(), "Caption 30");
    EXPECT_EQ(w.cboTP[2]->currentText(), "Numeric");
    EXPECT_EQ(w.cboNoofField->currentText(), "0");
    EXPECT_EQ(visibleRows(w), 0);
}

// The typed defaults follow the amount rule; interest cannot be negative and the instalments are
// a whole number. A refused box names its field, keeps the focus and nothing is stored.
TEST_F(LoanMasterTest, TypedDefaultsReadAsAmountsOrAreRefused) {
    // box is the object name by which the widget is looked up. column and stored are read only for
    // a case that is saved, so refused cases leave them as nullptr and 0.
    struct Case {
        const char* box;
        const char* text;
        const char* refusal;  // nullptr: saved
        const char* column;
        double stored;
    };
    // Commas may group in the Indian or the western way, so "1,50,000" and "150,000.50" both pass,
    // but the last group needs three digits, so "1,5" is refused. Amounts stop at two decimals
    // that count: "1,005.005" is refused while "1,005.000" is stored as 1005. The fine is the
    // exception and keeps a third decimal.
    const Case cases[] = {
        {"txtFinanceAmt", "1,50,000", nullptr, "ON1", 150000},
        {"txtFinanceAmt", "150,000.50", nullptr, "ON1", 150000.5},
        {"txtFinanceAmt", "  ", nullptr, "ON1", 0},
        {"txtFinanceAmt", "1,5", "Finance Amt: \"1,5\" is not an amount.", nullptr, 0},
        {"txtFinanceAmt", "12A", "Finance Amt: \"12A\" is not an amount.", nullptr, 0},
        {"txtFinanceAmt", "1,e5", "Finance Amt: \"1,e5\" is not an amount.", nullptr, 0},
        {"txtFine", "1.2.3", "Fine: \"1.2.3\" is not an amount.", nullptr, 0},
        // The fine is a rate a day, read as the case reads its fine: any decimals, grouping commas.
        {"txtFine", "0.125", nullptr, "ON6", 0.125},
        {"txtFine", "1,000", nullptr, "ON6", 1000},
        {"txtFine", "1,000.125", nullptr, "ON6", 1000.125},
        {"txtFine", "abc", "Fine: \"abc\" is not an amount.", nullptr, 0},
        {"txtFine", "1,5", "Fine: \"1,5\" is not an amount.", nullptr, 0},
        {"txtInterestAmt", "12.5", nullptr, "ON2", 12.5},
        {"txtInterestAmt", "0", nullptr, "ON2", 0},
        {"txtInterestAmt", "-2", "Interest Amt can not be negative.", nullptr, 0},
        {"txtInterestAmt", "-0.5", "Interest Amt can not be negative.", nullptr, 0},
        {"txtNoOfInstallment", "12", nullptr, "ON3", 12},
        {"txtNoOfInstallment", "1,200", nullptr, "ON3", 1200},
        {"txtNoOfInstallment", "12.5", "No. of Installment's must be a whole number of 0 or more: \"12.5\" is not one.",
         nullptr, 0},
        {"txtNoOfInstallment", "-3", "No. of Installment's must be a whole number of 0 or more: \"-3\" is not one.",
         nullptr, 0},
        {"txtPerDayAmt", "1,00,000.25", nullptr, "ON5", 100000.25},
        {"txtFileCharges", "1,005.005", "File Charges: \"1,005.005\" has more than two decimals.", nullptr, 0},
        {"txtFileCharges", "1,005.000", nullptr, "ON4", 1005},
    };
    // Serves as the expected number of rows and as the source of the next name. A refused case
    // stores nothing, so its name is free and the following case uses it again without meeting the
    // duplicate check.
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
        frmLoanMaster w;
        w.show();
        // hasFocus() is true only in the active window, and the refused cases check it on the box
        // at fault.
        QApplication::setActiveWindow(&w);
        w.cmdNew->click();
        const QString name = QStringLiteral("Loan %1").arg(saved + 1);
        w.txtLoanMasterName->setText(name);
        w.cboAccountName->setCurrentIndex(0);
        auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        // A misspelt object name in the table stops here with the trace of its case, before the
        // pointer is used.
        ASSERT_TRUE(box);
        box->setText(QString::fromUtf8(c.text));
        msg->clear();
        w.cmdNew->click();
        if (c.refusal) {
            ASSERT_EQ(msg->records().size(), 1u);
            // Only the beginning is compared, so a message may go on to explain what is accepted.
            EXPECT_TRUE(msg->lastText().startsWith(QString::fromUtf8(c.refusal))) << msg->lastText().toStdString();
            EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
            EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster").toInt(), saved);
            EXPECT_EQ(w.cmdNew->text(), "&Save");  // the state stays as it was
            EXPECT_EQ(box->text(), QString::fromUtf8(c.text));  // nothing typed is lost
            EXPECT_TRUE(box->hasFocus());
        } else {
            EXPECT_EQ(msg->lastText(), "New Loan Master has been added");
            ++saved;
            // A column name cannot be bound as a parameter, so it is put into the text from the
            // fixed table above, while the loan type's name is bound.
            const QVariant v = scalar(db(), QStringLiteral("SELECT %1 FROM LoanMaster WHERE LoanMasterName=?")
                                                .arg(QString::fromLatin1(c.column)),
                                      {name});
            EXPECT_DOUBLE_EQ(v.toDouble(), c.stored);
        }
    }
}

TEST_F(LoanMasterTest, AFineOfAnEighthADayIsSavedReopenedAndUpdatedAsTyped) {
    frmLoanMaster w;
    showActive(w);
    w.cmdNew->click();
    QTest::keyClicks(w.txtLoanMasterName, "Daily Loan");
    ASSERT_TRUE(pickWithMouse(w.cboAccountName, "Interest Paid"));
    w.txtFine->setFocus();
    QTest::keyClicks(w.txtFine, "0.125");
    msg->clear();
    w.cmdNew->click();
    ASSERT_EQ(msg->lastText(), "New Loan Master has been added");
    // One eighth is exact in binary, so a difference here would come from rounding on the way.
    // Kept to two decimals like the other amounts, the fine could not come back as 0.125.
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT ON6 FROM LoanMaster WHERE LoanMasterName = 'Daily Loan'").toDouble(), 0.125);

    // Reopened, it shows the fine as typed, and an update keeps it.
    LoadLoanMasterForUpdate("Voucher", "", "Daily Loan");
    EXPECT_EQ(w.txtFine->text(), "0.125");
    msg->clear();
    w.cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Loan Master has been updated");
    // Exactly one message: the update neither asks nor warns about the third decimal.
    EXPECT_EQ(msg->records().size(), 1u);
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT ON6 FROM LoanMaster WHERE LoanMasterName = 'Daily Loan'").toDouble(), 0.125);
}

TEST_F(LoanMasterTest, EmptyNameIsRefused) {
    frmLoanMaster w;
    // typeNew also chooses an account, so the missing name is the only reason left for a refusal.
    typeNew(w, "");
    EXPECT_EQ(msg->texts(), QStringList({"Enter Loan Master Name"}));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster").toInt(), 0);
}

TEST_F(LoanMasterTest, DuplicateNamesAreRefusedAcrossLoanTypesAndPlans) {
    // The plan's name is in capitals and the loan type is typed in small letters, so one save
    // tests both that letter case is ignored and that plans count as duplicates.
    addPlan(3, "GOLD LOAN");
    frmLoanMaster w;
    typeNew(w, "gold loan");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Loan Master Already Exits");
    EXPECT_EQ(msg->records().back().title, "Can NOT Create Loan Master");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster").toInt(), 1);

    // Wildcards and quotes are plain characters of a name.
    msg->clear();
    // Used as a LIKE pattern, "GOLD%" would match the plan "GOLD LOAN" and be refused. The window
    // still stands at "&Save" after the refusal, so a single press is enough.
    w.txtLoanMasterName->setText("GOLD%");
    w.cmdNew->click();
    EXPECT_EQ(msg->lastText(), "New Loan Master has been added");
    typeNew(w, "O'Brien Loan");
    EXPECT_EQ(msg->lastText(), "New Loan Master has been added");
    // The plan and the two loan types just added.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster").toInt(), 3);
}

TEST_F(LoanMasterTest, UpdateRefusesAnotherRowsNameButKeepsItsOwn) {
    frmLoanMaster w;
    typeNew(w, "Gold Loan");
    typeNew(w, "Two Wheeler");
    // In an empty table the two saves take keys 1 and 2, so the text "2" loads "Two Wheeler".
    LoadLoanMasterForUpdate("", "2", "");
    ASSERT_EQ(w.txtLoanMasterName->text(), "Two Wheeler");

    msg->clear();
    w.txtLoanMasterName->setText("GOLD LOAN");
    w.cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList({"Loan Master Already Exits"}));
    // The refused update leaves the row loaded, so the second attempt below changes the name and
    // presses again without another load.
    EXPECT_EQ(w.cmdNew->text(), "Updat&e");
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM LoanMaster WHERE LoanMasterID=2").toString(), "Two Wheeler");

    msg->clear();
    w.txtLoanMasterName->setText("TWO wheeler");  // its own name in other letters
    w.cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList({"Loan Master has been updated"}));
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM LoanMaster WHERE LoanMasterID=2").toString(), "TWO wheeler");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster").toInt(), 2);
}

// A loan type deleted elsewhere while loaded here comes back under its key, told as added.
TEST_F(LoanMasterTest, ALoanTypeDeletedElsewhereIsAddedAgainAndToldSo) {
    frmLoanMaster w;
    typeNew(w, "Gold Loan");
    LoadLoanMasterForUpdate("", "1", "");
    ASSERT_EQ(w.cmdNew->text(), "Updat&e");
    // The row is removed directly in the table, so the window gets no notice and still stands at
    // "Updat&e" with key 1. The save then finds nothing to update and inserts under that same key,
    // where vouchers of the loan type would still find it.
    exec(db(), "DELETE FROM LoanMaster WHERE LoanMasterID=1");
    msg->clear();
    w.txtLoanMasterName->setText("Gold Loan 2");
    w.cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList({"New Loan Master has been added"}));
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM LoanMaster WHERE LoanMasterID=1").toString(), "Gold Loan 2");
}

TEST_F(LoanMasterTest, RenameReachesEveryVoucherOfTheKeyInOneSave) {
    addPlan(1, "Plan A");
    addPlan(2, "Plan B");
    // OM1 is a column the window does not edit; it shows whether an update rewrites the whole row
    // or only its own columns. A posting account is given because the window asks for one when it
    // saves.
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 3}, {"LoanMasterName", "Bike"}, {"NoOfFields", 0},
                                   {"AccountID", 7}, {"AccountName", "Bank Charges"}, {"OM1", "kept"}});
    addVoucher(1, 3, "Bike");
    addVoucher(2, 3, "Bike");
    // The control case: a voucher of another key, whose name must not change.
    addVoucher(3, 2, "Plan B");

    frmLoanMaster w;
    LoadLoanMasterForUpdate("", "3", "");
    w.txtLoanMasterName->setText("Two Wheeler");
    w.cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList({"Loan Master has been updated"}));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Voucher WHERE LoanMasterName='Two Wheeler' AND LoanMasterID=3").toInt(), 2);
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM Voucher WHERE VoucherID=3").toString(), "Plan B");
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM LoanMaster WHERE LoanMasterID=3").toString(), "Two Wheeler");
    // The update keeps the key and the columns the window does not edit.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster").toInt(), 3);
    EXPECT_EQ(scalar(db(), "SELECT OM1 FROM LoanMaster WHERE LoanMasterID=3").toString(), "kept");
    // The update empties the window: Delete waits for the next load.
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    // The key box keeps the number of the row just saved, though the window has been emptied and
    // Delete is off. A filled key box therefore does not mean that a row is loaded.
    EXPECT_EQ(w.txtLoanMasterID->text(), "3");
}

TEST_F(LoanMasterTest, UpdatingAPlanRowKeepsItsPlanColumns) {
    addPlan(4, "Monthly Plan");
    // Goes past the window straight to the routines it saves with. The row was inserted just
    // above, so the lookup has a result to dereference.
    LoanType t = *FindLoanMaster(db(), "", "", 4);
    t.LoanMasterName = "Monthly Plan 2";
    // The last argument tells an update from a new row. ON7, ON12 and the name check below show
    // that the update changes the plan's name and leaves the columns outside the window's set
    // alone.
    SaveLoanMaster(db(), t, true);
    QVariantMap r = firstRow(db(), "SELECT * FROM LoanMaster WHERE LoanMasterID=4");
    EXPECT_EQ(r["LoanMasterName"].toString(), "Monthly Plan 2");
    EXPECT_EQ(r["OT1"].toString(), "Plan");
    EXPECT_DOUBLE_EQ(r["ON7"].toDouble(), 700);
    EXPECT_DOUBLE_EQ(r["ON12"].toDouble(), 1200);
}

TEST_F(LoanMasterTest, FailedUpdateLosesNothing) {
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 3}, {"LoanMasterName", "Bike"}});
    addVoucher(1, 3, "Bike");
    // A trigger makes the voucher rename fail after the loan type row has been changed.
    exec(db(), "CREATE TRIGGER failRename BEFORE UPDATE OF LoanMasterName ON Voucher "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    LoanType t = *FindLoanMaster(db(), "", "", 3);
    t.LoanMasterName = "Two Wheeler";
    EXPECT_THROW(SaveLoanMaster(db(), t, true), DbError);
    // The loan type row had already been changed when the trigger stopped the voucher update.
    // Finding "Bike" again in both tables shows that the two writes are one unit and are undone
    // together; otherwise type and vouchers would carry different names.
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM LoanMaster WHERE LoanMasterID=3").toString(), "Bike");
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM Voucher WHERE VoucherID=1").toString(), "Bike");
}

// With no account to choose, a save is refused rather than stored without a posting account.
TEST_F(LoanMasterTest, WithNoPostingAccountToChooseTheSaveIsRefused) {
    exec(db(), "DELETE FROM Account WHERE AccountsGroupID IN (1, 23, 25)");
    frmLoanMaster w;
    EXPECT_EQ(w.cboAccountName->count(), 0);
    // There is no first entry for typeNew to choose, so the save meets the same refusal as when
    // the clerk forgets the account.
    typeNew(w, "Gold Loan");
    EXPECT_EQ(msg->texts(), QStringList{loanNoPostingAccountText()});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM LoanMaster").toInt(), 0);
}

// Pairs the count chosen in the list with the number of rows that must then be shown.
struct LayoutCase {
    int count;
    int visible;
};

TEST_F(LoanMasterTest, FieldRowsFollowTheCountChosenByKey) {
    frmLoanMaster w;
    w.show();
    w.cmdNew->click();
    // The order climbs to the maximum, drops to nothing and climbs again in one window, so rows
    // have to be hidden as well as shown, and each layout starts from the one before.
    const LayoutCase cases[] = {{1, 1}, {15, 15}, {16, 16}, {24, 24}, {30, 30}, {0, 0}, {12, 12}};
    for (const LayoutCase& c : cases) {
        chooseCountByKey(w, c.count);
        EXPECT_EQ(visibleRows(w), c.visible) << c.count;
    }
    // A count set by the program, not chosen in the list, does not re-lay the rows.
    w.cboNoofField->setCurrentIndex(5);
    // Still the 12 rows of the last case, although the list now reads 5.
    EXPECT_EQ(visibleRows(w), 12);
    // Lowering and raising the count brings the same captions back.
    for (int n = 1; n <= 10; ++n)
        w.txtOT[n]->setText(QString("C%1").arg(n));
    // Rows 6 to 10 are hidden here with their captions in them. Hiding must not clear the text, or
    // the return to 10 would show empty boxes.
    chooseCountByKey(w, 5);
    EXPECT_EQ(visibleRows(w), 5);
    chooseCountByKey(w, 10);
    EXPECT_EQ(visibleRows(w), 10);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(w.txtOT[n]->text(), QString("C%1").arg(n));
}

TEST_F(LoanMasterTest, FieldRowsFollowACountChosenWithTheMouseAtTheirFullHeight) {
    // Inside the main window's work area, where a window keeps the size it opened with.
    QMdiArea area;
    area.resize(1280, 900);
    // Created with new because the sub-window takes ownership of it. The area on the stack deletes
    // both at the end of the test.
    auto* w = new frmLoanMaster;
    QMdiSubWindow* frame = area.addSubWindow(w);
    area.show();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    w->cmdNew->click();
    const LayoutCase cases[] = {{12, 12}, {30, 30}, {3, 3}, {0, 0}, {15, 15}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.count);
        // The list opened and the count clicked in it.
        w->cboNoofField->showPopup();
        QAbstractItemView* list = w->cboNoofField->view();
        ASSERT_TRUE(list->isVisible());
        const QModelIndex item = list->model()->index(c.count, 0);
        // The popup shows part of the 31 entries at a time. Without scrolling, the centre of a
        // late entry such as 30 could lie outside the viewport and the click would miss it.
        list->scrollTo(item);
        list->setCurrentIndex(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QApplication::processEvents();
        // Makes sure the click really chose the count before the geometry is judged; otherwise a
        // missed click would look like a layout error.
        ASSERT_EQ(w->cboNoofField->currentText(), QString::number(c.count));
        EXPECT_EQ(visibleRows(*w), c.visible);
        // Every row shown has the height its boxes need, inside the frame and below the row before.
        int lastBottom = -1;
        // Only rows 1 to 15 are measured as one stack, each below the last. For the count of 30
        // the further rows are covered by visibleRows alone.
        for (int n = 1; n <= c.visible && n <= 15; ++n) {
            SCOPED_TRACE(n);
            QLineEdit* box = w->txtOT[n];
            EXPECT_GE(box->height(), box->minimumSizeHint().height());
            EXPECT_GE(w->cboTP[n]->height(), w->cboTP[n]->minimumSizeHint().height());
            // The box is mapped into the frame's coordinates, so its place can be compared with
            // the frame's own rectangle whatever widgets lie between them.
            const QRect r(box->mapTo(w->fraCreateAccount, QPoint(0, 0)), box->size());
            EXPECT_TRUE(w->fraCreateAccount->rect().contains(r));
            // QRect::bottom() is the last pixel line inside, top + height - 1. A box at 0 with
            // height 20 ends at 19, so the next may start at 20 but not at 19. Starting from -1
            // lets the first box sit at the very top.
            EXPECT_GT(r.top(), lastBottom);
            lastBottom = r.bottom();
        }
    }
}

TEST_F(LoanMasterTest, EnterWalksTheFields) {
    frmLoanMaster w;
    showActive(w);
    w.cmdNew->click();
    EXPECT_EQ(QApplication::focusWidget(), w.txtLoanMasterName);
    QTest::keyClick(w.txtLoanMasterName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cboAccountName);
    QTest::keyClick(w.cboAccountName, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cboNoofField);
    QTest::keyClick(w.cboNoofField, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtFinanceAmt);
    // Each key goes straight to the named box, so the stops in between are not checked here, only
    // that the last one leads to the fine.
    for (QLineEdit* e : {w.txtFinanceAmt, w.txtInterestAmt, w.txtNoOfInstallment, w.txtFileCharges, w.txtPerDayAmt})
        QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtFine);

    // Count 0: Enter in the fine goes to the save button, no row shows.
    QTest::keyClick(w.txtFine, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdNew);
    EXPECT_EQ(visibleRows(w), 0);

    // Count 3 chosen with the mouse: Enter in the fine lays out 3 rows and goes to caption 1.
    w.cboNoofField->setCurrentIndex(3);
    // The rows have not followed the count yet, because it was set by the program. The three rows
    // below can therefore only come from Enter in the fine, which must lay them out before it can
    // move to the first caption.
    w.txtFine->setFocus();
    QTest::keyClick(w.txtFine, Qt::Key_Return);
    EXPECT_EQ(visibleRows(w), 3);
    EXPECT_EQ(QApplication::focusWidget(), w.txtOT[1]);
    // Enter acts as Tab through the rows; after the last kind list comes the finance amount.
    QTest::keyClick(w.txtOT[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cboTP[1]);
    QTest::keyClick(w.cboTP[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtOT[2]);
    // Jumps to the last shown row to test the end of the walk without stepping through row 2.
    w.cboTP[3]->setFocus();
    QTest::keyClick(w.cboTP[3], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtFinanceAmt);
}

TEST_F(LoanMasterTest, DeleteIsRefusedWhileAVoucherCarriesTheKey) {
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 3}, {"LoanMasterName", "Bike"}});
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 4}, {"LoanMasterName", "Car"}});
    addVoucher(1, 3, "Bike");
    frmLoanMaster w;

    LoadLoanMasterForUpdate("", "3", "");
    msg->clear();
    w.cmdDelete->click();
    // A single message means the voucher check comes before the question: the user is not asked to
    // confirm a deletion that cannot happen.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "This LoanMaster has been use in Transaction Can't be Deleted");
    EXPECT_EQ(msg->records().back().title, "Can't be Delete");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster WHERE LoanMasterID=3").toInt(), 1);

    // Not confirmed: nothing is deleted.
    LoadLoanMasterForUpdate("", "4", "");
    msg->clear();
    // The No is given for this one question. The same press after clear() below goes through to
    // the deletion, and it needs no new load because declining left "Car" in the window.
    msg->answer(MsgResult::No);
    w.cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({"Are You Sure To Delete Loan Master\nCar"}));
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster WHERE LoanMasterID=4").toInt(), 1);

    msg->clear();
    w.cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({"Are You Sure To Delete Loan Master\nCar", "Loan Master Delete Sucessfully"}));
    EXPECT_EQ(msg->records().front().title, "");
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM LoanMaster WHERE LoanMasterID=4").toInt(), 0);
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.cmdNew->text(), "&New");
}

TEST_F(LoanMasterTest, ListShowsPlansAndReopensByDoubleClick) {
    addPlan(1, "Monthly Plan");
    LoanType t;
    t.LoanMasterName = "Gold Loan";
    t.AccountID = 7;
    t.AccountName = "Bank Charges";
    t.NoOfFields = 4;
    // LoanType counts its captions and kinds from 0 while the window counts from 1. The "Date" set
    // at i == 1 therefore belongs to row 2 and is checked below in cboTP[2], and the last caption,
    // "F30", turns up in txtOT[30].
    for (int i = 0; i < 30; ++i) {
        t.OT[i] = QString("F%1").arg(i + 1);
        t.TP[i] = i == 1 ? "Date" : "Numeric";
    }
    // The order is that of ON1 to ON6: finance amount, interest, instalments, file charges, amount
    // a day, fine.
    t.ON = {5000, 12.5, 10, 0, 550, 5};
    SaveLoanMaster(db(), t, false);
    // Saving a new row writes the key it was given back into t: the plan holds 1, so this is 2.
    ASSERT_EQ(t.LoanMasterID, 2);

    frmLoanMaster w;
    w.show();
    w.cmdList->click();
    ASSERT_FALSE(w.fraList->isHidden());
    ASSERT_EQ(w.Lv1Rows->rowCount(), 2);
    // The list is ordered by name, so "Gold Loan" stands first although its key is the higher one.
    EXPECT_EQ(w.Lv1Rows->cellText(0, 1), "Gold Loan");
    EXPECT_EQ(w.Lv1Rows->cellText(1, 1), "Monthly Plan");
    EXPECT_EQ(w.Lv1Rows->cellText(1, 3), "12");  // a plan's frequency under "Fields"
    EXPECT_TRUE(w.Lv1->isColumnHidden(0));

    // A save does not refill the shown list.
    typeNew(w, "Car Loan");
    EXPECT_EQ(w.Lv1Rows->rowCount(), 2);

    const QModelIndex item = w.Lv1Rows->index(0, 1);
    w.Lv1->setCurrentIndex(item);
    // The signal is emitted directly instead of clicking twice at a position. The row is made
    // current first, as a real double click would have done.
    emit w.Lv1->doubleClicked(item);
    EXPECT_TRUE(w.fraList->isHidden());
    EXPECT_EQ(w.txtLoanMasterID->text(), "2");
    EXPECT_EQ(w.txtLoanMasterName->text(), "Gold Loan");
    EXPECT_EQ(w.cboAccountName->currentText(), "Bank Charges");
    EXPECT_EQ(w.cboNoofField->currentText(), "4");
    EXPECT_EQ(visibleRows(w), 4);
    // All 30 captions are loaded, not only the four shown, so a save after reopening does not lose
    // the hidden ones.
    EXPECT_EQ(w.txtOT[30]->text(), "F30");
    EXPECT_EQ(w.cboTP[2]->currentText(), "Date");
    EXPECT_EQ(w.cboTP[3]->currentText(), "Numeric");
    EXPECT_EQ(w.txtFinanceAmt->text(), "5000");
    EXPECT_EQ(w.txtInterestAmt->text(), "12.5");
    EXPECT_EQ(w.txtFileCharges->text(), "0");
    EXPECT_EQ(w.txtPerDayAmt->text(), "550");
    EXPECT_EQ(w.cmdNew->text(), "Updat&e");
    EXPECT_TRUE(w.cmdDelete->isEnabled());
    EXPECT_TRUE(w.fraCreateAccount->isEnabled());
    EXPECT_TRUE(w.fraSaleTypeInformation->isEnabled());
}

TEST_F(LoanMasterTest, ReopenByNameIgnoresLetterCaseAndOpensTheWindow) {
    // The row has an account name but no AccountID, so the account shown after loading must have
    // been found by its name.
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 5}, {"LoanMasterName", "Gold Loan"}, {"NoOfFields", 2},
                                   {"AccountName", "Depreciation"}, {"TP1", "Text"}, {"TP2", "Date"}});
    // No window exists yet, so the call has to create and show one. The test does not own it;
    // TearDown closes it.
    frmLoanMaster* w = LoadLoanMasterForUpdate("Voucher", "", "GOLD LOAN");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtLoanMasterID->text(), "5");
    EXPECT_EQ(w->txtLoanMasterName->text(), "Gold Loan");
    EXPECT_EQ(w->cboAccountName->currentText(), "Depreciation");
    EXPECT_EQ(w->txtFinanceAmt->text(), "0");  // an empty default shows 0
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_TRUE(w->cmdDelete->isEnabled());
    // The same window is used by a second load; a name of no loan type leaves it as it was.
    EXPECT_EQ(LoadLoanMasterForUpdate("Voucher", "", "no such type"), w);
    EXPECT_EQ(w->txtLoanMasterName->text(), "Gold Loan");
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    // A name with a quote finds nothing and breaks nothing.
    LoadLoanMasterForUpdate("Voucher", "", "x' OR '1'='1");
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(LoanMasterTest, ReopeningAPlanLoadsWithoutKinds) {
    addPlan(9, "Monthly Plan");
    frmLoanMaster w;
    LoadLoanMasterForUpdate("", "9abc", "");  // the number the text begins with
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(w.txtLoanMasterName->text(), "Monthly Plan");
    EXPECT_EQ(w.txtOT[1]->text(), "Plan");
    // The plan row has no kinds, so the list shows nothing chosen instead of falling back to
    // "Text". The count of 12 below is the plan's own NoOfFields.
    EXPECT_EQ(w.cboTP[1]->currentText(), "");
    EXPECT_EQ(w.cboNoofField->currentText(), "12");
}

// Pairs the tag written into txtEntryFocus with the number of refreshes expected from a save
// followed by a close.
struct HandBackCase {
    const char* tag;
    int refreshes;
};

TEST_F(LoanMasterTest, ClosingUnderNewCaseRefreshesTheCaseWindowList) {
    const HandBackCase cases[] = {{"NEWCASE", 1}, {"LOANMASTER", 0}, {"", 0}};
    for (const HandBackCase& c : cases) {
        QObject caseWindow;
        int refreshed = 0;
        // The route takes two callbacks: the first refreshes the list, the second would receive a
        // name. This window must use only the first, so the second fails the test if it is called.
        HandBack::setRoute("frmLoanMaster", "NEWCASE", &caseWindow, [&] { ++refreshed; },
                           [](const QString&) { ADD_FAILURE() << "no name is handed back"; });
        frmLoanMaster w;
        w.show();
        w.txtEntryFocus->setText(QString::fromUtf8(c.tag));
        typeNew(w, QString("Type %1").arg(c.tag));
        w.close();
        // Counted after both the save and the close, so under "NEWCASE" the two together must
        // refresh once, not once each.
        EXPECT_EQ(refreshed, c.refreshes) << c.tag;
        // The callback refers to refreshed, and the route to caseWindow, both of which end with
        // this pass of the loop. Leaving the route set would let a later close call into variables
        // that are gone.
        HandBack::clearRoute("frmLoanMaster", "NEWCASE");
    }
    // A refresher that fails does not stop the close and shows nothing.
    msg->clear();
    QObject caseWindow;
    // No callback for a name is given this time. The exception must be held inside the closing
    // window: close() still has to return true, and no message may appear.
    HandBack::setRoute("frmLoanMaster", "NEWCASE", &caseWindow, [] { throw DbError("gone", ""); });
    frmLoanMaster w;
    w.show();
    w.txtEntryFocus->setText("NEWCASE");
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(msg->records().empty());
    HandBack::clearRoute("frmLoanMaster", "NEWCASE");
}

TEST_F(LoanMasterTest, EscClosesTheWindowAlsoWithTheListShown) {
    frmLoanMaster w;
    showActive(w);
    w.cmdList->click();
    w.Lv1->setFocus();
    // The key goes to the list and not to the window, so this passes only if Esc also works while
    // the list has the focus, and closes the whole window rather than just the list.
    QTest::keyClick(w.Lv1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
