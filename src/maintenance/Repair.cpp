/*
 * Repairs a company database in place: entry dates, missing columns, copied groups and signed
 * amounts, the State table, and rows left under a voucher number. The repairs are separate calls,
 * and what one transaction writes is committed together. Deleting orphan rows takes two steps:
 * rowsUnderVoucherKey counts what is there for the question to the user, and DeleteOrphanRowsByKey
 * counts again before it deletes just that. Where a repair changes ledger days or removes lines or
 * items that later years carry, it also moves the books' stamp in the same transaction.
 */
#include "maintenance/Repair.h"

#include "data/Schema.h"
#include "entries/VoucherPosting.h"
#include "masters/Balances.h"
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QStringList>
#include <stdexcept>

namespace hv {

namespace {

struct RepairColumn {
    const char* name;
    const char* type;
};
// A set of columns that AddMissingColumns adds together, or skips whole when the table already has
// one of them.
struct RepairStatement {
    const char* table;
    std::initializer_list<RepairColumn> columns;
};

// The order of the sets matters. On a Voucher table with none of these columns the long set adds
// all twelve, and the last set then finds its five there and is skipped. On a table that has EWBNo
// but none of those five, the long set is skipped and the last one adds them.
const RepairStatement kRepairColumnStatements[] = {
    {"Voucher", {{"SpecialCessAmt", "REAL"}}},
    {"Inventory", {{"SpecialCess", "REAL"}, {"AsPer", "TEXT"}, {"SpecialCessAmt", "REAL"}}},
    {"VAT", {{"SpecialCess", "REAL"}, {"SpecialCessAmt", "REAL"}}},
    {"Voucher",
     {{"EWBNo", "TEXT"}, {"Distance", "TEXT"}, {"TransID", "TEXT"}, {"transMode", "TEXT"}, {"TransDocNo", "TEXT"},
      {"TransDocDate", "TEXT"}, {"EWBTransporter", "TEXT"}, {"EWBVehicle", "TEXT"}, {"EWBSubType", "TEXT"},
      {"EWBDocType", "TEXT"}, {"EWBDate", "TEXT"}, {"Type", "TEXT"}}},
    {"Voucher",
     {{"EWBTransporter", "TEXT"}, {"EWBVehicle", "TEXT"}, {"EWBSubType", "TEXT"}, {"EWBDocType", "TEXT"}, {"EWBDate", "TEXT"}}},
};

// The codes are text because a number would lose the leading zero of "01".
struct RepairState {
    const char* id;
    const char* name;
    const char* code;
};
// The states with their GST state codes; "Andhra Pradesh" keeps the code of the new state, and
// no row carries 28.
const RepairState kRepairStates[] = {
    {"1", "Jammu & Kashmir", "01"}, {"2", "Himachal Pradesh", "02"}, {"3", "Punjab", "03"},
    {"4", "Chandigarh", "04"}, {"5", "Uttarakhand", "05"}, {"6", "Haryana", "06"},
    {"7", "Delhi", "07"}, {"8", "Rajasthan", "08"}, {"9", "Uttar Pradesh", "09"},
    {"10", "Bihar", "10"}, {"11", "Sikkim", "11"}, {"12", "Arunachal Pradesh", "12"},
    {"13", "Nagaland", "13"}, {"14", "Manipur", "14"}, {"15", "Mizoram", "15"},
    {"16", "Tripura", "16"}, {"17", "Meghalaya", "17"}, {"18", "Assam", "18"},
    {"19", "West Bengal", "19"}, {"20", "Jharkhand", "20"}, {"21", "Odisha", "21"},
    {"22", "Chhattisgarh", "22"}, {"23", "Madhya Pradesh", "23"}, {"24", "Gujarat", "24"},
    {"25", "Daman & Diu", "25"}, {"26", "Dadra & Nagar Haveli", "26"}, {"27", "Maharashtra", "27"},
    {"28", "Andhra Pradesh", "37"}, {"29", "Karnataka", "29"}, {"30", "Goa", "30"},
    {"31", "Lakshadweep", "31"}, {"32", "Kerala", "32"}, {"33", "Tamil Nadu", "33"},
    {"34", "Puducherry", "34"}, {"35", "Andaman & Nicobar Islands", "35"}, {"36", "Telengana", "36"},
    {"37", "Andhra Pradesh (New)", "37"},
};

}  // namespace

// Cuts the vouchers' dates to the day first, because the lines then copy their date from the
// voucher. The result is the number of all vouchers in the table, not of those changed.
int UpdateEntryDates(const QSqlDatabase& db) {
    Transaction tx(db);
    // The day of an ISO date or date-time ("2025-02-14 10:30:00" -> "2025-02-14").
    const QString dayOnly = QStringLiteral(
        "UPDATE %1 SET EntryDate = substr(EntryDate, 1, 10) "
        "WHERE length(EntryDate) > 10 AND EntryDate GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'");
    exec(db, dayOnly.arg(QStringLiteral("Voucher")));
    // Gives a date only when the voucher exists and has one. The update below uses it both as the
    // new value and inside EXISTS, so a line whose voucher is missing or undated is not
    // overwritten with NULL.
    const QString dated = QStringLiteral(
        "(SELECT v.EntryDate FROM Voucher v WHERE v.VoucherID = %1.VoucherID AND v.EntryDate IS NOT NULL AND v.EntryDate <> '' LIMIT 1)");
    // SQLite's changes() tells of the last finished write on the connection only, so it must be
    // read directly after each update, before the next one replaces it.
    const auto changed = [&db] { return scalar(db, QStringLiteral("SELECT changes()")).toLongLong(); };
    qint64 linesRedated = 0;
    // Lines on 2025-02-14 and 2025-03-14 under one voucher make two distinct days and stay as they
    // are; an undated third line takes the voucher's date. Lines on "2025-02-14 10:30:00" and
    // "2025-02-14" make one day, since only the first ten characters count. The inner query leaves
    // out NULL voucher numbers because a NULL in a NOT IN list would keep the test from being true
    // for any dated line.
    for (const char* table : {"Ledger", "Inventory", "VAT"}) {
        const QString t = ident(QString::fromUtf8(table));
        // A voucher whose lines stand on several days was written so on purpose (a plan's
        // schedule): its lines keep their own days, and only one without a date takes the
        // voucher's. The lines of any other voucher stand on one day, which is the voucher's.
        // Only the lines whose date changes are written.
        exec(db, QStringLiteral("UPDATE %1 SET EntryDate = %2 WHERE EXISTS %2 AND EntryDate IS NOT %2 COLLATE BINARY "
                                "AND (COALESCE(EntryDate, '') = '' "
                                "OR VoucherID NOT IN (SELECT VoucherID FROM %1 WHERE VoucherID IS NOT NULL "
                                "GROUP BY VoucherID HAVING COUNT(DISTINCT NULLIF(substr(EntryDate, 1, 10), '')) > 1))")
                     .arg(t, dated.arg(t)));
        qint64 redated = changed();
        // Cuts the times still left on lines the copy passed over: those of a voucher with several
        // days and those without a dated voucher.
        exec(db, dayOnly.arg(t));
        redated += changed();
        // Only redated ledger lines move the stamp; changes in Inventory and VAT do not count
        // towards it.
        if (QLatin1String(table) == QLatin1String("Ledger"))
            linesRedated = redated;
    }
    // The later years carry the lines' days (a waiting cheque's, a running loan's); the vouchers'
    // own dates are heard through their rows.
    if (linesRedated > 0)
        schema::moveBooksStamp(db);
    const int vouchers = scalar(db, QStringLiteral("SELECT count(*) FROM Voucher")).toInt();
    tx.commit();
    return vouchers;
}

// Writes into ON6 of each adjustment the voucher number of the "New Ref" row with the same RefID.
// When several share it, the one with the highest rowid wins: rowid 5 of voucher 12 and rowid 9 of
// voucher 40 give 40. An adjustment without such a row keeps its ON6.
void LinkAdjustmentsToItems(const QSqlDatabase& db) {
    Transaction tx(db);
    exec(db, QStringLiteral(
        "UPDATE Ref SET ON6 = (SELECT n.VoucherID FROM Ref n WHERE n.Method = 'New Ref' AND n.RefID = Ref.RefID "
        "ORDER BY n.rowid DESC LIMIT 1) "
        "WHERE Method = 'Adjustment' AND EXISTS (SELECT 1 FROM Ref n WHERE n.Method = 'New Ref' AND n.RefID = Ref.RefID)"));
    tx.commit();
}

void AddMissingColumns(const QSqlDatabase& db) {
    for (const RepairStatement& s : kRepairColumnStatements) {
        const QString table = QString::fromUtf8(s.table);
        if (!tableExists(db, table))
            continue;
        // SQLite refuses to add a column that exists, so one column found is enough to pass over
        // the set.
        bool anyThere = false;
        for (const RepairColumn& c : s.columns)
            anyThere = anyThere || columnExists(db, table, QString::fromUtf8(c.name));
        if (anyThere)
            continue;
        // SQLite adds one column per ALTER TABLE. The transaction keeps the set whole: a
        // half-added set would be skipped by the next run and never completed.
        Transaction tx(db);
        for (const RepairColumn& c : s.columns)
            exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(ident(table), ident(QString::fromUtf8(c.name)), QString::fromUtf8(c.type)));
        tx.commit();
    }
}

