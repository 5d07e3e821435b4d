// Late entries of a closed year brought into the next through the opening balance editor's update,
// as a lender meets them: a receipt of this year set against an instalment the closed year has
// since settled, the keys of the carried instalments, a late account, and this year's own opening
// bills.
#include "app/CompanyOpeners.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "casebooks/CaseBookFixture.h"
#include "casebooks/CaseLedger.h"
#include "casebooks/DuesList.h"
#include "casebooks/frmDueList.h"
#include "cases/CaseSaveTestUtil.h"
#include "cases/CaseLists.h"
#include "entries/CaseByNumber.h"
#include "entries/QuickEntry.h"
#include "entries/frmQuickPayment.h"
#include "maintenance/Backup.h"
#include "masters/AccountService.h"
#include "masters/Groups.h"
#include "masters/frmOpeningBalances.h"
#include "platform/Clock.h"
#include "support/KeptSums.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace hv::test {
namespace {

class CarriedUpdateTest : public CaseBookTest {
protected:
    void TearDown() override {
        if (quick)
            delete quick.data();
        CaseBookTest::TearDown();
    }
    static QVariantMap inst(qint64 refId, int no, const QDate& due) {
        QVariantMap r = instalment(refId, no, 1000, due.toString(Qt::ISODate));
        r.insert("AccountsGroupID", 99);
        r.insert("UnderGroupID", 16);
        return r;
    }
    // A receipt's set-off against an item, under a receipt key of its own.
    void paid(qint64 refId, double amount, const QDate& on) {
        insertRow(companyConnection(), "Ref",
                  {{"RefID", double(refId)}, {"VoucherID", double(++receiptKey)}, {"VchNo", double(receiptKey - 70000)},
                   {"Method", "Adjustment"}, {"RefAmount", amount}, {"DC", "C"}, {"AccountID", cwRavi},
                   {"EntryDate", on.toString(Qt::ISODate)}, {"TransactionType", "Quick Receipt"}});
    }
    // Year 1 (2024-25): case 1 of Ravi, twelve monthly instalments of 1,000 from April 2024 with a
    // fine of 10 a day, the first three received; then year 2 opened.
    void twoYears() {
        QVector<QVariantMap> refs;
        for (int n = 1; n <= 12; ++n)
            refs << inst(100 + n, n, QDate(2024, 4, 10).addMonths(n - 1));
        storeCase(1,
                  {{"EntryDate", "2024-04-01"}, {"FinanceAmt", 10000.0}, {"InterestAmt", 2000.0},
                   {"NoOfInstallments", 12.0}, {"FirstEMIAmt", 1000.0}, {"RestEMIAmt", 1000.0}, {"Surcharge", 10.0}},
                  refs);
        for (int n = 1; n <= 3; ++n)
            paid(100 + n, 1000, QDate(2024, 4, 10).addMonths(n - 1));
        closing = login().CompanyFolder;
        next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        setClockToday(QDate(2025, 4, 20));
    }
    static qint64 carriedKey(int no) {
        return scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '1' AND RefNo = ?", {no})
            .toLongLong();
    }
    // The update as a user finishes it: the editor's Save after it (the update alone writes
    // nothing). Returns what the update said.
    QString updateAndSave() { return hv::test::updateAndSave(*msg); }
    QString update() { return updateAndSave(); }
    // Each carried instalment of case 1 with what this year set against it; and every set-off of
    // this year that names no carried item.
    static QStringList received() {
        QStringList out;
        for (const QVariantMap& r : rows(companyConnection(),
                                         "SELECT i.RefNo, (SELECT TOTAL(a.RefAmount) FROM Ref a WHERE a.Method = "
                                         "'Adjustment' AND a.RefID = i.RefID) AS Paid FROM Ref i WHERE i.VoucherID = 0 "
                                         "AND i.Method = 'New Ref' AND i.OT1 = '1' ORDER BY i.RefNo"))
            if (r.value("Paid").toDouble() != 0)
                out << "#" + plainNumber(r.value("RefNo").toDouble()) + " " + format00(r.value("Paid").toDouble());
        return out;
    }
    // Each receipt of this year with its set-offs on carried instalments of case 1, as "No. 2: #4
    // 300.00, #5 100.00", in receipt and instalment order.
    static QStringList setOffsByReceipt() {
        QMap<double, QStringList> by;
        for (const QVariantMap& r : rows(companyConnection(),
                                         "SELECT a.VchNo, i.RefNo, a.RefAmount FROM Ref a JOIN Ref i ON i.RefID = "
                                         "a.RefID AND i.Method = 'New Ref' AND i.VoucherID = 0 AND i.OT1 = '1' WHERE "
                                         "a.Method = 'Adjustment' AND a.VoucherID <> 0 ORDER BY a.VchNo, i.RefNo, a.rowid"))
            by[r.value("VchNo").toDouble()] << "#" + plainNumber(r.value("RefNo").toDouble()) + " " +
                                                   Amount::fromStored(r.value("RefAmount")).format00();
        QStringList out;
        for (auto it = by.cbegin(); it != by.cend(); ++it)
            out << "No. " + plainNumber(it.key()) + ": " + it.value().join(", ");
        return out;
    }
    static int setOffsOfNothing() {
        return scalar(companyConnection(), "SELECT COUNT(*) FROM Ref a WHERE a.Method = 'Adjustment' AND a.VoucherID <> 0 "
                                           "AND NOT EXISTS (SELECT 1 FROM Ref i WHERE i.RefID = a.RefID AND i.Method = "
                                           "'New Ref')")
            .toInt();
    }
    static Amount openOfCase() {
        Amount open;
        for (const DuesListRow& r : loadDuesList(QDate(2025, 4, 1), QDate(2026, 3, 31), {}, false))
            if (r.partyName == "Ravi Kumar")
            open += r.balance;
        return open;
    }

