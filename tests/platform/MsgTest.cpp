// Message boxes: error boxes carry the error icon, every other box the icon it asks for.
#include "platform/Db.h"
#include "platform/Msg.h"
#include "support/ScriptedMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace hv;
using hv::test::ScriptedMsg;

namespace {

TEST(MsgTest, ErrorBoxesShowTheErrorIcon) {
    // The box is kept as a function so that it is shown inside the loop, once a ScriptedMsg is
    // there to record it.
    struct Case {
        const char* what;
        std::function<void()> show;
        const char* text;
    };
    const std::runtime_error plain("disk full");
    // The box takes its number from the last argument and its text from the first, giving "Error
    // 1" and the message; the SQL statement is not shown.
    const DbError dbError(QStringLiteral("no such table: Options"), QStringLiteral("SELECT 1"), 1);
    // A plain exception has no number and is shown as error 0. The error boxes separate number and
    // text with a carriage return and a space, the report variant with a line feed, and the
    // comparison is exact.
    const Case cases[] = {
        {"number", [] { Msg::error(11, QStringLiteral("Division by zero")); }, "Error 11\r Division by zero"},
        {"exception", [&] { Msg::error(plain); }, "Error 0\r disk full"},
        {"database", [&] { Msg::error(dbError); }, "Error 1\r no such table: Options"},
        {"report variant", [] { Msg::infoNo(53, QStringLiteral("File not found")); }, "Info No.: 53\nFile not found"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, made before the box is shown, so the count of one below
        // covers this box alone.
        ScriptedMsg msg;
        c.show();
        // An ASSERT, because back() on an empty list of records would be undefined behaviour.
        ASSERT_EQ(msg.records().size(), 1u) << c.what;
        EXPECT_EQ(msg.lastText(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(msg.records().back().icon, MsgIcon::Critical) << c.what;
        EXPECT_EQ(msg.records().back().title, QString("")) << c.what;
    }
}

TEST(MsgTest, OtherBoxesKeepTheirIcon) {
    struct Case {
        std::function<void()> show;
        MsgIcon icon;
    };
    // Only the icon is compared. The plain box asks for none and must record None, not fall back
    // to the information icon.
    const Case cases[] = {
        {[] { Msg::info(QStringLiteral("Saved")); }, MsgIcon::Information},
        {[] { Msg::exclamation(QStringLiteral("Careful")); }, MsgIcon::Exclamation},
        {[] { Msg::critical(QStringLiteral("Stop")); }, MsgIcon::Critical},
        {[] { Msg::box(QStringLiteral("Plain")); }, MsgIcon::None},
        {[] { Msg::yesNo(QStringLiteral("Sure?")); }, MsgIcon::Question},
    };
    for (const Case& c : cases) {
        ScriptedMsg msg;
        c.show();
        ASSERT_EQ(msg.records().size(), 1u);
        EXPECT_EQ(msg.records().back().icon, c.icon) << msg.lastText().toStdString();
    }
}

}  // namespace

namespace {

// A pick from a list gives one of its items or nothing: an answer of another letter case gives the
// item as listed, an answer outside the list counts as cancelled.
TEST(MsgTest, APickGivesAnItemOfTheListOrNothing) {
    const QStringList items{QStringLiteral("Current Assets"), QStringLiteral("Sundry Debtors")};
    struct Case {
        // An empty optional is a cancelled box, while an empty QString is an answer that was given
        // but matches no item. Both have to end as no pick.
        std::optional<QString> answer;
        std::optional<QString> picked;
    };
    // "current assets" comes back as "Current Assets", the spelling of the list, so callers can
    // compare the result with the items exactly. "Fixed Assets" is not listed and gives nothing.
    const Case cases[] = {
        {QStringLiteral("Sundry Debtors"), QStringLiteral("Sundry Debtors")},
        {QStringLiteral("current assets"), QStringLiteral("Current Assets")},
        {QStringLiteral("Fixed Assets"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ScriptedMsg msg;
        // The answer has to be in place before choose is called, since the call returns the pick
        // directly.
        msg.answerInput(c.answer);
        EXPECT_EQ(Msg::choose(QStringLiteral("Under which group?"), items), c.picked)
            << c.answer.value_or(QStringLiteral("(cancel)")).toStdString();
        // One record even for an answer outside the list: the question is not asked again.
        ASSERT_EQ(msg.records().size(), 1u);
        EXPECT_EQ(msg.records().back().text, "Under which group?");
        // The box is given the whole list in its order, whatever the answer.
        EXPECT_EQ(msg.records().back().items, items);
    }
}

}  // namespace