// Number 0 must be refused, not counted: opening items in Ref stand under VoucherID 0, so they
// would pass for rows of a lost voucher.
VoucherKeyRows rowsUnderVoucherKey(qint64 voucherId) {
    if (voucherId <= 0)
        throw std::invalid_argument("no voucher number");
    const QSqlDatabase db = companyDb();
    const auto count = [&](const char* sql) { return scalar(db, QString::fromUtf8(sql), {voucherId}).toInt(); };
    VoucherKeyRows rows;
    rows.voucher = VoucherPosting::stampOf(voucherId);
    rows.ledgerLines = count("SELECT count(*) FROM Ledger WHERE VoucherID = ?");
    rows.refs = count("SELECT count(*) FROM Ref WHERE VoucherID = ?");
    // The voucher's own attachments; an account's carry ON5 1 under the same number.
    rows.attachments = count("SELECT count(*) FROM Barcode WHERE ItemId = ? AND COALESCE(ON5, 0) = 0");
    return rows;
}

// Only a count of 1 takes the singular, so 0 reads as a plural: "but 1 ledger line, 0 reference
// rows and 2 attachments carry it".
QString orphanRowsQuestion(qint64 voucherId, const VoucherKeyRows& rows) {
    const auto n = [](int count, const char* one, const char* many) {
        return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
    };
    return QStringLiteral("No voucher is stored under number %1, but %2, %3 and %4 carry it. Delete exactly these "
                          "rows?")
        .arg(QString::number(voucherId), n(rows.ledgerLines, "ledger line", "ledger lines"),
             n(rows.refs, "reference row", "reference rows"), n(rows.attachments, "attachment", "attachments"));
}

