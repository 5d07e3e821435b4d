// The posting of bank entries: the lines of every kind, the narration the books show, the checks
// in their order, replaces and deletes of a loaded entry, and the reading back of stored entries.
#include "bank/BankEntry.h"
#include "bank/BankFixture.h"
#include "bank/BankEntryRegister.h"
#include "masters/BalanceLabel.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// The tests share the fixture's helpers: entry() builds an input that saves as it stands, a test
// changes the fields it cares about, and the results are read back from the Voucher and Ledger
// tables instead of from the input.
class BankPostingTest : public BankFixture {};

// Line order depends on the kind: drafts and transfers put the party's debit first, then the bank,
// then the charges, while the other kinds start with the bank line.
TEST_F(BankPostingTest, EveryKindPostsBalancedLinesInItsOrder) {
    struct Case {
        const char* kind;
        double amount, expenses;
        QStringList lines;
    };
    // Each expected line reads account, side, amount. 3001 is the bank, 3010 the party, 1 the
    // other side of the two cash kinds and 7 the charges account. With expenses the bank is
    // credited for both parts: 10000 + 50 gives C 10050.00 against D 10000.00 and D 50.00.
    const Case cases[] = {
        {"Cheque Issued", 5000, 0, {"3001 C 5000.00", "3010 D 5000.00"}},
        {"Cheque / Draft / RTGS Received", 700, 0, {"3001 D 700.00", "3010 C 700.00"}},
        {"Deposit Cash Into Bank", 900, 0, {"3001 D 900.00", "1 C 900.00"}},
        {"Withdraw Cash From Bank", 400, 0, {"3001 C 400.00", "1 D 400.00"}},
        {"Bank Expenses", 35.5, 0, {"3001 C 35.50", "3010 D 35.50"}},
        {"Draft Issued", 10000, 50, {"3010 D 10000.00", "3001 C 10050.00", "7 D 50.00"}},
        {"Online Transfer", 2500, 10.25, {"3010 D 2500.00", "3001 C 2510.25", "7 D 10.25"}},
        {"Online Transfer", 2500, 0, {"3010 D 2500.00", "3001 C 2500.00"}},
        // Expenses typed under a kind without them reach no line and are not kept.
        {"Cheque Issued", 1000, 75, {"3001 C 1000.00", "3010 D 1000.00"}},
    };
    for (const Case& c : cases) {
        // The entries stay in the books from one case to the next, so the check after the loop
        // covers all of them together.
        const qint64 id = BankPosting::save(entry(c.kind, c.amount, c.expenses));
        EXPECT_EQ(linesOf(id), c.lines) << c.kind;
        EXPECT_TRUE(imbalanceOf(id).isZero()) << c.kind;
        const QVariantMap v = voucherRow(id);
        const Amount expenses = Amount::fromStored(v.value("BillSundryAmount"));
        // The head must agree with itself as well as with the lines: for the transfer with
        // charges, 2500 + 10.25 = 2510.25.
        EXPECT_EQ(Amount::fromStored(v.value("TotalAmount")), Amount::fromStored(v.value("BasicAmount")) + expenses)
            << c.kind;
        // The last case types 75 under a kind that has no expenses, so the stored figure has to be
        // zero and the total stays 1000.
        if (!bankKindByText(c.kind)->expenses) {
            EXPECT_TRUE(expenses.isZero()) << c.kind;
        }
        EXPECT_EQ(v.value("VchNo").toDouble(), 0.0) << c.kind;
        // The head names the bank as its account whatever the kind, even where the first ledger
        // line belongs to the party.
        EXPECT_EQ(v.value("AccountID").toLongLong(), kBkState) << c.kind;
    }
    EXPECT_TRUE(bookImbalance().isZero());
}

