/*
 * Unpacks a whole workbook into memory and turns its first sheet into a map from cell reference to
 * text, so a test checks what really reached the disk. The shared string table is read before the
 * sheet, because a string cell there may hold just an index into that table. Nothing here throws:
 * a file that cannot be opened ends as an empty map, which a test sees as missing cells.
 */
#pragma once
// Reads the cells of a written workbook's first sheet back (libarchive + QXmlStreamReader), for
// the tests of the workbook export.
#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

namespace hv::test {

// The entries of a zip file by name.
inline QMap<QString, QByteArray> readZip(const QString& path) {
    QMap<QString, QByteArray> out;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) != ARCHIVE_OK) {
        archive_read_free(a);
        return out;
    }
    archive_entry* e = nullptr;
    // Anything but ARCHIVE_OK ends the loop, a warning as well as the end of the archive, so the
    // map then holds just the entries read up to there.
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
        QByteArray data;
        char buf[8192];
        la_ssize_t n;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0)
            data.append(buf, qsizetype(n));
        out.insert(QString::fromUtf8(archive_entry_pathname(e)), data);
    }
    archive_read_free(a);
    return out;
}

// Cell reference ("AB12") -> text, for the first sheet; shared and inline strings and numbers.
inline QMap<QString, QString> readSheetCells(const QString& path) {
    const auto zip = readZip(path);
    QStringList shared;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                // One si may hold several t runs; they are joined into a single string, so that
                // indexes keep counting si elements.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                shared << current;
                inSi = false;
            }
        }
    }
    QMap<QString, QString> cells;
    QXmlStreamReader x(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, type, text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
            text.clear();
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            text += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // An index beyond the table gives an empty string, not a failure.
            cells.insert(ref, type == QLatin1String("s") ? shared.value(text.toInt()) : text);
        }
    }
    return cells;
}

// "A", "Z", "AA" ... for a 0-based column.
inline QString columnLetters(int col) {
    QString s;
    // Letters have no zero digit, hence the c - 1. Column 29 starts at c = 30: 29 % 26 = 3 gives
    // D, then c = 1 gives A, so "AD".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar('A' + (c - 1) % 26));
    return s;
}

}  // namespace hv::test