    // A quick receipt of Ravi's case typed into the window and saved; returns its key.
    qint64 quickReceipt(const QString& caseNo, const QString& amount) {
        if (!quick)
            quick = ShowQuickEntry("Quick Receipt");
        EXPECT_TRUE(showActive(quick));
        quick->txtCaseNo->setFocus();
        QTest::keyClicks(quick->txtCaseNo, caseNo);
        QTest::keyClick(quick->txtCaseNo, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(quick->txtAccountName->text(), "Ravi Kumar");
        quick->txtAmount->setFocus();
        quick->txtAmount->selectAll();
        QTest::keyClicks(quick->txtAmount, amount);
        QTest::keyClick(quick->txtAmount, Qt::Key_Tab);
        QApplication::processEvents();
        msg->clear();
        QTest::mouseClick(quick->cmdSave, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        return scalar(companyConnection(), "SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Quick Receipt'")
            .toLongLong();
    }
    // A case of party under the voucher key id, its instalments of 1,000 due monthly from the first
    // due date taking their keys as the case window's save gives them; returns their keys.
    // A customer saved as the account master saves one, in CUSTOMERS, with no opening.
    static qint64 customerAccount(const QString& name) {
        AccountRecord r;
        r.name = name;
        r.groupName = "CUSTOMERS";
        r.debit = true;
        return saveAccount(r, {}, {}).id;
    }
    // The case's number is its key unless given.
    static QVector<qint64> caseWithKeys(qint64 id, qint64 party, const QString& partyName, int instalments,
                                        const QDate& firstDue, const QString& caseNo = {}) {
        QVector<QVariantMap> refs;
        QVector<qint64> keys;
        qint64 key = CaseLists::nextRefId();
        for (int n = 1; n <= instalments; ++n) {
            keys << key;
            QVariantMap r = inst(key++, n, firstDue.addMonths(n - 1));
            r.insert("AccountName", partyName);
            refs << r;
        }
        QVariantMap head{{"EntryDate", firstDue.addDays(-20).toString(Qt::ISODate)},
                         {"PartyID", party},
                         {"PartyName", partyName},
                         {"FinanceAmt", 1000.0 * instalments},
                         {"InterestAmt", 0.0},
                         {"NoOfInstallments", double(instalments)}};
        if (!caseNo.isEmpty()) {
            head.insert("PurchaseBillNo", caseNo);
            head.insert("VchNo", caseNo.toDouble());
        }
        storeCase(id, head, refs);
        CaseLists::keepRefIdsIssued(key - 1);
        return keys;
    }

    QString closing, next;
    qint64 receiptKey = 70000;
    QPointer<frmQuickPayment> quick;
};

// This year's 2,500 set against #4, #5 and 500 of #6; the closed year then receives #4 late. The
// update moves this year's 1,000 on #4 to what is open of the case after it (500 of #6, 500 of
// #7), names the receipt, and the case stands at 5,500 open: no set-off names a missing item.
TEST_F(CarriedUpdateTest, AReceiptOnAnInstalmentSettledLateMovesToWhatIsStillOpenOfTheCase) {
    twoYears();
    paid(carriedKey(4), 1000, QDate(2025, 4, 12));
    paid(carriedKey(5), 1000, QDate(2025, 4, 12));
    paid(carriedKey(6), 500, QDate(2025, 4, 12));
    const qint64 key6 = carriedKey(6);
    openYearAndLogIn(closing);
    paid(104, 1000, QDate(2025, 3, 30));
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    const QString said = update();
    EXPECT_TRUE(said.contains("1000.00 set against instalment 4 of case 1 of Ravi Kumar, which the previous year has "
                              "since settled, is now set against instalment 6 of case 1 of Ravi Kumar (500.00), "
                              "instalment 7 of case 1 of Ravi Kumar (500.00)"))
        << said.toStdString();
    EXPECT_EQ(received(), (QStringList{"#5 1000.00", "#6 1000.00", "#7 500.00"}));
    EXPECT_EQ(setOffsOfNothing(), 0);
    EXPECT_EQ(openOfCase().format00(), "5500.00");
    EXPECT_EQ(carriedKey(6), key6);
    // Run again, nothing moves and nothing changes key.
    update();
    EXPECT_EQ(received(), (QStringList{"#5 1000.00", "#6 1000.00", "#7 500.00"}));
    EXPECT_EQ(carriedKey(6), key6);
}

// Which of this year's set-offs move, and where to, to the paisa: what an item no longer carries is
// taken off the latest receipt first (by its date, then the one entered last), and goes to the open
// instalments of the same case in instalment order, the earliest first; a set-off split keeps the
// rest on its item and its parts add up to it.
struct MoveCase {
    const char* name;
    QVector<std::tuple<int, double, QDate>> thisYear;  // receipts No. 4, 5, ... as entered: [instalment, amount, date]
    QVector<std::pair<int, double>> lateInClosedYear;  // [instalment, amount] received there on 30-03-2025
    QStringList expected;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CarriedMoveTest : public CarriedUpdateTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CarriedMoveTest, WhatAnItemNoLongerCarriesMovesByTheStatedRule) {
    const MoveCase& c = GetParam();
    twoYears();
    for (const auto& [no, amount, on] : c.thisYear)
        paid(carriedKey(no), amount, on);
    QMap<qint64, Amount> before;
    for (const QVariantMap& r : rows(companyConnection(), "SELECT VoucherID, RefAmount FROM Ref WHERE Method = "
                                                          "'Adjustment' AND VoucherID <> 0"))
        before[r.value("VoucherID").toLongLong()] += Amount::fromStored(r.value("RefAmount"));
    openYearAndLogIn(closing);
    for (const auto& [no, amount] : c.lateInClosedYear)
        paid(100 + no, amount, QDate(2025, 3, 30));
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("the latest receipt first (by its date, then as entered), to the open instalments "
                              "of their own case, the earliest first:"))
        << said.toStdString();
    EXPECT_EQ(setOffsByReceipt(), c.expected) << said.toStdString();
    EXPECT_EQ(setOffsOfNothing(), 0);
    EXPECT_EQ(keptSumsAgainstRows(companyConnection()), QStringList());
    // Each receipt still sets off what it set off, to the paisa.
    QMap<qint64, Amount> after;
    for (const QVariantMap& r : rows(companyConnection(), "SELECT VoucherID, RefAmount FROM Ref WHERE Method = "
                                                          "'Adjustment' AND VoucherID <> 0"))
        after[r.value("VoucherID").toLongLong()] += Amount::fromStored(r.value("RefAmount"));
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, CarriedMoveTest,
    ::testing::Values(
        MoveCase{"TheLaterReceiptMovesFirstThoughEnteredFirst",
                 {{4, 600, QDate(2025, 4, 15)}, {4, 400, QDate(2025, 4, 10)}},
                 {{4, 700}},
                 {"No. 4: #5 600.00", "No. 5: #4 300.00, #5 100.00"}},
        MoveCase{"OfOneDateTheOneEnteredLastMoves",
                 {{4, 300, QDate(2025, 4, 12)}, {4, 300, QDate(2025, 4, 12)}},
                 {{4, 500}},
                 {"No. 4: #4 300.00", "No. 5: #4 200.00, #5 100.00"}},
        MoveCase{"ToTheEarliestOpenInstalmentBeforeTheSettledOne",
                 {{5, 1000, QDate(2025, 4, 12)}},
                 {{5, 1000}},
                 {"No. 4: #4 1000.00"}},
        MoveCase{"ASetOffSplitAcrossTwoInstalmentsLosesNoPart",
                 {{5, 500.25, QDate(2025, 4, 11)}, {4, 1000, QDate(2025, 4, 12)}},
                 {{4, 1000}},
                 {"No. 4: #5 500.25", "No. 5: #5 499.75, #6 500.25"}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Which receipt was entered last does not change when a receipt is saved again: two quick receipts of
// one day each set 300 against instalment 4, the first reopened in the window and saved again as it
// was; the closed year receives 500 of instalment 4 late, and the later receipt is the one that moves.
TEST_F(CarriedUpdateTest, AReceiptSavedAgainStaysTheOneEnteredFirst) {
    twoYears();
    const qint64 earlier = quickReceipt("1", "300");
    const qint64 later = quickReceipt("1", "300");
    ASSERT_GT(later, earlier);
    const QStringList entered = setOffsByReceipt();
    ASSERT_EQ(entered.size(), 2);
    ASSERT_TRUE(entered.at(0).endsWith(": #4 300.00")) << entered.join("; ").toStdString();
    ASSERT_TRUE(quick->loadForUpdate(earlier));
    msg->clear();
    QTest::mouseClick(quick->cmdSave, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully") << msg->texts().join("\n").toStdString();
    ASSERT_EQ(setOffsByReceipt(), entered);
    delete quick.data();

    openYearAndLogIn(closing);
    paid(104, 500, QDate(2025, 3, 30));
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    updateAndSave();
    const QString first = entered.at(0).section(':', 0, 0), second = entered.at(1).section(':', 0, 0);
    EXPECT_EQ(setOffsByReceipt(), (QStringList{first + ": #4 300.00", second + ": #4 200.00, #5 100.00"}));
}

// The first year put back by hand from its backup (the backup file copied over the company file, as
// the README tells) and given a new party and case: its keys lie above every key the second year
// holds, so Sita's new case takes none of the instalment keys Ravi's case 30 had, and Other Party
// not the key of Late Party, which the second year deleted. The update names Ravi's receipt, whose
// case the first year no longer holds, rather than setting it against Sita's instalment; once that
// receipt is gone it carries Sita's case under keys of its own and brings Other Party with its 700.
TEST_F(CarriedUpdateTest, AYearPutBackFromItsBackupGivesNoKeyTheNextYearHolds) {
    closing = login().CompanyFolder;
    const QString file = closing + "/Brevant12.db";
    QTemporaryDir backups;
    const QString backup = backups.path() + "/first.bkp";
    SnapshotDatabase(file, backup);
    AccountRecord party;
    party.name = "Late Party";
    party.groupName = "CUSTOMERS";
    party.debit = true;
    const qint64 late = saveAccount(party, {}, {}).id;
    const QVector<qint64> ravis = caseWithKeys(30, cwRavi, "Ravi Kumar", 3, QDate(2025, 5, 10));
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    setClockToday(QDate(2025, 4, 20));
    const qint64 carriedOne =
        scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '30' AND RefNo = 1").toLongLong();
    ASSERT_LT(carriedOne, 0);
    paid(carriedOne, 1000, QDate(2025, 4, 12));
    deleteAccount(late);

    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + suffix);
    ASSERT_TRUE(QFile::copy(backup, file));
    openYearAndLogIn(closing);
    const QVector<qint64> sitas = caseWithKeys(31, cwSita, "Sita Devi", 3, QDate(2025, 5, 15));
    for (const qint64 k : sitas)
        EXPECT_FALSE(ravis.contains(k)) << k;
    party.name = "Other Party";
    party.opBal = Amount::fromPaise(70000);
    const qint64 other = saveAccount(party, {}, {}).id;
    EXPECT_GT(other, late);

    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Quick Receipt No. 1 of 12-04-2025: 1000.00 set against instalment 1 of case 30 of Ravi "
                              "Kumar, which the previous year has since settled."))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Nothing was changed.")) << said.toStdString();
    EXPECT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = 0 AND AccountID = ?", {cwSita}).toInt(),
              0);

    exec(companyConnection(), "DELETE FROM Ref WHERE Method = 'Adjustment' AND VoucherID <> 0");
    said = updateAndSave();
    EXPECT_TRUE(said.contains("Other Party (CUSTOMERS)")) << said.toStdString();
    EXPECT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = 0 AND AccountID = ?", {cwRavi}).toInt(),
              0);
    QStringList sitaCarried;
    for (const QVariantMap& r : rows(companyConnection(), "SELECT RefID, CarriedFrom FROM Ref WHERE VoucherID = 0 AND "
                                                          "AccountID = ? ORDER BY RefNo",
                                     {cwSita})) {
        EXPECT_NE(r.value("RefID").toLongLong(), carriedOne);
        sitaCarried << QString::number(qint64(r.value("CarriedFrom").toDouble()));
    }
    EXPECT_EQ(sitaCarried, (QStringList{QString::number(sitas[0]), QString::number(sitas[1]), QString::number(sitas[2])}));
    EXPECT_EQ(scalar(companyConnection(), "SELECT DC || ' ' || OpBal FROM Account WHERE AccountID = ?", {other}).toString(),
              "D 700.0");
}

// A party the closed year makes after the change, with a case, comes into the new year with the
// update: the account under its key there, in its group, at its closing balance there, and its open
// instalments; an update run again names it no more and keeps its instalments under their keys.
TEST_F(CarriedUpdateTest, ALatePartyAndItsCaseComeInWithTheUpdate) {
    twoYears();
    openYearAndLogIn(closing);
    const qint64 late = customerAccount("Late Party");
    caseWithKeys(2, late, "Late Party", 2, QDate(2025, 4, 25));
    const QString closingBalance =
        scalar(companyConnection(), "SELECT printf('%.2f', TOTAL(Amount1)) FROM Ledger WHERE AccountID = ?", {late}).toString();
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Accounts of the previous year made after the year change are brought into this year with "
                              "their openings and open items: Late Party (CUSTOMERS)."))
        << said.toStdString();
    EXPECT_EQ(scalar(companyConnection(), "SELECT AccountName || '|' || AccountsGroupName || '|' || DC || printf('%.2f', OpBal) "
                                          "FROM Account WHERE AccountID = ?",
                     {late})
                  .toString(),
              "Late Party|CUSTOMERS|D" + closingBalance);
    const auto carried = [late] {
        QStringList out;
        for (const QVariantMap& r : rows(companyConnection(), "SELECT RefID, RefNo, RefAmount FROM Ref WHERE VoucherID = 0 "
                                                              "AND AccountID = ? ORDER BY RefNo",
                                         {late}))
            out << r.value("RefID").toString() + " #" + plainNumber(r.value("RefNo").toDouble()) + " " +
                       format00(r.value("RefAmount").toDouble());
        return out;
    };
    const QStringList items = carried();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items.at(0).endsWith(" #1 1000.00")) << items.join("; ").toStdString();
    said = updateAndSave();
    EXPECT_FALSE(said.contains("Late Party")) << said.toStdString();
    EXPECT_EQ(carried(), items);
}

