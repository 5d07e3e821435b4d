#include "app/CompanyService.h"

#include "app/AppEvents.h"
#include "platform/Clock.h"

#include "app/LoginState.h"
#include "app/MailPassword.h"
#include "app/SmsGateway.h"
#include "app/WaitWindow.h"
#include "data/Schema.h"
#include "platform/Db.h"
#include "platform/LogCopy.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "platform/Msg.h"
#include "platform/SqlRows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <vector>
#include <sodium.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <utility>
#include <stdexcept>

namespace hv {

namespace {
bool g_fastHash = false;
int g_scanFolders = kScanFolders;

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

// True when folder holds a company database.
bool holdsCompanyFile(const QString& folder) {
    return !folder.trimmed().isEmpty() &&
           QFileInfo(QDir::cleanPath(folder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile)).isFile();
}

// The company name and financial year a company file in folder holds; nullopt when it cannot be
// read.
std::optional<CompanyListEntry> readCompanyFile(const QString& file);
std::optional<CompanyListEntry> readCompanyFolder(const QString& folder) {
    return readCompanyFile(QDir::cleanPath(folder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile));
}

// The folder of the link's name beside ownFolder, where a previous year linked from ownFolder lies
// when the years were moved or copied together (the whole home, or the data path): when that folder
// holds a company file and is neither ownFolder nor the linked folder itself. Empty otherwise.
QString besidePreviousYearFolder(const QString& linked, const QString& ownFolder) {
    if (linked.trimmed().isEmpty())
        return {};
    const QString own = cleanFolder(ownFolder);
    const QString name = QFileInfo(QDir::cleanPath(linked.trimmed())).fileName();
    if (name.isEmpty())
        return {};
    const QString beside = cleanFolder(QFileInfo(own).absolutePath() + QLatin1Char('/') + name);
    if (beside == own || beside == cleanFolder(linked.trimmed()) || !holdsCompanyFile(beside))
        return {};
    return beside;
}

// True when previous holds the year of the same company that ends the day before own starts: the
// same name, and the same company key in both files where both hold one (every year made from a
// company keeps the key its first year was made with; another company made under the same name
// has its own).
bool isPreviousYearOf(const CompanyListEntry& previous, const CompanyListEntry& own) {
    return previous.EndDate.isValid() && own.StartDate.isValid() && previous.EndDate.addDays(1) == own.StartDate &&
           previous.CompanyName == own.CompanyName &&
           (previous.fileCompanyID == 0 || own.fileCompanyID == 0 || previous.fileCompanyID == own.fileCompanyID);
}

// True when the company-list row r names the company and year the file of entry holds.
bool listRowNames(const QVariantMap& r, const CompanyListEntry& entry) {
    return r.value(QStringLiteral("CompanyName")).toString().trimmed() == entry.CompanyName.trimmed() &&
           parseDate(r.value(QStringLiteral("StartDate")).toString()) == entry.StartDate &&
           parseDate(r.value(QStringLiteral("EndDate")).toString()) == entry.EndDate;
}

// CompanyIDs of the company-list rows whose path names folder. When none does, the folder was
// moved with the home after the rows were written (their paths name the old place): then the row
// whose path is gone (no company file there), that ends in the folder's own name ("Data 2") and
// names the company and year the folder's file holds, when exactly one does. A row of another
// company or year whose folder had the same name is never taken.
QVector<qint64> listIdsOf(const QString& folder) {
    QVector<qint64> ids;
    if (!Db::isOpen(QString::fromUtf8(CompanyListDb)))
        return ids;
    const QString want = cleanFolder(folder);
    const QString name = QFileInfo(want).fileName();
    QVector<QVariantMap> moved;
    for (const QVariantMap& r :
         rows(CompanyListDb, QStringLiteral("SELECT CompanyID, path, CompanyName, StartDate, EndDate FROM Company"))) {
        const QString p = r.value(QStringLiteral("path")).toString();
        if (p.trimmed().isEmpty())
            continue;
        const QString listed = cleanFolder(p);
        if (listed == want)
            ids << r.value(QStringLiteral("CompanyID")).toLongLong();
        else if (!name.isEmpty() && QFileInfo(listed).fileName() == name && !holdsCompanyFile(listed))
            moved << r;
    }
    if (!ids.isEmpty() || moved.isEmpty() || !holdsCompanyFile(want))
        return ids;
    const std::optional<CompanyListEntry> own = readCompanyFolder(want);
    if (!own)
        return ids;
    QVector<QVariantMap> same;
    for (const QVariantMap& r : std::as_const(moved))
        if (listRowNames(r, *own))
            same << r;
    if (same.size() == 1)
        ids << same.first().value(QStringLiteral("CompanyID")).toLongLong();
    return ids;
}
// One column of the Company row that the company file in folder holds, read from the file
// itself. Throws DbError when the file cannot be read.
QVariant companyFileValue(const QString& folder, const char* column) {
    const QString conn = Db::uniqueName(QStringLiteral("CompanyFileValue"));
    QVariant value;
    try {
        QSqlDatabase db = Db::open(conn, folder + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile), true);
        value = scalar(db, QStringLiteral("SELECT %1 FROM Company LIMIT 1").arg(QLatin1String(column)));
    } catch (...) {
        Db::close(conn);
        throw;
    }
    Db::close(conn);
    return value;
}

// The company's id: the company-list row's for folder, else the one its own file holds.
qint64 companyIdOf(const QString& folder) {
    QVector<qint64> ids = listIdsOf(folder);
    if (!ids.isEmpty())
        return ids.first();
    return companyFileValue(folder, "CompanyID").toLongLong();
}

}  // namespace

