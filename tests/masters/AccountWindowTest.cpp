/*
 * Works the account window frmAccounts as a user does, by keys, clicks and focus changes, and then
 * checks three places: the boxes of the window, the messages caught in msg, and the rows in the
 * company database. The usual path is to set company options or stored accounts first, open and
 * activate a window, edit it, save through cmdAdd and read the row back. Options are refreshed
 * after they are changed and before the window is made. An activated window matters wherever keys
 * are typed, because they go to the widget that has the focus.
 */
#include "AccountTestUtil.h"
#include "app/Helpers.h"
#include "masters/frmAccounts.h"
#include "app/WindowHost.h"
#include "masters/AccountLoader.h"
#include "app/TypedListModel.h"
#include "platform/Format.h"
#include "support/KeptSums.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <functional>
#include <utility>

using namespace hv;
using namespace hv::test;

namespace {

// Adds keyboard helpers to AccountsTest. They send keys to the focused widget and then run the
// event queue, so that focus changes and the handlers hanging on them are over before the next
// check.
class AccountWindowTest : public AccountsTest {
protected:
    void TearDown() override {
        // The chooser and the opener are set on the class, not on a window, so they would outlast
        // the test; the ones set below hold references to local variables of their test.
        frmAccounts::setFileChooser({});
        frmAccounts::setFileOpener({});
        AccountsTest::TearDown();
    }
    // Shows and activates the window so that the focus moves as a user sees it.
    static void activate(QWidget* w) { ASSERT_TRUE(activateWindow(w)); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Chooses a group as a user does: into the box, its list closed with Esc, the name typed, the box left.
    static void chooseGroup(frmAccounts& w, const QString& name) {
        // The queue runs after the focus moves in, so that whatever the box does on entry is done
        // before its list is hidden and the name typed.
        w.cboAccountsGroupName->setFocus();
        QApplication::processEvents();
        w.cboAccountsGroupName->hidePopup();
        w.cboAccountsGroupName->setEditText(name);
        // Leaving the box is what makes the window take the typed group: the rate sections, the
        // bill-by-bill tick and the proposed side are checked after this step.
        w.txtOPBal->setFocus();
        QApplication::processEvents();
    }
    static void type(const QString& text) {
        QTest::keyClicks(focused(), text);
        QApplication::processEvents();
    }
    static void enter() {
        QTest::keyClick(focused(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // true when the focus is in w (or in the list of a combo w)
    static bool focusIn(QWidget* w) {
        // Accepts the widget itself, a child of it (an editable combo gives the focus to its line
        // edit), or the combo's list. The list lives in a popup window of its own, and
        // isAncestorOf() looks no further than one window, so it needs the third test. The
        // static_cast runs only after qobject_cast has shown that w is a combo.
        QWidget* f = focused();
        return f == w || (f && w->isAncestorOf(f)) || (f && f->window() != w->window() && f->parentWidget() &&
                                                        qobject_cast<QComboBox*>(w) &&
                                                        static_cast<QComboBox*>(w)->view() == f);
    }
};

// The window is never shown here, so the checks ask isVisibleTo(&w), which tells whether a widget
// would show with its window; isVisible() would be false throughout.
TEST_F(AccountWindowTest, OpensEmptyForANewAccount) {
    frmAccounts w;
    EXPECT_EQ(w.windowTitle(), "CREATE ACCOUNT");
    EXPECT_EQ(w.lblHeader->text(), "CREATE ACCOUNT");
    EXPECT_EQ(w.cmdAdd->text(), "&Save");
    EXPECT_EQ(w.cboDC->currentText(), "Dr.");
    EXPECT_EQ(w.cboStatus1->currentText(), "Active");
    EXPECT_EQ(w.cboAccountsGroupName->currentText(), "CUSTOMERS");  // group 99 proposed
    EXPECT_EQ(w.cboBrokerName->currentText(), "--Select Agent--");
    EXPECT_EQ(w.Grid2->rowCount(), 11);
    EXPECT_EQ(w.lv1Rows->columnCount(), 5);
    // The hidden first column holds a draw line's stored key, 0 for a new line, as the draw panel
    // tests read it.
    EXPECT_TRUE(w.lv1->isColumnHidden(0));
    EXPECT_EQ(w.lblPrintName->text(), "Father Name");
    EXPECT_TRUE(w.txtPrintName->isVisibleTo(&w));
    EXPECT_FALSE(w.txtDrawNo->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdRef->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_EQ(w.additionalFields(), 0);
    EXPECT_EQ(w.lblVA[0]->text(), "Additional 1");
    EXPECT_EQ(w.lblVA[9]->text(), "Additional 10");
    EXPECT_EQ(w.cboBankName->count(), 3);
    // The widgets are looked up by object name, members of arrays as name_index. A renamed widget
    // fails here with its name printed, and the test of typed amounts finds its boxes by these
    // names too.
    for (const char* n : {"txtAccountName", "txtPrintName", "txtDrawNo", "txtInstallmentAmt", "cboAccountsGroupName",
                          "txtOPBal", "cboDC", "txtAddress", "txtAddress2", "txtcity", "cboArea", "txtPincode",
                          "cboState", "txtStateCode", "txtPhone", "txtMobile", "txtContactPerson", "txtEmail",
                          "txtBirthday", "txtAnniversary", "txtBankAccountNo", "cboBankName", "txtIFSCCode",
                          "txtBranch", "txtChequePrintingName", "txtGSTNo", "txtAdharCardNo", "txtITPAN", "txtUCardNo",
                          "chkBillByBill", "txtCreditLimit", "txtAuditDt", "cmdAdd", "cmdDelete", "cmdAttach",
                          "cmdclose", "cmdlist", "cmdRef", "cmdContinue", "cmdEdit_0", "cmdEdit_5", "cmdEdit_6",
                          "fraRef", "fraAttachements", "fraVoucherAdditional", "fraDepriciation", "fraCapital",
                          "fraBroker", "cboVA_9", "lblVA_0", "lv1", "Grid2", "lblRefTotal_0", "lblRefTotal_1",
                          "txtDrawNo1", "txtDrawName1", "txtDrawAmt1", "cboStatus1", "txtEntryFocus", "txtAccountID",
                          "imgPhoto", "imgRemovePicture", "labmobcount", "labgstno", "labadharcount", "lblTotalDrawNo"})
        EXPECT_NE(w.findChild<QWidget*>(n), nullptr) << n;
}

// Goes through the whole window with Enter, typing at each stop, so it pins both the order of the
// boxes and the column each one is stored in. A box added to the Enter path has to be added to the
// list here at its place.
TEST_F(AccountWindowTest, FilledAndSavedByKeyboardAlongTheEnterPath) {
    frmAccounts w;
    activate(&w);
    w.txtAccountName->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(focused(), w.txtAccountName);

    type("ram kumar");
    enter();
    EXPECT_EQ(w.txtAccountName->text(), "Ram Kumar");
    ASSERT_EQ(focused(), w.txtPrintName);
    type("Shyam Kumar");
    enter();
    ASSERT_TRUE(focusIn(w.cboAccountsGroupName));
    enter();  // group "CUSTOMERS" as proposed; no agent step
    ASSERT_EQ(focused(), w.txtOPBal);
    EXPECT_EQ(w.txtAccountsGroupID->text(), "99");
    EXPECT_TRUE(w.chkBillByBill->isChecked());  // under sundry debtors
    type("500");
    enter();
    ASSERT_EQ(focused(), w.cboDC);
    // Down moves from "Dr." to "Cr.", so the 500 typed before is a credit and must be stored with
    // a minus in OpBal1.
    QTest::keyClick(w.cboDC, Qt::Key_Down);
    EXPECT_EQ(w.cboDC->currentText(), "Cr.");
    enter();
    // Each step names the box that must have the focus and the text typed there. An empty text, as
    // for the bill-by-bill check box, means that the box is passed with Enter and keeps its state.
    const std::pair<QWidget*, const char*> path[] = {
        {w.txtAddress, "12 Station Road"}, {w.txtAddress2, "Near Temple"}, {w.txtcity, "Pune"},
        {w.cboArea, "Camp"},               {w.txtPincode, "411001"},       {w.cboState, "Maharashtra"},
        {w.txtStateCode, "27"},            {w.txtPhone, "020-2345"},       {w.txtMobile, "9800000001"},
        {w.txtContactPerson, "Self"},      {w.txtEmail, "ram@example.in"}, {w.txtBirthday, "01-01-1990"},
        {w.txtAnniversary, "05-05-2015"},  {w.txtBankAccountNo, "1234567"}, {w.cboBankName, "Taxable Person"},
        {w.txtIFSCCode, "SBIN0000456"},    {w.txtBranch, "Camp Branch"},   {w.txtChequePrintingName, "R. Kumar"},
        {w.txtGSTNo, "27AAAPK1234F1Z5"},   {w.txtAdharCardNo, "123412341234"}, {w.txtITPAN, "AAAPK1234F"},
        {w.txtUCardNo, "55"},              {w.chkBillByBill, ""},          {w.txtCreditLimit, "10000"},
        {w.txtAuditDt, "31-03-2024"},
    };
    for (const auto& [box, text] : path) {
        // Asserted, not just expected: after one wrong step the texts that follow would go into
        // the wrong boxes and hide the first failure among many.
        ASSERT_TRUE(focusIn(box)) << box->objectName().toStdString() << " / focus on "
                                  << (focused() ? focused()->objectName().toStdString() : "none");
        if (*text)
            type(QString::fromUtf8(text));
        enter();
    }
    ASSERT_EQ(focused(), w.cmdAdd);
    enter();

    EXPECT_EQ(msg->lastText(), "New Account has been Added.");
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(w.cmdAdd->text(), "&New");
    EXPECT_EQ(w.SavedAccountName, "Ram Kumar");
    EXPECT_TRUE(w.txtAccountName->text().isEmpty());  // cleaned
    EXPECT_EQ(w.cboAccountsGroupName->currentText(), "CUSTOMERS");  // kept by Clean

    const QVariantMap r = firstRow(CompanyDb, "SELECT * FROM Account WHERE AccountName='Ram Kumar'");
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r["AccountID"].toInt(), 992);
    EXPECT_EQ(r["PrintName"].toString(), "Shyam Kumar");
    EXPECT_EQ(r["AccountsGroupID"].toInt(), 99);
    // 99 is the group CUSTOMERS and 16 the group above it, which is stored with the account as
    // well.
    EXPECT_EQ(r["UnderGroupID"].toInt(), 16);
    // OpBal keeps the size, DC the side and OpBal1 the signed figure: 500 on the credit side gives
    // 500, "C" and -500.
    EXPECT_EQ(r["OpBal"].toDouble(), 500);
    EXPECT_EQ(r["DC"].toString(), "C");
    EXPECT_EQ(r["OpBal1"].toDouble(), -500);
    EXPECT_EQ(r["address"].toString(), "12 Station Road");
    EXPECT_EQ(r["address2"].toString(), "Near Temple");
    EXPECT_EQ(r["city"].toString(), "Pune");
    // The general columns are told apart by the distinct text typed in each box: the area goes to
    // OT20, the pincode to OT24, the state code to OT23.
    EXPECT_EQ(r["OT20"].toString(), "Camp");
    EXPECT_EQ(r["OT24"].toString(), "411001");
    EXPECT_EQ(r["State"].toString(), "Maharashtra");
    EXPECT_EQ(r["OT23"].toString(), "27");
    EXPECT_EQ(r["phone"].toString(), "020-2345");
    EXPECT_EQ(r["mobile"].toString(), "9800000001");
    EXPECT_EQ(r["ContactPerson"].toString(), "Self");
    EXPECT_EQ(r["Email"].toString(), "ram@example.in");
    EXPECT_EQ(r["Birthday"].toString(), "01-01-1990");
    EXPECT_EQ(r["Anniversary"].toString(), "05-05-2015");
    // Bank details and identity numbers are spread over general columns too: account number OT2,
    // cboBankName OT1, IFSC code OT25, branch OT26, cheque name OT3, GST number OT21, Aadhaar
    // number OT22.
    EXPECT_EQ(r["OT2"].toString(), "1234567");
    EXPECT_EQ(r["OT1"].toString(), "Taxable Person");
    EXPECT_EQ(r["OT25"].toString(), "SBIN0000456");
    EXPECT_EQ(r["OT26"].toString(), "Camp Branch");
    EXPECT_EQ(r["OT3"].toString(), "R. Kumar");
    EXPECT_EQ(r["OT21"].toString(), "27AAAPK1234F1Z5");
    EXPECT_EQ(r["OT22"].toString(), "123412341234");
    EXPECT_EQ(r["ITPAN"].toString(), "AAAPK1234F");
    EXPECT_EQ(r["ON3"].toDouble(), 55);
    EXPECT_EQ(r["BillByBill"].toString(), "1");
    EXPECT_EQ(r["CreditLimit"].toDouble(), 10000);
    EXPECT_EQ(r["OM2"].toString(), "31-03-2024");
    EXPECT_EQ(r["Tag"].toString(), "Y");

    // "&New" only starts the next entry
    enter();
    EXPECT_EQ(w.cmdAdd->text(), "&Save");
    EXPECT_EQ(focused(), w.txtAccountName);
}

// The casing rule seen here: a name with a small letter in it gets a capital at the start of each
// word and small letters after it, so "raM kUMAR" becomes "Ram Kumar"; a name without small
// letters, like "RAM" or "1234", stays. The stored "RAMESH" is then found for "Ramesh", so the
// duplicate check does not look at case.
TEST_F(AccountWindowTest, NameBoxCasingAndDuplicateCheck) {
    newAccount("RAMESH");
    frmAccounts w;
    activate(&w);
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"ram kumar", "Ram Kumar"}, {"raM kUMAR", "Ram Kumar"}, {"RAM", "RAM"}, {"1234", "1234"},
                 {"mcDonald traders", "Mcdonald Traders"}};
    for (const Case& c : cases) {
        w.txtAccountName->setText(QString::fromUtf8(c.typed));
        w.txtAccountName->setFocus();
        enter();
        EXPECT_EQ(w.txtAccountName->text(), c.shown);
        EXPECT_EQ(focused(), w.txtPrintName) << c.typed;
    }
    EXPECT_TRUE(msg->records().empty());
    w.txtAccountName->setText("ramesh");
    w.txtAccountName->setFocus();
    enter();
    EXPECT_EQ(w.txtAccountName->text(), "Ramesh");
    EXPECT_EQ(msg->lastText(), "Master Already Exits");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_EQ(focused(), w.txtAccountName);

    // the save refuses it too, and writes nothing
    msg->clear();
    const int before = count("SELECT count(*) FROM Account");
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "Master Already Exits");
    EXPECT_EQ(count("SELECT count(*) FROM Account"), before);
    w.txtAccountName->clear();
    // An empty name gets its own message instead of the duplicate one.
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "Fill Up Account Name");
}

// The row in Additional gives both the captions and the number of boxes in use. With NoOfFields 3
// the first three boxes show, though OT9 has a caption as well; that caption is still read into
// lblVA[8]. OT10 is not set, and with a row present its label is empty instead of the default
// "Additional 10".
TEST_F(AccountWindowTest, AdditionalFieldsSection) {
    insertRow(CompanyDb, "Additional", {{"MasterType", "Accounts"}, {"NoOfFields", 3}, {"OT1", "Father"}, {"OT2", "Job"},
                                        {"OT3", "Village"}, {"OT9", "Ninth"}});
    frmAccounts w;
    activate(&w);
    EXPECT_EQ(w.additionalFields(), 3);
    EXPECT_EQ(w.lblVA[0]->text(), "Father");
    EXPECT_EQ(w.lblVA[8]->text(), "Ninth");
    EXPECT_TRUE(w.lblVA[9]->text().isEmpty());
    // The section itself is still hidden, so visibility is asked relative to it: would this box
    // show if the section did.
    EXPECT_TRUE(w.cboVA[2]->isVisibleTo(w.fraVoucherAdditional));
    EXPECT_FALSE(w.cboVA[3]->isVisibleTo(w.fraVoucherAdditional));
    // An integer division: 1955 / 15 is 130 with the remainder dropped.
    EXPECT_EQ(w.fraVoucherAdditional->height(), 1955 / 15);

    w.txtChequePrintingName->setFocus();
    enter();
    EXPECT_TRUE(w.fraVoucherAdditional->isVisible());
    for (int i = 0; i < 3; ++i) {
        // Enter leads through just the three boxes in use; the one after the third hides the
        // section and goes on to the GST number.
        ASSERT_TRUE(focusIn(w.cboVA[size_t(i)])) << i;
        type(QStringLiteral("value %1").arg(i + 1));
        enter();
    }
    EXPECT_FALSE(w.fraVoucherAdditional->isVisible());
    EXPECT_EQ(focused(), w.txtGSTNo);

    // Esc hides the section first, then closes the window
    w.txtChequePrintingName->setFocus();
    enter();
    ASSERT_TRUE(w.fraVoucherAdditional->isVisible());
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(w.fraVoucherAdditional->isVisible());
    EXPECT_TRUE(w.isVisible());
    w.txtGSTNo->setFocus();
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The counterpart of the test above: no Additional row, so the number of fields is 0 and there is
// no section to open.
TEST_F(AccountWindowTest, WithoutAdditionalFieldsEnterGoesStraightToGst) {
    frmAccounts w;
    activate(&w);
    w.txtChequePrintingName->setFocus();
    enter();
    EXPECT_FALSE(w.fraVoucherAdditional->isVisible());
    EXPECT_EQ(focused(), w.txtGSTNo);
}

// Three switches are turned on together and then off: ON30 brings the draw number box in place of
// the print name box, BillFooter4 gives the caption of the print name, and OT64 brings the agent
// step.
TEST_F(AccountWindowTest, FeatureSwitches) {
    exec(CompanyDb, "UPDATE Options SET ON30=1, BillFooter4='Husband Name', OT64='Y'");
    // The options were changed by a plain statement, so they are refreshed before a window is made
    // that depends on them.
    refreshCompanyOptions();
    newAccount("Agent One", "Broker");
    {
        frmAccounts w;
        activate(&w);
        EXPECT_EQ(w.lblPrintName->text(), "Husband Name");
        EXPECT_FALSE(w.txtPrintName->isVisibleTo(&w));
        EXPECT_TRUE(w.txtDrawNo->isVisibleTo(&w));
        EXPECT_TRUE(w.cmdRef->isVisibleTo(&w));
        EXPECT_EQ(w.cboBrokerName->count(), 2);
        w.txtAccountName->setText("New Member");
        w.txtAccountName->setFocus();
        enter();
        EXPECT_EQ(focused(), w.txtDrawNo);
        enter();  // the draw numbers are the draw panel's: Enter opens it
        EXPECT_TRUE(w.fraRef->isVisible());
        EXPECT_EQ(focused(), w.txtDrawNo1);
        QTest::mouseClick(w.lblClose, Qt::LeftButton);
        EXPECT_FALSE(w.fraRef->isVisible());

        // agent step for a group under sundry debtors
        w.cboAccountsGroupName->setFocus();
        QApplication::processEvents();
        enter();
        EXPECT_TRUE(w.fraBroker->isVisible());
        ASSERT_TRUE(focusIn(w.cboBrokerName));
        w.cboBrokerName->setCurrentText("Agent One");
        enter();
        EXPECT_FALSE(w.fraBroker->isVisible());
        EXPECT_EQ(focused(), w.txtOPBal);
        EXPECT_EQ(w.lblBroker->text(), "Agent : Agent One");
        w.close();
    }
    // Neither value counts as on: ON30 must be 1 and OT64 a capital "Y". Without BillFooter4 the
    // caption falls back to "Father Name".
    exec(CompanyDb, "UPDATE Options SET ON30=2, BillFooter4=NULL, OT64='y'");
    refreshCompanyOptions();
    frmAccounts w;
    activate(&w);
    EXPECT_EQ(w.lblPrintName->text(), "Father Name");
    EXPECT_TRUE(w.txtPrintName->isVisibleTo(&w));
    EXPECT_FALSE(w.txtDrawNo->isVisibleTo(&w));
    w.cboAccountsGroupName->setFocus();
    QApplication::processEvents();
    enter();
    EXPECT_FALSE(w.fraBroker->isVisible());
    EXPECT_EQ(focused(), w.txtOPBal);
}

// The agent step belongs to every party: a group three levels below Sundry Debtors asks for the
// agent as one directly under it does.
TEST_F(AccountWindowTest, AgentStepForAGroupDeepUnderTheDebtors) {
    exec(CompanyDb, "UPDATE Options SET OT64='Y'");
    refreshCompanyOptions();
    newAccount("Agent One", "Broker");
    // Each group names its parent, so the chain is built from the top down: Clients, North, Town.
    // Shops stands under Current Assets and shows that the step is tied to the debtors and not
    // asked for just any group.
    saveGroup({"Clients", false, "Sundry Debtors", false});
    saveGroup({"North", false, "Clients", false});
    saveGroup({"Town", false, "North", false});
    saveGroup({"Shops", false, "Current Assets", false});
    frmAccounts w;
    activate(&w);
    for (const auto& [group, agent] : {std::pair{"Town", true}, std::pair{"Shops", false}}) {
        SCOPED_TRACE(group);
        w.cboAccountsGroupName->setFocus();
        QApplication::processEvents();
        w.cboAccountsGroupName->hidePopup();
        w.cboAccountsGroupName->setEditText(QString::fromUtf8(group));
        enter();
        EXPECT_EQ(w.fraBroker->isVisible(), agent);
        if (agent) {
            ASSERT_TRUE(focusIn(w.cboBrokerName));
            // No agent is chosen: Enter passes the step all the same.
            enter();
        }
        EXPECT_EQ(focused(), w.txtOPBal);
        // The bill-by-bill tick follows the debtors in the same way, so it is on for Town and off
        // for Shops.
        EXPECT_EQ(w.chkBillByBill->isChecked(), agent);
    }
}

// A renamed group reaches every copy of its name in its own save: its accounts, their lines and
// refs, and the parent name of the groups and accounts below it; the account window then updates
// its accounts unchanged, and takes a group's name by its key even where an older copy stays.
TEST_F(AccountWindowTest, ARenamedGroupReachesEveryCopyAndLocksNoAccount) {
    // The chain puts Town in both roles: it is the group of Ram Traders, and the parent of the
    // group Lane that Lane Shop is in. The rename thus has to change AccountsGroupName for the one
    // account and UnderGroupName for the other.
    saveGroup({"Clients", false, "Sundry Debtors", false});
    saveGroup({"North", false, "Clients", false});
    const qint64 town = saveGroup({"Town", false, "North", false});
    saveGroup({"Lane", false, "Town", false});
    const qint64 ram = newAccount("Ram Traders", "Town");
    const qint64 shop = newAccount("Lane Shop", "Lane");
    ledgerLine(1, ram, "Ram Traders", "2024-05-01", 500);
    ledgerLine(1, shop, "Lane Shop", "2024-05-01", -500);
    // ledgerLine() leaves the group columns empty, so the copies the rename has to find are put in
    // by statement.
    exec(CompanyDb, "UPDATE Ledger SET AccountsGroupID = ?, AccountsGroupName = 'Town' WHERE AccountID = ?", {town, ram});
    exec(CompanyDb, "UPDATE Ledger SET UnderGroupID = ?, UnderGroupName = 'Town' WHERE AccountID = ?", {town, shop});
    insertRow(CompanyDb, "Ref", {{"VoucherID", 1}, {"AccountID", ram}, {"AccountName", "Ram Traders"},
                                 {"AccountsGroupID", town}, {"AccountsGroupName", "Town"}});

    // The key passed as the second argument makes this a rename of the stored group; the calls
    // above without a key made new ones.
    saveGroup({"Town Area", false, "North", false}, town);
    EXPECT_EQ(value("SELECT AccountsGroupName FROM Account WHERE AccountID=?", {ram}).toString(), "Town Area");
    EXPECT_EQ(value("SELECT AccountsGroupName FROM Ledger WHERE AccountID=?", {ram}).toString(), "Town Area");
    EXPECT_EQ(value("SELECT AccountsGroupName FROM Ref WHERE AccountID=?", {ram}).toString(), "Town Area");
    EXPECT_EQ(value("SELECT UnderGroupName FROM Account WHERE AccountID=?", {shop}).toString(), "Town Area");
    EXPECT_EQ(value("SELECT UnderGroupName FROM Ledger WHERE AccountID=?", {shop}).toString(), "Town Area");
    EXPECT_EQ(value("SELECT UnderGroup FROM AccountsGroup WHERE AccountsGroupName='Lane'").toString(), "Town Area");

    frmAccounts w;
    activate(&w);
    w.fillStored(*storedAccountById(ram), QString());
    EXPECT_EQ(w.cboAccountsGroupName->currentText(), "Town Area");
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "Account has been Updated.");

    // A copy an older program left behind: the window shows and saves the group's name of now.
    exec(CompanyDb, "UPDATE Account SET AccountsGroupName='Town' WHERE AccountID=?", {ram});
    // Cleared so that the message read after the next save cannot be the one from the save before.
    msg->clear();
    w.fillStored(*storedAccountById(ram), QString());
    EXPECT_EQ(w.cboAccountsGroupName->currentText(), "Town Area");
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "Account has been Updated.");
    // Saving also puts the old copy right, since the name shown was taken through the key and is
    // written back.
    EXPECT_EQ(value("SELECT AccountsGroupName FROM Account WHERE AccountID=?", {ram}).toString(), "Town Area");
}

