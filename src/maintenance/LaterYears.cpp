#include "maintenance/LaterYears.h"
#include "maintenance/YearChange.h"

#include "app/DataEvents.h"
#include "app/LoginState.h"
#include "masters/PreviousYearFile.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"
#include "platform/SqlRows.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace hv {

namespace {

// How a later year takes in what changed before it, as the user does it.
QString lyUpdateHow() {
    return QStringLiteral("Opening Balance Editor, \"Click here to Automatically Update From Previous Year Closing "
                          "Balances\", then Save");
}

QString lyYearsList(const QVector<CompanyListEntry>& years, const QString& between) {
    QStringList out;
    for (const CompanyListEntry& e : years)
        out << QStringLiteral("%1, %2, in %3").arg(e.listedName(), e.fyText(), e.path);
    return out.join(between);
}

// The session of the open year: its books' stamp when it was opened, whether a save of the
// session has told of its later years yet, and those years once looked for.
struct LySession {
    QString folder;
    QVariant openedStamp;  // invalid: not read at the opening
    bool told = false;
    bool looked = false;
    QVector<CompanyListEntry> later;
};
LySession& lySession() {
    static LySession s;
    return s;
}

// Whether the previous year's stamp now is another than the one its carry read. A stamp missing on
// one side only counts as a change: the carry read a file that kept none (written by an older
// program) and that year has been written since, or the year now holds a file that keeps none (an
// older copy put back). Missing on both sides, the file is the one the carry read, never written
// by a program that keeps the stamp since.
bool lyStampChanged(const QVariant& carried, const QVariant& now) {
    if (carried.isNull() || now.isNull())
        return carried.isNull() != now.isNull();
    return carried.toLongLong() != now.toLongLong();
}

void lyTellOfEntry() {
    const LoginState& l = login();
    if (!l.companyOpen || l.CompanyFolder.isEmpty())
        return;
    LySession& s = lySession();
    if (!sameFolder(s.folder, l.CompanyFolder)) {
        s = LySession{};
        s.folder = l.CompanyFolder;
    }
    if (s.told)
        return;
    // Only a save that changed what the later years carry (the stamp moved since the opening) is
    // theirs to hear of: a mobile number, a narration of nothing carried, a regrouping of copies
    // tells nothing.
    if (s.openedStamp.isValid()) {
        try {
            if (!lyStampChanged(s.openedStamp, booksChangeStamp(companyDb(), QStringLiteral("main"))))
                return;
        } catch (const std::exception&) {
            // a stamp that cannot be read: told as before
        }
    }
    if (!s.looked) {
        try {
            s.later = laterYearsOf(s.folder, dataPathText());
        } catch (const std::exception&) {
            s.later.clear();  // a data path that cannot be read names no later year
        }
        s.looked = true;
    }
    if (s.later.isEmpty())
        return;
    s.told = true;
    Msg::info(QStringLiteral("This financial year has later years:\r%1\r\rThey keep what was carried into them: what is "
                             "saved here reaches them only through their update from the previous year, run in each "
                             "of them in turn, the earliest first (%2).")
                  .arg(lyYearsList(s.later, QStringLiteral("\r")), lyUpdateHow()),
              QStringLiteral("Later Financial Years"));
}

}  // namespace

QVector<CompanyListEntry> laterYearsOf(const QString& folder, const QString& dataPathText) {
    const QVector<CompanyListEntry> scanned = ScanCompanies(dataPathText);
    QVector<CompanyListEntry> out;
    QStringList met{folder};
    QStringList step{folder};
    while (!step.isEmpty()) {
        QStringList next;
        for (const QString& from : std::as_const(step))
            for (const CompanyListEntry& e : nextYearsAmong(scanned, from)) {
                if (std::any_of(met.cbegin(), met.cend(), [&e](const QString& f) { return sameFolder(f, e.path); }))
                    continue;
                met << e.path;
                next << e.path;
                out << e;
            }
        step = next;
    }
    return out;
}

QString laterYearsToUpdateText(const QString& folder) {
    QVector<CompanyListEntry> later;
    try {
        later = laterYearsOf(folder, dataPathText());
    } catch (const std::exception&) {
        return QString();
    }
    if (later.isEmpty())
        return QString();
    return QStringLiteral("The later financial years still hold what this year carried before: %1. Update each of "
                          "them from its previous year in turn, the earliest first (%2).")
        .arg(lyYearsList(later, QStringLiteral("; ")), lyUpdateHow());
}

QVariant booksChangeStamp(const QSqlDatabase& db, const QString& schemaName) {
    if (!tableIn(db, schemaName, QStringLiteral("BooksChange")))
        return QVariant();
    return scalar(db, QStringLiteral("SELECT Stamp FROM %1.BooksChange LIMIT 1").arg(ident(schemaName)));
}

