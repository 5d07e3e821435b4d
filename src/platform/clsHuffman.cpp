/*
 * Compresses and restores byte buffers, strings and files with a Huffman code built from the byte
 * counts of the data. Encoding writes a signature, an XOR checksum, the original length, a table
 * of byte values with their code lengths, the packed codes and then the packed data; when coding
 * does not pay, the bytes follow a short signature unchanged. Decoding reads the same layout back,
 * rebuilds the tree from the stored codes and checks the result against the checksum. The string
 * and file methods all go through the two buffer methods, which replace their argument only once
 * the result is complete, so a thrown error leaves it as it was.
 */
#include "platform/clsHuffman.h"

#include "platform/Home.h"
#include "platform/Msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace hv {

namespace {

// A signature is four bytes: H, E, then '3' for compressed or '0' for stored, then CR.
constexpr uchar kHuffH = 72, kHuffE = 69, kHuffCompressed = 51, kHuffStored = 48, kHuffCR = 13;
// A full tree over 256 byte values has 256 leaves and 255 inner nodes, 511 in all, so this bound
// fits the largest tree the encoder builds.
constexpr int kHuffMaxNodes = 512;
constexpr int kHuffFileError = 75;  // path or file access error

const char* const kHuffIdentSource = "HuffmanDecode()";
const char* const kHuffIdentText =
    "The data either was not compressed with HE3 or is corrupt (identification string not found)";
const char* const kHuffChecksumSource = "clsHuffman.Decode()";
const char* const kHuffChecksumText = "The data might be corrupted (checksum did not match expected value)";

// Links are indices into the node vector rather than pointers, so they stay valid when it grows;
// -1 means no link. A value of -1 marks an inner node, and both tree walks stop at the first node
// whose value is 0 or more.
struct HuffNode {
    qint16 parent = -1;
    qint16 one = -1;   // reached by a 1 bit
    qint16 zero = -1;  // reached by a 0 bit
    qint16 value = -1;  // the byte value at a leaf
    qint32 weight = 0;
};

// One code, with a bit per array element in order from the root. A tree of 256 leaves is at most
// 255 deep, so the length fits a quint8 and the array cannot overrun.
struct HuffCode {
    quint8 length = 0;
    std::array<quint8, 256> bits{};
};

[[noreturn]] void huffIdentError() {
    throw HuffmanError(clsHuffman::kComponentError, QString::fromLatin1(kHuffIdentSource),
                       QString::fromLatin1(kHuffIdentText));
}

// Raised both for a checksum mismatch and for a restored file whose size differs from the one it
// announced.
[[noreturn]] void huffChecksumError() {
    throw HuffmanError(clsHuffman::kComponentError, QString::fromLatin1(kHuffChecksumSource),
                       QString::fromLatin1(kHuffChecksumText));
}

// Writes bits from the least significant position of each byte up.
class HuffBitWriter {
public:
    // The buffer must be zeroed beforehand, because put() only sets bits and skips over zeros. It
    // must also be large enough, since no end is checked.
    explicit HuffBitWriter(uchar* out) : m_out(out) {}
    void put(quint8 bit) {
        if (bit)
            m_out[m_byte] |= uchar(1u << m_bit);
        if (++m_bit == 8) {
            m_bit = 0;
            ++m_byte;
        }
    }
    // Bytes used so far, a partly filled last byte counted.
    qint64 used() const { return m_byte + (m_bit ? 1 : 0); }

private:
    uchar* m_out;
    qint64 m_byte = 0;
    int m_bit = 0;
};

// Depth first from the node: the zero-child before the one-child.
void huffAssignCodes(const std::vector<HuffNode>& nodes, int node, HuffCode& path, std::array<HuffCode, 256>& codes) {
    // The path is shared by the whole recursion, and a leaf copies it out. Each inner node puts
    // the length back to its own depth before returning, so its parent can go on with the other
    // branch.
    const HuffNode& n = nodes[size_t(node)];
    if (n.value >= 0) {
        codes[size_t(n.value)] = path;
        return;
    }
    const quint8 depth = path.length;
    path.bits[depth] = 0;
    path.length = quint8(depth + 1);
    huffAssignCodes(nodes, n.zero, path, codes);
    path.bits[depth] = 1;
    path.length = quint8(depth + 1);
    huffAssignCodes(nodes, n.one, path, codes);
    path.length = depth;
}

// The byte order is fixed by shifting, whatever the machine's own order: 300 becomes 44, 1, 0, 0.
void huffPutLe32(uchar* p, qint32 v) {
    const quint32 u = quint32(v);
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(u >> (8 * i));
}

QByteArray huffReadFile(const QString& path, const char* source) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw HuffmanError(kHuffFileError, QString::fromLatin1(source),
                           QStringLiteral("Path/File access error (%1: %2)").arg(path, f.errorString()));
    // The buffer methods take their length as a qint32, so a larger file is refused before it is
    // read.
    if (f.size() > std::numeric_limits<qint32>::max())
        throw HuffmanError(kHuffFileError, QString::fromLatin1(source),
                           QStringLiteral("Path/File access error (%1: the file is too large)").arg(path));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw HuffmanError(kHuffFileError, QString::fromLatin1(source),
                           QStringLiteral("Path/File access error (%1: %2)").arg(path, f.errorString()));
    return data;
}

