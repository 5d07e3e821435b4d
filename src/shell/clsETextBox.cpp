/*
 * Answers questions about, and changes the text of, a QPlainTextEdit that the caller attaches with
 * setETextBox. Lines are the document's blocks, so a wrapped paragraph counts once, and LineIndex
 * is the base on which CaretPos, LineLength and LineData build. Queries test the guarded pointer
 * themselves and answer a fallback value, while the operations go through box(), which throws when
 * nothing is attached. LoadTEXT and SaveTEXT convert between the document's single line feeds and
 * carriage return plus line feed in the file.
 */
#include "shell/clsETextBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace hv {

namespace {

// The text without leading and trailing blanks; only the blank character counts here.
QString etbTrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// Maps a character position to its 0-based block number, which is the line number used throughout
// the class.
int etbBlockOf(const QPlainTextEdit* box, int position) {
    return box->document()->findBlock(position).blockNumber();
}

}  // namespace

void clsETextBox::setETextBox(QPlainTextEdit* box) { m_box = box; }

// The pointer becomes null by itself when the widget is destroyed, so this check also covers a box
// that was attached and has since gone. The operation name only serves the error text.
QPlainTextEdit* clsETextBox::box(const char* operation) const {
    if (!m_box)
        throw ETextBoxError(QStringLiteral("%1: no text box is attached.").arg(QLatin1String(operation)));
    return m_box;
}

double clsETextBox::LineNumber() const {
    if (!m_box)
        return -1;
    return etbBlockOf(m_box, m_box->textCursor().selectionEnd());
}

double clsETextBox::LineCount() const {
    if (!m_box)
        return -1;
    return m_box->document()->blockCount();
}

double clsETextBox::VisibleLines() const {
    if (!m_box)
        return -1;
    // The formatting rectangle is the view less the document's margin on each side.
    const double margin = m_box->document()->documentMargin();
    // Example: a view 208 pixels high with a margin of 4 leaves 200; at 16 pixels a line that is
    // 12.5, which rounds to 12.
    const double height = m_box->viewport()->height() - 2 * margin;
    const int charHeight = QFontMetrics(m_box->document()->defaultFont()).height();
    if (charHeight <= 0)
        return 0;
    return std::nearbyint(height / charHeight);  // halves to the even neighbour
}

double clsETextBox::TopLine() const {
    if (!m_box)
        return -1;
    return m_box->cursorForPosition(QPoint(0, 0)).blockNumber();
}

double clsETextBox::BottomLine() const {
    if (!m_box)
        return -1;
    const double t = TopLine();
    const double v = VisibleLines();
    const double c = LineCount();
    if (t == c - 1)
        return t;
    if (t + v > c)
        return c - 1;
    return t + v - 1;
}

int clsETextBox::characterCountOf(const QString& text) {
    int count = 0;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        // Blanks, tabs and line breaks lie below 33 and so are not counted. A character outside
        // the basic plane is two code units, both above 32767, and counts nothing.
        if (u >= 33 && u <= 32767)
            ++count;
    }
    return count;
}

int clsETextBox::wordCountOf(const QString& text) {
    const QString t = etbTrimBlanks(text);
    const qsizetype n = t.size();
    // Only the low byte of each code unit is tested, so a character such as U+0141 is taken as
    // 0x41, the letter A.
    auto code = [&t](qsizetype i) { return t.at(i).unicode() & 0xFF; };
    int words = 0;
    qsizetype i = 0;
    while (i < n) {
        const int c = code(i);
        // A word starts at an unaccented letter and runs to the next code below 33; digits and
        // signs before it are skipped. "3rd try-out 42" gives 2: "rd" and "try-out", while "42"
        // starts none.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            ++words;
            ++i;
            while (i < n && code(i) >= 33)
                ++i;
            ++i;  // the character that ended the word
        } else {
            ++i;
        }
    }
    return words;
}

double clsETextBox::CharacterCount() const {
    if (!m_box)
        return -1;
    return characterCountOf(m_box->toPlainText());
}

double clsETextBox::WordCount() const {
    if (!m_box)
        return -1;
    return wordCountOf(m_box->toPlainText());
}

bool clsETextBox::CanUndo() const { return m_box && m_box->document()->isUndoAvailable(); }

bool clsETextBox::IsDirty() const { return m_box && m_box->document()->isModified(); }

double clsETextBox::CaretPos() const {
    if (!m_box)
        return -1;
    const QTextCursor cursor = m_box->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    // Start plus length is the selection's end, the same place LineNumber uses, so both refer to
    // one line. With a line starting at 20 and a selection from 22 to 25 the answer is 25 - 20 + 1
    // = 6.
    return start + length - LineIndex(LineNumber()) + 1;
}

void clsETextBox::setReadOnly(bool on) {
    // The switch is stored before box() can throw, so ReadOnly() reports the new value even when
    // the call fails.
    m_readOnly = on;
    box("ReadOnly")->setReadOnly(on);
}

