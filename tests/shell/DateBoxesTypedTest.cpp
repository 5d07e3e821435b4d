// Every date box a user types into takes the typed date by the typed-date rule, wherever its
// cursor stands, or refuses it with the date message; none keeps another date without a word.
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
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QLineEdit>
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
// message and the box shows its date again.
TEST_F(DateBoxesTypedTest, BackspaceCorrectsAndLeavingRefusesABadText) {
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
    w->findChild<QLineEdit*>("txtSubject")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(int(msg->records().size()), messages + 1);
    EXPECT_EQ(msg->lastText().toStdString(), "Date not valid!!!");
    EXPECT_EQ(box->date(), QDate(2024, 7, 15));
    EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), "15-07-2024");
    EXPECT_FALSE(box->isTyping());
}

}  // namespace
}  // namespace hv::test
