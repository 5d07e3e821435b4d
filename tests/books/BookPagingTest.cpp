// Long books read in pages: the log book's ledger and the day book give, page after page, the
// same rows and running balances as reading everything at once, with the totals of the whole
// period from the start; the windows show the first page and their prints take every row.
#include "books/BooksFixture.h"
#include "books/AccountCashBook.h"
#include "books/BookList.h"
#include "books/DayBook.h"
#include "books/LogBook.h"
#include "books/frmCashBook11.h"
#include "books/frmDayBook.h"
#include "books/frmLogBook.h"
#include "app/TypedListModel.h"
#include "support/PageCeiling.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

const QDate kBpFrom(2024, 6, 1), kBpTo(2024, 6, 30);

class BookPagingTest : public BooksTest {
protected:
    // Party A over five days: 90 lines in vouchers of one to three lines each, written out of
    // key order within a day, debits and credits large enough to carry the balance across zero
    // and back, winner entries, a line without a voucher and one without an amount; lines of
    // other accounts and outside the period around them.
    static void bpPartyLines() {
        exec(companyDb(), "UPDATE Account SET OpBal = 100, DC = 'D', OpBal1 = 100 WHERE AccountID = ?", {kBkPartyA});
        QRandomGenerator rng(20240601);
        qint64 voucher = 5000;
        int written = 0;
        while (written < 90) {
            const QDate day = kBpFrom.addDays(3 * rng.bounded(5));
            const qint64 id = voucher - 7 * rng.bounded(40) + written;  // not in the order written
            const int lines = 1 + rng.bounded(3);
            for (int i = 0; i < lines && written < 90; ++i, ++written) {
                const int kind = rng.bounded(10);
                const QString type = kind == 0 ? "Winner Entry" : (kind < 5 ? "Receipt" : "Payment");
                const double amount = double(rng.bounded(1, 2000000)) / 100.0;
                ledger(id, type, day, kBkPartyA, "Party A", amount, rng.bounded(2) ? "D" : "C",
                       QString("line %1").arg(written));
                ledger(id, type, day, kBkRent, "Rent", amount, "D");
            }
        }
        ledger(1, "Receipt", QDate(2024, 5, 31), kBkPartyA, "Party A", 40, "C");  // before: the opening
        ledger(2, "Receipt", QDate(2024, 7, 1), kBkPartyA, "Party A", 70, "D");   // after: not listed
        ledger(3, "Journal", kBpFrom.addDays(3), kBkPartyA, "Party A", 12.5, "D");
        exec(companyDb(), "UPDATE Ledger SET VoucherID = NULL WHERE VoucherID = 3");
        ledger(4, "Journal", kBpFrom.addDays(6), kBkPartyA, "Party A", QVariant(), "C");
    }

    static void bpExpectSameLedger(const QVector<LedgerListRow>& paged, const QVector<LedgerListRow>& all) {
        ASSERT_EQ(paged.size(), all.size());
        for (qsizetype i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(i);
            for (int c = 0; c < LedgerColumnCount; ++c)
                EXPECT_EQ(paged[i].text(c).toStdString(), all[i].text(c).toStdString()) << c;
            EXPECT_EQ(paged[i].balance, all[i].balance);
            EXPECT_EQ(paged[i].amount, all[i].amount);
        }
    }
};

}  // namespace

TEST_F(BookPagingTest, LedgerPagesGiveTheRowsAndBalancesOfTheWholeRead) {
    bpPartyLines();
    for (Book book : {Book::Main, Book::Second, Book::Full}) {
        SCOPED_TRACE(logBookCaption(book).toStdString());
        const LedgerView all = LogBook(kBkPartyA, book, kBpFrom, kBpTo).ledger();
        ASSERT_EQ(all.rows.size(), 92);
        // The balance crosses zero both ways within the period.
        bool below = false, above = false;
        for (const LedgerListRow& r : all.rows) {
            below = below || r.balance.sign() < 0;
            above = above || r.balance.sign() > 0;
        }
        EXPECT_TRUE(below && above);

        LedgerReader reader(kBkPartyA, book, kBpFrom, kBpTo);
        // The totals and the closing are known before any row is read.
        EXPECT_EQ(reader.count(), 0);
        EXPECT_FALSE(reader.atEnd());
        EXPECT_EQ(reader.openingBalance(), all.openingBalance);
        EXPECT_EQ(reader.closingBalance(), all.closingBalance);
        EXPECT_EQ(reader.totals().debit, all.totals.debit);
        EXPECT_EQ(reader.totals().credit, all.totals.credit);
        EXPECT_EQ(reader.totals().rows, all.rows.size());
        int pages = 0;
        PageCeiling ceiling(all.rows.size());
        while (ceiling.more(!reader.atEnd())) {
            const qsizetype added = reader.readMore(7);
            EXPECT_LE(added, 7);
            ++pages;
        }
        EXPECT_EQ(pages, 14);  // 13 full pages and the last one, which finds it is the end
        bpExpectSameLedger(reader.rows(), all.rows);
        EXPECT_EQ(reader.rows().last().balance, reader.closingBalance());
        // The boxes' totals are the sums of the rows.
        const LedgerTotals summed = ledgerTotals(reader.rows());
        EXPECT_EQ(summed.debit, reader.totals().debit);
        EXPECT_EQ(summed.credit, reader.totals().credit);
        EXPECT_EQ(reader.readMore(7), 0);
    }
}

