#pragma once
// Every message box, question and input box of the program goes through Msg, so that tests can
// replace the dialogs by a script (see tests/support/ScriptedMsg.h).
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace hv {

enum class MsgIcon { None, Information, Question, Exclamation, Critical };
// The first button is the default one (Enter presses it), except for YesNoDefaultNo: the buttons
// Yes and No with No the default, for a question whose Yes makes or changes something that is
// not easily undone.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, YesNoDefaultNo };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

class MsgHandler {
public:
    virtual ~MsgHandler() = default;
    virtual MsgResult box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
    // nullopt when the user cancels
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) = 0;
    // An input box whose text is not shown (a password); by default an ordinary input box.
    virtual std::optional<QString> secret(const QString& prompt, const QString& title) { return input(prompt, title, QString()); }
    // One item picked from a list; nullopt when the user cancels. By default an input box whose
    // text is taken as the pick.
    virtual std::optional<QString> choose(const QString& prompt, const QString& title, const QStringList& /*items*/) {
        return input(prompt, title, QString());
    }
};

class Msg {
public:
    // A message box. The title is the program's name when empty and titleEmpty is false
    // (the original's default title); pass titleEmpty=true for a box with an empty title.
    static MsgResult box(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                         const QString& title = QString());
    static void info(const QString& text, const QString& title = QString());
    static void exclamation(const QString& text, const QString& title = QString());
    static void critical(const QString& text, const QString& title = QString());
    // Yes/No question; true for Yes.
    static bool yesNo(const QString& text, const QString& title = QString(), MsgIcon icon = MsgIcon::Question);
    static std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                                        const QString& initial = QString());
    // An input box for a password: the typed text is not shown; nullopt when the user cancels.
    static std::optional<QString> secret(const QString& prompt, const QString& title = QString());
    // One of the items, picked from a list; nullopt when the user cancels or the answer is no item
    // of the list (an answer that differs from an item in letter case alone gives that item).
    static std::optional<QString> choose(const QString& prompt, const QStringList& items,
                                         const QString& title = QString());

    // The standard error box: "Error ", the number, a carriage return, a blank and the description;
    // the error icon, empty title.
    static void error(int number, const QString& description);
    // Description of the current exception (DbError, std::exception) in the standard error box.
    static void error(const std::exception& e);
    // "Info No.: " variant of the report windows (an error box too: the error icon).
    static void infoNo(int number, const QString& description);

    // The window message boxes are centred on (the main window when not set).
    static void setParentWindow(QWidget* w);
    // Tests install a handler; nullptr restores the real dialogs.
    static void setHandler(MsgHandler* handler);
    static MsgHandler* handler();
};

}  // namespace hv
