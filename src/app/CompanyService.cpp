#include "app/CompanyService.h"

#include "app/LoginState.h"
#include "data/Schema.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "platform/Msg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>
#include <stdexcept>

namespace hv {

namespace {
bool g_fastHash = false;

void openShared(const char* connection, const QString& file, void (*create)(const QSqlDatabase&)) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSqlDatabase db = Db::open(QString::fromUtf8(connection), file);
    create(db);
}
}  // namespace

void OpenSharedDatabases() {
    openShared(CompanyListDb, Home::path(QString::fromUtf8(schema::CompanyListFile)), schema::createCompanyList);
    openShared(PackageDb, Home::path(QString::fromUtf8(schema::PackageFile)), schema::createPackage);
    openShared(SmsDb, Home::path(QString::fromUtf8(schema::SmsFile)), schema::createSms);
    openShared(DbInfoDb, Home::path(QString::fromUtf8(schema::DbInfoFile)), schema::createDbInfo);
    openShared(WaDb, Home::path(QString::fromUtf8(schema::WaFile)), schema::createWa);
}

void CloseAllDatabases() {
    for (const char* c : {CompanyDb, CompanyListDb, PackageDb, SmsDb, DbInfoDb, WaDb})
        Db::close(QString::fromUtf8(c));
    login().clear();
}

QString dataPath() {
    QString p;
    if (Db::isOpen(QString::fromUtf8(CompanyListDb)))
        p = scalar(CompanyListDb, QStringLiteral("SELECT Defaultpath FROM Path LIMIT 1")).toString().trimmed();
    if (p.isEmpty() || p.compare(QStringLiteral("Data"), Qt::CaseInsensitive) == 0)
        p = Home::path(QStringLiteral("Data"));
    QDir().mkpath(p);
    return QDir::cleanPath(p);
}