// The lines of one voucher on one date keep the order they were written in, whatever their amounts
// and sides, and a page may end inside a voucher: the next page goes on with its remaining lines.
TEST_F(BookPagingTest, LedgerPagesKeepAVouchersLinesInTheOrderWrittenAcrossPages) {
    const QDate day = kBpFrom.addDays(2);
    ledger(9001, "Journal", day, kBkPartyA, "Party A", 300, "D", "first");
    ledger(9001, "Journal", day, kBkPartyA, "Party A", 100, "D", "second");
    ledger(9001, "Journal", day, kBkPartyA, "Party A", 200, "C", "third");
    ledger(9001, "Winner Entry", day, kBkPartyA, "Party A", 50, "C", "fourth");
    ledger(8000, "Receipt", day, kBkPartyA, "Party A", 10, "C", "earlier voucher");
    ledger(9500, "Receipt", day, kBkPartyA, "Party A", 20, "D", "later voucher");
    ledger(3, "Journal", day, kBkPartyA, "Party A", 5, "D", "no voucher");
    exec(companyDb(), "UPDATE Ledger SET VoucherID = NULL WHERE VoucherID = 3");
    const LedgerView all = LogBook(kBkPartyA, Book::Main, kBpFrom, kBpTo).ledger();
    ASSERT_EQ(all.rows.size(), 7);
    EXPECT_EQ(all.rows[0].voucherId, 0);
    EXPECT_EQ(all.rows[1].voucherId, 8000);
    EXPECT_EQ(all.rows[2].amount, Amount::fromPaise(30000));
    EXPECT_EQ(all.rows[3].amount, Amount::fromPaise(10000));
    EXPECT_EQ(all.rows[4].amount, Amount::fromPaise(20000));
    EXPECT_EQ(all.rows[5].side, LedgerSide::WinnerCredit);
    EXPECT_EQ(all.rows[6].voucherId, 9500);
    for (qsizetype page : {1, 2, 3, 4}) {
        SCOPED_TRACE(page);
        LedgerReader reader(kBkPartyA, Book::Main, kBpFrom, kBpTo);
        PageCeiling ceiling(all.rows.size());
        while (ceiling.more(!reader.atEnd()))
            EXPECT_LE(reader.readMore(page), page);
        bpExpectSameLedger(reader.rows(), all.rows);
        EXPECT_EQ(reader.rows().last().balance, reader.closingBalance());
    }
}

