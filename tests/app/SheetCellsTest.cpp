// A typed list exported to a workbook, read back by an independent reader: every money kind a
// number a spreadsheet sums, shown in two decimals (a balance with its side, a third or fourth
// decimal where the list shows one, nothing where the list leaves a zero blank), numbers as
// numbers, dates and texts as the list shows them, and the totals under the rows.
#include "app/Helpers.h"
#include "app/SheetCells.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"
#include "support/OpenpyxlSheets.h"

#include <gtest/gtest.h>

namespace hv::test {
namespace {

class SheetCellsTest : public CompanyTest {};

TEST_F(SheetCellsTest, EachKindOfCellKeepsItsValueAndIsShownAsTheListShowsIt) {
    struct Case {
        const char* what;
        TypedColumn column;
        TypedCell cell;
        const char* kind;  // "n", "s" or "" (empty)
        QJsonValue value;
        const char* format;
    };
    const Case cases[] = {
        {"a key", {"ID", 0, Qt::AlignLeft, CellKind::Integer}, qint64(7), "n", 7, "General"},
        {"a date", {"Date", 1200, Qt::AlignLeft, CellKind::Date}, QDate(2024, 6, 5), "s", "05-06-2024", "General"},
        {"a number-like text", {"Case No", 900, Qt::AlignLeft, CellKind::Text}, QString("00042"), "s", "00042",
         "General"},
        {"money", {"Amount", 1500, Qt::AlignRight, CellKind::Amount00}, Amount::fromPaise(123450), "n", 1234.5, "0.00"},
        {"money in lakhs", {"Amount", 1500, Qt::AlignRight, CellKind::AmountIndian}, Amount::fromPaise(12345650), "n",
         123456.5, "0.00"},
        {"a credit balance", {"Balance", 1500, Qt::AlignRight, CellKind::AmountBalance}, Amount::fromPaise(-25000),
         "n", -250, "0.00\" Dr.\";0.00\" Cr.\";0.00\" Cr.\""},
        {"a plain amount", {"Inst. Amt", 1500, Qt::AlignRight, CellKind::AmountPlain}, 916.66, "n", 916.66, "0.00"},
        {"a zero left blank", {"Fine", 1500, Qt::AlignRight, CellKind::Amount00OrBlank}, Amount(), "", QJsonValue(""),
         "General"},
        {"a third decimal", {"Debit", 1500, Qt::AlignRight, CellKind::AmountThird}, 12.375, "n", 12.375, "0.00#"},
        {"a stored amount", {"Finance Amt", 1500, Qt::AlignRight, CellKind::AmountStored}, 10.004, "n", 10.004,
         "0.00##"},
        {"a plain number", {"EMI's", 800, Qt::AlignRight, CellKind::Number}, 2.5, "n", 2.5, "General"},
        {"an amount's text", {"Amount", 1500, Qt::AlignRight, CellKind::Amount00}, QString("1,500.00"), "n", 1500,
         "0.00"},
        // whole rupees held as an integer, as the list shows them (1500.00), never as paise (15.00)
        {"whole rupees", {"Amount", 1500, Qt::AlignRight, CellKind::Amount00}, qint64(1500), "n", 1500, "0.00"},
        {"whole rupees in lakhs", {"Amount", 1500, Qt::AlignRight, CellKind::AmountIndian}, qint64(150000), "n",
         150000, "0.00"},
        {"a text in a money column", {"Amount", 1500, Qt::AlignRight, CellKind::Amount00}, QString("n/a"), "s", "n/a",
         "General"},
    };
    QVector<TypedColumn> columns;
    TypedRow row;
    for (const Case& c : cases) {
        columns << c.column;
        row.cells << c.cell;
    }
    TypedListModel model(columns);
    model.setRows({row, row});
    const QString path = ExportListViewToExcel(
        &model, QStringLiteral("Kinds"),
        {SheetTotal{"Total Amount", Amount::fromPaise(246900)}, shownTotal("Total Case", "2", CellKind::Integer)});
    const QJsonArray rows = openpyxlRows(path);
    ASSERT_EQ(rows.size(), 7);  // the headings, an empty row, two rows, an empty row, two totals
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QJsonArray cell = sheetCell(rows, 3, i + 1);
        EXPECT_EQ(cell.at(0).toString(), c.kind);
        if (c.value.isDouble())
            EXPECT_DOUBLE_EQ(cell.at(1).toDouble(), c.value.toDouble());
        else
            EXPECT_EQ(cell.at(1).toString(), c.value.toString());
        EXPECT_EQ(cell.at(2).toString(), c.format);
        EXPECT_EQ(sheetCell(rows, 4, i + 1), cell);
    }
    EXPECT_EQ(sheetCell(rows, 6, 1).at(1).toString(), "Total Amount");
    EXPECT_EQ(sheetCell(rows, 6, 2), (QJsonArray{"n", 2469, "0.00"}));
    EXPECT_EQ(sheetCell(rows, 7, 1).at(1).toString(), "Total Case");
    EXPECT_EQ(sheetCell(rows, 7, 2), (QJsonArray{"n", 2, "General"}));
}

}  // namespace
}  // namespace hv::test
