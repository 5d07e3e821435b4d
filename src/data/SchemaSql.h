#pragma once

namespace hv::schema {
// CREATE TABLE / CREATE INDEX statements separated by ";" and a line break.
extern const char* const kCompanySql;
extern const char* const kCompanyListSql;
extern const char* const kPackageSql;
extern const char* const kSmsSql;
extern const char* const kDbInfoSql;
extern const char* const kWaSql;
}  // namespace hv::schema
