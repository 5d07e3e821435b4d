// The account sheet checked against an independent reader and writer (python3-openpyxl): exports
// read back, sheets written by openpyxl imported, and the export re-imported into an empty company.
#include "app/Rights.h"
#include "contacts/AccountSheet.h"
#include "data/ResultAccount.h"
#include "contacts/AddressBookTestUtil.h"
#include "support/OpenpyxlSheets.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountService.h"
#include "platform/XlsxReader.h"
#include "statements/TrialBalance.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Writes workbooks with openpyxl from JSON rows, in one run; each value a string, a number, null,
// or {"date": "yyyy-mm-dd"} or {"float": "nan"} (a number Python reads from the text).
void openpyxlWriteAll(const QVector<std::pair<QString, QJsonArray>>& books) {
    // The script takes a list of [path, rows] pairs as JSON in its first argument. The 'float'
    // test has to come before the plain dict test, because a dict that gets past it is read as a
    // date and would fail on a missing 'date' key. A null writes no cell at all, so a row of nulls
    // leaves an empty row in the file, while an empty string is still handed to openpyxl as a
    // value.
    const QString prog = QStringLiteral(
        "import sys, json, datetime, openpyxl\n"
        "for path, rows in json.loads(sys.argv[1]):\n"
        "    wb = openpyxl.Workbook(); ws = wb.active\n"
        "    for r, row in enumerate(rows, start=1):\n"
        "        for c, v in enumerate(row, start=1):\n"
        "            if isinstance(v, dict) and 'float' in v: v = float(v['float'])\n"
        "            elif isinstance(v, dict): v = datetime.datetime.strptime(v['date'], '%Y-%m-%d')\n"
        "            if v is not None: ws.cell(row=r, column=c, value=v)\n"
        "    wb.save(path)\n");
    // The order path, then rows, matches the way the script unpacks a pair. All the books travel
    // as one command-line argument, which suits the small sheets here; the sheet of thousands of
    // rows further down builds its data inside its own script instead.
    QJsonArray all;
    for (const auto& [path, rows] : books)
        all.append(QJsonArray{path, rows});
    sheetPython(prog, {QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))});
}

// Writes a single book through the same script, so the rules for dates, floats and nulls are the
// same as for many books.
void openpyxlWrite(const QString& path, const QJsonArray& rows) {
    openpyxlWriteAll({{path, rows}});
}

// Builds a row as wide as the account sheet, 48 cells, from the few cells a test cares about.
// Columns count from 1 as in a spreadsheet, so {3, 5} lands at index 2, which is column C. With no
// cells given the row is 48 nulls, which the writer leaves as an empty row.
QJsonArray sheetRow(std::initializer_list<std::pair<int, QJsonValue>> cells) {
    QJsonArray row;
    for (int i = 0; i < 48; ++i)
        row.append(QJsonValue::Null);
    // The column must lie between 1 and 48, since the index has to name an element the loop above
    // has already appended. If a column is given twice, the later value stands.
    for (const auto& [col, v] : cells)
        row[col - 1] = v;
    return row;
}

// The answer to "Create it as a new group?" that makes it under Current Assets.
std::optional<QString> underCurrentAssets(int, const QString&) {
    // Answers in the same way for any row and any group name, so an import given this callback is
    // not stopped by an unknown group. Tests that need a refusal pass another callback or none.
    return QStringLiteral("Current Assets");
}

// Googletest makes a new fixture for each test, so each has its own temporary folder and the short
// file names can repeat between tests. QTemporaryDir removes the folder with its workbooks when
// the fixture goes.
class AccountSheetTest : public AddressBookTest {
protected:
    // Only joins the name to the temporary folder; the file need not exist, which the reader test
    // relies on for its missing workbook.
    QString file(const QString& name) const { return dir.filePath(name); }
    // Reads the account from the database at each call and returns a copy of the row. A map taken
    // before an import therefore keeps the old values, and a test must call this again to see the
    // new ones.
    QVariantMap account(const QString& name) {
        return firstRow(db(), "SELECT * FROM Account WHERE AccountName=?", {name});
    }
    QTemporaryDir dir;
};

// The number returned counts accounts, not rows: with no account it is 0, although the file still
// holds its header row.
TEST_F(AccountSheetTest, EmptyBookExportsTheHeaderRowAlone) {
    EXPECT_EQ(exportAccountSheet(file("a.xlsx"), std::nullopt, SheetBalance::Opening), 0);
    // Each cell comes back as a small array: its type at [0], its value at [1] and its number
    // format at [2]. So rows[0][c][1] is the value in the first row at the zero-based column c.
    const QJsonArray rows = openpyxlRows(file("a.xlsx"));
    ASSERT_EQ(rows.size(), 1);
    const QStringList& h = accountSheetHeaders();
    ASSERT_EQ(h.size(), 48);
    for (int c = 0; c < 48; ++c)
        EXPECT_EQ(rows[0][c][1].toString(), h.at(c)) << c + 1;
    // The loop compares the file with the program's own header list, and would still pass if both
    // changed together. These literal names pin the positions that the other tests address by
    // number, such as index 2 for the balance and index 40 for the card number.
    EXPECT_EQ(h.at(0), "Account Name");
    EXPECT_EQ(h.at(2), "Op Bal");
    EXPECT_EQ(h.at(3), "D/C (Dr./Cr.)");
    EXPECT_EQ(h.at(40), "UCard No.");
    EXPECT_EQ(h.at(46), "AccountID");
    EXPECT_EQ(h.at(47), "Area");
}

// Follows single fields from the Account table to their places on the sheet: ON3 with 77 comes out
// at index 40 and OT20 with "North" at index 47. The opening side is written as the stored letter
// "D", not as the "Dr." of a closing export.
TEST_F(AccountSheetTest, AllAccountsWithOpeningBalances) {
    add("Ravi", {{"OpBal", 1500.5}, {"DC", "D"}, {"OpBal1", 1500.5}, {"mobile", "09123456780"}, {"ON3", 77},
                 {"OT20", "North"}, {"OT24", "560001"}});
    add("Sita", {{"ON5", 1}});  // left out of the list, still exported
    exportAccountSheet(file("a.xlsx"), std::nullopt, SheetBalance::Opening);
    const QJsonArray rows = openpyxlRows(file("a.xlsx"));
    ASSERT_EQ(rows.size(), 3);
    const QJsonArray ravi = rows[1].toArray();
    EXPECT_EQ(ravi[0][1].toString(), "Ravi");
    EXPECT_EQ(ravi[1][1].toString(), "Sundry Debtors");
    EXPECT_DOUBLE_EQ(ravi[2][1].toDouble(), 1500.5);
    EXPECT_EQ(ravi[3][1].toString(), "D");
    EXPECT_EQ(ravi[9][1].toString(), "09123456780") << "the mobile keeps its leading zero";
    EXPECT_DOUBLE_EQ(ravi[40][1].toDouble(), 77);
    EXPECT_EQ(ravi[47][1].toString(), "North");
    // The numbers count columns from 1, hence c - 1. The check reads the cell's type, which is
    // blank for a cell that holds nothing, so a zero written into one of these columns would fail
    // it.
    for (int c : {29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 42, 43, 46})
        EXPECT_EQ(ravi[c - 1][0].toString(), "") << "column " << c;
    // Sita was added with hardly any fields, so her row shows what missing data becomes: a number
    // column gives 0, while a text column such as the address stays blank.
    const QJsonArray sita = rows[2].toArray();
    EXPECT_EQ(sita[0][1].toString(), "Sita");
    EXPECT_DOUBLE_EQ(sita[40][1].toDouble(), 0) << "an empty UCard No. gives 0";
    EXPECT_EQ(sita[4][0].toString(), "") << "an empty address stays an empty cell";
}

