// The dream table ("dream_table"): ten pieces of a picture lie on a table, as in the table
// puzzle's jigsaw (pieces the scripts made available through "bg2.puzzle.piece.N.state", three
// brought from the bag as "dream_puzzle1".."dream_puzzle3" by a press: the table puzzle's own
// loose pieces have other names, so neither table takes the other's). When the last piece snaps in, the
// pieces give way to the whole picture (the picture door); the frame fades out and the picture
// grows until it fills the screen's height, as if the player stepped into it. On the way, once
// the picture has grown to 0.8 of its full size, the game is sent to the room "bg3"
// ("FadeAndSetScene('bg3');", once); the picture lingers a second, then the window closes and
// reports "gs_puzzle_table" = "solved". The skip is usable from the start (once charged) and
// leads through the door; the close button works at any time, and once the door has begun the
// close still reports the result.
//
// The window is 1024 x 768 at (0, 0); the board is the screen rectangle (286, 144) 640 x 480 and
// the picture's place on it (384, 186) 445 x 397; at full size the picture is 836 x 768 at
// (188, 0). It zooms in and out from the screen centre in half a second; while the help picture
// is shown nothing moves.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "puzzles/frame/jigsawwindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TDreamTablePictures;
class TImage;
class TJigsawPieces;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class TDream_Table : public TJigsawWindow {
    VELMORA_IDENTITY(TDream_Table, TJigsawWindow)

public:
    // Adds the puzzle "dream_table" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    static constexpr int kPieces = 10;
    static constexpr int kTopLayer = 15;

    TDream_Table();
    ~TDream_Table() override;

    // Set by the game window before CInit: piece n's state (1 to 10; others ignored).
    void SetPieceState(int n, int state);

    // The animation, the table built, the jigsaw entered (and the door when every piece is
    // placed).
    void CInit() override;
    void Init_standart();
    void Init_CollectPicture();
    void NextPart();
    // The room change, once.
    void Teleport();

    bool OnTaskAnimate() override;

    // What tests look at.
    int GetStage() const { return mStage; }
    str const& GetStageName() const { return mStageName; }
    bool IsFrameFading() const { return mFrameFading; }
    bool IsDoorZooming() const { return mDoorZoom; }
    bool RoomChangeSent() const { return mRoomChangeSent; }
    float GetDoorScaleX() const { return mDoorScaleX; }
    float GetDoorScaleY() const { return mDoorScaleY; }
    float GetLinger() const { return mLinger; }
    float GetFade() const { return mFade; }
    int GetPieceState(int n) const;
    TJigsawPieces* GetPieces() const { return mPieces.get(); }
    boost::shared_ptr<TSprite> const& GetDoor() const { return mDoor; }
    boost::shared_ptr<TSprite> const& GetDoorBorder() const { return mDoorBorder; }
    boost::shared_ptr<TSprite> const& GetJigsawGroup() const { return mJigsawGroup; }
    boost::shared_ptr<TSprite> const& GetTableGroup() const { return mTableGroup; }
    boost::shared_ptr<TSprite> const& GetRoot() const { return Root(); }
    boost::shared_ptr<TSprite> const& GetFrameHolder() const { return FrameHolder(); }
    // Where the door image's corner (u, v) of its 836 x 768 pixels lies on screen now.
    TVec2 DoorPoint(float u, float v) const;

private:
    void DrawPuzzle() override;
    void ReportResults() override;
    // The close stops the door's show; the skip leads to the door.
    void CloseRequested() override;
    void Skip() override;
    TJigsawPieces& Pieces() const override { return *mPieces; }
    bool IsCollecting() const override { return mStageName == "picture_collect"; }
    void ReleasePiece() override;
    void ReleaseStage(TPoint const& point) override;
    void DoorZoomStep(float dt);

    // First, so that it goes last: the sprites let their pictures go before the group does.
    std::unique_ptr<TDreamTablePictures> mPictures;
    TVec2 mFrameOffset;
    float mOpenSpeed = 2.0f;
    TImage* mBackdrop = nullptr;
    bool mDoorZoom = false;
    bool mFrameFading = false;
    float mFrameAlpha = 1.0f;
    float mDoorScaleX = 0.0f;
    float mDoorScaleY = 0.0f;
    float mZoomRate = 0.1f;
    float mDoorRateX = 0.0f;
    float mDoorRateY = 0.0f;
    TRect mBoardRect;
    boost::shared_ptr<TSprite> mTable;
    int mStage = 0;
    str mStageName;
    boost::shared_ptr<TSprite> mJigsawGroup;
    boost::shared_ptr<TSprite> mTableGroup;
    std::unique_ptr<TJigsawPieces> mPieces;
    boost::shared_ptr<TSprite> mDoor;
    boost::shared_ptr<TSprite> mDoorBorder;
    float mFade = 0.0f;
    bool mRoomChangeSent = false;
    float mLinger = 1.0f;
};
