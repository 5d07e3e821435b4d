/*
 * Replaces the start and end dates of the open company's year, first in its database and then in
 * the login state, after checking the dates and that the open database is the caller's.
 */
#include "maintenance/YearReset.h"

#include "app/LoginState.h"
#include "platform/Db.h"

#include <QFileInfo>
#include <stdexcept>

namespace hv {

QString yearResetRefusal(const QDate& start, const QDate& end) {
    // A year of no length is refused too: 1 April to 1 April fails, 1 April to 2 April passes.
    if (!start.isValid() || !end.isValid() || end <= start)
        return QStringLiteral("The financial year must end after it starts.");
    return {};
}

QString yearResetOtherCompanyText() {
    return QStringLiteral("This window belongs to a company that is no longer open. Open it again to reset its year.");
}

void ResetFinancialYear(const QString& companyFile, const QDate& start, const QDate& end) {
    const QString refusal = yearResetRefusal(start, end);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    const QString conn = QString::fromUtf8(CompanyDb);
    if (!Db::isOpen(conn) || companyFile.isEmpty() ||
        QFileInfo(Db::fileOf(conn)).absoluteFilePath() != QFileInfo(companyFile).absoluteFilePath())
        throw std::runtime_error(yearResetOtherCompanyText().toStdString());
    Transaction tx(conn);
    exec(conn, QStringLiteral("UPDATE FinancialYear SET StartDate = ?, EndDate = ?"), {isoDate(start), isoDate(end)});
    tx.commit();
    // Set after the commit, so a failed write leaves the session on the dates the database still
    // holds.
    login().FyStart = start;
    login().FyEnd = end;
}

}  // namespace hv