QString nothingUnderKeyText(qint64 voucherId) {
    return QStringLiteral("Nothing is stored under voucher number %1; nothing was deleted.").arg(voucherId);
}

namespace {

// The condition must stay the same as in rowsUnderVoucherKey, or the user would agree to another
// number of attachments than is deleted. Runs in the caller's transaction.
void deleteOwnAttachments(qint64 voucherId) {
    exec(companyDb(), QStringLiteral("DELETE FROM Barcode WHERE ItemId = ? AND COALESCE(ON5, 0) = 0"), {voucherId});
}

}  // namespace

void DeleteVoucherById(const VoucherStamp& loaded) {
    if (loaded.voucherId <= 0)
        throw std::invalid_argument("no voucher number");
    // The voucher and its attachments go in one commit, so a failure at the attachments does not
    // leave the voucher's removal committed alone.
    Transaction tx(companyDb());
    VoucherPosting::remove(loaded, true);
    deleteOwnAttachments(loaded.voucherId);
    tx.commit();
}

int DeleteOrphanRowsByKey(qint64 voucherId, const VoucherKeyRows& seen) {
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    // Counts again inside the transaction, since the rows may have changed while the question
    // stood open. If the user saw two ledger lines and there are three now, nothing is deleted.
    if (!seen.orphans() || !rowsUnderVoucherKey(voucherId).sameAs(seen))
        throw PostingRefused(VoucherPosting::staleText());
    // The accounts must be read before the delete, as the lines are what names them; their
    // balances are refreshed after it, when the lines no longer count.
    QVector<qint64> accounts;
    for (const QVariantMap& r : rows(db, QStringLiteral("SELECT DISTINCT AccountID FROM Ledger WHERE VoucherID = ?"),
                                     {voucherId}))
        accounts << r.value(QStringLiteral("AccountID")).toLongLong();
    exec(db, QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {voucherId});
    exec(db, QStringLiteral("DELETE FROM Ref WHERE VoucherID = ?"), {voucherId});
    deleteOwnAttachments(voucherId);
    // The cached balances of the accounts those lines named.
    for (qint64 id : accounts)
        RefreshMasterBalance(id);
    // Lines and items without their voucher are what a later year carries too (the closing
    // balances, the open items); no voucher row tells of them.
    if (seen.ledgerLines + seen.refs > 0)
        schema::moveBooksStamp(db);
    tx.commit();
    // The counts seen are the counts deleted, because the check above found them equal.
    return seen.ledgerLines + seen.refs + seen.attachments;
}