QString companyNameInFolder(const QString& folder) { return companyFileValue(folder, "CompanyName").toString(); }

QString recountWaitText() { return QStringLiteral("The books' totals are counted once after the upgrade. Please wait…"); }

namespace {

// The schema upgrade of the company file in folder, with what an older file holds in clear:
// users' passwords become hashes, a mail password (in the file or in the company list's copy)
// moves to the keyring, or is dropped where none runs (dropped is then set).
void upgradeCompanyFile(const QSqlDatabase& db, const QString& folder, bool* dropped) {
    const QVector<qint64> ids = listIdsOf(folder);
    QString fromList;
    if (Db::isOpen(QString::fromUtf8(CompanyListDb)))
        for (qint64 id : ids)
            if (fromList.isEmpty())
                fromList = scalar(CompanyListDb, QStringLiteral("SELECT OT3 FROM Company WHERE CompanyID=?"), {id}).toString();
    bool kept = false;
    auto keep = [&](const QString& password) {
        if (kept)
            return;
        kept = true;
        qint64 id = ids.isEmpty() ? scalar(db, QStringLiteral("SELECT CompanyID FROM Company LIMIT 1")).toLongLong()
                                  : ids.first();
        if (storeMailPassword(int(id), password).status != KeyringStatus::Ok)
            *dropped = true;
    };
    schema::ClearSecrets secrets;
    secrets.isHashed = [](const QString& stored) { return stored.startsWith(QStringLiteral("$argon2")); };
    secrets.hash = [](const QString& clear) { return HashPassword(clear); };
    secrets.keepMailPassword = keep;
    // The kept sums counted afresh (once, after an upgrade that puts back a trigger) take seconds
    // on a large file: the waiting window says so while they are counted, kept painted meanwhile.
    std::unique_ptr<WaitProgress> wait;
    schema::UpkeepWatch watch;
    watch.recounting = [&](int done, int steps) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        if (!wait) {
            wait = std::make_unique<WaitProgress>(recountWaitText(), steps);
            setProgressTick(db, [w = wait.get()] { w->keepPainting(); });
        }
        wait->setDone(done);
    };
    struct TickOff {
        const QSqlDatabase& db;
        std::unique_ptr<WaitProgress>& wait;
        ~TickOff() {
            try {
                if (wait)
                    setProgressTick(db, {});
            } catch (const DbError&) {
                // the connection has gone, and its tick with it
            }
            wait.reset();
        }
    };
    {
        const TickOff off{db, wait};
        schema::UpdateDatabaseSchema(db, secrets, watch);
    }
    if (!fromList.isEmpty()) {
        keep(fromList);
        Transaction tx(CompanyListDb);
        for (qint64 id : ids)
            exec(CompanyListDb, QStringLiteral("UPDATE Company SET OT3=NULL WHERE CompanyID=?"), {id});
        tx.commit();
    }
}

