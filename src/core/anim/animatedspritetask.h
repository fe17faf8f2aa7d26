// The task that plays an animated sprite: due when the sprite's coroutine waits out its
// frame delay, it resumes the coroutine once. While it resumes, it holds the sprite, so a
// script that removes its own sprite from the tree cannot end the sprite (and the Lua state
// it runs in) before the resume returns; a sprite that ended so leaves the task to its list.
#pragma once

#include <boost/weak_ptr.hpp>

#include "core/window/animtask.h"

class TAnimatedSprite;
class TSprite;

class TAnimatedSpriteTask : public TAnimTask {
public:
    TAnimatedSpriteTask(TAnimatedSprite* sprite, boost::weak_ptr<TSprite> keep);
    ~TAnimatedSpriteTask() override;

    bool Animate() override;

    // The sprite ends: false when the task is resuming now and so must end itself (its list
    // deletes it); true when the caller is to take it out of its list and delete it.
    bool Detach();
    // Whether the task is resuming the sprite's coroutine now.
    bool IsStepping() const { return mStepping; }

private:
    TAnimatedSprite* mSprite;
    boost::weak_ptr<TSprite> mKeep;
    bool mStepping = false;
};
