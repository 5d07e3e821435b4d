// The keys every window shares: Esc closes an open popup before the window, Enter presses a
// focused push button.
#include "app/WindowKeys.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <variant>
#include <vector>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// A window with one control of each kind that opens a popup, and a box with typed text.
struct KeysWindow {
    QPointer<QWidget> window = new QWidget;
    QLineEdit* entry = new QLineEdit(window);
    QComboBox* combo = new QComboBox(window);
    QLineEdit* completing = new QLineEdit(window);
    QDateEdit* date = new QDateEdit(window);
    QPushButton* button = new QPushButton(QStringLiteral("&Go"), window);
    int pressed = 0;

    KeysWindow() {
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* v = new QVBoxLayout(window);
        for (QWidget* w : {static_cast<QWidget*>(entry), static_cast<QWidget*>(combo),
                           static_cast<QWidget*>(completing), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(button)})
            v->addWidget(w);
        combo->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        completing->setCompleter(new QCompleter(QStringList{QStringLiteral("Pune"), QStringLiteral("Patna")}, completing));
        date->setCalendarPopup(true);
        QObject::connect(button, &QPushButton::clicked, [this] { ++pressed; });
        WindowKeys::install(window);
        entry->setText(QStringLiteral("typed"));
        EXPECT_TRUE(showActive(window));
    }
    ~KeysWindow() { delete window.data(); }
};

struct PopupCase {
    const char* name;
    std::function<QWidget*(KeysWindow&)> open;  // opens the popup, returns the control that has the focus
};

const PopupCase kPopupCases[] = {
    {"drop-down list",
     [](KeysWindow& k) -> QWidget* {
         k.combo->setFocus();
         k.combo->showPopup();
         return k.combo;
     }},
    {"completer list",
     [](KeysWindow& k) -> QWidget* {
         k.completing->setFocus();
         QTest::keyClicks(k.completing, QStringLiteral("P"));
         k.completing->completer()->complete();
         return k.completing;
     }},
    {"calendar",
     [](KeysWindow& k) -> QWidget* {
         k.date->setFocus();
         // a click on the arrow at the right end of the box
         QTest::mouseClick(k.date, Qt::LeftButton, {}, QPoint(k.date->width() - 4, k.date->height() / 2));
         return k.date;
     }},
    {"menu",
     [](KeysWindow& k) -> QWidget* {
         k.entry->setFocus();
         QMenu* menu = k.entry->createStandardContextMenu();
         menu->setAttribute(Qt::WA_DeleteOnClose);
         menu->popup(k.entry->mapToGlobal(QPoint(2, 2)));
         return k.entry;
     }},
};

TEST(WindowKeysTest, FirstEscClosesTheOpenPopupOnlyAndTheNextClosesTheWindow) {
    for (const PopupCase& c : kPopupCases) {
        SCOPED_TRACE(c.name);
        KeysWindow k;
        QWidget* focus = c.open(k);
        QApplication::processEvents();
        if (!QApplication::activePopupWidget()) {
            ADD_FAILURE() << "no popup opened";
            continue;
        }

        pressKey(focus, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        if (k.window.isNull()) {
            ADD_FAILURE() << "the window closed with the popup";
            continue;
        }
        EXPECT_TRUE(k.window->isVisible());
        EXPECT_EQ(k.entry->text(), "typed");

        backToWindow(k.window, focus);
        pressKey(focus, Qt::Key_Escape);
        EXPECT_TRUE(k.window.isNull() || !k.window->isVisible());
    }
}

// A click into another box while a list is open closes the list and puts the focus in the box
// clicked, whether the press goes to the box (as Qt Test sends it) or to the list that holds the
// pointer (as a desktop's grab sends it); the keys typed next go into that box.
TEST(WindowKeysTest, AClickIntoAnotherBoxWhileAListIsOpenClosesItAndFocusesTheBox) {
    for (const bool grabbed : {false, true}) {
        for (const PopupCase& c : kPopupCases) {
            if (std::string(c.name) == "menu")
                continue;  // a menu keeps its own clicks
            SCOPED_TRACE(std::string(c.name) + (grabbed ? ", pressed on the list" : ", pressed on the box"));
            KeysWindow k;
            c.open(k);
            QApplication::processEvents();
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup) {
                ADD_FAILURE() << "no popup opened";
                continue;
            }
            const QPoint at = k.entry->rect().center();
            if (grabbed) {
                QTest::mousePress(popup, Qt::LeftButton, {}, popup->mapFromGlobal(k.entry->mapToGlobal(at)));
                QApplication::processEvents();
                QTest::mouseRelease(k.entry, Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(k.entry, Qt::LeftButton, {}, at);
            }
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == k.entry; }));
            k.entry->selectAll();
            QTest::keyClicks(keyTarget(QApplication::focusWidget() ? QApplication::focusWidget() : k.window.data()),
                             QStringLiteral("new"));
            EXPECT_EQ(k.entry->text(), "new");
            EXPECT_EQ(k.combo->currentText(), "One");
        }
    }
}

