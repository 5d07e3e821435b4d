#include "books/BooksFixture.h"
#include "books/BookList.h"
#include "books/LogBookInterest.h"
#include "books/frmLogBook.h"

#include "app/LoginState.h"
#include "app/Rights.h"
#include "entries/VoucherPosting.h"
#include "entries/frmPayment.h"
#include "app/TypedListModel.h"
#include "support/KeyPress.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace hv;
using namespace hv::test;

namespace {

std::string liwStr(const QString& s) { return s.toStdString(); }

class LogBookInterestWindowTest : public BooksTest {
protected:
    static std::unique_ptr<frmLogBook> liwOpen(const QString& account, const QDate& from = QDate(2024, 4, 1),
                                               const QDate& to = QDate(2025, 3, 31)) {
        auto w = std::make_unique<frmLogBook>();
        w->cboAccountName->setEditText(account);
        EXPECT_TRUE(w->dtpFromDate->setDate(from));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        w->lv1->setFocus();
        EXPECT_TRUE(showActive(w.get()));
        return w;
    }
    // The worked example on O'Neil Traders: a payment of 5000 on 01-01-2025 and a receipt of 3000
    // on 15-02-2025, with 1.5 % / 10 grace days on debits and 1.2 % on credits.
    struct LiwVouchers {
        qint64 payment = 0, receipt = 0;
    };
    static LiwVouchers liwWorkedExample(frmLogBook& w) {
        LiwVouchers v;
        v.payment = post("Payment", QDate(2025, 1, 1),
                         {dr(kBkONeil, "O'Neil Traders", 5000), cr(kBkCash, "Cash", 5000)});
        v.receipt = post("Receipt", QDate(2025, 2, 15),
                         {dr(kBkCash, "Cash", 3000), cr(kBkONeil, "O'Neil Traders", 3000)});
        w.txtInterestRate->setText("1.5%");
        w.txtInterestRate1->setText("1.2");
        w.txtGraceDays->setText("10");
        w.txtGraceDays1->clear();
        return v;
    }
    static QStringList liwColumn(const QTreeView* list, int column) {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, column).data().toString();
        return out;
    }
    static qint64 liwCount(const QString& sql, const QVariantList& params = {}) {
        return scalar(companyDb(), sql, params).toLongLong();
    }
};

}  // namespace

// The rates are applied per 30 days (the worked example above: 5000 at 1.5 over 79 days gives
// 197.50), and the captions of the rate boxes say so: none names a year.
TEST_F(LogBookInterestWindowTest, RateCaptionsStateThePeriodTheRateIsAppliedFor) {
    auto w = liwOpen("O'Neil Traders");
    QStringList rateCaptions;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        EXPECT_FALSE(l->text().contains("p.a.")) << l->text().toStdString();
        if (l->buddy() == w->txtInterestRate || l->buddy() == w->txtInterestRate1)
            rateCaptions << l->text();
    }
    EXPECT_EQ(rateCaptions.size(), 2);
    for (const QString& c : rateCaptions)
        EXPECT_TRUE(c.contains("per 30 days")) << c.toStdString();
}

