#include "gamewindow/gamewindow.h"

#include "ambience/ambientsystem.h"
#include "base/blocksystem.h"
#include "base/gamehostinterface.h"
#include "base/gametime.h"
#include "base/luaglobalbinder.h"
#include "base/supercommanderscript.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/render/begin2d.h"
#include "core/window/modalwindow.h"
#include "core/window/windowanim.h"
#include "cursor/overlaycursor.h"
#include "effects/fx_screen.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/taskmanager.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"

VELMORA_WINDOW_FACTORY(gamewindow)

gamewindow::gamewindow()
    : mBlockSystem(std::make_unique<TBlockSystem>()), mLiveness(std::make_shared<TLuaLiveness>()) {
    SetName("GameWindow");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    // The default focus of its own level is set by Start: made before that level is pushed, the
    // window would otherwise become the focus of the level below, which it is not part of.
    // A new chapter's scripts may run again.
    if (SuperCommander* commander = SuperCommander::GetExisting()) commander->SetStop(false);
}

gamewindow::~gamewindow() {
    // Scripts run from here on find this window's functions inert.
    mLiveness.reset();
    EndChapter();
    // The game screen forgets the chapter before it goes.
    if (mGameScreen) mGameScreen->SetChapter(nullptr);
    mTaskManager.reset();
    mChapter.reset();
    // The HUD holds the block counters: the child windows go first.
    while (!GetChildren().empty()) delete GetChildren().front();
    mGameScreen = nullptr;
    mGui = nullptr;
    mSceneEffects = nullptr;
    mGuiEffects = nullptr;
    mBlockSystem.reset();
}

void gamewindow::EndChapter() {
    if (mChapterEnded) return;
    mChapterEnded = true;
    SuperCommander* commander = SuperCommander::GetExisting();
    // Waiting scripts are not resumed while the chapter's tasks go.
    if (commander) commander->SetStop(true);
    if (mChapter) {
        TGameHostInterface* host = TGameHostInterface::Find();
        if (mRunning || (host && host->IsQuitting())) {
            mChapter->Save();
        } else {
            mChapter->CleanSave();
        }
    }
    mTaskManager.reset();
    TSoundSystem::GetInstance()->StopAmbient();
    TSoundSystem::GetInstance()->StopMusic();
    TAmbientSystem::GetInstance()->DeleteRef();
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) {
        cursor->FlushZones();
        cursor->CleanText();
        cursor->ClearHand();
    }
    if (TWiseGuy* registry = TWiseGuy::PeekInstance()) registry->FlushKnowledge();
    if (mGui) mGui->SetRoomView(nullptr);
    if (commander) commander->FlushQueue();
    // Left during play: the game manager lets go of the element without loading the next.
    if (mRunning) {
        if (TGameHostInterface* host = TGameHostInterface::Find()) host->NotifyElementQuit(this);
    }
}

void gamewindow::Start() {
    if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
    StartWindowAnimation(kStepMs, true, true, false);
    LoadChapter(mElement);
}

void gamewindow::Draw() {
    TBegin2d block;
}

void gamewindow::PostDraw() {
    TBegin2d block;
}

uint32_t gamewindow::Now() {
    return WindowTime(this);
}

void gamewindow::ComicsDoneNotify(str name) {
    if (mChapter) mChapter->SetGlobalState(name, "finished");
}

void gamewindow::ScriptQuitToMainMenu() {
    SuperCommanderScript::Send("QuitGame();", "");
}
