// The quick entry window's case number and the case it pays: the party box coming back to the
// case's party (the name typed again, emptied, picked from the list) keeps the case and its
// limit on the pending list; another party settled on empties the case number; and a save whose
// case number is not the case its set-offs pay is refused with the entry kept.
#include "QuickWindowTestUtil.h"

#include "entries/QuickEntry.h"
#include "entries/frmQuickPaymentParts.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class QuickWindowCaseTest : public QuickWindowTest {
protected:
    // Ravi Kumar's case 12 (2,100.00 open) made before his case 15 (1,200.00 open): a list of all
    // his items sets a receipt against case 12 first.
    void SetUp() override {
        QuickWindowTest::SetUp();
        case12 = loanCase("12", qwRavi, {400, 400, 1300});
        case15 = loanCase("15", qwRavi, {600, 600});
    }
    static qint64 lastReceipt() {
        return value("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Quick Receipt'").toLongLong();
    }
    // The case number typed and Enter pressed, the party it gave taken with Enter, an amount
    // listed against the case and the frame closed again.
    void caseListed(const QString& caseNo) {
        enter(win->txtCaseNo, caseNo);
        press(win->txtAccountName, Qt::Key_Return);
        enter(win->txtAmount, "100");
        ASSERT_TRUE(win->fraRef->isVisible());
        win->cmdCloseRef->click();
    }
    // Selects the party box's text and types over it letter by letter.
    void retype(const QString& text) {
        win->txtAccountName->setFocus();
        win->txtAccountName->selectAll();
        QTest::keyClicks(win->txtAccountName, text);
        QApplication::processEvents();
    }
    // The row of the party pick list that shows the name, made current.
    void highlightPick(const QString& name) {
        const int row = int(cells(win->LvAccountRows, QpPartyName).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        win->LvAccount->setCurrentIndex(win->LvAccountRows->index(row, QpPartyName));
    }
    // Save clicked on a receipt of 600 listed against case 15: saved, case 15's first instalment
    // paid and nothing of case 12, under case 15's number.
    void saveOnCase15Alone() {
        msg->clear();
        win->cmdSave->click();
        QApplication::processEvents();
        ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        EXPECT_EQ(paidOf(case15), QStringList({"600.00", "0.00"}));
        EXPECT_EQ(paidOf(case12), QStringList({"0.00", "0.00", "0.00"}));
        EXPECT_EQ(value("SELECT TagNo FROM Voucher WHERE VoucherID = ?", {lastReceipt()}).toString(), "15");
    }
    // The amount entered, the spread continued and the entry saved.
    void enterAndSave(const QString& amount) {
        enter(win->txtAmount, amount);
        if (win->fraRef->isVisible())
            win->cmdContinue->click();
        msg->clear();
        win->cmdSave->click();
        QApplication::processEvents();
    }

    qint64 case12 = 0;
    qint64 case15 = 0;
};

// ---- the party box back at the case's party ----

enum class BackRoad { TypedAgain, EmptiedAndTyped, PickedFromTheList, PartlyTypedAndEnter };

class QuickWindowCaseRoadTest : public QuickWindowCaseTest, public ::testing::WithParamInterface<BackRoad> {};

TEST_P(QuickWindowCaseRoadTest, ThePartyBoxBackAtTheCasePartyPaysTheCaseTheNumberNames) {
    open("Quick Receipt");
    caseListed("15");
    ASSERT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"600.00", "600.00"}));

    switch (GetParam()) {
    case BackRoad::TypedAgain:
        // On its way the name lists the party's items at large; the number stays in its box.
        retype("R");
        EXPECT_EQ(win->txtCaseVoucherID->text(), "");
        EXPECT_EQ(win->txtCaseNo->text(), "15");
        QTest::keyClicks(win->txtAccountName, "avi Kumar");
        break;
    case BackRoad::EmptiedAndTyped:
        win->txtAccountName->setFocus();
        win->txtAccountName->selectAll();
        QTest::keyClick(win->txtAccountName, Qt::Key_Backspace);
        EXPECT_EQ(win->txtAccountName->text(), "");
        EXPECT_EQ(win->txtCaseVoucherID->text(), "");
        QTest::keyClicks(win->txtAccountName, "Ravi Kumar");
        break;
    case BackRoad::PickedFromTheList:
        retype("Ra");
        press(win->txtAccountName, Qt::Key_Down);
        highlightPick("Ravi Kumar");
        press(win->LvAccount, Qt::Key_Return);
        break;
    case BackRoad::PartlyTypedAndEnter:
        retype("Ravi");
        press(win->txtAccountName, Qt::Key_Return);
        break;
    }
    QApplication::processEvents();
    EXPECT_EQ(win->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(win->txtCaseNo->text(), "15");
    EXPECT_EQ(win->txtCaseVoucherID->text(), QString::number(case15));

    enter(win->txtAmount, "600");
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"600.00", "600.00"}));
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), QStringList({"600.00", "0.00"}));
    win->cmdContinue->click();
    saveOnCase15Alone();
    EXPECT_EQ(openOn(qwRavi, case15), "600.00");
    EXPECT_EQ(openOn(qwRavi, case12), "2100.00");
    const qint64 id = lastReceipt();
    EXPECT_EQ(value("SELECT OM6 FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, qwRavi}).toString(),
              "To Rect No. 1;; Case No :15");
}

