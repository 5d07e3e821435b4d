// Huffman codec: byte layouts, sizes, errors, progress events, texts and the file routines.
#include "platform/clsHuffman.h"
#include "platform/Home.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

using namespace hv;
using hv::test::HomeTest;

namespace {

// Lets the expected bytes be written as plain numbers; values from 128 to 255 keep their bit
// pattern in the cast to char.
QByteArray huffBytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Each value occurs once, so all weights are equal and the tree is perfectly balanced.
QByteArray huffAllValues() {
    QByteArray b;
    for (int v = 0; v < 256; ++v)
        b.append(char(v));
    return b;
}

// Deterministic text of words, amounts, dates and punctuation in lines, with a few accented
// Latin-1 letters.
QByteArray huffMixedText(qsizetype size) {
    static const char* const words[] = {"Account", "Ledger",  "voucher", "Cash",    "Bank",  "interest",
                                        "loan",    "receipt", "Payment", "balance", "Dr.",   "Cr.",
                                        "Pune",    "Mumbai",  "EMI",     "case",    "René",  "Zoë"};
    QByteArray out;
    out.reserve(size + 64);
    quint32 seed = 20260401;
    // A small generator with a fixed seed; quint32 wraps on overflow by definition. The low 16
    // bits are thrown away because they repeat with short periods in this kind of generator.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    while (out.size() < size) {
        switch (next() % 6) {
        case 0: out.append(QByteArray::number(next() % 100000) + "." + QByteArray::number(next() % 100)); break;
        case 1: out.append(QByteArray::number(next() % 28 + 1) + "-04-2026"); break;
        case 2: out.append(next() % 2 ? ", " : "; "); break;
        case 3: out.append(next() % 3 ? "\r\n" : "\t"); break;
        default: out.append(QString::fromUtf8(words[next() % std::size(words)]).toLatin1()); break;
        }
        out.append(' ');
    }
    // The last piece may run past the wanted size, so the text is cut to it exactly; the 64 spare
    // bytes reserved above leave room for that overrun.
    out.truncate(size);
    return out;
}

// EncodeByte replaces the buffer it is given, so the helper works on a copy and leaves the
// caller's plain bytes for the later comparison.
QByteArray huffEncoded(const QByteArray& plain) {
    clsHuffman h;
    QByteArray b = plain;
    h.EncodeByte(b, qint32(b.size()));
    return b;
}

QByteArray huffDecoded(const QByteArray& packed) {
    clsHuffman h;
    QByteArray b = packed;
    h.DecodeByte(b, qint32(b.size()));
    return b;
}

// Hands a fresh codec with a recording listener to the given action and returns the percentages in
// the order they were raised.
std::vector<int> huffEvents(const std::function<void(clsHuffman&)>& run) {
    std::vector<int> seen;
    clsHuffman h;
    h.PercentDone = [&seen](qint16& p) { seen.push_back(p); };
    run(h);
    return seen;
}

// Packs bits from the least significant position up, as the format does.
QByteArray huffPack(const std::vector<int>& bits) {
    // Adding 7 before the division rounds up to whole bytes: 765 bits need 96 bytes, and the
    // unused high bits of the last one stay 0.
    QByteArray out((qsizetype(bits.size()) + 7) / 8, '\0');
    // Bit i lands in byte i / 8 at position i % 8, so bit 9 sets the value 2 in the second byte.
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[qsizetype(i / 8)] = char(uchar(out[qsizetype(i / 8)]) | (1u << (i % 8)));
    return out;
}