// The company database and the files SQLite keeps beside it.
bool isCompanyFileName(const QString& name) {
    const QString db = QString::fromUtf8(schema::CompanyFile);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (name == db + QString::fromUtf8(suffix))
            return true;
    return false;
}
}  // namespace

void OpenSharedDatabases() {
    openShared(CompanyListDb, Home::path(QString::fromUtf8(schema::CompanyListFile)), schema::createCompanyList);
    openShared(PackageDb, Home::path(QString::fromUtf8(schema::PackageFile)), schema::createPackage);
    openShared(SmsDb, Home::path(QString::fromUtf8(schema::SmsFile)), schema::createSms);
    openShared(DbInfoDb, Home::path(QString::fromUtf8(schema::DbInfoFile)), schema::createDbInfo);
    openShared(WaDb, Home::path(QString::fromUtf8(schema::WaFile)), schema::createWa);
    // A new year cut short before the program last ended is finished or cleared before any
    // company is listed; what cannot be settled now is tried again at the next start.
    try {
        SettleCompanyBuilds(dataPath());
    } catch (const std::exception&) {
    }
}

void SyncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

CompanyBuildLock::CompanyBuildLock(const QString& buildingFile) {
    m_fd = ::open(QFile::encodeName(buildingFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        throw std::runtime_error(QStringLiteral("The file %1 cannot be made.").arg(buildingFile).toStdString());
    // An advisory lock of its own kind, apart from SQLite's record locks on the same file; the
    // system drops it when its holder ends, however it ends.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
        throw std::runtime_error(
            QStringLiteral("The file %1 is being built by another program.").arg(buildingFile).toStdString());
    }
}

CompanyBuildLock::~CompanyBuildLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {
// A folder holding the database being built and nothing that a finished company has.
bool holdsOnlyCompanyBuild(const QString& folder) {
    const QString building = QString::fromUtf8(schema::CompanyBuildingFile);
    const QDir d(folder);
    if (!QFileInfo::exists(d.filePath(building)))
        return false;
    const QStringList all = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& f : all)
        if (!f.startsWith(building))
            return false;
    return true;
}
}  // namespace

QStringList SettleCompanyBuilds(const QString& dataPath) {
    const QString building = QString::fromUtf8(schema::CompanyBuildingFile);
    QStringList finished;
    QSet<QString> listed;
    if (Db::isOpen(QString::fromUtf8(CompanyListDb)))
        for (const QVariantMap& r : rows(CompanyListDb, QStringLiteral("SELECT path FROM Company"))) {
            const QString p = r.value(QStringLiteral("path")).toString();
            if (!p.trimmed().isEmpty())
                listed.insert(cleanFolder(p));
        }
    for (const QString& folder : std::as_const(listed)) {
        const QString file = folder + QLatin1Char('/') + building;
        const QString company = folder + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
        if (!QFileInfo(file).isFile() || QFileInfo::exists(company))
            continue;
        try {
            const CompanyBuildLock lock(file);
            if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(company).constData()) != 0)
                continue;
        } catch (const std::runtime_error&) {
            continue;  // still being built
        }
        SyncToDisk(folder);
        finished << folder;
    }
    const QFileInfoList subs = QDir(dataPath).entryInfoList({QStringLiteral("Data *")},
                                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& sub : subs) {
        const QString folder = cleanFolder(sub.absoluteFilePath());
        if (listed.contains(folder) || !holdsOnlyCompanyBuild(folder))
            continue;
        try {
            const CompanyBuildLock lock(folder + QLatin1Char('/') + building);
            QDir(folder).removeRecursively();
        } catch (const std::runtime_error&) {
            // still being built
        }
    }
    return finished;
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

