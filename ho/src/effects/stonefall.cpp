/*
 * Drops waves of stone sprites under a parent sprite. Animate turns time into a phase and marks a
 * wave pending at each wrap; Process creates that wave from the table, then moves the live stones.
 * mStones owns the movers while the sprites also hang in the parent's tree, so a landed stone has
 * to leave both.
 */
#include "effects/stonefall.h"

#include <utility>

#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

namespace {

struct TStoneFallStone {
    int texture;
    float duration;
    float x;
    float y;
};

// Rows are waves; each stone gives its texture number, seconds to land, and start x and y. A
// negative y starts it above the screen.
TStoneFallStone const kStoneFallWaves[3][3] = {
    {{1, 3.0f, 800.0f, -64.0f}, {2, 2.0f, 600.0f, -128.0f}, {3, 4.0f, 400.0f, -128.0f}},
    {{1, 3.0f, 700.0f, -64.0f}, {2, 2.0f, 500.0f, -256.0f}, {3, 4.0f, 200.0f, -128.0f}},
    {{1, 3.0f, 300.0f, -64.0f}, {2, 2.0f, 400.0f, -128.0f}, {3, 4.0f, 900.0f, -512.0f}},
};

}  // namespace

TStoneFall::TStoneFall(boost::shared_ptr<TSprite> parent, float period)
    : mParent(std::move(parent)), mPeriod(period) {
    if (TResourceManager* resources = TResourceManager::PeekInstance()) {
        mStoneTextures[0] = resources->GetTexture("s10.stone1.tex");
        mStoneTextures[1] = resources->GetTexture("s10.stone2.tex");
        mStoneTextures[2] = resources->GetTexture("s10.stone3.tex");
    }
}

TStoneFall::~TStoneFall() {
    NotifyPapa();
    mStones.clear();
}

bool TStoneFall::Animate() {
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    // A period of 0 makes a wave on every real step.
    mPhase = mPeriod > 0.0f ? mPhase + dt / mPeriod : 1.0f;
    if (mPhase >= 1.0f) {
        mPhase = 0.0f;
        mSpawnPending = true;
    }
    Process(dt);
    return mRepeat;
}

void TStoneFall::CreateParticle(int texture, float duration, float x, float y) {
    boost::shared_ptr<TTexture> stoneTexture;
    if (texture >= 1 && texture <= 3) stoneTexture = mStoneTextures[texture - 1];
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0, stoneTexture);
    sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    mParent->AddChild(sprite);
    mStones.push_back(std::make_unique<TStoneFall_particle>(sprite, duration, y));
}

void TStoneFall::Process(float dt) {
    // The flag starts out true, so the first wave falls on the first real step instead of a period
    // later.
    if (mSpawnPending) {
        for (TStoneFallStone const& stone : kStoneFallWaves[mNextWave - 1])
            CreateParticle(stone.texture, stone.duration, stone.x, stone.y);
        mSpawnPending = false;
        // Cycles 1, 2, 3, 1: from 3, 3 % 3 + 1 gives 1.
        mNextWave = mNextWave % 3 + 1;
    }
    for (auto it = mStones.begin(); it != mStones.end();) {
        (*it)->Process(&dt);
        if ((*it)->IsDone()) {
            // Landed below the screen: its sprite leaves the tree with it.
            mParent->RemoveChild((*it)->GetSprite());
            // The sprite was reached through the particle, so the erase has to come after the
            // parent's removal.
            it = mStones.erase(it);
        } else {
            ++it;
        }
    }
}
