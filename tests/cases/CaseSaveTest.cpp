// The stored side of a case: the tests before a save, the voucher row, the lines by charges type,
// the instalment and attachment rows, the payout lines, the one transaction, and the guarded
// delete with its audit row.
#include "cases/CaseSaveTestUtil.h"
#include "entries/VoucherPosting.h"
#include "support/Clearing.h"

namespace hv::test {
namespace {

// ---- the tests before a save ----

TEST_F(CaseSaveTest, TestsRefuseInTheirOrderWithTheirMessagesAndFocus) {
    // The same wording covers card 1, card 2, the eWallet and the cheque, so the focus is what
    // tells in these rows which payout was refused.
    const QString payoutAccount = "No Account has been Selected against Card Payment\r\n"
                                  "Select Your Bank Account in which card Payment will be deposited";
    // One refusal: change spoils a good case, and the remaining fields are what CaseSave::check
    // must answer. Where a change leaves several things wrong at once, the row also pins the order
    // of the tests, because only the first refusal comes back.
    struct Row {
        const char* name;
        std::function<void(CaseValues&)> change;
        QString text;
        QString title;  // null: the program's title
        CaseField focus;
        bool payment;
    };
    // The figures here follow from the good case: finance 50000 paid in cash, interest 6000, file
    // charges 500 "Pending" and twelve instalments. Eleven of 4666.67 make 51333.37, the last is
    // 4666.63, and together they reach the case total of 56000.00.
    const Row table[] = {
        {"blank customer", [](CaseValues& v) { v.customer = {0, "   "}; }, "Select CustomerName From List", "",
         CaseField::Account, false},
        {"blank customer and no schedule",
         [](CaseValues& v) {
             // Customer, schedule and loan type are all missing here, yet the answer names the
             // customer: that test must come before the other two.
             v.customer = {0, ""};
             v.instalments.clear();
             v.loanType.clear();
         },
         "Select CustomerName From List", "", CaseField::Account, false},
        {"no schedule", [](CaseValues& v) { v.instalments.clear(); }, "Generate EMI Chart", "", CaseField::None,
         false},
        {"no loan type", [](CaseValues& v) { v.loanType.clear(); }, "Select Loan Type", "", CaseField::LoanMaster,
         false},
        {"card 1 of a paisa without account",
         [](CaseValues& v) {
             // One paisa is the smallest amount that needs an account. With 50000 in cash the
             // payouts also come to 50000.01, so this row shows that the missing account is
             // reported before the wrong payout total. The last row pays the same paisa with an
             // account named and gets the total's message instead.
             v.card1 = rupees(0.01);
             v.cardAccount1.clear();
         },
         payoutAccount, QString(), CaseField::CardAmt, true},
        {"card 1 and eWallet without accounts: card 1 first",
         [](CaseValues& v) {
             // Both payouts lack their account and share one text, so the focus on the card 1
             // amount is the proof that card 1 is tested before the eWallet.
             v.card1 = rupees(5);
             v.cardAccount1.clear();
             v.eWallet = rupees(5);
             v.eWalletAccount.clear();
         },
         payoutAccount, QString(), CaseField::CardAmt, true},
        {"card 2 without account",
         [](CaseValues& v) {
             v.card2 = rupees(5);
             v.cardAccount2.clear();
         },
         payoutAccount, QString(), CaseField::CardAmt2, true},
        {"eWallet without account",
         [](CaseValues& v) {
             v.eWallet = rupees(5);
             v.eWalletAccount.clear();
         },
         payoutAccount, QString(), CaseField::eWalletAccount, true},
        {"cheque without account",
         [](CaseValues& v) {
             v.cheque = rupees(5);
             v.bankAccount.clear();
         },
         payoutAccount, QString(), CaseField::BankAccount, true},
        {"update without a key",
         [](CaseValues& v) {
             // An update finds its stored case by key, so key 0 is refused here before anything is
             // looked up for replacement.
             v.update = true;
             v.voucherId = 0;
         },
         "The case to update has no stored key (\"\"). Open it again from the case book.", QString(),
         CaseField::None, false},
        {"a due date that is no date", [](CaseValues& v) { v.instalments[1].due = QDate(); },
         "Due Dt. of Installment No. 2: \"\" is not a date (dd-MM-yyyy).", QString(), CaseField::Grid, false},
        {"a negative finance amount, copied into the cash box",
         [](CaseValues& v) {
             // Cash follows the finance amount down to -5, so the payouts still equal it and the
             // payout total cannot be what refuses. The schedule of 56000 no longer matches -5 +
             // 6000 either, which shows that the finance amount is tested before the schedule.
             v.finance = rupees(-5);
             v.cash = rupees(-5);
         },
         "Finance Amount: \"-5\" is below 0. Enter the amount lent.", QString(), CaseField::FinanceAmt, false},
        // A negative payout would give no line: it is refused, whatever account it names.
        {"a negative eWallet amount without an account",
         [](CaseValues& v) {
             // The payouts would add up to 49995 and the account is missing too, but the sign is
             // what gets reported: a negative amount is refused before the payout total is
             // compared.
             v.eWallet = rupees(-5);
             v.eWalletAccount.clear();
         },
         "eWallet Amt: \"-5\" is negative. Type an amount of 0 or more.", QString(), CaseField::eWalletAmt, true},
        {"a negative cheque beside the whole finance in cash", [](CaseValues& v) { v.cheque = rupees(-100); },
         "Cheque Amt: \"-100\" is negative. Type an amount of 0 or more.", QString(), CaseField::ChequeAmt, true},
        {"a schedule left from other terms",
         [](CaseValues& v) {
             // Cash moves with the finance amount, so only the schedule is left behind. With the
             // last instalment raised to 4666.67 it is 12 x 4666.67 = 56000.04, against a new
             // total of 30000 + 6000 = 36000.00.
             v.finance = rupees(30000);
             v.cash = rupees(30000);
             v.instalments[11].amount = rupees(4666.67);
         },
         "The installments add up to 56000.04, but the case total is 36000.00 (Finance Amount 30000.00 + Interest "
         "Amount 6000.00).\r\nPress Calculate to make the schedule again from the terms, or correct the installment "
         "amounts: the installments must add up to the case total.",
         QString(), CaseField::Grid, false},
        {"a schedule a paisa above the total", [](CaseValues& v) { v.instalments[0].amount = rupees(4666.68); },
         scheduleTotalRefusal({rupees(56000.01)}, rupees(50000), rupees(6000), rupees(500), "Pending").value_or(""),
         QString(),
         CaseField::Grid, false},
        {"file charges by adjustment belong to the total the schedule must reach",
         [](CaseValues& v) { v.chargesType = "Adjustment"; },
         "The installments add up to 56000.00, but the case total is 56500.00 (Finance Amount 50000.00 + Interest "
         "Amount 6000.00 + File Charges 500.00).\r\nPress Calculate to make the schedule again from the terms, or "
         "correct the installment amounts: the installments must add up to the case total.",
         QString(), CaseField::Grid, false},
        {"payouts short of the finance amount", [](CaseValues& v) { v.cash = rupees(45000); },
         "The payouts (Cash, Card 1, Card 2, eWallet and Cheque) add up to 45000.00, but the Finance Amount is "
         "50000.00.\r\nSplit the whole finance amount over the payouts: the case's debits and credits must be equal.",
         "", CaseField::CashAmt, true},
        {"payouts beyond the finance amount",
         [](CaseValues& v) {
             // The account is named this time, so the extra paisa gets past the account test and
             // is caught by the total: 50000.00 + 0.01 = 50000.01. The comparison allows no
             // rounding margin, even for the smallest amount.
             v.card1 = rupees(0.01);
             v.cardAccount1 = "State Bank";
         },
         CaseSave::payoutTotalText(rupees(50000.01), rupees(50000)), "", CaseField::CashAmt, true},
    };
    // Each row is put through check for the exact answer and then through save, which must throw
    // for the same values: a caller that skips check still cannot store a refused case.
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        // A fresh good case per row keeps one row's change from reaching the next.
        CaseValues v = goodCase();
        r.change(v);
        const std::optional<CaseCheck> c = CaseSave::check(v);
        // The lines below read through c, so an empty result has to stop here. ASSERT leaves the
        // whole test, and the rows after a failing one are then not run.
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->text, r.text);
        // Qt compares a null QString and an empty one as equal, so the title check below cannot
        // tell "use the program's title" (null) from a deliberately empty title. This line keeps
        // the two apart.
        EXPECT_EQ(c->title.isNull(), r.title.isNull());
        EXPECT_EQ(c->title, r.title);
        EXPECT_EQ(int(c->focus), int(r.focus));
        EXPECT_EQ(c->showPayment, r.payment);
        // A refused case writes nothing.
        EXPECT_THROW(CaseSave::save(v), CaseRefused);
        // The rows share one database, so these counts also catch anything an earlier row's
        // refusal left behind.
        EXPECT_EQ(count("Voucher"), 0);
        EXPECT_EQ(count("Ledger"), 0);
    }
}

