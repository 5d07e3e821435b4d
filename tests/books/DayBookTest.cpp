#include "books/BooksFixture.h"
#include "books/DayBook.h"
#include "books/frmDayBook.h"

#include "app/LoginState.h"
#include "app/TypedDate.h"
#include "support/PageCeiling.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

std::string dbStr(const QString& s) { return s.toStdString(); }

class DayBookTest : public BooksTest {
protected:
    std::unique_ptr<frmDayBook> open(const QDate& from, const QDate& to) {
        auto w = std::make_unique<frmDayBook>();
        EXPECT_TRUE(w->dtpFromDate->setDate(from));
        EXPECT_TRUE(w->dtpToDate->setDate(to));
        showNow(w.get());
        return w;
    }
    static QString ids(const QTreeView* list) {
        QStringList out;
        for (int i = 0; i < rowCount(list); ++i)
            out << cells(list, i)[0];
        return out.join(' ');
    }
};

}  // namespace

TEST(DayBookRules, ShortTypesAreTheWindowsOwn) {
    const std::pair<const char*, const char*> cases[] = {
        {"Quick Receipt", "Rect"}, {"Quick Payment", "Pmnt"}, {"Journal", "Jrnl"}, {"Purchase Return", "Pr Rt"},
        {"Payment", "Payment"},    {"Receipt", "Receipt"},    {"Contra", "Contra"}, {"journal", "journal"},
        {"Chq Issd", "Chq Issd"},  {"", ""},
    };
    for (const auto& [kind, shown] : cases)
        EXPECT_EQ(dbStr(dayBookShortType(kind)), shown) << kind;
}

// Two dates: each voucher's credit lines come before its debit lines, the date and the short type
// stand on its first line only, and every line carries the voucher's key.
TEST_F(DayBookTest, ListsVoucherByVoucherWithCreditsFirst) {
    const qint64 r1 = post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 1500), cr(kBkPartyA, "Party A", 1500)});
    const qint64 j1 = post("Journal", QDate(2024, 4, 11), {dr(kBkRent, "Rent", 12), cr(kBkPartyB, "Party B", 12)});
    const qint64 p1 = post("Payment", QDate(2024, 4, 10), {dr(kBkRent, "Rent", 250), cr(kBkCash, "Cash", 250)});
    ledger(9001, "Purchase Return", QDate(2024, 4, 11), kBkPartyA, "Party A", 12.375, "D", "returned");
    ledger(9001, "Purchase Return", QDate(2024, 4, 11), kBkRent, "Rent", 12.375, "C");
    post("Receipt", QDate(2024, 4, 12), {dr(kBkCash, "Cash", 5), cr(kBkPartyA, "Party A", 5)});  // outside

    auto w = open(QDate(2024, 4, 10), QDate(2024, 4, 11));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    const QString R = QString::number(r1), P = QString::number(p1), J = QString::number(j1);
    const QList<QStringList> expected = {
        {R, "10-04-2024", "Receipt", R, "Party A", "", "", "1500.00"},
        {R, "", "", "", "Cash", "", "1500.00", ""},
        {P, "10-04-2024", "Payment", P, "Cash", "", "", "250.00"},
        {P, "", "", "", "Rent", "", "250.00", ""},
        {J, "11-04-2024", "Jrnl", J, "Party B", "", "", "12.00"},
        {J, "", "", "", "Rent", "", "12.00", ""},
        // A stored amount with a third decimal shows it ("##0.00#"); the totals are money, in
        // whole paise by the one rounding.
        {"9001", "11-04-2024", "Pr Rt", "9001", "Rent", "", "", "12.375"},
        {"9001", "", "", "", "Party A", "returned", "12.375", ""},
    };
    ASSERT_EQ(rowCount(w->Lvw1), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cells(w->Lvw1, i), expected[i]) << i;
    EXPECT_EQ(dbStr(w->txtV1->text()), "1,774.38");  // 1500 + 250 + 12 + 12.38, Indian grouping
    EXPECT_EQ(dbStr(w->txtV2->text()), "1,774.38");
    EXPECT_FALSE(w->ProgressBar1->isVisible());
}