// The "Daw No." box shows what the draw panel's Continue put there: typing goes nowhere, and a
// click or Enter in it opens the panel.
TEST_F(AccountWindowTest, DawNoTakesNoTypingAndOpensTheDrawPanel) {
    exec(CompanyDb, "UPDATE Options SET ON30=1");
    refreshCompanyOptions();
    frmAccounts w;
    activate(&w);
    w.txtAccountName->setText("New Member");
    QTest::mouseClick(w.txtDrawNo, Qt::LeftButton);
    EXPECT_TRUE(w.fraRef->isVisible());
    EXPECT_EQ(focused(), w.txtDrawNo1);
    QTest::mouseClick(w.lblClose, Qt::LeftButton);
    ASSERT_FALSE(w.fraRef->isVisible());

    w.txtDrawNo->setFocus();
    type("12,13");
    EXPECT_TRUE(w.txtDrawNo->text().isEmpty());
    EXPECT_FALSE(w.fraRef->isVisible());
    enter();
    EXPECT_TRUE(w.fraRef->isVisible());
    EXPECT_EQ(focused(), w.txtDrawNo1);
}

TEST_F(AccountWindowTest, GroupRuleShowsRateSectionsAndTheBillByBillTick) {
    saveGroup({"Village Creditors", false, "Sundry Creditors", false});
    // groups three levels below Fixed Assets and Sundry Debtors
    saveGroup({"Plant", false, "Fixed Assets", false});
    saveGroup({"Machinery", false, "Plant", false});
    saveGroup({"Lathes", false, "Machinery", false});
    saveGroup({"Clients", false, "Sundry Debtors", false});
    saveGroup({"North", false, "Clients", false});
    saveGroup({"Town", false, "North", false});
    frmAccounts w;
    activate(&w);
    // What a group must show, whether it is the ruling group itself or stands at some depth below
    // it. Bill-by-bill holds for debtors and creditors alike.
    struct Case {
        const char* group;
        bool depreciation;
        bool capital;
        bool billByBill;
    } cases[] = {
        {"Fixed Assets", true, false, false},
        {"fixed assets", true, false, false},  // the group the account is saved under
        {"Lathes", true, false, false},
        {"Town", false, false, true},
        {"Clients", false, false, true},
        {"Capital Account", false, true, false},
        {"Village Creditors", false, false, true},
        {"Sundry Debtors", false, false, true},
        {"Cash-in-hand", false, false, false},
    };
    // One window serves all the cases, so each also has to undo the one before: "Town" after
    // "Lathes" must hide the depreciation section, and "Cash-in-hand" after "Sundry Debtors" must
    // clear the tick.
    for (const Case& c : cases) {
        chooseGroup(w, QString::fromUtf8(c.group));
        EXPECT_EQ(w.fraDepriciation->isVisible(), c.depreciation) << c.group;
        EXPECT_EQ(w.fraCapital->isVisible(), c.capital) << c.group;
        EXPECT_EQ(w.chkBillByBill->isChecked(), c.billByBill) << c.group;
    }
    // the side of the opening balance follows the group's nature
    chooseGroup(w, "Sundry Creditors");
    EXPECT_EQ(w.cboDC->currentText(), "Cr.");
    // Enter in the side box goes to the shown rate section
    w.cboAccountsGroupName->setCurrentText("Fixed Assets");
    // The text is set here without the focus entering or leaving the box, so the two steps that
    // take the group and show its section are called by hand.
    w.GETGroupID();
    w.GetGroupSection();
    w.cboDC->setFocus();
    enter();
    EXPECT_EQ(focused(), w.txtAnnualDR);
    enter();
    EXPECT_EQ(focused(), w.txtAddress);
}

