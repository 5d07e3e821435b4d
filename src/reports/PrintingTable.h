#pragma once
// The report scratch table `Printing` of the company-list database: every report empties it,
// writes one row per printed line (company header, serial, the report's own columns) and shows
// its template over the rows. Rows keep their order of insertion ("RowKey").
#include "app/TypedListModel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <memory>

class QSqlQuery;

namespace hv {

class Transaction;

// Which `Company` column a report prints in the header cells c7 and c8.
enum class HeaderColumn { None, TINNo, DutyType, Email };

// The company header of the open company: c1 CompanyName, c2 address, c3 address2, c4 city,
// c5 phone, c6 mobile, c7 and c8 as the report asks. Read from the first `Company` row of the
// company database; every cell is empty when there is no row.
QVariantMap ReadCompanyHeader(HeaderColumn c7 = HeaderColumn::TINNo, HeaderColumn c8 = HeaderColumn::None);

// The party cells of a receipt's print, from the party's `Account` row read whole: t1 its name,
// T27-T30 address, second line, city and mobile (copied into T52-T54 and T57), T51 print name,
// T55 OT20, T56 state, T58 phone, T59 contact person.
void addReceiptPartyCells(QVariantMap& row, const QVariantMap& party);

// The company cells of a receipt's print, from the `Company` row read whole: c1 name, c2-c6
// address, second line, city, phone and mobile, c7 TINNo, c12 SubName; c8 stays without a value.
void addReceiptCompanyCells(QVariantMap& row, const QVariantMap& company);

// Empties `Printing`.
void ClearPrinting();

// The rows of `Printing` in their order of insertion. Column names are given in lower case,
// so that templates may spell them either way ("t17", "T17").
QVector<QVariantMap> ReadPrintingRows();

// The column names of `Printing` in lower case (without the row key).
QStringList PrintingColumns();

// Fills `Printing` with one report, all rows or none:
//
//     PrintingWriter w;                       // c7 = TINNo
//     for (...) w.addRow({{"t1", name}, {"N2", debit}, {"t17", title}});
//     w.commit();
//     ShowReportPreview(ReportTemplatePath("Trial Balance.rpt"));
//
// The constructor empties the table; nothing is kept unless commit() is called (the previous
// report's rows then stay as they were).
class PrintingWriter {
public:
    explicit PrintingWriter(HeaderColumn c7 = HeaderColumn::TINNo, HeaderColumn c8 = HeaderColumn::None);
    ~PrintingWriter();
    PrintingWriter(const PrintingWriter&) = delete;
    PrintingWriter& operator=(const PrintingWriter&) = delete;

    // Adds one row: the company header, `N1` = the row's 1-based serial, then the given columns
    // (which win over both; give "N1" a null QVariant to leave the serial empty). A number given
    // for a text column is written in plain decimal form (1234.5, not 1,234.50 or 1234.50).
    // Throws DbError for a column `Printing` does not have.
    void addRow(const QVariantMap& columns);
    // Rows added so far.
    int count() const { return m_serial; }
    void commit();

    // The company header written into every row.
    const QVariantMap& header() const { return m_header; }

private:
    std::unique_ptr<Transaction> m_tx;
    QVariantMap m_header;
    QHash<QString, QString> m_columns;  // lower-case name -> declared name
    QHash<QString, bool> m_textColumn;  // lower-case name -> text column
    int m_serial = 0;
    std::unique_ptr<QSqlQuery> m_insert;
    QStringList m_insertColumns;
    QString m_insertSql;
};

// One `Printing` column read from a cell of a typed list row, for a print of a list as it stands:
// the cell's text as a column of `kind` shows it, or (money) the money it holds as a plain number.
struct PrintingCell {
    const char* name;  // the `Printing` column ("t1", "N2")
    int column;        // the list's column
    CellKind kind = CellKind::Text;
    bool money = false;
    // The money of the cell as a number (0 for a cell that holds none).
    static constexpr PrintingCell amount(const char* name, int column) { return {name, column, CellKind::Text, true}; }
};

// The `Printing` columns of one typed list row, for PrintingWriter::addRow: `same` (the columns
// every row of the print carries alike) and the cells read as `cells` says. A cell the row does
// not have gives an empty text (0 for money).
QVariantMap printingCells(const TypedRow& row, const QVector<PrintingCell>& cells, const QVariantMap& same = {});
// Fills `Printing` with one row per list row (its printingCells), in list order, under the
// default company header: all rows or none. Throws DbError.
void writePrintingRows(const QVector<TypedRow>& rows, const QVector<PrintingCell>& cells, const QVariantMap& same = {});

}  // namespace hv
