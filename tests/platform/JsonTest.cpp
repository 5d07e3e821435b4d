// Reading the web service's JSON answers.
#include "platform/Json.h"

#include <gtest/gtest.h>

using namespace hv;

namespace {

TEST(ParseJson, ObjectsAndArrays) {
    // The leading blanks are part of the test: they are skipped before the object.
    QJsonValue v = ParseJson(QStringLiteral("  {\"Title\":\"Notes\",\"count\":3,\"ok\":true,\"none\":null}"));
    ASSERT_TRUE(v.isObject());
    QJsonObject o = v.toObject();
    EXPECT_EQ(o.value(QStringLiteral("Title")).toString(), QStringLiteral("Notes"));
    EXPECT_EQ(o.value(QStringLiteral("count")).toDouble(), 3);
    EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool());
    // A key holding null gives a null value, while an absent key gives an undefined one; callers
    // can tell the two apart.
    EXPECT_TRUE(o.value(QStringLiteral("none")).isNull());
    EXPECT_TRUE(o.value(QStringLiteral("title")).isUndefined());  // keys are case-sensitive
    EXPECT_TRUE(o.value(QStringLiteral("missing")).isUndefined());

    v = ParseJson(QStringLiteral("[{\"id\":1},{\"id\":2}]"));
    ASSERT_TRUE(v.isArray());
    ASSERT_EQ(v.toArray().size(), 2);
    EXPECT_EQ(v.toArray().at(1).toObject().value(QStringLiteral("id")).toInt(), 2);
}

// Reading stops where the first complete value ends. For {"a":2}{"b":3} the result is the object
// with a = 2, and the second object is dropped without an error.
TEST(ParseJson, TextAfterTheFirstValueIsIgnored) {
    struct Case {
        const char* text;
        const char* key;
        int value;
    };
    const Case cases[] = {
        {"{\"a\":1} trailing words", "a", 1},
        {"{\"a\":2}{\"b\":3}", "a", 2},
        {"{\"a\":4}\n<html>", "a", 4},
    };
    for (const auto& c : cases) {
        QJsonValue v = ParseJson(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.isObject()) << c.text;
        EXPECT_EQ(v.toObject().value(QString::fromLatin1(c.key)).toInt(), c.value) << c.text;
    }
    QJsonValue a = ParseJson(QStringLiteral("[1,2]garbage"));
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(a.toArray().size(), 2);
}

TEST(ParseJson, SingleValues) {
    // The escaped quotes belong to the string; the first bare quote ends it, and " and more" is
    // ignored.
    EXPECT_EQ(ParseJson(QStringLiteral("\"text \\\"quoted\\\"\" and more")).toString(), QStringLiteral("text \"quoted\""));
    // The number is read as far as it goes: -12.5e1 is -12.5 times 10, so -125, and "xyz" is left
    // over.
    EXPECT_EQ(ParseJson(QStringLiteral(" -12.5e1xyz")).toDouble(), -125);
    EXPECT_TRUE(ParseJson(QStringLiteral("true")).toBool());
    EXPECT_TRUE(ParseJson(QStringLiteral("false,")).isBool());
    EXPECT_TRUE(ParseJson(QStringLiteral("null")).isNull());
}

// Undefined is the sign of a failed read, distinct from the null that a valid "null" gives. A
// value cut off before its end, such as "[1,2", also gives undefined and not the part read so far.
TEST(ParseJson, UnreadableTextGivesNothing) {
    const char* cases[] = {"", "   ", "null_", "<html>error</html>", "{\"a\":", "[1,2", "{a:1}", "\"open", "nothing"};
    for (const char* c : cases) {
        QJsonValue v = ParseJson(QString::fromLatin1(c));
        // The QByteArray makes this a comparison of the text; two const char pointers would be
        // compared by address.
        if (QByteArray(c) == "null_")
            EXPECT_TRUE(v.isNull()) << c;  // "null" is read, the rest ignored
        else
            EXPECT_TRUE(v.isUndefined()) << c;
    }
}

}  // namespace
