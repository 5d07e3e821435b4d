// The case window: modes, Esc order, pages, dates, numbers, pickers, loan types, clearing.
#include "cases/CaseWindowTestUtil.h"

#include <QPlainTextEdit>

namespace hv::test {
namespace {

// ---- modes and Esc ----

TEST_F(CaseWindowTest, LoadsIdleWithPageOneAndTheDefaults) {
    // load() leaves the window idle: the main button reads "&New" and the party and EMI frames are
    // disabled. Tests that need an entry in progress use open(), after which the same button reads
    // "&Save".
    frmCase* w = load();
    EXPECT_EQ(w->windowTitle(), "NEW CASE");
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_FALSE(w->fraParty->isEnabled());
    EXPECT_FALSE(w->fraEMI->isEnabled());
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    // isVisible() is true only when the parents are shown too, so this also proves that the window
    // itself is on screen. Without it the checks for hidden frames below would pass on a window
    // that never opened.
    EXPECT_TRUE(w->fraEMI->isVisible());
    EXPECT_FALSE(w->fraGurantor->isVisible());
    for (QFrame* f : {w->fraInterest, w->fraPayment, w->fraAccount, w->fraAttachements, w->Frame3_2})
        EXPECT_FALSE(f->isVisible()) << f->objectName().toStdString();
    EXPECT_EQ(w->cboFrequency->currentText(), "Day");
    EXPECT_EQ(w->cboYears->currentText(), "Months");
    EXPECT_EQ(w->cboFineType->currentText(), "Day");
    EXPECT_EQ(w->cboChargesType->currentText(), "Paid");
    EXPECT_EQ(items(w->cboChargesType), QStringList({"Paid", "Adjustment", "Pending"}));
    EXPECT_EQ(w->txtDays->text(), "1");
    EXPECT_EQ(w->txtTranType->text(), "New Case");
    EXPECT_EQ(w->Grid2->rowCount(), 11);
    EXPECT_EQ(w->cmdAttach->text(), "Attach");
    EXPECT_FALSE(w->imgPhoto1->pixmap().isNull());  // the default picture until the first clearing
    // The schedule grid's columns.
    QStringList headers;
    // horizontalHeaderItem() returns null for a column without a header item, so a column added to
    // the grid needs its caption set, or this loop dereferences null before any comparison is
    // made.
    for (int c = 0; c < w->Grid->columnCount(); ++c)
        headers << w->Grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"RefID", "Installment No.", "Installment Amount", "Due Dt.", "Chq. No.", "Del"}));
    EXPECT_TRUE(w->Grid->isColumnHidden(0));
    // The loan type is filled but nothing looked up yet.
    EXPECT_EQ(w->cboLoanMaster->currentText(), "Daily Loan");
    EXPECT_TRUE(w->txtLoanMasterID->text().isEmpty());
    EXPECT_EQ(shownFields(w), 0);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(CaseWindowTest, EscInNewModeUnloadsWithoutAQuestion) {
    load();
    escape();
    // Qt does not handle a deleteLater() request in a plain processEvents() call at the same loop
    // level. The deferred deletes are therefore sent explicitly, so that a window deleted that way
    // is really gone when win is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CaseWindowTest, EscHidesThePopUpsInOrderThenAsksToCancel) {
    frmCase* w = open();
    w->txtFinanceAmt->setText("5000");
    // The frames are opened in the order interest, attachments, payment, but Esc hides
    // attachments, interest, payment. The order is thus fixed by the window and is not simply last
    // opened, first closed.
    w->fraInterest->show();
    w->cmdAttach->click();
    w->fraPayment->show();
    ASSERT_TRUE(w->fraAttachements->isVisible());

    escape();
    EXPECT_FALSE(w->fraAttachements->isVisible());
    EXPECT_TRUE(w->fraInterest->isVisible());
    escape();
    EXPECT_FALSE(w->fraInterest->isVisible());
    EXPECT_TRUE(w->fraPayment->isVisible());
    escape();
    EXPECT_FALSE(w->fraPayment->isVisible());
    // Three Esc presses have closed three frames without a question. The question belongs to the
    // first Esc that finds no pop-up left to hide.
    EXPECT_TRUE(msg->records().empty());

    // No: nothing changes.
    msg->answer(MsgResult::No);
    // The answer has to be set before the key, because the question is put and answered while the
    // Esc is still being handled.
    escape();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().at(0).text, "Do You Want to Cancel Entry?");
    EXPECT_EQ(msg->records().at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(msg->records().at(0).icon, MsgIcon::Question);
    EXPECT_EQ(msg->records().at(0).title, "");
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_EQ(w->txtFinanceAmt->text(), "5000");

    // Yes: the window is cleared.
    msg->answer(MsgResult::Yes);
    // Confirming the cancel ends the entry but not the window: it falls back to the "&New" state
    // and win stays set. It takes an Esc in that idle state to unload it, as the test above shows.
    escape();
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_TRUE(w->txtFinanceAmt->text().isEmpty());
    EXPECT_FALSE(w->fraParty->isEnabled());
    EXPECT_FALSE(win.isNull());
}

TEST_F(CaseWindowTest, GuarantorPageCountsAsAPopUp) {
    frmCase* w = open();
    w->lblGurantor->click();
    EXPECT_TRUE(w->fraGurantor->isVisible());
    EXPECT_FALSE(w->fraEMI->isVisible());
    // The focus sits in a box that vanishes together with its page. The second Esc below must
    // still reach the window's question although the box that had the focus is hidden by then.
    w->txtGName->setFocus();
    escape();
    EXPECT_FALSE(w->fraGurantor->isVisible());
    // Hiding the guarantor page does not bring the case detail page back. Until a tab label is
    // clicked, none of the three pages is in front.
    EXPECT_FALSE(w->fraEMI->isVisible());
    EXPECT_FALSE(w->fraBasic->isVisible());
    // The guarantor label keeps the colours of the page shown.
    EXPECT_EQ(w->lblGurantor->palette().color(QPalette::Button), oleColor(11896851));
    EXPECT_TRUE(msg->records().empty());
    msg->answer(MsgResult::No);
    escape();
    EXPECT_TRUE(msg->saw("Do You Want to Cancel Entry?"));
}