// The rate section a group shows (depreciation for a fixed asset, profit sharing for capital)
// stands whole inside the entry frame and covers no box, button or caption of the window.
TEST_F(AccountWindowTest, TheRateSectionCoversNothingElse) {
    frmAccounts w;
    activate(&w);
    for (const char* group : {"Fixed Assets", "Capital Account"}) {
        SCOPED_TRACE(group);
        chooseGroup(w, QString::fromUtf8(group));
        // One section is expected for each of the two groups. If neither shows, this picks
        // fraCapital and the assertion after it fails.
        QFrame* section = w.fraDepriciation->isVisible() ? w.fraDepriciation : w.fraCapital;
        ASSERT_TRUE(section->isVisible());
        // Widgets with different parents have positions in different frames, so both rectangles
        // are carried over into the window's coordinates before they are compared.
        const QRect at(section->mapTo(&w, QPoint(0, 0)), section->size());
        EXPECT_TRUE(QRect(w.fraCreateAccount->mapTo(&w, QPoint(0, 0)), w.fraCreateAccount->size()).contains(at));
        for (QWidget* other : w.findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(other);
            // A label counts only when it has a text: an empty one has nothing to be covered.
            const bool control = qobject_cast<QLineEdit*>(other) || qobject_cast<QComboBox*>(other) ||
                                 qobject_cast<QAbstractButton*>(other) || (label && !label->text().isEmpty());
            // Left out are widgets that are not showing, the section and its own contents, widgets
            // in other windows such as combo lists, and the inner parts of line edits and combos,
            // whose outer box is compared already.
            if (!control || !other->isVisible() || other == section || section->isAncestorOf(other) ||
                other->window() != &w || qobject_cast<QLineEdit*>(other->parentWidget()) ||
                qobject_cast<QComboBox*>(other->parentWidget()))
                continue;
            const QRect its(other->mapTo(&w, QPoint(0, 0)), other->size());
            EXPECT_FALSE(at.intersects(its)) << other->objectName().toStdString() << " "
                                             << (label ? label->text().toStdString() : std::string());
        }
    }
}

