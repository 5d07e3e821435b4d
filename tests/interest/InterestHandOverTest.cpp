// The interest calculators' journal handed over while a journal stands reopened in the voucher
// window: the interest goes into a new journal of its own, dated at the period's end, and the
// reopened journal stays as it is stored, its clearing date with it.
#include "interest/InterestHandOverFixture.h"
#include "app/TypedDate.h"
#include "interest/frmSimpleInterest.h"
#include "interest/frmSimpleInterestClassic.h"

namespace hv::test {
namespace {

class InterestWindowHandOverTest : public InterestHandOverTest {
protected:
    // Ravi Kumar at 2 % on his debits from 01-11-2024 to the period's end, worked out.
    static void calculate(SimpleInterestWindow& w, const QDate& to) {
        w.cboAccountName->setCurrentIndex(w.cboAccountName->findText("Ravi Kumar"));
        w.txtInterestRate->setText("2");
        w.txtInterestRate1->clear();
        ASSERT_TRUE(setPickerDate(w.dtpFromDate, QDate(2024, 11, 1)));
        ASSERT_TRUE(setPickerDate(w.dtpToDate, to));
        w.cmdOK->click();
    }
};

// Journal 1 reopened, the simple interest journal posted: the voucher window asks nothing and shows
// a new journal of the interest alone, dated at the period's end; saved, it is a journal of its own,
// journal 1 keeps its two lines, its date and the bank's clearing date, and State Bank's November
// statement still reads books 1,000 + 1,000 = 2,000.00, nothing waiting, bank 2,000.00. The same for
// a period that ends before the clearing (17-11), and for the classic window.
TEST_F(InterestWindowHandOverTest, TheInterestJournalIsANewEntryNotTheReopenedJournal) {
    struct Case {
        const char* what;
        QDate to;
        const char* interest;
        bool classic;
    };
    const Case cases[] = {
        // (each journal saved here is dated on its period's last day, where it earns nothing)
        {"from the classic window", QDate(2024, 11, 30), "290.00", true},
        {"to the month's end", QDate(2024, 11, 30), "290.00", false},
        {"to a day before the clearing", QDate(2024, 11, 17), "160.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmPayment* p = reopenJournal1();
        ASSERT_NE(p, nullptr);
        std::unique_ptr<SimpleInterestWindow> w;
        if (c.classic)
            w = std::make_unique<frmSimpleInterestClassic>();
        else
            w = std::make_unique<frmSimpleInterest>();
        calculate(*w, c.to);
        ASSERT_EQ(w->txtNetInterest->text(), QString::fromLatin1(c.interest) + " Dr.");
        msg->clear();
        w->lblPost_Click();
        expectInterestSavedApart(c.to, QString::fromLatin1(c.interest));
    }
}

// Journal 1 reopened and changed by the clerk (a long narration typed): the hand-over would lose
// the change, so it asks as closing the window does. No keeps journal 1 as it stands, changes
// and all, and hands nothing over; posted again and answered Yes, the interest comes as a new
// journal and journal 1 stays as stored.
TEST_F(InterestWindowHandOverTest, AChangedReopenedJournalIsAskedForAndKeptOnNo) {
    frmPayment* p = reopenJournal1();
    ASSERT_NE(p, nullptr);
    p->txtLongNarration->setText("checked against the pay-in slip");
    frmSimpleInterest w;
    calculate(w, QDate(2024, 11, 30));
    msg->clear();
    msg->answer(MsgResult::No);
    w.lblPost_Click();
    expectReopenedJournalKept(p, "checked against the pay-in slip");

    msg->clear();
    msg->answer(MsgResult::Yes);
    w.lblPost_Click();
    EXPECT_EQ(msg->texts(), QStringList{EntryGuard::questionText()});
    EXPECT_EQ(p->cmdSave->text(), kSaveCaption);
    EXPECT_TRUE(p->txtLongNarration->text().isEmpty());
    EXPECT_EQ(shownLines(p), QStringList({"Ravi Kumar D 290.00", "Interest Received C 290.00"}));
    EXPECT_EQ(p->txtDate->text(), "30-11-2024");
    p->cmdSave_Click();
    EXPECT_EQ(msg->lastText(), "Journal Entry Saved");
    EXPECT_EQ(stored(journal1), journal1AsEntered());
    ASSERT_EQ(otherJournals().size(), 1);
    EXPECT_EQ(novemberStatement(), settled());
}

// A new journal not yet saved is the entry a hand-over goes into: posted twice, the window holds
// four lines totalling 290.00 + 290.00 = 580.00 on each side, and nothing is asked.
TEST_F(InterestWindowHandOverTest, ANewJournalTakesTheInterestAfterItsLines) {
    frmPayment* p = ShowPaymentWindow("Journal");
    ASSERT_NE(p, nullptr);
    frmSimpleInterest w;
    calculate(w, QDate(2024, 11, 30));
    msg->clear();
    w.lblPost_Click();
    w.lblPost_Click();
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join(" | ").toStdString();
    EXPECT_EQ(p->cmdSave->text(), kSaveCaption);
    EXPECT_EQ(shownLines(p), QStringList({"Ravi Kumar D 290.00", "Interest Received C 290.00", "Ravi Kumar D 290.00",
                                          "Interest Received C 290.00"}));
    EXPECT_EQ(p->txtTotalDrAmount->text(), "580.00");
    EXPECT_EQ(p->txtTotalCrAmount->text(), "580.00");
    EXPECT_EQ(stored(journal1), journal1AsEntered());
}

}  // namespace
}  // namespace hv::test
