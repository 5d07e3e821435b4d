// The quick entry window: opening as a kind, its panels, lists and columns, the company switches,
// the numbering mode of the kind, the dates, the party search and picks, the balance captions, the
// payment-mode, agent and narration lists and the cheque frame.
#include "QuickWindowTestUtil.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "masters/frmAccounts.h"
#include "masters/frmStdNarration.h"
#include "shell/MenuWiring.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QHeaderView>
#include <QToolButton>
#include <gtest/gtest.h>
#include <tuple>

using namespace hv;
using namespace hv::test;

namespace {

// Each kind is checked on a window of its own: the pass ends by deleting it, so the second kind
// comes from a new window and not from one switched over. The panels are looked up by object name,
// so renaming one in the form breaks this loop.
TEST_F(QuickWindowTest, MenuOpensTheWindowAsItsKindWithItsPanelsHidden) {
    struct KindCase {
        const char* kind;
        const char* header;
        const char* narrationEntry;
    };
    for (const KindCase c : {KindCase{"Quick Payment", "QUICK PAYMENT", "Payment"},
                             KindCase{"Quick Receipt", "QUICK RECEIPT", "Receipt"}}) {
        SCOPED_TRACE(c.kind);
        open(c.kind);
        EXPECT_EQ(win->windowTitle(), c.header);
        EXPECT_EQ(win->lblHeader->text(), c.header);
        EXPECT_EQ(win->txtTranType->text(), c.kind);
        EXPECT_EQ(win->cmdSave->text(), "&Save");
        EXPECT_TRUE(win->cmdDelete->isEnabled());
        // isVisible() is also false for a child of a window that is not on screen, so this loop
        // tells something only while the quick window itself is up. The name streamed after the
        // check says which panel failed.
        for (const char* hidden : {"fraCheque", "fraAccount", "fraRef", "fraBroker", "fraPrint", "fraSettings", "Frame2"})
            EXPECT_FALSE(child<QFrame>(hidden)->isVisible()) << hidden;
        EXPECT_FALSE(win->txtAdjAmt->isVisible());
        delete win.data();
    }
}

// Showing the open window as another kind starts a clean entry of that kind, asking first when
// an entry is being typed; No keeps the entry and its kind. The same kind again keeps it.
TEST_F(QuickWindowTest, ShowingTheOpenWindowAsAnotherKindStartsACleanEntry) {
    open("Quick Receipt");
    win->txtAccountName->setText("Ravi");
    win->txtAmount->setText("750");
    win->cboShortNarration->setEditText("April dues");
    msg->clear();
    // The returned pointer is compared with win to show that the open window is used again. Asking
    // for the kind it already has puts no question and leaves the typed amount alone.
    EXPECT_EQ(ShowQuickEntry("Quick Receipt"), win.data());
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(win->txtAmount->text(), "750");

    // The answer has to be set before the call, because the question comes up and is settled
    // inside ShowQuickEntry.
    msg->answer(MsgResult::No);
    // After No the call still returns the window, so a caller cannot tell from the return value
    // whether the kind was changed. The kind has to be read from txtTranType, as the next checks
    // do.
    EXPECT_EQ(ShowQuickEntry("Quick Payment"), win.data());
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_EQ(win->txtTranType->text(), "Quick Receipt");
    EXPECT_EQ(win->windowTitle(), "QUICK RECEIPT");
    EXPECT_EQ(win->txtAmount->text(), "750");

    msg->clear();
    msg->answer(MsgResult::Yes);
    // After Yes the same window object is emptied and takes the new kind; it is not replaced.
    // Pointers to it that were held before the switch therefore stay good.
    frmQuickPayment* again = ShowQuickEntry("Quick Payment");
    EXPECT_EQ(again, win.data());
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_EQ(win->windowTitle(), "QUICK PAYMENT");
    EXPECT_EQ(win->txtTranType->text(), "Quick Payment");
    EXPECT_EQ(win->txtAmount->text(), "");
    EXPECT_EQ(win->txtAccountName->text(), "");
    EXPECT_EQ(win->cboShortNarration->currentText(), "");
    EXPECT_EQ(win->cmdSave->text(), "&Save");
    // The clean window switches back without a question.
    msg->clear();
    ShowQuickEntry("Quick Receipt");
    EXPECT_TRUE(msg->records().empty());
    // Going back to Quick Payment leaves a payment header in place, so the receipt header and
    // caption checked next can come from setKind alone.
    ShowQuickEntry("Quick Payment");
    // A reopened simple kind writes the header and the caption.
    win->setKind("Simple Receipt");
    EXPECT_EQ(win->lblHeader->text(), "SIMPLE RECEIPT");
    EXPECT_EQ(win->windowTitle(), "SIMPLE RECEIPT");
}

// A window first brought up by a reopen that found nothing holds no kind yet: it keeps the header
// it opens with, whose narrations are the payment ones; the menu's kind is then taken without a
// question.
TEST_F(QuickWindowTest, WindowUpFromAFailedReopenHoldsNoKindUntilTheMenuGivesOne) {
    // One narration of each kind is stored, so the single name found in the list later tells which
    // kind the window went by: "Office rent" for payments, "Weekly collection" for receipts.
    for (const auto& [name, entry] : {std::pair{"Weekly collection", "Receipt"}, std::pair{"Office rent", "Payment"}})
        insertRow(db(), "StdNarration", {{"StdNarrationName", name}, {"Entry", entry}});
    LoadQuickEntryForUpdate(QString("abc"));
    EXPECT_EQ(msg->texts(), QStringList{"No entry to open."});
    // The window was brought up by the reopen call and not by open(), so win has to be fetched
    // here before anything can be read from it.
    win = openWindow<frmQuickPayment>("frmQuickPayment");
    ASSERT_TRUE(win);
    EXPECT_EQ(win->lblHeader->text(), "QUICK PAYMENT");
    EXPECT_EQ(win->windowTitle(), "QUICK PAYMENT");
    EXPECT_EQ(win->txtTranType->text(), "");
    win->LoadAllRemarks();
    EXPECT_EQ(items(win->cboShortNarration), QStringList{"Office rent"});

    msg->clear();
    EXPECT_EQ(ShowQuickEntry("Quick Receipt"), win.data());
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(win->lblHeader->text(), "QUICK RECEIPT");
    EXPECT_EQ(win->windowTitle(), "QUICK RECEIPT");
    EXPECT_EQ(win->txtTranType->text(), "Quick Receipt");
    // The list is loaded a second time under the new kind. Finding exactly one item also shows
    // that the earlier "Office rent" was replaced and not added to.
    win->LoadAllRemarks();
    EXPECT_EQ(items(win->cboShortNarration), QStringList{"Weekly collection"});
}

// Walks a table of expected columns over the three lists. The rows cover Lv1 and LvRef in full,
// but for LvAccount just columns 0 to 6 and 15. The column counts at the end therefore matter:
// they catch an added or dropped column that no row of the table names.
TEST_F(QuickWindowTest, ListsHaveTheirColumnsWidthsAndAlignments) {
    open();
    struct Col {
        const char* list;
        int index;
        const char* caption;
        int twips;  // 0: hidden
        Qt::Alignment align;
    };
    const Col cols[] = {
        {"Lv1", 0, "VoucherID", 250, Qt::AlignLeft},     {"Lv1", 1, "Rec. No.", 1000, Qt::AlignLeft},
        {"Lv1", 2, "Case No.", 1200, Qt::AlignLeft},     {"Lv1", 3, "Account", 4200, Qt::AlignLeft},
        {"Lv1", 4, "Ch No.", 0, Qt::AlignLeft},          {"Lv1", 5, "Ch Dt.", 0, Qt::AlignLeft},
        {"Lv1", 6, "Bank", 0, Qt::AlignLeft},            {"Lv1", 7, "Amount", 1500, Qt::AlignRight},
        {"Lv1", 8, "Discount", 1500, Qt::AlignRight},    {"Lv1", 9, "Cash Amt.", 0, Qt::AlignRight},
        {"Lv1", 10, "Remarks", 2300, Qt::AlignLeft},     {"Lv1", 11, "PartyID", 0, Qt::AlignLeft},
        {"LvAccount", 0, "AccountID", 0, Qt::AlignLeft}, {"LvAccount", 1, "AccountName", 3500, Qt::AlignLeft},
        {"LvAccount", 2, "Father Name", 2300, Qt::AlignLeft}, {"LvAccount", 3, "Group Name", 1500, Qt::AlignLeft},
        {"LvAccount", 4, "City", 2000, Qt::AlignLeft},   {"LvAccount", 5, "Area", 1500, Qt::AlignLeft},
        {"LvAccount", 6, "Closing Bal.", 0, Qt::AlignRight}, {"LvAccount", 15, "Amount1", 0, Qt::AlignLeft},
        {"LvRef", 0, "RefID", 0, Qt::AlignLeft},         {"LvRef", 1, "RefNo", 0, Qt::AlignLeft},
        {"LvRef", 2, "EMI No.", 1200, Qt::AlignHCenter}, {"LvRef", 3, "Date", 1300, Qt::AlignLeft},
        {"LvRef", 4, "Entry", 1400, Qt::AlignLeft},      {"LvRef", 5, "Ref. Amt.", 1500, Qt::AlignRight},
        {"LvRef", 6, "Adj. Amt.", 1500, Qt::AlignRight}, {"LvRef", 7, "Bal. Amt.", 1500, Qt::AlignRight},
    };
    for (const Col& c : cols) {
        SCOPED_TRACE(std::string(c.list) + " " + c.caption);
        auto* list = child<QTreeView>(c.list);
        // Stops the test when the column does not exist. Without this, headerData would return an
        // empty value and the later checks would fail with less telling messages.
        ASSERT_LT(c.index, list->model()->columnCount());
        EXPECT_EQ(list->model()->headerData(c.index, Qt::Horizontal).toString(), c.caption);
        EXPECT_EQ(list->isColumnHidden(c.index), c.twips == 0);
        // A hidden column reports a width of 0 in Qt, so the width limits are checked for shown
        // columns alone.
        if (c.twips) {
            // Its set width, or wider up to twice that where a text of its rows needs it.
            EXPECT_GE(list->columnWidth(c.index), pxFromTwips(c.twips));
            EXPECT_LE(list->columnWidth(c.index), 2 * pxFromTwips(c.twips));
        }
        // The header's alignment may carry a vertical flag as well. The mask leaves the horizontal
        // part, so AlignRight together with AlignVCenter compares equal to the AlignRight of the
        // table.
        EXPECT_EQ(list->model()->headerData(c.index, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                      Qt::AlignHorizontal_Mask,
                  int(c.align));
    }
    EXPECT_EQ(win->LvAccount->model()->columnCount(), 16);
    EXPECT_EQ(win->Lv1->model()->columnCount(), 12);
    EXPECT_EQ(win->LvRef->model()->columnCount(), 8);
}

// Pins the captions to their exact text, spelling and spacing included, as the other tests and the
// users meet them. A caption changed on the form has to be changed here too.
TEST_F(QuickWindowTest, CaptionsOfTheWindowAreItsOwn) {
    open();
    const std::pair<const char*, const char*> labels[] = {
        {"Label4", "Date"}, {"lblMode", "Payment Mode"}, {"Label22", "Receipt No."}, {"Label25", "Case No."},
        {"Label2", "Account Name"}, {"Label12", "Plenty"}, {"Label7", "Remarks"}, {"lblTabSetting", "F1 - Tab Settings"},
        {"lblAddress_0", "Address     : "}, {"lblAddress_5", "(Press Alt + L : View Ledger) (F3:Add New) "},
    };
    for (const auto& [name, text] : labels)
        EXPECT_EQ(child<QLabel>(name)->text(), text) << name;
    // text() returns the ampersand along with the words, so a changed Alt key fails here just as a
    // changed word does: "&Print" stands for Alt+P.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdDelete", "De&lete"}, {"cmdPrint", "&Print"}, {"cmdAttach", "Attach"}, {"cmdContinue", "Continue"},
        {"cmdCloseRef", "X"},     {"cmdPrint1", "&Print"}, {"cmdPreview", "Previe&w"}, {"cmdApply", "Appl&y"},
    };
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(child<QPushButton>(name)->text(), text) << name;
    EXPECT_EQ(child<QCheckBox>("chkTab_5")->text(), "Discount Amt.");
}

// ---- company switches ----

struct SwitchCase {
    // The switch for the agent frame. Just a capital "Y" turns it on: the row with "y" expects the
    // frame to stay hidden, as do the rows with "N" and with nothing.
    const char* ot78;
    const char* ot33;
    bool agentShown;
    // Object name of the box that has the focus once the receipt is saved: the date with OT33 at
    // capital "Y", the voucher number with "N", "y" or nothing.
    const char* focusAfterSave;
};

// Takes one receipt through the window for each pair of switches, using Enter from box to box as a
// clerk would. The options are written before the window opens and the window is deleted after the
// save, so each pass starts with its own switches.
TEST_F(QuickWindowTest, AgentFrameAndFocusAfterSaveFollowTheCompanySwitches) {
    const SwitchCase cases[] = {
        {"Y", "Y", true, "txtDate"},
        {"y", "N", false, "txtVchNo"},
        {"", "", false, "txtVchNo"},
        {"N", "y", false, "txtVchNo"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::string("OT78=") + c.ot78 + " OT33=" + c.ot33);
        option("OT78", c.ot78);
        option("OT33", c.ot33);
        open();
        EXPECT_EQ(win->agentSwitch(), c.ot78);
        enter(win->txtAccountName, "Ravi Kumar");
        // The agent frame comes up with the confirmed party, before any amount is entered.
        EXPECT_EQ(win->fraBroker->isVisible(), c.agentShown);
        enter(win->txtAmount, "100");
        // With the frame up, Enter in the penalty box goes to the agent first, and Enter there
        // closes the frame. Without it, Enter goes straight on. Both roads meet in the narration
        // box, which is checked after the branch.
        if (c.agentShown) {
            press(win->txtDiscountAmount, Qt::Key_Return);
            EXPECT_TRUE(focusIn(win->cboBrokerName));
            // The agent box may have dropped its list open on getting the focus. It is closed
            // first, so that the Enter that follows acts on the box and is not used up by the
            // list.
            closeDropDown(win->cboBrokerName);
            press(win->cboBrokerName, Qt::Key_Return);
            EXPECT_FALSE(win->fraBroker->isVisible());
        } else {
            press(win->txtDiscountAmount, Qt::Key_Return);
        }
        EXPECT_TRUE(focusIn(win->cboShortNarration));
        win->cmdSave->click();
        EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        // The focus is compared by object name, since the table holds names and the window is
        // built anew in each pass.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focusAfterSave);
        delete win.data();
    }
}

TEST_F(QuickWindowTest, NoOptionsRowLeavesBothSwitchesOff) {
    // The row is deleted straight in the database, so the options have to be refreshed before the
    // window opens; otherwise it could still start from values read earlier.
    exec(db(), "DELETE FROM Options");
    refreshCompanyOptions();
    open();
    // A missing row reads as an empty text and not as "N". The table of the test before shows that
    // an empty text leaves the frame hidden and the focus going to the voucher number.
    EXPECT_EQ(win->agentSwitch(), "");
    EXPECT_EQ(win->saveFocusSwitch(), "");
}

// Esc works in two steps: it closes the print panel if that is up, and the window the next time.
// Nothing has been typed here, so the second Esc closes without a question.
TEST_F(QuickWindowTest, EscClosesThePrintPanelFirstThenTheWindow) {
    open();
    win->fraPrint->show();
    press(win->txtAmount, Qt::Key_Escape);
    EXPECT_FALSE(win->fraPrint->isVisible());
    ASSERT_FALSE(win.isNull());
    EXPECT_TRUE(win->isVisible());
    press(win->txtAmount, Qt::Key_Escape);
    QApplication::processEvents();
    // processEvents() called outside an event loop does not carry out deleteLater(). The deferred
    // deletes are sent by hand, and the check after it accepts both a deleted window and one that
    // is merely closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull() || !win->isVisible());
}

// ---- numbering mode of the kind ----

TEST_F(QuickWindowTest, NumberingModeIsTheKindsOwnFromTheFirstShowing) {
    // The two kinds get different modes, so a window reading the wrong column is found out at
    // once: Automatic can come from the Receipt column alone, Manual from the Payment column
    // alone.
    exec(db(), "UPDATE VoucherNumbering SET Payment = 'Manual', Receipt = 'Automatic'");
    // Receipts numbered 1, 2 and 10, the latest created being 2; payments 12 then 7.
    const struct {
        qint64 id;
        const char* kind;
        double no;
    } vouchers[] = {{1, "Quick Receipt", 1}, {2, "Quick Receipt", 10}, {3, "Quick Receipt", 2},
                    {4, "Quick Payment", 12}, {5, "Quick Payment", 7}};
    for (const auto& v : vouchers)
        insertRow(db(), "Voucher", {{"VoucherID", v.id}, {"TransactionType", v.kind}, {"VchNo", v.no}});

    // The window is first shown while its header still reads "QUICK PAYMENT"; the receipt's own
    // column counts.
    open("Quick Receipt");
    EXPECT_EQ(win->numberingMode(), "Automatic");
    win->txtVchNo->setFocus();
    QApplication::processEvents();
    // The proposal is the highest number plus one, 10 + 1 = 11. Going by the latest voucher would
    // give 2 + 1 = 3, and so would comparing the numbers as text, where "2" comes after "10".
    EXPECT_EQ(win->txtVchNo->text(), "11");

    ShowQuickEntry("Quick Payment");
    EXPECT_EQ(win->numberingMode(), "Manual");
    // The number is proposed when its box receives the focus. The box may still have it from the
    // receipt, and setFocus() on a focused box does nothing, so the focus is moved away first.
    win->txtAmount->setFocus();
    win->txtVchNo->setFocus();
    QApplication::processEvents();
    // Here the number follows the latest voucher and not the highest: voucher 5 has number 7, so 8
    // is proposed, where the highest number 12 would have given 13.
    EXPECT_EQ(win->txtVchNo->text(), "8");

    // A simple kind has no column: the mode stays.
    win->setKind("Simple Receipt");
    EXPECT_EQ(win->numberingMode(), "Manual");
}

// Renaming the table makes each read of the mode fail, and two reads are made while it is gone. A
// read made on each activation would bring up a box time after time if the failure were not
// remembered, so exactly one message is expected.
TEST_F(QuickWindowTest, AFailedModeReadIsReportedOnceInTheStandardBox) {
    open("Quick Receipt");
    exec(db(), "ALTER TABLE VoucherNumbering RENAME TO VoucherNumberingGone");
    msg->clear();
    win->setKind("Quick Receipt");
    win->GetVchNumber();  // as each activation does
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error "));
    exec(db(), "ALTER TABLE VoucherNumberingGone RENAME TO VoucherNumbering");
    // Once the table is back the next read succeeds in the same window. Having reported a failure
    // must not stop the window from reading the mode again.
    win->GetVchNumber();
    EXPECT_EQ(win->numberingMode(), "Automatic");
    EXPECT_FALSE(win.isNull());
}

// The check goes by number and kind together. Number 5 belongs to a receipt and is refused in a
// new receipt; number 6 belongs to a payment and is free for receipts.
TEST_F(QuickWindowTest, DuplicateNumberIsRefusedOnEnterInANewEntryOnly) {
    insertRow(db(), "Voucher", {{"VoucherID", 1}, {"TransactionType", "Quick Receipt"}, {"VchNo", 5},
                                {"PartyName", "Ramesh Patil"}, {"EntryDate", "2024-06-12"}, {"TotalAmount", 800}});
    insertRow(db(), "Voucher", {{"VoucherID", 2}, {"TransactionType", "Quick Payment"}, {"VchNo", 6}});
    open("Quick Receipt");
    enter(win->txtVchNo, "5");
    // The voucher that has the number is named, as the loan and draw receipts name theirs.
    EXPECT_EQ(msg->lastText(),
              "Reciept No. Already Exits\r\n\r\nParty Name : Ramesh Patil\r\nDate : 12-06-2024\r\nAmount : 800.00");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    // A refusal keeps the focus in the number box so it can be typed over. An accepted number
    // moves on to the case number, as the end of the test shows.
    EXPECT_EQ(QApplication::focusWidget(), win->txtVchNo);
    msg->clear();
    enter(win->txtVchNo, "6");  // a payment's number
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(QApplication::focusWidget(), win->txtCaseNo);
}

// ---- dates ----

TEST_F(QuickWindowTest, TypedDatesTakeTheirYearAndMoveOnToThePaymentMode) {
    struct DateCase {
        const char* typed;
        const char* box;  // nullptr: refused
        const char* day;
        // Most refusals give the plain message, so it is the default and a row names its own text
        // just where the reason is added.
        const char* says = "Date not valid!!!";  // the refusal
    };
    // A date typed without a year takes the one that puts it inside the financial year 01-04-2024
    // to 31-03-2025: "10-6" becomes June 2024, "10.2" becomes February 2025. A two-digit year is
    // accepted as well. 29-02-2025 lies within those limits but does not exist, so it gets the
    // plain message without a reason.
    const DateCase cases[] = {
        {"10-6", "10-06-2024", "(Mon)"},
        {"10.2", "10-02-2025", "(Mon)"},
        {"05-06-2023", nullptr, "", "Date not valid!!!\n\n05-06-2023 lies outside the financial year 01-04-2024 To 31-03-2025."},  // outside the year: refused with the reason
        {"05-06-24", "05-06-2024", "(Wed)"},
        {"29-02-2025", nullptr, ""},
        {"31-02-2024", nullptr, ""},
    };
    open();
    // The picker starts on a day that no row of the table produces. A date that was taken can
    // therefore be told from one that was refused and left the picker alone.
    setPickerDate(win->dtpDate, QDate(2024, 8, 10));
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.typed);
        msg->clear();
        // The weekday is emptied before each entry, so the text checked below was written by this
        // row and is not left over from the previous one.
        win->lblDay->clear();
        // Kept to show that a refused text changes nothing behind the box: the picker must still
        // hold this date after the refusal.
        const QDate before = win->dtpDate->date();
        enter(win->txtDate, c.typed);
        if (!c.box) {
            EXPECT_EQ(msg->lastText(), c.says);
            EXPECT_EQ(QApplication::focusWidget(), win->txtDate);
            EXPECT_EQ(win->dtpDate->date(), before);
            continue;
        }
        EXPECT_TRUE(msg->records().empty());
        EXPECT_EQ(win->txtDate->text(), c.box);
        EXPECT_EQ(formatDate(win->dtpDate->date()), c.box);
        EXPECT_EQ(win->lblDay->text(), c.day);
        EXPECT_TRUE(focusIn(win->cboAccountName1));
        // The payment mode drops its list open when the focus arrives. It has to be closed before
        // the next row types into the date box.
        closeDropDown(win->cboAccountName1);
        setPickerDate(win->dtpDate, QDate(2024, 8, 10));
    }
}

