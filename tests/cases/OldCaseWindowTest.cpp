// The old case window: its load, modes and Esc, the reset, the default case date and the case
// number proposal, the typed dates, the Enter path, the customer list and picks, and the custom
// fields of the loan type.
#include "platform/Clock.h"
#include "cases/OldCaseTestUtil.h"
#include "cases/CaseOpeners.h"

namespace hv::test {
namespace {

class OldCaseWindowTest : public OldCaseTest {};

QString ocwFocusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// The loan type list has the focus (its list drops open as it gets it).
bool ocwInLoanType(frmOldCase* w) {
    // An open list can hold the focus in its own view and not in the box, so either state counts
    // as being in the loan type.
    return QApplication::focusWidget() == w->cboLoanMaster || (w->cboLoanMaster->view() && w->cboLoanMaster->view()->isVisible());
}

TEST_F(OldCaseWindowTest, LoadsInNewWithItsDefaults) {
    frmOldCase* w = loadOld();
    EXPECT_EQ(w->windowTitle(), "OLD CASE");
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_EQ(w->txtDays->text(), "1");
    EXPECT_EQ(w->cboFrequency->currentText(), "Day");
    EXPECT_EQ(w->cboChargesType->currentText(), "Paid");
    EXPECT_EQ(w->cboYears->currentText(), "Months");
    EXPECT_EQ(w->txtTranType->text(), "Old Case");
    // The first entry is a placeholder and no agent, so real agents start at index 1. The reset
    // test relies on that when it picks one.
    EXPECT_EQ(items(w->cboBrokerName), QStringList({"--Select Agent--", "Mohan Agent"}));
    EXPECT_EQ(items(w->cboLoanMaster), QStringList({"Daily Loan", "Gold Loan", "Monthly Loan"}));
    EXPECT_FALSE(w->fraParty->isEnabled());
    EXPECT_FALSE(w->fraEMI->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    EXPECT_TRUE(w->Grid->isColumnHidden(frmOldCase::GridRefID));
    EXPECT_TRUE(w->Grid->isColumnHidden(frmOldCase::GridChqNo));
    // The count includes the two hidden columns. They stay in the grid, so code and tests can
    // still read and write them by their column constants.
    EXPECT_EQ(w->Grid->columnCount(), 8);
    // The dates are limited to the financial year; the first due date is not.
    EXPECT_EQ(w->dtpDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpDate->maximumDate(), QDate(2025, 3, 31));
    // A date well before the year's start is accepted, because an old case may have begun before
    // these books did.
    EXPECT_TRUE(w->dtpStartOn->setDate(QDate(2019, 1, 1)));
    w->cmdNew->click();
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_TRUE(w->fraParty->isEnabled());
    EXPECT_EQ(ocwFocusName(), "txtDate");
}

// Esc peels off one layer at a time: an open customer list first, then the entry after a question,
// and the window itself only when no entry is under way. Each step below depends on the state the
// one before it left.
TEST_F(OldCaseWindowTest, EscHidesTheListThenAsksThenClosesInNew) {
    frmOldCase* w = openOld();
    w->txtAccount->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->fraAccount->isVisible());
    escape();
    EXPECT_FALSE(w->fraAccount->isVisible());
    EXPECT_TRUE(msg->records().empty());
    // No must leave the entry open, still in "&Save", so that the same key can ask again with Yes.
    msg->answer(MsgResult::No);
    escape();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Do You Want to Cancel Entry?");
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    msg->answer(MsgResult::Yes);
    escape();
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_EQ(ocwFocusName(), "cmdNew");
    // The window deletes itself on close, so it is watched through a guarded pointer. A plain
    // pointer would dangle in the last check.
    QPointer<frmOldCase> alive(w);
    escape();
    // Deletion on close is only posted as an event, and it is delivered here by hand. The check
    // after it takes either a deleted window or one that is merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(OldCaseWindowTest, ResetKeepsTheHeadDefaultsAndDropsTheIds) {
    frmOldCase* w = openOld();
    fillOld(w);
    w->txtNarration->setText("old ledger page");
    w->cboBrokerName->setCurrentIndex(1);
    // An id is planted as if a stored case were loaded. The reset must drop it, or the next entry
    // would still carry the old voucher's id.
    w->txtVoucherID->setText("55");
    w->txtOT[3]->setText("blue");
    // The reset keeps what tends to repeat from one old case to the next, such as the date,
    // narration, folio, loan type, agent and step. It empties what belongs to a single case,
    // including the custom fields and the ids, and goes back to "&New".
    w->CleanBox();
    EXPECT_EQ(w->txtDate->text(), "10-04-2024");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 4, 10));
    EXPECT_EQ(w->txtNarration->text(), "old ledger page");
    EXPECT_EQ(w->txtLedgerFolioNo->text(), "F-12");
    EXPECT_EQ(w->cboLoanMaster->currentText(), "Monthly Loan");
    EXPECT_EQ(w->cboBrokerName->currentText(), "Mohan Agent");
    EXPECT_EQ(w->cboFrequency->currentText(), "Month");
    EXPECT_EQ(w->txtDays->text(), "1");
    EXPECT_EQ(w->Grid->rowCount(), 0);
    for (QLineEdit* e : {w->txtAccount, w->txtFinanceAmt, w->txtReceiptAmt, w->txtBalanceAmt, w->txtPurchaseBillNo,
                         w->txtOT[3], w->txtAccountID, w->txtVoucherID})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_EQ(w->cmdNew->text(), "&New");
}

