// Workbooks written through XlsxWriter, read back from the file.
#include "platform/Xlsx.h"
#include "platform/XlsxReadBack.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace hv;
using hv::test::readSheetCells;

namespace {

// The same content goes through both writer modes and must read back alike. The folder "sub" is
// not made by the test, so the writer has to create it.
TEST(Xlsx, WritesTextAndNumbersBeyondColumnZ) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/sub/book.xlsx");
    for (bool streaming : {false, true}) {
        {
            XlsxWriter book(path, streaming);
            book.addSheet(QStringLiteral("List"));
            // Columns count from 0: 25 is Z and 29 is AD, so thirty headings reach the two-letter
            // references.
            for (int c = 0; c < 30; ++c)
                book.writeText(0, c, QStringLiteral("H%1").arg(c));
            book.writeText(2, 0, QStringLiteral("Ravi & Sons <Pune> \u20b9"));
            // The leading zeros survive only if the cell is stored as text and not as the number
            // 123.
            book.writeText(2, 29, QStringLiteral("00123"));
            book.writeText(2, 1, QString());  // stays empty
            book.writeNumber(3, 0, 1234.5);
            book.close();
        }
        const auto cells = readSheetCells(path);
        EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("H0")) << streaming;
        EXPECT_EQ(cells.value(QStringLiteral("AD1")), QStringLiteral("H29"));
        EXPECT_EQ(cells.value(QStringLiteral("A3")), QStringLiteral("Ravi & Sons <Pune> \u20b9"));
        EXPECT_EQ(cells.value(QStringLiteral("AD3")), QStringLiteral("00123"));
        EXPECT_FALSE(cells.contains(QStringLiteral("B3")));
        EXPECT_EQ(cells.value(QStringLiteral("A4")), QStringLiteral("1234.5"));
        // Without this the streaming round could pass on the workbook that the first round left
        // behind.
        QFile::remove(path);
    }
}

// Indexes count from 0, so 1048576 and 16384 are the first row and column past the sheet's limits.
TEST(Xlsx, RefusesCellsOutsideASheet) {
    QTemporaryDir dir;
    XlsxWriter book(dir.path() + QStringLiteral("/b.xlsx"));
    EXPECT_THROW(book.writeText(-1, 0, QStringLiteral("x")), XlsxError);
    EXPECT_THROW(book.writeText(0, 16384, QStringLiteral("x")), XlsxError);
    EXPECT_THROW(book.writeText(1048576, 0, QStringLiteral("x")), XlsxError);
    book.close();
}

TEST(Xlsx, StyledCellsMergesAndWidths) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/styled.xlsx");
    XlsxCellStyle heading;
    heading.bold = true;
    heading.fontSize = 12;
    heading.fontColor = QColor(0xFFFFFF);
    heading.fill = QColor(0x308DB1);
    heading.border = true;
    XlsxCellStyle framed;
    framed.border = true;
    XlsxCellStyle title;
    title.centred = true;
    {
        XlsxWriter book(path);
        book.mergeCells(0, 0, 0, 8, QStringLiteral("Gate Co"), title);
        book.writeText(2, 0, QStringLiteral("Group"), heading);
        book.writeText(2, 1, QStringLiteral("Name"), heading);  // the same look, the same format
        // A style makes the difference: unstyled empty text writes no cell, as B3 in the first
        // test shows, while a framed blank has to exist to carry its border.
        book.writeText(3, 1, QString(), framed);                // a framed blank cell
        book.setColumnWidth(1, 30);
        // The refused merge must leave the book usable, since it is closed and read back
        // afterwards.
        EXPECT_THROW(book.mergeCells(0, 0, 0, 16384, QStringLiteral("x"), title), XlsxError);
        book.close();
    }
    const auto cells = readSheetCells(path);
    EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("Gate Co"));
    EXPECT_EQ(cells.value(QStringLiteral("B3")), QStringLiteral("Name"));
    EXPECT_TRUE(cells.contains(QStringLiteral("B4")));
    EXPECT_EQ(cells.value(QStringLiteral("B4")), QString());
    const auto zip = hv::test::readZip(path);
    const QByteArray sheet = zip.value(QStringLiteral("xl/worksheets/sheet1.xml"));
    // Columns 0 to 8 of row 0 are A1 to I1, both ends included.
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:I1\"/>"));
    // The closing quote is left out on purpose of the match, so a width written with decimals
    // after the 30 passes too.
    EXPECT_TRUE(sheet.contains("width=\"30"));
    const QByteArray styles = zip.value(QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("FF308DB1"));
    EXPECT_TRUE(styles.contains("FFFFFFFF"));
    EXPECT_TRUE(styles.contains("thin"));
    // Two cells use the heading style; a second copy of its fill would make the count 4.
    EXPECT_EQ(styles.count("<fill>"), 3);  // the two built-in fills and the headings' one
}

// The constructor and the write must get through without an error; the failure comes out at close.
TEST(Xlsx, UnwritableFileIsReported) {
    XlsxWriter book(QStringLiteral("/proc/no-such-place/book.xlsx"));
    book.writeText(0, 0, QStringLiteral("x"));
    EXPECT_THROW(book.close(), XlsxError);
}

// A workbook of the books is readable by its owner alone, as the databases are, under the usual
// umask and when it replaces a file that everyone could read.
TEST(Xlsx, WorkbooksAreReadableByTheirOwnerOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    // The umask belongs to the whole process, so the old one is put back at the end for the tests
    // that follow.
    const mode_t old = ::umask(022);
    // The second round writes over a file that the first has just opened to group and others, so
    // keeping the old file's permissions would fail here.
    for (int round = 0; round < 2; ++round) {
        XlsxWriter book(path);
        book.writeText(0, 0, QStringLiteral("x"));
        book.close();
        // The mask keeps the owner, group and other digits and drops the second one, which Qt uses
        // for the current user and which would repeat the owner's bits.
        EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << round;
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
    }
    ::umask(old);
}

}  // namespace
