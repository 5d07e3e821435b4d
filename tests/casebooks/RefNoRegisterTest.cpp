// The EMI receipt register: the lines of a period and an account-name prefix (bound, an empty text
// narrowing nothing), the total, the keys, reopening a receipt and the print rows. Cases and
// receipts are written through the case save and the quick receipt save.
#include "entries/QuickEntry.h"
#include "entries/QuickPosting.h"
#include "entries/VoucherDispatch.h"
#include "app/WindowHost.h"
#include "entries/frmQuickPayment.h"
#include "cases/CaseSaveTestUtil.h"
#include "casebooks/RefNoRegister.h"
#include "casebooks/frmRefNoRegister.h"
#include "reports/PrintingTable.h"
#include "reports/frmPrint1.h"

#include <QGroupBox>

namespace hv::test {
namespace {

// ---- the total ----

TEST(RefNoRegisterTotal, AddsTheAmountCellsLineByLine) {
    struct Case {
        QVector<qint64> paise;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "0"},                                 // an empty list leaves "0"
        {{10000, 25050}, "350.50"},
        {{0}, "0.00"},                             // one line: the "##0.00#" form
        {{150000, -50000}, "1000.00"},             // a negative line takes its sign into the sum
        {{9999999999, 1}, "100000000.00"},         // no digit grouping
        {QVector<qint64>(10000, 10), "1000.00"},   // ten thousand lines of 0.10 add up exactly
    };
    for (const Case& c : cases) {
        QVector<Amount> amounts;
        for (qint64 p : c.paise)
            amounts << Amount::fromPaise(p);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(refNoRegisterTotal(amounts), c.expected);
    }
}

// ---- the window over cases and receipts ----

class RefNoRegisterTest : public CaseSaveTest {
protected:
    void SetUp() override {
        CaseSaveTest::SetUp();
        // Case 23 of Ravi Kumar and case 24 of Sita Devi, each 12 instalments of 4666.67 from
        // 01-05-2024.
        raviCase = CaseSave::save(goodCase()).voucherId;
        CaseValues sita = goodCase();
        sita.vchNo = 24;
        sita.caseNo = "24";
        sita.customer = {0, "Sita Devi"};
        sitaCase = CaseSave::save(sita).voucherId;
    }
    void TearDown() override {
        clearVoucherLoaders();
        if (reg)
            delete reg.data();
        CaseSaveTest::TearDown();
    }

    // A quick receipt of amount from the party against its case, spread over the oldest
    // instalments as the quick entry window spreads it; its VoucherID.
    static qint64 receive(qint64 party, const QString& name, qint64 caseId, const QString& vchNo, const QDate& date,
                          double amount) {
        return quickReceiptOf(party, name, date, amount, vchNo, caseId);
    }

