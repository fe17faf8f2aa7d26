#include "game/savefailurenotice.h"

#include "core/base/debug.h"
#include "core/prefs/safesave.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

char const* const TSaveFailureNotice::kNoticeDialog =
    "DisplayDialog {\"scripts/ok_full.lua\",body "
    "=\"#\"..GetString(\"save_failed_text\"),title = "
    "\"#\"..GetString(\"save_failed_title_text\")};";

TSaveFailureNotice::TSaveFailureNotice() : mFailuresBefore(TSafeSave::FailureCount()) {}

bool TSaveFailureNotice::CanShowOver(TWindowManager* windows) {
    TModalWindow* top = windows->GetTopModalWindow();
    // Not over a splash picture, a loading screen, a movie or another dialog: they would hide
    // it or close it with themselves.
    return top && (top->GetChildWindow("mainmenu", -1) || top->GetChildWindow("GameWindow", -1));
}

bool TSaveFailureNotice::Check(TWindowManager* windows) {
    if (mShown || TSafeSave::FailureCount() == mFailuresBefore) return false;
    if (!windows || !CanShowOver(windows)) return false;
    TWindowScript* script = windows->GetScript();
    if (!script) return false;
    mShown = true;
    WriteDbg("Saving failed; the player is told that progress could not be kept");
    script->DoLuaString(kNoticeDialog, -1, 0);
    return true;
}