// The year change marks every carried key it gave: once an update has let them all go (the closed
// year settled the whole case late), an item new to the carry by a later update takes a key below
// them all, never one of theirs.
TEST_F(CarriedUpdateTest, TheYearChangesMarkCoversEveryCarriedKeyItGave) {
    twoYears();
    QSet<qint64> given;
    for (const QVariantMap& r : rows(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0"))
        given.insert(r.value("RefID").toLongLong());
    ASSERT_EQ(given.size(), 9);
    openYearAndLogIn(closing);
    for (int n = 4; n <= 12; ++n)
        paid(100 + n, 1000, QDate(2025, 3, 30));
    openYearAndLogIn(next);
    updateAndSave();
    ASSERT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = 0").toInt(), 0);
    openYearAndLogIn(closing);
    storeCase(2, {{"EntryDate", "2025-03-20"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 700.0},
                  {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
              {inst(201, 1, QDate(2025, 4, 30))});
    openYearAndLogIn(next);
    updateAndSave();
    const qint64 fresh = scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '2'").toLongLong();
    ASSERT_LT(fresh, 0);
    for (const qint64 k : given)
        EXPECT_LT(fresh, k);
}

// Two open cases of Ravi under one number and kind: case 7 made in the first year and carried into
// the second, another case 7 made in the second (the update named the clash and the user went on).
// In the third year a receipt on the first case's instalment 1, which the second year then receives
// late, moves to that case's instalment 2, never to the other loan's instalment 1 due earlier.
TEST_F(CarriedUpdateTest, AMovedReceiptStaysWithItsOwnCaseOfASharedNumber) {
    storeCase(7,
              {{"PurchaseBillNo", "7"}, {"EntryDate", "2025-01-10"}, {"FinanceAmt", 3000.0}, {"InterestAmt", 0.0},
               {"NoOfInstallments", 3.0}},
              {inst(701, 1, QDate(2026, 5, 10)), inst(702, 2, QDate(2026, 6, 10)), inst(703, 3, QDate(2026, 7, 10))});
    const QString first = login().CompanyFolder;
    const QString second = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    storeCase(8,
              {{"PurchaseBillNo", "7"}, {"EntryDate", "2025-04-05"}, {"FinanceAmt", 3000.0}, {"InterestAmt", 0.0},
               {"NoOfInstallments", 3.0}},
              {inst(801, 1, QDate(2026, 4, 20)), inst(802, 2, QDate(2026, 5, 20)), inst(803, 3, QDate(2026, 6, 20))});
    const QString third = changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    setClockToday(QDate(2026, 4, 25));
    const auto key = [](const char* due) {
        return scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '7' AND DueDate = ?",
                      {QString::fromLatin1(due)})
            .toLongLong();
    };
    const qint64 firstOne = key("2026-05-10"), firstTwo = key("2026-06-10"), otherOne = key("2026-04-20");
    ASSERT_TRUE(firstOne < 0 && firstTwo < 0 && otherOne < 0);
    paid(firstOne, 1000, QDate(2026, 4, 22));
    // The second year receives the first case's instalment 1 late.
    openYearAndLogIn(second);
    const qint64 carriedThere =
        scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '7' AND RefNo = 1").toLongLong();
    ASSERT_LT(carriedThere, 0);
    paid(carriedThere, 1000, QDate(2026, 3, 30));
    openYearAndLogIn(third);
    setClockToday(QDate(2026, 4, 25));
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("is now set against instalment 2 of case 7 of Ravi Kumar (1000.00)")) << said.toStdString();
    const auto setOffOn = [](qint64 refId) {
        return scalar(companyConnection(), "SELECT TOTAL(RefAmount) FROM Ref WHERE Method = 'Adjustment' AND RefID = ?",
                      {refId})
            .toDouble();
    };
    EXPECT_EQ(setOffOn(firstTwo), 1000.0);
    EXPECT_EQ(setOffOn(otherOne), 0.0);
    (void)first;
}

// Where the closed year has since settled the whole case, this year's receipt has nowhere to go:
// the update is refused, names the receipt, and changes nothing.
TEST_F(CarriedUpdateTest, AReceiptWhoseWholeCaseWasSettledLateRefusesTheUpdate) {
    twoYears();
    paid(carriedKey(4), 1000, QDate(2025, 4, 12));
    const QStringList before = received();
    openYearAndLogIn(closing);
    for (int n = 4; n <= 12; ++n)
        paid(100 + n, 1000, QDate(2025, 3, 30));
    openYearAndLogIn(next);
    const QString said = update();
    EXPECT_TRUE(said.contains("Quick Receipt No. 4 of 12-04-2025: 1000.00 set against instalment 4 of case 1 of Ravi "
                              "Kumar, which the previous year has since settled."))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Nothing was changed."));
    EXPECT_EQ(received(), before);
    EXPECT_EQ(openOfCase().format00(), "8000.00");
}

// Every carried item keeps its key over updates and over closed-year edits that leave it open:
// a pending list read before finds the same instalment under the same key; an item new to the
// carry takes a key never given before.
TEST_F(CarriedUpdateTest, CarriedItemsKeepTheirKeysOverUpdatesAndANewItemTakesAFreshKey) {
    twoYears();
    QHash<int, qint64> keys;
    for (int n = 4; n <= 12; ++n)
        keys.insert(n, carriedKey(n));
    paid(keys.value(5), 300, QDate(2025, 4, 12));
    update();
    update();
    for (int n = 4; n <= 12; ++n)
        EXPECT_EQ(carriedKey(n), keys.value(n)) << n;
    // The closed year: #12 settled late, and Sita's late case 2 made.
    openYearAndLogIn(closing);
    paid(112, 1000, QDate(2025, 3, 30));
    storeCase(2, {{"EntryDate", "2025-03-25"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 700.0},
                  {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
              {inst(201, 1, QDate(2025, 3, 31))});
    openYearAndLogIn(next);
    update();
    for (int n = 4; n <= 11; ++n)
        EXPECT_EQ(carriedKey(n), keys.value(n)) << n;
    EXPECT_EQ(carriedKey(12), 0);
    const qint64 late = scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = '2'").toLongLong();
    for (int n = 4; n <= 12; ++n)
        EXPECT_NE(late, keys.value(n));
    EXPECT_EQ(received(), (QStringList{"#5 300.00"}));
}

// An account of the closed year that the change did not copy is never taken for one it did: the
// last account copied deleted there and a new one made takes a key of its own, is brought in under
// it with its opening, and the new year's copy of the deleted one keeps its opening of nothing.
TEST_F(CarriedUpdateTest, ALateAccountOfTheClosedYearIsNeverTakenForACopiedOne) {
    account(4900, "Spare Party", 99, "CUSTOMERS");
    twoYears();
    openYearAndLogIn(closing);
    ASSERT_FALSE(accountDeleteRefusal(4900).has_value());
    deleteAccount(4900);
    AccountRecord late;
    late.name = "Late Customer";
    late.groupName = "CUSTOMERS";
    late.opBal = Amount::fromPaise(500000);
    late.debit = true;
    const qint64 lateId = saveAccount(late, {}, {}).id;
    EXPECT_GT(lateId, 4900);
    openYearAndLogIn(next);
    frmOpeningBalances w;
    msg->clear();
    w.lblAutoUpdate_Click();
    EXPECT_TRUE(msg->lastText().contains("brought into this year with their openings and open items: Late Customer "
                                         "(CUSTOMERS)."))
        << msg->lastText().toStdString();
    w.cmdSave_Click();
    EXPECT_EQ(scalar(companyConnection(), "SELECT OpBal FROM Account WHERE AccountID = 4900").toDouble(), 0.0);
    EXPECT_EQ(scalar(companyConnection(), "SELECT DC || ' ' || OpBal FROM Account WHERE AccountName = 'Late Customer' AND "
                                          "AccountID = ?",
                     {lateId})
                  .toString(),
              "D 5000.0");
}

// This year's own opening bill (brought by the opening references sheet) is this year's row: the
// update leaves it as it is.
TEST_F(CarriedUpdateTest, ThisYearsOwnOpeningBillStaysOverTheUpdate) {
    twoYears();
    insertRow(companyConnection(), "Ref",
              {{"RefID", 9}, {"RefNo", 0}, {"VoucherID", 0}, {"VchNo", 0}, {"TransactionType", "Opening"},
               {"AccountID", cwSita}, {"AccountName", "Sita Devi"}, {"Method", "New Ref"}, {"RefAmount", 4000.0},
               {"DC", "D"}, {"OT1", "B-1"}, {"OT2", "Account"}, {"EntryDate", "2025-04-01"}});
    update();
    EXPECT_EQ(scalar(companyConnection(), "SELECT RefAmount FROM Ref WHERE RefID = 9 AND OT1 = 'B-1'").toDouble(), 4000.0);
}

// A carried row carries this year's name and groups of its account, whatever the closed year calls
// it: the closed year renames Ravi and gives him a late case 2 of four instalments of 1,000; after
// the update his rows, the dues list, the case ledger's header and the update's message name him as
// this year does, and a quick receipt of case 2 finds him and sets off case 2 alone.
TEST_F(CarriedUpdateTest, ACarriedRowCarriesThisYearsNameOfItsAccount) {
    twoYears();
    paid(carriedKey(4), 1000, QDate(2025, 4, 12));
    openYearAndLogIn(closing);
    renameAccount(cwRavi, "Ravi Kumar Patil");
    storeCase(2,
              {{"EntryDate", "2025-03-01"}, {"PartyName", "Ravi Kumar Patil"}, {"FinanceAmt", 4000.0},
               {"InterestAmt", 0.0}, {"NoOfInstallments", 4.0}},
              {inst(201, 1, QDate(2025, 4, 1)), inst(202, 2, QDate(2025, 5, 1)), inst(203, 3, QDate(2025, 6, 1)),
               inst(204, 4, QDate(2025, 7, 1))});
    paid(104, 1000, QDate(2025, 3, 30));
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    exec(companyConnection(), "UPDATE Account SET AccountsGroupID = 16, AccountsGroupName = 'Sundry Debtors', "
                              "UnderGroupID = 0, UnderGroupName = 'N.A.' WHERE AccountID = ?", {cwRavi});
    const QString said = updateAndSave();
    EXPECT_FALSE(said.contains("Patil")) << said.toStdString();
    EXPECT_TRUE(said.contains("set against instalment 4 of case 1 of Ravi Kumar, which")) << said.toStdString();
    const auto carriedNames = [] {
        QStringList out;
        for (const QVariantMap& r : rows(companyConnection(),
                                         "SELECT DISTINCT AccountName || '|' || AccountsGroupID || '|' || "
                                         "AccountsGroupName || '|' || UnderGroupID || '|' || UnderGroupName AS n "
                                         "FROM Ref WHERE VoucherID = 0 AND AccountID = ?",
                                         {cwRavi}))
            out << r.value("n").toString();
        return out;
    };
    EXPECT_EQ(carriedNames(), QStringList{"Ravi Kumar|16.0|Sundry Debtors|0.0|N.A."});
    QStringList listed;
    for (const DuesListRow& r : loadDuesList(QDate(2025, 4, 1), QDate(2026, 3, 31), {}, false))
        listed << r.partyName;
    listed.removeDuplicates();
    EXPECT_EQ(listed, QStringList{"Ravi Kumar"});
    const std::optional<CaseByNumber> two = findCaseByNumber("2");
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(CaseLedger::caseDetail(*two)->name, "Ravi Kumar");
    EXPECT_EQ(scalar(companyConnection(), "SELECT GROUP_CONCAT(DISTINCT PartyName) FROM CarriedCase").toString(),
              "Ravi Kumar");

    // A quick receipt of case 2 finds this year's Ravi and sets off case 2 alone.
    quickReceipt("2", "4000");
    EXPECT_EQ(scalar(companyConnection(), "SELECT TOTAL(a.RefAmount) FROM Ref a JOIN Ref i ON i.RefID = a.RefID AND "
                                          "i.Method = 'New Ref' WHERE a.Method = 'Adjustment' AND i.OT1 = '2'")
                  .toDouble(),
              4000.0);
}

// A rename made in this year stays over the update, on the carried instalments and the carried
// case alike, though the closed year still calls the account by its old name.
TEST_F(CarriedUpdateTest, ARenameOfThisYearStaysOverTheUpdate) {
    twoYears();
    renameAccount(cwRavi, "Ravi K. Patil");
    EXPECT_EQ(scalar(companyConnection(), "SELECT GROUP_CONCAT(DISTINCT PartyName) FROM CarriedCase").toString(),
              "Ravi K. Patil");
    updateAndSave();
    EXPECT_EQ(rows(companyConnection(), "SELECT DISTINCT AccountName FROM Ref WHERE VoucherID = 0 AND AccountID = ?",
                   {cwRavi}),
              (QVector<QVariantMap>{{{"AccountName", "Ravi K. Patil"}}}));
    EXPECT_EQ(scalar(companyConnection(), "SELECT GROUP_CONCAT(DISTINCT PartyName) FROM CarriedCase").toString(),
              "Ravi K. Patil");
    const std::optional<CaseByNumber> one = findCaseByNumber("1");
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(CaseLedger::caseDetail(*one)->name, "Ravi K. Patil");
}

// A receipt of this year on a case the closed year has since deleted has no case of its own to go
// to: the update is refused, naming it, and never sets it against the other open case of that
// number.
TEST_F(CarriedUpdateTest, AReceiptOnACaseDeletedThereGoesToNoOtherCaseOfItsNumber) {
    storeCase(7, {{"PurchaseBillNo", "7"}, {"FinanceAmt", 2000.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 2.0}},
              {inst(701, 1, QDate(2025, 5, 10)), inst(702, 2, QDate(2025, 6, 10))});
    storeCase(8, {{"PurchaseBillNo", "7"}, {"FinanceAmt", 2000.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 2.0}},
              {inst(801, 1, QDate(2025, 4, 20)), inst(802, 2, QDate(2025, 5, 20))});
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    setClockToday(QDate(2025, 4, 20));
    const qint64 firstOne =
        scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND DueDate = '2025-05-10'").toLongLong();
    paid(firstOne, 1000, QDate(2025, 4, 12));
    openYearAndLogIn(closing);
    for (const char* table : {"Voucher", "Ledger", "Ref"})
        exec(companyConnection(), QStringLiteral("DELETE FROM %1 WHERE VoucherID = 7").arg(QString::fromLatin1(table)));
    openYearAndLogIn(next);
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Quick Receipt No. 1 of 12-04-2025: 1000.00 set against instalment 1 of case 7 of Ravi "
                              "Kumar"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Nothing was changed.")) << said.toStdString();
    EXPECT_EQ(scalar(companyConnection(), "SELECT RefID FROM Ref WHERE Method = 'Adjustment' AND VoucherID <> 0").toLongLong(),
              firstOne);
}

// Rows carried by an older version name no item of the closed year: each is found again by its
// party, number, instalment and kind, so that a New Case and an Old Case under one number keep
// their own keys and amounts (the older version wrote them in another order), and this year's
// receipt stays on the New Case's instalment.
TEST_F(CarriedUpdateTest, RowsOfAnOlderVersionAreFoundAgainByTheirOwnKind) {
    storeCase(5, {{"PurchaseBillNo", "5"}, {"FinanceAmt", 2000.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 2.0}},
              {inst(501, 1, QDate(2025, 5, 10)), inst(502, 2, QDate(2025, 6, 10))});
    QVariantMap old1 = instalment(401, 1, 700, "2025-05-15");
    QVariantMap old2 = instalment(402, 2, 700, "2025-06-15");
    storeCase(6,
              {{"TransactionType", "Old Case"}, {"PurchaseBillNo", "5"}, {"FinanceAmt", 1400.0}, {"InterestAmt", 0.0},
               {"NoOfInstallments", 2.0}},
              {old1, old2});
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    setClockToday(QDate(2025, 4, 20));
    // As an older version left them: no item named, the New Case's rows written first.
    exec(companyConnection(), "UPDATE Ref SET CarriedFrom = NULL WHERE VoucherID = 0");
    exec(companyConnection(), "CREATE TEMP TABLE kept AS SELECT * FROM Ref WHERE VoucherID = 0 ORDER BY "
                              "TransactionType, RefNo");
    exec(companyConnection(), "DELETE FROM Ref WHERE VoucherID = 0");
    exec(companyConnection(), "INSERT INTO Ref SELECT * FROM temp.kept ORDER BY TransactionType, RefNo");
    exec(companyConnection(), "DROP TABLE temp.kept");
    const auto carried = [] {
        QStringList out;
        for (const QVariantMap& r : rows(companyConnection(), "SELECT RefID, TransactionType, RefNo, RefAmount FROM Ref "
                                                              "WHERE VoucherID = 0 ORDER BY RefID"))
            out << r.value("RefID").toString() + " " + r.value("TransactionType").toString() + " #" +
                       plainNumber(r.value("RefNo").toDouble()) + " " + format00(r.value("RefAmount").toDouble());
        return out;
    };
    const QStringList before = carried();
    ASSERT_EQ(before.size(), 4);
    const qint64 newCaseOne =
        scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND TransactionType = 'New Case' AND "
                                    "RefNo = 1")
            .toLongLong();
    paid(newCaseOne, 400, QDate(2025, 4, 12));
    updateAndSave();
    EXPECT_EQ(carried(), before);
    EXPECT_EQ(scalar(companyConnection(), "SELECT i.TransactionType || ' #' || i.RefNo FROM Ref a JOIN Ref i ON i.RefID "
                                          "= a.RefID AND i.Method = 'New Ref' WHERE a.Method = 'Adjustment' AND "
                                          "a.VoucherID <> 0")
                  .toString(),
              "New Case #1.0");
}

// An account deleted in this year that the closed year gives an open item after the change: the
// update carries nothing for it and names it.
TEST_F(CarriedUpdateTest, AnAccountDeletedHereCarriesNothingAndIsNamed) {
    twoYears();
    ASSERT_FALSE(accountDeleteRefusal(cwSita).has_value());
    deleteAccount(cwSita);
    openYearAndLogIn(closing);
    storeCase(3, {{"EntryDate", "2025-03-20"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"}, {"FinanceAmt", 900.0},
                  {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
              {inst(301, 1, QDate(2025, 4, 20))});
    openYearAndLogIn(next);
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Open items of the previous year of accounts deleted in this year are not carried: Sita "
                              "Devi."))
        << said.toStdString();
    EXPECT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM Ref WHERE AccountID = ?", {cwSita}).toInt(), 0);
    EXPECT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM CarriedCase WHERE PartyID = ?", {cwSita}).toInt(), 0);
}

// Two parties the closed year makes after the change, each with a case, that this year cannot take:
// Hari Prasad, whose name this year's own Hari Prasad bears, and Kamala Devi, of a group the closed
// year made after the change. The update names each as not brought, with why, and neither as an
// account deleted here, which neither ever was; this year's Hari Prasad is left as he was.
TEST_F(CarriedUpdateTest, ALatePartyNotBroughtIsNamedForWhatItIs) {
    twoYears();
    AccountRecord own;
    own.name = "Hari Prasad";
    own.groupName = "CUSTOMERS";
    own.debit = true;
    own.opBal = Amount::fromPaise(40000);
    const qint64 ownHari = saveAccount(own, {}, {}).id;
    openYearAndLogIn(closing);
    AccountRecord hari = own;
    hari.opBal = Amount();
    const qint64 lateHari = saveAccount(hari, {}, {}).id;
    caseWithKeys(2, lateHari, "Hari Prasad", 2, QDate(2025, 4, 25));
    saveGroup({"FIELD STAFF", false, "Sundry Debtors", false});
    AccountRecord kamala = hari;
    kamala.name = "Kamala Devi";
    kamala.groupName = "FIELD STAFF";
    const qint64 lateKamala = saveAccount(kamala, {}, {}).id;
    caseWithKeys(3, lateKamala, "Kamala Devi", 2, QDate(2025, 4, 25));

    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    const QString said = updateAndSave();
    EXPECT_FALSE(said.contains("deleted in this year")) << said.toStdString();
    EXPECT_TRUE(said.contains("Accounts of the previous year made after the year change whose group this year does not "
                              "have are not brought, nor their openings and open items: Kamala Devi (group FIELD STAFF)."))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Accounts of the previous year made after the year change whose name an account of this "
                              "year bears are not brought, nor their openings and open items (this year's account of that "
                              "name is left as it is): Hari Prasad."))
        << said.toStdString();
    EXPECT_EQ(scalar(companyConnection(), "SELECT AccountName || ' ' || DC || printf('%.2f', OpBal) FROM Account WHERE "
                                          "AccountID = ?",
                     {ownHari})
                  .toString(),
              "Hari Prasad D400.00");
    EXPECT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM Ref WHERE AccountID IN (?, ?, ?)",
                     {ownHari, lateHari, lateKamala})
                  .toInt(),
              0);
}

