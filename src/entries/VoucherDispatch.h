#pragma once
// LoadVoucherForUpdate: the one door through which the books and registers
// reopen a saved entry. It reads the voucher's TransactionType and SubType by
// its key and calls the loader that the entry window owning that kind has
// registered. Kinds with no loader open nothing, silently.
#include <QString>
#include <functional>
#include <optional>

namespace hv {

// The kind of a stored voucher: its TransactionType and SubType (empty when
// missing); nullopt when no voucher has that key.
struct VoucherKind {
    QString transactionType;
    QString subType;
};
std::optional<VoucherKind> voucherKind(qint64 voucherId);

// A loader fills its window with the voucher of the given key (of the given
// kind) and puts it in update mode.
using VoucherLoader = std::function<void(qint64 voucherId, const VoucherKind& kind)>;

// Registers the loader of a kind. TransactionType is compared exactly (letter
// case counts). With subType nullopt the loader takes the kind whatever its
// SubType; with a subType (the empty text included) only vouchers of that
// SubType, and it is tried before a loader of any SubType. A second
// registration of the same kind replaces the first.
void registerVoucherLoader(const QString& transactionType, std::optional<QString> subType, VoucherLoader loader);
// Forgets every registration (for tests).
void clearVoucherLoaders();

// Reopens the voucher of that key, given as a list cell holds it (a number or
// a text holding one; the whole part is taken). Nothing happens for an empty
// key, a missing voucher or a kind without a loader. A key that holds no
// number, or a failing query, shows the error box.
void LoadVoucherForUpdate(const QString& key);
// The same for a key already read as a number.
void LoadVoucherForUpdate(qint64 voucherId);

}  // namespace hv
