// Workbooks written through XlsxWriter, read back from the file.
#include "platform/Xlsx.h"
#include "platform/XlsxReadBack.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hv;
using hv::test::readSheetCells;

namespace {

TEST(Xlsx, WritesTextAndNumbersBeyondColumnZ) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/sub/book.xlsx");
    for (bool streaming : {false, true}) {
        {
            XlsxWriter book(path, streaming);
            book.addSheet(QStringLiteral("List"));
            for (int c = 0; c < 30; ++c)
                book.writeText(0, c, QStringLiteral("H%1").arg(c));
            book.writeText(2, 0, QStringLiteral("Ravi & Sons <Pune> \u20b9"));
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
        QFile::remove(path);
    }
}

TEST(Xlsx, RefusesCellsOutsideASheet) {
    QTemporaryDir dir;
    XlsxWriter book(dir.path() + QStringLiteral("/b.xlsx"));
    EXPECT_THROW(book.writeText(-1, 0, QStringLiteral("x")), XlsxError);
    EXPECT_THROW(book.writeText(0, 16384, QStringLiteral("x")), XlsxError);
    EXPECT_THROW(book.writeText(1048576, 0, QStringLiteral("x")), XlsxError);
    book.close();
}

TEST(Xlsx, UnwritableFileIsReported) {
    XlsxWriter book(QStringLiteral("/proc/no-such-place/book.xlsx"));
    book.writeText(0, 0, QStringLiteral("x"));
    EXPECT_THROW(book.close(), XlsxError);
}

}  // namespace