// The order matters. Cells holding no amount are collected first, because the rewrite of Amount1
// further down replaces what its odd cells held. Amount itself is only read, so an odd cell there
// is listed again on the next run. The kept sums are counted last, from the finished lines.
QVector<NoAmountLine> UpdateGroupColumns(const QSqlDatabase& db) {
    Transaction tx(db);
    QVector<NoAmountLine> odd;
    {
        // NULL is not listed as odd. Text, a blob, or a number of 1e12 or more either way is.
        const QString noAmount = QStringLiteral("(%1 IS NOT NULL AND NOT (typeof(%1) IN ('integer','real') AND abs(%1) < 1e12))");
        // A line with both cells odd gives two entries, Amount before Amount1. A whole voucher
        // number stored as a real, 12.0, shows as 12; any other kind is shown quoted as stored,
        // and a missing one as NULL.
        QSqlQuery q = exec(db, QStringLiteral("SELECT CASE WHEN typeof(VoucherID) IN ('integer','real') AND VoucherID = CAST(VoucherID AS INTEGER) "
                                              "THEN CAST(VoucherID AS INTEGER) ELSE quote(VoucherID) END, EntryDate, AccountName, c, quote(v) FROM ("
                                              "SELECT rowid AS r, VoucherID, EntryDate, AccountName, 'Amount' AS c, Amount AS v "
                                              "FROM Ledger WHERE %1 UNION ALL "
                                              "SELECT rowid, VoucherID, EntryDate, AccountName, 'Amount1', Amount1 "
                                              "FROM Ledger WHERE %2) ORDER BY r, c")
                                   .arg(noAmount.arg(QStringLiteral("Amount")), noAmount.arg(QStringLiteral("Amount1"))));
        while (q.next())
            odd.push_back({q.value(0).toString(), dateFromIso(q.value(1).toString()), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString()});
    }
    // Without the EXISTS test a line whose account is gone would have all four group columns set
    // to NULL; with it, the line keeps its old copies.
    exec(db, QStringLiteral(
        "UPDATE Ledger SET (UnderGroupID, UnderGroupName, AccountsGroupID, AccountsGroupName) = "
        "(SELECT COALESCE(a.UnderGroupID, 0), a.UnderGroupName, a.AccountsGroupID, a.AccountsGroupName "
        " FROM Account a WHERE a.AccountID = Ledger.AccountID) "
        "WHERE EXISTS (SELECT 1 FROM Account a WHERE a.AccountID = Ledger.AccountID)"));
    // Debit is positive: an opening balance of 500 becomes 500 with DC 'D' and -500 with any other
    // DC, a missing one included. The ledger lines below follow the same rule, so 250.75 with DC
    // 'C' becomes 25075 paise and then -250.75.
    exec(db, QStringLiteral(
        "UPDATE Account SET OpBal1 = CASE WHEN DC = 'D' COLLATE BINARY THEN COALESCE(OpBal, 0) ELSE -COALESCE(OpBal, 0) END"));
    // The signed amount is the stored amount taken to paise as the program reads it.
    exec(db, QStringLiteral("UPDATE Ledger SET Amount1 = (CASE WHEN DC = 'D' COLLATE BINARY THEN 1 ELSE -1 END) * %1 / 100.0")
                 .arg(storedPaiseCall(QStringLiteral("Amount"))));
    // A file left inconsistent may hold kept sums its lines no longer give: all counted afresh.
    schema::recountKeptSums(db);
    tx.commit();
    return odd;
}