INSTANTIATE_TEST_SUITE_P(Roads, QuickWindowCaseRoadTest,
                         ::testing::Values(BackRoad::TypedAgain, BackRoad::EmptiedAndTyped,
                                           BackRoad::PickedFromTheList, BackRoad::PartlyTypedAndEnter));

// ---- another party ----

TEST_F(QuickWindowCaseTest, AnotherPartySettledOnEmptiesTheCaseNumberAndListsItsItems) {
    const qint64 case80 = loanCase("80", qwSita, {400, 400});
    enum class Road { EnterInTheBox, PickedFromTheList, LeftForTheAmount };
    open("Quick Receipt");
    for (const Road road : {Road::EnterInTheBox, Road::PickedFromTheList, Road::LeftForTheAmount}) {
        SCOPED_TRACE(int(road));
        caseListed("15");
        switch (road) {
        case Road::EnterInTheBox:
            retype("Sita Devi");
            // Typed, not yet settled: the number stays while the name may still come back.
            EXPECT_EQ(win->txtCaseNo->text(), "15");
            press(win->txtAccountName, Qt::Key_Return);
            break;
        case Road::PickedFromTheList:
            retype("S");
            press(win->txtAccountName, Qt::Key_Down);
            highlightPick("Sita Devi");
            press(win->LvAccount, Qt::Key_Return);
            break;
        case Road::LeftForTheAmount:
            retype("Sita Devi");
            win->txtAmount->setFocus();
            QApplication::processEvents();
            break;
        }
        EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
        EXPECT_EQ(win->txtCaseNo->text(), "");
        EXPECT_EQ(win->txtCaseVoucherID->text(), "");
        // Coming back to the first party does not bring back a case number that is gone.
        if (road != Road::LeftForTheAmount) {
            retype("Ravi Kumar");
            EXPECT_EQ(win->txtCaseVoucherID->text(), "");
            retype("Sita Devi");
        }
    }
    // The party's own items are listed and paid; the receipt carries no case number.
    enter(win->txtAmount, "500");
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"400.00", "400.00"}));
    win->cmdContinue->click();
    win->cmdSave->click();
    QApplication::processEvents();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(paidOf(case80), QStringList({"400.00", "100.00"}));
    EXPECT_EQ(paidOf(case15), QStringList({"0.00", "0.00"}));
    EXPECT_EQ(value("SELECT TagNo FROM Voucher WHERE VoucherID = ?", {lastReceipt()}).toString(), "");
}

// The case number emptied: the case goes with it, and the receipt is set against the party's
// items at large, oldest case first, carrying no number.
TEST_F(QuickWindowCaseTest, AnEmptiedCaseNumberEndsTheCase) {
    open("Quick Receipt");
    caseListed("15");
    type(win->txtCaseNo, "");
    QTest::keyClick(win->txtCaseNo, Qt::Key_Backspace);
    EXPECT_EQ(win->txtCaseVoucherID->text(), "");
    // The party's name typed again brings back no case.
    retype("Ravi Kumar");
    EXPECT_EQ(win->txtCaseVoucherID->text(), "");
    enter(win->txtAmount, "600");
    EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj),
              QStringList({"400.00", "200.00", "0.00", "0.00", "0.00"}));
    win->cmdContinue->click();
    win->cmdSave->click();
    QApplication::processEvents();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(paidOf(case12), QStringList({"400.00", "200.00", "0.00"}));
    EXPECT_EQ(value("SELECT IFNULL(TagNo, '') FROM Voucher WHERE VoucherID = ?", {lastReceipt()}).toString(), "");
}

// ---- the save's own check ----