namespace {
// The folder of the id under dataPath.
QString companyIdFolder(const QString& dataPath, qint64 id) {
    return QDir::cleanPath(dataPath) + QStringLiteral("/Data ") + QString::number(id);
}

// The highest company id given so far: the mark, or where a home has none yet (made by an older
// version) the highest "Data n" folder of dataPath; and at least the company list's highest id.
qint64 highestCompanyIdGiven(const QString& dataPath) {
    const QSqlDatabase list = Db::get(QString::fromUtf8(CompanyListDb));
    qint64 highest = issuedKeyMark(list, QString::fromLatin1(kCompanyIdMark));
    if (highest <= 0) {
        const QStringList there = QDir(dataPath).entryList({QStringLiteral("Data *")},
                                                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : there) {
            bool number = false;
            const qint64 n = name.mid(5).toLongLong(&number);
            if (number && n > highest && QStringLiteral("Data ") + QString::number(n) == name)
                highest = n;
        }
    }
    return std::max(highest, nextKey(list, QStringLiteral("Company"), QStringLiteral("CompanyID")) - 1);
}
}  // namespace

int nextCompanyId(const QString& dataPath) {
    qint64 id = highestCompanyIdGiven(dataPath) + 1;
    while (QFileInfo::exists(companyIdFolder(dataPath, id)))
        ++id;
    return int(id);
}

int issueCompanyId(const QString& dataPath) {
    Transaction tx(CompanyListDb);
    const int id = nextCompanyId(dataPath);
    markIssuedKey(Db::get(QString::fromUtf8(CompanyListDb)), QString::fromLatin1(kCompanyIdMark), id);
    tx.commit();
    return id;
}

int CreateCompany(const CompanyDetails& d, const QString& userName, const QString& password) {
    if (d.CompanyName.trimmed().isEmpty())
        throw std::runtime_error("The company name is empty");
    if (userName.trimmed().isEmpty())
        throw std::runtime_error("The user name is empty");
    if (password.size() > kPasswordMaxLength)
        throw std::runtime_error(passwordTooLongText().toStdString());
    QDate start = d.StartDate, end = d.EndDate;
    if (!start.isValid()) {
        QDate today = clockToday();
        start = QDate(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1);
    }
    if (!end.isValid())
        end = start.addYears(1).addDays(-1);
    if (end < start)
        throw std::runtime_error("The financial year ends before it starts");

    const QString base = dataPath();
    const qint64 id = issueCompanyId(base);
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

namespace {
// The steps a higher room gives OpenCompany: before the upkeep, and once the schema is up to date.
struct CompanyOpeningSteps {
    std::function<void(const QSqlDatabase&)> upkeep, opened;
};
CompanyOpeningSteps& companyOpeningSteps() {
    static CompanyOpeningSteps steps;
    return steps;
}
}  // namespace

void setCompanyOpenedStep(std::function<void(const QSqlDatabase& db)> step) { companyOpeningSteps().opened = std::move(step); }
void setCompanyUpkeepStep(std::function<void(const QSqlDatabase& db)> step) { companyOpeningSteps().upkeep = std::move(step); }

void OpenCompany(const QString& folder) {
    const QString file = QDir::cleanPath(folder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
    if (!QFileInfo::exists(file))
        throw std::runtime_error(QStringLiteral("No company database in %1").arg(folder).toStdString());
    // Upgrade through a connection of its own first, so that a failure leaves the current company open.
    const QString probe = Db::uniqueName(QStringLiteral("OpenCompany"));
    bool mailDropped = false;
    try {
        QSqlDatabase db = Db::open(probe, file);
        const CompanyOpeningSteps& steps = companyOpeningSteps();
        if (steps.upkeep)
            steps.upkeep(db);
        upgradeCompanyFile(db, folder, &mailDropped);
        if (steps.opened)
            steps.opened(db);
    } catch (...) {
        Db::close(probe);
        throw;
    }
    // The company's own connection is opened while the probe still holds the file: the connection
    // it replaces (the same company opened again) and the probe then close without being the
    // file's last, and so without copying the write-ahead log back into the file on the way.
    try {
        Db::open(QString::fromUtf8(CompanyDb), file);
        // A save of many pages waits for its log to be synced, not for the log's copy into the
        // file: that runs when the program is idle (platform/LogCopy.h).
        Db::copyLogWhenIdle(QString::fromUtf8(CompanyDb));
    } catch (...) {
        Db::close(probe);
        throw;
    }
    Db::close(probe);
    if (mailDropped)
        Msg::info(noKeyringText(), QStringLiteral("Company"));
    LoginState& s = login();
    s.clear();
    s.companyOpen = true;
    s.CompanyFolder = QDir::cleanPath(folder);
    QVariantMap company = firstRow(CompanyDb, QStringLiteral("SELECT * FROM Company LIMIT 1"));
    s.PreviousYearFolder = previousYearFolderOf(company.value(QStringLiteral("OM1")).toString(), s.CompanyFolder);
    s.CompanyID = company.value(QStringLiteral("CompanyID")).toInt();
    QVector<qint64> ids = listIdsOf(s.CompanyFolder);
    if (!ids.isEmpty())
        s.CompanyID = int(ids.first());
    loadOpenedCompanyOptions();
}

void ReleaseCurrentCompany() {
    Db::close(QString::fromUtf8(CompanyDb));
    login().clear();
}

namespace {

// The user a login by that name finds in the company file open on db: the first (by key) whose
// name is the one typed, spaces around it and letter case aside, with the password given; an empty
// map when there is none or the password is not his. The login and the company's deletion both
// take the user so, and the deletion then judges him as the login does.
QVariantMap loginUserOf(const QSqlDatabase& db, const QString& userName, const QString& password) {
    QVariantMap user = firstRow(db, QStringLiteral("SELECT * FROM Users WHERE upper(UserName) = upper(?) ORDER BY UserID"),
                                {userName.trimmed()});
    if (user.isEmpty() || (!VerifyPassword(password, user.value(QStringLiteral("Password")).toString()) &&
                           !VerifyPassword(password, user.value(QStringLiteral("Password1")).toString())))
        return {};
    return user;
}

}  // namespace

bool Login(const QString& userName, const QString& password) {
    const QVariantMap user = loginUserOf(Db::get(QString::fromUtf8(CompanyDb)), userName, password);
    if (user.isEmpty()) {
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
                   {QStringLiteral("LoginDateTime"), isoDateTime(clockNow())}});
        tx.commit();
        s.CurrentLoginNo = loginNo;
    }
    s.CurrentUserID = user.value(QStringLiteral("UserID")).toLongLong();
    s.CurrentUserName = user.value(QStringLiteral("UserName")).toString();
    s.CurrentUserPosition = user.value(QStringLiteral("UserPosition")).toString();
    s.Rights = UserRights::read(s.CurrentUserPosition);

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

    s.SmsGatewayBase = s.Options.smsGatewayBase;
    s.SmsMobileKey = s.Options.smsMobileKey;
    s.SmsTextKey = s.Options.smsTextKey;
    s.loggedIn = true;
    return true;
}