// None of these accounts has ledger lines, so a closing balance equals the signed opening. Anil's
// cached Amount1 of 999 contradicts his opening of 2500 on the credit side; the export must write
// 2500 "Cr." and not the cached figure.
TEST_F(AccountSheetTest, SelectedAccountsWithClosingBalances) {
    const qint64 a = add("Anil", {{"OpBal", 2500}, {"DC", "C"}, {"OpBal1", -2500}, {"Amount1", 999}});
    const qint64 b = add("Bala", {{"OpBal", 0}, {"DC", "D"}, {"OpBal1", 0}});
    add("Chitra");
    const qint64 d = add("Dev", {{"OpBal", 100}, {"DC", "D"}, {"OpBal1", 100}});
    // Dev, a deleted id, Anil, Bala: the sheet follows the order given and passes the missing one over.
    exportAccountSheet(file("s.xlsx"), QVector<qint64>{d, 4242, a, b}, SheetBalance::Closing);
    // Four rows are the header and the three accounts found; the id 4242 adds neither a row nor a
    // gap.
    const QJsonArray rows = openpyxlRows(file("s.xlsx"));
    ASSERT_EQ(rows.size(), 4);
    struct Case { int row; const char* name; double bal; const char* side; };
    // The balance is written as a size and the side follows the sign of the closing. Only a figure
    // above zero is debit, so Bala, who opened with 0 on side "D", comes out as "Cr.".
    for (const Case& c : {Case{1, "Dev", 100, "Dr."}, Case{2, "Anil", 2500, "Cr."}, Case{3, "Bala", 0, "Cr."}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows[c.row][0][1].toString(), c.name);
        EXPECT_DOUBLE_EQ(rows[c.row][2][1].toDouble(), c.bal);
        EXPECT_EQ(rows[c.row][3][1].toString(), c.side);
    }
    EXPECT_DOUBLE_EQ(account("Anil").value("Amount1").toDouble(), -2500) << "the cached balance is refreshed";
}

// "No Balance" gives every account a zero in column 3, a number a spreadsheet sums shown "0.00"
// (not the text "0.00"); the other balances and the credit limit are money in two decimals too.
TEST_F(AccountSheetTest, NoBalanceWritesZeroAsAnAmount) {
    add("Ravi", {{"OpBal", 1500}, {"DC", "D"}, {"OpBal1", 1500}, {"CreditLimit", 25000}});
    exportAccountSheet(file("n.xlsx"), std::nullopt, SheetBalance::None);
    exportAccountSheet(file("o.xlsx"), std::nullopt, SheetBalance::Opening);
    // Both books are read in one run of the reader, and the result keeps the order of the file
    // list: index 0 is the export without balances, index 1 the one with openings.
    const QJsonArray books = openpyxlRowsOf({file("n.xlsx"), file("o.xlsx")});
    const QJsonArray none = books.at(0).toArray(), opening = books.at(1).toArray();
    EXPECT_EQ(none[0][2][1].toString(), "Op Bal");
    // The type "n" marks a numeric cell in openpyxl; a text "0.00" would look the same on screen
    // but have another type. The two decimals therefore have to come from the number format, which
    // the check on [2] covers.
    EXPECT_EQ(none[1][2][0].toString(), "n");
    EXPECT_EQ(none[1][2][1].toDouble(), 0.0);
    EXPECT_EQ(none[1][2][2].toString(), "0.00");
    EXPECT_EQ(opening[1][2][0].toString(), "n");
    EXPECT_EQ(opening[1][2][1].toDouble(), 1500.0);
    EXPECT_EQ(opening[1][2][2].toString(), "0.00");
    EXPECT_EQ(opening[1][24][1].toDouble(), 25000.0);
    EXPECT_EQ(opening[1][24][2].toString(), "0.00");
}

// Every export of the sheet (each balance option, all and selected accounts), read back by openpyxl
// and imported into an empty company with the same groups, gives each account the balance it had
// on its own side: its opening; its closing (main book, whichever side the opening stood on); or
// zero beside its opening side.
TEST_F(AccountSheetTest, EveryExportRoundTripsBalancesAndSides) {
    // opBal is a size without sign and dc gives its side, while lines is the signed sum of the
    // main-book postings with debit above zero. The first account opens at -1000, moves by 61000.5
    // and so closes at 60000.5, on the other side from its opening.
    struct Source { const char* name; const char* group; double opBal; const char* dc; double lines; };
    const Source sources[] = {
        {"Turned Debit", "Sundry Debtors", 1000, "C", 61000.5},  // closes 60,000.50 Dr
        {"Turned Credit", "Sundry Creditors", 1500, "D", -4000},  // closes 2,500.00 Cr
        {"Settled", "Cash-in-hand", 200, "D", -200},              // closes at nothing
        {"Plain Credit", "Capital Account", 750.25, "C", 0},      // closes 750.25 Cr
    };
    // Both balances are signed, debit above zero. The opening letter is kept beside them because
    // an export without balances writes 0, and the side can then no longer be told from the
    // amount.
    struct Expected { double opening; double closing; QString dc; };
    QHash<QString, Expected> expected;
    QVector<qint64> ids;
    qint64 voucher = 1;
    for (const Source& a : sources) {
        // Turns size and side into the signed form that OpBal1 holds: 1500 with "D" stays 1500,
        // and 1000 with "C" becomes -1000.
        const double opening = QLatin1String(a.dc) == QLatin1String("D") ? a.opBal : -a.opBal;
        // A cached balance left stale by an older file: the export brings it up to the lines.
        const qint64 id = add(a.name, {{"AccountsGroupName", a.group}, {"OpBal", a.opBal}, {"DC", a.dc},
                                       {"OpBal1", opening}, {"Amount1", 12345}});
        // The account without main-book movement gets no line here, so its closing must come from
        // the opening alone. The line added below goes to the second book and would put the
        // closing out by 99 if it were counted.
        if (a.lines != 0)
            ledgerLine(voucher++, id, a.name, "2024-05-01", a.lines);
        ledgerLine(voucher++, id, a.name, "2024-05-02", 99, 1);  // a second-book line, not in the closing balance
        expected.insert(a.name, {opening, opening + a.lines, a.dc});
        // Prepending makes the selected list the reverse of the order in which the accounts were
        // added. Exports with and without a selection can then differ in row order, which is why
        // the checks below look an account up by the name in its row.
        ids.prepend(id);
    }

    struct Export { SheetBalance balance; bool selected; QString file; };
    QVector<Export> exports;
    QStringList files;
    // Three balance options, each with and without a selection, give six workbooks. The file list
    // and the export list are filled in the same step, so index i means the same workbook in both
    // when the reader's answer is gone through.
    for (const SheetBalance balance : {SheetBalance::Opening, SheetBalance::Closing, SheetBalance::None})
        for (const bool selected : {false, true}) {
            const QString path = file(QStringLiteral("x%1%2.xlsx").arg(int(balance)).arg(selected));
            EXPECT_EQ(exportAccountSheet(path, selected ? std::optional(ids) : std::nullopt, balance), 4);
            exports.append({balance, selected, path});
            files << path;
        }

    // Read back by an independent reader: the size in column 3, a side in column 4.
    const QJsonArray books = openpyxlRowsOf(files);
    ASSERT_EQ(books.size(), exports.size());
    for (int i = 0; i < exports.size(); ++i) {
        const Export& x = exports.at(i);
        const QJsonArray rows = books.at(i).toArray();
        ASSERT_EQ(rows.size(), 5);
        for (int r = 1; r < rows.size(); ++r) {
            const QString name = rows[r][0][1].toString();
            SCOPED_TRACE(QStringLiteral("export %1, %2").arg(i).arg(name).toStdString());
            ASSERT_TRUE(expected.contains(name));
            const Expected& e = expected.value(name);
            const QString side = rows[r][3][1].toString();
            // Opening and zero exports write the stored letter and closing exports write "Dr." or
            // "Cr.", so both forms are accepted here. The next check is still needed: without it a
            // blank or unknown side would pass as credit, because debit would simply be false.
            const bool debit = side == "D" || side == "Dr.";
            EXPECT_TRUE(debit || side == "C" || side == "Cr.") << side.toStdString();
            switch (x.balance) {
            case SheetBalance::Opening:
                EXPECT_DOUBLE_EQ(rows[r][2][1].toDouble(), qAbs(e.opening));
                EXPECT_EQ(debit, e.dc == "D");
                break;
            case SheetBalance::Closing:
                EXPECT_EQ(rows[r][2][0].toString(), "n");
                EXPECT_DOUBLE_EQ(rows[r][2][1].toDouble(), qAbs(e.closing));
                // An account that closes at nothing counts as credit, since 0 is not above zero.
                // "Settled" opened at 200 on side "D" and closes at 200 - 200 = 0, so a credit
                // side is expected here.
                EXPECT_EQ(debit, e.closing > 0);
                break;
            case SheetBalance::None:
                EXPECT_EQ(rows[r][2][0].toString(), "n");
                EXPECT_EQ(rows[r][2][1].toDouble(), 0.0);
                // The amount is 0 but the side is still that of the opening, so "Settled" shows
                // debit here although its closing export shows credit.
                EXPECT_EQ(debit, e.dc == "D");
                break;
            }
        }
    }

    // Imported into a company that holds the same groups and no account.
    for (const Export& x : exports) {
        SCOPED_TRACE(x.file.toStdString());
        // Clears what the previous round imported, so that no name is already in the books and all
        // four accounts are created again. The groups stay, which is why no group is made and the
        // import needs no callback to ask about one.
        exec(db(), "DELETE FROM Ledger");
        exec(db(), "DELETE FROM Account");
        const AccountImportResult res = importAccountSheet(readFirstSheet(x.file), 0, false);
        EXPECT_EQ(res.created, 4);
        EXPECT_EQ(res.groupsCreated, 0);
        for (const Source& a : sources) {
            SCOPED_TRACE(a.name);
            const Expected& e = expected.value(a.name);
            // The expected figure depends on what was exported. For "Turned Credit" the three
            // options give 1500, -2500 and 0.
            const double balance = x.balance == SheetBalance::Opening   ? e.opening
                                   : x.balance == SheetBalance::Closing ? e.closing
                                                                        : 0.0;
            // After a closing import the side comes from the sign of the closing, with zero as
            // credit; otherwise it is the opening letter. "Settled" thus comes back as "C" from
            // the closing sheets and as "D" from the others.
            const QString side = x.balance == SheetBalance::Closing ? (e.closing > 0 ? "D" : "C") : e.dc;
            const QVariantMap got = account(a.name);
            EXPECT_DOUBLE_EQ(got.value("OpBal1").toDouble(), balance);
            EXPECT_DOUBLE_EQ(got.value("OpBal").toDouble(), qAbs(balance));
            EXPECT_EQ(got.value("DC").toString(), side);
            EXPECT_EQ(got.value("AccountsGroupName").toString(), a.group);
        }
    }
}

