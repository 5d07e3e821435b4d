#pragma once
// The opening balance editor's update from the previous year as a user runs it: the editor
// opened, the update clicked and answered Yes, then (unless told otherwise) Save clicked.
#include "support/ScriptedMsg.h"

#include <QString>

namespace hv::test {

struct EditorUpdateTold {
    QString update;  // the update's message (its refusal, when refused)
    QString save;    // Save's message; empty when not saved
};
EditorUpdateTold updateInEditor(ScriptedMsg& msg, bool save = true);

// The update's message after Save.
inline QString updateAndSave(ScriptedMsg& msg) { return updateInEditor(msg).update; }

}  // namespace hv::test
