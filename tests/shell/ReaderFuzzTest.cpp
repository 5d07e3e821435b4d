// Seeded runs over the readers of outside input: seeds of each kind, mutated a fixed number of
// times by a fixed stream, so that a failure names its input and replays on every machine.
// The libFuzzer targets in fuzz/ run the same checks for as long as one likes.
#include "fuzz/FuzzReaders.h"
#include "platform/Xlsx.h"
#include "platform/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Runs reader over every seed and over `rounds` mutations of them; the first failure is reported
// with its seed number and input.
template <class Reader>
void rfRun(const QList<QByteArray>& seeds, int rounds, quint64 seed, Reader reader) {
    // An empty list would pass with nothing read, and would divide by zero in the seed choice
    // below.
    ASSERT_FALSE(seeds.isEmpty());
    // A reader answers with an empty string when its checks hold. The seeds go in unchanged first,
    // so a failure of a seed itself is not taken for one that a mutation caused.
    for (const QByteArray& s : seeds) {
        const std::string failed = reader(s);
        ASSERT_TRUE(failed.empty()) << failed << "\nseed input: " << s.toHex().toStdString();
    }
    quint64 state = seed;
    for (int i = 0; i < rounds; ++i) {
        // Seeds take turns: with the 15 amount seeds, round 17 starts from seed 17 % 15 = 2, which
        // is 99,99,99,999.99. Each round mutates a seed afresh, not the input of the round before,
        // so the inputs do not drift away from the seeds.
        const QByteArray& base = seeds.at(i % seeds.size());
        const QByteArray input = fuzz::mutate(base, state);
        const std::string failed = reader(input);
        ASSERT_TRUE(failed.empty()) << failed << "\nround " << i << " of seed " << seed
                                    << ", input (hex): " << input.toHex().toStdString();
    }
}

TEST(ReaderFuzzTest, AmountBoxes) {
    const QList<QByteArray> seeds = {"1,50,000.50", "-0.005", "99,99,99,999.99", "150,000", "1.005", "-1,23,456",
                                     "", " 12 ", "1e5", "0.1", "1,5", "'100", "-", ".", "00012.3400"};
    rfRun(seeds, 20000, 1, [](const QByteArray& d) { return fuzz::amountReader(d); });
}

TEST(ReaderFuzzTest, TypedDateBoxes) {
    QList<QByteArray> seeds;
    // Every typed text is joined to every head, 9 x 4 = 36 seeds. The heads hold zero bytes, so
    // their length of 10 is given outright; read as a C string, the first one would come out
    // empty.
    for (const char* typed : {"31-12", "29.02.2024", "1-1-5", "15/08", "31-02", "0-0", "12-13-2026", "1-4", "29-02"})
        for (const char* head : {"\x00\x10\x27\x6d\x01\x00\x00\x1a\x10\x27", "\x01\x00\x00\xff\x05\x00\x00\x05\x00\x00",
                                 "\x02\x80\x25\x6e\x01\x10\x00\x18\x80\x25", "\x03\x00\x20\x00\x00\x00\x00\x07\x00\x20"})
            seeds << QByteArray(head, 10) + typed;
    rfRun(seeds, 20000, 2, [](const QByteArray& d) { return fuzz::typedDateReader(d); });
}

TEST(ReaderFuzzTest, Calculator) {
    const QList<QByteArray> seeds = {"1+2*3", "\"a\"&5", "Date+30", "Sqr(-1)", "10 Mod 3", "2^1000", "1/0",
                                     "(1+(2", "Abs(-5)=5", "\"x\"\"y\"", "Now-Date", "Int(-2.5)", "7\\2", "--1"};
    rfRun(seeds, 5000, 3, [](const QByteArray& d) { return fuzz::calculator(d); });
}

