// The rights of the voucher window and the quick entry window: a user without a right of the row
// governing the kind is refused once by every path (button, key, reopen, F1/F3) and nothing is
// written, deleted or printed; the rights of other rows stay usable.
#include "QuickWindowTestUtil.h"

#include "app/LoginState.h"
#include "app/Rights.h"
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "entries/VoucherRights.h"
#include "entries/frmPayment.h"
#include "app/TypedListModel.h"
#include "masters/frmAccounts.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class EntryRightsTest : public QuickWindowTest {
protected:
    void SetUp() override {
        QuickWindowTest::SetUp();
        RegisterPaymentLoaders();
        RegisterQuickEntryLoaders();
    }
    void TearDown() override {
        clearVoucherLoaders();
        QuickWindowTest::TearDown();
    }

    // A voucher of the kind, written as the super user: Ravi Kumar debited, Sita Devi credited.
    static qint64 post(const QString& kind, double amount) {
        VoucherHead h;
        h.transactionType = kind;
        h.vchNo = 1;
        h.entryDate = QDate(2024, 4, 5);
        h.longNarration = QStringLiteral("as posted");
        return VoucherPosting::save(h, {VoucherLine{qwRavi, "Ravi Kumar", true, Amount::fromStored(amount), {}},
                                        VoucherLine{qwSita, "Sita Devi", false, Amount::fromStored(amount), {}}});
    }
    // Reopens a stored voucher as the books and registers do.
    static void reopen(qint64 id) {
        LoadVoucherForUpdate(QString::number(id));
        QApplication::processEvents();
    }
    static qint64 lines(qint64 id) { return count("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?", {id}); }

    // Enters one line of the voucher window and presses Enter in the narration box.
    static void addLine(frmPayment* w, const QString& dc, const QString& account, const QString& amount) {
        w->cboDC->setCurrentIndex(w->cboDC->findText(dc));
        w->cboAccountName->setEditText(account);
        w->txtAmount->setText(amount);
        QTest::keyClick(w->cboShortNarration, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Quick entry: the payment mode chosen and confirmed, then one entry saved.
    void mode(const QString& name) {
        win->cboAccountName1->setCurrentIndex(win->cboAccountName1->findText(name));
        press(win->cboAccountName1, Qt::Key_Return);
        closeDropDown(win->cboAccountName1);
    }
    void save(const QString& party, const QString& amount, const QString& vchNo) {
        win->txtVchNo->setText(vchNo);
        win->txtAccountName->setText(party);
        win->txtAmount->setText(amount);
        win->cmdSave->click();
        QApplication::processEvents();
    }
    // Two quick receipts of 10-06-2024 in cash, saved as the super user.
    void twoReceipts() {
        open("Quick Receipt");
        setPickerDate(win->dtpDate, QDate(2024, 6, 10));
        mode("Cash");
        save("Ravi Kumar", "100", "5");
        save("Sita Devi", "200", "6");
        ASSERT_EQ(win->Lv1Rows->rowCount(), 2);
    }
    QStringList texts() const { return msg->texts(); }
};

// Without Delete of "Journal / Contra": the reopened journal stays, whether Delete is clicked or
// its access key pressed; the one refusal is the only box (no question). A payment, whose row
// keeps Delete, still goes.
// Every kind the posting writer stores, with the row that governs it.
const struct StoredKind {
    const char* kind;
    RightsArea row;
} kStoredKinds[] = {
    {"Payment", RightsArea::Payment},        {"Quick Payment", RightsArea::Payment},
    {"Simple Payment", RightsArea::Payment}, {"Loan Entry", RightsArea::Payment},
    {"Winner Entry", RightsArea::Payment},   {"Receipt", RightsArea::Receipt},
    {"Quick Receipt", RightsArea::Receipt},  {"Simple Receipt", RightsArea::Receipt},
    {"Draw Receipt", RightsArea::Receipt},   {"Loan Receipt", RightsArea::Receipt},
    {"Journal", RightsArea::Journal},        {"Contra", RightsArea::Journal},
    {"New Case", RightsArea::CaseEntry},     {"Old Case", RightsArea::CaseEntry},
    {"Plan", RightsArea::CaseEntry},         {"Chq Issd", RightsArea::Bank},
    {"Chq Recd", RightsArea::Bank},          {"Deposit", RightsArea::Bank},
    {"Withdrawl", RightsArea::Bank},         {"Bank Exp.", RightsArea::Bank},
    {"Online Trf", RightsArea::Bank},        {"DD Issd", RightsArea::Bank},
};

TEST_F(EntryRightsTest, EveryStoredKindIsGovernedByItsRowForEveryAction) {
    QHash<QString, qint64> stored;
    for (const StoredKind& k : kStoredKinds) {
        EXPECT_EQ(rightsAreaOfKind(k.kind), std::optional<RightsArea>(k.row)) << k.kind;
        stored.insert(k.kind, post(k.kind, 10));
    }
    enum class Action { AddNew, ModifyStored, DeleteStored, PrintKind, PrintStored };
    const struct {
        Action action;
        Right right;
    } actions[] = {{Action::AddNew, Right::Add},          {Action::ModifyStored, Right::Modify},
                   {Action::DeleteStored, Right::Delete}, {Action::PrintKind, Right::Print},
                   {Action::PrintStored, Right::Print}};
    const auto act = [&](const StoredKind& k, Action a) {
        switch (a) {
        case Action::AddNew:
            return requireSaveRight(k.kind, 0);
        case Action::ModifyStored:
            return requireSaveRight(k.kind, stored.value(k.kind));
        case Action::DeleteStored:
            return requireVoucherRight({stored.value(k.kind)}, Right::Delete);
        case Action::PrintKind:
            return requirePrintRight({k.kind});
        case Action::PrintStored:
            return requireVoucherRight({stored.value(k.kind)}, Right::Print);
        }
        return false;
    };
    // One row refused at a time (its Add, Modify, Delete and Print): exactly the kinds it governs are refused,
    // each with the row's own refusal, and every other kind goes on.
    LoginWithout({});
    for (const RightsAreaDef& refusedRow : RightsAreas()) {
        // The clerk's rights as the login reads them from a profile refusing that row.
        login().Rights = UserRights();
        for (Right r : {Right::Add, Right::Modify, Right::Delete, Right::Print})
            login().Rights.refuse(refusedRow.row, r);
        for (const StoredKind& k : kStoredKinds)
            for (const auto& a : actions) {
                msg->clear();
                const bool governed = k.row == refusedRow.row;
                EXPECT_EQ(act(k, a.action), !governed) << k.kind << " " << refusedRow.entry << " " << int(a.right);
                if (governed)
                    EXPECT_EQ(msg->lastText(), noRightText(k.row, a.right)) << k.kind;
                else
                    EXPECT_TRUE(msg->records().empty()) << k.kind;
            }
    }
    for (const StoredKind& k : kStoredKinds)
        EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {stored.value(k.kind)}), 1) << k.kind;
}