// The names and remarks the reader shares among its rows: thousands of distinct texts (more than
// its table first holds), repeated, non-ASCII and empty ones, each row showing its own; a remark
// shows only when the line's voucher exists, with the voucher's finance terms after it when it has
// any. The rows keep their texts after the reader is gone.
TEST_F(BookPagingTest, LedgerRowsShowTheirOwnNamesAndRemarksAmongThousandsOfSharedTexts) {
    constexpr int kLines = 3000;
    struct Expected {
        QString name;
        QString remarks;
    };
    QVector<Expected> want;
    exec(companyDb(), "BEGIN");
    for (int i = 0; i < kLines; ++i) {
        const qint64 voucher = 20000 + i;
        // Vouchers rise with the date, so the ledger's order is the order written.
        const QDate day = kBpFrom.addDays(i / 120);
        const QString name = i % 7 == 0 ? QString::fromUtf8("Śrī Gaṇeśa Traders %1").arg(i % 900)
                                        : QString("Party %1").arg(i % 1300);
        const QString remark = i % 11 == 0 ? QString() : QString("remark %1 O'Neil").arg(i % 1700);
        const bool hasVoucher = i % 13 != 0;
        const bool financed = hasVoucher && i % 17 == 0;
        if (hasVoucher)
            insertRow(companyDb(), "Voucher",
                      {{"VoucherID", voucher}, {"TransactionType", "Receipt"}, {"EntryDate", isoDate(day)},
                       {"FinanceAmt", financed ? QVariant(1000.5 + i) : QVariant()},
                       {"Surcharge", financed ? QVariant(2.5) : QVariant()}});
        insertRow(companyDb(), "Ledger",
                  {{"VoucherID", voucher}, {"TranType", "Receipt"}, {"EntryDate", isoDate(day)},
                   {"AccountID", kBkPartyA}, {"AccountName", "Party A"}, {"Amount", 10 + i % 5},
                   {"DC", i % 2 ? "D" : "C"}, {"Amount1", i % 2 ? 10 + i % 5 : -(10 + i % 5)}, {"OT5", name},
                   {"OM6", remark}, {"ON5", 0}});
        QString remarks;
        if (financed)
            remarks = remark + QString(", Fin. Amt : %1.5,Plenty 2.5").arg(1000 + i);
        else if (hasVoucher)
            remarks = remark;
        want.push_back({name, remarks});
    }
    exec(companyDb(), "COMMIT");
    const QDate to = kBpFrom.addDays(kLines / 120);
    const LedgerView all = LogBook(kBkPartyA, Book::Main, kBpFrom, to).ledger();
    ASSERT_EQ(all.rows.size(), kLines);
    QVector<LedgerListRow> kept;
    for (qsizetype page : {500, -1}) {
        SCOPED_TRACE(page);
        auto reader = std::make_unique<LedgerReader>(kBkPartyA, Book::Main, kBpFrom, to);
        PageCeiling ceiling(all.rows.size());
        while (ceiling.more(!reader->atEnd()))
            reader->readMore(page);
        bpExpectSameLedger(reader->rows(), all.rows);
        kept = reader->rows();
        reader.reset();
        ASSERT_EQ(kept.size(), kLines);
        for (int i = 0; i < kLines; ++i) {
            ASSERT_EQ(kept[i].voucherId, 20000 + i);
            EXPECT_EQ(kept[i].text(LgName), want[i].name) << i;
            EXPECT_EQ(kept[i].text(LgRemarks), want[i].remarks) << i;
            EXPECT_EQ(kept[i].name, want[i].name) << i;
            EXPECT_EQ(kept[i].text(LgType), "Rect") << i;
            EXPECT_EQ(kept[i].date(), kBpFrom.addDays(i / 120)) << i;
        }
    }
}