// The other side of the refusals: values close to a refused case that check must let through. Only
// check is called, so passing here does not say that the same values can be saved.
TEST_F(CaseSaveTest, TestsLetPassWhatThePartLetsPass) {
    struct Row {
        const char* name;
        std::function<void(CaseValues&)> change;
    };
    const Row table[] = {
        {"card amounts empty or 0 without an account",
         [](CaseValues& v) {
             // A payout needs an account only when its amount is above 0. An empty box and a typed
             // 0 are treated alike, and the cash still covers the whole finance amount.
             v.cardAccount1.clear();
             v.cardAccount2.clear();
             v.eWalletAccount.clear();
             v.card1 = Amount();
             v.card2 = rupees(0);
             v.eWallet = rupees(0);
         }},
        {"a schedule that does not follow the terms but adds up to the total",
         [](CaseValues& v) {
             // Two instalments stand against terms of twelve, but 50000 + 6000 = 56000 is the case
             // total. The sum is tested, not the number of instalments or their equal size.
             v.instalments.resize(2);
             v.instalments[0].amount = rupees(50000);
             v.instalments[1].amount = rupees(6000);
         }},
        {"an update whose schedule disagrees is tested by the save, not here",
         [](CaseValues& v) {
             // Two instalments make 9333.34 against a total of 56000, which would refuse a new
             // case. The update flag is what lets it pass, and a key other than 0 avoids the
             // refusal for a missing key. No case is stored under 7, so check does not look the
             // key up.
             v.update = true;
             v.voucherId = 7;
             v.instalments.resize(2);
         }},
        {"a zero finance amount without payouts",
         [](CaseValues& v) {
             // Zero finance is allowed, since only an amount below 0 is refused. The total is then
             // the interest alone, 0 + 6000, so a single instalment of 6000 fits, and empty
             // payouts equal the finance of 0.
             v.finance = rupees(0);
             v.cash = Amount();
             v.instalments.resize(1);
             v.instalments[0].amount = rupees(6000);
         }},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        CaseValues v = goodCase();
        r.change(v);
        const std::optional<CaseCheck> c = CaseSave::check(v);
        // The streamed text is evaluated only when the expectation fails, which is when c holds a
        // value, so reading through it does no harm on a pass.
        EXPECT_FALSE(c.has_value()) << c->text.toStdString();
    }
}

// ---- the voucher row ----

TEST_F(CaseSaveTest, VoucherRowCarriesTheCaseColumnByColumn) {
    // The optional boxes are filled with values that mostly differ from each other, so that two
    // columns swapped in the write show up as a mismatch. The row is then read back by its key and
    // compared by column name.
    CaseValues v = goodCase();
    v.agent = "Mohan Agent";
    // Card 1 takes 10000 and the cash drops to 40000, so the split still equals the finance of
    // 50000 and the save is not refused.
    v.card1 = rupees(10000);
    v.cash = rupees(40000);
    v.relation = "Brother";
    v.gName = "Hari";
    v.gFatherName = "Shyam";
    v.gAddress = "MG Road";
    v.gPhone = "020-1234";
    v.documents = "PAN\nAadhaar";
    // Scheme field i is stored in column OT(i + 1): index 0 goes to OT1 and index 29 to OT30.
    // Filling the first and the last pins both ends of that mapping.
    v.schemeFields[0] = "MH12 AB 1234";
    v.schemeFields[29] = "last";
    // Empty photo places are kept, so the third path must land in Attachment3 and not move up into
    // Attachment2.
    v.photos = {"/p/1.jpg", "", "/p/3.jpg", ""};
    v.tempAmt = 50000;
    v.interestRate = 1;
    v.period = 12;
    v.yearsUnit = "Months";
    v.tempIntAmt = 6000;
    v.chequeNo = "778";
    v.bankName = "ABC";
    v.chequeDate = QDate(2024, 4, 5);
    v.graceDays = 3;
    const CaseSaved saved = CaseSave::save(v);
    EXPECT_EQ(saved.voucherId, 1);  // the first voucher of the company

    const QVariantMap h = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {saved.voucherId});
    // The column names are a poor guide to what they hold: the relation is in Transport, the
    // guarantor's father's name in Station and the unit "Months" in Status. The account columns
    // ON9 to ON11 are filled even though only cash and card 1 pay something. TotalAmount is 50000
    // + 6000; the pending charges of 500 stand apart in Charges.
    const QVariantMap expected{
        {"TransactionType", "New Case"}, {"VchNo", 23.0}, {"PurchaseBillNo", "23"}, {"EntryDate", "2024-04-10"},
        {"TotalAmount", 56000.0}, {"AccountID", 1.0}, {"AccountName", "Cash"}, {"Transport", "Brother"},
        {"Station", "Shyam"}, {"PartyID", double(cwRavi)}, {"PartyName", "Ravi Kumar"},
        {"UserName", login().CurrentUserName}, {"LoanMasterID", 2.0}, {"LoanMasterName", "Monthly Loan"},
        {"FinanceAmt", 50000.0}, {"InterestAmt", 6000.0}, {"NoOfInstallments", 12.0}, {"FirstEMIAmt", 4666.67},
        {"RestEMIAmt", 4666.67}, {"StartOn", "2024-05-01"}, {"FromDate", "2024-05-01"}, {"ToDate", "2025-04-01"},
        {"Frequency", 1.0}, {"Fuel", 3.0}, {"FrequencyType", "Month"}, {"GuarantorName", "Hari"},
        {"GuarantorAddress", "MG Road"}, {"GuarantorPhone", "020-1234"}, {"Documents", "PAN\nAadhaar"},
        {"Status", "Months"}, {"Charges", 500.0}, {"BrokerID", double(cwAgent)}, {"BrokerName", "Mohan Agent"},
        {"InvoiceTypeName", "Pending"}, {"Surcharge", 2.0}, {"UnitName", "Day"}, {"ON1", 50000.0}, {"ON2", 1.0},
        {"ON3", 12.0}, {"ON4", 6000.0}, {"OT1", "MH12 AB 1234"}, {"OT2", ""}, {"OT30", "last"},
        {"ON18", double(cwBank)}, {"ON9", double(cwBank)}, {"ON10", double(cwWallet)}, {"ON11", double(cwBank)},
        {"ON14", 40000.0}, {"ON15", 10000.0}, {"ON16", 0.0}, {"ON7", 0.0}, {"ON8", 0.0}, {"ChequeNo", "778"},
        {"ChequeDate", "2024-04-05"}, {"BankName", "ABC"}, {"Attachment1", "/p/1.jpg"}, {"Attachment2", ""},
        {"Attachment3", "/p/3.jpg"}, {"Attachment4", ""}};
    // Only the columns listed above are compared, so a column newly written by the save is not
    // covered until it is added to the map. The trace names the column, and EXPECT lets one run
    // report every mismatch.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(h.value(it.key()), it.value());
    }
    EXPECT_EQ(h.value("UserID").toLongLong(), login().CurrentUserID);
}

