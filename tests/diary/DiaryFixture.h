#pragma once
// A company with parties for the diary: accounts under the sundry debtors and creditors, under a
// group directly beneath the debtors, and under groups the diary does not offer.
#include "diary/Reminders.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QWidget>

namespace hv::test {

class DiaryTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 200}, {"AccountsGroupName", "Pune Debtors"}, {"UnderGroupID", 16}});
        insertRow(db(), "AccountsGroup", {{"AccountsGroupID", 201}, {"AccountsGroupName", "Kothrud"}, {"UnderGroupID", 200}});
        account(5001, "Ramesh Patil", 16, "9822000001");
        account(5002, "Anil Supplier", 17, "9822000002");
        account(5003, "D'Souza Traders", 200, "9822000003");
        account(5004, "Grandchild Party", 201, "9822000004");
        account(5005, "Office Rent", 25, "9822000005");
    }
    void TearDown() override {
        // Nothing of one test's windows reaches the next.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setClockToday(testToday());
        CompanyTest::TearDown();
    }
    void account(qint64 id, const QString& name, qint64 group, const QString& mobile) {
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupID", group}, {"mobile", mobile}});
    }
    // A reminder stored as the entry window stores it.
    Reminder remind(const QString& contact, const QString& subject, const QDate& date, const QString& notes = {},
                    bool done = false) {
        return ReminderStore::add(db(), {contact, subject, date, notes, done});
    }
    int reminderCount() { return scalar(db(), "SELECT count(*) FROM Reminder").toInt(); }
};

}  // namespace hv::test