// What decides a line's remark: its voucher exists (else no remark) and has finance terms (then
// they follow the remark). The reader learns this from the kept ids of missing vouchers and the
// financed vouchers' index; it must agree with a join of each line to its voucher however the
// vouchers came and went, for ids that are no whole number, and for lines whose vouchers go back and
// forth and jump far among the financed ones.
TEST_F(BookPagingTest, LedgerRemarksFollowWhetherTheVoucherExistsAndItsFinanceTerms) {
    const auto voucher = [](qint64 id, const QVariant& finance = QVariant(), const QVariant& surcharge = QVariant()) {
        insertRow(companyDb(), "Voucher",
                  {{"VoucherID", id}, {"TransactionType", "Receipt"}, {"EntryDate", isoDate(kBpFrom)},
                   {"FinanceAmt", finance}, {"Surcharge", surcharge}});
    };
    struct Case {
        QVariant id;
        const char* remark;
        const char* shown;
    };
    const Case cases[] = {
        {100, "plain", "plain"},
        {101, "never a voucher", ""},
        {102, "voucher deleted", ""},
        {103, "voucher after its lines", "voucher after its lines"},
        {104, "financed", "financed, Fin. Amt : 500,Plenty 1.5"},
        {105, "financed after its lines", "financed after its lines, Fin. Amt : 700.25,Plenty "},
        {106, "finance amount no number", "finance amount no number"},
        {107, "deleted and written again", "deleted and written again"},
        {108.5, "no whole id", ""},
        {QVariant(), "no id", ""},
        {109, "kept as a gap but there", "kept as a gap but there"},
        {110, "renumbered onto", "renumbered onto"},
        {111, "renumbered away", ""},
        {113, "line moved to no voucher", ""},
        {114, "", ", Fin. Amt : 7,Plenty 0"},
        {4090, "far on", "far on, Fin. Amt : 4090,Plenty 1"},
        {4010, "back", "back, Fin. Amt : 4010,Plenty 1"},
        {4095, "on again", "on again, Fin. Amt : 4095,Plenty 1"},
        {4001, "far back", "far back"},
        {4099, "to the last", "to the last"},
        {4003, "back once more", "back once more"},
        {4060, "on", "on, Fin. Amt : 4060,Plenty 1"},
        {4065, "a few on", "a few on, Fin. Amt : 4065,Plenty 1"},
        {4066, "the next", "the next"},
        {4150, "past the walk", "past the walk, Fin. Amt : 4150,Plenty 1"},
        {4000, "to the first", "to the first, Fin. Amt : 4000,Plenty 1"},
        {4203, "past every financed one", "past every financed one"},
    };
    exec(companyDb(), "BEGIN");
    voucher(100);
    voucher(102);
    voucher(104, 500.0, 1.5);
    voucher(106, "n/a");
    voucher(107);
    voucher(109);
    voucher(111);
    voucher(112);
    voucher(114, 7, 0);
    for (qint64 id = 4000; id <= 4203; ++id)
        voucher(id, id % 5 == 0 ? QVariant(double(id)) : QVariant(), 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        insertRow(companyDb(), "Ledger",
                  {{"VoucherID", c.id.isValid() && c.id.toLongLong() == 113 ? QVariant(112) : c.id},
                   {"TranType", "Receipt"}, {"EntryDate", isoDate(kBpFrom.addDays(i))}, {"AccountID", kBkPartyA},
                   {"AccountName", "Party A"}, {"Amount", 10 + i}, {"DC", i % 2 ? "D" : "C"},
                   {"Amount1", i % 2 ? 10 + i : -(10 + i)}, {"OT5", "Party A"}, {"OM6", c.remark}, {"ON5", 0}});
    }
    voucher(103);
    voucher(105, 700.25);
    exec(companyDb(), "DELETE FROM Voucher WHERE VoucherID IN (102, 107)");
    voucher(107);
    exec(companyDb(), "INSERT OR IGNORE INTO LedgerVoucherGaps VALUES (109)");
    exec(companyDb(), "UPDATE Voucher SET VoucherID = 110 WHERE VoucherID = 111");
    exec(companyDb(), "UPDATE Ledger SET VoucherID = 113 WHERE VoucherID = 112");
    exec(companyDb(), "COMMIT");
    const QDate to = kBpFrom.addDays(int(std::size(cases)) - 1);
    const LedgerView all = LogBook(kBkPartyA, Book::Main, kBpFrom, to).ledger();
    ASSERT_EQ(all.rows.size(), qsizetype(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(all.rows[i].text(LgRemarks), QString::fromUtf8(cases[i].shown)) << i;
    for (qsizetype page : {-1, 1, 4}) {
        SCOPED_TRACE(page);
        LedgerReader reader(kBkPartyA, Book::Main, kBpFrom, to);
        PageCeiling ceiling(all.rows.size());
        while (ceiling.more(!reader.atEnd()))
            reader.readMore(page);
        bpExpectSameLedger(reader.rows(), all.rows);
    }
}

TEST_F(BookPagingTest, LedgerOfAnEmptyPeriodHasNothingToReadAndShowsZeroTotals) {
    bpPartyLines();
    LedgerReader reader(kBkPartyA, Book::Main, QDate(2024, 8, 1), QDate(2024, 8, 31));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readMore(-1), 0);
    EXPECT_EQ(reader.totals().debitText(), "0");
    EXPECT_EQ(reader.totals().creditText(), "0");
    EXPECT_EQ(reader.closingBalance(), reader.openingBalance());
    EXPECT_THROW(LedgerReader(777777, Book::Main, kBpFrom, kBpTo), LogBookError);
}

// The list model reads on as a view asks and never shows a row twice.
TEST_F(BookPagingTest, ModelFetchesThePagesAsTheViewAsks) {
    bpPartyLines();
    const LedgerView all = LogBook(kBkPartyA, Book::Main, kBpFrom, kBpTo).ledger();
    static const TypedColumn columns[LedgerColumnCount] = {
        {"Date", 1, Qt::AlignLeft},    {"Type", 1, Qt::AlignLeft},   {"Voucher ID", 1, Qt::AlignLeft},
        {"Name", 1, Qt::AlignLeft},    {"Remarks", 1, Qt::AlignLeft}, {"Debit", 1, Qt::AlignRight},
        {"Credit", 1, Qt::AlignRight}, {"Winner", 1, Qt::AlignRight}, {"Balance", 1, Qt::AlignRight},
        {"Adjustments", 1, Qt::AlignLeft}, {"Receipts", 1, Qt::AlignLeft}};
    TypedListModel model(QVector<TypedColumn>(std::begin(columns), std::end(columns)));
    EXPECT_FALSE(model.canFetchMore({}));
    auto reader = std::make_shared<LedgerReader>(kBkPartyA, Book::Main, kBpFrom, kBpTo);
    reader->readMore(10);
    model.setTextSource(reader);
    EXPECT_EQ(model.rowCount(), 10);
    int inserted = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    PageCeiling ceiling(all.rows.size());
    while (ceiling.more(model.canFetchMore({})))
        model.fetchMore({});
    EXPECT_EQ(inserted, 82);
    ASSERT_EQ(model.rowCount(), all.rows.size());
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c : {int(LgDate), int(LgVoucherId), int(LgDebit), int(LgCredit), int(LgWinner), int(LgBalance)})
            EXPECT_EQ(model.index(r, c).data().toString(), all.rows[r].text(c)) << r << " " << c;
    EXPECT_EQ(model.cellText(91, LgBalance), all.closing());
    EXPECT_EQ(model.cellText(92, LgBalance), "");
    // A list set from texts again forgets the source.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST_F(BookPagingTest, DayBookPagesGiveTheLinesOfTheWholeReadWithTheirTotals) {
    bpPartyLines();
    // Sides the day book orders by their bytes: "C" before "D" before "d"; "d" is no debit.
    ledger(6000, "Journal", kBpFrom.addDays(3), kBkCash, "Cash", 5, "d");
    ledger(6000, "Journal", kBpFrom.addDays(3), kBkCash, "Cash", 6, "D");
    ledger(6000, "Journal", kBpFrom.addDays(3), kBkCash, "Cash", 11, "C");
    const DayBookFilter filters[] = {{}, {"Party", "", ""}, {"", "Pay", ""}, {"", "", "1"}};
    for (const DayBookFilter& f : filters) {
        SCOPED_TRACE((f.account + "|" + f.type + "|" + f.amount).toStdString());
        const QVector<DayBookLine> all = LoadDayBook(kBpFrom, kBpTo, f);
        ASSERT_GT(all.size(), 20);
        for (qsizetype page : {1, 3, 50}) {
            SCOPED_TRACE(page);
            DayBookReader reader(kBpFrom, kBpTo, f);
            const DayBookTotals summed = dayBookTotals(all);
            EXPECT_EQ(reader.totals().debit, summed.debit);
            EXPECT_EQ(reader.totals().credit, summed.credit);
            PageCeiling ceiling(all.size());
            while (ceiling.more(!reader.atEnd()))
                reader.readMore(page);
            ASSERT_EQ(reader.lines().size(), all.size());
            for (qsizetype i = 0; i < all.size(); ++i)
                for (int c = 0; c < DayBookColumnCount; ++c)
                    EXPECT_EQ(reader.lines()[i].text(c).toStdString(), all[i].text(c).toStdString()) << i << " " << c;
        }
    }
    // The sides' order within the voucher.
    const QVector<DayBookLine> day = LoadDayBook(kBpFrom.addDays(3), kBpFrom.addDays(3), {"Cash", "", ""});
    ASSERT_EQ(day.size(), 3);
    EXPECT_EQ(day[0].text(DbCredit), "11.00");
    EXPECT_EQ(day[1].text(DbDebit), "6.00");
    EXPECT_EQ(day[2].text(DbCredit), "5.00");
}