// The compressed form is 72 69 51 13, a checksum byte, the length in four bytes and the number of
// distinct values in two, both low byte first, then a pair of value and code length for each, the
// packed codes and the packed data. The checksum is the XOR of the plain bytes: 97 ^ 98 ^ 99 = 96
// for "abc". Input without two different values is stored unchanged behind 72 69 48 13.
TEST(HuffmanTest, SmallInputsGiveTheExactLayout) {
    struct Case {
        const char* what;
        QByteArray plain;
        QByteArray packed;
    };
    const Case cases[] = {
        {"empty", {}, huffBytes({72, 69, 48, 13})},
        {"one byte", "a", huffBytes({72, 69, 48, 13, 97})},
        {"one value repeated", "zzzz", huffBytes({72, 69, 48, 13, 122, 122, 122, 122})},
        // c = 0, a = 10, b = 11: the codes 1,0 1,1 0 packed from the low bit are 13
        {"three values", "abc", huffBytes({72, 69, 51, 13, 96, 3, 0, 0, 0, 3, 0, 97, 2, 98, 2, 99, 1, 13, 13})},
        // a = 0, b = 1: table, one byte of codes and one of data, 17 bytes in all
        {"two values", "ab", huffBytes({72, 69, 51, 13, 3, 2, 0, 0, 0, 2, 0, 97, 1, 98, 1, 2, 2})},
        // weights a3 b1 c1: c, lighter than a, takes a's place as the first candidate, so it
        // gets the 0 branch: a = 0, c = 10, b = 11; codes 0 11 10 = 14, data 0 0 11 0 10 = 44
        {"candidate order", "aabac",
         huffBytes({72, 69, 51, 13, 96, 5, 0, 0, 0, 3, 0, 97, 1, 98, 2, 99, 2, 14, 44})},
    };
    // The decoder gets the hand-written bytes and not the encoder's output, so an error that both
    // sides share cannot cancel out.
    for (const Case& c : cases) {
        EXPECT_EQ(huffEncoded(c.plain).toHex(' '), c.packed.toHex(' ')) << c.what;
        EXPECT_EQ(huffDecoded(c.packed), c.plain) << c.what;
    }
}

// A compressed size is 11 bytes of header, two for each distinct value, then the code bits and the
// data bits, each rounded up to bytes. For "ab" that is 11 + 4 + 1 + 1 = 17; a stored input costs
// 4 bytes more than its length.
TEST(HuffmanTest, SizesFollowTheLayout) {
    struct Case {
        const char* what;
        QByteArray plain;
        qsizetype size;
    };
    const Case cases[] = {
        {"1000 zero bytes are stored", QByteArray(1000, '\0'), 1004},
        {"every byte value once: 11 + 512 + 256 + 256", huffAllValues(), 1035},
        {"two values, larger than the input", "ab", 17},
        // counts 1 and 99: codes of one bit each, 100 bits of data
        {"skewed two values", QByteArray(99, 'x') + "y", 11 + 4 + 1 + 13},
    };
    for (const Case& c : cases) {
        const QByteArray packed = huffEncoded(c.plain);
        EXPECT_EQ(packed.size(), c.size) << c.what;
        EXPECT_EQ(huffDecoded(packed), c.plain) << c.what;
    }
    // Every byte value: E = 256, each value with an eight-bit code, in ascending order.
    const QByteArray all = huffEncoded(huffAllValues());
    // The count 256 is held low byte first, so its two bytes read 0 and 1.
    EXPECT_EQ(uchar(all[9]), 0);
    EXPECT_EQ(uchar(all[10]), 1);
    for (int v = 0; v < 256; ++v) {
        // The table starts at offset 11 with two bytes for each value, so value v sits at 11 + 2v
        // and its code length right behind it.
        ASSERT_EQ(uchar(all[11 + 2 * v]), v);
        ASSERT_EQ(uchar(all[12 + 2 * v]), 8);
    }
}

TEST(HuffmanTest, RoundTripsGiveTheSameBytes) {
    QByteArray random;
    quint32 seed = 7;
    for (int i = 0; i < 30000; ++i) {
        // The top byte of each step is taken, as it is the best mixed part; the bytes then hardly
        // compress and the codes come out nearly equal in length.
        seed = seed * 1664525u + 1013904223u;
        random.append(char(seed >> 24));
    }
    QByteArray fibonacci;  // weights that make a deep tree
    // The run lengths go 1, 1, 2, 3, 5 and so on up to 6765. Each is about as large as all the
    // smaller ones together, so the merges chain and the rarest values get long codes.
    for (int v = 0, a = 1, b = 1; v < 20; ++v, std::swap(a, b), b += a)
        fibonacci.append(QByteArray(a, char('A' + v)));
    const QByteArray cases[] = {random, huffMixedText(200000), fibonacci, huffAllValues() + huffAllValues(),
                                QByteArray(70000, '\0') + "x"};
    for (const QByteArray& plain : cases) {
        const QByteArray packed = huffEncoded(plain);
        // Each of these inputs holds at least two different values, so the compressed form is
        // expected and not the stored one.
        EXPECT_EQ(packed.left(4), huffBytes({72, 69, 51, 13}));
        EXPECT_EQ(huffDecoded(packed), plain) << plain.size();
    }
}