TEST_F(BankPostingTest, ChequeIssuedStoresItsHeadAndLineColumns) {
    BankEntryInput e = entry("Cheque Issued", 5000);
    e.chequeNo = "123456";
    e.chequeDateText = "12-04-2024";
    e.chequeDate = QDate(2024, 4, 12);
    e.narration = "Rent";
    const qint64 id = BankPosting::save(e);
    const QVariantMap v = voucherRow(id);
    // The voucher keeps a short form of the kind, not the text shown for choosing it; the loader
    // and the day list work with this short form.
    EXPECT_EQ(v.value("TransactionType").toString(), "Chq Issd");
    EXPECT_EQ(v.value("PartyID").toLongLong(), kBkRavi);
    EXPECT_EQ(v.value("PartyName").toString(), "Ravi Kumar");
    EXPECT_EQ(v.value("AccountName").toString(), "State Bank");
    EXPECT_EQ(v.value("ChequeNo").toString(), "123456");
    // The cheque date is kept twice: as the text typed, and in OD1 as a year-first date.
    EXPECT_EQ(v.value("ChequeDate").toString(), "12-04-2024");
    EXPECT_EQ(v.value("OD1").toString(), "2024-04-12");
    EXPECT_EQ(v.value("LongNarration").toString(), "Rent");
    EXPECT_EQ(v.value("UserName").toString(), "ADMIN");
    // Ordering by rowid returns the lines as they were inserted, so index 0 is the bank line and
    // index 1 the party line.
    const auto l = rows(db(),
                        "SELECT AccountID, Amount1, OT5, OM6, OT1, OT2, ShortNarration, AccountsGroupID, ON5 "
                        "FROM Ledger WHERE VoucherID = ? ORDER BY rowid",
                        {id});
    ASSERT_EQ(l.size(), 2);
    // A credit is stored as a negative amount, so C 5000.00 reads back as -5000.
    EXPECT_EQ(l[0].value("Amount1").toDouble(), -5000.0);
    // Each line names the account on the opposite side: the bank line carries the party's name and
    // the party line the bank's.
    EXPECT_EQ(l[0].value("OT5").toString(), "Ravi Kumar");
    EXPECT_EQ(l[1].value("OT5").toString(), "State Bank");
    EXPECT_EQ(l[0].value("AccountsGroupID").toLongLong(), 12);
    EXPECT_EQ(l[1].value("AccountsGroupID").toLongLong(), 99);
    for (const QVariantMap& r : l) {
        // OM6 holds the composed narration with the cheque number in front, while ShortNarration
        // keeps only what was typed.
        EXPECT_EQ(r.value("OM6").toString(), "Chq No. 123456,Rent");
        EXPECT_EQ(r.value("OT1").toString(), "123456");
        EXPECT_EQ(r.value("OT2").toString(), "12-04-2024");
        EXPECT_EQ(r.value("ShortNarration").toString(), "Rent");
        // The column has to be null; comparing it as a number would let a stored 0 pass as well.
        EXPECT_TRUE(r.value("ON5").isNull());
    }
}

TEST_F(BankPostingTest, WithoutAChequeDateNoDateIsStored) {
    const qint64 id = BankPosting::save(entry("Cheque Issued", 100));
    const QVariantMap v = voucherRow(id);
    // OD1 must be null, not an empty text. The ChequeDate check below is looser, as a null column
    // also converts to an empty string.
    EXPECT_TRUE(v.value("OD1").isNull());
    EXPECT_EQ(v.value("ChequeDate").toString(), "");
}

