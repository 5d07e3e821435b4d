/*
 * Gives the plan and interest tests a known set of accounts and small writers for raw rows. SetUp
 * runs the report fixture first, since the account rows need its open database, and TearDown goes
 * the other way, removing windows before the base takes its part down. The row writers go straight
 * to the tables and bypass the posting code, so a test must itself keep its rows consistent.
 * Amounts follow one sign rule: debit is positive and credit negative in the signed columns.
 */
#pragma once
// Shared set-up of the fixed plan and interest calculator tests: a logged-in company with a
// posting account of group 25, an income account of group 23, two parties and raw Ledger rows for
// the interest lists; report seams through ReportTest.
#include "app/WindowHost.h"
#include "entries/VoucherDispatch.h"
#include "entries/VoucherPosting.h"
#include "platform/Db.h"
#include "reports/ReportTestSupport.h"
#include "reports/frmPrint1.h"

#include <QApplication>
#include <QTest>

namespace hv::test {

// Fixed keys let the tests name an account without looking it up. The last one belongs to a name
// with an apostrophe, for code that puts names into SQL or filters.
inline constexpr qint64 kPiPosting = 9101, kPiIncome = 9102, kPiParty = 9103, kPiParty2 = 9104, kPiQuote = 9105;

class PlanInterestTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Loaders registered by an earlier test would otherwise still answer here; TearDown clears
        // them again for the next one.
        clearVoucherLoaders();
        struct Acc {
            qint64 id;
            const char* name;
            int group;
        };
        for (const Acc& a : {Acc{kPiPosting, "Plan Collection", 25}, Acc{kPiIncome, "Plan Income", 23},
                             Acc{kPiParty, "Ravi Kumar", 16}, Acc{kPiParty2, "Sita Devi", 16},
                             Acc{kPiQuote, "D'Souza", 16}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id}, {"AccountName", a.name}, {"AccountsGroupID", a.group},
                       {"OpBal", 0.0}, {"DC", "D"}, {"OpBal1", 0.0}, {"Amount1", 0.0}});
    }
    void TearDown() override {
        clearVoucherLoaders();
        // The print window is deleted outright, so it is gone before the remaining top-level
        // windows are listed and closed.
        if (auto* w = openWindow<frmPrint1>("frmPrint1"))
            delete w;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // Windows that delete themselves on closing are only queued for it. Handling the queue now
        // destroys them while the base fixture is still set up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportTest::TearDown();
    }
    // Any side other than "D" is stored negative: 500 with "C" gives OpBal 500 and OpBal1 -500.
    // The account must exist, as an UPDATE that matches no row changes nothing.
    static void opening(qint64 accountId, double opBal, const QString& dc) {
        exec(companyDb(), "UPDATE Account SET OpBal = ?, DC = ?, OpBal1 = ? WHERE AccountID = ?",
             {opBal, dc, dc == "D" ? opBal : -opBal, accountId});
    }
    // A raw Ledger row of an account.
    static void ledger(qint64 voucherId, const QString& kind, const QDate& date, qint64 accountId,
                       const QString& accountName, double amount, const QString& dc, const QString& otherSide = {},
                       const QVariant& on5 = 0) {
        // Amount keeps the figure as passed and Amount1 carries the side: 250 with "C" is stored
        // as 250 and -250.
        insertRow(companyDb(), "Ledger",
                  {{"VoucherID", voucherId}, {"TranType", kind}, {"EntryDate", isoDate(date)}, {"AccountID", accountId},
                   {"AccountName", accountName}, {"Amount", amount}, {"DC", dc},
                   {"Amount1", dc == "D" ? amount : -amount}, {"OT5", otherSide}, {"ON5", on5}});
    }
    static void voucher(qint64 voucherId, const QString& kind, const QDate& date) {
        insertRow(companyDb(), "Voucher",
                  {{"VoucherID", voucherId}, {"TransactionType", kind}, {"EntryDate", isoDate(date)}, {"VchNo", 1}});
    }
    static void showNow(QWidget* w) {
        w->show();
        // Waits until the window system has really shown the window. A timeout is recorded as a
        // failure, but the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
};

}  // namespace hv::test