TEST_F(CaseWindowTest, TabLabelsShowTheirPageAndTakeTheColours) {
    frmCase* w = open();
    struct Case {
        QPushButton* label;
        QFrame* page;
    };
    // The case detail page is in front at the start, so it comes last here. That way each click
    // has to change the page, and no row can pass merely because its page was already showing.
    const Case cases[] = {{w->lblBasicInfo, w->fraBasic}, {w->lblGurantor, w->fraGurantor}, {w->lblCaseDetail, w->fraEMI}};
    for (const Case& c : cases) {
        c.label->click();
        for (QFrame* p : {w->fraEMI, w->fraBasic, w->fraGurantor})
            EXPECT_EQ(p->isVisible(), p == c.page) << p->objectName().toStdString();
        for (QPushButton* l : {w->lblCaseDetail, w->lblBasicInfo, w->lblGurantor}) {
            // The two colours swap roles: the label of the shown page has 11896851 as its
            // background and 15925246 as its text, and the other two labels have them the other
            // way round.
            const bool shown = l == c.label;
            EXPECT_EQ(l->palette().color(QPalette::Button), oleColor(shown ? 11896851 : 15925246));
            EXPECT_EQ(l->palette().color(QPalette::ButtonText), oleColor(shown ? 15925246 : 11896851));
        }
    }
}

TEST_F(CaseWindowTest, TabLabelsDoNothingWhileTheHeaderIsDisabled) {
    frmCase* w = load();
    // A simulated mouse press goes through Qt's event delivery, as a user's would. The page in
    // front must stay the case detail page, which is the one shown after loading.
    QTest::mouseClick(w->lblGurantor, Qt::LeftButton);
    EXPECT_FALSE(w->fraGurantor->isVisible());
    EXPECT_TRUE(w->fraEMI->isVisible());
}

TEST_F(CaseWindowTest, NewStartsAnEntryInTheCaseDate) {
    frmCase* w = load();
    w->cmdNew->click();
    // Pending events are run before the focus is checked, so a focus change that is still queued
    // when click() returns counts as well.
    QApplication::processEvents();
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_TRUE(w->fraParty->isEnabled());
    EXPECT_TRUE(w->fraEMI->isEnabled());
    EXPECT_TRUE(w->txtDate->hasFocus());
}

// A loaded case entered again as a new one keeps its values but not the keys of its stored
// instalments and attachments.
TEST_F(CaseWindowTest, NewClearsTheStoredKeysOfALoadedCase) {
    frmCase* w = load();
    // Setting the mode and filling the grids by hand stands in for loading a case from the
    // database. The rows get keys 100, 101 and 102 so that a key left in any of them would show.
    w->setCaseMode(CaseWindowBase::CaseMode::Update);
    w->txtVoucherID->setText("17");
    for (int i = 0; i < 3; ++i) {
        const int r = w->GridAddItem();
        w->setGridCellText(r, frmCase::GridRefID, QString::number(100 + i));
        w->setGridCellText(r, frmCase::GridAmount, "500.00");
    }
    w->Grid2->item(0, frmCase::AttId)->setText("17");
    w->Grid2->item(0, frmCase::AttPath)->setText("/tmp/a.jpg");
    // In Update mode the button reads "Updat&e" and does not start an entry. The window goes back
    // to Idle first, with the old values still in its boxes, and then the click begins a new case
    // from them.
    w->setCaseMode(CaseWindowBase::CaseMode::Idle);
    w->cmdNew->click();
    // The three rows must survive with empty keys. A key left behind would tie an instalment of
    // the new case to a row that belongs to the stored one.
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList({"", "", ""}));
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridAmount), QStringList({"500.00", "500.00", "500.00"}));
    EXPECT_EQ(w->Grid2->item(0, frmCase::AttId)->text(), "");
    EXPECT_EQ(w->Grid2->item(0, frmCase::AttPath)->text(), "/tmp/a.jpg");
    EXPECT_TRUE(w->txtVoucherID->text().isEmpty());
    EXPECT_EQ(w->cmdNew->text(), "&Save");
}

