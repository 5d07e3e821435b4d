// The log book's interest journal handed over while a journal stands reopened in the voucher
// window: a new journal of its own, dated at the period's end, and the reopened journal as stored.
#include "interest/InterestHandOverFixture.h"
#include "books/frmLogBook.h"

#include <QTest>

namespace hv::test {
namespace {

class LogBookInterestHandOverTest : public InterestHandOverTest {
protected:
    // Ravi Kumar's interest view at 2 % on his debits from 01-11-2024 to the period's end.
    static std::unique_ptr<frmLogBook> interestView(const QDate& to) {
        auto w = std::make_unique<frmLogBook>();
        w->cboAccountName->setEditText("Ravi Kumar");
        EXPECT_TRUE(w->dtpFromDate->setDate(QDate(2024, 11, 1)));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        w->lv1->setFocus();
        EXPECT_TRUE(showActive(w.get()));
        w->txtInterestRate->setText("2");
        w->cmdInterest->click();
        return w;
    }
};

// Journal 1 reopened, the interest posted from the log book: nothing is asked, the voucher window
// holds a new journal of the interest alone (15,000 / 30 x 2 / 100 x 29 days = 290.00; 160.00 to
// 17-11), saved as a journal of its own; journal 1 keeps its lines, date and clearing date, and
// State Bank's November statement reads books 2,000.00, nothing waiting, bank 2,000.00.
TEST_F(LogBookInterestHandOverTest, TheInterestJournalIsANewEntryNotTheReopenedJournal) {
    struct Case {
        QDate to;
        const char* interest;
    };
    const Case cases[] = {{QDate(2024, 11, 30), "290.00"}, {QDate(2024, 11, 17), "160.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interest);
        frmPayment* p = reopenJournal1();
        ASSERT_NE(p, nullptr);
        const std::unique_ptr<frmLogBook> w = interestView(c.to);
        ASSERT_EQ(w->txtNetInterest->text(), QString::fromLatin1(c.interest) + " Dr.");
        msg->clear();
        w->lblPostInterest_Click();
        expectInterestSavedApart(c.to, QString::fromLatin1(c.interest));
    }
}

// A reopened journal the clerk changed is asked for first; No keeps it and posts nothing.
TEST_F(LogBookInterestHandOverTest, AChangedReopenedJournalIsAskedForAndKeptOnNo) {
    frmPayment* p = reopenJournal1();
    ASSERT_NE(p, nullptr);
    p->txtLongNarration->setText("checked");
    const std::unique_ptr<frmLogBook> w = interestView(QDate(2024, 11, 30));
    msg->clear();
    msg->answer(MsgResult::No);
    w->lblPostInterest_Click();
    expectReopenedJournalKept(p, "checked");
}

}  // namespace
}  // namespace hv::test
