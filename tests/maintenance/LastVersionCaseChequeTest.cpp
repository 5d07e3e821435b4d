// The last version kept a case's cheque number on the case's voucher alone. Its file's first
// opening writes the number on the case's cheque line (its bank payout of the cheque's amount, the
// last such line of the case), never on the case's card or transfer line of the same bank and
// amount; and a year carried from such a file that no version with line keys opened carries the
// number on the cheque line only, a card payout of the same bank and another amount with none.
#include "app/LoginState.h"
#include "bank/frmBankReconciliation.h"
#include "cases/CaseSaveTestUtil.h"
#include "support/Clearing.h"
#include "support/LastVersionFile.h"

#include <QMap>
#include <QPointer>

namespace hv::test {
namespace {

class LastVersionCaseChequeTest : public CaseSaveTest {
protected:
    // State Bank's reconciliation of the month from the day given.
    static frmBankReconciliation* stateBankOf(const QDate& from) { return showBankRecoMonth("State Bank", from); }
    // The rows listed: "withdrawal cheque", in the order listed.
    static QStringList listed(frmBankReconciliation* w) {
        QStringList out;
        for (int r = 0; r < w->GridRows->rowCount(); ++r)
            out << w->GridRows->cellText(r, BrcWithdrawal) + " " + w->GridRows->cellText(r, BrcChqNo);
        return out;
    }
    static QStringList statement(frmBankReconciliation* w) {
        return {w->txtV1->text(), w->txtV2->text(), w->txtX1->text(), w->txtX2->text(), w->txtX3->text(), w->txtX4->text()};
    }
    // Case 23 of Ravi Kumar on 10-04-2024, 5,000 of it in cash and the rest paid out from State Bank
    // as given, cheque 123456 among it; its key.
    static qint64 caseOf(double card, double transfer, double cheque) {
        CaseValues v = goodCase();
        v.cash = rupees(5000);
        v.card1 = rupees(card);
        v.eWallet = rupees(transfer);
        v.eWalletAccount = "State Bank";
        v.cheque = rupees(cheque);
        v.chequeNo = "123456";
        return CaseSave::save(v).voucherId;
    }
};

// Case 23 paid out 15,000 by card, 15,000 by transfer and 15,000 by cheque 123456, all from State
// Bank, stored by the last version and opened by this one: only the cheque line names 123456, the
// reconciliation lists the card and the transfer with no cheque, and 12-04-2024 typed on the
// cheque's row is stored on the cheque line. By hand, State Bank in April 2024: books -45,000; the
// card's and the transfer's 30,000 wait; bank -15,000.
TEST_F(LastVersionCaseChequeTest, AtTheFirstOpeningTheCasesChequeGoesOnItsChequeLineAlone) {
    const qint64 voucher = caseOf(15000, 15000, 15000);
    // Each bank line of the case by its row, and the payout it is.
    QMap<qint64, QString> payouts;
    for (const QVariantMap& r :
         rows(db(), "SELECT rowid AS line, LineRole FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {voucher, cwBank}))
        payouts.insert(r.value("line").toLongLong(), r.value("LineRole").toString());
    ASSERT_EQ(payouts.size(), 3);
    ASSERT_EQ(payouts.values().count("cheque"), 1) << payouts.values().join(' ').toStdString();
    const auto chequesOn = [&](const char* column) {
        QStringList out;
        for (auto it = payouts.cbegin(); it != payouts.cend(); ++it)
            out << it.value() + "=" +
                       scalar(db(), QStringLiteral("SELECT IFNULL(%1, '') FROM Ledger WHERE rowid = ?").arg(column),
                              {it.key()})
                           .toString();
        return out;
    };
    makeLastVersionFile(db());
    ASSERT_EQ(chequesOn("OT1"), (QStringList{"card 1=", "eWallet=", "cheque="}));
    const QString folder = login().CompanyFolder;  // the login is left before the folder is opened
    openYearAndLogIn(folder);
    EXPECT_EQ(chequesOn("OT1"), (QStringList{"card 1=", "eWallet=", "cheque=123456"}));

    QPointer<frmBankReconciliation> w = stateBankOf(QDate(2024, 4, 1));
    ASSERT_EQ(listed(w), (QStringList{"15000.00 ", "15000.00 ", "15000.00 123456"}));
    typeRecoClearDate(w, 2, "12-04-2024");
    EXPECT_EQ(chequesOn("OD2"), (QStringList{"card 1=", "eWallet=", "cheque=2024-04-12"}));
    EXPECT_EQ(statement(w), (QStringList{"0.00", "45000.00", "-45000.00", "0.00", "30000.00", "-15000.00"}));
    closeBankReco(w);
}

// Case 23 paid out 15,000 by card and 30,000 by cheque 123456 from State Bank, both waiting at the
// year's end; the year changed, then the closed year's file left as the last version wrote it and
// never opened since, and the new year as a year the last version made (no carried tables). Its
// opening carries the cheque's line with 123456 and the card's with no cheque. By hand, State Bank
// in April 2025: books 0 - 45,000 = -45,000; 45,000 waits; bank 0.
TEST_F(LastVersionCaseChequeTest, AYearCarriedFromAnUnkeyedFileGivesTheCasesChequeToTheChequeLineOnly) {
    caseOf(15000, 0, 30000);
    const QString closing = login().CompanyFolder;
    const QString next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    {
        const QString conn = Db::uniqueName("LastVersion");
        makeLastVersionFile(Db::open(conn, closing + "/Brevant12.db"));
        Db::close(conn);
    }
    for (const char* t : {"YearCarry", "CarriedLoan", "CarriedBankLine", "CarriedDrawMonth", "CarriedWinner"})
        exec(db(), QStringLiteral("DELETE FROM %1").arg(t));
    openYearAndLogIn(next);
    ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM YearCarry").toInt(), 1);
    QPointer<frmBankReconciliation> w = stateBankOf(QDate(2025, 4, 1));
    QStringList rowsListed = listed(w);
    rowsListed.sort();
    EXPECT_EQ(rowsListed, (QStringList{"15000.00 ", "30000.00 123456"}));
    EXPECT_EQ(statement(w), (QStringList{"0.00", "0.00", "-45000.00", "0.00", "45000.00", "0.00"}));
    closeBankReco(w);
}

}  // namespace
}  // namespace hv::test