// The box drops the letter of "1x2" and keeps "12". Up then throws the half-typed text away and
// writes the picker's date and weekday again; the picker itself stays as it was.
TEST_F(QuickWindowTest, UpPutsThePickersDateBackAndLettersAreDropped) {
    open();
    setPickerDate(win->dtpDate, QDate(2024, 9, 2));
    type(win->txtDate, "1x2");
    EXPECT_EQ(win->txtDate->text(), "12");
    press(win->txtDate, Qt::Key_Up);
    EXPECT_EQ(win->txtDate->text(), "02-09-2024");
    EXPECT_EQ(win->lblDay->text(), "(Mon)");
    EXPECT_EQ(win->dtpDate->date(), QDate(2024, 9, 2));
}

TEST_F(QuickWindowTest, DefaultDateFollowsTheCompanyOption) {
    // The payment is the older voucher by date and by id, so the date proposed tells which rule
    // was used: 14-08-2024 comes from the latest quick payment, 20-11-2024 from the latest date of
    // the two.
    insertRow(db(), "Voucher", {{"VoucherID", 1}, {"TransactionType", "Quick Payment"}, {"EntryDate", "2024-08-14"}});
    insertRow(db(), "Voucher", {{"VoucherID", 2}, {"TransactionType", "Quick Receipt"}, {"EntryDate", "2024-11-20"}});
    struct OptionCase {
        const char* ot15;
        const char* kind;
        const char* date;
    };
    const OptionCase cases[] = {
        {"Show Last Voucher Date", "Quick Receipt", "14-08-2024"},  // the latest quick payment, for both kinds
        {"Show Last Voucher Date", "Quick Payment", "14-08-2024"},
        {"Show Max Date", "Quick Receipt", "20-11-2024"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::string(c.ot15) + " " + c.kind);
        option("OT15", c.ot15);
        open(c.kind);
        EXPECT_EQ(formatDate(win->dtpDate->date()), c.date);
        EXPECT_EQ(win->txtDate->text(), c.date);
        // Opening proposes a date but leaves the weekday blank. It is written when a date is
        // entered or put back with Up, as the two tests before show.
        EXPECT_EQ(win->lblDay->text(), "");
        delete win.data();
    }
}

