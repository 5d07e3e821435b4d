#include "entries/VoucherDispatch.h"

#include "app/LoginState.h"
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
    OpenRecord openRecord = OpenRecord::Rewritten;
};

QVector<RegisteredLoader>& voucherLoaders() {
    static QVector<RegisteredLoader> loaders;
    return loaders;
}

// A loader of the kind's own SubType first, then one of any SubType.
const RegisteredLoader* findVoucherLoader(const VoucherKind& kind) {
    if (kind.transactionType.isEmpty())
        return nullptr;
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

void registerVoucherLoader(const QString& transactionType, std::optional<QString> subType, VoucherLoader loader,
                           OpenRecord openRecord) {
    auto& loaders = voucherLoaders();
    for (RegisteredLoader& r : loaders) {
        if (r.transactionType == transactionType && r.subType.has_value() == subType.has_value() &&
            (!subType || *r.subType == *subType)) {
            r.loader = std::move(loader);
            r.openRecord = openRecord;
            return;
        }
    }
    loaders.append(RegisteredLoader{transactionType, std::move(subType), std::move(loader), openRecord});
}

void clearVoucherLoaders() {
    voucherLoaders().clear();
}

std::optional<VoucherKind> voucherKind(qint64 voucherId) {
    const QVariantMap row = firstRow(
        companyDb(), QStringLiteral("SELECT TransactionType, SubType FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (row.isEmpty())
        return std::nullopt;
    return VoucherKind{row.value(QStringLiteral("TransactionType")).toString(),
                       row.value(QStringLiteral("SubType")).toString()};
}

void LoadVoucherForUpdate() {
    LoginState& s = login();
    const QString text = s.OpenRecordID.trimmed();
    if (text.isEmpty())
        return;
    try {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            throw DbError(QStringLiteral("Type mismatch"), QString(), 13);
        const qint64 id = static_cast<qint64>(std::floor(value));
        const std::optional<VoucherKind> kind = voucherKind(id);
        if (!kind)
            return;
        const RegisteredLoader* found = findVoucherLoader(*kind);
        if (!found)
            return;
        // Copied: a loader may register or clear loaders while it runs.
        const RegisteredLoader entry = *found;
        if (entry.openRecord == OpenRecord::Rewritten)
            s.OpenRecordID = QString::number(id);
        if (entry.loader)
            entry.loader(id);
    } catch (const DbError& e) {
        Msg::info(QStringLiteral("Error %1\r %2").arg(e.number()).arg(e.message()));
    } catch (const std::exception& e) {
        Msg::info(QStringLiteral("Error 0\r %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace hv
