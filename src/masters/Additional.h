#pragma once
// The account master's additional fields: one row of Additional per master type with the number
// of fields (1 to 10; no row means none), their captions, and a formula text and numeric flag per
// field that the designer carries through unchanged.
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace hv {

inline constexpr int kAdditionalFields = 10;

struct AdditionalFields {
    int NoOfFields = 0;
    std::array<QString, kAdditionalFields> captions;  // OT1-OT10
    std::array<QString, kAdditionalFields> formulas;  // OT21-OT30
    std::array<bool, kAdditionalFields> numeric{};    // ON1-ON10 exactly 1
};

// The stored row of the master type (letter case ignored); nothing when there is none.
std::optional<AdditionalFields> ReadAdditionalFields(const QSqlDatabase& db, const QString& masterType);
// Replaces the master type's row: deletes it and, when the count is above 0, adds the new one.
// One transaction; throws DbError.
void ApplyAdditionalFields(const QSqlDatabase& db, const QString& masterType, const AdditionalFields& f);

}  // namespace hv
