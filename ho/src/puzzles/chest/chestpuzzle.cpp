#include "puzzles/chest/chestpuzzle.h"

#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "game/resourcemanager.h"
#include "gamewindow/supercommanderscript.h"
#include "puzzles/chest/baraban.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleclosing.h"

namespace {

// Scale s about the origin, then moved to (x, y).
void SetChestRootSpec(TSprite& root, float s, float x, float y) {
    root.mDrawSpec.mMatrix = TMat3();
    root.mDrawSpec.mMatrix.Scale(s);
    root.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

char const* const kChestDrumStates[TChestPuzzle::kDrums] = {"bg4.chest.a", "bg4.chest.b", "bg4.chest.c"};

}  // namespace

int TChestPuzzle::DrumNumber(int stored) {
    return ((stored % 10) + 10) % 10;
}

TChestPuzzle::TChestPuzzle(int a, int b, int c) : mFieldOffset(34.0f, 29.0f) {
    SuperCommanderScript::Send("HintSystemActive(false);", "");
    SetName("Chest");
    SetWindowPos(288 - 34, 144 - 29);
    SetWindowSize(714, 552);
    mRoot = TSprite::Create(0);

    static TVec2 const places[kDrums] = {{203, 258}, {286, 240}, {365, 226}};
    for (int i = 0; i < kDrums; ++i) mDrums[i] = std::make_unique<TBaraban>(i + 1, places[i]);
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> back =
        resources ? resources->GetTexture("puzzle.bg.jpg") : boost::shared_ptr<TTexture>();
    if (!back) WriteDbg("Chest: no picture \"puzzle.bg.jpg\" in the loaded resource groups");
    mBackground = TSprite::Create(0, back);
    mBackground->mDrawSpec.mCenter = TVec2(0, 0);
    mBackground->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mRoot->AddChild(mBackground);
    for (auto const& drum : mDrums) mRoot->AddChild(drum->GetSprite());

    int const stored[kDrums] = {a, b, c};
    for (int i = 0; i < kDrums; ++i) {
        if (stored[i] < 0 || stored[i] > 9)
            WriteDbg("Chest: drum %d stored as %d, shown as %d", i + 1, stored[i], DrumNumber(stored[i]));
        mDrums[i]->SetNum(DrumNumber(stored[i]));
    }
    Check();

    mFrame = std::make_unique<TPuzzle_Gui>(TPoint(-34, -29), true, 30.0f, "chest.help", 0);
    mFrameHolder = TSprite::Create(666);
    mFrame->AddToSpriteHolder(&mFrameHolder);
    mRoot->AddChild(mFrameHolder);
}

TChestPuzzle::~TChestPuzzle() {
    mFrame->RemoveFromSpriteHolder(&mFrameHolder);
    mFrame.reset();
    SuperCommanderScript::Send("HintSystemActive(true);", "");
}

uint32_t TChestPuzzle::Now() {
    TWindowAnim* anim = GetWindowAnim();
    return anim ? anim->GetTime() : TPlatform::Timer();
}

void TChestPuzzle::Init(TWindowStyle& style) {
    TWindow::Init(style);
    StartWindowAnimation(13, true, true, false);
    mLastTick = Now();
}

void TChestPuzzle::CInit() {
    StartWindowAnimation(13, true, true, false);
    mLastTick = Now();
    mBackdrop = TWindow::GetCast<TImage>(GetParent());
}

void TChestPuzzle::Check() {
    for (int i = 0; i < kDrums; ++i)
        if (mDrums[i]->GetNum() != mCombination[i]) return;
    mSolved = true;
    SuperCommanderScript::Send("PlaySound('chest_open_sound');", "");
}

void TChestPuzzle::StartClosing() {
    mPendingStart = false;
    mOpening = false;
    mClosing = true;
    mClosed = false;
}

bool TChestPuzzle::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = Now();
    float const seconds = static_cast<float>(now - mLastTick) / 1000.0f;
    mLastTick = now;
    if (!mFrame->Update(seconds)) return true;

    if (mPendingStart) {
        mPendingStart = false;
        mOpening = true;
    }
    if (mOpening) {
        mZoomScale += seconds * mZoomSpeed;
        if (mZoomScale >= 1.0f) {
            mZoomScale = 1.0f;
            mOpening = false;
            SetChestRootSpec(*mRoot, 1.0f, mFieldOffset.x, mFieldOffset.y);
            if (mBackdrop) mBackdrop->SetAlpha(0.7f);
        }
        return true;
    }
    if (mClosing) {
        mZoomScale -= seconds * mZoomSpeed;
        if (mZoomScale <= 0.0f) {
            mZoomScale = 0.0f;
            mClosing = false;
            mClosed = true;
            SetChestRootSpec(*mRoot, 0.0f, mFieldOffset.x, mFieldOffset.y);
            if (mBackdrop) mBackdrop->SetAlpha(0.0f);
        }
        return true;
    }
    if (mClosed) {
        Close();
        return true;
    }
    if (mSolved) {
        mSolveDelay -= seconds;
        if (mSolveDelay <= 0.0f) StartClosing();
    }
    return true;
}

void TChestPuzzle::Close() {
    if (mCloseDone) return;
    mCloseDone = true;
    StopWindowAnimation();
    for (int i = 0; i < kDrums; ++i)
        TPuzzleClosing::ReportState(kChestDrumStates[i], str::getFormatted("%d", mDrums[i]->GetNum()));
    if (mSolved) TPuzzleClosing::ReportState("sundukpuzzle", "solved");
    TPuzzleClosing::Finish(this);
}

void TChestPuzzle::Draw() {
    if (mPendingStart) return;
    if (mOpening || mClosing) {
        float const s = mZoomScale;
        SetChestRootSpec(*mRoot, s, 227.0f + mFieldOffset.x - 227.0f * s,
                         407.0f + mFieldOffset.y - 407.0f * s);
        if (mBackdrop) mBackdrop->SetAlpha(0.7f * s);
    }
    TBegin2d scope;
    mRoot->Draw(TDrawSpec(), -1);
    mFrame->Draw();
}

TPoint TChestPuzzle::ToField(TPoint const& point) const {
    return TPoint(static_cast<int>(static_cast<float>(point.x) - mFieldOffset.x),
                  static_cast<int>(static_cast<float>(point.y) - mFieldOffset.y));
}

bool TChestPuzzle::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    if (!mClosing) {
        int const press = mFrame->OnMouseDown(p);
        if (press == TPuzzle_Gui::kSkip) mSolved = true;
        if (press == TPuzzle_Gui::kSkip || press == TPuzzle_Gui::kClose) {
            StartClosing();
            return true;
        }
        if (press == TPuzzle_Gui::kUsedByFrame) return true;
    }
    if (mSolved) return true;
    bool turned = false;
    for (auto const& drum : mDrums) {
        if (!drum->OnMouseDown(p)) continue;
        drum->Turn();
        turned = true;
    }
    if (turned) Check();
    return true;
}

bool TChestPuzzle::OnMouseUp(TPoint const& point) {
    mFrame->OnMouseUp(ToField(point));
    return true;
}

bool TChestPuzzle::OnMouseMove(TPoint const& point) {
    return mFrame->OnMouseMove(ToField(point));
}