TEST_F(CaseWindowTest, CleanBoxKeepsTheChoicesAndClearsTheCase) {
    frmCase* w = open();
    // The choices are moved away from what a fresh window shows, so that keeping them can be told
    // from resetting them. cboFrequency opens on "Day", for example, so index 0, "Month", is the
    // changed value here.
    w->txtGraceDays->setText("5");
    w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
    w->cboBrokerName->setCurrentIndex(w->cboBrokerName->findText("Mohan Agent"));
    w->cboChargesType->setCurrentIndex(1);
    w->cboFineType->setCurrentIndex(1);
    w->cboFrequency->setCurrentIndex(0);
    w->txtAccount->setText("Ravi Kumar");
    // The key is set after the name, because a change of the text in txtAccount empties the id. In
    // the opposite order txtAccountID would already be empty before CleanBox() runs, and its check
    // would prove nothing.
    w->setCustomerKey(4001);
    for (QLineEdit* e : {w->txtFinanceAmt, w->txtInterestAmt, w->txtNoOfInstallment, w->txtFirstEMI, w->txtRestEMI,
                         w->txtFileCharge, w->txtFine, w->txtCashAmt, w->txtCardAmt, w->txtChequeNo, w->txtGName,
                         w->txtPurchaseBillNo, w->txtvchno, w->txtReLoan, w->txtPhoto1, w->txtPhoto4, w->txtOT[7]})
        e->setText("12");
    w->txtDays->setText("7");
    w->txtDocument->setPlainText("ID proof");
    w->GridAddItem();
    w->Grid2->item(1, frmCase::AttPath)->setText("/tmp/x.pdf");
    w->cmdAttach->setText("Attach = 1");
    // The guarantor page is put in front so that the return to the case detail page, with its
    // label colours, is a real change made by CleanBox().
    w->lblGurantor->click();

    w->CleanBox();

    EXPECT_EQ(w->txtGraceDays->text(), "5");
    EXPECT_EQ(w->cboLoanMaster->currentText(), "Monthly Loan");
    EXPECT_EQ(w->cboBrokerName->currentText(), "Mohan Agent");
    EXPECT_EQ(w->cboChargesType->currentText(), "Adjustment");
    EXPECT_EQ(w->cboFineType->currentText(), "Month");
    EXPECT_EQ(w->cboFrequency->currentText(), "Month");
    // The day count is the exception among the cleared boxes: 7 goes back to its starting value
    // "1" and not to an empty text.
    EXPECT_EQ(w->txtDays->text(), "1");
    for (QLineEdit* e : {w->txtFinanceAmt, w->txtInterestAmt, w->txtNoOfInstallment, w->txtFirstEMI, w->txtRestEMI,
                         w->txtFileCharge, w->txtFine, w->txtCashAmt, w->txtCardAmt, w->txtChequeNo, w->txtGName,
                         w->txtPurchaseBillNo, w->txtvchno, w->txtReLoan, w->txtPhoto1, w->txtPhoto4, w->txtOT[7],
                         w->txtAccount, w->txtAccountID})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(w->txtDocument->toPlainText().isEmpty());
    // After loading, imgPhoto1 shows a default picture. Clearing takes the pictures away
    // altogether and does not put the default back.
    for (QLabel* p : {w->imgPhoto1, w->imgPhoto2, w->imgPhoto3, w->imgPhoto4})
        EXPECT_TRUE(p->pixmap().isNull());
    EXPECT_EQ(w->Grid->rowCount(), 0);
    EXPECT_TRUE(w->fraEMI->isVisible());
    EXPECT_FALSE(w->fraGurantor->isVisible());
    EXPECT_EQ(w->lblCaseDetail->palette().color(QPalette::Button), oleColor(11896851));
    EXPECT_EQ(w->lblGurantor->palette().color(QPalette::Button), oleColor(15925246));
    // The attachments go with the case: eleven empty rows and the plain caption.
    EXPECT_EQ(w->Grid2->rowCount(), 11);
    EXPECT_EQ(gridColumn(w->Grid2, frmCase::AttPath).join(""), "");
    EXPECT_EQ(w->cmdAttach->text(), "Attach");
    EXPECT_EQ(w->cmdNew->text(), "&New");
    EXPECT_FALSE(w->fraParty->isEnabled());
    EXPECT_FALSE(w->fraEMI->isEnabled());
    EXPECT_TRUE(w->cmdNew->hasFocus());
}

// ---- dates (financial year 01-04-2024 to 31-03-2025) ----

TEST_F(CaseWindowTest, TypedDatesTakeTheYearOfTheirPickersRange) {
    frmCase* w = open();
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* text;
        QDateEdit* picker;
        QWidget* next;
    };
    // Only day and month are typed, and the picker's range decides the year. The start date's
    // range begins on 01-04-2024, so 20.1 has to become 20-01-2025. The end date's range reaches
    // back to 1601, so the same 20.1 stays in 2024.
    const Case cases[] = {
        {w->txtStartOnDate, "20.1", "20-01-2025", w->dtpStartOn, w->txtDays},
        {w->txtStartOnDate, "15.2", "15-02-2025", w->dtpStartOn, w->txtDays},
        {w->txtCaseEndDate, "20.1", "20-01-2024", w->dtpCaseEndDate, w->txtFine},
        {w->txtCaseEndDate, "15.2", "15-02-2024", w->dtpCaseEndDate, w->txtFine},
        {w->txtDate, "9-4", "09-04-2024", w->dtpDate, w->txtPurchaseBillNo},
        {w->txtDate, "5-4", "05-04-2024", w->dtpDate, w->txtPurchaseBillNo},
    };
    for (const Case& c : cases) {
        // Box, picker and focus are checked right after each entry. In a new case the case date
        // rows at the end of the table also overwrite the start date, so checking everything after
        // the loop would find other values.
        enter(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.text) << c.typed;
        EXPECT_EQ(c.picker->date(), parseDate(c.text)) << c.typed;
        EXPECT_TRUE(c.next->hasFocus()) << c.typed;
    }
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CaseWindowTest, CaseDateShowsItsWeekday) {
    frmCase* w = open();
    enter(w->txtDate, "9-4");
    EXPECT_EQ(w->lblDay->text(), "(Tue)");
    enter(w->txtDate, "5-4");
    EXPECT_EQ(w->lblDay->text(), "(Fri)");
    // A refused date leaves the weekday and keeps the focus.
    enter(w->txtDate, "31-2");
    EXPECT_TRUE(msg->saw("Date not valid!!!"));
    EXPECT_EQ(w->lblDay->text(), "(Fri)");
    EXPECT_TRUE(w->txtDate->hasFocus());
}

