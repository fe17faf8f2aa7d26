/*
 * Plays a cut-scene from script to fade-out, driven by window ticks, mouse input and the messages
 * of finished tasks. Start builds the scene and then the task manager, binds the Lua functions and
 * runs the main script, so the file name and the in-game flag must be set before it. Scripts push
 * tasks; their end messages come back through OnMessage, which resumes the script. The Skip button
 * and the scripts' Comics_Finish meet in BeginFinish, which asks for the next scene or starts the
 * fade. The tick carries out either one and at full black calls Finish.
 */
#include "comics/animationengine.h"

#include <algorithm>
#include <cstdlib>

#include "base/gamehostinterface.h"
#include "base/gametime.h"
#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "base/telement.h"
#include "comics/ataskmanager.h"
#include "comics/comics_dialog.h"
#include "comics/comicstask.h"
#include "comics/fx_layered_scene.h"
#include "comics/spritebutton.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/playerprogress.h"
#include "soundsystem/soundsystem.h"

TAnimationEngine::TAnimationEngine() {
    SetName("comics");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    if (TSoundSystem* sound = TSoundSystem::PeekInstance()) sound->StopMusic();
    mSkipButton = std::make_unique<TSpriteButton>(TVec2(958.0f, 750.0f));
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    str const text = strings ? strings->GetString("click_to_continue_text", str(), str(), str(), str(), str())
                             : str("click_to_continue_text");
    mContinueLabel = TTextGraphic::Create(text, 215, 29, TTextGraphic::kCenter | TTextGraphic::kVCenter,
                                          "fonts/georgia.mvec", 24, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    mScript = NewScript();
}

TAnimationEngine::~TAnimationEngine() {
    // Gone without finishing (its level popped from outside): the waiting task ends too.
    if (mComicsTask) mComicsTask->NotifyComicsFinish();
    mComicsTask = nullptr;
    // The scene first (its dialog strips and bars tasks let go of it), then the manager, which
    // ends the tasks still running; their last messages find no player and are dropped.
    mScene.reset();
    // Left to implicit destruction the manager would go before the scene, because members die in
    // reverse order of declaration.
    mTaskManager.reset();
    mSkipButton.reset();
    TTextGraphic::Destroy(mContinueLabel);
    mContinueLabel = nullptr;
    mScript.reset();
}

std::unique_ptr<TScript> TAnimationEngine::NewScript() {
    // A scene stuck in a loop or growing without bound cannot hold the game.
    return std::make_unique<TScript>(TLuaBudget::kGameScript);
}

void TAnimationEngine::SendChapterData(tElement* element) {
    mElementName = element ? element->mName : str();
}

uint32_t TAnimationEngine::AnimationTime() {
    return WindowTime(this);
}

void TAnimationEngine::Init(TWindowStyle& style) {
    TWindow::Init(style);
    StartWindowAnimation(kGameTickMs, true, true, false);
    mLastTick = AnimationTime();
}

void TAnimationEngine::Start() {
    mScene = std::make_unique<TFX_Layered_Scene>(TSprite::Create(0));
    // An in-game cut-scene plays over the room it was started in: no black under its layers.
    if (mInGame) mScene->SetBackdropShown(false);
    // The manager keeps the raw scene pointer, so the scene has to exist first, and both must
    // precede RegisterScripts, which binds the manager's functions only when there is a manager.
    mTaskManager = std::make_unique<TATaskManager>(mScene.get());
    mTaskManager->SetPlayer(this);
    mSkipButton->SetSprites("comics.button_up.png", "comics.button_up.png", "comics.button_over.png");
    mSkipButton->SetText("Skip");

    boost::shared_ptr<TTexture> black;
    if (TResourceManager* resources = TResourceManager::PeekInstance())
        black = resources->GetTexture("comics.blackbg");
    if (!black) WriteDbg("Comics: no picture \"comics.blackbg\"; the fade-out shows nothing");
    mFadeSprite = TSprite::Create(0, black);
    // The fade picture starts transparent and is pinned with its own (0, 0) point on the window's
    // origin; the tick raises its alpha once mFinishing is set.
    mFadeSprite->mDrawSpec.mAlpha = 0.0f;
    mFadeSprite->mDrawSpec.mMatrix[2] = TVec3(0.0f, 0.0f, 1.0f);
    mFadeSprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mFadeSprite->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;

    RegisterScripts(mScript.get());
    StartWindowAnimation(kGameTickMs, true, true, false);
    mScene->SetClock(FindParentModal());
    mLastTick = AnimationTime();
    if (!mScript->RunScript(mFile))
        WriteDbg("Comics: \"%s\" did not run; the scene stays empty", mFile.c_str());
}

void TAnimationEngine::Suicide() {
    if (mFinished) return;
    mFinished = true;
    // The modal window is found through the parent chain, so it must be looked up before
    // OrphanChild cuts that chain; Finish keeps the same order.
    TModalWindow* modal = FindParentModal();
    TWindowManager* windows = TWindowManager::GetInstance();
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    if (windows) {
        windows->SafeDestroyWindow(this);
        if (modal) windows->PopModal(modal->GetIdText());
    }
}

// Reached from Lua and from the Skip button. With scenes A and B queued and started, the first
// call leads to A, the next to B and the third, finding the queue empty, to the fade-out. Several
// calls within one tick count as one.
void TAnimationEngine::BeginFinish() {
    if (mScenesStarted) {
        // Never switch scenes inside the Lua call that asked: the old state is still running.
        mNextSceneRequested = true;
        return;
    }
    mFinishing = true;
    if (mScript) mScript->Pause();
}

void TAnimationEngine::NextScene() {
    if (!mSceneFiles.empty()) {
        str const file = mSceneFiles.front();
        mSceneFiles.pop_front();
        PlayScene(file);
        return;
    }
    // Scene mode ends here, so a further BeginFinish goes straight to the fade branch.
    mScenesStarted = false;
    mFinishing = true;
    if (mScript) mScript->Pause();
}

// The old scene is taken down completely before the new state is built. The counter goes up before
// RunScript because tasks the new script pushes while it runs are stamped with it: the main
// script's tasks carry 0, the first scene's 1, so a late end stamped 0 no longer resumes anything.
void TAnimationEngine::PlayScene(str file) {
    if (mScene) mScene->ClearAll();
    if (mTaskManager) mTaskManager->FlushTasks();
    if (TSoundSystem* sound = TSoundSystem::PeekInstance()) sound->KillAllPlayingSound();
    mScript.reset();
    mScript = NewScript();
    RegisterScripts(mScript.get());
    ++mSceneCounter;
    if (!mScript->RunScript(file)) WriteDbg("Comics: scene \"%s\" did not run; it stays empty", file.c_str());
}

bool TAnimationEngine::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = AnimationTime();
    // Unsigned subtraction survives the wrap of the millisecond counter: from 4294967291 to 5 it
    // gives 10 ms, a step of 0.01 s.
    float const dt = static_cast<float>(static_cast<uint32_t>(now - mLastTick)) / 1000.0f;
    mLastTick = now;

    if (mFinishing && mFadeSprite) {
        mFadeSprite->mDrawSpec.mAlpha += dt;
        if (mFadeSprite->mDrawSpec.mAlpha >= 1.0f) {
            mFadeSprite->mDrawSpec.mAlpha = 1.0f;
            Finish();
            return true;
        }
    }

    // The label's alpha swings between 1 and 0.5 at one unit a second, half a second each way, and
    // is clamped at both ends so that a long step cannot overshoot. It runs while the label is
    // hidden too.
    if (mLabelRising) {
        if (mLabelAlpha < 1.0f) mLabelAlpha += dt;
        if (mLabelAlpha >= 1.0f) {
            mLabelAlpha = 1.0f;
            mLabelRising = false;
        }
    } else {
        if (mLabelAlpha > 0.5f) mLabelAlpha -= dt;
        if (!(mLabelAlpha > 0.5f)) {
            mLabelAlpha = 0.5f;
            mLabelRising = true;
        }
    }

    if (mScene) mScene->OnTaskAnimate(dt);
    if (mNextSceneRequested) {
        // Cleared before NextScene, since the new scene's script may ask to finish while it is
        // being run; clearing afterwards would lose that request.
        mNextSceneRequested = false;
        NextScene();
    }
    return true;
}