// Pressing "Interest" loads the list of the account typed with an apostrophe: the opening row and
// the two movements, all ticked, the worked example's days and interest, and the totals under it.
TEST_F(LogBookInterestWindowTest, InterestButtonLoadsTheTickedListAndItsTotals) {
    auto w = liwOpen("O'Neil Traders");
    liwWorkedExample(*w);
    w->cmdInterest->click();
    EXPECT_EQ(w->viewArea->currentWidget(), w->fraInterest);
    ASSERT_EQ(rowCount(w->lvInterest), 3);
    EXPECT_EQ(cells(w->lvInterest, 0),
              (QStringList{"01-04-2024", "", "", "Opening Balance", "", "0.00", "364", "", "0.00"}));
    EXPECT_EQ(liwColumn(w->lvInterest, InDays), (QStringList{"364", "79", "44"}));
    EXPECT_EQ(liwColumn(w->lvInterest, InDrInt), (QStringList{"", "197.50", ""}));
    EXPECT_EQ(liwColumn(w->lvInterest, InCrInt), (QStringList{"0.00", "", "52.80"}));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(w->lvInterest->model()->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked) << r;
    EXPECT_EQ(liwStr(w->txtTotalDrInt->text()), "5000.00");
    EXPECT_EQ(liwStr(w->txtTotalCrInt->text()), "3000.00");
    EXPECT_EQ(liwStr(w->txtIntDr->text()), "197.50");
    EXPECT_EQ(liwStr(w->txtIntCr->text()), "52.80");
    EXPECT_EQ(liwStr(w->txtNetInterest->text()), "144.70 Dr.");
    EXPECT_EQ(w->RunningBalance, Amount::fromPaise(200000));
    EXPECT_TRUE(msg->records().empty()) << liwStr(msg->lastText());

    // Clearing a tick changes no box; OK loads again with every row ticked.
    w->lvInterest->model()->setData(w->lvInterest->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(liwStr(w->txtIntDr->text()), "197.50");
    w->cmdOK->click();
    EXPECT_EQ(w->lvInterest->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// A name that matches no account loads nothing and says so; the list is emptied.
TEST_F(LogBookInterestWindowTest, UnknownAccountRefusesEveryViewOfThisFile) {
    auto w = liwOpen("O'Neil Traders");
    liwWorkedExample(*w);
    w->cmdInterest->click();
    ASSERT_EQ(rowCount(w->lvInterest), 3);
    w->cboAccountName->setEditText("Nobody's Account");
    for (QPushButton* view : {w->cmdInterest, w->cmdMonthlySummary, w->cmdDailyBalance}) {
        msg->clear();
        view->click();
        w->cmdOK->click();
        EXPECT_TRUE(msg->lastText().contains("Nobody's Account")) << liwStr(view->text());
    }
    EXPECT_EQ(rowCount(w->lvInterest), 0);
    EXPECT_EQ(rowCount(w->lv6), 0);
    EXPECT_EQ(rowCount(w->lv5), 0);
}

// Posting fills the journal window for review: the account against 990 or 991 for the net,
// kind "Journal", caption "JOURNAL", dated at the To date, totals balanced, nothing saved.
// Before any load it opens nothing.
TEST_F(LogBookInterestWindowTest, PostingFillsTheJournalWindowAndSavesNothing) {
    auto w = liwOpen("O'Neil Traders");
    liwWorkedExample(*w);
    w->lblPostInterest_Click();
    EXPECT_EQ(openWindow<frmPayment>("frmPayment"), nullptr);

    struct Case {
        const char* what;
        const char* crRate;
        const char* ownDc;
        const char* fixedId;
        const char* fixedName;
        const char* amount;
        const char* total;
    };
    const Case cases[] = {
        {"the account owes", "1.2", "D", "990", "Interest Received", "144.7", "144.70"},
        {"interest is owed to it", "5", "C", "991", "Interest Paid", "22.5", "22.50"},
    };
    const qint64 vouchers = liwCount("SELECT COUNT(*) FROM Voucher");
    for (const Case& c : cases) {
        w->txtInterestRate1->setText(c.crRate);  // 5 % on the credit: 220.00 against 197.50
        w->cmdInterest->click();
        w->lblPostInterest_Click();
        frmPayment* p = openWindow<frmPayment>("frmPayment");
        ASSERT_NE(p, nullptr) << c.what;
        ASSERT_EQ(p->Lvw1Rows->rowCount(), 2) << c.what;
        const TypedListModel* lines = p->Lvw1Rows;
        auto own = [lines](int c) { return lines->cellText(0, c); };
        auto fixed = [lines](int c) { return lines->cellText(1, c); };
        const bool ownDebit = std::string(c.ownDc) == "D";
        EXPECT_EQ(liwStr(own(0)), std::to_string(kBkONeil)) << c.what;
        EXPECT_EQ(liwStr(own(1)), c.ownDc) << c.what;
        EXPECT_EQ(liwStr(own(2)), "O'Neil Traders") << c.what;
        EXPECT_EQ(liwStr(own(ownDebit ? 3 : 4)), c.total) << c.what;  // the lines show two decimals
        EXPECT_EQ(lines->cellAmount(0, ownDebit ? 3 : 4), Amount::fromTyped(QString::fromLatin1(c.amount))) << c.what;
        EXPECT_TRUE(own(ownDebit ? 4 : 3).isEmpty()) << c.what;
        EXPECT_EQ(liwStr(fixed(0)), c.fixedId) << c.what;
        EXPECT_EQ(liwStr(fixed(1)), ownDebit ? "C" : "D") << c.what;
        EXPECT_EQ(liwStr(fixed(2)), c.fixedName) << c.what;
        EXPECT_EQ(liwStr(fixed(ownDebit ? 4 : 3)), c.total) << c.what;
        EXPECT_TRUE(own(5).isEmpty() && fixed(5).isEmpty()) << c.what;
        EXPECT_EQ(liwStr(p->txtTranType->text()), "Journal") << c.what;
        EXPECT_EQ(liwStr(p->lblHeader->text()), "JOURNAL") << c.what;
        EXPECT_EQ(liwStr(p->windowTitle()), "JOURNAL") << c.what;
        EXPECT_EQ(p->dtpDate->date(), QDate(2025, 3, 31)) << c.what;
        EXPECT_EQ(liwStr(p->txtDate->text()), "31-03-2025") << c.what;
        EXPECT_EQ(liwStr(p->txtTotalDrAmount->text()), c.total) << c.what;
        EXPECT_EQ(liwStr(p->txtTotalCrAmount->text()), c.total) << c.what;
        p->Lvw1Rows->clear();
    }
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher"), vouchers);
}

// The journal the interest fills is saved as the journal window saves any: the net booked on the
// account against account 990, both lines for the net to the paisa.
TEST_F(LogBookInterestWindowTest, ThePostedInterestJournalSavesTheNetOnBothLines) {
    auto w = liwOpen("O'Neil Traders");
    liwWorkedExample(*w);
    w->cmdInterest->click();
    w->lblPostInterest_Click();
    frmPayment* p = openWindow<frmPayment>("frmPayment");
    ASSERT_NE(p, nullptr);
    p->txtVchNo->setText("9");
    p->cmdSave->click();
    EXPECT_EQ(liwStr(msg->lastText()), "Journal Entry Saved");
    const QVector<QVariantMap> lines =
        rows(companyDb(), "SELECT AccountID, DC, Amount, Amount1 FROM Ledger WHERE TranType = 'Journal' ORDER BY rowid");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("AccountID").toLongLong(), kBkONeil);
    EXPECT_EQ(liwStr(lines[0].value("DC").toString()), "D");
    EXPECT_EQ(lines[0].value("Amount").toDouble(), 144.7);
    EXPECT_EQ(lines[1].value("AccountID").toLongLong(), 990);
    EXPECT_EQ(liwStr(lines[1].value("DC").toString()), "C");
    EXPECT_EQ(lines[1].value("Amount1").toDouble(), -144.7);
}

// The print writes every row, ticked or not, with the boxes as numbers, the headings, the account
// and the period, and shows the interest template.
TEST_F(LogBookInterestWindowTest, PrintWritesEveryRowWithTheBoxesAndHeadings) {
    auto w = liwOpen("O'Neil Traders");
    liwWorkedExample(*w);
    w->cmdInterest->click();
    w->lvInterest->model()->setData(w->lvInterest->model()->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    w->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << liwStr(msg->lastText());
    const QVector<QVariantMap> rows = printingRows();
    ASSERT_EQ(rows.size(), 3);
    auto s = [](const QVariantMap& m, const char* c) { return m.value(c).toString().toStdString(); };
    EXPECT_EQ(s(rows[0], "t1"), "01-04-2024");
    EXPECT_EQ(s(rows[0], "t3"), "Opening Balance");
    EXPECT_EQ(s(rows[1], "t4"), "5000");
    EXPECT_EQ(s(rows[1], "t5"), "0");
    EXPECT_EQ(s(rows[1], "t6"), "79");
    EXPECT_EQ(s(rows[1], "t7"), "197.50");
    EXPECT_EQ(s(rows[1], "t8"), "");
    EXPECT_EQ(s(rows[2], "t5"), "3000");
    EXPECT_EQ(s(rows[2], "t8"), "52.80");
    for (int i = 0; i < 3; ++i) {
        const QVariantMap& r = rows[i];
        EXPECT_EQ(r.value("n1").toInt(), i + 1);
        EXPECT_EQ(s(r, "t11"), "5000");
        EXPECT_EQ(s(r, "t12"), "3000");
        EXPECT_EQ(s(r, "t13"), "197.5");
        EXPECT_EQ(s(r, "t14"), "52.8");
        EXPECT_EQ(s(r, "t15"), "144.7");
        EXPECT_EQ(s(r, "t16"), "O'Neil Traders");
        EXPECT_EQ(s(r, "t17"), "From : 01-04-2024 To 31-03-2025");
        EXPECT_EQ(s(r, "t18"), "1.5");
        EXPECT_EQ(s(r, "t19"), "1.2");
        QStringList headings;
        for (int c = 23; c <= 30; ++c)
            headings << r.value(QString("t%1").arg(c)).toString();
        EXPECT_EQ(headings, (QStringList{"Date", "Type", "Account", "Dr Amt", "Cr Amt", "Days", "Dr Int", "Cr Int"}));
        EXPECT_EQ(s(r, "c7"), "TIN-77");
    }
    frmPrint1* report = reportWindow();
    ASSERT_NE(report, nullptr);
}

// Delete Entries asks with the count of ticked rows, deletes the ticked vouchers with their own
// attachments in one go and lists what is left. The opening row deletes nothing: the bills
// carried forward (Ref rows of voucher 0) and the account's own attachments of the same number
// survive. "No" deletes nothing.
TEST_F(LogBookInterestWindowTest, DeleteEntriesAsksThenDeletesOnlyTheTickedVouchers) {
    auto w = liwOpen("O'Neil Traders");
    const LiwVouchers v = liwWorkedExample(*w);
    const qint64 other = post("Payment", QDate(2024, 8, 1), {dr(kBkPartyA, "Party A", 10), cr(kBkCash, "Cash", 10)});
    insertRow(companyDb(), "Ref", {{"RefID", 301}, {"VoucherID", 0}, {"Method", "New Ref"}, {"RefAmount", 50}});
    insertRow(companyDb(), "Ref", {{"RefID", 302}, {"VoucherID", v.payment}, {"Method", "New Ref"}, {"RefAmount", 5}});
    for (const auto& [owner, kind] : {std::pair{v.payment, 0}, std::pair{v.payment, 1}, std::pair{qint64(0), 0}})
        insertRow(companyDb(), "Barcode", {{"ItemId", owner}, {"ON5", kind}, {"OT1", "scan.jpg"}});
    w->cmdInterest->click();
    ASSERT_EQ(rowCount(w->lvInterest), 3);

    msg->answer(MsgResult::No);
    w->cmdDelete->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(liwStr(msg->records()[0].text),
              "You have selected to delete 3 entries of \r\rAre you sure to Delete these entries?");
    EXPECT_EQ(liwStr(msg->records()[0].title), "Confirm Delete");
    EXPECT_EQ(msg->records()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?)", {v.payment, v.receipt}), 2);

    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(liwStr(msg->lastText()), "3 Delete Sucessfully");
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    for (const char* table : {"Voucher", "Ledger", "Ref"})
        EXPECT_EQ(liwCount(QString("SELECT COUNT(*) FROM %1 WHERE VoucherID IN (?, ?)").arg(table), {v.payment, v.receipt}),
                  0)
            << table;
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Ref WHERE VoucherID = 0"), 1);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Barcode WHERE ItemId = ? AND ON5 = 0", {v.payment}), 0);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Barcode WHERE ItemId = ? AND ON5 = 1", {v.payment}), 1);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Barcode WHERE ItemId = 0"), 1);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {other}), 1);
    EXPECT_EQ(rowCount(w->lvInterest), 1);  // reloaded: the opening row alone
}

