#include "data/Schema.h"
#include "platform/Clock.h"

#include "data/AccountGroups.h"
#include "data/CarriedOrder.h"
#include "data/PlanLines.h"
#include "data/ResultAccount.h"
#include "data/SchemaSql.h"
#include "platform/Amount.h"
#include "platform/Db.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace hv::schema {

namespace {

struct TableDef {
    QString name;
    QString createSql;
    QVector<QPair<QString, QString>> columns;  // name, declaration ("TEXT", "REAL", ...)
};

struct ParsedSchema {
    QVector<TableDef> tables;
    QStringList otherStatements;  // indexes
};

// A statement of the schema names the one rounding of a stored amount to paise as {paise CELL}
// (CELL a column of the statement's own text): written out here as storedPaiseSql gives it, so
// that every trigger rounds as the program reads the amount whatever program writes the lines; a
// fill the program runs itself (call) takes the program's own function for it (storedPaiseCall),
// which gives the same paise at a fraction of the cost over a million lines.
QString withPaise(const QString& text, bool call = false) {
    static const QRegularExpression mark(QStringLiteral("\\{paise ([^{}]+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = mark.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += call ? storedPaiseCall(m.captured(1)) : storedPaiseSql(m.captured(1));
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// The statements of a schema text, without its comment lines ("--" at the start of a line), so
// that a comment may stand before a table or beside a column.
QStringList statements(const char* sql) {
    static const QRegularExpression commentLine(QStringLiteral("^\\s*--[^\n]*\n?"),
                                                QRegularExpression::MultilineOption);
    QString text = QString::fromUtf8(sql);
    text.remove(commentLine);
    text = withPaise(text);
    QStringList out;
    for (const QString& s : text.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        QString t = s.trimmed();
        if (t.endsWith(QLatin1Char(';')))
            t.chop(1);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

ParsedSchema parse(const char* sql) {
    static const QRegularExpression tableRe(QStringLiteral("^CREATE TABLE IF NOT EXISTS \"([^\"]+)\""));
    static const QRegularExpression colRe(QStringLiteral("^\"([^\"]+)\"\\s+(.*)$"));
    ParsedSchema p;
    for (const QString& st : statements(sql)) {
        auto m = tableRe.match(st);
        if (!m.hasMatch()) {
            p.otherStatements << st;
            continue;
        }
        TableDef t;
        t.name = m.captured(1);
        t.createSql = st;
        int open = st.indexOf(QLatin1Char('('));
        int close = st.lastIndexOf(QLatin1Char(')'));
        for (const QString& line : st.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
            auto cm = colRe.match(line.trimmed());
            if (cm.hasMatch())
                t.columns.push_back({cm.captured(1), cm.captured(2).trimmed()});
        }
        p.tables.push_back(t);
    }
    return p;
}

// Adds what a database lacks of a declared schema: missing tables, then missing columns.
// Keys cannot be added to an existing table, so a key column that is missing comes in as a plain column.
void applySchema(const QSqlDatabase& db, const char* sql) {
    ParsedSchema p = parse(sql);
    for (const TableDef& t : p.tables) {
        if (!tableExists(db, t.name)) {
            exec(db, t.createSql);
            continue;
        }
        QStringList have;
        QSqlQuery q = exec(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.name});
        while (q.next())
            have << q.value(0).toString().toLower();
        for (const auto& [col, decl] : t.columns) {
            if (have.contains(col.toLower()))
                continue;
            QString type = decl;
            if (type.contains(QStringLiteral("PRIMARY KEY")))
                type = QStringLiteral("INTEGER");
            exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(ident(t.name), ident(col), type));
        }
    }
    for (const QString& st : p.otherStatements)
        exec(db, st);
}

struct GroupRow {
    int id;
    const char* name;
    int parent;  // 0 = primary group
    const char* dc;
    int order;
};

// The fixed groups; the numbers are used throughout the program.
const GroupRow kGroups[] = {
    {1, "Capital Account", 0, "C", 1},
    {2, "Loans (Liability)", 0, "C", 2},
    {3, "Current Liabilities", 0, "C", 3},
    {4, "Fixed Assets", 0, "D", 5},
    {5, "Investments", 0, "D", 6},
    {6, "Current Assets", 0, "D", 7},
    {7, "Loans & Advances (Asset)", 0, "D", 8},
    {8, "Suspense Account", 0, "D", 9},
    {9, "Profit & Loss", 0, "D", 0},
    {10, "Reserves & Surplus", 0, "C", 4},
    {14, "Misc. Expenses (Asset)", 0, "D", 10},
    {21, "Provisions", 0, "C", 11},
    {51, "Branch / Divisions", 0, "D", 12},
    {11, "Cash-in-hand", 6, "D", 0},
    {12, "Bank Accounts", 6, "D", 0},
    {15, "Stock-in-hand", 6, "D", 0},
    {16, "Sundry Debtors", 6, "D", 0},
    {17, "Sundry Creditors", 3, "C", 0},
    {20, "Card Accounts", 6, "D", 0},
    {28, "E-Wallets", 6, "D", 0},
    {31, "Closing Stock", 6, "D", 0},
    {22, "Purchase Accounts", 9, "D", 0},
    {23, "Sales Accounts", 9, "D", 0},
    {24, "Direct Expenses", 9, "D", 0},
    {25, "Indirect Expenses", 9, "D", 0},
    {26, "Direct Incomes", 9, "D", 0},
    {27, "Indirect Incomes", 9, "D", 0},
    {50, "Broker", 3, "C", 0},
    {99, "CUSTOMERS", 16, "D", 0},
};

struct AccountRow {
    int id;
    const char* name;
    int group;
};

const AccountRow kAccounts[] = {
    {1, "Cash", 11},
    {int(kResultAccountId), kResultAccountName, 1},
    {4, "Draw A/c", 3},
    {7, "Bank Charges", 25},
    {18, "Depreciation", 25},
    {42, "Penalty", 27},
    {63, "File Charges", 27},
    {990, "Interest Received", 27},
    {991, "Interest Paid", 25},
};

const char* const kPositions[] = {"SUPER USER", "MANAGER", "OPERATOR"};

struct StateRow {
    const char* name;
    const char* code;
};

const StateRow kStates[] = {
    {"Jammu & Kashmir", "01"}, {"Himachal Pradesh", "02"}, {"Punjab", "03"}, {"Chandigarh", "04"},
    {"Uttarakhand", "05"}, {"Haryana", "06"}, {"Delhi", "07"}, {"Rajasthan", "08"},
    {"Uttar Pradesh", "09"}, {"Bihar", "10"}, {"Sikkim", "11"}, {"Arunachal Pradesh", "12"},
    {"Nagaland", "13"}, {"Manipur", "14"}, {"Mizoram", "15"}, {"Tripura", "16"},
    {"Meghalaya", "17"}, {"Assam", "18"}, {"West Bengal", "19"}, {"Jharkhand", "20"},
    {"Odisha", "21"}, {"Chhattisgarh", "22"}, {"Madhya Pradesh", "23"}, {"Gujarat", "24"},
    {"Daman & Diu", "25"}, {"Dadra & Nagar Haveli", "26"}, {"Maharashtra", "27"}, {"Andhra Pradesh", "37"},
    {"Karnataka", "29"}, {"Goa", "30"}, {"Lakshadweep", "31"}, {"Kerala", "32"},
    {"Tamil Nadu", "33"}, {"Puducherry", "34"}, {"Andaman & Nicobar Islands", "35"}, {"Telengana", "36"},
    {"Andhra Pradesh (New)", "37"},
};

const GroupRow* findGroup(int id) {
    for (const GroupRow& g : kGroups)
        if (g.id == id)
            return &g;
    return nullptr;
}

}  // namespace

bool isTemplateGroup(qint64 id) {
    for (const GroupRow& g : kGroups)
        if (g.id == id)
            return true;
    return false;
}

void moveBooksStamp(const QSqlDatabase& db) { exec(db, QStringLiteral("UPDATE BooksChange SET Stamp = random()")); }

namespace {

void insertDefaults(const QSqlDatabase& db) {
    for (const GroupRow& g : kGroups) {
        const GroupRow* parent = g.parent ? findGroup(g.parent) : nullptr;
        insertRow(db, QStringLiteral("AccountsGroup"),
                  {{QStringLiteral("AccountsGroupID"), g.id},
                   {QStringLiteral("AccountsGroupName"), QString::fromUtf8(g.name)},
                   {QStringLiteral("PrimaryGroup"), parent ? QStringLiteral("N") : QStringLiteral("Y")},
                   {QStringLiteral("UnderGroupID"), parent ? parent->id : 0},
                   {QStringLiteral("UnderGroup"), parent ? QString::fromUtf8(parent->name) : QStringLiteral("N.A.")},
                   {QStringLiteral("DC"), QString::fromUtf8(parent ? parent->dc : g.dc)},
                   {QStringLiteral("OT1"), QStringLiteral("Detailed")},
                   {QStringLiteral("ON1"), g.order}});
    }
    for (const AccountRow& a : kAccounts) {
        const GroupRow* g = findGroup(a.group);
        const GroupRow* parent = g->parent ? findGroup(g->parent) : g;
        insertRow(db, QStringLiteral("Account"),
                  {{QStringLiteral("AccountID"), a.id},
                   {QStringLiteral("AccountName"), QString::fromUtf8(a.name)},
                   {QStringLiteral("PrintName"), QString::fromUtf8(a.name)},
                   {QStringLiteral("AccountsGroupID"), g->id},
                   {QStringLiteral("AccountsGroupName"), QString::fromUtf8(g->name)},
                   {QStringLiteral("UnderGroupID"), parent->id},
                   {QStringLiteral("UnderGroupName"), QString::fromUtf8(parent->name)},
                   {QStringLiteral("OpBal"), 0.0},
                   {QStringLiteral("DC"), QStringLiteral("D")},
                   {QStringLiteral("OpBal1"), 0.0},
                   {QStringLiteral("Amount1"), 0.0},
                   {QStringLiteral("MyOpBal"), 0.0},
                   {QStringLiteral("DC1"), QStringLiteral("D")},
                   {QStringLiteral("MyOpBal1"), 0.0}});
    }
    // The results brought forward take one stamp in every year (ResultAccount.h), and an empty city
    // as the account window saves one: the opening trial balance lists it.
    exec(db, QStringLiteral("UPDATE Account SET AccountStamp = ?, city = '' WHERE AccountID = ?"),
         {kResultAccountStamp, kResultAccountId});
    insertRow(db, QStringLiteral("Options"),
              {{QStringLiteral("OT15"), QStringLiteral("Show Max Date")},
               {QStringLiteral("OT33"), QStringLiteral("Y")},
               {QStringLiteral("OT37"), QStringLiteral("N")},
               {QStringLiteral("OT64"), QStringLiteral("N")},
               {QStringLiteral("OT78"), QStringLiteral("N")},
               {QStringLiteral("ON7"), 0},
               {QStringLiteral("ON13"), 1},
               {QStringLiteral("ON19"), 0},
               {QStringLiteral("ON30"), 0},
               {QStringLiteral("YN1"), QStringLiteral("N")},
               {QStringLiteral("YN3"), QStringLiteral("N")},
               {QStringLiteral("BillFooter1"), QStringLiteral("Manual")},
               {QStringLiteral("BillFooter4"), QString()},
               {QStringLiteral("ClosingStockValuation"), QStringLiteral("Manual")},
               {QStringLiteral("ItemValuationPrice"), QStringLiteral("Average Purchase Price")},
               {QStringLiteral("OM1"), QString()},
               {QStringLiteral("OT9"), QString()},
               {QStringLiteral("OT10"), QString()},
               {QStringLiteral("OT11"), QString()}});
    QVariantMap numbering;
    for (const char* c : {"Purchase", "Sale", "PurchaseReturn", "SaleReturn", "SaleChallan", "Payment", "Receipt",
                          "Journal", "CashPayment"})
        numbering.insert(QString::fromUtf8(c), QStringLiteral("Automatic"));
    insertRow(db, QStringLiteral("VoucherNumbering"), numbering);
    QDate today = clockToday();
    int startYear = today.month() >= 4 ? today.year() : today.year() - 1;
    insertRow(db, QStringLiteral("FinancialYear"),
              {{QStringLiteral("StartDate"), isoDate(QDate(startYear, 4, 1))},
               {QStringLiteral("EndDate"), isoDate(QDate(startYear + 1, 3, 31))}});
    insertRow(db, QStringLiteral("DBInfo"), {{QStringLiteral("ON1"), 0}});
    exec(db, QStringLiteral("INSERT INTO BooksChange DEFAULT VALUES"));
    int pid = 1;
    for (const char* p : kPositions)
        insertRow(db, QStringLiteral("Position1"),
                  {{QStringLiteral("PositionID"), pid++},
                   {QStringLiteral("Position1"), QString::fromUtf8(p)},
                   {QStringLiteral("PositionName"), QString::fromUtf8(p)}});
    int sid = 1;
    for (const StateRow& s : kStates)
        insertRow(db, QStringLiteral("State"),
                  {{QStringLiteral("StateID"), QString::number(sid++)},
                   {QStringLiteral("StateName"), QString::fromUtf8(s.name)},
                   {QStringLiteral("StateType"), QStringLiteral("O")},
                   {QStringLiteral("StateCode"), QString::fromUtf8(s.code)}});
}

// A file written before each bank line kept its own clearing date holds one per voucher
// (Voucher.OD2): each of the voucher's lines of a bank (an account of Bank Accounts or of a group
// below it at any depth) that holds none takes it, and the voucher keeps none, so that the move is
// made once and a line the user later takes the date away from is never dated again by it. The
// dates read are the same as before: the later years' stamp is put back as it was.
void moveVoucherClearingDates(const QSqlDatabase& db) {
    if (scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Voucher WHERE OD2 IS NOT NULL)")).toInt() == 0)
        return;
    const QVariant stamp = scalar(db, QStringLiteral("SELECT Stamp FROM BooksChange LIMIT 1"));
    exec(db,
         QStringLiteral("WITH RECURSIVE Banks(id) AS (VALUES (?) UNION SELECT g.AccountsGroupID FROM AccountsGroup g "
                        "JOIN Banks b ON g.UnderGroupID = b.id) "
                        "UPDATE Ledger SET OD2 = (SELECT V.OD2 FROM Voucher V WHERE V.VoucherID = Ledger.VoucherID) "
                        "WHERE OD2 IS NULL AND VoucherID IN (SELECT VoucherID FROM Voucher WHERE OD2 IS NOT NULL) "
                        "AND AccountID IN (SELECT AccountID FROM Account WHERE AccountsGroupID IN (SELECT id FROM Banks))"),
         {groupId(AccountGroup::BankAccounts)});
    exec(db, QStringLiteral("UPDATE Voucher SET OD2 = NULL WHERE OD2 IS NOT NULL"));
    exec(db, QStringLiteral("UPDATE BooksChange SET Stamp = ?"), {stamp});
}

// A file of an older version, before its lines had keys: the column comes in and every line takes
// its key, before the key's index is made (one sorted build then, rather than an index kept up
// line by line). An older version wrote a case's cheque number on the case's voucher alone: it is
// written once on the case's cheque line (its bank payout: the last line paid out from the
// voucher's bank account of the cheque, ON11, for the cheque's amount, ON16), where every reader
// of a line's cheque reads it, so the case's other lines (a card, an eWallet) name none. True when
// the lines were keyed here: the keying is then stamped (stampLineKeying), once the table is there.
bool addLineKeys(const QSqlDatabase& db) {
    if (!linesUnkeyed(db))
        return false;
    exec(db, QStringLiteral("ALTER TABLE Ledger ADD COLUMN LineKey INTEGER"));
    giveLineKeys(db, true);
    if (!tableExists(db, QStringLiteral("Voucher")) || !columnExists(db, QStringLiteral("Voucher"), QStringLiteral("ON11")))
        return true;
    exec(db, QStringLiteral(
                 "UPDATE Ledger SET OT1 = (SELECT trim(V.ChequeNo) FROM Voucher V WHERE V.VoucherID = Ledger.VoucherID) "
                 "WHERE rowid IN (SELECT (SELECT MAX(L.rowid) FROM Ledger L WHERE L.VoucherID = V.VoucherID AND "
                 "L.SubType = 'Quick' AND L.DC = 'C' AND L.AccountID = V.ON11 AND L.Amount = V.ON16) FROM Voucher V "
                 "WHERE V.TransactionType = 'New Case' AND trim(IFNULL(V.ChequeNo, '')) <> '' AND NOT EXISTS "
                 "(SELECT 1 FROM Ledger K WHERE K.VoucherID = V.VoucherID AND trim(IFNULL(K.OT1, '')) <> ''))"));
    return true;
}

// The keys just given at a first opening take a stamp of their own (LineKeying), another at every
// such keying: a file put back from the same older backup again is keyed anew, under another.
void stampLineKeying(const QSqlDatabase& db) {
    exec(db, QStringLiteral("DELETE FROM LineKeying"));
    exec(db, QStringLiteral("INSERT INTO LineKeying (Stamp) VALUES (random())"));
}

// An opening stored below zero with its side (an older import took "-300" with "D") is counted by
// every balance as a credit of 300, while the lists that show the opening's size beside its side
// showed "-300.00 Dr.": it is stored as that credit, its size and the other side, so that every
// screen shows the one figure. The figures are the same as before: the later years' stamp is put
// back as it was.
QString negativeOpeningsSql() { return QStringLiteral("CAST(\"OpBal\" AS REAL) < 0"); }

bool negativeOpeningsStored(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Account\" WHERE %1)").arg(negativeOpeningsSql())).toInt() !=
           0;
}

void turnNegativeOpenings(const QSqlDatabase& db) {
    if (!negativeOpeningsStored(db))
        return;
    const QVariant stamp = scalar(db, QStringLiteral("SELECT Stamp FROM BooksChange LIMIT 1"));
    exec(db, QStringLiteral("UPDATE \"Account\" SET \"OpBal\" = -CAST(\"OpBal\" AS REAL), \"DC\" = CASE WHEN \"DC\" = 'D' "
                            "COLLATE BINARY THEN 'C' ELSE 'D' END WHERE %1")
                 .arg(negativeOpeningsSql()));
    exec(db, QStringLiteral("UPDATE BooksChange SET Stamp = ?"), {stamp});
}

// Steps after the declared schema, in order; each must be safe to run again.
void runUpgradeSteps(const QSqlDatabase& db) {
    // A settings table holds exactly one row: a database that lost it gets a blank one back.
    for (const char* table : {"Options", "VoucherNumbering", "DBInfo", "BooksChange"}) {
        QString t = QString::fromUtf8(table);
        if (scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(ident(t))).toInt() == 0)
            exec(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(ident(t)));
    }
    // Indexes that take the place of others (the new one made by the declared schema). A file
    // whose indexes were measured for the query planner (sqlite_stat1) has the new one measured
    // before the old one goes, so that the planner does not weigh it by guesswork against measured
    // ones.
    static const std::pair<const char*, const char*> kReplacedIndexes[] = {
        {"ixLedgerAccountBook", "ixLedgerAccountOrder"},
        {"ixRefAdjusted", "ixRefSetOffs"},
        {"ixVoucherPenalties", "ixVoucherFines"},
        {"ixRefDueSumsOpen", "ixRefDueSumsOpenLines"},
    };
    for (const auto& [oldName, newName] : kReplacedIndexes) {
        const QString old = QString::fromLatin1(oldName);
        if (!indexIn(db, QStringLiteral("main"), old))
            continue;
        if (tableExists(db, QStringLiteral("sqlite_stat1")) &&
            scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE idx = ?"), {old}).toInt() > 0)
            exec(db, QStringLiteral("ANALYZE %1").arg(ident(QString::fromLatin1(newName))));
        exec(db, QStringLiteral("DROP INDEX %1").arg(ident(old)));
    }
    moveVoucherClearingDates(db);
    giveLineKeys(db);
    turnNegativeOpenings(db);
    // A company made before the account of the results brought forward gets it once.
    addResultAccount(db);
}

}  // namespace

bool linesUnkeyed(const QSqlDatabase& db) {
    return tableExists(db, QStringLiteral("Ledger")) && !columnExists(db, QStringLiteral("Ledger"), QStringLiteral("LineKey"));
}

void giveLineKeys(const QSqlDatabase& db, bool noneHasOne) {
    // A line written without one (by an outside tool or an older copy of the program) is found by
    // the key's index, where NULL comes first.
    if (scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Ledger WHERE LineKey IS NULL)")).toInt() == 0)
        return;
    const QString mark = QString::fromLatin1(kLineKeyMark);
    qint64 base = issuedKeyMark(db, mark);
    if (!noneHasOne)
        base = std::max(base, scalar(db, QStringLiteral("SELECT IFNULL(MAX(LineKey), 0) FROM Ledger")).toLongLong());
    // Each line by its row: one pass, every key above the base and none twice, the lines keyed in
    // the order of their rows. The mark goes to the base and the highest row (the table's last
    // row, read from its tree), at or above every key given.
    exec(db, QStringLiteral("UPDATE Ledger SET LineKey = ? + rowid WHERE LineKey IS NULL"), {base});
    markIssuedKey(db, mark, base + scalar(db, QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM Ledger")).toLongLong());
}

namespace {

// Each kept-sum table, the table it is counted from, and the statement that fills it from there.
struct KeptSumFill {
    const char* kept;
    const char* from;
    const char* fill;
};
const KeptSumFill kKeptSumFills[] = {
    {"RefDueSums", "Ref",
     R"SQL(INSERT INTO "RefDueSums"("RefRow","RefID","RefNo","DueDate","RefAmount","VoucherID","AccountID","EntryDate","AccountName","Paise","ReceivedPaise") SELECT r.rowid, r."RefID", r."RefNo", r."DueDate", r."RefAmount", r."VoucherID", r."AccountID", r."EntryDate", r."AccountName", {paise r."RefAmount"}, COALESCE(a."Paise",0) FROM "Ref" r LEFT JOIN (SELECT "RefID", SUM({paise "RefAmount"}) AS "Paise" FROM "Ref" WHERE "Method"='Adjustment' AND "RefID" IS NOT NULL GROUP BY "RefID") a ON a."RefID"=r."RefID" WHERE r."Method"='New Ref';)SQL"},
    {"LedgerMonthSums", "Ledger",
     R"SQL(INSERT INTO "LedgerMonthSums"("AccountID","AccountsGroupID","Month","Paise") SELECT CAST(COALESCE("AccountID",0) AS INTEGER), CAST(COALESCE("AccountsGroupID",0) AS INTEGER), substr("EntryDate",1,7), SUM({paise "Amount1"}) FROM "Ledger" WHERE "EntryDate" IS NOT NULL AND "TranType" NOT IN ('Stock Issue','Stock Receive','Simple Payment','Simple Receipt') GROUP BY 1, 2, 3;)SQL"},
    {"LedgerTrialSums", "Ledger",
     R"SQL(INSERT INTO "LedgerTrialSums"("AccountID","Paise") SELECT CAST(COALESCE("AccountID",0) AS INTEGER), SUM({paise "Amount1"}) FROM "Ledger" WHERE "EntryDate" IS NOT NULL AND "TranType" NOT IN ('Stock Issue','Stock Receive','Simple Payment','Simple Receipt') GROUP BY 1;)SQL"},
    {"LedgerBookMonthSums", "Ledger",
     R"SQL(INSERT INTO "LedgerBookMonthSums"("Month","AccountID","Paise") SELECT substr("EntryDate",1,7), CAST(COALESCE("AccountID",0) AS INTEGER), SUM({paise "Amount1"}) FROM "Ledger" WHERE "EntryDate" IS NOT NULL AND COALESCE("ON5",0)=0 GROUP BY 1, 2;)SQL"},
    {"LedgerDays", "Ledger",
     R"SQL(INSERT INTO "LedgerDays"("EntryDate","DebitPaise","CreditPaise","Lines") SELECT "EntryDate", SUM(CASE WHEN "DC"='D' COLLATE BINARY THEN {paise "Amount"} ELSE 0 END), SUM(CASE WHEN "DC"='D' COLLATE BINARY THEN 0 ELSE {paise "Amount"} END), COUNT(*) FROM "Ledger" WHERE "EntryDate" IS NOT NULL GROUP BY "EntryDate";)SQL"},
    {"LedgerAccountDays", "Ledger",
     R"SQL(INSERT INTO "LedgerAccountDays"("AccountID","EntryDate","DebitPaise","CreditPaise","Lines","OddLines") SELECT "AccountID", "EntryDate", SUM(CASE WHEN "DC"='D' COLLATE BINARY AND ("Amount" IS NULL OR (typeof("Amount") IN ('real','integer') AND abs("Amount")<1e12 AND round("Amount"*100)/100.0="Amount")) THEN {paise "Amount"} ELSE 0 END), SUM(CASE WHEN "DC"='D' COLLATE BINARY OR NOT ("Amount" IS NULL OR (typeof("Amount") IN ('real','integer') AND abs("Amount")<1e12 AND round("Amount"*100)/100.0="Amount")) THEN 0 ELSE {paise "Amount"} END), COUNT(*), SUM(CASE WHEN ("Amount" IS NULL OR (typeof("Amount") IN ('real','integer') AND abs("Amount")<1e12 AND round("Amount"*100)/100.0="Amount")) THEN 0 ELSE 1 END) FROM "Ledger" WHERE "AccountID" IS NOT NULL AND "EntryDate" IS NOT NULL GROUP BY "AccountID", "EntryDate";)SQL"},
};

bool keptSumsHaveRows(const QSqlDatabase& db, const KeptSumFill& f) {
    return scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(ident(QString::fromUtf8(f.kept)))).toInt() != 0;
}

}  // namespace

// The kept month and day sums and the items' due sums of a file whose lines were written before the tables existed, filled
// from the lines once; a file that has them is left alone without reading its lines (the upkeep
// runs at every opening, and a test of emptiness inside the filling statement still walks every
// line).
void fillKeptSums(const QSqlDatabase& db) {
    for (const KeptSumFill& f : kKeptSumFills)
        if (!keptSumsHaveRows(db, f))
            exec(db, withPaise(QString::fromUtf8(f.fill), true));
}

namespace {

// The voucher ids the lines name without a voucher row, counted afresh from the lines whenever the
// upkeep runs: a file the triggers have not always kept (an older one, or one whose schema was
// touched) gets the whole set. Each distinct id once from the lines' voucher index, each looked up
// by its voucher's own key.
void fillLedgerVoucherGaps(const QSqlDatabase& db) {
    exec(db, QStringLiteral("DELETE FROM \"LedgerVoucherGaps\""));
    exec(db, QStringLiteral(
                 "INSERT OR IGNORE INTO \"LedgerVoucherGaps\"(\"VoucherID\") SELECT CAST(L.\"VoucherID\" AS INTEGER) FROM "
                 "(SELECT DISTINCT \"VoucherID\" FROM \"Ledger\" INDEXED BY ixLedgerVoucher WHERE typeof(\"VoucherID\") IN "
                 "('integer','real') AND \"VoucherID\" = CAST(\"VoucherID\" AS INTEGER)) L "
                 "WHERE NOT EXISTS (SELECT 1 FROM \"Voucher\" V WHERE V.\"VoucherID\" = L.\"VoucherID\")"));
}

}  // namespace

// The paise of an account's main-book lines (ON5 0 or empty), for a statement over Account.
QString accountLinePaiseSql() {
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM \"Ledger\" L WHERE L.\"AccountID\" = \"Account\".\"AccountID\" "
                          "AND COALESCE(L.\"ON5\", 0) = 0)")
        .arg(storedPaiseCall(QStringLiteral("L.\"Amount1\"")));
}

namespace {

// The kept line sums of a file that another schema last brought up are counted again from the
// lines (by the triggers' own rounding): an older program, or the year change of one that copied
// the closing year's sums into the new year, may have left them wrong. An account whose kept sum
// is not its live lines' gets the lines' sum, and its kept balance its opening plus that sum; a
// sum not known yet (NULL) is left for the balance refresh to count. One pass over the account
// index of the lines, once per schema.
void recountKeptLineSums(const QSqlDatabase& db) {
    const QString lines = accountLinePaiseSql();
    exec(db, QStringLiteral("UPDATE Account SET LedgerPaise = %1, Amount1 = COALESCE(OpBal1, 0) + %1 / 100.0 "
                            "WHERE LedgerPaise IS NOT NULL AND LedgerPaise <> %1")
                 .arg(lines));
}

// The cached balance of every account is its closing balance: the opening plus the kept sum of its
// lines, that sum counted from the lines where it is not known yet (NULL). A file an older program
// wrote may hold in Amount1 the figure a statement as on an earlier day left there. One statement
// over the accounts, writing only the rows that are off; the lines are read only for a NULL sum.
QString closingBalanceOff() {
    return QStringLiteral("\"LedgerPaise\" IS NULL OR \"Amount1\" IS NULL OR typeof(\"Amount1\") NOT IN ('integer','real') "
                          "OR abs(\"Amount1\" - (COALESCE(\"OpBal1\", 0) + \"LedgerPaise\" / 100.0)) >= 0.005");
}

bool closingBalancesAreKept(const QSqlDatabase& db) {
    return scalar(db, QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM \"Account\" WHERE %1)").arg(closingBalanceOff()))
               .toInt() != 0;
}

void keepClosingBalances(const QSqlDatabase& db) {
    const QString sum = QStringLiteral("COALESCE(\"LedgerPaise\", %1)").arg(accountLinePaiseSql());
    exec(db, QStringLiteral("UPDATE \"Account\" SET \"LedgerPaise\" = %1, \"Amount1\" = COALESCE(\"OpBal1\", 0) + %1 / 100.0 "
                            "WHERE %2")
                 .arg(sum, closingBalanceOff()));
}

// Drops each trigger of the file whose text is not the declared one, for the schema to make again
// as declared. True when a declared trigger of a kept sum was missing or had another text (an older program's,
// or one a tool put back otherwise): the lines written meanwhile, or counted by another rounding,
// have left the kept sums that trigger keeps wrong.
bool dropTriggersNotAsDeclared(const QSqlDatabase& db) {
    static const QString declaredPrefix = QStringLiteral("CREATE TRIGGER IF NOT EXISTS ");
    QHash<QString, QString> stored;  // by name in lower case: SQLite's own text of the trigger
    {
        QSqlQuery q = exec(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'"));
        while (q.next())
            stored.insert(q.value(0).toString().toLower(), q.value(1).toString());
    }
    bool putBack = false;
    for (const QString& st : parse(kCompanySql).otherStatements) {
        if (!st.startsWith(declaredPrefix))
            continue;
        // SQLite keeps a trigger's text from its name on, after "CREATE TRIGGER ".
        const QString rest = st.mid(declaredPrefix.size());
        const QString name = rest.section(QLatin1Char(' '), 0, 0);
        const auto it = stored.constFind(name.toLower());
        if (it != stored.constEnd() && *it == QStringLiteral("CREATE TRIGGER ") + rest)
            continue;
        // The books' change stamp and the accounts' own stamps keep no sum: they are made again
        // without a recount.
        if (!name.startsWith(QLatin1String("trBooksChange")) && name != QLatin1String("trAccountStamp"))
            putBack = true;
        if (it != stored.constEnd())
            exec(db, QStringLiteral("DROP TRIGGER %1").arg(ident(name)));
    }
    return putBack;
}

// Users' passwords still held in clear by an older database are replaced by their hashes.
void hashClearPasswords(const QSqlDatabase& db, const ClearSecrets& secrets) {
    QSqlQuery q = exec(db, QStringLiteral("SELECT rowid, Password, Password1 FROM Users"));
    struct Change {
        qint64 rowid;
        QString column, value;
    };
    QVector<Change> changes;
    while (q.next())
        for (int c = 1; c <= 2; ++c) {
            const QString stored = q.value(c).toString();
            if (!stored.isEmpty() && !secrets.isHashed(stored))
                changes.push_back({q.value(0).toLongLong(), c == 1 ? QStringLiteral("Password") : QStringLiteral("Password1"),
                                   secrets.hash(stored)});
        }
    for (const Change& ch : changes)
        exec(db, QStringLiteral("UPDATE Users SET %1=? WHERE rowid=?").arg(ident(ch.column)), {ch.value, ch.rowid});
}

// The mark of the declared schema a file was last brought up to: a hash of the schema text kept
// in the file's user_version, so that an opening can tell whether anything is left to do without
// taking the write lock. (FNV-1a, folded to 31 bits: the same on every machine and every run.)
int schemaStamp() {
    static const int stamp = [] {
        // The schema as it is made, the rounding of its triggers written out.
        const QByteArray text = withPaise(QString::fromUtf8(kCompanySql)).toUtf8();
        quint32 h = 2166136261u;
        for (const char c : text)
            h = (h ^ quint8(c)) * 16777619u;
        return int(h & 0x7fffffff) | 1;  // never 0, the mark of a file nothing has stamped
    }();
    return stamp;
}

qint64 schemaCookie(const QSqlDatabase& db) { return scalar(db, QStringLiteral("PRAGMA schema_version")).toLongLong(); }

// Stamps the file with the declared schema and keeps its schema cookie as it stands now, after
// everything the upkeep made (SchemaMark).
void markSchema(const QSqlDatabase& db) {
    exec(db, QStringLiteral("PRAGMA user_version = %1").arg(schemaStamp()));
    exec(db, QStringLiteral("DELETE FROM SchemaMark"));
    exec(db, QStringLiteral("INSERT INTO SchemaMark (Cookie) VALUES (?)"), {schemaCookie(db)});
}

// True when the file needs none of the upkeep: stamped with the declared schema, its settings
// rows present and no user password left in clear. Reads only.
bool schemaIsCurrent(const QSqlDatabase& db, const ClearSecrets& secrets) {
    if (scalar(db, QStringLiteral("PRAGMA user_version")).toInt() != schemaStamp())
        return false;
    for (const char* table : {"Options", "VoucherNumbering", "DBInfo", "BooksChange"})
        if (scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(ident(QString::fromUtf8(table)))).toInt() == 0)
            return false;
    if (secrets.hash && secrets.isHashed) {
        QSqlQuery q = exec(db, QStringLiteral("SELECT Password, Password1 FROM Users"));
        while (q.next())
            for (int c = 0; c < 2; ++c)
                if (!q.value(c).toString().isEmpty() && !secrets.isHashed(q.value(c).toString()))
                    return false;
    }
    return true;
}

// True when the upkeep would change nothing in the file, told by reads of a few rows: it is
// stamped with the declared schema (schemaIsCurrent) and nothing has made or dropped a table,
// column, index or trigger since the upkeep last finished with it (its schema cookie is the one
// kept in SchemaMark), and each kept-sum table the upkeep fills has rows or has nothing to be
// filled from. Whatever else, an older file or one whose schema was touched gets the whole upkeep.
bool upkeepIsDone(const QSqlDatabase& db, const ClearSecrets& secrets) {
    if (scalar(db, QStringLiteral("PRAGMA user_version")).toInt() != schemaStamp() ||
        !tableExists(db, QStringLiteral("SchemaMark")))
        return false;
    const QVariant kept = scalar(db, QStringLiteral("SELECT Cookie FROM SchemaMark LIMIT 1"));
    if (kept.isNull() || kept.toLongLong() != schemaCookie(db) || !schemaIsCurrent(db, secrets))
        return false;
    // A line written without a key since (an outside tool, an older copy of the program).
    if (scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Ledger WHERE LineKey IS NULL)")).toInt() != 0)
        return false;
    for (const KeptSumFill& f : kKeptSumFills)
        if (!keptSumsHaveRows(db, f) &&
            scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(ident(QString::fromUtf8(f.from)))).toInt() != 0)
            return false;
    // A plan an older version (of this schema too) wrote with its lines dated apart.
    if (plansDatedApartStored(db))
        return false;
    // An opening an older version stored below zero.
    if (negativeOpeningsStored(db))
        return false;
    return true;
}