TEST_F(EntryRightsTest, AKindNoRowGovernsIsRefusedToAllButTheSuperUser) {
    const qint64 sale = post("Sales", 10);
    LoginWithout({});
    msg->clear();
    EXPECT_FALSE(requireSaveRight("Sales", 0));
    EXPECT_EQ(msg->lastText(), noKindRightText("Sales", Right::Add));
    EXPECT_FALSE(requireSaveRight("Sales", sale));
    EXPECT_FALSE(requireVoucherRight({sale}, Right::Delete));
    EXPECT_EQ(msg->lastText(), noKindRightText("Sales", Right::Delete));
    EXPECT_FALSE(canKind("Sales", Right::Print));
    // The kinds a row governs stay open to the clerk holding every right.
    EXPECT_TRUE(requireSaveRight("Draw Receipt", 0));

    ASSERT_TRUE(Login(QString::fromUtf8(kUser), QString::fromUtf8(kPassword)));
    msg->clear();
    EXPECT_TRUE(requireSaveRight("Sales", sale));
    EXPECT_TRUE(requireVoucherRight({sale}, Right::Delete));
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(EntryRightsTest, JournalWithoutDeleteStaysByButtonAndKey) {
    const qint64 journal = post("Journal", 500);
    const qint64 payment = post("Payment", 70);
    LoginWithout({{RightsArea::Journal, Right::Delete}});
    reopen(journal);
    auto* w = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cmdSave->text(), "Updat&e");
    ASSERT_TRUE(showActive(w));

    msg->clear();
    QTest::mouseClick(w->cmDelete, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList{"You do not have the right to Delete in Journal / Contra. Ask the administrator."});
    EXPECT_EQ(lines(journal), 2);

    msg->clear();
    w->txtLongNarration->setFocus();
    QTest::keyClick(w->txtLongNarration, Qt::Key_L, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Journal, Right::Delete)});
    EXPECT_EQ(lines(journal), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {journal}), 1);
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);

    reopen(payment);
    msg->clear();
    msg->answer(MsgResult::Yes);
    QTest::mouseClick(w->cmDelete, Qt::LeftButton);
    EXPECT_EQ(texts(), QStringList({"Are You To Delete Entry", "Payment Delete Sucessfully"}));
    EXPECT_EQ(lines(payment), 0);
}

