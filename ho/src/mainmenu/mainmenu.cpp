/*
 * Builds the main menu as a tree of sprites under mRoot and answers the pointer and the Escape
 * key. The constructor creates the sprites, and Init then starts the music, pushes the loading
 * window and calls InitGraphics to give them pictures, places and parents. Pointer moves change
 * only the named glow states in mButtonGlow, while a press runs the entry's script or, for a
 * player without a save, begins a new game with the input switched off. The black overlay stays
 * outside the tree and is drawn in PostDraw.
 */
#include "mainmenu/mainmenu.h"

#include <utility>

#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "base/texturerefreshtask.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/asset/assetmap.h"
#include "core/base/debug.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/sound/sound.h"
#include "core/sprite/sprite.h"
#include "core/text/markupescape.h"
#include "core/text/stringtable.h"
#include "core/text/textsprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "frontend/loadingscreen.h"
#include "frontend/playerprogress.h"
#include "frontend/settings.h"
#include "mainmenu/mmsounddeadnotifier.h"
#include "soundsystem/soundsystem.h"
#include "ui/textlabelspider.h"

// When set, the next menu built plays the intro. The constructor clears it, so a menu built later
// starts with its layers already at their end places.
bool __mMainMenuFirst = false;

VELMORA_WINDOW_FACTORY(TMainMenu)

TMainMenu::EEntry const TMainMenu::kEntryOrder[kEntryCount] = {kPlay, kOptions, kHelp, kExit, kProfiles};

// Indexed by EEntry, which runs play, help, options, exit, profiles. kEntryOrder above is another
// order, the one in which the entries are tested against the pointer.
char const* const TMainMenu::kEntryScripts[kEntryCount] = {
    "scripts/mm_play_press.lua", "scripts/mm_help_press.lua",     "scripts/mm_options_press.lua",
    "scripts/mm_exit_press.lua", "scripts/mm_profiles_press.lua",
};

namespace {

char const* const kMainMenuArt = "images/bgs/graphics/main_menu_new/";

// The flags are assigned and not added, so kUseCenter is the only one left, whatever Create had
// set.
boost::shared_ptr<TSprite> MainMenuPlainSprite(int layer = 0) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    return sprite;
}

boost::shared_ptr<TAnimatedSprite> MainMenuAnimatedSprite(TClock* clock) {
    boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
    sprite->SetClock(clock);
    return sprite;
}

void MainMenuSetPosition(TSprite& sprite, TVec2 position) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
}

// Touches only the two diagonal values, while MainMenuSetPosition writes only the third row, so
// the two can be called in either order without undoing each other.
void MainMenuSetScale(TSprite& sprite, TVec2 scale) {
    sprite.mDrawSpec.mMatrix[0].x = scale.x;
    sprite.mDrawSpec.mMatrix[1].y = scale.y;
}

TWindowScript* MainMenuScript() {
    TWindowManager* windows = TWindowManager::GetInstance();
    return windows ? windows->GetScript() : nullptr;
}

TStringTable* MainMenuStrings() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetStringTable() : nullptr;
}

}  // namespace

// The left and top edges belong to the entry, the right and bottom ones do not: play, from 822 to
// 909, takes x from 822 to 908.
bool TMainMenu::sButtonAlpha::Contains(TPoint const& point) const {
    return point.x >= mRect.left && point.x < mRect.right && point.y >= mRect.top && point.y < mRect.bottom;
}

// Takes the start value from the sprite as it stands now, so the sprite has to be at its first
// place or scale before the task is made. "Move" reads the position and "Scale" the diagonal of
// the matrix; with another type, or without a sprite, the start equals the end and there is
// nothing to cover.
TMainMenu::sBG_task TMainMenu::sBG_task::Create(str type, boost::shared_ptr<TSprite> sprite, TVec2 end,
                                                float duration, float delay) {
    sBG_task task;
    task.mSprite = std::move(sprite);
    task.mType = std::move(type);
    task.mEnd = end;
    task.mDuration = duration - delay;
    task.mElapsed = 0.0f;
    task.mDone = false;
    task.mStart = end;
    if (task.mSprite) {
        TMat3 const& matrix = task.mSprite->mDrawSpec.mMatrix;
        if (task.mType == str("Move")) task.mStart = TVec2(matrix[2].x, matrix[2].y);
        if (task.mType == str("Scale")) task.mStart = TVec2(matrix[0].x, matrix[1].y);
    }
    return task;
}