// What an account sheet carries back (an empty text column comes back as an empty text).
constexpr const char* kRoundTripColumns =
    "SELECT AccountName, AccountsGroupName, OpBal, DC, OpBal1, COALESCE(city,''), COALESCE(mobile,''), "
    "COALESCE(CreditLimit,0), PartyType, BillByBill, COALESCE(OT21,'') FROM Account ORDER BY AccountName";

// Exports two accounts, deletes them and one of their groups, and imports the file again. The key
// columns are not compared, as the import gives its accounts new keys; sorting the query by name
// keeps the comparison free of the row order too.
TEST_F(AccountSheetTest, ExportReimportedIntoAnEmptyCompanyGivesTheSameAccountsAndGroups) {
    add("Ravi", {{"OpBal", 1500.5}, {"DC", "D"}, {"OpBal1", 1500.5}, {"city", "Pune"}, {"mobile", "9123456780"},
                 {"CreditLimit", 25000}, {"PartyType", "Dealer"}, {"BillByBill", "1"}, {"OT21", "27AAAPL1234C1Z5"}});
    add("Sita's Stores", {{"OpBal", 2500}, {"DC", "C"}, {"OpBal1", -2500}, {"AccountsGroupName", "Staff Loans"},
                           {"PartyType", "N.A."}, {"BillByBill", "0"}});
    exportAccountSheet(file("r.xlsx"), std::nullopt, SheetBalance::Opening);
    const auto before = rows(db(), kRoundTripColumns);

    exec(db(), "DELETE FROM Account");
    // The account sheet carries a group's name but not the group above it. With the group gone,
    // the import has to ask where to make it; had it stayed, the callback would not be reached.
    exec(db(), "DELETE FROM AccountsGroup WHERE AccountsGroupName='Staff Loans'");
    const XlsxSheet sheet = readFirstSheet(file("r.xlsx"));
    EXPECT_EQ(sheet.usedRows(), 3);
    QStringList asked;
    // The callback receives the row as the spreadsheet numbers it, the header being row 1, so the
    // second account is row 3. The name it returns is the parent under which the missing group is
    // made.
    const AccountImportResult res =
        importAccountSheet(sheet, 0, false, [&](int row, const QString& group) -> std::optional<QString> {
            asked << QStringLiteral("%1 %2").arg(row).arg(group);
            return QStringLiteral("Loans & Advances (Asset)");
        });
    EXPECT_EQ(res.created, 2);
    EXPECT_EQ(res.groupsCreated, 1);
    EXPECT_EQ(asked, QStringList{"3 Staff Loans"}) << "asked once, for the row that first names it";
    const auto after = rows(db(), kRoundTripColumns);
    EXPECT_EQ(after, before);
    const auto group = firstRow(db(), "SELECT * FROM AccountsGroup WHERE AccountsGroupName='Staff Loans'");
    EXPECT_EQ(group.value("PrimaryGroup").toString(), "N");
    EXPECT_EQ(group.value("UnderGroupID").toInt(), 7) << "under the group the user picked";
    EXPECT_EQ(group.value("UnderGroup").toString(), "Loans & Advances (Asset)");
    EXPECT_EQ(group.value("OT1").toString(), "Annexure") << "as the group master writes it";
    EXPECT_EQ(account("Sita's Stores").value("UnderGroupID").toInt(), 7);
}

// Covers cells as another program writes them. A mobile number stored as a number comes back as
// plain digits, a date cell becomes the text "05-03-1980", and the text "1,50,000" with Indian
// grouping is read as 150000.
TEST_F(AccountSheetTest, OpenpyxlSheetImportsDatesTextNumbersAndEmptyCells) {
    QJsonArray rows{sheetRow({{1, "Account Name"}})};
    rows.append(sheetRow({{1, "Asha"}, {2, "staff loans"}, {3, "2500"}, {4, "C"}, {10, 9123456780.0},
                          {13, QJsonObject{{"date", "1980-03-05"}}}, {25, "1,50,000"}, {27, "30"}}));
    rows.append(sheetRow({{1, "Bhim"}, {2, "Staff Loans"}, {3, 2500}, {4, "D"}}));
    rows.append(sheetRow({{1, "Chand"}, {2, "STAFF LOANS"}, {3, 10}, {4, "Dr."}}));
    rows.append(sheetRow({}));  // an empty row inside the count
    openpyxlWrite(file("o.xlsx"), rows);
    const XlsxSheet sheet = readFirstSheet(file("o.xlsx"));
    // The second argument is how many data rows to take, with 0 for all of them; 5 is more than
    // the three rows here, so all three come in. The third says whether an account already in the
    // books is overwritten or skipped.
    const AccountImportResult res = importAccountSheet(sheet, 5, false, underCurrentAssets);
    EXPECT_EQ(res.created, 3);
    EXPECT_EQ(res.groupsCreated, 1) << "one group for three spellings of one name";

    const QVariantMap asha = account("Asha");
    EXPECT_EQ(asha.value("mobile").toString(), "9123456780");
    EXPECT_EQ(asha.value("Birthday").toString(), "05-03-1980");
    EXPECT_EQ(asha.value("Anniversary").toString(), "");
    EXPECT_DOUBLE_EQ(asha.value("OpBal1").toDouble(), -2500);
    EXPECT_DOUBLE_EQ(asha.value("CreditLimit").toDouble(), 150000);
    EXPECT_DOUBLE_EQ(asha.value("CreditDaysSale").toDouble(), 30);
    // The sheet leaves these columns empty, so the values checked here are the defaults the import
    // fills in for a new account.
    EXPECT_EQ(asha.value("PartyType").toString(), "N.A.");
    EXPECT_EQ(asha.value("BillByBill").toString(), "0");
    EXPECT_EQ(asha.value("Tag").toString(), "Y");
    EXPECT_EQ(asha.value("OT7").toString(), "N.A.");
    // The first row to name the new group settles its spelling. Bhim's row says "Staff Loans", yet
    // his account carries the stored "staff loans".
    EXPECT_EQ(asha.value("AccountsGroupName").toString(), "staff loans");
    EXPECT_EQ(account("Bhim").value("AccountsGroupName").toString(), "staff loans");
    EXPECT_DOUBLE_EQ(account("Bhim").value("OpBal1").toDouble(), 2500);
    EXPECT_EQ(account("Chand").value("DC").toString(), "D");
    EXPECT_DOUBLE_EQ(account("Chand").value("OpBal1").toDouble(), 10);
}

