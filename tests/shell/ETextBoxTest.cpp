// The text-box helper: counts, lines and caret, saving and loading text files, and the answers
// without a box.
#include "shell/clsETextBox.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace hv;

namespace {

QByteArray etbReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void etbWriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ETextBoxTest, WordCountFollowsItsOwnRule) {
    const std::pair<const char*, int> cases[] = {
        {" Hello, world 42 x1 ", 3},
        {"", 0},
        {"     ", 0},
        {"don't", 1},
        {"123abc", 1},          // counted from its first letter
        {"42 17 -", 0},         // no letter, no word
        {"a,b c", 2},           // punctuation stays in the word it follows
        {"one\r\ntwo", 2},      // a line break ends a word
        {"one\ttwo", 2},
        {"x\n\ny", 2},
        {"\xC3\xA9t\xC3\xA9", 1},  // é (233) is no letter by its low byte; t starts the word
        {"\xC5\x81odz", 1},       // Ł (U+0141) counts as A (65) by its low byte
    };
    for (const auto& [text, words] : cases)
        EXPECT_EQ(clsETextBox::wordCountOf(QString::fromUtf8(text)), words) << text;
}

TEST(ETextBoxTest, CharacterCountLeavesOutBlanksAndControls) {
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("a b\r\nc"), 3},
        {QStringLiteral("a b\nc"), 3},
        {QStringLiteral(" \t\r\n"), 0},
        {QStringLiteral("!~"), 2},                 // 33 and 126 count
        {QString(QChar(0x7FFF)), 1},               // the top of the counted range
        {QString(QChar(0x8000)) + QStringLiteral("x"), 1},        // 32768 and above do not count
        {QStringLiteral("\u00E9\u20AC"), 2},       // é (233) and € (8364) count
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(clsETextBox::characterCountOf(text), count) << text.toStdString();
}

TEST(ETextBoxTest, WithoutABoxTheAnswersAreTheStatedOnes) {
    clsETextBox t;
    EXPECT_EQ(t.LineNumber(), -1);
    EXPECT_EQ(t.LineCount(), -1);
    EXPECT_EQ(t.VisibleLines(), -1);
    EXPECT_EQ(t.TopLine(), -1);
    EXPECT_EQ(t.BottomLine(), -1);
    EXPECT_EQ(t.CharacterCount(), -1);
    EXPECT_EQ(t.WordCount(), -1);
    EXPECT_EQ(t.CaretPos(), -1);
    EXPECT_EQ(t.LineIndex(0), -1);
    EXPECT_EQ(t.LineLength(0), -1);
    EXPECT_FALSE(t.CanUndo());
    EXPECT_FALSE(t.IsDirty());
    EXPECT_EQ(t.LineData(0), QStringLiteral("ERROR"));
    t.ClearUndoBuffer();  // nothing happens
    t.UnSelect();

    // The switches are stored, then the missing box is an error.
    EXPECT_THROW(t.setReadOnly(true), ETextBoxError);
    EXPECT_TRUE(t.ReadOnly());
    EXPECT_THROW(t.setSoftBreaks(true), ETextBoxError);
    EXPECT_TRUE(t.SoftBreaks());
    QTemporaryDir dir;
    EXPECT_THROW(t.LoadTEXT(dir.filePath("a.txt")), ETextBoxError);
    EXPECT_THROW(t.SaveTEXT(dir.filePath("a.txt")), ETextBoxError);
    EXPECT_THROW(t.Clear(), ETextBoxError);
    EXPECT_THROW(t.Undo(), ETextBoxError);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.txt")));

    // A box that goes away leaves the helper without one.
    auto* box = new QPlainTextEdit;
    t.setETextBox(box);
    EXPECT_EQ(t.LineCount(), 1);
    delete box;
    EXPECT_EQ(t.LineCount(), -1);
}

TEST(ETextBoxTest, LinesCaretAndLineData) {
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("first\nsecond\nthird"));
    clsETextBox t;
    t.setETextBox(&box);

    QTextCursor c = box.textCursor();
    c.setPosition(6 + 4);  // the second line, after its fourth character
    box.setTextCursor(c);
    EXPECT_EQ(t.LineNumber(), 1);
    EXPECT_EQ(t.LineCount(), 3);
    EXPECT_EQ(t.CaretPos(), 5);

    // A selection counts from its end.
    c.setPosition(2);
    c.setPosition(15, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    EXPECT_EQ(t.LineNumber(), 2);
    EXPECT_EQ(t.CaretPos(), 3);

    const std::tuple<double, double, double> lines[] = {
        // line, LineIndex, LineLength
        {0, 0, 5}, {1, 6, 6}, {2, 13, 5},
        {3, -1, 0},    // one past the last line: no such line
        {4, -1, -2},   // LineCount + 1
    };
    for (const auto& [line, index, length] : lines) {
        EXPECT_EQ(t.LineIndex(line), index) << line;
        EXPECT_EQ(t.LineLength(line), length) << line;
    }

    EXPECT_EQ(t.LineData(1), QStringLiteral("second"));
    EXPECT_EQ(box.textCursor().selectionStart(), 6);
    EXPECT_EQ(box.textCursor().selectionEnd(), 12);
    EXPECT_THROW(t.LineData(4), ETextBoxError);
    EXPECT_THROW(t.LineData(3), ETextBoxError);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("first\nsecond\nthird"));

    // The selection made by LineData is deleted by UnSelect; without one nothing changes.
    t.UnSelect();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("first\n\nthird"));
    t.UnSelect();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("first\n\nthird"));
    EXPECT_EQ(t.CharacterCount(), 10);
    EXPECT_EQ(t.WordCount(), 2);
}