// The agent list's prompt text counts as no agent and is not looked up as a name, whereas an
// unknown agent name is refused. The account names may be empty because the cash pays the whole
// amount. Unpicked accounts must stay NULL in the row and not become 0.
TEST_F(CaseSaveTest, NoAgentAndEmptyPayoutListsLeaveTheirColumnsUnwritten) {
    CaseValues v = goodCase();
    v.agent = "--Select Agent--";
    v.cardAccount1.clear();
    v.cardAccount2.clear();
    v.eWalletAccount.clear();
    v.bankAccount.clear();
    const qint64 id = CaseSave::save(v).voucherId;
    const QVariantMap h = firstRow(db(), "SELECT * FROM Voucher WHERE VoucherID = ?", {id});
    for (const char* c : {"BrokerID", "BrokerName", "ON18", "ON9", "ON10", "ON11"})
        EXPECT_TRUE(h.value(c).isNull()) << c;
    // The payout amounts are always written, 0 for an empty box.
    for (const char* c : {"ON15", "ON16", "ON7", "ON8"})
        EXPECT_EQ(h.value(c), QVariant(0.0)) << c;
}

// ---- the lines by charges type ----

TEST_F(CaseSaveTest, LinesByChargesTypeWithTheirNarrationsAndTotals) {
    // One expected ledger line. The amount is written without a sign, and dc says on which side it
    // stands; the loop derives the signed Amount1 from the two.
    struct Line {
        qint64 account;
        double amount;
        const char* dc;
        const char* om6;
        const char* ot5;
    };
    // The customer's own line carries the case number alone; the lines on the other accounts add
    // the customer's name.
    const char* named = "Case No. 23; Name : Ravi Kumar";
    // Charges and interest are kept as typed text, so that a row can tell an empty box from a
    // typed 0.
    struct Row {
        const char* type;
        const char* charges;
        const char* interest;
        QVector<Line> lines;  // the case's own lines, before the payout
    };
    // Debits equal credits once the cash payout of 50000 is added. "Pending": 56000 = 6000 +
    // 50000. "Paid" adds 500 on both sides, credited to account 63 and debited to account 1.
    // "Adjustment" puts the 500 on the customer: 56500 = 6000 + 500 + 50000. Lower-case "paid"
    // posts no charges, so the type is matched with its case. Charges of 0 give no line, but
    // interest of 0 still gives one on account 990.
    const QVector<Row> table = {
        {"Pending", "500", "6000", {{cwRavi, 56000, "D", "Case No. 23", "Cash"}, {990, 6000, "C", named, "Ravi Kumar"}}},
        {"Paid",
         "500",
         "6000",
         {{cwRavi, 56000, "D", "Case No. 23", "Cash"},
          {990, 6000, "C", named, "Ravi Kumar"},
          {63, 500, "C", named, "Ravi Kumar"},
          {1, 500, "D", named, "Ravi Kumar"}}},
        {"Adjustment",
         "500",
         "6000",
         {{cwRavi, 56500, "D", "Case No. 23", "Cash"},
          {990, 6000, "C", named, "Ravi Kumar"},
          {63, 500, "C", named, "Ravi Kumar"}}},
        {"paid", "500", "6000", {{cwRavi, 56000, "D", "Case No. 23", "Cash"}, {990, 6000, "C", named, "Ravi Kumar"}}},
        {"Paid", "0", "6000", {{cwRavi, 56000, "D", "Case No. 23", "Cash"}, {990, 6000, "C", named, "Ravi Kumar"}}},
        {"Adjustment", "", "0", {{cwRavi, 50000, "D", "Case No. 23", "Cash"}, {990, 0, "C", named, "Ravi Kumar"}}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(std::string(r.type) + " C=" + r.charges + " I=" + r.interest);
        CaseValues v = goodCase();
        v.chargesType = r.type;
        // The result is dereferenced at once, so each text in the table must be readable as an
        // amount, the empty one included.
        v.fileCharge = *Amount::fromTyped(QString::fromLatin1(r.charges));
        v.interest = *Amount::fromTyped(QString::fromLatin1(r.interest));
        // This has to come after the type, the charges and the interest are set, because they
        // decide the total. With "Adjustment" it is 56500, and a schedule still adding up to 56000
        // would be refused by the save.
        fitSchedule(v);
        const qint64 id = CaseSave::save(v).voucherId;
        const QVector<QVariantMap> lines = ledger(id);
        // The rows below are read by index, so the count is asserted first.
        ASSERT_EQ(lines.size(), r.lines.size() + 1);  // and the cash payout
        for (int i = 0; i < r.lines.size(); ++i) {
            SCOPED_TRACE(i);
            const Line& e = r.lines.at(i);
            const QVariantMap& l = lines.at(i);
            EXPECT_EQ(l.value("AccountID").toLongLong(), e.account);
            EXPECT_EQ(l.value("Amount").toDouble(), e.amount);
            EXPECT_EQ(l.value("DC").toString(), e.dc);
            // Amount1 repeats the amount with a sign, plus for a debit and minus for a credit: the
            // customer's 56000 stays 56000, and the interest of 6000 becomes -6000.
            EXPECT_EQ(l.value("Amount1").toDouble(), QString(e.dc) == "D" ? e.amount : -e.amount);
            EXPECT_EQ(l.value("OM6").toString(), e.om6);
            EXPECT_EQ(l.value("OT5").toString(), e.ot5);
            EXPECT_EQ(l.value("TranType").toString(), "New Case");
            EXPECT_EQ(l.value("EntryDate").toString(), "2024-04-10");
            // An empty SubType marks the case's own lines; the payout lines carry "Quick", and the
            // payout test below picks them out by it.
            EXPECT_TRUE(l.value("SubType").isNull());
            EXPECT_TRUE(l.value("ShortNarration").isNull());
            EXPECT_FALSE(l.value("AccountsGroupName").toString().isEmpty());
        }
        // The file charges are never in the total.
        EXPECT_EQ(scalar(db(), "SELECT TotalAmount FROM Voucher WHERE VoucherID = ?", {id}).toDouble(),
                  50000 + Val(r.interest));
        EXPECT_TRUE(balanced(id));
    }
}

// The customer's line comes first in the case's ledger and carries both levels of the customer's
// grouping: the account's own group 99 and the group above it, 16.
TEST_F(CaseSaveTest, CustomerLineTakesTheCustomersGroupColumns) {
    const qint64 id = CaseSave::save(goodCase()).voucherId;
    const QVariantMap l = ledger(id).first();
    EXPECT_EQ(l.value("AccountsGroupID").toInt(), 99);
    EXPECT_EQ(l.value("AccountsGroupName").toString(), "CUSTOMERS");
    EXPECT_EQ(l.value("UnderGroupID").toInt(), 16);
    EXPECT_EQ(l.value("UnderGroupName").toString(), "Sundry Debtors");
}

// ---- the payout lines ----

TEST_F(CaseSaveTest, PayoutLinesWithTheirNarrations) {
    // One expected payout line. An on5 without a value means that the column must be NULL, which
    // is a different expectation from the 0.0 of the cash line.
    struct Payout {
        qint64 account;
        double amount;
        QString narration;
        QVariant on5;
        QVariant chequeNo = {};  // the bank payout's line carries the case's cheque number, no other
    };
    const QString named = "Case No. 17; Name : Ravi Kumar";
    struct Row {
        const char* name;
        std::function<void(CaseValues&)> change;
        QVector<Payout> lines;
    };
    // The narration depends on the kind of payout. Cash and cards repeat the case text, while the
    // cheque and the eWallet start with their own details and add the bill number, the value and
    // the customer.
    const QVector<Row> table = {
        {"the cheque alone",
         [](CaseValues& v) {
             // Cash is emptied so that the cheque alone makes up the 50000. The narration joins
             // cheque number, bank and date, and the reference follows the date with no space
             // between them: "05-Apr-24" and "R9" become "05-Apr-24R9".
             v.cash = Amount();
             v.cheque = rupees(50000);
             v.chequeNo = "123456";
             v.bankName = "ABC";
             v.chequeDate = QDate(2024, 4, 5);
             v.bankRef = "R9";
         },
         {{cwBank, 50000, "123456 ABC 05-Apr-24R9 Bill No. = 17 Value: 50000, Ravi Kumar", QVariant(), "123456"}}},
        {"an eWallet without its reference",
         [](CaseValues& v) {
             // Without a reference the narration begins with the blank that would have followed
             // it. The value is written plain, 12500.5 and not 12500.50.
             v.finance = rupees(12500.5);
             v.cash = Amount();
             v.eWallet = rupees(12500.5);
         },
         {{cwWallet, 12500.5, " Bill No. = 17 Value: 12500.5, Ravi Kumar", QVariant()}}},
        {"cash and two cards on the same account; the card references appear nowhere",
         [](CaseValues& v) {
             // 30000 + 15000 + 5000 is the finance of 50000. Both cards pay from the same bank
             // account, yet they stay two lines in the order card 1, card 2; merging them would
             // lose the single amounts.
             v.cash = rupees(30000);
             v.card1 = rupees(15000);
             v.card2 = rupees(5000);
             v.cardRef1 = "CARDREF1";
             v.cardRef2 = "CARDREF2";
         },
         {{1, 30000, "Case No. 17; Name : Ravi Kumar", QVariant(0.0)},
          {cwBank, 15000, "Case No. 17; Name : Ravi Kumar", QVariant()},
          {cwBank, 5000, "Case No. 17; Name : Ravi Kumar", QVariant()}}},
        {"amounts of 0 give no line",
         [](CaseValues& v) {
             // A typed 0 and an empty box both leave no line, so the cash line of 50000 stands
             // alone.
             v.card1 = rupees(0);
             v.card2 = rupees(0);
             v.eWallet = Amount();
         },
         {{1, 50000, "Case No. 17; Name : Ravi Kumar", QVariant(0.0)}}},
    };
    for (const Row& r : table) {
        SCOPED_TRACE(r.name);
        CaseValues v = goodCase();
        v.caseNo = "17";
        // The second card's account is set before the row's own change, so a row can pay by card 2
        // by giving an amount only, and can still override the account.
        v.cardAccount2 = "State Bank";
        r.change(v);
        // A row may change the finance amount, so the schedule is fitted after it: with 12500.5
        // the instalments have to add up to 18500.5.
        fitSchedule(v);
        const qint64 id = CaseSave::save(v).voucherId;
        QVector<QVariantMap> lines;
        // The ledger also holds the customer, interest and charges lines; the SubType leaves just
        // the payouts, in their stored order.
        for (const QVariantMap& l : ledger(id))
            if (l.value("SubType").toString() == "Quick")
                lines << l;
        ASSERT_EQ(lines.size(), r.lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const QVariantMap& l = lines.at(i);
            EXPECT_EQ(l.value("AccountID").toLongLong(), r.lines.at(i).account);
            EXPECT_EQ(l.value("Amount").toDouble(), r.lines.at(i).amount);
            EXPECT_EQ(l.value("Amount1").toDouble(), -r.lines.at(i).amount);
            EXPECT_EQ(l.value("DC").toString(), "C");
            EXPECT_EQ(l.value("OM6").toString(), r.lines.at(i).narration);
            EXPECT_EQ(l.value("ShortNarration").toString(), r.lines.at(i).narration);
            EXPECT_EQ(l.value("OT5").toString(), "Ravi Kumar");
            // NULL read as a number also gives 0, so the cash line's stored 0 has to be told from
            // a missing value by isNull before the figure is compared.
            if (r.lines.at(i).on5.isValid()) {
                EXPECT_FALSE(l.value("ON5").isNull());
                EXPECT_EQ(l.value("ON5").toDouble(), r.lines.at(i).on5.toDouble());
            } else {
                EXPECT_TRUE(l.value("ON5").isNull());
            }
            if (r.lines.at(i).chequeNo.isValid())
                EXPECT_EQ(l.value("OT1").toString(), r.lines.at(i).chequeNo.toString());
            else
                EXPECT_TRUE(l.value("OT1").isNull());
            EXPECT_TRUE(l.value("UserID").isNull());
        }
        // The search covers the whole case and not just the payout lines, so a card reference that
        // slipped into any narration is found.
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND OM6 LIKE '%CARDREF%'", {id})
                      .toInt(),
                  0);
        EXPECT_TRUE(balanced(id));
    }
}