// Voucher keys as an older file or another program may have stored them: texts, fractions, none,
// below zero and a blob, among whole numbers, a key's lines on two days, sides empty and missing.
// However short its pages, each reader lists every line once, in the order the stored cells sort
// in (NULL, numbers, texts, blobs), as reading everything at once does.
TEST_F(BookPagingTest, PagesOverVoucherKeysOfEveryStoredKindListEachLineOnce) {
    const QVariant keys[] = {QVariant(5000), QVariant("A-12"), QVariant(2.5),  QVariant(),
                             QVariant(-7),   QVariant("b"),    QVariant(2.25), QVariant(-7.5),
                             QVariant(QByteArray("\x01\x02", 2)), QVariant(5001), QVariant("A-12 ")};
    // Sides of a key's lines on a day, written in this order: the empty side before the missing
    // one, which sorts first.
    const QVariant sides[] = {QVariant("D"), QVariant(""), QVariant(), QVariant("C")};
    int n = 0;
    exec(companyDb(), "BEGIN");
    for (const QDate& day : {kBpFrom.addDays(1), kBpFrom}) {
        for (const QVariant& key : keys) {
            for (int i = 0; i < 3; ++i, ++n) {
                const bool party = (n + i) % 3 != 0;
                const QString tag = QString("line %1").arg(n, 3, 10, QChar('0'));
                const QVariant& side = sides[(n + i) % 4];
                insertRow(companyDb(), "Ledger",
                          {{"VoucherID", key}, {"TranType", "Journal"}, {"EntryDate", isoDate(day)},
                           {"AccountID", party ? kBkPartyA : kBkCash}, {"AccountName", party ? "Party A" : "Cash"},
                           {"Amount", 1 + n}, {"DC", side}, {"Amount1", side.toString() == "D" ? 1 + n : -(1 + n)},
                           {"OT5", tag}, {"OM6", tag}, {"ON5", 0}});
            }
        }
    }
    exec(companyDb(), "COMMIT");
    ASSERT_EQ(scalar(companyDb(), "SELECT COUNT(DISTINCT typeof(VoucherID)) FROM Ledger").toInt(), 4);  // real, text, null, blob
    const auto tags = [](const QString& sql, const QVariantList& params) {
        QStringList out;
        for (const QVariantMap& r : rows(companyDb(), sql, params))
            out << r.value("OM6").toString();
        return out;
    };
    const QVariantList period{isoDate(kBpFrom), isoDate(kBpTo)};
    const QStringList dayOrder = tags("SELECT OM6 FROM Ledger WHERE EntryDate BETWEEN ? AND ? "
                                      "ORDER BY EntryDate, VoucherID, DC COLLATE BINARY, rowid", period);
    const QStringList filteredOrder =
        tags("SELECT OM6 FROM Ledger WHERE EntryDate BETWEEN ? AND ? AND VoucherID IN (SELECT VoucherID FROM Ledger "
             "WHERE AccountName LIKE 'Party%') ORDER BY EntryDate, VoucherID, DC COLLATE BINARY, rowid", period);
    const QStringList accountOrder = tags("SELECT OM6 FROM Ledger WHERE AccountID = ? AND EntryDate BETWEEN ? AND ? "
                                          "ORDER BY EntryDate, VoucherID, rowid", QVariantList{kBkPartyA} + period);
    ASSERT_EQ(dayOrder.size(), n);
    ASSERT_EQ(QSet<QString>(dayOrder.begin(), dayOrder.end()).size(), n);
    ASSERT_GT(accountOrder.size(), n / 2);
    ASSERT_LT(filteredOrder.size(), n);

    // Reads a reader to its end in pages of `page` rows (every row at once for -1); a reader whose
    // pages start before lines already read never ends, so the pages are counted.
    const auto readAll = [n](auto& reader, qsizetype page) {
        int pages = 0;
        while (!reader.atEnd() && pages <= n + 1) {
            reader.readMore(page);
            ++pages;
        }
        return pages <= n + 1;
    };
    for (qsizetype page : {1, 2, 3, -1}) {
        SCOPED_TRACE(page);
        for (const bool filtered : {false, true}) {
            SCOPED_TRACE(filtered ? "filtered" : "every line");
            const DayBookFilter filter = filtered ? DayBookFilter{"Party", "", ""} : DayBookFilter{};
            DayBookReader reader(kBpFrom, kBpTo, filter);
            ASSERT_TRUE(readAll(reader, page)) << "the day book's pages never end";
            QStringList read, whole;
            for (const DayBookLine& l : reader.lines())
                read << l.remarks;
            for (const DayBookLine& l : LoadDayBook(kBpFrom, kBpTo, filter))
                whole << l.remarks;
            EXPECT_EQ(read, filtered ? filteredOrder : dayOrder);
            EXPECT_EQ(whole, filtered ? filteredOrder : dayOrder);
        }
        {
            AccountBookReader reader(kBkPartyA, kBpFrom, kBpTo);
            ASSERT_TRUE(readAll(reader, page)) << "the account book's pages never end";
            QStringList read;
            for (const AccountBookRow& r : reader.rows())
                read << r.narration;
            EXPECT_EQ(read, accountOrder);
            ASSERT_FALSE(reader.rows().isEmpty());
            EXPECT_EQ(reader.rows().last().balance, reader.closing());
            EXPECT_EQ(reader.rows().last().balance, LoadAccountBook(kBkPartyA, kBpFrom, kBpTo).closing);
        }
        {
            LedgerReader reader(kBkPartyA, Book::Main, kBpFrom, kBpTo);
            ASSERT_TRUE(readAll(reader, page)) << "the ledger's pages never end";
            QStringList read;
            for (const LedgerListRow& r : reader.rows())
                read << r.name;
            EXPECT_EQ(read, accountOrder);
            bpExpectSameLedger(reader.rows(), LogBook(kBkPartyA, Book::Main, kBpFrom, kBpTo).ledger().rows);
        }
    }
}

