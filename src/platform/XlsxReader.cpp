/*
 * Reads the first sheet of an .xlsx file into a table of typed cells, unpacking just the zip parts
 * it needs. readFirstSheet goes over the zip up to three times: for the workbook and its
 * relations, for the sheet they point to, and for the shared strings and styles its cells refer
 * to. Each pass depends on what the one before found, and the zip's entries may stand in any
 * order. One budget of unpacked bytes runs through the passes. Cells that need the last pass wait
 * in two lists and are completed at the end.
 */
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

#include <algorithm>
#include <cmath>
#include <functional>

namespace hv {

namespace {

// The bytes unpacked so far for one workbook, against kXlsxBookLimit.
struct XrBudget {
    // Carried from pass to pass, so the bound holds for the sum of the parts and not for each
    // alone.
    qint64 used = 0;
    bool over = false;
};

// The entry the archive stands at, read as a stream: each read unpacks the next bytes and counts
// them against the workbook's budget; past it (or on damage) the stream ends early, the flags say why.
class XrEntryDevice : public QIODevice {
public:
    // Keeps a reference to the budget and the bare archive pointer, so both must outlive the
    // device, and the archive must not move to another entry while it is read.
    XrEntryDevice(archive* a, XrBudget& budget) : m_archive(a), m_budget(budget) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // More may come until the entry's end: a short read is no end of the stream.
    bool atEnd() const override { return (m_done || m_damaged || m_budget.over) && QIODevice::bytesAvailable() == 0; }
    // Claims one byte beyond the buffer while the entry may go on, so that a caller asking before
    // it reads does not take an empty buffer for the end.
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + (atEnd() ? 0 : 1); }
    bool damaged() const { return m_damaged; }

protected:
    // Gives at most 64 KB a call, and -1 once the entry has ended for whatever reason. The block
    // that crosses the bound is counted but withheld; a total of exactly kXlsxBookLimit still
    // passes.
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_budget.over || m_damaged || m_done)
            return -1;
        if (maxSize <= 0)
            return 0;
        const la_ssize_t n = archive_read_data(m_archive, data, size_t(std::min<qint64>(maxSize, 65536)));
        if (n < 0) {
            m_damaged = true;
            return -1;
        }
        if (n == 0) {
            m_done = true;
            return -1;
        }
        m_budget.used += n;
        if (m_budget.used > kXlsxBookLimit) {
            m_budget.over = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    archive* m_archive;
    XrBudget& m_budget;
    bool m_damaged = false;
    bool m_done = false;
};

[[noreturn]] void xrNoWorkbook(const QString& path) {
    throw XlsxError(QStringLiteral("The file %1 could not be read as an Excel workbook (.xlsx).").arg(path));
}

// One pass over the zip at path: each entry that wanted names is handed to read as a stream; the
// others are passed over unread. Throws XlsxError when the file is no zip, a part read is damaged,
// or the parts read together unpack beyond the bound.
void xrEachPart(const QString& path, XrBudget& budget, const std::function<bool(const QString&)>& wanted,
                const std::function<void(const QString&, QIODevice&)>& read) {
    // Every way out below frees the archive by hand, so read must not throw: it records its
    // trouble, and the caller throws after the pass.
    archive* a = archive_read_new();
    // The central directory first (entries not wanted are then passed over without unpacking);
    // the streaming reader for a zip that has none.
    archive_read_support_format_zip_seekable(a);
    archive_read_support_format_zip_streamable(a);
    const QByteArray file = QFile::encodeName(path);
    if (archive_read_open_filename(a, file.constData(), 65536) != ARCHIVE_OK) {
        archive_read_free(a);
        xrNoWorkbook(path);
    }
    archive_entry* e = nullptr;
    int rc;
    while ((rc = archive_read_next_header(a, &e)) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname(e));
        if (!wanted(name))
            continue;
        XrEntryDevice dev(a, budget);
        read(name, dev);
        // Looked at after read returns, because a stream cut short looks to the XML reader like a
        // document that ends too early. These two messages give the real cause and come before
        // whatever read recorded.
        if (budget.over) {
            archive_read_free(a);
            throw XlsxError(QStringLiteral("The file %1 is too large to be read: its parts unpack beyond %2 MB.")
                                .arg(path)
                                .arg(kXlsxBookLimit / (1024 * 1024)));
        }
        if (dev.damaged()) {
            archive_read_free(a);
            throw XlsxError(QStringLiteral("The file %1 is damaged: %2 cannot be read.").arg(path, name));
        }
    }
    // The loop ends on any result but ARCHIVE_OK; only the regular end of the archive counts as
    // success, so a warning on a header refuses the file too.
    const bool ok = rc == ARCHIVE_EOF;
    archive_read_free(a);
    if (!ok)
        xrNoWorkbook(path);
}