// SQLite's "busy" and "locked": another connection holds the write lock past the wait.
bool isLockedOut(const DbError& e) { return e.number() == 5 || e.number() == 6; }

// A small write of the upkeep to a file it has brought up already, in a transaction of its own:
// while another program is writing, it is left to the next opening.
void writeUnlessLockedOut(const QSqlDatabase& db, const std::function<void()>& write) {
    try {
        Transaction tx(db);
        write();
        tx.commit();
    } catch (const DbError& e) {
        if (!isLockedOut(e))
            throw;
    }
}

// A mail password an older file holds in clear is handed over and emptied, outside the upkeep's
// transaction: a keyring may take its time.
void handOverMailPassword(const QSqlDatabase& db, const ClearSecrets& secrets) {
    if (!secrets.keepMailPassword)
        return;
    const QString mail =
        scalar(db, QStringLiteral("SELECT OT3 FROM Company WHERE OT3 IS NOT NULL AND OT3 <> '' LIMIT 1")).toString();
    if (!mail.isEmpty()) {
        secrets.keepMailPassword(mail);
        exec(db, QStringLiteral("UPDATE Company SET OT3=NULL WHERE OT3 IS NOT NULL"));
    }
}

}  // namespace

void recountKeptSums(const QSqlDatabase& db, const UpkeepWatch& watch) {
    constexpr int steps = int(std::size(kKeptSumFills)) + 2;
    int done = 0;
    const auto step = [&] {
        if (watch.recounting)
            watch.recounting(done++, steps);
    };
    for (const KeptSumFill& f : kKeptSumFills) {
        step();
        exec(db, QStringLiteral("DELETE FROM %1").arg(ident(QString::fromUtf8(f.kept))));
        exec(db, withPaise(QString::fromUtf8(f.fill), true));
    }
    step();
    fillLedgerVoucherGaps(db);
    step();
    recountKeptLineSums(db);
    step();
}

