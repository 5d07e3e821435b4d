#pragma once
// The company options the options window edits: three columns of the one-row table Options.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace hv {

struct CompanyOptions {
    QString BillFooter4;  // caption of the account master's print-name box; empty keeps its own
    QVariant ON30;        // monthly draw system switch: 1 on, 0 (or empty) off; other values are kept
    QString OT78;         // agent in quick entry and draw receipt: "Y" on, anything else off
};

// The values of the row (the last row read wins; empty when there is none).
CompanyOptions ReadCompanyOptions(const QSqlDatabase& db);
// Stores the three values in every row in one statement. Throws DbError.
void ApplyCompanyOptions(const QSqlDatabase& db, const CompanyOptions& o);

}  // namespace hv