// A voucher whose instalments have a receipt set off against them is refused with a message that
// names it and the receipts, and nothing of the ticked vouchers is deleted.
TEST_F(LogBookInterestWindowTest, DeleteRefusesAVoucherWithReceiptsSetOffAgainstIt) {
    auto w = liwOpen("O'Neil Traders");
    const LiwVouchers v = liwWorkedExample(*w);
    const qint64 receipt = post("Receipt", QDate(2025, 3, 1), {dr(kBkCash, "Cash", 100), cr(kBkPartyA, "Party A", 100)});
    insertRow(companyDb(), "Ref", {{"RefID", 411}, {"VoucherID", v.payment}, {"Method", "New Ref"}, {"RefAmount", 500}});
    insertRow(companyDb(), "Ref", {{"RefID", 411}, {"VoucherID", receipt}, {"Method", "Adjustment"}, {"RefAmount", 100}});
    w->cmdInterest->click();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(liwStr(msg->lastText()),
              liwStr(QString("The Payment of 01-01-2025, Voucher ID %1, can't be deleted: receipts are set off against "
                             "it.\n\nReceipt of 01-03-2025, Voucher ID %2\n\nDelete or change those receipts first. "
                             "Nothing was deleted.")
                         .arg(v.payment)
                         .arg(receipt)));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Critical);
    EXPECT_FALSE(msg->saw("3 Delete Sucessfully"));
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?)", {v.payment, v.receipt}), 2);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?", {v.receipt}), 2);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Ref WHERE RefID = 411"), 2);

    // A receipt's own set-off rows do not stop the receipt itself from going.
    w->cboAccountName->setEditText("Party A");
    w->cmdOK->click();
    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(liwStr(msg->lastText()), "2 Delete Sucessfully");
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {receipt}), 0);
}