    // The register as the menu opens it.
    frmRefNoRegister* openRegister() {
        reg = ShowRefNoRegister();
        EXPECT_TRUE(showActive(reg));
        return reg.data();
    }
    // The register listed again over from..to with the account-name text.
    void list(const QDate& from, const QDate& to, const QString& search = {}) {
        reg->dtpFromDate->setDate(from);
        reg->dtpToDate->setDate(to);
        reg->txtSearch5->setText(search);
        reg->cmdOK->click();
        QApplication::processEvents();
    }
    QStringList line(int row) const {
        QStringList out;
        for (int c = 0; c < RnColumnCount; ++c)
            out << reg->Lv1->model()->index(row, c).data().toString();
        return out;
    }
    QVector<QStringList> lines() const {
        QVector<QStringList> out;
        for (int r = 0; r < reg->Lv1->model()->rowCount(); ++r)
            out << line(r);
        return out;
    }
    void doubleClick(int row) {
        const QModelIndex it = reg->Lv1->model()->index(row, RnDate);
        ASSERT_TRUE(it.isValid());
        reg->Lv1->setCurrentIndex(it);
        const QRect r = reg->Lv1->visualRect(it);
        QTest::mouseClick(reg->Lv1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(reg->Lv1->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    static frmQuickPayment* quickWindow() { return openWindow<frmQuickPayment>(QStringLiteral("frmQuickPayment")); }

    qint64 raviCase = 0, sitaCase = 0;
    QPointer<frmRefNoRegister> reg;
};

TEST_F(RefNoRegisterTest, OpensEmptyOnTheLatestVoucherDateOfAnyKind) {
    receive(cwRavi, "Ravi Kumar", raviCase, "1", QDate(2024, 6, 5), 100);
    // A later voucher of another kind sets the date, though no receipt falls on it.
    insertRow(db(), "Voucher", {{"VoucherID", 900}, {"TransactionType", "Journal"}, {"EntryDate", "2024-06-20"}});
    frmRefNoRegister* w = openRegister();
    EXPECT_EQ(w->windowTitle(), "");
    EXPECT_EQ(w->lblHeader->text(), "EMI RECEIPT REGISTER");
    EXPECT_EQ(w->fraDr->title(), "Total Amount");
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_EQ(headers(w->Lv1), QStringList({"ID", "Date", "Rect No.", "EMI No.", "Party Name", "Amount"}));
    EXPECT_TRUE(w->Lv1->isColumnHidden(RnId));
    EXPECT_EQ(w->txtFromDate->text(), "20-06-2024");
    EXPECT_EQ(w->txtToDate->text(), "20-06-2024");
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2024, 6, 20));
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 6, 20));
    EXPECT_EQ(w->Lv1->model()->rowCount(), 0);
    EXPECT_EQ(w->dtpFromDate->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w->dtpToDate->maximumDate(), QDate(2025, 3, 31));
    // The first OK lists nothing: no receipt on that day.
    w->cmdOK->click();
    EXPECT_EQ(w->Lv1->model()->rowCount(), 0);
    EXPECT_EQ(w->txtTotalAmount->text(), "0");
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

// Receipts of two parties over three days: the lines of each period and text, and their total.
TEST_F(RefNoRegisterTest, ListsTheSetOffsOfThePeriodAndPrefixWithTheirTotal) {
    const qint64 r1 = receive(cwRavi, "Ravi Kumar", raviCase, "1", QDate(2024, 6, 5), 100);
    const qint64 r2 = receive(cwSita, "Sita Devi", sitaCase, "2", QDate(2024, 6, 5), 250.5);
    // Settles the rest of instalment 1, all of instalment 2 and 100 of instalment 3.
    const qint64 r3 = receive(cwRavi, "Ravi Kumar", raviCase, "3", QDate(2024, 6, 7), 9333.34);
    ASSERT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'").toInt(), 5);
    // Rows the quick receipt save does not write: another kind, a row without a party name and a
    // party whose name holds an apostrophe and a "%".
    insertRow(db(), "Ref", {{"RefID", 7001.0}, {"RefNo", 1.0}, {"VoucherID", 801.0}, {"VchNo", 9.0},
                            {"TransactionType", "Quick Payment"}, {"Method", "Adjustment"}, {"AccountName", "Ravi Kumar"},
                            {"RefAmount", 40.0}, {"EntryDate", "2024-06-05"}});
    insertRow(db(), "Ref", {{"RefID", 7002.0}, {"RefNo", 2.0}, {"VoucherID", 802.0}, {"VchNo", 10.0},
                            {"TransactionType", "Quick Receipt"}, {"Method", "Adjustment"}, {"RefAmount", 60.0},
                            {"EntryDate", "2024-06-06"}});
    insertRow(db(), "Ref", {{"RefID", 7003.0}, {"VoucherID", 803.0}, {"TransactionType", "Quick Receipt"},
                            {"Method", "Adjustment"}, {"AccountName", "O'Brien 50% Traders"}, {"EntryDate", "2024-06-06"}});
    const QString id1 = QString::number(r1), id2 = QString::number(r2), id3 = QString::number(r3);
    const QStringList ravi1{id1, "05-06-2024", "1", "1", "Ravi Kumar", "100.00"};
    const QStringList sita2{id2, "05-06-2024", "2", "1", "Sita Devi", "250.50"};
    const QStringList ravi3a{id3, "07-06-2024", "3", "1", "Ravi Kumar", "4566.67"};
    const QStringList ravi3b{id3, "07-06-2024", "3", "2", "Ravi Kumar", "4666.67"};
    const QStringList ravi3c{id3, "07-06-2024", "3", "3", "Ravi Kumar", "100.00"};
    const QStringList noName{"802", "06-06-2024", "10", "2", "", "60.00"};
    const QStringList obrien{"803", "06-06-2024", "", "", "O'Brien 50% Traders", "0.00"};

    struct Case {
        const char* what;
        QDate from, to;
        QString search;
        QVector<QStringList> expected;
        const char* total;
    };
    const QDate d5(2024, 6, 5), d6(2024, 6, 6), d7(2024, 6, 7), d8(2024, 6, 8);
    const Case cases[] = {
        {"one day, by receipt number", d5, d5, "", {ravi1, sita2}, "350.50"},
        {"a receipt over three instalments", d7, d7, "", {ravi3a, ravi3b, ravi3c}, "9333.34"},
        {"a day without receipts", d8, d8, "", {}, "0"},
        {"an empty text keeps rows without a party name", d6, d6, "", {obrien, noName}, "60.00"},
        {"by date, then number", d5, d7, "", {ravi1, sita2, obrien, noName, ravi3a, ravi3b, ravi3c}, "9743.84"},
        {"a prefix, letter case ignored", d5, d7, "ravi", {ravi1, ravi3a, ravi3b, ravi3c}, "9433.34"},
        {"not a prefix", d5, d7, "Kumar", {}, "0"},
        {"an apostrophe is plain text", d5, d7, "O'Brien", {obrien}, "0.00"},
        {"a percent sign is plain text", d5, d7, "%", {}, "0"},
        {"the other letters of the pattern too", d5, d7, "O'Brien 50%", {obrien}, "0.00"},
    };
    frmRefNoRegister* w = openRegister();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list(c.from, c.to, c.search);
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(w->txtTotalAmount->text(), c.total);
    }
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(RefNoRegisterTest, AFailingQueryKeepsTheListAndTotal) {
    receive(cwRavi, "Ravi Kumar", raviCase, "1", QDate(2024, 6, 5), 100);
    frmRefNoRegister* w = openRegister();
    list(QDate(2024, 6, 5), QDate(2024, 6, 5));
    ASSERT_EQ(w->Lv1->model()->rowCount(), 1);
    exec(db(), "ALTER TABLE Ref RENAME TO RefGone");
    w->cmdOK->click();
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->records().at(0).text.startsWith("Error ")) << msg->records().at(0).text.toStdString();
    EXPECT_EQ(w->Lv1->model()->rowCount(), 1);
    EXPECT_EQ(w->txtTotalAmount->text(), "100.00");
    exec(db(), "ALTER TABLE RefGone RENAME TO Ref");
}

