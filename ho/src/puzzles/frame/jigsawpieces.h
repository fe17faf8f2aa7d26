// The pieces of a picture laid out on a puzzle table, shared by the table puzzles: each piece is
// a holder sprite with the piece's image inside it and the piece's outline, all holders anchored
// at the same point so that a holder set on the anchor shows its image exactly in its place.
// A piece's state is 0 (not found: hidden), 1 (on the table at its start place, dimmed, can be
// dragged) or 2 (placed, full brightness); any other number shows the piece at its start place,
// dimmed, and it can neither be dragged nor counts as placed. The states are kept from before the
// sprites are built, so a puzzle window can take them in while the game window makes it.
//
// A press lifts the highest-numbered free piece under the pointer 5 pixels up and left with a
// black half-transparent shadow where it lay; the drag keeps the image inside the board; the
// release sets it down and snaps it into place when its holder lies within the snap distance of
// the anchor (from -10 inclusive to +10 exclusive on each axis). The inventory items of the
// layout put their pieces on the table. States go out as Lua text to the script commander.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"

class TSprite;
class TTexture;

struct TJigsawLayout {
    struct TSpot {
        TVec2 start;   // board coordinates of the image's top-left corner on the table
        TVec2 target;  // the same in its place in the picture
    };
    struct THandItem {
        str item;   // the inventory item's name
        int piece;  // the piece it puts on the table
    };

    str puzzleName;            // for log lines
    TRect board;               // screen rectangle the images stay inside
    TVec2 anchorOffset;        // a placed holder sits at the board's corner plus this
    std::vector<TSpot> spots;  // piece n at index n - 1
    std::vector<THandItem> handItems;
    int topLayer = 0;  // the layer SortPiecesByLayer gives; lifted top + 2, dropped top - 1
    bool handPieceToTop = true;
    str statePrefix;  // piece n's global state is statePrefix + n + ".state"
    int snapDistance = 10;
};

class TJigsawPieces {
public:
    static constexpr int kPlacedLayer = 2;

    explicit TJigsawPieces(TJigsawLayout layout);
    ~TJigsawPieces();
    TJigsawPieces(TJigsawPieces const&) = delete;
    TJigsawPieces& operator=(TJigsawPieces const&) = delete;

    // Piece n's state before the build (0 until set); a number outside 1 to count is ignored.
    void SetState(int n, int state);
    // The holders, images, outlines and the drag shadow as children of the group, from the
    // states set.
    void Build(boost::shared_ptr<TSprite> const& group);
    // The table the pieces lie on ("table_bg"), its middle on the board's middle.
    boost::shared_ptr<TSprite> CreateTable() const;

    int Count() const { return static_cast<int>(mLayout.spots.size()); }
    int State(int n) const { return mStates[n]; }
    bool AllPlaced() const;
    bool AnyMissing() const;
    bool AnyOnTable() const;

    // The piece an inventory item puts on the table, or 0 for any other item.
    int Check_PuzzleInHand(str const& item) const;
    // The piece of the item in the cursor's hand goes on the table (shown at its start place,
    // state 1) and the item leaves the hand and the bag; the piece put, or 0. An item already
    // put stays ignored while the hand still holds it (the hand empties when the commander
    // runs the Lua text).
    int HandCheck();
    // The highest-numbered piece on the table under the point, or 0.
    int Det_hited(TPoint const& point);
    // Lifts the piece under the point; the piece, or 0 when none.
    int Lift(TPoint const& point);
    // Moves the lifted piece with the pointer.
    void Drag(TPoint const& point);
    // Sets the lifted piece down and snaps it when close enough; the piece set down, or 0.
    int SetDown();
    void StopDragging() { mDragging = false; }
    void SortPiecesByLayer(int n);
    // Snaps piece n into its place when its holder lies within the snap distance of the anchor.
    bool checkit(int n);

    bool IsDragging() const { return mDragging; }
    int GetDraggedPiece() const { return mDraggedPiece; }
    TVec2 Anchor() const;
    boost::shared_ptr<TSprite> const& Holder(int n) const { return mHolders[n]; }
    boost::shared_ptr<TSprite> const& Image(int n) const { return mImages[n]; }
    boost::shared_ptr<TSprite> const& Outline(int n) const { return mOutlines[n]; }
    boost::shared_ptr<TSprite> const& Shadow() const { return mShadow; }
    TVec2 HolderPosition(int n) const;
    // Where the image's top-left corner lies on screen.
    TVec2 ImagePosition(int n) const;
    TJigsawLayout const& Layout() const { return mLayout; }

private:
    boost::shared_ptr<TTexture> Picture(str const& name) const;
    void PlaceHolder(int n, TVec2 const& position);
    void PlaceOutlineInPicture(int n);
    // Piece n's chapter state set to value (Lua text, after the hand's own script).
    void ReportPieceState(int n, char const* value) const;
    TVec2 ImageOffset(int n) const;

    TJigsawLayout mLayout;
    boost::shared_ptr<TSprite> mGroup;
    std::vector<int> mStates;  // index 0 unused
    std::vector<boost::shared_ptr<TSprite>> mHolders;
    std::vector<boost::shared_ptr<TSprite>> mImages;
    std::vector<boost::shared_ptr<TSprite>> mOutlines;
    boost::shared_ptr<TSprite> mShadow;
    int mDraggedWidth = 0;
    int mDraggedHeight = 0;
    bool mDragging = false;
    int mDraggedPiece = 0;
    TVec2 mGrabOffset;
    str mItemPut;
};
