// A case's payout lines are each their own line for life, by their mode: the year change carries
// each with its own cheque number only (a card or an eWallet payout names none) and the update
// finds each again by its key, whatever the closed year changes of the case; and a case stored by
// the last version, which kept its cheque number on the voucher alone, has that number read as its
// cheque line's, so that renumbering the cheque asks.
#include "app/LoginState.h"
#include "bank/BankReco.h"
#include "bank/frmBankReconciliation.h"
#include "cases/CaseSaveTestUtil.h"
#include "entries/VoucherPosting.h"
#include "support/Clearing.h"
#include "support/LastVersionFile.h"
#include "support/PreviousYearUpdate.h"

#include <QApplication>
#include <QPointer>

namespace hv::test {
namespace {

class CaseLineKeyTest : public CaseSaveTest {
protected:
    // The reconciliation of State Bank for a month.
    static frmBankReconciliation* stateBankOf(const QDate& from) { return showBankRecoMonth("State Bank", from); }
    // The listed row of a withdrawal of that amount, -1 when none.
    static int rowOfAmount(frmBankReconciliation* w, double amount) {
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            if (w->GridRows->cellText(r, BrcWithdrawal) == format00(amount))
                return r;
        return -1;
    }
    // The boxes of the clearing dates shown (asked or told).
    QStringList clearingBoxes() const {
        QStringList out;
        for (const MsgRecord& r : msg->records())
            if (r.title == VoucherPosting::clearingTitle())
                out << r.text;
        return out;
    }
    static void closed(frmBankReconciliation* w) {
        w->close();
        QApplication::processEvents();
    }
    static QStringList statement(frmBankReconciliation* w) {
        return {w->txtV1->text(), w->txtV2->text(), w->txtX1->text(), w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    }
};

// Case 23 of Ravi Kumar pays out 50,000 from State Bank on 10-04-2024: 15,000 by card, 5,000 by
// eWallet and 30,000 by cheque 123456, all waiting at the year's end. The new year lists each
// carried line with its own cheque (the card and the eWallet with none), and the bank pays the card
// on 05-04-2025, typed on its row. The closed year then puts the case right: no card, the cheque
// 45,000. The update keeps the cheque's carried line under its key, waiting (never dated by the
// card's date), and the card's line goes, its date with it. By hand, State Bank in April 2025:
// books 0 - 50,000 = -50,000; 5,000 + 45,000 waits; bank 0.
TEST_F(CaseLineKeyTest, EachPayoutIsCarriedWithItsOwnChequeAndFoundAgainByItsKey) {
    CaseValues v = goodCase();
    v.cash = Amount();
    v.card1 = rupees(15000);
    v.eWallet = rupees(5000);
    v.eWalletAccount = "State Bank";
    v.cheque = rupees(30000);
    v.chequeNo = "123456";
    const CaseSaved saved = CaseSave::save(v);
    const QString closing = login().CompanyFolder;
    const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    {
        QPointer<frmBankReconciliation> w = stateBankOf(QDate(2025, 4, 1));
        ASSERT_EQ(w->GridRows->rowCount(), 3);
        for (const auto& [amount, cheque] : {std::pair{15000.0, ""}, {5000.0, ""}, {30000.0, "123456"}}) {
            const int r = rowOfAmount(w, amount);
            ASSERT_GE(r, 0) << amount;
            EXPECT_EQ(w->GridRows->cellText(r, BrcChqNo), cheque) << amount;
        }
        typeRecoClearDate(w, rowOfAmount(w, 15000), "05-04-2025");
        EXPECT_EQ(scalar(db(), "SELECT OD2 FROM CarriedBankLine WHERE Amount = 15000").toString(), "2025-04-05");
        closed(w);
    }
    const qint64 chequeLine = scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE Amount = 30000").toLongLong();

    openYearAndLogIn(closing);
    CaseValues again = reopened(v, saved);
    again.card1 = Amount();
    again.cheque = rupees(45000);
    msg->clear();
    VoucherPosting::answeringClearing([&again] { return CaseSave::save(again); });
    EXPECT_TRUE(clearingBoxes().isEmpty()) << clearingBoxes().join('|').toStdString();

    openYearAndLogIn(next);
    const QString told = updateAndSave(*msg);
    EXPECT_TRUE(told.contains("cleared here on 05-04-2025, is no longer carried")) << told.toStdString();
    EXPECT_FALSE(told.contains("put right in the previous year")) << told.toStdString();
    EXPECT_EQ(rows(db(), "SELECT LineID, IFNULL(ChequeNo, '') AS ChequeNo, Amount, IFNULL(OD2, '-') AS OD2 FROM "
                         "CarriedBankLine ORDER BY Amount"),
              (QVector<QVariantMap>{
                  {{"LineID", scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE Amount = 5000")},
                   {"ChequeNo", ""}, {"Amount", 5000.0}, {"OD2", "-"}},
                  {{"LineID", chequeLine}, {"ChequeNo", "123456"}, {"Amount", 45000.0}, {"OD2", "-"}}}));
    QPointer<frmBankReconciliation> w = stateBankOf(QDate(2025, 4, 1));
    EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "-50000.00", "0.00", "50000.00", "0.00"}));
}

// Case 23 paid out 10,000 in cash and 40,000 by State Bank cheque 123456, stored by the last
// version (which wrote the cheque number on the case's voucher alone) and opened by this one; the
// bank pays the cheque on 12-04-2024. The cheque renumbered 654321 in the case: the save asks, both
// numbers named and No the default, and on No the cheque waits. By hand, State Bank in April:
// books -40,000; 40,000 waits; bank 0. Saved again with its number unchanged, nothing is asked and
// the date stays.
TEST_F(CaseLineKeyTest, ACaseOfTheLastVersionRenumberedAsksAboutItsCheque) {
    for (const bool renumbered : {true, false}) {
        SCOPED_TRACE(renumbered ? "renumbered" : "saved as it was");
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Ref");
        exec(db(), "DELETE FROM Voucher");
        CaseValues v = goodCase();
        v.cash = rupees(10000);
        v.cheque = rupees(40000);
        v.chequeNo = "123456";
        const CaseSaved saved = CaseSave::save(v);
        makeLastVersionFile(db());
        const QString folder = login().CompanyFolder;
        openYearAndLogIn(folder);
        ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE LineKey IS NULL").toInt(), 0);
        ASSERT_EQ(scalar(db(), "SELECT group_concat(IFNULL(OT1, '-'), ' ') FROM Ledger WHERE VoucherID = ? AND "
                               "AccountID = ?",
                         {saved.voucherId, cwBank})
                      .toString(),
                  "123456");
        clearBankLines(saved.voucherId, QDate(2024, 4, 12), {}, cwBank);
        CaseValues again = reopened(v, saved);
        if (renumbered)
            again.chequeNo = "654321";
        msg->clear();
        msg->answer(MsgResult::No);
        VoucherPosting::answeringClearing([&again] { return CaseSave::save(again); });
        if (renumbered) {
            ASSERT_EQ(clearingBoxes().size(), 1) << msg->texts().join('|').toStdString();
            EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNoDefaultNo);
            for (const char* named : {"cheque 123456", "cheque 654321", "another cheque"})
                EXPECT_TRUE(clearingBoxes()[0].contains(named)) << named;
        } else {
            EXPECT_TRUE(clearingBoxes().isEmpty()) << msg->texts().join('|').toStdString();
        }
        QPointer<frmBankReconciliation> w = stateBankOf(QDate(2024, 4, 1));
        EXPECT_EQ(statement(w), (QStringList{"0.00", "40000.00", "-40000.00", "0.00",
                                             renumbered ? "40000.00" : "0.00", renumbered ? "0.00" : "-40000.00"}));
        closed(w);
    }
}

