// Filling a template's placeholders, as every sender does it, and the lists the editor offers.
#include "app/Placeholders.h"

#include <gtest/gtest.h>

using namespace hv;

namespace {

// One row of the table: the template, the values given by the sender and the text that must come
// out.
struct FillCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    QString text;
    QMap<QString, QString> values;
    QString expected;
};

// Current Time has no entry, which UnknownStays relies on, and the cheque and bank entries are
// present but empty, which EmptyValues relies on.
const QMap<QString, QString> kReceiptValues = {
    {"Date", "05-06-2024"},           {"Payment Mode", "Cash"},       {"Receipt No.", "12"},
    {"Party Name", "Ravi's Stores"},  {"Total Amount", "1500.5"},     {"Discount Amount", "0"},
    {"Receipt Amount", "1500.5"},     {"Remarks", "part, paid"},      {"Cheque No.", ""},
    {"Cheque Date", ""},              {"Bank Name", ""},              {"Current Ledger Balance", "100.00 Dr."},
    {"Full Ledger Balance", "100.00 Dr."}, {"My Ledger Balance", "100.00 Dr."},
    {"Name of Company", "Test Finance"}, {"Current Date", "13-12-2026"}};

// Together the rows demand a single pass over the template. With A = "{B}" and B = "x", "{A} {B}"
// must give "{B} x"; replacing one name after the other would first make "{B} {B}" and then "x x".
std::vector<FillCase> fillCases() {
    // Whether a name is filled depends on its being among the values, not on its value: an empty
    // value removes the placeholder, a missing name leaves it standing, and even the empty name in
    // "{}" is filled when it is given.
    return {
        {"NoPlaceholder", "Thank you", kReceiptValues, "Thank you"},
        {"OnePlaceholder", "Dear {Party Name}", kReceiptValues, "Dear Ravi's Stores"},
        {"Repeated", "{Receipt No.}/{Receipt No.} {Receipt No.}", kReceiptValues, "12/12 12"},
        {"EveryReceiptPlaceholder",
         "{Date}|{Payment Mode}|{Receipt No.}|{Party Name}|{Total Amount}|{Discount Amount}|{Receipt Amount}|"
         "{Remarks}|{Cheque No.}|{Cheque Date}|{Bank Name}|{Current Ledger Balance}|{Full Ledger Balance}|"
         "{My Ledger Balance}|{Name of Company}|{Current Date}",
         kReceiptValues,
         "05-06-2024|Cash|12|Ravi's Stores|1500.5|0|1500.5|part, paid||||100.00 Dr.|100.00 Dr.|100.00 Dr.|"
         "Test Finance|13-12-2026"},
        // A placeholder the sender does not fill stays, braces included.
        {"UnknownStays", "At {Current Time} for {Party Name}", kReceiptValues, "At {Current Time} for Ravi's Stores"},
        // Names compare exactly: other capitals, blanks or points are not the placeholder.
        {"OtherCapitalsStay", "{party name} {Party  Name} {Receipt No} {Party Name }", kReceiptValues,
         "{party name} {Party  Name} {Receipt No} {Party Name }"},
        {"EmptyValues", "[{Cheque No.}][{Bank Name}]", kReceiptValues, "[][]"},
        {"EmptyText", "", kReceiptValues, ""},
        {"NoValues", "Dear {Party Name}", {}, "Dear {Party Name}"},
        // A value holding a placeholder goes in as it is.
        {"ValueNotFilledAgain", "{A} {B}", {{"A", "{B}"}, {"B", "x"}}, "{B} x"},
        {"BracesAroundPlaceholder", "{{Date}}", kReceiptValues, "{05-06-2024}"},
        {"UnclosedBrace", "Due {Date} {Party Name", kReceiptValues, "Due 05-06-2024 {Party Name"},
        {"LoneClosingBrace", "} {Date}", kReceiptValues, "} 05-06-2024"},
        {"AdjacentPlaceholders", "{Date}{Date}", kReceiptValues, "05-06-202405-06-2024"},
        {"EmptyName", "{}", {{"", "x"}}, "x"},
        {"SpecialCharactersInName", "{Interest @} {Balance as on Date}",
         {{"Interest @", "2.5"}, {"Balance as on Date", "1250.00"}}, "2.5 1250.00"},
        {"LineFeedsKept", "Dear {Party Name},\nPaid {Receipt Amount}", kReceiptValues,
         "Dear Ravi's Stores,\nPaid 1500.5"},
        {"NonAsciiValue", "{Party Name}", {{"Party Name", QString::fromUtf8("श्री गणेश")}},
         QString::fromUtf8("श्री गणेश")},
    };
}

