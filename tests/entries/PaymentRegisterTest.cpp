#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "entries/PaymentRegister.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPaymentRegister.h"
#include "app/WindowHost.h"
#include "platform/Db.h"
#include "app/TypedListModel.h"
#include "shell/MDIForm1.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QHeaderView>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

using namespace hv;
using namespace hv::test;

namespace {

constexpr qint64 kRegRent = 7001, kRegCash = 7002, kRegBank = 7003, kRegPower = 7004, kRegSalary = 7005,
                 kRegONeil = 7006;

std::string regStr(const QString& s) { return s.toStdString(); }

class PaymentRegisterTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        struct Acc {
            qint64 id;
            const char* name;
        };
        for (const Acc& a : {Acc{kRegRent, "Rent"}, Acc{kRegCash, "Cash"}, Acc{kRegBank, "Bank"},
                             Acc{kRegPower, "Power"}, Acc{kRegSalary, "Salary"}, Acc{kRegONeil, "O'Neil Traders"}})
            insertRow(db(), "Account",
                      {{"AccountID", a.id},
                       {"AccountName", a.name},
                       {"AccountsGroupID", 30},
                       {"AccountsGroupName", "EXPENSES"},
                       {"UnderGroupID", 130},
                       {"UnderGroupName", "EXPENSES PARENT"}});
    }
    void TearDown() override {
        frmPaymentRegister::setReopener({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    static VoucherLine dr(qint64 id, const QString& name, double amount, const QString& narr = {}) {
        return VoucherLine{id, name, true, Amount::fromStored(amount), narr};
    }
    static VoucherLine cr(qint64 id, const QString& name, double amount, const QString& narr = {}) {
        return VoucherLine{id, name, false, Amount::fromStored(amount), narr};
    }
    // Posts a voucher through the posting writer; id 0 takes the next key.
    static qint64 post(const QString& kind, const QDate& date, const QVector<VoucherLine>& lines,
                       const QString& longNarration = {}, qint64 id = 0) {
        VoucherHead h;
        h.transactionType = kind;
        h.vchNo = 1;
        h.entryDate = date;
        h.longNarration = longNarration;
        h.userId = 1;
        h.userName = "ADMIN";
        return moveVoucherKey(VoucherPosting::save(h, lines), id);
    }

    std::unique_ptr<frmPaymentRegister> window(const QString& header = "PAYMENT REGISTER") {
        auto w = std::make_unique<frmPaymentRegister>();
        w->setHeader(header);
        return w;
    }
    static void period(frmPaymentRegister* w, const QDate& from, const QDate& to) {
        ASSERT_TRUE(w->dtpFromDate->setDate(from));
        ASSERT_TRUE(w->dtpToDate->setDate(to));
    }
    static void wholeYear(frmPaymentRegister* w) { period(w, QDate(2024, 4, 1), QDate(2025, 3, 31)); }

    // The VoucherIDs of the listed lines, blank-separated.
    static QString listedIds(const TypedListModel* rows) {
        QStringList ids;
        for (int i = 0; i < rows->rowCount(); ++i)
            ids << QString::number(rows->cellInteger(i, RgVoucherID));
        return ids.join(' ');
    }
    static QStringList cells(const TypedListModel* rows, int row) {
        QStringList out;
        for (int c = 0; c < rows->columnCount(); ++c)
            out << rows->cellText(row, c);
        return out;
    }
    // The row of the list's current index; -1 for none.
    static int currentRow(const frmPaymentRegister* w) { return currentTypedRow(w->lvw1); }
};

// A payment Dr Rent 1000 / Cr Cash 1000: the credit line first with the date and the type, the
// debit line below without them; the totals of both columns.
TEST_F(PaymentRegisterTest, PaymentListsItsCreditLineFirstWithDateAndType) {
    const qint64 id = post("Payment", QDate(2024, 4, 5), {dr(kRegRent, "Rent", 1000), cr(kRegCash, "Cash", 1000)});
    auto w = window();
    period(w.get(), QDate(2024, 4, 5), QDate(2024, 4, 5));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);

    // Lines without any narration are stored with an empty text, so the register lists them.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ledger WHERE ShortNarration IS NULL OR OM6 IS NULL").toInt(), 0);
    ASSERT_EQ(w->lvw1Rows->rowCount(), 2);
    const QString v = QString::number(id);
    EXPECT_EQ(cells(w->lvw1Rows, 0), QStringList({v, "05-04-2024", "Payment", v, "Cash", "", "1000.00", ""}));
    EXPECT_EQ(cells(w->lvw1Rows, 1), QStringList({v, "", "", v, "Rent", "1000.00", "", ""}));
    EXPECT_EQ(regStr(w->txtV1->text()), "1000.00");
    EXPECT_EQ(regStr(w->txtV2->text()), "1000.00");
    EXPECT_FALSE(w->ProgressBar1->isVisible());

    // The list's layout: hidden key columns, widths from twips, amounts to the right.
    const QStringList headers = {"VoucherID", "Date", "Type", "Voucher ID", "Account", "Debit", "Credit",
                                 "Long Narration"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(regStr(w->lvw1Rows->headerData(c, Qt::Horizontal).toString()), regStr(headers[c]));
    EXPECT_TRUE(w->lvw1->isColumnHidden(0));
    EXPECT_TRUE(w->lvw1->isColumnHidden(3));
    EXPECT_EQ(w->lvw1->columnWidth(1), 100);
    EXPECT_EQ(w->lvw1->columnWidth(4), 4300 / 15);
    EXPECT_TRUE(w->lvw1Rows->index(0, RgCredit).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    // The amounts are the lines' numbers.
    EXPECT_EQ(w->lvw1Rows->cellAmount(0, RgCredit), Amount::fromPaise(100000));
    EXPECT_EQ(w->lvw1Rows->cellDate(0, RgDate), QDate(2024, 4, 5));
    EXPECT_TRUE(msg->records().empty());
}

// A period in which the kind has no voucher: an empty list and the totals 0 and 0.
TEST_F(PaymentRegisterTest, EmptyPeriodGivesEmptyListAndZeroTotals) {
    post("Payment", QDate(2024, 4, 5), {dr(kRegRent, "Rent", 1000), cr(kRegCash, "Cash", 1000)});
    auto w = window();
    period(w.get(), QDate(2024, 4, 5), QDate(2024, 4, 5));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    ASSERT_EQ(w->lvw1Rows->rowCount(), 2);

    period(w.get(), QDate(2024, 4, 6), QDate(2024, 5, 31));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    EXPECT_EQ(w->lvw1Rows->rowCount(), 0);
    EXPECT_EQ(regStr(w->txtV1->text()), "0");
    EXPECT_EQ(regStr(w->txtV2->text()), "0");
}

struct RegisterFilterCase {
    const char* what;
    const char* account;
    const char* narration;
    const char* amount;
    const char* ids;  // VoucherIDs of the listed lines
};

// The three filters hold on one line at once, and the whole voucher is listed. Amounts are
// matched as plain numbers; typed text is neither a pattern nor able to break the query.
TEST_F(PaymentRegisterTest, FiltersSelectWholeVouchersByOneMatchingLine) {
    // 1: Dr Rent 25 / Cr Cash 25, long narration "Rent April" on both lines
    post("Payment", QDate(2024, 4, 10), {dr(kRegRent, "Rent", 25), cr(kRegCash, "Cash", 25)}, "Rent April");
    // 2: Dr Power 250.50 / Cr Bank 250.50, "Power bill"
    post("Payment", QDate(2024, 4, 11), {dr(kRegPower, "Power", 250.50), cr(kRegBank, "Bank", 250.50)}, "Power bill");
    // 3: Dr Salary 2500 "O'Brien" / Cr Cash 2500
    post("Payment", QDate(2024, 4, 12), {dr(kRegSalary, "Salary", 2500, "O'Brien"), cr(kRegCash, "Cash", 2500)});
    // 4: Dr Rent 125 "Paid" / Cr O'Neil Traders 125
    post("Payment", QDate(2024, 4, 13), {dr(kRegRent, "Rent", 125, "Paid"), cr(kRegONeil, "O'Neil Traders", 125)});
    // 5: lines without a narration at all (NULL), 6: lines without an amount: listed while the box
    // of the missing column is empty (an empty box tests nothing), never when it holds a text
    struct Missing {
        qint64 voucher;
        qint64 account;
        const char* name;
        const char* dc;
        QVariant amount;
        QVariant narration;
    };
    for (const Missing& m : {Missing{5, kRegRent, "Rent", "D", 300.0, QVariant()},
                             Missing{5, kRegCash, "Cash", "C", 300.0, QVariant()},
                             Missing{6, kRegRent, "Rent", "D", QVariant(), "Rent May"},
                             Missing{6, kRegCash, "Cash", "C", QVariant(), "Rent May"}})
        insertRow(db(), "Ledger",
                  {{"VoucherID", m.voucher},
                   {"TranType", "Payment"},
                   {"EntryDate", "2024-04-14"},
                   {"AccountID", m.account},
                   {"AccountName", m.name},
                   {"Amount", m.amount},
                   {"DC", m.dc},
                   {"ShortNarration", m.narration}});

    const RegisterFilterCase cases[] = {
        {"no filter: every voucher", "", "", "", "1 1 2 2 3 3 4 4 5 5 6 6"},
        {"account CA: vouchers with a Cash line, whole", "CA", "", "", "1 1 3 3 5 5 6 6"},
        {"account in other letter case", "ca", "", "", "1 1 3 3 5 5 6 6"},
        {"amount 25: 25, 250.50 and 2500, not 125", "", "", "25", "1 1 2 2 3 3"},
        {"amount as shown: 250.5", "", "", "250.5", "2 2"},
        {"amount with a trailing zero is not the stored number's text", "", "", "250.50", ""},
        {"amount 25. matches no whole 25", "", "", "25.", ""},
        {"amount 0 matches no missing amount", "", "", "0", ""},
        {"narration: start of line narration plus long narration", "", "Rent", "", "1 1 6 6"},
        {"narration of one line only", "", "Paid", "", "4 4"},
        {"all three on the same line", "Rent", "Paid", "125", "4 4"},
        {"the three on different lines do not match", "Rent", "Paid", "25", ""},
        {"long narration reaches the cash line", "Cash", "Rent", "25", "1 1"},
        {"apostrophe in the account filter", "O'N", "", "", "4 4"},
        {"apostrophe in the narration filter", "", "O'B", "", "3 3"},
        {"percent is no pattern", "%", "", "", ""},
        {"underscore is no pattern", "_ash", "", "", ""},
        {"star is no pattern", "C*", "", "", ""},
    };
    auto w = window();
    wholeYear(w.get());
    for (const RegisterFilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        w->txtSearch->setText(c.account);
        w->txtSearch1->setText(c.narration);
        w->txtSearch2->setText(c.amount);
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), c.ids);
    }
    EXPECT_TRUE(msg->records().empty()) << regStr(msg->texts().join('|'));
}

// Lines list by date, then by voucher, then side; lines of one side in the order written.
TEST_F(PaymentRegisterTest, VouchersListByDateThenVoucherId) {
    // Written out of order: the higher key and the later date first.
    post("Payment", QDate(2024, 4, 9), {dr(kRegRent, "Rent", 10), cr(kRegCash, "Cash", 10)}, {}, 20);
    post("Payment", QDate(2024, 4, 8), {dr(kRegRent, "Rent", 20), cr(kRegCash, "Cash", 20)}, {}, 12);
    post("Payment", QDate(2024, 4, 8), {dr(kRegPower, "Power", 30), dr(kRegRent, "Rent", 40), cr(kRegBank, "Bank", 70)},
         {}, 7);
    auto w = window();
    wholeYear(w.get());
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), "7 7 7 12 12 20 20");
    QStringList accounts, dates;
    for (int i = 0; i < w->lvw1Rows->rowCount(); ++i) {
        accounts << w->lvw1Rows->cellText(i, RgAccount);
        dates << w->lvw1Rows->cellText(i, RgDate);
    }
    EXPECT_EQ(regStr(accounts.join(',')), "Bank,Power,Rent,Cash,Rent,Cash,Rent");
    EXPECT_EQ(regStr(dates.join(',')), "08-04-2024,,,08-04-2024,,09-04-2024,");
    EXPECT_EQ(regStr(w->txtV1->text()), "100.00");
    EXPECT_EQ(regStr(w->txtV2->text()), "100.00");
}

