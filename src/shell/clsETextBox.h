#pragma once
// A helper over one multi-line text box of some window: line numbers and counts, the visible range
// of lines, character and word counts, undo, a read-only switch, and loading and saving the text
// as a text file. It never owns the box; every query reads the box afresh.
//
// Lines are the box's paragraphs, counted from 0; character positions count one per line break,
// as the box itself counts them. Numeric answers are doubles; without an attached box the numbers
// answer -1, the truth values false and LineData "ERROR", while the operations that must change
// the box fail with ETextBoxError.
#include <QPointer>
#include <QString>

#include <stdexcept>

class QPlainTextEdit;

namespace hv {

class ETextBoxError : public std::runtime_error {
public:
    explicit ETextBoxError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class clsETextBox {
public:
    // eTextBox: attaches the box for all later operations (nullptr detaches).
    void setETextBox(QPlainTextEdit* box);
    QPlainTextEdit* eTextBox() const { return m_box; }

    double LineNumber() const;      // the line holding the caret (the end of the selection)
    double LineCount() const;
    double VisibleLines() const;    // how many lines of the box's font fit in its view
    double TopLine() const;         // the first visible line
    double BottomLine() const;      // the last visible line
    double CharacterCount() const;  // code units 33 to 32767
    double WordCount() const;
    bool CanUndo() const;
    bool IsDirty() const;
    double CaretPos() const;        // column of the caret within its line, from 1

    bool ReadOnly() const { return m_readOnly; }  // the stored switch, not the box's state
    void setReadOnly(bool on);
    void setSoftBreaks(bool on);
    bool SoftBreaks() const { return m_softBreaks; }

    void ClearUndoBuffer();
    void UnSelect();                // deletes the selected text
    void LoadTEXT(const QString& path);
    void SaveTEXT(const QString& path) const;
    void Clear();
    double LineLength(double line) const;
    QString LineData(double line);
    double LineIndex(double line) const;
    bool Undo();

    // The counting rules on their own, for a text that is not in a box.
    static int characterCountOf(const QString& text);
    static int wordCountOf(const QString& text);

private:
    QPlainTextEdit* box(const char* operation) const;

    QPointer<QPlainTextEdit> m_box;
    bool m_softBreaks = false;
    bool m_readOnly = false;
};

}  // namespace hv
