/*
 * Works out which account keys stand for the same account in this year's database (main) and in
 * the previous year's, reached as another schema on the same connection. sharedAccounts sorts the
 * keys into shared, apart, late and gone. bringLateAccounts takes that result, copies the late
 * accounts in and changes its apart and notBrought sets, so it has to run after it.
 * nameCarriedWinners and dropCarriedOfApart then apply a set of apart keys to carried rows already
 * stored. Separately, raiseKeysFromOtherYears reads the files of earlier and later years and lifts
 * this year's key marks to the highest keys found there; a file that cannot be read is passed over
 * without an error.
 */
#include "maintenance/YearAccountKeys.h"
#include "maintenance/LaterYears.h"

#include "maintenance/YearChange.h"

#include "app/CompanyService.h"
#include "app/Rights.h"
#include "cases/CaseLists.h"
#include "data/ResultAccount.h"
#include "data/Schema.h"
#include "entries/VoucherPosting.h"
#include "masters/AccountService.h"
#include "masters/Groups.h"
#include "masters/CarryForward.h"
#include "masters/PreviousYearFile.h"
#include "platform/Db.h"
#include "platform/SqlRows.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <optional>

namespace hv {

// Works in two ranges split at out.bound. Keys up to the bound are compared pair by pair, since
// both years had them at the change; keys above it were given by each year on its own and count as
// shared only on proof. Whatever fails its test lands in out.apart, and where both years hold the
// key the two names also go into the one line of out.apartLines.
SharedAccounts sharedAccounts(const QSqlDatabase& db, const QString& fromSchema) {
    SharedAccounts out;
    const QString from = ident(fromSchema);
    const std::optional<qint64> stored = carriedAccountBound(db);
    if (stored) {
        out.bound = *stored;
        // columnIn is asked first because a YearCarry table without KeysByName would make the
        // SELECT fail. Without the column the stamps decide, as they do when the stored value is 0
        // or null.
        out.byName = columnIn(db, QStringLiteral("main"), QStringLiteral("YearCarry"), QStringLiteral("KeysByName")) &&
                     scalar(db, QStringLiteral("SELECT MAX(IFNULL(KeysByName, 0)) FROM main.YearCarry")).toInt() == 1;
    } else {
        // No record: the highest key the two files both hold.
        out.bound = scalar(db, QStringLiteral("SELECT IFNULL(MAX(a.AccountID), 0) FROM main.Account a JOIN %1.Account p "
                                              "ON p.AccountID = a.AccountID")
                                   .arg(from))
                        .toLongLong();
        // The bound found here is only inferred from the keys, so names are the only evidence
        // used. With keys 1 to 120 here and 1 to 118 there, the bound is 118.
        out.byName = true;
    }
    // Either file may lack the AccountStamp column. NULL is then selected in its place, so the
    // column positions read below stay the same and a missing stamp reads like an empty one.
    const bool stampsHere = columnIn(db, QStringLiteral("main"), QStringLiteral("Account"), QStringLiteral("AccountStamp"));
    const bool stampsThere = columnIn(db, fromSchema, QStringLiteral("Account"), QStringLiteral("AccountStamp"));
    SqlRows r(db, QStringLiteral("SELECT a.AccountID, IFNULL(a.AccountName, ''), IFNULL(p.AccountName, ''), %1, %2 FROM "
                                 "main.Account a JOIN %3.Account p ON p.AccountID = a.AccountID WHERE a.AccountID <= ? "
                                 "ORDER BY a.AccountID")
                      .arg(stampsHere ? QStringLiteral("a.AccountStamp") : QStringLiteral("NULL"),
                           stampsThere ? QStringLiteral("p.AccountStamp") : QStringLiteral("NULL"), from),
              {out.bound});
    QStringList named;
    while (r.next()) {
        // Without the change's record, the names; with it, the stamps (none on either side: the
        // record). The account of the results brought forward is the same in every year, whatever
        // either year calls it: each year was given it under its key and stamp.
        const bool resultAccount = !r.isNull(3) && !r.isNull(4) && r.integer(0) == kResultAccountId &&
                                   r.integer(3) == kResultAccountStamp && r.integer(4) == kResultAccountStamp;
        // By name, "Cash " and "cash" are the same account, for blanks at the ends and case are
        // ignored. By stamp, two equal stamps make the same account even after a rename, and two
        // missing stamps are accepted on the strength of the record. A stamp on one side only
        // makes the key apart.
        const bool same = resultAccount ||
                          (out.byName ? r.text(1).trimmed().compare(r.text(2).trimmed(), Qt::CaseInsensitive) == 0
                                      : (r.isNull(3) && r.isNull(4)) ||
                                            (!r.isNull(3) && !r.isNull(4) && r.integer(3) == r.integer(4)));
        if (same)
            continue;
        out.apart.insert(r.integer(0));
        named << QStringLiteral("%1 (the previous year's %2)").arg(r.text(1), r.text(2));
    }
    // upTo starts at the bound and rises to the highest key the previous year holds, whether that
    // account turns out shared or not. With a bound of 120 and a last previous-year key of 124 it
    // ends at 124.
    out.upTo = out.bound;
    // The accounts made in the previous year after the change: the same account as this year's
    // under the key where the stamps agree (an update brought it), else none here.
    const bool brought = tableIn(db, QStringLiteral("main"), QStringLiteral("CarriedAccount"));
    // The LEFT JOIN keeps previous-year accounts that have no row here. Columns read below: 2 and
    // 5 are the stamps there and here, 3 tells whether this year has the key, 6 whether
    // CarriedAccount lists it, 7 and 8 the group there. Without the CarriedAccount table column 6
    // is 0, so no account counts as brought.
    SqlRows late(db, QStringLiteral("SELECT p.AccountID, IFNULL(p.AccountName, ''), %1, a.AccountID IS NOT NULL, "
                                    "IFNULL(a.AccountName, ''), %2, %3, IFNULL(p.AccountsGroupName, ''), "
                                    "IFNULL(p.AccountsGroupID, 0) FROM %4.Account p "
                                    "LEFT JOIN main.Account a ON a.AccountID = p.AccountID WHERE p.AccountID > ? ORDER BY "
                                    "p.AccountID")
                         .arg(stampsThere ? QStringLiteral("p.AccountStamp") : QStringLiteral("NULL"),
                              stampsHere ? QStringLiteral("a.AccountStamp") : QStringLiteral("NULL"),
                              brought ? QStringLiteral("EXISTS (SELECT 1 FROM main.CarriedAccount c WHERE c.AccountID = "
                                                       "p.AccountID)")
                                      : QStringLiteral("0"),
                              from),
                 {out.bound});
    while (late.next()) {
        const qint64 id = late.integer(0);
        out.upTo = std::max(out.upTo, id);
        // Say the bound is 120 and the previous year holds 121. If this year's 121 bears the same
        // stamp, the key is shared and the loop goes on. If the stamps differ, or only one exists,
        // both names are reported and the key is apart. Two missing stamps prove nothing above the
        // bound, so there the CarriedAccount entry decides.
        if (late.integer(3) == 1) {
            // The stamps agree, or both are missing on an account an update brought.
            if (late.isNull(2) && late.isNull(5) ? late.integer(6) == 1
                                                 : !late.isNull(2) && !late.isNull(5) && late.integer(2) == late.integer(5))
                continue;
            named << QStringLiteral("%1 (the previous year's %2)").arg(late.text(4), late.text(1));
        } else if (late.integer(6) == 0) {
            // Only an account that was not brought before is offered. One that CarriedAccount
            // lists but that has no row here any more, such as one deleted since, is not brought
            // back; it merely stays apart.
            out.late.push_back({id, late.text(1), late.text(7), late.integer(8)});
        }
        // Late accounts are put among the apart keys too, as this year has no such account yet.
        // bringLateAccounts takes a key out again once its account is really here.
        out.apart.insert(id);
    }
    if (!named.isEmpty())
        out.apartLines << QStringLiteral("Accounts that the previous year holds under the same key as another account: %1. "
                                         "Nothing of the previous year is carried to them; give their openings here.")
                              .arg(named.join(QStringLiteral(", ")));
    // This year's accounts of the carry that the previous year no longer holds. A year made by an
    // earlier version cannot tell them from its own accounts.
    if (!out.byName) {
        // Looks the other way round, for keys of this year without a row in the previous one.
        // Accounts above the bound count only if CarriedAccount lists them, because other accounts
        // there are this year's own.
        SqlRows gone(db, QStringLiteral("SELECT a.AccountID, IFNULL(a.AccountName, '') FROM main.Account a WHERE (a.AccountID "
                                        "<= ?%1) AND NOT EXISTS (SELECT 1 FROM %2.Account p WHERE p.AccountID = a.AccountID) "
                                        "ORDER BY a.AccountName")
                             .arg(brought ? QStringLiteral(" OR a.AccountID IN (SELECT AccountID FROM main.CarriedAccount)")
                                          : QString(),
                                  from),
                     {out.bound});
        while (gone.next())
            out.gone.push_back({gone.integer(0), gone.text(1)});
    }
    return out;
}

// Returns the lines to show the user and changes shared as it goes. A brought account leaves
// shared.apart; one left out enters shared.notBrought and stays in shared.apart. An empty late
// list returns before anything is read or written.
QStringList bringLateAccounts(const QSqlDatabase& db, const QString& fromSchema, SharedAccounts& shared, bool mayAdd) {
    if (shared.late.isEmpty())
        return {};
    if (!mayAdd) {
        // Bringing one in makes an account here: without the right to Add accounts none is
        // brought, and the rest of the update goes on without them.
        QStringList names;
        // These keys are already in shared.apart from sharedAccounts and remain there, so the
        // accounts are not taken as shared.
        for (const SharedAccounts::Late& l : std::as_const(shared.late)) {
            names << l.name;
            shared.notBrought.insert(l.id);
        }
        return {QStringLiteral("Accounts of the previous year made after the year change are not brought, nor their "
                               "openings and open items, for bringing them makes accounts here: %1. %2 An update by a user "
                               "who may Add accounts brings each with its opening and open items.")
                    .arg(names.join(QStringLiteral(", ")), noRightText(RightsArea::Accounts, Right::Add))};
    }
    const QString from = ident(fromSchema);
    // Every column both files hold, copied as it is there; the group, the opening and the kept
    // sums are this year's.
    QSet<QString> here;
    for (const QVariantMap& c : rows(db, QStringLiteral("SELECT name FROM pragma_table_info('Account')")))
        here.insert(c.value(QStringLiteral("name")).toString().toLower());
    // Compared in lower case, as SQLite column names ignore case. AccountID is not in this set, so
    // the account keeps its key, and the two statements that follow the copy find the new row by
    // it.
    const QSet<QString> ours = {QStringLiteral("accountsgroupid"), QStringLiteral("accountsgroupname"),
                                QStringLiteral("undergroupid"),    QStringLiteral("undergroupname"),
                                QStringLiteral("opbal"),           QStringLiteral("dc"),
                                QStringLiteral("opbal1"),          QStringLiteral("amount1"),
                                QStringLiteral("ledgerpaise")};
    QStringList columns;
    for (const QVariantMap& c : rows(db, QStringLiteral("SELECT name FROM %1.pragma_table_info('Account')").arg(from))) {
        const QString name = c.value(QStringLiteral("name")).toString();
        if (here.contains(name.toLower()) && !ours.contains(name.toLower()))
            columns << ident(name);
    }
    const QString list = columns.join(QLatin1Char(','));
    SqlRows copy(db, QStringLiteral("INSERT INTO main.Account (%1) SELECT %1 FROM %2.Account WHERE AccountID = ?").arg(list, from));
    // Fills what the copy left out: the group from this year's own row and a zero opening with
    // zero sums. The stamp is set from the previous year's row, so that the next sharedAccounts
    // finds the two stamps equal and takes the key as shared.
    SqlRows place(db, QStringLiteral("UPDATE main.Account SET AccountsGroupID = ?, AccountsGroupName = ?, UnderGroupID = ?, "
                                     "UnderGroupName = ?, OpBal = 0, DC = 'C', OpBal1 = 0, Amount1 = 0, LedgerPaise = 0%1 "
                                     "WHERE AccountID = ?")
                              .arg(columnIn(db, fromSchema, QStringLiteral("Account"), QStringLiteral("AccountStamp"))
                                       ? QStringLiteral(", AccountStamp = (SELECT p.AccountStamp FROM %1.Account p WHERE "
                                                        "p.AccountID = Account.AccountID)")
                                             .arg(from)
                                       : QString()));
    // This entry tells later runs that the account was brought: it settles the case where neither
    // side has a stamp, and it keeps an account deleted here from being offered again.
    SqlRows record(db, QStringLiteral("INSERT OR IGNORE INTO main.CarriedAccount (AccountID) VALUES (?)"));
    // The groups the two years hold as one under their keys: the template's, and those the year
    // change copied (a key is never given twice in a year).
    const qint64 groupBound = scalar(db, QStringLiteral("SELECT IFNULL(MAX(HighestGroupID), 0) FROM main.YearCarry")).toLongLong();
    // With a groupBound of 40, group 35 is looked up by its key, so a group renamed in one of the
    // years is still found. Group 52 is looked up by name, since this year may have given 52 to
    // another group. A key within the bound that finds no row here falls through to the name as
    // well. With no YearCarry row the bound is 0 and only template groups go by key.
    const auto groupHere = [groupBound](const SharedAccounts::Late& l) -> std::optional<GroupRow> {
        if (schema::isTemplateGroup(l.groupId) || (l.groupId > 0 && l.groupId <= groupBound))
            if (std::optional<GroupRow> byKey = groupById(l.groupId))
                return byKey;
        return groupByName(l.group);
    };
    QStringList broughtIn, noGroup, nameTaken;
    for (const SharedAccounts::Late& l : std::as_const(shared.late)) {
        const std::optional<GroupRow> group = groupHere(l);
        if (!group) {
            noGroup << QStringLiteral("%1 (group %2)").arg(l.name, l.group);
            shared.notBrought.insert(l.id);
            continue;
        }
        // Tested before anything is written, so a refused account leaves no partial row. The group
        // is tested first, so an account failing both tests is reported under the missing group
        // only.
        if (accountNameExists(l.name, 0)) {
            nameTaken << l.name;
            shared.notBrought.insert(l.id);
            continue;
        }
        // The order matters: place updates the row that copy has just inserted, and the key leaves
        // shared.apart only after the account has its group and its CarriedAccount entry.
        copy.restartWith({l.id});
        copy.next();
        const GroupParent parent = accountParentOf(*group);
        place.restartWith({group->id, group->name, parent.id, parent.name, l.id});
        place.next();
        record.restartWith({l.id});
        record.next();
        shared.apart.remove(l.id);
        broughtIn << QStringLiteral("%1 (%2)").arg(l.name, group->name);
    }
    QStringList lines;
    if (!broughtIn.isEmpty())
        lines << QStringLiteral("Accounts of the previous year made after the year change are brought into this year "
                                "with their openings and open items: %1.")
                     .arg(broughtIn.join(QStringLiteral(", ")));
    if (!noGroup.isEmpty())
        lines << QStringLiteral("Accounts of the previous year made after the year change whose group this year does not "
                                "have are not brought, nor their openings and open items: %1. Make the group here "
                                "(Account Group master), then update again: each comes with its opening and open items.")
                     .arg(noGroup.join(QStringLiteral(", ")));
    if (!nameTaken.isEmpty())
        lines << QStringLiteral("Accounts of the previous year made after the year change whose name an account of this "
                                "year bears are not brought, nor their openings and open items (this year's account of "
                                "that name is left as it is): %1. Rename or delete this year's account of that name, "
                                "then update again: the previous year's comes with its opening and open items.")
                     .arg(nameTaken.join(QStringLiteral(", ")));
    return lines;
}

// From here on sharedAccounts compares names instead of stamps up to the stored bound, and lists
// no gone accounts. The KeysByName column must already exist.
void markKeysByName(const QSqlDatabase& db) { exec(db, QStringLiteral("UPDATE main.YearCarry SET KeysByName = 1")); }

// Writes the keys as a JSON array, such as [3,17], for json_each to unfold. A whole set thus goes
// in as one bound value, whatever its size. The order is that of the set and means nothing; an
// empty set gives [], which matches no row.
QString accountKeyList(const QSet<qint64>& keys) {
    QStringList out;
    for (const qint64 k : keys)
        out << QString::number(k);
    return QLatin1Char('[') + out.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Brings the names kept in CarriedWinner up to this year's account names, for keys up to the bound
// that are not apart. The binary comparison also catches a change of case alone, and IS NOT treats
// a null name as different from a text, where <> would skip it. Rows already right are not
// rewritten.
void nameCarriedWinners(const QSqlDatabase& db, qint64 bound, const QSet<qint64>& apart) {
    exec(db, QStringLiteral("UPDATE main.CarriedWinner SET AccountName = a.AccountName FROM main.Account a WHERE a.AccountID = "
                            "CarriedWinner.AccountID AND CarriedWinner.AccountID <= ? AND CarriedWinner.AccountID NOT IN "
                            "(SELECT value FROM json_each(?)) AND CarriedWinner.AccountName IS NOT a.AccountName COLLATE BINARY"),
         {bound, accountKeyList(apart)});
}

// Removes carried loans and bank lines stored under keys that mean another account in the previous
// year. CarriedLoan holds the account key in PartyID, CarriedBankLine in AccountID.
void dropCarriedOfApart(const QSqlDatabase& db, const QSet<qint64>& apart) {
    if (apart.isEmpty())
        return;
    const QString list = accountKeyList(apart);
    exec(db, QStringLiteral("DELETE FROM main.CarriedLoan WHERE PartyID IN (SELECT value FROM json_each(?))"), {list});
    exec(db, QStringLiteral("DELETE FROM main.CarriedBankLine WHERE AccountID IN (SELECT value FROM json_each(?))"), {list});
}

namespace {

// The highest keys one other year holds or has given, as raiseKeysFromOtherYears raises the marks.
struct YakHighest {
    // One object gathers the maxima over all the years read, so each reading may only raise a
    // field. 0 means that nothing was found for that mark.
    qint64 account = 0, refId = 0, carriedRef = 0, voucher = 0, line = 0;
};

// Gives 0 both for a file without the KeyMark table and for a name with no row, so callers can
// compare without asking which it was.
qint64 yakMark(const QSqlDatabase& db, const QString& name) {
    if (!tableIn(db, QStringLiteral("main"), QStringLiteral("KeyMark")))
        return 0;
    return scalar(db, QStringLiteral("SELECT IFNULL(MAX(LastKey), 0) FROM KeyMark WHERE Name = ?"), {name}).toLongLong();
}

// The account keys the year on other holds or has given; of a later year carried from the year
// starting on start, the keys of that year it names too.
void yakReadYear(const QSqlDatabase& other, YakHighest& h, const QString& start, bool later) {
    // The mark is taken along with the highest stored key because an account may have been deleted
    // since: with a last row of 150 and a mark of 152, the result is 152.
    h.account = std::max({h.account, yakMark(other, QStringLiteral("Account")),
                          scalar(other, QStringLiteral("SELECT IFNULL(MAX(AccountID), 0) FROM Account")).toLongLong()});
    // An earlier year gives its account keys only. So does a later year whose record names another
    // start date, for the origin keys it holds would belong to a different year than this one.
    if (!later || !hasYearCarry(other) ||
        scalar(other, QStringLiteral("SELECT FromStart FROM YearCarry LIMIT 1")).toString() != start)
        return;
    if (columnIn(other, QStringLiteral("main"), QStringLiteral("Ref"), QStringLiteral("CarriedFrom"))) {
        // The sign of CarriedFrom separates two series of keys. Values of 57 and -12 give Up 57
        // and Down 12, which raise refId and carriedRef. The CASE yields null for the other sign,
        // which MAX ignores, and IFNULL turns a series without rows into 0.
        const QVariantMap r = firstRow(other, QStringLiteral("SELECT IFNULL(MAX(CASE WHEN CarriedFrom > 0 THEN CarriedFrom END), 0)"
                                                             " AS Up, IFNULL(MAX(CASE WHEN CarriedFrom < 0 THEN -CarriedFrom END),"
                                                             " 0) AS Down FROM Ref WHERE VoucherID = 0"));
        h.refId = std::max(h.refId, qint64(r.value(QStringLiteral("Up")).toDouble()));
        h.carriedRef = std::max(h.carriedRef, qint64(r.value(QStringLiteral("Down")).toDouble()));
    }
    // OriginStart is matched because a later year's bank lines may stem from several years; only
    // those that began in this one say anything about its voucher keys.
    if (columnIn(other, QStringLiteral("main"), QStringLiteral("CarriedBankLine"), QStringLiteral("OriginStart")))
        h.voucher = std::max(h.voucher, scalar(other, QStringLiteral("SELECT IFNULL(MAX(VoucherID), 0) FROM CarriedBankLine "
                                                                     "WHERE OriginStart = ?"),
                                               {start})
                                            .toLongLong());
    // The keys of this year's ledger lines the later year carries a bank line by.
    if (columnIn(other, QStringLiteral("main"), QStringLiteral("CarriedBankLine"), QStringLiteral("OriginKey")))
        h.line = std::max(h.line, scalar(other, QStringLiteral("SELECT IFNULL(MAX(OriginKey), 0) FROM CarriedBankLine "
                                                               "WHERE OriginStart = ?"),
                                         {start})
                                      .toLongLong());
}

}  // namespace

// Collects from all reachable years first and writes to db only at the end, in one transaction.
// Errors are swallowed at three levels: within the earlier years, for each later year, and around
// the whole, so a damaged neighbour does not discard what the others gave.
void raiseKeysFromOtherYears(const QSqlDatabase& db, const QString& folder) {
    try {
        YakHighest h;
        const QString start = isoDate(financialYearOf(db).first);
        // The earlier years, nearest first, each once.
        QStringList met{QDir::cleanPath(folder)};
        try {
            auto year = std::make_unique<PreviousYearFile>(db);
            for (int depth = 0; year->isOpen() && depth < kEarlierYearsFollowed; ++depth) {
                // Stops when a year's folder was met before, the starting folder included, so
                // years that point to each other in a ring end the walk. The depth limit bounds it
                // otherwise.
                if (std::any_of(met.cbegin(), met.cend(), [&](const QString& f) { return sameFolder(f, year->folder()); }))
                    break;
                met << year->folder();
                yakReadYear(year->db(), h, start, false);
                // The next file is looked up through the current year's connection, so the current
                // one must stay open until the new object is built; the assignment then releases
                // it.
                auto next = std::make_unique<PreviousYearFile>(year->db());
                year = std::move(next);
            }
        } catch (const std::exception&) {
            // An earlier year that cannot be read raises nothing more.
        }
        for (const CompanyListEntry& later : laterYearsOf(folder, dataPathText())) {
            // Each later year gets a connection name of its own. The opened handle is only passed
            // into the call and not kept, and the close after the catch runs whether the reading
            // succeeded or threw.
            const QString conn = Db::uniqueName(QStringLiteral("LaterYearKeys"));
            try {
                yakReadYear(Db::open(conn, PreviousYearDatabaseFile(later.path), true), h, start, true);
            } catch (const std::exception&) {
                // A later year that cannot be read raises nothing.
            }
            Db::close(conn);
        }
        const std::pair<const char*, qint64> marks[] = {{"Account", h.account},
                                                        {kRefIdMark, h.refId},
                                                        {kCarriedRefMark, h.carriedRef},
                                                        {kVoucherKeyMark, h.voucher},
                                                        {schema::kLineKeyMark, h.line}};
        // Ends without a write when no key found exceeds this year's mark. With a mark of 140 for
        // Account, a highest key of 140 elsewhere changes nothing, while 152 leads on to the
        // transaction.
        if (std::none_of(std::begin(marks), std::end(marks), [&](const auto& m) {
                return m.second > yakMark(db, QString::fromLatin1(m.first));
            }))
            return;
        // Creating the table and setting the marks stand in one transaction, so a failure between
        // them does not leave only some of the marks raised.
        Transaction tx(db);
        // A file of an older schema is given the table as the schema declares it.
        for (const QString& statement : schema::companyTableStatements(QStringLiteral("KeyMark")))
            exec(db, statement);
        for (const auto& [name, key] : marks)
            if (key > 0)
                markIssuedKey(db, QString::fromLatin1(name), key);
        tx.commit();
    } catch (const std::exception&) {
        // A data path or a file that cannot be read raises nothing.
    }
}

// Does the same for a company file that is not open yet, under a temporary connection. The folder
// is passed separately from the file, as it is what the later years are sought by. A file that
// cannot be opened changes nothing, and the caller is not told.
void raiseKeysFromOtherYears(const QString& file, const QString& folder) {
    const QString conn = Db::uniqueName(QStringLiteral("RestoredKeys"));
    try {
        raiseKeysFromOtherYears(Db::open(conn, file), folder);
    } catch (const std::exception&) {
    }
    Db::close(conn);
}

}  // namespace hv