struct RegisterKindCase {
    const char* header;
    const char* ids;
    const char* type;
};

// Each header lists its own kind only; the menu's opener writes header and caption, and a
// change of kind leaves the list as it is until the next load.
TEST_F(PaymentRegisterTest, HeaderChoosesTheKindListed) {
    const QDate d(2024, 6, 1);
    post("Payment", d, {dr(kRegRent, "Rent", 1), cr(kRegCash, "Cash", 1)});           // 1
    post("Receipt", d, {dr(kRegCash, "Cash", 2), cr(kRegRent, "Rent", 2)});           // 2
    post("Contra", d, {dr(kRegBank, "Bank", 3), cr(kRegCash, "Cash", 3)});            // 3
    post("Journal", d, {dr(kRegRent, "Rent", 4), cr(kRegPower, "Power", 4)});         // 4
    post("Quick Receipt", d, {dr(kRegCash, "Cash", 5), cr(kRegRent, "Rent", 5)});     // 5
    post("Journal", d.addDays(1), {dr(kRegRent, "Rent", 6), cr(kRegPower, "Power", 6)});  // 6

    const RegisterKindCase cases[] = {
        {"PAYMENT REGISTER", "1 1", "Payment"},
        {"RECEIPT REGISTER", "2 2", "Receipt"},
        {"CONTRA REGISTER", "3 3", "Contra"},
        {"JOURNAL REGISTER", "4 4 6 6", "Journal"},
    };
    for (const RegisterKindCase& c : cases) {
        SCOPED_TRACE(c.header);
        frmPaymentRegister* w = ShowPaymentRegister(c.header);
        EXPECT_EQ(regStr(w->lblHeader->text()), c.header);
        EXPECT_EQ(regStr(w->windowTitle()), c.header);
        wholeYear(w);
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), c.ids);
        EXPECT_EQ(regStr(w->lvw1Rows->cellText(0, RgType)), c.type);
    }
    // One window for all kinds; another kind lists its own lines at once, under its header.
    frmPaymentRegister* w = ShowPaymentRegister("PAYMENT REGISTER");
    EXPECT_EQ(w, ShowPaymentRegister("PAYMENT REGISTER"));
    EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), "1 1");
    EXPECT_EQ(regStr(w->windowTitle()), "PAYMENT REGISTER");
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), "1 1");

    // A header of no kind lists nothing.
    w->setHeader("payment register");
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    EXPECT_EQ(w->lvw1Rows->rowCount(), 0);
    EXPECT_EQ(regStr(w->txtV1->text()), "0");
}

