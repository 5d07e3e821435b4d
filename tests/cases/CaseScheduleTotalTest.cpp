// A case and an old case are stored only with a schedule that adds up to their total: Calculate
// always works the schedule out from the terms as they stand, the save refuses instalments that
// disagree with the total (naming both figures), and a negative finance amount is refused by name.
// A case stored before that rule keeps being updatable while its schedule and total stay as they
// are.
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "cases/CaseSaveTestUtil.h"
#include "cases/OldCaseTestUtil.h"

namespace hv::test {
namespace {

QString stTotalText(const char* schedule, const char* total, const char* parts) {
    return QStringLiteral("The installments add up to %1, but the case total is %2 (%3).\r\nPress Calculate to make "
                          "the schedule again from the terms, or correct the installment amounts: the installments "
                          "must add up to the case total.")
        .arg(schedule, total, parts);
}

TEST(CaseScheduleTotalRules, ComparedInPaiseWithTheChargesOnlyByAdjustment) {
    struct Row {
        QVector<double> amounts;
        double finance, interest, charges;
        const char* type;
        bool agrees;
    } const cases[] = {
        {{0.1, 0.2}, 0.3, 0, 0, "Paid", true},  // 0.1 + 0.2 is 0.3 in paise
        {{18666.67, 18666.67, 18666.66}, 50000, 6000, 500, "Pending", true},
        {{18666.67, 18666.67, 18666.67}, 50000, 6000, 500, "Pending", false},
        {{56500}, 50000, 6000, 500, "Adjustment", true},
        {{56000}, 50000, 6000, 500, "Adjustment", false},
        {{56000}, 50000, 6000, 500, "adjustment", true},  // only the exact text adds the charges
        {{}, 0, 0, 0, "Paid", true},
    };
    for (const Row& c : cases) {
        QVector<Amount> amounts;
        for (double a : c.amounts)
            amounts.append(rupees(a));
        EXPECT_EQ(!scheduleTotalRefusal(amounts, rupees(c.finance), rupees(c.interest), rupees(c.charges), c.type)
                       .has_value(),
                  c.agrees)
            << c.type << " " << c.amounts.size();
    }
    EXPECT_EQ(scheduleTotalRefusal({rupees(5995)}, rupees(30000), rupees(6000), rupees(500), "Adjustment").value_or(""),
              stTotalText("5995.00", "36500.00", "Finance Amount 30000.00 + Interest Amount 6000.00 + File Charges "
                                                 "500.00"));
    // The rows Calculate makes add up to the total whatever the first and later amounts.
    EXPECT_EQ(scheduleAmounts(rupees(10000), rupees(3333.33), rupees(3333.33), 3),
              QVector<Amount>({rupees(3333.33), rupees(3333.33), rupees(3333.34)}));
    EXPECT_EQ(scheduleAmounts(rupees(3000), rupees(1000), rupees(1000), 4),
              QVector<Amount>({rupees(1000), rupees(1000), rupees(1000), Amount()}));
    EXPECT_EQ(scheduleAmounts(rupees(500), rupees(900), rupees(900), 1), QVector<Amount>({rupees(500)}));
    EXPECT_EQ(scheduleAmounts(rupees(500), rupees(900), rupees(900), 0), QVector<Amount>({rupees(500)}));
}

class CaseScheduleTotalTest : public CaseSaveTest {
protected:
    frmCase* quietWindow() {
        frmCase* w = open();
        w->m_afterSavePrint = {};
        w->m_afterSaveSms = {};
        w->m_previewPrint = {};
        return w;
    }
    void setTerms(frmCase* w, const char* finance, const char* interest, const char* first, const char* rest) {
        w->txtFinanceAmt->setText(finance);
        w->txtInterestAmt->setText(interest);
        w->txtFirstEMI->setText(first);
        w->txtRestEMI->setText(rest);
        w->txtCashAmt->setText(finance);
    }
};

// The fault as it was met: a schedule made for other terms stays in the grid after the terms
// change, and the save stored a debit of 36000 beside instalments of 5995.
TEST_F(CaseScheduleTotalTest, ASaveRefusesAScheduleLeftFromOtherTermsAndCalculateMakesItAgain) {
    frmCase* w = quietWindow();
    fillCase(w);
    w->cboChargesType->setCurrentIndex(w->cboChargesType->findText("Pending"));
    setTerms(w, "5000", "995", "499.58", "499.58");
    w->Grid->setRowCount(0);
    w->cmdCalculate->click();
    ASSERT_EQ(w->Grid->rowCount(), 12);
    setTerms(w, "30000", "6000", "3000", "3000");

    // Calculate asks before it replaces the rows; No keeps them, and the save names both figures.
    msg->clear();
    msg->answer(MsgResult::No);
    w->cmdCalculate->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records().back().title, "Calculate");
    EXPECT_EQ(w->GridCellText(0, frmCase::GridAmount), "499.58");
    msg->clear();
    w->cmdNew->click();
    ASSERT_EQ(msg->records().size(), 1u) << msg->texts().join('|').toStdString();
    EXPECT_EQ(msg->lastText(),
              stTotalText("5995.00", "36000.00", "Finance Amount 30000.00 + Interest Amount 6000.00"));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(w->Grid->hasFocus() || !w->isActiveWindow());
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ref"), 0);
    EXPECT_EQ(w->cmdNew->text(), kSaveCaption);