// A customer the closed year makes after the change, with case 4 and its open instalment of 1,000,
// updated here by a clerk of every right but to Add accounts: she is not brought, for want of that
// right, which the update names; never as an account deleted here, which she never was. Nothing
// of her is made here, and the administrator's update brings her and her item.
TEST_F(CarriedUpdateTest, ALatePartyRefusedForWantOfAddIsNamedAsNotBrought) {
    twoYears();
    openYearAndLogIn(closing);
    const qint64 late = customerAccount("Meena Devi");
    caseWithKeys(4, late, "Meena Devi", 1, QDate(2025, 4, 25));

    openYearAndLogIn(next);
    LoginWithout({{RightsArea::Accounts, Right::Add}});
    const QString said = updateAndSave();
    EXPECT_TRUE(said.contains("Accounts of the previous year made after the year change are not brought, nor their "
                              "openings and open items, for bringing them makes accounts here: Meena Devi. " +
                              noRightText(RightsArea::Accounts, Right::Add)))
        << said.toStdString();
    EXPECT_FALSE(said.contains("deleted in this year")) << said.toStdString();
    const auto hers = [late] {
        return scalar(companyConnection(), "SELECT (SELECT COUNT(*) FROM Account WHERE AccountID = ?) + (SELECT COUNT(*) "
                                           "FROM Ref WHERE AccountID = ?)",
                      {late, late})
            .toInt();
    };
    EXPECT_EQ(hers(), 0);

    ASSERT_TRUE(Login(kUser, kPassword));
    EXPECT_TRUE(updateAndSave().contains("brought into this year with their openings and open items: Meena Devi"));
    EXPECT_EQ(hers(), 2);  // her account and her one instalment
}

