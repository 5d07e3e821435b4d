/*
 * Checks the Printing table that reports are read from: what a PrintingWriter stores, what
 * ReadPrintingRows gives back, and how typed list rows are turned into its cells. Rows go in
 * through addRow and count only once commit has run, so the tests commit before they read. The
 * company header cells c1 to c8 and the serial n1 are filled in by the writer, not by the caller.
 * The last test uses no table at all: it maps a row to cells in memory.
 */
#include "reports/ReportTestSupport.h"

#include "platform/Db.h"

using namespace hv;
using namespace hv::test;

namespace {
class PrintingTableTest : public ReportTest {};
}

TEST_F(PrintingTableTest, RowsCarryTheCompanyHeaderAndSerialInInsertionOrder) {
    // Only some of the header is set here; the values expected in c1, c2, c4 and c6 must already
    // be in the Company row. DutyType and Email are set too, so the empty c8 below shows that a
    // plain writer does not pick them up.
    exec(db(), QStringLiteral("UPDATE Company SET address2='Near Station', phone='020-555', TINNo='TIN-1', "
                              "DutyType='27ABCDE', Email='info@test.example'"));
    PrintingWriter w;
    w.addRow({{"t1", "Second"}});
    w.addRow({{"t1", "First"}});
    w.commit();

    const auto rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("t1").toString(), "Second");
    EXPECT_EQ(rows[1].value("t1").toString(), "First");
    EXPECT_EQ(rows[0].value("n1").toInt(), 1);
    EXPECT_EQ(rows[1].value("n1").toInt(), 2);
    for (const auto& r : rows) {
        EXPECT_EQ(r.value("c1").toString(), "Test Finance");
        EXPECT_EQ(r.value("c2").toString(), "12 Main Road");
        EXPECT_EQ(r.value("c3").toString(), "Near Station");
        EXPECT_EQ(r.value("c4").toString(), "Pune");
        EXPECT_EQ(r.value("c5").toString(), "020-555");
        EXPECT_EQ(r.value("c6").toString(), "9800000000");
        EXPECT_EQ(r.value("c7").toString(), "TIN-1");
        EXPECT_EQ(r.value("c8").toString(), "");
    }
}

TEST_F(PrintingTableTest, HeaderCellsSevenAndEightFollowTheReport) {
    exec(db(), QStringLiteral("UPDATE Company SET TINNo='TIN-1', DutyType='27ABCDE', Email='info@test.example'"));
    struct Case {
        HeaderColumn c7, c8;
        const char* want7;
        const char* want8;
    } cases[] = {
        {HeaderColumn::TINNo, HeaderColumn::None, "TIN-1", ""},
        {HeaderColumn::DutyType, HeaderColumn::None, "27ABCDE", ""},
        {HeaderColumn::Email, HeaderColumn::DutyType, "info@test.example", "27ABCDE"},
        {HeaderColumn::DutyType, HeaderColumn::Email, "27ABCDE", "info@test.example"},
    };
    // The two cells are chosen independently of each other: the last two cases ask for the same
    // pair in opposite order, and None gives an empty cell.
    for (const Case& c : cases) {
        const QVariantMap h = ReadCompanyHeader(c.c7, c.c8);
        EXPECT_EQ(h.value("c7").toString(), c.want7);
        EXPECT_EQ(h.value("c8").toString(), c.want8);
    }
}

TEST_F(PrintingTableTest, NumbersInTextColumnsArePlainAndTheSerialCanBeLeftEmpty) {
    PrintingWriter w;
    // Numbers put in text columns lose trailing zeros and floating-point noise: 1234.50 is stored
    // as "1234.5" and 916.6599999999999 as "916.66". Naming N1 with a null value overrides the
    // automatic serial. Column names may be in either case, but are read back in lower case.
    w.addRow({{"t4", 1234.50}, {"T5", 916.6599999999999}, {"N2", 1234.5}, {"N1", QVariant()}});
    w.commit();
    const auto rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("t4").toString(), "1234.5");
    EXPECT_EQ(rows[0].value("t5").toString(), "916.66");
    EXPECT_DOUBLE_EQ(rows[0].value("n2").toDouble(), 1234.5);
    EXPECT_TRUE(rows[0].value("n1").isNull());
}

TEST_F(PrintingTableTest, AFillThatIsNotCommittedKeepsThePreviousReport) {
    fillTrialBalance();
    {
        // The inner block ends the writer's life without a commit, so the read below sees what is
        // left after it is gone: the three trial balance rows, not "Half written".
        PrintingWriter w;
        w.addRow({{"t1", "Half written"}});
        EXPECT_THROW(w.addRow({{"NoSuchColumn", 1}}), DbError);
    }
    const auto rows = ReadPrintingRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value("t1").toString(), "Zeta Traders");
}

TEST_F(PrintingTableTest, ClearEmptiesTheTable) {
    fillTrialBalance();
    ClearPrinting();
    EXPECT_TRUE(ReadPrintingRows().isEmpty());
}

TEST_F(PrintingTableTest, TypedListCellsReadAsTheirColumnShowsThemAndMoneyAsANumber) {
    const TypedRow row{{QDate(2024, 4, 1), QStringLiteral("Cash"), Amount::fromPaise(91660), QStringLiteral("12.5")}};
    const QVector<PrintingCell> cells = {
        {"t1", 0, CellKind::Date},
        {"t2", 1},
        {"T6", 2, CellKind::AmountPlain},
        {"T7", 2, CellKind::Amount00},
        {"T8", 9},                          // a cell the row does not have
        PrintingCell::amount("N2", 2),
        PrintingCell::amount("N3", 3),      // a text is no money
        PrintingCell::amount("N4", 9),
    };
    // The eight cells and the two fixed values give ten entries, with keys in the case they were
    // written. 91660 paise is 916.60, so AmountPlain gives "916.6", Amount00 "916.60" and an
    // amount cell the double 916.6. Index 9 is past the four values of the row and gives an empty
    // text or 0.0.
    const QVariantMap m = printingCells(row, cells, {{"T16", "REGISTER"}, {"N1", QVariant()}});
    EXPECT_EQ(m.value("t1"), QVariant(QStringLiteral("01-04-2024")));
    EXPECT_EQ(m.value("t2"), QVariant(QStringLiteral("Cash")));
    EXPECT_EQ(m.value("T6"), QVariant(QStringLiteral("916.6")));
    EXPECT_EQ(m.value("T7"), QVariant(QStringLiteral("916.60")));
    EXPECT_EQ(m.value("T8"), QVariant(QString()));
    EXPECT_EQ(m.value("N2"), QVariant(916.6));
    EXPECT_EQ(m.value("N3"), QVariant(0.0));
    EXPECT_EQ(m.value("N4"), QVariant(0.0));
    EXPECT_EQ(m.value("T16"), QVariant(QStringLiteral("REGISTER")));
    // An absent key also reads as a null value, so the key itself has to be looked for.
    EXPECT_TRUE(m.contains("N1"));
    EXPECT_EQ(m.size(), 10);
}