// The text of one <si> may be split into several formatted runs, each with its own <t>: "Ca" and
// "sh" are joined to "Cash".
QStringList xrSharedStrings(QIODevice& xml) {
    QStringList out;
    QXmlStreamReader x(&xml);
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
            // An empty string is added as well: cells refer to these by position, and leaving one
            // out would shift all that follow.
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
    // The code 0.00" Dr.";0.00" Cr." is no date: the D stands inside quotes, and the semicolon
    // then ends the search. dd-mm-yyyy is one at its first letter.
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
            // The next character is a literal, a width to leave blank or a fill, so a d, m or y
            // there says nothing of a date.
            ++i;
        } else if (c == QLatin1Char('[')) {
            // Brackets hold colours, conditions and elapsed times: the d of [Red] must not count.
            // A bracket never closed gives no date.
            const int end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                return false;
            i = end;
        } else if (c == QLatin1Char(';')) {
            return false;  // only the first section decides
        } else {
            // The m of minutes is not told apart from the month, so h:mm counts as a date as well.
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y'))
                return true;
        }
    }
    return false;
}

// For each cell style (the "s" index), whether it shows a date.
QVector<bool> xrDateStyles(QIODevice& xml) {
    QVector<bool> out;
    // The file's own number formats by id. They stand before cellXfs in the styles part, so they
    // are all known when the cell styles are read.
    QHash<int, bool> custom;
    QXmlStreamReader x(&xml);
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
                // Only an xf within cellXfs counts, since the "s" of a cell is a position in that
                // list; cellStyleXfs holds xf elements too and would shift it. The file's own
                // format for an id wins over the built-in ranges.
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

// What the workbook part says of its first sheet.
struct XrBookInfo {
    bool date1904 = false;
    QString rid;   // the relation id of the first sheet
    QString name;  // its name
};

// Keeps the first sheet that has a relation id; a sheet without one leaves rid empty, so the next
// sheet replaces it.
XrBookInfo xrBookInfo(QIODevice& xml) {
    XrBookInfo info;
    QXmlStreamReader w(&xml);
    while (!w.atEnd()) {
        w.readNext();
        if (!w.isStartElement())
            continue;
        if (w.name() == QLatin1String("workbookPr")) {
            const auto v = w.attributes().value(QLatin1String("date1904"));
            info.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (w.name() == QLatin1String("sheet") && info.rid.isEmpty()) {
            info.name = w.attributes().value(QLatin1String("name")).toString();
            // The attribute is usually written r:id. Comparing the local name finds it whatever
            // prefix the file uses, and sheetId does not match.
            for (const auto& at : w.attributes())
                if (at.name() == QLatin1String("id"))
                    info.rid = at.value().toString();
        }
    }
    return info;
}

// The workbook's relations: id -> the target's path inside the zip.
QHash<QString, QString> xrBookRelations(QIODevice& xml) {
    QHash<QString, QString> out;
    QXmlStreamReader r(&xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            // A target is relative to xl/ unless it starts with a slash: "worksheets/sheet1.xml"
            // and "/xl/worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml", the form of
            // the zip's entry names.
            const QString target = r.attributes().value(QLatin1String("Target")).toString();
            out.insert(r.attributes().value(QLatin1String("Id")).toString(),
                       target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target);
        }
    }
    return out;
}

// "AB12" -> column 28 (row part ignored); 0 when the reference holds no letters.
int xrColumnOf(QStringView ref) {
    // Letters are digits of base 26 running from 1 to 26, with no zero: for AB, A gives 1, then 1
    // * 26 + 2 = 28.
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

// The whole part of a serial counts days and the fraction is the time of day, which is dropped:
// 45292.75 gives 1 January 2024. In the 1904 system serial 0 is 1 January 1904.
QDate xrDateOfSerial(double serial, bool date1904) {
    const qint64 days = qint64(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    // Serial 60 is the 29 February 1900 that never was; days before it count from one day later.
    if (days < 60)
        return QDate(1899, 12, 31).addDays(days);
    // From 60 on the start lies one day earlier to make up for the day that never was: 59 and 60
    // both give 28 February 1900, 61 gives 1 March.
    return QDate(1899, 12, 30).addDays(days);
}

}  // namespace

// A date always comes out day first, whatever format the workbook showed it in. A BadNumber gives
// back the characters the file held.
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
    case BadNumber:
        return text;
    }
    return QString();
}

