/*
 * Reads, saves and deletes the rows of LoanMaster and lists the accounts a loan type can post to.
 * Rows travel through one pair of converters: fromRow fills a LoanType from a stored row and
 * columnsOf turns it back into the columns to write, so a column added to one belongs in the
 * other. SaveLoanMaster writes the row and the name copies in the vouchers in one transaction. The
 * posting account functions find the accounts through the group tree and then put into words where
 * such an account's balance counts.
 */
#include "masters/LoanMaster.h"

#include "app/DataEvents.h"
#include "masters/GroupTree.h"
#include "platform/Db.h"

#include <QSqlQuery>

namespace hv {

namespace {

const QString kTable = QStringLiteral("LoanMaster");

// Columns are numbered from 1 and the arrays from 0, so callers pass i + 1: OT[2] is stored in
// "OT3".
QString loanColumn(const char* prefix, int n) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n); }

// Names are compared here and not in the SQL, which is why the name searches below read every row
// of the table.
bool sameName(const QString& a, const QString& b) {
    return a.toCaseFolded() == b.toCaseFolded();
}

LoanType fromRow(const QVariantMap& r) {
    LoanType t;
    t.LoanMasterID = r.value(QStringLiteral("LoanMasterID")).toLongLong();
    t.LoanMasterName = r.value(QStringLiteral("LoanMasterName")).toString();
    t.AccountID = r.value(QStringLiteral("AccountID"));
    t.AccountName = r.value(QStringLiteral("AccountName")).toString();
    // Read as a double first, because text such as "12.0" converts to 12 this way, while a direct
    // conversion of that text to an integer gives 0.
    t.NoOfFields = static_cast<int>(r.value(QStringLiteral("NoOfFields")).toDouble());
    for (int i = 0; i < kLoanMasterFields; ++i) {
        t.OT[i] = r.value(loanColumn("OT", i + 1)).toString();
        t.TP[i] = r.value(loanColumn("TP", i + 1)).toString();
    }
    for (int i = 0; i < 6; ++i)
        t.ON[i] = r.value(loanColumn("ON", i + 1)).toDouble();
    return t;
}

// The key is left out on purpose: an update must not rewrite it, and SaveLoanMaster adds it only
// when it inserts. Columns missing from this map keep their stored values on an update.
QVariantMap columnsOf(const LoanType& t) {
    QVariantMap m;
    m.insert(QStringLiteral("LoanMasterName"), t.LoanMasterName);
    m.insert(QStringLiteral("AccountID"), t.AccountID);
    // The name is stored only together with a key. Without an AccountID the column becomes null,
    // even if t still holds a name, and fromRow reads that back as empty text.
    m.insert(QStringLiteral("AccountName"), t.AccountID.isNull() ? QVariant() : QVariant(t.AccountName));
    m.insert(QStringLiteral("NoOfFields"), t.NoOfFields);
    for (int i = 0; i < kLoanMasterFields; ++i) {
        m.insert(loanColumn("OT", i + 1), t.OT[i]);
        m.insert(loanColumn("TP", i + 1), t.TP[i]);
    }
    for (int i = 0; i < 6; ++i)
        m.insert(loanColumn("ON", i + 1), t.ON[i]);
    return m;
}

}  // namespace

QVector<LoanMasterListRow> LoanMasterList(const QSqlDatabase& db) {
    QVector<LoanMasterListRow> out;
    QSqlQuery q = exec(db, QStringLiteral("SELECT \"LoanMasterID\", \"LoanMasterName\", \"AccountName\", \"NoOfFields\" "
                                          "FROM \"LoanMaster\" ORDER BY \"LoanMasterName\""));
    while (q.next()) {
        LoanMasterListRow r;
        r.LoanMasterID = q.value(0).toLongLong();
        r.LoanMasterName = q.value(1).toString();
        r.AccountName = q.value(2).toString();
        r.NoOfFields = static_cast<int>(q.value(3).toDouble());
        out.push_back(r);
    }
    return out;
}

QVector<LoanPostingAccount> LoanPostingAccounts(const QSqlDatabase& db) {
    return postingAccountsUnder(db, {AccountGroup::IndirectExpenses, AccountGroup::SalesAccounts,
                                     AccountGroup::CapitalAccount, AccountGroup::SuspenseAccount});
}

QVector<LoanPostingAccount> postingAccountsUnder(const QSqlDatabase& db, const QList<AccountGroup>& offered) {
    QVariantList params;
    // Both calls work on the same params, so they must run in the order in which %1 and %2 stand
    // in the statement; swapped, the values would meet the wrong placeholders.
    const QString marks = bindGroups(offered, params);
    const QString below = groupsBelowSql(offered, params);
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT AccountID, AccountName, AccountsGroupID FROM Account "
                                      "WHERE AccountsGroupID IN (%1) OR AccountsGroupID IN (%2) ORDER BY AccountName")
                           .arg(marks, below),
                       params);
    const GroupTree tree = GroupTree::load(db);
    QVector<LoanPostingAccount> out;
    while (q.next()) {
        LoanPostingAccount a;
        a.id = qint64(q.value(0).toDouble());
        a.name = q.value(1).toString();
        const qint64 group = qint64(q.value(2).toDouble());
        // The order of offered decides the head: were one offered group to lie below another, an
        // account in the lower one would get whichever is listed first. The head stays empty when
        // the tree places the account's group within none of them.
        for (AccountGroup g : offered)
            if (tree.isWithin(group, groupId(g))) {
                a.head = tree.name(groupId(g));
                break;
            }
        // Taken from the account's own group and its place in the tree, not from the offered group
        // matched above, so it does not depend on the order of offered.
        a.profitAndLoss = isProfitAndLossHead(placeOfGroup(tree, group).head);
        out.push_back(a);
    }
    return out;
}