TEST_F(OldCaseWindowTest, DefaultCaseDateByTheCompanyOption) {
    // The later voucher is a Journal and the earlier one a Quick Payment, so the expected
    // 01-06-2024 shows that the maximum is not limited to case vouchers.
    insertRow(companyConnection(), "Voucher",
              {{"VoucherID", 900}, {"TransactionType", "Journal"}, {"EntryDate", "2024-06-01"}});
    insertRow(companyConnection(), "Voucher",
              {{"VoucherID", 901}, {"TransactionType", "Quick Payment"}, {"EntryDate", "2024-05-02"}});
    const QString today = formatDate(clockToday());
    // The current date is held inside the financial year, so the expectation is right on whatever
    // day the test runs: a day after the year's end gives 31-03-2025, and one before its start
    // gives 01-04-2024.
    const QDate inYear = std::clamp(clockToday(), QDate(2024, 4, 1), QDate(2025, 3, 31));
    struct Row {
        const char* option;
        QString expected;
    } const cases[] = {
        {"Show Max Date", "01-06-2024"},
        {"Show Current Date", formatDate(inYear)},
        {"Show Last Voucher Date", formatDate(inYear)},  // the closed lookup gives today
        {"Something Else", ""},
    };
    for (const Row& c : cases) {
        // The options are replaced and reread before the window is created, because the default
        // date is checked straight after loading.
        exec(db(), "DELETE FROM Options");
        insertRow(companyConnection(), "Options", {{"OT15", c.option}});
        refreshCompanyOptions();
        frmOldCase* w = loadOld();
        EXPECT_EQ(w->txtDate->text(), c.expected) << c.option << " today " << today.toStdString();
        // Each pass deletes its own window. TearDown deletes only the one the pointer holds last,
        // so earlier windows would otherwise be left behind.
        delete owin.data();
    }
}

