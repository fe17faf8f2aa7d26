// A sign of the shooting gallery hanging from poles: go, time up, ready or try again (kinds 0
// to 3). Its owner sets coming to drop it in (down to y 120) and going to pull it up (to y -52);
// it moves at 600 pixels per second and rests after either move.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"

class TSprite;

class TTablet {
public:
    static constexpr float kShown = 120.0f;
    static constexpr float kHidden = -52.0f;

    TTablet(int kind, TVec2 position);
    ~TTablet();
    TTablet(TTablet const&) = delete;
    TTablet& operator=(TTablet const&) = delete;

    void Update(float seconds);

    bool mComing = false;
    bool mGoing = false;
    bool mResting = false;
    float mSpeed = 600.0f;
    boost::shared_ptr<TSprite> mRoot;
    int mKind = 0;
    TVec2 mPosition;
};
