// The e-way bill: the bill window's settings, the data checks with their box, and the JSON file
// compared byte for byte with the one the test holds.
#include "reports/EwayBill.h"
#include "reports/frmPrintBill.h"

#include <QTest>

#include "app/LoginState.h"
#include "platform/Db.h"
#include "platform/Home.h"
#include "reports/ReportTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QWidget>

namespace hv::test {
namespace {

// Voucher 125 is the invoice the tests work on. Account 901 is its AccountID and its PartyID; 902
// belongs to no voucher until a test points AccountID at it. The SQL strings further down spell
// 901 and 902 out, and some calls pass "125" as text, so a changed constant has to be changed
// there too.
constexpr qint64 kEwbtVoucher = 125;
constexpr qint64 kEwbtParty = 901;
constexpr qint64 kEwbtOther = 902;
// Derived from the bill number "GST 12/2024": the blank drops out, the slash becomes an
// underscore, and "ewb_" and "_0000.json" go around it. The held file in the source tree and the
// file written to the JSON folder share this name.
const char* const kEwbtGoldenName = "ewb_GST12_2024_0000.json";

// A file that cannot be opened gives empty bytes, just as an empty file does, so a caller that
// compares two results must first know that one of them has content.
QByteArray ewbtReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString ewbtJsonDir() { return Home::path(QStringLiteral("JSON")); }

// Plain files only, no folders. A folder that does not exist also gives an empty list, so an empty
// result says nothing about the folder itself.
QStringList ewbtJsonFiles() { return QDir(ewbtJsonDir()).entryList(QDir::Files); }

// An invoice with every e-way bill detail: company of Pune (state 27), the party Mehta & Sons of
// Nashik (state 27), three item lines.
class EwayBillTest : public ReportTest {
protected:
    // Company is emptied before the insert so that the row below is the only one. Tests then spoil
    // single columns of this complete invoice, which is why each value here has to pass the checks
    // as it stands.
    void SetUp() override {
        ReportTest::SetUp();
        QSqlDatabase d = db();
        exec(d, QStringLiteral("DELETE FROM Company"));
        // The column names do not tell the content: ExciseType is read as the pincode and SubName
        // as the state code. The quotes in the company name have to be escaped in the JSON text.
        insertRow(d, QStringLiteral("Company"),
                  {{"CompanyName", "Shree \"Balaji\" Traders"}, {"address", "12 M.G. Road"}, {"address2", "Camp"},
                   {"city", "Pune"}, {"DutyType", "27AAACB1234C1Z5"}, {"ExciseType", "411001"}, {"SubName", "27"}});
        // OT21 comes out as toGstin, OT23 is the party's state code and OT24 its pincode. The
        // state code equals the login's, so the untouched invoice counts as a sale within the
        // state.
        insertRow(d, QStringLiteral("Account"),
                  {{"AccountID", kEwbtParty}, {"AccountName", "Mehta & Sons"}, {"address", "4 Station Road"},
                   {"address2", ""}, {"city", "Nashik"}, {"OT21", "27AABCM5678D1Z2"}, {"OT23", "27"},
                   {"OT24", "422001"}});
        // Differs from the party in name, state and pincode, so a value taken from the wrong
        // account shows up at once.
        insertRow(d, QStringLiteral("Account"),
                  {{"AccountID", kEwbtOther}, {"AccountName", "Delhi Depot"}, {"address", "Karol Bagh"},
                   {"city", "Delhi"}, {"OT21", "07AAACD9999E1Z1"}, {"OT23", "07"}, {"OT24", "110005"}});
        // The amounts agree with each other: the lines' 625 + 437.5 make ValueOfGoods 1062.5, 9 %
        // of that is 95.63 rounded, and 1062.5 + 95.63 + 95.63 gives TotalAmount 1253.76.
        // IGSTAmount is null on purpose and must read back as 0.
        insertRow(d, QStringLiteral("Voucher"),
                  {{"VoucherID", kEwbtVoucher}, {"TransactionType", "Sale"}, {"PurchaseBillNo", "GST 12/2024"},
                   {"EntryDate", "2024-11-05"}, {"AccountID", kEwbtParty}, {"PartyID", kEwbtParty},
                   {"TotalAmount", 1253.76}, {"ValueOfGoods", 1062.5}, {"CGSTAmount", 95.63}, {"SGSTAmount", 95.63},
                   {"IGSTAmount", QVariant()}, {"AdditionalTaxAmount", 0}, {"Distance", "85"},
                   {"EWBTransporter", "Fast Movers"}, {"TransID", "27AAFCF1111A1Z9"}, {"TransDocNo", "LR-77"},
                   {"TransDocDate", "05-11-2024"}, {"EWBVehicle", "MH12AB1234"}, {"EWBSubType", "Supply"},
                   {"EWBDocType", "Tax Invoice"}, {"transMode", "Rail"}});
        addLine("Widget A", "8471", 2.5, 625, 9, 9, 18);
        addLine("Widget B", "8473", 3, 437.5, 9, 9, 18);
        // Quantity and taxable amount are null here, and the line still has to appear as the third
        // item.
        addLine("Cable", "8544", QVariant(), QVariant(), 6, 6, 12);
        // Set afresh for each test, because the state comparison tests change it.
        login().CurrentStateCode = QStringLiteral("27");
    }