// The length argument rules, not the size of the array: what lies behind it is left out of the
// result in both directions. The packed form of "abc" takes 19 bytes, so "trailing" is not looked
// at.
TEST(HuffmanTest, OnlyTheGivenLengthIsEncoded) {
    clsHuffman h;
    QByteArray b = "abcXYZ";
    h.EncodeByte(b, 3);
    EXPECT_EQ(b, huffEncoded("abc"));
    QByteArray packed = huffEncoded("abc") + "trailing";
    h.DecodeByte(packed, 19);
    EXPECT_EQ(packed, QByteArray("abc"));
}

TEST(HuffmanTest, DataWithoutIdentificationIsReadByTheLayout) {
    // DecodeByte goes by the layout when the first and fourth byte differ. DecodeFile is stricter
    // and refuses a changed identification, as the file tests show.
    QByteArray packed = huffEncoded("abc");
    packed[0] = 'X';
    packed[3] = 'Y';
    EXPECT_EQ(huffDecoded(packed), QByteArray("abc"));
    // A compressed form announcing no data is left as it is.
    const QByteArray empty = huffBytes({72, 69, 51, 13, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(huffDecoded(empty), empty);
}

TEST(HuffmanTest, DamagedDataRaisesTheErrorAndLeavesTheBuffer) {
    const QString ident = QStringLiteral(
        "The data either was not compressed with HE3 or is corrupt (identification string not found)");
    const QString checksum = QStringLiteral("The data might be corrupted (checksum did not match expected value)");
    const QByteArray abc = huffEncoded("abc");
    QByteArray wrongChecksum = abc;
    // The right checksum of "abc" is 96, so the data decodes and only the final comparison fails.
    wrongChecksum[4] = char(97);
    QByteArray zeroLength = abc;
    // Offset 11 holds the first value and offset 12 its code length.
    zeroLength[12] = 0;
    QByteArray negative = abc;
    // Offset 8 is the highest of the four length bytes; 0x80 there sets the sign bit and makes the
    // announced length negative.
    negative[8] = char(0x80);
    // one value with the code 1: a 0 bit in the data leads nowhere
    const QByteArray missingChild = huffBytes({72, 69, 51, 13, 97, 1, 0, 0, 0, 1, 0, 97, 1, 1, 0});
    // three codes of 255 bits that part early need more than 512 nodes
    std::vector<int> bits(3 * 255, 0);
    // The second code starts at bit 255 and leaves the first at its first bit. The third starts at
    // bit 510, so bit 511 is its second bit and it shares one node with the first. That takes 255
    // + 255 + 254 nodes below the root, 764 in all.
    bits[255] = 1;
    bits[511] = 1;
    const QByteArray tooManyNodes =
        huffBytes({72, 69, 51, 13, 0, 1, 0, 0, 0, 3, 0, 1, 255, 2, 255, 3, 255}) + huffPack(bits) + QByteArray(1, 0);
    struct Case {
        const char* what;
        QByteArray packed;
        QString source;
        QString description;
    };
    // The cuts follow the 19 bytes of "abc": 9 bytes end inside the header before the count, 13
    // inside the table that fills offsets 11 to 16, and 17 right before the code byte.
    const Case cases[] = {
        {"checksum", wrongChecksum, "clsHuffman.Decode()", checksum},
        {"identification HE1", huffBytes({72, 69, 49, 13, 1, 2, 3}), "HuffmanDecode()", ident},
        {"cut in the table", abc.left(13), "HuffmanDecode()", ident},
        {"cut in the codes", abc.left(17), "HuffmanDecode()", ident},
        {"header only", abc.left(9), "HuffmanDecode()", ident},
        {"empty", QByteArray(), "HuffmanDecode()", ident},
        {"code of length 0", zeroLength, "HuffmanDecode()", ident},
        {"negative length", negative, "HuffmanDecode()", ident},
        {"bits lead to no node", missingChild, "HuffmanDecode()", ident},
        {"more than 512 nodes", tooManyNodes, "HuffmanDecode()", ident},
    };
    for (const Case& c : cases) {
        clsHuffman h;
        QByteArray b = c.packed;
        try {
            h.DecodeByte(b, qint32(b.size()));
            // Reached only when no exception came; without it a decoder that accepts damaged data
            // would pass unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const HuffmanError& e) {
            EXPECT_EQ(e.number(), -2147221504) << c.what;
            EXPECT_EQ(e.source(), c.source) << c.what;
            EXPECT_EQ(e.description(), c.description) << c.what;
        }
        // The caller's buffer has to be whole after a failure, so decoding may not write into it
        // before all checks are through.
        EXPECT_EQ(b, c.packed) << c.what;
    }
    // The same one-value table with a 1 bit in the data is sound.
    QByteArray sound = missingChild;
    // Offset 14 is the data byte, after 11 bytes of header, one table pair and one code byte.
    sound[14] = 1;
    EXPECT_EQ(huffDecoded(sound), QByteArray("a"));
}

// Pins down the exact percentages, including halves rounded to the even number. A value is raised
// once, when it changes, and stored data raises none in either direction.
TEST(HuffmanTest, ProgressEvents) {
    const QByteArray big = huffMixedText(100000);
    const QByteArray bigPacked = huffEncoded(big);
    struct Case {
        const char* what;
        std::function<void(clsHuffman&)> run;
        std::vector<int> events;
    };
    const Case cases[] = {
        {"small compressed", [](clsHuffman& h) { QByteArray b = "abc"; h.EncodeByte(b, 3); }, {7, 12, 100}},
        {"small stored", [](clsHuffman& h) { QByteArray b(999, 'q'); h.EncodeByte(b, 999); }, {}},
        {"empty", [](clsHuffman& h) { QByteArray b; h.EncodeByte(b, 0); }, {}},
        {"decode small",
         [](clsHuffman& h) {
             // Encoding runs in a codec of its own without the listener, so the list holds the
             // decoder's events alone.
             QByteArray b = huffEncoded("abc");
             h.DecodeByte(b, 19);
         },
         {89, 100}},
        {"decode stored",
         [](clsHuffman& h) {
             QByteArray b = huffEncoded("zzz");
             h.DecodeByte(b, 7);
         },
         {}},
        // 2000 bytes: counting reports 1000 / 2000 * 7 = 3.5, rounded to 4
        {"counting every 1000 bytes",
         [](clsHuffman& h) {
             QByteArray b = huffMixedText(2000);
             h.EncodeByte(b, 2000);
         },
         {4, 7, 12, 100}},
        // counting climbs to 7, the checksum to 12 (7.5 -> 8, 8.5 -> 8, 9.5 -> 10, 11.5 -> 12),
        // packing by tenths of 88 from 12
        {"large encode",
         [&big](clsHuffman& h) {
             // Packing adds 8.8 at each tenth: 20.8 gives 21, 29.6 gives 30, 38.4 gives 38, and so
             // on to 91.2 and 100.
             QByteArray b = big;
             h.EncodeByte(b, qint32(b.size()));
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 30, 38, 47, 56, 65, 74, 82, 91, 100}},
        // after the walk through the data, the checksum of 100000 bytes climbs from 89 by
        // 1.1 every 10000 bytes; 94.5 goes to the even 94, so 95 is never raised
        {"large decode tail",
         [&bigPacked](clsHuffman& h) {
             // The steps are 90.1, 91.2, 92.3, 93.4, 94.5, 95.6 and so on; 95.6 rounds to 96,
             // which is why the list jumps from 94 to 96.
             QByteArray b = bigPacked;
             h.DecodeByte(b, qint32(b.size()));
         },
         {89, 90, 91, 92, 93, 94, 96, 97, 98, 99, 100}},
    };
    for (const Case& c : cases) {
        std::vector<int> seen = huffEvents(c.run);
        // How many events the walk raises depends on the packed size, so that part is checked for
        // its order and range, and just the tail is compared value by value.
        if (std::string(c.what) == "large decode tail") {
            // the walk reports p / n * 89 every 10000 input bytes, all below 89
            ASSERT_GE(seen.size(), c.events.size());
            // The bound stops before the tail, so seen[i + 1] is at most the tail's first entry,
            // the 89.
            for (size_t i = 0; i + c.events.size() < seen.size(); ++i) {
                EXPECT_LT(seen[i], 89);
                EXPECT_LT(seen[i], seen[i + 1]);
            }
            seen.erase(seen.begin(), seen.end() - std::ptrdiff_t(c.events.size()));
        }
        EXPECT_EQ(seen, c.events) << c.what;
    }
    // A failing decode reports no 100.
    const std::vector<int> failed = huffEvents([](clsHuffman& h) {
        QByteArray b = huffEncoded("abc");
        // Offset 4 is the checksum. The walk through the data still finishes and raises 89; the
        // comparison after it fails, so 100 does not follow.
        b[4] = 0;
        EXPECT_THROW(h.DecodeByte(b, 19), HuffmanError);
    });
    EXPECT_EQ(failed, std::vector<int>{89});
}

TEST(HuffmanTest, TextsOneCharacterPerByte) {
    clsHuffman h;
    // The packed bytes travel as a text of one Latin-1 character for each byte.
    EXPECT_EQ(h.EncodeString(QStringLiteral("abc")), QString::fromLatin1(huffEncoded("abc")));
    const QString texts[] = {QString(), QStringLiteral("abc"), QString::fromUtf8("Zoë paid ₹ no, £ 1.500,00 René"),
                             QString::fromLatin1(huffAllValues())};
    for (const QString& t : texts) {
        // The rupee sign has no Latin-1 form and is lost on the way, so the expected text takes
        // the same conversion instead of being the original.
        const QString latin = QString::fromLatin1(t.toLatin1());
        EXPECT_EQ(h.DecodeString(h.EncodeString(t)), latin) << t.toStdString();
    }
}

// The 5 MB round trip; its speed is measured by the benchmark suite.
TEST(HuffmanTest, FiveMegabytesOfMixedTextRoundTrip) {
    const QByteArray plain = huffMixedText(5 * 1024 * 1024);
    const QByteArray packed = huffEncoded(plain);
    // Guards the compression itself: a round trip alone would also pass if the data were merely
    // stored.
    EXPECT_LT(packed.size(), plain.size() * 3 / 4);
    EXPECT_EQ(huffDecoded(packed), plain);
}

// Runs the file routines inside the temporary home that HomeTest provides, with message boxes
// recorded in msg instead of shown. The helpers write and read plain files there, so what a
// routine left on disk is checked without using the codec's own file access.
class HuffmanFileTest : public HomeTest {
protected:
    QString file(const QString& name) const { return home->path() + QLatin1Char('/') + name; }
    static void write(const QString& path, const QByteArray& data) {
        QFile f(path);
        // A failed ASSERT leaves this helper only; the calling test goes on with the file
        // unwritten.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // The marker tells a file that cannot be opened from one that is empty, which is a valid
        // result of decoding.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(HuffmanFileTest, EncodeFileWritesTheCompressedForm) {
    struct Case {
        QByteArray plain;
        qsizetype size;
    };
    // A size of -1 means it is not checked, as the mixed text has no size worked out by hand.
    const Case cases[] = {{{}, 4}, {"abc", 19}, {QByteArray(1000, '\0'), 1004}, {huffMixedText(50000), -1}};
    for (const Case& c : cases) {
        write(file("source.dat"), c.plain);
        // The older file is longer than some of the results, so writing over it without cutting it
        // off would leave a tail behind.
        write(file("packed.he"), "an older file of that name");
        clsHuffman().EncodeFile(file("source.dat"), file("packed.he"));
        EXPECT_EQ(read(file("packed.he")), huffEncoded(c.plain));
        if (c.size >= 0) {
            EXPECT_EQ(read(file("packed.he")).size(), c.size);
        }
    }
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(HuffmanFileTest, EncodeFileShowsItsFailures) {
    // Unlike DecodeFile, which throws, EncodeFile shows its error in a box, with the number and
    // the text on separate lines.
    clsHuffman().EncodeFile(file("nothing.dat"), file("packed.he"));
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), QStringLiteral("-2147221504\nSource file does not exist"));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::None);
    EXPECT_EQ(msg->records().back().buttons, MsgButtons::Ok);
    EXPECT_FALSE(QFile::exists(file("packed.he")));

    // A destination that cannot be written: a box, and nothing left behind.
    write(file("source.dat"), "abc");
    clsHuffman().EncodeFile(file("source.dat"), file("no folder/packed.he"));
    ASSERT_EQ(msg->records().size(), 2u);
    EXPECT_TRUE(msg->lastText().startsWith(QStringLiteral("75\nPath/File access error"))) << msg->lastText().toStdString();
    // The missing folder must not be created as a side effect of the failed write.
    EXPECT_FALSE(QFile::exists(file("no folder")));
}

// DecodeFile unpacks by way of a work file and puts the result under the fixed name
// Master_Database.mdb in the given folder. The work file has to be gone afterwards. The test does
// not create the folder itself.
TEST_F(HuffmanFileTest, DecodeFileRestoresIntoTheFolderGiven) {
    const QByteArray plains[] = {QByteArray(), QByteArray("zzz"), huffMixedText(60000)};
    for (const QByteArray& plain : plains) {
        write(file("backup.he"), huffEncoded(plain));
        const QString folder = file("restored");
        clsHuffman().DecodeFile(file("backup.he"), file("work.mdb"), folder);
        EXPECT_EQ(read(folder + QStringLiteral("/Master_Database.mdb")), plain);
        EXPECT_FALSE(QFile::exists(file("work.mdb")));
        EXPECT_FALSE(QFile::exists(Home::path(QStringLiteral("Master_Database.mdb"))));
    }
    // Without a folder it goes to the data folder, never the home itself.
    clsHuffman().DecodeFile(file("backup.he"), file("work.mdb"));
    EXPECT_EQ(clsHuffman::defaultRestoreFolder(), Home::path(QStringLiteral("Data")));
    EXPECT_EQ(read(Home::path(QStringLiteral("Data/Master_Database.mdb"))), plains[2]);
    EXPECT_FALSE(QFile::exists(Home::path(QStringLiteral("Master_Database.mdb"))));
    // Restoring straight onto the target keeps it.
    write(file("backup.he"), huffEncoded("abc"));
    // Here the work file and the target are the same path, so clearing away the work file as in
    // the other cases would delete the restored database.
    clsHuffman().DecodeFile(file("backup.he"), file("restored/Master_Database.mdb"), file("restored"));
    EXPECT_EQ(read(file("restored/Master_Database.mdb")), QByteArray("abc"));
}

// A restore must replace the existing database only after the backup has decoded completely. Each
// case checks the error, the old content of the target, and that no work file or half-written
// neighbour stays in the folder.
TEST_F(HuffmanFileTest, DamagedOrForeignFilesLeaveTheTargetAlone) {
    const QString ident = QStringLiteral(
        "The data either was not compressed with HE3 or is corrupt (identification string not found)");
    const QString checksum = QStringLiteral("The data might be corrupted (checksum did not match expected value)");
    const QByteArray good = huffEncoded(huffMixedText(30000));
    QByteArray flipped = good;
    // Flips one bit of the middle byte, which for 30000 characters of text lies in the packed data
    // far behind the table.
    flipped[flipped.size() / 2] = char(uchar(flipped[flipped.size() / 2]) ^ 0x10);
    QByteArray wrongChecksum = good;
    wrongChecksum[4] = char(uchar(wrongChecksum[4]) ^ 1);
    struct Case {
        const char* what;
        QByteArray content;  // nothing written for a missing source
        QString description;
    };
    // The case that announces no data differs from DecodeByte, which returns such bytes unchanged;
    // here that would put a useless file in the place of the database.
    const Case cases[] = {
        {"missing source", QByteArray(), QStringLiteral("Source file does not exist")},
        {"foreign file", QByteArray("SQLite format 3\0 and more of a database", 40), ident},
        {"foreign file that reads as the layout", [&] { QByteArray b = good; b[0] = 'h'; return b; }(), ident},
        {"short file", QByteArray("HE"), ident},
        {"announces no data", huffBytes({72, 69, 51, 13, 0, 0, 0, 0, 0, 2, 0}), ident},
        {"truncated in the data", good.left(good.size() - 100), checksum},
        {"truncated in the table", good.left(40), ident},
        {"checksum", wrongChecksum, checksum},
    };
    const QString target = file("restored/Master_Database.mdb");
    QDir().mkpath(file("restored"));
    for (const Case& c : cases) {
        // The target is written anew for each case, so damage done by one case cannot show up as
        // the failure of the next.
        write(target, "the company's own database");
        QFile::remove(file("backup.he"));
        // Empty content stands for the missing source, so the backup removed above is not created
        // again.
        if (!c.content.isEmpty())
            write(file("backup.he"), c.content);
        try {
            clsHuffman().DecodeFile(file("backup.he"), file("work.mdb"), file("restored"));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const HuffmanError& e) {
            EXPECT_EQ(e.number(), -2147221504) << c.what;
            EXPECT_EQ(e.description(), c.description) << c.what;
        }
        EXPECT_EQ(read(target), QByteArray("the company's own database")) << c.what;
        EXPECT_FALSE(QFile::exists(file("work.mdb"))) << c.what;
        EXPECT_EQ(QDir(file("restored")).entryList(QDir::Files), QStringList{"Master_Database.mdb"}) << c.what;
    }
    // A bit flipped in the data either trips the checksum or the walk; the target stays.
    write(file("backup.he"), flipped);
    // The message is not compared, because it depends on where the flipped bit leads: the walk may
    // end in a wrong place or finish with a wrong checksum.
    EXPECT_THROW(clsHuffman().DecodeFile(file("backup.he"), file("work.mdb"), file("restored")), HuffmanError);
    EXPECT_EQ(read(target), QByteArray("the company's own database"));
}

}  // namespace
