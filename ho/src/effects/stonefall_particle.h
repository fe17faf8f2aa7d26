// One falling stone: from rest at its start height it falls with constant acceleration and
// reaches y = 1024, below the 768-high screen, after exactly its fall duration.
#pragma once

#include <boost/shared_ptr.hpp>

class TSprite;

class TStoneFall_particle {
public:
    // The y the stone reaches at the end of its fall.
    static constexpr float kLandingY = 1024.0f;

    TStoneFall_particle(boost::shared_ptr<TSprite> sprite, float duration, float y0);

    // Advances the stone by *dt seconds.
    void Process(float const* dt);
    bool IsDone() const { return mTime >= mDuration; }
    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }

private:
    boost::shared_ptr<TSprite> mSprite;
    float* mY;
    float mTime = 0.0f;
    float mDuration;
    float mY0;
    float mAcceleration;
};
