// The quick entry registers: the register a header names, the prefix searches, the totals, the
// print and the reopening of a listed voucher.
#include "app/WindowHost.h"
#include "entries/QuickRegister.h"
#include "entries/VoucherDispatch.h"
#include "entries/frmQuickPaymentRegister.h"
#include "platform/Db.h"
#include "reports/PrintingTable.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"
#include "support/KeyPress.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Builds a small set of vouchers in a company database and reads them back two ways: directly
// through loadQuickRegister, and through the register window with its OK, print, F9 and Enter. The
// expected ids and totals in the tests are worked out from seed(), so a changed row there changes
// the expectations further down. Printed output is checked by reading back the printing table the
// window fills.
class QuickRegisterTest : public CompanyTest {
protected:
    // Windows go first, while the database and loaders they may use still exist; the base class
    // takes the company down last.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // A window that deletes itself on close only posts a deferred delete, so those events are
        // delivered here by name and no window lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window test registers a loader that captures one of its locals by reference, so that
        // loader must not stay registered once the test body has returned.
        clearVoucherLoaders();
        CompanyTest::TearDown();
    }
    void account(qint64 id, const char* name, const char* group) {
        insertRow(db(), "Account", {{"AccountID", id}, {"AccountName", name}, {"AccountsGroupName", group}});
    }
    // The payment mode is Cash for every voucher and BasicAmount is amount plus penalty, so 1000.5
    // with a penalty of 10 is stored as 1010.5. A default QVariant leaves the party, remarks or
    // agent without a value.
    void voucher(qint64 id, const char* kind, const char* date, QVariant no, QVariant party, qint64 partyId,
                 double amount, double penalty, QVariant remarks = "ok", QVariant agent = QVariant()) {
        insertRow(db(), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", kind}, {"EntryDate", date}, {"VchNo", no},
                   {"AccountName", "Cash"}, {"PartyName", party}, {"PartyID", partyId}, {"TotalAmount", amount},
                   {"BillSundryAmount", penalty}, {"BasicAmount", amount + penalty}, {"LongNarration", remarks},
                   {"BrokerName", agent}});
    }
    // Vouchers 11 and 12 lie on the first and last day of May and 15 one day past it, which tests
    // both ends of the period. Voucher 14 has no party name and a party id without an account, so
    // a lookup that needs the account would lose it. Vouchers 16 to 19 are one each of the other
    // kinds, inside May, and must stay out of the quick receipts.
    void seed() {
        account(501, "ABC Traders", "CUSTOMERS");
        account(502, "Abbot Stores", "CUSTOMERS");
        account(503, "Cab Agency", "AGENTS");
        voucher(11, "Quick Receipt", "2024-05-01", 5, "ABC Traders", 501, 1000.5, 10);
        voucher(12, "Quick Receipt", "2024-05-31", 50, "Abbot Stores", 502, 234, 0, QVariant(), "Mohan");
        voucher(13, "Quick Receipt", "2024-05-10", 15, "Cab Agency", 503, 100, 0, "O'Neil 100%");
        voucher(14, "Quick Receipt", "2024-05-10", 500, QVariant(), 999, 7, 0);
        voucher(15, "Quick Receipt", "2024-06-01", 6, "ABC Traders", 501, 1, 0);
        voucher(16, "Quick Payment", "2024-05-02", 1, "ABC Traders", 501, 300, 0);
        voucher(17, "Draw Receipt", "2024-05-03", 2, "ABC Traders", 501, 400, 0);
        voucher(18, "Simple Payment", "2024-05-04", 3, "ABC Traders", 501, 60, 0);
        voucher(19, "Simple Receipt", "2024-05-05", 4, "Abbot Stores", 502, 70, 0);
    }
    QVector<qint64> ids(const QVector<TypedRow>& rows) {
        QVector<qint64> out;
        // The id cell must hold a qint64; std::get throws on another cell type, which fails the
        // test.
        for (const TypedRow& r : rows)
            out << std::get<qint64>(r.cells.at(QrId));
        return out;
    }
    // The period is fixed to May 2024, so the cases differ in nothing but the search.
    QVector<qint64> receipts(const QuickRegisterSearch& s) {
        return ids(loadQuickRegister("Quick Receipt", QDate(2024, 5, 1), QDate(2024, 5, 31), s));
    }
};

