/*
 * Keeps records of menu items and panels in two lists, each with a hash from a text key to the
 * record's 1-based number. SetMenuID finds or creates the records and moves the two selections;
 * the item and panel accessors then work on whatever is selected, so it has to run before them.
 * UpdatePanelID and GetPanelInformation carry panel measurements in and out through a fixed array
 * layout. PurgeObsoleteMenus drops the records of one popup and renumbers the rest, which is why
 * lists and hashes must be changed together.
 */
#include "shell/clsMyMenu.h"

#include <limits>

namespace hv {

namespace {

// Narrows an int to the field's type or throws: 40000 does not fit int16_t, and 256 or -1 does not
// fit uint8_t.
template <typename T>
T menuFieldChecked(int v) {
    if (v < int(std::numeric_limits<T>::min()) || v > int(std::numeric_limits<T>::max()))
        throw std::overflow_error("Overflow");
    return T(v);
}

QString menuHandleKey(qint64 h) { return QString::number(h); }

}  // namespace

clsMyMenu::clsMyMenu() = default;

clsMyMenu::~clsMyMenu() {
    // Fonts are released while the panel records and the ReleaseFont callback still exist; both
    // are members and are destroyed only after this body.
    for (const MenuPanelEntry& p : m_panels)
        releaseTextFont(p);
    m_itemIndex.clear();
    m_panelIndex.clear();
    m_childSysMenus.reset();
    m_images.reset();
    MainMenuID = 0;
    OldWinProc = 0;
    m_items.clear();
}

QString clsMyMenu::itemKey(int32_t commandId, qint64 hSubMenu) {
    // The dot keeps the two numbers apart: command 1 in popup 23 is "1.23", command 12 in popup 3
    // is "12.3".
    return QString::number(commandId) + QLatin1Char('.') + QString::number(hSubMenu);
}

void clsMyMenu::releaseTextFont(const MenuPanelEntry& p) {
    // Only a text side bar (flag 4) owns its handle. A picture's handle is left alone, and without
    // a callback nothing is released.
    if ((p.SideBarFlags & 4) && p.SideBarItem != 0 && ReleaseFont)
        ReleaseFont(p.SideBarItem);
}

int32_t clsMyMenu::TotalIcons() const { return m_images ? int32_t(m_images->size()) : 0; }

MenuItemEntry& clsMyMenu::item() {
    // Record numbers start at 1, so 0 means that nothing has been selected yet.
    if (m_currentItem < 1 || m_currentItem > m_items.size())
        throw std::out_of_range("Invalid procedure call or argument");
    return m_items[m_currentItem - 1];
}

const MenuItemEntry& clsMyMenu::item() const { return const_cast<clsMyMenu*>(this)->item(); }

const MenuPanelEntry& clsMyMenu::panel() const {
    if (m_currentPanel < 1 || m_currentPanel > m_panels.size())
        throw std::out_of_range("Invalid procedure call or argument");
    return m_panels[m_currentPanel - 1];
}

int32_t clsMyMenu::Icon() const { return item().Icon; }
void clsMyMenu::setIcon(int32_t v) { item().Icon = v; }
int16_t clsMyMenu::ItemHeight() const { return item().ItemHeight; }
void clsMyMenu::setItemHeight(int v) {
    // The selection is checked first: without one the caller gets out_of_range even if the value
    // would overflow too.
    MenuItemEntry& e = item();
    e.ItemHeight = menuFieldChecked<int16_t>(v);
}
int32_t clsMyMenu::ItemWidth() const { return item().ItemWidth; }
void clsMyMenu::setItemWidth(int32_t v) { item().ItemWidth = v; }
int16_t clsMyMenu::HotKeyPos() const { return item().HotKeyPos; }
void clsMyMenu::setHotKeyPos(int v) {
    MenuItemEntry& e = item();
    e.HotKeyPos = menuFieldChecked<int16_t>(v);
}
uint8_t clsMyMenu::Status() const { return item().Status; }
void clsMyMenu::setStatus(int v) {
    MenuItemEntry& e = item();
    e.Status = menuFieldChecked<uint8_t>(v);
}
QString clsMyMenu::Caption() const { return item().Caption; }
void clsMyMenu::setCaption(const QString& v) { item().Caption = v; }
QString clsMyMenu::OriginalCaption() const { return item().OriginalCaption; }
void clsMyMenu::setOriginalCaption(const QString& v) { item().OriginalCaption = v; }

// The list's address as a number, 0 without a list. It identifies the list only while that list is
// alive.
qint64 clsMyMenu::ImageViewer() const { return m_images ? qint64(quintptr(m_images.get())) : 0; }

bool clsMyMenu::SideBarIsText() const {
    // Answers false without a valid selection, where the accessors using panel() throw.
    if (m_currentPanel < 1 || m_currentPanel > m_panels.size())
        return false;
    return (m_panels[m_currentPanel - 1].SideBarFlags & 4) != 0;
}
qint64 clsMyMenu::SideBarItem() const { return panel().SideBarItem; }
int32_t clsMyMenu::SideBarWidth() const { return panel().SideBarWidth; }
int32_t clsMyMenu::PanelWidth() const { return panel().PanelWidth; }
int32_t clsMyMenu::PanelHeight() const {
    if (m_currentPanel < 1 || m_currentPanel > m_panels.size())
        return 0;
    return m_panels[m_currentPanel - 1].PanelHeight;
}
int16_t clsMyMenu::HotKeyEdge() const { return int16_t(panel().HotKeyEdge); }

// With bSet the handle is recorded and the answer is false, even if it was there before; without
// it the answer tells whether the handle is recorded.
bool clsMyMenu::GetSetMDIchildSysMenu(qint64 hMenu, bool bSet) {
    const QString key = menuHandleKey(hMenu);
    if (bSet) {
        if (!m_childSysMenus)
            m_childSysMenus = std::make_unique<QSet<QString>>();
        m_childSysMenus->insert(key);
        return false;
    }
    return m_childSysMenus && m_childSysMenus->contains(key);
}

void clsMyMenu::UpdatePanelID(const PanelInfo& vData, const QString& sText, bool bPartial) {
    if (m_currentPanel < 1 || m_currentPanel > m_panels.size())
        return;
    MenuPanelEntry& p = m_panels[m_currentPanel - 1];
    p.PanelWidth = int32_t(vData[0]);
    p.PanelHeight = int32_t(vData[1]);
    p.HotKeyEdge = int32_t(vData[2]);
    p.IconColumnWidth = int32_t(vData[3]);
    // A partial update stores only the four measurements above and keeps the side bar as it is.
    if (bPartial)
        return;
    p.SideBarWidth = int32_t(vData[4]);
    p.SideBarExtent = int32_t(vData[5]);
    p.SideBarBackColor = int32_t(vData[6]);
    p.SideBarForeColor = int32_t(vData[7]);
    p.SideBarCaption = sText;
    // Element 8 of the array is not used, neither here nor in GetPanelInformation.
    p.SideBarFlags = uint8_t(vData[9] & 0xFF);
    p.SideBarItem = vData[10];
}

void clsMyMenu::GetPanelInformation(PanelInfo& vData, QString& sText) const {
    vData.fill(0);
    if (m_currentItem < 1 || m_currentItem > m_items.size())
        return;
    // The panel is found through the selected item's popup, not through m_currentPanel. If there
    // is none, the array stays zero and sText keeps what the caller passed.
    auto it = m_panelIndex.constFind(menuHandleKey(m_items[m_currentItem - 1].MenuHandle));
    if (it == m_panelIndex.cend())
        return;
    const MenuPanelEntry& p = m_panels[*it - 1];
    // The width comes back 16 larger than stored: 200 reads as 216. The array is therefore not a
    // plain round trip into UpdatePanelID.
    vData[0] = qint64(p.PanelWidth) + 16;
    vData[1] = p.PanelHeight;
    vData[2] = p.HotKeyEdge;
    vData[3] = p.IconColumnWidth;
    vData[4] = p.SideBarWidth;
    vData[5] = p.SideBarExtent;
    vData[6] = p.SideBarBackColor;
    vData[7] = p.SideBarForeColor;
    vData[9] = p.SideBarFlags;
    vData[10] = p.SideBarItem;
    sText = p.SideBarCaption;
}

bool clsMyMenu::SetMenuID(int32_t commandId, qint64 hSubMenu, bool byPosition, bool bAlwaysCreate) {
    bool found = false;
    bool result = false;
    if (byPosition) {
        // Here commandId is a record number, taken without a range check; item() does the checking
        // when a field is used.
        m_currentItem = commandId;
        found = true;
    } else {
        auto it = m_itemIndex.constFind(itemKey(commandId, hSubMenu));
        if (it != m_itemIndex.cend()) {
            m_currentItem = *it;
            found = true;
        }
    }
    if (found) {
        // The answer depends on the mode. With bAlwaysCreate, true means a record was added and
        // false that it existed; without it, true means found and false means not found, with the
        // item selection left as it was.
        result = !bAlwaysCreate;
    } else if (bAlwaysCreate) {
        MenuItemEntry e;
        e.CommandID = commandId;
        e.MenuHandle = hSubMenu;
        m_items.append(e);
        // The size after appending is the new record's 1-based number.
        m_itemIndex.insert(itemKey(commandId, hSubMenu), int(m_items.size()));
        m_currentItem = int(m_items.size());
        const QString pk = menuHandleKey(hSubMenu);
        // Items of one popup share one panel record, made with the first of them.
        if (!m_panelIndex.contains(pk)) {
            MenuPanelEntry p;
            p.MenuHandle = hSubMenu;
            m_panels.append(p);
            m_panelIndex.insert(pk, int(m_panels.size()));
        }
        result = true;
    }
    // The panel selection follows hSubMenu in each mode, also by position. An unknown popup leaves
    // the former panel selected.
    auto pit = m_panelIndex.constFind(menuHandleKey(hSubMenu));
    if (pit != m_panelIndex.cend())
        m_currentPanel = *pit;
    return result;
}

void clsMyMenu::GetIconData(IconData& vData, int32_t IconIndex) const {
    vData.fill(0);
    if (!m_images)
        return;
    // A number outside the list leaves the first two elements 0; the status of the selected item
    // is still reported below.
    if (IconIndex >= 1 && IconIndex <= m_images->size()) {
        const QPixmap& pm = m_images->at(IconIndex - 1);
        vData[0] = pm.isNull() ? 0 : qint64(pm.cacheKey());
        vData[1] = pm.isNull() ? 0 : 1;  // a bitmap picture
    }
    if (m_currentItem >= 1 && m_currentItem <= m_items.size()) {
        const uint8_t s = m_items[m_currentItem - 1].Status;
        // Flag 4 wins when both are set: status 12 gives 1.
        if (s & 4)
            vData[2] = 1;
        else if (s & 8)
            vData[2] = 2;
    }
}

qint64 clsMyMenu::GetPanelID(int n) const {
    if (n < 1 || n > m_panels.size())
        return 0;
    return m_panels[n - 1].MenuHandle;
}

void clsMyMenu::PurgeObsoleteMenus(qint64 hSubMenu) {
    QVector<MenuItemEntry> items;
    for (const MenuItemEntry& e : std::as_const(m_items))
        if (e.MenuHandle != hSubMenu)
            items.append(e);
    m_items = std::move(items);
    // Removing records moves later ones down, so the hash is rebuilt. If record 2 of 3 goes, the
    // former record 3 becomes 2. The selected numbers are not moved along, so SetMenuID must
    // select again before item or panel fields are used.
    m_itemIndex.clear();
    for (int k = 0; k < m_items.size(); ++k)
        m_itemIndex.insert(itemKey(m_items[k].CommandID, m_items[k].MenuHandle), k + 1);

    QVector<MenuPanelEntry> panels;
    for (const MenuPanelEntry& p : std::as_const(m_panels)) {
        if (p.MenuHandle != hSubMenu)
            panels.append(p);
        else
            releaseTextFont(p);
    }
    m_panels = std::move(panels);
    m_panelIndex.clear();
    for (int k = 0; k < m_panels.size(); ++k)
        m_panelIndex.insert(menuHandleKey(m_panels[k].MenuHandle), k + 1);

    // The system may hand out the same handle number again, so its mark must not outlive the menu.
    if (m_childSysMenus)
        m_childSysMenus->remove(menuHandleKey(hSubMenu));
}

}  // namespace hv