void RecordLogOut() {
    LoginState& s = login();
    if (!s.loggedIn || !Db::isOpen(QString::fromUtf8(CompanyDb)))
        return;
    exec(CompanyDb, QStringLiteral("UPDATE Login SET LogOut=? WHERE LoginNo=?"),
         {isoDateTime(clockNow()), s.CurrentLoginNo});
}

QString CompanyListEntry::fyText() const {
    return formatDate(StartDate) + QStringLiteral(" To ") + formatDate(EndDate);
}

namespace {

// The company file's own details (name, id, previous year's folder, dates); nullopt when it cannot be read.
std::optional<CompanyListEntry> readCompanyFile(const QString& file) {
    CompanyListEntry e;
    e.path = cleanFolder(QFileInfo(file).absolutePath());
    const QString conn = Db::uniqueName(QStringLiteral("CompanyScan"));
    bool ok = true;
    try {
        QSqlDatabase db = Db::open(conn, file, true);
        QVariantMap c = firstRow(db, QStringLiteral("SELECT * FROM Company LIMIT 1"));
        QVariantMap fy = firstRow(db, QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear LIMIT 1"));
        e.CompanyName = c.value(QStringLiteral("CompanyName")).toString();
        e.CompanyID = c.value(QStringLiteral("CompanyID")).toInt();
        e.fileCompanyID = e.CompanyID;
        e.previousYearFolder = c.value(QStringLiteral("OM1")).toString().trimmed();
        e.StartDate = dateFromIso(fy.value(QStringLiteral("StartDate")));
        e.EndDate = dateFromIso(fy.value(QStringLiteral("EndDate")));
    } catch (const std::exception&) {
        ok = false;
    }
    Db::close(conn);
    if (!ok)
        return std::nullopt;
    return e;
}

// Each file's details, in the files' order. Opening a company file costs a few milliseconds,
// nearly all of it SQLite reading the file's schema: a data path of many companies is read a few
// files at a time, each on a connection of its own thread.
std::vector<std::optional<CompanyListEntry>> readCompanyFiles(const QStringList& files) {
    // The helpers' heaps stay as the program keeps its heap: handed back after every file, the
    // room was taken and touched anew for the next one, a tenth of the company list's time. A
    // caller that must not keep them (the year change) opens its own Db::HeapHandsBackTop.
    std::vector<std::optional<CompanyListEntry>> out(size_t(files.size()));
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i; (i = next++) < files.size();)
            out[size_t(i)] = readCompanyFile(files.at(i));
    };
    constexpr qsizetype kFilesPerThread = 8;
    const int helpers = int(std::min<qsizetype>(std::max(1, QThread::idealThreadCount()), files.size() / kFilesPerThread)) - 1;
    std::vector<std::future<void>> running;
    for (int t = 0; t < std::min(helpers, 3); ++t)
        running.push_back(std::async(std::launch::async, work));
    work();
    for (std::future<void>& f : running)
        f.get();
    return out;
}

}  // namespace