TEST_F(QuickRegisterTest, HeadersNameTheKindAndF9SwitchesThem) {
    struct Case {
        const char* header;
        const char* kind;
        const char* toggled;
    };
    // The draw receipt header toggles to itself. The last case shows that headers are matched by
    // exact letter case: the mixed-case one names no kind and comes back unchanged.
    for (const Case& c : {Case{"QUICK PAYMENT REGISTER", "Quick Payment", "SIMPLE PAYMENT REGISTER"},
                          Case{"QUICK RECEIPT REGISTER", "Quick Receipt", "SIMPLE RECEIPT REGISTER"},
                          Case{"DRAW RECEIPT REGISTER", "Draw Receipt", "DRAW RECEIPT REGISTER"},
                          Case{"SIMPLE PAYMENT REGISTER", "Simple Payment", "QUICK PAYMENT REGISTER"},
                          Case{"SIMPLE RECEIPT REGISTER", "Simple Receipt", "QUICK RECEIPT REGISTER"},
                          Case{"Quick Payment Register", "", "Quick Payment Register"}}) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(quickRegisterTransactionType(c.header), c.kind);
        EXPECT_EQ(quickRegisterToggledHeader(c.header), c.toggled);
    }
}

TEST_F(QuickRegisterTest, TotalsInTheRegisterForm) {
    struct Case {
        QVector<double> amounts;
        const char* text;
    };
    // No amounts at all give "0", while a single zero amount gives "0.00"; an empty list and a
    // list that adds up to nothing therefore look different.
    for (const Case& c : {Case{{}, "0"}, Case{{1000.5, 234}, "1234.50"}, Case{{12345678}, "12345678.00"},
                          Case{{0}, "0.00"}, Case{{-12.5, 2}, "-10.50"}}) {
        QVector<Amount> amounts;
        for (double a : c.amounts)
            amounts << Amount::fromStored(a);
        EXPECT_EQ(quickRegisterTotal(amounts), c.text);
    }
}

TEST_F(QuickRegisterTest, SearchesArePrefixesAndEmptyBoxesSetNoCondition) {
    seed();
    // Empty boxes: every receipt of the period, a missing party or narration included, by date
    // then number; both ends of the period are in.
    EXPECT_EQ(receipts({}), (QVector<qint64>{11, 13, 14, 12}));
    struct Case {
        QuickRegisterSearch search;
        QVector<qint64> ids;
    };
    // Fills one search box through a pointer to member and leaves the others empty, so a case
    // tests a single condition.
    const auto s = [](auto member, const char* text) {
        QuickRegisterSearch q;
        q.*member = text;
        return q;
    };
    // Slip number "5" finds 5, 500 and 50 but not 15, since a prefix is compared with the number
    // as text. The group comes from the party's account, so "agent" finds voucher 13 alone. An
    // agent search of "0" finds the receipts without an agent, which leaves out voucher 12 with
    // Mohan.
    for (const Case& c : {Case{s(&QuickRegisterSearch::party, "ab"), {11, 12}},
                          Case{s(&QuickRegisterSearch::slipNo, "5"), {11, 14, 12}},
                          Case{s(&QuickRegisterSearch::group, "agent"), {13}},
                          Case{s(&QuickRegisterSearch::mode, "CASH"), {11, 13, 14, 12}},
                          Case{s(&QuickRegisterSearch::mode, "Bank"), {}},
                          Case{s(&QuickRegisterSearch::agent, "0"), {11, 13, 14}},
                          Case{s(&QuickRegisterSearch::agent, "mo"), {12}},
                          // Typed apostrophes and pattern characters are only text.
                          Case{s(&QuickRegisterSearch::remarks, "O'Neil 100%"), {13}},
                          Case{s(&QuickRegisterSearch::remarks, "%"), {}},
                          Case{s(&QuickRegisterSearch::party, "_b"), {}}}) {
        EXPECT_EQ(receipts(c.search), c.ids);
    }
    // A header that names no kind lists nothing.
    EXPECT_TRUE(loadQuickRegister("", QDate(2024, 4, 1), QDate(2025, 3, 31), {}).isEmpty());
}