// ---- payment mode, agent and narration lists ----

TEST_F(QuickWindowTest, ListsHoldTheirAccountsAndNarrationsByKind) {
    // The narrations are stored out of alphabetical order and include a journal one. The lists
    // must therefore sort by name, "Advance" before "Weekly collection", and leave "Transfer" out
    // under both kinds.
    for (const auto& [name, entry] : {std::pair{"Weekly collection", "Receipt"}, std::pair{"Advance", "Receipt"},
                                      std::pair{"Office rent", "Payment"}, std::pair{"Transfer", "Journal"}})
        insertRow(db(), "StdNarration", {{"StdNarrationName", name}, {"Entry", entry}});
    open("Quick Receipt");
    EXPECT_EQ(items(win->cboAccountName1), QStringList({"Cash", "PayWallet", "State Bank"}));
    EXPECT_EQ(win->cboAccountName1->currentText(), "Cash");
    // The first item is a prompt and not an account, and it is the one chosen at the start. Code
    // that reads the agent from this box has to reckon with it.
    EXPECT_EQ(items(win->cboBrokerName), QStringList({"--Select Agent--", "Mohan Agent"}));
    EXPECT_EQ(win->cboBrokerName->currentText(), "--Select Agent--");

    // The narration list is filled when its box gets the focus, so the focus has to arrive before
    // the items can be checked.
    win->cboShortNarration->setFocus();
    QApplication::processEvents();
    closeDropDown(win->cboShortNarration);
    EXPECT_EQ(items(win->cboShortNarration), QStringList({"Advance", "Weekly collection"}));

    // A typed narration stays when the box gets the focus again.
    win->cboShortNarration->setEditText("paid at home");
    // The focus goes to the amount and back, because a box that already has it gets no second
    // focus event and would not load its list again.
    win->txtAmount->setFocus();
    win->cboShortNarration->setFocus();
    QApplication::processEvents();
    closeDropDown(win->cboShortNarration);
    EXPECT_EQ(win->cboShortNarration->currentText(), "paid at home");

    ShowQuickEntry("Quick Payment");
    win->cboShortNarration->setEditText("");
    win->txtAmount->setFocus();
    win->cboShortNarration->setFocus();
    QApplication::processEvents();
    closeDropDown(win->cboShortNarration);
    EXPECT_EQ(items(win->cboShortNarration), QStringList({"Office rent"}));
}

