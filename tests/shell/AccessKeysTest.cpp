// Access keys are unique within each menu and within each window: no two items of one menu and no
// two controls a window shows together answer the same Alt+letter.
#include "MainWindowSession.h"
#include "app/WindowHost.h"
#include "contacts/frmAddressBook.h"
#include "diary/frmCalList.h"
#include "draws/frmDrawReceipt.h"
#include "cases/frmCase.h"
#include "plans/frmFixedPlan.h"
#include "interest/frmIntrestCalculation.h"
#include "interest/frmIntrestCalculationOnBalance.h"
#include "loans/frmLoanLedger11.h"
#include "cases/frmOldCase.h"
#include "interest/frmSimpleInterestClassic.h"
#include "maintenance/frmAutoBackup.h"
#include "maintenance/frmBackupEmail.h"
#include "masters/frmAccounts.h"
#include "messaging/frmFeedbackRating.h"
#include "messaging/frmMobileApp.h"
#include "messaging/frmSMSLog.h"
#include "messaging/frmWhatsapp.h"
#include "messaging/frmYoutubeVideo.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace hv;
using namespace hv::test;

namespace {

// The access key of a caption ("&Print" -> "P"), empty without one.
QString accessKeyOf(const QString& caption) {
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? QString() : QKeySequence(key[0].key()).toString();
}

// The captions that share an access key, as "key: caption, caption" lines.
QStringList clashes(const QList<QPair<QString, QString>>& captionsByName) {
    QMap<QString, QStringList> byKey;
    for (const auto& [name, caption] : captionsByName) {
        const QString key = accessKeyOf(caption);
        if (!key.isEmpty())
            byKey[key] << name + " \"" + caption + "\"";
    }
    QStringList out;
    for (auto it = byKey.constBegin(); it != byKey.constEnd(); ++it)
        if (it.value().size() > 1)
            out << "Alt+" + it.key() + ": " + it.value().join(", ");
    return out;
}

// The captions of a window's controls that take an access key and that it shows: buttons, boxes
// and options, labels that lead to a box, group frames and tabs.
QList<QPair<QString, QString>> windowCaptions(QWidget* window) {
    QList<QPair<QString, QString>> out;
    // (a control greyed now answers its key once it is enabled)
    const auto shown = [window](QWidget* c) { return c->isVisibleTo(window); };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shown(b))
            out.append({b->objectName(), b->text()});
    for (QLabel* l : window->findChildren<QLabel*>())
        if (shown(l) && l->buddy())
            out.append({l->objectName(), l->text()});
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (shown(g))
            out.append({g->objectName(), g->title()});
    for (QTabBar* t : window->findChildren<QTabBar*>())
        if (shown(t))
            for (int i = 0; i < t->count(); ++i)
                out.append({t->objectName() + "/" + QString::number(i), t->tabText(i)});
    return out;
}

class AccessKeysTest : public MainWindowSession {};

// Every menu of the main window, the menu bar included.
TEST_F(AccessKeysTest, UniqueWithinEachMenu) {
    QStringList failures;
    QList<QPair<QString, QString>> bar;
    for (QAction* a : w->menuBar()->actions())
        bar.append({a->objectName(), a->text()});
    for (const QString& c : clashes(bar))
        failures << "menu bar: " + c;
    for (QMenu* m : w->findChildren<QMenu*>()) {
        QList<QPair<QString, QString>> items;
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                items.append({a->objectName(), a->text()});
        for (const QString& c : clashes(items))
            failures << m->objectName() + ": " + c;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The Display menu's balance sheet and cash or bank book, log book and over-all balance report
// each answer a key of their own.
TEST_F(AccessKeysTest, DisplayMenuKeysOfTheBooks) {
    const QStringList names = {"mnuFinal_0", "mnuCashBook", "mnuLogBook", "mnuOverAllBalanceReport"};
    QStringList keys;
    for (const QString& n : names)
        keys << accessKeyOf(w->item(n)->text());
    EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(",").toStdString();
    EXPECT_EQ(w->item("mnuFinal_0")->text(), "&Balance Sheet");
    EXPECT_EQ(w->item("mnuLogBook")->text(), "L&og Book");
}

// Every window that a menu item opens, as it opens.
TEST_F(AccessKeysTest, UniqueWithinEachWindow) {
    QStringList failures;
    int windows = 0;
    forEachMenuWindow([&](const QString& item) {
        for (QWidget* window : openWindows()) {
            ++windows;
            for (const QString& c : clashes(windowCaptions(window)))
                failures << item + " / " + window->objectName() + ": " + c;
        }
    });
    EXPECT_GT(windows, 20);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The windows that open from other windows, not from a menu item.
TEST_F(AccessKeysTest, UniqueWithinWindowsOpenedFromOthers) {
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"frmAccounts", [] { return showWindow<frmAccounts>("frmAccounts"); }},
        {"frmCase", [] { return showWindow<frmCase>("frmCase"); }},
        {"frmOldCase", [] { return showWindow<frmOldCase>("frmOldCase"); }},
        {"frmDrawReceipt", [] { return showWindow<frmDrawReceipt>("frmDrawReceipt"); }},
        {"frmSMSLog", [] { return showWindow<frmSMSLog>("frmSMSLog"); }},
        {"frmWhatsapp", [] { return showWindow<frmWhatsapp>("frmWhatsapp"); }},
        {"frmMobileApp", [] { return showWindow<frmMobileApp>("frmMobileApp"); }},
        {"frmFeedbackRating", [] { return showWindow<frmFeedbackRating>("frmFeedbackRating"); }},
        {"frmYoutubeVideo", [] { return showWindow<frmYoutubeVideo>("frmYoutubeVideo"); }},
        {"frmAddressBook", [] { return showWindow<frmAddressBook>("frmAddressBook"); }},
        {"frmCalList", [] { return showWindow<frmCalList>("frmCalList"); }},
        {"frmSimpleInterestClassic", [] { return showWindow<frmSimpleInterestClassic>("frmSimpleInterestClassic"); }},
        {"frmIntrestCalculationOnBalance",
         [] { return showWindow<frmIntrestCalculationOnBalance>("frmIntrestCalculationOnBalance"); }},
        {"frmIntrestCalculation", [] { return showWindow<frmIntrestCalculation>("frmIntrestCalculation"); }},
        {"frmFixedPlan", [] { return showWindow<frmFixedPlan>("frmFixedPlan"); }},
        {"frmLoanLedger11", [] { return showWindow<frmLoanLedger11>("frmLoanLedger11"); }},
        {"frmAutoBackup", [] { return showWindow<frmAutoBackup>("frmAutoBackup"); }},
        {"frmBackupEmail", [] { return showWindow<frmBackupEmail>("frmBackupEmail"); }},
    };
    QStringList failures;
    for (const auto& [name, open] : windows) {
        QWidget* window = open();
        QApplication::processEvents();
        if (!window) {
            failures << QString::fromLatin1(name) + ": did not open";
            continue;
        }
        for (const QString& c : clashes(windowCaptions(window)))
            failures << QString::fromLatin1(name) + ": " + c;
        closeAll();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
