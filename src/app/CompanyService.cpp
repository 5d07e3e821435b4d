#include "app/CompanyService.h"

#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "data/Schema.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "platform/Msg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>
#include <optional>
#include <stdexcept>

namespace hv {

namespace {
bool g_fastHash = false;

void openShared(const char* connection, const QString& file, void (*create)(const QSqlDatabase&)) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSqlDatabase db = Db::open(QString::fromUtf8(connection), file);
    create(db);
}

// The columns of a Company row that the company details carry (the same in the company's own
// database and in the company list).
QVariantMap companyColumns(const CompanyDetails& d) {
    return {{QStringLiteral("CompanyName"), d.CompanyName.trimmed()},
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
            {QStringLiteral("Stockist"), d.Stockist}};
}

QString cleanFolder(const QString& folder) {
    QFileInfo fi(folder);
    QString canonical = fi.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? fi.absoluteFilePath() : canonical);
}

// CompanyIDs of the company-list rows whose path names folder.
QVector<qint64> listIdsOf(const QString& folder) {
    QVector<qint64> ids;
    if (!Db::isOpen(QString::fromUtf8(CompanyListDb)))
        return ids;
    const QString want = cleanFolder(folder);
    for (const QVariantMap& r : rows(CompanyListDb, QStringLiteral("SELECT CompanyID, path FROM Company"))) {
        QString p = r.value(QStringLiteral("path")).toString();
        if (!p.isEmpty() && cleanFolder(p) == want)
            ids << r.value(QStringLiteral("CompanyID")).toLongLong();
    }
    return ids;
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

QString dataPathText() {
    if (!Db::isOpen(QString::fromUtf8(CompanyListDb)))
        return QStringLiteral("Data");
    QString p = scalar(CompanyListDb, QStringLiteral("SELECT Defaultpath FROM Path LIMIT 1")).toString().trimmed();
    return p.isEmpty() ? QStringLiteral("Data") : p;
}

QString resolveDataPath(const QString& text) {
    QString p = text.trimmed();
    if (p.isEmpty() || p.compare(QStringLiteral("Data"), Qt::CaseInsensitive) == 0)
        return QDir::cleanPath(Home::path(QStringLiteral("Data")));
    if (QDir::isRelativePath(p))
        p = Home::path(p);
    return QDir::cleanPath(p);
}

QString dataPath() {
    QString p = resolveDataPath(dataPathText());
    QDir().mkpath(p);
    return p;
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
            QVariantMap company = companyColumns(d);
            company.insert(QStringLiteral("CompanyID"), id);
            company.insert(QStringLiteral("OM1"), QString());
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
        QVariantMap listRow = companyColumns(d);
        listRow.insert(QStringLiteral("CompanyID"), id);
        listRow.insert(QStringLiteral("path"), folder);
        listRow.insert(QStringLiteral("StartDate"), formatDate(start));
        listRow.insert(QStringLiteral("EndDate"), formatDate(end));
        insertRow(CompanyListDb, QStringLiteral("Company"), listRow);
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
    QVector<qint64> ids = listIdsOf(s.CompanyFolder);
    if (!ids.isEmpty())
        s.CompanyID = int(ids.first());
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

QString CompanyListEntry::fyText() const {
    return formatDate(StartDate) + QStringLiteral(" To ") + formatDate(EndDate);
}

QVector<CompanyListEntry> ScanCompanies(const QString& text, QStringList* unreadable) {
    QVector<CompanyListEntry> out;
    const QString base = resolveDataPath(text);
    if (!QFileInfo(base).isDir())
        return out;
    QStringList files;
    QDirIterator it(base, {QString::fromUtf8(schema::CompanyFile)}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& file : files) {
        CompanyListEntry e;
        e.path = cleanFolder(QFileInfo(file).absolutePath());
        const QString conn = Db::uniqueName(QStringLiteral("CompanyScan"));
        bool ok = true;
        try {
            QSqlDatabase db = Db::open(conn, file, true);
            QVariantMap c = firstRow(db, QStringLiteral("SELECT CompanyName, CompanyID FROM Company LIMIT 1"));
            QVariantMap fy = firstRow(db, QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
            e.CompanyName = c.value(QStringLiteral("CompanyName")).toString();
            e.CompanyID = c.value(QStringLiteral("CompanyID")).toInt();
            e.StartDate = dateFromIso(fy.value(QStringLiteral("StartDate")));
            e.EndDate = dateFromIso(fy.value(QStringLiteral("EndDate")));
        } catch (const std::exception&) {
            ok = false;
        }
        Db::close(conn);
        if (!ok) {
            if (unreadable)
                *unreadable << file;
            continue;
        }
        QVector<qint64> ids = listIdsOf(e.path);
        if (!ids.isEmpty())
            e.CompanyID = int(ids.first());
        out << e;
    }
    return out;
}

QString companyListSortOrder() {
    if (!Db::isOpen(QString::fromUtf8(CompanyListDb)))
        return QString();
    return scalar(CompanyListDb, QStringLiteral("SELECT CompanyListSort FROM Path LIMIT 1")).toString();
}

void setCompanyListSortOrder(const QString& order) {
    if (!Db::isOpen(QString::fromUtf8(CompanyListDb)))
        return;
    exec(CompanyListDb, QStringLiteral("UPDATE Path SET CompanyListSort=?"), {order});
}

bool isCurrentCompanyFolder(const QString& folder) {
    if (!Db::isOpen(QString::fromUtf8(CompanyDb)))
        return false;
    return cleanFolder(QFileInfo(Db::fileOf(QString::fromUtf8(CompanyDb))).absolutePath()) == cleanFolder(folder);
}

QString companyDeleteRefusal(const QString& folder) {
    const QString dir = cleanFolder(folder);
    const QString file = dir + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
    if (!QFileInfo::exists(file))
        return QStringLiteral("No company database was found in %1.").arg(dir);
    const LoginState& s = login();
    if (isCurrentCompanyFolder(dir) && s.loggedIn)
        return QStringLiteral("This company is open. Close the company before deleting it.");
    if (dir == cleanFolder(dataPath()))
        return QStringLiteral("This company's database lies directly in the data folder %1, so its folder is not deleted.")
            .arg(dir);
    QDirIterator it(dir, {QString::fromUtf8(schema::CompanyFile)}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (cleanFolder(QFileInfo(it.next()).absolutePath()) != dir)
            return QStringLiteral("The folder %1 also holds other companies, so it is not deleted.").arg(dir);
    return QString();
}

void DeleteCompany(const QString& folder) {
    QString refusal = companyDeleteRefusal(folder);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    const QString dir = cleanFolder(folder);
    if (isCurrentCompanyFolder(dir)) {
        // Named by CompanyDb but not logged into (closed, or waiting for its login).
        Db::close(QString::fromUtf8(CompanyDb));
        login().clear();
    }
    // The folder is first moved aside, so that a failure on the company list can put it back.
    QString aside = dir + QStringLiteral(".deleting-%1").arg(QCoreApplication::applicationPid());
    if (QFileInfo::exists(aside) && !QDir(aside).removeRecursively())
        throw std::runtime_error(QStringLiteral("The folder %1 is in the way.").arg(aside).toStdString());
    if (!QDir().rename(dir, aside))
        throw std::runtime_error(QStringLiteral("The company folder %1 cannot be removed.").arg(dir).toStdString());
    QVector<qint64> ids;
    try {
        ids = listIdsOf(dir);
        if (Db::isOpen(QString::fromUtf8(CompanyListDb))) {
            Transaction tx(CompanyListDb);
            for (qint64 id : ids)
                exec(CompanyListDb, QStringLiteral("DELETE FROM Company WHERE CompanyID=?"), {id});
            tx.commit();
        }
    } catch (...) {
        QDir().rename(aside, dir);
        throw;
    }
    bool removed = QDir(aside).removeRecursively();
    for (qint64 id : ids)
        removeMailPassword(int(id));
    if (!removed)
        throw std::runtime_error(
            QStringLiteral("The company was removed from the list, but some of its files could not be deleted from %1.")
                .arg(aside)
                .toStdString());
}

CompanyDetails ReadCompanyDetails() {
    QVariantMap r = firstRow(CompanyDb, QStringLiteral("SELECT * FROM Company LIMIT 1"));
    auto t = [&](const char* col) { return r.value(QString::fromUtf8(col)).toString(); };
    CompanyDetails d;
    d.CompanyName = t("CompanyName");
    d.address = t("address");
    d.address2 = t("address2");
    d.city = t("city");
    d.phone = t("phone");
    d.mobile = t("mobile");
    d.Email = t("Email");
    d.Website = t("Website");
    d.TINNo = t("TINNo");
    d.ITPAN = t("ITPAN");
    d.DutyType = t("DutyType");
    d.SubName = t("SubName");
    d.EnableSED = t("EnableSED");
    d.ExciseType = t("ExciseType");
    d.ADD2 = t("ADD2");
    d.Stockist = t("Stockist");
    QVariantMap fy = firstRow(CompanyDb, QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
    d.StartDate = dateFromIso(fy.value(QStringLiteral("StartDate")));
    d.EndDate = dateFromIso(fy.value(QStringLiteral("EndDate")));
    return d;
}

void SaveCompanyDetails(const CompanyDetails& d) {
    if (d.CompanyName.trimmed().isEmpty())
        throw std::runtime_error("The company name is empty");
    LoginState& s = login();
    QVariantMap cols = companyColumns(d);
    QStringList sets;
    QVariantList values;
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        sets << ident(it.key()) + QStringLiteral("=?");
        values << it.value();
    }
    sets << QStringLiteral("OT3=NULL");
    const QString setSql = sets.join(QStringLiteral(", "));

    Transaction tx(CompanyDb);
    if (scalar(CompanyDb, QStringLiteral("SELECT count(*) FROM Company")).toInt() == 0)
        insertRow(CompanyDb, QStringLiteral("Company"), {{QStringLiteral("CompanyID"), s.CompanyID}});
    exec(CompanyDb, QStringLiteral("UPDATE Company SET ") + setSql, values);
    const bool withList = Db::isOpen(QString::fromUtf8(CompanyListDb));
    std::optional<Transaction> listTx;
    if (withList) {
        listTx.emplace(CompanyListDb);
        for (qint64 id : listIdsOf(s.CompanyFolder)) {
            QVariantList v = values;
            v << id;
            exec(CompanyListDb, QStringLiteral("UPDATE Company SET ") + setSql + QStringLiteral(" WHERE CompanyID=?"), v);
        }
    }
    // The company's own file holds the truth; the list row is a copy of it.
    tx.commit();
    if (listTx)
        listTx->commit();

    if (s.loggedIn) {
        s.CurrentCompanyName = d.CompanyName.trimmed();
        s.CurrentCompanyCity = d.city;
        s.CurrentStateCode = d.SubName;
        s.CurrentGstNo = d.DutyType;
        s.MailSenderAddress = d.Email;
        s.WhatsAppCountryCode = d.ADD2;
    }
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
