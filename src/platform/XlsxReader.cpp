#include "platform/XlsxReader.h"

#include "platform/Format.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

#include <cmath>

namespace hv {

namespace {

// The parts of the zip that the reader needs, by name.
QHash<QString, QByteArray> xrReadParts(const QString& path) {
    QHash<QString, QByteArray> out;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    const QByteArray file = QFile::encodeName(path);
    if (archive_read_open_filename(a, file.constData(), 65536) != ARCHIVE_OK) {
        archive_read_free(a);
        throw XlsxError(QStringLiteral("The file %1 could not be read as an Excel workbook (.xlsx).").arg(path));
    }
    archive_entry* e = nullptr;
    int rc;
    while ((rc = archive_read_next_header(a, &e)) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname(e));
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels"))) {
            archive_read_data_skip(a);
            continue;
        }
        QByteArray data;
        char buf[65536];
        la_ssize_t n;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0) {
            if (data.size() + n > kXlsxPartLimit) {
                archive_read_free(a);
                throw XlsxError(QStringLiteral("The file %1 is too large to be read: %2 unpacks beyond %3 MB.")
                                    .arg(path, name)
                                    .arg(kXlsxPartLimit / (1024 * 1024)));
            }
            data.append(buf, qsizetype(n));
        }
        if (n < 0) {
            archive_read_free(a);
            throw XlsxError(QStringLiteral("The file %1 is damaged: %2 cannot be read.").arg(path, name));
        }
        out.insert(name, data);
    }
    const bool ok = rc == ARCHIVE_EOF;
    archive_read_free(a);
    if (!ok || !out.contains(QStringLiteral("xl/workbook.xml")))
        throw XlsxError(QStringLiteral("The file %1 could not be read as an Excel workbook (.xlsx).").arg(path));
    return out;
}

QStringList xrSharedStrings(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader x(xml);
    QString current;
    int depthInRun = 0;  // inside <rPh> (phonetic runs are not part of the text)
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("si"))
                current.clear();
            else if (x.name() == QLatin1String("rPh"))
                ++depthInRun;
            else if (x.name() == QLatin1String("t") && depthInRun == 0)
                current += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("si"))
                out << current;
            else if (x.name() == QLatin1String("rPh"))
                --depthInRun;
        }
    }
    return out;
}

// True when a number format code shows a date: a d, m or y outside quotes, brackets and escapes.
bool xrIsDateCode(const QString& code) {
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return false;
            i = end;
        } else if (c == QLatin1Char(';')) {
            return false;  // only the first section decides
        } else {
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y'))
                return true;
        }
    }
    return false;
}