// Without Modify of "Journal / Contra" a reopened journal is not replaced, also when the window is
// switched to a kind whose Modify the user holds: the voucher replaced is still a journal.
TEST_F(EntryRightsTest, ReopenedJournalWithoutModifyIsNotReplaced) {
    const qint64 journal = post("Journal", 500);
    LoginWithout({{RightsArea::Journal, Right::Modify}});
    reopen(journal);
    auto* w = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(w, nullptr);
    w->txtLongNarration->setText("changed");

    msg->clear();
    w->cmdSave->click();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Journal, Right::Modify)});

    w->setKind("Payment");
    msg->clear();
    w->cmdSave->click();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Journal, Right::Modify)});

    const QVariantMap head = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {journal});
    EXPECT_EQ(head.value("TransactionType").toString(), "Journal");
    EXPECT_EQ(head.value("LongNarration").toString(), "as posted");
    EXPECT_EQ(lines(journal), 2);
    EXPECT_EQ(w->cmdSave->text(), "Updat&e");
}

// Without Add of "Journal / Contra" a new journal is not saved and its lines stay; the same lines
// as a payment (Add kept) are saved.
TEST_F(EntryRightsTest, NewJournalWithoutAddIsNotSaved) {
    LoginWithout({{RightsArea::Journal, Right::Add}});
    frmPayment* w = ShowPaymentWindow("Journal");
    addLine(w, "D", "Ravi Kumar", "300");
    addLine(w, "C", "Sita Devi", "300");
    ASSERT_EQ(w->Lvw1Rows->rowCount(), 2);

    msg->clear();
    w->cmdSave->click();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Journal, Right::Add)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(w->Lvw1Rows->rowCount(), 2);

    w->setKind("Payment");
    msg->clear();
    w->cmdSave->click();
    EXPECT_EQ(texts(), QStringList{"Payment Entry Saved"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Payment'"), 1);
}

// F3 in the voucher window's account box opens the account master for a new account only with Add
// of "Accounts Master".
TEST_F(EntryRightsTest, F3WithoutAccountsAddOpensNoAccountMaster) {
    LoginWithout({{RightsArea::Accounts, Right::Add}});
    frmPayment* w = ShowPaymentWindow("Journal");
    ASSERT_TRUE(showActive(w));
    msg->clear();
    w->cboAccountName->setFocus();
    QTest::keyClick(w->cboAccountName, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Accounts, Right::Add)});
    EXPECT_EQ(openWindow<frmAccounts>("frmAccounts"), nullptr);
}

