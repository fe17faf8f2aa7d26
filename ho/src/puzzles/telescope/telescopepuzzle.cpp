#include "puzzles/telescope/telescopepuzzle.h"

#include <algorithm>
#include <cmath>

#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "gamewindow/supercommanderscript.h"
#include "puzzles/frame/binocular.h"
#include "puzzles/frame/coordprovider.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleclosing.h"
#include "puzzles/telescope/telescopeart.h"

namespace {

char const* const kTelescopeName = "Telescope";

// A stored degree as the knobs can take it.
float TelescopeStoredDegree(float value, char const* axis) {
    if (!std::isfinite(value)) {
        WriteDbg("Telescope: the stored view's %s is not a number; the knob starts in the middle", axis);
        return 180.0f;
    }
    float const kept = std::clamp(value, 90.0f, 270.0f);
    if (kept != value)
        WriteDbg("Telescope: the stored view's %s (%g) is past the knob's limits", axis, value);
    return kept;
}

}  // namespace

TTelescopePuzzle::TTelescopePuzzle(float x, float y, bool skipAllowed)
    : mFieldOffset(34.0f, 29.0f), mSkipAllowed(skipAllowed) {
    SuperCommanderScript::Send("HintSystemActive(false);", "");
    SetName(kTelescopeName);
    SetWindowPos(288 - 34, 144 - 29);
    SetWindowSize(714, 552);

    mRoot = TSprite::Create(0);
    mBinocular = std::make_unique<TBinocular>();
    struct TEntry {
        bool sight;
        TRect rect;
        char const* picture;
    };
    static TEntry const entries[] = {
        {false, TRect(170, 0, 360, 170), "puzzle.trees.jpg"},
        {false, TRect(0, 170, 170, 360), "puzzle.sky.jpg"},
        {false, TRect(0, 0, 170, 170), "puzzle.sea.jpg"},
        {false, TRect(170, 170, 360, 360), "puzzle.mountains.jpg"},
        {true, TRect(139, 139, 145, 145), "puzzle.mayak.jpg"},
        {true, TRect(177, 187, 183, 193), "puzzle.house.jpg"},
        {true, TRect(257, 167, 263, 173), "puzzle.banner.jpg"},
        {true, TRect(97, 187, 103, 193), "puzzle.fotka6.png"},
    };
    for (TEntry const& entry : entries) {
        boost::shared_ptr<TSprite> picture =
            TSprite::Create(0, TTelescopeArt::Picture(kTelescopeName, entry.picture));
        if (entry.sight)
            mBinocular->AddSight(entry.rect, picture);
        else
            mBinocular->AddWrong(entry.rect, picture);
    }
    mProvider = std::make_unique<TCoordProvider>(TVec2(100.0f, 0.0f));
    mProvider->SetCoord(TVec2(TelescopeStoredDegree(x, "x"), TelescopeStoredDegree(y, "y")));
    mFractions = TTelescopeArt::Fractions(mProvider->GetCoord());

    mView = TTelescopeArt::Window(0, TTelescopeArt::Picture(kTelescopeName, "telescope.bg.jpg"), TVec2(0, 0));
    mSmallView = TTelescopeArt::Window(0, TTelescopeArt::Picture(kTelescopeName, "telescope.falsebg.jpg"),
                                       TVec2(275, 142));
    mTelescope = TTelescopeArt::Corner(0, TTelescopeArt::Picture(kTelescopeName, "telescope.telescope.png"),
                                       TVec2(141, 100));
    mCover =
        TTelescopeArt::Corner(0, TTelescopeArt::Picture(kTelescopeName, "telescope.cover3.png"), TVec2(0, 0));
    for (auto const& sprite : {mView, mSmallView, mTelescope, mProvider->GetRoot(), mCover})
        mRoot->AddChild(sprite);
    mCrosshair =
        TTelescopeArt::Corner(666, TTelescopeArt::Picture(kTelescopeName, "puzzle.pricel.png"), TVec2(0, 0));

    mFrame = std::make_unique<TPuzzle_Gui>(TPoint(-34, -29), mSkipAllowed, 30.0f, "telescope.help", 0);
    mFrameHolder = TSprite::Create(999);
    mFrame->AddToSpriteHolder(&mFrameHolder);
    mRoot->AddChild(mFrameHolder);
    Aim();
}

TTelescopePuzzle::~TTelescopePuzzle() {
    mFrame->RemoveFromSpriteHolder(&mFrameHolder);
    mFrame.reset();
    SuperCommanderScript::Send("HintSystemActive(true);", "");
    if (mRoot) mRoot->RemoveChildren();
    mBinocular.reset();
    mProvider.reset();
}

uint32_t TTelescopePuzzle::Now() {
    TWindowAnim* anim = GetWindowAnim();
    return anim ? anim->GetTime() : TPlatform::Timer();
}

void TTelescopePuzzle::Init(TWindowStyle& style) {
    TWindow::Init(style);
    StartWindowAnimation(13, true, true, false);
    mLastTick = Now();
}

void TTelescopePuzzle::CInit() {
    StartWindowAnimation(13, true, true, false);
    mLastTick = Now();
    mBackdrop = TWindow::GetCast<TImage>(GetParent());
}

void TTelescopePuzzle::Aim() {
    mFractions = TTelescopeArt::Fractions(mProvider->GetCoord());
    TTelescopeArt::AimView(*mView, mFractions);
    TTelescopeArt::AimFinder(*mSmallView, mFractions);
}

