#include "puzzles/chest/chestpuzzle.h"

#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "puzzles/chest/baraban.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleclock.h"
#include "puzzles/frame/puzzleclosing.h"
#include "puzzles/frame/puzzleregistry.h"

namespace {

char const* const kChestDrumStates[TChestPuzzle::kDrums] = {"bg4.chest.a", "bg4.chest.b", "bg4.chest.c"};

}  // namespace

int TChestPuzzle::DrumNumber(int stored) {
    return ((stored % 10) + 10) % 10;
}

TChestPuzzle::TChestPuzzle(int a, int b, int c) : mFieldOffset(34.0f, 29.0f) {
    mClock = std::make_unique<TPuzzleClock>(this);
    SuperCommanderScript::Send("HintSystemActive(false);", "");
    SetName("Chest");
    SetWindowPos(288 - 34, 144 - 29);
    SetWindowSize(714, 552);
    mRoot = TSprite::Create(0);
    mZoom = std::make_unique<TPuzzleZoom>(mRoot, mFieldOffset, TVec2(227.0f, 407.0f));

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

void TChestPuzzle::Init(TWindowStyle& style) {
    TWindow::Init(style);
    mClock->Start();
}

void TChestPuzzle::CInit() {
    mClock->Start();
    mZoom->SetBackdrop(TWindow::GetCast<TImage>(GetParent()));
}

void TChestPuzzle::Check() {
    for (int i = 0; i < kDrums; ++i)
        if (mDrums[i]->GetNum() != mCombination[i]) return;
    mSolved = true;
    SuperCommanderScript::Send("PlaySound('chest_open_sound');", "");
}

void TChestPuzzle::StartClosing() {
    mZoom->StartClosing();
}

bool TChestPuzzle::OnTaskAnimate() {
    float const seconds = mClock->Tick();
    if (!mFrame->Update(seconds)) return true;

    if (mZoom->StepIn(seconds) || mZoom->StepOut(seconds)) return true;
    if (mZoom->IsClosed()) {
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
    if (mZoom->IsPending()) return;
    mZoom->Place();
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
    if (!mZoom->IsClosing()) {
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

void TChestPuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("Chest",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.numbers = {states.Number("bg4.chest.a"), states.Number("bg4.chest.b"),
                                   states.Number("bg4.chest.c")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                      auto number = [&](size_t i) { return i < in.numbers.size() ? in.numbers[i] : 0; };
                      return new TChestPuzzle(number(0), number(1), number(2));
                  },
                  [](TWindow* w, TPuzzleInputs const&) { static_cast<TChestPuzzle*>(w)->CInit(); }});
}