// The three filters keep whole vouchers that have one line matching all of them; typed text is
// bound, so an apostrophe or a "%" is a plain character.
TEST_F(DayBookTest, FiltersKeepWholeVouchers) {
    const qint64 a = post("Receipt", QDate(2024, 5, 2), {dr(kBkCash, "Cash", 15), cr(kBkPartyA, "Party A", 15)});
    const qint64 b = post("Payment", QDate(2024, 5, 2), {dr(kBkRent, "Rent", 150), cr(kBkCash, "Cash", 150)});
    const qint64 c = post("Receipt", QDate(2024, 5, 2), {dr(kBkBank, "State Bank", 1500), cr(kBkPartyB, "Party B", 1500)});
    const qint64 d = post("Journal", QDate(2024, 5, 2), {dr(kBkONeil, "O'Neil Traders", 15.75), cr(kBkRent, "Rent", 15.75)});
    const qint64 e = post("Receipt", QDate(2024, 5, 2), {dr(kBkCash, "Cash", 25), cr(kBkPartyB, "Party B", 25)});
    ledger(9100, "Quick Receipt", QDate(2024, 5, 2), kBkCash, "Cash", 40, "D");
    ledger(9100, "Quick Receipt", QDate(2024, 5, 2), kBkPartyA, "Party A", 40, "C");
    auto id = [](qint64 v) { return QString::number(v); };
    auto twice = [](const QString& s) { return s + ' ' + s; };
    struct Case {
        const char *account, *type, *amount;
        QString ids;
    };
    const Case cases[] = {
        {"", "", "", QStringList{twice(id(a)), twice(id(b)), twice(id(c)), twice(id(d)), twice(id(e)), "9100 9100"}.join(' ')},
        {"party a", "", "", QStringList{twice(id(a)), "9100 9100"}.join(' ')},
        {"Party A", "Quick", "", "9100 9100"},
        {"", "", "15", QStringList{twice(id(a)), twice(id(b)), twice(id(c)), twice(id(d))}.join(' ')},
        {"Cash", "", "15", QStringList{twice(id(a)), twice(id(b))}.join(' ')},
        {"", "", ">1000", ""},
        {"", "", "1000-5000", ""},
        {"O'Neil", "", "", twice(id(d))},
        {"%", "", "", ""},
        {"", "Rec", "25", twice(id(e))},
    };
    auto w = open(QDate(2024, 5, 1), QDate(2024, 5, 31));
    for (const Case& k : cases) {
        w->txtSearch->setText(k.account);
        w->txtSearch1->setText(k.type);
        w->txtSearch3->setText(k.amount);
        w->txtSearch2->setText("anything");  // no filter reads it
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        EXPECT_EQ(ids(w->Lvw1), k.ids) << k.account << " | " << k.type << " | " << k.amount;
    }
    EXPECT_TRUE(msg->records().empty()) << dbStr(msg->lastText());
}

// Totals with Indian grouping; an empty period gives "0.00" in both; an empty amount counts 0
// instead of stopping the load.
TEST_F(DayBookTest, TotalsAndEmptyAmounts) {
    post("Receipt", QDate(2024, 6, 1), {dr(kBkCash, "Cash", 123456.5), cr(kBkPartyA, "Party A", 123456.5)});
    ledger(9200, "Journal", QDate(2024, 6, 1), kBkRent, "Rent", QVariant(), "D");
    ledger(9200, "Journal", QDate(2024, 6, 1), kBkPartyB, "Party B", 0, "C");
    auto w = open(QDate(2024, 6, 1), QDate(2024, 6, 1));
    w->txtSearch->setText("Party B");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(rowCount(w->Lvw1), 2);
    EXPECT_EQ(dbStr(cells(w->Lvw1, 1)[6]), "0.00");
    w->txtSearch->clear();
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(dbStr(w->txtV1->text()), "1,23,456.50");
    EXPECT_EQ(dbStr(w->txtV2->text()), "1,23,456.50");
    ASSERT_TRUE(w->dtpFromDate->setDate(QDate(2024, 7, 1)));
    ASSERT_TRUE(w->dtpToDate->setDate(QDate(2024, 7, 2)));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    EXPECT_EQ(rowCount(w->Lvw1), 0);
    EXPECT_EQ(dbStr(w->txtV1->text()), "0.00");
    EXPECT_EQ(dbStr(w->txtV2->text()), "0.00");
    EXPECT_TRUE(msg->records().empty());
}

