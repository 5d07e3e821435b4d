// Every date box a user types into takes the typed date by the typed-date rule, wherever its
// cursor stands, or refuses it with the date message; none keeps another date without a word.
// The rule holds in every window's boxes alike, left by Enter, by Tab or by a click elsewhere.
#include "app/TypedDate.h"
#include "app/WindowHost.h"
#include "diary/frmAppts.h"
#include "draws/frmDrawReceipt.h"
#include "draws/frmTransferMonthlyDraw.h"
#include "draws/frmWinnerEntry.h"
#include "bank/frmBankEntry.h"
#include "loans/frmLoanEntry.h"
#include "loans/frmLoanReceipt.h"
#include "masters/frmAccountsGroupDetails.h"
#include "cases/CaseOpeners.h"
#include "platform/Format.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"
#include "MainWindowSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace hv::test {
namespace {

struct BoxCase {
    const char* window;
    std::function<QWidget*()> open;
    const char* box;
};

struct TypedCase {
    const char* typed;
    Qt::Key endKey;
    QDate date;  // invalid: refused with the date message, the box's date as it was
};

class DateBoxesTypedTest : public CompanyTest {
protected:
    void TearDown() override {
        for (QPointer<QWidget> w : opened)
            delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }
    template <class T>
    static std::function<QWidget*()> opener(const char* name) {
        return [name] { return static_cast<QWidget*>(showWindow<T>(QString::fromLatin1(name))); };
    }
    std::vector<QPointer<QWidget>> opened;
};

TEST_F(DateBoxesTypedTest, EveryDateBoxTakesATypedDateOrRefusesIt) {
    const BoxCase boxes[] = {
        {"frmTransferMonthlyDraw", opener<frmTransferMonthlyDraw>("frmTransferMonthlyDraw"), "dtpDate"},
        {"frmAppts", opener<frmAppts>("frmAppts"), "dtpReminderDate"},
        {"frmWinnerEntry", opener<frmWinnerEntry>("frmWinnerEntry"), "dtpDate"},
        {"frmDrawReceipt", opener<frmDrawReceipt>("frmDrawReceipt"), "dtpDate"},
        {"frmLoanEntry", opener<frmLoanEntry>("frmLoanEntry"), "dtpDate"},
        {"frmLoanReceipt", opener<frmLoanReceipt>("frmLoanReceipt"), "dtpDate"},
        {"frmBankEntry", opener<frmBankEntry>("frmBankEntry"), "dtpDate"},
        {"frmAccountsGroupDetails", opener<frmAccountsGroupDetails>("frmAccountsGroupDetails"), "dtpToDate"},
    };
    // The company's year runs from 01-04-2024 to 31-03-2025.
    const TypedCase typed[] = {
        {"15-05-2024", Qt::Key_Return, QDate(2024, 5, 15)},
        {"7.4", Qt::Key_Return, QDate(2024, 4, 7)},
        {"9/6/24", Qt::Key_Tab, QDate(2024, 6, 9)},
        {"20-11", Qt::Key_Tab, QDate(2024, 11, 20)},
        {"31-02", Qt::Key_Return, QDate()},
        {"3a1", Qt::Key_Return, QDate()},
        {"12", Qt::Key_Tab, QDate()},
    };
    const QDate before(2024, 4, 1);
    for (const BoxCase& b : boxes) {
        QWidget* window = b.open();
        ASSERT_NE(window, nullptr) << b.window;
        opened.emplace_back(window);
        ASSERT_TRUE(showActive(window)) << b.window;
        auto* box = window->findChild<DateBox*>(QString::fromLatin1(b.box));
        ASSERT_NE(box, nullptr) << b.window << " " << b.box;
        if (!box->isEnabled())  // the reminder's boxes open with Add
            if (auto* add = window->findChild<QPushButton*>("cmdAdd"))
                add->click();
        ASSERT_TRUE(box->isEnabled()) << b.window;
        ASSERT_TRUE(box->isVisible()) << b.window;
        for (const TypedCase& t : typed) {
            const QString where = QStringLiteral("%1.%2 \"%3\"").arg(b.window, b.box, t.typed);
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            backToWindow(window, box);
            ASSERT_TRUE(setPickerDate(box, before)) << where.toStdString();
            // The focus given by a click, the cursor after the year: no section chosen.
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            box->findChild<QLineEdit*>()->end(false);
            const int messages = int(msg->records().size());
            QTest::keyClicks(box, QString::fromLatin1(t.typed));
            QTest::keyClick(box, t.endKey);
            QApplication::processEvents();
            if (t.date.isValid()) {
                EXPECT_EQ(box->date(), t.date) << where.toStdString();
                EXPECT_EQ(int(msg->records().size()), messages) << where.toStdString() << ": " << msg->lastText().toStdString();
                EXPECT_FALSE(box->isTyping()) << where.toStdString();
            } else {
                EXPECT_EQ(int(msg->records().size()), messages + 1) << where.toStdString();
                EXPECT_EQ(msg->lastText().toStdString(), "Date not valid!!!") << where.toStdString();
                EXPECT_EQ(box->date(), before) << where.toStdString();
                // the focus and the text stay for a correction
                EXPECT_EQ(QApplication::focusWidget(), box) << where.toStdString();
                EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), QString::fromLatin1(t.typed).remove(QLatin1Char(0x61)).toStdString())
                    << where.toStdString();
                // Backspace takes the typed text back, and the box shows its date again
                for (int i = 0; i < 10 && box->isTyping(); ++i)
                    QTest::keyClick(box, Qt::Key_Backspace);
                EXPECT_FALSE(box->isTyping()) << where.toStdString();
                EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), "01-04-2024") << where.toStdString();
            }
        }
        window->close();
        QApplication::processEvents();
    }
}