// The proposal is the highest number among old cases plus one. With 3 and 12 stored it is 13: the
// gap at 4 is not filled, and the new case numbered 40 does not count.
TEST_F(OldCaseWindowTest, CaseNumberProposedOnEveryEntryInSaveOnly) {
    for (int n : {3, 12})
        insertRow(companyConnection(), "Voucher",
                  {{"VoucherID", 800 + n}, {"TransactionType", "Old Case"}, {"VchNo", n}, {"EntryDate", "2024-04-05"}});
    insertRow(companyConnection(), "Voucher",
              {{"VoucherID", 850}, {"TransactionType", "New Case"}, {"VchNo", 40}, {"EntryDate", "2024-04-05"}});
    frmOldCase* w = openOld();
    w->txtPurchaseBillNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "13");
    EXPECT_EQ(w->txtvchno->text(), "13");
    // In "&Save" each entry into the box proposes afresh, so a number typed by hand is overwritten
    // when the focus comes back.
    type(w->txtPurchaseBillNo, "A-77");
    w->txtAccount->setFocus();
    w->txtPurchaseBillNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "13");

    w->setCaseMode(CaseWindowBase::CaseMode::Update);
    // The focus has to leave the box first. Setting it on a box that already has it raises no
    // focus event, and the check would then pass without testing anything.
    w->txtAccount->setFocus();
    w->txtPurchaseBillNo->setText("A-77");
    w->txtPurchaseBillNo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "A-77");
}

TEST_F(OldCaseWindowTest, TypedCaseDateGivesTheWeekdayAndTheFirstDueDate) {
    frmOldCase* w = openOld();
    // The typed day and month are completed to 05-06-2024, and leaving the box carries that day on
    // to the picker, the weekday label and the first due date.
    enter(w->txtDate, "5.6");
    EXPECT_EQ(w->txtDate->text(), "05-06-2024");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(w->lblDay->text(), "(Wed)");
    EXPECT_EQ(ocwFocusName(), "txtPurchaseBillNo");
    EXPECT_EQ(w->txtStartOnDate->text(), "05-06-2024");
    EXPECT_EQ(w->dtpStartOn->date(), QDate(2024, 6, 5));

    // Letters never reach the box; an impossible date is refused and keeps the focus.
    msg->clear();
    // The box drops the x and the y as they are typed, which leaves 31-13. There is no month 13,
    // so Enter refuses it, and the picker keeps the last good date.
    type(w->txtDate, "3x1-1y3");
    EXPECT_EQ(w->txtDate->text(), "31-13");
    press(w->txtDate, Qt::Key_Return);
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");
    EXPECT_EQ(ocwFocusName(), "txtDate");
    EXPECT_EQ(w->dtpDate->date(), QDate(2024, 6, 5));

    // In "Updat&e" leaving the date keeps the stored first due date.
    w->setCaseMode(CaseWindowBase::CaseMode::Update);
    // A first due date unlike the case date is planted, so any copying from the date box would
    // show at once.
    w->txtStartOnDate->setText("01-01-2020");
    enter(w->txtDate, "7.6");
    EXPECT_EQ(w->txtStartOnDate->text(), "01-01-2020");
}

