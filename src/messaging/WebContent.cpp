/*
 * Builds query addresses for the web service, sends them, and keeps downloaded lists in local
 * tables that are read back separately. WhatsNew::download and HelpVideos::refreshList fill the
 * tables; B2bload and GridLoad read only those, so the last stored list can be shown without a
 * connection. For feedback and referrals the caller runs refusal first, since send builds the
 * address without repeating that check. Failures take two routes: feedback, referrals and the
 * release download throw, while the help-video requests swallow their exceptions and leave the
 * caller running.
 */
#include "messaging/WebContent.h"

#include "app/Helpers.h"
#include "app/MailPassword.h"
#include "messaging/WebService.h"
#include "platform/Db.h"
#include "platform/Format.h"

namespace hv {

namespace {

QString wcProduct() {
    return QString::fromUtf8(kProductWord);
}

QString wcDigits(double v) {
    return plainNumber(v);
}

// Shared by the two form senders. The configuration check comes first, so no request is tried
// without a service, and its error carries status 0 because there is no HTTP answer. Another
// success code such as 204 also throws, since only 200 passes.
WebAnswer wcGetOk(const QString& url) {
    if (!WebService::configured())
        throw HttpError(0, WebService::notConfiguredText());
    const WebAnswer a = WebService::get(url);
    if (a.status != 200)
        throw WebStatusError(a.status);
    return a;
}

// MainVideos, VideosLink and Develop are reached through this database name; dailyupdates is in
// DbInfoDb instead.
QString wcPackage() {
    return QString::fromUtf8(PackageDb);
}

}  // namespace

// ---- feedback ----

std::optional<FormRefusal> Feedback::refusal(const FeedbackForm& f) {
    // Tests whether a rating was given, not its value, so a rating of 0 passes. The focus name
    // stays empty here, which the caller has to allow for.
    if (!f.rating)
        return FormRefusal{QStringLiteral("Please rating the service"), {}};
    // Only a truly empty text is refused here and in the checks below; blanks count as filled,
    // unlike in Referral::refusal. The city is not checked at all.
    if (f.name.isEmpty())
        return FormRefusal{QStringLiteral("Please Enter Service provider name"), QStringLiteral("txtName")};
    if (f.mobile.isEmpty())
        return FormRefusal{QStringLiteral("Please Enter Service provider Mobile No"), QStringLiteral("txtMobile")};
    if (f.comments.isEmpty())
        return FormRefusal{QStringLiteral("Please Enter ur feedback then we will improve our services"),
                           QStringLiteral("txtComments")};
    return std::nullopt;
}

QString Feedback::address(const FeedbackForm& f, const CompanyContact& c, const PartnerContact& p) {
    // The company's address and state are sent as empty values, so the parameters are present
    // without content. A missing rating would go out as 0, the same as a given 0, which is why
    // refusal has to run before this.
    return WebService::address(WebService::mainBase(), QStringLiteral("/test/tstapi.php"),
                               {{QStringLiteral("type"), QStringLiteral("addfeedback")},
                                {QStringLiteral("providername"), f.name},
                                {QStringLiteral("mobile"), f.mobile},
                                {QStringLiteral("city"), f.city},
                                {QStringLiteral("remarks"), f.comments},
                                {QStringLiteral("rating"), wcDigits(f.rating.value_or(0))},
                                {QStringLiteral("companyid"), wcDigits(c.customerId)},
                                {QStringLiteral("companyname"), c.name},
                                {QStringLiteral("companyaddress"), QString()},
                                {QStringLiteral("companycity"), c.city},
                                {QStringLiteral("companystate"), QString()},
                                {QStringLiteral("companymobile"), c.mobile},
                                {QStringLiteral("companyphone"), c.phone},
                                {QStringLiteral("companyemail"), c.email},
                                {QStringLiteral("partnercode"), p.code},
                                {QStringLiteral("partnerdetail"), p.company},
                                {QStringLiteral("software"), wcProduct()},
                                {QStringLiteral("partnermobile"), p.mobile}});
}

QString Feedback::send(const FeedbackForm& f) {
    // The body is handed back as it came, with no parsing; the caller passes it to thanksText as
    // the feedback id.
    return wcGetOk(address(f, MobileLink::companyContact(), MobileLink::partnerContact())).body;
}

QString Feedback::thanksText(const QString& feedbackId) {
    return QStringLiteral("Thanks for feedback & rating us\rYour feedback & rating will help us to improve "
                          "services\r\rFeedback ID = ") +
           feedbackId;
}

QString Feedback::thanksTitle() {
    return QStringLiteral("Thanks for Feedback......");
}

// ---- what's new ----

QStringList WhatsNew::periodNames() {
    // The order must match the enumerators of ReleasePeriod, because periodOf turns the index
    // straight into the enum: "Last 15 Days" is index 3, which is ReleasePeriod::Last15. Insert or
    // move an entry in both places together.
    return {QStringLiteral("All Updates"), QStringLiteral("Today Updates"), QStringLiteral("Last 7 Days"),
            QStringLiteral("Last 15 Days"), QStringLiteral("Last Month")};
}

ReleasePeriod WhatsNew::periodOf(const QString& name) {
    const int i = periodNames().indexOf(name);
    // The name has to match exactly; an unknown or empty one shows the full list instead of
    // failing.
    return i < 0 ? ReleasePeriod::All : ReleasePeriod(i);
}

QVector<Release> WhatsNew::B2bload(ReleasePeriod period, const QDate& date) {
    QString where;
    QVariantList params;
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // Dates are compared as yyyy-MM-dd text, which sorts in date order and is the form download
    // stores. Rows whose date is NULL match neither condition, so they appear under All only.
    switch (period) {
    case ReleasePeriod::All:
        break;
    case ReleasePeriod::Today:
        where = QStringLiteral(" WHERE releasedate = ?");
        params << date.toString(iso);
        break;
    case ReleasePeriod::Last7:
    case ReleasePeriod::Last15:
    case ReleasePeriod::LastMonth: {
        // LastMonth is a fixed 30 days, not a calendar month: from 2024-03-31 it reaches back to
        // 2024-03-01, and Last7 to 2024-03-24. The first day is included and there is no upper
        // limit, so releases dated after the given date are returned too.
        const int days = period == ReleasePeriod::Last7 ? 7 : period == ReleasePeriod::Last15 ? 15 : 30;
        where = QStringLiteral(" WHERE releasedate >= ?");
        params << date.addDays(-days).toString(iso);
        break;
    }
    }
    // Versions are compared as numbers where they are numbers ("10" after "9").
    QVector<Release> out;
    // The cast takes the leading number of the version, so "10.2" and "10.2.1" both count as 10.2;
    // the text order then puts "10.2.1" first. Rows equal in both keep the order in which they
    // were inserted.
    for (const QVariantMap& row :
         rows(QString::fromUtf8(DbInfoDb),
              QStringLiteral("SELECT * FROM dailyupdates") + where +
                  QStringLiteral(" ORDER BY CAST(version AS REAL) DESC, version DESC, rowid"),
              params)) {
        Release r;
        r.releaseId = row.value(QStringLiteral("releaseid")).toString();
        // A row stored without a date gets an invalid QDate, so check isValid() before showing or
        // computing with it.
        r.releaseDate = QDate::fromString(row.value(QStringLiteral("releasedate")).toString(), iso);
        r.software = row.value(QStringLiteral("software")).toString();
        r.version = row.value(QStringLiteral("version")).toString();
        r.whatsNew = row.value(QStringLiteral("whatsnew")).toString();
        r.httpLink = row.value(QStringLiteral("httplink")).toString();
        r.downloadLink = row.value(QStringLiteral("downloadlink")).toString();
        r.title = row.value(QStringLiteral("title")).toString();
        out.append(r);
    }
    return out;
}

bool WhatsNew::download() {
    // Configuration, status and list form are all checked before the transaction starts, so these
    // errors leave the stored releases untouched.
    if (!WebService::configured())
        throw HttpError(0, WebService::notConfiguredText());
    WebRequest req;
    req.url = WebService::address(WebService::mainBase(), QStringLiteral("/test/json.php"),
                                  {{QStringLiteral("type"), QStringLiteral("dailyupdates")},
                                   {QStringLiteral("software"), wcProduct()}});
    req.headers = {{QStringLiteral("Accept"), QStringLiteral("application/json")}};
    const WebAnswer a = WebService::send(req);
    if (a.status != 200)
        throw WebStatusError(a.status);
    const std::optional<QVector<QJsonObject>> list = WebService::readList(a.body);
    if (!list)
        throw HttpError(0, QStringLiteral("The answer of the web service is not a list of releases."));
    QSqlDatabase db = Db::get(QString::fromUtf8(DbInfoDb));
    // The delete and the inserts belong to one transaction, so the old list is given up only when
    // the whole new one is in. Keep commit after the loop.
    Transaction tx(db);
    exec(db, QStringLiteral("DELETE FROM dailyupdates"));
    for (const QJsonObject& o : *list) {
        const QString date = WebService::text(o, QStringLiteral("releasedate"));
        std::optional<QDate> d;
        // The formats are tried in order and the first valid one wins; each must match the whole
        // trimmed text. "2024-03-05 10:20:00" fails the first, fits the second and loses its time,
        // while "05-03-2024" fits only the third. If none fits, d stays empty.
        for (const char* f : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "dd-MM-yyyy"}) {
            const QDateTime dt = QDateTime::fromString(date.trimmed(), QString::fromLatin1(f));
            const QDate dd = dt.isValid() ? dt.date() : QDate::fromString(date.trimmed(), QString::fromLatin1(f));
            if (dd.isValid()) {
                d = dd;
                break;
            }
        }
        // The date is rewritten as yyyy-MM-dd whatever form it arrived in, because B2bload
        // compares it as text. An unreadable date becomes NULL and the release is still kept.
        insertRow(db, QStringLiteral("dailyupdates"),
                  {{QStringLiteral("releaseid"), WebService::text(o, QStringLiteral("releaseid"))},
                   {QStringLiteral("releasedate"), d ? QVariant(d->toString(QStringLiteral("yyyy-MM-dd"))) : QVariant()},
                   {QStringLiteral("software"), WebService::text(o, QStringLiteral("software"))},
                   {QStringLiteral("version"), WebService::text(o, QStringLiteral("version"))},
                   {QStringLiteral("whatsnew"), WebService::text(o, QStringLiteral("whatsnew"))},
                   {QStringLiteral("httplink"), WebService::text(o, QStringLiteral("httplink"))},
                   {QStringLiteral("downloadlink"), WebService::text(o, QStringLiteral("downloadlink"))},
                   {QStringLiteral("title"), WebService::text(o, QStringLiteral("title"))}});
    }
    tx.commit();
    // By now the table has been replaced in either case; false only tells the caller that the
    // answer was "null". An empty list that is not "null" returns true.
    return !WebService::isNullAnswer(a.body);
}