TEST(ReaderFuzzTest, ReportTemplates) {
    QList<QByteArray> seeds;
    // The templates come from the program's Qt resources, so one added there is covered without a
    // change here. If the folder is missing or empty, no seed is collected and rfRun() fails at
    // once instead of passing on nothing.
    const QDir dir(QStringLiteral(":/Reports"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        seeds << f.readAll();
    }
    rfRun(seeds, 1500, 4, [](const QByteArray& d) { return fuzz::reportTemplate(d); });
}

TEST(ReaderFuzzTest, WebServiceAnswers) {
    // The answers range from a bare null to a full receipt row with quotes inside a name and
    // amounts both as text and as numbers. An HTML error page and the impossible date 31-02-2024
    // are among them.
    const QList<QByteArray> seeds = {
        "null", "[]", "{\"Status\":\"1\",\"ID\":25}", "[{\"a\":[1,2]}]",
        "[{\"ReceiptID\":\"11\",\"EntryDate\":\"2024-05-01 10:20:00\",\"VchNo\":\"7\",\"PartyID\":\"3001\","
        "\"PartyName\":\"O'Brien, \\\"Jr\\\"\",\"Amount\":\"1,500\",\"DisAmt\":10,\"TotalAmt\":\"1510\",\"Remarks\":null}]",
        "<html>502 Bad Gateway</html>", "[{\"EntryDate\":\"31-02-2024\",\"Amount\":\"9999999999999\"}]"};
    rfRun(seeds, 4000, 7, [](const QByteArray& d) { return fuzz::webAnswer(d); });
}

// A zip of the given parts, stored without compression so that mutated XML stays readable.
QByteArray rfZip(const QList<std::pair<QString, QByteArray>>& parts, bool deflate = false) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (!deflate)
        archive_write_set_options(a, "zip:compression=store");
    // The memory writer cannot grow its buffer, so it is sized beforehand: each part's data plus 1
    // KB for its headers and name, and 64 KB over. Three parts of 500 bytes get 65536 + 3 x 1524 =
    // 70108 bytes.
    qsizetype room = 64 * 1024;
    for (const auto& part : parts)
        room += part.second.size() + 1024;
    QByteArray out(room, '\0');
    size_t used = 0;
    archive_write_open_memory(a, out.data(), size_t(out.size()), &used);
    for (const auto& [name, data] : parts) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.toUtf8().constData());
        archive_entry_set_size(e, data.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    // The count is final only once the archive is closed, which writes the zip's directory.
    // Cutting there drops the unused zeros, which would otherwise trail the zip.
    out.truncate(qsizetype(used));
    return out;
}

// The sheet is found in two steps: its r:id, rId1, is looked up in the relationships, whose target
// is relative to xl/ and so gives xl/worksheets/sheet1.xml. The part names used with these
// constants have to match that.
const QByteArray kRfWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray kRfRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\"/></Relationships>";

// Packs a sheet with the workbook and relationships that lead to it. With empty shared strings the
// part is left out altogether, also when a mutation has emptied it.
QByteArray rfBook(const QByteArray& sheetXml, const QByteArray& shared = {}) {
    QList<std::pair<QString, QByteArray>> parts = {{"xl/workbook.xml", kRfWorkbook},
                                                   {"xl/_rels/workbook.xml.rels", kRfRels},
                                                   {"xl/worksheets/sheet1.xml", sheetXml}};
    if (!shared.isEmpty())
        parts.append({"xl/sharedStrings.xml", shared});
    return rfZip(parts);
}

// The cells cover a shared string by index, a plain number, inline text, a boolean, an ISO date
// and a number with a style. Row 2 skips columns B and C, so cells have to be placed by their
// reference, not by counting.
const QByteArray kRfSheet =
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>12.5</v></c>"
    "<c r=\"C1\" t=\"inlineStr\"><is><t>O'Brien, \"Jr\"</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"b\"><v>1</v></c><c r=\"D2\" t=\"d\"><v>2026-04-01</v></c>"
    "<c r=\"E2\" s=\"1\"><v>45000</v></c></row></sheetData></worksheet>";
// The second string comes in two runs, which together read Ravi.
const QByteArray kRfShared = "<sst><si><t>Name</t></si><si><r><t>Ra</t></r><r><t>vi</t></r></si></sst>";

TEST(ReaderFuzzTest, Workbooks) {
    QTemporaryDir dir;
    const QString scratch = dir.filePath(QStringLiteral("fuzz.xlsx"));
    // Mutated XML inside a sound zip reaches the sheet reader; mutated zips reach the archive reader.
    quint64 state = 5;
    for (int i = 0; i < 400; ++i) {
        const QByteArray book = rfBook(fuzz::mutate(kRfSheet, state), fuzz::mutate(kRfShared, state));
        const std::string failed = fuzz::xlsxReader(book, scratch);
        ASSERT_TRUE(failed.empty()) << failed << "\nround " << i;
    }
    XlsxWriter w(dir.filePath(QStringLiteral("real.xlsx")));
    w.writeText(0, 0, QStringLiteral("Name"));
    w.writeNumber(1, 2, 1234.5);
    w.close();
    QFile real(dir.filePath(QStringLiteral("real.xlsx")));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    // Here the bytes of the zip itself are mutated, the program's own book in even rounds and the
    // hand-made one in odd rounds, 200 each.
    rfRun({real.readAll(), rfBook(kRfSheet, kRfShared)}, 400, 6,
          [&](const QByteArray& d) { return fuzz::xlsxReader(d, scratch); });
}

