// The new case book: its opening, the filters (bound, an empty text narrowing nothing), the
// amount range forms, the totals, New and reopening, the keys, the print rows and the export.
#include "casebooks/CaseBook.h"
#include "casebooks/CaseBookFixture.h"
#include "cases/frmCase.h"
#include "platform/Home.h"
#include "platform/XlsxReadBack.h"
#include "platform/Db.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "reports/frmPrint1.h"
#include "support/PageCeiling.h"

#include <QCheckBox>
#include <QProgressBar>

namespace hv::test {
namespace {

// ---- totals ----

TEST(CaseBookTotals, AddRowByRowToTwoDecimals) {
    // One run of the totals: each pair is a case's finance amount and interest, in list order, and
    // expected holds the texts the four total boxes would show, so rounding and format are
    // compared together.
    struct Case {
        QVector<QPair<double, double>> cells;
        CaseBookTotals expected;
    };
    // An empty list gives a plain "0" in all four places, without decimals. In the third run 0.004
    // leaves the finance and the interest total at 0.00 after each row, while their sum of 0.008
    // rounds to 0.01 per row and reaches 0.03. The last total is therefore accumulated on its own
    // and need not equal the two before it.
    const Case cases[] = {
        {{}, {"0", "0", "0", "0"}},
        {{{1000, 100}, {250.5, 0}}, {"2", "1250.50", "100.00", "1350.50"}},
        // each running total is taken to two decimals before the next row is added
        {{{0.004, 0.004}, {0.004, 0.004}, {0.004, 0.004}}, {"3", "0.00", "0.00", "0.03"}},
        {{{0, 0}, {500, 12.345}}, {"2", "500.00", "12.35", "512.35"}},
    };
    for (const Case& c : cases) {
        const CaseBookTotals t = caseBookTotals(c.cells);
        EXPECT_EQ(t.cases, c.expected.cases);
        EXPECT_EQ(t.finance, c.expected.finance);
        EXPECT_EQ(t.interest, c.expected.interest);
        EXPECT_EQ(t.financePlusInterest, c.expected.financePlusInterest);
    }
}

// ---- the window ----

TEST_F(CaseBookTest, OpensWithItsColumnsFiltersAndFocus) {
    frmCaseRegister* b = openBook();
    EXPECT_EQ(b->windowTitle(), "NEW CASE BOOK");
    EXPECT_EQ(b->lblHeader->text(), "NEW CASE BOOK");
    // The first column has a blank header: it carries the tick box, and its text is the voucher
    // key that listed() reads.
    EXPECT_EQ(headers(b->Lv1), QStringList({"", "Date", "Case No.", "Name", "Mobile", "Loan", "Finance Amt", "Interest",
                                    "EMI's", "Emi Amt", "Start On", "Gurrantor", "G.Mobile"}));
    // Hidden in the view but still filled in the model, so the cell tests, the print and the
    // export find the start date there.
    EXPECT_TRUE(b->Lv1->isColumnHidden(CbStartOn));
    EXPECT_EQ(items(b->cboSearch), QStringList({"Mobile", "AccountName", "City", "Case No.", "UserName", "AgentName"}));
    EXPECT_EQ(b->cboSearch->currentText(), "Mobile");
    EXPECT_EQ(b->cboSearch1->currentText(), "AccountName");
    EXPECT_FALSE(b->fraSearch->isVisible());
    EXPECT_FALSE(b->ProgressBar1->isVisible());
    EXPECT_EQ(b->lblClose1->text(), QString(36, ' ') + "SEARCH OPTIONS" + QString(27, ' ') + "X" + QString(8, ' '));
    EXPECT_EQ(b->cmdSendtoExcel->text(), "E&xport");
    // No case in the period: an empty list and four zeros.
    for (QLineEdit* t : {b->txtV7, b->txtV8, b->txtV9, b->txtV10})
        EXPECT_EQ(t->text(), "0");
    // The streamed texts appear when the check fails and name the box that came up unexpectedly.
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// Covers typing straight after opening: the digits must land in the first date box, and Enter must
// move on to the second one without setting off New.
TEST_F(CaseBookTest, OpensInTheFirstPeriodBoxAndADateTypedThereStartsNoCase) {
    // Opened without openBook(), which would set the pickers and load the list again before the
    // focus is looked at.
    book = ShowCaseRegister();
    ASSERT_TRUE(showActive(book));
    EXPECT_EQ(QApplication::focusWidget(), book->txtFromDate);
    // Selected first, so that the typed date replaces whatever the box already holds.
    book->txtFromDate->selectAll();
    QTest::keyClicks(book->txtFromDate, "01-04-2024");
    QTest::keyClick(book->txtFromDate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(book->txtFromDate->text(), "01-04-2024");
    EXPECT_EQ(QApplication::focusWidget(), book->txtToDate);
    EXPECT_EQ(openWindow<frmCase>(QStringLiteral("frmCase")), nullptr);
}

// Walks the focus chain from New by pressing Tab, noting each widget before leaving it. Eight
// stops cover the six buttons and the two date boxes.
TEST_F(CaseBookTest, TabOrderBeginsWithNewAndTheButtons) {
    book = ShowCaseRegister();
    ASSERT_TRUE(showActive(book));
    book->cmdNew->setFocus();
    QStringList seen;
    for (int i = 0; i < 8; ++i) {
        seen << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(seen, QStringList({"cmdNew", "cmdOK", "cmdPrint", "cmdSendtoExcel", "cmdSearch", "cmdClose",
                                 "txtFromDate", "txtToDate"}));
}

// Checks the period and kind filters, the order of the list, the text of every cell and the totals
// over the listed rows. Case 12 is stored before case 11 but dated later, so the expected order
// comes from the date and not from the order of storing.
TEST_F(CaseBookTest, ListsTheCasesOfThePeriodWithTheirCells) {
    storeCase(12, {{"EntryDate", "2024-04-20"}, {"FirstEMIAmt", 1100.5}, {"GuarantorName", "Mohan"},
                   {"GuarantorPhone", "9000000001"}});
    // The null PurchaseBillNo replaces the fixture's default with nothing, which gives the blank
    // Case No. cell expected below.
    storeCase(11, {{"EntryDate", "2024-04-05"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 2500.5},
                   {"InterestAmt", 250.0}, {"PurchaseBillNo", QVariant()}, {"StartOn", "2024-05-05"}});
    storeCase(13, {{"EntryDate", "2024-05-01"}});                            // after the period
    // The kind is overridden in the head and storeCase repeats it on the ledger lines, so this
    // voucher lies inside the period and differs from a case by its TransactionType.
    storeCase(14, {{"EntryDate", "2024-04-10"}, {"TransactionType", "Payment"}});  // another kind
    frmCaseRegister* b = openBook();
    ASSERT_EQ(listed(b), QStringList({"11", "12"}));
    // Reads the cells through the model rather than the view, so the hidden start date is compared
    // as well.
    const auto row = [b](int r) {
        QStringList out;
        for (int c = 0; c < CbColumnCount; ++c)
            out << b->Lv1->model()->index(r, c).data().toString();
        return out;
    };
    // The finance and interest cells drop trailing zeros, while the EMI amount keeps two decimals.
    EXPECT_EQ(row(0), QStringList({"11", "05-04-2024", "", "Sita Devi", "9822200002", "Daily Loan", "2500.5", "250",
                                   "10", "1100.00", "05-05-2024", "", ""}));
    // The EMI amount shown is the first instalment's: FirstEMIAmt is 1100.5 here, while RestEMIAmt
    // keeps the fixture's 1100.
    EXPECT_EQ(row(1), QStringList({"12", "20-04-2024", "12", "Ravi Kumar", "9876500001", "Daily Loan", "10000",
                                   "1000", "10", "1100.50", "11-04-2024", "Mohan", "9000000001"}));
    EXPECT_EQ(b->Lv1->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(b->txtV7->text(), "2");
    // 2500.5 + 10000 from the two listed cases; with the interest of 250 + 1000 the last box comes
    // to 13750.50. Cases 13 and 14 add nothing.
    EXPECT_EQ(b->txtV8->text(), "12500.50");
    EXPECT_EQ(b->txtV9->text(), "1250.00");
    EXPECT_EQ(b->txtV10->text(), "13750.50");
}

// With the filters the book opens with, no case is left out: not one whose customer has no
// mobile, no name or no finance amount.
TEST_F(CaseBookTest, EmptySearchTextsLeaveNoCaseOutOfTheBookOrItsTotals) {
    storeCase(21);
    storeCase(22, {{"PartyID", cbNoMobile}, {"PartyName", "Naresh Patil"}});
    storeCase(23, {{"PartyName", QVariant()}});
    // With no finance amount stored, storeCase counts it as 0: the debit line becomes 0 + 500 + 1
    // and the credits 500 and 1, so the voucher still balances.
    storeCase(24, {{"FinanceAmt", QVariant()}, {"InterestAmt", 500.0}});
    // storeCase puts the debit line of such a case on Ravi's account but leaves the missing id in
    // the head. The blank mobile expected for this row shows that the book looks the customer up
    // from the head and not from the ledger line.
    storeCase(25, {{"PartyID", 987654}});  // a customer account that is gone
    frmCaseRegister* b = openBook();
    EXPECT_EQ(listed(b), QStringList({"21", "22", "23", "24", "25"}));
    EXPECT_EQ(b->Lv1->model()->index(1, CbMobile).data().toString(), "");
    // A missing finance amount is listed as 0, not as an empty cell.
    EXPECT_EQ(b->Lv1->model()->index(3, CbFinance).data().toString(), "0");
    EXPECT_EQ(b->Lv1->model()->index(4, CbMobile).data().toString(), "");
    EXPECT_EQ(b->txtV7->text(), "5");
    // Four cases of 10000 and one without an amount; the interest is 4 x 1000 + 500.
    EXPECT_EQ(b->txtV8->text(), "40000.00");
    EXPECT_EQ(b->txtV9->text(), "4500.00");
}

// Each search pair is a column picker with a text box. The test runs every pick with a text, first
// one pair at a time and then both together, and expects matches from the start of the column with
// the typed characters taken literally.
TEST_F(CaseBookTest, SearchPairsAreBoundPrefixesOfTheirColumn) {
    // The voucher number (12) and the case number (A-7) differ on purpose, because "Case No."
    // reads a different one of them in each pair.
    storeCase(31, {{"VchNo", 12.0}, {"PurchaseBillNo", "A-7"}, {"UserName", "ADMIN"}, {"BrokerName", "Mohan Agent"}});
    // The bank is set as the head's AccountID while the ledger's credit line stays on account 1,
    // so a hit on the city must come through the head.
    storeCase(32, {{"VchNo", 120.0}, {"PurchaseBillNo", "B-1"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"},
                   {"AccountID", cbPuneBank}, {"AccountName", "Pune Co-op Bank"}, {"UserName", "RAJU"}});
    storeCase(33, {{"VchNo", 3.0}, {"PurchaseBillNo", QVariant()}, {"PartyID", cbObrien},
                   {"PartyName", "O'Brien 50% Traders"}});
    storeCase(34, {{"VchNo", 4.0}, {"PartyID", cbNoMobile}, {"PartyName", "Naresh Patil"}});
    // second tells which pair gets the pick and the text; the other pair's text is left empty.
    struct Case {
        const char* pick;
        QString text;
        bool second;
        QStringList expected;
    };
    // "98" finds 9876500001 and 9822200002 but not O'Brien's 7000011111. "12" finds the voucher
    // numbers 12 and 120. As a wildcard "%" would match every name and "_avi" would match Ravi, so
    // their empty results show that both characters are plain text. AgentName is matched against
    // the stored BrokerName.
    const Case cases[] = {
        {"Mobile", "98765", false, {"31"}},
        {"Mobile", "98", true, {"31", "32"}},
        {"AccountName", "sita", false, {"32"}},      // letter case ignored
        {"AccountName", "O'Brien", true, {"33"}},     // an apostrophe is a plain character
        {"AccountName", "O'Brien 50%", false, {"33"}},
        {"AccountName", "%", false, {}},              // no wildcard
        {"AccountName", "_avi", false, {}},
        {"City", "pun", false, {"32"}},               // the paying account's city
        {"Case No.", "12", false, {"31", "32"}},      // first pair: the voucher number
        {"Case No.", "3", false, {"33"}},
        {"Case No.", "A-", true, {"31"}},             // second pair: the case number
        {"Case No.", "0", true, {"33"}},              // a case without a case number counts as 0
        {"UserName", "raj", false, {"32"}},
        {"AgentName", "Mohan", true, {"31"}},
    };
    frmCaseRegister* b = openBook();
    b->cmdSearch->click();
    ASSERT_TRUE(b->fraSearch->isVisible());
    for (const Case& c : cases) {
        QComboBox* pick = c.second ? b->cboSearch1 : b->cboSearch;
        QLineEdit* text = c.second ? b->txtSearch1 : b->txtSearch;
        // Both texts are emptied before each run, since a text left from the run before would
        // narrow this one too. The pickers may keep their old choice, because an empty text
        // filters nothing whatever is picked.
        b->txtSearch->clear();
        b->txtSearch1->clear();
        pick->setCurrentText(QString::fromLatin1(c.pick));
        text->setText(c.text);
        b->cmdSearch1->click();
        EXPECT_EQ(listed(b), c.expected) << c.pick << " " << c.text.toStdString() << " second " << c.second;
        // The count box follows the filtered list, down to "0" when nothing matches.
        EXPECT_EQ(b->txtV7->text(), QString::number(c.expected.size()));
    }
    EXPECT_TRUE(b->fraSearch->isVisible());  // the frame stays while searching
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    // Both pairs hold together.
    b->cboSearch->setCurrentText("Mobile");
    // The mobile alone would leave 31 and 32; the name in the second pair takes out Sita's case.
    // This run goes through OK, which applies the search texts just as the search button does.
    b->txtSearch->setText("98");
    b->cboSearch1->setCurrentText("AccountName");
    b->txtSearch1->setText("Ravi");
    b->cmdOK->click();
    EXPECT_EQ(listed(b), QStringList({"31"}));
}

TEST_F(CaseBookTest, AmountRangeForms) {
    const double amounts[] = {1000, 2500, 5000, 25000, 250.5, 9000, 1250, 999.99};
    // Raised before each use, so the first case gets key 41.
    qint64 id = 40;
    for (double a : amounts)
        storeCase(++id, {{"FinanceAmt", a}});
    // 41 1000, 42 2500, 43 5000, 44 25000, 45 250.5, 46 9000, 47 1250, 48 999.99
    struct Case {
        QString range;
        QStringList expected;  // empty with refused: the list kept
        bool refused;
    };
    // A dash gives a range, and a third part after a second dash is ignored. Commas give a list of
    // exact amounts, so "1000,2500" leaves out 1250; blanks and a trailing comma do no harm. A
    // single number matches the start of the amount's text: "25" finds 2500, 25000 and 250.5. A
    // range lacking either end is refused, and so is a list with one unreadable member.
    const Case cases[] = {
        {"1000-5000", {"41", "42", "43", "47"}, false},  // both ends included
        {"1000-5000-9000", {"41", "42", "43", "47"}, false},
        {"1000,2500", {"41", "42"}, false},
        {"1000, 9000,", {"41", "46"}, false},
        {"25", {"42", "44", "45"}, false},  // the amount's text begins with 25
        {"999.9", {"48"}, false},
        {"", {"41", "42", "43", "44", "45", "46", "47", "48"}, false},
        {"1000-", {}, true},
        {"-5000", {}, true},
        {"abc-def", {}, true},
        {"10a0,2500", {}, true},
    };
    frmCaseRegister* b = openBook();
    b->cmdSearch->click();
    for (const Case& c : cases) {
        // A known list before each form: a refused range keeps it.
        search("9000");
        ASSERT_EQ(listed(b), QStringList({"46"}));
        // Emptied here so that the box counted below belongs to the range under test.
        msg->clear();
        search(c.range);
        if (!c.refused) {
            EXPECT_EQ(listed(b), c.expected) << c.range.toStdString();
            EXPECT_TRUE(msg->records().empty()) << c.range.toStdString();
            EXPECT_FALSE(b->ProgressBar1->isVisible());
            continue;
        }
        // Stops the test when the count differs, because the lines below read the first record.
        ASSERT_EQ(msg->records().size(), 1u) << c.range.toStdString();
        EXPECT_EQ(msg->records().at(0).text, "Enter Valid FinanceAmt Range");
        EXPECT_EQ(msg->records().at(0).title, "e.g 1000-10005");
        EXPECT_EQ(msg->records().at(0).icon, MsgIcon::Information);
        // The list and its totals still stand as the search for 9000 left them, and the focus is
        // back in the range box so the text can be corrected.
        EXPECT_EQ(listed(b), QStringList({"46"})) << c.range.toStdString();
        EXPECT_EQ(b->txtV8->text(), "9000.00");
        EXPECT_EQ(QApplication::focusWidget(), b->txtSearch3);
    }
}

// The refusal of a range stands alone: no progress bar at 0 % shows under its box.
TEST_F(CaseBookTest, NoProgressBarUnderTheRangeRefusal) {
    frmCaseRegister* b = openBook();
    b->cmdSearch->click();
    // Stands in for the message handler so that the bar can be looked at while the box is up;
    // after search() returns it would be too late. It answers Ok at once, so nothing waits for a
    // user.
    struct BarWatch : MsgHandler {
        QProgressBar* bar = nullptr;
        int boxes = 0;
        bool barShown = false;
        MsgResult box(const QString&, MsgButtons, MsgIcon, const QString&) override {
            ++boxes;
            // Once seen, the bar stays recorded, even if a later box came up without it.
            barShown = barShown || bar->isVisible();
            return MsgResult::Ok;
        }
        std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    } watch;
    // Must be set before the handler is installed, since box() reads the bar without testing the
    // pointer.
    watch.bar = b->ProgressBar1;
    MsgHandler* previous = Msg::handler();
    Msg::setHandler(&watch);
    search("1000-");
    // Put back before the test ends: watch lives on this function's stack and must not stay
    // installed after it is gone.
    Msg::setHandler(previous);
    // Shows that the refusal was really raised; without a box barShown would be false and prove
    // nothing.
    EXPECT_EQ(watch.boxes, 1);
    EXPECT_FALSE(watch.barShown);
    EXPECT_FALSE(b->ProgressBar1->isVisible());
}

// Follows a typed end date through its stages: typed text alone changes nothing, Enter hands it to
// the picker, and OK reads the list again from the picker.
TEST_F(CaseBookTest, TheListIsReadFromThePickersNotFromUnconfirmedTypedDates) {
    storeCase(51, {{"EntryDate", "2024-04-10"}});
    storeCase(52, {{"EntryDate", "2024-06-10"}});
    frmCaseRegister* b = openBook();
    EXPECT_EQ(listed(b), QStringList({"51"}));
    b->txtToDate->setText("30-06-2024");  // typed, not confirmed with Enter
    b->cmdOK->click();
    EXPECT_EQ(listed(b), QStringList({"51"}));
    b->txtToDate->setFocus();
    QTest::keyClick(b->txtToDate, Qt::Key_Return);  // confirmed: the picker takes it, the focus moves to OK
    EXPECT_EQ(b->dtpToDate->date(), QDate(2024, 6, 30));
    EXPECT_EQ(QApplication::focusWidget(), b->cmdOK);
    EXPECT_EQ(listed(b), QStringList({"51"}));  // nothing reloads until OK
    QTest::keyClick(b->cmdOK, Qt::Key_Return);
    EXPECT_EQ(listed(b), QStringList({"51", "52"}));
}

// The rows follow the state of the box: the first click turns it on and ticks all rows, the second
// turns it off and clears them.
TEST_F(CaseBookTest, SelectTicksAndClearsEveryRow) {
    storeCase(61);
    storeCase(62);
    frmCaseRegister* b = openBook();
    b->chkSelect->click();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(b->Lv1->model()->index(i, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    b->chkSelect->click();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(b->Lv1->model()->index(i, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// Two ways out are kept apart: a click on the frame's caption hides the frame and leaves the book
// open, while Esc closes the whole book even when the frame is showing.
TEST_F(CaseBookTest, EscClosesTheBookAlsoOverTheSearchFrameWhoseCaptionHidesIt) {
    frmCaseRegister* b = openBook();
    b->cmdSearch->click();
    ASSERT_TRUE(b->fraSearch->isVisible());
    QTest::mouseClick(b->lblClose1, Qt::LeftButton);
    EXPECT_FALSE(b->fraSearch->isVisible());
    b->cmdSearch->click();
    ASSERT_TRUE(b->fraSearch->isVisible());
    // The key goes to the widget holding the focus, as a real key press would, or to the book
    // itself when nothing has the focus.
    QTest::keyClick(keyTarget(QApplication::focusWidget() ? QApplication::focusWidget() : b), Qt::Key_Escape);
    // Qt holds back a deferred delete until the event loop handles it, so it is delivered here by
    // hand. After this line b points to a deleted window, and the test must go through the book
    // pointer, which turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(book.isNull());
}

// New hands over to the case window and the book goes away, unlike reopening a case, which leaves
// the book open.
TEST_F(CaseBookTest, NewOpensABlankCaseAndClosesTheBook) {
    // The returned raw pointer is not kept, because the click on New deletes the window behind it.
    openBook();
    book->cmdNew->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(book.isNull());
    frmCase* w = caseWindow();
    ASSERT_NE(w, nullptr);
    win = w;
    // The caption tells the two modes apart: "&Save" on a blank case, "Updat&e" on a reopened one.
    EXPECT_EQ(w->cmdNew->text(), "&Save");
    EXPECT_TRUE(w->fraParty->isEnabled());
    EXPECT_TRUE(w->fraEMI->isEnabled());
}

TEST_F(CaseBookTest, EnterOrDoubleClickReopensTheCaseAndTheBookStays) {
    // The two instalments carry reference ids 501 and 502, which the grid of the reopened window
    // must show in that order.
    storeCase(71, {}, {instalment(501, 1, 1100, "2024-04-11"), instalment(502, 2, 1100, "2024-04-12")});
    storeCase(72, {{"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    frmCaseRegister* b = openBook();
    // Found by part of the customer's mobile.
    b->cmdSearch->click();
    // Matches Ravi's 9876500001 from its start and leaves out Sita's 9822200002, so the list holds
    // a single case for Enter to open.
    b->txtSearch->setText("987650");
    b->cmdSearch1->click();
    ASSERT_EQ(listed(b), QStringList({"71"}));
    b->Lv1->setFocus();
    QTest::keyClick(b->Lv1, Qt::Key_Return);
    frmCase* w = caseWindow();
    ASSERT_NE(w, nullptr);
    win = w;
    EXPECT_EQ(w->txtVoucherID->text(), "71");
    EXPECT_EQ(w->cmdNew->text(), "Updat&e");
    EXPECT_EQ(gridColumn(w->Grid, frmCase::GridRefID), QStringList({"501", "502"}));
    EXPECT_FALSE(book.isNull());
    EXPECT_EQ(listed(b), QStringList({"71"}));

    // A double-click on the other case reopens it in the same window.
    b->txtSearch->clear();
    b->cmdSearch1->click();
    // Both cases have the same date, so the voucher number decides and 72 stands in the second
    // row.
    const QModelIndex sita = b->Lv1->model()->index(1, 0);
    b->Lv1->setCurrentIndex(sita);
    // The signal is raised directly, without a mouse position. The row is made current first, as a
    // real double-click would do.
    emit b->Lv1->doubleClicked(sita);
    // The same pointer as before: the open case window is filled again instead of a second one
    // being opened.
    EXPECT_EQ(caseWindow(), w);
    EXPECT_EQ(w->txtVoucherID->text(), "72");
    EXPECT_EQ(w->txtAccount->text(), "Sita Devi");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// With no row to reopen, Enter must pass quietly: no case window and no message box.
TEST_F(CaseBookTest, EnterOnAnEmptyListOpensNothing) {
    frmCaseRegister* b = openBook();
    b->Lv1->setFocus();
    QTest::keyClick(b->Lv1, Qt::Key_Return);
    EXPECT_EQ(caseWindow(), nullptr);
    EXPECT_TRUE(msg->records().empty());
}

// ---- print and export ----

TEST_F(CaseBookTest, PrintWritesOneRowPerListedCaseInListOrder) {
    // Set before printing so that the company's number can be found again in c7 of every printed
    // row.
    exec(companyDb(), "UPDATE Company SET TINNo = '27ABC'");
    storeCase(81, {{"EntryDate", "2024-04-12"}, {"FirstEMIAmt", 1100.5}, {"GuarantorName", "Mohan"},
                   {"GuarantorPhone", "9000000001"}});
    storeCase(82, {{"EntryDate", "2024-04-03"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 1234.5}});
    // Shares its date with case 81 but has voucher number 1, so it comes before it. Its case
    // number still defaults to "83", which is what t2 prints.
    storeCase(83, {{"EntryDate", "2024-04-12"}, {"VchNo", 1.0}});
    frmCaseRegister* b = openBook();
    b->Lv1->model()->setData(b->Lv1->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);  // ticks change nothing
    ASSERT_EQ(listed(b), QStringList({"82", "83", "81"}));
    b->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 3);
    const QString caseNos[] = {"82", "83", "81"};
    for (int i = 0; i < 3; ++i) {
        const QVariantMap& r = rows.at(i);
        EXPECT_EQ(r.value("n1").toInt(), i + 1);
        EXPECT_EQ(r.value("t2").toString(), caseNos[i]);
        EXPECT_EQ(r.value("t16").toString(), "CASE REGISTER");
        EXPECT_EQ(r.value("t17").toString(), "FROM 01-04-2024 To 30-04-2024");
        EXPECT_EQ(r.value("c1").toString(), "Test Finance");
        EXPECT_EQ(r.value("c7").toString(), "27ABC");
        EXPECT_TRUE(r.value("t11").toString().isEmpty());
        EXPECT_TRUE(r.value("c8").toString().isEmpty());
    }
    const QVariantMap& first = rows.at(0);
    EXPECT_EQ(first.value("t1").toString(), "03-04-2024");
    EXPECT_EQ(first.value("t3").toString(), "Sita Devi");
    EXPECT_EQ(first.value("t4").toString(), "9822200002");
    EXPECT_EQ(first.value("t5").toString(), "Daily Loan");
    // Finance and interest are printed with the same text as in the list, while the EMI amount
    // keeps its two decimals.
    EXPECT_EQ(first.value("t6").toString(), "1234.5");
    EXPECT_EQ(first.value("t7").toString(), "1000");
    EXPECT_EQ(first.value("t8").toString(), "10");
    EXPECT_EQ(first.value("t9").toString(), "1100.00");
    // The start date is printed although its column is hidden in the book.
    EXPECT_EQ(first.value("t10").toString(), "11-04-2024");
    EXPECT_EQ(rows.at(2).value("t9").toString(), "1100.50");
    EXPECT_EQ(rows.at(2).value("t12").toString(), "Mohan");
    for (const QVariantMap& r : rows)  // the guarantor's mobile is not printed
        for (auto it = r.begin(); it != r.end(); ++it)
            EXPECT_NE(it.value().toString(), "9000000001") << it.key().toStdString();
    auto* report = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->templatePath().endsWith("Reports/POS Bill Book.rpt"));
    EXPECT_EQ(report->zoom(), 115);
    // Deleted so that the window looked up after the second print is that print's own.
    delete report;

    // The period comes from the pickers when printing, whatever was listed.
    b->dtpToDate->setDate(QDate(2024, 5, 31));
    // OK is not pressed after the picker changes, so the rows printed are still those of April
    // while the heading names the new end date.
    b->cmdPrint->click();
    EXPECT_EQ(ReadPrintingRows().at(0).value("t17").toString(), "FROM 01-04-2024 To 31-05-2024");
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
}

TEST_F(CaseBookTest, PrintOfAnEmptyListEmptiesPrinting) {
    storeCase(91);
    frmCaseRegister* b = openBook();
    // Leaves a row behind on purpose; otherwise the table could be empty at the end without the
    // second print having cleared it.
    b->cmdPrint->click();
    ASSERT_EQ(ReadPrintingRows().size(), 1);
    b->dtpFromDate->setDate(QDate(2024, 6, 1));
    b->dtpToDate->setDate(QDate(2024, 6, 30));
    b->cmdOK->click();
    ASSERT_EQ(b->Lv1->model()->rowCount(), 0);
    b->cmdPrint->click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
}

// The sheet has the headers in row 1, nothing in row 2, the cases from row 3, another empty row
// and then the totals. Hidden columns are written as well.
TEST_F(CaseBookTest, ExportWritesTheListAsShownBelowItsHeaders) {
    storeCase(95, {{"EntryDate", "2024-04-02"}, {"GuarantorPhone", "9000000001"}, {"StartOn", "2024-04-09"}});
    storeCase(96, {{"EntryDate", "2024-04-03"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}});
    frmCaseRegister* b = openBook();
    // A tick must not alter the export: the first cell of that row still holds the key, and the
    // row without a tick is written too.
    b->Lv1->model()->setData(b->Lv1->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // Called directly instead of clicked, because the test needs the path it returns.
    const QString path = b->cmdSendtoExcel_Click();
    ASSERT_FALSE(path.isEmpty()) << msg->texts().join('|').toStdString();
    const auto cells = readSheetCells(path);
    const QStringList headers = {"", "Date", "Case No.", "Name", "Mobile", "Loan", "Finance Amt", "Interest",
                                 "EMI's", "Emi Amt", "Start On", "Gurrantor", "G.Mobile"};
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(cells.value(columnLetters(c) + "1"), headers.at(c)) << c;
        EXPECT_FALSE(cells.contains(columnLetters(c) + "2"));
    }
    EXPECT_FALSE(cells.contains("N1"));
    // The amounts are numbers (their values read back here), the key and the counts too.
    const QStringList row3 = {"95", "02-04-2024", "95", "Ravi Kumar", "9876500001", "Daily Loan", "10000", "1000",
                              "10", "1100", "09-04-2024", "", "9000000001"};
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(cells.value(columnLetters(c) + "3"), row3.at(c)) << c;
    EXPECT_EQ(cells.value("A4"), "96");
    EXPECT_EQ(cells.value("D4"), "Sita Devi");
    EXPECT_FALSE(cells.contains("A5"));
    // After an empty row, the four totals the book shows.
    const QStringList totals = {"No. of Cases", "2", "Finance Amt", "20000", "Interest Amt", "2000",
                                "Fin + Int. Amt", "22000"};
    // Two cases fill rows 3 and 4 and row 5 is empty, so the totals take rows 6 to 9, with the
    // label in A and the figure in B. For i = 1 that is "Finance Amt" in A7 and 20000 in B7.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(6 + i)), totals.at(2 * i));
        EXPECT_EQ(cells.value(QStringLiteral("B%1").arg(6 + i)), totals.at(2 * i + 1));
    }
    EXPECT_TRUE(path.startsWith(Home::path("Exports")));
}

// A book longer than the first pages the list lays out (the view reads a page more as it lays
// itself out): the first pages are listed at once with the totals of every case; scrolling,
// ticking all, the print and the export reach every case, in the book's order.
TEST_F(CaseBookTest, ALongBookShowsItsFirstPageAndTotalsAndReadsTheRestWhenAsked) {
    // More than two full pages, so that rows are still unread after the view has fetched its extra
    // page.
    const int n = 2 * TypedListModel::kPageRows + 44;
    {
        Transaction t(companyDb());
        // Even numbers get the earlier date, so the book's order (1002, 1004, ... then 1001, 1003,
        // ...) differs from the order of storing, and a reader that fell back to key order would
        // be noticed.
        for (int i = 1; i <= n; ++i)
            storeCase(1000 + i, {{"EntryDate", i % 2 ? "2024-04-20" : "2024-04-05"}, {"FinanceAmt", 100.01},
                                 {"InterestAmt", 0.5}});
        t.commit();
    }
    frmCaseRegister* b = openBook();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    // totalRows() counts every case of the book, rowCount() those read so far.
    EXPECT_EQ(b->Lv1Rows->totalRows(), n);
    EXPECT_LT(b->Lv1Rows->rowCount(), n);
    EXPECT_EQ(b->txtV7->text(), QString::number(n));
    // Worked out in whole paise, 100.01 being 10001, so that the expected text does not drift as
    // adding doubles could. Interest is 50 paise a case and the sum of both 10051.
    EXPECT_EQ(b->txtV8->text(), Amount::fromPaise(10001 * n).format00());
    EXPECT_EQ(b->txtV9->text(), Amount::fromPaise(50 * n).format00());
    EXPECT_EQ(b->txtV10->text(), Amount::fromPaise(10051 * n).format00());
    // the first rows are the book's first: the 5th of April, by voucher number
    EXPECT_EQ(b->Lv1Rows->cellText(0, CbCaseNo), "1002");

    // scrolling to the end reads on
    b->Lv1->scrollToBottom();
    PageCeiling ceiling(n);
    // Each pass scrolls to the present end and lets the events run, so that the view can ask for
    // the next page, until the model has no more to give.
    while (ceiling.more(b->Lv1Rows->canFetchMore()))
        b->Lv1->scrollToBottom(), QApplication::processEvents();
    EXPECT_EQ(b->Lv1Rows->rowCount(), n);

    // a fresh load, then the print: every case once, in order
    b->Lv1Load();
    // Makes sure that rows are still unread; with the whole list in memory the print would not
    // show that it fetches the rest.
    ASSERT_LT(b->Lv1Rows->rowCount(), n);
    b->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
    const QVector<QVariantMap> rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), n);
    QStringList printed;
    for (const QVariantMap& r : rows)
        printed << r.value("t2").toString();
    // The even numbers of 5 April first, then the odd ones of 20 April, each group by voucher
    // number. Comparing whole lists catches a case left out, repeated or out of place.
    QStringList expected;
    for (int i = 2; i <= n; i += 2)
        expected << QString::number(1000 + i);
    for (int i = 1; i <= n; i += 2)
        expected << QString::number(1000 + i);
    EXPECT_EQ(printed, expected);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));

    // the export and a tick of every row reach the rows not yet read
    b->Lv1Load();
    b->chkSelect->setChecked(true);
    // setChecked() does not emit clicked, so the handler is called by hand after the state is set.
    b->chkSelect_Click();
    EXPECT_EQ(b->Lv1Rows->tickedRows().size(), n);
    // Loaded afresh, so that the export too starts from the first pages and not from the rows the
    // ticking has read.
    b->Lv1Load();
    const QString path = b->cmdSendtoExcel_Click();
    ASSERT_FALSE(path.isEmpty()) << msg->texts().join('|').toStdString();
    const auto cells = readSheetCells(path);
    // The first case is in sheet row 3, so case number n of the list is in row n + 2 and the row
    // after it is the empty one before the totals. As n is even, the last case expected is 1000 +
    // n - 1.
    EXPECT_EQ(cells.value(QStringLiteral("C%1").arg(n + 2)), expected.last());
    EXPECT_FALSE(cells.contains(QStringLiteral("A%1").arg(n + 3)));
}

}  // namespace
}  // namespace hv::test
