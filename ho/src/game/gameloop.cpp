#include "game/gameloop.h"

#include "ambience/ambientsystem.h"
#include "base/resourcemanager.h"
#include "base/wiseguy.h"
#include "comics/flashcomics.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/script/luabind.h"
#include "core/task/task.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "cursor/overlaycursor.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "frontend/dialogvolumes.h"
#include "frontend/settings.h"
#include "frontend/splashwindow.h"
#include "game/gamemanager.h"
#include "game/gamesoundsource.h"
#include "game/savefailurenotice.h"
#include "game/windowtypetable.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"

char const* const TGameLoop::kMainLoopScript = "scripts/mainloop.lua";

namespace {

// A step of start-up or shutdown, for content authors who follow the start in the log.
void TraceGameLoopStep(char const* stage, char const* step) {
    if (TPlatform::IsEnabled(TPlatform::kVerboseDebug)) WriteDbg("Game %s: %s", stage, step);
}

char const kFullScreenFailedDialog[] =
    "DisplayDialog {\"scripts/ok_full.lua\",body "
    "=\"#\"..GetString(\"options_cannot_switch_to_fullscreen_mode_text\"),title = "
    "\"#\"..GetString(\"options_fullscreen_failed_title_text\")};";
char const kWindowFailedDialog[] =
    "DisplayDialog {\"scripts/ok_full.lua\",body "
    "=\"#\"..GetString(\"options_cannot_switch_to_windowed_mode_text\"),title = "
    "\"#\"..GetString(\"options_fullscreen_failed_title_text\")};";

}  // namespace

bool TGameLoop::Startup() {
    // Without the front end's first script there is nothing to show: the game ends before it
    // opens a window.
    if (!TFile::Exists(kMainLoopScript)) {
        WriteDbg("The start-up script assets/%s is missing; the game cannot start.", kMainLoopScript);
        mPlatform->Exit(1);
        return false;
    }

    TraceGameLoopStep("start-up", "window title and display");
    mPlatform->SetWindowTitle("Hollow Clues: The Brass Compass Riddle\u2122");
    // Windowed first; the settings then apply the player's display mode.
    mPlatform->SetDisplay(1024, 768, false);
    TWindowManager* windows = mPlatform->GetWindowManager();
    // Without a display (its failure is logged and ends the program) nothing can be shown.
    if (!windows || !windows->GetScreen()) return false;

    TraceGameLoopStep("start-up", "configuration and renderer options");
    TPlatform::SetConfig(TPlatform::kVsyncWindowedMode, "1");
    if (TRenderer* renderer = TRenderer::GetInstance()) {
        renderer->SetOption("fps", "0");
        renderer->SetOption("new_subtractive", "1");
        renderer->SetOption("new_render_blend", "1");
        renderer->SetOption("texture_rectangle", "1");
    }
    TPlatform::SetConfig("texturememorymax", "300000000");

    TraceGameLoopStep("start-up", "system cursor");
    mPlatform->ShowCursor(true);

    TraceGameLoopStep("start-up", "cursor overlay");
    OverlayCursor::Create(TPoint(1, 1));

    TraceGameLoopStep("start-up", "settings");
    // Creating the settings replaces the flag with the result of the preferences' checksum test.
    __bPrefsDatCorrupted = true;
    TSettings::CreateSettings();
    TSettings::GetInstance()->InitGameToSettings();

    TraceGameLoopStep("start-up", "window types");
    TWindowTypeTable::Register(windows);

    TraceGameLoopStep("start-up", "main menu flag");
    __mMainMenuFirst = true;

    TraceGameLoopStep("start-up", "game map");
    TGameManager::GetInstance()->LoadXml(TGameManager::kGameMapFile);
    TGameManager::RegisterLuaFunctions();

    // Made before the start-up script runs: a script that starts a game at once finds the
    // chapter's Lua functions bound in the script commander, as the play entry of the menu does.
    TraceGameLoopStep("start-up", "object registry");
    TWiseGuy::GetInstance();
    TraceGameLoopStep("start-up", "resource manager");
    // "resources.xml" names its sounds, music and ambiences through the game's systems.
    TGameSoundSource::Install();
    TResourceManager::GetInstance();
    TraceGameLoopStep("start-up", "script commander");
    SuperCommander::GetInstance();

    TWindowScript* script = windows->GetScript();
    TraceGameLoopStep("start-up", "SplashWindow");
    if (script) LuaBindFunction(script->GetState(), "SplashWindow", &SplashWindow);

    TraceGameLoopStep("start-up", kMainLoopScript);
    // The script hands back the function that becomes the front end's dialog coroutine.
    bool returnedFunction = false;
    if (!script || !script->RunScript(str(kMainLoopScript), &returnedFunction)) {
        WriteDbg("The start-up script assets/%s failed to load or run; the game cannot start.",
                 kMainLoopScript);
        mPlatform->Exit(1);
        return false;
    }
    if (!returnedFunction) {
        WriteDbg("The start-up script assets/%s does not return a function; the game cannot start.",
                 kMainLoopScript);
        mPlatform->Exit(1);
        return false;
    }
    return true;
}