// ---- instalment rows ----

TEST_F(CaseSaveTest, OneNewRefRowPerInstalmentWithConsecutiveNewRefIDs) {
    // Another party's instalment already holds RefID 70.
    insertRow(db(), "Ref", {{"RefID", 70}, {"VoucherID", 900}, {"AccountID", cwSita}, {"Method", "New Ref"}});
    CaseValues v = goodCase();
    // The first due date lies before the entry date of 2024-04-10: such an instalment is stored as
    // it is and not refused.
    v.instalments[0].due = QDate(2024, 4, 5);
    v.instalments[0].chqNo = "CHQ-1";
    // An instalment of 0 still gets its row and its RefID. Its 4666.67 moves to the next one, 2 x
    // 4666.67 = 9333.34, so the sum stays at 56000.
    v.instalments[5].amount = rupees(0);
    v.instalments[6].amount = rupees(9333.34);  // the schedule still adds up to the case total
    const CaseSaved saved = CaseSave::save(v);
    QVector<qint64> expected;
    // New RefIDs continue after the highest one in the whole table, whichever party holds it:
    // after 70 the twelve instalments get 71 to 82.
    for (int i = 0; i < 12; ++i)
        expected << 71 + i;
    EXPECT_EQ(saved.refIds, expected);

    const QVector<QVariantMap> refs =
        rows(db(), "SELECT * FROM Ref WHERE VoucherID = ? ORDER BY RefNo", {saved.voucherId});
    ASSERT_EQ(refs.size(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& r = refs.at(i);
        EXPECT_EQ(r.value("RefID").toLongLong(), 71 + i);
        EXPECT_EQ(r.value("RefNo").toInt(), i + 1);
        EXPECT_EQ(r.value("VchNo").toDouble(), 23);
        EXPECT_EQ(r.value("TransactionType").toString(), "New Case");
        EXPECT_EQ(r.value("AccountID").toLongLong(), cwRavi);
        EXPECT_EQ(r.value("AccountName").toString(), "Ravi Kumar");
        EXPECT_EQ(r.value("Method").toString(), "New Ref");
        EXPECT_EQ(r.value("DC").toString(), "D");
        EXPECT_EQ(r.value("OT1").toString(), "23");
        EXPECT_EQ(r.value("EntryDate").toString(), "2024-04-10");
        EXPECT_EQ(r.value("AccountsGroupName").toString(), "CUSTOMERS");
        EXPECT_EQ(r.value("UnderGroupName").toString(), "Sundry Debtors");
        // ON6 is empty on an instalment's own row. A receipt set against the instalment keeps the
        // case's key there, as the delete test further down builds it.
        EXPECT_TRUE(r.value("ON6").isNull());
    }
    EXPECT_EQ(refs.at(0).value("DueDate").toString(), "2024-04-05");
    EXPECT_EQ(refs.at(0).value("OT4").toString(), "CHQ-1");
    EXPECT_EQ(refs.at(1).value("DueDate").toString(), "2024-06-01");
    EXPECT_EQ(refs.at(5).value("RefAmount").toDouble(), 0);
    // The last instalment takes up the rounding: 56000 - 11 x 4666.67 = 4666.63.
    EXPECT_EQ(refs.at(11).value("RefAmount").toDouble(), 4666.63);
}

// Receipts refer to instalments by RefID, so a save again must keep each RefID that belongs to the
// case. One taken from another case, one used twice and a missing one are each replaced by a new
// number, so no two instalments share one.
TEST_F(CaseSaveTest, AReSaveKeepsTheRefIDsOfTheStoredInstalments) {
    const CaseSaved first = CaseSave::save(goodCase());
    // Another case whose instalment RefIDs come after this case's.
    CaseValues other = goodCase();
    other.caseNo = "24";
    const CaseSaved second = CaseSave::save(other);

    // Reopened as the loader leaves it: the key and the stored RefIDs, then edited: one row of
    // another case's RefID and one new row added.
    CaseValues v = reopened(goodCase(), first);
    v.instalments[2].refId = second.refIds.at(0);
    v.instalments[4].refId = v.instalments[3].refId;  // the same RefID twice: the second row gets a new one
    // RefID 0 marks an instalment that has not been stored yet. Its amount is empty, so the
    // schedule's sum does not change.
    v.instalments.append(CaseInstalment{0, 13, Amount(), QDate(2025, 5, 1), ""});
    v.interest = rupees(6000);
    v.finance = rupees(50000);
    v.gName = "changed";
    const CaseSaved again = CaseSave::save(v);
    EXPECT_EQ(again.voucherId, first.voucherId);
    // Suppose the first case holds 1 to 12 and the second 13 to 24: next is 25. The new numbers
    // are given out in row order, so the third instalment gets 25, the fifth 26 and the added
    // thirteenth 27, while the others keep theirs.
    const qint64 next = second.refIds.last() + 1;
    QVector<qint64> expected = first.refIds;
    expected[2] = next;
    expected[4] = next + 1;
    expected << next + 2;
    EXPECT_EQ(again.refIds, expected);
    EXPECT_EQ(count("Voucher"), 2);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {first.voucherId}).toInt(), 13);
    EXPECT_EQ(scalar(db(), "SELECT GuarantorName FROM Voucher WHERE VoucherID = ?", {first.voucherId}).toString(),
              "changed");
    // The other case is untouched.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {second.voucherId}).toInt(), 12);
    EXPECT_TRUE(balanced(first.voucherId));
}

