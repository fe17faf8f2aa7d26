/*
 * Carries jigsaw pieces through three states: 0 hidden, 1 loose on the table, 2 placed in the
 * picture. Build makes the sprites from the states, so it must run before HandCheck, and a later
 * SetState does not change what is drawn. HandCheck brings a piece from the hand to state 1; Lift,
 * Drag and SetDown move one loose piece with its shadow, and SetDown calls checkit, which snaps
 * the piece to state 2 when it is close enough. Each piece's image sits at its own offset inside a
 * holder, so the holders of all pieces share one goal, the anchor.
 */
#include "puzzles/frame/jigsawpieces.h"

#include <utility>

#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzlestates.h"
#include "soundsystem/soundsystem.h"

namespace {

constexpr float kJigsawLift = 5.0f;

void JigsawSound(char const* id) {
    TSoundSystem::GetInstance()->PlaySoundA(id, false);
}

void JigsawPlaceSprite(TSprite& sprite, TVec2 const& position) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
}

TVec2 JigsawSpritePosition(TSprite const& sprite) {
    return TVec2(sprite.mDrawSpec.mMatrix[2].x, sprite.mDrawSpec.mMatrix[2].y);
}

// Placed by the top-left corner.
void JigsawCornerSpec(TSprite& sprite) {
    sprite.mDrawSpec.mCenter = TVec2(0, 0);
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
}

}  // namespace

TJigsawPieces::TJigsawPieces(TJigsawLayout layout) : mLayout(std::move(layout)) {
    // Pieces count from 1, so slot 0 stays unused here, while mLayout.spots counts from 0 and is
    // read at n - 1.
    int const slots = Count() + 1;
    mStates.assign(slots, 0);
    mHolders.resize(slots);
    mImages.resize(slots);
    mOutlines.resize(slots);
}

TJigsawPieces::~TJigsawPieces() = default;

boost::shared_ptr<TTexture> TJigsawPieces::Picture(str const& name) const {
    return TPuzzleArt::Picture(mLayout.puzzleName.c_str(), name);
}

TVec2 TJigsawPieces::Anchor() const {
    return TVec2(static_cast<float>(mLayout.board.left) + mLayout.anchorOffset.x,
                 static_cast<float>(mLayout.board.top) + mLayout.anchorOffset.y);
}

TVec2 TJigsawPieces::ImageOffset(int n) const {
    // Chosen so that a holder on the anchor puts the image on its target. With board left 286,
    // anchor offset 40 and target 100, the anchor is 326, the offset 60 and the image lands at 386
    // = 286 + 100.
    return mLayout.spots[n - 1].target - mLayout.anchorOffset;
}

TVec2 TJigsawPieces::HolderPosition(int n) const {
    // Before Build there is no holder, and the position reads as the default vector.
    return mHolders[n] ? JigsawSpritePosition(*mHolders[n]) : TVec2();
}

TVec2 TJigsawPieces::ImagePosition(int n) const {
    return HolderPosition(n) + ImageOffset(n);
}

void TJigsawPieces::PlaceHolder(int n, TVec2 const& position) {
    JigsawPlaceSprite(*mHolders[n], position);
}

void TJigsawPieces::ReportPieceState(int n, char const* value) const {
    TPuzzleStates::Report(mLayout.statePrefix + str::getFormatted("%d", n) + ".state", value,
                          TPuzzleStates::TForm::kScript);
}

void TJigsawPieces::SetState(int n, int state) {
    if (n >= 1 && n <= Count()) mStates[n] = state;
}

boost::shared_ptr<TSprite> TJigsawPieces::CreateTable() const {
    boost::shared_ptr<TSprite> table = TSprite::Create(0, Picture("table_bg"));
    TRect const& board = mLayout.board;
    // This sprite has no corner spec, so it is placed by its centre: a 640 x 480 board at (286,
    // 144) puts it at (606, 384).
    JigsawPlaceSprite(*table,
                      TVec2(static_cast<float>(board.left) + static_cast<float>(board.Width()) / 2.0f,
                            static_cast<float>(board.top) + static_cast<float>(board.Height()) / 2.0f));
    return table;
}

