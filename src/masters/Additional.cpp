/*
 * Loads and replaces the row of additional field settings that belongs to a master type. Both
 * functions fold letter case in C++ to find it and spread the same numbered columns over the
 * arrays of AdditionalFields, so their column offsets must stay equal.
 */
#include "masters/Additional.h"

#include "platform/Db.h"

namespace hv {

namespace {
QString col(const char* prefix, int n) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n); }
}  // namespace

std::optional<AdditionalFields> ReadAdditionalFields(const QSqlDatabase& db, const QString& masterType) {
    std::optional<AdditionalFields> found;
    // The first matching row wins; further rows that differ only in letter case are not looked at.
    for (const QVariantMap& r : rows(db, QStringLiteral("SELECT * FROM \"Additional\""))) {
        if (r.value(QStringLiteral("MasterType")).toString().toCaseFolded() != masterType.toCaseFolded())
            continue;
        AdditionalFields f;
        f.NoOfFields = static_cast<int>(r.value(QStringLiteral("NoOfFields")).toDouble());
        for (int i = 0; i < kAdditionalFields; ++i) {
            f.captions[i] = r.value(col("OT", i + 1)).toString();
            // Array index 0 maps to OT21 and index 9 to OT30, clear of the captions in OT1 to
            // OT10.
            f.formulas[i] = r.value(col("OT", i + 21)).toString();
            const QVariant flag = r.value(col("ON", i + 1));
            f.numeric[i] = !flag.isNull() && flag.toDouble() == 1.0;
        }
        found = f;
        break;
    }
    return found;
}

void ApplyAdditionalFields(const QSqlDatabase& db, const QString& masterType, const AdditionalFields& f) {
    Transaction tx(db);
    // Rows of the master type, letter case ignored, are found before anything is deleted.
    QVariantList keys;
    QSqlQuery q = exec(db, QStringLiteral("SELECT rowid, \"MasterType\" FROM \"Additional\""));
    while (q.next())
        if (q.value(1).toString().toCaseFolded() == masterType.toCaseFolded())
            keys << q.value(0);
    // Every matching row goes, so spellings that differ only in case leave no duplicate behind.
    for (const QVariant& k : keys)
        exec(db, QStringLiteral("DELETE FROM \"Additional\" WHERE rowid = ?"), {k});
    if (f.NoOfFields > 0) {
        QVariantMap m;
        m.insert(QStringLiteral("MasterType"), masterType);
        m.insert(QStringLiteral("NoOfFields"), f.NoOfFields);
        // All ten slots are written whatever NoOfFields says, so captions beyond the count survive
        // a save.
        for (int i = 0; i < kAdditionalFields; ++i) {
            m.insert(col("OT", i + 1), f.captions[i]);
            m.insert(col("OT", i + 21), f.formulas[i]);
            m.insert(col("ON", i + 1), f.numeric[i] ? 1 : 0);
        }
        insertRow(db, QStringLiteral("Additional"), m);
    }
    tx.commit();
}

}  // namespace hv