// ---- help videos ----

void HelpVideos::GetDownloadVideoLinks(double videoPartnerId, double detailPartnerId, bool ownContact) {
    // Two requests follow, each in its own try block, so a failure while fetching the video does
    // not stop the partner's contact from being refreshed.
    if (!WebService::configured() || !WebService::online())
        return;
    try {
        const WebAnswer a = WebService::get(WebService::address(
            WebService::mainBase(), QStringLiteral("/test/json.php"),
            {{QStringLiteral("type"), QStringLiteral("displayvideolinks")},
             {QStringLiteral("software"), wcProduct()},
             {QStringLiteral("partnerid"), wcDigits(videoPartnerId)}}));
        // Another status leaves MainVideos alone. With status 200 the table is emptied even when
        // no single record can be read from the answer, and it then stays empty.
        if (a.status == 200) {
            const std::optional<QJsonObject> o = WebService::readSingleRecord(a.body);
            QSqlDatabase db = Db::get(wcPackage());
            Transaction tx(db);
            exec(db, QStringLiteral("DELETE FROM MainVideos"));
            if (o)
                insertRow(db, QStringLiteral("MainVideos"),
                          {{QStringLiteral("VideoID"), WebService::number(*o, QStringLiteral("id"))},
                           {QStringLiteral("Title"), WebService::text(*o, QStringLiteral("title"))},
                           {QStringLiteral("VideoLink"), WebService::text(*o, QStringLiteral("videolink"))},
                           {QStringLiteral("Description"), WebService::text(*o, QStringLiteral("description"))}});
            tx.commit();
        }
    } catch (const std::exception&) {
        // passed over: the newest video stays as it was
    }
    // With the caller's own contact in use, Develop must not be overwritten, so the second request
    // is skipped altogether.
    if (ownContact)
        return;
    const QString suffix = partnerKeySuffix();
    if (suffix.isEmpty())
        return;
    try {
        // The same id text goes into partnerid and in front of the suffix in apikey, so the two
        // parameters cannot disagree on how the number is written.
        const QString id = wcDigits(detailPartnerId);
        const WebAnswer a = WebService::get(WebService::address(
            WebService::secureBase(), QStringLiteral("/test/keyrecord.php"),
            {{QStringLiteral("type"), QStringLiteral("getpartnerdetail")},
             {QStringLiteral("partnerid"), id},
             {QStringLiteral("apikey"), id + suffix}}),
            true);
        if (a.status != 200)
            return;
        const std::optional<QJsonObject> o = WebService::readSingleRecord(a.body);
        if (!o)
            return;
        const QString support = WebService::text(*o, QStringLiteral("ssuportno"));
        // The support number decides whether the record is used at all. Once it is present, the
        // other three columns are overwritten too, even with empty text.
        if (support.isEmpty())
            return;
        // There is no WHERE clause, so each row of Develop gets the same contact. A single
        // statement changes all four columns together.
        exec(wcPackage(), QStringLiteral("UPDATE Develop SET Company = ?, Website = ?, Email = ?, Mobile = ?"),
             {WebService::text(*o, QStringLiteral("scompany_name")), WebService::text(*o, QStringLiteral("swebsite")),
              WebService::text(*o, QStringLiteral("semail")), support});
    } catch (const std::exception&) {
        // passed over: the partner's contact stays as it was
    }
}