void clsETextBox::setSoftBreaks(bool on) {
    m_softBreaks = on;
    // The box wraps at word ends on its own and never puts break characters into its text, so
    // there is nothing to switch; only the box must be there.
    box("SoftBreaks");
}

void clsETextBox::ClearUndoBuffer() {
    if (m_box)
        m_box->document()->clearUndoRedoStacks();
}

void clsETextBox::UnSelect() {
    if (!m_box)
        return;
    QTextCursor cursor = m_box->textCursor();
    if (!cursor.hasSelection())
        return;
    // The cursor is a copy of the box's own; the removal acts on the shared document at once, and
    // handing the cursor back puts the caret where the text was.
    cursor.removeSelectedText();
    m_box->setTextCursor(cursor);
}

void clsETextBox::LoadTEXT(const QString& path) {
    if (etbTrimBlanks(path).isEmpty())
        return;
    // Fails before the file is touched when no box is attached.
    box("LoadTEXT");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ETextBoxError(QStringLiteral("The file %1 could not be opened: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ETextBoxError(QStringLiteral("The file %1 could not be read: %2").arg(path, file.errorString()));
    file.close();

    // Lines end at a carriage return or a carriage return and line feed; the end of the file
    // after a line end starts no further line. Empty lines before the first line with text are
    // dropped.
    QStringList lines;
    bool started = false;
    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        // Keeps the window responsive during a long file. Handlers run here may change or destroy
        // the box, so no pointer to it is held across the loop.
        QCoreApplication::processEvents();
        qsizetype end = bytes.indexOf('\r', pos);
        if (end < 0)
            end = n;
        const QString line = QString::fromLatin1(bytes.constData() + pos, end - pos);
        pos = end + 1;
        // Steps over the line feed of a pair, so it does not begin the next line. The bytes
        // "\r\nA\r\n\r\nB\r\n" give "A", "" and "B": the leading empty line goes, the inner one
        // stays.
        if (end < n && pos < n && bytes.at(pos) == '\n')
            ++pos;
        if (!started && line.isEmpty())
            continue;
        started = true;
        lines << line;
    }
    const QString joined = lines.join(u'\n');

    QPlainTextEdit* target = box("LoadTEXT");  // the box may have gone while events ran
    const QString old = target->toPlainText();
    // Loaded text is added below what the box already holds. setPlainText replaces the whole
    // document text and resets the undo history.
    target->setPlainText(old.isEmpty() ? joined : old + u'\n' + joined);
}

void clsETextBox::SaveTEXT(const QString& path) const {
    if (etbTrimBlanks(path).isEmpty())
        return;
    const QPlainTextEdit* b = box("SaveTEXT");
    // Blanks are trimmed from the ends of the whole text, not of each line; line breaks at the
    // ends stay. One line end is then added, so an empty box writes a file holding just that.
    QString text = etbTrimBlanks(b->toPlainText());
    text.replace(u'\n', QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ETextBoxError(QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
    file.write(text.toLatin1());
    // QSaveFile writes to a temporary file and replaces the target only here. A failed write also
    // surfaces at this point, and the former file is then kept.
    if (!file.commit())
        throw ETextBoxError(QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
}

void clsETextBox::Clear() { box("Clear")->clear(); }

double clsETextBox::LineIndex(double line) const {
    if (!m_box)
        return -1;
    // -1 names the line that holds the caret; a line that does not exist has no index.
    const int number = line == -1 ? int(LineNumber()) : int(line);
    const QTextBlock block = m_box->document()->findBlockByNumber(number);
    if (line < -1 || !block.isValid())
        return -1;
    return block.position();
}

double clsETextBox::LineLength(double line) const {
    if (!m_box)
        return -1;
    // In a box of 3 lines, 4 answers -2, while 3 passes this test, finds no block and answers 0.
    if (line > LineCount())
        return -2;
    const double index = LineIndex(line);
    if (index < 0)
        return 0;  // no such line: nothing on it
    // A block's length includes its paragraph separator, which is not part of the line's text.
    return m_box->document()->findBlock(int(index)).length() - 1;
}

QString clsETextBox::LineData(double line) {
    if (!m_box)
        return QStringLiteral("ERROR");
    const double start = LineIndex(line);
    const double length = LineLength(line);
    if (start < 0 || length < 0)
        throw ETextBoxError(QStringLiteral("LineData: there is no line %1.").arg(line));
    // Reading a line also selects it in the box: the caret ends up behind its last character and
    // the user's former selection is lost.
    QTextCursor cursor = m_box->textCursor();
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    m_box->setTextCursor(cursor);
    return cursor.selectedText();
}

bool clsETextBox::Undo() {
    QPlainTextEdit* b = box("Undo");
    if (!b->document()->isUndoAvailable())
        return false;
    b->undo();
    return true;
}

}  // namespace hv