    // A line stores the SGST, CGST and IGST rates side by side; which of them reach the file is
    // decided when it is built. Tests that look at itemNo or at a position in itemList count on
    // the lines coming out in the order they were added.
    void addLine(const QString& name, const QVariant& hsn, const QVariant& qty, const QVariant& taxable,
                 const QVariant& sgst, const QVariant& cgst, const QVariant& igst) {
        insertRow(db(), QStringLiteral("Inventory"),
                  {{"VoucherID", kEwbtVoucher}, {"ItemName", name}, {"HSNCode", hsn}, {"Qty", qty},
                   {"TaxableAmt", taxable}, {"SGSTPercentage", sgst}, {"CGSTPercentage", cgst},
                   {"IGSTPercentage", igst}});
    }

    void run(const QString& sql, const QVariantList& params = {}) { exec(db(), sql, params); }

    // Goes straight to the builder, without the checks, the message box or the disk. The state
    // code is read from the login at each call, so a test can change it between two builds.
    QString build() {
        return QString::fromUtf8(BuildEwayBillFile(db(), kEwbtVoucher, login().CurrentStateCode).content);
    }
    // Text that does not parse ends as an empty object here, not as an error: each step of the
    // chain falls back to an empty value. A test that relies on the result should therefore first
    // assert something that must be there, such as the number of items.
    QJsonObject buildBill() {
        const QJsonDocument doc = QJsonDocument::fromJson(build().toUtf8());
        return doc.object().value(QStringLiteral("billLists")).toArray().at(0).toObject();
    }
};

TEST_F(EwayBillTest, FileMatchesTheHeldFileByteForByte) {
    // The answer has to be set before the call, since a successful write ends in a Yes/No
    // question.
    msg->answer(MsgResult::No);
    ASSERT_TRUE(WriteEwayBillFile(QStringLiteral("125")));

    const QString path = ewbtJsonDir() + QLatin1Char('/') + QLatin1String(kEwbtGoldenName);
    const QByteArray expected =
        ewbtReadFile(sourcePath(QStringLiteral("tests/reports/data/") + QLatin1String(kEwbtGoldenName)));
    // Without this, a held file that is not found and an output that was not written would both
    // read as empty bytes and compare equal.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ewbtReadFile(path), expected);

    ASSERT_EQ(msg->records().size(), 1u);
    const MsgRecord& q = msg->records().front();
    // Lines in the box are parted by a carriage return alone, and the folder is shown with the
    // platform's own separators.
    EXPECT_EQ(q.text, QStringLiteral("JSON File Sucessfully Created\rFile Name: ewb_GST12_2024_0000.json\rPath : ") +
                          QDir::toNativeSeparators(ewbtJsonDir()) + QStringLiteral("\r\rDo you want to Open this file"));
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(q.title, QStringLiteral("Halvane"));
    EXPECT_TRUE(opened.isEmpty());  // No: nothing opened
}

TEST_F(EwayBillTest, EnterOnTheBillWindowsLabelWritesTheFileOfTheBillShown) {
    frmPrintBill* w = OpenPrintBill(QString::number(kEwbtVoucher));
    ASSERT_TRUE(w);
    // Whether the label is visible depends on the YN1 setting; showing it by hand keeps this test
    // independent of the settings.
    w->lblJSON->show();
    // Drops whatever was recorded while the window opened, so that the last record checked below
    // belongs to the key press.
    msg->clear();
    msg->answer(MsgResult::No);
    QTest::keyClick(w->lblJSON, Qt::Key_Return);
    const QString path = ewbtJsonDir() + QLatin1Char('/') + QLatin1String(kEwbtGoldenName);
    // On failure the recorded box texts are printed, because a refused write gives its reason only
    // there.
    EXPECT_TRUE(QFileInfo::exists(path)) << msg->texts().join('|').toStdString();
    ASSERT_FALSE(msg->records().empty());
    EXPECT_TRUE(msg->records().back().text.startsWith("JSON File Sucessfully Created"));
    delete w;
}

TEST_F(EwayBillTest, YesOpensTheFileAndASecondClickOverwritesIt) {
    msg->answer(MsgResult::Yes);
    ASSERT_TRUE(WriteEwayBillFile(kEwbtVoucher));
    const QString path = ewbtJsonDir() + QLatin1Char('/') + QLatin1String(kEwbtGoldenName);
    // Comparing the whole list shows that the file was opened exactly once, under the path with
    // forward slashes and not the native form used in the box.
    EXPECT_EQ(opened, QStringList{path});

    // The bill number stays the same, so the second write arrives at the same file name and has to
    // replace the content. The changed total is what tells the two versions apart.
    run(QStringLiteral("UPDATE Voucher SET TotalAmount = 1300"));
    msg->answer(MsgResult::No);
    ASSERT_TRUE(WriteEwayBillFile(kEwbtVoucher));
    EXPECT_EQ(ewbtJsonFiles(), QStringList{QLatin1String(kEwbtGoldenName)});
    // The comma belongs to the check: it pins the number as 1300, without decimals behind it.
    EXPECT_TRUE(ewbtReadFile(path).contains("\"totInvValue\":1300,"));
}

TEST_F(EwayBillTest, OpeningWithoutAProgramSaysWhereTheFileIs) {
    // Makes the attempt to open the file fail. The write still returns true, because the file
    // itself is already there; the notice follows the question box, hence the look at the last
    // text.
    openSucceeds = false;
    msg->answer(MsgResult::Yes);
    ASSERT_TRUE(WriteEwayBillFile(kEwbtVoucher));
    EXPECT_TRUE(msg->lastText().startsWith(QStringLiteral("No program to open JSON files was found.")));
}

// Each failed check adds its line; the box lists them under the invoice number.
struct EwbtCheckCase {
    const char* name;
    // An empty string leaves the invoice as it is.
    const char* sql;  // applied to the complete invoice
    // The expected lines in the order of the checks; an empty list means that the checks pass and
    // no box appears.
    QStringList messages;
};

// Some rows mark where a check ends. Only null and zero count as a missing total, so -5 passes. A
// PartyID without an account passes too, since there is no row to look at; building the file stops
// on it later. An HSN code of '0401' is accepted although it starts with zero, while '84.71' is
// not a whole number.
const EwbtCheckCase kEwbtCheckCases[] = {
    {"complete", "", {}},
    {"sub type null", "UPDATE Voucher SET EWBSubType = NULL", {"Sub Type is Blank"}},
    {"document type empty", "UPDATE Voucher SET EWBDocType = ''",
     {"Document Type is not entered e.g Invoice,Bill of Supply etc."}},
    {"transport mode null", "UPDATE Voucher SET transMode = NULL",
     {"Mode of Transport is not entered e.g Road,Rail etc."}},
    {"distance null", "UPDATE Voucher SET Distance = NULL", {"Party Distance is not entered e.g 50 KM,85 KM"}},
    {"distance empty", "UPDATE Voucher SET Distance = ''", {"Party Distance is not entered e.g 50 KM,85 KM"}},
    // not empty, so the first check passes; not a number, so the file would be invalid
    {"distance one blank", "UPDATE Voucher SET Distance = ' '",
     {"Party Distance is to be entered in KM as a whole number e.g 50,85"}},
    {"distance with its unit", "UPDATE Voucher SET Distance = '50 KM'",
     {"Party Distance is to be entered in KM as a whole number e.g 50,85"}},
    {"distance with blanks around", "UPDATE Voucher SET Distance = ' 85 '", {}},
    {"total zero", "UPDATE Voucher SET TotalAmount = 0", {"Total Invoice Value is not entered"}},
    {"total null", "UPDATE Voucher SET TotalAmount = NULL", {"Total Invoice Value is not entered"}},
    {"total negative", "UPDATE Voucher SET TotalAmount = -5", {}},
    {"taxable value null", "UPDATE Voucher SET ValueOfGoods = NULL", {"Taxable Value is not entered in this Invoice"}},
    {"party pincode empty", "UPDATE Account SET OT24 = '' WHERE AccountID = 901",
     {"Party's Pincode is not entered in account master"}},
    {"party state code null", "UPDATE Account SET OT23 = NULL WHERE AccountID = 901",
     {"Party's StateCode is not entered in account master"}},
    {"checks read the party, not the account", "UPDATE Account SET OT24 = NULL, OT23 = NULL WHERE AccountID = 902",
     {}},
    {"party names no account", "UPDATE Voucher SET PartyID = 999", {}},
    {"hsn null", "UPDATE Inventory SET HSNCode = NULL WHERE ItemName = 'Widget B'",
     {"HSN Code is Blank for Widget B"}},
    {"hsn not a number", "UPDATE Inventory SET HSNCode = '84.71' WHERE ItemName = 'Widget A'",
     {"HSN Code is not a number for Widget A"}},
    {"hsn with a leading zero", "UPDATE Inventory SET HSNCode = '0401' WHERE ItemName = 'Widget A'", {}},
    {"company pincode empty", "UPDATE Company SET ExciseType = ''",
     {"Kindly input Company's Pincode in Masters >> Company Info."}},
    {"company pincode with a blank inside", "UPDATE Company SET ExciseType = '411 001'",
     {"Kindly correct Company's Pincode (digits only) in Masters >> Company Info."}},
    {"several, in the order of the checks",
     "UPDATE Voucher SET ValueOfGoods = 0, EWBSubType = '', transMode = ''",
     {"Sub Type is Blank", "Mode of Transport is not entered e.g Road,Rail etc.",
      "Taxable Value is not entered in this Invoice"}},
};

TEST_F(EwayBillTest, ChecksTable) {
    for (const EwbtCheckCase& c : kEwbtCheckCases) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own transaction and is rolled back at the end, so the next one
        // starts from the complete invoice again.
        db().transaction();
        if (*c.sql)
            run(QString::fromUtf8(c.sql));
        msg->clear();
        const bool passed = GetEwayValidation(kEwbtVoucher);
        EXPECT_EQ(passed, c.messages.isEmpty());
        if (c.messages.isEmpty()) {
            EXPECT_TRUE(msg->records().empty());
        } else {
            // However many checks fail, they share one box.
            ASSERT_EQ(msg->records().size(), 1u);
            const MsgRecord& box = msg->records().front();
            // For the last case this gives "Invoice No : GST 12/2024", an empty line, and then the
            // three messages, one to a line with no break after the last.
            EXPECT_EQ(box.text, QStringLiteral("Invoice No : GST 12/2024\r\r") + c.messages.join(QLatin1Char('\r')));
            EXPECT_EQ(box.title, QStringLiteral("E-Way Bill Data Validation"));
            EXPECT_EQ(box.icon, MsgIcon::Information);
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
        }
        db().rollback();
    }
}

TEST_F(EwayBillTest, FailedChecksWriteNoFile) {
    run(QStringLiteral("UPDATE Voucher SET EWBSubType = NULL, Distance = NULL"));
    // Two of the three item lines fail, and each gets its own message with its item name, after
    // the messages about the voucher.
    run(QStringLiteral("UPDATE Inventory SET HSNCode = '' WHERE ItemName <> 'Widget A'"));
    EXPECT_FALSE(WriteEwayBillFile(kEwbtVoucher));

    ASSERT_EQ(msg->records().size(), 1u);  // the box of the checks alone
    EXPECT_EQ(msg->lastText(), QStringLiteral("Invoice No : GST 12/2024\r\rSub Type is Blank\r"
                                              "Party Distance is not entered e.g 50 KM,85 KM\r"
                                              "HSN Code is Blank for Widget B\rHSN Code is Blank for Cable"));
    // The JSON folder is there even though the write was refused; only the file is missing.
    EXPECT_TRUE(QDir(ewbtJsonDir()).exists());
    EXPECT_TRUE(ewbtJsonFiles().isEmpty());
}

TEST_F(EwayBillTest, AFileThatWouldNotBeValidJsonIsNeverWritten) {
    // an earlier good file of the invoice stays as it was
    msg->answer(MsgResult::No);
    ASSERT_TRUE(WriteEwayBillFile(kEwbtVoucher));
    const QString path = ewbtJsonDir() + QLatin1Char('/') + QLatin1String(kEwbtGoldenName);
    const QByteArray before = ewbtReadFile(path);

    run(QStringLiteral("UPDATE Voucher SET Distance = '50 KM'"));
    msg->clear();
    EXPECT_FALSE(WriteEwayBillFile(kEwbtVoucher));
    // Equal bytes show that the refused write did not empty or shorten the earlier file.
    EXPECT_EQ(ewbtReadFile(path), before);
    // and the builder alone refuses it too
    try {
        // Called directly, so the checks cannot step in first. The builder has to throw by itself;
        // if it returns, the next line reports the failure.
        BuildEwayBillFile(db(), kEwbtVoucher, QStringLiteral("27"));
        ADD_FAILURE() << "a distance with its unit was written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 13);
    }
}

// Errors end the click in the plain error box and leave no file.
struct EwbtErrorCase {
    const char* name;
    const char* sql;
    // The whole text of the box: "Error", the number, a carriage return, a blank, then the
    // message.
    QString text;
};

TEST_F(EwayBillTest, ErrorsShowTheErrorBoxAndWriteNoFile) {
    // These faults get past the data checks and come up while the file is built. A missing
    // voucher, party account or company row all end in 3021, whereas a null PartyID has its own
    // number, 3075, because there is no account to search for.
    const EwbtErrorCase cases[] = {
        {"no such voucher", "DELETE FROM Voucher", QStringLiteral("Error 3021\r No current record.")},
        {"party not entered", "UPDATE Voucher SET PartyID = NULL",
         QStringLiteral("Error 3075\r The party of this invoice is not entered.")},
        {"party names no account", "UPDATE Voucher SET PartyID = 999", QStringLiteral("Error 3021\r No current record.")},
        {"no company row", "DELETE FROM Company", QStringLiteral("Error 3021\r No current record.")},
        {"invoice number null", "UPDATE Voucher SET PurchaseBillNo = NULL", QStringLiteral("Error 94\r Invalid use of Null")},
        {"invoice date null", "UPDATE Voucher SET EntryDate = NULL",
         QStringLiteral("Error 13\r The invoice date is not a date: ")},
    };
    for (const EwbtErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        db().transaction();
        run(QString::fromUtf8(c.sql));
        msg->clear();
        EXPECT_FALSE(WriteEwayBillFile(kEwbtVoucher));
        // A single record means that neither the box of the checks nor the question about opening
        // the file was shown besides the error.
        ASSERT_EQ(msg->records().size(), 1u);
        const MsgRecord& box = msg->records().front();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, MsgIcon::None);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.title, QStringLiteral("Halvane"));
        EXPECT_TRUE(ewbtJsonFiles().isEmpty());
        // Brings back the deleted or changed rows; without it, the cases after "no such voucher"
        // would all fail for want of a voucher.
        db().rollback();
    }
}