TPoint TTelescopePuzzle::ToField(TPoint const& point) const {
    return TPoint(static_cast<int>(static_cast<float>(point.x) - mFieldOffset.x),
                  static_cast<int>(static_cast<float>(point.y) - mFieldOffset.y));
}

void TTelescopePuzzle::StartFadeOut() {
    mOpening = false;
    mFadingIn = false;
    mFadingOut = true;
    mClosing = false;
}

void TTelescopePuzzle::ShowPicture(boost::shared_ptr<TSprite> picture) {
    mShownPicture = std::move(picture);
    if (mShownPicture) {
        TTelescopeArt::PlaceScaled(*mShownPicture, 1.0f, TVec2(0, 0));
        mShownPicture->mDrawSpec.mCenter = TVec2(0, 0);
        mShownPicture->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        mRoot->AddChild(mShownPicture);
    }
    mRoot->AddChild(mCrosshair);
    mPictureShown = true;
}

void TTelescopePuzzle::HidePicture() {
    mPictureShown = false;
    if (mShownPicture) mRoot->RemoveChild(mShownPicture);
    mRoot->RemoveChild(mCrosshair);
}

void TTelescopePuzzle::ReportSolved() {
    mSolved = true;
    TPuzzleClosing::ReportState("Telescope_puzzle_solved", "solved");
}

bool TTelescopePuzzle::OnMouseDown(TPoint const& point) {
    TPoint const q = ToField(point);
    if (!mFadingOut) {
        int const press = mFrame->OnMouseDown(q);
        if (press == TPuzzle_Gui::kClose) {
            StartFadeOut();
            return true;
        }
        if (press == TPuzzle_Gui::kSkip) {
            if (mPictureShown) HidePicture();
            ShowPicture(mBinocular->GetPicture(TVec2(kTargetX, kTargetY)));
            ReportSolved();
            return true;
        }
        if (press == TPuzzle_Gui::kUsedByFrame) return true;
    }
    if (mPictureShown) {
        HidePicture();
        if (mSolved) StartFadeOut();
        return true;
    }
    if (mProvider->OnMouseDown(q)) return true;
    if (!mView->mTexture || !mView->HitTest(q, TDrawSpec(), 10, -1)) return true;
    TVec2 const c = mProvider->GetCoord();
    boost::shared_ptr<TSprite> picture = mBinocular->GetPicture(c);
    if (picture && !mSolved && mSkipAllowed && std::fabs(c.x - kTargetX) <= 3.0f &&
        std::fabs(c.y - kTargetY) <= 3.0f)
        ReportSolved();
    ShowPicture(picture);
    return true;
}

bool TTelescopePuzzle::OnMouseUp(TPoint const& point) {
    TPoint const q = ToField(point);
    mFrame->OnMouseUp(q);
    mProvider->OnMouseUp(q);
    return true;
}

bool TTelescopePuzzle::OnMouseMove(TPoint const& point) {
    TPoint const q = ToField(point);
    mFrame->OnMouseMove(q);
    mProvider->OnMouseMove(q);
    Aim();
    return false;
}

bool TTelescopePuzzle::OnMouseHover(TPoint const&) {
    mProvider->StopTheRock();
    return false;
}

bool TTelescopePuzzle::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = Now();
    float const seconds = static_cast<float>(now - mLastTick) / 1000.0f;
    mLastTick = now;
    if (!mFrame->Update(seconds)) return true;
    mProvider->OnSoundControl(seconds);
    if (mOpening) {
        mOpening = false;
        mFadingIn = true;
    }
    if (mFadingIn) {
        mFade += seconds * mFadeSpeed;
        if (mFade >= 1.0f) {
            mFade = 1.0f;
            mFadingIn = false;
            TTelescopeArt::PlaceScaled(*mRoot, 1.0f, mFieldOffset);
            if (mBackdrop) mBackdrop->SetAlpha(0.7f);
        }
    }
    if (mFadingOut) {
        mFade -= seconds * mFadeSpeed;
        if (mFade <= 0.0f) {
            mFade = 0.0f;
            mFadingOut = false;
            mClosing = true;
            TTelescopeArt::PlaceScaled(*mRoot, 0.0f, mFieldOffset);
            if (mBackdrop) mBackdrop->SetAlpha(0.0f);
        }
    }
    if (mClosing) Close();
    return true;
}

void TTelescopePuzzle::Close() {
    if (mClosed) return;
    mClosed = true;
    StopWindowAnimation();
    TVec2 const c = mProvider->GetCoord();
    TPuzzleClosing::ReportState("bg4.telescope.x", LuaNumber(c.x, 2));
    TPuzzleClosing::ReportState("bg4.telescope.y", LuaNumber(c.y, 2));
    TPuzzleClosing::Finish(this);
}

void TTelescopePuzzle::Draw() {
    if (mOpening) return;
    if (mFadingIn || mFadingOut) {
        float const f = mFade;
        TTelescopeArt::PlaceScaled(
            *mRoot, f, TVec2(mFieldOffset.x + 305.0f - 305.0f * f, mFieldOffset.y + 166.0f - 166.0f * f));
        if (mBackdrop) mBackdrop->SetAlpha(0.7f * f);
    }
    TBegin2d scope;
    TTelescopeArt::AimView(*mView, mFractions);
    mFrame->Draw();
    mRoot->Draw(TDrawSpec(), -1);
}