// Case 23 of Ravi Kumar pays out 50,000 on 10-04-2024: 20,000 in cash, 15,000 by card on State
// Bank and 15,000 by State Bank cheque 123456; the bank pays the cheque on 12-04. Saved again with
// nothing changed: nothing is asked, the card waits and the cheque keeps its date. The
// reconciliation lists each line with its own cheque, the card with none, and 15-04 typed on the
// card's row is stored on the card line. By hand, State Bank in April: books -30,000; 15,000 waits
// and the bank stands at -15,000; once the card is cleared nothing waits, bank -30,000.
TEST_F(CaseLineKeyTest, ACasesCardLineNeverTakesTheCasesCheque) {
    CaseValues v = goodCase();
    v.cash = rupees(20000);
    v.card1 = rupees(15000);
    v.cheque = rupees(15000);
    v.chequeNo = "123456";
    const CaseSaved saved = CaseSave::save(v);
    const auto lines = [&] {
        QStringList out;
        for (const QVariantMap& r : rows(db(),
                                         "SELECT IFNULL(OT1, '-') AS OT1, IFNULL(OD2, '-') AS OD2 FROM Ledger WHERE "
                                         "VoucherID = ? AND AccountID = ? ORDER BY LineRole",
                                         {saved.voucherId, cwBank}))
            out << r.value("OT1").toString() + " " + r.value("OD2").toString();
        return out;
    };
    for (const BankRecoLine& l : bankLinesOf(saved.voucherId, cwBank))
        if (!l.cheque.isEmpty())
            storeClearingDate(l, QDate(), QDate(2024, 4, 12));
    ASSERT_EQ(lines(), (QStringList{"- -", "123456 2024-04-12"}));  // the card's line, the cheque's
    msg->clear();
    VoucherPosting::answeringClearing([again = reopened(v, saved)] { return CaseSave::save(again); });
    EXPECT_TRUE(clearingBoxes().isEmpty()) << clearingBoxes().join('|').toStdString();
    EXPECT_EQ(lines(), (QStringList{"- -", "123456 2024-04-12"}));

    QPointer<frmBankReconciliation> w = stateBankOf(QDate(2024, 4, 1));
    ASSERT_EQ(w->GridRows->rowCount(), 2);
    int card = -1;
    for (int r = 0; r < 2; ++r)
        if (w->GridRows->cellText(r, BrcChqNo).isEmpty())
            card = r;
    ASSERT_GE(card, 0);
    EXPECT_EQ(w->GridRows->cellText(1 - card, BrcChqNo), "123456");
    EXPECT_EQ(statement(w), (QStringList{"0.00", "30000.00", "-30000.00", "0.00", "15000.00", "-15000.00"}));
    typeRecoClearDate(w, card, "15-04-2024");
    EXPECT_EQ(lines(), (QStringList{"- 2024-04-15", "123456 2024-04-12"}));
    EXPECT_EQ(statement(w), (QStringList{"0.00", "30000.00", "-30000.00", "0.00", "0.00", "-30000.00"}));
    closed(w);
}

}  // namespace
}  // namespace hv::test