TEST_F(CaseWindowTest, LeavingTheCaseDateOfANewCaseSetsTheStartDate) {
    frmCase* w = open();
    // Both the text box and the picker of the start date must take the case date, since they hold
    // the date separately and would otherwise disagree.
    enter(w->txtDate, "9-4");
    EXPECT_EQ(w->txtStartOnDate->text(), "09-04-2024");
    EXPECT_EQ(w->dtpStartOn->date(), QDate(2024, 4, 9));

    // A stored case keeps its start date.
    w->setCaseMode(CaseWindowBase::CaseMode::Update);
    w->txtStartOnDate->setText("01-05-2024");
    enter(w->txtDate, "10-4");
    EXPECT_EQ(w->txtStartOnDate->text(), "01-05-2024");
}

TEST_F(CaseWindowTest, PickerLimitsAndTodayAsTheCaseDate) {
    frmCase* w = load();
    // The case date is held inside the financial year on both sides. The start date shares the
    // lower limit but may run past the year's end, and the end date may lie before the year.
    EXPECT_EQ(w->dtpDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpDate->maximumDate(), QDate(2025, 3, 31));
    EXPECT_EQ(w->dtpStartOn->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpStartOn->maximumDate(), QDate(9999, 12, 31));
    EXPECT_EQ(w->dtpCaseEndDate->minimumDate(), QDate(1601, 1, 1));
    // Today lies outside the year: the box shows the date the picker holds.
    EXPECT_EQ(w->txtDate->text(), formatDate(w->dtpDate->date()));
}

// ---- case number ----

TEST_F(CaseWindowTest, CaseNumberIsProposedFromTheNewCases) {
    for (int n = 1; n <= 29; ++n)
        insertRow(companyConnection(), "Voucher", {{"VoucherID", n}, {"TransactionType", "New Case"}, {"VchNo", n}});
    // A row of another transaction type with a higher number. If it were counted, the proposal
    // would be 78; the new cases alone end at 29, which gives 30.
    insertRow(companyConnection(), "Voucher", {{"VoucherID", 40}, {"TransactionType", "Old Case"}, {"VchNo", 77}});
    frmCase* w = open();
    // The proposal is made as the focus arrives in the number box. It fills both the case number
    // and the voucher number, and it is selected so that typing replaces it.
    press(w->txtDate, Qt::Key_Tab);
    ASSERT_TRUE(w->txtPurchaseBillNo->hasFocus());
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "30");
    EXPECT_EQ(w->txtvchno->text(), "30");
    EXPECT_EQ(w->txtPurchaseBillNo->selectedText(), "30");

    // F3: the voucher number alone changes.
    msg->answerInput(QString("500"));
    press(w->txtPurchaseBillNo, Qt::Key_F3);
    ASSERT_FALSE(msg->records().empty());
    EXPECT_EQ(msg->records().back().text, "Enter Voucher No.");
    EXPECT_EQ(msg->records().back().title, "Vch No.");
    EXPECT_EQ(w->txtvchno->text(), "500");
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "30");
    // An empty optional stands for a cancelled input box. The voucher number must stay at 500 and
    // not be emptied.
    msg->answerInput(std::nullopt);
    press(w->txtPurchaseBillNo, Qt::Key_F3);
    EXPECT_EQ(w->txtvchno->text(), "500");

    // Coming back to the box replaces a typed number with the proposal.
    type(w->txtPurchaseBillNo, "A-9");
    press(w->txtPurchaseBillNo, Qt::Key_Return);
    EXPECT_TRUE(w->txtAccount->hasFocus());
    // Nothing has been stored in the meantime, so the highest number is still 29 and the proposal
    // is 30 again. The "A-9" typed before is lost.
    w->txtPurchaseBillNo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w->txtPurchaseBillNo->text(), "30");
}

TEST_F(CaseWindowTest, CaseNumberIsKeptInUpdateAndReLoan) {
    frmCase* w = open();
    struct Case {
        const char* mode;
        CaseWindowBase::CaseMode state;
        const char* reLoan;
    };
    // The two reasons for keeping a number are tested separately: Update mode with no re-loan
    // mark, and a new case with one. If both were set in one row, a missing check for either would
    // go unnoticed.
    for (const Case& c : {Case{"Updat&e", CaseWindowBase::CaseMode::Update, ""},
                          Case{"&Save", CaseWindowBase::CaseMode::NewCase, "1"}}) {
        w->setCaseMode(c.state);
        ASSERT_EQ(w->cmdNew->text(), c.mode);
        w->txtReLoan->setText(c.reLoan);
        w->txtPurchaseBillNo->setText("C-12");
        w->txtvchno->setText("12");
        // The focus is moved away first, because calling setFocus() on a box that already has it
        // sends no focus event, and the proposal code would not run at all.
        w->txtAccount->setFocus();
        w->txtPurchaseBillNo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(w->txtPurchaseBillNo->text(), "C-12") << c.mode;
        EXPECT_EQ(w->txtvchno->text(), "12") << c.mode;
    }
}

TEST_F(CaseWindowTest, NewKeysAreTheHighestPlusOne) {
    frmCase* w = load();
    w->Getida();
    w->GetRefIda();
    EXPECT_EQ(w->txtVoucherID->text(), "1");
    EXPECT_EQ(w->txtRefID->text(), "1");
    // Keys are counted over the whole table, unlike the proposed case number: a Journal row with
    // key 41 pushes the next voucher key to 42. On the empty tables above, the count starts at 1.
    insertRow(companyConnection(), "Voucher", {{"VoucherID", 41}, {"TransactionType", "Journal"}});
    insertRow(companyConnection(), "Ref", {{"RefID", 9}, {"Method", "Adjustment"}});
    w->Getida();
    w->GetRefIda();
    EXPECT_EQ(w->txtVoucherID->text(), "42");
    EXPECT_EQ(w->txtRefID->text(), "10");
}

