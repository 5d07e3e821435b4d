// A cheque carried into the new year keeps its line and the clearing date given to it here over
// the update from the previous year, whatever the closed year does to its other vouchers: a
// cheque deleted there and another written, a cheque saved again there after another; and a
// reconciliation list read before the update never stores a date on another cheque.
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "bank/BankEntry.h"
#include "bank/BankFixture.h"
#include "bank/BankReco.h"
#include "entries/VoucherPosting.h"
#include "maintenance/YearCarry.h"
#include "maintenance/YearChange.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class CarriedLineKeyTest : public BankFixture {
protected:
    qint64 cheque(double amount, QDate date, const char* no, const QString& narration = {}, qint64 replacing = 0) {
        BankEntryInput e = entry("Cheque Issued", amount);
        e.entryDate = date;
        e.chequeNo = no;
        e.narration = narration;
        e.bank = AccountPick{kBkState, QStringLiteral("State Bank")};
        if (replacing) {
            e.voucherId = replacing;
            e.loaded = VoucherPosting::stampOf(replacing);
        }
        return BankPosting::save(e);
    }
    // Cheque 111 of 3,000 waiting at the year's end; the new year clears it on 05-04.
    void twoYears() {
        first = cheque(3000, QDate(2025, 3, 20), "111");
        closing = login().CompanyFolder;
        next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        line111 = lineOf("111");
        storeCarriedClearingDate(line111, QDate(), QDate(2025, 4, 5));
    }
    qint64 lineOf(const char* chequeNo) {
        return scalar(db(), "SELECT LineID FROM CarriedBankLine WHERE ChequeNo = ?", {chequeNo}).toLongLong();
    }
    // The carried lines: cheque, amount, clearing date.
    QStringList carried() {
        QStringList out;
        for (const QVariantMap& r : rows(db(), "SELECT ChequeNo, Amount, IFNULL(OD2, '-') AS OD2 FROM CarriedBankLine ORDER BY ChequeNo"))
            out << r.value("ChequeNo").toString() + " " + format00(r.value("Amount").toDouble()) + " " +
                       r.value("OD2").toString();
        return out;
    }
    void update() { updateAndSave(*msg); }

    qint64 first = 0, line111 = 0;
    QString closing, next;
};

// Cheque 111 deleted in the closed year and 222 written: 222 waits, and a date typed on 111's row
// of a list read before the update is refused, never stored on 222.
TEST_F(CarriedLineKeyTest, AChequeDeletedThereTakesItsClearingAlongAndAListReadBeforeIsRefused) {
    twoYears();
    openYearAndLogIn(closing);
    BankPosting::remove(VoucherPosting::stampOf(first));
    cheque(7000, QDate(2025, 3, 22), "222");
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(carried(), (QStringList{"222 7000.00 -"}));
    EXPECT_NE(lineOf("222"), line111);
    EXPECT_THROW(storeCarriedClearingDate(line111, QDate(2025, 4, 5), QDate(2025, 4, 6)), PostingRefused);
    EXPECT_EQ(carried(), (QStringList{"222 7000.00 -"}));
}

// Cheque 333 written there, then 111 saved again with a new narration: 111 keeps its line and its
// clearing date of this year, 333 waits; a second update changes nothing.
TEST_F(CarriedLineKeyTest, AChequeSavedAgainThereKeepsItsLineAndItsClearingDate) {
    twoYears();
    openYearAndLogIn(closing);
    cheque(500, QDate(2025, 3, 25), "333");
    cheque(3000, QDate(2025, 3, 20), "111", "paid to the landlord", first);
    openYearAndLogIn(next);
    update();
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "333 500.00 -"}));
    EXPECT_EQ(lineOf("111"), line111);
    const qint64 line333 = lineOf("333");
    update();
    EXPECT_EQ(carried(), (QStringList{"111 3000.00 2025-04-05", "333 500.00 -"}));
    EXPECT_EQ(lineOf("111"), line111);
    EXPECT_EQ(lineOf("333"), line333);
}

}  // namespace