TEST_F(BankPostingTest, TheBooksNarrationByKind) {
    struct Case {
        const char* stored;
        const char* cheque;
        const char* narration;
        const char* om6;
    };
    // Cheques issued and received get a "Chq No. " prefix, with a comma only when a narration
    // follows and no prefix when the number is blank. Deposits ignore the number. Withdrawals put
    // a space between number and narration even if the number is blank, hence " Fees". Bank
    // expenses and transfers join the two with nothing between.
    const Case cases[] = {
        {"Chq Issd", "777001", "Fees", "Chq No. 777001,Fees"}, {"Chq Recd", "777001", "Fees", "Chq No. 777001,Fees"},
        {"Chq Issd", "777001", "", "Chq No. 777001"},          {"Chq Recd", "", "Fees", "Fees"},
        {"Deposit", "777001", "Fees", "Fees"},                 {"Withdrawl", "777001", "Fees", "777001 Fees"},
        {"Withdrawl", "", "Fees", " Fees"},                    {"Bank Exp.", "777001", "Fees", "777001Fees"},
        {"Online Trf", "777001", "Fees", "777001Fees"},        {"DD Issd", "", "Fees", "Fees"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BankPosting::lineNarration(c.stored, c.cheque, c.narration), QString(c.om6))
            << c.stored << " " << c.cheque << " " << c.narration;
}

TEST_F(BankPostingTest, ChecksComeInTheirOrderAndWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(BankEntryInput&)> change;
        QString text;
    };
    // The first two cases fix the order, as they break several rules at once: a zero amount is
    // reported before missing names, and a missing party before a missing bank. The remaining
    // cases break one rule each. The amount past the bound is 100000000000 paise, or
    // 1000000000.00. An empty expected text means any refusal will do.
    const Case cases[] = {
        {"zero amount, no names", [](BankEntryInput& e) { e.amount = {}; e.party = {}; e.bank = {}; },
         "Enter Amount First"},
        {"no names", [](BankEntryInput& e) { e.party = {}; e.bank = {}; }, "Fill Up Party Name"},
        {"no bank", [](BankEntryInput& e) { e.bank = {}; }, "Select Bank Name"},
        {"kind outside the seven", [](BankEntryInput& e) { e.kindText = "Cheque"; }, BankPosting::unknownKindText()},
        {"negative amount", [](BankEntryInput& e) { e.amount = Amount::fromStored(-10); },
         BankPosting::negativeAmountText()},
        {"negative expenses", [](BankEntryInput& e) { e.kindText = "Draft Issued"; e.expenses = Amount::fromStored(-5); },
         BankPosting::negativeExpensesText()},
        {"amount past the bound", [](BankEntryInput& e) { e.amount = Amount::fromPaise(100000000000LL); },
         amountBoundText()},
        {"party named but not an account", [](BankEntryInput& e) { e.party = AccountPick{0, "Nobody"}; }, QString()},
        {"bank id of another account", [](BankEntryInput& e) { e.bank = AccountPick{kBkHdfc, "State Bank"}; },
         QString()},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh entry that would save, so the refusal can only come from
        // its own change.
        BankEntryInput e = entry("Cheque Issued", 100);
        c.change(e);
        try {
            BankPosting::save(e);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test at the first one.
            ADD_FAILURE() << c.name << ": saved";
        } catch (const PostingRefused& r) {
            if (!c.text.isEmpty()) {
                EXPECT_EQ(r.message(), c.text) << c.name;
            }
        }
        // A refused save must leave neither a head nor lines behind. As no case may write, the
        // counts stay at zero through the whole loop.
        EXPECT_EQ(count("Voucher"), 0) << c.name;
        EXPECT_EQ(count("Ledger"), 0) << c.name;
    }
}

TEST_F(BankPostingTest, NegativeExpensesOfAKindWithoutThemAreDroppedNotRefused) {
    // Expenses are no part of a deposit: whatever the hidden box held is not posted or kept.
    const qint64 id = BankPosting::save(entry("Deposit Cash Into Bank", 100, -20));
    EXPECT_TRUE(imbalanceOf(id).isZero());
    EXPECT_TRUE(Amount::fromStored(voucherRow(id).value("BillSundryAmount")).isZero());
}

TEST_F(BankPostingTest, ExpensesWithoutTheChargesAccountAreRefused) {
    // Account 7 takes the debit for expenses. Without it the 5.00 has no line to go to, so the
    // save must be refused before anything is written.
    exec(db(), "DELETE FROM Account WHERE AccountID = 7");
    try {
        BankPosting::save(entry("Draft Issued", 100, 5));
        FAIL() << "saved";
    } catch (const PostingRefused& r) {
        EXPECT_EQ(r.message(), BankPosting::noChargesAccountText());
    }
    EXPECT_EQ(count("Voucher"), 0);
    // Without expenses the account is not needed.
    EXPECT_NO_THROW(BankPosting::save(entry("Draft Issued", 100, 0)));
}