// A month of a draw scheme posted (a journal of the draw kind) whose dues have draw receipts set
// off against them: the refusal speaks of that posting and those receipts, not of a master; more
// than five receipts are counted after the first five.
TEST_F(LogBookInterestWindowTest, DeleteRefusesADrawMonthNamingItsReceipts) {
    auto w = liwOpen("Party A");
    VoucherHead h;
    h.transactionType = "Journal";
    h.subType = "Draw";
    h.vchNo = 7;
    h.entryDate = QDate(2024, 5, 1);
    h.userId = 1;
    h.userName = "ADMIN";
    const qint64 month = VoucherPosting::save(h, {dr(kBkPartyA, "Party A", 700), cr(kBkRent, "Rent", 700)});
    insertRow(companyDb(), "Ref", {{"RefID", 501}, {"VoucherID", month}, {"Method", "New Ref"}, {"RefAmount", 700}});
    QVector<qint64> receipts;
    for (int day = 1; day <= 7; ++day) {
        receipts << post("Draw Receipt", QDate(2024, 6, day), {dr(kBkCash, "Cash", 100), cr(kBkPartyB, "Party B", 100)});
        insertRow(companyDb(), "Ref",
                  {{"RefID", 501}, {"VoucherID", receipts.back()}, {"Method", "Adjustment"}, {"RefAmount", 100}});
    }
    w->cmdInterest->click();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    QString expected = QString("The Journal (Draw) of 01-05-2024, Voucher ID %1, can't be deleted: receipts are set off "
                               "against it.\n")
                           .arg(month);
    for (int i = 0; i < 5; ++i)
        expected += QString("\nDraw Receipt of 0%1-06-2024, Voucher ID %2").arg(i + 1).arg(receipts[i]);
    expected += "\nand 2 more\n\nDelete or change those receipts first. Nothing was deleted.";
    EXPECT_EQ(liwStr(msg->lastText()), liwStr(expected));
    EXPECT_FALSE(msg->lastText().contains("Master"));
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {month}), 1);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Ref WHERE RefID = 501"), 8);
}

