#pragma once
// The link of the open company to the mobile companion service: the organisation id kept in
// DBInfo, the app's login password kept in the desktop keyring, the id check and the settings
// upload, and the parameter row (Printing3) of the synchronisation tool.
#include <QDate>
#include <QString>

#include <stdexcept>

namespace hv {

// What DBInfo holds (the last row wins).
struct MobileLinkState {
    QString orgId;  // plain digits; empty: not linked
    QDate lastSync;
    bool ledger = true, stock = true, reminder = true, userActivity = true;
    bool linked() const { return !orgId.isEmpty(); }
};

// The company's own details sent with the link and the feedback.
struct CompanyContact {
    QString name, city, phone, mobile, email;
    double customerId = 0;  // Company.ON1; 0 when empty
};

// The partner's (dealer's) row of the package database.
struct PartnerContact {
    QString mobile, product, company, code;
    bool found = false;
};

// A link or synchronisation refused before anything was sent or written.
class LinkRefused : public std::runtime_error {
public:
    explicit LinkRefused(const QString& text, const char* focus = "")
        : std::runtime_error(text.toStdString()), m_text(text), m_focus(focus) {}
    QString text() const { return m_text; }
    // The box the window puts the focus in ("txtPassword"), or empty.
    QString focus() const { return QString::fromUtf8(m_focus); }

private:
    QString m_text;
    const char* m_focus;
};

// The states of the six boxes of steps 2 and 3.
struct SyncChoices {
    bool ledger = false, stock = false, reminder = false, userActivity = false;
    bool companyOpen = false, companyClose = false;
};

class MobileLink {
public:
    static MobileLinkState GetOptions();
    // "Last Synch Date on : " and the date "dd-MMM-yy" (nothing after the words when none).
    static QString statusText(const QDate& lastSync);

    static CompanyContact companyContact();
    static PartnerContact partnerContact();
    // GetPartnerInfo: the partner's mobile, product and company joined by ",".
    static QString dealerText();

    // The id check's address and the settings upload's address and body.
    static QString checkAddress(const QString& orgId);
    static QString settingsAddress(const QString& orgId, const QString& password, const CompanyContact& c,
                                   const QString& fy, const QString& gstNo, const QString& dealer);
    static QByteArray settingsBody();  // "myapppassword=" + {"type":"table","name":"Fees Voucher","data":}

    // Links the company: refused (LinkRefused, nothing sent) without a registered mobile ("Enter
    // Regd. Mobile No.", focus "company"), an id ("Enter Organization ID"), a password ("Enter Mobile
    // App Login Password") or with an id that is not a whole number. Sends the id check; an answer
    // "null", or any answer with a status other than 200, refuses the link with nothing stored.
    // Then stores the id, keeps the password in the keyring, and uploads the settings. Throws
    // HttpError when a request cannot be made. Returns the success text.
    static QString link(const QString& orgId, const QString& password);
    static QString invalidIdText();
    static QString successText(const QString& orgId);

    // The app's login password kept for the company (empty when none is kept).
    static QString keptPassword();

    // Starts a synchronisation: the id box read by its leading number ("00318" is 318, "12ab" is
    // 12); 0 is refused with "Activate your company first" and nothing written. Rewrites the one
    // Printing3 row and stamps DBInfo with the choices and today.
    static void GetDataSynch(const QString& idBox, const SyncChoices& choices, const QDate& today);
    static QString syncStartedText();  // "Synchronization process has been started in the background."
    static const char* syncTool();     // "Ostrel Synch.exe"
};

}  // namespace hv