namespace {

// The rows of one table a later year carries: the columns that count (empty: all of them), and
// those that do not.
struct LyCarriedRows {
    const char* table;
    const char* where;
    std::initializer_list<const char*> counted;
    std::initializer_list<const char*> notCounted;
};
const LyCarriedRows kLyCarriedOut[] = {
    // The items and opening bills: what the carry of the year after reads of them (a year holds
    // many, and most of Ref's columns are never written for them).
    {"Ref",
     "VoucherID = 0",
     {"RefID", "RefNo", "VchNo", "TransactionType", "AccountID", "Method", "RefAmount", "DC", "DueDate", "EntryDate",
      "Date", "OT1", "OT2", "OT4", "DrawNo", "DrawName", "SubType", "ON1", "ON2", "ON3", "ON4", "ON6", "CarriedFrom",
      "CarriedOrder", "CarriedFinePaid"},
     {}},
    {"CarriedLoan", "1", {}, {}},
    // A bank line's own key, the clearing date it was carried with (a later year carries the date
    // it holds, OD2) and the row it had in its year, which a save of its voucher there changes
    // (a later year finds it by what it is and its place among the voucher's lines); and its
    // voucher's long narration, which only reads its cheque out of its Remarks.
    {"CarriedBankLine", "1", {}, {"LineID", "CarriedOD2", "OriginLine", "LongNarration"}},
    {"CarriedDrawMonth", "1", {}, {}},
    {"CarriedWinner", "1", {}, {"AccountName"}},
    {"CarriedCase", "1", {}, {"CaseRow", "PartyName"}},
    {"CarriedCaseNumber", "1", {}, {}},
    {"Ref1", "1", {}, {"AccountName", "AccountsGroupID", "AccountsGroupName", "UnderGroupID", "UnderGroupName"}},
};

bool lyNamed(std::initializer_list<const char*> names, const QString& column) {
    return std::any_of(names.begin(), names.end(),
                       [&column](const char* n) { return column.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
}

}  // namespace

QByteArray carriedOutDigest(const QSqlDatabase& db) {
    QByteArray out;
    for (const LyCarriedRows& t : kLyCarriedOut) {
        const QString table = QString::fromLatin1(t.table);
        if (!tableIn(db, QStringLiteral("main"), table))
            continue;
        QStringList columns;
        for (const QVariantMap& c : rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})) {
            const QString name = c.value(QStringLiteral("name")).toString();
            if ((t.counted.size() == 0 || lyNamed(t.counted, name)) && !lyNamed(t.notCounted, name))
                columns << ident(name);
        }
        // Each row's hash, summed and mixed over the rows: the same rows in any order give the same.
        // A cell counts by its kind and its value as stored; an empty text as none, which it shows
        // alike (one window stores an empty box, another nothing).
        quint64 sum = 0, mixed = 0, count = 0;
        SqlRows r(db, QStringLiteral("SELECT %1 FROM main.%2 WHERE %3")
                          .arg(columns.join(QLatin1Char(',')), ident(table), QString::fromLatin1(t.where)));
        QByteArray row;
        while (r.next()) {
            row.clear();
            for (int i = 0; i < columns.size(); ++i) {
                SqlRows::Cell kind = r.kind(i);
                if (kind == SqlRows::Cell::Text && r.utf8(i).isEmpty())
                    kind = SqlRows::Cell::Null;
                row += char('0' + int(kind));
                if (kind == SqlRows::Cell::Real) {
                    const double v = r.real(i);
                    row.append(reinterpret_cast<const char*>(&v), sizeof v);
                } else if (kind == SqlRows::Cell::Integer) {
                    const qint64 v = r.integer(i);
                    row.append(reinterpret_cast<const char*>(&v), sizeof v);
                } else if (kind == SqlRows::Cell::Text) {
                    row += r.utf8(i);
                    row += '\0';
                }
            }
            const quint64 h = qHashBits(row.constData(), size_t(row.size()), 0);
            sum += h;
            mixed ^= h * 0x9E3779B97F4A7C15ULL + (h >> 29);
            ++count;
        }
        out += table.toLatin1() + ':' + QByteArray::number(count) + ',' + QByteArray::number(sum) + ',' +
               QByteArray::number(mixed) + ';';
    }
    return out;
}

void restoreBooksStamp(const QSqlDatabase& db, const QVariant& stamp) {
    if (!stamp.isNull())
        exec(db, QStringLiteral("UPDATE main.BooksChange SET Stamp = ?"), {stamp});
}