// ---- pickers ----

TEST_F(CaseWindowTest, CustomerListShowsTheBalanceText) {
    struct Case {
        QVariant amount1;
        const char* text;
    };
    // The sign is shown as a suffix and not as a minus: 1500.5 reads "1500.50 Dr." and -200 reads
    // "200.00 Cr.". Zero falls on the Cr. side, and a NULL balance reads the same as zero.
    const Case cases[] = {{1500.5, "1500.50 Dr."}, {-200.0, "200.00 Cr."}, {0.0, "0.00 Cr."}, {QVariant(), "0.00 Cr."}};
    qint64 id = 5000;
    for (const Case& c : cases) {
        ++id;
        // The ids run from 5001 to 5004 and are part of the names, so the list sorted by name
        // keeps the order of the table and row i can be compared with cases[i].
        account(id, QString("Balance %1").arg(id), 99, "CUSTOMERS", {{"Amount1", c.amount1}});
    }
    frmCase* w = open();
    // Setting the text is enough to refill the list; no key press or focus is needed. Column 0
    // holds the account's id and column 5 the balance text.
    w->txtAccount->setText("Balance");
    ASSERT_EQ(w->LvAccountRows->rowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->LvAccountRows->cellText(i, 5), cases[i].text) << i;
        EXPECT_EQ(w->LvAccountRows->cellText(i, 0), QString::number(5001 + i));
    }
    EXPECT_EQ(headers(w->LvAccount).value(5), "Closing Bal.");
    EXPECT_EQ(w->LvAccountRows->columnCount(), 13);
}

TEST_F(CaseWindowTest, CustomerSearchByNameOrAnyAccountsMobile) {
    account(5101, "D'Souza", 99, "CUSTOMERS");
    frmCase* w = open();
    struct Case {
        const char* typed;
        QStringList names;
    };
    // Letter case does not matter, and "ra" finds Ravi Kumar but not Gopal Traders, which has
    // these letters further in. If "%" worked as a LIKE wildcard it would list everything instead
    // of nothing.
    const Case cases[] = {
        {"ra", {"Ravi Kumar"}},
        {"98765", {"Gopal Traders", "Ravi Kumar"}},  // a mobile number lists any group's account
        {"D'S", {"D'Souza"}},                        // typed text is bound, an apostrophe included
        {"%", {}},                                    // and "%" is a plain character
        {"", {"D'Souza", "Gopal Traders", "Ravi Kumar", "Sita Devi"}},
    };
    for (const Case& c : cases) {
        w->txtAccount->setText(c.typed);
        EXPECT_EQ(cells(w->LvAccount, 1), c.names) << c.typed;
    }
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CaseWindowTest, CustomerListStopsAtFifty) {
    // The number is padded to two digits so that sorting by name equals sorting by number. Sixty
    // names then cut at fifty must end with "Many 49"; without the zeros "Many 10" would sort
    // before "Many 2".
    for (int i = 0; i < 60; ++i)
        account(6000 + i, QString("Many %1").arg(i, 2, 10, QChar('0')), 99, "CUSTOMERS");
    frmCase* w = open();
    w->txtAccount->setText("Many");
    EXPECT_EQ(w->LvAccountRows->rowCount(), 50);
    EXPECT_EQ(w->LvAccountRows->cellText(49, 1), "Many 49");
}

TEST_F(CaseWindowTest, AgentAndPayingAccountLists) {
    // This account's group is placed under group 50. The agent list below still holds just Mohan
    // Agent, so accounts of such a subordinate group are not taken in.
    account(5201, "Sub Agent", 77, "Agents North");
    exec(companyConnection(), "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (77, 'Agents North', 50)");
    account(5202, "Axis Bank", 12, "Bank Accounts");
    frmCase* w = load();
    EXPECT_EQ(items(w->cboBrokerName), QStringList({"--Select Agent--", "Mohan Agent"}));
    EXPECT_EQ(w->cboBrokerName->currentIndex(), 0);
    EXPECT_EQ(items(w->cboAccountName1), QStringList({"Axis Bank", "Cash", "State Bank"}));
    EXPECT_EQ(w->cboAccountName1->currentText(), "Axis Bank");
    // The two kinds of list differ at their edges: cboAccountName1 offers Cash but not PayWallet,
    // while the bank, card and wallet boxes offer PayWallet but not Cash.
    EXPECT_EQ(items(w->cboBankAccountName), QStringList({"Axis Bank", "PayWallet", "State Bank"}));
    for (QComboBox* c : {w->cboBankAccountName, w->cboCardAccountName1, w->cboCardAccountName2, w->cboeWalletAccountName}) {
        EXPECT_EQ(items(c), items(w->cboBankAccountName));
        EXPECT_EQ(c->currentIndex(), 0);
    }
}