TEST(ETextBoxTest, UndoDirtyAndReadOnly) {
    QPlainTextEdit box;
    clsETextBox t;
    t.setETextBox(&box);
    EXPECT_FALSE(t.CanUndo());
    EXPECT_FALSE(t.Undo());
    EXPECT_FALSE(t.IsDirty());

    box.setFocus();
    QTest::keyClicks(&box, "abc");
    EXPECT_TRUE(t.IsDirty());
    EXPECT_TRUE(t.CanUndo());
    EXPECT_TRUE(t.Undo());
    EXPECT_EQ(box.toPlainText(), QString());

    QTest::keyClicks(&box, "xyz");
    t.ClearUndoBuffer();
    EXPECT_FALSE(t.CanUndo());
    EXPECT_FALSE(t.Undo());
    EXPECT_EQ(box.toPlainText(), QStringLiteral("xyz"));

    t.setReadOnly(true);
    EXPECT_TRUE(box.isReadOnly());
    box.setReadOnly(false);
    EXPECT_TRUE(t.ReadOnly());  // the stored switch, not the box's state
    t.setReadOnly(false);
    EXPECT_FALSE(box.isReadOnly());

    t.Clear();
    EXPECT_EQ(box.toPlainText(), QString());
}

TEST(ETextBoxTest, TopAndBottomLines) {
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.resize(300, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    clsETextBox t;
    t.setETextBox(&box);
    const double visible = t.VisibleLines();
    ASSERT_GE(visible, 3);

    // Text ending above the bottom of the view: the last line.
    box.setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(t.TopLine(), 0);
    EXPECT_EQ(t.BottomLine(), 1);

    // A long text: the view's last line.
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QString::number(i);
    box.setPlainText(many.join(u'\n'));
    EXPECT_EQ(t.TopLine(), 0);
    EXPECT_EQ(t.BottomLine(), visible - 1);

    // Scrolled to the end: the last line is the bottom line.
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(t.TopLine(), 0);
    EXPECT_EQ(t.BottomLine(), 99);
    box.verticalScrollBar()->setValue(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.TopLine(), 50);
    EXPECT_EQ(t.BottomLine(), 50 + visible - 1);

    // A view one line high scrolled to the last line: that line is top and bottom.
    QPlainTextEdit small;
    small.setLineWrapMode(QPlainTextEdit::NoWrap);
    small.setPlainText(QStringLiteral("a\nb\nc"));
    small.resize(300, 100);
    small.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
    small.resize(300, small.height() - small.viewport()->height() + small.fontMetrics().height() + 8);
    QCoreApplication::processEvents();
    t.setETextBox(&small);
    ASSERT_EQ(t.VisibleLines(), 1);
    small.verticalScrollBar()->setValue(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.TopLine(), 2);
    EXPECT_EQ(t.BottomLine(), 2);
}

TEST(ETextBoxTest, SaveWritesTheTrimmedTextWithCarriageReturns) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("  a  "), QByteArray("a\r\n")},
        {QString(), QByteArray("\r\n")},
        {QStringLiteral("one\ntwo\n\n"), QByteArray("one\r\ntwo\r\n\r\n\r\n")},
        {QStringLiteral("\tx "), QByteArray("\tx\r\n")},          // only blanks are trimmed
        {QStringLiteral("caf\u00E9"), QByteArray("caf\xE9\r\n")}, // one byte per character
    };
    QPlainTextEdit box;
    clsETextBox t;
    t.setETextBox(&box);
    for (const auto& [text, bytes] : cases) {
        box.setPlainText(text);
        t.SaveTEXT(path);  // overwrites the last case
        EXPECT_EQ(etbReadBytes(path), bytes) << text.toStdString();
        EXPECT_EQ(box.toPlainText(), text);  // the box keeps its text
    }

    // A blank path does nothing; a folder that does not exist is an error and writes nothing.
    t.SaveTEXT(QStringLiteral("   "));
    EXPECT_THROW(t.SaveTEXT(dir.filePath("none/out.txt")), ETextBoxError);
    EXPECT_FALSE(QFile::exists(dir.filePath("none/out.txt")));
}

TEST(ETextBoxTest, LoadAppendsTheFileLines) {
    struct Case {
        const char* file;
        const char* boxBefore;
        const char* boxAfter;
    };
    const Case cases[] = {
        {"\r\n\r\nabc", "", "abc"},
        {"\r\n\r\nabc", "x", "x\nabc"},
        {"", "x", "x\n"},                     // an empty file adds one line break
        {"", "", ""},
        {"abc\r\n", "", "abc"},               // the last line end starts no line
        {"a\r\n\r\nb\r\n\r\n", "", "a\n\nb\n"},  // empty lines after the first text are kept
        {"a\rb\r\nc", "", "a\nb\nc"},         // a carriage return alone ends a line too
        {"caf\xE9", "", "caf\u00E9"},         // one character per byte
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    QPlainTextEdit box;
    clsETextBox t;
    t.setETextBox(&box);
    for (const Case& c : cases) {
        etbWriteBytes(path, QByteArray(c.file));
        box.setPlainText(QString::fromUtf8(c.boxBefore));
        t.LoadTEXT(path);
        EXPECT_EQ(box.toPlainText(), QString::fromUtf8(c.boxAfter)) << c.file;
    }

    // A save and a load bring the same text back.
    box.setPlainText(QStringLiteral("one\n\ntwo three"));
    t.SaveTEXT(path);
    box.clear();
    t.LoadTEXT(path);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("one\n\ntwo three"));
    EXPECT_EQ(t.WordCount(), 3);

    // A blank path does nothing; a missing file is an error and the box keeps its text.
    t.LoadTEXT(QStringLiteral("  "));
    EXPECT_THROW(t.LoadTEXT(dir.filePath("missing.txt")), ETextBoxError);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("one\n\ntwo three"));
}

}  // namespace