// RefIDs left in the grid from an earlier case count only for an update. A new case must number
// all its instalments afresh, or receipts against the first case would point at the second one as
// well.
TEST_F(CaseSaveTest, ANewCaseNeverTakesTheRefIDsLeftInItsGrid) {
    const CaseSaved first = CaseSave::save(goodCase());
    CaseValues v = goodCase();
    for (int i = 0; i < v.instalments.size(); ++i)
        v.instalments[i].refId = first.refIds.at(i);
    const CaseSaved second = CaseSave::save(v);
    EXPECT_EQ(second.refIds.first(), first.refIds.last() + 1);
    // The query returns the size of the largest group of rows sharing a RefID; 1 means that none
    // is shared.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref GROUP BY RefID ORDER BY COUNT(*) DESC LIMIT 1").toInt(), 1);
}

// ---- attachments ----

TEST_F(CaseSaveTest, TitledAttachmentRowsOnlyAtTheirGridPositions) {
    // The title decides whether a row is stored. Position 1 has a file but no title and is
    // dropped; position 2 has a title but no file and is kept. ON1 holds the grid position as it
    // was, 0 and 2, and is not renumbered to close the gap.
    CaseValues v = goodCase();
    v.attachments = {{0, "Agreement", "/docs/agreement.pdf"}, {1, "", "/docs/untitled.pdf"}, {2, "Photo ID", ""},
                     {3, "", ""}};
    const qint64 id = CaseSave::save(v).voucherId;
    const QVector<QVariantMap> att = rows(db(), "SELECT * FROM Barcode WHERE ItemId = ? ORDER BY ON1", {id});
    ASSERT_EQ(att.size(), 2);
    EXPECT_EQ(att.at(0).value("OT1").toString(), "Agreement");
    EXPECT_EQ(att.at(0).value("ON1").toInt(), 0);
    EXPECT_EQ(att.at(0).value("OM1").toString(), "/docs/agreement.pdf");
    // Cases and accounts share the Barcode table and both use ItemId. ON5 tells them apart: 0 for
    // a case, 1 for an account.
    EXPECT_EQ(att.at(0).value("ON5").toInt(), 0);
    EXPECT_EQ(att.at(1).value("OT1").toString(), "Photo ID");
    EXPECT_EQ(att.at(1).value("ON1").toInt(), 2);
    EXPECT_EQ(att.at(1).value("OM1").toString(), "");
}