void recordCarriedStamp(const QSqlDatabase& db, const QString& fromSchema) {
    exec(db, QStringLiteral("UPDATE main.YearCarry SET FromStamp = ?"), {booksChangeStamp(db, fromSchema)});
}

namespace {

// The year's dates and folder as the notices name it.
QString lyYearText(const PreviousYearFile& year) {
    return QStringLiteral("%1 To %2 (in %3)").arg(formatDate(year.start()), formatDate(year.end()), year.folder());
}

// Whether the previous year (open as previous) of the company file open on db changed after its
// carry into it. Throws DbError.
bool lyPreviousChanged(const QSqlDatabase& db, const PreviousYearFile& previous) {
    if (!hasYearCarry(db) || !previous.isOpen())
        return false;
    const QVariant carried = scalar(db, QStringLiteral("SELECT FromStamp FROM YearCarry WHERE FromStamp IS NOT NULL LIMIT 1"));
    QVariant now;
    if (tableIn(previous.db(), QStringLiteral("main"), QStringLiteral("BooksChange")))
        now = scalar(previous.db(), QStringLiteral("SELECT Stamp FROM BooksChange LIMIT 1"));
    return lyStampChanged(carried, now);
}

}  // namespace

QString previousYearChangedText(const QSqlDatabase& db) {
    try {
        if (!hasYearCarry(db))
            return QString();
        PreviousYearFile previous(db);
        if (!lyPreviousChanged(db, previous))
            return QString();
        return QStringLiteral("The previous financial year, %1, was changed after its figures were "
                              "carried into this year. This year still holds what was carried before: openings, open "
                              "items, loans and cheques waiting may differ from what that year holds now.\r\rTo bring "
                              "them here: %2.")
            .arg(lyYearText(previous), lyUpdateHow());
    } catch (const std::exception&) {
        return QString();  // an earlier file that cannot be read tells nothing
    }
}

QString earlierYearsBehindText(const QSqlDatabase& db) {
    QStringList behind;  // the earliest first
    try {
        QStringList met{QFileInfo(Db::fileOf(db.connectionName())).absolutePath()};
        auto year = std::make_unique<PreviousYearFile>(db);
        for (int depth = 0; year->isOpen() && depth < kEarlierYearsFollowed; ++depth) {
            if (std::any_of(met.cbegin(), met.cend(), [&](const QString& f) { return sameFolder(f, year->folder()); }))
                break;
            met << year->folder();
            auto previous = std::make_unique<PreviousYearFile>(year->db());
            if (lyPreviousChanged(year->db(), *previous))
                behind.prepend(QStringLiteral("%1, behind its previous year %2").arg(lyYearText(*year), lyYearText(*previous)));
            year = std::move(previous);
        }
    } catch (const std::exception&) {
        // An earlier file that cannot be read ends the walk: what was found so far is named.
    }
    if (behind.isEmpty())
        return QString();
    return QStringLiteral("An earlier financial year has not taken in what its own previous year changed after its "
                          "figures were carried into it: %1. This year would take from the previous year what it carried "
                          "before. Update that year from its previous year first, then each year after it in turn up "
                          "to this one, the earliest first (%2).")
        .arg(behind.join(QStringLiteral("; ")), lyUpdateHow());
}

void tellAtOpening(const QSqlDatabase& db) {
    LySession& s = lySession();
    s = LySession{};
    s.folder = QFileInfo(Db::fileOf(db.connectionName())).absolutePath();
    try {
        s.openedStamp = booksChangeStamp(db, QStringLiteral("main"));
    } catch (const std::exception&) {
        s.openedStamp = QVariant();
    }
    const QString text = previousYearChangedText(db);
    if (!text.isEmpty())
        Msg::info(text, QStringLiteral("Previous Year Changed"));
}

void laterYearsTold() {
    LySession& s = lySession();
    if (sameFolder(s.folder, login().CompanyFolder))
        s.told = true;
}

void forgetLaterYears() { lySession().looked = false; }

void followEntriesOfClosedYears() {
    static bool following = false;
    if (following)
        return;
    following = true;
    QObject::connect(&DataEvents::instance(), &DataEvents::vouchersChanged, &DataEvents::instance(), [] { lyTellOfEntry(); });
    QObject::connect(&DataEvents::instance(), &DataEvents::accountChanged, &DataEvents::instance(), [] { lyTellOfEntry(); });
    QObject::connect(&DataEvents::instance(), &DataEvents::accountsChanged, &DataEvents::instance(), [] { lyTellOfEntry(); });
    QObject::connect(&DataEvents::instance(), &DataEvents::clearingChanged, &DataEvents::instance(), [] { lyTellOfEntry(); });
}

}  // namespace hv