// The early returns come before the transaction, so VideosLink is touched only once a readable
// list has arrived. The caller can go on showing what GridLoad returns after a false.
bool HelpVideos::refreshList(double partnerId) {
    if (!WebService::configured() || !WebService::online())
        return false;
    try {
        const WebAnswer a = WebService::get(WebService::address(
            WebService::mainBase(), QStringLiteral("/test/json.php"),
            {{QStringLiteral("type"), QStringLiteral("videolinks")},
             {QStringLiteral("software"), wcProduct()},
             {QStringLiteral("partnerid"), wcDigits(partnerId)}}));
        if (a.status != 200)
            return false;
        const std::optional<QVector<QJsonObject>> list = WebService::readList(a.body);
        if (!list)
            return false;
        QSqlDatabase db = Db::get(wcPackage());
        Transaction tx(db);
        exec(db, QStringLiteral("DELETE FROM VideosLink"));
        for (const QJsonObject& o : *list) {
            const QString date = WebService::text(o, QStringLiteral("releasedate"));
            // Only the first ten characters are read, which drops a time part: "2024-03-05
            // 10:20:00" becomes 2024-03-05. A date written in another order does not parse and is
            // stored as NULL.
            const QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
            insertRow(db, QStringLiteral("VideosLink"),
                      {{QStringLiteral("VideoID"), WebService::number(o, QStringLiteral("id"))},
                       {QStringLiteral("SerialNo"), WebService::number(o, QStringLiteral("serialno"))},
                       {QStringLiteral("Title"), WebService::text(o, QStringLiteral("title"))},
                       {QStringLiteral("VideoLink"), WebService::text(o, QStringLiteral("videolink"))},
                       {QStringLiteral("Description"), WebService::text(o, QStringLiteral("Description"))},
                       {QStringLiteral("ReleaseDate"), d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd")))
                                                                   : QVariant()}});
        }
        tx.commit();
        // True means the list was stored, not that it holds videos; an empty list clears the table
        // and still counts as success.
        return true;
    } catch (const std::exception&) {
        // Database errors end here as well as request errors, so the caller cannot tell them
        // apart.
        return false;
    }
}