// The window opens with both dates at the latest voucher date of any kind.
TEST_F(PaymentRegisterTest, DefaultPeriodIsTheLatestVoucherDateOfAnyKind) {
    post("Payment", QDate(2024, 5, 1), {dr(kRegRent, "Rent", 1), cr(kRegCash, "Cash", 1)});
    insertRow(db(), "Voucher",
              {{"VoucherID", 50}, {"TransactionType", "Quick Receipt"}, {"EntryDate", isoDate(QDate(2024, 7, 20))}});
    auto w = std::make_unique<frmPaymentRegister>();
    EXPECT_EQ(regStr(w->txtFromDate->text()), "20-07-2024");
    EXPECT_EQ(regStr(w->txtDate->text()), "20-07-2024");
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2024, 7, 20));
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 7, 20));
    EXPECT_EQ(w->dtpFromDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpToDate->maximumDate(), QDate(2025, 3, 31));
    EXPECT_EQ(w->lvw1Rows->rowCount(), 0);  // nothing listed before OK
    EXPECT_EQ(regStr(w->lblHeader->text()), "PAYMENT REGISTER");
}

// The four items of the account books open the one register window with their header.
TEST_F(PaymentRegisterTest, MenuItemsOpenTheRegisterOfTheirKind) {
    WireMenus();
    const std::pair<const char*, const char*> items[] = {{"mnuPaymentRegister", "PAYMENT REGISTER"},
                                                         {"mnuReceiptRegister", "RECEIPT REGISTER"},
                                                         {"mnuJournalRegister", "JOURNAL REGISTER"},
                                                         {"mnuContraRegister", "CONTRA REGISTER"}};
    frmPaymentRegister* first = nullptr;
    for (const auto& [item, header] : items) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(MDIForm1::runOpener(item));
        frmPaymentRegister* w = openWindow<frmPaymentRegister>("frmPaymentRegister");
        ASSERT_NE(w, nullptr);
        if (!first)
            first = w;
        EXPECT_EQ(w, first);
        EXPECT_EQ(regStr(w->lblHeader->text()), header);
        EXPECT_EQ(regStr(w->windowTitle()), header);
    }
}