TEST(WindowKeysTest, EscWithoutPopupRunsTheWindowsOwnStep) {
    int steps = 0;
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QComboBox(w);
    box->addItem(QStringLiteral("A"));
    WindowKeys::install(w, [&steps] { ++steps; });
    ASSERT_TRUE(showActive(w));
    box->setFocus();
    box->showPopup();
    pressKey(box, Qt::Key_Escape);
    EXPECT_EQ(steps, 0);
    backToWindow(w, box);
    pressKey(box, Qt::Key_Escape);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(w->isVisible());
    delete w;
}

TEST(WindowKeysTest, EnterOnAFocusedButtonPressesIt) {
    KeysWindow k;
    k.button->setFocus();
    QTest::keyClick(k.button, Qt::Key_Return);
    QTest::keyClick(k.button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(k.pressed, 2);
    // A disabled button stays unpressed; Enter elsewhere presses nothing.
    k.button->setEnabled(false);
    QTest::keyClick(k.button, Qt::Key_Return);
    k.entry->setFocus();
    QTest::keyClick(k.entry, Qt::Key_Return);
    EXPECT_EQ(k.pressed, 2);
}

// Enter presses a focused button of any window, one made later too, with or without the
// window's own keys installed.
TEST(WindowKeysTest, EnterPressesAFocusedButtonOfAnyWindow) {
    auto* w = new QWidget;
    auto* later = new QPushButton(QStringLiteral("Later"), w);
    int pressed = 0;
    QObject::connect(later, &QPushButton::clicked, [&pressed] { ++pressed; });
    QTest::keyClick(later, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    delete w;
}

// Tab leaves a date box for the next box, whichever part of the date the cursor is in, and
// Shift+Tab for the one before; the date typed stays.
TEST(WindowKeysTest, TabLeavesADateBox) {
    QWidget w;
    auto* before = new QLineEdit(&w);
    auto* date = new QDateEdit(QDate(2026, 4, 1), &w);
    date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    auto* after = new QLineEdit(&w);
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(before);
    layout->addWidget(date);
    layout->addWidget(after);
    ASSERT_TRUE(showActive(&w));
    for (int section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        date->setFocus();
        date->setCurrentSectionIndex(section);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        date->setFocus();
        date->setCurrentSectionIndex(section);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), before);
    }
    EXPECT_EQ(date->date(), QDate(2026, 4, 1));
}


// Counts the Enter keys that reach a combo, and its text at each.
struct EnterCounter : QObject {
    explicit EnterCounter(QComboBox* combo) : m_combo(combo) { combo->installEventFilter(this); }
    ~EnterCounter() override {
        if (m_combo)
            m_combo->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
            ++enters;
            textAtEnter = m_combo->currentText();
        }
        return false;
    }
    int enters = 0;
    QString textAtEnter;

private:
    QPointer<QComboBox> m_combo;
};

// While the list of a combo that takes typed text is open, typing goes into the combo's text
// and the list follows; Enter then settles the entry and reaches the combo at once (one Enter
// picks and moves on). A typed name that begins no item is kept as typed, never replaced by
// whichever item happened to be highlighted; arrow keys alone pick the highlighted item.
TEST(WindowKeysTest, TypingInAnOpenListGoesIntoTheComboAndEnterSettlesIt) {
    struct Case {
        const char* what;
        std::vector<std::variant<const char*, Qt::Key>> keys;
        const char* kept;
    };
    const Case cases[] = {
        {"typed start completed by the list", {"tw"}, "Two"},
        {"letter case aside", {"tHR"}, "Three"},
        {"no item begins with it", {"Xyz"}, "Xyz"},
        {"backspace edits the typed text", {"T", Qt::Key_Backspace, "o"}, "One"},
        {"arrow keys alone", {Qt::Key_Down, Qt::Key_Down}, "Three"},
        {"apostrophe and blanks typed as they are", {"O'B x"}, "O'B x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget w;
        auto* combo = new QComboBox(&w);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(combo);
        EnterCounter counter(combo);
        ASSERT_TRUE(showActive(&w));
        combo->setFocus();
        combo->showPopup();
        QApplication::processEvents();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        for (const auto& k : c.keys) {
            if (std::holds_alternative<Qt::Key>(k))
                pressKey(combo, std::get<Qt::Key>(k));
            else
                QTest::keyClicks(keyTarget(combo), QString::fromUtf8(std::get<const char*>(k)));
        }
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "typing closed the list";
        pressKey(combo, Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(counter.enters, 1);
        EXPECT_EQ(counter.textAtEnter, QString::fromUtf8(c.kept));
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.kept));
    }
}

