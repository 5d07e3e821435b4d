/*
 * Supplies the quick entry registers with their column layouts, their table of kinds, the rows of
 * a period and the rows of the print. A header is first turned into a transaction type, which
 * together with the dates and searches selects the vouchers; the loaded rows then feed the print,
 * and amounts are totalled separately. The column definitions, the listed widths and the cells
 * built from the query all rely on the order of QuickRegisterColumn, so a column moved in one of
 * them has to move in the others.
 */
#include "entries/QuickRegister.h"

#include "entries/PaymentRegister.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "reports/PrintingTable.h"

namespace hv {

// A width of 0 hides the column, here the key and the remarks. The shown widths add up to 16100
// twips, about 1073 pixels at 15 twips a pixel, so widening one uses up the room left on that
// screen.
const QVector<TypedColumn>& quickRegisterColumns() {
    // As the window opens, before a list is read: every column shown fits the window of a
    // 1366 x 768 screen whole.
    static const QVector<TypedColumn> columns = {
        {"ID", 0, Qt::AlignLeft, CellKind::Integer},
        {"Date", 1400, Qt::AlignLeft, CellKind::Date},
        {"Mode", 1600, Qt::AlignLeft},
        {"#", 800, Qt::AlignLeft, CellKind::Number},
        {"Party", 2200, Qt::AlignLeft},
        {"Chq No.", 1200, Qt::AlignLeft},
        {"Chq Dt.", 1300, Qt::AlignLeft},
        {"Bank", 1600, Qt::AlignLeft},
        {"Total Amt.", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Plenty Amt.", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Cash Amt.", 1500, Qt::AlignRight, CellKind::Amount00},
        {"Remarks", 0, Qt::AlignLeft},
        {"Agent", 1500, Qt::AlignLeft},
    };
    return columns;
}

// One width per column, in column order. Cheque, bank, cash and agent columns are hidden here but
// their cells are still loaded, and the print reads all of these except the agent.
const QVector<int>& quickRegisterListedTwips() {
    static const QVector<int> twips = {0, 1600, 2000, 1500, 4000, 0, 0, 0, 2000, 1500, 0, 2300, 0};
    return twips;
}

// The draw receipts leave both simple pointers null, so code going through this table has to test
// them before use.
const QVector<QuickRegisterKind>& quickRegisterKinds() {
    static const QVector<QuickRegisterKind> kinds = {
        {"QUICK PAYMENT", "QUICK PAYMENT REGISTER", "Quick Payment", "SIMPLE PAYMENT REGISTER", "Simple Payment"},
        {"QUICK RECEIPT", "QUICK RECEIPT REGISTER", "Quick Receipt", "SIMPLE RECEIPT REGISTER", "Simple Receipt"},
        {"DRAW RECEIPT", "DRAW RECEIPT REGISTER", "Draw Receipt"},
    };
    return kinds;
}

// "SIMPLE PAYMENT REGISTER" gives "Simple Payment". The empty text for an unknown header makes
// loadQuickRegister return no rows.
QString quickRegisterTransactionType(const QString& header) {
    for (const QuickRegisterKind& k : quickRegisterKinds()) {
        if (header == QLatin1String(k.header))
            return QString::fromLatin1(k.transactionType);
        if (k.simpleHeader && header == QLatin1String(k.simpleHeader))
            return QString::fromLatin1(k.simpleTransactionType);
    }
    return {};
}

QString quickRegisterToggledHeader(const QString& header) {
    for (const QuickRegisterKind& k : quickRegisterKinds()) {
        // A kind without a simple form is passed over, so its header reaches the end and comes
        // back unchanged.
        if (!k.simpleHeader)
            continue;
        if (header == QLatin1String(k.header))
            return QString::fromLatin1(k.simpleHeader);
        if (header == QLatin1String(k.simpleHeader))
            return QString::fromLatin1(k.header);
    }
    return header;
}

// Builds one statement piece by piece, with the typed texts bound as parameters. Searches are
// joined by AND, each narrowing the result further. A number search for 12 finds 12, 120 and 12.5,
// since it compares the start of the number's text.
QVector<TypedRow> loadQuickRegister(const QString& transactionType, const QDate& from, const QDate& to,
                                    const QuickRegisterSearch& search) {
    if (transactionType.isEmpty())
        return {};
    // Voucher (TransactionType, EntryDate) index.
    QString sql = QStringLiteral(
        "SELECT VoucherID, EntryDate, AccountName, VchNo, PartyName, ChequeNo, ChequeDate, BankName, TotalAmount, "
        "BillSundryAmount, BasicAmount, LongNarration, BrokerName FROM Voucher "
        "WHERE TransactionType = ? AND EntryDate BETWEEN ? AND ? ");
    // Placeholders are bound by position: these three values come first, and each condition added
    // below must put its value in the same order as its text.
    QVariantList params{transactionType, isoDate(from), isoDate(to)};
    const auto prefix = [&](const QString& text, const char* condition) {
        if (!text.isEmpty())
            sql += QStringLiteral("AND ") + likePrefixFilter(QLatin1String(condition), text, params) + QLatin1Char(' ');
    };
    prefix(search.mode, "AccountName");
    prefix(search.party, "PartyName");
    // The group belongs to the party's account, not to the voucher, so this condition goes through
    // a subquery on Account.
    if (!search.group.isEmpty()) {
        sql += QStringLiteral("AND PartyID IN (SELECT AccountID FROM Account WHERE ") +
               likePrefixFilter(QStringLiteral("AccountsGroupName"), search.group, params) + QStringLiteral(") ");
    }
    // The number as it reads: a whole number without a decimal part.
    prefix(search.slipNo,
           "(CASE WHEN VchNo = CAST(VchNo AS INTEGER) THEN CAST(CAST(VchNo AS INTEGER) AS TEXT) ELSE "
           "CAST(VchNo AS TEXT) END)");
    prefix(search.remarks, "LongNarration");
    // A NULL would meet no LIKE condition; read as "0", a voucher without an agent can be found by
    // typing 0.
    prefix(search.agent, "COALESCE(BrokerName, '0')");
    // The key comes last so that vouchers with equal date and number keep a fixed order.
    sql += QStringLiteral("ORDER BY EntryDate, VchNo, VoucherID");

    QVector<TypedRow> out;
    QSqlQuery q = exec(companyDb(), sql, params);
    while (q.next()) {
        TypedRow r;
        // Cells follow the SELECT list position by position. A missing number becomes an empty
        // cell instead of 0. BillSundryAmount lands in the penalty column and BasicAmount in the
        // cash column.
        r.cells = {q.value(0).toLongLong(),
                   dateFromIso(q.value(1)),
                   q.value(2).toString(),
                   q.value(3).isNull() ? TypedCell() : TypedCell(q.value(3).toDouble()),
                   q.value(4).toString(),
                   q.value(5).toString(),
                   q.value(6).toString(),
                   q.value(7).toString(),
                   Amount::fromStored(q.value(8)),
                   Amount::fromStored(q.value(9)),
                   Amount::fromStored(q.value(10)),
                   q.value(11).toString(),
                   q.value(12).toString()};
        out << r;
    }
    return out;
}

// No rows and rows adding up to zero read differently: "0" for the first, "0.00" for the second.
QString quickRegisterTotal(const QVector<Amount>& amounts) {
    if (amounts.isEmpty())
        return QStringLiteral("0");
    return registerTotalText(sumOf(amounts));
}

// The cell table pairs each printing cell with a list column and is the same for every call, so it
// is built once; the header changes and is passed separately. Number, remarks and agent are not
// printed.
void writeQuickRegisterPrinting(const QVector<TypedRow>& rows, const QString& header) {
    static const QVector<PrintingCell> kCells = {
        {"t1", QrDate, CellKind::Date},
        {"t2", QrMode},
        {"t4", QrParty},
        {"T5", QrChqNo},
        {"T6", QrChqDt},
        {"T7", QrBank},
        PrintingCell::amount("N2", QrTotal),
        PrintingCell::amount("N3", QrPenalty),
        PrintingCell::amount("N4", QrCash),
    };
    // These values are the same on every row; the null N1 is what leaves the serial out.
    const QVariantMap same{{QStringLiteral("T16"), header}, {QStringLiteral("N1"), QVariant()}};
    writePrintingRows(rows, kCells, same);
}

}  // namespace hv
