/*
 * Runs the jigsaw on the table and then the ending, in which the finished picture grows to full
 * size as a door to the next room. NextPart moves the stages on: collecting, door, solved. After
 * that the tick fades the frame, then grows the door through DoorZoomStep, which also asks for the
 * room change. The steps only change numbers such as the door's scales, mFade and mLinger;
 * DrawPuzzle puts them on the sprites. The piece states have to be set before CInit, which skips
 * the collecting if all pieces are placed.
 */
#include "puzzles/dreamtable/dream_table.h"

#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "cursor/overlaycursor.h"
#include "puzzles/dreamtable/dreamtablepictures.h"
#include "puzzles/frame/jigsawpieces.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "soundsystem/soundsystem.h"

namespace {

// Board coordinates of each piece's image on the table and in its place in the picture.
TJigsawLayout::TSpot const kDreamTableSpots[TDream_Table::kPieces] = {
    {TVec2(423, 58), TVec2(98, 42)},    {TVec2(275, 11), TVec2(183, 42)},   {TVec2(391, 178), TVec2(376, 42)},
    {TVec2(7, 245), TVec2(132, 88)},    {TVec2(145, 303), TVec2(311, 124)}, {TVec2(109, 137), TVec2(98, 131)},
    {TVec2(365, 246), TVec2(204, 191)}, {TVec2(226, 75), TVec2(98, 285)},   {TVec2(27, 45), TVec2(202, 335)},
    {TVec2(312, 191), TVec2(333, 248)},
};

// The picture: 836 x 768 at full size, 445 x 397 in its place on the table at (384, 186); at full
// size at (188, 0).
float const kDoorWidth = 836.0f;
float const kDoorHeight = 768.0f;
// About 1.879 across and 1.935 down: the two differ, so the door keeps a scale and a rate for each
// axis.
float const kDoorKx = 836.0f / 445.0f;
float const kDoorKy = 768.0f / 397.0f;
TVec2 const kDoorOnTable(384.0f, 186.0f);
TVec2 const kDoorFull(188.0f, 0.0f);

TJigsawLayout DreamTableJigsawLayout() {
    TJigsawLayout layout;
    layout.puzzleName = "Dream table";
    layout.board = TRect(286, 144, 286 + 640, 144 + 480);
    layout.anchorOffset = TVec2(98, 42);
    layout.spots.assign(kDreamTableSpots, kDreamTableSpots + TDream_Table::kPieces);
    layout.handItems = {{"dream_puzzle1", 3}, {"dream_puzzle2", 6}, {"dream_puzzle3", 9}};
    layout.topLayer = TDream_Table::kTopLayer;
    layout.handPieceToTop = false;
    // Register reads the piece states under the same prefix, so the two have to change together.
    layout.statePrefix = "bg2.puzzle.piece.";
    layout.snapDistance = 10;
    return layout;
}

boost::shared_ptr<TTexture> DreamTablePicture(str const& name) {
    return TPuzzleArt::Picture("Dream table", name);
}

void DreamTablePlace(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

// The point of the picture that stays put while it grows.
TVec2 DreamTableDoorFixedPoint() {
    // Solves table + f = full + f * k for f, measured from the picture's corner on the table.
    // Across, 196 / 0.879 is about 223, which lies at 607 on the screen at either size; down, 186
    // / 0.935 is about 199, at 385. A factor of 1 would divide by zero.
    float const fx = (kDoorOnTable.x - kDoorFull.x) / (kDoorKx - 1.0f);
    float const fy = (kDoorOnTable.y - kDoorFull.y) / (kDoorKy - 1.0f);
    return TVec2(fx, fy);
}

}  // namespace

// The window covers the screen; it opens and closes with a zoom of its own about the screen's
// middle, fading the root with it, and ends in the door's zoom.
TDream_Table::TDream_Table()
    : TJigsawWindow("dream_table", TPoint(0, 0), TPoint(1024, 768), TVec2(0.0f, 0.0f)),
      mFrameOffset(34.0f, 29.0f),
      mBoardRect(286, 144, 640, 480) {
    UseZoom(TVec2(512.0f, 384.0f), true);
    mPictures = std::make_unique<TDreamTablePictures>();
    mPieces = std::make_unique<TJigsawPieces>(DreamTableJigsawLayout());
    // Makes the table group that CInit later fills, so it has to run before it.
    Init_standart();
    AddFrameAt(TPoint(mBoardRect.left - static_cast<int>(mFrameOffset.x),
                      mBoardRect.top - static_cast<int>(mFrameOffset.y)),
               true, 30.0f, "dreamtable.help", 0, 3000);
}

// The sprites let the table's pictures go before the picture group does.
TDream_Table::~TDream_Table() {
    DropFrame();
    Root()->RemoveChildren();
}

void TDream_Table::Init_standart() {
    mRoomChangeSent = false;
    mLinger = 1.0f;
    mBoardRect = TRect(286, 144, 640, 480);
    mTableGroup = TSprite::Create(0);
    Root()->AddChild(mTableGroup);
    mDoorZoom = false;
    mFrameFading = false;
    mFrameAlpha = 1.0f;
    mOpenSpeed = 2.0f;
    mZoomRate = 0.1f;
}

void TDream_Table::SetPieceState(int n, int state) {
    mPieces->SetState(n, state);
}

int TDream_Table::GetPieceState(int n) const {
    return mPieces->State(n);
}

void TDream_Table::CInit() {
    StartOnBackdrop();
    mBackdrop = Backdrop();
    Init_CollectPicture();
    NextPart();
    // A table whose pieces are all in place goes on to the door at once; the tick then starts the
    // ending.
    if (mPieces->AllPlaced()) NextPart();
}

void TDream_Table::Init_CollectPicture() {
    mStage = 0;
    mTable = mPieces->CreateTable();
    mTableGroup->AddChild(mTable);

    mJigsawGroup = TSprite::Create(4);
    mPieces->Build(mJigsawGroup);

    TVec2 const fixed = DreamTableDoorFixedPoint();
    mDoor = TSprite::Create(666, DreamTablePicture("telescope2"));
    mDoor->SetVisible(false);
    mDoor->mDrawSpec = TDrawSpec();
    // The fixed point again, now in pixels of the full-size picture: 223 + 196 = 419 across and
    // 199 + 186 = 385 down. The sprite scales about it, so growing needs no change of place.
    mDoor->mDrawSpec.mCenter =
        TVec2(fixed.x + (kDoorOnTable.x - kDoorFull.x), fixed.y + (kDoorOnTable.y - kDoorFull.y));
    mDoor->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mDoor->mDrawSpec.mMatrix.Scale(1.0f / kDoorKx, 1.0f / kDoorKy);
    DreamTablePlace(*mDoor, kDoorOnTable.x + fixed.x, kDoorOnTable.y + fixed.y);
    Root()->AddChild(mDoor);

    mDoorBorder = TSprite::Create(667, DreamTablePicture("telescope2_border"));
    mDoorBorder->mDrawSpec.mCenter = TVec2(0, 0);
    mDoorBorder->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    // A child's place counts from the door's centre point, so minus that centre puts the border's
    // corner on the picture's corner.
    DreamTablePlace(*mDoorBorder, -mDoor->mDrawSpec.mCenter.x, -mDoor->mDrawSpec.mCenter.y);
    mDoor->AddChild(mDoorBorder);

    mDoorScaleX = 1.0f / kDoorKx;
    mDoorScaleY = 1.0f / kDoorKy;
    // Scale gained per second, about 0.188 across and 0.193 down; from 0.532 and 0.517 both axes
    // need about 2.5 seconds to reach 1.
    mDoorRateX = mZoomRate * kDoorKx;
    mDoorRateY = mZoomRate * kDoorKy;
}

// Takes a point in full-size picture pixels to the screen. On the table (0, 0) gives (384, 186)
// and (836, 0) gives (829, 186). Only the diagonal scales are read, so it holds while the door is
// not rotated.
TVec2 TDream_Table::DoorPoint(float u, float v) const {
    if (!mDoor) return TVec2();
    TDrawSpec const& spec = mDoor->mDrawSpec;
    return TVec2(spec.mMatrix[2].x + (u - spec.mCenter.x) * spec.mMatrix[0].x,
                 spec.mMatrix[2].y + (v - spec.mCenter.y) * spec.mMatrix[1].y);
}

// Goes one stage forward per call and never back; any call after the door stage marks the puzzle
// solved and starts the ending.
void TDream_Table::NextPart() {
    ++mStage;
    if (mStage == 1) {
        mStageName = "picture_collect";
        Root()->AddChild(mJigsawGroup);
    } else if (mStage == 2) {
        mStageName = "picture_door";
        mJigsawGroup->SetVisible(false);
        mDoor->SetVisible(true);
    } else {
        PlayStates()->Solve();
        // Open as it stands: the frame fades, then the door zooms.
        Zoom()->Halt();
        mDoorZoom = false;
        mFrameFading = true;
    }
}

void TDream_Table::Teleport() {
    // DoorZoomStep calls this on each step from a scale of 0.8 on, but the room may be changed
    // only once.
    if (mRoomChangeSent) return;
    mTableGroup->SetVisible(false);
    SuperCommanderScript::Send("FadeAndSetScene('bg3');", "");
    mRoomChangeSent = true;
}

void TDream_Table::DoorZoomStep(float dt) {
    mDoorScaleX += dt * mDoorRateX;
    mDoorScaleY += dt * mDoorRateY;
    if (mDoorScaleX >= 0.8f && mDoorScaleY >= 0.8f) Teleport();
    if (mDoorScaleX < 1.0f || mDoorScaleY < 1.0f) {
        // At 2 a second from 0.7, mFade reaches 1 after 0.15 seconds, so the table is gone early
        // in the door's growth.
        mFade += dt * mOpenSpeed;
    } else {
        mDoorScaleX = 1.0f;
        mDoorScaleY = 1.0f;
        // Counts only at full size: the door stands for one second while the border, whose alpha
        // is mLinger, fades out.
        mLinger -= dt;
    }
    if (mDoorScaleX > 1.0f) mDoorScaleX = 1.0f;
    if (mDoorScaleY > 1.0f) mDoorScaleY = 1.0f;
    // From here on both grow together.
    if (mDoorScaleX >= 0.83f && mDoorScaleY < 0.83f) {
        // The width gets here first, after about 1.6 seconds, with the height near 0.824. The
        // small jump gives both one scale and one rate, so they also reach 1 together.
        mDoorScaleX = 0.83f;
        mDoorScaleY = 0.83f;
        mDoorRateY = mDoorRateX;
    }
    if (mLinger <= 0.0f) {
        mLinger = 0.0f;
        mDoorScaleX = 1.0f;
        mDoorScaleY = 1.0f;
        Zoom()->Finish();
        // With the flag off DrawPuzzle no longer writes the root's alpha, so the 0 set below
        // stays.
        mDoorZoom = false;
        Root()->mDrawSpec = TDrawSpec();
        Root()->mDrawSpec.mAlpha = 0.0f;
        if (mBackdrop) mBackdrop->SetAlpha(0.0f);
    }
}

bool TDream_Table::OnTaskAnimate() {
    float const dt = TickClock();
    if (!StepFrame(dt)) return true;

    // One branch runs per tick, and their order matters: mStageName stays "picture_door" during
    // the fade and the door's growth, so tested earlier it would call NextPart on each tick.
    if (StepZoom(dt)) {
        // The door's fade starts from the backdrop's darkness.
        if (Zoom()->IsOpen()) mFade = 0.7f;
    } else if (mFrameFading) {
        mFrameAlpha -= dt * 2.0f;
        if (mFrameAlpha <= 0.0f) {
            mFrameAlpha = 0.0f;
            // Written here because DrawPuzzle sets the frame's alpha only while mFrameFading
            // holds, which ends on the next line.
            FrameHolder()->mDrawSpec.mAlpha = 0.0f;
            mFrameFading = false;
            mDoorZoom = true;
            TSoundSystem::GetInstance()->PlaySoundA("teleport_to_location", false);
        }
    } else if (mDoorZoom) {
        DoorZoomStep(dt);
    } else if (mStageName == "picture_door") {
        NextPart();
    }
    return true;
}

void TDream_Table::ReportResults() {
    if (IsSolved()) ReportState("gs_puzzle_table", "solved");
}

void TDream_Table::DrawPuzzle() {
    if (mFrameFading) FrameHolder()->mDrawSpec.mAlpha = mFrameAlpha;
    if (mDoorZoom) {
        TMat3& door = mDoor->mDrawSpec.mMatrix;
        // Only the scales are replaced; the matrix's third vector, the door's place, stays, which
        // keeps the fixed point still.
        door[0] = TVec3(mDoorScaleX, 0.0f, 0.0f);
        door[1] = TVec3(0.0f, mDoorScaleY, 0.0f);
        mDoor->mDrawSpec.mAlpha = Zoom()->GetScale();
        Root()->mDrawSpec.mAlpha = Zoom()->GetScale();
        mDoorBorder->mDrawSpec.mAlpha = mLinger;
        mTableGroup->mDrawSpec.mAlpha = 1.0f - mFade;
        if (mBackdrop) mBackdrop->SetAlpha(mFade);
    }
    TPuzzleWindow::DrawPuzzle();
}

void TDream_Table::CloseRequested() {
    StartClosing();
    // With both flags off DrawPuzzle stops writing the ending's alphas over the closing zoom.
    mFrameFading = false;
    mDoorZoom = false;
}

void TDream_Table::Skip() {
    mJigsawGroup->SetVisible(false);
    mDoor->SetVisible(true);
    // mStage is left at 1, so the tick calls NextPart twice, on separate ticks: the first makes it
    // 2, the second solves the puzzle.
    mStageName = "picture_door";
}

void TDream_Table::ReleasePiece() {
    if (mPieces->IsDragging()) {
        mPieces->SetDown();
        // Asked only after a real drop, so a release without a piece cannot move the stage on.
        if (mPieces->AllPlaced()) NextPart();
    }
    mPieces->StopDragging();
}

void TDream_Table::ReleaseStage(TPoint const&) {
    mPieces->StopDragging();
}

void TDream_Table::Register(TPuzzleRegistry& registry) {
    registry.Add("dream_table",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.pieces = states.Pieces("bg2.puzzle.piece.", 10);
                 },
                 {[](TPuzzleInputs const&) -> TWindow* { return new TDream_Table(); },
                  [](TWindow* w, TPuzzleInputs const& in) {
                      auto* table = static_cast<TDream_Table*>(w);
                      // The constructor has already made mPieces, so the states can go in before
                      // CInit asks whether all are placed.
                      for (int n = 1; n <= static_cast<int>(in.pieces.size()); ++n)
                          table->SetPieceState(n, in.pieces[n - 1]);
                      table->CInit();
                  }});
}
