#pragma once
// The one way a typed account name becomes an account: the name is looked up in Account under a
// filter (the groups that count, the letter-case rule, whether blanks around the name count) and
// the answer tells an empty name, no account, several accounts and the one account apart. Each
// window keeps its own messages for the answers. Throws DbError when the company cannot be read.
#include <QList>
#include <QString>

namespace hv {

// IgnoreCase folds the ASCII letters only (as SQLite's NOCASE does); Exact compares every letter.
enum class AccountNameCase { Exact, IgnoreCase };

// Which accounts a name may stand for.
struct AccountNameFilter {
    // Group ids (the account's own AccountsGroupID). Empty: every group counts.
    QList<int> groups;
    // false: only accounts of `groups` count; true: accounts of `groups` do not count.
    bool excludeGroups = false;
    // true: `groups` also stand for every group below them, at any depth.
    bool withSubGroups = false;
    AccountNameCase letterCase = AccountNameCase::IgnoreCase;
    // true: blanks around the typed name are taken off before it is compared.
    bool trimTyped = true;
};

enum class AccountNameMatch { Empty, None, One, Several };

struct ResolvedAccount {
    qint64 id = 0;
    QString name;  // as stored
    qint64 groupId = 0;
    QString mobile;
};

struct AccountNameResult {
    AccountNameMatch match = AccountNameMatch::None;
    // For One, that account; for Several, the newest of them (the largest id); empty otherwise.
    ResolvedAccount account;
    bool isOne() const { return match == AccountNameMatch::One; }
};

// A name that is empty or only blanks is Empty whatever the filter.
AccountNameResult resolveAccountName(const QString& typed, const AccountNameFilter& filter = {});

}  // namespace hv
