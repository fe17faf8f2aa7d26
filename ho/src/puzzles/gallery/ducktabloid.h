// The shooting gallery's scoreboard: ten lamps on a board that light from the bottom up as
// points are won. Adding plays the right-duck sound, taking away the wrong-duck sound; the
// score stays between 0 and 10.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"

class TSprite;

class TDuckTabloid {
public:
    static constexpr int kLamps = 10;

    // position: where the board's top-left corner goes.
    explicit TDuckTabloid(TVec2 position);
    ~TDuckTabloid();
    TDuckTabloid(TDuckTabloid const&) = delete;
    TDuckTabloid& operator=(TDuckTabloid const&) = delete;

    // 0 changes nothing and plays nothing.
    void AddRemovePoint(int points);

    boost::shared_ptr<TSprite> const& GetLamp(int n) const { return mLamps[n - 1]; }

    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mBoard;
    int mScore = 0;

private:
    boost::shared_ptr<TSprite> mLamps[kLamps];
    TVec2 mPosition;
};
