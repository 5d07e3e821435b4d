/*
 * Checks an invoice's e-way bill data, turns it into JSON text and writes that to disk; apart from
 * this, it ticks the copy boxes of the bill printing window from the company options.
 * WriteEwayBillFile drives the main path: GetEwayValidation gathers the failures and shows them,
 * then BuildEwayBillFile reads the same rows afresh and nests EwbObject texts into one document.
 * The build does not lean on the checks having passed, because a missing voucher also passes them;
 * it throws DbError for itself. The error boxes are shown in WriteEwayBillFile, so the functions
 * below it report trouble by throwing.
 */
#include "reports/EwayBill.h"

#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Home.h"
#include "platform/Msg.h"
#include "reports/ReportError.h"
#include "reports/ReportOutput.h"

#include <QAbstractButton>
#include <QDir>
#include <QSaveFile>
#include <QVariantMap>
#include <QWidget>
#include <cmath>

namespace hv {

namespace {

// Whole rows are fetched and columns are looked up by name in the row map. A name that is not in
// the map gives an invalid QVariant, which the helpers below treat like a null column.
const char* const kEwbVoucherSql = "SELECT * FROM Voucher WHERE VoucherID = ?";
const char* const kEwbAccountSql = "SELECT * FROM Account WHERE AccountID = ?";
// The order matters for the file: itemNo counts the lines in this sequence and mainHsnCode is
// taken from the first one.
const char* const kEwbItemsSql = "SELECT * FROM Inventory WHERE VoucherID = ? ORDER BY rowid";
// The checks and the build both use this statement, so the company row that was checked is the one
// that is written.
const char* const kEwbCompanySql = "SELECT * FROM Company ORDER BY rowid LIMIT 1";

// Error numbers of the click's error box.
constexpr int kEwbNoRecord = 3021;
constexpr int kEwbNoParty = 3075;
constexpr int kEwbInvalidNull = 94;
// Used both for a raw number that is not whole and for an invoice date that cannot be read.
constexpr int kEwbTypeMismatch = 13;

// A column is empty when it holds no value or a text of length zero (blanks are a value).
bool ewbEmpty(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

// Accepts 1, -1, Y, Yes and True in either case, with blanks around them ignored. Null, empty and
// other texts count as no.
bool ewbYes(const QVariant& v) {
    const QString s = v.toString().trimmed();
    return s == QLatin1String("1") || s == QLatin1String("-1") || s.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
           s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The raw numbers of the format (pincode, distance, HSN code) stand unquoted in the file, so
// only a whole number may be written there: digits alone, blanks around them allowed. Leading
// zeros are dropped (an HSN code 0401 is the number 401), so the file stays valid JSON.
std::optional<QString> ewbWholeNumber(const QVariant& v) {
    const QString s = v.toString().trimmed();
    // A null column has become an empty text by now, so null, empty and blanks alone all end here
    // without a number.
    if (s.isEmpty())
        return std::nullopt;
    // The range test admits ASCII digits only, while QChar::isDigit would also take digits of
    // other scripts. A sign, a decimal point or a unit fails it: "-3", "12.5" and "50 KM" all give
    // nullopt.
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    qsizetype i = 0;
    // Stops before the last character so that zero keeps one digit: "000" gives "0" and "0401"
    // gives "401". The number stays text throughout, so its length is not bound by an integer
    // type.
    while (i < s.size() - 1 && s[i] == QLatin1Char('0'))
        ++i;
    return s.mid(i);
}

// A state code is the numeric value of the leading number of its text ("07" is 7).
double ewbStateValue(const QVariant& v) { return Val(v.toString()); }

// Same state when both codes are numbers above zero and equal as numbers ("7" and "07" are the
// same state); a party without a state code is of another state.
bool ewbSameState(const QVariant& partyCode, const QString& companyCode) {
    if (partyCode.isNull())
        return false;
    const double a = ewbStateValue(partyCode);
    // Without the test for above zero, two codes that both come out as 0 would count as the same
    // state.
    return a > 0 && a == Val(companyCode);
}

// An amount, quantity or rate: plain decimal form, 0 when the column holds no value.
QString ewbNumber(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : plainNumber(v.toDouble()); }

// A JSON string with the escapes JSON requires.
QString ewbQuote(const QString& s) {
    QString out;
    // Room for the text and its two quotes; escapes can make the result longer, and the string
    // then grows by itself.
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// The members of one JSON object, in the order they are added.
class EwbObject {
public:
    // The value goes in unquoted and unchecked, so it must already be valid JSON: a number, a
    // quoted text, an object or an array. The key is not escaped either, so it has to be a plain
    // literal. Adding a="1" and then b="2" this way leaves "a":1,"b":2 in m_text, and str() puts
    // the braces around it.
    void raw(const char* key, const QString& value) {
        if (!m_text.isEmpty())
            m_text += QLatin1Char(',');
        m_text += QLatin1Char('"') + QLatin1String(key) + QLatin1String("\":") + value;
    }
    // A null column is written as the empty string "", not as a JSON null.
    void text(const char* key, const QVariant& value) { raw(key, ewbQuote(value.toString())); }
    void number(const char* key, const QVariant& value) { raw(key, ewbNumber(value)); }
    // Written as a number, so a code stored as "07" appears as 7.
    void state(const char* key, const QVariant& value) { raw(key, plainNumber(ewbStateValue(value))); }
    QString str() const { return QLatin1Char('{') + m_text + QLatin1Char('}'); }

private:
    QString m_text;
};

// Turns a failed ewbWholeNumber into an exception, so that a value such as "12.5" stops the build
// before it can reach an unquoted place in the JSON. The text in what names the field for the
// user.
QString ewbRawNumber(const QVariant& v, const QString& what) {
    if (auto n = ewbWholeNumber(v))
        return *n;
    // Both texts are passed in one arg call, so a "%2" inside an item name is not mistaken for a
    // place marker.
    throw DbError(QStringLiteral("%1 is not a whole number: %2").arg(what, v.toString()), QString(), kEwbTypeMismatch);
}

// A voucher that names no party throws, but a party without an account row gives an empty map. The
// two callers treat that differently: CheckEwayBillData skips its party checks, while
// BuildEwayBillFile throws.
QVariantMap ewbPartyAccount(const QSqlDatabase& db, const QVariantMap& voucher) {
    const QVariant party = voucher.value(QStringLiteral("PartyID"));
    if (ewbEmpty(party))
        throw DbError(QStringLiteral("The party of this invoice is not entered."), QString::fromLatin1(kEwbAccountSql),
                      kEwbNoParty);
    return firstRow(db, QString::fromLatin1(kEwbAccountSql), {party.toLongLong()});
}

}  // namespace

// ---- settings of the bill printing window ----

EwayBillStatus ReadEwayBillStatus(const CompanyOptions& options) {
    // Without a stored options record this goes back untouched: no label state, no ticks and an
    // empty singleCopyPrint.
    EwayBillStatus s;
    if (options.stored) {
        s.showJsonLabel = ewbYes(options.jsonLabel);
        // The value is a code for a set of boxes, not a count: 4 ticks original and duplicate, 5
        // ticks duplicate and transporter. Null counts as 0 and so reaches the last branch.
        const double copies = options.billCopies.isNull() ? 0.0 : options.billCopies.toDouble();
        s.singleCopyPrint = QStringLiteral("N");
        if (copies == 1) {
            s.tickOriginal = true;
        } else if (copies == 2) {
            s.tickOriginal = s.tickTransporter = true;
        } else if (copies == 3) {
            s.tickOriginal = s.tickTransporter = s.tickDuplicate = true;
        } else if (copies == 4) {
            s.tickOriginal = s.tickDuplicate = true;
        } else if (copies == 5) {
            s.tickDuplicate = s.tickTransporter = true;
        } else {  // 0 and any other value
            // Ticks the same box as code 1; the difference lies in singleCopyPrint, which is "Y"
            // on this branch alone.
            s.tickOriginal = true;
            s.singleCopyPrint = QStringLiteral("Y");
        }
    }
    return s;
}

QString GetEwayBillStatus(QWidget* billWindow) {
    const EwayBillStatus s = ReadEwayBillStatus(companyOptions());
    // A null window is allowed: nothing is applied, but the single copy value is still returned.
    if (billWindow) {
        // The condition tests whether showJsonLabel holds a value, not whether that value is true.
        // A stored "no" therefore passes and hides the label.
        if (auto* label = billWindow->findChild<QWidget*>(QStringLiteral("lblJSON")); label && s.showJsonLabel)
            label->setVisible(*s.showJsonLabel);
        auto tick = [billWindow](const char* name, bool on) {
            if (auto* box = billWindow->findChild<QAbstractButton*>(QLatin1String(name)); box && on)
                box->setChecked(true);
        };
        tick("chkOriginalCopy", s.tickOriginal);
        tick("chkTransporterCopy", s.tickTransporter);
        tick("chkDuplicatecopy", s.tickDuplicate);
    }
    return s.singleCopyPrint;
}

// ---- checks ----

QString EwayValidation::boxText() const {
    // This carriage return and the one before the first message together leave an empty line under
    // the number, as in "Invoice No : 12\r\rSub Type is Blank".
    QString text = QStringLiteral("Invoice No : ") + invoiceNo + QLatin1Char('\r');
    for (const QString& m : messages)
        text += QLatin1Char('\r') + m;
    return text;
}

// Failures are collected rather than ending the run at the first, so that one box can list them
// together. A voucher without a party is the exception: ewbPartyAccount throws, and the messages
// gathered up to then are lost with r.
EwayValidation CheckEwayBillData(const QSqlDatabase& db, qint64 voucherId) {
    EwayValidation r;
    const QVariantMap v = firstRow(db, QString::fromLatin1(kEwbVoucherSql), {voucherId});
    // No messages means passed() is true, so a caller has to look at voucherFound to tell a
    // missing voucher from a good one. In WriteEwayBillFile the build that follows throws for it.
    if (v.isEmpty())
        return r;
    r.voucherFound = true;
    r.invoiceNo = v.value(QStringLiteral("PurchaseBillNo")).toString();
    QStringList& m = r.messages;

    if (ewbEmpty(v.value(QStringLiteral("EWBSubType"))))
        m << QStringLiteral("Sub Type is Blank");
    if (ewbEmpty(v.value(QStringLiteral("EWBDocType"))))
        m << QStringLiteral("Document Type is not entered e.g Invoice,Bill of Supply etc.");
    if (ewbEmpty(v.value(QStringLiteral("transMode"))))
        m << QStringLiteral("Mode of Transport is not entered e.g Road,Rail etc.");
    const QVariant distance = v.value(QStringLiteral("Distance"));
    if (ewbEmpty(distance))
        m << QStringLiteral("Party Distance is not entered e.g 50 KM,85 KM");
    else if (!ewbWholeNumber(distance))
        m << QStringLiteral("Party Distance is to be entered in KM as a whole number e.g 50,85");
    if (v.value(QStringLiteral("TotalAmount")).toDouble() == 0)
        m << QStringLiteral("Total Invoice Value is not entered");
    if (v.value(QStringLiteral("ValueOfGoods")).toDouble() == 0)
        m << QStringLiteral("Taxable Value is not entered in this Invoice");

    const QVariantMap party = ewbPartyAccount(db, v);
    if (!party.isEmpty()) {
        // Only emptiness is tested, which fits the build: the party's pincode is written there as
        // quoted text, while the company's goes in unquoted and has to be a whole number.
        if (ewbEmpty(party.value(QStringLiteral("OT24"))))
            m << QStringLiteral("Party's Pincode is not entered in account master");
        if (ewbEmpty(party.value(QStringLiteral("OT23"))))
            m << QStringLiteral("Party's StateCode is not entered in account master");
    }

    // Each failing line adds its own message, so an item that stands on two lines can be named
    // twice.
    for (const QVariantMap& line : rows(db, QString::fromLatin1(kEwbItemsSql), {voucherId})) {
        const QVariant hsn = line.value(QStringLiteral("HSNCode"));
        const QString item = line.value(QStringLiteral("ItemName")).toString();
        if (ewbEmpty(hsn))
            m << QStringLiteral("HSN Code is Blank for ") + item;
        else if (!ewbWholeNumber(hsn))
            m << QStringLiteral("HSN Code is not a number for ") + item;
    }

    const QVariantMap company = firstRow(db, QString::fromLatin1(kEwbCompanySql));
    if (!company.isEmpty()) {
        // The ExciseType column is read as the company's pincode, here and for fromPincode in the
        // build; the two places must stay in step.
        const QVariant pincode = company.value(QStringLiteral("ExciseType"));
        if (ewbEmpty(pincode))
            m << QStringLiteral("Kindly input Company's Pincode in Masters >> Company Info.");
        else if (!ewbWholeNumber(pincode))
            m << QStringLiteral("Kindly correct Company's Pincode (digits only) in Masters >> Company Info.");
    }
    return r;
}

bool GetEwayValidation(qint64 voucherId) {
    const EwayValidation r = CheckEwayBillData(companyDb(), voucherId);
    if (r.passed())
        return true;
    Msg::box(r.boxText(), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("E-Way Bill Data Validation"));
    return false;
}

// ---- the file ----

QString EwayBillFileName(const QString& purchaseBillNo) {
    // For example, "GST/24 15" becomes "ewb_GST_2415_0000.json". The slashes have to go because
    // the name is later joined to the folder path, where they would be read as subfolders.
    QString name = purchaseBillNo;
    name.remove(QLatin1Char(' '));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("ewb_") + name + QStringLiteral("_0000.json");
}

// The voucher, company, party and date are read and tested before the first member is added.
// Nothing touches the disk here, so an exception at any point leaves no trace. Members appear in
// the file in the order of the calls below.
EwayBillFile BuildEwayBillFile(const QSqlDatabase& db, qint64 voucherId, const QString& currentStateCode) {
    const QVariantMap v = firstRow(db, QString::fromLatin1(kEwbVoucherSql), {voucherId});
    if (v.isEmpty())
        throw DbError(QStringLiteral("No current record."), QString::fromLatin1(kEwbVoucherSql), kEwbNoRecord);
    const QVariant billNo = v.value(QStringLiteral("PurchaseBillNo"));
    // Null has to be caught before toString, which would turn it into an empty text and yield the
    // name "ewb__0000.json".
    if (billNo.isNull())
        throw DbError(QStringLiteral("Invalid use of Null"), QString(), kEwbInvalidNull);
    EwayBillFile file;
    file.fileName = EwayBillFileName(billNo.toString());

    const QVariantMap company = firstRow(db, QString::fromLatin1(kEwbCompanySql));
    if (company.isEmpty())
        throw DbError(QStringLiteral("No current record."), QString::fromLatin1(kEwbCompanySql), kEwbNoRecord);
    const QVariantMap party = ewbPartyAccount(db, v);
    if (party.isEmpty())
        throw DbError(QStringLiteral("No current record."), QString::fromLatin1(kEwbAccountSql), kEwbNoRecord);
    // Formatting an invalid QDate gives an empty text, so without the test that follows docDate
    // would be written blank.
    const QDate date = dateFromIso(v.value(QStringLiteral("EntryDate")));
    if (!date.isValid())
        throw DbError(QStringLiteral("The invoice date is not a date: %1").arg(v.value(QStringLiteral("EntryDate")).toString()),
                      QString(), kEwbTypeMismatch);
    const QVector<QVariantMap> lines = rows(db, QString::fromLatin1(kEwbItemsSql), {voucherId});

    EwbObject bill;
    bill.text("userGstin", company.value(QStringLiteral("DutyType")));
    bill.text("supplyType", QStringLiteral("O"));
    bill.raw("subSupplyType", QStringLiteral("1"));
    bill.text("docType", QStringLiteral("INV"));
    // Only blanks are removed here and the slashes stay, unlike in the file name: "A/1 2" is
    // written as "A/12", while the file name carries "A_12".
    bill.text("docNo", billNo.toString().remove(QLatin1Char(' ')));
    bill.text("docDate", date.toString(QStringLiteral("dd/MM/yyyy")));
    bill.raw("transType", QStringLiteral("1"));
    bill.text("fromGstin", company.value(QStringLiteral("DutyType")));
    bill.text("fromTrdName", company.value(QStringLiteral("CompanyName")));
    bill.text("fromAddr1", company.value(QStringLiteral("address")));
    bill.text("fromAddr2", company.value(QStringLiteral("address2")));
    bill.text("fromPlace", company.value(QStringLiteral("city")));
    bill.raw("fromPincode", ewbRawNumber(company.value(QStringLiteral("ExciseType")), QStringLiteral("Company's Pincode")));
    bill.state("fromStateCode", company.value(QStringLiteral("SubName")));
    bill.state("actualfromStateCode", company.value(QStringLiteral("SubName")));

    const QVariant partyState = party.value(QStringLiteral("OT23"));
    bill.text("toGstin", party.value(QStringLiteral("OT21")));
    bill.text("toTrdName", party.value(QStringLiteral("AccountName")));
    bill.text("toAddr1", party.value(QStringLiteral("address")));
    bill.text("toAddr2", party.value(QStringLiteral("address2")));
    bill.text("toPlace", party.value(QStringLiteral("city")));
    bill.text("toPincode", party.value(QStringLiteral("OT24")));
    bill.state("toStateCode", partyState);
    bill.state("actualtoStateCode", partyState);
    // The comparison uses the caller's currentStateCode, not the SubName value written above. Its
    // result picks the tax rates of the item lines; the tax amounts below are written as the
    // voucher holds them.
    const bool sameState = ewbSameState(partyState, currentStateCode);

    // The totals come from the voucher's own columns and are not summed from the item lines.
    bill.number("totalValue", v.value(QStringLiteral("ValueOfGoods")));
    bill.number("cgstValue", v.value(QStringLiteral("CGSTAmount")));
    bill.number("sgstValue", v.value(QStringLiteral("SGSTAmount")));
    bill.number("igstValue", v.value(QStringLiteral("IGSTAmount")));
    bill.number("cessValue", v.value(QStringLiteral("AdditionalTaxAmount")));
    bill.raw("TotNonAdvolVal", QStringLiteral("0"));
    bill.raw("OthValue", QStringLiteral("0"));
    bill.raw("transMode", QStringLiteral("1"));
    const QVariant distance = v.value(QStringLiteral("Distance"));
    // An empty distance is written as 0 here, whereas an empty pincode or HSN code throws. On the
    // way through WriteEwayBillFile the checks have already refused an empty distance.
    bill.raw("transDistance",
             ewbEmpty(distance) ? QStringLiteral("0") : ewbRawNumber(distance, QStringLiteral("Party Distance")));
    bill.text("transporterName", v.value(QStringLiteral("EWBTransporter")));
    bill.text("transporterId", v.value(QStringLiteral("TransID")));
    bill.text("transDocNo", v.value(QStringLiteral("TransDocNo")));
    // Passed on as stored, without the dd/MM/yyyy formatting that docDate gets.
    bill.text("transDocDate", v.value(QStringLiteral("TransDocDate")));
    bill.text("vehicleNo", v.value(QStringLiteral("EWBVehicle")));
    bill.text("vehicleType", QStringLiteral("R"));
    bill.number("totInvValue", v.value(QStringLiteral("TotalAmount")));

    QStringList items;
    int itemNo = 0;
    for (const QVariantMap& line : lines) {
        const QString name = line.value(QStringLiteral("ItemName")).toString();
        const QString hsn = ewbRawNumber(line.value(QStringLiteral("HSNCode")), QStringLiteral("HSN Code of ") + name);
        // itemNo is still 0 only on the first line, so the first HSN code becomes the bill's main
        // one. This must come before the increment below, which makes the numbering start at 1.
        if (itemNo == 0)
            bill.raw("mainHsnCode", hsn);
        EwbObject item;
        item.raw("itemNo", QString::number(++itemNo));
        item.text("productName", name);
        item.text("productDesc", name);
        item.raw("hsnCode", hsn);
        item.number("quantity", line.value(QStringLiteral("Qty")));
        item.text("qtyUnit", QStringLiteral("PCS"));
        item.number("taxableAmount", line.value(QStringLiteral("TaxableAmt")));
        // A line with SGST 9, CGST 9 and IGST 18 is written as 9, 9 and 0 for a party of the same
        // state, and as 0, 0 and 18 for any other.
        item.raw("sgstRate", sameState ? ewbNumber(line.value(QStringLiteral("SGSTPercentage"))) : QStringLiteral("0"));
        item.raw("cgstRate", sameState ? ewbNumber(line.value(QStringLiteral("CGSTPercentage"))) : QStringLiteral("0"));
        item.raw("igstRate", sameState ? QStringLiteral("0") : ewbNumber(line.value(QStringLiteral("IGSTPercentage"))));
        item.raw("cessRate", QStringLiteral("0"));
        item.raw("cessNonAdvol", QStringLiteral("0"));
        items << item.str();
    }
    // Added with raw because the joined text is already JSON; text would quote the whole array as
    // one string.
    bill.raw("itemList", QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']'));

    EwbObject top;
    top.text("version", QStringLiteral("1.0.1118"));
    top.raw("billLists", QLatin1Char('[') + bill.str() + QLatin1Char(']'));
    file.content = (top.str() + QStringLiteral("\r\n")).toUtf8();
    return file;
}

bool WriteEwayBillFile(const QString& voucherIdText) {
    // The leading number of the text; one that is no whole voucher id (12.5, 1e30) names none.
    const double id = Val(voucherIdText);
    // Below 9.0e15 a double holds every whole number exactly and the cast to qint64 cannot
    // overflow. 12.5 differs from its floor and so becomes 0, which is then looked up like any
    // other id.
    const bool whole = id == std::floor(id) && std::abs(id) < 9.0e15;
    return WriteEwayBillFile(whole ? static_cast<qint64>(id) : qint64(0));
}

bool WriteEwayBillFile(qint64 voucherId) {
    const QString folder = Home::path(QStringLiteral("JSON"));
    QString path;
    EwayBillFile file;
    try {
        // mkpath also succeeds when the folder is already there, so only a real failure throws.
        if (!QDir().mkpath(folder))
            throw ReportError(ReportError::FileAccess, QStringLiteral("Path/File access error"));
        // The validation has shown its own box by now, so this leaves without another message.
        if (!GetEwayValidation(voucherId))
            return false;
        file = BuildEwayBillFile(companyDb(), voucherId, login().CurrentStateCode);
        // Written whole or not at all: a failed write leaves the earlier file of that name.
        path = folder + QLatin1Char('/') + file.fileName;
        QSaveFile out(path);
        // A short write counts as a failure, as does the -1 that write returns on an error. Until
        // commit succeeds nothing appears under the final name. The file is opened without the
        // Text flag, so the CR LF at the end is written byte for byte.
        if (!out.open(QIODevice::WriteOnly) || out.write(file.content) != file.content.size() || !out.commit())
            throw ReportError(ReportError::FileAccess, QStringLiteral("Path/File access error"));
    } catch (const DbError& e) {
        Msg::box(QStringLiteral("Error %1\r %2").arg(e.number()).arg(e.message()));
        return false;
    } catch (const std::exception& e) {
        // Exceptions other than DbError carry no number that could be shown, so the box says 0.
        Msg::box(QStringLiteral("Error 0\r %1").arg(QString::fromUtf8(e.what())));
        return false;
    }

    const QString question = QStringLiteral("JSON File Sucessfully Created\rFile Name: ") + file.fileName +
                             QStringLiteral("\rPath : ") + QDir::toNativeSeparators(folder) +
                             QStringLiteral("\r\rDo you want to Open this file");
    // The file is already in place, so neither the answer nor a failed opening changes the return
    // value. openFile is called only after Yes.
    if (Msg::box(question, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes && !reportHooks().openFile(path))
        Msg::info(QStringLiteral("No program to open JSON files was found. The file was written to:\n%1")
                      .arg(QDir::toNativeSeparators(path)));
    return true;
}

}  // namespace hv
