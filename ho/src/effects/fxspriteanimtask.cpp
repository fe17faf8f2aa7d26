#include "effects/fxspriteanimtask.h"

#include <algorithm>

#include "effects/fxsprite.h"

TFxSpriteAnimTask::TFxSpriteAnimTask(bool keepAlive) : mLastTime(GetTime()), mKeepAlive(keepAlive) {
    mSprites.reserve(32);
}

TFxSpriteAnimTask::~TFxSpriteAnimTask() {
    // Only the shared task's own end makes the next particle sprite make a new one.
    if (TFxSprite::mAnimTask == this) TFxSprite::mAnimTask = nullptr;
}

void TFxSpriteAnimTask::Add(boost::shared_ptr<TFxSprite> const& sprite) {
    for (auto const& held : mSprites)
        if (held.lock() == sprite) return;
    mSprites.push_back(sprite);
}

bool TFxSpriteAnimTask::Animate() {
    uint32_t const now = GetTime();
    unsigned const steps = std::min((now - mLastTime) / static_cast<unsigned>(kStepMs), kMaxSteps);
    // An effect that makes new particle sprites while it runs adds them after these.
    size_t const count = mSprites.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        boost::shared_ptr<TFxSprite> const sprite = mSprites[i].lock();
        if (!sprite || sprite->IsDone()) continue;
        for (unsigned step = 0; step < steps; ++step) sprite->Update(kStepMs);
        if (kept != i) mSprites[kept] = mSprites[i];
        ++kept;
    }
    for (size_t i = count; i < mSprites.size(); ++i) mSprites[kept++] = mSprites[i];
    mSprites.resize(kept);
    mLastTime = now;
    return mKeepAlive || !mSprites.empty();
}
