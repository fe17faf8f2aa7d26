// TSpriteScaleX's pulse on a glow copy of a sprite: at construction the task lays an additive
// copy of the sprite's texture over it (a child sprite, centred on the texture unless the
// sprite is animated) and pulses only the copy; its destructor takes the copy away. A sprite
// without texture (a missing picture) gets no copy: the pulse runs its time and shows nothing.
#pragma once

#include <boost/shared_ptr.hpp>

#include "spritetasks/spritescalexcounter.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;

class TSpriteCenterScaleX : public TIDTask {
public:
    TSpriteCenterScaleX(boost::shared_ptr<TSprite> sprite, float target, float speed, unsigned int count);
    ~TSpriteCenterScaleX() override;
    bool Animate() override;

    // The glow copy (empty when the sprite had nothing to copy).
    boost::shared_ptr<TSprite> GetGlow() const { return mGlow; }

private:
    boost::shared_ptr<TSprite> mSprite;
    TSpriteStepClock mSteps;
    TSpriteScaleXCounter mPulse;
    boost::shared_ptr<TSprite> mGlow;
};
