// Closing a window opened from another brings back the window it was opened from, whichever
// windows were opened before it or looked at while it was open.
#include "MainWindowSession.h"
#include "app/FrontWindow.h"
#include "app/WindowHost.h"
#include "loans/frmLoanEntry.h"
#include "masters/frmAccounts.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace hv;
using namespace hv::test;

namespace {

class ChildReturnTest : public MainWindowSession {
protected:
    static void bringForward(QWidget* window) {
        WindowHost::instance()->activate(window);
        QApplication::processEvents();
        ASSERT_EQ(frontWindow(), window);
    }
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    static std::string frontName() { return frontWindow() ? frontWindow()->objectName().toStdString() : "none"; }
    // The day book and the loan entry opened from the menu in that order, the loan entry brought
    // forward and its "+" opening the account window over it.
    frmAccounts* accountsFromTheLoanEntry(const std::vector<const char*>& menuItems) {
        for (const char* item : menuItems)
            MDIForm1::runOpener(QString::fromLatin1(item));
        QApplication::processEvents();
        auto* loan = openWindow<frmLoanEntry>("frmLoanEntry");
        EXPECT_NE(loan, nullptr);
        if (!loan)
            return nullptr;
        bringForward(loan);
        loan->cmdEdit0->click();
        QApplication::processEvents();
        auto* accounts = openWindow<frmAccounts>("frmAccounts");
        EXPECT_EQ(frontWindow(), accounts);
        return accounts;
    }
};

TEST_F(ChildReturnTest, ClosingAWindowInFrontBringsBackTheOneItWasOpenedFrom) {
    struct Case {
        std::vector<const char*> opened;  // the menu windows, in the order opened
        bool lookAtTheDayBook;             // the day book brought forward meanwhile, then the account window
        bool byItsFrame;                   // closed by its frame rather than its own Close button
    };
    const Case cases[] = {
        {{"mnuDayBook", "mnuLoanEntry"}, false, false},
        {{"mnuDayBook", "mnuLoanEntry"}, false, true},
        {{"mnuDayBook", "mnuLoanEntry"}, true, false},
        {{"mnuLoanEntry", "mnuDayBook"}, true, true},
        {{"mnuDayBook", "mnuLoanMaster", "mnuLoanEntry"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opened.front()) + " first, " + std::to_string(c.opened.size()) + " windows" +
                     (c.lookAtTheDayBook ? ", day book looked at" : "") + (c.byItsFrame ? ", frame" : ", button"));
        frmAccounts* accounts = accountsFromTheLoanEntry(c.opened);
        ASSERT_NE(accounts, nullptr);
        if (c.lookAtTheDayBook) {
            bringForward(findWindow("frmDayBook"));
            bringForward(accounts);
        }
        if (c.byItsFrame)
            w->mdiArea->activeSubWindow()->close();
        else
            accounts->cmdclose->click();
        settle();
        EXPECT_EQ(openWindow<frmAccounts>("frmAccounts"), nullptr);
        EXPECT_EQ(frontWindow(), findWindow("frmLoanEntry")) << frontName();
        closeAll();
    }
}

// Closed while another window is in front, it leaves that one in front.
TEST_F(ChildReturnTest, ClosingAWindowBehindAnotherLeavesTheFrontAlone) {
    frmAccounts* accounts = accountsFromTheLoanEntry({"mnuLoanEntry", "mnuDayBook"});
    ASSERT_NE(accounts, nullptr);
    QWidget* dayBook = findWindow("frmDayBook");
    bringForward(dayBook);
    accounts->close();
    settle();
    EXPECT_EQ(openWindow<frmAccounts>("frmAccounts"), nullptr);
    EXPECT_EQ(frontWindow(), dayBook) << frontName();
}

}  // namespace
