// What the master windows share: Delete only while a record is loaded and shown, with a question
// that names it; Esc closes an open list before the window; Enter presses a focused button.
#include "AccountTestUtil.h"
#include "masters/Design.h"
#include "masters/LoanMaster.h"
#include "masters/Narration.h"
#include "masters/frmAccounts.h"
#include "masters/frmAdditional.h"
#include "masters/frmDesign.h"
#include "masters/frmLoanMaster.h"
#include "masters/frmOpeningBalances.h"
#include "masters/frmOptions.h"
#include "masters/frmStdNarration.h"
#include "masters/frmVoucherNumbering.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Runs the same key and button scripts over a set of master windows, each described by one row in
// a table of lambdas. The rows hand the window around as a plain QWidget*, and their lambdas cast
// it back to its own class to reach the widgets. The test bodies then take the steps in one fixed
// order and compare three things: the rows in the database, the texts gathered in msg, and Qt's
// own focus and popup state. The class adds nothing to AccountsTest and only groups these tests
// under their own name.
class MasterKeysTest : public AccountsTest {};

// Templates are written and counted through this connection, while narrations, loan types and
// accounts go through CompanyDb.
QSqlDatabase masterKeysListDb() { return Db::get(QString::fromUtf8(CompanyListDb)); }

// Searches the window's descendants by object name, so a window must set the name "cmdDelete" or
// the like on its button. The result is null when there is no such child, which is why the callers
// assert on it first.
QPushButton* buttonOf(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

// The cell of the list's row whose cell in column shows the name; invalid when none does.
QModelIndex cellNamed(const QAbstractItemView* list, int column, const QString& name) {
    const QAbstractItemModel* rows = list->model();
    // Only top-level rows are read and the first match wins: with Alpha in row 0 and Beta in row
    // 1, a search for Beta in column 1 gives the index (1, 1).
    for (int i = 0; i < rows->rowCount(); ++i)
        if (rows->index(i, column).data().toString() == name)
            return rows->index(i, column);
    // The load lambdas skip the double click on an invalid index, so a record absent from the list
    // shows up as a failed check in the test and not as a crash.
    return {};
}

// ---- Delete ----

// One master window with a Delete button: how a record is stored, loaded, saved over and added.
struct MasterDeleteCase {
    const char* window;
    // Runs before the window is created, so a window that fills its list while being built already
    // finds the record.
    std::function<void(const QString& name)> store;
    // Returns a new window that the test owns. The delete test never shows it, since click() also
    // works on a hidden button.
    std::function<QWidget*()> open;
    // Must leave the record in the window with Delete enabled; the test asserts this after loading
    // Alpha.
    std::function<void(QWidget*, const QString& name)> load;
    std::function<void(QWidget*)> saveShown;                    // saves the record shown over itself
    std::function<void(QWidget*, const QString& name)> saveNew;  // types a new record and saves it
    // Counts the records with exactly this name: 1 while it is stored, 0 once it is deleted. A 2
    // would mean that a save added a copy instead of updating.
    std::function<int(const QString& name)> stored;
    QString question;  // the delete question for the record "Alpha"
};

std::vector<MasterDeleteCase> masterDeleteCases() {
    // Builds a counter from a query with one placeholder for the name. The returned lambda keeps
    // only the pointer to the SQL text, so the text must outlive it; string literals do.
    auto companyCount = [](const char* sql) {
        return [sql](const QString& name) {
            return scalar(QString::fromUtf8(CompanyDb), QString::fromLatin1(sql), {name}).toInt();
        };
    };
    return {
        {"narrations",
         [](const QString& name) {
             SaveStdNarration(Db::get(QString::fromUtf8(CompanyDb)), 0, name, QStringLiteral("Payment"));
         },
         [] { return static_cast<QWidget*>(new frmStdNarration); },
         [](QWidget* w, const QString& name) {
             auto* f = static_cast<frmStdNarration*>(w);
             if (const QModelIndex item = cellNamed(f->Lv1, 1, name); item.isValid()) {
                 // Emitting doubleClicked by hand does not move the current index as a real mouse
                 // press would, so the row is made current first.
                 f->Lv1->setCurrentIndex(item);
                 emit f->Lv1->doubleClicked(item);
             }
         },
         [](QWidget* w) { static_cast<frmStdNarration*>(w)->cmdSave->click(); },
         [](QWidget* w, const QString& name) {
             // cmdSave serves both for updating the record shown and for adding one, so this step
             // counts on the window having been emptied by saveShown just before.
             auto* f = static_cast<frmStdNarration*>(w);
             f->txtStdNarrationName->setText(name);
             f->cmdSave->click();
         },
         companyCount("SELECT count(*) FROM StdNarration WHERE StdNarrationName=?"),
         QStringLiteral("Are You Sure To Delete Std Narration\nAlpha")},
        {"loan types",
         [](const QString& name) {
             LoanType t;
             t.LoanMasterName = name;
             t.AccountID = 7;
             t.AccountName = QStringLiteral("Bank Charges");
             SaveLoanMaster(Db::get(QString::fromUtf8(CompanyDb)), t, false);
         },
         [] { return static_cast<QWidget*>(new frmLoanMaster); },
         [](QWidget* w, const QString& name) {
             auto* f = static_cast<frmLoanMaster*>(w);
             // The list button comes before the lookup because cellNamed reads whatever rows Lv1
             // holds at that moment.
             f->cmdList->click();
             if (const QModelIndex item = cellNamed(f->Lv1, 1, name); item.isValid())
                 emit f->Lv1->doubleClicked(item);
         },
         [](QWidget* w) { static_cast<frmLoanMaster*>(w)->cmdNew->click(); },
         [](QWidget* w, const QString& name) {
             auto* f = static_cast<frmLoanMaster*>(w);
             f->cmdNew->click();  // "&New" -> "&Save"
             f->txtLoanMasterName->setText(name);
             f->cboAccountName->setCurrentIndex(0);
             // The second press of the same button does the saving, so the name and the account
             // have to be filled in between the two presses.
             f->cmdNew->click();
         },
         companyCount("SELECT count(*) FROM LoanMaster WHERE LoanMasterName=?"),
         QStringLiteral("Are You Sure To Delete Loan Master\nAlpha")},
        {"accounts",
         [](const QString& name) {
             AccountRecord r;
             r.name = name;
             r.groupName = QStringLiteral("CUSTOMERS");
             saveAccount(r, {}, {});
         },
         [] { return static_cast<QWidget*>(new frmAccounts); },
         [](QWidget* w, const QString& name) {
             const qint64 id = scalar(QString::fromUtf8(CompanyDb),
                                      QStringLiteral("SELECT AccountID FROM Account WHERE AccountName=?"), {name})
                                   .toLongLong();
             // The account must already be stored, because the result of the lookup is
             // dereferenced directly. This window is filled by id and not through a list as the
             // others are.
             static_cast<frmAccounts*>(w)->fillStored(*storedAccountById(id), QString());
         },
         [](QWidget* w) { static_cast<frmAccounts*>(w)->cmdAdd->click(); },
         [](QWidget* w, const QString& name) {
             auto* f = static_cast<frmAccounts*>(w);
             // The button is pressed here only if it reads "&New", so that the last click of this
             // lambda is the one that saves. On a window already showing "&Save", an extra press
             // would try to save before the name is typed.
             if (f->cmdAdd->text() == "&New")
                 f->cmdAdd->click();
             f->txtAccountName->setText(name);
             f->cboAccountsGroupName->setEditText(QStringLiteral("CUSTOMERS"));
             f->cmdAdd->click();
         },
         companyCount("SELECT count(*) FROM Account WHERE AccountName=?"),
         QStringLiteral("Are You Sure To Delete Account\nAlpha")},
        {"templates",
         [](const QString& name) {
             DesignRow r;
             r.DesignName = name;
             r.TransactionType = QStringLiteral("Sale");
             r.SetDefault = QStringLiteral("N");
             SaveDesign(masterKeysListDb(), r);
         },
         [] { return static_cast<QWidget*>(new frmDesign); },
         [](QWidget* w, const QString& name) {
             auto* f = static_cast<frmDesign*>(w);
             if (const QModelIndex item = cellNamed(f->Lvw1, 1, name); item.isValid())
                 emit f->Lvw1->doubleClicked(item);
         },
         [](QWidget* w) { static_cast<frmDesign*>(w)->cmdSave->click(); },
         [](QWidget* w, const QString& name) {
             auto* f = static_cast<frmDesign*>(w);
             f->txtDesignName->setText(name);
             f->cmdSave->click();
         },
         [](const QString& name) {
             // companyCount is tied to CompanyDb, so templates need a counter of their own on the
             // company list database.
             return scalar(masterKeysListDb(), QStringLiteral("SELECT count(*) FROM Design WHERE DesignName=?"), {name}).toInt();
         },
         QStringLiteral("Are You Sure To Delete Format\nAlpha")},
    };
}

// Takes one instance of each window through a declined delete, an update, an added record and a
// real delete. The stages build on each other: Alpha has to survive them all, as the proof that
// the last delete removed Beta and nothing else.
TEST_F(MasterKeysTest, DeleteWorksOnlyOnTheRecordShownAndNamesIt) {
    for (const MasterDeleteCase& c : masterDeleteCases()) {
        // Adds the window's name to each failure in this round. A failed ASSERT leaves the whole
        // test, so the windows after it in the table are then not tried.
        SCOPED_TRACE(c.window);
        c.store(QStringLiteral("Alpha"));
        msg->clear();
        std::unique_ptr<QWidget> w(c.open());
        QPushButton* del = buttonOf(w.get(), "cmdDelete");
        ASSERT_NE(del, nullptr);
        EXPECT_FALSE(del->isEnabled()) << "nothing loaded yet";

        c.load(w.get(), QStringLiteral("Alpha"));
        ASSERT_TRUE(del->isEnabled());
        msg->clear();
        // With No as the answer, the question must appear once and the record must stay, which the
        // two checks after the click confirm.
        msg->answer(MsgResult::No);
        del->click();
        EXPECT_EQ(msg->texts(), QStringList({c.question}));
        EXPECT_EQ(c.stored(QStringLiteral("Alpha")), 1);

        // Saving the record shown over itself empties the window: Delete waits for the next load.
        msg->clear();
        c.saveShown(w.get());
        // The recorded messages are added to the failure text, so a save that was refused tells
        // its reason.
        ASSERT_EQ(c.stored(QStringLiteral("Alpha")), 1) << msg->texts().join(" | ").toStdString();
        EXPECT_FALSE(del->isEnabled()) << "after an update";
        msg->clear();
        // click() does nothing on a disabled button, so no question may come up here.
        del->click();
        EXPECT_TRUE(msg->texts().isEmpty());

        // So does saving a new record: the key in hand is not a record shown.
        c.load(w.get(), QStringLiteral("Alpha"));
        ASSERT_TRUE(del->isEnabled());
        // Saving Alpha over itself empties the window first; otherwise the name Beta would be
        // typed over a loaded Alpha and could rename it.
        c.saveShown(w.get());
        c.saveNew(w.get(), QStringLiteral("Beta"));
        ASSERT_EQ(c.stored(QStringLiteral("Beta")), 1) << msg->texts().join(" | ").toStdString();
        EXPECT_FALSE(del->isEnabled()) << "after a new record is saved";
        msg->clear();
        del->click();
        EXPECT_TRUE(msg->texts().isEmpty());
        EXPECT_EQ(c.stored(QStringLiteral("Alpha")), 1);
        EXPECT_EQ(c.stored(QStringLiteral("Beta")), 1);

        // Loaded again, Delete removes the record named in its question.
        c.load(w.get(), QStringLiteral("Beta"));
        msg->clear();
        // No answer is set this time: the test relies on the default reply of msg letting the
        // delete go ahead.
        del->click();
        ASSERT_FALSE(msg->texts().isEmpty());
        // Only the first message is compared, and only its end, so a further message after the
        // deletion does not fail the test.
        EXPECT_TRUE(msg->texts().front().endsWith(QStringLiteral("\nBeta")));
        EXPECT_EQ(c.stored(QStringLiteral("Beta")), 0);
        EXPECT_EQ(c.stored(QStringLiteral("Alpha")), 1);
        EXPECT_FALSE(del->isEnabled()) << "after a delete";
    }
}

// ---- Esc ----

// One window that closes on Esc: an entry typed in it, and a list (or popup) opened over it.
struct MasterEscCase {
    const char* window;
    std::function<QWidget*()> open;                     // the window, with something entered
    // Must leave a popup active. The returned control, not the popup, is what the test passes to
    // pressKey for both Esc presses.
    std::function<QWidget*(QWidget*)> openList;         // opens a list; returns the control it belongs to
    // Reads the widgets of the window, so it may be called only while the window still exists.
    std::function<bool(QWidget*)> entryKept;
};

// Each open lambda returns a bare new window, which the test has to delete unless closing has
// already done so. The entry is typed before the list opens, so that a lost entry can be put down
// to the Esc.
std::vector<MasterEscCase> masterEscCases() {
    return {
        {"loan types",
         [] {
             auto* w = new frmLoanMaster;
             w->cmdNew->click();
             w->txtLoanMasterName->setText(QStringLiteral("Car"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             auto* c = static_cast<frmLoanMaster*>(w)->cboNoofField;
             c->setFocus();
             c->showPopup();
             return c;
         },
         [](QWidget* w) { return static_cast<frmLoanMaster*>(w)->txtLoanMasterName->text() == "Car"; }},
        {"opening balances",
         [] {
             auto* w = new frmOpeningBalances;
             w->txtSearch->setText(QStringLiteral("Ca"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             auto* c = static_cast<frmOpeningBalances*>(w)->cboSearch;
             c->setFocus();
             c->showPopup();
             return c;
         },
         [](QWidget* w) { return static_cast<frmOpeningBalances*>(w)->txtSearch->text() == "Ca"; }},
        {"narrations",
         [] {
             auto* w = new frmStdNarration;
             w->txtStdNarrationName->setText(QStringLiteral("Being rent paid"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             auto* c = static_cast<frmStdNarration*>(w)->cboEntry;
             c->setFocus();
             c->showPopup();
             return c;
         },
         [](QWidget* w) {
             return static_cast<frmStdNarration*>(w)->txtStdNarrationName->text() == "Being rent paid";
         }},
        {"voucher numbering",
         [] {
             auto* w = new frmVoucherNumbering;
             // The order counts: a row is selected, cmdChange then enables the numbering box, and
             // only after that is its choice set.
             w->lstVoucherType->setCurrentRow(0);
             w->cmdChange->click();
             w->cboVoucherNumbering->setCurrentIndex(1);
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             auto* c = static_cast<frmVoucherNumbering*>(w)->cboVoucherNumbering;
             c->setFocus();
             // The list opens on the same box that holds the entry, so Esc has to drop the list
             // and still leave the choice at index 1.
             c->showPopup();
             return c;
         },
         [](QWidget* w) {
             auto* f = static_cast<frmVoucherNumbering*>(w);
             return f->lstVoucherType->currentRow() == 0 && f->cboVoucherNumbering->currentIndex() == 1;
         }},
        {"options (the caption box's menu)",
         [] {
             auto* w = new frmOptions;
             w->txtBillFooter4->setText(QStringLiteral("Guardian"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             QLineEdit* box = static_cast<frmOptions*>(w)->txtBillFooter4;
             box->setFocus();
             QMenu* menu = box->createStandardContextMenu();
             // createStandardContextMenu hands the menu over to the caller. With this attribute it
             // deletes itself once closed, so nothing else has to free it.
             menu->setAttribute(Qt::WA_DeleteOnClose);
             // popup() returns at once, whereas exec() would wait here for the menu to close and
             // the test could never send its Esc.
             menu->popup(box->mapToGlobal(QPoint(4, 4)));
             return box;
         },
         [](QWidget* w) { return static_cast<frmOptions*>(w)->txtBillFooter4->text() == "Guardian"; }},
        {"additional fields",
         [] {
             auto* w = new frmAdditional;
             w->txtOT[0]->setText(QStringLiteral("Size"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             auto* c = static_cast<frmAdditional*>(w)->cboNoOfFields;
             c->setFocus();
             c->showPopup();
             return c;
         },
         [](QWidget* w) { return static_cast<frmAdditional*>(w)->txtOT[0]->text() == "Size"; }},
        {"templates",
         [] {
             auto* w = new frmDesign;
             w->txtDesignName->setText(QStringLiteral("Bill"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             auto* c = static_cast<frmDesign*>(w)->cboTransactionType;
             c->setFocus();  // the list drops down on the focus
             QApplication::processEvents();
             // Opens the list by hand only if the focus has not already done it, so the popup is
             // not asked for twice.
             if (!QApplication::activePopupWidget())
                 c->showPopup();
             return c;
         },
         [](QWidget* w) { return static_cast<frmDesign*>(w)->txtDesignName->text() == "Bill"; }},
        {"accounts",
         [] {
             auto* w = new frmAccounts;
             w->txtAccountName->setText(QStringLiteral("Ravi"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) -> QWidget* {
             auto* c = static_cast<frmAccounts*>(w)->cboDC;
             c->setFocus();
             // Events are handled first so that a list opened by the focus has the chance to
             // appear; showPopup is then called only if none did.
             QApplication::processEvents();
             if (!QApplication::activePopupWidget())
                 c->showPopup();
             return c;
         },
         [](QWidget* w) { return static_cast<frmAccounts*>(w)->txtAccountName->text() == "Ravi"; }},
    };
}

TEST_F(MasterKeysTest, EscClosesAnOpenListFirstAndTheWindowOnlyNext) {
    for (const MasterEscCase& c : masterEscCases()) {
        SCOPED_TRACE(c.window);
        // A window may delete itself on closing. The QPointer then turns null, where a plain
        // pointer would be left dangling for the checks and the delete below.
        QPointer<QWidget> w = c.open();
        ASSERT_TRUE(showActive(w));
        QWidget* control = c.openList(w);
        QApplication::processEvents();
        // Without a popup the Esc would go straight to the window and prove nothing. The failure
        // is recorded and the loop goes on, so the remaining windows are still tested and this one
        // is freed.
        if (!QApplication::activePopupWidget()) {
            ADD_FAILURE() << "no list opened";
            delete w;
            continue;
        }

        pressKey(control, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The null test has to come first, since isVisible() may not be called on a deleted
        // window.
        if (w.isNull() || !w->isVisible()) {
            ADD_FAILURE() << "the window closed with the list";
            delete w;
            continue;
        }
        EXPECT_TRUE(c.entryKept(w));

        backToWindow(w, control);
        // The same key on the same control, now with no popup open, so this time the window itself
        // has to react.
        pressKey(control, Qt::Key_Escape);
        // Deleted and merely hidden both count as closed, as windows may do either.
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        // Frees a window that was only hidden; if it has already deleted itself the pointer is
        // null and delete does nothing.
        delete w;
    }
}

// ---- Enter ----

TEST_F(MasterKeysTest, EnterFromTheNarrationBoxesReachesSaveAndPressesIt) {
    // Follows Enter from the name box to cboEntry and on to cmdSave, where it has to save. The
    // focus is asserted after each move, because the next key is sent to a fixed widget and would
    // prove nothing if the focus were elsewhere.
    frmStdNarration w;
    ASSERT_TRUE(showActive(&w));
    w.txtStdNarrationName->setFocus();
    QTest::keyClicks(w.txtStdNarrationName, QStringLiteral("Being rent paid"));
    pressKey(w.txtStdNarrationName, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.cboEntry);
    pressKey(w.cboEntry, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.cmdSave);
    pressKey(w.cmdSave, Qt::Key_Return);
    EXPECT_EQ(msg->texts(), QStringList({"Std. Narration has been Added"}));
    // The query has no WHERE, so it expects the narration just typed to be the only one in the
    // table.
    EXPECT_EQ(scalar(db(), "SELECT StdNarrationName FROM StdNarration").toString(), "Being rent paid");
}

// One focused button per window, and what its press shows.
struct MasterEnterCase {
    const char* window;
    std::function<QWidget*()> open;
    const char* button;
    // Must be false before the key and true after it. Where the form is empty, the complaint about
    // the missing name is itself the sign that the button was pressed.
    std::function<bool(QWidget*)> pressed;
};

TEST_F(MasterKeysTest, EnterOnAFocusedButtonPressesIt) {
    // The table is built inside the test body because some of its lambdas capture this to read
    // msg.
    const MasterEnterCase cases[] = {
        {"loan types", [] { return static_cast<QWidget*>(new frmLoanMaster); }, "cmdNew",
         [](QWidget* w) { return static_cast<frmLoanMaster*>(w)->cmdNew->text() == "&Save"; }},
        {"options", [] { return static_cast<QWidget*>(new frmOptions); }, "cmdApply",
         [this](QWidget*) { return msg->saw(QStringLiteral("Options Updated")); }},
        {"additional fields", [] { return static_cast<QWidget*>(new frmAdditional); }, "cmdUpdate",
         [this](QWidget*) { return msg->saw(QStringLiteral("Additional Fields Updated")); }},
        {"opening balances", [] { return static_cast<QWidget*>(new frmOpeningBalances); }, "cmdClose",
         [](QWidget* w) { return !w->isVisible(); }},
        {"voucher numbering", [] { return static_cast<QWidget*>(new frmVoucherNumbering); }, "cmdChange",
         [](QWidget* w) { return static_cast<frmVoucherNumbering*>(w)->cboVoucherNumbering->isEnabled(); }},
        {"templates", [] { return static_cast<QWidget*>(new frmDesign); }, "cmdSave",
         [this](QWidget*) { return msg->saw(QStringLiteral("Fill Up Template Name")); }},
        {"accounts", [] { return static_cast<QWidget*>(new frmAccounts); }, "cmdAdd",
         [this](QWidget*) { return msg->saw(QStringLiteral("Fill Up Account Name")); }},
    };
    for (const MasterEnterCase& c : cases) {
        SCOPED_TRACE(c.window);
        // Clears what earlier windows reported, so that an old message cannot make pressed come
        // true.
        msg->clear();
        // The unique_ptr deletes the window at the end of the round, and pressed still reads it
        // after the key, so closing may only hide it. The "opening balances" case depends on that.
        std::unique_ptr<QWidget> w(c.open());
        ASSERT_TRUE(showActive(w.get()));
        QPushButton* b = buttonOf(w.get(), c.button);
        ASSERT_NE(b, nullptr);
        b->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), b);
        // Rules out a condition that holds from the start, which would let the final check succeed
        // without any press.
        EXPECT_FALSE(c.pressed(w.get()));
        pressKey(b, Qt::Key_Return);
        EXPECT_TRUE(c.pressed(w.get()));
    }
}

}  // namespace