QVector<CompanyListEntry> ScanCompanies(const QString& text, QStringList* unreadable, bool* cutShort) {
    QVector<CompanyListEntry> out;
    if (cutShort)
        *cutShort = false;
    const QString base = resolveDataPath(text);
    if (!QFileInfo(base).isDir())
        return out;
    // The folders are walked level by level, without following links, to a bounded depth and
    // number: a data path such as "/" would otherwise walk the whole disk. The screen is kept
    // painted meanwhile.
    QStringList files;
    QStringList level{base};
    int seen = 0;
    bool cut = false;
    for (int depth = 0; depth <= kScanDepth && !level.isEmpty() && !cut; ++depth) {
        QStringList next;
        for (const QString& dir : std::as_const(level)) {
            if (++seen > g_scanFolders) {
                cut = true;
                break;
            }
            if (seen % 64 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const QString file = dir + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
            if (QFileInfo(file).isFile())
                files << file;
            if (depth == kScanDepth)
                continue;
            const QFileInfoList subs =
                QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
            for (const QFileInfo& sub : subs)
                next << sub.absoluteFilePath();
        }
        level = next;
    }
    if (cutShort)
        *cutShort = cut;
    files.sort();
    const std::vector<std::optional<CompanyListEntry>> read = readCompanyFiles(files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!read[size_t(i)]) {
            if (unreadable)
                *unreadable << files.at(i);
            continue;
        }
        CompanyListEntry e = *read[size_t(i)];
        QVector<qint64> ids = listIdsOf(e.path);
        if (!ids.isEmpty())
            e.CompanyID = int(ids.first());
        out << e;
    }
    // A previous year beside the year in its own home (moved or copied together): the year beside,
    // as found, in place of the folder its link names.
    QHash<QString, const CompanyListEntry*> byFolder;
    for (const CompanyListEntry& e : std::as_const(out))
        byFolder.insert(e.path, &e);
    for (CompanyListEntry& e : out) {
        const QString beside = besidePreviousYearFolder(e.previousYearFolder, e.path);
        if (beside.isEmpty())
            continue;
        const CompanyListEntry* previous = byFolder.value(beside);
        if (previous && isPreviousYearOf(*previous, e))
            e.previousYearFolder = beside;
    }
    NumberCompanyCopies(out);
    return out;
}

QString previousYearFolderOf(const QString& linked, const QString& ownFolder) {
    const QString beside = besidePreviousYearFolder(linked, ownFolder);
    if (beside.isEmpty())
        return linked;
    const std::optional<CompanyListEntry> previous = readCompanyFolder(beside);
    const std::optional<CompanyListEntry> own = readCompanyFolder(ownFolder);
    return previous && own && isPreviousYearOf(*previous, *own) ? beside : linked;
}

QString CompanyListEntry::listedName() const {
    return copyText.isEmpty() ? CompanyName : CompanyName + QLatin1Char(' ') + copyText;
}

