// The typed list model: each kind's text from the typed cell, sorting on values (not texts),
// ticks through the model and the view's check role, paged reading from a row source, and the
// numbers prints and totals read; rows kept as texts (given whole or by a compact text source).
#include "app/Helpers.h"
#include "app/TypedListModel.h"
#include "support/ScriptedMsg.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace hv;

namespace {

Amount rs(qint64 paise) { return Amount::fromPaise(paise); }

TEST(TypedListFormat, EachKindShowsItsCellsInItsForm) {
    struct Case {
        TypedCell cell;
        CellKind kind;
        const char* expected;
    };
    const Case cases[] = {
        {TypedCell{}, CellKind::Amount00, ""},
        {QStringLiteral("Ravi"), CellKind::Text, "Ravi"},
        {rs(123450), CellKind::Amount00, "1234.50"},
        {rs(-123450), CellKind::Amount00, "-1234.50"},
        {rs(12345650), CellKind::AmountIndian, "1,23,456.50"},
        {rs(50000), CellKind::AmountBalance, "500.00 Dr."},
        {rs(-50000), CellKind::AmountBalance, "500.00 Cr."},
        {rs(91660), CellKind::AmountPlain, "916.6"},
        {rs(0), CellKind::Amount00OrBlank, ""},
        {rs(1), CellKind::Amount00OrBlank, "0.01"},
        {QDate(2024, 4, 7), CellKind::Date, "07-04-2024"},
        {QDate(2024, 4, 7), CellKind::DateShort, "07-Apr-24"},
        {qint64(12), CellKind::Integer, "12"},
        {12.5, CellKind::Number, "12.5"},
        {12.0, CellKind::Number, "12"},
        // a stored REAL in a money column goes through the paise rounding
        {1.005, CellKind::Amount00, "1.01"},
        {qint64(7), CellKind::Amount00, "7.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatCell(c.cell, c.kind), QString::fromUtf8(c.expected)) << c.expected;
}

const QVector<TypedColumn> kTlmTestColumns = {
    {"", 0, Qt::AlignLeft, CellKind::Integer, true},
    {"Date", 1200, Qt::AlignLeft, CellKind::Date},
    {"Party", 3000, Qt::AlignLeft, CellKind::Text},
    {"Amount", 1500, Qt::AlignRight, CellKind::Amount00},
};

TypedRow tlmRow(qint64 key, QDate d, QString party, qint64 paise) {
    return TypedRow{{key, d, party, rs(paise)}};
}

class TypedListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setRows({tlmRow(1, QDate(2024, 5, 2), "ravi", 90000), tlmRow(2, QDate(2024, 4, 30), "Sita", 1000000),
                       tlmRow(3, QDate(2025, 1, 1), "Amit", 90000), tlmRow(4, QDate(2024, 4, 30), "amit", -500)});
    }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, c)).toString();
        return out;
    }
    TypedListModel model{kTlmTestColumns};
};

TEST_F(TypedListModelTest, DataFormatsByColumnAndAlignsAsTheColumn) {
    EXPECT_EQ(column(1), (QStringList{"02-05-2024", "30-04-2024", "01-01-2025", "30-04-2024"}));
    EXPECT_EQ(column(3), (QStringList{"900.00", "10000.00", "900.00", "-5.00"}));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Amount");
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // cells missing at the end of a row and outside the list read empty
    model.setRows({TypedRow{{qint64(9)}}});
    EXPECT_EQ(model.cellText(0, 3), "");
    EXPECT_TRUE(model.cellAmount(0, 3).isZero());
    EXPECT_EQ(model.cellText(5, 1), "");
    EXPECT_FALSE(model.cellDate(-1, 1).isValid());
}