// The whole file is written under a temporary name and renamed into place only when complete,
// so that a failure leaves any earlier file of that name as it was.
void huffWriteFile(const QString& path, const QByteArray& data, const char* source) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw HuffmanError(kHuffFileError, QString::fromLatin1(source),
                           QStringLiteral("Path/File access error (%1: %2)").arg(path, f.errorString()));
}

}  // namespace

// Passes progress on only when the rounded percentage changes. The callback gets a copy, so
// nothing it does to its argument can disturb the comparison value kept in last.
void clsHuffman::report(qint16& last, double percent) {
    const auto value = qint16(std::nearbyint(percent));  // halves to the even neighbour
    if (value == last)
        return;
    last = value;
    if (PercentDone) {
        qint16 arg = value;
        PercentDone(arg);
    }
}

// Replaces data with the encoded form of its first length bytes; bytes beyond that are dropped.
// Progress runs from 0 to 7 while counting, to 12 during the checksum and to 100 while the data is
// packed.
void clsHuffman::EncodeByte(QByteArray& data, qint32 length) {
    if (length < 0 || length > data.size())
        throw HuffmanError(9, QStringLiteral("clsHuffman.EncodeByte()"), QStringLiteral("Subscript out of range"));
    const qint32 n = length;
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    // The input is copied into a separate buffer first, because in points into data and must not
    // be read after the assignment. Callers return straight after this.
    auto stored = [&] {
        QByteArray out;
        out.reserve(qsizetype(n) + 4);
        out.append(char(kHuffH)).append(char(kHuffE)).append(char(kHuffStored)).append(char(kHuffCR));
        out.append(data.constData(), n);
        data = out;
    };
    if (n == 0) {
        stored();
        return;
    }
    qint16 last = 0;

    std::array<qint32, 256> counts{};
    for (qint32 i = 0; i < n; ++i) {
        ++counts[in[i]];
        if (i % 1000 == 0)
            report(last, double(i) / n * 7);
    }

    // Leaves go in by ascending byte value, which makes the choice between equal weights, and so
    // the codes, repeatable for the same input.
    std::vector<HuffNode> nodes;
    nodes.reserve(kHuffMaxNodes);
    for (int v = 0; v < 256; ++v) {
        if (counts[size_t(v)] > 0) {
            HuffNode leaf;
            leaf.weight = counts[size_t(v)];
            leaf.value = qint16(v);
            nodes.push_back(leaf);
        }
    }
    const int entries = int(nodes.size());
    // Each pass joins the two lightest roots under a new node, so the number of roots falls by one
    // until a single tree is left.
    for (int roots = entries; roots > 1; --roots) {
        // a and b end as the two lightest roots, in no fixed order. With weights 5, 2, 3, 1 they
        // start as 5 and 2; the 3 replaces the 5, then the 1 replaces the 3, leaving a on 1 and b
        // on 2.
        int a = -1, b = -1;
        for (int k = 0; k < int(nodes.size()); ++k) {
            if (nodes[size_t(k)].parent != -1)
                continue;
            const qint32 w = nodes[size_t(k)].weight;
            if (a < 0) {
                a = k;
            } else if (b < 0) {
                b = k;
            } else {
                const qint32 wa = nodes[size_t(a)].weight, wb = nodes[size_t(b)].weight;
                if (w < wa && w < wb) {
                    if (wb > wa)
                        b = k;
                    else
                        a = k;  // the heavier, A on a tie
                } else if (w < wa) {
                    a = k;
                } else if (w < wb) {
                    b = k;
                }
            }
        }
        HuffNode inner;
        // The sum cannot overflow: all leaf weights together make n, which is itself a qint32.
        inner.weight = nodes[size_t(a)].weight + nodes[size_t(b)].weight;
        inner.zero = qint16(a);
        inner.one = qint16(b);
        nodes.push_back(inner);
        // Having a parent takes both nodes out of the search in later passes.
        nodes[size_t(a)].parent = qint16(nodes.size() - 1);
        nodes[size_t(b)].parent = qint16(nodes.size() - 1);
    }

    std::array<HuffCode, 256> codes{};
    HuffCode path;
    // The node added last is the root. With only one distinct byte value the root is itself a
    // leaf, and its code has length 0.
    huffAssignCodes(nodes, int(nodes.size()) - 1, path, codes);

    // totalBits is the size of the packed data, codeBits that of the code table, where each code
    // in use appears once.
    qint64 totalBits = 0, codeBits = 0;
    for (int v = 0; v < 256; ++v) {
        totalBits += qint64(counts[size_t(v)]) * codes[size_t(v)].length;
        if (counts[size_t(v)] > 0)
            codeBits += codes[size_t(v)].length;
    }
    const qint64 dataBytes = (totalBits + 7) / 8;
    // Zero data bytes means a single distinct value such as "aaaa", whose empty code could not be
    // decoded, so it is stored. The other test weighs the packed data alone against n, without the
    // header and code table.
    if (dataBytes == 0 || dataBytes > n) {
        stored();
        return;
    }

    uchar checksum = 0;
    for (qint32 i = 0; i < n; ++i) {
        checksum ^= in[i];
        if (i % 10000 == 0)
            report(last, double(i) / n * 5 + 7);
    }

    const qint64 codeBytes = (codeBits + 7) / 8;
    // Eleven fixed bytes, then a value and a length for each entry. For "aab" the header takes 15
    // bytes, the codes 0 and 1 share one byte and the data bits 0, 0, 1 another, 17 in all. The
    // buffer is zero-filled, as the bit writer needs.
    const qint64 header = 11 + 2 * qint64(entries);
    QByteArray out(qsizetype(header + codeBytes + dataBytes), '\0');
    auto* o = reinterpret_cast<uchar*>(out.data());
    o[0] = kHuffH;
    o[1] = kHuffE;
    o[2] = kHuffCompressed;
    o[3] = kHuffCR;
    o[4] = checksum;
    huffPutLe32(o + 5, n);
    o[9] = uchar(entries & 0xFF);
    o[10] = uchar((entries >> 8) & 0xFF);
    int e = 0;
    // The table and the code bits below must both run in ascending byte value, because the decoder
    // assigns the code bits in that order.
    for (int v = 0; v < 256; ++v) {
        if (counts[size_t(v)] > 0) {
            o[11 + 2 * e] = uchar(v);
            o[12 + 2 * e] = codes[size_t(v)].length;
            ++e;
        }
    }
    HuffBitWriter codeWriter(o + header);
    for (int v = 0; v < 256; ++v) {
        if (counts[size_t(v)] > 0) {
            const HuffCode& c = codes[size_t(v)];
            for (int k = 0; k < c.length; ++k)
                codeWriter.put(c.bits[size_t(k)]);
        }
    }
    // The data starts on a fresh byte, so unused high bits of the last code byte stay zero and the
    // decoder skips them.
    HuffBitWriter dataWriter(o + header + codeBytes);
    for (qint32 i = 0; i < n; ++i) {
        const HuffCode& c = codes[in[i]];
        for (int k = 0; k < c.length; ++k)
            dataWriter.put(c.bits[size_t(k)]);
        if (i % 10000 == 0)
            report(last, double(i) / n * 88 + 12);
    }
    data = out;
    if (last != 100)
        report(last, 100);
}