// The window opens on the last day with a voucher, both boxes showing it; F9 cycles the caption
// and leaves the list; Enter in the To box moves to OK without loading.
TEST_F(DayBookTest, OpensOnTheLastVoucherDayAndF9CyclesTheCaption) {
    post("Receipt", QDate(2024, 8, 20), {dr(kBkCash, "Cash", 10), cr(kBkPartyA, "Party A", 10)});
    post("Receipt", QDate(2024, 9, 3), {dr(kBkCash, "Cash", 20), cr(kBkPartyA, "Party A", 20)});
    frmDayBook w;
    EXPECT_EQ(w.dtpFromDate->date(), QDate(2024, 9, 3));
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 9, 3));
    EXPECT_EQ(dbStr(w.txtFromDate->text()), "03-09-2024");
    EXPECT_EQ(dbStr(w.txtToDate->text()), "03-09-2024");
    EXPECT_EQ(dbStr(w.windowTitle()), "DAY BOOK");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    ASSERT_EQ(rowCount(w.Lvw1), 2);
    const char* captions[] = {"MY DAY BOOK", "FULL DAY BOOK", "DAY BOOK"};
    for (const char* c : captions) {
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(dbStr(w.lblHeader->text()), c);
        EXPECT_EQ(rowCount(w.Lvw1), 2);
    }
    EXPECT_EQ(dbStr(w.windowTitle()), "DAY BOOK");

    showNow(&w);
    w.txtToDate->setFocus();
    w.txtToDate->setText("20-08-2024");
    QTest::keyClick(w.txtToDate, Qt::Key_Return);
    EXPECT_EQ(w.dtpToDate->date(), QDate(2024, 8, 20));
    EXPECT_EQ(rowCount(w.Lvw1), 2);  // not reloaded
}

// A double-click or Enter on any line reopens its voucher through the dispatcher; with no row
// selected the error box says so.
TEST_F(DayBookTest, AnyLineReopensItsVoucher) {
    const qint64 v = post("Payment", QDate(2024, 4, 5), {dr(kBkRent, "Rent", 100), cr(kBkCash, "Cash", 100)});
    QList<qint64> reopened;
    registerVoucherLoader("Payment", std::nullopt, [&](qint64 id, const VoucherKind&) { reopened << id; });
    auto w = open(QDate(2024, 4, 5), QDate(2024, 4, 5));
    w->Lvw1_DblClick();
    EXPECT_TRUE(reopened.isEmpty());
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << dbStr(msg->lastText());
    msg->clear();
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    const QPoint at = rowRect(w->Lvw1, 1).center();
    QTest::mouseClick(w->Lvw1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->Lvw1->viewport(), Qt::LeftButton, {}, at);
    w->Lvw1->setCurrentIndex(w->Lvw1->model()->index(0, 1));
    w->Lvw1->setFocus();
    QTest::keyClick(w->Lvw1, Qt::Key_Return);
    EXPECT_EQ(reopened, (QList<qint64>{v, v}));
    EXPECT_EQ(rowCount(w->Lvw1), 2);
    EXPECT_TRUE(msg->records().empty());
}

