// The web transfer helpers: URL parts, the multipart upload request, reading a file whole.
#include "messaging/WebTransfer.h"
#include "support/Fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Each row is parsed once and compared part by part. What an address leaves out comes back as a
// fixed value: no scheme gives "", no port gives 0 and no path gives "/".
TEST(WebTransferTest, ParseUrlSplitsTheParts) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
        const char* query;
    };
    const Case cases[] = {
        {"s://h/p", "s", "h", 0, "/p", ""},
        {"h", "", "h", 0, "/", ""},
        {"", "", "", 0, "/", ""},
        {"s://h:8080/p?x=1", "s", "h", 8080, "/p", "x=1"},
        {"s://h:abc/p", "s", "h", 0, "/p", ""},
        {"s://h/p:1", "s", "h", 0, "/p:1", ""},
        {"s://h/p?a?b", "s", "h", 0, "/p", "a?b"},
        {"h:8080", "", "h:8080", 0, "/", ""},  // a port without a path stays in the host
        {"http://h:65535/", "http", "h", 65535, "/", ""},  // a port above 32767 is a port
        {"http://web.example/pdfs/fileupload.php?&photo=1&compid=1&studentid=2", "http", "web.example", 0,
         "/pdfs/fileupload.php", "&photo=1&compid=1&studentid=2"},
    };
    for (const Case& c : cases) {
        const UrlParts p = ParseUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(p.UrlScheme, c.scheme) << c.url;
        EXPECT_EQ(p.UrlHost, c.host) << c.url;
        EXPECT_EQ(p.UrlPort, c.port) << c.url;
        EXPECT_EQ(p.UrlPath, c.path) << c.url;
        EXPECT_EQ(p.UrlQuery, c.query) << c.url;
    }
    // 65535 is accepted in the table above and 65536 is one too many. The twenty-digit number does
    // not even fit 64 bits, and it has to end in the same exception, not in a wrapped port or in
    // 0.
    EXPECT_THROW(ParseUrl("http://h:65536/p"), WebTransferError);
    EXPECT_THROW(ParseUrl("http://h:99999999999999999999/p"), WebTransferError);
}

TEST(WebTransferTest, RandomAlphaNumericDrawsLettersAndDigits) {
    // A length of zero or below gives an empty string and no error.
    EXPECT_EQ(RandomAlphaNumeric(0), "");
    EXPECT_EQ(RandomAlphaNumeric(-3), "");
    const QString s = RandomAlphaNumeric(500);
    EXPECT_EQ(s.size(), 500);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]+$").match(s).hasMatch());
    // With 62 possible characters in 32 places, two equal draws would mean that the generator
    // repeats itself.
    EXPECT_NE(RandomAlphaNumeric(32), RandomAlphaNumeric(32));
}

TEST(WebTransferTest, MultipartRequestIsCompleteAndCarriesTheBytes) {
    // Handing in the boundary makes the request predictable, so it can be compared byte for byte.
    const QString boundary(32, QLatin1Char('B'));
    const UrlParts url = ParseUrl("http://web.example/pdfs/fileupload.php?&photo=1&compid=1&studentid=2");
    QByteArray data;
    // All 256 byte values go in, among them zero, CR and LF, so a text conversion or a stop at the
    // first zero byte would show.
    for (int i = 0; i < 256; ++i)
        data.append(char(i));
    const QByteArray req =
        BuildMultipartPost(data, url, "myfile", "1402101530.pdf", "application/octet-stream", boundary);
    const QByteArray body = "--" + boundary.toUtf8() +
                            "\r\nContent-Disposition: form-data; name=\"myfile\"; filename=\"1402101530.pdf\"\r\n"
                            "Content-Type: application/octet-stream\r\n\r\n" +
                            data + "\r\n--" + boundary.toUtf8() + "--";
    // 146 bytes are fixed text and the two boundaries; the field name adds 6, the file name 14 and
    // the content type 24, which makes 190. With the 256 data bytes that is the Content-Length of
    // 446 expected below.
    EXPECT_EQ(body.size(), 190 + 256);
    const QByteArray head = "POST /pdfs/fileupload.php?&photo=1&compid=1&studentid=2 HTTP/1.0\r\n"
                            "Host: web.example\r\n"
                            "Content-Type: multipart/form-data, boundary=" +
                            boundary.toUtf8() + "\r\nContent-Length: 446\r\n\r\n";
    EXPECT_EQ(req, head + body);

    // An empty file and an empty query: "?" written all the same, body 146 + the three texts.
    const QByteArray empty = BuildMultipartPost({}, ParseUrl("h/up"), "f", "a.b", "t/x", boundary);
    EXPECT_TRUE(empty.startsWith("POST /up? HTTP/1.0\r\n"));
    EXPECT_TRUE(empty.contains("Content-Length: " + QByteArray::number(146 + 1 + 3 + 3) + "\r\n"));
    EXPECT_TRUE(empty.endsWith("Content-Type: t/x\r\n\r\n\r\n--" + boundary.toUtf8() + "--"));

    // A fresh boundary of 32 letters and digits at each call.
    const QByteArray a = BuildMultipartPost("x", url, "f", "n", "t");
    const QRegularExpression re("boundary=([A-Za-z0-9]{32})\r\n");
    EXPECT_TRUE(re.match(QString::fromLatin1(a)).hasMatch());
}

TEST(WebTransferTest, ReadFileBinaryReadsEveryByte) {
    QTemporaryDir dir;
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(char(i));
    QFile f(dir.filePath("all.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    // Closing writes out what QFile still buffers; without it the read below could find a shorter
    // file.
    f.close();
    EXPECT_EQ(ReadFileBinary(dir.filePath("all.bin")), data);
    // A missing file throws, so a caller can tell it from an empty one.
    EXPECT_THROW(ReadFileBinary(dir.filePath("missing.bin")), WebTransferError);
}

}  // namespace
}  // namespace hv::test
