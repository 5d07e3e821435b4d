/*
 * Connects the open company to the companion service and reads back what was stored for it.
 * GetOptions and keptPassword return the stored state; link checks the input, asks the service
 * about the id, stores id and password and then uploads the company's details; GetDataSynch writes
 * the choices and the parameter row for the synchronisation tool. The methods are static and keep
 * nothing between calls: what they share is the DBInfo table, the keyring entry named by
 * mlSecretName and the current login(). The helpers that build addresses and texts neither send
 * nor store anything.
 */
#include "messaging/MobileLink.h"

#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "messaging/WebService.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Json.h"

#include <QUrl>

namespace hv {

namespace {

// A tick is the number 1; null, a missing column, 0 or another number such as -1 reads as not
// ticked.
bool mlTicked(const QVariantMap& row, const char* column) {
    return row.value(QString::fromUtf8(column)).toDouble() == 1;
}

// link writes and keptPassword reads under this name, so each CompanyID has its own password. A
// changed pattern would put passwords already kept out of reach.
QString mlSecretName() {
    return QStringLiteral("company-%1-mobile-app").arg(login().CompanyID);
}

}  // namespace

// With no row the struct's defaults come back: not linked, no date and the four choices ticked.
MobileLinkState MobileLink::GetOptions() {
    MobileLinkState s;
    for (const QVariantMap& row : rows(companyDb(), QStringLiteral("SELECT * FROM DBInfo"))) {
        const QVariant id = row.value(QStringLiteral("OstrelID"));
        // Null and empty text must stay empty here, because linked() tests only for an empty
        // string.
        s.orgId = id.isNull() || id.toString().isEmpty() ? QString() : plainNumber(id.toDouble());
        // Cutting to ten characters drops a time part: "2024-05-01 00:00:00" is read as 1 May
        // 2024. Unreadable text gives an invalid date, which statusText shows as no date.
        s.lastSync = QDate::fromString(cellText(row, "OD1").left(10), QStringLiteral("yyyy-MM-dd"));
        s.ledger = mlTicked(row, "ON1");
        s.stock = mlTicked(row, "ON2");
        s.reminder = mlTicked(row, "ON3");
        s.userActivity = mlTicked(row, "ON4");
    }
    return s;
}

QString MobileLink::statusText(const QDate& lastSync) {
    return QStringLiteral("Last Synch Date on : ") + (lastSync.isValid() ? formatDateShort(lastSync) : QString());
}

CompanyContact MobileLink::companyContact() {
    CompanyContact c;
    for (const QVariantMap& row : rows(companyDb(), QStringLiteral("SELECT * FROM Company"))) {
        c.name = cellText(row, "CompanyName");
        c.city = cellText(row, "city");
        c.phone = cellText(row, "phone");
        c.mobile = cellText(row, "mobile");
        c.email = cellText(row, "Email");
        const QVariant on1 = row.value(QStringLiteral("ON1"));
        c.customerId = on1.isNull() ? 0.0 : on1.toDouble();
    }
    return c;
}

PartnerContact MobileLink::partnerContact() {
    PartnerContact p;
    const QVariantMap row =
        firstRow(QString::fromUtf8(PackageDb), QStringLiteral("SELECT * FROM Develop ORDER BY rowid LIMIT 1"));
    // Without a row, found stays false and the texts stay empty, so dealerText then returns just
    // ",,".
    if (row.isEmpty())
        return p;
    p.found = true;
    p.mobile = cellText(row, "Mobile");
    p.product = cellText(row, "Product");
    p.company = cellText(row, "Company");
    p.code = cellText(row, "CSTNo");
    return p;
}

QString MobileLink::dealerText() {
    const PartnerContact p = partnerContact();
    return p.mobile + QLatin1Char(',') + p.product + QLatin1Char(',') + p.company;
}

QString MobileLink::checkAddress(const QString& orgId) {
    return WebService::address(WebService::companionBase(), QStringLiteral("/ostrel/tstapi/json.php"),
                               {{QStringLiteral("type"), QStringLiteral("checkcompanyid1")},
                                {QStringLiteral("companyid"), orgId}});
}

// The settings, password included, travel as parameters of the address, which is why link posts it
// with carriesSecret set; the body from settingsBody holds none of them.
QString MobileLink::settingsAddress(const QString& orgId, const QString& password, const CompanyContact& c,
                                    const QString& fy, const QString& gstNo, const QString& dealer) {
    return WebService::address(WebService::companionBase(), QStringLiteral("/ostrel/upload/settings.php"),
                               {{QStringLiteral("companyid"), orgId},
                                {QStringLiteral("cloudpassword"), password},
                                {QStringLiteral("companyname"), c.name},
                                {QStringLiteral("city"), c.city},
                                {QStringLiteral("phone"), c.phone},
                                {QStringLiteral("mobile"), c.mobile},
                                {QStringLiteral("email"), c.email},
                                {QStringLiteral("software"), QString::fromUtf8(kProductWord)},
                                {QStringLiteral("fy"), fy},
                                {QStringLiteral("gstno"), gstNo},
                                {QStringLiteral("dealer"), dealer}});
}

QByteArray MobileLink::settingsBody() {
    return QByteArrayLiteral("myapppassword={\"type\":\"table\",\"name\":\"Fees Voucher\",\"data\":}");
}

QString MobileLink::invalidIdText() {
    return QStringLiteral("Invalid Request\rOrganization ID not valid Pls Check your Organization id");
}

QString MobileLink::successText(const QString& orgId) {
    return QStringLiteral("Request Received Successfully\rYour request for Online Cloud service has been processed "
                          "successfully\rYour CompanyID is shown here = ") +
           orgId;
}

// The order matters: checks that need no network run first, the id is confirmed before it is
// stored, and the upload comes last. A failed upload is reported by an exception but does not undo
// the stored id and password.
QString MobileLink::link(const QString& orgIdText, const QString& password) {
    const CompanyContact c = companyContact();
    if (c.mobile.trimmed().isEmpty())
        throw LinkRefused(QStringLiteral("Enter Regd. Mobile No."), "company");
    const QString orgId = orgIdText.trimmed();
    if (orgId.isEmpty())
        throw LinkRefused(QStringLiteral("Enter Organization ID"), "txtOrganizationID");
    if (password.isEmpty())
        throw LinkRefused(QStringLiteral("Enter Mobile App Login Password"), "txtPassword");
    // Fifteen digits cannot overflow toLongLong and stay exact in the double written to DBInfo,
    // which holds whole numbers exactly up to 2^53, a number of sixteen digits.
    bool digits = orgId.size() <= 15;
    for (QChar ch : orgId)
        digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    // "000" passes the digit test but is still refused, since its value is 0.
    if (!digits || orgId.toLongLong() == 0)
        throw LinkRefused(QStringLiteral("The Organization ID is a number: \"") + orgId +
                              QStringLiteral("\" is not one. Nothing was sent."),
                          "txtOrganizationID");
    if (!WebService::configured())
        throw LinkRefused(WebService::notConfiguredText());
    // Leading zeros go here, so "00318" is sent, stored and shown as 318.
    const QString id = QString::number(orgId.toLongLong());

    // Both requests go through this lambda and so carry the same headers; only the second has a
    // body and the secret flag.
    const auto post = [](const QString& url, std::optional<QByteArray> body, bool carriesSecret) {
        WebRequest r;
        r.method = QStringLiteral("POST");
        r.url = url;
        r.carriesSecret = carriesSecret;
        r.headers = {{QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded")},
                     {QStringLiteral("User-Agent"), QStringLiteral("Firefox 3.6.4")}};
        r.body = std::move(body);
        return WebService::send(r);
    };
    // The settings upload carries the password: refused over plain http before anything is sent.
    if (!WebService::plainHttpAllowed() &&
        QUrl(WebService::companionBase()).scheme().toLower() != QLatin1String("https"))
        throw LinkRefused(WebService::plainHttpRefusedText());
    // This request carries only the id; the password is not sent until the service has accepted
    // that id.
    const WebAnswer check = post(checkAddress(id), std::nullopt, false);
    // Only a JSON answer of a successful request names an organisation: "null", an error page or
    // an empty answer refuses the link.
    const QJsonValue checked = ParseJson(check.body);
    if (check.status != 200 || WebService::isNullAnswer(check.body) || checked.isUndefined() || checked.isNull())
        throw LinkRefused(invalidIdText());

    {
        // The UPDATE has no WHERE, so the rows of DBInfo agree on the id and GetOptions, which
        // ends with the last row, reads this one. The inner block ends the transaction before the
        // keyring and the upload, so a slow request does not hold it open.
        QSqlDatabase db = companyDb();
        Transaction tx(db);
        exec(db, QStringLiteral("UPDATE DBInfo SET OstrelID = ?"), {id.toDouble()});
        tx.commit();
    }
    storeWebSecret(mlSecretName(), password);

    const LoginState& s = login();
    const WebAnswer up = post(settingsAddress(id, password, c, s.FyStartYear() + QLatin1Char('-') + s.FyEndYear(),
                                              s.CurrentGstNo, dealerText()),
                              settingsBody(), true);
    // Only the status decides here; the text of the answer is not read.
    if (up.status != 200)
        throw WebStatusError(up.status);
    return successText(id);
}

// A keyring that could not be read gives the same empty text as one without an entry.
QString MobileLink::keptPassword() {
    const KeyringAnswer a = readWebSecret(mlSecretName());
    return a.status == KeyringStatus::Ok ? a.value : QString();
}

// Two databases are written in separate transactions, DBInfo first and Printing3 second. An error
// in the second leaves the choices and the date already stored in the first.
void MobileLink::GetDataSynch(const QString& idBox, const SyncChoices& c, const QDate& today) {
    const double id = Val(idBox);
    if (id == 0)
        throw LinkRefused(QStringLiteral("Activate your company first"));
    // The row with the highest rowid supplies the start date; if it cannot be read, T22 is written
    // empty.
    const QVariant start = scalar(companyDb(), QStringLiteral("SELECT StartDate FROM FinancialYear ORDER BY rowid DESC LIMIT 1"));
    const QDate startDate = QDate::fromString(start.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    // Writes the 1 that mlTicked looks for when GetOptions reads the choices back.
    const auto n = [](bool b) { return b ? 1 : 0; };
    {
        QSqlDatabase db = companyDb();
        Transaction tx(db);
        // companyOpen and companyClose are kept only here, in ON5 and ON6; the Printing3 row below
        // takes just the first four choices.
        exec(db,
             QStringLiteral("UPDATE DBInfo SET ON1 = ?, ON2 = ?, ON3 = ?, ON4 = ?, ON5 = ?, ON6 = ?, OD1 = ?"),
             {n(c.ledger), n(c.stock), n(c.reminder), n(c.userActivity), n(c.companyOpen), n(c.companyClose),
              today.toString(QStringLiteral("yyyy-MM-dd"))});
        tx.commit();
    }
    QSqlDatabase info = Db::get(QString::fromUtf8(DbInfoDb));
    // Delete and insert are committed together, so the old parameter row goes only when the new
    // one is in place.
    Transaction tx(info);
    exec(info, QStringLiteral("DELETE FROM Printing3"));
    insertRow(info, QStringLiteral("Printing3"),
              {{QStringLiteral("T20"), QString::fromUtf8(kProductWord)},
               {QStringLiteral("T21"), plainNumber(id)},
               {QStringLiteral("T22"), startDate.isValid() ? startDate.toString(QStringLiteral("dd-MM-yyyy")) : QString()},
               {QStringLiteral("M3"), login().CompanyFolder},
               {QStringLiteral("N1"), n(c.ledger)},
               {QStringLiteral("N2"), n(c.stock)},
               {QStringLiteral("N3"), n(c.reminder)},
               {QStringLiteral("N4"), n(c.userActivity)}});
    tx.commit();
}

QString MobileLink::syncStartedText() {
    return QStringLiteral("Synchronization process has been started in the background.");
}

// A bare file name without a folder; GetDataSynch writes the tool's parameters but does not run
// it.
const char* MobileLink::syncTool() {
    return "Ostrel Synch.exe";
}

}  // namespace hv
