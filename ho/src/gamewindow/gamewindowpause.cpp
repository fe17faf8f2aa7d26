// The game window's pause: requests from the game manager (shown on the next tick, or once
// the pause block is free and the delay has passed), Escape, the window clock and the sounds;
// and the front end's dialogs the chapter's scripts open over the game.
#include "ambience/ambientsystem.h"
#include "base/blocksystem.h"
#include "core/base/debug.h"
#include "core/platform/event.h"
#include "core/script/luatext.h"
#include "core/time/clock.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "cursor/overlaycursor.h"
#include "gamewindow/gamewindow.h"
#include "soundsystem/soundsystem.h"

char const* const gamewindow::kPauseDialog = "DisplayDialog{\"scripts/pause.lua\"};";

void gamewindow::SetRequestToPause(bool request, bool delayed) {
    mPauseRequested = request;
    mPauseDelayed = delayed;
    if (!request) mPauseTimer = 0.0f;
}

void gamewindow::ShowPauseDialog() {
    RunInWindowScript(kPauseDialog, "the pause dialog");
}

void gamewindow::ShowDialog(str script) {
    // The dialog covers the room, which hears of no move until it closes: the zone under the
    // pointer and its hover text go as the dialog opens, as they do for the pause dialog.
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->FlushZones();
    RunInWindowScript("DisplayDialog{" + LuaQuoted(script, '"') + "};", script.c_str());
}

void gamewindow::RunInWindowScript(str const& text, char const* what) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script) {
        WriteDbg("Game window: no window script to show %s", what);
        return;
    }
    script->DoLuaString(text.c_str(), -1, 0);
}

bool gamewindow::OnTaskAnimate() {
    uint32_t const now = Now();
    if (!mClockStarted) {
        mClockStarted = true;
        mLastTick = now;
        return true;
    }
    float const dt = static_cast<float>((now - mLastTick) / 1000.0);
    mLastTick = now;
    if (mPauseRequested && mPauseDelayed) {
        mPauseTimer += dt;
        if (!mBlockSystem->IsBlocked(TBlockSystem::kPauseMenu) && mPauseTimer >= mPauseDelay) {
            SetRequestToPause(false, false);
            ShowPauseDialog();
        }
    } else if (mPauseRequested) {
        SetRequestToPause(false, false);
        ShowPauseDialog();
    }
    return true;
}

bool gamewindow::OnKeyDown(char key, unsigned) {
    if (key != TEvent::kEscape) return false;
    if (mBlockSystem->IsBlocked(TBlockSystem::kPauseMenu)) return false;
    OverlayCursor::GetInstance()->RequestCursor("cur_normal");
    ShowPauseDialog();
    // The key is not consumed.
    return false;
}

void gamewindow::StartAnimation() {
    if (TWindowAnim* anim = GetWindowAnim()) anim->GetClock()->Start();
}

void gamewindow::StopAnimation() {
    if (TWindowAnim* anim = GetWindowAnim()) anim->GetClock()->Pause();
}

void gamewindow::PauseAllSound(bool pause) {
    TSoundSystem::GetInstance()->PauseAllPlayingSound(pause);
    TAmbientSystem::GetInstance()->PauseAllAmbient(pause);
}