// A voucher saved again elsewhere after the list was read is no longer the one listed: Delete
// Entries refuses with the stale-voucher message and nothing goes, not even the vouchers listed
// before it; loaded again, the list deletes.
TEST_F(LogBookInterestWindowTest, DeleteEntriesRefusesAVoucherChangedSinceTheListWasRead) {
    auto w = liwOpen("O'Neil Traders");
    const LiwVouchers v = liwWorkedExample(*w);
    w->cmdInterest->click();
    ASSERT_EQ(rowCount(w->lvInterest), 3);
    exec(companyDb(), "UPDATE Voucher SET EditStamp = IFNULL(EditStamp, 0) + 1000 WHERE VoucherID = ?", {v.receipt});
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(liwStr(msg->lastText()), liwStr(VoucherPosting::staleText()));
    EXPECT_FALSE(msg->saw("3 Delete Sucessfully"));
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?)", {v.payment, v.receipt}), 2);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Ledger WHERE VoucherID IN (?, ?)", {v.payment, v.receipt}), 4);

    w->cmdOK->click();
    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(liwStr(msg->lastText()), "3 Delete Sucessfully");
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?)", {v.payment, v.receipt}), 0);
}

// Delete Entries without Delete of "Receipts": with the receipt ticked nothing goes and nothing
// is asked; with the receipt unticked, the payment (whose row keeps Delete) goes alone.
TEST_F(LogBookInterestWindowTest, DeleteEntriesFollowsTheDeleteRightOfEachVouchersKind) {
    auto w = liwOpen("O'Neil Traders");
    const LiwVouchers v = liwWorkedExample(*w);
    LoginWithout({{RightsArea::Receipt, Right::Delete}});
    w->cmdInterest->click();
    ASSERT_EQ(rowCount(w->lvInterest), 3);
    msg->clear();
    w->cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Receipt, Right::Delete)});
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?)", {v.payment, v.receipt}), 2);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Ledger WHERE VoucherID IN (?, ?)", {v.payment, v.receipt}), 4);

    w->lvInterestRows->setTicked(2, false);
    msg->clear();
    msg->answer(MsgResult::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(liwStr(msg->lastText()), "2 Delete Sucessfully");
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {v.payment}), 0);
    EXPECT_EQ(liwCount("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?", {v.receipt}), 1);
}