QStringList companyTableStatements(const QString& table) {
    const ParsedSchema p = parse(kCompanySql);
    QStringList out;
    for (const TableDef& t : p.tables)
        if (t.name == table)
            out << t.createSql;
    const QString on = QStringLiteral(" ON \"%1\"(").arg(table);
    for (const QString& st : p.otherStatements)
        if ((st.startsWith(QLatin1String("CREATE INDEX")) || st.startsWith(QLatin1String("CREATE UNIQUE INDEX"))) &&
            st.contains(on))
            out << st;
    return out;
}

void createCompanyDatabase(const QSqlDatabase& db) {
    Transaction tx(db);
    applySchema(db, kCompanySql);
    insertDefaults(db);
    markSchema(db);
    tx.commit();
}

void UpdateDatabaseSchema(const QSqlDatabase& db, const ClearSecrets& secrets, const UpkeepWatch& watch) {
    // The upkeep runs at every opening: a file it has already brought up to date is only read.
    bool done = false;
    try {
        done = upkeepIsDone(db, secrets);
    } catch (const DbError&) {
        // a file that cannot be read so far gets the whole upkeep, which reports what fails
    }
    if (done) {
        // A company of this schema made before the account of the results brought forward, or one
        // whose own account of that name has been renamed since, gets it (a cheap look: its key).
        if (scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Account WHERE AccountID = ?)"), {kResultAccountId})
                    .toInt() == 0 &&
            resultAccountState(db) == ResultAccountState::Missing)
            writeUnlessLockedOut(db, [&] { addResultAccount(db); });
        if (!closingBalancesAreKept(db))
            writeUnlessLockedOut(db, [&] { keepClosingBalances(db); });
        handOverMailPassword(db, secrets);
        return;
    }
    try {
        Transaction tx(db);
        const bool otherSchema = scalar(db, QStringLiteral("PRAGMA user_version")).toInt() != schemaStamp();
        const bool triggersPutBack = dropTriggersNotAsDeclared(db);
        const bool carriedOrderAdded =
            tableExists(db, QStringLiteral("Ref")) && !columnExists(db, QStringLiteral("Ref"), QStringLiteral("CarriedOrder"));
        const bool keyedNow = addLineKeys(db);
        applySchema(db, kCompanySql);
        if (keyedNow)
            stampLineKeying(db);
        runUpgradeSteps(db);
        // The items an older version carried into the year hold no place among the year's items:
        // each takes its case's, once, so that every pending list pays the cases in the order they
        // were made (the file another schema brought up last, or one whose column was added now).
        if (otherSchema || carriedOrderAdded)
            fillOlderCarriedOrders(db);
        if (triggersPutBack) {
            // Lines may have been written while a trigger was missing, or counted by another
            // rounding: every kept table is counted again from the lines.
            recountKeptSums(db, watch);
        } else {
            fillKeptSums(db);
            fillLedgerVoucherGaps(db);
            if (otherSchema)
                recountKeptLineSums(db);
        }
        // After the kept sums are whole: their triggers follow the plans' lines as they move.
        balancePlansDatedApart(db);
        keepClosingBalances(db);
        if (secrets.hash && secrets.isHashed)
            hashClearPasswords(db, secrets);
        markSchema(db);
        tx.commit();
    } catch (const DbError& e) {
        // Another program is writing to the company: when the file already has everything the
        // upkeep would give it, the opening goes on without it; otherwise the opening fails.
        if (!isLockedOut(e) || !schemaIsCurrent(db, secrets))
            throw;
        return;
    }
    handOverMailPassword(db, secrets);
}

