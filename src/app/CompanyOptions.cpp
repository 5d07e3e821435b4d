/*
 * Moves the company's settings between the Options table and the record kept in login().Options.
 * Each save commits its transaction and then calls refreshCompanyOptions, so the shared record is
 * filled from what was stored rather than from what the caller passed. The two window saves then
 * announce the change through DataEvents, while rewriteSmsGatewayParts does not.
 */
#include "app/CompanyOptions.h"

#include "app/DataEvents.h"

#include "app/LoginState.h"
#include "platform/Db.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace hv {

CompanyOptions readCompanyOptions(const QSqlDatabase& db) {
    CompanyOptions o;
    QSqlQuery q = exec(db, QStringLiteral("SELECT * FROM Options"));
    // Each row overwrites the fields set by the one before, which is how the last row wins; with
    // no rows, stored stays false.
    while (q.next()) {
        const QSqlRecord r = q.record();
        auto value = [&r](const char* column) { return r.value(QLatin1String(column)); };
        auto text = [&value](const char* column) { return value(column).toString(); };
        o.stored = true;
        o.smsGatewayBase = text("OM1");
        o.smsMobileKey = text("OT9");
        o.smsTextKey = text("OT10");
        o.smsOwnerMobile = text("OT11");
        o.smsToOwner = value("YN3");
        o.firstDateChoice = text("OT15");
        o.agentInQuickEntry = text("OT78");
        o.quickSaveFocus = text("OT33");
        o.accountAgentSwitch = text("OT64");
        o.printNameCaption = text("BillFooter4");
        o.drawScheme = value("ON30");
        o.sideBarSwitch = text("OT37");
        o.inclusiveDays = value("ON19");
        o.jsonLabel = value("YN1");
        o.billCopies = value("ON13");
        o.openingStockSource = text("BillFooter1");
        o.itemValuationMethod = text("ItemValuationPrice");
        o.closingStockMethod = text("ClosingStockValuation");
    }
    return o;
}

QVector<SmsGatewayParts> readSmsGatewaysOfEveryRow(const QSqlDatabase& db) {
    QVector<SmsGatewayParts> out;
    QSqlQuery q = exec(db, QStringLiteral("SELECT OM1, OT9, OT10 FROM Options ORDER BY rowid"));
    while (q.next())
        out << SmsGatewayParts{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

void rewriteSmsGatewayParts(const std::function<SmsGatewayParts(const SmsGatewayParts&)>& change) {
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    QVector<std::pair<qint64, SmsGatewayParts>> rows;
    // The rows are gathered before any update, so the table is not changed while the query is
    // still walking it.
    QSqlQuery q = exec(db, QStringLiteral("SELECT rowid, OM1, OT9, OT10 FROM Options ORDER BY rowid"));
    while (q.next())
        rows.append({q.value(0).toLongLong(),
                     SmsGatewayParts{q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}});
    for (const auto& [rowId, parts] : std::as_const(rows)) {
        const SmsGatewayParts now = change(parts);
        // A row whose three parts come back the same is not written: if change alters one of three
        // rows, one UPDATE runs.
        if (now.base == parts.base && now.mobileKey == parts.mobileKey && now.textKey == parts.textKey)
            continue;
        exec(db, QStringLiteral("UPDATE Options SET OM1 = ?, OT9 = ?, OT10 = ? WHERE rowid = ?"),
             {now.base, now.mobileKey, now.textKey, rowId});
    }
    tx.commit();
    refreshCompanyOptions();
}

void storeOptionsWindowFields(const CompanyOptions& o) {
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    exec(db, QStringLiteral("UPDATE Options SET BillFooter4 = ?, ON30 = ?, OT78 = ?"),
         {o.printNameCaption, o.drawScheme, o.agentInQuickEntry});
    tx.commit();
    // The record is read again before the notice goes out, so a listener that asks
    // companyOptions() gets the new values.
    refreshCompanyOptions();
    DataEvents::optionsChangedNow();
}

void storeSmsGatewayFields(const CompanyOptions& o) {
    const QSqlDatabase db = companyDb();
    Transaction tx(db);
    // The order must match the placeholders of both the UPDATE and the INSERT below.
    const QVariantList values{o.smsGatewayBase, o.smsMobileKey, o.smsTextKey, o.smsOwnerMobile, o.smsToOwner};
    QSqlQuery q = exec(db, QStringLiteral("UPDATE Options SET OM1=?, OT9=?, OT10=?, OT11=?, YN3=?"), values);
    // The UPDATE has no WHERE and SQLite counts matched rows even when their values stay the same,
    // so 0 means the table is empty.
    if (q.numRowsAffected() == 0)  // a company without its Options row keeps the settings all the same
        exec(db, QStringLiteral("INSERT INTO Options (OM1, OT9, OT10, OT11, YN3) VALUES (?, ?, ?, ?, ?)"), values);
    tx.commit();
    refreshCompanyOptions();
    DataEvents::optionsChangedNow();
}

// The reference is to the live record: a later refresh changes what its holder sees, so copy it to
// keep the old values.
const CompanyOptions& companyOptions() { return login().Options; }

// The assignment happens after the read has returned, so a throw leaves the old record whole.
void refreshCompanyOptions() { login().Options = readCompanyOptions(companyDb()); }

void loadOpenedCompanyOptions() {
    // OpenCompany calls this as its last step, so options that cannot be read do not stop a
    // company from opening.
    try {
        refreshCompanyOptions();
    } catch (const DbError&) {
        login().Options = CompanyOptions();  // every option at its default
    }
}

}  // namespace hv