// The monthly summary lists April to March with the financial year's own years, even while the
// pickers stand in December; each month's debits and credits, the running balance from OpBal, the
// totals; its print writes the twelve rows with the title and serials.
TEST_F(LogBookInterestWindowTest, MonthlySummaryListsTwelveMonthsAndPrintsThem) {
    exec(companyDb(), "UPDATE Account SET OpBal = 1000, DC = 'D' WHERE AccountID = ?", {kBkONeil});
    post("Payment", QDate(2024, 5, 10), {dr(kBkONeil, "O'Neil Traders", 500), cr(kBkCash, "Cash", 500)});
    post("Payment", QDate(2024, 5, 20), {dr(kBkONeil, "O'Neil Traders", 250.5), cr(kBkCash, "Cash", 250.5)});
    post("Receipt", QDate(2025, 2, 3), {dr(kBkCash, "Cash", 2000), cr(kBkONeil, "O'Neil Traders", 2000)});
    auto w = liwOpen("O'Neil Traders", QDate(2024, 6, 1), QDate(2024, 12, 15));
    w->cmdMonthlySummary->click();
    EXPECT_EQ(w->viewArea->currentWidget(), w->fraMonthlySummary);
    EXPECT_EQ(rowCount(w->lv6), 0);  // loads on OK
    w->cmdOK->click();
    ASSERT_EQ(rowCount(w->lv6), 12);
    EXPECT_EQ(liwColumn(w->lv6, 0),
              (QStringList{"April - 2024", "May - 2024", "June - 2024", "July - 2024", "August - 2024",
                           "September - 2024", "October - 2024", "November - 2024", "December - 2024",
                           "January - 2025", "February - 2025", "March - 2025"}));
    EXPECT_EQ(cells(w->lv6, 0), (QStringList{"April - 2024", "0.00", "0.00", "1000.00 Dr."}));
    EXPECT_EQ(cells(w->lv6, 1), (QStringList{"May - 2024", "750.50", "0.00", "1750.50 Dr."}));
    EXPECT_EQ(cells(w->lv6, 10), (QStringList{"February - 2025", "0.00", "2000.00", "249.50 Cr."}));
    EXPECT_EQ(liwStr(w->txtOpBal6->text()), "1000.00 Dr.");
    EXPECT_EQ(liwStr(w->txtTotalDr6->text()), "750.50");
    EXPECT_EQ(liwStr(w->txtTotalCr6->text()), "2000.00");
    EXPECT_EQ(liwStr(w->txtBalance6->text()), "249.50 Cr.");

    w->cmdPrint->click();
    EXPECT_TRUE(msg->records().empty()) << liwStr(msg->lastText());
    const QVector<QVariantMap> rows = printingRows();
    ASSERT_EQ(rows.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(rows[i].value("n1").toInt(), i + 1);
        EXPECT_EQ(rows[i].value("t16").toString(), "MONTHLY SUMMARY OF : O'Neil Traders");
        EXPECT_EQ(rows[i].value("t1").toString(), cells(w->lv6, i)[0]);
        EXPECT_EQ(rows[i].value("t4").toString(), cells(w->lv6, i)[3]);
    }
    EXPECT_EQ(rows[1].value("t2").toString(), "750.50");
    EXPECT_EQ(rows[10].value("t3").toString(), "2000.00");
    ASSERT_NE(reportWindow(), nullptr);
}