TEST_F(BankPostingTest, ReplaceKeepsTheKeyAndRewritesEveryLine) {
    const qint64 id = BankPosting::save(entry("Draft Issued", 10000, 50));
    const std::optional<BankStored> stored = loadBankEntry(id);
    ASSERT_TRUE(stored);
    BankEntryInput e = entry("Cheque Issued", 3000);
    // The voucher id together with the stamp from loading makes this save a replace instead of a
    // new entry.
    e.voucherId = id;
    e.loaded = stored->stamp;
    // The bank changes along with the kind, so State Bank must get its money back: 1000 opening,
    // -9050 after the draft's 10050, and 1000 again once the entry moves to HDFC Bank.
    e.bank = AccountPick{kBkHdfc, "HDFC Bank"};
    EXPECT_EQ(BankPosting::save(e), id);
    // Three old lines give way to two; a leftover charges line would show up here.
    EXPECT_EQ(linesOf(id), (QStringList{"3002 C 3000.00", "3010 D 3000.00"}));
    EXPECT_EQ(count("Voucher"), 1);
    EXPECT_TRUE(bookImbalance().isZero());
    // The balances cached on the accounts follow.
    EXPECT_EQ(scalar(db(), "SELECT Amount1 FROM Account WHERE AccountID = ?", {kBkState}).toDouble(), 1000.0);
}

TEST_F(BankPostingTest, AReplaceOrDeleteOfAnEntryChangedSinceItWasLoadedIsRefused) {
    const qint64 id = BankPosting::save(entry("Cheque Issued", 100));
    // The stamp identifies the entry as it was at this moment, and a later save makes it out of
    // date.
    const VoucherStamp first = loadBankEntry(id)->stamp;
    BankEntryInput e = entry("Cheque Issued", 200);
    e.voucherId = id;
    e.loaded = first;
    BankPosting::save(e);  // another window saved it meanwhile
    e.amount = Amount::fromStored(300);
    // The input still carries the first stamp, which was current for the save of 200 but no longer
    // is, so the 300 must not get through.
    EXPECT_THROW(BankPosting::save(e), PostingRefused);
    EXPECT_THROW(BankPosting::remove(first), PostingRefused);
    EXPECT_EQ(linesOf(id), (QStringList{"3001 C 200.00", "3010 D 200.00"}));
    // Loading again gives a current stamp, and with it the delete goes through and takes the
    // ledger lines along with the voucher.
    BankPosting::remove(loadBankEntry(id)->stamp);
    EXPECT_EQ(count("Voucher"), 0);
    EXPECT_EQ(count("Ledger"), 0);
}

TEST_F(BankPostingTest, LoaderReadsTheStoredEntryWithItsChequeDate) {
    BankEntryInput e = entry("Online Transfer", 2500, 10);
    e.chequeNo = "UTR9";
    e.chequeDateText = "15-02-2025";
    e.chequeDate = QDate(2025, 2, 15);
    e.narration = "Fees";
    const qint64 id = BankPosting::save(e);
    const std::optional<BankStored> b = loadBankEntry(id);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->stored, "Online Trf");
    EXPECT_EQ(b->bankId, kBkState);
    EXPECT_EQ(b->partyName, "Ravi Kumar");
    EXPECT_EQ(b->amount, Amount::fromStored(2500));
    EXPECT_EQ(b->expenses, Amount::fromStored(10));
    EXPECT_EQ(b->total, Amount::fromStored(2510));
    EXPECT_EQ(b->chequeDateText, "15-02-2025");
    EXPECT_EQ(b->chequeDate, QDate(2025, 2, 15));
    EXPECT_EQ(b->narration, "Fees");
    // No entry, or a voucher of another kind, is no bank entry.
    EXPECT_FALSE(loadBankEntry(id + 100));
    // These rows go straight into the table, past the posting checks, so the loader meets heads
    // with only a few columns filled.
    insertRow(db(), "Voucher", {{"VoucherID", 900}, {"TransactionType", "Journal"}, {"EntryDate", "2024-04-10"}});
    EXPECT_FALSE(loadBankEntry(900));
    // Missing amounts read 0.
    insertRow(db(), "Voucher", {{"VoucherID", 901}, {"TransactionType", "Deposit"}, {"EntryDate", "2024-04-10"}});
    EXPECT_TRUE(loadBankEntry(901)->amount.isZero());
}