// A case key and an account key can be the same number, so replacing by ItemId alone would also
// remove that account's attachments. The replacement has to look at ON5 as well.
TEST_F(CaseSaveTest, AnUpdateReplacesOnlyTheCasesOwnAttachmentRows) {
    CaseValues v = goodCase();
    v.attachments = {{0, "Old", "/old.pdf"}};
    const CaseSaved first = CaseSave::save(v);
    // An account whose AccountID equals the case's key, with its own attachment.
    insertRow(db(), "Barcode", {{"ItemId", first.voucherId}, {"OT1", "Account file"}, {"ON1", 0}, {"ON5", 1}});
    CaseValues u = reopened(goodCase(), first);
    u.attachments = {{0, "New", "/new.pdf"}, {1, "Second", "/second.pdf"}};
    CaseSave::save(u);
    // Sorting by ON5 first puts the case's own rows (0) before the account's row (1), which makes
    // the order of the titles predictable. "Old" must be gone.
    const QStringList titles = [&] {
        QStringList t;
        for (const QVariantMap& r :
             rows(db(), "SELECT OT1 FROM Barcode WHERE ItemId = ? ORDER BY ON5, ON1", {first.voucherId}))
            t << r.value("OT1").toString();
        return t;
    }();
    EXPECT_EQ(titles, QStringList({"New", "Second", "Account file"}));
}

// ---- names and failures ----

TEST_F(CaseSaveTest, NamesAreSettledBeforeAnythingIsWrittenOrRemoved) {
    // A stored case is needed first, so that the update half of each row has something it could
    // damage; the counts below are measured against it.
    const CaseSaved stored = CaseSave::save(goodCase());
    const int ledgerRows = count("Ledger");
    struct Row {
        const char* name;
        std::function<void(CaseValues&)> change;
        QString text;
    };
    // A customer is given as id and name. When an id is given, the two must agree, which the first
    // row breaks; with id 0 the name alone is looked up. Each text names the box it concerns, so
    // the user knows where to pick again.
    const Row table[] = {
        {"customer id of another account",
         [](CaseValues& v) { v.customer = {cwSita, "Ravi Kumar"}; },
         "Customer Name: \"Ravi Kumar\" is not the account picked; pick it again from the list."},
        {"customer not an account", [](CaseValues& v) { v.customer = {0, "Nobody"}; },
         "Customer Name: \"Nobody\" is not an account."},
        {"paying account not an account", [](CaseValues& v) { v.paying = {0, "Locker"}; },
         "Paying Account: \"Locker\" is not an account."},
        {"loan type gone", [](CaseValues& v) { v.loanType = "Bike Loan"; },
         "Loan Type: \"Bike Loan\" is not a loan type."},
        {"agent not an account", [](CaseValues& v) { v.agent = "Ghost Agent"; },
         "Agent Name: \"Ghost Agent\" is not an account."},
        {"payout list naming no account", [](CaseValues& v) { v.eWalletAccount = "Gone Wallet"; },
         "eWallet Account: \"Gone Wallet\" is not an account."},
    };
    for (const Row& r : table) {
        // The update matters most here: it replaces stored rows, so a name found missing halfway
        // would cost the old case its lines.
        for (bool update : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (update ? " (update)" : " (new)"));
            CaseValues v = update ? reopened(goodCase(), stored) : goodCase();
            r.change(v);
            try {
                // Returning without an exception is the failure, recorded without leaving the test
                // so that the counts below still run. An exception of another type is not caught
                // here and fails the test.
                CaseSave::save(v);
                ADD_FAILURE() << "saved";
            } catch (const PostingRefused& e) {
                EXPECT_EQ(e.message(), r.text);
            }
            EXPECT_EQ(count("Voucher"), 1);
            EXPECT_EQ(count("Ledger"), ledgerRows);
            EXPECT_EQ(count("Ref"), 12);
        }
    }
}

// Account 63 takes the file charges and is looked up only when they are posted. Its absence must
// stop a "Paid" case before its voucher row is stored, and must not stop a "Pending" one.
TEST_F(CaseSaveTest, MissingFixedAccountRefusesTheCase) {
    exec(db(), "DELETE FROM Account WHERE AccountID = 63");
    CaseValues v = goodCase();
    v.chargesType = "Paid";
    try {
        CaseSave::save(v);
        ADD_FAILURE() << "saved";
    } catch (const PostingRefused& e) {
        EXPECT_EQ(e.message(), "The file charges account (63) does not exist: the case cannot be posted.");
    }
    EXPECT_EQ(count("Voucher"), 0);
    // "Pending" does not post the charges and needs no account 63.
    v.chargesType = "Pending";
    EXPECT_NO_THROW(CaseSave::save(v));
}

TEST_F(CaseSaveTest, AFailureAtTheLastRowWritesNothingAndKeepsTheStoredCase) {
    CaseValues v = goodCase();
    // The attachment is essential: without one nothing is inserted into Barcode, and the trigger
    // below would not fire.
    v.attachments = {{0, "Agreement", "/a.pdf"}};
    const CaseSaved stored = CaseSave::save(v);
    const QVector<QVariantMap> before = rows(db(), "SELECT * FROM Ledger ORDER BY rowid");
    // The attachment rows are the last written: make them fail.
    exec(db(), "CREATE TRIGGER csFail BEFORE INSERT ON Barcode BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // By the time the attachment fails, the voucher, ledger and instalment rows of the second case
    // have been inserted. The counts of 1 and 12 hold only if all of it is one transaction that is
    // rolled back.
    EXPECT_THROW(CaseSave::save(v), DbError);
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("Ref"), 12);

    CaseValues u = reopened(v, stored);
    // The amounts change so that a partly kept update would show. Cash and schedule follow the new
    // finance amount, otherwise the case would be refused before it reached the failing insert.
    u.finance = rupees(60000);
    u.cash = rupees(60000);
    fitSchedule(u);
    EXPECT_THROW(CaseSave::save(u), DbError);
    // The whole rows are compared in rowid order, which catches a changed line as well as a
    // missing or added one.
    EXPECT_EQ(rows(db(), "SELECT * FROM Ledger ORDER BY rowid"), before);
    EXPECT_EQ(count("Ref"), 12);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Barcode WHERE ItemId = ?", {stored.voucherId}).toInt(), 1);
    EXPECT_EQ(scalar(db(), "SELECT FinanceAmt FROM Voucher WHERE VoucherID = ?", {stored.voucherId}).toDouble(),
              50000);
}