// Runs one workbook for each bad value, since the first bad cell refuses the whole sheet and a
// second one in the same file would not be reached.
TEST_F(AccountSheetTest, ABadRowIsNamedAndNothingIsImported) {
    struct Case { int col; QJsonValue value; const char* reason; };
    // Two message shapes: a value that can't be read names sheet, row and column, while a missing
    // group names only the row. "Sheet" is the title openpyxl gives the first sheet of a new
    // workbook.
    const QString cellAt = QStringLiteral("Sheet \"Sheet\", row 3, column %1: %2\nNothing was imported.");
    const QString rowAt = QStringLiteral("Row 3 of the sheet: %1\nNothing was imported.");
    // Text and number cells fail in different words: the text "NaN" is quoted as no amount, while
    // a cell holding a real not-a-number is reported without a value. "1,5" is refused although
    // commas are allowed, because its grouping is not that of an amount. 1e15 has to be printed in
    // full digits, not with an exponent.
    const Case cases[] = {
        {3, "1,5", "the opening balance \"1,5\" is not an amount."},
        {3, "12A", "the opening balance \"12A\" is not an amount."},
        {3, "NaN", "the opening balance \"NaN\" is not an amount."},
        {3, QJsonObject{{"float", "nan"}}, "the opening balance is not a number."},
        {3, QJsonObject{{"float", "inf"}}, "the opening balance is not a number."},
        {3, 1e15, "the opening balance 1000000000000000 is too large."},
        {3, 1400.005, "the opening balance 1400.005 has more than two decimals."},
        {3, "1,400.005", "the opening balance \"1,400.005\" has more than two decimals."},
        {25, "1.2.3", "the credit limit \"1.2.3\" is not an amount."},
        {26, QJsonObject{{"float", "-inf"}}, "the bill limit is not a number."},
        {27, "ten", "the credit days (sale) \"ten\" is not a number."},
        {28, QJsonObject{{"float", "nan"}}, "the credit days (purchase) is not a number."},
        {2, QJsonValue::Null, "the account \"Bad\" names no group."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The good row stands before the bad one and uses the same new group. If rows were kept as
        // they are read, "Good" and "New Group" would already be in the books when row 3 fails,
        // and the two counts at the end of the loop would show it.
        QJsonArray rows{sheetRow({{1, "Account Name"}}), sheetRow({{1, "Good"}, {2, "New Group"}, {3, 5}})};
        QJsonArray bad = sheetRow({{1, "Bad"}, {2, "New Group"}});
        // Replaces one cell of an otherwise complete row, so the reason reported can only come
        // from that cell. For column 2 the null takes away the group name.
        bad[c.col - 1] = c.value;
        rows.append(bad);
        openpyxlWrite(file("b.xlsx"), rows);
        // The failure line is reached only if the import does not throw. An exception of another
        // type is not caught here and fails the test as well.
        try {
            importAccountSheet(readFirstSheet(file("b.xlsx")), 0, false, underCurrentAssets);
            ADD_FAILURE() << "imported";
        } catch (const SheetRowError& e) {
            EXPECT_EQ(e.row(), 3);
            // Column 2 is the one case with the row message; the others turn the column number
            // into its letter, so 3 gives "C" and 25 gives "Y".
            EXPECT_EQ(e.message(), c.col == 2 ? rowAt.arg(c.reason) : cellAt.arg(xlsxColumnName(c.col), c.reason));
        }
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 0);
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupName='New Group'").toInt(), 0);
    }
}