// The window opens from the menu with the date box holding the proposed day, all of it selected,
// as the new case window does: a date typed at once takes its place and is not added to it.
TEST_F(OldCaseWindowTest, ADateTypedAtOnceReplacesTheProposedDay) {
    // This goes through the menu's opener, because the selection depends on how the window is
    // opened. The result is stored in the fixture's pointer so that TearDown deletes it.
    owin = ShowOldCase();
    ASSERT_TRUE(showActive(owin));
    ASSERT_EQ(ocwFocusName(), "txtDate");
    EXPECT_EQ(owin->txtDate->selectedText(), owin->txtDate->text());
    // The keys are sent with no clearing or selecting beforehand. If the proposed day were not
    // selected, they would be added to it and the date would come out wrong.
    QTest::keyClicks(owin->txtDate, "12-4");
    press(owin->txtDate, Qt::Key_Return);
    EXPECT_EQ(owin->txtDate->text(), "12-04-2024");
    EXPECT_EQ(ocwFocusName(), "txtPurchaseBillNo");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// The test walks the form by Enter alone, so the order of these steps is the tab path itself.
// Values worked out on the way are checked where the user would first see them.
TEST_F(OldCaseWindowTest, EnterPathThroughTheTerms) {
    frmOldCase* w = openOld();
    press(w->txtFinanceAmt, Qt::Key_Return);
    EXPECT_EQ(ocwFocusName(), "txtFinanceAmt");  // an empty finance amount keeps the focus
    enter(w->txtFinanceAmt, "12000");
    EXPECT_EQ(ocwFocusName(), "txtInterestAmt");
    enter(w->txtInterestAmt, "3000");
    enter(w->txtNoOfInstallment, "5");
    EXPECT_EQ(ocwFocusName(), "txtFileCharge");
    press(w->txtFileCharge, Qt::Key_Return);
    EXPECT_EQ(ocwFocusName(), "cboChargesType");
    // The press moves the focus on, so the matching release arrives at the charges list and
    // triggers its calculation: (12000 + 3000) / 5 = 3000.00.
    QTest::keyRelease(w->cboChargesType, Qt::Key_Return);  // the user's release lands in the new box
    EXPECT_EQ(w->txtFirstEMI->text(), "3000.00");  // the release of that Enter computes it
    press(w->cboChargesType, Qt::Key_Return);
    EXPECT_EQ(ocwFocusName(), "txtFirstEMI");
    press(w->txtFirstEMI, Qt::Key_Return);
    EXPECT_EQ(ocwFocusName(), "txtStartOnDate");
    enter(w->txtStartOnDate, "15-05-2023");  // before the financial year: still taken
    EXPECT_EQ(w->dtpStartOn->date(), QDate(2023, 5, 15));
    EXPECT_EQ(ocwFocusName(), "txtDays");
    press(w->txtDays, Qt::Key_Return);
    press(w->cboFrequency, Qt::Key_Return);
    EXPECT_EQ(ocwFocusName(), "txtReceiptAmt");
    enter(w->txtReceiptAmt, "4500");
    EXPECT_EQ(ocwFocusName(), "txtBalanceAmt");
    // The balance follows from the total of 15000 less the 4500 just typed.
    EXPECT_EQ(w->txtBalanceAmt->text(), "10500.00");
    // Each Enter goes to whichever widget has the focus, so one wrong stop makes the stops after
    // it fail too.
    for (const char* next : {"txtLedgerFolioNo", "cboBrokerName", "txtGName", "txtGAddress", "txtGPhone",
                             "txtDocument", "cmdCalculate"}) {
        press(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(ocwFocusName(), next);
    }
    EXPECT_EQ(back(w->txtGName), oleColor(16709619));
}

TEST_F(OldCaseWindowTest, CustomerListTextsLimitAndPicks) {
    // The sign of the stored amount picks the side: -250 shows as 250.00 Cr. and 1500 as 1500.00
    // Dr. Zero shows as Cr.
    exec(db(), "UPDATE Account SET Amount1 = ? WHERE AccountID = ?", {-250.0, cwRavi});
    exec(db(), "UPDATE Account SET Amount1 = ? WHERE AccountID = ?", {1500.0, cwSita});
    account(4100, "Ramesh", 99, "CUSTOMERS", {{"Amount1", 0.0}});
    frmOldCase* w = openOld();
    type(w->txtAccount, "r");
    EXPECT_EQ(cells(w->LvAccount, 1), QStringList({"Ramesh", "Ravi Kumar"}));
    EXPECT_EQ(cells(w->LvAccount, 5), QStringList({"0.00 Cr.", "250.00 Cr."}));
    // Only one row comes back although Ramesh also contains an s, so the typed text must match the
    // start of the name.
    type(w->txtAccount, "s");
    EXPECT_EQ(cells(w->LvAccount, 5), QStringList({"1500.00 Dr."}));
    // Sixty matching customers are added to go past the list's limit of 50 rows.
    for (int i = 0; i < 60; ++i)
        account(5000 + i, QString("Zed %1").arg(i, 2, 10, QChar('0')), 99, "CUSTOMERS");
    type(w->txtAccount, "zed");
    EXPECT_EQ(w->LvAccountRows->rowCount(), 50);

    // Enter on an empty box does nothing; the list's Enter picks its row with its labels.
    w->txtAccount->clear();
    press(w->txtAccount, Qt::Key_Return);
    EXPECT_EQ(ocwFocusName(), "txtAccount");
    type(w->txtAccount, "sita");
    // Down moves from the box into the list, and Enter there takes the current row. The pick fills
    // the name, the id and the labels, hides the list and goes on to the loan type.
    press(w->txtAccount, Qt::Key_Down);
    press(w->LvAccount, Qt::Key_Return);
    EXPECT_EQ(w->txtAccount->text(), "Sita Devi");
    EXPECT_EQ(w->txtAccountID->text(), QString::number(cwSita));
    EXPECT_EQ(w->lblPartyBal->text(), "Balance : 1500.00 Dr.");
    EXPECT_TRUE(w->lblPartyGSTNo[0]->text().startsWith("GST No.: "));
    EXPECT_FALSE(w->fraAccount->isVisible());
    EXPECT_TRUE(ocwInLoanType(w));

    // A name typed over the pick drops the picked id; an exact name of any group is taken.
    hv::test::closeDropDown(w, w->cboLoanMaster);
    // The name is typed in lower case and comes back as it is stored, so the match ignores case.
    // The id stays empty while typing and is set only by Enter, so it never belongs to a name that
    // is no longer in the box.
    type(w->txtAccount, "gopal traders");
    EXPECT_EQ(w->txtAccountID->text(), "");
    press(w->txtAccount, Qt::Key_Return);
    EXPECT_EQ(w->txtAccount->text(), "Gopal Traders");
    EXPECT_EQ(w->txtAccountID->text(), QString::number(cwSupplier));
    EXPECT_TRUE(ocwInLoanType(w));
    // A name that is no account keeps the focus without a message.
    hv::test::closeDropDown(w, w->cboLoanMaster);
    msg->clear();
    // The apostrophe is deliberate: the lookup must treat it as an ordinary character and simply
    // find nothing.
    enter(w->txtAccount, "Nobody's");
    EXPECT_EQ(ocwFocusName(), "txtAccount");
    EXPECT_TRUE(msg->records().empty());
}

// A loan type's count decides how many of the 30 custom fields are shown. A count over 30 or a
// fractional one, here 31 and 2.5, shows all 30, and 0 shows none.
TEST_F(OldCaseWindowTest, CustomFieldsFollowTheLoanTypeCount) {
    loanType(10, "Thirty", 30, {}, {});
    loanType(11, "TwentyThree", 23, {}, {"One"});
    loanType(12, "Ten", 10, {}, {});
    loanType(13, "Five", 5, {}, {});
    loanType(14, "TooMany", 31, {}, {});
    loanType(15, "Half", 2.5, {}, {});
    frmOldCase* w = openOld();
    w->LoadLoanMaster();
    // The three calls are made here in a fixed order after the index is set, so the test does not
    // depend on which keys or signals start them in the window.
    auto pick = [&](const char* name) {
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText(name));
        w->GETLoanMasterID();
        w->GETLoanMasterAddField();
        w->GetLoadTxtField();
    };
    // The order goes up and then down again, so the last case also shows that fields from a larger
    // type are hidden when a smaller one is picked.
    const std::pair<const char*, int> cases[] = {{"Gold Loan", 0}, {"TwentyThree", 23}, {"Thirty", 30},
                                                 {"TooMany", 30}, {"Half", 30}, {"Ten", 10}};
    for (const auto& [name, shown] : cases) {
        pick(name);
        EXPECT_EQ(shownOldFields(w), shown) << name;
    }
    pick("Gold Loan");
    EXPECT_EQ(w->txtLoanMasterID->text(), "3");
    EXPECT_EQ(w->txtAccountID1->text(), QString::number(ocLoanAccount));
    EXPECT_EQ(shownOldFields(w), 0);
    // Field 7 is filled while hidden and lies beyond the five that the next type shows. Changing
    // the type alters only what is visible and does not clear the text.
    w->txtOT[7]->setText("kept");
    pick("Five");
    EXPECT_EQ(shownOldFields(w), 5);
    EXPECT_EQ(w->txtOT[7]->text(), "kept");
    EXPECT_EQ(w->txtOT[1]->maxLength(), 50);
}

}  // namespace
}  // namespace hv::test
