/*
 * Reaches the window script through the window manager, testing each link for null: with either
 * absent, State gives null and Run logs the text it could not run.
 */
#include "frontend/dialogglobals.h"

#include "core/base/debug.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

lua_State* TDialogGlobals::State() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

void TDialogGlobals::Run(str const& text) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script) {
        WriteDbg("Dialog: no window script to run \"%s\"", text.c_str());
        return;
    }
    script->DoLuaString(text, -1, 0);
}
