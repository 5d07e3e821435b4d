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
#include "messaging/SmsGatewayPanel.h"
#include "messaging/frmSMSTemplate.h"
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
    void loginClerk(const QVector<std::pair<RightsArea, Right>>& granted,
                    const QStringList& menus = {"Entries Menu", "Reports Menu"}) {
        LoginWithOnly(granted, menus);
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
    // The menu items whose windows a box of "Activate these menus" governs, with the tool as the
    // refusal names it and the window that must not open without the box.
    struct BoxTool {
        const char* item;
        const char* tool;
        const char* window;
        MenuBox box;
    };
    static constexpr BoxTool kBoxTools[] = {
        {"mnuResetFinancialYear", "Reset Financial Year", "frmResetFinancialYear", MenuBox::Utilities},
        {"mnuVoucherNumbering", "Voucher Numbering", "frmVoucherNumbering", MenuBox::Utilities},
        {"mnuOptions", "Options", "frmOptions", MenuBox::Utilities},
        {"mnuAdditionalFields", "Additional Fields", "frmAdditional", MenuBox::Utilities},
        {"mnuReportBuilderTool", "Report Builder Tool", "frmDesign", MenuBox::Utilities},
        {"mnuTraceAmountInLedger", "Trace Amount in Ledger", "frmTraceAmountInLedger", MenuBox::Reports},
    };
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

// A clerk of receipts only, without the Utilities box: the Utilities menu is hidden, its items are
// off (and so their keys) and Alt+U opens nothing; what each item runs, by whatever road, refuses
// him naming the Utilities, and the year's dates stay. The administrator, and a clerk given the
// box, open them.
TEST_F(ViewRightsTest, WithoutTheUtilitiesBoxNoRoadOpensItsWindows) {
    const std::pair<const char*, const char*> tools[] = {
        {"mnuResetFinancialYear", "Reset Financial Year"}, {"mnuVoucherNumbering", "Voucher Numbering"},
        {"mnuOptions", "Options"},                         {"mnuAdditionalFields", "Additional Fields"},
        {"mnuReportBuilderTool", "Report Builder Tool"},
    };
    const QString windows[] = {"frmResetFinancialYear", "frmVoucherNumbering", "frmOptions", "frmAdditional",
                               "frmDesign"};
    const QVariantMap year = firstRow(db(), "SELECT StartDate, EndDate FROM FinancialYear");
    // The administrator's Alt+U opens the menu.
    ASSERT_TRUE(showActive(w.get()));
    key(Qt::Key_U, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_EQ(popup, w->mnuUtilities);
    if (popup)
        popup->close();

    loginClerk({{RightsArea::Receipt, Right::Add}, {RightsArea::Receipt, Right::View}}, {"Entries Menu"});
    EXPECT_FALSE(w->mnuUtilities->menuAction()->isVisible());
    key(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (int i = 0; i < int(std::size(tools)); ++i) {
        const auto& [item, tool] = tools[i];
        SCOPED_TRACE(item);
        EXPECT_FALSE(w->item(QString::fromUtf8(item))->isEnabled());
        msg->clear();
        EXPECT_TRUE(MDIForm1::runOpener(QString::fromUtf8(item)));
        EXPECT_EQ(msg->texts(), QStringList{noMenuBoxRightText(MenuBox::Utilities, QString::fromUtf8(tool))});
        EXPECT_FALSE(windowNames().contains(windows[i])) << windowNames().join(", ").toStdString();
        closeAll();
    }
    EXPECT_EQ(firstRow(db(), "SELECT StartDate, EndDate FROM FinancialYear"), year);

    loginClerk({{RightsArea::Receipt, Right::Add}, {RightsArea::Receipt, Right::View}},
               {"Entries Menu", "Utilities Menu"});
    EXPECT_TRUE(w->mnuUtilities->menuAction()->isVisible());
    for (int i = 0; i < int(std::size(tools)); ++i) {
        SCOPED_TRACE(tools[i].first);
        menu(tools[i].first);
        EXPECT_TRUE(windowNames().contains(windows[i])) << windowNames().join(", ").toStdString();
        EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
        closeAll();
    }
}

// The reconciliation asks the View of Bank Entry, the opening balance editor that of Accounts
// Master, and the trace of an amount (every account's lines, as the books show them) the Reports
// box: a clerk with the Masters and Utilities menus but none of those meets the refusal naming the
// right at each item; given them, each opens.
TEST_F(ViewRightsTest, TheReconciliationTheOpeningEditorAndTheTraceAskTheirRights) {
    struct Road {
        const char* item;
        const char* window;
        QString refusal;
    };
    const Road roads[] = {
        {"mnuBankReconciliation", "frmBankReconciliation", noRightText(RightsArea::Bank, Right::View)},
        {"mnuOpeningBalances", "frmOpeningBalances", noRightText(RightsArea::Accounts, Right::View)},
        {"mnuTraceAmountInLedger", "frmTraceAmountInLedger",
         noMenuBoxRightText(MenuBox::Reports, QStringLiteral("Trace Amount in Ledger"))},
    };
    loginClerk({{RightsArea::Receipt, Right::View}}, {"Entries Menu", "Masters Menu", "Utilities Menu"});
    for (const Road& road : roads) {
        SCOPED_TRACE(road.item);
        msg->clear();
        menu(road.item);
        EXPECT_EQ(msg->texts(), QStringList{road.refusal});
        EXPECT_FALSE(windowNames().contains(QString::fromUtf8(road.window))) << windowNames().join(", ").toStdString();
        closeAll();
    }
    loginClerk({{RightsArea::Bank, Right::View}, {RightsArea::Accounts, Right::View}},
               {"Masters Menu", "Utilities Menu", "Reports Menu"});
    for (const Road& road : roads) {
        SCOPED_TRACE(road.item);
        menu(road.item);
        EXPECT_TRUE(windowNames().contains(QString::fromUtf8(road.window))) << windowNames().join(", ").toStdString();
        EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
        closeAll();
    }
}

// A position holding the older "Display Menu" row beside the Reports box's "Reports Menu", in each
// of the four pairs of N and Y: the row applied last, the Reports box, decides whether the Display
// menu shows, and the trace of an amount opens exactly when it shows.
TEST_F(ViewRightsTest, OfTheDisplayAndReportsRowsTheLastDecidesTheMenuAndTheTrace) {
    for (const char* display : {"N", "Y"})
        for (const bool reports : {false, true}) {
            SCOPED_TRACE(std::string("Display Menu ") + display + ", Reports Menu " + (reports ? "Y" : "N"));
            LoginWithOnly({{RightsArea::Receipt, Right::View}},
                          reports ? QStringList{"Utilities Menu", "Reports Menu"} : QStringList{"Utilities Menu"});
            const QString position = login().CurrentUserPosition;
            exec(db(), "DELETE FROM UserProfile WHERE Entry = 'Display Menu' AND upper(Position1) = upper(?)", {position});
            exec(db(),
                 "INSERT INTO UserProfile (PositionID, Position1, Entry, Add1, Modify1, Delete1, View1, Print1) SELECT "
                 "PositionID, Position1, 'Display Menu', ?, ?, ?, ?, ? FROM UserProfile WHERE upper(Position1) = "
                 "upper(?) LIMIT 1",
                 {display, display, display, display, display, position});
            // The login reads the rows as they now stand.
            ASSERT_TRUE(Login(QString::fromUtf8(kClerk), "clerk1"));
            w->LoggedIn();
            ASSERT_TRUE(showActive(w.get()));
            const bool shown = w->item("mnuDisplay")->isVisible();
            EXPECT_EQ(shown, reports);
            msg->clear();
            menu("mnuTraceAmountInLedger");
            EXPECT_EQ(windowNames().contains("frmTraceAmountInLedger"), shown) << windowNames().join(", ").toStdString();
            EXPECT_EQ(msg->texts(), shown ? QStringList{}
                                          : QStringList{noMenuBoxRightText(MenuBox::Reports,
                                                                           QStringLiteral("Trace Amount in Ledger"))});
            closeAll();
        }
}

// A clerk renamed, or removed, by the owner in another copy of the program on the same books while
// his session is open keeps what his login gave him and gains nothing: the menus applied again (the
// SMS gateway saved in Help -> SMS Templates, which every user may open) hide what his login hid,
// every window a menu box governs refuses him, and the year keeps its dates; his entry rights
// stand as the login read them (the quick receipt opens, the journal does not).
TEST_F(ViewRightsTest, AClerkRenamedOrRemovedElsewhereGainsNothingHisLoginRefused) {
    const struct {
        const char* what;
        QStringList ownersChange;  // statements of the owner's copy, on the clerk's key
    } cases[] = {
        {"renamed",
         {"UPDATE Users SET UserName = 'CLERK R', UserFullName = 'CLERK R', UserPosition = 'CLERK R' WHERE UserID = ?",
          "UPDATE UserProfile SET Position1 = 'CLERK R' WHERE PositionID = ?"}},
        {"removed", {"DELETE FROM UserProfile WHERE PositionID = ?", "DELETE FROM Users WHERE UserID = ?"}},
    };
    const QVariantMap year = firstRow(db(), "SELECT StartDate, EndDate FROM FinancialYear");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(db(), "DELETE FROM Users WHERE UserName LIKE 'CLERK%'");
        exec(db(), "DELETE FROM UserProfile WHERE Position1 LIKE 'CLERK%'");
        loginClerk({{RightsArea::Receipt, Right::Add}, {RightsArea::Receipt, Right::View}}, {"Entries Menu"});
        const qint64 clerk = login().CurrentUserID;
        {
            QSqlDatabase owner = Db::open("OwnersCopy", login().CompanyFolder + "/Brevant12.db");
            for (const QString& sql : c.ownersChange)
                exec(owner, sql, {clerk});
        }
        Db::close("OwnersCopy");
        ASSERT_EQ(scalar(db(), "SELECT count(*) FROM UserProfile WHERE upper(Position1) = 'CLERK'").toInt(), 0);

        menu("mnusmstemplate");
        auto* sms = openWindow<frmSMSTemplate>("frmSMSTemplate");
        ASSERT_NE(sms, nullptr);
        sms->cmdSMSAPI->click();
        sms->fraSMSAPI->txtSMSAPI->setText("http://127.0.0.1/send?to=");
        sms->fraSMSAPI->cmdOK1->click();
        EXPECT_EQ(msg->texts(), QStringList{"SMS API Sucessfully Integrated"});
        closeAll();

        for (const char* hidden : {"mnuAdministration", "mnuDisplay", "mnuUtilities", "mnuremive", "mnuTrail"})
            EXPECT_FALSE(w->item(QString::fromUtf8(hidden))->isVisible()) << hidden;
        EXPECT_TRUE(w->item("mnuTransaction")->isVisible());
        for (const BoxTool& t : kBoxTools) {
            SCOPED_TRACE(t.item);
            msg->clear();
            EXPECT_TRUE(MDIForm1::runOpener(QString::fromUtf8(t.item)));
            EXPECT_EQ(msg->texts(), QStringList{noMenuBoxRightText(t.box, QString::fromUtf8(t.tool))});
            EXPECT_FALSE(windowNames().contains(QString::fromUtf8(t.window))) << windowNames().join(", ").toStdString();
            closeAll();
        }
        EXPECT_EQ(firstRow(db(), "SELECT StartDate, EndDate FROM FinancialYear"), year);

        // The entry rights the login read.
        msg->clear();
        key(Qt::Key_F7);
        EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Journal, Right::View)});
        EXPECT_FALSE(windowNames().contains("frmPayment"));
        msg->clear();
        key(Qt::Key_F6);
        EXPECT_TRUE(windowNames().contains("frmQuickPayment")) << windowNames().join(", ").toStdString();
        EXPECT_TRUE(msg->texts().isEmpty()) << msg->texts().join("|").toStdString();
        closeAll();
    }
}

}  // namespace
}  // namespace hv::test