TMainMenu::TMainMenu() {
    SetName("mainmenu");
    // The overlay begins fully opaque with 0 as its target, so the menu comes up out of black.
    mOverlayTarget = 0.0f;
    mOverlayAlpha = 1.0f;
    mFading = true;
    mRunPending = false;
    mLastFrameTime = 0;

    if (TWindowScript* script = MainMenuScript()) RegisterLuaFunctions(script->GetState());

    mMusicName = "music1";
    mScaleTaskName = "Scale";
    mMoveTaskName = "Move";
    mIntroDuration = 3.0f;
    mInputEnabled = true;
    // mIntroRunning also makes AddIntroTask queue its tasks and makes InitGraphics put the layers
    // at their start places. The input stays off meanwhile, as the entries' pictures are not yet
    // where their rectangles are.
    if (__mMainMenuFirst) {
        mIntroRunning = true;
        mInputEnabled = false;
        __mMainMenuFirst = false;
    }

    // Slots 1 and 2 are scales, for the background and the far mountains. Slots 3 to 7 are
    // positions, for the city, near ground, ground, lower stones and upper stones layers: the near
    // ground, for one, goes from (475, 510) to (501, 472). Slot 0 is left at its default.
    static TVec2 const kIntroStarts[8] = {{},         {1, 1},  {1.1f, 1.1f}, {0, 30},
                                          {475, 510}, {0, 20}, {6, 25},      {-25, -25}};
    static TVec2 const kIntroEnds[8] = {{}, {1.2f, 1.2f}, {1, 1}, {0, 0}, {501, 472}, {0, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < 8; ++i) {
        mIntroStart[i] = kIntroStarts[i];
        mIntroEnd[i] = kIntroEnds[i];
    }
    mLooseName = "Loose";
    mGainName = "Gain";
    mSmallGlowName = "SmallGlow";
    mBigGlowName = "BigGlow";
    mWelcomeColor = TVec3(0.6784314f, 0.78431374f, 0.84313726f);

    if (TPlatform* platform = TPlatform::GetInstance()) platform->SetForeground();

    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    TClock* clock = top ? top->GetClock() : nullptr;

    mRoot = MainMenuPlainSprite();
    mBackground = MainMenuPlainSprite();
    mFarMountains = MainMenuPlainSprite();
    mCityLayer = MainMenuPlainSprite();
    for (boost::shared_ptr<TSprite>& lights : mCityLights) lights = MainMenuPlainSprite();
    mCity = MainMenuPlainSprite();
    mLighthouse = MainMenuAnimatedSprite(clock);
    mNearGround = MainMenuPlainSprite();
    mGroundLayer = MainMenuPlainSprite();
    mGround = MainMenuPlainSprite();
    mLanternLight = MainMenuPlainSprite();
    mShadow = MainMenuPlainSprite();
    mHero = MainMenuPlainSprite();
    mLowerStonesLayer = MainMenuPlainSprite();
    mUpperStonesLayer = MainMenuPlainSprite();
    mLowerStones = MainMenuPlainSprite();
    mUpperStones = MainMenuPlainSprite();
    for (int i = 0; i < 4; ++i) {
        mEntryNormal[i] = MainMenuPlainSprite();
        mEntryGlow[i] = MainMenuPlainSprite();
    }
    mProfilesGlow = MainMenuPlainSprite();
    mWelcomeHolder = MainMenuPlainSprite();
    // Half of the text's 160 by 80, so scaling the holder makes the greeting grow and shrink about
    // its middle.
    mWelcomeHolder->mDrawSpec.mCenter = TVec2(80.0f, 40.0f);
    mWelcomeText = TTextSprite::Create(160, 80, 0, "fonts/georgia.mvec", 19,
                                       TColor(mWelcomeColor.x, mWelcomeColor.y, mWelcomeColor.z, 1.0f), 0);
    mWelcomeText->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mWelcomeText->mDrawSpec.mCenter = TVec2(75.0f, 40.0f);

    // The rows follow EEntry, as kEntryScripts does, because the loop below uses the row number as
    // the entry. Each has the pointer rectangle in screen pixels, then the starting glow and base
    // values. Play alone starts partly lit, at 0.6.
    static struct {
        int left, top, right, bottom;
        float glow, base;
    } const kEntries[kEntryCount] = {
        {822, 562, 909, 637, 0.6f, 1.0f},   // play
        {935, 517, 1017, 588, 0.0f, 1.0f},  // help
        {701, 666, 813, 723, 0.0f, 1.0f},   // options
        {881, 672, 1005, 748, 0.0f, 1.0f},  // exit
        {34, 29, 174, 147, 0.0f, 0.9f},     // profiles: the welcome holder's scale
    };
    for (int i = 0; i < kEntryCount; ++i) {
        sButtonAlpha& entry = mButtonGlow[i];
        entry.mState = mSmallGlowName;
        entry.mRising = false;
        entry.mRect = TRect(kEntries[i].left, kEntries[i].top, kEntries[i].right, kEntries[i].bottom);
        entry.mGlowAlpha = kEntries[i].glow;
        entry.mBaseAlpha = kEntries[i].base;
    }
    mLowerRoots = MainMenuPlainSprite();
    mUpperRoots = MainMenuPlainSprite();
    mRed = TSprite::Create(32);
    mRedSpot = TSprite::Create(31);
    mCurtain = TSprite::Create(30);
    mOverlay = MainMenuPlainSprite();
    mOverlay->mDrawSpec.mAlpha = mOverlayAlpha;
    mTitleLayer = MainMenuPlainSprite();
    mTitle = MainMenuPlainSprite();
    mTitleHighlight = MainMenuPlainSprite();
    mMoth = MainMenuAnimatedSprite(clock);
    mMothGlow = TSprite::Create(0);

    if (top) top->SetDefaultFocus(this);

    mRefreshTask = std::make_unique<TTextureRefreshTask>(this);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AdoptTextureRefreshListener(mRefreshTask.get());
}

TMainMenu::~TMainMenu() {
    // The notifier was made with a pointer to this menu, so it goes before the rest is taken down.
    mSoundNotifier.reset();
    // The platform holds a bare pointer to the task, so it is withdrawn before the task is freed.
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OrphanTextureRefreshListener(mRefreshTask.get());
    mRefreshTask.reset();
    mFog.Clear();
    if (TWindowScript* script = MainMenuScript()) mLuaGlobals.Release(script->GetState());
}

uint32_t TMainMenu::AnimationTime() {
    return WindowTime(this);
}

// A missing window script and a script that fails both end in a debug line and false. The menu
// itself is not changed, so the player can press again.
bool TMainMenu::RunMenuScript(char const* file) {
    TWindowScript* script = MainMenuScript();
    if (!script) {
        WriteDbg("Main menu: no window script to run %s", file);
        return false;
    }
    if (script->RunScript(str(file))) return true;
    WriteDbg("Main menu: the script %s did not run; the menu stays as it is", file);
    return false;
}

void TMainMenu::Init(TWindowStyle&) {
    // Pushed before the loading window, so this dialog lies beneath it and comes to the front when
    // loading is over. Clearing the flag keeps the next menu from showing it again.
    if (__bPrefsDatCorrupted) {
        ShowPrefsCorruptedDialog();
        __bPrefsDatCorrupted = false;
    }
    StartWindowAnimation(kGameTickMs, true, true, false);
    mLastFrameTime = AnimationTime();
    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->PlayMusic(mMusicName);
    ShowLoadingModal();
    Moth_init();
    InitGraphics();
}

void TMainMenu::ShowPrefsCorruptedDialog() {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows) return;
    auto* modal = new TModalWindow;
    modal->SetName("prefs.dat corrupted");
    auto* window = new TWindow;
    window->SetWindowSize(1024, 768);
    // The script fills the window before the modal adopts it. Window and modal are then handed on
    // through AdoptChild and PushModal, and nothing here keeps or deletes them.
    windows->RunScript(window, "scripts/prefsdatcorrupted.lua");
    modal->AdoptChild(window, false);
    windows->PushModal(modal);
}