void TJigsawPieces::Build(boost::shared_ptr<TSprite> const& group) {
    mGroup = group;
    mDragging = false;
    mDraggedPiece = 0;
    mDraggedWidth = 0;
    mDraggedHeight = 0;
    TVec2 const anchor = Anchor();
    for (int n = 1; n <= Count(); ++n) {
        int const state = mStates[n];
        TJigsawLayout::TSpot const& spot = mLayout.spots[n - 1];

        mHolders[n] = TSprite::Create(0);
        mHolders[n]->SetLayer(n + 4);

        mImages[n] = TSprite::Create(1, Picture(str::getFormatted("puzzle%d", n)));
        JigsawCornerSpec(*mImages[n]);
        JigsawPlaceSprite(*mImages[n], ImageOffset(n));
        // Pieces not yet placed are drawn slightly darker; checkit restores full colour when one
        // snaps in.
        if (state != 2) mImages[n]->mDrawSpec.mColor = TColor(0.8f, 0.8f, 0.8f, 1.0f);
        mHolders[n]->AddChild(mImages[n]);

        mOutlines[n] = TSprite::Create(0, Picture(str::getFormatted("puzzle%d_siluet", n)));
        JigsawCornerSpec(*mOutlines[n]);

        // Subtracting the target cancels the one inside ImageOffset, so the image starts at board
        // + start. With anchor 326, start 20 and target 100 the holder is at 246, and the image
        // offset of 60 gives 306 = 286 + 20.
        TVec2 const position = state == 2 ? anchor : anchor + spot.start - spot.target;
        if (state == 2) mHolders[n]->SetLayer(kPlacedLayer);
        // The fresh spec wipes the position, so the holder is placed after it.
        mHolders[n]->mDrawSpec = TDrawSpec();
        JigsawCornerSpec(*mHolders[n]);
        PlaceHolder(n, position);
        mHolders[n]->SetVisible(state != 0);
        group->AddChild(mHolders[n]);

        if (state == 2) {
            PlaceOutlineInPicture(n);
        } else {
            // As a child of the image, the outline follows a loose piece while it is dragged.
            JigsawPlaceSprite(*mOutlines[n], TVec2(-4.0f, -4.0f));
            mOutlines[n]->SetLayer(-1);
            mImages[n]->AddChild(mOutlines[n]);
        }
    }
    // One shadow serves all pieces; Lift gives it the picture of the piece in hand.
    mShadow = TSprite::Create(0);
    mShadow->SetVisible(false);
    group->AddChild(mShadow);
}

void TJigsawPieces::PlaceOutlineInPicture(int n) {
    TVec2 const& target = mLayout.spots[n - 1].target;
    // The outline keeps the 4 pixel shift it has on a loose piece, but now in the group's
    // coordinates: board left 286 and target 100 give 382.
    JigsawPlaceSprite(*mOutlines[n], TVec2(static_cast<float>(mLayout.board.left) + target.x - 4.0f,
                                           static_cast<float>(mLayout.board.top) + target.y - 4.0f));
    mOutlines[n]->SetLayer(1);
    mGroup->AddChild(mOutlines[n]);
}

bool TJigsawPieces::AllPlaced() const {
    for (int n = 1; n <= Count(); ++n)
        if (mStates[n] != 2) return false;
    return true;
}

bool TJigsawPieces::AnyMissing() const {
    for (int n = 1; n <= Count(); ++n)
        if (mStates[n] == 0) return true;
    return false;
}

bool TJigsawPieces::AnyOnTable() const {
    for (int n = 1; n <= Count(); ++n)
        if (mStates[n] == 1) return true;
    return false;
}

int TJigsawPieces::Check_PuzzleInHand(str const& item) const {
    for (TJigsawLayout::THandItem const& entry : mLayout.handItems)
        if (entry.item == item) return entry.piece;
    // Piece numbers start at 1, so 0 is free to mean that the item is not a piece.
    return 0;
}

int TJigsawPieces::HandCheck() {
    str const item = OverlayCursor::GetInstance()->GetItemInHand();
    // mItemPut names the item already laid down, so further calls while the hand still reports it
    // do nothing. It is forgotten once the hand holds something else.
    if (item != mItemPut) mItemPut = str();
    int const p = Check_PuzzleInHand(item);
    if (p == 0 || item == mItemPut) return 0;
    mItemPut = item;
    mStates[p] = 1;
    JigsawSound("piece_put");
    mHolders[p]->SetVisible(true);
    SuperCommanderScript::Send("ClearHand();RemoveObjectFromInventory(" + LuaQuoted(item, '\'') + ");", "");
    ReportPieceState(p, "1");
    if (mLayout.handPieceToTop) SortPiecesByLayer(p);
    return p;
}

int TJigsawPieces::Det_hited(TPoint const& point) {
    int hit = 0;
    for (int n = 1; n <= Count(); ++n) {
        // Hidden and placed pieces cannot be picked up, even when the point lies on them.
        if (mStates[n] != 1 || !mHolders[n]) continue;
        if (mHolders[n]->HitTest(point, TDrawSpec(), 10, -1)) hit = n;
    }
    return hit;
}