void createCompanyList(const QSqlDatabase& db) {
    Transaction tx(db);
    applySchema(db, kCompanyListSql);
    if (scalar(db, QStringLiteral("SELECT count(*) FROM \"Path\"")).toInt() == 0)
        insertRow(db, QStringLiteral("Path"),
                  {{QStringLiteral("Defaultpath"), QStringLiteral("Data")},
                   {QStringLiteral("OT1"), QStringLiteral("N")},
                   {QStringLiteral("ON10"), 0},
                   {QStringLiteral("ON11"), 0}});
    tx.commit();
}

void createPackage(const QSqlDatabase& db) {
    Transaction tx(db);
    applySchema(db, kPackageSql);
    if (scalar(db, QStringLiteral("SELECT count(*) FROM \"Develop\"")).toInt() == 0)
        insertRow(db, QStringLiteral("Develop"),
                  {{QStringLiteral("Product"), QStringLiteral("Halvane")},
                   {QStringLiteral("ON10"), 0},
                   {QStringLiteral("ON19"), 0},
                   {QStringLiteral("ON20"), 0}});
    tx.commit();
}

void createSms(const QSqlDatabase& db) {
    Transaction tx(db);
    applySchema(db, kSmsSql);
    tx.commit();
}

void createDbInfo(const QSqlDatabase& db) {
    Transaction tx(db);
    applySchema(db, kDbInfoSql);
    tx.commit();
}

void createWa(const QSqlDatabase& db) {
    Transaction tx(db);
    applySchema(db, kWaSql);
    tx.commit();
}

}  // namespace hv::schema