void TMainMenu::ShowLoadingModal() {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows) return;
    auto* modal = new TModalWindow;
    modal->SetName("Loading Modal");
    auto* screen = new TLoadingScreen(0);
    modal->AdoptChild(screen, false);
    windows->PushModal(modal);
    screen->CInit();
    // Start takes no arguments, so the group has to be added before it is called.
    screen->AddResGroup(TResourceManager::GetInstance()->GetResGroup("mainmenu"));
    screen->Start();
}

// The labels wait until the child windows are made, because SetPlayButtonLabel looks for one
// called "StartButton".
void TMainMenu::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    SetWelcomeName();
    SetPlayButtonLabel();
}

// Does nothing without the intro, so InitGraphics can call it for each layer without asking. The
// sprite must already be at its start, since Create reads the start from it.
void TMainMenu::AddIntroTask(str type, boost::shared_ptr<TSprite> const& sprite, TVec2 end) {
    if (!mIntroRunning) return;
    mIntroTasks.push_back(sBG_task::Create(std::move(type), sprite, end, mIntroDuration, 0.0f));
}

void TMainMenu::InitGraphics() {
    TAssetMap assets;
    assets.mAutoLoad = true;
    mPlaySound = assets.GetSound("audio/sfx/gui/play_pressed.ogg?group=1002");

    auto art = [&assets](char const* name) { return assets.GetTexture(str(kMainMenuArt) + name); };
    // A null texture leaves the sprite's picture alone, which is how the layers, which only carry
    // children, are placed. A null parent leaves the sprite outside the tree, as the overlay
    // needs.
    auto place = [](boost::shared_ptr<TSprite> const& sprite, boost::shared_ptr<TTexture> texture,
                    boost::shared_ptr<TSprite> const& parent, TVec2 position) {
        if (texture) sprite->SetTexture(std::move(texture));
        MainMenuSetPosition(*sprite, position);
        if (parent) parent->AddChild(sprite);
    };
    auto animated = [&assets](boost::shared_ptr<TAnimatedSprite> const& sprite, str const& name) {
        boost::shared_ptr<TAnimatedTexture> texture = assets.GetAnimatedTexture(name);
        if (texture) sprite->SetTexture(texture);
        // Play is called only when the sprite has an animated texture, so a picture that did not
        // load leaves it still.
        if (sprite->GetAnimatedTexture()) sprite->Play("DoAnim");
    };
    bool const first = mIntroRunning;

    MainMenuSetPosition(*mRoot, TVec2());
    place(mBackground, art("mmenu_bg"), mRoot, TVec2(882, 158));
    // The centre equals the position, so at scale 1 the picture's corner is at (0, 0) and scaling
    // holds the point (882, 158) still. At 1.2 the corner moves to about (-176, -32), and the
    // picture still covers the screen's top left.
    mBackground->mDrawSpec.mCenter = TVec2(882, 158);
    AddIntroTask(mScaleTaskName, mBackground, mIntroEnd[1]);

    place(mFarMountains, art("far_mount"), mRoot, TVec2(562, 517));
    mFarMountains->mDrawSpec.mCenter = TVec2(562, 55);
    // Set before the task is added, so that the task starts from 1.1 and ends at 1. Without the
    // intro the end scale is used at once.
    MainMenuSetScale(*mFarMountains, first ? mIntroStart[2] : mIntroEnd[2]);
    AddIntroTask(mScaleTaskName, mFarMountains, mIntroEnd[2]);

    place(mCityLayer, boost::shared_ptr<TTexture>(), mRoot, first ? mIntroStart[3] : mIntroEnd[3]);
    AddIntroTask(mMoveTaskName, mCityLayer, mIntroEnd[3]);
    place(mCity, art("thecity"), mCityLayer, TVec2(0, 292));
    mLighthouse->mDrawSpec.mFlags = 0;
    animated(mLighthouse, str(kMainMenuArt) + "lh_ani/lh_ani");
    MainMenuSetPosition(*mLighthouse, TVec2(728, 307));
    MainMenuSetScale(*mLighthouse, TVec2(3.2f, 3.2f));
    mCityLayer->AddChild(mLighthouse);
    place(mCityLights[0], art("thecity_lights1"), mCityLayer, TVec2(322, 449));
    place(mCityLights[1], art("thecity_lights2"), mCityLayer, TVec2(394, 442));
    place(mCityLights[2], art("thecity_lights3"), mCityLayer, TVec2(383, 442));

    place(mNearGround, art("near_ground"), mRoot, first ? mIntroStart[4] : mIntroEnd[4]);
    AddIntroTask(mMoveTaskName, mNearGround, mIntroEnd[4]);
    // The ground, lantern light, shadow and hero are placed relative to this layer, so the single
    // "Move" task on it carries all four.
    place(mGroundLayer, boost::shared_ptr<TTexture>(), mRoot, first ? mIntroStart[5] : mIntroEnd[5]);
    AddIntroTask(mMoveTaskName, mGroundLayer, mIntroEnd[5]);
    place(mGround, art("ground"), mGroundLayer, TVec2(0, 590));
    place(mLanternLight, art("lantern_light"), mGroundLayer, TVec2(307, 288));
    place(mShadow, art("shdw"), mGroundLayer, TVec2(76, 618));
    place(mHero, art("hero"), mGroundLayer, TVec2(142, 53));

    // The entries' pictures hang on this layer, but the rectangles in mButtonGlow are fixed screen
    // places. With the layer at its start of (6, 25) the play picture is at (789, 544), and only
    // at (0, 0) does it reach the (783, 519) that its rectangle fits.
    place(mLowerStonesLayer, boost::shared_ptr<TTexture>(), mRoot, first ? mIntroStart[6] : mIntroEnd[6]);
    AddIntroTask(mMoveTaskName, mLowerStonesLayer, mIntroEnd[6]);
    place(mUpperStonesLayer, boost::shared_ptr<TTexture>(), mRoot, first ? mIntroStart[7] : mIntroEnd[7]);
    AddIntroTask(mMoveTaskName, mUpperStonesLayer, mIntroEnd[7]);
    place(mLowerStones, art("stones_bttm"), mLowerStonesLayer, TVec2(441, 311));
    place(mUpperStones, art("stones_top"), mUpperStonesLayer, TVec2(0, 0));

    static struct {
        EEntry entry;
        char const* name;
        float x, y;
    } const kEntryPictures[4] = {
        {kPlay, "b_play", 783, 519},
        {kExit, "b_exit", 856, 627},
        {kOptions, "b_options", 675, 617},
        {kHelp, "b_help", 895, 470},
    };
    // The plain and the glowing picture share one place, so raising the alpha of the second lights
    // the entry where it stands.
    for (auto const& picture : kEntryPictures) {
        TVec2 const at(picture.x, picture.y);
        place(mEntryNormal[picture.entry], art((str(picture.name) + "_0").c_str()), mLowerStonesLayer, at);
        place(mEntryGlow[picture.entry], art((str(picture.name) + "_1").c_str()), mLowerStonesLayer, at);
    }
    // The play entry's words, plain and glowing: "Play", or "Continue" for a player with a save.
    mPlayPictures[0][0] = mEntryNormal[kPlay]->mTexture;
    mPlayPictures[0][1] = mEntryGlow[kPlay]->mTexture;
    mPlayPictures[1][0] = art("b_continue_0");
    mPlayPictures[1][1] = art("b_continue_1");
    place(mProfilesGlow, art("b_profiles_1"), mUpperStonesLayer, TVec2(0, 0));
    place(mWelcomeHolder, boost::shared_ptr<TTexture>(), mUpperStonesLayer, TVec2(35, 50));
    place(mWelcomeText, boost::shared_ptr<TTexture>(), mWelcomeHolder, TVec2(0, 0));
    place(mLowerRoots, art("roots_bttm"), mLowerStonesLayer, TVec2(444, 244));
    place(mUpperRoots, art("roots_top"), mUpperStonesLayer, TVec2(0, 0));

    // The entries start as their glow records say.
    for (int i = 0; i < 4; ++i) {
        mEntryNormal[i]->mDrawSpec.mAlpha = mButtonGlow[i].mBaseAlpha;
        mEntryGlow[i]->mDrawSpec.mAlpha = mButtonGlow[i].mGlowAlpha;
    }
    // Profiles has no plain picture among the four above. Its glow value goes to mProfilesGlow,
    // and its base value is the scale of the welcome holder, 0.9 to begin with.
    mProfilesGlow->mDrawSpec.mAlpha = mButtonGlow[kProfiles].mGlowAlpha;
    MainMenuSetScale(*mWelcomeHolder,
                     TVec2(mButtonGlow[kProfiles].mBaseAlpha, mButtonGlow[kProfiles].mBaseAlpha));

    for (boost::shared_ptr<TSprite> const& red : {mRed, mRedSpot}) {
        red->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        red->mDrawSpec.mAlpha = 0.0f;
        red->mDrawSpec.mBlendMode = 0;
        MainMenuSetScale(*red, TVec2(0.56f, 0.63f));
    }
    place(mRed, art("intro1/red"), mRoot, TVec2(806, 527));
    place(mRedSpot, art("intro1/red_spot"), mRoot, TVec2(806, 527));
    mCurtain->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mCurtain->mDrawSpec.mAlpha = mCurtainStartAlpha;
    mCurtain->mDrawSpec.mBlendMode = 0;
    place(mCurtain, assets.GetTexture("images/bgs/blackbg"), mRoot, TVec2(0, 0));
    // These replace the zero alpha given in the loop above, now that the pictures are in the tree.
    mRed->mDrawSpec.mAlpha = mRedStartAlpha;
    mRedSpot->mDrawSpec.mAlpha = mSpotStartAlpha;
    // Without a parent the overlay is not drawn along with mRoot; PostDraw draws it by itself.
    place(mOverlay, assets.GetTexture("images/bgs/blackbg"), boost::shared_ptr<TSprite>(), TVec2(0, 0));
    mOverlay->mDrawSpec.mAlpha = mOverlayAlpha;

    char const* const kTitleArt = "images/bgs/graphics/title/";
    auto title = [&assets, kTitleArt](char const* name) { return assets.GetTexture(str(kTitleArt) + name); };
    mTitleLayer->mDrawSpec.mBlendMode = 0;
    place(mTitleLayer, boost::shared_ptr<TTexture>(), mRoot, mTitleLayerPos);
    mTitle->mDrawSpec.mBlendMode = 0;
    place(mTitle, title("game_title_x2"), mTitleLayer, mTitlePos);
    mTitleHighlight->mDrawSpec.mBlendMode = 2;
    // Placed exactly on the title, so the highlight falls on the same letters.
    place(mTitleHighlight, title("game_title_spec_x2"), mTitleLayer, mTitlePos);
    mMothGlow->mDrawSpec.mFlags = 0;
    mMothGlow->mDrawSpec.mAlpha = 0.5f;
    mMothGlow->mDrawSpec.mBlendMode = 2;
    place(mMothGlow, title("glow"), mTitleLayer, mMothCentre);
    mMoth->mDrawSpec.mFlags = 0;
    mMoth->mDrawSpec.mBlendMode = 0;
    animated(mMoth, str(kTitleArt) + "moth");
    MainMenuSetPosition(*mMoth, mMothCentre);
    mTitleLayer->AddChild(mMoth);

    // Comes last because it reads the heights of the city, near ground and far mountain layers,
    // which are set above.
    Init_CycleManager();
}