TEST_F(EwayBillTest, TheVoucherIdIsTheLeadingNumberOfTheWindowsText) {
    // A trap for rounding down: if "12.5" were cut to 12, this row would be found and the result
    // would no longer be the 3021 box that the test expects.
    run(QStringLiteral("INSERT INTO Voucher (VoucherID, PurchaseBillNo) VALUES (12, 'Other')"));
    // The text is read as a number up to the first character that does not fit: "125abc" gives
    // 125, and "12.5e1" is 12.5 times ten, so 125 as well. A fraction such as 125.5 matches no
    // voucher, and neither does 1e300, which is far beyond any integer id but must still end in
    // the ordinary 3021 box.
    const struct {
        const char* text;
        bool written;
    } cases[] = {{"125", true}, {" 125 ", true}, {"125abc", true}, {"", false}, {"125.5", false}, {"12.5", false}, {"12.5e1", true},
                 {"1e300", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case that succeeds writes the same file name, so the folder is cleared first;
        // otherwise a file from an earlier case would pass for a new one. The write has to create
        // the folder again.
        QDir(ewbtJsonDir()).removeRecursively();
        msg->clear();
        msg->answer(MsgResult::No);
        EXPECT_EQ(WriteEwayBillFile(QString::fromUtf8(c.text)), c.written);
        EXPECT_EQ(ewbtJsonFiles(), c.written ? QStringList{QLatin1String(kEwbtGoldenName)} : QStringList{});
        if (!c.written) {
            EXPECT_EQ(msg->lastText(), QStringLiteral("Error 3021\r No current record."));
        }
    }
}

// With no voucher row there is nothing to find fault with, so the checks pass silently. Reporting
// the missing voucher is left to the building of the file, which ends in error 3021.
TEST_F(EwayBillTest, AVoucherIdThatNamesNoVoucherPassesTheChecks) {
    EXPECT_TRUE(GetEwayValidation(0));
    EXPECT_TRUE(GetEwayValidation(4711));
    EXPECT_TRUE(msg->records().empty());
}

// Same state: the SGST and CGST rates; otherwise the IGST rate. Codes are compared as numbers.
TEST_F(EwayBillTest, SameStateTestComparesStateCodesAsNumbers) {
    // "07" and "7" are both 7 and count as the same state. An empty, null or non-numeric code
    // never makes a match, not even when both sides are empty, so those cases take the IGST rate.
    struct Case {
        QVariant partyCode;
        const char* companyCode;
        bool same;
    } cases[] = {
        {"27", "27", true},  {"07", "7", true},   {"7", "07", true},   {"27", "07", false},
        {"", "", false},     {QVariant(), "", false}, {"X", "", false}, {"27", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.partyCode.toString() + QLatin1Char('|') + QLatin1String(c.companyCode)));
        run(QStringLiteral("UPDATE Account SET OT23 = ? WHERE AccountID = 901"), {c.partyCode});
        login().CurrentStateCode = QString::fromUtf8(c.companyCode);
        const QJsonObject bill = buildBill();
        const QJsonArray items = bill.value(QStringLiteral("itemList")).toArray();
        // Needed before the loop: with an empty item list, the checks inside it would never run
        // and the case would pass.
        ASSERT_EQ(items.size(), 3);
        for (const QJsonValue& v : items) {
            const QJsonObject item = v.toObject();
            const double igst = item.value(QStringLiteral("igstRate")).toDouble();
            // Only above zero or not is tested, since the rates differ from line to line: 9 and 18
            // for the widgets, 6 and 12 for the cable.
            EXPECT_EQ(item.value(QStringLiteral("sgstRate")).toDouble() > 0, c.same);
            EXPECT_EQ(item.value(QStringLiteral("cgstRate")).toDouble() > 0, c.same);
            EXPECT_EQ(igst > 0, !c.same);
        }
        // the tax amounts come from the invoice whatever the test gives
        EXPECT_EQ(bill.value(QStringLiteral("cgstValue")).toDouble(), 95.63);
        EXPECT_EQ(bill.value(QStringLiteral("igstValue")).toDouble(), 0.0);
    }
    run(QStringLiteral("UPDATE Account SET OT23 = '07' WHERE AccountID = 901"));
    login().CurrentStateCode = QStringLiteral("27");
    // The start of item 2 at the end of the text ties these rates to item 1. State 07 against 27
    // leaves SGST and CGST at 0 and writes the line's IGST rate of 18.
    EXPECT_TRUE(build().contains(QStringLiteral(
        "\"sgstRate\":0,\"cgstRate\":0,\"igstRate\":18,\"cessRate\":0,\"cessNonAdvol\":0},{\"itemNo\":2")));
    EXPECT_TRUE(build().contains(QStringLiteral("\"toStateCode\":7,\"actualtoStateCode\":7,")));
}

