/*
 * Builds and animates one clue card: a root sprite with a front and a back face, one of them
 * visible, and a TCardView on the front. The constructor assembles the sprite tree from the
 * record. Flip, SetUnseen and ChildNotify mostly set flags and start values, and Update then
 * advances the flip, the fade and the unseen overlay on each tick. Completion runs through
 * ChildNotify, which marks the card done and tells the deck.
 */
#include "clues/card.h"

#include <set>

#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "clues/carddeck.h"
#include "clues/cardview.h"
#include "clues/cdb_card.h"
#include "core/base/debug.h"
#include "core/math/mat3.h"
#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

namespace {

// Row 2 of the matrix holds the position. Update rewrites only rows 0 and 1, so moving a card and
// scaling it do not disturb each other.
void PlaceCardSprite(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

}  // namespace

boost::shared_ptr<TTexture> TCard::CardTexture(str const& name) {
    boost::shared_ptr<TTexture> texture = TResourceManager::GetInstance()->GetTexture(name);
    // Shared by all cards, so a missing picture is logged once per name; the caller still gets the
    // null texture.
    static std::set<str> reported;
    if (!texture && reported.insert(name).second)
        WriteDbg("Clue card: no picture \"%s\" in the loaded resource groups", name.c_str());
    return texture;
}

TCard::TCard(cdb_Card const* record) : mRoot(TSprite::Create(0)) {
    if (record) {
        mName = record->mName;
        mType = record->mType;
        mOpen = record->mOpen;
    }
    if (mType < 0 || mType > 2)
        WriteDbg(
            "Clue card \"%s\": list type %d is none of 0 (text), 1 (silhouettes), 2 (part pictures); "
            "the card lists nothing and is never completed",
            mName.c_str(), mType);
    // The pictures of types 0..2 are numbered 1..3; other types use 1, except -1, which
    // wraps to 0.
    unsigned number = static_cast<unsigned>(mType) + 1u;
    // Type 2 gives 3 and stays. Type 3 gives 4, and type -2 wraps to the largest unsigned value,
    // so both fall back to 1.
    if (number >= 4u) number = 1u;
    mFront = TSprite::Create(0, CardTexture(str::getFormatted("gui.cluesystem.card_list%u.png", number)));
    mBack = TSprite::Create(0, CardTexture(str::getFormatted("gui.cluesystem.ui_card%u.png", number)));
    mFront->SetVisible(mOpen);
    mBack->SetVisible(!mOpen);
    mRoot->AddChild(mFront);
    mRoot->AddChild(mBack);
    SetPos(mPos);

    mUnseenOverlay =
        TSprite::Create(0, CardTexture(str::getFormatted("gui.cluesystem.card_hidden%u.png", number)));
    mUnseenIcon = TSprite::Create(0, CardTexture("gui.cluesystem.card_icon_hidden.png"));
    mUnseenOverlay->AddChild(mUnseenIcon);
    mUnseenOverlay->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mUnseenOverlay->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mUnseenOverlay->mDrawSpec.mAlpha = mUnseenAlpha;
    PlaceCardSprite(*mUnseenOverlay, -83.0f, -128.0f);

    mDoneIcon = TSprite::Create(0, CardTexture("gui.cluesystem.card_icon_done.png"));
    mFront->AddChild(mDoneIcon);
    mBack->AddChild(mUnseenOverlay);

    SetIconBottom(true);
    // This only arms the animation; later Update calls bring the overlay's alpha to 0.
    SetUnseen(false, false);
    SetDone(false);

    mView = std::make_unique<TCardView>(record);
    mView->mOwner = this;
    mFront->AddChild(mView->GetSprite());
    mMatrixDirty = true;
    mCollectedPosted = false;
}

TCard::~TCard() {
    // The view holds a raw pointer back to this card, so it goes first, while the card's members
    // still exist.
    mView.reset();
}

// Arms the first phase only; Update runs the rest. A call during a flip restarts it from full
// width and no zoom, with whichever face is showing by then.
void TCard::Flip() {
    mFlipScale = 1.0f;
    mShrinking = false;
    mGrowing = false;
    mRaising = true;
    mLowering = false;
    mZoom = 0.0f;
}

void TCard::FlipNow() {
    mOpen = !mOpen;
    mFront->SetVisible(mOpen);
    mBack->SetVisible(!mOpen);
}

void TCard::SetDone(bool done) {
    mDone = done;
    mDoneIcon->SetVisible(done);
}

// Marks the card done and starts the fade. The "collected" state is posted once per card, while
// the deck, if set, is told on every call.
void TCard::ChildNotify() {
    SetDone(true);
    mFading = true;
    if (!mCollectedPosted) {
        mCollectedPosted = true;
        GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", "card_state." + mName, "collected",
                                str());
    }
    if (mDeck) mDeck->ChildNotify();
}

// Finishes the card at once, done and fully transparent. Unlike ChildNotify it posts no state, and
// mUnseen is not touched. mFading stays set until the next Update with positive time clears it.
void TCard::BeginSetUnseenNow() {
    SetDone(true);
    mFading = true;
    mFadeRemaining = 0.0f;
    mRoot->mDrawSpec.mAlpha = 0.0f;
    if (mDeck) mDeck->ChildNotify();
}