// Turns the fog heights, given on the screen, into heights relative to the layer that carries each
// band. With the far mountains at 517, a height of 500 becomes -17 for the fifth picture and 33
// for the sixth, which has 50 added. The layers are read where they stand now, so during the intro
// their start places count, and the fog moves with them afterwards.
void TMainMenu::Init_CycleManager() {
    float const yc = mCityLayer->mDrawSpec.mMatrix[2].y;
    float const yn = mNearGround->mDrawSpec.mMatrix[2].y - 100.0f;
    float const yf = mFarMountains->mDrawSpec.mMatrix[2].y;
    float const h[6] = {
        mFogHeights[0] - yc, mFogHeights[1] - yc, mFogHeights[2] - yn,
        mFogHeights[3] - yn, mFogHeights[4] - yf, mFogHeights[5] - yf + 50.0f,
    };
    mFog.SetParent(mCityLayer, 1);
    mFog.SetParent(mNearGround, 2);
    mFog.SetParent(mFarMountains, 3);

    TAssetMap assets;
    assets.mAutoLoad = true;
    static struct {
        int band, variant;
        char const* name;
        float duration, fromX, toX;
    } const kFogPictures[6] = {
        {1, 1, "mm_fog1_1", 400, -500, 1024}, {1, 2, "mm_fog1_2", 400, -500, 1024},
        {2, 1, "mm_fog2_1", 120, -1000, 523}, {2, 2, "mm_fog2_2", 120, -1000, 523},
        {3, 1, "mm_fog3_1", 440, -950, 512},  {3, 2, "mm_fog3_2", 440, -950, 512},
    };
    // Row i uses h[i], so the table has to keep the order of mFogHeights. Both ends of a path have
    // the same height, so the fog drifts sideways only: the first picture covers 1524 pixels, from
    // -500 to 1024.
    for (int i = 0; i < 6; ++i) {
        auto const& fog = kFogPictures[i];
        mFog.SetTexture(assets.GetTexture(str(kMainMenuArt) + fog.name), fog.band, fog.variant);
        mFog.SetTaskParams(fog.band, fog.variant, fog.duration, TVec2(fog.fromX, h[i]), TVec2(fog.toX, h[i]));
    }
    mFog.CreateSolidFog(true, true, true);
}

