// Receipts of the mobile app: the query, the list and its totals, and the import as quick
// receipts — balanced vouchers, refusals that write nothing, and no receipt posted twice.
#include "WebStandIn.h"
#include "messaging/MobileReceipts.h"
#include "messaging/WebService.h"
#include "messaging/frmImportReceipts.h"
#include "app/TypedListModel.h"
#include "app/Rights.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

constexpr qint64 kIrRavi = 3001, kIrSita = 3002;

class ImportReceiptsTest : public CompanyTest {
protected:
    // The base SetUp comes first because the inserts need its open company. The id 318 set here is
    // what the window's label shows and what the query carries as companyid.
    void SetUp() override {
        CompanyTest::SetUp();
        for (auto [id, name] : {std::pair{kIrRavi, "Ravi Kumar"}, std::pair{kIrSita, "Sita Devi"}})
            insertRow(db(), "Account",
                      {{"AccountID", id},
                       {"AccountName", name},
                       {"AccountsGroupID", 99},
                       {"AccountsGroupName", "CUSTOMERS"},
                       {"UnderGroupID", 16},
                       {"UnderGroupName", "Sundry Debtors"},
                       {"OpBal", 0.0},
                       {"DC", "D"}});
        exec(db(), "UPDATE DBInfo SET OstrelID = 318");
        setWebServiceBase(standIn.base());
    }
    // The online override is set through a static call and outlives the test object, so it is
    // lifted here even if the test stopped halfway; otherwise the next test could start offline.
    void TearDown() override {
        WebService::setOnlineForTests(std::nullopt);
        CompanyTest::TearDown();
    }
    // Builds a receipt whose voucher number is "7" followed by the id, so the number and the id
    // can be told apart in messages: receipt "1" is named "71". The party name stays "Ravi"
    // whichever account is passed, so the party is identified by its id.
    static MobileReceipt receipt(const QString& id, const QString& amount, const QString& dis, const QString& net,
                                 qint64 party = kIrRavi, const QString& date = "2025-02-05") {
        return MobileReceipt{id, date, "7" + id, QString::number(party), "Ravi", amount, dis, net, "by app"};
    }
    int vouchers() { return scalar(db(), "SELECT count(*) FROM Voucher WHERE TransactionType='Quick Receipt'").toInt(); }
    // Sum of the debits less the credits of a voucher, in paise.
    qint64 imbalance(qint64 voucherId) {
        // Amount1 is signed, credits being negative: a receipt of 100 with a discount of 10 gives
        // 110 - 100 - 10 = 0. Rounding to whole paise removes the residue of adding doubles. A
        // voucher without lines would also give 0, so the tests look at its lines as well.
        return qRound64(scalar(db(), "SELECT sum(Amount1) FROM Ledger WHERE VoucherID = ?", {voucherId}).toDouble() * 100);
    }

    // Made anew with each test, so its request count and last request belong to that test alone.
    WebStandIn standIn;
};

TEST_F(ImportReceiptsTest, QueryAddressAndEmptyAnswers) {
    // Both answers mean that there are no receipts: the result holds an empty list, which differs
    // from the missing result of a failed load further down.
    for (const char* answer : {"null", "[]"}) {
        standIn.answerAll(200, answer);
        const auto got = MobileReceipts::LoadMobileReceipts("318", QDate(2025, 2, 1), QDate(2025, 2, 10));
        ASSERT_TRUE(got.has_value()) << answer;
        EXPECT_TRUE(got->isEmpty());
        EXPECT_EQ(standIn.last().target,
                  "/ostrel/tstapi/json.php?type=getrecepitsentry&companyid=318&entryfromdate=2025-02-01"
                  "&entrytodate=2025-02-10");
        const MobileReceiptTotals t = MobileReceipts::totals(*got);
        EXPECT_EQ(t.amount.plain(), "0");
    }
    // Silent failures leave the list as it was: a single object, an error status, offline.
    standIn.answerAll(200, R"({"id":"1"})");
    // Valid JSON, but not a list, so the result is missing rather than empty.
    EXPECT_FALSE(MobileReceipts::LoadMobileReceipts("318", QDate(2025, 2, 1), QDate(2025, 2, 10)));
    standIn.answerAll(500, "[]");
    EXPECT_FALSE(MobileReceipts::LoadMobileReceipts("318", QDate(2025, 2, 1), QDate(2025, 2, 10)));
    // Noted before going offline, so that an unchanged count proves no request left the program;
    // the failed result alone would not tell that from a request that went wrong.
    const int asked = standIn.count();
    WebService::setOnlineForTests(false);
    EXPECT_FALSE(MobileReceipts::LoadMobileReceipts("318", QDate(2025, 2, 1), QDate(2025, 2, 10)));
    EXPECT_EQ(standIn.count(), asked) << "nothing is sent offline";
    // No address set: nothing is asked.
    WebService::setOnlineForTests(std::nullopt);
    // The override is lifted just before, so that the missing address and not the offline state is
    // what stops the request.
    setWebServiceBase("");
    EXPECT_FALSE(MobileReceipts::LoadMobileReceipts("318", QDate(2025, 2, 1), QDate(2025, 2, 10)));
    EXPECT_EQ(standIn.count(), asked);
}

