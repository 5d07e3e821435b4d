// The View right opens the windows its rights row governs: a clerk without it meets the one
// refusal that names the missing right, by every road to the window (its menu item, its key, its
// side-bar label, a register's or a book's reopening, another window's F1 and F3), and no window
// opens; with View and without Add or Modify the window opens to read, and its saves are refused.
#include "MainWindowSession.h"

#include "app/Rights.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"
#include "app/WindowHost.h"
#include "books/frmDayBook.h"
#include "entries/PaymentRegister.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "entries/frmPaymentRegister.h"
#include "entries/frmQuickPayment.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

class ViewRightsTest : public MainWindowSession {
protected:
    void SetUp() override {
        MainWindowSession::SetUp();
        cash = account("Cash");
        interest = account("Interest Received");
        journal = post("Journal", cash, interest, 1000);
        receipt = post("Receipt", cash, interest, 250);
    }
    qint64 account(const char* name) {
        return scalar(db(), "SELECT AccountID FROM Account WHERE AccountName = ?", {QString::fromUtf8(name)}).toLongLong();
    }
    qint64 post(const QString& kind, qint64 debit, qint64 credit, int amount) {
        VoucherHead h;
        h.transactionType = kind;
        h.vchNo = 1;
        h.entryDate = kDay;
        const auto name = [this](qint64 id) {
            return scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {id}).toString();
        };
        return VoucherPosting::save(h, {VoucherLine{debit, name(debit), true, Amount::fromStored(amount), {}},
                                        VoucherLine{credit, name(credit), false, Amount::fromStored(amount), {}}});
    }
    // A clerk of his own position with the Entries and Reports menus, and of the nine rows only the
    // rights given ("Receipt" Add and View, say), logged in in place of the administrator.
    void loginClerk(const QVector<std::pair<RightsArea, Right>>& granted) {
        LoginWithOnly(granted, {"Entries Menu", "Reports Menu"});
        w->LoggedIn();
        ASSERT_TRUE(showActive(w.get()));
        msg->clear();
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(w.get(), Qt::Key(k), modifiers);
        QApplication::processEvents();
    }
    void menu(const char* item) {
        QAction* a = w->item(QString::fromUtf8(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        QApplication::processEvents();
    }
    void sideBar(int label) {
        QTest::mouseClick(w->lblShortcut[label], Qt::LeftButton);
        QApplication::processEvents();
    }
    // Double-click on the voucher's line in the day book of the day, opened with Ctrl+D.
    void reopenFromDayBook(qint64 voucherId) {
        key(Qt::Key_D, Qt::ControlModifier);
        auto* book = openWindow<frmDayBook>("frmDayBook");
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(setPickerDate(book->dtpFromDate, kDay));
        ASSERT_TRUE(setPickerDate(book->dtpToDate, kDay));
        book->cmdOK->click();
        for (int r = 0; r < book->Lvw1Rows->rowCount(); ++r)
            if (book->Lvw1Rows->cellInteger(r, 0) == voucherId) {
                book->Lvw1->setCurrentIndex(book->Lvw1Rows->index(r, 1));
                book->Lvw1_DblClick();
                QApplication::processEvents();
                return;
            }
        FAIL() << "voucher " << voucherId << " is not in the day book";
    }
    // Double-click on the voucher in the register of that menu item.
    void reopenFromRegister(const char* item, qint64 voucherId) {
        menu(item);
        auto* reg = openWindow<frmPaymentRegister>("frmPaymentRegister");
        ASSERT_NE(reg, nullptr);
        ASSERT_TRUE(setPickerDate(reg->dtpFromDate, kDay));
        ASSERT_TRUE(setPickerDate(reg->dtpToDate, kDay));
        reg->cmdok_Click();
        for (int r = 0; r < reg->lvw1Rows->rowCount(); ++r)
            if (reg->lvw1Rows->cellText(r, RgVoucherID).toLongLong() == voucherId) {
                reg->lvw1_DblClick(r);
                QApplication::processEvents();
                return;
            }
        FAIL() << "voucher " << voucherId << " is not in the register";
    }
    QStringList windowNames() const {
        QStringList out;
        for (QWidget* win : openWindows())
            out << win->objectName();
        return out;
    }

    const QDate kDay{2024, 4, 10};
    qint64 cash = 0, interest = 0, journal = 0, receipt = 0;
};

// A clerk with only Receipts Add and View, and the Entries and Reports menus: every road to a
// window of another row meets the refusal naming the right and the row, and opens nothing of it;
// the receipt windows open.
TEST_F(ViewRightsTest, WithoutViewNoRoadOpensTheWindow) {
    loginClerk({{RightsArea::Receipt, Right::Add}, {RightsArea::Receipt, Right::View}});
    struct Road {
        const char* what;
        std::function<void()> take;
        RightsArea row;
        const char* window;  // the window that must not open
    };
    const Road roads[] = {
        {"F7", [this] { key(Qt::Key_F7); }, RightsArea::Journal, "frmPayment"},
        {"Contra in the menu", [this] { menu("mnuContra"); }, RightsArea::Journal, "frmPayment"},
        {"Payment in the menu", [this] { menu("mnuPayment"); }, RightsArea::Payment, "frmPayment"},
        {"F5", [this] { key(Qt::Key_F5); }, RightsArea::Payment, "frmQuickPayment"},
        {"the side bar's quick payment", [this] { sideBar(5); }, RightsArea::Payment, "frmQuickPayment"},
        {"Ctrl+N", [this] { key(Qt::Key_N, Qt::ControlModifier); }, RightsArea::Bank, "frmBankEntry"},
        {"the side bar's bank entry", [this] { sideBar(8); }, RightsArea::Bank, "frmBankEntry"},
        {"Loan Entry in the menu", [this] { menu("mnuLoanEntry"); }, RightsArea::Payment, "frmLoanEntry"},
        {"Fixed Plan in the menu", [this] { menu("mnuFixedPlan"); }, RightsArea::CaseEntry, "frmFixedPlan"},
        {"New Case in the menu (the case book)", [this] { menu("mnuNewCase"); }, RightsArea::CaseEntry,
         "frmCaseRegister"},
        {"the side bar's case register", [this] { sideBar(4); }, RightsArea::CaseEntry, "frmCaseRegister"},
        {"Ctrl+O (the old case book)", [this] { key(Qt::Key_O, Qt::ControlModifier); }, RightsArea::CaseEntry,
         "frmOldCaseRegister"},
        {"a journal reopened from the day book", [this] { reopenFromDayBook(journal); }, RightsArea::Journal,
         "frmPayment"},
        {"a journal reopened from its register", [this] { reopenFromRegister("mnuJournalRegister", journal); },
         RightsArea::Journal, "frmPayment"},
        {"F3 in the quick receipt's party box",
         [this] {
             key(Qt::Key_F6);
             auto* quick = openWindow<frmQuickPayment>("frmQuickPayment");
             ASSERT_NE(quick, nullptr);
             msg->clear();
             quick->txtAccountName->setFocus();
             pressKey(quick->txtAccountName, Qt::Key_F3);
         },
         RightsArea::Accounts, "frmAccounts"},
        {"F1 on the quick receipt's party",
         [this] {
             key(Qt::Key_F6);
             auto* quick = openWindow<frmQuickPayment>("frmQuickPayment");
             ASSERT_NE(quick, nullptr);
             quick->txtAccountName->setText("Interest Received");
             msg->clear();
             quick->txtAccountName->setFocus();
             pressKey(quick->txtAccountName, Qt::Key_F1);
         },
         RightsArea::Accounts, "frmAccounts"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        msg->clear();
        road.take();
        EXPECT_EQ(msg->texts(), QStringList{noRightText(road.row, Right::View)});
        EXPECT_FALSE(windowNames().contains(QString::fromUtf8(road.window))) << windowNames().join(", ").toStdString();
        closeAll();
    }

    // The receipts open: the quick receipt by its key, the voucher window as a receipt by the menu
    // and by a register's reopening.
    msg->clear();
    key(Qt::Key_F6);
    EXPECT_TRUE(windowNames().contains("frmQuickPayment"));
    closeAll();
    menu("mnuReceipt");
    auto* voucher = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->lblHeader->text(), "RECEIPT");
    closeAll();
    reopenFromRegister("mnuReceiptRegister", receipt);
    voucher = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->txtVoucherID->text().toLongLong(), receipt);
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
}

// With View alone the journal opens, by its key and by the reopening of a stored journal, to read:
// a new journal is refused Add and the reopened one Modify, and nothing is written.
TEST_F(ViewRightsTest, WithViewAloneTheWindowOpensToRead) {
    loginClerk({{RightsArea::Journal, Right::View}});
    const qint64 lines = scalar(db(), "SELECT COUNT(*) FROM Ledger").toLongLong();
    key(Qt::Key_F7);
    auto* voucher = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(voucher, nullptr);
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
    for (const auto& [dc, name] : {std::pair{"D", "Cash"}, std::pair{"C", "Interest Received"}}) {
        voucher->cboDC->setCurrentIndex(voucher->cboDC->findText(dc));
        voucher->cboAccountName->setEditText(name);
        voucher->txtAmount->setText("40");
        QTest::keyClick(voucher->cboShortNarration, Qt::Key_Return);
    }
    voucher->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Journal, Right::Add)});
    closeAll();

    msg->clear();
    reopenFromDayBook(journal);
    voucher = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->txtVoucherID->text().toLongLong(), journal);
    EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
    voucher->cmdSave->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Journal, Right::Modify)});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger").toLongLong(), lines);
}

}  // namespace
}  // namespace hv::test
