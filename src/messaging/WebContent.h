#pragma once
// What the maker's web service gives and takes besides the companion link: the feedback with a
// star rating, the what's-new list (table dailyupdates), the help videos (VideosLink, the newest
// one in MainVideos) with the partner's contact, and referrals of new customers.
#include "messaging/MobileLink.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace hv {

// A check that refuses a form: its message and the box the focus goes to (may be empty).
struct FormRefusal {
    QString text;
    QString focus;
};

// ---- feedback ----
struct FeedbackForm {
    QString name, mobile, city, comments;
    std::optional<int> rating;  // 0 to 5; none until a star is clicked
};

class Feedback {
public:
    // "Please rating the service", "Please Enter Service provider name" (txtName), "Please Enter
    // Service provider Mobile No" (txtMobile), "Please Enter ur feedback then we will improve our
    // services" (txtComments), in this order.
    static std::optional<FormRefusal> refusal(const FeedbackForm& f);
    static QString address(const FeedbackForm& f, const CompanyContact& c, const PartnerContact& p);
    // Sends the feedback; the answer text is the feedback id. Throws HttpError when the request
    // cannot be made or is answered with a status other than 200.
    static QString send(const FeedbackForm& f);
    static QString thanksText(const QString& feedbackId);
    static QString thanksTitle();  // "Thanks for Feedback......"
};

// ---- what's new ----
struct Release {
    QString releaseId, software, version, whatsNew, httpLink, downloadLink, title;
    QDate releaseDate;
};

enum class ReleasePeriod { All, Today, Last7, Last15, LastMonth };

class WhatsNew {
public:
    static QStringList periodNames();  // "All Updates", "Today Updates", "Last 7 Days", ...
    static ReleasePeriod periodOf(const QString& name);
    // The stored releases of the period: dated on or after date less 0, 7, 15 or 30 days (only
    // on date for Today; all for All), newest version first.
    static QVector<Release> B2bload(ReleasePeriod period, const QDate& date);
    // Downloads the list. A list answer replaces the table in one transaction; "null" empties it
    // and returns false (the list shown stays). Throws HttpError (table unchanged) when the request
    // cannot be made, is answered with a status other than 200, or the answer is not a list.
    static bool download();
};

// ---- help videos ----
struct VideoRow {
    double serialNo = 0;
    QString title, link;
    double videoId = 0;
};

class HelpVideos {
public:
    // After each login: when online, the newest video of the video partner replaces MainVideos
    // (on any answer but a failed request), and, unless ownContact, the partner's contact of the
    // detail partner replaces Develop's Company, Website, Email and Mobile when it carries a
    // support number. Never fails towards the caller.
    static void GetDownloadVideoLinks(double videoPartnerId, double detailPartnerId, bool ownContact);
    // The video window's refresh: when online, the list of the partner replaces VideosLink.
    // False (nothing changed) offline or on any failure.
    static bool refreshList(double partnerId);
    static QVector<VideoRow> GridLoad();
    // Develop.ON10 (0 when empty or without a row).
    static double GetBrandingProductName();
    // Develop.VideoLink; empty without a row.
    static QString channelLink();
    // Reports a video watched; failures are passed over.
    static void reportWatched(double videoId);
    // The partner-detail key kept in the keyring ("web-partner-key-suffix"); empty when none is
    // kept, and the partner-detail request is then not sent.
    static QString partnerKeySuffix();
};

// ---- refer a friend ----
struct ReferralForm {
    QString mobile, city, name, business, byNumber;
};

class Referral {
public:
    // The first empty box (blanks alone count as empty) in the order name, mobile, city,
    // business, own number: "Enter Refer Name", "Enter Refer Mobile No.", "Enter Refer City",
    // "Enter Refer Business", "Enter You Mobile No.".
    static std::optional<FormRefusal> refusal(const ReferralForm& f);
    static QString address(const ReferralForm& f, const CompanyContact& c);
    // Sends it; throws HttpError when it cannot be made or the status is not 200.
    static void send(const ReferralForm& f);
    static QString thanksText();
};

}  // namespace hv