TEST_F(EwayBillTest, ThePartyOfTheFileIsTheCheckedParty) {
    // AccountID now names the Delhi account while PartyID stays at 901. The file must follow
    // PartyID, the same column the checks go by.
    run(QStringLiteral("UPDATE Voucher SET AccountID = ?"), {kEwbtOther});
    const QJsonObject bill = buildBill();
    EXPECT_EQ(bill.value(QStringLiteral("toTrdName")).toString(), QStringLiteral("Mehta & Sons"));
    EXPECT_EQ(bill.value(QStringLiteral("toGstin")).toString(), QStringLiteral("27AABCM5678D1Z2"));
}

TEST_F(EwayBillTest, ItemListShapes) {
    // one line: one object, no comma after it
    run(QStringLiteral("DELETE FROM Inventory WHERE ItemName <> 'Widget B'"));
    // The main HSN code is that of the first line, so it becomes 8473 once Widget A is gone. The
    // text is compared up to the closing line break, which is a carriage return and a line feed.
    EXPECT_TRUE(build().endsWith(QStringLiteral(
        "\"totInvValue\":1253.76,\"mainHsnCode\":8473,\"itemList\":[{\"itemNo\":1,\"productName\":\"Widget B\","
        "\"productDesc\":\"Widget B\",\"hsnCode\":8473,\"quantity\":3,\"qtyUnit\":\"PCS\",\"taxableAmount\":437.5,"
        "\"sgstRate\":9,\"cgstRate\":9,\"igstRate\":0,\"cessRate\":0,\"cessNonAdvol\":0}]}]}\r\n")));
    // no lines: no main HSN code and an empty array
    run(QStringLiteral("DELETE FROM Inventory"));
    // The mainHsnCode key is left out altogether, not written as 0 or null.
    EXPECT_TRUE(build().endsWith(QStringLiteral("\"vehicleType\":\"R\",\"totInvValue\":1253.76,\"itemList\":[]}]}\r\n")));
}

