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
    QMultiHash<double, Brought> brought;
    {
        SqlRows r(db, QStringLiteral("SELECT FromRefID, %1 FROM main.CarriedMembership ORDER BY rowid").arg(kYmColumns));
        while (r.next()) {
            Brought b;
            b.as = ymRow(r, 1);
            b.key = b.as.key;
            b.as.key = r.real(0);
            brought.insert(b.as.key, b);
        }
    }
    QSet<qint64> shared;
    {
        SqlRows r(db, QStringLiteral("SELECT AccountID FROM main.Account WHERE AccountID <= ?"), {bound});
        while (r.next())
            if (!apart.contains(r.integer(0)))
                shared.insert(r.integer(0));
    }
    const auto same = [](const YmRow& a, const YmRow& b) { return a.account == b.account && a.drawNo == b.drawNo; };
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
    // The first of this year's memberships not taken yet, of that key (any key: nullopt) and of m's
    // account and draw number; -1 when none.
    const auto findHere = [&](std::optional<double> key, const YmRow& m) -> int {
        int found = -1;
        const auto consider = [&](int i) {
            if (!taken.at(i) && same(here.at(i), m) && (!key || here.at(i).key == *key) && (found < 0 || i < found))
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

    SqlRows give(db, QStringLiteral(
        "INSERT INTO main.Ref1 (RefID, RefNo, VoucherID, VchNo, TransactionType, AccountID, AccountName, Method, "
        "RefAmount, OT2, DrawNo, DrawName, SubType, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName) "
        "SELECT ?, o.DrawNo, 0, o.DrawNo, 'Account', o.AccountID, a.AccountName, 'New Ref', o.RefAmount, 'Account', "
        "o.DrawNo, o.DrawName, o.SubType, a.AccountsGroupID, a.AccountsGroupName, a.UnderGroupID, a.UnderGroupName "
        "FROM old.Ref1 o JOIN main.Account a ON a.AccountID = o.AccountID WHERE o.rowid = ?"));
    SqlRows change(db, QStringLiteral("UPDATE main.Ref1 SET DrawName = ?, RefAmount = ?, SubType = ? WHERE rowid = ?"));
    SqlRows record(db, QStringLiteral("INSERT INTO main.CarriedMembership (RefID, FromRefID, AccountID, DrawNo, DrawName, "
                                      "RefAmount, SubType) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    exec(db, QStringLiteral("DELETE FROM main.CarriedMembership"));
    int given = 0, changed = 0, closed = 0;
    QSet<qint64> touched;  // accounts whose memberships changed here
    SqlRows r(db, QStringLiteral("SELECT rowid, %1 FROM old.Ref1 ORDER BY rowid").arg(kYmColumns));
    while (r.next()) {
        const YmRow m = ymRow(r, 1);
        if (!shared.contains(qint64(m.account)))
            continue;
        // What the last carry brought of it, and this year's membership it brought it to.
        std::optional<YmRow> before;
        double keyHere = 0;
        int at = -1;
        const auto [first, last] = brought.equal_range(m.key);
        for (auto it = first; it != last; ++it)
            if (same(it->as, m)) {
                before = it->as;
                keyHere = it->key;
                at = findHere(keyHere, m);
                break;
            }
        if (!before) {
            at = findHere(m.key, m);
            if (at < 0)
                at = findHere(std::nullopt, m);
        }
        double key = 0;
        if (at >= 0) {
            taken[at] = true;
            YmRow& h = here[at];
            key = h.key;
            YmRow now = h;
            if (before) {
                // What changed there since, where this year left it as it was.
                if (m.drawName != before->drawName && h.drawName == before->drawName)
                    now.drawName = m.drawName;
                if (m.amount != before->amount && h.amount == before->amount)
                    now.amount = m.amount;
                if (m.state != before->state && h.state == before->state)
                    now.state = m.state;
            } else if (ymClosed(m.state) && !ymClosed(h.state)) {
                now.state = m.state;
            }
            if (now.drawName != h.drawName || now.amount != h.amount || now.state != h.state) {
                if (ymClosed(now.state) && !ymClosed(h.state))
                    ++closed;
                else
                    ++changed;
                change.restartWith({now.drawName, now.amount.toDouble(), now.state, h.row});
                change.next();
                touched.insert(qint64(h.account));
                h = now;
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
