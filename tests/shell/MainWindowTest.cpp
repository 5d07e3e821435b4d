// The main window: menus after login, rights across logins, Close Company, the close rule,
// child windows and the window bar, the side-bar theme and labels.
#include "platform/Clock.h"
#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/EntryGuard.h"
#include "app/LoginState.h"
#include "app/TypedListModel.h"
#include "app/frmCompanyList.h"
#include "app/WindowHost.h"
#include "platform/Db.h"
#include "shell/IAPP_MemDC.h"
#include "maintenance/frmAutoBackup.h"
#include "shell/MDIForm1.h"
#include "shell/MenuCaption.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

using namespace hv;
using namespace hv::test;

namespace {

// Replaces the opener of a name for one test and puts the previous one back.
class OpenerSwap {
public:
    OpenerSwap(const QString& name, MDIForm1::Opener fn) : m_name(name), m_old(MDIForm1::opener(name)) {
        MDIForm1::wire(name, std::move(fn));
    }
    ~OpenerSwap() { MDIForm1::wire(m_name, m_old); }

private:
    QString m_name;
    MDIForm1::Opener m_old;
};

class MainWindowTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        w = std::make_unique<MDIForm1>();
    }
    void TearDown() override {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    void addUser(int id, const QString& name, const QString& position, const QString& password) {
        insertRow(db(), "Users", {{"UserID", id}, {"UserName", name}, {"UserFullName", name},
                                  {"UserPosition", position}, {"Password", HashPassword(password)}});
    }
    void setOptions(double on30, const QVariant& ot37) {
        exec(db(), "UPDATE Options SET ON30=?, OT37=?", {on30, ot37});
        refreshCompanyOptions();
    }
    void setRights(const QString& position, const std::vector<std::pair<const char*, const char*>>& rights) {
        exec(db(), "DELETE FROM UserProfile");
        for (const auto& r : rights)
            insertRow(db(), "UserProfile", {{"Position1", position}, {"Entry", r.first}, {"View1", r.second}});
    }
    void loginAs(const QString& user, const QString& password) {
        ASSERT_TRUE(Login(user, password));
        w->LoggedIn();
    }
    bool shown(const char* name) const {
        QAction* a = w->item(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a && a->isVisible();
    }
    bool enabled(const char* name) const {
        QAction* a = w->item(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    }
    // Captions of the window tabs, in order.
    QStringList tabTexts() const {
        QStringList out;
        for (const TabItem* t : w->WindowBar->tabs())
            out << t->Text();
        return out;
    }
    // Clicks the middle of the tab at a 1-based position.
    void clickTab(int index, Qt::MouseButton button = Qt::LeftButton) {
        TabItem* t = w->WindowBar->Item(index);
        ASSERT_NE(t, nullptr);
        const TabRect r = t->GetTabRect();
        const int scroll = w->WindowBar->left() + w->WindowBar->ScrollOffset();
        QTest::mouseClick(w->WindowBar, button, {}, QPoint((r.left + r.right) / 2 + scroll, (r.top + r.bottom) / 2));
    }

    std::unique_ptr<MDIForm1> w;
};

TEST_F(MainWindowTest, StartsInTheNoCompanyState) {
    EXPECT_TRUE(w->File->menuAction()->isEnabled());
    EXPECT_TRUE(w->File->menuAction()->isVisible());
    for (QMenu* m : {w->mnuAdministration, w->mnuTransaction, w->mnuDisplay, w->mnuUtilities, w->mnuHelp})
        EXPECT_FALSE(m->menuAction()->isEnabled()) << m->objectName().toStdString();
    EXPECT_TRUE(w->PicSideBar->isHidden());
    // Items of a disabled menu are off too, so their keys do nothing.
    OpenerSwap trial("mnuTrail", [] {});
    EXPECT_FALSE(enabled("mnuTrail"));
    EXPECT_EQ(WindowHost::instance(), w.get());
}

TEST_F(MainWindowTest, MenusItemsCaptionsAndKeys) {
    struct Item {
        const char* menu;
        const char* name;
        const char* caption;
        const char* key;
    };
    const Item items[] = {
        {"File", "backup", "&Backup", ""},
        {"mnuAdministration", "mnuAccount", "Account", "Ctrl+A"},
        {"mnuAdministration", "mnuAccountGroup", "Account Group", ""},
        {"mnuAdministration", "mnuOpeningBalances", "Opening Balance Editor", ""},
        {"mnuAdministration", "mnuLoanMaster", "Loan Master", "Ctrl+P"},
        {"mnuAdministration", "mnuNarration", "Std. Narration", ""},
        {"mnuAdministration", "mnuDrawList", "&Draw Member List", "Ctrl+M"},
        {"mnuAdministration", "mnuUserProfile", "User", ""},
        {"mnuAdministration", "mnuCloseCompany", "Close Company", ""},
        {"mnuFinancialAccounting", "mnuJournal", "&Journal", "F7"},
        {"mnuTransaction", "mnuQuickPayment", "Quick Payment", "F5"},
        {"mnuTransaction", "mnuQuickReceipt", "Quick Receipt", "F6"},
        {"mnuTransaction", "mnuBankEntry", "&Bank Entry", "Ctrl+N"},
        {"mnuTransaction", "mnuDrawReceipt", "&Draw Receipt", "Ctrl+R"},
        {"mnuTransaction", "mnuOldCase", "&Old Case", "Ctrl+O"},
        {"mnuAccountBooks", "mnuJournalRegister", "Journal Register", "Ctrl+J"},
        {"mnuDisplay", "mnuLogBook", "L&og Book", "Ctrl+L"},
        {"mnuDisplay", "mnuDayBook", "Day Book", "Ctrl+D"},
        {"mnuDisplay", "mnuCashBook", "&Cash/Bank Book", "Ctrl+K"},
        {"mnuDisplay", "mnuTrail", "Trial Balance", "Ctrl+E"},
        {"mnuDisplay", "mnuFinal_0", "&Balance Sheet", ""},
        {"mnuDisplay", "mnuFinal_1", "&Profit && Loss", ""},
        {"mnuDisplay", "mnuFinal_2", "&Trading Account", ""},
        {"mnuDisplay", "mnuCollectionRegister", "EMI Collection Book", "Ctrl+B"},
        {"mnuDisplay", "mnuQuickPaymentRegister", "Quick Payment Register", "Ctrl+T"},
        {"mnuDisplay", "mnuQuickReciptRegsiter", "Quick Receipt Register", "Ctrl+U"},
        {"mnuDisplay", "mnuDrawReceiptRegister", "Draw Receipt Register", "Ctrl+V"},
        {"mnuDisplay", "mnuBankEntryRegsiter", "Bank Entry Register", "Ctrl+H"},
        {"mnuDisplay", "mnuSubLedger", "Sub Ledger", ""},
        {"mnuDisplay", "mnuSimpleInterest", "Simple Interest Calculation", "Ctrl+I"},
        {"mnuDisplay", "mnuOutstanding", "Outstanding Analysis", "Ctrl+Y"},
        {"mnuUtilities", "mnuCalculator", "&Calculator", "F11"},
        {"mnuUtilities", "mnuOptions", "&Options", ""},
        {"mnuUtilities", "mnuPostMonthlyDraw", "&Post Monthly Draw", ""},
        {"mnuUtilities", "mnuWinnerEntry", "&Monthly Winner Entry", ""},
        {"mnuUtilities", "mnuBlankDrawNo", "Blank Draw No.'s", ""},
        {"mnuUtilities", "mnuReminders", "Reminders", "Ctrl+Shift+F8"},
        {"mnuUtilities", "mnuSchedular", "Schedular", "Ctrl+F8"},
        {"mnuUtilities", "mnuResetFinancialYear", "Reset Financial Year", ""},
        {"mnuHelp", "mnusmstemplate", "SMS Templates", ""},
        {"mnuHelp", "mnuTimeLine", "Timeline", ""},
        {"mnuHelp", "mnuImportReceipts", "Import Receipts From Mobile App", ""},
        {"mnuHelp", "mnuWhatsNew", "See Whats New Updates", ""},
        {"mnuHelp", "mnuremive", "Remove Null", ""},
    };
    for (const Item& it : items) {
        SCOPED_TRACE(it.name);
        auto* menu = w->findChild<QMenu*>(it.menu);
        ASSERT_NE(menu, nullptr);
        auto* a = w->findChild<QAction*>(it.name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(menu->actions().contains(a));
        EXPECT_EQ(a->text(), it.caption);
        EXPECT_EQ(a->shortcut(), QKeySequence::fromString(it.key));
    }
    // Top-level captions, and the pictures of the tagged captions.
    const std::map<QString, QString> tops{{"File", "&Company"},           {"mnuAdministration", "M&asters"},
                                          {"mnuTransaction", "En&tries"}, {"mnuDisplay", "&Display"},
                                          {"mnuUtilities", "&Utilities"}, {"mnuHelp", "&Help"}};
    for (const auto& [name, caption] : tops)
        EXPECT_EQ(w->findChild<QMenu*>(name)->title(), caption);
    // Their disabled look is the picture's shape in the button shadow colour on a clear ground.
    const qint64 shadowOle = IAPP_MemDC::TranslateColor(0x80000010);
    const QRgb shadowRgb = qRgb(int(shadowOle & 0xFF), int((shadowOle >> 8) & 0xFF), int(shadowOle >> 16));
    for (const char* name : {"backup", "mnuAccountGroup", "mnuCalculator", "mnuremive", "mnuOldCase"}) {
        const QIcon icon = w->item(name)->icon();
        ASSERT_FALSE(icon.isNull()) << name;
        const QImage off = icon.pixmap(16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        bool shadow = false;
        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x) {
                const QRgb c = off.pixel(x, y);
                EXPECT_TRUE(qAlpha(c) == 0 || qAlpha(c) == 255) << name;
                shadow = shadow || c == shadowRgb;
            }
        EXPECT_TRUE(shadow) << name;
    }
    // The menu record keeps each item's caption, shortcut text position and picture.
    {
        clsMyMenu& rec = w->menuRecord();
        QAction* calc = w->item("mnuCalculator");
        auto* menu = qobject_cast<QMenu*>(calc->parent());
        ASSERT_NE(menu, nullptr);
        const int pos = int(menu->actions().indexOf(calc)) + 1;
        ASSERT_TRUE(rec.SetMenuID(pos, qint64(quintptr(menu)), false, false));
        EXPECT_EQ(rec.Caption(), "&Calculator F11");
        EXPECT_EQ(rec.HotKeyPos(), 12);
        EXPECT_EQ(rec.Icon(), 8);
        EXPECT_EQ(rec.OriginalCaption(), "{IMG:8}&Calculator");
    }
    // Labels of the side bar named by the system.
    EXPECT_EQ(w->lbl1->text(), "Shortcut Keys");
    ASSERT_EQ(w->lblShortcut.size(), 24);
    EXPECT_EQ(w->lblShortcut[0]->text(), "Color Theme");
    EXPECT_EQ(w->lblShortcut[8]->text(), "Ctrl + N - Bank Entry");
    EXPECT_EQ(w->lblShortcut[15]->text(), "Ctrl + E - Trail Balance");
    EXPECT_EQ(w->lblShortcut[16]->text(), "Ctrl + B - EMI Col. Book");
    EXPECT_EQ(w->lblShortcut[21]->text(), "F11 - Calculator ");
    EXPECT_EQ(w->lblShortcut[22]->text(), "Feedback & Rating");
    EXPECT_EQ(w->findChild<QLabel*>("lblShortcut_13")->text(), "Ctrl + U - Receipt Book");
    EXPECT_EQ(w->lblShortcut[2]->text(), "Ctrl + P - Loan Master");
    EXPECT_TRUE(w->lblTime->text().startsWith("Time : "));
}

// A label that names a key names the key of the item the label opens.
TEST_F(MainWindowTest, SideBarLabelsNameTheKeyOfTheirItem) {
    const std::map<int, const char*> labels{
        {1, "mnuAccount"},   {2, "mnuLoanMaster"},          {5, "mnuQuickPayment"},        {6, "mnuQuickReceipt"},
        {7, "mnuJournalRegister"}, {8, "mnuBankEntry"},     {9, "mnuCashBook"},            {10, "mnuDayBook"},
        {11, "mnuSimpleInterest"}, {12, "mnuOutstanding"},  {13, "mnuQuickReciptRegsiter"}, {14, "mnuQuickPaymentRegister"},
        {15, "mnuTrail"},          {16, "mnuCollectionRegister"}, {21, "mnuCalculator"},
    };
    for (const auto& [index, name] : labels) {
        SCOPED_TRACE(name);
        QAction* a = w->item(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr);
        const QString key = a->shortcut().toString().replace("+", " + ");
        ASSERT_FALSE(key.isEmpty());
        const QString text = w->lblShortcut[index]->text();
        EXPECT_EQ(text.left(text.indexOf(" - ")).simplified(), key);
    }
}

TEST_F(MainWindowTest, UnwiredItemsAreDisabledWiredOnesWork) {
    loginAs(kUser, kPassword);
    int opened = 0;
    EXPECT_FALSE(enabled("mnuContinuousLedger"));  // nothing opens it
    {
        OpenerSwap swap("mnuContinuousLedger", [&] { ++opened; });
        ASSERT_TRUE(enabled("mnuContinuousLedger"));
        w->item("mnuContinuousLedger")->trigger();
        EXPECT_EQ(opened, 1);
    }
    EXPECT_FALSE(enabled("mnuContinuousLedger"));
    EXPECT_TRUE(enabled("mnuCloseCompany"));
}

struct MenuCase {
    const char* user;
    double on30;
    const char* ot37;
    std::vector<std::pair<const char*, const char*>> rights;  // stored under the user's position
    bool sideBar, draw, masters, entries, display, utilities, financial, userItem;
};

TEST_F(MainWindowTest, MenusAfterLoginTable) {
    addUser(3, "CLERK", "CLERK", "pw");
    const MenuCase cases[] = {
        // SUPER USER: the Options switches, no rights rows
        {"ADMIN", 0, "N", {}, true, false, true, true, true, true, true, true},
        {"ADMIN", 2, "Y", {}, false, true, true, true, true, true, true, true},
        {"ADMIN", 1, "", {}, false, true, true, true, true, true, true, true},
        // "SUPER USER" has every right: rows under that position restrict nothing
        {"ADMIN", 0, "N", {{"Display Menu", "N"}, {"Masters Menu", "N"}}, true, false, true, true, true, true, true, true},
        // another position: its rows decide; one that holds no row is refused every menu
        {"CLERK", 0, "N", {}, true, false, false, false, false, false, false, false},
        {"CLERK", 0, "N", {{"Gen", "Y"}}, true, false, true, true, true, true, true, false},
        {"CLERK", 0, "N", {{"Display Menu", "N"}}, true, false, true, true, false, true, true, false},
        {"CLERK", 1, "N", {{"Master Menu", "N"}, {"Utilities Menu", "N"}}, true, true, false, true, true, false, true, false},
        {"CLERK", 0, "Y", {{"Masters Menu", "N"}, {"Entries Menu", "N"}, {"Reports Menu", "Y"}},
         false, false, false, false, true, true, true, false},
        {"CLERK", 0, "N", {{"Reports Menu", "N"}}, true, false, true, true, false, true, true, false},
        {"CLERK", 0, "N", {{"Financial Reports", "N"}}, true, false, true, true, true, true, false, false},
        {"CLERK", 0, "N", {{"Display Menu", "Y"}, {"Financial Reports", "Y"}}, true, false, true, true, true, true, true, false},
    };
    OpenerSwap trial("mnuTrail", [] {});
    int n = 0;
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << n++);
        setOptions(c.on30, QString::fromUtf8(c.ot37));
        QString position = QString::fromUtf8(c.user) == "ADMIN" ? "SUPER USER" : "CLERK";
        setRights(position, c.rights);
        loginAs(c.user, QString::fromUtf8(c.user) == "ADMIN" ? kPassword : "pw");

        // the menus are on (a hidden one is off with its keys)
        for (QMenu* m : {w->File, w->mnuAdministration, w->mnuTransaction, w->mnuDisplay, w->mnuUtilities, w->mnuHelp})
            EXPECT_EQ(m->menuAction()->isEnabled(), m->menuAction()->isVisible());
        EXPECT_EQ(!w->PicSideBar->isHidden(), c.sideBar);
        for (const char* d : {"mnuDrawList", "mnuDrawReceipt", "mnuDrawReceiptRegister", "mnuWinnerEntry",
                              "mnuPostMonthlyDraw"})
            EXPECT_EQ(shown(d), c.draw) << d;
        EXPECT_TRUE(shown("mnuSubLedger"));
        EXPECT_TRUE(shown("mnuBlankDrawNo"));
        EXPECT_EQ(shown("mnuAdministration"), c.masters);
        EXPECT_EQ(shown("mnuTransaction"), c.entries);
        EXPECT_EQ(shown("mnuDisplay"), c.display);
        EXPECT_EQ(shown("mnuUtilities"), c.utilities);
        EXPECT_TRUE(shown("mnuHelp"));
        for (const char* f : {"mnuTrail", "mnuFinal_0", "mnuFinal_1", "mnuFinal_2"})
            EXPECT_EQ(shown(f), c.financial) << f;
        EXPECT_EQ(shown("mnuUserProfile"), c.userItem);
        // A hidden menu takes its items' keys with it.
        EXPECT_EQ(enabled("mnuTrail"), c.display && c.financial);
        // The caption names the company, its city, the year and the user.
        EXPECT_TRUE(w->windowTitle().contains("Test Finance, Pune - 01-04-2024 To 31-03-2025 - " +
                                              QString::fromUtf8(c.user) + " [" + position + "]"))
            << w->windowTitle().toStdString();
    }
}

TEST_F(MainWindowTest, RightsOfOneLoginDoNotReachTheNext) {
    addUser(3, "CLERK", "CLERK", "pw");
    setOptions(1, "N");
    setRights("CLERK", {{"Display Menu", "N"}, {"Entries Menu", "N"}, {"Financial Reports", "N"}});
    loginAs("CLERK", "pw");
    EXPECT_FALSE(shown("mnuDisplay"));
    EXPECT_FALSE(shown("mnuTransaction"));
    EXPECT_FALSE(shown("mnuUserProfile"));

    w->CloseCompany();
    setOptions(0, "Y");
    // The next login goes through the program-wide event, as the login window sends it.
    ASSERT_TRUE(Login(kUser, kPassword));
    emit AppEvents::instance().loggedIn();
    EXPECT_TRUE(shown("mnuDisplay"));
    EXPECT_TRUE(shown("mnuTransaction"));
    EXPECT_TRUE(shown("mnuTrail"));
    EXPECT_TRUE(shown("mnuUserProfile"));
    EXPECT_FALSE(shown("mnuDrawList"));
    EXPECT_TRUE(w->PicSideBar->isHidden());
}

TEST_F(MainWindowTest, CloseCompanyLogsOutTheCurrentLoginOnly) {
    ASSERT_TRUE(Login(kUser, kPassword));  // a second Login row: the current one
    w->LoggedIn();
    ASSERT_EQ(login().CurrentLoginNo, 2);
    QSignalSpy closed(&AppEvents::instance(), &AppEvents::companyClosed);
    QSignalSpy selection(&AppEvents::instance(), &AppEvents::showCompanySelection);

    // The clock read around the logout bounds its time, which is stored to the whole second.
    QDateTime from = clockNow();
    from = from.addMSecs(-from.time().msec());
    w->mnuCloseCompany->trigger();
    const QDateTime to = clockNow();

    EXPECT_TRUE(scalar(db(), "SELECT LogOut FROM Login WHERE LoginNo=1").isNull());
    QDateTime out = dateTimeFromIso(scalar(db(), "SELECT LogOut FROM Login WHERE LoginNo=2"));
    EXPECT_TRUE(out.isValid());
    EXPECT_GE(out, from);
    EXPECT_LE(out, to);
    EXPECT_EQ(closed.count(), 1);
    // The closing backup window is offered; its Close returns to company selection.
    auto* backup = qobject_cast<frmAutoBackup*>(findWindow("frmAutoBackup"));
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(selection.count(), 0);
    QTest::mouseClick(backup->cmdClose, Qt::LeftButton);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_FALSE(login().loggedIn);
    // the no-company state
    EXPECT_TRUE(w->File->menuAction()->isEnabled());
    EXPECT_TRUE(w->File->menuAction()->isVisible());
    for (QMenu* m : {w->mnuAdministration, w->mnuTransaction, w->mnuDisplay, w->mnuUtilities, w->mnuHelp})
        EXPECT_FALSE(m->menuAction()->isEnabled());
    EXPECT_TRUE(w->PicSideBar->isHidden());
    EXPECT_FALSE(enabled("mnuCloseCompany"));
    EXPECT_TRUE(msg->records().empty());
}

// A clerk whose position has no Masters menu closes his company from the Company menu as well:
// the log-out time is written and the closing backup offered. Without a company the item is off.
TEST_F(MainWindowTest, APositionWithoutTheMastersMenuClosesItsCompanyFromTheCompanyMenu) {
    addUser(3, "CLERK", "CLERK", "pw");
    setRights("CLERK", {{"Masters Menu", "N"}, {"Master Menu", "N"}, {"Utilities Menu", "N"}});
    QAction* item = w->item("mnuFileCloseCompany");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(w->File->actions().contains(item));
    EXPECT_EQ(item->text(), "C&lose Company");
    EXPECT_FALSE(item->isEnabled());  // no company open
    loginAs("CLERK", "pw");
    ASSERT_FALSE(shown("mnuAdministration"));
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    const int loginNo = login().CurrentLoginNo;
    item->trigger();
    EXPECT_FALSE(login().loggedIn);
    EXPECT_FALSE(scalar(db(), "SELECT LogOut FROM Login WHERE LoginNo=?", {loginNo}).toString().isEmpty());
    EXPECT_NE(findWindow("frmAutoBackup"), nullptr);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(MainWindowTest, CloseIsRefusedUnlessCompanySelectionIsTheLatestWindow) {
    w->show();
    int homePanel = 0;
    OpenerSwap home("frmCalender", [&] { ++homePanel; });
    int backups = 0;
    OpenerSwap backup("frmAutoBackup", [&] { ++backups; });
    QSignalSpy selection(&AppEvents::instance(), &AppEvents::showCompanySelection);

    EXPECT_FALSE(w->close());  // no company selection open
    showWindow<QWidget>("frmCompanyList");
    EXPECT_TRUE(w->canClose());
    QWidget* other = showWindow<QWidget>("frmLogBook");
    // Bringing company selection to the front does not make it the latest opened window.
    showWindow<QWidget>("frmCompanyList");
    EXPECT_FALSE(w->canClose());
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(homePanel, 2);
    EXPECT_EQ(backups, 2);  // the closing backup window, which returns to company selection itself
    EXPECT_EQ(selection.count(), 0);

    other->close();
    EXPECT_TRUE(w->canClose());
    EXPECT_TRUE(w->close());
}

TEST_F(MainWindowTest, CompanySelectionsCloseEndsTheProgram) {
    // The program's own wiring: asking for company selection brings up the main window and the
    // company list, and the list's Close ends the program's event loop, even while another window
    // is the latest one (when a plain close of the main window is refused).
    connectProgramEvents(*w);
    Q_EMIT AppEvents::instance().showCompanySelection();
    ASSERT_TRUE(w->isVisible());
    QPointer<frmCompanyList> list = qobject_cast<frmCompanyList*>(findWindow("frmCompanyList"));
    ASSERT_TRUE(list);
    showWindow<QWidget>("frmLogBook");
    ASSERT_FALSE(w->canClose());
    for (QWidget* t : QApplication::topLevelWidgets())
        ASSERT_TRUE(t == w.get() || !t->isVisible()) << t->objectName().toStdString();

    // The program runs the event loop until its last window closes; the guard ends a loop that
    // would run on, as a failure.
    QTimer::singleShot(0, list.data(), [list] { list->cmdClose->click(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(30000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(MainWindowTest, ChildWindowsOpenOnceAtTheTopLeft) {
    w->show();
    auto* a = showWindow<QWidget>("frmDayBook");
    a->resize(300, 200);
    auto* b = showWindow<QWidget>("frmLogBook");
    EXPECT_EQ(w->mdiArea->activeSubWindow()->widget(), b);
    EXPECT_EQ(showWindow<QWidget>("frmDayBook"), a);  // the open one, brought to the front
    EXPECT_EQ(w->mdiArea->activeSubWindow()->widget(), a);
    EXPECT_EQ(w->mdiArea->subWindowList().size(), 2);
    for (QMdiSubWindow* sw : w->mdiArea->subWindowList())
        EXPECT_EQ(sw->pos(), QPoint(0, 0));
    EXPECT_EQ(findWindow("frmLogBook"), b);
    b->close();
    EXPECT_EQ(findWindow("frmLogBook"), nullptr);
    EXPECT_EQ(w->childWindows(), QList<QWidget*>{a});
}

TEST_F(MainWindowTest, WindowBarFollowsOpenWindows) {
    w->show();
    auto* a = showWindow<QWidget>("frmDayBook");
    a->setWindowTitle("DAY BOOK");
    auto* b = showWindow<QWidget>("frmLogBook");
    b->setWindowTitle("LOG BOOK");
    EXPECT_EQ(tabTexts(), (QStringList{"DAY BOOK", "LOG BOOK"}));

    // The active window's tab is the marked one: large bold Calibri on the cyan mark.
    auto isActiveLook = [this](int index) {
        const TabItem* t = w->WindowBar->Item(index);
        return t->Active() && w->WindowBar->ActiveKey() == t->Key() && w->WindowBar->ActiveTabFont.bold() &&
               w->WindowBar->ActiveTabFont.pointSize() == 12 && w->WindowBar->ActiveTabFont.family() == "Calibri" &&
               w->WindowBar->ActiveTabColor == QColor(0, 255, 255);
    };
    EXPECT_TRUE(isActiveLook(2));
    EXPECT_FALSE(isActiveLook(1));

    clickTab(1);
    EXPECT_EQ(w->mdiArea->activeSubWindow()->widget(), a);
    EXPECT_TRUE(isActiveLook(1));
    EXPECT_FALSE(isActiveLook(2));

    // switching in the work area (the keyboard's way) moves the mark as well
    w->mdiArea->activateNextSubWindow();
    EXPECT_EQ(w->mdiArea->activeSubWindow()->widget(), b);
    EXPECT_TRUE(isActiveLook(2));
    EXPECT_FALSE(isActiveLook(1));

    a->setWindowTitle("DAY BOOK (1)");
    EXPECT_EQ(tabTexts(), (QStringList{"DAY BOOK (1)", "LOG BOOK"}));

    b->close();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(tabTexts(), QStringList{"DAY BOOK (1)"});
    EXPECT_TRUE(isActiveLook(1));
}

TEST_F(MainWindowTest, SideBarLabelsOpenTheirWindows) {
    setOptions(0, "N");
    loginAs(kUser, kPassword);
    int trial = 0, own = 0, calc = 0;
    OpenerSwap t("mnuTrail", [&] { ++trial; });
    OpenerSwap c("mnuCalculator", [&] { ++calc; });
    OpenerSwap l("lblShortcut_21", [&] { ++own; });
    QTest::mouseClick(w->lblShortcut[15], Qt::LeftButton);  // "Ctrl + E - Trail Balance"
    EXPECT_EQ(trial, 1);
    QTest::mouseClick(w->lblShortcut[21], Qt::LeftButton);  // its own opener first
    EXPECT_EQ(own, 1);
    EXPECT_EQ(calc, 0);
    w->item("mnuCalculator")->trigger();
    EXPECT_EQ(calc, 1);
}

// Every side-bar label that stands for a menu item works exactly while the user's rights show
// that item: a hidden menu or item makes its label do nothing.
TEST_F(MainWindowTest, SideBarLabelsObeyTheRightsOfTheirItems) {
    addUser(3, "CLERK", "CLERK", "pw");
    setOptions(0, "N");
    // label -> the item it stands for
    const std::map<int, const char*> labels{
        {1, "mnuAccount"},      {2, "mnuLoanMaster"},          {3, "mnuNewCase"},
        {4, "mnuNewCase"},      {5, "mnuQuickPayment"},        {6, "mnuQuickReceipt"},
        {7, "mnuJournalRegister"}, {8, "mnuBankEntry"},        {9, "mnuCashBook"},
        {10, "mnuDayBook"},     {11, "mnuSimpleInterest"},     {12, "mnuOutstanding"},
        {13, "mnuQuickReciptRegsiter"}, {14, "mnuQuickPaymentRegister"}, {15, "mnuTrail"},
        {16, "mnuCollectionRegister"},  {21, "mnuCalculator"},
    };
    std::map<QString, int> runs;
    std::vector<std::unique_ptr<OpenerSwap>> swaps;
    for (const auto& [index, name] : labels) {
        const QString item = QString::fromUtf8(name);
        ASSERT_NE(w->item(item), nullptr) << name;
        if (runs.emplace(item, 0).second)
            swaps.push_back(std::make_unique<OpenerSwap>(item, [&runs, item] { ++runs[item]; }));
    }

    struct Case {
        const char* user;
        std::vector<std::pair<const char*, const char*>> rights;
        std::vector<int> dead;  // labels that must do nothing
    };
    const Case cases[] = {
        {"CLERK", {{"Master Menu", "N"}}, {1, 2}},
        {"CLERK", {{"Masters Menu", "N"}}, {1, 2}},
        {"CLERK", {{"Entries Menu", "N"}}, {3, 4, 5, 6, 8}},
        {"CLERK", {{"Display Menu", "N"}}, {7, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"CLERK", {{"Reports Menu", "N"}}, {7, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"CLERK", {{"Financial Reports", "N"}}, {15}},
        {"CLERK", {{"Utilities Menu", "N"}}, {21}},
        // a row of another entry leaves every label; no row at all refuses them all
        {"CLERK", {{"Gen", "Y"}}, {}},
        {"CLERK", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21}},
        // "SUPER USER" is never restricted
        {"ADMIN", {{"Master Menu", "N"}, {"Display Menu", "N"}}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << n++);
        const bool admin = QString::fromUtf8(c.user) == "ADMIN";
        setRights(admin ? "SUPER USER" : "CLERK", c.rights);
        loginAs(c.user, admin ? kPassword : "pw");
        for (const auto& [index, name] : labels) {
            const QString item = QString::fromUtf8(name);
            const int before = runs[item];
            QTest::mouseClick(w->lblShortcut[index], Qt::LeftButton);
            const bool dead = std::find(c.dead.begin(), c.dead.end(), index) != c.dead.end();
            EXPECT_EQ(runs[item] - before, dead ? 0 : 1) << "label " << index << " (" << name << ")";
            EXPECT_EQ(w->lblShortcut[index]->cursor().shape(), dead ? Qt::ArrowCursor : Qt::PointingHandCursor)
                << "label " << index;
            EXPECT_EQ(w->lblShortcut[index]->isEnabled(), !dead) << "label " << index;
        }
    }
    // A label's own opener is bound by the same rights.
    int own = 0;
    OpenerSwap l("lblShortcut_2", [&] { ++own; });
    setRights("CLERK", {{"Master Menu", "N"}});
    loginAs("CLERK", "pw");
    QTest::mouseClick(w->lblShortcut[2], Qt::LeftButton);
    EXPECT_EQ(own, 0);
    // No company: nothing on the side bar works.
    w->CloseCompany();
    const int trial = runs["mnuTrail"];
    QTest::mouseClick(w->lblShortcut[15], Qt::LeftButton);
    EXPECT_EQ(runs["mnuTrail"], trial);
    EXPECT_FALSE(w->lblShortcut[15]->isEnabled());
}

// Close Company asks before an unsaved entry goes: No keeps the company, the login and every
// window open; Yes closes them all without asking again, also through the window's frame.
TEST_F(MainWindowTest, CloseCompanyAsksBeforeAnUnsavedEntryGoes) {
    int backups = 0;
    OpenerSwap backup("frmAutoBackup", [&] { ++backups; });
    w->show();
    loginAs(kUser, kPassword);
    bool typed = true;
    QPointer<QWidget> entry = showWindow<QWidget>("frmPayment");
    EntryGuard::install(entry, [&typed] { return typed; });
    QPointer<QWidget> other = showWindow<QWidget>("frmDayBook");
    msg->clear();
    msg->answer(MsgResult::No);
    w->CloseCompany();
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_TRUE(login().loggedIn);
    EXPECT_EQ(w->childWindows().size(), 2);

    // The frame's close box asks too.
    msg->clear();
    msg->answer(MsgResult::No);
    w->mdiArea->subWindowList().first()->close();
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_EQ(w->childWindows().size(), 2);

    msg->clear();
    msg->answer(MsgResult::Yes);
    w->CloseCompany();
    EXPECT_EQ(msg->texts().count("Do You Want to Cancel Entry?"), 1);
    EXPECT_FALSE(login().loggedIn);
    EXPECT_TRUE(w->childWindows().isEmpty());
    EXPECT_EQ(backups, 1);  // offered once, when the company was left
}

// Choosing a company in company selection while logged in leaves the company as Close Company
// does: no window of the company left stays open over the next one, and an unsaved entry asks.
TEST_F(MainWindowTest, ChoosingACompanyWhileLoggedInClosesTheSessionsWindowsFirst) {
    w->show();
    loginAs(kUser, kPassword);
    QPointer<QWidget> entry = showWindow<QWidget>("frmPayment");
    EntryGuard::install(entry, [] { return true; });
    QPointer<QWidget> book = showWindow<QWidget>("frmDayBook");
    QPointer<frmCompanyList> list = showWindow<frmCompanyList>("frmCompanyList");
    ASSERT_TRUE(list);
    ASSERT_GT(list->Lv1Rows->rowCount(), 0);
    list->Lv1->setCurrentIndex(list->Lv1Rows->index(0, 0));

    msg->clear();
    msg->answer(MsgResult::No);
    list->OpenSelectedCompany();
    EXPECT_EQ(msg->texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_TRUE(login().loggedIn);
    EXPECT_TRUE(entry && book);

    msg->clear();
    msg->answer(MsgResult::Yes);
    list->OpenSelectedCompany();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(msg->texts().count("Do You Want to Cancel Entry?"), 1);
    EXPECT_FALSE(login().loggedIn);
    for (QWidget* c : w->childWindows())
        EXPECT_TRUE(c->objectName() == "frmLogin") << c->objectName().toStdString();
}

TEST_F(MainWindowTest, ChildWindowsCloseWithTheCompanyAndAtTheNextLogin) {
    int backups = 0;
    OpenerSwap backup("frmAutoBackup", [&] { ++backups; });  // the closing backup is a window of its own
    w->show();
    loginAs(kUser, kPassword);
    QPointer<QWidget> a = showWindow<QWidget>("frmDayBook");
    QPointer<QWidget> b = showWindow<QWidget>("frmLogBook");
    w->mdiArea->subWindowList().first()->showMinimized();  // a minimised one closes too
    ASSERT_EQ(w->childWindows().size(), 2);

    w->CloseCompany();
    EXPECT_TRUE(w->childWindows().isEmpty());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(w->mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(w->WindowBar->TabCount(), 0);

    // Windows left open before a login (company selection reached another way) close at the
    // login; the login window closes itself.
    QPointer<QWidget> c = showWindow<QWidget>("frmCalculator");
    QPointer<QWidget> loginWindow = showWindow<QWidget>("frmLogin");
    ASSERT_TRUE(Login(kUser, kPassword));
    emit AppEvents::instance().loggedIn();
    EXPECT_EQ(w->childWindows(), QList<QWidget*>{loginWindow.data()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c.isNull());
}

TEST_F(MainWindowTest, CaptionFollowsTheSession) {
    const QString program = QApplication::applicationName();
    addUser(3, "CLERK", "CLERK", "pw");
    loginAs("CLERK", "pw");
    EXPECT_TRUE(w->windowTitle().endsWith("Test Finance, Pune - 01-04-2024 To 31-03-2025 - CLERK [CLERK]"))
        << w->windowTitle().toStdString();

    // Close Company: neither the user nor the company stays in the caption.
    w->CloseCompany();
    EXPECT_EQ(w->windowTitle(), program);

    // The next user.
    loginAs(kUser, kPassword);
    EXPECT_TRUE(w->windowTitle().endsWith("Test Finance, Pune - 01-04-2024 To 31-03-2025 - ADMIN [SUPER USER]"))
        << w->windowTitle().toStdString();

    // A change of city in the company details reaches the caption with the clock's next tick.
    CompanyDetails d = ReadCompanyDetails();
    d.city = "Nashik";
    SaveCompanyDetails(d);
    auto* clock = w->findChild<QTimer*>("tmrClock");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(clock, "timeout"));
    EXPECT_TRUE(w->windowTitle().contains("Test Finance, Nashik - ")) << w->windowTitle().toStdString();

    // Another company chosen from company selection ends this login.
    LeaveLoggedInCompany();
    EXPECT_EQ(w->windowTitle(), program);
    ASSERT_TRUE(QMetaObject::invokeMethod(clock, "timeout"));
    EXPECT_EQ(w->windowTitle(), program);
}

// Tabs come and go with the windows, in the order the windows opened; with more windows than fit,
// the active window's tab is scrolled into view.
TEST_F(MainWindowTest, WindowTabsFollowOpeningAndClosingAndOverflow) {
    w->resize(700, 500);
    w->show();
    const char* names[] = {"frmDayBook", "frmLogBook", "frmTrail", "frmCashBook", "frmLedger",
                           "frmBankBook", "frmJournal", "frmBalanceSheet", "frmProfitLoss", "frmStock"};
    QList<QWidget*> windows;
    for (const char* n : names) {
        auto* c = showWindow<QWidget>(n);
        c->setWindowTitle(QString::fromUtf8(n).mid(3).toUpper() + " WINDOW");
        windows << c;
    }
    TabStrip* bar = w->WindowBar;
    ASSERT_EQ(bar->TabCount(), 10);
    ASSERT_GT(bar->TabsWidth(), bar->StripWidth());  // they overflow
    EXPECT_GT(bar->ScrollBox().right, 0);
    auto visible = [bar](int index) {
        const TabRect r = bar->Item(index)->GetTabRect();
        return r.left + bar->ScrollOffset() >= 0 && r.right + bar->ScrollOffset() <= bar->StripWidth() - 25;
    };
    EXPECT_TRUE(bar->Item(10)->Active());
    EXPECT_TRUE(visible(10));
    EXPECT_FALSE(visible(1));

    // activating a window whose tab is scrolled away brings the tab back into view
    showWindow<QWidget>("frmDayBook");
    EXPECT_TRUE(bar->Item(1)->Active());
    EXPECT_TRUE(visible(1));

    struct Close {
        int window;  // index into windows
        QStringList left;
    } steps[] = {
        {4, {"DAYBOOK", "LOGBOOK", "TRAIL", "CASHBOOK", "BANKBOOK", "JOURNAL", "BALANCESHEET", "PROFITLOSS", "STOCK"}},
        {0, {"LOGBOOK", "TRAIL", "CASHBOOK", "BANKBOOK", "JOURNAL", "BALANCESHEET", "PROFITLOSS", "STOCK"}},
        {9, {"LOGBOOK", "TRAIL", "CASHBOOK", "BANKBOOK", "JOURNAL", "BALANCESHEET", "PROFITLOSS"}},
    };
    for (const Close& c : steps) {
        windows[c.window]->close();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QStringList want;
        for (const QString& t : c.left)
            want << t + " WINDOW";
        EXPECT_EQ(tabTexts(), want) << c.window;
        // one tab marked: the active window's
        QMdiSubWindow* active = w->mdiArea->activeSubWindow();
        ASSERT_NE(active, nullptr);
        int marked = 0;
        for (const TabItem* t : bar->tabs())
            if (t->Active()) {
                ++marked;
                EXPECT_EQ(t->Text(), active->widget()->windowTitle());
            }
        EXPECT_EQ(marked, 1);
    }
    // a window reopened gets a tab at the end again
    auto* again = showWindow<QWidget>("frmDayBook");
    again->setWindowTitle("DAY BOOK");
    EXPECT_EQ(tabTexts().last(), "DAY BOOK");
    EXPECT_TRUE(bar->Item(bar->TabCount())->Active());
}

TEST_F(MainWindowTest, OneClickOnTheWindowBarRestoresAMinimisedWindow) {
    w->show();
    auto* a = showWindow<QWidget>("frmDayBook");
    a->setWindowTitle("DAY BOOK");
    auto* b = showWindow<QWidget>("frmLogBook");
    b->setWindowTitle("LOG BOOK");
    QMdiSubWindow* frame = w->mdiArea->subWindowList(QMdiArea::CreationOrder).first();
    ASSERT_EQ(frame->widget(), a);
    frame->showMinimized();
    ASSERT_TRUE(frame->isMinimized());
    // still one of the open windows: no second instance
    EXPECT_EQ(findWindow("frmDayBook"), a);
    EXPECT_EQ(showWindow<QWidget>("frmDayBook"), a);
    EXPECT_EQ(w->mdiArea->subWindowList().size(), 2);
    frame->showMinimized();
    w->mdiArea->setActiveSubWindow(w->mdiArea->subWindowList(QMdiArea::CreationOrder).last());

    ASSERT_EQ(w->WindowBar->TabCount(), 2);
    clickTab(1);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(w->mdiArea->activeSubWindow(), frame);
}

TEST_F(MainWindowTest, ShortcutKeysFollowTheMenus) {
    addUser(3, "CLERK", "CLERK", "pw");
    int trial = 0;
    OpenerSwap t("mnuTrail", [&] { ++trial; });
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(trial, 0);  // no company: Display is disabled
    loginAs(kUser, kPassword);
    QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(trial, 1);
    // also while a child window is active
    showWindow<QWidget>("frmBankEntry");
    QTest::keyClick(w->mdiArea->activeSubWindow()->widget(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(trial, 2);

    setRights("CLERK", {{"Display Menu", "N"}});
    loginAs("CLERK", "pw");
    QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(trial, 2);  // the hidden menu's key is gone
}

// ---- side-bar theme ----

struct ThemeCase {
    QVariant on11, om10, om11, om12, om13, om14, om15, on10;
    QColor back;      // invalid: unchanged
    QColor text1;     // label 1
    QColor text20;    // label 20
    bool bold;
    const char* error;  // expected box, or nullptr
};

TEST_F(MainWindowTest, SideBarThemeBuiltInAndOwn) {
    const QVariant null;
    const ThemeCase cases[] = {
        {null, null, null, null, null, null, null, null, QColor(243, 240, 240), Qt::black, QColor(0, 64, 128), false, nullptr},
        {0, "1", "2", "3", "4", "5", "6", 1, QColor(243, 240, 240), Qt::black, QColor(0, 64, 128), false, nullptr},
        {1, "10", "20", "30", "200", "100", "50", 1, QColor(10, 20, 30), QColor(200, 100, 50), QColor(200, 100, 50), true,
         nullptr},
        {1, " 255", "300", "0", "", "", "", null, QColor(255, 255, 0), Qt::black, Qt::black, false, nullptr},
        // errors: what was set before the failing column stays
        {1, "", "20", "30", "1", "1", "1", 1, QColor(255, 255, 0), Qt::black, Qt::black, false, "Error 13\r Type mismatch"},
        {1, "7", "8", "9", "abc", "1", "1", 1, QColor(7, 8, 9), Qt::black, Qt::black, false, "Error 13\r Type mismatch"},
    };
    int n = 0;
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << n++);
        msg->clear();
        exec(CompanyListDb, "UPDATE Path SET ON11=?, OM10=?, OM11=?, OM12=?, OM13=?, OM14=?, OM15=?, ON10=?",
             {c.on11, c.om10, c.om11, c.om12, c.om13, c.om14, c.om15, c.on10});
        w->ApplySideBarTheme();
        if (c.error) {
            ASSERT_EQ(msg->records().size(), 1u);
            EXPECT_EQ(msg->lastText(), c.error);
            EXPECT_EQ(msg->records().back().title, "");
        } else {
            EXPECT_TRUE(msg->records().empty());
        }
        for (QWidget* part : {static_cast<QWidget*>(w->PicSideBar), static_cast<QWidget*>(w->lbl1),
                              static_cast<QWidget*>(w->lblTime)})
            EXPECT_EQ(part->palette().color(QPalette::Window), c.back) << part->objectName().toStdString();
        EXPECT_EQ(w->lblShortcut[1]->palette().color(QPalette::Active, QPalette::WindowText), c.text1);
        EXPECT_EQ(w->lblShortcut[20]->palette().color(QPalette::Active, QPalette::WindowText), c.text20);
        // A label that cannot open its item is drawn faded, never in the active colour.
        EXPECT_NE(w->lblShortcut[1]->palette().color(QPalette::Disabled, QPalette::WindowText), c.text1);
        EXPECT_EQ(w->lblShortcut[7]->font().bold(), c.bold);
    }
}

TEST_F(MainWindowTest, ThemeChangeIsAppliedAtOnce) {
    exec(CompanyListDb, "UPDATE Path SET ON11=1, OM10='1', OM11='2', OM12='3', OM13='', OM14='', OM15='', ON10=0");
    emit AppEvents::instance().sideBarThemeChanged();
    EXPECT_EQ(w->PicSideBar->palette().color(QPalette::Window), QColor(1, 2, 3));
}

// ---- caption tags ----

TEST(MenuCaptionTest, SplitMenuCaption) {
    struct Case {
        const char* in;
        const char* caption;
        const char* shortcut;
        int image, mode;
        bool sideBar;
    };
    const Case cases[] = {
        {"{IMG:7}Account Group", "Account Group", "", 7, 0, false},
        {"{IMG:3|Y}&Backup", "&Backup", "", 3, 1, false},
        {"{img:21|N}Remove Null", "Remove Null", "", 21, 2, false},
        {"{IMG:999}Far", "Far", "", 0, 0, false},
        {"{IMG:0|Y}None", "None", "", 0, 0, false},
        {"&Open\tCtrl+O", "&Open", "Ctrl+O", 0, 0, false},
        {"Reminders Ctrl+Shift+F8", "Reminders", "Ctrl+Shift+F8", 0, 0, false},
        {"Journal F7", "Journal", "F7", 0, 0, false},
        {"Item F16", "Item F16", "", 0, 0, false},
        {"Remove DEL", "Remove", "DEL", 0, 0, false},
        {"&Profit && Loss", "&Profit && Loss", "", 0, 0, false},
        {"{SIDEBAR:TEXT|CAPTION:Halvane|BOLD}", "{SIDEBAR:TEXT|CAPTION:Halvane|BOLD}", "", 0, 0, true},
    };
    for (const Case& c : cases) {
        MenuCaption m = SplitMenuCaption(QString::fromUtf8(c.in));
        EXPECT_EQ(m.caption, c.caption) << c.in;
        EXPECT_EQ(m.shortcutText, c.shortcut) << c.in;
        EXPECT_EQ(m.image, c.image) << c.in;
        EXPECT_EQ(m.mode, c.mode) << c.in;
        EXPECT_EQ(m.sideBar, c.sideBar) << c.in;
    }
}

}  // namespace

// A picture of the logged-in main window for a look by eye: runs only when HALVANE_SCREENSHOT
// names the file to write (e.g. under xvfb-run with QT_QPA_PLATFORM=xcb).
TEST_F(MainWindowTest, Screenshot) {
    const QString file = qEnvironmentVariable("HALVANE_SCREENSHOT");
    if (file.isEmpty())
        GTEST_SKIP() << "HALVANE_SCREENSHOT not set";
    setOptions(0, "N");
    loginAs(kUser, kPassword);
    w->resize(1280, 800);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->item("mnuCompanyInfo")->trigger();
    w->item("mnuCalculator")->trigger();
    QTest::qWait(300);
    ASSERT_TRUE(w->grab().save(file));
}
