// The table puzzle ("table_2_1"), a puzzle in stages over one screen-filling window:
//   1 "picture_collect"        thirteen pieces of a picture are dragged into place on a table;
//                              three of them come from the bag as "puzzle1".."puzzle3";
//   2 "picture_collect_outro"  the whole picture splits down the middle and its halves slide
//                              apart in 3 s, uncovering a board of sliding blocks;
//   3 "extract_key"            blocks slide along their axes until the key leaves the board
//                              through the gap in the right wall;
//   4 "extract_key_outro"      a snapshot of the board slides up for 6 s and uncovers a disk;
//   5 "reward"                 a click on the disk ends it ("end": solved, zoom-out).
// Progress lives in the chapter's states: each piece's state ("bg3.puzzle.piece.N.state"),
// "bg3.t_puzzle_progress.state" = "second" once the picture is complete (the next opening
// starts at the board), "gs_puzzle_table_1" and, on closing solved, "gs_puzzle_table_2". The
// frame's close button is refused while an outro or the reward runs; the skip is allowed once
// no piece is missing and reports only "gs_puzzle_table_2".
//
// The window is 1024 x 768 at (0, 0) and takes mouse points as they come; the board is the
// screen rectangle (286, 144) 640 x 480, the sliding board's origin (364, 166).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "puzzles/frame/jigsawwindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TImage;
class TJigsawPieces;
class TPuzzle_Gui;
class TSlidingBoard;
class TSprite;
class TTexture;
class chapter;

class TPuzzleRegistry;

class TPuzzle_table_2_1 : public TJigsawWindow {
    VELMORA_IDENTITY(TPuzzle_table_2_1, TJigsawWindow)

public:
    // Adds the puzzle "table_2_1" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kPieces = 13;
    static constexpr int kTopLayer = 18;

    explicit TPuzzle_table_2_1(chapter* room);
    ~TPuzzle_table_2_1() override;

    // Inputs set by the game window before CInit: piece n's state (1 to 13; others ignored)
    // and the second stage ("bg3.t_puzzle_progress.state" is "second").
    void SetPieceState(int n, int state);
    void SetSecondStage(bool second) { mSecondStage = second; }

    // The animation, the stages built, the first stage entered (and the next when every piece
    // is placed).
    void CInit() override;
    void Init_standart();
    void NextPart();

    // The jigsaw and the picture outro.
    void Init_CollectPicture();
    void Init_CollectPicture_outro();
    void Process_CollectPicture_outro(float dt);
    void CheckForNotAllPartsDialog();
    // The sliding board, the key outro and the disk.
    void Init_ExtractKey();
    void EK_OnMouseMove(TPoint const& point);
    void EK_FigMaxShift(int* dx, int* dy, int k);
    void Init_EKO();
    void Process_EKO(float dt);
    void Init_reward();

    bool OnTaskAnimate() override;

    // What tests look at.
    int GetStage() const { return mStage; }
    str const& GetStageName() const { return mStageName; }
    bool IsBusy() const { return mBusy; }
    int GetPieceState(int n) const;
    TJigsawPieces* GetPieces() const { return mPieces.get(); }
    TSlidingBoard* GetBoard() const { return mBoard.get(); }
    float GetOutroProgress() const { return mOutroProgress; }
    float GetKeyOutroProgress() const { return mKeyOutroProgress; }
    boost::shared_ptr<TTexture> const& GetSnapshot() const { return mSnapshot; }
    boost::shared_ptr<TSprite> const& GetSnapshotSprite() const { return mSnapshotSprite; }
    boost::shared_ptr<TSprite> const& GetDisk() const { return mDisk; }
    boost::shared_ptr<TSprite> const& GetBlockSprite(int k) const { return mBlockSprites[k]; }
    boost::shared_ptr<TSprite> const& GetLeftHalf() const { return mLeftHalf; }
    boost::shared_ptr<TSprite> const& GetRightHalf() const { return mRightHalf; }
    boost::shared_ptr<TSprite> const& GetRoot() const { return Root(); }
    // Screen point of board point (x, y) of the sliding board.
    static TPoint BoardToScreen(int x, int y) { return TPoint(364 + x, 166 + y); }

private:
    boost::shared_ptr<TTexture> Picture(str const& name) const;
    void ReportResults() override;
    // The close is refused while an outro or the reward runs; the skip ends the puzzle solved.
    void CloseRequested() override;
    void Skip() override;
    TJigsawPieces& Pieces() const override { return *mPieces; }
    bool IsCollecting() const override { return mStageName == "picture_collect"; }
    void ReleasePiece() override;
    // The sliding board's block and the disk.
    void PressStage(TPoint const& point) override;
    void ReleaseStage(TPoint const& point) override;
    void MoveStage(TPoint const& point) override;
    void DrawRootInto(boost::shared_ptr<TTexture> const& target, int mode, bool clear);

    bool mSecondStage = false;
    bool mBusy = false;
    TVec2 mFrameOffset;
    TRect mBoardRect;
    TVec2 mPictureSize;
    int mStage = 0;
    str mStageName;

    // The jigsaw and the picture outro.
    boost::shared_ptr<TSprite> mTable;
    boost::shared_ptr<TSprite> mBorder;
    boost::shared_ptr<TSprite> mJigsawGroup;
    std::unique_ptr<TJigsawPieces> mPieces;
    boost::shared_ptr<TSprite> mOutroGroup;
    float mOutroProgress = 0.0f;
    float mOutroDuration = 3.0f;
    boost::shared_ptr<TSprite> mLeftHalf;
    boost::shared_ptr<TSprite> mRightHalf;
    boost::shared_ptr<TSprite> mFloor;

    // The sliding board, the key outro and the disk.
    boost::shared_ptr<TSprite> mBoardGroup;
    TPoint mLastPointer;
    TVec2 mBoardOrigin;
    boost::shared_ptr<TSprite> mBoardBackground;
    boost::shared_ptr<TSprite> mExit;
    std::unique_ptr<TSlidingBoard> mBoard;
    boost::shared_ptr<TSprite> mBlockSprites[9];
    bool mBlockDragging = false;
    int mDraggedBlock = 0;
    boost::shared_ptr<TSprite> mKeyOutroGroup;
    float mKeyOutroProgress = 0.0f;
    float mKeyOutroDuration = 6.0f;
    boost::shared_ptr<TTexture> mSnapshot;
    boost::shared_ptr<TSprite> mSnapshotSprite;
    boost::shared_ptr<TSprite> mDisk;

    bool mFirstEnterPending = false;
    str mFirstEnterText;
    bool mNotAllPartsPending = false;
    str mNotAllPartsText;
    chapter* mChapter = nullptr;
};