// A carried item's key freed by one update (its item settled in the closed year) is never given to
// an item new to the carry by a later update.
TEST_F(CarriedUpdateTest, AKeyFreedByAnUpdateIsNeverGivenAgain) {
    twoYears();
    const auto lateCase = [this](int no, qint64 refId) {
        openYearAndLogIn(closing);
        storeCase(no, {{"EntryDate", "2025-03-20"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"},
                       {"FinanceAmt", 500.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
                  {inst(refId, 1, QDate(2025, 4, 25))});
        openYearAndLogIn(next);
        updateAndSave();
        return scalar(companyConnection(), "SELECT RefID FROM Ref WHERE VoucherID = 0 AND OT1 = ?", {QString::number(no)})
            .toLongLong();
    };
    const qint64 freed = lateCase(2, 201);
    ASSERT_LT(freed, 0);
    // The closed year receives case 2 whole: the update lets its key go.
    openYearAndLogIn(closing);
    paid(201, 1000, QDate(2025, 3, 30));
    openYearAndLogIn(next);
    updateAndSave();
    ASSERT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM Ref WHERE RefID = ?", {freed}).toInt(), 0);
    const qint64 given = lateCase(3, 301);
    EXPECT_LT(given, 0);
    EXPECT_NE(given, freed);
}

// Case numbers differing only in letter case are one number for the clash the update names, and a
// case of this year without instalments yet is open: Ravi's carried cases "7b" and "8C", and Sita's
// cases "7B" (no instalments yet) and "8c" (one instalment) made here.
TEST_F(CarriedUpdateTest, TheClashNamedIgnoresLetterCaseAndACaseWithoutInstalmentsIsOpen) {
    storeCase(7, {{"PurchaseBillNo", "7b"}, {"FinanceAmt", 1000.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
              {inst(701, 1, QDate(2025, 5, 10))});
    storeCase(8, {{"PurchaseBillNo", "8C"}, {"FinanceAmt", 1000.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}},
              {inst(801, 1, QDate(2025, 5, 10))});
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    setClockToday(QDate(2025, 4, 20));
    const QVariantMap sita{{"EntryDate", "2025-04-15"}, {"PartyID", cwSita}, {"PartyName", "Sita Devi"},
                           {"FinanceAmt", 1000.0}, {"InterestAmt", 0.0}, {"NoOfInstallments", 1.0}};
    QVariantMap seven = sita, eight = sita;
    seven.insert("PurchaseBillNo", "7B");
    eight.insert("PurchaseBillNo", "8c");
    storeCase(9, seven, {});
    storeCase(10, eight, {inst(1001, 1, QDate(2025, 5, 15))});
    const QString said = updateAndSave();
    for (const char* number : {"7b", "8C"})
        EXPECT_TRUE(said.contains(QStringLiteral("Case No. %1 is now the number of more than one open case: Sita Devi's "
                                                 "New Case of 15-04-2025 and Ravi Kumar's New Case of 10-04-2024 "
                                                 "carried from the previous year")
                                      .arg(QLatin1String(number))))
            << number << "\n"
            << said.toStdString();
}

// A second year as the last version left it: made by the year change from the first, its late case
// brought by its update, and its carried rows holding no place among its items (no value, an empty
// text, or no such column in its file). Case 12 of Ravi, made in the first year: four instalments
// of 600 due monthly from 15-10-2024, 300 received on the first; case 15, made there after the
// change: two of 1,000 from 10-04-2025; case 20, the second year's own, under its first voucher
// key: one of 1,000 due 25-04-2025, before case 15's second instalment.
struct OlderYear {
    const char* name;
    const char* asLeft;  // the statement that leaves the second year's carried rows so
};
void PrintTo(const OlderYear& y, std::ostream* os) { *os << y.name; }
class OlderCarriedYearTest : public CarriedUpdateTest, public ::testing::WithParamInterface<OlderYear> {
protected:
    void olderSecondYear() {
        QVector<QVariantMap> twelve;
        for (int n = 1; n <= 4; ++n) {
            QVariantMap r = instalment(1200 + n, n, 600, QDate(2024, 10, 15).addMonths(n - 1).toString(Qt::ISODate));
            r.insert("AccountsGroupID", 99);
            r.insert("UnderGroupID", 16);
            twelve << r;
        }
        storeCase(12, {{"EntryDate", "2024-09-15"}, {"FinanceAmt", 2400.0}, {"InterestAmt", 0.0},
                       {"NoOfInstallments", 4.0}, {"Surcharge", 10.0}},
                  twelve);
        paid(1201, 300, QDate(2024, 10, 15));
        closing = login().CompanyFolder;
        next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
        openYearAndLogIn(closing);
        caseWithKeys(15, cwRavi, "Ravi Kumar", 2, QDate(2025, 4, 10));
        openYearAndLogIn(next);
        setClockToday(QDate(2025, 4, 20));
        updateAndSave();
        caseWithKeys(1, cwRavi, "Ravi Kumar", 1, QDate(2025, 4, 25), "20");
        exec(companyConnection(), QString::fromLatin1(GetParam().asLeft));
    }
    // Ravi's pending list as a receipt without a case number lists it: "case #instalment".
    static QStringList pending() {
        QStringList out;
        for (const PendingRef& p : QuickEntry::LvLoadRef(cwRavi))
            out << scalar(companyConnection(), "SELECT OT1 FROM Ref WHERE RefID = ? AND Method = 'New Ref'", {p.refId})
                           .toString() +
                       " #" + plainNumber(p.refNo.value_or(0));
        return out;
    }
    // A quick receipt of 600 of Ravi without a case number, its pending list shown and accepted as
    // proposed, then saved; returns its set-offs, "case #instalment amount".
    QStringList receive600() { return receive("600"); }
    // The same of the amount given; the window's pending list, "case #instalment", into listed.
    QStringList receive(const QString& amount, QStringList* listed = nullptr) {
        if (!quick)
            quick = ShowQuickEntry("Quick Receipt");
        EXPECT_TRUE(showActive(quick));
        quick->txtAccountName->setFocus();
        QTest::keyClicks(quick->txtAccountName, "Ravi Kumar");
        QTest::keyClick(quick->txtAccountName, Qt::Key_Return);
        QApplication::processEvents();
        quick->txtAmount->setFocus();
        quick->txtAmount->selectAll();
        QTest::keyClicks(quick->txtAmount, amount);
        QTest::keyClick(quick->txtAmount, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(quick->fraRef->isVisible());
        for (int i = 0; listed && i < quick->LvRefRows->rowCount(); ++i)
            *listed << scalar(companyConnection(), "SELECT OT1 FROM Ref WHERE RefID = ? AND Method = 'New Ref'",
                              {quick->LvRefRows->cellText(i, frmQuickPayment::RefColID)})
                               .toString() +
                           " #" + quick->LvRefRows->cellText(i, frmQuickPayment::RefColNo);
        msg->clear();
        quick->cmdContinue->click();
        EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
        quick->cmdSave->click();
        QApplication::processEvents();
        EXPECT_EQ(msg->lastText(), "Quick Receipt Saved Sucessfully");
        QStringList out;
        for (const QVariantMap& r : rows(companyConnection(),
                                         "SELECT i.OT1, i.RefNo, a.RefAmount FROM Ref a JOIN Ref i ON i.RefID = a.RefID "
                                         "AND i.Method = 'New Ref' WHERE a.Method = 'Adjustment' AND a.VoucherID = "
                                         "(SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Quick Receipt') "
                                         "ORDER BY a.rowid"))
            out << r.value("OT1").toString() + " #" + plainNumber(r.value("RefNo").toDouble()) + " " +
                       format00(r.value("RefAmount").toDouble());
        return out;
    }
};

const QStringList kCaseByCase{"12 #1", "12 #2", "12 #3", "12 #4", "15 #1", "15 #2", "20 #1"};
const QStringList kOldestFirst{"12 #1 300.00", "12 #2 300.00"};

// The third year made from it pays the cases in the order they were made, the oldest overdue
// instalment (case 12's of 15-10-2024) first, whatever the second year held of their places: the
// carried cases 12 and 15 before the second year's own case 20, in the list of the party's items
// and in the receipt window's, though case 20's instalment falls due before case 15's second and
// its voucher holds the second year's first key. A receipt of 2,700 after the 600 pays what is left
// of case 12 (1,500), then case 15's 1,000 and 200 of its second, nothing of case 20.
TEST_P(OlderCarriedYearTest, TheThirdYearPaysTheOlderCaseFirst) {
    olderSecondYear();
    changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    setClockToday(QDate(2026, 4, 20));
    EXPECT_EQ(pending(), kCaseByCase);
    QStringList listed;
    EXPECT_EQ(receive("600", &listed), kOldestFirst);
    EXPECT_EQ(listed, kCaseByCase);
    EXPECT_EQ(receive("2700"),
              (QStringList{"12 #2 300.00", "12 #3 600.00", "12 #4 600.00", "15 #1 1000.00", "15 #2 200.00"}));
    EXPECT_EQ(pending(), (QStringList{"15 #2", "20 #1"}));
}

// A third year made while the places were lost (all at nothing) takes them back from its update.
TEST_P(OlderCarriedYearTest, TheThirdYearsUpdatePutsTheOrderRight) {
    olderSecondYear();
    changeYearAndLogIn(QDate(2026, 4, 1), QDate(2027, 3, 31));
    setClockToday(QDate(2026, 4, 20));
    exec(companyConnection(), "UPDATE Ref SET CarriedOrder = 0 WHERE VoucherID = 0");
    ASSERT_NE(pending(), kCaseByCase);
    updateAndSave();
    EXPECT_EQ(pending(), kCaseByCase);
    EXPECT_EQ(receive600(), kOldestFirst);
}

// Opened by this version, the second year gives its carried rows their cases' places once: its own
// receipts pay case by case too, and a second opening changes nothing.
TEST_P(OlderCarriedYearTest, OpeningTheSecondYearGivesItsCarriedRowsTheirPlaces) {
    olderSecondYear();
    // Brought up last by the last version's schema.
    exec(companyConnection(), "PRAGMA user_version = 0");
    openYearAndLogIn(closing);
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 7, 20));
    EXPECT_EQ(scalar(companyConnection(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = 0 AND typeof(CarriedOrder) NOT IN "
                                          "('integer', 'real')")
                  .toInt(),
              0);
    EXPECT_EQ(pending(), kCaseByCase);
    const QString places = scalar(companyConnection(), "SELECT group_concat(OT1 || ':' || CarriedOrder, ' ') FROM (SELECT "
                                                       "OT1, CarriedOrder FROM Ref WHERE VoucherID = 0 ORDER BY rowid)")
                               .toString();
    openYearAndLogIn(closing);
    openYearAndLogIn(next);
    EXPECT_EQ(scalar(companyConnection(), "SELECT group_concat(OT1 || ':' || CarriedOrder, ' ') FROM (SELECT OT1, "
                                          "CarriedOrder FROM Ref WHERE VoucherID = 0 ORDER BY rowid)")
                  .toString(),
              places);
    EXPECT_EQ(receive600(), kOldestFirst);
}

INSTANTIATE_TEST_SUITE_P(
    AsTheLastVersionLeftIt, OlderCarriedYearTest,
    ::testing::Values(OlderYear{"NoPlace", "UPDATE Ref SET CarriedOrder = NULL WHERE VoucherID = 0"},
                      OlderYear{"EmptyText", "UPDATE Ref SET CarriedOrder = '' WHERE VoucherID = 0"},
                      OlderYear{"NoColumn", "ALTER TABLE Ref DROP COLUMN CarriedOrder"}),
    [](const ::testing::TestParamInfo<OlderYear>& i) { return std::string(i.param.name); });

// The places the rows an older version carried take, as the first opening by this version gives
// them: a case's instalments share its place, the cases are ordered by the day and then the key of
// their vouchers in the years they were made (case 7 of an earlier year before case 3, whose key
// there is lower; case 4 before case 3 on the same day by its key), a case the year kept no voucher
// row for by its own date (case 9), a draw due by its date; the year's own opening bill is left
// alone. Where the year holds places already (a row carried by this version), the older rows come
// after them.
TEST_F(CarriedUpdateTest, RowsOfAnOlderVersionTakeTheirCasesPlacesAsTheCasesWereMade) {
    struct Held {
        const char* name;
        QVariant place;  // of a row this version carried, none when absent
        const char* expected;
    };
    for (const Held& held : {Held{"no place held", {}, "7#1:1 7#2:1 3#1:4 4#1:3 9#1:2 9#2:2 draw:5 bill:-"},
                             Held{"a place held", 10, "7#1:11 7#2:11 3#1:14 4#1:13 9#1:12 9#2:12 draw:15 bill:- held:10"}}) {
        SCOPED_TRACE(held.name);
        exec(companyConnection(), "DELETE FROM Ref");
        exec(companyConnection(), "DELETE FROM CarriedCase");
        qint64 key = -1;
        const auto row = [&](const QString& kind, const QVariant& caseNo, int no, const char* made, QVariantMap more = {}) {
            more.insert("RefID", double(key--));
            more.insert("RefNo", double(no));
            more.insert("VoucherID", 0);
            more.insert("TransactionType", kind);
            more.insert("OT1", caseNo);
            more.insert("AccountID", cwRavi);
            more.insert("Method", "New Ref");
            more.insert("RefAmount", 100);
            more.insert("DC", "D");
            more.insert("EntryDate", made);
            insertRow(companyConnection(), "Ref", more);
        };
        const auto kept = [](const char* kind, const char* caseNo, qint64 voucher, const char* made) {
            insertRow(companyConnection(), "CarriedCase",
                      {{"TransactionType", kind}, {"PurchaseBillNo", caseNo}, {"PartyID", cwRavi}, {"PartyName", "Ravi Kumar"},
                       {"EntryDate", made},
                       {"Voucher", QStringLiteral("{\"EntryDate\":\"%1\",\"VoucherID\":%2}").arg(made).arg(voucher)}});
        };
        row("New Case", "7", 1, "2024-04-01");
        row("New Case", "7", 2, "2024-04-01");
        kept("New Case", "7", 90, "2023-06-01");
        row("New Case", "3", 1, "2024-04-01");
        kept("New Case", "3", 12, "2024-02-01");
        row("Old Case", "4", 1, "2024-04-01");
        kept("Old Case", "4", 11, "2024-02-01");
        row("New Case", "9", 1, "2024-01-05");
        row("New Case", "9", 2, "2024-01-05");
        row("Journal", {}, 1, "2024-03-01", {{"DrawNo", 4}});
        row("Account", {}, 1, "2023-01-01", {{"OT2", "Account"}});
        if (held.place.isValid())
            row("New Case", "2", 1, "2024-04-01", {{"CarriedOrder", held.place}});
        exec(companyConnection(), "PRAGMA user_version = 0");
        const QString year = login().CompanyFolder;
        openYearAndLogIn(year);
        QStringList places;
        for (const QVariantMap& r : rows(companyConnection(), "SELECT TransactionType, OT1, RefNo, DrawNo, OT2, CarriedOrder "
                                                              "FROM Ref ORDER BY rowid")) {
            const QString name = r.value("OT2").toString() == "Account" ? "bill"
                                 : !r.value("DrawNo").isNull()        ? "draw"
                                 : r.value("OT1").toString() == "2"   ? "held"
                                                                      : r.value("OT1").toString() + "#" +
                                                                          plainNumber(r.value("RefNo").toDouble());
            places << name + ":" + (r.value("CarriedOrder").isNull() ? "-" : plainNumber(r.value("CarriedOrder").toDouble()));
        }
        EXPECT_EQ(places.join(' '), QString::fromLatin1(held.expected));
    }
}

// What the fines paid in the closing year paid of an instalment goes on with it: its fine due in
// the new year is what it has accrued since its due date less what was paid of it there, read from
// the new year's file alone. Case 1 of Ravi, 10 a day: instalment 4 (due 10-07-2024) received on
// 20-07 with its 10 days' fine (100); 400 of instalment 5 (due 10-08) received on 15-08 with 30 of
// its 5 days' fine (50).
TEST_F(CarriedUpdateTest, AFinePaidInTheClosingYearGoesOnWithItsCarriedInstalment) {
    QVector<QVariantMap> refs;
    for (int n = 1; n <= 12; ++n)
        refs << inst(100 + n, n, QDate(2024, 4, 10).addMonths(n - 1));
    const qint64 caseId = storeCase(1,
                                    {{"EntryDate", "2024-04-01"}, {"FinanceAmt", 10000.0}, {"InterestAmt", 2000.0},
                                     {"NoOfInstallments", 12.0}, {"FirstEMIAmt", 1000.0}, {"RestEMIAmt", 1000.0},
                                     {"Surcharge", 10.0}},
                                    refs);
    for (int n = 1; n <= 3; ++n)
        paid(100 + n, 1000, QDate(2024, 4, 10).addMonths(n - 1));
    quickReceiptOf(cwRavi, "Ravi Kumar", QDate(2024, 7, 20), 1000, "1", caseId, 100);
    quickReceiptOf(cwRavi, "Ravi Kumar", QDate(2024, 8, 15), 400, "2", caseId, 30);
    // The fine of instalment 5 on a day, as the dues list shows it from the year's first day.
    QPointer<frmDueList> dues;
    const auto fineOf5 = [&](const QDate& from, const QDate& to) {
        if (!dues)
            dues = ShowDueList();
        EXPECT_TRUE(showActive(dues));
        dues->dtpFromDate->setDate(from);
        dues->dtpToDate->setDate(to);
        dues->cmdOK->click();
        QApplication::processEvents();
        for (int r = 0; r < dues->lv1->model()->rowCount(); ++r)
            if (dues->lv1->model()->index(r, DlInstNo).data().toString() == "5 (10-08)")
                return dues->lv1->model()->index(r, DlFine).data().toString();
        return QStringLiteral("not listed");
    };
    // 31-03-2025: 233 days at 10 less the 30 paid.
    EXPECT_EQ(fineOf5(QDate(2024, 4, 1), QDate(2025, 3, 31)), "2300.00");
    delete dues.data();
    closing = login().CompanyFolder;
    next = changeYearAndLogIn(QDate(2025, 4, 1), QDate(2026, 3, 31));
    setClockToday(QDate(2025, 4, 20));
    // 10-04-2025: 243 days less the 30 paid in the closing year.
    EXPECT_EQ(fineOf5(QDate(2025, 4, 1), QDate(2025, 4, 10)), "2400.00");
    delete dues.data();

    // A fine the closing year takes later (70 with 100 of instalment 5 on 30-03) comes in with the
    // update: 100 paid of it in all.
    openYearAndLogIn(closing);
    quickReceiptOf(cwRavi, "Ravi Kumar", QDate(2025, 3, 30), 100, "3", caseId, 70);
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    updateAndSave();
    LeaveLoggedInCompany();
    ReleaseCurrentCompany();
    for (const char* end : {"", "-wal", "-shm"})
        QFile::remove(closing + "/Brevant12.db" + end);
    openYearAndLogIn(next);
    setClockToday(QDate(2025, 4, 20));
    msg->clear();
    EXPECT_EQ(fineOf5(QDate(2025, 4, 1), QDate(2025, 4, 10)), "2330.00");
    delete dues.data();
}

}  // namespace
}  // namespace hv::test
