#pragma once
// The account sheet of the address book: 48 columns, the headers in row 1, one account a row from
// row 2. Written by the export of accounts and read back by the import of accounts and groups; the
// same workbook reader also takes the opening bill-by-bill references of the import frame.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace hv {

class XlsxSheet;

// The 48 header texts, column 1 first.
const QStringList& accountSheetHeaders();

// What column 3 ("Op Bal") of the export carries.
enum class SheetBalance { Opening, Closing, None };

// Writes the account sheet to a new workbook at path. selectedIds empty: every account in
// ascending AccountID; otherwise the accounts of those ids in the order given, an id without an
// account passed over. Under Closing each written account's cached balance is refreshed first
// (all in one transaction) and column 3 is the signed balance. Returns the number of accounts
// written. Throws DbError or XlsxError.
int exportAccountSheet(const QString& path, const std::optional<QVector<qint64>>& selectedIds,
                       SheetBalance balance);

// A sheet row that cannot be imported: the whole import is refused, nothing is written.
class SheetRowError : public std::runtime_error {
public:
    SheetRowError(int row, const QString& reason);
    int row() const { return m_row; }
    QString reason() const { return m_reason; }
    // "Row 5 of the sheet: <reason>" and that nothing was imported.
    QString message() const;

private:
    int m_row;
    QString m_reason;
};

struct AccountImportResult {
    int created = 0;
    int updated = 0;
    int groupsCreated = 0;
    QStringList skipped;  // names already in the books, left as they are
};

// Imports rows 2 to lastRow (row 2 is read even when lastRow is below it) as accounts, all in one
// transaction. A group named on a row is found by its name (letter case ignored) or made. A row
// without a name is passed over; a name already in the books (letter case ignored) is not made
// twice: with overwrite its account takes the row's details, otherwise it is listed in skipped.
// Throws SheetRowError for a row whose value its column cannot take (nothing written), DbError.
AccountImportResult importAccountSheet(const XlsxSheet& sheet, int lastRow, bool overwrite);

struct RefImportResult {
    int created = 0;
    int unmatched = 0;  // rows whose first cell names no account
};

// Imports the opening bill-by-bill references: from row 1 down to the first row whose column 1 is
// empty, one reference a row for the account that column 1 names (rows naming none are passed
// over), each moving the account's signed opening balance by its amount; one transaction.
// Throws SheetRowError (nothing written) or DbError.
RefImportResult importOpeningRefSheet(const XlsxSheet& sheet);

}  // namespace hv