// Replaces data with the decoded form of its first length bytes. Progress runs to 89 while
// unpacking and to 100 during the checksum.
void clsHuffman::DecodeByte(QByteArray& data, qint32 length) {
    if (length < 0 || length > data.size())
        throw HuffmanError(9, QStringLiteral("clsHuffman.DecodeByte()"), QStringLiteral("Subscript out of range"));
    const qint64 n = length;
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    if (n >= 4 && in[0] == kHuffH && in[1] == kHuffE && in[3] == kHuffCR) {
        if (in[2] == kHuffStored) {
            data = data.mid(4, qsizetype(n - 4));
            return;
        }
        if (in[2] != kHuffCompressed)
            huffIdentError();
    }
    // Data without the identification is read by the same layout; anything that does not fit
    // it ends with the identification error.
    if (n < 11)
        huffIdentError();
    const uchar expected = in[4];
    const auto total = qint32(quint32(in[5]) | quint32(in[6]) << 8 | quint32(in[7]) << 16 | quint32(in[8]) << 24);
    // Read as signed, so a stored count of 32768 or more turns negative and fails the range test
    // below.
    const auto entries = qint16(quint16(in[9]) | quint16(in[10]) << 8);
    // An announced length of 0 leaves data exactly as it came in.
    if (total == 0)
        return;
    if (total < 0 || entries < 1 || entries > 256 || 11 + 2 * qint64(entries) > n)
        huffIdentError();

    std::array<quint8, 256> lengths{};
    for (int e = 0; e < entries; ++e) {
        const quint8 len = in[12 + 2 * e];
        // A zero length would put a value on the root, and lengths also uses 0 to mean that a byte
        // value has no code.
        if (len == 0)
            huffIdentError();
        lengths[in[11 + 2 * e]] = len;
    }

    // The codes, for the byte values that have one in ascending order, and the tree they make.
    std::vector<HuffNode> nodes(1);
    nodes.reserve(kHuffMaxNodes);
    qint64 pos = 11 + 2 * qint64(entries);
    int bit = 0;
    for (int v = 0; v < 256; ++v) {
        if (lengths[size_t(v)] == 0)
            continue;
        // Follows the code's bits down from the root, node 0, adding nodes where the path does not
        // exist yet, and puts the byte value on the node where the code ends.
        int cur = 0;
        for (int k = 0; k < lengths[size_t(v)]; ++k) {
            if (pos >= n)
                huffIdentError();
            const bool one = (in[pos] >> bit) & 1;
            if (++bit == 8) {
                bit = 0;
                ++pos;
            }
            qint16 next = one ? nodes[size_t(cur)].one : nodes[size_t(cur)].zero;
            if (next < 0) {
                // The cap bounds the memory a malformed table can claim and keeps each index
                // within qint16.
                if (int(nodes.size()) >= kHuffMaxNodes)
                    huffIdentError();
                HuffNode child;
                child.parent = qint16(cur);
                nodes.push_back(child);
                next = qint16(nodes.size() - 1);
                (one ? nodes[size_t(cur)].one : nodes[size_t(cur)].zero) = next;
            }
            cur = next;
        }
        nodes[size_t(cur)].value = qint16(v);
    }
    // Moves past a partly read code byte to the byte boundary where the data begins.
    if (bit != 0)
        ++pos;

    qint16 last = 0;
    QByteArray out;
    // Each code has at least one bit, so a data byte yields at most 8 output bytes. A header
    // announcing a billion bytes over 100 bytes of data therefore reserves only 800.
    out.reserve(qsizetype(std::min<qint64>(total, (n - pos) * 8)));
    int cur = 0;
    bool done = false;
    // Stops at the announced length, so the padding bits of the last byte are not decoded. If the
    // input ends first, out is simply shorter and only the checksum is compared here.
    for (qint64 i = pos; i < n && !done; ++i) {
        const uchar b = in[i];
        for (int k = 0; k < 8; ++k) {
            // The position in the tree carries over from one byte to the next, since a code may
            // straddle them. A bit with no branch to follow means the data does not match the
            // table.
            const qint16 next = ((b >> k) & 1) ? nodes[size_t(cur)].one : nodes[size_t(cur)].zero;
            if (next < 0)
                huffIdentError();
            cur = next;
            if (nodes[size_t(cur)].value >= 0) {
                out.append(char(nodes[size_t(cur)].value));
                if (out.size() == total) {
                    done = true;
                    break;
                }
                cur = 0;
            }
        }
        if (!done && (i + 1) % 10000 == 0)
            report(last, double(i + 1) / double(n) * 89);
    }

    uchar checksum = 0;
    const qsizetype produced = out.size();
    const auto* o = reinterpret_cast<const uchar*>(out.constData());
    for (qsizetype i = 0; i < produced; ++i) {
        checksum ^= o[i];
        if (i % 10000 == 0)
            report(last, double(i) / double(produced) * 11 + 89);
    }
    if (checksum != expected)
        huffChecksumError();
    data = out;
    if (last != 100)
        report(last, 100);
}