    // Yes: the schedule of these terms, and the case saves with dues equal to its debit.
    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdCalculate->click();
    EXPECT_EQ(w->GridCellText(0, frmCase::GridAmount), "3000.00");
    msg->answer(MsgResult::Ok);
    msg->answer(MsgResult::No);
    w->cmdNew->click();
    EXPECT_EQ(msg->lastText(), "Do You want to Print") << msg->texts().join('|').toStdString();
    const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher").toLongLong();
    EXPECT_EQ(scalar(db(), "SELECT SUM(RefAmount) FROM Ref WHERE VoucherID = ?", {id}).toDouble(), 36000);
    EXPECT_EQ(scalar(db(), "SELECT Amount FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {id, cwRavi}).toDouble(),
              36000);
    EXPECT_TRUE(trialHolds());
}

TEST_F(CaseScheduleTotalTest, ANegativeFinanceAmountIsRefusedByName) {
    frmCase* w = quietWindow();
    fillCase(w);
    const QString text = "Finance Amount: \"-5\" is below 0. Enter the amount lent.";
    w->txtFinanceAmt->setText("-5");
    w->txtCashAmt->setText("-5");
    msg->clear();
    w->cmdCalculate->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), text);
    EXPECT_EQ(w->GridCellText(0, frmCase::GridAmount), "4666.67");
    msg->clear();
    w->cmdNew->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), text);
    EXPECT_TRUE(w->txtFinanceAmt->hasFocus() || !w->isActiveWindow());
    EXPECT_EQ(count("Voucher"), 0);
}

