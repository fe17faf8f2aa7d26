// The game window's chapter: building it and everything that serves it, finishing it, and the
// player's progress that goes with that.
#include "ambience/ambientsystem.h"
#include "base/blocksystem.h"
#include "base/gamehostinterface.h"
#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "effects/fx_screen.h"
#include "frontend/playerprogress.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "hud/gui.h"
#include "save/savesystem.h"
#include "scene/chapter.h"

void gamewindow::LoadChapter(tElement* element) {
    StartedNewGame();

    TModalWindow* modal = FindParentModal();
    mTaskManager = std::make_unique<TTaskManager>();
    mGameScreen = new gamescreen;
    mChapter = std::make_unique<chapter>(modal);
    mSceneEffects = new TFX_Screen;
    mGuiEffects = new TFX_Screen;

    mGameScreen->AdoptChild(mSceneEffects, false);
    mGui = new TGui;
    mGui->mBlockSystem = mBlockSystem.get();
    mGui->AdoptChild(mGuiEffects, false);
    // Code run during the rest of the set-up reaches the HUD through the registry.
    TWiseGuy::GetInstance()->mGui = mGui;

    // The HUD comes last: it is hit-tested first and lets what it does not take through.
    AdoptChild(mGameScreen, false);
    AdoptChild(mGui, false);

    mGui->CInit();
    mGameScreen->CInit();
    mSceneEffects->CInit();
    mGuiEffects->CInit();
    mGameScreen->SetChapter(mChapter.get());

    RegisterScripts();

    mTaskManager->mClock = modal ? modal->GetClock() : nullptr;
    mTaskManager->mChapter = mChapter.get();
    mTaskManager->mGui = mGui;
    mTaskManager->mGameScreenLayer = mSceneEffects;
    mTaskManager->mGuiLayer = mGuiEffects;
    mTaskManager->mModal = modal;
    mTaskManager->RegisterLuaScripts();
    mTaskManager->mGameWindow = this;

    TAmbientSystem::GetInstance()->SetGameWindow(modal);

    // A chapter filled from the whole-chapter snapshot builds no rooms of its own.
    if (mElementString.empty()) {
        mChapter->Init(element, &TSaveSystem::MakeFor);
    } else {
        mChapter->Init2(element);
    }

    // The chapter fades in under the HUD layer's fader.
    if (boost::shared_ptr<TSprite> fader = mGuiEffects->GetFader()) fader->mDrawSpec.mAlpha = 1.0f;
    mTaskManager->GuiFade(0.0f, false);

    TWiseGuy::GetInstance()->AddKnowledge(mChapter.get(), mGameScreen, mGui, mTaskManager.get(),
                                          mSceneEffects, mGuiEffects, mBlockSystem.get());
    // The hint and shine systems read the chapter's rooms from now until the chapter ends.
    mGui->SetRoomView(mChapter.get());
}

void gamewindow::QuitToMainMenu() {
    // Once only: a second call would finish the next element too.
    if (!mRunning) return;
    SaveCurrentLevel(mElement ? mElement->mName : str());
    // Running tasks leave the clock of the modal level before it goes.
    if (mTaskManager) mTaskManager->FlushClocks();
    // The pop ends the level's tasks at once: their ends must not resume the chapter's
    // waiting scripts, which end with it.
    if (SuperCommander* commander = SuperCommander::GetExisting()) commander->SetStop(true);
    if (TModalWindow* modal = FindParentModal()) {
        if (TWindowManager* windows = TWindowManager::GetInstance()) windows->PopModal(modal->GetName());
    }
    mRunning = false;
    // Finished: the save is cleared now, while the chapter is still the one it belongs to.
    EndChapter();
    if (TGameHostInterface* host = TGameHostInterface::Find()) host->NotifyElementFinished(true);
}

void gamewindow::SaveCurrentLevel(str name) {
    TPlayerProgress::SetSavedLevel(name);
}

void gamewindow::StartedNewGame() {
    TPlayerProgress::SetStartedNewGame(true);
}