// A row's look and the window's own data: colours and bold on every cell, the icon and the
// roles on the first cell only; setRow changes one row and tells the view.
TEST_F(TypedListModelTest, RowLookAndOwnRolesAndOneRowReplaced) {
    TypedRow r = model.row(1);
    r.background = QColor(Qt::red);
    r.foreground = QColor(Qt::white);
    r.bold = true;
    QPixmap pm(4, 4);
    pm.fill(Qt::blue);
    r.icon = QIcon(pm);
    r.roles.insert(Qt::UserRole + 1, 42);
    r.cells[2] = QStringLiteral("Total : ");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setRow(1, r);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1, 3), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model.data(model.index(1, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(model.data(model.index(1, 3), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::DecorationRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), Qt::UserRole + 1).toInt(), 42);
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::UserRole + 1).isValid());
    EXPECT_EQ(model.cellText(1, 2), "Total : ");
    // other rows keep their plain look; a row outside the list is not made
    EXPECT_FALSE(model.data(model.index(0, 3), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 3), Qt::FontRole).isValid());
    model.setRow(9, r);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(TypedListModelTest, SortsOnValuesNotTexts) {
    // by date: 30-04-2024 sorts before 02-05-2024 (a text sort would put "01-01-2025" first)
    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(column(0), (QStringList{"2", "4", "1", "3"}));  // equal dates keep their order
    // by amount: 10000.00 is the largest (a text sort would put "900.00" last)
    model.sort(3, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList{"2", "1", "3", "4"}));
    // texts without regard to case, equal ones in their order
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(column(2), (QStringList{"Amit", "amit", "ravi", "Sita"}));
}

TEST_F(TypedListModelTest, SortKeepsTheCurrentRowAndItsTick) {
    QTreeView view;
    setUpTypedList(&view, &model);
    model.setTicked(2, true);  // Amit
    view.setCurrentIndex(model.index(2, 1));
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(model.cellText(currentTypedRow(&view), 2), "Amit");
    EXPECT_EQ(model.tickedRows(), QVector<int>{0});
}

TEST_F(TypedListModelTest, TicksThroughTheCheckRoleOfTheTickColumnOnly) {
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::CheckStateRole).isValid());

    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.tickedRows(), QVector<int>{1});
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);

    model.tickAll(true);
    EXPECT_EQ(model.tickedRows(), (QVector<int>{0, 1, 2, 3}));
    model.tickAll(false);
    EXPECT_TRUE(model.tickedRows().isEmpty());
}

TEST_F(TypedListModelTest, TotalsAndPrintReadTheNumbers) {
    EXPECT_EQ(model.columnTotal(3), rs(90000 + 1000000 + 90000 - 500));
    EXPECT_EQ(model.cellAmount(1, 3), rs(1000000));
    EXPECT_EQ(model.cellDate(2, 1), QDate(2025, 1, 1));
    EXPECT_EQ(model.cellInteger(3, 0), 4);
    EXPECT_EQ(model.displayRows().value(3), (QStringList{"4", "30-04-2024", "amit", "-5.00"}));
}

// A source of n rows (key i, amount i rupees) that counts what it is asked for.
class TlmCountingSource : public TypedRowSource {
public:
    TlmCountingSource(int n, int* fetched, int short_ = 0) : m_n(n), m_fetched(fetched), m_short(short_) {}
    int count() override { return m_n; }
    QVector<TypedRow> fetch(int first, int count) override {
        QVector<TypedRow> out;
        // a source may hold fewer rows than it said (rows gone since its count)
        const int end = std::min(first + count, m_n - m_short);
        for (int i = first; i < end; ++i)
            out << TypedRow{{qint64(i), QDate(2024, 4, 1), QStringLiteral("P%1").arg(i), rs(qint64(i) * 100)}};
        *m_fetched += int(out.size());
        return out;
    }

private:
    int m_n;
    int* m_fetched;
    int m_short;
};

TEST(TypedListPaging, ShowsTheFirstPageThenReadsOnAsAsked) {
    TypedListModel model(kTlmTestColumns);
    int fetched = 0;
    model.setSource(std::make_unique<TlmCountingSource>(1000, &fetched));
    EXPECT_EQ(model.rowCount(), TypedListModel::kPageRows);
    EXPECT_EQ(fetched, TypedListModel::kPageRows);
    EXPECT_EQ(model.totalRows(), 1000);
    EXPECT_TRUE(model.canFetchMore());

    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 2 * TypedListModel::kPageRows);
    EXPECT_EQ(model.cellInteger(300, 0), 300);

    // a sum or a print reads the rest once, in order
    EXPECT_EQ(model.columnTotal(3), rs(qint64(999) * 1000 / 2 * 100));
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(fetched, 1000);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.cellInteger(999, 0), 999);

    // a new source starts over; clear drops it
    model.setSource(std::make_unique<TlmCountingSource>(10, &fetched));
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_FALSE(model.canFetchMore());
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.totalRows(), 0);
}