TEST_F(CaseWindowTest, CustomerIsPickedByItsWholeNameOrTheHighlightedRowAndItsIdGoesWithIt) {
    frmCase* w = open();
    w->txtAccount->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w->fraAccount->isVisible());

    // Only the beginning of a name: Enter takes the row the list highlights.
    enter(w->txtAccount, "Ravi");
    // The loan type's drop-down may be open once the focus has moved there. An open popup takes
    // the keyboard in Qt, so it is closed before the test goes on.
    closeDropDown(w->cboLoanMaster);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAccountID->text(), "4001");
    EXPECT_FALSE(w->fraAccount->isVisible());

    // A name that begins no account's: refused with a message, the focus stays.
    enter(w->txtAccount, "Nobody");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().contains("Nobody"));
    EXPECT_TRUE(w->txtAccount->hasFocus());
    // The refusal also drops the id 4001 of the earlier pick. Otherwise the unknown name would
    // stand beside Ravi Kumar's key.
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());

    // The whole name in any letter case: picked as stored.
    enter(w->txtAccount, "ravi kumar");
    closeDropDown(w->cboLoanMaster);
    EXPECT_EQ(w->txtAccount->text(), "Ravi Kumar");
    EXPECT_EQ(w->txtAccountID->text(), "4001");
    EXPECT_FALSE(w->fraAccount->isVisible());
    EXPECT_TRUE(focusIn(w->cboLoanMaster));

    // Another name drops the id at once.
    w->txtAccount->setText("Sita");
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());

    // Enter in an empty box does nothing.
    msg->clear();
    w->txtAccount->clear();
    press(w->txtAccount, Qt::Key_Return);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_TRUE(w->txtAccount->hasFocus());
}

TEST_F(CaseWindowTest, CustomerIsPickedFromTheList) {
    frmCase* w = open();
    // The digits match a mobile number and not a name. Down moves the focus from the box into the
    // list, and Enter there has to fill in both the name and the id.
    type(w->txtAccount, "98222");
    press(w->txtAccount, Qt::Key_Down);
    EXPECT_TRUE(w->LvAccount->hasFocus());
    press(w->LvAccount, Qt::Key_Return);
    closeDropDown(w->cboLoanMaster);
    EXPECT_EQ(w->txtAccount->text(), "Sita Devi");
    EXPECT_EQ(w->txtAccountID->text(), "4002");
    EXPECT_FALSE(w->fraAccount->isVisible());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CaseWindowTest, SaveIdsRefuseANameThatIsNoAccount) {
    frmCase* w = open();
    w->txtAccount->setText("Ravi Kumar");
    EXPECT_TRUE(w->GetAccountID());
    EXPECT_EQ(w->txtAccountID->text(), "4001");
    w->txtAccount->setText("Nobody");
    // The id is put back after the text, since changing the text has just emptied it.
    // GetAccountID() must go by the name and wipe this key as well as return false, so that a
    // caller cannot go on with it.
    w->setCustomerKey(4001);  // as a stale id would stand
    EXPECT_FALSE(w->GetAccountID());
    EXPECT_TRUE(w->txtAccountID->text().isEmpty());
    EXPECT_TRUE(msg->lastText().contains("Nobody"));

    EXPECT_TRUE(w->GETAccountID1());
    EXPECT_EQ(w->txtAccountID1->text(), "1");  // "Cash"
    // A combo box that is not editable can only show one of its items. It is made editable to
    // bring in a name that is not in the list, which is the case GETAccountID1() has to refuse.
    w->cboAccountName1->setEditable(true);
    w->cboAccountName1->setEditText("Closed Bank");
    EXPECT_FALSE(w->GETAccountID1());
    EXPECT_TRUE(w->txtAccountID1->text().isEmpty());
    EXPECT_TRUE(msg->lastText().contains("Closed Bank"));
}

// ---- loan type and scheme fields ----

TEST_F(CaseWindowTest, LoanTypeShowsExactlyItsFields) {
    loanType(4, "All Fields", 30, {}, {});
    loanType(5, "Many Fields", 23, {}, {});
    loanType(6, "Null Fields", QVariant(), {}, {});
    loanType(7, "Plan Row", 45, {}, {});
    frmCase* w = load();
    struct Case {
        const char* type;
        int shown;
        const char* id;
    };
    // The order matters, since each type starts from what the one before left. Gold Loan must hide
    // the 30 fields of the first row. Plan Row's count of 45 exceeds the 30 fields there are, so
    // it keeps the 0 of Null Fields.
    const Case cases[] = {{"All Fields", 30, "4"}, {"Gold Loan", 0, "3"}, {"Many Fields", 23, "5"},
                          {"Monthly Loan", 5, "2"}, {"Null Fields", 0, "6"}, {"Plan Row", 0, "7"}};
    for (const Case& c : cases) {
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText(c.type));
        w->GETLoanMasterID();
        w->GETLoanMasterAddField();
        w->GetLoadTxtField();
        EXPECT_EQ(shownFields(w), c.shown) << c.type;
        EXPECT_EQ(w->txtLoanMasterID->text(), c.id) << c.type;
        // isHidden() tells whether a box was hidden itself, even while its page is not in front;
        // isVisible() would be false for all of them then. The fields are numbered from 1, so
        // index 0 is left out.
        for (int i = 1; i <= 30; ++i)
            EXPECT_EQ(w->lblField[size_t(i)]->isHidden(), w->txtOT[size_t(i)]->isHidden());
    }
    // The plan's count above 30 leaves the fields as the type before left them.
    EXPECT_EQ(w->LoanFieldCount, 45);
}

