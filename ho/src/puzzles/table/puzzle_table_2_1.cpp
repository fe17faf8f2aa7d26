/*
 * Runs one window through a chain of stages. NextPart steps along it, mStageName decides which
 * mouse and animation code acts, and mBusy makes close requests ignored. The registry's start
 * callback hands over the saved states and then calls CInit, which builds the jigsaw, the
 * splitting picture and the sliding board in advance; NextPart attaches their groups to the root
 * as stages begin. Mouse handlers pass moves to the piece set or the board and copy the results to
 * sprites, while OnTaskAnimate drives the two timed stages.
 */
#include "puzzles/table/puzzle_table_2_1.h"

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "cursor/overlaycursor.h"
#include "puzzles/frame/jigsawpieces.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/table/slidingboard.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"

namespace {

// Board coordinates of each piece's image on the table and in its place in the picture.
TJigsawLayout::TSpot const kTableSpots[TPuzzle_table_2_1::kPieces] = {
    {TVec2(423, 58), TVec2(78, 22)},    {TVec2(275, 11), TVec2(146, 22)},  {TVec2(391, 178), TVec2(228, 22)},
    {TVec2(7, 245), TVec2(349, 22)},    {TVec2(145, 303), TVec2(428, 22)}, {TVec2(109, 137), TVec2(78, 93)},
    {TVec2(365, 246), TVec2(152, 132)}, {TVec2(226, 75), TVec2(278, 129)}, {TVec2(27, 45), TVec2(419, 89)},
    {TVec2(312, 191), TVec2(195, 244)}, {TVec2(467, 78), TVec2(78, 248)},  {TVec2(248, 318), TVec2(210, 323)},
    {TVec2(55, 212), TVec2(390, 256)},
};

// The picture is inset by 78 and 22 pixels in the 640 x 480 board, so anchorOffset equals the
// first piece's place, and 286 + 78 = 364 with 144 + 22 = 166 gives the origin the outro and the
// sliding board share.
TJigsawLayout TableJigsawLayout() {
    TJigsawLayout layout;
    layout.puzzleName = "Table puzzle";
    layout.board = TRect(286, 144, 286 + 640, 144 + 480);
    layout.anchorOffset = TVec2(78, 22);
    layout.spots.assign(kTableSpots, kTableSpots + TPuzzle_table_2_1::kPieces);
    // Each entry ties a bag item to a piece number counted from 1, so "puzzle3" is piece 13, the
    // last entry of kTableSpots.
    layout.handItems = {{"puzzle1", 3}, {"puzzle2", 8}, {"puzzle3", 13}};
    layout.topLayer = TPuzzle_table_2_1::kTopLayer;
    layout.handPieceToTop = true;
    layout.statePrefix = "bg3.puzzle.piece.";
    layout.snapDistance = 10;
    return layout;
}

void TableSound(char const* id) {
    TSoundSystem::GetInstance()->PlaySoundA(id, false);
}

// Only the translation vector of the matrix is written, so scale or rotation in the other two
// stays as it was.
void TablePlace(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

// A sprite placed by its top-left corner.
void TableCornerSpec(TSprite& sprite) {
    sprite.mDrawSpec.mCenter = TVec2(0, 0);
    // The flags are assigned, not added to, so a sprite that also needs a source rectangle must
    // have both flags set afterwards, as in Init_EKO.
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
}

}  // namespace

TPuzzle_table_2_1::TPuzzle_table_2_1(chapter* room)
    : TJigsawWindow("table_2_1", TPoint(0, 0), TPoint(1024, 768), TVec2(0.0f, 0.0f)),
      mFrameOffset(34.0f, 29.0f),
      mBoardRect(286, 144, 640, 480),
      mPictureSize(484.0f, 436.0f),
      mBoardOrigin(364.0f, 166.0f) {
    // The table grows from the screen's middle, fading in.
    UseZoom(TVec2(512.0f, 384.0f), true);
    // The piece set has to exist by the end of construction, because the start callback calls
    // SetPieceState before CInit.
    mPieces = std::make_unique<TJigsawPieces>(TableJigsawLayout());
    Init_standart();
    // The frame's corner lies left of and above the board by the frame offset: 286 - 34 = 252 and
    // 144 - 29 = 115.
    AddFrameAt(TPoint(mBoardRect.left - static_cast<int>(mFrameOffset.x),
                      mBoardRect.top - static_cast<int>(mFrameOffset.y)),
               false, 30.0f, "table.help", 0, 3000);

    mFirstEnterText = "Overlay_Message(\"chapter2_level1_scene1_table_puzzle_first_enter\",6000,false);";
    mNotAllPartsText =
        "Overlay_Message(\"chapter2_level1_scene1_table_puzzle_if_not_all_parts\",6000,false);";
    mChapter = room;
    // Without a room there is no state to ask, so the message counts as not yet spoken.
    mFirstEnterPending = !room || room->GetGlobalState("bg2.table_puzzle.firstdialog", "") != str("spoken");
    // This flag lives only in the window object, unlike the first-enter one, so a later opening
    // can give the hint again.
    mNotAllPartsPending = true;
}

// Defined here because the unique_ptr members need the complete TJigsawPieces and TSlidingBoard
// types to delete them.
TPuzzle_table_2_1::~TPuzzle_table_2_1() = default;

void TPuzzle_table_2_1::Init_standart() {
    mBoardRect = TRect(286, 144, 640, 480);
}

void TPuzzle_table_2_1::SetPieceState(int n, int state) {
    mPieces->SetState(n, state);
}

int TPuzzle_table_2_1::GetPieceState(int n) const {
    return mPieces->State(n);
}

boost::shared_ptr<TTexture> TPuzzle_table_2_1::Picture(str const& name) const {
    return TPuzzleArt::Picture("Table puzzle", name);
}

void TPuzzle_table_2_1::CInit() {
    StartOnBackdrop();
    // Must come first: it creates the two halves that the outro setup places, and it sets mStage
    // to 0, which is why the real start stage is assigned after it.
    Init_CollectPicture();
    Init_CollectPicture_outro();
    Init_ExtractKey();
    // NextPart increments before it switches, so this is one below the stage wanted. A new game
    // goes from 0 to 1. All pieces placed without the second stage goes on to 2 and plays the
    // split. The second stage with all pieces placed runs 1, 2, 3 within this call, so the split
    // is not seen.
    mStage = mSecondStage ? 1 : 0;
    NextPart();
    if (mPieces->AllPlaced()) NextPart();
}

void TPuzzle_table_2_1::NextPart() {
    ++mStage;
    switch (mStage) {
        case 1:
            mStageName = "picture_collect";
            mBusy = false;
            Root()->AddChild(mJigsawGroup);
            break;
        case 2:
            mStageName = "picture_collect_outro";
            mBusy = true;
            Root()->RemoveChild(mJigsawGroup);
            Root()->AddChild(mOutroGroup);
            // The board group is on layer 0 and the outro group on layer 1, so the parting halves
            // uncover the board.
            Root()->AddChild(mBoardGroup);
            // The picture is done for good: the next opening starts at the board.
            ReportState("bg3.t_puzzle_progress.state", "second", TPuzzleStates::TForm::kScript,
                        TPuzzleStates::Script("gs_puzzle_table_1", "solved"));
            TableSound("table_move");
            break;
        case 3:
            mStageName = "extract_key";
            mBusy = false;
            Root()->RemoveChild(mOutroGroup);
            GetFrame()->NewHelpTexture("slider.help");
            break;
        case 4:
            mStageName = "extract_key_outro";
            mBusy = true;
            TableSound("table_move");
            // Has to run while the board group is still on the root, since it draws the root into
            // the snapshot. Init_reward then needs the group created here.
            Init_EKO();
            Init_reward();
            Root()->RemoveChild(mBoardGroup);
            Root()->AddChild(mKeyOutroGroup);
            break;
        case 5:
            mStageName = "reward";
            // Stays busy while the disk waits, so a close request cannot end the window before the
            // disk is taken.
            mBusy = true;
            break;
        default:
            mStageName = "end";
            PlayStates()->Solve();
            StartClosing();
            break;
    }
}

// ----- The jigsaw and the picture outro.

void TPuzzle_table_2_1::Init_CollectPicture() {
    mStage = 0;
    mLeftHalf = TSprite::Create(0, Picture("puzzle0"));
    // Both halves share one texture and show different columns of it through their source
    // rectangles.
    mRightHalf = TSprite::Create(0, mLeftHalf->mTexture);
    mBoardRect = TRect(286, 144, 640, 480);
    mPictureSize = TVec2(484.0f, 436.0f);

    float const middleX = static_cast<float>(mBoardRect.left) + 640.0f / 2.0f;
    float const middleY = static_cast<float>(mBoardRect.top) + 480.0f / 2.0f;
    mBorder = TSprite::Create(3, Picture("border"));
    TablePlace(*mBorder, middleX, middleY);
    Root()->AddChild(mBorder);
    mFloor = TSprite::Create(-1, Picture("bottom"));
    TablePlace(*mFloor, middleX, middleY);
    Root()->AddChild(mFloor);

    // Layer 4 is above the border's layer 3, so pieces dragged across the rim stay visible.
    mJigsawGroup = TSprite::Create(4);
    mTable = mPieces->CreateTable();
    mJigsawGroup->AddChild(mTable);
    mPieces->Build(mJigsawGroup);
}

void TPuzzle_table_2_1::Init_CollectPicture_outro() {
    mOutroGroup = TSprite::Create(1);
    mOutroProgress = 0.0f;
    mOutroDuration = 3.0f;
    // The inset is taken off both sides: 640 - 2 x 78 = 484 and 480 - 2 x 22 = 436. Each half is
    // 242 wide, and they meet at x = 364 + 242 = 606.
    int const w = 640 - 156;
    int const h = 480 - 44;
    TablePlace(*mLeftHalf, 364.0f, 166.0f);
    mLeftHalf->mDrawSpec.mSourceRect = TURect(0, 0, w / 2, h);
    TablePlace(*mRightHalf, static_cast<float>(364 + w / 2), 166.0f);
    mRightHalf->mDrawSpec.mSourceRect = TURect(w / 2, 0, w, h);
    for (auto const& half : {mLeftHalf, mRightHalf}) {
        half->mDrawSpec.mCenter = TVec2(0, 0);
        half->mDrawSpec.mFlags = TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter;
        mOutroGroup->AddChild(half);
    }
}

// Each half loses columns as it moves, so neither is drawn beyond the picture's area. At progress
// 0.5, a is 121: the left half shows columns 121 to 242 from x = 364, the right half columns 242
// to 363 from x = 727, leaving 485 to 727 open.
void TPuzzle_table_2_1::Process_CollectPicture_outro(float dt) {
    mOutroProgress += dt / mOutroDuration;
    if (mOutroProgress < 1.0f) {
        float const a = mOutroProgress * 484.0f * 0.5f;
        mLeftHalf->mDrawSpec.mSourceRect = TURect(static_cast<uint32_t>(a), 0, 242, 436);
        mRightHalf->mDrawSpec.mSourceRect =
            TURect(242, 0, static_cast<uint32_t>(484.0f * (1.0f - 0.5f * mOutroProgress)), 436);
        TablePlace(*mRightHalf, 606.0f + a, 166.0f);
        return;
    }
    mBusy = false;
    NextPart();
}

void TPuzzle_table_2_1::CheckForNotAllPartsDialog() {
    if (!mNotAllPartsPending) return;
    // The hint waits until pieces are still missing but none lies on the table, when the player
    // has nothing left there to place.
    if (mPieces->AnyMissing() && !mPieces->AnyOnTable()) {
        mNotAllPartsPending = false;
        SuperCommanderScript::Send(mNotAllPartsText, "");
    }
}

// ----- The sliding board, the key outro and the disk.

void TPuzzle_table_2_1::Init_ExtractKey() {
    mBoardGroup = TSprite::Create(0);
    mBoard = std::make_unique<TSlidingBoard>();
    mBoardBackground = TSprite::Create(0, Picture("ek_bg.tex"));
    TablePlace(*mBoardBackground, 606.0f, 384.0f);
    mBoardGroup->AddChild(mBoardBackground);
    mBoardOrigin = TVec2(364.0f, 166.0f);
    // Sprites sit at board coordinates plus the origin. Block 0 is upright and three cells long,
    // so it gets "slider3_v" and its corner (107, 20) lands at (471, 186).
    for (int k = 0; k < TSlidingBoard::kBlocks; ++k) {
        str const name =
            str::getFormatted("slider%d", mBoard->Length(k)) + (mBoard->IsHorizontal(k) ? "_h" : "_v");
        mBlockSprites[k] = TSprite::Create(0, Picture(name));
        TableCornerSpec(*mBlockSprites[k]);
        TRect const& block = mBoard->Block(k);
        TablePlace(*mBlockSprites[k], static_cast<float>(block.left) + mBoardOrigin.x,
                   static_cast<float>(block.top) + mBoardOrigin.y);
        mBoardGroup->AddChild(mBlockSprites[k]);
    }
    mExit = TSprite::Create(0, Picture("ek_exit.tex"));
    TablePlace(*mExit, 834.0f, 379.0f);
    mBoardGroup->AddChild(mExit);
    mLastPointer = TPoint(0, 0);
    mBlockDragging = false;
    mDraggedBlock = 0;
}

// More than a query: for the key block the board may also record that the key is out.
void TPuzzle_table_2_1::EK_FigMaxShift(int* dx, int* dy, int k) {
    mBoard->EK_FigMaxShift(dx, dy, k);
}

void TPuzzle_table_2_1::EK_OnMouseMove(TPoint const& point) {
    TPoint const r(static_cast<int>(static_cast<float>(point.x) - mBoardOrigin.x),
                   static_cast<int>(static_cast<float>(point.y) - mBoardOrigin.y));
    if (mBlockDragging) {
        int const k = mDraggedBlock;
        // The board trims the pointer's step to what is free, and the sprite moves by the returned
        // amount, which keeps it in step with the block's rectangle.
        TPoint const moved = mBoard->Move(k, r.x - mLastPointer.x, r.y - mLastPointer.y);
        TSprite& sprite = *mBlockSprites[k];
        TablePlace(sprite, sprite.mDrawSpec.mMatrix[2].x + static_cast<float>(moved.x),
                   sprite.mDrawSpec.mMatrix[2].y + static_cast<float>(moved.y));
    }
    // Advances just once, because NextPart changes the stage name and MoveStage then stops calling
    // this method.
    if (mBoard->IsKeyOut()) NextPart();
    // Kept up to date without a drag too, since PressStage records no position; a drag's first
    // step counts from the last move before it.
    mLastPointer = r;
}

void TPuzzle_table_2_1::DrawRootInto(boost::shared_ptr<TTexture> const& target, int mode, bool clear) {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginRenderTarget(target, static_cast<TRenderer::ERenderTargetMode>(mode))) {
        WriteDbg("Table puzzle: the board's snapshot pass %d could not begin", mode);
        return;
    }
    if (clear)
        renderer->FillRect(TURect(0, 0, target->GetWidth(), target->GetHeight()), TColor(0, 0, 0, 0),
                           boost::shared_ptr<TTexture>());
    TBegin2d scope;
    // Moves the board's corner to the texture's (0, 0). The root is left shifted, and Init_EKO
    // puts it back after both passes.
    TablePlace(*Root(), -mBoardOrigin.x, -mBoardOrigin.y);
    Root()->Draw(TDrawSpec(), -1);
    scope.Done();
    renderer->EndRenderTarget();
}

