// "MainMenu": the game's title screen. One window over the whole 1024 x 768 screen that
// draws a night landscape as a tree of sprites (sky, mountains, the city with its lighthouse
// and lights, drifting fog, the hero with his lantern, the stones that carry the five menu
// entries, the title with its moth) and turns clicks on five fixed screen rectangles into
// scripts of the window script's state. Its nine Lua functions let the menu's scripts fade,
// pause and re-label it; they are taken back when the menu is destroyed.
//
// The first menu of a run plays an opening camera move (3 s, input off); a new game started
// without a save plays a curtain-and-red transition with the play sound and then runs
// "scripts/mm_play_press.lua" once.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/luaglobals.h"
#include "base/texturerefreshlistenerinterface.h"
#include "core/base/random.h"
#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "core/math/vec3.h"
#include "core/window/window.h"
#include "mainmenu/mm_cyclemanager.h"

class TAnimatedSprite;
class TMMSoundDeadNotifier;
class TSound;
class TSprite;
class TTextSprite;
class TTexture;
class TTextureRefreshTask;
struct lua_State;

// Set by Main at start-up; the first main menu made after that reads and clears it.
extern bool __mMainMenuFirst;

TWindow* TMainMenuDynamicCreate();

class TMainMenu : public TWindow, public TTextureRefreshListenerInterface {
    VELMORA_IDENTITY_WITH_FACTORY(TMainMenu, TWindow)

public:
    // The five entries, in the order of their glow records.
    enum EEntry { kPlay = 0, kHelp = 1, kOptions = 2, kExit = 3, kProfiles = 4, kEntryCount = 5 };
    // Clicks and glows go through the entries in this order.
    static EEntry const kEntryOrder[kEntryCount];
    // The scripts the entries run, by entry.
    static char const* const kEntryScripts[kEntryCount];

    struct sButtonAlpha {
        str mState;
        float mBaseAlpha = 1.0f;  // the profiles entry: the welcome holder's scale
        float mGlowAlpha = 0.0f;
        bool mRising = false;
        TRect mRect;
        // Left and top inclusive, right and bottom exclusive.
        bool Contains(TPoint const& point) const;
    };

    // One opening move of a layer: its scale ("Scale") or translation ("Move") eased from
    // where it was when the task was made to the end value.
    struct sBG_task {
        static sBG_task Create(str type, boost::shared_ptr<TSprite> sprite, TVec2 end, float duration,
                               float delay);
        boost::shared_ptr<TSprite> mSprite;
        str mType;
        float mDuration = 0.0f;
        float mElapsed = 0.0f;
        TVec2 mEnd;
        TVec2 mStart;
        bool mDone = false;
    };

    TMainMenu();
    ~TMainMenu() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnKeyDown(char key, unsigned modifiers) override;
    bool OnKeyUp(char key) override;
    void RefreshTextures() override {}

    // ---- Lua functions (window script's state).
    void ChangeAlpha(float alpha);
    void MainMenuFadeAndScript(float alpha, str text);
    void PauseMe(bool pause);
    void LaunchLocus(bool, unsigned) {}
    void Create_Loading() {}
    void Create_Game() {}
    void SetWelcomeName();
    void SetPlayButtonLabel();
    // True when a sound started.
    bool PlaySound(str name, bool loop);

    void SetAlpha(float alpha);
    // The play sound ended (or never started): the transition may finish; the notifier goes.
    void PlaySoundFinished();

    // ---- The moth.
    void Moth_init();
    void Moth_process(float dt);
    void Moth_attack_init();
    void Moth_back_init();
    void Moth_attack_process(float dt);
    void Moth_back_process(float dt);
    void Moth_common_process();
    void Moth_RAToXY(float r, float a, float* x, float* y) const;
    static float Moth_GetAlpha(float x1, float y1, float x2, float y2);
    static float Moth_Interp(float x, int mode);

    void Init_CycleManager();

    // ---- State, read by tests and the benchmark.
    bool IsInputEnabled() const { return mInputEnabled; }
    bool IsIntroRunning() const { return mIntroRunning; }
    bool IsNewGameRunning() const { return mNewGame; }
    bool IsPlaySoundFinished() const { return mPlaySoundFinished; }
    bool HasSoundNotifier() const { return mSoundNotifier != nullptr; }
    // The sound the play entry starts a new game with (empty: the transition does not wait).
    boost::shared_ptr<TSound> const& GetPlaySound() const { return mPlaySound; }
    void SetPlaySound(boost::shared_ptr<TSound> sound) { mPlaySound = std::move(sound); }
    float GetOverlayAlpha() const { return mOverlayAlpha; }
    float GetOverlayTarget() const { return mOverlayTarget; }
    bool IsFading() const { return mFading; }
    sButtonAlpha const& GetEntry(EEntry entry) const { return mButtonGlow[entry]; }
    std::vector<sBG_task> const& GetIntroTasks() const { return mIntroTasks; }
    TMM_CycleManager const& GetFog() const { return mFog; }
    TVec2 GetMothPosition() const { return mMothPos; }
    TVec2 GetMothTarget() const { return mMothTarget; }
    bool IsMothAttacking() const { return mMothAttacking; }