struct RegisterDateCase {
    bool toBox;  // false: txtFromDate, true: txtDate
    const char* typed;
    const char* text;  // the box's text afterwards
    QDate picker;      // the picker's date afterwards
    const char* refusal;  // nullptr: taken; kRegNoDate: no date; else the date outside the year it names
};

// The refusal of a no date, and of a date outside the year.
const char* const kRegNoDate = "Date not valid!!!";
QString regOutside(const char* date) {
    return QStringLiteral("Date not valid!!!\n\n") + QString::fromLatin1(date) +
           QStringLiteral(" lies outside the financial year 01-04-2024 To 31-03-2025.");
}

// A day and month take the financial year's year; a full date is taken within the year and
// refused outside it, never moved into it. Enter moves From -> To -> OK.
TEST_F(PaymentRegisterTest, TypedDatesTakeTheFinancialYearsYear) {
    const QDate start(2024, 7, 20);
    const RegisterDateCase cases[] = {
        {false, "20-11-2022", "20-11-2022", start, "20-11-2022"},
        {false, "15-06-2023", "15-06-2023", start, "15-06-2023"},
        {false, "15-06-2024", "15-06-2024", QDate(2024, 6, 15), nullptr},
        {false, "15.6", "15-06-2024", QDate(2024, 6, 15), nullptr},
        {false, "5/1", "05-01-2025", QDate(2025, 1, 5), nullptr},
        {true, "28-2", "28-02-2025", QDate(2025, 2, 28), nullptr},
        {true, "31-3", "31-03-2025", QDate(2025, 3, 31), nullptr},
        {true, "1-4-2030", "1-4-2030", start, "01-04-2030"},
        {true, "1-4-25", "1-4-25", start, "01-04-2025"},
        {true, "31-3-25", "31-03-2025", QDate(2025, 3, 31), nullptr},
        {false, "32-13", "32-13", start, kRegNoDate},
        {true, "32-13", "32-13", start, kRegNoDate},
        {true, "29-02-2023", "29-02-2023", start, kRegNoDate},
    };
    auto w = window();
    ASSERT_TRUE(showActive(w.get()));
    for (const RegisterDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.toBox ? "To " : "From ") + c.typed);
        msg->clear();
        ASSERT_TRUE(w->dtpFromDate->setDate(start));
        ASSERT_TRUE(w->dtpToDate->setDate(start));
        QLineEdit* box = c.toBox ? w->txtDate : w->txtFromDate;
        QDateEdit* picker = c.toBox ? static_cast<QDateEdit*>(w->dtpToDate) : w->dtpFromDate;
        QDateEdit* other = c.toBox ? static_cast<QDateEdit*>(w->dtpFromDate) : w->dtpToDate;
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(regStr(box->text()), c.text);
        EXPECT_EQ(picker->date(), c.picker);
        EXPECT_EQ(other->date(), start);
        if (c.refusal) {
            const QString says = c.refusal == kRegNoDate ? QString::fromLatin1(kRegNoDate) : regOutside(c.refusal);
            EXPECT_EQ(regStr(msg->texts().join('|')), regStr(says));
            EXPECT_EQ(QApplication::focusWidget(), box);
        } else {
            EXPECT_TRUE(msg->records().empty());
            EXPECT_EQ(QApplication::focusWidget(), c.toBox ? static_cast<QWidget*>(w->cmdok) : w->txtDate);
        }
    }
}

