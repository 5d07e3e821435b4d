#pragma once
// The record behind the main window's drawn menus: what was measured for every item (keyed by
// command identifier and popup) and for every popup ("panel"), with a selection cursor, the
// image list that supplies the item pictures and the child windows' system menus that are left
// as the system draws them. It draws and measures nothing itself.
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace hv {

// Image list of the menu pictures, numbered from 1.
using MenuImageList = QVector<QPixmap>;

struct MenuItemEntry {
    int16_t ItemHeight = 0;
    int32_t ItemWidth = 0;   // low half caption width, high half shortcut text width
    int32_t Icon = 0;
    int16_t HotKeyPos = 0;
    uint8_t Status = 0;      // 2 separator, 4 "|Y}", 8 "|N}", 16 side-bar item
    QString Caption;
    QString OriginalCaption;
    qint64 MenuHandle = 0;
    int32_t CommandID = 0;
};

struct MenuPanelEntry {
    int32_t PanelHeight = 0;
    int32_t PanelWidth = 0;
    int32_t HotKeyEdge = 0;
    int32_t SideBarWidth = 0;
    int32_t SideBarExtent = 0;
    int32_t IconColumnWidth = 0;
    uint8_t SideBarFlags = 0;  // 2 picture, 4 text, 8 bitmap, 16 icon, 32 gradient
    QString SideBarCaption;
    int32_t SideBarForeColor = 0;
    int32_t SideBarBackColor = 0;
    qint64 SideBarItem = 0;    // text side bar: its font, owned here; picture: not owned
    qint64 MenuHandle = 0;
};

class clsMyMenu {
public:
    using PanelInfo = std::array<qint64, 11>;
    using IconData = std::array<qint64, 3>;

    clsMyMenu();
    ~clsMyMenu();
    clsMyMenu(const clsMyMenu&) = delete;
    clsMyMenu& operator=(const clsMyMenu&) = delete;

    qint64 MainMenuID = 0;
    qint64 OldWinProc = 0;
    qint64 ParentForm = 0;

    // Releases a text side bar's font; the menu code sets it to the drawing side's release.
    std::function<void(qint64)> ReleaseFont;

    int32_t TotalIcons() const;

    // Selected item; these throw std::out_of_range with no valid selection and
    // std::overflow_error for a value outside the field's width (field left unchanged).
    int32_t Icon() const;
    void setIcon(int32_t v);
    int16_t ItemHeight() const;
    void setItemHeight(int v);
    int32_t ItemWidth() const;
    void setItemWidth(int32_t v);
    int16_t HotKeyPos() const;
    void setHotKeyPos(int v);
    uint8_t Status() const;
    void setStatus(int v);
    QString Caption() const;
    void setCaption(const QString& v);
    QString OriginalCaption() const;
    void setOriginalCaption(const QString& v);

    const MenuImageList* ImageViewerObj() const { return m_images.get(); }
    qint64 ImageViewer() const;
    void SetImageViewer(std::shared_ptr<const MenuImageList> images) { m_images = std::move(images); }

    // Selected panel.
    bool SideBarIsText() const;
    qint64 SideBarItem() const;
    int32_t SideBarWidth() const;
    int32_t PanelWidth() const;
    int32_t PanelIDcount() const { return int32_t(m_panels.size()); }
    int32_t PanelHeight() const;
    int16_t HotKeyEdge() const;

    bool GetSetMDIchildSysMenu(qint64 hMenu, bool bSet);
    int16_t MenuIDcount() const { return int16_t(m_items.size()); }
    void UpdatePanelID(const PanelInfo& vData, const QString& sText, bool bPartial);
    void GetPanelInformation(PanelInfo& vData, QString& sText) const;
    bool SetMenuID(int32_t commandId, qint64 hSubMenu, bool byPosition, bool bAlwaysCreate);
    void GetIconData(IconData& vData, int32_t IconIndex) const;
    qint64 GetPanelID(int n) const;
    void PurgeObsoleteMenus(qint64 hSubMenu);

    static QString itemKey(int32_t commandId, qint64 hSubMenu);

private:
    MenuItemEntry& item();
    const MenuItemEntry& item() const;
    const MenuPanelEntry& panel() const;
    void releaseTextFont(const MenuPanelEntry& p);

    std::shared_ptr<const MenuImageList> m_images;
    QVector<MenuItemEntry> m_items;      // record k is m_items[k - 1]
    QHash<QString, int> m_itemIndex;
    int m_currentItem = 0;
    QVector<MenuPanelEntry> m_panels;
    QHash<QString, int> m_panelIndex;
    int m_currentPanel = 0;
    std::unique_ptr<QSet<QString>> m_childSysMenus;
};

}  // namespace hv
