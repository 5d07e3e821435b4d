/*
 * Turns voucher keys or kinds into repeated calls of requireKindRight and stops at the first
 * refusal, so a list passes only when nothing in it is refused.
 */
#include "entries/VoucherRights.h"

#include "app/LoginState.h"
#include "entries/VoucherDispatch.h"
#include "platform/Msg.h"

namespace hv {

bool requireVoucherRight(const QVector<qint64>& voucherIds, Right right) {
    if (login().isSuperUser())
        return true;
    try {
        for (qint64 id : voucherIds) {
            const std::optional<VoucherKind> kind = voucherKind(id);
            if (!kind)
                continue;
            if (!requireKindRight(kind->transactionType, right))
                return false;
        }
    } catch (const std::exception& e) {
        Msg::error(e);
        return false;
    }
    // Also reached for an empty list, or when none of the keys is stored any more.
    return true;
}

bool requireSaveRight(const QString& kind, qint64 replacedId) {
    const Right right = replacedId != 0 ? Right::Modify : Right::Add;
    if (!requireKindRight(kind, right))
        return false;
    // For a new voucher the test ends at the left side, so key 0 is not looked up.
    return replacedId == 0 || requireVoucherRight({replacedId}, Right::Modify);
}

bool requirePrintRight(const QStringList& kinds) {
    for (const QString& kind : kinds)
        if (!requireKindRight(kind, Right::Print))
            return false;
    // An empty list is allowed.
    return true;
}

}  // namespace hv