// An opening given as a size below zero beside its side ("-300" and "D") is refused naming its row
// and cell, as every road refuses a negative opening; nothing is imported. So is a bill of the
// opening bills below zero.
TEST_F(AccountSheetTest, ANegativeOpeningIsRefusedNamingItsRow) {
    openpyxlWrite(file("n.xlsx"), QJsonArray{sheetRow({{1, "Account Name"}}),
                                             sheetRow({{1, "Good"}, {2, "Sundry Debtors"}, {3, 5}, {4, "D"}}),
                                             sheetRow({{1, "Ravi"}, {2, "Sundry Debtors"}, {3, -300}, {4, "D"}})});
    try {
        importAccountSheet(readFirstSheet(file("n.xlsx")), 0, false);
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        EXPECT_EQ(e.message(), "Sheet \"Sheet\", row 3, column C: Opening Balance of Ravi can't be negative (-300.00 D).\n"
                               "Nothing was imported.");
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 0);

    // The sheet of bills has no header row, so the negative bill is on row 2. The bill of 200 on
    // row 1 is valid and must be dropped together with it.
    add("Ravi", {{"OpBal", 1000}, {"DC", "D"}, {"OpBal1", 1000}});
    openpyxlWrite(file("r.xlsx"), QJsonArray{QJsonArray{"Ravi", "Sale", "New Ref", "B-1", QJsonValue::Null, QJsonValue::Null, 200, "D"},
                                             QJsonArray{"Ravi", "Sale", "New Ref", "B-2", QJsonValue::Null, QJsonValue::Null, -300, "Dr."}});
    try {
        importOpeningRefSheet(readFirstSheet(file("r.xlsx")));
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        EXPECT_EQ(e.message(), "Sheet \"Sheet\", row 2, column G: Opening Balance of Ravi can't be negative (a bill of "
                               "-300.00 Dr.).\nNothing was imported.");
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref").toInt(), 0);
    // SQLite joins the stored real number into the text as "1000.0". A result of "D 1200.0" would
    // mean that the first bill had been added before the second was refused.
    EXPECT_EQ(scalar(db(), "SELECT DC || ' ' || OpBal FROM Account WHERE AccountName = 'Ravi'").toString(), "D 1000.0");
}

// A sheet overwriting the account of the results brought forward may not move it into a group of
// the profit and loss account, as the account save may not: refused naming the row.
TEST_F(AccountSheetTest, AnOverwriteKeepsTheResultsBroughtForwardOnTheBalanceSheet) {
    // The account has to be in the books first, otherwise the sheet's row would create an account
    // and not overwrite one. The import below passes true for the same reason: with false the row
    // would only be listed as skipped.
    ASSERT_EQ(addResultAccount(db()), ResultAccountState::Added);
    openpyxlWrite(file("p.xlsx"), QJsonArray{sheetRow({{1, "Account Name"}}),
                                             sheetRow({{1, kResultAccountName}, {2, "Indirect Expenses"}})});
    try {
        importAccountSheet(readFirstSheet(file("p.xlsx")), 0, true);
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        EXPECT_EQ(e.row(), 2);
        EXPECT_TRUE(e.message().contains("holds the results brought forward")) << e.message().toStdString();
    }
    EXPECT_EQ(scalar(db(), "SELECT AccountsGroupID FROM Account WHERE AccountID = ?", {kResultAccountId}).toInt(), 1);
}

// A group the books do not have is never made without a word, nor under nothing: refused naming
// the row unless the user names an existing group to make it under.
TEST_F(AccountSheetTest, AnUnknownGroupIsRefusedUnlessTheUserPicksItsParent) {
    QJsonArray rows{sheetRow({{1, "Account Name"}}), sheetRow({{1, "Asha"}, {2, "Sundry Debtors"}}),
                    sheetRow({{1, "Bala"}, {2, "Staf Loans"}})};
    openpyxlWrite(file("g.xlsx"), rows);
    const XlsxSheet sheet = readFirstSheet(file("g.xlsx"));
    const QString notInBooks = QStringLiteral("Row 3 of the sheet: the group \"Staf Loans\" of the account \"Bala\" is "
                                              "not in the books.\nNothing was imported.");
    // Three ways to give no usable parent: no callback at all, a callback that returns nothing,
    // and one that names a group the books lack. The first two lead to the same message; the third
    // names the parent that was not found.
    struct Case { NewGroupQuestion ask; QString message; };
    const Case cases[] = {
        {{}, notInBooks},
        {[](int, const QString&) { return std::optional<QString>(); }, notInBooks},
        {[](int, const QString&) { return std::optional<QString>(QStringLiteral("Nowhere")); },
         "Row 3 of the sheet: the group \"Nowhere\" chosen to hold the new group \"Staf Loans\" is not in the "
         "books.\nNothing was imported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            importAccountSheet(sheet, 0, false, c.ask);
            ADD_FAILURE() << "imported";
        } catch (const SheetRowError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 0);
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupName='Staf Loans'").toInt(), 0);
    }

    // Made under the group picked, with its account filed beneath it as the account window files it.
    importAccountSheet(sheet, 0, false, underCurrentAssets);
    // The same sheet now goes in after three refusals, which also shows that they left nothing
    // behind to collide with. Group 6 is Current Assets, and the account repeats that number and
    // name in its own group columns.
    const auto group = firstRow(db(), "SELECT * FROM AccountsGroup WHERE AccountsGroupName='Staf Loans'");
    EXPECT_EQ(group.value("UnderGroupID").toInt(), 6);
    EXPECT_EQ(group.value("UnderGroup").toString(), "Current Assets");
    const QVariantMap bala = account("Bala");
    EXPECT_EQ(bala.value("AccountsGroupID"), group.value("AccountsGroupID"));
    EXPECT_EQ(bala.value("UnderGroupID").toInt(), 6);
    EXPECT_EQ(bala.value("UnderGroupName").toString(), "Current Assets");
}

// A group the sheet names that the books lack is made as the group master makes one: a user who
// may change accounts but not Add them makes none, refused before its question, nothing imported.
TEST_F(AccountSheetTest, AGroupToMakeAsksTheRightToAddAccounts) {
    // Both accounts exist and the import overwrites, so no account has to be added. The only thing
    // that calls for the right to add is the missing group, and the refusal can have no other
    // cause.
    add("Asha", {});
    add("Bala", {});
    QJsonArray rows{sheetRow({{1, "Account Name"}}), sheetRow({{1, "Asha"}, {2, "Sundry Debtors"}}),
                    sheetRow({{1, "Bala"}, {2, "Staf Loans"}})};
    openpyxlWrite(file("g.xlsx"), rows);
    const XlsxSheet sheet = readFirstSheet(file("g.xlsx"));
    const QString before = account("Bala").value("AccountsGroupName").toString();
    LoginWithout({{RightsArea::Accounts, Right::Add}});
    QStringList asked;
    try {
        // The callback has a valid answer ready and records being called. The empty list
        // afterwards shows that the right is checked before the user is asked, not after the
        // answer.
        importAccountSheet(sheet, 0, true, [&](int, const QString& group) {
            asked << group;
            return std::optional<QString>(QStringLiteral("Current Assets"));
        });
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        EXPECT_EQ(e.message(), "Row 3 of the sheet: the group \"Staf Loans\" of the account \"Bala\" would be made. " +
                                   noRightText(RightsArea::Accounts, Right::Add) + "\nNothing was imported.");
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupName='Staf Loans'").toInt(), 0);
    EXPECT_EQ(account("Bala").value("AccountsGroupName").toString(), before);
}

// Column 4 as people write it (the sheet's own header asks for "Dr."/"Cr."): every common
// spelling of a side, in any letter case, and an empty cell as credit; DC stored as one letter.
TEST_F(AccountSheetTest, SideLettersReadInEveryCommonSpelling) {
    struct Case { QJsonValue side; bool debit; };
    const Case cases[] = {{"D", true},      {"d", true},     {"Dr", true},     {"Dr.", true},       {"dR.", true},
                          {"Debit", true},  {"DEBIT", true}, {" Dr. ", true},  {"C", false},        {"c", false},
                          {"Cr", false},    {"Cr.", false},  {"CR.", false},   {"Credit", false},   {"credit", false},
                          {"", false},      {QJsonValue::Null, false}};
    QJsonArray rows{sheetRow({{1, "Account Name"}})};
    // Each spelling gets an account numbered by its place in the list, so the loop after the
    // import can find the result for the same entry again.
    for (int i = 0; i < int(std::size(cases)); ++i)
        rows.append(
            sheetRow({{1, QStringLiteral("Party %1").arg(i)}, {2, "Sundry Debtors"}, {3, 1200}, {4, cases[i].side}}));
    openpyxlWrite(file("s.xlsx"), rows);
    const AccountImportResult res = importAccountSheet(readFirstSheet(file("s.xlsx")), 0, false);
    EXPECT_EQ(res.created, int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].side.toString().toStdString());
        const QVariantMap a = account(QStringLiteral("Party %1").arg(i));
        EXPECT_EQ(a.value("DC").toString(), cases[i].debit ? "D" : "C");
        EXPECT_DOUBLE_EQ(a.value("OpBal").toDouble(), 1200);
        // The sign of OpBal1 must agree with the letter: 1200 for a debit spelling and -1200 for a
        // credit one, the empty cell included.
        EXPECT_DOUBLE_EQ(a.value("OpBal1").toDouble(), cases[i].debit ? 1200 : -1200);
    }
}

// A side that is neither refuses the whole sheet, naming its row and column.
TEST_F(AccountSheetTest, AnUnknownSideRefusesTheWholeSheet) {
    // Near misses of the accepted spellings, such as "Cr.." with a second stop, and a number in
    // place of text. They need a workbook each, because one unknown side refuses its whole sheet.
    const QJsonValue sides[] = {"X", "Dx", "Debt", "Dr/Cr", "Cr..", 1};
    QVector<std::pair<QString, QJsonArray>> books;
    for (int i = 0; i < int(std::size(sides)); ++i)
        books.append({file(QStringLiteral("u%1.xlsx").arg(i)),
                      QJsonArray{sheetRow({{1, "Account Name"}}),
                                 sheetRow({{1, "Good"}, {2, "Sundry Debtors"}, {3, 5}, {4, "Dr."}}),
                                 sheetRow({{1, "Bad"}, {2, "Sundry Debtors"}, {3, 1200}, {4, sides[i]}})}});
    openpyxlWriteAll(books);
    for (int i = 0; i < int(std::size(sides)); ++i) {
        // QJsonValue::toString gives an empty text for a number, so the number 1 has to be turned
        // into "1" by hand to match the message.
        const QString text = sides[i].isDouble() ? QString::number(sides[i].toInt()) : sides[i].toString();
        SCOPED_TRACE(text.toStdString());
        try {
            importAccountSheet(readFirstSheet(books[i].first), 0, false);
            ADD_FAILURE() << "imported";
        } catch (const SheetRowError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Sheet \"Sheet\", row 3, column D: the side \"%1\" is neither debit "
                                                  "(D, Dr., Debit) nor credit (C, Cr., Credit).\nNothing was imported.")
                                       .arg(text));
        }
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 0);
    }
}

