#pragma once
// The data work behind the EMI collection book: every instalment the debtors owe that has fallen
// due up to an as-on date, with what was received against it, what is still due, the days it is
// overdue and the party's overall balance, narrowed by two search fields; the book's total, its
// print rows and its workbook. Every typed text is bound; a search text is a prefix, letter case
// ignored, with "%", "_" and "\" taken as plain characters, and an empty text applies no condition.
#include "platform/Amount.h"
#include "reports/QueryRowSource.h"
#include "app/SheetCells.h"
#include "app/TypedListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

namespace hv {

// The columns of the book, in list order.
enum CollectionColumn {
    ColRefID = 0, ColGroup, ColName, ColType, ColCaseDate, ColCaseNo, ColEmiAmt, ColRecdAmt, ColBalance, ColDueDate,
    ColDays, ColEmiNo, ColPartyBalance, ColPartyBal, ColCity, ColSaleType, ColSupplierName, ColDetails, ColID,
    ColMobile, ColCount
};

// One search field: the entry chosen in its list and the text typed beside it.
struct CollectionSearch {
    QString pick;
    QString text;
};

// One listed instalment: its values, and the texts of its twenty cells as the list shows them.
struct CollectionLine {
    std::array<QString, ColCount> cells;
    TypedCell refId, emiNo, days;  // numbers, empty when not stored (days: when there is no due date)
    QDate caseDate, dueDate;
    Amount emiAmt, recdAmt, balance;
    Amount partyBalance;           // above zero a debit
    // The list's row: the cells as values, unticked.
    TypedRow typedRow() const;
};

// The book as a paged list: which lines are listed, in order, and their total from one narrow
// statement; the lines themselves read a page at a time as the list asks.
struct CollectionPages {
    std::unique_ptr<KeyedRowSource<CollectionLine>> source;
    QString total = QStringLiteral("0");  // as CollectionBook::total
};

class CollectionBook {
public:
    // The entries of both search lists, in list order.
    static QStringList searchChoices();
    // True when the entry narrows the list by a condition of its own ("Phone", "Mobile",
    // "Sale Type", "Supplier Name" and "Remarks" have none).
    static bool canSearchBy(const QString& pick);
    // The message shown when a text is typed for an entry that has no condition.
    static QString noSearchText(const QString& pick);

    // The instalments ("New Ref", debit) due up to asOn of the accounts of group 16 and of the
    // groups below it at any depth, by group name, party name, due date and RefID. The first field
    // narrows the parties and, for "Agent Name" and "CaseNo", keeps only the instalments of the
    // matching cases; the second narrows the parties only, its "CaseNo" matching the whole case
    // number. Received is every credit set-off of the instalment, whatever its date; with
    // keepCleared false an instalment whose balance shows "0.00" is left out. The party balance
    // is the opening balance and every Ledger row of the account. A field whose entry has no
    // condition (canSearchBy false) applies none. Throws DbError.
    static QVector<CollectionLine> load(const QDate& asOn, const CollectionSearch& first,
                                        const CollectionSearch& second, bool keepCleared);
    // The same lines as load, paged (see CollectionPages). Throws DbError.
    static CollectionPages pages(const QDate& asOn, const CollectionSearch& first, const CollectionSearch& second,
                                 bool keepCleared);

    // The party balance texts: above zero the plain number + " Dr.", otherwise the negated
    // plain number + " Cr." (zero reads "0 Cr.").
    static QString partyBalanceText(Amount balance);

    // The total of the lines' balances in "0.00"; "0" for none.
    static QString total(const QVector<Amount>& balances);

    // The template of the book's print.
    static constexpr const char* kTemplate = "CollectionRegister.rpt";
    // Fills Printing with one row per line (ticked or not), N1 the instalment amount, ON3 the
    // total, the title "COLLECTION REGISTER AS ON " with the as-on date and the company header
    // (c2 and c3 cut to 50 characters, c7 the TIN number); all rows or none. Throws DbError.
    static void writePrinting(const QVector<CollectionLine>& lines, Amount total, const QDate& asOn);

    // Writes the workbook of the ticked lines to path: A1 the company name, A2 the title (both
    // merged over A to I and centred), row 3 the headings "Group" to "Mobile", and the line at
    // list position i (from 1) in row i + 3, each cell as the list shows it, money as a number
    // (writeSheetCell); unticked lines leave their rows empty. ticked[i] tells whether line i is
    // ticked. After an empty row under the list's last line, the totals the window shows
    // (caption in column A, figure in B). Throws XlsxError.
    static void writeWorkbook(const QString& path, const QVector<CollectionLine>& lines, const QVector<bool>& ticked,
                              const QString& companyName, const QString& title,
                              const QVector<SheetTotal>& totals = {});
    // The title of the workbook: header + " From : " + from + " To : " + as-on ("dd-MM-yyyy").
    static QString workbookTitle(const QString& header, const QDate& from, const QDate& asOn);
    // The headings of the list, in list order.
    static QStringList headings();
    // The list's columns (heading, width, alignment, kind); the RefID column carries the tick.
    static const QVector<TypedColumn>& columns();
    // The width of each column in twips (0: hidden).
    static int columnTwips(int column);
};

}  // namespace hv
