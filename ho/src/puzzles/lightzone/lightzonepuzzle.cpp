/*
 * Runs the window around the grid: a tick goes to the frame, then the grid, then the zoom or the
 * play states, and a press goes to the frame before the grid. Win and Skip both mark the puzzle
 * solved, but Win leaves the closing to the delay while Skip starts it at once. The solved mark
 * also decides what the closing reports.
 */
#include "puzzles/lightzone/lightzonepuzzle.h"

#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/lightzone/pole.h"
#include "soundsystem/soundsystem.h"

namespace {

boost::shared_ptr<TTexture> LightzonePicture(str const& name) {
    return TPuzzleArt::Picture("Light zone", name);
}

boost::shared_ptr<TSprite> LightzoneSpark(boost::shared_ptr<TTexture> const& picture, float x, float y) {
    boost::shared_ptr<TSprite> spark = TSprite::Create(0, picture);
    spark->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
    spark->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    return spark;
}

}  // namespace

TLightzonePuzzle::TLightzonePuzzle(str layout)
    : TPuzzleWindow("Lightzone", TPoint(289 - 34, 68 - 29), TPoint(740, 552), TVec2(34.0f, 29.0f)) {
    Root()->mDrawSpec.mBlendMode = 0;
    UseZoom(TVec2(680.0f, 440.0f));
    // The lit receiver shows for a second before the window fades out.
    UsePlayStates(str(), 1.0f);
    mBackground = TSprite::Create(0, LightzonePicture("lightzone_bg"));
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBackground->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    Root()->AddChild(mBackground);

    mGrid = std::make_unique<TPole>(TVec2(kGridX, kGridY), layout);
    mGrid->SetPuzzle(this);
    Root()->AddChild(mGrid->GetRootSprite());

    AddFrame(true, 30.0f, "lightzone.help", 0);
    FrameHolder()->mDrawSpec.mBlendMode = 0;

    boost::shared_ptr<TTexture> const spark = LightzonePicture("lightzone.spark.png");
    // Win and Skip show this spark, so neither may run before it is made here.
    mReceiverSpark = LightzoneSpark(spark, 474.0f, 449.0f);
    mReceiverSpark->SetVisible(false);
    mSourceSpark = LightzoneSpark(spark, 161.0f, 21.0f);
    Root()->AddChild(mReceiverSpark);
    Root()->AddChild(mSourceSpark);
}

TLightzonePuzzle::~TLightzonePuzzle() {
    // The grid holds a plain pointer to this window, so it is destroyed while the window is still
    // whole.
    mGrid.reset();
    Root()->RemoveChildren();
}

// Once this has marked the puzzle solved, OnMouseDown passes no more presses to the grid, so the
// lit circuit cannot be turned apart during the delay.
void TLightzonePuzzle::Win() {
    PlayStates()->Solve();
    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->PlaySoundA("electro_turn_on", false);
    mReceiverSpark->SetVisible(true);
}

bool TLightzonePuzzle::OnTaskAnimate() {
    // The clock is read even on ticks that end early, so the time spent on the help picture does
    // not reach the pieces as one large step.
    float const seconds = TickClock();
    // The help picture is up: the pieces and their sparks stand still.
    if (!StepFrame(seconds)) return true;

    mGrid->Update(seconds);
    // The grid moves during the zoom as well, but Play waits for a tick that StepZoom does not
    // take.
    if (!StepZoom(seconds)) Play(seconds);
    return true;
}

float TLightzonePuzzle::GetWinDelay() const {
    return PlayStates()->DelayLeft();
}

void TLightzonePuzzle::Skip() {
    // The solved mark must come before StartClosing, or the report could store the layout instead
    // of the solve.
    PlayStates()->Solve();
    mReceiverSpark->SetVisible(true);
    StartClosing();
}

// Only one state is written: a solved puzzle does not store its layout.
void TLightzonePuzzle::ReportResults() {
    if (IsSolved())
        ReportState("bg1_puzzle_lightzone", "solved");
    else
        ReportState("electroshit.pole", mGrid->SavePole());
}

bool TLightzonePuzzle::OnMouseDown(TPoint const& point) {
    if (Zoom()->IsClosing()) return false;
    TPoint const field = ToField(point);
    // The frame is asked before the solved test, so its buttons still answer while the lit
    // receiver shows.
    if (PressFrame(field)) return true;
    if (IsSolved()) return false;
    return mGrid->OnMouseDown(field);
}

bool TLightzonePuzzle::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    return false;
}

bool TLightzonePuzzle::OnMouseMove(TPoint const& point) {
    return GetFrame()->OnMouseMove(ToField(point));
}

void TLightzonePuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("Lightzone",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     // The maker below takes this one text as the layout, and an empty one if
                     // there is none.
                     in.texts = {states.Text("electroshit.pole")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                     return new TLightzonePuzzle(in.texts.empty() ? str() : in.texts[0]);
                 }});
}