// A date typed and then corrected; a text that is no date, left by a click elsewhere, gives the
// message once and keeps the box with the text as typed, which the user selects and types over.
TEST_F(DateBoxesTypedTest, BackspaceCorrectsAndLeavingKeepsABadTextForRetyping) {
    auto* w = showWindow<frmAppts>("frmAppts");
    opened.emplace_back(w);
    ASSERT_TRUE(showActive(w));
    auto* box = w->findChild<DateBox*>("dtpReminderDate");
    ASSERT_NE(box, nullptr);
    w->findChild<QPushButton*>("cmdAdd")->click();
    ASSERT_TRUE(setPickerDate(box, QDate(2024, 4, 1)));
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, "15-06");
    EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), "15-06");
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "7");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(2024, 7, 15));

    const int messages = int(msg->records().size());
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, "45-");
    auto* subject = w->findChild<QLineEdit*>("txtSubject");
    QTest::mouseClick(subject, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(int(msg->records().size()), messages + 1);
    EXPECT_EQ(msg->lastText().toStdString(), "Date not valid!!!");
    EXPECT_EQ(box->date(), QDate(2024, 7, 15));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), "45-");
    EXPECT_TRUE(box->isTyping());

    // Home, Shift+End and a digit put in front of the text; Backspace and Delete edit where the
    // caret stands; Ctrl+A and a date typed over it.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, "1");
    EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), "145-");
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), "15-");
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(box, "-08");
    EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), "1-08");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "2-9");
    EXPECT_EQ(int(msg->records().size()), messages + 1);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->date(), QDate(2024, 9, 2));
    EXPECT_EQ(int(msg->records().size()), messages + 1);
}

// ---- the typed-date rule in every window ----

// A box a user types a date into, in a window open in the main window: a typed date box with
// its picker, or a date picker typed into (box and picker the same).
struct TypedBox {
    QString where;
    QPointer<QWidget> box;
    QPointer<QDateEdit> picker;
};

enum class Leaving { Enter, Tab, Click };

struct RuleCase {
    const char* typed;
    QDate date;  // invalid: no date, refused
    // A real date the year does not hold: taken by a box whose picker holds it, otherwise
    // refused with the reason and the dates the box takes.
    QDate outside = {};
};

