#pragma once
#include <functional>
// Shared databases, company creation, opening and login: the work behind the start-up,
// company selection, company creation and login windows.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace hv {

// Opens the shared databases once (creating any that is missing with its own schema).
void OpenSharedDatabases();
// Closes every connection (tests; the program keeps them for the whole run).
void CloseAllDatabases();

// Puts what was written to a file, or the entries of a folder, on the disk before the next step
// relies on it.
void SyncToDisk(const QString& path);

// A company database being built (a new financial year) lies in its folder under
// schema::CompanyBuildingFile, locked by its builder, and takes the company file's name in one
// step only after its company-list row is committed, which happens once the build is whole.
class CompanyBuildLock {
public:
    // Creates the file when missing and takes its lock. Throws std::runtime_error when the file
    // cannot be made or another program holds the lock.
    explicit CompanyBuildLock(const QString& buildingFile);
    ~CompanyBuildLock();
    CompanyBuildLock(const CompanyBuildLock&) = delete;
    CompanyBuildLock& operator=(const CompanyBuildLock&) = delete;

private:
    int m_fd = -1;
};

// Settles what builds cut short left (at start-up, and before a year change): a build whose folder
// has a company-list row was whole when the row was committed and is moved to the company file's
// name; a "Data n" folder of dataPath holding nothing but a build, without a row, is what a build
// stopped before its commit left, and is removed. A build its builder still locks is left alone.
// Returns the folders whose build was moved into place.
QStringList SettleCompanyBuilds(const QString& dataPath);

// The data path: Path.Defaultpath, the word "Data" standing for the home's Data folder.
QString dataPath();
// The data path as stored or typed (Path.Defaultpath, company selection's path box).
QString dataPathText();
// A data path text made a folder: empty or the word "Data" is the home's Data folder.
QString resolveDataPath(const QString& text);

struct CompanyDetails {
    QString CompanyName, address, address2, city, phone, mobile, Email, Website;
    QString TINNo, ITPAN, DutyType /*GST no.*/, SubName /*state code*/, EnableSED /*state name*/,
        ExciseType /*pincode*/, ADD2 /*WhatsApp country code*/, Stockist;
    QDate StartDate, EndDate;  // the financial year
};

// A company's id, and so its folder "Data " + id, is never given twice, also after its company is
// deleted: the company list keeps the highest id ever given under the KeyMark name kCompanyIdMark
// (the delete raises it to the ids it frees). A home without the mark takes the highest of the
// list's ids and of the "Data n" folders of the data path as given.
inline constexpr const char* kCompanyIdMark = "Company.CompanyID";
// The id the next company or year made in dataPath takes: above the mark and every id of the
// company list, its folder dataPath/"Data " + id not there. Writes nothing.
int nextCompanyId(const QString& dataPath);
// nextCompanyId(dataPath) given for good: the mark is raised to it in a transaction of its own, so
// that the id is not given again even if what it was given for is not made.
int issueCompanyId(const QString& dataPath);

// Creates a company: folder "Data " + issueCompanyId under the data path, the company database from the
// template, the company-list row, the company's own Company and FinancialYear rows and the first
// user (UserID 2, "SUPER USER"). Everything or nothing. Returns the new CompanyID and leaves
// the company open (not logged in). Throws DbError (or std::runtime_error) on failure.
int CreateCompany(const CompanyDetails& details, const QString& userName, const QString& password);

// The text of the waiting window (`frmWait`) while an opening counts the books' kept totals afresh
// from the lines, once after an upgrade that puts back a trigger.
QString recountWaitText();

// Makes the company database in folder the current one (CompanyDb), sets CompanyFolder and
// PreviousYearFolder and brings its schema up to date. Throws on failure; the previous company
// stays current then.
void OpenCompany(const QString& folder);
// A step OpenCompany runs on the company file once its schema is up to date, before the company
// becomes the open one (the year change's room fills a year's carried tables there). It must not
// throw. Null: none.
void setCompanyOpenedStep(std::function<void(const QSqlDatabase& db)> step);
// A step OpenCompany runs on the company file before its schema is brought up to date (the year
// change's room raises the key marks of a file whose lines are keyed at this opening). It must not
// throw. Null: none.
void setCompanyUpkeepStep(std::function<void(const QSqlDatabase& db)> step);

// Leaves no company open: the current company database (CompanyDb) is closed and the login state
// cleared. The caller has left the login (LeaveLoggedInCompany) and closed its windows first.
void ReleaseCurrentCompany();

// One company database found by the scan of company selection.
struct CompanyListEntry {
    QString CompanyName;
    int CompanyID = 0;
    QString path;  // the folder of the company's database
    QDate StartDate, EndDate;
    QString previousYearFolder;  // the company's own Company.OM1: the folder of its previous year
    QString copyText;            // "(copy 2 of 3)" among entries alike in name and year; else empty
    // The CompanyID the file's own Company row holds: every year made from a company keeps the
    // key its first year was made with (the list's CompanyID of a later year is its own).
    int fileCompanyID = 0;
    QString fyText() const;  // "dd-MM-yyyy To dd-MM-yyyy"
    // The name as the lists show it: the company's name, followed by copyText when there is one.
    QString listedName() const;
};