// Letters never reach the typed date boxes; the date typed is taken as the box is left, and the
// box selects its whole text when it gets the focus again.
TEST_F(PaymentRegisterTest, DateBoxesRefuseLettersAndSelectTheirTextOnFocus) {
    auto w = window();
    ASSERT_TRUE(showActive(w.get()));
    for (QLineEdit* box : {w->txtFromDate, w->txtDate}) {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "1a5-bX6 ");
        EXPECT_EQ(regStr(box->text()), "15-6");
        w->txtSearch->setFocus();
        EXPECT_EQ(regStr(box->text()), "15-06-2024");
        box->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(regStr(box->selectedText()), "15-06-2024");
    }
}

struct RegisterTotalCase {
    double value;
    const char* text;
};

// Totals "##0.00#": two decimals at least, three at most, no grouping.
TEST_F(PaymentRegisterTest, TotalsShowTwoToThreeDecimals) {
    const RegisterTotalCase cases[] = {
        {1000, "1000.00"},  {0.125, "0.125"},          {1500.5, "1500.50"}, {0, "0.00"},
        {0.1256, "0.126"},  {2.0004, "2.00"},          {0.0005, "0.001"},   {1234567.891, "1234567.891"},
        {-12.5, "-12.50"},  {1e7, "10000000.00"},
    };
    for (const RegisterTotalCase& c : cases)
        EXPECT_EQ(regStr(registerTotalText(c.value)), c.text) << c.value;

    // The lines' amounts added up exactly on paise; an empty list shows 0 and 0.
    EXPECT_EQ(regStr(registerTotals({}).debit), "0");
    EXPECT_EQ(regStr(registerTotals({}).credit), "0");
    const auto line = [](bool debit, double amount) {
        RegisterLine l;
        l.debit = debit;
        l.amount = Amount::fromStored(amount);
        return l;
    };
    const RegisterTotals t = registerTotals({line(true, 0.1), line(true, 0.1), line(true, 0.1), line(false, 0.125),
                                             line(false, 1000)});
    EXPECT_EQ(regStr(t.debit), "0.30");
    EXPECT_EQ(regStr(t.credit), "1000.13");  // each line to the paisa, as listed
}