// An account imported into a group takes the four group columns the account window gives an
// account of that group (a debtor stands under Sundry Debtors itself, not its parent).
TEST_F(AccountSheetTest, AnImportedAccountTakesTheGroupColumnsOfTheAccountWindow) {
    const char* groups[] = {"Sundry Debtors", "Sundry Creditors", "CUSTOMERS", "Cash-in-hand", "Capital Account",
                            "Stock-in-hand"};
    QJsonArray rows{sheetRow({{1, "Account Name"}})};
    for (int i = 0; i < int(std::size(groups)); ++i) {
        // Makes one account as the account window does and puts its twin on the sheet in the same
        // group. The shared number pairs the two in the comparison below.
        newAccount(QStringLiteral("Window %1").arg(i), QString::fromLatin1(groups[i]));
        rows.append(sheetRow({{1, QStringLiteral("Sheet %1").arg(i)}, {2, groups[i]}}));
    }
    openpyxlWrite(file("w.xlsx"), rows);
    importAccountSheet(readFirstSheet(file("w.xlsx")), 0, false);
    const char* columns = "SELECT AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName FROM Account "
                          "WHERE AccountName=?";
    for (int i = 0; i < int(std::size(groups)); ++i) {
        SCOPED_TRACE(groups[i]);
        const QVariantMap window = firstRow(db(), columns, {QStringLiteral("Window %1").arg(i)});
        const QVariantMap sheet = firstRow(db(), columns, {QStringLiteral("Sheet %1").arg(i)});
        ASSERT_FALSE(sheet.isEmpty());
        for (const char* c : {"AccountsGroupID", "AccountsGroupName", "UnderGroupID", "UnderGroupName"})
            EXPECT_EQ(sheet.value(c).toString(), window.value(c).toString()) << c;
    }
    // The loop shows only that both roads agree and would pass if both were wrong alike. These
    // literals fix the right answer for one group: a debtor's account has 16 and "Sundry Debtors"
    // in the columns for the group above.
    const QVariantMap debtor = account("Sheet 0");
    EXPECT_EQ(debtor.value("UnderGroupID").toInt(), 16);
    EXPECT_EQ(debtor.value("UnderGroupName").toString(), "Sundry Debtors");
}

// The typed number counts the rows that hold data (not the header): empty rows between them are
// passed by, a row without a name and a name already in the books are listed with the reason,
// the opening that was not taken included.
TEST_F(AccountSheetTest, RowsWithDataAreCountedAndEachSkippedRowIsListed) {
    add("Ravi", {{"OpBal", 100}, {"DC", "D"}, {"OpBal1", 100}});
    QJsonArray rows{sheetRow({{1, "Account Name"}, {2, "Group Name"}})};
    // With the header as row 1 the parties fill rows 2 to 18, the empty row is 19, the row without
    // a name is 20 and "ravi" is 21. Rows holding data are therefore 17 + 1 + 1 = 19, the count
    // expected below.
    for (int i = 1; i <= 17; ++i)
        rows.append(sheetRow({{1, QStringLiteral("Party %1").arg(i)}, {2, "Sundry Debtors"}, {3, i}, {4, "D"}}));
    rows.append(sheetRow({}));
    rows.append(sheetRow({{2, "Sundry Debtors"}, {3, 5}}));
    rows.append(sheetRow({{1, "ravi"}, {2, "Sundry Debtors"}, {3, 250}, {4, "D"}}));
    openpyxlWrite(file("c.xlsx"), rows);
    const XlsxSheet sheet = readFirstSheet(file("c.xlsx"));
    EXPECT_EQ(accountSheetRecords(sheet), 19);

    // Seventeen data rows end with "Party 17", so the import stops before the nameless row and
    // "ravi", and nothing is listed as skipped. The books then hold 18 accounts, the 17 new ones
    // and Ravi.
    AccountImportResult res = importAccountSheet(sheet, 17, false);
    EXPECT_EQ(res.created, 17);
    EXPECT_TRUE(res.skipped.isEmpty());
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 18);
    EXPECT_DOUBLE_EQ(account("Party 17").value("OpBal1").toDouble(), 17);

    // Without this delete the second import would find the 17 parties in the books and skip them
    // too. The empty row 19 is not listed, but it still counts in the row numbers of the messages.
    exec(db(), "DELETE FROM Account WHERE AccountName LIKE 'Party %'");
    res = importAccountSheet(sheet, 0, false);
    EXPECT_EQ(res.imported(), 17);
    EXPECT_EQ(res.skipped, (QStringList{"Row 20: no account name.",
                                        "Row 21: \"ravi\" is already in the books; not imported. Its opening balance "
                                        "on the sheet (250.00 D) was not taken."}));
}

// Runs the same sheet twice, first skipping known names and then overwriting them. Names match in
// any letter case, and a name that occurs twice on the sheet meets the account its own first row
// has just made.
TEST_F(AccountSheetTest, ExistingNamesAreSkippedOrOverwritten) {
    add("Ravi", {{"city", "Pune"}});
    QJsonArray rows{sheetRow({{1, "Account Name"}}), sheetRow({{1, "RAVI"}, {2, "Sundry Debtors"}, {7, "Goa"}}),
                    sheetRow({{1, "O'Brien"}, {2, "Sundry Debtors"}}), sheetRow({{1, "O'Brien"}, {2, "Sundry Debtors"}})};
    openpyxlWrite(file("e.xlsx"), rows);
    const XlsxSheet sheet = readFirstSheet(file("e.xlsx"));
    AccountImportResult res = importAccountSheet(sheet, 0, false);
    EXPECT_EQ(res.created, 1);
    // Row 3 creates "O'Brien", so row 4 is the one skipped. These rows give no opening balance, so
    // their messages lack the sentence about an opening that was not taken.
    EXPECT_EQ(res.skipped, (QStringList{"Row 2: \"RAVI\" is already in the books; not imported.",
                                        "Row 4: \"O'Brien\" is already in the books; not imported."}));
    EXPECT_EQ(account("Ravi").value("city").toString(), "Pune");

    res = importAccountSheet(sheet, 0, true);
    EXPECT_EQ(res.created, 0);
    // Three rows are counted as updated although there are only two accounts: "RAVI" once and
    // "O'Brien" twice.
    EXPECT_EQ(res.updated, 3);
    EXPECT_EQ(account("Ravi").value("city").toString(), "Goa");
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account").toInt(), 2);
}