// Each character becomes one byte, so the text has to lie within Latin-1 to come back unchanged.
// The result is binary data held as characters, not printable text.
QString clsHuffman::EncodeString(const QString& text) {
    QByteArray bytes = text.toLatin1();
    EncodeByte(bytes, qint32(bytes.size()));
    return QString::fromLatin1(bytes);
}

QString clsHuffman::DecodeString(const QString& text) {
    QByteArray bytes = text.toLatin1();
    DecodeByte(bytes, qint32(bytes.size()));
    return QString::fromLatin1(bytes);
}

bool clsHuffman::PathExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// Failures end here in a message box showing the error number and description, so the caller gets
// no exception for them; DecodeFile, in contrast, throws.
void clsHuffman::EncodeFile(const QString& source, const QString& destination) {
    static const char* const where = "clsHuffman.EncodeFile()";
    try {
        if (!PathExists(source))
            throw HuffmanError(kComponentError, QString::fromLatin1(where), QStringLiteral("Source file does not exist"));
        QByteArray data = huffReadFile(source, where);
        EncodeByte(data, qint32(data.size()));
        huffWriteFile(destination, data, where);
    } catch (const HuffmanError& e) {
        Msg::box(QString::number(e.number()) + QLatin1Char('\n') + e.description(), MsgButtons::Ok, MsgIcon::None);
    } catch (const std::exception& e) {
        Msg::box(QStringLiteral("0\n") + QString::fromLocal8Bit(e.what()), MsgButtons::Ok, MsgIcon::None);
    }
}

