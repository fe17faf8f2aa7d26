// A sample of a window driven by its animation tick: a 600 x 400 window with a background
// picture ("safe_puzzle_back") and one sprite ("flyingsausage") that drifts across it, bounces
// off its edges, turns and pulses in size. It is a creatable window class (a factory, a type
// name, IsKindOf), but no window type is registered for it and the game never opens it. It
// starts no animation of its own: its tick runs once its owner starts the window animation.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/math/vec2.h"
#include "core/window/window.h"

class TSprite;

TWindow* TSafePuzzleDynamicCreate();

class TSafePuzzle : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TSafePuzzle, TWindow)

public:
    static constexpr float kWidth = 600.0f;
    static constexpr float kHeight = 400.0f;
    // Half the sprite's reach at scale 1: the sprite keeps 128 x scale pixels from each edge.
    static constexpr float kReach = 128.0f;

    TSafePuzzle();
    ~TSafePuzzle() override;

    void Draw() override;
    // Every tick: bounces, turns and pulses the sprite by the time since the last tick.
    bool OnTaskAnimate() override;
    // Presses and releases are taken and do nothing; moves are not taken.
    bool OnMouseDown(TPoint const&) override { return true; }
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return false; }
    bool OnMouseUp(TPoint const&) override { return true; }
    bool OnMouseMove(TPoint const&) override { return false; }

    // One tick at the animation time now (milliseconds).
    void Step(uint32_t now);

    TVec2 GetPosition() const { return mPosition; }
    TVec2 GetVelocity() const { return mVelocity; }
    float GetAngle() const { return mAngle; }
    float GetTurningSpeed() const { return mTurningSpeed; }
    float GetScale() const { return mScale; }
    boost::shared_ptr<TSprite> const& GetBackground() const { return mBackground; }
    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }

private:
    boost::shared_ptr<TSprite> mBackground;
    uint32_t mLastTick = 0;
    bool mTicked = false;
    boost::shared_ptr<TSprite> mSprite;
    TVec2 mPosition{300.0f, 200.0f};
    float mAngle = 0.0f;
    TVec2 mVelocity{50.0f, 50.0f};
    float mTurningSpeed = 1.9f;
    float mScale = 0.5f;
    float mScaleSpeed = 0.1f;
};