TEST_F(EwayBillTest, ValuesAsTheFormatWantsThem) {
    // JSON allows no leading zero in a number, so this code has to come out as 401.
    run(QStringLiteral("UPDATE Inventory SET HSNCode = '0401' WHERE ItemName = 'Widget A'"));
    run(QStringLiteral("UPDATE Inventory SET ItemName = ? WHERE ItemName = 'Cable'"),
        {QStringLiteral("Cable 2\" \\ long\tred\nx\x01")});
    run(QStringLiteral("UPDATE Company SET SubName = '07', ExciseType = ' 411001'"));
    // The distance ' 0085' loses its blank and zeros and becomes 85, the date turns from
    // year-month-day into day/month/year, and the null tax amount is written as 0.
    run(QStringLiteral("UPDATE Voucher SET Distance = ' 0085', EntryDate = '2025-01-31', CGSTAmount = NULL"));
    const QString text = build();
    EXPECT_TRUE(text.contains(QStringLiteral("\"docDate\":\"31/01/2025\",")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"fromPincode\":411001,\"fromStateCode\":7,\"actualfromStateCode\":7,")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"cgstValue\":0,")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"transMode\":1,\"transDistance\":85,")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"mainHsnCode\":401,")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"productName\":\"Cable 2\\\" \\\\ long\\tred\\nx\\u0001\",")));
    // The text checks above pin the spelling; parsing shows that the whole is valid JSON and that
    // the odd item name comes back unchanged.
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError);
    const QJsonArray items =
        doc.object().value(QStringLiteral("billLists")).toArray().at(0).toObject().value(QStringLiteral("itemList")).toArray();
    EXPECT_EQ(items.at(2).toObject().value(QStringLiteral("productDesc")).toString(),
              QStringLiteral("Cable 2\" \\ long\tred\nx\x01"));
    // UTF-8 without a byte-order mark
    run(QStringLiteral("UPDATE Account SET city = ? WHERE AccountID = 901"), {QStringLiteral("N\u00e2shik")});
    // The raw bytes are needed here, because build() decodes them to text and the encoding would
    // no longer be visible.
    const QByteArray bytes = BuildEwayBillFile(db(), kEwbtVoucher, QStringLiteral("27")).content;
    EXPECT_TRUE(bytes.startsWith("{\"version\":"));
    EXPECT_TRUE(bytes.contains("\"toPlace\":\"N\xc3\xa2shik\","));
}

