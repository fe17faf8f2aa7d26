// Waves of three falling stones, one wave per period, cycling through three layouts. It
// repeats until its repeat flag is cleared; a stone's sprite leaves the parent when the stone
// has landed below the screen.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <memory>

#include "effects/stonefall_particle.h"
#include "spritetasks/spritestepclock.h"
#include "tasks/idtask.h"

class TSprite;
class TTexture;

class TStoneFall : public TIDTask {
public:
    TStoneFall(boost::shared_ptr<TSprite> parent, float period);
    ~TStoneFall() override;
    bool Animate() override;

    // A stone with stone texture 1..3 at (x, y) in the parent, landing after duration seconds.
    void CreateParticle(int texture, float duration, float x, float y);
    // Makes a pending wave, then advances every stone and ends the landed ones.
    void Process(float dt);

    std::list<std::unique_ptr<TStoneFall_particle>> const& GetStones() const { return mStones; }

private:
    boost::shared_ptr<TSprite> mParent;
    TSpriteStepClock mSteps;
    float mPhase = 0.0f;
    float mPeriod;
    bool mSpawnPending = true;
    uint32_t mNextWave = 1;
    std::list<std::unique_ptr<TStoneFall_particle>> mStones;
    boost::shared_ptr<TTexture> mStoneTextures[3];
};