QVector<VideoRow> HelpVideos::GridLoad() {
    QVector<VideoRow> out;
    // Videos with the same serial number keep their order of insertion. An empty SerialNo sorts
    // first and reads as 0.
    for (const QVariantMap& row :
         rows(wcPackage(), QStringLiteral("SELECT * FROM VideosLink ORDER BY SerialNo, rowid"))) {
        VideoRow v;
        v.serialNo = row.value(QStringLiteral("SerialNo")).toDouble();
        v.title = row.value(QStringLiteral("Title")).toString();
        v.link = row.value(QStringLiteral("VideoLink")).toString();
        v.videoId = row.value(QStringLiteral("VideoID")).toDouble();
        out.append(v);
    }
    return out;
}

double HelpVideos::GetBrandingProductName() {
    // Takes the row with the lowest rowid, as channelLink does, so both read the same record. A
    // value that is not a number comes back as 0.
    return scalar(wcPackage(), QStringLiteral("SELECT ON10 FROM Develop ORDER BY rowid LIMIT 1")).toDouble();
}

QString HelpVideos::channelLink() {
    return scalar(wcPackage(), QStringLiteral("SELECT VideoLink FROM Develop ORDER BY rowid LIMIT 1")).toString();
}

void HelpVideos::reportWatched(double videoId) {
    // Only the configuration is checked, not whether the machine is online; a request that throws
    // is left to the catch below.
    if (!WebService::configured())
        return;
    try {
        // Read inside the try block so that a failure to get the company's contact is passed over
        // like a failed request. The answer and its status are ignored.
        const CompanyContact c = MobileLink::companyContact();
        WebService::get(WebService::address(WebService::mainBase(), QStringLiteral("/test/json.php"),
                                            {{QStringLiteral("type"), QStringLiteral("getwatchvideo")},
                                             {QStringLiteral("coname"), c.name},
                                             {QStringLiteral("mobile"), c.mobile},
                                             {QStringLiteral("phone"), c.phone},
                                             {QStringLiteral("cocity"), c.city},
                                             {QStringLiteral("coemail"), c.email},
                                             {QStringLiteral("software"), wcProduct()},
                                             {QStringLiteral("videoid"), wcDigits(videoId)}}));
    } catch (const std::exception&) {
        // the report is passed over
    }
}