QString postingAccountStanding(const LoanPostingAccount& chosen) {
    return chosen.profitAndLoss ? QStringLiteral("it counts in this year's profit")
                                : QStringLiteral("it stays on the balance sheet, out of this year's profit");
}

QString loanPostingHint(const LoanPostingAccount* chosen) {
    if (!chosen)
        return QStringLiteral("Choose the account an old case's balance still due is credited to. Under Capital "
                              "Account or Suspense Account it stays out of this year's profit.");
    // The two-text form of arg() fills both places in one pass, so an account name that itself
    // contains "%2" is shown as it is. For an account "Old Books" under Capital Account the
    // sentence ends with "(Capital Account): it stays on the balance sheet, out of this year's
    // profit."
    const QString credited =
        QStringLiteral("An old case's balance still due is credited to \"%1\" (%2): ").arg(chosen->name, chosen->head) +
        postingAccountStanding(*chosen) + QLatin1Char('.');
    if (chosen->profitAndLoss)
        return credited + QStringLiteral(" Old loans brought in from older books belong under Capital Account or "
                                         "Suspense Account.");
    return credited;
}

QString loanNoPostingAccountText() {
    return QStringLiteral("Choose the Account Head to Post: an old case of this loan type is credited there with its "
                          "balance still due (an account under Capital Account, Suspense Account, Sales Accounts or "
                          "Indirect Expenses; make one in the account master when the list has none). Nothing was "
                          "saved.");
}

bool LoanMasterNameTaken(const QSqlDatabase& db, const QString& name, qint64 exceptId) {
    QSqlQuery q = exec(db, QStringLiteral("SELECT \"LoanMasterID\", \"LoanMasterName\" FROM \"LoanMaster\""));
    while (q.next()) {
        // Skipping the row being edited lets a loan type be saved again under its own name, or
        // with only its letter case changed.
        if (exceptId != 0 && q.value(0).toLongLong() == exceptId)
            continue;
        if (sameName(q.value(1).toString(), name))
            return true;
    }
    return false;
}

void SaveLoanMaster(const QSqlDatabase& db, LoanType& t, bool isUpdate, bool* replacedRow) {
    Transaction tx(db);
    QVariantMap values = columnsOf(t);
    bool replaced = false;
    if (isUpdate) {
        replaced = updateRow(db, QStringLiteral("LoanMaster"), values, QStringLiteral("LoanMasterID"), t.LoanMasterID) > 0;
        // Vouchers hold their own copy of the name, so it is rewritten in the same transaction as
        // the row. This runs even when the update above matched no row, since vouchers may still
        // carry the key.
        exec(db, QStringLiteral("UPDATE \"Voucher\" SET \"LoanMasterName\" = ? WHERE \"LoanMasterID\" = ?"),
             {t.LoanMasterName, t.LoanMasterID});
    } else {
        t.LoanMasterID = nextKey(db, kTable, QStringLiteral("LoanMasterID"));
    }
    // Reached by a new loan type and by an update whose row is gone. Updating key 7 when no row 7
    // exists changes 0 rows, so the row is inserted again as 7 and the vouchers that carry 7 find
    // it.
    if (!replaced) {
        values.insert(QStringLiteral("LoanMasterID"), t.LoanMasterID);
        insertRow(db, kTable, values);
    }
    DataEvents::loanTypesChangedAfterCommit(db);
    tx.commit();
    // Set only after the commit, so a save that throws leaves the caller's flag untouched.
    if (replacedRow)
        *replacedRow = replaced;
}

// DeleteLoanMaster does not ask this itself; a caller that wants to keep loan types still named by
// vouchers has to ask before deleting.
bool LoanMasterInUse(const QSqlDatabase& db, qint64 id) {
    return scalar(db, QStringLiteral("SELECT count(*) FROM \"Voucher\" WHERE \"LoanMasterID\" = ?"), {id}).toLongLong() > 0;
}

bool DeleteLoanMaster(const QSqlDatabase& db, qint64 id) {
    Transaction tx(db);
    QSqlQuery q = exec(db, QStringLiteral("DELETE FROM \"LoanMaster\" WHERE \"LoanMasterID\" = ?"), {id});
    // An unknown key deletes 0 rows: the result is false and no change notice is requested.
    bool deleted = q.numRowsAffected() > 0;
    if (deleted)
        DataEvents::loanTypesChangedAfterCommit(db);
    tx.commit();
    return deleted;
}

std::optional<LoanType> FindLoanMaster(const QSqlDatabase& db, const QString& mode, const QString& name,
                                       qint64 id) {
    std::optional<LoanType> found;
    // In this mode id is ignored, and in any other mode name is. The loop runs on after a match,
    // so with rows 4 and 9 both named "Gold" the row with key 9 is returned.
    if (mode == QLatin1String("Voucher")) {
        for (const QVariantMap& r :
             rows(db, QStringLiteral("SELECT * FROM \"LoanMaster\" ORDER BY \"LoanMasterID\""))) {
            if (sameName(r.value(QStringLiteral("LoanMasterName")).toString(), name))
                found = fromRow(r);
        }
    } else {
        for (const QVariantMap& r :
             rows(db, QStringLiteral("SELECT * FROM \"LoanMaster\" WHERE \"LoanMasterID\" = ?"), {id}))
            found = fromRow(r);
    }
    return found;
}

}  // namespace hv