void NumberCompanyCopies(QVector<CompanyListEntry>& entries) {
    QHash<QString, QVector<int>> alike;
    for (int i = 0; i < entries.size(); ++i) {
        const CompanyListEntry& e = entries.at(i);
        alike[e.CompanyName + QChar(0) + isoDate(e.StartDate) + QChar(0) + isoDate(e.EndDate)] << i;
    }
    for (QVector<int>& group : alike) {
        if (group.size() < 2) {
            entries[group.first()].copyText.clear();
            continue;
        }
        std::sort(group.begin(), group.end(), [&entries](int x, int y) {
            const CompanyListEntry& a = entries.at(x);
            const CompanyListEntry& b = entries.at(y);
            return a.CompanyID != b.CompanyID ? a.CompanyID < b.CompanyID : a.path < b.path;
        });
        for (int n = 0; n < group.size(); ++n)
            entries[group.at(n)].copyText = QStringLiteral("(copy %1 of %2)").arg(n + 1).arg(group.size());
    }
}

bool sameFolder(const QString& a, const QString& b) {
    const auto key = [](const QString& f) {
        const QFileInfo info(QDir::cleanPath(f));
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    };
    return !a.trimmed().isEmpty() && !b.trimmed().isEmpty() && key(a) == key(b);
}

QString scanCutShortText(const QString& text) {
    return QStringLiteral("The data path %1 holds too many folders: only the first %2 were searched for companies.")
        .arg(resolveDataPath(text))
        .arg(g_scanFolders);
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

void recordCompanyBackup(const QString& companyFolder, const QDateTime& when) {
    exec(CompanyListDb,
         QStringLiteral("INSERT INTO CompanyBackup (Folder, BackupTime) VALUES (?, ?) "
                        "ON CONFLICT(Folder) DO UPDATE SET BackupTime = excluded.BackupTime"),
         {cleanFolder(companyFolder), isoDateTime(when)});
    Q_EMIT AppEvents::instance().backupMade(companyFolder);
}

QDateTime lastCompanyBackup(const QString& companyFolder) {
    if (companyFolder.trimmed().isEmpty())
        return {};
    return dateTimeFromIso(scalar(CompanyListDb, QStringLiteral("SELECT BackupTime FROM CompanyBackup WHERE Folder = ?"),
                                  {cleanFolder(companyFolder)}));
}

bool isCurrentCompanyFolder(const QString& folder) {
    if (!Db::isOpen(QString::fromUtf8(CompanyDb)))
        return false;
    return cleanFolder(QFileInfo(Db::fileOf(QString::fromUtf8(CompanyDb))).absolutePath()) == cleanFolder(folder);
}

QString companyDeleteRefusal(const QString& folder) {
    const QString dir = cleanFolder(folder);
    const QString file = dir + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("No company database was found in %1.").arg(dir);
    const LoginState& s = login();
    if (isCurrentCompanyFolder(dir) && s.loggedIn)
        return QStringLiteral("This company is open. Close the company before deleting it.");
    // Links and ".." are resolved first, so that neither leads out of the data path.
    const QString data = cleanFolder(dataPath());
    const QString under = data.endsWith(QLatin1Char('/')) ? data : data + QLatin1Char('/');
    if (!dir.startsWith(under) || dir.size() == under.size())
        return QStringLiteral("The folder %1 does not lie under the data path %2, so it is not deleted.").arg(dir, data);
    const qint64 id = companyIdOf(dir);
    const QString wanted = QStringLiteral("Data %1").arg(id);
    if (QFileInfo(dir).fileName() != wanted)
        return QStringLiteral("The folder %1 is not named \"%2\" after the company's id, so it is not deleted.")
            .arg(dir, wanted);
    QStringList others;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries)
        if (e.isSymLink() || !e.isFile() || !isCompanyFileName(e.fileName()))
            others << e.fileName();
    if (!others.isEmpty())
        return QStringLiteral("The folder %1 holds more than this company's files (%2), so it is not deleted.")
            .arg(dir, others.mid(0, 5).join(QStringLiteral(", ")) +
                          (others.size() > 5 ? QStringLiteral(", ...") : QString()));
    return QString();
}