TEST_F(QuickWindowTest, EnterInThePaymentModeSetsItsIdsAndTheDayListColumns) {
    struct ModeCase {
        const char* mode;
        qint64 id;
        const char* group;
        // Width in twips of the account column. It is 4200 for cash and 2700 for a bank or wallet,
        // where the three cheque columns are shown beside it.
        int accountWidth;
        bool chequeColumns;
    };
    // Cash comes last on purpose of the check: after two modes that show the cheque columns, it
    // proves that they are hidden again and that the account column gets its full width back.
    const ModeCase cases[] = {
        {"State Bank", qwBank, "12", 2700, true},
        {"PayWallet", qwWallet, "28", 2700, true},
        {"Cash", 1, "11", 4200, false},
    };
    open();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        win->cboAccountName1->setCurrentIndex(win->cboAccountName1->findText(c.mode));
        press(win->cboAccountName1, Qt::Key_Return);
        EXPECT_EQ(win->txtAccountID1->text(), QString::number(c.id));
        EXPECT_EQ(win->txtUnderGroupID1->text(), c.group);
        EXPECT_EQ(win->Lv1->columnWidth(3), pxFromTwips(c.accountWidth));
        for (int col : {4, 5, 6})
            EXPECT_EQ(win->Lv1->isColumnHidden(col), !c.chequeColumns) << col;
        // Entering a payment mode also renames two columns. The window opens with "Discount" and
        // "PartyID", as the columns test shows, and from here on they read "Plenty" and "ID". Code
        // should find these columns by index and not by caption.
        EXPECT_EQ(win->Lv1->model()->headerData(8, Qt::Horizontal).toString(), "Plenty");
        EXPECT_EQ(win->Lv1->model()->headerData(11, Qt::Horizontal).toString(), "ID");
        EXPECT_EQ(QApplication::focusWidget(), win->txtVchNo);
    }
    EXPECT_EQ(win->txtTotalAmount->text(), "0");
}