TEST_F(QuickRegisterTest, WindowListsTotalsSwitchesPrintsAndReopens) {
    seed();
    qint64 reopened = 0;
    // Stands in for the quick entry window: it notes the id it is asked to reopen, so the test
    // needs no entry window.
    registerVoucherLoader("Quick Receipt", std::nullopt, [&](qint64 id, const VoucherKind&) { reopened = id; });
    QPointer<frmQuickPaymentRegister> w = ShowQuickPaymentRegister(0);
    ASSERT_TRUE(showActive(w));
    EXPECT_EQ(w->windowTitle(), "QUICK PAYMENT");
    EXPECT_EQ(w->lblHeader->text(), "QUICK PAYMENT REGISTER");
    w->dtpFromDate->setDate(QDate(2024, 5, 1));
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    w->cmdOK_Click();
    ASSERT_EQ(w->Lv1Rows->rowCount(), 1);
    EXPECT_EQ(w->txtTotalAmount->text(), "300.00");

    // The receipt register from the menu keeps the payment rows until OK.
    EXPECT_EQ(ShowQuickPaymentRegister(1), w.data());
    EXPECT_EQ(w->windowTitle(), "QUICK RECEIPT");
    EXPECT_EQ(w->lblHeader->text(), "QUICK RECEIPT REGISTER");
    EXPECT_EQ(w->Lv1Rows->rowCount(), 1);
    w->txtSearch1->setText("ab");
    w->cmdOK_Click();
    // "ab" fits ABC Traders and Abbot Stores, so vouchers 11 and 12 are listed and 1000.5 + 234
    // gives 1234.50; the penalty column adds 10 + 0.
    ASSERT_EQ(w->Lv1Rows->rowCount(), 2);
    EXPECT_EQ(w->Lv1Rows->headerData(QrNo, Qt::Horizontal).toString(), "Receipt No.");
    EXPECT_EQ(w->Lv1Rows->cellText(0, QrNo), "5");
    EXPECT_EQ(w->Lv1Rows->cellText(1, QrPenalty), "0.00");
    EXPECT_EQ(w->txtTotalAmount->text(), "1234.50");
    EXPECT_EQ(w->txtTotalDiscountAmt->text(), "10.00");
    EXPECT_EQ(w->txtTotalPaymentAmt->text(), "1244.50");

    // F9 twice restores the header; the list stays.
    pressKey(w->Lv1, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), "SIMPLE RECEIPT REGISTER");
    EXPECT_EQ(w->Lv1Rows->rowCount(), 2);
    // Printed without a new OK: the rows are still the quick receipts, but the title is the header
    // as F9 left it.
    w->cmdPrint_Click();
    QVector<QVariantMap> got = ReadPrintingRows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].value("t16").toString(), "SIMPLE RECEIPT REGISTER");
    EXPECT_EQ(got[0].value("t1").toString(), "01-05-2024");
    EXPECT_EQ(got[0].value("t2").toString(), "Cash");
    EXPECT_EQ(got[0].value("t4").toString(), "ABC Traders");
    EXPECT_DOUBLE_EQ(got[0].value("n2").toDouble(), 1000.5);
    // The printed total of the first row is 1000.5 plus its penalty of 10.
    EXPECT_DOUBLE_EQ(got[0].value("n4").toDouble(), 1010.5);
    EXPECT_TRUE(got[0].value("n1").isNull());
    EXPECT_TRUE(got[0].value("t3").isNull() || got[0].value("t3").toString().isEmpty());
    pressKey(w->Lv1, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), "QUICK RECEIPT REGISTER");

    // The draw receipt header does not switch.
    ShowQuickPaymentRegister(2);
    pressKey(w->Lv1, Qt::Key_F9);
    EXPECT_EQ(w->lblHeader->text(), "DRAW RECEIPT REGISTER");

    // Enter on a row reopens its voucher; the register keeps its rows.
    ShowQuickPaymentRegister(1);
    w->Lv1->setFocus();
    // Row 1 is voucher 12, because the list still holds the "ab" search in date order.
    w->Lv1->setCurrentIndex(w->Lv1Rows->index(1, QrDate));
    pressKey(w->Lv1, Qt::Key_Return);
    EXPECT_EQ(reopened, 12);
    EXPECT_EQ(w->Lv1Rows->rowCount(), 2);

    // A period without vouchers: an empty list and "0" totals; printing empties Printing.
    w->dtpFromDate->setDate(QDate(2024, 7, 1));
    w->dtpToDate->setDate(QDate(2024, 7, 31));
    w->cmdOK_Click();
    EXPECT_EQ(w->Lv1Rows->rowCount(), 0);
    EXPECT_EQ(w->txtTotalAmount->text(), "0");
    // Two rows were printed earlier in this test, so an empty result shows that printing replaces
    // the old rows even when there is nothing to list.
    w->cmdPrint_Click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
}

