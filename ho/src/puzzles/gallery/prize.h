// The shooting gallery's prize stand: it comes down into the field once the gallery is won,
// carrying the handle; a shot on the handle while the stand rests gives the player the item,
// and the owner sends the stand back up. Moves at 300 pixels per second between y 0 and 300.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/point.h"
#include "core/math/vec2.h"

class TSprite;

class TPrize {
public:
    static constexpr float kLowest = 300.0f;

    // position: the stand's x and the y of its lower edge.
    explicit TPrize(TVec2 position);
    ~TPrize();
    TPrize(TPrize const&) = delete;
    TPrize& operator=(TPrize const&) = delete;

    void Update(float seconds);
    // Only while ready, and only in the handle's fixed rectangle: gives the item (the Lua text
    // with the handle's screen position, "handle_taken") and hides the handle.
    bool HitTest(TPoint point);

    bool mComing = false;
    bool mGoing = false;
    bool mReady = false;
    float mSpeed = 300.0f;

    boost::shared_ptr<TSprite> const& GetRootSprite() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetHandleSprite() const { return mHandle; }
    boost::shared_ptr<TSprite> const& GetPrizeSprite() const { return mPrize; }
    TVec2 GetPosition() const { return mPosition; }

private:
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mHandle;
    TVec2 mPosition;
    boost::shared_ptr<TSprite> mPrize;
};