int TJigsawPieces::Lift(TPoint const& point) {
    mDragging = false;
    int const n = Det_hited(point);
    if (n == 0) return 0;
    JigsawSound("piece_up");
    mDragging = true;
    mDraggedPiece = n;
    TVec2 const pointer(static_cast<float>(point.x), static_cast<float>(point.y));
    TVec2 const holder = HolderPosition(n);
    // Keeping the distance from the holder's origin to the pointer stops the piece from jumping to
    // the pointer when grabbed.
    mGrabOffset = pointer - holder;
    boost::shared_ptr<TTexture> const& picture = mImages[n]->mTexture;
    mDraggedWidth = picture ? static_cast<int>(picture->GetWidth()) : 0;
    mDraggedHeight = picture ? static_cast<int>(picture->GetHeight()) : 0;
    // The piece rises 5 pixels up and left while the shadow stays where the piece lay, which makes
    // it look lifted: a holder at (100, 100) moves to (95, 95).
    PlaceHolder(n, pointer - mGrabOffset - TVec2(kJigsawLift, kJigsawLift));

    mShadow->SetTexture(picture);
    mShadow->SetVisible(true);
    mShadow->mDrawSpec = TDrawSpec();
    mShadow->mDrawSpec.mColor = TColor(0.0f, 0.0f, 0.0f, 1.0f);
    mShadow->mDrawSpec.mAlpha = 0.5f;
    JigsawCornerSpec(*mShadow);
    JigsawPlaceSprite(*mShadow, pointer - mGrabOffset + ImageOffset(n));

    SortPiecesByLayer(n);
    // SortPiecesByLayer has just put the piece on topLayer. With topLayer 15 the piece goes to 17
    // and the shadow to 16, between that layer and the piece.
    mHolders[n]->SetLayer(mHolders[n]->mLayer + 2);
    mShadow->SetLayer(mHolders[n]->mLayer - 1);
    return n;
}

void TJigsawPieces::Drag(TPoint const& point) {
    if (!mDragging) return;
    int const n = mDraggedPiece;
    TVec2 const offset = ImageOffset(n);
    // x and y are the corner of the image as it would lie on the table, without the lift, because
    // that corner is what must stay on the board.
    int x = point.x - static_cast<int>(mGrabOffset.x) + static_cast<int>(offset.x);
    int y = point.y - static_cast<int>(mGrabOffset.y) + static_cast<int>(offset.y);
    TRect const& board = mLayout.board;
    // The left and top limits are applied last, so a piece larger than the board rests against
    // those edges. On a board from 286 to 926 a piece 100 wide stops at 826.
    if (x > board.right - mDraggedWidth) x = board.right - mDraggedWidth;
    if (x < board.left) x = board.left;
    if (y > board.bottom - mDraggedHeight) y = board.bottom - mDraggedHeight;
    if (y < board.top) y = board.top;
    TVec2 const corner(static_cast<float>(x), static_cast<float>(y));
    JigsawPlaceSprite(*mShadow, corner);
    // Takes the image offset back out to get the holder's place, then lifts it; at the left or top
    // edge the lifted piece may stick out 5 pixels while its shadow stays inside.
    PlaceHolder(n, corner - offset - TVec2(kJigsawLift, kJigsawLift));
}

int TJigsawPieces::SetDown() {
    if (!mDragging) return 0;
    int const n = mDraggedPiece;
    mDragging = false;
    JigsawSound("piece_down");
    mShadow->SetTexture(boost::shared_ptr<TTexture>());
    mShadow->SetVisible(false);
    // Undoes the lift, so the piece lands on its shadow. This must come before checkit, which
    // measures the holder's position.
    PlaceHolder(n, HolderPosition(n) + TVec2(kJigsawLift, kJigsawLift));
    mHolders[n]->SetLayer(mLayout.topLayer - 1);
    checkit(n);
    return n;
}

void TJigsawPieces::SortPiecesByLayer(int n) {
    int const layer = mHolders[n]->mLayer;
    // Pieces above the chosen one each move down a layer, which closes the gap it leaves and keeps
    // their order among themselves.
    for (int other = 1; other <= Count(); ++other)
        if (other != n && mHolders[other]->mLayer > layer)
            mHolders[other]->SetLayer(mHolders[other]->mLayer - 1);
    mHolders[n]->SetLayer(mLayout.topLayer);
}

bool TJigsawPieces::checkit(int n) {
    TVec2 const anchor = Anchor();
    TVec2 const at = HolderPosition(n);
    int const hx = static_cast<int>(at.x);
    int const hy = static_cast<int>(at.y);
    int const ax = static_cast<int>(anchor.x);
    int const ay = static_cast<int>(anchor.y);
    int const d = mLayout.snapDistance;
    // The range includes its lower end but not its upper one: with the anchor at 326 and a snap
    // distance of 10, whole positions 316 to 335 snap and 336 does not. Both axes must fit.
    if (!(ax - d <= hx && hx < ax + d && ay - d <= hy && hy < ay + d)) return false;
    PlaceHolder(n, anchor);
    // From here on Det_hited passes over the piece, so it can no longer be lifted.
    mStates[n] = 2;
    mHolders[n]->SetLayer(kPlacedLayer);
    // The outline leaves the image before PlaceOutlineInPicture hangs it into the group, so it has
    // one parent at a time.
    mImages[n]->RemoveChild(mOutlines[n]);
    PlaceOutlineInPicture(n);
    mImages[n]->mDrawSpec.mColor = TColor(1.0f, 1.0f, 1.0f, 1.0f);
    JigsawSound("piece_match");
    ReportPieceState(n, "2");
    return true;
}
