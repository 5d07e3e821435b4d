/*
 * Stands in for the user behind Msg: each call is recorded first, then answered from the front of
 * a queue, one for boxes and one shared by input and choose. The constructor and destructor swap
 * the installed handler, so nested instances must end in reverse order of creation. Clearing the
 * records leaves queued answers in place for later calls.
 */
#include "support/ScriptedMsg.h"

namespace hv::test {

ScriptedMsg::ScriptedMsg() : m_previous(Msg::handler()) { Msg::setHandler(this); }
ScriptedMsg::~ScriptedMsg() { Msg::setHandler(m_previous); }

QStringList ScriptedMsg::texts() const {
    QStringList out;
    for (const auto& r : m_records)
        out << r.text;
    return out;
}

bool ScriptedMsg::saw(const QString& text) const {
    for (const auto& r : m_records)
        if (r.text == text)
            return true;
    return false;
}

MsgResult ScriptedMsg::box(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    m_records.push_back({MsgRecord::Box, text, title, buttons, icon, {}});
    if (!m_answers.empty()) {
        MsgResult r = m_answers.front();
        m_answers.pop_front();
        return r;
    }
    // YesNoCancel also falls back to Yes, and OkCancel reaches the default as Ok, so a test that
    // wants either cancelled must queue that answer.
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::YesNoDefaultNo: return MsgResult::No;
    default: return MsgResult::Ok;
    }
}

std::optional<QString> ScriptedMsg::input(const QString& prompt, const QString& title, const QString& initial) {
    m_records.push_back({MsgRecord::Input, prompt, title, MsgButtons::OkCancel, MsgIcon::None, {}});
    if (!m_inputs.empty()) {
        auto r = m_inputs.front();
        m_inputs.pop_front();
        return r;
    }
    return std::nullopt;
}

std::optional<QString> ScriptedMsg::choose(const QString& prompt, const QString& title, const QStringList& items) {
    m_records.push_back({MsgRecord::Input, prompt, title, MsgButtons::OkCancel, MsgIcon::None, items});
    if (!m_inputs.empty()) {
        auto r = m_inputs.front();
        m_inputs.pop_front();
        return r;
    }
    return std::nullopt;
}

}  // namespace hv::test