// A ledger of several pages: the window shows the first page with the whole period's totals
// and closing; its print reads every row.
TEST_F(BookPagingTest, LogBookWindowShowsTheFirstPageAndPrintsEveryRow) {
    const int n = 3 * int(TypedListModel::kTextPageRows) + 123;
    exec(companyDb(), "BEGIN");
    for (int i = 0; i < n; ++i)
        ledger(7000 + i, "Receipt", kBpFrom.addDays(i % 30), kBkPartyA, "Party A", 10 + i % 7, i % 3 ? "D" : "C");
    exec(companyDb(), "COMMIT");
    const LedgerView all = LogBook(kBkPartyA, Book::Main, kBpFrom, kBpTo).ledger();
    ASSERT_EQ(all.rows.size(), n);

    frmLogBook w;
    w.cboAccountName->setEditText("Party A");
    ASSERT_TRUE(w.dtpFromDate->setDate(kBpFrom));
    ASSERT_TRUE(w.dtpToDate->setDate(kBpTo));
    w.lv1->setFocus();
    showNow(&w);
    w.GetLedgerLoad();
    QCoreApplication::processEvents();
    // The first page, and whatever the view asks for as it lays itself out: not every row.
    EXPECT_GE(w.lv1->model()->rowCount(), TypedListModel::kTextPageRows);
    EXPECT_LT(w.lv1->model()->rowCount(), n);
    EXPECT_EQ(w.txtTotalDr->text(), all.totalDebit());
    EXPECT_EQ(w.txtTotalCr->text(), all.totalCredit());
    EXPECT_EQ(w.txtBalance->text(), all.closing());
    EXPECT_EQ(w.txtOpBal->text(), all.opening());
    w.PrintLedger();
    EXPECT_EQ(w.lv1->model()->rowCount(), n);
    const QVector<QVariantMap> p = printingRows();
    ASSERT_EQ(p.size(), n);
    EXPECT_EQ(p.last().value("t4").toString() + p.last().value("t5").toString(), all.rows.last().amount.format00());
    EXPECT_EQ(p.last().value("t10").toString(), all.closing());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(BookPagingTest, DayBookWindowShowsTheFirstPageAndPrintsEveryLine) {
    const int vouchers = 2 * int(TypedListModel::kPageRows) + 40;
    exec(companyDb(), "BEGIN");
    for (int i = 0; i < vouchers; ++i) {
        ledger(8000 + i, "Receipt", kBpFrom.addDays(i % 30), kBkCash, "Cash", 1 + i, "D");
        ledger(8000 + i, "Receipt", kBpFrom.addDays(i % 30), kBkPartyA, "Party A", 1 + i, "C");
    }
    exec(companyDb(), "COMMIT");
    const QVector<DayBookLine> all = LoadDayBook(kBpFrom, kBpTo, {});
    ASSERT_EQ(all.size(), 2 * vouchers);

    frmDayBook w;
    ASSERT_TRUE(w.dtpFromDate->setDate(kBpFrom));
    ASSERT_TRUE(w.dtpToDate->setDate(kBpTo));
    showNow(&w);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_GE(w.Lvw1->model()->rowCount(), TypedListModel::kPageRows);
    EXPECT_LT(w.Lvw1->model()->rowCount(), all.size());
    const DayBookTotals t = dayBookTotals(all);
    EXPECT_EQ(w.txtV1->text(), t.debitText());
    EXPECT_EQ(w.txtV2->text(), t.creditText());
    EXPECT_EQ(w.txtV1->text(), Amount::fromPaise(100 * qint64(vouchers) * (vouchers + 1) / 2).indian());
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    EXPECT_EQ(w.Lvw1->model()->rowCount(), all.size());
    const QVector<QVariantMap> p = printingRows();
    ASSERT_EQ(p.size(), all.size());
    EXPECT_EQ(p.last().value("t3").toString(), all.last().account);
    EXPECT_EQ(p.last().value("t11").toString(), t.debitText());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(BookPagingTest, AccountBookPagesCarryTheRunningBalanceExactly) {
    bpPartyLines();
    const AccountBook all = LoadAccountBook(kBkPartyA, kBpFrom, kBpTo);
    ASSERT_EQ(all.rows.size(), 92);
    for (qsizetype page : {1, 7, 500}) {
        SCOPED_TRACE(page);
        AccountBookReader reader(kBkPartyA, kBpFrom, kBpTo);
        // The opening, the totals and the closing are known before any row is read.
        EXPECT_TRUE(reader.rows().isEmpty());
        EXPECT_EQ(reader.lineCount(), all.rows.size());
        EXPECT_EQ(reader.opening(), all.opening);
        EXPECT_EQ(reader.receipts(), all.receipts());
        EXPECT_EQ(reader.payments(), all.payments());
        EXPECT_EQ(reader.closing(), all.closing);
        PageCeiling ceiling(all.rows.size());
        while (ceiling.more(!reader.atEnd()))
            reader.readMore(page);
        ASSERT_EQ(reader.rows().size(), all.rows.size());
        for (qsizetype i = 0; i < all.rows.size(); ++i) {
            EXPECT_EQ(reader.rows()[i].balance, all.rows[i].balance) << i;
            EXPECT_EQ(reader.rows()[i].voucherId, all.rows[i].voucherId) << i;
            EXPECT_EQ(reader.rows()[i].amount, all.rows[i].amount) << i;
        }
        EXPECT_EQ(reader.readMore(page), 0);
    }
    AccountBookReader empty(kBkPartyA, QDate(2024, 8, 1), QDate(2024, 8, 31));
    EXPECT_TRUE(empty.atEnd());
    EXPECT_EQ(empty.closing(), empty.opening());
}

// The cash book of a long period shows its first page with the whole period's opening, totals
// and closing; scrolling reads the rest, each row as the whole read gives it.
TEST_F(BookPagingTest, CashBookWindowShowsTheFirstPageAndReadsOn) {
    const int n = 3 * int(TypedListModel::kPageRows) + 50;
    cashOpening(250, "C");
    exec(companyDb(), "BEGIN");
    for (int i = 0; i < n; ++i)
        ledger(9000 + (i * 7) % n, i % 4 ? "Receipt" : "Payment", kBpFrom.addDays(i % 30), kBkCash, "Cash",
               1 + (i % 13) * 0.25, i % 4 ? "D" : "C");
    exec(companyDb(), "COMMIT");
    const AccountBook all = LoadAccountBook(kBkCash, kBpFrom, kBpTo);
    ASSERT_EQ(all.rows.size(), n);

    frmCashBook11 w;
    w.cboAccountName->setEditText("Cash");
    ASSERT_TRUE(w.dtpFromDate->setDate(kBpFrom));
    ASSERT_TRUE(w.dtpToDate->setDate(kBpTo));
    showNow(&w);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    ASSERT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_GE(rowCount(w.lv1), TypedListModel::kPageRows);
    EXPECT_LT(rowCount(w.lv1), n);
    EXPECT_EQ(w.txtOpBal->text(), "250.00");
    EXPECT_EQ(w.lblDC->text(), "Cr.");
    EXPECT_EQ(w.txtTotalReceipt->text(), all.receipts().plain());
    EXPECT_EQ(w.txtTotalPayment->text(), all.payments().plain());
    EXPECT_EQ(w.txtBalance->text(), all.closing.balanceText());
    w.lv1->scrollToBottom();
    PageCeiling ceiling(n);
    while (ceiling.more(w.lv1Rows->canFetchMore()))
        w.lv1->scrollToBottom(), QCoreApplication::processEvents();
    ASSERT_EQ(rowCount(w.lv1), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(w.lv1Rows->cellAmount(i, AbBalance), all.rows[i].balance) << i;
        EXPECT_EQ(cells(w.lv1, i).mid(0, 8).join('|').toStdString(), [&] {
            QStringList t;
            for (int c = 0; c < 8; ++c)
                t << all.rows[i].text(c);
            return t.join('|').toStdString();
        }()) << i;
    }
    EXPECT_EQ(w.lv1Rows->cellAmount(n - 1, AbBalance), all.closing);
}

// A page that cannot be read shows the error box and ends the list at the rows already shown;
// the totals of the period stay.
TEST_F(BookPagingTest, AFailingPageEndsTheListWithTheErrorBox) {
    exec(companyDb(), "BEGIN");
    for (int i = 0; i < int(TypedListModel::kPageRows) + 10; ++i)
        ledger(8000 + i, "Receipt", kBpFrom, kBkCash, "Cash", 1, "D");
    exec(companyDb(), "COMMIT");
    frmDayBook w;
    ASSERT_TRUE(w.dtpFromDate->setDate(kBpFrom));
    ASSERT_TRUE(w.dtpToDate->setDate(kBpFrom));
    w.GetSimpleSearch();
    ASSERT_EQ(rowCount(w.Lvw1), TypedListModel::kPageRows);
    ASSERT_TRUE(w.Lvw1Rows->canFetchMore());
    exec(companyDb(), "ALTER TABLE Ledger RENAME TO LedgerAway");
    w.Lvw1Rows->fetchMore();
    exec(companyDb(), "ALTER TABLE LedgerAway RENAME TO Ledger");
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_TRUE(msg->lastText().startsWith("Error ")) << msg->lastText().toStdString();
    EXPECT_EQ(rowCount(w.Lvw1), TypedListModel::kPageRows);
    EXPECT_FALSE(w.Lvw1Rows->canFetchMore());
    EXPECT_EQ(w.txtV1->text(), Amount::fromPaise(100 * (TypedListModel::kPageRows + 10)).indian());
}
