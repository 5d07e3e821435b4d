#include "maintenance/YearCarriedCases.h"

#include "masters/PreviousYearFile.h"
#include "platform/Db.h"
#include "platform/SqlRows.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace hv {

namespace {

const QString kYccKinds = QStringLiteral("('New Case', 'Old Case')");

// A case's key as the carried instalments and the vouchers compare it: kind and number in any
// letter case, the party by its number (as QVariant's toString, toLower and toDouble give them;
// the common cells, an ASCII text and a whole number, without a QVariant made).
void yccAppendLowered(QByteArray& out, const SqlRows& r, int column) {
    switch (r.kind(column)) {
    case SqlRows::Cell::Null: return;
    case SqlRows::Cell::Integer: out += QByteArray::number(r.integer(column)); return;
    case SqlRows::Cell::Real: out += r.value(column).toString().toLower().toUtf8(); return;
    case SqlRows::Cell::Text: break;
    }
    const QByteArrayView t = r.utf8(column);
    for (const char c : t)
        if (quint8(c) >= 0x80) {
            out += r.text(column).toLower().toUtf8();
            return;
        }
    for (const char c : t)
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
// Written into key (its room kept from row to row). A party number stored as a real of a whole
// value (as a REAL column gives it) is written as that whole number: its 17 digits show the same.
void yccKey(QByteArray& key, const SqlRows& r, int kind, int caseNo, int party) {
    key.resize(0);
    yccAppendLowered(key, r, kind);
    key += '\x1f';
    yccAppendLowered(key, r, caseNo);
    key += '\x1f';
    constexpr qint64 exact = qint64(1) << 53;
    const SqlRows::Cell cell = r.kind(party);
    if (cell == SqlRows::Cell::Integer && r.integer(party) > -exact && r.integer(party) < exact) {
        key += QByteArray::number(r.integer(party));
        return;
    }
    if (cell == SqlRows::Cell::Real) {
        const double d = r.real(party);
        if (d > -double(exact) && d < double(exact) && double(qint64(d)) == d) {
            key += QByteArray::number(qint64(d));
            return;
        }
    }
    key += QByteArray::number(r.value(party).toDouble(), 'g', 17);
}
QByteArray yccKey(const SqlRows& r, int kind, int caseNo, int party) {
    QByteArray key;
    yccKey(key, r, kind, caseNo, party);
    return key;
}

// A text as a JSON string, as QJsonDocument writes it: the quote, the backslash and the control
// characters escaped, the rest as UTF-8 (a text not valid as UTF-8 as QString reads it).
void yccAppendJsonString(QByteArray& out, QByteArrayView utf8) {
    bool ascii = true;
    for (const char c : utf8)
        if (quint8(c) >= 0x80) {
            ascii = false;
            break;
        }
    QByteArray valid;
    if (!ascii) {
        valid = QString::fromUtf8(utf8).toUtf8();
        utf8 = valid;
    }
    out += '"';
    qsizetype plain = 0;  // where the run of characters written as they are starts
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (quint8(c) >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char code[] = {'\\', 'u', '0', '0', hex[quint8(c) >> 4], hex[quint8(c) & 15]};
            out.append(code, sizeof code);
        }
        }
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
    out += '"';
}

// A real as QJsonDocument writes it: its shortest form that reads back as the same double (-0 as
// 0); one not finite as null. Written straight into the text: a voucher row holds dozens.
void yccAppendJsonReal(QByteArray& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, d == 0 ? 0.0 : d);
    out.append(text, r.ptr - text);
}
void yccAppendJsonInteger(QByteArray& out, qint64 n) {
    char text[24];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, n);
    out.append(text, r.ptr - text);
}

// A voucher row as one JSON object by column name, as QJsonDocument writes a QJsonObject of it: its
// keys in QString order, a whole number as it is, a real in its shortest form that reads back as
// the same double, one not finite as null. A column without a value is left out: its readers find
// nothing by its name either way (json_extract and QVariantMap::value give no value), and a case's
// row holds mostly such columns, which would write most of its text.
struct YccColumn {
    QString name;
    QByteArray key;  // the name written as JSON with its colon ("\"VoucherID\":")
    int at = 0;      // its place in the row
};
// Written into out, emptied first.
void yccRowJson(const SqlRows& r, const QList<YccColumn>& columns, QByteArray& out) {
    out.resize(0);  // its room kept
    out += '{';
    for (const YccColumn& c : columns) {
        const int i = c.at;
        if (r.kind(i) == SqlRows::Cell::Null)
            continue;
        if (out.size() > 1)
            out += ',';
        out += c.key;
        switch (r.kind(i)) {
        case SqlRows::Cell::Null: break;
        case SqlRows::Cell::Integer: yccAppendJsonInteger(out, r.integer(i)); break;
        case SqlRows::Cell::Real: yccAppendJsonReal(out, r.real(i)); break;
        case SqlRows::Cell::Text: yccAppendJsonString(out, r.utf8(i)); break;
        }
    }
    out += '}';
}

