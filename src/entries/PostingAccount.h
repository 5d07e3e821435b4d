#pragma once
// The accounts an entry posts to, found in Account before anything is written: the columns a
// ledger line copies from its account, and the one account that a box of the entry names.
#include <QString>
#include <QVariantMap>

#include <optional>

namespace hv {

// An account named in an entry: by its id (the id the pick left), by its name, or both.
// With an id, that account must exist and, when a name is given too, carry that name
// (letter case ignored); with no id the name must name exactly one account.
struct AccountPick {
    qint64 id = 0;
    QString name;
};

// An account as an entry names it (the writer copies a line's group columns from Account).
struct PostingAccount {
    qint64 id = 0;
    QString name;
    qint64 groupId = 0;
};

// The one account a pick names (a name without an id is compared letter case ignored, as the
// stored names always were), or PostingRefused naming the box (role) it came from:
// "<role>: the account picked no longer exists.", "... is not the account picked; pick it
// again from the list.", "Select <role> From List", "... is not an account.", "... names
// more than one account.". Throws DbError when the company cannot be read.
PostingAccount resolvePostingAccount(const AccountPick& pick, const QString& role);

// The account with this id; nullopt when there is none.
std::optional<PostingAccount> postingAccountById(qint64 id);

}  // namespace hv