// A wallet shares the cheque columns of a bank in the day list, but it does not bring up the
// cheque frame. The wallet goes first, so the hidden frame is seen before the bank has ever opened
// it.
TEST_F(QuickWindowTest, BankPaymentModeBringsUpTheChequeFrameOnEnterInTheAmount) {
    open();
    for (const auto& [mode, shown] : {std::pair{"PayWallet", false}, std::pair{"State Bank", true}}) {
        SCOPED_TRACE(mode);
        win->cboAccountName1->setCurrentIndex(win->cboAccountName1->findText(mode));
        press(win->cboAccountName1, Qt::Key_Return);
        enter(win->txtAccountName, "Sita Devi");
        enter(win->txtAmount, "300");
        EXPECT_EQ(win->fraCheque->isVisible(), shown);
        // The party look-up's move to the cheque number does not last: the amount's Enter ends
        // in the penalty box.
        EXPECT_EQ(QApplication::focusWidget(), win->txtDiscountAmount);
    }
    // Enter leads through the cheque frame from number to date to bank. Enter in the bank closes
    // the frame and returns to the amount, from where the entry goes on.
    enter(win->txtChequeNo, "004512");
    EXPECT_EQ(QApplication::focusWidget(), win->txtChequeDt);
    enter(win->txtChequeDt, "02-05-2024");
    EXPECT_EQ(QApplication::focusWidget(), win->cboBankName);
    press(win->cboBankName, Qt::Key_Return);
    EXPECT_FALSE(win->fraCheque->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
}

TEST_F(QuickWindowTest, DayListShowsTheKindsVouchersOfTheDateAndPaymentModeWithTotals) {
    struct V {
        qint64 id;
        const char* kind;
        const char* day;
        const char* mode;
        double no;
        double amount;
        double penalty;
    };
    // Vouchers 1 to 3 belong in the list. Number 2 has its mode in lower case and must still
    // match; number 3 has no amount and must still be shown. The other three each differ in one
    // thing, kind, day or mode, and carry 999 so that a wrongly listed one would upset the totals.
    const V vouchers[] = {
        {1, "Quick Receipt", "2024-06-10", "Cash", 3, 200.5, 10},
        {2, "Quick Receipt", "2024-06-10", "cash", 1, 100, 0},
        {3, "Quick Receipt", "2024-06-10", "Cash", 2, 0, 0},
        {4, "Quick Payment", "2024-06-10", "Cash", 4, 999, 0},
        {5, "Quick Receipt", "2024-06-11", "Cash", 5, 999, 0},
        {6, "Quick Receipt", "2024-06-10", "State Bank", 6, 999, 0},
    };
    for (const V& v : vouchers)
        insertRow(db(), "Voucher",
                  {{"VoucherID", v.id}, {"TransactionType", v.kind}, {"EntryDate", v.day}, {"AccountName", v.mode},
                   {"VchNo", v.no}, {"PurchaseBillNo", QString::number(v.no)}, {"PartyName", "Ravi Kumar"},
                   {"PartyID", qwRavi}, {"TotalAmount", v.amount}, {"BillSundryAmount", v.penalty},
                   {"BasicAmount", v.amount + v.penalty}, {"TagNo", "77"}, {"LongNarration", "June"}});
    open("Quick Receipt");
    // As it opens, the list holds the day the window opens on (the latest voucher's) under the
    // payment mode it proposes, the day the mode's balance beside it counts.
    ASSERT_EQ(win->dtpDate->date(), QDate(2024, 6, 11));
    ASSERT_EQ(win->cboAccountName1->currentText(), "Cash");
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"5"}));
    enter(win->txtDate, "10-06-2024");
    closeDropDown(win->cboAccountName1);
    // The rows are ordered by voucher number and not by id: numbers 1, 2 and 3 belong to vouchers
    // 2, 3 and 1.
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"2", "3", "1"}));
    EXPECT_EQ(cells(win->Lv1Rows, 7), QStringList({"100.00", "0.00", "200.50"}));
    EXPECT_EQ(win->Lv1Rows->cellText(0, 1), "1");
    EXPECT_EQ(win->Lv1Rows->cellText(0, 2), "77");
    EXPECT_EQ(win->Lv1Rows->cellText(0, 3), "Ravi Kumar");
    EXPECT_EQ(win->Lv1Rows->cellText(0, 10), "June");
    EXPECT_EQ(win->Lv1Rows->cellText(0, 11), QString::number(qwRavi));
    EXPECT_FALSE(win->Lv1Rows->isTicked(0));
    // The three totals add up over the listed rows: 200.50 + 100.00 + 0.00 = 300.50 in amounts,
    // 10.00 in penalties, and 310.50 for both together.
    EXPECT_EQ(win->txtTotalAmount->text(), "300.50");
    EXPECT_EQ(win->txtTotalDiscountAmt->text(), "10.00");
    EXPECT_EQ(win->txtTotalPaymentAmt->text(), "310.50");

    // Another payment mode on a day without its vouchers: empty, totals "0".
    enter(win->txtDate, "12-06-2024");
    closeDropDown(win->cboAccountName1);
    EXPECT_EQ(win->Lv1Rows->rowCount(), 0);
    // An empty list writes a plain "0", while a filled one writes two decimals. Code that compares
    // the box's text has to allow for both forms.
    EXPECT_EQ(win->txtTotalAmount->text(), "0");
}

// F5 after F6 (and back): the open window lists the day's entries of the new kind under its
// caption at once. A voucher removed elsewhere leaves the list in place: the ticks and the current
// entry that are still listed stay.
TEST_F(QuickWindowTest, DayListFollowsTheKindAndVouchersChangedElsewhere) {
    for (const auto& [id, kind, no] : {std::tuple{1, "Quick Receipt", 3}, std::tuple{2, "Quick Receipt", 1},
                                       std::tuple{3, "Quick Receipt", 2}, std::tuple{4, "Quick Payment", 4}})
        insertRow(db(), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", kind}, {"EntryDate", "2024-06-10"}, {"AccountName", "Cash"},
                   {"VchNo", no}, {"PurchaseBillNo", QString::number(no)}, {"PartyName", "Ravi Kumar"},
                   {"PartyID", qwRavi}, {"TotalAmount", 100}, {"BillSundryAmount", 0}, {"BasicAmount", 100}});
    open("Quick Receipt");
    enter(win->txtDate, "10-06-2024");
    closeDropDown(win->cboAccountName1);
    ASSERT_EQ(cells(win->Lv1Rows, 0), QStringList({"2", "3", "1"}));

    ShowQuickEntry("Quick Payment");
    EXPECT_EQ(win->windowTitle(), "QUICK PAYMENT");
    EXPECT_EQ(win->lblHeader->text(), "QUICK PAYMENT");
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"4"}));
    EXPECT_EQ(win->txtTotalAmount->text(), "100.00");
    ShowQuickEntry("Quick Receipt");
    EXPECT_EQ(win->windowTitle(), "QUICK RECEIPT");
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"2", "3", "1"}));

    // The last row, voucher 1, is ticked and made the current one. When voucher 3 goes from the
    // row above, voucher 1 moves from row 2 to row 1, so the tick and the current row have to
    // follow the voucher and not the row number.
    win->Lv1Rows->setTicked(2, true);
    win->Lv1->setCurrentIndex(win->Lv1Rows->index(2, 1));
    // another kind changes nothing here; a receipt removed elsewhere goes from the list
    VoucherPosting::remove(VoucherPosting::stampOf(4));
    VoucherPosting::remove(VoucherPosting::stampOf(3));
    QApplication::processEvents();
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"2", "1"}));
    EXPECT_TRUE(win->Lv1Rows->isTicked(1));
    EXPECT_EQ(currentTypedRow(win->Lv1), 1);
    // The total is worked out again with the list: two receipts of 100 are left of the three.
    EXPECT_EQ(win->txtTotalAmount->text(), "200.00");
    EXPECT_TRUE(msg->records().empty());
}