TEST_F(AccountWindowTest, DrawPanel) {
    exec(CompanyDb, "UPDATE Options SET ON30=1");
    refreshCompanyOptions();
    // Two stored lines of another member, with the keys -1 and -2: number 9 is held "Active" and
    // blocks a new issue, number 10 is closed and does not.
    newAccount("Holder", "CUSTOMERS", {{0, 9, "Holder Name", Amount::fromPaise(10000), "Active"}, {0, 10, "Closed Name", Amount::fromPaise(10000), "Close"}});
    frmAccounts w;
    activate(&w);
    w.txtAccountName->setText("Ravi");
    w.cmdRef_Click();
    EXPECT_TRUE(w.fraRef->isVisible());
    EXPECT_EQ(w.txtDrawName1->text(), "Ravi");
    ASSERT_EQ(focused(), w.txtDrawNo1);

    // Letters, the minus and the dot are dropped on typing; the leading zeros stay in the box
    // ("007") and go when the line is added ("7").
    type("0a0-7.");  // only digits reach the box
    EXPECT_EQ(w.txtDrawNo1->text(), "007");
    enter();
    ASSERT_EQ(focused(), w.txtDrawName1);
    enter();
    ASSERT_EQ(focused(), w.txtDrawAmt1);
    type("500");
    enter();
    ASSERT_TRUE(focusIn(w.cboStatus1));
    enter();
    ASSERT_EQ(w.lv1Rows->rowCount(), 1);
    // Key 0 marks a line that is not stored yet; it gets its real key at the save.
    EXPECT_EQ(w.lv1Rows->cellText(0, 0), "0");
    EXPECT_EQ(w.lv1Rows->cellText(0, 1), "7");
    EXPECT_EQ(w.lv1Rows->cellText(0, 2), "Ravi");
    EXPECT_EQ(w.lv1Rows->cellText(0, 3), "500");
    EXPECT_EQ(w.lv1Rows->cellText(0, 4), "Active");
    EXPECT_EQ(w.lblRefTotal[1]->text(), "1");
    EXPECT_EQ(w.lblRefTotal[0]->text(), "500.00");
    EXPECT_EQ(w.lblTotalDrawNo->text(), "Total Draw No. 1");
    EXPECT_TRUE(w.txtDrawNo1->text().isEmpty());
    EXPECT_EQ(focused(), w.txtDrawNo1);
    EXPECT_EQ(w.txtDrawName1->text(), "Ravi");

    w.txtDrawNo1->setText("8");
    w.txtDrawAmt1->setText("300");
    w.GetAddItems();
    EXPECT_EQ(w.lblRefTotal[0]->text(), "800.00");
    EXPECT_EQ(w.lblRefTotal[1]->text(), "2");

    // a number another member holds "Active" is refused; one held "Close" is not
    w.txtDrawNo1->setText("9");
    w.GetAddItems();
    EXPECT_EQ(msg->lastText(),
              "Draw No. Already Issue\rName : Holder Name\rC/o Holder\rSame Draw No. can't be Issue enter another draw No.");
    EXPECT_EQ(msg->records().back().title, "");
    EXPECT_EQ(w.lv1Rows->rowCount(), 2);
    w.txtDrawNo1->setText("7");  // already in this list
    w.GetAddItems();
    // Number 7 is not stored by anyone yet, so this refusal comes from the lines in the panel and
    // not from the database.
    EXPECT_EQ(msg->lastText(), "Draw No. 7 is already in this list");
    EXPECT_EQ(w.lv1Rows->rowCount(), 2);
    msg->clear();
    w.txtDrawNo1->setText("10");
    w.txtDrawAmt1->setText("250.50");
    w.GetAddItems();
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(w.lv1Rows->cellText(2, 3), "250.5");

    // Delete removes the selected row
    w.lv1->setCurrentIndex(w.lv1Rows->index(2, 1));
    w.lv1->setFocus();
    QTest::keyClick(w.lv1, Qt::Key_Delete);
    EXPECT_EQ(w.lv1Rows->rowCount(), 2);
    // The removed line takes its 250.50 with it: 1050.50 goes back to 800.00.
    EXPECT_EQ(w.lblRefTotal[0]->text(), "800.00");

    // empty boxes
    for (const auto& [box, text] : {std::pair<QLineEdit*, const char*>{w.txtDrawNo1, "Enter Draw No."},
                                    {w.txtDrawName1, "Enter Name"},
                                    {w.txtDrawAmt1, "Enter Amount"}}) {
        // The three boxes are filled anew each time round and one is then emptied, so the message
        // and the focus can only belong to that box.
        w.txtDrawNo1->setText("20");
        w.txtDrawName1->setText("Ravi");
        w.txtDrawAmt1->setText("1");
        box->clear();
        w.GetAddItems();
        EXPECT_EQ(msg->lastText(), text);
        EXPECT_EQ(focused(), box);
    }
    EXPECT_EQ(w.lv1Rows->rowCount(), 2);

    w.cmdContinue->click();
    EXPECT_FALSE(w.fraRef->isVisible());
    // Continue carries the panel's result out to the entry: the sum 500 + 300, and the numbers as
    // a list with a comma after each, the last one included.
    EXPECT_EQ(w.txtInstallmentAmt->text(), "800");
    EXPECT_EQ(w.txtDrawNo->text(), "7,8,");
    EXPECT_EQ(focused(), w.txtInstallmentAmt);

    w.cboAccountsGroupName->setCurrentText("CUSTOMERS");
    w.cmdAdd_Click();
    const QVariantMap r = firstRow(CompanyDb, "SELECT * FROM Account WHERE AccountName='Ravi'");
    EXPECT_EQ(r["OM5"].toString(), "7,8,");
    EXPECT_EQ(r["ON10"].toDouble(), 800);
    const QVector<QVariantMap> memberships =
        rows(CompanyDb, "SELECT * FROM Ref1 WHERE AccountID=? ORDER BY DrawNo", {r["AccountID"]});
    ASSERT_EQ(memberships.size(), 2);
    EXPECT_EQ(memberships[0]["RefID"].toInt(), -3);  // below the two stored ones
    EXPECT_EQ(memberships[1]["RefID"].toInt(), -4);
    EXPECT_EQ(memberships[1]["RefAmount"].toDouble(), 300);
    // The window emptied for the next account: the panel's count and total are of its empty list.
    EXPECT_EQ(msg->lastText(), "New Account has been Added.");
    EXPECT_EQ(w.lv1Rows->rowCount(), 0);
    EXPECT_EQ(w.lblRefTotal[1]->text(), "0");
    EXPECT_EQ(w.lblRefTotal[0]->text(), "0");
    EXPECT_TRUE(w.lblTotalDrawNo->text().isEmpty());
}

TEST_F(AccountWindowTest, ChangingADrawRowKeepsItsKey) {
    exec(CompanyDb, "UPDATE Options SET ON30=1");
    refreshCompanyOptions();
    // The first draw line stored in this company gets key -1, and the checks below rely on it, so
    // this account has to be made before the other.
    const qint64 id = newAccount("Member", "CUSTOMERS", {{0, 5, "Member", Amount::fromPaise(10000), "Active"}});
    const qint64 other = newAccount("Other", "CUSTOMERS", {{0, 6, "Other", Amount::fromPaise(10000), "Active"}});
    frmAccounts w;
    StoredAccount s = *storedAccountById(id);
    w.fillStored(s, QString());
    ASSERT_EQ(w.lv1Rows->rowCount(), 1);
    // A double click loads the line into the boxes, notes its key in txtRefID and sets txtAddItem
    // to "Update". GetAddItems() then replaces the line instead of adding one, and empties
    // txtAddItem again.
    w.lv1DoubleClick(0);
    EXPECT_EQ(w.txtAddItem->text(), "Update");
    EXPECT_EQ(w.txtRefID->text(), "-1");
    EXPECT_EQ(w.txtDrawAmt1->text(), "100");
    w.txtDrawAmt1->setText("150");
    w.GetAddItems();
    EXPECT_TRUE(w.txtAddItem->text().isEmpty());
    ASSERT_EQ(w.lv1Rows->rowCount(), 1);
    EXPECT_EQ(w.lv1Rows->cellText(0, 0), "-1");
    EXPECT_EQ(w.lv1Rows->cellText(0, 3), "150");

    // on an update too, a number another member holds "Active" is refused
    w.txtDrawNo1->setText("6");
    w.GetAddItems();
    EXPECT_TRUE(msg->lastText().startsWith("Draw No. Already Issue\rName : Other"));
    EXPECT_EQ(w.lv1Rows->rowCount(), 1);

    w.cmdAdd_Click();
    // The line is written back under its own key with the new amount, still belonging to the same
    // account. With a fresh key this one would be gone or still hold 100.
    EXPECT_EQ(value("SELECT RefAmount FROM Ref1 WHERE RefID=-1").toDouble(), 150);
    EXPECT_EQ(value("SELECT AccountID FROM Ref1 WHERE RefID=-1").toLongLong(), id);
    // The save writes the lines of its own account and must not touch those of another.
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE AccountID=?", {other}), 1);
}

TEST_F(AccountWindowTest, KeyFiltersCountersAndColours) {
    frmAccounts w;
    activate(&w);
    w.txtPincode->setFocus();
    type("41a1-0019");
    // The letter and the minus are dropped, which leaves 4110019; the box takes six digits, so the
    // 9 is lost too.
    EXPECT_EQ(w.txtPincode->text(), "411001");
    // The digit filter must still let through a key that edits the text.
    QTest::keyClick(w.txtPincode, Qt::Key_Backspace);
    EXPECT_EQ(w.txtPincode->text(), "41100");

    w.txtMobile->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w.frmmobile->isVisible());
    type("98765x4321");
    // The counter counts characters, not digits: the x is one of the ten.
    EXPECT_EQ(w.labmobcount->text(), "10");
    EXPECT_EQ(w.txtMobile->text(), "98765x4321");  // no filter
    w.txtGSTNo->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.frmmobile->isVisible());
    type("27AB");
    EXPECT_EQ(w.labgstno->text(), "4");

    // colours: white with the focus; most boxes pale blue after it, a few stay white
    const QColor white = oleColor(kWhite), pale = oleColor(kPaleBlue);
    w.txtContactPerson->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.txtContactPerson->palette().color(QPalette::Base), white);
    w.txtPhone->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.txtContactPerson->palette().color(QPalette::Base), white);
    EXPECT_EQ(w.txtPhone->palette().color(QPalette::Base), white);
    w.txtEmail->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.txtPhone->palette().color(QPalette::Base), pale);

    w.txtAdharCardNo->setText("1234");
    // Clean() empties the boxes, and the counters have to follow to 0 even where the box was
    // filled without ever having the focus, as with the Aadhaar number here.
    w.Clean();
    EXPECT_EQ(w.labadharcount->text(), "0");
    EXPECT_EQ(w.labgstno->text(), "0");
    EXPECT_EQ(w.labmobcount->text(), "0");
}