// An overwrite that moves an account with posted lines to another group moves its lines and its
// references with it, as the account save does: the grouped trial balance keeps the account, under
// its new group, and its sides still meet.
TEST_F(AccountSheetTest, AnOverwriteMovingAnAccountMovesItsLinesAndReferences) {
    // The voucher debits the rent account and credits the till with 45000 paise, which is 450.00.
    // This gives the account ledger lines that carry a copy of its group and that an overwrite
    // must bring along.
    const qint64 rent = newAccount("Office Rent", "Indirect Expenses");
    const qint64 cash = newAccount("Till", "Cash-in-hand");
    VoucherHead h;
    h.transactionType = QStringLiteral("Payment");
    h.vchNo = 1;
    h.entryDate = QDate(2024, 5, 10);
    const qint64 voucherId =
        VoucherPosting::save(h, {VoucherLine{rent, "Office Rent", true, Amount::fromPaise(45000)},
                                 VoucherLine{cash, "Till", false, Amount::fromPaise(45000)}});
    // Written straight into the table with the old group, 25 under 9, and tied to the voucher just
    // saved. After the import these copied columns must show the new group, or the reference would
    // still stand under Indirect Expenses.
    insertRow(db(), "Ref",
              {{"RefID", 1}, {"VoucherID", voucherId}, {"AccountID", rent}, {"AccountName", "Office Rent"},
               {"Method", "New Ref"}, {"DC", "D"}, {"RefAmount", 450}, {"AccountsGroupID", 25},
               {"AccountsGroupName", "Indirect Expenses"}, {"UnderGroupID", 9}, {"UnderGroupName", "Profit & Loss"}});

    openpyxlWrite(file("m.xlsx"), {sheetRow({{1, "Account Name"}}), sheetRow({{1, "Office Rent"}, {2, "Direct Expenses"}})});
    const AccountImportResult res = importAccountSheet(readFirstSheet(file("m.xlsx")), 0, true);
    ASSERT_EQ(res.updated, 1);

    const QVariantMap moved = account("Office Rent");
    EXPECT_EQ(moved.value("AccountsGroupID").toInt(), 24);
    for (const char* table : {"Ledger", "Ref"}) {
        SCOPED_TRACE(table);
        const QVector<QVariantMap> copies =
            rows(db(), QStringLiteral("SELECT * FROM %1 WHERE AccountID = ?").arg(table), {rent});
        // Needed because the loop below would pass without checking anything if the table held no
        // row for the account.
        ASSERT_FALSE(copies.isEmpty());
        for (const QVariantMap& c : copies)
            for (const char* col : {"AccountName", "AccountsGroupID", "AccountsGroupName", "UnderGroupID", "UnderGroupName"})
                EXPECT_EQ(c.value(col).toString(), moved.value(col).toString()) << col;
    }

    // The period covers the voucher's date of 10 May 2024, so the 450.00 has to appear in this
    // trial balance.
    const TrialView grouped = LoadClosingTrialGroup(QDate(2024, 4, 1), QDate(2025, 3, 31));
    int found = 0;
    for (const TrialRow& r : grouped.rows)
        if (r.kind == "Account" && r.head == "Office Rent") {
            ++found;
            EXPECT_EQ(r.groupName, "Direct Expenses");
            ASSERT_TRUE(r.debit.has_value());
            EXPECT_EQ(r.debit->format00(), "450.00");
        }
    // Exactly one row: none would mean the account had dropped out of the grouped view, and two
    // that it stood under both the old group and the new.
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(grouped.difference.isEmpty()) << grouped.difference.toStdString();
    EXPECT_EQ(grouped.totalDr(), grouped.totalCr());
}

// Generates the 5000 rows inside the script, as they would be too much to pass as an argument. The
// sheet has only four columns, so this also shows that an import does not need the full width of
// 48.
TEST_F(AccountSheetTest, ThousandsOfRowsReadAndImport) {
    const QString prog = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws.append(['Account Name', 'Group Name', 'Op Bal', 'D/C (Dr./Cr.)'])\n"
        "for i in range(1, 5001): ws.append(['Party %d' % i, 'Sundry Debtors', i, 'D'])\n"
        "wb.save(sys.argv[1])\n");
    sheetPython(prog, {file("big.xlsx")});
    const XlsxSheet sheet = readFirstSheet(file("big.xlsx"));
    EXPECT_EQ(sheet.usedRows(), 5001);
    EXPECT_EQ(accountSheetRecords(sheet), 5000);
    const AccountImportResult res = importAccountSheet(sheet, 0, false);
    EXPECT_EQ(res.created, 5000);
    // Party i opens with i on the debit side, so the sum is 1 + 2 + ... + 5000 = 5000 * 5001 / 2 =
    // 12,502,500. A row lost, read twice or given the wrong sign would change it.
    EXPECT_DOUBLE_EQ(scalar(db(), "SELECT SUM(OpBal1) FROM Account").toDouble(), 5000.0 * 5001 / 2);
}

// The sheet's new accounts take keys never given before, one after another in the sheet's order,
// above a key an account delete freed; the mark stands at the last, so that a key of the sheet
// freed later (an outside tool's delete) never names another account, nor does a name the sheet
// passes by take one.
TEST_F(AccountSheetTest, TheSheetsAccountsTakeKeysNeverGivenBefore) {
    add("Ravi");
    add("Sita");
    markIssuedKey(db(), "Account", 40);  // as the delete of account 40 leaves it
    openpyxlWriteAll({{file("k1.xlsx"), QJsonArray{sheetRow({{1, "Account Name"}}), sheetRow({{1, "Asha"}, {2, "Sundry Debtors"}}),
                                                   sheetRow({{1, "ravi"}, {2, "Sundry Debtors"}}),
                                                   sheetRow({{1, "Bala"}, {2, "Staff Loans"}}),
                                                   sheetRow({{1, "Chand"}, {2, "Sundry Debtors"}})}},
                      {file("k2.xlsx"), QJsonArray{sheetRow({{1, "Account Name"}}), sheetRow({{1, "Dev"}, {2, "Sundry Debtors"}})}}});
    const AccountImportResult res = importAccountSheet(readFirstSheet(file("k1.xlsx")), 0, false, underCurrentAssets);
    EXPECT_EQ(res.created, 3);
    EXPECT_EQ(res.groupsCreated, 1);
    // The mark stood at 40, so the first new account takes 41. "ravi" lies between Asha and Bala
    // on the sheet but is skipped, and no number is lost to it: the keys run 41, 42, 43.
    EXPECT_EQ(account("Asha").value("AccountID").toLongLong(), 41);
    EXPECT_EQ(account("Bala").value("AccountID").toLongLong(), 42);
    EXPECT_EQ(account("Chand").value("AccountID").toLongLong(), 43);
    EXPECT_EQ(issuedKeyMark(db(), "Account"), 43);

    // Removes 42 and 43 by plain SQL, which leaves the mark at 43. Dev must therefore get 44;
    // numbering from the highest key still in the table would hand out 42 again.
    exec(db(), "DELETE FROM Account WHERE AccountID > 41");
    importAccountSheet(readFirstSheet(file("k2.xlsx")), 0, false);
    EXPECT_EQ(account("Dev").value("AccountID").toLongLong(), 44);
    EXPECT_EQ(issuedKeyMark(db(), "Account"), 44);
    AccountRecord next;
    next.name = "Esha";
    next.groupName = "Sundry Debtors";
    EXPECT_EQ(saveAccount(next, {}, {}).id, 45) << "the account window's save goes on after it";
}