struct YccCase {
    QByteArray key;
    QVariant kind, caseNo, party;  // as the carried instalments hold them
    qint64 voucherId = 0;          // the closing year's voucher of the case, 0 when none
    QString partyName, entryDate;
    QByteArray json;  // the voucher row as JSON text
};

}  // namespace

YearCaseVouchers yearCaseVouchersOf(const QSqlDatabase& db, const QString& schemaName) {
    const QString s = ident(schemaName);
    YearCaseVouchers out;
    // The latest voucher of each case.
    QHash<qint64, QByteArray> keyOf;
    {
        QHash<QByteArray, qint64> latest;
        QByteArray key;
        SqlRows r(db, QStringLiteral("SELECT VoucherID, TransactionType, PurchaseBillNo, PartyID FROM %1.Voucher "
                                     "WHERE TransactionType IN %2")
                          .arg(s, kYccKinds));
        while (r.next()) {
            yccKey(key, r, 1, 2, 3);
            qint64& id = latest[key];
            id = std::max(id, r.value(0).toLongLong());
        }
        for (auto it = latest.constBegin(); it != latest.constEnd(); ++it)
            if (it.value() != 0)
                keyOf.insert(it.value(), it.key());
    }
    if (keyOf.isEmpty())
        return out;
    // The columns by name with their places in the order "SELECT *" gives them.
    QList<YccColumn> columns;
    int id = -1, name = -1, date = -1;
    {
        SqlRows c(db, QStringLiteral("PRAGMA %1.table_info(Voucher)").arg(s));
        while (c.next()) {
            YccColumn column;
            column.name = c.text(1);
            column.at = int(columns.size());
            if (column.name == QLatin1String("VoucherID"))
                id = column.at;
            else if (column.name == QLatin1String("PartyName"))
                name = column.at;
            else if (column.name == QLatin1String("EntryDate"))
                date = column.at;
            yccAppendJsonString(column.key, column.name.toUtf8());
            column.key += ':';
            columns << column;
        }
    }
    std::stable_sort(columns.begin(), columns.end(), [](const YccColumn& a, const YccColumn& b) { return a.name < b.name; });
    QStringList ids;
    for (auto it = keyOf.constBegin(); it != keyOf.constEnd(); ++it)
        ids << QString::number(it.key());
    SqlRows r(db, QStringLiteral("SELECT * FROM %1.Voucher WHERE VoucherID IN (SELECT value FROM json_each(?))").arg(s),
              {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')});
    QByteArray row;  // one row's text, its room kept from row to row
    while (r.next()) {
        const auto it = keyOf.constFind(r.integer(id));
        if (it == keyOf.constEnd())
            continue;
        YearCaseVoucher& v = out[*it];
        v.voucherId = it.key();
        v.partyName = name < 0 ? QString() : r.value(name).toString();
        v.entryDate = date < 0 ? QString() : r.value(date).toString();
        yccRowJson(r, columns, row);
        v.json = QByteArray(row.constData(), row.size());
    }
    return out;
}

void yearCarryCaseContext(const QSqlDatabase& db, const YearCaseVouchers* closingCases) {
    // The highest whole case number of each kind: the closing year's cases, what it carried, and
    // what the years before it gave.
    const bool oldNumbers = tableIn(db, QStringLiteral("old"), QStringLiteral("CarriedCaseNumber"));
    const QString digits = QStringLiteral(" GLOB '[0-9]*' AND NOT %1 GLOB '*[^0-9]*'");
    exec(db, QStringLiteral("INSERT INTO main.CarriedCaseNumber (TransactionType, HighestNo) SELECT k, MAX(n) FROM ("
                            "SELECT TransactionType AS k, CAST(PurchaseBillNo AS INTEGER) AS n FROM old.Voucher "
                            "WHERE TransactionType IN %1 AND PurchaseBillNo%2 "
                            "UNION ALL SELECT TransactionType, CAST(OT1 AS INTEGER) FROM old.Ref WHERE VoucherID = 0 "
                            "AND Method = 'New Ref' AND TransactionType IN %1 AND OT1%3%4) "
                            "WHERE k IS NOT NULL AND n IS NOT NULL GROUP BY k COLLATE NOCASE")
                 .arg(kYccKinds, digits.arg(QStringLiteral("PurchaseBillNo")), digits.arg(QStringLiteral("OT1")),
                      oldNumbers ? QStringLiteral(" UNION ALL SELECT TransactionType, HighestNo FROM old.CarriedCaseNumber")
                                 : QString()));

    // The cases carried now, in the order their first instalments were carried.
    QVector<YccCase> cases;
    QHash<QByteArray, qsizetype> at;
    {
        // The new year's references are all carried rows (VoucherID 0) so far: read in table order,
        // not through the voucher index, which would visit each row from there.
        SqlRows r(db, QStringLiteral("SELECT TransactionType, OT1, AccountID FROM main.Ref NOT INDEXED WHERE VoucherID = 0 "
                                     "AND Method = 'New Ref' AND TransactionType IN %1 ORDER BY rowid")
                          .arg(kYccKinds));
        // A case's instalments come one after the other: a key as the row before it is known.
        QByteArray key, last;
        while (r.next()) {
            yccKey(key, r, 0, 1, 2);
            if (key == last)
                continue;
            last = key;
            last.detach();
            if (at.contains(key))
                continue;
            at.insert(key, cases.size());
            YccCase c;
            c.key = key;
            c.kind = r.value(0);
            c.caseNo = r.value(1);
            c.party = r.value(2);
            cases.push_back(c);
        }
    }
    if (cases.isEmpty())
        return;
    // Each case's voucher in the closing year, read here unless read already.
    YearCaseVouchers read;
    if (!closingCases) {
        read = yearCaseVouchersOf(db, QStringLiteral("old"));
        closingCases = &read;
    }
    for (YccCase& c : cases) {
        const auto it = closingCases->constFind(c.key);
        if (it == closingCases->constEnd())
            continue;
        c.voucherId = it->voucherId;
        c.partyName = it->partyName;
        c.entryDate = it->entryDate;
        c.json = it->json;
    }
    // A case the closing year carried itself keeps the row it was carried with.
    if (tableIn(db, QStringLiteral("old"), QStringLiteral("CarriedCase"))) {
        SqlRows r(db, QStringLiteral("SELECT TransactionType, PurchaseBillNo, PartyID, PartyName, EntryDate, "
                                     "Voucher FROM old.CarriedCase ORDER BY CaseRow"));
        while (r.next()) {
            const auto it = at.constFind(yccKey(r, 0, 1, 2));
            if (it == at.constEnd() || cases.at(*it).voucherId != 0)
                continue;
            YccCase& c = cases[*it];
            c.partyName = r.value(3).toString();
            c.entryDate = r.value(4).toString();
            c.json = r.value(5).toString().toUtf8();
        }
    }
    // Each case's row bound straight into SQLite, its voucher's text as its UTF-8 bytes, taken as
    // text by the statement (CAST ... AS TEXT) without a change. A cell of its key without a value,
    // and a name or a date the voucher does not give, is an empty text; a number that is not
    // finite is no value.
    SqlRows put(db, QStringLiteral("INSERT INTO main.CarriedCase (TransactionType, PurchaseBillNo, PartyID, PartyName, "
                                   "EntryDate, Voucher) VALUES (?, ?, ?, ?, ?, CAST(? AS TEXT))"));
    const auto cell = [](const QVariant& v) {
        if (v.isNull())
            return QVariant(QStringLiteral(""));
        if (v.typeId() == QMetaType::Double && !std::isfinite(v.toDouble()))
            return QVariant();
        return v;
    };
    const auto text = [](const QString& t) { return QVariant(t.isNull() ? QStringLiteral("") : t); };
    for (const YccCase& c : cases) {
        if (c.json.isEmpty())
            continue;
        put.restartWith({cell(c.kind), cell(c.caseNo), cell(c.party), text(c.partyName), text(c.entryDate), c.json});
        put.next();
    }
    // The party under this year's name: the closing year's voucher, or the row an earlier year
    // carried, may name the account as it was called there.
    yearCarriedCaseNames(db);
}

void yearCarriedCaseNames(const QSqlDatabase& db) {
    exec(db, QStringLiteral("UPDATE main.CarriedCase SET PartyName = a.AccountName FROM main.Account a WHERE a.AccountID = "
                            "CarriedCase.PartyID AND CarriedCase.PartyName IS NOT a.AccountName COLLATE BINARY"));
}

}  // namespace hv