TEST_F(AccountWindowTest, AttachmentsAndPhoto) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("face.png");
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(photo));
    const QString text = dir.filePath("notes.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // What the file dialog would return. The chooser below holds a reference to it, so each step
    // picks a file just by setting it beforehand.
    QString next;
    frmAccounts::setFileChooser([&next](QWidget*, const QString&, const QString&) { return next; });
    QStringList opened;
    // Records the paths instead of starting another program, and reports success.
    frmAccounts::setFileOpener([&opened](const QString& p) {
        opened << p;
        return true;
    });

    frmAccounts w;
    w.cmdAttach->click();
    EXPECT_TRUE(w.fraAttachements->isVisibleTo(&w));
    EXPECT_EQ(w.Grid2->rowCount(), 11);
    next = dir.filePath("id.jpg");
    // The second argument is the column, which says what the button does: 2 chooses a file, 4
    // opens it, 6 deletes the row. The name goes to column 1 and the full path to column 3.
    w.Grid2CellButtonClick(2, 2);
    EXPECT_EQ(w.Grid2->item(2, 1)->text(), "id.jpg");
    EXPECT_EQ(w.Grid2->item(2, 3)->text(), next);
    next = dir.filePath("deed.pdf");
    w.Grid2CellButtonClick(5, 2);
    w.Grid2CellButtonClick(5, 4);
    EXPECT_EQ(opened, QStringList{next});
    w.Grid2CellButtonClick(0, 4);  // an empty path opens nothing
    EXPECT_EQ(opened.size(), 1);
    w.cmdEdit[6]->click();
    EXPECT_FALSE(w.fraAttachements->isVisibleTo(&w));
    // The caption counts rows with a file, here 2 and 5, not the eleven rows of the grid.
    EXPECT_EQ(w.cmdAttach->text(), "Attach = 2");
    // opened again for the same new account: the chosen files stay
    w.cmdAttach->click();
    EXPECT_EQ(w.Grid2->item(5, 1)->text(), "deed.pdf");
    // cmdEdit[5] adds a row at the end, number 11 counted from 0, and the button in column 6 takes
    // it away again.
    w.cmdEdit[5]->click();
    EXPECT_EQ(w.Grid2->rowCount(), 12);
    w.Grid2CellButtonClick(11, 6);
    EXPECT_EQ(w.Grid2->rowCount(), 11);

    // the photo
    next = photo;
    w.imgPhoto_Click();
    EXPECT_EQ(w.txtPhoto->text(), photo);
    next = text;  // not a picture: photo and path stay
    w.imgPhoto_Click();
    EXPECT_EQ(w.txtPhoto->text(), photo);

    w.txtAccountName->setText("Papers");
    w.cmdAdd_Click();
    const qint64 id = value("SELECT AccountID FROM Account WHERE AccountName='Papers'").toLongLong();
    // The photo is kept as a path in OM1; the text file that was refused left it unchanged.
    EXPECT_EQ(value("SELECT OM1 FROM Account WHERE AccountID=?", {id}).toString(), photo);
    const QVector<QVariantMap> files = rows(CompanyDb, "SELECT * FROM Barcode WHERE ItemId=? ORDER BY ON1", {id});
    ASSERT_EQ(files.size(), 2);
    // Empty rows are not stored, and ON1 keeps the place in the grid: files in rows 2 and 5 give 2
    // and 5, not 0 and 1.
    EXPECT_EQ(files[0]["ON1"].toInt(), 2);
    EXPECT_EQ(files[1]["ON1"].toInt(), 5);
    EXPECT_EQ(files[1]["OT1"].toString(), "deed.pdf");

    // after Clean: empty grid, plain caption, no photo
    EXPECT_EQ(w.Grid2->rowCount(), 0);
    EXPECT_EQ(w.cmdAttach->text(), "Attach");
    EXPECT_TRUE(w.txtPhoto->text().isEmpty());
    w.cmdAdd_Click();  // "&New" -> "&Save"
    w.cmdAttach->click();
    // Clean left the grid without rows; the eleven empty ones come back when the panel is opened.
    EXPECT_EQ(w.Grid2->rowCount(), 11);
    w.cmdEdit[6]->click();
    EXPECT_EQ(w.cmdAttach->text(), "Attach");  // nothing chosen: caption unchanged

    w.imgPhoto_Click();
    w.imgRemovePicture_Click();
    EXPECT_TRUE(w.txtPhoto->text().isEmpty());
}

TEST_F(AccountWindowTest, DeleteFromTheWindow) {
    const qint64 used = newAccount("Agent", "Broker");
    // The account stands in the voucher as the broker, not as the account or the party, and that
    // alone must block its deletion.
    voucher(1, 1, "Cash", QVariant(), "", used, "Agent");
    const qint64 party = newAccount("Party");
    // This one has a ledger line but no voucher, which leads to the second refusal and its own
    // message.
    ledgerLine(2, party, "Party", "2024-05-01", 5);
    // Free of postings, but with a draw line and an attachment, so that the delete has dependent
    // rows to take along.
    const qint64 free = newAccount("Free", "CUSTOMERS", {{0, 1, "F", Amount::fromPaise(100), "Active"}}, {{"a", "/a"}});

    frmAccounts w;
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    w.fillStored(*storedAccountById(used), QString());
    w.cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "This Master has been use in Transaction Can't be Deleted");
    EXPECT_EQ(msg->records().back().title, "Can't be Delete");
    w.fillStored(*storedAccountById(party), QString());
    w.cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "This Master has been use in Ledger Can't be Deleted");

    w.fillStored(*storedAccountById(free), QString());
    // The scripted No serves the first question; the second click below has no answer set and goes
    // through.
    msg->answer(MsgResult::No);
    w.cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Are You Sure To Delete Account\nFree");
    EXPECT_EQ(w.txtAccountName->text(), "Free");
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountID=?", {free}), 1);

    w.cmdDelete->click();
    EXPECT_EQ(msg->lastText(), "Account Delete");
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountID=?", {free}), 0);
    // Draw lines and attachments go with their account, so none is left pointing at a missing key.
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE AccountID=?", {free}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Barcode WHERE ItemId=?", {free}), 0);
    EXPECT_EQ(w.cmdAdd->text(), "&Save");
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_TRUE(w.txtAccountName->text().isEmpty());
}

// Another program posts to the account while the user is asked "Are you sure": the delete, which
// asks again inside its own transaction, refuses and deletes nothing.
class PostingWhileAsked : public ScriptedMsg {
public:
    // Runs while the question is being asked. It is empty when nothing is to happen.
    std::function<void()> whileAsked;
    MsgResult box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
        // exchange() empties the hook before it is run, so it acts once, even if a question comes
        // up again; a test that needs it twice sets it twice.
        if (text.startsWith("Are You Sure") && whileAsked)
            std::exchange(whileAsked, {})();
        return ScriptedMsg::box(text, buttons, icon, title);
    }
};

TEST_F(AccountWindowTest, DeleteAsksAgainInsideItsTransaction) {
    const qint64 id = newAccount("Racing Party");
    frmAccounts w;
    w.fillStored(*storedAccountById(id), QString());
    // From here the window's questions come to this object, and the checks read asked and not msg.
    PostingWhileAsked asked;
    asked.whileAsked = [&] {
        // A connection of its own to the same file stands for the second program, so the line is
        // written outside the window's connection.
        QSqlDatabase other = Db::open("OtherProgram", Db::fileOf(QString::fromUtf8(CompanyDb)));
        exec(other, "INSERT INTO Ledger (VoucherID, AccountID, AccountName, Amount, DC, Amount1, EntryDate) "
                    "VALUES (77, ?, 'Racing Party', 750, 'D', 750, '2024-06-01')",
             {id});
        // The handle is let go before the connection is closed, because Qt counts a connection as
        // in use while a copy of its QSqlDatabase exists.
        other = QSqlDatabase();
        Db::close("OtherProgram");
    };
    w.cmdDelete->click();
    // Two texts: the question, then the refusal. Since the question was asked, the check before it
    // had passed, and the ledger line was found by the one after it.
    EXPECT_EQ(asked.texts().size(), 2);
    EXPECT_EQ(asked.lastText(), "This Master has been use in Ledger Can't be Deleted");
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountID=?", {id}), 1);
    EXPECT_EQ(w.txtAccountName->text(), "Racing Party");

    // Gone meanwhile: refused, nothing else deleted.
    exec(CompanyDb, "DELETE FROM Ledger WHERE VoucherID = 77");
    asked.clear();
    // The ledger line is gone by now, so the refusal below can come only from the missing account.
    // The hook is set again because its first run emptied it.
    asked.whileAsked = [&] { exec(CompanyDb, "DELETE FROM Account WHERE AccountID = ?", {id}); };
    w.cmdDelete->click();
    EXPECT_EQ(asked.lastText(), "The account no longer exists.");
}

TEST_F(AccountWindowTest, UpdateFromTheWindowKeepsTheSideOfAStoredBalance) {
    AccountRecord r = record("Lender", "CUSTOMERS");  // a debit group
    r.opBal = Amount::fromPaise(90000);
    // Against the nature of the group on purpose: a window that proposed the side afresh would
    // turn it to "Dr.".
    r.debit = false;
    r.ifsc = "HDFC0001";
    const qint64 id = saveAccount(r, {}, {}).id;
    // MyOpBal1 is not touched through any box here and OT27 shows in the ninth additional box;
    // both must come through the save as they were.
    exec(CompanyDb, "UPDATE Account SET MyOpBal1=-33, OT27='nine' WHERE AccountID=?", {id});

    frmAccounts w;
    activate(&w);
    w.fillStored(*storedAccountById(id), QString());
    EXPECT_EQ(w.cmdAdd->text(), "Updat&e");
    EXPECT_EQ(w.cboDC->currentText(), "Cr.");
    EXPECT_EQ(w.cboVA[8]->currentText(), "nine");
    EXPECT_EQ(w.txtIFSCCode->text(), "HDFC0001");
    // passing through the unchanged group box leaves the side alone
    w.cboAccountsGroupName->setFocus();
    QApplication::processEvents();
    // Leaving the group box is where a side would be proposed, so it is gone through with the
    // group unchanged.
    w.txtOPBal->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.cboDC->currentText(), "Cr.");
    w.txtAddress->setText("Moved");
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "Account has been Updated.");
    const QVariantMap row = firstRow(CompanyDb, "SELECT * FROM Account WHERE AccountID=?", {id});
    EXPECT_EQ(row["address"].toString(), "Moved");
    EXPECT_EQ(row["DC"].toString(), "C");
    EXPECT_EQ(row["OpBal1"].toDouble(), -900);
    EXPECT_EQ(row["MyOpBal1"].toDouble(), -33);
    EXPECT_EQ(row["OT27"].toString(), "nine");
    EXPECT_EQ(row["OT25"].toString(), "HDFC0001");
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountName='Lender'"), 1);
}

