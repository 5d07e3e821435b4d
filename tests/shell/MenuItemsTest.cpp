// The sweeps over the menus take every item of every menu, whatever its name.
#include "MainWindowSession.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class MenuItemsTest : public MainWindowSession {};

TEST_F(MenuItemsTest, SweepTakesEveryItemOfEveryMenu) {
    const QStringList items = windowItems();
    // An item named otherwise than "mnu…" (the Company menu's Backup) is swept too.
    EXPECT_TRUE(items.contains("backup")) << items.join(", ").toStdString();
    EXPECT_TRUE(items.contains("mnuJournal"));  // inside a sub-menu
    EXPECT_FALSE(items.contains("mnuCloseCompany"));
    // Every item the administrator sees can be clicked, but "Continuous Ledger", which has no
    // action and stays greyed.
    QStringList greyed;
    for (QAction* a : menuItems())
        if (!a->isEnabled())
            greyed << a->objectName();
    EXPECT_EQ(greyed, QStringList{"mnuContinuousLedger"});
}

// Backup, clicked in the Company menu, opens its window.
TEST_F(MenuItemsTest, BackupItemOpensTheBackupWindow) {
    QStringList opened;
    forEachMenuWindow([&](const QString& item) {
        if (item == "backup")
            for (QWidget* win : openWindows())
                opened << win->objectName();
    });
    EXPECT_TRUE(opened.contains("frmBackup")) << opened.join(", ").toStdString();
}

}  // namespace
}  // namespace hv::test