TEST_F(ImportReceiptsTest, ParsesTheReceiptsAndTotalsEveryRow) {
    // The two rows differ on purpose: the first sends its id and amounts as text, with a thousands
    // comma and a null remark, while the second sends numbers, adds a time to the date and leaves
    // several fields out.
    const auto rows = MobileReceipts::parse(
        R"([{"id":"11","entrydate":"2025-02-05","vchno":"41","partyid":"3001","partyname":"Ravi","amount":"1,500",)"
        R"("disamt":"10","totalamt":"1510","remarks":null},)"
        R"({"id":12,"entrydate":"2025-02-06 10:30:00","amount":250.5,"totalamt":"250.5"}])");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ((*rows)[0].amount, "1,500");
    EXPECT_EQ((*rows)[0].remarks, "");
    EXPECT_EQ((*rows)[1].id, "12");
    // The time is dropped and the day put first; the stored entryDate need not be changed for
    // that.
    EXPECT_EQ(MobileReceipts::shownDate((*rows)[1].entryDate), "06-02-2025");
    // Amounts add up to 1500 + 250.50 and nets to 1510 + 250.50. The second row has no disamt,
    // which counts as nothing, so the discount stays at 10.
    const MobileReceiptTotals t = MobileReceipts::totals(*rows);
    EXPECT_EQ(t.amount.format00(), "1750.50");  // "1,500" is 1500, not 1
    EXPECT_EQ(t.discount.format00(), "10.00");
    EXPECT_EQ(t.net.format00(), "1760.50");
}

// Ids are the exact text received: sixteen digits sent as a JSON number keep every digit, and
// blanks around an id do not make it another receipt.
TEST_F(ImportReceiptsTest, IdsAreKeptAsTheirExactText) {
    // The two long ids differ in their last digit alone, so any shortening of the number on the
    // way to text would make them one receipt.
    const auto rows = MobileReceipts::parse(
        R"([{"id":1734240000123451,"amount":10,"totalamt":1.10e1},{"id":1734240000123452,"amount":-0.5},)"
        R"({"id":" 15 ","amount":"12"}])");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ((*rows)[0].id, "1734240000123451");
    EXPECT_EQ((*rows)[1].id, "1734240000123452");
    EXPECT_EQ((*rows)[0].amount, "10");
    EXPECT_EQ((*rows)[1].amount, "-0.5");
    EXPECT_EQ((*rows)[2].id, "15");

    // These receipts bypass parse, so " 15" reaches the import with its blank and has to be
    // matched with "15" there too.
    ImportOutcome outcome;
    MobileReceipts::importReceipts({receipt("1734240000123451", "10", "", "10"),
                                    receipt("1734240000123452", "20", "", "20"), receipt("15", "5", "", "5"),
                                    receipt(" 15", "5", "", "5")},
                                   outcome);
    // Four receipts go in and three are posted; the skipped one is named by its voucher number,
    // "7" and " 15", not by its id.
    EXPECT_EQ(outcome.posted.size(), 3);
    EXPECT_EQ(outcome.skipped, QStringList{"7 15"}) << "the second 15 is the same receipt";
    EXPECT_EQ(scalar(db(), "SELECT group_concat(ReceiptID, '|') FROM (SELECT ReceiptID FROM MobileReceipt "
                           "ORDER BY ReceiptID)")
                  .toString(),
              "15|1734240000123451|1734240000123452");
}