const XlsxCell& XlsxSheet::cell(int row, int col) const {
    // Static, so that the reference handed out for a missing cell stays valid after the return.
    static const XlsxCell empty;
    // Without the bounds a wrong column would find another cell: row 1, column 16385 has the same
    // key as row 2, column 1.
    if (row < 1 || row > 1048576 || col < 1 || col > 16384)
        return empty;
    const auto it = m_cells.constFind(qint64(row - 1) * 16384 + (col - 1));
    return it == m_cells.constEnd() ? empty : it.value();
}

// The reverse of xrColumnOf. Taking 1 off before each division makes up for the missing zero: 28
// gives B and leaves 1, which gives A, so "AB". Zero or less gives an empty name.
QString xlsxColumnName(int col) {
    QString out;
    while (col > 0) {
        const int d = (col - 1) % 26;
        out.prepend(QChar(u'A' + d));
        col = (col - 1) / 26;
    }
    return out;
}

XlsxSheet readFirstSheet(const QString& path) {
    if (!QFileInfo::exists(path))
        throw XlsxError(QStringLiteral("The file %1 does not exist.").arg(path));
    const QString bookPart = QStringLiteral("xl/workbook.xml");
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    const QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    const QString stylesPart = QStringLiteral("xl/styles.xml");
    XrBudget budget;

    // First the workbook and its relations, to find the sheet.
    XrBookInfo info;
    bool haveBook = false;
    QHash<QString, QString> relations;
    xrEachPart(
        path, budget, [&](const QString& n) { return n == bookPart || n == relsPart; },
        [&](const QString& n, QIODevice& dev) {
            if (n == bookPart) {
                info = xrBookInfo(dev);
                haveBook = true;
            } else {
                relations = xrBookRelations(dev);
            }
        });
    if (!haveBook)
        xrNoWorkbook(path);
    // With no relation for the sheet the usual path is tried; if that is absent too, haveSheet
    // stays false and the read fails below.
    const QString sheetPath = relations.value(info.rid, QStringLiteral("xl/worksheets/sheet1.xml"));

    // Then the sheet alone. Shared-string cells and number cells wait for the parts they name.
    XlsxSheet sheet;
    sheet.m_name = info.name;
    // Cells still to be completed. The sheet is read before the strings and styles, so these keep
    // the cell's key and the index it gave.
    QVector<QPair<qint64, int>> sharedCells;  // key, string index
    QVector<QPair<qint64, int>> numberCells;  // key, style index
    bool haveSheet = false;
    bool sheetDamaged = false;
    QString sheetError;
    xrEachPart(
        path, budget, [&](const QString& n) { return n == sheetPath; },
        [&](const QString&, QIODevice& dev) {
            haveSheet = true;
            QXmlStreamReader x(&dev);
            int rowNo = 0;
            int colNo = 0;
            while (!x.atEnd()) {
                x.readNext();
                if (!x.isStartElement())
                    continue;
                if (x.name() == QLatin1String("row")) {
                    const int r = x.attributes().value(QLatin1String("r")).toInt();
                    // The row number may be left out; the row then follows the one before it.
                    // Columns work the same way: after C5, a cell without a reference is column 4.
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
                    // For a formula the file holds its last result in <v>, and that is what is
                    // taken; the <f> itself is passed over.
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
                // A cell with a look but no value is not stored, yet it has already moved colNo
                // on, so a following cell without a reference still lands right.
                if (!hasValue)
                    continue;
                if (rowNo < 1 || rowNo > 1048576 || colNo < 1 || colNo > 16384) {
                    // Recorded and thrown after the pass, because a throw from here would skip the
                    // freeing of the archive.
                    sheetError = QStringLiteral("The workbook %1 has a cell outside a worksheet.").arg(path);
                    return;
                }
                // Row and column in one number, both counted from 0: row 2, column 3 gives 16384 +
                // 2 = 16386. Division and remainder by 16384 give them back.
                const qint64 key = qint64(rowNo - 1) * 16384 + (colNo - 1);
                XlsxCell cell;
                if (type == QLatin1String("s")) {
                    bool ok = false;
                    const int i = value.trimmed().toInt(&ok);
                    // A reference that is no index leaves the cell out altogether.
                    if (!ok || i < 0)
                        continue;
                    cell.kind = XlsxCell::Text;
                    sharedCells.append({key, i});
                } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") ||
                           type == QLatin1String("e")) {
                    // Text held in the cell itself, the text result of a formula, or an error such
                    // as #N/A, which is kept as its text.
                    cell.kind = XlsxCell::Text;
                    cell.text = value;
                } else if (type == QLatin1String("b")) {
                    cell.kind = XlsxCell::Boolean;
                    cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
                    cell.text = cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (type == QLatin1String("d")) {
                    cell.kind = XlsxCell::Date;
                    // The first ten characters are the date, so a time after them is dropped:
                    // 2024-03-05T10:00 gives 5 March 2024. What is no date stays as text.
                    cell.date = QDate::fromString(value.left(10), Qt::ISODate);
                    if (!cell.date.isValid()) {
                        cell.kind = XlsxCell::Text;
                        cell.text = value;
                    }
                } else {
                    bool ok = false;
                    const double v = value.trimmed().toDouble(&ok);
                    if (!ok || !std::isfinite(v)) {
                        // Kept as what it held: a reader of numbers refuses it by name.
                        cell.kind = XlsxCell::BadNumber;
                        cell.text = value;
                    } else {
                        cell.kind = XlsxCell::Number;
                        cell.number = v;
                        numberCells.append({key, style});
                    }
                }
                // An empty text is not stored, so it does not count as used. A shared string is
                // stored although its text is still empty, because that arrives with the last
                // pass.
                if (cell.kind != XlsxCell::Text || !cell.text.isEmpty() || type == QLatin1String("s"))
                    sheet.m_cells.insert(key, cell);
            }
            // When the budget ran out the XML error is only its consequence, and xrEachPart
            // reports the real cause.
            if (x.hasError() && !budget.over) {
                sheetDamaged = true;
                sheetError = x.errorString();
            }
        });
    if (!haveSheet)
        throw XlsxError(QStringLiteral("The workbook %1 holds no worksheet.").arg(path));
    // Before the plain sheetError, since damage fills the same string and needs its own message.
    if (sheetDamaged)
        throw XlsxError(QStringLiteral("The worksheet of %1 is damaged: %2").arg(path, sheetError));
    if (!sheetError.isEmpty())
        throw XlsxError(sheetError);

    // Last the shared strings and the styles, when the sheet has cells that name them.
    QStringList shared;
    QVector<bool> dateStyles;
    if (!sharedCells.isEmpty() || !numberCells.isEmpty()) {
        xrEachPart(
            path, budget,
            [&](const QString& n) {
                // Each part is unpacked only if some cell needs it, so a sheet of numbers alone
                // spends none of the budget on strings.
                return (n == sharedPart && !sharedCells.isEmpty()) || (n == stylesPart && !numberCells.isEmpty());
            },
            [&](const QString& n, QIODevice& dev) {
                if (n == sharedPart)
                    shared = xrSharedStrings(dev);
                else
                    dateStyles = xrDateStyles(dev);
            });
    }
    for (const auto& [key, i] : std::as_const(sharedCells)) {
        // An index beyond the list, or an empty string, takes the waiting cell out again, so that
        // it does not count among the used rows and columns.
        const QString text = i < shared.size() ? shared.at(i) : QString();
        if (text.isEmpty())
            sheet.m_cells.remove(key);
        else
            sheet.m_cells[key].text = text;
    }
    for (const auto& [key, style] : std::as_const(numberCells)) {
        XlsxCell& cell = sheet.m_cells[key];
        // With no styles part, or a style index outside the list, the number stays a number.
        const bool isDate = style >= 0 && style < dateStyles.size() && dateStyles.at(style);
        // The upper bound keeps dates of the 1900 system within 31 December 9999, serial 2958465.
        // A negative or larger number stays a number, whatever its style.
        if (isDate && cell.number >= 0 && cell.number < 2958466) {
            cell.kind = XlsxCell::Date;
            cell.date = xrDateOfSerial(cell.number, info.date1904);
        }
    }
    // Counted only now, after the empty cells are gone. m_usedRows is the highest row in use and
    // not their count: with cells in rows 3 and 7 it is 7, while m_dataRows holds 3 and 7.
    QSet<int> rows;
    for (auto it = sheet.m_cells.cbegin(); it != sheet.m_cells.cend(); ++it) {
        const int r = int(it.key() / 16384) + 1;
        rows.insert(r);
        sheet.m_usedRows = std::max(sheet.m_usedRows, r);
        sheet.m_usedCols = std::max(sheet.m_usedCols, int(it.key() % 16384) + 1);
    }
    sheet.m_dataRows = QVector<int>(rows.cbegin(), rows.cend());
    // A set has no order; sorting gives the rows from top to bottom.
    std::sort(sheet.m_dataRows.begin(), sheet.m_dataRows.end());
    return sheet;
}

}  // namespace hv