void TCard::SetUnseen(bool unseen, bool now) {
    mUnseen = unseen;
    if (now) {
        mUnseenAnimating = false;
        mUnseenAlpha = unseen ? 1.0f : 0.0f;
        mUnseenOverlay->mDrawSpec.mAlpha = mUnseenAlpha;
    } else {
        mUnseenAnimating = true;
    }
}

void TCard::SetLayer(int layer) {
    mLayer = layer;
    mRoot->SetLayer(layer);
}

void TCard::SetPos(TVec2 position) {
    mPos = position;
    PlaceCardSprite(*mRoot, position.x, position.y);
}

void TCard::SetIconBottom(bool bottom) {
    mIconBottom = bottom;
    for (TSprite* icon : {mUnseenIcon.get(), mDoneIcon.get()}) {
        icon->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        icon->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    }
    // This offset is relative to the overlay, itself at (-83, -128), so the bottom place is y =
    // 218 - 128 = 90 on the back. The done icon's offset is relative to the front.
    PlaceCardSprite(*mUnseenIcon, 128.0f, bottom ? 218.0f : 0.0f);
    PlaceCardSprite(*mDoneIcon, 58.0f, bottom ? 106.0f : -127.0f);
}

bool TCard::FoundClue(str object) {
    return mView && mView->FoundClue(object, false);
}

bool TCard::ClueInList(str object) {
    return mView && mView->ClueInList(object);
}

void TCard::Update(float seconds) {
    // One flip phase per tick: up, edge-on (turning over), back, down.
    if (mRaising) {
        // Set again on every raising tick, so a SetLayer call in this phase shows only once
        // lowering ends and mLayer is applied.
        mRoot->SetLayer(666);
        mZoom += seconds * mZoomSpeed;
        if (mZoom >= mZoomLimit) {
            mZoom = mZoomLimit;
            mRaising = false;
            mShrinking = true;
        }
        mMatrixDirty = true;
    } else if (mLowering) {
        mZoom -= seconds * mZoomSpeed;
        if (mZoom <= 0.0f) {
            mZoom = 0.0f;
            mLowering = false;
            mRoot->SetLayer(mLayer);
        }
        mMatrixDirty = true;
    } else if (mShrinking) {
        mFlipScale -= seconds * mFlipSpeed;
        // The face changes at zero width, where the swap cannot be seen. With mFlipSpeed 4 and
        // ticks of 0.1 seconds the scale runs 1, 0.6, 0.2, 0; time left over is not carried into
        // the next phase.
        if (mFlipScale <= 0.0f) {
            mFlipScale = 0.0f;
            mShrinking = false;
            mGrowing = true;
            FlipNow();
        }
        mMatrixDirty = true;
    } else if (mGrowing) {
        mFlipScale += seconds * mFlipSpeed;
        if (mFlipScale >= 1.0f) {
            mFlipScale = 1.0f;
            mGrowing = false;
            mLowering = true;
        }
        mMatrixDirty = true;
    }

    if (mFading) {
        mFadeRemaining -= seconds;
        // The seconds left serve directly as the alpha. The test is strict, so a fade landing
        // exactly on 0 needs one more tick to clear mFading.
        if (mFadeRemaining < 0.0f) {
            mFadeRemaining = 0.0f;
            mFading = false;
        }
        mRoot->mDrawSpec.mAlpha = mFadeRemaining;
    }

    if (mUnseenAnimating) {
        float const target = mUnseen ? 1.0f : 0.0f;
        float const step = seconds * mUnseenSpeed;
        if (mUnseenAlpha < target) {
            mUnseenAlpha += step;
            if (mUnseenAlpha >= target) mUnseenAlpha = target;
        } else {
            mUnseenAlpha -= step;
            if (mUnseenAlpha <= target) mUnseenAlpha = target;
        }
        // Exact comparison works because both branches clamp to the target itself.
        if (mUnseenAlpha == target) mUnseenAnimating = false;
        mUnseenOverlay->mDrawSpec.mAlpha = mUnseenAlpha;
    }

    if (mMatrixDirty) {
        TMat3 shape;
        // Zoom scales both axes and the flip only x: mZoom 0.2 with mFlipScale 0.5 gives 0.6
        // across and 1.2 down.
        shape.Scale(1.0f + mZoom);
        shape.Scale(mFlipScale, 1.0f);
        mRoot->mDrawSpec.mMatrix[0] = shape[0];
        mRoot->mDrawSpec.mMatrix[1] = shape[1];
        mMatrixDirty = false;
    }

    if (mView) mView->Update(seconds);
}

bool TCard::OnMouseDown(TPoint const& point) {
    // Only the position is taken off, cut to whole pixels; zoom and flip width are ignored.
    TPoint const local(point.x - static_cast<int>(mPos.x), point.y - static_cast<int>(mPos.y));
    // The face takes clicks on its part-group chooser whether or not the card is hit.
    if (mOpen && mView) mView->OnMouseDown(local);
    TSprite& face = mOpen ? *mFront : *mBack;
    // Tests the visible face with the unshifted point, since the root's draw spec already carries
    // the position. A click used by the view can therefore still return false.
    return face.HitTest(point, mRoot->mDrawSpec, 10, -1);
}