void TMainMenu::SetWelcomeName() {
    TSettings* settings = TSettings::GetInstance();
    if (!settings) return;
    // Nobody is greeted while no profile is current (none made, the last one deleted, or the
    // stored choice naming none): never an empty "Welcome, !".
    if (settings->GetCurrentUser() < 0) {
        mWelcomeText->SetText(str());
        return;
    }
    TStringTable* strings = MainMenuStrings();
    if (!strings) return;
    // The name is the player's own text: it is shown as typed, never read as markup.
    mWelcomeText->SetText(strings->GetString("welcome", EscapeMarkup(settings->GetCurrentUserName())));
}

void TMainMenu::SetPlayButtonLabel() {
    // The play entry continues the current player's saved game when there is one, and says so.
    bool const continues = TPlayerProgress::HasSavedLevel();
    // Look 0 is the plain picture and look 1 the glowing one. A picture that did not load leaves
    // the sprite as it was.
    for (int look = 0; look < 2; ++look) {
        boost::shared_ptr<TTexture> const& picture = mPlayPictures[continues ? 1 : 0][look];
        boost::shared_ptr<TSprite> const& sprite = look == 0 ? mEntryNormal[kPlay] : mEntryGlow[kPlay];
        if (picture && sprite) sprite->SetTexture(picture);
    }
    TStringTable* strings = MainMenuStrings();
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindow* screen = windows ? windows->GetScreen() : nullptr;
    if (!strings || !screen) return;
    TTextLabelSpider spider;
    spider.mLabel = strings->GetString(continues ? "CONTINUE_text" : "PLAY_text");
    // The button is found by name from the screen, and the spider carries the new label to its
    // children. Without the button only the pictures above change.
    TWindow* button = screen->GetChildWindow("StartButton", -1);
    if (button) button->ForEachChild(&spider, false);
}