// Holds no state; it only ties the table's rows to the test body.
class FillPlaceholdersTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillPlaceholdersTest, Fills) {
    const FillCase& c = GetParam();
    EXPECT_EQ(fillPlaceholders(c.text, c.values), c.expected);
}

// The lambda names each test after its row, as in Table/FillPlaceholdersTest.Fills/Repeated;
// without it the rows would be known by number only.
INSTANTIATE_TEST_SUITE_P(Table, FillPlaceholdersTest, ::testing::ValuesIn(fillCases()),
                         [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

// Every name of every list, put into a template as the editor writes it, is filled.
TEST(PlaceholderListsTest, EveryListedNameIsFilledWhenGiven) {
    // Each list is tried with a template and values of its own, so a name missing in one cannot be
    // covered by another.
    for (PlaceholderList list : {PlaceholderList::Account, PlaceholderList::Receipt, PlaceholderList::Case,
                                 PlaceholderList::Outstanding, PlaceholderList::Dues}) {
        QString text;
        QString expected;
        QMap<QString, QString> values;
        int i = 0;
        for (const QString& name : placeholderNames(list)) {
            text += placeholder(name) + QLatin1Char(';');
            // Numbered values show which name was filled where: the first two names must give
            // "v0;v1;". A name listed twice fails too, because the later value overwrites the
            // earlier one while the expected text keeps both.
            values[name] = QStringLiteral("v%1").arg(i);
            expected += QStringLiteral("v%1;").arg(i);
            ++i;
        }
        EXPECT_EQ(fillPlaceholders(text, values), expected);
    }
}

// Pins the size, both ends and some inner places of each list, so adding, removing or moving such
// a name means changing this table as well.
TEST(PlaceholderListsTest, CountsFirstAndLastNames) {
    struct ListCase {
        PlaceholderList list;
        int count;
        const char* first;
        const char* last;
    };
    const ListCase cases[] = {
        {PlaceholderList::Account, 47, "Account Name", "Current Time"},
        {PlaceholderList::Receipt, 19, "Date", "Current Time"},
        {PlaceholderList::Case, 29, "Case Date", "Current Time"},
        {PlaceholderList::Outstanding, 20, "Date", "Current Time"},
        {PlaceholderList::Dues, 14, "Case Date", "Current Time"},
    };
    for (const ListCase& c : cases) {
        QStringList names = placeholderNames(c.list);
        EXPECT_EQ(names.size(), c.count) << c.first;
        // value() gives an empty text for a place outside the list, so an empty list fails the
        // comparison here and below instead of breaking off the run.
        EXPECT_EQ(names.value(0), c.first);
        EXPECT_EQ(names.value(names.size() - 1), c.last);
        // removeDuplicates changes the list it is called on and returns how many entries it took
        // out, hence the temporary copy and the expected 0.
        EXPECT_EQ(QStringList(names).removeDuplicates(), 0) << c.first;
    }
    // Places count from 0, so this is the 33rd of 47 names. It would notice a name added before it
    // and another removed after it, which leaves the count and both ends unchanged.
    EXPECT_EQ(placeholderNames(PlaceholderList::Account).value(32), "Quenby App Download Link");
    EXPECT_EQ(placeholderNames(PlaceholderList::Case).value(23), "Interest @");
    EXPECT_EQ(placeholderNames(PlaceholderList::Outstanding).value(15), "GST No.");
}

}  // namespace