// Bills change the opening by their signed amounts. Ravi goes from 1000 D by 500 D and 200 Cr. to
// 1000 + 500 - 200 = 1300 D; Credit Co goes from -1000 by 300 Dr. to -700, which is stored as 700
// with side C.
TEST_F(AccountSheetTest, OpeningReferencesMoveTheSignedBalance) {
    const qint64 id = add("Ravi", {{"OpBal", 1000}, {"DC", "D"}, {"OpBal1", 1000}});
    add("Credit Co", {{"OpBal", 1000}, {"DC", "C"}, {"OpBal1", -1000}});
    // A reference of another account already holds number 7, so the new bills must start at 8 and
    // not at 1. Its OT2 of 'Sale' keeps it out of the query for opening bills below.
    exec(db(), "INSERT INTO Ref (RefID, AccountID, OT2) VALUES (7, 99, 'Sale')");
    // This sheet has eight columns and no special header: the heading is read like any row and
    // counts as a name not found. Dates may be date cells or day-first text, and the side any
    // accepted spelling. Reading ends at the empty row, so the 999 of bill B-9 must not reach
    // Ravi's balance.
    QJsonArray rows{
        QJsonArray{"Account Name", "Type", "Method", "Bill", "Date", "Due", "Amount", "Side"},
        QJsonArray{"ravi", "Sale", "New Ref", "B-1", QJsonObject{{"date", "2024-04-01"}}, "30-04-2024", 500, "D"},
        QJsonArray{"Ravi", "Sale", "New Ref", "B-2", QJsonObject{{"date", "2024-04-02"}}, QJsonValue::Null, "200", "Cr."},
        QJsonArray{"Credit Co", "Sale", "New Ref", "B-3", QJsonValue::Null, QJsonValue::Null, 300, "Dr."},
        QJsonArray{"Nobody", "Sale", "New Ref", "B-4", QJsonValue::Null, QJsonValue::Null, 300, "D"},
        QJsonArray{},
        QJsonArray{"Ravi", "Sale", "New Ref", "B-9", QJsonValue::Null, QJsonValue::Null, 999, "D"},
    };
    openpyxlWrite(file("r.xlsx"), rows);
    const RefImportResult res = importOpeningRefSheet(readFirstSheet(file("r.xlsx")));
    EXPECT_EQ(res.created, 3);
    EXPECT_EQ(res.unmatched, 2);  // the heading and "Nobody"; nothing after the empty row

    // The full name is needed because the local variable rows hides the query function of the same
    // name.
    const auto refs = ::hv::rows(db(), "SELECT * FROM Ref WHERE OT2='Account' ORDER BY RefID");
    ASSERT_EQ(refs.size(), 3);
    EXPECT_EQ(refs[0].value("RefID").toInt(), 8) << "numbers unique over the whole table";
    EXPECT_EQ(refs[1].value("RefID").toInt(), 9);
    EXPECT_EQ(refs[0].value("AccountName").toString(), "Ravi");
    EXPECT_EQ(refs[0].value("EntryDate").toString(), "2024-04-01");
    EXPECT_EQ(refs[0].value("DueDate").toString(), "2024-04-30");
    EXPECT_DOUBLE_EQ(refs[1].value("RefAmount").toDouble(), 200);
    EXPECT_EQ(refs[1].value("VoucherID").toInt(), 0);
    EXPECT_EQ(refs[1].value("DC").toString(), "C") << "a bill's side is kept as one letter";
    EXPECT_EQ(refs[2].value("DC").toString(), "D");

    const QVariantMap ravi = firstRow(db(), "SELECT * FROM Account WHERE AccountID=?", {id});
    EXPECT_DOUBLE_EQ(ravi.value("OpBal").toDouble(), 1300);
    EXPECT_EQ(ravi.value("DC").toString(), "D");
    EXPECT_DOUBLE_EQ(ravi.value("OpBal1").toDouble(), 1300);
    EXPECT_DOUBLE_EQ(ravi.value("Amount1").toDouble(), 1300);
    const QVariantMap credit = account("Credit Co");
    EXPECT_DOUBLE_EQ(credit.value("OpBal").toDouble(), 700);
    EXPECT_EQ(credit.value("DC").toString(), "C");
    EXPECT_DOUBLE_EQ(credit.value("OpBal1").toDouble(), -700);
}

// The first bill is good and the second has a day that February lacks. The opening must stay at
// 1000; 1005 would mean that the first bill was kept. reason() gives the bare cause, without the
// place that message() puts before it.
TEST_F(AccountSheetTest, AReferenceRowWithABadDateImportsNothing) {
    add("Ravi", {{"OpBal", 1000}, {"DC", "D"}, {"OpBal1", 1000}});
    openpyxlWrite(file("d.xlsx"), QJsonArray{QJsonArray{"Ravi", "Sale", "New Ref", "B-1", QJsonValue::Null, QJsonValue::Null, 5, "D"},
                                             QJsonArray{"Ravi", "Sale", "New Ref", "B-2", "31-02-2024", QJsonValue::Null, 5, "D"}});
    try {
        importOpeningRefSheet(readFirstSheet(file("d.xlsx")));
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        EXPECT_EQ(e.row(), 2);
        EXPECT_EQ(e.reason(), "the entry date \"31-02-2024\" is not a date.");
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref").toInt(), 0);
    EXPECT_DOUBLE_EQ(account("Ravi").value("OpBal").toDouble(), 1000);
}

// Bills that are each within the bound may not add up past it: the sum is checked before anything
// is kept, and the cell that would carry it past is named.
TEST_F(AccountSheetTest, ReferencesSummingPastTheBoundImportNothing) {
    add("Ravi", {{"OpBal", 0}, {"DC", "D"}, {"OpBal1", 0}});
    QJsonArray rows;
    for (int i = 1; i <= 3; ++i)
        rows.append(QJsonArray{"Ravi", "Sale", "New Ref", QStringLiteral("B-%1").arg(i), QJsonValue::Null,
                               QJsonValue::Null, 999999999.99, "D"});
    openpyxlWrite(file("o.xlsx"), rows);
    try {
        importOpeningRefSheet(readFirstSheet(file("o.xlsx")));
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        // One bill of 999999999.99 is accepted and the second brings the sum to 1999999999.98, so
        // row 2 is named and the third bill is not reached. Column 7 is G, the amount.
        EXPECT_EQ(e.row(), 2);
        EXPECT_EQ(e.column(), 7);
        EXPECT_TRUE(e.message().startsWith("Sheet \"Sheet\", row 2, column G: the opening balance of \"Ravi\" would "
                                           "come to 1999999999.98"))
            << e.message().toStdString();
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref").toInt(), 0);
    EXPECT_DOUBLE_EQ(account("Ravi").value("OpBal").toDouble(), 0);
}

// A number cell that holds no number names its sheet, row and column.
// A bill's side that is no side letter refuses the sheet, as the account sheet's does.
TEST_F(AccountSheetTest, AReferenceSideThatIsNoSideLetterImportsNothing) {
    add("Ravi", {{"OpBal", 1000}, {"DC", "D"}, {"OpBal1", 1000}});
    // The first row spells its side "Debit", which is accepted, so the refusal must point to row
    // 2. Column 8 holds the side.
    openpyxlWrite(file("s.xlsx"), QJsonArray{QJsonArray{"Ravi", "Sale", "New Ref", "B-1", QJsonValue::Null, QJsonValue::Null, 5, "Debit"},
                                             QJsonArray{"Ravi", "Sale", "New Ref", "B-2", QJsonValue::Null, QJsonValue::Null, 5, "Dx"}});
    try {
        importOpeningRefSheet(readFirstSheet(file("s.xlsx")));
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        EXPECT_EQ(e.row(), 2);
        EXPECT_EQ(e.column(), 8);
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref").toInt(), 0);
    EXPECT_DOUBLE_EQ(account("Ravi").value("OpBal").toDouble(), 1000);
}

// The amount is a numeric cell whose value is not a number, so it can't be turned away as
// unreadable text. The sheet has no heading, which makes the only bill row 1.
TEST_F(AccountSheetTest, AReferenceAmountThatIsNoNumberIsNamed) {
    add("Ravi", {{"OpBal", 1000}, {"DC", "D"}, {"OpBal1", 1000}});
    openpyxlWrite(file("n.xlsx"), QJsonArray{QJsonArray{"Ravi", "Sale", "New Ref", "B-1", QJsonValue::Null,
                                                        QJsonValue::Null, QJsonObject{{"float", "nan"}}, "D"}});
    try {
        importOpeningRefSheet(readFirstSheet(file("n.xlsx")));
        ADD_FAILURE() << "imported";
    } catch (const SheetRowError& e) {
        EXPECT_EQ(e.message(), "Sheet \"Sheet\", row 1, column G: the amount is not a number.\nNothing was imported.");
    }
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Ref").toInt(), 0);
}

// An .xlsx workbook is a zip archive, so a file with other content is refused when it is opened. A
// missing file gives the same exception type, and a caller can handle both with one catch.
TEST_F(AccountSheetTest, ReaderRefusesAFileThatIsNoWorkbook) {
    QFile f(file("old.xls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xD0\xCF\x11\xE0 not a zip");
    // Closing writes out the buffered bytes; without it the reader could find the file still
    // empty, and the test would no longer try this content.
    f.close();
    EXPECT_THROW(readFirstSheet(file("old.xls")), XlsxError);
    EXPECT_THROW(readFirstSheet(file("missing.xlsx")), XlsxError);
}

}  // namespace
}  // namespace hv::test