TEST_F(CaseSaveTest, AnUpdateOfAKeyThatIsNoStoredCaseIsRefused) {
    // A quick voucher under key 5: a stale key must not replace it.
    insertRow(db(), "Voucher", {{"VoucherID", 5}, {"TransactionType", "Quick Receipt"}});
    // Key 5 exists but belongs to a voucher of another type, and key 6 does not exist at all. Both
    // count as stale and get the same text.
    for (const char* key : {"5", "6"}) {
        SCOPED_TRACE(key);
        CaseValues v = goodCase();
        v.update = true;
        v.voucherId = QString::fromLatin1(key).toLongLong();
        // The stamp is taken from the key itself just before the save, so an outdated stamp is not
        // what refuses key 5: the voucher not being a case is.
        v.loaded = VoucherPosting::stampOf(QString::fromLatin1(key).toLongLong());  // what a loader would find
        try {
            CaseSave::save(v);
            ADD_FAILURE() << "saved";
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), VoucherPosting::staleText());
        }
    }
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("Ledger"), 0);
}

// ---- the delete ----

TEST_F(CaseSaveTest, DeleteRemovesTheCaseAndWritesItsAuditRow) {
    CaseValues v = goodCase();
    v.attachments = {{0, "Agreement", "/a.pdf"}};
    const CaseSaved stored = CaseSave::save(v);
    // The second case has the same case number, 23, so its surviving instalments show that the
    // delete goes by the key and not by the number.
    const CaseSaved other = CaseSave::save(goodCase());
    insertRow(db(), "Barcode", {{"ItemId", stored.voucherId}, {"OT1", "Account file"}, {"ON5", 1}});

    // The name and figures differ from the stored case on purpose: the customer is "Party A" and
    // the finance 500 instead of 50000. The audit row below can then be seen to repeat the values
    // handed over, not ones read back from the voucher.
    CaseDeleteValues d;
    d.voucherId = stored.voucherId;
    d.loaded = VoucherPosting::stampOf(stored.voucherId);
    d.vchNo = 23;
    d.entryDate = QDate(2024, 4, 10);
    d.customerName = "Party A";
    d.finance = rupees(500);
    d.interest = rupees(60);
    d.installments = 12;
    d.firstEmi = rupees(47);
    d.gridRefIds = stored.refIds;
    CaseSave::remove(d);

    for (const char* t : {"Voucher", "Ledger", "Ref"})
        EXPECT_EQ(scalar(db(), QString("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?").arg(t), {stored.voucherId})
                      .toInt(),
                  0)
            << t;
    // One row is left under this ItemId: the account's, marked by ON5 = 1. The case's own
    // attachment has gone with the case.
    EXPECT_EQ(rows(db(), "SELECT OT1 FROM Barcode WHERE ItemId = ?", {stored.voucherId}).size(), 1);
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE VoucherID = ?", {other.voucherId}).toInt(), 12);

    const QVector<QVariantMap> audit = rows(db(), "SELECT * FROM TimeLine");
    ASSERT_EQ(audit.size(), 1);
    const QVariantMap& a = audit.first();
    EXPECT_EQ(a.value("VoucherID").toLongLong(), stored.voucherId);
    EXPECT_EQ(a.value("EntryDate").toString(), "2024-04-10");
    // The time of the run cannot be known beforehand, so only its form is tested: a 12-hour clock
    // with AM or PM.
    EXPECT_TRUE(QTime::fromString(a.value("EntryTime").toString(), "hh:mm:ss AP").isValid());
    EXPECT_EQ(a.value("UserID").toString(), QString::number(login().CurrentUserID));
    EXPECT_EQ(a.value("UserName").toString(), login().CurrentUserName);
    EXPECT_EQ(a.value("LoginNo").toLongLong(), login().CurrentLoginNo);
    EXPECT_EQ(a.value("TransactionType").toString(), "New Case");
    EXPECT_EQ(a.value("ActionTaken").toString(), "Delete");
    EXPECT_EQ(a.value("Description").toString(),
              "Party A, Finance Amt = 500, Interest =60 No. Of Installment=12, First EMI=47");
    // The audit total is the finance amount alone, 500, and does not include the interest of 60.
    EXPECT_EQ(a.value("TotalAmount").toDouble(), 500);
    EXPECT_EQ(a.value("OT1").toString(), GetPCName());
    EXPECT_EQ(a.value("OT2").toString(), "23");
}

// The description is built from the values alone, so no case is stored for it. Figures lose
// trailing zeros, 12.50 becoming 12.5, and an instalment count of 0 is still written out.
TEST_F(CaseSaveTest, DeleteDescriptionWritesTheFiguresPlain) {
    CaseDeleteValues d;
    d.customerName = "Ravi Kumar";
    d.finance = rupees(1000);
    d.interest = rupees(12.50);
    d.installments = 0;
    d.firstEmi = rupees(90.5);
    EXPECT_EQ(CaseSave::deleteDescription(d),
              "Ravi Kumar, Finance Amt = 1000, Interest =12.5 No. Of Installment=0, First EMI=90.5");
}

TEST_F(CaseSaveTest, DeleteIsRefusedWhileAReceiptIsSetAgainstAnyInstalment) {
    const CaseSaved stored = CaseSave::save(goodCase());
    // A receipt set off against the 7th instalment.
    insertRow(db(), "Ref", {{"RefID", stored.refIds.at(6)}, {"VoucherID", 500}, {"Method", "Adjustment"},
                            {"ON6", stored.voucherId}});
    // Taken after the receipt's row is in place. That row has no ledger line of its own, so this
    // is the stored case's count.
    const int ledgerRows = count("Ledger");
    // By the grid's RefIDs, and by the stored instalments when the grid has lost them.
    for (const QVector<qint64>& grid : {stored.refIds, QVector<qint64>{}}) {
        // The grid's RefIDs alone are not enough to rely on: with an empty list, the case's stored
        // instalments must lead to the same receipt.
        EXPECT_TRUE(CaseSave::hasReceipts(stored.voucherId, grid));
        CaseDeleteValues d;
        d.voucherId = stored.voucherId;
        d.loaded = VoucherPosting::stampOf(stored.voucherId);
        d.gridRefIds = grid;
        try {
            CaseSave::remove(d);
            ADD_FAILURE() << "deleted";
        } catch (const PostingRefused& e) {
            EXPECT_EQ(e.message(), "This Master has been use in Transaction Can't be Deleted");
        }
        EXPECT_EQ(count("Voucher"), 1);
        EXPECT_EQ(count("Ledger"), ledgerRows);
        // Twelve instalments and the receipt's own row, which carries the RefID of the 7th.
        EXPECT_EQ(count("Ref"), 13);
        EXPECT_EQ(count("TimeLine"), 0);
    }
    // A case not yet saved has key 0 and rows with RefID 0. Those zeros mean "none" and must not
    // be taken for a receipt.
    EXPECT_FALSE(CaseSave::hasReceipts(0, {0, 0}));
}

