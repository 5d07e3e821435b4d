/*
 * Keeps a list of loaders by voucher kind and reopens a stored voucher through the one that fits.
 * The text form of LoadVoucherForUpdate turns its key into a whole number and hands over to the
 * numeric form, which reads the kind, picks the loader and runs it. Loaders must be registered
 * beforehand, as a kind without one is passed over. The list is shared by the whole process and
 * has no lock.
 */
#include "entries/VoucherDispatch.h"

#include "entries/VoucherRecords.h"
#include "platform/Db.h"
#include "platform/Msg.h"

#include <QVector>
#include <cmath>

namespace hv {

namespace {

struct RegisteredLoader {
    QString transactionType;
    std::optional<QString> subType;  // nullopt: any SubType
    VoucherLoader loader;
};

// Built on first call, so registrations made during static initialisation find it ready.
QVector<RegisteredLoader>& voucherLoaders() {
    static QVector<RegisteredLoader> loaders;
    return loaders;
}

// A loader of the kind's own SubType first, then one of any SubType.
const RegisteredLoader* findVoucherLoader(const VoucherKind& kind) {
    if (kind.transactionType.isEmpty())
        return nullptr;
    // Only remembered, not returned at once, because a loader for the exact SubType may stand
    // later in the list.
    const RegisteredLoader* any = nullptr;
    for (const RegisteredLoader& r : voucherLoaders()) {
        if (r.transactionType != kind.transactionType)
            continue;
        if (!r.subType)
            any = &r;
        else if (*r.subType == kind.subType)
            return &r;
    }
    return any;
}

}  // namespace

void registerVoucherLoader(const QString& transactionType, std::optional<QString> subType, VoucherLoader loader) {
    auto& loaders = voucherLoaders();
    for (RegisteredLoader& r : loaders) {
        // Two registrations are the same kind only if both take any SubType or both name the same
        // one; nullopt and the empty text therefore stand side by side.
        if (r.transactionType == transactionType && r.subType.has_value() == subType.has_value() &&
            (!subType || *r.subType == *subType)) {
            r.loader = std::move(loader);
            return;
        }
    }
    loaders.append(RegisteredLoader{transactionType, std::move(subType), std::move(loader)});
}

void clearVoucherLoaders() {
    voucherLoaders().clear();
}

std::optional<VoucherKind> voucherKind(qint64 voucherId) {
    const std::optional<StoredVoucherHead> head = voucherHeadByKey(voucherId);
    if (!head)
        return std::nullopt;
    return VoucherKind{head->transactionType, head->subType};
}

namespace {

void vdShowError(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        Msg::info(QStringLiteral("Error %1\r %2").arg(db->number()).arg(db->message()));
    else
        Msg::info(QStringLiteral("Error 0\r %1").arg(QString::fromUtf8(e.what())));
}

}  // namespace

void LoadVoucherForUpdate(qint64 voucherId) {
    // The loader runs inside this try as well, so its standard exceptions end in the error box and
    // don't reach the caller.
    try {
        const std::optional<VoucherKind> kind = voucherKind(voucherId);
        if (!kind)
            return;
        const RegisteredLoader* found = findVoucherLoader(*kind);
        if (!found)
            return;
        // Copied: a loader may register or clear loaders while it runs.
        const RegisteredLoader entry = *found;
        // Calling an empty std::function would throw, so a kind registered with one opens nothing.
        if (entry.loader)
            entry.loader(voucherId, *kind);
    } catch (const std::exception& e) {
        vdShowError(e);
    }
}

void LoadVoucherForUpdate(const QString& key) {
    const QString text = key.trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        // The error is built only to be shown, not thrown, and gives the box number 13.
        vdShowError(DbError(QStringLiteral("Type mismatch"), QString(), 13));
        return;
    }
    // Rounds down: "12.9" opens voucher 12.
    LoadVoucherForUpdate(static_cast<qint64>(std::floor(value)));
}

}  // namespace hv
