// The drawn menus' record: item and panel selection, the panel array, icon data, purging.
#include "shell/clsMyMenu.h"

#include <gtest/gtest.h>

using namespace hv;

namespace {

TEST(MenuRecordTest, SetMenuIdSelectsAndCreates) {
    clsMyMenu m;
    struct Step {
        int32_t cmd;
        qint64 menu;
        bool always;
        bool result;
        int count;         // item records afterwards
        int selectedIcon;  // Icon of the selected record afterwards (each new record is tagged)
    };
    // Each step that creates a record then tags it with Icon = its number of records.
    const Step steps[] = {
        {1203, 3016, true, true, 1, 1},    // new pair: made and selected
        {1203, 3016, true, false, 1, 1},   // same pair again: nothing new, same record
        {1203, 4000, true, true, 2, 2},    // same command in another popup: its own record
        {1203, 3016, false, true, 2, 1},   // lookup of an existing pair selects it
        {9999, 3016, false, false, 2, 1},  // missing pair: false, selection unchanged
        {1204, 3016, true, true, 3, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(clsMyMenu::itemKey(s.cmd, s.menu).toStdString());
        const int before = m.MenuIDcount();
        EXPECT_EQ(m.SetMenuID(s.cmd, s.menu, false, s.always), s.result);
        EXPECT_EQ(m.MenuIDcount(), s.count);
        if (m.MenuIDcount() > before)
            m.setIcon(m.MenuIDcount());
        EXPECT_EQ(m.Icon(), s.selectedIcon);
    }
    // One panel per popup: the first item made it, later items reused it.
    EXPECT_EQ(m.PanelIDcount(), 2);
    EXPECT_EQ(m.GetPanelID(1), 3016);
    EXPECT_EQ(m.GetPanelID(2), 4000);
    EXPECT_EQ(m.GetPanelID(3), 0);
    // By position: the command is the record number.
    EXPECT_FALSE(m.SetMenuID(2, 4000, true, true));
    EXPECT_EQ(m.Icon(), 2);
    EXPECT_EQ(clsMyMenu::itemKey(1203, 3016), QStringLiteral("1203.3016"));
}

TEST(MenuRecordTest, ItemPropertiesNeedASelectionAndKeepTheirWidths) {
    clsMyMenu m;
    EXPECT_THROW(m.Icon(), std::out_of_range);
    EXPECT_THROW(m.setCaption(QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(m.PanelWidth(), std::out_of_range);
    EXPECT_EQ(m.PanelHeight(), 0);
    EXPECT_FALSE(m.SideBarIsText());

    ASSERT_TRUE(m.SetMenuID(7, 100, false, true));
    m.setItemHeight(19);
    m.setHotKeyPos(12);
    m.setStatus(2);
    EXPECT_THROW(m.setItemHeight(40000), std::overflow_error);
    EXPECT_THROW(m.setHotKeyPos(-40000), std::overflow_error);
    EXPECT_THROW(m.setStatus(256), std::overflow_error);
    EXPECT_EQ(m.ItemHeight(), 19);
    EXPECT_EQ(m.HotKeyPos(), 12);
    m.setStatus(m.Status() | 8);
    EXPECT_EQ(m.Status(), 10);
}

TEST(MenuRecordTest, PanelInformationAndIconData) {
    clsMyMenu m;
    ASSERT_TRUE(m.SetMenuID(1, 500, false, true));
    m.setStatus(8);  // "|N}"
    clsMyMenu::PanelInfo in{};
    in = {120, 60, 80, 23, 32, 0x00100020, 0xC0C0C0, 0xFF, 99, 4 | 32, 777};
    m.UpdatePanelID(in, QStringLiteral("Halvane"), true);  // no side bar: first four only

    clsMyMenu::PanelInfo out;
    out.fill(-5);
    QString caption = QStringLiteral("old");
    m.GetPanelInformation(out, caption);
    const clsMyMenu::PanelInfo partial = {136, 60, 80, 23, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(out, partial);
    EXPECT_TRUE(caption.isEmpty());
    EXPECT_FALSE(m.SideBarIsText());

    m.UpdatePanelID(in, QStringLiteral("Halvane"), false);
    m.GetPanelInformation(out, caption);
    const clsMyMenu::PanelInfo full = {136, 60, 80, 23, 32, 0x00100020, 0xC0C0C0, 0xFF, 0, 36, 777};
    EXPECT_EQ(out, full);
    EXPECT_EQ(caption, QStringLiteral("Halvane"));
    EXPECT_TRUE(m.SideBarIsText());
    EXPECT_EQ(m.SideBarItem(), 777);

    clsMyMenu::IconData icon;
    icon.fill(-1);
    m.GetIconData(icon, 1);
    EXPECT_EQ(icon, (clsMyMenu::IconData{0, 0, 0}));  // no image list
    auto images = std::make_shared<MenuImageList>();
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    images->append(pm);
    m.SetImageViewer(images);
    EXPECT_EQ(m.TotalIcons(), 1);
    m.GetIconData(icon, 1);
    EXPECT_EQ(icon[0], qint64(pm.cacheKey()));
    EXPECT_EQ(icon[1], 1);
    EXPECT_EQ(icon[2], 2);
    m.setStatus(4 | 8);  // "|Y}" wins
    m.GetIconData(icon, 1);
    EXPECT_EQ(icon[2], 1);
}

TEST(MenuRecordTest, PurgeDropsOnePopupAndReleasesItsFont) {
    QList<qint64> released;
    {
        clsMyMenu m;
        m.ReleaseFont = [&released](qint64 h) { released.append(h); };
        clsMyMenu::PanelInfo textBar = {0, 0, 0, 0, 20, 0, 0, 0, 0, 4, 11};
        clsMyMenu::PanelInfo pictureBar = {0, 0, 0, 0, 20, 0, 0, 0, 0, 2 | 8, 22};
        m.SetMenuID(1, 100, false, true);
        m.SetMenuID(2, 100, false, true);
        m.UpdatePanelID(textBar, QStringLiteral("A"), false);
        m.SetMenuID(1, 200, false, true);
        m.UpdatePanelID({0, 0, 0, 0, 20, 0, 0, 0, 0, 4, 33}, QStringLiteral("B"), false);
        m.SetMenuID(1, 300, false, true);
        m.UpdatePanelID(pictureBar, QString(), false);
        m.GetSetMDIchildSysMenu(100, true);

        m.PurgeObsoleteMenus(100);
        EXPECT_EQ(released, QList<qint64>{11});
        EXPECT_EQ(m.MenuIDcount(), 2);
        EXPECT_EQ(m.PanelIDcount(), 2);
        EXPECT_FALSE(m.SetMenuID(2, 100, false, false));
        EXPECT_TRUE(m.SetMenuID(1, 200, false, false));
        EXPECT_EQ(m.SideBarItem(), 33);
        EXPECT_TRUE(m.SetMenuID(1, 300, false, false));
        EXPECT_FALSE(m.GetSetMDIchildSysMenu(100, false));
    }
    // Release frees the remaining text side bar's font, never the picture.
    EXPECT_EQ(released, (QList<qint64>{11, 33}));

    clsMyMenu only;
    only.SetMenuID(1, 100, false, true);
    only.PurgeObsoleteMenus(100);
    EXPECT_EQ(only.MenuIDcount(), 0);
    EXPECT_EQ(only.PanelIDcount(), 0);
}

TEST(MenuRecordTest, ChildSystemMenusAreRegisteredOnce) {
    clsMyMenu m;
    EXPECT_FALSE(m.GetSetMDIchildSysMenu(42, false));
    EXPECT_FALSE(m.GetSetMDIchildSysMenu(42, true));
    EXPECT_FALSE(m.GetSetMDIchildSysMenu(42, true));
    EXPECT_TRUE(m.GetSetMDIchildSysMenu(42, false));
    EXPECT_FALSE(m.GetSetMDIchildSysMenu(43, false));
    m.PurgeObsoleteMenus(42);
    EXPECT_FALSE(m.GetSetMDIchildSysMenu(42, false));
}

}  // namespace
