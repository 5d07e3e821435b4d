#pragma once
// A Msg handler for tests: records every box and input, answers from a script.
#include "platform/Msg.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace hv::test {

struct MsgRecord {
    enum Kind { Box, Input } kind;
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QStringList items;  // the list a pick offered
};

class ScriptedMsg : public MsgHandler {
public:
    ScriptedMsg();   // installs itself
    ~ScriptedMsg() override;  // restores the previous handler

    // Answers for the coming boxes, in order; when the script is empty a box answers its default
    // button: Yes for Yes/No questions, No for a question whose default is No, Ok otherwise.
    void answer(MsgResult r) { m_answers.push_back(r); }
    // Answers for the coming input boxes and picks from a list; nullopt = Cancel. When empty an
    // input box is cancelled.
    void answerInput(std::optional<QString> s) { m_inputs.push_back(std::move(s)); }

    const std::vector<MsgRecord>& records() const { return m_records; }
    QStringList texts() const;
    QString lastText() const { return m_records.empty() ? QString() : m_records.back().text; }
    bool saw(const QString& text) const;
    void clear() { m_records.clear(); }

    MsgResult box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;
    std::optional<QString> choose(const QString& prompt, const QString& title, const QStringList& items) override;

private:
    MsgHandler* m_previous = nullptr;
    std::vector<MsgRecord> m_records;
    std::deque<MsgResult> m_answers;
    std::deque<std::optional<QString>> m_inputs;
};

}  // namespace hv::test
