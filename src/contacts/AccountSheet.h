#pragma once
// The account sheet of the address book: 48 columns, the headers in row 1, one account a row from
// row 2. Written by the export of accounts and read back by the import of accounts and groups; the
// same workbook reader also takes the opening bill-by-bill references of the import frame.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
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
// (all in one transaction); column 3 is the balance's size and column 4 its own side, debit when
// above 0 ("D" in the sheet of all accounts, "Dr." in that of selected ones), else credit ("C",
// "Cr."). Under Opening and None column 4 is the account's DC; under None column 3 is 0. The
// balances and the credit limit are numbers in two decimals. Returns the number of accounts
// written. Throws DbError or XlsxError.
int exportAccountSheet(const QString& path, const std::optional<QVector<qint64>>& selectedIds,
                       SheetBalance balance);

// A sheet row that cannot be imported: the whole import is refused, nothing is written.
// A cell refused names its sheet and column as well.
class SheetRowError : public std::runtime_error {
public:
    SheetRowError(int row, const QString& reason, int col = 0, const QString& sheet = QString());
    int row() const { return m_row; }
    int column() const { return m_col; }
    QString reason() const { return m_reason; }
    // "Row 5 of the sheet: <reason>" (a cell: "Sheet "Sheet1", row 5, column C: <reason>") and that
    // nothing was imported.
    QString message() const;

private:
    int m_row;
    int m_col;
    QString m_sheet;
    QString m_reason;
};

struct AccountImportResult {
    int created = 0;
    int updated = 0;
    int groupsCreated = 0;
    // One line a row that held data and was not imported, with the reason ("Row 4: ...").
    QStringList skipped;
    int imported() const { return created + updated; }
};

// Asked for a group name that no group has (row, name): the name of the existing group to make it
// under, or nullopt to refuse the import.
using NewGroupQuestion = std::function<std::optional<QString>(int row, const QString& group)>;

// Imports the rows below the header that hold data as accounts, at most maxRecords of them (0: all),
// all in one transaction. A group named on a row is found by its name (letter case ignored); a name
// no group has is made, as the group master makes it, under the group askNewGroup names, otherwise
// the import is refused naming the row. An account takes its four group columns as the account
// master gives them for its group. Column 4 reads "D", "Dr", "Dr." or "Debit" as debit and "C",
// "Cr", "Cr.", "Credit" or an empty cell as credit, letter case ignored; DC is stored as "D" or
// "C". A row without a name and a name already in the books (letter case ignored) are listed in
// skipped with the reason; with overwrite an existing account takes the row's details instead.
// The rows are first set against the user's rights: a row that makes an account needs Add of
// Accounts Master, one that overwrites an account Modify; the first row beyond them refuses the
// sheet before anything is written or asked. A row naming a group to make needs Add as well,
// refused before its question.
// Throws SheetRowError for a row whose value its column cannot take or that the user's rights do
// not cover (nothing written), DbError.
AccountImportResult importAccountSheet(const XlsxSheet& sheet, int maxRecords, bool overwrite,
                                       const NewGroupQuestion& askNewGroup = {});
// The rows below the header that hold data, as the import counts them.
int accountSheetRecords(const XlsxSheet& sheet);

struct RefImportResult {
    int created = 0;
    int unmatched = 0;  // rows whose first cell names no account
};

// Imports the opening bill-by-bill references: from row 1 down to the first row whose column 1 is
// empty, one reference a row for the account that column 1 names (rows naming none are passed
// over), each moving the account's signed opening balance by its amount; one transaction. A
// balance that would come beyond the amount bound refuses the whole sheet, and so does a row naming
// an account without the right to Modify accounts (before anything is written).
// Throws SheetRowError (nothing written) or DbError.
RefImportResult importOpeningRefSheet(const XlsxSheet& sheet);

}  // namespace hv