TEST_F(CaseWindowTest, LoanTypeDefaultsFillANewCaseOnlyWhenTheTypeChanges) {
    loanType(8, "Empty Defaults", 2, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}, {"A", QString()});
    frmCase* w = open();
    // Choosing the item and pressing Enter are separate steps: the index is set first, and the
    // Enter on the combo then brings the defaults and moves on to the agent.
    auto choose = [&](const char* name) {
        w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText(name));
        w->cboLoanMaster->setFocus();
        closeDropDown(w->cboLoanMaster);
        press(w->cboLoanMaster, Qt::Key_Return);
    };
    choose("Monthly Loan");
    EXPECT_TRUE(focusIn(w->cboBrokerName));
    EXPECT_EQ(w->txtFinanceAmt->text(), "50000");
    EXPECT_EQ(w->txtInterestAmt->text(), "12000");
    EXPECT_EQ(w->txtNoOfInstallment->text(), "12");
    EXPECT_EQ(w->txtFileCharge->text(), "500");
    // The figure agrees with the other defaults: (50000 + 12000) / 12 = 5166.666..., rounded to
    // 5166.67. The first and the remaining instalments start out equal.
    EXPECT_EQ(w->txtFirstEMI->text(), "5166.67");
    EXPECT_EQ(w->txtRestEMI->text(), "5166.67");
    EXPECT_EQ(w->txtFine->text(), "2");
    EXPECT_EQ(w->lblField[1]->text(), "Shop");
    EXPECT_EQ(shownFields(w), 5);

    // What the user types stays when the combo is visited again on the same type.
    w->txtFinanceAmt->setText("45000");
    choose("Monthly Loan");
    EXPECT_EQ(w->txtFinanceAmt->text(), "45000");

    // Another type brings its own defaults; empty ones read 0.
    choose("Empty Defaults");
    for (QLineEdit* e : {w->txtFinanceAmt, w->txtInterestAmt, w->txtNoOfInstallment, w->txtFileCharge, w->txtFirstEMI,
                         w->txtRestEMI, w->txtFine})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    EXPECT_EQ(w->lblField[1]->text(), "A");
    EXPECT_EQ(w->lblField[2]->text(), "");
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CaseWindowTest, StoredCaseTakesOnlyTheCaptionsOfAType) {
    frmCase* w = open();
    w->setCaseMode(CaseWindowBase::CaseMode::Update);
    // 777 differs from Monthly Loan's default of 50000, so a default written over a stored case
    // would show at once.
    w->txtFinanceAmt->setText("777");
    w->txtOT[3]->setText("red");
    w->txtOT[5]->setText("kept");
    w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Monthly Loan"));
    w->GETLoanMasterID();
    w->GETLoanMasterAddField();
    w->GetLoadTxtField();
    EXPECT_EQ(w->txtFinanceAmt->text(), "777");
    EXPECT_EQ(w->txtLoanMasterID->text(), "2");
    EXPECT_EQ(shownFields(w), 5);

    // From five fields to three: fields 4 and 5 hide and keep their texts.
    w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Daily Loan"));
    w->GETLoanMasterID();
    w->GETLoanMasterAddField();
    w->GetLoadTxtField();
    EXPECT_EQ(shownFields(w), 3);
    EXPECT_TRUE(w->txtOT[5]->isHidden());
    // Hidden fields keep their content, so going from five fields to three and back does not lose
    // what was entered in fields 4 and 5.
    EXPECT_EQ(w->txtOT[5]->text(), "kept");
    EXPECT_EQ(w->txtOT[3]->text(), "red");
    EXPECT_EQ(w->lblField[1]->text(), "Vehicle No.");
    EXPECT_EQ(w->txtFinanceAmt->text(), "777");
}

TEST_F(CaseWindowTest, EnterInASchemeFieldSkipsTheHiddenOnes) {
    frmCase* w = open();
    w->cboLoanMaster->setCurrentIndex(w->cboLoanMaster->findText("Daily Loan"));
    w->GETLoanMasterID();
    w->GetLoadTxtField();
    // The scheme fields lie on the basic info page, and a widget on a hidden page cannot take the
    // focus. The page has to be in front before Enter can step through them.
    w->lblBasicInfo->click();
    press(w->txtOT[1], Qt::Key_Return);
    EXPECT_TRUE(w->txtOT[2]->hasFocus());
    press(w->txtOT[3], Qt::Key_Return);
    // Daily Loan shows three fields, so field 3 is the last one. The test leaves open where the
    // focus goes next, as long as it is a visible widget and not the hidden field 4.
    EXPECT_FALSE(w->txtOT[4]->hasFocus());
    EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
    // The agent's Enter goes to the first field while page 2 is in front.
    w->cboBrokerName->setFocus();
    press(w->cboBrokerName, Qt::Key_Return);
    EXPECT_TRUE(w->txtOT[1]->hasFocus());
}

// A database failure inside a handler is shown in the standard box and the window goes on.
TEST_F(CaseWindowTest, HandlerErrorsGoToTheErrorBox) {
    frmCase* w = open();
    // The table is dropped after the window has loaded, so loading succeeds and the failure comes
    // from the lookup that Enter starts.
    exec(companyConnection(), "DROP TABLE LoanMaster");
    w->cboLoanMaster->setFocus();
    closeDropDown(w->cboLoanMaster);
    press(w->cboLoanMaster, Qt::Key_Return);
    ASSERT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->records().back().text.startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_FALSE(win.isNull());
}

// ---- amounts ----