void TPuzzle_table_2_1::Init_EKO() {
    mKeyOutroGroup = TSprite::Create(0);
    TableCornerSpec(*mKeyOutroGroup);
    TablePlace(*mKeyOutroGroup, 286.0f + 640.0f / 2.0f, 144.0f + 480.0f / 2.0f);

    mSnapshot = TTexture::Create(484, 436, true);
    if (mSnapshot) {
        // The first pass clears the texture and draws the board; the second adds alpha and must
        // not clear, or the first pass would be lost.
        DrawRootInto(mSnapshot, TRenderer::kTargetWithAlpha, true);
        DrawRootInto(mSnapshot, TRenderer::kTargetAlphaOnly, false);
    } else {
        WriteDbg("Table puzzle: no texture for the board's snapshot");
    }
    TablePlace(*Root(), 0.0f, 0.0f);

    mSnapshotSprite = TSprite::Create(1, mSnapshot);
    TableCornerSpec(*mSnapshotSprite);
    mSnapshotSprite->mDrawSpec.mSourceRect = TURect(0, 0, 484, 436);
    mSnapshotSprite->mDrawSpec.mFlags = TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter;
    // Half of 484 x 436, back from the group's centre (606, 384), gives (364, 166), so the
    // snapshot covers the board it replaces without a jump.
    TablePlace(*mSnapshotSprite, -242.0f, -218.0f);
    mKeyOutroGroup->AddChild(mSnapshotSprite);
    mKeyOutroProgress = 0.0f;
    mKeyOutroDuration = 6.0f;
}

