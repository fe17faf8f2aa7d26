// A sprite whose frames a Lua script switches. It shows an animated texture; the
// animation's script runs as a coroutine in a Lua state of the sprite's own, over the
// built-in animation framework, and each frame wait schedules the coroutine again after the
// frame delay on the sprite's clock, so animations follow the clock they are attached to.
//
//   auto sprite = TAnimatedSprite::Create(0);
//   sprite->SetTexture(TAnimatedTexture::Get("anims/compass/compass"));
//   sprite->SetClock(&gameClock);
//   sprite->Play("DoAnim");
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/script/luaapi.h"
#include "core/sprite/sprite.h"

class TAnimatedSpriteData;
class TAnimatedSpriteTask;
class TAnimatedTexture;
class TClock;

class TAnimatedSprite : public TSprite {
    VELMORA_CLASS_IDENTITY(TAnimatedSprite, TSprite)

public:
    // A sprite without texture on the layer, owned by the returned pointer.
    static boost::shared_ptr<TAnimatedSprite> Create(int layer);
    ~TAnimatedSprite() override;

    // Shows the sprite's frame on its animation, then draws, measures or tests as a sprite.
    void Draw(TDrawSpec const& parentSpec, int depth) override;
    TRect GetRect(TDrawSpec const& parentSpec, int depth) override;
    bool HitTest(TPoint const& point, TDrawSpec const& parentSpec, int threshold, int depth) override;
    // The drawn texture; the animation too when the texture is an animated one.
    void SetTexture(boost::shared_ptr<TTexture> texture) override;

    // The clock that times the animation (null: the platform timer).
    void SetClock(TClock* clock);
    // Starts the global Lua function of the animation's script as the new coroutine; an
    // empty name stops the animation and starts nothing.
    void Play(str function);
    void Stop();
    // Pauses or resumes the coroutine, and down to depth levels (-1: all) those of the
    // animated children; nothing at all when this sprite has no coroutine.
    void Pause(bool pause, int depth);
    // Whether this coroutine, or down to depth levels one of the animated children's, waits
    // between frames.
    bool IsPlaying(int depth);
    // The frame to show (from 0; -1 shows nothing, as does any frame the animation lacks).
    void SetCurrentFrame(int frame);
    int GetCurrentFrame() const;
    boost::shared_ptr<TAnimatedTexture> GetAnimatedTexture() const;
    void SetAlpha(float alpha) { mDrawSpec.mAlpha = alpha; }
    // Loads an animation (as TAnimatedTexture::Get) and shows it; false, with the
    // animation let go, when it cannot be loaded.
    bool Init(str file, str image, str mask);
    // Takes the sprite out of its parent.
    void RemoveSprite();
    // Stops the animation and retires the Lua state: the next Play builds it anew.
    void Die();
    // Lua: WaitLuaNextFrame(ms) schedules the coroutine ms from now (a negative wait is 0);
    // WaitLuaNextFrame() waits for Pause(false, ...). Then yields, where it can.
    int WaitLuaNextFrame(lua_State* L);
    // A number from min to max - 1; min when max <= min.
    static unsigned int Random(unsigned int min, unsigned int max);

    // Builds the sprite's Lua state: framework, native functions, the animation's script.
    void NewScript();
    // The sprite's Lua state; null before the first Play and after Die.
    lua_State* GetLuaState() const;

    // The task's step and its end (TAnimatedSpriteTask).
    void StepAnimation();
    void TaskGone(TAnimatedSpriteTask* task);

protected:
    explicit TAnimatedSprite(int layer);

private:
    // The sprite's frame on its animation, or none when the animation lacks it.
    void ShowFrame();
    bool HasFrame(int frame) const;
    TAnimatedSpriteTask* Task();
    void RegisterFunctions(lua_State* L);

    TAnimatedSpriteData* mAnimData;
};
