// A window holding an unsaved entry asks before it closes, whichever way it is closed; an empty
// or just-saved one closes at once. An Esc that only closed a drop-down closes nothing.
#include "app/EntryGuard.h"
#include "app/WindowKeys.h"
#include "support/KeyPress.h"
#include "support/ScriptedMsg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// A window with one entry box (the entry) and a drop-down list.
struct GuardedWindow {
    QPointer<QWidget> window = new QWidget;
    QLineEdit* entry = new QLineEdit(window);
    QComboBox* combo = new QComboBox(window);

    GuardedWindow() {
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* v = new QVBoxLayout(window);
        v->addWidget(entry);
        v->addWidget(combo);
        combo->addItems({QStringLiteral("D"), QStringLiteral("C")});
        WindowKeys::install(window);
        EntryGuard::install(window, [e = entry] { return !e->text().isEmpty(); });
        EXPECT_TRUE(showActive(window));
    }
    ~GuardedWindow() { delete window.data(); }
    bool open() const { return !window.isNull() && window->isVisible(); }
};

struct CloseWay {
    const char* name;
    std::function<void(GuardedWindow&)> close;
};

const CloseWay kCloseWays[] = {
    {"Esc", [](GuardedWindow& g) { pressKey(g.entry, Qt::Key_Escape); }},
    {"close", [](GuardedWindow& g) { g.window->close(); }},
};

}  // namespace

TEST(EntryGuardTest, AnUnsavedEntryAsksAndNoKeepsTheWindow) {
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        ScriptedMsg msg;
        GuardedWindow g;
        g.entry->setText(QStringLiteral("typed"));
        g.entry->setFocus();
        msg.answer(MsgResult::No);
        way.close(g);
        ASSERT_EQ(msg.records().size(), 1u);
        EXPECT_EQ(msg.records()[0].text, "Do You Want to Cancel Entry?");
        EXPECT_EQ(msg.records()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(msg.records()[0].icon, MsgIcon::Question);
        EXPECT_EQ(msg.records()[0].title, "");
        ASSERT_TRUE(g.open());
        EXPECT_EQ(g.entry->text(), "typed");

        msg.answer(MsgResult::Yes);
        way.close(g);
        EXPECT_EQ(msg.records().size(), 2u);
        EXPECT_FALSE(g.open());
    }
}

TEST(EntryGuardTest, AnEmptyWindowClosesWithoutAQuestion) {
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        ScriptedMsg msg;
        GuardedWindow g;
        g.entry->setFocus();
        way.close(g);
        EXPECT_TRUE(msg.records().empty());
        EXPECT_FALSE(g.open());
    }
}

TEST(EntryGuardTest, AnEscThatClosedADropDownNeitherAsksNorCloses) {
    ScriptedMsg msg;
    GuardedWindow g;
    g.entry->setText(QStringLiteral("typed"));
    g.combo->setFocus();
    g.combo->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::activePopupWidget());
    pressKey(g.combo, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(msg.records().empty());
    ASSERT_TRUE(g.open());

    backToWindow(g.window, g.combo);
    msg.answer(MsgResult::No);
    pressKey(g.combo, Qt::Key_Escape);
    EXPECT_EQ(msg.texts(), QStringList{"Do You Want to Cancel Entry?"});
    EXPECT_TRUE(g.open());
}

// Closing several windows at once (Close Company): each window with an entry asks in turn; a No
// closes none, and the answers given before it do not let a later close through unasked.
TEST(EntryGuardTest, ClosingAllAsksEachAndANoKeepsEveryWindow) {
    ScriptedMsg msg;
    GuardedWindow a, empty, b;
    a.entry->setText(QStringLiteral("first"));
    b.entry->setText(QStringLiteral("second"));
    const QList<QWidget*> all{a.window, empty.window, b.window};

    msg.answer(MsgResult::Yes);
    msg.answer(MsgResult::No);
    EXPECT_FALSE(EntryGuard::mayCloseAll(all));
    EXPECT_EQ(msg.records().size(), 2u);
    a.window->close();  // asks again: the Yes went with the refused Close Company
    EXPECT_EQ(msg.records().size(), 3u);
    ASSERT_FALSE(a.open());  // (answered Yes by the empty script)

    msg.clear();
    EXPECT_TRUE(EntryGuard::mayCloseAll({empty.window, b.window}));
    EXPECT_EQ(msg.texts(), QStringList{"Do You Want to Cancel Entry?"});
    b.window->close();
    empty.window->close();
    EXPECT_EQ(msg.records().size(), 1u);  // no second question
    EXPECT_FALSE(b.open());
    EXPECT_FALSE(empty.open());
}
