#include "core/anim/animatedspritetask.h"

#include <boost/shared_ptr.hpp>

#include "core/anim/animatedsprite.h"

TAnimatedSpriteTask::TAnimatedSpriteTask(TAnimatedSprite* sprite, boost::weak_ptr<TSprite> keep)
    : TAnimTask(nullptr), mSprite(sprite), mKeep(keep) {
    Pause();
}

TAnimatedSpriteTask::~TAnimatedSpriteTask() {
    // Deleted by the platform's list (at shut-down) while the sprite lives on.
    if (mSprite) mSprite->TaskGone(this);
}

bool TAnimatedSpriteTask::Animate() {
    if (!mSprite) return false;
    boost::shared_ptr<TSprite> keep = mKeep.lock();
    if (!keep) {
        Pause();
        return true;
    }
    mStepping = true;
    mSprite->StepAnimation();
    // Letting go may end the sprite; it then detaches this task.
    keep.reset();
    mStepping = false;
    return mSprite != nullptr;
}

bool TAnimatedSpriteTask::Detach() {
    mSprite = nullptr;
    return !mStepping;
}