QString noAmountLinesText(const QVector<NoAmountLine>& lines) {
    if (lines.isEmpty())
        return QString();
    // The limit counts cells, not ledger lines, and leaves out the heading: 23 entries print 20
    // and then "… and 3 more."
    constexpr int shown = 20;
    QStringList text;
    text << QStringLiteral("These ledger lines hold no amount and count as 0 in every book and total:");
    for (int i = 0; i < lines.size() && i < shown; ++i) {
        const NoAmountLine& l = lines.at(i);
        // All five texts go into one arg() call, so a cell or account name that holds "%1" is
        // printed as it is and not filled in.
        text << QStringLiteral("Voucher %1, %2, %3: %4 = %5")
                    .arg(l.voucher, l.date.isValid() ? formatDate(l.date) : QStringLiteral("no date"), l.account,
                         l.column, l.cell);
    }
    if (lines.size() > shown)
        text << QStringLiteral("… and %1 more.").arg(lines.size() - shown);
    return text.join(QLatin1Char('\n'));
}

// Removes the Account row alone; ledger lines and items that name account 0 stay.
void DeleteZeroAccount(const QSqlDatabase& db) {
    Transaction tx(db);
    exec(db, QStringLiteral("DELETE FROM Account WHERE AccountID = 0"));
    tx.commit();
}

// Replaces the whole table, so rows added by hand are lost. Emptying and refilling share one
// transaction, so a failed insert does not leave a committed empty table. Code 37 stands on two
// rows afterwards, StateID 28 and 37, so a lookup by code alone can find either.
void RebuildStates(const QSqlDatabase& db) {
    Transaction tx(db);
    exec(db, QStringLiteral("DELETE FROM State"));
    for (const RepairState& s : kRepairStates)
        exec(db, QStringLiteral("INSERT INTO State (StateID, StateName, StateType, StateCode) VALUES (?, ?, 'O', ?)"),
             {QString::fromUtf8(s.id), QString::fromUtf8(s.name), QString::fromUtf8(s.code)});
    tx.commit();
}

// Reads the digits at the start of the text: " 125/A" gives 125. Text that is empty or starts with
// anything else, a minus sign included, gives 0, which rowsUnderVoucherKey and DeleteVoucherById
// refuse.
qint64 leadingVoucherNumber(const QString& text) {
    const QString t = text.trimmed();
    qint64 n = 0;
    for (QChar c : t) {
        if (!c.isDigit())
            break;
        // Tested before the next digit is added, so the result has at most 13 digits and stays far
        // inside qint64; digits after that are not read.
        if (n > (Q_INT64_C(999999999999)))
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

}  // namespace hv