// Numbers the entries that share a company name and a financial year (the same year made more
// than once): each gets "(copy n of m)", the one with the lowest CompanyID (then folder) first.
void NumberCompanyCopies(QVector<CompanyListEntry>& entries);

// The folder of a year's previous year as it is now, from the link the year's company file holds
// (Company.OM1) and the year's own folder: the folder of the linked folder's name beside the
// year's own, when that holds the same company's year (its name, and its key where both files hold
// one) ending the day before this one starts: the years were moved or copied together (the whole
// home, or the data path), and a copy's year reads the copy's previous year, not the original's
// that its link still names; else the link as it is (a previous year that may not be there).
QString previousYearFolderOf(const QString& linked, const QString& ownFolder);

// True when the two texts name the same folder (links and ".." resolved where it exists).
bool sameFolder(const QString& a, const QString& b);

// Every company database in the data path and its subfolders, each read through a read-only
// connection of its own (CompanyDb is never touched). A file that cannot be read is left out
// and its path added to unreadable when given; entries alike in name and year are numbered
// (NumberCompanyCopies). The CompanyID is the company-list row's for that
// folder (after a move, the row of the folder's name whose path is gone and that names the company
// and year the file holds), else the file's own; the
// previous year's folder is found as previousYearFolderOf finds it. Links are not followed; the walk stops kScanDepth levels below the
// data path and after kScanFolders folders (cutShort is then set), and keeps the screen painted.
inline constexpr int kScanDepth = 4;
inline constexpr int kScanFolders = 5000;
QVector<CompanyListEntry> ScanCompanies(const QString& dataPathText, QStringList* unreadable = nullptr,
                                        bool* cutShort = nullptr);
// What the user is told when the walk stopped at kScanFolders.
QString scanCutShortText(const QString& dataPathText);
// Tests lower the number of folders walked (returns the previous limit).
int SetScanFolderLimit(int folders);

// The sort order of company selection's list ("column,order"; empty when none was kept).
QString companyListSortOrder();
void setCompanyListSortOrder(const QString& order);

// The last backup of a company's books (the folder of one year), whichever backup made it (the
// manual copy or the closing archive): kept in the company list by the company's folder, so that
// every copy of the program on one home tells the same. recordCompanyBackup keeps the time and
// tells it (AppEvents::backupMade); lastCompanyBackup is invalid for a company never backed up.
// Both throw DbError.
void recordCompanyBackup(const QString& companyFolder, const QDateTime& when);
QDateTime lastCompanyBackup(const QString& companyFolder);

// The name of the company whose database folder holds, read from that file itself (its Company
// row); empty when the row has none. Throws DbError when the file cannot be read.
QString companyNameInFolder(const QString& folder);

// True when folder holds the database that CompanyDb names.
bool isCurrentCompanyFolder(const QString& folder);
// Why the company in folder cannot be deleted, or an empty text when it can. Only a folder that
// lies under the data path (links and ".." resolved), is named "Data " + the company's id and
// holds nothing but the company's database (and SQLite's files beside it) may go; the company a
// user is logged into is refused too.
QString companyDeleteRefusal(const QString& folder);
// Empty when userName and password are those of a SUPER USER of the company in folder: the user
// the login finds for them, whose position the login holds to be "SUPER USER" (isSuperUserPosition;
// a user stored as "Super User" is refused); the refusal otherwise ("Invalid Password" for an
// unknown name or a wrong password).
QString superUserRefusal(const QString& folder, const QString& userName, const QString& password);
// Removes the company-list row of the company in folder and the folder itself, given the name
// and password of a SUPER USER of that company. Throws std::runtime_error (with the refusal text)
// or DbError; nothing is removed then.
void DeleteCompany(const QString& folder, const QString& userName, const QString& password);

// The open company's own Company row (CompanyDb) as details; the financial year is not part of it.
CompanyDetails ReadCompanyDetails();
// Saves the open company's details into its Company row and the company-list row's copied
// columns; the e-mail password column is emptied (the password lives in the desktop keyring).
// Columns the details do not carry are kept. Throws on failure; then nothing is changed.
void SaveCompanyDetails(const CompanyDetails& details);

// Checks the user and, on success, writes the Login row and fills the login state.
// Shows "Invalid Password" (title "Login Info") and returns false otherwise.
bool Login(const QString& userName, const QString& password);

// Records the log-out time on the current Login row only.
void RecordLogOut();

// The longest password any window takes; a longer one is refused with passwordTooLongText().
inline constexpr int kPasswordMaxLength = 15;
QString passwordTooLongText();

// Password hashes: the upper-cased password through libsodium's crypto_pwhash_str.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& password, const QString& stored);
// Tests lower the hashing cost; the program keeps the interactive default.
void SetFastPasswordHashing(bool fast);

}  // namespace hv