TEST_F(CaseWindowTest, AmountBoxesTakeGroupedNumbersAndRefuseText) {
    frmCase* w = open();
    struct Case {
        QLineEdit* box;
        const char* typed;
        QWidget* next;  // nullptr: refused, the focus stays
    };
    // Grouping as in 1,50,000 and 4,166.67 is accepted, but "1,5" is refused because its last
    // group is short, and "1.2.3" because of its second point. An empty fine is allowed and moves
    // on.
    const Case cases[] = {
        {w->txtFinanceAmt, "1,50,000", w->cmdInterest}, {w->txtFinanceAmt, "12A", nullptr},
        {w->txtInterestAmt, "12,000.50", w->txtNoOfInstallment}, {w->txtInterestAmt, "1,5", nullptr},
        {w->txtFileCharge, "500", w->cboChargesType}, {w->txtFirstEMI, "1.2.3", nullptr},
        {w->txtRestEMI, "4,166.67", w->txtStartOnDate}, {w->txtFine, "x", nullptr},
        {w->txtFine, "", w->cboFineType},
    };
    for (const Case& c : cases) {
        msg->clear();
        enter(c.box, c.typed);
        if (c.next) {
            EXPECT_TRUE(focusIn(c.next)) << c.typed;
            EXPECT_TRUE(msg->records().empty()) << c.typed;
        } else {
            EXPECT_TRUE(c.box->hasFocus()) << c.typed;
            ASSERT_EQ(msg->records().size(), 1u) << c.typed;
            // The refusal names the box in the window's own wording, "Interrest" included, so the
            // spelling here has to match it. Boxes not listed fall through to "Fine"; a refused
            // row for another box needs its own branch.
            EXPECT_EQ(msg->lastText(), amountRefusal(c.box == w->txtFinanceAmt    ? "Finance Amount"
                                                     : c.box == w->txtInterestAmt ? "Interrest Amount"
                                                     : c.box == w->txtFirstEMI    ? "1st Installment Amt"
                                                                                  : "Fine",
                                                     c.typed));
        }
        // Some of the next fields are combo boxes whose list may have opened. It is closed so that
        // the following row's keys reach their own box.
        closeDropDown(QApplication::focusWidget() ? QApplication::focusWidget() : w);
    }
    // An empty finance amount keeps the focus without a message.
    msg->clear();
    enter(w->txtFinanceAmt, "");
    EXPECT_TRUE(w->txtFinanceAmt->hasFocus());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CaseWindowTest, FocusColoursOfTheTerms) {
    frmCase* w = open();
    // Away from the focus, the finance amount has a tint of its own, while the guarantor's name
    // has the colour 16777215 that the amount takes on when entered. Leaving the box must bring
    // the tint back.
    EXPECT_EQ(back(w->txtFinanceAmt), oleColor(16709619));
    EXPECT_EQ(back(w->txtGName), oleColor(16777215));
    w->txtFinanceAmt->setText("5000");
    w->txtFinanceAmt->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(back(w->txtFinanceAmt), oleColor(16777215));
    EXPECT_EQ(w->txtFinanceAmt->selectedText(), "5000");
    w->txtFileCharge->setText("60");
    w->txtFileCharge->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(back(w->txtFinanceAmt), oleColor(16709619));
    EXPECT_EQ(back(w->txtFileCharge), oleColor(16777215));
    // an amount box, its text selected as every amount box's is
    EXPECT_EQ(w->txtFileCharge->selectedText(), "60");
}

// The file charges' "0" (a loan type's default) is typed over, not typed after: entered by
// Enter or by a click, the box selects its text, so 1000 typed is 1000, not 01000. The fine and
// the instalments alike.
TEST_F(CaseWindowTest, AmountBoxesOfTheTermsAreTypedOver) {
    frmCase* w = open();
    w->txtNoOfInstallment->setText("12");
    w->txtFileCharge->setText("0");
    w->txtNoOfInstallment->setFocus();
    press(w->txtNoOfInstallment, Qt::Key_Return);
    // keyClicks() sends keys to the widget it is given, focused or not. This check is what proves
    // that Enter really brought the focus here.
    ASSERT_EQ(QApplication::focusWidget(), w->txtFileCharge);
    QTest::keyClicks(w->txtFileCharge, "1000");
    EXPECT_EQ(w->txtFileCharge->text(), "1000");

    w->txtFileCharge->setText("0");
    w->txtNoOfInstallment->setFocus();
    // The click lands near the right edge, beyond the "0". A plain click there would set the
    // cursor behind the digit and give 0250. Qt also clears a selection on a mouse press, so
    // selecting on focus alone would not be enough.
    QTest::mouseClick(w->txtFileCharge, Qt::LeftButton, {}, QPoint(w->txtFileCharge->width() - 4, 5));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->txtFileCharge);
    QTest::keyClicks(w->txtFileCharge, "250");
    EXPECT_EQ(w->txtFileCharge->text(), "250");

    for (QLineEdit* box : {w->txtFine, w->txtFirstEMI, w->txtRestEMI}) {
        box->setText("0");
        // The focus goes to another box first, so that the box under test truly gains it and
        // selects its text. Without the selection, 75 would come out as 075 or 750.
        w->txtDays->setFocus();
        box->setFocus(Qt::OtherFocusReason);  // as the window's Enter steps move the focus
        QTest::keyClicks(box, "75");
        EXPECT_EQ(box->text(), "75") << box->objectName().toStdString();
    }
}

// The payout's cheque date proposes the case's date, not today's, and follows the case's date
// until the user gives it a date of his own.
TEST_F(CaseWindowTest, ChequeDateProposesTheCaseDate) {
    frmCase* w = open();
    // If today were the case date, a picker that wrongly proposed today would pass the next check,
    // so the test first makes sure that the two differ.
    ASSERT_NE(clockToday(), w->dtpDate->date());  // today lies after the fixture's year
    EXPECT_EQ(w->dtpChequeDate->date(), w->dtpDate->date());
    enter(w->txtDate, "15.5");
    ASSERT_EQ(w->dtpDate->date(), QDate(2024, 5, 15));
    EXPECT_EQ(w->dtpChequeDate->date(), QDate(2024, 5, 15));
    // A second change shows that the cheque date goes on following and is not just filled once.
    enter(w->txtDate, "20.5");
    EXPECT_EQ(w->dtpChequeDate->date(), QDate(2024, 5, 20));
    // From here on the cheque date is the user's, so the move of the case date to 22 May must
    // leave 1 June in place.
    ASSERT_TRUE(setPickerDate(w->dtpChequeDate, QDate(2024, 6, 1)));  // the user's own
    enter(w->txtDate, "22.5");
    EXPECT_EQ(w->dtpChequeDate->date(), QDate(2024, 6, 1));
}

}  // namespace
}  // namespace hv::test