// A window's access keys reach its buttons before the menus of the window that holds it, which
// share letters with them ("&Delete" and "&Display"); a hidden or disabled button leaves the key
// to the menus.
TEST(WindowKeysTest, AccessKeysReachTheWindowsButtonsBeforeTheMenus) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* bar = new QMenuBar(&w);
    layout->setMenuBar(bar);
    int menuShown = 0;
    QMenu* display = bar->addMenu(QStringLiteral("&Display"));
    display->addAction(QStringLiteral("Day Book"));
    QObject::connect(display, &QMenu::aboutToShow, [&menuShown] { ++menuShown; });
    auto* box = new QLineEdit(&w);
    auto* del = new QPushButton(QStringLiteral("&Delete"), &w);
    layout->addWidget(box);
    layout->addWidget(del);
    int deleted = 0;
    QObject::connect(del, &QPushButton::clicked, [&deleted] { ++deleted; });
    ASSERT_TRUE(showActive(&w));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(menuShown, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    del->setEnabled(false);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(deleted, 1);
    closeOpenPopup();

}

// In the open list of a pick-only combo Enter picks the highlighted item and reaches the combo
// at once as well.
TEST(WindowKeysTest, EnterInTheOpenListOfAPickOnlyComboPicksAndReachesIt) {
    QWidget w;
    auto* combo = new QComboBox(&w);
    combo->addItems({QStringLiteral("Cash"), QStringLiteral("State Bank")});
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(combo);
    EnterCounter counter(combo);
    ASSERT_TRUE(showActive(&w));
    combo->setFocus();
    combo->showPopup();
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    pressKey(combo, Qt::Key_Down);
    pressKey(combo, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(counter.enters, 1);
    EXPECT_EQ(counter.textAtEnter, QStringLiteral("State Bank"));
}

// Two buttons with one access key (a panel's "&Print" over the window's): the one in the
// focused panel, else the window's.
TEST(WindowKeysTest, AnAccessKeyOfTwoButtonsGoesToTheOneNearestTheFocus) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* box = new QLineEdit(&w);
    auto* windowPrint = new QPushButton(QStringLiteral("&Print"), &w);
    auto* panel = new QWidget(&w);
    auto* panelLayout = new QVBoxLayout(panel);
    auto* panelBox = new QLineEdit(panel);
    auto* panelPrint = new QPushButton(QStringLiteral("&Print"), panel);
    panelLayout->addWidget(panelBox);
    panelLayout->addWidget(panelPrint);
    layout->addWidget(box);
    layout->addWidget(windowPrint);
    layout->addWidget(panel);
    int panelPrints = 0, windowPrints = 0;
    QObject::connect(panelPrint, &QPushButton::clicked, [&panelPrints] { ++panelPrints; });
    QObject::connect(windowPrint, &QPushButton::clicked, [&windowPrints] { ++windowPrints; });
    ASSERT_TRUE(showActive(&w));
    panelBox->setFocus();
    QTest::keyClick(panelBox, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(panelPrints, 1);
    EXPECT_EQ(windowPrints, 0);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(panelPrints, 1);
    EXPECT_EQ(windowPrints, 1);
}

}  // namespace

// A combo that only picks from its list selects by all that was typed, blanks included: a
// blank after a word does not open the list, "Interest R" is not "Interest Paid". A key that
// begins nothing together with the text before starts a new search; Backspace takes one back.
TEST(WindowKeysTest, ListOnlyComboSelectsByTheWholeTypedPrefix) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "list open" : "list closed");
        QWidget w;
        auto* combo = new QComboBox(&w);
        combo->addItems({QStringLiteral("Cash"), QStringLiteral("Interest Paid"), QStringLiteral("Interest Received"),
                         QStringLiteral("Rent")});
        auto* v = new QVBoxLayout(&w);
        v->addWidget(combo);
        installApplicationKeys();
        ASSERT_TRUE(showActive(&w));
        combo->setFocus();
        if (open) {
            combo->showPopup();
            QApplication::processEvents();
            ASSERT_TRUE(QApplication::activePopupWidget());
        }
        auto shown = [combo, open] {
            return open ? combo->view()->currentIndex().data().toString() : combo->currentText();
        };
        QTest::keyClicks(keyTarget(combo), QStringLiteral("Interest R"));
        QApplication::processEvents();
        EXPECT_EQ(shown(), "Interest Received");
        EXPECT_EQ(QApplication::activePopupWidget() != nullptr, open);  // the blank opened nothing
        QTest::keyClick(keyTarget(combo), Qt::Key_Backspace);
        QTest::keyClick(keyTarget(combo), Qt::Key_P);
        EXPECT_EQ(shown(), "Interest Paid");
        QTest::keyClicks(keyTarget(combo), QStringLiteral("r"));  // "Interest Pr" begins nothing: "R"
        EXPECT_EQ(shown(), "Rent");
        if (open) {
            pressKey(combo, Qt::Key_Return);
            EXPECT_EQ(combo->currentText(), "Rent");
        }
    }
}
