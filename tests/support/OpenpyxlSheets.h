#pragma once
// Workbooks read back by an independent reader (python3-openpyxl, the system's python where the
// Debian package lives), for the tests of every export: each cell's kind, value and number format.
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace hv::test {

// Runs a python3 program with openpyxl; its standard output.
inline QByteArray sheetPython(const QString& program, const QStringList& args) {
    QProcess p;
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                            : QStringLiteral("python3");
    p.start(python, QStringList{QStringLiteral("-c"), program} + args);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The first sheet of each workbook as openpyxl reads it, in one run: for each path, its rows from
// the first to the last used one, each of 48 cells as [kind, value, number format] (kind "n" a
// number, "s" a text, "" an empty cell).
inline QJsonArray openpyxlRowsOf(const QStringList& paths) {
    const QString prog = QStringLiteral(
        "import sys, json, openpyxl\n"
        "books = []\n"
        "for path in sys.argv[1:]:\n"
        "    ws = openpyxl.load_workbook(path).worksheets[0]\n"
        "    out = []\n"
        "    for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=48):\n"
        "        r = []\n"
        "        for c in row:\n"
        "            v = c.value\n"
        "            if v is None: r.append(['', '', c.number_format])\n"
        "            elif isinstance(v, str): r.append(['s', v, c.number_format])\n"
        "            else: r.append(['n', v, c.number_format])\n"
        "        out.append(r)\n"
        "    books.append(out)\n"
        "print(json.dumps(books))\n");
    return QJsonDocument::fromJson(sheetPython(prog, paths)).array();
}

inline QJsonArray openpyxlRows(const QString& path) { return openpyxlRowsOf({path}).at(0).toArray(); }

// The cell at a sheet row and column, both counted from 1 as a spreadsheet names them.
inline QJsonArray sheetCell(const QJsonArray& rows, int row, int col) {
    return rows.at(row - 1).toArray().at(col - 1).toArray();
}

}  // namespace hv::test