// An account moved to another group through the window takes its kept month sums along: every
// month of its lines stands under the new group, and every kept figure agrees with the lines.
// Moving a stored account to a group of the other nature keeps the side of its opening balance:
// the group's nature proposes a side only where no opening is stored, and a side the user turns in
// the box, before or after the move, is the one saved.
TEST_F(AccountWindowTest, AMovedAccountKeepsTheSideOfItsOpening) {
    enum Turn { NoTurn, TurnAfterMove, TurnBeforeMove };
    // Each case gives the stored opening and its side, the two groups, when the side is turned,
    // and what must be shown and saved. opBal1 is the signed figure: a credit of 15000 is -15000.
    struct Case {
        const char* what;
        double opening;
        bool debit;
        const char* from;
        const char* to;
        Turn turn;
        const char* side;  // shown after the move and saved
        double opBal1;
    } const cases[] = {
        {"a debit opening moved to the creditors", 10000, true, "CUSTOMERS", "Sundry Creditors", NoTurn, "Dr.", 10000},
        {"a credit opening moved to the debtors", 15000, false, "Sundry Creditors", "CUSTOMERS", NoTurn, "Cr.", -15000},
        {"the side turned after the move", 10000, true, "CUSTOMERS", "Sundry Creditors", TurnAfterMove, "Cr.", -10000},
        {"the side turned before the move", 10000, true, "Sundry Creditors", "CUSTOMERS", TurnBeforeMove, "Cr.",
         -10000},
        {"no opening: the new group's side", 0, true, "CUSTOMERS", "Sundry Creditors", NoTurn, "Cr.", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name each time round, because the save refuses a name that is stored already.
        AccountRecord r = record(QString("Mover %1").arg(++n), c.from);
        r.opBal = Amount::fromStored(c.opening);
        r.debit = c.debit;
        const qint64 id = saveAccount(r, {}, {}).id;

        frmAccounts w;
        activate(&w);
        w.fillStored(*storedAccountById(id), QString());
        const auto turnSide = [&w] {
            w.cboDC->setFocus();
            QApplication::processEvents();
            // Down from the first entry or up from the second, so that the same step turns the
            // side whichever way it stands.
            QTest::keyClick(w.cboDC, w.cboDC->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
            QApplication::processEvents();
        };
        // In this case a stored debit among the creditors is turned to Cr. and then moved to the
        // customers, whose own side is Dr.; Cr. must stay.
        if (c.turn == TurnBeforeMove)
            turnSide();
        chooseGroup(w, c.to);
        if (c.turn == TurnAfterMove)
            turnSide();
        EXPECT_EQ(w.cboDC->currentText(), c.side);
        w.cmdAdd->click();
        EXPECT_EQ(msg->lastText(), "Account has been Updated.");
        const QVariantMap row = firstRow(CompanyDb, "SELECT * FROM Account WHERE AccountID=?", {id});
        EXPECT_EQ(row["AccountsGroupName"].toString(), c.to);
        // The side is stored as the first letter of the text in the box, "D" or "C".
        EXPECT_EQ(row["DC"].toString(), QString(c.side).left(1));
        EXPECT_EQ(row["OpBal1"].toDouble(), c.opBal1);
        // No line is posted to the account, so its cached balance is the opening alone.
        EXPECT_EQ(row["Amount1"].toDouble(), c.opBal1);
    }
}

// A side the user picked for an account without an opening stays when the account moves to a group
// of the other nature, in the session it was picked and after it was saved and the account
// reopened: stored against its group's nature, the side can only have been the user's. A side
// stored as its group proposed it follows the new group (the last case above).
TEST_F(AccountWindowTest, APickedSideWithoutAnOpeningStaysWhenTheGroupChanges) {
    // The side has to survive without a figure to go with it, so the window must tell a picked
    // side from a proposed one. In the first case CUSTOMERS proposes Dr. and the pick makes it
    // Cr.; in the last nothing is picked, and the move to the creditors changes Dr. to Cr.
    struct Case {
        const char* what;
        const char* first;   // the group the account is made in
        bool turn;           // the side turned there, in the new account's window
        const char* then;    // the group it moves to, after it was saved and reopened
        const char* side;    // shown after the move, saved and shown again when reopened
    } const cases[] = {
        {"credit picked among the customers, moved to the debtors", "CUSTOMERS", true, "Sundry Debtors", "Cr."},
        {"debit picked among the creditors, moved to the other creditors", "Sundry Creditors", true, "LOCAL CREDITORS",
         "Dr."},
        {"the customers' own side, moved to the creditors", "CUSTOMERS", false, "Sundry Creditors", "Cr."},
    };
    // A second group under the creditors, so that the second case can move between groups of one
    // nature with a side that is against both.
    saveGroup({"LOCAL CREDITORS", false, "Sundry Creditors", false});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("Side Keeper %1").arg(++n);
        qint64 id = 0;
        {
            frmAccounts w;
            activate(&w);
            w.txtAccountName->setText(name);
            chooseGroup(w, c.first);
            if (c.turn) {
                w.cboDC->setFocus();
                QApplication::processEvents();
                QTest::keyClick(w.cboDC, w.cboDC->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
                QApplication::processEvents();
            }
            // Moved away and back in the same session: the pick stays.
            chooseGroup(w, c.then);
            chooseGroup(w, c.first);
            // Whatever side shows after the way there and back is what the save must store; the
            // checks in the second window tell whether it was the right one.
            const QString picked = w.cboDC->currentText();
            w.cmdAdd->click();
            EXPECT_EQ(msg->lastText(), "New Account has been Added.");
            id = value("SELECT AccountID FROM Account WHERE AccountName=?", {name}).toLongLong();
            ASSERT_NE(id, 0);
            EXPECT_EQ(value("SELECT DC FROM Account WHERE AccountID=?", {id}).toString(), picked.left(1));
        }
        frmAccounts w;
        activate(&w);
        w.fillStored(*storedAccountById(id), QString());
        chooseGroup(w, c.then);
        EXPECT_EQ(w.cboDC->currentText(), c.side);
        w.cmdAdd->click();
        EXPECT_EQ(value("SELECT AccountsGroupName FROM Account WHERE AccountID=?", {id}).toString(), c.then);
        EXPECT_EQ(value("SELECT DC FROM Account WHERE AccountID=?", {id}).toString(), QString(c.side).left(1));
        w.fillStored(*storedAccountById(id), QString());
        EXPECT_EQ(w.cboDC->currentText(), c.side);
    }
}

// The kept sums in LedgerMonthSums are told apart by account, group and month, so a move has to
// carry each month's figure from the old group to the new one and add it to what is there.
TEST_F(AccountWindowTest, AMovedAccountsKeptMonthSumsFollowItsNewGroup) {
    const qint64 id = newAccount("Mover");  // CUSTOMERS
    const qint64 customers = scalar(CompanyDb, "SELECT AccountsGroupID FROM Account WHERE AccountID=?", {id}).toLongLong();
    const qint64 creditors =
        scalar(CompanyDb, "SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupName='Sundry Creditors'").toLongLong();
    ASSERT_NE(customers, creditors);
    struct Line {
        qint64 voucher;
        const char* date;
        double signedAmount;
        QVariant group;
    };
    // Two lines an older program left under other groups: one already under the new group (its
    // month sums meet the moved ones), one under none.
    for (const Line& l : {Line{901, "2024-04-03", 1500.25, customers}, Line{902, "2024-04-20", -200, customers},
                          Line{903, "2024-05-07", 300, customers}, Line{904, "2024-04-09", 100, creditors},
                          Line{905, "2024-05-11", 50, QVariant()}})
        insertRow(CompanyDb, "Ledger",
                  {{"VoucherID", l.voucher}, {"TranType", "Journal"}, {"EntryDate", l.date}, {"AccountID", id},
                   {"AccountName", "Mover"}, {"AccountsGroupID", l.group}, {"Amount", qAbs(l.signedAmount)},
                   {"DC", l.signedAmount >= 0 ? "D" : "C"}, {"Amount1", l.signedAmount}});
    // Reads the kept sums as texts of group, month and paise, in a fixed order. Sums of 0 are left
    // out, so it makes no difference whether the move deletes an emptied sum or leaves it at 0.
    const auto kept = [id] {
        QStringList out;
        for (const QVariantMap& r : rows(CompanyDb,
                                         "SELECT AccountsGroupID, Month, Paise FROM LedgerMonthSums "
                                         "WHERE AccountID=? AND Paise<>0 ORDER BY Month, AccountsGroupID",
                                         {id}))
            out << QString("%1 %2 %3").arg(r["AccountsGroupID"].toLongLong()).arg(r["Month"].toString()).arg(
                       r["Paise"].toLongLong());
        return out;
    };
    // April holds 1500.25 - 200 = 1300.25 for the customers and 100 for the creditors, May 300 for
    // the customers and 50 for the line without a group, which is kept under group 0.
    ASSERT_EQ(kept(), (QStringList{QString("%1 2024-04 10000").arg(creditors), QString("%1 2024-04 130025").arg(customers),
                                   QString("0 2024-05 5000"), QString("%1 2024-05 30000").arg(customers)}));

    frmAccounts w;
    activate(&w);
    w.fillStored(*storedAccountById(id), QString());
    chooseGroup(w, "Sundry Creditors");
    w.cmdAdd->click();
    EXPECT_EQ(scalar(CompanyDb, "SELECT AccountsGroupID FROM Account WHERE AccountID=?", {id}).toLongLong(), creditors);
    // The sums meet: April 130025 + 10000 = 140025 paise, May 30000 + 5000 = 35000, with nothing
    // left under the customers or under 0.
    EXPECT_EQ(kept(), (QStringList{QString("%1 2024-04 140025").arg(creditors), QString("%1 2024-05 35000").arg(creditors)}));
    // IS NOT also finds lines whose group is NULL, which <> would pass over; the line that had no
    // group must have moved as well.
    EXPECT_EQ(scalar(CompanyDb, "SELECT COUNT(*) FROM Ledger WHERE AccountID=? AND AccountsGroupID IS NOT ?", {id, creditors}).toInt(), 0);
    EXPECT_EQ(keptSumsAgainstRows(QString::fromUtf8(CompanyDb)), QStringList());
}

// The cached balance (what the address book and the pick lists show) holds the opening as soon as
// the account is saved, new or changed, with the lines already posted to it.
TEST_F(AccountWindowTest, TheCachedBalanceHoldsTheOpeningAtOnce) {
    frmAccounts w;
    activate(&w);
    w.txtAccountName->setText("Big Lender");
    chooseGroup(w, "CUSTOMERS");
    w.txtOPBal->setText("3,00,000");
    w.cboDC->setCurrentIndex(w.cboDC->findText("Cr."));
    w.cmdAdd->click();
    ASSERT_EQ(msg->lastText(), "New Account has been Added.");
    const qint64 id = count("SELECT AccountID FROM Account WHERE AccountName='Big Lender'");
    // Turns the signed Amount1 into the text with its side, so -300000 reads "300000.00 Cr.".
    auto cached = [id] {
        return Amount::fromStored(scalar(CompanyDb, "SELECT Amount1 FROM Account WHERE AccountID=?", {id})).balanceText();
    };
    EXPECT_EQ(cached(), "300000.00 Cr.");

    // A line posted since, then the opening changed in the window: the opening and the line.
    ledgerLine(7001, id, "Big Lender", "2024-05-01", 50000);
    w.fillStored(*storedAccountById(id), QString());
    w.txtOPBal->setText("1000");
    w.cboDC->setCurrentIndex(w.cboDC->findText("Dr."));
    w.cmdAdd->click();
    EXPECT_EQ(msg->lastText(), "Account has been Updated.");
    // The old credit of 300000 is replaced and not added to: the line's 50000 and the new opening
    // of 1000 make 51000 debit.
    EXPECT_EQ(cached(), "51000.00 Dr.");
}

// Typed amounts read as the number shown, grouping commas in Indian or Western places; any other
// text is refused at its box with a message naming it, and the stored account stays as it was.
TEST_F(AccountWindowTest, TypedAmountsReadAsShownOrAreRefused) {
    struct Case {
        const char* box;
        const char* text;
        const char* column;  // nullptr: refused
        // Compared only when column is set; the refused cases put 0 here as a filler.
        double stored;
        // The start of the message is enough, so longer hints after it can be left out of a case.
        const char* refusal;
    };
    // Commas are taken in Indian (1,50,000) and Western (150,000) places and refused elsewhere, as
    // in 1,5. Decimals count by value: 1,005.050 is taken as 1005.05, while 1,005.005 is refused.
    // The decimals are judged before the sign, so -0.004 is refused for its decimals. The opening
    // balance may go up to 99,99,99,999.99, and 1,00,00,00,000, one paisa more, is too large.
    const Case cases[] = {
        {"txtOPBal", "1,50,000", "OpBal", 150000, nullptr},
        {"txtOPBal", "150,000", "OpBal", 150000, nullptr},
        {"txtOPBal", "1,500", "OpBal", 1500, nullptr},
        {"txtOPBal", "12,34,567.50", "OpBal", 1234567.5, nullptr},
        {"txtOPBal", " 1,005.005 ", nullptr, 0, "Op. Bal.: \"1,005.005\" has more than two decimals."},
        {"txtOPBal", "1,005.050", "OpBal", 1005.05, nullptr},
        {"txtOPBal", "", "OpBal", 0, nullptr},
        {"txtOPBal", "1,5", nullptr, 0, "Op. Bal.: \"1,5\" is not an amount."},
        {"txtOPBal", "1,e5", nullptr, 0, "Op. Bal.: \"1,e5\" is not an amount."},
        {"txtOPBal", "12A", nullptr, 0, "Op. Bal.: \"12A\" is not an amount."},
        {"txtOPBal", "1.2.3", nullptr, 0, "Op. Bal.: \"1.2.3\" is not an amount."},
        {"txtOPBal", "-5", nullptr, 0, "Op. Bal.: \"-5\" is negative. Type an amount of 0 or more."},
        {"txtOPBal", "-0.004", nullptr, 0, "Op. Bal.: \"-0.004\" has more than two decimals."},
        {"txtCreditLimit", "2,500.755", nullptr, 0, "Credit Limit: \"2,500.755\" has more than two decimals."},
        {"txtOPBal", "99,99,99,999.99", "OpBal", 999999999.99, nullptr},
        {"txtOPBal", "1,00,00,00,000", nullptr, 0,
         "Op. Bal.: \"1,00,00,00,000\" is too large.\nThe largest amount allowed is 99,99,99,999.99."},
        {"txtCreditLimit", "200000000000000000000", nullptr, 0,
         "Credit Limit: \"200000000000000000000\" is too large."},
        {"txtCreditLimit", "1,00,000", "CreditLimit", 100000, nullptr},
        {"txtCreditLimit", "5 000", nullptr, 0, "Credit Limit: \"5 000\" is not an amount."},
        {"txtCreditLimit", "-300", nullptr, 0, "Credit Limit: \"-300\" is negative. Type an amount of 0 or more."},
        {"txtInstallmentAmt", "-1,000", nullptr, 0, "Install. Amt: \"-1,000\" is negative. Type an amount of 0 or more."},
        {"txtInstallmentAmt", "1,250.50", "ON10", 1250.5, nullptr},
        // The card number is kept as a number: a text it cannot hold is refused, not stored as 0.
        {"txtUCardNo", "UC-77", nullptr, 0,
         "U.Card No.: \"UC-77\" is not a number. Type the card number in digits, for example 1024."},
        {"txtUCardNo", "12AB", nullptr, 0, "U.Card No.: \"12AB\" is not a number."},
        {"txtUCardNo", "12 34", nullptr, 0, "U.Card No.: \"12 34\" is not a number."},
        {"txtUCardNo", " 0012345 ", "ON3", 12345, nullptr},
        {"txtUCardNo", "1,234", "ON3", 1234, nullptr},
        {"txtUCardNo", "", "ON3", 0, nullptr},
    };
    exec(CompanyDb, "UPDATE Options SET ON30=1");  // the draw layout: the instalment box shows
    refreshCompanyOptions();
    AccountRecord r = record("Lender", "CUSTOMERS");
    r.opBal = Amount::fromPaise(90000);
    r.creditLimit = 50;
    const qint64 id = saveAccount(r, {}, {}).id;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " '" + c.text + "'");
        // Every case starts from the same figures, none of them 0, so that a refused text stored
        // as 0 would show.
        exec(CompanyDb, "UPDATE Account SET OpBal=900, OpBal1=900, DC='D', CreditLimit=50, ON3=7, ON10=40 WHERE AccountID=?",
             {id});
        frmAccounts w;
        activate(&w);
        w.fillStored(*storedAccountById(id), QString());
        auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        // setText() goes past the key handling, so the text reaches the save just as the case
        // gives it.
        box->setText(QString::fromUtf8(c.text));
        msg->clear();
        w.cmdAdd->click();
        const QVariantMap row =
            firstRow(CompanyDb, "SELECT OpBal, OpBal1, CreditLimit, ON3, ON10 FROM Account WHERE AccountID=?", {id});
        if (c.column) {
            EXPECT_EQ(msg->lastText(), "Account has been Updated.");
            EXPECT_DOUBLE_EQ(row[QString::fromLatin1(c.column)].toDouble(), c.stored);
            continue;
        }
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_TRUE(msg->lastText().startsWith(QString::fromUtf8(c.refusal))) << msg->lastText().toStdString();
        EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(w.cmdAdd->text(), "Updat&e");  // the entry stays open
        EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(focused(), box);
        // Focus and selection let the user type over the refused text at once.
        EXPECT_EQ(box->selectedText(), box->text());
        EXPECT_DOUBLE_EQ(row["OpBal"].toDouble(), 900);
        EXPECT_DOUBLE_EQ(row["OpBal1"].toDouble(), 900);
        EXPECT_DOUBLE_EQ(row["CreditLimit"].toDouble(), 50);
        EXPECT_DOUBLE_EQ(row["ON3"].toDouble(), 7);
        EXPECT_DOUBLE_EQ(row["ON10"].toDouble(), 40);
    }
}