float TAnimationEngine::GetFadeAlpha() const {
    return mFadeSprite ? mFadeSprite->mDrawSpec.mAlpha : 0.0f;
}

void TAnimationEngine::Draw() {
    TBegin2d block;
    if (mScene) mScene->Draw();
    TDrawSpec const spec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
    if (mSkipButton) mSkipButton->GetRoot()->Draw(spec, -1);
    if (mLabelVisible && mContinueLabel)
        mContinueLabel->Draw(TRect(405, 735, 620, 764), 1.0f, 0, mLabelAlpha);
    if (mFinishing && mFadeSprite) mFadeSprite->Draw(spec, -1);
}

bool TAnimationEngine::OnMessage(TMessage* message) {
    if (SuperCommanderScript* script = TMessage::GetCast<SuperCommanderScript>(message))
        return SuperCommander::GetInstance()->OnMessage(script);
    auto* game = TMessage::GetCast<GameWindowMessage>(message);
    if (!game || game->type != str("Notify") || game->target != str("TATaskManager")) return false;
    // param2 holds the scene counter the task was stamped with and param3 its wait flag as text; a
    // message that fails the test is still taken as handled.
    if (game->command == str("TaskIsDone")) {
        // Only the current scene's tasks resume its script; ends of a replaced scene are dropped.
        if (game->param3 == str("yes") && std::atoi(game->param2.c_str()) == mSceneCounter && mScript &&
            !mFinishing)
            mScript->Resume(0);
        return true;
    }
    if (game->command == str("ClickSeen")) {
        mLabelVisible = true;
        return true;
    }
    if (game->command == str("ClickNotSeen")) {
        mLabelVisible = false;
        return true;
    }
    return false;
}