TEST(TypedListPaging, ASourceThatEndsEarlyEndsTheList) {
    TypedListModel model(kTlmTestColumns);
    int fetched = 0;
    model.setSource(std::make_unique<TlmCountingSource>(600, &fetched, 100));
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 500);
    EXPECT_EQ(model.totalRows(), 500);
    EXPECT_FALSE(model.canFetchMore());
}

TEST(TypedListPaging, TickAllAndSortReachRowsNotYetRead) {
    TypedListModel model(kTlmTestColumns);
    int fetched = 0;
    model.setSource(std::make_unique<TlmCountingSource>(700, &fetched));
    model.tickAll(true);
    EXPECT_EQ(model.tickedRows().size(), 700);
    model.setSource(std::make_unique<TlmCountingSource>(700, &fetched));
    model.sort(3, Qt::DescendingOrder);
    EXPECT_EQ(model.rowCount(), 700);
    EXPECT_EQ(model.cellInteger(0, 0), 699);
}

// A source whose first read fails (a query error) leaves the list and its source as they were.
class TlmFailingSource : public TypedRowSource {
public:
    int count() override { return 10; }
    QVector<TypedRow> fetch(int, int) override { throw std::runtime_error("no such table"); }
};

TEST(TypedListPaging, AFirstReadThatFailsKeepsTheList) {
    TypedListModel model(kTlmTestColumns);
    int fetched = 0;
    model.setSource(std::make_unique<TlmCountingSource>(600, &fetched));
    ASSERT_EQ(model.rowCount(), TypedListModel::kPageRows);
    EXPECT_THROW(model.setSource(std::make_unique<TlmFailingSource>()), std::runtime_error);
    EXPECT_EQ(model.rowCount(), TypedListModel::kPageRows);
    EXPECT_EQ(model.totalRows(), 600);
    model.fetchAll();  // the former source still reads on
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(model.cellInteger(599, 0), 599);
}