    boost::shared_ptr<TSprite> mRoot, mBackground, mFarMountains, mCityLayer, mCity;
    boost::shared_ptr<TAnimatedSprite> mLighthouse;
    boost::shared_ptr<TSprite> mCityLights[3];
    boost::shared_ptr<TSprite> mNearGround, mGroundLayer, mGround, mLanternLight, mShadow, mHero;
    boost::shared_ptr<TSprite> mLowerStonesLayer, mUpperStonesLayer, mLowerStones, mUpperStones;
    // By entry (play, help, options, exit); the profiles entry has a glow only.
    boost::shared_ptr<TSprite> mEntryNormal[4], mEntryGlow[4];
    // The play entry's pictures, [play, continue][plain, glowing].
    boost::shared_ptr<TTexture> mPlayPictures[2][2];
    boost::shared_ptr<TSprite> mProfilesGlow, mWelcomeHolder;
    boost::shared_ptr<TTextSprite> mWelcomeText;
    boost::shared_ptr<TSprite> mLowerRoots, mUpperRoots;
    boost::shared_ptr<TSprite> mRed, mRedSpot, mCurtain;
    boost::shared_ptr<TSprite> mOverlay, mTitleLayer, mTitle, mTitleHighlight, mMothGlow;
    boost::shared_ptr<TAnimatedSprite> mMoth;

private:
    void InitGraphics();
    void ShowPrefsCorruptedDialog();
    void ShowLoadingModal();
    void AddIntroTask(str type, boost::shared_ptr<TSprite> const& sprite, TVec2 end);
    void RegisterLuaFunctions(lua_State* L);
    // True when the script ran without an error.
    static bool RunMenuScript(char const* file);
    uint32_t AnimationTime();

    // One frame's steps.
    void AnimateNewGame(float dt);
    // The play script failed: the menu is shown and takes input again.
    void CancelNewGame();
    void AnimateIntro(float dt);
    void AnimateLights(float dt);
    void AnimateEntries(float dt);
    void AnimateOverlay(float dt);
    // Every lit entry fades back to its floor.
    void DropGlows();

    std::unique_ptr<TTextureRefreshTask> mRefreshTask;
    boost::shared_ptr<TSound> mPlaySound;
    str mMusicName;
    std::unique_ptr<TMMSoundDeadNotifier> mSoundNotifier;
    bool mIntroRunning = false;
    bool mPlaySoundFinished = false;
    float mIntroDuration = 3.0f;
    str mScaleTaskName, mMoveTaskName;
    TVec2 mIntroStart[8], mIntroEnd[8];
    std::vector<sBG_task> mIntroTasks;
    bool mInputEnabled = true;
    bool mLanternRising = false;
    bool mLightsRising[3] = {false, false, false};
    sButtonAlpha mButtonGlow[kEntryCount];
    str mLooseName, mGainName, mSmallGlowName, mBigGlowName;
    TVec3 mWelcomeColor;
    float mFogHeights[6] = {536.0f, 538.0f, 484.0f, 515.0f, 466.0f, 400.0f};

    // The moth.
    TVec2 mTitleLayerPos, mTitlePos, mMothCentre;
    float mMothRadius = 35.0f;
    TVec2 mMothPos;
    float mMothScale = 1.0f;
    float mMothHeading = 0.0f;
    float mMothTargetRadius = 0.0f;
    float mMothProgress = 0.0f;
    float mMothTimeFactor = 1.0f;
    float mMothEased = 0.0f;
    bool mMothAttacking = false;
    TVec2 mMothStart, mMothTarget;
    float mMothSmallest = 0.4f;
    float mMothAttackDuration = 8.0f;
    float mMothBackDuration = 0.4f;
    TRandom mRandom;

    TMM_CycleManager mFog;
    float mOverlayTarget = 0.0f;
    float mOverlayAlpha = 1.0f;
    bool mFading = true;
    uint32_t mLastFrameTime = 0;
    str mPendingText;
    bool mRunPending = false;
    bool mCheckUserDone = false;
    float mCurtainStartAlpha = 0.0f, mRedStartAlpha = 0.0f, mSpotStartAlpha = 0.0f;
    bool mNewGame = false;
    bool mRedDone = false;
    // "scripts/mm_play_press.lua" has run at the end of the transition.
    bool mPlayScriptRun = false;
    TLuaGlobals mLuaGlobals{"the main menu"};
};
