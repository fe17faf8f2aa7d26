#include "game/savefailurenotice.h"

#include "core/base/debug.h"
#include "core/prefs/safesave.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "mainmenu/mainmenu.h"

char const* const TSaveFailureNotice::kNoticeDialog =
    "DisplayDialog {\"scripts/ok_full.lua\",body "
    "=\"#\"..GetString(\"save_failed_text\"),title = "
    "\"#\"..GetString(\"save_failed_title_text\")};";

TSaveFailureNotice::TSaveFailureNotice() : mFailuresBefore(TSafeSave::FailureCount()) {}

bool TSaveFailureNotice::CanShowOver(TWindowManager* windows) {
    TModalWindow* top = windows->GetTopModalWindow();
    // Not over a splash picture, a loading screen, a movie or another dialog: they would hide
    // it or close it with themselves.
    if (!top) return false;
    if (top->GetChildWindow("GameWindow", -1)) return true;
    // Over the main menu once it is drawn in full and takes clicks: its fade from black and
    // the opening move of a run's first menu stand still under a dialog, which would open
    // over a black screen and leave the player a menu that still holds its clicks.
    auto* menu = TWindow::GetCast<TMainMenu>(top->GetChildWindow("mainmenu", -1));
    return menu && menu->IsInputEnabled() && menu->GetOverlayAlpha() <= 0.0f;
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