// Daily balances: one row per date with entries in the period, the balance at the end of the date
// counting the opening and every earlier entry; a date whose entries cancel out is still listed;
// a zero balance reads "0.00 Cr.".
TEST_F(LogBookInterestWindowTest, DailyBalanceListsEachDateWithItsBalance) {
    exec(companyDb(), "UPDATE Account SET OpBal = 100, DC = 'D', OpBal1 = 100 WHERE AccountID = ?", {kBkONeil});
    post("Payment", QDate(2024, 4, 20), {dr(kBkONeil, "O'Neil Traders", 50), cr(kBkCash, "Cash", 50)});
    post("Receipt", QDate(2024, 6, 1), {dr(kBkCash, "Cash", 150), cr(kBkONeil, "O'Neil Traders", 150)});
    post("Payment", QDate(2024, 7, 9), {dr(kBkONeil, "O'Neil Traders", 30), cr(kBkCash, "Cash", 30)});
    post("Receipt", QDate(2024, 7, 9), {dr(kBkCash, "Cash", 30), cr(kBkONeil, "O'Neil Traders", 30)});
    post("Payment", QDate(2024, 9, 1), {dr(kBkONeil, "O'Neil Traders", 80), cr(kBkCash, "Cash", 80)});
    auto w = liwOpen("O'Neil Traders", QDate(2024, 5, 1), QDate(2024, 8, 31));
    w->cmdDailyBalance->click();
    w->cmdOK->click();
    ASSERT_EQ(rowCount(w->lv5), 2);
    EXPECT_EQ(cells(w->lv5, 0), (QStringList{"01-06-2024", "0.00 Cr.", ""}));
    EXPECT_EQ(cells(w->lv5, 1), (QStringList{"09-07-2024", "0.00 Cr.", ""}));
    EXPECT_TRUE(w->lv5->isColumnHidden(2));

    w->dtpToDate->setDate(QDate(2025, 3, 31));
    w->cmdOK->click();
    ASSERT_EQ(rowCount(w->lv5), 3);
    EXPECT_EQ(cells(w->lv5, 2), (QStringList{"01-09-2024", "80.00 Dr.", ""}));
    EXPECT_TRUE(msg->records().empty()) << liwStr(msg->lastText());
}

// The search button shows the draw frame with the account's memberships, active and closed, in
// stored order; "Winner Dt." stays empty; another account's numbers are not listed.
TEST_F(LogBookInterestWindowTest, SearchShowsTheAccountsDrawMembers) {
    struct Member {
        qint64 account;
        QVariant drawNo;
        const char* name;
        const char* status;
    };
    for (const Member& m : {Member{kBkONeil, 17, "O'Neil Traders", "Active"}, Member{kBkPartyA, 3, "Party A", "Active"},
                            Member{kBkONeil, 4, "O'Neil (Second)", "Close"}, Member{kBkONeil, QVariant(), "Spare", ""}})
        insertRow(companyDb(), "Ref1",
                  {{"AccountID", m.account}, {"DrawNo", m.drawNo}, {"DrawName", m.name}, {"SubType", m.status}});
    auto w = liwOpen("O'Neil Traders");
    EXPECT_FALSE(w->fraDraw->isVisible());
    w->cmdSearch->click();
    EXPECT_TRUE(w->fraDraw->isVisible());
    ASSERT_EQ(rowCount(w->LvDraw), 3);
    EXPECT_EQ(cells(w->LvDraw, 0), (QStringList{"17", "O'Neil Traders", "Active", ""}));
    EXPECT_EQ(cells(w->LvDraw, 1), (QStringList{"4", "O'Neil (Second)", "Close", ""}));
    EXPECT_EQ(cells(w->LvDraw, 2), (QStringList{"0", "Spare", "", ""}));
    EXPECT_TRUE(msg->records().empty()) << liwStr(msg->lastText());
}