// A double-click reopens the voucher of the line's VoucherID; the
// second line of a voucher opens the same voucher as its first; no line, no reopening.
TEST_F(PaymentRegisterTest, DoubleClickReopensTheLinesVoucher) {
    post("Payment", QDate(2024, 4, 5), {dr(kRegRent, "Rent", 10), cr(kRegCash, "Cash", 10)});
    const qint64 second =
        post("Payment", QDate(2024, 4, 6), {dr(kRegRent, "Rent", 20), cr(kRegCash, "Cash", 20)});
    QStringList opened;
    frmPaymentRegister::setReopener([&](const QString& key) { opened << key; });

    auto w = window();
    wholeYear(w.get());
    ASSERT_TRUE(showActive(w.get()));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    ASSERT_EQ(w->lvw1Rows->rowCount(), 4);

    auto doubleClick = [&](int row) {
        const QPoint at = w->lvw1->visualRect(w->lvw1Rows->index(row, RgAccount)).center();
        QTest::mouseClick(w->lvw1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->lvw1->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(3);  // second line of the second voucher
    doubleClick(2);  // its first line
    const QString id = QString::number(second);
    EXPECT_EQ(opened, QStringList({id, id}));

    // Below the last line, or without a line: nothing.
    const QRect last = w->lvw1->visualRect(w->lvw1Rows->index(3, RgAccount));
    QTest::mouseDClick(w->lvw1->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    w->lvw1_DblClick(-1);
    w->lvw1_DblClick(4);
    EXPECT_EQ(opened.size(), 2);

    // Enter in the list reopens nothing.
    w->lvw1->setFocus();
    QTest::keyClick(w->lvw1, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2);
}

// A failing query reaches the standard error box; the window stays and keeps its list.
TEST_F(PaymentRegisterTest, FailingLoadShowsTheErrorBoxAndKeepsTheList) {
    post("Payment", QDate(2024, 4, 5), {dr(kRegRent, "Rent", 10), cr(kRegCash, "Cash", 10)});
    auto w = window();
    wholeYear(w.get());
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    ASSERT_EQ(w->lvw1Rows->rowCount(), 2);

    exec(db(), "ALTER TABLE Ledger RENAME TO LedgerAway");
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->records()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(msg->records()[0].text.startsWith("Error "));
    EXPECT_EQ(w->lvw1Rows->rowCount(), 2);
    EXPECT_FALSE(w->ProgressBar1->isVisible());

    exec(db(), "ALTER TABLE LedgerAway RENAME TO Ledger");
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    EXPECT_EQ(w->lvw1Rows->rowCount(), 2);
    EXPECT_EQ(msg->records().size(), 1u);
}

// Esc and the close button close the window; Print does nothing.
TEST_F(PaymentRegisterTest, EscAndCloseButtonCloseTheWindow) {
    auto w = window();
    ASSERT_TRUE(showActive(w.get()));
    QTest::mouseClick(w->cmdprint, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(msg->records().empty());
    QTest::keyClick(w->txtSearch, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());

    ASSERT_TRUE(showActive(w.get()));
    QTest::mouseClick(w->cmdclose, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

// An open, loaded register follows the vouchers of its kind saved elsewhere: a new, replaced or
// removed payment shows at once, with the current line kept (by its voucher) and the totals
// recomputed; another kind, a refused save and a save whose transaction is still open change nothing.
TEST_F(PaymentRegisterTest, LoadedListFollowsPaymentsSavedElsewhere) {
    const QDate d(2024, 6, 1);
    const qint64 a = post("Payment", d, {dr(kRegRent, "Rent", 10), cr(kRegCash, "Cash", 10)});
    const qint64 b = post("Payment", d.addDays(1), {dr(kRegPower, "Power", 20), cr(kRegCash, "Cash", 20)});
    const qint64 c = post("Payment", d.addDays(3), {dr(kRegSalary, "Salary", 30), cr(kRegCash, "Cash", 30)});
    const auto ids = [](std::initializer_list<qint64> keys) {
        QStringList out;
        for (qint64 k : keys)
            out << QString::number(k) << QString::number(k);
        return out.join(' ');
    };

    // Before the first OK nothing is listed, whatever is saved.
    frmPaymentRegister* w = ShowPaymentRegister("PAYMENT REGISTER");
    const qint64 early = post("Payment", d, {dr(kRegRent, "Rent", 1), cr(kRegCash, "Cash", 1)});
    EXPECT_EQ(w->lvw1Rows->rowCount(), 0);
    VoucherPosting::remove(VoucherPosting::stampOf(early));

    wholeYear(w);
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    ASSERT_EQ(regStr(listedIds(w->lvw1Rows)), regStr(ids({a, b, c})));
    w->lvw1->setCurrentIndex(w->lvw1Rows->index(3, RgAccount));  // the second line of b

    // A new payment between b and c.
    const qint64 e = post("Payment", d.addDays(2), {dr(kRegRent, "Rent", 40), cr(kRegCash, "Cash", 40)});
    EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), regStr(ids({a, b, e, c})));
    EXPECT_EQ(currentRow(w), 3);
    EXPECT_EQ(regStr(w->txtV1->text()), "100.00");

    // Another kind, and a refused save: the list stays.
    post("Receipt", d, {dr(kRegCash, "Cash", 5), cr(kRegRent, "Rent", 5)});
    EXPECT_THROW(post("Payment", d, {dr(kRegRent, "Rent", 5), cr(kRegCash, "Cash", 4)}), PostingRefused);
    EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), regStr(ids({a, b, e, c})));

    // A save joined to a caller's transaction shows once the caller has committed.
    qint64 joined = 0;
    {
        Transaction outer(db());
        joined = post("Payment", d.addDays(4), {dr(kRegRent, "Rent", 1), cr(kRegCash, "Cash", 1)});
        EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), regStr(ids({a, b, e, c})));
        outer.commit();
    }
    EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), regStr(ids({a, b, e, c, joined})));

    // A replace shows its new amount; the current line stays on b.
    VoucherHead h;
    h.transactionType = "Payment";
    h.vchNo = 1;
    h.entryDate = d.addDays(2);
    h.userId = 1;
    h.userName = "ADMIN";
    h.voucherId = e;
    h.loaded = VoucherPosting::stampOf(e);
    VoucherPosting::save(h, {dr(kRegRent, "Rent", 45), cr(kRegCash, "Cash", 45)});
    EXPECT_EQ(regStr(w->lvw1Rows->cellText(4, RgCredit)), "45.00");
    EXPECT_EQ(w->lvw1Rows->cellInteger(currentRow(w), RgVoucherID), b);

    // Removing the current voucher leaves the current line where it stood.
    VoucherPosting::remove(VoucherPosting::stampOf(b));
    EXPECT_EQ(regStr(listedIds(w->lvw1Rows)), regStr(ids({a, e, c, joined})));
    EXPECT_EQ(currentRow(w), 3);
    EXPECT_EQ(regStr(w->txtV1->text()), "86.00");
    EXPECT_TRUE(msg->records().empty());
}

// A reload for a saved voucher keeps the scroll position of a long list.
TEST_F(PaymentRegisterTest, ReloadKeepsTheScrollPosition) {
    for (int i = 0; i < 60; ++i)
        post("Payment", QDate(2024, 6, 1), {dr(kRegRent, "Rent", i + 1), cr(kRegCash, "Cash", i + 1)});
    frmPaymentRegister* w = ShowPaymentRegister("PAYMENT REGISTER");
    ASSERT_TRUE(showActive(w));
    wholeYear(w);
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QApplication::processEvents();
    QScrollBar* bar = w->lvw1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 20);
    bar->setValue(bar->maximum() / 2);
    const int at = bar->value();
    post("Payment", QDate(2024, 7, 1), {dr(kRegRent, "Rent", 1), cr(kRegCash, "Cash", 1)});
    EXPECT_EQ(w->lvw1Rows->rowCount(), 122);
    EXPECT_EQ(bar->value(), at);
}

}  // namespace