QString HelpVideos::partnerKeySuffix() {
    // The name is passed without the "web-" prefix under which the keyring entry is known. Every
    // status but Ok gives an empty text, so an unreadable keyring has the same effect as a missing
    // entry: GetDownloadVideoLinks skips the partner request.
    const KeyringAnswer a = readWebSecret(QStringLiteral("partner-key-suffix"));
    return a.status == KeyringStatus::Ok ? a.value : QString();
}

// ---- refer a friend ----

std::optional<FormRefusal> Referral::refusal(const ReferralForm& f) {
    // Each entry ties a form field to its message and the box to focus, and the array order is the
    // order of the checks. The entries point into f, so the table must not outlive the call.
    const std::pair<const QString*, std::pair<const char*, const char*>> order[] = {
        {&f.name, {"Enter Refer Name", "txtReferName"}},
        {&f.mobile, {"Enter Refer Mobile No.", "txtReferMobile"}},
        {&f.city, {"Enter Refer City", "txtReferCity"}},
        {&f.business, {"Enter Refer Business", "txtReferBusiness"}},
        {&f.byNumber, {"Enter You Mobile No.", "txtByNumber"}},
    };
    for (const auto& [text, message] : order)
        if (text->trimmed().isEmpty())
            return FormRefusal{QString::fromUtf8(message.first), QString::fromUtf8(message.second)};
    return std::nullopt;
}

QString Referral::address(const ReferralForm& f, const CompanyContact& c) {
    // The five texts typed into the form pass through RemoveSpecialChars; the company's own values
    // are sent as stored.
    return WebService::address(WebService::mainBase(), QStringLiteral("/test/json.php"),
                               {{QStringLiteral("type"), QStringLiteral("addrefercustomer")},
                                {QStringLiteral("refmobile"), RemoveSpecialChars(f.mobile)},
                                {QStringLiteral("refcity"), RemoveSpecialChars(f.city)},
                                {QStringLiteral("refname"), RemoveSpecialChars(f.name)},
                                {QStringLiteral("refbusiness"), RemoveSpecialChars(f.business)},
                                {QStringLiteral("software"), wcProduct()},
                                {QStringLiteral("coname"), c.name},
                                {QStringLiteral("cocity"), c.city},
                                {QStringLiteral("comobile"), c.mobile},
                                {QStringLiteral("cophone"), c.phone},
                                {QStringLiteral("coemail"), c.email},
                                {QStringLiteral("bynumber"), RemoveSpecialChars(f.byNumber)}});
}

void Referral::send(const ReferralForm& f) {
    // A referral can be sent with no company open: the contact then keeps its default values
    // instead of being read from the database. Feedback::send has no such check and reads the
    // contact each time.
    CompanyContact c;
    if (Db::isOpen(QString::fromUtf8(CompanyDb)))
        c = MobileLink::companyContact();
    // The answer's text is dropped; returning without an exception is the only sign of success,
    // after which thanksText can be shown.
    wcGetOk(address(f, c));
}

QString Referral::thanksText() {
    return QStringLiteral("Thanks for referring a customer\r\rOur team will handle your lead\r\rWhen the customer is "
                          "finalized, your validity will be extended");
}

}  // namespace hv
