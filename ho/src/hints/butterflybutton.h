// The hint button: its picture with a glow behind it that breathes softly while the button
// waits and pulses strongly under the pointer. Invisible and inert until the recharge bar is
// full; a click on it (or on the bar's caption) that gives a hint fades it out and drains the
// bar. Owned and drawn by the hint system, in the HUD's coordinates.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/point.h"

class THintSystem;
class TButterflyIndicator;
class TSprite;

class TButterflyButton {
public:
    TButterflyButton(THintSystem* hints, TButterflyIndicator* indicator);
    ~TButterflyButton();
    TButterflyButton(TButterflyButton const&) = delete;
    TButterflyButton& operator=(TButterflyButton const&) = delete;

    // The bar is full: the button takes the pointer and fades in (whatever the argument).
    void SetActive(bool);
    void Update(float dt);
    // True over the picture (the glow pulses strongly); false elsewhere or while inactive.
    bool OnMouseMove(TPoint const& point);
    // Gives a hint on a click on the caption or the picture; always false, so that the HUD
    // offers the press to the others too.
    bool OnMouseDown(TPoint const& point);

    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mPicture;
    boost::shared_ptr<TSprite> mGlow;
    bool mGlowDirty = true;
    bool mIdlePulse = false;
    bool mHoverPulse = false;
    bool mRising = true;
    bool mGlowFadeOut = false;
    float mIdleMax = 0.3f;
    float mIdleMin = 0.0f;
    float mHoverMax = 1.0f;
    float mHoverMin = 0.5f;
    float mGlowValue = 0.0f;
    float mIdleSpeed = 0.25f;
    float mHoverSpeed = 1.0f;
    bool mActive = false;
    THintSystem* mHintSystem;
    TButterflyIndicator* mIndicator;
    // "NotVisible", "Appear", "Visible" or "Disappear".
    str mState;

private:
    void Pulse(float max, float min, float speed, float dt);
};
