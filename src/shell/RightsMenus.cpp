/*
 * Turns the rights read at login into a list of show or hide decisions for menu objects.
 * UserMenuRights walks the fixed table in targets() and asks the rights for each row, so the
 * table's order becomes the order of the result.
 */
#include "shell/RightsMenus.h"

#include "app/Rights.h"


namespace hv {

namespace {

struct EntryTargets {
    const char* entry;
    QStringList names;
};

const QVector<EntryTargets>& targets() {
    static const QVector<EntryTargets> t = {
        {"Display Menu", {QStringLiteral("mnuDisplay")}},
        {"Master Menu", {QStringLiteral("mnuAdministration")}},
        // The repair tools stand in the Help menu but need the Utilities right.
        {"Utilities Menu", {QStringLiteral("mnuUtilities"), QStringLiteral("mnuremive")}},
        {"Masters Menu", {QStringLiteral("mnuAdministration")}},
        {"Entries Menu", {QStringLiteral("mnuTransaction")}},
        {"Reports Menu", {QStringLiteral("mnuDisplay")}},
        {"Financial Reports",
         {QStringLiteral("mnuTrail"), QStringLiteral("mnuFinal_0"), QStringLiteral("mnuFinal_1"),
          QStringLiteral("mnuFinal_2")}},
    };
    return t;
}

}  // namespace

QVector<MenuRight> UserMenuRights(const UserRights& rights) {
    QVector<MenuRight> out;
    if (rights.superUser())
        return out;
    for (const EntryTargets& t : targets()) {
        const QString entry = QString::fromUtf8(t.entry);
        // An empty optional means no decision for this entry, which differs from a stored false.
        const std::optional<bool> visible = rights.menuRow(entry);
        if (!visible)
            continue;
        // One row can reach several objects: "Financial Reports" yields four decisions with the
        // same value.
        for (const QString& name : t.names)
            out.push_back({entry, name, *visible});
    }
    return out;
}

}  // namespace hv