// Three of the five entries differ from the wanted ones in one respect each: the kind, the bank or
// the date. Each of them would lengthen the list if its filter were missing.
TEST_F(BankPostingTest, DayListOfABankKindAndDate) {
    const qint64 a = BankPosting::save(entry("Cheque Issued", 100));
    const qint64 b = BankPosting::save(entry("Cheque Issued", 200));
    BankPosting::save(entry("Cheque / Draft / RTGS Received", 300));
    BankEntryInput other = entry("Cheque Issued", 400);
    other.bank = AccountPick{kBkHdfc, "HDFC Bank"};
    BankPosting::save(other);
    BankEntryInput later = entry("Cheque Issued", 500);
    later.entryDate = QDate(2024, 4, 11);
    BankPosting::save(later);
    const QVector<BankDayRow> list = bankDayList(kBkState, "Chq Issd", QDate(2024, 4, 10));
    ASSERT_EQ(list.size(), 2);
    // Entries of the same day come in the order they were saved.
    EXPECT_EQ(list[0].stamp.voucherId, a);
    EXPECT_EQ(list[1].stamp.voucherId, b);
    EXPECT_EQ(list[1].amount.format00(), "200.00");
    EXPECT_TRUE(bankDayList(0, "Chq Issd", QDate(2024, 4, 10)).isEmpty());
}

TEST_F(BankPostingTest, DayListWidthsFollowTheKind) {
    EXPECT_EQ(bankDayListWidths("Online Transfer"), (QVector<int>{280, 5000, 0, 0, 2000, 2000, 2000, 3200}));
    EXPECT_EQ(bankDayListWidths("Draft Issued"), (QVector<int>{280, 4950, 2500, 2000, 2000, 0, 0, 2800}));
    EXPECT_EQ(bankDayListWidths("Bank Expenses"), (QVector<int>{280, 8000, 0, 0, 2000, 0, 0, 4150}));
    // The kind must match exactly, including its capitals; an unknown text gives an empty list,
    // not default widths.
    EXPECT_TRUE(bankDayListWidths("cheque issued").isEmpty());
}

TEST_F(BankPostingTest, BalancesAsOnTheEntryDate) {
    // The opening balance and the lines dated on or before the day; a later line counts from its day.
    EXPECT_EQ(balanceForLabel(kBkState, QDate(2024, 4, 10)), Amount::fromStored(1000));
    // The cheque lowers the opening 1000 to 700 on its own day. The receipt of 50 dated 2025-03-01
    // leaves that figure alone and gives 750 from its date on.
    BankPosting::save(entry("Cheque Issued", 300));
    BankEntryInput later = entry("Cheque / Draft / RTGS Received", 50);
    later.entryDate = QDate(2025, 3, 1);
    BankPosting::save(later);
    EXPECT_EQ(balanceForLabel(kBkState, QDate(2024, 4, 10)), Amount::fromStored(700));
    EXPECT_EQ(balanceForLabel(kBkState, QDate(2025, 3, 1)), Amount::fromStored(750));
    // A name with an apostrophe is only text: the account is found by its id.
    EXPECT_EQ(balanceForLabel(kBkSupplier, QDate(2024, 4, 10)), Amount::fromStored(-250));
    // An unknown account gives no value at all, which keeps it apart from an account whose balance
    // is zero.
    EXPECT_FALSE(balanceForLabel(99999, QDate(2024, 4, 10)).has_value());
}