// An entry under the pointer goes to "Gain" unless it is gaining or at "BigGlow" already, and one
// without the pointer goes to "Loose" unless it is at or on its way to "SmallGlow". Repeated moves
// over the same entry therefore do not restart its glow. The result is false even on an entry, so
// the move is not claimed.
bool TMainMenu::OnMouseMove(TPoint const& point) {
    if (!mInputEnabled) return false;
    for (EEntry const index : kEntryOrder) {
        sButtonAlpha& entry = mButtonGlow[index];
        if (entry.Contains(point)) {
            if (entry.mState != mBigGlowName && entry.mState != mGainName) entry.mState = mGainName;
        } else if (entry.mState != mSmallGlowName && entry.mState != mLooseName) {
            entry.mState = mLooseName;
        }
    }
    return false;
}

bool TMainMenu::OnMouseDown(TPoint const& point) {
    if (!mInputEnabled) return false;
    for (EEntry const index : kEntryOrder) {
        if (!mButtonGlow[index].Contains(point)) continue;
        // Only play without a saved game is handled here. With a save, play falls through to its
        // script like the other entries.
        if (index == kPlay && !TPlayerProgress::HasSavedLevel()) {
            mNewGame = true;
            // Further presses and moves are ignored from here on, so the new game cannot be
            // started twice.
            mInputEnabled = false;
            if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->StopMusic();
            boost::shared_ptr<TSoundInstance> instance;
            if (mPlaySound) instance = mPlaySound->Play(false);
            if (!instance) {
                // Nothing to wait for: the transition ends on the curtain and the red alone.
                WriteDbg("Main menu: the play sound did not start; the new game does not wait for it");
                mPlaySoundFinished = true;
                return true;
            }
            // Stored first: an instance that has already ended calls the notifier at once.
            mSoundNotifier = std::make_unique<TMMSoundDeadNotifier>(this);
            mPlaySound->SetCompleteAction(instance, mSoundNotifier.get(), boost::shared_ptr<TSound>());
            return true;
        }
        // The entry's dialog takes the pointer from here on and the menu hears of no move until
        // the pointer moves again after it has closed: the glow goes now, and a pointer still on
        // an entry then lights it again.
        DropGlows();
        // The result is not looked at: the press counts as taken even when the script did not run.
        RunMenuScript(kEntryScripts[index]);
        return true;
    }
    return false;
}