TEST_F(ImportReceiptsTest, PostsBalancedQuickReceiptsOnce) {
    // The comma groups thousands, so "1,500" agrees with the net of "1500" and is posted as 1500.
    const qint64 plain = MobileReceipts::postReceipt(receipt("1", "1,500", "", "1500"));
    const qint64 fined = MobileReceipts::postReceipt(receipt("2", "100", "10", "110", kIrSita));
    for (qint64 v : {plain, fined})
        EXPECT_EQ(imbalance(v), 0) << v;

    const QVariantMap h = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {fined});
    EXPECT_EQ(h.value("TransactionType").toString(), "Quick Receipt");
    EXPECT_EQ(h.value("TagID").toDouble(), 72);
    EXPECT_EQ(h.value("PartyID").toLongLong(), kIrSita);
    // The header's account is the one that receives the money; the payer stands in PartyID.
    EXPECT_EQ(h.value("AccountName").toString(), "Cash");
    // The parts are kept apart in the header: 100 received on account, 10 as discount, 110
    // together.
    EXPECT_DOUBLE_EQ(h.value("TotalAmount").toDouble(), 100);
    EXPECT_DOUBLE_EQ(h.value("BillSundryAmount").toDouble(), 10);
    EXPECT_DOUBLE_EQ(h.value("BasicAmount").toDouble(), 110);
    // Without a discount there are two lines, cash and party; a discount brings a further line on
    // account 42.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = ?", {plain}).toInt(), 2);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger WHERE VoucherID = ? AND AccountID = 42", {fined}).toInt(), 1);
    // The party is credited, hence the negative sign.
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?", {plain, kIrRavi})
                         .toDouble(),
                     -1500);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ref").toInt(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM TimeLine").toInt(), 0);
    // Voucher numbers follow on from one posting to the next.
    EXPECT_EQ(scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID = ?", {fined}).toInt(),
              scalar(db(), "SELECT VchNo FROM Voucher WHERE VoucherID = ?", {plain}).toInt() + 1);

    // The same receipt again: refused, nothing written; in an import it is skipped and named.
    EXPECT_THROW(MobileReceipts::postReceipt(receipt("1", "1500", "", "1500")), ReceiptRefused);
    ImportOutcome outcome;
    MobileReceipts::importReceipts({receipt("1", "1500", "", "1500"), receipt("3", "5", "", "5")}, outcome);
    EXPECT_EQ(outcome.skipped, QStringList{"71"});
    EXPECT_EQ(outcome.posted.size(), 1);
    // Receipts 1, 2 and 3, once each.
    EXPECT_EQ(vouchers(), 3);

    // Once its voucher is deleted the receipt may come in again.
    exec(db(), "DELETE FROM Ledger WHERE VoucherID = ?", {plain});
    // The test removes the ledger lines and the voucher but does not touch MobileReceipt itself,
    // and receipt 1 must still be accepted again.
    exec(db(), "DELETE FROM Voucher WHERE VoucherID = ?", {plain});
    EXPECT_NO_THROW(MobileReceipts::postReceipt(receipt("1", "1500", "", "1500")));
}

TEST_F(ImportReceiptsTest, RefusedReceiptsWriteNothing) {
    // A receipt with a fault and a piece of the refusal text, so that a refusal for another reason
    // does not pass.
    struct Case {
        MobileReceipt r;
        const char* says;
    };
    // "1,5" fails where "1,500" is accepted, because the comma does not stand before three digits.
    // In receipt 3 the net should be 110, and the date of receipt 8 is the first day after the
    // financial year.
    const Case cases[] = {
        {receipt("1", "1,5", "", "1,5"), "is not an amount"},
        {receipt("2", "12A", "", "12"), "is not an amount"},
        {receipt("11", "100.555", "", "100.555"), "\"100.555\" has more than two decimals"},
        {receipt("3", "100", "10", "100"), "is not the amount 100.00 plus the discount 10.00"},
        {receipt("4", "0", "", "0"), "must be above 0"},
        {receipt("5", "-5", "", "-5"), "must be above 0"},
        {receipt("6", "10", "-2", "8"), "discount is below 0"},
        {receipt("7", "10", "", "10", 999999), "names no account"},
        {receipt("8", "10", "", "10", kIrRavi, "2025-04-01"), "outside the financial year"},
        {receipt("9", "10", "", "10", kIrRavi, "31-02-2025"), "is not a date"},
        {receipt("", "10", "", "10"), "carries no id"},
    };
    for (const Case& c : cases) {
        try {
            MobileReceipts::postReceipt(c.r);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "posted " << c.r.id.toStdString();
        } catch (const ReceiptRefused& e) {
            EXPECT_TRUE(e.text().contains(c.says)) << e.text().toStdString();
        }
    }
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM Ledger").toInt(), 0);
    // A refused id must not be remembered, or the corrected receipt would be taken for a repeat.
    EXPECT_EQ(scalar(db(), "SELECT count(*) FROM MobileReceipt").toInt(), 0);

    // The penalty account gone: a receipt with a discount is refused whole.
    exec(db(), "DELETE FROM Account WHERE AccountID = 42");
    EXPECT_THROW(MobileReceipts::postReceipt(receipt("10", "10", "1", "11")), ReceiptRefused);
    EXPECT_EQ(vouchers(), 0);

    // An import stops at the first refused receipt; those before it stay posted.
    ImportOutcome outcome;
    // Receipt 20 is posted, 21 throws over its amount "x" and 22 is not reached. The outcome is
    // passed in by reference, so what was posted before the throw can still be read. None of them
    // has a discount, so the account deleted above plays no part.
    EXPECT_THROW(MobileReceipts::importReceipts(
                     {receipt("20", "5", "", "5"), receipt("21", "x", "", "5"), receipt("22", "5", "", "5")}, outcome),
                 ReceiptRefused);
    EXPECT_EQ(outcome.posted.size(), 1);
    EXPECT_EQ(vouchers(), 1);
}

