// One clue card of a room's deck: its back, its face with the card view, the unseen overlay
// and the two icons. A script opens it with an animated flip (a lift, a turn over at edge-on,
// a drop); when every entry of its view is found it posts "card_state.<name>" = "collected"
// once, fades out in one second and lets its deck activate the next open card.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"

class cdb_Card;
class TCardDeck;
class TCardView;
class TSprite;
class TTexture;

class TCard {
public:
    explicit TCard(cdb_Card const* record);
    ~TCard();
    TCard(TCard const&) = delete;
    TCard& operator=(TCard const&) = delete;

    // Starts the animated flip.
    void Flip();
    // Turns the card over at once.
    void FlipNow();
    void SetDone(bool done);
    // Every entry of the view is found.
    void ChildNotify();
    // Done and invisible at once (a card the save finds completed).
    void BeginSetUnseenNow();
    void SetUnseen(bool unseen, bool now);
    void SetLayer(int layer);
    void SetPos(TVec2 position);
    void SetIconBottom(bool bottom);
    bool FoundClue(str object);
    bool ClueInList(str object);
    void Update(float seconds);
    // The point in screen coordinates; true when the face on show is hit on its opaque pixels.
    bool OnMouseDown(TPoint const& point);

    TCardDeck* mDeck = nullptr;

    str const& GetName() const { return mName; }
    int GetType() const { return mType; }
    bool IsOpen() const { return mOpen; }
    bool IsDone() const { return mDone; }
    bool IsUnseen() const { return mUnseen; }
    bool IsShrinking() const { return mShrinking; }
    bool IsFlipping() const { return mRaising || mShrinking || mGrowing || mLowering; }
    bool IsFading() const { return mFading; }
    bool IsIconBottom() const { return mIconBottom; }
    int GetLayer() const { return mLayer; }
    TVec2 GetPos() const { return mPos; }
    float GetFadeRemaining() const { return mFadeRemaining; }
    float GetUnseenAlpha() const { return mUnseenAlpha; }
    TCardView* GetCardView() const { return mView.get(); }
    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetFront() const { return mFront; }
    boost::shared_ptr<TSprite> const& GetBack() const { return mBack; }
    boost::shared_ptr<TSprite> const& GetUnseenOverlay() const { return mUnseenOverlay; }
    boost::shared_ptr<TSprite> const& GetUnseenIcon() const { return mUnseenIcon; }
    boost::shared_ptr<TSprite> const& GetDoneIcon() const { return mDoneIcon; }

private:
    // A picture of the card set: a missing one is logged once by name and leaves its sprite bare.
    static boost::shared_ptr<TTexture> CardTexture(str const& name);

    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mFront;
    boost::shared_ptr<TSprite> mBack;
    boost::shared_ptr<TSprite> mUnseenOverlay;
    boost::shared_ptr<TSprite> mUnseenIcon;
    boost::shared_ptr<TSprite> mDoneIcon;
    TVec2 mPos;
    int mLayer = 0;
    bool mOpen = false;
    bool mShrinking = false;
    bool mGrowing = false;
    bool mFading = false;
    float mFadeRemaining = 1.0f;
    float mFlipScale = 1.0f;
    float mFlipSpeed = 5.0f;
    bool mRaising = false;
    bool mLowering = false;
    float mZoom = 0.0f;
    float mZoomLimit = 0.3f;
    float mZoomSpeed = 2.0f;
    bool mDone = false;
    bool mUnseen = false;
    bool mIconBottom = true;
    bool mMatrixDirty = false;
    bool mCollectedPosted = false;
    int mType = 0;
    str mName;
    std::unique_ptr<TCardView> mView;
    bool mUnseenAnimating = false;
    float mUnseenAlpha = 0.0f;
    float mUnseenSpeed = 2.0f;
};
