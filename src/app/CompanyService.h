#pragma once
// Shared databases, company creation, opening and login: the work behind the start-up,
// company selection, company creation and login windows.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace hv {

// Opens the shared databases once (creating any that is missing with its own schema).
void OpenSharedDatabases();
// Closes every connection (tests; the program keeps them for the whole run).
void CloseAllDatabases();

// The data path: Path.Defaultpath, the word "Data" standing for the home's Data folder.
QString dataPath();

struct CompanyDetails {
    QString CompanyName, address, address2, city, phone, mobile, Email, Website;
    QString TINNo, ITPAN, DutyType /*GST no.*/, SubName /*state code*/, EnableSED /*state name*/,
        ExciseType /*pincode*/, ADD2 /*WhatsApp country code*/, Stockist;
    QDate StartDate, EndDate;  // the financial year
};

// Creates a company: folder "Data " + id under the data path, the company database from the
// template, the company-list row, the company's own Company and FinancialYear rows and the first
// user (UserID 2, "SUPER USER"). Everything or nothing. Returns the new CompanyID and leaves
// the company open (not logged in). Throws DbError (or std::runtime_error) on failure.
int CreateCompany(const CompanyDetails& details, const QString& userName, const QString& password);

// Makes the company database in folder the current one (CompanyDb), sets CompanyFolder and
// PreviousYearFolder and brings its schema up to date. Throws on failure; the previous company
// stays current then.
void OpenCompany(const QString& folder);

// Checks the user and, on success, writes the Login row and fills the login state.
// Shows "Invalid Password" (title "Login Info") and returns false otherwise.
bool Login(const QString& userName, const QString& password);

// Records the log-out time on the current Login row only.
void RecordLogOut();

// Password hashes: the upper-cased password through libsodium's crypto_pwhash_str.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& password, const QString& stored);
// Tests lower the hashing cost; the program keeps the interactive default.
void SetFastPasswordHashing(bool fast);

}  // namespace hv
