// Access keys are unique within each menu and within each window: no two items of one menu and no
// two controls a window shows together answer the same Alt+letter.
#include "MainWindowSession.h"
#include "support/KeyPress.h"
#include "app/Captions.h"
#include "app/WindowHost.h"
#include "app/LoginState.h"
#include "app/frmCompanyList.h"
#include "app/frmCreateCompany.h"
#include "app/frmDeleteCompany.h"
#include "app/frmLogin.h"
#include "entries/frmQuickPayment.h"
#include "contacts/frmAddressBook.h"
#include "maintenance/frmChangeFinancialYear.h"
#include "masters/frmAccountsGroupDetails.h"
#include "reports/frmPrintBill.h"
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
#include <QSet>
#include <QShortcut>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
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
// and options, labels that lead to a box, group frames and tabs. With hidden, also those of its
// controls hidden now (a panel it shows later). A save button showing "&Save" counts with the
// caption it shows for a stored record too.
QList<QPair<QString, QString>> windowCaptions(QWidget* window, bool hidden = false) {
    QList<QPair<QString, QString>> out;
    // (a control greyed now answers its key once it is enabled)
    const auto shown = [window, hidden](QWidget* c) { return hidden || c->isVisibleTo(window); };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shown(b)) {
            out.append({b->objectName(), b->text()});
            if (b->text() == kSaveCaption)
                out.append({b->objectName() + " for a stored record", kUpdateCaption});
        }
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

class AccessKeysTest : public MainWindowSession {
protected:
    // The access keys of the main menu bar's menus, which answer in every window.
    QList<QPair<QString, QString>> menuBarCaptions() const {
        QList<QPair<QString, QString>> out;
        for (QAction* a : w->menuBar()->actions())
            if (a->isVisible())
                out.append({"menu bar " + a->objectName(), a->text()});
        return out;
    }
    // The window's captions that take a key of the menu bar, or of each other (those it shows).
    QStringList keyClashes(QWidget* window) const {
        QStringList out = clashes(windowCaptions(window));
        const QList<QPair<QString, QString>> bar = menuBarCaptions();
        QSet<QString> barKeys;
        for (const auto& [name, caption] : bar)
            barKeys << accessKeyOf(caption);
        for (const auto& [name, caption] : windowCaptions(window, true))
            if (barKeys.contains(accessKeyOf(caption)))
                out << "Alt+" + accessKeyOf(caption) + ": " + name + " \"" + caption + "\" and the menu bar's";
        out.removeDuplicates();
        return out;
    }
    // The window's own shortcuts (its QShortcuts and actions) that another of them, or an item of
    // the main window's menus, takes too.
    QStringList shortcutClashes(QWidget* window) const {
        QMap<QString, QStringList> byKey;
        for (QAction* a : w->findChildren<QAction*>())
            if (!a->shortcut().isEmpty() && !window->isAncestorOf(qobject_cast<QWidget*>(a->parent())))
                byKey[a->shortcut().toString()] << "menu " + a->objectName();
        QMap<QString, QStringList> own;
        for (QShortcut* sc : window->findChildren<QShortcut*>())
            if (sc->isEnabled())
                own[sc->key().toString()] << "shortcut of " + (sc->parent() ? sc->parent()->objectName() : QString());
        for (QAction* a : window->findChildren<QAction*>())
            if (!a->shortcut().isEmpty())
                own[a->shortcut().toString()] << "action " + a->objectName();
        QStringList out;
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            if (it.value().size() > 1 || byKey.contains(it.key()))
                out << it.key() + ": " + (it.value() + byKey.value(it.key())).join(", ");
        return out;
    }
};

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

// Every window that a menu item opens, as it opens: no key does two things in it, neither two
// of its controls nor one of them and a menu of the menu bar (Alt+D opens the Display menu in the
// quick entry as everywhere, Alt+A the Masters menu), nor a shortcut of its own and another or an
// item of the main window's menus.
TEST_F(AccessKeysTest, UniqueWithinEachWindow) {
    QStringList failures;
    int windows = 0;
    forEachMenuWindow([&](const QString& item) {
        for (QWidget* window : openWindows()) {
            ++windows;
            for (const QString& c : keyClashes(window) + shortcutClashes(window))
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
        {"frmChangeFinancialYear",
         [] {
             ShowChangeFinancialYear(QStringLiteral("Test Finance"), login().CompanyFolder);
             return findWindow("frmChangeFinancialYear");
         }},
        {"frmPrintBill", [] { return showWindow<frmPrintBill>("frmPrintBill"); }},
        {"frmAccountsGroupDetails", [] { return showWindow<frmAccountsGroupDetails>("frmAccountsGroupDetails"); }},
        {"frmCompanyList", [] { return showWindow<frmCompanyList>("frmCompanyList"); }},
        {"frmCreateCompany", [] { return showWindow<frmCreateCompany>("frmCreateCompany"); }},
        {"frmDeleteCompany", [] { return showWindow<frmDeleteCompany>("frmDeleteCompany"); }},
        {"frmLogin", [] { return showWindow<frmLogin>("frmLogin"); }},
    };
    QStringList failures;
    for (const auto& [name, open] : windows) {
        QWidget* window = open();
        QApplication::processEvents();
        if (!window) {
            failures << QString::fromLatin1(name) + ": did not open";
            continue;
        }
        for (const QString& c : keyClashes(window) + shortcutClashes(window))
            failures << QString::fromLatin1(name) + ": " + c;
        closeAll();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace

namespace {

// In the quick receipt, with a stored receipt in hand, Alt+D opens the Display menu and Alt+A the
// Masters menu, as in every window: neither presses the window's Delete (nor asks to delete) or
// Attach.
TEST_F(AccessKeysTest, MenuKeysOpenTheMenusInTheQuickEntryToo) {
    ASSERT_TRUE(showActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_F6);
    auto* quick = openWindow<frmQuickPayment>("frmQuickPayment");
    ASSERT_NE(quick, nullptr);
    quick->cmdDelete->setEnabled(true);
    for (const auto& [key, menu] : {std::pair{Qt::Key_D, w->mnuDisplay}, std::pair{Qt::Key_A, w->mnuAdministration}}) {
        quick->txtAmount->setFocus();
        QApplication::processEvents();
        msg->clear();
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << menu->objectName().toStdString();
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

// A guard of the main window's keys: each function key of its menus opens its window, also
// pressed in a window in front of it (the quick receipt's amount box).
TEST_F(AccessKeysTest, FunctionKeysOfTheMenusOpenTheirWindowsFromAnyWindow) {
    struct FKey {
        QKeySequence key;
        const char* window;
    };
    const FKey keys[] = {{QKeySequence(Qt::Key_F5), "frmQuickPayment"},    {QKeySequence(Qt::Key_F7), "frmPayment"},
                         {QKeySequence(Qt::Key_F11), "frmCalculator"},     {QKeySequence(Qt::CTRL | Qt::Key_F8), "frmCalMnth"},
                         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8), "frmAppts"}};
    for (const FKey& k : keys) {
        SCOPED_TRACE(k.key.toString().toStdString());
        ASSERT_TRUE(showActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_F6);
        auto* quick = openWindow<frmQuickPayment>("frmQuickPayment");
        ASSERT_NE(quick, nullptr);
        quick->txtAmount->setFocus();
        QApplication::processEvents();
        QTest::keySequence(QApplication::focusWidget(), k.key);
        QApplication::processEvents();
        EXPECT_NE(findWindow(QString::fromLatin1(k.window)), nullptr);
        closeAll();
    }
}

}  // namespace