TEST(TypedListPaging, TheViewReadsPagesAsItScrolls) {
    TypedListModel model(kTlmTestColumns);
    int fetched = 0;
    model.setSource(std::make_unique<TlmCountingSource>(5000, &fetched));
    QTreeView view;
    setUpTypedList(&view, &model);
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_LT(model.rowCount(), 5000);
    view.scrollToBottom();
    for (int i = 0; i < 100 && model.canFetchMore(); ++i) {
        view.scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(model.rowCount(), 5000);
    EXPECT_TRUE(view.isColumnHidden(0));
}

// A short text column widens to show its longest text whole as rows come, up to twice its set
// width; numbers, hidden columns and a column already wide enough keep their widths.
TEST(TypedListWidths, ShortTextColumnsShowTheirTextsWhole) {
    TypedListModel model({{"ID", 0, Qt::AlignLeft, CellKind::Integer},
                          {"Type", 1200, Qt::AlignLeft},
                          {"Remarks", 600, Qt::AlignLeft},
                          {"Name", 3000, Qt::AlignLeft},
                          {"Amount", 600, Qt::AlignRight, CellKind::Amount00}});
    QTreeView view;
    setUpTypedList(&view, &model);
    const int type = view.columnWidth(1), remarks = view.columnWidth(2), name = view.columnWidth(3),
              amount = view.columnWidth(4);
    EXPECT_EQ(type, pxFromTwips(1200));
    const QFontMetrics m = view.fontMetrics();
    const QString longType = QStringLiteral("Winner Entry Receipt");
    const QString longRemark = QString(200, QLatin1Char('W'));
    model.setRows({TypedRow{{qint64(1), QStringLiteral("Draw Receipt"), QStringLiteral("x"), QStringLiteral("Ravi"),
                             Amount::fromPaise(123456789012)}}});
    EXPECT_GE(view.columnWidth(1), std::min(m.horizontalAdvance(QStringLiteral("Draw Receipt")), 2 * type));
    // Rows of a later page widen it again; a text beyond twice the width stops there.
    model.setRows({TypedRow{{qint64(1), longType, longRemark, QStringLiteral("Ravi"), Amount::fromPaise(1)}}});
    EXPECT_GE(view.columnWidth(1), std::min(m.horizontalAdvance(longType), 2 * type));
    EXPECT_LE(view.columnWidth(1), 2 * type);
    EXPECT_EQ(view.columnWidth(2), 2 * remarks);
    EXPECT_EQ(view.columnWidth(3), name);
    EXPECT_EQ(view.columnWidth(4), amount);
    EXPECT_TRUE(view.isColumnHidden(0));
}

// A last column the header stretches to the list's width asks no widening back: beside it a long
// name keeps the room the list has, however often the list is resized, and the columns stay
// within the list with room for its scroll bar.
TEST(TypedListWidths, AStretchedLastColumnLeavesTheOthersTheirWidening) {
    TypedListModel model({{"Loan Master", 1500, Qt::AlignLeft},
                          {"Account", 1500, Qt::AlignLeft},
                          {"Fields", 700, Qt::AlignLeft, CellKind::Integer}});
    QTreeView view;
    setUpTypedList(&view, &model);
    view.header()->setStretchLastSection(true);
    view.resize(340, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString name = QStringLiteral("Gold Loan Scheme");
    const int needs = view.fontMetrics().horizontalAdvance(name);
    ASSERT_GT(needs, pxFromTwips(1500));
    model.setRows({TypedRow{{name, QStringLiteral("Bank Charges"), qint64(0)}}});
    for (const int width : {341, 340, 345, 340}) {
        view.resize(width, 200);
        QApplication::processEvents();
    }
    const int room = view.viewport()->width() - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    ASSERT_LE(needs, room - pxFromTwips(1500) - pxFromTwips(700));
    EXPECT_GE(view.columnWidth(0), needs);
    EXPECT_LE(view.columnWidth(0) + view.columnWidth(1) + pxFromTwips(700), room);
}

// ---- rows as texts ----

TEST(TypedListTextRows, ShowTheirTextsColoursAndAlignmentUntilTypedRowsReplaceThem) {
    TypedListModel model({{"Name", 1000, Qt::AlignLeft}, {"Amount", 1000, Qt::AlignRight}});
    model.setTextRows({{"Ravi", "10.00"}, {"Sita"}}, {{{1, 0}, QColor(Qt::red)}});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "10.00");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "");
    EXPECT_EQ(model.cellText(1, 0), "Sita");
    EXPECT_EQ(model.cellText(2, 0), "");
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.textRows().size(), 2);

    model.setRows({TypedRow{{QStringLiteral("Typed")}}});
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.textRows().isEmpty());
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Typed");
    model.setTextRows({{"Again"}});
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.cellText(0, 0), "Again");
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// A text source of `total` rows that has read `read` of them; a read fails while `fail` is set.
class TlmTextSource : public TextRowSource {
public:
    TlmTextSource(qsizetype total, qsizetype read) : m_total(total), m_read(read) {}
    qsizetype count() const override { return m_read; }
    QString text(qsizetype row, int column) const override { return QStringLiteral("%1/%2").arg(row).arg(column); }
    bool atEnd() const override { return m_read >= m_total; }
    qsizetype readMore(qsizetype rows) override {
        if (fail)
            throw std::runtime_error("no such table");
        const qsizetype before = m_read;
        m_read = rows < 0 ? m_total : std::min(m_total, m_read + rows);
        return m_read - before;
    }
    bool fail = false;

private:
    qsizetype m_total;
    qsizetype m_read;
};

TEST(TypedListTextRows, ASourceReadsOnInPagesAndAFailingReadEndsTheList) {
    test::ScriptedMsg msg;
    TypedListModel model({{"A", 1000, Qt::AlignLeft}, {"B", 1000, Qt::AlignLeft}});
    auto source = std::make_shared<TlmTextSource>(2000, 10);
    model.setTextSource(source);
    EXPECT_EQ(model.textSource(), source);
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.data(model.index(9, 1)).toString(), "9/1");
    EXPECT_TRUE(model.canFetchMore());
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 10 + TypedListModel::kTextPageRows);

    source->fail = true;
    model.fetchMore();
    EXPECT_EQ(msg.records().size(), 1u);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.rowCount(), 10 + TypedListModel::kTextPageRows);

    // a print reads every row at once
    source->fail = false;
    model.setTextSource(source);
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 2000);
    EXPECT_EQ(model.cellText(1999, 0), "1999/0");
    EXPECT_FALSE(model.canFetchMore());
}

}  // namespace