class TypedDateRuleTest : public MainWindowSession {
protected:
    // The typed date boxes and the typed-into pickers of window that the user can reach.
    static QList<TypedBox> typedBoxesOf(QWidget* window, const QString& openedBy) {
        QList<TypedBox> out;
        const auto reachable = [](const QWidget* w) { return w->isVisible() && w->isEnabled(); };
        for (QLineEdit* e : window->findChildren<QLineEdit*>())
            if (QDateEdit* picker = typedDatePicker(e); picker && reachable(e) && !e->isReadOnly())
                out << TypedBox{openedBy + " " + window->objectName() + "." + e->objectName(), e, picker};
        for (DateBox* d : window->findChildren<DateBox*>())
            if (reachable(d) && d->focusPolicy() != Qt::NoFocus && !d->isReadOnly())
                out << TypedBox{openedBy + " " + window->objectName() + "." + d->objectName(), d, d};
        return out;
    }
    static QLineEdit* textOf(QWidget* box) {
        auto* e = qobject_cast<QLineEdit*>(box);
        return e ? e : box->findChild<QLineEdit*>();
    }
    // Another box of the main window to click into: elsewhere from every window's boxes.
    QLineEdit* elsewhere() {
        if (!m_elsewhere) {
            m_elsewhere = new QLineEdit(w.get());
            m_elsewhere->setObjectName("elsewhere");
            m_elsewhere->setGeometry(w->width() - 90, 2, 80, 22);
            m_elsewhere->show();
        }
        m_elsewhere->raise();
        return m_elsewhere;
    }
    void closePopups() {
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
            QApplication::activePopupWidget()->close();
            QApplication::processEvents();
        }
    }
    // The box with the focus, its picker at from and the box showing it, its text chosen.
    bool ready(const TypedBox& b, const QDate& from) {
        closePopups();
        QApplication::setActiveWindow(w.get());
        if (auto* date = qobject_cast<DateBox*>(b.box.data()))
            for (int i = 0; i < 20 && date->isTyping(); ++i)
                QTest::keyClick(date, Qt::Key_Backspace);
        b.box->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        closePopups();
        if (!setPickerDate(b.picker, from) && b.picker->date() != from)
            return false;
        if (auto* e = qobject_cast<QLineEdit*>(b.box.data())) {
            e->setText(formatDate(from));
            e->selectAll();
        }
        return QApplication::focusWidget() == b.box;
    }
    void leave(const TypedBox& b, Leaving how) {
        switch (how) {
        case Leaving::Enter: QTest::keyClick(b.box, Qt::Key_Return); break;
        case Leaving::Tab: QTest::keyClick(b.box, Qt::Key_Tab); break;
        case Leaving::Click: {
            // through the main window, as a desktop delivers the click
            QLineEdit* other = elsewhere();
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, other->mapTo(w.get(), other->rect().center()));
            break;
        }
        }
        QApplication::processEvents();
    }
    // What is wrong with how the box answered (empty when it answered by the rule).
    static bool takes(const QDateEdit* picker, const QDate& d) {
        return d >= picker->minimumDate() && d <= picker->maximumDate();
    }
    QStringList answer(const TypedBox& b, const RuleCase& c, const QDate& from, int messagesBefore) {
        QStringList wrong;
        const int messages = int(msg->records().size()) - messagesBefore;
        const QString shown = textOf(b.box)->text();
        const QDate wanted = c.outside.isValid() && takes(b.picker, c.outside) ? c.outside : c.date;
        const QString refusal = c.outside.isValid()
                                    ? dateOutsideText(c.outside, b.picker->minimumDate(), b.picker->maximumDate())
                                    : QStringLiteral("Date not valid!!!");
        if (formatDate(b.picker->date()) != shown && (wanted.isValid() || b.picker->date() != from))
            wrong << QStringLiteral("box shows \"%1\", picker holds %2").arg(shown, formatDate(b.picker->date()));
        if (wanted.isValid()) {
            if (messages != 0)
                wrong << QStringLiteral("%1 messages: %2").arg(messages).arg(msg->lastText());
            if (b.picker->date() != wanted)
                wrong << QStringLiteral("picker holds %1").arg(formatDate(b.picker->date()));
            return wrong;
        }
        if (messages != 1 || msg->lastText() != refusal)
            wrong << QStringLiteral("%1 messages, the last \"%2\"").arg(messages).arg(msg->lastText());
        if (QApplication::focusWidget() != b.box)
            wrong << QStringLiteral("focus went to %1")
                         .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "nothing");
        if (shown != QString::fromLatin1(c.typed))
            wrong << QStringLiteral("text \"%1\" in place of what was typed").arg(shown);
        if (b.picker->date() != from)
            wrong << QStringLiteral("picker moved to %1").arg(formatDate(b.picker->date()));
        return wrong;
    }
    // After a refusal the text is selected and typed over without a word: the keys that select
    // bring no message back.
    QStringList retype(const TypedBox& b, int messagesBefore) {
        QStringList wrong;
        const QString typed = textOf(b.box)->text();
        QTest::keyClick(b.box, Qt::Key_End);
        QTest::keyClick(b.box, Qt::Key_Home);
        QTest::keyClick(b.box, Qt::Key_End);
        QTest::keyClick(b.box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(b.box, Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
        if (int(msg->records().size()) != messagesBefore)
            wrong << QStringLiteral("the keys that select brought \"%1\" back").arg(msg->lastText());
        if (textOf(b.box)->text() != typed || QApplication::focusWidget() != b.box)
            wrong << QStringLiteral("the keys that select changed the text or the focus");
        QTest::keyClicks(b.box, "15-06-2024");
        QTest::keyClick(b.box, Qt::Key_Return);
        QApplication::processEvents();
        if (b.picker->date() != QDate(2024, 6, 15) || textOf(b.box)->text() != "15-06-2024")
            wrong << QStringLiteral("typed over: box \"%1\", picker %2")
                         .arg(textOf(b.box)->text(), formatDate(b.picker->date()));
        return wrong;
    }
    // Each case left each way in each box of the windows open now.
    void checkOpenWindows(const QString& openedBy, QStringList& failures, QStringList& seen) {
        // The company's year runs from 01-04-2024 to 31-03-2025.
        static const RuleCase cases[] = {
            {"01062024", QDate(2024, 6, 1)},      // ddmmyyyy: digits alone, as offices type them
            {"250424", QDate(2024, 4, 25)},       // ddmmyy
            {"31022025", {}},                     // eight digits that name no day
            {"0106", {}},                         // four digits: neither form
            {"1062024", {}},                      // seven digits
            {"01012020", {}, QDate(2020, 1, 1)},  // digits of a date before the year
            {"7", {}},                            // one character
            {"7.4", QDate(2024, 4, 7)},           // a day and month with "."
            {"5/6", QDate(2024, 6, 5)},           // with "/"
            {"20-11", QDate(2024, 11, 20)},       // five characters with "-"
            {"31-02", {}},                        // five characters, no date
            {"15-05-2024", QDate(2024, 5, 15)},
            {"9.8.24", QDate(2024, 8, 9)},
            {"10/10/2024", QDate(2024, 10, 10)},
            {"32-13-2024", {}},                   // no date
            {"01-01-2020", {}, QDate(2020, 1, 1)},  // a date before the year
        };
        const QDate from(2024, 8, 1);
        for (QWidget* window : openWindows()) {
            for (const TypedBox& b : typedBoxesOf(window, openedBy)) {
                seen << b.where;
                for (Leaving how : {Leaving::Enter, Leaving::Tab, Leaving::Click}) {
                    const char* way = how == Leaving::Enter ? "Enter" : how == Leaving::Tab ? "Tab" : "a click";
                    bool retyped = false;
                    for (const RuleCase& c : cases) {
                        if (!b.box || !b.picker)
                            break;
                        const QString where = QStringLiteral("%1 \"%2\" left by %3: ").arg(b.where, c.typed, way);
                        if (!ready(b, from)) {
                            failures << where + "the box could not be readied";
                            break;
                        }
                        const int before = int(msg->records().size());
                        QTest::keyClicks(b.box, QString::fromLatin1(c.typed));
                        leave(b, how);
                        const QStringList wrong = answer(b, c, from, before);
                        if (!wrong.isEmpty())
                            failures << where + wrong.join("; ");
                        if (!c.date.isValid() && !c.outside.isValid() && wrong.isEmpty() && !retyped) {
                            retyped = true;
                            for (const QString& r : retype(b, before + 1))
                                failures << where + r;
                        }
                    }
                }
            }
        }
    }
    QPointer<QLineEdit> m_elsewhere;
};

// Every typed date box of every window the menus open (and of the case windows, opened from
// other windows) answers a typed text by the one rule, whichever way it is left.
TEST_F(TypedDateRuleTest, EveryBoxAnswersByTheOneRuleLeftByEnterTabOrAClick) {
    QStringList failures, seen;
    forEachMenuWindow([&](const QString& item) { checkOpenWindows(item, failures, seen); });
    // The case windows, as the case books' New opens them.
    ShowNewCase();
    QApplication::processEvents();
    checkOpenWindows("New case", failures, seen);
    closeAll();
    ShowOldCase();
    QApplication::processEvents();
    checkOpenWindows("New old case", failures, seen);
    closeAll();
    for (const char* wanted :
         {"mnuJournal frmPayment.txtDate", "mnuJournal frmPayment.dtpDate", "New case frmCase.txtDate",
          "New case frmCase.txtStartOnDate", "New old case frmOldCase.txtDate", "mnuDrawReceipt frmDrawReceipt.dtpDate",
          "mnuQuickReceipt frmQuickPayment.txtDate", "mnuBankEntry frmBankEntry.txtDate"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(wanted))) << wanted << " not found among " << seen.size();
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " wrong answers:\n"
                                    << failures.mid(0, 60).join('\n').toStdString();
}

}  // namespace
}  // namespace hv::test