// Cells far apart (the last column of many rows) are what a few kilobytes of packed XML can ask
// for: the sheet keeps only the cells that hold values, and reads them back where they were.
TEST(ReaderFuzzTest, FarApartCellsDoNotFillTheGridBetweenThem) {
    QByteArray xml = "<worksheet><sheetData>";
    // XFD is column 24 x 676 + 6 x 26 + 4 = 16384. A full grid over 20000 such rows would hold
    // 327,680,000 cells for 20000 values. Each cell holds its own row number, so a value read back
    // tells where it came from.
    for (int r = 1; r <= 20000; ++r)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>" +
               QByteArray::number(r) + "</v></c></row>";
    xml += "</sheetData></worksheet>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rfZip({{"xl/workbook.xml", kRfWorkbook}, {"xl/_rels/workbook.xml.rels", kRfRels},
                   {"xl/worksheets/sheet1.xml", xml}}, true));
    f.close();
    const XlsxSheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.usedRows(), 20000);
    EXPECT_EQ(sheet.usedColumns(), 16384);
    EXPECT_EQ(sheet.cell(12345, 16384).toText(), QStringLiteral("12345"));
    EXPECT_TRUE(sheet.cell(12345, 16383).isEmpty());
}

// A part that unpacks beyond what any workbook of the program needs is refused, not read into memory.
TEST(ReaderFuzzTest, OversizedPartIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    const QByteArray head = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
    const QByteArray tail = "</t></is></c></row></sheetData></worksheet>";
    const QByteArray chunk(1024 * 1024, 'a');
    // 130 x 1,048,576 = 136,314,880 bytes of text in a single cell, written chunk by chunk so that
    // the test does not hold them together in memory.
    const qint64 chunks = 130;
    // Writes only the header; the caller sends exactly size bytes of data next, before the next
    // entry begins.
    auto entry = [&](const char* name, qint64 size) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name);
        archive_entry_set_size(e, size);
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_entry_free(e);
    };
    entry("xl/workbook.xml", kRfWorkbook.size());
    archive_write_data(a, kRfWorkbook.constData(), size_t(kRfWorkbook.size()));
    entry("xl/_rels/workbook.xml.rels", kRfRels.size());
    archive_write_data(a, kRfRels.constData(), size_t(kRfRels.size()));
    entry("xl/worksheets/sheet1.xml", head.size() + chunks * chunk.size() + tail.size());
    archive_write_data(a, head.constData(), size_t(head.size()));
    for (qint64 i = 0; i < chunks; ++i)
        archive_write_data(a, chunk.constData(), size_t(chunk.size()));
    archive_write_data(a, tail.constData(), size_t(tail.size()));
    archive_write_close(a);
    archive_write_free(a);
    // Repeated letters pack to under 2 MB, so the refusal has to come from the unpacked size, not
    // from the size of the file.
    ASSERT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);
    EXPECT_THROW(readFirstSheet(path), XlsxError);
}

// A zip written to path part by part: each part its head, then fill bytes of 'a' (deflated, so a
// hundred megabytes pack into a few hundred kilobytes), then its tail.
struct RfBigPart {
    // Held as a bare pointer, so the text has to outlive the part; the callers pass literals.
    const char* name;
    QByteArray head;
    qint64 fill;
    QByteArray tail;
};
void rfWriteBigZip(const QString& path, const QList<RfBigPart>& parts) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    const QByteArray chunk(1024 * 1024, 'a');
    for (const RfBigPart& p : parts) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, p.name);
        archive_entry_set_size(e, p.head.size() + p.fill + p.tail.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_entry_free(e);
        archive_write_data(a, p.head.constData(), size_t(p.head.size()));
        // The last piece is cut to what is left: a fill of 2.5 MB goes out as 1, 1 and 0.5 MB,
        // then left falls below zero and the loop ends.
        for (qint64 left = p.fill; left > 0; left -= chunk.size())
            archive_write_data(a, chunk.constData(), size_t(std::min<qint64>(left, chunk.size())));
        archive_write_data(a, p.tail.constData(), size_t(p.tail.size()));
    }
    archive_write_close(a);
    archive_write_free(a);
}