// The print copies the list as shown, one row per line with a gap-free serial, the period
// without "From", the totals as shown and the GST number in c7; the report window names the
// template; its PDF goes to PDFs/ under the time-stamp name.
TEST_F(DayBookTest, PrintWritesTheRowsAndShowsTheTemplate) {
    post("Receipt", QDate(2024, 4, 10), {dr(kBkCash, "Cash", 1234), cr(kBkPartyA, "Party A", 1234, "on account")});
    post("Payment", QDate(2024, 4, 11), {dr(kBkRent, "Rent", 99.5), cr(kBkCash, "Cash", 99.5)});
    auto w = open(QDate(2024, 4, 10), QDate(2024, 4, 11));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_TRUE(w->dtpToDate->setDate(QDate(2024, 4, 30)));  // the period line follows the pickers
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << dbStr(msg->lastText());

    const QVector<QVariantMap> rows = printingRows();
    ASSERT_EQ(rows.size(), 4);
    const char* expected[][6] = {
        {"10-04-2024", "Receipt", "Party A", "", "1234.00", "on account"},
        {"", "", "Cash", "1234.00", "", ""},
        {"11-04-2024", "Payment", "Cash", "", "99.50", ""},
        {"", "", "Rent", "99.50", "", ""},
    };
    for (int i = 0; i < 4; ++i) {
        const QVariantMap& r = rows[i];
        EXPECT_EQ(r.value("n1").toInt(), i + 1);
        EXPECT_EQ(dbStr(r.value("t1").toString()), expected[i][0]);
        EXPECT_EQ(dbStr(r.value("t2").toString()), expected[i][1]);
        EXPECT_EQ(dbStr(r.value("t3").toString()), expected[i][2]);
        EXPECT_EQ(dbStr(r.value("t4").toString()), expected[i][3]);
        EXPECT_EQ(dbStr(r.value("t5").toString()), expected[i][4]);
        EXPECT_EQ(dbStr(r.value("t6").toString()), expected[i][5]);
        EXPECT_EQ(dbStr(r.value("t16").toString()), "10-04-2024 To 30-04-2024");
        EXPECT_EQ(dbStr(r.value("t11").toString()), "1,333.50");
        EXPECT_EQ(dbStr(r.value("t12").toString()), "1,333.50");
        EXPECT_EQ(dbStr(r.value("c1").toString()), "Test Finance");
        EXPECT_EQ(dbStr(r.value("c7").toString()), "27GSTIN");
    }
    frmPrint1* p = reportWindow();
    ASSERT_TRUE(p);
    EXPECT_EQ(dbStr(p->lblRPTFileName->text()), dbStr("RPT File :" + ReportTemplatePath("DayBook.rpt")));
    EXPECT_EQ(p->zoom(), 115);
    QTest::mouseClick(p->cmdPDF, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(dbStr(QFileInfo(opened.first()).absolutePath()), dbStr(Home::path("PDFs")));
    EXPECT_TRUE(QRegularExpression("^\\d{10}\\.pdf$").match(QFileInfo(opened.first()).fileName()).hasMatch())
        << dbStr(opened.first());
    EXPECT_GT(QFileInfo(opened.first()).size(), 0);
    EXPECT_TRUE(pdfText(opened.first()).contains("Party A"));

    // An empty list empties Printing and still shows the report.
    ASSERT_TRUE(w->dtpFromDate->setDate(QDate(2024, 6, 1)));
    ASSERT_TRUE(w->dtpToDate->setDate(QDate(2024, 6, 1)));
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(printingRows().isEmpty());
    EXPECT_TRUE(msg->records().empty()) << dbStr(msg->lastText());
}

// With no filter typed the period's lines are listed as they stand, a voucher whose lines carry
// no account name or amount among them; a filter keeps to the vouchers with a matching line.
TEST_F(DayBookTest, NoFilterListsEveryLineOfThePeriod) {
    post("Receipt", QDate(2024, 6, 3), {dr(kBkCash, "Cash", 50), cr(kBkPartyA, "Party A", 50)});
    ledger(9300, "Journal", QDate(2024, 6, 3), kBkRent, QString(), QVariant(), "D");
    const QVector<DayBookLine> all = LoadDayBook(QDate(2024, 6, 3), QDate(2024, 6, 3), {});
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.last().voucherId, 9300);
    EXPECT_TRUE(all.last().debit);
    EXPECT_EQ(dbStr(all.last().text(DbDebit)), "0.00");
    // A box left empty tests nothing: the line without an account name or amount is found by its kind.
    const QVector<DayBookLine> typed = LoadDayBook(QDate(2024, 6, 3), QDate(2024, 6, 3), {QString(), QStringLiteral("J"), QString()});
    ASSERT_EQ(typed.size(), 1);
    EXPECT_EQ(typed.first().voucherId, 9300);
    EXPECT_EQ(LoadDayBook(QDate(2024, 6, 3), QDate(2024, 6, 3), {QStringLiteral("Party"), QString(), QString()}).size(), 2);
}