// Without Delete of "Receipts" no quick receipt goes: not the ticked ones, not the row under the
// Delete key, not the reopened entry. Each try shows the refusal once and asks nothing.
TEST_F(EntryRightsTest, QuickReceiptsWithoutDeleteStayByTicksKeyAndReopenedEntry) {
    twoReceipts();
    LoginWithout({{RightsArea::Receipt, Right::Delete}});
    const QStringList refusal{noRightText(RightsArea::Receipt, Right::Delete)};

    win->Lv1Rows->setTicked(0, true);
    msg->clear();
    win->cmdDelete->click();
    EXPECT_EQ(texts(), refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);

    win->Lv1->setCurrentIndex(win->Lv1Rows->index(1, 1));
    msg->clear();
    press(win->Lv1, Qt::Key_Delete);
    EXPECT_EQ(texts(), refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);

    for (int i = 0; i < win->Lv1Rows->rowCount(); ++i)
        win->Lv1Rows->setTicked(i, false);
    doubleClickRow(0);
    ASSERT_EQ(win->cmdSave->text(), "Updat&e");
    msg->clear();
    win->cmdDelete->click();
    EXPECT_EQ(texts(), refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledger"), 4);
}

// Without Modify and Print of "Receipts" and Modify of "Accounts Master": the reopened receipt is
// not replaced, the print panel does not open, and F1 on the party opens the account master to
// read only: its Update is refused.
TEST_F(EntryRightsTest, QuickReceiptWithoutModifyPrintOrAccountsModify) {
    twoReceipts();
    LoginWithout({{RightsArea::Receipt, Right::Modify},
                  {RightsArea::Receipt, Right::Print},
                  {RightsArea::Accounts, Right::Modify}});
    doubleClickRow(0);
    ASSERT_EQ(win->cmdSave->text(), "Updat&e");
    const qint64 id = win->txtVoucherID->text().toLongLong();
    win->txtAmount->setText("900");
    msg->clear();
    win->cmdSave->click();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Receipt, Right::Modify)});
    EXPECT_DOUBLE_EQ(value("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?", {id}).toDouble(), 100);

    win->Lv1Rows->setTicked(1, true);
    msg->clear();
    win->cmdPrint->click();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Receipt, Right::Print)});
    EXPECT_FALSE(win->fraPrint->isVisible());

    msg->clear();
    press(win->txtAccountName, Qt::Key_F1);
    EXPECT_TRUE(texts().isEmpty()) << texts().join("|").toStdString();
    frmAccounts* account = openWindow<frmAccounts>("frmAccounts");
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(account->cmdAdd->text(), "Updat&e");
    const QString name = account->txtAccountName->text();
    account->txtAccountName->setText(name + " Changed");
    account->cmdAdd->click();
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Accounts, Right::Modify)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Account WHERE AccountName = ?", {name}), 1);
}

// Without Add of "Receipts" a new quick receipt is not saved; a quick payment (Add kept) is.
TEST_F(EntryRightsTest, NewQuickReceiptWithoutAddIsNotSaved) {
    LoginWithout({{RightsArea::Receipt, Right::Add}});
    open("Quick Receipt");
    setPickerDate(win->dtpDate, QDate(2024, 6, 10));
    mode("Cash");
    msg->clear();
    save("Ravi Kumar", "100", "5");
    EXPECT_EQ(texts(), QStringList{noRightText(RightsArea::Receipt, Right::Add)});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher"), 0);
    EXPECT_EQ(win->txtAccountName->text(), "Ravi Kumar");

    ShowQuickEntry("Quick Payment");
    msg->clear();
    save("Ravi Kumar", "100", "5");
    EXPECT_EQ(texts(), QStringList{"Quick Payment Saved Sucessfully"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Payment'"), 1);
}

}  // namespace