constexpr qint64 kRfMB = 1024 * 1024;
// The closing worksheet tag, 12 characters, has to stay last: the test of the bound cuts it off to
// put its filling before it.
const QByteArray kRfSmallSheet =
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>7</v></c></row>"
    "</sheetData></worksheet>";

// Parts the sheet does not use (pictures' XML, custom parts, other sheets) are passed over unread,
// however large: the sheet, its strings and styles are all that is unpacked.
TEST(ReaderFuzzTest, PartsTheSheetDoesNotUseAreNotUnpacked) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.xlsx"));
    QList<RfBigPart> parts = {{"xl/workbook.xml", kRfWorkbook, 0, {}},
                              {"xl/_rels/workbook.xml.rels", kRfRels, 0, {}}};
    // The filling sits in an XML comment, so each part is well formed. The three, 390 MB unpacked,
    // come before the sheet in the archive, so a reader going through it in order meets them
    // first.
    for (const char* unused : {"xl/worksheets/sheet2.xml", "customXml/item1.xml", "xl/drawings/drawing1.xml"})
        parts.append({unused, "<x><!--", 130 * kRfMB, "--></x>"});
    parts.append({"xl/worksheets/sheet1.xml", kRfSmallSheet, 0, {}});
    parts.append({"xl/sharedStrings.xml", "<sst><si><t>Name</t></si></sst>", 0, {}});
    rfWriteBigZip(path, parts);
    const XlsxSheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.cell(1, 1).toText(), QStringLiteral("Name"));
    EXPECT_EQ(sheet.cell(1, 2).toText(), QStringLiteral("7"));
    EXPECT_EQ(sheet.name(), QStringLiteral("Sheet1"));
}

// The bound holds for the workbook as a whole: parts each below it that together pass it are refused.
TEST(ReaderFuzzTest, PartsTogetherPastTheBoundAreRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sum.xlsx"));
    // Half the bound plus 1 MB: either part alone stays below the bound as long as it is over 2
    // MB, and the two together pass it by 2 MB.
    const qint64 each = kXlsxBookLimit / 2 + kRfMB;
    rfWriteBigZip(path, {{"xl/workbook.xml", kRfWorkbook, 0, {}},
                         {"xl/_rels/workbook.xml.rels", kRfRels, 0, {}},
                         {"xl/sharedStrings.xml", "<sst><si><t>Name</t></si><!--", each, "--></sst>"},
                         {"xl/worksheets/sheet1.xml", kRfSmallSheet.left(kRfSmallSheet.size() - 12) + "<!--", each,
                          "--></worksheet>"}});
    // The message is checked as well, since an XlsxError for another reason, such as broken XML,
    // would not show that the bound was applied.
    try {
        readFirstSheet(path);
        ADD_FAILURE() << "read";
    } catch (const XlsxError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("too large"))) << e.what();
    }
}

// A number cell that holds no finite number keeps what it held, for the readers of amounts to refuse.
TEST(ReaderFuzzTest, NumberCellsWithoutAFiniteNumberAreMarked) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nan.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A2 to D2 are the bad ones: a NaN, an infinity, an empty value and -1e999, which lies beyond
    // the range of a double. E2 is an ordinary number beside them.
    f.write(rfBook("<worksheet><sheetData><row r=\"2\"><c r=\"A2\"><v>NaN</v></c><c r=\"B2\" t=\"n\"><v>inf</v></c>"
                   "<c r=\"C2\" t=\"n\"><v></v></c><c r=\"D2\"><v>-1e999</v></c><c r=\"E2\"><v>12.5</v></c>"
                   "</row></sheetData></worksheet>"));
    f.close();
    const XlsxSheet sheet = readFirstSheet(path);
    for (int col = 1; col <= 4; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(sheet.cell(2, col).kind, XlsxCell::BadNumber);
        // Not empty either, even C2 with no text in it, so a bad cell is not passed over as a
        // blank one.
        EXPECT_FALSE(sheet.cell(2, col).isEmpty());
    }
    EXPECT_EQ(sheet.cell(2, 1).toText(), QStringLiteral("NaN"));
    EXPECT_EQ(sheet.cell(2, 5).kind, XlsxCell::Number);
    EXPECT_EQ(sheet.dataRows(), QVector<int>{2});
}

}  // namespace
}  // namespace hv::test