TEST_F(ImportReceiptsTest, WindowLoadsTicksAndImports) {
    standIn.answerAll(200, R"([{"id":"31","entrydate":"2025-02-05","vchno":"5","partyid":"3001","partyname":"Ravi",)"
                           R"("amount":"200","disamt":"0","totalamt":"200","remarks":"cash"},)"
                           R"({"id":"32","entrydate":"2025-02-06","vchno":"6","partyid":"3002","partyname":"Sita",)"
                           R"("amount":"300","disamt":"","totalamt":"300","remarks":""}])");
    frmImportReceipts w;
    w.show();
    EXPECT_EQ(w.lblOrganizationID->text(), "Your Company ID : 318");
    ASSERT_TRUE(w.cmdSynchronize->isEnabled());
    QTest::mouseClick(w.cmdSynchronize, Qt::LeftButton);
    ASSERT_EQ(w.Lv1Rows->rowCount(), 2);
    // The cell shows the day first but also yields a real date, so the column need not be handled
    // as text.
    EXPECT_EQ(w.Lv1Rows->cellText(0, frmImportReceipts::IrDate), "05-02-2025");
    EXPECT_EQ(w.Lv1Rows->cellDate(0, frmImportReceipts::IrDate), QDate(2025, 2, 5));
    EXPECT_EQ(w.Lv1Rows->cellText(1, frmImportReceipts::IrAmount), "300");
    // An empty discount stays an empty cell and is not turned into 0.
    EXPECT_EQ(w.Lv1Rows->cellText(1, frmImportReceipts::IrDisAmt), "");
    EXPECT_FALSE(w.Lv1Rows->isTicked(0));
    EXPECT_EQ(currentTypedRow(w.Lv1), 0);
    // 200 + 300 while no row is ticked: the totals cover the loaded list, not the selection.
    EXPECT_EQ(w.txtV1->text(), "500");
    EXPECT_EQ(w.txtV3->text(), "500");

    // Nothing ticked: the message, no voucher.
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Import Sucessfully Selected Entries");
    EXPECT_EQ(vouchers(), 0);

    // Ticks the second row through the model, as a click on its box in the view would.
    w.Lv1Rows->setData(w.Lv1Rows->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    EXPECT_EQ(msg->lastText(), "Import Sucessfully Selected Entries");
    EXPECT_EQ(vouchers(), 1);
    // Save twice: the second import posts nothing and says so.
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    EXPECT_EQ(vouchers(), 1);
    EXPECT_EQ(msg->lastText(), "Import Sucessfully Selected Entries\rImported before, not posted again: 6");
}

// A cell that is not an amount or a date is shown as it came and counts nothing in the totals;
// the import refuses its receipt.
TEST_F(ImportReceiptsTest, WindowShowsCellsThatAreNoAmountAsTheyCame) {
    standIn.answerAll(200, R"([{"id":"51","entrydate":"5 Feb","vchno":"7","partyid":"3001","partyname":"Ravi",)"
                           R"("amount":"1,5","disamt":"0.5","totalamt":"12A","remarks":""},)"
                           R"({"id":"52","entrydate":"2025-02-06","vchno":"8","partyid":"3002","partyname":"Sita",)"
                           R"("amount":"1,250.50","disamt":"","totalamt":"1250.5","remarks":""}])");
    frmImportReceipts w;
    QTest::mouseClick(w.cmdSynchronize, Qt::LeftButton);
    ASSERT_EQ(w.Lv1Rows->rowCount(), 2);
    EXPECT_EQ(w.Lv1Rows->cellText(0, frmImportReceipts::IrDate), "5 Feb");
    EXPECT_EQ(w.Lv1Rows->cellText(0, frmImportReceipts::IrAmount), "1,5");
    EXPECT_EQ(w.Lv1Rows->cellText(0, frmImportReceipts::IrNetAmt), "12A");
    // A valid amount is rewritten in plain form, without the comma and the closing zero, unlike
    // the faulty cells of the row above.
    EXPECT_EQ(w.Lv1Rows->cellText(1, frmImportReceipts::IrAmount), "1250.5");
    EXPECT_EQ(w.txtV1->text(), "1250.5");
    // Cells are left out singly, not by row: the first row's discount of 0.5 counts although its
    // amount and net do not.
    EXPECT_EQ(w.txtV2->text(), "0.5");
    EXPECT_EQ(w.txtV3->text(), "1250.5");

    w.Lv1Rows->setData(w.Lv1Rows->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    EXPECT_EQ(vouchers(), 0);
    // The row has a faulty date as well as faulty amounts; "is not" fits the refusal of either, so
    // the order of the checks is left open.
    EXPECT_TRUE(msg->lastText().contains("is not")) << msg->lastText().toStdString();
}

TEST_F(ImportReceiptsTest, DatesTypedWithoutEnterAreUsed) {
    standIn.answerAll(200, "[]");
    frmImportReceipts w;
    w.show();
    struct Case {
        const char* from;
        const char* to;
        const char* query;  // the dates asked; empty: nothing asked
        const char* says;
    };
    // "10.02" shows that a short entry is completed, here to 10-02-2025. The other cases must stop
    // before any request is sent.
    const Case cases[] = {
        {"01-02-2025", "10.02", "entryfromdate=2025-02-01&entrytodate=2025-02-10", ""},
        {"31-02-2025", "10-02-2025", "", "Date not valid!!!"},
        {"01-02-2025", "15-06-2025", "",  // outside the financial year: the reason and the year
         "Date not valid!!!\n\n15-06-2025 lies outside the financial year 01-04-2024 To 31-03-2025."},
        {"ab", "10-02-2025", "", "Date not valid!!!"},
    };
    for (const Case& c : cases) {
        const int before = standIn.count();
        // Clears the message of the previous case, which could otherwise satisfy the check of this
        // one.
        msg->clear();
        w.txtFromDate->setText(c.from);
        w.txtToDate->setText(c.to);
        QTest::mouseClick(w.cmdSynchronize, Qt::LeftButton);
        if (*c.query) {
            ASSERT_EQ(standIn.count(), before + 1) << c.from;
            // The dates close the address, so comparing its end is enough.
            EXPECT_TRUE(standIn.last().target.endsWith(c.query)) << standIn.last().target.toStdString();
        } else {
            EXPECT_EQ(standIn.count(), before) << c.from;
            EXPECT_EQ(msg->lastText(), c.says) << c.from;
        }
    }
}

TEST_F(ImportReceiptsTest, UserWithoutTheAddRightImportsNothing) {
    standIn.answerAll(200, R"([{"id":"41","entrydate":"2025-02-05","vchno":"5","partyid":"3001","amount":"20",)"
                           R"("totalamt":"20"}])");
    // Rights are taken away before the window is built. Loading still works, and it is the import
    // that has to refuse.
    LoginWithout({{RightsArea::Receipt, Right::Add}});
    frmImportReceipts w;
    QTest::mouseClick(w.cmdSynchronize, Qt::LeftButton);
    ASSERT_EQ(w.Lv1Rows->rowCount(), 1);
    w.Lv1Rows->setData(w.Lv1Rows->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QTest::mouseClick(w.cmdImport, Qt::LeftButton);
    EXPECT_EQ(vouchers(), 0);
    // The wording of the refusal is left open: it must say something, and not the success text.
    EXPECT_NE(msg->lastText(), "Import Sucessfully Selected Entries");
    EXPECT_FALSE(msg->lastText().isEmpty());
}

TEST_F(ImportReceiptsTest, UnlinkedCompanyCannotLoad) {
    // Set before the window is built; without an id the button is disabled and the label ends
    // after its caption.
    exec(db(), "UPDATE DBInfo SET OstrelID = NULL");
    frmImportReceipts w;
    EXPECT_FALSE(w.cmdSynchronize->isEnabled());
    EXPECT_EQ(w.lblOrganizationID->text(), "Your Company ID : ");
}

}  // namespace
}  // namespace hv::test