// For each cell style (the "s" index), whether it shows a date.
QVector<bool> xrDateStyles(const QByteArray& xml) {
    QVector<bool> out;
    QHash<int, bool> custom;
    QXmlStreamReader x(xml);
    bool inXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt")) {
                custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                              xrIsDateCode(x.attributes().value(QLatin1String("formatCode")).toString()));
            } else if (x.name() == QLatin1String("cellXfs")) {
                inXfs = true;
            } else if (inXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                const bool builtinDate = (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
                out << (custom.contains(id) ? custom.value(id) : builtinDate);
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    return out;
}

// The path inside the zip of the first sheet of the workbook, and whether dates count from 1904.
QString xrFirstSheetPath(const QHash<QString, QByteArray>& parts, bool& date1904) {
    QString rid;
    QXmlStreamReader w(parts.value(QStringLiteral("xl/workbook.xml")));
    while (!w.atEnd()) {
        w.readNext();
        if (!w.isStartElement())
            continue;
        if (w.name() == QLatin1String("workbookPr")) {
            const auto v = w.attributes().value(QLatin1String("date1904"));
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (w.name() == QLatin1String("sheet") && rid.isEmpty()) {
            for (const auto& at : w.attributes())
                if (at.name() == QLatin1String("id"))
                    rid = at.value().toString();
        }
    }
    QXmlStreamReader r(parts.value(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship") &&
            r.attributes().value(QLatin1String("Id")) == rid) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// "AB12" -> column 28 (row part ignored); 0 when the reference holds no letters.
int xrColumnOf(QStringView ref) {
    int col = 0;
    for (QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            col = col * 26 + (c.unicode() - 'A' + 1);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            col = col * 26 + (c.unicode() - 'a' + 1);
        else
            break;
    }
    return col;
}

QDate xrDateOfSerial(double serial, bool date1904) {
    const qint64 days = qint64(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    // Serial 60 is the 29 February 1900 that never was; days before it count from one day later.
    if (days < 60)
        return QDate(1899, 12, 31).addDays(days);
    return QDate(1899, 12, 30).addDays(days);
}

}  // namespace

QString XlsxCell::toText() const {
    switch (kind) {
    case Empty:
        return QString();
    case Text:
    case Boolean:
        return text;
    case Number:
        return plainNumber(number);
    case Date:
        return date.toString(QStringLiteral("dd-MM-yyyy"));
    }
    return QString();
}

const XlsxCell& XlsxSheet::cell(int row, int col) const {
    static const XlsxCell empty;
    if (row < 1 || row > 1048576 || col < 1 || col > 16384)
        return empty;
    const auto it = m_cells.constFind(qint64(row - 1) * 16384 + (col - 1));
    return it == m_cells.constEnd() ? empty : it.value();
}

XlsxSheet readFirstSheet(const QString& path) {
    if (!QFileInfo::exists(path))
        throw XlsxError(QStringLiteral("The file %1 does not exist.").arg(path));
    const auto parts = xrReadParts(path);
    bool date1904 = false;
    const QString sheetPath = xrFirstSheetPath(parts, date1904);
    if (!parts.contains(sheetPath))
        throw XlsxError(QStringLiteral("The workbook %1 holds no worksheet.").arg(path));
    const QStringList shared = xrSharedStrings(parts.value(QStringLiteral("xl/sharedStrings.xml")));
    const QVector<bool> dateStyles = xrDateStyles(parts.value(QStringLiteral("xl/styles.xml")));

    XlsxSheet sheet;
    QXmlStreamReader x(parts.value(sheetPath));
    int rowNo = 0;
    int colNo = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            rowNo = r > 0 ? r : rowNo + 1;
            colNo = 0;
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        const auto attrs = x.attributes();
        const int c = xrColumnOf(attrs.value(QLatin1String("r")));
        colNo = c > 0 ? c : colNo + 1;
        const QString type = attrs.value(QLatin1String("t")).toString();
        const int style = attrs.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        // Read the cell's children up to its end: <v>, <is><t>, <f>.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("v")) {
                value = x.readElementText();
                hasValue = true;
            } else if (x.name() == QLatin1String("is")) {
                QString t;
                while (!x.atEnd()) {
                    x.readNext();
                    if (x.isEndElement() && x.name() == QLatin1String("is"))
                        break;
                    if (x.isStartElement() && x.name() == QLatin1String("t"))
                        t += x.readElementText();
                }
                value = t;
                hasValue = true;
            }
        }
        if (!hasValue)
            continue;
        XlsxCell cell;
        if (type == QLatin1String("s")) {
            const int i = value.toInt();
            cell.kind = XlsxCell::Text;
            cell.text = i >= 0 && i < shared.size() ? shared.at(i) : QString();
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") ||
                   type == QLatin1String("e")) {
            cell.kind = XlsxCell::Text;
            cell.text = value;
        } else if (type == QLatin1String("b")) {
            cell.kind = XlsxCell::Boolean;
            cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
            cell.text = cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == QLatin1String("d")) {
            cell.kind = XlsxCell::Date;
            cell.date = QDate::fromString(value.left(10), Qt::ISODate);
            if (!cell.date.isValid()) {
                cell.kind = XlsxCell::Text;
                cell.text = value;
            }
        } else {
            bool ok = false;
            const double v = value.trimmed().toDouble(&ok);
            if (!ok)
                continue;
            cell.number = v;
            const bool isDate = style >= 0 && style < dateStyles.size() && dateStyles.at(style);
            if (isDate && v >= 0 && v < 2958466) {
                cell.kind = XlsxCell::Date;
                cell.date = xrDateOfSerial(v, date1904);
            } else {
                cell.kind = XlsxCell::Number;
            }
        }
        if (cell.isEmpty())
            continue;
        if (rowNo < 1 || rowNo > 1048576 || colNo < 1 || colNo > 16384)
            throw XlsxError(QStringLiteral("The workbook %1 has a cell outside a worksheet.").arg(path));
        sheet.m_cells.insert(qint64(rowNo - 1) * 16384 + (colNo - 1), cell);
        sheet.m_usedRows = std::max(sheet.m_usedRows, rowNo);
        sheet.m_usedCols = std::max(sheet.m_usedCols, colNo);
    }
    if (x.hasError())
        throw XlsxError(QStringLiteral("The worksheet of %1 is damaged: %2").arg(path, x.errorString()));
    return sheet;
}

}  // namespace hv