// A case stored with a schedule that disagrees with its total (before the save refused that) and
// locked by a receipt: an update that leaves its amounts alone is saved; one that changes them
// must make them agree.
TEST_F(CaseScheduleTotalTest, AStoredDisagreementStaysUpdatableWhileItsAmountsStayAsStored) {
    struct Row {
        const char* name;
        std::function<void(CaseValues&)> change;
        QString refusal;  // empty: saved
    };
    const Row table[] = {
        {"the guarantor only", [](CaseValues& u) { u.gName = "Shankar"; }, {}},
        {"an instalment without receipts changed",
         [](CaseValues& u) { u.instalments[10].amount = rupees(4000); },
         stTotalText("54666.70", "56000.00", "Finance Amount 50000.00 + Interest Amount 6000.00")},
        {"the total changed", [](CaseValues& u) { u.interest = rupees(5000); },
         stTotalText("55333.37", "55000.00", "Finance Amount 50000.00 + Interest Amount 5000.00")},
        {"the schedule made to agree", [](CaseValues& u) { u.instalments[11].amount = rupees(4666.63); }, {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        for (const char* t : {"Voucher", "Ledger", "Ref", "Barcode", "TimeLine"})
            exec(db(), QString("DELETE FROM %1").arg(t));
        const CaseSaved stored = CaseSave::save(goodCase());
        exec(db(), "UPDATE Ref SET RefAmount = 4000 WHERE VoucherID = ? AND RefNo = 12", {stored.voucherId});
        CaseValues u = reopened(goodCase(), stored);
        u.instalments[11].amount = rupees(4000);
        QVector<PendingRef> pending = QuickEntry::LvLoadRef(cwRavi, stored.voucherId);
        QuickEntry::GetRectAmtCalculate(pending, Amount::fromStored(1000));
        QuickVoucher r;
        r.kind = "Quick Receipt";
        r.vchNo = "1";
        r.entryDate = QDate(2024, 6, 5);
        r.paymentMode = {1, "Cash"};
        r.party = {cwRavi, "Ravi Kumar"};
        r.amount = Amount::fromStored(1000);
        r.refs = pending;
        QuickPosting::GetSaveRecord(r);
        row.change(u);
        const QVector<QVariantMap> before = rows(db(), "SELECT * FROM Ref ORDER BY rowid");
        if (row.refusal.isEmpty()) {
            EXPECT_NO_THROW(CaseSave::save(u));
        } else {
            try {
                CaseSave::save(u);
                ADD_FAILURE() << "saved";
            } catch (const CaseRefused& e) {
                EXPECT_EQ(e.check().text, row.refusal);
                EXPECT_EQ(int(e.check().focus), int(CaseField::Grid));
            }
            EXPECT_EQ(rows(db(), "SELECT * FROM Ref ORDER BY rowid"), before);
        }
        EXPECT_TRUE(trialHolds());
    }
}

// ---- old cases ----

class OldCaseScheduleTotalTest : public OldCaseTest {};

TEST_F(OldCaseScheduleTotalTest, TheScheduleAddsUpToTheTotalOrTheSaveNamesBoth) {
    struct Row {
        const char* name;
        std::function<void(frmOldCase*)> change;  // after the case was filled and its schedule built
        QString message;                          // the last message of the save
        double posted;                            // the balance posted when saved (0: refused)
        double due;                               // what its instalments hold
    };
    const Row table[] = {
        {"as built", [](frmOldCase*) {}, "OLD Case has been Saved", 10500, 10500},
        {"a third of the total each: the last row takes the paisa left",
         [this](frmOldCase* w) {
             w->txtFinanceAmt->setText("10000");
             w->txtInterestAmt->setText("0");
             w->txtNoOfInstallment->setText("3");
             w->txtFirstEMI->setText("3333.33");
             w->txtReceiptAmt->setText("0");
             msg->answer(MsgResult::Yes);
             w->GenerateOldCaseEMIChart();
             EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridAmount),
                       QStringList({"3333.33", "3333.33", "3333.34"}));
         },
         "OLD Case has been Saved", 10000, 10000},
        {"an instalment typed over", [](frmOldCase* w) { w->setGridCellText(4, frmOldCase::GridAmount, "2500"); },
         stTotalText("14500.00", "15000.00", "Finance Amount 12000.00 + Interest Amount 3000.00"), 0, 0},
        {"the finance amount changed after the schedule was built",
         [](frmOldCase* w) { w->txtFinanceAmt->setText("13000"); },
         stTotalText("15000.00", "16000.00", "Finance Amount 13000.00 + Interest Amount 3000.00"), 0, 0},
        {"no schedule: the total less the amount received", [](frmOldCase* w) { w->Grid->setRowCount(0); },
         "OLD Case has been Saved", 10500, 0},
        {"a negative finance amount", [](frmOldCase* w) { w->txtFinanceAmt->setText("-5"); },
         "Finance Amount: \"-5\" is below 0. Enter the amount lent.", 0, 0},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        for (const char* t : {"Voucher", "Ledger", "Ref", "TimeLine"})
            exec(db(), QString("DELETE FROM %1").arg(t));
        frmOldCase* w = owin ? owin.data() : openOld();
        w->CleanBox();
        w->startNewEntry();
        fillOld(w);
        r.change(w);
        msg->clear();
        w->cmdNew->click();
        EXPECT_EQ(msg->lastText(), r.message);
        if (r.posted != 0) {
            EXPECT_EQ(scalar(db(), "SELECT Amount FROM Ledger WHERE AccountID = ?", {cwRavi}).toDouble(), r.posted);
            const qint64 id = scalar(db(), "SELECT VoucherID FROM Voucher").toLongLong();
            EXPECT_EQ(toPaise(scalar(db(), "SELECT COALESCE(SUM(RefAmount), 0) FROM Ref WHERE VoucherID = ?", {id})
                                  .toDouble()),
                      toPaise(r.due));
        } else {
            EXPECT_EQ(count("Voucher"), 0);
            EXPECT_EQ(w->cmdNew->text(), kSaveCaption);
        }
    }
}

TEST_F(OldCaseScheduleTotalTest, CalculateRefusesANegativeFinanceAmountAndAsksBeforeReplacingRows) {
    frmOldCase* w = openOld();
    fillOld(w);
    w->txtFinanceAmt->setText("-5");
    msg->clear();
    w->GenerateOldCaseEMIChart();
    EXPECT_EQ(msg->lastText(), "Finance Amount: \"-5\" is below 0. Enter the amount lent.");
    EXPECT_EQ(w->Grid->rowCount(), 5);

    // Other terms: the rows are replaced only after Yes.
    w->txtFinanceAmt->setText("13000");
    msg->clear();
    msg->answer(MsgResult::No);
    w->GenerateOldCaseEMIChart();
    EXPECT_EQ(msg->lastText(), scheduleReplaceText(5));
    EXPECT_EQ(w->GridCellText(4, frmOldCase::GridAmount), "3000.00");
    msg->answer(MsgResult::Yes);
    w->GenerateOldCaseEMIChart();
    EXPECT_EQ(gridColumn(w->Grid, frmOldCase::GridAmount),
              QStringList({"3000.00", "3000.00", "3000.00", "3000.00", "4000.00"}));
}

}  // namespace
}  // namespace hv::test
