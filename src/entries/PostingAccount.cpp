/*
 * Turns what a box of an entry holds into exactly one row of Account, or throws PostingRefused
 * with a message naming the box. An id decides alone and the name only cross-checks it; without an
 * id the name goes through resolveAccountName. Either way the result is read by
 * postingAccountById, so both routes return the same stored columns.
 */
#include "entries/PostingAccount.h"

#include "entries/VoucherPosting.h"
#include "masters/AccountNameResolver.h"
#include "platform/Db.h"

#include <QVector>

namespace hv {

namespace {

const QString kPostingAccountColumns = QStringLiteral(
    "SELECT AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName FROM Account ");

PostingAccount postingAccountFrom(const QVariantMap& row) {
    PostingAccount a;
    a.id = row.value(QStringLiteral("AccountID")).toLongLong();
    a.name = row.value(QStringLiteral("AccountName")).toString();
    a.groupId = row.value(QStringLiteral("AccountsGroupID")).toLongLong();
    return a;
}

}  // namespace

std::optional<PostingAccount> postingAccountById(qint64 id) {
    const QVariantMap row = firstRow(companyDb(), kPostingAccountColumns + QStringLiteral("WHERE AccountID = ?"), {id});
    if (row.isEmpty())
        return std::nullopt;
    return postingAccountFrom(row);
}

PostingAccount resolvePostingAccount(const AccountPick& pick, const QString& role) {
    const QString name = pick.name.trimmed();
    if (pick.id != 0) {
        const std::optional<PostingAccount> a = postingAccountById(pick.id);
        if (!a)
            throw PostingRefused(QStringLiteral("%1: the account picked no longer exists.").arg(role));
        // Both names are trimmed and compared without letter case: for a stored "Ram Lal", "ram
        // lal " passes and "Ram" is refused. This catches a box retyped after a pick, where the
        // old id would otherwise post to the wrong account.
        if (!name.isEmpty() && name.compare(a->name.trimmed(), Qt::CaseInsensitive) != 0)
            throw PostingRefused(
                QStringLiteral("%1: \"%2\" is not the account picked; pick it again from the list.").arg(role, name));
        return *a;
    }
    const AccountNameResult r = resolveAccountName(name);
    std::optional<PostingAccount> one;
    switch (r.match) {
    case AccountNameMatch::Empty:
        throw PostingRefused(QStringLiteral("Select %1 From List").arg(role));
    case AccountNameMatch::Several:
        throw PostingRefused(QStringLiteral("%1: \"%2\" names more than one account.").arg(role, name));
    case AccountNameMatch::One:
        // If the row can't be read by its id, one stays empty and ends in the same refusal as an
        // unknown name.
        one = postingAccountById(r.account.id);
        break;
    case AccountNameMatch::None:
        break;
    }
    if (!one)
        throw PostingRefused(QStringLiteral("%1: \"%2\" is not an account.").arg(role, name));
    return *one;
}

}  // namespace hv