void TPuzzle_table_2_1::Init_reward() {
    // Layer 0 puts the disk beneath the snapshot on layer 1 until the snapshot has slid away.
    mDisk = TSprite::Create(0, Picture("disk"));
    mKeyOutroGroup->AddChild(mDisk);
}

void TPuzzle_table_2_1::Process_EKO(float dt) {
    mKeyOutroProgress += dt / mKeyOutroDuration;
    if (mKeyOutroProgress >= 1.0f) {
        mBusy = false;
        NextPart();
        return;
    }
    // Cutting rows off the top while the corner stays put makes the image slide up. At progress
    // 0.5, rows 218 to 436 fill the upper half and the lower half is uncovered.
    mSnapshotSprite->mDrawSpec.mSourceRect =
        TURect(0, static_cast<uint32_t>(mKeyOutroProgress * 436.0f), 484, 436);
}

// ----- The window.

bool TPuzzle_table_2_1::OnTaskAnimate() {
    float const dt = TickClock();

    if (!mPieces->AnyMissing()) GetFrame()->GetSkipButton()->mSkipAllowed = true;
    if (!StepFrame(dt)) return true;

    // The outro timers advance only on frames without a zoom step, so no part of an outro is used
    // up while the window is still growing.
    if (StepZoom(dt)) {
        if (Zoom()->IsOpen() && mFirstEnterPending) {
            mFirstEnterPending = false;
            SuperCommanderScript::Send(mFirstEnterText, "");
            ReportState("bg2.table_puzzle.firstdialog", "spoken");
        }
    } else if (mStageName == "picture_collect_outro") {
        Process_CollectPicture_outro(dt);
    } else if (mStageName == "extract_key_outro") {
        Process_EKO(dt);
    }
    return true;
}

