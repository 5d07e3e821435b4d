#include "maintenance/YearMemberships.h"

#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

#include <QHash>
#include <QMap>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <optional>
#include <utility>

namespace hv {

namespace {

// A membership as the carry compares it: its key, account and draw number, and what may change.
struct YmRow {
    qint64 row = 0;  // its rowid (this year's rows)
    double key = 0, account = 0, drawNo = 0;
    QString drawName, state;
    Amount amount;
};

YmRow ymRow(const SqlRows& r, int first) {
    YmRow m;
    m.key = r.real(first);
    m.account = r.real(first + 1);
    m.drawNo = r.real(first + 2);
    m.drawName = r.text(first + 3);
    m.amount = r.amount(first + 4);
    m.state = r.text(first + 5);
    return m;
}

const QString kYmColumns = QStringLiteral("RefID, AccountID, DrawNo, IFNULL(DrawName, ''), RefAmount, IFNULL(SubType, '')");

bool ymClosed(const QString& state) { return state.compare(QStringLiteral("Close"), Qt::CaseInsensitive) == 0; }

}  // namespace

void recordCarriedMemberships(const QSqlDatabase& db) {
    exec(db, QStringLiteral("DELETE FROM main.CarriedMembership"));
    exec(db, QStringLiteral("INSERT INTO main.CarriedMembership (RefID, FromRefID, AccountID, DrawNo, DrawName, RefAmount, "
                            "SubType) SELECT RefID, RefID, AccountID, DrawNo, DrawName, RefAmount, SubType FROM main.Ref1 "
                            "ORDER BY rowid"));
}

QStringList recarryMemberships(const QSqlDatabase& db, qint64 bound, const QSet<qint64>& apart) {
    // This year's memberships, and what the last carry brought (by this year's key).
    QVector<YmRow> here;
    {
        SqlRows r(db, QStringLiteral("SELECT rowid, %1 FROM main.Ref1 ORDER BY rowid").arg(kYmColumns));
        while (r.next()) {
            YmRow m = ymRow(r, 1);
            m.row = r.integer(0);
            here << m;
        }
    }
    // What the last carry brought, by the closing year's key; this year's memberships by key and by
    // account and draw number, each taken once.
    struct Brought {
        double key = 0;  // this year's key
        YmRow as;        // the closing year's membership as it stood
    };
    QVector<Brought> brought;
    QMultiHash<double, int> broughtByKey;
    {
        SqlRows r(db, QStringLiteral("SELECT FromRefID, %1 FROM main.CarriedMembership ORDER BY rowid").arg(kYmColumns));
        while (r.next()) {
            Brought b;
            b.as = ymRow(r, 1);
            b.key = b.as.key;
            b.as.key = r.real(0);
            broughtByKey.insert(b.as.key, int(brought.size()));
            brought << b;
        }
    }
    QSet<qint64> shared;
    QHash<qint64, QString> names;  // this year's names of the accounts
    {
        SqlRows r(db, QStringLiteral("SELECT AccountID, IFNULL(AccountName, '') FROM main.Account WHERE AccountID <= ?"),
                  {bound});
        while (r.next())
            if (!apart.contains(r.integer(0))) {
                shared.insert(r.integer(0));
                names.insert(r.integer(0), r.text(1));
            }
    }
    const auto numberOf = [](const YmRow& m) { return std::make_pair(m.account, m.drawNo); };
    QMultiHash<double, int> hereByKey;
    QMultiHash<std::pair<double, double>, int> hereByNumber;
    QSet<double> keysHere;
    double lowest = 0;
    for (int i = 0; i < here.size(); ++i) {
        hereByKey.insert(here.at(i).key, i);
        hereByNumber.insert(numberOf(here.at(i)), i);
        keysHere.insert(here.at(i).key);
        lowest = std::min(lowest, here.at(i).key);
    }
    QVector<bool> taken(here.size(), false);
    // The first of this year's memberships not taken yet of m's account: of that key (of any draw
    // number, or of m's only when byNumber), or, with no key, of m's draw number; -1 when none.
    const auto findHere = [&](std::optional<double> key, const YmRow& m, bool byNumber) -> int {
        int found = -1;
        const auto consider = [&](int i) {
            const YmRow& h = here.at(i);
            if (!taken.at(i) && h.account == m.account && (!byNumber || h.drawNo == m.drawNo) && (!key || h.key == *key) &&
                (found < 0 || i < found))
                found = i;
        };
        if (key) {
            const auto [from, to] = hereByKey.equal_range(*key);
            for (auto it = from; it != to; ++it)
                consider(*it);
        } else {
            const auto [from, to] = hereByNumber.equal_range(numberOf(m));
            for (auto it = from; it != to; ++it)
                consider(*it);
        }
        return found;
    };
    const auto memberText = [&names](const YmRow& m) {
        return QStringLiteral("Draw No. %1 of %2").arg(plainNumber(m.drawNo), names.value(qint64(m.account)));
    };

    SqlRows give(db, QStringLiteral(
        "INSERT INTO main.Ref1 (RefID, RefNo, VoucherID, VchNo, TransactionType, AccountID, AccountName, Method, "
        "RefAmount, OT2, DrawNo, DrawName, SubType, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName) "
        "SELECT ?, o.DrawNo, 0, o.DrawNo, 'Account', o.AccountID, a.AccountName, 'New Ref', o.RefAmount, 'Account', "
        "o.DrawNo, o.DrawName, o.SubType, a.AccountsGroupID, a.AccountsGroupName, a.UnderGroupID, a.UnderGroupName "
        "FROM old.Ref1 o JOIN main.Account a ON a.AccountID = o.AccountID WHERE o.rowid = ?"));
    SqlRows change(db, QStringLiteral("UPDATE main.Ref1 SET RefNo = ?, VchNo = ?, DrawNo = ?, DrawName = ?, RefAmount = ?, "
                                      "SubType = ? WHERE rowid = ?"));
    SqlRows record(db, QStringLiteral("INSERT INTO main.CarriedMembership (RefID, FromRefID, AccountID, DrawNo, DrawName, "
                                      "RefAmount, SubType) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    exec(db, QStringLiteral("DELETE FROM main.CarriedMembership"));
    int given = 0, changed = 0, closed = 0;
    QStringList keptHere, closedHere;
    QSet<qint64> touched;  // accounts whose memberships changed here
    // Writes now in place of h's row.
    const auto write = [&](YmRow& h, const YmRow& now) {
        change.restartWith({now.drawNo, now.drawNo, now.drawNo, now.drawName, now.amount.toDouble(), now.state, h.row});
        change.next();
        touched.insert(qint64(h.account));
        h = now;
    };
    QSet<int> met;  // the records of the last carry whose membership the closing year still holds
    SqlRows r(db, QStringLiteral("SELECT rowid, %1 FROM old.Ref1 ORDER BY rowid").arg(kYmColumns));
    while (r.next()) {
        const YmRow m = ymRow(r, 1);
        if (!shared.contains(qint64(m.account)))
            continue;
        // What the last carry brought of it (its key there, of the same account: its draw number
        // may have changed there since), and this year's membership it brought it to.
        std::optional<YmRow> before;
        double keyHere = 0;
        int at = -1;
        const auto [first, last] = broughtByKey.equal_range(m.key);
        for (auto it = first; it != last; ++it) {
            const Brought& b = brought.at(*it);
            if (b.as.account == m.account && !met.contains(*it)) {
                met.insert(*it);
                before = b.as;
                keyHere = b.key;
                at = findHere(keyHere, m, false);
                break;
            }
        }
        if (!before) {
            at = findHere(m.key, m, true);
            if (at < 0)
                at = findHere(std::nullopt, m, true);
        }
        double key = 0;
        if (at >= 0) {
            taken[at] = true;
            YmRow& h = here[at];
            key = h.key;
            YmRow now = h;
            if (before) {
                // What changed there since is brought where this year left it as it was; where this
                // year changed it too, this year's stays and the message says so.
                QStringList both;
                const auto take = [&]<class F, class Shown>(F YmRow::*field, const QString& what, Shown shown) {
                    if (m.*field == (*before).*field)
                        return;
                    if (h.*field == (*before).*field)
                        now.*field = m.*field;
                    else if (h.*field != m.*field)
                        both << QStringLiteral("%1 %2 here (the previous year's %3)").arg(what, shown(h.*field), shown(m.*field));
                };
                const auto number = [](double n) { return plainNumber(n); };
                const auto text = [](const QString& t) { return t; };
                take(&YmRow::drawNo, QStringLiteral("draw no."), number);
                take(&YmRow::drawName, QStringLiteral("draw name"), text);
                take(&YmRow::amount, QStringLiteral("monthly amount"), [](const Amount& a) { return a.format00(); });
                take(&YmRow::state, QStringLiteral("status"), text);
                if (!both.isEmpty())
                    keptHere << QStringLiteral("%1: %2").arg(memberText(h), both.join(QStringLiteral(", ")));
            } else if (ymClosed(m.state) && !ymClosed(h.state)) {
                now.state = m.state;
            }
            if (now.drawNo != h.drawNo || now.drawName != h.drawName || now.amount != h.amount || now.state != h.state) {
                if (ymClosed(now.state) && !ymClosed(h.state))
                    ++closed;
                else
                    ++changed;
                write(h, now);
            }
        } else if (before) {
            // Deleted here: it stays deleted; what the closing year holds is recorded under the
            // key it had here.
            key = keyHere;
        } else {
            // Given there after the last carry: given here under its key there, or one below every
            // key here when a membership here holds that one.
            key = keysHere.contains(m.key) || m.key >= 0 ? std::min(lowest, 0.0) - 1 : m.key;
            lowest = std::min(lowest, key);
            keysHere.insert(key);
            give.restartWith({key, r.integer(0)});
            give.next();
            touched.insert(qint64(m.account));
            ++given;
        }
        record.restartWith({key, m.key, m.account, m.drawNo, m.drawName, m.amount.toDouble(), m.state});
        record.next();
    }
    // A membership the last carry brought that the closing year no longer holds (deleted there
    // since, or with its account) is closed here, unless this year has changed its status itself.
    for (int i = 0; i < brought.size(); ++i) {
        const Brought& b = brought.at(i);
        if (met.contains(i) || !shared.contains(qint64(b.as.account)))
            continue;
        const int at = findHere(b.key, b.as, false);
        if (at < 0)
            continue;
        taken[at] = true;
        YmRow& h = here[at];
        if (ymClosed(h.state))
            continue;
        if (h.state != b.as.state) {
            keptHere << QStringLiteral("%1: status %2 here (the previous year has deleted it)").arg(memberText(h), h.state);
            continue;
        }
        YmRow now = h;
        now.state = QStringLiteral("Close");
        write(h, now);
        closedHere << memberText(h);
    }

    // Each account's list of numbers and monthly total, as the account master makes them.
    for (const qint64 account : std::as_const(touched)) {
        QString numbers;
        Amount total;
        SqlRows d(db, QStringLiteral("SELECT DrawNo, RefAmount FROM main.Ref1 WHERE AccountID = ? ORDER BY rowid"), {account});
        while (d.next()) {
            numbers += plainNumber(d.real(0)) + QLatin1Char(',');
            total += d.amount(1);
        }
        exec(db, QStringLiteral("UPDATE main.Account SET OM5 = ?, ON10 = ? WHERE AccountID = ?"),
             {numbers, total.toDouble(), account});
    }

    QStringList lines;
    lines << QStringLiteral("Draw memberships: %1 given, %2 changed, %3 closed in the previous year brought.")
                 .arg(given)
                 .arg(changed)
                 .arg(closed);
    if (!closedHere.isEmpty())
        lines << QStringLiteral("Draw memberships the previous year has deleted since, closed here: %1.")
                     .arg(closedHere.join(QStringLiteral(", ")));
    if (!keptHere.isEmpty())
        lines << QStringLiteral("Draw memberships that this year and the previous year have both changed keep this "
                                "year's change: %1.")
                     .arg(keptHere.join(QStringLiteral("; ")));
    SqlRows twice(db, QStringLiteral("SELECT r.DrawNo, GROUP_CONCAT(a.AccountName, ', ') FROM main.Ref1 r JOIN main.Account a "
                                     "ON a.AccountID = r.AccountID WHERE r.SubType = 'Active' GROUP BY r.DrawNo HAVING "
                                     "COUNT(*) > 1 ORDER BY r.DrawNo"));
    while (twice.next())
        lines << QStringLiteral("Draw No. %1 is now active for more than one member: %2. Close or change it in the account "
                                "master of all but one of them.")
                     .arg(plainNumber(twice.real(0)), twice.text(1));
    return lines;
}

}  // namespace hv