TEST_F(EwayBillTest, FileNames) {
    // Blanks are removed from both the file name and docNo. Slash and backslash become underscores
    // in the file name only; docNo keeps them, with the backslash doubled as JSON demands. So "X\Y
    // 7" gives ewb_X_Y7_0000.json and a docNo whose value is X\Y7.
    const struct {
        const char* billNo;
        const char* file;
        const char* docNo;
    } cases[] = {
        {"GST 12/2024", "ewb_GST12_2024_0000.json", "GST12/2024"},
        {"A 1/5", "ewb_A1_5_0000.json", "A1/5"},
        {"X\\Y 7", "ewb_X_Y7_0000.json", "X\\\\Y7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.billNo);
        run(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = ?"), {QString::fromUtf8(c.billNo)});
        const EwayBillFile f = BuildEwayBillFile(db(), kEwbtVoucher, QStringLiteral("27"));
        EXPECT_EQ(f.fileName, QString::fromUtf8(c.file));
        EXPECT_TRUE(f.content.contains("\"docNo\":\"" + QByteArray(c.docNo) + "\","));
        msg->answer(MsgResult::No);
        // Repeats the case through the full write, to show that the name the builder returns is
        // the one used on disk.
        ASSERT_TRUE(WriteEwayBillFile(kEwbtVoucher));
        EXPECT_TRUE(QFile::exists(ewbtJsonDir() + QLatin1Char('/') + QString::fromUtf8(c.file)));
    }
}

// The bill window's settings: the label and the copy boxes, which are only ticked.
TEST_F(EwayBillTest, StatusTable) {
    // YN1 decides on the label alone: it shows for "Y" and hides for "N" or null. ON13 picks the
    // copies: 1 the original, 2 original and transporter, 3 all three, 4 original and duplicate, 5
    // transporter and duplicate. For 0, 9, 2.5 or null no box is ticked and the result is "Y" for
    // a single copy.
    struct Case {
        QVariant yn1;
        QVariant on13;
        bool label, original, transporter, duplicate;
        const char* single;
    } cases[] = {
        {"Y", 0, true, true, false, false, "Y"},
        {"Y", 1, true, true, false, false, "N"},
        {"N", 2, false, true, true, false, "N"},
        {QVariant(), 3, false, true, true, true, "N"},
        {"Y", 4, true, true, false, true, "N"},
        // the original box stays ticked from the window's opening
        {"Y", 5, true, true, true, true, "N"},
        {"Y", 9, true, true, false, false, "Y"},
        {"Y", 2.5, true, true, false, false, "Y"},
        {"Y", QVariant(), true, true, false, false, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.yn1.toString() + QLatin1Char('|') + c.on13.toString()));
        run(QStringLiteral("UPDATE Options SET YN1 = ?, ON13 = ?"), {c.yn1, c.on13});
        // The options are held in memory, so the update above has no effect until they are read
        // again.
        refreshCompanyOptions();
        // A bare widget takes the place of the bill window. The function is given nothing but this
        // window, so the object names of the children have to be spelled exactly as below.
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Create E-Way Bill JSON File"), &window);
        label->setObjectName(QStringLiteral("lblJSON"));
        auto* original = new QCheckBox(QStringLiteral("&Original Copy"), &window);
        original->setObjectName(QStringLiteral("chkOriginalCopy"));
        // Ticked beforehand, as when the window opens. Boxes are never unticked, which is why the
        // original is still expected to be ticked for ON13 = 5.
        original->setChecked(true);
        auto* transporter = new QCheckBox(QStringLiteral("&Transporter Copy"), &window);
        transporter->setObjectName(QStringLiteral("chkTransporterCopy"));
        auto* duplicate = new QCheckBox(QStringLiteral("&Duplicate Copy"), &window);
        duplicate->setObjectName(QStringLiteral("chkDuplicatecopy"));

        EXPECT_EQ(GetEwayBillStatus(&window), QString::fromUtf8(c.single));
        // The window is never shown, so isVisible() would be false in every case; isVisibleTo()
        // tells whether the label itself was hidden.
        EXPECT_EQ(label->isVisibleTo(&window), c.label);
        EXPECT_EQ(original->isChecked(), c.original);
        EXPECT_EQ(transporter->isChecked(), c.transporter);
        EXPECT_EQ(duplicate->isChecked(), c.duplicate);
    }
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(EwayBillTest, StatusWithoutSettingsSetsNothing) {
    run(QStringLiteral("DELETE FROM Options"));
    const EwayBillStatus s = ReadEwayBillStatus(readCompanyOptions(db()));
    // The optional has three states: show, hide, and leave the label as it is. Without a settings
    // row it must be the last, not "hide".
    EXPECT_FALSE(s.showJsonLabel.has_value());
    EXPECT_TRUE(s.singleCopyPrint.isEmpty());
    EXPECT_FALSE(s.tickOriginal || s.tickTransporter || s.tickDuplicate);
    // a settings table that could not be read when the company opened leaves the record empty
    run(QStringLiteral("DROP TABLE Options"));
    // The table is dropped first, so this load finds nothing to read. It must leave an empty
    // record with stored false, and no values from an earlier load.
    loadOpenedCompanyOptions();
    EXPECT_FALSE(companyOptions().stored);
    EXPECT_TRUE(ReadEwayBillStatus(companyOptions()).singleCopyPrint.isEmpty());
}

}  // namespace
}  // namespace hv::test