TGameLoop::TGameLoop(TPlatform* platform)
    : mPlatform(platform), mSaveFailureNotice(std::make_unique<TSaveFailureNotice>()) {}

TGameLoop::~TGameLoop() = default;

bool TGameLoop::Turn() {
    mPlatform->GetEvent(&mEvent);
    if (!Dispatch(&mEvent)) return false;
    mSaveFailureNotice->Check(mPlatform->GetWindowManager());
    return true;
}

bool TGameLoop::Dispatch(TEvent* event) {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->HandleEvent(event, false);
    switch (event->type) {
        case TEvent::kKeyDown:
            // Control-Tab (control alone) leaves full screen; in a window it does nothing here.
            if (event->code == TEvent::kTab && event->modifiers == TEvent::kControl && gSettings &&
                TSettings::IsFullScreen()) {
                gSettings->ToggleFullScreen();
            }
            break;
        case TEvent::kActivate:
            // In the background the game pauses; back in front the pause request is withdrawn
            // and the player's volumes go back on what plays.
            if (event->code == 0) TGameManager::GetInstance()->PauseRequest(true);
            if (event->code == 1) {
                TGameManager::GetInstance()->PauseRequest(false);
                TSoundSystem::GetInstance()->RestoreMusicVolume();
                TSoundSystem::GetInstance()->RestoreSoundsVolume();
            }
            break;
        case TEvent::kCloseRequest:
            // Closing always ends the game, after a running splash sequence or movie is
            // finished; nothing further is played.
            TGameManager::GetInstance()->mQuitting = true;
            FinishSplash();
            event->type = TEvent::kQuit;
            break;
        case TEvent::kFullScreenToggled:
            ReportDisplaySwitch();
            break;
        default:
            break;
    }
    if (event->type == TEvent::kQuit) return false;
    if (TWindowManager* windows = mPlatform->GetWindowManager()) windows->HandleEvent(event);
    return true;
}

void TGameLoop::FinishSplash() {
    TWindowManager* windows = mPlatform->GetWindowManager();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    if (!top) return;
    if (TSplashWindow* splash = TWindow::GetCast<TSplashWindow>(top->GetChildWindow("splash", -1)))
        splash->Exit();
    // A movie playing ends as it would by itself.
    if (TFlashComics* flash = TWindow::GetCast<TFlashComics>(top->GetChildWindow("flash", -1)))
        flash->Finish();
}

void TGameLoop::ReportDisplaySwitch() {
    TWindowManager* windows = mPlatform->GetWindowManager();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    // A dialog open over the switch (options, pause) shows the mode now in force on its switch.
    if (top) TDialogVolumes::SetButtonOn(top, "fullscreen", TSettings::IsFullScreen());
    // One notice at a time.
    if (top && top->GetChildWindow("ok_full_screen", -1)) return;
    if (!gSettings) return;
    int const result = gSettings->CheckAfterFullScreen();
    char const* dialog = nullptr;
    if (result == TSettings::kFullScreenFailed) dialog = kFullScreenFailedDialog;
    if (result == TSettings::kWindowFailed) dialog = kWindowFailedDialog;
    if (!dialog) return;
    if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(dialog, -1, 0);
}

void TGameLoop::Shutdown() {
    TraceGameLoopStep("shutdown", "stop flags");
    // The game window saves its chapter while the program quits; queued in-game scripts are
    // no longer resumed while the windows go.
    TGameManager::GetInstance()->mQuitting = true;
    if (SuperCommander* commander = SuperCommander::GetExisting()) commander->SetStop(true);
    if (TWindowManager* windows = mPlatform->GetWindowManager()) {
        TraceGameLoopStep("shutdown", "modal levels");
        // Every level above the screen root, named by its window id.
        while (TModalWindow* top = windows->GetTopModalWindow()) {
            if (top == windows->GetScreen()) break;
            windows->PopModal(top->GetIdText());
            if (windows->GetTopModalWindow() == top) break;  // it would not go: do not spin
        }
        TraceGameLoopStep("shutdown", "windows");
        // The popped windows are destroyed here (the game window saves its chapter then).
        TEvent quit;
        quit.type = TEvent::kQuit;
        windows->HandleEvent(&quit);
    }
    TraceGameLoopStep("shutdown", "particle task");
    if (TTask* task = TFxSprite::PeekAnimTask()) {
        if (mPlatform->OrphanTask(task)) delete task;
    }
    TraceGameLoopStep("shutdown", "object registry");
    TWiseGuy::Shutdown();
    TraceGameLoopStep("shutdown", "resource manager");
    TResourceManager::Shutdown();
    TraceGameLoopStep("shutdown", "sound system");
    TSoundSystem::Shutdown();
    TraceGameLoopStep("shutdown", "ambience");
    TAmbientSystem::Shutdown();
    TraceGameLoopStep("shutdown", "settings");
    TSettings::DeleteSettings();
    TraceGameLoopStep("shutdown", "cursor overlay");
    OverlayCursor::ShutDown();
    TraceGameLoopStep("shutdown", "script commander");
    SuperCommander::Shutdown();
    TraceGameLoopStep("shutdown", "game manager");
    TGameManager::Shutdown();
}
