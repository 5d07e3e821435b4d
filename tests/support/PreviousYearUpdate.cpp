/*
 * Calls the editor's click handlers directly and clears msg before each one, so a click that says
 * nothing yields an empty text.
 */
#include "support/PreviousYearUpdate.h"

#include "masters/frmOpeningBalances.h"

namespace hv::test {

EditorUpdateTold updateInEditor(ScriptedMsg& msg, bool save) {
    frmOpeningBalances w;
    EditorUpdateTold told;
    msg.clear();
    w.lblAutoUpdate_Click();
    told.update = msg.lastText();
    if (save) {
        msg.clear();
        w.cmdSave_Click();
        told.save = msg.lastText();
    }
    return told;
}

}  // namespace hv::test