QString superUserRefusal(const QString& folder, const QString& userName, const QString& password) {
    if (userName.trimmed().isEmpty() || password.isEmpty())
        return QStringLiteral("Enter the name and password of a SUPER USER of this company.");
    const QString file = cleanFolder(folder) + QLatin1Char('/') + QString::fromUtf8(schema::CompanyFile);
    const QString conn = Db::uniqueName(QStringLiteral("SuperUserCheck"));
    QVariantMap user;
    try {
        user = loginUserOf(Db::open(conn, file, true), userName, password);
    } catch (...) {
        Db::close(conn);
        throw;
    }
    Db::close(conn);
    if (user.isEmpty())
        return QStringLiteral("Invalid Password");
    // Whom the login would hold to a clerk's rights deletes nothing.
    if (!isSuperUserPosition(user.value(QStringLiteral("UserPosition")).toString()))
        return QStringLiteral("Only a SUPER USER of this company may delete it.");
    return QString();
}

void DeleteCompany(const QString& folder, const QString& userName, const QString& password) {
    QString refusal = companyDeleteRefusal(folder);
    if (refusal.isEmpty())
        refusal = superUserRefusal(folder, userName, password);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    const QString dir = cleanFolder(folder);
    if (isCurrentCompanyFolder(dir)) {
        // Named by CompanyDb but not logged into (closed, or waiting for its login).
        Db::close(QString::fromUtf8(CompanyDb));
        login().clear();
    }
    // The list rows of the folder, found while it is in place (after a move, by its name).
    const QVector<qint64> ids = listIdsOf(dir);
    const qint64 folderId = companyIdOf(dir);  // the folder is "Data " + this id
    // The folder is first moved aside, so that a failure on the company list can put it back.
    QString aside = dir + QStringLiteral(".deleting-%1").arg(QCoreApplication::applicationPid());
    if (QFileInfo::exists(aside) && !QDir(aside).removeRecursively())
        throw std::runtime_error(QStringLiteral("The folder %1 is in the way.").arg(aside).toStdString());
    if (!QDir().rename(dir, aside))
        throw std::runtime_error(QStringLiteral("The company folder %1 cannot be removed.").arg(dir).toStdString());
    try {
        if (Db::isOpen(QString::fromUtf8(CompanyListDb))) {
            Transaction tx(CompanyListDb);
            // The ids freed, and the folder's, stay given: no later company or year takes them,
            // nor so the folder's name and the names of its backups.
            const QSqlDatabase list = Db::get(QString::fromUtf8(CompanyListDb));
            markIssuedKey(list, QString::fromLatin1(kCompanyIdMark), highestCompanyIdGiven(dataPath()));
            markIssuedKey(list, QString::fromLatin1(kCompanyIdMark), folderId);
            for (qint64 id : ids)
                exec(CompanyListDb, QStringLiteral("DELETE FROM Company WHERE CompanyID=?"), {id});
            tx.commit();
        }
    } catch (...) {
        QDir().rename(aside, dir);
        throw;
    }
    bool removed = QDir(aside).removeRecursively();
    for (qint64 id : ids) {
        removeMailPassword(int(id));
        removeGatewaySecrets(int(id));
    }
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
    cols.insert(QStringLiteral("OT3"), QVariant());

    Transaction tx(CompanyDb);
    if (scalar(CompanyDb, QStringLiteral("SELECT count(*) FROM Company")).toInt() == 0)
        insertRow(CompanyDb, QStringLiteral("Company"), {{QStringLiteral("CompanyID"), s.CompanyID}});
    updateRow(CompanyDb, QStringLiteral("Company"), cols);
    const bool withList = Db::isOpen(QString::fromUtf8(CompanyListDb));
    std::optional<Transaction> listTx;
    if (withList) {
        listTx.emplace(CompanyListDb);
        for (qint64 id : listIdsOf(s.CompanyFolder))
            updateRow(CompanyListDb, QStringLiteral("Company"), cols, QStringLiteral("CompanyID"), id);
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

QString passwordTooLongText() {
    return QStringLiteral("A password may have at most %1 characters.").arg(kPasswordMaxLength);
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

int SetScanFolderLimit(int folders) { return std::exchange(g_scanFolders, folders); }

}  // namespace hv