TEST_F(BankPostingTest, IssuedChequeAtTheSameBankOnly) {
    BankEntryInput e = entry("Cheque Issued", 100);
    e.chequeNo = "654321";
    BankPosting::save(e);
    const std::optional<QString> text = issuedChequeText(kBkState, "654321");
    ASSERT_TRUE(text);
    // The text is built from the stored entry, its parts separated by carriage returns and the
    // date written day first.
    EXPECT_EQ(*text, QString("Cheque No. 654321 has been already punched\rParty : Ravi Kumar\rDate : 10-04-2024"));
    EXPECT_FALSE(issuedChequeText(kBkHdfc, "654321"));
    EXPECT_FALSE(issuedChequeText(kBkState, "654322"));
    // A draft's number is no issued cheque.
    BankEntryInput d = entry("Draft Issued", 100);
    // The draft is drawn on the same bank, so only its kind keeps the number from being found.
    d.chequeNo = "111";
    BankPosting::save(d);
    EXPECT_FALSE(issuedChequeText(kBkState, "111"));
}

// The text of a PDF file (pdftotext, layout kept).
QString bpPdfText(const QString& file) {
    QProcess p;
    // The final "-" sends the text to standard output, where it is read below; the program must be
    // found on the machine running the tests.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // False means that the program did not start or did not end within 30 seconds. ADD_FAILURE is
    // used because FAIL cannot return from a function that gives back a value. The empty text then
    // fails the caller's checks too.
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << "pdftotext did not run: " << p.errorString().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The voucher, the cheque and the register print what their rows carry.
TEST_F(BankPostingTest, TheTemplatesPrintTheirRows) {
    BankPrintLine line;
    line.position = 2;
    line.chequeNo = "445566";
    line.partyName = "Ravi Kumar";
    line.amount = "10000.00";
    line.remarks = "Rent";
    line.chequeDate = "05-06-2024";
    line.total = Amount::fromStored(10050);
    // The rows have to be written before the exports, since the templates print from them; the
    // voucher and the cheque below both use this one row.
    writeBankEntryPrinting({line}, QDate(2024, 4, 10));
    const QString voucher = Home::path("voucher.pdf");
    ExportReportPdf(ProgramTemplatePath(kBankVoucherTemplate), voucher);
    const QString v = bpPdfText(voucher);
    EXPECT_TRUE(v.contains("Ravi Kumar"));
    EXPECT_TRUE(v.contains("10050.00"));
    EXPECT_TRUE(v.contains("445566"));
    const QString cheque = Home::path("cheque.pdf");
    ExportReportPdf(ProgramTemplatePath(kBankChequeTemplate), cheque);
    // The cheque carries the amount in words, so the text is searched for words instead of
    // figures.
    EXPECT_TRUE(bpPdfText(cheque).contains("Ten Thousand"));

    BankPosting::save(entry("Draft Issued", 1000, 50));
    // The draft just saved is dated 10-04-2024 and so falls within the month. All banks and all
    // kinds are asked for, and its row shows the total, 1000 + 50 = 1050.00.
    writeBankRegisterPrinting(loadBankRegister(QDate(2024, 4, 1), QDate(2024, 4, 30), kAllBanks, kAllEntries),
                              QDate(2024, 4, 1), QDate(2024, 4, 30));
    const QString reg = Home::path("register.pdf");
    ExportReportPdf(ReportTemplatePath(kBankRegisterTemplate), reg);
    const QString r = bpPdfText(reg);
    EXPECT_TRUE(r.contains("BANK ENTRY REGISTER"));
    // The heading shows the range handed to the writing call, not the dates of the entries found.
    EXPECT_TRUE(r.contains("FROM DATE : 01-04-2024 TO : 30-04-2024"));
    EXPECT_TRUE(r.contains("DD Issd"));
    EXPECT_TRUE(r.contains("1050.00"));
}

}  // namespace