TEST_F(QuickWindowCaseTest, SaveRefusesACaseNumberItsSetOffsDoNotPayAndKeepsTheEntry) {
    open("Quick Receipt");
    // The number changed after case 15 was listed, without Enter: refused, nothing lost.
    caseListed("15");
    enter(win->txtAmount, "600");
    win->cmdContinue->click();
    type(win->txtCaseNo, "12");
    msg->clear();
    win->cmdSave->click();
    QApplication::processEvents();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Case No. 12 is not the case this entry pays: its amount is set against Case No. 15 "
                               "(EMI No. 1). Nothing was saved: press Enter in Case No. to take that case's party "
                               "and instalments, or empty Case No. to save the entry without a case number.");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'"), 0);
    EXPECT_EQ(win->txtCaseNo->text(), "12");
    EXPECT_EQ(win->txtAccountName->text(), "Ravi Kumar");
    EXPECT_EQ(win->txtAmount->text(), "600");
    EXPECT_EQ(QApplication::focusWidget(), win->txtCaseNo);

    // Enter takes case 12: its instalments are listed and paid under its number.
    press(win->txtCaseNo, Qt::Key_Return);
    EXPECT_EQ(win->txtCaseVoucherID->text(), QString::number(case12));
    enterAndSave("600");
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(paidOf(case12), QStringList({"400.00", "200.00", "0.00"}));
    EXPECT_EQ(paidOf(case15), QStringList({"0.00", "0.00"}));
    EXPECT_EQ(value("SELECT TagNo FROM Voucher WHERE VoucherID = ?", {lastReceipt()}).toString(), "12");

    // Another party named but not yet settled on (Save pressed from the party box): refused.
    caseListed("15");
    win->txtAccountName->setFocus();
    win->txtAccountName->selectAll();
    QTest::keyClicks(win->txtAccountName, "Sita Devi");
    win->txtAmount->setText("250");
    msg->clear();
    win->cmdSave->click();
    QApplication::processEvents();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), "Case No. 15 is a case of Ravi Kumar, not of Sita Devi: the entry would carry the "
                               "number of a case it does not pay. Nothing was saved: press Enter in Case No. to take "
                               "that case's party and instalments, or empty Case No. to save the entry without a case "
                               "number.");
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(win->txtCaseNo->text(), "15");
    EXPECT_EQ(win->txtAccountName->text(), "Sita Devi");
    // Emptied, the number stands in the way no more.
    win->txtCaseNo->clear();
    win->cmdSave->click();
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
    EXPECT_EQ(value("SELECT PartyName || '|' || IFNULL(TagNo, '') FROM Voucher WHERE VoucherID = ?", {lastReceipt()})
                  .toString(),
              "Sita Devi|");
}

// ---- the party first, then the case ----

// Ravi Kumar typed first: 600 is spread over both his cases (12: 400, 400, 1,300; 15: 600, 600),
// case 12 first. Case No. 15 typed then, his name standing already: the list is read again for that
// case alone, whether the amount is entered again or the entry saved at once, and the 600 is set
// against case 15's first instalment, nothing against case 12.
TEST_F(QuickWindowCaseTest, ACaseChosenAfterItsPartyListsThatCaseAlone) {
    for (const bool listedAgain : {true, false}) {
        SCOPED_TRACE(listedAgain ? "the amount entered again" : "saved at once");
        exec(QString::fromUtf8(CompanyDb), "DELETE FROM Ref WHERE Method = 'Adjustment'");
        open("Quick Receipt");
        enter(win->txtAccountName, "Ravi Kumar");
        enter(win->txtAmount, "600");
        ASSERT_TRUE(win->fraRef->isVisible());
        EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending),
                  QStringList({"400.00", "400.00", "1300.00", "600.00", "600.00"}));
        EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj),
                  QStringList({"400.00", "200.00", "0.00", "0.00", "0.00"}));
        win->cmdContinue->click();

        enter(win->txtCaseNo, "15");
        EXPECT_EQ(win->txtAccountName->text(), "Ravi Kumar");
        EXPECT_EQ(win->txtCaseVoucherID->text(), QString::number(case15));
        press(win->txtAccountName, Qt::Key_Return);
        if (listedAgain) {
            enter(win->txtAmount, "600");
            ASSERT_TRUE(win->fraRef->isVisible());
            EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColPending), QStringList({"600.00", "600.00"}));
            EXPECT_EQ(cells(win->LvRefRows, frmQuickPayment::RefColAdj), QStringList({"600.00", "0.00"}));
            win->cmdContinue->click();
        }
        saveOnCase15Alone();
        delete win.data();
    }
}

}  // namespace