TEST_F(RefNoRegisterTest, TypedDatesReachTheQueryOnlyThroughEnter) {
    receive(cwRavi, "Ravi Kumar", raviCase, "1", QDate(2024, 6, 5), 100);
    receive(cwRavi, "Ravi Kumar", raviCase, "2", QDate(2024, 6, 7), 200);
    frmRefNoRegister* w = openRegister();  // both dates 07-06-2024
    // Typed without Enter: the pickers keep 07-06-2024.
    w->txtFromDate->setFocus();
    w->txtFromDate->selectAll();
    QTest::keyClicks(w->txtFromDate, "05-06-2024");
    w->cmdOK->click();
    EXPECT_EQ(w->Lv1->model()->rowCount(), 1);
    // Enter takes the date to the picker and the focus to the To box; Enter there moves to OK
    // without listing.
    w->Lv1Rows->clear();
    w->txtFromDate->setFocus();
    QTest::keyClick(w->txtFromDate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->dtpFromDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(QApplication::focusWidget(), w->txtToDate);
    QTest::keyClick(w->txtToDate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
    EXPECT_EQ(w->Lv1->model()->rowCount(), 0);
    w->cmdOK->click();
    EXPECT_EQ(w->Lv1->model()->rowCount(), 2);
    EXPECT_EQ(w->txtTotalAmount->text(), "300.00");
    // An impossible date is refused and keeps the focus.
    w->txtToDate->setFocus();
    w->txtToDate->selectAll();
    QTest::keyClicks(w->txtToDate, "31-02-2024");
    QTest::keyClick(w->txtToDate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(msg->lastText(), "Date not valid!!!");
    EXPECT_EQ(QApplication::focusWidget(), w->txtToDate);
    EXPECT_EQ(w->dtpToDate->date(), QDate(2024, 6, 7));
}

// Each line of a receipt over three instalments opens the same receipt, by a double-click or by
// Enter on the line the cursor keys moved to; the register keeps its lines.
TEST_F(RefNoRegisterTest, DoubleClickOrEnterReopensTheReceiptForUpdate) {
    RegisterQuickEntryLoaders();
    const qint64 id = receive(cwRavi, "Ravi Kumar", raviCase, "3", QDate(2024, 6, 7), 9433.34);
    frmRefNoRegister* w = openRegister();
    list(QDate(2024, 6, 7), QDate(2024, 6, 7));
    ASSERT_EQ(w->Lv1->model()->rowCount(), 3);
    const auto reopened = [&] {
        frmQuickPayment* q = quickWindow();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->txtVoucherID->text(), QString::number(id));
        EXPECT_EQ(q->cmdSave->text(), "Updat&e");
        EXPECT_EQ(q->txtAmount->text(), "9433.34");
        EXPECT_EQ(w->Lv1->model()->rowCount(), 3);
        delete q;
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        doubleClick(row);
        reopened();
    }
    // From the keyboard: Down selects the next line, Enter reopens it.
    ASSERT_TRUE(showActive(w));
    w->Lv1->setFocus();
    w->Lv1->setCurrentIndex(w->Lv1->model()->index(0, RnDate));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        if (row > 0)
            QTest::keyClick(w->Lv1, Qt::Key_Down);
        const QModelIndexList selected = w->Lv1->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.at(0).row(), row);
        QTest::keyClick(w->Lv1, Qt::Key_Return);
        QApplication::processEvents();
        reopened();
        ASSERT_TRUE(showActive(w));
        w->Lv1->setFocus();
    }
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(RefNoRegisterTest, NothingReopensWithoutALineOrASelection) {
    RegisterQuickEntryLoaders();
    receive(cwRavi, "Ravi Kumar", raviCase, "1", QDate(2024, 6, 5), 100);
    frmRefNoRegister* w = openRegister();
    // An empty list.
    w->Lv1->setFocus();
    QTest::keyClick(w->Lv1, Qt::Key_Return);
    w->Lv1_DblClick();
    // A line, but none selected.
    list(QDate(2024, 6, 5), QDate(2024, 6, 5));
    ASSERT_EQ(w->Lv1->model()->rowCount(), 1);
    w->Lv1->clearSelection();
    w->Lv1->setFocus();
    QTest::keyClick(w->Lv1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(quickWindow(), nullptr);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

TEST_F(RefNoRegisterTest, EscClosesTheRegister) {
    frmRefNoRegister* w = openRegister();
    w->txtSearch5->setFocus();
    QTest::keyClick(w->txtSearch5, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(reg.isNull() || !reg->isVisible());
}

// ---- print ----

TEST_F(RefNoRegisterTest, PrintWritesTheLinesAsShownWithoutQueryingAgain) {
    exec(companyDb(), "UPDATE Company SET TINNo = '27ABC', mobile = '9000000009'");
    receive(cwRavi, "Ravi Kumar", raviCase, "1", QDate(2024, 6, 5), 100);
    receive(cwSita, "Sita Devi", sitaCase, "2", QDate(2024, 6, 5), 250.5);
    receive(cwRavi, "Ravi Kumar", raviCase, "3", QDate(2024, 6, 7), 9333.34);
    frmRefNoRegister* w = openRegister();
    list(QDate(2024, 6, 5), QDate(2024, 6, 7));
    ASSERT_EQ(w->Lv1->model()->rowCount(), 5);
    // Changed after the last OK: not reflected in the print.
    w->dtpFromDate->setDate(QDate(2024, 6, 7));
    w->txtSearch5->setText("Sita");
    w->cmdPrint->click();
    ASSERT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();

    const QVector<QVariantMap> rows = ReadPrintingRows();
    struct Expected {
        const char *date, *rectNo, *party, *amount;
    };
    const Expected expected[] = {
        {"05-06-2024", "1", "Ravi Kumar", "100.00"},  {"05-06-2024", "2", "Sita Devi", "250.50"},
        {"07-06-2024", "3", "Ravi Kumar", "4566.67"}, {"07-06-2024", "3", "Ravi Kumar", "4666.67"},
        {"07-06-2024", "3", "Ravi Kumar", "100.00"},
    };
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap& r = rows.at(i);
        EXPECT_EQ(r.value("t1").toString(), expected[i].date);
        EXPECT_EQ(r.value("t2").toString(), expected[i].rectNo);
        EXPECT_EQ(r.value("t4").toString(), expected[i].party);
        EXPECT_EQ(r.value("t5").toString(), expected[i].amount);
        EXPECT_EQ(r.value("t16").toString(), "EMI RECEIPT REGISTER");
        EXPECT_EQ(r.value("c1").toString(), "Test Finance");
        EXPECT_EQ(r.value("c4").toString(), "Pune");
        EXPECT_EQ(r.value("c6").toString(), "9000000009");
        EXPECT_EQ(r.value("c7").toString(), "27ABC");
        // No "EMI No.", serial, period or c8.
        EXPECT_TRUE(r.value("t3").toString().isEmpty());
        EXPECT_TRUE(r.value("n1").isNull());
        EXPECT_TRUE(r.value("t17").toString().isEmpty());
        EXPECT_TRUE(r.value("c8").toString().isEmpty());
    }
    auto* report = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->templatePath().endsWith("Reports/QuickPaymentRegister.rpt"));
    EXPECT_EQ(report->zoom(), 115);
    delete report;
}

TEST_F(RefNoRegisterTest, PrintOfAnEmptyListShowsTheTemplateWithNoLines) {
    receive(cwRavi, "Ravi Kumar", raviCase, "1", QDate(2024, 6, 5), 100);
    frmRefNoRegister* w = openRegister();
    list(QDate(2024, 6, 5), QDate(2024, 6, 5));
    w->cmdPrint->click();
    ASSERT_EQ(ReadPrintingRows().size(), 1);
    delete openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    list(QDate(2024, 6, 6), QDate(2024, 6, 6));
    ASSERT_EQ(w->Lv1->model()->rowCount(), 0);
    w->cmdPrint->click();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
    auto* report = openWindow<frmPrint1>(QStringLiteral("frmPrint1"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->templatePath().endsWith("Reports/QuickPaymentRegister.rpt"));
    delete report;
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join('|').toStdString();
}

}  // namespace
}  // namespace hv::test