void TPuzzle_table_2_1::ReportResults() {
    if (IsSolved()) ReportState("gs_puzzle_table_2", "solved");
}

void TPuzzle_table_2_1::PressStage(TPoint const& point) {
    if (mStageName == "extract_key") {
        mBlockDragging = false;
        TPoint const r(static_cast<int>(static_cast<float>(point.x) - mBoardOrigin.x),
                       static_cast<int>(static_cast<float>(point.y) - mBoardOrigin.y));
        int const k = mBoard->BlockAt(r);
        if (k >= 0) {
            mBlockDragging = true;
            mDraggedBlock = k;
        }
    } else if (mStageName == "reward") {
        if (mDisk && mKeyOutroGroup && mDisk->mParent &&
            mDisk->HitTest(point, mKeyOutroGroup->mDrawSpec, 10, -1)) {
            mKeyOutroGroup->RemoveChild(mDisk);
            NextPart();
        }
    }
}

void TPuzzle_table_2_1::CloseRequested() {
    if (!mBusy) StartClosing();
}

void TPuzzle_table_2_1::Skip() {
    PlayStates()->Solve();
    StartClosing();
}

void TPuzzle_table_2_1::ReleasePiece() {
    // Completing the picture changes the stage inside this branch, so the stage test below then
    // skips HandCheck.
    if (mPieces->SetDown() != 0) {
        CheckForNotAllPartsDialog();
        if (mPieces->AllPlaced()) NextPart();
    }
    mPieces->StopDragging();
    if (mStageName == "picture_collect") mPieces->HandCheck();
}

void TPuzzle_table_2_1::ReleaseStage(TPoint const&) {
    if (mStageName == "extract_key") mBlockDragging = false;
}

void TPuzzle_table_2_1::MoveStage(TPoint const& point) {
    if (mStageName == "extract_key") EK_OnMouseMove(point);
}

void TPuzzle_table_2_1::Register(TPuzzleRegistry& registry) {
    registry.Add("table_2_1",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.pieces = states.Pieces("bg3.puzzle.piece.", 13);
                     in.secondStage = states.Is("bg3.t_puzzle_progress.state", "second");
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* { return new TPuzzle_table_2_1(in.room); },
                  [](TWindow* w, TPuzzleInputs const& in) {
                      // The states must be in place before CInit, which builds the pieces and
                      // picks the first stage from them.
                      auto* table = static_cast<TPuzzle_table_2_1*>(w);
                      for (int n = 1; n <= static_cast<int>(in.pieces.size()); ++n)
                          table->SetPieceState(n, in.pieces[n - 1]);
                      table->SetSecondStage(in.secondStage);
                      table->CInit();
                  }});
}