// The day list shows what the payment mode's balance beside it counts, however the mode and the
// day were chosen: a mode picked from its list with the mouse, a day picked from the date box's
// calendar, Enter pressed in neither. State Bank took 700 and 500 on 10-06-2024 and 300 on 12-06:
// on the 12th the list holds the 300 (balance 1,500.00), on the 10th the two (1,200.00, balance
// 1,200.00), each laid out with the cheque columns of a bank.
TEST_F(QuickWindowTest, DayListFollowsAModeAndADayPickedWithTheMouse) {
    struct R {
        qint64 id;
        const char* day;
        const char* mode;
        double amount;
    };
    for (const R& r : {R{1, "2024-06-10", "Cash", 100}, R{2, "2024-06-10", "State Bank", 700},
                       R{3, "2024-06-10", "State Bank", 500}, R{4, "2024-06-12", "State Bank", 300}}) {
        insertRow(db(), "Voucher",
                  {{"VoucherID", r.id}, {"TransactionType", "Quick Receipt"}, {"EntryDate", r.day},
                   {"AccountName", r.mode}, {"VchNo", r.id}, {"PurchaseBillNo", QString::number(r.id)},
                   {"PartyName", "Ravi Kumar"}, {"PartyID", qwRavi}, {"TotalAmount", r.amount},
                   {"BillSundryAmount", 0}, {"BasicAmount", r.amount}});
        // The day list is read from the vouchers and the balance from the ledger, so each receipt
        // is stored in both places. With the ledger line left out, the list would be right and the
        // balance caption would not.
        ledgerLine(r.id, QString(r.mode) == "Cash" ? 1 : qwBank, r.mode, r.day, r.amount);
    }
    open("Quick Receipt");
    ASSERT_EQ(win->cboAccountName1->currentText(), "Cash");
    setPickerDate(win->dtpDate, QDate(2024, 6, 12));
    QApplication::processEvents();
    EXPECT_EQ(win->Lv1Rows->rowCount(), 0);  // no cash receipt that day

    // The mode's list drops open; State Bank is clicked in it.
    ASSERT_TRUE(pickWithMouse(win->cboAccountName1, "State Bank"));
    ASSERT_EQ(win->cboAccountName1->currentText(), "State Bank");
    EXPECT_EQ(win->lblBalance1->text(), "(Bal = 1500.00 Dr.)");
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"4"}));
    EXPECT_EQ(win->txtTotalAmount->text(), "300.00");
    EXPECT_FALSE(win->Lv1->isColumnHidden(QuickDayChequeNo));

    // The calendar drops open from the date box's arrow; the 10th is clicked in it.
    ASSERT_TRUE(pickDayWithMouse(win->dtpDate, 10));
    ASSERT_EQ(win->dtpDate->date(), QDate(2024, 6, 10));
    EXPECT_EQ(win->lblBalance1->text(), "(Bal = 1200.00 Dr.)");
    EXPECT_EQ(cells(win->Lv1Rows, 0), QStringList({"2", "3"}));
    EXPECT_EQ(win->txtTotalAmount->text(), "1200.00");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// ---- hand-offs to the masters ----

TEST_F(QuickWindowTest, F3OpensTheAccountMasterWithTheBoxsTagAndTheSavedNameComesBack) {
    // One row for each box that can call up the account master. The tag is what the master holds
    // of its caller, and it decides which box gets the saved name back.
    struct HandOffCase {
        const char* box;
        const char* tag;
        const char* group;    // the master's group box afterwards ("" when the caller sets none)
        const char* newName;
        const char* newGroup;
    };
    const HandOffCase cases[] = {
        {"txtAccountName", "QUICKENTRYACCOUNT", "", "Gopal Rao", "CUSTOMERS"},
        {"cboAccountName1", "QUICKENTRYCASH", "Cash-in-hand", "Petty Cash", "Cash-in-hand"},
        {"cboBrokerName", "QUICKENTRYBROKER", "", "Hari Agent", "Broker"},
    };
    open();
    option("OT78", "Y");
    for (const HandOffCase& c : cases) {
        SCOPED_TRACE(c.tag);
        auto* box = child<QWidget>(c.box);
        // The agent box sits in a frame that is hidden at this point, and a hidden box cannot take
        // the focus. The frame is shown first so that F3 reaches the box.
        if (box == win->cboBrokerName)
            win->fraBroker->show();
        box->setFocus();
        QApplication::processEvents();
        closeDropDown(box);
        pressKey(box, Qt::Key_F3);
        // Held in a QPointer because the master closes and deletes itself after a save called for
        // by another window. The pointer then reads null, which is checked below, and does not
        // dangle.
        QPointer<frmAccounts> master = openWindow<frmAccounts>("frmAccounts");
        ASSERT_FALSE(master.isNull());
        EXPECT_EQ(master->txtEntryFocus->text(), c.tag);
        if (*c.group) {
            EXPECT_EQ(master->cboAccountsGroupName->currentText(), c.group);
        }
        master->txtAccountName->setText(c.newName);
        master->cboAccountsGroupName->setCurrentText(c.newGroup);
        master->cmdAdd->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(master.isNull());
        // A combo gets the new account into its list and has it chosen. The party box is a plain
        // text box, so there the name is checked together with the search list, which must show
        // the new party alone.
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            EXPECT_TRUE(items(combo).contains(c.newName));
            EXPECT_EQ(combo->currentText(), c.newName);
        } else {
            EXPECT_EQ(win->txtAccountName->text(), c.newName);
            EXPECT_EQ(cells(win->LvAccountRows, 1), QStringList({c.newName}));
        }
        // Gives the quick window the activation and the focus again, so that the next pass does
        // not start from the state the closed master left.
        backToWindow(win, win->txtAmount);
    }
}

