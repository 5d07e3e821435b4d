#pragma once
// The note a master window shows under its posting account, saying what the chosen account
// receives: a few lines (two unless told), wrapped at the width it is given.
#include <QLabel>

namespace hv {

// Its height does not follow its width: a height asked of the width would have the window's body
// take every part's preferred height, taller than the screen, where the parts' least heights fit.
class PostingNoteLabel : public QLabel {
public:
    explicit PostingNoteLabel(QWidget* parent, int lines = 2) : QLabel(parent), m_lines(lines) {
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    bool hasHeightForWidth() const override { return false; }
    QSize minimumSizeHint() const override { return {QLabel::minimumSizeHint().width(), linesHeight()}; }
    QSize sizeHint() const override { return {QLabel::sizeHint().width(), linesHeight()}; }

private:
    int m_lines;
    int linesHeight() const {
        return m_lines * fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom();
    }
};

}  // namespace hv
