// Closing the report window brings back the window whose report it showed, whichever windows
// were opened before or after it.
#include "MainWindowSession.h"
#include "app/FrontWindow.h"
#include "app/WindowHost.h"
#include "reports/frmPrint1.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace hv;
using namespace hv::test;

namespace {

class PreviewReturnTest : public MainWindowSession {};

TEST_F(PreviewReturnTest, ClosingThePreviewReturnsToTheWindowThatPrinted) {
    // The trading account opened after the balance sheet, and before it.
    for (const bool sheetFirst : {true, false}) {
        // Names the order under test in a failure: true when the balance sheet opens first, false
        // when it opens last.
        SCOPED_TRACE(sheetFirst);
        for (const char* item : sheetFirst ? std::vector<const char*>{"mnuFinal_0", "mnuFinal_2", "mnuFinal_1"}
                                           : std::vector<const char*>{"mnuFinal_2", "mnuFinal_1", "mnuFinal_0"})
            MDIForm1::runOpener(QString::fromLatin1(item));
        QWidget* sheet = findWindow("frmBalanceSheet");
        ASSERT_NE(sheet, nullptr);
        // In the first order two windows have opened over the sheet, so it is brought to the front
        // before Print is clicked.
        WindowHost::instance()->activate(sheet);
        QApplication::processEvents();
        ASSERT_EQ(frontWindow(), sheet);
        sheet->findChild<QPushButton*>("cmdPrint")->click();
        QApplication::processEvents();
        auto* preview = openWindow<frmPrint1>("frmPrint1");
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(frontWindow(), preview);
        preview->cmdClose->click();
        // processEvents() alone does not carry out deletions asked for with deleteLater(), so they
        // are sent here, before the window is looked up by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(openWindow<frmPrint1>("frmPrint1"), nullptr);
        // The message of the next check reads the front window's name, so a null one has to end
        // the test first.
        ASSERT_NE(frontWindow(), nullptr);
        EXPECT_EQ(frontWindow(), sheet) << frontWindow()->objectName().toStdString();
        closeAll();
    }
}

}  // namespace