bool TAnimationEngine::OnMouseDown(TPoint const& point) {
    if (mSkipButton) mSkipButton->OnMouseDown(point);
    // A copy: a strip may close and leave the list on this press.
    std::vector<TComics_dialog*> const listeners = mListeners;
    // An earlier strip's handling of this press may have removed a later one; looking it up in the
    // live list first keeps its stale pointer from being used.
    for (TComics_dialog* dialog : listeners)
        if (std::find(mListeners.begin(), mListeners.end(), dialog) != mListeners.end())
            dialog->OnMouseDown(point);
    return true;
}

bool TAnimationEngine::OnMouseUp(TPoint const& point) {
    // In scene mode Skip leaves just the current scene, not the whole cut-scene.
    if (mSkipButton && mSkipButton->OnMouseUp(point)) BeginFinish();
    return true;
}

bool TAnimationEngine::OnMouseMove(TPoint const& point) {
    if (mSkipButton) mSkipButton->OnMouseMove(point);
    return true;
}

bool TAnimationEngine::OnKeyDown(char key, unsigned modifiers) {
    // Letters arrive upper-case; the upper-case letter is the one typed with Shift.
    if (key != 'X' || !(modifiers & TEvent::kShift)) return false;
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) {
        cursor->mDebug = !cursor->mDebug;
        cursor->SetSystemMode(!cursor->mSystemMode);
    }
    return true;
}

void TAnimationEngine::SaveLevel() const {
    if (mElementName.empty() || mInGame) return;
    TPlayerProgress::SetSavedLevel(mElementName);
}

void TAnimationEngine::Finish() {
    if (mFinished) return;
    mFinished = true;
    mFinishing = false;
    if (TSoundSystem* sound = TSoundSystem::PeekInstance()) sound->KillAllPlayingSound();
    SaveLevel();
    if (mComicsTask) mComicsTask->NotifyComicsFinish();
    mComicsTask = nullptr;
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* modal = FindParentModal();
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    if (windows) {
        windows->SafeDestroyWindow(this);
        if (modal) windows->PopModal(modal->GetIdText());
    }
    // The host is told last, with progress saved and the modal level popped. mInGame and mFile are
    // still read here, so the window must outlive SafeDestroyWindow until this function returns.
    TGameHostInterface* host = TGameHostInterface::Find();
    if (!host || host->IsQuitting()) return;
    if (mInGame)
        host->NotifyInGameComicsFinish(mFile);
    else
        host->NotifyElementFinished(false);
}

// Duplicates are not filtered: a strip added twice hears a press twice and needs two removals.
void TAnimationEngine::AddListener(TComics_dialog* dialog) {
    if (dialog) mListeners.push_back(dialog);
}

void TAnimationEngine::RemoveListener(TComics_dialog* dialog) {
    auto const found = std::find(mListeners.begin(), mListeners.end(), dialog);
    if (found != mListeners.end()) mListeners.erase(found);
}
