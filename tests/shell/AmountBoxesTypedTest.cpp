// Amount boxes take, as they are typed, only what the typed-amount rule reads (or the start of
// it); the opening balance editor shows its chosen cell as chosen only while the grid has the
// focus.
#include "MainWindowSession.h"
#include "app/BoxWidths.h"
#include "app/WindowHost.h"
#include "cases/CaseOpeners.h"
#include "entries/frmAutoExpVoucher.h"
#include "plans/frmFixedPlan.h"
#include "masters/frmAccounts.h"
#include "masters/frmOpeningBalances.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <functional>

namespace hv::test {
namespace {

// The windows opened by a test outlive its body, so TearDown removes them by name. The inner loop
// deletes at once and asks again, which also clears several windows of one name and ends when
// findWindow returns null. Posted deletions are delivered before the company fixture goes.
class AmountBoxesTypedTest : public CompanyTest {
protected:
    void TearDown() override {
        for (const char* name : {"frmAccounts", "frmAutoExpVoucher", "frmFixedPlan", "frmOpeningBalances"})
            while (QWidget* w = findWindow(QString::fromLatin1(name)))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
};

TEST_F(AmountBoxesTypedTest, AmountBoxesTakeOnlyWhatTheAmountRuleReads) {
    // A box to test and the way to its window. The openers return different window types, so each
    // is cast to QWidget* to fit one function type.
    struct Box {
        const char* window;
        std::function<QWidget*()> open;
        const char* name;
    };
    const Box boxes[] = {
        {"frmAccounts", [] { return static_cast<QWidget*>(showWindow<frmAccounts>("frmAccounts")); }, "txtOPBal"},
        {"frmAutoExpVoucher", [] { return static_cast<QWidget*>(showWindow<frmAutoExpVoucher>("frmAutoExpVoucher")); },
         "txtTotalAmt"},
        {"frmAutoExpVoucher", [] { return static_cast<QWidget*>(showWindow<frmAutoExpVoucher>("frmAutoExpVoucher")); },
         "txtMinAmt"},
        {"frmAutoExpVoucher", [] { return static_cast<QWidget*>(showWindow<frmAutoExpVoucher>("frmAutoExpVoucher")); },
         "txtMaxAmt"},
        {"frmFixedPlan", [] { return static_cast<QWidget*>(showWindow<frmFixedPlan>("frmFixedPlan")); }, "txtFixedAmt"},
        {"frmFixedPlan", [] { return static_cast<QWidget*>(showWindow<frmFixedPlan>("frmFixedPlan")); }, "txtAmount"},
    };
    struct Typed {
        const char* keys;
        const char* shown;
    };
    // Keys sent and the text that must remain. A refused key is dropped and typing goes on: in
    // "1.2.3" the second point is refused and the 3 still lands, giving "1.23"; in "5-" the minus
    // is refused because it does not come first.
    const Typed typed[] = {
        {"12A5", "125"},
        {"1,50,000.50", "1,50,000.50"},
        {"-250", "-250"},
        {"1.2.3", "1.23"},
        {"abc", ""},
        {"1 000", "1000"},
        {"5-", "5"},
        {"1,5", "1,5"},  // the start of "1,500": kept for the save to report when left so
    };
    for (const Box& b : boxes) {
        QWidget* w = b.open();
        ASSERT_TRUE(showActive(w)) << b.window;
        auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(b.name));
        ASSERT_NE(box, nullptr) << b.window << " " << b.name;
        for (const Typed& t : typed) {
            // Each text starts in an empty box and arrives key by key, as the rule under test acts
            // on single keystrokes.
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, QString::fromLatin1(t.keys));
            EXPECT_EQ(box->text().toStdString(), t.shown) << b.window << "." << b.name << " \"" << t.keys << "\"";
        }
        // The last text typed is the unfinished "1,5"; clearing it leaves no such amount behind
        // when the next window takes over.
        box->clear();
    }
}

TEST_F(AmountBoxesTypedTest, OpeningBalanceCellLooksChosenOnlyWithTheFocus) {
    auto* w = showWindow<frmOpeningBalances>("frmOpeningBalances");
    ASSERT_TRUE(showActive(w));
    ASSERT_GT(w->Grid->rowCount(), 0);
    const QModelIndex current = w->Grid->currentIndex();
    ASSERT_TRUE(current.isValid());
    const QColor highlight = w->palette().color(QPalette::Active, QPalette::Highlight);
    // Reads the cell's background from a picture of the grid, at a point just inside its left edge
    // and halfway down. Events are processed first so that a change of focus has taken effect
    // before the grab.
    auto cellColour = [&] {
        QApplication::processEvents();
        const QRect r = w->Grid->visualRect(current);
        const QImage shot = w->Grid->viewport()->grab().toImage();
        return QColor(shot.pixel(r.left() + 3, r.center().y()));
    };
    // (the painted colour may differ from the palette's by a step of blending)
    auto isHighlight = [&](const QColor& c) {
        // The differences of the three channels are added up: 3 off in each makes 9 and still
        // counts as the highlight, 4 off in each makes 12 and does not.
        return std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                   std::abs(c.blue() - highlight.blue()) < 12;
    };
    w->txtSearch->setFocus();
    EXPECT_FALSE(isHighlight(cellColour())) << cellColour().name().toStdString();
    w->Grid->setFocus();
    EXPECT_TRUE(isHighlight(cellColour())) << cellColour().name().toStdString();
    // The second move away shows that the highlight goes again, not just that it was missing at
    // the start.
    w->txtSearch->setFocus();
    EXPECT_FALSE(isHighlight(cellColour())) << cellColour().name().toStdString();
}

// Every amount box of every window the menus open (and of the case windows) selects its whole
// text when it is entered by a key or a step of its window, so that what is typed replaces it.
class AmountBoxesEnteredTest : public MainWindowSession {
protected:
    // Tries each amount box that can be entered in the windows now open. Failures and the box
    // count add up in the caller's variables over all calls, so one run lists every failing box
    // instead of stopping at the first.
    void checkOpenWindows(const QString& openedBy, QStringList& failures, int& boxes) {
        for (QWidget* window : openWindows())
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                if (boxValue(box) != BoxValue::Amount || box->isReadOnly() || !box->isVisible() || !box->isEnabled())
                    continue;
                ++boxes;
                {
                    // The blocker keeps the window's slots from reacting to the "0", and its scope
                    // ends before the focus moves, so entering the box works as usual. The text
                    // must not be empty, because an empty selection would then equal it and pass.
                    const QSignalBlocker quiet(box);
                    box->setText("0");
                }
                // Focus leaves the box first, so that setFocus is a real entry even if the box
                // already had it. QLineEdit selects its text by itself for Tab and shortcut
                // reasons but not for OtherFocusReason, so a selection seen here comes from the
                // application.
                window->setFocus();
                box->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                // A box that passes the focus on to another widget is counted but not judged.
                if (QApplication::focusWidget() == box && box->selectedText() != box->text())
                    failures << QStringLiteral("%1 %2.%3: \"%4\" selected of \"%5\"")
                                    .arg(openedBy, window->objectName(), box->objectName(), box->selectedText(), box->text());
                // A list that opens on entry would hold the keyboard and spoil the check of the
                // next box.
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            }
    }
};

TEST_F(AmountBoxesEnteredTest, EveryAmountBoxSelectsItsTextWhenEntered) {
    QStringList failures;
    int boxes = 0;
    forEachMenuWindow([&](const QString& item) { checkOpenWindows(item, failures, boxes); });
    for (const auto& [name, open] : {std::pair<const char*, std::function<void()>>{"New case", [] { ShowNewCase(); }},
                                     {"New old case", [] { ShowOldCase(); }}}) {
        open();
        QApplication::processEvents();
        // (the terms are entered once the entry is started)
        for (QWidget* window : openWindows())
            if (auto* start = window->findChild<QPushButton*>("cmdNew"); start && start->text() == "&New")
                start->click();
        checkOpenWindows(QString::fromLatin1(name), failures, boxes);
        closeAll();
    }
    // Without this floor the test would pass with an empty failure list even if hardly any box had
    // been found.
    EXPECT_GT(boxes, 40);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
}  // namespace hv::test