int CreateCompany(const CompanyDetails& d, const QString& userName, const QString& password) {
    if (d.CompanyName.trimmed().isEmpty())
        throw std::runtime_error("The company name is empty");
    if (userName.trimmed().isEmpty())
        throw std::runtime_error("The user name is empty");
    QDate start = d.StartDate, end = d.EndDate;
    if (!start.isValid()) {
        QDate today = QDate::currentDate();
        start = QDate(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1);
    }
    if (!end.isValid())
        end = start.addYears(1).addDays(-1);
    if (end < start)
        throw std::runtime_error("The financial year ends before it starts");

    const QString base = dataPath();
    qint64 id = nextKey(Db::get(QString::fromUtf8(CompanyListDb)), QStringLiteral("Company"), QStringLiteral("CompanyID"));
    while (QFileInfo::exists(base + QStringLiteral("/Data ") + QString::number(id)))
        ++id;
    const QString folder = base + QStringLiteral("/Data ") + QString::number(id);
    if (!QDir().mkpath(folder))
        throw std::runtime_error("The company folder cannot be made");
    const QString file = folder + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
    const QString conn = Db::uniqueName(QStringLiteral("NewCompany"));
    try {
        {
            QSqlDatabase db = Db::open(conn, file);
            Transaction tx(db);
            schema::createCompanyDatabase(db);
            QVariantMap company{{QStringLiteral("CompanyID"), id},
                                {QStringLiteral("CompanyName"), d.CompanyName.trimmed()},
                                {QStringLiteral("address"), d.address},
                                {QStringLiteral("address2"), d.address2},
                                {QStringLiteral("city"), d.city},
                                {QStringLiteral("phone"), d.phone},
                                {QStringLiteral("mobile"), d.mobile},
                                {QStringLiteral("Email"), d.Email},
                                {QStringLiteral("Website"), d.Website},
                                {QStringLiteral("TINNo"), d.TINNo},
                                {QStringLiteral("ITPAN"), d.ITPAN},
                                {QStringLiteral("DutyType"), d.DutyType},
                                {QStringLiteral("SubName"), d.SubName},
                                {QStringLiteral("EnableSED"), d.EnableSED},
                                {QStringLiteral("ExciseType"), d.ExciseType},
                                {QStringLiteral("ADD2"), d.ADD2},
                                {QStringLiteral("Stockist"), d.Stockist},
                                {QStringLiteral("OM1"), QString()}};
            insertRow(db, QStringLiteral("Company"), company);
            exec(db, QStringLiteral("UPDATE FinancialYear SET StartDate=?, EndDate=?"), {isoDate(start), isoDate(end)});
            insertRow(db, QStringLiteral("Users"),
                      {{QStringLiteral("UserID"), 2},
                       {QStringLiteral("UserName"), userName.trimmed()},
                       {QStringLiteral("UserFullName"), userName.trimmed()},
                       {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
                       {QStringLiteral("Password"), HashPassword(password)}});
            tx.commit();
        }
        Db::close(conn);
        insertRow(CompanyListDb, QStringLiteral("Company"),
                  {{QStringLiteral("CompanyID"), id},
                   {QStringLiteral("CompanyName"), d.CompanyName.trimmed()},
                   {QStringLiteral("address"), d.address},
                   {QStringLiteral("address2"), d.address2},
                   {QStringLiteral("city"), d.city},
                   {QStringLiteral("phone"), d.phone},
                   {QStringLiteral("mobile"), d.mobile},
                   {QStringLiteral("Email"), d.Email},
                   {QStringLiteral("Website"), d.Website},
                   {QStringLiteral("path"), folder},
                   {QStringLiteral("StartDate"), formatDate(start)},
                   {QStringLiteral("EndDate"), formatDate(end)}});
    } catch (...) {
        Db::close(conn);
        QDir(folder).removeRecursively();
        throw;
    }
    OpenCompany(folder);
    login().CompanyID = int(id);
    return int(id);
}

void OpenCompany(const QString& folder) {
    const QString file = QDir::cleanPath(folder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
    if (!QFileInfo::exists(file))
        throw std::runtime_error(QStringLiteral("No company database in %1").arg(folder).toStdString());
    // Upgrade through a connection of its own first, so that a failure leaves the current company open.
    const QString probe = Db::uniqueName(QStringLiteral("OpenCompany"));
    try {
        QSqlDatabase db = Db::open(probe, file);
        schema::UpdateDatabaseSchema(db);
    } catch (...) {
        Db::close(probe);
        throw;
    }
    Db::close(probe);
    Db::open(QString::fromUtf8(CompanyDb), file);
    LoginState& s = login();
    s.clear();
    s.companyOpen = true;
    s.CompanyFolder = QDir::cleanPath(folder);
    QVariantMap company = firstRow(CompanyDb, QStringLiteral("SELECT * FROM Company LIMIT 1"));
    s.PreviousYearFolder = company.value(QStringLiteral("OM1")).toString();
    s.CompanyID = company.value(QStringLiteral("CompanyID")).toInt();
    if (Db::isOpen(QString::fromUtf8(CompanyListDb))) {
        QVariant id = scalar(CompanyListDb, QStringLiteral("SELECT CompanyID FROM Company WHERE path=?"), {s.CompanyFolder});
        if (id.isValid())
            s.CompanyID = id.toInt();
    }
}

bool Login(const QString& userName, const QString& password) {
    QVariantMap user = firstRow(CompanyDb, QStringLiteral("SELECT * FROM Users WHERE upper(UserName) = upper(?) ORDER BY UserID"),
                                {userName.trimmed()});
    bool ok = !user.isEmpty() &&
              (VerifyPassword(password, user.value(QStringLiteral("Password")).toString()) ||
               VerifyPassword(password, user.value(QStringLiteral("Password1")).toString()));
    if (!ok) {
        Msg::box(QStringLiteral("Invalid Password"), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Login Info"));
        return false;
    }
    LoginState& s = login();
    {
        Transaction tx(CompanyDb);
        // A password still held in clear from an older database is replaced by its hash.
        for (const char* col : {"Password", "Password1"}) {
            QString stored = user.value(QString::fromUtf8(col)).toString();
            if (!stored.isEmpty() && !stored.startsWith(QStringLiteral("$argon2")))
                exec(CompanyDb, QStringLiteral("UPDATE Users SET %1=? WHERE UserID=?").arg(ident(QString::fromUtf8(col))),
                     {HashPassword(stored), user.value(QStringLiteral("UserID"))});
        }
        qint64 loginNo = nextKey(Db::get(QString::fromUtf8(CompanyDb)), QStringLiteral("Login"), QStringLiteral("LoginNo"));
        insertRow(CompanyDb, QStringLiteral("Login"),
                  {{QStringLiteral("LoginNo"), loginNo},
                   {QStringLiteral("UserID"), user.value(QStringLiteral("UserID"))},
                   {QStringLiteral("LoginDateTime"), isoDateTime(QDateTime::currentDateTime())}});
        tx.commit();
        s.CurrentLoginNo = loginNo;
    }
    s.CurrentUserID = user.value(QStringLiteral("UserID")).toLongLong();
    s.CurrentUserName = user.value(QStringLiteral("UserName")).toString();
    s.CurrentUserPosition = user.value(QStringLiteral("UserPosition")).toString();

    QVariantMap company = firstRow(CompanyDb, QStringLiteral("SELECT * FROM Company LIMIT 1"));
    s.CurrentCompanyName = company.value(QStringLiteral("CompanyName")).toString();
    s.CurrentCompanyCity = company.value(QStringLiteral("city")).toString();
    s.CurrentStateCode = company.value(QStringLiteral("SubName")).toString();
    s.CurrentGstNo = company.value(QStringLiteral("DutyType")).toString();
    s.MailSenderAddress = company.value(QStringLiteral("Email")).toString();
    s.WhatsAppCountryCode = company.value(QStringLiteral("ADD2")).toString();

    QVariantMap fy = firstRow(CompanyDb, QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
    s.FyStart = dateFromIso(fy.value(QStringLiteral("StartDate")));
    s.FyEnd = dateFromIso(fy.value(QStringLiteral("EndDate")));

    QVariantMap options = firstRow(CompanyDb, QStringLiteral("SELECT OM1, OT9, OT10 FROM Options LIMIT 1"));
    s.SmsGatewayBase = options.value(QStringLiteral("OM1")).toString();
    s.SmsMobileKey = options.value(QStringLiteral("OT9")).toString();
    s.SmsTextKey = options.value(QStringLiteral("OT10")).toString();
    s.loggedIn = true;
    return true;
}

void RecordLogOut() {
    LoginState& s = login();
    if (!s.loggedIn || !Db::isOpen(QString::fromUtf8(CompanyDb)))
        return;
    exec(CompanyDb, QStringLiteral("UPDATE Login SET LogOut=? WHERE LoginNo=?"),
         {isoDateTime(QDateTime::currentDateTime()), s.CurrentLoginNo});
}

QString HashPassword(const QString& password) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    QByteArray pw = password.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    unsigned long long ops = g_fastHash ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t mem = g_fastHash ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), ops, mem) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    sodium_memzero(pw.data(), size_t(pw.size()));
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& stored) {
    if (stored.isEmpty())
        return false;
    if (!stored.startsWith(QStringLiteral("$argon2")))
        return password.toUpper() == stored.toUpper();  // an older database's clear password
    if (sodium_init() < 0)
        return false;
    QByteArray pw = password.toUpper().toUtf8();
    QByteArray st = stored.toLatin1();
    return crypto_pwhash_str_verify(st.constData(), pw.constData(), size_t(pw.size())) == 0;
}

void SetFastPasswordHashing(bool fast) { g_fastHash = fast; }

}  // namespace hv
