/*
 * Puts messages and questions to the user through one replaceable handler. The static Msg calls
 * settle the title and pass the request to current(), which picks the handler set with setHandler
 * or else the built-in Qt dialogs. Those dialogs block in a nested event loop until the user
 * answers, then hand the activation back to the window that had it. The handler and the parent
 * window are plain globals read without a lock, and Qt widgets belong to the GUI thread, so calls
 * that reach the dialogs must come from there.
 */
#include "platform/Msg.h"

#include "platform/Db.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace hv {

namespace {
// Not owned; null means the built-in dialogs answer.
MsgHandler* g_handler = nullptr;
// Becomes null by itself when the window is destroyed, so a later box falls back to the active
// window instead of a dangling parent.
QPointer<QWidget> g_parent;

// A box is at least as wide as its title and the title bar's buttons, so that the title shows
// whole (the title bar's font is taken as the bold form of the box's).
void widenForTitle(QMessageBox& box, const QString& title) {
    // The width is set through the grid the message box lays itself out with; under any other
    // layout the box keeps its own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || title.isEmpty())
        return;
    QFont bold = box.font();
    bold.setBold(true);
    // A title 200 pixels wide in bold asks for 340.
    const int need = QFontMetrics(bold).horizontalAdvance(title) + 140;
    // A spacer of no height in a new last row, across all columns, raises the layout's minimum
    // width without moving the rest. The layout takes ownership of it.
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The window that was active when a box opened is the active one again once it has closed:
// where no desktop gives the activation back, the window would otherwise go on without one, its
// shortcuts (Esc among them) dead while its boxes still take typing.
class GiveActivationBack {
public:
    GiveActivationBack() : m_window(QApplication::activeWindow()) {}
    ~GiveActivationBack() {
        // Nothing is done when the window was destroyed meanwhile, is hidden, or another window of
        // the program is already active: that one keeps the activation.
        if (m_window && m_window->isVisible() && !QApplication::activeWindow())
            m_window->activateWindow();
    }
    GiveActivationBack(const GiveActivationBack&) = delete;
    GiveActivationBack& operator=(const GiveActivationBack&) = delete;

private:
    QPointer<QWidget> m_window;
};

class DialogHandler : public MsgHandler {
public:
    MsgResult box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
        // Declared before the box, so it is destroyed after it: the activation is looked at only
        // once the box is gone.
        const GiveActivationBack activation;
        QMessageBox mb(g_parent ? g_parent.data() : QApplication::activeWindow());
        mb.setText(text);
        mb.setWindowTitle(title);
        switch (icon) {
        case MsgIcon::Information: mb.setIcon(QMessageBox::Information); break;
        case MsgIcon::Question: mb.setIcon(QMessageBox::Question); break;
        case MsgIcon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: mb.setIcon(QMessageBox::Critical); break;
        case MsgIcon::None: break;
        }
        switch (buttons) {
        case MsgButtons::Ok: mb.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MsgButtons::RetryCancel: mb.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
        // Enter and Esc both answer No here, so Yes takes a deliberate choice.
        case MsgButtons::YesNoDefaultNo:
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            mb.setDefaultButton(QMessageBox::No);
            mb.setEscapeButton(QMessageBox::No);
            break;
        }
        // Comes after text, icon and buttons, since the spacer's row is counted from what the grid
        // holds by then.
        widenForTitle(mb, title);
        switch (mb.exec()) {
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        case QMessageBox::Cancel: return MsgResult::Cancel;
        case QMessageBox::Retry: return MsgResult::Retry;
        default: return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
        }
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override {
        const GiveActivationBack activation;
        // Tells a cancelled prompt from an empty entry: OK on an empty field returns an empty
        // string, cancelling returns nullopt.
        bool ok = false;
        QString s = QInputDialog::getText(g_parent ? g_parent.data() : QApplication::activeWindow(), title, prompt,
                                          QLineEdit::Normal, initial, &ok);
        if (!ok)
            return std::nullopt;
        return s;
    }
    std::optional<QString> secret(const QString& prompt, const QString& title) override {
        const GiveActivationBack activation;
        bool ok = false;
        QString s = QInputDialog::getText(g_parent ? g_parent.data() : QApplication::activeWindow(), title, prompt,
                                          QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return s;
    }
    std::optional<QString> choose(const QString& prompt, const QString& title, const QStringList& items) override {
        const GiveActivationBack activation;
        bool ok = false;
        // The first item is preselected and the list is not editable.
        QString s = QInputDialog::getItem(g_parent ? g_parent.data() : QApplication::activeWindow(), title, prompt,
                                          items, 0, false, &ok);
        if (!ok)
            return std::nullopt;
        return s;
    }
};

// Looked up at every call, so a handler set or removed counts from the next message on. The
// dialogs object is built on first need and then kept.
MsgHandler& current() {
    static DialogHandler dialogs;
    return g_handler ? *g_handler : dialogs;
}

// Tests for null, not for empty: an empty title that is not null is kept as given.
QString defaultTitle(const QString& title) {
    return title.isNull() ? QStringLiteral("Halvane") : title;
}
}  // namespace

MsgResult Msg::box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    return current().box(text, buttons, icon, defaultTitle(title));
}

void Msg::info(const QString& text, const QString& title) { box(text, MsgButtons::Ok, MsgIcon::Information, title); }
void Msg::exclamation(const QString& text, const QString& title) {
    box(text, MsgButtons::Ok, MsgIcon::Exclamation, title);
}
void Msg::critical(const QString& text, const QString& title) { box(text, MsgButtons::Ok, MsgIcon::Critical, title); }

// Any answer other than Yes, closing the box included, counts as false.
bool Msg::yesNo(const QString& text, const QString& title, MsgIcon icon) {
    return box(text, MsgButtons::YesNo, icon, title) == MsgResult::Yes;
}

std::optional<QString> Msg::input(const QString& prompt, const QString& title, const QString& initial) {
    return current().input(prompt, defaultTitle(title), initial);
}

std::optional<QString> Msg::secret(const QString& prompt, const QString& title) {
    return current().secret(prompt, defaultTitle(title));
}

std::optional<QString> Msg::choose(const QString& prompt, const QStringList& items, const QString& title) {
    // The answer is checked against the list whichever handler gave it, so callers receive one of
    // their own items or nullopt.
    const std::optional<QString> answer = current().choose(prompt, defaultTitle(title), items);
    if (!answer)
        return std::nullopt;
    if (items.contains(*answer))
        return answer;
    // Only after no exact match: with the items "Cash" and "Bank", the answer "bank" returns
    // "Bank", in the list's spelling.
    for (const QString& item : items)
        if (item.compare(*answer, Qt::CaseInsensitive) == 0)
            return item;
    return std::nullopt;
}

void Msg::error(int number, const QString& description) {
    // The description is filled in last, so a "%1" inside it is shown as it stands and not taken
    // for a placeholder.
    box(QStringLiteral("Error %1\r %2").arg(number).arg(description), MsgButtons::Ok, MsgIcon::Critical,
        QStringLiteral(""));
}

void Msg::error(const std::exception& e) {
    // A DbError brings its own number and message; other exceptions are shown under number 0,
    // their text read as UTF-8.
    if (auto* dbe = dynamic_cast<const DbError*>(&e))
        error(dbe->number(), dbe->message());
    else
        error(0, QString::fromUtf8(e.what()));
}

void Msg::infoNo(int number, const QString& description) {
    box(QStringLiteral("Info No.: %1\n%2").arg(number).arg(description), MsgButtons::Ok, MsgIcon::Critical,
        QStringLiteral(""));
}

void Msg::setParentWindow(QWidget* w) { g_parent = w; }
// The caller keeps ownership and must put back null, or another handler, before destroying this
// one.
void Msg::setHandler(MsgHandler* handler) { g_handler = handler; }
MsgHandler* Msg::handler() { return g_handler; }

}  // namespace hv