// A negative opening balance is refused whichever side is chosen, as every amount box refuses a
// negative where only 0 and more make sense: the side gives the sign. Nothing is stored.
TEST_F(AccountWindowTest, NegativeOpeningBalanceIsRefused) {
    for (const char* side : {"Dr.", "Cr."}) {
        SCOPED_TRACE(side);
        frmAccounts w;
        activate(&w);
        w.txtAccountName->setText("Minus Five");
        chooseGroup(w, "CUSTOMERS");
        w.txtOPBal->setFocus();
        w.txtOPBal->clear();
        type("-5");
        w.cboDC->setCurrentIndex(w.cboDC->findText(QString::fromLatin1(side)));
        msg->clear();
        w.cmdAdd->click();
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_EQ(msg->lastText(), "Op. Bal.: \"-5\" is negative. Type an amount of 0 or more.");
        EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(focused(), w.txtOPBal);
        EXPECT_EQ(w.txtOPBal->text(), "-5");
        EXPECT_EQ(w.txtOPBal->selectedText(), "-5");
        EXPECT_EQ(w.cmdAdd->text(), "&Save");
        // Reading the table shows that the entry was not stored with the sign dropped or turned.
        EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountName='Minus Five'"), 0);
    }
}

// Enter in the opening balance box reads it as the save does: a negative, a text that is no
// amount or a part of a paisa is refused there with its reason, the text kept and selected for
// typing over, and the focus stays; an amount of 0 or more goes on to the side box.
TEST_F(AccountWindowTest, OpeningBalanceIsReadAtEnter) {
    struct Case {
        const char* typed;
        const char* refusal;  // nullptr: taken
    } const cases[] = {
        {"-500", "Op. Bal.: \"-500\" is negative. Type an amount of 0 or more."},
        {"-0.50", "Op. Bal.: \"-0.50\" is negative."},
        {"1,5", "Op. Bal.: \"1,5\" is not an amount."},
        {"1,005.005", "Op. Bal.: \"1,005.005\" has more than two decimals."},
        {"1,50,000.50", nullptr},
        {"0", nullptr},
        {"", nullptr},
    };
    frmAccounts w;
    activate(&w);
    w.txtAccountName->setText("Opening Typist");
    // All cases use one window, so a refusal must leave the box fit for the next entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w.txtOPBal->setFocus();
        w.txtOPBal->clear();
        type(QString::fromLatin1(c.typed));
        // Shows that the keys arrive unfiltered: the refusal comes from reading the box at Enter
        // and not from keys dropped on typing.
        ASSERT_EQ(w.txtOPBal->text(), QString::fromLatin1(c.typed));
        msg->clear();
        enter();
        if (!c.refusal) {
            EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
            EXPECT_TRUE(focusIn(w.cboDC));
            continue;
        }
        ASSERT_EQ(msg->records().size(), 1u);
        EXPECT_TRUE(msg->lastText().startsWith(QString::fromLatin1(c.refusal))) << msg->lastText().toStdString();
        EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(focused(), w.txtOPBal);
        EXPECT_EQ(w.txtOPBal->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(w.txtOPBal->selectedText(), QString::fromLatin1(c.typed));
    }
    // Enter only reads the box; none of the rounds may have stored the account.
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountName='Opening Typist'"), 0);
}