// Only entries that are gaining or fully lit are turned to "Loose"; the rest are already dim or on
// the way there. This sets the state and not the alpha, so the glow is not cut off at once.
void TMainMenu::DropGlows() {
    for (sButtonAlpha& entry : mButtonGlow) {
        if (entry.mState == mGainName || entry.mState == mBigGlowName) entry.mState = mLooseName;
    }
}

// Frees the notifier, so a notifier that makes this call is gone when it returns and must not
// touch its own members afterwards.
void TMainMenu::PlaySoundFinished() {
    mPlaySoundFinished = true;
    mSoundNotifier.reset();
}

// Does not ask mInputEnabled, so Escape opens the quit dialog during the intro as well. Other keys
// are left for someone else by returning false.
bool TMainMenu::OnKeyDown(char key, unsigned) {
    if (key != TEvent::kEscape) return false;
    if (TWindowScript* script = MainMenuScript()) script->DoLuaString("DoModal('scripts/quit.lua');");
    return true;
}

bool TMainMenu::OnKeyUp(char) {
    return false;
}

void TMainMenu::Draw() {
    TBegin2d scope;
    mRoot->Draw(TDrawSpec(), -1);
    // Set after the tree has been drawn, so it has no effect on mRoot and applies to what is drawn
    // next.
    if (TRenderer* renderer = TRenderer::GetInstance())
        renderer->SetBlendMode(TRenderer::kBlendAdditiveAlpha);
}

void TMainMenu::PostDraw() {
    TBegin2d scope;
    mOverlay->Draw(TDrawSpec(), -1);
}

// Keeps the member and the sprite equal. InitGraphics copies mOverlayAlpha into the sprite again,
// so a value set on the sprite alone would be lost there.
void TMainMenu::SetAlpha(float alpha) {
    mOverlayAlpha = alpha;
    mOverlay->mDrawSpec.mAlpha = alpha;
}