// F1 opens the typed party for editing, which "Updat&e" on the master's button shows. The tag
// stays empty, unlike with F3, since no new name is to be handed back.
TEST_F(QuickWindowTest, F1EditsThePartyAndF3InTheNarrationOpensTheNarrations) {
    open();
    type(win->txtAccountName, "Sita Devi");
    press(win->txtAccountName, Qt::Key_F1);
    QPointer<frmAccounts> master = openWindow<frmAccounts>("frmAccounts");
    ASSERT_FALSE(master.isNull());
    EXPECT_EQ(master->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(master->cmdAdd->text(), "Updat&e");
    EXPECT_EQ(master->txtEntryFocus->text(), "");
    master->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    backToWindow(win, win->cboShortNarration);
    closeDropDown(win->cboShortNarration);
    press(win->cboShortNarration, Qt::Key_F3);
    auto* narrations = openWindow<frmStdNarration>("frmStdNarration");
    ASSERT_NE(narrations, nullptr);
    EXPECT_EQ(narrations->txtEntryFocus->text(), "PAYMENT");
}

// ---- party search, picks and balances ----

TEST_F(QuickWindowTest, SearchListsPartiesByTheStartOfNameOrMobileAtMostFifty) {
    // Four accounts that test the limits of the search. "98 Traders" matches by name. The cash and
    // bank accounts have mobiles starting with 98 but are no parties, so they must stay out of the
    // list.
    account(3100, "98 Traders", 99, "CUSTOMERS");
    account(3101, "Cash 98", 11, "Cash-in-hand", {{"mobile", "9800000000"}});
    account(3102, "Bank 98", 12, "Bank Accounts", {{"mobile", "9800000001"}});
    account(3103, "Omega Gst", 99, "CUSTOMERS", {{"OT21", "27ABCDE1234F1Z5"}, {"OT22", "1234 5678 9012"}});
    open();
    // The hidden columns carry the GST number (OT21) and the Aadhaar number (OT22).
    type(win->txtAccountName, "Omega");
    ASSERT_EQ(win->LvAccountRows->rowCount(), 1);
    EXPECT_EQ(win->LvAccountRows->cellText(0, 11), "27ABCDE1234F1Z5");
    EXPECT_EQ(win->LvAccountRows->cellText(0, 13), "1234 5678 9012");
    struct SearchCase {
        const char* typed;
        QStringList names;
    };
    // Ravi and Sita are found under "98" by mobile, and a third digit narrows it to Ravi. "si"
    // shows that letter case does not count. "zz" finds nothing, yet the frame stays up with an
    // empty list.
    const SearchCase cases[] = {
        {"98", {"98 Traders", "Ravi Kumar", "Sita Devi"}},
        {"987", {"Ravi Kumar"}},
        {"si", {"Sita Devi"}},
        {"zz", {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.typed);
        type(win->txtAccountName, c.typed);
        EXPECT_TRUE(win->fraAccount->isVisible());
        EXPECT_EQ(cells(win->LvAccountRows, 1), c.names);
    }
    // Sixty parties, "Zeta 00" to "Zeta 59", all match, which is ten more than the list takes.
    // Emptying the box afterwards lists again under the same limit.
    for (int i = 0; i < 60; ++i)
        account(4000 + i, QString("Zeta %1").arg(i, 2, 10, QChar('0')), 99, "CUSTOMERS");
    type(win->txtAccountName, "Zeta");
    EXPECT_EQ(win->LvAccountRows->rowCount(), 50);
    win->txtAccountName->clear();
    EXPECT_EQ(win->LvAccountRows->rowCount(), 50);
    EXPECT_EQ(win->LvAccountRows->cellText(0, 1), "98 Traders");  // agents and parties, by name
}

// The typed text goes into a search by pattern, where % stands for any run of characters and _ for
// any single one. Each such name is stored beside a near miss that it would find if taken as a
// pattern: "50%" beside "5000 Traders", "A_B" beside "AXB Stores". A lone "%" must find nothing
// and not everybody.
TEST_F(QuickWindowTest, TypedPatternCharactersAndQuotesArePlainText) {
    account(3200, "D'Souza", 99, "CUSTOMERS");
    account(3201, "50% Traders", 99, "CUSTOMERS");
    account(3202, "5000 Traders", 99, "CUSTOMERS");
    account(3203, "A_B Stores", 99, "CUSTOMERS");
    account(3204, "AXB Stores", 99, "CUSTOMERS");
    open();
    struct PatternCase {
        const char* typed;
        QStringList names;
    };
    const PatternCase cases[] = {
        {"D'S", {"D'Souza"}},
        {"50%", {"50% Traders"}},
        {"A_B", {"A_B Stores"}},
        {"%", {}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.typed);
        type(win->txtAccountName, c.typed);
        EXPECT_EQ(cells(win->LvAccountRows, 1), c.names);
    }
    // An apostrophe that reached the SQL unprotected would end its text early and bring up an
    // error box, so no message may have been shown.
    EXPECT_TRUE(msg->records().empty());
    // Enter finds the party whatever the letter case and writes the stored spelling into the box
    // along with the id.
    enter(win->txtAccountName, "d'souza");
    EXPECT_EQ(win->txtAccountName->text(), "D'Souza");
    EXPECT_EQ(win->txtAccountID->text(), "3200");
}

TEST_F(QuickWindowTest, EnterTakesTheHighlightedRowAndDownEnterPicksAnotherRow) {
    open();
    // The start of a mobile number lists parties; Enter takes the row the list highlights.
    type(win->txtAccountName, "98");
    // With one row there would be nothing to choose, so the test insists on several before it
    // relies on the highlighted one.
    ASSERT_GT(win->LvAccountRows->rowCount(), 1);
    press(win->txtAccountName, Qt::Key_Return);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(win->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(win->txtAccountID->text(), QString::number(qwRavi));
    EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
    EXPECT_FALSE(win->fraAccount->isVisible());
    // Down, then Enter on another row.
    type(win->txtAccountName, "98");
    EXPECT_TRUE(win->fraAccount->isVisible());
    // Down hands the focus from the name box to the list, and the pick is then made there. Enter
    // in the list fills name and id, closes the frame and goes to the amount, just as Enter in the
    // name box does.
    press(win->txtAccountName, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), win->LvAccount);
    win->LvAccount->setCurrentIndex(win->LvAccountRows->index(1, 1));
    press(win->LvAccount, Qt::Key_Return);
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    EXPECT_EQ(win->txtAccountID->text(), QString::number(qwSita));
    EXPECT_FALSE(win->fraAccount->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), win->txtAmount);
    // A cash account is picked by its exact name, typed in any letter case.
    enter(win->txtAccountName, "cash");
    EXPECT_EQ(win->txtAccountName->text(), "Cash");
    EXPECT_EQ(win->txtAccountID->text(), "1");
    // Empty: nothing picked, and the id went with the name.
    win->txtAccountName->clear();
    press(win->txtAccountName, Qt::Key_Return);
    EXPECT_EQ(win->txtAccountID->text(), "");
}

TEST_F(QuickWindowTest, BalanceCaptionsAsOnTheEntryDate) {
    struct BalanceCase {
        const char* what;
        double opBal;
        const char* dc;
        // A positive amount is a debit and a negative one a credit, so -250 on a party with no
        // opening balance gives 250.00 Cr.
        QVector<std::pair<const char*, double>> lines;  // date, signed amount
        const char* caption;
    };
    // A credit opening counts as negative, and the ledger lines up to and including the entry date
    // are added: -1000 + 1500 = 500, shown as 500.00 Dr., and -2000 + 500 = -1500, shown as
    // 1500.00 Cr. The line of 1 July lies after 10 June and is left out. A balance of zero is
    // written with Cr.
    const BalanceCase cases[] = {
        {"credit opening, debits beyond it", 1000, "C", {{"2024-05-01", 1500}}, "(Bal : 500.00 Dr.)"},
        {"credit opening, smaller debits", 2000, "C", {{"2024-05-01", 500}}, "(Bal : 1500.00 Cr.)"},
        {"rows after the date only", 2000, "C", {{"2024-07-01", 500}}, "(Bal : 2000.00 Cr.)"},
        {"on the date counts", 0, "D", {{"2024-06-10", -250}}, "(Bal : 250.00 Cr.)"},
        {"nothing at all", 0, "D", {}, "(Bal : 0.00 Cr.)"},
    };
    // The id goes up with each case, so every party is new and the ledger lines of one case cannot
    // enter the balance of another.
    qint64 id = 5000;
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("Party %1").arg(id);
        account(id, name, 99, "CUSTOMERS", {{"OpBal", c.opBal}, {"DC", c.dc}});
        for (const auto& [date, amount] : c.lines)
            ledgerLine(900, id, name, date, amount);
        open();
        // The date is set before the party is confirmed, because the caption is worked out for the
        // date the window holds at that moment.
        setPickerDate(win->dtpDate, QDate(2024, 6, 10));
        enter(win->txtAccountName, name);
        EXPECT_EQ(win->lblBalance->text(), c.caption);
        delete win.data();
        ++id;
    }
    // The payment mode's caption.
    exec(db(), "UPDATE Account SET OpBal = 200, DC = 'D', OpBal1 = 200 WHERE AccountID = 1");
    open();
    win->cboAccountName1->setCurrentIndex(win->cboAccountName1->findText("Cash"));
    press(win->cboAccountName1, Qt::Key_Return);
    // The payment mode's caption is written with "=" where the party's has ":", so the two texts
    // cannot be compared with one pattern.
    EXPECT_EQ(win->lblBalance1->text(), "(Bal = 200.00 Dr.)");
}

// Typing and Enter each read the accounts through a handler of their own. The messages are cleared
// between them, so each has to report its own failure, and the window has to survive both.
TEST_F(QuickWindowTest, DatabaseErrorsOfTheHandlersShowTheStandardBox) {
    open();
    exec(db(), "ALTER TABLE Account RENAME TO AccountGone");
    type(win->txtAccountName, "Ra");  // the search reloads
    ASSERT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    msg->clear();
    press(win->txtAccountName, Qt::Key_Return);
    ASSERT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->lastText().startsWith("Error "));
    EXPECT_FALSE(win.isNull());
    exec(db(), "ALTER TABLE AccountGone RENAME TO Account");
}

}  // namespace

// ---- the menu items and the reopening dispatcher ----

