// The shooting gallery's clock: a hand that turns once around while an attempt's seconds run
// and stops, exactly at the limit, on its start direction.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"

class TSprite;

class TDuckTimer {
public:
    TDuckTimer();
    ~TDuckTimer();
    TDuckTimer(TDuckTimer const&) = delete;
    TDuckTimer& operator=(TDuckTimer const&) = delete;

    // Builds the root and the hand; the position is kept only.
    void Init(float limit, TVec2 position);
    // Elapsed 0, the hand back to its start direction.
    void Reset();
    void Launch();
    void Update(float seconds);

    boost::shared_ptr<TSprite> const& GetHandSprite() const { return mHand; }

    TVec2 mPosition;
    boost::shared_ptr<TSprite> mRoot;
    float mElapsed = 0.0f;
    float mLimit = 0.0f;
    bool mRunning = false;

private:
    void TurnHand();

    boost::shared_ptr<TSprite> mHand;
};