QString clsHuffman::defaultRestoreFolder() { return Home::path(QStringLiteral("Data")); }

// Decodes source, writes the result to destination and then to the fixed file name in the restore
// folder, creating the folder if needed. An empty restoreFolder selects the default one.
void clsHuffman::DecodeFile(const QString& source, const QString& destination, const QString& restoreFolder) {
    static const char* const where = "clsHuffman.DecodeFile()";
    if (!PathExists(source))
        throw HuffmanError(kComponentError, QString::fromLatin1(where), QStringLiteral("Source file does not exist"));
    QByteArray data = huffReadFile(source, where);

    // Only a file this class wrote is restored: the identification must be there, and a
    // compressed file must give every byte it announces.
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || in[0] != kHuffH || in[1] != kHuffE || in[3] != kHuffCR ||
        (in[2] != kHuffStored && in[2] != kHuffCompressed))
        huffIdentError();
    // Stays -1 for a stored file, which carries no length, and so switches off the size comparison
    // after decoding.
    qint32 announced = -1;
    if (in[2] == kHuffCompressed) {
        if (n < 11)
            huffIdentError();
        announced = qint32(quint32(in[5]) | quint32(in[6]) << 8 | quint32(in[7]) << 16 | quint32(in[8]) << 24);
        if (announced <= 0)
            huffIdentError();
    }
    DecodeByte(data, qint32(n));
    // DecodeByte accepts input that ends early if the checksum happens to agree; comparing sizes
    // catches that before anything is written.
    if (announced >= 0 && data.size() != announced)
        huffChecksumError();

    huffWriteFile(destination, data, where);
    const QString folder = restoreFolder.isEmpty() ? defaultRestoreFolder() : restoreFolder;
    if (!QDir().mkpath(folder))
        throw HuffmanError(kHuffFileError, QString::fromLatin1(where),
                           QStringLiteral("Path/File access error (%1)").arg(folder));
    const QString target = QDir(folder).filePath(QString::fromLatin1(kRestoredFile));
    // Both files must exist before the paths are compared, because canonicalFilePath() gives an
    // empty string for a missing file. It also resolves symbolic links, so two spellings of the
    // same file are recognised and the restored file is kept.
    huffWriteFile(target, data, where);
    // The destination was only the way to the restored file; it goes, unless it is that file.
    if (QFileInfo(destination).canonicalFilePath() != QFileInfo(target).canonicalFilePath() &&
        !QFile::remove(destination))
        throw HuffmanError(kHuffFileError, QString::fromLatin1(where),
                           QStringLiteral("Path/File access error (%1)").arg(destination));
}

}  // namespace hv