namespace {

// Covers both ways into the window: from the menu, by the item's name, and from a voucher's key
// through the dispatcher. The loaders are cleared before WireMenus, so those found afterwards are
// the ones it registered.
TEST_F(QuickWindowTest, MenuItemsOpenTheWindowAndTheQuickKindsHaveALoader) {
    clearVoucherLoaders();
    WireMenus();
    for (const auto& [item, kind] : {std::pair{"mnuQuickPayment", "Quick Payment"},
                                     std::pair{"mnuQuickReceipt", "Quick Receipt"}}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(MDIForm1::runOpener(item));
        // On the second item the window of the first is still open, so this also shows the menu
        // switching an open window to its own kind.
        win = openWindow<frmQuickPayment>("frmQuickPayment");
        ASSERT_FALSE(win.isNull());
        EXPECT_EQ(win->txtTranType->text(), kind);
        EXPECT_EQ(win->windowTitle(), QString(kind).toUpper());
    }
    // A registered kind reaches the quick window's loader with the whole part of the key.
    for (const char* kind : {"Quick Payment", "Simple Payment", "Quick Receipt", "Simple Receipt"}) {
        SCOPED_TRACE(kind);
        // All four kinds use the same voucher id, so the voucher of the pass before has to go
        // before the next can be stored.
        exec(db(), "DELETE FROM Voucher");
        insertRow(db(), "Voucher",
                  {{"VoucherID", 12}, {"TransactionType", kind}, {"VchNo", 3.0}, {"EntryDate", "2024-06-10"},
                   {"AccountID", 1}, {"AccountName", "Cash"}, {"TotalAmount", 100.0}, {"BillSundryAmount", 0.0},
                   {"BasicAmount", 100.0}});
        msg->clear();
        // The key is cut and not rounded: "12.9" has to open voucher 12, where rounding would look
        // for 13.
        LoadVoucherForUpdate("12.9");
        win = openWindow<frmQuickPayment>("frmQuickPayment");
        ASSERT_FALSE(win.isNull());
        EXPECT_EQ(win->txtVoucherID->text(), "12") << msg->texts().join('|').toStdString();
        EXPECT_EQ(win->txtTranType->text(), kind);
    }
    // The loaders outlive the window, so they are taken out again for the tests that run after
    // this one.
    clearVoucherLoaders();
}

}  // namespace

// Esc with a party and an amount typed asks before the entry goes (a second Esc that only closes
// the narration list asks nothing); the window with nothing typed closes at once.
TEST_F(QuickWindowTest, EscWithAnUnsavedEntryAsksFirst) {
    open("Quick Receipt");
    // A drop-down list and the keys sent to it need an active window, so the test goes no further
    // without one.
    ASSERT_TRUE(showActive(win));
    win->txtAccountName->setText("Ravi Kumar");
    win->txtAmount->setText("500");
    win->cboShortNarration->setFocus();
    win->cboShortNarration->showPopup();
    QApplication::processEvents();
    msg->clear();
    // Whether the list really opens depends on the platform the test runs on. If it did, the first
    // Esc must close it and nothing more; if it did not, the step is skipped so that Esc does not
    // reach the window too early.
    if (QApplication::activePopupWidget()) {
        pressKey(win->cboShortNarration, Qt::Key_Escape);
        EXPECT_TRUE(msg->records().empty());
        backToWindow(win, win->cboShortNarration);
    }
    ASSERT_TRUE(win && win->isVisible());
    msg->answer(MsgResult::No);
    pressKey(win->cboShortNarration, Qt::Key_Escape);
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    ASSERT_TRUE(win && win->isVisible());
    EXPECT_EQ(win->txtAmount->text(), "500");

    // With party and amount emptied there is nothing left to lose, so the close button works
    // without the question.
    win->txtAccountName->clear();
    win->txtAmount->clear();
    msg->clear();
    win->cmdclose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(msg->records().empty());
    EXPECT_TRUE(!win || !win->isVisible());
}

namespace {

// The keys a desktop delivers: to the window that holds the keyboard, through its shortcuts.
void qwDeskKeys(QWidget* window, const QString& text) {
    // The keys go to the native window and not to a chosen box, so Qt passes them on through its
    // shortcuts and the focus. The characters are sent as Latin-1, which the digits typed here
    // need no more than.
    for (const QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
    QApplication::processEvents();
}
// Also carries out pending deletes, so the window passed in may be gone when this returns. Callers
// have to test win before they use it again, as the tests below do.
void qwDeskKey(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Esc after a save: the save's message shown as a box of its own and closed by the user; the
// window is the active one again and Esc closes it, as its caption line says.
TEST_F(QuickWindowTest, EscClosesTheWindowAfterASaveMessage) {
    open("Quick Receipt");
    enter(win->txtAccountName, "Ravi Kumar");
    enter(win->txtAmount, "100");
    press(win->txtDiscountAmount, Qt::Key_Return);
    win->cmdSave->setFocus();
    // The message box as the program shows it, answered by the user.
    Msg::setHandler(nullptr);
    // Counts the boxes closed, so the test can insist on exactly one: none would mean the save
    // said nothing, two that it said more than it should.
    int boxes = 0;
    // The message box runs an event loop of its own, and the key press below does not return until
    // the box is closed. The timer keeps running inside that loop, looks every 20 milliseconds for
    // an open message box and accepts it. It has to be started before the key is pressed, or the
    // test would hang.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->accept();
        }
    });
    closer.start(20);
    qwDeskKey(win, Qt::Key_Return);
    closer.stop();
    // The recording handler is put back as soon as the box is gone. With the timer stopped,
    // nothing would answer a further real box.
    Msg::setHandler(msg.get());
    ASSERT_EQ(boxes, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'"), 1);
    ASSERT_TRUE(win && win->isVisible());
    // This is what Esc depends on: the activation has to come back to the window after the box,
    // since the key is sent to the window and not to a box in it.
    EXPECT_EQ(QApplication::activeWindow(), win.data());
    qwDeskKey(win, Qt::Key_Escape);
    EXPECT_TRUE(!win || !win->isVisible());
    EXPECT_TRUE(msg->records().empty());
}

// When no window is the active one (a box closed under a desktop that gave the activation to no
// window), typing still reaches the box with the focus: the date box then holds an 11th
// character. Esc closes the window all the same, without a word about the date; with an entry
// typed it asks first, as any close does.
TEST_F(QuickWindowTest, EscWorksWhileNoWindowIsActive) {
    struct EscCase {
        const char* name;
        bool entryTyped;
    };
    for (const EscCase& c : {EscCase{"after a save", false}, EscCase{"mid-entry", true}}) {
        SCOPED_TRACE(c.name);
        open("Quick Receipt");
        enter(win->txtAccountName, "Ravi Kumar");
        enter(win->txtAmount, "100");
        // Saving empties the entry, so the first case goes into Esc with nothing to lose. The
        // second skips the save and keeps its party and amount.
        if (!c.entryTyped) {
            win->cmdSave->click();
            ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        }
        win->txtDate->setFocus();
        // Puts the cursor at the end and drops any selection, so that the "1" typed below is added
        // to the date. A selected date would be replaced by it.
        win->txtDate->end(false);
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        // Makes sure that the state the test is about was really reached. With the window still
        // active, the rest would pass without proving anything.
        ASSERT_NE(QApplication::activeWindow(), win.data());
        msg->clear();
        qwDeskKeys(win, "1");
        // A full date has ten characters, so eleven show that the key arrived in the box and that
        // the text is no longer a valid date when Esc comes.
        EXPECT_EQ(win->txtDate->text().size(), 11);
        if (c.entryTyped) {
            msg->answer(MsgResult::No);
            qwDeskKey(win, Qt::Key_Escape);
            EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
            ASSERT_TRUE(win && win->isVisible());
            EXPECT_EQ(win->txtAmount->text(), "100");
            msg->clear();
            msg->answer(MsgResult::Yes);
            // The activation is taken away again, so that the second Esc meets the same state as
            // the first, whatever the question did to it.
            QApplication::setActiveWindow(nullptr);
        }
        qwDeskKey(win, Qt::Key_Escape);
        EXPECT_TRUE(!win || !win->isVisible());
        EXPECT_EQ(msg->texts(), c.entryTyped ? QStringList{"Do You Want to Cancel Entry?"} : QStringList{});
        // A window that is closed but not yet deleted is removed here, so that the next case opens
        // a new one.
        if (win)
            delete win.data();
    }
}