// A draw line's amount follows the same rule, a negative monthly amount refused.
TEST_F(AccountWindowTest, DrawAmountReadAsShownOrRefused) {
    frmAccounts w;
    activate(&w);
    w.cmdRef_Click();
    w.txtDrawNo1->setText("7");
    w.txtDrawName1->setText("Seven");
    w.txtDrawAmt1->setText("1,5");
    w.GetAddItems();
    EXPECT_TRUE(msg->lastText().startsWith("Amount: \"1,5\" is not an amount.")) << msg->lastText().toStdString();
    EXPECT_EQ(w.lv1Rows->rowCount(), 0);
    w.txtDrawAmt1->setText("-1,000");
    msg->clear();
    w.GetAddItems();
    EXPECT_EQ(msg->texts(), QStringList{"Amount: \"-1,000\" is negative. Type an amount of 0 or more."});
    // The refused line is not added and the other boxes keep their text, which is why the next
    // call needs only a new amount.
    EXPECT_EQ(w.lv1Rows->rowCount(), 0);
    EXPECT_EQ(focused(), w.txtDrawAmt1);
    EXPECT_EQ(w.txtDrawAmt1->selectedText(), "-1,000");
    w.txtDrawAmt1->setText("1,50,000");
    w.GetAddItems();
    ASSERT_EQ(w.lv1Rows->rowCount(), 1);
    EXPECT_EQ(w.lv1Rows->cellText(0, 3), "150000");
}

}  // namespace

// An account being typed is not lost by Esc: the question first, No keeps it. A window whose
// account was just saved, or that holds only what its callers proposed (the group), closes at once.
// A stored account moved to another group, or its side turned, and nothing else typed: Esc asks
// before the change is lost, as for any other box; with nothing changed it closes at once.
TEST_F(AccountWindowTest, EscAfterAGroupOrSideChangedAsksFirst) {
    const qint64 id = newAccount("Group Mover");  // CUSTOMERS
    struct Case {
        const char* what;
        std::function<void(frmAccounts&)> edit;
        bool asks;
    } const cases[] = {
        {"nothing changed", [](frmAccounts&) {}, false},
        {"moved to another group", [](frmAccounts& w) { chooseGroup(w, "Sundry Creditors"); }, true},
        {"the side turned",
         [](frmAccounts& w) {
             w.cboDC->setFocus();
             QApplication::processEvents();
             QTest::keyClick(w.cboDC, Qt::Key_Down);
             QApplication::processEvents();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmAccounts w;
        activate(&w);
        w.fillStored(*storedAccountById(id), QString());
        c.edit(w);
        // Esc is pressed in the name box in each case, so the cases differ just in what was
        // edited.
        w.txtAccountName->setFocus();
        msg->clear();
        // With No the window stays, so being visible afterwards tells that the question was asked
        // and obeyed. In the case without a change nothing asks, and the window closes.
        msg->answer(MsgResult::No);
        QTest::keyClick(focused(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(msg->texts(), c.asks ? QStringList{"Do You Want to Cancel Entry?"} : QStringList{});
        EXPECT_EQ(w.isVisible(), c.asks);
    }
    EXPECT_EQ(value("SELECT AccountsGroupName FROM Account WHERE AccountID=?", {id}).toString(), "CUSTOMERS");

    // A group a calling window presets for a new account is none of the user's edits.
    for (const GroupPreset how : {GroupPreset::Choose, GroupPreset::TypeOnly}) {
        ASSERT_TRUE(ShowAccountForCaller(QString(), "Sundry Creditors", how));
        // A guarded pointer: closing may delete this window, and the pointer then turns null
        // instead of dangling.
        QPointer<frmAccounts> w = qobject_cast<frmAccounts*>(findWindow("frmAccounts"));
        ASSERT_NE(w, nullptr);
        activate(w);
        EXPECT_EQ(w->cboAccountsGroupName->currentText(), "Sundry Creditors");
        w->txtAccountName->setFocus();
        msg->clear();
        QTest::keyClick(focused(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
        // A delete asked for on closing is carried out now, so that the check below sees the final
        // state, deleted or just hidden.
        flushDeletes();
        EXPECT_TRUE(w.isNull() || !w->isVisible());
        // Deletes the window if closing did not; deleting a null pointer does nothing.
        delete w.data();
    }
}

TEST_F(AccountWindowTest, EscWithAnUnsavedAccountAsksFirst) {
    frmAccounts w;
    activate(&w);
    w.cboAccountsGroupName->setCurrentIndex(w.cboAccountsGroupName->findText("CUSTOMERS"));
    // The mobile number, without an account name, is enough to make Esc ask.
    w.txtMobile->setText("98765");
    w.txtAccountName->setFocus();
    msg->clear();
    msg->answer(MsgResult::No);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtMobile->text(), "98765");

    w.txtAccountName->setText("Gopal Rao");
    msg->clear();
    w.cmdAdd->click();
    EXPECT_EQ(msg->texts(), QStringList{"New Account has been Added."});
    msg->clear();
    w.txtAccountName->setFocus();
    QTest::keyClick(focused(), Qt::Key_Escape);
    QApplication::processEvents();
    // The save emptied the window, so there is nothing left to lose and no question is asked.
    EXPECT_TRUE(msg->records().empty());
    EXPECT_FALSE(w.isVisible());
}

// Esc with one of the window's panels open (the draw numbers, the attachments, the agent) closes
// that panel as its own close button does, asks nothing and keeps the account being typed; the
// entry goes on at the box after the panel. The next Esc is the window's: it asks first.
TEST_F(AccountWindowTest, EscClosesAnOpenPanelBeforeTheWindow) {
    // ON30 brings the draw number box and OT64 the agent step; without them two of the three
    // panels could not be opened in the way used here.
    exec(CompanyDb, "UPDATE Options SET ON30=1, OT64='Y'");
    refreshCompanyOptions();
    newAccount("Agent One", "Broker");
    struct Case {
        const char* panel;
        std::function<QWidget*(frmAccounts&)> open;  // the panel, open
        std::function<QWidget*(frmAccounts&)> next;  // where the focus goes on
    } const cases[] = {
        {"draw numbers",
         [](frmAccounts& w) {
             QTest::mouseClick(w.txtDrawNo, Qt::LeftButton);
             type("12");
             return static_cast<QWidget*>(w.fraRef);
         },
         [](frmAccounts& w) { return static_cast<QWidget*>(w.txtInstallmentAmt); }},
        {"attachments",
         [](frmAccounts& w) {
             QTest::mouseClick(w.cmdAttach, Qt::LeftButton);
             w.Grid2->setFocus();
             return static_cast<QWidget*>(w.fraAttachements);
         },
         [](frmAccounts& w) { return static_cast<QWidget*>(w.cmdAttach); }},
        {"agent",
         [](frmAccounts& w) {
             w.cboAccountsGroupName->setFocus();
             QApplication::processEvents();
             w.cboAccountsGroupName->hidePopup();
             w.cboAccountsGroupName->setEditText("Sundry Debtors");
             // The agent panel comes up when Enter leaves the group box with a party's group in
             // it.
             enter();
             return static_cast<QWidget*>(w.fraBroker);
         },
         [](frmAccounts& w) { return static_cast<QWidget*>(w.txtOPBal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        frmAccounts w;
        activate(&w);
        // The name gives the window something to lose, so the second Esc has a reason to ask.
        w.txtAccountName->setText("Panel Walker");
        QWidget* panel = c.open(w);
        QApplication::processEvents();
        // Checked first, since a panel that never opened would also count as closed below.
        ASSERT_TRUE(panel->isVisible());
        msg->clear();
        QTest::keyClick(focused(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
        EXPECT_FALSE(panel->isVisible());
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.txtAccountName->text(), "Panel Walker");
        EXPECT_TRUE(focusIn(c.next(w)));

        msg->answer(MsgResult::No);
        QTest::keyClick(focused(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
        EXPECT_TRUE(w.isVisible());
    }
}

// Without the draw layout the instalment box is hidden and holds what is stored: an account
// stored with a negative instalment (an older save) is saved again as it is, not refused at a box
// the user cannot see.
TEST_F(AccountWindowTest, AHiddenInstalmentBoxIsNotRefused) {
    const qint64 id = newAccount("Old Member");
    // Put in by statement, because the window refuses a negative amount in its visible boxes.
    exec(CompanyDb, "UPDATE Account SET ON10=-250 WHERE AccountID=?", {id});
    frmAccounts w;
    activate(&w);
    ASSERT_FALSE(w.txtInstallmentAmt->isVisibleTo(&w));
    w.fillStored(*storedAccountById(id), QString());
    w.txtMobile->setText("9800000002");
    w.cmdAdd->click();
    EXPECT_EQ(msg->texts(), QStringList{"Account has been Updated."});
    // Stored as before, sign included: a hidden box is neither refused nor reset to 0.
    EXPECT_DOUBLE_EQ(value("SELECT ON10 FROM Account WHERE AccountID=?", {id}).toDouble(), -250);
}

// The attachment grid's columns fit its width: the action columns ("See", "Go", "Del") show
// whole, without a scroll along the grid.
TEST_F(AccountWindowTest, AttachmentColumnsShowWhole) {
    frmAccounts w;
    activate(&w);
    QTest::mouseClick(w.cmdAttach, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(w.Grid2->isVisible());
    // The width inside the grid's frame and headers, which is the room the columns really have.
    const int room = w.Grid2->viewport()->width();
    for (int c = 1; c < w.Grid2->columnCount(); ++c) {
        SCOPED_TRACE(w.Grid2->horizontalHeaderItem(c)->text().toStdString());
        const int left = w.Grid2->columnViewportPosition(c);
        EXPECT_GE(left, 0);
        // Position and width together give the right edge, which has to lie within the view.
        EXPECT_LE(left + w.Grid2->columnWidth(c), room);
        // A lower limit, so that the columns cannot pass by being squeezed to nothing.
        EXPECT_GE(w.Grid2->columnWidth(c), 30);
    }
    // A maximum of 0 means the scroll bar has no range, so no part of the grid lies outside the
    // view sideways.
    EXPECT_EQ(w.Grid2->horizontalScrollBar()->maximum(), 0);
}