TEST_F(CaseSaveTest, DeleteOfAKeyThatIsNoStoredCaseRemovesNothing) {
    insertRow(db(), "Voucher", {{"VoucherID", 8}, {"TransactionType", "Quick Receipt"}});
    insertRow(db(), "Ledger", {{"VoucherID", 8}, {"AccountID", 1}, {"Amount", 10}, {"DC", "D"}});
    // Key 0 is a case not saved yet, 8 belongs to a quick receipt and 9 to nothing. The ledger
    // line under key 8 is there to show that the other voucher's lines survive as well.
    for (qint64 key : {0, 8, 9}) {
        SCOPED_TRACE(key);
        CaseDeleteValues d;
        d.voucherId = key;
        EXPECT_THROW(CaseSave::remove(d), PostingRefused);
    }
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("Ledger"), 1);
    EXPECT_EQ(count("TimeLine"), 0);
}

// The delete and its audit row stand or fall together. If the audit row cannot be written, the
// case with its lines and instalments must still be there, or it would vanish without a trace in
// TimeLine.
TEST_F(CaseSaveTest, AFailingAuditRowTakesTheDeleteBack) {
    const CaseSaved stored = CaseSave::save(goodCase());
    exec(db(), "CREATE TRIGGER csAuditFail BEFORE INSERT ON TimeLine BEGIN SELECT RAISE(ABORT, 'locked'); END");
    CaseDeleteValues d;
    d.voucherId = stored.voucherId;
    d.loaded = VoucherPosting::stampOf(stored.voucherId);
    d.gridRefIds = stored.refIds;
    EXPECT_THROW(CaseSave::remove(d), DbError);
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_EQ(count("Ref"), 12);
    EXPECT_GT(count("Ledger"), 0);
}

// ---- the bank's clearing over a save again ----

// Case 23's payout line of State Bank of an amount, given the clearing date as the reconciliation
// gives it.
void csClearPayout(qint64 id, double amount, const QDate& on) {
    // The line is found by its amount, so within one case that amount has to be unique among the
    // bank's lines: 15000 beside 35000 works, two equal payouts would both get the date. If no
    // line matches, nothing is stored, and the caller's later checks have to show it.
    for (const BankRecoLine& l : bankLinesOf(id, cwBank))
        if (l.amount == rupees(amount))
            storeClearingDate(l, QDate(), on);
}

// Case 23 paid out 10,000 in cash and 40,000 from State Bank by transfer or by card, the bank's
// line cleared on 12-04-2024; Ravi Kumar renamed "Ravi Kumar Pune" and the case saved again as it
// was: his name in the payout's text is no cheque, so nothing is asked and the date stays. By hand,
// State Bank in April: nothing waits.
TEST_F(CaseSaveTest, APayoutClearedKeepsItsDateOverTheCustomersRename) {
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "by card" : "by transfer");
        // The second run needs an empty start and the old name back. The first run leaves the
        // account as "Ravi Kumar Pune", and a good case naming "Ravi Kumar" would then be refused.
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Ref");
        exec(db(), "DELETE FROM Voucher");
        renameAccount(cwRavi, "Ravi Kumar");
        CaseValues v = goodCase();
        v.cash = rupees(10000);
        (card ? v.card1 : v.cheque) = rupees(40000);
        const CaseSaved saved = CaseSave::save(v);
        csClearPayout(saved.voucherId, 40000, QDate(2024, 4, 12));
        renameAccount(cwRavi, "Ravi Kumar Pune");
        CaseValues again = reopened(v, saved);
        // With id 0 the customer is found by name, so the account's present name has to be given;
        // the old one no longer names an account.
        again.customer = {0, "Ravi Kumar Pune"};
        msg->clear();
        // The save runs inside answeringClearing, which is where a question about a cleared line
        // would come up. The empty message list below therefore means that the save matched the
        // old and new bank lines without help.
        VoucherPosting::answeringClearing([&again] { return CaseSave::save(again); });
        EXPECT_EQ(msg->texts(), QStringList{});
        EXPECT_EQ(clearedOn(saved.voucherId, cwBank), "2024-04-12");
        EXPECT_EQ(bankRecoSums(cwBank, QDate(2024, 4, 1), QDate(2024, 4, 30)).waitingIssued.format00(), "0.00");
    }
}

// Case 23 paid out 15,000 by card on State Bank (cleared 11-04-2024) and 35,000 by State Bank cheque
// 123456, then saved again as 50,000 by cheque 123456 with no card: the card line named no cheque,
// the case's cheque number is its cheque line's alone. The card's date goes with the card line
// (the save tells so, and asks nothing), and the cheque, never presented, waits. By hand, State Bank
// in April: 50,000 waits.
TEST_F(CaseSaveTest, ACardPayoutTakesNoChequeNumberOfTheCase) {
    CaseValues v = goodCase();
    v.cash = Amount();
    v.card1 = rupees(15000);
    v.cheque = rupees(35000);
    v.chequeNo = "123456";
    const CaseSaved saved = CaseSave::save(v);
    // A missing cheque number is read as "-", so the card's line can be compared as text. It shows
    // that the number 123456 stands on the cheque's line alone, although both lines are on the
    // same bank account.
    EXPECT_EQ(rows(db(), "SELECT Amount, IFNULL(OT1, '-') AS OT1 FROM Ledger WHERE VoucherID = ? AND AccountID = ? "
                         "ORDER BY Amount",
                   {saved.voucherId, cwBank}),
              (QVector<QVariantMap>{{{"Amount", 15000.0}, {"OT1", "-"}}, {{"Amount", 35000.0}, {"OT1", "123456"}}}));
    csClearPayout(saved.voucherId, 15000, QDate(2024, 4, 11));
    CaseValues again = reopened(v, saved);
    // The card's 15000 moves to the cheque, 15000 + 35000 = 50000, so the payouts still equal the
    // finance amount and the save gets as far as the clearing.
    again.card1 = Amount();
    again.cheque = rupees(50000);
    msg->clear();
    VoucherPosting::answeringClearing([&again] { return CaseSave::save(again); });
    // Exactly one message with nothing but an OK button: the user is told that the cleared date is
    // lost and is not asked to choose. The count is asserted because the first record is read
    // next.
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(msg->texts()[0].contains("State Bank, 15000.00 withdrawn")) << msg->texts()[0].toStdString();
    EXPECT_TRUE(msg->texts()[0].contains("takes it out of the entry"));
    EXPECT_EQ(clearedOn(saved.voucherId, cwBank), "none");
    const BankRecoTotals april = bankRecoSums(cwBank, QDate(2024, 4, 1), QDate(2024, 4, 30));
    // The whole new cheque of 50000 is still to be presented. Had the card's date passed to it,
    // the amount waiting would be lower and the reconciliation would count money as paid that the
    // bank has not paid out.
    EXPECT_EQ(april.waitingIssued.format00(), "50000.00");
}

}  // namespace
}  // namespace hv::test
