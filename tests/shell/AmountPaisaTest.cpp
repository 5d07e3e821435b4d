// Every amount box of the entry windows under one rule: an amount is rupees and paise, so a text
// with a part of a paisa ("1,400.005") is refused with that reason where the window reads the
// box, the text stays as typed, and nothing is stored (never a rounded 1,400.01).
#include "app/WindowHost.h"
#include "bank/frmBankEntry.h"
#include "cases/CaseOpeners.h"
#include "cases/frmCase.h"
#include "cases/frmOldCase.h"
#include "draws/frmDrawReceipt.h"
#include "draws/frmWinnerEntry.h"
#include "entries/frmAutoExpVoucher.h"
#include "entries/frmPayment.h"
#include "entries/frmQuickPayment.h"
#include "entries/frmTraceAmountInLedger.h"
#include "loans/frmLoanEntry.h"
#include "loans/frmLoanReceipt.h"
#include "masters/frmAccounts.h"
#include "masters/frmLoanMaster.h"
#include "plans/frmFixedPlan.h"
#include "plans/frmPlanMaster.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>

namespace hv::test {
namespace {

// Fixed IDs, so that the membership row in SetUp can point at Ravi's account without looking it
// up.
constexpr qint64 kApRavi = 7001, kApRent = 7002, kApBank = 7003;

// SetUp stores the accounts and the membership that the windows need. Each case then opens a
// window through shown, types into one box and has the window read it through enterIn or click,
// while everythingStored gives the picture of the database before and after. closeAll runs after
// each typed text and once more in TearDown, which also covers a test that stopped early at an
// ASSERT.
class AmountPaisaTest : public CompanyTest {
protected:
    void SetUp() override {
        // The company fixture comes first because the rows below go into its database.
        CompanyTest::SetUp();
        struct Acc {
            qint64 id;
            const char* name;
            int group;
            const char* groupName;
        };
        // The cases type "Ravi Kumar" and "Rent" into the windows as account names, so a change of
        // name here must be made there as well.
        for (const Acc& a : {Acc{kApRavi, "Ravi Kumar", 99, "CUSTOMERS"}, Acc{kApRent, "Rent", 25, "Indirect Expenses"},
                             Acc{kApBank, "State Bank", 12, "Bank Accounts"}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id}, {"AccountName", a.name}, {"PrintName", a.name},
                       {"AccountsGroupID", a.group}, {"AccountsGroupName", a.groupName}, {"UnderGroupID", 6},
                       {"UnderGroupName", "Current Assets"}, {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0},
                       {"Amount1", 0.0}});
        // A draw membership of Ravi's, for the draw windows.
        insertRow(db(), "Ref1",
                  {{"RefID", -1}, {"RefNo", 5}, {"VchNo", 5}, {"VoucherID", 0}, {"TransactionType", "Account"},
                   {"OT2", "Account"}, {"Method", "New Ref"}, {"AccountID", kApRavi}, {"AccountName", "Ravi Kumar"},
                   {"DrawNo", 5}, {"DrawName", "Gold"}, {"RefAmount", 1000}, {"SubType", "Active"}});
    }
    void TearDown() override {
        // The windows go before the company fixture they work on.
        closeAll();
        CompanyTest::TearDown();
    }
    // Works in three steps: visible windows are closed, those in the list are deleted outright in
    // case closing only hid them, and then posted deletions are delivered. A window missing from
    // the list, such as frmOldCase, goes away only if closing it posts its deletion. After this
    // the QPointers to deleted windows are null.
    static void closeAll() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        for (const char* name : {"frmBankEntry", "frmDrawReceipt", "frmWinnerEntry", "frmAutoExpVoucher",
                                 "frmTraceAmountInLedger", "frmLoanEntry", "frmLoanReceipt", "frmAccounts",
                                 "frmLoanMaster", "frmFixedPlan", "frmPlanMaster"})
            while (QWidget* w = findWindow(QString::fromLatin1(name)))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T>
    static T* shown(T* w) {
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function must
        // return the window. The window has to be active for the box to receive the keyboard
        // focus.
        EXPECT_TRUE(showActive(w));
        QApplication::processEvents();
        return w;
    }
    // Return is pressed with the focus in the widget, as a user would do it, and the events it
    // posts are handled before the caller checks the result.
    static void enterIn(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
    }
    static void click(QPushButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Every row of every table of the company, as text: what a refused read must leave as it was.
    QString everythingStored() {
        QString out;
        // SQLite's own tables are left out, and sorting by name gives both pictures the same order
        // of tables.
        QSqlQuery tables = exec(db(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                      "'sqlite_%' ORDER BY name");
        while (tables.next()) {
            const QString name = tables.value(0).toString();
            out += name + ':';
            // The rows need no sorting, as the two pictures are taken with the same query and an
            // untouched table reads back alike. A row holding 5 and Gold becomes "5|Gold|".
            QSqlQuery q = exec(db(), QString("SELECT * FROM \"%1\"").arg(name));
            while (q.next())
                for (int c = 0; c < q.record().count(); ++c)
                    out += q.value(c).toString() + '|';
            out += '\n';
        }
        return out;
    }
};

TEST_F(AmountPaisaTest, APartOfAPaisaIsRefusedInEveryAmountBoxAndNothingIsStored) {
    // Shared between the open and read steps of a case, which capture them by reference: open sets
    // the pointer and read uses it. They have to be set anew for each typed text, because closeAll
    // deletes the window in between.
    QPointer<frmPayment> pay;
    QPointer<frmQuickPayment> quick;
    QPointer<frmBankEntry> bank;
    QPointer<frmCase> newCase;
    QPointer<frmOldCase> oldCase;
    QPointer<frmLoanEntry> loan;
    QPointer<frmLoanReceipt> loanReceipt;
    QPointer<frmDrawReceipt> draw;
    QPointer<frmWinnerEntry> winner;
    QPointer<frmFixedPlan> plan;
    QPointer<frmPlanMaster> planMaster;
    QPointer<frmAccounts> account;
    QPointer<frmLoanMaster> loanType;
    QPointer<frmAutoExpVoucher> expenses;
    QPointer<frmTraceAmountInLedger> trace;

    // The test runs open, types into the box it returns, and then runs read. All else the window
    // asks for before it reads the box must be filled in by open, or another message would come up
    // in place of the expected refusal.
    struct Case {
        const char* window;
        const char* field;                          // the box as the refusal names it
        std::function<QLineEdit*()> open;           // the window opened and filled but for the box
        std::function<void()> read;                 // the key or click that reads the box
    };
    const Case cases[] = {
        {"journal", "Amount",
         [&] {
             // The amount goes into txtAmount, but it is read only on Return in the narration box,
             // so that is where the read step presses the key.
             pay = shown(ShowPaymentWindow("Journal"));
             pay->cboDC->setCurrentIndex(pay->cboDC->findText("D"));
             pay->cboAccountName->setEditText("Rent");
             return pay->txtAmount;
         },
         [&] { enterIn(pay->cboShortNarration); }},
        {"payment", "Amount",
         [&] {
             pay = shown(ShowPaymentWindow("Payment"));
             pay->cboAccountName->setEditText("Rent");
             return pay->txtAmount;
         },
         [&] { enterIn(pay->cboShortNarration); }},
        {"quick receipt", "Total Amount",
         [&] {
             quick = shown(ShowQuickEntry("Quick Receipt"));
             quick->txtAccountName->setText("Ravi Kumar");
             return quick->txtAmount;
         },
         [&] { enterIn(quick->txtAmount); }},
        {"quick payment: penalty", "Plenty",
         [&] {
             quick = shown(ShowQuickEntry("Quick Payment"));
             quick->txtAccountName->setText("Ravi Kumar");
             // The main amount is a good one, so the refusal can only concern txtDiscountAmount,
             // which the message calls "Plenty".
             quick->txtAmount->setText("500");
             return quick->txtDiscountAmount;
         },
         [&] { enterIn(quick->txtDiscountAmount); }},
        {"bank entry", "Amount",
         [&] {
             bank = shown(ShowBankEntry());
             return bank->txtAmount;
         },
         [&] { click(bank->cmdSave); }},
        {"new case", "File Charges",
         [&] {
             // No other field is filled here: Return in the charge box is enough to have that box
             // read.
             newCase = shown(ShowNewCase());
             return newCase->txtFileCharge;
         },
         [&] { enterIn(newCase->txtFileCharge); }},
        {"old case", "Finance Amount",
         [&] {
             oldCase = shown(new frmOldCase());
             // This window is created directly and closeAll does not list its name, so the
             // attribute is what gets it deleted: close() posts the deletion and closeAll delivers
             // it.
             oldCase->setAttribute(Qt::WA_DeleteOnClose);
             // The entry is started here, so the later click on cmdNew is the one that reads the
             // boxes.
             oldCase->startNewEntry();
             oldCase->txtAccount->setText("Ravi Kumar");
             return oldCase->txtFinanceAmt;
         },
         [&] { click(oldCase->cmdNew); }},
        {"loan entry", "Total Amount",
         [&] {
             loan = shown(showWindow<frmLoanEntry>("frmLoanEntry"));
             return loan->txtAmount;
         },
         [&] { click(loan->cmdSave); }},
        {"loan receipt", "Amount",
         [&] {
             loanReceipt = shown(showWindow<frmLoanReceipt>("frmLoanReceipt"));
             return loanReceipt->txtAmount;
         },
         [&] { click(loanReceipt->cmdSave); }},
        {"draw receipt", "Total Amount",
         [&] {
             draw = shown(showWindow<frmDrawReceipt>("frmDrawReceipt"));
             // The name belongs to the account with the membership stored in SetUp.
             draw->txtAccountName->setText("Ravi Kumar");
             return draw->txtAmount;
         },
         [&] { enterIn(draw->txtAmount); }},
        {"winner entry", "Post Amt",
         [&] {
             winner = shown(showWindow<frmWinnerEntry>("frmWinnerEntry"));
             // The voucher number is filled in so that the save gets as far as the amount.
             winner->txtVchNo->setText("1");
             return winner->txtAmount;
         },
         [&] { click(winner->cmdSave); }},
        {"fixed plan", "Fixed Amt",
         [&] {
             plan = shown(showWindow<frmFixedPlan>("frmFixedPlan"));
             return plan->txtFixedAmt;
         },
         [&] { enterIn(plan->txtFixedAmt); }},
        {"plan master", "1st",
         [&] {
             planMaster = shown(showWindow<frmPlanMaster>("frmPlanMaster"));
             planMaster->txtPlanName->setText("Gold Plan");
             // The first box of the array is the one the refusal calls "1st".
             return planMaster->txtON[0];
         },
         [&] { click(planMaster->cmdSave); }},
        {"account master: opening", "Op. Bal.",
         [&] {
             account = shown(showWindow<frmAccounts>("frmAccounts"));
             // With a name and a group given, the opening balance is the only thing left to
             // refuse.
             account->txtAccountName->setText("Lender");
             account->cboAccountsGroupName->setEditText("CUSTOMERS");
             return account->txtOPBal;
         },
         [&] { click(account->cmdAdd); }},
        {"loan type defaults", "File Charges",
         [&] {
             loanType = shown(showWindow<frmLoanMaster>("frmLoanMaster"));
             // The same button is clicked twice in this case: here to start the entry, and in the
             // read step to have the filled boxes read.
             click(loanType->cmdNew);
             loanType->txtLoanMasterName->setText("Monthly Loan");
             return loanType->txtFileCharges;
         },
         [&] { click(loanType->cmdNew); }},
        {"expense series", "Minimum Amount",
         [&] {
             expenses = shown(showWindow<frmAutoExpVoucher>("frmAutoExpVoucher"));
             return expenses->txtMinAmt;
         },
         [&] { click(expenses->cmdGenerate); }},
        {"amount trace", "From Amount",
         [&] {
             trace = shown(showWindow<frmTraceAmountInLedger>("frmTraceAmountInLedger"));
             return trace->txtFromBill;
         },
         [&] { click(trace->cmdOK); }},
    };
    for (const Case& c : cases) {
        // Both texts end in half a paisa: 1,400.005 is 140000.5 paise and 100.555 is 10055.5. The
        // first has a thousands comma as well, so both ways of writing are tried.
        for (const QString& typed : {QStringLiteral("1,400.005"), QStringLiteral("100.555")}) {
            SCOPED_TRACE(std::string(c.window) + " \"" + typed.toStdString() + "\"");
            QLineEdit* box = c.open();
            ASSERT_NE(box, nullptr);
            box->setFocus();
            // Some boxes may open with a text in them; selecting it makes the typed amount replace
            // it.
            box->selectAll();
            QTest::keyClicks(box, typed);
            // The third decimal must get through the typing, because the refusal under test comes
            // only when the window reads the box.
            ASSERT_EQ(box->text(), typed);
            // Taken after the window is open and the text typed, so that whatever opening stores
            // is not blamed on the read.
            const QString before = everythingStored();
            // Emptied just before the read, so that the last message can only come from it.
            msg->clear();
            c.read();
            // The expected text is built from the field name and the text exactly as typed, comma
            // included, so a message naming another box fails as well.
            EXPECT_EQ(msg->lastText(), amountRefusal(QString::fromLatin1(c.field), typed)) << msg->texts().join(" | ").toStdString();
            EXPECT_EQ(box->text(), typed);  // nothing typed is lost
            // The two pictures are compared inside EXPECT_TRUE because EXPECT_EQ would print the
            // whole database twice on a failure.
            EXPECT_TRUE(everythingStored() == before);
            // The next text gets a newly opened window, free of what this one left in its boxes.
            closeAll();
        }
    }
}

}  // namespace
}  // namespace hv::test