// The register the window holds decides its header, its caption, what OK lists and the print's
// title. F9 puts the held register in its simple form, which lists the simple kind, and back; the draw
// receipts have no simple form; a register chosen from the menu comes in its quick form, and an
// index of no register changes nothing.
TEST_F(QuickRegisterTest, HeldRegisterDecidesHeaderListAndPrint) {
    seed();
    QPointer<frmQuickPaymentRegister> w = ShowQuickPaymentRegister(0);
    ASSERT_TRUE(showActive(w));
    w->dtpFromDate->setDate(QDate(2024, 5, 1));
    w->dtpToDate->setDate(QDate(2024, 5, 31));
    // Lies outside the menu indexes used in the steps, so it cannot be taken for a register.
    constexpr int kF9 = -1;
    struct Step {
        int menu;  // the register chosen from the menu, or kF9
        const char* header;
        const char* caption;
        QVector<qint64> listed;
    };
    const QVector<qint64> receipts{11, 13, 14, 12};
    // The steps run on one window and each starts from the register the step before left, so their
    // order matters. Index 7 comes while the simple receipts are held: had it reset anything,
    // header or list would differ from the step above it.
    for (const Step& s : {Step{0, "QUICK PAYMENT REGISTER", "QUICK PAYMENT", {16}},
                          Step{kF9, "SIMPLE PAYMENT REGISTER", "QUICK PAYMENT", {18}},
                          Step{1, "QUICK RECEIPT REGISTER", "QUICK RECEIPT", receipts},
                          Step{kF9, "SIMPLE RECEIPT REGISTER", "QUICK RECEIPT", {19}},
                          Step{7, "SIMPLE RECEIPT REGISTER", "QUICK RECEIPT", {19}},
                          Step{kF9, "QUICK RECEIPT REGISTER", "QUICK RECEIPT", receipts},
                          Step{2, "DRAW RECEIPT REGISTER", "DRAW RECEIPT", {17}},
                          Step{kF9, "DRAW RECEIPT REGISTER", "DRAW RECEIPT", {17}}}) {
        SCOPED_TRACE(s.header);
        if (s.menu == kF9) {
            pressKey(w->Lv1, Qt::Key_F9);
        } else {
            EXPECT_EQ(ShowQuickPaymentRegister(s.menu), w.data());
        }
        EXPECT_EQ(w->lblHeader->text(), s.header);
        // The caption keeps the quick name in the simple form; the header alone tells the two
        // forms apart.
        EXPECT_EQ(w->windowTitle(), s.caption);
        w->cmdOK_Click();
        EXPECT_EQ(ids(w->Lv1Rows->rows()), s.listed);
        w->cmdPrint_Click();
        const QVector<QVariantMap> printed = ReadPrintingRows();
        // Stops here on a wrong count, so the row looked at next is one that this step printed.
        ASSERT_EQ(printed.size(), s.listed.size());
        if (!printed.isEmpty()) {
            EXPECT_EQ(printed[0].value("t16").toString(), s.header);
        }
    }
}

}  // namespace
