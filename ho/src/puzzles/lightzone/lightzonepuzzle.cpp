#include "puzzles/lightzone/lightzonepuzzle.h"

#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleclock.h"
#include "puzzles/frame/puzzleclosing.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/lightzone/pole.h"
#include "soundsystem/soundsystem.h"

namespace {

boost::shared_ptr<TTexture> LightzonePicture(str const& name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("Light zone: no picture \"%s\" in the loaded resource groups", name.c_str());
    return picture;
}

boost::shared_ptr<TSprite> LightzoneSpark(boost::shared_ptr<TTexture> const& picture, float x, float y) {
    boost::shared_ptr<TSprite> spark = TSprite::Create(0, picture);
    spark->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
    spark->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    return spark;
}

}  // namespace

TLightzonePuzzle::TLightzonePuzzle(str layout) : mOffset(34.0f, 29.0f) {
    mClock = std::make_unique<TPuzzleClock>(this);
    SuperCommanderScript::Send("HintSystemActive(false);", "");
    SetName("Lightzone");
    SetWindowPos(289 - 34, 68 - 29);
    SetWindowSize(740, 552);

    mRoot = TSprite::Create(0);
    mRoot->mDrawSpec.mBlendMode = 0;
    mZoom = std::make_unique<TPuzzleZoom>(mRoot, mOffset, TVec2(680.0f, 440.0f));
    mBackground = TSprite::Create(0, LightzonePicture("lightzone_bg"));
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBackground->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mRoot->AddChild(mBackground);

    mGrid = std::make_unique<TPole>(TVec2(kGridX, kGridY), layout);
    mGrid->SetPuzzle(this);
    mRoot->AddChild(mGrid->GetRootSprite());

    mFrame = std::make_unique<TPuzzle_Gui>(TPoint(-34, -29), true, 30.0f, "lightzone.help", 0);
    mFrameHolder = TSprite::Create(666);
    mFrameHolder->mDrawSpec.mBlendMode = 0;
    mFrame->AddToSpriteHolder(&mFrameHolder);
    mRoot->AddChild(mFrameHolder);

    boost::shared_ptr<TTexture> const spark = LightzonePicture("lightzone.spark.png");
    mReceiverSpark = LightzoneSpark(spark, 474.0f, 449.0f);
    mReceiverSpark->SetVisible(false);
    mSourceSpark = LightzoneSpark(spark, 161.0f, 21.0f);
    mRoot->AddChild(mReceiverSpark);
    mRoot->AddChild(mSourceSpark);
}

TLightzonePuzzle::~TLightzonePuzzle() {
    SuperCommanderScript::Send("HintSystemActive(true);", "");
    mGrid.reset();
    mFrame->RemoveFromSpriteHolder(&mFrameHolder);
    mFrame.reset();
    mRoot->RemoveChildren();
}

void TLightzonePuzzle::CInit() {
    mClock->Start();
    mZoom->SetBackdrop(TWindow::GetCast<TImage>(GetParent()));
}

void TLightzonePuzzle::Win() {
    mSolved = true;
    mWinDelay = 1.0f;
    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->PlaySoundA("electro_turn_on", false);
    mReceiverSpark->SetVisible(true);
}

void TLightzonePuzzle::StartClosing() {
    mZoom->StartClosing();
}

bool TLightzonePuzzle::OnTaskAnimate() {
    float const seconds = mClock->Tick();
    // The help picture is up: the pieces and their sparks stand still.
    if (!mFrame->Update(seconds)) return true;

    mGrid->Update(seconds);
    if (mZoom->StepIn(seconds) || mZoom->StepOut(seconds)) return true;
    if (mZoom->IsClosed()) {
        Close();
    } else if (mSolved) {
        mWinDelay -= seconds;
        if (mWinDelay < 0.0f) StartClosing();
    }
    return true;
}

void TLightzonePuzzle::Close() {
    if (mCloseDone) return;
    mCloseDone = true;
    StopWindowAnimation();
    if (mSolved)
        TPuzzleClosing::ReportState("bg1_puzzle_lightzone", "solved");
    else
        TPuzzleClosing::ReportState("electroshit.pole", mGrid->SavePole());
    TPuzzleClosing::Finish(this);
}

void TLightzonePuzzle::Draw() {
    if (mZoom->IsPending()) return;
    mZoom->Place();
    TBegin2d scope;
    mFrame->Draw();
    mRoot->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
}

TPoint TLightzonePuzzle::ToField(TPoint const& point) const {
    return TPoint(static_cast<int>(static_cast<float>(point.x) - mOffset.x),
                  static_cast<int>(static_cast<float>(point.y) - mOffset.y));
}

bool TLightzonePuzzle::OnMouseDown(TPoint const& point) {
    if (mZoom->IsClosing()) return false;
    TPoint const field = ToField(point);
    int const press = mFrame->OnMouseDown(field);
    if (press == TPuzzle_Gui::kClose) {
        StartClosing();
        return true;
    }
    if (press == TPuzzle_Gui::kSkip) {
        mSolved = true;
        mReceiverSpark->SetVisible(true);
        StartClosing();
        return true;
    }
    if (press == TPuzzle_Gui::kUsedByFrame) return true;
    if (mSolved) return false;
    return mGrid->OnMouseDown(field);
}

bool TLightzonePuzzle::OnMouseUp(TPoint const& point) {
    mFrame->OnMouseUp(ToField(point));
    return false;
}

bool TLightzonePuzzle::OnMouseMove(TPoint const& point) {
    return mFrame->OnMouseMove(ToField(point));
}

void TLightzonePuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("Lightzone",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.texts = {states.Text("electroshit.pole")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                      return new TLightzonePuzzle(in.texts.empty() ? str() : in.texts[0]);
                  },
                  [](TWindow* w, TPuzzleInputs const&) { static_cast<TLightzonePuzzle*>(w)->CInit(); }});
}
