#pragma once
// The values set when a company is opened and a user logs in, read by every window.
#include "app/CompanyOptions.h"
#include "app/Rights.h"

#include <QDate>
#include <QString>

namespace hv {

struct LoginState {
    // set when a company is opened (or created)
    QString CompanyFolder;       // full path, no closing separator; the database is CompanyFolder + "/Brevant12.db"
    QString PreviousYearFolder;  // Company.OM1, empty when there is no previous year
    int CompanyID = 0;           // company-list id of the open company (0 when unknown)
    CompanyOptions Options;      // the company's options (app/CompanyOptions.h: companyOptions())

    // set at login
    QString CurrentCompanyName;
    QString CurrentCompanyCity;
    QString CurrentStateCode;   // Company.SubName
    QString CurrentGstNo;       // Company.DutyType
    QString MailSenderAddress;  // Company.Email
    // The mail password is not held here: app/MailPassword.h reads it from the desktop keyring
    // (readMailPassword(CompanyID)); where none runs, mail asks for it.
    QString WhatsAppCountryCode;  // Company.ADD2

    QDate FyStart;  // FinancialYear.StartDate
    QDate FyEnd;    // FinancialYear.EndDate
    QString FyStartDate() const;   // "dd-MMM-yy"
    QString FyEndDate() const;     // "dd-MMM-yy"
    QString FyStartYear() const;   // "yyyy"
    QString FyEndYear() const;     // "yyyy"
    QString FyDisplayText() const; // "dd-MM-yyyy To dd-MM-yyyy"

    qint64 CurrentLoginNo = 0;
    qint64 CurrentUserID = 0;
    QString CurrentUserName;
    QString CurrentUserPosition;  // "SUPER USER" has every right
    bool isSuperUser() const { return isSuperUserPosition(CurrentUserPosition); }
    UserRights Rights;  // the position's rights over the entry and master windows (app/Rights.h)

    // SMS gateway parts (the options' smsGatewayBase, smsMobileKey, smsTextKey)
    QString SmsGatewayBase;
    QString SmsMobileKey;
    QString SmsTextKey;

    bool companyOpen = false;  // a company database is open
    bool loggedIn = false;     // a user is logged in to it

    void clear() { *this = LoginState(); }
};

// The program's one login state.
LoginState& login();

}  // namespace hv