// The lines of one voucher and side on one date stand in the order they were written, whatever
// their amounts (the date index holds them by amount): read at once, page by page, or the rest at
// once after a first page, filtered or not.
TEST_F(DayBookTest, TiedLinesKeepTheOrderWritten) {
    const QDate day(2024, 6, 5);
    // Voucher 9400: twenty debits of falling amounts, their names and remarks repeating or not,
    // with credits written among them; voucher 9399, written after it, comes before it.
    QStringList credits, debits;
    for (int i = 0; i < 20; ++i) {
        const QString name = QString("Acc %1").arg(i % 3), remark = i % 2 ? QString("same") : QString("r%1").arg(i);
        ledger(9400, "Journal", day, kBkRent, name, 500 - i * 10, "D", remark);
        debits << name + "/" + remark;
        if (i % 4 == 0) {
            ledger(9400, "Journal", day, kBkCash, "Cash", 100 - i, "C", QString("c%1").arg(i));
            credits << QString("Cash/c%1").arg(i);
        }
    }
    ledger(9399, "Receipt", day, kBkCash, "Cash", 9, "D", "x");
    ledger(9399, "Receipt", day, kBkPartyA, "Party A", 9, "C", "y");
    const QStringList expected = QStringList{"Party A/y", "Cash/x"} + credits + debits;
    const auto listed = [](const QVector<DayBookLine>& lines) {
        QStringList out;
        for (const DayBookLine& l : lines)
            out << l.account + "/" + l.remarks + (l.firstOfVoucher ? " first" : "");
        return out;
    };
    QStringList withFirsts = expected;
    withFirsts[0] += " first";
    withFirsts[2] += " first";
    const QVector<DayBookLine> all = LoadDayBook(day, day, {});
    EXPECT_EQ(listed(all), withFirsts);
    // Page by page, and the rest at once after a first page (as a print after the first screen).
    for (qsizetype first : {qsizetype(1), qsizetype(5), qsizetype(7)}) {
        SCOPED_TRACE(first);
        DayBookReader paged(day, day, {});
        PageCeiling ceiling(all.size());
        while (ceiling.more(!paged.atEnd()))
            paged.readMore(first);
        EXPECT_EQ(listed(paged.lines()), withFirsts);
        DayBookReader rest(day, day, {});
        rest.readMore(first);
        rest.readMore(-1);
        EXPECT_EQ(listed(rest.lines()), withFirsts);
    }
    // A filter keeps voucher 9400 whole, in the same order.
    QStringList filtered = credits + debits;
    filtered[0] += " first";
    EXPECT_EQ(listed(LoadDayBook(day, day, {QStringLiteral("Acc"), QString(), QString()})), filtered);
}

// Enter in the From picker moves to the To picker and on to OK without loading; a date picked
// in a picker leaves its box's text and is the one OK uses.
TEST_F(DayBookTest, PickersLeadToOKAndKeepTheirBoxes) {
    post("Receipt", QDate(2024, 8, 20), {dr(kBkCash, "Cash", 10), cr(kBkPartyA, "Party A", 10)});
    post("Receipt", QDate(2024, 9, 3), {dr(kBkCash, "Cash", 20), cr(kBkPartyA, "Party A", 20)});
    frmDayBook w;
    showNow(&w);
    ASSERT_TRUE(w.dtpFromDate->setDate(QDate(2024, 8, 1)));
    EXPECT_EQ(dbStr(w.txtFromDate->text()), "03-09-2024");
    w.dtpFromDate->setFocus();
    QTest::keyClick(w.dtpFromDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.dtpToDate);
    QTest::keyClick(w.dtpToDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdOK);
    EXPECT_EQ(rowCount(w.Lvw1), 0);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(rowCount(w.Lvw1), 4);
}
